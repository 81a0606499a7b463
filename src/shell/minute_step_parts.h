// The steps of the minute step, in the files that hold them, and the helpers they
// share. RunMinuteStep calls them in their fixed order.
#pragma once

#include <cstdint>

#include "data/game_state.h"

// ---- Activity timers, carried food and the body (minute_step.cpp) ----
void StepReplayFastForward();      // 2
void StepActivityTimers();         // 3
void StepInnAndDrinkTimers();      // 4
void StepRefillWater();            // 5
void StepCarriedMeals();           // 6
void StepSnackAndBottle();         // 7
void StepOvereatingAndDiet();      // 8
void StepRainGearWear();           // 9
void StepWalkingAllowance();       // 10
void StepNightOutdoors();          // 20
void StepHealth();                 // 21
void StepFullness();               // 22
void StepCleanliness();            // 24
void StepCarryCapacities();        // 25

// ---- Boarding and the ride states (minute_step_ride.cpp) ----
void StepDepartureOfChosenTrain(); // 11
void StepRideStates();             // 12
// The ride class of a leg on a segment of that class (ClassifySegment) by a train of
// that class: on the national railway 1 a limited express, 2 an express, 3 and 4 the
// others; 7 the railway ferry, 4 class 4, else the segment class + 3.
int RideClassOf(int segmentClass, int trainClass);

// ---- Walks, taxi rides, the inn, the map and rest states (minute_step_move.cpp) ----
void StepWalkOrTaxiArrival();      // 13
void StepTaxiNearingStop();        // 14
void StepInnCheckOut();            // 15
void StepMapPosition();            // 16
void StepWeatherRest();            // 17
void StepNightRest();              // 19
void StepInnMeals();               // 23
void StepMapPictures();            // 26

// ---- Milestones, end conditions and the window title (minute_step_end.cpp) ----
void StepAchievements();           // 18
void StepSettlementAndEndTests();  // 28
void StepMoneyAndWindowTitle();    // 29

// ---- Shared helpers ----

constexpr int kMoneyExpense = 0;   // PostMoney kind of an expense

// "hh:mm" of the game clock's minute of the day.
struct ClockText {
    char s[8];
};
ClockText ClockNow();

// The map position of a place into mapX, mapY (left alone for a place outside the table).
void MoveMarkTo(int place);

// Length in 0.1 km of a segment, 0 outside the table or when negative.
int SegmentLength(int segment);

// Music of the current station, and the fast-forward stopped (a busy time ended).
void BackToStationMusic();

// Municipality visits on arriving at or passing a place (levels 0 and 1), only under
// the every-municipality goal.
void RecordArrivalVisits(int place);

// The minute of the day at which the current leg ends: the arrival minute mod 1440,
// or the next stop's minute mod 1440 when the arrival is negative (passing).
int LegEndTimeOfDay();

// Today's date as month x 100 + day.
int MinuteStepDate();
