/*
 * Drives the screen's frame loop one step at a time through the shared ScreenTest fixture and
 * checks what each step leaves in the global words. A click or key on an enabled keypad button
 * sets PendingCommand to the button's character code and starts a countdown, and the command
 * reaches FrameCommand only when that countdown ends. Escape, badges and targets of disabled
 * buttons resolve in the frame they fire. AppendFixedTargets, the panel's declarations and
 * AppendFinishButtonAndEndTable build the hit table that RunScreenHitTest reads, so they run in
 * that order. ApplyForcedCommands closes dialogs by the minute of day, and RecountJourneyTotals
 * rebuilds the totals from the per-place arrays.
 */
#include "screen_fixture.h"

#include "assets/layout.h"

namespace {

using FrameTest = ScreenTest;

// The frame's steps around one declared keypad button: input reset, fixed targets,
// the panel's declaration, the end of the table, the hit test, the countdown.
int KeypadFrame(int button) {
    KitProcessMessages();
    ResetFrameInput();
    AppendFixedTargets();
    DeclareKeypadButton(button, ButtonEnabled);
    AppendFinishButtonAndEndTable();
    // The hit test is skipped while a press counts down, so clicks in those frames are dropped
    // rather than queued, as the replay test below shows.
    if (PressCountdown == 0) RunScreenHitTest();
    RunPressCountdown();
    // FrameCommand is cleared after it is read, so a delivered command is seen only once; -1 means
    // nothing was delivered this frame.
    const int c = FrameCommand;
    FrameCommand = -1;
    return c;
}

TEST_F(FrameTest, ClickedButtonShowsPressedForThreeFramesAndIsDeliveredInTheThird) {
    // The point lies inside button 5's box; its command is 53, the character code of '5'.
    Click(1315 + 10, 365 + 10);  // button 5
    EXPECT_EQ(-1, KeypadFrame(5));
    EXPECT_EQ(ButtonPressed, keypadButtons[5].state);
    EXPECT_EQ(53, PendingCommand);
    EXPECT_EQ(2, PressCountdown);
    EXPECT_EQ(-1, KeypadFrame(5));
    EXPECT_EQ(ButtonPressed, keypadButtons[5].state);
    // While the button shows pressed it adds no target for its command, so a second click cannot
    // restart the press.
    EXPECT_TRUE(TargetsOf(53).empty());
    EXPECT_EQ(53, KeypadFrame(5));
    EXPECT_EQ(ButtonPressed, keypadButtons[5].state);
    EXPECT_EQ(-1, PendingCommand);
    EXPECT_EQ(0, PressCountdown);
    EXPECT_EQ(-1, KeypadFrame(5));
    // The countdown goes 2 after the first frame, 1 after the second and 0 on delivery in the
    // third; the fourth frame draws the hover.
    EXPECT_EQ(ButtonHovered, keypadButtons[5].state);  // the mouse is still over it
}

// A button takes the hover and press states, and a press starts the countdown, only
// when it is enabled and within firstButton..lastButton; any other fired command is
// delivered in the frame in which it fired.
TEST_F(FrameTest, OnlyEnabledButtonsInTheDrawnRangeArePressedAndHovered) {
    struct Case {
        const char* name;
        // declared overwrites the state the declaration set, standing for a button the panel has
        // since disabled.
        int button, first, declared;  // declared: the state the button has after the panel
        bool click;
        int stateAfter, countdownAfter, delivered;
    };
    const Case cases[] = {
        {"click, enabled, in range", 5, 1, ButtonEnabled, true, ButtonPressed, 2, -1},
        {"click, button 0, first 0", 0, 0, ButtonEnabled, true, ButtonPressed, 2, -1},
        {"click, button 0, first 1", 0, 1, ButtonEnabled, true, ButtonEnabled, 0, 48},
        {"click, target of a button no longer enabled", 5, 1, ButtonDisabled, true, ButtonDisabled, 0, 53},
        {"hover, enabled, in range", 5, 1, ButtonEnabled, false, ButtonHovered, 0, -1},
        {"hover, button 0, first 1", 0, 1, ButtonEnabled, false, ButtonEnabled, 0, -1},
        {"hover, target of a button no longer enabled", 5, 1, ButtonDisabled, false, ButtonDisabled, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMainLoopWords();
        ResetFrameInput();
        firstButton = c.first;
        AppendFixedTargets();
        DeclareKeypadButton(c.button, ButtonEnabled);
        keypadButtons[c.button].state = static_cast<std::int16_t>(c.declared);
        AppendFinishButtonAndEndTable();
        // Button 0 is drawn at keypad slot 12, so its coordinates come from that slot.
        const int x = GetKeypadButtonX(c.button == 0 ? 12 : c.button) + 100;
        const int y = GetKeypadButtonY(c.button == 0 ? 12 : c.button) + 50;
        KitSetMousePosition(x, y);
        if (c.click) Click(x, y);
        KitProcessMessages();
        RunScreenHitTest();
        RunPressCountdown();
        EXPECT_EQ(c.stateAfter, keypadButtons[c.button].state);
        EXPECT_EQ(c.countdownAfter, PressCountdown);
        EXPECT_EQ(c.delivered, FrameCommand);
        FrameCommand = -1;
        KitSetMousePosition(5, 5);
        // The mouse is moved off and the readers reset so no hover or click carries into the next
        // case.
        ResetInputReaders();
    }
}

TEST_F(FrameTest, DigitKeyFiresOnReleaseAndKeyWinsOverClick) {
    PushKey(SDL_SCANCODE_5, true);
    // A held key does nothing yet; it fires only on its release.
    EXPECT_EQ(-1, KeypadFrame(5));
    EXPECT_EQ(ButtonEnabled, keypadButtons[5].state);
    PushKey(SDL_SCANCODE_5, false);
    // The key's release wins over the click, so the Escape box's 202 is not delivered; 53 then
    // takes the same three-frame countdown as a click.
    Click(10 + 5, 539 + 5);  // Escape box in the same frame
    EXPECT_EQ(-1, KeypadFrame(5));
    EXPECT_EQ(53, PendingCommand);
    EXPECT_EQ(-1, KeypadFrame(5));
    EXPECT_EQ(53, KeypadFrame(5));
}

TEST_F(FrameTest, HoveredButtonIsHoveredForOneFrameOnly) {
    KitSetMousePosition(1014 + 100, 500 + 60);  // button 1
    KeypadFrame(1);
    EXPECT_EQ(ButtonHovered, keypadButtons[1].state);
    KitSetMousePosition(5, 5);
    KeypadFrame(1);
    EXPECT_EQ(ButtonEnabled, keypadButtons[1].state);
}

TEST_F(FrameTest, EscapeClickIsDeliveredInTheSameFrame) {
    Click(10 + 5, 539 + 5);
    // The Escape box's 202 starts no countdown and is delivered at once.
    EXPECT_EQ(202, Frame());
    EXPECT_EQ(0, PressCountdown);
}

// PendingCommand 53 with a countdown of 6 stands for a replayed press: frames 1 to 5 return -1 and
// the sixth delivers it.
TEST_F(FrameTest, ReplayedCommandIsDeliveredAtTheSixthFrameAndNoInputIsReadMeanwhile) {
    PendingCommand = 53;
    PressCountdown = 6;
    for (int i = 1; i <= 5; ++i) {
        if (i == 2) Click(10 + 5, 539 + 5);  // ignored: no hit test while counting down
        EXPECT_EQ(-1, Frame()) << "frame " << i;
    }
    EXPECT_EQ(53, Frame());
    EXPECT_EQ(-1, PendingCommand);
    EXPECT_EQ(0, PressCountdown);
}

TEST_F(FrameTest, FixedTargetsInTheirOrder) {
    Options.ReplayMode = 1;
    GoalType = AllMunicipalities;
    for (RemainingBadgeEntry& e : RemainingBadge) e = {0, 0, 0};  // only the two below
    RemainingBadge[1] = {3, 600, 200};
    RemainingBadge[6] = {9, 620, 240};
    ResetFrameInput();
    AppendFixedTargets();
    // Targets must appear in the order appended; badge i gets command 191 + i, so badge 1 gives
    // 192 and badge 6 gives 197, and zeroed badges append nothing.
    const std::vector<Target> expected = {
        {1, 202, 10, 539, 30, 26},   {35, 205, 10, 499, 26, 26},  {200, 203, 64, 915, 26, 26},
        {208, 204, 10, 915, 26, 26}, {203, 208, 10, 977, 26, 26}, {205, 207, 64, 977, 26, 26},
        {50, 209, 10, 859, 26, 26},  {30, 192, 600, 200, 40, 22}, {18, 197, 620, 240, 40, 22},
        {87, 231, 1920, 1080, 1921, 1081}, {48, 199, 1920, 1080, 1921, 1081},
    };
    EXPECT_EQ(expected, FrameTargets());
}

TEST_F(FrameTest, TimetableHidesEscapeAndFastForwardAndDialogsHideBadges) {
    RemainingBadge[0] = {2, 600, 200};
    gD.openDialog = TimetableDialog;
    GoalType = AllLines;
    RemainingBadge[6] = {2, 600, 300};
    ResetFrameInput();
    AppendFixedTargets();
    // With the timetable open, 202, 205 and badge 0's 191 are all absent; closing the dialog
    // brings the badge back.
    EXPECT_TRUE(TargetsOf(202).empty());
    EXPECT_TRUE(TargetsOf(205).empty());
    EXPECT_TRUE(TargetsOf(191).empty());
    gD.openDialog = NoDialog;
    ResetFrameInput();
    AppendFixedTargets();
    EXPECT_EQ(1u, TargetsOf(191).size());
    EXPECT_TRUE(TargetsOf(197).empty());  // the municipality badge needs that goal
}

TEST_F(FrameTest, BadgeClickShowsItsListAndGivesNoCommand) {
    RemainingBadge[0] = {2, 600, 200};
    ResetFrameInput();
    AppendFixedTargets();
    AppendFinishButtonAndEndTable();
    // The click falls inside badge 0's box at (600, 200); a badge hit sets neither FrameCommand
    // nor PendingCommand.
    Click(610, 210);
    KitProcessMessages();
    RunScreenHitTest();
    RunPressCountdown();
    EXPECT_EQ(-1, FrameCommand);
    EXPECT_EQ(-1, PendingCommand);
}

TEST_F(FrameTest, FinishButtonIsOfferedOnlyWhenAllThreeHold) {
    struct Case {
        int manual, dialog, offered;
        bool target;
    };
    // Only the first case has manualFinish 1, no open dialog and finishOffered 1, so only it gets
    // the target.
    for (const Case& c : {Case{1, 0, 1, true}, Case{0, 0, 1, false}, Case{1, 9, 1, false}, Case{1, 0, 0, false}}) {
        Options.manualFinish = c.manual;
        gD.openDialog = static_cast<s16>(c.dialog);
        gD.finishOffered = static_cast<s16>(c.offered);
        ResetFrameInput();
        AppendFinishButtonAndEndTable();
        const std::vector<Target> finish = {{34, 190, 703, 564, 240, 64}};
        EXPECT_EQ(c.target, TargetsOf(190) == finish);
        // Whether or not the finish target is appended, the table is terminated by a key of -1 at
        // hitCount.
        EXPECT_EQ(-1, frameHitTable.key[hitCount]);
    }
}

TEST_F(FrameTest, MapHotspotUnderTheMouseSetsTheHoveredStationOnTheRegionMapOnly) {
    mapHotspotCount = 1;
    MapHotspotTable[0] = {57, 400, 400, 420, 420};
    KitSetMousePosition(410, 410);
    gD.mapView = RegionMap;
    Frame();
    EXPECT_EQ(57, hoveredStation);
    gD.mapView = CityMapA;
    Frame();
    // Leaving the region map resets hoveredStation to -1 even with the mouse still over the
    // hotspot.
    EXPECT_EQ(-1, hoveredStation);
}

TEST_F(FrameTest, ItemSlotPressRoadThroughTheWholeFrame) {
    gD.carriedMeals[0] = 5;
    gD.carriedMealValues[0] = 205;
    gD.carriedMealMinutes[0] = 480;
    // An item-slot click takes the same three-frame press as a keypad button before 221 is
    // delivered.
    Click(1018 + 30, 931 + 30);
    EXPECT_EQ(-1, Frame());
    EXPECT_EQ(ButtonPressed, itemSlots[0].state);
    EXPECT_EQ(-1, Frame());
    EXPECT_TRUE(TargetsOf(221).empty());
    EXPECT_EQ(221, Frame());
}

// ---- Forced commands ----

struct ForcedCase {
    const char* name;
    // closing is written to townClosingMinute and returnDialog to gD.returnDialog before each
    // call.
    int panel, dialog, minute, closing, returnDialog;
    int expected;
};

TEST_F(FrameTest, ForcedCommandsByTimeOfDay) {
    // Worked cases: with closing 1200 a shop dialog stays open at 1230 and gets 46 at 1231; a
    // confirm returning to a shop gets 202 at 1236 but not at 1235; in town with no dialog, 51
    // fires only from minute 41 to minute 59.
    const ForcedCase cases[] = {
        {"town, no dialog, 00:41", TownPanel, 0, 41, 0, 0, 51},
        {"town, no dialog, 00:59", TownPanel, 0, 59, 0, 0, 51},
        {"town, no dialog, 01:00", TownPanel, 0, 60, 0, 0, -1},
        {"town, no dialog, 00:40", TownPanel, 0, 40, 0, 0, -1},
        {"inn desk, 00:31", TownPanel, InnFrontDeskDialog, 31, 0, 0, 46},
        {"inn desk, 00:30", TownPanel, InnFrontDeskDialog, 30, 0, 0, -1},
        {"shop, 20:30", TownPanel, ShopDialog, 1230, 1200, 0, -1},
        {"shop, 20:31", TownPanel, ShopDialog, 1231, 1200, 0, 46},
        {"coffee shop closing 23:50 never closes", TownPanel, CoffeeShopDialog, 1439, 1430, 0, -1},
        {"second shop at 23:59, closing clamped to 23:29", TownPanel, SecondShopDialog, 1439, 1420, 0, -1},
        {"second shop, 23:51 after 23:20", TownPanel, SecondShopDialog, 1431, 1400, 0, 46},
        {"confirm at 22:31", TownPanel, ConfirmDialog, 1351, 0, 0, 202},
        {"confirm of a shop 35 minutes after", TownPanel, ConfirmDialog, 1236, 1200, ShopDialog, 202},
        {"confirm of a shop 35 minutes", TownPanel, ConfirmDialog, 1235, 1200, ShopDialog, -1},
        {"confirm of a service", TownPanel, ConfirmDialog, 1300, 1200, 0, -1},
        {"station panel shop never by time", StationPanel, ShopDialog, 1300, 0, 0, -1},
    };
    for (const ForcedCase& c : cases) {
        FrameCommand = -1;
        // Nonzero fast-forward and idle-frame words let the checks below show that a forced
        // command zeroes both, while no command leaves them as set.
        FastForward = 5;
        replayIdleFrames = 30;
        gD.actionPanel = static_cast<s16>(c.panel);
        gD.openDialog = static_cast<s16>(c.dialog);
        gD.minuteOfDay = static_cast<s16>(c.minute % 1440);
        gD.returnDialog = static_cast<s16>(c.returnDialog);
        townClosingMinute = c.closing;
        ApplyForcedCommands();
        EXPECT_EQ(c.expected, FrameCommand) << c.name;
        EXPECT_EQ(c.expected >= 0 ? 0 : 5, FastForward) << c.name;
        EXPECT_EQ(c.expected >= 0 ? 0 : 30, replayIdleFrames) << c.name;
    }
}

TEST_F(FrameTest, TownClosingMinuteIsClampedTo1404) {
    gD.actionPanel = TownPanel;
    townClosingMinute = 1430;
    ApplyForcedCommands();
    // Running the forced commands with the town panel lowers a closing minute of 1430 to 1404.
    EXPECT_EQ(1404, townClosingMinute);
}

TEST_F(FrameTest, StandDialogsCloseOutsideTheStandHours) {
    StationRecord& st = PutStation(40, "駅");
    st.bentoSobaKind = 1;  // a soba counter: its dialog keeps the stand hours
    gD.currentStation = 40;
    struct Case {
        int open, close, minute, expected;
    };
    // A close below the open wraps past midnight: for 1380 to 60, minutes 30, 60 and 1380 stay
    // open and 120 gets 46; for 420 to 1140, both 419 and 1141 get 46.
    const Case cases[] = {
        {1380, 60, 30, -1},   {1380, 60, 120, 46}, {1380, 60, 1380, -1}, {1380, 60, 60, -1},
        {420, 1140, 419, 46}, {420, 1140, 420, -1}, {420, 1140, 1141, 46},
    };
    for (int dialog : {KioskDialog, BentoSobaDialog}) {
        for (const Case& c : cases) {
            st.standOpenMinute = static_cast<s16>(c.open);
            st.standCloseMinute = static_cast<s16>(c.close);
            gD.minuteOfDay = static_cast<s16>(c.minute);
            gD.openDialog = static_cast<s16>(dialog);
            FrameCommand = -1;
            ApplyForcedCommands();
            EXPECT_EQ(c.expected, FrameCommand) << dialog << " " << c.open << "-" << c.close << " at " << c.minute;
        }
    }
}

// The bento-and-soba dialog closes by the hours its button is offered by, so it never
// opens and closes in one frame: at a station without a soba counter those are the
// bento sellers' hours, whatever the stand hours; with a soba counter the stand hours.
TEST_F(FrameTest, BentoDialogClosesByTheHoursItsButtonFollows) {
    StationRecord& st = PutStation(40, "駅");
    st.standOpenMinute = 420;  // stands 07:00 to 19:00
    st.standCloseMinute = 1140;
    // The seller's hours are minutes 360 to 1320, both ends open, as the cases 359 and 1321 show.
    AddShop(7, 40, 6, 22);     // a bento seller 06:00 to 22:00
    gD.currentStation = 40;
    gD.situation = OutsideGates;
    gD.restState = 0;
    gD.activityMinutesLeft = 0;
    struct Case {
        int sobaKind, minute;
        bool open;
    };
    const Case cases[] = {
        {0, 380, true}, {0, 1200, true}, {0, 1320, true}, {0, 359, false}, {0, 1321, false},
        {1, 380, false}, {1, 420, true}, {1, 1200, false},
    };
    for (const Case& c : cases) {
        st.bentoSobaKind = static_cast<s16>(c.sobaKind);
        gD.minuteOfDay = static_cast<s16>(c.minute);
        gD.openDialog = NoDialog;
        gD.actionPanel = StationPanel;
        ResetFrameInput();
        DrawStationActionPanel();
        // The state of the panel's button 5 and the forced close must agree in every case, so the
        // dialog never opens and closes in one frame.
        EXPECT_EQ(c.open, keypadButtons[5].state == ButtonEnabled) << c.sobaKind << " at " << c.minute;
        gD.openDialog = BentoSobaDialog;
        FrameCommand = -1;
        ApplyForcedCommands();
        EXPECT_EQ(c.open ? -1 : 46, FrameCommand) << c.sobaKind << " at " << c.minute;
    }
    // Reset so the next test does not start with the dialog open.
    gD.openDialog = NoDialog;
}

TEST_F(FrameTest, ForcedCommandOverridesACommandDeliveredInTheSameFrame) {
    gD.actionPanel = TownPanel;
    gD.minuteOfDay = 45;
    Click(10 + 5, 539 + 5);
    // The Escape click alone would give 202, but at minute 45 on the town panel the forced 51
    // replaces it.
    EXPECT_EQ(51, Frame());
}

// ---- Recounted totals ----

TEST_F(FrameTest, TotalsAreRecountedFromThePerPlaceRecords) {
    gD.gotOff[810] = 11;
    gD.gotOff[809] = 10;   // not enough for a station
    gD.gotOff[851] = 11;
    gD.gotOff[880] = 12;
    gD.gotOff[881] = 11;   // neither station nor counted place
    gD.gotOff[811] = 1;
    gD.gotOff[1045] = 1;
    gD.gotOff[1046] = 1;
    gD.gotOff[812] = 1;
    gD.gotOff[901] = 1;
    gD.gotOff[1061] = 1;   // beyond the counted places
    gD.admissionTicket[0] = 1;   // place 0 does not count
    gD.admissionTicket[1] = 1;
    gD.admissionTicket[811] = 3;
    gD.admissionTicket[881] = 1;
    gD.stamped[0] = 723;
    gD.stamped[1199] = 801;
    gD.shopUsed[0] = 1;
    gD.shopUsed[249] = 1;
    gD.challengeState[49] = 1;
    gD.challengeState[50] = 1;   // 50..70 do not count
    gD.challengeState[71] = 2;
    gD.chargeFare = 500;
    gD.pathLength[1] = 2;
    gD.ticketFare[1] = 1000;
    gD.pathLength[2] = 1;       // no ticket in use
    gD.ticketFare[2] = 9999;
    gD.pathLength[0] = 5;       // the scratch slot does not count
    gD.ticketFare[0] = 7777;
    gD.moneyLeft = 1200;
    RecountJourneyTotals();
    // A station needs at least 11 get-offs: 810, 851 and 880 count, 809 with 10 does not.
    EXPECT_EQ(3, gD.gotOffStationCount);
    EXPECT_EQ(2, gD.gotOffCityPlaceCount);
    EXPECT_EQ(3 + 2 + 3, gD.gotOffPlaceTotal);
    EXPECT_EQ(2, gD.admissionTicketCount);
    EXPECT_EQ(2, gD.stampCount);
    EXPECT_EQ(2, collectedStampCount);
    EXPECT_EQ(2, gD.shopsUsedCount);
    EXPECT_EQ(2, usedShopCount);
    EXPECT_EQ(2, gD.linesCompletedCount);
    // The unsettled total is the 500 charge plus slot 1's fare of 1000, whose path length is 2;
    // slot 2 with length 1 and scratch slot 0 are left out, and 1200 less 1500 leaves -300.
    EXPECT_EQ(1500, gD.unsettledTotal);
    EXPECT_EQ(-300, gD.moneyAfterSettlement);
}

TEST_F(FrameTest, FrameRaisesFramesPerMinuteToOne) {
    gD.framesPerMinute = 0;
    Frame();
    // A frame raises a zero frames-per-minute to 1.
    EXPECT_EQ(1, gD.framesPerMinute);
}

}  // namespace
