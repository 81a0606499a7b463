// Stops for rules tests: a small timetable built stop by stop on the empty tables of
// the rules fixture.
//
//   class DepartureTest : public TimetableTest {};
//   TEST_F(DepartureTest, Example) {
//       PutStation(10, "A");
//       AddStop(10, 101, 11, 5, 480).firstValidDate = -2;
//       ...
//   }
#pragma once

#include "common/rules_fixture.h"
#include "data/master_tables.h"

// The timetable emptied (its header left as record 0), every station's stop range
// cleared, and the cached departure list forgotten.
void ClearTimetable();

// Appends a stop of `station` (departing under `key` toward `next` on `segment` at
// minute `departure`) as the next timetable record and widens the station's stop
// range to hold it; the stops of one station are added one after another. The train
// starts here (arrival -1), its destination is `next`, it runs every day; further
// fields can be set on the returned record.
StopRecord& AddStop(int station, int key, int next, int segment, int departure, int trainRecord = 0);

// The index of the record AddStop wrote last.
int LastStopIndex();

// A train record with a name (for the merging of departure rows).
TrainRecord& PutNamedTrain(int index, const char* name);

class TimetableTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        ClearTimetable();
    }
};
