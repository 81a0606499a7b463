// Rides on the demo region's national railway through the ride rules, leg by leg as
// the minute step drives them. A train is named by its departure (station, minute of
// the day, next station), as the timetable shows it, so a test does not depend on the
// numbers of the train records.
#pragma once

// Reads the demo master data file `file` (the build's data) into the master tables
// and gD as the start-up does: the timetable extension appended, the fixed extra
// segments written. The copy it reads from the working folder is removed again.
// 0, or -1 when the file could not be read.
int LoadDemoMasterData(const char* file);

// Train classes of the timetable.
constexpr int kLocalTrain = 0;
constexpr int kExpressTrain = 2;
constexpr int kLimitedExpressTrain = 3;
constexpr int kSleeperLimitedExpressTrain = 4;

// The timetable record of the train of the class that leaves `station` at `minute`
// (1440 and more after midnight) toward `next`; 0 when the timetable has none.
int DepartureStop(int station, int minute, int next, int trainClass);

// Boards the train of timetable record `stop` at the current station with the seat
// or berth `seatClass` (the charge ticket's seat class; the class held before is kept
// aside, as boarding does), passing the gates first when outside them; rides it leg
// by leg (StartRide) and gets off at `destination` (Alight), inside the gates. The
// clock follows the timetable. false when the train does not reach the destination.
bool RideTrain(int stop, int destination, int seatClass);
