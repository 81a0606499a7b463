// The timetable words the builder derives, checked the way the rides read them: the
// program loads the master data file the builder wrote, and every train is followed
// from stop to stop with LoadCurrentTrainStops. While the train runs toward a stop,
// the ride's next-stop word (word 13 of the stop it last left or passed) must name
// the station of the next stop where the train stops; word 6 names the next station
// of the record found there, word 12 the segment joining them and word 15 the last
// station of the train. A direction with a far place lists only the trains that go
// there (word 7). The demo region and a small region written here are both checked,
// and sources that would leave a read word wrong are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/master_data_writer.h"
#include "data/game_state.h"
#include "data/master_data.h"
#include "data/master_tables.h"
#include "masterdata_builder.h"
#include "rules/timetable.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemoSources = fs::path(TK_SOURCE_DIR) / "data/demo";

struct ImageDeleter {
    void operator()(MasterImage* m) const { FreeMasterImage(m); }
};
using ImagePtr = std::unique_ptr<MasterImage, ImageDeleter>;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Builds the sources of a folder, writes the master data file into the working
// folder and loads it as the program does, extension included.
void LoadRegion(const fs::path& folder) {
    ImagePtr image(NewMasterImage());
    BuildLog log;
    BuildLogInit(&log, nullptr);
    ASSERT_EQ(BuildMasterImage(folder.c_str(), image.get(), &log), 0) << log.text;
    ASSERT_EQ(WriteMasterDataFile(image.get(), "Tk951MunB.bin", &log), 0) << log.text;
    ASSERT_EQ(LoadMasterData(), 0);
    ASSERT_EQ(AppendTimetableExtension(), 0);
    gD.month = 7;
    gD.dayOfMonth = 23;
    gD.weekday = 6;
    gD.minuteOfDay = 270;
}

const StopRecord& Stop(int i) { return timetable[i]; }

// The stop where the train stops after stop i, following its records with
// LoadCurrentTrainStops past the points it passes; -1 when the chain breaks.
int NextStoppingRecord(int i) {
    int k = i;
    for (int guard = 0; guard < 200; ++guard) {
        gD.boardingWait = static_cast<s16>(k);
        if (LoadCurrentTrainStops(k) < 1) return -1;
        k = gD.followingStops[0];
        if (Stop(k).arrivalMinute >= 0) return k;
    }
    return -1;
}

struct WalkCounts {
    int trains = 0;
    int legs = 0;
    int passedPoints = 0;
};

// Follows every train from its first stop (arrival -1) to its last one.
WalkCounts CheckEveryTrain() {
    WalkCounts n;
    for (int i = 1; i < gD.timetableCount; ++i) {
        if (Stop(i).station == 0 || Stop(i).arrivalMinute != -1) continue;
        ++n.trains;
        int last = i;
        for (int k = i; Stop(k).departureMinute >= 0;) {
            const StopRecord here = Stop(k);
            gD.boardingWait = static_cast<s16>(k);
            int next = LoadCurrentTrainStops(k);
            if (next < 1) {
                ADD_FAILURE() << "train " << here.trainId << " loses its next stop after station " << here.station;
                return n;
            }
            const StopRecord& there = Stop(next);
            EXPECT_EQ(there.station, here.nextStation) << "train " << here.trainId;
            EXPECT_EQ(there.trainId, here.trainId) << "at station " << here.station;
            const SegmentRecord& seg = segmentTable[here.segment];
            EXPECT_TRUE((seg.fromStation == here.station && seg.toStation == there.station) ||
                        (seg.toStation == here.station && seg.fromStation == there.station))
                << "segment " << here.segment << " of train " << here.trainId;
            const int bound = NextStoppingRecord(k);
            EXPECT_GT(bound, 0) << "train " << here.trainId;
            // The ride takes word 13 of the stop it leaves or passes as the station
            // it is bound for (byte 584), for the whole run to its next stop.
            if (bound > 0) {
                EXPECT_EQ(here.furtherStation, Stop(bound).station) << "train " << here.trainId << " at " << here.station;
            }
            if (there.arrivalMinute < 0) ++n.passedPoints;
            ++n.legs;
            k = next;
            last = k;
        }
        const int destination = Stop(last).station;
        for (int k = i; k != last;) {
            EXPECT_EQ(Stop(k).destination, destination) << "train " << Stop(k).trainId;
            gD.boardingWait = static_cast<s16>(k);
            k = LoadCurrentTrainStops(k);
            if (k < 1) break;
        }
        EXPECT_EQ(Stop(last).furtherStation, 0);
    }
    return n;
}

TEST(TimetableWords, DemoTrainsCarryTheWordsTheRidesRead) {
    ProcessStateGuard guard;
    ASSERT_NO_FATAL_FAILURE(LoadRegion(kDemoSources));
    WalkCounts n = CheckEveryTrain();
    EXPECT_GT(n.trains, 500);
    EXPECT_GT(n.legs, 5000);
    EXPECT_GT(n.passedPoints, 10);  // the limited express passes most stations
}

// ---- A small region written by the test ----

// 212 places, each in a municipality of its own: the start station 851 and a line
// 851, 101..122 of railway stations, a bus line 901..905 (stops, numbered where the
// gates mark getting off a bus), and places the rules read neither as stations nor as
// places of the remaining list (812..850, 881..900, 906..1000, 1061..1090), joined to
// nothing, which only give the other municipalities their ground. The line's stations
// and those places lie in a grid on one land block, in the open middle of the map
// between the statistics column and the date.
class SmallRegion : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::current_path() / "small_region";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (const char* f : {"band_fares.tsv", "fares.tsv", "surcharges.tsv", "circuit_tickets.tsv", "operating_periods.tsv"})
            fs::copy_file(kDemoSources / f, folder_ / f);
        WriteText(folder_ / "game.tsv", "field\tvalue\ndataVersion\t5101\nstartMoney\t50000\nlineCount\t7\n");
        WriteText(folder_ / "lines.tsv", U8(u8"number\tname\n1\t小線\n2\t小バス\n"));
        WriteText(folder_ / "areas.tsv", U8(u8"number\tname\tclimateRegion\n1\t小\t1\n"));
        WriteText(folder_ / "climate.tsv", "region\tmonth\tfromDay\ttoDay\tlow\thigh\tweather\n1\t7\t0\t31\t180\t250\t1\n"
                                           "1\t8\t0\t31\t180\t250\t1\n1\t9\t0\t31\t150\t220\t1\n");
        WriteText(folder_ / "daylight.tsv", "region\tmonth\tfromDay\ttoDay\tsunriseFrom\tsunriseTo\tsunsetFrom\tsunsetTo\n"
                                            "1\t7\t1\t31\t240\t260\t1150\t1130\n1\t8\t1\t31\t260\t300\t1130\t1090\n"
                                            "1\t9\t1\t30\t300\t330\t1090\t1040\n");
        WriteText(folder_ / "special_charges.tsv", "stA\tstB\tkind\tcolumn\tcharge\n");
        WriteText(folder_ / "route_challenges.tsv", "number\tstartStation\tendStation\tofferWord\tname\tsegments\n");
        WriteText(folder_ / "shops.tsv", U8(u8"index\tfacilityType\tstation\tnameLine1\tprice\titemKind\n"
                                               "16\t9\t0\tお茶\t80\t8\n30\t8\t0\tジュース\t100\t22\n215\t11\t0\t水筒\t900\t5\n"));
        WriteText(folder_ / "trains.tsv",
                  U8(u8"index\tname\thasNonReservedSeats\n1\t普通\t1\n2\tかもめ\t1\n3\tつばさ\t1\n4\t普通便\t1\n"));
        WriteText(folder_ / "municipalities.tsv", "@generate 1-212\nnumber\tname\tsecondText\tnamePrefix\n");
        WriteText(folder_ / "municipality_map.tsv", "kind\tpoints\nland\t296 32 540 32 540 585 296 585\n");
        WriteText(folder_ / "section_fares.tsv", "station\tline\tfares\n901\t2\t0 200 300 400 500 -1\n"
                                                 "902\t2\t200 0 200 300 400 -1\n903\t2\t300 200 0 200 300 -1\n"
                                                 "904\t2\t400 300 200 0 200 -1\n905\t2\t500 400 300 200 0 -1\n");
        // The grid: the line's stations along the first rows, then the other places.
        std::vector<int> grid;
        for (int p = 101; p <= 122; ++p) grid.push_back(p);
        for (const auto& [first, last] : {std::pair{812, 850}, {881, 900}, {906, 1000}, {1061, 1090}})
            for (int p = first; p <= last; ++p) grid.push_back(p);
        for (int k = 0; k < static_cast<int>(grid.size()); ++k) {
            Place& pl = places_[grid[k]];
            pl.x = 232 + (k % 15) * 17;
            pl.y = 20 + (k / 15) * 37;
            pl.municipality = k + 1;
        }
        for (int k = 0; k < 5; ++k) {
            places_[901 + k].x = 283 + 17 * k;  // below the grid's last row
            places_[901 + k].y = 538;
            places_[901 + k].municipality = 208 + k;
        }
        places_[851].x = 240;
        places_[851].y = 38;
        places_[851].municipality = 207;
        Join(851, 101, 27, 1, 30, 9);
        for (int p = 101; p < 108; ++p) Join(p, p + 1, 20 + (p - 101), 1, 60, 9);
        for (int p = 108; p < 122; ++p) Join(p, p + 1, 40 + (p - 108), 1, 60, 9);
        for (int p = 901; p < 905; ++p) Join(p, p + 1, 351 + (p - 901), 2, 50, 0);
        Join(101, 901, 571, -1, 25, 0);
        WriteNetwork();
    }
    void TearDown() override { fs::remove_all(folder_); }

    struct Place {
        int x = 0, y = 0;
        int municipality = 1;
        std::vector<std::pair<int, int>> neighbours;  // place, segment
        std::string direction, far;
    };
    struct Segment {
        int a, b, line, length, walk;
    };
    void Join(int a, int b, int segment, int line, int length, int walk) {
        places_[a].neighbours.push_back({b, segment});
        places_[b].neighbours.push_back({a, segment});
        segments_[segment] = {a, b, line, length, walk};
    }
    void WriteNetwork() {
        // The grid runs over a few numbers the rules give a meaning of their own.
        std::string st = "@fill 600-799\n@allow 812 815 828 831 930 936 937 945 985\nnumber\tname\tneighbours\t"
                         "neighbourSegments\tdirectionStations\tdirectionFarStations\tarea\tstationClass\tkioskKind\tmapX\t"
                         "mapY\tsignLine\tmunicipality\n";
        // The railway stations sell admission tickets at their windows; the other places
        // have no waiting room.
        const auto railway = [](int p) { return p <= 810 || p == 851; };
        for (auto& [p, pl] : places_) {
            std::string nb, ns;
            for (auto& [q, g] : pl.neighbours) {
                nb += (nb.empty() ? "" : " ") + std::to_string(q);
                ns += (ns.empty() ? "" : " ") + std::to_string(g);
            }
            st += std::to_string(p) + "\t" + U8(u8"駅") + std::to_string(p) + "\t" + nb + "\t" + ns + "\t" + pl.direction +
                  "\t" + pl.far + (railway(p) ? "\t1\t3\t0\t" : "\t1\t9\t0\t") + std::to_string(pl.x) + "\t" + std::to_string(pl.y) + "\t" + U8(u8"小線") +
                  "\t" + std::to_string(pl.municipality) + "\n";
        }
        WriteText(folder_ / "stations.tsv", st);
        std::string sg = "@fill 1-210\nnumber\tfromStation\ttoStation\tline\tlength\twalkKind\n";
        for (auto& [g, s] : segments_)
            sg += std::to_string(g) + "\t" + std::to_string(s.a) + "\t" + std::to_string(s.b) + "\t" + std::to_string(s.line) +
                  "\t" + std::to_string(s.length) + "\t" + std::to_string(s.walk) + "\n";
        WriteText(folder_ / "segments.tsv", sg);
    }
    // The line of stations.tsv that holds the place, as "N:".
    std::string StationLine(int place) const {
        int line = 4;  // after the two directives and the header
        for (const auto& [p, pl] : places_) {
            if (p == place) return std::to_string(line) + ":";
            ++line;
        }
        return "none:";
    }
    void WriteTimetable(const std::string& rows) {
        WriteText(folder_ / "timetable.tsv",
                  "trainId\ttrainNumber\ttrainRecord\ttrainClass\trepeat\tstation\tarrivalMinute\tdepartureMinute\t"
                  "furtherStation\tfarStation\n" + rows);
    }
    // Builds and returns the log; 0 or -1.
    int Build(std::string* messages) {
        ImagePtr image(NewMasterImage());
        BuildLog log;
        BuildLogInit(&log, nullptr);
        int r = BuildMasterImage(folder_.c_str(), image.get(), &log);
        *messages = log.text;
        return r;
    }

    fs::path folder_;
    std::map<int, Place> places_;
    std::map<int, Segment> segments_;
};

// A local stopping everywhere, a limited express passing the middle of the line, a
// train dividing at 104 (one part ends there, the other goes on), two buses, the
// train to 101 from the start station and a local over the rest of the line.
const char kSmallTimetable[] =
    "1\t91\t1\t0\t3x60\t101\t-\t6:00\t\t\n\t\t\t\t\t102\t6:05\t6:06\t\t\n\t\t\t\t\t103\t6:11\t6:12\t\t\n"
    "\t\t\t\t\t104\t6:17\t6:18\t\t\n\t\t\t\t\t105\t6:23\t6:24\t\t\n\t\t\t\t\t106\t6:29\t6:30\t\t\n"
    "\t\t\t\t\t107\t6:35\t6:36\t\t\n\t\t\t\t\t108\t6:41\t-\t\t\n"
    "11\t11\t2\t3\t\t101\t-\t8:00\t\t\n\t\t\t\t\t102\t-\t|8:04\t\t\n\t\t\t\t\t103\t-\t|8:08\t\t\n"
    "\t\t\t\t\t104\t8:12\t8:13\t\t\n\t\t\t\t\t105\t-\t|8:17\t\t\n\t\t\t\t\t106\t-\t|8:21\t\t\n"
    "\t\t\t\t\t107\t-\t|8:25\t\t\n\t\t\t\t\t108\t8:29\t-\t\t\n"
    "21\t21\t3\t2\t\t108\t-\t9:00\t\t\n\t\t\t\t\t107\t9:05\t9:06\t\t\n\t\t\t\t\t106\t9:11\t9:12\t\t\n"
    "\t\t\t\t\t105\t9:17\t9:18\t\t\n\t\t\t\t\t104\t9:23\t-\t\t\n"
    "23\t21\t3\t2\t\t108\t-\t9:00\t\t\n\t\t\t\t\t107\t9:05\t9:06\t\t\n\t\t\t\t\t106\t9:11\t9:12\t\t\n"
    "\t\t\t\t\t105\t9:17\t9:18\t\t\n\t\t\t\t\t104\t9:23\t9:30\t\t\n\t\t\t\t\t103\t9:35\t9:36\t\t\n"
    "\t\t\t\t\t102\t9:41\t9:42\t\t\n\t\t\t\t\t101\t9:47\t-\t\t\n"
    "201\t201\t4\t0\t2x90\t901\t-\t7:00\t\t\n\t\t\t\t\t902\t7:08\t7:08\t\t\n\t\t\t\t\t903\t7:16\t7:16\t\t\n"
    "\t\t\t\t\t904\t7:24\t7:24\t\t\n\t\t\t\t\t905\t7:32\t-\t\t\n"
    "99\t99\t1\t0\t\t851\t-\t5:00\t\t\n\t\t\t\t\t101\t5:05\t-\t\t\n"
    "51\t51\t1\t0\t\t108\t-\t12:00\t\t\n\t\t\t\t\t109\t12:05\t12:06\t\t\n\t\t\t\t\t110\t12:11\t12:12\t\t\n"
    "\t\t\t\t\t111\t12:17\t12:18\t\t\n\t\t\t\t\t112\t12:23\t12:24\t\t\n\t\t\t\t\t113\t12:29\t12:30\t\t\n"
    "\t\t\t\t\t114\t12:35\t12:36\t\t\n\t\t\t\t\t115\t12:41\t12:42\t\t\n\t\t\t\t\t116\t12:47\t12:48\t\t\n"
    "\t\t\t\t\t117\t12:53\t12:54\t\t\n\t\t\t\t\t118\t12:59\t13:00\t\t\n\t\t\t\t\t119\t13:05\t13:06\t\t\n"
    "\t\t\t\t\t120\t13:11\t13:12\t\t\n\t\t\t\t\t121\t13:17\t13:18\t\t\n\t\t\t\t\t122\t13:23\t-\t\t\n";

TEST_F(SmallRegion, EveryTrainCarriesTheWordsTheRidesRead) {
    WriteTimetable(kSmallTimetable);
    ProcessStateGuard guard;
    ASSERT_NO_FATAL_FAILURE(LoadRegion(folder_));
    WalkCounts n = CheckEveryTrain();
    EXPECT_EQ(n.trains, 3 + 1 + 2 + 2 + 1 + 1);
    EXPECT_EQ(n.passedPoints, 5);
    // The express leaving 101 is bound for 104 although its next station is 102.
    const StationRecord& first = stationTable[101];
    int found = 0;
    for (int i = first.firstStop; i <= first.lastStop; ++i) {
        if (Stop(i).trainId != 11) continue;
        EXPECT_EQ(Stop(i).nextStation, 102);
        EXPECT_EQ(Stop(i).furtherStation, 104);
        ++found;
    }
    EXPECT_EQ(found, 1);
}

// With a direction of 101 toward 102 that names 105 as its far place, that button's
// timetable lists the trains that reach 105 and no other; word 7 names it.
TEST_F(SmallRegion, DirectionWithAFarPlaceListsTheTrainsThatGoThere) {
    places_[101].direction = "102";
    places_[101].far = "105";
    WriteNetwork();
    WriteTimetable(std::string(kSmallTimetable) +
                   "31\t31\t1\t0\t\t101\t-\t10:00\t\t\n\t\t\t\t\t102\t10:05\t10:06\t\t\n\t\t\t\t\t103\t10:11\t-\t\t\n");
    ProcessStateGuard guard;
    ASSERT_NO_FATAL_FAILURE(LoadRegion(folder_));
    gD.currentStation = 101;
    ClearDepartureList();
    FindDepartures(101, 102, 105, 20);
    std::vector<int> keys;
    for (int r = 0; r < departureCount; ++r) keys.push_back(departureList.key[r]);
    EXPECT_EQ(keys, (std::vector<int>{91, 93, 95, 11}));
    ClearDepartureList();
    FindDepartures(101, 102, 0, 20);
    EXPECT_EQ(departureCount, 5);
    CheckEveryTrain();
}

struct BadWords {
    const char* name;
    const char8_t* message;
};

class SmallRegionRejects : public SmallRegion, public ::testing::WithParamInterface<BadWords> {};

void Replace(std::string* text, const std::string& from, const std::string& to) {
    std::size_t at = text->find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text->replace(at, from.size(), to);
}

TEST_P(SmallRegionRejects, NamingTheFileAndLine) {
    const std::string name = GetParam().name;
    std::string table = kSmallTimetable;
    const std::string tt = (folder_ / "timetable.tsv").string() + ":";
    const std::string st = (folder_ / "stations.tsv").string() + ":";
    std::string where;
    if (name == "NextStopGivenWrong") {
        // The express's first row: its next stop is 104, not the station it passes.
        Replace(&table, "11\t11\t2\t3\t\t101\t-\t8:00\t\t\n", "11\t11\t2\t3\t\t101\t-\t8:00\t102\t\n");
        where = tt + "10:";
    } else if (name == "FarPlaceNotReached") {
        Replace(&table, "201\t201\t4\t0\t2x90\t901\t-\t7:00\t\t\n", "201\t201\t4\t0\t2x90\t901\t-\t7:00\t\t104\n");
        where = tt + "31:";
    } else if (name == "FarPlaceWithoutTrain") {
        places_[101].direction = "102";
        places_[101].far = "109";
        WriteNetwork();
        where = st + StationLine(101);
    } else if (name == "RoadInTheDirectionList") {
        places_[101].direction = "901 102";
        places_[101].far = "0 0";
        WriteNetwork();
        where = st + StationLine(101);
    } else if (name == "BusDirectionListedTwice") {
        places_[901].direction = "902";
        WriteNetwork();
        where = st + StationLine(901);
    } else if (name == "StartStationWithoutTrains") {
        // No train leaves 851, where every journey starts.
        Replace(&table, "99\t99\t1\t0\t\t851\t-\t5:00\t\t\n\t\t\t\t\t101\t5:05\t-\t\t\n", "");
        where = st + StationLine(851);
    }
    if (name == "StartStationLeftByABusAboveTheFillers") {
        // A bus from 851 to 901 leaves 851 unmarked, so the first ride may not mark it,
        // and 851 lies above the filler records 600 to 799 the remaining list names.
        Join(851, 901, 356, 2, 50, 0);
        WriteNetwork();
        WriteText(folder_ / "section_fares.tsv", "station\tline\tfares\n901\t2\t0 200 300 400 500 100\n"
                                                 "902\t2\t200 0 200 300 400 -1\n903\t2\t300 200 0 200 300 -1\n"
                                                 "904\t2\t400 300 200 0 200 -1\n905\t2\t500 400 300 200 0 -1\n"
                                                 "851\t2\t100 -1 -1 -1 -1 0\n");
        table += "211\t211\t4\t0\t\t851\t-\t6:00\t\t\n\t\t\t\t\t901\t6:10\t-\t\t\n";
        where = st + StationLine(851);
    }
    if (name == "AugustCorrectionWouldRewriteAStop") {
        // Words 14, 15, 17 and 18 of 82, 544, 723 and 816: a train to a place 544 on
        // those dates.
        places_[544].x = 440;
        places_[544].y = 540;
        Join(108, 544, 30, 1, 40, 9);
        WriteNetwork();
        WriteText(folder_ / "timetable.tsv",
                  "trainId\ttrainNumber\ttrainRecord\ttrainClass\tfirstValidDate\tlastValidDate\tstation\tarrivalMinute\t"
                  "departureMinute\tstopWord\n43\t43\t1\t0\t0723\t0816\t108\t-\t12:00\t82\n\t\t\t\t\t\t544\t12:10\t-\t82\n");
        where = tt + "2:";
    } else {
        WriteTimetable(table);
    }
    std::string messages;
    EXPECT_EQ(Build(&messages), -1);
    const std::string expected = U8(GetParam().message);
    bool found = false;
    std::istringstream lines(messages);
    for (std::string l; std::getline(lines, l);)
        found = found || (l.compare(0, where.size(), where) == 0 && l.find(expected) != std::string::npos);
    EXPECT_TRUE(found) << "expected \"" << where << "..." << expected << "\" in:\n" << messages;
}

const BadWords kBadWords[] = {
    {"NextStopGivenWrong", u8"the station of the train's next stop, 104"},
    {"FarPlaceNotReached", u8"is not a station the train reaches"},
    {"FarPlaceWithoutTrain", u8"that direction's timetable is empty"},
    {"RoadInTheDirectionList", u8"has no named line for its note"},
    {"BusDirectionListedTwice", u8"added again"},
    {"AugustCorrectionWouldRewriteAStop", u8"August correction would rewrite"},
    {"StartStationWithoutTrains", u8"every journey starts at place 851"},
    {"StartStationLeftByABusAboveTheFillers",
     u8"place 851, which the remaining list of stations names until it is got off at, lies above the filler record 600"},
};

INSTANTIATE_TEST_SUITE_P(Words, SmallRegionRejects, ::testing::ValuesIn(kBadWords),
                         [](const ::testing::TestParamInfo<BadWords>& info) { return std::string(info.param.name); });

}  // namespace
