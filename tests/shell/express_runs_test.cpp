// Changes between the expresses of the demo timetable, played minute by minute over
// the demo master data: a departure chosen in the timetable dialog, boarded and ridden
// by the minute step, left at its last stop or by the get-off mark, and another one
// boarded inside the gates. Each run of an express has a charge ticket of its own; the
// two parts of the dividing はやぶさ11号 are one run up to 森岡; the ride panel names
// the run; the night train gives a berth, and its charge does not fall as the ride
// grows longer.
#include <cstdio>
#include <cstring>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets/layout.h"
#include "common/demo_rides.h"
#include "common/master_data_writer.h"
#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/log.h"
#include "data/master_data.h"
#include "data/master_tables.h"
#include "minute_step_fixture.h"
#include "panel_fixture.h"
#include "rules/settlement.h"
#include "rules/tickets.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "screen/place_panel.h"
#include "screen/screen_sections.h"
#include "screen/timetable_layout.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Demo places: 港野, 北浜, 川辺, 森岡 and 湖畔 on the main line, 桜台 and 東端 on the line
// the dividing express takes from 森岡.
constexpr int kMinatono = 851, kKitahama = 232, kKawabe = 233, kMorioka = 82, kKohan = 236;
constexpr int kSakuradai = 237, kHigashibata = 239;

int Minute(int hour, int minute) { return hour * 60 + minute; }

class DemoExpressTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadDemoMasterData(TK_DEMO_DATA), 0);
        ResetShellWords();
        ResetLogFiles();
        SetGameDate(7, 23, 6, Minute(7, 40));
        SetMoney(50000);
        gD.moneyAfterSettlement = 50000;
        gD.healthCap = 100;
        gD.currentStation = kMinatono;
        SetMode(OutsideGates, StationPanel, NoDialog);
        gD.gateState = 0;
        gD.selectedTicket = 0;
        gD.confirmWord = 1;
    }

    // Chooses, in the timetable dialog of the direction toward `next`, the departure of
    // train `number` for `destination`, as the player does.
    static void Choose(int next, int number, int destination) {
        const StationRecord& here = stationTable[gD.currentStation];
        int segment = 0;
        for (int k = 0; k < 10 && here.neighbours[k] >= 1; ++k)
            if (here.neighbours[k] == next) segment = here.neighbourSegments[k];
        ASSERT_GT(segment, 0) << gD.currentStation << " -> " << next;
        FindDepartures(gD.currentStation, next, 0, segment);
        int row = -1;
        for (int i = 0; i < departureCount && row < 0; ++i)
            if (departureList.key[i] == number && departureList.destination[i] == destination) row = i;
        ASSERT_GE(row, 0) << "train " << number << " for " << destination << " at " << gD.currentStation;
        departureCursor = row;
        SetMode(gD.situation, DirectionPanel, TimetableDialog);
        Press(201);
        ASSERT_GT(gD.followingStops[0], 0);
        ASSERT_EQ(gD.situation, InsideGates);
    }

    // The ride panel's train line: the class name and, right of it, the train's name.
    static std::string RidePanelTrain() {
        DrawRidePanel();
        std::string line;
        for (int i = 0; i < panelItemCount; ++i)
            if (panelItems[i].kind == PanelOutlined && panelItems[i].y == 108) line += std::string(panelItems[i].text) + "|";
        return line;
    }

    static std::string Journal() {
        std::string all;
        for (int i = 0; i < gD.journal.count && i < 4; ++i) all += std::string(gD.journal.texts[i]) + "\n";
        return all;
    }

    static int ChargePathEnd() { return gD.chargePathStations[gD.chargePathLength - 1]; }

    ProcessStateGuard guard_;
};

// The 08:00 おおとり to 湖畔, then inside the gates the 10:30 おおとり back: the charge
// ticket of the first run (港野 - 湖畔, 1300 yen) is settled when the second leaves,
// and the second has a ticket of its own from 湖畔.
TEST_F(DemoExpressTest, ChangeToTheNextLimitedExpressSettlesTheFirstChargeTicket) {
    Choose(kKitahama, 1, kKohan);
    RunMinutesUntil(Minute(8, 1));
    ASSERT_EQ(gD.situation, RunningBetweenStations);
    EXPECT_EQ(RidePanelTrain(), "特急|おおとり1号|");
    RunMinutesUntil(Minute(9, 8));
    ASSERT_EQ(gD.currentStation, kKohan);
    ASSERT_EQ(gD.situation, InsideGates);
    EXPECT_EQ(gD.chargeAwaitingTrain, 1);
    EXPECT_EQ(gD.chargePathStations[0], kMinatono);
    EXPECT_EQ(ChargePathEnd(), kKohan);
    const int moneyBefore = gD.money;

    RunMinutesUntil(Minute(10, 10));  // the dialog chooses within 30 minutes of the departure
    Choose(106, 2, kMinatono);
    RunMinutesUntil(Minute(10, 31));
    ASSERT_EQ(gD.situation, RunningBetweenStations);
    EXPECT_EQ(RidePanelTrain(), "特急|おおとり2号|");
    EXPECT_THAT(Journal(), HasSubstr("料金券精算（自由席特急券）　港野 → 湖畔     1300 円 ("));
    EXPECT_EQ(gD.chargePathLength, 2);
    EXPECT_EQ(gD.chargePathStations[0], kKohan);
    EXPECT_EQ(gD.chargeTrain, 13);
    EXPECT_EQ(gD.chargeAwaitingTrain, 0);
    EXPECT_LE(gD.money, moneyBefore - 1300);
}

// はやぶさ11号 from 港野 to 湖畔, then inside the gates はやぶさ12号 back to 港野: two
// express tickets of 500 yen (up to 100 km each), not one of 700 yen for the way
// there and back.
TEST_F(DemoExpressTest, ChangeToAnotherExpressGivesATicketOfItsOwn) {
    SetGameDate(7, 23, 6, Minute(9, 40));
    Choose(kKitahama, 11, kKohan);
    RunMinutesUntil(Minute(10, 1));
    EXPECT_EQ(RidePanelTrain(), "急行|はやぶさ11号|");
    RunMinutesUntil(Minute(11, 34));
    ASSERT_EQ(gD.currentStation, kKohan);
    ASSERT_EQ(gD.situation, InsideGates);

    RunMinutesUntil(Minute(14, 40));
    Choose(106, 12, kMinatono);
    RunMinutesUntil(Minute(15, 1));
    EXPECT_EQ(RidePanelTrain(), "急行|はやぶさ12号|");
    EXPECT_THAT(Journal(), HasSubstr("料金券精算（急行券）　港野 → 湖畔      500 円 ("));
    RunMinutesUntil(Minute(16, 26));
    ASSERT_EQ(gD.currentStation, kMinatono);
    EXPECT_EQ(gD.chargePathStations[0], kKohan);
    EXPECT_EQ(ChargePathEnd(), kMinatono);
    EXPECT_EQ(gD.chargeFare, 500);
}

// The parts of はやぶさ11号 are one train up to 森岡, where it divides: off the part for
// 湖畔 at 森岡 and, inside the gates, onto the part for 東端 is one ride of one train,
// on one charge ticket from 港野 to 東端. The ride panel names both parts alike.
TEST_F(DemoExpressTest, OtherPartOfTheDividingTrainKeepsTheChargeTicket) {
    SetGameDate(7, 23, 6, Minute(9, 40));
    Choose(kKitahama, 11, kKohan);
    RunMinutesUntil(Minute(10, 30));
    gD.keypadMarks[1] = 1;  // off at the next stop
    RunMinutesUntil(Minute(10, 39));
    ASSERT_EQ(gD.currentStation, kMorioka);
    ASSERT_EQ(gD.situation, InsideGates);
    EXPECT_EQ(gD.chargeAwaitingTrain, 1);

    Choose(kSakuradai, 11, kHigashibata);
    RunMinutesUntil(Minute(10, 53));
    ASSERT_EQ(gD.situation, RunningBetweenStations);
    EXPECT_EQ(RidePanelTrain(), "急行|はやぶさ11号|");
    RunMinutesUntil(Minute(11, 40));
    ASSERT_EQ(gD.currentStation, kHigashibata);
    EXPECT_THAT(Journal(), Not(HasSubstr("料金券精算")));
    EXPECT_EQ(gD.chargePathStations[0], kMinatono);
    EXPECT_EQ(ChargePathEnd(), kHigashibata);
}

// In the timetable of 港野 toward 北浜 each run is a row of its own under its own
// record and name; the two parts of はやぶさ11号 are two rows (one per destination)
// under one, and the train-name list of a part names it once and offers the other.
TEST_F(DemoExpressTest, TimetableRowsAndNamesOfTheRuns) {
    const StationRecord& here = stationTable[kMinatono];
    int segment = 0;
    for (int k = 0; k < 10 && here.neighbours[k] >= 1; ++k)
        if (here.neighbours[k] == kKitahama) segment = here.neighbourSegments[k];
    FindDepartures(kMinatono, kKitahama, 0, segment);
    struct Row {
        int number, destination;
        const char* name;
        const char* letters;
    };
    const Row expected[] = {{1, kKohan, "おおとり1号", "自指Ｇ"}, {3, kKohan, "おおとり3号", "自指Ｇ"},
                            {11, kKohan, "はやぶさ11号", "自指"},  {11, kHigashibata, "はやぶさ11号", "自指"},
                            {21, kKohan, "オーロラ21号", "Bﾈ食"}};
    for (const Row& r : expected) {
        int found = 0;
        for (int i = 0; i < departureCount; ++i) {
            if (departureList.key[i] != r.number || departureList.destination[i] != r.destination) continue;
            ++found;
            EXPECT_EQ(departureList.trainCount[i], 1);
            char name[40];
            FormatTrainName(name, departureList.trains[i][0]);
            EXPECT_STREQ(name, r.name);
            char letters[64] = "";
            AppendFacilityLetters(letters, trainTable[departureList.trains[i][0]]);
            EXPECT_STREQ(letters, r.letters) << r.name;
            char list[64];
            ListTrainNamesForStop(departureList.stop[i], list);
            EXPECT_STREQ(list, r.name);
            EXPECT_EQ(sameKeyTrainCount, r.number == 11 ? 2 : 1) << r.name;
        }
        EXPECT_EQ(found, 1) << r.name;
    }
}

// Chosen in the timetable, the night train gives a B sleeper; its charges (limited
// express and berth) do not fall as the ride grows from 港野 to 川辺, to 森岡.
TEST_F(DemoExpressTest, NightTrainGivesABerthAndCostsNoLessFurtherOn) {
    SetGameDate(7, 23, 6, Minute(23, 5));
    Choose(kKitahama, 21, kKohan);
    EXPECT_EQ(gD.plannedRestState, 13);
    const int path[] = {kMinatono, kKitahama, kKawabe, kMorioka};
    const int segments[] = {0, 21, 22, 23};
    int previous = 0;
    for (int end = 2; end <= 3; ++end) {
        std::memset(gD.chargePathStations, 0, sizeof gD.chargePathStations);
        std::memset(gD.chargePathSegments, 0, sizeof gD.chargePathSegments);
        for (int i = 0; i <= end; ++i) {
            gD.chargePathStations[i] = static_cast<s16>(path[i]);
            gD.chargePathSegments[i] = static_cast<s16>(segments[i]);
        }
        gD.chargePathSegments[0] = 1;  // the ride class at opening: limited express
        gD.chargePathLength = end + 1;
        gD.chargeSeatClass = static_cast<s16>(ChargeSeatClassOf(gD.plannedRestState, 21));
        const int charge = SettleChargeTickets(0);
        EXPECT_GE(charge, previous) << "to " << path[end];
        EXPECT_EQ(charge, 5500) << "to " << path[end];
        previous = charge;
    }
}

}  // namespace
