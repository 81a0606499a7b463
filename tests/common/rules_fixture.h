// Small worlds for rules tests: a few lines set up the stations, segments, fare rows,
// shops, periods and the date a test needs, on empty master tables and a gD with
// its defaults, without the full demo data.
//
//   class FareTest : public RulesTest {};
//   TEST_F(FareTest, Example) {
//       PutStation(57, "札幌");
//       AddFareRow(3, 120, 1);
//       SetGameDate(7, 23, 6, 600);
//       ...
//   }
#pragma once

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "data/game_state.h"
#include "data/master_tables.h"

// gD back to the record the program constructs (zero, then its defaults), every
// master table emptied (row counts 0), the money guard in step with gD, and the
// rules' process-wide words (operating periods, taxi meter, discount label) cleared.
void ResetRulesWorld();

// The game clock: month, day, weekday (0 = Sunday) and minute of the day. No move is
// under way afterwards (moveStartMinute and arrivalMinute 0).
void SetGameDate(int month, int day, int weekday, int minuteOfDay);

// A valid station or place record (number = index); further fields can be set on the
// returned record.
StationRecord& PutStation(int place, const char* name = "", int area = 0, int stationClass = 9);

// A valid segment between two places on a line, with its length in 0.1 km.
SegmentRecord& PutSegment(int segment, int fromStation, int toStation, int line, int length);

LineRecord& PutLine(int line, const char* name);
TrainRecord& PutTrain(int index, int trainNumber, int areaCode);
AreaRecord& PutArea(int area, int climateRegion);

// Sunrise and sunset minutes of one date in a climate region's daylight row.
void PutDaylight(int region, int month, int day, int sunrise, int sunset);

// Row appenders: each writes the next row (row 0 first; shops and operating periods
// from row 1, since row 0 is not in use there), raises the row count in gD and
// returns the row index.
int AddFareRow(int kmBound, int fare, int days);
int AddSurchargeRow(int kind, int kmBound, int charge1, int charge2);
int AddSpecialChargeRow(int stationA, int stationB, int kind, int column, int charge);
int AddSectionFareRow(int station, int line, std::initializer_list<int> fares);
int AddBandFareRow(int dayBound, int nightBound, int fare);
int AddShop(int facilityType, int station, int openHour, int closeHour);
int AddOperatingPeriod(int startMonth, int startDay, int endMonth, int endDay, int dayParity);

// Writes fare row `row` directly (for the second scale from row 120) and raises the
// row count to cover it.
void SetFareRow(int row, int kmBound, int fare, int days);

// Money in gD and in the money guard's copy, with the totals cleared.
void SetMoney(int money);

// The program log: emptied, and its last line without the line end ("" when empty).
void ClearProgramLog();
std::string LastProgramLogLine();

class RulesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRulesWorld(); }
};
