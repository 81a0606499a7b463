// What the timetable dialog's grid looks like, shared with the tools that check the
// data against it: the four layouts (by the number of rows), the short class names
// of the class column and the facility letters of a named train's remark.
#pragma once

#include "assets/asset_load.h"
#include "data/master_tables.h"

struct TimetableLayout {
    int gridX, gridY, columnWidth, rowHeight, columns, rowsPerColumn, font;  // font: FontIndex
    int timeX, textDY, classX, nameX, destinationX, remarkX;
    int firstRows;  // the fewest rows shown with this layout
};

constexpr int kTimetableLayoutCount = 4;
constexpr TimetableLayout kTimetableLayouts[kTimetableLayoutCount] = {
    {250, 140, 1080, 70, 1, 10, JNRF36, 10, 16, 190, 282, 602, 810, 0},
    {250, 140, 1080, 44, 1, 16, JNRF36, 10, 4, 190, 282, 602, 810, 10},
    {32, 140, 760, 35, 2, 20, JNRF28, 8, 3, 150, 222, 474, 636, 17},
    {36, 140, 504, 28, 3, 25, JNRF20, 3, 4, 100, 148, 316, 424, 41},
};

// The layout of a list of that many rows.
const TimetableLayout& TimetableLayoutFor(int rows);

// A named train's remark (its facility letters) is drawn in the layout's font less
// kRemarkFontSteps; FontIndexBelow gives that font (JNRF14 below the first).
constexpr int kRemarkFontSteps = 1;
int FontIndexBelow(int font, int steps);

// The two lines of seat notes stand this far right of the remark, in kSeatNoteFont:
// for a train of class 5 "指定席" (or "立席" for an odd number) over "利用可", for a
// train without non-reserved seats "自由席" over "な　し".
constexpr int kSeatNoteOffset = 72;
constexpr int kSeatNoteFont = JNRF16;
extern const char* const kSeatNotesClassFive[3];       // reserved, standing, second line
extern const char* const kSeatNotesNoNonReserved[2];

// The class column's names by a stop's trainClass (6 to 9 empty).
extern const char* const ShortTrainClassNames[10];

// Appends the letters of the train's cars (non-reserved and reserved seats, green
// car, A and B sleepers, dining car) to remark, a text of 64 bytes.
void AppendFacilityLetters(char* remark, const TrainRecord& train);
