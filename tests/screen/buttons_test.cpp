/*
 * Tests how buttons declare their targets, which state a declaration reports, how button text is
 * cut, and the colours some panels and dialogs give their buttons. Each enabled button adds two
 * targets to the frame table, one per key code, over its rectangle, and FrameTargets reads them
 * back. DialogFrame runs one whole dialog frame step by step and returns its FrameCommand, so the
 * key tests can count the frames between a press and its command.
 */
#include <cstring>

#include "assets/layout.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "screen_fixture.h"

namespace {

using ButtonsTest = ScreenTest;

// Masks off the top byte so an expected colour compares equal to a pixel read by BackPixel, which
// masks the same way.
std::uint32_t Rgb(int r, int g, int b) { return static_cast<std::uint32_t>(MakeColor(r, g, b)) & 0xFFFFFFu; }

std::uint32_t BackPixel(int x, int y) {
    std::uint32_t argb = 0;
    KitGetPicturePixel(KitBackBuffer(), x, y, &argb);
    return argb & 0xFFFFFFu;
}

// box is the colour expected a few pixels inside the button's top-left corner; mark is written to
// keypadMarks for that button.
struct ColourCase {
    int place;  // the action panel, or the open dialog
    int button, state, mark;
    std::uint32_t box;
};

// Keypad columns sit at x 1014, 1315 and 1616, 301 apart. Rows 1–3 sit at y 500, 4–6 at 365 and
// 7–9 at 230, 135 apart, and 0 sits alone at 1616, 95. Every button is 285 by 120.
TEST_F(ButtonsTest, KeypadButtonsHaveTheirPlacesAndKeys) {
    ResetFrameInput();
    firstButton = 0;
    for (int n = 0; n <= 9; ++n) DeclareKeypadButton(n, ButtonEnabled);
    // {digit key, numeric-keypad key, x, y}
    const int expected[10][4] = {
        {11, 82, 1616, 95},  {2, 79, 1014, 500}, {3, 80, 1315, 500},  {4, 81, 1616, 500}, {5, 75, 1014, 365},
        {6, 76, 1315, 365},  {7, 77, 1616, 365}, {8, 71, 1014, 230},  {9, 72, 1315, 230}, {10, 73, 1616, 230},
    };
    const std::vector<Target> t = FrameTargets();
    ASSERT_EQ(20u, t.size());
    for (int n = 0; n <= 9; ++n) {
        const int* e = expected[n];
        // Each digit adds its digit-key target first and its numeric-keypad target second, both
        // with the character code '0' + n.
        EXPECT_EQ((Target{e[0], 48 + n, e[2], e[3], 285, 120}), t[2 * n]) << n;
        EXPECT_EQ((Target{e[1], 48 + n, e[2], e[3], 285, 120}), t[2 * n + 1]) << n;
    }
}

// PendingCommand 52 is the character code of '4', so button 4 reports pressed even when declared
// busy. Disabled, busy and pressed buttons all add no target, which leaves hitCount at 0.
TEST_F(ButtonsTest, DisabledBusyAndPendingButtonsHaveNoTargets) {
    ResetFrameInput();
    PendingCommand = 52;
    EXPECT_EQ(ButtonDisabled, DeclareKeypadButton(1, ButtonDisabled));
    EXPECT_EQ(ButtonBusy, DeclareKeypadButton(2, ButtonBusy));
    EXPECT_EQ(ButtonPressed, DeclareKeypadButton(4, ButtonEnabled));
    EXPECT_EQ(ButtonPressed, DeclareKeypadButton(4, ButtonBusy));
    EXPECT_EQ(0, hitCount);
}

// Buttons 1–9 step 276 right per column and 200 up per row from the origin plus (750, 520): button
// 1 sits at (1040, 650) and button 7 at (1040, 250). Button 10 sits one row below button 1 at
// (1040, 850), 536 wide to span two columns, with code '0'. Button 11 takes the third column of
// that row with code '.'.
TEST_F(ButtonsTest, DialogButtonsSitOnTheWideGridFromTheOrigin) {
    ResetFrameInput();
    dialogOriginX = 290;
    dialogOriginY = 130;
    for (int n = 1; n <= 11; ++n) DeclareDialogButton(n, ButtonEnabled);
    const std::vector<Target> t = FrameTargets();
    ASSERT_EQ(22u, t.size());
    for (int n = 1; n <= 9; ++n) {
        const int x = 290 + 750 + 276 * ((n - 1) % 3);
        const int y = 130 + 520 - 200 * ((n - 1) / 3);
        EXPECT_EQ((Target{n + 1, 48 + n, x, y, 260, 180}), t[2 * (n - 1)]) << n;
    }
    EXPECT_EQ((Target{11, 48, 1040, 850, 536, 135}), t[18]);
    EXPECT_EQ((Target{82, 48, 1040, 850, 536, 135}), t[19]);
    EXPECT_EQ((Target{52, 46, 1592, 850, 260, 180}), t[20]);
    EXPECT_EQ((Target{83, 46, 1592, 850, 260, 180}), t[21]);
}

// A pending '0' shows button 10 pressed and a pending '9' button 9, but a pending '.' leaves
// button 11 enabled. Only button 11 adds targets, so hitCount is 2.
TEST_F(ButtonsTest, ConfirmButtonIsPendingOnZeroAndTheBackButtonNever) {
    ResetFrameInput();
    PendingCommand = 48;
    EXPECT_EQ(ButtonPressed, DeclareDialogButton(10, ButtonEnabled));
    PendingCommand = 46;
    EXPECT_EQ(ButtonEnabled, DeclareDialogButton(11, ButtonEnabled));
    PendingCommand = 57;
    EXPECT_EQ(ButtonPressed, DeclareDialogButton(9, ButtonEnabled));
    EXPECT_EQ(2, hitCount);
}

TEST_F(ButtonsTest, ButtonTextIsCutBeforeACharacterThatDoesNotFit) {
    char field[kButtonTextSize];
    // 15 two-byte characters and one more byte would be 31 bytes; 16 characters do not fit.
    SetButtonText(field, "あいうえおかきくけこさしすせそた");
    // Fifteen two-byte characters take 30 bytes, and the sixteenth would end at byte 32, so it is
    // dropped whole rather than split.
    EXPECT_EQ(30u, std::strlen(field));
    SetButtonText(field, "Aあいうえおかきくけこさしすせそた");
    // One ASCII byte plus 30 bytes fills exactly the 31 bytes the field allows.
    EXPECT_EQ(31u, std::strlen(field));
    SetButtonText(field, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    EXPECT_EQ(31u, std::strlen(field));
}

// A dialog frame with buttons 1..11 enabled, run as the frame runs section 23.
int DialogFrame() {
    // Messages are read first, so keys pushed since the last frame reach this frame's input step.
    KitProcessMessages();
    ResetFrameInput();
    firstButton = 1;
    lastButton = 11;
    DrawDialogFrame();
    for (int n = 1; n <= 11; ++n) DeclareDialogButton(n, ButtonEnabled);
    AppendFinishButtonAndEndTable();
    RunDialogInputAndButtons();
    RunPressCountdown();
    const int c = FrameCommand;
    // Resetting to -1 makes a frame that issues nothing read as -1 in the next call.
    FrameCommand = -1;
    return c;
}

// The press frame and the release frame give -1, and button 11 shows pressed in the release frame.
// The next frame gives -1 again, and the fourth frame gives command 46.
TEST_F(ButtonsTest, PeriodKeyPressesTheBackButtonAndGives46TwoFramesLater) {
    gD.openDialog = ShopDialog;
    PushKey(SDL_SCANCODE_PERIOD, true);
    EXPECT_EQ(-1, DialogFrame());
    PushKey(SDL_SCANCODE_PERIOD, false);
    EXPECT_EQ(-1, DialogFrame());
    EXPECT_EQ(ButtonPressed, keypadButtons[11].state);
    EXPECT_EQ(-1, DialogFrame());
    EXPECT_EQ(ButtonEnabled, keypadButtons[11].state);  // shown pressed only in the frame of the press
    EXPECT_EQ(46, DialogFrame());
}

// Unlike the back button, button 10 stays shown pressed for both frames after the release. Command
// 48 arrives in the fourth frame.
TEST_F(ButtonsTest, NumericKeypadZeroPressesTheConfirmButton) {
    gD.openDialog = KioskDialog;
    PushKey(SDL_SCANCODE_KP_0, true);
    DialogFrame();
    PushKey(SDL_SCANCODE_KP_0, false);
    EXPECT_EQ(-1, DialogFrame());
    EXPECT_EQ(ButtonPressed, keypadButtons[10].state);
    EXPECT_EQ(-1, DialogFrame());
    EXPECT_EQ(ButtonPressed, keypadButtons[10].state);
    EXPECT_EQ(48, DialogFrame());
}

// The confirm, stamp-and-photo result and ticket confirmation dialogs put their origin at (936,
// 240); the timetable and dining car dialogs use the wide origin (290, 130).
TEST_F(ButtonsTest, SmallDialogsUseTheirOwnOrigin) {
    struct Case {
        int dialog, x, y;
    };
    for (const Case& c : {Case{ConfirmDialog, 936, 240}, Case{StampPhotoResultDialog, 936, 240},
                          Case{TicketPurchaseConfirmDialog, 936, 240}, Case{TimetableDialog, 290, 130},
                          Case{DiningCarDialog, 290, 130}}) {
        gD.openDialog = static_cast<s16>(c.dialog);
        DrawDialogFrame();
        EXPECT_EQ(c.x, dialogOriginX) << c.dialog;
        EXPECT_EQ(c.y, dialogOriginY) << c.dialog;
    }
}

}  // namespace

namespace {

// The walk-and-taxi panel draws its walk and taxi buttons (1 and 2) light cyan when
// enabled and paler when hovered, also over a mark; its other buttons and the same
// buttons of other panels keep the common colours.
TEST_F(ButtonsTest, WalkAndTaxiButtonsHaveColoursOfTheirOwn) {
    const ColourCase cases[] = {
        {WalkTaxiPanel, 1, ButtonEnabled, 0, Rgb(182, 220, 255)},
        {WalkTaxiPanel, 2, ButtonHovered, 0, Rgb(208, 224, 255)},
        {WalkTaxiPanel, 2, ButtonEnabled, 1, Rgb(182, 220, 255)},
        {WalkTaxiPanel, 1, ButtonHovered, 1, Rgb(208, 224, 255)},
        {WalkTaxiPanel, 1, ButtonPressed, 0, Rgb(255, 208, 182)},
        {WalkTaxiPanel, 2, ButtonDisabled, 1, Rgb(255, 182, 225)},
        {WalkTaxiPanel, 4, ButtonEnabled, 0, Rgb(182, 182, 255)},
        {WalkTaxiPanel, 5, ButtonHovered, 0, Rgb(208, 208, 255)},
        {StationPanel, 1, ButtonEnabled, 0, Rgb(182, 182, 255)},
        {StationPanel, 2, ButtonHovered, 0, Rgb(208, 208, 255)},
    };
    for (const ColourCase& c : cases) {
        ResetFrameInput();
        gD.actionPanel = static_cast<s16>(c.place);
        std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);
        gD.keypadMarks[c.button] = static_cast<s16>(c.mark);
        keypadButtons[c.button].state = static_cast<s16>(c.state);
        KitClearDrawTarget();
        DrawActionKeypad();
        EXPECT_EQ(c.box, BackPixel(GetKeypadButtonX(c.button) + 3, GetKeypadButtonY(c.button) + 3))
            << "panel " << c.place << " button " << c.button << " state " << c.state << " mark " << c.mark;
    }
    // Zeroes the marks the last case set, since gD is a global the other tests also read.
    std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);
}

// The station facilities dialog draws its buttons 7 to 9 light cyan when enabled and
// paler when hovered, also over a mark; its other buttons and other dialogs keep the
// common colours.
TEST_F(ButtonsTest, FacilitiesDialogButtonsSevenToNineHaveColoursOfTheirOwn) {
    // Button 11 of the facilities dialog shows 160, 160, 250 when enabled. The confirm dialog's
    // unhovered cancel button shows the same colour.
    const ColourCase cases[] = {
        {StationFacilitiesDialog, 7, ButtonEnabled, 0, Rgb(182, 220, 255)},
        {StationFacilitiesDialog, 9, ButtonEnabled, 1, Rgb(182, 220, 255)},
        {StationFacilitiesDialog, 8, ButtonHovered, 0, Rgb(208, 224, 255)},
        {StationFacilitiesDialog, 8, ButtonPressed, 0, Rgb(255, 208, 182)},
        {StationFacilitiesDialog, 6, ButtonEnabled, 0, Rgb(182, 182, 255)},
        {StationFacilitiesDialog, 4, ButtonHovered, 0, Rgb(208, 208, 255)},
        {StationFacilitiesDialog, 11, ButtonEnabled, 0, Rgb(160, 160, 250)},
        {KioskDialog, 7, ButtonEnabled, 0, Rgb(182, 182, 255)},
        {KioskDialog, 9, ButtonHovered, 0, Rgb(208, 208, 255)},
    };
    for (const ColourCase& c : cases) {
        ResetFrameInput();
        firstButton = 1;
        lastButton = 11;
        dialogOriginX = 290;
        dialogOriginY = 130;
        gD.openDialog = static_cast<s16>(c.place);
        std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);
        gD.keypadMarks[c.button] = static_cast<s16>(c.mark);
        keypadButtons[c.button].state = static_cast<s16>(c.state);
        KitClearDrawTarget();
        PressCountdown = 1;  // no input this frame: the states stand as set
        RunDialogInputAndButtons();
        PressCountdown = 0;
        EXPECT_EQ(c.box, BackPixel(290 + GetWideButtonX(c.button) + 3, 130 + GetWideButtonY(c.button) + 3))
            << "dialog " << c.place << " button " << c.button << " state " << c.state << " mark " << c.mark;
    }
    std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);
    // Closes the dialog so the last case's dialog does not stay open.
    gD.openDialog = NoDialog;
}

}  // namespace
