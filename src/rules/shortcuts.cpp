// Route shortcuts and the per-slot loop counters.
#include "rules/shortcuts.h"

#include <cstdio>
#include <cstring>

#include "data/game_state.h"
#include "data/log.h"
#include "kit/kit_color.h"
#include "rules/fares.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/settlement.h"
#include "rules/tickets.h"

namespace {

// A rewritten path before it goes back into the slot; room for the few entries a
// fixed run may add, so an overlong result is seen and refused.
struct NewPath {
    s16 stations[kTicketPathMax + 8];
    s16 segments[kTicketPathMax + 8];
    s16 marks[kTicketPathMax + 8];
    int count;
};

// count keeps the true length even past capacity; Store compares that length with kTicketPathMax.
void Add(NewPath* p, s16 station, s16 segment, s16 mark) {
    if (p->count >= kTicketPathMax + 8) {
        ++p->count;  // counted, never stored: the result is refused as too long
        return;
    }
    p->stations[p->count] = station;
    p->segments[p->count] = segment;
    p->marks[p->count] = mark;
    ++p->count;
}

// Copies entry i of the slot as it is, mark included.
void AddEntry(NewPath* p, int slot, int i) {
    Add(p, gD.pathStations[slot][i], gD.pathSegments[slot][i], gD.pathMarks[slot][i]);
}

// A section cut away by the city-zone rules, journaled and charged after the rewrite.
struct CutSection {
    s16 first;
    s16 last;
    int distance;
};

struct CutSections {
    CutSection items[kTicketPathMax];
    int count;
};

// Sections of zero or negative length are not charged, and any past kTicketPathMax are dropped.
void AddSection(CutSections* cuts, s16 first, s16 last, int distance) {
    if (distance <= 0 || cuts->count >= kTicketPathMax) return;
    cuts->items[cuts->count++] = {first, last, distance};
}

void ChargeSections(const CutSections& cuts) {
    for (int k = 0; k < cuts.count; ++k) {
        const CutSection& c = cuts.items[k];
        int fare;
        // While the 18-day ticket is set aside, a section between two ferry ports costs nothing;
        // every other section is priced by its distance.
        if (gD.eighteenDaySuspended > 0 && IsFerryPortStation(c.first) && IsFerryPortStation(c.last)) {
            fare = 0;
        } else {
            fare = LookUpNationalFare(c.distance);
        }
        char from[32], to[32], line[256];
        CopyTicketStationName(from, c.first);
        CopyTicketStationName(to, c.last);
        // Distances are in tenths of a kilometre: 123 prints as 12.3km.
        std::snprintf(line, sizeof line, "乗車券精算　%s から %s ゆき　　%5d 円 (%d.%dkm) %s", from, to, fare,
                      c.distance / 10, c.distance % 10, fareDiscountLabel);
        AddJournalEntry(line, MakeColor(8, 64, 64));
        // Each section is journaled and paid on its own, in the order it was recorded.
        PostMoney(0, fare);
    }
}

void ReportBadRequest(const char* format, int slot, int op, int from, int to) {
    char line[160];
    std::snprintf(line, sizeof line, format, slot, op, from, to);
    LogGameEvent(line);
}

// Writes the new path into the slot and clears the rest. The last mark word is the
// validity-extension flag and is kept unless the old path used it as an entry.
bool Store(int slot, int op, int from, int to, const NewPath& p) {
    // A refused path leaves the slot as it was.
    if (p.count > kTicketPathMax) {
        ReportBadRequest("★ (経路短絡)-E 経路が長すぎて短絡できない(%d,%d,%d-%d)", slot, op, from, to);
        return false;
    }
    const int old = RouteTicketLength(slot);
    for (int i = 0; i < kTicketPathMax; ++i) {
        if (i < p.count) {
            gD.pathStations[slot][i] = p.stations[i];
            gD.pathSegments[slot][i] = p.segments[i];
            gD.pathMarks[slot][i] = p.marks[i];
        } else {
            gD.pathStations[slot][i] = 0;
            gD.pathSegments[slot][i] = 0;
            // The last mark word is cleared only when the old path filled all kTicketPathMax
            // entries, because it then held an entry's mark rather than the flag.
            if (i < kTicketPathMax - 1 || old >= kTicketPathMax) gD.pathMarks[slot][i] = 0;
        }
    }
    gD.pathLength[slot] = p.count;
    return true;
}

// Copies entries 0..upTo, then (station, segment, mark of entry k), then k+1..n-1.
void Splice(NewPath* p, int slot, int n, int upTo, s16 station, s16 segment, int k) {
    // Entries upTo+1..k-1 are dropped, and the new entry takes entry k's mark with the given
    // station and segment. Example: upTo 2 and k 5 keep 0..2, add one entry in place of 3..5, then
    // copy 6..n-1.
    for (int i = 0; i <= upTo; ++i) AddEntry(p, slot, i);
    Add(p, station, segment, gD.pathMarks[slot][k]);
    for (int i = k + 1; i < n; ++i) AddEntry(p, slot, i);
}

int FerryCut(int slot, int n, const s16 pattern[4]) {
    const s16* st = gD.pathStations[slot];
    // Only the first match is used; the caller drops entries i+1 and i+2, so 302 301 302 303
    // becomes 302 303, with the 303 entry keeping its own segment.
    for (int i = 0; i + 3 < n; ++i) {
        if (st[i] == pattern[0] && st[i + 1] == pattern[1] && st[i + 2] == pattern[2] && st[i + 3] == pattern[3])
            return i;
    }
    return -1;
}

// Starts at the first station that is a or b and looks for the first later visit of the other one;
// the stretch between becomes one entry on the pseudo segment.
bool LoopCut(int slot, int n, s16 a, s16 b, s16 pseudo, NewPath* p) {
    const s16* st = gD.pathStations[slot];
    int f = 0;
    while (f < n && st[f] != a && st[f] != b) ++f;
    if (f >= n) return false;
    const s16 other = st[f] == a ? b : a;
    for (int k = f + 1; k < n; ++k) {
        if (st[k] == other) {
            Splice(p, slot, n, f, other, pseudo, k);
            return true;
        }
    }
    return false;
}

// Starting at 29, the cut ends at the first later 59 that is not directly followed by 57, on
// segment 343. Starting at 59 or 57, it ends at the next 29, on 343 from 59 and 342 from 57.
bool Loop29Cut(int slot, int n, NewPath* p) {
    const s16* st = gD.pathStations[slot];
    int f = 0;
    while (f < n && st[f] != 29 && st[f] != 59 && st[f] != 57) ++f;
    if (f >= n) return false;
    for (int k = f + 1; k < n; ++k) {
        if (st[f] == 29) {
            if (st[k] == 59 && !(k + 1 < n && st[k + 1] == 57)) {
                Splice(p, slot, n, f, 59, 343, k);
                return true;
            }
        } else if (st[k] == 29) {
            Splice(p, slot, n, f, 29, st[f] == 59 ? 343 : 342, k);
            return true;
        }
    }
    return false;
}

// Drops everything after the first visit of 241 up to and including its next visit, so the path
// goes on from the first 241 with the later entries' own segments.
bool AirportCut(int slot, int n, NewPath* p) {
    const s16* st = gD.pathStations[slot];
    int f = 0;
    while (f < n && st[f] != 241) ++f;
    if (f >= n) return false;
    for (int k = f + 1; k < n; ++k) {
        if (st[k] == 241) {
            for (int i = 0; i <= f; ++i) AddEntry(p, slot, i);
            for (int i = k + 1; i < n; ++i) AddEntry(p, slot, i);
            return true;
        }
    }
    return false;
}

// City zone at the start: the leading city-zone part is measured from 57.
bool CityStart(int slot, int n, NewPath* p, CutSections* cuts, s16* loop1) {
    const s16* st = gD.pathStations[slot];
    const s16* sg = gD.pathSegments[slot];
    const s16* mk = gD.pathMarks[slot];
    NewPath head;
    head.count = 0;
    int h = 0;
    int headDistance = 0;
    // Looks at the first 8 entries at most and stops at the first station outside the city zone;
    // the distance adds up the segments after the head's first entry.
    while (h < n && h < 8 && IsCityZoneStation(st[h])) {
        if (head.count == 0) {
            Add(&head, st[h], sg[h], mk[h]);
        } else {
            headDistance += TicketSegmentLength(sg[h]);
            Add(&head, st[h], sg[h], mk[h]);
        }
        // A positive mark closes the section walked so far, which is recorded for charging, and
        // the head restarts at that station with segment and mark 0.
        if (mk[h] > 0) {
            AddSection(cuts, head.stations[0], st[h], headDistance);
            head.count = 0;
            Add(&head, st[h], 0, 0);
            headDistance = 0;
        }
        ++h;
    }
    // The head is empty only when the path does not start in the city zone, and then nothing is
    // rewritten.
    if (head.count == 0) return false;
    NewPath run;
    run.count = 0;
    int cutAt = -1;
    // The last 57 reached on segment 17 or 18 wins; the head then becomes 57 followed by what came
    // after it.
    for (int j = 1; j < head.count; ++j)
        if (head.stations[j] == 57 && (head.segments[j] == 17 || head.segments[j] == 18)) cutAt = j;
    if (cutAt > 0) {
        Add(&run, 57, 0, 0);
        for (int j = cutAt + 1; j < head.count; ++j) Add(&run, head.stations[j], head.segments[j], head.marks[j]);
    } else {
        // Otherwise the head becomes a fixed run from 57 to its last station, for 54, 136, 59 and
        // 249 only; any other last station keeps the head unchanged.
        switch (head.stations[head.count - 1]) {
        case 54:
            Add(&run, 57, 0, 0); Add(&run, 56, 17, 0); Add(&run, 54, 16, 0);
            break;
        case 136:
            Add(&run, 57, 0, 0); Add(&run, 56, 17, 0); Add(&run, 136, 38, 0);
            break;
        case 59:
            Add(&run, 57, 0, 0); Add(&run, 59, 18, 0);
            break;
        case 249:
            Add(&run, 57, 0, 0); Add(&run, 59, 18, 0); Add(&run, 249, 67, 0);
            // A head that starts and ends at 249 adds 2 to loop counter 1, unless the counter is
            // negative.
            if (*loop1 >= 0 && head.stations[0] == 249) *loop1 = static_cast<s16>(*loop1 + 2);
            break;
        default:
            run = head;
            break;
        }
    }
    for (int j = 0; j < run.count; ++j) Add(p, run.stations[j], run.segments[j], run.marks[j]);
    // The first entry outside the city zone keeps its own segment.
    for (int i = h; i < n; ++i) AddEntry(p, slot, i);
    return true;
}

// City zone at the end: the trailing city-zone part is measured to 57.
bool CityEnd(int slot, int n, s16 e, NewPath* p, CutSections* cuts, s16* loop1) {
    const s16* st = gD.pathStations[slot];
    const s16* sg = gD.pathSegments[slot];
    const s16* mk = gD.pathMarks[slot];
    const s16 lastStation = st[n - 1];
    NewPath aside;
    aside.count = 0;
    int cut = n;
    // When an end station e is given and is not the last one, the cut applies up to its last visit
    // and the part after that is set aside; an e not on the path leaves cut at n.
    if (e != 0 && e != lastStation) {
        // The part after the last visit of the end station goes back on behind.
        int lastE = -1;
        for (int i = n - 1; i >= 0 && lastE < 0; --i)
            if (st[i] == e) lastE = i;
        if (lastE >= 0) {
            Add(&aside, e, 0, 0);
            for (int i = lastE + 1; i < n; ++i) AddEntry(&aside, slot, i);
            cut = lastE + 1;
        }
    }
    int tailStart = cut;
    while (tailStart > 0 && IsCityZoneStation(st[tailStart - 1])) --tailStart;
    if (tailStart >= cut) return false;

    NewPath tail;
    tail.count = 0;
    Add(&tail, st[tailStart], 0, 0);
    // The tail keeps entries up to the first positive mark, which is stored with mark 0. Each
    // stretch from that mark to the next, and the last one up to cut - 1, is recorded as a section
    // to charge instead.
    bool collecting = !(mk[tailStart] > 0);
    int sectionStart = tailStart;
    int sectionDistance = 0;
    for (int i = tailStart + 1; i < cut; ++i) {
        if (collecting) {
            Add(&tail, st[i], sg[i], mk[i] > 0 ? 0 : mk[i]);
            if (mk[i] > 0) {
                collecting = false;
                sectionStart = i;
                sectionDistance = 0;
            }
        } else {
            sectionDistance += TicketSegmentLength(sg[i]);
            if (mk[i] > 0) {
                AddSection(cuts, st[sectionStart], st[i], sectionDistance);
                sectionStart = i;
                sectionDistance = 0;
            }
        }
    }
    if (!collecting) AddSection(cuts, st[sectionStart], st[cut - 1], sectionDistance);

    // The tail ends at the first 57 whose next entry came by segment 17 or 18.
    for (int j = 0; j + 1 < tail.count; ++j) {
        if (tail.stations[j] == 57 && (tail.segments[j + 1] == 17 || tail.segments[j + 1] == 18)) {
            tail.count = j + 1;
            break;
        }
    }
    NewPath run;
    run.count = 0;
    // A tail starting at 54, 136, 59 or 249 becomes a fixed run to 57; any other start keeps the
    // tail.
    switch (tail.stations[0]) {
    case 54:
        Add(&run, 54, 0, 0); Add(&run, 56, 16, 0); Add(&run, 57, 17, 0);
        break;
    case 136:
        Add(&run, 136, 0, 0); Add(&run, 56, 38, 0); Add(&run, 57, 17, 0);
        break;
    case 59:
        Add(&run, 59, 0, 0); Add(&run, 57, 18, 0);
        if (*loop1 >= 0 && lastStation == 59) *loop1 = static_cast<s16>(*loop1 + 1);
        break;
    case 249:
        Add(&run, 249, 0, 0); Add(&run, 59, 67, 0); Add(&run, 57, 18, 0);
        // Unless the counter is negative, it gains 1 when the path ended at 59 and 2 when it ended
        // at 249.
        if (*loop1 >= 0) {
            if (lastStation == 59) *loop1 = static_cast<s16>(*loop1 + 1);
            else if (lastStation == 249) *loop1 = static_cast<s16>(*loop1 + 2);
        }
        break;
    default:
        run = tail;
        break;
    }
    // Entry tailStart comes from the slot, so the run is joined from its second entry.
    for (int i = 0; i <= tailStart; ++i) AddEntry(p, slot, i);
    for (int j = 1; j < run.count; ++j) Add(p, run.stations[j], run.segments[j], run.marks[j]);
    for (int j = 0; j < aside.count; ++j) {
        if (j == 0) {
            // The set-aside part rejoins on segment 349; an end station of 57 is not repeated, and
            // the entries after it attach directly.
            if (aside.stations[0] != 57) Add(p, aside.stations[0], 349, aside.marks[0]);
        } else {
            Add(p, aside.stations[j], aside.segments[j], aside.marks[j]);
        }
    }
    return true;
}

// Cuts the back-and-forth from -> to -> from out of the slot; the part cut out goes
// to the scratch slot and is charged as its own tickets when a gate break lies on it.
int BackAndForth(int slot, int op, s16 from, s16 to) {
    if (from < 1 || to < 1) {
        ReportBadRequest("★ (経路短絡)-E 処理が正しく指定されていない(%d,%d,%d-%d", slot, op, from, to);
        return -1;
    }
    if (slot == 0) {
        // The scratch slot receives the cut-out part; it cannot be cut itself.
        ReportBadRequest("★ (経路短絡)-E きっぷが正しく指定されていない(%d,%d,%d-%d)", slot, op, from, to);
        return -1;
    }
    const int n = RouteTicketLength(slot);
    const s16* st = gD.pathStations[slot];
    NewPath kept, cutOut;
    kept.count = 0;
    cutOut.count = 0;
    int state = 0;
    // State 0 is before the first from and is kept; 1 runs until to; 2 runs until from is reached
    // again; 3 is the rest and is kept. The first from ends the kept head and its return visit
    // goes to the cut part, so the kept path goes on from from with the later entries.
    for (int i = 0; i < n; ++i) {
        if (state == 0) {
            AddEntry(&kept, slot, i);
            if (st[i] == from) {
                state = 1;
                Add(&cutOut, from, 0, 0);
            }
        } else if (state == 1 || state == 2) {
            AddEntry(&cutOut, slot, i);
            if (state == 1 && st[i] == to) state = 2;
            else if (state == 2 && st[i] == from) state = 3;
        } else {
            AddEntry(&kept, slot, i);
        }
    }
    // Without the return to from nothing was cut out, so nothing is charged either.
    if (state != 3) return 0;
    Store(slot, op, from, to, kept);

    // c counts positive marks on the cut part; reaching to unmarked at a junction of type 1 sets
    // it to -256, which discards the marks before it. Example marks 0 1 0(to) 0 1 give 1, then
    // -256, then 0 and 1, so the part is charged.
    int c = 0;
    for (int j = 0; j < cutOut.count; ++j) {
        if (cutOut.stations[j] == to && TicketJunctionType(to) == 1 && cutOut.marks[j] < 1) {
            c = -256;
        } else if (cutOut.marks[j] > 0) {
            if (c < 0) c = 0;
            c += 1;
        }
    }
    // The scratch slot is cleared even when nothing is charged.
    ClearRouteTicketSlot(0);
    if (c >= 1) {
        for (int j = 0; j < cutOut.count; ++j) {
            gD.pathStations[0][j] = cutOut.stations[j];
            gD.pathSegments[0][j] = cutOut.segments[j];
            gD.pathMarks[0][j] = cutOut.marks[j];
        }
        gD.pathLength[0] = cutOut.count;
        // The first call settles from up to to and leaves the rest of slot 0 as its own ticket,
        // which the second call settles to the end.
        PostMoney(0, SettleRouteTicket(0, to));
        PostMoney(0, SettleRouteTicket(0, 0));
    }
    return 0;
}

}  // namespace

int ShortcutRoute(int slot, s16 op, s16 from, s16 to) {
    if (slot < 0 || slot >= kTicketSlots) {
        ReportBadRequest("★ (経路短絡)-E きっぷが正しく指定されていない(%d,%d,%d-%d)", slot, op, from, to);
        return -1;
    }
    char trace[160];
    std::snprintf(trace, sizeof trace, "● (経路短絡) num=%d flg=%d from=%d to=%d)", slot, op, from, to);
    LogGameEvent(trace);

    const int n = RouteTicketLength(slot);
    NewPath p;
    p.count = 0;
    switch (op) {
    case kShortcutFerryOut:
    case kShortcutFerryBack: {
        static const s16 out[4] = {302, 301, 302, 303};
        static const s16 back[4] = {303, 302, 301, 302};
        // The back pattern is the same visit ridden the other way.
        const int i = FerryCut(slot, n, op == kShortcutFerryOut ? out : back);
        if (i < 0) return 0;
        for (int k = 0; k < n; ++k)
            if (k != i + 1 && k != i + 2) AddEntry(&p, slot, k);
        // These ops return 0 whether or not Store accepts the path.
        Store(slot, op, from, to, p);
        return 0;
    }
    case kShortcutLoop459:
        if (LoopCut(slot, n, 459, 483, 345, &p)) Store(slot, op, from, to, p);
        return 0;
    case kShortcutLoop329:
        if (LoopCut(slot, n, 59, 329, 344, &p)) Store(slot, op, from, to, p);
        return 0;
    case kShortcutLoop8:
        if (LoopCut(slot, n, 8, 14, 341, &p)) Store(slot, op, from, to, p);
        return 0;
    case kShortcutLoop29:
        if (Loop29Cut(slot, n, &p)) Store(slot, op, from, to, p);
        return 0;
    case kShortcutAirport:
        if (AirportCut(slot, n, &p)) Store(slot, op, from, to, p);
        return 0;
    case kShortcutCityStart:
    case kShortcutCityEnd: {
        static CutSections cuts;  // large; the rules run on the main thread only
        cuts.count = 0;
        // loop1 is a working copy: it and the charged sections take effect only once Store accepts
        // the new path, so a refused path charges nothing and leaves the counter as it was.
        s16 loop1 = gD.loopCounters[slot][1];
        const bool changed = op == kShortcutCityStart ? CityStart(slot, n, &p, &cuts, &loop1)
                                                      : CityEnd(slot, n, to, &p, &cuts, &loop1);
        if (!changed) return 0;
        if (!Store(slot, op, from, to, p)) return -1;
        gD.loopCounters[slot][1] = loop1;
        ChargeSections(cuts);
        return 0;
    }
    default:
        // Every other op is a back-and-forth cut, which also rejects slot 0.
        return BackAndForth(slot, op, from, to);
    }
}

void UpdateSlotStopCounters(s16 from, s16 to, s16 segment, int slot) {
    (void)from;
    if (slot < 0 || slot >= kTicketSlots) return;
    s16* L = gD.loopCounters[slot];
    const int train = gD.currentTrainNumber;
    const s16 start = gD.pathStations[slot][0];
    // No rule below moves a counter off -1: each raise checks for -1 or needs a value of 0 or
    // more, and each reset needs a positive value.
    auto raise = [](s16* word, int by) { *word = static_cast<s16>(*word + by); };
    // Trains 10401 to 10404 are the only ones that raise counter 2.
    const bool fast4 = train >= 10401 && train <= 10404;

    // The rules run in their numbered order, and each sees what the earlier ones changed in the
    // same call; segment 55, for example, can reset counter 1 in rule 4 and counter 2 in rule 12
    // on one ride.
    if (segment == 4 || segment == 5) L[0] = -1;                                          // 1
    if ((segment == 26 || segment == 28) && L[0] != -1) raise(&L[0], 2);                  // 2
    if (segment == 9 || segment == 15) L[1] = -1;                                         // 3
    if ((segment == 20 || segment == 78 || segment == 55 || segment == 606) && L[1] > 0) L[1] = 0;  // 4
    if (segment == 46 && L[1] != -1) raise(&L[1], 2);                                     // 5
    if (segment == 67 && L[1] != -1 && gD.airportTripState == 0) raise(&L[1], 2);         // 6
    if ((train == 10002 || train == 10003) && segment == 66 && L[1] != -1 && gD.airportTripState > 0)
        raise(&L[1], 1);                                                                  // 7
    if ((train == 15002 || train == 15003) && segment == 66 && L[1] != -1 && gD.airportTripState > 0)
        L[1] = 0;                                                                         // 8
    if ((start == 57 || start == 59) && segment == 66 && L[1] == 0) L[1] = 1;             // 9
    // Rule 10 runs after rule 4, so riding segment 78 to 241 turns counter 1 to -1 even when rule
    // 4 has just reset it.
    if ((to == 241 && segment == 78) || (to == 205 && segment == 55)) L[1] = -1;          // 10
    if (segment == 78 || segment == 83) L[2] = -1;                                        // 11
    if ((segment == 55 || segment == 606 || segment == 59) && L[2] > 2) L[2] = 0;         // 12
    // Uses counter 1 as rules 6 to 9 left it: still below 2 after segment 66 turns counter 2 to
    // -1.
    if (segment == 66 && L[1] < 2) L[2] = -1;                                             // 13
    if ((segment == 40 || segment == 24 || segment == 106) && L[2] > 0) L[2] = 0;         // 14
    if (fast4 && (segment == 19 || segment == 90) && L[2] >= 0) raise(&L[2], 2);          // 15
    // A raise on segment 19 cannot trigger in the same call, but one on 90 can: from 0, two rides
    // on 19 give 4 and the loop is cut on the next segment other than 19 or 18; from 2, a ride on
    // 90 gives 4 and cuts at once.
    if (fast4 && L[2] > 3 && segment != 19 && segment != 18) {                            // 16
        ShortcutRoute(slot, kShortcutLoop329);
        // -99 blocks rule 15, which needs a counter of 0 or more, so the cut does not repeat.
        L[2] = -99;
    }
    if (segment == 122 || segment == 127) L[3] = -1;                                      // 17
    if (segment == 142 && L[3] > 0) L[3] = 0;                                             // 18
    // Only trains 10302 and 10303 raise counter 3, by 2 on segment 144 or 150.
    if ((train == 10302 || train == 10303) && (segment == 144 || segment == 150) && L[3] != -1)
        raise(&L[3], 2);                                                                  // 19
    // Unlike rule 16 this holds on any train, and only segments 128 and 150 hold it off: from 0,
    // rides on 144 and then 150 with train 10302 give 4, and the loop is cut on the next other
    // segment.
    if (L[3] > 3 && segment != 128 && segment != 150) {                                   // 20
        ShortcutRoute(slot, kShortcutLoop459);
        // Rule 19 still adds 2 per matching ride from -99, so 52 such raises are needed before the
        // counter exceeds 3 again.
        L[3] = -99;
    }
}
