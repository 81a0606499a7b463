// The inn: the room panel and the front desk.
#include <cstdio>

#include "data/game_state.h"
#include "data/log.h"
#include "kit/kit_color.h"
#include "rules/fares.h"
#include "rules/inn.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/scene_music.h"
#include "rules/timetable.h"
#include "shell/dialog_common.h"
#include "shell/dialogs.h"
#include "shell/ride_words.h"

using namespace dialog;

namespace {

// Colour of the inn's ticker lines and of the check-in journal entry.
constexpr int kInnColour = MakeColor(5, 47, 145);
constexpr int kInnTrack = 15;
// innCountdown is set to this each time the room or the front desk is entered; LeaveRoom sets it
// back to 0.
constexpr int kInnCountdownStart = 7;
constexpr int kLatestWakeMinute = 2040; // 10:00 the next morning
// Minutes in a day; a wake minute of 1440 or more lies on the next day.
constexpr int kNextDay = 1440;
constexpr int kMaxCleanClothes = 9;

// The format must open with two integer fields, because the hour and minute of the clock are
// always passed first.
void PushInnLine(const char* format) {
    char line[128];
    PushTicker(FormatText(line, sizeof line, format, ClockHour(), ClockMinute()), kInnColour);
}

void EnterRoom() {
    gD.actionPanel = InnRoomPanel;
    gD.situation = AtInn;
    gD.situationMinutes = 0;
    gD.restState = RestingAtInn;
}

void LeaveRoom() {
    ClearKeypadMarks();
    gD.confirmWord = 1;
    gD.arrivalMinute = 0;
    gD.innCountdown = 0;
    gD.situation = OutsideGates;
    gD.situationMinutes = 0;
    gD.restState = NotResting;
    gD.openDialog = NoDialog;
    gD.actionPanel = TownPanel;
    // Only minutes 241..719 (04:01 to 11:59) check out; at any other time, e.g. 22:00 (1320), the
    // player just goes out and innStation keeps the booking.
    if (gD.minuteOfDay < 241 || gD.minuteOfDay > 719) {
        PushInnLine("%02d:%02d 宿屋から外出しました");
        return;
    }
    gD.innStation = 0;
    // Breakfast applies while innBreakfast is 0 or 1: fullness +40, capped at 100, so 75 becomes
    // 100.
    if (gD.innBreakfast <= 1) {
        const int fullness = gD.fullness + 40;
        gD.fullness = static_cast<s16>(fullness > 100 ? 100 : fullness);
    }
    // The laundry bag is merged into clean clothes, capped at 9: 6 clean plus 5 in the bag gives
    // 9, and the bag is emptied.
    int clothes = gD.cleanClothes + gD.laundryBag;
    if (clothes > kMaxCleanClothes) clothes = kMaxCleanClothes;
    gD.cleanClothes = static_cast<s16>(clothes);
    gD.laundryBag = 0;
    PushInnLine("%02d:%02d 宿屋をチェックアウトしました");
}

// Wake-up choices: one button at a time.
void ToggleWakeChoice(int button) {
    // Unmarking keeps confirmWord at 2 only while some mark remains; confirmWord 2 is what lets
    // command 48 call Stay.
    if (Marked(button)) {
        gD.keypadMarks[button] = 0;
        gD.confirmWord = AnyMark() ? 2 : 1;
        return;
    }
    // Marking clears every other mark first, so at most one wake choice is marked.
    ClearKeypadMarks();
    gD.keypadMarks[button] = 1;
    gD.confirmWord = 2;
}

// Pays and books the night. False when the place has no inn.
bool CheckIn() {
    const int price = ComputeInnPrice();
    // A negative price from ComputeInnPrice means the place has no inn: it is logged and nothing
    // is paid or booked.
    if (price < 0) {
        char line[128];
        LogGameEvent(FormatText(line, sizeof line, "★★★ 宿屋がありません： %d", gD.currentStation));
        return false;
    }
    PostMoney(0, price);
    gD.innBreakfast = 0;
    gD.innStation = gD.currentStation;
    ++gD.innStayCount;
    ClearTicker();
    PushInnLine("%02d:%02d 宿屋にチェックインしました");
    char text[256];
    AddJournalEntry(FormatText(text, sizeof text, "宿泊料金を支払いました（%d円）%s", price, fareDiscountLabel),
                    kInnColour);
    // Checking in caps healthInterval at 60.
    if (gD.healthInterval > 60) gD.healthInterval = 60;
    return true;
}

void ChooseWakeMinute() {
    for (int button = 1; button <= 9; ++button) {
        // The first marked button 1..9 whose record exceeds 180 wins; an earlier time moves to
        // tomorrow and is capped at 2040, so 420 (07:00) becomes 1860.
        if (!Marked(button) || gD.buttonRecord[button] <= 180) continue;
        int wake = gD.buttonRecord[button];
        if (wake < kNextDay) wake += kNextDay;
        if (wake > kLatestWakeMinute) wake = kLatestWakeMinute;
        gD.wakeMinute = static_cast<s16>(wake);
        break;
    }
    // With no usable choice, a wakeMinute already lying tomorrow stands; one still today becomes
    // 2040.
    if (gD.wakeMinute < kNextDay) gD.wakeMinute = kLatestWakeMinute;
}

// A chosen train that leaves later today is given up; one that leaves tomorrow stays.
void DropTodaysTrain() {
    if (gD.boardingWait == 0) return;
    const StopRecord* stop = StopAt(gD.boardingWait);
    // The departure minute is taken mod 1440: a stop at 1500 gives 60, and at minute 1000 the
    // train is kept because 1000 >= 60.
    if (stop == nullptr || gD.minuteOfDay >= stop->departureMinute % kNextDay) return;
    ClearPlannedTrain();
}

bool Stay() {
    // A stay already booked returns to the room without paying again.
    if (gD.innStation != 0) {
        ClearTicker();
        PushInnLine("%02d:%02d 部屋に戻りました");
    } else if (!CheckIn()) {
        return false;
    }
    ChooseWakeMinute();
    DropTodaysTrain();
    // While in the room arrivalMinute holds the wake minute; LeaveRoom zeroes it.
    gD.arrivalMinute = gD.wakeMinute;
    ClearKeypadMarks();
    gD.innCountdown = kInnCountdownStart;
    EnterRoom();
    gD.openDialog = NoDialog;
    gD.confirmWord = 1;
    RecordFacilityVisit();
    gD.bgmRequest = kInnTrack;
    return true;
}

} // namespace

bool HandleInnRoomPanel(int command) {
    // Command 57 opens the front desk with fresh marks; 51 leaves the room.
    if (command == 57) {
        ClearKeypadMarks();
        gD.innCountdown = kInnCountdownStart;
        gD.confirmWord = 1;
        gD.openDialog = InnFrontDeskDialog;
        return true;
    }
    if (command == 51) {
        LeaveRoom();
        return true;
    }
    return false;
}

bool HandleInnFrontDeskDialog(int command) {
    // Closing restores the station music; if a booking exists, the player goes back into the room
    // with the stored wake minute and the inn track instead.
    if (command == 46 || command == 202) {
        gD.openDialog = NoDialog;
        gD.bgmRequest = PickStationBgm(gD.currentStation);
        ClearKeypadMarks();
        if (gD.innStation > 0) {
            EnterRoom();
            gD.arrivalMinute = gD.wakeMinute;
            gD.innCountdown = kInnCountdownStart;
            gD.bgmRequest = kInnTrack;
            ClearTicker();
            PushInnLine("%02d:%02d 部屋に戻りました");
        }
        gD.confirmWord = 1;
        return true;
    }
    // Commands 49..57 select wake buttons 1..9.
    if (command >= 49 && command <= 57) {
        ToggleWakeChoice(command - 48);
        return true;
    }
    // 48 only acts while a wake choice is marked; a false return from Stay (no inn) leaves the
    // command unhandled.
    if (command == 48 && gD.confirmWord == 2) return Stay();
    return false;
}
