// The item dialogs' shared construction: panels, clock, texts, the listing of
// ShopRecords on the dialog buttons, the confirm and back buttons and the recount of
// the marks.
#include "screen/item_list_dialog.h"

#include <cstdio>
#include <cstring>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_text.h"
#include "rules/shopping.h"
#include "rules/table_access.h"
#include "screen/dialog_lines.h"
#include "screen/facility_hours.h"
#include "screen/picture_buttons.h"
#include "screen/screen_state.h"

const char kItemListGreeting[] = "いらっしゃいませ";
const char kBuyLabel[] = "　 購　入　す　る";
const char kOrderLabel[] = "　 注　文　す　る";
const char kItemListInstruction[] = "必要な品物を選んで「購入する」を押してください";
// Adds a full-width space after the second line of an item's name.
const char kItemLine2Format[] = "%s　";
const char kItemPriceFormat[] = "（%d円）";
const char kCannotCarry[] = "（これ以上持てません）";
const char kCannotDrink[] = "（これ以上飲めません）";

namespace {

// Stations 851 to 900, both ends included, form the range the icon swaps below test.
constexpr int kFirstSouthStation = 851;
constexpr int kLastSouthStation = 900;

bool SouthStation(int station) { return station >= kFirstSouthStation && station <= kLastSouthStation; }

}  // namespace

// Within that range icon 204 becomes 205; every other icon and station is passed through
// unchanged.
int SouthStationIcon(int icon, int station) { return SouthStation(station) && icon == 204 ? 205 : icon; }

// Icon 215 at a station in the range becomes 243 at 858 and 872, 242 at 854 and 217 elsewhere.
// Every other case falls through to SouthStationIcon, so 204 still swaps there.
int KioskStationIcon(int icon, int station) {
    if (!SouthStation(station) || icon != 215) return SouthStationIcon(icon, station);
    if (station == 858 || station == 872) return 243;
    if (station == 854) return 242;
    return 217;
}

// At station 459, icons 231 and above move down by 5, so 231 becomes 226.
int SobaCounterIcon(int icon, int station) { return station == 459 && icon >= 231 ? icon - 5 : icon; }

namespace {

int Font(int index) { return FontHandles[index]; }

int DigitKey(int n) { return n == 0 ? 11 : n + 1; }

// markedCounts: the five pick counts and the word after them.
s16* MarkedCount(int i) { return i < 5 ? &gD.pickCount[i] : &gD.townService; }

// Maps the item kinds 21, 22, 23 and 8 to slots 0..3 of the pick counts and of carryRoom. Any
// other kind gives -1 and is never counted.
int KindSlot(int kind) {
    switch (kind) {
    case 21: return 0;
    case 22: return 1;
    case 23: return 2;
    case 8: return 3;
    default: return -1;
    }
}

}  // namespace

// The right box holds the notes and the clock; the left one is the frame that
// DrawScenePictureInFrame fills.
void DrawItemListPanels() {
    const int ox = dialogOriginX;
    const int oy = dialogOriginY;
    KitDrawBox(ox + 730, oy, ox + 1580, oy + 880, MakeColor(240, 240, 240), 1);
    KitDrawBox(ox + 25, oy + 175, ox + 705, oy + 855, MakeColor(255, 255, 192), 1);
}

// Does nothing for a scene outside the table or one whose picture is not loaded (below 1).
void DrawScenePictureInFrame(int scene, int transparent) {
    if (scene < 0 || scene >= kScenePictureCount) return;
    const int picture = ScenePictureTable[scene];
    if (picture < 1) return;
    const int ox = dialogOriginX;
    const int oy = dialogOriginY;
    KitDrawPictureStretched(ox + 25, oy + 175, ox + 705, oy + 855, picture, transparent);
}

// framesPerMinute is forced up to at least 1 so the division below never divides by zero. The bar
// spans 240 pixels: with 30 of 60 frames, end = 464 + 120 = 584, and a frame count above the total
// is clamped to 704. An orange line along the top shows fast-forward.
void DrawDialogClock() {
    if (gD.framesPerMinute < 1) gD.framesPerMinute = 1;
    const int ox = dialogOriginX;
    const int oy = dialogOriginY;
    KitDrawBox(ox + 464, oy + 24, ox + 704, oy + 122, MakeColor(240, 240, 248), 1);
    const int minute = gD.minuteOfDay;
    DrawDialogLineFormat(ox + 479, oy + 34, MakeColor(0, 96, 64), Tahm72, "%02d:%02d", minute / 60, minute % 60);
    int end = 464 + gD.frameInMinute * 240 / gD.framesPerMinute;
    if (gD.frameInMinute > gD.framesPerMinute) end = 704;
    KitDrawLine(ox + 464, oy + 120, ox + end, oy + 120, MakeColor(240, 224, 128), 9);
    if (FastForward != 0) KitDrawLine(ox + 464, oy + 25, ox + 704, oy + 25, MakeColor(255, 125, 61), 3);
}

// Null or empty texts are skipped. The note rows are 24 pixels apart; the fourth is red and the
// others blue.
void DrawItemListTexts(const char* title, const char* greeting, const char* instruction,
                       const char* const notes[4]) {
    const int ox = dialogOriginX;
    const int oy = dialogOriginY;
    const std::uint32_t black = MakeColor(0, 0, 0);
    if (title != nullptr && title[0] != '\0') KitDrawText(ox + 36, oy + 36, title, black, Font(JNRF44));
    if (greeting != nullptr && greeting[0] != '\0') KitDrawText(ox + 40, oy + 100, greeting, black, Font(JNRF24));
    if (instruction != nullptr && instruction[0] != '\0') {
        KitDrawText(ox + 40, oy + 136, instruction, black, Font(JNRF24));
    }
    if (notes == nullptr) return;
    for (int i = 0; i < 4; ++i) {
        if (notes[i] == nullptr || notes[i][0] == '\0') continue;
        const std::uint32_t colour = i == 3 ? MakeColor(160, 0, 0) : MakeColor(0, 0, 144);
        KitDrawText(ox + 750, oy + 20 + 24 * i, notes[i], colour, Font(JNRF20));
    }
}

// Call before offering items. Buttons left unoffered then keep record 0, which RecountItemMarks
// treats as an empty button.
void BeginItemListButtons() {
    firstButton = 1;
    lastButton = 11;
    for (int n = 0; n < 12; ++n) {
        gD.buttonRecord[n] = 0;
        gD.buttonCode[n] = 0;
    }
}

bool ShopOpenNow(const ShopRecord& record) { return ShopOpenAt(record, gD.minuteOfDay); }

// Hands out the order's entries one at a time and gives 0 once they are used up. OfferShopItem
// rejects button 0, so offering with that result does nothing.
int NextListButton(const int* order, int count, int* used) {
    if (*used >= count) return 0;
    return order[(*used)++];
}

int ShopIconPicture(const ShopRecord& record) { return record.iconNumber >= 1 ? record.iconNumber : -1; }

// Needs button 1..9 and a record from 1 to below ShopRowsInUse, else returns 0 without changes.
// With a refusal text and a nonzero CheckItemAvailability, the refusal replaces the price and the
// button gets no targets. With enable false, the price shows but the state stays as it was.
// Returns 1 only when the two targets were added.
int OfferShopItem(int n, int record, int picture, const char* refusal, bool enable) {
    if (n < 1 || n > 9 || record < 1 || record >= ShopRowsInUse()) return 0;
    const ShopRecord& r = shopTable[record];
    KeypadButton& b = keypadButtons[n];
    char text[64];
    SetButtonText(b.line1, CopyTableText(r.nameLine1, sizeof r.nameLine1).s);
    std::snprintf(text, sizeof text, kItemLine2Format, CopyTableText(r.nameLine2, sizeof r.nameLine2).s);
    SetButtonText(b.line2, text);
    b.picture = picture >= 1 ? picture : -1;
    gD.buttonCode[n] = static_cast<s16>(b.picture);
    gD.buttonRecord[n] = static_cast<s16>(record);
    if (refusal != nullptr && CheckItemAvailability(record) != 0) {
        SetButtonText(b.note, refusal);
        b.state = ButtonNone;
        return 0;
    }
    std::snprintf(text, sizeof text, kItemPriceFormat, r.price);
    SetButtonText(b.note, text);
    if (!enable) return 0;
    b.state = ButtonEnabled;
    const int x = GetWideButtonX(n) + dialogOriginX;
    const int y = GetWideButtonY(n) + dialogOriginY;
    AppendTarget(DigitKey(n), 48 + n, x, y, kWideButtonWidth, kWideButtonHeight);
    AppendTarget(MapButtonToNumpadKey(n), 48 + n, x, y, kWideButtonWidth, kWideButtonHeight);
    return 1;
}

// Confirm is enabled only while confirmWord is 2; back is always enabled.
void DeclareItemListConfirmAndBack(const char* confirmLabel) {
    SetButtonText(keypadButtons[10].line1, confirmLabel);
    if (gD.confirmWord == 2) DeclareDialogButton(10, ButtonEnabled);
    SetButtonText(keypadButtons[11].line1, " 戻　る");
    DeclareDialogButton(11, ButtonEnabled);
}

// Zeroes six counts: five pick counts and townService, although KindSlot never reaches slots 4 and
// 5. Buttons are walked from 9 down to lowestButton, never below 1. A marked button whose kind is
// listed and has a slot counts toward that slot until carryRoom is reached, and any mark past that
// is cleared. With carryRoom[0] = 1 and buttons 7 and 4 both marked with kind 21, button 7 counts
// and button 4 loses its mark.
void RecountItemMarks(int lowestButton, const int* kinds, int kindCount) {
    for (int i = 0; i < 6; ++i) *MarkedCount(i) = 0;
    const int rows = ShopRowsInUse();
    for (int n = 9; n >= lowestButton && n >= 1; --n) {
        if (gD.keypadMarks[n] < 1) continue;
        const int record = gD.buttonRecord[n];
        if (record < 1 || record >= rows) continue;  // an empty button
        const int kind = shopTable[record].itemKind;
        bool counted = false;
        for (int k = 0; k < kindCount; ++k) counted = counted || kinds[k] == kind;
        const int slot = KindSlot(kind);
        if (!counted || slot < 0) continue;
        if (*MarkedCount(slot) >= gD.carryRoom[slot]) {
            gD.keypadMarks[n] = 0;
        } else {
            *MarkedCount(slot) = static_cast<s16>(*MarkedCount(slot) + 1);
        }
    }
}
