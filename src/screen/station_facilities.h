// The ticket window's sale buttons of the station facilities dialog (buttons 1 to 7
// and 10, with buttonRecord and buttonCode of what each sells). Called by the
// facilities dialog at a ticket window that sells tickets, after it has cleared the
// button offers.
#pragma once

void DeclareTicketWindowSaleButtons();
