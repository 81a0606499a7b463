// Buying at kiosks, shops, bento stands, vending machines, coffee shops and on
// board, and eating or drinking what the traveller carries.
#pragma once

struct ShopRecord;

// The facility type of a ShopRecord: which dialog lists it.
enum ShopFacility {
    kFacilityDiningCar = 1,       // a train's dining car
    kFacilityOnBoardSales = 2,        // a train's sales trolley
    kFacilityCoffeeShop = 3,      // the town's coffee shop
    kFacilityFerryRestaurant = 4,     // a ferry's restaurant
    kFacilityRailwayFerryRestaurant = 5,
    kFacilityRailwayFerryKiosk = 6,
    kFacilityBentoSeller = 7,         // one record per item and station
    kFacilityVendingMachine = 8,
    kFacilityKiosk = 9,
    kFacilitySobaCounter = 10,
    kFacilityTownShopKioskStations = 11,  // the town shop at stations of kioskKind 3 or 4
    kFacilityTownShop = 12,               // the town shop elsewhere (and a ferry's stall)
    kFacilitySecondShop = 13,
};

// Whether the facility sells on board (a train, a ship) rather than on land.
bool SellsOnBoard(int facilityType);

// The collection of shop items (the shops count of the statistics column, its
// remaining list and the ending's collection): records whose icon number is 1 to 199.
bool InShopCollection(int iconNumber);
// Whether buying the record marks it used (collected): a carried meal whose icon
// number is below 200. Nothing else is ever marked.
bool PurchaseMarksShopUsed(const ShopRecord& record);

// Where the remaining list says a collection item is sold, read from its icon number:
// on the train ("車内"), on the railway ferry ("連絡船"), or at the record's station.
enum ShopItemWhere { kSoldOnTrain, kSoldOnRailwayFerry, kSoldAtStation };
ShopItemWhere WhereShopItemIsSold(int iconNumber);

// Whether BuyItem sells an item of this kind (0 to 10 and 21 to 23).
bool IsSoldItemKind(int itemKind);
// The item kinds the soba counter's records hold: a dish eaten at the counter, and
// the take-away box the dialog offers on its button 1.
constexpr int kItemKindDish = 0;
constexpr int kItemKindTakeAwayBox = 6;
// The kinds of the tea in its bottle and of the water flask (the canteen).
constexpr int kItemKindTea = 8;
constexpr int kItemKindCanteen = 5;

// BuyItem modes.
constexpr int kBuyConsumeOrCarry = 0;
constexpr int kBuyPackToTakeAway = 2;

// What the latest purchase did, for the caller. BuyItem clears the first three; the
// caller clears buyFoodFlag (0 until an energy drink or a cup noodle is bought, then
// doubled by each energy drink and tripled by each cup noodle, from 1).
extern int buyFullnessGain;
extern int buyHealthGain;
extern int buyExcess;
extern int buyFoodFlag;

// Buys the item of ShopRecord `record`: pays its price and either takes effect at once
// or goes into a carried-item slot with `value` kept beside it. Returns the busy
// minutes (3 for a dish packed to take away); 0 without payment for a kind that is
// not sold, a record outside the shop table, or a carried item with its slots full.
int BuyItem(int record, int mode, int value);

// 0 when the item may be bought now, -1 when not.
int CheckItemAvailability(int record);

// Eats the meal of slot 0 (F1) or 1 (F2), with a drink when one goes with it. 0.
int EatCarriedMeal(int slot);
// Eats the packed dish. 0.
int EatCarriedSnack();
// Drinks the drink of slot 0 (F4) or 1 (F5). 0.
int DrinkCarriedDrink(int slot);
// Eats the food of slot 0..2 (F8..F10). 0.
int EatCarriedFood(int slot);
