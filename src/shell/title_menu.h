// The title menu: its own frame loop over three pages (the main page with the goal,
// the options, the volumes, start, load and quit; the load list of the save slots;
// the credits), then the set-up of the chosen journey in gD.
//
// Runs without a person: a choice made for the player once the menu is shown (the
// start-up passes what the environment variable TK_AUTOPLAY or a tool asks for): a new
// journey with the marks as they stand, a quit, or a save slot continued from the load
// list. A headless run without a choice quits, as nobody could choose.
#pragma once

// Page origins and the menu state kept while the menu runs.
enum MenuPage { MenuMainPage = 0, MenuLoadPage = 2, MenuCreditsPage = 3 };

// Marks of the menu items (1 marked), kept for the whole run.
constexpr int kMenuMarkCount = 114;
extern int menuMarks[kMenuMarkCount];

// The choice made for the player: none (a person chooses), a new journey, a quit, or
// a save slot continued.
enum AutoplayChoice { AutoplayNone = 0, AutoplayNew = 1, AutoplayQuit = 2, AutoplayContinue = 3 };
// Parses a TK_AUTOPLAY text ("new", "quit", "continue:NN" with NN 01 to 11); *slot
// receives 1..11 for "continue:NN". Unknown texts give AutoplayNone.
int ParseAutoplay(const char* text, int* slot);

// Sets the marks from the settings record (easy mode, goal, volumes, mute).
void SetMenuMarksFromSettings();

// Writes the new-journey values into gD (start station 851, 23 July 04:30, money,
// gauges, ticker and journal) from the marks and the settings record.
void SetNewJourneyValues();

// One frame of the menu's input: the key code of the menu keys reader (acted on when
// it changes, that is on release) and the result of hitTest(page) (not asked when
// Enter acted on the focus this frame). 1 when the menu must quit. The state lives
// from BeginMenuState to the end of the menu.
int MenuFrameInput(int key, int (*hitTest)(int page));
void BeginMenuState();
// The menu's pictures, loaded before the first frame and deleted when it ends.
void LoadMenuPictures();
void DeleteMenuPictures();
// Draws the frame of the current page into the back buffer: the background, the page,
// the pointed-at item and the shown focus (which looks pointed at).
void DrawMenuFrame();

int MenuPageNow();
int MenuJourneyChosen();  // 1 once a journey was chosen
int MenuChosenSlot();     // 1..11, -1 none
int MenuFocus();          // the focus item shown, -1 none

// The menu, with the choice made for the player (AutoplayChoice; continueSlot 1..11
// with AutoplayContinue) and a PNG file that receives its first frame (nullptr: none).
// -1 when the program must end (the kit has been ended), -2 when it must end on a
// failure (the chosen save cannot be restored; the kit has been ended), 0 a new
// journey, 1 a continued one.
int RunTitleMenu(int choice, int continueSlot, const char* firstFrameShot);
