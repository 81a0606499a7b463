/*
 * Tests the timetable lookups against a fixture that builds stations and stop records in memory,
 * then reads the answers out of shared globals. DepartureTest asks FindDepartures for trains from
 * kHere toward kNext on kSeg. It checks departureList, departureCount, departureCursor and
 * departuresSkipped for operating days, record matching, row merging, caching and bounds.
 * TrainStopsTest boards a train at kHere, adds that train's records at kNext, and checks what
 * LoadCurrentTrainStops writes into gD. Every answer depends on the date, the weekday and the
 * minute of day, so each case calls SetGameDate before it queries.
 */
#include "rules/timetable.h"

#include <vector>

#include "common/timetable_fixture.h"
#include "data/game_state.h"

namespace {

// kHere is the station queried from and kNext the station the listed trains go to. kSeg is the
// segment of every query unless a case names another.
constexpr int kHere = 10;
constexpr int kNext = 11;
constexpr int kSeg = 5;

class DepartureTest : public TimetableTest {
protected:
    void SetUp() override {
        TimetableTest::SetUp();
        PutStation(kHere, "A");
        PutStation(kNext, "B");
        gD.currentStation = kHere;
        SetGameDate(8, 10, 3, 360); // a Wednesday, 06:00
    }

    // The third argument, 0, is the far-station filter. With 0, records with any farStation pass
    // (see OnlyStopsOfTheQueryAreListed). The return value is the cursor index that
    // CursorStandsOnTheFirstDepartureAfterNow pins down.
    int Find() { return FindDepartures(kHere, kNext, 0, kSeg); }

    // Copies the first departureCount departure minutes, so a case can compare the whole list in
    // one expectation.
    std::vector<int> Departures() {
        std::vector<int> out;
        for (int i = 0; i < departureCount; ++i) out.push_back(departureList.departure[i]);
        return out;
    }
};

// firstValidDate -2 means weekdays only and -3 weekends and holidays. 0 and -1 mean every day, and
// other values are month*100+day windows with both ends included. Weekday 0 is Sunday, 3 Wednesday
// and 6 Saturday, and these cases treat 15 and 23 September as holidays. A departure minute of
// 1440 or more belongs to the day before: 1470 (24:30) on 1 September is checked against 31 August
// and runs, but on 1 August it falls on 31 July and does not.
TEST_F(DepartureTest, OperatingDayRule) {
    const struct {
        int first, last, departure, month, day, weekday;
        bool runs;
    } cases[] = {
        {-2, 0, 600, 8, 10, 3, true},    // weekday only: Wednesday
        {-2, 0, 600, 8, 13, 6, false},   // Saturday
        {-2, 0, 600, 8, 14, 0, false},   // Sunday
        {-2, 0, 600, 9, 15, 4, false},   // holiday
        {-2, 0, 600, 9, 23, 5, false},   // holiday
        {-3, 0, 600, 8, 10, 3, false},   // weekends and holidays only
        {-3, 0, 600, 8, 13, 6, true},
        {-3, 0, 600, 8, 14, 0, true},
        {-3, 0, 600, 9, 15, 4, true},
        {-3, 0, 600, 9, 23, 5, true},
        {0, 0, 600, 8, 13, 6, true},     // every day
        {-1, 0, 600, 8, 13, 6, true},
        {801, 831, 1470, 9, 1, 4, true}, // after midnight: yesterday 31 August counts
        {801, 831, 1470, 8, 1, 1, false},// yesterday 31 July lies outside
        {801, 831, 600, 9, 1, 4, false},
        {801, 831, 600, 8, 31, 3, true},
        {810, 810, 600, 8, 10, 3, true}, // both ends inclusive
        {810, 810, 1450, 8, 11, 4, true},
        {810, 810, 600, 8, 11, 4, false},
    };
    for (const auto& c : cases) {
        // Zeroing the record leaves the three fields set below as the only ones with values.
        StopRecord r = {};
        r.firstValidDate = static_cast<short>(c.first);
        r.lastValidDate = static_cast<short>(c.last);
        r.departureMinute = static_cast<short>(c.departure);
        // The clock minute is 300 in every case, so only the record's departure minute decides
        // whether the previous day is the one checked.
        SetGameDate(c.month, c.day, c.weekday, 300);
        EXPECT_EQ(StopRunsToday(r), c.runs) << c.first << ".." << c.last << " at " << c.departure << " on "
                                            << c.month << "/" << c.day;
    }
}

// Trace for 16 August, a Tuesday: 420 runs daily and 480 on weekdays. The 600 window ended on the
// 15th. The 1470 train counts as the 15th's, so it is listed. On the 17th that train counts as the
// 16th's and drops out. On 15 September, a holiday, the weekend train 540 replaces the weekday
// one.
TEST_F(DepartureTest, WeekdayWeekendAndDateWindowTrains) {
    AddStop(kHere, 101, kNext, kSeg, 420);                           // every day
    AddStop(kHere, 103, kNext, kSeg, 480).firstValidDate = -2;       // weekdays
    AddStop(kHere, 105, kNext, kSeg, 540).firstValidDate = -3;       // weekends
    StopRecord& window = AddStop(kHere, 107, kNext, kSeg, 600);      // 1 to 15 August
    window.firstValidDate = 801;
    window.lastValidDate = 815;
    StopRecord& night = AddStop(kHere, 109, kNext, kSeg, 1470);      // 24:30, 1 to 15 August
    night.firstValidDate = 801;
    night.lastValidDate = 815;

    const struct {
        int month, day, weekday;
        std::vector<int> departures;
    } cases[] = {
        {8, 10, 3, {420, 480, 600, 1470}},
        {8, 13, 6, {420, 540, 600, 1470}},
        {8, 16, 2, {420, 480, 1470}}, // the night train left on the 15th
        {8, 17, 3, {420, 480}},
        {9, 15, 4, {420, 540}},
        {8, 1, 1, {420, 480, 600}},   // 24:30 of 31 July is not in the window
    };
    for (const auto& c : cases) {
        SetGameDate(c.month, c.day, c.weekday, 360);
        // Each case moves to another day, and a new day makes FindDepartures rebuild its list
        // instead of reusing the cached one.
        Find();
        EXPECT_EQ(Departures(), c.departures) << c.month << "/" << c.day;
    }
}

// Left out are record 102, going to another station, and 103, on another segment. Also left out
// are 104, whose arrival minute is -2, and 105 and 106, whose departure minutes are negative. With
// the filter at 0, records with far station 30 and 31 are both listed.
TEST_F(DepartureTest, OnlyStopsOfTheQueryAreListed) {
    AddStop(kHere, 101, kNext, kSeg, 420);
    AddStop(kHere, 102, 12, kSeg, 430);                                 // another direction
    AddStop(kHere, 103, kNext, 6, 440);                                 // another segment
    AddStop(kHere, 104, kNext, kSeg, 450).arrivalMinute = -2;           // not a stop of the list
    AddStop(kHere, 105, kNext, kSeg, -3);
    AddStop(kHere, 106, kNext, kSeg, -5);
    AddStop(kHere, 107, kNext, kSeg, 460).farStation = 30;
    AddStop(kHere, 108, kNext, kSeg, 470).farStation = 31;
    Find();
    EXPECT_EQ(Departures(), (std::vector<int>{420, 460, 470}));
    // With the filter at 30, only the record whose farStation is 30 stays; record 101, with no
    // farStation set here, drops out too. departureList.key holds each row's key.
    FindDepartures(kHere, kNext, 30, kSeg);
    EXPECT_EQ(Departures(), (std::vector<int>{460}));
    EXPECT_EQ(departureList.key[0], 107);
}

// Records with the same key, departure, train id and destination merge into one row of up to four
// trains. Record 3 carries a name already in the row and is skipped. Record 6 finds the row full.
// Changing the destination to 40 starts a new row. Records with train id 0 or
// kServiceViaHamatonbetsu each get a row of their own, and the special field reports that id.
TEST_F(DepartureTest, RowsOfOneKeyAndDestinationMerge) {
    PutNamedTrain(1, "おおぞら");
    PutNamedTrain(2, "まりも");
    PutNamedTrain(3, "おおぞら");
    PutNamedTrain(4, "狩勝");
    PutNamedTrain(5, "ニセコ");
    PutNamedTrain(6, "大雪");
    AddStop(kHere, 201, kNext, kSeg, 600, 1).trainId = 7;
    AddStop(kHere, 201, kNext, kSeg, 600, 2).trainId = 7;  // joins the row
    AddStop(kHere, 201, kNext, kSeg, 600, 3).trainId = 7;  // same name: dropped
    AddStop(kHere, 201, kNext, kSeg, 600, 4).trainId = 7;
    AddStop(kHere, 201, kNext, kSeg, 600, 5).trainId = 7;  // the fourth train of the row
    AddStop(kHere, 201, kNext, kSeg, 600, 6).trainId = 7;  // no room left: left out
    StopRecord& other = AddStop(kHere, 201, kNext, kSeg, 600, 2); // another destination
    other.trainId = 7;
    other.destination = 40;
    AddStop(kHere, 203, kNext, kSeg, 700, 1);               // id 0: rows of their own
    AddStop(kHere, 203, kNext, kSeg, 700, 2);
    AddStop(kHere, 205, kNext, kSeg, 800, 1).trainId = kServiceViaHamatonbetsu;
    AddStop(kHere, 205, kNext, kSeg, 800, 2).trainId = kServiceViaHamatonbetsu;

    Find();
    // Six rows: the merged key-201 row, its destination-40 row, one row per key-203 record and one
    // row per key-205 record.
    ASSERT_EQ(departureCount, 6);
    EXPECT_EQ(departureList.trainCount[0], 4);
    EXPECT_EQ(departureList.trains[0][0], 1);
    EXPECT_EQ(departureList.trains[0][1], 2);
    EXPECT_EQ(departureList.trains[0][2], 4);
    EXPECT_EQ(departureList.trains[0][3], 5);
    EXPECT_EQ(departureList.stop[0], 1);
    EXPECT_EQ(departureList.destination[1], 40);
    EXPECT_EQ(departureList.trainCount[1], 1);
    EXPECT_EQ(departureList.trainCount[2], 1);
    EXPECT_EQ(departureList.trainCount[3], 1);
    EXPECT_EQ(departureList.special[3], 0);
    EXPECT_EQ(departureList.special[4], kServiceViaHamatonbetsu);
    EXPECT_EQ(departureList.special[5], kServiceViaHamatonbetsu);
}

// Station 1001 has a stop every 10 minutes from 300 to 1430, 114 in all. At 22:10 the list starts
// at 22:00, the start of the hour, and all 12 remaining rows fit. At 02:00 it starts at the first
// train and stops at kCityDepartureLimit, and departuresSkipped counts the rest. At 12:00 the 72
// stops from 12:00 on are capped the same way.
TEST_F(DepartureTest, CityStopListsFromTheCurrentHourUpToItsLimit) {
    constexpr int kStop = 1001;
    PutStation(kStop, "駅前");
    gD.currentStation = kStop;
    // Keys run from 130 to 243, one per stop.
    for (int m = 300; m < 1440; m += 10) AddStop(kStop, 100 + m / 10, kNext, kSeg, m); // 05:00 to 23:50

    SetGameDate(8, 10, 3, 22 * 60 + 10);
    FindDepartures(kStop, kNext, 0, kSeg);
    EXPECT_EQ(departureCount, 12); // 22:00 to 23:50
    EXPECT_EQ(departureList.departure[0], 22 * 60);
    EXPECT_EQ(departuresSkipped, 0);

    SetGameDate(8, 10, 3, 2 * 60);
    FindDepartures(kStop, kNext, 0, kSeg);
    EXPECT_EQ(departureCount, kCityDepartureLimit);
    EXPECT_EQ(departureList.departure[0], 300);
    EXPECT_EQ(departureList.departure[35], 300 + 35 * 10);
    EXPECT_EQ(departuresSkipped, 114 - kCityDepartureLimit);

    // A new hour rebuilds the list at a city stop.
    SetGameDate(8, 10, 3, 12 * 60);
    FindDepartures(kStop, kNext, 0, kSeg);
    EXPECT_EQ(departureList.departure[0], 12 * 60);
    EXPECT_EQ(departuresSkipped, 72 - kCityDepartureLimit);
}

// The case comments number 10 August as day 41 (odd) and 11 August as day 42 (even). On the odd
// day key 9201 is left out at 936 and 937 but listed at 945. On the even day it is listed at 936
// and left out at 945 on segment 499. Key 9301 and segment 494 are listed regardless of the day.
TEST_F(DepartureTest, AlternateDaySailings) {
    const struct {
        int station, key, segment, day;
        bool listed;
    } cases[] = {
        {936, 9201, 493, 10, false}, // day number 41: odd
        {937, 9201, 499, 10, false},
        {945, 9201, 493, 10, true},
        {936, 9201, 493, 11, true},  // day number 42: even
        {945, 9201, 499, 11, false},
        {936, 9301, 493, 10, true},  // other sailings run every day
        {936, 9201, 494, 10, true},  // other segments too
    };
    for (const auto& c : cases) {
        // Each case uses a different station, so the table is cleared to keep records of earlier
        // cases out of the query.
        ClearTimetable();
        PutStation(c.station, "港");
        gD.currentStation = static_cast<short>(c.station);
        AddStop(c.station, c.key, kNext, c.segment, 600);
        SetGameDate(8, c.day, 3, 360);
        FindDepartures(c.station, kNext, 0, c.segment);
        EXPECT_EQ(departureCount, c.listed ? 1 : 0) << c.station << " " << c.key << " on day " << c.day;
    }
}

// The cursor is the first row whose departure is strictly later than now; a train leaving at this
// very minute counts as gone. Rows keep list order, so 1470 comes after 720 and is the cursor only
// once the other three have left.
TEST_F(DepartureTest, CursorStandsOnTheFirstDepartureAfterNow) {
    AddStop(kHere, 101, kNext, kSeg, 360);
    AddStop(kHere, 103, kNext, kSeg, 480);
    AddStop(kHere, 105, kNext, kSeg, 720);
    AddStop(kHere, 107, kNext, kSeg, 1470); // 24:30
    const struct {
        int now, cursor;
    } cases[] = {
        {0, 0},     // tonight's 24:30 lies after now too, but 06:00 comes first in the list
        {359, 0},
        {360, 1},   // a train leaving now has left
        {700, 2},
        {720, 3},   // only the train after midnight is left
        {1439, 3},
    };
    for (const auto& c : cases) {
        // Clearing the list makes every case a fresh query rather than a cached one.
        ClearDepartureList();
        SetGameDate(8, 10, 3, c.now);
        EXPECT_EQ(Find(), c.cursor) << c.now;
        EXPECT_EQ(departureCursor, c.cursor);
    }
}

// When every train has left, the cursor equals departureCount, 2 here. A query toward station 12,
// which has no stops, lists 0 rows, and asking again gives 0 as well.
TEST_F(DepartureTest, AllGoneAndEmptyLists) {
    AddStop(kHere, 101, kNext, kSeg, 360);
    AddStop(kHere, 103, kNext, kSeg, 480);
    SetGameDate(8, 10, 3, 600);
    EXPECT_EQ(Find(), 2);
    EXPECT_EQ(departureCursor, departureCount);

    EXPECT_EQ(FindDepartures(kHere, 12, 0, kSeg), 0);
    EXPECT_EQ(departureCount, 0);
    EXPECT_EQ(FindDepartures(kHere, 12, 0, kSeg), 0); // the cached empty answer
}

// The first query at 06:00 puts the cursor on 420. At 430 the same query reuses the three cached
// rows, ignoring the new 600 stop, and moves the cursor to 480. Once cursorMoved is set, the call
// returns 3, the row count, not 2, the index of 540, and leaves departureCursor where it was put.
TEST_F(DepartureTest, CachedAnswerFollowsTheClockUntilTheCursorMoves) {
    AddStop(kHere, 101, kNext, kSeg, 420);
    AddStop(kHere, 103, kNext, kSeg, 480);
    AddStop(kHere, 105, kNext, kSeg, 540);
    EXPECT_EQ(Find(), 0);

    // The list is cached: a stop added now does not show until the query changes.
    AddStop(kHere, 107, kNext, kSeg, 600);
    gD.minuteOfDay = 430;
    EXPECT_EQ(Find(), 1);
    EXPECT_EQ(departureCursor, 1);
    EXPECT_EQ(departureCount, 3);

    cursorMoved = 1;
    departureCursor = 0;
    gD.minuteOfDay = 500;
    EXPECT_EQ(Find(), 3);
    EXPECT_EQ(departureCursor, 0);

    // The next day rebuilds the list and lets the cursor follow the clock again.
    SetGameDate(8, 11, 4, 500);
    // At 500 on the new day the four rows include 600, the cursor sits on 540 at index 2, and
    // cursorMoved is cleared.
    EXPECT_EQ(Find(), 2);
    EXPECT_EQ(cursorMoved, 0);
    EXPECT_EQ(departureCount, 4);
}

// Departures run 300 to 429 in key order, and only the first kDepartureRows of them are kept, so
// the last row holds 300 + kDepartureRows - 1.
TEST_F(DepartureTest, ListKeepsItsFirstHundredRows) {
    for (int i = 0; i < 130; ++i) AddStop(kHere, 1000 + i, kNext, kSeg, 300 + i);
    Find();
    EXPECT_EQ(departureCount, kDepartureRows);
    EXPECT_EQ(departureList.departure[kDepartureRows - 1], 300 + kDepartureRows - 1);
}

// With a stop range of -50 to 32000 the lookup still finds the one stop, so the range is held to
// the table. Places -1, 0, 1200 and 5000 list no rows and return 0.
TEST_F(DepartureTest, DamagedStopRangesAndPlacesStayInBounds) {
    AddStop(kHere, 101, kNext, kSeg, 420);
    stationTable[kHere].firstStop = -50;
    stationTable[kHere].lastStop = 32000;
    Find();
    EXPECT_EQ(departureCount, 1);

    for (int place : {-1, 0, 1200, 5000}) {
        gD.currentStation = static_cast<short>(place);
        ClearDepartureList();
        EXPECT_EQ(FindDepartures(place, kNext, 0, kSeg), 0);
        EXPECT_EQ(departureCount, 0);
    }
}

class TrainStopsTest : public TimetableTest {
protected:
    void SetUp() override {
        TimetableTest::SetUp();
        PutStation(kHere, "A");
        PutStation(kNext, "B");
        SetGameDate(8, 10, 3, 580);
    }

    // The train's stop here; its stops at the next station are added after it.
    int Board(int key, int segment, int arrival, int departure, int trainId = 0) {
        // The sixth argument, 9, fills the field that followingTrains reports for a matched
        // record; Arrive passes its trainRecord the same way.
        StopRecord& r = AddStop(kHere, key, kNext, segment, departure, 9);
        r.arrivalMinute = static_cast<short>(arrival);
        r.destination = 12;
        r.trainId = trainId;
        // boardingWait holds the boarding record's index. DamagedIndexesStayInBounds shows that a
        // negative value still finds the train but leaves plannedSegment 0.
        gD.boardingWait = static_cast<short>(LastStopIndex());
        return LastStopIndex();
    }

    // Each record at kNext leaves for station 13 at 700. LoadCurrentTrainStops matches records by
    // arrivingKey, the boarding key, and by destination.
    StopRecord& Arrive(int key, int destination, int trainRecord) {
        StopRecord& r = AddStop(kNext, 0, 13, kSeg, 700, trainRecord);
        r.arrivingKey = static_cast<short>(key);
        r.destination = static_cast<short>(destination);
        return r;
    }
};

// The record arriving with key 999 is passed over. The key-101 record with destination 12 fills
// slot 0, and an unused slot reads stop 0 and train -1. Because the train arrives here at 590,
// plannedDeparture is that arrival and trainArrivesHere is 1.
TEST_F(TrainStopsTest, FindsTheTrainAtTheNextStation) {
    const int stop = Board(101, kSeg, 590, 600);
    Arrive(999, 12, 3);          // another train
    Arrive(101, 12, 7);
    const int expected = LastStopIndex();
    EXPECT_EQ(LoadCurrentTrainStops(stop), expected);
    EXPECT_EQ(gD.followingStops[0], expected);
    EXPECT_EQ(gD.followingTrains[0], 7);
    EXPECT_EQ(gD.followingStops[1], 0);
    EXPECT_EQ(gD.followingTrains[1], -1);
    EXPECT_EQ(gD.trainNextStation, kNext);
    EXPECT_EQ(gD.plannedSegment, kSeg);
    EXPECT_EQ(gD.trainDepartureMinute, 600);
    EXPECT_EQ(gD.trainDepartingKey, 101);
    EXPECT_EQ(gD.plannedDeparture, 590);
    EXPECT_EQ(gD.trainArrivesHere, 1);
}

// With departure 600, segments 211 and 285 give 580 (20 minutes before) and 305 gives 590, with
// trainArrivesHere 0 despite arrival 590. On kSeg, arrival -1 gives 595 with trainArrivesHere 0,
// arrival -3 gives 598 with 1, and a real arrival, 570, is used as it stands.
TEST_F(TrainStopsTest, PlatformMinuteByVehicle) {
    const struct {
        int segment, arrival, planned, arrivesHere;
    } cases[] = {
        {211, 590, 580, 0}, // the railway ferry: boarding closes 20 minutes before
        {285, 590, 580, 0}, // a ferry
        {305, 590, 590, 0}, // aircraft: 10 minutes before
        {kSeg, -1, 595, 0}, // the train starts here
        {kSeg, -3, 598, 1},
        {kSeg, 570, 570, 1},
    };
    for (const auto& c : cases) {
        ClearTimetable();
        const int stop = Board(101, c.segment, c.arrival, 600);
        Arrive(101, 12, 7);
        LoadCurrentTrainStops(stop);
        EXPECT_EQ(gD.plannedDeparture, c.planned) << c.segment << " " << c.arrival;
        EXPECT_EQ(gD.trainArrivesHere, c.arrivesHere) << c.segment << " " << c.arrival;
    }
}

// Slot 0 is the record with the boarding destination 12. Record 8, with destination 14, fills slot
// 1 with both its stop and its train. Record 6 repeats key and destination, so only its train is
// listed in slot 2 and its stop stays 0. Record 5 does not run on a Wednesday, so slot 3 stays -1.
TEST_F(TrainStopsTest, PartsOfADividingTrain) {
    const int stop = Board(101, kSeg, 590, 600, 55);
    Arrive(101, 12, 7);
    const int own = LastStopIndex();
    Arrive(101, 14, 8);                               // the other part
    const int part = LastStopIndex();
    Arrive(101, 12, 6);                               // same key and destination: a train only
    Arrive(101, 15, 5).firstValidDate = -3;           // not running on a Wednesday
    EXPECT_EQ(LoadCurrentTrainStops(stop), own);
    EXPECT_EQ(gD.followingStops[1], part);
    EXPECT_EQ(gD.followingStops[2], 0);
    EXPECT_EQ(gD.followingTrains[1], 8);
    EXPECT_EQ(gD.followingTrains[2], 6);
    EXPECT_EQ(gD.followingTrains[3], -1);
}

// Eight more parts with destinations 20 to 27 are added, but only slots 1 to 5 are filled, with
// the first five in the order they were added.
TEST_F(TrainStopsTest, ListsOfOtherTrainsKeepTheFirstFive) {
    const int stop = Board(101, kSeg, 590, 600, 55);
    Arrive(101, 12, 7);
    for (int i = 0; i < 8; ++i) Arrive(101, 20 + i, 20 + i);
    LoadCurrentTrainStops(stop);
    for (int k = 1; k < 6; ++k) {
        EXPECT_EQ(gD.followingTrains[k], 20 + k - 1);
        EXPECT_EQ(timetable[gD.followingStops[k]].destination, 20 + k - 1);
    }
}

// No record at kNext arrives with key 101, so the call returns -1. It clears slot 0,
// trainNextStation and plannedSegment, and leaves plannedDeparture at the 444 set beforehand.
TEST_F(TrainStopsTest, LastStopOfATrain) {
    const int stop = Board(101, kSeg, 590, 600, 55);
    gD.plannedDeparture = 444;
    gD.followingStops[0] = 33;
    gD.followingTrains[0] = 44;
    EXPECT_EQ(LoadCurrentTrainStops(stop), -1);
    EXPECT_EQ(gD.followingStops[0], 0);
    EXPECT_EQ(gD.followingTrains[0], -1);
    EXPECT_EQ(gD.trainNextStation, 0);
    EXPECT_EQ(gD.plannedSegment, 0);
    EXPECT_EQ(gD.plannedDeparture, 444);
}

// Of the three records at the junction, only the one with train id 0 going on to 568 is chosen.
// The id-777 record and the one going to 464 come first but are passed over.
TEST_F(TrainStopsTest, ServiceViaHamatonbetsuAtItsJunction) {
    constexpr int kJunction = 459;
    PutStation(kJunction, "分岐");
    StopRecord& r = AddStop(kHere, kServiceViaHamatonbetsu, kJunction, kSeg, 600, 9);
    r.trainId = kServiceViaHamatonbetsu;
    r.destination = 12;
    const int stop = LastStopIndex();
    gD.boardingWait = static_cast<short>(stop);
    const auto arrive = [](int next, int id) {
        StopRecord& a = AddStop(kJunction, 0, next, kSeg, 700, next);
        a.arrivingKey = kServiceViaHamatonbetsu;
        a.destination = 12;
        a.trainId = id;
        return LastStopIndex();
    };
    arrive(568, 777);                 // another id
    arrive(464, 0);                   // the other branch
    const int expected = arrive(568, 0);
    EXPECT_EQ(LoadCurrentTrainStops(stop), expected);
}

// Indexes -1, 0, kStopCapacity and 40000 all return -1, so only 1 to kStopCapacity - 1 are looked
// up. A negative boardingWait and a lastStop of 32000 at kNext still find the arriving record.
TEST_F(TrainStopsTest, DamagedIndexesStayInBounds) {
    const int stop = Board(101, kSeg, 590, 600);
    Arrive(101, 12, 7);
    for (int bad : {-1, 0, kStopCapacity, 40000}) EXPECT_EQ(LoadCurrentTrainStops(bad), -1) << bad;
    gD.boardingWait = -7; // a damaged save
    EXPECT_EQ(LoadCurrentTrainStops(stop), LastStopIndex());
    EXPECT_EQ(gD.plannedSegment, 0);
    stationTable[kNext].lastStop = 32000;
    EXPECT_EQ(LoadCurrentTrainStops(stop), LastStopIndex());
}

} // namespace
