/*
 * Runs the title menu as its own frame loop, then writes the chosen journey's starting values into
 * gD. RunTitleMenu loads the pictures, sets menuMarks from the settings record and fades in. It
 * then loops: DrawMenuFrame paints the current page, MenuFrameInput turns a released key and the
 * hit test into actions through ActOnKey and ActOnItem, and Autoplay may act in place of a player.
 * The file-local Menu record holds the page, focus, pending press and phase, and the loop ends
 * once the phase reaches kPhaseEndAbove. BeginMenuState must run before the input and drawing
 * functions, and DeleteMenuPictures releases what LoadMenuPictures made.
 */
#include "shell/title_menu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/log.h"
#include "data/options_file.h"
#include "data/save_game.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "data/work_files.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_sound.h"
#include "kit/kit_text.h"
#include "kit/kit_time.h"
#include "kit/kit_window.h"
#include "rules/daylight.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/place_ranges.h"
#include "rules/table_access.h"
#include "shell/replay.h"
#include "shell/save_slot_tiles.h"
#include "shell/startup.h"

// Indexed by item number: 1 marks a chosen option, the current step of a volume row, or mute as
// on.
int menuMarks[kMenuMarkCount];

namespace {

using place_ranges::kStartStation;
constexpr int kPhaseRunning = 128;
// The loop runs while the phase is below this. A phase at or above it also makes MenuFrameInput
// skip the hit test, so kPhaseChosen and kPhaseReplay both end the loop and lead to the journey
// set-up.
constexpr int kPhaseEndAbove = 150;
constexpr int kPhaseChosen = 200;
constexpr int kPhaseReplay = 999;  // a replay skips the menu
// Each frame is padded with waits up to at least this many milliseconds.
constexpr int kFrameBudgetMs = 14;

// Item numbers.
enum : int {
    kItemEasy = 4,
    kItemGoalFirst = 5,   // every municipality, traversal rule 0
    kItemGoalLast = 9,    // every line
    kItemMusicNumber = 35,
    // Volume v (1..9) is item kItemMusicNumber + v, so items 36..44. The effect row works the same
    // way from kItemEffectNumber.
    kItemMusicFirst = 36,
    kItemMusicLast = 44,
    kItemEffectNumber = 45,
    kItemEffectFirst = 46,
    kItemEffectLast = 54,
    kItemMute = 55,
    kItemStart = 58,
    kItemLoad = 59,
    kItemQuit = 60,
    kItemCredits = 65,
    kItemLoadBack = 84,
    // A slot item minus kItemLoadBack gives the save slot, so items 85..95 are slots 1..11.
    // SaveSlotInfo is indexed the same way.
    kItemSlotFirst = 85,
    kItemSlotLast = 95,
    kItemCreditsBack = 98,
};

// Key commands of the menu readers.
enum : int {
    kKeyVolumeUp = 203,
    kKeyVolumeDown = 204,
    kKeyEffectUp = 207,
    kKeyEffectDown = 208,
    kKeyMute = 209,
    kKeyTab = 211,
    kKeyEnter = 212,
    kKeyEsc = 255,
};

// Pieces cut from the menu pictures.
enum : int {
    kPieceBack = 5,
    kPieceCheck = 9,
    kPieceOptionFrame = 11,
    kPiecePageBackground = 12,
    kPieceLoadPanel = 15,
    kPieceRowBand = 16,  // 16, 17, 18
    kPieceCredits = 21,
    kPieceMusicKnob = 27,
    kPieceEffectKnob = 28,
    kPieceCount = 30,
};

// The state of one menu run, reset by value in BeginMenuState. focus is the keyboard focus item,
// and focusShown decides whether it is drawn and whether Enter acts on it. pressed holds an item
// whose first hit report awaits a second. lastHover keeps the last hit item as item + 1000, or -1.
// latchedKey is the key code read on the previous frame.
struct Menu {
    int page;
    int focus;
    int focusShown;
    int pressed;
    int lastHover;
    int latchedKey;
    int chosenSlot;
    int phase;
    // X of the opening back picture. The loop decrements it every fifth frame, down to -1920.
    int scroll;
    int frames;
    int loading;        // the start-up's loading picture
    int blend;          // mask of the cross-fades
    int menuData[5];    // MenuData0, 1 and 4
    int openingBack;
    int copyright;
    int pieces[kPieceCount];
    int autoplay;
    int autoplaySlot;
    // Counts Autoplay calls in the continue case. Only the first call opens the load page.
    int autoplayStep;
};

Menu menu;

std::uint32_t Colour(int r, int g, int b) { return static_cast<std::uint32_t>(MakeColor(r, g, b)); }

// Offsets of the load and credits page contents. Item rectangles and marks on those pages are
// relative to them.
int PageOriginX(int page) { return page == MenuLoadPage ? 640 : page == MenuCreditsPage ? 336 : 0; }
int PageOriginY(int page) { return page == MenuLoadPage ? 192 : page == MenuCreditsPage ? 32 : 0; }

// Out-of-range items, including -1 for no item, give nullptr, so callers test the result.
const MenuItemRecord* Item(int item) {
    if (item < 0 || item >= kMenuItemCount) return nullptr;
    return &MenuItemTable[item];
}

bool IsSlotItem(int item) { return item >= kItemSlotFirst && item <= kItemSlotLast; }

// Non-slot items, including -1, give false before SaveSlotInfo is read.
bool SlotPresent(int item) {
    return IsSlotItem(item) && SaveSlotInfo[item - kItemLoadBack].present != 0;
}

// Draws picture over target through the blend mask: border 0 shows it whole, 255
// hides it; without a mask it is mixed by the same amount.
void BlendDraw(int picture, int border) {
    if (menu.blend >= 1) {
        KitDrawPictureWipe(0, 0, picture, menu.blend, border, 255, 1);
        return;
    }
    // Without a mask the alpha is 255 - border: border 0 draws the picture opaque, and border 240
    // leaves it at alpha 15.
    KitSetBlendMode(kKitBlendAlpha, 255 - border);
    KitDrawPicture(0, 0, picture, 1);
    KitSetBlendMode(kKitBlendNormal, 0);
}

// A copy of the back buffer in a new picture.
int CopyScreen() {
    // The caller owns the returned picture. QuitFromMenu deletes it, and LeaveForJourney keeps it
    // as backdropPicture.
    const int copy = KitMakeScreen(1920, 1024, 0);
    KitSetDrawTarget(KitBackBuffer());
    KitCopyTargetArea(0, 0, 1920, 1024, copy);
    return copy;
}

void SetTitleMusicVolume() { KitSetSoundVolume(musicHandles[0], MusicVolume()); }

// Clears all eighteen step marks, then marks one step per row: bgmVolume 4 marks item 39 and
// seVolume 2 marks item 47. A volume outside 1..9 leaves its row unmarked.
void MarkVolumes() {
    for (int i = kItemMusicFirst; i <= kItemMusicLast; ++i) menuMarks[i] = 0;
    for (int i = kItemEffectFirst; i <= kItemEffectLast; ++i) menuMarks[i] = 0;
    if (gC.bgmVolume >= 1 && gC.bgmVolume <= 9) menuMarks[gC.bgmVolume + 35] = 1;
    if (gC.seVolume >= 1 && gC.seVolume <= 9) menuMarks[gC.seVolume + 45] = 1;
}

// Keeps exactly one goal among items 5..9 marked. The callers pass an item in that range.
void MarkGoal(int item) {
    for (int i = kItemGoalFirst; i <= kItemGoalLast; ++i) menuMarks[i] = 0;
    menuMarks[item] = 1;
}

// menuMarks[kItemMute] mirrors gC.muted, and the title music volume is set again at once.
void ToggleMute() {
    gC.muted = gC.muted != 0 ? 0 : 1;
    menuMarks[kItemMute] = gC.muted;
    SetTitleMusicVolume();
}

// The sum is taken in long long so the test cannot overflow. A step that would leave 1..9 is
// dropped, so 9 + 1 stays 9. The marks are rebuilt either way, and the music volume is left to the
// caller.
void StepVolume(std::int32_t* volume, int step) {
    if (*volume + 0LL + step >= 1 && *volume + 0LL + step <= 9) *volume += step;
    MarkVolumes();
}

}  // namespace

void LoadMenuPictures() {
    // The picture the start-up left in backdropPicture becomes the loading picture, before
    // backdropPicture is replaced by OpeningF. It is deleted with the menu pictures.
    menu.loading = backdropPicture;
    for (int n : {0, 1, 4}) {
        char path[64];
        std::snprintf(path, sizeof path, "Tk951MunF\\MenuData%d.png", n);
        menu.menuData[n] = KitLoadPicture(path);
    }
    menu.openingBack = KitLoadPicture("Tk951MunF\\OpeningB.png");
    backdropPicture = KitLoadPicture("Tk951MunF\\OpeningF.png");
    menu.copyright = KitLoadPicture("Tk951MunF\\Copyright.png");
    // A mask already held in musicHandles[blendPicture] is reused. DeleteMenuPictures compares
    // against that handle so it does not delete a shared mask.
    menu.blend = musicHandles[blendPicture] >= 1 ? musicHandles[blendPicture]
                                                 : KitLoadPicture("Tk951MunF\\BlendGraphT.bmp");

    // Indices not cut below stay -1.
    for (int& p : menu.pieces) p = -1;
    const int data0 = menu.menuData[0];
    // Each pass cuts a header piece (0..2) at 80-row steps, a button piece (3..5) at 48-row steps,
    // and a row band (16..18) at 52-row steps. kPieceBack is the third button piece.
    for (int k = 0; k < 3; ++k) {
        menu.pieces[k] = KitCutPicture(data0, 0, 80 * k, 384, 80);
        menu.pieces[3 + k] = KitCutPicture(data0, 0, 256 + 48 * k, 256, 48);
        menu.pieces[kPieceRowBand + k] = KitCutPicture(menu.menuData[4], 0, 100 + 52 * k, 1024, 52);
    }
    menu.pieces[kPieceCheck] = KitCutPicture(data0, 0, 472, 40, 40);
    menu.pieces[kPieceOptionFrame] = KitCutPicture(data0, 384, 128, 640, 128);
    menu.pieces[kPiecePageBackground] = KitCutPicture(data0, 384, 256, 640, 128);
    menu.pieces[kPieceLoadPanel] = KitCutPicture(menu.menuData[4], 0, 256, 1024, 768);
    menu.pieces[kPieceCredits] = KitCutPicture(data0, 0, 736, 308, 32);
    menu.pieces[kPieceMusicKnob] = KitCutPicture(menu.menuData[1], 0, 928, 64, 96);
    menu.pieces[kPieceEffectKnob] = KitCutPicture(menu.menuData[1], 64, 928, 64, 96);
}

// Every handle, including the start-up's loading picture, is set to -1 afterwards.
void DeleteMenuPictures() {
    for (int& p : menu.pieces) {
        KitDeletePicture(p);
        p = -1;
    }
    for (int& p : menu.menuData) {
        KitDeletePicture(p);
        p = -1;
    }
    KitDeletePicture(menu.openingBack);
    KitDeletePicture(menu.copyright);
    KitDeletePicture(menu.loading);
    // A mask shared through musicHandles is left for its owner.
    if (menu.blend != musicHandles[blendPicture]) KitDeletePicture(menu.blend);
    menu.openingBack = menu.copyright = menu.loading = menu.blend = -1;
}

namespace {

// finalPanels picks the wider panel layout with the credits button, used while the menu runs.
// FadeIn uses the narrower one. The opening back is drawn at menu.scroll, so it slides left as the
// loop decrements that value.
void DrawBackground(bool finalPanels) {
    KitSetDrawTarget(KitBackBuffer());
    KitDrawPicture(menu.scroll, -1020, menu.openingBack, 1);
    KitDrawPicture(0, 0, backdropPicture, 1);
    const int frame = menu.pieces[kPieceOptionFrame];
    if (finalPanels) {
        KitDrawPictureStretched(905, 216, 1885, 721, frame, 1);
        KitDrawPictureStretched(905, 721, 1885, 901, frame, 1);
        KitDrawPictureStretched(905, 915, 1885, 969, frame, 1);
        KitDrawPicture(218, 988, menu.pieces[kPieceCredits], 1);
    } else {
        KitDrawPictureStretched(905, 216, 1865, 648, frame, 1);
        KitDrawPictureStretched(905, 661, 1865, 901, frame, 1);
        KitDrawPictureStretched(905, 915, 1865, 969, frame, 1);
    }
}

void FillItemBox(int item, int originX, int originY, std::uint32_t colour) {
    const MenuItemRecord* r = Item(item);
    // hitX -1 marks an item without a rectangle.
    if (r == nullptr || r->hitX == -1) return;
    KitDrawBox(originX + r->hitX, originY + r->hitY, originX + r->hitX + r->hitWidth,
               originY + r->hitY + r->hitHeight, colour, 1);
}

// Covers the easy and goal items 4..9, both step rows and mute. The number items 35 and 45 are
// excluded, so they get no highlight.
bool IsOptionItem(int item) {
    return (item >= kItemEasy && item <= kItemGoalLast) || (item >= kItemMusicFirst && item <= kItemMusicLast) ||
           (item >= kItemEffectFirst && item <= kItemEffectLast) || item == kItemMute;
}

bool IsMainButton(int item) {
    return item == kItemStart || item == kItemLoad || item == kItemQuit || item == kItemCredits;
}

// Clears a 64 by 40 box at the number item's mark, writes the volume in it, then draws the knob at
// scale 0.75 on the step item numberItem + volume. Music volume 3 draws the knob at item 38's
// mark.
void DrawVolume(int numberItem, int volume, int knobPiece) {
    const MenuItemRecord* n = Item(numberItem);
    if (n == nullptr) return;
    const int x = n->markX;
    const int y = n->markY;
    KitDrawBox(x, y - 4, x + 64, y + 36, Colour(240, 240, 240), 1);
    KitDrawTextFormat(x + 22, y - 2, Colour(0, 0, 0), FontHandles[JNRF36], "%d", volume);
    const MenuItemRecord* k = volume >= 1 && volume <= 9 ? Item(numberItem + volume) : nullptr;
    if (k != nullptr) {
        KitDrawPictureRotated(k->markX - 1, k->markY - 1, 0.75, 0.0, menu.pieces[knobPiece], 1, 0);
    }
}

void DrawMainPage(int hoverItem) {
    // Pointing at another item hides the keyboard focus. With nothing pointed at, a shown focus is
    // drawn as if it were pointed at.
    if (menu.focusShown != 0 && hoverItem >= 0 && hoverItem != menu.focus) menu.focusShown = 0;
    if (menu.focusShown != 0 && hoverItem < 0) hoverItem = menu.focus;
    // The pointed-at item gets the highlight box over its rectangle. A button so
    // chosen (the keyboard focus looks pointed at) becomes the focus and shows as the
    // save screen shows its chosen button: the box, and its picture again over it
    // (the three big buttons are drawn below anyway; their pictures leave a rim of
    // the box showing).
    if (IsOptionItem(hoverItem) || IsMainButton(hoverItem)) FillItemBox(hoverItem, 0, 0, Colour(247, 194, 241));
    // Pointing at a main button moves the focus onto it. Enter acts on the focus only while
    // focusShown is set.
    if (IsMainButton(hoverItem)) menu.focus = hoverItem;
    if (hoverItem == kItemCredits) KitDrawPicture(218, 988, menu.pieces[kPieceCredits], 1);

    KitDrawPicture(905, 216, menu.menuData[1], 1);
    KitDrawPicture(174, 76, menu.pieces[0], 1);
    KitDrawPicture(174, 220, menu.pieces[1], 1);
    KitDrawPicture(174, 886, menu.pieces[2], 1);
    // Check marks are drawn for items 4..9 and for mute only. The step rows show knobs instead.
    for (int item = kItemEasy; item <= kItemMute; ++item) {
        if (item > kItemGoalLast && item != kItemMute) continue;
        const MenuItemRecord* r = Item(item);
        if (menuMarks[item] != 0 && r != nullptr) KitDrawPicture(r->markX - 7, r->markY - 7, menu.pieces[kPieceCheck], 1);
    }
    DrawVolume(kItemMusicNumber, gC.bgmVolume, kPieceMusicKnob);
    DrawVolume(kItemEffectNumber, gC.seVolume, kPieceEffectKnob);
    if (Options.ReplayMode == 2) {
        DrawOutlinedText(1210, 856, "【再現実行専用です】 起動オプションは無効です", Colour(207, 0, 0), FontHandles[JNRF28]);
    }
}

void DrawSlotTile(int item, int ox, int oy) {
    const MenuItemRecord* r = Item(item);
    if (r == nullptr || r->hitX == -1) return;
    // SaveSlotInfo is indexed by the slot number, item - kItemLoadBack.
    DrawSaveSlotTile(ox + r->hitX, oy + r->hitY, r->hitWidth, r->hitHeight, SaveSlotInfo[item - kItemLoadBack],
                     Colour(240, 240, 240));
}

void DrawLoadPage(int hoverItem) {
    const int ox = PageOriginX(MenuLoadPage);
    const int oy = PageOriginY(MenuLoadPage);
    // The slots are scanned on the first load-page frame. Autoplay waits for this scan before
    // choosing a slot.
    if (saveSlotsScanned == 0) ScanSaveSlots();
    KitDrawPictureStretched(0, 0, 1920, 1024, menu.pieces[kPiecePageBackground], 0);
    KitDrawPicture(ox, oy, menu.pieces[kPieceLoadPanel], 1);
    for (int item = kItemSlotFirst; item <= kItemSlotLast; ++item) {
        if (SlotPresent(item)) DrawSlotTile(item, ox, oy);
    }
    // A shown focus counts as the pointed-at item, so Tab focus on a slot gets the same highlight
    // as the pointer.
    if (menu.focusShown != 0 && hoverItem < 0) hoverItem = menu.focus;
    if (SlotPresent(hoverItem)) {
        FillItemBox(hoverItem, ox, oy, Colour(247, 194, 241));
        DrawSlotTile(hoverItem, ox, oy);
    }
    // The back button picture is redrawn when it is pointed at or focused.
    if (hoverItem == kItemLoadBack) KitDrawPicture(ox + 748, oy + 50, menu.pieces[kPieceBack], 1);
    static const int kBandY[3] = {258, 470, 682};
    // The row bands are drawn last, over the slot tiles.
    for (int k = 0; k < 3; ++k) KitDrawPicture(ox, oy + kBandY[k], menu.pieces[kPieceRowBand + k], 1);
}

void DrawCreditsPage() {
    const int ox = PageOriginX(MenuCreditsPage);
    const int oy = PageOriginY(MenuCreditsPage);
    KitDrawPictureStretched(0, 0, 1920, 1024, menu.pieces[kPiecePageBackground], 0);
    KitDrawPicture(ox, oy, menu.copyright, 1);
    KitDrawPicture(ox + 1220, oy + 16, menu.pieces[kPieceBack], 1);
}

// Clears the pending press and hides the focus. The main page focus defaults to Start and other
// pages to none, so the first Tab there picks the back item.
void OpenPage(int page) {
    menu.page = page;
    menu.pressed = -1;
    menu.focusShown = 0;
    menu.focus = page == MenuMainPage ? kItemStart : -1;
}

// Quit from the menu: fade to the quit picture, end the kit. Returns -1.
int QuitFromMenu() {
    // The settings are written before anything is torn down, so the volumes and marks changed in
    // the menu are kept.
    WriteSettings();
    const int copy = CopyScreen();
    KitDeletePicture(backdropPicture);
    char path[64];
    std::snprintf(path, sizeof path, "%sa\\%sM97.png", productCode, productCode);
    backdropPicture = KitLoadPicture(path);
    // Thirty frames: border runs 0, 8, ..., 232 while the music fades step by step, so the copied
    // screen gives way to the quit picture.
    for (int i = 30, border = 0; i >= 1; --i, border += 8) {
        KitSetSoundVolume(musicHandles[0], FadedMusicVolume(i - 1, 300));
        KitDrawPicture(0, 0, backdropPicture, 1);
        BlendDraw(copy, border);
        KitFlip();
        KitWait(10);
    }
    KitStopSound(musicHandles[0]);
    KitDeletePicture(copy);
    KitDeletePicture(backdropPicture);
    backdropPicture = -1;
    DeleteMenuPictures();
    LogMessage("プログラムを終了しました。(メニュー)");
    KitWait(50);
    EndKit();
    DeleteTempFiles();
    return -1;
}

// Acts on an item of the current page. Returns 1 when the menu must quit.
int ActOnItem(int item) {
    if (menu.page == MenuMainPage) {
        if (item == kItemEasy) {
            menuMarks[kItemEasy] = menuMarks[kItemEasy] != 0 ? 0 : 1;
        } else if (item >= kItemGoalFirst && item <= kItemGoalLast) {
            MarkGoal(item);
        } else if (item == kItemMute) {
            ToggleMute();
        } else if (item >= kItemMusicFirst && item <= kItemMusicLast) {
            // Items 36..44 give music volume 1..9, and items 46..54 give effect volume 1..9 below.
            gC.bgmVolume = item - 35;
            MarkVolumes();
            SetTitleMusicVolume();
        } else if (item >= kItemEffectFirst && item <= kItemEffectLast) {
            gC.seVolume = item - 45;
            MarkVolumes();
        } else if (item == kItemStart) {
            // kPhaseChosen ends the loop after this frame. With chosenSlot still -1, a new journey
            // starts.
            menu.phase = kPhaseChosen;
            if (Options.ReplayMode == 2) OpenReplayInput();
        } else if (item == kItemLoad) {
            OpenPage(MenuLoadPage);
        } else if (item == kItemQuit) {
            // Quit is the only item that returns 1.
            return 1;
        } else if (item == kItemCredits) {
            OpenPage(MenuCreditsPage);
        }
    } else if (menu.page == MenuLoadPage) {
        if (item == kItemLoadBack) {
            OpenPage(MenuMainPage);
        } else if (SlotPresent(item)) {
            // Slot 1..11. RunTitleMenu hands it to ContinueSlot after the new-journey values are
            // set.
            menu.chosenSlot = item - kItemLoadBack;
            OpenPage(MenuMainPage);
            menu.phase = kPhaseChosen;
        }
    } else if (menu.page == MenuCreditsPage) {
        if (item == kItemCreditsBack) OpenPage(MenuMainPage);
    }
    return 0;
}

// The next present slot after the focus on the load page, wrapping to the back item.
int NextSlotFocus(int from) {
    // Anything outside 84..95, including -1, restarts at the back item. From 84 the search finds
    // the first present slot, and after the last present slot it wraps back to 84.
    if (from < kItemLoadBack || from > kItemSlotLast) return kItemLoadBack;
    for (int item = from + 1; item <= kItemSlotLast; ++item) {
        if (SlotPresent(item)) return item;
    }
    return kItemLoadBack;
}

// Acts on a released key. Returns 1 when the menu must quit, 2 when Enter acted on
// the focus (the mouse is not tested this frame).
int ActOnKey(int key) {
    if (menu.page == MenuMainPage) {
        switch (key) {
            case kKeyMute: ToggleMute(); return 0;
            // Music changes are heard at once, while effect changes only update the marks.
            case kKeyVolumeUp: StepVolume(&gC.bgmVolume, 1); SetTitleMusicVolume(); return 0;
            case kKeyVolumeDown: StepVolume(&gC.bgmVolume, -1); SetTitleMusicVolume(); return 0;
            case kKeyEffectUp: StepVolume(&gC.seVolume, 1); return 0;
            case kKeyEffectDown: StepVolume(&gC.seVolume, -1); return 0;
            case kKeyTab:
                if (menu.focusShown == 0 || !IsMainButton(menu.focus)) {
                    menu.focus = kItemStart;
                } else {
                    // Tab cycles Start, Load, Quit, Start. A focus on Credits also goes back to
                    // Start.
                    menu.focus = menu.focus == kItemStart ? kItemLoad : menu.focus == kItemLoad ? kItemQuit : kItemStart;
                }
                menu.focusShown = 1;
                return 0;
            case kKeyEnter:
                if (menu.focusShown == 0) return 0;
                return ActOnItem(menu.focus) != 0 ? 1 : 2;
            // Esc quits only when KitIsSoundPlaying does not report 1 for the title music.
            // Otherwise it is ignored.
            case kKeyEsc: return KitIsSoundPlaying(musicHandles[0]) == 1 ? 0 : 1;
            default: break;
        }
        // Key codes equal to the easy or goal item numbers act like clicks on those items.
        if (key == kItemEasy) menuMarks[kItemEasy] = menuMarks[kItemEasy] != 0 ? 0 : 1;
        if (key >= kItemGoalFirst && key <= kItemGoalLast) MarkGoal(key);
        return 0;
    }
    // On the load and credits pages Esc returns to the main page.
    if (key == kKeyEsc) {
        OpenPage(MenuMainPage);
        return 0;
    }
    if (menu.page == MenuLoadPage && key == kKeyTab) {
        menu.focus = menu.focusShown != 0 ? NextSlotFocus(menu.focus) : kItemLoadBack;
        menu.focusShown = 1;
        return 0;
    }
    // A return of 2 makes MenuFrameInput skip the hit test, so one frame cannot act twice.
    if (key == kKeyEnter && menu.focusShown != 0) return ActOnItem(menu.focus) != 0 ? 1 : 2;
    return 0;
}

// The choice made for the player when TK_AUTOPLAY is set (or a headless run has
// nobody to choose). Returns 1 when the menu must quit.
int Autoplay() {
    switch (menu.autoplay) {
        case AutoplayNew: return ActOnItem(kItemStart);
        case AutoplayQuit: return 1;
        case AutoplayContinue:
            // The first call opens the load page. Later calls wait until DrawLoadPage has scanned
            // the slots, then pick slot + kItemLoadBack. For example, slot 7 is item 91.
            if (menu.autoplayStep++ == 0) return ActOnItem(kItemLoad);
            if (menu.page == MenuLoadPage && saveSlotsScanned != 0) {
                if (SlotPresent(menu.autoplaySlot + kItemLoadBack)) return ActOnItem(menu.autoplaySlot + kItemLoadBack);
                std::fprintf(stderr, "title menu: save slot %02d is empty; quitting\n", menu.autoplaySlot);
                return 1;
            }
            return 0;
        default: return 0;
    }
}

void FadeIn() {
    // Sixteen frames at border 0, 16, ..., 240, fading the start-up's loading picture over the
    // narrow background.
    for (int border = 0; border <= 240; border += 16) {
        DrawBackground(false);
        BlendDraw(menu.loading, border);
        KitFlip();
    }
}

// Leaving with a chosen journey: settings, fade to the loading picture.
void LeaveForJourney() {
    // Season and national-only are always reset here, because the menu offers neither choice.
    gC.menuSeason = 0;
    gC.menuNationalOnly = 0;
    gC.menuEasyMode = static_cast<std::int16_t>(menuMarks[kItemEasy] != 0 ? 1 : 0);
    gC.muted = static_cast<std::int16_t>(menuMarks[kItemMute] != 0 ? 1 : 0);
    gC.menuGoalChoice = GoalChoiceEveryLine;
    // Marked items 5..8 give choices 6..9, and the last marked one wins. With only item 9 marked,
    // or none, the choice stays GoalChoiceEveryLine. SetMenuMarksFromSettings maps the choices
    // back with minus one.
    for (int item = kItemGoalFirst; item < kItemGoalLast; ++item) {
        if (menuMarks[item] != 0) gC.menuGoalChoice = static_cast<std::int16_t>(item + 1);
    }
    // Only the every-line choice sets GoalType here. The other choices leave it as it was.
    if (gC.menuGoalChoice == GoalChoiceEveryLine) {
        GoalType = AllLines;
        gD.goalTypeSaved = AllLines;
    }
    WriteSettings();
    LogDetail("メニュー画面の表示を終了しました。");

    const int loadingAgain = KitLoadPicture("Tk951MunF\\Reading.png");
    const int copy = CopyScreen();
    // The copied screen fades into the loading picture. The copy then replaces backdropPicture, so
    // the next screen starts from the faded frame.
    for (int border = 0; border <= 240; border += 16) {
        KitDrawPicture(0, 0, loadingAgain, 1);
        BlendDraw(copy, border);
        KitFlip();
    }
    KitDeletePicture(loadingAgain);
    KitDeletePicture(backdropPicture);
    backdropPicture = copy;
}

// Continues the chosen slot over the new-journey values. 1, or -2 when the save
// cannot be restored (the kit has been ended).
int ContinueSlot(int slot) {
    // LoadSaveGame overwrites gD. The timetable count from the running data is put back over the
    // loaded value.
    const s32 keptCount = gD.timetableCount;
    char name[16];
    std::snprintf(name, sizeof name, "%02d", slot);
    // Only results below -1 are fatal: the kit is ended before the error box is shown.
    if (LoadSaveGame(name) < -1) {
        LogMessage("セーブデータ回復中に継続不能なエラーが発生しました。");
        EndKit();
        KitShowErrorBox(windowCaption, "セーブデータ回復中に継続不能なエラーが発生しました。");
        return -2;
    }
    gD.timetableCount = keptCount;
    GoalType = gD.goalTypeSaved == AllLines ? AllLines : AllMunicipalities;
    if (Options.ReplayMode == 2) OpenSlotReplayInput(slot);
    return 1;
}

}  // namespace

int ParseAutoplay(const char* text, int* slot) {
    // The slot is zeroed first, so every refused text leaves it at 0.
    if (slot != nullptr) *slot = 0;
    if (text == nullptr) return AutoplayNone;
    if (std::strcmp(text, "new") == 0) return AutoplayNew;
    if (std::strcmp(text, "quit") == 0) return AutoplayQuit;
    if (std::strncmp(text, "continue:", 9) == 0) {
        const char* digits = text + 9;
        // Exactly two digits: "continue:7" and "continue:007" are refused. "continue:07" gives
        // slot 7.
        if (std::strlen(digits) != 2 || digits[0] < '0' || digits[0] > '9' || digits[1] < '0' || digits[1] > '9') {
            return AutoplayNone;
        }
        const int n = (digits[0] - '0') * 10 + (digits[1] - '0');
        // Slot 00 and slots above kAutoSaveSlot are refused.
        if (n < 1 || n > kAutoSaveSlot) return AutoplayNone;
        if (slot != nullptr) *slot = n;
        return AutoplayContinue;
    }
    return AutoplayNone;
}

void SetMenuMarksFromSettings() {
    std::memset(menuMarks, 0, sizeof(int) * 70);
    if (gC.menuEasyMode != 0) menuMarks[kItemEasy] = 1;
    MarkVolumes();
    if (gC.muted != 0) menuMarks[kItemMute] = 1;
    if (gC.menuGoalChoice >= GoalChoicePassThrough && gC.menuGoalChoice <= GoalChoiceUseFacility) {
        // Choice c marks item c - 1, the inverse of LeaveForJourney's item + 1.
        menuMarks[gC.menuGoalChoice - 1] = 1;
    } else if (gC.menuGoalChoice == GoalChoiceEveryLine) {
        menuMarks[kItemGoalLast] = 1;
    } else {
        // A stored choice the menu does not offer (the settings record allows other
        // line-goal modes): the default choice, so that exactly one goal is marked.
        menuMarks[kItemGoalFirst] = 1;
    }
}

void SetNewJourneyValues() {
    if (GoalType == AllMunicipalities) {
        // In the municipality game the traversal rule comes from the goal choice. The line goal
        // and season are fixed.
        gD.traversalRule = TraversalRuleOf(gC.menuGoalChoice - kGoalChoiceRuleBase);
        gD.lineGoalMode = LineGoalAnyRide;
        gD.season = SeasonJuly23;
    } else {
        gD.lineGoalMode = gC.menuGoalChoice;
        gD.season = gC.menuSeason;
    }
    gD.currentStation = kStartStation;
    gD.bgmTrack = 6;

    const TableText start = StationName(kStartStation);
    char line[256];
    if (GoalType == AllMunicipalities) {
        // kRuleWords is indexed by traversalRule, so the rule must lie in 0..3. Rule 1 also
        // prefixes the daytime word.
        static const char* const kRuleWords[4] = {"通過", "通過", "乗降", "利用"};
        const char* daytime = gD.traversalRule == 1 ? "昼間" : "";
        const char* word = kRuleWords[gD.traversalRule];
        const int colour = MakeColor(0, 95, 31);
        std::snprintf(line, sizeof line, "1983年の%s駅にようこそ！", start.s);
        PushTicker(line, colour);
        std::snprintf(line, sizeof line, "ここから道内の全市町村を踏破(%s%s)する旅がはじまります", daytime, word);
        PushTicker(line, colour);
        std::snprintf(line, sizeof line, "全市町村を踏破(%s%s)して%s駅に戻ってくるとゲームは完了です", daytime, word, start.s);
        PushTicker(line, colour);
    } else {
        const int colour = MakeColor(176, 96, 16);
        std::snprintf(line, sizeof line, "1983年の%s駅にようこそ！", start.s);
        PushTicker(line, colour);
        PushTicker(gC.menuNationalOnly != 0 ? "ここから道内の国鉄全線を踏破する旅がはじまります"
                                            : "ここから道内の鉄道(国鉄・私鉄等)全線を踏破する旅がはじまります",
                   colour);
        std::snprintf(line, sizeof line, "全線踏破して%s駅に戻ってくるとゲームは完了です", start.s);
        PushTicker(line, colour);
    }

    static const char* const kJournal[2] = {
        "この表示エリアには所持金の出入りをともなう事柄が表示されます",
        "所持金が0になるか健康度が0になるとゲームオーバーになります",
    };
    for (int i = 0; i < 2; ++i) {
        CopyShiftJisText(gD.journal.texts[i], sizeof gD.journal.texts[i], kJournal[i]);
        gD.journal.colors[i] = MakeColor(144, 16, 80);
    }
    gD.journal.count = 2;

    const SeasonStart& first = SeasonStartOf(gD.season);
    gD.month = first.month;
    gD.dayOfMonth = first.day;
    gD.weekday = first.weekday;
    // 270 minutes after midnight is 04:30.
    gD.minuteOfDay = 270;
    // In the line game the start station counts as visited from the first minute.
    if (GoalType == AllLines) gD.visited[kStartStation] = 1;

    const StationRecord* s = StationAt(kStartStation);
    // MapToScreen leaves its result in mapScreenX and mapScreenY, which are copied next. A missing
    // station record maps from 0,0 and gives area 0.
    MapToScreen(kStartStation, s != nullptr ? s->mapX : 0, s != nullptr ? s->mapY : 0);
    gD.mapX = static_cast<s16>(mapScreenX);
    gD.mapY = static_cast<s16>(mapScreenY);
    gD.currentArea = s != nullptr ? s->area : 0;

    gD.nationalOnly = gC.menuNationalOnly;
    gD.easyMode = gC.menuEasyMode;
    gD.linesCompletedCount = -1;
    gD.cleanClothes = 7;
    gD.selectedTicket = NoTicket;
    gD.healthInterval = 333;
    gD.fullnessInterval = 7;
    gD.hungerLevel = 0;
    gD.cleanlinessInterval = 44;
    gD.mapFadeCounter = 0;

    gD.money = gD.startMoney;
    gD.incomeTotal = 0;
    gD.expenseTotal = 0;
    // The guard copy of the money words is kept equal to gD's values when it exists.
    MoneyWords* guard = MoneyGuardCopy();
    if (guard != nullptr) {
        guard->money = gD.startMoney;
        guard->incomeTotal = 0;
        guard->expenseTotal = 0;
    }

    gD.tripDay = 1;
    gD.frameInMinute = 0;
    // Forty frames make one game minute, counted by frameInMinute.
    gD.framesPerMinute = 40;
    gD.nightOutdoorMinutes = 0;
    gD.mapIsNight = CheckDaylightNow();
    gD.actionPanel = StationPanel;
    gD.openDialog = NoDialog;
    gD.linesToComplete = gD.lineCount - 7;
}

int MenuFrameInput(int key, int (*hitTest)(int page)) {
    int quit = 0;
    bool skipMouse = false;
    // A key acts when the reader's code changes, and the code acted on is the one held until then.
    // Holding Enter gives 212 each frame, and it acts on the first frame that reads something
    // else.
    if (key != menu.latchedKey) {
        const int released = menu.latchedKey;
        menu.latchedKey = key;
        if (released >= 0) {
            const int r = ActOnKey(released);
            if (r == 1) quit = 1;
            if (r == 2) skipMouse = true;
        }
    }
    // The pointer is ignored once the menu is quitting, when Enter already acted this frame, or
    // after a journey was chosen.
    if (skipMouse || quit != 0 || menu.phase >= kPhaseEndAbove) return quit;
    const int hit = hitTest(menu.page);
    // The hit test reports an item pointed at as item + 1000, and a click on an item as the bare
    // item. Both are kept as item + 1000 for drawing.
    menu.lastHover = hit >= 1000 ? hit : hit >= 0 ? hit + 1000 : -1;
    if (hit >= 1000) {
        // Pointing at a different item cancels the pending press.
        if (menu.pressed >= 0 && hit - 1000 != menu.pressed) menu.pressed = -1;
    } else if (hit >= 0) {
        // With clickOnPress 1 a click acts at once. Otherwise the first report stores the press
        // and a second report on the same item acts.
        if (Options.clickOnPress == 1 || hit == menu.pressed) {
            menu.pressed = -1;
            quit = ActOnItem(hit);
        } else {
            menu.pressed = hit;
        }
    }
    return quit;
}

void BeginMenuState() {
    // Every field starts at zero, including the phase and the picture handles. The lines below set
    // what must not be zero.
    menu = Menu{};
    menu.chosenSlot = -1;
    OpenPage(MenuMainPage);
    // The focus starts shown on Start, so Enter alone starts a new journey.
    menu.focusShown = 1;
    menu.lastHover = -1;
    // -1 means no key was held, so the first key read acts on nothing.
    menu.latchedKey = -1;
    menu.phase = kPhaseRunning;
}

void DrawMenuFrame() {
    DrawBackground(true);
    // Removes the + 1000 that MenuFrameInput stored. -1 passes as no item.
    const int hoverItem = menu.lastHover >= 1000 ? menu.lastHover - 1000 : -1;
    if (menu.page == MenuMainPage) {
        DrawMainPage(hoverItem);
    } else if (menu.page == MenuLoadPage) {
        DrawLoadPage(hoverItem);
    } else {
        DrawCreditsPage();
    }
}

int MenuPageNow() { return menu.page; }
int MenuJourneyChosen() { return menu.phase == kPhaseChosen ? 1 : 0; }
int MenuChosenSlot() { return menu.chosenSlot; }
// A hidden focus reads as -1.
int MenuFocus() { return menu.focusShown != 0 ? menu.focus : -1; }

int RunTitleMenu(int choice, int continueSlot, const char* firstFrameShot) {
    BeginMenuState();
    menu.autoplay = choice;
    menu.autoplaySlot = continueSlot;

    LoadMenuPictures();
    SetMenuMarksFromSettings();
    LogMessage("メニュー画面の表示を開始しました");
    FadeIn();
    // A valid replay input skips the menu: the journey starts with the marks as set.
    if (Options.ReplayMode == 1 && OpenReplayInput() == 0) menu.phase = kPhaseReplay;
    if (menu.phase < kPhaseEndAbove && menu.autoplay == AutoplayNone && KitIsHeadless() != 0) {
        // The menu runs and nobody can choose in it: quit. The program's own run takes its
        // choice from TK_AUTOPLAY, a tool's from its StartChoices.
        std::fprintf(stderr, "title menu: no choice was made for the player, and nobody can choose in a headless run; "
                             "quitting\n");
        menu.autoplay = AutoplayQuit;
    }

    while (menu.phase < kPhaseEndAbove) {
        const std::int64_t frameStart = KitMilliseconds();
        DrawMenuFrame();

        // Headless runs and the README's pictures: the first menu frame as a file.
        if (menu.frames == 0 && firstFrameShot != nullptr && firstFrameShot[0] != '\0') {
            KitSaveScreenshotPng(firstFrameShot);
        }
        int quit = MenuFrameInput(ReadMenuKeys(), HitTestMenuItems);
        // Autoplay acts only after the player's input left the menu running. A headless run
        // without a choice was set to quit above.
        if (quit == 0 && menu.phase < kPhaseEndAbove && menu.autoplay != AutoplayNone) quit = Autoplay();
        if (quit != 0) return QuitFromMenu();

        // The opening back slides one pixel every fifth frame and stops at -1920.
        if (++menu.frames % 5 == 0 && menu.scroll > -1920) --menu.scroll;
        KitFlip();
        KitWait(1);
        const std::int64_t spent = KitMilliseconds() - frameStart;
        // The padding brings each frame to at least 14 ms: a frame that took 5 ms waits 9 more.
        if (spent < kFrameBudgetMs) KitWait(static_cast<int>(kFrameBudgetMs - spent));

        // A non-zero result ends the program from the menu, with the settings saved first.
        if (KitProcessMessages() != 0) {
            WriteSettings();
            LogMessage("メニュー画面が閉じられました。");
            DeleteMenuPictures();
            EndKit();
            DeleteTempFiles();
            LogMessage("プログラムを強制終了しました。");
            return -1;
        }
    }

    // The order matters: LeaveForJourney moves the marks into gC, SetNewJourneyValues reads gC
    // into gD, and only then are the pictures deleted.
    LeaveForJourney();
    SetNewJourneyValues();
    DeleteMenuPictures();
    if (Options.ReplayMode == 1) StartReplayJourney();
    LogDetail("ゲームの初期設定を開始します。");
    char line[128];
    std::snprintf(line, sizeof line, ">>(option) [%2d,%2d, 0,%2d,%2d,%2d]", gD.lineGoalMode, gD.season,
                  gD.nationalOnly, gD.easyMode, gD.traversalRule);
    LogGameEvent(line);
    // A chosen slot is loaded over the new-journey values just set.
    if (menu.chosenSlot >= 1) return ContinueSlot(menu.chosenSlot);
    return 0;
}
