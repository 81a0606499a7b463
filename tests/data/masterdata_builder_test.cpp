// The master data builder over the demo region: the file it writes deciphers to the
// tables built from the sources, the timetable links every train from stop to stop
// once the extension is appended, and each kind of bad source is refused with a
// message naming the file and the line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/master_data.h"
#include "masterdata_builder.h"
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
    EXPECT_GE(m->stations[864].firstStop, m->state.timetableCount);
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
};

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const BadSource kBadSources[] = {
    {u8"TextTooLong", u8"stations.tsv", u8"\t北浜\t", u8"\t北浜北浜北浜北浜北浜北浜北浜北浜\t", u8"does not fit", 0},
    {u8"NotANumber", u8"stations.tsv", u8"\t北浜\t851 ", u8"\t北浜\t851 x", u8"is not a number", 0},
    {u8"DuplicateRecord", u8"stations.tsv", u8"853\t川辺\t", u8"852\t川辺\t", u8"already defined", 0},
    {u8"SpecialPlace", u8"lines.tsv", u8"5\t湖畔電鉄", u8"5\t湖畔電鉄\n", u8"", 0},  // placeholder replaced below
    {u8"UnknownColumn", u8"lines.tsv", u8"number\tname", u8"number\tname\tcolour", u8"unknown column", 0},
    {u8"NeighbourWithoutSegment", u8"stations.tsv", u8"\t21 22 ", u8"\t21 23 ", u8"does not join", 0},
    {u8"RowsBeyondCapacity", u8"circuit_tickets.tsv", u8"１８日きっぷ\t１８日きっぷ", u8"", u8"capacity", 23},
    {u8"TicketPriceNotShown", u8"circuit_tickets.tsv", u8"0\t1\t120\t", u8"0\t1\t130\t", u8"its button shows 120 yen", 0},
    {u8"FaresNotRising", u8"fares.tsv", u8"10\t160\t1", u8"5\t160\t1", u8"bounds must rise", 0},
    {u8"SectionFareWithoutOwnColumn", u8"section_fares.tsv", u8"863\t5\t150 0 150", u8"863\t5\t150 10 150", u8"exactly one 0", 0},
    {u8"DataVersionOutOfRange", u8"game.tsv", u8"dataVersion\t5101", u8"dataVersion\t6000", u8"5000 to 5999", 0},
    {u8"TrainOnNoSegment", u8"timetable.tsv", u8"\t\t\t\t\t\t\t854\t11:05\t11:06", u8"\t\t\t\t\t\t\t858\t11:05\t11:06", u8"no segment in use joins", -1},
    {u8"TimesRunBackwards", u8"timetable.tsv", u8"\t\t\t\t\t\t\t854\t11:05\t11:06", u8"\t\t\t\t\t\t\t854\t10:05\t10:06", u8"run backwards", 0},
    {u8"DateOutOfRange", u8"timetable.tsv", u8"11\t11\t3\t2\t\t\t", u8"11\t11\t3\t2\t1001\t1031\t", u8"valid date", 0},
    {u8"LastDateBeforeFirst", u8"timetable.tsv", u8"11\t11\t3\t2\t\t\t", u8"11\t11\t3\t2\t0820\t0810\t", u8"before the first", 0},
    {u8"SpecialTrainNumber", u8"timetable.tsv", u8"21\t21\t4\t3", u8"21\t10337\t4\t3", u8"meaning of its own", 0},
    {u8"UndefinedStation", u8"timetable.tsv", u8"\t\t\t\t\t\t\t854\t11:05\t11:06", u8"\t\t\t\t\t\t\t700\t11:05\t11:06", u8"not a defined station", 0},
    {u8"TrainsShareNumberAndDestination", u8"timetable.tsv", u8"13\t12\t3\t2", u8"13\t2\t3\t2", u8"meets train", 1},
    {u8"UndefinedTrainRecord", u8"timetable.tsv", u8"21\t21\t4\t3", u8"21\t21\t40\t3", u8"not defined in trains.tsv", 0},
    // A ride-music number among the repeats of a local train.
    {u8"RepeatTakesSpecialNumber", u8"timetable.tsv", u8"1301\t361\t", u8"1301\t301\t", u8"special train number 317", 0},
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
    {u8"CollectionItemWithoutItsStation", u8"shops.tsv", u8"14\t7\t857\t湖畔鮎ずし", u8"14\t7\t0\t湖畔鮎ずし",
     u8"but the record names no station (0)", 0},
    {u8"CollectionItemOffTheEndingMap", u8"shops.tsv", u8"14\t7\t857\t湖畔鮎ずし", u8"14\t7\t1061\t湖畔鮎ずし",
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
};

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
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Sources, BuilderRejects, ::testing::ValuesIn(kBadSources),
                         [](const ::testing::TestParamInfo<BadSource>& info) { return U8(info.param.name); });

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
