// What the builder's steps share while they read and check the sources of one region
// (builder.cpp reads and derives, screen_fit.cpp checks the data against what the
// journey screen draws with it).
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "masterdata_builder.h"
#include "tables.h"

// A train of timetable.tsv as written (and each of its repeats): its stops in order.
struct SourceStop {
    int line;
    int station, arrival, departure, segment, farStation, furtherStation, stopWord;
};

struct SourceTrain {
    int line;
    int id, key, record, trainClass, firstDate, lastDate;
    std::vector<SourceStop> stops;
};

// An @junction line of stations.tsv.
struct JunctionSource {
    int line;
    int place, mark, type;
    int partners[2];
};

// The outlines of municipality_map.tsv.
struct MapSource {
    std::vector<std::vector<std::pair<double, double>>> land, water;
    std::vector<int> landLines;   // the source line of each land outline
    int line;                     // first outline's line, for messages
};

struct BuildContext {
    std::string folder;
    MasterImage* image;
    BuildLog* log;
    std::set<int> allowedPlaces, allowedSegments, allowedTrainNumbers;
    int rowCount[kTableCount];
    std::vector<int> stationLine;    // source line of each defined station (0 none)
    std::vector<int> segmentLine;
    std::vector<bool> filler;        // station filler records
    std::vector<int> rowLine[kTableCount];  // source line of each record (0 none)
    std::vector<SourceTrain> trains; // every train of the timetable, repeats included
    MapSource map;
    std::vector<JunctionSource> junctions;
    int stationsToGetOffAt = 0;      // the places the statistics column counts as got off at
};

std::string PathOf(const BuildContext& c, const char* file);

// "file" and the source line of a record, for messages about it.
#define TK_AT(c, table, index) PathOf(c, kTableSpecs[table].file).c_str(), \
    ((index) >= 0 && (index) < static_cast<int>((c).rowLine[table].size()) ? (c).rowLine[table][index] : 0)

// The region-map pixel of a place, as the journey set-up converts its map position.
void RegionPixel(const StationRecord& s, int* px, int* py);
bool OnMap(int x, int y);
// Places of the region map (the city maps have coordinates of their own).
bool OnRegionMap(int place);
// The municipality of a map pixel, 0 for water and off the map.
int MapAt(const MasterImage* m, int x, int y);
// The pixels inside a closed outline (even-odd rule) get value in mask.
void FillOutline(const std::vector<std::pair<double, double>>& pts, std::vector<std::uint8_t>& mask,
                 std::uint8_t value);
// Departure minute of a stop (its passing minute at a passing point), else its arrival.
int StopTime(const SourceStop& s);

// The numbers the rules give places and segments (numbering.cpp): where a ride can
// end and what getting off there counts for, the kinds of line, the city lines'
// lengths, the junction data. Sets stationsToGetOffAt. Run once the timetable is built.
void CheckPlaceAndSegmentNumbers(BuildContext& c);

// The checks of what the journey screen draws with the data (screen_fit.cpp): run
// once the timetable is built.
void CheckScreenFit(BuildContext& c);

// The checks of the trains and their charges against what the ticket rules assume
// (train_checks.cpp): run once the timetable and the fare tables are built.
void CheckTrainsAndCharges(BuildContext& c);
// The checks of the shop records and of the facilities the screen offers
// (facility_checks.cpp): run once the timetable is built.
void CheckFacilities(BuildContext& c);
// Each minute of a train's ride from its boarding at the first stop to its arrival
// at the last, with the words of the on-board moment (time: the timetable's minute).
struct OnBoardMoment;
void ForEachOnBoardMoment(const BuildContext& c, const SourceTrain& tr,
                          const std::function<void(const OnBoardMoment&, int time)>& visit);
