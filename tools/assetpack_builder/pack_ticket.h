// The admission tickets of the pack: the price each ticket window charges and the
// picture of the ticket (the pack test draws the expected ticket the same way).
#pragma once

#include <string>

#include "masterdata_builder.h"
#include "pack_draw.h"

// The price the ticket window of a place charges for its admission ticket: the first
// row of the ticket table (the admission ticket), or 40 yen at place 811, whose
// window sells it at that price.
int AdmissionPrice(const MasterImage* data, int place);

// The ticket is 380 x 168. The screens print the date of purchase over its left strip
// (x 9 to 39), so its words keep to the right of the perforation; the price stands in
// the box below. The ticket window shows it whole between its button's label and
// note.
constexpr int kTicketWidth = 380;
constexpr int kTicketHeight = 168;
struct TicketBox {
    int x, y, w, h;
};
constexpr TicketBox kTicketPriceBox{286, 124, 84, 32};
constexpr TicketBox kTicketDateStrip{9, 8, 30, 152};  // the strip inside the ticket's frame
inline constexpr Rgb kTicketPaper = MakeRgb(236, 222, 190);

// Draws the ticket of a place (name in UTF-8) at the price in yen.
void DrawAdmissionTicket(Canvas* c, const std::string& name, int price);
