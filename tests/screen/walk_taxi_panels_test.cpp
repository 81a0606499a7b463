/*
 * Tests the walk-and-taxi panel and the taxi junction panel on a map around place 30. Each test
 * edits segments, the minute, the taxi kind or one keypad mark, runs the draw and checks button
 * views, targets and the per-button fields the draw fills: buttonDirection, buttonSegment,
 * buttonRecord, buttonCode and buttonVia. Mark selects a single button and sets confirmWord to 2,
 * so a test can see whether the draw keeps or drops that choice. TaxiJunctionKeypadTest reuses the
 * same map while a taxi arrives at 30 and adds a ride-distance limit. Distances are in tenths of a
 * kilometre: 52 shows as 5.2 km.
 */
#include "panel_check.h"

#include "rules/fares.h"

namespace {

// Place 30 with, in neighbour order: a road to 31 (5.2 km), a very dangerous road to
// 32 (17.0 km), a line to 33 (9.5 km), a closed road to 34, a line to 31 again and a
// line to junction 1075 behind which lies 36.
class WalkKeypadTest : public ScreenTest {
protected:
    StationRecord* here = nullptr;
    void SetUp() override {
        ScreenTest::SetUp();
        here = &PutStation(30, "旭川", 0, 2);
        // Indexed by place minus 30; place 35 gets an empty name and is no neighbour.
        const char* names[] = {"", "近文", "嵐山", "永山", "東鷹栖", "", "比布"};
        for (int p = 31; p <= 36; ++p) PutStation(p, names[p - 30], 0, 2);
        PutStation(1075, "分岐", 0, 9);
        // Parallel arrays: slot i holds a neighbour and the segment leading to it.
        const int neighbours[] = {31, 32, 33, 34, 31, 1075};
        const int segments[] = {401, 402, 100, 403, 101, 404};
        for (int i = 0; i < 6; ++i) {
            here->neighbours[i] = static_cast<s16>(neighbours[i]);
            here->neighbourSegments[i] = static_cast<s16>(segments[i]);
        }
        here->taxiKind = 1;
        PutSegment(401, 30, 31, -1, 52);
        // walkKind 2 yields the very-dangerous note and walkKind 8 the closed note on button 9.
        PutSegment(402, 30, 32, -1, 170).walkKind = 2;
        PutSegment(100, 30, 33, 1, 95);
        PutSegment(403, 30, 34, -1, 30).walkKind = 8;
        PutSegment(101, 30, 31, 1, 60);
        // Button 5 shows 36 with distance 50, the two legs 10 + 40, segment 0 and code 404, the
        // first leg.
        PutSegment(404, 30, 1075, 20, 10);
        PutSegment(405, 1075, 36, 20, 40);
        // Daylight from 270 to 1140; minute 200 counts as dark in the dangerous-road test.
        PutDaylight(0, 7, 23, 270, 1140);
        SetGameDate(7, 23, 1, 600);
        gD.situation = OutsideGates;
        gD.actionPanel = WalkTaxiPanel;
        gD.currentStation = 30;
        gD.confirmWord = 1;
        for (s16& m : gD.keypadMarks) m = 0;
        gD.walkAllowance = 270;
    }
    static void Mark(int n) {
        for (s16& m : gD.keypadMarks) m = 0;
        gD.keypadMarks[n] = 1;
        gD.confirmWord = 2;
    }
};

TEST_F(WalkKeypadTest, DirectionsRoadsFirstThenLinesEachPlaceOnce) {
    gD.buttonDirection[2] = 99;
    RunPanel(DrawWalkAndTaxiPanel);
    struct Row {
        int n;
        ButtonView view;
        int place, segment, distance, code;
    };
    const Row rows[] = {
        {7, {ButtonEnabled, "近文", "　　　方面", "", "（ 5.2 km）"}, 31, 401, 52, 0},
        {8, {ButtonEnabled, "嵐山", "　　　方面", "", "（徒歩はとても危険！）"}, 32, 402, 170, -1},
        {9, {ButtonNone, "東鷹栖", "　　　方面", "", "（災害のため不通）"}, 0, 0, 0, 0},
        {4, {ButtonEnabled, "永山", "　　　方面", "", "（ 9.5 km）"}, 33, 100, 95, 0},
        {5, {ButtonEnabled, "比布", "　　　方面", "", "（ 5.0 km）"}, 36, 0, 50, 404},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.view, ViewOf(r.n)) << r.n;
        EXPECT_EQ(r.place, gD.buttonDirection[r.n]) << r.n;
        if (r.place == 0) continue;
        EXPECT_EQ(r.segment, gD.buttonSegment[r.n]) << r.n;
        EXPECT_EQ(r.distance, gD.buttonRecord[r.n]) << r.n;
        EXPECT_EQ(r.code, gD.buttonCode[r.n]) << r.n;
        EXPECT_EQ(0, gD.buttonVia[r.n]) << r.n;
    }
    EXPECT_EQ(0, gD.buttonDirection[2]);
    EXPECT_EQ("", ViewOf(6).line1);
    // Nothing marked: walk and taxi show their labels without targets.
    EXPECT_EQ((ButtonView{ButtonNone, "徒歩で行く", "", "", ""}), ViewOf(1));
    EXPECT_EQ((ButtonView{ButtonNone, "タクシーで", "　　　　行く", "", ""}), ViewOf(2));
    EXPECT_EQ((ButtonView{ButtonEnabled, "前のメニューに", "　　　　　戻る", "", ""}), ViewOf(3));
    // Closed road 9 gets no target; back button 3 comes last.
    EXPECT_EQ((std::vector<int>{7, 8, 4, 5, 3}), TargetButtons());
}

// The road is open at 749, closed at 750 and at 200; when closed the mark is dropped, confirmWord
// falls to 1 and button 8 loses its direction.
TEST_F(WalkKeypadTest, VeryDangerousRoadIsClosedFromHalfPastTwelveOrInTheDark) {
    struct Case {
        int minute;
        bool open;
    };
    for (const Case& c : {Case{749, true}, Case{750, false}, Case{200, false}}) {
        gD.minuteOfDay = static_cast<s16>(c.minute);
        Mark(8);
        RunPanel(DrawWalkAndTaxiPanel);
        if (c.open) {
            EXPECT_EQ("（徒歩はとても危険！）", ViewOf(8).note) << c.minute;
            EXPECT_EQ(ButtonEnabled, ViewOf(8).state);
            EXPECT_EQ(1, gD.keypadMarks[8]);
            EXPECT_EQ(2, gD.confirmWord);
        } else {
            EXPECT_EQ((ButtonView{ButtonDisabled, "嵐山", "　　　方面", "", "(今から進むのは無謀)"}), ViewOf(8))
                << c.minute;
            EXPECT_EQ(0, gD.keypadMarks[8]);
            EXPECT_EQ(1, gD.confirmWord);
            EXPECT_EQ(0, gD.buttonDirection[8]);
        }
    }
}

// Walking tires when the allowance minus the marked road's length falls below -160 and the road is
// at least 20 long; a taxi needs 10 or more, kind 2 runs from 300, kind 3 not at 1261, kind 4 not
// at 600.
TEST_F(WalkKeypadTest, TirednessShortRidesAndTaxiHours) {
    struct Case {
        int allowance, roadLength, taxiKind, minute, mark;
        ButtonView walk, taxi;
    };
    const ButtonView walk = {ButtonEnabled, "徒歩で行く", "", "", ""};
    const ButtonView tired = {ButtonNone, "疲れてるので　", "もう歩けません", "", "(歩きすぎです)"};
    const ButtonView taxi = {ButtonEnabled, "タクシーで", "　　　　行く", "", ""};
    const ButtonView noTaxi = {ButtonNone, "タクシーは", "　　いません", "", ""};
    const ButtonView none = {ButtonNone, "", "", "", ""};
    const Case cases[] = {
        {0, 170, 1, 600, 7, tired, taxi},       // 0 - 170 < -160
        {0, 160, 1, 600, 7, walk, taxi},        // 0 - 160 is not below -160
        {-150, 19, 1, 600, 7, walk, taxi},      // below 2.0 km never tires
        {-150, 20, 1, 600, 7, tired, taxi},
        {0, 170, 1, 600, 8, {ButtonEnabled, "徒歩で行く", "", "", "(疲れてるので無謀！)"}, taxi},
        {270, 9, 1, 600, 7, walk, none},        // too short for a taxi
        {270, 10, 1, 600, 7, walk, taxi},
        {270, 52, 2, 299, 7, walk, noTaxi},
        {270, 52, 2, 300, 7, walk, taxi},
        {270, 52, 3, 1261, 7, walk, noTaxi},
        {270, 52, 4, 600, 7, walk, noTaxi},
    };
    for (const Case& c : cases) {
        gD.walkAllowance = c.allowance;
        // Both lengths are reset each case because earlier cases change 401.
        segmentTable[401].length = c.roadLength;
        segmentTable[402].length = 170;
        here->taxiKind = static_cast<s16>(c.taxiKind);
        gD.minuteOfDay = static_cast<s16>(c.minute);
        Mark(c.mark);
        RunPanel(DrawWalkAndTaxiPanel);
        EXPECT_EQ(c.walk, ViewOf(1)) << c.allowance << " " << c.roadLength << " " << c.mark;
        EXPECT_EQ(c.taxi, ViewOf(2)) << c.roadLength << " " << c.taxiKind << " " << c.minute;
    }
}

TEST_F(WalkKeypadTest, TerminalNotesAndAPlaceWithoutDirections) {
    StationRecord& airport = PutStation(828, "空港", 0, 9);
    airport.neighbours[0] = 241;
    airport.neighbourSegments[0] = 406;
    PutStation(241, "千歳", 0, 2);
    PutSegment(406, 828, 241, -1, 25).walkKind = 1;
    gD.currentStation = 828;
    RunPanel(DrawWalkAndTaxiPanel);
    EXPECT_EQ("（徒歩は危険！）", ViewOf(7).note);  // the warning wins over the road's note
    segmentTable[406].line = 3;
    RunPanel(DrawWalkAndTaxiPanel);
    EXPECT_EQ("（国鉄駅）", ViewOf(7).note);  // along a line the note wins over the warning
    // No neighbours: only the back button.
    here->neighbours[0] = 0;
    gD.currentStation = 30;
    RunPanel(DrawWalkAndTaxiPanel);
    EXPECT_EQ((std::vector<int>{3}), TargetButtons());
    EXPECT_EQ("", ViewOf(1).line1);
    EXPECT_EQ("", ViewOf(2).line1);
}

class TaxiJunctionKeypadTest : public WalkKeypadTest {
protected:
    void SetUp() override {
        WalkKeypadTest::SetUp();
        // The taxi reaches place 30, coming from 33 on segment 100 (9.5 km).
        gD.situation = TaxiAtJunction;
        gD.actionPanel = TaxiJunctionPanel;
        gD.nextStation = 30;
        gD.moveOrigin = 33;
        gD.currentSegment = 100;
        gD.currentStation = 33;
        // Cleared so the ride limit counts only the current 9.5 km leg until a test fills it.
        taxiMeter = {};
    }
};

// The origin 33 is left out; the 17.0 km road shows its length instead of a warning; button 1
// offers getting out here.
TEST_F(TaxiJunctionKeypadTest, OnwardDirectionsWithinTheRideLimit) {
    RunPanel(DrawTaxiJunctionPanel);
    // Not back to 33; 31 once; 32 and 34 as listed; 36 behind the junction.
    EXPECT_EQ((ButtonView{ButtonEnabled, "近文", "　　　方面", "", "（ 5.2 km）"}), ViewOf(7));
    EXPECT_EQ((ButtonView{ButtonEnabled, "嵐山", "　　　方面", "", "（17.0 km）"}), ViewOf(8));
    EXPECT_EQ((ButtonView{ButtonNone, "東鷹栖", "　　　方面", "", "（災害のため不通）"}), ViewOf(9));
    EXPECT_EQ((ButtonView{ButtonEnabled, "比布", "　　　方面", "", "（ 5.0 km）"}), ViewOf(4));
    EXPECT_EQ(36, gD.buttonDirection[4]);
    EXPECT_EQ(0, gD.buttonSegment[4]);
    EXPECT_EQ(404, gD.buttonCode[4]);
    EXPECT_EQ(402, gD.buttonSegment[8]);
    EXPECT_EQ((ButtonView{ButtonEnabled, "旭川　　　", "　 で 下車する", "", ""}), ViewOf(1));
    EXPECT_EQ((std::vector<int>{7, 8, 4, 1}), TargetButtons());

    // 140.0 km so far with the current leg: 17.0 km no longer fits, the others do.
    taxiMeter.tariffDistDone[0] = 1000;
    taxiMeter.tariffDistDone[1] = 305;
    RunPanel(DrawTaxiJunctionPanel);
    EXPECT_EQ((std::vector<int>{7, 9, 1}), TargetButtons());
    EXPECT_EQ("東鷹栖", ViewOf(8).line1);
    EXPECT_EQ("比布", ViewOf(9).line1);
    // 1000 + 405 + 95 = 1500, 150.0 km: no onward leg fits, leaving only button 1.
    taxiMeter.tariffDistDone[1] = 405;  // 150.0 km before any onward leg
    RunPanel(DrawTaxiJunctionPanel);
    EXPECT_EQ((std::vector<int>{1}), TargetButtons());
    EXPECT_EQ("", ViewOf(7).line1);
}

// With walkKind 3 the road to 32 is left out entirely and 東鷹栖 moves up to button 8.
TEST_F(TaxiJunctionKeypadTest, RoadsOfWalkKindThreeAreNeverOffered) {
    segmentTable[402].walkKind = 3;
    RunPanel(DrawTaxiJunctionPanel);
    EXPECT_EQ("東鷹栖", ViewOf(8).line1);
    for (int n = 1; n <= 9; ++n) EXPECT_NE(32, gD.buttonDirection[n]) << n;
}

}  // namespace
