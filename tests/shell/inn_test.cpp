// The inn: room panel and front desk.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "rules/scene_music.h"
#include "shell/dialog_fixture.h"
#include "shell/dialogs.h"

namespace {

// Opens a front desk over the town panel at 21:00, with lodging at 5000 yen at kHere. The ten desk
// buttons carry wake-up offers in buttonRecord, and a mark at index b picks offer b.
class InnTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SetGameDate(7, 23, 2, 21 * 60);
        stationTable[kHere].lodgingPrice = 5000;
        gD.openDialog = InnFrontDeskDialog;
        gD.actionPanel = TownPanel;
        gD.healthInterval = 90;
        // Wake-up offers on the desk's buttons.
        const int offers[10] = {0, 300, 360, 420, 480, 2100, 120, 0, 0, 0};
        for (int b = 0; b < 10; ++b) gD.buttonRecord[b] = static_cast<s16>(offers[b]);
    }

    // Marks the given buttons, sets confirmWord to 2 and sends command 48 to the open desk; the
    // call must be handled.
    static void Stay(std::initializer_list<int> marks) {
        SetMarks(marks);
        gD.confirmWord = 2;
        gD.openDialog = InnFrontDeskDialog;
        ASSERT_TRUE(HandleInnFrontDeskDialog(48));
    }
};

// Only one mark is held at a time: 51 then 52 leave only mark 4 set, with confirmWord at 2.
// Pressing 52 again clears the mark and confirmWord returns to 1. With nothing marked, 48 is not
// handled and no money is spent.
TEST_F(InnTest, WakeChoiceIsOneAtATime) {
    EXPECT_TRUE(HandleInnFrontDeskDialog(51));
    EXPECT_TRUE(HandleInnFrontDeskDialog(52));
    EXPECT_EQ(MarkCount(), 1);
    EXPECT_EQ(gD.keypadMarks[4], 1);
    EXPECT_EQ(gD.confirmWord, 2);
    EXPECT_TRUE(HandleInnFrontDeskDialog(52));
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_EQ(gD.confirmWord, 1);
    EXPECT_FALSE(HandleInnFrontDeskDialog(48));
    EXPECT_EQ(gD.money, 100000);
}

// Button 3 offers 420, so the wake and arrival minutes are 1440 + 420 = 1860, 07:00 the next day.
// Check-in pays 5000 once, books kHere, counts the stay, and moves to the room at rest state 21
// with a countdown of 7.
TEST_F(InnTest, CheckInPaysOnceAndGoesToTheRoom) {
    gD.innStayCount = 2;
    Stay({3});
    EXPECT_EQ(gD.money, 95000);
    EXPECT_EQ(gD.innStation, kHere);
    EXPECT_EQ(gD.innStayCount, 3);
    EXPECT_EQ(gD.innBreakfast, 0);
    EXPECT_EQ(gD.healthInterval, 60);
    EXPECT_EQ(JournalBody(0), "宿泊料金を支払いました（5000円）");
    EXPECT_EQ(gD.journal.colors[0], MakeColor(5, 47, 145));
    EXPECT_EQ(TickerCount(), 1);
    EXPECT_EQ(TickerText(0), "21:00 宿屋にチェックインしました");
    EXPECT_EQ(gD.wakeMinute, 1860);
    EXPECT_EQ(gD.arrivalMinute, 1860);
    EXPECT_EQ(gD.situation, AtInn);
    EXPECT_EQ(gD.actionPanel, InnRoomPanel);
    EXPECT_EQ(gD.restState, 21);
    EXPECT_EQ(gD.innCountdown, 7);
    EXPECT_EQ(gD.openDialog, NoDialog);
    EXPECT_EQ(gD.confirmWord, 1);
    EXPECT_EQ(gD.bgmRequest, 15);
    EXPECT_EQ(gD.municipalityVisit[3][5], 723);
    EXPECT_EQ(MarkCount(), 0);

    // Back at the desk while booked: no second payment, a new wake-up minute.
    Stay({4});
    EXPECT_EQ(gD.money, 95000);
    EXPECT_EQ(gD.innStayCount, 3);
    // Button 4 offers 480, so 1440 + 480 = 1920.
    EXPECT_EQ(gD.wakeMinute, 1920);
    EXPECT_EQ(TickerText(0), "21:00 部屋に戻りました");
}

// With kofukuTicketState 2 and station class 3 the price drops 30%: 5000 × 0.7 = 3500. The journal
// line gains the discount label.
TEST_F(InnTest, DiscountLabelFollowsThePrice) {
    gD.kofukuTicketState = 2;
    stationTable[kHere].stationClass = 3;
    Stay({3});
    EXPECT_EQ(JournalBody(0), "宿泊料金を支払いました（3500円）(3割引)");
}

TEST_F(InnTest, WakeMinuteBounds) {
    struct Case {
        std::vector<int> marks;
        int before;
        int want;
    } cases[] = {
        {{5}, 0, 2040},         // 2100 is cut to 2040
        {{6}, 0, 2040},         // 120 is no wake-up time: falls back
        {{6}, 1900, 1900},      // ... and keeps a morning minute already set
        {{6, 2}, 0, 1800},      // the first button that offers one
    };
    for (const Case& c : cases) {
        // Calls SetUp again for each case, so that each case starts from fresh fixture state.
        SetUp();
        gD.wakeMinute = static_cast<s16>(c.before);
        SetMarks({});
        for (int b : c.marks) gD.keypadMarks[b] = 1;
        gD.confirmWord = 2;
        ASSERT_TRUE(HandleInnFrontDeskDialog(48));
        EXPECT_EQ(gD.wakeMinute, c.want);
    }
}

// A planned departure at 22:30 is dropped, with all plan fields zeroed. A departure at 06:10,
// written either as 370 or as 1810, is kept.
TEST_F(InnTest, TrainLeavingTonightIsDropped) {
    struct Case {
        int departure;
        bool kept;
    } cases[] = {{22 * 60 + 30, false}, {6 * 60 + 10, true}, {1440 + 6 * 60 + 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.departure);
        SetUp();
        timetable[5] = {};
        timetable[5].departureMinute = static_cast<s16>(c.departure);
        gD.boardingWait = 5;
        gD.followingStops[0] = 6;
        gD.trainNextStation = 101;
        gD.plannedSegment = 17;
        gD.plannedDeparture = 1;
        gD.trainArrivesHere = 1;
        Stay({3});
        EXPECT_EQ(gD.boardingWait, c.kept ? 5 : 0);
        EXPECT_EQ(gD.followingStops[0], c.kept ? 6 : 0);
        EXPECT_EQ(gD.trainNextStation, c.kept ? 101 : 0);
        EXPECT_EQ(gD.plannedSegment, c.kept ? 17 : 0);
        EXPECT_EQ(gD.trainArrivesHere, c.kept ? 1 : 0);
    }
}

// With a lodging price of 0 the desk does not handle 48. Nothing is paid or booked, no journal
// line is written, and the desk stays open.
TEST_F(InnTest, NoInnNoStay) {
    stationTable[kHere].lodgingPrice = 0;
    SetMarks({3});
    gD.confirmWord = 2;
    EXPECT_FALSE(HandleInnFrontDeskDialog(48));
    EXPECT_EQ(gD.money, 100000);
    EXPECT_EQ(gD.innStation, 0);
    EXPECT_EQ(gD.journal.count, 0);
    EXPECT_EQ(gD.openDialog, InnFrontDeskDialog);
}

// Both commands leave the desk. Unbooked, the desk closes onto the town panel with the station's
// music and no ticker line. Booked, the player returns to the room, with arrivalMinute taken from
// wakeMinute.
TEST_F(InnTest, LeavingTheDesk) {
    for (int command : {46, 202}) {
        // Not booked: the desk closes over the town panel.
        SetUp();
        SetMarks({2});
        EXPECT_TRUE(HandleInnFrontDeskDialog(command));
        EXPECT_EQ(gD.openDialog, NoDialog);
        EXPECT_EQ(gD.actionPanel, TownPanel);
        EXPECT_EQ(gD.bgmRequest, PickStationBgm(kHere));
        EXPECT_EQ(MarkCount(), 0);
        EXPECT_EQ(TickerCount(), 0);

        // Booked: back to the room.
        gD.innStation = kHere;
        gD.wakeMinute = 1800;
        gD.openDialog = InnFrontDeskDialog;
        EXPECT_TRUE(HandleInnFrontDeskDialog(command));
        EXPECT_EQ(gD.actionPanel, InnRoomPanel);
        EXPECT_EQ(gD.situation, AtInn);
        EXPECT_EQ(gD.restState, 21);
        EXPECT_EQ(gD.arrivalMinute, 1800);
        EXPECT_EQ(gD.innCountdown, 7);
        EXPECT_EQ(gD.bgmRequest, 15);
        EXPECT_EQ(LastTicker(), "21:00 部屋に戻りました");
        EXPECT_EQ(gD.confirmWord, 1);
    }
}

// From the room, command 57 opens the desk, resets innCountdown to 7 and clears the marks. The
// room panel does not handle 49 or 202.
TEST_F(InnTest, RoomPanelToTheDesk) {
    gD.openDialog = NoDialog;
    gD.situation = AtInn;
    gD.actionPanel = InnRoomPanel;
    gD.innCountdown = 3;
    SetMarks({1});
    EXPECT_TRUE(HandleInnRoomPanel(57));
    EXPECT_EQ(gD.openDialog, InnFrontDeskDialog);
    EXPECT_EQ(gD.innCountdown, 7);
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_FALSE(HandleInnRoomPanel(49));
    EXPECT_FALSE(HandleInnRoomPanel(202));
}

// Command 51 leaves the room. From 04:01 to 11:59 it is a checkout: it clears the booking, empties
// the laundry bag and sets clean clothes to 9. At other times it is an outing that keeps
// everything. Fullness goes to 100 on checkout except with innBreakfast 2.
TEST_F(InnTest, LeavingTheRoom) {
    struct Case {
        int minute;
        int breakfast;
        bool checksOut;
        int fullness;
        const char* line;
    } cases[] = {
        {3 * 60 + 30, 0, false, 80, "03:30 宿屋から外出しました"},
        {4 * 60, 0, false, 80, "04:00 宿屋から外出しました"},
        {4 * 60 + 1, 0, true, 100, "04:01 宿屋をチェックアウトしました"},
        {8 * 60, 1, true, 100, "08:00 宿屋をチェックアウトしました"},
        {8 * 60, 2, true, 80, "08:00 宿屋をチェックアウトしました"},
        {11 * 60 + 59, 0, true, 100, "11:59 宿屋をチェックアウトしました"},
        {12 * 60, 0, false, 80, "12:00 宿屋から外出しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        SetGameDate(7, 24, 3, c.minute);
        gD.openDialog = NoDialog;
        gD.situation = AtInn;
        gD.actionPanel = InnRoomPanel;
        gD.restState = 21;
        gD.arrivalMinute = 1800;
        gD.innCountdown = 7;
        gD.innStation = kHere;
        gD.innBreakfast = static_cast<s16>(c.breakfast);
        gD.fullness = 80;
        gD.cleanClothes = 7;
        gD.laundryBag = 4;
        EXPECT_TRUE(HandleInnRoomPanel(51));
        EXPECT_EQ(gD.actionPanel, TownPanel);
        EXPECT_EQ(gD.situation, OutsideGates);
        EXPECT_EQ(gD.restState, 0);
        EXPECT_EQ(gD.arrivalMinute, 0);
        EXPECT_EQ(gD.innCountdown, 0);
        EXPECT_EQ(gD.innStation, c.checksOut ? 0 : kHere);
        EXPECT_EQ(gD.fullness, c.fullness);
        EXPECT_EQ(gD.cleanClothes, c.checksOut ? 9 : 7);
        EXPECT_EQ(gD.laundryBag, c.checksOut ? 0 : 4);
        EXPECT_EQ(LastTicker(), c.line);
        EXPECT_EQ(gD.ticker.colors[0], MakeColor(5, 47, 145));
    }
}

} // namespace
