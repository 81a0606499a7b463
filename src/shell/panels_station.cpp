// The station panel, the direction panel with its timetable dialog, the inside-
// station panel and the retired panel 6, with the steps they share with the others.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "data/game_state.h"
#include "data/log.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "rules/calendar.h"
#include "rules/daylight.h"
#include "rules/gates.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/place_ranges.h"
#include "rules/progress.h"
#include "rules/table_access.h"
#include "rules/tickets.h"
#include "rules/timetable.h"
#include "screen/gate_areas.h"
#include "screen/journey_screen.h"
#include "screen/station_panels.h"
#include "shell/panels.h"
#include "shell/ride_words.h"

namespace {

// Keys 4, 5 and 6 open the kiosk, the bento-and-soba stand and the vending machine.
OpenDialog StationFoodDialog(int command) {
    // Callers pass only 52 to 54, so every other value falls through to the vending machine.
    return command == 52 ? KioskDialog : command == 53 ? BentoSobaDialog : VendingMachineDialog;
}

constexpr std::int32_t kMoveColour = MakeColor(5, 145, 47);
constexpr std::int32_t kCancelColour = MakeColor(192, 0, 0);
constexpr std::int32_t kPhotoColour = MakeColor(192, 16, 160);

// The class becomes an index into InsideAreaNames and OutsideAreaNames. Any class outside 0 to 8,
// such as -1, is read as 5.
int SegmentClassIndex(int segment) {
    const int c = ClassifySegment(segment);
    return c >= 0 && c < 9 ? c : 5;
}

void ClearKeypadMarks() {
    for (s16& m : gD.keypadMarks) m = 0;
}

// Logs the first five of the stops just loaded for the chosen train.
void LogFollowingStops() {
    char line[128];
    std::snprintf(line, sizeof line, "　次：%d %d %d %d %d", gD.followingStops[0], gD.followingStops[1],
                  gD.followingStops[2], gD.followingStops[3], gD.followingStops[4]);
    LogGameEvent(line);
}

// Station panel 49: through the gates toward the chosen train.
void EnterStation() {
    // The planned segment 211 waits in the ferry waiting room instead of on the platform. The gate
    // entry and its ticker line happen only when not yet through the gates, so passing in again
    // charges no second entry.
    gD.actionPanel = InsideStationPanel;
    gD.openDialog = NoDialog;
    gD.situation = InsideGates;
    gD.situationMinutes = 0;
    LoadCurrentTrainStops(gD.boardingWait);
    if (gD.plannedSegment == 211) gD.situation = FerryWaitingRoom;
    if (gD.gateState == NotThroughGates) {
        const int c = SegmentClassIndex(gD.plannedSegment);
        EnterGate();
        PushTimedTicker(kMoveColour, "%sに入りました(%s)", InsideAreaNames[c], StationName(gD.currentStation).s);
    }
    LogFollowingStops();
    gD.slowDownMinutes = 0;
}

// The chosen departure does not run on from here: the choice is undone.
void CancelChosenDeparture() {
    // Undoes the ride words and the stamp offer and moves the player outside the gates.
    // actionPanel is left as it was.
    PushTimedTicker(kCancelColour, "選択された便は運休になりました");
    gD.openDialog = NoDialog;
    gD.situation = OutsideGates;
    gD.situationMinutes = 0;
    gD.confirmWord = 1;
    ClearKeypadMarks();
    gD.reserved29026 = 0;
    ClearRideWords();
    gD.rideStartStation = 0;
    onBoardStampStation = -1;
    onBoardStampSlot = -1;
}

// Timetable 201: the departure under the cursor becomes the train to wait for.
bool ChooseDeparture() {
    // The cursor must index both the filled departures and the fixed rows of the list.
    if (departureCursor < 0 || departureCursor >= departureCount || departureCursor >= kDepartureRows) {
        return false;
    }
    gD.boardingWait = departureList.stop[departureCursor];
    const StopRecord empty = {};
    const StopRecord* found = StopAt(gD.boardingWait);
    const StopRecord& stop = found != nullptr ? *found : empty;
    gD.plannedRestState = ChosenSeatOf(stop.trainClass, stop.trainNumber, TrainAt(stop.trainRecord));
    char line[256];
    std::snprintf(line, sizeof line, "列車選択 %d (%d %s行) 次：%s (%d)", gD.boardingWait, stop.trainNumber,
                  StationName(stop.destination).s, StationName(stop.nextStation).s, gD.plannedRestState);
    LogGameEvent(line);

    LoadCurrentTrainStops(gD.boardingWait);
    gD.slowDownMinutes = 0;
    // A chosen departure with no stop after this one is cancelled. The command still counts as
    // handled.
    if (gD.followingStops[0] < 1) {
        CancelChosenDeparture();
        return true;
    }

    // The check gets the minute 30 before departure and the value 30. For a 10:00 departure
    // (minute 600) that minute is 570. A negative result sends the player outside the national
    // gates, but not outside the subway gates. A result of 0 or 1 takes the player inside, and any
    // other result changes nothing.
    const int w = CheckMinuteWindow(stop.departureMinute - 30, 30);
    if (w < 0) {
        if (gD.gateState == ThroughSubwayGates) {
            gD.actionPanel = InsideStationPanel;
            gD.openDialog = NoDialog;
            gD.situation = InsideGates;
        } else {
            gD.actionPanel = StationPanel;
            gD.openDialog = NoDialog;
            gD.situation = OutsideGates;
            if (gD.gateState == ThroughNationalGates) {
                ExitGate(gD.currentStation, gD.plannedSegment, 1);
                PushTimedTicker(kMoveColour, "発時刻まで時間があるので%sに出ました",
                                OutsideAreaNames[SegmentClassIndex(gD.plannedSegment)]);
            }
        }
        gD.situationMinutes = 0;
    } else if (w == 0 || w == 1) {
        gD.actionPanel = InsideStationPanel;
        gD.openDialog = NoDialog;
        gD.situation = gD.plannedSegment == 211 ? FerryWaitingRoom : InsideGates;
        gD.situationMinutes = 0;
        if (gD.gateState == NotThroughGates) EnterGate();
        PushTimedTicker(kMoveColour, "%sに入りました(%s)", InsideAreaNames[SegmentClassIndex(gD.plannedSegment)],
                        StationName(gD.currentStation).s);
    }
    LogFollowingStops();
    return true;
}

}  // namespace

// ---- Shared steps ----

void PushTimedTicker(int colour, const char* format, ...) {
    // The prefix is "hh:mm ", so minute 545 gives "09:05 ". If the prefix could not be written, n
    // drops to 0 and the message starts at the beginning. The whole line is cut to 511 characters.
    char text[512];
    const int hour = gD.minuteOfDay / 60;
    const int minute = gD.minuteOfDay % 60;
    int n = std::snprintf(text, sizeof text, "%02d:%02d ", hour, minute);
    if (n < 0 || n >= static_cast<int>(sizeof text)) n = 0;
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + n, sizeof text - n, format, args);
    va_end(args);
    PushTicker(text, colour);
}

// couponReservation is 1 when a one-day coupon is reserved and 2 when a two-day coupon is. The
// two-day coupon wins when both are.
void OpenTicketChoiceDialog() {
    ClearKeypadMarks();
    gD.openDialog = TicketChoiceDialog;
    gD.confirmWord = 1;
    gD.ticketAtOpen = gD.selectedTicket;
    gD.couponReservation = 0;
    if (gD.eighteenDayTicket.oneDayReserved > 0) gD.couponReservation = 1;
    if (gD.eighteenDayTicket.twoDayReserved > 0) gD.couponReservation = 2;
}

void OpenShopDialog(OpenDialog dialog) {
    gD.openDialog = dialog;
    for (s16& p : gD.pickCount) p = 0;
    gD.townService = 0;
}

bool TakeCommemorativePhoto(int command) {
    const int place = gD.currentStation;
    const bool placeOk = place >= 0 && place < kPlaceCount;
    // Refused when the place is out of range, already photographed (stored as month * 100 + day),
    // out of film (no rolls and no shots), or when the daylight check returns non-zero.
    if (!placeOk || gD.photographed[place] > 0 || (gD.filmRolls < 1 && gD.filmShotsLeft < 1) ||
        CheckDaylightNow() != 0) {
        char line[128];
        std::snprintf(line, sizeof line, "★★★★★ （Debug：無効なキーを無視）： %d ", command);
        LogGameEvent(line);
        FrameCommand = -1;
        return false;
    }
    // With no shots left, a new roll is opened: one roll fewer, and 23 shots left after this one.
    if (gD.filmShotsLeft < 1) {
        gD.filmRolls = static_cast<s16>(gD.filmRolls - 1);
        gD.filmShotsLeft = 23;
    } else {
        gD.filmShotsLeft = static_cast<s16>(gD.filmShotsLeft - 1);
    }
    gD.photographed[place] = static_cast<s16>(gD.month * 100 + gD.dayOfMonth);
    PushTimedTicker(kPhotoColour, "記念撮影をしました(%s)", StationName(place).s);
    CheckRouteChallenges();
    gD.activityKind = 13;
    // The photo takes 2 minutes when at least half of the current minute's frames have passed,
    // else 1. With 60 frames per minute, frame 30 gives 2 and frame 29 gives 1.
    gD.activityMinutesLeft = gD.frameInMinute >= gD.framesPerMinute - gD.frameInMinute ? 2 : 1;
    char line[128];
    std::snprintf(line, sizeof line, "▽▽▽▽▽ 記念撮影時間加算： %d 分", gD.activityMinutesLeft);
    LogGameEvent(line);
    gD.openDialog = StampPhotoResultDialog;
    gD.confirmWord = 2;
    return true;
}

// An empty card makes the next space come from a new card of 53 spaces. Callers check that a card
// or a space remains.
void UseStampSpace() {
    if (gD.stampSpacesLeft < 1) {
        gD.stampCards = static_cast<s16>(gD.stampCards - 1);
        gD.stampSpacesLeft = 53;
    } else {
        gD.stampSpacesLeft = static_cast<s16>(gD.stampSpacesLeft - 1);
    }
}

// ---- Station panel ----

bool HandleStationPanel(int command) {
    switch (command) {
        case 55:
            gD.actionPanel = DirectionPanel;
            return true;
        case 56: {
            // At a station whose facilities button is photo-only, key 8 takes the photo directly.
            // The handler's result is then whether the photo was taken. Marks are cleared in both
            // cases.
            if (FacilitiesButtonOf(gD.currentStation, StationOrEmpty(gD.currentStation)) == kPhotoOnlyButton) {
                const bool taken = TakeCommemorativePhoto(command);
                ClearKeypadMarks();
                return taken;
            }
            gD.openDialog = StationFacilitiesDialog;
            return true;
        }
        case 57:
            gD.actionPanel = TownPanel;
            return true;
        case 52:
        case 53:
        case 54:
            OpenShopDialog(StationFoodDialog(command));
            return true;
        case 51:
            OpenTicketChoiceDialog();
            return true;
        case 50:
            gD.actionPanel = WalkTaxiPanel;
            gD.confirmWord = 1;
            return true;
        case 49:
            EnterStation();
            return true;
        default:
            return false;
    }
}

// ---- Direction panel ----

bool HandleDirectionPanel(int command) {
    // At station 828 the back key is 48 instead of 51, and 51 becomes a direction button. Back
    // returns to the inside-station panel unless the player is outside the gates.
    const bool atTerminal = gD.currentStation == 828;
    if ((command == 51 && !atTerminal) || (command == 48 && atTerminal)) {
        gD.actionPanel = gD.situation != OutsideGates ? InsideStationPanel : StationPanel;
        return true;
    }
    if (command >= 49 && command <= 57) {
        // The digit indexes the button tables directly: key 3 (command 51) reads entry 3. The
        // cursor-moved flag and the hover row are reset for the new list.
        const int n = command - 48;
        FindDepartures(gD.currentStation, gD.buttonDirection[n], gD.buttonVia[n], gD.buttonSegment[n]);
        gD.openDialog = TimetableDialog;
        cursorMoved = 0;
        departureHover = -1;
        return true;
    }
    return false;
}

bool HandleDirectionTimetable(int command) {
    if (command == 202) {
        gD.openDialog = NoDialog;
        return true;
    }
    // ChooseDeparture refuses when the cursor is not on a listed row.
    if (command == 201) return ChooseDeparture();
    return false;
}

// ---- Inside-station panel ----

bool HandleInsideStationPanel(int command) {
    switch (command) {
        case 51:
            OpenTicketChoiceDialog();
            return true;
        case 52:
        case 53:
        case 54:
            OpenShopDialog(StationFoodDialog(command));
            return true;
        case 49: {
            // Key 1 switches between the platform and the ferry waiting room only when through the
            // gates. From the platform it switches only at a railway-ferry pier, otherwise it
            // still returns true with nothing changed.
            if (gD.gateState != ThroughNationalGates && gD.gateState != ThroughSubwayGates) return false;
            const s16 before = gD.situation;
            if (gD.situation == InsideGates) {
                if (place_ranges::IsRailwayFerryPier(gD.currentStation)) {
                    gD.situation = FerryWaitingRoom;
                    PushTimedTicker(kMoveColour, "連絡船待合室に移動しました");
                }
            } else if (gD.situation == FerryWaitingRoom) {
                gD.situation = InsideGates;
                PushTimedTicker(kMoveColour, "列車ホームに移動しました");
            }
            // The time in a situation restarts only when the situation actually changed.
            if (gD.situation != before) gD.situationMinutes = 0;
            return true;
        }
        case 50:
            // The gate is passed only when through it, but the ticker line and the move outside
            // happen in every case.
            if (gD.gateState == ThroughNationalGates || gD.gateState == ThroughSubwayGates) ExitGate(gD.currentStation, gD.plannedSegment, 0);
            PushTimedTicker(kMoveColour, "%sに出ました(%s)", OutsideAreaNames[SegmentClassIndex(gD.plannedSegment)],
                            StationName(gD.currentStation).s);
            gD.actionPanel = StationPanel;
            gD.situation = OutsideGates;
            gD.situationMinutes = 0;
            return true;
        case 55:
            gD.actionPanel = DirectionPanel;
            return true;
        default:
            return false;
    }
}

// ---- Retired panel 6 ----

bool HandleRetiredPanel(int command) {
    // Key 3 returns to the panel whose block ran last. Key 7 opens the ticket choice.
    if (command == 51) {
        ClearKeypadMarks();
        gD.actionPanel = gD.lastPanel;
        gD.confirmWord = 1;
        return true;
    }
    if (command == 55) {
        OpenTicketChoiceDialog();
        return true;
    }
    return false;
}

namespace {

// The panel a situation shows when the player has chosen no other.
ActionPanel HomePanelOf(int situation) {
    // InsideGates and the ferry waiting room map to the inside-station panel. Walking through
    // TaxiAtJunction map to the taxi panel. Outside the gates, and any situation not listed, falls
    // back to the station panel.
    if (situation == InsideGates || situation == FerryWaitingRoom) return InsideStationPanel;
    if (IsOnBoard(situation)) return OnBoardPanel;
    if (situation >= Walking && situation <= TaxiAtJunction) return TaxiJunctionPanel;
    if (situation == AtInn) return InnRoomPanel;
    return StationPanel;
}

}  // namespace

bool LeaveRetiredPanel() {
    if (gD.actionPanel != RetiredPanel) return false;
    HandleRetiredPanel(51);
    // If lastPanel was also the retired panel, or its block does not run in the current situation,
    // the player lands on the situation's home panel. For example, the on-board panel while inside
    // the gates becomes the inside-station panel.
    if (gD.actionPanel == RetiredPanel || !PanelRunsIn(gD.actionPanel, gD.situation)) {
        gD.actionPanel = HomePanelOf(gD.situation);
    }
    return true;
}
