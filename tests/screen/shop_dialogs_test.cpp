// The town-shop and on-board item dialogs over small worlds: the texts chosen, the
// items listed on the buttons with their targets, the words written for the
// dispatch and the confirm dialog, the recount of the marks and the close of an
// on-board dialog whose service has ended.
#include <cstring>
#include <string>

#include "kit/kit_color.h"
#include "screen/dialog_lines.h"
#include "shell/main_loop.h"
#include "screen_fixture.h"

namespace {

// Dialog origin that Section sets before drawing. Every expected position is an offset from it.
constexpr int kOx = 290;
constexpr int kOy = 130;
// Order in which listed items fill the keypad buttons: top row 7, 8, 9 first, then 4, 5, 6, then
// 1, 2, 3.
constexpr int kButtonOrder[9] = {7, 8, 9, 4, 5, 6, 1, 2, 3};

// Fixture for the shop sections. The player is outside the gates of station 100 with the town
// panel, at minute 700 (11:40), with three carry slots of each kind, confirmWord 1 and the dialog
// words cleared.
class ShopDialogsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SetGameDate(8, 1, 2, 700);
        gD.frameInMinute = 0;
        for (int i = 0; i < 5; ++i) gD.carryRoom[i] = 3;
        gD.confirmWord = 1;
        gD.situation = OutsideGates;
        gD.actionPanel = TownPanel;
        gD.currentStation = 100;
        PutStation(100, "駅", 0, 5);
        ClearDialogWords();
    }
    // The section alone, as the frame runs it after the reset and the dialog frame.
    void Section(int dialog) {
        gD.openDialog = static_cast<s16>(dialog);
        ResetFrameInput();
        dialogOriginX = kOx;
        dialogOriginY = kOy;
        panelPlace = gD.currentStation;
        switch (dialog) {
            case ShopDialog: DrawShopDialog(); break;
            case CoffeeShopDialog: DrawCoffeeShopDialog(); break;
            case SecondShopDialog: DrawSecondShopDialog(); break;
            case OnBoardSalesDialog: DrawOnBoardSalesDialog(); break;
            case DiningCarDialog: DrawDiningCarDialog(); break;
            default: break;
        }
    }
    // Adds a shop record for the facility with the given open and close hours, the names "品"/"箱",
    // kind, icon and price. It returns the record number, so tests can compare it with
    // buttonRecord.
    static int Item(int facility, int kind, int icon, int price = 100, int open = 0, int close = 24) {
        const int r = AddShop(facility, 0, open, close);
        ShopRecord& s = shopTable[r];
        std::strcpy(s.nameLine1, "品");
        std::strcpy(s.nameLine2, "箱");
        s.itemKind = static_cast<std::int16_t>(kind);
        s.iconNumber = static_cast<std::int16_t>(icon);
        s.price = price;
        return r;
    }
    // Finds the note drawn in the right column at row dy. It returns "" when there is none, so an
    // absent note compares equal to an empty expectation.
    static std::string NoteAt(int dy) {
        for (int i = 0; i < dialogLineCount; ++i) {
            if (dialogLines[i].x == kOx + 750 && dialogLines[i].y == kOy + dy) return dialogLines[i].text;
        }
        return "";
    }
    static std::string Title() {
        for (int i = 0; i < dialogLineCount; ++i) {
            if (dialogLines[i].x == kOx + 36 && dialogLines[i].y == kOy + 36) return dialogLines[i].text;
        }
        return "";
    }
};

// Kiosk kind 4 gives "商店" listing facility 11 with the noodle note; kind 0 gives "商店１" listing
// facility 12. A counted walk removes shopWalkMinutes 7 from the time note: 9 becomes 2 and 17
// becomes 10.
TEST_F(ShopDialogsTest, ShopVariantFollowsTheKioskKindAndTheWalk) {
    struct Case {
        int kioskKind, walkDone;
        const char* title;
        int listedType;
        bool noodleNote;
        const char* timeNote;
    };
    const Case cases[] = {
        {4, 0, "商店", 11, true, "※ 所要時間： 9分"},
        {4, 1, "商店", 11, true, "※ 所要時間： 2分"},
        {0, 0, "商店１", 12, false, "※ 所要時間： 17分"},
        {0, 1, "商店１", 12, false, "※ 所要時間： 10分"},
    };
    const int r11 = Item(11, 22, 210);
    const int r12 = Item(12, 22, 211);
    for (const Case& c : cases) {
        stationTable[100].kioskKind = static_cast<std::int16_t>(c.kioskKind);
        stationTable[100].shopWalkMinutes = 7;
        gD.shopVisitCounted = static_cast<s16>(c.walkDone);
        gD.carryRoom[0] = 4;
        gD.carryRoom[1] = 5;
        gD.carryRoom[2] = 6;
        Section(ShopDialog);
        EXPECT_EQ(c.title, Title());
        // Only one item of each type exists, so button 8 stays empty.
        EXPECT_EQ(c.listedType == 11 ? r11 : r12, gD.buttonRecord[7]);
        EXPECT_EQ(0, gD.buttonRecord[8]);
        // The note at y 20 counts carryRoom[0] and carryRoom[2]. The one at y 44 counts
        // carryRoom[1].
        EXPECT_EQ("※ 食料はあと 4個、菓子はあと 6個 所持できます", NoteAt(20));
        EXPECT_EQ("※ 飲料はあと 5個 所持できます", NoteAt(44));
        EXPECT_EQ(c.noodleNote ? "※ カップラーメンはここですぐに喫食します（所要時間：+13分）" : "", NoteAt(68));
        EXPECT_EQ(c.timeNote, NoteAt(92));
        ASSERT_NE(nullptr, FindDialogLine(c.timeNote));
        // The time note is dark red and the carry notes dark blue.
        EXPECT_EQ(MakeColor(160, 0, 0), FindDialogLine(c.timeNote)->colour);
        EXPECT_EQ(MakeColor(0, 0, 144), FindDialogLine(NoteAt(20).c_str())->colour);
    }
}

TEST_F(ShopDialogsTest, NineOpenItemsFillTheGridFromTheTopRowWithTwoTargetsEach) {
    stationTable[100].kioskKind = 3;
    // Open from hour 20 to 23, so at 11:40 this item is skipped and records[0] takes button 7.
    Item(11, 22, 210, 100, 20, 23);  // closed at 11:40
    int records[12];
    // Twelve open items but only nine item buttons, so records 9 to 11 are never listed.
    for (int i = 0; i < 12; ++i) records[i] = Item(11, 22, 0, 100 + i);
    Section(ShopDialog);
    const std::vector<Target> items = [] {
        std::vector<Target> out;
        for (const Target& t : FrameTargets()) {
            if (t.command >= 49 && t.command <= 57) out.push_back(t);
        }
        return out;
    }();
    ASSERT_EQ(18u, items.size());
    // Second key for each button, indexed by button number.
    static constexpr int kPadKeys[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
    // Each button has two targets, key n+1 and kPadKeys[n], both sending command 48+n. For
    // example, n=7 gives x = kOx+750 and y = kOy+520-400 = kOy+120.
    for (int i = 0; i < 9; ++i) {
        const int n = kButtonOrder[i];
        const int x = kOx + 750 + 276 * ((n - 1) % 3);
        const int y = kOy + 520 - 200 * ((n - 1) / 3);
        EXPECT_EQ((Target{n + 1, 48 + n, x, y, 260, 180}), items[2 * i]) << n;
        EXPECT_EQ((Target{kPadKeys[n], 48 + n, x, y, 260, 180}), items[2 * i + 1]) << n;
        EXPECT_EQ(records[i], gD.buttonRecord[n]);
        // Icon 0 leaves buttonCode at -1.
        EXPECT_EQ(-1, gD.buttonCode[n]);  // no icon
        EXPECT_EQ(ButtonEnabled, keypadButtons[n].state);
        EXPECT_STREQ("品", keypadButtons[n].line1);
        EXPECT_STREQ("箱　", keypadButtons[n].line2);
        EXPECT_EQ("（" + std::to_string(100 + i) + "円）", keypadButtons[n].note);
    }
    // The drawn range runs from button 1 to 11, which covers confirm (10) and back (11).
    EXPECT_EQ(1, firstButton);
    EXPECT_EQ(11, lastButton);
}

TEST_F(ShopDialogsTest, IconsAreSubstitutedAtTheFarStations) {
    struct Case {
        int station, icon, shown;
    };
    const Case cases[] = {{854, 215, 242}, {858, 215, 243}, {872, 215, 243}, {860, 215, 217},
                          {850, 215, 215}, {860, 204, 205}, {100, 204, 204}};
    for (const Case& c : cases) {
        // The world is rebuilt for each case, so only this station and item exist. The icon shown
        // depends only on the station, and both buttonCode and the picture carry it.
        ResetRulesWorld();
        SetGameDate(8, 1, 2, 700);
        PutStation(c.station, "駅");
        gD.currentStation = static_cast<s16>(c.station);
        for (int i = 0; i < 5; ++i) gD.carryRoom[i] = 3;
        Item(13, 22, c.icon);
        Section(SecondShopDialog);
        EXPECT_EQ(c.shown, gD.buttonCode[7]) << c.station;
        EXPECT_EQ(c.shown, keypadButtons[7].picture) << c.station;
    }
}

// An empty carryRoom[0] refuses the food items. In the second shop, energyDrinkCount 3 refuses the
// drink with "飲めません". A refused button is drawn as ButtonNone and gets no target: command 56 is
// button 8.
TEST_F(ShopDialogsTest, ForbiddenItemsAreGreyedWithTheirRefusal) {
    gD.carryRoom[0] = 0;
    gD.energyDrinkCount = 3;
    Item(11, 21, 0);
    Item(13, 21, 0);
    const int drinkShop = Item(11, 1, 0);
    const int drinkSecond = Item(13, 1, 0);
    stationTable[100].kioskKind = 3;
    Section(ShopDialog);
    EXPECT_EQ(drinkShop, gD.buttonRecord[8]);
    EXPECT_STREQ("（これ以上持てません）", keypadButtons[7].note);
    EXPECT_STREQ("（これ以上持てません）", keypadButtons[8].note);
    EXPECT_EQ(ButtonNone, keypadButtons[8].state);
    EXPECT_TRUE(TargetsOf(56).empty());
    Section(SecondShopDialog);
    EXPECT_EQ(drinkSecond, gD.buttonRecord[8]);
    EXPECT_STREQ("（これ以上持てません）", keypadButtons[7].note);
    EXPECT_STREQ("（これ以上飲めません）", keypadButtons[8].note);
    // The coffee shop never refuses.
    Item(3, 21, 0, 650);
    Section(CoffeeShopDialog);
    EXPECT_EQ(ButtonEnabled, keypadButtons[7].state);
    EXPECT_STREQ("（650円）", keypadButtons[7].note);
    EXPECT_EQ(2u, TargetsOf(55).size());
}

// With the table filled as 100*p+c, the shop overlays 206 and 207 come from phase 2. The coffee
// shop's 10 or 11 follows the station class instead. Each section clears sceneClearedWord.
TEST_F(ShopDialogsTest, EachShopRecordsItsSceneForTheConfirmDialog) {
    for (int p = 0; p < 4; ++p) {
        for (int c = 0; c < 8; ++c) gD.sceneRotationTable[p][c] = 100 * p + c;
    }
    gD.scenePhase = 2;
    // scenePhaseInput equals the current station 100, so no section changes the phase.
    gD.scenePhaseInput = 100;  // the shop's place: the phase stays
    struct Case {
        int dialog, stationClass, base, overlay;
    };
    const Case cases[] = {{ShopDialog, 5, 24, 206},      {SecondShopDialog, 5, 38, 207},
                          {CoffeeShopDialog, 2, 27, 11}, {CoffeeShopDialog, 1, 27, 11},
                          {CoffeeShopDialog, 5, 27, 10}};
    for (const Case& c : cases) {
        stationTable[100].stationClass = static_cast<std::int16_t>(c.stationClass);
        gD.sceneClearedWord = 9;
        Section(c.dialog);
        EXPECT_EQ(c.base, gD.sceneBaseShown) << c.dialog;
        EXPECT_EQ(c.overlay, gD.sceneNumberShown) << c.dialog;
        EXPECT_EQ(0, gD.sceneClearedWord);
    }
    EXPECT_EQ(2, gD.scenePhase);
}

// The first section at a place other than 55 steps the phase from 3 to 0 and records the place.
// Later sections at station 100 leave it alone. Moving to 101 steps it to 1.
TEST_F(ShopDialogsTest, ThePhaseStepsOnlyAtANewPlace) {
    gD.scenePhase = 3;
    gD.scenePhaseInput = 55;
    Section(ShopDialog);
    EXPECT_EQ(0, gD.scenePhase);
    Section(CoffeeShopDialog);
    Section(SecondShopDialog);
    EXPECT_EQ(0, gD.scenePhase);
    PutStation(101, "次");
    gD.currentStation = 101;
    Section(ShopDialog);
    EXPECT_EQ(1, gD.scenePhase);
}

// Walk minutes 6 are dropped once the walk is counted: 26 becomes 20 and 16 becomes 10. These
// shops draw no carry note at y 20, and the confirm label depends on the shop.
TEST_F(ShopDialogsTest, CoffeeAndSecondShopTimeNotes) {
    stationTable[100].shopWalkMinutes = 6;
    struct Case {
        int dialog, walkDone;
        const char* title;
        const char* note;
        const char* confirm;
    };
    const Case cases[] = {
        {CoffeeShopDialog, 0, "喫茶・食堂", "※ 所要時間： 26分～", "　 注　文　す　る"},
        {CoffeeShopDialog, 1, "喫茶・食堂", "※ 所要時間： 20分～", "　 注　文　す　る"},
        {SecondShopDialog, 0, "商店２", "※ 所要時間： 16分～", "　 購　入　す　る"},
        {SecondShopDialog, 1, "商店２", "※ 所要時間： 10分～", "　 購　入　す　る"},
    };
    for (const Case& c : cases) {
        gD.shopVisitCounted = static_cast<s16>(c.walkDone);
        Section(c.dialog);
        EXPECT_EQ(c.title, Title());
        EXPECT_EQ("", NoteAt(20));
        EXPECT_EQ(c.note, NoteAt(92));
        EXPECT_STREQ(c.confirm, keypadButtons[10].line1);
    }
}

// The back button always targets command 46 through keys 52 and 83. Confirm stays ButtonNone with
// no target while confirmWord is 1. It gains a wide 536x135 target once confirmWord is 2.
TEST_F(ShopDialogsTest, ConfirmButtonIsOfferedOnlyWhileSomethingIsMarked) {
    Section(ShopDialog);
    EXPECT_TRUE(TargetsOf(48).empty());
    EXPECT_EQ(ButtonNone, keypadButtons[10].state);
    EXPECT_STREQ("　 購　入　す　る", keypadButtons[10].line1);
    EXPECT_STREQ(" 戻　る", keypadButtons[11].line1);
    EXPECT_EQ((std::vector<Target>{{52, 46, kOx + 1302, kOy + 720, 260, 180}, {83, 46, kOx + 1302, kOy + 720, 260, 180}}),
              TargetsOf(46));
    gD.confirmWord = 2;
    Section(ShopDialog);
    EXPECT_EQ((std::vector<Target>{{11, 48, kOx + 750, kOy + 720, 536, 135}, {82, 48, kOx + 750, kOy + 720, 536, 135}}),
              TargetsOf(48));
    // A pending 48 draws confirm as pressed and withdraws its target, so it cannot be sent twice.
    PendingCommand = 48;
    Section(ShopDialog);
    EXPECT_EQ(ButtonPressed, keypadButtons[10].state);
    EXPECT_TRUE(TargetsOf(48).empty());
}

// The eight food items fill buttons 7, 8, 9, 4, 5, 6, 1 and 2. Two are marked, but carryRoom[0]
// allows one.
TEST_F(ShopDialogsTest, RecountKeepsTheHigherMarksWithinTheCarryRoom) {
    stationTable[100].kioskKind = 3;
    for (int i = 0; i < 8; ++i) Item(11, 21, 0);  // buttons 7, 8, 9, 4, 5, 6, 1, 2
    gD.carryRoom[0] = 1;
    gD.keypadMarks[7] = 1;
    gD.keypadMarks[2] = 1;
    gD.townService = 3;
    gD.confirmWord = 2;
    gD.frameInMinute = 0;
    Section(ShopDialog);
    EXPECT_EQ(1, gD.keypadMarks[2]);  // only in the first frame of a minute
    // In the next frame of the minute the recount keeps button 7's mark and drops button 2's. It
    // sets pickCount[0] to 1, clears townService and leaves confirmWord.
    gD.frameInMinute = 1;
    Section(ShopDialog);
    EXPECT_EQ(1, gD.keypadMarks[7]);
    EXPECT_EQ(0, gD.keypadMarks[2]);
    EXPECT_EQ(1, gD.pickCount[0]);
    EXPECT_EQ(0, gD.townService);
    EXPECT_EQ(2, gD.confirmWord);
}

TEST_F(ShopDialogsTest, DialogClockShowsTheTimeAndRaisesAZeroFrameCount) {
    gD.minuteOfDay = 605;
    // A zero framesPerMinute is raised to 1. Minute 605 draws as "10:05" at (kOx+479, kOy+34).
    gD.framesPerMinute = 0;
    gD.frameInMinute = 0;
    Section(ShopDialog);
    EXPECT_EQ(1, gD.framesPerMinute);
    const DialogLine* clock = FindDialogLine("10:05");
    ASSERT_NE(nullptr, clock);
    EXPECT_EQ(kOx + 479, clock->x);
    EXPECT_EQ(kOy + 34, clock->y);
    EXPECT_EQ(Tahm72, clock->font);
}

// ---- On board ----

class OnBoardDialogsTest : public ShopDialogsTest {
protected:
    // Train 7 serves from 600 to 900, and the move runs from 100 to 200 on segment 100 between
    // minutes 650 and 800.
    void SetUp() override {
        ShopDialogsTest::SetUp();
        gD.situation = RunningBetweenStations;
        gD.actionPanel = OnBoardPanel;
        TrainRecord& t = PutTrain(7, 1001, 0);
        t.serviceStartMinute = 600;
        t.serviceEndMinute = 900;
        gD.currentTrain = 7;
        gD.currentSegment = 100;
        gD.moveStartMinute = 650;
        gD.arrivalMinute = 800;
        gD.nextStation = 200;
        gD.moveOrigin = 100;
    }
    void Train(int start, int end, int menu = 0) {
        trainTable[7].serviceStartMinute = static_cast<std::int16_t>(start);
        trainTable[7].serviceEndMinute = static_cast<std::int16_t>(end);
        trainTable[7].salesMenuClass = static_cast<std::int16_t>(menu);
    }
    // Draws the dialog at the given minute and reports whether it is still open. It then reopens
    // it so the next call starts from an open dialog.
    bool StaysOpen(int dialog, int minute) {
        gD.minuteOfDay = static_cast<s16>(minute);
        Section(dialog);
        const bool open = gD.openDialog == dialog;
        gD.openDialog = static_cast<s16>(dialog);
        return open;
    }
};

TEST_F(OnBoardDialogsTest, VariantFollowsTheSegmentClass) {
    struct Case {
        int dialog, segment;
        const char* title;
        int facility;
    };
    const Case cases[] = {
        {OnBoardSalesDialog, 100, "車内販売", 2}, {OnBoardSalesDialog, 211, "連絡船売店", 6},
        {OnBoardSalesDialog, 285, "フェリー売店", 12}, {DiningCarDialog, 100, "食堂車", 1},
        {DiningCarDialog, 211, "連絡船食堂", 5},   {DiningCarDialog, 285, "フェリー食堂", 4},
    };
    int record[13] = {};
    for (int f : {1, 2, 4, 5, 6, 12}) record[f] = Item(f, 22, 0);
    // A move from minute 0 to 1000 keeps every window open at 700, so only the segment picks the
    // title and facility.
    gD.moveStartMinute = 0;
    gD.arrivalMinute = 1000;
    for (const Case& c : cases) {
        gD.currentSegment = static_cast<s16>(c.segment);
        gD.minuteOfDay = 700;
        Section(c.dialog);
        EXPECT_EQ(c.dialog, gD.openDialog) << c.title;
        EXPECT_EQ(c.title, Title());
        EXPECT_EQ(record[c.facility], gD.buttonRecord[7]) << c.title;
        EXPECT_EQ(0, gD.buttonRecord[8]) << c.title;
    }
    gD.currentSegment = 211;
    Section(OnBoardSalesDialog);
    // On board, the first carry note sits at y 24 and the second 30 below it.
    EXPECT_STREQ("※ 食料はあと 3個、菓子はあと 3個 所持できます", dialogLines[3].text);
    EXPECT_EQ(kOx + 750, dialogLines[3].x);
    EXPECT_EQ(kOy + 24, dialogLines[3].y);
    EXPECT_EQ(JNRF24, dialogLines[3].font);
    EXPECT_EQ(MakeColor(0, 0, 127), dialogLines[3].colour);
    EXPECT_EQ(kOy + 54, dialogLines[4].y);
}

TEST_F(OnBoardDialogsTest, NationalTrainServiceWindowsCloseTheDialogs) {
    struct Case {
        int dialog, minute;
        bool open;
    };
    // For a service from 600 to 900, sales run from 615 to 869, 15 minutes after the start to 30
    // before the end. Dining runs from 625 to 839, 25 after to 60 before.
    const Case cases[] = {
        {OnBoardSalesDialog, 614, false}, {OnBoardSalesDialog, 615, true}, {OnBoardSalesDialog, 869, true},
        {OnBoardSalesDialog, 870, false}, {DiningCarDialog, 624, false},   {DiningCarDialog, 625, true},
        {DiningCarDialog, 839, true},     {DiningCarDialog, 840, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.open, StaysOpen(c.dialog, c.minute)) << c.dialog << " " << c.minute;
    Train(0, 1500);
    for (int d : {OnBoardSalesDialog, DiningCarDialog}) {
        EXPECT_TRUE(StaysOpen(d, 1430));
        EXPECT_FALSE(StaysOpen(d, 1431));
    }
    Train(0, 1000);
    for (int d : {OnBoardSalesDialog, DiningCarDialog}) {
        EXPECT_FALSE(StaysOpen(d, 329));
        EXPECT_TRUE(StaysOpen(d, 330));
    }
}

// A service end more than 12 hours ahead counts as reached, as on the on-board panel
// that offers the dialog: the sales stay closed until 12 hours before it.
TEST_F(OnBoardDialogsTest, SalesEndMoreThanTwelveHoursAheadCountsAsReached) {
    // At 649 the end at 1370 is 721 minutes away, more than 12 hours, so the sales stay closed. At
    // 650 it is exactly 720, so they open.
    Train(300, 1400);  // sales until 1370
    EXPECT_FALSE(StaysOpen(OnBoardSalesDialog, 649));
    EXPECT_TRUE(StaysOpen(OnBoardSalesDialog, 650));
}

TEST_F(OnBoardDialogsTest, ShipDialogsCloseByTheLegsTimes) {
    // On the ferry, sales close at 785, 15 minutes before the arrival at 800.
    gD.currentSegment = 285;  // ferry
    gD.moveStartMinute = 600;
    gD.arrivalMinute = 800;
    EXPECT_TRUE(StaysOpen(OnBoardSalesDialog, 784));
    EXPECT_FALSE(StaysOpen(OnBoardSalesDialog, 785));
    gD.nextStation = 1080;  // junction place: the sale never lapses
    EXPECT_TRUE(StaysOpen(OnBoardSalesDialog, 799));
    gD.nextStation = 200;
    // On the railway ferry, dining opens 10 minutes after the move start (610) and closes 30
    // before arrival (770).
    gD.currentSegment = 211;  // railway ferry
    EXPECT_FALSE(StaysOpen(DiningCarDialog, 609));
    EXPECT_TRUE(StaysOpen(DiningCarDialog, 610));
    EXPECT_TRUE(StaysOpen(DiningCarDialog, 769));
    EXPECT_FALSE(StaysOpen(DiningCarDialog, 770));
    gD.moveOrigin = 1075;  // from a junction place: no start rule
    gD.moveStartMinute = 700;
    EXPECT_TRUE(StaysOpen(DiningCarDialog, 705));
}

// Minute 880 is past the sales window, so the section closes the dialog. It clears every mark but
// keeps confirmWord and pickCount. It adds no targets beyond the fixed ones and stops the button
// range at 9.
TEST_F(OnBoardDialogsTest, ALapsedDialogDropsItsMarksButtonsAndTargets) {
    Item(2, 22, 0);
    gD.keypadMarks[7] = 1;
    gD.keypadMarks[11] = 1;
    gD.confirmWord = 2;
    gD.pickCount[1] = 1;
    gD.openDialog = OnBoardSalesDialog;
    ResetFrameInput();
    AppendFixedTargets();
    const int before = hitCount;
    dialogOriginX = kOx;
    dialogOriginY = kOy;
    gD.minuteOfDay = 880;
    DrawOnBoardSalesDialog();
    EXPECT_EQ(NoDialog, gD.openDialog);
    for (int n = 0; n < 12; ++n) EXPECT_EQ(0, gD.keypadMarks[n]);
    EXPECT_EQ(2, gD.confirmWord);
    EXPECT_EQ(1, gD.pickCount[1]);
    EXPECT_EQ(before, hitCount);
    EXPECT_EQ(ButtonNone, keypadButtons[7].state);
    EXPECT_EQ(9, lastButton);
}

// With both start offsets at 30, the sale and the meal are missing at 620 and listed at 630 when
// the move starts at 600. With the move starting at 700, only the sale is listed at 620.
TEST_F(OnBoardDialogsTest, SalesAndDiningItemsFollowTheirServiceOffsets) {
    const int sale = Item(2, 22, 0);
    const int meal = Item(1, 21, 0);
    shopTable[sale].serviceStartOffset = 30;
    shopTable[meal].serviceStartOffset = 30;
    struct Case {
        int minute, moveStart;
        bool sale, meal;
    };
    const Case cases[] = {{620, 600, false, false}, {630, 600, true, true}, {620, 700, true, false}};
    for (const Case& c : cases) {
        gD.minuteOfDay = static_cast<s16>(c.minute);
        gD.moveStartMinute = static_cast<s16>(c.moveStart);
        Section(OnBoardSalesDialog);
        EXPECT_EQ(c.sale ? sale : 0, gD.buttonRecord[7]) << c.minute;
        Section(DiningCarDialog);
        EXPECT_EQ(c.meal ? meal : 0, gD.buttonRecord[7]) << c.minute;
    }
}

TEST_F(OnBoardDialogsTest, TheSalesMenuClassChoosesBetweenTheIcon1AndIcon100Items) {
    const int plain = Item(2, 22, 1);
    const int rich = Item(2, 22, 100);
    struct Case {
        int menu, station, shown;
    };
    // Menu class 3 lists the icon-100 item at station 100 but the icon-1 item at 860. Class 2
    // lists the icon-1 item; only one of the two is ever listed.
    const Case cases[] = {{3, 100, rich}, {3, 860, plain}, {2, 100, plain}};
    for (const Case& c : cases) {
        Train(600, 900, c.menu);
        PutStation(c.station, "駅");
        gD.currentStation = static_cast<s16>(c.station);
        Section(OnBoardSalesDialog);
        EXPECT_EQ(c.shown, gD.buttonRecord[7]) << c.menu << " " << c.station;
        EXPECT_EQ(0, gD.buttonRecord[8]);
    }
}

// The tea bought before shows marker 1 on the sales button. With carryRoom[3] at 0, the sales
// section drops mark 7.
TEST_F(OnBoardDialogsTest, SalesMarkItemsBoughtBeforeAndCountTea) {
    const int tea = Item(2, 8, 210);
    Item(1, 21, 210);
    gD.shopUsed[tea] = 1;
    gD.shopUsed[2] = 1;
    gD.carryRoom[3] = 0;
    gD.keypadMarks[7] = 1;
    gD.frameInMinute = 1;
    Section(OnBoardSalesDialog);
    EXPECT_EQ(1, keypadButtons[7].marker);
    EXPECT_EQ(0, gD.keypadMarks[7]);
    gD.keypadMarks[7] = 1;
    // The dining car shows marker -1 on button 7 and keeps its mark.
    Section(DiningCarDialog);
    EXPECT_EQ(-1, keypadButtons[7].marker);
    EXPECT_EQ(1, gD.keypadMarks[7]);
}

// ---- Whole frames ----

TEST_F(ShopDialogsTest, AClickOnAnItemInAWholeFrameGivesItsCommandTwoFramesLater) {
    // Keeps the town open, so the frame does not close the shop.
    townClosingMinute = 1400;
    stationTable[100].kioskKind = 3;
    Item(11, 22, 0);
    gD.openDialog = ShopDialog;
    // Button 7's target spans (kOx+750, kOy+120) at 260x180, so this press and release land on it.
    Click(kOx + 750 + 10, kOy + 120 + 10);  // button 7
    EXPECT_EQ(-1, Frame());
    EXPECT_EQ(ButtonPressed, keypadButtons[7].state);
    EXPECT_EQ(-1, Frame());
    // The command, 48+7, comes out only on the third frame. The first frame already draws the
    // button pressed.
    EXPECT_EQ(55, Frame());
}

}  // namespace
