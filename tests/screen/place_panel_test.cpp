// The place panel: station sign, situation word, chosen departure and top line.
#include "place_panels_fixture.h"

namespace {

using PlacePanelTest = PanelTest;

// Two nearly identical reds. The train-class word uses 192 and the warnings use 182, so a colour
// check tells the two kinds of text apart.
const std::uint32_t kClassRed = Colour(192, 0, 0);
const std::uint32_t kWarnRed = Colour(182, 0, 0);

// Puts the player at a place on the station panel and clears the rest state, boarding wait and
// planned segment. This keeps values from an earlier case in a loop out of the next drawing.
void AtPlace(int place, int situation) {
    gD.currentStation = static_cast<s16>(place);
    gD.situation = static_cast<s16>(situation);
    gD.actionPanel = StationPanel;
    gD.restState = 0;
    gD.boardingWait = 0;
    gD.plannedSegment = 0;
}

// Three-character names are drawn with spaces between characters, and two-character names with
// wider spacing; both start at x 1224. Five- and six-character names are drawn unspaced, at 1220
// and 1184.
TEST_F(PlacePanelTest, SignTextPlacedByNameLength) {
    struct Case {
        const char* name;
        const char* drawn;
        int x;
    };
    for (const Case& c : {Case{"小樽築", "小 樽 築", 1224}, Case{"あいうえおか", "あいうえおか", 1184},
                          Case{"あいうえお", "あいうえお", 1220}, Case{"札幌", " 札  幌", 1224}}) {
        PutStation(100, c.name, 20);
        SetSignLine(100, "さっぽろ");
        AtPlace(100, OutsideGates);
        DrawPlacePanel();
        ExpectAt(Item(c.drawn), c.x, 12, JNRF78);
        // The sign line is centred in a 406-wide field that starts at x 1180. Its x is 1180 plus
        // half of what its JNRF28 width leaves free.
        ExpectAt(Item("さっぽろ"), 1180 + (406 - Width("さっぽろ", JNRF28)) / 2, 92, JNRF28);
        // panelPlace holds the place number the panel was last drawn for.
        EXPECT_EQ(100, panelPlace);
    }
}

// The "ここは" label moves up to y 16 only under the municipality goal when the area is 16. Area 17,
// or area 5 under the line goal, keeps it at y 46.
TEST_F(PlacePanelTest, LabelStandsHigherWhileTheMunicipalityPanelIsShown) {
    struct Case {
        int goal, area, y;
    };
    for (const Case& c : {Case{AllLines, 5, 46}, Case{AllMunicipalities, 16, 16}, Case{AllMunicipalities, 17, 46}}) {
        GoalType = c.goal;
        PutStation(100, "札幌", c.area);
        AtPlace(100, OutsideGates);
        DrawPlacePanel();
        ExpectAt(Item(" ここは"), 1020, c.y, JNRF44);
    }
}

TEST_F(PlacePanelTest, SituationWord) {
    struct Case {
        int place, situation, stationClass, restState, segment;
        const char* word;
    };
    // The word at (1636, 46) depends on place, class, rest state and segment. Place 861 shows no
    // waiting room, and class 3 at 900 shows a row of diamonds. Inside the gates, segments 285 and
    // 211 give the waiting-room word, while 350 and 505 do not. Rest state 1 outside the gates
    // gives the hollow-square rough-sleeping word, and rest state 2 inside gives the filled one.
    const Case cases[] = {
        {855, OutsideGates, 9, 0, 0, "◇ 改札外 ◇"},
        {810, OutsideGates, 9, 0, 0, "◇ 改札外 ◇"},
        {861, OutsideGates, 9, 0, 0, "(待合所なし)"},
        {900, OutsideGates, 3, 0, 0, "◇◇◇◇◇◇"},
        {100, OutsideGates, 3, 1, 0, "□ 野宿中 □"},
        {100, InsideGates, 3, 0, 0, "◆ 改札内 ◆"},
        {100, InsideGates, 3, 0, 350, "◆ 改札内 ◆"},
        {100, InsideGates, 3, 0, 505, "◆ 改札内 ◆"},
        {100, InsideGates, 3, 0, 285, "○ 待合室 ○"},
        {100, InsideGates, 3, 0, 211, "○ 待合室 ○"},
        {100, InsideGates, 3, 2, 285, "■ 野宿中 ■"},
        {100, FerryWaitingRoom, 3, 1, 0, "連絡船待合室"},
        {100, AtInn, 3, 1, 0, "□ 宿泊中 □"},
    };
    for (const Case& c : cases) {
        PutStation(c.place, "駅", 20, c.stationClass);
        AtPlace(c.place, c.situation);
        gD.restState = static_cast<s16>(c.restState);
        gD.plannedSegment = static_cast<s16>(c.segment);
        DrawPlacePanel();
        ExpectAt(Item(c.word), 1636, 46, JNRF44);
    }
}

// In the ferry waiting room a drawn frame clears a rest state of 3 to 0 and sets restEndedWord to
// 1. With no rest, restEndedWord stays 0.
TEST_F(PlacePanelTest, FerryWaitingRoomEndsSleepingRoughEveryFrame) {
    PutStation(100, "青森", 20);
    AtPlace(100, FerryWaitingRoom);
    gD.restEndedWord = 0;
    gD.mapView = CityMapA;
    Frame();  // no rest to end
    EXPECT_EQ(0, gD.restEndedWord);
    gD.restState = 3;
    Frame();
    EXPECT_EQ(0, gD.restState);
    EXPECT_EQ(1, gD.restEndedWord);  // the rest that ended is noted
    EXPECT_FALSE(HasText("駅舎閉鎖中"));
    // Left at 0 again so the value set here does not carry into the tests that follow.
    gD.restEndedWord = 0;
}

// The red "no train chosen" line appears inside the gates while boardingWait is 0. Outside the
// gates and at the inn, nothing is drawn in its place.
TEST_F(PlacePanelTest, MissingDepartureIsWarnedOnlyWhileWaiting) {
    PutStation(100, "札幌", 20);
    AtPlace(100, InsideGates);
    DrawPlacePanel();
    ExpectRightAligned(Item("乗車列車等未選択"), 1900, 108, JNRF28, kWarnRed);
    AtPlace(100, OutsideGates);
    DrawPlacePanel();
    EXPECT_FALSE(HasText("乗車列車等未選択"));
    AtPlace(100, AtInn);
    DrawPlacePanel();
    EXPECT_FALSE(HasText("乗車列車等未選択"));
}

// Stop 5 is at station 100 for train record 7 ("ライラック", number 3), class 3, leaving at minute 1505
// for station 200. boardingWait 5 selects that stop. Minute 1505 is 65 past midnight, so it shows
// as 01:05.
class ChosenDepartureTest : public PlacePanelTest {
protected:
    void SetUp() override {
        PlacePanelTest::SetUp();
        PutStation(100, "札幌", 20);
        PutStation(200, "旭川", 20);
        PutNamedTrain(7, "ライラック", 3);
        StopRecord& s = PutStop(5);
        s.station = 100;
        s.trainClass = 3;
        s.trainRecord = 7;
        s.departureMinute = 1505;
        s.destination = 200;
        AtPlace(100, InsideGates);
        gD.boardingWait = 5;
        gD.plannedSegment = 20;
    }
};

// Plan 11 gives the green-car word on line three. The red class word starts where the whole line,
// right-aligned to 1900 in JNRF28, would start, so the black train name ends at 1900.
TEST_F(ChosenDepartureTest, LimitedExpressShowsItsClassInRedBeforeTheTrain) {
    gD.plannedRestState = 11;
    DrawPlacePanel();
    const char* whole = "特急 ライラック3号";
    ExpectAt(Item("特急"), 1900 - Width(whole, JNRF28), 108, JNRF28, kClassRed);
    ExpectRightAligned(Item("ライラック3号"), 1900, 108, JNRF28);
    ExpectRightAligned(Item("旭川 ゆき(01:05発)"), 1900, 144, JNRF28);
    ExpectRightAligned(Item("グリーン車 乗車待ち"), 1900, 180, JNRF28);
}

TEST_F(ChosenDepartureTest, LineOneByClassAndTrainRecord) {
    struct Case {
        int trainClass, trainRecord;
        const char* red;    // nullptr: the whole line black
        const char* black;
    };
    // Class 0 and class 1 draw a single black word. Class 2 with no train record (-1) draws only
    // the red class word. Class 4 draws a red class word and the black train name. Class 6 draws
    // just the black name.
    for (const Case& c : {Case{0, 7, nullptr, "普通"}, Case{1, 7, nullptr, "快速"}, Case{2, -1, "急行", nullptr},
                          Case{4, 7, "寝台特急", "ライラック3号"}, Case{6, 7, nullptr, "ライラック3号"}}) {
        timetable[5].trainClass = static_cast<std::int16_t>(c.trainClass);
        timetable[5].trainRecord = static_cast<std::int16_t>(c.trainRecord);
        DrawPlacePanel();
        if (c.red == nullptr) {
            ExpectRightAligned(Item(c.black), 1900, 108, JNRF28);
            continue;
        }
        EXPECT_EQ(kClassRed, ItemsWithText(c.red).at(0).colour) << c.trainClass;
        if (c.black != nullptr) ExpectRightAligned(Item(c.black), 1900, 108, JNRF28);
    }
}

TEST_F(ChosenDepartureTest, CarWordAndPlan) {
    struct Case {
        int situation, car;
        const char* line3;
    };
    // Plans 12, 13 and 14 give the A-sleeper, B-sleeper and reserved-seat words, and plan 0 gives
    // none. Inside the gates and in the ferry waiting room the line ends in "乗車待ち"; outside the
    // gates and at the inn it ends in "乗車予定".
    for (const Case& c : {Case{InsideGates, 0, "乗車待ち"}, Case{OutsideGates, 12, "Ａ寝台車 乗車予定"},
                          Case{FerryWaitingRoom, 13, "Ｂ寝台車 乗車待ち"}, Case{AtInn, 14, "指定席車 乗車予定"}}) {
        gD.situation = static_cast<s16>(c.situation);
        gD.plannedRestState = c.car;
        DrawPlacePanel();
        ExpectRightAligned(Item(c.line3), 1900, 180, JNRF28);
    }
}

// On the town panel, line three becomes a red warning at the fixed x 1648 instead of the plan.
// Segment 600 draws the same warning.
TEST_F(ChosenDepartureTest, TownPanelWarnsOfMissingTheTrainInPlaceOfLineThree) {
    gD.situation = OutsideGates;
    gD.actionPanel = TownPanel;
    DrawPlacePanel();
    ExpectAt(Item("(乗りおくれに注意)"), 1648, 180, JNRF28, kWarnRed);
    EXPECT_FALSE(HasText("乗車予定"));
    gD.plannedSegment = 600;
    DrawPlacePanel();
    ExpectAt(Item("(乗りおくれに注意)"), 1648, 180, JNRF28, kWarnRed);
}

// Segments 285 and 211 give "乗船待ち", 305 gives "搭乗待ち" with the train name inside the parentheses,
// and 600 gives "乗車待ち". Each of them shows the waiting-room word and no missed-train warning.
TEST_F(ChosenDepartureTest, OtherVehiclesByClass) {
    struct Case {
        int segment;
        const char* line1;
        const char* line2;
    };
    for (const Case& c : {Case{285, "旭川 ゆき(01:05発)", "乗船待ち"}, Case{211, "旭川 ゆき(01:05発)", "乗船待ち"},
                          Case{305, "旭川 ゆき(ライラック3号:01:05発)", "搭乗待ち"},
                          Case{600, "旭川 ゆき(01:05発)", "乗車待ち"}}) {
        gD.plannedSegment = static_cast<s16>(c.segment);
        DrawPlacePanel();
        ExpectAt(Item("○ 待合室 ○"), 1636, 46, JNRF44);
        ExpectRightAligned(Item(c.line1), 1900, 108, JNRF28);
        ExpectRightAligned(Item(c.line2), 1900, 144, JNRF28);
        EXPECT_FALSE(HasText("(乗りおくれに注意)"));
    }
    // With no train record, segment 305 leaves the name empty, so the parentheses open straight
    // onto the colon.
    timetable[5].trainRecord = -1;
    gD.plannedSegment = 305;
    DrawPlacePanel();
    EXPECT_TRUE(HasText("旭川 ゆき(:01:05発)"));
}

// With rest state 1 and excursion 24, places 870 and 880 show the station-closed notice and 900
// shows the facility-closed notice. The notice replaces the excursion line. At the inn there is no
// notice, and the excursion line comes back.
TEST_F(PlacePanelTest, ClosedBuildingNoticeWhileSleepingRough) {
    struct Case {
        int place, situation;
        const char* notice;  // nullptr: none
    };
    for (const Case& c : {Case{870, OutsideGates, "駅舎閉鎖中"}, Case{880, InsideGates, "駅舎閉鎖中"},
                          Case{900, OutsideGates, "施設閉鎖中"}, Case{870, AtInn, nullptr}}) {
        PutStation(c.place, "駅", 20).excursionNumber = 24;
        AtPlace(c.place, c.situation);
        gD.restState = 1;
        DrawPlacePanel();
        if (c.notice != nullptr) {
            ExpectAt(Item(c.notice), 1686, 10, JNRF32, kClassRed);
            EXPECT_FALSE(HasText("周遊指定地：函館山"));
        } else {
            EXPECT_FALSE(HasText("駅舎閉鎖中"));
            EXPECT_TRUE(HasText("周遊指定地：函館山"));
        }
    }
}

// The JNRF font shrinks as the text grows. Ten characters use font 28 at y 12, eleven and twelve
// use font 24 at y 14, and thirteen use font 20 at y 16, each right-aligned to 1900 in blue.
TEST_F(PlacePanelTest, ExcursionDestinationSizedByItsLength) {
    const std::uint32_t blue = Colour(72, 8, 208);
    struct Case {
        int number;
        const char* text;
        int font, y;
    };
    for (const Case& c : {Case{9, "周遊指定地：納沙布岬", JNRF28, 12}, Case{5, "周遊指定地：温根湯温泉", JNRF24, 14},
                          Case{4, "周遊指定地：網走国定公園", JNRF24, 14},
                          Case{6, "周遊指定地：大雪山国立公園", JNRF20, 16}}) {
        PutStation(100, "駅", 20).excursionNumber = static_cast<std::int16_t>(c.number);
        AtPlace(100, OutsideGates);
        DrawPlacePanel();
        ExpectRightAligned(Item(c.text), 1900, c.y, c.font, blue);
    }
    // Excursion 2 splits over two lines, y 4 and y 26. Both start where the longer name,
    // right-aligned to 1900 in JNRF20, starts.
    PutStation(100, "駅", 20).excursionNumber = 2;
    DrawPlacePanel();
    const char* name = "豊富温泉・サロベツ原野";
    ExpectAt(Item("周遊指定地："), 1900 - Width(name, JNRF20), 4, JNRF20, blue);
    ExpectAt(Item(name), 1900 - Width(name, JNRF20), 26, JNRF20, blue);
}

// An excursion number of 999, a boarding wait of 30000, segment -5 and place -7 must not stop the
// drawing. The excursion prefix is still drawn, and panelPlace still takes -7.
TEST_F(PlacePanelTest, DamagedNumbersDrawNothingOutsideTheTables) {
    PutStation(100, "駅", 20).excursionNumber = 999;
    AtPlace(100, InsideGates);
    gD.boardingWait = 30000;
    gD.plannedSegment = -5;
    DrawPlacePanel();
    EXPECT_TRUE(HasText("周遊指定地："));
    AtPlace(-7, OutsideGates);
    DrawPlacePanel();
    EXPECT_EQ(-7, panelPlace);
}

}  // namespace
