/*
 * Extends the ticket world with the places, segments, timetable, circuit ticket and daylight that
 * ride tests use. Helpers pick the departure class, buy a circuit ticket, search the program log
 * and read ticker lines. BuildRideWorld calls BuildTicketWorld first, which resets gD and the
 * tables, so it must run before the other helpers here.
 */
#include "common/ride_fixture.h"

#include <cstdio>
#include <cstring>

#include "common/rules_fixture.h"
#include "common/ticket_fixture.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/master_tables.h"
#include "data/settings_record.h"

void BuildRideWorld() {
    BuildTicketWorld();
    struct Named { int place; const char* name; };
    static const Named places[] = {
        {45, "私鉄終点"}, {820, "バス停"}, {350, "入口"}, {351, "中間"},
        {355, "周遊一"}, {360, "周遊二"}, {376, "域外"},
    };
    for (const Named& p : places) PutStation(p.place, p.name);
    struct Seg { int number, a, b, length; };
    static const Seg segments[] = {
        {531, 43, 45, 80}, {400, 43, 820, 50}, {171, 43, 350, 200}, {172, 350, 351, 150},
        {173, 351, 355, 100}, {174, 355, 360, 120}, {176, 360, 376, 90},
    };
    for (const Seg& s : segments) PutSegment(s.number, s.a, s.b, 1, s.length);
    // Ferry segment 283 gets the same stations, line and length that BuildTicketWorld already
    // gives it.
    PutSegment(283, 302, 303, 1, 400);

    // Only the first three records are cleared; record 0 stays zero, and the count of 3 covers
    // records 0..2.
    std::memset(static_cast<void*>(timetable), 0, sizeof(StopRecord) * 3);
    timetable[1].trainClass = 0;
    timetable[2].trainClass = 3;
    gD.timetableCount = 3;
    // The world starts on the local departure; DepartFromExpressStop switches boardingWait to 2.
    DepartFromLocalStop();

    std::memset(static_cast<void*>(circuitTicketTable), 0, sizeof(CircuitTicketDef) * kCircuitTicketCapacity);
    CircuitTicketDef& d = circuitTicketTable[2]; // rows 0 and 1 are other tickets
    d.ticketKind = 14;
    d.validityDays = 3;
    d.price = 9000;
    d.saleStation = 43;
    const std::int16_t route[] = {43, 350, 351, 355};
    for (int i = 0; i < 4; ++i) d.accessRoute[i] = route[i];
    // A count of 3 makes rows 0..2 in use, so row 2 is counted.
    gD.circuitTicketCount = 3;

    for (int day = 1; day <= 31; ++day) PutDaylight(0, 7, day, 240, 1150);
    gD.nationalFareFactor = 100;
    gD.otherFareFactor = 100;
    gC.logLevel = 2;
    ClearProgramLog();
}

void DepartFromLocalStop() { gD.boardingWait = 1; }
void DepartFromExpressStop() { gD.boardingWait = 2; }

void BuyCircuitTicket(int kind, int home, int startDate, int days) {
    // Kinds 11..14 map to specialTickets[0..3], so kind 14 lands in slot 3.
    SpecialTicket& t = gD.specialTickets[kind - 11];
    t.homeStation = static_cast<s16>(home);
    t.startDate = static_cast<s16>(startDate);
    t.validityDays = static_cast<s16>(days);
    t.outboundMark = 0;
    t.returnMark = 0;
    // The marks are reset, but boughtCount adds up across calls for the same kind.
    t.boughtCount += 1;
}

bool ProgramLogHas(const std::string& tail) {
    char name[64];
    std::snprintf(name, sizeof name, "%sX.log", productCodeCopy);
    std::FILE* f = std::fopen(name, "rb");
    if (f == nullptr) return false;
    char line[1024];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f) != nullptr) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        found = s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    std::fclose(f);
    return found;
}

// The ticker text is copied up to its first NUL.
std::string TickerText(int i) { return gD.ticker.texts[i]; }
