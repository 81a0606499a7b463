/*
 * Tests the overlays drawn over the screen: the taxi meter's distances and fare, the aging,
 * fading, sound and colour of notification strips, discount badges, the scene picture and the
 * ride-view wipe, and the debug line. The helpers fill picture slots with single-colour pictures,
 * so each drawn element can be identified by reading one back-buffer pixel. Frame() runs whole
 * frames in the cases where pausing under a dialog matters.
 */
#include <cstring>

#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "screen_fixture.h"

namespace {

using OverlaysTest = ScreenTest;

int SolidPicture(int w, int h, std::uint32_t argb) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), argb);
    return KitCreatePictureFromPixels(w, h, pixels.data(), w, 1);
}

// Alpha is masked off, so expectations compare RGB only.
std::uint32_t ScreenPixel(int x, int y) {
    std::uint32_t argb = 0;
    KitGetPicturePixel(KitBackBuffer(), x, y, &argb);
    return argb & 0x00FFFFFFu;
}

// Meter digit pictures 0..9 and the blank (10), each a colour of its own.
void PutMeterDigits() {
    // Digit i is drawn in blue 0x10 × (i + 1), so a sampled pixel identifies its digit.
    for (int i = 0; i <= 11; ++i) DigitGlyphs[i] = SolidPicture(33, 44, 0xFF000000u | (0x10u * (i + 1)));
    PictureTable[66] = SolidPicture(4, 4, 0xFF0000FFu);  // night meter
    PictureTable[67] = SolidPicture(4, 4, 0xFF00FF00u);  // day meter
}

// The meter's five shown digits (10 = blank).
std::vector<int> MeterDigits() {
    std::vector<int> out;
    // Samples each 38-pixel digit cell 5 pixels in from (1624 + 38i, 486). For example, 0x70 /
    // 0x10 − 1 gives digit 6, and 11 (pixel 0xB0) stands for a blank.
    for (int i = 0; i < 5; ++i) out.push_back(static_cast<int>(ScreenPixel(1624 + 38 * i + 5, 486 + 5) / 0x10) - 1);
    return out;
}

TEST_F(OverlaysTest, MeterCountsNewDistanceAtTheTariffInForceAndShowsTheFare) {
    PutMeterDigits();
    AddBandFareRow(100000, 100000, 650);
    gD.moveDistance = 25;
    DrawTaxiMeter();
    EXPECT_EQ(25, taxiMeter.tariffDist[0]);
    EXPECT_EQ(0, taxiMeter.tariffDist[1]);
    EXPECT_EQ(650, taxiMeter.meterFare);
    // Leading zeros show as blanks: fare 650 reads blank, blank, 6, 5, 0. The day meter picture
    // (green) is shown at the indicator.
    EXPECT_EQ((std::vector<int>{10, 10, 6, 5, 0}), MeterDigits());
    EXPECT_EQ(0x00FF00u, ScreenPixel(1481, 419));

    // Only the 15 units beyond the 25 already counted go to tariff 1, the one now in force, and
    // the indicator switches to picture 66.
    taxiMeter.tariffNow = 1;
    gD.moveDistance = 40;
    DrawTaxiMeter();
    EXPECT_EQ(25, taxiMeter.tariffDist[0]);
    EXPECT_EQ(15, taxiMeter.tariffDist[1]);
    EXPECT_EQ(0x0000FFu, ScreenPixel(1481, 419));
}

TEST_F(OverlaysTest, MeterWithoutNewDistanceShowsTheLastFareWithoutComputing) {
    PutMeterDigits();
    taxiMeter.tariffDist[0] = 30;
    taxiMeter.meterFare = 12345;
    // The distance equals what is already counted, so the stored fare is shown without being
    // computed again.
    gD.moveDistance = 30;
    DrawTaxiMeter();
    EXPECT_EQ(12345, taxiMeter.meterFare);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), MeterDigits());
    taxiMeter.meterFare = 0;
    DrawTaxiMeter();
    // A zero fare still shows its last digit, 0.
    EXPECT_EQ((std::vector<int>{10, 10, 10, 10, 0}), MeterDigits());
    taxiMeter.meterFare = 100000;  // beyond five digits
    DrawTaxiMeter();
    EXPECT_EQ((std::vector<int>{9, 9, 9, 9, 9}), MeterDigits());
}

TEST_F(OverlaysTest, MeterRunsOnlyInATaxiWithoutDialog) {
    AddBandFareRow(100000, 100000, 650);
    gD.situation = TaxiRide;
    gD.actionPanel = TaxiJunctionPanel;
    gD.moveDistance = 10;
    // With a confirm dialog open the taxi frame does not count distance; the 10 units are counted
    // once the dialog closes.
    gD.openDialog = ConfirmDialog;
    Frame();
    EXPECT_EQ(0, taxiMeter.tariffDist[0]);
    gD.openDialog = NoDialog;
    Frame();
    EXPECT_EQ(10, taxiMeter.tariffDist[0]);
}

// ---- Notification strips ----

void PutNotification(int slot, int kind, int timer, int value = 0) {
    NotificationQueue& q = gD.notifications;
    std::snprintf(q.text[slot], sizeof q.text[slot], "%s", "通知");
    q.kind[slot] = kind;
    q.timer[slot] = timer;
    q.fade[slot] = 0;
    q.value[slot] = value;
}

// A kind-3 strip loses one timer step per draw and is wiped (kind 0, empty text) when the timer
// runs out. A kind-1 strip keeps its timer.
TEST_F(OverlaysTest, StripsAgeAndExpireExceptKindOne) {
    PutNotification(0, 3, 2);
    PutNotification(1, 1, 2);
    DrawNotificationStrips();
    EXPECT_EQ(1, gD.notifications.timer[0]);
    EXPECT_EQ(2, gD.notifications.timer[1]);
    DrawNotificationStrips();
    EXPECT_EQ(0, gD.notifications.kind[0]);
    EXPECT_EQ('\0', gD.notifications.text[0][0]);
    EXPECT_EQ(1, gD.notifications.kind[1]);
}

TEST_F(OverlaysTest, StripFadesOutOverItsLastEightyFrames) {
    struct Case {
        int timer, fadeBefore, fadeAfter;
    };
    // Above 80 the fade is left alone. At 80 it restarts from 0, and from then on it grows on each
    // draw with a larger step as the timer falls (+1 at 79, +6 at 31), stopping at 255.
    for (const Case& c : {Case{81, 7, 7}, Case{80, 7, 0}, Case{79, 0, 1}, Case{31, 10, 16}, Case{20, 252, 255}}) {
        PutNotification(4, 5, c.timer);
        gD.notifications.fade[4] = c.fadeBefore;
        DrawNotificationStrips();
        EXPECT_EQ(c.fadeAfter, gD.notifications.fade[4]) << c.timer;
    }
}

TEST_F(OverlaysTest, StripsPauseWhileADialogHidesThemButKindOneDoesNot) {
    PutNotification(0, 3, 150);
    gD.openDialog = KioskDialog;
    // A kiosk dialog freezes the timer, the item-use overlay with mark 0 does not, and run phase
    // 701 freezes it even with no dialog.
    Frame();
    EXPECT_EQ(150, gD.notifications.timer[0]);
    gD.openDialog = ItemUseOverlay;
    gD.itemMarks[0] = 0;
    Frame();
    EXPECT_EQ(149, gD.notifications.timer[0]);
    RunPhase = 701;
    gD.openDialog = NoDialog;
    Frame();
    EXPECT_EQ(149, gD.notifications.timer[0]);
}

TEST_F(OverlaysTest, StripSoundPlaysOnItsFirstFrame) {
    PutNotification(0, 2, 200);
    gD.lastNotificationSound = 0;
    DrawNotificationStrips();
    // The strip's first draw records kind-2 sound 1 and starts a 20-frame cooldown.
    EXPECT_EQ(1, gD.lastNotificationSound);
    EXPECT_EQ(20, notificationSoundCooldown);
}

TEST_F(OverlaysTest, StripShowsItsColour) {
    PutNotification(2, 12, 150);
    DrawNotificationStrips();
    EXPECT_EQ(0xEF5F00u, ScreenPixel(295 + 300, 250 + 2));  // kind 12 at slot 2
}

TEST_F(OverlaysTest, DiscountBadgesByFareFactor) {
    struct Case {
        int national, other;
        int badge, otherX;  // PictureTable slot drawn at x 545; the other badge's x (0 none)
    };
    // A national factor of 80 draws slot 46, 90 draws slot 45, 95 draws slot 47 and 100 draws
    // none. The other factor's badge (slot 48) sits at x 708, or at x 798 beside slot 47. An other
    // factor of 100, or 70 without a national badge, draws nothing.
    for (const Case& c : {Case{80, 90, 46, 708}, Case{90, 100, 45, 0}, Case{95, 90, 47, 798}, Case{100, 70, 0, 0}}) {
        KitSetDrawTarget(KitBackBuffer());
        KitDrawBox(0, 0, 1920, 40, 0, 1);
        // Each slot's pixel value equals its slot number, so the pixel read names the picture
        // drawn there.
        for (int slot = 45; slot <= 48; ++slot) PictureTable[slot] = SolidPicture(10, 10, 0xFF000000u | slot);
        gD.nationalFareFactor = static_cast<s16>(c.national);
        gD.otherFareFactor = static_cast<s16>(c.other);
        DrawDiscountBadges();
        EXPECT_EQ(static_cast<std::uint32_t>(c.badge), ScreenPixel(546, 5)) << c.national;
        EXPECT_EQ(c.otherX == 708 ? 48u : 0u, ScreenPixel(709, 5)) << c.national;
        EXPECT_EQ(c.otherX == 798 ? 48u : 0u, ScreenPixel(799, 5)) << c.national;
    }
}

// ---- Scene picture and ride view ----

TEST_F(OverlaysTest, ScenePictureCoversItsArea) {
    for (int n : {54, 57}) {
        ScenePictureTable[n] = SolidPicture(8, 8, 0xFF204060u);
        KitDrawBox(0, 0, 1920, 1024, 0, 1);
        ScenePicture = static_cast<s16>(n);
        DrawScenePicture();
        const bool large = n == 57;
        EXPECT_EQ(1014, photoX);
        EXPECT_EQ(230, photoY);
        EXPECT_EQ(0x204060u, ScreenPixel(1014 + 400, 230 + 150)) << n;
        // Both scenes sit at (1014, 230), but only 57 reaches (1764, 560).
        EXPECT_EQ(large ? 0x204060u : 0u, ScreenPixel(1014 + 750, 230 + 330)) << n;
    }
}

TEST_F(OverlaysTest, RideViewWipesTheNextPictureInAndSwaps) {
    const int blank = SolidPicture(4, 4, 0xFFFFFFFFu);
    const int photo = SolidPicture(4, 4, 0xFF102030u);
    musicHandles[blankPicture] = blank;
    musicHandles[shownView] = blank;
    musicHandles[shownOverlay] = blank;
    musicHandles[incomingView] = photo;
    musicHandles[incomingOverlay] = blank;
    musicHandles[incomingOverlayKind] = 2;
    musicHandles[blendPicture] = SolidPicture(4, 4, 0xFF808080u);
    photoX = 1315;
    photoY = 365;
    sceneViewState = 11;
    sceneViewFrames = 13;
    // From state 11 with 13 frames, twelve draws leave state 2 with 1 frame. The next draw moves
    // the incoming view and overlay kind into the shown entries, ending at state 5 with 0 frames.
    for (int i = 0; i < 12; ++i) DrawScenePicture();
    EXPECT_EQ(2, sceneViewState);
    EXPECT_EQ(1, sceneViewFrames);
    DrawScenePicture();
    EXPECT_EQ(5, sceneViewState);
    EXPECT_EQ(0, sceneViewFrames);
    EXPECT_EQ(photo, musicHandles[shownView]);
    EXPECT_EQ(2, musicHandles[shownOverlayKind]);
    EXPECT_EQ(blank, musicHandles[shownOverlay]);
    DrawScenePicture();
    EXPECT_EQ(0x102030u, ScreenPixel(1315 + 129 + 1, 365 + 1));  // a narrow picture sits further right
}

TEST_F(OverlaysTest, SwapKeepsAShownMovieThatIsStillThePreparedOne) {
    const int blank = SolidPicture(4, 4, 0xFFFFFFFFu);
    const int movie = SolidPicture(4, 4, 0xFF102030u);
    musicHandles[blankPicture] = blank;
    musicHandles[shownView] = movie;
    musicHandles[preparedMovie] = movie;
    musicHandles[incomingView] = blank;  // held until the arrival
    sceneViewState = 13;
    sceneViewFrames = 1;
    DrawScenePicture();
    // On the swap the shown picture is replaced, but it is deleted only when it is not also the
    // prepared movie; KitGetPictureSize then returns −1 for the deleted handle.
    EXPECT_EQ(blank, musicHandles[shownView]);
    int w = 0;
    int h = 0;
    EXPECT_EQ(0, KitGetPictureSize(movie, &w, &h));  // not deleted under the prepared entry
    musicHandles[shownView] = movie;
    musicHandles[preparedMovie] = 0;
    sceneViewState = 13;
    sceneViewFrames = 1;
    DrawScenePicture();
    EXPECT_EQ(-1, KitGetPictureSize(movie, &w, &h));  // no longer held: deleted
}

TEST_F(OverlaysTest, RideViewPausesWhileADialogIsOpen) {
    sceneViewState = 12;
    sceneViewFrames = 10;
    gD.openDialog = ShopDialog;
    Frame();
    // The frame count is frozen while the shop dialog is open and counts down again once it
    // closes.
    EXPECT_EQ(10, sceneViewFrames);
    gD.openDialog = NoDialog;
    Frame();
    EXPECT_EQ(9, sceneViewFrames);
}

TEST_F(OverlaysTest, DebugLineOnlyForRouteTicketSlots) {
    // Drawing needs a font; the test checks only that other tickets draw nothing.
    for (int ticket : {0, 5, 11, 18}) {
        gD.selectedTicket = static_cast<s16>(ticket);
        KitDrawBox(0, 0, 1920, 40, 0, 1);
        DrawScreenDebugLine();
        EXPECT_EQ(0u, ScreenPixel(312, 10)) << ticket;
    }
}

}  // namespace
