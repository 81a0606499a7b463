// The number ranges by which the gates, the ride start, the statistics column and the
// remaining list tell what getting off at a place counts for, and the groups of city
// lines the ride start and the statistics column keep. The journey rules, the screen
// and the master data builder read them from here.
#pragma once

namespace place_ranges {

constexpr bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Every journey starts at this railway station and ends back there.
constexpr int kStartStation = 851;

// ---- Gates and ride start ----

// Places whose gates are those of a stop, a pier or a city place: getting off there
// is marked whatever the ride was (1), and a ride on any line from there records it.
constexpr bool IsStopPlace(int place) { return In(place, 811, 850) || In(place, 901, 1000) || In(place, 1021, 1060); }

// Segments whose exit counts as leaving the national railway's gates (the visit is
// marked 11): the national railway's own segments, the railway ferry 211 excepted,
// whose piers keep the route ticket unbroken.
constexpr bool IsNationalExitSegment(int segment) {
    return In(segment, 0, 210) || In(segment, 321, 350) || In(segment, 601, 670);
}

// Segments entered through the national gates (gateState 1).
constexpr bool IsNationalGateSegment(int segment) {
    return segment < 212 || In(segment, 321, 350) || In(segment, 601, 670);
}

// Segments entered through the subway gates (gateState 2).
constexpr bool IsSubwaySegment(int segment) { return In(segment, 501, 520); }

// The value a pending visit (a ride started from the place) leaves in gotOff.
constexpr int PendingVisitValue(int place) { return In(place, 1, 810) || In(place, 851, 880) ? 11 : 1; }

// ---- Statistics column: stations got off at ----

// A: railway stations, counted at gotOff 11 or more.
constexpr bool IsColumnStation(int place) { return In(place, 0, 810) || In(place, 851, 880); }
// B: place 811 and the city places 1001..1045, counted at gotOff 1 or more.
constexpr bool IsColumnCityStop(int place) { return place == 811 || In(place, 1001, 1045); }
// G: the other places, shown apart from the badge's count.
constexpr bool IsColumnOtherPlace(int place) {
    return In(place, 812, 850) || In(place, 901, 1000) || In(place, 1046, 1060);
}
constexpr int kColumnStationMark = 11;
constexpr int kColumnCityStopMark = 1;
constexpr int kColumnOtherPlaceMark = 1;

// ---- Statistics column: admission tickets ----

// T1: the tickets of the railway stations the stations count reads (place 0 aside);
// T2: the ticket of place 811.
constexpr bool IsColumnTicketStation(int place) { return place >= 1 && IsColumnStation(place); }
constexpr int kColumnTicketPlace = 811;
// The places whose admission ticket the column counts (T1 and T2).
constexpr bool IsColumnTicketPlace(int place) { return IsColumnTicketStation(place) || place == kColumnTicketPlace; }

// ---- Places with a meaning of their own ----

// The place where the ferry lines meet the network, beside station 6: it has no map
// hotspot, the remaining list never names it and the map marks it ridden with a dot
// of its own.
constexpr int kFerryJunctionPlace = 160;

// The railway ferry's piers: the ferry's waiting room is there, and a ticket carried
// over by the ferry continues through their gates.
constexpr bool IsRailwayFerryPier(int place) { return place == 1 || place == 851; }

// The railway ferry: the place that stands for it on the maps and in the ending, and
// the group of its places, on board of which its stamps are pressed.
constexpr int kFerryPlace = 1061;
constexpr int kFerryPlaceLast = 1070;
constexpr bool IsFerryPlace(int place) { return In(place, kFerryPlace, kFerryPlaceLast); }
// The ferry's stamps, in the order its balloon and the ending's panel show them.
constexpr int kFerryStampPlaces[7] = {1062, 1064, 1065, 1066, 1067, 1068, 1069};

// Junction places of walks, taxi rides and lines: a move toward one goes on along the
// lines met there.
constexpr bool IsJunctionPlace(int place) { return In(place, 1071, 1100); }

// The place whose admission ticket costs 40 yen instead of 120.
constexpr int kReducedAdmissionPlace = 811;

// ---- Remaining list of stations (type 0) ----

// The list never names kFerryJunctionPlace.
// Railway stations, listed while gotOff is below 11.
constexpr bool IsListedStation(int place) { return In(place, 1, 810) || In(place, 851, 870); }
// Other places listed while gotOff is below 1.
constexpr bool IsListedOtherPlace(int place) { return place == 811 || In(place, 871, 880) || In(place, 1001, 1060); }
constexpr int kListedStationMark = 11;
constexpr int kListedOtherPlaceMark = 1;

// ---- City lines ----

// riddenLengthByClass pairs: a group of segments, its slot (the daylight count is the
// next one) and the length (0.1 km) at which the statistics column prints "完乗".
struct CityLineGroup {
    int first;
    int last;
    int classSlot;
    int completeLength;
};
constexpr CityLineGroup kCityLineA{501, 530, 2, 400};
constexpr CityLineGroup kCityLineB{531, 545, 4, 161};
// Segment 231 keeps slot 0 and has no "完乗" of its own.
constexpr int kPrivateTrainSegment = 231;

// The riddenLengthByClass slot of a segment: 0, 2 or 4, -1 for none.
constexpr int CityLineClassSlot(int segment) {
    return segment == kPrivateTrainSegment                     ? 0
           : In(segment, kCityLineA.first, kCityLineA.last) ? kCityLineA.classSlot
           : In(segment, kCityLineB.first, kCityLineB.last) ? kCityLineB.classSlot
                                                             : -1;
}

// Segments whose rides count toward the national railway's lengths ridden
// (riddenLengthByMode), toward its network length and its route challenges; the city
// lines count in their riddenLengthByClass slot.
constexpr bool IsNationalProgressSegment(int segment) { return In(segment, 0, 210) || In(segment, 601, 670); }

// Segments of the private railways: those with a riddenLengthByClass slot. They make
// the private network length and the other route challenges.
constexpr bool IsPrivateProgressSegment(int segment) { return CityLineClassSlot(segment) >= 0; }

// ---- Ride start ----

// A ride on such a segment ends the route tickets and the charge ticket at its start
// (a ferry of class 2 below 289 or on 500, or an air route of class 3).
constexpr bool EndsRouteTickets(int segmentClass, int segment) {
    return (segmentClass == 2 && (segment < 289 || segment == 500)) || segmentClass == 3;
}

}  // namespace place_ranges
