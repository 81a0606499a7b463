// The on-board panel: on-board sales and the dining car, the stamp offered on board,
// the shower on a ship, getting off (with the fare of rides off the national railway
// and the subway), the mark to get off at the next stop and the change to another
// part of a dividing train.
#include <cstdio>

#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "data/work_files.h"
#include "kit/kit_color.h"
#include "rules/fares.h"
#include "rules/gates.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/rides.h"
#include "rules/scene_music.h"
#include "rules/table_access.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "shell/dialogs.h"
#include "shell/panels.h"
#include "shell/ride_words.h"

namespace {

// Colours of the ticker and journal lines this file writes: moves, stamps, the shower entry, and
// the ticker and journal lines of a separate fare.
constexpr std::int32_t kMoveColour = MakeColor(5, 145, 47);
constexpr std::int32_t kStampColour = MakeColor(255, 16, 57);
constexpr std::int32_t kServiceColour = MakeColor(64, 96, 160);
constexpr std::int32_t kFarePushColour = MakeColor(240, 96, 0);
constexpr std::int32_t kFareJournalColour = MakeColor(160, 64, 0);

void ClearKeypadMarks() {
    for (s16& m : gD.keypadMarks) m = 0;
}

// Resets the same picks and townService that OpenShopDialog clears, and also every keypad mark.
void ClearShopCounts() {
    for (s16& p : gD.pickCount) p = 0;
    gD.townService = 0;
    ClearKeypadMarks();
}

// Always opens the stamp/photo result dialog and returns true, whether or not a stamp was pressed.
// The handler only calls it while onBoardStampStation is 0 or more.
bool StampOnBoard() {
    ClearShopCounts();
    const int s = onBoardStampStation;
    // A stamp needs an unstamped station and either a space left on the current card or a spare
    // card. UseStampSpace opens the spare card when no spaces are left.
    if (s >= 0 && s < kPlaceCount && gD.stamped[s] < 1 && (gD.stampCards > 0 || gD.stampSpacesLeft > 0)) {
        UseStampSpace();
        // The stamp date is month * 100 + day, so 14 March is stored as 314, and any value of 1 or
        // more counts as stamped.
        gD.stamped[s] = static_cast<s16>(gD.month * 100 + gD.dayOfMonth);
        gD.stampCount = static_cast<s16>(gD.stampCount + 1);
        PushTimedTicker(kStampColour, "スタンプを押印しました(%s)", StationName(s).s);
    }
    gD.openDialog = StampPhotoResultDialog;
    gD.confirmWord = 1;
    return true;
}

// Segment class 1 charges 200 yen and class 2 is free. Every other class is refused: FrameCommand
// is cleared and false is returned. Shop counts and marks are reset either way.
bool TakeShower() {
    const int c = ClassifySegment(gD.currentSegment);
    bool handled = false;
    if (c == 1 || c == 2) {
        const int price = c == 1 ? 200 : 0;
        CopyShiftJisText(facilityLabel, sizeof facilityLabel, c == 1 ? "（200円）" : "（無料）");
        gD.showerMinutes = 15;
        PostMoney(0, price);
        gD.cleanliness = 100;
        char text[256];
        std::snprintf(text, sizeof text, "シャワーを利用しました%s", facilityLabel);
        AddJournalEntry(text, kServiceColour);
        gD.openDialog = NoDialog;
        handled = true;
    } else {
        FrameCommand = -1;
    }
    ClearShopCounts();
    return handled;
}

// Keypad mark 1 is the flag to get off at the next stop. Pressing again clears it. confirmWord is
// 2 while the mark is set and 1 once it is cleared, and all other marks are cleared in both cases.
void ToggleGetOffMark() {
    if (gD.keypadMarks[1] == 1) {
        ClearKeypadMarks();
        gD.confirmWord = 1;
    } else {
        ClearKeypadMarks();
        gD.keypadMarks[1] = 1;
        gD.confirmWord = 2;
    }
}

// The fare of a ride that is neither on the national railway nor on the subway, or
// the refund fee of a ship trip given up where it began.
void SettleSeparateFare(int c, int start) {
    char text[512];
    // The ride ends where it began. Only class 3 pays a refund fee: 2400 yen when the section fare
    // of the planned segment is under 10000, else 4400. For example, a fare of 8000 gives 2400. No
    // ride fare is charged.
    if (start == gD.currentStation) {
        if (c == 3) {
            const int fee = SearchSectionFare(start, gD.trainNextStation, gD.plannedSegment, 0) < 10000 ? 2400 : 4400;
            const TableText from = StationName(start);
            const TableText to = StationName(gD.trainNextStation);
            std::snprintf(text, sizeof text, "%s-%s 間の払戻手数料は %d 円でした", from.s, to.s, fee);
            PushTicker(text, kFarePushColour);
            std::snprintf(text, sizeof text, "個別運賃精算(払戻手数料)　%s - %s 間　　%5d 円（%s）", from.s, to.s, fee,
                          LineName(SegmentLine(gD.plannedSegment)).s);
            AddJournalEntry(text, kFareJournalColour);
            PostMoney(0, fee);
        }
        gD.chargeSeatClass = 0;
        return;
    }
    const int lineByNumber = gD.currentTrainNumber / 100;
    int fare;
    int line;
    if ((c != 5 && c != 2) || lineByNumber <= 0) {
        fare = SearchSectionFare(start, gD.currentStation, gD.currentSegment, 0);
        line = SegmentLine(gD.plannedSegment);
    } else {
        fare = SearchSectionFare(start, gD.currentStation, gD.currentSegment, lineByNumber);
        line = lineByNumber;
    }
    const TableText from = StationName(start);
    const TableText to = StationName(gD.currentStation);
    // fareDiscountLabel is appended to both the ticker line and the journal line.
    std::snprintf(text, sizeof text, "%s-%s 間の運賃は %d 円でした %s", from.s, to.s, fare, fareDiscountLabel);
    PushTicker(text, kFarePushColour);
    std::snprintf(text, sizeof text, "個別運賃精算　%s - %s 間　　%5d 円（%s）%s", from.s, to.s, fare,
                  LineName(line).s, fareDiscountLabel);
    AddJournalEntry(text, kFareJournalColour);
    PostMoney(0, fare);
}

// start is read before rideStartStation is reset at the end, because the fare and the ticker text
// both depend on it.
bool GetOff() {
    const int c = ClassifySegment(gD.currentSegment);
    const int start = gD.rideStartStation;
    gD.situation = InsideGates;
    gD.situationMinutes = 0;
    gD.actionPanel = InsideStationPanel;
    gD.openDialog = NoDialog;
    // Classes other than 0, 1 and 7 pass the exit gate at once and end outside at the station
    // panel. Class 1 stays inside the gates but still pays its fare separately.
    if (c != 0 && c != 1 && c != 7) {
        ExitGate(gD.currentStation, gD.currentSegment, 1);
        gD.situation = OutsideGates;
        gD.actionPanel = StationPanel;
        gD.openDialog = NoDialog;
    }
    // Classes 0 and 7 call Alight only when the ride ended somewhere other than its start. Every
    // other class settles a separate fare or refund fee.
    if (c != 0 && c != 7) {
        gD.rideClass = 0;
        SettleSeparateFare(c, start);
    } else if (start != gD.currentStation) {
        Alight();
        gD.rideClass = 0;
    }

    gD.reserved29026 = 0;
    ClearLegWords();  // moveOrigin keeps the place where the ride began
    ClearPlannedTrain();
    gD.restState = NotResting;
    gD.shopVisitCounted = 0;
    gD.firstTicketStampDone = 0;
    gD.confirmWord = 1;
    // Clearing the stamp offer makes key 50 refused until another stamp is offered on board.
    onBoardStampStation = -1;
    onBoardStampSlot = -1;

    if (start == gD.currentStation) {
        PushTimedTicker(kMoveColour, "移動を取り消しました(%s)", StationName(gD.currentStation).s);
    } else {
        PushTimedTicker(kMoveColour, "%s に到着しました", StationName(gD.currentStation).s);
    }
    gD.rideStartStation = 0;
    gD.slowDownMinutes = 7;
    CloseMovies();
    gD.bgmRequest = PickStationBgm(gD.currentStation);
    DeleteTempFiles();
    return true;
}

// Key 56 picks part 1 and key 57 picks part 2 of the trains that share the key. Index 0 is never
// chosen. A part beyond the count or the capacity is refused, as is a non-positive stop or a
// missing record.
bool ChangeTrainPart(int command) {
    const int k = command - 55;
    if (k < 1 || k >= sameKeyTrainCount || k >= kSameKeyCapacity) return false;
    const int t = sameKeyTrains.stops[k];
    const StopRecord* stop = StopAt(t);
    if (t <= 0 || stop == nullptr) return false;
    gD.boardingWait = static_cast<s16>(t);
    LoadCurrentTrainStops(t);
    gD.currentTrain = stop->trainRecord;
    // With no following stop record, time is -1, which sets trainArrivesHere to 0. A departure
    // minute of -3 becomes arrivalMinute + 1.
    const StopRecord* next = StopAt(gD.followingStops[0]);
    const int time = next != nullptr ? next->departureMinute : -1;
    gD.nextStopMinute = static_cast<s16>(time == -3 ? gD.arrivalMinute + 1 : time);
    gD.trainArrivesHere = time == -1 ? 0 : 1;
    // The charged train is stored without its sign, so train -42 becomes 42. This happens only
    // while a charge path exists.
    if (gD.chargePathLength > 0) gD.chargeTrain = static_cast<s16>(gD.currentTrain < 0 ? -gD.currentTrain : gD.currentTrain);
    return true;
}

}  // namespace

// Commands are the digit keys as character codes: 49 is key 1 and 57 is key 9.
bool HandleOnBoardPanel(int command) {
    switch (command) {
        case 55:
            OpenShopDialog(OnBoardSalesDialog);
            ClearKeypadMarks();
            return true;
        case 52:
            OpenShopDialog(DiningCarDialog);
            ClearKeypadMarks();
            return true;
        case 50:
            if (onBoardStampStation < 0) break;
            return StampOnBoard();
        case 51:
            return TakeShower();
        case 49:
            // Key 1 gets off only while stopped at a station. Between stations it toggles the mark
            // to get off at the next stop.
            if (gD.situation == StoppedAtStation) return GetOff();
            ToggleGetOffMark();
            return true;
        case 56:
        case 57:
            if (sameKeyTrainCount <= 1) break;
            return ChangeTrainPart(command);
        default:
            break;
    }
    return false;
}

// Only 202 is accepted, and it closes the timetable. Every other command is refused.
bool HandleOnBoardTimetable(int command) {
    if (command != 202) return false;
    gD.openDialog = NoDialog;
    return true;
}
