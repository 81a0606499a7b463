// The ending screen run whole, headless, with scripted keys, clicks and typed text:
// failure and goal set-ups, leaving by keys and clicks, the name entry, recording
// with the results file and the wait for the worker, and the window closed.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/hit_table.h"
#include "common/master_data_writer.h"
#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/options_file.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_time.h"
#include "scripted_input.h"
#include "shell/ending.h"
#include "shell/journey_setup.h"
#include "shell/ranking.h"
#include "shell/save_screen.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace {

// The quit button's screen position, and a point the test expects to hold no button.
constexpr int kQuitX = 1688, kQuitY = 966;
constexpr int kEmptyX = 1000, kEmptyY = 600;

std::atomic<int> workerRuns{0};
std::atomic<int> workerDone{0};
std::atomic<int> workerSawSending{-1};

// Stands in for the result worker through resultWorkerEntry. It counts its runs, records the
// sending switch it read, and sets workerDone only after a 300 ms pause. A test can then tell
// whether the screen returned before or after the worker finished.
void* SlowWorker(void*) {
    ++workerRuns;
    workerSawSending = gC.sendResults;
    const timespec pause = {0, 300 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    workerDone = 1;
    return nullptr;
}

// Reinterprets the char8_t bytes as char without changing them, so UTF-8 literals can be passed to
// PushText.
const char* Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Returns an empty string if the file cannot be opened.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class EndingTest : public SideScreenTest {
protected:
    ProcessStateGuard guard_;
    // Set to true by EndingPictureTest before SetUp, because drawMode is chosen here before the
    // base fixture starts.
    bool raster_ = false;
    void SetUp() override {
        drawMode = raster_ ? 1 : 2;  // null drawing unless a test looks at pixels
        SideScreenTest::SetUp();
        ResetRulesWorld();
        InitSettings(&gC);
        ConstructPastRecords();
        Options = OptionWords{};
        GoalType = AllMunicipalities;
        gD.traversalRule = PassThrough;
        // A finished journey: finishTime is non-zero. The failure test clears finishTime and
        // finishTripDay.
        gD.finishTripDay = 12;
        gD.finishMinute = 700;
        gD.goalTripDay = 12;
        gD.goalMinute = 650;
        gD.finishTime = 1700000000;
        gD.moneyLeft = 5000;
        gD.month = 8;
        backdropPicture = -1;
        mapHotspotCount = 0;
        // Removes any results file from an earlier run, so checks that it was not written mean
        // something.
        fs::remove("Tk951MunY.bin");
        ClearProgramLog();
        workerRuns = 0;
        workerDone = 0;
        workerSawSending = -1;
        // Every test that records runs SlowWorker instead of the real result worker.
        resultWorkerEntry = SlowWorker;
        frameLimit = 2000;
    }
    void TearDown() override {
        // Waits for any worker still running before its entry is cleared, so a thread does not
        // outlive the test state.
        WaitForResultWorker();
        resultWorkerEntry = nullptr;
        Options = OptionWords{};
        SideScreenTest::TearDown();
    }
};

TEST_F(EndingTest, AFailedJourneyOffersNothingAndEscDoesNothing) {
    gD.finishTime = 0;
    gD.finishTripDay = 0;
    int movieAt1 = 0, movieAt2 = 0, nameState = -1;
    At(1, [&] { movieAt1 = EndingMovieCountdown(); });
    At(2, [&] {
        movieAt2 = EndingMovieCountdown();
        nameState = EndingNameEntryState();
    });
    TapKey(1, SDL_SCANCODE_ESCAPE);
    TapKey(4, SDL_SCANCODE_Y);
    TapKey(7, SDL_SCANCODE_N);
    TapKey(10, SDL_SCANCODE_TAB);
    TapKey(13, SDL_SCANCODE_RETURN);
    // 998 is the return value for leaving by Enter or a click, and 999 for a window closed with
    // PushQuit.
    EXPECT_EQ(998, RunEnding(Failed));
    EXPECT_FALSE(limitHit);
    EXPECT_EQ(15, framesRun);  // Tab then Enter leave; Esc, Y and N did nothing
    EXPECT_EQ(-1, movieAt1);   // the End2 movie starts at once
    // -2 means there is no movie to play, and -1 that it has started or is due.
    EXPECT_EQ(-2, movieAt2);   // and there is none to play here
    EXPECT_EQ(0, nameState);
    // A failed journey is given rank 10, is not recordable, and starts music track 2. A reached
    // goal uses track 1.
    EXPECT_EQ(10, resultRank);
    EXPECT_EQ(0, resultRecordable);
    EXPECT_EQ(2, gD.bgmTrack);
    EXPECT_EQ(0, workerRuns);
    EXPECT_FALSE(fs::exists("Tk951MunY.bin"));
}

TEST_F(EndingTest, RecordingWritesTheResultsFileAndTheClosedWindowWaitsForTheWorker) {
    int movieAt1 = 0;
    At(1, [&] { movieAt1 = EndingMovieCountdown(); });
    TapKey(1, SDL_SCANCODE_Y);
    // Y at frame 1 records and starts the worker. The close pushed at frame 4 arrives while the
    // worker is still sleeping.
    At(4, [] { PushQuit(); });
    EXPECT_EQ(999, RunEnding(GoalReached));
    EXPECT_EQ(4, framesRun);
    // The countdown drops by one each frame, starting from kEndingMovieDelay.
    EXPECT_EQ(kEndingMovieDelay - 1, movieAt1);
    EXPECT_EQ(1, gD.bgmTrack);
    EXPECT_EQ(1, workerRuns);
    EXPECT_EQ(1, workerDone);  // the screen returned only after the worker had ended
    EXPECT_EQ(0, ResultWorkerRunning());
    EXPECT_EQ(0, resultRecordable);
    EXPECT_NE(std::string::npos, ReadFile("Tk951MunX.log").find("エンディング画面が閉じられました。"));
    ConstructPastRecords();
    // Reloads the results file written by the recording, to check its record byte for byte against
    // currentResult.
    ASSERT_EQ(0, LoadPastRecords());
    EXPECT_EQ(0, std::memcmp(&currentResult, &gY[0][2][0], sizeof(ResultRecord)));
    EXPECT_EQ(12, gY[0][2][0].finishTripDay);
}

TEST_F(EndingTest, TheMovieWaitsItsFramesAfterAReachedGoal) {
    int before = 0, after = 0;
    At(kEndingMovieDelay, [&] { before = EndingMovieCountdown(); });
    At(kEndingMovieDelay + 1, [&] { after = EndingMovieCountdown(); });
    At(kEndingMovieDelay + 1, [] { PushQuit(); });
    EXPECT_EQ(999, RunEnding(GoalReached));
    EXPECT_EQ(0, before);
    // The countdown reads 0 on frame kEndingMovieDelay and -1 on the frame after it.
    EXPECT_EQ(-1, after);
}

TEST_F(EndingTest, TheTypedNameIsRecordedAndKeptForTheNextJourney) {
    int stateOpen = -1, stateAfter = -1;
    TapKey(1, SDL_SCANCODE_N);
    At(3, [&] {
        stateOpen = EndingNameEntryState();
        // The text is pushed while the field opened by N at frame 1 is active (state 2). Enter at
        // frame 4 accepts it (state 1).
        PushText(Utf8(u8"山田太郎"));
    });
    TapKey(4, SDL_SCANCODE_RETURN);
    At(7, [&] { stateAfter = EndingNameEntryState(); });
    TapKey(8, SDL_SCANCODE_Y);
    At(11, [] { PushClick(kQuitX, kQuitY); });
    EXPECT_EQ(998, RunEnding(GoalReached));
    EXPECT_FALSE(limitHit);
    EXPECT_EQ(2, stateOpen);
    EXPECT_EQ(1, stateAfter);
    EXPECT_STREQ("山田太郎", currentResult.resultPlayerName);
    EXPECT_STREQ("山田太郎", gC.playerName);
    // The name reaches the result, the settings and the stored record because it is accepted
    // before Y records.
    EXPECT_STREQ("山田太郎", gY[0][2][0].resultPlayerName);
}

TEST_F(EndingTest, TheNameFieldTakesThirtyBytesAndEscKeepsTheName) {
    std::snprintf(gC.playerName, sizeof gC.playerName, "%s", "前回");
    // Sixteen full-width characters: fifteen fit in the field's 30 bytes.
    TapKey(1, SDL_SCANCODE_N);
    At(3, [] {
        for (int i = 0; i < 16; ++i) PushText(Utf8(u8"あ"));
    });
    TapKey(4, SDL_SCANCODE_RETURN);
    // A second entry, cancelled.
    TapKey(8, SDL_SCANCODE_N);
    At(10, [] { PushText("xyz"); });
    // Esc closes the second entry. The "xyz" typed into it does not replace the name accepted
    // first.
    TapKey(11, SDL_SCANCODE_ESCAPE);
    At(15, [] { PushQuit(); });
    std::string expected;
    for (int i = 0; i < 15; ++i) expected += "あ";
    EXPECT_EQ(999, RunEnding(GoalReached));
    EXPECT_EQ(expected, currentResult.resultPlayerName);
    EXPECT_EQ(expected, gC.playerName);
    // Y is never pressed, so nothing is recorded and no worker runs.
    EXPECT_EQ(0, workerRuns);
}

TEST_F(EndingTest, AClickArmsMovingAwayDisarmsAndTheSecondReportLeaves) {
    int armedAfterPress = 0, armedAfterMove = 0;
    At(1, [] {
        PushMouseMove(kQuitX, kQuitY);
        PushButton(kQuitX, kQuitY, true);
    });
    At(2, [&] {
        armedAfterPress = EndingArmedTarget();
        PushMouseMove(kEmptyX, kEmptyY);
    });
    At(3, [&] {
        armedAfterMove = EndingArmedTarget();
        PushButton(kEmptyX, kEmptyY, false);
    });
    At(5, [] { PushClick(kQuitX, kQuitY); });
    EXPECT_EQ(998, RunEnding(GoalReached));
    // A press on the quit button arms its target, 254. Moving off the button sets it back to -1,
    // so the release elsewhere leaves nothing armed.
    EXPECT_EQ(254, armedAfterPress);
    EXPECT_EQ(-1, armedAfterMove);
    EXPECT_EQ(7, framesRun);  // the press of frame 6 arms, the release of frame 7 leaves
}

TEST_F(EndingTest, WithClickOnPressOnePressLeaves) {
    // With this option set, the press alone activates the button. The screen leaves at frame 2,
    // without a release.
    Options.clickOnPress = 1;
    At(1, [] {
        PushMouseMove(kQuitX, kQuitY);
        PushButton(kQuitX, kQuitY, true);
    });
    EXPECT_EQ(998, RunEnding(GoalReached));
    EXPECT_EQ(2, framesRun);
}

TEST_F(EndingTest, TheSendingSwitchCountsUntilTheResultIsRecorded) {
    TapKey(1, SDL_SCANCODE_SPACE);
    TapKey(4, SDL_SCANCODE_Y);
    // This Space comes after Y recorded the result. The value the worker read is still the one
    // left at the end, so this press changed nothing.
    TapKey(7, SDL_SCANCODE_SPACE);
    At(10, [] { PushQuit(); });
    EXPECT_EQ(999, RunEnding(GoalReached));
    EXPECT_EQ(1, gC.sendResults);
    EXPECT_EQ(1, workerSawSending);
}

TEST_F(EndingTest, AReplayedJourneyGetsAPlaceButCannotBeRecordedOrNamed) {
    // A journey marked as replayed is still ranked (place 0). Y does not record it, and N does not
    // open the name field.
    gD.replayStarts = 1;
    int nameState = -1;
    TapKey(1, SDL_SCANCODE_N);
    TapKey(4, SDL_SCANCODE_Y);
    At(7, [&] {
        nameState = EndingNameEntryState();
        PushQuit();
    });
    EXPECT_EQ(999, RunEnding(GoalReached));
    EXPECT_EQ(0, resultRank);
    EXPECT_EQ(0, resultRecordable);
    EXPECT_EQ(1, nameState);
    EXPECT_EQ(0, workerRuns);
    EXPECT_FALSE(fs::exists("Tk951MunY.bin"));
}

TEST_F(EndingTest, VolumeKeysStayWithinTheirSteps) {
    gC.bgmVolume = 8;
    gC.seVolume = 2;
    int frame = 1;
    // Up is tapped at frames 1, 4 and 7, Left at 10, 13 and 16, M at 19, and the close at 22.
    for (int k = 0; k < 3; ++k, frame += 3) TapKey(frame, SDL_SCANCODE_UP);
    for (int k = 0; k < 3; ++k, frame += 3) TapKey(frame, SDL_SCANCODE_LEFT);
    TapKey(frame, SDL_SCANCODE_M);
    At(frame + 3, [] { PushQuit(); });
    EXPECT_EQ(999, RunEnding(GoalReached));
    // From 8, three presses of Up stop at 9, the top step. From 2, three presses of Left stop at
    // 1, the bottom step.
    EXPECT_EQ(9, gC.bgmVolume);
    EXPECT_EQ(1, gC.seVolume);
    EXPECT_EQ(1, gC.muted);
}

TEST(EndingValues, MovieVolumeFollowsTheMusicStep) {
    // The values rise with the music step and reach 10000 at step 9.
    const int expected[9] = {5228, 6733, 7614, 8238, 8723, 9119, 9454, 9744, 10000};
    for (int step = 1; step <= 9; ++step) EXPECT_EQ(expected[step - 1], EndingMovieVolume(step)) << step;
}

TEST(EndingValues, FinishTimesBreakDownInLocalTime) {
    const char* previous = getenv("TZ");
    const std::string saved = previous != nullptr ? previous : "";
    // Setting TZ to UTC makes local time equal to UTC, so the breakdown is the same on any
    // machine. The previous value is put back at the end.
    setenv("TZ", "UTC", 1);
    tzset();
    int parts[6] = {};
    BreakDownFinishTime(1700000000, parts);  // 2023-11-14 22:13:20 UTC
    // The parts are the year within its century, then month, day, hour, minute and second.
    const int expected[6] = {23, 11, 14, 22, 13, 20};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(expected[k], parts[k]) << k;
    BreakDownFinishTime(0x7FFFFFFFFFFFFFFFLL, parts);  // no calendar time: all 0
    for (int k = 0; k < 6; ++k) EXPECT_EQ(0, parts[k]) << k;
    // TZ is restored, or unset if it was unset, so later tests see the zone they started with.
    if (previous != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

class EndingPictureTest : public EndingTest {
protected:
    void SetUp() override {
        raster_ = true;
        EndingTest::SetUp();
    }
};

// The corner of the map behind the movie is covered by a patch of the last journey
// frame stretched over it, right to the screen's right and bottom edges: nothing of
// what that frame holds there (the goods column of the journey screen) shows through.
TEST_F(EndingPictureTest, ThePatchCoversTheMapCornerToTheEdges) {
    // Alpha is dropped with & 0xFFFFFF when drawing. The expected values keep 0xFF alpha, because
    // the back buffer reads back opaque pixels.
    const std::uint32_t goods = 0xFFCFF7F5u, patch = 0xFF5A783Cu;
    backdropPicture = KitMakeScreen(1920, 1024, 0);
    ASSERT_GT(backdropPicture, 0);
    KitSetDrawTarget(backdropPicture);
    KitDrawBox(0, 0, 1920, 1024, goods & 0xFFFFFF, 1);
    // A 10 by 10 patch at (398, 700) in the backdrop. The probes expect it stretched over the
    // corner from (1325, 766) to the screen edges.
    KitDrawBox(398, 700, 408, 710, patch & 0xFFFFFF, 1);
    KitSetDrawTarget(KitBackBuffer());
    // The points include x 1919 and y 1023, the last column and row, so a patch stopping short of
    // an edge fails.
    const int points[][2] = {{1325, 766}, {1919, 766}, {1919, 900}, {1919, 1023}, {1600, 1023}, {1325, 1023}};
    std::vector<std::uint32_t> shown;
    At(1, [&] {
        for (const auto& p : points) {
            std::uint32_t argb = 0;
            KitGetPicturePixel(KitBackBuffer(), p[0], p[1], &argb);
            shown.push_back(argb);
        }
        PushQuit();
    });
    EXPECT_EQ(999, RunEnding(Failed));
    ASSERT_EQ(shown.size(), 6u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(patch, shown[i]) << "at (" << points[i][0] << ", " << points[i][1] << ")";
    }
}

TEST_F(EndingTest, HeadlessWithoutAHookLeavesAfterTheSetUp) {
    sideScreenFrameHook = nullptr;
    const long long start = KitMilliseconds();
    EXPECT_EQ(998, RunEnding(GoalReached));
    // With no frame hook, the screen returns at once: no milliseconds pass and no frame runs. The
    // result is still ranked, but no worker starts.
    EXPECT_EQ(0, KitMilliseconds() - start);
    EXPECT_EQ(0, framesRun);
    EXPECT_EQ(0, resultRank);  // the result was ranked all the same
    EXPECT_EQ(0, workerRuns);
}

}  // namespace
