// The master data builder over the demo region: the file it writes deciphers to the
// tables built from the sources, the timetable links every train from stop to stop
// once the extension is appended, and each kind of bad source is refused with a
// message naming the file and the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "data/master_data.h"
#include "data/settings_record.h"
#include "masterdata_builder.h"
#include "data/journey_words.h"
#include "rules/calendar.h"
#include "rules/fares.h"
#include "rules/rules_drawing.h"
#include "rules/shopping.h"
#include "rules/table_access.h"
#include "rules/tickets.h"
#include "rules/timetable.h"
#include "source_text.h"
#include "common/master_data_writer.h"

namespace {

namespace fs = std::filesystem;

const std::string kDemoSources = std::string(TK_SOURCE_DIR) + "/data/demo";

struct ImageDeleter {
    void operator()(MasterImage* m) const { FreeMasterImage(m); }
};
using ImagePtr = std::unique_ptr<MasterImage, ImageDeleter>;

ImagePtr BuildDemo(BuildLog* log) {
    ImagePtr image(NewMasterImage());
    BuildLogInit(log, nullptr);
    EXPECT_EQ(BuildMasterImage(kDemoSources.c_str(), image.get(), log), 0) << log->text;
    return image;
}

template <typename T>
void ExpectSameBytes(const T& a, const T& b, const char* what) {
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(T)), 0) << what;
}

TEST(MasterDataBuilder, DemoFileDeciphersToTheTablesBuiltFromItsSources) {
    BuildLog log;
    ImagePtr built = BuildDemo(&log);
    ImagePtr read(NewMasterImage());
    ASSERT_EQ(ReadMasterDataFile(TK_DEMO_DATA, read.get(), &log), 0) << log.text;
    ExpectSameBytes(built->stations, read->stations, "stations");
    ExpectSameBytes(built->segments, read->segments, "segments");
    ExpectSameBytes(built->lines, read->lines, "lines");
    ExpectSameBytes(built->shops, read->shops, "shops");
    ExpectSameBytes(built->challenges, read->challenges, "route challenges");
    ExpectSameBytes(built->areas, read->areas, "areas");
    ExpectSameBytes(built->climate, read->climate, "climate");
    ExpectSameBytes(built->daylight, read->daylight, "daylight");
    ExpectSameBytes(built->timetable, read->timetable, "timetable");
    ExpectSameBytes(built->extension, read->extension, "extension");
    EXPECT_EQ(built->extensionCount, read->extensionCount);
    ExpectSameBytes(built->trains, read->trains, "trains");
    ExpectSameBytes(built->fares, read->fares, "fares");
    ExpectSameBytes(built->surcharges, read->surcharges, "surcharges");
    ExpectSameBytes(built->specialCharges, read->specialCharges, "special charges");
    ExpectSameBytes(built->sectionFares, read->sectionFares, "section fares");
    ExpectSameBytes(built->bandFares, read->bandFares, "band fares");
    ExpectSameBytes(built->circuitTickets, read->circuitTickets, "circuit tickets");
    ExpectSameBytes(built->periods, read->periods, "operating periods");
    ExpectSameBytes(built->municipalities, read->municipalities, "municipalities");
    ExpectSameBytes(built->map, read->map, "municipality map");
    ExpectSameBytes(built->state, read->state, "game state");
}

TEST(MasterDataBuilder, DemoMeetsTheLoaderFloorAndCarriesItsSourceValues) {
    BuildLog log;
    ImagePtr m = BuildDemo(&log);
    int stations = 0, segments = 0;
    for (int i = 1; i <= 800; ++i) stations += m->stations[i].number == i;
    for (int i = 1; i <= 210; ++i) segments += m->segments[i].number == i;
    EXPECT_GE(stations, 200);
    EXPECT_GE(segments, 200);
    for (int i = 1; i <= 212; ++i) {
        EXPECT_EQ(m->municipalities[i].number, i);
        EXPECT_NE(m->municipalities[i].name[0], 0) << i;
        EXPECT_LT(std::strlen(m->municipalities[i].name), 16u) << i;
    }
    EXPECT_EQ(m->state.dataVersion, 5101);
    EXPECT_EQ(m->state.startMoney, 50000);
    EXPECT_EQ(m->state.fareRowCount, 30);
    // Texts arrive in Shift-JIS; the literals here are compiled to it too.
    EXPECT_STREQ(m->stations[851].name, "港野");
    EXPECT_STREQ(m->municipalities[149].name, "港野市");
    EXPECT_EQ(m->stations[851].municipality, 149);
    EXPECT_STREQ(m->trains[4].name, "オーロラ");
    EXPECT_GE(m->trains[4].hasDiningCar, 1);
    EXPECT_EQ(m->sectionFares[1].fares[0], 150);
    // Extension header and the station served only from it.
    EXPECT_EQ(m->extension[0].trainClass, 2);
    EXPECT_GE(m->extension[0].farStation, 8500);
    EXPECT_LE(m->extension[0].farStation, 12800);
    EXPECT_EQ(m->extension[0].farStation, m->extensionCount);
    EXPECT_GE(m->stations[245].firstStop, m->state.timetableCount);
    EXPECT_EQ(m->timetable[0].farStation, m->state.timetableCount);
    // Daylight from July to September, and a period for every date.
    for (int month = 7; month <= 9; ++month)
        EXPECT_GT(m->daylight[1].values[(month - 1) * 32 + 15], 0);
    EXPECT_EQ(m->state.operatingPeriodCount, 2);
}

// With the extension appended as the program does it, every stop that has a next
// station finds exactly one stop there under its train number and destination, and
// every station's stops are its own and contiguous.
TEST(MasterDataBuilder, EveryTrainMeetsItsNextStopAfterTheAppend) {
    BuildLog log;
    ImagePtr m = BuildDemo(&log);
    std::vector<StopRecord> all(m->timetable, m->timetable + m->state.timetableCount);
    for (int i = 1; i < m->extensionCount; ++i) all.push_back(m->extension[i]);
    int links = 0;
    for (std::size_t i = 1; i < all.size(); ++i) {
        const StopRecord& s = all[i];
        if (s.station == 0) continue;
        const StationRecord& here = m->stations[s.station];
        ASSERT_GE(static_cast<int>(i), here.firstStop);
        ASSERT_LE(static_cast<int>(i), here.lastStop);
        if (s.nextStation <= 0) continue;
        const StationRecord& next = m->stations[s.nextStation];
        int found = 0;
        for (int j = next.firstStop; j <= next.lastStop && j < static_cast<int>(all.size()); ++j)
            found += all[j].station == s.nextStation && all[j].arrivingKey == s.trainNumber &&
                     all[j].destination == s.destination && all[j].trainId == s.trainId;
        EXPECT_EQ(found, 1) << "stop " << i << " of train " << s.trainId;
        const SegmentRecord& g = m->segments[s.segment];
        EXPECT_TRUE((g.fromStation == s.station && g.toStation == s.nextStation) ||
                    (g.toStation == s.station && g.fromStation == s.nextStation));
        ++links;
    }
    EXPECT_GT(links, 400);
}

// ---- Bad sources ----

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The sources are UTF-8, so their texts are written as u8 literals here.
struct BadSource {
    const char8_t* name;
    const char8_t* file;
    const char8_t* find;      // text of the line to change (its line is the one reported)
    const char8_t* replace;   // its replacement
    const char8_t* message;   // part of the expected message
    int lineOffset;           // the reported line, from the changed one
    // When the message names another line: its file and a text of it.
    const char8_t* reportFile = nullptr;
    const char8_t* reportFind = nullptr;
    // Applied first: a place or segment number changed in every source that names it.
    const char8_t* renumberKind = nullptr;  // u8"place" or u8"segment"
    int renumberFrom = 0, renumberTo = 0;
    // Applied first too: a text of a file replaced (or removed).
    const char8_t* alsoFile = nullptr;
    const char8_t* alsoFind = nullptr;
    const char8_t* alsoReplace = nullptr;
    // The build's refusals in all, when the row names them (0: not counted).
    int refusals = 0;
};

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const BadSource kBadSources[] = {
    {u8"TextTooLong", u8"stations.tsv", u8"\t北浜\t", u8"\t北浜北浜北浜北浜北浜北浜北浜北浜\t", u8"does not fit", 0},
    {u8"NotANumber", u8"stations.tsv", u8"\t北浜\t851 ", u8"\t北浜\t851 x", u8"is not a number", 0},
    {u8"DuplicateRecord", u8"stations.tsv", u8"233\t川辺\t", u8"232\t川辺\t", u8"already defined", 0},
    {u8"SpecialPlace", u8"lines.tsv", u8"5\t湖畔電鉄", u8"5\t湖畔電鉄\n", u8"", 0},  // placeholder replaced below
    {u8"UnknownColumn", u8"lines.tsv", u8"number\tname", u8"number\tname\tcolour", u8"unknown column", 0},
    {u8"NeighbourWithoutSegment", u8"stations.tsv", u8"\t21 22 ", u8"\t21 23 ", u8"does not join", 0},
    {u8"RowsBeyondCapacity", u8"circuit_tickets.tsv", u8"１８日きっぷ\t１８日きっぷ", u8"", u8"capacity", 23},
    {u8"TicketPriceNotShown", u8"circuit_tickets.tsv", u8"0\t1\t120\t", u8"0\t1\t130\t", u8"its button shows 120 yen", 0},
    {u8"FaresNotRising", u8"fares.tsv", u8"10\t160\t1", u8"5\t160\t1", u8"bounds must rise", 0},
    {u8"SectionFareWithoutOwnColumn", u8"section_fares.tsv", u8"821\t5\t150 0 150", u8"821\t5\t150 10 150", u8"exactly one 0", 0},
    {u8"DataVersionOutOfRange", u8"game.tsv", u8"dataVersion\t5101", u8"dataVersion\t6000", u8"5000 to 5999", 0},
    {u8"TrainOnNoSegment", u8"timetable.tsv", u8"\t\t\t\t\t\t\t82\t11:05\t11:06", u8"\t\t\t\t\t\t\t237\t11:05\t11:06", u8"no segment in use joins", -1},
    {u8"TimesRunBackwards", u8"timetable.tsv", u8"\t\t\t\t\t\t\t82\t11:05\t11:06", u8"\t\t\t\t\t\t\t82\t10:05\t10:06", u8"run backwards", 0},
    {u8"DateOutOfRange", u8"timetable.tsv", u8"11\t11\t3\t2\t\t\t", u8"11\t11\t3\t2\t1001\t1031\t", u8"valid date", 0},
    {u8"LastDateBeforeFirst", u8"timetable.tsv", u8"11\t11\t3\t2\t\t\t", u8"11\t11\t3\t2\t0820\t0810\t", u8"before the first", 0},
    {u8"SpecialTrainNumber", u8"timetable.tsv", u8"21\t21\t4\t4", u8"21\t10337\t4\t4", u8"meaning of its own", 0},
    {u8"UndefinedStation", u8"timetable.tsv", u8"\t\t\t\t\t\t\t82\t11:05\t11:06", u8"\t\t\t\t\t\t\t700\t11:05\t11:06", u8"not a defined station", 0},
    {u8"TrainsShareNumberAndDestination", u8"timetable.tsv", u8"13\t12\t16\t2", u8"13\t2\t16\t2", u8"meets train", 1},
    {u8"UndefinedTrainRecord", u8"timetable.tsv", u8"21\t21\t4\t4", u8"21\t21\t40\t4", u8"not defined in trains.tsv", 0},
    // A ride-music number among the repeats of a local train.
    {u8"RepeatTakesSpecialNumber", u8"timetable.tsv", u8"1301\t361\t", u8"1301\t301\t", u8"special train number 317", 0},
    // Trains and charges as the ticket rules assume them: every run of an express on a
    // record of its own (a change of train inside the gates is told by the record), the
    // runs told apart by their numbers, the seat a train gives its riders, and charges
    // that never fall as a ride of a train grows longer.
    {u8"ExpressRunsShareARecord", u8"timetable.tsv", u8"\n2\t2\t13\t3\t", u8"\n2\t2\t2\t3\t",
     u8"train 2 (number 2, class 3) runs on train record 2, as train 1 (number 1) on line", 1},
    {u8"ExpressRepeatedOnOneRecord", u8"timetable.tsv", u8"22\t22\t18\t4\t\t\t\t236", u8"22\t22\t18\t4\t\t\t2x60\t236",
     u8"train 22 (number 22, class 4) is repeated as train 24 (number 24) on the same train record 18", 0},
    {u8"RunsReadTheSameName", u8"trains.tsv", u8"\t1\t2\n14\tおおとり", u8"\t1\t1\n14\tおおとり",
     u8"train records 2 and 13 (trains 1 and 2, numbers 1 and 2) both read \"おおとり1号\"", 0},
    // Two runs without numbers whose names read alike on the panels: a name of two
    // characters (four bytes) is printed with two blanks between them.
    {u8"RunsReadTheSameSpacedName", u8"trains.tsv",
     u8"16\tはやぶさ\t0\t1\t1\t0\t\t0\t0\t0\t0\t0\t1\t12\n17\tはやぶさ\t0\t1\t1\t0\t\t0\t0\t0\t0\t0\t1\t14",
     u8"16\tほし\t0\t1\t1\t0\t\t0\t0\t0\t0\t0\t1\t\n17\tほ  し\t0\t1\t1\t0\t\t0\t0\t0\t0\t0\t1\t",
     u8"train records 16 and 17 (trains 13 and 15, numbers 12 and 14) both read \"ほ  し\" on the panels", 1},
    {u8"ExpressSeatTheTrainLacks", u8"timetable.tsv", u8"21\t21\t4\t4", u8"21\t21\t4\t3",
     u8"train 21 (number 21, class 3) seats its riders in a non-reserved seat, which its train record 4 does not have", 0},
    {u8"SleeperTrainWithoutBerths", u8"trains.tsv", u8"4\tオーロラ\t3\t0\t0\t0\t1 1 1", u8"4\tオーロラ\t3\t0\t0\t0\t",
     u8"train 21 (number 21, class 4) seats its riders in a B sleeper, which its train record 4 does not have", 0,
     u8"timetable.tsv", u8"\n21\t21\t4\t4\t"},
    {u8"SpecialChargeMakesALongerRideCheaper", u8"special_charges.tsv", u8"851\t233\t1\t2\t500\n", u8"",
     u8"the special charge 851-82 (kind 1, column 2, 500 yen) makes train 21 (number 21) cheaper from 851 to 82 "
     u8"(45.0 km, 500 yen) than from 851 to 233, a shorter ride (27.0 km, 800 yen)",
     0, u8"special_charges.tsv", u8"\n851\t82\t1\t2\t"},
    {u8"SpecialChargeMakesAShorterRideDearer", u8"special_charges.tsv", u8"232\t233\t1\t2\t500", u8"232\t233\t1\t2\t1500",
     u8"the special charge 232-233 (kind 1, column 2, 1500 yen) makes train 22 (number 22) dearer from 233 to 232", 0},
    {u8"SurchargeFallsWithDistance", u8"surcharges.tsv", u8"1\t100\t1500\t1300", u8"1\t100\t1500\t700",
     u8"surcharge row 1 (kind 1, up to 100 km) makes train 1 (number 1) cheaper from 851 to 236", 0},
    // A bus numbered after a line without section fares.
    {u8"BusNumberNamesNoFareLine", u8"timetable.tsv", u8"101201\t1201\t10\t0", u8"101201\t3001\t10\t0",
     u8"pays the section fares of line 30", 0},
    // What the journey screen draws with the data.
    {u8"SalesClosedAllTheWay", u8"trains.tsv", u8"7:30\t19:30", u8"6:00\t22:00", u8"on-board sales stays closed all the way",
     0, u8"timetable.tsv", u8"\n1\t1\t2\t3\t"},
    {u8"BentoAtTheTeaBottleRecord", u8"shops.tsv", u8"16\t9\t0\tお茶\tポリ容器\t80\t6\t21\t0\t1\t201\t0\t0\t8",
     u8"16\t7\t168\t西浦あなごめし\t折詰\t900\t7\t19\t370\t2\t193\t0\t0\t21", u8"record 16 names the tea bottle", 0},
    {u8"MealAtTheFlaskRecord", u8"shops.tsv", u8"215\t11\t0\t水筒\t\t900\t8\t20\t0\t2\t215\t0\t0\t5",
     u8"215\t11\t0\tおにぎり\t二個入り\t200\t8\t20\t220\t2\t121\t0\t0\t21", u8"record 215 names the water flask", 0},
    // The collection of shop items, where its remaining list says each is sold, and
    // the soba counter's take-away box.
    {u8"LandShopWithTheTrainsIcon", u8"shops.tsv", u8"\tカップラーメン\t\t180\t8\t20\t280\t13\t233\t",
     u8"\tカップラーメン\t\t180\t8\t20\t280\t13\t75\t", u8"is sold on land (facility type 11), but its icon 75", 0},
    {u8"OnBoardMealNamedByAStation", u8"shops.tsv", u8"\t幕の内弁当\t折詰\t900\t0\t24\t370\t2\t75\t",
     u8"\t幕の内弁当\t折詰\t900\t0\t24\t370\t2\t186\t", u8"is sold on board (facility type 2), but its icon 186", 0},
    {u8"CollectionItemWithoutItsStation", u8"shops.tsv", u8"14\t7\t236\t湖畔鮎ずし", u8"14\t7\t0\t湖畔鮎ずし",
     u8"but the record names no station (0)", 0},
    {u8"CollectionItemOffTheEndingMap", u8"shops.tsv", u8"14\t7\t236\t湖畔鮎ずし", u8"14\t7\t1061\t湖畔鮎ずし",
     u8"which the ending's map does not show", 0},
    {u8"CollectionItemNeverMarkedBought", u8"shops.tsv", u8"\tジュース\t缶\t100\t0\t24\t50\t1\t203\t",
     u8"\tジュース\t缶\t100\t0\t24\t50\t1\t42\t", u8"marks only a carried meal (item kind 21) as bought", 0},
    {u8"ItemKindNeverSold", u8"shops.tsv", u8"\t木彫りの熊\t\t1500\t10\t19\t0\t10\t232\t0\t0\t9",
     u8"\t木彫りの熊\t\t1500\t10\t19\t0\t10\t232\t0\t0\t11", u8"item kind 11, which is never sold", 0},
    {u8"SobaTakeAwayBoxIsADish", u8"shops.tsv", u8"\t持ち帰り容器\t\t30\t0\t24\t0\t3\t234\t0\t0\t6",
     u8"\t持ち帰り容器\t\t30\t0\t24\t0\t3\t234\t0\t0\t0", u8"is the take-away box (item kind 6)", 0},
    // Buttons the screen enables while their dialog would list nothing.
    {u8"CoffeeShopEmptyAtTheLongHoursTowns", u8"shops.tsv", u8"\tブレンドコーヒー\tカップ\t350\t6\t22\t",
     u8"\tブレンドコーヒー\tカップ\t350\t8\t20\t",
     u8"(港野): the panel enables \"食事をする\" at 06:30-07:59, 20:01-21:30, but the coffee shop (喫茶・食堂) then lists nothing",
     0, u8"stations.tsv", u8"\n851\t港野\t"},
    // The food stall of a station with a soba counter keeps the stand hours; with no
    // soba records in the table, 森岡's stall opened an hour before its bento sellers
    // would list nothing.
    {u8"FoodStallEmptyBeforeTheBentoSellersOpen", u8"stations.tsv", u8"\t2\t4800\t1320\t300\t420\t1140\t3\t533\t545",
     u8"\t2\t4800\t1320\t300\t360\t1140\t3\t533\t545",
     u8"place 82 (森岡): the panel enables \"駅弁・そば屋を 利用する\" at 06:00-06:59, but the bento-and-soba dialog then "
     u8"lists nothing",
     0, nullptr, nullptr, nullptr, 0, 0, u8"shops.tsv",
     u8"25\t10\t0\tかけそば\t丼\t250\t0\t24\t250\t10\t236\t0\t0\t0\n26\t10\t0\t月見そば\t丼\t300\t0\t24\t300\t10\t237\t0\t0\t0\n"
     u8"27\t10\t0\t天ぷらそば\t丼\t380\t0\t24\t380\t10\t238\t0\t0\t0\n28\t10\t0\tカレーライス\t皿\t450\t0\t24\t450\t12\t239\t0\t0\t0\n"
     u8"29\t10\t0\t持ち帰り容器\t\t30\t0\t24\t0\t3\t234\t0\t0\t6\n",
     u8""},
    {u8"DiningCarEmptyInTheMorning", u8"trains.tsv", u8"\t1\t1\t5:00\t33:00\t", u8"\t1\t1\t21:00\t33:00\t",
     u8"enables \"食堂車を 利用する\" at 05:30-05:39, but the dining-car menu then lists nothing", 0, u8"timetable.tsv",
     u8"\n21\t21\t"},
    {u8"AreaLabelUnderTheSign", u8"areas.tsv", u8"2\t湖東\t2", u8"2\t湖東地方\t2", u8"under the station sign of place", 0},
    {u8"LandUnderTheCityTransitLine", u8"municipality_map.tsv", u8"314 724 314 766", u8"314 724 340 745 314 766",
     u8"city transit line, which the journey screen draws", 0},
    {u8"RemarkRunsIntoTheSeatNote", u8"trains.tsv", u8"4\tオーロラ\t3\t0\t0\t0\t1 1 1\t0",
     u8"4\tオーロラ\t3\t0\t1\t1\t1 1 1\t1", u8"runs into the seat note", 0},
    {u8"NameRepeatsTheClass", u8"trains.tsv", u8"2\tおおとり", u8"2\t特急おおとり", u8"repeats the class name", 0},
    {u8"NameRepeatsTheLine", u8"trains.tsv", u8"5\t各駅停車", u8"5\t湖畔電鉄", u8"repeats the line name", 0},
    // The numbers the rules give places and segments. A bus stop numbered where the
    // gates mark nothing at a bus's exit (the island's last stop, 921, as 879):
    {u8"BusStopTheGatesNeverMark", u8"stations.tsv", u8"\t三沢\t", u8"\t三沢\t",
     u8"place 879: rides end here (segment 377) but the gates never mark getting off here; a stop or pier is numbered "
     u8"among 811 to 850, 901 to 1000 or 1021 to 1060, a railway station needs a national train", 0, nullptr, nullptr,
     u8"place", 921, 879},
    // A place reached only by road in the range the remaining list names (港野温泉 as 875).
    {u8"RoadPlaceOnTheRemainingList", u8"stations.tsv", u8"\t港野温泉\t", u8"\t港野温泉\t",
     u8"place 875 stays on the remaining list of stations for good", 0, nullptr, nullptr, u8"place", 959, 875},
    // A station the badge counts but the remaining list never names (place 160, which
    // the list skips): 川原 (231) numbered 160.
    {u8"StationTheListNeverNames", u8"stations.tsv", u8"@fill 600-799", u8"@fill 600-799\n@allow 160",
     u8"place 160, got off at (marked 11), is counted by the stations badge but never named", 0, u8"stations.tsv",
     u8"\n160\t川原", u8"place", 231, 160},
    // The lake railway numbered with the subway's city lines (the old 521..525): 16.1 km
    // where the column marks 40.0 km ridden out.
    {u8"CityLineShorterThanItsCompleteMark", u8"segments.tsv", u8"\t236\t821\t5\t43\t9", u8"\t236\t821\t5\t43\t9",
     u8"segments 501 to 530 total 4.3 km, but the statistics column marks them ridden out at 40.0 km", 0, nullptr,
     nullptr, u8"segment", 531, 521},
    {u8"CityLineLongerThanItsCompleteMark", u8"segments.tsv", u8"531\t236\t821\t5\t43\t9", u8"531\t236\t821\t5\t44\t9",
     u8"segments 531 to 545 total 16.2 km, but the statistics column marks them ridden out at 16.1 km", 0},
    // One line over two kinds: a lake railway segment numbered among the buses.
    {u8"LineOfTwoKinds", u8"segments.tsv", u8"531\t236\t821\t5\t43\t9", u8"531\t236\t821\t5\t43\t9",
     u8"segment 531 of line 5 is one of the city lines (class 6, operator -1, city line slot 4), but segment 470 of the "
     u8"same line one of the buses (class 5, operator -1, city line slot -1)", 0, nullptr, nullptr, u8"segment", 535, 470},
    // A national line whose last segment is numbered among the joints (321 to 350),
    // whose rides the rules never count as national railway ridden.
    {u8"NationalLineIntoTheJoints", u8"segments.tsv", u8"\t82\t101\t1\t34\t9", u8"\t82\t101\t1\t34\t9",
     u8"segment 325 of line 1 is one of the national railway (class 0, operator 0, city line slot -1), but segment 20 "
     u8"of the same line one of the national railway (class 0, operator 0, city line slot -1, ridden as national "
     u8"railway)",
     0, nullptr, nullptr, u8"segment", 24, 325},
    // The ferry numbered where a ride on it leaves the route tickets open (the old 482).
    {u8"FerryThatKeepsTheRouteTicket", u8"segments.tsv", u8"\t934\t935\t7", u8"\t934\t935\t7",
     u8"segment 482 is a ferry on which a ride leaves the route tickets open; the rules end them on a ferry numbered "
     u8"281 to 288 or 500",
     0, nullptr, nullptr, u8"segment", 500, 482},
    // A stamp at a place whose panels never offer it (湖奥, a stop of the lake railway).
    {u8"StampNoPanelOffers", u8"stations.tsv", u8"824\t湖奥\t823 904\t535 357\t\t2\t5\t2\t2\t3\t2\t9\t",
     u8"824\t湖奥\t823 904\t535 357\t\t2\t5\t2\t2\t3\t2\t2\t", u8"place 824 has a stamp (stampClass 2) that no panel offers to press", 0},
    // The remaining list of stations walks the places in number order and stops after
    // the count still missing, the filler records 600 to 799 among them: 南浦 numbered
    // above them (858) would be named after their empty names. Numbered 861, the place
    // panel would also give it no gates' label.
    {u8"StationAboveTheFillers", u8"stations.tsv", u8"\t南浦\t", u8"\t南浦\t",
     u8"place 858, which the remaining list of stations names until it is got off at, lies above the filler record 600",
     0, nullptr, nullptr, u8"place", 240, 858},
    {u8"StationWithoutTheGatesLabel", u8"stations.tsv", u8"\t南浦\t", u8"\t南浦\t",
     u8"place 861 is a railway station, but outside its gates the place panel would read \"◇◇◇◇◇◇\" instead of "
     u8"\"◇ 改札外 ◇\" (shown at the places 1 to 810 or 851 to 860)",
     0, nullptr, nullptr, u8"place", 240, 861},
    // A railway station joined to nothing: the stations badge would leave it out and the
    // remaining list name it for good. Of class 3, whose admission ticket both the badge
    // and the list count, it is refused for that alone.
    {u8"RailwayStationJoinedToNothing", u8"stations.tsv", u8"\n245\t温泉口\t",
     u8"\n246\t孤島\t\t\t\t1\t3\t0\t9\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t0\n245\t温泉口\t",
     u8"place 246 is a railway station joined to no segment", 1, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr,
     nullptr, 1},
    // The admission tickets badge counts the tickets of its places that sell one (class
    // below 5) up to the builder's total, and the remaining list names the missing
    // ones: a railway station of class 0 is counted by the one and never named by the
    // other; one of class 6 sells one at its window that neither counts nor names; one
    // numbered 875 (class 2) is counted and named, but no ticket window opens there. A stamp at 1075 is counted by the stamps badge, never named by its
    // list (which reads the places up to 1070).
    {u8"AdmissionTicketTheListNeverNames", u8"stations.tsv", u8"101\t仁科\t82 102\t24 20\t\t4\t3\t",
     u8"101\t仁科\t82 102\t24 20\t\t4\t0\t",
     u8"place 101 (class 0): the admission tickets badge counts its ticket, but the remaining list never names it", 0},
    {u8"AdmissionTicketTheBadgeNeverCounts", u8"stations.tsv", u8"101\t仁科\t82 102\t24 20\t\t4\t3\t",
     u8"101\t仁科\t82 102\t24 20\t\t4\t6\t",
     u8"place 101 (class 6): its ticket window sells an admission ticket, which the admission tickets badge does not "
     u8"count and the remaining list never names", 0},
    {u8"AdmissionTicketNoWindowSells", u8"stations.tsv", u8"875\t湖奥\t823 904\t535 357\t\t2\t5\t",
     u8"875\t湖奥\t823 904\t535 357\t\t2\t2\t",
     u8"place 875 (class 2) sells an admission ticket that the badge counts, but no ticket window opens there to sell it",
     0, nullptr, nullptr, u8"place", 824, 875},
    {u8"StampTheListNeverNames", u8"stations.tsv", u8"1075\t連絡船\t\t\t\t1\t9\t0\t9\t0\t0\t9\t",
     u8"1075\t連絡船\t\t\t\t1\t9\t0\t9\t0\t0\t2\t",
     u8"place 1075 has a stamp that the stamps badge counts, but the remaining list never names it", 0, nullptr, nullptr,
     u8"place", 1061, 1075},
    // Junction data the route-ticket rules cannot read.
    {u8"JunctionPartnerNotAJunction", u8"stations.tsv", u8"@junction 236 0 1 235", u8"@junction 236 0 1 234",
     u8"partner 234 of place 236 is not a junction", 0},
    {u8"JunctionTypeUnread", u8"stations.tsv", u8"@junction 243 0 8", u8"@junction 243 0 7", u8"type 7 of place 243", 0},
    {u8"JunctionOfNoPlace", u8"stations.tsv", u8"@junction 243 0 8", u8"@junction 863 0 8", u8"place 863 is not defined", 0},
};

// A place or segment number changed in every column of the sources that names one.
void Renumber(const fs::path& folder, const std::string& kind, int from, int to) {
    struct Columns {
        const char* file;
        std::vector<std::string> places, segments;
    };
    const Columns kColumns[] = {
        {"stations.tsv", {"number", "neighbours", "directionStations"}, {"neighbourSegments"}},
        {"segments.tsv", {"fromStation", "toStation"}, {"number"}},
        {"timetable.tsv", {"station"}, {}},
        {"section_fares.tsv", {"station"}, {}},
        {"route_challenges.tsv", {"startStation", "endStation"}, {"segments"}},
    };
    const std::string a = std::to_string(from), b = std::to_string(to);
    for (const Columns& f : kColumns) {
        const std::vector<std::string>& names = kind == "place" ? f.places : f.segments;
        std::istringstream in(ReadText(folder / f.file));
        std::string out, line;
        std::vector<bool> chosen;
        bool header = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] != '#' && line[0] != '@') {
                std::vector<std::string> cells;
                std::string cell;
                std::istringstream row(line);
                while (std::getline(row, cell, '\t')) cells.push_back(cell);
                if (!header) {
                    header = true;
                    for (const std::string& c : cells)
                        chosen.push_back(std::find(names.begin(), names.end(), c) != names.end());
                } else {
                    line.clear();
                    for (std::size_t k = 0; k < cells.size(); ++k) {
                        if (k < chosen.size() && chosen[k]) {
                            std::istringstream words(cells[k]);
                            std::string w, joined;
                            while (words >> w) joined += (joined.empty() ? "" : " ") + (w == a ? b : w);
                            cells[k] = joined;
                        }
                        line += (k ? "\t" : "") + cells[k];
                    }
                }
            }
            out += line + "\n";
        }
        std::ofstream o(folder / f.file, std::ios::binary | std::ios::trunc);
        o << out;
    }
}

class BuilderRejects : public ::testing::TestWithParam<BadSource> {};

TEST_P(BuilderRejects, NamingTheFileAndLine) {
    BadSource bad = GetParam();
    std::string name = U8(bad.name);
    std::string replace = U8(bad.replace);
    std::string expected = U8(bad.message);
    fs::path folder = fs::current_path() / ("bad_" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(kDemoSources))
        if (e.is_regular_file()) fs::copy_file(e.path(), folder / e.path().filename());
    if (bad.renumberKind != nullptr) Renumber(folder, U8(bad.renumberKind), bad.renumberFrom, bad.renumberTo);
    if (bad.alsoFile != nullptr) {
        std::string text = ReadText(folder / U8(bad.alsoFile));
        const std::size_t at = text.find(U8(bad.alsoFind));
        ASSERT_NE(at, std::string::npos) << U8(bad.alsoFind);
        text.replace(at, U8(bad.alsoFind).size(), U8(bad.alsoReplace));
        std::ofstream out(folder / U8(bad.alsoFile), std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string file = U8(bad.file), find = U8(bad.find);
    if (name == "RowsBeyondCapacity") {  // 23 more rows: the 25th row is past the 24 the table holds
        replace = find;
        for (int i = 0; i < 23; ++i) replace += "\n0\t1\t1\t0\ta\ta";
    }
    if (name == "SpecialPlace") {  // a new place at a number the rules reserve
        file = "stations.tsv";
        find = U8(u8"1061\t連絡船");
        replace = U8(u8"57\t港町\t\t\t\t1\t9\t0\t9\t0\t0\t9\t0\t1320\t300\t420\t1140\t0\t0\t0\t\n1061\t連絡船");
        expected = "meaning of its own";
    }
    std::string text = ReadText(folder / file);
    std::size_t at = text.find(find);
    ASSERT_NE(at, std::string::npos) << find;
    int line = 1;
    for (std::size_t i = 0; i < at; ++i) line += text[i] == '\n';
    text.replace(at, find.size(), replace);
    {
        std::ofstream out(folder / file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    ImagePtr image(NewMasterImage());
    BuildLog log;
    BuildLogInit(&log, nullptr);
    EXPECT_EQ(BuildMasterImage(folder.c_str(), image.get(), &log), -1);
    std::string where = (folder / file).string() + ":" + std::to_string(line + bad.lineOffset) + ": ";
    if (bad.reportFile != nullptr) {  // the line of another file's text
        const std::string other = ReadText(folder / U8(bad.reportFile));
        const std::size_t found = other.find(U8(bad.reportFind));
        ASSERT_NE(found, std::string::npos) << U8(bad.reportFind);
        int reported = 1;
        for (std::size_t i = 0; i <= found; ++i) reported += other[i] == '\n';
        where = (folder / U8(bad.reportFile)).string() + ":" + std::to_string(reported) + ": ";
    }
    std::string all = log.text;
    bool found = false;
    std::istringstream lines(all);
    for (std::string l; std::getline(lines, l);)
        found = found || (l.compare(0, where.size(), where) == 0 && l.find(expected) != std::string::npos);
    EXPECT_TRUE(found) << "expected \"" << where << "..." << expected << "\" in:\n" << all;
    if (bad.refusals > 0) {
        EXPECT_EQ(bad.refusals, log.errors) << all;
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Sources, BuilderRejects, ::testing::ValuesIn(kBadSources),
                         [](const ::testing::TestParamInfo<BadSource>& info) { return U8(info.param.name); });

// The admission tickets badge counts the tickets of the railway stations and of place
// 811 only: a bus stop of class 2 (901 坂井) sells no ticket the badge would count, and
// the badge's target stays that of the demo region, the 30 places its list names.
TEST(MasterDataBuilder, AdmissionTicketTargetCountsOnlyWhatTheBadgeCounts) {
    const fs::path folder = fs::current_path() / "ticket_target";
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(kDemoSources))
        if (e.is_regular_file()) fs::copy_file(e.path(), folder / e.path().filename());
    std::string text = ReadText(folder / "stations.tsv");
    const std::string find = U8(u8"901\t坂井\t229 902\t352 353\t\t2\t9\t");
    const std::size_t at = text.find(find);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, find.size(), U8(u8"901\t坂井\t229 902\t352 353\t\t2\t2\t"));
    {
        std::ofstream out(folder / "stations.tsv", std::ios::binary | std::ios::trunc);
        out << text;
    }
    ImagePtr image(NewMasterImage());
    BuildLog log;
    BuildLogInit(&log, nullptr);
    EXPECT_EQ(BuildMasterImage(folder.c_str(), image.get(), &log), 0) << log.text;
    EXPECT_EQ(image->stations[901].stationClass, 2);
    BuildLog demoLog;
    const ImagePtr demo = BuildDemo(&demoLog);
    EXPECT_EQ(image->state.totalAdmissionTicketStations, demo->state.totalAdmissionTicketStations);
    fs::remove_all(folder);
}

// The builder asks the rules' own gates what getting on and off marks, on a scratch
// journey: the process-wide records they use are as they were after a build, and no
// trace line reaches the program log.
TEST(MasterDataBuilder, BuildLeavesTheProcessRecordsAsItFoundThem) {
    ProcessStateGuard guard;
    gD.currentStation = 82;
    gD.gateState = 2;
    gD.gotOff[82] = 5;
    gD.selectedTicket = 3;
    GoalType = AllMunicipalities;
    gC.logLevel = 3;
    StationRecord* const stations = stationTable;
    LedgerWords guardWords{};
    const bool haveGuard = ReadGuardWords(&guardWords);
    std::vector<unsigned char> before(sizeof gD);
    std::memcpy(before.data(), &gD, sizeof gD);
    const bool hadLog = fs::exists("Tk951MunX.log");
    BuildLog log;
    ImagePtr image = BuildDemo(&log);
    EXPECT_EQ(std::memcmp(before.data(), &gD, sizeof gD), 0);
    EXPECT_EQ(AllMunicipalities, GoalType);
    EXPECT_EQ(3, gC.logLevel);
    EXPECT_EQ(stations, stationTable);
    LedgerWords after{};
    EXPECT_EQ(haveGuard, ReadGuardWords(&after));
    EXPECT_EQ(guardWords.money, after.money);
    EXPECT_EQ(guardWords.expenseTotal, after.expenseTotal);
    EXPECT_EQ(hadLog, fs::exists("Tk951MunX.log"));
}

// The process-wide words of the rules layer (and those of the journey the rules
// write), set to values of their own for a test and put back afterwards.
class RulesWordsSet {
public:
    RulesWordsSet() : saved_(Now()) {
        for (int i = 0; i < 6; ++i) slotDistanceShown[i] = 1000 + i;
        chargeDistanceShown = 2000;
        std::snprintf(fareDiscountLabel, sizeof fareDiscountLabel, "%s", "(junk)");
        taxiMeter = {301, 302, {303, 304}, 305, 1, {306, 307}, 1};
        todayPeriod = 3;
        tomorrowPeriod = 4;
        municipalityLayer = 5;
        for (int& overlay : municipalityOverlays) overlay = 6;
        buyFullnessGain = 7;
        buyHealthGain = 8;
        buyExcess = 9;
        buyFoodFlag = 1;
        departureCount = 0;
        departuresSkipped = 4;
        departureCursor = 2;
        cursorMoved = 1;
        departureHover = 3;
        queryDate = 801;
        queryHour = 12;
        queryStation = 82;
        queryDirection = 1;
        queryVia = 101;
        querySegment = 20;
        walkSegment = 17;
        onBoardStampSlot = 18;
        onBoardStampStation = 19;
        set_ = Now();
    }
    ~RulesWordsSet() { Put(saved_); }
    RulesWordsSet(const RulesWordsSet&) = delete;
    RulesWordsSet& operator=(const RulesWordsSet&) = delete;

    // The words still hold the values set.
    bool Unchanged() const { return Now().bytes == set_.bytes; }

private:
    struct Words {
        std::vector<unsigned char> bytes;
    };
    template <typename T>
    static void Add(Words* w, const T& word) {
        const auto* b = reinterpret_cast<const unsigned char*>(&word);
        w->bytes.insert(w->bytes.end(), b, b + sizeof word);
    }
    template <typename T>
    static const unsigned char* Take(const unsigned char* at, T* word) {
        std::memcpy(word, at, sizeof *word);
        return at + sizeof *word;
    }
    static Words Now() {
        Words w;
        Add(&w, slotDistanceShown);
        Add(&w, chargeDistanceShown);
        Add(&w, fareDiscountLabel);
        Add(&w, taxiMeter);
        Add(&w, todayPeriod);
        Add(&w, tomorrowPeriod);
        Add(&w, municipalityLayer);
        Add(&w, municipalityOverlays);
        Add(&w, buyFullnessGain);
        Add(&w, buyHealthGain);
        Add(&w, buyExcess);
        Add(&w, buyFoodFlag);
        Add(&w, departureCount);
        Add(&w, departuresSkipped);
        Add(&w, departureCursor);
        Add(&w, cursorMoved);
        Add(&w, departureHover);
        Add(&w, queryDate);
        Add(&w, queryHour);
        Add(&w, queryStation);
        Add(&w, queryDirection);
        Add(&w, queryVia);
        Add(&w, querySegment);
        Add(&w, walkSegment);
        Add(&w, onBoardStampSlot);
        Add(&w, onBoardStampStation);
        return w;
    }
    static void Put(const Words& w) {
        const unsigned char* at = w.bytes.data();
        at = Take(at, &slotDistanceShown);
        at = Take(at, &chargeDistanceShown);
        at = Take(at, &fareDiscountLabel);
        at = Take(at, &taxiMeter);
        at = Take(at, &todayPeriod);
        at = Take(at, &tomorrowPeriod);
        at = Take(at, &municipalityLayer);
        at = Take(at, &municipalityOverlays);
        at = Take(at, &buyFullnessGain);
        at = Take(at, &buyHealthGain);
        at = Take(at, &buyExcess);
        at = Take(at, &buyFoodFlag);
        at = Take(at, &departureCount);
        at = Take(at, &departuresSkipped);
        at = Take(at, &departureCursor);
        at = Take(at, &cursorMoved);
        at = Take(at, &departureHover);
        at = Take(at, &queryDate);
        at = Take(at, &queryHour);
        at = Take(at, &queryStation);
        at = Take(at, &queryDirection);
        at = Take(at, &queryVia);
        at = Take(at, &querySegment);
        at = Take(at, &walkSegment);
        at = Take(at, &onBoardStampSlot);
        Take(at, &onBoardStampStation);
    }

    Words saved_;
    Words set_;
};

std::string BuiltDemoBytes(const char* file) {
    BuildLog log;
    ImagePtr image = BuildDemo(&log);
    EXPECT_EQ(WriteMasterDataFile(image.get(), file, &log), 0) << log.text;
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    in.close();
    std::remove(file);
    return bytes.str();
}

// Whatever the rules' process-wide words and the journey's hold when the builder asks
// the gates, the data written is the same, and the words are left as they were.
TEST(MasterDataBuilder, TheGatesAskedLeaveTheRulesWordsAndTheDataAlone) {
    ProcessStateGuard guard;
    const std::string plain = BuiltDemoBytes("plain.bin");
    ASSERT_FALSE(plain.empty());
    RulesWordsSet words;
    gD.currentStation = 82;
    gD.selectedTicket = 3;
    gD.pathLength[3] = 2;
    gD.pathStations[3][0] = 851;
    gD.pathStations[3][1] = 82;
    gD.chargePathLength = 2;
    GoalType = AllMunicipalities;
    const std::vector<unsigned char> state(reinterpret_cast<const unsigned char*>(&gD),
                                           reinterpret_cast<const unsigned char*>(&gD) + sizeof gD);
    EXPECT_EQ(BuiltDemoBytes("worded.bin"), plain);
    EXPECT_TRUE(words.Unchanged());
    EXPECT_EQ(std::memcmp(state.data(), &gD, sizeof gD), 0);
}

TEST(MasterDataBuilder, MissingSourceIsReported) {
    ImagePtr image(NewMasterImage());
    BuildLog log;
    BuildLogInit(&log, nullptr);
    EXPECT_EQ(BuildMasterImage("no_such_folder", image.get(), &log), -1);
    EXPECT_NE(std::strstr(log.text, "no_such_folder/game.tsv: the source file is missing"), nullptr) << log.text;
}

TEST(MasterDataBuilder, DamagedFileIsRefusedByTheReader) {
    std::string bytes = ReadText(TK_DEMO_DATA);
    ASSERT_GT(bytes.size(), 1000u);
    struct Case {
        const char* name;
        std::size_t size;
        int flipAt;
    } cases[] = {{"truncated", bytes.size() / 2, -1}, {"wrong id", bytes.size(), 0}, {"header only", 18, -1}};
    for (const Case& c : cases) {
        std::string damaged = bytes.substr(0, c.size);
        if (c.flipAt >= 0) damaged[c.flipAt] ^= 0x55;
        std::string path = std::string("damaged_") + std::to_string(&c - cases) + ".bin";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << damaged;
        }
        ImagePtr image(NewMasterImage());
        BuildLog log;
        BuildLogInit(&log, nullptr);
        EXPECT_EQ(ReadMasterDataFile(path.c_str(), image.get(), &log), -1) << c.name;
        std::remove(path.c_str());
    }
}

// The screen's own texts are measured as the Shift-JIS it draws: a build whose literals
// stay UTF-8 converts them, and a text Shift-JIS cannot hold is an error of the build
// naming the text and its source file, never a text measured as empty.
TEST(MasterDataBuilder, AProgramTextShiftJisCannotHoldFailsTheBuild) {
    struct Case {
        const char* text;
        bool utf8;
        const char* sjis;     // nullptr: cannot be converted
        const char8_t* line;  // the build's message
    };
    const Case cases[] = {
        {reinterpret_cast<const char*>(u8"(水)"), true, "(水)", u8""},
        {reinterpret_cast<const char*>(u8"【%s】"), true, "【%s】", u8""},
        {"(水)", false, "(水)", u8""},  // this build's literals are Shift-JIS already
        {reinterpret_cast<const char*>(u8"(\U0001F4A7)"), true, nullptr,
         u8"src/screen/item_row.cpp: the program's text kWaterMark (\"(\U0001F4A7)\") cannot be converted to "
         u8"Shift-JIS, in which the screen draws it\n"},
        {reinterpret_cast<const char*>(u8"\u00E9t\u00E9"), true, nullptr,
         u8"src/screen/item_row.cpp: the program's text kWaterMark (\"\u00E9t\u00E9\") cannot be converted to "
         u8"Shift-JIS, in which the screen draws it\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.line));
        BuildLog log;
        BuildLogInit(&log, nullptr);
        std::string sjis = "left over";
        EXPECT_EQ(c.sjis != nullptr, TextAsSjis(&log, c.text, c.utf8, "src/screen/item_row.cpp", "kWaterMark", &sjis));
        EXPECT_EQ(c.sjis != nullptr ? c.sjis : "", sjis);
        EXPECT_EQ(c.sjis != nullptr ? 0 : 1, log.errors);
        EXPECT_EQ(U8(c.line), log.text);
    }
    // Which encoding this build's literals have is read from their bytes.
    BuildLog log;
    BuildLogInit(&log, nullptr);
    std::string sjis;
    EXPECT_TRUE(ProgramTextSjis(&log, "【%s】", "src/screen/ticker_panel.cpp", "kAreaLabelFormat", &sjis));
    EXPECT_EQ("【%s】", sjis);
    EXPECT_EQ(0, log.errors);
    EXPECT_EQ(U8(u8"【%s】"), ProgramTextUtf8("【%s】"));
}

}  // namespace

namespace {

// The program's own loader reads the demo file, and every table and gD then hold what
// the builder made from the sources; the extension appends as the program appends it.
TEST(MasterDataBuilder, ProgramLoaderReadsTheDemoFile) {
    ProcessStateGuard guard;
    BuildLog log;
    ImagePtr m = BuildDemo(&log);
    std::filesystem::copy_file(TK_DEMO_DATA, "Tk951MunB.bin", std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(LoadMasterData(), 0);
    EXPECT_EQ(std::memcmp(stationTable, m->stations, sizeof m->stations), 0);
    EXPECT_EQ(std::memcmp(segmentTable, m->segments, sizeof m->segments), 0);
    EXPECT_EQ(std::memcmp(trainTable, m->trains, sizeof m->trains), 0);
    EXPECT_EQ(std::memcmp(fareTable, m->fares, sizeof m->fares), 0);
    EXPECT_EQ(std::memcmp(municipalityTable, m->municipalities, sizeof m->municipalities), 0);
    EXPECT_EQ(std::memcmp(timetable, m->timetable, sizeof(StopRecord) * m->state.timetableCount), 0);
    EXPECT_EQ(std::memcmp(&gD, &m->state, sizeof gD), 0);

    const int baseCount = gD.timetableCount;
    ASSERT_EQ(AppendTimetableExtension(), 0);
    EXPECT_EQ(gD.timetableCount, baseCount + m->extensionCount - 1);
    EXPECT_EQ(std::memcmp(&timetable[baseCount], &m->extension[1], sizeof(StopRecord) * (m->extensionCount - 1)), 0);
}

}  // namespace
