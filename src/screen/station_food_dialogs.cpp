// The station's food and drink dialogs: the kiosk, the bento-and-soba counter and
// the vending machine, each an item dialog over the ShopRecords of its facility type.
#include <cstdio>
#include <initializer_list>

#include "data/game_state.h"
#include "rules/daylight.h"
#include "rules/notify.h"
#include "rules/shopping.h"
#include "rules/table_access.h"
#include "screen/facility_hours.h"
#include "screen/item_list_dialog.h"
#include "screen/picture_buttons.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

namespace {

// The scene number of an overlay of the current phase, use column `use`.
int OverlayScene(int use) {
    int phase = gD.scenePhase;
    // A phase outside 0 to 3 falls back to row 0.
    if (phase < 0 || phase > 3) phase = 0;
    return gD.sceneRotationTable[phase][use];
}

// The list ends before the clock is drawn and the marks are recounted, so the
// common frame steps around it are kept here in their order.
void FinishItemList(void (*listItems)(), void (*recount)()) {
    // The button reset must come before the clock and the listed items. Marks are recounted only
    // on frame 1 of the minute, and the confirm and back buttons are declared last.
    BeginItemListButtons();
    DrawDialogClock();
    listItems();
    if (gD.frameInMinute == 1 && recount != nullptr) recount();
    DeclareItemListConfirmAndBack(kBuyLabel);
}

// ---- Kiosk ----

bool KioskHasNoOverlay(int place) { return (place >= 811 && place <= 850) || place >= 881; }

void ListKioskItems() {
    int used = 0;
    const int rows = ShopRowsInUse();
    for (int r = 1; r < rows; ++r) {
        const ShopRecord& rec = shopTable[r];
        if (!KioskOffers(rec, gD.minuteOfDay)) continue;
        const int n = NextListButton(kItemListOrder, kItemListButtons, &used);
        // NextListButton gives 0 once the list buttons run out, which ends the listing.
        if (n == 0) break;
        // Drinks (itemKind 1) are refused with kCannotDrink; everything else with kCannotCarry.
        OfferShopItem(n, r, KioskStationIcon(ShopIconPicture(rec), gD.currentStation), rec.itemKind == 1 ? kCannotDrink : kCannotCarry, true);
    }
}

void RecountKiosk() {
    const int kinds[3] = {21, 22, 23};
    RecountItemMarks(1, kinds, 3);
}

// ---- Bento and soba ----

bool HoldsMarkedSoba() {
    const int rows = ShopRowsInUse();
    // Buttons 5, 6, 2 and 3 are checked in that order. A marked button counts only if its record
    // is in range and has itemKind 0.
    for (int n : {5, 6, 2, 3}) {
        const int record = gD.buttonRecord[n];
        if (gD.keypadMarks[n] >= 1 && record >= 1 && record < rows && shopTable[record].itemKind == 0) return true;
    }
    return false;
}

void ListBentoSobaItems() {
    const int station = gD.currentStation;
    const int rows = ShopRowsInUse();
    int records[kBentoSobaRecordSlots];
    // BentoSobaOffers fills one record number per button slot, 0 for an empty slot.
    BentoSobaOffers(shopTable, rows, StationOrEmpty(station), station, CheckBentoSellerOpen(station), gD.minuteOfDay,
                    records);
    for (const int n : kBentoListOrder) {
        const int r = records[n];
        // A slot holding a record of another facility type is skipped in this pass and may be
        // offered in the soba pass.
        if (r == 0 || shopTable[r].facilityType != kFacilityBentoSeller) continue;
        const ShopRecord& rec = shopTable[r];
        OfferShopItem(n, r, ShopIconPicture(rec), kCannotCarry, true);
        // Items bought before get the red marker.
        if (r < kShopMarkCount && gD.shopUsed[r] >= 1) keypadButtons[n].marker = 1;
    }
    // The soba records in their order (the take-away container, button 1, last: it is
    // usable only while a soba on the buttons before it is marked).
    for (const int n : kSobaButtons) {
        const int r = records[n];
        if (r == 0 || shopTable[r].facilityType != kFacilitySobaCounter) continue;
        // The take-away container on button 1 is enabled only while HoldsMarkedSoba holds. All
        // other soba buttons are always enabled.
        OfferShopItem(n, r, SobaCounterIcon(ShopIconPicture(shopTable[r]), station), kCannotCarry,
                      n != 1 || HoldsMarkedSoba());
    }
}

void RecountBentoSoba() {
    const int kinds[2] = {21, 8};
    RecountItemMarks(2, kinds, 2);
    // After the recount, a marked container without any marked soba is unmarked, and pickCount[4]
    // is lowered by one to match.
    if (gD.keypadMarks[1] >= 1 && !HoldsMarkedSoba()) {
        gD.pickCount[4] = static_cast<s16>(gD.pickCount[4] - 1);
        gD.keypadMarks[1] = 0;
    }
}

// ---- Vending machine ----

void ListVendingItems() {
    int used = 0;
    const int rows = ShopRowsInUse();
    const int station = gD.currentStation;
    for (int r = 1; r < rows; ++r) {
        const ShopRecord& rec = shopTable[r];
        if (!VendingMachineOffers(rec)) continue;
        const int n = NextListButton(kItemListOrder, kItemListButtons, &used);
        if (n == 0) break;
        OfferShopItem(n, r, SouthStationIcon(ShopIconPicture(rec), station), kCannotCarry, true);
    }
}

}  // namespace

void DrawKioskDialog() {
    DrawItemListPanels();
    AdvancePhaseOnChange(panelPlace);
    // Places 811 to 850 and 881 upward get no overlay 43 and the plain title "売店".
    const bool plain = KioskHasNoOverlay(gD.currentStation);
    DrawScenePictureInFrame(24, 0);
    if (!plain) DrawScenePictureInFrame(43, 1);
    DrawScenePictureInFrame(OverlayScene(2), 1);
    char food[96];
    char drink[96];
    std::snprintf(food, sizeof food, "※ 食料はあと %d個、菓子はあと %d個 所持できます", gD.carryRoom[0], gD.carryRoom[2]);
    std::snprintf(drink, sizeof drink, "※ 飲料はあと %d個 所持できます", gD.carryRoom[1]);
    const char* const notes[4] = {food, drink, "※ 栄養ドリンクはここですぐに飲用します（1日 3本まで）",
                                  "※ 所要時間：栄養ドリンク 4分、その他 2分"};
    DrawItemListTexts(plain ? "売店" : "駅売店", kItemListGreeting, kItemListInstruction, notes);
    FinishItemList(ListKioskItems, RecountKiosk);
}

void DrawBentoSobaDialog() {
    DrawItemListPanels();
    AdvancePhaseOnChange(panelPlace);
    const StationRecord* s = StationAt(gD.currentStation);
    const bool soba = s != nullptr && HasSobaCounter(*s);
    const bool noSeller = CheckBentoSellerOpen(gD.currentStation) == -1;
    char meals[96];
    char sobaNote[96];
    std::snprintf(meals, sizeof meals, "※ 食料はあと %d個、お茶はあと %d個 所持できます", gD.carryRoom[0], gD.carryRoom[3]);
    std::snprintf(sobaNote, sizeof sobaNote, "※ そばはあと %d個 所持できます（持ち込み容器を選んだ場合）",
                  gD.carryRoom[4]);
    const char* sobaTime = "※ 所要時間：そばを食べる場合 10分、持ち込みの場合 3分、駅弁等の購入 2分";
    const char* title = "駅弁屋";
    int overlay = 45;
    const char* notes[4] = {meals, nullptr, nullptr, "※ 所要時間： 2分"};
    // A soba counter with CheckBentoSellerOpen at -1 gives the soba-only dialog with overlay 46. A
    // soba counter with sellers gives the combined dialog with overlay 44 and both notes.
    // Otherwise it is the bento seller alone with overlay 45.
    if (soba && noSeller) {
        title = "そば屋";
        overlay = 46;
        notes[0] = sobaNote;
        notes[3] = sobaTime;
    } else if (soba) {
        title = "駅弁・そば屋";
        overlay = 44;
        notes[1] = sobaNote;
        notes[3] = sobaTime;
    }
    DrawScenePictureInFrame(25, 0);
    DrawScenePictureInFrame(overlay, 1);
    DrawScenePictureInFrame(OverlayScene(3), 1);
    DrawItemListTexts(title, kItemListGreeting, kItemListInstruction, notes);
    FinishItemList(ListBentoSobaItems, RecountBentoSoba);
}

void DrawVendingMachineDialog() {
    DrawItemListPanels();
    // The vending machine advances no phase, draws no overlay and passes no recount.
    DrawScenePictureInFrame(33, 0);
    char drink[96];
    std::snprintf(drink, sizeof drink, "※ 飲料はあと %d個 所持できます", gD.carryRoom[1]);
    const char* const notes[4] = {drink, nullptr, nullptr, "　 所要時間： 1分"};
    DrawItemListTexts("自販機", "・・・・・", kItemListInstruction, notes);
    FinishItemList(ListVendingItems, nullptr);
}
