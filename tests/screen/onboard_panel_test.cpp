/*
 * Tests the on-board action panel's keypad: what each button shows and which buttons receive hit
 * targets, depending on the segment's vehicle class, the situation, service-hour windows, ship
 * facilities, stamps and the parts of a dividing train. The fixture builds stations 10 to 12 and
 * five segments, puts train 5 with sales and dining car, and places the player riding between 10
 * and 11 at minute 660. Each case sets globals and then calls RunPanel, which redraws the panel on
 * a fresh frame input. ViewOf and TargetButtons read back the button texts and the hit table.
 */
#include "panel_check.h"

#include "rules/timetable.h"

namespace {

// A limited express on segment 100 (class 0), a railway ferry on 211 (class 1), a
// ferry on 281 (class 2), an aircraft on 301 (class 3) and a bus on 400 (class 5).
class OnBoardKeypadTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        PutStation(10, "函館");
        PutStation(11, "青森", 0, 0);
        PutStation(12, "大沼", 0, 8);
        // Every segment joins 10 and 11 with the same values, so cases differ only by segment
        // number, which the class list above ties to the kind of vehicle.
        for (int seg : {100, 211, 281, 301, 400}) PutSegment(seg, 10, 11, 1, 1130);
        TrainRecord& t = PutTrain(5, 1, 0);
        t.hasOnBoardSales = 1;
        t.hasDiningCar = 1;
        // The window 600 to 900 is 10:00 to 15:00; the sales and dining windows in the hours test
        // are derived from these two values.
        t.serviceStartMinute = 600;
        t.serviceEndMinute = 900;
        SetGameDate(7, 23, 1, 660);
        gD.situation = RunningBetweenStations;
        gD.actionPanel = OnBoardPanel;
        gD.currentTrain = 5;
        gD.rideClass = 0;
        gD.currentSegment = 100;
        gD.moveOrigin = 10;
        gD.rideStartStation = 9;
        gD.nextStation = 11;
        gD.moveFinalDestination = 11;
        gD.trainArrivesHere = 1;
        gD.diningCarMinutes = 0;
        gD.showerMinutes = 0;
        gD.keypadMarks[1] = 0;
        // Cleared so that no stamp button and no dividing-train part buttons carry over from an
        // earlier test.
        onBoardStampStation = -1;
        sameKeyTrainCount = 0;
    }
    // The ship services measure their windows from the leg's start and arrival minutes, so each
    // ferry case sets all three together.
    static void Ferry(int segment, int start, int arrival) {
        gD.currentSegment = static_cast<s16>(segment);
        gD.moveStartMinute = static_cast<s16>(start);
        gD.arrivalMinute = static_cast<s16>(arrival);
    }
};

TEST_F(OnBoardKeypadTest, BusyShowsOnlyTheRunningServiceOnButtonOne) {
    struct Case {
        int dining, shower, segment;
        const char* line1;
    };
    // With both counters running (second case), the dining text wins over the shower. On segment
    // 281 the same dining counter reads as a ship's dining room, 食堂, instead of 食堂車.
    const Case cases[] = {
        {0, 15, 100, "シャワーを"}, {10, 15, 100, "食堂車を"}, {10, 0, 281, "食堂を"}};
    for (const Case& c : cases) {
        gD.diningCarMinutes = static_cast<s16>(c.dining);
        gD.showerMinutes = static_cast<s16>(c.shower);
        gD.currentSegment = static_cast<s16>(c.segment);
        gD.keypadMarks[1] = 1;
        RunPanel(DrawOnBoardPanel);
        EXPECT_EQ((ButtonView{ButtonBusy, c.line1, "　　利用中です", "", ""}), ViewOf(1)) << c.line1;
        for (int n = 2; n <= 9; ++n) EXPECT_EQ((ButtonView{ButtonNone, "", "", "", ""}), ViewOf(n)) << n;
        // No hit target is declared while a service is running, so no button can be pressed.
        EXPECT_EQ(0, hitCount);
    }
}

TEST_F(OnBoardKeypadTest, GetOffButtonByPlaceAndVehicle) {
    struct Case {
        int situation, segment, mark, arrivesHere, moveOrigin, plannedSegment;
        ButtonView view;
    };
    // When stopped with moveOrigin 9, the same as rideStartStation, the text is "やっぱり" and the
    // verb follows plannedSegment (281 gives 下船). Origin 10 with trainArrivesHere 0 gives "ここで".
    // While moving, the noun and verb come from the current segment. A set mark shows the armed
    // text with its cancel note, and trainArrivesHere 0 while running turns button 1 into the
    // inert "terminal next" notice.
    const Case cases[] = {
        {StoppedAtStation, 100, 0, 1, 9, 100, {ButtonEnabled, "やっぱり", "　　　下車する", "", ""}},
        {StoppedAtStation, 100, 0, 1, 9, 281, {ButtonEnabled, "やっぱり", "　　　下船する", "", ""}},
        {StoppedAtStation, 100, 0, 0, 10, 100, {ButtonEnabled, "ここで", "　　　下車する", "", ""}},
        {RunningBetweenStations, 281, 0, 1, 10, 0, {ButtonEnabled, "次の港で", "　　　下船する", "", ""}},
        {RunningBetweenStations, 301, 0, 1, 10, 0, {ButtonEnabled, "次の空港で", "　　　降機する", "", ""}},
        {ArrivingSoon, 211, 0, 1, 10, 0, {ButtonEnabled, "次の停車駅で", "　　　下船する", "", ""}},
        {PassingStation, 100, 1, 1, 10, 0,
         {ButtonEnabled, "次の停車駅で", "　　下車します", "", "（再選択で解除）"}},
        {RunningBetweenStations, 100, 1, 0, 10, 0, {ButtonNone, "次は", "　　終点です", "", ""}},
    };
    for (const Case& c : cases) {
        gD.situation = static_cast<s16>(c.situation);
        gD.currentSegment = static_cast<s16>(c.segment);
        gD.keypadMarks[1] = static_cast<s16>(c.mark);
        gD.trainArrivesHere = static_cast<s16>(c.arrivesHere);
        gD.moveOrigin = static_cast<s16>(c.moveOrigin);
        gD.plannedSegment = static_cast<s16>(c.plannedSegment);
        PutStation(9, "起点");
        RunPanel(DrawOnBoardPanel);
        EXPECT_EQ(c.view, ViewOf(1)) << c.situation << " " << c.segment;
        const std::vector<int> t = TargetButtons();
        // Button 1 holds the first hit target exactly when it is enabled.
        EXPECT_EQ(c.view.state == ButtonEnabled, !t.empty() && t[0] == 1);
    }
}

TEST_F(OnBoardKeypadTest, BusStopAtAPlaceOfClassEightOrMore) {
    gD.currentSegment = 400;
    // Station 12 was put with 8 as its last argument and station 11 with 0, so only the bus ride
    // to 12 speaks of a stop, 停留所.
    gD.moveFinalDestination = 12;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ("次の停留所で", ViewOf(1).line1);
    gD.moveFinalDestination = 11;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ("次の停車駅で", ViewOf(1).line1);
}

TEST_F(OnBoardKeypadTest, TrainSalesAndDiningCarFollowTheServiceHours) {
    gD.rideClass = 1;
    struct Case {
        int minute;
        bool sales, dining;
    };
    // Sales from 10:15 to before 14:30, dining from 10:25 to before 14:00.
    const Case cases[] = {{614, false, false}, {615, true, false}, {625, true, true},
                          {839, true, true},   {840, true, false}, {870, false, false}};
    for (const Case& c : cases) {
        gD.minuteOfDay = static_cast<s16>(c.minute);
        RunPanel(DrawOnBoardPanel);
        EXPECT_EQ(c.sales ? "車内販売を" : "車内販売は", ViewOf(7).line1) << c.minute;
        EXPECT_EQ(c.dining ? "食堂車を" : "食堂車は", ViewOf(4).line1) << c.minute;
        // Button 1 comes first, then sales (7) before dining (4), whatever the button numbers.
        std::vector<int> expected = {1};
        if (c.sales) expected.push_back(7);
        if (c.dining) expected.push_back(4);
        EXPECT_EQ(expected, TargetButtons()) << c.minute;
    }
    // Late at night every train service is closed.
    trainTable[5].serviceStartMinute = 0;
    trainTable[5].serviceEndMinute = 1439 + 90;
    // Minute 1431 lies inside 0..1529, yet only button 1 gets a target, so the late-night closing
    // overrides the window.
    gD.minuteOfDay = 1431;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ((std::vector<int>{1}), TargetButtons());
    // An ordinary train offers neither.
    gD.rideClass = 0;
    gD.minuteOfDay = 700;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ(ButtonView{}.line1, ViewOf(7).line1);
    EXPECT_EQ(ButtonView{}.line1, ViewOf(4).line1);
}

// A service end more than 12 hours ahead counts as reached: the sales show "準備中"
// until 12 hours before the end, as the sales dialog's own check closes it.
TEST_F(OnBoardKeypadTest, SalesEndMoreThanTwelveHoursAheadCountsAsReached) {
    gD.rideClass = 1;
    trainTable[5].serviceStartMinute = 300;
    trainTable[5].serviceEndMinute = 1400;  // sales until 1370
    // Sales end at 1400 − 30 = 1370. At 649 that end is 721 minutes ahead, more than 720, so the
    // button shows 準備中. At 650 the gap is exactly 720 and the button opens.
    gD.minuteOfDay = 649;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ((ButtonView{ButtonNone, "車内販売は", "　　準備中です", "", ""}), ViewOf(7));
    gD.minuteOfDay = 650;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ(ButtonEnabled, ViewOf(7).state);
}

TEST_F(OnBoardKeypadTest, RailwayFerryServicesOpenAndCloseAlongTheLeg) {
    Ferry(211, 600, 830);
    // A stamp place and one card make the stamp button (2) available on this railway ferry.
    onBoardStampStation = 1050;
    gD.stampCards = 1;
    struct Case {
        int minute;
        std::vector<int> enabled;
    };
    // Shower from the departure until 13:40, stamp 10:01 to 13:45, dining 10:10 to
    // 13:20, stall until 13:35.
    const Case cases[] = {
        {600, {1, 7, 3}},       {601, {1, 7, 3, 2}}, {610, {1, 7, 4, 3, 2}}, {800, {1, 7, 3, 2}},
        {815, {1, 3, 2}},       {820, {1, 2}},       {824, {1, 2}},       {825, {1}},
    };
    // Against the 600 to 830 leg: stamp runs from start + 1 to arrival − 5, shower to arrival −
    // 10, stall to arrival − 15 and dining from start + 10 to arrival − 30. Targets come in the
    // order 1, 7, 4, 3, 2.
    for (const Case& c : cases) {
        gD.minuteOfDay = static_cast<s16>(c.minute);
        RunPanel(DrawOnBoardPanel);
        EXPECT_EQ(c.enabled, TargetButtons()) << c.minute;
    }
    // At the departure minute stamp and dining are still closed, while shower and stall are
    // already open.
    gD.minuteOfDay = 600;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ((ButtonView{ButtonNone, "スタンプは", "　　準備中です", "", ""}), ViewOf(2));
    EXPECT_EQ((ButtonView{ButtonNone, "食堂は", "　　準備中です", "", ""}), ViewOf(4));
    EXPECT_EQ((ButtonView{ButtonEnabled, "シャワーを", "　　　利用する", "", ""}), ViewOf(3));
    EXPECT_EQ((ButtonView{ButtonEnabled, "売店を", "　　　利用する", "", ""}), ViewOf(7));
}

TEST_F(OnBoardKeypadTest, FerryShowerWaitsTwoMinutesAndSomeShipsHaveNoDiningRoom) {
    Ferry(281, 600, 830);
    gD.minuteOfDay = 601;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ("シャワーは", ViewOf(3).line1);
    EXPECT_EQ(ButtonView{}.line1, ViewOf(2).line1);  // no stamp on a ferry
    gD.minuteOfDay = 602;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ("シャワーを", ViewOf(3).line1);
    // With onBoardStampStation at 1068 or 1069, the dining button reads as absent rather than
    // closed.
    for (int place : {1068, 1069}) {
        onBoardStampStation = place;
        gD.minuteOfDay = 700;
        RunPanel(DrawOnBoardPanel);
        EXPECT_EQ((ButtonView{ButtonNone, "食堂は", "　　ありません", "", ""}), ViewOf(4)) << place;
    }
    // Segments beyond the listed ones offer no ship services.
    Ferry(289, 600, 830);
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ(ButtonView{}.line1, ViewOf(3).line1);
    EXPECT_EQ(ButtonView{}.line1, ViewOf(4).line1);
    EXPECT_EQ(ButtonView{}.line1, ViewOf(7).line1);
}

TEST_F(OnBoardKeypadTest, LegTowardsAJunctionHasNoEndAndOneFromItHasBegun) {
    Ferry(281, 600, 700);
    // Toward next station 1075 the windows get no end, so at 695, five minutes before arrival, all
    // four ship services stay open.
    gD.nextStation = 1075;
    gD.moveOrigin = 10;
    gD.minuteOfDay = 695;  // past the plain end of every window
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ((std::vector<int>{1, 7, 4, 3}), TargetButtons());
    gD.nextStation = 11;
    // From origin 1080 the windows count as begun, so 690, ten minutes before the leg starts,
    // still opens them.
    gD.moveOrigin = 1080;
    Ferry(281, 700, 1000);
    gD.minuteOfDay = 690;  // before the plain start of the windows
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ((std::vector<int>{1, 7, 4, 3}), TargetButtons());
}

TEST_F(OnBoardKeypadTest, StampOncePerShipAndOnlyWithACardToStamp) {
    Ferry(211, 600, 830);
    gD.minuteOfDay = 700;
    onBoardStampStation = 1050;
    gD.stamped[1050] = 723;
    gD.stampCards = 2;
    RunPanel(DrawOnBoardPanel);
    // Any nonzero stamped entry for the place makes the button inert, with the already-stamped
    // note.
    EXPECT_EQ((ButtonView{ButtonNone, "スタンプを", "　　　　　押す", "", "(すでに押印済み)"}), ViewOf(2));
    gD.stamped[1050] = 0;
    gD.stampCards = 0;
    gD.stampSpacesLeft = 0;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ((ButtonView{ButtonNone, "スタンプを", "　　　　　押す", "", ""}), ViewOf(2));
    // Free spaces alone make the button usable even with no cards.
    gD.stampSpacesLeft = 3;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ(ButtonEnabled, ViewOf(2).state);
    // 50 is button 2's key command (48 + 2), so the button is drawn as pressed.
    PendingCommand = 50;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ(ButtonPressed, ViewOf(2).state);
}

TEST_F(OnBoardKeypadTest, PartsOfADividingTrainTakeButtonsEightNineFiveAndSix) {
    PutStation(20, "稚内");
    PutStation(21, "網走");
    struct PartStop {
        int trainNumber, trainClass, trainId, destination;
        const char* line2;
    };
    const PartStop parts[] = {
        {321, 0, 0, 20, ""},
        {10337, 0, 10337, 20, "(337D(浜頓別経由))"},
        {10337, 0, 1, 21, "(337D(幌延経由))"},
        {-23456, 0, 0, 20, "(3456M)"},
        {725, 1, 0, 21, "(725ﾚ)"},
    };
    for (int k = 0; k < 5; ++k) {
        timetable[100 + k] = {};
        timetable[100 + k].trainNumber = static_cast<s16>(parts[k].trainNumber);
        timetable[100 + k].trainClass = static_cast<s16>(parts[k].trainClass);
        timetable[100 + k].trainId = parts[k].trainId;
        timetable[100 + k].destination = static_cast<s16>(parts[k].destination);
        sameKeyTrains.stops[k] = static_cast<s16>(100 + k);
    }
    // A count of 3 turns entries 1 and 2 into buttons 8 and 9; entry 0 gets no button. A count of
    // 5 adds entries 3 and 4 as buttons 5 and 6.
    sameKeyTrainCount = 3;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ((std::vector<int>{1, 8, 9}), TargetButtons());
    EXPECT_EQ((ButtonView{ButtonEnabled, "稚内 ゆき", parts[1].line2, "　　　の車両に移る", ""}), ViewOf(8));
    EXPECT_EQ((ButtonView{ButtonEnabled, "網走 ゆき", parts[2].line2, "　　　の車両に移る", ""}), ViewOf(9));
    sameKeyTrainCount = 5;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ((std::vector<int>{1, 8, 9, 5, 6}), TargetButtons());
    EXPECT_EQ(parts[3].line2, ViewOf(5).line2);
    EXPECT_EQ(parts[4].line2, ViewOf(6).line2);
    // With a count of 1 no part button appears.
    sameKeyTrainCount = 1;
    RunPanel(DrawOnBoardPanel);
    EXPECT_EQ((std::vector<int>{1}), TargetButtons());
}

}  // namespace
