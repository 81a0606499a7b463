// The command dispatch: once per frame the frame's command goes to the handlers of
// the mode blocks, tested in a fixed order against the current situation, action
// panel and open dialog. A block that handles the command writes the "<<(input)"
// line to the operation log, plays the click and sets the replay pacing delay.
#include "shell/dispatch.h"

#include <cstdio>

#include "assets/sound_cues.h"
#include "data/game_state.h"
#include "data/log.h"
#include "data/options_file.h"
#include "rules/shopping.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "shell/dialogs.h"
#include "shell/panels.h"

std::int32_t ReplayPacingDelay = 0;
std::int32_t replayCatchUp = 0;

namespace {

constexpr int kClickSound = 15;

using Handler = bool (*)(int command);

// One mode block: its letter and label in the input line, its pacing delay, and
// whether a handled command also ends a busy activity during a replay.
struct Block {
    char letter;
    const char* label;
    int delay;
    bool endsActivityInReplay;
};

constexpr Block kIconBlock = {'I', "【アイコン】", 8, false};
constexpr Block kStationBlock = {'M', "【改札外】", 16, true};
constexpr Block kDirectionBlock = {'M', "【移動選択】", 32, false};
constexpr Block kTimetableBlock = {'M', "【移動選択】列車選択", 8, false};
constexpr Block kInsideBlock = {'M', "【改札内】", 16, false};
constexpr Block kOnBoardBlock = {'M', "【乗車中】", 8, false};
constexpr Block kOnBoardSubBlock = {'M', "【乗車中】サブ", 8, false};
constexpr Block kTownBlock = {'M', "【街】", 12, false};
constexpr Block kWalkTaxiBlock = {'M', "【移動選択Ｂ】", 12, false};
constexpr Block kWalkTaxiSubBlock = {'M', "【移動選択Ｂ】サブ", 8, false};
constexpr Block kRetiredBlock = {'M', "【廃止未使用】", 8, false};
constexpr Block kMovingBlock = {'M', "【歩行・タクシー】", 8, false};
constexpr Block kMovingSubBlock = {'M', "【歩行・タクシー】サブ", 8, false};
constexpr Block kInnRoomBlock = {'M', "【宿泊中】", 8, false};
constexpr Block kWindowBlock = {'S', "【－】駅窓口", 8, true};
constexpr Block kKioskBlock = {'S', "【－】ＫＩＯＳＫ", 12, false};
constexpr Block kBentoBlock = {'S', "【－】駅弁・そば", 12, false};
constexpr Block kVendingBlock = {'S', "【－】自販機", 12, false};
constexpr Block kShopBlock = {'S', "【－】商店Ａ", 12, false};
constexpr Block kCoffeeBlock = {'S', "【－】喫茶・食堂", 12, false};
constexpr Block kConfirmBlock = {'S', "【－】Ｙ／Ｎ", 8, false};
constexpr Block kInnDeskBlock = {'S', "【－】宿屋", 12, false};
constexpr Block kSecondShopBlock = {'S', "【－】商店Ｂ", 12, false};
constexpr Block kResultBlock = {'S', "【－】確認", 8, false};
constexpr Block kTicketChoiceBlock = {'S', "【－】きっぷ選択", 8, false};
constexpr Block kSettlementBlock = {'S', "【－】きっぷ精算", 8, false};
constexpr Block kPurchaseBlock = {'S', "【－】きっぷ確認", 8, false};
constexpr Block kSalesBlock = {'S', "【－】車販・売店", 8, false};
constexpr Block kDiningBlock = {'S', "【－】食堂(車)", 8, false};
constexpr Block kItemUseBlock = {'S', "【－】アイコン確認", 8, false};

void ClearMarks(s16 (&marks)[12]) {
    for (s16& m : marks) m = 0;
}

// Offers the frame's command to the block's handler. A handled command writes the
// input line with the mode as it was before the handler ran, plays the click and
// sets the pacing delay. Returns whether the command was handled; a block reached
// after the command was consumed takes nothing.
bool OfferCommand(const Block& block, Handler handler) {
    const int command = FrameCommand;
    if (command < 0) return false;
    const int snapshot[11] = {command,         departureCursor,     gD.actionPanel, gD.openDialog,
                              gD.confirmWord,  gD.currentStation,   gD.situation,   gD.rideClass,
                              gD.activityKind, gD.restState,        gD.gateState};
    if (!handler(command)) return false;

    char line[256];
    std::snprintf(line, sizeof line, "<<(input)%c %3d %2d [%2d,%2d,%2d] %4d (%2d,%2d,%2d,%2d,%2d) %s", block.letter,
                  snapshot[0], snapshot[1], snapshot[2], snapshot[3], snapshot[4], snapshot[5], snapshot[6],
                  snapshot[7], snapshot[8], snapshot[9], snapshot[10], block.label);
    LogGameEvent(line);
    PlaySoundEffect(kClickSound);
    ReplayPacingDelay = block.delay;
    replayCatchUp += block.delay + 1;
    if (block.endsActivityInReplay && Options.ReplayMode != 0) {
        gD.activityKind = 0;
        gD.activityMinutesLeft = 0;
    }
    return true;
}

// A block that consumes the command whether or not it was handled.
void RunBlock(const Block& block, Handler handler) {
    OfferCommand(block, handler);
    FrameCommand = -1;
}

// Item row F1..F12 with no dialog open: the eatable and drinkable slots open the
// item-use overlay; the other keys pass on to the mode blocks.
bool HandleIconCommand(int command) {
    const bool itemSlot = (command >= 221 && command <= 225) || (command >= 228 && command <= 230);
    if (!itemSlot) return false;
    ClearMarks(gD.itemMarks);
    gD.itemMarks[0] = static_cast<s16>(command - 220);
    gD.confirmWord = 1;
    gD.openDialog = ItemUseOverlay;
    return true;
}

// The item-use overlay's Y/N question.
bool HandleItemUseOverlay(int command) {
    if (command == 202 || command == 78) {
        gD.openDialog = NoDialog;
        ClearMarks(gD.itemMarks);
        ClearMarks(gD.keypadMarks);
        gD.confirmWord = 1;
        return true;
    }
    if (command != 89) return false;
    const int slot = gD.itemMarks[0];
    if (slot == 1 || slot == 2) {
        EatCarriedMeal(slot - 1);
    } else if (slot == 3) {
        EatCarriedSnack();
    } else if (slot == 4 || slot == 5) {
        DrinkCarriedDrink(slot - 4);
    } else if (slot >= 8 && slot <= 10) {
        EatCarriedFood(slot - 8);
    }
    gD.openDialog = NoDialog;
    if (gD.situation != TaxiAtJunction) {
        ClearMarks(gD.itemMarks);
        ClearMarks(gD.keypadMarks);
    }
    gD.confirmWord = 1;
    return true;
}

// A dialog block; a dialog that others return to is written into returnDialog
// before its handlers run.
enum class Returns { Here, NotHere };
void RunDialogBlock(OpenDialog dialog, const Block& block, Handler handler, Returns returns) {
    if (gD.openDialog != dialog) return;
    if (returns == Returns::Here) gD.returnDialog = dialog;
    RunBlock(block, handler);
}

// The action panel shown is the panel's, and its block runs in the player's situation.
bool PanelRuns(ActionPanel panel) { return gD.actionPanel == panel && PanelRunsIn(panel, gD.situation); }

}  // namespace

bool PanelRunsIn(int panel, int situation) {
    switch (panel) {
        case StationPanel:
        case TownPanel:
        case WalkTaxiPanel: return situation == OutsideGates;
        case DirectionPanel:
        case RetiredPanel: return situation <= FerryWaitingRoom;
        case InsideStationPanel: return situation == InsideGates || situation == FerryWaitingRoom;
        case OnBoardPanel: return IsOnBoard(situation);
        case TaxiJunctionPanel: return situation >= Walking && situation <= TaxiAtJunction;
        case InnRoomPanel: return situation == AtInn;
        default: return false;
    }
}

void DispatchCommand() {
    if (FrameCommand < 0) return;

    // 1: the item row, only with no dialog open; an untaken key passes on.
    if (gD.openDialog == NoDialog && OfferCommand(kIconBlock, HandleIconCommand)) FrameCommand = -1;

    // 2: station panel.
    if (PanelRuns(StationPanel) && gD.openDialog == NoDialog) {
        RunBlock(kStationBlock, HandleStationPanel);
        gD.returnDialog = NoDialog;
        gD.lastPanel = StationPanel;
    }
    // 3: direction panel and its timetable dialog.
    if (PanelRuns(DirectionPanel)) {
        if (gD.openDialog == NoDialog) {
            RunBlock(kDirectionBlock, HandleDirectionPanel);
            gD.returnDialog = NoDialog;
        }
        if (gD.openDialog == TimetableDialog) {
            RunBlock(kTimetableBlock, HandleDirectionTimetable);
            gD.returnDialog = TimetableDialog;
        }
        gD.lastPanel = DirectionPanel;
    }
    // 4: inside-station panel.
    if (PanelRuns(InsideStationPanel)) {
        if (gD.openDialog == NoDialog) {
            RunBlock(kInsideBlock, HandleInsideStationPanel);
            gD.returnDialog = NoDialog;
        }
        gD.lastPanel = InsideStationPanel;
    }
    // 5: on-board panel.
    if (PanelRuns(OnBoardPanel)) {
        if (gD.openDialog == NoDialog) {
            RunBlock(kOnBoardBlock, HandleOnBoardPanel);
            gD.returnDialog = NoDialog;
        }
        if (gD.openDialog == TimetableDialog) {
            RunBlock(kOnBoardSubBlock, HandleOnBoardTimetable);
            gD.returnDialog = TimetableDialog;
        }
        gD.lastPanel = OnBoardPanel;
    }
    // 6: town panel.
    if (PanelRuns(TownPanel)) {
        if (gD.openDialog == NoDialog) {
            RunBlock(kTownBlock, HandleTownPanel);
            gD.returnDialog = NoDialog;
        }
        gD.lastPanel = TownPanel;
    }
    // 7: walk/taxi panel and its confirmation.
    if (PanelRuns(WalkTaxiPanel)) {
        if (gD.openDialog == NoDialog) {
            RunBlock(kWalkTaxiBlock, HandleWalkTaxiPanel);
            gD.returnDialog = NoDialog;
        }
        if (gD.openDialog == ConfirmDialog) RunBlock(kWalkTaxiSubBlock, HandleWalkTaxiConfirm);
        gD.lastPanel = WalkTaxiPanel;
    }
    // 8: the retired panel 6.
    if (PanelRuns(RetiredPanel) && gD.openDialog == NoDialog) {
        RunBlock(kRetiredBlock, HandleRetiredPanel);
        gD.returnDialog = NoDialog;
    }
    // 9: walking or riding a taxi.
    if (PanelRuns(TaxiJunctionPanel)) {
        if (gD.openDialog == NoDialog) {
            RunBlock(kMovingBlock, HandleTaxiJunctionPanel);
            gD.returnDialog = NoDialog;
        }
        if (gD.openDialog == TimetableDialog) {
            RunBlock(kMovingSubBlock, HandleTaxiJunctionTimetable);
            gD.returnDialog = TimetableDialog;
        }
        gD.lastPanel = TaxiJunctionPanel;
    }
    // 10: the inn room.
    if (PanelRuns(InnRoomPanel) && gD.openDialog == NoDialog) {
        RunBlock(kInnRoomBlock, HandleInnRoomPanel);
        gD.returnDialog = NoDialog;
    }

    // 11 to 26: the dialogs.
    RunDialogBlock(StationFacilitiesDialog, kWindowBlock, HandleStationFacilitiesDialog, Returns::Here);
    RunDialogBlock(KioskDialog, kKioskBlock, HandleKioskDialog, Returns::Here);
    RunDialogBlock(BentoSobaDialog, kBentoBlock, HandleBentoSobaDialog, Returns::Here);
    RunDialogBlock(VendingMachineDialog, kVendingBlock, HandleVendingMachineDialog, Returns::Here);
    RunDialogBlock(ShopDialog, kShopBlock, HandleShopDialog, Returns::NotHere);
    RunDialogBlock(CoffeeShopDialog, kCoffeeBlock, HandleCoffeeShopDialog, Returns::Here);
    if (gD.actionPanel != WalkTaxiPanel) RunDialogBlock(ConfirmDialog, kConfirmBlock, HandleConfirmDialog, Returns::NotHere);
    RunDialogBlock(InnFrontDeskDialog, kInnDeskBlock, HandleInnFrontDeskDialog, Returns::Here);
    RunDialogBlock(SecondShopDialog, kSecondShopBlock, HandleSecondShopDialog, Returns::Here);
    RunDialogBlock(StampPhotoResultDialog, kResultBlock, HandleStampPhotoResultDialog, Returns::NotHere);
    RunDialogBlock(TicketChoiceDialog, kTicketChoiceBlock, HandleTicketChoiceDialog, Returns::NotHere);
    RunDialogBlock(TicketSettlementDialog, kSettlementBlock, HandleTicketSettlementDialog, Returns::NotHere);
    RunDialogBlock(TicketPurchaseConfirmDialog, kPurchaseBlock, HandleTicketPurchaseConfirmDialog, Returns::NotHere);
    RunDialogBlock(OnBoardSalesDialog, kSalesBlock, HandleOnBoardSalesDialog, Returns::NotHere);
    RunDialogBlock(DiningCarDialog, kDiningBlock, HandleDiningCarDialog, Returns::NotHere);
    RunDialogBlock(ItemUseOverlay, kItemUseBlock, HandleItemUseOverlay, Returns::NotHere);
}
