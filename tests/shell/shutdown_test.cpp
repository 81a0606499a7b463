// The shutdown by final run phase: which lines are logged, whether the settings are
// written, and how long the fixed waits and fades take (on the headless kit's clock).
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_time.h"
#include "kit/kit_window.h"
#include "shell/journey_setup.h"
#include "shell/program_fixture.h"
#include "shell/shutdown.h"

namespace {

struct ShutdownCase {
    int phase;
    bool endedLine;      // "ゲームを終了しました。(phase)"
    bool finalLine;      // "プログラムの実行を終了しました。(Ver.5.07a)"
    bool settings;       // the settings file written here
    long long waitedMs;  // fixed waits and fades
};

class ShutdownTest : public ProgramTest, public ::testing::WithParamInterface<ShutdownCase> {};

TEST_P(ShutdownTest, FinalRunPhaseDecidesTheEndSequence) {
    const ShutdownCase& c = GetParam();
    KitConfig config;
    KitDefaultConfig(&config);
    config.headless = 1;
    ASSERT_EQ(KitStart(&config), 0);
    gD.currentStation = 3;
    gD.moveOrigin = 7;
    gD.framesPerMinute = 0;  // as a damaged save may hold it
    gD.mapFadeCounter = 100;
    RunPhase = c.phase;
    const long long start = KitMilliseconds();
    EXPECT_EQ(ShutDown(), 0);
    const long long waited = KitMilliseconds() - start;

    EXPECT_EQ(KitIsStarted(), 0);
    EXPECT_EQ(stationTable, nullptr);
    const std::string log = ProgramLog();
    const std::string ended = "ゲームを終了しました。(" + std::to_string(c.phase) + ")";
    EXPECT_EQ(Find(log, ended.c_str()) != std::string::npos, c.endedLine);
    EXPECT_EQ(Find(log, "プログラムの実行を終了しました。(Ver.5.07a)") != std::string::npos, c.finalLine);
    EXPECT_EQ(std::filesystem::exists("Tk951MunZ.bin"), c.settings);
    EXPECT_EQ(waited, c.waitedMs);
    if (c.endedLine) {
        EXPECT_EQ(gD.currentStation, 7);   // the station parked before a city map closed
        EXPECT_EQ(RunPhase, QuitRequested);  // what the ending returned
    }
}

INSTANTIATE_TEST_SUITE_P(
    Phases, ShutdownTest,
    ::testing::Values(ShutdownCase{GoalReached, true, true, true, 800 + 800 + 1520 + 320 + 960 + 320},
                      ShutdownCase{Failed, true, true, true, 800 + 800 + 1520 + 320 + 960 + 320},
                      ShutdownCase{QuitRequested, false, true, false, 320},
                      ShutdownCase{WindowClosed, false, false, false, 0}),
    [](const ::testing::TestParamInfo<ShutdownCase>& info) { return "phase" + std::to_string(info.param.phase); });

}  // namespace
