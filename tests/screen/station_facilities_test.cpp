// The station facilities dialog and the ticket window's sale buttons: the buttons
// declared by the game state, their notes, the offers for the dispatch, the pictures
// remembered for the confirmations, and the picture buttons drawn with nothing but
// their box colour under their labels and notes.
#include <cstdint>
#include <cstring>
#include <string>

#include "assets/font_sizes.h"
#include "assets/layout.h"
#include "golden_check.h"
#include "kit/kit_picture.h"
#include "kit/kit_text.h"
#include "rules/daylight.h"
#include "screen/picture_buttons.h"
#include "screen_fixture.h"

namespace {

// These are added to GetWideButtonX/Y to turn a button's position within the dialog into
// back-buffer coordinates, as the picture-button test does.
constexpr int kOx = 290;  // origin of the large dialogs
constexpr int kOy = 130;

// The alpha byte is masked off so the value can be compared with the 24-bit box colours. If the
// read leaves argb untouched, the result is 0.
std::uint32_t BackPixel(int x, int y) {
    std::uint32_t argb = 0;
    KitGetPicturePixel(KitBackBuffer(), x, y, &argb);
    return argb & 0xFFFFFFu;
}

// Fixture for the facilities dialog at railway station 100 (class 3). That station is both the
// current station and the panel place, the game date is fixed, confirmWord is 1, no activity is
// running and there are no circuit ticket records. Tests change gD fields, then call Draw again
// and inspect keypadButtons, gD.buttonRecord and gD.buttonCode and the frame's targets.
class FacilitiesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        PutStation(100, "A", 0, 3);
        gD.currentStation = 100;
        panelPlace = 100;
        SetGameDate(7, 23, 3, 600);
        gD.confirmWord = 1;
        gD.activityMinutesLeft = 0;
        gD.circuitTicketCount = 0;
    }
    void Draw() {
        // Frame input is reset before anything is declared, so FrameTargets and TargetsOf
        // afterwards only see this frame's declarations.
        gD.openDialog = StationFacilitiesDialog;
        ResetFrameInput();
        AppendFixedTargets();
        DrawDialogFrame();
        DrawStationFacilitiesDialog();
    }
    static std::vector<int> EnabledButtons() {
        std::vector<int> out;
        // The result lists buttons 1 to 11 in ascending order. Only ButtonEnabled counts: none,
        // pressed and busy buttons are left out.
        for (int n = 1; n <= 11; ++n) {
            if (keypadButtons[n].state == ButtonEnabled) out.push_back(n);
        }
        return out;
    }
    static void AddCircuit(int k, int kind, int days, int price, int station) {
        circuitTicketTable[k].ticketKind = static_cast<std::int16_t>(kind);
        circuitTicketTable[k].validityDays = static_cast<std::int16_t>(days);
        circuitTicketTable[k].price = price;
        circuitTicketTable[k].saleStation = static_cast<std::int16_t>(station);
        // The count is raised to k + 1 and never lowered. Records added out of order are therefore
        // all counted, and any lower slots not written keep their existing contents.
        if (gD.circuitTicketCount <= k) gD.circuitTicketCount = k + 1;
    }
};

TEST_F(FacilitiesTest, ButtonsFollowTheScreenOfTheStation) {
    struct Case {
        int station, stationClass;
        std::vector<int> enabled;
    };
    const Case cases[] = {
        {100, 3, {1, 4, 7, 11}},  // ticket window of a railway station
        {811, 3, {4, 11}},        // place 811: no 18-day ticket, no settlement
        {100, 5, {11}},           // waiting room
        {100, 9, {11}},
        {296, 3, {11}},
        {814, 3, {11}},           // information desk
    };
    // Each case replaces station data and redraws. Only the screen chosen from station number and
    // class decides the enabled set, and button 11 is enabled in every case.
    for (const Case& c : cases) {
        PutStation(c.station, "A", 0, c.stationClass);
        gD.currentStation = static_cast<s16>(c.station);
        panelPlace = c.station;
        Draw();
        EXPECT_EQ(c.enabled, EnabledButtons()) << c.station << "/" << c.stationClass;
    }
    // After the loop the last case, desk place 814, is still drawn, so the admission button's
    // first line is empty there.
    EXPECT_STREQ("", keypadButtons[4].line1) << "the desk sells nothing";
}

TEST_F(FacilitiesTest, SaleButtonsAtARailwayStation) {
    Draw();
    EXPECT_STREQ("120円", keypadButtons[4].note);
    EXPECT_EQ(100, keypadButtons[4].picture);
    EXPECT_EQ(0, gD.buttonRecord[4]);
    EXPECT_EQ(2, gD.buttonCode[4]);
    EXPECT_STREQ("10000円", keypadButtons[1].note);
    EXPECT_EQ(1, gD.buttonRecord[1]);
    EXPECT_EQ(2, gD.buttonCode[1]);
    EXPECT_STREQ("（サブメニューが開きます）", keypadButtons[7].note);
    // Targets in the order of the declarations: settle (7), admission (4), 18-day (1), back.
    std::vector<int> commands;
    for (const Target& t : FrameTargets()) {
        // Button commands run from 46 (back) to 57, with each item button n on 48 + n. Every
        // enabled button declares two targets, so each command appears twice: 55 for button 7, 52
        // for 4, 49 for 1, then 46.
        if (t.command >= 46 && t.command <= 57) commands.push_back(t.command);
    }
    EXPECT_EQ((std::vector<int>{55, 55, 52, 52, 49, 49, 46, 46}), commands);
    // Coupons still held add a remark to the 18-day note. A nonzero admissionTicket entry marks
    // that ticket as bought and removes its button state. confirmWord 2 enables button 10.
    gD.eighteenDayTicket.couponsHeld = 2;
    gD.admissionTicket[100] = 723;
    gD.confirmWord = 2;
    Draw();
    EXPECT_STREQ("10000円　　※残券あり", keypadButtons[1].note);
    EXPECT_STREQ("購入済み", keypadButtons[4].note);
    EXPECT_EQ(ButtonNone, keypadButtons[4].state);
    EXPECT_EQ(ButtonEnabled, keypadButtons[10].state);
    // In month 9 the 18-day ticket is out of its sale period: the note changes and command 49 gets
    // no target.
    gD.month = 9;
    Draw();
    EXPECT_STREQ("(発売期間終了)", keypadButtons[1].note);
    EXPECT_TRUE(TargetsOf(49).empty());
}

TEST_F(FacilitiesTest, AdmissionTicketAtPlace811CostsForty) {
    PutStation(811, "A", 0, 3);
    gD.currentStation = 811;
    Draw();
    EXPECT_STREQ("40円", keypadButtons[4].note);
}

TEST_F(FacilitiesTest, CircuitTicketsByWhatIsHeld) {
    // Records 0 and 1 fill the slots below with kind 1 at no station. The kind-12 record offers
    // buttons 2 and 3, for use today or from tomorrow. The kind-13 record takes buttons 5 and 6,
    // and both of its buttons point at record 3.
    AddCircuit(0, 1, 0, 0, 0);
    AddCircuit(1, 1, 0, 0, 0);
    AddCircuit(2, 12, 5, 9000, 100);
    AddCircuit(3, 13, 4, 7000, 100);
    Draw();
    EXPECT_STREQ("道南ワイド", keypadButtons[2].line1);
    EXPECT_STREQ("　周遊券( 5日)", keypadButtons[2].line2);
    EXPECT_STREQ("(今日から使用)", keypadButtons[2].line3);
    EXPECT_STREQ("(明日から使用)", keypadButtons[3].line3);
    EXPECT_STREQ("9000円", keypadButtons[3].note);
    EXPECT_STREQ("道南回遊券", keypadButtons[5].line1);
    EXPECT_EQ(3, gD.buttonRecord[6]);
    EXPECT_EQ(2, gD.buttonCode[6]);
    for (int n : {2, 3, 5, 6}) EXPECT_EQ(ButtonEnabled, keypadButtons[n].state) << n;
    // Holding the kind-12 ticket turns its own buttons into bought and the kind-13 buttons into
    // not purchasable. None of the four keeps a state or a target.
    gD.specialTickets[1].homeStation = 100;  // the kind-12 ticket is held
    Draw();
    for (int n : {2, 3}) EXPECT_STREQ("購入済み", keypadButtons[n].note) << n;
    for (int n : {5, 6}) EXPECT_STREQ("購入不可", keypadButtons[n].note) << n;
    for (int n : {2, 3, 5, 6}) {
        EXPECT_EQ(ButtonNone, keypadButtons[n].state) << n;
        EXPECT_TRUE(TargetsOf(48 + n).empty()) << n;
    }
}

TEST_F(FacilitiesTest, ALaterRecordForTheSameButtonsReplacesTheEarlierOne) {
    // Kinds 11 and 13 both land on buttons 5 and 6, and record 3, being later, wins. Each button
    // keeps exactly the usual pair of targets, with no duplicates left over from record 2.
    AddCircuit(2, 11, 7, 12000, 100);
    AddCircuit(3, 13, 4, 7000, 100);
    Draw();
    EXPECT_STREQ("道南回遊券", keypadButtons[5].line1);
    EXPECT_EQ(3, gD.buttonRecord[5]);
    EXPECT_EQ(2u, TargetsOf(53).size());
    EXPECT_EQ(2u, TargetsOf(54).size());
}

TEST_F(FacilitiesTest, SouvenirTicketAtItsStation) {
    // At station 406 button 5 sells the souvenir ticket with buttonCode 9. Once kofukuTicketState
    // is 1 the button shows as bought and command 53 gets no target.
    PutStation(406, "K", 0, 3);
    gD.currentStation = 406;
    Draw();
    EXPECT_STREQ("幸福ゆき乗車券", keypadButtons[5].line1);
    EXPECT_EQ(9001, keypadButtons[5].picture);
    EXPECT_STREQ("180円", keypadButtons[5].note);
    EXPECT_EQ(0, gD.buttonRecord[5]);
    EXPECT_EQ(9, gD.buttonCode[5]);
    gD.kofukuTicketState = 1;
    Draw();
    EXPECT_STREQ("購入済み", keypadButtons[5].note);
    EXPECT_TRUE(TargetsOf(53).empty());
}

TEST_F(FacilitiesTest, StampAndPhotoButtons) {
    stationTable[100].stampClass = 1;
    struct Case {
        int cards, stamped, pending, state;
        const char* line2;
        const char* note;
        int picture;
    };
    // No stamp cards leaves the button inactive, with a padded second line and picture -1. Pending
    // command 56 (48 + 8) shows it as pressed. A nonzero stamped entry disables it with a note.
    // Only the enabled state declares its two targets.
    const Case cases[] = {
        {0, 0, -1, ButtonNone, "　　　　　押す", "", -1},
        {1, 0, -1, ButtonEnabled, "押す", "", 100},
        {1, 0, 56, ButtonPressed, "押す", "", 100},
        {1, 723, -1, ButtonNone, "押す", "(すでに押印済み)", 100},
    };
    for (const Case& c : cases) {
        gD.stampCards = static_cast<s16>(c.cards);
        gD.stampSpacesLeft = 0;
        gD.stamped[100] = static_cast<s16>(c.stamped);
        PendingCommand = c.pending;
        Draw();
        const KeypadButton& b = keypadButtons[8];
        EXPECT_EQ(c.state, b.state) << c.cards << c.stamped << c.pending;
        EXPECT_STREQ(c.line2, b.line2);
        EXPECT_STREQ(c.note, b.note);
        EXPECT_EQ(c.picture, b.picture);
        EXPECT_EQ(c.state == ButtonEnabled ? 2u : 0u, TargetsOf(56).size());
    }
    PendingCommand = -1;
    gD.filmShotsLeft = 3;
    gD.photographed[100] = 723;
    Draw();
    EXPECT_STREQ("(すでに撮影済み)", keypadButtons[9].note);
    gD.photographed[100] = 0;
    Draw();
    // Whether the photo button is enabled depends on daylight at the fixture's game time. The
    // expectation therefore asks CheckDaylightNow rather than fixing a state.
    const int expectedState = CheckDaylightNow() != 0 ? ButtonNone : ButtonEnabled;
    EXPECT_EQ(expectedState, keypadButtons[9].state);
}

TEST_F(FacilitiesTest, RunningActivityShowsOnlyItsBusyButton) {
    // A running activity of kind 12 with 3 minutes left makes button 2 busy, with its own texts,
    // and leaves no button enabled. No button command gets a target, while command 202 still gets
    // one.
    gD.activityKind = 12;
    gD.activityMinutesLeft = 3;
    gD.confirmWord = 2;
    Draw();
    EXPECT_EQ(std::vector<int>{}, EnabledButtons());
    EXPECT_EQ(ButtonBusy, keypadButtons[2].state);
    EXPECT_STREQ("スタンプを", keypadButtons[2].line1);
    EXPECT_STREQ("　　押印中です", keypadButtons[2].line2);
    EXPECT_STREQ("(あと 3分)", keypadButtons[2].note);
    for (const Target& t : FrameTargets()) EXPECT_TRUE(t.command < 46 || t.command > 57) << t.command;
    EXPECT_EQ(1u, TargetsOf(202).size());  // Escape still closes the dialog
}

TEST_F(FacilitiesTest, TicketWindowRemembersItsPicturesAndStepsThePhase) {
    gD.scenePhase = 0;
    gD.scenePhaseInput = 0;
    // Row 1 of the rotation table is filled with 60 to 67. The first draw steps scenePhase from 0
    // to 1 and records the base and number of the picture it shows. Changing the station's class
    // to 2 changes the remembered base to 21 and the number to 60. A framesPerMinute of 0 is
    // raised to 1 by the draw.
    for (int use = 0; use < 8; ++use) gD.sceneRotationTable[1][use] = 60 + use;
    Draw();
    EXPECT_EQ(1, gD.scenePhase);
    EXPECT_EQ(31, gD.sceneBaseShown);
    EXPECT_EQ(64, gD.sceneNumberShown);
    stationTable[100].stationClass = 2;
    Draw();
    EXPECT_EQ(21, gD.sceneBaseShown);
    EXPECT_EQ(60, gD.sceneNumberShown);
    gD.framesPerMinute = 0;
    Draw();
    EXPECT_EQ(1, gD.framesPerMinute);
}

// The picture buttons with the worst pictures for their texts, opaque white over the
// whole picture (a stamp card, a ticket's paper), drawn in every state in which they
// show their picture: with the texts left out, each pixel under the box of a label or
// the note (with its outline, as the dialog declares them; for a stamp not pressed yet
// the note it shows once pressed) is the button's box colour, while the picture shows
// in its own box.
TEST_F(FacilitiesTest, PictureButtonsShowOnlyTheirBoxColourUnderTheirTexts) {
    // The label and note boxes are measured with the loaded fonts, so the test stops if they
    // cannot be loaded.
    ASSERT_NO_FATAL_FAILURE(LoadProgramFonts());
    PutStation(406, "K", 0, 3);
    stationTable[100].stampClass = 1;
    // One all-white buffer of 464x464 serves all three pictures. Each smaller picture uses its own
    // width as the row stride and so reads only the first width x height pixels.
    std::vector<std::uint32_t> white(464 * 464, 0xFFFFFFFFu);
    const int stamp = KitCreatePictureFromPixels(464, 464, white.data(), 464, 0);
    const int ticket = KitCreatePictureFromPixels(380, 168, white.data(), 380, 0);
    const int souvenir = KitCreatePictureFromPixels(460, 204, white.data(), 460, 0);
    ASSERT_GT(stamp, 0);
    ASSERT_GT(ticket, 0);
    ASSERT_GT(souvenir, 0);
    stampPictures[100] = stamp;
    admissionTicketPictures[100] = ticket;
    admissionTicketPictures[406] = ticket;
    PictureTable[49] = souvenir;
    enum Change { kNone, kStamped, kPending, kHovered, kMarked, kBought };
    struct Case {
        int station, button;
        Change change;
        std::uint32_t box;
        ButtonArea picture;
    };
    const ButtonArea kStamp = kStampArea, kTicket = kTicketArea;
    const Case cases[] = {
        {100, kStampButton, kNone, kFacilityBoxOn, kStamp},
        {100, kStampButton, kHovered, kFacilityBoxHovered, kStamp},
        {100, kStampButton, kPending, kButtonBoxPressed, kStamp},
        {100, kStampButton, kStamped, kButtonBoxOff, kStamp},
        {100, kAdmissionTicketButton, kNone, kButtonBoxOn, kTicket},
        {100, kAdmissionTicketButton, kHovered, kButtonBoxHovered, kTicket},
        {100, kAdmissionTicketButton, kMarked, kButtonBoxMarked, kTicket},
        {100, kAdmissionTicketButton, kBought, kButtonBoxOff, kTicket},
        {406, kSouvenirTicketButton, kNone, kButtonBoxOn, kTicket},
        {406, kSouvenirTicketButton, kBought, kButtonBoxOff, kTicket},
    };
    for (const Case& c : cases) {
        gD.currentStation = static_cast<s16>(c.station);
        panelPlace = c.station;
        gD.stampCards = 1;
        // Every input the cases vary is set on each pass, so a state from one case cannot carry
        // into the next.
        gD.stamped[100] = c.change == kStamped ? 723 : 0;
        gD.admissionTicket[100] = c.change == kBought ? 723 : 0;
        gD.kofukuTicketState = c.change == kBought ? 1 : 0;
        std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);
        gD.keypadMarks[c.button] = c.change == kMarked ? 1 : 0;
        // A pending command of 48 + button shows that button as pressed. Every other case has no
        // pending command.
        PendingCommand = c.change == kPending ? 48 + c.button : -1;
        KitClearDrawTarget();
        Draw();
        KeypadButton& b = keypadButtons[c.button];
        // No pointer moves in the test, so the hovered state is set by hand after the dialog has
        // declared its states.
        if (c.change == kHovered) b.state = ButtonHovered;
        // The boxes of the texts as the dialog declared them, then the texts left out.
        struct Box {
            std::string text;
            int x0, y0, x1, y1;
        };
        std::vector<Box> boxes;
        // Each box is the text's measured width and its font's line height, widened by
        // kTextOutline on every side so that the outline is covered as well.
        auto add = [&boxes](const char* text, int x, int y, int font) {
            const int width = KitGetTextWidth(text, static_cast<int>(std::strlen(text)), FontHandles[font]);
            boxes.push_back({text, x - kTextOutline, y - kTextOutline, x + width + kTextOutline,
                             y + DemoFontLineHeight(font) + kTextOutline});
        };
        const int labelFont = PictureLabelFont(static_cast<int>(std::strlen(b.line1)));
        const char* lines[3] = {b.line1, b.line2, b.line3};
        for (int k = 0; k < 3; ++k) {
            if (lines[k][0] != '\0') add(lines[k], kPictureLabelX, kPictureLabelY[k], labelFont);
        }
        // A stamp not pressed yet has no note: the box of the note it shows once pressed.
        const char* note = b.note[0] != '\0' || c.button != kStampButton ? b.note : kStampedNote;
        const int noteBytes = static_cast<int>(std::strlen(note));
        ASSERT_GT(noteBytes, 0) << c.button;
        add(note, kPictureNoteX, PictureNoteY(noteBytes), PictureNoteFont(noteBytes));
        ASSERT_GE(boxes.size(), 2u);
        // The texts are blanked, then RunDialogInputAndButtons redraws the buttons. What remains
        // under the boxes is only the box colour and whatever the picture put there.
        b.line1[0] = b.line2[0] = b.line3[0] = b.note[0] = '\0';
        PressCountdown = 1;  // no input this frame: the states stand as declared
        RunDialogInputAndButtons();
        PressCountdown = 0;
        const int bx = kOx + GetWideButtonX(c.button), by = kOy + GetWideButtonY(c.button);
        const std::string what = std::to_string(c.button) + " (" + std::to_string(c.change) + ")";
        for (const Box& z : boxes) {
            int other = 0;
            for (int y = z.y0; y < z.y1; ++y) {
                for (int x = z.x0; x < z.x1; ++x) {
                    // Pixels outside the button rectangle are skipped, because an outline at the
                    // button's edge can reach past it.
                    if (x >= 0 && x < kWideButtonWidth && y >= 0 && y < kWideButtonHeight &&
                        BackPixel(bx + x, by + y) != c.box) {
                        ++other;
                    }
                }
            }
            EXPECT_EQ(0, other) << "button " << what << " under " << z.x0 << ".." << z.x1 - 1 << ", " << z.y0
                                << ".." << z.y1 - 1;
        }
        const ButtonArea p = c.picture;
        // The picture's centre and two opposite corners must show the white picture, which proves
        // it was drawn in its own area and not hidden by the box colour.
        EXPECT_EQ(0xFFFFFFu, BackPixel(bx + p.x + p.width / 2, by + p.y + p.height / 2)) << "button " << what;
        EXPECT_EQ(0xFFFFFFu, BackPixel(bx + p.x, by + p.y)) << "button " << what;
        EXPECT_EQ(0xFFFFFFu, BackPixel(bx + p.x + p.width - 1, by + p.y + p.height - 1)) << "button " << what;
    }
    // The marks, the pending command and the picture slots are restored, so no later test sees the
    // white pictures.
    std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);
    PendingCommand = -1;
    stampPictures[100] = 0;
    admissionTicketPictures[100] = 0;
    admissionTicketPictures[406] = 0;
    PictureTable[49] = 0;
}

}  // namespace
