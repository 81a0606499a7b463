// Checks of the trains and their charges against what the ticket rules assume of
// them: every run of a limited express or express has a train record of its own
// (the rules tell a change of train inside the gates by the record), whose name and
// number tell it from the other runs; choosing a train gives its riders a seat or
// berth it has; and no ride of a train costs more in charges than a longer ride of
// the same train that holds it.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/layout.h"
#include "builder_context.h"
#include "rules/fares.h"
#include "rules/money.h"
#include "rules/settlement.h"
#include "rules/tickets.h"
#include "source_text.h"

namespace {

// The name the panels print for a train record, as UTF-8.
std::string ShownName(const TrainRecord& t) {
    char shown[40];
    FormatTrainRecordName(shown, t);
    return Utf8Of(FieldText(shown, sizeof shown));
}

// A change from one run of an express to another inside the gates settles the charge
// ticket of the first: the rules see the change when the record of the train boarded
// differs from the record the charge ticket was last extended on. So two runs (two
// train numbers) never share a record; the parts of a dividing train run under one
// number and may. The runs are told apart on the panels by the number in the record.
void CheckExpressRecords(BuildContext& c) {
    const MasterImage* m = c.image;
    const std::string tp = PathOf(c, "timetable.tsv");
    struct Run {
        int id, key, line;
    };
    std::map<int, Run> firstRun;  // train record -> the first express run on it
    std::set<int> reported;  // source lines
    for (const SourceTrain& tr : c.trains) {
        if (tr.trainClass < 2) continue;
        const auto [it, fresh] = firstRun.insert({tr.record, {tr.id, tr.key, tr.line}});
        if (fresh || it->second.key == tr.key || !reported.insert(tr.line).second) continue;
        const Run& first = it->second;
        if (first.line == tr.line) {
            BuildError(c.log, tp.c_str(), tr.line,
                       "train %d (number %d, class %d) is repeated as train %d (number %d) on the same train record %d: "
                       "the rules tell a change from one run of an express to another by its record, so every run "
                       "needs one of its own (write the runs out, each with its record)",
                       first.id, first.key, tr.trainClass, tr.id, tr.key, tr.record);
        } else {
            BuildError(c.log, tp.c_str(), tr.line,
                       "train %d (number %d, class %d) runs on train record %d, as train %d (number %d) on line %d does: "
                       "the rules tell a change from one run of an express to another by its record, so every run "
                       "needs one of its own (only the parts of a dividing train, under one number, share one)",
                       tr.id, tr.key, tr.trainClass, tr.record, first.id, first.key, first.line);
        }
    }
    std::map<std::string, int> shownBy;  // the name the panels print -> train record
    for (const auto& [record, run] : firstRun) {
        const std::string shown = ShownName(m->trains[record]);
        const auto [it, fresh] = shownBy.insert({shown, record});
        if (fresh) continue;
        const Run& other = firstRun[it->second];
        BuildError(c.log, TK_AT(c, kTableTrains, record),
                   "train records %d and %d (trains %d and %d, numbers %d and %d) both read \"%s\" on the panels: "
                   "the runs of an express are told apart by the train number each record carries",
                   it->second, record, other.id, run.id, other.key, run.key, shown.c_str());
    }
}

// Choosing a departure seats the rider by the train's class and record: a train
// without non-reserved seats gives a berth or the green car when it is of class 4, a
// reserved seat when it is of class 5 with an even number (with an odd one the
// timetable offers standing room), and otherwise nothing, so that the rider of an
// express would ride, and be charged, in a seat the train does not have.
void CheckSeatsOfChosenTrains(BuildContext& c) {
    const MasterImage* m = c.image;
    const std::string tp = PathOf(c, "timetable.tsv");
    std::set<int> reported;  // source lines
    for (const SourceTrain& tr : c.trains) {
        if (tr.trainClass < 2) continue;  // a local's rider pays no charge for a seat
        const TrainRecord& t = m->trains[tr.record];
        const int seat = ChosenSeatOf(tr.trainClass, tr.key, &t);
        const bool bSleepers = t.hasBSleepers[0] >= 1 || t.hasBSleepers[1] >= 1 || t.hasBSleepers[2] >= 1;
        const char* lacks = nullptr;
        if (seat == 0 && t.hasNonReservedSeats < 1 && tr.trainClass != 5) lacks = "a non-reserved seat";
        if (seat == 13 && !bSleepers) lacks = "a B sleeper";
        if (seat == 14 && t.hasReservedSeats < 1) lacks = "a reserved seat";
        if (lacks == nullptr || !reported.insert(tr.line).second) continue;
        BuildError(c.log, tp.c_str(), tr.line,
                   "train %d (number %d, class %d) seats its riders in %s, which its train record %d does not have: "
                   "a train without non-reserved seats gives a berth or the green car when it is of class 4, a "
                   "reserved seat (standing room with an odd number) when it is of class 5, and nothing otherwise",
                   tr.id, tr.key, tr.trainClass, lacks, tr.record);
    }
}

// A ride of a train between two of its stops (indexes into its stops), its distance
// and its charge as the settlement computes it, with the rows that gave the charge.
struct Ride {
    int from, to, distance;
    int charge, bandCharge, bandRow, specialRow;
};

// The rides of one stretch of national legs of a train (the only legs a charge path
// takes): the distance of each stop from the stretch's start.
struct Stretch {
    const SourceTrain* train;
    int first;
    std::vector<int> at;
};

Ride RideOf(const BuildContext& c, const Stretch& st, const ChargeTicketRow& row, int from, int to) {
    const MasterImage* m = c.image;
    Ride r{};
    r.from = from;
    r.to = to;
    r.distance = st.at[to - st.first] - st.at[from - st.first];
    r.charge = SurchargeFromRows(m->surcharges, c.rowCount[kTableSurcharges], m->specialCharges,
                                 c.rowCount[kTableSpecialCharges], 0, r.distance, row.kind, row.column,
                                 st.train->stops[from].station, st.train->stops[to].station, &r.bandRow, &r.specialRow);
    if (r.bandRow >= 0)
        r.bandCharge = row.column == 1 ? m->surcharges[r.bandRow].charge1 : m->surcharges[r.bandRow].charge2;
    return r;
}

// A longer ride cheaper than a shorter one within it: names the row to mend, once.
// A special charge above the table's own for the shorter ride is the one, else a
// special charge of the longer ride, else one of the shorter ride, else the band of
// the longer ride (the table's charges fall with the distance).
void ReportFallingCharge(BuildContext& c, const SourceTrain& tr, const Ride& shorter, const Ride& longer,
                         std::set<std::pair<int, int>>* reported) {
    const MasterImage* m = c.image;
    bool blameShorter = shorter.specialRow >= 0 && (shorter.charge > shorter.bandCharge || longer.specialRow < 0);
    int table = kTableSpecialCharges;
    int row = blameShorter ? shorter.specialRow : longer.specialRow;
    if (row < 0) {
        table = kTableSurcharges;
        row = longer.bandRow;
    }
    if (!reported->insert({table, row}).second) return;
    char what[160];
    if (table == kTableSpecialCharges) {
        const SpecialChargeRow& sc = m->specialCharges[row];
        std::snprintf(what, sizeof what, "the special charge %d-%d (kind %d, column %d, %d yen)", sc.stA, sc.stB,
                      sc.kind, sc.column, sc.charge);
    } else {
        const SurchargeRow& sr = m->surcharges[row >= 0 ? row : 0];
        std::snprintf(what, sizeof what, "surcharge row %d (kind %d, up to %d km)", row, sr.kind, sr.kmBound);
    }
    const Ride& named = blameShorter ? shorter : longer;
    const Ride& other = blameShorter ? longer : shorter;
    BuildError(c.log, TK_AT(c, table, row),
               "%s makes train %d (number %d) %s from %d to %d (%d.%d km, %d yen) than from %d to %d, a %s ride (%d.%d "
               "km, %d yen): a longer ride of a train costs at least what a shorter one within it costs",
               what, tr.id, tr.key, blameShorter ? "dearer" : "cheaper", tr.stops[named.from].station,
               tr.stops[named.to].station, named.distance / 10, named.distance % 10, named.charge,
               tr.stops[other.from].station, tr.stops[other.to].station, blameShorter ? "longer" : "shorter",
               other.distance / 10, other.distance % 10, other.charge);
}

// The charge ticket of an express ride runs from the station of boarding to the
// station of alighting and costs, kind by kind, the surcharge of the distance between
// them or the special charge of the pair. A longer ride of the same train (boarded no
// later, left no earlier) never costs less than a shorter one within it: a special
// charge that does so, or surcharge bands whose charges fall with the distance, are
// refused. Each charge the rules bring for the train's riders (the express charge and
// that of the berth or green seat the train gives) is checked over every run.
void CheckChargesRiseWithDistance(BuildContext& c) {
    const MasterImage* m = c.image;
    std::set<std::pair<int, int>> reported;  // (table, row)
    for (const SourceTrain& tr : c.trains) {
        if (tr.trainClass < 2) continue;
        const TrainRecord& t = m->trains[tr.record];
        const int seat = ChargeSeatClassOf(ChosenSeatOf(tr.trainClass, tr.key, &t), tr.key);
        ChargeTicketRow rows[2];
        const int rowCount = ChargeTicketRows(NationalRideClass(tr.trainClass), seat, rows);
        const int n = static_cast<int>(tr.stops.size());
        for (int s = 0; s < n - 1;) {
            if (ClassifySegment(tr.stops[s].segment) != 0) {
                ++s;
                continue;
            }
            Stretch st{&tr, s, std::vector<int>(1, 0)};
            int e = s;
            for (; e < n - 1 && ClassifySegment(tr.stops[e].segment) == 0; ++e) {
                const int g = tr.stops[e].segment;
                st.at.push_back(st.at.back() + (g >= 1 && g < kSegmentCapacity ? m->segments[g].length : 0));
            }
            std::vector<int> stops;  // where a ride can begin or end: the train stops there
            for (int i = s; i <= e; ++i)
                if (i == 0 || tr.stops[i].arrival >= 0) stops.push_back(i);
            // Each ride against the rides one stop longer at either end.
            for (int k = 0; k < rowCount; ++k)
                for (std::size_t a = 0; a < stops.size(); ++a)
                    for (std::size_t b = a + 1; b < stops.size(); ++b) {
                        const Ride shorter = RideOf(c, st, rows[k], stops[a], stops[b]);
                        if (b + 1 < stops.size()) {
                            const Ride longer = RideOf(c, st, rows[k], stops[a], stops[b + 1]);
                            if (longer.charge < shorter.charge) ReportFallingCharge(c, tr, shorter, longer, &reported);
                        }
                        if (a > 0) {
                            const Ride longer = RideOf(c, st, rows[k], stops[a - 1], stops[b]);
                            if (longer.charge < shorter.charge) ReportFallingCharge(c, tr, shorter, longer, &reported);
                        }
                    }
            s = e;
        }
    }
}

}  // namespace

void CheckTrainsAndCharges(BuildContext& c) {
    CheckExpressRecords(c);
    CheckSeatsOfChosenTrains(c);
    CheckChargesRiseWithDistance(c);
}
