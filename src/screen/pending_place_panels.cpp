// Stand-ins for the place, ride, walk and ticket panels until they are built.
#include "screen/screen_sections.h"

void DrawPlacePanel() {}
void DrawRidePanel() {}
void DrawWalkAndTaxiInformation() {}
void DrawTicketPanel() {}
