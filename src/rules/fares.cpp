/*
 * Looks up fares, days of validity, surcharges, section fares and taxi fares by scanning the
 * distance bands of the master tables; distances come in units of 0.1 km. The rail fare lookups
 * apply the excursion fare factors. They also reset fareDiscountLabel and then write into it the
 * discount given, so it describes the latest lookup. SearchSectionFare also applies the free rides
 * and coupons of the selected ticket and may move a circuit ticket's marks. The taxi meter keeps
 * its running state in taxiMeter between calls.
 */
#include "rules/fares.h"

#include <cstdio>
#include <cstring>

#include "data/game_state.h"
#include "data/log.h"
#include "rules/calendar.h"
#include "rules/money.h"
#include "rules/table_access.h"

char fareDiscountLabel[16] = "";
TaxiMeter taxiMeter = {};

namespace {

// LookUpOtherFare scans the fare table from this row; the national lookups scan from row 0.
constexpr int kSecondScaleFirstRow = 120;

void SetLabel(const char* text) {
    std::snprintf(fareDiscountLabel, sizeof fareDiscountLabel, "%s", text);
}

// Distance band of the fare table from `firstRow`: the row index, or the row count
// when no row covers the distance.
int ScanFareBand(int firstRow, int distance) {
    // Rounds 0.1 km up to whole km, so 1001 gives 101. A row covers km when its bound is at least
    // km and the previous bound lies below it.
    const long long km = (static_cast<long long>(distance) + 9) / 10;
    const int count = FareRowsInUse();
    int prev = -1;
    for (int r = firstRow; r < count; ++r) {
        if (prev < km && km <= fareTable[r].kmBound) return r;
        prev = fareTable[r].kmBound;
    }
    return count;
}

// Fare and days of a band row; an uncovered distance reads as an empty row.
FareRow BandRow(int row) {
    // An uncovered distance gives fare 0 and days 0, which the callers log as suspected data
    // errors.
    FareRow empty = {};
    return row < FareRowsInUse() ? fareTable[row] : empty;
}

void LogFareDataError(const char* what, int value, int row, int distance) {
    char line[160];
    std::snprintf(line, sizeof line, "★★【運賃取得】ＤＢ異常の疑い  %s：%d  項番：%d  距離：%d", what,
                  value, row, distance);
    LogGameEvent(line);
}

} // namespace

int LookUpNationalFare(int distance) {
    const int row = ScanFareBand(0, distance);
    int fare = BandRow(row).fare;
    if (fare <= 0) LogFareDataError("運賃", fare, row, distance);
    SetLabel("");
    const int f = gD.nationalFareFactor;
    // A factor of 100 or more leaves the fare unchanged. Below 90 the factor is applied and
    // labelled 2割引, and 90..94 is labelled 1割引. For 95..99, only distances over 1000 (over 100 km)
    // get 90 percent, so a 60 km ride keeps its full fare.
    if (f >= 100) return fare;
    if (f < 90) {
        fare = RoundPercent(fare, f, 0);
        SetLabel("2割引");
    } else if (f <= 94) {
        fare = RoundPercent(fare, f, 0);
        SetLabel("1割引");
    } else if (distance > 1000) {
        fare = RoundPercent(fare, 90, 0);
        SetLabel("1割引");
    }
    return fare;
}

int LookUpOtherFare(int distance) {
    const int row = ScanFareBand(kSecondScaleFirstRow, distance);
    const int base = BandRow(row).fare;
    if (base <= 0) LogFareDataError("運賃", base, row, distance);
    SetLabel("");
    const int f = gD.otherFareFactor;
    // A zero base stays zero. The label is set only when rounding actually lowered the fare.
    if (base != 0 && f < 100) {
        const int result = RoundPercent(base, f, 1);
        if (result < base) SetLabel(f < 90 ? "2割引" : "1割引");
        return result;
    }
    return base;
}

int LookUpValidityDays(int distance) {
    const int row = ScanFareBand(0, distance);
    const int days = BandRow(row).days;
    if (days <= 0) LogFareDataError("有効期間", days, row, distance);
    return days;
}

int SurchargeFromRows(const SurchargeRow* rows, int rowCount, const SpecialChargeRow* specials, int specialCount,
                      int loopCounter, int distance, int kind, int column, int stationA, int stationB, int* bandRow,
                      int* specialRow) {
    const short k = static_cast<short>(kind);
    const short col = static_cast<short>(column);
    const short a = static_cast<short>(stationA);
    const short b = static_cast<short>(stationB);
    const long long km = (static_cast<long long>(distance) + 9) / 10;
    if (bandRow != nullptr) *bandRow = -1;
    if (specialRow != nullptr) *specialRow = -1;
    int prev = -1;
    int charge = 0;
    // Bands of all kinds share one list. A bound not above the previous one starts a new series,
    // so each kind's bands restart from 0 km. The first covering row of the kind gives charge1 for
    // column 1 and charge2 otherwise.
    for (int r = 0; r < rowCount; ++r) {
        const SurchargeRow& row = rows[r];
        if (prev >= row.kmBound) prev = -1; // a new series of bands begins
        if (row.kind == k && prev < km && km <= row.kmBound) {
            charge = col == 1 ? row.charge1 : row.charge2;
            if (bandRow != nullptr) *bandRow = r;
            break;
        }
        prev = row.kmBound;
    }
    const bool loopPair = (a == 57 && b == 29) || (a == 29 && b == 57);
    // While the loop counter is 0, the pair of stations 57 and 29 keeps the band charge. Otherwise
    // a special row with the same kind, column and station pair, in either order, replaces it.
    if (loopPair && loopCounter == 0) return charge;
    for (int r = 0; r < specialCount; ++r) {
        const SpecialChargeRow& row = specials[r];
        if (row.kind != k || row.column != col) continue;
        if ((row.stA == a && row.stB == b) || (row.stA == b && row.stB == a)) {
            charge = row.charge;
            if (specialRow != nullptr) *specialRow = r;
            break;
        }
    }
    return charge;
}

int LookUpSurcharge(int distance, int kind, int column, int stationA, int stationB) {
    return SurchargeFromRows(surchargeTable, SurchargeRowsInUse(), specialChargeTable, SpecialChargeRowsInUse(),
                             gD.chargeLoopCounters[3], distance, kind, column, stationA, stationB, nullptr, nullptr);
}

namespace {

bool InRange(int n, int lo, int hi) { return n >= lo && n <= hi; }

bool CircuitTicketValid(int k) {
    const SpecialTicket& t = gD.specialTickets[k];
    return CheckDateWindow(t.startDate, t.validityDays) == 0;
}

// Free ride on line 1 with circuit ticket k while its access route is being ridden.
bool CircuitAccessRide(int k) {
    SpecialTicket& t = gD.specialTickets[k];
    if (t.outboundMark <= 0 && t.returnMark <= 0) return false;
    if (t.outboundMark >= 0 && t.returnMark == 0) {
        t.outboundMark = -1; // the outbound leg ends here
        gD.ticketUseState = 12;
    }
    if (t.homeStation == 851 && t.returnMark == 851) t.returnMark = -1;
    return true;
}

} // namespace

int SearchSectionFare(int origin, int destination, int segment, int lineOverride) {
    const short from = static_cast<short>(origin);
    const short to = static_cast<short>(destination);
    const short seg = static_cast<short>(segment);
    const short over = static_cast<short>(lineOverride);
    SetLabel("");
    char line[256];
    const int segmentLine = SegmentLine(seg);

    // A ride inside either range costs a flat 150 yen, with no table lookup and no discount.
    if ((InRange(from, 1021, 1030) && InRange(to, 1021, 1030)) ||
        (InRange(from, 1031, 1045) && InRange(to, 1031, 1045))) {
        std::snprintf(line, sizeof line, "☆ 区間別運賃検索 : 自=%s(%d) 至=%s(%d) 運賃=%d円(%s)",
                      StationName(from).s, from, StationName(to).s, to, 150, LineName(segmentLine).s);
        LogGameEvent(line);
        return 150;
    }

    // A nonzero lineOverride replaces the segment's line for the lookup and for the free-ride
    // checks.
    const int lineNo = over != 0 ? over : segmentLine;
    int fromRow = -1, toRow = -1;
    const int count = SectionFareRowsInUse();
    for (int r = 0; r < count && (fromRow < 0 || toRow < 0); ++r) {
        const SectionFareRow& row = sectionFareTable[r];
        if (row.line != lineNo) continue;
        if (row.station == from) fromRow = r;
        if (row.station == to) toRow = r;
    }
    if (fromRow < 0 || toRow < 0) {
        std::snprintf(line, sizeof line,
                      "★ 区間別運賃の検索エラー（区間または駅なし）: 自=%d(%d) 至=%d(%d) 区間=%d(%d)",
                      from, fromRow, to, toRow, seg, lineNo);
        LogGameEvent(line);
        return -1;
    }
    // The first zero among the origin row's six fares names the origin's column, and the
    // destination row's entry in that column is the fare. For example, a zero in column 2 reads
    // the destination's fares[2].
    int column = -1;
    for (int k = 0; k < 6; ++k) {
        if (sectionFareTable[fromRow].fares[k] == 0) {
            column = k;
            break;
        }
    }
    int fare;
    // A ride from 812 or 985 back to itself costs 90 yen, even without a table fare.
    if (from == to && (from == 812 || from == 985)) {
        fare = 90;
    } else if (column < 0 || sectionFareTable[toRow].fares[column] < 1) {
        std::snprintf(line, sizeof line,
                      "★ 区間別運賃の検索エラー（運賃表不正）: 自=%d(%d) 至=%d(%d) 区間=%d(%d)", from,
                      fromRow, to, toRow, seg, lineNo);
        LogGameEvent(line);
        return -1;
    } else {
        fare = sectionFareTable[toRow].fares[column];
    }

    // Free rides of the circuit tickets and the 18-day ticket.
    const int selected = gD.selectedTicket;
    // Free rides apply first, then coupons, then factors. A fare set to 0 here skips the factor
    // step.
    if (selected == 11 && CircuitTicketValid(0) &&
        (lineNo == 3 || lineNo == 4 || lineNo == 5 || lineNo == 6 || lineNo == 64 ||
         InRange(lineNo, 141, 145))) {
        fare = 0;
    }
    // CircuitAccessRide runs only after the selection, validity and line checks pass, because it
    // moves the ticket's marks.
    if (selected == 11 && CircuitTicketValid(0) && lineNo == 1 && CircuitAccessRide(0)) fare = 0;
    if (selected == 12 && CircuitTicketValid(1) && lineNo == 1 && CircuitAccessRide(1)) fare = 0;
    if (selected == 14 && CircuitTicketValid(3) && lineNo == 5) fare = 0;
    if (selected == 18 && CheckDateWindow(gD.eighteenDayTicket.couponStart, 1) == 0 && lineNo == 1)
        fare = 0;
    if (gD.eighteenDayGrace > 0 && lineNo == 1) fare = 0;

    // Coupons of circuit ticket 2.
    int coupon = 0;
    if (selected == 13) {
        // A coupon is spent only when its ride matches. The 90 percent coupon fare replaces the
        // fare only when it is lower.
        if (gD.pairCouponCount > 0 && ((from == 1 && to == 930) || (from == 930 && to == 1))) {
            coupon = RoundPercent(fare, 90, 1);
            gD.pairCouponCount -= 1;
        }
        if (gD.segmentCouponCount > 0 && (seg == 497 || seg == 498)) {
            coupon = RoundPercent(fare, 90, 1);
            gD.segmentCouponCount -= 1;
        }
        if (coupon != 0 && coupon < fare) {
            fare = coupon;
            SetLabel("1割引");
        }
    }

    // Fare factors of the excursion discount.
    if (fare != 0 && coupon == 0) {
        int factor = 100;
        int discounted = fare;
        // Segment 211 uses the national factor, with 95 read as 90 whatever the distance; other
        // segments use otherFareFactor. For example, fare 1000 at factor 80 becomes
        // RoundPercent(1000, 80, 0).
        if (seg == 211) {
            if (gD.nationalFareFactor < 100) {
                factor = gD.nationalFareFactor >= 95 ? 90 : gD.nationalFareFactor;
                discounted = RoundPercent(fare, factor, 0);
            }
        } else if (gD.otherFareFactor < 100) {
            factor = gD.otherFareFactor;
            discounted = RoundPercent(fare, factor, 1);
        }
        if (discounted < fare) {
            fare = discounted;
            SetLabel(factor < 90 ? "2割引" : "1割引");
        }
    }

    std::snprintf(line, sizeof line, "☆ 区間別運賃検索 : 自=%s(%d) 至=%s(%d) 運賃=%d円(%s) %s",
                  StationName(from).s, from, StationName(to).s, to, fare, LineName(lineNo).s,
                  fareDiscountLabel);
    LogGameEvent(line);
    return fare;
}

namespace {

// The night tariff runs from minute 1320 through minute 299.
bool IsTaxiNight(int minute) { return minute < 300 || minute >= 1320; }

} // namespace

int ComputeTaxiMeterFare() {
    TaxiMeter& m = taxiMeter;
    // Distances in metres; lengths come from the segment table, so they are summed wide.
    long long d0 = (static_cast<long long>(m.tariffDistDone[0]) + m.tariffDist[0]) * 100;
    long long d1 = (static_cast<long long>(m.tariffDistDone[1]) + m.tariffDist[1]) * 100;
    m.meterDistance = static_cast<int>(static_cast<long long>(m.tariffDistDone[0]) + m.tariffDist[0] +
                                       m.tariffDistDone[1] + m.tariffDist[1]);
    if (d0 == 0 && d1 == 0) {
        m.meterFare = 0;
        return 0;
    }
    const BandFareRow second = BandFareRowOrEmpty(1);
    bool useDay = true, useNight = true;
    // While only the starting tariff has distance, it counts alone. With distance at both, the
    // switched-to distance is pushed past the second row's bound plus meterCarry, so it continues
    // mid-table. Distance only at the tariff the ride did not start at gives fare 0.
    if (d0 > 0 && d1 == 0 && m.startTariff == 0) {
        useNight = false;
    } else if (d0 == 0 && d1 > 0 && m.startTariff == 1) {
        useDay = false;
    } else if (d0 > 0 && d1 > 0 && m.startTariff == 0) {
        d1 += static_cast<long long>(second.nightBound) + m.meterCarry;
    } else if (d0 > 0 && d1 > 0 && m.startTariff == 1) {
        d0 += static_cast<long long>(second.dayBound) + m.meterCarry;
    } else {
        m.meterFare = 0;
        return 0;
    }
    const int count = BandFareRowsInUse();
    long long sum = 0;
    long long rest = 0;
    for (int night = 0; night < 2; ++night) {
        if ((night == 0 && !useDay) || (night == 1 && !useNight)) continue;
        const long long distance = night ? d1 : d0;
        long long prev = 0;
        int rowFare = 0;
        // prev starts at 0, so a distance of 0 matches no row and adds nothing; a distance beyond
        // the last bound also adds 0.
        for (int r = 0; r < count; ++r) {
            const int bound = night ? bandFareTable[r].nightBound : bandFareTable[r].dayBound;
            if (prev < distance && distance <= bound) {
                rowFare = bandFareTable[r].fare;
                break;
            }
            prev = bound;
        }
        sum += rowFare;
        // The tariff the ride switched to goes on past the flag fall.
        if (night != m.startTariff) sum -= second.fare;
        rest = distance - prev;
    }
    const int fare = static_cast<int>(sum);
    // A fare not above the last reading is returned without tariff bookkeeping. A higher fare also
    // records any switch of tariff.
    if (m.meterFare >= fare) {
        m.meterFare = fare;
        return fare;
    }
    const bool nightNow = IsTaxiNight(gD.minuteOfDay);
    // On a switch, the distance already run into the band is kept in meterCarry for later
    // readings.
    if (nightNow && m.tariffNow != 1) {
        m.meterCarry = static_cast<int>(rest);
        m.tariffNow = 1;
    } else if (!nightNow && m.tariffNow != 0) {
        m.meterCarry = static_cast<int>(rest);
        m.tariffNow = 0;
    }
    m.meterFare = fare;
    return fare;
}

int EstimateTaxiFare(int distance) {
    const long long metres = static_cast<long long>(distance) * 100;
    // prev starts at -1, so a zero distance takes the first row; beyond the last bound the
    // estimate is 0. Night here means before minute 300 or after minute 1320.
    const bool night = gD.minuteOfDay < 300 || gD.minuteOfDay > 1320;
    const int count = BandFareRowsInUse();
    long long prev = -1;
    for (int r = 0; r < count; ++r) {
        const int bound = night ? bandFareTable[r].nightBound : bandFareTable[r].dayBound;
        if (prev < metres && metres <= bound) return bandFareTable[r].fare;
        prev = bound;
    }
    return 0;
}
