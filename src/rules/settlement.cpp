// Settlement of route tickets and of the charge ticket, and the loop folding they share.
#include "rules/settlement.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/game_state.h"
#include "data/log.h"
#include "kit/kit_color.h"
#include "rules/fares.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/shortcuts.h"
#include "rules/tickets.h"

namespace {

constexpr std::int32_t kRouteColour = MakeColor(8, 64, 64);
constexpr std::int32_t kChargeColour = MakeColor(64, 8, 8);

// The text must already be terminated; the piece goes after it, within the capacity that remains.
void Append(char* text, int capacity, const char* piece) {
    const int len = static_cast<int>(std::strlen(text));
    CopyShiftJisText(text + len, capacity - len, piece);
}

// Via lines of a working path: the names of entries 1 to the last but one, in lines
// of a little over 132 bytes.
void WriteViaLines(const TicketWorkPath& wp, bool withMarks) {
    char text[256];
    int number = 1;
    bool holdsName = false;
    std::snprintf(text, sizeof text, "　（経由%d：", number);
    // Entry 0 and the last entry are the ticket's ends, so they never appear as via stations.
    for (int j = 1; j < wp.count - 1; ++j) {
        char name[32];
        CopyTicketStationName(name, wp.stations[j]);
        Append(text, sizeof text, name);
        if (withMarks && wp.marks[j] > 0) Append(text, sizeof text, "※");
        Append(text, sizeof text, " ");
        holdsName = true;
        if (std::strlen(text) > 132) {
            Append(text, sizeof text, "）");
            LogGameEventAlways(text);
            ++number;
            std::snprintf(text, sizeof text, "　（経由%d：", number);
            holdsName = false;
        }
    }
    // holdsName keeps an empty "（経由n：" line out of the log. That happens when there are no via
    // stations, or when the last name just closed a line.
    if (holdsName) {
        Append(text, sizeof text, "）");
        LogGameEventAlways(text);
    }
}

void JournalRouteLine(const char* from, const char* to, int fare, int distance) {
    char line[256];
    // Distance is in tenths of a kilometre: 1234 prints as 123.4km.
    std::snprintf(line, sizeof line, "乗車券精算　%s から %s ゆき　　%5d 円 (%d.%dkm) %s", from, to, fare,
                  distance / 10, distance % 10, fareDiscountLabel);
    AddJournalEntry(line, kRouteColour);
}

// Last entry 1..n-1 of the slot's path holding the station, -1 when none.
int FindLastOnPath(int slot, int n, int station) {
    // The search runs backwards, so a station passed twice resolves to its last visit; entry 0 is
    // never matched.
    for (int i = n - 1; i >= 1; --i)
        if (gD.pathStations[slot][i] == station) return i;
    return -1;
}

void ReportNotOnPath(int slot, int end) {
    char line[160];
    std::snprintf(line, sizeof line, "★ (乗車券精算)-E 精算するきっぷの指定の駅が経路上に不存在(%d) %d", slot, end);
    LogGameEvent(line);
}

// What a settlement may change before it knows it can go through.
struct SlotSnapshot {
    s16 stations[kTicketPathMax];
    s16 segments[kTicketPathMax];
    s16 marks[kTicketPathMax];
    s32 length;
    s16 loops[8];
};

// The snapshot lets a settlement that fails its second end-station check undo the shortcut
// rewrites.
void TakeSnapshot(int slot, SlotSnapshot* snap) {
    std::memcpy(snap->stations, gD.pathStations[slot], sizeof snap->stations);
    std::memcpy(snap->segments, gD.pathSegments[slot], sizeof snap->segments);
    std::memcpy(snap->marks, gD.pathMarks[slot], sizeof snap->marks);
    std::memcpy(snap->loops, gD.loopCounters[slot], sizeof snap->loops);
    snap->length = gD.pathLength[slot];
}

void RestoreSnapshot(int slot, const SlotSnapshot& snap) {
    std::memcpy(gD.pathStations[slot], snap.stations, sizeof snap.stations);
    std::memcpy(gD.pathSegments[slot], snap.segments, sizeof snap.segments);
    std::memcpy(gD.pathMarks[slot], snap.marks, sizeof snap.marks);
    std::memcpy(gD.loopCounters[slot], snap.loops, sizeof snap.loops);
    gD.pathLength[slot] = snap.length;
}

// Leading run of city-zone stations (at most 8 entries) that the city-zone rule at
// the start rewrites.
int CityZoneHeadLength(int slot, int n) {
    int h = 0;
    while (h < n && h < 8 && IsCityZoneStation(gD.pathStations[slot][h])) ++h;
    return h;
}

int SectionFare(int slot, int first, int last, int distance) {
    // A suspended 18-day pass makes a ferry-port-to-ferry-port section free. Otherwise slot 5 is
    // priced on the other fare table and every other slot on the national one.
    if (gD.eighteenDaySuspended > 0 && IsFerryPortStation(first) && IsFerryPortStation(last)) return 0;
    return slot == 5 ? LookUpOtherFare(distance) : LookUpNationalFare(distance);
}

}  // namespace

// Copies a path into out while folding loops. For each of four enabled station groups, the first
// visit presets the segment of the next working entry and sets the group's counter to 1. While the
// counter is 1, entries are dropped. The next visit of a group station is written with the preset
// segment. Example: A,14,B,C,8,D with group 0 gives A,14,8,D, where 8 arrives by segment 341. The
// result returns the working count, at most kTicketPathMax.
int FoldTicketPath(const s16* stations, const s16* segments, const s16* marks, int count, const bool enabled[4],
                   bool abandonOnMark, TicketWorkPath* out) {
    // The input count is clamped to 0..kTicketPathMax, so every later loop stays inside the
    // arrays.
    if (count < 0) count = 0;
    if (count > kTicketPathMax) count = kTicketPathMax;
    std::memset(out, 0, sizeof *out);
    int w = 0;
    auto append = [&](s16 station, s16 segment, s16 mark) {
        if (w >= kTicketPathMax) return;
        out->stations[w] = station;
        out->segments[w] = segment;
        out->marks[w] = mark;
        ++w;
    };
    // The second visit of a loop's stations: the station arrives by the segment preset
    // for this working entry.
    auto appendPreset = [&](s16 station) {
        if (w >= kTicketPathMax) return;
        out->stations[w] = station;
        out->marks[w] = 0;
        ++w;
    };
    auto preset = [&](s16 segment) {
        if (w < kTicketPathMax) out->segments[w] = segment;
    };
    int s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    for (int i = 0; i < count; ++i) {
        const s16 s = stations[i];
        const s16 mark = marks != nullptr ? marks[i] : 0;
        // A marked entry inside group 0's loop abandons folding, and out becomes an unfolded copy
        // of the whole path.
        if (abandonOnMark && mark > 0 && s0 == 1) {
            std::memset(out, 0, sizeof *out);
            for (int k = 0; k < count; ++k) {
                out->stations[k] = stations[k];
                out->segments[k] = segments[k];
                out->marks[k] = marks != nullptr ? marks[k] : 0;
            }
            out->count = count;
            return count;
        }
        // An entry is kept only while no group is inside its loop and group 1's counter is below
        // 5. Group 1 uses the values 5 and 6 as a further dropping state.
        if (s0 != 1 && s1 != 1 && s2 != 1 && s3 != 1 && s1 < 5) append(s, segments[i], mark);
        if (enabled[0] && (s == 14 || s == 8)) {
            if (s0 == 0) preset(341);
            else if (s0 == 1) appendPreset(s);
            ++s0;
        }
        if (enabled[1] && (s == 29 || s == 59 || s == 57)) {
            if (s1 == 0) {
                if (s == 57) {
                    preset(342);
                    s1 = 5;
                } else {
                    preset(343);
                }
            } else if (s1 == 1) {
                // At the last entry there is no next station, so 0 stands in and can never equal
                // 57.
                const s16 next = i + 1 < count ? stations[i + 1] : 0;
                // A 59 directly followed by 57 closes the loop on 57 by segment 342 and puts the
                // counter back into the dropping range.
                if (s == 59 && next == 57) {
                    append(57, 342, 0);
                    s1 = 5;
                } else if (s == 59) {
                    append(59, 343, 0);
                } else {
                    appendPreset(s);
                }
            }
            ++s1;
            // Past 6 the counter wraps to 1, so the next group-1 station again closes a loop.
            if (s1 > 6) s1 = 1;
        }
        if (enabled[2] && (s == 59 || s == 329)) {
            if (s2 == 0) preset(344);
            else if (s2 == 1) appendPreset(s);
            ++s2;
        }
        if (enabled[3] && (s == 483 || s == 459)) {
            if (s3 == 0) preset(345);
            else if (s3 == 1) appendPreset(s);
            ++s3;
        }
    }
    out->count = w;
    return w;
}

// Settles a route ticket up to `end`, or the whole ticket when `end` is 0, and returns the fare,
// or 0 when refused. It journals the fare and via lines and keeps the part past `end` as a new
// ticket in the slot. `flag` only appears in the log line.
int SettleRouteTicket(int slot, s16 end, int flag) {
    if (slot < 0 || slot >= kTicketSlots) {
        char line[160];
        std::snprintf(line, sizeof line, "★ (乗車券精算)-E 精算するきっぷの指定値が不正(%d) %d", slot, end);
        LogGameEvent(line);
        return 0;
    }
    int n = RouteTicketLength(slot);
    if (n < 1) return 0;
    // A one-entry ticket has no leg to charge and is simply emptied.
    if (n == 1) {
        gD.pathLength[slot] = 0;
        return 0;
    }
    // The end station is checked before anything rewrites the path, and again after
    // the shortcuts; a refused settlement leaves the ticket as it was.
    if (end != 0 && FindLastOnPath(slot, n, end) < 0) {
        ReportNotOnPath(slot, end);
        return 0;
    }
    SlotSnapshot snap;
    TakeSnapshot(slot, &snap);
    const s16 current = gD.currentStation;

    // Both branches leave this counter at or below 2, so the fold below never enables group 2
    // afterwards.
    if (gD.loopCounters[slot][2] > 2 && (end == 0 || end == 57)) {
        if (current < 177 || current > 247) {
            ShortcutRoute(slot, 14, 0, 0);
            gD.loopCounters[slot][2] = -99;
        } else {
            gD.loopCounters[slot][2] = 0;
        }
    }
    if (gD.pathStations[slot][0] == 302) ShortcutRoute(slot, 11, 0, 0);

    // The shortcuts can change the path, so its length and the end's index are read again.
    n = RouteTicketLength(slot);
    int count = n;
    if (end != 0) {
        const int at = FindLastOnPath(slot, n, end);
        if (at < 0) {
            RestoreSnapshot(slot, snap);
            ReportNotOnPath(slot, end);
            return 0;
        }
        count = at + 1;
    }
    // With `end` 0, the ticket is settled as ending at the current station.
    s16 endStation = end != 0 ? end : current;
    int distance = RouteTicketDistance(slot, count);

    char line[256];
    std::snprintf(line, sizeof line, "● (乗車券精算) num=%d estid=%d flg=%d stid=%d kyori=%d", slot, end, flag,
                  current, distance);
    LogGameEvent(line);

    // 2000 tenths of a kilometre is 200.0 km; only longer tickets get the city-zone rewrites.
    if (distance > 2000) {
        // The city-zone rule at the start may only rewrite the part before the end.
        if (IsCityZoneStation(gD.pathStations[slot][0]) &&
            (end == 0 || FindLastOnPath(slot, n, end) >= CityZoneHeadLength(slot, n))) {
            ShortcutRoute(slot, 21, 0, 0);
            n = RouteTicketLength(slot);
            count = n;
            if (end != 0) {
                const int at = FindLastOnPath(slot, n, end);
                if (at >= 0) count = at + 1;
            }
            distance = RouteTicketDistance(slot, count);
        }
        if (IsCityZoneStation(endStation)) {
            // From here on the ticket ends where the rewrite measured it to: the city
            // centre 57, whether it is settled whole or up to a station.
            ShortcutRoute(slot, 22, 0, end);
            n = RouteTicketLength(slot);
            count = n;
            if (end == 0) {
                if (n > 0) endStation = gD.pathStations[slot][n - 1];
            } else {
                // After the end-side rewrite, 57 is looked for first; only when it is absent does
                // the original end set the count.
                int at = FindLastOnPath(slot, n, 57);
                if (at >= 0) {
                    endStation = 57;
                } else {
                    at = FindLastOnPath(slot, n, end);
                }
                if (at >= 0) count = at + 1;
            }
            distance = RouteTicketDistance(slot, count);
        }
    }

    const s16* lc = gD.loopCounters[slot];
    TicketWorkPath wp;
    int fare = 0;
    // A ticket of up to 100.0 km, valid for under 2 days, is priced section by section between
    // marked entries. Only group 0 may fold, and folding is abandoned on a mark inside its loop.
    const bool shortTicket = distance <= 1000 && gD.validityDays[slot] < 2;
    if (shortTicket) {
        const bool enabled[4] = {(endStation == 14 || endStation == 8) && lc[0] > 2, false, false, false};
        FoldTicketPath(gD.pathStations[slot], gD.pathSegments[slot], gD.pathMarks[slot], count, enabled, true, &wp);
        int sectionStart = 0;
        int sectionDistance = 0;
        auto priceSection = [&](int last) {
            const int f = SectionFare(slot, wp.stations[sectionStart], wp.stations[last], sectionDistance);
            char from[32], to[32];
            CopyTicketStationName(from, wp.stations[sectionStart]);
            CopyTicketStationName(to, wp.stations[last]);
            JournalRouteLine(from, to, f, sectionDistance);
            fare += f;
        };
        // Each mark closes a section. With 8 entries marked at 3 and 6, the sections are 0-3, 3-6
        // and 6-7, and each is priced and journaled on its own.
        for (int j = 1; j < wp.count; ++j) {
            sectionDistance += TicketSegmentLength(wp.segments[j]);
            if (wp.marks[j] > 0) {
                if (sectionDistance > 0) priceSection(j);
                sectionStart = j;
                sectionDistance = 0;
            }
        }
        // A break on the last entry leaves an empty section: nothing was ridden there.
        if (sectionDistance > 0) priceSection(wp.count - 1);
    } else {
        // A longer ticket gets one fare over the whole folded path. A group folds only when the
        // end station belongs to it and its counter passed 2. Group 1 also folds when a ticket
        // over 200.0 km starts at 57.
        const bool enabled[4] = {
            (endStation == 14 || endStation == 8) && lc[0] > 2,
            (endStation == 29 || endStation == 59 || endStation == 57 ||
             (distance > 2000 && gD.pathStations[slot][0] == 57)) && lc[1] > 2,
            endStation == 329 && lc[2] > 2,
            (endStation == 484 || endStation == 483 || endStation == 459) && lc[3] > 2,
        };
        FoldTicketPath(gD.pathStations[slot], gD.pathSegments[slot], gD.pathMarks[slot], count, enabled, false, &wp);
        int folded = 0;
        for (int j = 1; j < wp.count; ++j) folded += TicketSegmentLength(wp.segments[j]);
        const s16 first = wp.stations[0];
        const s16 last = wp.count > 0 ? wp.stations[wp.count - 1] : first;
        if (gD.eighteenDaySuspended > 0 && IsFerryPortStation(first) && IsFerryPortStation(last)) {
            fare = 0;
        } else {
            fare = LookUpNationalFare(folded);
        }
        char from[32], to[32];
        CopyTicketStationName(from, first);
        CopyTicketStationName(to, last);
        // Over 200.0 km, a 札幌 end is named 札幌市内 in the journal.
        if (folded > 2000) {
            if (std::strcmp(from, "札幌") == 0) std::snprintf(from, sizeof from, "%s", "札幌市内");
            if (std::strcmp(to, "札幌") == 0) std::snprintf(to, sizeof to, "%s", "札幌市内");
        }
        JournalRouteLine(from, to, fare, folded);
    }

    // The ※ marks next to via stations appear only for short tickets, the ones priced by marked
    // sections.
    WriteViaLines(wp, shortTicket);

    // The part beyond the end station stays as a new ticket.
    TicketWorkPath rest;
    std::memset(&rest, 0, sizeof rest);
    int restDistance = 0;
    if (count < n) {
        // The remainder starts with the end entry itself, so the new ticket begins at the end
        // station. With n = 10 and count = 6, entries 5..9 become a ticket of 5 entries. A 57
        // followed by segment 349 is dropped.
        for (int i = count - 1; i < n; ++i) {
            const bool gateJoin = i + 1 < n && gD.pathSegments[slot][i + 1] == 349;
            if (gD.pathStations[slot][i] == 57 && gateJoin) continue;
            rest.stations[rest.count] = gD.pathStations[slot][i];
            rest.segments[rest.count] = gD.pathSegments[slot][i];
            rest.marks[rest.count] = gD.pathMarks[slot][i];
            ++rest.count;
        }
        if (rest.count > 0) {
            // The new ticket's first entry has no incoming segment or mark.
            rest.segments[0] = 0;
            rest.marks[0] = 0;
        }
        for (int j = 1; j < rest.count; ++j) restDistance += TicketSegmentLength(rest.segments[j]);
    }

    // The slot is always cleared. It is refilled only when the remainder covers some distance, so
    // a remainder of just the end station leaves it empty.
    ClearRouteTicketSlot(slot);
    if (restDistance > 0) {
        for (int j = 0; j < rest.count; ++j) {
            gD.pathStations[slot][j] = rest.stations[j];
            gD.pathSegments[slot][j] = rest.segments[j];
            gD.pathMarks[slot][j] = rest.marks[j];
        }
        gD.pathDistance[slot] = restDistance;
        gD.ticketFare[slot] = slot == 5 ? LookUpOtherFare(restDistance) : LookUpNationalFare(restDistance);
        // The ticket panel shows the new ticket's distance beside its fare, as it shows
        // it recomputed from the path once the journey is saved and continued.
        slotDistanceShown[slot] = restDistance;
        // The start date is packed as month * 100 + day: month 11, day 3 gives 1103.
        gD.startDate[slot] = static_cast<s16>(gD.month * 100 + gD.dayOfMonth);
        gD.validityDays[slot] = 1;
        gD.pathLength[slot] = rest.count;
    }
    return fare;
}

// Fills out with at most two rows. The first is an express row by ride class 1 or 2; the second is
// a green or sleeper row by seat class. Each row carries the kind and column for LookUpSurcharge
// and whether its distance is printed. Example: ride class 1 with seat class 2 gives {1, 2} and
// {3, 1}. Ride class 1 with seat class 10 gives no row.
int ChargeTicketRows(int rideClass, int seatClass, ChargeTicketRow out[2]) {
    int k = 0;
    if (rideClass == 1) {
        if (seatClass == 1) out[k++] = {1, 1, "特急券", true};
        else if (seatClass == 0) out[k++] = {1, 2, "自由席特急券", true};
        else if (seatClass >= 2 && seatClass <= 9) out[k++] = {1, 2, "特急券", true};
    } else if (rideClass == 2) {
        if (seatClass == 1) out[k++] = {2, 1, "急行券・指定席券", true};
        else out[k++] = {2, 2, "急行券", true};
    }
    if (seatClass == 2 || seatClass == 3) {
        if (rideClass == 7) {
            if (seatClass == 2) out[k++] = {8, 2, "連絡船自由席グリーン券", true};
            else out[k++] = {8, 1, "連絡船指定席グリーン券", true};
        } else if (rideClass == 0) {
            out[k++] = {3, 2, "普通列車グリーン券", true};
        } else {
            out[k++] = {3, 1, "特急・急行グリーン券", true};
        }
    } else if (seatClass == 4 || seatClass == 5) {
        out[k++] = {5, 1, "Ｂ寝台券(客３・電上中)", false};
    } else if (seatClass == 6 || seatClass == 7) {
        if (rideClass == 7) out[k++] = {9, 1, "連絡船寝台券", false};
        else out[k++] = {7, 1, "Ｂ寝台券(客２・電下)", false};
    } else if (seatClass == 8) {
        out[k++] = {4, 2, "Ａ寝台券(下)", false};
    } else if (seatClass == 9) {
        out[k++] = {4, 1, "Ａ寝台券(上)", false};
    }
    return k;
}

// Folds the charge path, which carries no marks, and prices each charge row over the folded
// distance. It journals each row, may end an 18-day pass suspension, and then clears all charge
// state. The return value is the total charged.
int SettleChargeTickets(s16 mode) {
    char line[256];
    std::snprintf(line, sizeof line, "● (料金券精算) %d %d", gD.currentStation, mode);
    LogGameEvent(line);
    const int n = ChargeTicketLength();
    // A negative length is treated as an empty charge ticket.
    if (n <= 0) {
        gD.chargePathLength = 0;  // a damaged negative length reads as none
        return 0;
    }
    if (n == 1) {
        gD.chargePathLength = 0;
        return 0;
    }
    const s16* kc = gD.chargeLoopCounters;
    // Group 1 needs a counter above 3 here; the other groups need one above 2.
    const bool enabled[4] = {kc[0] > 2, kc[1] > 3, kc[2] > 2, kc[3] > 2};
    TicketWorkPath wp;
    FoldTicketPath(gD.chargePathStations, gD.chargePathSegments, nullptr, n, enabled, false, &wp);
    int distance = 0;
    for (int j = 1; j < wp.count; ++j) distance += TicketSegmentLength(wp.segments[j]);
    const s16 start = wp.stations[0];
    const s16 last = wp.count > 0 ? wp.stations[wp.count - 1] : start;
    // Segment entry 0 is never summed as distance, and here it carries the ride class.
    const int rideClass = gD.chargePathSegments[0];

    ChargeTicketRow rows[2];
    const int rowCount = ChargeTicketRows(rideClass, gD.chargeSeatClass, rows);
    char startName[32], endName[32];
    CopyTicketStationName(startName, start);
    CopyTicketStationName(endName, last);
    int total = 0;
    for (int r = 0; r < rowCount; ++r) {
        int charge = LookUpSurcharge(distance, rows[r].kind, rows[r].column, start, last);
        // A kind 2, column 1 row from a station above 850 before month 9 adds 200 to the looked-up
        // charge.
        if (rows[r].kind == 2 && rows[r].column == 1 && start > 850 && gD.month < 9) charge += 200;
        char distanceText[32] = "";
        if (rows[r].showsDistance)
            std::snprintf(distanceText, sizeof distanceText, "(%d.%dkm)", distance / 10, distance % 10);
        std::snprintf(line, sizeof line, "料金券精算（%s）　%s → %s    %5d 円 %s", rows[r].name, startName, endName,
                      charge, distanceText);
        AddJournalEntry(line, kChargeColour);
        total += charge;
    }
    gD.chargeDistance = distance;
    gD.chargeFare = total;
    gD.chargeTrainNumber = 0;

    // The 18-day ticket set aside for an express ride comes back.
    if (gD.eighteenDaySuspended > 0 && total == 0 && IsRouteTicketChoice(gD.selectedTicket)) {
        const int fare = SettleRouteTicket(gD.selectedTicket, 0);
        if (fare > 0) PostMoney(0, fare);
        gD.selectedTicket = EighteenDayPass;
        gD.ticketUseState = gD.eighteenDaySuspended;
        gD.eighteenDaySuspended = 0;
    }
    if (gD.eighteenDaySuspended > 0) {
        // The absolute value makes trains -4 and -23 match as well.
        const int train = std::abs(static_cast<int>(gD.currentTrain));
        const bool stays = gD.situation == 4 && (train == 4 || train == 23) && gD.currentStation == 57;
        if (!stays) {
            gD.selectedTicket = EighteenDayPass;
            gD.ticketUseState = gD.eighteenDaySuspended;
            gD.eighteenDaySuspended = 0;
        }
    }

    WriteViaLines(wp, false);

    // Every charge entry, not only the used ones, is zeroed, and this happens after the journal
    // and via lines are written from wp.
    for (int i = 0; i < kChargePathMax; ++i) {
        gD.chargePathStations[i] = 0;
        gD.chargePathSegments[i] = 0;
    }
    gD.chargeAwaitingTrain = 0;
    for (int w = 0; w < 8; ++w) gD.chargeLoopCounters[w] = 0;
    gD.chargeDistance = 0;
    gD.chargeFare = 0;
    gD.chargePathLength = 0;
    gD.chargeSeatClass = 0;
    gD.savedSeatClass = 0;
    return total;
}
