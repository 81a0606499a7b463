/*
 * Tests buying shop items and then eating or drinking what is carried. The fixture fixes noon on a
 * set date, 10000 yen, fullness 50 and health 70, and empties the tea, canteen and bottle states
 * and the ticker. Item appends a shop row with a given kind, names, price, fullness value and
 * minutes. The tests pass that row to CheckItemAvailability and BuyItem, then to the EatCarried
 * and DrinkCarriedDrink calls, and check gD fields, the buy globals and the newest ticker line.
 */
#include "rules/shopping.h"

#include <string>

#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "kit/kit_color.h"
#include "rules/notify.h"

namespace {

class ShoppingTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // 720 minutes is the 12:00 that every expected ticker line begins with.
        SetGameDate(8, 10, 3, 720);
        SetMoney(10000);
        gD.fullness = 50;
        gD.health = 70;
        gD.drinkCooldown = 0;
        gD.teaCarried = 0;
        gD.canteenState = 0;
        gD.waterBottleState = 0;
        buyFoodFlag = 0;
        // The ticker is emptied so LastTicker sees only lines written by this test.
        ClearTicker();
    }

    // Each call adds a fresh row through AddShop and returns its index, which the tests use as the
    // item number.
    static int Item(int kind, const char* name, int price, int fullness, int minutes, int icon = 300,
                    const char* second = "") {
        const int row = AddShop(1, 0, 0, 24);
        ShopRecord& s = shopTable[row];
        s.itemKind = static_cast<short>(kind);
        std::snprintf(s.nameLine1, sizeof s.nameLine1, "%s", name);
        std::snprintf(s.nameLine2, sizeof s.nameLine2, "%s", second);
        s.price = price;
        s.fullnessValue = fullness;
        s.useMinutes = static_cast<short>(minutes);
        s.iconNumber = static_cast<short>(icon);
        return row;
    }

    static int LastTickerLine() {
        for (int i = 2; i >= 0; --i) {
            if (gD.ticker.texts[i][0] != '\0') return i;
        }
        return 0;
    }
    static std::string LastTicker() { return gD.ticker.texts[LastTickerLine()]; }
};

TEST_F(ShoppingTest, EnergyDrinks) {
    // Each drink costs 300, returns its 2 minutes and adds 3 health: 70, 73, 76, 79.
    const int drink = Item(1, "ドリンク", 300, 0, 2);
    const int expected[] = {73, 76, 79};
    for (int health : expected) {
        ASSERT_EQ(CheckItemAvailability(drink), 0);
        EXPECT_EQ(BuyItem(drink, 0, 0), 2);
        EXPECT_EQ(gD.health, health);
        EXPECT_EQ(buyHealthGain, 3);
    }
    EXPECT_EQ(gD.energyDrinkCount, 3);
    EXPECT_EQ(buyFoodFlag, 8);
    EXPECT_EQ(gD.money, 10000 - 900);
    EXPECT_EQ(CheckItemAvailability(drink), -1); // the fourth is refused

    const struct {
        int health, cap, after;
    } cases[] = {{79, 100, 82}, {80, 100, 80}, {79, 81, 81}};
    for (const auto& c : cases) {
        gD.health = static_cast<short>(c.health);
        gD.healthCap = c.cap;
        BuyItem(drink, 0, 0);
        EXPECT_EQ(gD.health, c.after) << c.health << " capped at " << c.cap;
        EXPECT_EQ(buyHealthGain, c.after - c.health);
    }
}

TEST_F(ShoppingTest, DishesAndCupNoodles) {
    const int dish = Item(0, "かけそば", 250, 400, 15);
    // The dish's value of 400 gives +36 here: fullness goes from 50 to 86, and money drops by the
    // 250 price.
    EXPECT_EQ(BuyItem(dish, 0, 0), 15);
    EXPECT_EQ(gD.fullness, 86);
    EXPECT_EQ(buyFullnessGain, 36);
    EXPECT_EQ(gD.itemUseMinutes, 15);
    EXPECT_EQ(gD.money, 9750);

    // Packed to take away: eaten later.
    gD.fullness = 50;
    // Mode 2 packs the dish instead: it returns 3, stores the row, value and 30 minutes, and
    // leaves fullness alone until EatCarriedSnack gives the same +36.
    EXPECT_EQ(BuyItem(dish, 2, 77), 3);
    EXPECT_EQ(gD.pendingSnack, dish);
    EXPECT_EQ(gD.pendingSnackValue, 77);
    EXPECT_EQ(gD.pendingSnackMinutes, 30);
    EXPECT_EQ(gD.fullness, 50);
    // A kind-6 item is refused while a packed dish is still carried.
    EXPECT_EQ(CheckItemAvailability(Item(6, "箱", 0, 0, 0)), -1); // a packed dish is carried
    EXPECT_EQ(EatCarriedSnack(), 0);
    EXPECT_EQ(gD.fullness, 86);
    EXPECT_EQ(gD.pendingSnack, 0);
    EXPECT_EQ(LastTicker(), "12:00 かけそばを喫食しました(満腹+36)");

    const int noodle = Item(7, "カップ麺", 150, 200, 5);
    // From 95 only 5 fits under the cap of 100, and 13 is reported as excess.
    gD.fullness = 95;
    EXPECT_EQ(BuyItem(noodle, 0, 0), 5);
    EXPECT_EQ(gD.fullness, 100);
    EXPECT_EQ(buyExcess, 13);
    EXPECT_EQ(buyFullnessGain, 5);
    EXPECT_EQ(buyFoodFlag, 3);
    BuyItem(Item(1, "ドリンク", 300, 0, 2), 0, 0);
    EXPECT_EQ(buyFoodFlag, 6);
}

TEST_F(ShoppingTest, MealsEatenWithOrWithoutADrink) {
    const int meal = Item(21, "幕の内", 700, 0, 3, 300, "弁当");
    const struct {
        const char* name;
        int fullness;
        int cooldown;
        bool tea;
        int after;
        int excess;
        const char* ticker;
    } cases[] = {
        {"with tea", 50, 0, true, 90, 0, "12:00 幕の内弁当＋お茶を喫食しました(満腹+40)"},
        {"without a drink", 50, 0, false, 86, 0, "12:00 幕の内弁当を喫食しました(満腹+36)"},
        {"20 minutes after a drink", 50, 25, true, 88, 0, "12:00 幕の内弁当を喫食しました(満腹+38)"},
    };
    for (const auto& c : cases) {
        gD.fullness = static_cast<short>(c.fullness);
        gD.drinkCooldown = static_cast<short>(c.cooldown);
        gD.teaCarried = c.tea ? 1 : 0;
        gD.overeatExcess = 0;
        ASSERT_GT(BuyItem(meal, 0, 400), 0);
        // Buying a meal starts its slot at 480 minutes, and eating it clears both the slot and its
        // minutes.
        EXPECT_EQ(gD.carriedMealMinutes[0], 480);
        EatCarriedMeal(0);
        EXPECT_EQ(gD.fullness, c.after) << c.name;
        EXPECT_EQ(gD.carriedMeals[0], 0) << c.name;
        EXPECT_EQ(gD.carriedMealMinutes[0], 0) << c.name;
        EXPECT_EQ(LastTicker(), c.ticker) << c.name;
        EXPECT_EQ(gD.ticker.colors[LastTickerLine()], MakeColor(0, 128, 192)) << c.name;
        // The cooldown becomes 45 only when tea was drunk from a cooldown of 0; otherwise it is
        // left as it was.
        EXPECT_EQ(gD.drinkCooldown, c.cooldown == 0 && c.tea ? 45 : c.cooldown) << c.name;
    }
}

TEST_F(ShoppingTest, MealsBeyondFull) {
    const int meal = Item(21, "幕の内", 700, 0, 3);
    const struct {
        bool tea;
        int excess;
    } cases[] = {{false, 13}, {true, 15}};
    for (const auto& c : cases) {
        gD.fullness = 95;
        gD.overeatExcess = 0;
        gD.drinkCooldown = 0;
        gD.teaCarried = c.tea ? 1 : 0;
        BuyItem(meal, 0, 200);
        EatCarriedMeal(0);
        EXPECT_EQ(gD.fullness, 100);
        EXPECT_EQ(gD.overeatExcess, c.excess) << c.tea;
    }
}

TEST_F(ShoppingTest, WhatGoesWithAMeal) {
    const int meal = Item(21, "定食", 700, 0, 3);
    const int juice = Item(22, "牛乳", 100, 120, 1);

    // Tea: the empty bottle is kept as a water container.
    gD.teaCarried = 1;
    BuyItem(meal, 0, 100);
    EatCarriedMeal(0);
    EXPECT_EQ(gD.teaCarried, 0);
    EXPECT_EQ(gD.waterBottleState, 1);
    EXPECT_EQ(gD.waterBottleMinutes, 1440);

    // A filled container is drunk; once its minutes ran out it is dropped.
    const struct {
        int minutes, after;
    } bottles[] = {{100, 1}, {0, 0}};
    for (const auto& b : bottles) {
        gD.drinkCooldown = 0;
        gD.waterBottleState = 2;
        gD.waterBottleMinutes = static_cast<short>(b.minutes);
        BuyItem(meal, 0, 100);
        EatCarriedMeal(0);
        EXPECT_EQ(gD.waterBottleState, b.after);
        EXPECT_EQ(LastTicker(), "12:00 定食＋水を喫食しました(満腹+10)");
    }

    // A filled canteen.
    gD.drinkCooldown = 0;
    gD.waterBottleState = 0;
    // A filled canteen (state 2) is drunk down to state 1.
    gD.canteenState = 2;
    gD.fullness = 50;
    BuyItem(meal, 0, 100);
    EatCarriedMeal(0);
    EXPECT_EQ(gD.canteenState, 1);

    // A carried drink adds its fullness value to the meal's.
    gD.drinkCooldown = 0;
    gD.canteenState = 1;
    gD.fullness = 50;
    // The drink bought first goes into drink slot 0, which the meal empties.
    BuyItem(juice, 0, 99);
    BuyItem(meal, 0, 100);
    EatCarriedMeal(0);
    EXPECT_EQ(gD.fullness, 50 + 22);
    EXPECT_EQ(gD.carriedDrinks[0], 0);
    EXPECT_EQ(gD.carriedDrinkValues[0], 0);
    EXPECT_EQ(LastTicker(), "12:00 定食＋牛乳を喫食しました(満腹+22)");
}

TEST_F(ShoppingTest, CarriedDrinksAndFood) {
    const int juice = Item(22, "ジュース", 100, 0, 1);
    const struct {
        int fullness, value, after;
    } cases[] = {{80, 200, 81}, {85, 200, 85}, {50, 200, 68}, {50, 0, 50}};
    for (const auto& c : cases) {
        gD.fullness = static_cast<short>(c.fullness);
        BuyItem(juice, 0, c.value);
        DrinkCarriedDrink(0);
        EXPECT_EQ(gD.fullness, c.after) << c.fullness << " " << c.value;
        EXPECT_EQ(gD.carriedDrinks[0], 0);
    }
    EXPECT_EQ(LastTicker(), "12:00 ジュースを飲みました(満腹+0)");

    const int bread = Item(23, "パン", 120, 0, 1);
    gD.fullness = 50;
    // Bread of value 300 adds 27 and raises dietImbalance to 10.
    BuyItem(bread, 0, 300);
    EatCarriedFood(0);
    EXPECT_EQ(gD.fullness, 77);
    EXPECT_EQ(gD.dietImbalance, 10);
    EXPECT_EQ(gD.carriedFoods[0], 0);
}

TEST_F(ShoppingTest, CarriedItemSlots) {
    const int meal = Item(21, "弁当", 700, 0, 3, 50);
    const int drink = Item(22, "茶", 100, 0, 1);
    const int food = Item(23, "パン", 120, 0, 1);

    // There are two meal slots, two drink slots and three food slots, filled in order; shopUsed
    // counts the meals bought.
    EXPECT_GT(BuyItem(meal, 0, 1), 0);
    EXPECT_GT(BuyItem(meal, 0, 2), 0);
    EXPECT_EQ(gD.shopUsed[meal], 2);
    EXPECT_GT(BuyItem(drink, 0, 3), 0);
    EXPECT_GT(BuyItem(drink, 0, 4), 0);
    for (int v = 5; v <= 7; ++v) EXPECT_GT(BuyItem(food, 0, v), 0);
    EXPECT_EQ(gD.carriedMealValues[0], 1);
    EXPECT_EQ(gD.carriedMealValues[1], 2);
    EXPECT_EQ(gD.carriedDrinkValues[1], 4);
    EXPECT_EQ(gD.carriedFoodValues[0], 5);
    EXPECT_EQ(gD.carriedFoodValues[1], 6);
    EXPECT_EQ(gD.carriedFoodValues[2], 7);
    const int paid = gD.money;

    // A full row refuses the purchase and keeps what it holds.
    EXPECT_EQ(BuyItem(meal, 0, 9), 0);
    EXPECT_EQ(BuyItem(drink, 0, 9), 0);
    EXPECT_EQ(BuyItem(food, 0, 9), 0);
    EXPECT_EQ(gD.money, paid);
    EXPECT_EQ(gD.carriedMealValues[1], 2);
    EXPECT_EQ(gD.carriedDrinkValues[1], 4);
    EXPECT_EQ(gD.carriedFoodValues[2], 7);
    EXPECT_EQ(gD.shopUsed[meal], 2);

    // Food: F8 when free, else F10 when F9 is taken, else F9.
    gD.carriedFoods[1] = 0;
    // With only slot 1 freed, the new food lands there. With only slot 0 freed, it lands there
    // next.
    BuyItem(food, 0, 8);
    EXPECT_EQ(gD.carriedFoodValues[1], 8);
    gD.carriedFoods[0] = 0;
    BuyItem(food, 0, 9);
    EXPECT_EQ(gD.carriedFoodValues[0], 9);
}

TEST_F(ShoppingTest, ServicesAndTheirLimits) {
    const int gear = Item(2, "雨具", 500, 0, 1);
    const int film = Item(3, "フィルム", 400, 0, 1);
    const int clothes = Item(4, "肌着", 800, 0, 1);
    const int canteen = Item(5, "水筒", 900, 0, 1);
    const int tea = Item(8, "お茶", 100, 0, 1);
    const int item9 = Item(9, "寝袋", 3000, 0, 1);
    const int card = Item(10, "台紙", 100, 0, 1);

    // Rain gear returns 1 and lasts 480 minutes, then is refused. Film is refused at 2 rolls, and
    // clothes are refused at 9. Tea sets 4000 bottle minutes, and a canteen clears a filled
    // bottle.
    EXPECT_EQ(BuyItem(gear, 0, 0), 1);
    EXPECT_EQ(gD.rainGear, 1);
    EXPECT_EQ(gD.rainGearMinutes, 480);
    EXPECT_EQ(CheckItemAvailability(gear), -1);

    BuyItem(film, 0, 0);
    EXPECT_EQ(CheckItemAvailability(film), 0);
    BuyItem(film, 0, 0);
    EXPECT_EQ(gD.filmRolls, 2);
    EXPECT_EQ(CheckItemAvailability(film), -1);

    gD.cleanClothes = -1;
    BuyItem(clothes, 0, 0);
    EXPECT_EQ(gD.cleanClothes, 1);
    gD.cleanClothes = 9;
    EXPECT_EQ(CheckItemAvailability(clothes), -1);

    // Tea without a canteen resets the container's state; a canteen drops a bottle.
    BuyItem(tea, 0, 0);
    EXPECT_EQ(gD.teaCarried, 1);
    EXPECT_EQ(gD.waterBottleMinutes, 4000);
    EXPECT_EQ(CheckItemAvailability(tea), -1);
    gD.waterBottleState = 2;
    BuyItem(canteen, 0, 0);
    EXPECT_EQ(gD.canteenState, 1);
    EXPECT_EQ(gD.waterBottleState, 0);
    EXPECT_EQ(gD.waterBottleMinutes, 0);
    EXPECT_EQ(CheckItemAvailability(canteen), -1);

    BuyItem(item9, 0, 0);
    EXPECT_EQ(gD.kind9ItemHeld, 1);
    EXPECT_EQ(CheckItemAvailability(item9), -1);
    BuyItem(card, 0, 0);
    EXPECT_EQ(gD.stampCards, 1);
    EXPECT_EQ(CheckItemAvailability(card), 0);
    // Film is bought twice at 400, which gives the second 800.
    EXPECT_EQ(gD.money, 10000 - 500 - 800 - 800 - 100 - 900 - 3000 - 100);
}

TEST_F(ShoppingTest, CarryingRoomDecidesCarriedItems) {
    const int kinds[] = {21, 22, 23};
    for (int k = 0; k < 3; ++k) {
        const int item = Item(kinds[k], "品", 100, 0, 1);
        // A carry room of 0 refuses kinds 21, 22 and 23, and a room of 2 allows each one.
        gD.carryRoom[k] = 0;
        EXPECT_EQ(CheckItemAvailability(item), -1) << kinds[k];
        gD.carryRoom[k] = 2;
        EXPECT_EQ(CheckItemAvailability(item), 0) << kinds[k];
    }
}

TEST_F(ShoppingTest, UnsoldKindsAndRecordsOutsideTheTable) {
    const int odd = Item(11, "謎", 500, 0, 4);
    // Kind 11 is not sold: BuyItem returns 0 and it is never available.
    EXPECT_EQ(BuyItem(odd, 0, 0), 0);
    EXPECT_EQ(CheckItemAvailability(odd), -1);
    // Rows -5, 0, shopCount and beyond are all refused without charge.
    for (int bad : {-5, 0, gD.shopCount, 250, 40000}) {
        EXPECT_EQ(BuyItem(bad, 0, 0), 0) << bad;
        EXPECT_EQ(CheckItemAvailability(bad), -1) << bad;
    }
    EXPECT_EQ(gD.money, 10000);

    // Slots and records from a damaged save.
    gD.carriedMeals[0] = 30000;
    gD.carriedMealValues[0] = 100;
    EatCarriedMeal(0);
    EXPECT_EQ(gD.fullness, 59);
    EXPECT_EQ(gD.carriedMeals[0], 0);
    EatCarriedMeal(2);
    EatCarriedFood(-1);
    DrinkCarriedDrink(5);
    gD.pendingSnack = 32000;
    EXPECT_EQ(EatCarriedSnack(), 0);
    EXPECT_EQ(gD.fullness, 59);
}

} // namespace
