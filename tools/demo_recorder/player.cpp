#include "player.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "data/master_tables.h"
#include "rules/table_access.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "screen/screen_state.h"
#include "shell/journey_setup.h"
#include "shell/main_loop.h"

namespace {

constexpr int kWait = -1;       // nothing to press yet
constexpr int kStepDone = -2;   // the step is over
constexpr int kStepFailed = -3; // the step cannot go on (failure names why)

std::string failure;

int Fail(const PlanStep& s, const char* what) {
    char text[512];
    std::snprintf(text, sizeof text, "plan line %d (%s): %s", s.line, s.text.c_str(), what);
    failure = text;
    return kStepFailed;
}

// ---- What the screen offers ----

int Now() { return (gD.tripDay - 1) * 1440 + gD.minuteOfDay; }
int PlanTime(const PlanStep& s, int minute) { return (s.day > 0 ? s.day - 1 : 0) * 1440 + minute; }

bool Offered(int slot) {
    if (slot < 0 || slot >= kButtonSlots) return false;
    return keypadButtons[slot].state == ButtonEnabled || keypadButtons[slot].state == ButtonHovered;
}

// Whether the screen offers command c now (a keypad digit on a panel, a dialog
// button, an item slot); keys such as Esc and Enter are always there.
bool Available(int c) {
    if (c >= 221 && c <= 232) return itemSlots[c - 221].state == ButtonEnabled;
    if (gD.openDialog != NoDialog) {
        if (c >= 49 && c <= 57) return Offered(c - 48);
        if (c == 48) return Offered(10);
        if (c == 46) return Offered(11);
        return true;
    }
    if (c >= 48 && c <= 57) return Offered(c - 48);
    return true;
}

bool At(int place) { return gD.currentStation == place; }
bool NoDialog_() { return gD.openDialog == NoDialog; }
bool OnStationPanel() {
    return gD.situation == OutsideGates && gD.actionPanel == StationPanel && NoDialog_();
}
bool OnInsidePanel() {
    return (gD.situation == InsideGates || gD.situation == FerryWaitingRoom) &&
           gD.actionPanel == InsideStationPanel && NoDialog_();
}

// Brings the traveller back to the station panel (outside the gates) or, when
// inside is enough, to the inside-station panel: the back and leave commands of the
// panels. kWait while that is under way (or busy), kStepDone when there.
int ToStationPanel(const PlanStep& s, bool insideWillDo) {
    if (!At(s.from)) return Fail(s, "the traveller is not at this place");
    if (OnStationPanel()) return kStepDone;
    if (insideWillDo && OnInsidePanel()) return kStepDone;
    if (!NoDialog_()) return 202;
    switch (gD.actionPanel) {
        case InsideStationPanel: return 50;  // out through the gates
        case DirectionPanel:
        case TownPanel:
        case WalkTaxiPanel: return 51;       // back
        default: return kWait;              // on the move, at the inn: not yet
    }
}

// ---- The timetable ----

// The stops of station `place`, first..last.
bool StopsOf(int place, int* first, int* last) {
    const StationRecord* s = StationAt(place);
    if (s == nullptr || timetable == nullptr || s->firstStop < 1 || s->lastStop < s->firstStop) return false;
    *first = s->firstStop;
    *last = s->lastStop;
    return true;
}

// The stop of train `number` leaving `place` at `departure` (minutes, compared within
// the day), -1 none.
int FindDepartingStop(int place, int number, int departure) {
    int first = 0;
    int last = -1;
    if (!StopsOf(place, &first, &last)) return -1;
    for (int i = first; i <= last; ++i) {
        const StopRecord* r = StopAt(i);
        if (r == nullptr || r->station != place || r->trainNumber != number) continue;
        if (r->departureMinute < 0 || r->departureMinute % 1440 != departure % 1440) continue;
        if (!StopRunsToday(*r)) continue;
        return i;
    }
    return -1;
}

// ---- One step ----

struct StepState {
    int stage = 0;
    int triedDirections = 0;    // bit per keypad button tried for the ride's direction
    int marked = 0;             // bit per dialog button marked in this step
    int stopIndex = -1;         // the ride's departing stop
    std::size_t aboardDone = 0;
    bool outsideWanted = false; // the ride leaves from outside the gates (another operator)
    int pressedAt = -1;         // game minute of the step's last press
    int startedAt = -1;         // game minute the step began (after its time)
};

StepState state;

// What a press changes in the step's state, applied once the command is pressed.
struct PressEffect {
    int stage = 0;
    int markBit = 0;
    int triedBit = 0;
};
PressEffect pressEffect;

int Press(int nextStage, int command, int markBit = 0, int triedBit = 0) {
    pressEffect = PressEffect{nextStage, markBit, triedBit};
    return command;
}

// The first offered dialog button 1..9 for which `wanted` holds, 0 none.
template <typename F>
int FirstButton(F wanted) {
    for (int n = 1; n <= 9; ++n) {
        if (Offered(n) && wanted(n)) return n;
    }
    return 0;
}

int ShopItemButton(const PlanStep& s, bool skipTakeAway) {
    return FirstButton([&](int n) {
        if (gD.buttonRecord[n] <= 0) return false;
        if (skipTakeAway && n == 1) return false;  // the take-away box of the bento stand
        return s.number == 0 || gD.buttonRecord[n] == s.number;
    });
}

// A purchase in a dialog that buys at once: mark the wanted item, then confirm.
int BuyInDialog(const PlanStep& s, int dialog, int openCommand, bool skipTakeAway) {
    switch (state.stage) {
        case 0: {
            const int r = ToStationPanel(s, true);
            if (r != kStepDone) return r;
            return Press(1, openCommand);
        }
        case 1: {
            if (gD.openDialog != dialog) return kWait;
            const int n = ShopItemButton(s, skipTakeAway);
            if (n == 0) return Fail(s, "the dialog offers no such item");
            return Press(2, 48 + n);
        }
        case 2:
            if (gD.openDialog != dialog || gD.confirmWord != 2) return kWait;
            return Press(3, 48);
        default:
            return gD.openDialog == NoDialog ? kStepDone : kWait;
    }
}

// A town shop or service: through the town panel and the confirm dialog.
int UseTown(const PlanStep& s, int command, int dialog) {
    switch (state.stage) {
        case 0: {
            const int r = ToStationPanel(s, false);
            if (r != kStepDone) return r;
            return Press(1, 57);
        }
        case 1:
            if (gD.actionPanel != TownPanel || !NoDialog_()) return kWait;
            if (!Available(command)) return Fail(s, "the town panel does not offer it now");
            return Press(dialog != 0 ? 2 : 4, command);
        case 2: {
            if (gD.openDialog != dialog) return kWait;
            const int n = ShopItemButton(s, false);
            if (n == 0) return Fail(s, "the shop offers no such item");
            return Press(3, 48 + n);
        }
        case 3:
            if (gD.openDialog != dialog || gD.confirmWord != 2) return kWait;
            return Press(4, 48);
        case 4:
            if (gD.openDialog != ConfirmDialog) return kWait;
            return Press(5, 201);
        case 5:
            if (gD.openDialog != NoDialog) return kWait;
            return Press(6, 51);  // back to the station panel
        default:
            return OnStationPanel() ? kStepDone : kWait;
    }
}

// The station window: opened from the station panel, closed at the end.
int AtWindow(const PlanStep& s) {
    switch (state.stage) {
        case 0: {
            const int r = ToStationPanel(s, false);
            if (r != kStepDone) return r;
            return Press(1, 56);
        }
        case 1:
            if (gD.openDialog != StationFacilitiesDialog) return kWait;
            state.stage = 2;
            [[fallthrough]];
        default:
            break;
    }
    switch (s.kind) {
        case StepKind::Stamp:
        case StepKind::Photo:
            switch (state.stage) {
                case 2:
                    if (!Available(s.kind == StepKind::Stamp ? 56 : 57)) {
                        return Fail(s, "the window offers no stamp or photo here");
                    }
                    return Press(3, s.kind == StepKind::Stamp ? 56 : 57);
                case 3:
                    if (gD.openDialog != StampPhotoResultDialog) {
                        if (gD.openDialog == StationFacilitiesDialog && gD.activityMinutesLeft == 0 &&
                            state.pressedAt >= 0 && Now() > state.pressedAt + 1) {
                            return Fail(s, "the window refused it");
                        }
                        return kWait;
                    }
                    return Press(4, 201);
                case 4:
                    if (gD.openDialog != StationFacilitiesDialog) return kWait;
                    return Press(5, 202);
                default:
                    return gD.openDialog == NoDialog ? kStepDone : kWait;
            }
        case StepKind::Admission:
            switch (state.stage) {
                case 2: {
                    const int n = FirstButton([](int b) { return gD.buttonCode[b] == 2 && gD.buttonRecord[b] == 0; });
                    if (n == 0) return Fail(s, "the window sells no admission ticket here");
                    return Press(3, 48 + n);
                }
                case 3:
                    if (gD.openDialog != StationFacilitiesDialog || gD.confirmWord != 2) return kWait;
                    return Press(4, 48);
                case 4:
                    if (gD.openDialog != TicketPurchaseConfirmDialog) return kWait;
                    return Press(5, 201);
                default:
                    return gD.openDialog == NoDialog ? kStepDone : kWait;
            }
        default:  // Settle
            switch (state.stage) {
                case 2:
                    return Press(3, 55);
                case 3: {
                    if (gD.openDialog != TicketSettlementDialog) return kWait;
                    const int n = FirstButton([](int b) {
                        return gD.buttonCode[b] >= 1 && gD.buttonCode[b] <= 4 && (state.marked & (1 << b)) == 0;
                    });
                    if (n != 0) return Press(3, 48 + n, 1 << n);
                    if (state.marked == 0) return Fail(s, "no route ticket to settle");
                    return Press(4, 48);
                }
                default:
                    return gD.openDialog == NoDialog ? kStepDone : kWait;
            }
    }
}

int ChooseTicket(const PlanStep& s) {
    switch (state.stage) {
        case 0: {
            const int r = ToStationPanel(s, true);
            if (r != kStepDone) return r;
            return Press(1, 51);
        }
        case 1: {
            if (gD.openDialog != TicketChoiceDialog) return kWait;
            const int n = FirstButton([&](int b) {
                return gD.buttonCode[b] > 0 && (s.number == 0 || gD.buttonCode[b] == s.number);
            });
            if (n == 0) return Fail(s, "the ticket choice offers no such ticket");
            return Press(2, 48 + n);
        }
        case 2:
            if (gD.openDialog != TicketChoiceDialog || gD.confirmWord != 2) return kWait;
            return Press(3, 48);
        default:
            return gD.openDialog == NoDialog ? kStepDone : kWait;
    }
}

// The first item-row slot whose carried item can be used (meals, snack, drinks,
// food), -1 none.
int FirstCarriedSlot() {
    static const int kUsable[] = {0, 1, 2, 3, 4, 7, 8, 9};
    for (int k : kUsable) {
        if (itemSlots[k].state == ButtonEnabled) return k;
    }
    return -1;
}

int UseItem(const PlanStep& s) {
    switch (state.stage) {
        case 0: {
            if (!NoDialog_()) return kWait;
            static const int kUsable[] = {0, 1, 2, 3, 4, 7, 8, 9};
            for (int k : kUsable) {
                if (s.number != 0 && k != s.number - 1) continue;
                if (itemSlots[k].state == ButtonEnabled) {
                    return Press(1, 221 + k);
                }
            }
            return s.number != 0 ? kWait : Fail(s, "nothing carried to use");
        }
        case 1:
            if (gD.openDialog != ItemUseOverlay) return kWait;
            return Press(2, 89);  // Y
        default:
            return gD.openDialog == NoDialog ? kStepDone : kWait;
    }
}

// Whether the inside-station panel offers its button 1 reading `label`: the move
// between the platform and the ferry waiting room of a ferry port.
bool MoveButtonReads(const char* label) {
    return Offered(1) && std::strcmp(keypadButtons[1].line1, label) == 0;
}

// Into the ferry waiting room by the inside-station panel's button, a minute there,
// and back to the platform by the same button.
int VisitWaitingRoom(const PlanStep& s) {
    switch (state.stage) {
        case 0: {
            const int r = ToStationPanel(s, true);
            if (r != kStepDone) return r;
            if (!OnInsidePanel() || gD.situation != InsideGates) {
                return Fail(s, "the traveller is not on the platform inside the gates");
            }
            if (gD.activityMinutesLeft > 0) return kWait;  // busy: the panel offers no buttons yet
            if (!MoveButtonReads("連絡船待合室に")) return Fail(s, "the panel offers no move to the ferry waiting room");
            return Press(1, 49);
        }
        case 1:
            if (gD.situation != FerryWaitingRoom || !OnInsidePanel()) return kWait;
            if (Now() < state.pressedAt + 2) return kWait;  // a whole minute in the room
            if (!MoveButtonReads("列車ホームに")) return Fail(s, "the waiting room offers no way back to the platform");
            return Press(2, 49);
        default:
            return gD.situation == InsideGates ? kStepDone : kWait;
    }
}

const PlanStep* nextStep = nullptr;  // the step after the current one, nullptr none

bool InTaxiToward(int place) {
    return (gD.situation == TaxiRide || gD.situation == TaxiAtJunction) && gD.nextStation == place;
}

int MoveOnRoad(const PlanStep& s) {
    switch (state.stage) {
        case 0: {
            // Ridden on from the last junction: the taxi already heads here.
            if (s.kind == StepKind::Taxi && InTaxiToward(s.to) && At(s.from)) {
                state.stage = 4;
                return kWait;
            }
            const int r = ToStationPanel(s, false);
            if (r != kStepDone) return r;
            return Press(1, 50);
        }
        case 1: {
            if (gD.actionPanel != WalkTaxiPanel || !NoDialog_()) return kWait;
            for (int n = 4; n <= 9; ++n) {
                if (Offered(n) && gD.buttonDirection[n] == s.to) {
                    return Press(2, 48 + n);
                }
            }
            return Fail(s, "the walk and taxi panel offers no such destination");
        }
        case 2: {
            if (gD.confirmWord != 2) return kWait;
            const int c = s.kind == StepKind::Taxi ? 50 : 49;
            if (!Available(c)) return Fail(s, s.kind == StepKind::Taxi ? "no taxi now" : "no walk there");
            return Press(3, c);
        }
        case 3:
            if (gD.openDialog != ConfirmDialog) return kWait;
            return Press(4, 201);
        default:
            break;
    }
    if (gD.situation == OutsideGates && At(s.to)) return kStepDone;
    // Nearing the stop, the taxi can ride on to the next step's place without a stop.
    const bool rideOn = s.kind == StepKind::Taxi && nextStep != nullptr && nextStep->kind == StepKind::Taxi &&
                        nextStep->from == s.to;
    if (rideOn && state.stage == 4 && gD.situation == TaxiAtJunction && NoDialog_()) {
        for (int n = 4; n <= 9; ++n) {
            if (Offered(n) && gD.buttonDirection[n] == nextStep->to) return Press(5, 48 + n);
        }
    }
    if (state.stage == 5 && gD.moveOrigin == s.to && InTaxiToward(nextStep->to)) return kStepDone;
    return kWait;
}

int StayAtInn(const PlanStep& s) {
    switch (state.stage) {
        case 0: {
            const int r = ToStationPanel(s, false);
            if (r != kStepDone) return r;
            return Press(1, 57);
        }
        case 1:
            if (gD.actionPanel != TownPanel || !NoDialog_()) return kWait;
            if (!Available(49)) return Fail(s, "no inn here");
            return Press(2, 49);
        case 2: {
            if (gD.openDialog != InnFrontDeskDialog) return kWait;
            const int n = FirstButton([&](int b) { return gD.buttonRecord[b] % 1440 == s.arrival % 1440; });
            if (n == 0) return Fail(s, "the front desk offers no such wake-up time");
            return Press(3, 48 + n);
        }
        case 3:
            if (gD.openDialog != InnFrontDeskDialog || gD.confirmWord != 2) return kWait;
            return Press(4, 48);
        case 4:
            // Asleep until the wake-up time; the check-out leaves the traveller in the town.
            if (gD.situation == AtInn || gD.actionPanel != TownPanel || !NoDialog_()) return kWait;
            return Press(5, 51);
        default:
            return OnStationPanel() ? kStepDone : kWait;
    }
}

int Ride(const PlanStep& s) {
    switch (state.stage) {
        case 0: {
            // The train is chosen 25 minutes ahead, so that the traveller goes in at once
            // (or at once, before the station closes for the night).
            if (!s.early && Now() < PlanTime(s, s.departure) - 25) return kWait;
            if (Now() > PlanTime(s, s.departure) - 3) return Fail(s, "too late to choose the train");
            state.stopIndex = FindDepartingStop(s.from, s.number, s.departure);
            if (state.stopIndex < 0) return Fail(s, "no such train leaves here today");
            const int r = ToStationPanel(s, !state.outsideWanted);
            if (r != kStepDone) return r;
            return Press(1, 55);
        }
        case 1: {
            if (gD.actionPanel != DirectionPanel || !NoDialog_()) return kWait;
            const StopRecord* stop = StopAt(state.stopIndex);
            for (int n = 1; n <= 9; ++n) {
                if (!Offered(n) || (state.triedDirections & (1 << n)) != 0) continue;
                if (gD.buttonDirection[n] != stop->nextStation) continue;
                return Press(2, 48 + n, 0, 1 << n);
            }
            if (gD.situation != OutsideGates && !state.outsideWanted) {
                // Inside the gates only this operator's directions are listed: out
                // through the gates, and the directions again from there.
                state.outsideWanted = true;
                state.triedDirections = 0;
                return Press(0, 51);
            }
            return Fail(s, "no direction of the panel lists the train");
        }
        case 2: {
            if (gD.openDialog != TimetableDialog) return kWait;
            for (int i = 0; i < departureCount && i < kDepartureRows; ++i) {
                if (departureList.key[i] != s.number || departureList.departure[i] % 1440 != s.departure % 1440) {
                    continue;
                }
                // The cursor keys put the highlight on the row; Enter chooses it.
                departureCursor = i;
                cursorMoved = 1;
                return Press(3, 201);
            }
            return Press(1, 202);  // another direction to the same station, or none
        }
        case 3:
            if (IsOnBoard(gD.situation)) {
                state.stage = 4;
                return kWait;
            }
            if (gD.followingStops[0] == 0 && Now() > PlanTime(s, s.departure)) return Fail(s, "the train was missed");
            return kWait;
        default:
            break;
    }
    // On board.
    if (!IsOnBoard(gD.situation)) {
        if (gD.situation <= FerryWaitingRoom && At(s.to)) {
            if (state.aboardDone < s.aboard.size()) return Fail(s, "the ride ended before the on-board plan");
            return kStepDone;
        }
        if (gD.situation <= FerryWaitingRoom) return Fail(s, "the ride ended elsewhere");
        return kWait;
    }
    if (state.aboardDone < s.aboard.size() && s.aboard[state.aboardDone] == StepKind::Use) {
        switch (state.stage) {
            case 4: {
                if (!NoDialog_() || gD.situation == StoppedAtStation) return kWait;
                const int k = FirstCarriedSlot();
                if (k < 0) return Fail(s, "nothing carried to use on board");
                return Press(5, 221 + k);
            }
            case 5:
                if (gD.openDialog != ItemUseOverlay) return kWait;
                return Press(6, 89);  // Y
            default:
                if (!NoDialog_()) return kWait;
                ++state.aboardDone;
                state.stage = 4;
                return kWait;
        }
    }
    if (state.aboardDone < s.aboard.size()) {
        const StepKind what = s.aboard[state.aboardDone];
        const int dialog = what == StepKind::Sales ? OnBoardSalesDialog : DiningCarDialog;
        switch (state.stage) {
            case 4:
                if (!NoDialog_() || gD.situation == StoppedAtStation) return kWait;
                if (!Available(what == StepKind::Sales ? 55 : 52)) return kWait;
                return Press(5, what == StepKind::Sales ? 55 : 52);
            case 5: {
                if (gD.openDialog != dialog) {
                    if (NoDialog_() && Now() > state.pressedAt + 1) state.stage = 4;  // lapsed: again
                    return kWait;
                }
                const int n = FirstButton([](int b) { return gD.buttonRecord[b] > 0; });
                if (n == 0) return Fail(s, "nothing sold on board now");
                return Press(6, 48 + n);
            }
            case 6:
                if (gD.openDialog != dialog || gD.confirmWord != 2) {
                    if (NoDialog_()) state.stage = 4;
                    return kWait;
                }
                return Press(7, 48);
            default:
                if (!NoDialog_()) return kWait;
                ++state.aboardDone;
                state.stage = 4;
                return kWait;
        }
    }
    if (gD.situation == StoppedAtStation && At(s.to) && NoDialog_() && Available(49)) return 49;
    return kWait;
}

// A station or town step that has pressed nothing for this long waits for something
// the screen does not offer (a closed shop, a night without the keypad).
constexpr int kStuckMinutes = 60;

bool WaitsLong(const PlanStep& s) {
    return s.kind == StepKind::Ride || s.kind == StepKind::Inn || s.kind == StepKind::Taxi ||
           s.kind == StepKind::Walk || s.kind == StepKind::Wait;
}

int Decide(const PlanStep& s) {
    // A move on the road is set up in the four minutes before the plan's time, so that it leaves then;
    // a ride chooses its train by its own rule.
    const bool road = s.kind == StepKind::Taxi || s.kind == StepKind::Walk;
    const int lead = road ? 4 : 0;
    const bool underWay = road && InTaxiToward(s.to);  // ridden on from the last junction
    if (s.kind != StepKind::Ride && !underWay && s.departure >= 0 && Now() < PlanTime(s, s.departure) - lead) {
        return kWait;
    }
    if (state.startedAt < 0) state.startedAt = Now();
    const bool busy = gD.activityMinutesLeft > 0 || gD.bathMinutes > 0 || gD.itemUseMinutes > 0;
    if (busy) state.startedAt = Now();  // a busy traveller is not stuck
    const int quietSince = state.pressedAt > state.startedAt ? state.pressedAt : state.startedAt;
    if (!WaitsLong(s) && Now() - quietSince > kStuckMinutes) return Fail(s, "the screen does not offer it");
    switch (s.kind) {
        case StepKind::Ride: return Ride(s);
        case StepKind::Taxi:
        case StepKind::Walk: return MoveOnRoad(s);
        case StepKind::Inn: return StayAtInn(s);
        case StepKind::Kiosk: return BuyInDialog(s, KioskDialog, 52, false);
        case StepKind::Bento: return BuyInDialog(s, BentoSobaDialog, 53, true);
        case StepKind::Vending: return BuyInDialog(s, VendingMachineDialog, 54, false);
        case StepKind::Shop: return UseTown(s, 55, ShopDialog);
        case StepKind::SecondShop: return UseTown(s, 56, SecondShopDialog);
        case StepKind::CoffeeShop: return UseTown(s, 57, CoffeeShopDialog);
        case StepKind::Bath: return UseTown(s, 52, 0);
        case StepKind::Laundry: return UseTown(s, 53, 0);
        case StepKind::Stamp:
        case StepKind::Photo:
        case StepKind::Admission:
        case StepKind::Settle: return AtWindow(s);
        case StepKind::Ticket: return ChooseTicket(s);
        case StepKind::Use: return UseItem(s);
        case StepKind::WaitingRoom: return VisitWaitingRoom(s);
        case StepKind::Save:
            if (state.stage == 0) {
                if (!NoDialog_() || gD.situation > FerryWaitingRoom) return kWait;
                return Press(1, 202);  // the save screen (the menu box), a command of every mode
            }
            return kStepDone;
        default:
            return kStepDone;  // a wait whose time has come
    }
}

// ---- The run ----

// Where the traveller stands when the step is over.
int EndPlace(const PlanStep& s) {
    const bool move = s.kind == StepKind::Ride || s.kind == StepKind::Taxi || s.kind == StepKind::Walk;
    return move ? s.to : s.from;
}

void PrintState(const char* tag) {
    std::fprintf(stderr,
                 "%s day %d %02d:%02d f%d/%d sit %d panel %d dlg %d st %d gate %d tkt %d money %d health %d "
                 "full %d wait %d next %d seg %d\n",
                 tag, gD.tripDay, gD.minuteOfDay / 60, gD.minuteOfDay % 60, gD.frameInMinute, gD.framesPerMinute,
                 gD.situation, gD.actionPanel, gD.openDialog, gD.currentStation, gD.gateState, gD.selectedTicket,
                 gD.money, gD.health, gD.fullness, gD.boardingWait, gD.nextStation, gD.currentSegment);
}

// The game takes a command now: no press under way, the minute step of this minute
// done, no other command in this minute, and the press lands in this minute (at its
// frame 6 or later, or in its last frames when the minute is shorter).
bool FreeForCommand(int lastMinuteUsed) {
    const int frame = gD.frameInMinute;
    const int last = gD.framesPerMinute;
    const bool inTime = frame >= 1 && frame + 1 <= last && (frame >= 6 || frame >= last - 1);
    return PressCountdown == 0 && PendingCommand < 0 && FastForward == 0 && inTime && Now() != lastMinuteUsed;
}

}  // namespace

PlayResult PlayJourneyPlan(const Plan& plan, bool trace) {
    PlayResult result;
    failure.clear();
    std::size_t step = 0;
    state = StepState{};
    int lastMinuteUsed = -1;
    int lastTraced = -1;
    int endMinute = -1;
    constexpr int kMinutesAfterPlan = 10;
    const long frameLimit = 50000000;
    if (!plan.steps.empty()) std::fprintf(stderr, "step 1: %s\n", plan.steps[0].text.c_str());
    for (long frame = 0; frame < frameLimit && RunPhase < kRunPhaseEnd; ++frame) {
        if (trace && Now() != lastTraced) {
            PrintState("  ");
            lastTraced = Now();
        }
        while (step < plan.steps.size() && FreeForCommand(lastMinuteUsed)) {
            const PlanStep& s = plan.steps[step];
            nextStep = step + 1 < plan.steps.size() ? &plan.steps[step + 1] : nullptr;
            pressEffect = PressEffect{state.stage, 0, 0};  // a plain command keeps the stage
            const int decision = Decide(s);
            if (decision == kStepFailed) {
                result.failed = true;
                result.failure = failure;
                result.stepsDone = static_cast<int>(step);
                PrintState("failed at");
                return result;
            }
            if (decision == kStepDone) {
                ++step;
                state = StepState{};
                if (step < plan.steps.size()) {
                    std::fprintf(stderr, "step %zu: %s\n", step + 1, plan.steps[step].text.c_str());
                } else {
                    endMinute = Now();
                }
                continue;
            }
            if (decision >= 0) {
                if (!Available(decision)) break;  // not offered (yet): try again next frame
                PendingCommand = decision;
                PressCountdown = 1;
                state.stage = pressEffect.stage;
                state.marked |= pressEffect.markBit;
                state.triedDirections |= pressEffect.triedBit;
                lastMinuteUsed = Now();
                state.pressedAt = Now();
                if (trace) {
                    std::fprintf(stderr, "  press %d\n", decision);
                    PrintState("  before");
                }
            }
            break;
        }
        if (step >= plan.steps.size() && endMinute >= 0 && Now() > endMinute + kMinutesAfterPlan) break;
        if (RunMainLoopFrame() == 0) break;
    }
    // The goal test ends the journey in the minute of the last arrival, before the
    // last step could see it.
    if (RunPhase == GoalReached && step + 1 == plan.steps.size() && At(EndPlace(plan.steps[step]))) {
        ++step;
    }
    result.stepsDone = static_cast<int>(step);
    if (step < plan.steps.size()) {
        result.failed = true;
        result.failure = "the run ended before the plan (step " + std::to_string(step + 1) + ": " +
                         plan.steps[step].text + ")";
    }
    PrintState("end");
    if (GoalType == AllMunicipalities && gD.municipalitiesDone == 0) {
        const int rule = gD.traversalRule >= 0 && gD.traversalRule < kTraversalLevels ? gD.traversalRule : 0;
        std::fprintf(stderr, "municipalities visited: %d; not yet:", gD.visitCounts[rule]);
        for (int m = 1; m <= 212; ++m) {
            if (gD.municipalityVisit[rule][m] == 0) std::fprintf(stderr, " %d", m);
        }
        std::fprintf(stderr, "\n");
    }
    return result;
}
