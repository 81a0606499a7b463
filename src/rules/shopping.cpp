/*
 * Buys shop items and eats or drinks carried ones, all through the shared game state gD. BuyItem
 * looks the record up with ShopAt and pays with PostMoney. It then applies the item's effect at
 * once, parks the item in a carried-item slot, or, for a packed dish, puts it in the pending-snack
 * fields; the kinds eaten at once end in one fullness step through RaiseFullness. The Eat and
 * Drink functions later empty those slots, raise fullness by a share of a value and push a ticker
 * line. CheckItemAvailability is the check a caller makes before BuyItem; BuyItem itself refuses
 * only full carried slots, unknown records and unsold kinds.
 */
#include "rules/shopping.h"

#include <cstdio>

#include "data/game_state.h"
#include "kit/kit_color.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/table_access.h"

// buyFullnessGain, buyHealthGain and buyExcess are reset at the start of each BuyItem call, so an
// early return leaves them at 0 and they always describe the latest purchase.
int buyFullnessGain = 0;
int buyHealthGain = 0;
int buyExcess = 0;
// Never reset in this file: each energy drink doubles it and each cup noodle triples it, starting
// from 1 when it is 0, so an energy drink then a cup noodle gives 0, then 2, then 6.
int buyFoodFlag = 0;

// BuyItem indexes gD.shopUsed by record number, so the table may not hold more records than there
// are marks.
static_assert(kShopCapacity <= kShopMarkCount, "every shop record has its mark in gD");

namespace {

// Ticker colour of every line PushEatingLine writes.
constexpr std::int32_t kEatingColour = MakeColor(0, 128, 192);

// Values of ShopRecord::itemKind; no kind lies in 11..20, which is why IsSoldItemKind checks two
// ranges.
enum ItemKind {
    kDish = kItemKindDish,
    kEnergyDrink = 1,
    kRainGear = 2,
    kFilmRoll = 3,
    kClothes = 4,
    kCanteen = kItemKindCanteen,
    kTakeAwayBox = kItemKindTakeAwayBox,
    kCupNoodle = 7,
    kTea = kItemKindTea,
    kKind9Item = 9,
    kStampCard = 10,
    kCarriedMeal = 21,
    kCarriedDrink = 22,
    kCarriedFood = 23,
};

// The shop record `record`, nullptr outside rows 1 .. shopCount - 1.
const ShopRecord* ShopAt(int record) {
    // Row 0 is never returned, which fits the carried slots using 0 as their empty value.
    if (record < 1 || record >= ShopRowsInUse()) return nullptr;
    return &shopTable[record];
}

struct ItemNames {
    TableText first;
    TableText second;
};

ItemNames NamesOf(int record) {
    const ShopRecord* shop = ShopAt(record);
    // An unknown record gets two empty names rather than null, so the format strings still receive
    // text.
    if (shop == nullptr) return {CopyTableText("", 1), CopyTableText("", 1)};
    return {CopyTableText(shop->nameLine1, sizeof shop->nameLine1),
            CopyTableText(shop->nameLine2, sizeof shop->nameLine2)};
}

int FullnessValueOf(int record) {
    const ShopRecord* shop = ShopAt(record);
    return shop != nullptr ? shop->fullnessValue : 0;
}

// Saturates to the 16-bit range of the gD words instead of wrapping: 32760 + 10 stores 32767.
s16 ToWord(long long v) {
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<s16>(v);
}

// Raises fullness by `gain`; beyond 100 the excess goes to overeatExcess and fullness
// stays at 100. Returns the excess.
long long RaiseFullness(long long gain) {
    // Example: fullness 95 and gain 12 give 107, so 7 is added to overeatExcess, fullness becomes
    // 100 and 7 is returned.
    long long f = gD.fullness + gain;
    long long excess = 0;
    if (f > 100) {
        excess = f - 100;
        gD.overeatExcess = ToWord(gD.overeatExcess + excess);
        f = 100;
    }
    gD.fullness = ToWord(f);
    return excess;
}

// The gentle rise of a drink: value * 9 % while fullness is below 76, one point
// from 76 to 84, nothing from 85 on.
long long DrinkRise(long long value) {
    // value * 90 / 1000 is 9 % rounded down: a value of 50 gives 4 at fullness 60, 1 at fullness
    // 80 and 0 at 85. A value of 0 or below gives 0 at any fullness.
    if (gD.fullness >= 85 || value <= 0) return 0;
    return gD.fullness < 76 ? value * 90 / 1000 : 1;
}

// Prints hour and minute from minuteOfDay, both name lines, the drink text when given, then the
// gain; a format passed with a non-null drink needs one %s more than one passed without.
void PushEatingLine(const char* format, const ItemNames& names, const char* drink, int gain) {
    char line[256];
    if (drink != nullptr) {
        std::snprintf(line, sizeof line, format, gD.minuteOfDay / 60, gD.minuteOfDay % 60, names.first.s,
                      names.second.s, drink, gain);
    } else {
        std::snprintf(line, sizeof line, format, gD.minuteOfDay / 60, gD.minuteOfDay % 60, names.first.s,
                      names.second.s, gain);
    }
    PushTicker(line, kEatingColour);
}

// The first free slot of a carried-item row, -1 when every slot is taken.
int FreeSlot(const s16* slots, int count) {
    // 0 marks an empty slot.
    for (int i = 0; i < count; ++i) {
        if (slots[i] == 0) return i;
    }
    return -1;
}

// Eats a carried meal or food: the shared steps of both.
void EatCarried(s16* recordSlot, s16* valueSlot, s16* minutesSlot, bool food) {
    // Nothing happens for an empty slot; otherwise the slot is emptied at once and its kept value
    // used.
    const int record = *recordSlot;
    if (record == 0) return;
    long long value = *valueSlot;
    *recordSlot = 0;
    *valueSlot = 0;
    if (minutesSlot != nullptr) *minutesSlot = 0;

    // share is in tenths of a percent of the value: 90 normally, 95 while drinkCooldown runs, 100
    // when a drink goes with the food now. A value of 200 thus gives 18, 19 or 20 points.
    int share = gD.drinkCooldown > 0 ? 95 : 90;
    char drink[64] = "";
    // A drink is sought only once the cooldown is over, in this order: carried tea, a full water
    // bottle (state 2), a full canteen (state 2), then the first carried drink. The first one
    // found is used and the cooldown restarts at 45.
    if (gD.drinkCooldown == 0) {
        bool withDrink = true;
        if (gD.teaCarried > 0) {
            std::snprintf(drink, sizeof drink, "%s", "＋お茶");
            gD.teaCarried = 0;
            // With a water bottle already held, only its minutes restart at 1440.
            if (gD.waterBottleState > 0) {
                gD.waterBottleMinutes = 1440;
            } else if (gD.canteenState == 0) {
                // The empty tea bottle is kept as a water container.
                gD.waterBottleState = 1;
                gD.waterBottleMinutes = 1440;
            }
        } else if (gD.waterBottleState == 2) {
            std::snprintf(drink, sizeof drink, "%s", "＋水");
            // The bottle drops to state 1 while minutes are left on it, otherwise to 0.
            gD.waterBottleState = gD.waterBottleMinutes > 0 ? 1 : 0;
        } else if (gD.canteenState == 2) {
            std::snprintf(drink, sizeof drink, "%s", "＋水");
            gD.canteenState = 1;
        } else {
            withDrink = false;
            for (int i = 0; i < 2; ++i) {
                if (gD.carriedDrinks[i] == 0) continue;
                std::snprintf(drink, sizeof drink, "＋%s", NamesOf(gD.carriedDrinks[i]).first.s);
                // A carried drink adds its table fullness value, not its kept value, to the food's
                // value before the share is taken.
                value += FullnessValueOf(gD.carriedDrinks[i]);
                gD.carriedDrinks[i] = 0;
                gD.carriedDrinkValues[i] = 0;
                withDrink = true;
                break;
            }
        }
        if (withDrink) {
            gD.drinkCooldown = 45;
            share = 100;
        }
    }

    const int before = gD.fullness;
    // The gain printed below is the real rise after the cap at 100, not share * value / 1000.
    RaiseFullness(share * value / 1000);
    // Only carried food, not a carried meal, raises dietImbalance, by 10 each time.
    if (food) gD.dietImbalance = ToWord(gD.dietImbalance + 10);
    PushEatingLine("%02d:%02d %s%s%sを喫食しました(満腹+%d)", NamesOf(record), drink, gD.fullness - before);
}

} // namespace

// Types 1, 2, 4, 5 and 6 sell on board; every other type, unknown ones included, counts as land.
bool SellsOnBoard(int facilityType) {
    switch (facilityType) {
    case kFacilityDiningCar:
    case kFacilityOnBoardSales:
    case kFacilityFerryRestaurant:
    case kFacilityRailwayFerryRestaurant:
    case kFacilityRailwayFerryKiosk: return true;
    default: return false;
    }
}

// Matches the cases BuyItem handles; for any other kind BuyItem returns 0 without payment.
bool IsSoldItemKind(int itemKind) {
    return (itemKind >= kDish && itemKind <= kStampCard) || (itemKind >= kCarriedMeal && itemKind <= kCarriedFood);
}

bool InShopCollection(int iconNumber) { return iconNumber >= 1 && iconNumber <= 199; }

bool PurchaseMarksShopUsed(const ShopRecord& record) {
    return record.itemKind == kCarriedMeal && record.iconNumber < 200;
}

ShopItemWhere WhereShopItemIsSold(int iconNumber) {
    // The three train icons are checked first, so icon 1 is on the train though it is below 6;
    // every other icon below 6 is the railway ferry.
    if (iconNumber == 1 || iconNumber == 75 || iconNumber == 100) return kSoldOnTrain;
    if (iconNumber < 6) return kSoldOnRailwayFerry;
    return kSoldAtStation;
}

int BuyItem(int recordArg, int mode, int value) {
    buyFullnessGain = 0;
    buyHealthGain = 0;
    buyExcess = 0;
    const short record = static_cast<short>(recordArg);
    const ShopRecord* shop = ShopAt(record);
    if (shop == nullptr) return 0;
    // Kept only for carried items and the packed dish; kinds eaten at once use the table's
    // fullnessValue instead.
    const s16 carriedValue = static_cast<s16>(value);

    long long f = 0; // fullness of a drink, which rises gently
    long long e = 0; // fullness of food
    // The usual return is the record's busy minutes; only the packed dish overrides it.
    int result = shop->useMinutes;
    switch (shop->itemKind) {
    case kCarriedMeal: {
        // Carried kinds return before the fullness step, so buying one never changes fullness and
        // buyFullnessGain stays 0.
        const int slot = FreeSlot(gD.carriedMeals, 2);
        if (slot < 0) return 0; // F1 and F2 are taken
        gD.carriedMeals[slot] = record;
        gD.carriedMealValues[slot] = carriedValue;
        // A carried meal keeps its 480 minutes from purchase.
        gD.carriedMealMinutes[slot] = 480;
        PostMoney(0, shop->price);
        // Only a meal whose icon is below 200 counts toward the collection; the count saturates at
        // 32767.
        if (PurchaseMarksShopUsed(*shop)) gD.shopUsed[record] = ToWord(gD.shopUsed[record] + 1);
        return result;
    }
    case kCarriedDrink: {
        const int slot = FreeSlot(gD.carriedDrinks, 2);
        if (slot < 0) return 0; // F4 and F5 are taken
        gD.carriedDrinks[slot] = record;
        gD.carriedDrinkValues[slot] = carriedValue;
        PostMoney(0, shop->price);
        return result;
    }
    case kCarriedFood: {
        int slot = 0;
        // Picks slot 0, else 1, else 2, each only when the ones before are taken; with slot 2 also
        // taken nothing is bought.
        if (gD.carriedFoods[0] != 0) slot = gD.carriedFoods[1] != 0 ? 2 : 1;
        if (gD.carriedFoods[slot] != 0) return 0; // F8 to F10 are taken
        gD.carriedFoods[slot] = record;
        gD.carriedFoodValues[slot] = carriedValue;
        PostMoney(0, shop->price);
        return result;
    }
    case kEnergyDrink: {
        gD.energyDrinkCount = ToWord(gD.energyDrinkCount + 1);
        // Health rises by 3 only below 80, and never past healthCap: health 79 with a cap of 80
        // gives 80 and buyHealthGain 1.
        if (gD.health < 80) {
            const int before = gD.health;
            int health = before + 3;
            if (health > gD.healthCap) health = gD.healthCap;
            gD.health = ToWord(health);
            buyHealthGain = gD.health - before;
        }
        f = shop->fullnessValue;
        PostMoney(0, shop->price);
        buyFoodFlag = (buyFoodFlag == 0 ? 1 : buyFoodFlag) * 2;
        break;
    }
    case kCupNoodle:
        e = shop->fullnessValue;
        PostMoney(0, shop->price);
        gD.itemUseMinutes = shop->useMinutes;
        buyFoodFlag = (buyFoodFlag == 0 ? 1 : buyFoodFlag) * 3;
        break;
    case kDish:
        // Modes 0 and 1 eat the dish now; any other mode, such as kBuyPackToTakeAway, packs it as
        // the pending snack for 30 minutes, with no fullness now and 3 busy minutes.
        if (mode != 0 && mode != 1) {
            gD.pendingSnack = record;
            gD.pendingSnackValue = carriedValue;
            gD.pendingSnackMinutes = 30;
            PostMoney(0, shop->price);
            result = 3;
        } else {
            e = shop->fullnessValue;
            PostMoney(0, shop->price);
            gD.itemUseMinutes = shop->useMinutes;
        }
        break;
    case kRainGear:
        PostMoney(0, shop->price);
        gD.rainGear = 1;
        gD.rainGearMinutes = 480;
        break;
    case kFilmRoll:
        PostMoney(0, shop->price);
        gD.filmRolls = ToWord(gD.filmRolls + 1);
        break;
    case kClothes:
        PostMoney(0, shop->price);
        // -1 counts as none, so buying then gives 1 rather than 0.
        gD.cleanClothes = gD.cleanClothes == -1 ? 1 : ToWord(gD.cleanClothes + 1);
        break;
    case kCanteen:
        PostMoney(0, shop->price);
        // The canteen replaces any water bottle.
        gD.canteenState = 1;
        gD.waterBottleState = 0;
        gD.waterBottleMinutes = 0;
        break;
    case kTakeAwayBox:
        PostMoney(0, shop->price);
        break;
    case kTea:
        PostMoney(0, shop->price);
        gD.teaCarried = 1;
        // Without a canteen the bottle timer is set to 4000 minutes with state 0; drinking the tea
        // in EatCarried then sets state 1 and 1440 minutes.
        if (gD.canteenState == 0) {
            gD.waterBottleState = 0;
            gD.waterBottleMinutes = 4000;
        }
        break;
    case kKind9Item:
        PostMoney(0, shop->price);
        gD.kind9ItemHeld = 1;
        break;
    case kStampCard:
        PostMoney(0, shop->price);
        gD.stampCards = ToWord(gD.stampCards + 1);
        break;
    default:
        return 0; // not sold
    }

    const int before = gD.fullness;
    // At most one of f and e is non-zero for any kind: a cup noodle of value 300 adds 27, while an
    // energy drink follows DrinkRise's steps at fullness 76 and 85.
    long long rise = DrinkRise(f) + e * 90 / 1000;
    const long long excess = RaiseFullness(rise);
    // The excess is clamped before it is narrowed to int.
    buyExcess = static_cast<int>(excess > 1000000 ? 1000000 : excess);
    buyFullnessGain = gD.fullness - before;
    return result;
}

int CheckItemAvailability(int recordArg) {
    const ShopRecord* shop = ShopAt(static_cast<short>(recordArg));
    if (shop == nullptr) return -1;
    bool allowed;
    switch (shop->itemKind) {
    // Each limit tests the count before buying: energyDrinkCount at most 2 allows a third,
    // filmRolls at most 1 a second, cleanClothes at most 8 a ninth.
    case kEnergyDrink: allowed = gD.energyDrinkCount <= 2; break;
    case kRainGear: allowed = gD.rainGear <= 0; break;
    case kFilmRoll: allowed = gD.filmRolls <= 1; break;
    case kClothes: allowed = gD.cleanClothes <= 8; break;
    case kCanteen: allowed = gD.canteenState <= 0; break;
    case kTakeAwayBox: allowed = gD.pendingSnack <= 0; break;
    case kTea: allowed = gD.teaCarried <= 0; break;
    case kKind9Item: allowed = gD.kind9ItemHeld == 0; break;
    // The carried kinds test only carryRoom, not whether a slot is free; BuyItem refuses full
    // slots itself.
    case kCarriedMeal: allowed = gD.carryRoom[0] != 0; break;
    case kCarriedDrink: allowed = gD.carryRoom[1] != 0; break;
    case kCarriedFood: allowed = gD.carryRoom[2] != 0; break;
    case kDish:
    case kCupNoodle:
    case kStampCard: allowed = true; break;
    default: allowed = false; break;
    }
    return allowed ? 0 : -1;
}

int EatCarriedMeal(int slot) {
    // Out-of-range slots do nothing; like the other eating functions it returns 0 whatever
    // happens.
    if (slot < 0 || slot > 1) return 0;
    EatCarried(&gD.carriedMeals[slot], &gD.carriedMealValues[slot], &gD.carriedMealMinutes[slot], false);
    return 0;
}

int EatCarriedFood(int slot) {
    if (slot < 0 || slot > 2) return 0;
    EatCarried(&gD.carriedFoods[slot], &gD.carriedFoodValues[slot], nullptr, true);
    return 0;
}

int EatCarriedSnack() {
    const int record = gD.pendingSnack;
    if (record <= 0) return 0;
    const int before = gD.fullness;
    // Uses the record's table fullness value, not pendingSnackValue, and never takes a drink with
    // it.
    RaiseFullness(static_cast<long long>(FullnessValueOf(record)) * 90 / 1000);
    PushEatingLine("%02d:%02d %s%sを喫食しました(満腹+%d)", NamesOf(record), nullptr, gD.fullness - before);
    gD.pendingSnack = 0;
    gD.pendingSnackMinutes = 0;
    return 0;
}

int DrinkCarriedDrink(int slot) {
    if (slot < 0 || slot > 1) return 0;
    const int record = gD.carriedDrinks[slot];
    if (record <= 0) return 0;
    const int before = gD.fullness;
    // Uses the kept value through DrinkRise and leaves drinkCooldown alone, so a later meal still
    // looks for a drink.
    RaiseFullness(DrinkRise(gD.carriedDrinkValues[slot]));
    PushEatingLine("%02d:%02d %s%sを飲みました(満腹+%d)", NamesOf(record), nullptr, gD.fullness - before);
    gD.carriedDrinks[slot] = 0;
    gD.carriedDrinkValues[slot] = 0;
    return 0;
}
