// Shop, food and service dialogs: marking items within the carrying limits and
// buying them at once or through the confirmation, and the town's bath and laundry.
#include <cstdio>
#include <initializer_list>

#include "data/game_state.h"
#include "data/log.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/scene_music.h"
#include "rules/shopping.h"
#include "rules/table_access.h"
#include "shell/dialog_common.h"
#include "shell/dialogs.h"

using namespace dialog;

// Filled by BuyAtOnce with the dining-room name, as Shift JIS text cut to 16 bytes.
char facilityLabel[16];

namespace {

// The carried kinds that a dialog counts, in the order of pickCount and carryRoom.
constexpr int kCountedKinds[5] = {21, 22, 23, 8, 6};
// Bit i selects kCountedKinds[i]; the same i indexes pickCount and carryRoom.
constexpr int kCount21 = 1 << 0, kCount22 = 1 << 1, kCount23 = 1 << 2, kCount8 = 1 << 3, kCount6 = 1 << 4;

enum class Buys { AtOnce, ThroughConfirmation };
enum class ItemLine { None, Drink, Dish, Food, Meal };

// Per-dialog settings read by HandleShopMember and its helpers; each Handle…Dialog below passes
// one of the constants that follow.
struct ShopMember {
    OpenDialog dialog;
    int countedKinds;       // bit set over kCountedKinds
    Buys buys;
    int order[9];           // buttons in the order of an immediate purchase
    ItemLine line;
    int activityKind;       // 0 none
};

constexpr ShopMember kKiosk = {KioskDialog, kCount21 | kCount22 | kCount23, Buys::AtOnce,
                               {7, 8, 9, 4, 5, 6, 1, 2, 3}, ItemLine::Drink, 5};
// The bento order puts button 1, the take-away box, last.
constexpr ShopMember kBentoSoba = {BentoSobaDialog, kCount21 | kCount8 | kCount6, Buys::AtOnce,
                                   {7, 8, 9, 4, 5, 6, 2, 3, 1}, ItemLine::Dish, 7};
constexpr ShopMember kVending = {VendingMachineDialog, kCount22, Buys::AtOnce,
                                 {1, 2, 3, 4, 5, 6, 7, 8, 9}, ItemLine::None, 5};
// Dialogs that buy through the confirmation are bought by BuyInTown in button order 1..9, so their
// order field is not read.
constexpr ShopMember kShop = {ShopDialog, kCount21 | kCount22 | kCount23, Buys::ThroughConfirmation,
                              {1, 2, 3, 4, 5, 6, 7, 8, 9}, ItemLine::Food, 2};
constexpr ShopMember kSecondShop = {SecondShopDialog, kCount21 | kCount22 | kCount23,
                                    Buys::ThroughConfirmation, {1, 2, 3, 4, 5, 6, 7, 8, 9}, ItemLine::Food, 3};
constexpr ShopMember kCoffeeShop = {CoffeeShopDialog, kCount21 | kCount22 | kCount23,
                                    Buys::ThroughConfirmation, {1, 2, 3, 4, 5, 6, 7, 8, 9}, ItemLine::Food, 4};
constexpr ShopMember kOnBoardSales = {OnBoardSalesDialog, kCount21 | kCount22 | kCount23 | kCount8, Buys::AtOnce,
                                      {7, 8, 9, 4, 5, 6, 1, 2, 3}, ItemLine::None, 0};
constexpr ShopMember kDiningCar = {DiningCarDialog, kCount21 | kCount22 | kCount23, Buys::AtOnce,
                                   {7, 8, 9, 4, 5, 6, 1, 2, 3}, ItemLine::Meal, 0};

// Marking this button at the bento dialog switches every item of the purchase to
// kBuyPackToTakeAway.
constexpr int kTakeAwayButton = 1;
constexpr int kMaxCleanClothes = 9;

// At the bento dialog, kind 0 items on these buttons are eaten on the spot.
bool IsDishButton(int button) { return button == 2 || button == 3 || button == 5 || button == 6; }

// Index of a counted kind in pickCount, -1 when the dialog does not count it.
int CountedIndex(const ShopMember& member, int kind) {
    // Gives an index only when the kind is listed and the dialog's bit is set; kind 8 at the kiosk
    // gives -1.
    for (int i = 0; i < 5; ++i) {
        if (kCountedKinds[i] == kind && (member.countedKinds & (1 << i)) != 0) return i;
    }
    return -1;
}

// Item kind offered on a button, -1 when the button holds no valid shop record.
int ItemKindOf(int button) {
    const ShopRecord* shop = OfferedShop(gD.buttonRecord[button]);
    return shop != nullptr ? shop->itemKind : -1;
}

void LowerPickCount(int index) {
    // Never lowers a count below zero.
    if (gD.pickCount[index] > 0) --gD.pickCount[index];
}

bool IsTownShop(int dialog) { return dialog == ShopDialog || dialog == CoffeeShopDialog || dialog == SecondShopDialog; }

void CloseShop(const ShopMember& member) {
    ClearKeypadMarks();
    gD.openDialog = NoDialog;
    gD.confirmWord = 1;
    // Only the three town shops reset bgmRequest to the station's music on closing.
    if (IsTownShop(member.dialog)) gD.bgmRequest = PickStationBgm(gD.currentStation);
}

// Returns false, leaving the marks unchanged, when a counted kind is at its carry limit or an
// uncounted kind lies outside 0..20.
bool ToggleItem(const ShopMember& member, int button) {
    const int kind = ItemKindOf(button);
    const int counted = CountedIndex(member, kind);
    const bool bento = member.dialog == BentoSobaDialog;
    if (Marked(button)) {
        gD.keypadMarks[button] = 0;
        if (counted >= 0) LowerPickCount(counted);
        if (bento && kind == 0 && IsDishButton(button)) {
            // Without a dish there is nothing to pack: the take-away box goes too.
            gD.keypadMarks[kTakeAwayButton] = 0;
            // Index 4 is the count of kind 6.
            LowerPickCount(4);
        }
        gD.confirmWord = AnyMark() ? 2 : 1;
        return true;
    }
    if (counted >= 0) {
        // With carryRoom 3 and pickCount 3, a fourth item of that kind is refused.
        if (gD.pickCount[counted] >= gD.carryRoom[counted]) return false;
        ++gD.pickCount[counted];
    } else if (kind < 0 || kind >= 21) {
        return false;
    }
    if (bento && kind == 0 && IsDishButton(button)) {
        // One dish eaten on the spot at a time.
        for (int other : {2, 3, 5, 6}) {
            if (other != button && ItemKindOf(other) == 0) gD.keypadMarks[other] = 0;
        }
    }
    gD.keypadMarks[button] = 1;
    gD.confirmWord = 2;
    return true;
}

// The joined name of an item.
void ItemName(const ShopRecord& shop, char (&out)[48]) {
    // The two name lines are joined with no separator.
    const TableText first = CopyTableText(shop.nameLine1, sizeof shop.nameLine1);
    const TableText second = CopyTableText(shop.nameLine2, sizeof shop.nameLine2);
    FormatText(out, sizeof out, "%s%s", first.s, second.s);
}

// One purchase run over the marked buttons.
struct Basket {
    // The largest minute count any BuyItem call returned; it becomes the activity or dining-car
    // time.
    int longest = 0;
    int items = 0;           // items bought
    // Summed as long long so that many prices cannot overflow before TotalYen clamps them.
    long long total = 0;     // yen
    int fullnessSum = 0;
    char firstName[48] = "";
};

// Buys the item of a button. An item that BuyItem turns away (its carried slots are
// full) is neither paid nor counted. Returns true when it was bought.
bool BuyButton(int button, int mode, Basket& basket) {
    const ShopRecord* shop = OfferedShop(gD.buttonRecord[button]);
    if (shop == nullptr) return false;
    const int expenseBefore = gD.expenseTotal;
    const int minutes = BuyItem(gD.buttonRecord[button], mode, gD.buttonCode[button]);
    // A free item always counts as bought, since no change in expenseTotal could show its
    // purchase.
    const bool bought = minutes > 0 || gD.expenseTotal != expenseBefore || shop->price == 0;
    if (!bought) {
        char line[128];
        LogGameEvent(FormatText(line, sizeof line, "★★★ 購入できませんでした： %d", gD.buttonRecord[button]));
        return false;
    }
    if (minutes > basket.longest) basket.longest = minutes;
    if (basket.items == 0) ItemName(*shop, basket.firstName);
    ++basket.items;
    basket.total += shop->price;
    return true;
}

int TotalYen(const Basket& basket) {
    // Clamps to the int range, symmetric at ±2147483647.
    if (basket.total > 2147483647LL) return 2147483647;
    if (basket.total < -2147483647LL) return -2147483647;
    return static_cast<int>(basket.total);
}

void PushDrinkLine(const ShopRecord& shop) {
    const TableText first = CopyTableText(shop.nameLine1, sizeof shop.nameLine1);
    const TableText second = CopyTableText(shop.nameLine2, sizeof shop.nameLine2);
    char line[256];
    // buyFullnessGain and buyHealthGain hold the results of the latest BuyItem call, so the line
    // must be pushed straight after that item's purchase.
    PushTicker(FormatText(line, sizeof line, "%02d:%02d %s%sを飲用しました(満腹+%d,健康+%d)", ClockHour(),
                          ClockMinute(), first.s, second.s, buyFullnessGain, buyHealthGain),
               MakeColor(0, 128, 192));
}

void PushDishLine(const ShopRecord& shop) {
    const TableText first = CopyTableText(shop.nameLine1, sizeof shop.nameLine1);
    const TableText second = CopyTableText(shop.nameLine2, sizeof shop.nameLine2);
    char line[256];
    PushTicker(FormatText(line, sizeof line, "%02d:%02d %s%sを喫食しました(満腹+%d)", ClockHour(), ClockMinute(),
                          first.s, second.s, buyFullnessGain),
               MakeColor(0, 128, 192));
}

const char* DiningRoomLabel() {
    // Segment classes 1 and 2 get their own room names; every other class is the dining car.
    switch (ClassifySegment(gD.currentSegment)) {
    case 1: return "連絡船食堂";
    case 2: return "フェリー食堂";
    default: return "食堂車";
    }
}

void BuyAtOnce(const ShopMember& member) {
    const bool takeAway = member.dialog == BentoSobaDialog && Marked(kTakeAwayButton);
    const int mode = takeAway ? kBuyPackToTakeAway : kBuyConsumeOrCarry;
    Basket basket;
    for (int button : member.order) {
        if (!Marked(button)) continue;
        // Reset before each kiosk item, so that the test after the purchase sees only this item's
        // flag.
        if (member.line == ItemLine::Drink) buyFoodFlag = 0;
        if (!BuyButton(button, mode, basket)) continue;
        // BuyButton returned true, so OfferedShop is not null here.
        const ShopRecord& shop = *OfferedShop(gD.buttonRecord[button]);
        if (member.line == ItemLine::Drink && (buyFullnessGain > 0 || buyExcess > 0 || buyFoodFlag > 0)) {
            PushDrinkLine(shop);
        } else if (member.line == ItemLine::Dish && !takeAway && (buyFullnessGain > 0 || buyExcess > 0)) {
            PushDishLine(shop);
        } else if (member.line == ItemLine::Meal) {
            // Dining-car gains are summed into one ticker line after the loop.
            basket.fullnessSum += buyFullnessGain;
        }
    }
    const int total = TotalYen(basket);
    // With nothing bought, others is -1, the name is empty and total is 0, so the text is logged
    // only for the dining car.
    const int others = basket.items - 1;
    char text[256] = "";
    if (member.line == ItemLine::Meal) {
        if (basket.items > 0) {
            char line[256];
            if (others > 0) {
                FormatText(line, sizeof line, "%02d:%02d %s ほか%d品を喫食しました(満腹+%d)", ClockHour(), ClockMinute(),
                           basket.firstName, others, basket.fullnessSum);
            } else {
                FormatText(line, sizeof line, "%02d:%02d %sを喫食しました(満腹+%d)", ClockHour(), ClockMinute(),
                           basket.firstName, basket.fullnessSum);
            }
            PushTicker(line, MakeColor(0, 128, 192));
        }
        CopyShiftJisText(facilityLabel, sizeof facilityLabel, DiningRoomLabel());
        FormatText(text, sizeof text, "%sを利用しました（%d円）", facilityLabel, total);
        // The dining car's time comes from the longest item, e.g. items of 20 and 35 minutes give
        // 35.
        gD.diningCarMinutes = static_cast<s16>(basket.longest);
    } else if (others > 0) {
        FormatText(text, sizeof text, "「%s」ほか%d品を購入しました(計%d円)", basket.firstName, others, total);
    } else {
        FormatText(text, sizeof text, "「%s」を購入しました（%d円）", basket.firstName, total);
    }
    // Only the kiosk, bento and vending machine start an activity: the vending machine always
    // takes 1 minute, the others basket.longest.
    if (member.dialog == KioskDialog || member.dialog == BentoSobaDialog || member.dialog == VendingMachineDialog) {
        RecordFacilityVisit();
        gD.activityKind = static_cast<s16>(member.activityKind);
        gD.activityMinutesLeft =
            static_cast<s16>(member.dialog == VendingMachineDialog ? 1 : basket.longest);
    }
    ClearKeypadMarks();
    // Dining-car use is logged even at 0 yen; other purchases only with a positive total.
    if (member.line == ItemLine::Meal || total > 0) AddJournalEntry(text, MakeColor(64, 96, 160));
    gD.openDialog = NoDialog;
}

bool HandleShopMember(const ShopMember& member, int command) {
    if (command == 202 || command == 46) {
        CloseShop(member);
        return true;
    }
    if (command >= 49 && command <= 57) return ToggleItem(member, command - 48);
    if (command == 48 && gD.confirmWord == 2) {
        if (member.buys == Buys::AtOnce) {
            BuyAtOnce(member);
        } else {
            // returnDialog tells HandleConfirmDialog which shop to buy for, or where to go back on
            // cancel.
            gD.returnDialog = member.dialog;
            gD.openDialog = ConfirmDialog;
        }
        return true;
    }
    return false;
}

int ShopExtraMinutes() {
    // Adds the station's walking minutes on the first call only; later calls return 0 while
    // shopVisitCounted stays set.
    if (gD.shopVisitCounted != 0) return 0;
    gD.shopVisitCounted = 1;
    const StationRecord* station = CurrentStationRecord();
    return station != nullptr ? station->shopWalkMinutes : 0;
}

const ShopMember* TownShopMember(int dialog) {
    switch (dialog) {
    case ShopDialog: return &kShop;
    case SecondShopDialog: return &kSecondShop;
    case CoffeeShopDialog: return &kCoffeeShop;
    default: return nullptr;
    }
}

// The confirmed purchase of a town shop or the coffee shop.
void BuyInTown(const ShopMember& member, char (&text)[256]) {
    Basket basket;
    // Buttons are bought in plain order 1..9 with kBuyConsumeOrCarry.
    for (int button = 1; button <= 9; ++button) {
        if (Marked(button)) BuyButton(button, kBuyConsumeOrCarry, basket);
    }
    const char* verb = member.dialog == CoffeeShopDialog ? "喫食" : "購入";
    gD.activityKind = static_cast<s16>(member.activityKind);
    // With a longest item of 15 minutes and a walk of 5, the first purchase gives 20 and later
    // ones give 15.
    gD.activityMinutesLeft = static_cast<s16>(basket.longest + ShopExtraMinutes());
    const int total = TotalYen(basket);
    const int others = basket.items - 1;
    if (others > 0) {
        FormatText(text, 240, "「%s」ほか%d品を%sしました(計%d円)", basket.firstName, others, verb, total);
    } else {
        FormatText(text, 240, "「%s」を%sしました（%d円）", basket.firstName, verb, total);
    }
    RecordFacilityVisit();
    // The flags describe only the last BuyItem call. buyFoodFlag picks the line: an even positive
    // value (2, 6) gives the drink, an odd positive multiple of 3 gives the cup noodles, and 0 or
    // any other value gives the canteen.
    if (basket.items > 0 && (buyFullnessGain > 0 || buyExcess > 0 || buyFoodFlag > 0)) {
        char line[64];
        if (buyFoodFlag > 0 && buyFoodFlag % 2 == 0) {
            FormatText(line, sizeof line, "%02d:%02d 栄養ドリンクを飲用しました(満腹+%d,健康+%d)", ClockHour(),
                       ClockMinute(), buyFullnessGain, buyHealthGain);
        } else if (buyFoodFlag < 1 || buyFoodFlag % 3 != 0) {
            FormatText(line, sizeof line, "%02d:%02d 食堂で喫食しました(満腹+%d)", ClockHour(), ClockMinute(),
                       buyFullnessGain);
        } else {
            FormatText(line, sizeof line, "%02d:%02d カップラーメンを喫食しました(満腹+%d)", ClockHour(), ClockMinute(),
                       buyFullnessGain);
        }
        PushTicker(line, MakeColor(0, 128, 192));
    }
    // A purchase totalling 0 yen or less leaves no journal text.
    if (total <= 0) text[0] = '\0';
}

void DoLaundry() {
    int clothes = gD.cleanClothes + gD.laundryBag;
    if (clothes > kMaxCleanClothes) clothes = kMaxCleanClothes;
    gD.cleanClothes = static_cast<s16>(clothes);
    gD.laundryBag = 0;
}

// The town's bath and laundry. Returns false for a service number that offers nothing.
bool UseTownService(char (&text)[256]) {
    const StationRecord* station = CurrentStationRecord();
    // bathKind 1 is the public bath; any other kind, or no station record, is the hot spring.
    const bool publicBath = station != nullptr && station->bathKind == 1;
    int price = 0;
    int minutes = 0;
    switch (gD.townService) {
    case 1:
        if (publicBath) {
            FormatText(text, sizeof text, "銭湯を利用しました（250円）");
            price = 250;
            gD.bathMinutes = 40;
        } else {
            FormatText(text, sizeof text, "温泉を利用しました（700円）");
            price = 700;
            gD.bathMinutes = 60;
            // The hot spring alone sets healthInterval to -5; combined with the laundry it sets
            // -25.
            gD.healthInterval = -5;
        }
        // The bath alone lasts its bathMinutes, 40 or 60, while the combined service always lasts
        // 120 minutes with bathMinutes 90.
        minutes = gD.bathMinutes;
        gD.cleanliness = 100;
        break;
    case 2:
        FormatText(text, sizeof text, "コインランドリーを利用しました（400円）");
        price = 400;
        minutes = 120;
        DoLaundry();
        break;
    case 3:
        if (publicBath) {
            FormatText(text, sizeof text, "銭湯とコインランドリーを利用しました（650円）");
            price = 650;
        } else {
            FormatText(text, sizeof text, "温泉とコインランドリーを利用しました（1100円）");
            price = 1100;
            gD.healthInterval = -25;
        }
        minutes = 120;
        gD.bathMinutes = 90;
        gD.cleanliness = 100;
        DoLaundry();
        break;
    default:
        // Any other service value pays nothing and leaves the text empty, so nothing is logged.
        return false;
    }
    PostMoney(0, price);
    // Every service runs as activity kind 6.
    gD.activityKind = 6;
    gD.activityMinutesLeft = static_cast<s16>(minutes + ShopExtraMinutes());
    RecordFacilityVisit();
    return true;
}

} // namespace

bool HandleKioskDialog(int command) { return HandleShopMember(kKiosk, command); }
bool HandleBentoSobaDialog(int command) { return HandleShopMember(kBentoSoba, command); }
bool HandleVendingMachineDialog(int command) { return HandleShopMember(kVending, command); }
bool HandleShopDialog(int command) { return HandleShopMember(kShop, command); }
bool HandleCoffeeShopDialog(int command) { return HandleShopMember(kCoffeeShop, command); }
bool HandleSecondShopDialog(int command) { return HandleShopMember(kSecondShop, command); }
bool HandleOnBoardSalesDialog(int command) { return HandleShopMember(kOnBoardSales, command); }
bool HandleDiningCarDialog(int command) { return HandleShopMember(kDiningCar, command); }

bool HandleConfirmDialog(int command) {
    // Cancelling returns to the dialog that asked, with its marks cleared.
    if (command == 202) {
        gD.openDialog = gD.returnDialog;
        ClearKeypadMarks();
        gD.confirmWord = 1;
        return true;
    }
    if (command != 201) return false;
    const ShopMember* member = TownShopMember(gD.returnDialog);
    // Goes on only for a town-shop dialog, or for NoDialog with townService 1..3.
    if (member == nullptr && !(gD.returnDialog == NoDialog && gD.townService >= 1 && gD.townService <= 3)) {
        return false;
    }
    gD.slowDownMinutes = 0;
    // Cleared before buying, so the ticker test in BuyInTown reads only this purchase's flag.
    buyFoodFlag = 0;
    char text[256] = "";
    if (member != nullptr) {
        BuyInTown(*member, text);
    } else {
        UseTownService(text);
    }
    // townService is zeroed on both paths, so a later confirmation does not reuse the service.
    gD.townService = 0;
    ClearKeypadMarks();
    if (text[0] != '\0') AddJournalEntry(text, MakeColor(64, 96, 160));
    gD.openDialog = NoDialog;
    return true;
}
