// The main frame loop: run-phase transitions, the commands valid in every mode, the
// music manager, the map cross-fade, the window close, and a headless journey driven
// by a replay input.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/sound_cues.h"
#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/options_file.h"
#include "data/save_game.h"
#include "data/settings_record.h"
#include "kit/kit_sound.h"
#include "kit/kit_time.h"
#include "screen/journey_screen.h"
#include "shell/game_clock.h"
#include "shell/journey_setup.h"
#include "shell/loop_fixture.h"
#include "shell/main_loop.h"
#include "shell/replay.h"
#include "shell/startup.h"

namespace {

class MainLoopTest : public LoopTest {};

// Frame n returns 1 while play goes on. With GoalReachedNow set as its minute step would set it,
// MainLoop runs exactly one more frame, makes the phase final and stops. A FailedNow phase
// likewise ends the next frame with a 0 return and Failed.
TEST_F(MainLoopTest, GoalOfFrameNTurnsFinalAtTheStartOfFrameNPlusOneWhichIsTheLast) {
    EXPECT_EQ(RunMainLoopFrame(), 1);  // frame n; its minute step found the goal:
    RunPhase = GoalReachedNow;
    const int frame = gD.frameInMinute;
    MainLoop();
    EXPECT_EQ(RunPhase, GoalReached);
    EXPECT_EQ(gD.frameInMinute, frame + 1);  // exactly one more frame ran, to its end

    RunPhase = FailedNow;
    EXPECT_EQ(RunMainLoopFrame(), 0);
    EXPECT_EQ(RunPhase, Failed);
}

// With a dialog open, command 202 is left for the dispatch and no label is made. With none, the
// label is the station name padded to a fixed width plus the trip day (3 gives 03日目), and start is
// set to a positive time.
TEST_F(MainLoopTest, SaveCommandOpensTheSaveScreenOnlyWithNoDialog) {
    std::int64_t start = 0;
    gD.tripDay = 3;
    gD.openDialog = KioskDialog;
    FrameCommand = 202;
    HandleCommandsOfEveryMode(&start);
    EXPECT_STREQ(saveLabel, "");
    EXPECT_EQ(start, 0);
    EXPECT_EQ(FrameCommand, 202);  // left to the dispatch

    gD.openDialog = NoDialog;
    KitWait(50);
    HandleCommandsOfEveryMode(&start);
    EXPECT_STREQ(saveLabel, "札幌              03日目");
    EXPECT_GT(start, 0);  // the frame starts again after the save screen
    EXPECT_EQ(RunPhase, Playing);
}

// A volume command and the volume before and after it.
struct VolumeCase {
    int command;
    int before;
    int after;
};

class VolumeTest : public MainLoopTest, public ::testing::WithParamInterface<VolumeCase> {};

// Commands 203 and 204 step the music volume up and down, and 207 and 208 do the same for the
// sound-effect volume. Both stay within 1 to 9, and 207 raises a 0 to 1.
TEST_P(VolumeTest, VolumesStayWithinTheirNineSteps) {
    const VolumeCase& c = GetParam();
    std::int64_t start = 0;
    // The first two commands act on the music volume; the rest act on the sound-effect volume.
    const bool music = c.command == 203 || c.command == 204;
    (music ? gC.bgmVolume : gC.seVolume) = c.before;
    FrameCommand = c.command;
    HandleCommandsOfEveryMode(&start);
    EXPECT_EQ(music ? gC.bgmVolume : gC.seVolume, c.after);
}

INSTANTIATE_TEST_SUITE_P(Limits, VolumeTest,
                         ::testing::Values(VolumeCase{203, 9, 9}, VolumeCase{204, 1, 1}, VolumeCase{203, 5, 6},
                                           VolumeCase{204, 5, 4}, VolumeCase{207, 9, 9}, VolumeCase{208, 1, 1},
                                           VolumeCase{207, 0, 1}));

// MusicSound(5) is the handle that Start(4) stores at musicHandles[4]. While a fade runs, 203
// still raises the setting to 8 but leaves the playing sound at 100. With no fade, 204 lowers the
// setting to 7 and applies 7*255/9, that is 198. Command 209 mutes to 0, and a second 209 restores
// 198.
TEST_F(MainLoopTest, MusicVolumeChangesWaitForARunningFade) {
    const int sound = MusicSound(5);
    ASSERT_GT(sound, 0);
    gD.bgmTrack = 4;
    KitSetSoundVolume(sound, 100);
    std::int64_t start = 0;
    musicFade = 5;
    FrameCommand = 203;
    HandleCommandsOfEveryMode(&start);
    EXPECT_EQ(gC.bgmVolume, 8);
    EXPECT_EQ(KitGetSoundVolume(sound), 100);

    musicFade = 0;
    FrameCommand = 204;
    HandleCommandsOfEveryMode(&start);
    EXPECT_EQ(KitGetSoundVolume(sound), 7 * 255 / 9);
    FrameCommand = 209;  // mute
    HandleCommandsOfEveryMode(&start);
    EXPECT_EQ(gC.muted, 1);
    EXPECT_EQ(KitGetSoundVolume(sound), 0);
    FrameCommand = 209;
    HandleCommandsOfEveryMode(&start);
    EXPECT_EQ(KitGetSoundVolume(sound), 7 * 255 / 9);
}

TEST_F(MainLoopTest, FastForwardAndReplaySpeedToggle) {
    std::int64_t start = 0;
    gD.situation = InsideGates;
    gD.actionPanel = InsideStationPanel;
    FrameCommand = 205;
    HandleCommandsOfEveryMode(&start);
    // Command 205 inside the gates sets a fast-forward of 202 frames. Given again, it stops the
    // fast-forward and also clears the replay idle count.
    EXPECT_EQ(FastForward, 1 + 200 + 1);
    replayIdleFrames = 9;
    HandleCommandsOfEveryMode(&start);
    EXPECT_EQ(FastForward, 0);
    EXPECT_EQ(replayIdleFrames, 0);
    // Command 199 toggles fast replay and is consumed, leaving FrameCommand at -1.
    FrameCommand = 199;
    HandleCommandsOfEveryMode(&start);
    EXPECT_EQ(Options.fastReplay, 1);
    EXPECT_EQ(FrameCommand, -1);
}

// Command 190 does nothing until finishOffered is set. Then it clears manualFinish and jumps
// frameInMinute to framesPerMinute, so the minute ends.
TEST_F(MainLoopTest, FinishCommandEndsTheMinuteOnlyWhenOffered) {
    std::int64_t start = 0;
    Options.manualFinish = 1;
    gD.frameInMinute = 3;
    FrameCommand = 190;
    HandleCommandsOfEveryMode(&start);
    EXPECT_EQ(gD.frameInMinute, 3);
    gD.finishOffered = 1;
    HandleCommandsOfEveryMode(&start);
    EXPECT_EQ(Options.manualFinish, 0);
    EXPECT_EQ(gD.frameInMinute, gD.framesPerMinute);
}

// ---- Music manager ----

class MusicTest : public MainLoopTest {
protected:
    static int Volume(int track) { return KitGetSoundVolume(musicHandles[track]); }
    // Loads a track's sound (MusicSound is keyed by track plus one), sets the full level 7*255/9 =
    // 198 and starts it playing.
    static void Start(int track) {
        MusicSound(track + 1);
        KitSetSoundVolume(musicHandles[track], 7 * 255 / 9);
        KitPlaySound(musicHandles[track], 0);
    }
};

// A request for the track already playing is cleared and starts no fade.
TEST_F(MusicTest, RequestOfTheCurrentTrackIsDroppedWithoutAFade) {
    gD.bgmTrack = 4;
    gD.bgmRequest = 4;
    RunMusicManager();
    EXPECT_EQ(gD.bgmRequest, 0);
    EXPECT_EQ(musicFade, 0);
}

// A request for another track starts a 20-frame fade. Each later frame sets the old track to
// 7*255*f/200 for f from 19 down to 1, e.g. 89 at f = 10. The last frame switches to track 8 at
// 198, records it as the ride track, and leaves track 4 playing silently.
TEST_F(MusicTest, CrossFadeFromStationToRideMusicTakesTwentyFrames) {
    Start(4);
    stationMusicTrack = 4;
    gD.bgmTrack = 4;
    gD.bgmRequest = 8;
    RunMusicManager();
    EXPECT_EQ(musicFade, 20);
    for (int f = 19; f >= 1; --f) {
        RunMusicManager();
        EXPECT_EQ(Volume(4), 7 * 255 * f / 200) << f;
    }
    RunMusicManager();
    EXPECT_EQ(musicFade, 0);
    EXPECT_EQ(gD.bgmTrack, 8);
    EXPECT_EQ(gD.bgmRequest, 0);
    EXPECT_EQ(rideMusicTrack, 8);
    EXPECT_EQ(stationMusicTrack, 4);
    EXPECT_EQ(KitIsSoundPlaying(musicHandles[8]), 1);
    EXPECT_EQ(Volume(8), 7 * 255 / 9);
    EXPECT_EQ(KitIsSoundPlaying(musicHandles[4]), 1);  // faded out, still playing silently
}

// Going back to the station track fades it up from 0 without a restart: the first fade frame gives
// 7*255*1/200 = 8, and twenty frames later it is back at 198.
TEST_F(MusicTest, StationTrackFadesBackInWithoutARestart) {
    Start(4);
    Start(8);
    stationMusicTrack = 4;
    rideMusicTrack = 8;
    KitSetSoundVolume(musicHandles[4], 0);
    gD.bgmTrack = 8;
    gD.bgmRequest = 4;
    RunMusicManager();  // the fade begins
    RunMusicManager();  // f = 19
    EXPECT_EQ(Volume(4), 7 * 255 * 1 / 200);
    for (int i = 0; i < 19; ++i) RunMusicManager();
    EXPECT_EQ(gD.bgmTrack, 4);
    EXPECT_EQ(Volume(4), 7 * 255 / 9);
    EXPECT_EQ(stationMusicTrack, 4);
}

// Track 15 not playing sets a 29-frame delay. It counts down over 28 more calls with no request,
// and the thirtieth call asks for track 18.
TEST_F(MusicTest, EndMusicFollowsTrackFifteenThirtyFramesAfterItStops) {
    gD.bgmTrack = 15;  // never started: it does not play
    RunMusicManager();
    EXPECT_EQ(musicEndDelay, 29);
    for (int i = 0; i < 28; ++i) RunMusicManager();
    EXPECT_EQ(gD.bgmRequest, 0);
    RunMusicManager();
    EXPECT_EQ(gD.bgmRequest, 18);
}

// Request 35 fades track 9 only down to f = 13, volume 116. At f = 12 the fade stops there, track
// 35 becomes current and 9 is kept playing under it. Requesting 9 again makes it current, clears
// keptTrack, and leaves the kept sound at 0 when the fade ends.
TEST_F(MusicTest, AnnouncementKeepsTheTrackUnderIt) {
    Start(9);
    rideMusicTrack = 9;
    gD.bgmTrack = 9;
    gD.bgmRequest = 35;
    RunMusicManager();
    for (int i = 0; i < 7; ++i) RunMusicManager();  // f = 19 .. 13
    EXPECT_EQ(Volume(9), 7 * 255 * 13 / 200);
    RunMusicManager();  // f = 12: the fade ends where it is
    EXPECT_EQ(musicFade, 0);
    EXPECT_EQ(gD.bgmTrack, 35);
    EXPECT_EQ(gD.keptTrack, 9);
    EXPECT_EQ(Volume(9), 7 * 255 * 13 / 200);
    EXPECT_EQ(KitIsSoundPlaying(musicHandles[9]), 1);

    gD.bgmRequest = 9;  // back to the ride music
    for (int i = 0; i < 21; ++i) RunMusicManager();
    EXPECT_EQ(gD.bgmTrack, 9);
    EXPECT_EQ(gD.keptTrack, 0);
    EXPECT_EQ(Volume(9), 0);  // the kept track is silenced when the fade ends
}

// With daylight from minute 270 to 1140, minute 1200 on track 11 requests track 12. At minute 600,
// track 12 requests 11 unless restState is 4.
TEST_F(MusicTest, DayAndNightRideMusicSwap) {
    PutArea(0, 0);
    PutDaylight(0, 7, 23, 270, 1140);
    gD.bgmTrack = 11;
    SetGameDate(7, 23, 6, 1200);
    RunMusicManager();
    EXPECT_EQ(gD.bgmRequest, 12);
    gD.bgmRequest = 0;
    gD.bgmTrack = 12;
    SetGameDate(7, 23, 6, 600);
    gD.restState = 4;  // asleep in a sleeper: stays
    RunMusicManager();
    EXPECT_EQ(gD.bgmRequest, 0);
    gD.restState = 0;
    RunMusicManager();
    EXPECT_EQ(gD.bgmRequest, 11);
}

// An announcement fade of 2 frames: the first call sets 7*255*1/400 = 4, and the second stops the
// sound.
TEST_F(MusicTest, AnnouncementFadesOutOverItsFrames) {
    Start(20);
    announcementTrack = 20;
    announcementFade = 2;
    RunMusicManager();
    EXPECT_EQ(Volume(20), 7 * 255 * 1 / 400);
    RunMusicManager();
    EXPECT_EQ(KitIsSoundPlaying(musicHandles[20]), 0);
}

// ---- Map cross-fade ----

TEST_F(MainLoopTest, CrossFadeGainFollowsTheGameSpeed) {
    struct Case {
        int framesPerMinute, gain;
    };
    for (const Case& c : {Case{80, 1}, Case{2, 64}, Case{40, 3}}) {
        gD.mapFadeCounter = 1;
        gD.framesPerMinute = static_cast<s16>(c.framesPerMinute);
        DrawMapAndCrossFade();
        EXPECT_EQ(gD.mapFadeCounter, 1 + c.gain) << c.framesPerMinute;
    }
    // At 80 frames a minute the fade lasts about 2560 frames.
    gD.mapFadeCounter = 1;
    gD.framesPerMinute = 80;
    int frames = 0;
    while (gD.mapFadeCounter > 0 && frames < 10000) {
        DrawMapAndCrossFade();
        ++frames;
    }
    EXPECT_EQ(frames, 2559);
}

// At speed 2, the counter of 2550 plus the gain of 64 passes the end, so the two map pictures
// swap. Because minute 1150 is past the daylight window ending at 1140, mapIsNight becomes -1.
TEST_F(MainLoopTest, CrossFadeEndSwapsTheMaps) {
    PutArea(0, 0);
    PutDaylight(0, 7, 23, 270, 1140);
    SetGameDate(7, 23, 6, 1150);
    currentMapPicture = 11;
    otherMapPicture = 12;
    gD.mapFadeCounter = 2550;
    gD.framesPerMinute = 2;
    DrawMapAndCrossFade();
    EXPECT_EQ(gD.mapFadeCounter, 0);
    EXPECT_EQ(currentMapPicture, 12);
    EXPECT_EQ(otherMapPicture, 11);
    EXPECT_EQ(gD.mapIsNight, -1);
}

// ---- Background, scene pictures, August correction, notifications ----

struct SceneCase {
    // Each case gives situation, segment, night flag, walk kind and the expected picture number.
    int situation, segment, night, kind, want;
};

class ScenePictureTest : public MainLoopTest, public ::testing::WithParamInterface<SceneCase> {};

// Traced from the table: situation 11 on segment 100 gives 56 by day and 58 by night, and 80 with
// walk kind 1. Segment 259 gives 63, 503 gives 77, and 551 gives 82. Situation 12 on segment 17
// gives 78, and situation 0 gives 0.
TEST_P(ScenePictureTest, WalkAndTaxiPictures) {
    const SceneCase& c = GetParam();
    PutArea(0, 0);
    PutDaylight(0, 7, 23, 270, 1140);
    SetGameDate(7, 23, 6, c.night ? 1300 : 600);
    PutStation(20, "", 0, 5);
    PutStation(21, "", 0, 5);
    gD.situation = static_cast<s16>(c.situation);
    gD.moveOrigin = 20;
    gD.nextStation = 21;
    gD.currentSegment = static_cast<s16>(c.segment);
    // Only segments from 1 to 699 are put, carrying the case's walk kind.
    if (c.segment > 0 && c.segment < 700) PutSegment(c.segment, 20, 21, 1, 10).walkKind = static_cast<s16>(c.kind);
    EXPECT_EQ(ChooseWalkScenePicture(), c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScenePictureTest,
                         ::testing::Values(SceneCase{11, 100, 0, 0, 56}, SceneCase{11, 100, 1, 0, 58},
                                           SceneCase{11, 259, 0, 0, 63}, SceneCase{11, 503, 0, 0, 77},
                                           SceneCase{11, 508, 1, 0, 79}, SceneCase{11, 551, 0, 0, 82},
                                           SceneCase{11, 100, 0, 1, 80}, SceneCase{12, 100, 0, 1, 56},
                                           SceneCase{12, 100, 1, 2, 58}, SceneCase{12, 17, 0, 0, 78},
                                           SceneCase{0, 100, 0, 0, 0}));

// With no current segment, the picture comes from walkSegment: 259 gives 63, as in the table.
TEST_F(MainLoopTest, WalkWithoutASegmentTakesTheSegmentBeingSetUp) {
    gD.situation = Walking;
    gD.currentSegment = 0;
    walkSegment = 259;
    EXPECT_EQ(ChooseWalkScenePicture(), 63);
}

// Stop records 1 to 6 run to station 544 and are valid from 723 to 816. Before day 8/6 the call
// returns -1. On 8/6 it returns 5, cuts the last valid date to 805 and sets the destination to
// 474, leaving stop 2, whose word is 81, alone. A second call in the same run returns -1.
TEST_F(MainLoopTest, AugustCorrectionRunsOnceOnTheFirstFrameFromTheSixth) {
    PutStation(78).firstStop = 1;
    stationTable[82].lastStop = 3;
    stationTable[510].firstStop = 4;
    stationTable[544].lastStop = 6;
    for (int i = 1; i <= 6; ++i) {
        StopRecord& r = timetable[i];
        r.firstValidDate = 723;
        r.lastValidDate = 816;
        r.stopWord = 82;
        r.destination = 544;
    }
    timetable[2].stopWord = 81;  // not the corrected train
    SetGameDate(8, 5, 0, 600);
    EXPECT_EQ(ApplyAugustCorrection(), -1);
    SetGameDate(8, 6, 1, 600);
    EXPECT_EQ(ApplyAugustCorrection(), 5);
    EXPECT_EQ(timetable[4].lastValidDate, 805);
    EXPECT_EQ(timetable[1].destination, 474);
    EXPECT_EQ(timetable[2].destination, 544);
    EXPECT_EQ(ApplyAugustCorrection(), -1);  // once a run
}

// Only kind-1 entries age. Timer 1 clears the entry's kind, value and text, and timer 5 drops to
// 4. The kind-2 entry keeps its timer.
TEST_F(MainLoopTest, DistanceNotificationsAgeOtherKindsAreLeftToTheScreen) {
    gD.notifications.kind[0] = 1;
    gD.notifications.timer[0] = 1;
    gD.notifications.value[0] = 35;
    std::snprintf(gD.notifications.text[0], 64, "x");
    gD.notifications.kind[1] = 2;
    gD.notifications.timer[1] = 1;
    gD.notifications.kind[2] = 1;
    gD.notifications.timer[2] = 5;
    AgeDistanceNotifications();
    EXPECT_EQ(gD.notifications.kind[0], 0);
    EXPECT_EQ(gD.notifications.value[0], 0);
    EXPECT_STREQ(gD.notifications.text[0], "");
    EXPECT_EQ(gD.notifications.timer[1], 1);
    EXPECT_EQ(gD.notifications.timer[2], 4);
}

// At 40 frames a minute a frame gets 24 ms. At 2 frames with fastMinutes 21 it gets 12. Fast
// replay in replay mode cuts that to 3, or to 4 with fastMinutes 20.
TEST_F(MainLoopTest, FrameBudgetByGameSpeedAndFastReplay) {
    gD.framesPerMinute = 40;
    EXPECT_EQ(FrameBudgetMs(), 24);
    gD.framesPerMinute = 2;
    fastMinutes = 21;
    EXPECT_EQ(FrameBudgetMs(), 12);
    Options.ReplayMode = 1;
    Options.fastReplay = 1;
    EXPECT_EQ(FrameBudgetMs(), 3);
    fastMinutes = 20;
    EXPECT_EQ(FrameBudgetMs(), 4);
}

// FormatText returns the bytes it wrote. It leaves out a two-byte character that would end at byte
// 256 of the 256-byte buffer, where no room would remain for the terminator. Day 3 with its suffix
// gives 5 bytes.
TEST_F(MainLoopTest, FormatTextNeverCutsACharacter) {
    char text[256];
    std::string longText(254, 'a');
    EXPECT_EQ(FormatText(text, "%s%s", longText.c_str(), "駅"), 254);  // the two bytes would end at 256
    EXPECT_EQ(std::string(text), longText);
    EXPECT_EQ(FormatText(text, "%d日目", 3), 5);
}

// ---- Window close ----

struct CloseCase {
    int situation;
    int dialog;
    bool saved;
    // Defaults to Playing, so only the ended-journey cases set it.
    int runPhase = Playing;
};

class WindowCloseTest : public MainLoopTest, public ::testing::WithParamInterface<CloseCase> {};

// A save file is written only for a close outside the gates or in the ferry waiting room, with no
// dialog and a journey still being played. Every case writes the settings file and logs the close.
TEST_P(WindowCloseTest, ClosingAtAStationSavesSlotElevenOnBoardNothing) {
    const CloseCase& c = GetParam();
    std::filesystem::create_directories("SaveData");
    gD.situation = static_cast<s16>(c.situation);
    gD.openDialog = static_cast<s16>(c.dialog);
    RunPhase = c.runPhase;
    // Mid-minute, so that no minute step moves the traveller before the close is seen.
    gD.framesPerMinute = 40;
    gD.frameInMinute = 5;
    RequestWindowClose();
    // A close request ends the frame with 0 and the WindowClosed phase in every case.
    EXPECT_EQ(RunMainLoopFrame(), 0);
    EXPECT_EQ(RunPhase, WindowClosed);
    EXPECT_EQ(std::filesystem::exists("SaveData/Tk951MunSv11.bin"), c.saved);
    EXPECT_TRUE(std::filesystem::exists("Tk951MunZ.bin"));  // settings written
    EXPECT_NE(ProgramLog().find("ゲーム画面が閉じられました。"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Places, WindowCloseTest,
                         ::testing::Values(CloseCase{OutsideGates, 0, true}, CloseCase{FerryWaitingRoom, 0, true},
                                           CloseCase{RunningBetweenStations, 0, false},
                                           CloseCase{OutsideGates, TimetableDialog, false},
                                           // A journey that has ended is not saved to be continued.
                                           CloseCase{OutsideGates, 0, false, GoalReachedNow},
                                           CloseCase{OutsideGates, 0, false, Failed}));

// ---- A whole headless run driven by a replay input ----

TEST_F(MainLoopTest, HeadlessRunPlaysTheReplayInputToItsEnd) {
    // A replay input drives the run: an option line, then four fast-forward commands (205) at
    // station 851 for minutes 275 to 480. The run goes on until the replay data ends and the phase
    // becomes QuitRequested. The log's replay-start message must come before its end message.
    EndKit();  // the program starts its own kit
    ResetProgramState();
    PutDemoData();
    WriteLines("Tk951MunD.cnf", "modeAR=1\n");
    std::string input = OperationLine(7, 23, 1, 270, 0, 40, ">>(option) [ 1, 0, 0, 0, 0, 0]") + "\n";
    // Each input line carries command 205 on trip day 1 at frame 3.
    for (int minute : {275, 300, 360, 480}) input += InputLine(1, minute, 3, 205, 0, 851) + "\n";
    WriteLines("Tk951MunI.log", input);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(Run(nullptr), 0);  // nobody chooses in the menu: the replay does
    // The menu never ran, so the run does not say that it quits for want of a choice.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::string log = ProgramLog();
    const std::size_t start = log.find("再現実行モードで起動します。");
    ASSERT_NE(start, std::string::npos);
    EXPECT_NE(log.find("再現実行データが終了しました。", start), std::string::npos);
    // The clock has reached at least the last input's minute, 480.
    EXPECT_GE(gD.minuteOfDay, 480);
    EXPECT_EQ(gD.replayStarts, 1);
    EXPECT_EQ(RunPhase, QuitRequested);
    EXPECT_NE(OperationLog().find("=====（再現実行データ終了）"), std::string::npos);
}

// Without a replay input the menu runs, nobody can choose in it, and the run quits saying why.
TEST_F(MainLoopTest, HeadlessRunWithoutItsReplayInputQuitsAtTheMenu) {
    // The stderr line and the menu-quit log entry are checked, and the replay-start message must
    // be absent.
    EndKit();  // the program starts its own kit
    ResetProgramState();
    PutDemoData();
    WriteLines("Tk951MunD.cnf", "modeAR=1\n");
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(Run(nullptr), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "title menu: no choice was made for the player, and nobody can choose in a headless run; quitting\n");
    const std::string log = ProgramLog();
    EXPECT_NE(log.find("プログラムを終了しました。(メニュー)"), std::string::npos);
    EXPECT_EQ(log.find("再現実行モードで起動します。"), std::string::npos);
}

}  // namespace
