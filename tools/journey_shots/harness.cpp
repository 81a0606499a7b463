// The prepared screens of journey_shots --harness, the moments of a journey that are
// shot besides the first appearance of each state, and the frame hook that takes the
// pictures of the side screens (save screen and ending).
//
// Every prepared screen is a state the program reaches in play: a journey plan is
// played through the journey screen's pressed-button path (as the demo recorder plays
// one), and each screen is shot at the first moment the journey shows it, with the
// mouse over the target that shows a pop-up. After the plan nobody plays on: the
// traveller stays where the plan left them into the night, a carried meal comes close
// to its expiry, and the traveller, who neither eats nor sleeps at an inn, fails at
// last (the failure ending). Frames are drawn only while a picture is taken; the
// others run in the null drawing mode.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "assets/hit_table.h"
#include "data/game_state.h"
#include "data/options_file.h"
#include "journey_shots.h"
#include "kit/kit_window.h"
#include "screen/journey_screen.h"
#include "screen/picture_buttons.h"
#include "screen/screen_state.h"
#include "shell/journey_setup.h"
#include "shell/main_loop.h"
#include "shell/ranking.h"
#include "shell/replay.h"
#include "shell/save_screen.h"
#include "shots.h"
#include "../demo_recorder/player.h"

namespace {

// ---- Input for the screens ----

void MoveMouse(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void Button(int x, int y, bool down) {
    MoveMouse(x, y);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// Where the mouse rests between pop-ups: over the ticker, which shows nothing on hover.
constexpr int kRestX = 1910;
constexpr int kRestY = 600;

// ---- The states the moments wait for ----

// No press, dispatch or busy activity under way and no map fade: the screen stands.
bool ScreenStands() {
    return PressCountdown == 0 && PendingCommand < 0 && gD.activityMinutesLeft == 0 && gD.mapFadeCounter == 0;
}

// Outside the gates at the station panel with nothing open, on the region map.
bool AtStationPanel() {
    return ScreenStands() && gD.situation == OutsideGates && gD.actionPanel == StationPanel &&
           gD.openDialog == NoDialog && gD.mapView == RegionMap;
}

int NotificationsShown() {
    int n = 0;
    for (int i = 0; i < kNotificationSlots; ++i) n += gD.notifications.kind[i] >= 1 ? 1 : 0;
    return n;
}

// The slot of the item row whose pop-up a moment shows (0-based), and its centre.
bool SlotCentre(int slot, int* x, int* y) {
    *x = 1018 + 74 * slot + 32;
    *y = 931 + 32;
    return true;
}

int CarriedMealSlot() {
    for (int i = 0; i < 2; ++i) {
        if (gD.carriedMeals[i] >= 1) return i;
    }
    return -1;
}

// Notices of the journey shown by day, on the region map with nothing open.
bool NoticesByDay() {
    return ScreenStands() && gD.openDialog == NoDialog && gD.mapView == RegionMap && gD.mapIsNight == 0 &&
           NotificationsShown() >= 1;
}
bool StationAtNight() { return AtStationPanel() && gD.mapIsNight != 0; }

// Halfway through the map's fade between day and night (its counter runs from 1 to
// 2559), with nothing open and nothing pressed.
bool MapMidFade() {
    return PressCountdown == 0 && PendingCommand < 0 && gD.openDialog == NoDialog && gD.mapView == RegionMap &&
           gD.mapFadeCounter >= 1200 && gD.mapFadeCounter <= 1400;
}

bool BadgeShown() {
    if (!AtStationPanel()) return false;
    for (const RemainingBadgeEntry& e : RemainingBadge) {
        if (e.count >= 1) return true;
    }
    return false;
}
bool AimAtBadge(int* x, int* y) {
    for (const RemainingBadgeEntry& e : RemainingBadge) {
        if (e.count >= 1) {
            *x = e.x + 20;
            *y = e.y + 11;
            return true;
        }
    }
    return false;
}

// A station whose balloon has marks to show: a stamp, a photo or an admission ticket.
bool MarkedStation() {
    const int s = gD.currentStation;
    return AtStationPanel() && s > 0 && s < kPlaceCount &&
           (gD.stamped[s] > 0 || gD.photographed[s] > 0 || gD.admissionTicket[s] > 0);
}
bool AimAtStation(int* x, int* y) {
    for (int i = 0; i < mapHotspotCount && i < kMapHotspotCapacity; ++i) {
        const MapHotspot& h = MapHotspotTable[i];
        if (h.station == gD.currentStation) {
            *x = (h.x1 + h.x2) / 2;
            *y = (h.y1 + h.y2) / 2;
            return true;
        }
    }
    return false;
}

bool CarriesMeal() { return AtStationPanel() && CarriedMealSlot() >= 0; }
bool AimAtMeal(int* x, int* y) { return SlotCentre(CarriedMealSlot(), x, y); }

bool CarriesBottle() {
    return AtStationPanel() && (gD.teaCarried >= 1 || gD.waterBottleState >= 1 || gD.canteenState >= 1);
}
bool AimAtBottle(int* x, int* y) {
    return SlotCentre(gD.teaCarried >= 1 || gD.waterBottleState >= 1 ? 5 : 6, x, y);
}

bool StampedHere() { return AtStationPanel() && gD.currentStation > 0 && gD.stamped[gD.currentStation] > 0; }
bool AimAtStampCard(int* x, int* y) { return SlotCentre(10, x, y); }

bool TicketHere() { return AtStationPanel() && gD.currentStation > 0 && gD.admissionTicket[gD.currentStation] > 0; }
bool AimAtTicket(int* x, int* y) { return SlotCentre(11, x, y); }

// The photo's result, shown until the player goes on (the photo's minutes may still
// run meanwhile).
bool PhotoResult() {
    return PressCountdown == 0 && PendingCommand < 0 && gD.openDialog == StampPhotoResultDialog &&
           gD.confirmWord == 2;
}

// A carried meal with ten minutes or less left, its slot not pointed at.
bool MealAboutToExpire() {
    if (!ScreenStands() || gD.openDialog != NoDialog) return false;
    for (int i = 0; i < 2; ++i) {
        if (gD.carriedMeals[i] >= 1 && gD.carriedMealMinutes[i] >= 1 && gD.carriedMealMinutes[i] <= 10) return true;
    }
    return false;
}

// The station window with its stamp button showing the stamp already pressed there,
// the labels and the note over the stamp.
bool StampedStampShown() {
    const KeypadButton& b = keypadButtons[kStampButton];
    return PressCountdown == 0 && PendingCommand < 0 && gD.openDialog == StationFacilitiesDialog &&
           gD.activityMinutesLeft == 0 && b.picture >= 1 && b.note[0] != '\0';
}

// ---- Moments ----

const Moment kHarnessMoments[] = {
    {"item-expiry-warning", "消費期限の注意", MealAboutToExpire, nullptr},
    {"notices-day", "通知（昼）", NoticesByDay, nullptr},
    {"panel-station-outside-night", "駅パネル（夜）", StationAtNight, nullptr},
    {"map-fade", "昼夜の切り替え（地図）", MapMidFade, nullptr},
    {"list-remaining", "残りの一覧（統計の残数）", BadgeShown, AimAtBadge},
    {"balloon-station", "駅の吹き出し", MarkedStation, AimAtStation},
    {"item-bubble", "持ち物の吹き出し", CarriesMeal, AimAtMeal},
    {"item-bottle", "水筒・ボトルの吹き出し", CarriesBottle, AimAtBottle},
    {"item-stamp-card", "スタンプ帳", StampedHere, AimAtStampCard},
    {"item-admission-ticket", "入場券", TicketHere, AimAtTicket},
    {"dialog-photo-result", "記念撮影の結果", PhotoResult, nullptr},
    {"dialog-station-stamped", "駅窓口（押印済みのスタンプ）", StampedStampShown, nullptr},
};
constexpr int kHarnessMomentCount = static_cast<int>(sizeof kHarnessMoments / sizeof kHarnessMoments[0]);

const Moment kReplayMoments[] = {{"panel-station-outside-night", "駅パネル（夜）", StationAtNight, nullptr},
                                  {"map-fade", "昼夜の切り替え（地図）", MapMidFade, nullptr}};

// The moment being shot (-1 none) and the frames its state has stood.
int activeMoment = -1;
int settledFrames = 0;

bool MouseMayPoint() {
    // A replay lets the mouse point once no command has come for a while (or while it
    // runs fast).
    return Options.ReplayMode <= 0 || replayIdleFrames >= 60 || FastForward != 0;
}

void EndMoment() {
    if (activeMoment >= 0) MoveMouse(kRestX, kRestY);
    activeMoment = -1;
    settledFrames = 0;
}

// ---- The side screens ----

enum SideScript { kNoScript, kSaveScript, kEndingScript };
SideScript script = kNoScript;
bool endingGoal = false;
int sideShots = 0;

void SaveScreenFrame(int frame) {
    switch (frame) {
    case 3:
        TakeShot("save-screen", "セーブ画面");
        ++sideShots;
        // Where saving is refused (a replay) the save button opens no slot page: back
        // to the journey at once.
        Button(SavingAllowed() != 0 ? 900 : 1750, 512, true);
        break;
    case 4: Button(SavingAllowed() != 0 ? 900 : 1750, 512, false); break;
    case 7: MoveMouse(640 + 19 + 120, 192 + 112 + 100); break;
    case 10:
        TakeShot("save-screen-slots", "セーブ画面（スロット）");
        ++sideShots;
        Button(640 + 748 + 100, 192 + 50 + 20, true);
        break;
    case 11: Button(640 + 748 + 100, 192 + 50 + 20, false); break;
    case 13: Button(1750, 512, true); break;
    case 14: Button(1750, 512, false); break;
    default: break;
    }
}

bool Recordable() { return endingGoal && resultRecordable == 1; }

void EndingFrame(int frame) {
    switch (frame) {
    case 3:
        TakeShot(endingGoal ? "ending-goal" : "ending-failure", endingGoal ? "エンディング（達成）" : "エンディング（失敗）");
        ++sideShots;
        if (Recordable()) MoveMouse(780, 124);
        break;
    case 7:
        // Over the record button the balloon warns before recording; a result that
        // cannot be recorded (a failure, a replayed journey) has neither.
        if (Recordable()) {
            TakeShot("ending-record-balloon", "エンディング（記録の注意）");
            ++sideShots;
        }
        for (int i = 0; i < mapHotspotCount && i < kMapHotspotCapacity; ++i) {
            const MapHotspot& h = MapHotspotTable[i];
            if (h.admissionDate > 0 || h.stampDate > 0 || h.photoDate > 0) {
                MoveMouse((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
                break;
            }
        }
        break;
    case 11:
        TakeShot(endingGoal ? "ending-station-panel" : "ending-station-panel-failure", "エンディング（駅の記録）");
        ++sideShots;
        WriteSheetOnce();
        MoveMouse(1700, 960);
        break;
    case 13: Button(1700, 960, true); break;
    case 14: Button(1700, 960, false); break;
    case 16: Button(1700, 960, true); break;
    case 17: Button(1700, 960, false); break;
    default: break;
    }
}

// Frames a harness runs at most after its plan (the rest of a journey's 70 days at 41
// frames a minute).
constexpr long kFrameLimit = 70L * 1440 * 41;

bool AllHarnessMomentsTaken() {
    for (const Moment& m : kHarnessMoments) {
        if (!ShotTaken(m.name)) return false;
    }
    return true;
}

// While the plan is played every frame is drawn (the save screen it opens shows the
// frame behind it); after it, while nobody plays, only the frames of a moment being
// shot and the last frames of the journey, which the ending fades from.
bool planPlaying = false;

// The harness's frame hook, at the end of every frame of the main loop: the moments,
// the end of the save screen's script once it has run, and the drawing mode of the
// next frame.
void HarnessFrame() {
    MomentsAfterFrame(kHarnessMoments, kHarnessMomentCount);
    MomentsBeforeFrame(kHarnessMoments, kHarnessMomentCount);
    if (script == kSaveScript && ShotTaken("save-screen-slots")) script = kNoScript;
    const bool draw = planPlaying || activeMoment >= 0 || RunPhase != Playing;
    KitSetDrawMode(draw ? kKitDrawRaster : kKitDrawNull);
}

}  // namespace

bool PlayHarnessPlan(const Plan& plan) {
    MoveMouse(kRestX, kRestY);
    script = kSaveScript;  // the plan opens the save screen once
    sideScreenFrameHook = SideScreenShots;
    journeyFrameHook = HarnessFrame;
    planPlaying = true;
    const PlayResult played = PlayJourneyPlan(plan, false);
    planPlaying = false;
    if (played.failed) std::fprintf(stderr, "journey_shots: %s\n", played.failure.c_str());
    std::printf("journey_shots: the plan played to trip day %d %02d:%02d at %d; nobody plays on\n", gD.tripDay,
                gD.minuteOfDay / 60, gD.minuteOfDay % 60, gD.currentStation);
    // Nobody plays on, until the journey ends.
    for (long frame = 0; frame < kFrameLimit && RunPhase < kRunPhaseEnd; ++frame) {
        if (RunMainLoopFrame() == 0) break;
    }
    journeyFrameHook = nullptr;
    KitSetDrawMode(kKitDrawRaster);
    script = kNoScript;
    for (const Moment& m : kHarnessMoments) {
        if (!ShotTaken(m.name)) std::fprintf(stderr, "journey_shots: the journey never showed %s\n", m.name);
    }
    if (!ShotTaken("save-screen-slots")) std::fprintf(stderr, "journey_shots: the save screen was not shot\n");
    return !played.failed && AllHarnessMomentsTaken() && ShotTaken("save-screen-slots");
}

void MomentsBeforeFrame(const Moment* moments, int count) {
    if (activeMoment >= 0) return;
    for (int i = 0; i < count; ++i) {
        const Moment& m = moments[i];
        if (ShotTaken(m.name) || !m.ready()) continue;
        if (m.aim != nullptr) {
            int x = 0;
            int y = 0;
            if (!MouseMayPoint() || !m.aim(&x, &y)) continue;
            MoveMouse(x, y);
        }
        activeMoment = i;
        settledFrames = 0;
        return;
    }
}

int MomentsAfterFrame(const Moment* moments, int count) {
    if (activeMoment < 0 || activeMoment >= count) return 0;
    const Moment& m = moments[activeMoment];
    // The frame just drawn showed the state read before it; a state that has gone (or
    // a pointing mouse the replay has taken back) is tried again at its next moment.
    if (!m.ready() || (m.aim != nullptr && !MouseMayPoint())) {
        EndMoment();
        return 0;
    }
    if (++settledFrames < kSettleFrames) return 0;
    TakeShot(m.name, m.caption);
    EndMoment();
    return 1;
}

const Moment* ReplayMoments(int* count) {
    *count = static_cast<int>(sizeof kReplayMoments / sizeof kReplayMoments[0]);
    return kReplayMoments;
}

void BeginSaveScreenShots() { script = kSaveScript; }
void EndSaveScreenShots() { script = kNoScript; }

void SideScreenShots(int frame) {
    if (script == kSaveScript) {
        SaveScreenFrame(frame);
    } else {
        // The ending: the journey reached it by itself.
        if (script == kNoScript) {
            script = kEndingScript;
            endingGoal = RunPhase == GoalReached;
        }
        EndingFrame(frame);
    }
}

int SideScreenShotCount() { return sideShots; }
