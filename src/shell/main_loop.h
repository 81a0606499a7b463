// The main frame loop of a journey: one iteration is one frame. It turns the run
// phase final, applies the once-a-run timetable correction of August, draws the
// background and the region map, lets the journey screen draw the rest and deliver
// the frame's command, handles the commands valid in every mode, then runs the
// replay, the dispatch, the game clock and the minute step, captures the thumbnail of
// the automatic save, runs the music manager, ages the notifications, paces the
// frame and pumps the window messages.
//
// Headless runs: nobody can play, so a headless journey runs while a replay or a frame
// hook drives it (or until it ends by itself); with neither it ends after the frame as
// a quit from the save screen does. TK_SCREENSHOT=<file> leaves the first frame's
// picture as a PNG file.
#pragma once

#include <cstdint>

#include "data/journey_words.h"     // RunPhase, walkSegment
#include "screen/journey_screen.h"  // ScenePicture: set to 0 before every frame, chosen here for walks and taxis

// The loop runs while the run phase is below this.
inline constexpr std::int32_t kRunPhaseEnd = 120;

// 1 once the August correction of the timetable has run in this program run.
extern std::int32_t augustCorrectionDone;

// Music manager state: frames left of the running cross-fade (0 none), frames left
// before the end music follows track 15, and the announcement's fade-out (frames).
extern std::int16_t musicFade;
extern std::int32_t musicEndDelay;
extern std::int16_t announcementFade;

// Formats into destination (at least 256 bytes) with a bound of 256 bytes, never
// ending inside a two-byte character; returns the number of bytes written.
int FormatText(char* destination, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Called once per frame of the loop, right before the window messages are pumped;
// nullptr for none. Tests and tools play a headless journey through it (pressing
// commands as the player would, looking at the state after each frame).
extern void (*journeyFrameHook)();

// Sets the words that the loop, the replay and the music manager keep from frame to
// frame back to what a run holds before its first frame (the run phase, the frame's
// command and press, fast-forward, replay pacing and line state, the August
// correction, music fades, the scene picture, the on-board stamp, the save label).
// A process that plays more than one journey calls it before each.
void ResetMainLoopWords();

// The loop; leaves with RunPhase at 701, 702, 998 or 999.
void MainLoop();
// One frame. 1 while the loop goes on, 0 when it ends (RunPhase 120 or more).
int RunMainLoopFrame();

// Once a run, on the first frame dated 6 to 31 August: the fixed correction of a few
// timetable records. Returns the number of records changed (-1 when it does not run).
int ApplyAugustCorrection();

// The scene picture of a walk (situation 11) or taxi ride (12) by daylight, segment
// and place; 0 in any other situation.
int ChooseWalkScenePicture();

// The right-hand background by situation and time of day (and the scene picture of a
// walk or taxi ride), drawn on the back buffer after clearing it.
void DrawFrameBackground();

// The current map and one step of its cross-fade to the other map.
void DrawMapAndCrossFade();

// The commands valid in every mode (finish, save screen, volumes, mute,
// fast-forward, replay speed, replay stop) on FrameCommand. frameStart is set anew
// after the save screen.
void HandleCommandsOfEveryMode(std::int64_t* frameStart);

// One pass of the music manager.
void RunMusicManager();

// Ages the notification slots of kind 1 by one frame.
void AgeDistanceNotifications();

// The frame budget in milliseconds.
int FrameBudgetMs();

// Copies the back buffer, reduced to 240 x 128, into the thumbnail of the next save.
void CaptureThumbnail();

// "%-16s  %02d日目" with the current station's name and the trip day.
void SetSaveLabel();
