/*
 * Builds the finished journey's ResultRecord from gD, gC and the station table, finds its place
 * among the ten entries of the list chosen by its season index and result mode, and inserts it
 * there. BeginResultRanking must run first: it fills the record, loads the lists and sets
 * resultRank and resultRecordable, which RecordResult and ToggleResultSending then read.
 * RecordResult shifts the lower entries down, starts the sending worker at most once through
 * pthread_create and writes the results file. WaitForResultWorker later joins that worker. Names
 * pass through CopyWholeCharacters, so a Shift_JIS two-byte character is never split.
 */
#include "shell/ranking.h"

#include <errno.h>
#include <pthread.h>
#include <time.h>

#include <cstring>

#include "data/game_state.h"
#include "data/identity.h"
#include "data/settings_file.h"
#include "kit/kit_charset.h"
#include "kit/kit_time.h"
#include "rules/table_access.h"
#include "shell/result_sending.h"

const char ResultNamePlaceholder[] = "■ 名前未設定 ■";

// Place 10 means outside the list until BeginResultRanking sets a real place.
int resultRank = 10;
int resultRecordable = 0;
// RecordResult starts no worker while this is nullptr.
void* (*resultWorkerEntry)(void* unused) = SendResultThread;

namespace {

constexpr int kRankedEntries = 10;
constexpr int kNameBytes = 30;        // what the name entry takes
constexpr int kStoredNameBytes = 31;  // what a record or the settings keep
constexpr int kGoalNameBytes = 15;
constexpr int kTypedTextMax = 255;

// The worker flag is set only after pthread_create succeeds, and only WaitForResultWorker clears
// it.
pthread_t worker;
int workerStarted = 0;

// Copies the text (read at most within its field of width bytes) into out, at most
// limit bytes of whole characters (a lead byte without its trail byte is dropped),
// and terminates it.
void CopyWholeCharacters(char* out, const char* text, std::size_t width, std::size_t limit) {
    std::size_t length = 0;
    while (length < width && text[length] != '\0') ++length;
    // Example with limit 3 and the text 'a', a two-byte character, 'b': n becomes 1, then 3, and
    // 'b' would reach 4, so 3 bytes are copied. A lead byte as the last byte is dropped. out needs
    // room for limit+1 bytes.
    std::size_t n = 0;
    while (n < length) {
        const std::size_t step = KitIsSjisLeadByte(static_cast<unsigned char>(text[n])) != 0 ? 2 : 1;
        if (n + step > length || n + step > limit) break;
        n += step;
    }
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// Keeps the low 16 bits as a signed value: 70000 becomes 4464 and 65535 becomes -1.
std::int16_t Low16(std::int32_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)); }

// Compares a key of the current result with the entry's: -1 the current result takes
// the place, 1 it goes below the entry, 0 the key does not decide.
int Smaller(long long current, long long entry) { return current < entry ? -1 : current > entry ? 1 : 0; }
// A larger value wins the place, as with counts and money.
int Larger(long long current, long long entry) { return current > entry ? -1 : current < entry ? 1 : 0; }

// Keys are tried in order until one decides. First is the units digit of optionWord, where the
// lower digit wins. Next come the earlier finish day and minute, then the earlier goal day and
// minute. After that, the higher total of tickets, stamps and shops wins, then more lines,
// excursions and money left. When all keys tie, the earlier finishTime takes the place. Equal
// finish times put the current result below the entry, so the result is never 0.
int Compare(const ResultRecord& c, const ResultRecord& e) {
    int d = Smaller(c.optionWord % 10, e.optionWord % 10);
    if (d == 0) d = Smaller(c.finishTripDay, e.finishTripDay);
    if (d == 0) d = Smaller(c.finishMinute, e.finishMinute);
    if (d == 0) d = Smaller(c.goalTripDay, e.goalTripDay);
    if (d == 0) d = Smaller(c.goalMinute, e.goalMinute);
    if (d == 0) {
        d = Larger(c.admissionTicketCount + c.stampCount + c.shopsUsedCount,
                   e.admissionTicketCount + e.stampCount + e.shopsUsedCount);
    }
    if (d == 0) d = Larger(c.linesCompletedCount, e.linesCompletedCount);
    if (d == 0) d = Larger(c.excursionCount, e.excursionCount);
    if (d == 0) d = Larger(c.moneyLeft, e.moneyLeft);
    if (d == 0) d = c.finishTime < e.finishTime ? -1 : 1;
    return d;
}

}  // namespace

// Fields wider than the record keep only their low 16 or 8 bits.
void FillCurrentResult() {
    ResultRecord& r = *InitResultRecord(&currentResult);
    r.firstStartTime = gD.firstStartTime;
    r.finishTime = gD.finishTime;
    r.moneyLeft = gD.moneyLeft;
    r.shopsUsedCount = Low16(gD.shopsUsedCount);
    r.gotOffPlaceTotal = Low16(gD.gotOffPlaceTotal);
    r.linesCompletedCount = gD.linesCompletedCount;
    r.gotOffStationCount = Low16(gD.gotOffStationCount);
    r.stampCount = gD.stampCount;
    r.gotOffCityPlaceCount = Low16(gD.gotOffCityPlaceCount);
    r.admissionTicketCount = gD.admissionTicketCount;
    r.eighteenDayTicketsBought = gD.eighteenDayTicketsBought;
    r.finishMinute = gD.finishMinute;
    r.finishTripDay = gD.finishTripDay;
    r.goalMinute = gD.goalMinute;
    r.goalTripDay = gD.goalTripDay;
    r.goalStation = Low16(gD.goalStation);
    r.excursionCount = gD.excursionCount;
    CopyWholeCharacters(r.resultPlayerName, gC.playerName, sizeof gC.playerName, kStoredNameBytes);
    // An empty player name is stored as the placeholder.
    if (r.resultPlayerName[0] == '\0') {
        std::memcpy(r.resultPlayerName, ResultNamePlaceholder, sizeof ResultNamePlaceholder);
    }
    r.healthAtEnd = static_cast<std::uint8_t>(gD.health & 0xFF);
    r.fullnessAtEnd = static_cast<std::uint8_t>(gD.fullness & 0xFF);
    r.cleanlinessAtEnd = static_cast<std::uint8_t>(gD.cleanliness & 0xFF);
    r.resultStartVersion = Low16(gD.programVersionAtStart);
    r.resultProgramVersion = static_cast<std::int16_t>(programVersion);
    const StationRecord* goal = StationAt(gD.goalStation);
    if (goal != nullptr) CopyWholeCharacters(r.goalStationName, goal->name, sizeof goal->name, kGoalNameBytes);
    const int nationalOnly = gD.nationalOnly > 0 ? 1 : 0;
    // For all-municipalities goals the mode is traversalRule+2, otherwise lineGoalMode. The season
    // index adds 3 for national-only, so season 1 becomes 4.
    r.resultMode = static_cast<std::int16_t>(GoalType == AllMunicipalities ? gD.traversalRule + 2 : gD.lineGoalMode);
    r.seasonIndex = static_cast<std::int16_t>(gD.season + 3 * nationalOnly);
    // optionWord adds 100 for a bought first special ticket, 10 for national-only and 1 for easy
    // mode, for example 111.
    r.optionWord = (gD.specialTickets[0].boughtCount >= 1 ? 100 : 0) + (gD.easyMode > 0 ? 1 : 0) + 10 * nationalOnly;
    r.taxiDistanceTotal = gD.taxiDistanceTotal;
    r.walkDistanceTotal = gD.walkDistanceTotal;
    r.taxiRideCount = gD.taxiRideCount;
    r.walkCount = gD.walkCount;
    r.innStayCount = gD.innStayCount;
    r.resultGoalCompleted = gD.goalCompleted == 1 ? 1 : 0;
    for (int i = 0; i < kTraversalLevels; ++i) r.resultVisitCounts[i] = gD.visitCounts[i];
}

bool SeasonIndexStart(int seasonIndex, int* month, int* day) {
    if (seasonIndex < 0 || seasonIndex >= kSeasonIndexCount) return false;
    // Indexes 3..5 share the start days of 0..2, for example 4 uses season 1.
    const SeasonStart& start = SeasonStartOf(seasonIndex % 3);
    *month = start.month;
    *day = start.day;
    return true;
}

ResultRecord* CurrentResultList() {
    const int season = currentResult.seasonIndex;
    const int mode = currentResult.resultMode;
    if (season < 0 || season >= kSeasonIndexCount || mode < 0 || mode >= kResultModeCount) return nullptr;
    return gY[season][mode];
}

int FindResultRank() {
    const ResultRecord* list = CurrentResultList();
    if (list == nullptr) return kRankedEntries;
    for (int i = 0; i < kRankedEntries; ++i) {
        // An entry with finishTripDay 0 is empty. The first empty entry, or the first entry the
        // current result beats, is its place.
        if (list[i].finishTripDay == 0) return i;
        if (Compare(currentResult, list[i]) < 0) return i;
    }
    return kRankedEntries;
}

void BeginResultRanking(int goalReached) {
    // The record is filled before the lists are read, because CurrentResultList picks the list
    // from its season index and mode. Results of replayed journeys are never recordable.
    FillCurrentResult();
    ConstructPastRecords();
    LoadPastRecords();
    resultRank = FindResultRank();
    resultRecordable = resultRank < kRankedEntries ? 1 : 0;
    if (gD.replayStarts != 0) resultRecordable = 0;
    if (goalReached == 0) {
        resultRecordable = 0;
        resultRank = kRankedEntries;
    }
}

void RecordResult() {
    ResultRecord* list = CurrentResultList();
    if (resultRecordable != 1 || list == nullptr || resultRank < 0 || resultRank >= kRankedEntries) return;
    // Entries from resultRank to 8 move down one place and entry 9 falls out. Clearing
    // resultRecordable afterwards stops a second call from inserting the result twice.
    for (int i = kRankedEntries - 2; i >= resultRank; --i) list[i + 1] = list[i];
    list[resultRank] = currentResult;
    if (workerStarted == 0 && resultWorkerEntry != nullptr &&
        pthread_create(&worker, nullptr, resultWorkerEntry, nullptr) == 0) {
        workerStarted = 1;
    }
    WritePastRecords();
    resultRecordable = 0;
}

void ApplyResultName(const char* typed) {
    if (typed != nullptr) {
        // A cancelled entry (nullptr) keeps the name set by FillCurrentResult.
        CopyWholeCharacters(currentResult.resultPlayerName, typed, kTypedTextMax, kNameBytes);
    }
    if (currentResult.resultPlayerName[0] == '\0') {
        std::memcpy(currentResult.resultPlayerName, ResultNamePlaceholder, sizeof ResultNamePlaceholder);
        return;
    }
    // gC.playerName is zeroed first, so a shorter new name leaves no old bytes behind.
    std::memset(gC.playerName, 0, sizeof gC.playerName);
    CopyWholeCharacters(gC.playerName, currentResult.resultPlayerName, sizeof currentResult.resultPlayerName,
                        kStoredNameBytes);
}

void ToggleResultSending() {
    if (resultRecordable != 1) return;
    gC.sendResults = gC.sendResults == 0 ? 1 : 0;
}

int ResultWorkerRunning() { return workerStarted; }

void WaitForResultWorker() {
    if (workerStarted == 0) return;
    // The worker runs in real time, so the wait is a real one even on the kit's
    // virtual clock.
    while (pthread_tryjoin_np(worker, nullptr) == EBUSY) {
        const timespec pause = {0, 100 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    KitWait(10);
    workerStarted = 0;
}
