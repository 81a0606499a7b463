// The town shops (shop, coffee shop, second shop) and the on-board dialogs (sales,
// dining car): item lists on the wide button grid with their pictures, notes, clock,
// confirm and back buttons, the carry-room recount of the marks and, on board, the
// close of a dialog whose service has ended.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/shopping.h"
#include "rules/table_access.h"
#include "screen/dialog_lines.h"
#include "screen/facility_hours.h"
#include "screen/item_list_dialog.h"
#include "screen/journey_screen.h"
#include "screen/picture_buttons.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

namespace {

constexpr std::int32_t kBlack = MakeColor(0, 0, 0);
constexpr std::int32_t kNoteColour = MakeColor(0, 0, 144);
constexpr std::int32_t kTimeNoteColour = MakeColor(160, 0, 0);
constexpr std::int32_t kOnBoardNoteColour = MakeColor(0, 0, 127);


const char* const kChooseToOrder = "注文する品物を選んで「注文する」を押してください";
const char* const kFoodNote = "※ 食料はあと %d個、菓子はあと %d個 所持できます";
const char* const kDrinkNote = "※ 飲料はあと %d個 所持できます";

// What one item-list dialog offers and how.
struct ItemListRules {
    bool (*offered)(const ShopRecord& r, int record);
    int (*icon)(int icon);                      // station substitutions; nullptr none
    bool checkAvailability;
    const char* (*refusal)(const ShopRecord& r);
    bool usedMarker;                            // red dot on items bought before
};

int StationWord(int place, std::int16_t StationRecord::*field) {
    const StationRecord* s = StationAt(place);
    return s != nullptr ? s->*field : 0;
}

// ---- Pictures, texts and the clock ----

// Unlike DrawScenePictureInFrame, scene 0 is "no picture" here: the overlay columns
// and the on-board overlays use 0 for none.
void DrawScene(int number, int transparent) {
    if (number < 1 || number >= kScenePictureCount) return;
    const int x = dialogOriginX;
    const int y = dialogOriginY;
    KitDrawPictureStretched(x + 25, y + 175, x + 705, y + 855, ScenePictureTable[number], transparent);
}

// The overlay of a use column in the current phase row (0 when the words are out of range).
int RotationOverlay(int column) {
    const int phase = gD.scenePhase;
    if (phase < 0 || phase > 3 || column < 0 || column > 7) return 0;
    return gD.sceneRotationTable[phase][column];
}

// The heading and the notes go through the recorded dialog lines (the shared item-list
// texts are drawn only), and the on-board notes stand elsewhere in another font.
void DrawHeading(const char* title, const char* instruction) {
    const int x = dialogOriginX;
    const int y = dialogOriginY;
    if (title != nullptr) DrawDialogLine(x + 36, y + 36, title, kBlack, JNRF44);
    DrawDialogLine(x + 40, y + 100, kItemListGreeting, kBlack, JNRF24);
    DrawDialogLine(x + 40, y + 136, instruction, kBlack, JNRF24);
}

void DrawNote(int dy, std::int32_t colour, const char* text) {
    DrawDialogLine(dialogOriginX + 750, dialogOriginY + dy, text, colour, JNRF20);
}

// ---- Items, buttons and marks ----

void ListItems(const ItemListRules& rules) {
    int used = 0;
    const int rows = ShopRowsInUse();
    for (int record = 1; record < rows && used < 9; ++record) {
        const ShopRecord& r = shopTable[record];
        if (!rules.offered(r, record)) continue;
        const int n = NextListButton(kItemListOrder, kItemListButtons, &used);
        int picture = ShopIconPicture(r);
        if (picture >= 1 && rules.icon != nullptr) picture = rules.icon(picture);
        const char* refusal = rules.checkAvailability ? rules.refusal(r) : nullptr;
        OfferShopItem(n, record, picture, refusal, true);
        if (rules.usedMarker && record < kShopMarkCount && gD.shopUsed[record] >= 1) keypadButtons[n].marker = 1;
    }
}

// Steps 1, 2, the button range and the button words of one item-list frame.
void BeginItemList(bool phase) {
    ClearDialogLines();
    DrawItemListPanels();
    if (phase) AdvancePhaseOnChange(panelPlace);
    BeginItemListButtons();
}

// Steps 5 to 8: clock, items, recount (2: tea is counted as well), bottom buttons.
void FinishItemList(const ItemListRules& rules, int recount, const char* confirmLabel) {
    static constexpr int kCountedKinds[4] = {21, 22, 23, 8};
    DrawDialogClock();
    ListItems(rules);
    if (recount != 0 && gD.frameInMinute == 1) RecountItemMarks(1, kCountedKinds, recount == 2 ? 4 : 3);
    DeclareItemListConfirmAndBack(confirmLabel);
}

// ---- Station substitutions and refusals ----

int SouthIcon(int icon) { return SouthStationIcon(icon, gD.currentStation); }
int KioskIcon(int icon) { return KioskStationIcon(icon, gD.currentStation); }

const char* AlwaysCannotCarry(const ShopRecord&) { return kCannotCarry; }
const char* CarryOrDrink(const ShopRecord& r) { return r.itemKind == 1 ? kCannotDrink : kCannotCarry; }

// ---- Town shops ----

bool ShopVariantA() {
    return TownShopFacility(StationOrEmpty(gD.currentStation)) == kFacilityTownShopKioskStations;
}

int WalkMinutes() { return StationWord(gD.currentStation, &StationRecord::shopWalkMinutes); }
int VisitMinutes(int base) { return gD.shopVisitCounted != 0 ? base : base + WalkMinutes(); }

bool OfferedShopA(const ShopRecord& r, int) { return TownShopOffers(r, kFacilityTownShopKioskStations, gD.minuteOfDay); }
bool OfferedShopB(const ShopRecord& r, int) { return TownShopOffers(r, kFacilityTownShop, gD.minuteOfDay); }
bool OfferedCoffee(const ShopRecord& r, int) { return CoffeeShopOffers(r, gD.minuteOfDay); }
bool OfferedSecond(const ShopRecord& r, int) { return SecondShopOffers(r, gD.minuteOfDay); }

void SetConfirmPictures(int backdrop, int overlay) {
    gD.sceneBaseShown = backdrop;
    gD.sceneNumberShown = overlay;
    gD.sceneClearedWord = 0;
}

void DrawCarryNotes(int drinkY) {
    char text[128];
    std::snprintf(text, sizeof text, kFoodNote, gD.carryRoom[0], gD.carryRoom[2]);
    DrawNote(20, kNoteColour, text);
    std::snprintf(text, sizeof text, kDrinkNote, gD.carryRoom[1]);
    DrawNote(drinkY, kNoteColour, text);
}

// ---- On board ----

bool OfferedSales(const ShopRecord& r, int) { return SalesOffers(r, OnBoardMomentNow()); }
bool OfferedDining(const ShopRecord& r, int) { return DiningOffers(r, OnBoardMomentNow()); }

// The service has ended: the dialog closes within this frame, its marks are dropped,
// and what it declared is taken back so the rest of the frame runs as without a dialog.
void CloseLapsedDialog(int firstTarget) {
    gD.openDialog = NoDialog;
    for (int n = 0; n < 12; ++n) gD.keypadMarks[n] = 0;
    hitCount = static_cast<std::int16_t>(firstTarget);
    ResetKeypadButtons();
}

}  // namespace

void DrawShopDialog() {
    BeginItemList(true);
    const bool a = ShopVariantA();
    const int overlay = RotationOverlay(6);
    DrawScene(24, 0);
    DrawScene(overlay, 1);
    SetConfirmPictures(24, overlay);
    DrawHeading(a ? "商店" : "商店１", kItemListInstruction);
    DrawCarryNotes(44);
    if (a) DrawNote(68, kNoteColour, "※ カップラーメンはここですぐに喫食します（所要時間：+13分）");
    char text[64];
    std::snprintf(text, sizeof text, "※ 所要時間： %d分", VisitMinutes(a ? 2 : 10));
    DrawNote(92, kTimeNoteColour, text);
    const ItemListRules rules = {a ? OfferedShopA : OfferedShopB, KioskIcon, true, AlwaysCannotCarry, false};
    FinishItemList(rules, 1, kBuyLabel);
}

void DrawCoffeeShopDialog() {
    BeginItemList(true);
    const int cls = StationWord(panelPlace, &StationRecord::stationClass);
    const int overlay = cls == 1 || cls == 2 ? 11 : 10;
    DrawScene(27, 0);
    DrawScene(overlay, 1);
    SetConfirmPictures(27, overlay);
    DrawHeading("喫茶・食堂", kChooseToOrder);
    char text[64];
    std::snprintf(text, sizeof text, "※ 所要時間： %d分～", VisitMinutes(20));
    DrawNote(92, kTimeNoteColour, text);
    const ItemListRules rules = {OfferedCoffee, nullptr, false, AlwaysCannotCarry, false};
    FinishItemList(rules, 0, kOrderLabel);
}

void DrawSecondShopDialog() {
    BeginItemList(true);
    const int overlay = RotationOverlay(7);
    DrawScene(38, 0);
    DrawScene(overlay, 1);
    SetConfirmPictures(38, overlay);
    DrawHeading("商店２", kItemListInstruction);
    char text[64];
    std::snprintf(text, sizeof text, "※ 所要時間： %d分～", VisitMinutes(10));
    DrawNote(92, kTimeNoteColour, text);
    const ItemListRules rules = {OfferedSecond, KioskIcon, true, CarryOrDrink, false};
    FinishItemList(rules, 0, kBuyLabel);
}

void DrawOnBoardSalesDialog() {
    const int firstTarget = hitCount;
    BeginItemList(false);
    const int variant = OnBoardVariant(OnBoardMomentNow());
    static constexpr const char* kTitles[3] = {"車内販売", "連絡船売店", "フェリー売店"};
    static constexpr int kOverlays[3] = {0, 8, 10};
    if (variant >= 0) {
        DrawScene(variant == 0 ? 29 : 24, 0);
        DrawScene(kOverlays[variant], 1);
    }
    DrawHeading(variant >= 0 ? kTitles[variant] : nullptr, kItemListInstruction);
    char text[128];
    std::snprintf(text, sizeof text, kFoodNote, gD.carryRoom[0], gD.carryRoom[2]);
    DrawDialogLine(dialogOriginX + 750, dialogOriginY + 24, text, kOnBoardNoteColour, JNRF24);
    std::snprintf(text, sizeof text, kDrinkNote, gD.carryRoom[1]);
    DrawDialogLine(dialogOriginX + 750, dialogOriginY + 54, text, kOnBoardNoteColour, JNRF24);
    const ItemListRules rules = {OfferedSales, SouthIcon, true, AlwaysCannotCarry, true};
    FinishItemList(rules, 2, kBuyLabel);
    if (SalesLapsed(OnBoardMomentNow())) CloseLapsedDialog(firstTarget);
}

void DrawDiningCarDialog() {
    const int firstTarget = hitCount;
    BeginItemList(false);
    const int variant = OnBoardVariant(OnBoardMomentNow());
    static constexpr const char* kTitles[3] = {"食堂車", "連絡船食堂", "フェリー食堂"};
    static constexpr int kOverlays[3] = {10, 11, 8};
    if (variant >= 0) {
        DrawScene(28, 0);
        if (variant == 0) DrawScene(47, 1);
        DrawScene(kOverlays[variant], 1);
    }
    DrawHeading(variant >= 0 ? kTitles[variant] : nullptr, kChooseToOrder);
    const ItemListRules rules = {OfferedDining, nullptr, false, AlwaysCannotCarry, false};
    FinishItemList(rules, 0, kOrderLabel);
    if (DiningLapsed(OnBoardMomentNow())) CloseLapsedDialog(firstTarget);
}
