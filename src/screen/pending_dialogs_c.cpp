// Stand-ins for the ticket choice, settlement and purchase confirm dialogs until
// they are built.
#include "screen/screen_sections.h"

void DrawTicketChoiceDialog() {}
void DrawTicketSettlementDialog() {}
void DrawTicketPurchaseConfirmDialog() {}
void TicketPurchaseConfirmDialogInput() {}
