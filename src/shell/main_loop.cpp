/*
 * Runs the journey one frame at a time until the run phase reaches kRunPhaseEnd. Each frame first
 * draws the background, the map with its day-night cross-fade and the journey screen. It then
 * handles the commands of every mode, feeds a replay command, dispatches, moves the clock, picks
 * the next speed, and runs the minute step when a new minute begins. Finally it refreshes the save
 * thumbnail, runs the music manager with its fades, ages notifications and waits out the frame
 * budget; when the window closes it saves and stops. The music words, the August correction flag
 * and the frame hook persist across frames and are reset by ResetMainLoopWords.
 */
#include "shell/main_loop.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/sound_cues.h"
#include "data/game_state.h"
#include "data/log.h"
#include "data/master_tables.h"
#include "data/options_file.h"
#include "data/save_game.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "kit/kit_charset.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_sound.h"
#include "kit/kit_time.h"
#include "kit/kit_window.h"
#include "rules/daylight.h"
#include "rules/money.h"
#include "rules/table_access.h"
#include "screen/journey_screen.h"
#include "shell/dispatch.h"
#include "shell/game_clock.h"
#include "shell/journey_setup.h"
#include "shell/minute_step.h"
#include "shell/replay.h"
#include "shell/save_screen.h"
#include "shell/startup.h"

// Set once the August correction has run in this run; ResetMainLoopWords clears it.
std::int32_t augustCorrectionDone = 0;
// Frames left in a music change, starting at 20; while it is nonzero RunMusicManager sets the
// track volumes.
std::int16_t musicFade = 0;
// Frames left, after track 15 stops, before track 18 is requested.
std::int32_t musicEndDelay = 0;
// Frames left in the fade-out of announcementTrack.
std::int16_t announcementFade = 0;
// When set, called once each frame after the frame wait; it also keeps a headless run from being
// ended by NobodyPlays.
void (*journeyFrameHook)() = nullptr;

namespace {

constexpr int kTrackCount = 35;     // music tracks 0..34 have files
constexpr int kAnnouncementTrack = 35;  // stands for a playing announcement; no file

// The sound of a music track; -1 for the announcement pseudo-track and any number
// outside the table.
int TrackSound(int track) {
    if (track < 0 || track >= kTrackCount) return -1;
    return musicHandles[track];
}

// Mute sets every track volume to 0.
void SetTrackVolume(int track, int volume) { KitSetSoundVolume(TrackSound(track), gC.muted != 0 ? 0 : volume); }

void StopTrack(int track) { KitStopSound(TrackSound(track)); }

bool TrackPlays(int track) { return KitIsSoundPlaying(TrackSound(track)) == 1; }

// The right-hand background: each condition met paints over the one before, so only
// the last colour is filled (in DrawFrameBackground).
struct Background {
    // The colour used when no condition in DrawFrameBackground applies.
    int r = 216;
    int g = 228;
    int b = 242;
};

void FillBackground(Background* background, int r, int g, int b) { *background = {r, g, b}; }

// Returns 0 for a place without a record.
int StationClassOf(int place) {
    const StationRecord* s = StationAt(place);
    return s != nullptr ? s->stationClass : 0;
}

bool IsUrban(int place) {
    const int c = StationClassOf(place);
    return c == 1 || c == 2;
}

bool In(int v, int low, int high) { return v >= low && v <= high; }

bool IsAnyOf(int v, std::initializer_list<int> values) {
    for (int x : values) {
        if (v == x) return true;
    }
    return false;
}

// The August correction over the stops of the places first..last (by the station
// records' first and last stop).
void CorrectStops(int firstPlace, int lastPlace, bool lastDate, int* changed, int* examined) {
    // Stops run from the first place's firstStop to the last place's lastStop, clamped to the
    // timetable. Only stops valid 723 to 816 with stop word 82 and destination 544 change: with
    // lastDate their end date becomes 805, otherwise their destination becomes 474. Every stop in
    // the range counts as examined.
    const StationRecord* a = StationAt(firstPlace);
    const StationRecord* b = StationAt(lastPlace);
    if (a == nullptr || b == nullptr || timetable == nullptr) return;
    const int first = a->firstStop < 0 ? 0 : a->firstStop;
    const int last = b->lastStop >= kStopCapacity ? kStopCapacity - 1 : b->lastStop;
    for (int i = first; i <= last; ++i) {
        StopRecord& r = timetable[i];
        ++*examined;
        if (r.firstValidDate != 723 || r.lastValidDate != 816 || r.stopWord != 82 || r.destination != 544) continue;
        if (lastDate) {
            r.lastValidDate = 805;
        } else {
            r.destination = 474;
        }
        ++*changed;
    }
}

// Steps are clamped to 1 to 9, so raising 9 leaves it at 9.
void SetVolumeStep(std::int32_t* step, int delta) {
    int v = *step + delta;
    if (v < 1) v = 1;
    if (v > 9) v = 9;
    *step = v;
}

// Current track volume after a change of the music volume or of mute.
void ApplyMusicVolume() {
    // During a fade RunMusicManager sets the volume each frame, so it is left alone here.
    if (musicFade == 0) SetTrackVolume(gD.bgmTrack, MusicVolume());
}

// A headless run has nobody at the controls once neither a replay nor a frame hook
// drives it.
bool NobodyPlays() { return KitIsHeadless() != 0 && Options.ReplayMode <= 0 && journeyFrameHook == nullptr; }

// Set by MainLoop and cleared after the first frame, so only the first flipped frame can be saved.
bool firstFrameOfLoop = false;

// A screenshot is written when TK_SCREENSHOT names a file; an unset or empty variable writes none.
void SaveFirstFrameForHeadlessRuns() {
    if (!firstFrameOfLoop) return;
    firstFrameOfLoop = false;
    const char* shot = std::getenv("TK_SCREENSHOT");
    if (shot != nullptr && shot[0] != '\0') KitSaveScreenshotPng(shot);
}

}  // namespace

// Formats into 1024 bytes, then copies as much as KitSjisFitLength allows in 255 bytes, so
// destination must hold 256. Returns the number of bytes copied.
int FormatText(char* destination, const char* format, ...) {
    char wide[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(wide, sizeof wide, format, args);
    va_end(args);
    const std::size_t fit = KitSjisFitLength(wide, std::strlen(wide), 255);
    std::memcpy(destination, wide, fit);
    destination[fit] = '\0';
    return static_cast<int>(fit);
}

// The station name padded to 16 columns and the day, fitted to saveLabel's size less one byte for
// the terminator.
void SetSaveLabel() {
    const TableText name = StationName(gD.currentStation);
    char label[256];
    FormatText(label, "%-16s  %02d日目", name.s, gD.tripDay);
    const std::size_t fit = KitSjisFitLength(label, std::strlen(label), sizeof saveLabel - 1);
    std::memcpy(saveLabel, label, fit);
    saveLabel[fit] = '\0';
}

// Runs once in August from 8/6 on and returns the count of changed stops, or -1 when it does not
// run. A pass over stops already changed changes nothing, since they no longer match the test in
// CorrectStops.
int ApplyAugustCorrection() {
    if (augustCorrectionDone != 0 || gD.month != 8 || gD.dayOfMonth <= 5) return -1;
    int changed = 0;
    int examined = 0;
    CorrectStops(510, 544, true, &changed, &examined);
    CorrectStops(78, 82, false, &changed, &examined);
    char text[256];
    FormatText(text, "データ修正パッチ２（08/06） %d/%d ", changed, examined);
    LogGameEvent(text);
    augustCorrectionDone = 1;
    return changed;
}

// Returns 0 unless walking or in a taxi. s falls back to walkSegment when no segment is current,
// while the urban test and walkKind use currentSegment. The base picture is 55 or 56 by day and 57
// or 58 at night, taking the lower number near an urban station or on the listed segments. The
// checks below then override it in order, the last match winning: a day walk on segment 551 lies
// in 501 to 560 and gets 78, then 82.
int ChooseWalkScenePicture() {
    const bool walk = gD.situation == Walking;
    if (!walk && gD.situation != TaxiRide) return 0;
    const int s = gD.currentSegment >= 1 ? gD.currentSegment : walkSegment;
    const bool night = CheckDaylightNow() != 0;
    const bool first = IsUrban(gD.moveOrigin) || IsUrban(gD.nextStation) || In(gD.currentSegment, 16, 19) ||
                       IsAnyOf(gD.currentSegment, {38, 67, 604, 605});
    const SegmentRecord* segment = SegmentAtForWrite(gD.currentSegment);
    const int kind = segment != nullptr ? segment->walkKind : 0;
    const bool blocksA = In(s, 501, 560);
    const bool blocksB = In(s, 502, 506) || In(s, 511, 515) || s == 521 || s == 525;
    const bool cliffs = IsAnyOf(s, {508, 519, 527, 528});
    int p = night ? (first ? 57 : 58) : (first ? 55 : 56);
    if (walk && night) {
        if (s == 259) p = 63;
        if (blocksA) p = 57;
        if (cliffs) p = 79;
        if (s == 550 || s == 551 || kind != 0) p = 58;
    } else if (walk) {
        if (s == 259) p = 63;
        if (blocksA || IsAnyOf(s, {1, 17, 18, 478})) p = 78;
        if (blocksB) p = 77;
        if (cliffs) p = 79;
        if (s == 550 || kind != 0) p = 80;
        if (s == 551) p = 82;
    } else if (night) {
        if (blocksA) p = 57;
        if (s == 550 || s == 551 || kind > 1) p = 58;
    } else {
        if (blocksA || IsAnyOf(s, {1, 17, 18, 478})) p = 78;
        if (blocksB) p = 77;
        if (s == 550 || kind > 1) p = 80;
        if (s == 551) p = 82;
    }
    return p;
}

// Each condition met replaces the colour before it, so the last one wins; on board while resting
// gives the rest colour. Off board, the night colours cover minutes before 300 and after 1320.
// ScenePicture is cleared each frame and set only when walking or in a taxi.
void DrawFrameBackground() {
    KitSetDrawTarget(KitBackBuffer());
    ScenePicture = 0;
    const int situation = gD.situation;
    const bool onBoard = IsOnBoard(situation);
    const bool town = situation == OutsideGates && gD.actionPanel == TownPanel;
    Background fill;
    if (town) FillBackground(&fill, 223, 239, 239);
    if (!onBoard && (gD.minuteOfDay < 300 || gD.minuteOfDay > 1320)) {
        if (StationClassOf(gD.currentStation) > 7) FillBackground(&fill, 196, 208, 222);
        if (town) FillBackground(&fill, 193, 209, 209);
    }
    if (onBoard) FillBackground(&fill, 242, 230, 210);
    if (gD.restState >= 1 && gD.restState <= 10) FillBackground(&fill, 146, 158, 172);
    if (situation == Walking) {
        // Rows are for restState 3 to 6; the night row is used when CheckDaylightNow is nonzero.
        static const int kNight[4][3] = {{76, 92, 97}, {31, 71, 83}, {46, 62, 67}, {61, 101, 113}};
        static const int kDay[4][3] = {{201, 218, 195}, {134, 175, 119}, {141, 158, 135}, {194, 235, 179}};
        if (gD.restState >= 3 && gD.restState <= 6) {
            const int* c = CheckDaylightNow() != 0 ? kNight[gD.restState - 3] : kDay[gD.restState - 3];
            FillBackground(&fill, c[0], c[1], c[2]);
        }
        ScenePicture = static_cast<std::int16_t>(ChooseWalkScenePicture());
    } else if (situation == TaxiRide) {
        FillBackground(&fill, 220, 219, 217);
        ScenePicture = static_cast<std::int16_t>(ChooseWalkScenePicture());
    } else if (situation == TaxiAtJunction || situation == AtInn) {
        FillBackground(&fill, 220, 219, 217);
    }
    // The cleared picture: black left of the background, which covers the rest.
    KitDrawBox(0, 0, 900, 1080, static_cast<std::uint32_t>(MakeColor(0, 0, 0)), 1);
    KitDrawBox(900, 0, 1920, 1080, static_cast<std::uint32_t>(MakeColor(fill.r, fill.g, fill.b)), 1);
}

// A counter of 0 means no fade, and the main loop starts one at 1 when the sun is about to change.
// Each frame adds 128 / framesPerMinute, with framesPerMinute taken as at least 1. At 40 frames
// per minute that is 3 per frame, passing 2559 after 853 frames, about 21 game minutes. Then the
// pictures swap and mapIsNight follows the daylight.
void DrawMapAndCrossFade() {
    KitDrawPicture(0, 0, currentMapPicture, 1);
    if (gD.mapFadeCounter <= 0) return;
    KitDrawPictureWipe(0, 0, otherMapPicture, musicHandles[blendPicture], 255 - gD.mapFadeCounter / 10, 255, 1);
    const int frames = gD.framesPerMinute >= 1 ? gD.framesPerMinute : 1;
    gD.mapFadeCounter += 128 / frames;
    if (gD.mapFadeCounter > 2559) {
        gD.mapFadeCounter = 0;
        const int swap = currentMapPicture;
        currentMapPicture = otherMapPicture;
        otherMapPicture = swap;
        gD.mapIsNight = CheckDaylightNow() != 0 ? -1 : 0;
    }
}

// Shrinks the top 1920 x 1024 of the back buffer into thumbnailImage for the save screen, and
// leaves the back buffer as the target again.
void CaptureThumbnail() {
    KitSetDrawTarget(KitBackBuffer());
    KitCopyTargetArea(0, 0, 1920, 1024, screenCopy);
    KitSetDrawTarget(thumbnailScreen);
    KitDrawPictureStretched(0, 0, kThumbnailWidth, kThumbnailHeight, screenCopy, 0);
    KitCopyTargetArea(0, 0, kThumbnailWidth, kThumbnailHeight, thumbnailImage);
    KitSetDrawTarget(KitBackBuffer());
}

// Runs before the dispatch. Command 199, and 231 during a replay, clear FrameCommand so
// DispatchCommand does not see them; all other commands are left for it.
void HandleCommandsOfEveryMode(std::int64_t* frameStart) {
    switch (FrameCommand) {
        case 190:
            if (gD.finishOffered == 1) {
                Options.manualFinish = 0;
                // The next AdvanceGameClock pushes frameInMinute past framesPerMinute, so the
                // minute ends on this frame and the minute step runs.
                gD.frameInMinute = gD.framesPerMinute;
            }
            break;
        case 202:
            if (gD.openDialog == NoDialog) {
                SetSaveLabel();
                CaptureThumbnail();
                // A negative result quits. frameStart is reset afterwards so the time spent in the
                // save screen does not count against this frame's budget.
                if (RunSaveScreen() < 0) RunPhase = QuitRequested;
                *frameStart = KitMilliseconds();
            }
            break;
        case 203:
        case 204:
            SetVolumeStep(&gC.bgmVolume, FrameCommand == 203 ? 1 : -1);
            ApplyMusicVolume();
            break;
        case 207:
        case 208:
            SetVolumeStep(&gC.seVolume, FrameCommand == 207 ? 1 : -1);
            break;
        case 209:
            gC.muted = static_cast<decltype(gC.muted)>(gC.muted != 0 ? 0 : 1);
            ApplyMusicVolume();
            break;
        case 205:
            if (FastForward != 0) {
                FastForward = 0;
                replayIdleFrames = 0;
            } else {
                // Fast-forward is tied to the current mode code and ends when the mode changes.
                FastForward = CurrentModeCode();
            }
            break;
        case 199:
            Options.fastReplay = Options.fastReplay != 0 ? 0 : 1;
            FrameCommand = -1;
            break;
        case 231:
            if (Options.ReplayMode > 0) {
                StopReplayByCommand();
                FrameCommand = -1;
            }
            break;
        default:
            break;
    }
}

// Changes music over musicFade frames. A request different from the current track starts a
// 20-frame fade; during it the old track is lowered, and a requested station or ride track that is
// already playing is raised. When the fade reaches 0 the request becomes the track. Requesting the
// announcement pseudo-track cuts the fade once it falls below 13 and keeps the old track as
// keptTrack.
void RunMusicManager() {
    // The end music follows track 15 once it has played out.
    if (gD.bgmTrack == 15 && !TrackPlays(15) && musicEndDelay == 0 && musicFade == 0) musicEndDelay = 30;
    if (musicEndDelay > 0) {
        musicEndDelay -= 1;
        if (musicEndDelay == 0 && gD.bgmTrack == 15) gD.bgmRequest = 18;
    }

    if (musicFade > 0) {
        musicFade = static_cast<std::int16_t>(musicFade - 1);
        const int f = musicFade;
        if (gD.bgmRequest == kAnnouncementTrack && f < 13) {
            musicFade = 0;
            gD.keptTrack = gD.bgmTrack;
        } else {
            SetTrackVolume(gD.bgmTrack, FadedMusicVolume(f, 200));
            if (gD.bgmTrack == kAnnouncementTrack && f < 13 && gD.keptTrack > 0) {
                SetTrackVolume(gD.keptTrack, FadedMusicVolume(f, 200));
            }
            if (gD.bgmRequest != 0 && (gD.bgmRequest == stationMusicTrack || gD.bgmRequest == rideMusicTrack)) {
                SetTrackVolume(gD.bgmRequest, FadedMusicVolume(20 - f, 200));
            }
        }
        if (musicFade == 0) {
            const int old = gD.bgmTrack;
            // Tracks below 3 and tracks 15 and 18 are stopped when the fade ends; other tracks are
            // not stopped here.
            if (old < 3 || old == 15 || old == 18) {
                StopTrack(old);
                StopTrack(gD.keptTrack);
            }
            const int track = gD.bgmRequest;
            gD.bgmTrack = track;
            gD.bgmRequest = 0;
            // A track not yet loaded is loaded by MusicSound with its 1-based number.
            if (track != kAnnouncementTrack && track >= 0 && track < kTrackCount && musicHandles[track] == 0) {
                MusicSound(track + 1);
            }
            SetTrackVolume(track, MusicVolume());
            // A track that is already the station or ride track is not started again. Tracks 3 to
            // 6 replace the station track, and 7 to 14, 16 and 17 replace the ride track, stopping
            // the one they replace.
            if (track != stationMusicTrack && track != rideMusicTrack) {
                KitPlaySound(TrackSound(track), 0);
                if (track >= 3 && track <= 6) {
                    if (stationMusicTrack != 0) StopTrack(stationMusicTrack);
                    stationMusicTrack = track;
                } else if ((track >= 7 && track <= 14) || track == 16 || track == 17) {
                    if (rideMusicTrack != 0) StopTrack(rideMusicTrack);
                    rideMusicTrack = track;
                }
            }
            // Any switch to a real track silences and forgets the kept track.
            if (track != kAnnouncementTrack && gD.keptTrack > 0) {
                SetTrackVolume(gD.keptTrack, 0);
                gD.keptTrack = 0;
            }
        }
    } else if (gD.bgmRequest != 0) {
        if (gD.bgmRequest == gD.bgmTrack) {
            gD.bgmRequest = 0;
        } else {
            musicFade = 20;
        }
    }

    // Without a fade, track 11 gives way to 12 when night falls, and 12 goes back to 11 by day
    // unless walking on the track.
    if (musicFade == 0) {
        const bool night = CheckDaylightNow() != 0;
        if (gD.bgmTrack == 11 && night) gD.bgmRequest = 12;
        if (gD.bgmTrack == 12 && !night && gD.restState != WalkingOnTrack) gD.bgmRequest = 11;
    }

    // Lowers the announcement over announcementFade frames and stops it at 0; an announcement that
    // has already stopped is forgotten at once.
    if (announcementFade > 0) {
        announcementFade = static_cast<std::int16_t>(announcementFade - 1);
        if (announcementTrack != 0 && TrackPlays(announcementTrack)) {
            SetTrackVolume(announcementTrack, FadedMusicVolume(announcementFade, 400));
            if (announcementFade == 0) StopTrack(announcementTrack);
        } else {
            announcementFade = 0;
            announcementTrack = 0;
        }
    }
}

// Only ride notifications age, by one per frame; a timer of 1 reaches 0 and frees its slot on that
// frame.
void AgeDistanceNotifications() {
    NotificationQueue& q = gD.notifications;
    for (int i = 0; i < kNotificationSlots; ++i) {
        if (q.kind[i] != RideNotification) continue;
        q.timer[i] -= 1;
        if (q.timer[i] < 1) {
            q.kind[i] = FreeNotification;
            q.fade[i] = 0;
            q.value[i] = 0;
            q.text[i][0] = '\0';
        }
    }
}

// Target frame length in milliseconds: 24, or 12 once more than 20 game minutes in a row ran at 2
// or fewer frames. A fast replay uses 4 and 3 instead.
int FrameBudgetMs() {
    const bool fast = gD.framesPerMinute <= 2 && fastMinutes > 20;
    if (Options.ReplayMode > 0 && Options.fastReplay == 1) return fast ? 3 : 4;
    return fast ? 12 : 24;
}

int RunMainLoopFrame() {
    std::int64_t frameStart = KitMilliseconds();
    // A phase set as just reached or just failed stays visible until the next frame starts, then
    // becomes the lasting phase.
    if (RunPhase == GoalReachedNow) RunPhase = GoalReached;
    if (RunPhase == FailedNow) RunPhase = Failed;

    ApplyAugustCorrection();
    DrawFrameBackground();
    DrawMapAndCrossFade();
    RefreshMoneyLeft();
    DrawJourneyScreen();
    KitFlip();
    SaveFirstFrameForHeadlessRuns();

    HandleCommandsOfEveryMode(&frameStart);
    // A replay feeds a command only when no pacing delay is left; the delay counts down at the end
    // of each frame.
    if (Options.ReplayMode > 0 && ReplayPacingDelay == 0) InjectReplayCommand();
    DispatchCommand();
    AdvanceGameClock();
    ComputeFramesPerMinute();
    // Runs once per game minute, after the speed for the next frame has been chosen.
    if (gD.frameInMinute == 0) RunMinuteStep();

    // At frame 10 of each minute, with no dialog and a situation up to FerryWaitingRoom, the save
    // label and thumbnail are refreshed. Minutes of fewer than 11 frames never reach frame 10.
    if (gD.frameInMinute == 10 && gD.situation <= FerryWaitingRoom && gD.openDialog == NoDialog) {
        SetSaveLabel();
        CaptureThumbnail();
    }
    RunMusicManager();
    // Starts the map cross-fade; DrawMapAndCrossFade moves it on from 1.
    if (gD.mapFadeCounter == 0 && IsSunChangeSoon() == 1) gD.mapFadeCounter = 1;
    AgeDistanceNotifications();
    if (notificationSoundCooldown > 0) notificationSoundCooldown -= 1;
    if (ReplayPacingDelay > 0) ReplayPacingDelay -= 1;

    // elapsed is taken before the 1 ms wait: with a 24 ms budget and 10 ms spent, the frame waits
    // 1 ms and then 14 ms.
    const std::int64_t elapsed = KitMilliseconds() - frameStart;
    KitWait(1);
    const int budget = FrameBudgetMs();
    if (elapsed < budget) KitWait(static_cast<int>(budget - elapsed));

    if (journeyFrameHook != nullptr) journeyFrameHook();
    KitProcessMessages();
    // Closing the window saves the journey if it can be saved, writes the settings and ends the
    // loop with WindowClosed.
    if (KitWindowClosing() != 0) {
        if (JourneySavable()) {
            ReloadMoneyTotals();
            SetSaveLabel();
            WriteSaveGame("11");
        }
        WriteSettings();
        LogMessage("ゲーム画面が閉じられました。");
        RunPhase = WindowClosed;
        return 0;
    }
    // Returning 1 keeps MainLoop running while the phase is below kRunPhaseEnd.
    return RunPhase < kRunPhaseEnd ? 1 : 0;
}

// Puts the loop's per-run words back to their start values: -1 for no command and no on-board
// stamp, and 0 for timers and fades.
void ResetMainLoopWords() {
    RunPhase = Playing;
    FrameCommand = -1;
    PendingCommand = -1;
    PressCountdown = 0;
    FastForward = 0;
    replayIdleFrames = 0;
    fastMinutes = 0;
    ReplayPacingDelay = 0;
    replayCatchUp = 0;
    augustCorrectionDone = 0;
    musicFade = 0;
    musicEndDelay = 0;
    announcementFade = 0;
    announcementTrack = 0;
    notificationSoundCooldown = 0;
    walkSegment = 0;
    ScenePicture = 0;
    onBoardStampStation = -1;
    onBoardStampSlot = -1;
    replayLineState = -1;
    saveLabel[0] = '\0';
}

// Ends when a frame returns 0 or the phase reaches kRunPhaseEnd.
void MainLoop() {
    firstFrameOfLoop = true;
    while (RunPhase < kRunPhaseEnd) {
        if (RunMainLoopFrame() == 0) break;
        if (NobodyPlays() && RunPhase < kRunPhaseEnd) {
            // Nobody is there to play on: the journey ends as a quit from the save
            // screen, which writes the settings.
            WriteSettings();
            RunPhase = QuitRequested;
        }
    }
}
