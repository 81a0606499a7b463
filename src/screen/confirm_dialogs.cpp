// The small dialogs with a proceed and a cancel button: the confirmation of a walk or
// taxi move, of a town-shop purchase and of a bath or laundry visit, and the result
// of a stamp or commemorative photo; and the input step the two dialogs share.
#include <cstdint>
#include <cstdio>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "data/game_state.h"
#include "data/journey_words.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "rules/fares.h"
#include "rules/notify.h"
#include "rules/table_access.h"
#include "rules/timetable.h"
#include "screen/dialog_lines.h"
#include "screen/journey_screen.h"
#include "screen/picture_caches.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

namespace {

// Colours of the two dialogs' text. kHoverBox repaints the proceed or cancel button while the
// mouse is over it, in ConfirmDialogInput.
constexpr std::int32_t kBlack = MakeColor(0, 0, 0);
constexpr std::int32_t kRowColour = MakeColor(0, 0, 128);
constexpr std::int32_t kTimeColour = MakeColor(160, 0, 0);
constexpr std::int32_t kWarningColour = MakeColor(192, 0, 0);
constexpr std::int32_t kHoverBox = MakeColor(208, 208, 255);

// Key codes passed to AppendTarget. Return and keypad Enter both register command 201, and Escape
// registers 202; ConfirmDialogInput matches those numbers after subtracting 1000 from a hover
// result.
constexpr int kReturnKey = 28;
constexpr int kPadEnterKey = 156;
constexpr int kEscapeKey = 1;

const char* const kQuestion = "よろしいですか？";

// Every position in these dialogs is relative to the origin that DrawDialogFrame sets (936,240 for
// the confirm and stamp/photo dialogs), so the frame must be drawn first in the frame.
int Ox() { return dialogOriginX; }
int Oy() { return dialogOriginY; }

// A 480-pixel square filled with a pale colour; a scene picture stretched over the same square
// covers it.
void DrawPictureArea() {
    KitDrawBox(Ox() + 30, Oy() + 30, Ox() + 510, Oy() + 510, MakeColor(255, 255, 192), 1);
}

// Numbers outside 1..kScenePictureCount-1 draw nothing, so 0 leaves only the pale square.
void DrawSceneOverArea(int number, int transparent) {
    if (number < 1 || number >= kScenePictureCount) return;
    KitDrawPictureStretched(Ox() + 30, Oy() + 30, Ox() + 510, Oy() + 510, ScenePictureTable[number], transparent);
}

// Text rows start at x+544, just right of the picture square; dy is measured from the dialog's
// top.
void Line(int dy, const char* text, std::int32_t colour = kBlack, int font = JNRF24) {
    DrawDialogLine(Ox() + 544, Oy() + dy, text, colour, font);
}

void DrawProceedButton(std::int32_t box) { DrawDialogKeyButton(540, box, "Enter", "すすむ"); }

// Return and keypad Enter share command 201 and the same 180x100 rectangle under the proceed
// button, so either key or a click there proceeds.
void AppendProceedTargets() {
    AppendTarget(kReturnKey, 201, Ox() + 540, Oy() + 410, 180, 100);
    AppendTarget(kPadEnterKey, 201, Ox() + 540, Oy() + 410, 180, 100);
}

// Reads any int16 field of a station through a pointer to member; an unknown station yields 0, so
// class, walk minutes and bath kind all fall back to 0.
int StationWord(int place, std::int16_t StationRecord::*field) {
    const StationRecord* s = StationAt(place);
    return s != nullptr ? s->*field : 0;
}

// ---- Move ----

int WalkPicture() {
    const int st = gD.currentStation;
    const int seg = gD.currentSegment;
    const int cls = StationWord(st, &StationRecord::stationClass);
    int p = 60;
    if (cls == 1 || cls == 2) p = 59;
    if (seg == 259) p = 62;
    if (st >= 1001 && st <= 1020) p = 76;
    if ((st >= 1021 && st <= 1030) || gD.nextStation == 1022) p = 71;
    if (st == 2 || st == 56 || st == 58 || st == 136 || st == 989) p = 74;
    if (seg >= 521 && seg <= 560) p = 74;
    if (st == 57 || st == 249 || st == 1 || st == 82) p = 73;
    if (seg >= 501 && seg <= 520) p = 76;
    if (st == 1003 || st == 1004 || st == 1005 || st == 1011) p = 75;
    if (seg >= 521 && seg <= 525) p = 71;
    if (seg >= 531 && seg <= 544) p = 72;
    if (seg == 550) p = 81;
    if (seg == 551) p = 83;
    return p;
}

void DrawMoveConfirm() {
    bool marked = false;
    int distance = 0;
    // The last marked keypad slot decides the distance and walkSegment. Record 0 of the segment
    // table is filled with this move's ends and length only when that slot carries a code of 1 or
    // more.
    for (int n = 0; n < 12; ++n) {
        if (gD.keypadMarks[n] != 1) continue;
        marked = true;
        walkSegment = 0;
        distance = gD.buttonRecord[n];
        if (gD.buttonCode[n] >= 1) {
            SegmentRecord* scratch = SegmentAtForWrite(0);
            if (scratch != nullptr) {
                scratch->fromStation = gD.currentStation;
                scratch->toStation = gD.nextStation;
                scratch->length = distance;
            }
            walkSegment = gD.buttonCode[n];
        }
    }
    // Without a chosen destination there is nothing to confirm but the buttons.
    if (!marked) return;
    const bool taxi = gD.trainArrivesHere == 1;
    DrawSceneOverArea(taxi ? 61 : WalkPicture(), 0);
    Line(40, taxi ? "タクシー移動" : "徒歩移動", kBlack, JNRF36);
    char text[128];
    // Distance is in tenths of a kilometre: 37 prints as 3.7.
    std::snprintf(text, sizeof text, "%s までは %d.%d kmです", StationName(gD.nextStation).s, distance / 10,
                  distance % 10);
    Line(110, text);
    if (taxi) {
        std::snprintf(text, sizeof text, "約 %d 円かかる見込みです", EstimateTaxiFare(distance));
    } else {
        // Walking minutes for 37 tenths: 3700 / 70 = 52, plus 1 gives 53.
        std::snprintf(text, sizeof text, "約 %d 分かかる見込みです", distance * 100 / 70 + 1);
    }
    Line(150, text);
    Line(190, kQuestion);
}

// ---- Purchase ----

void DrawPurchaseConfirm() {
    AdvancePhaseOnChange(panelPlace);
    // The base scene is drawn opaque and the scene number is drawn over it with transparency.
    DrawSceneOverArea(gD.sceneBaseShown, 0);
    DrawSceneOverArea(gD.sceneNumberShown, 1);
    const bool coffee = gD.returnDialog == CoffeeShopDialog;
    Line(40, coffee ? "注文確認" : "購入確認", kBlack, JNRF36);
    Line(110, coffee ? "以下のメニューを喫食します" : "以下の品物を購入します");
    int y = 150;
    int longest = 0;
    const int rows = ShopRowsInUse();
    for (int n = 0; n < 12; ++n) {
        if (gD.keypadMarks[n] != 1) continue;
        const int record = gD.buttonRecord[n];
        // Marked slots whose record lies outside 1..ShopRowsInUse()-1, or with no table loaded,
        // are skipped silently.
        if (shopTable == nullptr || record < 1 || record >= rows) continue;
        const ShopRecord& r = shopTable[record];
        char text[128];
        std::snprintf(text, sizeof text, "・ %s%s", CopyTableText(r.nameLine1, sizeof r.nameLine1).s,
                      CopyTableText(r.nameLine2, sizeof r.nameLine2).s);
        Line(y, text, kRowColour);
        std::snprintf(text, sizeof text, "：%5d円", static_cast<int>(r.price));
        // Subtracting the text width right-aligns each price at x+930.
        DrawDialogLine(Ox() + 930 - DialogTextWidth(text, JNRF24), Oy() + y, text, kRowColour, JNRF24);
        y += 34;
        if (r.useMinutes > longest) longest = r.useMinutes;
    }
    const int walk = StationWord(gD.currentStation, &StationRecord::shopWalkMinutes);
    // The time is the longest single item, not the sum, plus the station's walk only while
    // shopVisitCounted is 0. Items of 15 and 30 minutes with a 10-minute walk give 40.
    const int t = gD.shopVisitCounted == 0 ? longest + walk : longest;
    char text[64];
    std::snprintf(text, sizeof text, "　（所要時間  %d分）", t);
    Line(y, text, kTimeColour);
    Line(y + 44, kQuestion);
}

// ---- Facility use ----

void DrawFacilityUseConfirm() {
    const int st = gD.currentStation;
    const int bath = StationWord(st, &StationRecord::bathKind);
    const int walk = StationWord(st, &StationRecord::shopWalkMinutes);
    const bool walked = gD.shopVisitCounted != 0;
    DrawSceneOverArea(51, 0);
    if (bath == 2) DrawSceneOverArea(64, 0);
    Line(40, "利用確認", kBlack, JNRF36);
    Line(110, "以下を利用します");
    int y = 150;
    char text[64];
    // Captures y by reference so each row moves the next one 34 pixels down.
    auto row = [&y](const char* t, std::int32_t colour) {
        Line(y, t, colour);
        y += 34;
    };
    // Bath kind 1 takes the 250 yen row; any other kind, including 0 for an unknown station, takes
    // the 700 yen row.
    const bool publicBath = bath == 1;
    auto bathRow = [&] {
        row(publicBath ? "・ 銭湯　　　　　　　　： 250円" : "・ 温泉　　　　　　　　： 700円", kRowColour);
    };
    auto laundryRows = [&] {
        row("・ コインランドリー　　： 400円", kRowColour);
        if (walked) {
            row(" （所要時間 120分）洗剤・乾燥込", kTimeColour);
        } else {
            // With an 8-minute walk not yet counted, this shows 128 minutes.
            std::snprintf(text, sizeof text, " （所要時間 %d分）洗剤・乾燥込", 120 + walk);
            row(text, kTimeColour);
        }
        if (gD.laundryBag == 0) row(" 【なお、洗濯物を持っていません】", kWarningColour);
    };
    // Service 1 is bath only, 2 laundry only with its own picture, 3 both; for 3 the bath row has
    // no time line, so only the laundry time shows. Other values draw just the heading and the
    // question.
    const int choice = gD.townService;
    if (choice == 1) {
        bathRow();
        if (walked) {
            row(publicBath ? "　（所要時間  40分）" : "　（所要時間  60分）", kTimeColour);
        } else {
            std::snprintf(text, sizeof text, "　（所要時間  %d分）", (publicBath ? 40 : 60) + walk);
            row(text, kTimeColour);
        }
    } else if (choice == 2) {
        DrawSceneOverArea(65, 0);
        laundryRows();
    } else if (choice == 3) {
        bathRow();
        laundryRows();
    }
    Line(y + 10, kQuestion);
}

}  // namespace

void DrawConfirmDialog() {
    ClearDialogLines();
    DrawPictureArea();
    // The walk/taxi panel takes priority. Otherwise a shop return dialog selects the purchase text
    // and 0 selects facility use; any other value draws only the buttons.
    if (gD.actionPanel == WalkTaxiPanel) {
        DrawMoveConfirm();
    } else {
        const int from = gD.returnDialog;
        if (from == ShopDialog || from == CoffeeShopDialog || from == SecondShopDialog) {
            DrawPurchaseConfirm();
        } else if (from == 0) {
            DrawFacilityUseConfirm();
        }
    }
    DrawProceedButton(MakeColor(182, 182, 255));
    DrawDialogKeyButton(750, MakeColor(160, 160, 250), "Esc", "やめる");
    AppendProceedTargets();
    // The cancel target covers the Esc button at x+750 and raises command 202.
    AppendTarget(kEscapeKey, 202, Ox() + 750, Oy() + 410, 180, 100);
}

void DrawStampPhotoResultDialog() {
    ClearDialogLines();
    const int word = gD.confirmWord;
    if (word == 1) {
        DrawPictureArea();
        // An on-board stamp station, when set (0 or more), replaces the current station.
        const int place = onBoardStampStation >= 0 ? onBoardStampStation : gD.currentStation;
        KitDrawPictureStretched(Ox() + 45, Oy() + 45, Ox() + 495, Oy() + 495, StampPicture(place), 0);
        Line(40, "スタンプ", kBlack, JNRF36);
        Line(110, "スタンプを押印しました");
    } else if (word == 2) {
        DrawPictureArea();
        const int place = gD.currentStation;
        // The photo is drawn only for a station index in range with a loaded picture, in a shorter
        // band (150..390) than the stamp.
        if (place >= 0 && place < kPlaceCount && stationPhotos[place] >= 1) {
            KitDrawPictureStretched(Ox() + 45, Oy() + 150, Ox() + 495, Oy() + 390, stationPhotos[place], 0);
        }
        Line(40, "記念撮影", kBlack, JNRF36);
        Line(110, "記念写真を撮影しました");
    }
    DrawProceedButton(MakeColor(182, 182, 255));
    AppendProceedTargets();
    // Escape is registered with an empty rectangle, since this dialog draws no Esc button.
    AppendTarget(kEscapeKey, 202, 0, 0, 0, 0);
}

// Results 1000..1999 are hovers, which repaint the button under the mouse; 0..999 are commands
// left in PendingCommand; anything else is ignored. The timetable's hovered row is cleared on
// every call.
void ConfirmDialogInput() {
    const int r = PollInputCommand(0, 0, &frameHitTable);
    departureHover = -1;
    if (r >= 1000 && r < 2000) {
        const int c = r - 1000;
        if (c == 201) DrawProceedButton(kHoverBox);
        if (c == 202) DrawDialogKeyButton(750, kHoverBox, "Esc", gD.openDialog == StampPhotoResultDialog ? "戻　る" : "やめる");
    } else if (r >= 0 && r < 1000) {
        PendingCommand = r;
    }
}
