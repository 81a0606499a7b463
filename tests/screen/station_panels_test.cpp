// The station panel and the inside-station panel: which buttons exist with which
// labels, notes and states, the targets they append in order, and the words they
// write, over small worlds.
#include <cstring>
#include <string>

#include "screen/station_panels.h"
#include "screen_fixture.h"

namespace {

// The station every test stands at unless it puts another; Here(), the fixture and the assertions
// all index stationTable by this number.
constexpr int kHere = 100;

class StationPanelTest : public ScreenTest {
protected:
    // Builds a station that offers as little as possible, so each test turns on only what it
    // checks: class 9, no kiosk, no wait for a departure, no rest state and no activity under way.
    void SetUp() override {
        ScreenTest::SetUp();
        // Month 7, day 20, matching the daylight entry below; the last argument is a minute of the
        // day, and 720 (noon) lies inside both the daylight and the stand hours.
        SetGameDate(7, 20, 3, 720);
        // Daylight from 04:30 to 19:30 in region 0 (the station sits at map x 256:
        // no sun offset).
        PutDaylight(0, 7, 20, 270, 1170);
        StationRecord& st = PutStation(kHere, "本町", 0, 9);
        st.mapX = 256;
        st.kioskKind = 0;
        // The kiosk stand opens at 420 (07:00) and closes at 1140 (19:00); the stand-hours and
        // food-stall cases are worked out against these two values.
        st.standOpenMinute = 420;
        st.standCloseMinute = 1140;
        gD.currentStation = kHere;
        gD.situation = OutsideGates;
        gD.actionPanel = StationPanel;
        gD.restState = 0;
        gD.boardingWait = 0;
        gD.activityMinutesLeft = 0;
        // Set to 2 so each draw can be seen writing 1 here; a kiosk dialog in the frame test
        // leaves it at 2.
        gD.confirmWord = 2;
        // Emptied so the only name the assertions can see is the one a draw writes.
        foodStallName[0] = '\0';
    }
    // Other suites' fixtures take the modes as a fresh journey leaves them.
    void TearDown() override {
        gD.openDialog = NoDialog;
        gD.situation = OutsideGates;
        gD.actionPanel = StationPanel;
        ScreenTest::TearDown();
    }
    // Returns the record of kHere itself, so a test's edits are what the panels read through
    // gD.currentStation.
    static StationRecord& Here() { return stationTable[kHere]; }
    // Both helpers clear the previous frame's input first, so FrameTargets, TargetsOf and hitCount
    // reflect only the draw that follows.
    static void Outside() {
        ResetFrameInput();
        DrawStationActionPanel();
    }
    static void Inside() {
        ResetFrameInput();
        DrawInsideStationPanel();
    }
    // Read back the text and state that the last draw left on keypad button n, numbered 0 to 9.
    static std::string Line1(int n) { return keypadButtons[n].line1; }
    static std::string Line2(int n) { return keypadButtons[n].line2; }
    static std::string Note(int n) { return keypadButtons[n].note; }
    static int State(int n) { return keypadButtons[n].state; }
    // The buttons in the order their targets were appended (each has two).
    static std::vector<int> TargetButtons() {
        std::vector<int> out;
        const std::vector<Target> t = FrameTargets();
        // Targets come in pairs with one command; the loop checks that each pair agrees and turns
        // the command into a button number by taking 48 off, so command 51 gives button 3.
        for (std::size_t i = 0; i < t.size(); i += 2) {
            EXPECT_EQ(t[i].command, t[i + 1].command);
            out.push_back(t[i].command - 48);
        }
        return out;
    }
};

// A ticket window, a kiosk, a soba counter, a bento seller, a wait for a departure and a
// national-railway segment together give all nine buttons; their targets are appended in the order
// 3, 2, 6, 1, 7, 8, 9, 4, 5 rather than by number.
TEST_F(StationPanelTest, EveryActionOfAFullStationInItsOrder) {
    Here().stationClass = 2;      // a ticket window
    Here().kioskKind = 1;         // kiosk and a shop in town
    Here().bentoSobaKind = 1;     // soba counter
    AddShop(7, kHere, 8, 13);     // and a bento seller
    gD.boardingWait = 5;
    gD.plannedSegment = 12;       // national railway
    Outside();
    EXPECT_EQ(1, gD.confirmWord);
    EXPECT_EQ((std::vector<int>{3, 2, 6, 1, 7, 8, 9, 4, 5}), TargetButtons());
    const std::vector<Target> t = FrameTargets();
    // The first pair is button 3 and the seventh pair, t[12] and t[13], is button 9 since 57 - 48
    // = 9; within a pair only the first field differs, and the two pairs differ from each other
    // only in 500 against 230.
    EXPECT_EQ((Target{4, 51, 1616, 500, 285, 120}), t[0]);
    EXPECT_EQ((Target{81, 51, 1616, 500, 285, 120}), t[1]);
    EXPECT_EQ((Target{10, 57, 1616, 230, 285, 120}), t[12]);
    EXPECT_EQ((Target{73, 57, 1616, 230, 285, 120}), t[13]);
    const char* labels[10][2] = {
        {"", ""},
        {"改札内に", "　　　　入る"},
        {"徒歩・", "　　タクシー"},
        {"使用するきっぷ", "　　を選択する"},
        {"売店を", "　　　利用する"},
        {"駅弁・そば屋を", "　　　利用する"},
        {"自販機を", "　　　利用する"},
        {"利用する乗物を", "　　変更する"},
        {"きっぷ等を買う", "　　・精算する"},
        {"街を", "　　散策する"},
    };
    // Each of buttons 1 to 9 must be enabled, carry no note and show the two label lines from the
    // table.
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(labels[n][0], Line1(n)) << n;
        EXPECT_EQ(labels[n][1], Line2(n)) << n;
        EXPECT_EQ("", Note(n)) << n;
        EXPECT_EQ(ButtonEnabled, State(n)) << n;
    }
    // With both a soba counter and a bento seller present, the stall name joins both words.
    EXPECT_STREQ("駅弁・そば屋", foodStallName);
}

// A rest state of 3 cuts the full station down to buttons 3, 2, 6 and 1; kiosk kind 9 together
// with no wait then drops 6 and 1 as well.
TEST_F(StationPanelTest, ResterHasOnlyTicketsWalkVendingAndTheGates) {
    Here().stationClass = 2;
    Here().kioskKind = 1;
    Here().bentoSobaKind = 1;
    gD.boardingWait = 5;
    gD.restState = 3;
    Outside();
    EXPECT_EQ((std::vector<int>{3, 2, 6, 1}), TargetButtons());
    Here().kioskKind = 9;
    gD.boardingWait = 0;
    Outside();
    EXPECT_EQ((std::vector<int>{3, 2}), TargetButtons());
}

TEST_F(StationPanelTest, GatesButtonNamesTheAreaOfTheChosenDeparture) {
    struct Case {
        int segment;
        int stationClass;
        const char* line1;  // nullptr: no button 1
    };
    const Case cases[] = {
        {12, 9, nullptr},       // no waiting room
        {12, 8, "改札内に"},
        {211, 8, "改札内に"},   // railway ferry
        {281, 8, "待合室に"},   // ferry
        {401, 8, "待合室に"},   // bus
        {521, 8, "停留所に"},   // tram
        {505, 8, "改札内に"},   // subway
    };
    // The wait stays nonzero for every case, so only the station class and the segment decide
    // button 1; class 9 gives no button and no targets for command 49.
    gD.boardingWait = 5;
    for (const Case& c : cases) {
        Here().stationClass = static_cast<s16>(c.stationClass);
        gD.plannedSegment = static_cast<s16>(c.segment);
        Outside();
        if (c.line1 == nullptr) {
            EXPECT_EQ(ButtonNone, State(1)) << c.segment;
            EXPECT_TRUE(TargetsOf(49).empty());
        } else {
            EXPECT_EQ(c.line1, Line1(1)) << c.segment;
            EXPECT_EQ("　　　　入る", Line2(1));
            EXPECT_EQ(ButtonEnabled, State(1));
        }
    }
    // With no wait, button 1 goes away and button 7 offers moving by vehicle instead of changing
    // it.
    gD.boardingWait = 0;
    Outside();
    EXPECT_EQ(ButtonNone, State(1));
    EXPECT_EQ("乗物で", Line1(7));
    EXPECT_EQ("　　移動する", Line2(7));
}

// While an activity runs, either panel shows only button 2, in the busy state and with no targets
// at all; its lines name the activity, its note the 25 minutes left, and kind 13 leaves the lines
// empty.
TEST_F(StationPanelTest, BusyDisplayShowsOnlyButtonTwoByTheActivity) {
    struct Case {
        int kind;
        int bathKind;
        const char* line1;
        const char* line2;
        const char* line3;
        int scene;
    };
    const Case cases[] = {
        {1, 0, "ホテル・旅館に", "　　宿泊中です", "", 54},
        {2, 0, "商店で　", "　　買物中です", "", 0},
        {3, 0, "商店で　", "　　買物中です", "", 0},
        {4, 0, "喫茶・食堂を", "　　利用中です", "", 53},
        {5, 0, "売店で　", "　　買物中です", "", 0},
        {6, 1, "コインランドリー", "　　または銭湯を", "　　　　　利用中です", 52},
        {6, 2, "コインランドリー", "　　または温泉を", "　　　　　利用中です", 52},
        {7, 0, "駅弁屋を", "　　利用中です", "", 0},
        {11, 0, "きっぷを", "　　購入中です", "", 0},
        {13, 0, "", "", "", 0},
    };
    Here().stationClass = 2;
    Here().kioskKind = 1;
    // Kind 7 builds its first line from this name, giving 駅弁屋を.
    std::strcpy(foodStallName, "駅弁屋");
    gD.activityMinutesLeft = 25;
    for (const Case& c : cases) {
        for (const bool inside : {false, true}) {
            // Reset before every draw so a scene picture from the previous case cannot pass; kinds
            // 1, 4 and 6 expect 54, 53 and 52, every other kind 0.
            ScenePicture = 0;
            gD.activityKind = static_cast<s16>(c.kind);
            // The bath kind changes only kind 6's second line: 1 gives 銭湯 and 2 gives 温泉.
            Here().bathKind = static_cast<s16>(c.bathKind);
            gD.confirmWord = 2;
            if (inside) {
                Inside();
            } else {
                Outside();
            }
            EXPECT_EQ(1, gD.confirmWord);
            EXPECT_EQ(0, hitCount) << c.kind;
            for (int n = 0; n <= 9; ++n) EXPECT_EQ(n == 2 ? ButtonBusy : ButtonNone, State(n)) << c.kind << " " << n;
            EXPECT_EQ(c.line1, Line1(2)) << c.kind;
            EXPECT_EQ(c.line2, Line2(2)) << c.kind;
            EXPECT_EQ(c.line3, std::string(keypadButtons[2].line3)) << c.kind;
            EXPECT_EQ("(あと 25分)", Note(2));
            EXPECT_EQ(c.scene, ScenePicture) << c.kind;
        }
    }
}

// Opening at 1380 (23:00) and closing at 120 (02:00) wraps past midnight; both ends count as open,
// so 1380 and 120 are open while 1379 and 121 are not.
TEST_F(StationPanelTest, StandHoursAcrossMidnightIncludeBothEnds) {
    Here().kioskKind = 3;
    Here().standOpenMinute = 1380;
    Here().standCloseMinute = 120;
    const struct {
        int minute;
        bool open;
    } cases[] = {{1379, false}, {1380, true}, {1410, true}, {60, true}, {120, true}, {121, false}, {180, false}};
    for (const auto& c : cases) {
        gD.minuteOfDay = static_cast<s16>(c.minute);
        EXPECT_EQ(c.open, StationStandOpen(kHere)) << c.minute;
        Outside();
        // A closed stand keeps button 4 labelled with the closed wording, but in ButtonNone state
        // and with no targets for command 52.
        EXPECT_EQ(c.open ? "売店を" : "売店は", Line1(4)) << c.minute;
        EXPECT_EQ(c.open ? "　　　利用する" : "　　閉店中です", Line2(4));
        EXPECT_EQ(c.open ? ButtonEnabled : ButtonNone, State(4)) << c.minute;
        EXPECT_EQ(c.open ? 2u : 0u, TargetsOf(52).size());
    }
    // Without the wrap the same inclusive end holds: 1140 is still open, 1141 is closed.
    Here().standOpenMinute = 420;
    Here().standCloseMinute = 1140;
    gD.minuteOfDay = 1140;
    EXPECT_TRUE(StationStandOpen(kHere));
    gD.minuteOfDay = 1141;
    EXPECT_FALSE(StationStandOpen(kHere));
}

TEST_F(StationPanelTest, FoodStallBySobaCounterAndBentoSellers) {
    struct Case {
        int bentoSobaKind;
        int sellerOpenHour;  // -1: no bento seller; the seller closes at 13:00
        int minute;
        const char* line1;   // nullptr: no button 5
        const char* line2;
        bool enabled;
        const char* stall;
    };
    const Case cases[] = {
        {1, 8, 720, "駅弁・そば屋を", "　　　利用する", true, "駅弁・そば屋"},
        {3, -1, 720, "そば屋を", "　　　利用する", true, "そば屋"},
        {1, 8, 1200, "駅弁・そば屋は", "　　閉店中です", false, "駅弁・そば屋"},
        {3, -1, 1200, "そば屋を", "　　閉店中です", false, "そば屋"},
        // The stand hours decide while a bento seller is open.
        {1, 19, 1150, "駅弁・そば屋は", "　　閉店中です", false, "駅弁・そば屋"},
        {0, 8, 720, "駅弁屋を", "　　　利用する", true, "駅弁屋"},
        {2, 8, 900, "駅弁屋は", "　　閉店中です", false, "駅弁屋"},
        {0, -1, 720, nullptr, nullptr, false, "駅弁／そば屋"},
    };
    for (const Case& c : cases) {
        // Set back before every case, ahead of that case's own AddShop call, so the seller count
        // starts from the same value each time.
        gD.shopCount = 1;
        Here().bentoSobaKind = static_cast<s16>(c.bentoSobaKind);
        if (c.sellerOpenHour >= 0) {
            // Sellers open at the given hour and close at 13, except the hour-19 seller, which
            // closes at 20; at 1150 (19:10) that seller is open but the stand closed at 1140, and
            // at 900 (15:00) the hour-8 seller has closed.
            const int r = AddShop(7, kHere, c.sellerOpenHour, c.sellerOpenHour == 19 ? 20 : 13);
            ASSERT_GE(r, 1);
        }
        gD.minuteOfDay = static_cast<s16>(c.minute);
        Outside();
        EXPECT_STREQ(c.stall, foodStallName) << c.bentoSobaKind << " " << c.minute;
        // The name the button gave is the station's at any hour (a continued journey
        // names the stall in use by it).
        for (const int minute : {0, 720, 1439}) {
            gD.minuteOfDay = static_cast<s16>(minute);
            EXPECT_STREQ(c.stall, FoodStallNameAt(kHere)) << c.bentoSobaKind << " " << minute;
        }
        gD.minuteOfDay = static_cast<s16>(c.minute);
        // With no soba counter and no seller, the name still becomes 駅弁／そば屋, but button 5 stays
        // empty and in ButtonNone state.
        if (c.line1 == nullptr) {
            EXPECT_EQ("", Line1(5));
            EXPECT_EQ(ButtonNone, State(5));
            continue;
        }
        EXPECT_EQ(c.line1, Line1(5)) << c.bentoSobaKind << " " << c.minute;
        EXPECT_EQ(c.line2, Line2(5));
        EXPECT_EQ(c.enabled ? ButtonEnabled : ButtonNone, State(5));
        EXPECT_EQ(c.enabled ? 2u : 0u, TargetsOf(53).size());
    }
}

// Minute 1300 is 21:40, after the 19:30 end of daylight, and 720 is noon; class 5 disables the
// photo button with no film (no note), when already shot, or at night, while place 814 stays
// enabled at night and places 811 and 851 have no button 8.
TEST_F(StationPanelTest, FacilitiesButtonByStationPlaceFilmAndDaylight) {
    struct Case {
        int place;
        int stationClass;
        int film;        // rolls and shots
        bool shot;       // photographed already
        int minute;
        const char* line1;  // nullptr: no button 8
        const char* note;
        bool enabled;
    };
    const Case cases[] = {
        {100, 4, 0, false, 1300, "きっぷ等を買う", "", true},
        {100, 5, 1, false, 720, "記念撮影", "", true},
        {100, 5, 0, false, 720, "記念撮影", "", false},
        {100, 5, 1, true, 720, "記念撮影", "(すでに撮影済み)", false},
        {100, 5, 1, false, 1300, "記念撮影", "(夜間は撮影できません)", false},
        {408, 8, 0, true, 1300, "記念撮影・", "(夜間は利用できません)", false},
        {408, 8, 0, true, 720, "記念撮影・", "", true},
        {814, 8, 0, false, 1300, "記念撮影・", "", true},
        {1010, 8, 1, false, 720, "記念撮影を", "", true},
        {1010, 8, 1, false, 1300, "記念撮影を", "(夜間は撮影できません)", false},
        {811, 8, 1, false, 720, nullptr, "", false},
        {851, 9, 1, false, 720, nullptr, "", false},
    };
    for (const Case& c : cases) {
        // Each place gets the same third argument, map x and stand hours as the fixture's station,
        // so the daylight from SetUp applies to it.
        StationRecord& st = PutStation(c.place, "地", 0, c.stationClass);
        st.mapX = 256;
        st.standOpenMinute = 420;
        st.standCloseMinute = 1140;
        gD.currentStation = static_cast<s16>(c.place);
        // Rolls and shots both take the case's film value, so 0 means no film of either kind.
        gD.filmRolls = static_cast<s16>(c.film);
        gD.filmShotsLeft = static_cast<s16>(c.film);
        // A nonzero entry marks the place as photographed; 0 leaves it unshot.
        gD.photographed[c.place] = static_cast<s16>(c.shot ? 720 : 0);
        gD.minuteOfDay = static_cast<s16>(c.minute);
        Outside();
        const std::string what = std::to_string(c.place) + "/" + std::to_string(c.minute);
        if (c.line1 == nullptr) {
            EXPECT_EQ("", Line1(8)) << what;
            EXPECT_EQ(ButtonNone, State(8)) << what;
            continue;
        }
        EXPECT_EQ(c.line1, Line1(8)) << what;
        EXPECT_EQ(c.note, Note(8)) << what;
        EXPECT_EQ(c.enabled ? ButtonEnabled : ButtonNone, State(8)) << what;
        EXPECT_EQ(c.enabled ? 2u : 0u, TargetsOf(56).size()) << what;
    }
}

// The lodging price gives the station an inn; with nothing else, button 9 appears only from 870
// (14:30) through 1439, and not at minute 0.
TEST_F(StationPanelTest, TownButtonForAnInnOnlyFromHalfPastTwo) {
    Here().lodgingPrice = 5000;
    const struct {
        int minute;
        bool town;
    } cases[] = {{869, false}, {870, true}, {1439, true}, {0, false}};
    for (const auto& c : cases) {
        gD.minuteOfDay = static_cast<s16>(c.minute);
        Outside();
        EXPECT_EQ(c.town ? ButtonEnabled : ButtonNone, State(9)) << c.minute;
    }
    // Any other facility of the town rule makes it there at any hour.
    gD.minuteOfDay = 600;
    // Each row is bento/soba kind, kiosk kind and bath kind; any one of them alone gives button 9
    // at 600 (10:00), before the inn's hour.
    const int facilities[][3] = {{1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 4, 0}, {0, 6, 0}, {0, 0, 1}};
    for (const auto& f : facilities) {
        Here().bentoSobaKind = static_cast<s16>(f[0]);
        Here().kioskKind = static_cast<s16>(f[1]);
        Here().bathKind = static_cast<s16>(f[2]);
        Outside();
        EXPECT_EQ(ButtonEnabled, State(9)) << f[0] << f[1] << f[2];
    }
    // These three kinds are not in that set, so with them and the inn at 10:00 button 9 stays
    // away.
    Here().bentoSobaKind = 3;
    Here().kioskKind = 3;
    Here().bathKind = 2;
    Outside();
    EXPECT_EQ(ButtonNone, State(9));
}

// Command 55 is button 7's; a pending command draws that button pressed and appends no targets for
// it, so this bare station's order stops at 3, 2, 6.
TEST_F(StationPanelTest, PendingButtonIsPressedWithoutTargets) {
    PendingCommand = 55;
    Outside();
    EXPECT_EQ(ButtonPressed, State(7));
    EXPECT_TRUE(TargetsOf(55).empty());
    EXPECT_EQ((std::vector<int>{3, 2, 6}), TargetButtons());
}

TEST_F(StationPanelTest, InsideByGateKind) {
    Here().kioskKind = 1;
    Here().bentoSobaKind = 3;
    gD.situation = InsideGates;
    gD.actionPanel = InsideStationPanel;
    gD.plannedSegment = 12;
    // Gate state 1 gives buttons 3, 2, 6, 7, 4, 5, with button 7 choosing a train.
    gD.gateState = 1;
    Inside();
    EXPECT_EQ(1, gD.confirmWord);
    EXPECT_EQ((std::vector<int>{3, 2, 6, 7, 4, 5}), TargetButtons());
    EXPECT_EQ("使用するきっぷ", Line1(3));
    EXPECT_EQ("　　を選択する", Line2(3));
    EXPECT_EQ("改札外に", Line1(2));
    EXPECT_EQ("　　　　出る", Line2(2));
    EXPECT_EQ("利用する列車を", Line1(7));
    EXPECT_EQ("　　選択する", Line2(7));
    EXPECT_EQ("売店を", Line1(4));
    EXPECT_EQ("そば屋を", Line1(5));
    EXPECT_STREQ("そば屋", foodStallName);

    gD.gateState = 2;   // subway gates: no kiosk, the train is an electric car
    gD.boardingWait = 7;
    Inside();
    EXPECT_EQ((std::vector<int>{3, 2, 6, 7, 5}), TargetButtons());
    EXPECT_EQ("利用する電車を", Line1(7));
    EXPECT_EQ("　　変更する", Line2(7));

    gD.gateState = 0;   // entered for a bus or a private line
    Inside();
    // Gate state 0 drops button 7 and keeps the kiosk button 4.
    EXPECT_EQ((std::vector<int>{3, 2, 6, 4, 5}), TargetButtons());

    // Rest state 2 leaves only buttons 3, 2 and 6 inside as well.
    gD.restState = 2;
    Inside();
    EXPECT_EQ((std::vector<int>{3, 2, 6}), TargetButtons());
}

// With the coupon suspended, gate state 1 hides button 3 and its command 51 targets, while gate
// state 2 keeps it enabled.
TEST_F(StationPanelTest, InsideWithAWaitingCouponOffersNoTicketChoice) {
    gD.situation = InsideGates;
    gD.gateState = 1;
    gD.eighteenDaySuspended = 1;
    Inside();
    EXPECT_EQ(ButtonNone, State(3));
    EXPECT_TRUE(TargetsOf(51).empty());
    gD.gateState = 2;
    Inside();
    EXPECT_EQ(ButtonEnabled, State(3));
}

// At places 1 and 851 button 1 moves from the platform to the ferry waiting room, with its wording
// turned round once in the waiting room and the button gone at gate state 0; place 2 never has it.
TEST_F(StationPanelTest, InsideTheFerryPortsMovesBetweenPlatformAndWaitingRoom) {
    for (const int place : {1, 851, 2}) {
        StationRecord& st = PutStation(place, "港", 0, 2);
        st.kioskKind = 9;
        gD.currentStation = static_cast<s16>(place);
        gD.gateState = 1;
        gD.situation = InsideGates;
        Inside();
        if (place == 2) {
            EXPECT_EQ(ButtonNone, State(1));
            continue;
        }
        EXPECT_EQ("連絡船待合室に", Line1(1)) << place;
        EXPECT_EQ("　　移動する", Line2(1));
        EXPECT_EQ(ButtonEnabled, State(1));
        gD.situation = FerryWaitingRoom;
        Inside();
        EXPECT_EQ("列車ホームに", Line1(1)) << place;
        gD.gateState = 0;
        Inside();
        EXPECT_EQ(ButtonNone, State(1));
    }
}

// Segment 556 gives the waiting-room wording, like 281.
TEST_F(StationPanelTest, InsideLeavingNamesTheAreaOutside) {
    const struct {
        int segment;
        const char* line1;
    } cases[] = {{12, "改札外に"}, {281, "待合室外に"}, {521, "停留所外に"}, {505, "改札外に"}, {556, "待合室外に"}};
    gD.situation = InsideGates;
    for (const auto& c : cases) {
        gD.plannedSegment = static_cast<s16>(c.segment);
        Inside();
        EXPECT_EQ(c.line1, Line1(2)) << c.segment;
    }
}

// Across a whole frame, the panel's button 3 targets (command 51) are appended and the word set to
// 1 with no dialog or under the item overlay; a kiosk dialog leaves no panel targets and the word
// at 2.
TEST_F(StationPanelTest, TheFrameShowsThePanelAlsoUnderTheItemOverlay) {
    gD.mapView = CityMapA;
    for (const int dialog : {NoDialog, ItemUseOverlay, KioskDialog}) {
        gD.openDialog = static_cast<s16>(dialog);
        gD.confirmWord = 2;
        Frame();
        EXPECT_EQ(dialog == KioskDialog ? 0u : 2u, TargetsOf(51).size()) << dialog;
        EXPECT_EQ(dialog == KioskDialog ? 2 : 1, gD.confirmWord);
    }
}

}  // namespace
