// The save screen, opened from the journey: a page of three buttons (save, quit the
// game, back to the journey) and a page of the ten save slots, over the frozen picture
// of the journey. Main thread only.
#pragma once

// 0 back to the journey; -1 the player quit (settings written); -2 window closed.
// A headless run without a frame hook has nobody at the keys: it goes back to the
// journey at once.
int RunSaveScreen();

// Whether the journey stands where a save can hold it: at a station or in the ferry
// waiting room, no dialog open, the journey still under way (a journey that has ended
// in this minute is not saved to be continued). The window's close saves then.
bool JourneySavable();
// 1 when the player may save here: the journey savable and no replay running.
int SavingAllowed();

// Pages of the screen: 1 the buttons, 2 the slots, 0 the loop has ended.
enum SaveScreenPage { SaveScreenEnded = 0, SaveButtonPage = 1, SaveSlotPage = 2 };

// Frames left of the banner that confirms a save (210 after a successful save).
constexpr int kSaveBannerFrames = 210;

// Called by the save screen and the ending screen once per frame, right before the
// window messages are pumped, with the number of the frame (from 1); nullptr for none.
// Tests put their scripted input into the kit's queues here.
extern void (*sideScreenFrameHook)(int frame);

// 1 when nobody can drive a side screen: a headless run without a frame hook.
int SideScreenUnattended();

// State of the running (or last) save screen, for the frame hook.
int SaveScreenPageNow();
int SaveScreenBannerLeft();
int SaveScreenFocus();  // the focused item while it is shown, -1 none
