// The station panel, the direction panel and the inn's front desk against stored
// pictures, drawn in raster mode with the program's fonts. Tolerance: 2 levels per
// colour channel. TK_UPDATE_GOLDEN=1 writes the stored pictures anew.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/asset_load.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "screen_fixture.h"

namespace {

// The largest difference allowed in any single colour channel of any pixel.
constexpr int kTolerance = 2;

// Compares the area (x1, y1)-(x2, y2) of the back buffer with
// tests/screen/golden/<name>.png.
void CompareWithGolden(const char* name, int x1, int y1, int x2, int y2) {
    const int w = x2 - x1;
    const int h = y2 - y1;
    // The compared area is first copied into a new w × h picture, so the golden picture and the
    // copy share the same coordinates.
    const int area = KitMakeScreen(w, h, 0);
    ASSERT_GT(area, 0);
    KitSetDrawTarget(KitBackBuffer());
    ASSERT_EQ(0, KitCopyTargetArea(x1, y1, x2, y2, area));
    const std::string path = std::string(TK_SOURCE_DIR) + "/tests/screen/golden/" + name + ".png";
    const char* update = std::getenv("TK_UPDATE_GOLDEN");
    // In update mode the copy is written out and nothing is compared.
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_EQ(0, KitSavePicturePng(area, path.c_str()));
        return;
    }
    const int golden = KitLoadPicture(path.c_str());
    ASSERT_GT(golden, 0) << "missing " << path << " (TK_UPDATE_GOLDEN=1 makes it)";
    int gw = 0;
    int gh = 0;
    KitGetPictureSize(golden, &gw, &gh);
    // A size mismatch stops the test before the pixel loop reads past either picture.
    ASSERT_EQ(w, gw);
    ASSERT_EQ(h, gh);
    int worst = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t a = 0;
            std::uint32_t b = 0;
            KitGetPicturePixel(area, x, y, &a);
            KitGetPicturePixel(golden, x, y, &b);
            // Shifts 0, 8 and 16 cover blue, green and red; alpha is never compared. For example,
            // 0x808080 against 0x828180 gives 2, which passes.
            for (int s = 0; s < 24; s += 8) {
                const int d = std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
                if (d > worst) worst = d;
            }
        }
    }
    EXPECT_LE(worst, kTolerance) << name;
    KitDeletePicture(golden);
    KitDeletePicture(area);
}

class PlaceActionsGoldenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        std::error_code ignored;
        // Links Tk951kmE from the play directory into the working directory before the fonts load.
        // The error is ignored, so an existing link does not fail the setup; each font handle must
        // then be positive.
        std::filesystem::create_directory_symlink(std::filesystem::path(TK_PLAY_DIR) / "Tk951kmE", "Tk951kmE",
                                                  ignored);
        LoadFonts();
        for (int i = 0; i < kFontCount; ++i) ASSERT_GT(FontHandles[i], 0) << "font " << i;
        KitSetDrawTarget(KitBackBuffer());
        // The whole 1920 × 1024 back buffer is filled with one colour, so areas no panel covers
        // compare the same on every run.
        KitDrawBox(0, 0, 1920, 1024, MakeColor(200, 214, 230), 1);
        SetGameDate(7, 20, 3, 1000);
        PutDaylight(0, 7, 20, 270, 1170);
        ResetFrameInput();
    }
    // Other suites' fixtures take the modes as a fresh journey leaves them.
    void TearDown() override {
        // Restores the default modes, because later suites' fixtures expect them as a fresh
        // journey leaves them.
        gD.openDialog = NoDialog;
        gD.situation = OutsideGates;
        gD.actionPanel = StationPanel;
        ScreenTest::TearDown();
    }
};

TEST_F(PlaceActionsGoldenTest, StationPanelWithAClosedKioskAndAPhotoTaken) {
    StationRecord& st = PutStation(120, "本町", 0, 5);
    st.mapX = 256;
    st.kioskKind = 1;
    st.bentoSobaKind = 3;
    st.standOpenMinute = 420;
    st.standCloseMinute = 900;
    gD.currentStation = 120;
    gD.situation = OutsideGates;
    gD.actionPanel = StationPanel;
    gD.boardingWait = 4;
    gD.plannedSegment = 281;
    gD.filmRolls = 1;
    gD.photographed[120] = 718;
    gD.keypadMarks[9] = 0;
    DrawStationActionPanel();
    // Button 2 is set to hovered after the panel declares its buttons and before the keypad draws,
    // so the picture shows that state.
    keypadButtons[2].state = ButtonHovered;
    DrawActionKeypad();
    CompareWithGolden("station_panel", 1010, 190, 1905, 625);
}

TEST_F(PlaceActionsGoldenTest, DirectionPanelWithNotes) {
    PutStation(50, "中央", 0, 2);
    PutLine(1, "本線");
    PutLine(3, "海峡航路");
    // Each row gives a neighbour station, the segment to it, and the line number that segment
    // uses.
    const int n[3][3] = {{51, 11, 1}, {52, 281, 3}, {53, 401, 3}};
    for (int i = 0; i < 3; ++i) {
        PutStation(n[i][0], i == 0 ? "北町" : (i == 1 ? "港町" : "山町"), 0, 2);
        PutSegment(n[i][1], 50, n[i][0], n[i][2], 30);
        stationTable[50].neighbours[i] = static_cast<s16>(n[i][0]);
        stationTable[50].neighbourSegments[i] = static_cast<s16>(n[i][1]);
    }
    gD.currentStation = 50;
    gD.situation = OutsideGates;
    gD.actionPanel = DirectionPanel;
    // 56 is button 8's key command (48 + 8), so that button is drawn as pressed.
    PendingCommand = 56;
    DrawDirectionPanel();
    DrawActionKeypad();
    CompareWithGolden("direction_panel", 1010, 190, 1905, 625);
}

TEST_F(PlaceActionsGoldenTest, InnFrontDeskWithTomorrowsExpress) {
    PutStation(300, "宿町", 0, 3).lodgingPrice = 5000;
    PutStation(90, "終点", 0, 2);
    PutTrain(7, 3, 0);
    std::snprintf(trainTable[7].name, sizeof trainTable[7].name, "%s", "はやて");
    StopRecord& s = timetable[5];
    s = {};
    s.station = 300;
    s.trainClass = 2;
    s.trainRecord = 7;
    s.departureMinute = 432;
    s.destination = 90;
    gD.boardingWait = 5;
    gD.plannedSegment = 12;
    gD.currentStation = 300;
    gD.situation = OutsideGates;
    gD.actionPanel = TownPanel;
    gD.openDialog = InnFrontDeskDialog;
    gD.innStation = 0;
    gD.confirmWord = 2;
    gD.keypadMarks[1] = 1;
    gD.frameInMinute = 3;
    gD.framesPerMinute = 10;
    panelPlace = 300;
    dialogOriginX = 290;
    dialogOriginY = 130;
    DrawInnFrontDeskDialog();
    RunDialogInputAndButtons();
    CompareWithGolden("inn_front_desk", 290, 130, 1870, 1010);
}

}  // namespace
