// The ride panel and the walk and taxi information.
#include "place_panels_fixture.h"

namespace {

// Colour the class word "急行" must be drawn in for an express train. The express test checks it on
// that item.
const std::uint32_t kClassRed = Colour(192, 0, 0);

class RidePanelTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        PutStation(100, "札幌", 5);
        PutStation(110, "白石", 5);
        PutStation(200, "旭川", 20);
        PutStation(1080, "分岐", 20);
        PutStation(1071, "分岐点", 20);
        PutStation(300, "小樽", 20);
        PutLine(3, "函館本線");
        PutSegment(20, 100, 110, 3, 50);
        StopRecord& s = PutStop(5);
        s.station = 100;
        s.trainNumber = 21234;
        // Class 0 with no train record (-1), so the first ride line is built from the class word
        // and the train number alone.
        s.trainClass = 0;
        s.trainRecord = -1;
        // 1505 minutes is 25:05. The stopped sign shows it as "(01:05発)", so the time wraps past
        // midnight.
        s.departureMinute = 1505;
        s.segment = 20;
        s.destination = 200;
        gD.situation = RunningBetweenStations;
        gD.actionPanel = OnBoardPanel;
        gD.currentStation = 100;
        gD.moveFinalDestination = 110;
        gD.moveOrigin = 100;
        gD.nextStation = 110;
        gD.boardingWait = 5;
        gD.plannedSegment = 20;
        gD.currentSegment = 20;
        // A non-zero following stop is what brings in the three ride lines.
        // WithoutFollowingStopOnlyTheSignAndWord sets it to 0 and gets only four texts.
        gD.followingStops[0] = 6;
        gD.trainArrivesHere = 1;
        gD.restState = 0;
        // -1 draws no vessel-name line. VehicleOfItsOwnIsNamed sets station 950 here to get one.
        onBoardStampStation = -1;
    }
};

// Stopped, the panel names the current station 100 and its departure time. Running, it names the
// next station 110 and the leg from moveOrigin to nextStation. The label, panelPlace and the
// top-right line all switch with the situation alone.
TEST_F(RidePanelTest, SignShowsTheStationWhereTheTrainStandsOrItsNextStop) {
    gD.situation = StoppedAtStation;
    DrawRidePanel();
    ExpectAt(Item("ただいま"), 1020, 46, JNRF44);
    EXPECT_EQ(100, panelPlace);
    ExpectRightAligned(Item("(01:05発)"), 1900, 10, JNRF28);
    gD.situation = RunningBetweenStations;
    DrawRidePanel();
    ExpectAt(Item(" つぎは"), 1020, 46, JNRF44);
    EXPECT_EQ(110, panelPlace);
    ExpectRightAligned(Item("札幌 － 白石 間"), 1900, 10, JNRF28);
}

// Each case fixes the goal type, the situation and whether the train runs on past the stop. Where
// a terminus line is added, the label moves up to y 16. Under AllMunicipalities it also shrinks:
// for example, ArrivingSoon with no continuation puts "まもなく" at (1016, 12) in JNRF36.
TEST_F(RidePanelTest, LabelsTowardsTheLastStop) {
    struct Label {
        const char* text;
        int x, y, font;
    };
    struct Case {
        int situation, goal, continues;
        std::vector<Label> labels;
    };
    const Case cases[] = {
        {StoppedAtStation, AllLines, 0, {{"ただいま", 1020, 46, JNRF44}}},
        {StoppedAtStation, AllMunicipalities, 0, {{"ただいま", 1020, 16, JNRF44}}},
        {PassingStation, AllMunicipalities, 1, {{" つぎは", 1020, 16, JNRF44}}},
        {ArrivingSoon, AllLines, 1, {{"まもなく", 1020, 46, JNRF44}}},
        {RunningBetweenStations, AllLines, 0, {{" つぎは", 1020, 16, JNRF44}, {"　　終着", 1020, 66, JNRF36}}},
        {PassingPoint, AllMunicipalities, 0, {{"つぎは", 1020, 12, JNRF36}, {"　終着", 1110, 36, JNRF32}}},
        {ArrivingSoon, AllLines, 0, {{"まもなく", 1020, 16, JNRF44}, {"　　終着", 1020, 66, JNRF36}}},
        {ArrivingSoon, AllMunicipalities, 0, {{"まもなく", 1016, 12, JNRF36}, {"　終着", 1116, 36, JNRF32}}},
    };
    for (const Case& c : cases) {
        GoalType = c.goal;
        gD.situation = static_cast<s16>(c.situation);
        gD.trainArrivesHere = static_cast<s16>(c.continues);
        DrawRidePanel();
        for (const Label& l : c.labels) ExpectAt(Item(l.text), l.x, l.y, l.font);
        // A terminus label must appear exactly in the cases that list two labels. The situation is
        // streamed so that a failing case can be told apart.
        EXPECT_EQ(c.labels.size() == 1, !HasText("　　終着") && !HasText("　終着")) << c.situation;
    }
}

// Per these cases, 21234 and -21234 both give "1234M", 11234 gives "1234D", 1234 gives "1234ﾚ" and
// 20000 gives a padded "0D". The destination line stays "旭川 ゆき" throughout.
TEST_F(RidePanelTest, LocalTrainShowsClassAndTrainNumber) {
    struct Case {
        int number;
        const char* line1;
    };
    for (const Case& c : {Case{21234, "普通  1234M"}, Case{11234, "普通  1234D"}, Case{1234, "普通  1234ﾚ"},
                          Case{-21234, "普通  1234M"}, Case{20000, "普通     0D"}}) {
        timetable[5].trainNumber = static_cast<std::int16_t>(c.number);
        DrawRidePanel();
        ExpectRightAligned(Item(c.line1), 1900, 108, JNRF28);
        ExpectRightAligned(Item("旭川 ゆき"), 1900, 144, JNRF32);
    }
}

// Stops 5 and 6 share station 100 and trainId 99 but carry different named train records, so the
// ride line lists the shared names. The red class word sits at the left edge of the whole
// right-aligned line: its x is 1900 less the width of "急行 " plus the names.
TEST_F(RidePanelTest, ExpressWithSharedServiceListsTheTrainsAfterTheRedClass) {
    PutNamedTrain(7, "まりも", 0);
    PutNamedTrain(8, "ニセコ", 0);
    stationTable[100].firstStop = 5;
    stationTable[100].lastStop = 6;
    StopRecord& a = timetable[5];
    a.trainClass = 2;
    a.trainRecord = 7;
    a.trainId = 99;
    StopRecord& b = PutStop(6);
    b = a;
    b.trainRecord = 8;
    DrawRidePanel();
    // The expected names come from the same listing function. The test therefore checks placement
    // and colour, not the wording of the list.
    char names[64];
    ListTrainNamesForStop(5, names);
    ASSERT_STRNE("", names);
    const std::string whole = std::string("急行 ") + names;
    ExpectAt(Item("急行"), 1900 - Width(whole.c_str(), JNRF28), 108, JNRF28, kClassRed);
    ExpectRightAligned(Item(names), 1900, 108, JNRF28);
}

// Whatever it held before, sameKeyTrainCount is cleared when the stop has no shared id. It is set
// to 1 when trainId 99 matches only stop 5. It is cleared again when there is no following stop.
TEST_F(RidePanelTest, TrainPartListIsRefilledOnlyForASharedService) {
    sameKeyTrainCount = 3;
    DrawRidePanel();
    EXPECT_EQ(0, sameKeyTrainCount);
    timetable[5].trainId = 99;
    DrawRidePanel();
    EXPECT_EQ(1, sameKeyTrainCount);
    gD.followingStops[0] = 0;
    sameKeyTrainCount = 3;
    DrawRidePanel();
    EXPECT_EQ(0, sameKeyTrainCount);
}

TEST_F(RidePanelTest, ServiceViaHamatonbetsuNamesItsRoute) {
    // This trainId adds the route note "(浜頓別経由)" after the destination.
    timetable[5].trainId = 10337;
    DrawRidePanel();
    ExpectRightAligned(Item("旭川 ゆき(浜頓別経由)"), 1900, 144, JNRF32);
}

// Rest states 11 to 14 each add a green booked-car line at y 188. State 15 adds none, which leaves
// seven texts.
TEST_F(RidePanelTest, BookedCarLine) {
    const std::uint32_t green = Colour(0, 96, 0);
    struct Case {
        int rest;
        const char* text;
    };
    for (const Case& c : {Case{11, "グリーン車 乗車中"}, Case{12, "Ａ寝台車 乗車中"}, Case{13, "Ｂ寝台車 乗車中"},
                          Case{14, "指定席車 乗車中"}}) {
        gD.restState = static_cast<s16>(c.rest);
        DrawRidePanel();
        ExpectRightAligned(Item(c.text), 1900, 188, JNRF28, green);
    }
    gD.restState = 15;
    DrawRidePanel();
    EXPECT_EQ(7u, Texts().size());  // label, sign, sign line, word and the three ride lines
}

TEST_F(RidePanelTest, WithoutFollowingStopOnlyTheSignAndWord) {
    // With no following stop, only the label, the station padded to " 白  石", an empty sign line
    // and the ride word remain.
    gD.followingStops[0] = 0;
    DrawRidePanel();
    EXPECT_EQ((std::vector<std::string>{" つぎは", " 白  石", "", "◎ 乗車中 ◎"}), Texts());
}

TEST_F(RidePanelTest, SegmentTwoThirtyOneShowsTheLineName) {
    PutSegment(231, 100, 110, 3, 50);
    gD.plannedSegment = 231;
    timetable[5].segment = 231;
    timetable[5].trainClass = 3;  // no train record: the line name, all black
    DrawRidePanel();
    ExpectRightAligned(Item("函館本線"), 1900, 108, JNRF28);
}

// Off the national line, the first ride line is the line name with a trailing space. The leg
// replaces the junction place 1080: with origin and next both 1080 it runs from rideStartStation
// 300 to moveFinalDestination 110. Place 1071 is kept unchanged.
TEST_F(RidePanelTest, OtherRailwaysNameTheLineAndTheLegAroundJunctions) {
    PutLine(40, "定山渓鉄道");
    PutSegment(600, 100, 1080, 40, 30);
    gD.plannedSegment = 600;
    gD.currentSegment = 600;
    timetable[5].trainRecord = -1;
    gD.rideStartStation = 300;
    struct Case {
        int from, to;
        const char* leg;
    };
    for (const Case& c : {Case{1080, 1080, "小樽 － 白石 間"}, Case{1071, 1071, "分岐点 － 分岐点 間"},
                          Case{100, 110, "札幌 － 白石 間"}}) {
        gD.moveOrigin = static_cast<s16>(c.from);
        gD.nextStation = static_cast<s16>(c.to);
        DrawRidePanel();
        ExpectRightAligned(Item(c.leg), 1900, 10, JNRF28);
        ExpectRightAligned(Item("定山渓鉄道 "), 1900, 108, JNRF28);
        ExpectAt(Item("◎ 乗車中 ◎"), 1636, 46, JNRF44);
    }
    // Stopped on this line, the departure time comes from moveStartMinute: 615 is 10:15.
    gD.situation = StoppedAtStation;
    gD.moveStartMinute = 615;
    DrawRidePanel();
    EXPECT_TRUE(HasText("(10:15発)"));
}

TEST_F(RidePanelTest, NationalLegShowsJunctionPlacesUnchanged) {
    // On national segment 20, a next station of 1080 is shown as is, unlike on the other railway
    // above.
    gD.nextStation = 1080;
    DrawRidePanel();
    EXPECT_TRUE(HasText("札幌 － 分岐 間"));
}

TEST_F(RidePanelTest, OtherVehiclesByClassOfTheCurrentSegment) {
    PutLine(60, "丸井バス");
    PutLine(12, "中央バス");
    PutLine(70, "東亜国内航空");
    PutNamedTrain(9, "DC-9", 0);
    struct Case {
        int segment, line, byNumber;
        const char* word;
        const char* line1;
    };
    for (const Case& c : {Case{305, 70, 0, "◎ 乗機中 ◎", "東亜国内航空 1234便(DC-9)"},
                          Case{600, 60, 1, "◎ 乗車中 ◎", "中央バス DC-9"}, Case{600, 60, 0, "◎ 乗車中 ◎", "丸井バス DC-9"},
                          Case{285, 60, 1, "◎ 乗船中 ◎", "中央バス DC-9"}}) {
        // PutSegment returns the new segment record, so its lineByTrainNumber flag can be set in
        // the same statement.
        PutSegment(c.segment, 100, 110, c.line, 30).lineByTrainNumber = static_cast<std::int16_t>(c.byNumber);
        gD.plannedSegment = static_cast<s16>(c.segment);
        gD.currentSegment = static_cast<s16>(c.segment);
        timetable[5].trainNumber = 1234;
        timetable[5].trainRecord = 9;
        DrawRidePanel();
        ExpectAt(Item(c.word), 1636, 46, JNRF44);
        ExpectRightAligned(Item(c.line1), 1900, 108, JNRF28);
    }
}

TEST_F(RidePanelTest, VehicleOfItsOwnIsNamed) {
    PutLine(40, "青函航路");
    PutSegment(211, 100, 110, 40, 1130);
    PutStation(950, "八甲田丸", 20);
    gD.plannedSegment = 211;
    gD.currentSegment = 211;
    // A stamp station on a ship segment names the vessel. The name is drawn in brackets in blue at
    // y 184.
    onBoardStampStation = 950;
    DrawRidePanel();
    ExpectRightAligned(Item("【 八甲田丸 】"), 1900, 184, JNRF32, Colour(0, 64, 128));
    EXPECT_TRUE(HasText("◎ 乗船中 ◎"));
}

// ---- Walk and taxi information ----

class WalkInfoTest : public RidePanelTest {
protected:
    // Walking toward 200 with arrival at 1450 minutes, which is 24:10 and shows as "00:10 ".
    void SetUp() override {
        RidePanelTest::SetUp();
        gD.situation = Walking;
        gD.actionPanel = WalkTaxiPanel;
        gD.moveFinalDestination = 200;
        gD.arrivalMinute = 1450;
    }
};

// Walking, a taxi ride and a taxi at a junction all name moveFinalDestination 200 and show the leg
// and the arrival time. Only the label and the ride word differ between them.
TEST_F(WalkInfoTest, WalkOrTaxiLeadsToItsPlaceWithTheArrivalTime) {
    struct Case {
        int situation;
        const char* label;
        const char* word;
    };
    for (const Case& c : {Case{Walking, " つぎは", "● 歩行中 ●"}, Case{TaxiRide, " つぎは", "タクシー移動"},
                          Case{TaxiAtJunction, "まもなく", "タクシー移動"}}) {
        gD.situation = static_cast<s16>(c.situation);
        DrawWalkAndTaxiInformation();
        ExpectAt(Item(c.label), 1020, 46, JNRF44);
        ExpectAt(Item(c.word), 1636, 46, JNRF44);
        EXPECT_EQ(200, panelPlace);
        ExpectAt(Item(" 旭  川"), 1224, 12, JNRF78);
        ExpectRightAligned(Item("札幌 － 白石 間"), 1900, 10, JNRF28);
        ExpectRightAligned(Item("到着予定時刻"), 1900, 108, JNRF28);
        ExpectRightAligned(Item("00:10 "), 1892, 144, JNRF44);
    }
}

// Under AllMunicipalities, a destination in area 16 raises the label to y 16. Area 17 leaves it at
// 46.
TEST_F(WalkInfoTest, LabelFollowsTheMunicipalityPanelOfTheDestination) {
    GoalType = AllMunicipalities;
    stationTable[200].area = 16;
    DrawWalkAndTaxiInformation();
    ExpectAt(Item(" つぎは"), 1020, 16, JNRF44);
    stationTable[200].area = 17;
    DrawWalkAndTaxiInformation();
    ExpectAt(Item(" つぎは"), 1020, 46, JNRF44);
}

// Frame picks the panel from the situation and the action panel. Walking and arriving soon name
// 200; stopped and inside the gates name the current station 300. The ticket panel's text, drawn
// after them, shows the frame went on past the panel.
TEST_F(WalkInfoTest, FrameRunsThePanelOfTheSituation) {
    struct Case {
        int situation, panel, place;
    };
    gD.currentStation = 300;
    for (const Case& c : {Case{Walking, WalkTaxiPanel, 200}, Case{StoppedAtStation, OnBoardPanel, 300},
                          Case{ArrivingSoon, OnBoardPanel, 200}, Case{InsideGates, InsideStationPanel, 300}}) {
        gD.situation = static_cast<s16>(c.situation);
        gD.actionPanel = static_cast<s16>(c.panel);
        gD.mapView = CityMapA;
        Frame();
        EXPECT_EQ(c.place, panelPlace) << c.situation;
        EXPECT_TRUE(HasText("未精算料金券"));  // the ticket panel comes after
    }
}

}  // namespace
