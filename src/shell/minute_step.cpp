// The minute step: its fixed order, and the bookkeeping of activities, carried food
// and drink, the walking allowance and the three gauges.
#include "shell/minute_step.h"

#include <cstdio>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "data/game_state.h"
#include "data/options_file.h"
#include "kit/kit_color.h"
#include "rules/daylight.h"
#include "rules/gauges.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/progress.h"
#include "rules/scene_music.h"
#include "rules/shopping.h"
#include "rules/table_access.h"
#include "shell/minute_step_parts.h"
#include "shell/replay.h"

namespace {

// Walking allowance: recovers only below this less the excess beyond 50.
constexpr int kAllowanceCeiling = 270;
// Only the part of the walking excess above 50 lowers the recovery limit: an excess of 80 gives r
// = 30, so the allowance rises only while it is below 240.
constexpr int kExcessGrace = 50;
// A walking excess above this lowers the health cap.
constexpr int kExcessCapStart = 160;

// Inclusive on both ends: In(v, 5, 7) holds for 5, 6 and 7.
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// A place without a station record reads as class 0, which matches none of the class tests in the
// steps below.
int StationClassOf(int place) {
    const StationRecord* s = StationAt(place);
    return s != nullptr ? s->stationClass : 0;
}

// Resting the legs: riding a bus, ferry or the like, a taxi, or a bath.
bool SeatedOrBathing() {
    // A taxi counts as seated only while rideClass is below 14. An active bath counts in any
    // situation.
    return In(gD.rideClass, 5, 7) || ((gD.situation == TaxiRide || gD.situation == TaxiAtJunction) && gD.rideClass < 14) ||
           gD.bathMinutes > 0;
}

// Reads an integer from the columns [from, from + width): leading blanks, an optional minus, then
// digits up to the first other character. "  -12" reads as -12, and "ab" reads as 0.
int ReadColumns(const char* line, int from, int width) {
    // The line may already be cut by a terminating zero inside the field's columns
    // or before them; read only up to the first zero.
    int len = 0;
    while (len < from + width && line[len] != '\0') ++len;
    // A line that ends at or before the field's first column has no field, so it reads as 0.
    if (len <= from) return 0;
    int i = from;
    const int end = len;
    while (i < end && line[i] == ' ') ++i;
    bool negative = false;
    if (i < end && line[i] == '-') {
        negative = true;
        ++i;
    }
    int value = 0;
    while (i < end && line[i] >= '0' && line[i] <= '9') value = value * 10 + (line[i++] - '0');
    return negative ? -value : value;
}

} // namespace

int ReplayLineGameTime(const char* line) {
    if (line == nullptr) return 0;
    // Days in columns 15-16 and minutes in columns 18-21. "02" and " 605" give 2 * 1440 + 605 =
    // 3485.
    return ReadColumns(line, 15, 2) * 1440 + ReadColumns(line, 18, 4);
}

// ---- Shared helpers ----

ClockText ClockNow() {
    ClockText t;
    int m = gD.minuteOfDay;
    // A negative minute is shown as 00:00.
    if (m < 0) m = 0;
    // The hour is taken modulo 100 so it stays two digits. Minute 1500 prints as "25:00".
    std::snprintf(t.s, sizeof t.s, "%02d:%02d", m / 60 % 100, m % 60);
    return t;
}

void MoveMarkTo(int place) {
    const StationRecord* s = StationAt(place);
    // A place with no station record leaves the map mark where it was.
    if (s == nullptr) return;
    gD.mapX = s->mapX;
    gD.mapY = s->mapY;
}

int SegmentLength(int segment) {
    const SegmentRecord* s = SegmentAtForWrite(segment);
    // A missing segment or a negative length counts as 0. Lengths above 1000000 are held at
    // 1000000.
    if (s == nullptr || s->length < 0) return 0;
    return s->length > 1000000 ? 1000000 : s->length;
}

// Leaving an activity also ends fast-forward and clears the replay's idle frame count, so a replay
// resumes at normal pace.
void BackToStationMusic() {
    gD.bgmRequest = PickStationBgm(gD.currentStation);
    FastForward = 0;
    replayIdleFrames = 0;
}

int LegEndTimeOfDay() {
    // The arrival minute is used when it is set (0 or more); otherwise the next stop's minute is
    // used. Either one can run past midnight, so 1500 gives 60. If both are negative, the result
    // is 0.
    const int end = gD.arrivalMinute >= 0 ? gD.arrivalMinute : gD.nextStopMinute;
    return end >= 0 ? end % 1440 : 0;
}

void RecordArrivalVisits(int place) {
    // Visits are recorded only under the all-municipalities goal. Kind 0 is recorded on every
    // arrival. Kind 1 is also recorded when either daylight check, now or at the leg's end,
    // returns 0.
    if (GoalType != AllMunicipalities) return;
    const StationRecord* s = StationAt(place);
    if (s == nullptr) return;
    RecordMunicipalityVisit(s->municipality, 0);
    if (CheckDaylightNow() == 0 || CheckDaylightAt(LegEndTimeOfDay()) == 0) RecordMunicipalityVisit(s->municipality, 1);
}

// Month and day packed into one number: 6 August gives 806, which fits the s16 milestone dates.
int MinuteStepDate() { return gD.month * 100 + gD.dayOfMonth; }

// ---- Step 2: a replay stops fast-forwarding one minute before its next command ----

void StepReplayFastForward() {
    // Acts only during a replay that is fast-forwarding.
    if (Options.ReplayMode <= 0 || FastForward == 0) return;
    const int now = gD.tripDay * 1440 + gD.minuteOfDay;
    // A replay line at game time 3485 stops fast-forward at 3484, so the command is reached at
    // normal speed.
    if (ReplayLineGameTime(replayLine) == now + 1) {
        FastForward = 0;
        replayIdleFrames = 0;
    }
}

// ---- Step 3: activity timers ----

void StepActivityTimers() {
    if (gD.diningCarMinutes > 0) --gD.diningCarMinutes;
    if (gD.showerMinutes > 0) --gD.showerMinutes;
    // Each of the three timers (item use, bath, activity) brings back the station music only when
    // it reaches zero while the other two are already zero and the traveller is not on the move.
    // This way the music changes only once.
    if (gD.itemUseMinutes > 0) {
        --gD.itemUseMinutes;
        if (gD.itemUseMinutes == 0 && gD.bathMinutes == 0 && gD.activityMinutesLeft == 0 && gD.situation <= FerryWaitingRoom)
            BackToStationMusic();
    }
    if (gD.bathMinutes > 0) {
        --gD.bathMinutes;
        if (gD.bathMinutes == 0 && gD.itemUseMinutes == 0 && gD.activityMinutesLeft == 0 && gD.situation <= FerryWaitingRoom)
            BackToStationMusic();
    }
    if (gD.activityMinutesLeft > 0) {
        --gD.activityMinutesLeft;
        if (gD.activityMinutesLeft == 0) {
            // Clearing the kind matters later in this step: StepNightOutdoors applies its station
            // caps only when the kind is 0.
            gD.activityKind = 0;
            if (gD.itemUseMinutes == 0 && gD.bathMinutes == 0 && gD.situation <= FerryWaitingRoom) BackToStationMusic();
        }
    }
}

// ---- Step 4: the inn stay lapses at 10:01 and 12:01; the inn countdown; drinks ----

void StepInnAndDrinkTimers() {
    // The stay lapses only at exactly minute 601 or 721, so the check depends on this step running
    // once per minute.
    if (gD.innStation > 0 && (gD.minuteOfDay == 601 || gD.minuteOfDay == 721)) gD.innStation = 0;
    // The countdown stops at 1 rather than 0. StepHealth treats a value of 1 as resting at the
    // inn. Leaving the inn resets it to 0.
    if (gD.innCountdown > 1) --gD.innCountdown;
    if (gD.situation != AtInn) gD.innCountdown = 0;
    if (gD.drinkCooldown > 0) --gD.drinkCooldown;
    if (gD.drinkCooldown < 0) gD.drinkCooldown = 0;
}

// ---- Step 5: empty water containers are filled on long rides and at big stations ----

void StepRefillWater() {
    // Only a container in state 1 is refilled, and it becomes state 2. If neither container is in
    // state 1, nothing is checked.
    if (gD.waterBottleState != 1 && gD.canteenState != 1) return;
    if (gD.drinkCooldown != 0) return;
    const int seg = gD.currentSegment;
    // On a train, a refill needs rideClass 1 or 2, more than 20 minutes in the situation, and
    // overlayNumber above 4.
    const bool onTrain = (gD.rideClass == 1 || gD.rideClass == 2) && gD.situationMinutes > 20 && overlayNumber > 4;
    const int cls = StationClassOf(gD.currentStation);
    const bool atStation = gD.situation <= FerryWaitingRoom && gD.situationMinutes > 25 &&
                           (In(cls, 1, 3) || cls == 6);
    // On a boat, rideClass 7 qualifies on any segment. rideClass 5 qualifies only on segments up
    // to 288, 481-493 or 497-500.
    const bool onBoat = gD.situationMinutes > 20 &&
                        (gD.rideClass == 7 ||
                         (gD.rideClass == 5 && (seg <= 288 || In(seg, 481, 493) || In(seg, 497, 500))));
    if (!onTrain && !atStation && !onBoat) return;
    if (gD.waterBottleState == 1) gD.waterBottleState = 2;
    if (gD.canteenState == 1) gD.canteenState = 2;
}

// ---- Step 6: carried meals keep a limited time, less in the heat ----

void StepCarriedMeals() {
    // Two meal slots. A slot at 0 or below is empty and is skipped.
    for (int i = 0; i < 2; ++i) {
        if (gD.carriedMealMinutes[i] <= 0) continue;
        int left = gD.carriedMealMinutes[i] - 1;
        const TrainRecord* train = gD.currentTrain >= 0 ? TrainAt(gD.currentTrain) : nullptr;
        const bool cooled = train != nullptr && train->areaCode == 14;
        // Heat shortens the keeping time except on rideClass 1 or 5-7, in rest states 11 and
        // above, or on a train with areaCode 14. At a temperature of 310, one minute costs three
        // minutes of keeping time.
        if (gD.rideClass != 1 && !In(gD.rideClass, 5, 7) && gD.restState < 11 && !cooled) {
            if (gD.temperatureNow > 255) --left;
            if (gD.temperatureNow > 305) --left;
        }
        if (left < 0) left = 0;
        gD.carriedMealMinutes[i] = static_cast<s16>(left);
        // The meal is eaten in the minute its time reaches 0. After that the slot reads 0 and is
        // skipped, so it is eaten only once.
        if (left == 0) EatCarriedMeal(i);
    }
}

// ---- Step 7: the packed dish is eaten when its time comes; the water container ----

void StepSnackAndBottle() {
    if (gD.pendingSnackMinutes > 0) {
        --gD.pendingSnackMinutes;
        if (gD.pendingSnackMinutes == 0) EatCarriedSnack();
    }
    // The bottle timer counts down every minute. When it runs out, a bottle still in state 1 drops
    // to state 0.
    gD.waterBottleMinutes = static_cast<s16>(gD.waterBottleMinutes - 1);
    if (gD.waterBottleMinutes < 0) {
        gD.waterBottleMinutes = 0;
        if (gD.waterBottleState == 1) gD.waterBottleState = 0;
    }
}

// ---- Step 8: eating too much or too one-sidedly costs health ----

void StepOvereatingAndDiet() {
    char line[256];
    // Each penalty resets its counter, so it fires once each time the threshold is crossed, not
    // every minute after.
    if (gD.overeatExcess > 100) {
        gD.health = static_cast<s16>(gD.health - 5);
        gD.overeatExcess = 0;
        std::snprintf(line, sizeof line, "%s やや食べすぎのようです・・(健康-5)", ClockNow().s);
        PushTicker(line, MakeColor(192, 0, 128));
    }
    if (gD.dietImbalance > 55) {
        gD.health = static_cast<s16>(gD.health - 5);
        gD.dietImbalance = 0;
        std::snprintf(line, sizeof line, "%s 食生活がやや不健康なようです・・(健康-5)", ClockNow().s);
        PushTicker(line, MakeColor(192, 0, 128));
    }
}

// ---- Step 9: rain gear wears while walking (or sleeping rough) in the rain ----

void StepRainGearWear() {
    if (gD.rainGearMinutes <= 0) return;
    // Rain gear wears every minute while walking in rain, but only on odd minutes while sleeping
    // rough in rain.
    if (gD.restState == WalkingInRain || (gD.restState == SleepingRoughInRain && gD.minuteOfDay % 2 == 1)) --gD.rainGearMinutes;
}

// ---- Step 10: walking allowance, walking excess and the health cap ----

void StepWalkingAllowance() {
    const int m = gD.minuteOfDay;
    int r = gD.walkExcess - kExcessGrace;
    if (r < 0) r = 0;
    // No recovery while walking, while sleeping rough in rain, or with health below 25.
    if (gD.walkAllowance < kAllowanceCeiling - r && gD.situation != Walking && gD.restState != SleepingRoughInRain && gD.health >= 25) {
        // Recovery is fastest at the inn (every 2nd minute), then seated or bathing (every 3rd),
        // then rest states 11-15 or item use (every 4th). Because of the last term, every 6th
        // minute counts in any case.
        const bool rise = (gD.situation == AtInn && m % 2 == 0) || (SeatedOrBathing() && m % 3 == 0) ||
                          ((In(gD.restState, 11, 15) || gD.itemUseMinutes > 0) && m % 4 == 0) || m % 6 == 0;
        if (rise) ++gD.walkAllowance;
    }
    // The excess shrinks only while not walking, not sleeping rough, with health at least 35 and
    // fullness at least 20.
    if (gD.walkExcess > 0 && gD.situation != Walking && gD.restState != SleepingRough && gD.restState != SleepingRoughInRain && gD.health >= 35 &&
        gD.fullness >= 20) {
        const bool drop = (gD.situation == AtInn && m % 6 == 1) || (SeatedOrBathing() && m % 12 == 1) || m % 30 == 1;
        if (drop) --gD.walkExcess;
        if (gD.walkExcess > kExcessCapStart) {
            // The health cap shrinks by one for every 10 points of excess above 160, with 20 as
            // the floor. An excess of 360 gives 80, and 1000 gives 20. An excess of 160 or less
            // leaves the cap untouched here.
            int cap = 100 - (gD.walkExcess - kExcessCapStart) / 10;
            if (cap < 20) cap = 20;
            gD.healthCap = cap;
        }
    }
}

// ---- Step 20: nights outdoors and the stations' caps of the health interval ----

void StepNightOutdoors() {
    const int m = gD.minuteOfDay;
    // Minutes 1291-1320 count for the outdoor counter below but not as night for the station caps.
    const bool night = m < 300 || m > 1320;
    if ((m >= 300 && m <= 1290) || (gD.situation != OutsideGates && gD.situation != Walking)) {
        gD.nightOutdoorMinutes = 0;
    } else {
        ++gD.nightOutdoorMinutes;
        // Once a night spends more than 25 minutes outside gates or walking, the health interval
        // is capped at 166 and the counter starts again.
        if (gD.nightOutdoorMinutes > 25 && gD.healthInterval > 166) {
            gD.healthInterval = 166;
            gD.nightOutdoorMinutes = 0;
        }
    }
    const int cls = StationClassOf(gD.currentStation);
    // Idle outside a class 9 station, the interval is capped at 135, and at 50 at night. Class 8
    // caps it at 84 only at night.
    if (cls == 9 && gD.situation == OutsideGates && gD.activityKind == 0) {
        if (gD.healthInterval > 135) gD.healthInterval = 135;
        if (night && gD.healthInterval > 50) gD.healthInterval = 50;
    }
    if (cls == 8 && (gD.situation == OutsideGates || gD.situation == InsideGates) && gD.activityKind == 0) {
        if (night && gD.healthInterval > 84) gD.healthInterval = 84;
    }
}

// ---- Step 21: health ----

void StepHealth() {
    // A negative interval counts up toward 0 and then gives one point of health, up to the cap. A
    // positive interval counts down and at 0 takes one point. Either way the interval is then
    // recomputed.
    if (gD.healthInterval < 0) {
        ++gD.healthInterval;
        if (gD.healthInterval >= 0) {
            int h = gD.health + 1;
            if (h > gD.healthCap) h = gD.healthCap;
            gD.health = static_cast<s16>(h);
            gD.healthInterval = static_cast<s16>(ComputeHealthInterval());
        }
        return;
    }
    --gD.healthInterval;
    if (gD.healthInterval >= 1) return;
    int h = gD.health;
    if (gD.innCountdown == 1) {
        // With the inn countdown at 1, the tick gains a point instead of losing one, but never
        // above the cap.
        if (h < gD.healthCap) ++h;
    } else {
        --h;
    }
    // Health stays at 0 or more. Step 28 ends the journey once health is below 1.
    if (h < 0) h = 0;
    gD.health = static_cast<s16>(h);
    gD.healthInterval = static_cast<s16>(ComputeHealthInterval());
}

// ---- Step 22: fullness, and hunger that hastens the loss of health ----

void StepFullness() {
    // Fullness and hunger are frozen while an item is in use.
    if (gD.itemUseMinutes != 0) return;
    if (gD.fullness > 0) gD.hungerLevel = 0;
    --gD.fullnessInterval;
    if (gD.fullnessInterval >= 1) return;
    // While empty, each fullness tick raises hunger, up to 60.
    if (gD.fullness == 0 && gD.hungerLevel < 60) ++gD.hungerLevel;
    if (gD.fullness > 0) --gD.fullness;
    gD.fullnessInterval = static_cast<s16>(ComputeFullnessInterval());
    if (gD.fullness < 10) {
        // Below 10 fullness, the health interval is capped at 30 - hunger / 3. Hunger 0 allows 30,
        // hunger 60 only 10. Since step 21 has already run, the cap takes effect from the next
        // minute.
        const int most = 30 - gD.hungerLevel / 3;
        if (gD.healthInterval > most) gD.healthInterval = static_cast<s16>(most);
    }
}

// ---- Step 24: cleanliness (not in the bath, not at the inn) ----

void StepCleanliness() {
    // Cleanliness uses the same interval scheme as fullness. It pauses during a bath and at the
    // inn.
    if (gD.bathMinutes != 0 || gD.situation == AtInn) return;
    --gD.cleanlinessInterval;
    if (gD.cleanlinessInterval >= 1) return;
    if (gD.cleanliness > 0) --gD.cleanliness;
    gD.cleanlinessInterval = static_cast<s16>(ComputeCleanlinessInterval());
}

// ---- Step 25: how many more carried items of each kind fit ----

void StepCarryCapacities() {
    // Free slots: two meals, two drinks and three foods, less those in use. Tea and the pending
    // snack each give 1 when their slot is empty.
    int meals = 2, drinks = 2, foods = 3;
    for (int i = 0; i < 2; ++i) {
        if (gD.carriedMeals[i] > 0) --meals;
        if (gD.carriedDrinks[i] > 0) --drinks;
    }
    for (int i = 0; i < 3; ++i) {
        if (gD.carriedFoods[i] > 0) --foods;
    }
    gD.buttonCode[14] = static_cast<s16>(meals);
    gD.buttonCode[15] = static_cast<s16>(drinks);
    gD.buttonCode[16] = static_cast<s16>(foods);
    gD.buttonCode[17] = gD.teaCarried > 0 ? 0 : 1;
    gD.buttonCode[18] = gD.pendingSnack > 0 ? 0 : 1;
}

// ---- The whole step ----

void RunMinuteStep() {
    // The order matters. The situation's minute count rises first because the thresholds in step 5
    // read it. The health caps of steps 20 and 22 bracket the count in step 21. The end tests of
    // step 28 see the money checked in step 27.
    ++gD.situationMinutes;                                   // 1
    if (GoalType == AllMunicipalities) CountConquest();
    StepReplayFastForward();                                 // 2
    StepActivityTimers();                                    // 3
    StepInnAndDrinkTimers();                                 // 4
    StepRefillWater();                                       // 5
    StepCarriedMeals();                                      // 6
    StepSnackAndBottle();                                    // 7
    StepOvereatingAndDiet();                                 // 8
    StepRainGearWear();                                      // 9
    StepWalkingAllowance();                                  // 10
    StepDepartureOfChosenTrain();                            // 11
    StepRideStates();                                        // 12
    StepWalkOrTaxiArrival();                                 // 13
    StepTaxiNearingStop();                                   // 14
    StepInnCheckOut();                                       // 15
    StepMapPosition();                                       // 16
    StepWeatherRest();                                       // 17
    // Milestones and line rewards are skipped while no money is left.
    if (gD.moneyLeft > 0) StepAchievements();                // 18
    StepNightRest();                                         // 19
    StepNightOutdoors();                                     // 20
    StepHealth();                                            // 21
    StepFullness();                                          // 22
    StepInnMeals();                                          // 23
    StepCleanliness();                                       // 24
    StepCarryCapacities();                                   // 25
    StepMapPictures();                                       // 26
    CheckMoneyGuard();                                       // 27
    StepSettlementAndEndTests();                             // 28
    StepMoneyAndWindowTitle();                               // 29
}
