// The demo journey's replay input, played through the whole program headless as
// scripts/run.sh plays it: the journey must move on, open and settle a route ticket,
// pay what the fare rules and the kiosk ask, end cleanly at the end of the data and
// write the same commands to its own operation log.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/game_state.h"
#include "data/master_data.h"
#include "data/master_tables.h"
#include "data/options_file.h"
#include "rules/fares.h"
#include "rules/tickets.h"
#include "shell/journey_setup.h"
#include "shell/loop_fixture.h"
#include "shell/operation_log_lines.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMilkPrice = 100;         // the kiosk's first item (shops.tsv)

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DemoReplayTest : public LoopTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ResetLoopWords();
        PutDemoData();
        LinkPlayAssets();
        fs::copy_file(kInput, "Tk951MunI.log", fs::copy_options::overwrite_existing);
        std::ofstream("Tk951MunD.cnf") << "modeAR=1\n";
        // Nothing looks at the pictures: the null drawing mode keeps the run short.
        setenv("TK_DRAW", "null", 1);
    }
    void TearDown() override {
        unsetenv("TK_DRAW");
        LoopTest::TearDown();
    }

    const fs::path kInput = fs::path(TK_SOURCE_DIR) / "data/demo/replay/Tk951MunI.log";
};

TEST_F(DemoReplayTest, DemoJourneyPlaysToTheEndOfTheInput) {
    ASSERT_EQ(Run("new"), 0);  // as scripts/run.sh runs it; the replay skips the menu
    const std::string log = ProgramLog();
    EXPECT_NE(Find(log, "再現実行モードで起動します。"), std::string::npos);
    EXPECT_NE(Find(log, "再現実行データが終了しました。"), std::string::npos);
    EXPECT_EQ(Find(log, "強制停止"), std::string::npos);
    EXPECT_EQ(Options.ReplayMode, 0);
    EXPECT_EQ(gD.replayStarts, 1);

    // From 港野 (851) by the main line to 森岡 (82), out through the gates.
    EXPECT_EQ(gD.currentStation, 82);
    EXPECT_EQ(gD.situation, OutsideGates);
    EXPECT_EQ(gD.gateState, 0);
    EXPECT_GT(gD.gotOff[82], 0);

    // The route ticket 港野-森岡 was opened at the gates and settled at the window.
    EXPECT_NE(Find(log, "乗車券精算　港野 から 森岡 ゆき"), std::string::npos);
    EXPECT_EQ(gD.selectedTicket, 0);
    for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(gD.pathLength[slot], 0) << slot;

    // Paid: the national fare of the three segments, and the milk from the kiosk; the
    // only income is the journey's start allowance.
    const GameState after = gD;
    ResetProgramState();
    ASSERT_EQ(LoadMasterData(), 0);
    const int distance = TicketSegmentLength(21) + TicketSegmentLength(22) + TicketSegmentLength(23);
    const int fare = LookUpNationalFare(distance);
    ASSERT_GT(fare, 0);
    EXPECT_EQ(after.expenseTotal, fare + kMilkPrice);
    EXPECT_EQ(after.money, after.startMoney + after.incomeTotal - fare - kMilkPrice);
}

TEST_F(DemoReplayTest, ReplayWritesTheRecordedCommandsAgain) {
    ASSERT_EQ(Run("new"), 0);  // as scripts/run.sh runs it; the replay skips the menu
    const std::vector<std::string> recorded = InputLines(ReadText(kInput));
    ASSERT_GE(recorded.size(), 10u);
    EXPECT_EQ(InputLines(OperationLog()), recorded);
}

}  // namespace
