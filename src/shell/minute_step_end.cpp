// The minute step's milestones and line targets, the settlement when money runs
// short, the goal and failure tests, the money refresh and the window title.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "assets/asset_load.h"
#include "data/game_state.h"
#include "data/options_file.h"
#include "kit/kit_clock.h"
#include "kit/kit_color.h"
#include "kit/kit_sound.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/place_ranges.h"
#include "rules/settlement.h"
#include "rules/table_access.h"
#include "shell/journey_setup.h"
#include "shell/minute_step_parts.h"
#include "shell/startup.h"

namespace {

// Milestone lists.
constexpr int kAdmissionList = 0;
constexpr int kStampList = 1;
constexpr int kBentoList = 2;
constexpr int kChallengeList = 4;
constexpr int kExcursionList = 5;
constexpr int kMunicipalityList = 6;
// Entry 24 is used in two lists: the challenge list and the municipality list.
constexpr int kCompleteEntry = 24;          // entry of the complete challenge and of all municipalities

// The visit count that completes the all-municipalities goal.
constexpr int kAllMunicipalities = 212;
// The finish station is the start station.
constexpr int kFinishStation = place_ranges::kStartStation;
constexpr int kFinishJingle = 29;           // file number in the music folder
constexpr int kNationalLinesReward = 5000;
constexpr int kPrivateLinesReward = 2500;

// Rule words of the municipality messages.
const char* const traversalRuleWord[4] = {"通過", "通過", "乗降", "利用"};

// A rule outside 0-3 prints an empty word.
const char* RuleWord(int rule) { return rule >= 0 && rule <= 3 ? traversalRuleWord[rule] : ""; }

void JournalLine(const char* text, int r, int g, int b) { AddJournalEntry(text, MakeColor(r, g, b)); }

// Pays milestone i of list L once: false when it was paid before (or lies past the
// list's end, where no reward is kept).
bool PayMilestone(int list, int i, int* reward) {
    // An index past the list is never paid or marked. A nonzero date means the milestone was
    // already paid.
    if (i < 0 || i >= kMilestonesPerList) return false;
    if (gD.milestoneDates[list][i] != 0) return false;
    *reward = gD.milestoneRewards[list][i];
    PostMoney(kMoneyIncome, *reward);
    // The date is stored as month * 100 + day, such as 806.
    gD.milestoneDates[list][i] = static_cast<s16>(MinuteStepDate());
    return true;
}

// Every tenth item of a collection (admission tickets, stamps).
void EveryTenth(int count, int list, const char* journal, const char* notice, NotificationKind kind, int r, int g,
                int b) {
    // A count of 30 pays entry 2, once. Counts that are not multiples of 10 do nothing.
    if (count <= 0 || count % 10 != 0) return;
    int reward = 0;
    if (!PayMilestone(list, count / 10 - 1, &reward)) return;
    char line[256];
    std::snprintf(line, sizeof line, journal, count, reward);
    JournalLine(line, r, g, b);
    std::snprintf(line, sizeof line, notice, count);
    PushNotification(line, kind, reward);
}

// A milestone reached in passing: caught while the count is up to `slack` past it.
void CaughtTenth(int count, int slack, int list, const char* journal, const char* notice, NotificationKind kind, int r,
                 int g, int b) {
    // A count of 23 with slack 3 gives 23 % 10 = 3, which is within the slack, so entry 1 is paid
    // and the messages say 20. Counts of 5 or less are ignored, and so are remainders above the
    // slack.
    if (count <= 5 || count % 10 > slack) return;
    int reward = 0;
    if (!PayMilestone(list, count / 10 - 1, &reward)) return;
    char line[256];
    std::snprintf(line, sizeof line, journal, count / 10 * 10, reward);
    JournalLine(line, r, g, b);
    std::snprintf(line, sizeof line, notice, count / 10 * 10);
    PushNotification(line, kind, reward);
}

void FerryStamps() {
    // The award has three stages: 0, 1 and 2. If the count jumps above 6 in one minute, both
    // rewards are paid in that same minute.
    if (gD.ferryStampAward >= 2) return;
    int n = 0;
    // The ferry's places but the last.
    for (int place = place_ranges::kFerryPlace; place < place_ranges::kFerryPlaceLast; ++place) {
        if (gD.stamped[place] > 0) ++n;
    }
    if (gD.ferryStampAward < 1 && n > 4) {
        PostMoney(kMoneyIncome, 5000);
        gD.ferryStampAward = 1;
        JournalLine("☆ 青函連絡船のスタンプを 5個収集しました（＋5000円）", 79, 143, 0);
        PushNotification("青函連絡船スタンプ 5個収集達成", FerryStampNotification, 5000);
    }
    if (gD.ferryStampAward < 2 && n > 6) {
        PostMoney(kMoneyIncome, 10000);
        gD.ferryStampAward = 2;
        JournalLine("☆ 青函連絡船のスタンプをすべて収集しました（＋10000円）", 79, 143, 0);
        PushNotification("青函連絡船スタンプ完全収集達成", FerryStampNotification, 10000);
    }
}

void CompleteChallenge() {
    // Paid only when the completed count is positive and equals the target.
    if (gD.linesCompletedCount <= 0 || gD.linesCompletedCount != gD.linesToComplete) return;
    int reward = 0;
    if (!PayMilestone(kChallengeList, kCompleteEntry, &reward)) return;
    char line[256];
    std::snprintf(line, sizeof line, "☆ チャレンジZelmarinで全路線踏破を達成しました（＋%d円）", reward);
    JournalLine(line, 239, 15, 63);
    PushNotification("チャレンジZelmarin 全路線踏破達成", ChallengeDoneNotification, reward);
}

void Excursions() {
    const int k = gD.excursionCount;
    if (k <= 0 || k % 5 != 0) return;
    int reward = 0;
    if (!PayMilestone(kExcursionList, k / 5 - 1, &reward)) return;
    // The milestone is marked before this test, so an entry with no reward is passed silently and
    // never retried.
    if (reward <= 0) return;
    char line[256];
    std::snprintf(line, sizeof line, "☆ 訪れた周遊指定地が %d箇所に到達しました（＋%d円）", k, reward);
    JournalLine(line, 223, 0, 159);
    std::snprintf(line, sizeof line, "周遊指定地 %d箇所到達", k);
    PushNotification(line, ExcursionNotification, reward);
}

int TraversalRule() { return TraversalRuleOf(gD.traversalRule); }

// The municipality rewards grow with a stricter traversal rule.
int RuleMultiplier(int rule) { return rule == 0 ? 2 : rule + 1; }

void Municipalities() {
    const int rule = TraversalRule();
    const int k = gD.visitCounts[rule];
    if (k <= 0 || k % 10 != 0) return;
    const int i = k / 10 - 1;
    // Past the list's end, or already dated: nothing happens.
    if (i >= kMilestonesPerList || gD.milestoneDates[kMunicipalityList][i] != 0) return;
    const int f = RuleMultiplier(rule);
    const s16* rewards = gD.milestoneRewards[kMunicipalityList];
    bool pay = true;
    int reward = 0;
    // An empty entry pays nothing under rules 0-1. Under rules 2-3 it uses the nearest earlier
    // positive entry, or 1000 if there is none. Rule 3 with an earlier entry of 3000 pays 3000 * 4
    // / 2 = 6000.
    if (rewards[i] >= 1) {
        reward = rewards[i] * f / 2;
    } else if (rule <= 1) {
        pay = false;
    } else {
        int w = 1000;
        for (int j = i; j >= 0; --j) {
            if (rewards[j] > 0) {
                w = rewards[j];
                break;
            }
        }
        reward = w * f / 2;
    }
    if (pay) {
        PostMoney(kMoneyIncome, reward);
        char line[256];
        std::snprintf(line, sizeof line, "☆ 踏破(%s)した市町村数が %d箇所に到達しました（＋%d円）", RuleWord(rule), k, reward);
        JournalLine(line, 231, 159, 0);
        std::snprintf(line, sizeof line, "踏破(%s)市町村 %d箇所到達", RuleWord(rule), k);
        PushNotification(line, MunicipalityCountNotification, reward);
    }
    // The date is set even when nothing was paid, so the same count is not tried again.
    gD.milestoneDates[kMunicipalityList][i] = static_cast<s16>(MinuteStepDate());
}

// Where and when the goal was fulfilled, for a traveller on the move: the end of the
// current leg (on the next trip day when it lies after midnight and the next stop
// is still before it).
void GoalRecordOnTheMove(int station) {
    gD.goalTripDay = gD.tripDay;
    gD.goalMinute = gD.arrivalMinute >= 0 ? gD.arrivalMinute : gD.nextStopMinute;
    // An arrival at 1450 with the next stop at 1430 gives the next trip day, minute 10. With the
    // next stop at 1440 or later, the minute is still reduced but the day stays.
    if (gD.goalMinute > 1439) {
        if (gD.nextStopMinute < 1440) ++gD.goalTripDay;
        gD.goalMinute -= 1440;
    }
    gD.goalStation = station;
}

void AllMunicipalitiesDone() {
    const int rule = TraversalRule();
    // A nonzero municipalitiesDone means this goal was already handled. It is set to 2 here, and
    // GoalFulfilled tests for above 1.
    if (gD.municipalitiesDone != 0 || gD.visitCounts[rule] != kAllMunicipalities) return;
    if (gD.milestoneDates[kMunicipalityList][kCompleteEntry] != 0) return;
    const int reward = gD.milestoneRewards[kMunicipalityList][kCompleteEntry] * RuleMultiplier(rule) / 2;
    PostMoney(kMoneyIncome, reward);
    gD.municipalitiesDone = 2;
    gD.milestoneDates[kMunicipalityList][kCompleteEntry] = static_cast<s16>(MinuteStepDate());
    char line[256];
    std::snprintf(line, sizeof line, "☆ おめでとうございます。道内全市町村踏破(%s)を達成しました（＋%d円）", RuleWord(rule),
                  reward);
    JournalLine(line, 239, 127, 31);
    std::snprintf(line, sizeof line, "道内全市町村踏破(%s)達成 おめでとう", RuleWord(rule));
    PushNotification(line, MunicipalitiesDoneNotification, reward);
    // When stopped or at the inn, the goal is recorded at the present place and minute. On the
    // move, it is recorded at the move's origin under the get-on-or-off rule, and at the next
    // station otherwise.
    if (gD.situation <= StoppedAtStation || gD.situation == AtInn) {
        gD.goalTripDay = gD.tripDay;
        gD.goalMinute = gD.minuteOfDay;
        gD.goalStation = gD.currentStation;
    } else {
        GoalRecordOnTheMove(rule == GetOnOrOff ? gD.moveOrigin : gD.nextStation);
    }
}

// Ridden length counted under the journey's line-goal mode; -1 for another mode.
int RiddenUnderGoalMode() {
    switch (gD.lineGoalMode) {
    case LineGoalAnyRide: return gD.riddenLengthByMode[0];
    case LineGoalRemainderTwo: return gD.riddenLengthByMode[1];
    case LineGoalTensDigit: return gD.riddenLengthByMode[2];
    case LineGoalExactlyTwelve: return gD.riddenLengthByMode[3];
    default: return -1;
    }
}

void NationalLines() {
    if (gD.nationalLinesDone != 0) return;
    const int ridden = RiddenUnderGoalMode();
    // Also returns here for an unknown mode, where ridden is -1.
    if (ridden < 0 || ridden < gD.nationalLinesLength) return;
    gD.nationalLinesDone = 2;
    if (GoalType == AllLines) GoalRecordOnTheMove(gD.nextStation);
    PostMoney(kMoneyIncome, kNationalLinesReward);
    char line[256];
    std::snprintf(line, sizeof line, "☆ おめでとうございます。道内国鉄完乗を達成しました（＋%d円）", kNationalLinesReward);
    JournalLine(line, 16, 144, 80);
    PushNotification("道内国鉄完乗達成 おめでとう", LinesDoneNotification, kNationalLinesReward);
}

void PrivateLines() {
    if (gD.privateLinesDone != 0) return;
    const s32* c = gD.riddenLengthByClass;
    long long ridden;
    switch (gD.lineGoalMode) {
    case LineGoalAnyRide:
    // The three class lengths are summed as long long, so adding three 32-bit values cannot
    // overflow.
    case LineGoalRemainderTwo: ridden = static_cast<long long>(c[2]) + c[0] + c[4]; break;
    case LineGoalTensDigit:
    case LineGoalExactlyTwelve: ridden = static_cast<long long>(c[3]) + c[1] + c[5]; break;
    default: return;
    }
    // The target is the private length less its excluded part.
    if (ridden < static_cast<long long>(gD.privateLinesLength) - gD.privateLinesExcluded) return;
    gD.privateLinesDone = 2;
    if (GoalType == AllLines) GoalRecordOnTheMove(gD.nextStation);
    PostMoney(kMoneyIncome, kPrivateLinesReward);
    char line[256];
    std::snprintf(line, sizeof line, "☆ おめでとうございます。道内私鉄等完乗を達成しました（＋%d円）", kPrivateLinesReward);
    JournalLine(line, 16, 144, 80);
    PushNotification("道内私鉄等完乗達成 おめでとう", LinesDoneNotification, kPrivateLinesReward);
}

// Seconds since 1970 of the wall clock (fixed in tests and headless runs).
s64 CalendarTimeNow() {
    KitDateTime now;
    KitGetDateTime(&now);
    std::tm t = {};
    t.tm_year = now.year - 1900;
    t.tm_mon = now.month - 1;
    t.tm_mday = now.day;
    t.tm_hour = now.hour;
    t.tm_min = now.minute;
    t.tm_sec = now.second;
    // tm_isdst -1 lets mktime decide daylight saving for the local date.
    t.tm_isdst = -1;
    return static_cast<s64>(std::mktime(&t));
}

void RecordFinish() {
    gD.finishTripDay = gD.tripDay;
    gD.finishMinute = gD.minuteOfDay;
    gD.finishTime = CalendarTimeNow();
}

void PlayFinishJingle() {
    const int h = MusicSound(kFinishJingle);
    // A handle of 0 or below means there is no sound to play.
    if (h <= 0) return;
    KitSetSoundVolume(h, MusicVolume());
    KitPlaySound(h, 0);
}

void SettleRouteSlot(int slot, const char* format) {
    // The slot's fare is booked as an expense, and the journal line shows the slot number.
    const int fare = SettleRouteTicket(slot, 0, 0);
    PostMoney(kMoneyExpense, fare);
    char line[128];
    std::snprintf(line, sizeof line, format, slot);
    JournalLine(line, 8, 64, 64);
}

bool GoalFulfilled() {
    if (GoalType == AllMunicipalities) return gD.municipalitiesDone > 1;
    // A lines goal needs both flags at 2, or national lines only when nationalOnly is 1.
    return gD.nationalLinesDone > 1 && (gD.privateLinesDone > 1 || gD.nationalOnly == 1);
}

void ReachGoal() {
    // Once settled, later minutes only renew the offer (step 28 clears it every minute) or,
    // without manual finish, end the run.
    if (gD.goalCompleted == 1) {
        // Finished earlier with the finish left to the player.
        if (Options.manualFinish == 1) {
            gD.finishOffered = 1;
        } else {
            RunPhase = GoalReachedNow;
            RecordFinish();
        }
        return;
    }
    // Route slots 1-4 and the charge tickets are settled before money is counted. If that uses up
    // the money, the goal is not reached and the test in step 28 fails the run.
    for (int slot = 1; slot <= 4; ++slot) {
        if (gD.pathLength[slot] > 0) SettleRouteSlot(slot, "きっぷを精算しました(%d)");
    }
    if (gD.chargePathLength > 0) PostMoney(kMoneyExpense, SettleChargeTickets(0));
    RefreshMoneyLeft();
    if (gD.moneyLeft <= 0) return;
    // With a manual finish, the goal is kept as reached and offered, and the jingle plays.
    // Otherwise the phase ends the loop.
    if (Options.manualFinish == 1) {
        gD.goalCompleted = 1;
        gD.finishOffered = 1;
        PlayFinishJingle();
    } else {
        RunPhase = GoalReachedNow;
    }
    RecordFinish();
    JournalLine(GoalType == AllMunicipalities ? "おめでとうございます。全市町村完全踏破を達成しました"
                                          : "おめでとうございます。完乗を達成しました",
            240, 32, 32);
}

} // namespace

// ---- Step 18: milestones and line targets ----

void StepAchievements() {
    EveryTenth(gD.admissionTicketCount, kAdmissionList, "☆ 入場券が %d枚に到達しました（＋%d円）", "入場券 %d枚到達", AdmissionTicketNotification, 0,
               159, 111);
    EveryTenth(gD.stampCount, kStampList, "☆ スタンプが %d個に到達しました（＋%d円）", "スタンプ %d個到達", StampNotification, 63, 127, 0);
    FerryStamps();
    CaughtTenth(gD.shopsUsedCount, 4, kBentoList, "☆ 駅弁が %d種に到達しました（＋%d円）", "駅弁 %d種到達", BentoNotification, 0, 111,
                143);
    CaughtTenth(gD.linesCompletedCount, 3, kChallengeList, "☆ チャレンジZelmarin踏破路線が %d区間に到達しました（＋%d円）",
                "チャレンジZelmarin %d区間到達", ChallengeSectionNotification, 239, 15, 63);
    CompleteChallenge();
    Excursions();
    if (GoalType == AllMunicipalities) {
        Municipalities();
        AllMunicipalitiesDone();
    }
    NationalLines();
    PrivateLines();
}

// ---- Step 28: settlement when money runs short, the goal and the failures ----

void StepSettlementAndEndTests() {
    // When money after settlement would be below 1, every unsettled ticket except the selected one
    // is settled now.
    if (gD.moneyAfterSettlement < 1) {
        for (int slot = 1; slot <= 4; ++slot) {
            if (slot != gD.selectedTicket && gD.pathLength[slot] > 0)
                SettleRouteSlot(slot, "使用中でない未精算きっぷを精算しました(%d)");
        }
    }
    // The offer lasts only for this minute. ReachGoal sets it again while the goal conditions
    // still hold.
    gD.finishOffered = 0;
    // The journey ends once: a phase set earlier (also by the main loop) stays.
    if (RunPhase != Playing) return;

    if (gD.situation <= FerryWaitingRoom && gD.openDialog == NoDialog && gD.currentStation == kFinishStation &&
        GoalFulfilled())
        ReachGoal();

    // These tests run after the goal test, so they can replace a phase it set in the same minute.
    if (gD.moneyLeft < 1 || gD.health < 1) {
        RunPhase = FailedNow;
        JournalLine(gD.moneyLeft < 1 ? "所持金がなくなりました。残念ですが、旅を終了します"
                                 : "健康が極度に悪化しました。残念ですが、旅を終了します",
                32, 0, 0);
    }
    // Month 10 or later ends the journey.
    if (gD.month > 9) {
        RunPhase = FailedNow;
        JournalLine("10月になってしまいました。残念ですが、旅を終了します", 32, 0, 0);
    }

    if (RunPhase == GoalReachedNow || RunPhase == FailedNow) {
        // The real station is kept as the move origin before the current station is switched for
        // the region map.
        gD.moveOrigin = gD.currentStation;
        if (gD.mapView != RegionMap) {
            gD.currentStation = gD.mapView == CityMapA ? 57 : 1;
            ChooseMapPictures(RegionMap, gD.mapIsNight, &currentMapPicture, &otherMapPicture);
            gD.mapView = RegionMap;
        }
    }
}

// ---- Step 29: the money words and the window title ----

void StepMoneyAndWindowTitle() {
    // Money totals are reloaded before the title is built.
    ReloadMoneyTotals();
    char text[256];
    std::snprintf(text, sizeof text, "%s  %d日目", StationName(gD.currentStation).s, gD.tripDay);
    // The title text is copied with a 128-byte bound, and any Shift JIS character that would not
    // fit is dropped.
    CopyShiftJisText(windowTitleStation, 128, text);
    windowTitleTail[0] = '\0';
    // Replay runs get a marker after the title.
    if (Options.ReplayMode > 0) CopyShiftJisText(windowTitleTail, sizeof windowTitleTail, "【再現実行】");
    SetJourneyWindowTitle();
}
