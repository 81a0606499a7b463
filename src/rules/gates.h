// Station gates: entering chooses the ticket that carries the coming ride and starts
// the bookkeeping of a visit; leaving settles the subway ticket, breaks or settles
// the selected route ticket, drops expired tickets and settles the charge ticket.
#pragma once

#include <cstdint>

// Selects the ticket for the ride on plannedSegment from currentStation and sets
// gateState.
void EnterGate();

// Leaves the gates at the station after a ride on (or a plan for) the segment;
// noBreak 1: the exit does not break the route ticket's journey.
void ExitGate(std::int16_t station, std::int16_t segment, std::int16_t noBreak);

// A visit at the station: its excursion destination and, under the every-
// municipality goal, getting on or off in its municipality.
void RecordStationVisit(int station);

// 1 when the two different stations belong to one group of equivalent stations,
// from any of which a route ticket ending at another may be continued.
int AreEquivalentStations(int a, int b);

// Appends the current station to a route ticket continued through the gates of an
// equivalent station (segment 349; mark 1, or 0 at stations 1 and 851 and at the
// station of the last unmarked exit); clears lastExitStation and continueAllowed.
void ContinueThroughGates(int slot, std::int16_t station);
