// Hit tables and the input readers. Every screen turns the keyboard and the mouse
// into one command code per frame by testing target rectangles: the journey screen
// builds a HitTable every frame and asks PollInputCommand (or the variant with the
// region map's station hotspots); the title menu, the save screen and the ending
// screen test fixed rectangles of their own. All coordinates are in the 1920 x 1024
// design space; every rectangle includes both edges. Main thread only.
//
// Command codes from the readers: a click gives the target's command (0..999), a
// hovered target command + 1000, a hovered map hotspot 2000 + index (the ending
// screen: 3000 + index, and 1250 for a mouse move over no target); -1 none.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kHitTableCapacity = 128;
constexpr int kHitTableTested = 90;     // only the first 90 entries are examined
constexpr int kHitKeyOff = 0;           // entry switched off
constexpr int kHitKeyMouseOnly = 256;   // no key: never down
constexpr int kHitKeyEnd = -1;          // ends the table

// Six parallel planes of 128 entries, one entry per target.
struct HitTable {
    std::int16_t key[kHitTableCapacity];      // kit key code 1..255, or the marks above
    std::int16_t command[kHitTableCapacity];
    std::int16_t x[kHitTableCapacity];        // x 0 or width 0: keyboard only
    std::int16_t y[kHitTableCapacity];
    std::int16_t width[kHitTableCapacity];
    std::int16_t height[kHitTableCapacity];
};
static_assert(sizeof(HitTable) == 6 * 256);
static_assert(offsetof(HitTable, command) == 256);
static_assert(offsetof(HitTable, x) == 512);
static_assert(offsetof(HitTable, y) == 768);
static_assert(offsetof(HitTable, width) == 1024);
static_assert(offsetof(HitTable, height) == 1280);

// The region map's station hotspots (built by the journey set-up, and anew by the
// ending): x1 <= x <= x2, y1 <= y <= y2. The fields after the box are filled by the
// ending only: what was collected at the station (0 = nothing).
constexpr int kMapHotspotCapacity = 512;
constexpr int kHotspotIconSlots = 8;
struct MapHotspot {
    std::int16_t station;
    std::int16_t x1;
    std::int16_t y1;
    std::int16_t x2;
    std::int16_t y2;
    std::int16_t admissionDate = 0;           // month * 100 + day of the admission ticket
    std::int16_t stampDate = 0;               // month * 100 + day of the stamp
    std::int16_t photoDate = 0;               // month * 100 + day of the photo
    std::int16_t icons[kHotspotIconSlots] = {};  // item icons of the shops used there
};
static_assert(sizeof(MapHotspot) == 32);
static_assert(offsetof(MapHotspot, x1) == 2);
static_assert(offsetof(MapHotspot, y2) == 8);
static_assert(offsetof(MapHotspot, admissionDate) == 10);
static_assert(offsetof(MapHotspot, stampDate) == 12);
static_assert(offsetof(MapHotspot, photoDate) == 14);
static_assert(offsetof(MapHotspot, icons) == 16);
extern MapHotspot MapHotspotTable[kMapHotspotCapacity];
extern int mapHotspotCount;             // records in use (clamped to the capacity when read)

// The main loop's time-skip word (0 off) and the replay's frames since the last
// replayed command or fast-forward change; the readers show no hover during a
// replay until 60 such frames have passed.
extern std::int32_t FastForward;
extern std::int32_t replayIdleFrames;

// Reader state, kept for the whole run: the command of the target on which the
// left button went down, and the command of the key being held (-1 none).
extern int pressedTarget;
extern int heldKeyCommand;

// The command of the last examined entry whose key is down; -1 none.
int PollKeyboardCommand(const HitTable* table);
// The click command of the frame's last left-button event, else the hovered
// command + 1000, else -1.
int PollMouseCommand(const HitTable* table);
// The same; a hovered map hotspot gives 2000 + its index instead of a hover code.
int PollMouseCommandWithHotspots(const HitTable* table);
// The frame's command under the press and release rules: a click fires when the
// button went down and came up on the same target (also within one frame), or at
// the press with the click-on-press option; a key fires when it is released; a key
// wins over a click. The first two arguments are not used.
int PollInputCommand(int unused1, int unused2, const HitTable* table);
int PollInputCommandWithHotspots(int unused1, int unused2, const HitTable* table);

// Keys of the title menu and the save screen: a function-key command (201..255),
// else 0 or 11 (digit 0, minus), else the highest digit 1..9 down; -1 none.
int ReadMenuKeys();
// Keys of the ending screen: the function-key commands of ReadMenuKeys; otherwise
// the digit keys 2, 4, 6, 8 move the mouse cursor by one pixel and -1 is returned.
int ReadEndingKeys();

// Menu item table: mark rectangle, hit rectangle (x -1: none) and the item's index.
constexpr int kMenuItemCount = 114;
struct MenuItemRecord {
    std::int16_t markX, markY, markWidth, markHeight;
    std::int16_t hitX, hitY, hitWidth, hitHeight;
    std::int16_t index;
};
static_assert(sizeof(MenuItemRecord) == 18);
extern MenuItemRecord MenuItemTable[kMenuItemCount];

// The side screens' hit tests: a clicked item (or button, or code), else the
// hovered one + 1000, else -1. A press and its release that came in the same frame
// are reported in two frames, the press first, so the screens see both.
int HitTestMenuItems(int page);
int HitTestSaveButtons();
int HitTestEndingScreen();

// Puts the readers' state back to its start: no pressed target, no held key, no
// mouse events kept over, the ending screen's last mouse position (0, 0).
void ResetInputReaders();
