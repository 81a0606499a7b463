// Three small overlays of the journey screen: the fare-discount badges at the top
// of the status column, the ticket rules' debug line, and the notification strips
// that announce what the traveller has just achieved.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "assets/asset_load.h"
#include "assets/sound_cues.h"
#include "data/game_state.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_text.h"
#include "screen/screen_sections.h"

// The debug line shows these words of the route-ticket state by their place in gD.
static_assert(offsetof(GameState, branchJunction) == 23400);
// Each assert stops the build if a change to GameState moves one of the fields the debug line
// reads.
static_assert(offsetof(GameState, branchPartner) == 23412);
static_assert(offsetof(GameState, branchActive) == 24000);
static_assert(offsetof(GameState, loopCounters) == 24012);
static_assert(offsetof(GameState, chargeAwaitingTrain) == 24156);
static_assert(offsetof(GameState, chargeLoopCounters) == 24158);
static_assert(offsetof(GameState, airportTripState) == 24174);
static_assert(offsetof(GameState, eighteenDaySuspended) == 24176);

namespace {

// The frame drawn behind each strip is 20 pixels wider and higher (608 x 52) and starts 10 pixels
// left of and above it.
constexpr int kStripWidth = 588;
constexpr int kStripHeight = 32;

struct StripPlace {
    int x;
    int y;
};
// The top-left corner of each slot's strip, indexed by slot number.
constexpr StripPlace kStripPlaces[kNotificationSlots] = {
    {295, 330}, {295, 290}, {295, 250}, {295, 370}, {295, 410},
    {98, 640},  {98, 600},  {108, 560}, {98, 680},  {98, 720},
};

// The colour fills the strip and its flash box; the sound goes to PlayNotificationSound while the
// timer is 199 or more.
struct StripKind {
    std::uint32_t colour;
    int sound;
};
// Kinds 1 to 14.
constexpr StripKind kStripKinds[15] = {
    {0, 0},
    {MakeColor(0, 95, 239), 0},    {MakeColor(239, 79, 95), 1},  {MakeColor(0, 159, 111), 2},
    {MakeColor(63, 127, 0), 2},    {MakeColor(0, 111, 143), 2},  {MakeColor(223, 0, 159), 2},
    {MakeColor(95, 0, 239), 2},    {MakeColor(239, 15, 63), 2},  {MakeColor(239, 15, 63), 2},
    {MakeColor(127, 31, 191), 1},  {MakeColor(79, 143, 0), 1},   {MakeColor(239, 95, 0), 0},
    {MakeColor(231, 159, 0), 2},   {MakeColor(239, 127, 31), 1},
};

// The handle passed as the second picture to every KitDrawPictureWipe call here.
int Blend() { return musicHandles[blendPicture]; }

// The 588 x 32 strip of slot i, composed off-screen.
int ComposeStrip(int i, const StripKind& kind) {
    const NotificationQueue& q = gD.notifications;
    const int strip = KitMakeScreen(kStripWidth, kStripHeight, 1);
    // A handle below 1 means no strip; the -1 returned makes the caller skip deleting it.
    if (strip < 1) return -1;
    // The draw target stays on the strip or flash box until DrawNotificationStrips sets it back to
    // the screen.
    KitSetDrawTarget(strip);
    KitDrawBox(0, 0, kStripWidth, kStripHeight, kind.colour, 1);
    KitDrawPicture(4, 1, PictureTable[70], 1);
    const int timer = q.timer[i];
    // The flash shows for timers 158 to 190 and is plain at 174. The wipe amount grows with the
    // distance from 174: 175 gives 16*175-2784 = 16, 190 gives 256, 173 gives 2784-2768 = 16 and
    // 158 gives 256.
    if (timer >= 158 && timer <= 190) {
        const int flash = KitMakeScreen(32, 32, 1);
        if (flash >= 1) {
            KitSetDrawTarget(flash);
            KitDrawBox(0, 0, 32, 32, kind.colour, 1);
            KitDrawPicture(1, 1, PictureTable[71], 1);
            KitSetDrawTarget(strip);
            if (timer >= 175) {
                KitDrawPictureWipe(4, 1, flash, Blend(), 16 * timer - 2784, 255, 1);
            } else if (timer == 174) {
                KitDrawPicture(4, 1, flash, 1);
            } else {
                KitDrawPictureWipe(4, 1, flash, Blend(), 2784 - 16 * timer, 255, 1);
            }
            KitDeletePicture(flash);
        }
    }
    // The queue text is copied and its last byte forced to zero, so an unterminated entry still
    // prints within the buffer.
    char text[sizeof q.text[0]];
    std::memcpy(text, q.text[i], sizeof text);
    text[sizeof text - 1] = '\0';
    KitDrawText(38, 4, text, MakeColor(255, 255, 255), FontHandles[JNRF24]);
    const int value = q.value[i];
    // A value below 1 prints no amount. A ride's value is in tenths of a kilometre (123 prints
    // "＋12.3km"); any other kind prints it as yen.
    if (value >= 1) {
        char amount[64];
        if (q.kind[i] == RideNotification) {
            std::snprintf(amount, sizeof amount, "＋%d.%dkm", value / 10, value % 10);
        } else {
            std::snprintf(amount, sizeof amount, "＋%d円", value);
        }
        const int font = FontHandles[JNRF20];
        const int width = KitGetTextWidth(amount, static_cast<int>(std::strlen(amount)), font);
        // The amount is right-aligned to end at x 580; a negative width counts as 0.
        KitDrawText(580 - (width > 0 ? width : 0), 8, amount, MakeColor(255, 239, 127), font);
    }
    return strip;
}

// The timer is not reset here; the one call below comes once it is under 1.
void ClearSlot(int i) {
    NotificationQueue& q = gD.notifications;
    q.kind[i] = FreeNotification;
    q.fade[i] = 0;
    q.value[i] = 0;
    q.text[i][0] = '\0';
}

}  // namespace

// For example, a national factor of 85 draws picture 45 at x 545 and, with the other factor at 90
// or less, picture 48 at x 708. Above 95 nothing is drawn, not even the other badge.
void DrawDiscountBadges() {
    const int national = gD.nationalFareFactor;
    const bool other = gD.otherFareFactor <= 90;
    constexpr int x0 = 545;
    if (national <= 80) {
        KitDrawPicture(x0, 4, PictureTable[46], 1);
        if (other) KitDrawPicture(x0 + 163, 4, PictureTable[48], 1);
    } else if (national <= 90) {
        KitDrawPicture(x0, 4, PictureTable[45], 1);
        if (other) KitDrawPicture(x0 + 163, 4, PictureTable[48], 1);
    } else if (national <= 95) {
        KitDrawPicture(x0, 4, PictureTable[47], 1);
        if (other) KitDrawPicture(x0 + 253, 4, PictureTable[48], 1);
    }
}

void DrawScreenDebugLine() {
    const int s = gD.selectedTicket;
    // Only tickets 1 to 4 print; s indexes the per-ticket arrays.
    if (s < 1 || s > 4) return;
    KitDrawTextFormat(310, 1, MakeColor(0, 0, 0), FontHandles[JNRF20],
                      "A(%d) B(%d,%d,%d,%d) 分(%d) 折(%d) X(%d) Y(%d,%d,%d,%d) 甲(%d) 乙(%d)", gD.branchActive[s],
                      gD.loopCounters[s][0], gD.loopCounters[s][1], gD.loopCounters[s][2], gD.loopCounters[s][3],
                      gD.branchJunction[s], gD.branchPartner[s], gD.chargeAwaitingTrain, gD.chargeLoopCounters[0],
                      gD.chargeLoopCounters[1], gD.chargeLoopCounters[2], gD.chargeLoopCounters[3],
                      gD.airportTripState, gD.eighteenDaySuspended);
}

void DrawNotificationStrips() {
    NotificationQueue& q = gD.notifications;
    const int screen = KitBackBuffer();
    for (int i = 0; i < kNotificationSlots; ++i) {
        const int kindNumber = q.kind[i];
        // Kinds outside 1 to 14 are neither drawn nor counted down.
        if (kindNumber < 1) continue;
        if (kindNumber > 14) continue;  // not a kind the queue takes
        const StripKind& kind = kStripKinds[kindNumber];
        const int x = kStripPlaces[i].x;
        const int y = kStripPlaces[i].y;
        const int strip = ComposeStrip(i, kind);
        const int frame = KitMakeScreen(608, 52, 1);
        // The target must be the screen before the copy, so the frame takes what is already drawn
        // behind the strip.
        KitSetDrawTarget(screen);
        if (frame >= 1) {
            KitCopyTargetArea(x - 10, y - 10, x + 598, y + 42, frame);
            KitSetDrawTarget(frame);
            KitDrawPicture(0, 0, PictureTable[72], 1);
            KitSetDrawTarget(screen);
        }
        const int timer = q.timer[i];
        // Above 80 the strip is drawn plainly. At 80 the fade restarts at 0, then rises by 1 a
        // frame, by 6 below 32: timer 32 gives 48 and timer 1 gives 48 + 6*31 = 234. It never
        // passes 255.
        if (timer <= 80) {
            if (timer == 80) {
                q.fade[i] = 0;
            } else {
                const int last = q.fade[i] < 255 ? q.fade[i] : 255;
                int fade = last + 1 + (timer < 32 ? 5 : 0);
                if (fade > 255) fade = 255;
                q.fade[i] = fade;
            }
            KitDrawPictureWipe(x - 10, y - 10, frame, Blend(), q.fade[i], 255, 1);
            KitDrawPictureWipe(x, y, strip, Blend(), q.fade[i], 255, 1);
        } else {
            KitDrawPicture(x - 10, y - 10, frame, 1);
            KitDrawPicture(x, y, strip, 1);
        }
        if (frame >= 1) KitDeletePicture(frame);
        if (strip >= 1) KitDeletePicture(strip);
        // The sound plays on every frame the timer is still 199 or more.
        if (timer >= 199) PlayNotificationSound(kind.sound);
        // Kind 1 is never counted down here, so its strip stays until its slot is cleared
        // elsewhere.
        if (kindNumber != 1) {
            if (timer > INT32_MIN) q.timer[i] = timer - 1;
            if (q.timer[i] < 1) ClearSlot(i);
        }
    }
}
