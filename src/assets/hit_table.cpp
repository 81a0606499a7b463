/*
 * Turns the kit's mouse events and key state into one command code per frame. The journey screen's
 * readers test the first 90 entries of a HitTable for clicks, hover and keys, and PollInput joins
 * mouse and keyboard under press-and-release rules whose state lives in pressedTarget and
 * heldKeyCommand across frames. The side screens test fixed rectangles through SideScreenClick,
 * which moves every pending kit event into heldEvents and stops at the first click that hits,
 * leaving the rest for the next call. NextMouseEvent drains heldEvents before reading the kit, so
 * both paths share that buffer, and ResetInputReaders empties it along with the rest of the reader
 * state.
 */
#include "assets/hit_table.h"

#include "data/options_file.h"
#include "kit/kit_input.h"

MapHotspot MapHotspotTable[kMapHotspotCapacity];
int mapHotspotCount = 0;
std::int32_t FastForward = 0;
std::int32_t replayIdleFrames = 0;
int pressedTarget = -1;
int heldKeyCommand = -1;
// Filled during static initialisation through menuItemsFilled below.
MenuItemRecord MenuItemTable[kMenuItemCount];

namespace {

// Key codes of the kit.
enum : int {
    // The top-row digits 1..9 are codes 2..10, which is why the key readers test 1 + digit; digit
    // 0 is kKeyZero.
    kKeyEsc = 1, kKeyMinus = 12, kKeyZero = 11, kKeyBackspace = 14, kKeyTab = 15, kKeyY = 21,
    kKeyEnter = 28, kKeyH = 35, kKeyL = 38, kKeyN = 49, kKeyM = 50, kKeySpace = 57,
    kKeyF1 = 59, kKeyPad7 = 71, kKeyPad8 = 72, kKeyPad9 = 73, kKeyPadMinus = 74,
    kKeyPad4 = 75, kKeyPad5 = 76, kKeyPad6 = 77, kKeyPad1 = 79, kKeyPad2 = 80,
    kKeyPad3 = 81, kKeyPad0 = 82, kKeyF12 = 88, kKeyPadEnter = 156, kKeyUp = 200,
    kKeyLeft = 203, kKeyRight = 205, kKeyDown = 208,
};

// The keypad key of digit 1..9.
constexpr int kPadDigit[10] = {kKeyPad0, kKeyPad1, kKeyPad2, kKeyPad3, kKeyPad4,
                               kKeyPad5, kKeyPad6, kKeyPad7, kKeyPad8, kKeyPad9};

// All four edges are included: x1 = 10, x2 = 12 holds px 10, 11 and 12.
bool Inside(int px, int py, int x1, int y1, int x2, int y2) {
    return px >= x1 && px <= x2 && py >= y1 && py <= y2;
}

// ---- Mouse events ----

// Events the side screens have not looked at yet (a press and a release of one
// frame are reported in two frames). Oldest first.
constexpr int kHeldEventCapacity = 2 * kKitMouseLogSize;
// Only SideScreenClick adds to this buffer; the journey readers only drain it through
// NextMouseEvent.
KitMouseEvent heldEvents[kHeldEventCapacity];
int heldEventCount = 0;

// The mouse position at the previous HitTestEndingScreen call, used to notice a move; (0, 0) after
// a reset.
int endingLastX = 0;
int endingLastY = 0;

// Held events come first, oldest first, each taken by shifting the rest down one place so their
// order is kept; the kit is read only once none are held, and a nonzero kit result means no event.
bool NextMouseEvent(KitMouseEvent* out) {
    if (heldEventCount > 0) {
        *out = heldEvents[0];
        for (int i = 1; i < heldEventCount; ++i) heldEvents[i - 1] = heldEvents[i];
        --heldEventCount;
        return true;
    }
    return KitReadMouseEvent(out) == 0;
}

// A left-button event that counts as a click: any press or release, or only a press
// with the click-on-press option.
bool IsClickEvent(const KitMouseEvent& e) {
    return e.button == kKitMouseLeft && (Options.clickOnPress != 1 || e.pressed == 1);
}

// ---- The journey screen's hit table ----

// The command of the last tested entry whose rectangle holds (px, py), or -1.
// With enlarge the menu, fast-forward and mute boxes reach further.
int TestTable(const HitTable* t, int px, int py, bool enlarge) {
    // Each later hit overwrites the result, so where boxes overlap the last entry wins.
    int result = -1;
    for (int i = 0; i < kHitTableTested; ++i) {
        const int key = t->key[i];
        // A negative key (kHitKeyEnd) stops the scan even before entry 90.
        if (key < 0) break;
        if (key == kHitKeyOff || t->x[i] == 0 || t->width[i] == 0) continue;
        int x1 = t->x[i];
        int y1 = t->y[i];
        // The right and bottom edges are x + width and y + height, both included, so a width of 40
        // covers 41 columns.
        int x2 = x1 + t->width[i];
        int y2 = y1 + t->height[i];
        const int cmd = t->command[i];
        // A box at x 100..140, y 50..70 is then tested over x 94..200, y 42..78.
        if (enlarge && (cmd == 202 || cmd == 205 || cmd == 209)) {
            x1 -= 6;
            x2 += 60;
            y1 -= 8;
            y2 += 8;
        }
        if (Inside(px, py, x1, y1, x2, y2)) result = cmd;
    }
    return result;
}

// The hover result: command + 1000 of the last target under the mouse, replaced by
// 2000 + index of the first map hotspot under it; -1 none, and none at all during a
// replay that has not been idle for 60 frames.
int HoverCommand(const HitTable* t, bool hotspots) {
    // Fast-forward lifts the replay's hover block at once; otherwise hover waits for 60 idle
    // replay frames.
    if (Options.ReplayMode != 0 && replayIdleFrames < 60 && FastForward == 0) return -1;
    int mx = -1;
    int my = -1;
    KitGetMousePosition(&mx, &my);
    // Both coordinates start at -1, so a position that stays negative in both gives no hover.
    if (mx < 0 && my < 0) return -1;
    const int hit = TestTable(t, mx, my, false);
    int result = hit >= 0 ? hit + 1000 : -1;
    // Unlike the table, the first hotspot under the mouse wins, and it replaces any table hover.
    if (hotspots) {
        int count = mapHotspotCount;
        // The count is clamped so a count above the capacity never reads past the table.
        if (count > kMapHotspotCapacity) count = kMapHotspotCapacity;
        for (int i = 0; i < count; ++i) {
            const MapHotspot& h = MapHotspotTable[i];
            if (Inside(mx, my, h.x1, h.y1, h.x2, h.y2)) {
                result = 2000 + i;
                break;
            }
        }
    }
    return result;
}

// Every pending event is drained, but only the position of the frame's last click event is tested;
// a click that misses every box falls through to the hover code.
int PollMouse(const HitTable* t, bool hotspots) {
    bool click = false;
    int cx = 0;
    int cy = 0;
    KitMouseEvent e;
    while (NextMouseEvent(&e)) {
        if (!IsClickEvent(e)) continue;
        click = true;
        cx = e.x;
        cy = e.y;
    }
    if (click) {
        const int c = TestTable(t, cx, cy, Options.clickOnPress == 1);
        if (c >= 0) return c;
    }
    return HoverCommand(t, hotspots);
}

// The mouse half of the frame's command: every click event of the frame in order
// goes through the press and release rule, so that a press and its release within
// one frame still fire once. A fired click is returned; a click that only set the
// pressed target gives -1; a frame without a click on a target gives the hover.
int PollMouseClicks(const HitTable* t, bool hotspots) {
    const bool onPress = Options.clickOnPress == 1;
    int fired = -1;
    bool hitAny = false;
    KitMouseEvent e;
    while (NextMouseEvent(&e)) {
        if (!IsClickEvent(e)) continue;
        const int c = TestTable(t, e.x, e.y, onPress);
        if (c < 0) continue;
        hitAny = true;
        // Without click-on-press, press and release both count as clicks: a press on 205 stores
        // 205, and a release on 205 fires it; a release on 202 instead only stores 202.
        // pressedTarget lasts across frames, and events on no target leave it as it is.
        if (onPress || c == pressedTarget) {
            fired = c;
            pressedTarget = -1;
        } else {
            pressedTarget = c;
        }
    }
    if (fired >= 0) return fired;
    // A frame whose clicks hit a target without firing reports nothing rather than a hover.
    if (hitAny) return -1;
    return HoverCommand(t, hotspots);
}

int PollInput(const HitTable* t, bool hotspots) {
    const int c = PollMouseClicks(t, hotspots);
    // A key fires on release: with 205 held, the first frame stores it and later frames give -1;
    // the frame it is up, k is -1, so 205 is returned and the store cleared. Pressing 209 while
    // 205 is held fires 205, and 209 is stored on the next frame.
    int k = PollKeyboardCommand(t);
    if (heldKeyCommand == -1 && k != -1) heldKeyCommand = k;
    if (k == heldKeyCommand) {
        k = -1;
    } else {
        k = heldKeyCommand;
        heldKeyCommand = -1;
    }
    if (k < 0 && c < 0) return -1;
    // A released key takes the frame over any mouse command.
    return k >= 0 ? k : c;
}

// ---- Side screens ----

// The side screens' click: the frame's events are taken in order up to the first
// click event on which hit reports a code, and that code is returned; the events
// after it are kept for the next frame. -1 when no click event hits.
template <typename Hit>
int SideScreenClick(Hit hit) {
    KitMouseEvent e;
    while (KitReadMouseEvent(&e) == 0) {
        // When the buffer is full the oldest event is dropped to make room, so the newest events
        // are kept.
        if (heldEventCount == kHeldEventCapacity) {
            for (int i = 1; i < heldEventCount; ++i) heldEvents[i - 1] = heldEvents[i];
            --heldEventCount;
        }
        heldEvents[heldEventCount++] = e;
    }
    // Non-click events and clicks that miss are used up here; only the events after the first hit
    // remain held.
    while (NextMouseEvent(&e)) {
        if (!IsClickEvent(e)) continue;
        const int code = hit(e.x, e.y);
        if (code >= 0) return code;
    }
    return -1;
}

// A menu page's items first..last (both included) and the origin taken off the mouse position
// before their hit boxes are tested.
struct MenuPage {
    int page;
    int first;
    int last;
    int originX;
    int originY;
};
// Page 0 tests items 0..71 unshifted, page 2 items 84..97 shifted by (640, 192), page 3 items
// 98..99 shifted by (336, 32); any other page has no items.
constexpr MenuPage kMenuPages[] = {{0, 0, 71, 0, 0}, {2, 84, 97, 640, 192}, {3, 98, 99, 336, 32}};

int MenuItemAt(const MenuPage& p, int px, int py) {
    px -= p.originX;
    py -= p.originY;
    // The first item whose hit box holds the point wins, and the range is cut at kMenuItemCount.
    for (int i = p.first; i <= p.last && i < kMenuItemCount; ++i) {
        const MenuItemRecord& r = MenuItemTable[i];
        if (r.hitX == -1) continue;
        if (Inside(px, py, r.hitX, r.hitY, r.hitX + r.hitWidth, r.hitY + r.hitHeight)) return i;
    }
    return -1;
}

// Three buttons in the band y 484..540; the gaps between them, such as x 1130, give -1.
int SaveButtonAt(int px, int py) {
    if (py < 484 || py > 540) return -1;
    if (px >= 690 && px <= 1110) return 1;
    if (px >= 1160 && px <= 1580) return 2;
    if (px >= 1630 && px <= 1870) return 3;
    return -1;
}

// The tests run in order and a later box overwrites the code of an earlier one where they overlap.
int EndingClickAt(int px, int py) {
    int code = -1;
    if (Inside(px, py, 1496, 926, 1880, 1006)) code = 254;
    if (Inside(px, py, 424, 232, 640, 264)) code = 206;
    if (Inside(px, py, 680, 108, 896, 140)) code = 205;
    if (Inside(px, py, 680, 144, 708, 172)) code = 213;
    return code;
}

// Keeps the mark box, the hit box and the item's own index, each narrowed to 16 bits.
void SetItem(int i, int mx, int my, int mw, int mh, int hx, int hy, int hw, int hh) {
    MenuItemTable[i] = {static_cast<std::int16_t>(mx), static_cast<std::int16_t>(my),
                        static_cast<std::int16_t>(mw), static_cast<std::int16_t>(mh),
                        static_cast<std::int16_t>(hx), static_cast<std::int16_t>(hy),
                        static_cast<std::int16_t>(hw), static_cast<std::int16_t>(hh),
                        static_cast<std::int16_t>(i)};
}

bool FillMenuItemTable() {
    // Every item starts with all fields -1, so items not set below have no hit box and MenuItemAt
    // skips them.
    for (int i = 0; i < kMenuItemCount; ++i) SetItem(i, -1, -1, -1, -1, -1, -1, -1, -1);
    SetItem(4, 1163, 559, 26, 26, 1156, 553, 236, 40);
    // Items 5..8 stack at a 40-pixel pitch: item 6 has its mark at y 416 and its hit box at y
    // 410..450.
    for (int k = 0; k < 4; ++k) SetItem(5 + k, 1163, 376 + 40 * k, 26, 26, 1156, 370 + 40 * k, 196, 40);
    SetItem(9, 1163, 639, 26, 26, 1156, 633, 718, 40);
    SetItem(35, 1145, 742, 30, 30, -1, -1, -1, -1);
    SetItem(45, 1145, 799, 30, 30, -1, -1, -1, -1);
    constexpr int kVolumeX[9] = {1330, 1380, 1429, 1479, 1529, 1578, 1628, 1678, 1727};
    for (int k = 0; k < 9; ++k) {
        // Each volume step has a one-pixel mark and a 50 x 50 hit box centred on it: step 0 at x
        // 1330 is hit over x 1305..1355, y 732..782; neighbours share an edge column, where the
        // lower item wins.
        SetItem(36 + k, kVolumeX[k], 757, 1, 1, kVolumeX[k] - 25, 732, 50, 50);
        SetItem(46 + k, kVolumeX[k], 814, 1, 1, kVolumeX[k] - 25, 789, 50, 50);
    }
    SetItem(55, 999, 854, 26, 26, 998, 851, 272, 32);
    SetItem(58, 174, 76, 384, 80, 174, 76, 384, 80);
    SetItem(59, 174, 220, 384, 80, 174, 220, 384, 80);
    SetItem(60, 174, 886, 384, 80, 174, 886, 384, 80);
    SetItem(65, 218, 988, 308, 32, 218, 988, 308, 32);
    SetItem(84, 748, 50, 256, 48, 748, 50, 256, 48);
    constexpr int kTileX[4] = {19, 265, 511, 757};
    constexpr int kTileY[3] = {112, 324, 536};
    // With row 2, column 2 skipped, the twelve cells give eleven tiles, items 85..95, and item 95
    // sits at column 3 of row 2.
    int item = 85;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (row == 2 && col == 2) continue;  // no tile there
            SetItem(item++, kTileX[col], kTileY[row], 244, 210, kTileX[col], kTileY[row], 244, 210);
        }
    }
    SetItem(98, 1220, 16, 256, 48, 1220, 16, 256, 48);
    return true;
}

// Runs the fill during static initialisation of this file; the value itself is not read.
const bool menuItemsFilled = FillMenuItemTable();

// Only a state byte of 1 counts; code 0 and codes at or past kKitKeyCount are never down.
bool KeyDown(const unsigned char* keys, int code) { return code > 0 && code < kKitKeyCount && keys[code] == 1; }

// The function keys shared by the menu and the ending: each later one wins.
int FunctionKeyCommand(const unsigned char* keys) {
    struct Map {
        int key;
        int command;
    };
    static constexpr Map kMap[] = {
        {kKeyH, 201},     {kKeyL, 202},   {kKeyUp, 203},    {kKeyDown, 204},
        {kKeyY, 205},     {kKeyN, 206},   {kKeyLeft, 208},  {kKeyRight, 207},
        {kKeyM, 209},     {kKeyBackspace, 210},             {kKeyTab, 211},
        {kKeyEnter, 212}, {kKeyPadEnter, 212},              {kKeySpace, 213},
        {kKeyF1, 221},    {kKeyF12, 232}, {kKeyEsc, 255},
    };
    // All pairs are scanned and a later one wins: with H and Esc both down the result is 255; both
    // Enter keys give 212.
    int result = -1;
    for (const Map& m : kMap) {
        if (KeyDown(keys, m.key)) result = m.command;
    }
    return result;
}

}  // namespace

// Reads the key state afresh on each call; the last examined entry whose key is down wins, and the
// scan stops at a negative key.
int PollKeyboardCommand(const HitTable* table) {
    unsigned char keys[kKitKeyCount] = {};
    KitGetKeyState(keys);
    int result = -1;
    for (int i = 0; i < kHitTableTested; ++i) {
        const int key = table->key[i];
        if (key < 0) break;
        if (KeyDown(keys, key)) result = table->command[i];
    }
    return result;
}

int PollMouseCommand(const HitTable* table) { return PollMouse(table, false); }

int PollMouseCommandWithHotspots(const HitTable* table) { return PollMouse(table, true); }

int PollInputCommand(int, int, const HitTable* table) { return PollInput(table, false); }

int PollInputCommandWithHotspots(int, int, const HitTable* table) { return PollInput(table, true); }

int ReadMenuKeys() {
    unsigned char keys[kKitKeyCount] = {};
    KitGetKeyState(keys);
    int result = FunctionKeyCommand(keys);
    if (result >= 0) return result;
    // Minus is tested after zero, so with both down the result is 11.
    if (KeyDown(keys, kKeyZero) || KeyDown(keys, kKeyPad0)) result = 0;
    if (KeyDown(keys, kKeyMinus) || KeyDown(keys, kKeyPadMinus)) result = 11;
    if (result >= 0) return result;
    // The highest digit down wins: with 3 and 7 both down the result is 7.
    for (int d = 1; d <= 9; ++d) {
        if (KeyDown(keys, 1 + d) || KeyDown(keys, kPadDigit[d])) result = d;
    }
    return result;
}

int ReadEndingKeys() {
    unsigned char keys[kKitKeyCount] = {};
    KitGetKeyState(keys);
    const int result = FunctionKeyCommand(keys);
    if (result >= 0) return result;
    struct Move {
        int digit;
        int dx;
        int dy;
    };
    static constexpr Move kMoves[] = {{2, 0, 1}, {4, -1, 0}, {6, 1, 0}, {8, 0, -1}};
    // Each held direction moves the cursor one pixel per call and rereads the position, so 4 and 8
    // together move it one left and one up.
    for (const Move& m : kMoves) {
        if (!KeyDown(keys, 1 + m.digit) && !KeyDown(keys, kPadDigit[m.digit])) continue;
        int x = 0;
        int y = 0;
        KitGetMousePosition(&x, &y);
        x += m.dx;
        y += m.dy;
        // The cursor stays within x 1000..1870 and y 30..1010; at x 1870 key 6 leaves it there.
        x = x < 1000 ? 1000 : (x > 1870 ? 1870 : x);
        y = y < 30 ? 30 : (y > 1010 ? 1010 : y);
        KitSetMousePosition(x, y);
    }
    return -1;
}

int HitTestMenuItems(int page) {
    const MenuPage* p = nullptr;
    // If a page number were listed twice, its last entry would be used.
    for (const MenuPage& candidate : kMenuPages) {
        if (candidate.page == page) p = &candidate;
    }
    if (p == nullptr) {
        // An unknown page still drains the frame's events, so none are kept over.
        SideScreenClick([](int, int) { return -1; });
        return -1;
    }
    int mx = -1;
    int my = -1;
    KitGetMousePosition(&mx, &my);
    // The hover is taken from the current position before any event is read.
    const int hover = MenuItemAt(*p, mx, my);
    const int click = SideScreenClick([p](int x, int y) { return MenuItemAt(*p, x, y); });
    if (click >= 0) return click;
    // A click returns the item's index; hovering item 87 gives 1087.
    return hover >= 0 ? hover + 1000 : -1;
}

int HitTestSaveButtons() {
    int mx = -1;
    int my = -1;
    KitGetMousePosition(&mx, &my);
    const int hover = SaveButtonAt(mx, my);
    const int click = SideScreenClick(SaveButtonAt);
    if (click >= 0) return click;
    // Button 2 clicked gives 2; hovered, 1002.
    return hover >= 0 ? hover + 1000 : -1;
}

int HitTestEndingScreen() {
    int mx = 0;
    int my = 0;
    KitGetMousePosition(&mx, &my);
    int hover = -1;
    // The hotspot test below overrides these boxes, so a hotspot gives 2000 + index and the return
    // adds 1000 to make 3000 + index.
    if (Inside(mx, my, 1496, 926, 1880, 1006)) hover = 254;
    if (Inside(mx, my, 680, 108, 896, 140)) hover = 205;
    int count = mapHotspotCount;
    if (count > kMapHotspotCapacity) count = kMapHotspotCapacity;
    for (int i = 0; i < count; ++i) {
        const MapHotspot& h = MapHotspotTable[i];
        if (Inside(mx, my, h.x1, h.y1, h.x2, h.y2)) {
            hover = 2000 + i;
            break;
        }
    }
    // Only a hover of -1 can pass this test, so a mouse move over no target gives 250 and so 1250;
    // the first call compares with (0, 0).
    if (hover < 253 && hover != 205 && (mx != endingLastX || my != endingLastY)) hover = 250;
    endingLastX = mx;
    endingLastY = my;
    const int click = SideScreenClick(EndingClickAt);
    // Only the four boxes of EndingClickAt take clicks; hotspots give hover codes only.
    if (click >= 0) return click;
    return hover >= 0 ? hover + 1000 : -1;
}

void ResetInputReaders() {
    pressedTarget = -1;
    heldKeyCommand = -1;
    heldEventCount = 0;
    endingLastX = 0;
    endingLastY = 0;
}
