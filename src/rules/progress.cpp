/*
 * Tracks progress towards the journey's goal. RecordMunicipalityVisit stores the first visit of a
 * municipality at a level as today's date (month*100+day). It then recounts the statistics through
 * CountConquest, repaints the overlay only when no higher level is recorded, and announces the
 * visit when the level matches gD.traversalRule. CheckRouteChallenges scans the national rows
 * 1..43 and the private rows 71..116 of the challenge table. It awards a challenge whose two end
 * stations are photographed and whose listed segments all pass the goal mode's ridden test,
 * storing the date in challengeState. SumNetworkLengths and LogDataStatistics total the segment
 * lengths in tenths of a kilometre and keep them in gD.
 */
#include "rules/progress.h"

#include <cstdio>

#include "data/game_state.h"
#include "data/log.h"
#include "kit/kit_color.h"
#include "rules/daylight.h"
#include "rules/notify.h"
#include "rules/place_ranges.h"
#include "rules/rules_drawing.h"
#include "rules/table_access.h"

namespace {

// Indexed by traversal level 0..3 and appended after the municipality name in the visit
// announcement; levels 0 and 1 share the same verb.
constexpr const char* kLevelVerbs[kTraversalLevels] = {"を 通過", "を 通過", "で 乗降", "を 利用"};
constexpr std::int32_t kChallengeColour = MakeColor(192, 80, 0);

// For example, 7 March gives 307. Any real date gives at least 101, which keeps a stored date
// above the 0 that IsRecorded and challengeState read as nothing recorded.
int TodayDate() { return gD.month * 100 + gD.dayOfMonth; }

bool IsRecorded(int level, int municipality) { return gD.municipalityVisit[level][municipality] > 0; }

// With no municipality table loaded the name is an empty text rather than a read through a null
// pointer; MunicipalityPrefix below does the same.
TableText MunicipalityName(int m) {
    if (municipalityTable == nullptr) return CopyTableText("", 1);
    return CopyTableText(municipalityTable[m].name, sizeof municipalityTable[m].name);
}

TableText MunicipalityPrefix(int m) {
    if (municipalityTable == nullptr) return CopyTableText("", 1);
    return CopyTableText(municipalityTable[m].namePrefix, sizeof municipalityTable[m].namePrefix);
}

// Station indices below 1 or at kPlaceCount and above count as not photographed instead of
// indexing outside gD.photographed.
bool IsPhotographed(int station) {
    return station >= 1 && station < kPlaceCount && gD.photographed[station] > 0;
}

int SegmentProgressOf(int segment) {
    return segment >= 0 && segment < kSegmentMarkCount ? gD.segmentProgress[segment] : 0;
}

// The units digit of a segment's progress is 1 after any ride and 2 after a local ride; the tens
// digit is set by a daylight ride under the tens-digit and exactly-twelve modes. For example,
// progress 12 passes all four modes, while 11 fails remainder-two and 2 fails tens-digit.
bool NationalRidden(int progress) {
    switch (gD.lineGoalMode) {
    case LineGoalAnyRide: return progress >= 1;
    case LineGoalRemainderTwo: return progress % 10 == 2;
    case LineGoalTensDigit: return progress / 10 >= 1;
    case LineGoalExactlyTwelve: return progress == 12;
    default: return false;
    }
}

// Private segments need only a first ride under any-ride and remainder-two, but the daylight tens
// digit under the other two modes. For example, progress 2 passes remainder-two and fails
// exactly-twelve.
bool PrivateRidden(int progress) {
    switch (gD.lineGoalMode) {
    case LineGoalAnyRide:
    case LineGoalRemainderTwo: return progress >= 1;
    case LineGoalTensDigit:
    case LineGoalExactlyTwelve: return progress / 10 >= 1;
    default: return false;
    }
}

// These are the four modes that NationalRidden and PrivateRidden accept; any other mode makes both
// tests false.
bool IsSupportedGoalMode() {
    const int m = gD.lineGoalMode;
    return m == LineGoalAnyRide || m == LineGoalRemainderTwo || m == LineGoalTensDigit ||
           m == LineGoalExactlyTwelve;
}

// Whether every listed segment of the challenge (up to the first value below 1) is
// of the right kind and ridden.
bool AllSegmentsRidden(const RouteChallenge& c, bool (*kind)(int), bool (*ridden)(int)) {
    // The count comes from the declared array, so the loop follows the size of
    // RouteChallenge::segments.
    constexpr int count = sizeof c.segments / sizeof c.segments[0];
    // A list whose first entry is below 1 checks no segment and returns true, so such a challenge
    // needs only its two photographs.
    for (int i = 0; i < count && c.segments[i] >= 1; ++i) {
        const int s = c.segments[i];
        // A segment outside the mark range reads as progress 0, which neither ridden test accepts
        // for any mode.
        if (!kind(s) || !ridden(SegmentProgressOf(s))) return false;
    }
    return true;
}

const RouteChallenge* ChallengeAt(int i) {
    if (routeChallengeTable == nullptr || i < 0 || i >= kRouteChallengeCapacity) return nullptr;
    return &routeChallengeTable[i];
}

void AwardChallenge(int i, const RouteChallenge& c, bool national) {
    // A nonzero state makes CheckRouteChallenges skip this row from now on, so each challenge is
    // awarded once.
    gD.challengeState[i] = static_cast<s16>(TodayDate());
    const TableText name = CopyTableText(c.name, sizeof c.name);
    char line[256];
    char note[256];
    // The national form also names the two end stations in the notification; the private form
    // gives only the challenge name.
    if (national) {
        // minuteOfDay is split into hours and minutes; for example, 605 prints as 10:05.
        std::snprintf(line, sizeof line, "%02d:%02d チャレンジZelmarin「国鉄 %s」踏破", gD.minuteOfDay / 60,
                      gD.minuteOfDay % 60, name.s);
        std::snprintf(note, sizeof note, "%s（%s－%s）を踏破しました", name.s, StationName(c.startStation).s,
                      StationName(c.endStation).s);
    } else {
        std::snprintf(line, sizeof line, "%02d:%02d チャレンジZelmarin「%s」踏破", gD.minuteOfDay / 60,
                      gD.minuteOfDay % 60, name.s);
        std::snprintf(note, sizeof note, "%sを踏破しました", name.s);
    }
    PushTicker(line, kChallengeColour);
    PushNotification(note, ChallengeNotification, 0);
}

// Clamps a 64-bit total into the int range; for example, 3000000000 becomes 2147483647.
int ToLength(long long total) {
    if (total > 2147483647LL) return 2147483647;
    if (total < -2147483647LL) return -2147483647;
    return static_cast<int>(total);
}

} // namespace

// Levels 1 to 3 have fixed tints. Level 0 and any other value are grey under the daylight rule and
// otherwise share level 1's tint.
std::int32_t MunicipalityTint(int level) {
    switch (level) {
    case 1: return MakeColor(255, 255, 150);
    case 2: return MakeColor(255, 202, 150);
    case 3: return MakeColor(255, 150, 150);
    default: return gD.traversalRule == PassThroughInDaylight ? MakeColor(223, 223, 223) : MakeColor(255, 255, 150);
    }
}

int DrawMunicipalityOverlay(int municipality, int level) {
    // Out-of-range arguments return -1 without calling the painter.
    if (level < 0 || level > 3) return -1;
    if (municipality < kMunicipalityFirst || municipality > kMunicipalityLast) return -1;
    municipalityPainter(municipality, MunicipalityTint(level));
    return 0;
}

void RecordMunicipalityVisit(int municipalityArg, int levelArg) {
    const short m = static_cast<short>(municipalityArg);
    const short level = static_cast<short>(levelArg);
    if (m < kMunicipalityFirst || m > kMunicipalityLast) return;
    if (level < 0 || level >= kTraversalLevels) return;
    // An existing date is never overwritten, so each level keeps the date of its first visit.
    if (IsRecorded(level, m)) return;
    // Under the daylight rule, getting on or off and using a facility count by day or
    // at the inn only.
    if (gD.traversalRule == PassThroughInDaylight && level >= 2 && CheckDaylightNow() != 0 &&
        gD.situation != AtInn)
        return;

    gD.municipalityVisit[level][m] = static_cast<s16>(TodayDate());
    // The counts the statistics column shows follow every visit recorded, of any
    // level, as the set-up of a continued journey counts them from the dates.
    CountConquest();
    // When a higher level is already recorded, the overlay keeps that level's tint and nothing is
    // announced. For example, a level 1 visit after a level 2 one only stores its date and
    // recounts.
    for (int higher = level + 1; higher < kTraversalLevels; ++higher) {
        if (IsRecorded(higher, m)) return;
    }
    DrawMunicipalityOverlay(m, level);
    // Only the level the traversal rule asks for is announced and logged.
    if (level != gD.traversalRule) return;

    const TableText prefix = MunicipalityPrefix(m);
    char head[64];
    // The prefix is followed by a space only when it is not empty.
    std::snprintf(head, sizeof head, "%s%s", prefix.s, prefix.s[0] != '\0' ? " " : "");
    char text[256];
    std::snprintf(text, sizeof text, "%s%s %sしました", head, MunicipalityName(m).s, kLevelVerbs[level]);
    PushNotification(text, MunicipalityNotification, 0);
    char line[512];
    // The log line adds the count at this level, the two rule counters and the level 3 count.
    std::snprintf(line, sizeof line, "》%s  %d (%d,%d,%d)", text, gD.visitCounts[level], gD.ruleProgressCount,
                  gD.stopProgressCount, gD.visitCounts[3]);
    LogGameEventAlways(line);
}

// Per municipality, a level 3 record counts in neither counter and a level 2 record counts in
// stopProgressCount. Otherwise ruleProgressCount counts the municipality when the rule's level
// (for rules 0 and 1) or level 0 (for rules 2 and 3) is recorded. For example, under rule 2 a
// municipality with levels 0 and 2 adds 1 to stopProgressCount only.
void CountConquest() {
    for (int j = 0; j < kTraversalLevels; ++j) gD.visitCounts[j] = 0;
    gD.ruleProgressCount = 0;
    gD.stopProgressCount = 0;
    const int rule = gD.traversalRule;
    for (int m = kMunicipalityFirst; m <= kMunicipalityLast; ++m) {
        int a = 0;
        int b = 0;
        for (int j = 0; j < kTraversalLevels; ++j) {
            if (!IsRecorded(j, m)) continue;
            ++gD.visitCounts[j];
            // Later levels override a and b, because j rises; the highest recorded level decides.
            if (j < 2 && j == rule) a = 1;
            if (j == 0 && rule > 1) a = 1;
            if (j == 2) {
                a = 0;
                b = 1;
            }
            if (j == 3) {
                a = 0;
                b = 0;
            }
        }
        gD.ruleProgressCount = static_cast<s16>(gD.ruleProgressCount + a);
        gD.stopProgressCount = static_cast<s16>(gD.stopProgressCount + b);
    }
}

void CheckRouteChallenges() {
    // An unsupported goal mode counts no segment as ridden: no challenge is awarded.
    if (!IsSupportedGoalMode()) return;
    // National challenges occupy rows 1..43; ChallengeAt still rejects rows beyond the table's
    // capacity.
    for (int i = 1; i <= 43; ++i) {
        const RouteChallenge* c = ChallengeAt(i);
        if (c == nullptr || gD.challengeState[i] != 0) continue;
        // Photographs of both end stations are checked before any segment is read.
        if (!IsPhotographed(c->startStation) || !IsPhotographed(c->endStation)) continue;
        if (AllSegmentsRidden(*c, place_ranges::IsNationalProgressSegment, NationalRidden)) AwardChallenge(i, *c, true);
    }
    // Private challenges occupy rows 71..116 with 97..100 left out; rows with number 0 or a
    // negative offerWord are also skipped.
    for (int i = 71; i <= 116; ++i) {
        if (i >= 97 && i <= 100) continue;
        const RouteChallenge* c = ChallengeAt(i);
        if (c == nullptr || c->number == 0 || c->offerWord < 0 || gD.challengeState[i] != 0) continue;
        if (!IsPhotographed(c->startStation) || !IsPhotographed(c->endStation)) continue;
        if (AllSegmentsRidden(*c, place_ranges::IsPrivateProgressSegment, PrivateRidden)) AwardChallenge(i, *c, false);
    }
}

// A segment with a negative line counts in neither length.
bool CountsInNationalLength(int segment, const SegmentRecord& record) {
    return record.line >= 0 && place_ranges::IsNationalProgressSegment(segment);
}

bool CountsInPrivateLength(int segment, const SegmentRecord& record) {
    return record.line >= 0 && place_ranges::IsPrivateProgressSegment(segment);
}

NetworkLengths SumNetworkLengths(const SegmentRecord* segments, int count) {
    long long national = 0;
    long long other = 0;
    // Row 0 is never summed, and a count of 1 or less gives two zero lengths.
    for (int s = 1; s < count; ++s) {
        if (CountsInNationalLength(s, segments[s])) national += segments[s].length;
        if (CountsInPrivateLength(s, segments[s])) other += segments[s].length;
    }
    return {ToLength(national), ToLength(other)};
}

void LogDataStatistics() {
    char line[128];
    std::snprintf(line, sizeof line, "データVer.：　%5d", gD.dataVersion);
    LogDetail(line);

    // With no segment table loaded the count is 0, so both lengths are stored as 0.
    const NetworkLengths lengths = SumNetworkLengths(segmentTable, segmentTable != nullptr ? kSegmentCapacity : 0);
    gD.nationalLinesLength = lengths.national;
    gD.privateLinesLength = lengths.privateLines;
    // Lengths are in tenths of a kilometre; for example, 12345 prints as 1234.5 km.
    std::snprintf(line, sizeof line, "道内国鉄　：　%5d.%d km", gD.nationalLinesLength / 10,
                  gD.nationalLinesLength % 10);
    LogDetail(line);
    std::snprintf(line, sizeof line, "道内私鉄等：　%5d.%d km", gD.privateLinesLength / 10,
                  gD.privateLinesLength % 10);
    LogDetail(line);
}
