/*
 * Keeps the money ledger of gD in step with a second copy reached through ReadGuardWords and
 * WriteGuardWords. PostMoney changes both together, CheckMoneyGuard compares them and restores gD
 * from the copy, and the reload functions read gD back from it. When no copy can be read, bookings
 * go to gD alone and the checks leave gD as it is. The rest of the file classifies places and
 * segments by fixed number ranges, holds the per-class vehicle and verb tables, and writes a fixed
 * set of extra segment records.
 */
#include "rules/money.h"

#include <cstdio>
#include <cstdint>

#include "data/game_state.h"
#include "data/log.h"
#include "rules/place_ranges.h"
#include "rules/table_access.h"

namespace {

// Ledger sums wrap like the 32-bit words they are kept in, never trapping.
int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

} // namespace

void PostMoney(int kind, int amount) {
    // Zero returns before the copy is read, and a negative amount is logged without touching
    // either side.
    if (amount == 0) return;
    if (amount < 0) {
        char line[128];
        std::snprintf(line, sizeof line, "★★【所持金】不正な金額は計上しません  種別：%d  金額：%d",
                      kind, amount);
        LogGameEventAlways(line);
        return;
    }
    // The copy is read before either side changes; if the read fails, the amount is still booked
    // in gD but nothing is written back.
    LedgerWords guard;
    const bool haveGuard = ReadGuardWords(&guard);
    if (kind == kMoneyIncome) {
        gD.money = WrapAdd(gD.money, amount);
        gD.incomeTotal = WrapAdd(gD.incomeTotal, amount);
        guard.money = WrapAdd(guard.money, amount);
        guard.incomeTotal = WrapAdd(guard.incomeTotal, amount);
    } else {
        gD.money = WrapSub(gD.money, amount);
        gD.expenseTotal = WrapAdd(gD.expenseTotal, amount);
        guard.money = WrapSub(guard.money, amount);
        guard.expenseTotal = WrapAdd(guard.expenseTotal, amount);
    }
    if (haveGuard) WriteGuardWords(guard);
}

void ReloadMoneyTotals() {
    LedgerWords guard;
    if (!ReadGuardWords(&guard)) return;
    gD.money = guard.money;
    gD.expenseTotal = guard.expenseTotal;
    gD.incomeTotal = guard.incomeTotal;
}

void RefreshMoneyLeft() {
    LedgerWords guard;
    gD.moneyLeft = ReadGuardWords(&guard) ? guard.money : gD.money;
}

int CheckMoneyGuard() {
    LedgerWords guard;
    if (!ReadGuardWords(&guard)) return 0;
    if (guard.money == gD.money && guard.expenseTotal == gD.expenseTotal &&
        guard.incomeTotal == gD.incomeTotal) {
        return 0;
    }
    char line[160];
    std::snprintf(line, sizeof line, "★★【所持金】帳簿の不一致を修復しました  %d/%d/%d → %d/%d/%d",
                  gD.money, gD.expenseTotal, gD.incomeTotal, guard.money, guard.expenseTotal,
                  guard.incomeTotal);
    LogGameEventAlways(line);
    gD.money = guard.money;
    gD.expenseTotal = guard.expenseTotal;
    gD.incomeTotal = guard.incomeTotal;
    return 1;
}

int RoundPercent(int amount, int percent, int roundUp) {
    // The product is taken in 64 bits so large amounts do not overflow. Example:
    // RoundPercent(1230, 70, 0) gives 861, cut to 860; with roundUp 1 it gives 870.
    const int r = static_cast<int>(static_cast<int64_t>(amount) * percent / 100);
    const int rem = r % 10;
    if (rem == 0) return r;
    return roundUp ? r + 10 - rem : r - rem;
}

namespace {

bool In(int n, int lo, int hi) { return n >= lo && n <= hi; }

} // namespace

int ClassifyStation(int place) {
    // Only the low 16 bits count, read as signed, so the range tests see a 16-bit value; any
    // number not matched below falls to -1.
    const int n = static_cast<short>(place);
    if (n <= 810 || In(n, 851, 870)) return 0;
    if (n == 811 || n == 814) return 1;
    if (In(n, 817, 820) || In(n, 881, 883) || n == 888 || n == 922 || n == 924 || In(n, 934, 945))
        return -2;
    if (In(n, 821, 830) || In(n, 884, 887) || n == 946 || n == 947 || n == 949) return -3;
    if (In(n, 1001, 1011)) return -5;
    if (n == 1048 || n == 1049) return -6;
    return -1;
}

int ClassifySegmentOperator(int segment) {
    const int n = static_cast<short>(segment);
    if (n <= 211 || n == 231 || In(n, 321, 340) || In(n, 601, 670)) return 0;
    if (In(n, 501, 520)) return -2;
    return -1;
}

int ClassifySegment(int segment) {
    // The result, 0 to 8, indexes segmentClassVehicle and segmentClassVerb; 211 gets class 1
    // because it is tested only after the range up to 210.
    const int n = static_cast<short>(segment);
    if (n <= 210 || In(n, 321, 350) || In(n, 601, 670)) return 0;
    if (n == 211) return 1;
    if (n == 231) return 4;
    if (In(n, 281, 290) || In(n, 481, 500)) return 2;
    if (In(n, 301, 320)) return 3;
    if (In(n, 501, 520)) return 7;
    if (In(n, 521, 545)) return 6;
    if (n == 556) return 8;
    return 5;
}

int ClassifySegmentSpeed(int segment) {
    switch (segment) {
    case 4: return 2;
    case 1: case 17: case 65: case 98: case 116: case 128: case 214: case 331: return 1;
    default: return 0;
    }
}

int IsCityPlace(int place) {
    switch (place) {
    case 1: case 2: case 56: case 57: case 59: case 220: case 249: case 426: case 484: return 1;
    default: return place >= 1001 ? 1 : 0;
    }
}

int UsesLateShopHours(int station) {
    const StationRecord* s = StationAt(station);
    // A place with no record never uses late shop hours.
    return s != nullptr ? UsesLateShopHoursOf(*s, station) : 0;
}

int UsesLateShopHoursOf(const StationRecord& record, int station) {
    // City places are excluded before their class is looked at.
    if (In(station, 1001, 1060)) return 0;
    const int c = record.stationClass;
    return (c == 4 || c == 5 || c == 8 || c == 9) ? 1 : 0;
}

bool SellsAdmissionTicket(const StationRecord& record) { return record.stationClass < 5; }

bool BadgeCountsAdmissionTicketOf(int place, const StationRecord& record) {
    return place_ranges::IsColumnTicketPlace(place) && SellsAdmissionTicket(record);
}

bool HasStamp(const StationRecord& record) { return record.stampClass == 1 || record.stampClass == 2; }

const char* const segmentClassVehicle[9] = {
    "列車", "連絡船", "フェリー", "航空機", "列車", "バス", "電車", "電車", "ﾛｰﾌﾟｳｪｲ",
};
const char* const segmentClassVerb[9] = {
    "乗車", "乗船", "乗船", "搭乗", "乗車", "乗車", "乗車", "乗車", "乗車",
};

void AddExtraSegments() {
    struct Extra { short number; int length; short endA; short endB; };
    static const Extra extras[] = {
        {341, 225, 8, 14},    {342, 1740, 29, 57}, {343, 1798, 29, 59},
        {344, 1706, 59, 329}, {345, 1274, 459, 483}, {346, 106, 54, 57},
        {347, 109, 57, 249},  {348, 72, 57, 136},  {349, 0, 0, 0},
    };
    for (const Extra& e : extras) {
        SegmentRecord* s = SegmentAtForWrite(e.number);
        // A number the table cannot hold is skipped; for each written record, only these four
        // fields are set and the rest are left as they were.
        if (s == nullptr) continue;
        s->number = e.number;
        s->length = e.length;
        s->fromStation = e.endA;
        s->toStation = e.endB;
    }
}
