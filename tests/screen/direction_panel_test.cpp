// The direction panel: the directions listed in neighbour mode and in via mode with
// the extra list, their labels and notes, the words written per button, and the back
// button on 3 or 0.
#include <string>

#include "screen_fixture.h"

namespace {

constexpr int kHere = 50;

class DirectionPanelTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        PutStation(kHere, "中央", 0, 2);
        gD.currentStation = kHere;
        gD.situation = OutsideGates;
        gD.actionPanel = DirectionPanel;
        gD.confirmWord = 2;
        PutLine(1, "本線");
        PutLine(2, "連絡線");
        PutLine(3, "海峡航路");
        PutLine(4, "市営バス");
    }
    // Other suites' fixtures take the modes as a fresh journey leaves them.
    void TearDown() override {
        gD.openDialog = NoDialog;
        gD.situation = OutsideGates;
        gD.actionPanel = StationPanel;
        ScreenTest::TearDown();
    }
    static StationRecord& Here() { return stationTable[kHere]; }
    // A neighbour in slot i joined by segment s on line l.
    static void Neighbour(int i, int place, int segment, int line, const char* name = "隣") {
        PutStation(place, name, 0, 2);
        PutSegment(segment, kHere, place, line, 50);
        Here().neighbours[i] = static_cast<s16>(place);
        Here().neighbourSegments[i] = static_cast<s16>(segment);
    }
    static void Run() {
        ResetFrameInput();
        DrawDirectionPanel();
    }
    static std::string Line1(int n) { return keypadButtons[n].line1; }
    static std::string Line2(int n) { return keypadButtons[n].line2; }
    static std::string Note(int n) { return keypadButtons[n].note; }
    static std::vector<int> TargetButtons() {
        std::vector<int> out;
        const std::vector<Target> t = FrameTargets();
        for (std::size_t i = 0; i < t.size(); i += 2) out.push_back(t[i].command - 48);
        return out;
    }
    struct Words {
        int place, far, segment;
        bool operator==(const Words&) const = default;
    };
    static Words WordsOf(int n) { return {gD.buttonDirection[n], gD.buttonVia[n], gD.buttonSegment[n]}; }
};

TEST_F(DirectionPanelTest, NeighboursFillTheTopRowAndBackIsButtonThree) {
    Neighbour(0, 51, 11, 1, "北町");
    Neighbour(1, 52, 12, 1, "南町");
    Neighbour(2, 53, 13, 2, "西町");
    Run();
    EXPECT_EQ(1, gD.confirmWord);
    EXPECT_EQ(1, firstButton);
    EXPECT_EQ((std::vector<int>{7, 8, 9, 3}), TargetButtons());
    EXPECT_EQ("北町", Line1(7));
    EXPECT_EQ("南町", Line1(8));
    EXPECT_EQ("西町", Line1(9));
    for (int n : {7, 8, 9}) {
        EXPECT_EQ("　　　方面", Line2(n));
        EXPECT_EQ("", Note(n));  // national railway: no note
        EXPECT_EQ(ButtonEnabled, keypadButtons[n].state);
    }
    EXPECT_EQ((Words{51, 0, 11}), WordsOf(7));
    EXPECT_EQ((Words{53, 0, 13}), WordsOf(9));
    EXPECT_EQ("前のメニューに", Line1(3));
    EXPECT_EQ("　　　　　戻る", Line2(3));
    EXPECT_EQ((Target{4, 51, 1616, 500, 285, 120}), TargetsOf(51)[0]);
}

TEST_F(DirectionPanelTest, NineNeighboursMoveBackToButtonZero) {
    for (int i = 0; i < 10; ++i) Neighbour(i, 60 + i, 20 + i, 1);
    gD.buttonDirection[0] = 77;
    Run();
    EXPECT_EQ(0, firstButton);
    EXPECT_EQ((std::vector<int>{7, 8, 9, 4, 5, 6, 1, 2, 3, 0}), TargetButtons());
    EXPECT_EQ((Words{68, 0, 28}), WordsOf(3));
    EXPECT_EQ("前のメニューに", Line1(0));
    const std::vector<Target> back = TargetsOf(48);
    ASSERT_EQ(2u, back.size());
    EXPECT_EQ((Target{11, 48, 1616, 95, 285, 120}), back[0]);
    EXPECT_EQ((Target{82, 48, 1616, 95, 285, 120}), back[1]);
    EXPECT_EQ(77, gD.buttonDirection[0]);  // the back button writes no direction
}

TEST_F(DirectionPanelTest, NeighbourRulesBySegmentLineOperatorAndPlace) {
    // {segment, line, listed outside, listed inside}
    struct Case {
        int segment;
        int line;
        bool outside;
        bool inside;
    };
    const Case cases[] = {
        {12, 1, true, true},     // national railway
        {505, 1, true, true},    // subway
        {231, 1, true, true},    // the train segment counted as national type
        {401, 4, true, false},   // bus: neither national type nor subway
        {360, 2, true, false},   // private railway
        {13, -1, false, false},  // out of use
    };
    for (const Case& c : cases) {
        for (const bool inside : {false, true}) {
            Here() = {};
            PutStation(kHere, "中央", 0, 2);
            Neighbour(0, 70, c.segment, c.line);
            gD.situation = static_cast<s16>(inside ? InsideGates : OutsideGates);
            Run();
            const bool listed = inside ? c.inside : c.outside;
            EXPECT_EQ(listed ? ButtonEnabled : ButtonNone, keypadButtons[7].state) << c.segment << " " << inside;
        }
    }
}

TEST_F(DirectionPanelTest, PlaceEightNeverOffersOneSixtyInNeighbourMode) {
    PutStation(8, "八", 0, 2);
    gD.currentStation = 8;
    stationTable[8].neighbours[0] = 160;
    stationTable[8].neighbourSegments[0] = 12;
    stationTable[8].neighbours[1] = 161;
    stationTable[8].neighbourSegments[1] = 14;
    PutSegment(12, 8, 160, 1, 10);
    PutSegment(14, 8, 161, 1, 10);
    PutStation(160, "百六十", 0, 2);
    PutStation(161, "百六十一", 0, 2);
    Run();
    EXPECT_EQ("百六十一", Line1(7));
    EXPECT_EQ((Words{161, 0, 14}), WordsOf(7));
    EXPECT_EQ((std::vector<int>{7, 3}), TargetButtons());
}

TEST_F(DirectionPanelTest, LineNotesBySegmentClassAndSecondOperator) {
    struct Case {
        int segment;
        int line;
        int second;
        const char* note;
    };
    const Case cases[] = {
        {281, 3, 0, "（海峡航路）"},   // ferry, one operator
        {281, 3, 3, "（海峡航路）"},   // the same line twice
        {281, 3, 4, "（フェリー）"},   // two operators of different names
        {401, 4, 3, "（バス）"},
        {401, 4, 0, "（市営バス）"},
        {360, 2, 0, "（連絡線）"},     // private railway (class 5)
        {12, 1, 4, ""},                // national railway: never a note
        {505, 2, 0, ""},               // subway: never a note
    };
    for (const Case& c : cases) {
        Neighbour(0, 70, c.segment, c.line);
        segmentTable[c.segment].lineByTrainNumber = static_cast<s16>(c.second);
        Run();
        EXPECT_EQ(c.note, Note(7)) << c.segment << "/" << c.second;
    }
}

TEST_F(DirectionPanelTest, JunctionNeighbourShowsThePlacesBehindIt) {
    Neighbour(0, 1080, 401, 4);
    PutStation(1080, "分岐", 0, 9);
    PutStation(90, "終点", 0, 2);
    PutSegment(402, 1080, 90, 4, 30);
    Neighbour(1, 1081, 403, 4);  // a junction with no way on
    PutStation(1081, "行止", 0, 9);
    Run();
    EXPECT_EQ("終点", Line1(7));
    EXPECT_EQ("(駅名取得エラー)", Line1(8));
    EXPECT_EQ(ButtonEnabled, keypadButtons[8].state);
    EXPECT_EQ((Words{1081, 0, 403}), WordsOf(8));
}

TEST_F(DirectionPanelTest, ViaListWithFarPlacesAndSegmentsFromTheNeighbours) {
    Neighbour(0, 51, 11, 1, "北町");
    Neighbour(1, 52, 281, 3, "港町");
    Neighbour(2, 53, 401, 4, "山町");   // bus: in the extra list
    PutStation(99, "遠町", 0, 2);
    PutStation(98, "外町", 0, 2);
    Here().directionStations[0] = 51;
    Here().directionFarStations[0] = 99;
    Here().directionStations[1] = 52;
    Here().directionStations[2] = 98;   // not a neighbour: the first empty slot's segment
    Here().neighbourSegments[3] = 333;
    Run();
    EXPECT_EQ((std::vector<int>{7, 8, 9, 1, 2, 3}), TargetButtons());
    EXPECT_EQ("北町・", Line1(7));
    EXPECT_EQ(" 遠町 方面", Line2(7));
    EXPECT_EQ("", Note(7));
    EXPECT_EQ((Words{51, 99, 11}), WordsOf(7));
    EXPECT_EQ("港町", Line1(8));
    EXPECT_EQ("　　　方面", Line2(8));
    EXPECT_EQ("（海峡航路）", Note(8));
    EXPECT_EQ((Words{52, 0, 281}), WordsOf(8));
    EXPECT_EQ((Words{98, 0, 333}), WordsOf(9));
    // The extra list: the ferry and the bus neighbours on buttons 1 and 2.
    EXPECT_EQ("港町", Line1(1));
    EXPECT_EQ((Words{52, 0, 281}), WordsOf(1));
    EXPECT_EQ("山町", Line1(2));
    EXPECT_EQ("（市営バス）", Note(2));
    EXPECT_EQ((Words{53, 0, 401}), WordsOf(2));
}

// The extra list fills its four places in the order 1, 2, 6, 5, in the order of the
// neighbours; the back button keeps button 3.
TEST_F(DirectionPanelTest, ExtraListTakesButtonsOneTwoSixFive) {
    Neighbour(0, 51, 11, 1, "北町");
    Neighbour(1, 52, 281, 3, "港町");
    Neighbour(2, 53, 401, 4, "山町");
    Neighbour(3, 54, 282, 3, "浜町");
    Neighbour(4, 55, 402, 4, "川町");
    Here().directionStations[0] = 51;
    Run();
    EXPECT_EQ((std::vector<int>{7, 1, 2, 6, 5, 3}), TargetButtons());
    EXPECT_EQ((Words{52, 0, 281}), WordsOf(1));
    EXPECT_EQ((Words{53, 0, 401}), WordsOf(2));
    EXPECT_EQ((Words{54, 0, 282}), WordsOf(6));
    EXPECT_EQ((Words{55, 0, 402}), WordsOf(5));
    EXPECT_EQ("浜町", Line1(6));
    EXPECT_EQ("川町", Line1(5));
}

TEST_F(DirectionPanelTest, ViaEntryNotAmongFullNeighboursHasSegmentZero) {
    for (int i = 0; i < 10; ++i) Neighbour(i, 60 + i, 20 + i, 1);
    PutStation(98, "外町", 0, 2);
    Here().directionStations[0] = 98;
    Here().directionStations[1] = 65;
    Run();
    EXPECT_EQ((Words{98, 0, 0}), WordsOf(7));
    EXPECT_EQ((Words{65, 0, 25}), WordsOf(8));
    EXPECT_EQ(1, firstButton);
}

TEST_F(DirectionPanelTest, ExtraListInsideTestsTheOperatorOutsideThePlace) {
    PutStation(8, "八", 0, 2);
    gD.currentStation = 8;
    StationRecord& st = stationTable[8];
    st.directionStations[0] = 161;
    st.directionStations[1] = 160;      // skipped at place 8 without a far place
    st.directionStations[2] = 160;
    st.directionFarStations[2] = 162;   // listed with one
    // {neighbour, segment, line}: a ferry, the railway, a bus, a ferry out of use
    const int n[4][3] = {{160, 285, 3}, {161, 12, 1}, {162, 401, 4}, {163, 284, -1}};
    for (int i = 0; i < 4; ++i) {
        PutStation(n[i][0], "隣", 0, 2);
        PutSegment(n[i][1], 8, n[i][0], n[i][2], 10);
        st.neighbours[i] = static_cast<s16>(n[i][0]);
        st.neighbourSegments[i] = static_cast<s16>(n[i][1]);
    }
    gD.situation = OutsideGates;
    Run();
    // Outside: 160 is skipped at place 8, the bus is listed, the line -1 ferry is not.
    EXPECT_EQ((std::vector<int>{7, 8, 1, 3}), TargetButtons());
    EXPECT_EQ((Words{160, 162, 285}), WordsOf(8));
    EXPECT_EQ((Words{162, 0, 401}), WordsOf(1));
    gD.situation = InsideGates;
    Run();
    // Inside: only national-type operators; the ferry and the bus are -1.
    EXPECT_EQ((std::vector<int>{7, 8, 3}), TargetButtons());
}

TEST_F(DirectionPanelTest, PendingDirectionIsPressedAndStillRecorded) {
    Neighbour(0, 51, 11, 1);
    gD.buttonDirection[7] = 0;
    PendingCommand = 55;
    Run();
    EXPECT_EQ(ButtonPressed, keypadButtons[7].state);
    EXPECT_TRUE(TargetsOf(55).empty());
    EXPECT_EQ((Words{51, 0, 11}), WordsOf(7));
}

TEST_F(DirectionPanelTest, ListedOnlyThroughTheFrameAtAPlaceWithoutADialog) {
    Neighbour(0, 51, 11, 1);
    gD.mapView = CityMapA;
    gD.situation = FerryWaitingRoom;
    Frame();
    EXPECT_EQ(2u, TargetsOf(55).size());
    gD.situation = Walking;
    Frame();
    EXPECT_TRUE(TargetsOf(55).empty());
}

}  // namespace
