// The labels of the statistics backgrounds (one picture for each goal). The
// statistics column prints its values over the picture, and each label names the
// count printed beside it; the pack's test holds every label to the count of its row.
#pragma once

// The count a label stands beside: a row of the statistics column, or a part of one.
enum StatRow {
    kStatMunicipalities,        // municipalities visited at the goal's level
    kStatMunicipalitiesPassed,  // of them, those whose best visit is a passing
    kStatMunicipalitiesGotOff,  // a getting on or off
    kStatMunicipalitiesUsed,    // the use of a facility
    kStatDistance,              // distance ridden
    kStatDistanceNational,      // of it, on the national railway
    kStatDistanceOther,         // on the other railways and city lines
    kStatStations,              // railway stations and city stops got off at
    kStatStationsRailway,
    kStatStationsCity,
    kStatStationsOther,         // other places got off at (printed apart)
    kStatChallenges,            // route challenges done
    kStatChallengesNational,
    kStatChallengesOther,
    kStatTickets,               // admission tickets
    kStatTicketsStations,
    kStatTicketsOther,
    kStatStamps,
    kStatShops,                 // station bentos and local specialities
    kStatExcursions,            // excursion places visited
    kStatTravelled,             // total distance travelled
    kStatPhotos,
    kStatKm,                    // the unit after a distance
};

// A label left of the value it names (a unit: right of it): its baseline at y,
// right-aligned at x when right is set; in the picture's own coordinates.
struct StatLabel {
    StatRow row;
    int x, y;
    double size;
    const char8_t* text;
    bool right;
};

struct StatLabels {
    const StatLabel* labels;
    int count;
};

// The labels of the upper rows of a goal's picture (municipalities and distance, or
// the distance alone), and those of the rows both pictures share.
StatLabels StatisticsGoalLabels(bool municipalities);
StatLabels StatisticsCommonLabels();
