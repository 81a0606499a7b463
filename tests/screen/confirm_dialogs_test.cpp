// The confirm dialog's three variants and the stamp-and-photo result dialog: the
// lines drawn, the scratch leg of a move beyond a junction, the targets, and the
// shared input step in whole frames (keys, clicks and the hovered cancel button).
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "rules/fares.h"
#include "screen/dialog_lines.h"
#include "screen/picture_caches.h"
#include "shell/main_loop.h"
#include "screen_fixture.h"

namespace {

// The origin the small confirm and result dialogs use. All offsets below are measured from it.
constexpr int kOx = 936;
constexpr int kOy = 240;

class ConfirmDialogsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SetGameDate(8, 1, 2, 700);
        gD.situation = OutsideGates;
        gD.actionPanel = TownPanel;
        gD.currentStation = 100;
        PutStation(100, "駅", 0, 5).shopWalkMinutes = 8;
        PutStation(200, "遠町");
        townClosingMinute = 1400;
        ClearDialogWords();
    }
    // Opens the dialog, resets the frame input, places the origin and the panel station, then
    // draws the dialog. The draw fills dialogLines and the frame targets that the tests read.
    void Section(int dialog) {
        gD.openDialog = static_cast<s16>(dialog);
        ResetFrameInput();
        dialogOriginX = kOx;
        dialogOriginY = kOy;
        panelPlace = gD.currentStation;
        if (dialog == ConfirmDialog) DrawConfirmDialog();
        if (dialog == StampPhotoResultDialog) DrawStampPhotoResultDialog();
    }
    // Marks button n as chosen with value 1, the only value the confirm dialog counts, and stores
    // its record and code.
    static void Mark(int n, int record, int code = 0) {
        gD.keypadMarks[n] = 1;
        gD.buttonRecord[n] = static_cast<s16>(record);
        gD.buttonCode[n] = static_cast<s16>(code);
    }
    // Looks only at the left text column, kOx + 544, and returns an empty string when no line sits
    // at that height. The empty-word case of StampAndPhotoTexts relies on that.
    static std::string LineAt(int dy) {
        for (int i = 0; i < dialogLineCount; ++i) {
            if (dialogLines[i].x == kOx + 544 && dialogLines[i].y == kOy + dy) return dialogLines[i].text;
        }
        return "";
    }
    static std::uint32_t Pixel(int x, int y) {
        std::uint32_t p = 0;
        KitGetPicturePixel(KitBackBuffer(), x, y, &p);
        return p & 0xFFFFFFu;
    }
};

TEST_F(ConfirmDialogsTest, PurchaseListsTheMarkedItemsWithTheirTime) {
    const int prices[3] = {300, 1200, 80};
    const int minutes[3] = {10, 30, 5};
    for (int i = 0; i < 3; ++i) {
        const int r = AddShop(11, 0, 0, 24);
        std::strcpy(shopTable[r].nameLine1, "弁当");
        std::strcpy(shopTable[r].nameLine2, std::to_string(i).c_str());
        shopTable[r].price = prices[i];
        shopTable[r].useMinutes = static_cast<std::int16_t>(minutes[i]);
        Mark(7 + i, r);
    }
    gD.keypadMarks[5] = 2;  // only the value 1 counts
    gD.buttonRecord[5] = 1;
    struct Case {
        int from, walkDone;
        const char* title;
        const char* second;
        const char* time;
    };
    const Case cases[] = {
        {ShopDialog, 0, "購入確認", "以下の品物を購入します", "　（所要時間  38分）"},
        {SecondShopDialog, 1, "購入確認", "以下の品物を購入します", "　（所要時間  30分）"},
        {CoffeeShopDialog, 0, "注文確認", "以下のメニューを喫食します", "　（所要時間  38分）"},
    };
    // The items take 10, 30 and 5 minutes, and the dialog shows 38. That is the longest item, 30,
    // plus the station's 8 shop-walk minutes. With shopVisitCounted set, the walk is left out and
    // 30 remains. The price stands right-aligned so that it ends at kOx + 930.
    for (const Case& c : cases) {
        gD.returnDialog = static_cast<s16>(c.from);
        gD.shopVisitCounted = static_cast<s16>(c.walkDone);
        Section(ConfirmDialog);
        EXPECT_EQ(c.title, LineAt(40));
        EXPECT_EQ(c.second, LineAt(110));
        EXPECT_EQ("・ 弁当0", LineAt(150));
        EXPECT_EQ("・ 弁当1", LineAt(184));
        EXPECT_EQ("・ 弁当2", LineAt(218));
        const DialogLine* price = FindDialogLine("：  300円");
        ASSERT_NE(nullptr, price);
        EXPECT_EQ(kOx + 930 - DialogTextWidth("：  300円", JNRF24), price->x);
        EXPECT_EQ(kOy + 150, price->y);
        EXPECT_NE(nullptr, FindDialogLine("： 1200円"));
        EXPECT_EQ(c.time, LineAt(252));
        EXPECT_EQ("よろしいですか？", LineAt(296));
    }
}

// Choice 1 is the bath, 2 the laundry and 3 both. Bath kind 1 shows 250 yen and 40 minutes, kind 2
// shows 700 yen and 60 minutes, and the laundry shows 400 yen and 120 minutes. The walk adds 8
// until shopVisitCounted is set, so both together show 128, the laundry plus the walk. With
// laundryBag 0, a dark red warning row follows; every list ends with the question 10 pixels lower.
TEST_F(ConfirmDialogsTest, FacilityUseRowsByTheChoice) {
    struct Case {
        int choice, bathKind, walkDone, laundry;
        std::vector<std::string> rows;  // from y 150, 34 apart; then the question 10 below
    };
    const Case cases[] = {
        {3, 1, 0, 0,
         {"・ 銭湯　　　　　　　　： 250円", "・ コインランドリー　　： 400円", " （所要時間 128分）洗剤・乾燥込",
          " 【なお、洗濯物を持っていません】"}},
        {1, 2, 0, 1, {"・ 温泉　　　　　　　　： 700円", "　（所要時間  68分）"}},
        {1, 1, 1, 1, {"・ 銭湯　　　　　　　　： 250円", "　（所要時間  40分）"}},
        {2, 1, 1, 1, {"・ コインランドリー　　： 400円", " （所要時間 120分）洗剤・乾燥込"}},
    };
    gD.returnDialog = 0;
    for (const Case& c : cases) {
        stationTable[100].bathKind = static_cast<std::int16_t>(c.bathKind);
        gD.townService = static_cast<s16>(c.choice);
        gD.shopVisitCounted = static_cast<s16>(c.walkDone);
        gD.laundryBag = static_cast<s16>(c.laundry);
        Section(ConfirmDialog);
        EXPECT_EQ("利用確認", LineAt(40));
        EXPECT_EQ("以下を利用します", LineAt(110));
        int y = 150;
        for (const std::string& row : c.rows) {
            EXPECT_EQ(row, LineAt(y)) << c.choice;
            y += 34;
        }
        EXPECT_EQ("よろしいですか？", LineAt(y + 10)) << c.choice;
        const DialogLine* warning = FindDialogLine(" 【なお、洗濯物を持っていません】");
        EXPECT_EQ(c.laundry == 0, warning != nullptr);
        if (warning != nullptr) {
            EXPECT_EQ(MakeColor(192, 0, 0), warning->colour);
        }
        EXPECT_EQ(MakeColor(0, 0, 128), FindDialogLine(c.rows[0].c_str())->colour);
        const std::string& time = c.rows[c.choice == 3 ? 2 : 1];
        EXPECT_EQ(MakeColor(160, 0, 0), FindDialogLine(time.c_str())->colour);
    }
}

// Record 230 is shown as 23.0 km, with a walk of about 329 minutes. trainArrivesHere picks the
// variant, 0 for walking and 1 for the taxi. The single fare band covers 230, so EstimateTaxiFare
// gives 5430.
TEST_F(ConfirmDialogsTest, MoveOnFootAndByTaxi) {
    gD.actionPanel = WalkTaxiPanel;
    gD.nextStation = 200;
    AddBandFareRow(100000, 100000, 5430);
    Mark(4, 230);
    gD.trainArrivesHere = 0;
    Section(ConfirmDialog);
    EXPECT_EQ("徒歩移動", LineAt(40));
    EXPECT_EQ("遠町 までは 23.0 kmです", LineAt(110));
    EXPECT_EQ("約 329 分かかる見込みです", LineAt(150));
    EXPECT_EQ("よろしいですか？", LineAt(190));
    gD.trainArrivesHere = 1;
    Section(ConfirmDialog);
    EXPECT_EQ("タクシー移動", LineAt(40));
    EXPECT_EQ("約 " + std::to_string(EstimateTaxiFare(230)) + " 円かかる見込みです", LineAt(150));
    EXPECT_EQ("約 5430 円かかる見込みです", LineAt(150));
}

// With code 0 the dialog sets walkSegment to 0 and leaves segmentTable[0] unchanged. With code 412
// it sets walkSegment to 412 and fills segmentTable[0] as a leg from the current station, 100, to
// nextStation, 200, using record 150 as its length.
TEST_F(ConfirmDialogsTest, MoveBeyondAJunctionWritesTheScratchLeg) {
    gD.actionPanel = WalkTaxiPanel;
    gD.nextStation = 200;
    walkSegment = 77;
    Mark(3, 150);
    Section(ConfirmDialog);
    EXPECT_EQ(0, walkSegment);
    EXPECT_EQ(0, segmentTable[0].toStation);  // a direct destination leaves the leg alone
    Mark(3, 150, 412);
    Section(ConfirmDialog);
    EXPECT_EQ(412, walkSegment);
    EXPECT_EQ(100, segmentTable[0].fromStation);
    EXPECT_EQ(200, segmentTable[0].toStation);
    EXPECT_EQ(150, segmentTable[0].length);
}

// The OK button's two key targets give 201 over its 180 by 100 rectangle, and key target 1 gives
// 202. In the confirm dialog, key 1 has the cancel rectangle at kOx + 750. In the result dialog
// its rectangle is empty, so only the key works there.
TEST_F(ConfirmDialogsTest, TargetsOfTheTwoSmallDialogs) {
    Section(ConfirmDialog);
    EXPECT_EQ((std::vector<Target>{{28, 201, kOx + 540, kOy + 410, 180, 100},
                                   {156, 201, kOx + 540, kOy + 410, 180, 100},
                                   {1, 202, kOx + 750, kOy + 410, 180, 100}}),
              FrameTargets());
    Section(StampPhotoResultDialog);
    EXPECT_EQ((std::vector<Target>{{28, 201, kOx + 540, kOy + 410, 180, 100},
                                   {156, 201, kOx + 540, kOy + 410, 180, 100},
                                   {1, 202, 0, 0, 0, 0}}),
              FrameTargets());
}

// Word 1 draws the stamp texts and word 2 the photo texts. Word 0 draws neither, and the yellow
// picture area at (35, 35) appears only when a word is set.
TEST_F(ConfirmDialogsTest, StampAndPhotoTexts) {
    struct Case {
        int word;
        const char* title;
        const char* line;
    };
    for (const Case& c : {Case{1, "スタンプ", "スタンプを押印しました"}, Case{2, "記念撮影", "記念写真を撮影しました"},
                          Case{0, "", ""}}) {
        gD.confirmWord = c.word;
        KitClearDrawTarget();
        Section(StampPhotoResultDialog);
        EXPECT_EQ(c.title, LineAt(40));
        EXPECT_EQ(c.line, LineAt(110));
        const std::uint32_t yellow = static_cast<std::uint32_t>(MakeColor(255, 255, 192));
        EXPECT_EQ(c.word != 0, Pixel(kOx + 35, kOy + 35) == yellow) << c.word;
    }
}

// The photo keeps its 450 x 240 shape inside the yellow picture area: it covers
// (45, 150) to (495, 390) of the dialog and nothing around it.
TEST_F(ConfirmDialogsTest, PhotoResultShowsThePhotoInItsRectangle) {
    // The picture is opaque and exactly the 450 by 240 area, so its four corner pixels show its
    // colour. The handle stored for station 100 is put back afterwards.
    std::vector<std::uint32_t> pixels(450 * 240, 0xFF2040C0u);  // drawn without scaling
    const std::int32_t kept = stationPhotos[100];
    stationPhotos[100] = KitCreatePictureFromPixels(450, 240, pixels.data(), 450, 1);
    gD.confirmWord = 2;
    KitClearDrawTarget();
    Section(StampPhotoResultDialog);
    const std::uint32_t photo = 0x2040C0u;
    const std::uint32_t yellow = static_cast<std::uint32_t>(MakeColor(255, 255, 192)) & 0xFFFFFFu;
    for (const auto& [dx, dy] : {std::pair{45, 150}, std::pair{494, 150}, std::pair{45, 389}, std::pair{494, 389}}) {
        EXPECT_EQ(photo, Pixel(kOx + dx, kOy + dy)) << dx << "," << dy;
    }
    for (const auto& [dx, dy] : {std::pair{44, 200}, std::pair{495, 200}, std::pair{200, 149}, std::pair{200, 390}}) {
        EXPECT_EQ(yellow, Pixel(kOx + dx, kOy + dy)) << dx << "," << dy;
    }
    KitDeletePicture(stationPhotos[100]);
    stationPhotos[100] = kept;
}

// Unlike the keypad buttons, these keys give their command in the release frame itself and leave
// PressCountdown at 0. The click at (600, 450) falls inside the OK rectangle; the one at (800,
// 450) falls where only the confirm dialog has a cancel rectangle.
TEST_F(ConfirmDialogsTest, KeysAndClicksGiveTheirCommandInTheSameFrame) {
    struct Case {
        int dialog;
        SDL_Scancode key;
        int command;
    };
    const Case cases[] = {{ConfirmDialog, SDL_SCANCODE_RETURN, 201},
                          {ConfirmDialog, SDL_SCANCODE_KP_ENTER, 201},
                          {ConfirmDialog, SDL_SCANCODE_ESCAPE, 202},
                          {StampPhotoResultDialog, SDL_SCANCODE_ESCAPE, 202},
                          {StampPhotoResultDialog, SDL_SCANCODE_RETURN, 201}};
    for (const Case& c : cases) {
        gD.openDialog = static_cast<s16>(c.dialog);
        PushKey(c.key, true);
        EXPECT_EQ(-1, Frame());
        PushKey(c.key, false);
        EXPECT_EQ(c.command, Frame()) << c.dialog;
        EXPECT_EQ(0, PressCountdown);
    }
    gD.openDialog = StampPhotoResultDialog;
    Click(kOx + 600, kOy + 450);
    EXPECT_EQ(201, Frame());
    Click(kOx + 800, kOy + 450);  // no cancel button to click in the result dialog
    EXPECT_EQ(-1, Frame());
    gD.openDialog = ConfirmDialog;
    Click(kOx + 800, kOy + 450);
    EXPECT_EQ(202, Frame());
}

// With the mouse far away, the result dialog's cancel button is not drawn hovered. At (20, 550),
// the box the test name calls the menu escape box, it is. In the confirm dialog, hovering OK
// lights only OK, and cancel keeps its enabled colour 160, 160, 250.
TEST_F(ConfirmDialogsTest, HoveringTheMenuEscapeBoxShowsTheHoveredCancelButton) {
    const std::uint32_t hover = static_cast<std::uint32_t>(MakeColor(208, 208, 255));
    gD.openDialog = StampPhotoResultDialog;
    KitSetMousePosition(1900, 1000);
    Frame();
    EXPECT_NE(hover, Pixel(kOx + 760, kOy + 420));
    KitSetMousePosition(20, 550);
    Frame();
    EXPECT_EQ(hover, Pixel(kOx + 760, kOy + 420));
    gD.openDialog = ConfirmDialog;
    KitSetMousePosition(kOx + 600, kOy + 450);
    Frame();
    EXPECT_EQ(hover, Pixel(kOx + 560, kOy + 420));
    EXPECT_EQ(static_cast<std::uint32_t>(MakeColor(160, 160, 250)), Pixel(kOx + 760, kOy + 420));
}

}  // namespace
