// The ticket dialogs of the station: the choice of the ticket to travel on, the
// settlement of tickets, and the small confirmation of a purchase at the ticket
// window. Each is drawn from the ticket records every frame; the two large dialogs
// write per button the ticket code the dispatch acts on.
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_text.h"
#include "rules/calendar.h"
#include "rules/circuit_tickets.h"
#include "rules/notify.h"
#include "rules/place_ranges.h"
#include "rules/table_access.h"
#include "rules/timetable.h"
#include "screen/dialog_lines.h"
#include "screen/journey_screen.h"
#include "screen/screen_sections.h"
#include "screen/item_list_dialog.h"
#include "screen/screen_state.h"

namespace {

constexpr std::uint32_t kBlack = MakeColor(0, 0, 0);
constexpr std::uint32_t kFooterColour = MakeColor(0, 0, 128);
constexpr std::uint32_t kRowColour = MakeColor(0, 0, 128);
constexpr std::uint32_t kCautionColour = MakeColor(128, 0, 0);

// Rows of the route tickets, top row first, then the left of the middle row.
constexpr int kRouteTicketRows[4] = {7, 8, 9, 4};
constexpr int kRouteTicketSlots = 4;
constexpr int kCircuitTickets = 4;

const char* const kCircuitTicketNames[kCircuitTickets] = {
    "北海道ワイド周遊券", "道南ワイド周遊券", "道南回遊券　　　", "道東回遊券　　　"};

// Codes the rows carry in buttonCode.
constexpr int kNewRouteTicket = 9;
constexpr int kFirstCircuitCode = 11;
constexpr int kReserveOneDay = 16;
constexpr int kReserveTwoDay = 17;
constexpr int kOneDayCoupon = 18;
constexpr int kTwoDayCoupon = 19;

// Purchase confirmation: the row codes of the ticket window and the souvenir ticket.
constexpr int kCircuitTicketRow = 2;
constexpr int kSouvenirTicketRow = 9;
constexpr int kSouvenirTicketPrice = 180;
using place_ranges::kReducedAdmissionPlace;
constexpr int kReducedAdmissionPrice = 40;

// Kit key codes of the small dialog's targets.
constexpr int kEscapeKey = 1;
constexpr int kReturnKey = 28;
constexpr int kNumpadEnterKey = 156;

int Font(int index) { return FontHandles[index]; }

void Text(int dx, int dy, const char* text, std::uint32_t colour, int font) {
    KitDrawText(dialogOriginX + dx, dialogOriginY + dy, text, colour, Font(font));
}

void Box(int dx1, int dy1, int dx2, int dy2, std::uint32_t colour) {
    KitDrawBox(dialogOriginX + dx1, dialogOriginY + dy1, dialogOriginX + dx2, dialogOriginY + dy2, colour, 1);
}

// A scene picture by its number; -1 (draws nothing) outside the table.
int ScenePictureHandle(int number) {
    return number >= 0 && number < kScenePictureCount ? ScenePictureTable[number] : -1;
}

// The scene number of the overlay of `use` for the current phase; -1 when the phase
// word is outside its four rows.
int PhaseOverlay(int use) {
    const int phase = gD.scenePhase;
    if (phase < 0 || phase > 3 || use < 0 || use > 7) return -1;
    return gD.sceneRotationTable[phase][use];
}

void DrawIntoFrame(int scene, int transparent) {
    KitDrawPictureStretched(dialogOriginX + 25, dialogOriginY + 175, dialogOriginX + 705, dialogOriginY + 855,
                            ScenePictureHandle(scene), transparent);
}

int StationClassOf(int place) {
    const StationRecord* s = StationAt(place);
    return s != nullptr ? s->stationClass : -1;
}

// Formats into a button text of 32 bytes, cut before a character that does not fit.
__attribute__((format(printf, 2, 3))) void FormatButtonText(char* field, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    SetButtonText(field, text);
}

// A row declared enabled whether or not its command is pending, so a clicked row
// shows pressed only in the frame of the click.
void DeclareRowEnabled(int n) {
    keypadButtons[n].state = ButtonEnabled;
    const int x = dialogOriginX + GetWideButtonX(n);
    const int y = dialogOriginY + GetWideButtonY(n);
    AppendTarget(n + 1, 48 + n, x, y, kWideButtonWidth, kWideButtonHeight);
    AppendTarget(MapButtonToNumpadKey(n), 48 + n, x, y, kWideButtonWidth, kWideButtonHeight);
}

void Preselect(int n, s16* request) {
    gD.keypadMarks[n] = 1;
    keypadButtons[n].state = ButtonPressed;
    gD.confirmWord = 2;
    *request = 0;
}

// Start of both large ticket dialogs: panel, picture frame, phase, pictures, title
// lines, the buttons' words cleared and the clock.
void BeginLargeTicketDialog(const char* title, const char* instruction, void (*drawPictures)(int)) {
    Box(730, 0, 1580, 880, MakeColor(240, 240, 240));
    Box(25, 175, 705, 855, MakeColor(255, 255, 192));
    AdvancePhaseOnChange(panelPlace);
    drawPictures(StationClassOf(panelPlace));
    firstButton = 1;
    lastButton = 11;
    Text(36, 36, title, kBlack, JNRF44);
    Text(40, 100, "　", kBlack, JNRF24);
    Text(40, 136, instruction, kBlack, JNRF24);
    for (int n = 0; n < 12; ++n) {
        gD.buttonRecord[n] = 0;
        gD.buttonCode[n] = 0;
    }
    DrawDialogClock();
}

void ChoicePictures(int stationClass) {
    const bool resting = gD.restState != NotResting;
    if (stationClass == 1 || stationClass == 2) {
        DrawIntoFrame(22, 0);
        if (!resting) DrawIntoFrame(PhaseOverlay(1), 1);
    } else if (stationClass == 3 || stationClass == 4) {
        DrawIntoFrame(32, 0);
        if (!resting) DrawIntoFrame(PhaseOverlay(5), 1);
    } else if (stationClass == 6) {
        DrawIntoFrame(23, 0);
        DrawIntoFrame(gD.month >= 9 ? 49 : 48, 1);
        if (!resting) DrawIntoFrame(12, 1);
    } else if (stationClass == 5 || stationClass == 8) {
        DrawIntoFrame(66, 0);
    } else if (stationClass == 9) {
        DrawIntoFrame(67, 0);
    }
}

void SettlementPictures(int stationClass) {
    if (stationClass == 1 || stationClass == 2) {
        DrawIntoFrame(21, 0);
        DrawIntoFrame(PhaseOverlay(0), 1);
    } else if (stationClass == 3 || stationClass == 4) {
        DrawIntoFrame(31, 0);
        DrawIntoFrame(PhaseOverlay(4), 1);
    } else if (stationClass == 6) {
        DrawIntoFrame(23, 0);
        DrawIntoFrame(gD.month >= 9 ? 49 : 48, 1);
        DrawIntoFrame(12, 1);
    }
}

// The route tickets begun, on rows 7, 8, 9 and 4; the row of each slot gets the
// slot's code. Returns the rows listed; `preselect` asks for the preselection.
int ListRouteTickets(bool preselect) {
    int listed = 0;
    for (int s = 1; s <= kRouteTicketSlots; ++s) {
        const int length = gD.pathLength[s];
        if (length < 2) continue;
        const int n = kRouteTicketRows[listed++];
        KeypadButton& b = keypadButtons[n];
        gD.buttonCode[n] = static_cast<s16>(s);
        // The last entry of the path, kept within the path table.
        const int last = length > kTicketPathMax ? kTicketPathMax - 1 : length - 1;
        FormatButtonText(b.line1, "乗車駅：%s　　　", StationName(gD.pathStations[s][0]).s);
        FormatButtonText(b.line2, "下車駅：%s", StationName(gD.pathStations[s][last]).s);
        FormatButtonText(b.line3, "%d/%02dから%d日間有効", gD.startDate[s] / 100, gD.startDate[s] % 100,
                         gD.validityDays[s]);
        FormatButtonText(b.note, "（未精算 %d 円）", gD.ticketFare[s]);
        DeclareRowEnabled(n);
        if (preselect && gD.ticketAtOpen == s) Preselect(n, &gD.ticketAtOpen);
    }
    return listed;
}

// The circuit ticket of record i on row 1 of the choice dialog.
void ListCircuitTicketForChoice(int i) {
    const SpecialTicket& t = gD.specialTickets[i];
    KeypadButton& b = keypadButtons[1];
    gD.buttonCode[1] = static_cast<s16>(kFirstCircuitCode + i);
    SetButtonText(b.line1, kCircuitTicketNames[i]);
    const int out = t.outboundMark;
    const int back = t.returnMark;
    if (out == 0 && back == 0) {
        SetButtonText(b.line2, "(Ａ) 　未使用");
    } else if (out >= 1) {
        SetButtonText(b.line2, "(Ａ) 　往路使用中");
        FormatButtonText(b.note, "途中下車駅：%s", StationName(out).s);
    } else if (back == 0) {
        SetButtonText(b.line2, "(Ｂ) 自由周遊区間内");
    } else if (back >= 1) {
        SetButtonText(b.line2, "(Ｂ) 　復路使用中");
        FormatButtonText(b.note, "途中下車駅：%s", StationName(back).s);
    }
    FormatButtonText(b.line3, "%d/%02dから%d日間有効", t.startDate / 100, t.startDate % 100, t.validityDays);
    DeclareRowEnabled(1);
    if (gD.ticketAtOpen == kFirstCircuitCode + i) Preselect(1, &gD.ticketAtOpen);
}

// One coupon row (2: one-day, 3: two-day) of the 18-day ticket.
void ListCouponRow(int n, int left, bool inUseToday, bool otherInUseToday, bool preselectType) {
    KeypadButton& b = keypadButtons[n];
    gD.buttonCode[n] = static_cast<s16>(n == 2 ? kOneDayCoupon : kTwoDayCoupon);
    SetButtonText(b.line1, "青春１８きっぷ");
    SetButtonText(b.line2, n == 2 ? "　　（１日券）" : "　　（２日券）");
    if (inUseToday) {
        SetButtonText(b.line3, "【本日使用中】");
        gD.buttonCode[0] = static_cast<s16>(n == 2 ? 1 : 5);
        ++left;
    }
    if (left < 1) {
        SetButtonText(b.note, "もうありません");
        return;
    }
    FormatButtonText(b.note, "　　　あと %d枚", left);
    if (otherInUseToday) return;
    DeclareRowEnabled(n);
    if (gD.ticketAtOpen == kOneDayCoupon && preselectType) Preselect(n, &gD.ticketAtOpen);
}

// A reservation row (5: one-day, 6: two-day) for the day after the coupon in use.
void ListReservationRow(int n, int left, int couponMarks, int started) {
    KeypadButton& b = keypadButtons[n];
    gD.buttonCode[n] = static_cast<s16>(n == 5 ? kReserveOneDay : kReserveTwoDay);
    SetButtonText(b.line1, "青春18きっぷ使用時");
    SetButtonText(b.line2, "期限翌日に自動的に");
    SetButtonText(b.line3, n == 5 ? "新たな１日券を使う" : "新たな２日券を使う");
    if (left <= couponMarks - started) {
        // No coupon of this kind would be left for the next day.
        gD.keypadMarks[n] = 0;
        b.state = ButtonDisabled;
        return;
    }
    DeclareRowEnabled(n);
    if (gD.couponReservation == (n == 5 ? 1 : 2)) {
        gD.couponReservation = 0;
        gD.keypadMarks[n] = 1;
        b.state = ButtonPressed;
    }
}

void ListEighteenDayTicket() {
    const EighteenDayTicket& t = gD.eighteenDayTicket;
    const bool coversToday = CheckDateWindow(t.couponStart, 1) == 0;
    const bool today1 = coversToday && t.couponKind < 0;
    const bool today2 = coversToday && t.couponKind >= 0;
    const int type = gD.ticketUseState;
    ListCouponRow(2, t.oneDayLeft, today1, today2, type >= 1 && type <= 4);
    ListCouponRow(3, t.twoDayLeft, today2, today1, type == 5);

    if (gD.confirmWord != 2 || (gD.keypadMarks[2] < 1 && gD.keypadMarks[3] < 1)) {
        gD.keypadMarks[5] = 0;
        gD.keypadMarks[6] = 0;
        keypadButtons[5].state = ButtonDisabled;
        keypadButtons[6].state = ButtonDisabled;
        gD.couponReservation = 0;
        return;
    }
    const bool begun = t.couponStart > 0;
    ListReservationRow(5, t.oneDayLeft, gD.keypadMarks[2], begun && t.couponKind < 0 ? 1 : 0);
    ListReservationRow(6, t.twoDayLeft, gD.keypadMarks[3], begun && t.couponKind >= 0 ? 1 : 0);
}

void DeclareBackButton() {
    SetButtonText(keypadButtons[11].line1, " 戻　る");
    DeclareDialogButton(11, ButtonEnabled);
}

// The first circuit ticket held (records 0 to 3), -1 none.
int FirstHeldCircuitTicket() {
    for (int i = 0; i < kCircuitTickets; ++i) {
        if (gD.specialTickets[i].homeStation > 0) return i;
    }
    return -1;
}

// ---- Purchase confirmation ----

// Draws one list row "・ name：price円", the name padded to 18 bytes.
void DrawPurchaseRow(int y, const char* name, int price) {
    char text[256];
    std::snprintf(text, sizeof text, "・ %-18s：%5d円", name, price);
    Text(544, y, text, kRowColour, JNRF24);
}

constexpr std::uint32_t kProceedBox = MakeColor(182, 182, 255);
constexpr std::uint32_t kCancelBox = MakeColor(160, 160, 250);
constexpr std::uint32_t kHoverBox = MakeColor(208, 208, 255);

}  // namespace

void DrawTicketChoiceDialog() {
    BeginLargeTicketDialog("きっぷの選択", "使用するきっぷを選んで「選択する」を押してください", ChoicePictures);
    int count = ListRouteTickets(true);
    if (count < kRouteTicketSlots) {
        KeypadButton& b = keypadButtons[4];
        gD.buttonCode[4] = kNewRouteTicket;
        SetButtonText(b.line1, "新しいきっぷを");
        SetButtonText(b.line2, "　　　はじめる");
        DeclareRowEnabled(4);
        if (gD.ticketAtOpen == kNewRouteTicket) Preselect(4, &gD.ticketAtOpen);
    }
    if (FindFirstSpecialTicket() >= 0) {
        // The ticket window sells a circuit ticket only while none is held; should
        // several be held, row 1 shows the first.
        const int i = FirstHeldCircuitTicket();
        if (i >= 0) {
            ListCircuitTicketForChoice(i);
            ++count;
        }
    }
    gD.buttonCode[0] = 0;
    const bool couponTicket = gD.eighteenDayTicket.couponsHeld >= 1;
    if (couponTicket) ListEighteenDayTicket();

    const bool choose = gD.confirmWord == 2;
    const bool release = gD.selectedTicket > NoTicket;
    SetButtonText(keypadButtons[10].line1, choose || !release ? "　 選　択　す　る" : "　 解　除　す　る");
    if (choose || release) DeclareDialogButton(10, ButtonEnabled);
    DeclareBackButton();

    if (count == 0 && !couponTicket) {
        Text(750, 24, "※ きっぷを何も持っていません", kFooterColour, JNRF24);
        return;
    }
    Text(750, 26, "※ 当駅から利用できないきっぷを選択した場合、列車乗車時に自動的に選択が解除され、", kFooterColour,
         JNRF20);
    Text(750, 50, "　 新たなきっぷ(事後精算)を開始します", kFooterColour, JNRF20);
    if (release) {
        Text(750, 74, "※ きっぷの選択をすべて外すと「解除する」により選択中のきっぷを解除できます", kFooterColour,
             JNRF20);
    }
}

void DrawTicketSettlementDialog() {
    BeginLargeTicketDialog("きっぷの精算", "精算するきっぷを選んで「精算する」を押してください", SettlementPictures);
    int count = ListRouteTickets(false);
    const int i = FirstHeldCircuitTicket();
    if (i >= 0) {
        const SpecialTicket& t = gD.specialTickets[i];
        KeypadButton& b = keypadButtons[6];
        gD.buttonCode[6] = static_cast<s16>(kFirstCircuitCode + i);
        ++count;
        SetButtonText(b.line1, kCircuitTicketNames[i]);
        SetButtonText(b.line2, "　　　　を放棄する");
        SetButtonText(b.note, "(返金額はありません)");
        const int out = t.outboundMark;
        const int back = t.returnMark;
        const bool atStart = (out == 0 && back == 0) || gD.currentStation == t.homeStation;
        if (out < 0 && back < 0) {
            SetButtonText(b.line3, "（使用済み）");
        } else if (atStart && out != 0) {
            SetButtonText(b.line3, "往路（入鋏済）");
        } else if (atStart && back == 0) {
            // A refund is offered only for a ticket of which neither leg has begun, as
            // the settlement pays it; one whose return leg has begun is given up.
            SetButtonText(b.line3, "（未使用）");
            SetButtonText(b.line2, "　　　　を払い戻す");
            SetButtonText(b.note, "(払戻手数料は200円です)");
        } else if (out <= 0 && back >= 1) {
            FormatButtonText(b.line3, "復路（%s）", StationName(back).s);
        } else if (out <= 0 && back == 0) {
            SetButtonText(b.line3, "（自由周遊区間内）");
        } else if (out >= 1) {
            FormatButtonText(b.line3, "往路（%s）", StationName(out).s);
        }
        DeclareRowEnabled(6);
    }
    SetButtonText(keypadButtons[10].line1, "　 精　算　す　る");
    if (gD.confirmWord == 2) DeclareDialogButton(10, ButtonEnabled);
    DeclareBackButton();

    if (count == 0) {
        Text(750, 24, "※ 精算できるきっぷを持っていません", kFooterColour, JNRF24);
        return;
    }
    Text(750, 26, "※ 表示されている未精算額は概算です", kFooterColour, JNRF20);
    Text(750, 50, "※ 経路や途中下車の状況により金額が変わる場合があります", kFooterColour, JNRF20);
}

void DrawTicketPurchaseConfirmDialog() {
    Box(30, 30, 510, 510, MakeColor(255, 255, 192));
    AdvancePhaseOnChange(panelPlace);
    const int ox = dialogOriginX;
    const int oy = dialogOriginY;
    KitDrawPictureStretched(ox + 30, oy + 30, ox + 510, oy + 510, ScenePictureHandle(gD.sceneBaseShown), 0);
    KitDrawPictureStretched(ox + 30, oy + 30, ox + 510, oy + 510, ScenePictureHandle(gD.sceneNumberShown), 1);

    Text(544, 40, "購入確認", kBlack, JNRF36);
    Text(544, 110, gD.returnDialog == StationFacilitiesDialog ? "以下のきっぷを購入します" : "以下の品物を購入します",
         kBlack, JNRF24);

    int y = 150;
    int caution = 0;
    const int circuitRows = ClampRowCount(gD.circuitTicketCount, kCircuitTicketCapacity, circuitTicketTable);
    const int shopRows = ShopRowsInUse();
    for (int k = 0; k < 12; ++k) {
        if (gD.keypadMarks[k] != 1) continue;
        const int code = gD.buttonCode[k];
        const int record = gD.buttonRecord[k];
        if (code == kCircuitTicketRow) {
            // A row whose ticket is not in the table is shown without name and price.
            TableText name = CopyTableText("", 1);
            int price = 0;
            if (record >= 0 && record < circuitRows) {
                name = CopyTableText(circuitTicketTable[record].name, sizeof circuitTicketTable[record].name);
                price = circuitTicketTable[record].price;
            }
            if (gD.currentStation == place_ranges::kReducedAdmissionPlace && k == 4) price = kReducedAdmissionPrice;
            DrawPurchaseRow(y, name.s, price);
            if (k == 2 || k == 5) {
                y += 28;
                Text(544, y, "　 （今日から使用）", kRowColour, JNRF24);
                caution = 1;
            } else if (k == 3 || k == 6) {
                y += 28;
                Text(544, y, "　 （明日から使用）", kRowColour, JNRF24);
                caution = 1;
            } else if (k == 1) {
                caution = 2;
            }
        } else if (code == kSouvenirTicketRow) {
            DrawPurchaseRow(y, "幸福ゆき乗車券", kSouvenirTicketPrice);
        } else {
            TableText name = CopyTableText("", 1);
            int price = 0;
            if (record >= 1 && record < shopRows) {
                name = CopyTableText(shopTable[record].nameLine1, sizeof shopTable[record].nameLine1);
                price = shopTable[record].price;
            }
            DrawPurchaseRow(y, name.s, price);
        }
        y += 34;
    }

    Text(544, y + 10, "よろしいですか？", kBlack, JNRF24);
    y += 10;
    if (caution >= 1) {
        y += 44;
        Text(532, y, "【ご注意】青春18きっぷ・周遊券類は、使用するきっぷ", kCautionColour, JNRF16);
        Text(532, y + 20, "　　　　としてあらかじめ選択しておかないと、自動的", kCautionColour, JNRF16);
        Text(532, y + 40, "　　　　には使用を開始しません。", kCautionColour, JNRF16);
    }

    DrawDialogKeyButton(540, kProceedBox, "Enter", "すすむ");
    DrawDialogKeyButton(750, kCancelBox, "Esc", "やめる");
    AppendTarget(kReturnKey, 201, ox + 540, oy + 410, 180, 100);
    AppendTarget(kNumpadEnterKey, 201, ox + 540, oy + 410, 180, 100);
    AppendTarget(kEscapeKey, 202, ox + 750, oy + 410, 180, 100);
}

void TicketPurchaseConfirmDialogInput() {
    const int r = PollInputCommand(0, 0, &frameHitTable);
    departureHover = -1;
    if (r >= 1000) {
        const int c = r - 1000;
        if (c == 201) DrawDialogKeyButton(540, kHoverBox, "Enter", "すすむ");
        if (c == 202) DrawDialogKeyButton(750, kHoverBox, "Esc", "やめる");
    } else if (r >= 0) {
        PendingCommand = r;
    }
}
