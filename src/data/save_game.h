// Save games: eleven slots in the folder "SaveData" ("01" to "10" the player's, "11"
// the automatic save when the window is closed at a station). A slot is four files:
//   SaveData\<product>Sv<slot>.bin  "QK", the SaveHeader, the enciphered gD, an end block
//   SaveData\<product>Sv<slot>.bmp  a 240 x 128 thumbnail of the screen
//   SaveData\<product>Lg<slot>.bin  a copy of the program log
//   SaveData\<product>Op<slot>.bin  a copy of the operation log
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kSaveBlockNumber = 258;
inline constexpr int kOldSaveBlockNumber = 208;  // accepted by the slot scan
inline constexpr int kSaveMaxStoredLength = 256000;
inline constexpr int kScanMaxStoredLength = 1024000;
inline constexpr int kSaveSlotRows = 12;         // rows 0..11
inline constexpr int kAutoSaveSlot = 11;
// The thumbnail's size: a slot's picture of any other size is not shown.
inline constexpr int kThumbnailWidth = 240;
inline constexpr int kThumbnailHeight = 128;

// The header in place of the one block header of a save file (144 bytes).
struct SaveHeader {
    std::int32_t blockNumber;      // 0    258
    std::int32_t length;           // 4    stored body length
    std::int32_t stamp;            // 8    month * 1000000 + day * 10000 + minute of day
    std::int32_t mode;             // 12   traversal rule + 2 under the municipality goal, else the line-goal mode
    char label[64];                // 16   "%-16s  %02d日目": place name and trip day
    std::uint8_t reserved80[56];   // 80   zero
    std::int32_t optionWord;       // 136  nationalOnly + 10 x easyMode
    std::int32_t programVersion;   // 140  version of the program that saved
};
static_assert(sizeof(SaveHeader) == 144);
static_assert(offsetof(SaveHeader, blockNumber) == 0);
static_assert(offsetof(SaveHeader, length) == 4);
static_assert(offsetof(SaveHeader, stamp) == 8);
static_assert(offsetof(SaveHeader, mode) == 12);
static_assert(offsetof(SaveHeader, label) == 16);
static_assert(offsetof(SaveHeader, reserved80) == 80);
static_assert(offsetof(SaveHeader, optionWord) == 136);
static_assert(offsetof(SaveHeader, programVersion) == 140);

// One row of the slot scan (process-wide, never saved).
struct SaveSlotRow {
    std::int32_t present;          // 1 when a usable save was found
    std::int32_t stamp;
    std::int32_t mode;
    std::int32_t saveTime[6];      // last write: year, month, day, hour, minute, second
    std::int32_t optionWord;
    std::int32_t thumbnail;        // kit picture, -1 none
    char placeText[64];            // the first 16 bytes of the label
    char dayText[64];              // 8 bytes of the label from its byte 18
};

extern SaveSlotRow SaveSlotInfo[kSaveSlotRows];
// Set to 1 by every scan; callers clear it when the slots must be read again.
extern int saveSlotsScanned;

// Prepared by the main loop before a save can follow: the label written into the
// header, and the thumbnail picture (a 240 x 128 kit picture, -1 none).
extern char saveLabel[64];
extern int thumbnailImage;

// Writes the slot ("01" to "11"): save file, thumbnail, log copies. 0 when the save
// file was written; -1 when it could not be (logged; the previous save stays, whole
// when the new save file could not even be written, else perhaps without its thumbnail
// and copies). The slot's former thumbnail and copies are removed before the new save
// goes into place, so that they never stand beside a save they do not belong to.
int WriteSaveGame(const char* slot);

// Loads the slot into gD. 0; -1 when the file is missing or its ID is wrong; -2 when
// its header or body is bad or the game state it holds does not fit the tables. gD is
// untouched on -1 and -2.
int LoadSaveGame(const char* slot);

// Reads the headers and thumbnails of every slot into SaveSlotInfo (a row's former
// thumbnail is deleted when the row is filled again) and sets saveSlotsScanned. 0.
// A thumbnail that is damaged, or whose header gives another size than 240 x 128
// (nothing more of it is read), is logged once and the row has none (-1).
int ScanSaveSlots();

// The slot a save file name stands for: the characters after the product code and
// "Sv" up to ".bin" (at most two); "." right after "Sv" is slot 11, else the number
// the leading digits give. -1 for a name that is no save file or a slot outside 0..11.
int SaveSlotFromFileName(const char* name);
