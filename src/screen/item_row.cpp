// The item slot row F1..F12 along the bottom right: what the traveller carries,
// the stamp card and the admission ticket of the place; the slots' targets, their
// pop-ups and the Y / N question of the item-use overlay.
#include <cstdint>

#include "assets/asset_load.h"
#include "data/game_state.h"
#include "data/journey_words.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_text.h"
#include "rules/table_access.h"
#include "screen/item_row_layout.h"
#include "screen/journey_screen.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

namespace {

// Item values that mark slot 10 as the stamp card and slot 11 as the admission ticket, so the
// pop-up switch in DrawItemSlotRow draws their own pop-ups instead of ShopRecord names.
constexpr int kSlotItemStampCard = 901;
constexpr int kSlotItemAdmissionTicket = 902;
// Key codes of the item-use overlay's answer targets: BuildItemSlots binds N to command 78 and Y
// to command 89.
constexpr int kKeyN = 49;
constexpr int kKeyY = 21;

constexpr std::uint32_t kBlack = MakeColor(0, 0, 0);

}  // namespace

const char kEmptyContainerMark[] = "(空)";
const char kWaterMark[] = "(水)";

namespace {

// Shortcut key of slot k: slots 0 to 9 take consecutive codes from 59 (slot 0 gives 59, slot 9
// gives 68), slot 10 takes 87 and slot 11 takes 88.
int SlotKey(int k) { return k <= 9 ? 59 + k : (k == 10 ? 87 : 88); }

bool ValidPlace(int place) { return place >= 0 && place < kPlaceCount; }

// The stamp slot shows the on-board stamp station while one is set (0 or more), otherwise the
// panel's place.
int StampPlace() { return onBoardStampStation >= 0 ? onBoardStampStation : panelPlace; }

// Returns null for a missing table or an out-of-range record, so NameLine can be handed any slot
// item.
const ShopRecord* ShopAt(int record) {
    if (shopTable == nullptr || record < 0 || record >= kShopCapacity) return nullptr;
    return &shopTable[record];
}

TableText NameLine(int record, int line) {
    const ShopRecord* shop = ShopAt(record);
    if (shop == nullptr) return TableText{};
    return line == 1 ? CopyTableText(shop->nameLine1, sizeof shop->nameLine1)
                     : CopyTableText(shop->nameLine2, sizeof shop->nameLine2);
}

// Declares slot k for the frame. Its command is 221 + k, which matches SlotEnabledFor, and its 64
// x 64 target sits at x 1018 + 74 k, y 931; slot 2, for example, is at x 1166.
void Fill(int k, int item, int picture, int minutesLeft) {
    ItemSlot& s = itemSlots[k];
    s.item = static_cast<std::int16_t>(item);
    s.picture = picture;
    s.minutesLeft = minutesLeft;
    const int command = 221 + k;
    const bool alwaysOffered = k == 5 || k == 6;  // the bottle and the flask
    // While this slot's own press is counting down, it shows pressed and gets no target, so it
    // cannot be pressed again; the bottle and flask slots stay enabled and keep their targets.
    if (PendingCommand == command && !alwaysOffered) {
        s.state = ButtonPressed;
        return;
    }
    s.state = ButtonEnabled;
    AppendTarget(SlotKey(k), command, 1018 + 74 * k, 931, 64, 64);
}

// itemMarks[0] holds the overlay's slot plus one, so 0 names no slot.
bool OverlayOpenFor(int k) { return gD.openDialog == ItemUseOverlay && gD.itemMarks[0] == k + 1; }

// Closing the overlay also clears every item mark and keypad mark.
void CloseOverlay() {
    gD.openDialog = NoDialog;
    for (int i = 0; i < 12; ++i) {
        gD.itemMarks[i] = 0;
        gD.keypadMarks[i] = 0;
    }
    gD.confirmWord = 1;
}

// The stored ticket value is month x 100 + day. For example, 815 gives month 8, drawn with
// GaugeParts[12], then the tens digit 1 and the ones digit 5 of the day.
void DrawTicketPopUp(int k, const ItemSlot& s) {
    const int o = 74 * k;
    KitDrawPicture(626 + o, 688, PartsCutouts[10], 1);
    KitDrawBox(645 + o, 708, 1026 + o, 877, MakeColor(96, 96, 96), 1);
    KitDrawPictureStretched(645 + o, 708, 1025 + o, 876, AdmissionTicketPicture(s.picture), 0);
    if (!ValidPlace(s.picture)) return;
    const int date = gD.admissionTicket[s.picture];
    const int month = date / 100;
    const int day = date % 100;
    // Only months 7 to 9 have a month part, which are entries 11 to 13.
    if (month >= 7 && month <= 9) {
        KitDrawPictureStretched(654 + o, 711, 684 + o, 863, GaugeParts[month + 4], 1);
    }
    const int tens = day / 10;
    const int ones = day % 10;
    // A tens digit of zero uses entry 10 in place of entry 0.
    if (tens >= 0 && tens <= 9) {
        KitDrawPictureStretched(654 + o, 751, 684 + o, 770, GaugeParts[tens == 0 ? 10 : tens], 1);
    }
    if (ones >= 0) KitDrawPictureStretched(654 + o, 731, 684 + o, 750, GaugeParts[ones], 1);
}

void DrawStampPopUp(int k, const ItemSlot& s) {
    const int o = 74 * k;
    KitDrawPicture(534 + o, 416, PartsCutouts[9], 1);
    KitDrawPictureStretched(565 + o, 428, 1015 + o, 884, StampPicture(s.picture), 0);
    if (!ValidPlace(s.picture)) return;
    // The stamp date uses the same month x 100 + day encoding; 1003 prints as month 10, day 3,
    // with the day padded to two places.
    const int date = gD.stamped[s.picture];
    KitDrawTextFormat(949 + o, 870, kBlack, FontHandles[RTTN20], "%d月%2d日", date / 100, date % 100);
}

void DrawContainerPopUp(int k, const ItemSlot& s) {
    const int o = 74 * k;
    const TableText name = NameLine(s.item, 1);
    KitDrawPicture(kContainerBubbleX + o, kContainerBubbleY, PartsCutouts[8], 1);
    const int font = FontHandles[kContainerNameFont];
    // Pictures 210 and 218 are the empty bottle and flask states set in BuildItemSlots, and 235 is
    // the bottle holding water. With a mark, the name starts at x 926 instead of 946 to leave room
    // for it.
    if (s.picture == 210 || s.picture == 218) {
        KitDrawTextFormat(kContainerMarkedNameX + o, kContainerNameY, kBlack, font, "%s%s", name.s, kEmptyContainerMark);
    } else if (s.picture == 235) {
        KitDrawTextFormat(kContainerMarkedNameX + o, kContainerNameY, kBlack, font, "%s%s", name.s, kWaterMark);
    } else {
        KitDrawText(kContainerNameX + o, kContainerNameY, name.s, kBlack, font);
    }
}

void DrawItemPopUp(int k, const ItemSlot& s) {
    const int o = 74 * k;
    KitDrawPicture(822 + o, 800, PartsCutouts[2], 1);
    KitDrawText(836 + o, 812, NameLine(s.item, 1).s, kBlack, FontHandles[JNRF24]);
    KitDrawText(836 + o, 838, NameLine(s.item, 2).s, kBlack, FontHandles[JNRF24]);
    // Only meals and the snack are filled with minutes left; every other slot holds 0 and shows no
    // limit.
    if (s.minutesLeft != 0) {
        KitDrawTextFormat(836 + o, 864, kBlack, FontHandles[JNRF20], "消費期限：あと%4d分", s.minutesLeft);
    } else {
        KitDrawText(836 + o, 864, "消費期限：　なし", kBlack, FontHandles[JNRF20]);
    }
}

void DrawQuestion(int k) {
    const int o = 74 * k;
    KitDrawPicture(822 + o, 700, PartsCutouts[4], 1);
    if (gD.itemMarks[2] == 3) KitDrawPicture(822 + o, 700, PartsCutouts[3], 1);
    // Slots 3 and 4, the drinks, ask to drink; every other slot asks to eat. itemMarks[2] is 3
    // while the hit test finds the pointer on Y, which adds the highlighted cut-out.
    const char* verb = (k == 3 || k == 4) ? " 飲　む" : " 食べる";
    KitDrawText(844 + o, 716, verb, kBlack, FontHandles[JNRF32]);
    KitDrawText(840 + o, 750, "　　　　　Y / N", MakeColor(160, 160, 160), FontHandles[JNRF20]);
}

}  // namespace

// Resets every slot to ButtonNone with no item, then fills them from the game state in slot order:
// meals 0 and 1, snack 2, drinks 3 and 4, bottle 5, flask 6, foods 7 to 9, stamp card 10 and
// ticket 11. A slot left unfilled gets no target.
void BuildItemSlots() {
    for (ItemSlot& s : itemSlots) s = {ButtonNone, -1, -1, 0};
    for (int i = 0; i < 2; ++i) {
        if (gD.carriedMeals[i] >= 1) Fill(i, gD.carriedMeals[i], gD.carriedMealValues[i], gD.carriedMealMinutes[i]);
    }
    if (gD.pendingSnack >= 1) Fill(2, gD.pendingSnack, gD.pendingSnackValue, gD.pendingSnackMinutes);
    for (int i = 0; i < 2; ++i) {
        if (gD.carriedDrinks[i] >= 1) Fill(3 + i, gD.carriedDrinks[i], gD.carriedDrinkValues[i], 0);
    }
    if (gD.teaCarried >= 1 || gD.waterBottleState >= 1) {
        const int bottle = gD.waterBottleState;
        // Bottle state 1 gives picture 210 (drawn with the empty mark) and state 2 gives 235 (the
        // water mark); anything else, such as carried tea with state 0, gives 201.
        Fill(5, kTeaBottleRecord, bottle == 1 ? 210 : (bottle == 2 ? 235 : 201), 0);
    }
    // Flask state 2 gives picture 225; any other positive state gives 218, which is drawn as
    // empty.
    if (gD.canteenState >= 1) Fill(6, kFlaskRecord, gD.canteenState == 2 ? 225 : 218, 0);
    for (int i = 0; i < 3; ++i) {
        if (gD.carriedFoods[i] >= 1) Fill(7 + i, gD.carriedFoods[i], gD.carriedFoodValues[i], 0);
    }
    const int stampPlace = StampPlace();
    if (ValidPlace(stampPlace) && gD.stamped[stampPlace] >= 1) Fill(10, kSlotItemStampCard, stampPlace, 0);
    if (ValidPlace(panelPlace) && gD.admissionTicket[panelPlace] >= 1) {
        Fill(11, kSlotItemAdmissionTicket, panelPlace, 0);
    }
    // With the overlay open, N covers the whole screen and Y covers the question box. itemMarks[0]
    // = k + 1 puts Y at x 748 + 74 (k + 1) = 822 + 74 k, the x where DrawQuestion draws.
    if (gD.openDialog == ItemUseOverlay) {
        AppendTarget(kKeyN, 78, 1, 1, 1920, 1080);
        AppendTarget(kKeyY, 89, 748 + 74 * gD.itemMarks[0], 700, 184, 108);
    }
}

// Draws the row using the states that BuildItemSlots and the hit test set; slot k's icon starts at
// x 1014 + 74 k.
void DrawItemSlotRow() {
    for (int k = 0; k < kItemSlotCount; ++k) {
        const ItemSlot& s = itemSlots[k];
        const int x = 1014 + 74 * k;
        const bool overlayHere = OverlayOpenFor(k);
        // The hover frame shows only when no dialog is open, not under the overlay.
        if (s.state == ButtonHovered && gD.openDialog == NoDialog) {
            KitDrawBox(x - 1, 924, x + 73, 1004, MakeColor(240, 240, 0), 1);
        }
        if (s.state == ButtonPressed || overlayHere) {
            KitDrawBox(x - 1, 924, x + 74, 1004, MakeColor(255, 208, 182), 1);
        }
        if (s.state >= ButtonEnabled) {
            if (k <= 9) {
                KitDrawPictureStretched(x, 928, x + 72, 1000, ItemIcons[250], 1);
                KitDrawPictureStretched(x, 928, x + 72, 1000, ItemIconPicture(s.picture), 1);
            } else if (k == 10) {
                KitDrawPictureStretched(x, 928, x + 72, 1000, StampPicture(s.picture), 0);
            } else {
                KitDrawPictureStretched(x, 928, x + 72, 1000, ItemIcons[255], 1);
                KitDrawPictureStretched(x, 948, x + 72, 980, AdmissionTicketPicture(s.picture), 1);
            }
        }
        if (k <= 9) {
            KitDrawTextFormat(1018 + 74 * k, 998, MakeColor(128, 128, 128), FontHandles[JNRF16], "F%d", k + 1);
        }
        if (s.state >= ButtonPressed || overlayHere) {
            if (s.item == kSlotItemAdmissionTicket) {
                DrawTicketPopUp(k, s);
            } else if (s.item == kSlotItemStampCard) {
                DrawStampPopUp(k, s);
            } else if (s.item == kTeaBottleRecord || s.item == kFlaskRecord) {
                DrawContainerPopUp(k, s);
            } else if (s.item >= 1 || gD.openDialog != ItemUseOverlay) {
                DrawItemPopUp(k, s);
            } else {
                CloseOverlay();  // its item is gone (eaten up or expired)
                continue;
            }
        }
        if (overlayHere) DrawQuestion(k);
        // The warning bubble marks an enabled item with 1 to 10 minutes left; it sits at the same
        // place as the container name bubble (902 + 74 k, 840).
        if (s.state == ButtonEnabled && s.minutesLeft >= 1 && s.minutesLeft <= 10) {
            const int o = 74 * k;
            KitDrawPicture(902 + o, 840, PartsCutouts[6], 1);
            KitDrawText(914 + o, 850, "まもなく", kBlack, FontHandles[JNRF20]);
            KitDrawText(914 + o, 870, "　　消費期限", kBlack, FontHandles[JNRF20]);
        }
    }
}
