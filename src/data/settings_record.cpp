/*
 * Defines gC, the ranking table gY and currentResult, and gives them their starting values. A
 * namespace-scope initializer at the end calls the three Construct functions during static
 * initialization, after the definitions above it. That leaves gC with its defaults and every
 * ResultRecord zeroed before main(). InitSettings sets fields one by one, while InitResultRecord
 * clears a record whole.
 */
#include "data/settings_record.h"

#include <cstring>

SettingsRecord gC;
ResultRecord gY[kSeasonIndexCount][kResultModeCount][kResultListLength];
ResultRecord currentResult;

SettingsRecord* InitSettings(SettingsRecord* record) {
    record->bgmVolume = 7;
    record->seVolume = 7;
    record->muted = 0;
    record->reserved10 = 0;
    std::memset(record->reserved12, 0, sizeof record->reserved12);
    record->reserved36 = 0;
    record->menuLevel = 5;
    record->logLevel = 0;
    // GoalChoicePassThrough is 6, the every-municipality choice of traversal rule 0.
    record->menuGoalChoice = GoalChoicePassThrough;
    record->menuSeason = 0;
    // reserved46 keeps whatever it holds.
    std::memset(record->reserved176, 0, sizeof record->reserved176);
    std::memset(record->playerName, 0, sizeof record->playerName);
    record->reserved240 = 0;
    record->menuEasyMode = 0;
    record->sendResults = 0;
    record->menuNationalOnly = 0;
    return record;
}

ResultRecord* InitResultRecord(ResultRecord* record) {
    std::memset(record, 0, sizeof *record);
    return record;
}

void ConstructSettings() { InitSettings(&gC); }

void ConstructPastRecords() {
    ResultRecord* first = &gY[0][0][0];
    // gY is one contiguous run of 6 x 6 x 12 records, so stepping one pointer through all 432
    // clears every list entry.
    for (int i = 0; i < kPastResultCount; ++i) InitResultRecord(first + i);
}

void ConstructCurrentResult() { InitResultRecord(&currentResult); }

namespace {
// The records hold their defaults before main() runs.
[[maybe_unused]] const bool recordsConstructed = (ConstructSettings(), ConstructPastRecords(),
                                 ConstructCurrentResult(), true);
}  // namespace
