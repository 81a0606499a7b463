// Buying at kiosks, shops, bento stands, vending machines, coffee shops and on
// board, and eating or drinking what the traveller carries.
#pragma once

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
