/*
 * Tests the row of twelve item slots: BuildItemSlots fills itemSlots from the carried items in gD
 * and registers one target per enabled slot, and DrawItemSlotRow draws the row with its expiry
 * bubbles. Each test sets gD and calls ResetFrameInput before BuildItemSlots, so targets of an
 * earlier build are gone, then reads itemSlots and FrameTargets. The overlay and dialog tests run
 * whole frames through Frame with clicks and mouse positions.
 */
#include <vector>

#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "screen_fixture.h"

namespace {

using ItemRowTest = ScreenTest;

// An item whose expiry is ten minutes away or less shows the warning bubble above its
// slot; one with more time left, or one that does not expire, shows none.
TEST_F(ItemRowTest, ExpiryWarningInTheLastTenMinutes) {
    // PartsCutouts[6] is shared by every test, so the bubble picture is kept here and put back at
    // the end.
    const std::int32_t kept = PartsCutouts[6];
    std::vector<std::uint32_t> pixels(144 * 88, 0xFF123456u);
    // A solid bubble of colour 0x123456 makes its presence readable from one pixel.
    PartsCutouts[6] = KitCreatePictureFromPixels(144, 88, pixels.data(), 144, 1);
    struct Case {
        int minutes;
        bool warned;
    };
    // 11 minutes is one too many, 10 and 1 fall in the window, and 0 stands for an item that does
    // not expire.
    for (const Case& c : {Case{11, false}, Case{10, true}, Case{1, true}, Case{0, false}}) {
        gD.carriedMeals[1] = 12;
        gD.carriedMealValues[1] = 207;
        gD.carriedMealMinutes[1] = static_cast<s16>(c.minutes);
        ResetFrameInput();
        BuildItemSlots();
        KitClearDrawTarget();
        DrawItemSlotRow();
        std::uint32_t argb = 0;
        // Slot 1's bubble lies 74 pixels right of slot 0's at 902; the point read is 4 pixels
        // inside it.
        KitGetPicturePixel(KitBackBuffer(), 902 + 74 + 4, 840 + 4, &argb);
        EXPECT_EQ(c.warned, (argb & 0xFFFFFFu) == 0x123456u) << c.minutes;
    }
    KitDeletePicture(PartsCutouts[6]);
    PartsCutouts[6] = kept;
    gD.carriedMeals[1] = 0;
    gD.carriedMealValues[1] = 0;
    gD.carriedMealMinutes[1] = 0;
}

TEST_F(ItemRowTest, SlotsKeepTheirPlacesAndTakeTheirContents) {
    gD.carriedMeals[1] = 12;
    gD.carriedMealValues[1] = 207;
    gD.carriedMealMinutes[1] = 480;
    gD.pendingSnack = 13;
    gD.pendingSnackValue = 208;
    gD.pendingSnackMinutes = 30;
    gD.carriedDrinks[0] = 14;
    gD.carriedDrinkValues[0] = 209;
    gD.waterBottleState = 1;
    gD.canteenState = 2;
    gD.carriedFoods[2] = 15;
    gD.carriedFoodValues[2] = 211;
    panelPlace = 40;
    gD.stamped[40] = 723;
    gD.admissionTicket[40] = 823;
    ResetFrameInput();
    BuildItemSlots();
    struct Expected {
        int state, item, picture, minutes;
    };
    // Empty slots hold -1 as item and picture. Slot 5 shows the water bottle (state 1 gives
    // picture 210), and slots 10 and 11 the stamp and admission ticket of panelPlace 40, with the
    // place number as picture.
    const Expected e[12] = {
        {-1, -1, -1, 0}, {1, 12, 207, 480}, {1, 13, 208, 30}, {1, 14, 209, 0}, {-1, -1, -1, 0}, {1, 16, 210, 0},
        {1, 215, 225, 0}, {-1, -1, -1, 0},  {-1, -1, -1, 0},  {1, 15, 211, 0}, {1, 901, 40, 0},  {1, 902, 40, 0},
    };
    std::vector<Target> expectedTargets;
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(e[k].state, itemSlots[k].state) << k;
        EXPECT_EQ(e[k].item, itemSlots[k].item) << k;
        EXPECT_EQ(e[k].picture, itemSlots[k].picture) << k;
        EXPECT_EQ(e[k].minutes, itemSlots[k].minutesLeft) << k;
        // Slots 0 to 9 take keys 59 to 68, slots 10 and 11 keys 87 and 88; slot 11, for example,
        // gets key 88, command 232 and x 1018 + 74 * 11 = 1832.
        const int key = k <= 9 ? 59 + k : 87 + (k - 10);
        if (e[k].state == 1) expectedTargets.push_back({key, 221 + k, 1018 + 74 * k, 931, 64, 64});
    }
    EXPECT_EQ(expectedTargets, FrameTargets());
}

TEST_F(ItemRowTest, BottlePictureFollowsItsState) {
    struct Case {
        int tea, bottle, picture;
    };
    for (const Case& c : {Case{1, 0, 201}, Case{0, 1, 210}, Case{0, 2, 235}, Case{0, 0, -1}}) {
        gD.teaCarried = static_cast<s16>(c.tea);
        gD.waterBottleState = static_cast<s16>(c.bottle);
        ResetFrameInput();
        BuildItemSlots();
        EXPECT_EQ(c.picture, itemSlots[5].picture) << c.tea << "/" << c.bottle;
    }
}

TEST_F(ItemRowTest, StampSlotShowsTheVehiclesPlaceWhenBoarded) {
    panelPlace = 40;
    // While boarded the stamp slot looks at onBoardStampStation, so place 40's stamp leaves it
    // empty until place 41 is stamped.
    onBoardStampStation = 41;
    gD.stamped[40] = 723;
    ResetFrameInput();
    BuildItemSlots();
    EXPECT_EQ(ButtonNone, itemSlots[10].state);
    gD.stamped[41] = 724;
    ResetFrameInput();
    BuildItemSlots();
    EXPECT_EQ(41, itemSlots[10].picture);
}

TEST_F(ItemRowTest, PendingSlotIsPressedExceptTheBottleAndTheFlask) {
    gD.carriedMeals[0] = 5;
    gD.teaCarried = 1;
    gD.canteenState = 1;
    ResetFrameInput();
    // Command 221 is slot 0, drawn pressed with no target; command 226 is slot 5, the bottle,
    // which stays enabled with its one target.
    PendingCommand = 221;
    BuildItemSlots();
    EXPECT_EQ(ButtonPressed, itemSlots[0].state);
    EXPECT_TRUE(TargetsOf(221).empty());
    PendingCommand = 226;
    ResetFrameInput();
    BuildItemSlots();
    EXPECT_EQ(ButtonEnabled, itemSlots[5].state);
    EXPECT_EQ(1u, TargetsOf(226).size());
}

TEST_F(ItemRowTest, OverlayTakesEveryClickButItsYesButton) {
    gD.carriedMeals[0] = 5;
    gD.openDialog = ItemUseOverlay;
    gD.itemMarks[0] = 1;
    ResetFrameInput();
    BuildItemSlots();
    // Three targets: slot 0, then a full-screen catch with command 78, then the yes button with
    // command 89. A click inside the yes button sends 89, a click anywhere else 78.
    const std::vector<Target> t = FrameTargets();
    ASSERT_EQ(3u, t.size());
    EXPECT_EQ((Target{49, 78, 1, 1, 1920, 1080}), t[1]);
    EXPECT_EQ((Target{21, 89, 822, 700, 184, 108}), t[2]);

    Click(900, 750);
    EXPECT_EQ(89, Frame());
    Click(300, 300);
    EXPECT_EQ(78, Frame());
    // Hovering over the yes button sets its mark to 3; moving away clears it.
    KitSetMousePosition(900, 750);
    Frame();
    EXPECT_EQ(3, gD.itemMarks[2]);
    KitSetMousePosition(300, 300);
    Frame();
    EXPECT_EQ(0, gD.itemMarks[2]);
}

TEST_F(ItemRowTest, OverlayOfAnEmptiedSlotClosesItself) {
    // Slot 0 holds nothing, so the first frame closes the overlay, clears its marks and the keypad
    // mark and sets the confirm word back to 1.
    gD.openDialog = ItemUseOverlay;
    gD.itemMarks[0] = 2;
    gD.itemMarks[2] = 3;
    gD.keypadMarks[4] = 1;
    gD.confirmWord = 2;
    EXPECT_EQ(-1, Frame());
    EXPECT_EQ(NoDialog, gD.openDialog);
    EXPECT_EQ(0, gD.itemMarks[0]);
    EXPECT_EQ(0, gD.itemMarks[2]);
    EXPECT_EQ(0, gD.keypadMarks[4]);
    EXPECT_EQ(1, gD.confirmWord);
}

TEST_F(ItemRowTest, SlotsAreTargetsUnderTheSmallDialogsOnly) {
    gD.carriedMeals[0] = 5;
    struct Case {
        int dialog;
        bool target;
    };
    // Of the dialogs tried, slot targets remain under the two confirm dialogs and with no dialog
    // open.
    for (const Case& c : {Case{ConfirmDialog, true}, Case{TicketPurchaseConfirmDialog, true}, Case{KioskDialog, false},
                          Case{StampPhotoResultDialog, false}, Case{NoDialog, true}}) {
        gD.openDialog = static_cast<s16>(c.dialog);
        Frame();
        EXPECT_EQ(c.target, TargetsOf(221).size() == 1u) << c.dialog;
    }
}

}  // namespace
