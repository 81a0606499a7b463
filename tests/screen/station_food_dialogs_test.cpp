// The kiosk, bento-and-soba and vending-machine dialogs: what each offers on which
// button, the button offers written for the dispatch, the refusals, the confirm and
// back buttons and the recount of the marks.
#include <cstring>

#include "assets/layout.h"
#include "screen_fixture.h"

namespace {

// Fixture for the three food dialogs at railway station 100, with a fixed game date. frameInMinute
// is 0, confirmWord is 1 and every carryRoom entry is 2. Tests add shop records, draw one dialog
// and inspect the offers, the states and the targets.
class FoodDialogTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        PutStation(100, "A", 0, 3);
        gD.currentStation = 100;
        panelPlace = 100;
        SetGameDate(7, 23, 3, 600);
        gD.frameInMinute = 0;
        gD.confirmWord = 1;
        gD.carryRoom[0] = gD.carryRoom[1] = gD.carryRoom[2] = gD.carryRoom[3] = gD.carryRoom[4] = 2;
    }
    int Shop(int type, int station, int open, int close, int kind, int icon = 0, int price = 100) {
        // Shop wraps AddShop with the given type, station and hours. It then sets the item kind,
        // icon, price and name, and returns the record index that the dialogs store in
        // gD.buttonRecord.
        const int r = AddShop(type, station, open, close);
        shopTable[r].itemKind = static_cast<std::int16_t>(kind);
        shopTable[r].iconNumber = static_cast<std::int16_t>(icon);
        shopTable[r].price = price;
        std::strcpy(shopTable[r].nameLine1, "品");
        return r;
    }
    void Draw(int dialog) {
        gD.openDialog = static_cast<s16>(dialog);
        ResetFrameInput();
        DrawDialogFrame();
        // Only the drawer of the requested dialog runs, after the shared frame.
        if (dialog == KioskDialog) DrawKioskDialog();
        if (dialog == BentoSobaDialog) DrawBentoSobaDialog();
        if (dialog == VendingMachineDialog) DrawVendingMachineDialog();
    }
    // The item buttons with a target, in the order of their targets.
    static std::vector<int> EnabledItemButtons() {
        std::vector<int> out;
        for (const Target& t : FrameTargets()) {
            // Each item button n declares command 48 + n twice. The target bound to the button's
            // numpad key is filtered out, so every enabled button appears once, in the order of
            // its targets.
            if (t.command >= 49 && t.command <= 57 && t.key != MapButtonToNumpadKey(t.command - 48)) {
                out.push_back(t.command - 48);
            }
        }
        return out;
    }
};

TEST_F(FoodDialogTest, KioskOffersTheFirstNineOpenRecordsTopRowFirst) {
    std::vector<int> records;
    // Twelve records are open from 6 to 20 with prices 100 to 111. Only the first nine are
    // offered, filling the top row 7, 8, 9 first, so record k ends up on order[k] with a price of
    // 100 + k.
    for (int k = 0; k < 12; ++k) records.push_back(Shop(9, 0, 6, 20, 21, 0, 100 + k));
    Draw(KioskDialog);
    const int order[9] = {7, 8, 9, 4, 5, 6, 1, 2, 3};
    EXPECT_EQ(std::vector<int>(order, order + 9), EnabledItemButtons());
    for (int k = 0; k < 9; ++k) {
        const int n = order[k];
        EXPECT_EQ(records[k], gD.buttonRecord[n]) << n;
        EXPECT_EQ(-1, gD.buttonCode[n]) << n;  // no icon
        char note[32];
        std::snprintf(note, sizeof note, "（%d円）", 100 + k);
        EXPECT_STREQ(note, keypadButtons[n].note) << n;
        EXPECT_STREQ("　", keypadButtons[n].line2) << n;
        const Target expected = {n + 1, 48 + n, 290 + GetWideButtonX(n), 130 + GetWideButtonY(n), 260, 180};
        EXPECT_EQ(expected, TargetsOf(48 + n).at(0)) << n;
    }
    // Back button always, confirm button not without a mark.
    EXPECT_EQ((std::vector<Target>{{52, 46, 1592, 850, 260, 180}, {83, 46, 1592, 850, 260, 180}}), TargetsOf(46));
    EXPECT_TRUE(TargetsOf(48).empty());
    EXPECT_EQ(ButtonNone, keypadButtons[10].state);
    EXPECT_STREQ("　 購　入　す　る", keypadButtons[10].line1);
}

TEST_F(FoodDialogTest, KioskRecordIsOfferedWithinItsHoursOnly) {
    Shop(9, 0, 6, 20, 21);
    struct Case {
        int minute;
        bool offered;
    };
    // Hours 6 to 20 cover minutes 360 to 1200, both ends included, so 359 and 1201 fall outside.
    for (const Case& c : {Case{359, false}, Case{360, true}, Case{1200, true}, Case{1201, false}}) {
        gD.minuteOfDay = static_cast<s16>(c.minute);
        Draw(KioskDialog);
        EXPECT_EQ(c.offered, gD.buttonRecord[7] != 0) << c.minute;
    }
    // The vending machine has no hours.
    const int v = Shop(8, 0, 6, 7, 22);
    gD.minuteOfDay = 1439;
    Draw(VendingMachineDialog);
    EXPECT_EQ(v, gD.buttonRecord[7]);
    EXPECT_EQ(ButtonEnabled, keypadButtons[7].state);
}

TEST_F(FoodDialogTest, RefusedItemsShowWhyAndCannotBePressed) {
    // Three energy drinks refuse the kind-1 item. A carryRoom[0] of 0 refuses the kind-21 item.
    // Only button 9 keeps a target.
    gD.energyDrinkCount = 3;
    gD.carryRoom[0] = 0;
    Shop(9, 0, 0, 24, 1);
    Shop(9, 0, 0, 24, 21);
    Shop(9, 0, 0, 24, 22);
    Draw(KioskDialog);
    EXPECT_STREQ("（これ以上飲めません）", keypadButtons[7].note);
    EXPECT_STREQ("（これ以上持てません）", keypadButtons[8].note);
    EXPECT_EQ(ButtonNone, keypadButtons[7].state);
    EXPECT_EQ(ButtonNone, keypadButtons[8].state);
    EXPECT_EQ(std::vector<int>{9}, EnabledItemButtons());
}

TEST_F(FoodDialogTest, KioskIconsFollowTheStation) {
    struct Case {
        int station, icon, shown;
    };
    for (const Case& c : {Case{854, 215, 242}, Case{858, 215, 243}, Case{872, 215, 243}, Case{860, 215, 217},
                          Case{850, 215, 215}, Case{851, 204, 205}, Case{900, 204, 205}, Case{901, 204, 204}}) {
        // The world and date are reset per case, because PutStation and Shop add to the tables and
        // an earlier station's data must not remain.
        ResetRulesWorld();
        SetGameDate(7, 23, 3, 600);
        gD.carryRoom[0] = 2;
        PutStation(c.station, "B", 0, 3);
        gD.currentStation = static_cast<s16>(c.station);
        Shop(9, 0, 0, 24, 21, c.icon);
        Draw(KioskDialog);
        EXPECT_EQ(c.shown, keypadButtons[7].picture) << c.station;
        EXPECT_EQ(c.shown, gD.buttonCode[7]) << c.station;
    }
}

TEST_F(FoodDialogTest, BentoAndSobaShareTheGrid) {
    stationTable[100].bentoSobaKind = 3;
    std::vector<int> bento;
    // Seven bento records at station 100 fill 7, 8, 9, 4, 5, 6, then 3. Station 101's seller is
    // skipped. The soba records start on button 2, and the fifth one goes to button 1. The used
    // record bento[1] gives button 8 marker 1.
    for (int k = 0; k < 7; ++k) bento.push_back(Shop(7, 100, 6, 20, 21));
    Shop(7, 101, 6, 20, 21);  // another station's seller
    std::vector<int> soba;
    for (int k = 0; k < 6; ++k) soba.push_back(Shop(10, 0, 0, 0, 0, 240));
    gD.shopUsed[bento[1]] = 1;
    Draw(BentoSobaDialog);
    const int bentoButtons[7] = {7, 8, 9, 4, 5, 6, 3};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(bento[k], gD.buttonRecord[bentoButtons[k]]) << k;
    EXPECT_EQ(soba[0], gD.buttonRecord[2]);
    EXPECT_EQ(soba[4], gD.buttonRecord[1]);  // the container
    EXPECT_EQ(1, keypadButtons[8].marker);
    EXPECT_EQ(-1, keypadButtons[7].marker);
    // No soba marked: the container shows its price but has no target.
    EXPECT_EQ(ButtonNone, keypadButtons[1].state);
    EXPECT_STREQ("（100円）", keypadButtons[1].note);
    EXPECT_TRUE(TargetsOf(49).empty());
    // Marking the soba on button 2 enables the container on button 1 and gives it its two targets.
    gD.keypadMarks[2] = 1;
    Draw(BentoSobaDialog);
    EXPECT_EQ(ButtonEnabled, keypadButtons[1].state);
    EXPECT_EQ(2u, TargetsOf(49).size());
}

TEST_F(FoodDialogTest, SobaIconsAreLoweredAtOneStation) {
    stationTable[100].bentoSobaKind = 1;
    Shop(10, 0, 0, 0, 0, 231);
    Shop(10, 0, 0, 0, 0, 230);
    Draw(BentoSobaDialog);
    EXPECT_EQ(231, gD.buttonCode[2]);
    // At station 459 the first soba icon is changed from 231 to 226, while 230 stays as it is.
    PutStation(459, "C", 0, 3).bentoSobaKind = 1;
    gD.currentStation = 459;
    Draw(BentoSobaDialog);
    EXPECT_EQ(226, gD.buttonCode[2]);
    EXPECT_EQ(230, gD.buttonCode[3]);
}

TEST_F(FoodDialogTest, RecountKeepsTheHigherButtonsWithinTheCarryRoom) {
    gD.carryRoom[0] = 1;
    // With room for one, both marked buttons 7 and 2 cannot stay. The recount runs only when
    // frameInMinute is 1: it keeps button 7, drops button 2 and leaves pickCount[0] at 1.
    for (int k = 0; k < 8; ++k) Shop(9, 0, 0, 24, 21);  // buttons 7, 8, 9, 4, 5, 6, 1, 2
    gD.keypadMarks[7] = 1;
    gD.keypadMarks[2] = 1;
    gD.frameInMinute = 0;
    Draw(KioskDialog);
    EXPECT_EQ(1, gD.keypadMarks[2]);  // no recount outside the first frame of a minute
    gD.frameInMinute = 1;
    Draw(KioskDialog);
    EXPECT_EQ(1, gD.keypadMarks[7]);
    EXPECT_EQ(0, gD.keypadMarks[2]);
    EXPECT_EQ(1, gD.pickCount[0]);
}

TEST_F(FoodDialogTest, BentoRecountDropsAContainerWithoutSoba) {
    stationTable[100].bentoSobaKind = 1;
    for (int k = 0; k < 5; ++k) Shop(10, 0, 0, 0, 0);
    // Marking the container while no soba is marked is undone by the recount, and pickCount[4]
    // becomes -1.
    gD.keypadMarks[1] = 1;
    gD.frameInMinute = 1;
    Draw(BentoSobaDialog);
    EXPECT_EQ(0, gD.keypadMarks[1]);
    EXPECT_EQ(-1, gD.pickCount[4]);
}

TEST_F(FoodDialogTest, ConfirmButtonFollowsTheConfirmWordAndItsPress) {
    Shop(8, 0, 0, 0, 22);
    // confirmWord 2 gives the confirm command 48 two targets on the button 10 area. While 48 is
    // pending, the button shows as pressed and has no targets.
    gD.confirmWord = 2;
    Draw(VendingMachineDialog);
    EXPECT_EQ((std::vector<Target>{{11, 48, 1040, 850, 536, 135}, {82, 48, 1040, 850, 536, 135}}), TargetsOf(48));
    PendingCommand = 48;
    Draw(VendingMachineDialog);
    EXPECT_EQ(ButtonPressed, keypadButtons[10].state);
    EXPECT_TRUE(TargetsOf(48).empty());
    // An item button is declared again while its own command is pending.
    PendingCommand = 55;
    Draw(VendingMachineDialog);
    EXPECT_EQ(ButtonEnabled, keypadButtons[7].state);
}

TEST_F(FoodDialogTest, ClockRaisesFramesPerMinute) {
    gD.framesPerMinute = 0;
    // The draw raises a framesPerMinute of 0 to 1 even when frameInMinute is not 0.
    gD.frameInMinute = 5;
    Draw(VendingMachineDialog);
    EXPECT_EQ(1, gD.framesPerMinute);
}

TEST_F(FoodDialogTest, OffersAreClearedEveryFrame) {
    const int r = Shop(9, 0, 6, 20, 21, 207);
    Draw(KioskDialog);
    EXPECT_EQ(r, gD.buttonRecord[7]);
    EXPECT_EQ(207, gD.buttonCode[7]);
    // Minute 1300 is past the record's closing hour, so the second draw offers nothing. The values
    // from the first frame must be gone from all twelve slots.
    gD.minuteOfDay = 1300;
    Draw(KioskDialog);
    for (int n = 0; n < 12; ++n) {
        EXPECT_EQ(0, gD.buttonRecord[n]) << n;
        EXPECT_EQ(0, gD.buttonCode[n]) << n;
    }
}

TEST_F(FoodDialogTest, KioskStepsTheOverlayPhaseAtANewPlace) {
    gD.scenePhase = 0;
    gD.scenePhaseInput = 0;
    // The phase steps once at the kiosk and then stays at 1, both on a second kiosk draw and on a
    // vending-machine draw.
    Draw(KioskDialog);
    EXPECT_EQ(1, gD.scenePhase);
    Draw(KioskDialog);
    EXPECT_EQ(1, gD.scenePhase);
    Draw(VendingMachineDialog);
    EXPECT_EQ(1, gD.scenePhase);
}

}  // namespace
