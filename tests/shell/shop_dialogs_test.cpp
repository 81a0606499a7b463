// Shop, food and service dialogs: marks within the carrying limits, purchases at once
// and through the confirmation, and the town's bath and laundry.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "rules/scene_music.h"
#include "shell/dialog_fixture.h"
#include "shell/dialogs.h"

namespace {

class ShopDialogTest : public DialogTest {
protected:
    // Each test starts from DialogTest's state plus a five-minute walk to the shops, fullness 20,
    // health 50 of 100, confirmWord 1 and room for two in every carry slot.
    void SetUp() override {
        DialogTest::SetUp();
        stationTable[kHere].shopWalkMinutes = 5;
        gD.fullness = 20;
        gD.health = 50;
        gD.healthCap = 100;
        gD.confirmWord = 1;
        for (s16& room : gD.carryRoom) room = 2;
    }

    // An item on a dialog button.
    static int Offer(int button, int kind, const char* name1, const char* name2, int price, int fullness = 0,
                     int minutes = 0) {
        // Each call adds a fresh shop row, so offering on a button again points the button at the
        // new row while the old row stays in the table.
        const int row = AddShop(1, kHere, 0, 24);
        ShopRecord& s = shopTable[row];
        s.itemKind = static_cast<s16>(kind);
        std::snprintf(s.nameLine1, sizeof s.nameLine1, "%s", name1);
        std::snprintf(s.nameLine2, sizeof s.nameLine2, "%s", name2);
        s.price = price;
        s.fullnessValue = fullness;
        s.useMinutes = static_cast<s16>(minutes);
        s.iconNumber = 300;
        gD.buttonRecord[button] = static_cast<s16>(row);
        gD.buttonCode[button] = 0;
        return row;
    }

    // Marked buttons 0 to 11 in ascending order, so the results can be compared exactly.
    static std::vector<int> Marked() {
        std::vector<int> out;
        for (int b = 0; b < 12; ++b) {
            if (gD.keypadMarks[b] != 0) out.push_back(b);
        }
        return out;
    }
};

using Handler = bool (*)(int);

TEST_F(ShopDialogTest, CloseClearsMarksAndTownShopsPickTheStationMusic) {
    struct Case {
        Handler handler;
        int dialog;
        bool town;
    } cases[] = {
        {HandleKioskDialog, KioskDialog, false},        {HandleBentoSobaDialog, BentoSobaDialog, false},
        {HandleVendingMachineDialog, VendingMachineDialog, false}, {HandleShopDialog, ShopDialog, true},
        {HandleCoffeeShopDialog, CoffeeShopDialog, true}, {HandleSecondShopDialog, SecondShopDialog, true},
        {HandleOnBoardSalesDialog, OnBoardSalesDialog, false}, {HandleDiningCarDialog, DiningCarDialog, false},
    };
    // Commands 202 and 46 both close every dialog, clear the marks and reset confirmWord to 1; the
    // -7 request shows that only the town dialogs choose the station's music.
    for (const Case& c : cases) {
        for (int command : {202, 46}) {
            SCOPED_TRACE(testing::Message() << c.dialog << " " << command);
            gD.openDialog = static_cast<s16>(c.dialog);
            gD.bgmRequest = -7;
            gD.confirmWord = 2;
            SetMarks({1, 2});
            EXPECT_TRUE(c.handler(command));
            EXPECT_EQ(gD.openDialog, NoDialog);
            EXPECT_EQ(gD.confirmWord, 1);
            EXPECT_EQ(MarkCount(), 0);
            EXPECT_EQ(gD.bgmRequest, c.town ? PickStationBgm(kHere) : -7);
        }
    }
}

TEST_F(ShopDialogTest, FullKindIsNotMarkedUntilRoomIsMade) {
    gD.openDialog = KioskDialog;
    // Slot 0 holds one item, so with kind 21 on buttons 1 and 2 the first mark fills it and the
    // second is refused; unmarking button 1 frees the room and resets confirmWord, and then button
    // 2 is taken.
    gD.carryRoom[0] = 1;
    Offer(1, 21, "幕の内", "弁当", 800);
    Offer(2, 21, "いかめし", "", 500);
    // Command 49 toggles button 1 and command 50 toggles button 2, as the marks show.
    EXPECT_TRUE(HandleKioskDialog(49));
    EXPECT_EQ(gD.pickCount[0], 1);
    EXPECT_EQ(gD.confirmWord, 2);
    EXPECT_FALSE(HandleKioskDialog(50));
    EXPECT_EQ(Marked(), std::vector<int>{1});
    EXPECT_TRUE(HandleKioskDialog(49));
    EXPECT_EQ(gD.pickCount[0], 0);
    EXPECT_EQ(gD.confirmWord, 1);
    EXPECT_TRUE(HandleKioskDialog(50));
    EXPECT_EQ(Marked(), std::vector<int>{2});
}

TEST_F(ShopDialogTest, WhichKindsFit) {
    struct Case {
        Handler handler;
        int kind;
        bool fits;
    } cases[] = {
        {HandleKioskDialog, 1, true},          // not counted, below 21
        {HandleKioskDialog, 24, false},        // not counted, 21 and above
        {HandleVendingMachineDialog, 21, false},
        {HandleVendingMachineDialog, 22, true},
        {HandleOnBoardSalesDialog, 8, true},   // counted there
        {HandleDiningCarDialog, 0, true},
    };
    // Each case offers its kind on button 3 and toggles it with command 51; a refused kind leaves
    // the button unmarked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetMarks({});
        Offer(3, c.kind, "品", "", 100);
        EXPECT_EQ(c.handler(51), c.fits);
        EXPECT_EQ(gD.keypadMarks[3], c.fits ? 1 : 0);
    }
    // Two refusals after the loop: kind 8 with its slot full, and a button whose row number names
    // no shop row.
    gD.carryRoom[3] = 0;   // kind 8 with no room left
    SetMarks({});
    Offer(3, 8, "お茶", "", 100);
    EXPECT_FALSE(HandleOnBoardSalesDialog(51));
    gD.buttonRecord[4] = 999;   // no such shop row
    EXPECT_FALSE(HandleKioskDialog(52));
}

TEST_F(ShopDialogTest, ConfirmWithoutMarksIsNotTaken) {
    gD.openDialog = KioskDialog;
    // Confirming with nothing marked is not taken and leaves the dialog open.
    EXPECT_FALSE(HandleKioskDialog(48));
    EXPECT_EQ(gD.openDialog, KioskDialog);
}

TEST_F(ShopDialogTest, KioskBuysInItsOrderAndWritesDrinkLines) {
    gD.openDialog = KioskDialog;
    Offer(1, 1, "栄養", "ドリンク", 300, 0, 2);
    Offer(7, 10, "スタンプ", "帳", 500, 0, 4);
    // Buttons 1 and 7 are marked, so 300 + 500 = 800 is paid; the drink raises health from 50 to
    // 53 and writes the only ticker line, and the stamp book is counted in stampCards.
    ASSERT_TRUE(HandleKioskDialog(49));
    ASSERT_TRUE(HandleKioskDialog(55));
    ASSERT_TRUE(HandleKioskDialog(48));
    EXPECT_EQ(gD.money, 100000 - 800);
    EXPECT_EQ(gD.stampCards, 1);
    EXPECT_EQ(gD.health, 53);
    // Button 7 comes first: the summary names it and counts the drink as another item.
    EXPECT_EQ(JournalBody(0), "「スタンプ帳」ほか1品を購入しました(計800円)");
    EXPECT_EQ(gD.journal.colors[0], MakeColor(64, 96, 160));
    EXPECT_EQ(LastTicker(), "10:00 栄養ドリンクを飲用しました(満腹+0,健康+3)");
    EXPECT_EQ(TickerCount(), 1);
    // Four minutes matches the stamp book's minutes, not the drink's 2.
    EXPECT_EQ(gD.activityKind, 5);
    EXPECT_EQ(gD.activityMinutesLeft, 4);
    EXPECT_EQ(gD.openDialog, NoDialog);
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_EQ(gD.municipalityVisit[3][5], 723);
}

TEST_F(ShopDialogTest, OneItemSummaryAndNoJournalForNothingPaid) {
    gD.openDialog = KioskDialog;
    Offer(2, 3, "フィルム", "", 600);
    SetMarks({2});
    gD.confirmWord = 2;
    ASSERT_TRUE(HandleKioskDialog(48));
    // The single-item summary uses full-width parentheses, unlike the ASCII ones of the summaries
    // that count other items; both are compared byte for byte.
    EXPECT_EQ(JournalBody(0), "「フィルム」を購入しました（600円）");
    // A free item is still counted (two film rolls in all) but adds no journal line, so the count
    // stays 1.
    Offer(2, 3, "試供品", "", 0);
    SetMarks({2});
    gD.confirmWord = 2;
    gD.openDialog = KioskDialog;
    ASSERT_TRUE(HandleKioskDialog(48));
    EXPECT_EQ(gD.journal.count, 1);
    EXPECT_EQ(gD.filmRolls, 2);
}

TEST_F(ShopDialogTest, ItemTurnedAwayIsNeitherPaidNorCounted) {
    gD.openDialog = KioskDialog;
    gD.carriedMeals[0] = 1;
    gD.carriedMeals[1] = 1;   // F1 and F2 taken
    Offer(1, 21, "幕の内", "弁当", 800);
    Offer(2, 3, "フィルム", "", 600);
    SetMarks({1, 2});
    gD.confirmWord = 2;
    // The kind-21 box finds no free meal slot and is skipped: only the 600 for the film is paid
    // and named.
    ASSERT_TRUE(HandleKioskDialog(48));
    EXPECT_EQ(gD.money, 100000 - 600);
    EXPECT_EQ(JournalBody(0), "「フィルム」を購入しました（600円）");
}

TEST_F(ShopDialogTest, BentoDishesExcludeEachOther) {
    gD.openDialog = BentoSobaDialog;
    Offer(1, 6, "折詰", "", 30);
    Offer(2, 0, "かけ", "そば", 350, 500, 10);
    Offer(5, 0, "天ぷら", "そば", 500, 600, 12);
    // Command 53 marks the dish on button 5, then command 50 marks the dish on button 2 and drops
    // the first, so only one dish stays marked.
    ASSERT_TRUE(HandleBentoSobaDialog(53));
    ASSERT_TRUE(HandleBentoSobaDialog(50));
    EXPECT_EQ(Marked(), std::vector<int>{2});
    // Command 49 marks the kind-6 take-away box, which is counted in pickCount[4].
    ASSERT_TRUE(HandleBentoSobaDialog(49));
    EXPECT_EQ(gD.pickCount[4], 1);
    // Unmarking the dish takes the take-away box with it.
    ASSERT_TRUE(HandleBentoSobaDialog(50));
    EXPECT_EQ(Marked(), std::vector<int>{});
    EXPECT_EQ(gD.pickCount[4], 0);
    EXPECT_EQ(gD.confirmWord, 1);
    ASSERT_TRUE(HandleBentoSobaDialog(50));   // unmarking again never counts below 0
    ASSERT_TRUE(HandleBentoSobaDialog(50));
    EXPECT_EQ(gD.pickCount[4], 0);
}

TEST_F(ShopDialogTest, BentoEatenOnTheSpotOrPacked) {
    for (bool pack : {false, true}) {
        SCOPED_TRACE(pack);
        // SetUp runs again so each pass starts from the fixture's state, with fresh shop rows.
        SetUp();
        gD.openDialog = BentoSobaDialog;
        const int box = Offer(1, 6, "折詰", "", 30);
        const int dish = Offer(2, 0, "かけ", "そば", 350, 500, 10);
        (void)box;
        // Packing means marking the box on button 1 along with the dish.
        SetMarks(pack ? std::initializer_list<int>{1, 2} : std::initializer_list<int>{2});
        gD.confirmWord = 2;
        ASSERT_TRUE(HandleBentoSobaDialog(48));
        // Packed, 350 + 30 = 380 is paid, the dish row waits in pendingSnack, fullness stays 20
        // and the activity takes 3 minutes; eaten on the spot, fullness goes from 20 to 65 and the
        // activity takes the dish's 10 minutes.
        EXPECT_EQ(gD.activityKind, 7);
        if (pack) {
            EXPECT_EQ(gD.pendingSnack, dish);
            EXPECT_EQ(gD.fullness, 20);
            EXPECT_EQ(TickerCount(), 0);
            EXPECT_EQ(JournalBody(0), "「かけそば」ほか1品を購入しました(計380円)");
            EXPECT_EQ(gD.activityMinutesLeft, 3);
        } else {
            EXPECT_EQ(gD.pendingSnack, 0);
            EXPECT_EQ(gD.fullness, 65);
            EXPECT_EQ(LastTicker(), "10:00 かけそばを喫食しました(満腹+45)");
            EXPECT_EQ(JournalBody(0), "「かけそば」を購入しました（350円）");
            EXPECT_EQ(gD.activityMinutesLeft, 10);
        }
    }
}

TEST_F(ShopDialogTest, VendingMachineAlwaysOneMinute) {
    gD.openDialog = VendingMachineDialog;
    Offer(1, 22, "お茶", "", 120, 0, 3);
    Offer(2, 22, "水", "", 100, 0, 3);
    SetMarks({1, 2});
    gD.confirmWord = 2;
    // Both drinks declare 3 minutes, yet the machine's activity lasts 1; the drinks fill
    // carriedDrinks in button order, and 120 + 100 = 220 is paid.
    ASSERT_TRUE(HandleVendingMachineDialog(48));
    EXPECT_EQ(gD.activityKind, 5);
    EXPECT_EQ(gD.activityMinutesLeft, 1);
    EXPECT_EQ(gD.carriedDrinks[0], gD.buttonRecord[1]);
    EXPECT_EQ(gD.carriedDrinks[1], gD.buttonRecord[2]);
    EXPECT_EQ(JournalBody(0), "「お茶」ほか1品を購入しました(計220円)");
}

TEST_F(ShopDialogTest, OnBoardSalesTakeNoTime) {
    gD.openDialog = OnBoardSalesDialog;
    gD.activityKind = 0;
    Offer(4, 23, "みかん", "", 200);
    SetMarks({4});
    gD.confirmWord = 2;
    // On-board sales leave activityKind and its minutes at 0, and the item's shop row goes to the
    // first carriedFoods slot.
    ASSERT_TRUE(HandleOnBoardSalesDialog(48));
    EXPECT_EQ(gD.activityKind, 0);
    EXPECT_EQ(gD.activityMinutesLeft, 0);
    EXPECT_EQ(gD.carriedFoods[0], gD.buttonRecord[4]);
    EXPECT_EQ(JournalBody(0), "「みかん」を購入しました（200円）");
    EXPECT_EQ(gD.openDialog, NoDialog);
}

TEST_F(ShopDialogTest, DiningRoomByVessel) {
    struct Case {
        int segment;
        const char* label;
    } cases[] = {{100, "食堂車"}, {211, "連絡船食堂"}, {281, "フェリー食堂"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        // Segments 100, 211 and 281 each pick one of the three dining labels checked in the
        // journal line.
        gD.currentSegment = static_cast<s16>(c.segment);
        gD.openDialog = DiningCarDialog;
        Offer(1, 0, "カレー", "ライス", 700, 400, 30);
        Offer(7, 0, "コーヒー", "", 300, 100, 10);
        SetMarks({1, 7});
        gD.confirmWord = 2;
        // 700 + 300 = 1000 is paid; the ticker names the coffee on button 7 first, and the 30
        // minutes go to diningCarMinutes instead of an activity.
        ASSERT_TRUE(HandleDiningCarDialog(48));
        EXPECT_EQ(gD.fullness, 65);   // 9 + 36
        EXPECT_EQ(LastTicker(), "10:00 コーヒー ほか1品を喫食しました(満腹+45)");
        EXPECT_EQ(JournalBody(0), std::string(c.label) + "を利用しました（1000円）");
        EXPECT_EQ(gD.diningCarMinutes, 30);
        EXPECT_EQ(gD.activityKind, 0);
    }
}

TEST_F(ShopDialogTest, TownShopsGoThroughTheConfirmation) {
    struct Case {
        Handler handler;
        int dialog;
        int activity;
        const char* verb;
    } cases[] = {
        {HandleShopDialog, ShopDialog, 2, "購入"},
        {HandleSecondShopDialog, SecondShopDialog, 3, "購入"},
        {HandleCoffeeShopDialog, CoffeeShopDialog, 4, "喫食"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        SetUp();
        gD.openDialog = static_cast<s16>(c.dialog);
        gD.returnDialog = 0;
        Offer(3, 5, "水筒", "", 1500, 0, 6);
        // Command 51 marks button 3, and 48 then opens the confirmation with returnDialog set to
        // the shop; nothing is paid until HandleConfirmDialog(201).
        ASSERT_TRUE(c.handler(51));
        ASSERT_TRUE(c.handler(48));
        EXPECT_EQ(gD.openDialog, ConfirmDialog);
        EXPECT_EQ(gD.returnDialog, c.dialog);
        EXPECT_EQ(gD.money, 100000);

        // A pending slow-down is cleared by the purchase.
        gD.slowDownMinutes = 4;
        ASSERT_TRUE(HandleConfirmDialog(201));
        EXPECT_EQ(gD.money, 100000 - 1500);
        // The kind-5 item leaves canteenState at 1.
        EXPECT_EQ(gD.canteenState, 1);
        EXPECT_EQ(gD.activityKind, c.activity);
        EXPECT_EQ(gD.activityMinutesLeft, 6 + 5);   // the visit's first shop
        EXPECT_EQ(gD.shopVisitCounted, 1);
        EXPECT_EQ(gD.slowDownMinutes, 0);
        EXPECT_EQ(JournalBody(0), std::string("「水筒」を") + c.verb + "しました（1500円）");
        EXPECT_EQ(gD.openDialog, NoDialog);
        EXPECT_EQ(MarkCount(), 0);
        EXPECT_EQ(TickerCount(), 0);

        // A second purchase on the same visit adds no extra minutes.
        gD.openDialog = static_cast<s16>(c.dialog);
        // shopVisitCounted is now 1, so the repeat goes straight through the confirmation and gets
        // only the item's 6 minutes.
        SetMarks({3});
        gD.returnDialog = static_cast<s16>(c.dialog);
        gD.openDialog = ConfirmDialog;
        ASSERT_TRUE(HandleConfirmDialog(201));
        EXPECT_EQ(gD.activityMinutesLeft, 6);
    }
}

TEST_F(ShopDialogTest, ConfirmationFoodLine) {
    struct Case {
        std::vector<int> kinds;
        const char* line;
    } cases[] = {
        {{1}, "10:00 栄養ドリンクを飲用しました(満腹+9,健康+3)"},
        {{7}, "10:00 カップラーメンを喫食しました(満腹+9)"},
        {{0}, "10:00 食堂で喫食しました(満腹+9)"},
        {{1, 7}, "10:00 栄養ドリンクを飲用しました(満腹+9,健康+0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        // Kinds go on buttons 1, 2 and so on, in order; every item declares fullness 100 and 5
        // minutes, and the confirmation is reached from the coffee shop.
        int button = 1;
        for (int kind : c.kinds) Offer(button++, kind, "品", "", 100, 100, 5);
        SetMarks({1, 2});
        gD.returnDialog = CoffeeShopDialog;
        gD.openDialog = ConfirmDialog;
        ASSERT_TRUE(HandleConfirmDialog(201));
        EXPECT_EQ(LastTicker(), c.line);
        EXPECT_EQ(gD.ticker.colors[0], MakeColor(0, 128, 192));
    }
}

TEST_F(ShopDialogTest, TownServices) {
    struct Case {
        // Service 1 is the bath, 2 the laundry and 3 both; bathKind 1 or 2 picks the bath's label,
        // price and minutes.
        int service, bathKind;
        const char* text;
        int price, minutes, bathMinutes, healthInterval, cleanliness, clothes;
    } cases[] = {
        {1, 1, "銭湯を利用しました（250円）", 250, 40, 40, 90, 100, 7},
        {1, 2, "温泉を利用しました（700円）", 700, 60, 60, -5, 100, 7},
        {2, 2, "コインランドリーを利用しました（400円）", 400, 120, 0, 90, 30, 9},
        {3, 1, "銭湯とコインランドリーを利用しました（650円）", 650, 120, 90, 90, 100, 9},
        {3, 2, "温泉とコインランドリーを利用しました（1100円）", 1100, 120, 90, -25, 100, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        // With the visit already counted, no walk minutes are added: the bath takes 40 or 60
        // minutes, the laundry and both services 120, and combined prices add up, 250 + 400 = 650
        // and 700 + 400 = 1100.
        stationTable[kHere].bathKind = static_cast<s16>(c.bathKind);
        gD.shopVisitCounted = 1;
        gD.healthInterval = 90;
        gD.cleanliness = 30;
        gD.bathMinutes = 0;
        // Laundry raises cleanClothes from 7 to 9 and empties laundryBag; any bath sets
        // cleanliness from 30 to 100.
        gD.cleanClothes = 7;
        gD.laundryBag = 4;
        gD.townService = static_cast<s16>(c.service);
        gD.returnDialog = 0;
        gD.openDialog = ConfirmDialog;
        ASSERT_TRUE(HandleConfirmDialog(201));
        EXPECT_EQ(gD.money, 100000 - c.price);
        EXPECT_EQ(JournalBody(0), c.text);
        EXPECT_EQ(gD.activityKind, 6);
        EXPECT_EQ(gD.activityMinutesLeft, c.minutes);
        EXPECT_EQ(gD.bathMinutes, c.bathMinutes);
        EXPECT_EQ(gD.healthInterval, c.healthInterval);
        EXPECT_EQ(gD.cleanliness, c.cleanliness);
        EXPECT_EQ(gD.cleanClothes, c.clothes);
        // The laundry cases are the ones that end with 9 clean clothes.
        EXPECT_EQ(gD.laundryBag, c.clothes == 9 ? 0 : 4);
        EXPECT_EQ(gD.townService, 0);
        EXPECT_EQ(gD.openDialog, NoDialog);
    }
}

TEST_F(ShopDialogTest, ServiceAddsTheVisitMinutesOnce) {
    gD.townService = 2;
    gD.returnDialog = 0;
    // Laundry alone on a visit not yet counted: 120 minutes plus the 5-minute walk gives 125, and
    // the visit is then counted.
    ASSERT_TRUE(HandleConfirmDialog(201));
    EXPECT_EQ(gD.activityMinutesLeft, 125);
    EXPECT_EQ(gD.shopVisitCounted, 1);
}

TEST_F(ShopDialogTest, ConfirmationEscAndUnknownService) {
    SetMarks({2});
    gD.returnDialog = ShopDialog;
    gD.openDialog = ConfirmDialog;
    // Esc (202) goes back to the dialog named by returnDialog and drops the marks.
    EXPECT_TRUE(HandleConfirmDialog(202));
    EXPECT_EQ(gD.openDialog, ShopDialog);
    EXPECT_EQ(MarkCount(), 0);
    gD.returnDialog = 0;
    gD.townService = 0;
    gD.openDialog = ConfirmDialog;
    // With no dialog to return to and no service, 201 is not taken: nothing is paid and the
    // confirmation stays open; 48 is not a confirmation command either.
    EXPECT_FALSE(HandleConfirmDialog(201));
    EXPECT_EQ(gD.money, 100000);
    EXPECT_EQ(gD.openDialog, ConfirmDialog);
    EXPECT_FALSE(HandleConfirmDialog(48));
}

} // namespace
