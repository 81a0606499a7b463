// The demo region can be played to both goals: from the start station every
// municipality has a place that a train, bus, ferry, walk or taxi reaches, every line
// is served by a train, and the two planned journeys (data/demo/replay/*_plan.tsv)
// hold to the timetable, the roads and the inns and reach their goal back at the
// start station: every municipality passed, every railway segment ridden.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/master_data_writer.h"
#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/master_data.h"
#include "data/master_tables.h"
#include "kit/kit_charset.h"
#include "masterdata_builder.h"
#include "rules/gates.h"
#include "rules/money.h"
#include "rules/place_ranges.h"
#include "rules/progress.h"
#include "rules/remaining_list.h"
#include "rules/rides.h"
#include "rules/shopping.h"
#include "rules/tickets.h"
#include "screen/place_panel.h"
#include "screen/screen_sections.h"
#include "rules/timetable.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(TK_SOURCE_DIR) / "data/demo";
constexpr int kStart = 851;
constexpr int kStartMinute = 270;  // 04:30 of the first day

struct ImageDeleter {
    void operator()(MasterImage* m) const { FreeMasterImage(m); }
};

class DemoRegion : public ::testing::Test {
protected:
    void SetUp() override {
        std::unique_ptr<MasterImage, ImageDeleter> image(NewMasterImage());
        BuildLog log;
        BuildLogInit(&log, nullptr);
        ASSERT_EQ(BuildMasterImage(kDemo.c_str(), image.get(), &log), 0) << log.text;
        ASSERT_EQ(WriteMasterDataFile(image.get(), "Tk951MunB.bin", &log), 0) << log.text;
        ASSERT_EQ(LoadMasterData(), 0);
        ASSERT_EQ(AppendTimetableExtension(), 0);
        gD.month = 7;
        gD.dayOfMonth = 23;
        gD.weekday = 6;
    }
    ProcessStateGuard guard_;
};

bool IsPlace(int p) { return p >= 1 && p < kStationCapacity && stationTable[p].number == p && stationTable[p].name[0] != 0; }

// Lines ridden for the line goal: the national segments and those of the private
// railways, as the network totals count them.
bool CountsForLines(int g) {
    const SegmentRecord& s = segmentTable[g];
    return s.number == g && (CountsInNationalLength(g, s) || CountsInPrivateLength(g, s));
}

TEST_F(DemoRegion, EveryMunicipalityIsReachedAndEveryLineIsServed) {
    // Places reached from the start by the timetable (any stop a train leaves from
    // leads to its next station) and by the roads.
    std::vector<char> reached(kStationCapacity, 0);
    std::vector<int> todo = {kStart};
    reached[kStart] = 1;
    while (!todo.empty()) {
        int p = todo.back();
        todo.pop_back();
        std::vector<int> next;
        const StationRecord& st = stationTable[p];
        for (int i = st.firstStop; i >= 1 && i <= st.lastStop; ++i)
            if (timetable[i].station == p && timetable[i].departureMinute >= 0) next.push_back(timetable[i].nextStation);
        for (int k = 0; k < 10 && st.neighbours[k] >= 1; ++k)
            if (segmentTable[st.neighbourSegments[k]].line < 0) next.push_back(st.neighbours[k]);
        for (int q : next)
            if (IsPlace(q) && !reached[q]) {
                reached[q] = 1;
                todo.push_back(q);
            }
    }
    std::set<int> municipalities;
    for (int p = 1; p < kStationCapacity; ++p)
        if (reached[p]) municipalities.insert(stationTable[p].municipality);
    for (int m = 1; m <= 212; ++m) EXPECT_TRUE(municipalities.count(m)) << "municipality " << m << " is not reached";
    // Every segment of a line is run by some train.
    std::set<int> served;
    for (int i = 1; i < gD.timetableCount; ++i)
        if (timetable[i].departureMinute >= 0) served.insert(timetable[i].segment);
    int lines = 0;
    for (int g = 1; g < kSegmentCapacity; ++g) {
        const SegmentRecord& s = segmentTable[g];
        if (s.number != g || s.line < 1) continue;
        ++lines;
        EXPECT_TRUE(served.count(g)) << "segment " << g << " of line " << s.line << " has no train";
    }
    EXPECT_GT(lines, 200);
}

// ---- The planned journeys ----

struct Leg {
    int day;
    std::string kind;
    int from, to, number, departure, arrival;  // minutes of the day of the leg
    int line;
};

int ParseTime(const std::string& t) {
    int h = 0, m = 0;
    if (std::sscanf(t.c_str(), "%d:%d", &h, &m) != 2) return -1;
    return h * 60 + m;
}

std::vector<Leg> ReadPlan(const fs::path& path) {
    std::vector<Leg> legs;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header
    for (int n = 2; std::getline(in, line); ++n) {
        std::istringstream cells(line);
        Leg l{};
        std::string dep, arr;
        cells >> l.day >> l.kind >> l.from >> l.to >> l.number >> dep >> arr;
        l.departure = ParseTime(dep);
        l.arrival = ParseTime(arr);
        l.line = n;
        legs.push_back(l);
    }
    return legs;
}

struct Result {
    std::set<int> municipalities;  // passed at the passing level of the visit rules
    std::set<int> segments;        // ridden
    int end = 0;                   // absolute minute of the arrival at the end
    int place = 0;
};

void AddPassing(Result* r, int from, int segment, int to) {
    r->municipalities.insert(stationTable[from].municipality);
    for (int m : segmentTable[segment].municipalities)
        if (m >= 1) r->municipalities.insert(m);
    r->municipalities.insert(stationTable[to].municipality);
}

// Follows one planned ride on the timetable: the train of that number leaves `from`
// at the planned minute and stops at `to` at the planned minute.
bool Ride(const Leg& l, Result* r) {
    const StationRecord& st = stationTable[l.from];
    int k = -1;
    for (int i = st.firstStop; i >= 1 && i <= st.lastStop; ++i)
        if (timetable[i].trainNumber == l.number && timetable[i].departureMinute == l.departure &&
            timetable[i].arrivalMinute != -2 && StopRunsToday(timetable[i]))
            k = i;
    if (k < 0) return false;
    for (int guard = 0; guard < 100; ++guard) {
        const StopRecord here = timetable[k];
        gD.boardingWait = static_cast<s16>(k);
        int next = LoadCurrentTrainStops(k);
        if (next < 1) return false;
        AddPassing(r, here.station, here.segment, timetable[next].station);
        r->segments.insert(here.segment);
        k = next;
        if (timetable[k].station == l.to && timetable[k].arrivalMinute >= 0) return timetable[k].arrivalMinute == l.arrival;
    }
    return false;
}

// Minutes of a taxi leg of 0.1 km `length` outside the cities.
int TaxiMinutes(int length) {
    int m = length * 100 / 500 + 3;
    return length < 20 ? m - length / 10 + 2 : m;
}

bool TaxiRuns(int place, int minute) {
    int k = stationTable[place].taxiKind, m = minute % 1440;
    return k == 1 || (k == 2 && m >= 300 && m <= 1440) || (k == 3 && m >= 360 && m <= 1260);
}

Result Follow(const std::vector<Leg>& legs) {
    Result r;
    r.place = kStart;
    r.end = kStartMinute;
    for (const Leg& l : legs) {
        SCOPED_TRACE("plan line " + std::to_string(l.line));
        const int base = (l.day - 1) * 1440;
        EXPECT_EQ(l.from, r.place) << "a leg begins where the last one ended";
        EXPECT_GE(base + l.departure, r.end) << "a leg begins after the last one";
        gD.dayOfMonth = static_cast<s16>(23 + l.day - 1);
        gD.weekday = static_cast<s16>((6 + l.day - 1) % 7);
        if (l.kind == "ride") {
            EXPECT_TRUE(Ride(l, &r)) << "train " << l.number << " from " << l.from << " at " << l.departure << " to " << l.to;
        } else if (l.kind == "taxi") {
            const SegmentRecord& s = segmentTable[l.number];
            EXPECT_LT(s.line, 0) << "a taxi leg runs on a road";
            EXPECT_TRUE((s.fromStation == l.from && s.toStation == l.to) || (s.fromStation == l.to && s.toStation == l.from));
            EXPECT_TRUE(TaxiRuns(l.from, l.departure)) << "no taxi at " << l.from;
            EXPECT_EQ(l.arrival - l.departure, TaxiMinutes(s.length));
            AddPassing(&r, l.from, l.number, l.to);
        } else if (l.kind == "inn") {
            EXPECT_GE(stationTable[l.from].lodgingPrice, 1) << "an inn at " << l.from;
            EXPECT_TRUE(l.departure >= 885 && l.departure <= 1440 + 15) << "check-in from 14:45 to 00:15";
            EXPECT_GE(l.arrival, 1440 + 241) << "leaving the inn checks out from 04:01";
        } else {
            ADD_FAILURE() << "unknown leg " << l.kind;
        }
        r.place = l.to;
        r.end = base + l.arrival;
    }
    return r;
}

TEST_F(DemoRegion, MunicipalityJourneyPassesEveryMunicipalityAndReturnsWithinFiveDays) {
    std::vector<Leg> legs = ReadPlan(kDemo / "replay/municipalities_plan.tsv");
    ASSERT_GT(legs.size(), 50u);
    Result r = Follow(legs);
    for (int m = 1; m <= 212; ++m) EXPECT_TRUE(r.municipalities.count(m)) << "municipality " << m;
    EXPECT_EQ(r.place, kStart);
    EXPECT_LT(r.end, 5 * 1440);
}

TEST_F(DemoRegion, LineJourneyRidesEveryLineAndReturnsWithinTwoDays) {
    std::vector<Leg> legs = ReadPlan(kDemo / "replay/lines_plan.tsv");
    ASSERT_GT(legs.size(), 5u);
    Result r = Follow(legs);
    int required = 0;
    for (int g = 1; g < kSegmentCapacity; ++g) {
        if (!CountsForLines(g)) continue;
        ++required;
        EXPECT_TRUE(r.segments.count(g)) << "segment " << g << " is not ridden";
    }
    EXPECT_GT(required, 100);
    EXPECT_EQ(r.place, kStart);
    EXPECT_LT(r.end, 2 * 1440);
}

// ---- Shops ----

std::vector<const ShopRecord*> ShopsOf(int facilityType) {
    std::vector<const ShopRecord*> out;
    for (int i = 1; i < gD.shopCount; ++i)
        if (shopTable[i].facilityType == facilityType) out.push_back(&shopTable[i]);
    return out;
}

// Every dialog a player meets lists something, within the nine buttons it has.
TEST_F(DemoRegion, EveryShopDialogHasItsItems) {
    struct Dialog {
        int facilityType;
        const char* name;
    } dialogs[] = {{9, "kiosk"}, {8, "vending machine"}, {11, "shop at kiosk stations"}, {12, "shop elsewhere and ferry"},
                   {13, "second shop"}, {3, "coffee shop"}, {1, "dining car"}, {2, "on-board sales"}};
    for (const Dialog& d : dialogs) {
        size_t n = ShopsOf(d.facilityType).size();
        EXPECT_GE(n, 1u) << d.name;
        EXPECT_LE(n, 9u) << d.name;
    }
    // The soba counter: four dishes eaten at the counter, then the take-away box that
    // the fifth record puts on button 1.
    std::vector<const ShopRecord*> soba = ShopsOf(10);
    ASSERT_EQ(soba.size(), 5u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(soba[k]->itemKind, 0);
    EXPECT_EQ(soba[4]->itemKind, 6);
    // On-board items use neither icon 1 nor icon 100, one of which the sales menu
    // leaves out at every station.
    for (const ShopRecord* s : ShopsOf(2)) {
        EXPECT_NE(s->iconNumber, 1) << s->nameLine1;
        EXPECT_NE(s->iconNumber, 100) << s->nameLine1;
    }
    // Bento sellers stand at railway stations, and a station has at most the seven
    // buttons the dialog gives them.
    std::map<int, int> sellers;
    for (const ShopRecord* s : ShopsOf(7)) {
        EXPECT_TRUE(IsPlace(s->station)) << s->nameLine1;
        ++sellers[s->station];
    }
    EXPECT_GE(sellers.size(), 5u);
    for (auto& [station, n] : sellers) EXPECT_LE(n, 7) << station;
}

// A train with a dining car or on-board sales has a minute of the day (within the
// 05:30 to 23:50 the panel allows) at which its menu lists something: the menus
// compare the train's service minutes with the minute of the day as they stand.
TEST_F(DemoRegion, TrainServicesListTheirMenus) {
    int trains = 0;
    for (int t = 1; t < kTrainCapacity; ++t) {
        const TrainRecord& tr = trainTable[t];
        for (int type : {1, 2}) {
            if ((type == 1 ? tr.hasDiningCar : tr.hasOnBoardSales) < 1) continue;
            ++trains;
            const int from = tr.serviceStartMinute + (type == 1 ? 25 : 15);
            const int to = tr.serviceEndMinute - (type == 1 ? 60 : 30);
            bool listed = false;
            for (int m = std::max(from, 330); m <= std::min(to, 1430) && !listed; ++m)
                for (const ShopRecord* s : ShopsOf(type))
                    listed = listed || (m >= tr.serviceStartMinute + s->serviceStartOffset &&
                                        tr.serviceEndMinute - s->serviceEndOffset >= m && s->openHour * 60 <= m &&
                                        m <= s->closeHour * 60);
            EXPECT_TRUE(listed) << tr.name << (type == 1 ? " dining car" : " on-board sales");
        }
    }
    EXPECT_GE(trains, 3);
}

// Eating: a dish eaten at once adds 9 % of its fullness value, and a bento is sized
// to fill about a third of the gauge; a carried meal adds 9 % of the icon number the
// dialog keeps with it, so the station bentos carry the highest icons still collected
// and the on-board bento the train's icon 75 (the meals of the kiosks and shops lie
// above 200, outside the collection). A day of riding (about 130 points at 8 minutes
// a point) is met by the inn's two meals and one meal between them.
TEST_F(DemoRegion, MealsFillTheGaugeATravellerEmpties) {
    for (int i = 1; i < gD.shopCount; ++i) {
        const ShopRecord& s = shopTable[i];
        SCOPED_TRACE(s.nameLine1);
        const bool bento = s.itemKind == 21 && (s.facilityType == 7 || s.facilityType == 2);
        if (bento) {
            EXPECT_GE(s.fullnessValue * 90 / 1000, 30);
            EXPECT_LE(s.fullnessValue * 90 / 1000, 40);
            EXPECT_GE(s.iconNumber, s.facilityType == 7 ? 150 : 75);
        }
        if (s.itemKind == 21) {
            EXPECT_GE(s.iconNumber * 90 / 1000, 6);
        }
        if (s.itemKind == 0 && s.fullnessValue >= 200) {
            EXPECT_GE(s.fullnessValue * 90 / 1000, 18);
        }
    }
}

// The collection of shop items (icons 1 to 199: the shops count of the statistics
// column, its remaining list and the ending): each item of it is collected by buying
// it, and when it is the one left the remaining list names where it is sold, on the
// train ("車内") for an on-board item and at its station for the others.
TEST_F(DemoRegion, EveryItemOfTheShopCollectionIsCollectedWhereTheListSays) {
    std::vector<int> collection;
    for (int i = 1; i < gD.shopCount; ++i)
        if (InShopCollection(shopTable[i].iconNumber)) collection.push_back(i);
    ASSERT_EQ(gD.totalShops, static_cast<int>(collection.size()));
    ASSERT_GE(collection.size(), 10u);
    SetMoney(1000000);
    for (const int r : collection) {
        const ShopRecord& s = shopTable[r];
        SCOPED_TRACE(testing::Message() << "record " << r);
        for (const int k : collection) gD.shopUsed[k] = k == r ? 0 : 1;
        RemainingListPanel panel;
        ASSERT_EQ(ComputeRemainingListPanel(4, 1, &panel), 1);
        const bool onTrain = s.facilityType == 1 || s.facilityType == 2;
        const std::string where = onTrain ? std::string("車内：") : std::string(stationTable[s.station].name) + "：";
        EXPECT_TRUE(onTrain || IsPlace(s.station));
        EXPECT_EQ(0u, std::string(panel.items[0]).rfind(where, 0));
        gD.carriedMeals[0] = gD.carriedMeals[1] = 0;
        BuyItem(r, 0, s.iconNumber);
        EXPECT_GE(gD.shopUsed[r], 1);
    }
}

// The ticket window charges what its buttons show (row 0 is the admission ticket,
// whose pictures print that price, row 1 the 18-day ticket).
TEST_F(DemoRegion, TicketWindowChargesThePricesItsButtonsShow) {
    ASSERT_GE(gD.circuitTicketCount, 2);
    EXPECT_EQ(circuitTicketTable[0].price, 120);
    EXPECT_EQ(circuitTicketTable[1].price, 10000);
}

// ---- What getting off, riding and the route tickets make of the region's numbers ----

// The segment joining two neighbour places, 0 for none.
int SegmentJoining(int a, int b) {
    const StationRecord& s = stationTable[a];
    for (int k = 0; k < 10 && s.neighbours[k] >= 1; ++k)
        if (s.neighbours[k] == b) return s.neighbourSegments[k];
    return 0;
}

// One leg ridden as the program rides it: into the gates (or out of them for another
// operator), the ride start, and off through the gates at the other end.
void RideLeg(int from, int to) {
    const int segment = SegmentJoining(from, to);
    ASSERT_GT(segment, 0) << from << "-" << to;
    gD.currentStation = static_cast<s16>(from);
    gD.plannedSegment = static_cast<s16>(segment);
    if (gD.gateState == 0) EnterGate();
    StartRide(static_cast<s16>(from), static_cast<s16>(to), static_cast<s16>(segment));
    gD.currentStation = static_cast<s16>(to);
}

void GetOffThroughTheGates(int at, int segment) {
    const int c = ClassifySegment(segment);
    ExitGate(static_cast<s16>(at), static_cast<s16>(segment), c != 0 && c != 1 && c != 7 ? 1 : 0);
}

TEST_F(DemoRegion, GettingOffWhereverARideEndsFillsTheStationsBadgeAndEmptiesItsList) {
    // Every leg of every line (roads excepted) ridden into every place and got off at.
    for (int p = 1; p < kStationCapacity; ++p) {
        if (!IsPlace(p)) continue;
        const StationRecord& s = stationTable[p];
        for (int k = 0; k < 10 && s.neighbours[k] >= 1; ++k) {
            const int g = s.neighbourSegments[k];
            if (segmentTable[g].line < 0) continue;  // a road: walked or driven, not ridden
            gD.gateState = 0;
            RideLeg(s.neighbours[k], p);
            GetOffThroughTheGates(p, g);
        }
    }
    RecountJourneyTotals();
    const int remaining = gD.totalGetOffPlaces - gD.gotOffStationCount - gD.gotOffCityPlaceCount;
    EXPECT_EQ(remaining, 0) << gD.totalGetOffPlaces << " to get off at, " << gD.gotOffStationCount << " stations and "
                            << gD.gotOffCityPlaceCount << " city stops got off at";
    // The badge's remaining count 0 draws the done mark and offers no list.
    RemainingListPanel panel{};
    EXPECT_EQ(ComputeRemainingListPanel(0, remaining, &panel), 0);
    // Asked for ten, the list names no place of the region (what it walks past are the
    // loader's filler records 600..799, which have no name).
    ComputeRemainingListPanel(0, 10, &panel);
    for (int i = 0; i < panel.itemCount; ++i) EXPECT_STREQ(panel.items[i], "") << "item " << i;
    // Every place where a ride ends is marked, and every place the badge counts is one.
    for (int p = 1; p < kStationCapacity; ++p) {
        if (IsPlace(p) && (place_ranges::IsColumnStation(p) || place_ranges::IsColumnCityStop(p))) {
            EXPECT_GE(gD.gotOff[p], place_ranges::IsColumnStation(p) ? 11 : 1) << "place " << p;
        }
    }
}

// The admission tickets and stamps badges: their targets come from the built data.
// With every ticket (stamp) the remaining list names collected, the badge reaches its
// done mark; with one of them missing, the badge counts 1 and the list names just it.
struct Collection {
    const char* name;
    int listType;
    s16* marks;
    bool (*listed)(int, const StationRecord&);
    s16 GameState::*target;
    s16 GameState::*count;
};

class DemoCollections : public DemoRegion, public ::testing::WithParamInterface<int> {};

TEST_P(DemoCollections, CollectingWhatTheListNamesFillsTheBadge) {
    const Collection kCollections[] = {
        {"admission tickets", 2, gD.admissionTicket, ListsAdmissionTicketOf, &GameState::totalAdmissionTicketStations,
         &GameState::admissionTicketCount},
        {"stamps", 3, gD.stamped, ListsStampOf, &GameState::totalStampStations, &GameState::stampCount},
    };
    const Collection& c = kCollections[GetParam()];
    std::vector<int> places;
    for (int p = 1; p < kStationCapacity; ++p)
        if (IsPlace(p) && c.listed(p, stationTable[p])) places.push_back(p);
    ASSERT_GE(places.size(), 2u) << c.name;
    for (int p : places) c.marks[p] = 723;
    RecountJourneyTotals();
    EXPECT_EQ(gD.*c.target - gD.*c.count, 0) << c.name;

    const int last = places.back();
    c.marks[last] = 0;
    RecountJourneyTotals();
    const int remaining = gD.*c.target - gD.*c.count;
    ASSERT_EQ(remaining, 1) << c.name;
    RemainingListPanel panel{};
    ASSERT_EQ(ComputeRemainingListPanel(c.listType, remaining, &panel), 1) << c.name;
    EXPECT_STREQ(panel.items[0], stationTable[last].name) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Badges, DemoCollections, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "AdmissionTickets" : "Stamps");
                         });

// The network lengths the data carries are those the journey set-up recounts.
TEST_F(DemoRegion, NetworkLengthsAreThoseTheSetUpRecounts) {
    const s32 national = gD.nationalLinesLength, privateLines = gD.privateLinesLength;
    EXPECT_GT(national, 0);
    EXPECT_GT(privateLines, 0);
    gD.nationalLinesLength = 0;
    gD.privateLinesLength = 0;
    LogDataStatistics();
    EXPECT_EQ(gD.nationalLinesLength, national);
    EXPECT_EQ(gD.privateLinesLength, privateLines);
}

// Got off at every railway station but five (among them the far ends of the south
// and lake lines), the stations badge counts five missing, and the remaining list,
// which walks the places in number order and stops after that count, names exactly
// those five and no empty filler record.
TEST_F(DemoRegion, RemainingListNamesTheStationsStillMissing) {
    const std::set<std::string> missing = {"仁科", "南浦", "湖畔", "岬", "温泉口"};
    std::vector<std::string> expected;
    for (int p = 1; p < kStationCapacity; ++p) {
        if (!IsPlace(p)) continue;
        if (missing.count(stationTable[p].name)) {
            expected.push_back(stationTable[p].name);
        } else if (place_ranges::IsColumnStation(p) || place_ranges::IsColumnCityStop(p)) {
            gD.gotOff[p] = place_ranges::IsColumnStation(p) ? 11 : 1;
        }
    }
    ASSERT_EQ(expected.size(), missing.size());
    RecountJourneyTotals();
    const int remaining = gD.totalGetOffPlaces - gD.gotOffStationCount - gD.gotOffCityPlaceCount;
    ASSERT_EQ(remaining, 5);
    RemainingListPanel panel{};
    ASSERT_EQ(ComputeRemainingListPanel(0, remaining, &panel), 5);
    std::vector<std::string> named;
    for (int i = 0; i < panel.itemCount; ++i) named.push_back(panel.items[i]);
    EXPECT_EQ(named, expected);
}

// Outside the gates of every railway station of the region the place panel shows the
// gates' label.
TEST_F(DemoRegion, EveryRailwayStationShowsTheGatesLabelOutsideItsGates) {
    int stations = 0;
    for (int p = 1; p < kStationCapacity; ++p) {
        if (!IsPlace(p) || ClassifyStation(p) != 0) continue;
        ++stations;
        EXPECT_STREQ(OutsideGatesWord(p, stationTable[p].stationClass), kGatesLabel) << "place " << p;
    }
    EXPECT_EQ(stations, 128);
}

TEST_F(DemoRegion, LakeRailwayIsRiddenOutOnlyWhenEverySegmentIsRidden) {
    // The lake railway (line 5, from 湖畔): its segments in the order of their lengths.
    std::vector<int> lake;
    for (int g = 1; g < kSegmentCapacity; ++g)
        if (segmentTable[g].number == g && segmentTable[g].line == 5) lake.push_back(g);
    ASSERT_EQ(lake.size(), 5u);
    std::sort(lake.begin(), lake.end(), [](int a, int b) { return segmentTable[a].length < segmentTable[b].length; });
    const int slot = place_ranges::CityLineClassSlot(lake[0]);
    ASSERT_TRUE(slot == 2 || slot == 4) << "a city line group";
    const int complete = slot == 2 ? place_ranges::kCityLineA.completeLength : place_ranges::kCityLineB.completeLength;
    for (std::size_t i = 0; i < lake.size(); ++i) {
        const SegmentRecord& g = segmentTable[lake[lake.size() - 1 - i]];  // the shortest last
        gD.gateState = 0;
        RideLeg(g.fromStation, g.toStation);
        if (i + 1 < lake.size()) {
            EXPECT_LT(gD.riddenLengthByClass[slot], complete) << "ridden out after " << i + 1 << " of 5 segments";
        }
    }
    EXPECT_EQ(gD.riddenLengthByClass[slot], complete);
    // Nothing of it counts with the other city group.
    EXPECT_EQ(gD.riddenLengthByClass[6 - slot], 0);
}

TEST_F(DemoRegion, TheFerryEndsTheRouteTickets) {
    gD.selectedTicket = 0;
    RideLeg(124, 243);  // 山崎 -> 岬 on the south line: a route ticket
    const int slot = gD.selectedTicket;
    ASSERT_GE(slot, 1);
    ASSERT_GE(RouteTicketLength(slot), 2);
    // On foot to the pier, and across to the island.
    gD.gateState = 0;
    RideLeg(934, 935);
    EXPECT_EQ(gD.selectedTicket, 0);
    EXPECT_EQ(RouteTicketLength(slot), 0) << "settled at the ferry's start";
}

TEST_F(DemoRegion, LimitedExpressPastThePassJunctionAndBackIsCutOutOfTheTicket) {
    // By the limited express from 港野 past 峠下 (235) to its stop 湖畔 (236), back by a
    // local to 峠下 and on to the pass line: the ride out and back between 峠下 and 湖畔
    // leaves the ticket (no gates were left there, so it is not charged apart).
    const int route[] = {851, 232, 233, 82, 101, 102, 234, 103, 104, 235, 105, 106, 236, 106, 105, 235, 221};
    gD.selectedTicket = 0;
    const s32 spent = gD.expenseTotal;
    for (std::size_t i = 0; i + 1 < sizeof route / sizeof route[0]; ++i) RideLeg(route[i], route[i + 1]);
    const int slot = gD.selectedTicket;
    ASSERT_GE(slot, 1);
    std::vector<int> path;
    for (int k = 0; k < RouteTicketLength(slot); ++k) path.push_back(gD.pathStations[slot][k]);
    const std::vector<int> expected = {851, 232, 233, 82, 101, 102, 234, 103, 104, 235, 221};
    EXPECT_EQ(path, expected);
    EXPECT_EQ(gD.expenseTotal, spent) << "nothing settled on the way";
}

TEST_F(DemoRegion, LeavingTheGatesAtTheFerryPortSettlesTheRouteTicket) {
    gD.selectedTicket = 0;
    RideLeg(123, 124);
    RideLeg(124, 243);
    const int slot = gD.selectedTicket;
    ASSERT_GE(slot, 1);
    const s32 spent = gD.expenseTotal;
    GetOffThroughTheGates(243, SegmentJoining(124, 243));
    EXPECT_EQ(gD.selectedTicket, 0);
    EXPECT_EQ(RouteTicketLength(slot), 0);
    EXPECT_GT(gD.expenseTotal, spent) << "the fare paid at the exit";
}


// ---- What the README says of the demo region ----

// The README, whitespace and line breaks folded into single blanks (UTF-8).
std::string ReadmeText() {
    std::ifstream in(fs::path(TK_SOURCE_DIR) / "README.md", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    for (char c : raw) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (!blank) text += c;
        else if (!text.empty() && text.back() != ' ') text += ' ';
    }
    return text;
}

// The groups of the one match of pattern in text; fails the test when there is none
// or more than one (the sentence was reworded: the check must follow it).
std::vector<std::string> Claim(const std::string& text, const char* pattern) {
    const std::regex re(pattern);
    std::vector<std::string> groups;
    int matches = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it, ++matches)
        for (std::size_t g = 1; g < it->size(); ++g) groups.push_back((*it)[g].str());
    EXPECT_EQ(matches, 1) << "the README states \"" << pattern << "\" " << matches << " times";
    if (matches != 1) groups.assign(8, "0");
    return groups;
}

int Int(const std::string& s) { return std::atoi(s.c_str()); }
// "519.5" -> 5195 (0.1 km).
int Tenths(const std::string& s) { return static_cast<int>(std::lround(std::atof(s.c_str()) * 10)); }

// A name of the master data (Shift-JIS) as the README writes it.
std::string Utf8(const char* sjis) {
    char out[256];
    return KitCp932ToUtf8(sjis, out, sizeof out) >= 0 ? std::string(out) : std::string();
}

// "本線, 東線 and 湖東線" -> its names.
std::vector<std::string> NameList(std::string list) {
    std::vector<std::string> names;
    for (std::size_t at; (at = list.find(" and ")) != std::string::npos;) list.replace(at, 5, ", ");
    std::istringstream in(list);
    for (std::string name; std::getline(in, name, ',');) {
        while (!name.empty() && name.front() == ' ') name.erase(name.begin());
        names.push_back(name);
    }
    return names;
}

// The runs of bytes above 0x7F (UTF-8 text) that end right before each match of
// an ASCII pattern, with the pattern's first group.
std::vector<std::pair<std::string, std::string>> NamedNumbers(const std::string& text, const std::string& after) {
    std::vector<std::pair<std::string, std::string>> found;
    const std::regex re(after);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        std::size_t start = static_cast<std::size_t>(it->position(0));
        std::size_t first = start;
        while (first > 0 && static_cast<unsigned char>(text[first - 1]) >= 0x80) --first;
        if (first < start) found.emplace_back(text.substr(first, start - first), (*it)[1].str());
    }
    return found;
}

TEST_F(DemoRegion, ReadmeFiguresAgreeWithTheData) {
    const std::string text = ReadmeText();
    ASSERT_GT(text.size(), 1000u);

    // Municipalities, their cities and districts, and the areas.
    int municipalities = 0, cities = 0;
    std::set<std::string> districts;
    for (int m = 1; m < kMunicipalityCapacity; ++m) {
        const MunicipalityRecord& r = municipalityTable[m];
        if (r.number != m || r.name[0] == 0) continue;
        ++municipalities;
        if (r.namePrefix[0] == 0) ++cities;
        else districts.insert(r.namePrefix);
    }
    std::vector<std::string> c = Claim(text, "island of (\\d+) municipalities \\((\\d+) cities, and towns and "
                                             "villages in (\\d+) districts; .*? in (\\d+) areas\\.");
    EXPECT_EQ(Int(c[0]), municipalities);
    EXPECT_EQ(Int(c[1]), cities);
    EXPECT_EQ(Int(c[2]), static_cast<int>(districts.size()));
    int areas = 0;
    for (int a = 1; a < kAreaCapacity; ++a) areas += areaTable[a].number == a ? 1 : 0;
    EXPECT_EQ(Int(c[3]), areas);

    // The places by kind, each kind within the numbers the README gives it.
    c = Claim(text, "Its (\\d+) places are (\\d+) railway stations \\((\\d+), (\\d+) to (\\d+) and (\\d+)\\), the lake "
                    "railway's (\\d+) stations \\((\\d+) to (\\d+)\\), (\\d+) piers \\((\\d+), (\\d+)\\), (\\d+) bus stops "
                    "and hamlets reached by road \\((\\d+) to (\\d+) and (\\d+) to (\\d+)\\) and the railway ferry's "
                    "place \\S+ \\((\\d+)\\)");
    std::vector<int> n;
    for (const std::string& s : c) n.push_back(Int(s));
    n.resize(18);
    const auto within = [](int p, int lo, int hi) { return p >= lo && p <= hi; };
    int places = 0, stations = 0, lake = 0, piers = 0, road = 0, ferry = 0, elsewhere = 0;
    for (int p = 1; p < kStationCapacity; ++p) {
        if (!IsPlace(p)) continue;
        ++places;
        if (ClassifyStation(p) == 0) {
            ++stations;
            EXPECT_TRUE(p == n[2] || within(p, n[3], n[4]) || p == n[5]) << "railway station " << p;
        } else if (within(p, n[7], n[8])) {
            ++lake;
        } else if (p == n[10] || p == n[11]) {
            ++piers;
        } else if (within(p, n[13], n[14]) || within(p, n[15], n[16])) {
            ++road;
        } else if (p == n[17]) {
            ++ferry;
        } else {
            ++elsewhere;
            ADD_FAILURE() << "place " << p << " is of no kind the README names";
        }
    }
    EXPECT_EQ(n[0], places);
    EXPECT_EQ(n[1], stations);
    EXPECT_EQ(n[6], lake);
    EXPECT_EQ(n[9], piers);
    EXPECT_EQ(n[12], road);
    EXPECT_EQ(ferry, 1);
    EXPECT_EQ(elsewhere, 0);
    // The lake railway's stations lie on it, the piers at the ends of the ferry.
    for (int p = n[7]; p <= n[8]; ++p) {
        bool onLake = false;
        for (int k = 0; k < 10 && IsPlace(p) && stationTable[p].neighbours[k] >= 1; ++k)
            onLake |= ClassifySegment(stationTable[p].neighbourSegments[k]) == 6;
        EXPECT_TRUE(onLake) << "place " << p;
    }
    for (int pier : {n[10], n[11]}) {
        bool onFerry = false;
        for (int k = 0; k < 10 && IsPlace(pier) && stationTable[pier].neighbours[k] >= 1; ++k)
            onFerry |= ClassifySegment(stationTable[pier].neighbourSegments[k]) == 2;
        EXPECT_TRUE(onFerry) << "pier " << pier;
    }

    // The loader's filler records: numbered, nameless, exactly the range given.
    c = Claim(text, "filler records \\((\\d+) to (\\d+)\\)");
    for (int p = 1; p < kStationCapacity; ++p) {
        const bool filler = stationTable[p].number == p && stationTable[p].name[0] == 0;
        EXPECT_EQ(filler, within(p, Int(c[0]), Int(c[1]))) << "place " << p;
    }

    // The lines: national, the lake railway, buses, the ferry and the roads.
    std::set<int> national, buses;
    std::map<int, int> lineLength;
    int roads = 0;
    for (int g = 1; g < kSegmentCapacity; ++g) {
        const SegmentRecord& s = segmentTable[g];
        if (s.number != g) continue;
        if (s.line < 0) {
            roads += s.fromStation >= 1 ? 1 : 0;
            continue;
        }
        lineLength[s.line] += s.length;
        if (ClassifySegment(g) == 0) national.insert(s.line);
        if (ClassifySegment(g) == 5) buses.insert(s.line);
    }
    c = Claim(text, "- (\\d+) national lines of ([0-9.]+) km \\(([^)]*)\\)");
    EXPECT_EQ(Int(c[0]), static_cast<int>(national.size()));
    EXPECT_EQ(Tenths(c[1]), gD.nationalLinesLength);
    std::set<std::string> nationalNames;
    for (int line : national) nationalNames.insert(Utf8(lineTable[line].name));
    const std::vector<std::string> listed = NameList(c[2]);
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), nationalNames);
    EXPECT_EQ(listed.size(), nationalNames.size());

    c = Claim(text, "\\(([0-9.]+) km, segments (\\d+) to (\\d+): the rules count it");
    int lakeLength = 0;
    for (int g = Int(c[1]); g <= Int(c[2]); ++g) {
        ASSERT_EQ(segmentTable[g].number, g);
        EXPECT_EQ(ClassifySegment(g), 6) << "segment " << g;
        lakeLength += segmentTable[g].length;
    }
    EXPECT_EQ(Tenths(c[0]), lakeLength);
    EXPECT_EQ(Tenths(c[0]), place_ranges::kCityLineB.completeLength);  // "at exactly that length"

    c = Claim(text, "- (\\d+) bus lines of up to six stops");
    EXPECT_EQ(Int(c[0]), static_cast<int>(buses.size()));
    c = Claim(text, "(\\d+) roads for walks and taxi rides");
    EXPECT_EQ(Int(c[0]), roads);

    c = Claim(text, "the ferry to the island \\((\\d+) sailings a day each way; segment (\\d+),");
    EXPECT_EQ(ClassifySegment(Int(c[1])), 2);
    std::map<int, int> sailings;  // by the port they leave
    for (int i = 1; i < gD.timetableCount; ++i)
        if (timetable[i].segment == Int(c[1]) && timetable[i].departureMinute >= 0) ++sailings[timetable[i].station];
    ASSERT_EQ(sailings.size(), 2u);
    for (const auto& [port, count] : sailings) EXPECT_EQ(Int(c[0]), count) << "from " << port;

    // Inns and the bento collection.
    int inns = 0;
    for (int p = 1; p < kStationCapacity; ++p) inns += IsPlace(p) && stationTable[p].lodgingPrice >= 1 ? 1 : 0;
    c = Claim(text, "- inns at (\\d+) places");
    EXPECT_EQ(Int(c[0]), inns);
    int bentos = 0, onBoard = 0;
    for (int k = 1; k < gD.shopCount; ++k) {
        const ShopRecord& s = shopTable[k];
        if (s.iconNumber < 1 || s.iconNumber >= 200) continue;
        if (s.facilityType == 7) ++bentos;
        else if (s.iconNumber == 75) ++onBoard;
        else ADD_FAILURE() << "shop record " << k << " is in the collection but neither a bento nor the on-board one";
    }
    c = Claim(text, "the (\\d+) of the bento sellers");
    EXPECT_EQ(Int(c[0]), bentos);
    EXPECT_EQ(onBoard, 1);

    // Every place named with its number anywhere in the README, as "港野 (851)".
    const auto named = NamedNumbers(text, " \\((\\d+)\\)");
    EXPECT_GE(named.size(), 5u);
    for (const auto& [name, number] : named) {
        const int p = Int(number);
        ASSERT_TRUE(p >= 1 && p < kStationCapacity) << name << " (" << number << ")";
        EXPECT_EQ(Utf8(stationTable[p].name), name) << "the README names place " << p;
    }
    // Every train named with its number, as "おおとり1号".
    const auto trains = NamedNumbers(text, "(\\d+)\xE5\x8F\xB7");  // 号
    EXPECT_GE(trains.size(), 3u);
    for (const auto& [name, number] : trains) {
        bool found = false;
        for (int t = 1; t < kTrainCapacity; ++t)
            found |= trainTable[t].trainNumber == Int(number) && Utf8(trainTable[t].name) == name;
        EXPECT_TRUE(found) << "no train " << name << number;
    }
}

}  // namespace
