// Settlement of route tickets and of the charge ticket. Both compute the fare from
// the path actually ridden, write the journal and log lines and return the amount;
// the caller books it with PostMoney.
#pragma once

#include <cstdint>

// Settles route-ticket slot 0..5 up to the end station (0: the whole path, ending at
// the current station). Returns the fare in yen (0 when nothing is due). A settlement
// up to a station in the middle of the path leaves the part beyond it in the slot as
// a new one-day ticket. A refused settlement (bad slot, end station not on the path)
// changes nothing. The flag is only shown in the trace line.
int SettleRouteTicket(int slot, std::int16_t end, int flag = 0);

// Settles and closes the open charge ticket. Returns the total charge in yen; may
// bring a set-aside 18-day ticket back into use. The mode is only shown in the trace.
int SettleChargeTickets(std::int16_t mode);

// One charge of a charge-ticket settlement: surcharge kind and column, the ticket's
// name and whether its journal line shows the distance.
struct ChargeTicketRow {
    int kind;
    int column;
    const char* name;
    bool showsDistance;
};

// The charges that a ride class and seat class bring (an express charge and a green
// or sleeper charge may both apply). Returns the number of rows written (0..2).
int ChargeTicketRows(int rideClass, int seatClass, ChargeTicketRow out[2]);

// Working copy of a path: station, segment and mark per entry.
struct TicketWorkPath {
    std::int16_t stations[256];
    std::int16_t segments[256];
    std::int16_t marks[256];
    int count;
};

// Loop folding: copies entries 0..count-1 of the path into out, counting each enabled
// loop (0: 8-14, 1: 29-57-59, 2: 59-329, 3: 459-483) as its pseudo segment. With
// abandonOnMark, a break inside loop 0 abandons the folding (out is then a plain
// copy). marks may be null (all 0). Returns the number of working entries.
int FoldTicketPath(const std::int16_t* stations, const std::int16_t* segments, const std::int16_t* marks,
                   int count, const bool enabled[4], bool abandonOnMark, TicketWorkPath* out);
