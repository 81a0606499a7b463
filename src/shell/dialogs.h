// Handlers of the dialogs that the dispatch routes commands to: the station window
// with its stamp, photo result and ticket purchase, the shop, food and service
// dialogs, the inn front desk and inn room, and the ticket choice and ticket
// settlement dialogs.
//
// Each handler takes the frame's command and returns true when it handled it (the
// dispatch then writes the input line, plays the click and sets the pacing delay).
// A command a handler does not take changes nothing. The dispatch writes
// returnDialog before it calls the handlers of the dialogs that own a return word
// (2, 3, 4, 5, 7, 10 and 11); the handlers read it where they return to it.
#pragma once

// Process-wide texts of the dialogs.
extern char facilityLabel[16];   // the shower's price text, the dining room's name
extern char ticketLabel[256];    // the chosen ticket's name for the ticker line

// Station window (openDialog 2), ticket purchase confirmation (17) and the stamp or
// photo result (12).
bool HandleStationFacilitiesDialog(int command);
bool HandleTicketPurchaseConfirmDialog(int command);
bool HandleStampPhotoResultDialog(int command);

// Shop, food and service dialogs: kiosk (3), bento and soba stand (4), vending
// machine (5), town shop (6), coffee shop (7), second town shop (11), on-board sales
// (19), dining car (20) and the confirmation (9) of the town shops and services
// (the dispatch calls it only while the walk/taxi panel is not open).
bool HandleKioskDialog(int command);
bool HandleBentoSobaDialog(int command);
bool HandleVendingMachineDialog(int command);
bool HandleShopDialog(int command);
bool HandleCoffeeShopDialog(int command);
bool HandleSecondShopDialog(int command);
bool HandleOnBoardSalesDialog(int command);
bool HandleDiningCarDialog(int command);
bool HandleConfirmDialog(int command);

// The inn: the room panel (situation 21, action panel 8, no dialog) and the front
// desk (openDialog 10).
bool HandleInnRoomPanel(int command);
bool HandleInnFrontDeskDialog(int command);

// Ticket choice (openDialog 14) and ticket settlement (16).
bool HandleTicketChoiceDialog(int command);
bool HandleTicketSettlementDialog(int command);
