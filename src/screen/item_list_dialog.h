// The construction the item dialogs share (kiosk, bento-and-soba, vending machine,
// and the shop, coffee-shop, second-shop, on-board sales and dining-car dialogs):
// the right panel and the picture frame, the dialog clock, the texts, the listing of
// ShopRecords on the wide dialog buttons, the confirm and back buttons and the mark
// recount that keeps the marks within the carry room. The station facilities dialog
// uses the clock and the picture frame as well. Positions are relative to the dialog
// origin. Main thread only.
#pragma once

#include "data/master_tables.h"

// Fills the right panel (730, 0)-(1580, 880) and the picture frame (25, 175)-(705, 855).
void DrawItemListPanels();
// Draws scene picture `scene` of the ScenePictureTable stretched into the picture
// frame (transparent 0 for the backdrop, 1 for an overlay); an unknown number draws
// nothing.
void DrawScenePictureInFrame(int scene, int transparent);
// The dialog clock: raises framesPerMinute to 1 when below 1, then the box
// (464, 24)-(704, 122), the time, the minute bar and the fast-forward line.
void DrawDialogClock();

// The texts of an item dialog: title (36, 36) JNRF44, greeting (40, 100) and
// instruction (40, 136) JNRF24, all black; notes[0..3] at x 750, y 20, 44, 68, 92
// in JNRF20, (0, 0, 144), the last one (the time note) in (160, 0, 0). Null or empty
// texts draw nothing.
void DrawItemListTexts(const char* title, const char* greeting, const char* instruction,
                       const char* const notes[4]);

// firstButton 1, lastButton 11; buttonRecord[0..11] and buttonCode[0..11] to 0.
void BeginItemListButtons();

// Whether the record's shop is open now (openHour x 60 <= minuteOfDay <= closeHour x 60).
bool ShopOpenNow(const ShopRecord& record);

// The next free button of `order` (count entries) for an offer, 0 when the order is
// used up; `used` counts the entries taken so far.
int NextListButton(const int* order, int count, int* used);

// Puts ShopRecord `record` on button n (1..9): its two name lines, the picture
// `picture` (the record's icon after the dialog's substitutions; below 1 a text
// button), buttonCode[n] = picture (or -1), buttonRecord[n] = record. With a refusal
// text and CheckItemAvailability(record) not 0, the refusal becomes the note and the
// button stays undeclared; otherwise the note is the price and, when `enable` is
// true, the button is enabled with its two targets (no pending test: an item button
// shows pressed only in the frame of its press). Returns 1 when it was enabled.
int OfferShopItem(int n, int record, int picture, const char* refusal, bool enable);

// The icon of a record as a button picture: its icon when 1 or more, else -1.
int ShopIconPicture(const ShopRecord& record);

// Button 10 (confirm, label `confirmLabel`, declared only while confirmWord is 2, with
// the pending test) and button 11 (back, always enabled).
void DeclareItemListConfirmAndBack(const char* confirmLabel);

// The mark recount of the first frame of a game minute: for n from 9 down to
// lowestButton, a marked button whose record's itemKind is one of `kinds` (21, 22,
// 23 or 8) keeps its mark while markedCounts of that kind is below its carry room,
// and counts; otherwise the mark is cleared. markedCounts[0..5] start at 0.
void RecountItemMarks(int lowestButton, const int* kinds, int kindCount);

// The greeting and the confirm labels of the item dialogs.
extern const char kItemListGreeting[];
extern const char kBuyLabel[];
extern const char kOrderLabel[];
extern const char kItemListInstruction[];
