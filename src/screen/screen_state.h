// The journey screen's frame-local state, shared by every section of one frame:
// the twelve button slots of the action keypad and the dialogs, the dialog origin,
// the item slots, the place the panels show, the hovered map station, the
// remaining-count badges, the end test and the hit table being built. All of it is
// rebuilt by DrawJourneyScreen every frame; nothing here survives a frame except
// the few process-wide words marked as such. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "assets/hit_table.h"
#include "screen/picture_caches.h"  // StampPicture, AdmissionTicketPicture, StationPhoto

// ---- Button slots (action keypad: 0..9; dialogs: 1..11) ----

// Button states.
enum KeypadButtonState : std::int16_t {
    ButtonNone = -1,      // reset value: no action (drawn grey with its labels, if any)
    ButtonDisabled = 0,   // the action exists but is not possible now (drawn grey)
    ButtonEnabled = 1,    // light blue, two targets
    ButtonPressed = 2,    // its command is pending (peach), no targets
    ButtonHovered = 3,    // set by the hit test for this frame (lavender)
    ButtonBusy = 5,       // an activity runs (yellow on the keypad), no targets
};

constexpr int kButtonSlots = 12;
constexpr int kButtonTextSize = 32;       // 31 bytes of text and the end mark

struct KeypadButton {
    std::int16_t state;                   // KeypadButtonState
    char line1[kButtonTextSize];
    char line2[kButtonTextSize];
    char line3[kButtonTextSize];
    char note[kButtonTextSize];           // right-aligned note under the label
    std::int32_t picture;                 // dialog buttons: picture number, below 1 text only
    std::int32_t marker;                  // dialog buttons: 1 = red dot (bought before)
};
static_assert(offsetof(KeypadButton, line1) == 2);
static_assert(offsetof(KeypadButton, note) == 98);
static_assert(offsetof(KeypadButton, picture) == 132);
static_assert(offsetof(KeypadButton, marker) == 136);
static_assert(sizeof(KeypadButton) == 140);

extern KeypadButton keypadButtons[kButtonSlots];
// Buttons drawn and hover-tested: firstButton..lastButton (1..9 after the reset; a
// panel using button 0 sets firstButton 0; dialogs set 1 and 11).
extern int firstButton;
extern int lastButton;

// Empties the twelve button slots and sets firstButton..lastButton back to 1..9.
void ResetKeypadButtons();

// Button sizes.
constexpr int kKeypadButtonWidth = 285;
constexpr int kKeypadButtonHeight = 120;
constexpr int kWideButtonWidth = 260;     // dialog buttons 1..9 and the back button
constexpr int kWideButtonHeight = 180;
constexpr int kConfirmButtonWidth = 536;  // dialog button 10
constexpr int kDialogBottomButtonHeight = 135;

// Declares keypad button n (0..9) after the panel has written its labels and note:
// pending (PendingCommand == 48 + n) -> state 2 and no target; else wanted state 1 ->
// state 1 and its two targets (digit key, then numeric-keypad key); else the wanted
// state (0 disabled, 5 busy, -1 labels only) without targets. Returns the state set.
int DeclareKeypadButton(int n, int wantedState);
// Declares dialog button n (1..11) the same way on the wide grid relative to the
// dialog origin: buttons 1..9 are pending on 48 + n, button 10 (confirm) on 48;
// button 11 (back) has no pending test. Targets: 1..9 260 x 180, 10 536 x 135,
// 11 260 x 180. Returns the state set.
int DeclareDialogButton(int n, int wantedState);
// Copies text into a 32-byte button field, cut before a character that would not
// fit whole.
void SetButtonText(char* field, const char* text);

// ---- Dialog origin ----

// Top-left corner of the open dialog's content area (set by the dialog frame).
extern int dialogOriginX;
extern int dialogOriginY;

// ---- Item slots F1..F12 ----

constexpr int kItemSlotCount = 12;
struct ItemSlot {
    std::int16_t state;         // KeypadButtonState: -1 empty, 1, 2, 3
    std::int16_t item;          // ShopRecord of the item; 901 stamp card, 902 admission ticket
    std::int32_t picture;       // item icon number; F11/F12: the place shown
    std::int32_t minutesLeft;   // minutes until the item expires; 0 = does not expire
};
static_assert(sizeof(ItemSlot) == 12);
extern ItemSlot itemSlots[kItemSlotCount];

// ---- Places and the map ----

// The place shown by the place, ride or walk panel (set by those sections, read
// by later sections of the same frame); -1 before any panel has set it.
extern int panelPlace;
// The station under the mouse on the region map, -1 none (set by the hit test).
extern std::int16_t hoveredStation;
// The map drawing offset, (0, 0) every frame.
extern int mapOffsetX;
extern int mapOffsetY;

// ---- Remaining-count badges (filled by the statistics column) ----

constexpr int kRemainingBadgeCount = 7;
struct RemainingBadgeEntry {
    std::int16_t count;         // remaining count 1..10; 0 = no badge
    std::int16_t x;
    std::int16_t y;
};
static_assert(sizeof(RemainingBadgeEntry) == 6);
extern RemainingBadgeEntry RemainingBadge[kRemainingBadgeCount];

// ---- End condition ----

// The frame's end test, set by the date/clock section (1 = the goal is reached in
// this frame; the notification strips and the arrow are not drawn then).
extern int EndCondition;

// ---- The hit table being built ----

extern HitTable frameHitTable;
extern std::int16_t hitCount;

// Appends one target {key, command, x, y, width, height}; a frame never needs more
// than the table holds, and an append beyond its last entry is dropped.
void AppendTarget(int key, int command, int x, int y, int width, int height);

// ---- Process-wide words of the screen (kept across frames) ----

// The latest closing minute of the shops the town panel lists (the town panel
// sets it each frame it runs; the forced commands read and clamp it).
extern std::int32_t townClosingMinute;

// The scene picture the inn room shows, chosen by the inn's front desk each frame it
// is drawn (and by the set-up of a continued journey, from the place the player
// stands at); the town inn's room at start.
extern std::int32_t innScenePicture;
constexpr int kTownInnRoomScene = 54;     // b34.jpg
constexpr int kStationInnRoomScene = 69;  // b49.jpg
// The inn room's scene at a place: the town inn's room at a place of class 1 or 2 or
// numbered above 1000, the station inn's room elsewhere.
int InnRoomSceneAt(int place);

// Pictures loaded on first use by place or number and kept for the run (a value
// below 1 is not loaded, so a missing file is tried again the next time):
// item icons (the start-up fills the icon-sheet entries; others from
// "Tk951kmH\\%03d.png"), stamps "Tk951MunJ\\s%03d.jpg" and admission tickets
// "Tk951MunJ\\%03d.jpg". Each returns the handle (-1 when it failed to load or the
// number is outside its table).
int ItemIconPicture(int number);

// ---- Words of the map and status sections ----

// Route-ticket slots 1..5 counted in the unsettled sum (set by the money section each
// frame, read later by the ticket panel). Not saved.
extern std::int16_t openRouteTicketCount;
// The y of the place panel's three heading lines, chosen each frame by the
// municipality panel's test: {16, 12, 12} while that panel is shown, else {46, 16, 66}.
extern int placePanelHeadingY[3];
// Whether a segmentProgress value counts as ridden under the journey's lineGoalMode
// (1: 1 or more; 2: remainder 2 modulo 10; 3: 10 or more; 5: exactly 12; other modes
// never).
bool LineGoalModeTest(int progress);
