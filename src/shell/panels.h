// Handlers of the action panels that the dispatch routes commands to: the station
// panel (outside the gates), the direction panel with its timetable dialog, the
// inside-station panel, the retired panel 6, the on-board panel, the town panel,
// the walk/taxi panel with its confirmation and the panel shown while walking or
// riding a taxi. The shared steps (opening the ticket-choice and shop dialogs, the
// commemorative photo, a stamp space) serve the dialogs too.
//
// Each handler takes the frame's command and returns true when it handled it (the
// dispatch then writes the input line, plays the click and sets the pacing delay).
// A command that a handler does not take changes nothing, except where a refusal is
// logged (the commemorative photo).
#pragma once

#include <cstdint>

#include "data/game_state.h"
#include "data/journey_words.h"  // the stamp offered on board: getting off clears it

// Station panel (situation 0, action panel 0, no dialog).
bool HandleStationPanel(int command);
// Direction panel (situation up to 2, action panel 1): without a dialog, and with
// the timetable dialog (openDialog 1) open over it.
bool HandleDirectionPanel(int command);
bool HandleDirectionTimetable(int command);
// Inside-station panel (situation 1 or 2, action panel 2, no dialog).
bool HandleInsideStationPanel(int command);
// Whether the dispatch runs the block of an action panel in a situation (so the keypad
// shows the panel's buttons there): the station, town and walk/taxi panels outside the
// gates, the direction and retired panels at a station, the inside-station panel inside
// the gates or in the ferry waiting room, the on-board panel on board, the taxi
// panel walking or in a taxi, the inn-room panel at the inn.
bool PanelRunsIn(int panel, int situation);

// Retired panel 6 (no handler opens it; a saved journey may hold it).
bool HandleRetiredPanel(int command);
// The keypad draws no button on the retired panel, so a continued journey that holds it
// leaves it as its back command does: to the panel whose block ran last, or, where
// that panel is not shown in the player's situation, to the situation's own panel
// (the station, inside-station, on-board, taxi or inn-room panel). True when the
// journey held it.
bool LeaveRetiredPanel();

// On-board panel (situation 3 to 7, action panel 3): without a dialog, and with the
// timetable dialog open over it.
bool HandleOnBoardPanel(int command);
bool HandleOnBoardTimetable(int command);

// Town panel (situation 0, action panel 4, no dialog).
bool HandleTownPanel(int command);
// Walk/taxi panel (situation 0, action panel 5): without a dialog, and its
// confirmation (openDialog 9) that starts the walk or the taxi ride.
bool HandleWalkTaxiPanel(int command);
bool HandleWalkTaxiConfirm(int command);
// Panel shown while walking or riding a taxi (situation 11 to 13, action panel 7):
// without a dialog, and with the timetable dialog open over it.
bool HandleTaxiJunctionPanel(int command);
bool HandleTaxiJunctionTimetable(int command);

// ---- Shared steps ----

// Opens the ticket-choice dialog (openDialog 14) with the marks cleared, the ticket
// and the coupon reservation at opening kept.
void OpenTicketChoiceDialog();
// Opens shop dialog `dialog` with pickCount and townService cleared.
void OpenShopDialog(OpenDialog dialog);
// The commemorative photo at the current place. False when refused (already taken,
// no film, dark): the refusal is logged with the command and FrameCommand is
// cleared; true when taken (the stamp/photo result dialog is then open).
bool TakeCommemorativePhoto(int command);
// Uses one space of the stamp card, starting a new card when the current one is full.
void UseStampSpace();

// Ticker line "hh:mm " + the formatted text, at the current minute of the day.
void PushTimedTicker(int colour, const char* format, ...) __attribute__((format(printf, 2, 3)));
