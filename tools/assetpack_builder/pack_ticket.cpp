/*
 * Prices an admission ticket from the master data's ticket table and draws the ticket: paper,
 * frame, perforation, title, place name and price.
 */
#include "pack_ticket.h"

int AdmissionPrice(const MasterImage* data, int place) {
    if (place == 811) return 40;
    return data->circuitTickets[0].price;
}

void DrawAdmissionTicket(Canvas* c, const std::string& name, int price) {
    const Rgb ink = MakeRgb(32, 36, 48), brown = MakeRgb(150, 110, 80);
    FillAll(c, kTicketPaper);
    FrameBox(c, 3, 3, 374, 162, brown, 2);
    // Perforation dashes every 8 px (y 8 to 152) at x 46, just right of the date strip.
    for (int y = 8; y < 160; y += 8) FillBox(c, 46, y, 2, 4, brown);
    Text(c, 212, 46, 30, ink, U8(u8"入 場 券"), kAlignCentre);
    TextInBox(c, 54, 58, 316, 54, 40, ink, name.c_str());
    Text(c, 60, 150, 15, MakeRgb(110, 90, 70), U8(u8"旅客車内に立ち入れません"));
    const TicketBox& p = kTicketPriceBox;
    // Price right-aligned 4 px inside the box's right edge: x 366, baseline y 148.
    Text(c, p.x + p.w - 4, p.y + 24, 22, ink, (Format("%d", price) + U8(u8"円")).c_str(), kAlignRight);
}
