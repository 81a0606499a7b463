// The sections of one frame of the journey screen, in the order in which
// DrawJourneyScreen runs them (this order is both the drawing order and the order
// in which the sections append to the frame's hit table). Each function is one
// section; DrawJourneyScreen tests the condition noted with it before the call, so
// a section does not test it again. The shared frame state is in screen_state.h.
#pragma once

#include "assets/asset_load.h"

// ---- Map and status (before the input reset) ----

// 2. Region map: municipality layer, network, station dots, ridden lines,
//    count-down badges, station markers, other places. Always called; draws by
//    mapView and GoalType.
void DrawRegionMap();
// 3. Ticker; goal-mode badges; municipality panel. Always.
void DrawTickerGoalBadgesAndMunicipalityPanel();
// The x offsets from the municipality panel's origin (x kMunicipalityPanelX) of its
// area label (a) and of the municipality's second text (b), by the characters
// (two-byte halves) of the municipality's name and of its second text.
void MunicipalityPanelOffsets(int nameChars, int secondChars, int* a, int* b);
constexpr int kMunicipalityPanelX = 1016;
// The area label: kAreaLabelFormat ("【%s】") with at most kAreaLabelNameBytes bytes of
// the area's name, in font kAreaLabelFont at x kMunicipalityPanelX + a.
extern const char kAreaLabelFormat[];
constexpr int kAreaLabelNameBytes = 11;
constexpr int kAreaLabelFont = JNRF20;
constexpr int kAreaLabelY = 71;
// 4. Place panel: situation below 3, or AtInn. Sets panelPlace.
void DrawPlacePanel();
// 5. Ride panel: situation 3 to 7. Sets panelPlace.
void DrawRidePanel();
// 6. Walk and taxi information: situation 11 to 13. Sets panelPlace.
void DrawWalkAndTaxiInformation();
// 7. Statistics column: always. Fills RemainingBadge. The frame has recounted the
//    progress totals into gD just before it (RecountJourneyTotals).
void DrawStatisticsColumn();
// 8. Date, weather, clock, money, EndCondition (closes any dialog when the journey
//    has ended), volume and menu panel: always.
void DrawDateClockWeatherMoneyAndEndCondition();
// 9. Photo; gauges: always.
void DrawGaugesAndPhoto();
// 10. Ticket panel; unsettled charge tickets: always.
void DrawTicketPanel();
// 11. Discount badges: always.
void DrawDiscountBadges();

// ---- Input reset and fixed targets ----

// 12. Input reset: hit table, button slots, firstButton/lastButton, hitCount.
void ResetFrameInput();
// 13. Fixed targets (Escape, fast-forward, volume, mute, badges, replay keys).
void AppendFixedTargets();

// ---- Action panels (14) ----

// Station panel: situation 0, actionPanel 0, openDialog 0 or 21.
void DrawStationActionPanel();
// Direction panel: situation 0 to 2, actionPanel 1, openDialog 0 or 21.
void DrawDirectionPanel();
// Inside-station panel: situation 1 or 2, actionPanel 2, openDialog 0 or 21.
void DrawInsideStationPanel();
// On-board panel: situation 3 to 7, actionPanel 3, openDialog 0 or 21.
void DrawOnBoardPanel();
// Town panel: situation 0, actionPanel 4, openDialog 0 or 21.
void DrawTownPanel();
// Walk-and-taxi panel: situation 0, actionPanel 5, whatever dialog is open.
void DrawWalkAndTaxiPanel();
// Taxi-junction panel: situation 13, actionPanel 7, whatever dialog is open.
void DrawTaxiJunctionPanel();
// Inn-room panel: actionPanel 8, openDialog 0 or 21.
void DrawInnRoomPanel();

// ---- Dialogs ----

// 15. Dialog frame: openDialog 1 to 20. Sets dialogOriginX/Y.
void DrawDialogFrame();
// 16. The dialog of openDialog (one of these is called, by its number).
void DrawTimetableDialog();              // 1
void DrawStationFacilitiesDialog();      // 2 (with the ticket window's sale buttons)
void DrawKioskDialog();                  // 3
void DrawBentoSobaDialog();              // 4
void DrawVendingMachineDialog();         // 5
void DrawShopDialog();                   // 6
void DrawCoffeeShopDialog();             // 7
void DrawConfirmDialog();                // 9
void DrawInnFrontDeskDialog();           // 10
void DrawSecondShopDialog();             // 11
void DrawStampPhotoResultDialog();       // 12
void DrawTicketChoiceDialog();           // 14
void DrawTicketSettlementDialog();       // 16
void DrawTicketPurchaseConfirmDialog();  // 17
void DrawOnBoardSalesDialog();           // 19
void DrawDiningCarDialog();              // 20

// ---- Item slots, finish button, hit test ----

// 17. Item-slot targets; item-use overlay targets: openDialog 0, 9, 17 or 21.
void BuildItemSlots();
// 18. Finish button; end mark of the hit table: always.
void AppendFinishButtonAndEndTable();
// 19. Hit test: openDialog 0 or 21, PressCountdown 0.
void RunScreenHitTest();

// ---- Drawn only without a dialog (or with the item-use overlay) ----

// 20. Action keypad.
void DrawActionKeypad();
// 21. Scene picture and ride view.
void DrawScenePicture();
// 22. Item slot row and item pop-up.
void DrawItemSlotRow();

// ---- Dialog input ----

// 23. Dialog input and dialog buttons: openDialog 2 to 20 except 9, 12 and 17.
void RunDialogInputAndButtons();
// 24. Input of the confirm and stamp-and-photo result dialogs: openDialog 9 or 12,
//     PressCountdown 0.
void ConfirmDialogInput();
// 25. Input of the ticket purchase confirm dialog: openDialog 17, PressCountdown 0.
void TicketPurchaseConfirmDialogInput();
// 26. Timetable input: openDialog 1, PressCountdown 0.
void TimetableDialogInput();

// ---- After the input ----

// 27. Taxi meter: situation 12 or 13, actionPanel 7, no dialog.
void DrawTaxiMeter();
// 28. Press countdown: always.
void RunPressCountdown();
// 29. Forced commands: always.
void ApplyForcedCommands();
// 30. Screen-debug line: screen-debug option word 9.
void DrawScreenDebugLine();
// 31. Player arrow; municipality passage: openDialog 0 or 21, EndCondition not 1,
//     RunPhase below 100.
void DrawPlayerArrow();
// 32. Notification strips: same condition as 31.
void DrawNotificationStrips();
// 33. Station balloon: hoveredStation 1 or more.
void DrawStationBalloon();

// ---- Recounted totals ----

// Recounts, right before the statistics column, the totals of gD that follow from
// the per-place records (stations, city stops and places got off at, admission
// tickets, stamps, shops used, route challenges), collectedStampCount and
// usedShopCount, and the sum still to settle with the money left after it.
void RecountJourneyTotals();

// The progress counts of the per-place records, which the statistics column shows and
// RecountJourneyTotals stores: each place group by its number range (rules/place_ranges.h).
struct JourneyProgressCounts {
    int stations;        // A: railway stations got off at
    int cityStops;       // B: place 811 and the city places counted with them
    int otherPlaces;     // G: the other places got off at
    int tickets;         // T1: admission tickets of the railway stations
    int ticket811;       // T2: the admission ticket of place 811
    int stamps;          // S
    int shops;           // U
    int photos;          // P
    int challenges;      // R1: route challenges 0..49
    int lateChallenges;  // R2: route challenges 71..119
};
JourneyProgressCounts CountJourneyProgress();
