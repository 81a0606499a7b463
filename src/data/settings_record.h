// The settings record gC, the result record of one journey and the past-results
// table gY. All three exist before main() runs and live until exit. Their layouts
// are file formats (settings file, results file, the body of a sent result):
// little-endian, fixed byte offsets, no padding beyond the reserved bytes listed.
// Texts are NUL-terminated Shift-JIS within their width.
#pragma once

#include <cstddef>
#include <cstdint>

// gC: volumes, mute, the title menu's last choices, the log level, the player's
// name and the result-sending switch (248 bytes).
struct SettingsRecord {
    std::int32_t bgmVolume;           // 0    music volume step 1..9 (volume = step * 255 / 9)
    std::int32_t seVolume;            // 4    sound-effect volume step 1..9
    std::int16_t muted;               // 8    1 = all sound muted
    std::int16_t reserved10;          // 10
    std::uint8_t reserved12[24];      // 12
    std::int16_t reserved36;          // 36
    std::int16_t menuLevel;           // 38   title-menu setting of nine steps, 1..9
    std::int16_t logLevel;            // 40   0..3; levels 2 and 3 write the detail lines
    std::int16_t menuGoalChoice;      // 42   6..9 = traversal rule + 6, else a line-goal mode
    std::int16_t menuSeason;          // 44   season chosen last
    std::uint8_t reserved46[130];     // 46   never set by InitSettings
    std::uint8_t reserved176[8];      // 176
    char playerName[56];              // 184  name entered for the ranking lists
    std::int16_t reserved240;         // 240
    std::int16_t menuEasyMode;        // 242  easy mode chosen last (0 or 1)
    std::int16_t sendResults;         // 244  1 = a recorded result is sent to the result server
    std::int16_t menuNationalOnly;    // 246  national lines only, chosen last (0 or 1)
};

// The goals the title menu offers, as menuGoalChoice keeps them: every line (the
// line-goal mode 1), or every municipality under a traversal rule (the rule + 6).
enum MenuGoalChoice : std::int16_t {
    GoalChoiceEveryLine = 1,
    GoalChoicePassThrough = 6,
    GoalChoicePassThroughInDaylight = 7,
    GoalChoiceGetOnOrOff = 8,
    GoalChoiceUseFacility = 9,
};
// The every-municipality choice of a traversal rule is the rule + this.
constexpr int kGoalChoiceRuleBase = GoalChoicePassThrough;

static_assert(sizeof(SettingsRecord) == 248);
static_assert(offsetof(SettingsRecord, bgmVolume) == 0);
static_assert(offsetof(SettingsRecord, seVolume) == 4);
static_assert(offsetof(SettingsRecord, muted) == 8);
static_assert(offsetof(SettingsRecord, reserved10) == 10);
static_assert(offsetof(SettingsRecord, reserved12) == 12);
static_assert(offsetof(SettingsRecord, reserved36) == 36);
static_assert(offsetof(SettingsRecord, menuLevel) == 38);
static_assert(offsetof(SettingsRecord, logLevel) == 40);
static_assert(offsetof(SettingsRecord, menuGoalChoice) == 42);
static_assert(offsetof(SettingsRecord, menuSeason) == 44);
static_assert(offsetof(SettingsRecord, reserved46) == 46);
static_assert(offsetof(SettingsRecord, reserved176) == 176);
static_assert(offsetof(SettingsRecord, playerName) == 184);
static_assert(offsetof(SettingsRecord, reserved240) == 240);
static_assert(offsetof(SettingsRecord, menuEasyMode) == 242);
static_assert(offsetof(SettingsRecord, sendResults) == 244);
static_assert(offsetof(SettingsRecord, menuNationalOnly) == 246);

// The result of one journey (152 bytes): an entry of a ranking list and the
// payload of result sending.
struct ResultRecord {
    std::int64_t firstStartTime;          // 0    seconds since 1970 of the journey's first start
    std::int64_t finishTime;              // 8    seconds since 1970 of the journey's end
    std::uint8_t reserved16[8];           // 16
    std::int32_t moneyLeft;               // 24   money left, yen
    std::int16_t shopsUsedCount;          // 28
    std::int16_t gotOffPlaceTotal;        // 30
    std::int16_t linesCompletedCount;     // 32
    std::int16_t gotOffStationCount;      // 34
    std::int16_t stampCount;              // 36
    std::int16_t gotOffCityPlaceCount;    // 38
    std::int16_t admissionTicketCount;    // 40
    std::int16_t eighteenDayTicketsBought;// 42
    std::int32_t finishMinute;            // 44   minute of day of the end
    std::int32_t finishTripDay;           // 48   trip day of the end; 0 = empty list entry
    std::int32_t goalMinute;              // 52
    std::int32_t goalTripDay;             // 56
    std::int16_t goalStation;             // 60   place at which the goal was fulfilled
    std::int16_t excursionCount;          // 62
    char resultPlayerName[32];            // 64
    std::uint8_t reserved96;              // 96
    std::uint8_t healthAtEnd;             // 97
    std::uint8_t fullnessAtEnd;           // 98
    std::uint8_t cleanlinessAtEnd;        // 99
    std::int16_t resultStartVersion;      // 100  program version at the journey's start
    std::int16_t resultProgramVersion;    // 102  program version that wrote the record
    char goalStationName[16];             // 104
    std::int16_t resultMode;              // 120  1..5
    std::int16_t seasonIndex;             // 122  0..5
    std::int32_t optionWord;              // 124  +100 circuit ticket, +1 easy mode, +10 national only
    std::int32_t taxiDistanceTotal;       // 128  0.1 km
    std::int32_t walkDistanceTotal;       // 132  0.1 km
    std::int16_t taxiRideCount;           // 136
    std::int16_t walkCount;               // 138
    std::int16_t innStayCount;            // 140
    std::int16_t resultGoalCompleted;     // 142  1 when the goal was completed
    std::int16_t resultVisitCounts[4];    // 144  municipalities visited per traversal level
};

static_assert(sizeof(ResultRecord) == 152);
static_assert(offsetof(ResultRecord, firstStartTime) == 0);
static_assert(offsetof(ResultRecord, finishTime) == 8);
static_assert(offsetof(ResultRecord, reserved16) == 16);
static_assert(offsetof(ResultRecord, moneyLeft) == 24);
static_assert(offsetof(ResultRecord, shopsUsedCount) == 28);
static_assert(offsetof(ResultRecord, gotOffPlaceTotal) == 30);
static_assert(offsetof(ResultRecord, linesCompletedCount) == 32);
static_assert(offsetof(ResultRecord, gotOffStationCount) == 34);
static_assert(offsetof(ResultRecord, stampCount) == 36);
static_assert(offsetof(ResultRecord, gotOffCityPlaceCount) == 38);
static_assert(offsetof(ResultRecord, admissionTicketCount) == 40);
static_assert(offsetof(ResultRecord, eighteenDayTicketsBought) == 42);
static_assert(offsetof(ResultRecord, finishMinute) == 44);
static_assert(offsetof(ResultRecord, finishTripDay) == 48);
static_assert(offsetof(ResultRecord, goalMinute) == 52);
static_assert(offsetof(ResultRecord, goalTripDay) == 56);
static_assert(offsetof(ResultRecord, goalStation) == 60);
static_assert(offsetof(ResultRecord, excursionCount) == 62);
static_assert(offsetof(ResultRecord, resultPlayerName) == 64);
static_assert(offsetof(ResultRecord, reserved96) == 96);
static_assert(offsetof(ResultRecord, healthAtEnd) == 97);
static_assert(offsetof(ResultRecord, fullnessAtEnd) == 98);
static_assert(offsetof(ResultRecord, cleanlinessAtEnd) == 99);
static_assert(offsetof(ResultRecord, resultStartVersion) == 100);
static_assert(offsetof(ResultRecord, resultProgramVersion) == 102);
static_assert(offsetof(ResultRecord, goalStationName) == 104);
static_assert(offsetof(ResultRecord, resultMode) == 120);
static_assert(offsetof(ResultRecord, seasonIndex) == 122);
static_assert(offsetof(ResultRecord, optionWord) == 124);
static_assert(offsetof(ResultRecord, taxiDistanceTotal) == 128);
static_assert(offsetof(ResultRecord, walkDistanceTotal) == 132);
static_assert(offsetof(ResultRecord, taxiRideCount) == 136);
static_assert(offsetof(ResultRecord, walkCount) == 138);
static_assert(offsetof(ResultRecord, innStayCount) == 140);
static_assert(offsetof(ResultRecord, resultGoalCompleted) == 142);
static_assert(offsetof(ResultRecord, resultVisitCounts) == 144);

// gY, the ranking lists: [season index 0..5][result mode 0..5][rank 0..11]. One
// ResultList is the 12 entries of one (season index, mode) pair; mode 0 is never
// produced. Record (s, m, k) lies at byte (s * 6 + m) * 1824 + k * 152.
constexpr int kSeasonIndexCount = 6;
constexpr int kResultModeCount = 6;
constexpr int kResultListLength = 12;
constexpr int kPastResultCount = kSeasonIndexCount * kResultModeCount * kResultListLength;

using ResultList = ResultRecord[kResultListLength];

static_assert(kPastResultCount == 432);
static_assert(sizeof(ResultList) == 1824);

extern SettingsRecord gC;
extern ResultRecord gY[kSeasonIndexCount][kResultModeCount][kResultListLength];
// The current journey's result, filled by the ending and read by the sending worker.
extern ResultRecord currentResult;

static_assert(sizeof(gY) == 65664);

// Sets the defaults of gC on *record (bytes 46..175 are left as they are) and
// returns the record.
SettingsRecord* InitSettings(SettingsRecord* record);
// Clears every field of *record and returns it.
ResultRecord* InitResultRecord(ResultRecord* record);

// Construction of the process-wide records; each runs once before main().
void ConstructSettings();
void ConstructPastRecords();
void ConstructCurrentResult();
