// The inn's front desk: the checkout buttons offered by the time of day and by
// tomorrow's departure, the minutes they write for the dispatch, the confirm and back
// buttons, the room's scene picture and the words cleared every frame.
#include <string>

#include "screen_fixture.h"

namespace {

constexpr int kInn = 300;

// Each test starts with the desk open at the inn outside the gates, no room taken, no departure
// planned and the confirm word at 1. Run then draws one frame of the desk, and the tests read
// keypadButtons, gD.buttonRecord and the frame's targets.
class InnDeskTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Starts the day at minute 1260 (21:00), a time at which every hour button is offered.
        SetGameDate(7, 20, 3, 1260);
        // Station class 3 at place 300 is what gives room picture 69 in
        // RoomPictureByStationClassOrCityPlace.
        PutStation(kInn, "宿町", 0, 3).lodgingPrice = 5000;
        PutStation(90, "終点", 0, 2);
        gD.currentStation = kInn;
        gD.situation = OutsideGates;
        gD.actionPanel = TownPanel;
        gD.openDialog = InnFrontDeskDialog;
        gD.innStation = 0;
        gD.boardingWait = 0;
        gD.confirmWord = 1;
        // Marks left by an earlier test would otherwise carry over as marked hour buttons.
        for (s16& m : gD.keypadMarks) m = 0;
        // panelPlace names the station whose class or place chooses the room picture.
        panelPlace = kInn;
    }
    // Other suites' fixtures take the modes as a fresh journey leaves them.
    void TearDown() override {
        gD.openDialog = NoDialog;
        gD.situation = OutsideGates;
        gD.actionPanel = StationPanel;
        ScreenTest::TearDown();
    }
    static void Run() {
        ResetFrameInput();
        // Hour buttons' targets are placed relative to this origin, so their offset (1026, 120)
        // turns into (1316, 250) in HourButtonsByTheTimeOfDay.
        dialogOriginX = 290;
        dialogOriginY = 130;
        DrawInnFrontDeskDialog();
    }
    // A departure tomorrow from the inn's place at minute t on a segment.
    static void ChooseDeparture(int t, int segment, int trainClass = 0, int train = -1) {
        // Record 5 is overwritten whole, so no field from an earlier case carries over.
        StopRecord& s = timetable[5];
        s = {};
        s.station = kInn;
        s.trainClass = static_cast<s16>(trainClass);
        s.trainRecord = static_cast<s16>(train);
        s.departureMinute = static_cast<s16>(t);
        s.destination = 90;
        // A nonzero boardingWait is what makes the desk look at the departure;
        // DepartureWindowOffersButtonOne sets it back to 0 to see button one go.
        gD.boardingWait = 5;
        gD.plannedSegment = static_cast<s16>(segment);
    }
    static std::vector<int> Offered() {
        std::vector<int> out;
        const std::vector<Target> t = FrameTargets();
        // Every offered button registers two targets next to each other with the same command, so
        // stepping by two and checking each pair gives each command once, in drawing order.
        for (std::size_t i = 0; i < t.size(); i += 2) {
            EXPECT_EQ(t[i].command, t[i + 1].command);
            out.push_back(t[i].command);
        }
        return out;
    }
};

TEST_F(InnDeskTest, HourButtonsByTheTimeOfDay) {
    struct Case {
        int minute;
        std::vector<int> commands;
    };
    // An hour is offered while the clock is more than ten minutes before it: at 229 (03:49) 04:00
    // still counts, at 230 it does not. From 900 (15:00) the hours are taken as next morning's and
    // all come back, while 899 leaves only the back command 46.
    const Case cases[] = {
        {1260, {52, 53, 54, 55, 56, 57, 51, 46}},  // from 15:00 every hour
        {900, {52, 53, 54, 55, 56, 57, 51, 46}},
        {899, {46}},                                // 14:59: every hour is past
        {229, {52, 53, 54, 55, 56, 57, 51, 46}},   // 03:49
        {230, {53, 54, 55, 56, 57, 51, 46}},       // 03:50: ten minutes before 04:00
        {589, {51, 46}},
        {450, {56, 57, 51, 46}},                    // 07:30: 08:00, 09:00, 10:00
        {471, {57, 51, 46}},                        // 07:51: 09:00, 10:00
    };
    for (const Case& c : cases) {
        gD.minuteOfDay = static_cast<s16>(c.minute);
        Run();
        EXPECT_EQ(c.commands, Offered()) << c.minute;
    }
    // At 07:30 only 08:00, 09:00 and 10:00 remain; the records below hold them as 480, 540 and 600
    // in buttons 8, 9 and 3.
    gD.minuteOfDay = 450;
    Run();
    const int hours[10] = {0, 0, 0, 600, 0, 0, 0, 0, 480, 540};
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(hours[n], gD.buttonRecord[n]) << n;
    EXPECT_EQ(" 04:00", std::string(keypadButtons[4].line1));
    EXPECT_EQ(" 10:00", std::string(keypadButtons[3].line1));
    // Every hour button keeps its label; only its state and targets follow the time.
    EXPECT_EQ(ButtonNone, keypadButtons[4].state);  // labelled but not offered
    // Command 56 (08:00) has keys 9 and 72, and unlike the fixed buttons its place is shifted by
    // the dialog origin (290, 130).
    EXPECT_EQ((Target{9, 56, 290 + 1026, 130 + 120, 260, 180}), TargetsOf(56)[0]);
    EXPECT_EQ((Target{72, 56, 290 + 1026, 130 + 120, 260, 180}), TargetsOf(56)[1]);
    EXPECT_EQ((Target{4, 51, 290 + 1302, 130 + 520, 260, 180}), TargetsOf(51)[0]);
}

TEST_F(InnDeskTest, MarkOfAnHourNoLongerOfferedIsCleared) {
    // Marks on the 08:00 and 09:00 buttons. At 07:30 both hours are offered and keep their marks;
    // at 07:51 08:00 is past, so only its mark is cleared.
    gD.keypadMarks[8] = 1;
    gD.keypadMarks[9] = 1;
    gD.minuteOfDay = 450;
    Run();
    EXPECT_EQ(1, gD.keypadMarks[8]);
    gD.minuteOfDay = 471;
    Run();
    EXPECT_EQ(0, gD.keypadMarks[8]);
    EXPECT_EQ(1, gD.keypadMarks[9]);
}

TEST_F(InnDeskTest, DepartureWindowOffersButtonOne) {
    struct Case {
        int minute;
        bool offered;
        int checkout;
        const char* note;
    };
    // Checkout is thirty minutes before departure and is offered only for departures from 121 to
    // 630, that is checkouts from 01:31 to 10:00. Minutes of 1440 or more are taken within the
    // day: 1872 becomes 432 and checks out at 402, while 1530 becomes 90 and is refused like 120.
    const Case cases[] = {
        {432, true, 402, "（06:42）"},   // 07:12
        {121, true, 91, "（01:31）"},    // 02:01
        {630, true, 600, "（10:00）"},   // 10:30
        {120, false, 0, ""},
        {631, false, 0, ""},
        {660, false, 0, ""},             // 11:00
        {1530, false, 0, ""},            // 25:30 counts as 01:30
        {1872, true, 402, "（06:42）"},  // 31:12 counts as 07:12
        {-5, false, 0, ""},
    };
    for (const Case& c : cases) {
        ChooseDeparture(c.minute, 12, 1);
        Run();
        const KeypadButton& b = keypadButtons[1];
        EXPECT_EQ(c.offered ? ButtonEnabled : ButtonNone, b.state) << c.minute;
        // The record holds the checkout minute, or 0 when button one is not offered.
        EXPECT_EQ(c.checkout, gD.buttonRecord[1]) << c.minute;
        EXPECT_EQ(c.note, std::string(b.note)) << c.minute;
        if (!c.offered) {
            EXPECT_TRUE(TargetsOf(49).empty());
            continue;
        }
        EXPECT_EQ("乗車予定時刻の", std::string(b.line1));
        EXPECT_EQ("　　　　30分前", std::string(b.line2));
        const std::vector<Target> t = TargetsOf(49);
        ASSERT_EQ(2u, t.size());
        // Unlike the hour buttons, button one's targets are not shifted by the dialog origin.
        EXPECT_EQ((Target{2, 49, 1040, 650, 260, 180}), t[0]);
        EXPECT_EQ((Target{79, 49, 1040, 650, 260, 180}), t[1]);
        EXPECT_EQ(49, FrameTargets()[0].command);  // before the hour buttons
    }
    // With no boarding planned, button one goes even though timetable record 5 still holds a
    // departure inside the window.
    gD.boardingWait = 0;
    Run();
    EXPECT_EQ(ButtonNone, keypadButtons[1].state);
}

TEST_F(InnDeskTest, ButtonOneNamesTheBoardingBySegmentClass) {
    struct Case {
        int segment;
        int situation;
        const char* line1;
    };
    // The first word of button one follows the segment and the situation: segment 12 keeps the
    // same word inside the gates, while segments 301 and 401 change with it.
    const Case cases[] = {
        {12, OutsideGates, "乗車予定時刻の"},
        {12, InsideGates, "乗車予定時刻の"},   // the railway keeps its fixed label
        {211, OutsideGates, "乗船予定時刻の"},
        {281, FerryWaitingRoom, "乗船待ち時刻の"},
        {301, InsideGates, "搭乗待ち時刻の"},
        {301, AtInn, "搭乗予定時刻の"},
        {401, OutsideGates, "乗車予定時刻の"},
        {401, InsideGates, "乗車待ち時刻の"},
    };
    for (const Case& c : cases) {
        ChooseDeparture(500, c.segment, 3, -1);
        gD.situation = static_cast<s16>(c.situation);
        Run();
        EXPECT_EQ(c.line1, std::string(keypadButtons[1].line1)) << c.segment << " " << c.situation;
    }
}

TEST_F(InnDeskTest, ConfirmButtonOnlyWithAMarkAndPressedWhilePending) {
    Run();
    EXPECT_EQ("　チェックインする", std::string(keypadButtons[10].line1));
    EXPECT_EQ(ButtonNone, keypadButtons[10].state);
    EXPECT_TRUE(TargetsOf(48).empty());
    // Confirm is offered only when confirmWord is 2; with 1 it is labelled but gives no targets.
    gD.confirmWord = 2;
    Run();
    EXPECT_EQ(ButtonEnabled, keypadButtons[10].state);
    const std::vector<Target> t = TargetsOf(48);
    ASSERT_EQ(2u, t.size());
    EXPECT_EQ((Target{11, 48, 1040, 850, 536, 135}), t[0]);
    EXPECT_EQ((Target{82, 48, 1040, 850, 536, 135}), t[1]);
    // While its command is pending, confirm is drawn pressed and registers no targets, so it
    // cannot be sent again that frame.
    PendingCommand = 48;
    Run();
    EXPECT_EQ(ButtonPressed, keypadButtons[10].state);
    EXPECT_TRUE(TargetsOf(48).empty());
}

TEST_F(InnDeskTest, CheckoutAndBackButtonsStayEnabledWhilePending) {
    ChooseDeparture(432, 12);
    // Unlike confirm, button one, the hour buttons and back keep both targets while their own
    // command is pending.
    for (const int pending : {49, 52, 46}) {
        PendingCommand = pending;
        Run();
        EXPECT_EQ(2u, TargetsOf(pending).size()) << pending;
    }
    // Button one comes first, then 04:00 to 09:00 as 52 to 57, then 10:00 as 51 and back as 46.
    const std::vector<int> order = {49, 52, 53, 54, 55, 56, 57, 51, 46};
    EXPECT_EQ(order, Offered());
    EXPECT_EQ((Target{52, 46, 1592, 850, 260, 180}), TargetsOf(46)[0]);
    EXPECT_EQ((Target{83, 46, 1592, 850, 260, 180}), TargetsOf(46)[1]);
}

TEST_F(InnDeskTest, WithARoomTheDeskChangesTheTimeAndLeadsBackToTheRoom) {
    // With a room taken at this inn, button 10 changes the checkout time and button 11 enters the
    // room; with none, button 11 is back and its second line is empty.
    gD.innStation = kInn;
    Run();
    EXPECT_EQ("　ﾁｪｯｸｱｳﾄ時刻を変更", std::string(keypadButtons[10].line1));
    EXPECT_EQ("　部屋に入る", std::string(keypadButtons[11].line1));
    EXPECT_EQ("　", std::string(keypadButtons[11].line2));
    gD.innStation = 0;
    Run();
    EXPECT_EQ(" 戻　る", std::string(keypadButtons[11].line1));
    EXPECT_EQ("", std::string(keypadButtons[11].line2));
    // The keypad in use runs from button 1 to button 11.
    EXPECT_EQ(1, firstButton);
    EXPECT_EQ(11, lastButton);
}

TEST_F(InnDeskTest, RoomPictureByStationClassOrCityPlace) {
    const struct {
        int place;
        int stationClass;
        int picture;
    } cases[] = {{300, 1, 54}, {300, 2, 54}, {300, 3, 69}, {300, 9, 69}, {1010, 9, 54}, {1000, 9, 69}};
    // At place 300 the picture follows the station class (1 and 2 give 54, 3 and 9 give 69), while
    // places 1010 and 1000 give 54 and 69 whatever the class.
    for (const auto& c : cases) {
        PutStation(c.place, "宿", 0, c.stationClass);
        panelPlace = c.place;
        // Cleared before each run so a value left by the last case cannot pass the check.
        innScenePicture = 0;
        Run();
        EXPECT_EQ(c.picture, innScenePicture) << c.place << " " << c.stationClass;
    }
}

TEST_F(InnDeskTest, WordsClearedAndTheClockRaisesFramesPerMinute) {
    // Marker values in every word show which ones the desk clears each frame.
    for (int i = 0; i < 19; ++i) gD.buttonCode[i] = static_cast<s16>(100 + i);
    for (s16& r : gD.buttonRecord) r = 77;
    gD.framesPerMinute = 0;
    gD.minuteOfDay = 580;
    Run();
    // A frames-per-minute of 0 comes out as 1 after one run of the desk.
    EXPECT_EQ(1, gD.framesPerMinute);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(0, gD.buttonCode[i]) << i;
    for (int i = 12; i < 19; ++i) EXPECT_EQ(100 + i, gD.buttonCode[i]) << i;  // preselections and carrying room
    // At 580 (09:40) only 10:00 is still offered, so only button 3 keeps a record, 600; every
    // other entry drops to 0.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(i == 3 ? 600 : 0, gD.buttonRecord[i]) << i;
}

TEST_F(InnDeskTest, OverlayPhaseStepsWhenThePlaceChanges) {
    // The phase steps once when scenePhaseInput differs from the inn's place; the second run, with
    // the place already recorded, leaves it at 2.
    gD.scenePhase = 1;
    gD.scenePhaseInput = 0;
    Run();
    EXPECT_EQ(2, gD.scenePhase);
    EXPECT_EQ(kInn, gD.scenePhaseInput);
    Run();
    EXPECT_EQ(2, gD.scenePhase);
}

TEST_F(InnDeskTest, TheFrameDrawsTheDeskAndDeliversTheBackButton) {
    gD.mapView = CityMapA;
    gD.minuteOfDay = 1260;
    // A whole frame through the main loop; two targets for command 52 show the desk was drawn with
    // 04:00 offered at 21:00.
    Frame();
    EXPECT_EQ(2u, TargetsOf(52).size());
    // The period key: pressed in the frame of its release, delivered two frames later.
    PushKey(SDL_SCANCODE_PERIOD, true);
    EXPECT_EQ(-1, Frame());
    PushKey(SDL_SCANCODE_PERIOD, false);
    EXPECT_EQ(-1, Frame());
    EXPECT_EQ(ButtonPressed, keypadButtons[11].state);
    EXPECT_EQ(-1, Frame());
    EXPECT_EQ(46, Frame());
}

}  // namespace
