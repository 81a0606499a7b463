// The station, inside-station and direction panels and the inn's front desk give the
// same targets and words in the raster and the null drawing mode.
#include "screen_fixture.h"

namespace {

// One drawn frame's result: the click targets it produced and four words per keypad button. The
// defaulted == compares both vectors element by element, so two runs' frames can be compared
// whole.
struct FrameRecord {
    std::vector<Target> targets;
    std::vector<int> words;
    bool operator==(const FrameRecord&) const = default;
};

// Restarts the kit headless in the given draw mode and builds the same small world each time:
// station 50 with a kiosk, food stand and lodging, linked to station 51 over segment 11. It then
// draws four panel and dialog combinations and returns one record per frame, in drawing order.
std::vector<FrameRecord> RunScript(int drawMode) {
    // Ends any earlier session so that KitStart takes this run's draw mode; the second call of
    // RunScript depends on this.
    KitEnd();
    KitConfig config;
    KitDefaultConfig(&config);
    config.headless = 1;
    config.drawMode = drawMode;
    EXPECT_EQ(0, KitStart(&config));
    KitProcessMessages();
    KitClearMouseEvents();
    ResetInputReaders();
    ResetScreenWords();
    SetGameDate(7, 20, 3, 700);
    // The reference stays valid while the five field writes below use it, because PutStation for
    // 51 follows them.
    StationRecord& st = PutStation(50, "中央", 0, 2);
    st.kioskKind = 1;
    st.bentoSobaKind = 1;
    st.lodgingPrice = 4000;
    st.standOpenMinute = 420;
    st.standCloseMinute = 1140;
    PutStation(51, "北町", 0, 2);
    PutSegment(11, 50, 51, 1, 30);
    // The first neighbour slot of station 50 points to station 51 through segment 11, matching the
    // PutSegment call above.
    st.neighbours[0] = 51;
    st.neighbourSegments[0] = 11;
    gD.currentStation = 50;
    gD.mapView = CityMapA;
    // All twelve button slots start at zero, so the words recorded from the raster run cannot leak
    // into the null run.
    for (int n = 0; n < 12; ++n) {
        gD.buttonRecord[n] = 0;
        gD.buttonDirection[n] = 0;
        gD.buttonVia[n] = 0;
        gD.buttonSegment[n] = 0;
    }
    std::vector<FrameRecord> out;
    // Each frame sets situation, panel and dialog, handles pending messages, draws the whole
    // journey screen, then samples targets and button words.
    auto frame = [&out](int situation, int panel, int dialog) {
        gD.situation = static_cast<s16>(situation);
        gD.actionPanel = static_cast<s16>(panel);
        gD.openDialog = static_cast<s16>(dialog);
        KitProcessMessages();
        DrawJourneyScreen();
        FrameCommand = -1;
        std::vector<int> words;
        // Four values per button for twelve buttons gives 48 ints per frame. buttonVia is cleared
        // above but not recorded.
        for (int n = 0; n < 12; ++n) {
            words.insert(words.end(), {gD.buttonRecord[n], gD.buttonDirection[n], gD.buttonSegment[n],
                                       keypadButtons[n].state});
        }
        out.push_back({FrameTargets(), words});
    };
    frame(OutsideGates, StationPanel, NoDialog);
    frame(InsideGates, InsideStationPanel, ItemUseOverlay);
    frame(OutsideGates, DirectionPanel, NoDialog);
    frame(OutsideGates, TownPanel, InnFrontDeskDialog);
    return out;
}

class PlaceActionsNullModeTest : public ScreenTest {
protected:
    // Other suites' fixtures take the modes as a fresh journey leaves them.
    void TearDown() override {
        gD.openDialog = NoDialog;
        gD.situation = OutsideGates;
        gD.actionPanel = StationPanel;
        ScreenTest::TearDown();
    }
};

TEST_F(PlaceActionsNullModeTest, NullModeGivesTheSameTargetsAndWords) {
    const std::vector<FrameRecord> raster = RunScript(kKitDrawRaster);
    const std::vector<FrameRecord> null = RunScript(kKitDrawNull);
    // The script draws four frames. Requiring at least nine targets keeps a pair of empty or
    // broken frames from passing as equal.
    ASSERT_EQ(4u, raster.size());
    for (std::size_t i = 0; i < raster.size(); ++i) {
        EXPECT_GE(raster[i].targets.size(), 9u) << i;
        EXPECT_TRUE(raster[i].targets == null[i].targets) << i;
        EXPECT_TRUE(raster[i].words == null[i].words) << i;
    }
}

}  // namespace
