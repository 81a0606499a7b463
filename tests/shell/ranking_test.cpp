// The ranking lists: the current result filled from the journey, its place in its
// list, recording with the results file and the worker, and the name rule.
#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/master_data_writer.h"
#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "shell/ranking.h"

namespace fs = std::filesystem;

namespace {

// These are atomics because FakeWorker may run on another thread while the test reads them.
std::atomic<int> workerRuns{0};
std::atomic<int> workerDone{0};
// -1 means the worker has not run since SetUp.
std::atomic<int> workerSawSending{-1};
std::atomic<int> workerDelayMs{0};

// Stands in for the result worker. It counts its run, records gC.sendResults as seen when it
// starts, sleeps workerDelayMs, and only then sets workerDone.
void* FakeWorker(void*) {
    ++workerRuns;
    workerSawSending = gC.sendResults;
    // Splits milliseconds into seconds and nanoseconds. For example, 300 ms gives {0, 300000000}.
    const timespec pause = {workerDelayMs / 1000, (workerDelayMs % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
    workerDone = 1;
    return nullptr;
}

class RankingTest : public RulesTest {
protected:
    ProcessStateGuard guard_;
    void SetUp() override {
        RulesTest::SetUp();
        InitSettings(&gC);
        ConstructPastRecords();
        InitResultRecord(&currentResult);
        GoalType = AllMunicipalities;
        // Each test starts with no results file unless it writes one itself.
        fs::remove("Tk951MunY.bin");
        workerRuns = 0;
        workerDone = 0;
        workerSawSending = -1;
        workerDelayMs = 0;
        // Recording starts FakeWorker instead of a real worker for the whole test.
        resultWorkerEntry = FakeWorker;
    }
    void TearDown() override {
        // Waiting first keeps a worker from outliving its test and changing the next test's
        // counters.
        WaitForResultWorker();
        resultWorkerEntry = nullptr;
        GoalType = AllMunicipalities;
    }

    // A finished journey of the list (0, 2) with the given keys.
    static ResultRecord Entry(int tripDay, int minute, int easy = 0) {
        // Zeroed first, so every key not set here is equal between entries. Finish and goal share
        // one day and minute, so ranks differ only in what each case changes. The name spells out
        // day and minute, so entries can be told apart.
        ResultRecord r = {};
        r.finishTripDay = tripDay;
        r.finishMinute = minute;
        r.goalTripDay = tripDay;
        r.goalMinute = minute;
        r.optionWord = easy;
        r.resultMode = 2;
        r.finishTime = 1700000000;
        std::snprintf(r.resultPlayerName, sizeof r.resultPlayerName, "%d-%d", tripDay, minute);
        return r;
    }
    static void FillList(int count) {
        // Entry i gets day 10 + i at minute 600, so the list is already in rank order. For
        // example, entry 3 is day 13.
        for (int i = 0; i < count; ++i) gY[0][2][i] = Entry(10 + i, 600);
    }
};

TEST_F(RankingTest, CurrentResultTakesEveryFieldFromTheJourney) {
    PutStation(412, "札幌");
    gD.firstStartTime = 1690000000;
    gD.finishTime = 1700000123;
    gD.moneyLeft = -250;
    gD.shopsUsedCount = 70000;  // low 16 bits: 4464
    // 65537 is 0x10001, so keeping only the low 16 bits gives the 1 expected below.
    gD.gotOffPlaceTotal = 65537;
    gD.linesCompletedCount = 12;
    gD.gotOffStationCount = 301;
    gD.stampCount = 33;
    gD.gotOffCityPlaceCount = 7;
    gD.admissionTicketCount = 44;
    gD.eighteenDayTicketsBought = 2;
    gD.finishMinute = 1234;
    gD.finishTripDay = 21;
    gD.goalMinute = 1100;
    gD.goalTripDay = 20;
    gD.goalStation = 412;
    gD.excursionCount = 5;
    // 0x1FF keeps only its low byte, which is why 0xFF is expected below.
    gD.health = 0x1FF;
    gD.fullness = 80;
    gD.cleanliness = 3;
    gD.programVersionAtStart = 5070;
    gD.traversalRule = GetOnOrOff;
    gD.taxiDistanceTotal = 123;
    gD.walkDistanceTotal = 456;
    gD.taxiRideCount = 3;
    gD.walkCount = 9;
    gD.innStayCount = 4;
    gD.goalCompleted = 1;
    for (int i = 0; i < 4; ++i) gD.visitCounts[i] = static_cast<s16>(100 + i);
    std::snprintf(gC.playerName, sizeof gC.playerName, "%s", "旅人");
    FillCurrentResult();
    const ResultRecord& r = currentResult;
    EXPECT_EQ(1690000000, r.firstStartTime);
    EXPECT_EQ(1700000123, r.finishTime);
    EXPECT_EQ(-250, r.moneyLeft);
    EXPECT_EQ(4464, r.shopsUsedCount);
    EXPECT_EQ(1, r.gotOffPlaceTotal);
    EXPECT_EQ(12, r.linesCompletedCount);
    EXPECT_EQ(301, r.gotOffStationCount);
    EXPECT_EQ(33, r.stampCount);
    EXPECT_EQ(7, r.gotOffCityPlaceCount);
    EXPECT_EQ(44, r.admissionTicketCount);
    EXPECT_EQ(2, r.eighteenDayTicketsBought);
    EXPECT_EQ(1234, r.finishMinute);
    EXPECT_EQ(21, r.finishTripDay);
    EXPECT_EQ(1100, r.goalMinute);
    EXPECT_EQ(20, r.goalTripDay);
    EXPECT_EQ(412, r.goalStation);
    EXPECT_EQ(5, r.excursionCount);
    EXPECT_STREQ("旅人", r.resultPlayerName);
    EXPECT_EQ(0xFF, r.healthAtEnd);
    EXPECT_EQ(80, r.fullnessAtEnd);
    EXPECT_EQ(3, r.cleanlinessAtEnd);
    EXPECT_EQ(5070, r.resultStartVersion);
    // The start version is copied from the journey, while the program version is the one now
    // running.
    EXPECT_EQ(programVersion, r.resultProgramVersion);
    EXPECT_STREQ("札幌", r.goalStationName);
    // Expects list 4 for AllMunicipalities with GetOnOrOff. The next test shows PassThrough giving
    // list 2 and UseFacility giving list 5.
    EXPECT_EQ(4, r.resultMode);
    EXPECT_EQ(0, r.seasonIndex);
    EXPECT_EQ(0, r.optionWord);
    EXPECT_EQ(123, r.taxiDistanceTotal);
    EXPECT_EQ(456, r.walkDistanceTotal);
    EXPECT_EQ(3, r.taxiRideCount);
    EXPECT_EQ(9, r.walkCount);
    EXPECT_EQ(4, r.innStayCount);
    EXPECT_EQ(1, r.resultGoalCompleted);
    EXPECT_EQ(103, r.resultVisitCounts[3]);
    // These fixed byte offsets of the record must stay zero whatever the journey holds. If the
    // ResultRecord layout changes, the offsets change with it.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&r);
    for (int i = 16; i < 24; ++i) EXPECT_EQ(0, bytes[i]) << i;
    EXPECT_EQ(0, bytes[96]);
}

// The expected option words read as one decimal digit per option that is set. Easy mode alone
// gives 1, and adding nationalOnly and bought circuit tickets gives 110 or 111. A goalCompleted of
// 2 is stored as 0, so only 1 counts as completed.
TEST_F(RankingTest, ListAndOptionWordFollowTheGoalSeasonAndOptions) {
    struct Case {
        int goalType, traversalRule, lineGoalMode, season, nationalOnly, easy, circuitBought, goalCompleted;
        int mode, seasonIndex, optionWord, completed;
    } cases[] = {
        {AllMunicipalities, PassThrough, 5, 0, 0, 0, 0, 1, 2, 0, 0, 1},
        {AllMunicipalities, UseFacility, 1, 0, 0, 2, 0, 2, 5, 0, 1, 0},
        {AllLines, PassThrough, LineGoalRemainderTwo, 0, 0, 0, 0, 0, 2, 0, 0, 0},
        {AllLines, GetOnOrOff, LineGoalExactlyTwelve, 1, 1, 0, 1, 1, 5, 4, 110, 1},
        {AllLines, PassThrough, LineGoalAnyRide, 2, 3, 1, 4, 1, 1, 5, 111, 1},
    };
    for (const Case& c : cases) {
        GoalType = c.goalType;
        gD.traversalRule = static_cast<s16>(c.traversalRule);
        gD.lineGoalMode = static_cast<s16>(c.lineGoalMode);
        gD.season = c.season;
        gD.nationalOnly = static_cast<s16>(c.nationalOnly);
        gD.easyMode = static_cast<s16>(c.easy);
        gD.specialTickets[0].boughtCount = static_cast<s16>(c.circuitBought);
        gD.goalCompleted = static_cast<s16>(c.goalCompleted);
        FillCurrentResult();
        EXPECT_EQ(c.mode, currentResult.resultMode) << c.goalType << c.season;
        EXPECT_EQ(c.seasonIndex, currentResult.seasonIndex);
        EXPECT_EQ(c.optionWord, currentResult.optionWord);
        EXPECT_EQ(c.completed, currentResult.resultGoalCompleted);
        // The current list is the start of gY at the case's season index and list number.
        EXPECT_EQ(&gY[c.seasonIndex][c.mode][0], CurrentResultList());
    }
}

TEST_F(RankingTest, NamesAreCutAtWholeCharacters) {
    // 16 two-byte characters (32 bytes) in the settings: 15 of them fit in 31 bytes.
    std::string name;
    for (int i = 0; i < 16; ++i) name += "あ";
    std::snprintf(gC.playerName, sizeof gC.playerName, "%s", name.c_str());
    PutStation(5, "ああああああああ");  // 16 bytes: 7 characters fit in 15
    gD.goalStation = 5;
    FillCurrentResult();
    // The lengths are counted in bytes. 30 bytes are 15 whole characters and 14 bytes are 7, so no
    // half character is left at the end.
    EXPECT_EQ(30u, std::strlen(currentResult.resultPlayerName));
    EXPECT_EQ(14u, std::strlen(currentResult.goalStationName));
    // An empty name gives the placeholder; a goal outside the table no name.
    gC.playerName[0] = '\0';
    gD.goalStation = 30000;
    FillCurrentResult();
    EXPECT_STREQ(ResultNamePlaceholder, currentResult.resultPlayerName);
    EXPECT_STREQ("■ 名前未設定 ■", ResultNamePlaceholder);
    EXPECT_STREQ("", currentResult.goalStationName);
}

// The rank is the index at which the current result would be inserted. A result equal in every key
// goes after the existing entry, so a copy of entry 3 gets rank 4.
TEST_F(RankingTest, RankFollowsTheKeysInOrder) {
    struct Case {
        const char* what;
        void (*change)(ResultRecord* current);
        int rank;
    } cases[] = {
        {"equal to entry 3 in every key", [](ResultRecord*) {}, 4},
        {"earlier finish day beats the later minute", [](ResultRecord* c) { c->finishTripDay = 12; c->finishMinute = 601; c->moneyLeft = -9999; }, 3},
        {"equal to entry 4", [](ResultRecord* c) { c->finishTripDay = 14; c->goalTripDay = 14; }, 5},
        {"day of entry 4, later minute", [](ResultRecord* c) { c->finishTripDay = 14; c->goalTripDay = 14; c->finishMinute = 601; }, 5},
        {"later finish minute beats the earlier goal and larger collection", [](ResultRecord* c) { c->finishTripDay = 17; c->finishMinute = 601; c->goalTripDay = 1; c->stampCount = 99; }, 8},
        {"same day, earlier minute", [](ResultRecord* c) { c->finishMinute = 599; }, 3},
        {"same finish, earlier goal day", [](ResultRecord* c) { c->goalTripDay = 12; }, 3},
        {"same finish, later goal minute", [](ResultRecord* c) { c->goalMinute = 601; }, 4},
        {"larger collection", [](ResultRecord* c) { c->stampCount = 1; }, 3},
        {"more lines", [](ResultRecord* c) { c->linesCompletedCount = 1; }, 3},
        {"more excursions", [](ResultRecord* c) { c->excursionCount = 1; }, 3},
        {"more money", [](ResultRecord* c) { c->moneyLeft = 1; }, 3},
        {"less money", [](ResultRecord* c) { c->moneyLeft = -1; }, 4},
        {"earlier calendar finish", [](ResultRecord* c) { c->finishTime -= 1; }, 3},
        {"easy mode, however fast", [](ResultRecord* c) { c->optionWord = 1; c->finishTripDay = 1; }, 10},
    };
    // With ten entries, a result that beats none of them gets rank 10, one past the list, as in
    // the easy-mode case.
    FillList(10);
    for (const Case& c : cases) {
        currentResult = Entry(13, 600);  // equal to entry 3
        c.change(&currentResult);
        EXPECT_EQ(c.rank, FindResultRank()) << c.what;
    }
    // An empty list, and a list with room after its last entry.
    ConstructPastRecords();
    currentResult = Entry(30, 0);
    EXPECT_EQ(0, FindResultRank());
    FillList(6);
    EXPECT_EQ(6, FindResultRank());
    // An easy-mode entry ranks below a non-easy result.
    gY[0][2][2].optionWord = 101;
    EXPECT_EQ(2, FindResultRank());
}

TEST_F(RankingTest, AJourneyOutsideTheListsHasNoPlace) {
    // Season 7 matches no list. So there is no list and no place, rank 10 means unplaced, and
    // RecordResult writes nothing and starts no worker.
    gD.season = 7;
    GoalType = AllLines;
    gD.lineGoalMode = 1;
    gD.finishTripDay = 3;
    BeginResultRanking(1);
    EXPECT_EQ(nullptr, CurrentResultList());
    EXPECT_EQ(10, resultRank);
    EXPECT_EQ(0, resultRecordable);
    RecordResult();
    EXPECT_FALSE(fs::exists("Tk951MunY.bin"));
    EXPECT_EQ(0, workerRuns);
}

TEST_F(RankingTest, RecordingInsertsStartsTheWorkerOnceAndWritesTheFile) {
    FillList(10);
    // The lists are written to the file and then cleared in memory, so the ranking below must read
    // them back from the file.
    ASSERT_EQ(0, WritePastRecords());
    ConstructPastRecords();  // the lists come from the file
    gD.traversalRule = PassThrough;
    // Day 11 at minute 1 is earlier than entry 1 (day 11, minute 600) but not earlier than entry 0
    // (day 10), so the rank is 1.
    gD.finishTripDay = 11;
    gD.finishMinute = 1;
    gD.goalTripDay = 11;
    BeginResultRanking(1);
    ASSERT_EQ(1, resultRank);
    ASSERT_EQ(1, resultRecordable);
    const ResultRecord old1 = gY[0][2][1];
    const ResultRecord old8 = gY[0][2][8];
    // Only slots 0 to 9 are ranked. Inserting at 1 shifts old entries 1 to 8 down to 2 to 9 and
    // drops old entry 9, while slot 10 keeps the marker.
    gY[0][2][10].finishTripDay = 77;  // entries 10 and 11 are never touched
    RecordResult();
    EXPECT_EQ(0, resultRecordable);
    EXPECT_EQ(0, std::memcmp(&currentResult, &gY[0][2][1], sizeof(ResultRecord)));
    EXPECT_EQ(0, std::memcmp(&old1, &gY[0][2][2], sizeof(ResultRecord)));
    EXPECT_EQ(0, std::memcmp(&old8, &gY[0][2][9], sizeof(ResultRecord)));
    EXPECT_EQ(77, gY[0][2][10].finishTripDay);
    RecordResult();  // no longer recordable: nothing happens
    WaitForResultWorker();
    EXPECT_EQ(1, workerRuns);
    EXPECT_EQ(0, ResultWorkerRunning());
    // The file holds the new list.
    ConstructPastRecords();
    ASSERT_EQ(0, LoadPastRecords());
    EXPECT_EQ(0, std::memcmp(&currentResult, &gY[0][2][1], sizeof(ResultRecord)));
    EXPECT_EQ(0, std::memcmp(&old8, &gY[0][2][9], sizeof(ResultRecord)));
}

TEST_F(RankingTest, RecordingAtTheLastPlaceReplacesItWithoutShifting) {
    FillList(10);
    ASSERT_EQ(0, WritePastRecords());
    const ResultRecord old8 = gY[0][2][8];
    // Day 19 at minute 0 beats only entry 9 (day 19, minute 600), so the rank is 9 and that last
    // slot is overwritten in place.
    gD.finishTripDay = 19;
    gD.finishMinute = 0;
    BeginResultRanking(1);
    ASSERT_EQ(9, resultRank);
    RecordResult();
    EXPECT_EQ(0, std::memcmp(&old8, &gY[0][2][8], sizeof(ResultRecord)));
    EXPECT_EQ(19, gY[0][2][9].finishTripDay);
}

// A missing or damaged file gives empty lists, so even a slow day-50 result ranks 0. A replayed
// journey gets a place but cannot be recorded. A failed journey gets rank 10.
TEST_F(RankingTest, RecordabilityByFileReplayAndFailure) {
    struct Case {
        const char* what;
        const char* file;  // nullptr none
        int replayStarts;
        int goalReached;
        int rank;
        int recordable;
    } cases[] = {
        {"no results file: empty lists", nullptr, 0, 1, 0, 1},
        {"damaged results file: empty lists", "QK-not-a-block", 0, 1, 0, 1},
        {"replayed once", nullptr, 1, 1, 0, 0},
        {"failed journey", nullptr, 0, 0, 10, 0},
    };
    for (const Case& c : cases) {
        fs::remove("Tk951MunY.bin");
        // This content is not a valid results block, so reading it must fall back to empty lists
        // and leave the file in place.
        if (c.file != nullptr) std::ofstream("Tk951MunY.bin", std::ios::binary) << c.file;
        FillList(10);  // in memory only: the file decides
        gD.finishTripDay = 50;
        gD.replayStarts = c.replayStarts;
        BeginResultRanking(c.goalReached);
        EXPECT_EQ(c.rank, resultRank) << c.what;
        EXPECT_EQ(c.recordable, resultRecordable) << c.what;
        // BeginResultRanking replaced the lists in memory with the file's lists. So slot 0 is
        // empty even though FillList set day 10 there.
        EXPECT_EQ(0, gY[0][2][0].finishTripDay) << c.what;
        RecordResult();
        WaitForResultWorker();
        // exchange(0) reads the run count and resets it for the next case in one step.
        EXPECT_EQ(c.recordable, workerRuns.exchange(0)) << c.what;
        // The file exists after a recording, or when the case wrote the damaged file itself.
        EXPECT_EQ(c.recordable != 0 || c.file != nullptr, fs::exists("Tk951MunY.bin")) << c.what;
    }
}

TEST_F(RankingTest, TheWaitLastsUntilTheWorkerHasEnded) {
    // The 300 ms sleep keeps the worker running long enough for the test to see it running right
    // after RecordResult.
    workerDelayMs = 300;
    gD.finishTripDay = 5;
    gC.sendResults = 1;
    BeginResultRanking(1);
    RecordResult();
    EXPECT_EQ(1, ResultWorkerRunning());
    WaitForResultWorker();
    EXPECT_EQ(1, workerDone);
    // The worker saw sendResults as 1, the value it had when recording started the worker.
    EXPECT_EQ(1, workerSawSending);
    EXPECT_EQ(0, ResultWorkerRunning());
    // A second wait with no worker must return at once.
    WaitForResultWorker();  // nothing left to wait for
}

TEST_F(RankingTest, NameRuleAndSendingSwitch) {
    struct Case {
        const char* before;  // result name before the entry closes
        const char* typed;   // nullptr: cancelled
        const char* result;
        const char* settings;  // gC.playerName afterwards
    } cases[] = {
        {"旧名", "山田", "山田", "山田"},
        {"旧名", "", "■ 名前未設定 ■", "前の設定"},
        {"■ 名前未設定 ■", nullptr, "■ 名前未設定 ■", "■ 名前未設定 ■"},
        {"旧名", nullptr, "旧名", "旧名"},
        // 31 bytes typed: one byte past the field's 30.
        {"旧名", "abcdefghijklmnopqrstuvwxyz01234", "abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxyz0123"},
        // 29 bytes and a two-byte character: the character does not fit.
        {"旧名", "abcdefghijklmnopqrstuvwxyz012あ", "abcdefghijklmnopqrstuvwxyz012", "abcdefghijklmnopqrstuvwxyz012"},
        // A lead byte without its trail byte is dropped.
        {"旧名", "ab\x82", "ab", "ab"},
    };
    // The settings name is reset before each case. That way an empty typed name can be seen to
    // leave the previous setting in place while the result gets the placeholder.
    for (const Case& c : cases) {
        std::snprintf(gC.playerName, sizeof gC.playerName, "%s", "前の設定");
        std::snprintf(currentResult.resultPlayerName, sizeof currentResult.resultPlayerName, "%s", c.before);
        ApplyResultName(c.typed);
        EXPECT_STREQ(c.result, currentResult.resultPlayerName) << c.result;
        EXPECT_STREQ(c.settings, gC.playerName) << c.result;
    }
    // Toggling maps any nonzero value, such as 7, to 0 and zero to 1. It does so only while the
    // result is recordable, and otherwise sendResults stays as it is.
    resultRecordable = 1;
    gC.sendResults = 0;
    ToggleResultSending();
    EXPECT_EQ(1, gC.sendResults);
    gC.sendResults = 7;
    ToggleResultSending();
    EXPECT_EQ(0, gC.sendResults);
    resultRecordable = 0;
    ToggleResultSending();
    EXPECT_EQ(0, gC.sendResults);
}

}  // namespace
