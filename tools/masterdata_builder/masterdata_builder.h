// The master data builder: reads the readable sources of a region (UTF-8 text, one
// table per file) into the program's own record types, checks them, and writes the
// master data file through the block container and the key module.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/game_state.h"
#include "data/master_tables.h"

// Everything one master data file holds, in the program's record layouts.
struct MasterImage {
    StationRecord stations[kStationCapacity];
    SegmentRecord segments[kSegmentCapacity];
    LineRecord lines[kLineCapacity];
    ShopRecord shops[kShopCapacity];
    RouteChallenge challenges[kRouteChallengeCapacity];
    AreaRecord areas[kAreaCapacity];
    ClimateTable climate[kClimateCapacity];
    DaylightTable daylight[kDaylightCapacity];
    StopRecord timetable[kStopCapacity];
    StopRecord extension[kStopCapacity];
    int extensionCount;                    // records of the extension, header included
    TrainRecord trains[kTrainCapacity];
    FareRow fares[kFareRowCapacity];
    SurchargeRow surcharges[kSurchargeRowCapacity];
    SpecialChargeRow specialCharges[kSpecialChargeRowCapacity];
    SectionFareRow sectionFares[kSectionFareRowCapacity];
    BandFareRow bandFares[kBandFareRowCapacity];
    CircuitTicketDef circuitTickets[kCircuitTicketCapacity];
    OperatingPeriod periods[kOperatingPeriodCapacity];
    MunicipalityRecord municipalities[kMunicipalityCapacity];
    std::uint8_t map[kMunicipalityMapWidth * kMunicipalityMapHeight];
    GameState state;
};

// Messages of a build: "file:line: text" lines, kept in order.
struct BuildLog {
    char text[16384];
    int length;
    int errors;
    std::FILE* echo;   // when set, every message is also written there
};

void BuildLogInit(BuildLog* log, std::FILE* echo);
void BuildError(BuildLog* log, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// A zero-filled image (std::calloc); nullptr when memory ran out.
MasterImage* NewMasterImage();
void FreeMasterImage(MasterImage* image);

// Reads every source of the folder into the image and checks it. Returns 0, or -1
// after one or more messages in log.
int BuildMasterImage(const char* sourceFolder, MasterImage* image, BuildLog* log);

// Writes the image as a master data file. Returns 0 or -1 (message in log).
int WriteMasterDataFile(const MasterImage* image, const char* path, BuildLog* log);

// Reads and deciphers a master data file of any name into the image (block 272 is
// deciphered too). Returns 0 or -1 (message in log).
int ReadMasterDataFile(const char* path, MasterImage* image, BuildLog* log);

// Prints every table of the image in readable form (texts converted to UTF-8).
void DumpMasterImage(const MasterImage* image, std::FILE* out);

// What the journey screen draws at fixed places over the region map (kMapScreenBoxes):
// the land, the places and the network lines stay clear of them, and the map
// picture's labels avoid them.
#include "screen/map_screen_layout.h"

// Width of a Shift-JIS text in a font (FontIndex) as the demo fonts measure it: a
// two-byte character one font size, a one-byte character half of it (a whole size
// in the proportional fonts Tahm72 and RTTN20, as a bound).
int ScreenTextWidth(const std::string& sjis, int font);
