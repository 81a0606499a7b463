// The station panel, the direction panel with its timetable dialog, the inside-
// station panel and the retired panel.
#include <string>

#include <gtest/gtest.h>

#include "common/ride_fixture.h"
#include "common/rules_fixture.h"
#include "common/timetable_fixture.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "panel_fixture.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "shell/dispatch.h"

namespace {

// Fixture for the station-side panels; every test starts from an empty timetable, so the stops a
// test adds are the only ones that departure queries and gate checks can find.
class StationPanelTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Runs after the base setup, so any stops left by the world built there are gone before a
        // test adds its own.
        ClearTimetable();
    }

    // A train from station 40 toward 41 on `segment`, leaving at `departure`, with
    // its stop at 41 when `runsOn`. Returns the departure's stop.
    int AddTrain(int segment, int departure, bool runsOn = true, int key = 101) {
        // The lambda adds the departure stop and takes its index at once, before the second
        // AddStop changes which stop is last.
        const int first = [&] {
            AddStop(40, key, 41, segment, departure, 5);
            return LastStopIndex();
        }();
        if (runsOn) {
            // The follow-on stop at 41, four minutes later, uses key+1 and points back to the
            // departure through arrivingKey; with runsOn false it is left out, and
            // DepartureThatDoesNotRunOnIsCancelled relies on that.
            StopRecord& next = AddStop(41, key + 1, 42, 102, departure + 4, 5);
            next.arrivingKey = static_cast<std::int16_t>(key);
            next.destination = 41;
        }
        return first;
    }

    // The timetable dialog over the direction panel with one row: `stop`.
    void ShowOneDeparture(int stop) {
        // Keeps the current situation and sets the other two mode fields to 1, so the timetable
        // dialog is open over the direction panel.
        SetMode(gD.situation, 1, 1);
        // Fills the list directly instead of pressing a direction key, so tests of key 201 see
        // exactly this one row; cursor 0 points at it.
        departureList.stop[0] = static_cast<short>(stop);
        departureCount = 1;
        departureCursor = 0;
    }
};

// Each case presses one key on a freshly built station panel and expects one logged input line;
// keys that open dialogs 3 to 5 must also clear pickCount[2] and townService, and keys 50 and 51
// must bring confirmWord from 2 back to 1.
TEST_F(StationPanelTest, KeysOpenPanelsAndDialogs) {
    struct Case {
        int command;
        Mode mode;
    };
    const Case cases[] = {
        {55, {0, 1, 0}}, {57, {0, 4, 0}}, {52, {0, 0, 3}}, {53, {0, 0, 4}},
        {54, {0, 0, 5}}, {50, {0, 5, 0}}, {56, {0, 0, 2}}, {51, {0, 0, 14}},
    };
    for (const Case& c : cases) {
        BuildPanelWorld();
        // Nonzero values are seeded so the clearing checks below can see them change.
        gD.pickCount[2] = 3;
        gD.townService = 2;
        gD.confirmWord = 2;
        Press(c.command);
        EXPECT_EQ(CurrentMode(), c.mode) << c.command;
        EXPECT_EQ(InputLines().size(), 1u) << c.command;
        if (c.mode.openDialog >= 3 && c.mode.openDialog <= 5) {
            EXPECT_EQ(gD.pickCount[2], 0) << c.command;
            EXPECT_EQ(gD.townService, 0) << c.command;
        }
        if (c.command == 50 || c.command == 51) {
            EXPECT_EQ(gD.confirmWord, 1) << c.command;
        }
    }
}

// Key 51 opens dialog 14 and records the ticket selected at that moment; the reservation is 0 with
// neither reservation word set, 1 with only the one-day word, and 2 whenever the two-day word is
// set, even together with the one-day word.
TEST_F(StationPanelTest, TicketChoiceKeepsTheTicketAndTheReservationAtOpening) {
    struct Case {
        int oneDay;
        int twoDay;
        int reservation;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 2}};
    for (const Case& c : cases) {
        BuildPanelWorld();
        gD.selectedTicket = 3;
        gD.eighteenDayTicket.oneDayReserved = static_cast<s16>(c.oneDay);
        gD.eighteenDayTicket.twoDayReserved = static_cast<s16>(c.twoDay);
        gD.keypadMarks[4] = 1;
        Press(51);
        EXPECT_EQ(gD.openDialog, 14);
        EXPECT_EQ(gD.ticketAtOpen, 3);
        EXPECT_EQ(gD.couponReservation, c.reservation) << c.oneDay << c.twoDay;
        EXPECT_EQ(gD.keypadMarks[4], 0);
    }
}

// With one roll and no shots left, the photo uses up the roll and leaves 23 shots; it starts a
// one-minute activity of kind 13, opens dialog 12 and clears the pressed key's mark.
TEST_F(StationPanelTest, PhotoAtAPlaceThatIsNotARailwayStation) {
    gD.currentStation = 820;  // a bus stop
    gD.filmRolls = 1;
    gD.filmShotsLeft = 0;
    gD.keypadMarks[2] = 1;
    Press(56);
    EXPECT_EQ(gD.filmRolls, 0);
    EXPECT_EQ(gD.filmShotsLeft, 23);
    EXPECT_EQ(gD.photographed[820], 723);
    EXPECT_EQ(TickerText(0), "10:00 記念撮影をしました(バス停)");
    EXPECT_EQ(gD.ticker.colors[0], MakeColor(192, 16, 160));
    EXPECT_EQ(gD.activityKind, 13);
    EXPECT_EQ(gD.activityMinutesLeft, 1);
    EXPECT_EQ(gD.openDialog, 12);
    EXPECT_EQ(gD.confirmWord, 2);
    EXPECT_EQ(gD.keypadMarks[2], 0);
    EXPECT_TRUE(ProgramLogHas("▽▽▽▽▽ 記念撮影時間加算： 1 分"));
    EXPECT_EQ(InputLines().size(), 1u);
}

// With the frame counter halfway through the minute (40 of 80), the photo activity lasts 2 minutes
// instead of 1, and one shot comes off the 5 left without a new roll.
TEST_F(StationPanelTest, PhotoLateInTheMinuteTakesTwoMinutes) {
    gD.currentStation = 820;
    gD.filmShotsLeft = 5;
    gD.frameInMinute = 40;
    gD.framesPerMinute = 80;
    Press(56);
    EXPECT_EQ(gD.filmShotsLeft, 4);
    EXPECT_EQ(gD.activityMinutesLeft, 2);
}

// Each case blocks the photo for one reason; the key is then treated as invalid: no state changes,
// no input line is written, only the debug line is logged and FrameCommand is -1.
TEST_F(StationPanelTest, RefusedPhotoIsLoggedWithoutAnInputLine) {
    struct Case {
        const char* why;
        int photographed;
        int rolls;
        int shots;
        int minute;
    };
    // Minute 1200 is 20:00, which the third case uses as dark.
    const Case cases[] = {
        {"taken on another day", 722, 1, 5, 600},
        {"no film", 0, 0, 0, 600},
        {"dark", 0, 1, 5, 1200},
    };
    for (const Case& c : cases) {
        BuildPanelWorld();
        gD.currentStation = 820;
        gD.photographed[820] = static_cast<s16>(c.photographed);
        gD.filmRolls = static_cast<s16>(c.rolls);
        gD.filmShotsLeft = static_cast<s16>(c.shots);
        gD.minuteOfDay = static_cast<s16>(c.minute);
        gD.keypadMarks[2] = 1;
        Press(56);
        EXPECT_EQ(gD.photographed[820], c.photographed) << c.why;
        EXPECT_EQ(gD.filmShotsLeft, c.shots) << c.why;
        EXPECT_EQ(gD.openDialog, 0) << c.why;
        EXPECT_EQ(gD.keypadMarks[2], 0) << c.why;
        EXPECT_TRUE(InputLines().empty()) << c.why;
        EXPECT_TRUE(ProgramLogHas("★★★★★ （Debug：無効なキーを無視）： 56 ")) << c.why;
        EXPECT_EQ(FrameCommand, -1);
    }
}

// Key 49 with a planned departure passes the gate: situation 1, gateState 1, the planned segment
// taken from the departure stop (101) and lastPanel 2.
TEST_F(StationPanelTest, EnteringTheStationPassesTheGateOnce) {
    gD.boardingWait = static_cast<s16>(AddTrain(101, 700));
    Press(49);
    EXPECT_EQ(CurrentMode(), (Mode{1, 2, 0}));
    EXPECT_EQ(gD.gateState, 1);
    EXPECT_EQ(gD.plannedSegment, 101);
    EXPECT_EQ(TickerText(0), "10:00 改札内に入りました(桑園)");
    EXPECT_TRUE(ProgramLogHas("　次：2 0 0 0 0"));
    EXPECT_EQ(gD.lastPanel, 2);

    // Out and in again while the gate word says the player is through: no ticker.
    SetMode(0, 0, 0);
    Press(49);
    EXPECT_EQ(TickerText(1), "");
}

// With the departure on segment 211 as put here, the same key leads to situation 2 instead of 1
// and writes the same ticker.
TEST_F(StationPanelTest, EnteringForTheRailwayFerryLeadsToTheWaitingRoom) {
    PutSegment(211, 40, 41, 1, 1130);
    gD.boardingWait = static_cast<s16>(AddTrain(211, 700));
    Press(49);
    EXPECT_EQ(CurrentMode(), (Mode{2, 2, 0}));
    EXPECT_EQ(TickerText(0), "10:00 改札内に入りました(桑園)");
}

TEST_F(StationPanelTest, DirectionPanelBackKeyDependsOnThePlace) {
    // Away from place 828, 51 goes back (inside when inside) and 48 is not taken.
    SetMode(1, 1, 0);
    Press(51);
    EXPECT_EQ(CurrentMode(), (Mode{1, 2, 0}));
    SetMode(0, 1, 0);
    Press(51);
    EXPECT_EQ(CurrentMode(), (Mode{0, 0, 0}));
    SetMode(0, 1, 0);
    Press(48);
    EXPECT_EQ(CurrentMode(), (Mode{0, 1, 0}));

    // At place 828, 48 goes back and 51 chooses direction 3.
    PutStation(828, "空港");
    gD.currentStation = 828;
    gD.buttonDirection[3] = 41;
    gD.buttonSegment[3] = 101;
    SetMode(0, 1, 0);
    Press(51);
    EXPECT_EQ(CurrentMode(), (Mode{0, 1, 1}));
    EXPECT_EQ(queryStation, 828);
    EXPECT_EQ(queryDirection, 41);
    SetMode(0, 1, 0);
    Press(48);
    EXPECT_EQ(CurrentMode(), (Mode{0, 0, 0}));
}

// Key 52 picks button 4's direction; the query takes its direction and segment, finds the one
// train AddTrain made and opens dialog 1, and it resets cursorMoved and the hover to -1, so the
// new list starts with no row hovered.
TEST_F(StationPanelTest, ChoosingADirectionQueriesItsDepartures) {
    AddTrain(101, 700);
    gD.buttonDirection[4] = 41;
    gD.buttonVia[4] = 0;
    gD.buttonSegment[4] = 101;
    cursorMoved = 1;
    departureHover = 3;
    SetMode(0, 1, 0);
    Press(52);
    EXPECT_EQ(gD.openDialog, 1);
    EXPECT_EQ(queryDirection, 41);
    EXPECT_EQ(querySegment, 101);
    EXPECT_EQ(departureCount, 1);
    EXPECT_EQ(cursorMoved, 0);
    EXPECT_EQ(departureHover, -1);
    EXPECT_EQ(ReplayPacingDelay, 32);
}

// The departure at 631 is 31 minutes after the 10:00 clock (600); with gateState 1 the player
// leaves the gate and the mode returns to 0,0,0.
TEST_F(StationPanelTest, DepartureFarAheadLeavesTheNationalGate) {
    gD.gateState = 1;
    SetMode(1, 1, 1);
    ShowOneDeparture(AddTrain(101, 631));
    Press(201);
    EXPECT_EQ(gD.boardingWait, 1);
    EXPECT_EQ(CurrentMode(), (Mode{0, 0, 0}));
    EXPECT_EQ(gD.gateState, 0);
    EXPECT_EQ(TickerText(0), "10:00 発時刻まで時間があるので改札外に出ました");
    EXPECT_TRUE(ProgramLogHas("列車選択 1 (101 新川行) 次：新川 (0)"));
}

// The same 31-minute wait with gateState 2 keeps the player inside on the inside-station panel,
// and no ticker is written.
TEST_F(StationPanelTest, DepartureFarAheadKeepsThePlayerInsideASubwayGate) {
    gD.gateState = 2;
    SetMode(1, 1, 1);
    ShowOneDeparture(AddTrain(101, 631));
    Press(201);
    EXPECT_EQ(CurrentMode(), (Mode{1, 2, 0}));
    EXPECT_EQ(gD.gateState, 2);
    EXPECT_EQ(TickerText(0), "");
}

// 620 is 20 minutes ahead and counts as due soon, so the cut-off lies between 20 and 31 minutes;
// the player passes the gate as with key 49 and slowDownMinutes is 0.
TEST_F(StationPanelTest, DepartureDueSoonEntersTheStation) {
    SetMode(0, 1, 1);
    ShowOneDeparture(AddTrain(101, 620));
    Press(201);
    EXPECT_EQ(CurrentMode(), (Mode{1, 2, 0}));
    EXPECT_EQ(gD.gateState, 1);
    EXPECT_EQ(gD.slowDownMinutes, 0);
    EXPECT_EQ(TickerText(0), "10:00 改札内に入りました(桑園)");
}

TEST_F(StationPanelTest, FerryDepartureDueSoonEntersTheWaitingRoom) {
    PutSegment(211, 40, 41, 1, 1130);
    SetMode(0, 1, 1);
    ShowOneDeparture(AddTrain(211, 620));
    Press(201);
    EXPECT_EQ(CurrentMode(), (Mode{2, 2, 0}));
    EXPECT_EQ(TickerText(0), "10:00 改札内に入りました(桑園)");
}

// Without the follow-on stop the chosen train is cancelled: a red ticker, back to the direction
// panel with no dialog, the ride words zeroed, currentTrain set to -1 and mark 1 cleared.
TEST_F(StationPanelTest, DepartureThatDoesNotRunOnIsCancelled) {
    SetMode(1, 1, 1);
    gD.moveOrigin = 40;
    gD.currentSegment = 101;
    gD.currentTrain = 7;
    gD.rideStartStation = 40;
    gD.keypadMarks[1] = 1;
    ShowOneDeparture(AddTrain(101, 620, false));
    Press(201);
    EXPECT_EQ(TickerText(0), "10:00 選択された便は運休になりました");
    EXPECT_EQ(gD.ticker.colors[0], MakeColor(192, 0, 0));
    EXPECT_EQ(CurrentMode(), (Mode{0, 1, 0}));
    EXPECT_EQ(gD.boardingWait, 0);
    EXPECT_EQ(gD.moveOrigin, 0);
    EXPECT_EQ(gD.currentSegment, 0);
    EXPECT_EQ(gD.currentTrain, -1);
    EXPECT_EQ(gD.rideStartStation, 0);
    EXPECT_EQ(gD.keypadMarks[1], 0);
    EXPECT_EQ(gD.confirmWord, 1);
}

// Cursor 1 is past the single row, so key 201 changes nothing and logs no input.
TEST_F(StationPanelTest, EnterWithTheCursorOutsideTheListDoesNothing) {
    SetMode(0, 1, 1);
    ShowOneDeparture(AddTrain(101, 620));
    departureCursor = 1;
    Press(201);
    EXPECT_EQ(gD.boardingWait, 0);
    EXPECT_EQ(CurrentMode(), (Mode{0, 1, 1}));
    EXPECT_TRUE(InputLines().empty());
}

// Each case sets the departure stop's class and the seat flags of trainTable[5], then checks
// plannedRestState; it is preset to 99 so the check shows whether it was written.
TEST_F(StationPanelTest, SeatClassOfTheChosenTrain) {
    struct Case {
        int stopClass;
        int freeSeats;
        int greenCar;
        int key;
        int restState;
    };
    // Class 4 without free seats gives 11 with a green car and 13 without; class 4 with free seats
    // gives 0; class 5 gives 14 only with key 102; class 3 gives 0.
    const Case cases[] = {
        {4, 0, 1, 101, 11}, {4, 0, 0, 101, 13}, {4, 1, 1, 101, 0},
        {5, 0, 0, 101, 0},  {5, 0, 0, 102, 14}, {3, 0, 1, 101, 0},
    };
    for (const Case& c : cases) {
        BuildPanelWorld();
        ClearTimetable();
        const int stop = AddTrain(101, 700, true, c.key);
        timetable[stop].trainClass = static_cast<std::int16_t>(c.stopClass);
        trainTable[5].hasNonReservedSeats = static_cast<std::int16_t>(c.freeSeats);
        trainTable[5].hasGreenCar = static_cast<std::int16_t>(c.greenCar);
        gD.plannedRestState = 99;
        SetMode(0, 1, 1);
        ShowOneDeparture(stop);
        Press(201);
        EXPECT_EQ(gD.plannedRestState, c.restState) << c.stopClass << " " << c.key;
    }
}

// Key 49 inside the station switches between situations 1 and 2 at place 851 and at place 1, and
// resets situationMinutes from 9 to 0; at 40 nothing changes and no ticker appears, but an input
// line is still logged.
TEST_F(StationPanelTest, InsideStationMovesBetweenPlatformAndWaitingRoom) {
    PutStation(1, "函館");
    struct Case {
        int place;
        int situation;
        int after;
        const char* ticker;
    };
    const Case cases[] = {
        {851, 1, 2, "10:00 連絡船待合室に移動しました"},
        {1, 1, 2, "10:00 連絡船待合室に移動しました"},
        {851, 2, 1, "10:00 列車ホームに移動しました"},
        {40, 1, 1, ""},
    };
    for (const Case& c : cases) {
        BuildPanelWorld();
        gD.currentStation = static_cast<s16>(c.place);
        gD.gateState = 1;
        gD.situationMinutes = 9;
        SetMode(c.situation, 2, 0);
        Press(49);
        EXPECT_EQ(gD.situation, c.after) << c.place;
        EXPECT_EQ(gD.situationMinutes, c.after != c.situation ? 0 : 9) << c.place;
        EXPECT_EQ(TickerText(0), c.ticker) << c.place;
        EXPECT_EQ(InputLines().size(), 1u) << c.place;
    }
}

// After entering with key 49, key 50 leaves the gate; the exit ticker is the second line because
// the entry wrote the first.
TEST_F(StationPanelTest, LeavingTheStationExitsTheGate) {
    gD.boardingWait = static_cast<s16>(AddTrain(101, 700));
    Press(49);
    ASSERT_EQ(gD.gateState, 1);
    Press(50);
    EXPECT_EQ(CurrentMode(), (Mode{0, 0, 0}));
    EXPECT_EQ(gD.gateState, 0);
    EXPECT_EQ(TickerText(1), "10:00 改札外に出ました(桑園)");
}

// Keys 51 to 54 open dialogs 14, 3, 4 and 5 over the inside-station panel; key 55 goes to the
// direction panel.
TEST_F(StationPanelTest, InsideStationKeys) {
    struct Case {
        int command;
        Mode mode;
    };
    const Case cases[] = {{51, {1, 2, 14}}, {52, {1, 2, 3}}, {53, {1, 2, 4}}, {54, {1, 2, 5}}, {55, {1, 1, 0}}};
    for (const Case& c : cases) {
        BuildPanelWorld();
        SetMode(1, 2, 0);
        Press(c.command);
        EXPECT_EQ(CurrentMode(), c.mode) << c.command;
    }
}

// Key 51 on panel 6 returns to the panel stored in lastPanel (2), clearing mark 0 and bringing
// confirmWord back to 1; key 55 opens dialog 14, and the logged line carries the panel's tag.
TEST_F(StationPanelTest, RetiredPanelReturnsToTheLastPanel) {
    SetMode(1, 6, 0);
    gD.lastPanel = 2;
    gD.keypadMarks[0] = 1;
    gD.confirmWord = 2;
    Press(51);
    EXPECT_EQ(CurrentMode(), (Mode{1, 2, 0}));
    EXPECT_EQ(gD.keypadMarks[0], 0);
    EXPECT_EQ(gD.confirmWord, 1);
    SetMode(1, 6, 0);
    Press(55);
    EXPECT_EQ(CurrentMode(), (Mode{1, 6, 14}));
    EXPECT_NE(InputLines().back().find("【廃止未使用】"), std::string::npos);
}

}  // namespace
