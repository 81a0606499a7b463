// The journey screen's frame: one pass through the sections in their fixed order
// (drawing order and hit-table order alike), the frame's input state, the fixed
// targets, the hit test, the press countdown and the commands forced by the time
// of day.
#include "screen/journey_screen.h"

#include <cstdio>
#include <cstring>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/remaining_list_panel.h"
#include "data/game_state.h"
#include "data/journey_words.h"
#include "data/master_tables.h"
#include "data/options_file.h"
#include "kit/kit_draw.h"
#include "rules/table_access.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"
#include "screen/station_panels.h"

std::int32_t FrameCommand = -1;
std::int32_t PendingCommand = -1;
std::int32_t PressCountdown = 0;

namespace {

// Kit key codes the frame's own targets use.
enum FrameKey {
    KeyEscape = 1,
    KeyQ = 16,
    KeyW = 17,
    KeyE = 18,
    KeyA = 30,
    KeyS = 31,
    KeyG = 34,
    KeyH = 35,
    KeyZ = 44,
    KeyX = 45,
    KeyB = 48,
    KeyM = 50,
    KeyF11 = 87,
    KeyUp = 200,
    KeyLeft = 203,
    KeyRight = 205,
    KeyDown = 208,
};

// The item-use overlay counts as no dialog: the keypad, the item row and the screen hit test still
// run under it.
bool NoDialogOrOverlay() { return gD.openDialog == NoDialog || gD.openDialog == ItemUseOverlay; }

// Step 1 clears what the sections fill in again during the frame: the badge entries (a count of 0
// hides a badge and its target), the hovered station, the map offsets, the panel place and the end
// condition. It also keeps framesPerMinute at 1 or more for the rest of the frame.
void RunPrologue() {
    for (RemainingBadgeEntry& e : RemainingBadge) e = {0, 0, 0};
    hoveredStation = -1;
    mapOffsetX = 0;
    mapOffsetY = 0;
    panelPlace = -1;
    EndCondition = 0;
    if (gD.framesPerMinute < 1) gD.framesPerMinute = 1;
}

// Section 14: the action panel of the current situation.
void DrawActionPanels() {
    // Only the walk-and-taxi and taxi-junction panels draw while a real dialog is open; the other
    // panels need no dialog, or only the overlay.
    const int s = gD.situation;
    const int p = gD.actionPanel;
    const bool plain = NoDialogOrOverlay();
    if (s == OutsideGates && p == StationPanel && plain) DrawStationActionPanel();
    if (s >= OutsideGates && s <= FerryWaitingRoom && p == DirectionPanel && plain) DrawDirectionPanel();
    if ((s == InsideGates || s == FerryWaitingRoom) && p == InsideStationPanel && plain) DrawInsideStationPanel();
    if (IsOnBoard(s) && p == OnBoardPanel && plain) DrawOnBoardPanel();
    if (s == OutsideGates && p == TownPanel && plain) DrawTownPanel();
    if (s == OutsideGates && p == WalkTaxiPanel) DrawWalkAndTaxiPanel();
    if (s == TaxiAtJunction && p == TaxiJunctionPanel) DrawTaxiJunctionPanel();
    if (p == InnRoomPanel && plain) DrawInnRoomPanel();
}

// Section 16: the open dialog.
void DrawOpenDialog() {
    switch (gD.openDialog) {
        case TimetableDialog: DrawTimetableDialog(); break;
        case StationFacilitiesDialog: DrawStationFacilitiesDialog(); break;
        case KioskDialog: DrawKioskDialog(); break;
        case BentoSobaDialog: DrawBentoSobaDialog(); break;
        case VendingMachineDialog: DrawVendingMachineDialog(); break;
        case ShopDialog: DrawShopDialog(); break;
        case CoffeeShopDialog: DrawCoffeeShopDialog(); break;
        case ConfirmDialog: DrawConfirmDialog(); break;
        case InnFrontDeskDialog: DrawInnFrontDeskDialog(); break;
        case SecondShopDialog: DrawSecondShopDialog(); break;
        case StampPhotoResultDialog: DrawStampPhotoResultDialog(); break;
        case TicketChoiceDialog: DrawTicketChoiceDialog(); break;
        case TicketSettlementDialog: DrawTicketSettlementDialog(); break;
        case TicketPurchaseConfirmDialog: DrawTicketPurchaseConfirmDialog(); break;
        case OnBoardSalesDialog: DrawOnBoardSalesDialog(); break;
        case DiningCarDialog: DrawDiningCarDialog(); break;
        default: break;
    }
}

// Draws the remaining-list panel of badge 0 to 6 at the badge's position; an out-of-range or empty
// badge shows nothing.
void ShowRemainingList(int badge) {
    if (badge < 0 || badge >= kRemainingBadgeCount) return;
    const RemainingBadgeEntry& e = RemainingBadge[badge];
    if (e.count == 0) return;
    DrawRemainingListPanel(badge, e.x, e.y, e.count);
}

// Keypad button n answers to command 48 + n, so 51 is button 3. A button counts only when it lies
// inside the frame's firstButton..lastButton and is enabled, not hovered or pressed.
bool ButtonEnabledFor(int command) {
    const int n = command - 48;
    return command >= 48 + firstButton && command <= 48 + lastButton && n >= 0 && n < kButtonSlots &&
           keypadButtons[n].state == ButtonEnabled;
}

// Item slot k answers to command 221 + k, so commands 221 to 232.
bool SlotEnabledFor(int command) {
    return command >= 221 && command <= 232 && itemSlots[command - 221].state == ButtonEnabled;
}

// A fired forced command: it replaces the frame's command and stops any time skip.
void Force(int command) {
    FrameCommand = command;
    FastForward = 0;
    replayIdleFrames = 0;
}

bool IsShopDialog(int dialog) {
    return dialog == ShopDialog || dialog == CoffeeShopDialog || dialog == SecondShopDialog;
}

}  // namespace

// Step 12 clears the tested part of the hit table and the button slots and restarts hitCount at 0,
// so every AppendTarget of the frame must come after it.
void ResetFrameInput() {
    for (int i = 0; i < kHitTableTested; ++i) {
        frameHitTable.key[i] = -1;
        frameHitTable.command[i] = -1;
        frameHitTable.x[i] = -1;
        frameHitTable.y[i] = -1;
        frameHitTable.width[i] = -1;
        frameHitTable.height[i] = -1;
    }
    ResetKeypadButtons();
    hitCount = 0;
}

// Buttons default to 1 through 9. Button 0 draws only when a panel lowers firstButton, and the
// item dialogs raise lastButton to 11.
void ResetKeypadButtons() {
    for (KeypadButton& b : keypadButtons) {
        b.line1[0] = '\0';
        b.line2[0] = '\0';
        b.line3[0] = '\0';
        b.note[0] = '\0';
        b.state = ButtonNone;
        b.picture = -1;
        b.marker = -1;
    }
    firstButton = 1;
    lastButton = 9;
}

void AppendFixedTargets() {
    if (gD.openDialog != TimetableDialog) {
        AppendTarget(KeyEscape, 202, 10, 539, 30, 26);
        AppendTarget(KeyH, 205, 10, 499, 26, 26);
    }
    AppendTarget(KeyUp, 203, 64, 915, 26, 26);
    AppendTarget(KeyDown, 204, 10, 915, 26, 26);
    AppendTarget(KeyLeft, 208, 10, 977, 26, 26);
    AppendTarget(KeyRight, 207, 64, 977, 26, 26);
    AppendTarget(KeyM, 209, 10, 859, 26, 26);
    // Badge targets appear only when no dialog is open. Badge k gets command 191 + k and the keys
    // Q, A, Z, W, S, X, E in that order, with a 40 x 22 area at the badge's drawn position; the
    // seventh badge appears only for the all-municipalities goal.
    if (gD.openDialog == NoDialog) {
        static constexpr int kBadgeKeys[kRemainingBadgeCount] = {KeyQ, KeyA, KeyZ, KeyW, KeyS, KeyX, KeyE};
        for (int k = 0; k < kRemainingBadgeCount; ++k) {
            const RemainingBadgeEntry& e = RemainingBadge[k];
            if (e.count == 0) continue;
            if (k == 6 && GoalType != AllMunicipalities) continue;
            AppendTarget(kBadgeKeys[k], 191 + k, e.x, e.y, 40, 22);
        }
    }
    // Replay mode adds F11 (command 231) and B (command 199) at (1920, 1080), away from the drawn
    // controls.
    if (Options.ReplayMode >= 1) {
        AppendTarget(KeyF11, 231, 1920, 1080, 1921, 1081);
        AppendTarget(KeyB, 199, 1920, 1080, 1921, 1081);
    }
}

// Step 18 runs after every section has appended its targets: it adds the finish button when one is
// offered, then writes key -1 at hitCount to end the table for the poll. The end marker is skipped
// when the table is full.
void AppendFinishButtonAndEndTable() {
    if (Options.manualFinish == 1 && gD.openDialog == NoDialog && gD.finishOffered == 1) {
        AppendTarget(KeyG, 190, 703, 564, 240, 64);
        KitDrawPictureStretched(703, 564, 943, 628, PictureTable[75], 1);
    }
    if (hitCount >= 0 && hitCount < kHitTableCapacity) frameHitTable.key[hitCount] = -1;
}

// Step 19 runs only with no dialog (or only the overlay) and no countdown. The poll's result
// encodes the event: 2000 + i hovers map hotspot i (region map only), 1000 + c hovers command c, a
// value c below 1000 presses c, and a negative result does nothing.
void RunScreenHitTest() {
    const int r = gD.mapView == RegionMap ? PollInputCommandWithHotspots(0, 0, &frameHitTable)
                                          : PollInputCommand(0, 0, &frameHitTable);
    if (r >= 2000) {
        const int i = r - 2000;
        // The hotspot index is bounded both by the hotspot count and by the table's capacity.
        const int count = mapHotspotCount < kMapHotspotCapacity ? mapHotspotCount : kMapHotspotCapacity;
        if (i < count) hoveredStation = MapHotspotTable[i].station;
    } else if (r >= 1000) {
        const int c = r - 1000;
        // Badge commands 191 to 197 open their list on hover and on press alike and never become
        // the frame's command.
        if (c >= 191 && c <= 197) {
            ShowRemainingList(c - 191);
            return;
        }
        if (ButtonEnabledFor(c)) keypadButtons[c - 48].state = ButtonHovered;
        if (SlotEnabledFor(c)) itemSlots[c - 221].state = ButtonHovered;
        // Hovering Y (command 89) in the overlay sets itemMarks[2] to 3, which DrawQuestion shows;
        // any other hover clears it.
        gD.itemMarks[2] = (gD.openDialog == ItemUseOverlay && c == 89) ? 3 : 0;
    } else if (r >= 0) {
        if (r >= 191 && r <= 197) {
            ShowRemainingList(r - 191);
            return;
        }
        // Every other press becomes pending. Only an enabled button or slot starts a 3-frame
        // countdown and shows pressed; otherwise the countdown stays 0 and step 28 of this same
        // frame delivers the command.
        PendingCommand = r;
        if (ButtonEnabledFor(r)) {
            keypadButtons[r - 48].state = ButtonPressed;
            PressCountdown = 3;
        }
        if (SlotEnabledFor(r)) {
            itemSlots[r - 221].state = ButtonPressed;
            PressCountdown = 3;
        }
    }
}

// Step 28. A press sets the count to 3; this frame drops it to 2, the next frame to 1 and the
// third frame to 0, which delivers the command. Meanwhile the hit test is skipped, since it needs
// a count of 0. A count already at 0 goes to -1, is reset, and delivers at once.
void RunPressCountdown() {
    PressCountdown = PressCountdown - 1;
    if (PressCountdown < 1) {
        PressCountdown = 0;
        if (PendingCommand >= 0) {
            FrameCommand = PendingCommand;
            PendingCommand = -1;
        }
    }
}

// Step 29 runs after delivery, so a forced command replaces whatever a press gave; when several
// fire, the last one applied wins.
void ApplyForcedCommands() {
    const int t = gD.minuteOfDay;
    const int dialog = gD.openDialog;
    if (gD.actionPanel == TownPanel) {
        if (dialog == NoDialog && t >= 41 && t <= 59) Force(51);
        if (dialog == InnFrontDeskDialog && t >= 31 && t <= 59) Force(46);
        // Both clamps store into townClosingMinute itself. After the first, closing + 30 is at
        // most 1439; after the second, closing + 35 is at most 1439. A closing minute of 1420, for
        // example, becomes 1409 and then 1404.
        if (townClosingMinute >= 1410) townClosingMinute = 1409;
        if (IsShopDialog(dialog) && t > townClosingMinute + 30) Force(46);
        if (townClosingMinute >= 1405) townClosingMinute = 1404;
        if (dialog == ConfirmDialog) {
            if (t >= 1351) Force(202);
            if (IsShopDialog(gD.returnDialog) && t > townClosingMinute + 35) Force(202);
        }
    }
    if (dialog == KioskDialog || dialog == BentoSobaDialog) {
        // Each closes by the hours its button opens it by: the kiosk by the stand
        // hours, the bento-and-soba dialog by those of the food stall (at a station
        // without a soba counter, the bento sellers' hours).
        const int station = gD.currentStation;
        const bool open = dialog == KioskDialog ? StationStandOpen(station) : FoodStallOpen(station);
        // Nothing is forced when the current station is not in the station table.
        if (StationAt(station) != nullptr && !open) Force(46);
    }
}

// Draws one frame in fixed steps. From step 13 to step 18, the hit table fills in the same order
// as the drawing, so targets appended earlier come first in the table.
int DrawJourneyScreen() {
    RunPrologue();                                                    // 1
    DrawRegionMap();                                                  // 2
    DrawTickerGoalBadgesAndMunicipalityPanel();                       // 3
    const int s = gD.situation;
    if (s < StoppedAtStation || s == AtInn) DrawPlacePanel();         // 4
    if (IsOnBoard(s)) DrawRidePanel();                                // 5
    if (s >= Walking && s <= TaxiAtJunction) DrawWalkAndTaxiInformation();  // 6
    RecountJourneyTotals();
    DrawStatisticsColumn();                                           // 7
    DrawDateClockWeatherMoneyAndEndCondition();                       // 8
    DrawGaugesAndPhoto();                                             // 9
    DrawTicketPanel();                                                // 10
    DrawDiscountBadges();                                             // 11
    ResetFrameInput();                                                // 12
    AppendFixedTargets();                                             // 13
    DrawActionPanels();                                               // 14
    if (gD.openDialog >= 1 && gD.openDialog <= 20) DrawDialogFrame(); // 15
    DrawOpenDialog();                                                 // 16
    // The item row is built under no dialog, the two confirm dialogs and the overlay, always
    // before the end marker of step 18.
    const int d = gD.openDialog;
    if (d == NoDialog || d == ConfirmDialog || d == TicketPurchaseConfirmDialog || d == ItemUseOverlay) {
        BuildItemSlots();                                             // 17
    }
    AppendFinishButtonAndEndTable();                                  // 18
    const bool plain = NoDialogOrOverlay();
    if (plain && PressCountdown == 0) RunScreenHitTest();             // 19
    if (plain) {
        DrawActionKeypad();                                           // 20
        DrawScenePicture();                                           // 21
        DrawItemSlotRow();                                            // 22
    }
    // openDialog and situation are read again because the item row in step 22 can close the
    // overlay.
    const int d2 = gD.openDialog;
    // The item dialogs and the others use the shared dialog input, which does not wait for the
    // countdown. The confirm, stamp photo result, ticket purchase confirm and timetable dialogs
    // have their own steps, which wait for it like the hit test does.
    if (d2 >= 2 && d2 <= 20 && d2 != ConfirmDialog && d2 != StampPhotoResultDialog &&
        d2 != TicketPurchaseConfirmDialog) {
        RunDialogInputAndButtons();                                   // 23
    }
    if ((d2 == ConfirmDialog || d2 == StampPhotoResultDialog) && PressCountdown == 0) {
        ConfirmDialogInput();                                         // 24
    }
    if (d2 == TicketPurchaseConfirmDialog && PressCountdown == 0) TicketPurchaseConfirmDialogInput();  // 25
    if (d2 == TimetableDialog && PressCountdown == 0) TimetableDialogInput();                         // 26
    const int s2 = gD.situation;
    if ((s2 == TaxiRide || s2 == TaxiAtJunction) && gD.actionPanel == TaxiJunctionPanel &&
        d2 == NoDialog) {
        DrawTaxiMeter();                                              // 27
    }
    RunPressCountdown();                                              // 28
    ApplyForcedCommands();                                            // 29
    if (Options.screenDebug == 9) DrawScreenDebugLine();              // 30
    // Re-tested after the input steps, which can open or close a dialog.
    if (NoDialogOrOverlay() && EndCondition != 1 && RunPhase < 100) {
        DrawPlayerArrow();                                            // 31
        DrawNotificationStrips();                                     // 32
    }
    // The balloon follows the hotspot the hit test found.
    if (hoveredStation >= 1) DrawStationBalloon();                    // 33
    return FrameCommand;                                              // 34
}

void RebuildScreenWordsOfLoadedJourney() {
    // snprintf bounds the stall name to its buffer.
    std::snprintf(foodStallName, sizeof foodStallName, "%s", FoodStallNameAt(gD.currentStation));
    // The inn room (the only reader) is at the place the player stands at; every other
    // way into it passes the front desk, which sets it again.
    innScenePicture = InnRoomSceneAt(gD.currentStation);
}
