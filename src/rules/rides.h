// Ride start and alighting: every leg of a ride is credited to the journey's
// progress and carried by a ticket; getting off a train closes the bookkeeping.
#pragma once

#include <cstdint>

// Starts the leg from -> to along the segment.
void StartRide(std::int16_t from, std::int16_t to, std::int16_t segment);
// The ride start's first step: the visit pending since the gates (pendingVisitStation)
// is marked got off (PendingVisitValue, when not got off yet) and recorded.
void TakeUpPendingVisit();

// Gets off the train at the current station.
void Alight();

// Class of the departure stop being ridden (word 3 of the timetable record
// boardingWait); 0 (a local stop) when boardingWait lies outside the timetable.
int DepartureStopClass();

// Validity days, distance and fare of route slot 1..4 from its path (an entry after
// the first reached at station 1 or 851 through the gates adds a day).
void RefreshRouteTicketValidity(int slot);
