/*
 * Runs the modal save screen, drawn over a copy of the current picture, with a button page (save,
 * quit, back) and a slot page of ten save slots. RunSaveScreen captures the back buffer into
 * screenCopy, resets the single screen state and then loops: count down the banner, draw, read
 * keys and mouse, flip, wait, call the frame hook and pump messages. FrameInput acts on a released
 * key or a clicked item through ActOnItem, which switches pages, saves into a slot or ends the
 * screen.
 */
#include "shell/save_screen.h"

#include <cstdint>
#include <cstdio>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/journey_words.h"
#include "data/log.h"
#include "data/options_file.h"
#include "data/save_game.h"
#include "data/settings_file.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_text.h"
#include "kit/kit_time.h"
#include "kit/kit_window.h"
#include "rules/money.h"
#include "shell/save_slot_tiles.h"
#include "shell/startup.h"

// Called after each flip with the running frame count; while it is set, a headless run still shows
// the screen instead of returning at once.
void (*sideScreenFrameHook)(int frame) = nullptr;

namespace {

constexpr int kFrameWaitMs = 33;
// Origin of the slot page: the hit boxes of MenuItemTable are offsets from this point.
constexpr int kSlotOriginX = 640;
constexpr int kSlotOriginY = 192;

// Items of the two pages.
enum : int {
    kButtonSave = 1,
    kButtonQuit = 2,
    kButtonBack = 3,
    // A slot item minus kItemSlotBack is its slot number and its SaveSlotInfo index: item 85 is
    // slot 1, item 94 slot 10.
    kItemSlotBack = 84,
    kItemSlotFirst = 85,  // slot 1
    kItemSlotLast = 94,   // slot 10
};

// Key commands of the menu keys reader.
enum : int {
    kKeyRight = 207,
    kKeyLeft = 208,
    kKeyTab = 211,
    kKeyEnter = 212,
    kKeyEsc = 255,
};

struct SaveScreen {
    int page;
    int focus;       // -1 none
    int focusShown;  // 0 hidden, 1 shown
    int pressed;     // item of a first click report, -1 none
    // A click report is stored as item + 1000, so it reads the same as a hover report.
    int lastHover;   // item + 1000 of the last hover or click, -1 none
    int heldKey;     // latched key command, -1 none
    int banner;      // frames left of the save banner
    int result;
    int frames;
};

SaveScreen screen = {SaveScreenEnded, -1, 0, -1, -1, -1, 0, 0, 0};

std::uint32_t Colour(int r, int g, int b) { return static_cast<std::uint32_t>(MakeColor(r, g, b)); }

bool IsSlotItem(int item) { return item >= kItemSlotFirst && item <= kItemSlotLast; }

bool SlotPresent(int item) { return IsSlotItem(item) && SaveSlotInfo[item - kItemSlotBack].present != 0; }

// Dropping the pressed item and the focus keeps a half-made click or a focus from the old page
// acting on an item of the new one.
void OpenPage(int page) {
    screen.page = page;
    screen.pressed = -1;
    screen.focus = -1;
    screen.focusShown = 0;
}

// ---- Drawing ----

void DrawButtonBox(int x1, int x2, std::uint32_t colour, int picture) {
    KitDrawBox(x1, 484, x2, 540, colour, 1);
    KitDrawPicture(x1, 484, picture, 1);
}

// Without leave to save, the save button becomes a grey notice and the save banner is not drawn.
void DrawButtons(bool allowed) {
    if (!allowed) {
        KitDrawBox(690, 484, 1110, 540, Colour(207, 207, 207), 1);
        KitDrawText(730, 499, "ここではセーブできません", Colour(143, 143, 143), FontHandles[JNRF28]);
    } else {
        DrawButtonBox(690, 1110, Colour(205, 226, 233), PictureTable[24]);
        if (screen.banner > 0) {
            DrawOutlinedText(690, 550, "■ データをセーブしました ■", Colour(192, 32, 32), FontHandles[JNRF32]);
        }
    }
    DrawButtonBox(1160, 1580, Colour(205, 226, 233), PictureTable[25]);
    DrawButtonBox(1630, 1870, Colour(205, 226, 233), PictureTable[26]);
}

// The item hovered by the mouse, or the shown focus; a hover on another item hides
// the focus.
int HoverOrFocus() {
    // Example: focus shown on Back (3) and the mouse over Quit (hover 1002) gives 2 and hides the
    // focus; with no hover the focus 3 stays.
    int hover = screen.lastHover >= 1000 ? screen.lastHover - 1000 : -1;
    if (screen.focusShown == 0) {
        screen.focus = -1;
        return hover;
    }
    if (hover >= 0 && hover != screen.focus) {
        screen.focusShown = 0;
        return hover;
    }
    return screen.focus;
}

void DrawButtonHover(int item, bool allowed) {
    const std::uint32_t pink = Colour(247, 194, 241);
    if (item == kButtonSave && allowed) DrawButtonBox(690, 1110, pink, PictureTable[24]);
    if (item == kButtonQuit) DrawButtonBox(1160, 1580, pink, PictureTable[25]);
    if (item == kButtonBack) DrawButtonBox(1630, 1870, pink, PictureTable[26]);
}

// The item's box on the slot page (screen coordinates); false for an item without one.
bool SlotBox(int item, int* x, int* y) {
    if (item < 0 || item >= kMenuItemCount) return false;
    const MenuItemRecord& r = MenuItemTable[item];
    if (r.hitX == -1) return false;
    *x = kSlotOriginX + r.hitX;
    *y = kSlotOriginY + r.hitY;
    return true;
}

// The tile of a present slot inside a box of the given colour.
void DrawSlotTile(int item, std::uint32_t boxColour) {
    int bx = 0;
    int by = 0;
    if (!SlotBox(item, &bx, &by)) return;
    const MenuItemRecord& r = MenuItemTable[item];
    DrawSaveSlotTile(bx, by, r.hitWidth, r.hitHeight, SaveSlotInfo[item - kItemSlotBack], boxColour);
}

void DrawSlotPage(int hover) {
    // The slots are scanned once, and again after each save, since SaveIntoSlot clears
    // saveSlotsScanned.
    if (saveSlotsScanned == 0) ScanSaveSlots();
    KitDrawPictureStretched(0, 0, 1920, 1024, PictureTable[31], 0);
    KitDrawPicture(kSlotOriginX, kSlotOriginY, PictureTable[32], 1);
    for (int item = kItemSlotFirst; item <= kItemSlotLast; ++item) {
        if (SlotPresent(item)) DrawSlotTile(item, Colour(240, 240, 240));
    }
    if (hover == kItemSlotBack) KitDrawPicture(kSlotOriginX + 748, kSlotOriginY + 50, PictureTable[30], 1);
    int bx = 0;
    int by = 0;
    if (IsSlotItem(hover) && SlotBox(hover, &bx, &by)) {
        if (SlotPresent(hover)) {
            DrawSlotTile(hover, Colour(247, 194, 241));
        } else {
            const MenuItemRecord& r = MenuItemTable[hover];
            KitDrawBox(bx, by, bx + r.hitWidth, by + r.hitHeight, Colour(247, 194, 241), 1);
            DrawSaveSlotThumbnail(bx, by, 0);
            KitDrawPicture(bx + 2, by + 44, PictureTable[33], 1);
        }
    }
    static const int kBandY[3] = {258, 470, 682};
    for (int k = 0; k < 3; ++k) KitDrawPicture(kSlotOriginX, kSlotOriginY + kBandY[k], PictureTable[27 + k], 1);
}

void DrawFrame() {
    const bool allowed = SavingAllowed() != 0;
    KitSetDrawTarget(KitBackBuffer());
    KitDrawPicture(0, 0, screenCopy, 0);
    KitDrawPicture(0, 0, PictureTable[20], 1);
    KitDrawPicture(125, 484, PictureTable[23], 1);
    DrawButtons(allowed);
    const int hover = HoverOrFocus();
    if (screen.page == SaveButtonPage) {
        DrawButtonHover(hover, allowed);
    } else if (screen.page == SaveSlotPage) {
        DrawSlotPage(hover);
    }
}

// ---- Acting ----

void SaveIntoSlot(int slot) {
    // Money totals are reloaded before the write; the slot is passed as two digits, slot 3 as
    // "03".
    ReloadMoneyTotals();
    char text[8];
    std::snprintf(text, sizeof text, "%02d", slot);
    // The banner is shown only when the write returns 0; the page then returns to the buttons and
    // the slots are marked for a new scan.
    if (WriteSaveGame(text) == 0) screen.banner = kSaveBannerFrames;
    LogMessage("データをセーブしました。");
    OpenPage(SaveButtonPage);
    saveSlotsScanned = 0;
}

// Acts on an item of the current page; 1 when the screen must return at once.
int ActOnItem(int item) {
    if (screen.page == SaveButtonPage) {
        if (item == kButtonBack) {
            // Back ends the loop at its next test with result 0; Quit writes the settings and
            // returns -1 at once through FrameInput.
            screen.page = SaveScreenEnded;
            screen.result = 0;
        } else if (item == kButtonSave) {
            if (SavingAllowed() != 0) OpenPage(SaveSlotPage);
        } else if (item == kButtonQuit) {
            WriteSettings();
            screen.result = -1;
            return 1;
        }
    } else if (screen.page == SaveSlotPage) {
        if (item == kItemSlotBack) {
            OpenPage(SaveButtonPage);
        } else if (IsSlotItem(item)) {
            SaveIntoSlot(item - kItemSlotBack);
        }
    }
    return 0;
}

void ShowFocus(int item) {
    screen.focus = item;
    screen.focusShown = 1;
}

// Acts on a released key: 1 the screen must return at once, 2 Enter acted on the
// focus (no mouse test this frame), else 0.
int ActOnKey(int key) {
    if (key == kKeyEnter) {
        if (screen.focusShown == 0 || screen.focus < 0) return 0;
        // Enter acts only on a shown focus; returning 2 keeps the mouse from also acting in the
        // same frame.
        return ActOnItem(screen.focus) != 0 ? 1 : 2;
    }
    if (screen.page == SaveButtonPage) {
        const bool none = screen.focusShown == 0 || screen.focus < kButtonSave || screen.focus > kButtonBack;
        if (key == kKeyEsc) {
            screen.page = SaveScreenEnded;
            screen.result = 0;
        } else if (key == kKeyTab || key == kKeyRight) {
            // Right and Tab cycle 1, 2, 3, 1 and Left cycles 1, 3, 2, 1; with no button focused,
            // both start on Back.
            ShowFocus(none ? kButtonBack : screen.focus % 3 + 1);
        } else if (key == kKeyLeft) {
            ShowFocus(none ? kButtonBack : (screen.focus + 1) % 3 + 1);
        }
    } else if (screen.page == SaveSlotPage) {
        if (key == kKeyEsc) {
            OpenPage(SaveButtonPage);
        } else if (key == kKeyTab) {
            const bool none = screen.focusShown == 0 || screen.focus < kItemSlotBack || screen.focus > kItemSlotLast;
            // Tab runs from the back item 84 through the slots to 94 and then wraps to 84.
            ShowFocus(none || screen.focus == kItemSlotLast ? kItemSlotBack : screen.focus + 1);
        }
    }
    return 0;
}

// The frame's input: 1 when the screen must return at once.
int FrameInput() {
    const int key = ReadMenuKeys();
    int acted = 0;
    // A key is latched on its first frame and acted on once the reader returns anything else,
    // usually -1 on release; a direct change to another key acts on the old one and latches the
    // new one next frame.
    if (screen.heldKey == -1 && key != -1) screen.heldKey = key;
    if (key != screen.heldKey) {
        const int released = screen.heldKey;
        screen.heldKey = -1;
        acted = ActOnKey(released);
        if (acted == 1) return 1;
    }
    if (acted == 2 || screen.page == SaveScreenEnded) return 0;

    const int page = screen.page;
    const int hit = page == SaveButtonPage ? HitTestSaveButtons() : HitTestMenuItems(2);
    // Hit reports of 1000 or more are hovers of item hit - 1000, reports from 0 up are clicks, and
    // -1 is nothing.
    screen.lastHover = hit >= 1000 ? hit : hit >= 0 ? hit + 1000 : -1;
    if (hit >= 1000) {
        if (screen.pressed >= 0 && hit - 1000 != screen.pressed) screen.pressed = -1;
    } else if (hit >= 0) {
        // With clickOnPress 1 the first click report acts; otherwise the first is remembered and a
        // second report on the same item acts, while hovering another item in between forgets it.
        if (Options.clickOnPress == 1 || hit == screen.pressed) {
            screen.pressed = -1;
            return ActOnItem(hit);
        }
        screen.pressed = hit;
    }
    return 0;
}

}  // namespace

bool JourneySavable() {
    // Saving needs the traveller in a situation up to FerryWaitingRoom in the situation order, no
    // dialog open and the game in its playing phase.
    return gD.situation <= FerryWaitingRoom && gD.openDialog == NoDialog && RunPhase == Playing;
}

int SavingAllowed() {
    return JourneySavable() && Options.ReplayMode == 0 ? 1 : 0;
}

// A 1 makes RunSaveScreen return 0 without drawing a frame when there is no display and no frame
// hook.
int SideScreenUnattended() { return KitIsHeadless() != 0 && sideScreenFrameHook == nullptr ? 1 : 0; }

int SaveScreenPageNow() { return screen.page; }
int SaveScreenBannerLeft() { return screen.banner; }
int SaveScreenFocus() { return screen.focusShown != 0 ? screen.focus : -1; }

int RunSaveScreen() {
    if (screenCopy < 1) screenCopy = KitMakeScreen(1920, 1024, 0);
    KitSetDrawTarget(KitBackBuffer());
    KitCopyTargetArea(0, 0, 1920, 1024, screenCopy);
    screen = SaveScreen{SaveButtonPage, -1, 0, -1, -1, -1, 0, 0, 0};
    if (SideScreenUnattended() != 0) return 0;

    while (screen.page > SaveScreenEnded) {
        if (screen.banner > 0) --screen.banner;
        DrawFrame();
        // FrameInput returns nonzero only after Quit, so this gives -1; a nonzero message pump
        // below gives -2.
        if (FrameInput() != 0) return screen.result;
        KitFlip();
        KitWait(kFrameWaitMs);
        ++screen.frames;
        if (sideScreenFrameHook != nullptr) sideScreenFrameHook(screen.frames);
        if (KitProcessMessages() != 0) return -2;
    }
    return 0;
}
