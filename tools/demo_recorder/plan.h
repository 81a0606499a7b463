// A journey plan for the demo recorder: the rows of an itinerary (rides by the
// timetable, walks and taxi rides, nights at an inn) and the things done on the way
// (shops, the station window, tickets, the item row, the save screen), in the order
// the traveller does them.
//
// The plan is a UTF-8 text file of tab-separated columns with a head line:
//
//   day  kind  from  to  number  departure  arrival  aboard
//
// Lines starting with '#' are comments; "@goal lines" or "@goal municipalities"
// chooses the journey's goal (the title menu's choice). Times are H:MM (24:00 and
// later after midnight), "-" or an empty cell for none. See the README section
// "Whole journeys" for the kinds.
#pragma once

#include <string>
#include <vector>

enum class StepKind {
    Ride,        // by the train `number` leaving `from` at `departure`, off at `to`
    Taxi,        // from `from` to the neighbour place `to` by taxi
    Walk,        // on foot
    Inn,         // a night at the inn of `from`, woken at `arrival`
    Kiosk,       // the station kiosk: buy item `number` (0: the first one offered)
    Bento,       // the bento and soba stand: a dish or a bento
    Vending,     // the vending machine
    Shop,        // the town's shop
    CoffeeShop,  // the town's coffee shop
    SecondShop,  // the town's second shop
    Bath,        // the town's bath
    Laundry,     // the town's coin laundry
    Stamp,       // the station window's stamp
    Photo,       // the station window's commemorative photo
    Admission,   // the station window's admission ticket (a window sale)
    Settle,      // the station window's ticket settlement of every route ticket
    Ticket,      // the ticket choice: the ticket of code `number` (0: the first offered)
    Use,         // the item row: use the item of slot `number` (0: the first carried)
    Save,        // the save screen, opened and left
    WaitingRoom, // inside the gates of a ferry port: a minute in the ferry waiting room, then back
    Wait,        // nothing until `departure`
    Sales,       // aboard only: the on-board sales
    Dining,      // aboard only: the dining car
};

struct PlanStep {
    int line = 0;            // line of the plan file, for messages
    int day = 0;             // trip day the step is meant for (0: any)
    StepKind kind = StepKind::Wait;
    int from = 0;
    int to = 0;
    int number = 0;
    int departure = -1;      // minutes after the trip day's midnight (1440 and up: the next day), -1 none
    int arrival = -1;
    std::vector<StepKind> aboard;  // Sales, Dining and Use (a carried item), in the order done on the ride
    bool early = false;      // a ride whose train is chosen as soon as the step begins
    std::string text;        // the line as written
};

struct Plan {
    bool linesGoal = false;  // @goal lines; else every municipality
    std::vector<PlanStep> steps;
};

// Reads a plan; false with a message on stderr naming the file and line of a fault.
bool ReadPlan(const char* path, Plan* plan);

// The plan word of a kind ("ride", "kiosk", ...).
const char* StepKindWord(StepKind kind);
