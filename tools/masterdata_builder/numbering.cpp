// The numbers the journey rules give places and segments, checked against the data:
// what getting off at each place where a ride can end is marked as, and whether the
// statistics column and the remaining list count it alike (the stations total is
// derived from that); the kind of line each segment's number stands for, the lengths
// of the city lines, the ferries that end the route tickets; the junction data of the
// route-ticket watch.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "builder_context.h"
#include "data/settings_record.h"
#include "rules/gates.h"
#include "rules/money.h"
#include "rules/place_ranges.h"
#include "rules/remaining_list.h"
#include "rules/rides.h"
#include "rules/table_access.h"
#include "screen/place_panel.h"
#include "screen/station_panels.h"
#include "source_text.h"

namespace {

using namespace place_ranges;

// ---- Getting off ----

// The rules' own gates and ride start, run on a scratch journey over the image's
// stations: what entering the gates for a ride on a segment leaves (the gate state and
// the gotOff mark the ride start gives the place), and the gotOff mark leaving the
// gates after a ride on a segment leaves. It runs only in a process of its own (see
// RideMarks), so it sets the process-wide records freely and puts nothing back.
class GateProbe {
public:
    explicit GateProbe(const MasterImage* image)
        : image_(image), stations_(image->stations, image->stations + kStationCapacity) {
        GoalType = AllLines;  // no municipality overlays are drawn
        gC.logLevel = 0;      // and no trace lines written
        stationTable = stations_.data();
    }

    struct Boarding {
        int gateState;
        int mark;
    };
    Boarding Board(int place, int segment) {
        const auto [it, fresh] = boarded_.insert({{place, segment}, {}});
        if (fresh) {
            Reset(place, segment);
            EnterGate();
            it->second.gateState = gD.gateState;
            TakeUpPendingVisit();
            it->second.mark = gD.gotOff[place];
        }
        return it->second;
    }
    int Alight(int place, int segment, int gateState) {
        const auto [it, fresh] = alighted_.insert({{place, segment, gateState}, 0});
        if (fresh) {
            Reset(place, segment);
            gD.gateState = static_cast<s16>(gateState);
            ExitGate(static_cast<s16>(place), static_cast<s16>(segment), 0);
            it->second = gD.gotOff[place];
        }
        return it->second;
    }

private:
    // A journey as the data starts it, standing outside the gates of the place with
    // no ticket, never got off there.
    void Reset(int place, int segment) {
        gD = image_->state;
        gD.currentStation = static_cast<s16>(place);
        gD.plannedSegment = static_cast<s16>(segment);
        gD.selectedTicket = 0;
        gD.gateState = 0;
        gD.pendingVisitStation = -1;
        gD.gotOff[place] = 0;
    }

    const MasterImage* image_;
    std::vector<StationRecord> stations_;
    std::map<std::pair<int, int>, Boarding> boarded_;
    std::map<std::tuple<int, int, int>, int> alighted_;
};

struct PlaceMarks {
    bool rideEnds = false;   // a train stops here after its first stop
    int endSegment = 0;      // a segment a ride ends on here, for messages
    bool marks1 = false;     // some ride leaves gotOff 1 here
    bool marks11 = false;    // some ride leaves gotOff 11 here
    int leastBoardMark = -1; // the least mark a ride leaving here leaves (-1: none leaves)
    void Note(int mark) {
        marks1 = marks1 || mark == 1;
        marks11 = marks11 || mark == 11;
    }
};

// What the remaining list of stations needs of a place: 0 not listed, else the mark.
int ListMark(int place) {
    if (place == kFerryJunctionPlace) return 0;
    if (IsListedStation(place)) return kListedStationMark;
    if (IsListedOtherPlace(place)) return kListedOtherPlaceMark;
    return 0;
}

// What the statistics column's stations count needs: 0 not counted, else the mark.
int ColumnMark(int place) {
    if (IsColumnStation(place)) return kColumnStationMark;
    if (IsColumnCityStop(place)) return kColumnCityStopMark;
    return 0;
}

// What the rides of the timetable leave in gotOff at each place: a ride boards a
// train at one of its stops through the gates for the segment it leaves on, and
// leaves the gates at a later stop, where the gates it entered by and the segment it
// arrived on decide the mark. Changes the process-wide records the gates use.
std::vector<PlaceMarks> ProbeRideMarks(const BuildContext& c) {
    GateProbe probe(c.image);
    std::vector<PlaceMarks> marks(kStationCapacity);
    for (const SourceTrain& tr : c.trains) {
        const int n = static_cast<int>(tr.stops.size());
        unsigned entered = 0;  // bit per gate state of the rides boarded at an earlier stop
        for (int i = 0; i < n; ++i) {
            const SourceStop& s = tr.stops[i];
            if (s.station < 1 || s.station >= kStationCapacity || s.arrival == -2) continue;  // passing
            PlaceMarks& pm = marks[s.station];
            if (i > 0) {
                pm.rideEnds = true;
                if (pm.endSegment == 0) pm.endSegment = tr.stops[i - 1].segment;
                for (int state = 0; state < 32; ++state)
                    if ((entered >> state) & 1u) pm.Note(probe.Alight(s.station, tr.stops[i - 1].segment, state));
            }
            if (i + 1 < n) {
                const GateProbe::Boarding b = probe.Board(s.station, s.segment);
                if (b.gateState >= 0 && b.gateState < 32) entered |= 1u << b.gateState;
                if (pm.leastBoardMark < 0 || b.mark < pm.leastBoardMark) pm.leastBoardMark = b.mark;
                pm.Note(b.mark);
            }
        }
    }
    return marks;
}

static_assert(std::is_trivially_copyable_v<PlaceMarks>, "the marks are handed over as bytes");

// Reads what a child hands over until it closes its end: true when exactly size bytes came.
bool ReadAll(int fd, unsigned char* into, std::size_t size) {
    std::size_t got = 0;
    for (;;) {
        unsigned char spare;
        unsigned char* at = got < size ? into + got : &spare;
        const ssize_t n = ::read(fd, at, got < size ? size - got : 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0 && got == size;
        got += static_cast<std::size_t>(n);
        if (got > size) return false;
    }
}

bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// ProbeRideMarks, run in a child process: whatever the gates and the ride start write
// (the game state, the money guard, the process-wide words of the rules, those of
// today and any a later change adds) stays in the child, and the build reads only the
// marks handed back. false (with a build error) when the child could not give them.
bool RideMarks(BuildContext& c, std::vector<PlaceMarks>* marks) {
    marks->assign(kStationCapacity, PlaceMarks{});
    const std::string tp = PathOf(c, "timetable.tsv");
    const std::size_t size = marks->size() * sizeof(PlaceMarks);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        BuildError(c.log, tp.c_str(), 0, "the gates could not be asked what the rides mark (no pipe: %s)",
                   std::strerror(errno));
        return false;
    }
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const std::vector<PlaceMarks> found = ProbeRideMarks(c);
        const bool sent = WriteAll(fds[1], reinterpret_cast<const unsigned char*>(found.data()), size);
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    bool ok = child > 0 && ReadAll(fds[0], reinterpret_cast<unsigned char*>(marks->data()), size);
    ::close(fds[0]);
    int status = 0;
    if (child > 0) {
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!ok) {
        marks->assign(kStationCapacity, PlaceMarks{});
        BuildError(c.log, tp.c_str(), 0,
                   "the gates could not be asked what the rides mark (%s)",
                   child < 0 ? "no process for them" : "their process failed");
    }
    return ok;
}

// The numbers of first..last that `in` holds, in words for a message: "811 to 850,
// 901 to 1000 or 1021 to 1060".
template <typename Predicate>
std::string NumbersText(Predicate in, int first, int last) {
    std::vector<std::string> runs;
    for (int n = first; n <= last; ++n) {
        if (!in(n)) continue;
        int end = n;
        while (end < last && in(end + 1)) ++end;
        runs.push_back(end == n ? std::to_string(n) : std::to_string(n) + " to " + std::to_string(end));
        n = end;
    }
    std::string text;
    for (std::size_t i = 0; i < runs.size(); ++i)
        text += (i == 0 ? "" : i + 1 == runs.size() ? " or " : ", ") + runs[i];
    return text.empty() ? "no number" : text;
}

// A place of the network: joined to at least one other by a segment.
bool Joined(const BuildContext& c, int place) { return c.image->stations[place].neighbours[0] >= 1; }

void CheckGettingOff(BuildContext& c, const std::vector<PlaceMarks>& marks) {
    const MasterImage* m = c.image;
    const std::string sp = PathOf(c, "stations.tsv");
    int total = 0;
    for (int p = 1; p < kStationCapacity; ++p) {
        if (m->stations[p].number != p || c.filler[p] || c.stationLine[p] == 0) continue;
        const PlaceMarks& pm = marks[p];
        const int line = c.stationLine[p];
        if (ClassifyStation(p) == 0 && !Joined(c, p)) {
            BuildError(c.log, sp.c_str(), line,
                       "place %d is a railway station joined to no segment: no ride reaches it, so the stations "
                       "badge would leave it out while the remaining list names it for good; join it to the network "
                       "or give it a number the rules do not read as a station",
                       p);
            continue;
        }
        if (pm.rideEnds && !pm.marks1 && !pm.marks11) {
            BuildError(c.log, sp.c_str(), line,
                       "place %d: rides end here (segment %d) but the gates never mark getting off here; a stop or pier is "
                       "numbered among %s, a railway station needs a national train",
                       p, pm.endSegment, NumbersText(IsStopPlace, 1, kStationCapacity - 1).c_str());
            continue;
        }
        const int list = ListMark(p), column = ColumnMark(p);
        // Every value a ride can leave must read alike in the list and the badge.
        for (int v : {1, 11}) {
            if (list == 0 && column == 0) break;
            if ((v == 1 && !pm.marks1) || (v == 11 && !pm.marks11)) continue;
            const bool listDone = list == 0 || v >= list, columnDone = column != 0 && v >= column;
            if ((list != 0) != (column != 0) || listDone != columnDone) {
                BuildError(c.log, sp.c_str(), line,
                           "place %d, got off at (marked %d), is %s by the stations badge but %s on the remaining list; "
                           "the badge and the list would disagree",
                           p, v, columnDone ? "counted" : "not counted", list == 0 ? "never named" : listDone ? "done" : "still named");
                break;
            }
        }
        if (list != 0 && !(pm.marks11 || (pm.marks1 && list <= 1)))
            BuildError(c.log, sp.c_str(), line,
                       "place %d stays on the remaining list of stations for good: no ride marks getting off here %s", p,
                       list > 1 ? "as at a railway station (11)" : "");
        if (column != 0 && (pm.marks11 || (pm.marks1 && column <= 1))) ++total;
    }
    c.stationsToGetOffAt = total;
}

// ---- The remaining list's order and the place panel's label ----

// The remaining list of stations walks the places in number order, names each one
// still missing and stops after as many as the statistics column counts missing. The
// column counts the places where getting off counts, but the list also names filler
// records, which hold only their number and are never got off at: a place the list
// names after the first such filler would, once few places are left, give its line to
// a filler's empty name. Only the start station may lie there, as long as every ride
// leaving it goes through the gates that mark it: the first ride of every journey then
// marks it got off. (The admission-ticket and stamp lists skip the fillers, which have
// no station class and no stamp.)
void CheckListOrder(BuildContext& c, const std::vector<PlaceMarks>& marks) {
    const MasterImage* m = c.image;
    const std::string sp = PathOf(c, "stations.tsv");
    int firstFiller = 0;
    for (int p = 1; p < kStationCapacity && firstFiller == 0; ++p)
        if (c.filler[p] && m->stations[p].number == p && ListMark(p) != 0) firstFiller = p;
    if (firstFiller == 0) return;
    for (int p = firstFiller + 1; p < kStationCapacity; ++p) {
        if (m->stations[p].number != p || c.filler[p] || c.stationLine[p] == 0) continue;
        const int list = ListMark(p);
        if (list == 0) continue;
        if (p == kStartStation && marks[p].leastBoardMark >= list) continue;
        BuildError(c.log, sp.c_str(), c.stationLine[p],
                   "place %d, which the remaining list of stations names until it is got off at, lies above the filler "
                   "record %d: the list walks the places in number order and stops after the count still missing, so the "
                   "fillers' empty names would take its line; number it below %d (only the start station %d may lie "
                   "above, when every ride leaving it marks it got off, as its first ride then does)",
                   p, firstFiller, firstFiller, kStartStation);
    }
}

// Outside the gates of a railway station the place panel shows the gates' label only
// at the numbers it reads as stations with gates.
void CheckGatesLabel(BuildContext& c) {
    const MasterImage* m = c.image;
    const std::string sp = PathOf(c, "stations.tsv");
    for (int p = 1; p < kStationCapacity; ++p) {
        const StationRecord& st = m->stations[p];
        if (st.number != p || c.filler[p] || c.stationLine[p] == 0) continue;
        if (ClassifyStation(p) != 0 || ShowsGatesLabel(p)) continue;
        BuildError(c.log, sp.c_str(), c.stationLine[p],
                   "place %d is a railway station, but outside its gates the place panel would read \"%s\" instead of "
                   "\"%s\" (shown at the places %s); number it there",
                   p, ProgramTextUtf8(OutsideGatesWord(p, st.stationClass)).c_str(),
                   ProgramTextUtf8(kGatesLabel).c_str(), NumbersText(ShowsGatesLabel, 1, kStationCapacity - 1).c_str());
    }
}

// ---- Kinds of line ----

// The kind of line a segment's number stands for, as the rules tell segments apart:
// the class of ClassifySegment, the operator of ClassifySegmentOperator, the city
// line slot its rides count in, and whether they count as national railway ridden.
struct SegmentKind {
    int segmentClass, op, citySlot;
    bool nationalProgress;
    bool operator!=(const SegmentKind& o) const {
        return segmentClass != o.segmentClass || op != o.op || citySlot != o.citySlot ||
               nationalProgress != o.nationalProgress;
    }
};

SegmentKind KindOf(int segment) {
    return {ClassifySegment(segment), ClassifySegmentOperator(segment), CityLineClassSlot(segment),
            IsNationalProgressSegment(segment)};
}

// The kind in words, for messages.
std::string KindText(int segment) {
    static const char* const kClassNames[9] = {"the national railway", "the railway ferry", "the ferries",
                                               "the air routes",       "the train segment 231", "the buses",
                                               "the city lines",       "the subway",        "the ropeway"};
    const SegmentKind k = KindOf(segment);
    char text[160];
    std::snprintf(text, sizeof text, "%s (class %d, operator %d, city line slot %d%s)",
                  k.segmentClass >= 0 && k.segmentClass < 9 ? kClassNames[k.segmentClass] : "no kind", k.segmentClass,
                  k.op, k.citySlot, k.nationalProgress ? ", ridden as national railway" : "");
    return text;
}

void CheckLines(BuildContext& c) {
    const MasterImage* m = c.image;
    const std::string gp = PathOf(c, "segments.tsv");
    std::map<int, int> firstOfLine;  // line -> its first segment
    for (int g = 1; g < kSegmentCapacity; ++g) {
        const SegmentRecord& seg = m->segments[g];
        const int line = c.segmentLine[g];
        if (line == 0 || seg.number != g || seg.line < 1) continue;
        auto it = firstOfLine.find(seg.line);
        if (it == firstOfLine.end()) {
            firstOfLine[seg.line] = g;
        } else if (KindOf(it->second) != KindOf(g)) {
            BuildError(c.log, gp.c_str(), line,
                       "segment %d of line %d is one of %s, but segment %d of the same line one of %s: the rules would "
                       "count the line as two kinds",
                       g, seg.line, KindText(g).c_str(), it->second, KindText(it->second).c_str());
        }
        const int cls = ClassifySegment(g);
        if (cls == 2 && !EndsRouteTickets(cls, g))
            BuildError(c.log, gp.c_str(), line,
                       "segment %d is a ferry on which a ride leaves the route tickets open; the rules end them on a ferry "
                       "numbered %s",
                       g, NumbersText([](int n) { return ClassifySegment(n) == 2 && EndsRouteTickets(2, n); }, 1,
                                      kSegmentCapacity - 1).c_str());
    }
    // A city line is ridden out (完乗) when its group reaches the length the column
    // marks: the group must be exactly that long.
    for (const CityLineGroup& group : {kCityLineA, kCityLineB}) {
        int length = 0, firstLine = 0;
        for (int g = group.first; g <= group.last; ++g) {
            const SegmentRecord& seg = m->segments[g];
            if (c.segmentLine[g] == 0 || seg.number != g || seg.line < 1) continue;
            length += seg.length;
            if (firstLine == 0) firstLine = c.segmentLine[g];
        }
        if (length != 0 && length != group.completeLength)
            BuildError(c.log, gp.c_str(), firstLine,
                       "segments %d to %d total %d.%d km, but the statistics column marks them ridden out at %d.%d "
                       "km: the lines in this range must be exactly that long",
                       group.first, group.last, length / 10, length % 10, group.completeLength / 10,
                       group.completeLength % 10);
    }
}

// ---- Junction data ----

void CheckJunctions(BuildContext& c) {
    const MasterImage* m = c.image;
    const std::string sp = PathOf(c, "stations.tsv");
    for (const JunctionSource& j : c.junctions) {
        if (j.place < 1 || j.place >= kStationCapacity || m->stations[j.place].number != j.place) continue;
        const StationRecord& st = m->stations[j.place];
        if (ClassifyStation(j.place) != 0)
            BuildError(c.log, sp.c_str(), j.line, "@junction: place %d is not a railway station", j.place);
        if (!(st.junctionType == 0 || (st.junctionType >= 1 && st.junctionType <= 5) || st.junctionType == 8))
            BuildError(c.log, sp.c_str(), j.line, "@junction: type %d of place %d is none the rules read (0, 1 to 5, 8)",
                       st.junctionType, j.place);
        const bool branch = st.junctionType >= 1 && st.junctionType <= 4;
        const int partners[2] = {st.firstPartnerJunction, st.secondPartnerJunction};
        if (branch && partners[0] < 1 && partners[1] < 1)
            BuildError(c.log, sp.c_str(), j.line, "@junction: place %d of type %d names no partner junction", j.place,
                       st.junctionType);
        for (int p : partners) {
            if (p == 0) continue;
            if (!branch)
                BuildError(c.log, sp.c_str(), j.line, "@junction: only types 1 to 4 have partner junctions (place %d)",
                           j.place);
            else if (p < 1 || p >= kStationCapacity || m->stations[p].number != p || m->stations[p].junctionMark < 1)
                BuildError(c.log, sp.c_str(), j.line, "@junction: partner %d of place %d is not a junction (mark above 0)",
                           p, j.place);
        }
    }
}

// ---- Stamps ----

// The stamp is pressed in the station facilities dialog, which the station panel's
// button 8 opens at some places (FacilitiesButtonOf). Anywhere else a stamp could
// never be pressed, and the stamps badge, which counts every stamp of the data, would
// never be done.
void CheckStamps(BuildContext& c) {
    const MasterImage* m = c.image;
    const std::string sp = PathOf(c, "stations.tsv");
    for (int p = 1; p < kStationCapacity; ++p) {
        const StationRecord& st = m->stations[p];
        if (st.number != p || c.filler[p] || c.stationLine[p] == 0) continue;
        if (HasStamp(st) && !OpensStationFacilities(FacilitiesButtonOf(p, st)))
            BuildError(c.log, sp.c_str(), c.stationLine[p],
                       "place %d has a stamp (stampClass %d) that no panel offers to press: the stamps badge would never "
                       "be done",
                       p, st.stampClass);
    }
}

// ---- Admission tickets and stamps: the badges and the remaining lists ----

// The admission-tickets badge counts the tickets of its places up to the total of
// those that sell one (BadgeCountsAdmissionTicketOf), and the stamps badge every
// stamp up to the total of the places with a stamp; the remaining lists name what is
// missing of each.
// A place that one of them counts and the other leaves out would keep the badge from
// its done mark or leave the list naming nothing; a ticket that the ticket window
// does not sell could never be bought.
void CheckTicketsAndStampsAgree(BuildContext& c) {
    const MasterImage* m = c.image;
    const std::string sp = PathOf(c, "stations.tsv");
    for (int p = 1; p < kStationCapacity; ++p) {
        const StationRecord& st = m->stations[p];
        if (st.number != p || c.filler[p] || c.stationLine[p] == 0) continue;
        const bool badge = BadgeCountsAdmissionTicketOf(p, st), list = ListsAdmissionTicketOf(p, st);
        if (badge != list)
            BuildError(c.log, sp.c_str(), c.stationLine[p],
                       "place %d (class %d): the admission tickets badge %s its ticket, but the remaining list %s it", p,
                       st.stationClass, badge ? "counts" : "does not count", list ? "names" : "never names");
        else if (badge && FacilitiesButtonOf(p, st) != kTicketWindowButton)
            BuildError(c.log, sp.c_str(), c.stationLine[p],
                       "place %d (class %d) sells an admission ticket that the badge counts, but no ticket window "
                       "opens there to sell it",
                       p, st.stationClass);
        else if (!badge && FacilitiesButtonOf(p, st) == kTicketWindowButton)
            BuildError(c.log, sp.c_str(), c.stationLine[p],
                       "place %d (class %d): its ticket window sells an admission ticket, which the admission "
                       "tickets badge does not count and the remaining list never names (a class from 1 to 4 sells "
                       "one that counts; 5, 8 and 9 have no window)",
                       p, st.stationClass);
        if (HasStamp(st) != ListsStampOf(p, st))
            BuildError(c.log, sp.c_str(), c.stationLine[p],
                       "place %d has a stamp that the stamps badge counts, but the remaining list never names it", p);
    }
}

}  // namespace

void CheckPlaceAndSegmentNumbers(BuildContext& c) {
    std::vector<PlaceMarks> marks;
    if (RideMarks(c, &marks)) {
        CheckGettingOff(c, marks);
        CheckListOrder(c, marks);
    }
    CheckGatesLabel(c);
    CheckStamps(c);
    CheckTicketsAndStampsAgree(c);
    CheckLines(c);
    CheckJunctions(c);
}
