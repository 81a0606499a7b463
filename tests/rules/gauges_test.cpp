/*
 * Checks the health, fullness and cleanliness interval functions against tables of named cases.
 * GaugeTest registers four stations that differ in class or bath kind, and Reset restores one
 * daytime baseline. Every case runs Reset, then its own set function, then compares the returned
 * interval with its expected value, printing the name on failure. The health loop also seeds
 * nightOutdoorMinutes after each case's setup, to show that the computation clears it.
 */
#include "rules/gauges.h"

#include <functional>

#include "common/rules_fixture.h"
#include "data/game_state.h"

namespace {

// Town and spa are both class 5 and differ only in bath kind, so the hot-spring rows isolate the
// bath; 8 and 9 are the other classes used.
constexpr int kTown = 20;
constexpr int kClass8 = 21;
constexpr int kClass9 = 22;
constexpr int kSpa = 23;

class GaugeTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        PutStation(kTown, "町", 0, 5);
        PutStation(kClass8, "駅8", 0, 8);
        PutStation(kClass9, "駅9", 0, 9);
        PutStation(kSpa, "温泉", 0, 5).bathKind = 2;
        Reset();
    }

    // By day in a town at 20.0 degrees, gauges full, no interval running.
    static void Reset() {
        // The last argument is the minute of the day, so 720 is 12:00; rows that need another time
        // set minuteOfDay afterwards, directly or through At.
        SetGameDate(8, 10, 3, 720);
        gD.currentStation = kTown;
        gD.situation = OutsideGates;
        gD.restState = 0;
        gD.rideClass = 0;
        gD.activityKind = 0;
        // In tenths of a degree: 200 is 20.0, and the rows use 150 for 15.0 and 100 for 10.0.
        gD.temperatureNow = 200;
        gD.weatherNow = 1;
        gD.kind9ItemHeld = 0;
        gD.rainGear = 0;
        gD.cleanClothes = 7;
        gD.fullness = 100;
        gD.cleanliness = 100;
        gD.bathMinutes = 0;
        gD.healthInterval = 0;
        gD.cleanlinessInterval = 0;
    }
};

// One row: set changes the baseline left by Reset, and expected is the interval the function must
// return for it.
struct GaugeCase {
    const char* name;
    std::function<void()> set;
    int expected;
};

// Sets station, situation and minute together, narrowed to short for the fields; 1380 is 23:00,
// 300 is 05:00 and 120 is 02:00.
void At(int station, int situation, int minute) {
    gD.currentStation = static_cast<short>(station);
    gD.situation = static_cast<short>(situation);
    gD.minuteOfDay = static_cast<short>(minute);
}

TEST_F(GaugeTest, HealthInterval) {
    // The rows show which effect wins. At 23:00, outside gives 111 but inside the gates keeps 333.
    // Rest states 11 to 15 and 21 give negative values, yet fullness 0 on the A sleeper, or
    // cleanliness 0 in the hot spring, gives 126. Bath minutes change the result only at the spa
    // station. A running interval of 20 is returned instead of a computed 111, a running 10 is
    // not, and at the inn a running 20 gives way to -6.
    const GaugeCase cases[] = {
        {"by day in a town", [] {}, 333},
        {"outside at 23:00", [] { At(kTown, OutsideGates, 1380); }, 111},
        {"walking at 05:00", [] { At(kTown, Walking, 300); }, 111},
        {"inside the gates at 23:00", [] { At(kTown, InsideGates, 1380); }, 333},
        {"class 8 at 02:00, 15.0 degrees", [] { At(kClass8, OutsideGates, 120); gD.temperatureNow = 150; }, 35},
        {"... with the item bonus", [] { At(kClass8, OutsideGates, 120); gD.temperatureNow = 150; gD.kind9ItemHeld = 1; }, 40},
        {"... not on weekday 1 at 02:00", [] { At(kClass8, OutsideGates, 120); gD.temperatureNow = 150; gD.kind9ItemHeld = 1; gD.weekday = 1; }, 35},
        {"... but on weekday 1 at 00:30", [] { At(kClass8, OutsideGates, 30); gD.temperatureNow = 150; gD.kind9ItemHeld = 1; gD.weekday = 1; }, 40},
        {"class 8 at 02:00, warm", [] { At(kClass8, InsideGates, 120); }, 62},
        {"class 8 while busy", [] { At(kClass8, OutsideGates, 120); gD.activityKind = 3; }, 111},
        {"class 9 by day", [] { At(kClass9, OutsideGates, 720); }, 84},
        {"class 9 at night", [] { At(kClass9, OutsideGates, 1400); }, 29},
        {"class 9 in rain", [] { At(kClass9, OutsideGates, 720); gD.weatherNow = 4; }, 48},
        {"class 9 in rain with rain gear", [] { At(kClass9, OutsideGates, 720); gD.weatherNow = 4; gD.rainGear = 1; }, 61},
        {"class 9 in rain at night", [] { At(kClass9, OutsideGates, 1400); gD.weatherNow = 4; }, 14},
        {"class 9 in rain at night with gear and bonus", [] { At(kClass9, OutsideGates, 1400); gD.weatherNow = 4; gD.rainGear = 1; gD.kind9ItemHeld = 1; }, 29},
        {"rest state 1", [] { gD.restState = 1; }, 43},
        {"rest state 6", [] { gD.restState = 6; }, 86},
        {"rest state 1 at 23:30, cold", [] { gD.restState = 1; gD.minuteOfDay = 1410; gD.temperatureNow = 100; }, 24},
        {"hungry", [] { gD.fullness = 8; }, 63},
        {"very dirty", [] { gD.cleanliness = 3; }, 31},
        {"at the inn", [] { gD.restState = 21; }, -6},
        {"A sleeper", [] { gD.restState = 12; }, -8},
        {"A sleeper, fullness 0", [] { gD.restState = 12; gD.fullness = 0; }, 126},
        {"B sleeper", [] { gD.restState = 13; }, -10},
        {"green car", [] { gD.restState = 11; }, -12},
        {"reserved seat", [] { gD.restState = 14; }, -30},
        {"rest state 15", [] { gD.restState = 15; }, -20},
        {"hot-spring bath", [] { gD.currentStation = kSpa; gD.bathMinutes = 10; }, -5},
        {"hot-spring bath while dirty", [] { gD.currentStation = kSpa; gD.bathMinutes = 10; gD.cleanliness = 0; }, 126},
        {"ordinary bath", [] { gD.bathMinutes = 10; }, 333},
        {"sleeping rough", [] { gD.restState = 2; }, 14},
        {"sleeping rough with rain gear, cold", [] { gD.restState = 3; gD.rainGear = 1; gD.temperatureNow = 100; }, 19},
        {"rest state 4 with the bonus", [] { gD.restState = 4; gD.kind9ItemHeld = 1; }, 28},
        {"rest state 4, cold", [] { gD.restState = 4; gD.temperatureNow = 100; }, 15},
        {"rest state 5, cold, no rain gear", [] { gD.restState = 5; gD.temperatureNow = 100; }, 5},
        {"rest state 5 with rain gear", [] { gD.restState = 5; gD.rainGear = 1; }, 18},
        {"running 20 kept against 111", [] { At(kTown, OutsideGates, 1380); gD.healthInterval = 20; }, 20},
        {"running 10 not kept", [] { At(kTown, OutsideGates, 1380); gD.healthInterval = 10; }, 111},
        {"running 20 not kept in recovery", [] { gD.restState = 21; gD.healthInterval = 20; }, -6},
    };
    // nightOutdoorMinutes is set to 17 after the row's own setup, so no row can clear it, and the
    // second check shows that the function does.
    for (const auto& c : cases) {
        Reset();
        c.set();
        gD.nightOutdoorMinutes = 17;
        EXPECT_EQ(ComputeHealthInterval(), c.expected) << c.name;
        EXPECT_EQ(gD.nightOutdoorMinutes, 0) << c.name;
    }
}

// These rows vary only the situation and minute: running at 23:00 and at 05:59 both give 10,
// stopped on board gives 8, and walking matches the town's 7.
TEST_F(GaugeTest, FullnessInterval) {
    const GaugeCase cases[] = {
        {"in town", [] {}, 7},
        {"stopped on board by day", [] { gD.situation = StoppedAtStation; }, 8},
        {"running at 23:00", [] { gD.situation = RunningBetweenStations; gD.minuteOfDay = 1380; }, 10},
        {"running at 05:59", [] { gD.situation = RunningBetweenStations; gD.minuteOfDay = 359; }, 10},
        {"arriving", [] { gD.situation = ArrivingSoon; }, 5},
        {"at the inn", [] { gD.situation = AtInn; }, 12},
        {"walking", [] { gD.situation = Walking; }, 7},
    };
    for (const auto& c : cases) {
        Reset();
        c.set();
        EXPECT_EQ(ComputeFullnessInterval(), c.expected) << c.name;
    }
}

// As with health, a running 20 is kept over the computed 44 and a running 10 is not. Clothes at -1
// cut 44 to 24 and 16 to 8, but the green car's 178 is unchanged.
TEST_F(GaugeTest, CleanlinessInterval) {
    const GaugeCase cases[] = {
        {"in town", [] {}, 44},
        {"rest state 1", [] { gD.restState = 1; }, 33},
        {"sleeping rough", [] { gD.restState = 2; }, 16},
        {"sleeping rough with rain gear", [] { gD.restState = 5; gD.rainGear = 1; }, 31},
        {"ride class 1", [] { gD.rideClass = 1; }, 73},
        {"green car", [] { gD.restState = 11; }, 178},
        {"no clean clothes", [] { gD.cleanClothes = -1; }, 24},
        {"no clean clothes, sleeping rough", [] { gD.restState = 2; gD.cleanClothes = -1; }, 8},
        {"no clean clothes in the green car", [] { gD.restState = 11; gD.cleanClothes = -1; }, 178},
        {"running 20 kept", [] { gD.cleanlinessInterval = 20; }, 20},
        {"running 10 not kept", [] { gD.cleanlinessInterval = 10; }, 44},
    };
    for (const auto& c : cases) {
        Reset();
        c.set();
        EXPECT_EQ(ComputeCleanlinessInterval(), c.expected) << c.name;
    }
}

// Negative, zero and far too large station numbers must all give the town baseline's 333.
TEST_F(GaugeTest, PlaceOutsideTheStationTable) {
    for (int place : {-1, 0, 1200, 30000}) {
        Reset();
        gD.currentStation = static_cast<short>(place);
        EXPECT_EQ(ComputeHealthInterval(), 333) << place;
    }
}

} // namespace
