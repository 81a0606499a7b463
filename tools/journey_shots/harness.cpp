// The prepared screens of journey_shots --harness, and the frame hook that takes the
// pictures of the side screens (save screen and ending).
//
// Each prepared screen starts from the new journey at its start station at noon, sets
// the words of the game state that choose the screen (situation, action panel, open
// dialog and what they show), and draws frames the way the main loop draws them,
// without the dispatch and the minute step. The mouse is moved over a target where
// the screen shows something on hover.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "data/settings_record.h"
#include "journey_shots.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_window.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "screen/journey_screen.h"
#include "screen/screen_state.h"
#include "shell/dispatch.h"
#include "shell/ending.h"
#include "shell/journey_setup.h"
#include "shell/main_loop.h"
#include "shell/save_screen.h"
#include "shell/startup.h"
#include "shots.h"

namespace {

// ---- Input for the screens ----

void PushEvent(SDL_Event* e) { SDL_PushEvent(e); }

void MoveMouse(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    PushEvent(&e);
}

void Button(int x, int y, bool down) {
    MoveMouse(x, y);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    PushEvent(&e);
}

// ---- The journey screen ----

GameState baseline;
int startStation = 0;

// One frame as the main loop draws it (no dispatch, no minute step).
void DrawFrame() {
    KitProcessMessages();
    DrawFrameBackground();
    DrawMapAndCrossFade();
    RefreshMoneyLeft();
    DrawJourneyScreen();
    FrameCommand = -1;
}

void DrawFrames(int n) {
    for (int i = 0; i < n; ++i) DrawFrame();
}

// Back to the new journey at noon, no press under way, the mouse off every target.
void Restore() {
    gD = baseline;
    ResetMainLoopWords();
    sceneViewState = SceneIdle;
    MoveMouse(1910, 600);
    KitProcessMessages();
}

// The first shop record of a facility type (any station when station is 0), 0 none.
int ShopOf(int facilityType, int itemKind) {
    for (int k = 1; k < gD.shopCount && k < kShopCapacity; ++k) {
        const ShopRecord& s = shopTable[k];
        if (s.facilityType == facilityType && (itemKind < 0 || s.itemKind == itemKind)) return k;
    }
    return 0;
}

int IconOf(int shop) { return shop > 0 ? shopTable[shop].iconNumber : 0; }

// Collected at the start station: got off, ticket, stamp and photo of today.
void CollectAtStart() {
    const int today = gD.month * 100 + gD.dayOfMonth;
    gD.gotOff[startStation] = 11;
    gD.visited[startStation] = 1;
    gD.admissionTicket[startStation] = static_cast<s16>(today);
    gD.stamped[startStation] = static_cast<s16>(today);
    gD.photographed[startStation] = static_cast<s16>(today);
}

// Carried goods for the item row: two meals, a drink, the tea bottle, the water
// flask and a snack.
void CarryGoods() {
    const int meal = ShopOf(7, -1), drink = ShopOf(9, 22), snack = ShopOf(9, 23);
    if (meal > 0) {
        gD.carriedMeals[0] = gD.carriedMeals[1] = static_cast<s16>(meal);
        gD.carriedMealValues[0] = gD.carriedMealValues[1] = static_cast<s16>(IconOf(meal));
        gD.carriedMealMinutes[0] = 480;
        gD.carriedMealMinutes[1] = 300;
    }
    if (drink > 0) {
        gD.carriedDrinks[0] = static_cast<s16>(drink);
        gD.carriedDrinkValues[0] = static_cast<s16>(IconOf(drink));
    }
    if (snack > 0) {
        gD.carriedFoods[0] = static_cast<s16>(snack);
        gD.carriedFoodValues[0] = static_cast<s16>(IconOf(snack));
    }
    gD.teaCarried = 1;
    gD.canteenState = 2;
}

// The first remaining-count badge of the last frame, as a mouse position.
bool BadgePosition(int* x, int* y) {
    for (const RemainingBadgeEntry& e : RemainingBadge) {
        if (e.count >= 1) {
            *x = e.x + 20;
            *y = e.y + 11;
            return true;
        }
    }
    return false;
}

// The map hotspot of a station, as a mouse position.
bool HotspotOf(int station, int* x, int* y) {
    for (int i = 0; i < mapHotspotCount && i < kMapHotspotCapacity; ++i) {
        const MapHotspot& h = MapHotspotTable[i];
        if (h.station == station) {
            *x = (h.x1 + h.x2) / 2;
            *y = (h.y1 + h.y2) / 2;
            return true;
        }
    }
    return false;
}

void SwapDayAndNightMaps() {
    const int day = currentMapPicture;
    currentMapPicture = otherMapPicture;
    otherMapPicture = day;
}

// ---- The journey screen's prepared states ----

int JourneyScreens(const char* goalTag, const char* goalCaption) {
    int taken = 0;
    auto shot = [&](const std::string& name, const std::string& caption) {
        DrawFrames(3);
        TakeShot(name + goalTag, (caption + goalCaption).c_str());
        ++taken;
    };
    auto state = [&](int situation, int panel, int dialog) {
        Restore();
        gD.situation = static_cast<s16>(situation);
        gD.actionPanel = static_cast<s16>(panel);
        gD.openDialog = static_cast<s16>(dialog);
    };
    auto named = [&](int situation, int panel, int dialog) {
        shot(ScreenStateName(situation, panel, dialog), ScreenStateCaption(situation, panel, dialog));
    };

    // The station at noon, with strips of two notifications.
    Restore();
    PushNotification("港野－北浜間に乗車しました", 1, 123);
    PushNotification("☆ 入場券が 10枚に到達しました", 2, 500);
    shot("panel-station-outside-noon", "駅パネル（昼・通知）");
    // The station at night.
    Restore();
    gD.minuteOfDay = 22 * 60 + 30;
    SwapDayAndNightMaps();
    shot("panel-station-outside-night", "駅パネル（夜）");
    SwapDayAndNightMaps();
    if (std::strcmp(goalTag, "") != 0) return taken;

    // The remaining list of a statistics badge, under the mouse.
    Restore();
    DrawFrames(1);
    int bx = 0, by = 0;
    if (BadgePosition(&bx, &by)) {
        MoveMouse(bx, by);
        shot("list-remaining", "残りの一覧（統計の残数）");
    }
    // The station balloon of the region map.
    Restore();
    CollectAtStart();
    int hx = 0, hy = 0;
    if (HotspotOf(startStation, &hx, &hy)) {
        MoveMouse(hx, hy);
        shot("balloon-station", "駅の吹き出し");
    }
    // The item row: the item bubble with the expiry warning of the next slot, the
    // bottle bubble, the stamp card and the admission ticket.
    const struct {
        const char* name;
        const char* caption;
        int slot;
    } pops[] = {
        {"item-bubble", "持ち物の吹き出し", 0},
        {"item-expiry-warning", "消費期限の注意", -1},
        {"item-bottle", "水筒・ボトルの吹き出し", 5},
        {"item-stamp-card", "スタンプ帳", 10},
        {"item-admission-ticket", "入場券", 11},
    };
    for (const auto& p : pops) {
        Restore();
        CollectAtStart();
        CarryGoods();
        // The warning of a meal about to expire shows while its slot is not pointed at.
        if (p.slot < 0) {
            gD.carriedMealMinutes[1] = 8;
        } else {
            MoveMouse(1018 + 74 * p.slot + 32, 931 + 32);
        }
        shot(p.name, p.caption);
    }
    // The photo's result (a recorded journey shows the stamp's) and the ferry's waiting
    // room; the other panels and dialogs are pictured from the recorded journeys.
    state(OutsideGates, StationPanel, StampPhotoResultDialog);
    CollectAtStart();
    gD.confirmWord = 2;
    shot("dialog-photo-result", "記念撮影の結果");
    state(FerryWaitingRoom, InsideStationPanel, NoDialog);
    named(FerryWaitingRoom, InsideStationPanel, NoDialog);
    return taken;
}

// ---- The side screens ----

enum SideScript { kNoScript, kSaveScript, kEndingScript };
SideScript script = kNoScript;
bool endingGoal = false;
bool replayEnding = false;  // the ending of a replayed journey (the last screen of the run)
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

void EndingFrame(int frame) {
    switch (frame) {
    case 3:
        TakeShot(endingGoal ? "ending-goal" : "ending-failure", endingGoal ? "エンディング（達成）" : "エンディング（失敗）");
        ++sideShots;
        if (endingGoal) MoveMouse(780, 124);
        break;
    case 7:
        if (endingGoal) {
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
        if (replayEnding) WriteSheetOnce();
        MoveMouse(1700, 960);
        break;
    case 13: Button(1700, 960, true); break;
    case 14: Button(1700, 960, false); break;
    case 16: Button(1700, 960, true); break;
    case 17: Button(1700, 960, false); break;
    default: break;
    }
}

void RunSaveScreenShots() {
    Restore();
    DrawFrames(2);
    CaptureThumbnail();
    SetSaveLabel();
    script = kSaveScript;
    sideScreenFrameHook = SideScreenShots;
    RunSaveScreen();
    sideScreenFrameHook = nullptr;
    script = kNoScript;
}

void RunEndingShots(bool goal) {
    Restore();
    CollectAtStart();
    CarryGoods();
    if (!goal) {
        gD.health = 0;  // the journey failed for the traveller's health, as its banner says
    } else {
        gD.finishTime = 1700000000;
        gD.finishTripDay = 3;
        gD.finishMinute = 15 * 60 + 20;
        gD.goalTripDay = 3;
        gD.goalMinute = 14 * 60 + 5;
        gD.goalStation = startStation;
        gD.goalCompleted = 1;
    }
    DrawFrames(2);
    KitDeletePicture(backdropPicture);
    backdropPicture = KitMakeScreen(1920, 1024, 0);
    KitCopyTargetArea(0, 0, 1920, 1024, backdropPicture);
    endingGoal = goal;
    script = kEndingScript;
    sideScreenFrameHook = SideScreenShots;
    RunEnding(goal ? GoalReached : Failed);
    sideScreenFrameHook = nullptr;
    script = kNoScript;
}

}  // namespace

void BeginSaveScreenShots() { script = kSaveScript; }
void EndSaveScreenShots() { script = kNoScript; }

void SideScreenShots(int frame) {
    if (script == kSaveScript) {
        SaveScreenFrame(frame);
    } else {
        // The replay's ending: the journey reached it by itself.
        if (script == kNoScript) {
            script = kEndingScript;
            endingGoal = RunPhase == GoalReached;
            replayEnding = true;
        }
        EndingFrame(frame);
    }
}

int RunHarness() {
    startStation = gD.currentStation;
    gD.minuteOfDay = 12 * 60;
    baseline = gD;
    int taken = 0;

    // The title menu's first frame, left by the menu as a file.
    const int title = KitLoadPicture("title_menu.png");
    if (title > 0) {
        KitSetDrawTarget(KitBackBuffer());
        KitDrawPicture(0, 0, title, 0);
        TakeShot("title-menu", "タイトルメニュー");
        KitDeletePicture(title);
        ++taken;
    }
    taken += JourneyScreens("", "");
    RunSaveScreenShots();
    RunEndingShots(false);
    RunEndingShots(true);
    taken += sideShots;

    // The every-line goal loads other pieces: its statistics and badges.
    GoalType = AllLines;
    gD.goalTypeSaved = AllLines;
    baseline.goalTypeSaved = AllLines;
    LoadImagesAndSounds();
    taken += JourneyScreens("-lines-goal", "（全線踏破）");
    return taken;
}
