/*
 * Runs one scripted input sequence through the journey screen twice, once in raster and once in
 * null drawing mode, and records each frame's returned command and hit-target table so the two
 * runs can be compared frame by frame. RunScript restarts the kit headless on every call and
 * resets input readers and screen words first, so both runs begin from the same state.
 */
#include "screen_fixture.h"

namespace {

// The same scripted frames in the raster and the null drawing mode give the same
// commands and the same hit tables.
struct FrameRecord {
    int command;
    std::vector<Target> targets;
    bool operator==(const FrameRecord&) const = default;
};

std::vector<FrameRecord> RunScript(int drawMode) {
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
    gD.carriedMeals[0] = 5;
    gD.canteenState = 2;
    std::vector<FrameRecord> out;
    auto frame = [&out] {
        KitProcessMessages();
        const int c = DrawJourneyScreen();
        FrameCommand = -1;
        out.push_back({c, FrameTargets()});
    };
    PushButton(true, 1018 + 10, 940);
    PushButton(false, 1018 + 10, 940);
    for (int i = 0; i < 4; ++i) frame();
    PushButton(true, 15, 545);
    PushButton(false, 15, 545);
    frame();
    // Command 57 is the key command of button 9 (48 + 9); with a countdown of 6 it is reported by
    // the last of the following six frames.
    PendingCommand = 57;
    PressCountdown = 6;
    for (int i = 0; i < 6; ++i) frame();
    return out;
}

using NullModeTest = ScreenTest;

TEST_F(NullModeTest, NullModeGivesTheSameCommandsAndTargets) {
    const std::vector<FrameRecord> raster = RunScript(kKitDrawRaster);
    const std::vector<FrameRecord> null = RunScript(kKitDrawNull);
    // 4 + 1 + 6 scripted frames give 11 records; indices 2, 4 and 10 are the frames where each
    // scripted press yields its command.
    ASSERT_EQ(11u, raster.size());
    EXPECT_EQ(221, raster[2].command);
    EXPECT_EQ(202, raster[4].command);
    EXPECT_EQ(57, raster[10].command);
    EXPECT_TRUE(raster == null);
}

}  // namespace
