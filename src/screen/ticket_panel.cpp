// The ticket panel: the last journal entries, the route ticket in use with the
// stations it runs through, the circuit ticket or 18-day ticket in use or held, and
// the unsettled charge ticket.
#include <cstring>

#include "assets/asset_load.h"
#include "data/game_state.h"
#include "kit/kit_charset.h"
#include "kit/kit_color.h"
#include "rules/table_access.h"
#include "rules/tickets.h"
#include "screen/place_panel.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

namespace {

constexpr std::uint32_t kBlack = 0;
constexpr std::uint32_t kWarningRed = static_cast<std::uint32_t>(MakeColor(128, 0, 0));
constexpr int kCityZoneStation = 57;
constexpr int kCityZoneDistance = 2000;

std::uint32_t Rgb(int r, int g, int b) { return static_cast<std::uint32_t>(MakeColor(r, g, b)); }

// Draws text in the plain panel style, in black unless another colour is passed.
void Plain(int x, int y, const char* text, int font, std::uint32_t colour = kBlack) {
    AddPanelText(PanelPlain, x, y, text, colour, font);
}

// Subtracts the measured width so that the text ends exactly at right, whatever its length.
void PlainRightAligned(int right, int y, const char* text, int font) {
    Plain(right - PanelTextWidth(text, font), y, text, font);
}

// The same as Plain but in the outlined style, which the special ticket's texts use over their
// coloured box.
void Outlined(int x, int y, const char* text, int font, std::uint32_t colour = kBlack) {
    AddPanelText(PanelOutlined, x, y, text, colour, font);
}

// Layout of a path's part of the panel.
struct PathLayout {
    // Y of the heading row; the distance and date texts are placed relative to it.
    int top;
    // Extra space added below top for the boarding-station row, so smaller layouts pull that row
    // up.
    int gap;
    int viaY;
    // Via lines are spaced viaGap + 2 pixels apart, and the label sits 24 above viaY + viaGap.
    int viaGap;
    int viaFont;
};

// The stations of a path after its first, as lines of names each followed by a
// blank: the first line may be firstWidth pixels wide and ends at right, the others
// nextWidth. A line is also ended before its text would outgrow its buffer.
void AddViaList(const s16* stations, int count, const PathLayout& layout, int right, int firstWidth, int nextWidth) {
    // The line being built; used holds its byte length, so names are appended with memcpy and no
    // strlen is needed.
    char line[kPanelTextSize] = "";
    std::size_t used = 0;
    int lineNumber = 0;
    int allowed = firstWidth;
    // Starts at 1 because the first station is shown as the boarding station, not as a via
    // station.
    for (int i = 1; i < count; ++i) {
        char name[40];
        // The name is limited to 32 bytes, which leaves room in the 40-byte buffer for the blank
        // and the terminator.
        CopyPlaceName(name, 32, stations[i]);
        std::strcat(name, " ");
        const std::size_t add = std::strlen(name);
        char trial[kPanelTextSize * 2];
        std::memcpy(trial, line, used);
        std::memcpy(trial + used, name, add + 1);
        // The trial line is measured with the next name appended; if it is too wide, or would not
        // fit the buffer, the current line is drawn first and the name opens a new line.
        if (PanelTextWidth(trial, layout.viaFont) > allowed || used + add >= sizeof line) {
            // For example, with viaY 801, viaGap 20, right 1580 and nextWidth 560, the third line
            // (lineNumber 2) is drawn at x 1020, y 845.
            Plain(right - allowed, layout.viaY + (layout.viaGap + 2) * lineNumber, line, layout.viaFont);
            line[0] = '\0';
            used = 0;
            ++lineNumber;
            allowed = nextWidth;
        }
        std::memcpy(line + used, name, add + 1);
        used += add;
    }
    // Draws whatever is left in the last line, which is always at least the final name.
    Plain(right - allowed, layout.viaY + (layout.viaGap + 2) * lineNumber, line, layout.viaFont);
}

void AddJournal() {
    for (int k = 0; k < kJournalEntries; ++k) {
        const char* field = gD.journal.texts[k];
        // A journal field need not be terminated, so the length is bounded by the field's size
        // rather than found by strlen.
        const void* end = std::memchr(field, '\0', sizeof gD.journal.texts[k]);
        const std::size_t length =
            end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : sizeof gD.journal.texts[k];
        char text[kPanelTextSize];
        // The cut length comes from KitSjisFitLength with a limit of the buffer size less one,
        // which keeps room for the terminator written below.
        const std::size_t n = KitSjisFitLength(field, length, sizeof text - 1);
        std::memcpy(text, field, n);
        text[n] = '\0';
        // Entries sit 23 pixels apart from y 634, so entry 2 is at 680, and each is drawn in its
        // own stored colour.
        Plain(1020, 634 + 23 * k, text, JNRF20, static_cast<std::uint32_t>(gD.journal.colors[k]));
    }
}

// Route tickets occupy slots 0 to kTicketSlots - 1 of the selection.
bool IsRouteSlot(int ticket) { return ticket >= 0 && ticket < kTicketSlots; }
// Selections 11 to 18 are the special tickets: 11 + k picks circuit ticket k, and 18 picks the
// 18-day ticket.
bool IsSpecialSelection(int ticket) { return ticket >= 11 && ticket <= 18; }

// Returns the path length of the route ticket in use (0 when none).
int AddRouteTicket() {
    const int selected = gD.selectedTicket;
    const int n = RouteTicketLength(selected);
    // The layout tightens as the path grows: font 20 below 24 stations, 16 from 24, and 14 from
    // 41.
    PathLayout layout = {735, 5, 801, 20, JNRF20};
    if (n >= 41) {
        layout = {732, 1, 795, 13, JNRF14};
    } else if (n >= 24) {
        layout = {733, 3, 799, 16, JNRF16};
    }
    Plain(1020, layout.top, "使用中の未精算乗車券", JNRF24);
    char text[64];
    // With no route slot selected, or a path of fewer than two stations, only "none" and the count
    // of other tickets are shown. The count moves up to y 800 when a special ticket is selected,
    // so it stays above that ticket's taller box.
    if (!IsRouteSlot(selected) || n < 2) {
        Plain(1044, 780, "ありません", JNRF28);
        FormatPanelText(text, sizeof text, "使用中以外：%d 枚", openRouteTicketCount);
        PlainRightAligned(1560, IsSpecialSelection(selected) ? 800 : 862, text, JNRF20);
        return 0;
    }
    const int s = selected;
    // A shown distance below 1 is treated as not yet computed, and the fare is recomputed before
    // either is read.
    if (slotDistanceShown[s] < 1) RecomputeRouteTicketFare(s);
    const int d = slotDistanceShown[s];
    // The distance is kept in tenths of a kilometre; for example, 1234 prints as "123.4km".
    FormatPanelText(text, sizeof text, "%d.%dkm %5d円", d / 10, d % 10, gD.ticketFare[s]);
    PlainRightAligned(1560, layout.top + 4, text, JNRF20);
    const int start = gD.pathStations[s][0];
    char name[32];
    // A ticket from station 57 longer than 2000 tenths (200.0 km) shows the city-zone name in
    // place of the station name.
    if (d > kCityZoneDistance && start == kCityZoneStation) {
        FormatPanelText(name, sizeof name, "%s", "札幌市内");
    } else {
        CopyPlaceName(name, sizeof name, start);
    }
    FormatPanelText(text, sizeof text, "乗車駅：%s", name);
    Plain(1020, layout.top + layout.gap + 24, text, JNRF28);
    const int date = gD.startDate[s];
    // Dates are packed as month * 100 + day; for example, 315 prints as 3月15日.
    FormatPanelText(text, sizeof text, "%d月%2d日から %d日間有効", date / 100, date % 100, gD.validityDays[s]);
    PlainRightAligned(1560, layout.top + layout.gap + 28, text, JNRF20);
    Plain(1020, layout.viaY + layout.viaGap - 24, "経由駅：", JNRF24);
    // The first via line is 460 wide so it clears the label; later lines are 560 wide, which
    // starts them at x 1020, under the label.
    AddViaList(gD.pathStations[s], n, layout, 1580, 460, 560);
    // The count of other tickets is drawn only for paths under 39 stations, where the via lines
    // leave row 862 free. It shows one less than the no-ticket branch does.
    if (n < 39) {
        FormatPanelText(text, sizeof text, "使用中以外：%d", openRouteTicketCount - 1);
        PlainRightAligned(1560, 862, text, JNRF20);
    }
    // The path length returned here lets AddSpecialTicket hide itself when a very long via list
    // fills the area.
    return n;
}

// ---- The special ticket ----

// The texts of the special ticket last taken; kept until a ticket is taken again.
struct SpecialTicketTexts {
    char fullName[32];
    char shortName[16];
    char nameSuffix[16];
    char tag[32];
    char state[64];
    char shortState[32];
    char validity[32];
    char exitStations[32];
    char warnings[3][64];
};
// These texts persist between draws. AddSpecialTicket clears only the warnings and exit stations,
// so the other fields keep the last taken ticket's texts until another ticket is taken.
SpecialTicketTexts special;

struct CircuitNames {
    const char* fullName;
    const char* shortName;
    const char* suffix;
    const char* exitStations;
};
// Indexed by k, in the same order as gD.specialTickets and selections 11 to 14.
constexpr CircuitNames kCircuitNames[4] = {
    {"北海道ワイド周遊券", "北海道ワイド", "周遊券", "出口駅：函館"},
    {"道南ワイド周遊券", "道南ワイド", "周遊券", "出口駅：函館"},
    {"道南回遊券", "道南回遊券", " ", "出口駅：長万部"},
    {"道東回遊券", "道東回遊券", " ", "出口駅：釧路，美幌，網走"},
};

// Formats into the named field of special, bounded by that field's own size.
#define SET(field, ...) FormatPanelText(special.field, sizeof special.field, __VA_ARGS__)

void TakeCircuitTicket(int k) {
    const SpecialTicket& t = gD.specialTickets[k];
    const CircuitNames& names = kCircuitNames[k];
    SET(fullName, "%s", names.fullName);
    SET(shortName, "%s", names.shortName);
    SET(nameSuffix, "%s", names.suffix);
    char home[32];
    CopyPlaceName(home, sizeof home, t.homeStation);
    // A direction tag is shown only when this ticket is the selection: (A) from home while
    // outboundMark is not negative, (B) to home otherwise.
    if (gD.selectedTicket == CircuitTicketChoice(k)) {
        SET(tag, t.outboundMark >= 0 ? "(A)%s発" : "(B)%s着", home);
    } else {
        SET(tag, "%s", "(未選択)");
    }
    const int month = t.startDate / 100;
    const int day = t.startDate % 100;
    const int days = t.validityDays;
    // Both marks negative means both legs are spent.
    if (t.outboundMark < 0 && t.returnMark < 0) {
        SET(state, "%s", "（使用済み）");
        SET(shortState, "%s", "（使用済み）");
    } else if ((t.outboundMark == 0 && t.returnMark == 0) || gD.currentStation == t.homeStation) {
        if (t.outboundMark != 0) {
            SET(state, "往路（入鋏済）%d/%02dから%d日間", month, day, days);
            SET(shortState, "%s", "往路（入鋏済）");
        } else {
            SET(state, "（未使用）%d/%02dから%d日間", month, day, days);
            SET(shortState, "%s", "（未使用）");
        }
    } else if (t.outboundMark >= 1) {
        char reached[32];
        CopyPlaceName(reached, sizeof reached, t.outboundMark);
        SET(state, "往路（%s）%d/%02dから%d日間", reached, month, day, days);
        SET(shortState, "往路（%s まで使用済）", reached);
    } else if (t.returnMark >= 1) {
        char reached[32];
        CopyPlaceName(reached, sizeof reached, t.returnMark);
        SET(state, "復路（%s）%d/%02dから%d日間", reached, month, day, days);
        SET(shortState, "復路（%s まで使用済）", reached);
    } else {
        SET(state, "（自由周遊区間内）%d/%02dから%d日間", month, day, days);
        SET(shortState, "%s", "（自由周遊区間内）");
        // Tickets 0 and 1 warn about leaving Hokkaido, and the others about leaving the free
        // section. Only this branch fills the exit stations.
        if (k <= 1) {
            SET(warnings[0], "%s", "きっぷを選択したまま北海道外に出ると");
            SET(warnings[1], "%s", "自動的に復路に入りますのでご注意くだ");
            SET(warnings[2], "%s", "さい");
        } else {
            SET(warnings[0], "%s", "きっぷを選択したまま自由周遊区間外に");
            SET(warnings[1], "%s", "出ると、自動的に復路に入りますので");
            SET(warnings[2], "%s", "ご注意ください");
        }
        SET(exitStations, "%s", names.exitStations);
    }
    // The validity text is set in every branch, after the state texts.
    SET(validity, "%d/%02d から %d日間有効", month, day, days);
}

void TakeEighteenDayTicket() {
    const EighteenDayTicket& t = gD.eighteenDayTicket;
    SET(fullName, "%s", "青春１８きっぷ");
    SET(shortName, "%s", "青春18きっぷ");
    SET(nameSuffix, "%s", " ");
    // Defaults for fields that some branches below leave alone, so no text from a circuit ticket
    // carries over.
    SET(tag, "%s", " ");
    SET(shortState, "%s", " ");
    SET(exitStations, "%s", " ");
    const int month = t.couponStart / 100;
    const int day = t.couponStart % 100;
    // For example, couponKind 1 gives day 1 and couponKind 0 gives day 2.
    const int dayNumber = 2 - t.couponKind;
    const int type = gD.ticketUseState;
    const int suspended = gD.eighteenDaySuspended;
    // Use states 1 to 4 are a one-day coupon in use, and 5 is a two-day coupon.
    if (type >= 1 && type <= 5) {
        if (type == 5) {
            SET(tag, "%s", "(２日券)");
            SET(state, "%d/%02d(%d日目)", month, day, dayNumber);
            SET(validity, "使用日：%d/%02d(%d日目)", month, day, dayNumber);
        } else {
            SET(tag, "%s", "(１日券)");
            SET(state, "%d/%02d(当日限)", month, day);
            SET(validity, "使用日：%d/%02d(当日限)", month, day);
        }
        if (t.oneDayReserved >= 1) SET(warnings[2], "%s", "　 　　期限の翌日は１日券を自動使用");
        // If both coupons are reserved, this note overwrites the one-day note because it is
        // written later.
        if (t.twoDayReserved >= 1) SET(warnings[2], "%s", "　 　　期限の翌日は２日券を自動使用");
    } else if (suspended < 1 || suspended > 5) {
        SET(state, "%s", "（未選択）");
        SET(validity, "%s", "（未選択）");
        if (t.couponStart >= 1) {
            if (t.couponKind < 0) {
                SET(tag, "%s", "(１日券使用中)");
            } else {
                SET(tag, "(２日券使用中(%d日目))", dayNumber);
            }
        }
    } else if (suspended <= 4) {
        SET(tag, "%s", "(１)(優等列車乗車中)");
        SET(state, "%d/%02d(当日限)", month, day);
        SET(validity, "使用日：%d/%02d(当日限)", month, day);
    } else {
        SET(tag, "%s", "(２)(優等列車乗車中)");
        SET(state, "%d/%02d(%d日目)", month, day, dayNumber);
        SET(validity, "使用日：%d/%02d(%d日目)", month, day, dayNumber);
    }
}

#undef SET

void AddSpecialTicketBox(int selected) {
    if (IsSpecialSelection(selected)) {
        // A selected special ticket gets a tall box from y 823. Otherwise a single-row box is
        // drawn, coloured by whether the 18-day ticket is suspended.
        AddPanelBox(1012, 823, 1572, 917, Rgb(94, 172, 255));
    } else if (gD.eighteenDaySuspended < 1) {
        AddPanelBox(1012, 884, 1572, 917, Rgb(176, 214, 234));
    } else {
        AddPanelBox(1012, 883, 1572, 917, Rgb(117, 94, 255));
    }
}

void AddSpecialTicket(int routePathLength) {
    const int selected = gD.selectedTicket;
    // The special ticket is skipped when a route path of 76 or more stations is shown.
    if (IsRouteSlot(selected) && routePathLength >= 76) return;
    // Something is held if any 18-day coupon remains or any circuit ticket has a home station.
    bool held = gD.eighteenDayTicket.couponsHeld >= 1;
    for (int k = 0; k < 4; ++k) held = held || gD.specialTickets[k].homeStation >= 1;
    if (!held) return;
    AddSpecialTicketBox(selected);
    // Only some branches of the take functions set these fields, so they are blanked before each
    // take.
    for (char* w : special.warnings) w[0] = '\0';
    special.exitStations[0] = '\0';
    bool taken = false;
    // A circuit ticket is taken if it is the selection. When no special ticket is selected, the
    // first held circuit ticket is taken instead, and taken stops any later ones.
    for (int k = 0; k < 4; ++k) {
        if (selected == 11 + k ||
            (!taken && !IsSpecialSelection(selected) && gD.specialTickets[k].homeStation >= 1)) {
            TakeCircuitTicket(k);
            taken = true;
        }
    }
    // The 18-day ticket is taken when selected, or as a fallback when nothing is selected and no
    // circuit ticket was taken.
    if (selected == 18 || (!taken && !IsSpecialSelection(selected) && gD.eighteenDayTicket.couponsHeld >= 1)) {
        TakeEighteenDayTicket();
    }
    char text[kPanelTextSize];
    // Unselected: one compact row with the short name, the suffix and tag just after it in a
    // smaller font, and the state right-aligned at 1564.
    if (!IsSpecialSelection(selected)) {
        Outlined(1020, 886, special.shortName, JNRF28);
        FormatPanelText(text, sizeof text, "%s%s", special.nameSuffix, special.tag);
        Outlined(1020 + PanelTextWidth(special.shortName, JNRF28), 900, text, JNRF16);
        Outlined(1564 - PanelTextWidth(special.state, JNRF16), 884, special.state, JNRF16);
        return;
    }
    // Selected: the expanded view, with the full name, exit stations and tag, short state,
    // validity, and warnings.
    AddSpecialTicketBox(selected);
    Outlined(1020, 829, special.fullName, JNRF28);
    FormatPanelText(text, sizeof text, "%s %s", special.exitStations, special.tag);
    Outlined(1564 - PanelTextWidth(text, JNRF20), 831, text, JNRF20);
    Outlined(1040, 864, special.shortState, JNRF20);
    Outlined(1040, 889, special.validity, JNRF24);
    // The three warning lines are 19 pixels apart from y 859, in red and in the smallest font.
    for (int i = 0; i < 3; ++i) Outlined(1310, 859 + 19 * i, special.warnings[i], JNRF14, kWarningRed);
}

// ---- The charge ticket ----

void AddChargeTicket() {
    const int m = ChargeTicketLength();
    // The charge ticket has only two layouts, switching to font 16 from 24 stations.
    const PathLayout layout = m >= 24 ? PathLayout{733, 3, 799, 16, JNRF16} : PathLayout{735, 5, 801, 20, JNRF20};
    Plain(1580, 735, "未精算料金券", JNRF24);
    // With fewer than two stations there is no charge ticket to show.
    if (m < 2) {
        Plain(1604, 780, "ありません", JNRF28);
        return;
    }
    char text[64];
    const int d = chargeDistanceShown;
    FormatPanelText(text, sizeof text, "%d.%dkm", d / 10, d % 10);
    PlainRightAligned(1894, layout.top + 4, text, JNRF20);
    char name[32];
    CopyPlaceName(name, sizeof name, gD.chargePathStations[0]);
    FormatPanelText(text, sizeof text, "乗車駅：%s", name);
    Plain(1580, layout.top + layout.gap + 24, text, JNRF28);
    FormatPanelText(text, sizeof text, "%5d円", gD.chargeFare);
    PlainRightAligned(1894, layout.top + layout.gap + 28, text, JNRF20);
    Plain(1580, layout.viaY + layout.viaGap - 24, "経由駅：", JNRF24);
    // A right edge of 1902 with widths 222 and 322 puts later via lines at x 1580, under the
    // label.
    AddViaList(gD.chargePathStations, m, layout, 1902, 222, 322);
}

}  // namespace

void DrawTicketPanel() {
    // Items are rebuilt from scratch on each draw. The boxes are added before any text so the text
    // lands on top of them.
    ClearPanelItems();
    AddPanelBox(1012, 630, 1902, 730, Rgb(255, 255, 255));
    AddPanelBox(1012, 730, 1572, 917, Rgb(222, 244, 255));
    AddPanelBox(1572, 730, 1902, 917, Rgb(255, 222, 222));
    AddPanelBox(1012, 917, 1902, 1013, Rgb(192, 192, 192));
    AddJournal();
    // The route ticket must be added before the special ticket, because its path length decides
    // whether the special ticket is shown.
    const int n = AddRouteTicket();
    AddSpecialTicket(n);
    AddChargeTicket();
    DrawPanelItems();
}
