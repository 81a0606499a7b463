// The program's key table and the choice of key pieces for every enciphered body.
//
// Every key text of the program is a piece of one table of five 64-character texts:
// the text from a chosen position of one entry to the end of that entry. AES steps
// use the first 16 characters of a piece, XOR steps at most its first 32.
//
// The table is a setting: it starts with the built-in values and can be replaced as a
// whole (the data tools and the tests use the same module). Key texts are never
// logged or shown.
#pragma once

#include <cstddef>

inline constexpr int kKeyTableEntries = 5;
inline constexpr int kKeyTextLength = 64;
inline constexpr int kExtensionKeyLength = 16;
inline constexpr int kDefaultXorKeyMax = 32;

struct KeySettings {
    char table[kKeyTableEntries][kKeyTextLength + 1];  // five 64-character texts
    char extensionXor[kExtensionKeyLength + 1];        // first XOR step of the timetable extension
    char extensionAes[kExtensionKeyLength + 1];        // AES step of the timetable extension
    char defaultXor[kDefaultXorKeyMax + 1];            // XorScramble's key when none is given
};

// What a set of key texts protects.
enum KeyUse {
    kKeyUseMasterTables = 0,   // master data blocks 261 to 268
    kKeyUseMasterTimetable,    // master data blocks 271 and 273
    kKeyUseMasterFares,        // master data blocks 281 to 289
    kKeyUseMasterGameState,    // master data block 256
    kKeyUseTimetableExtension, // master data block 272, deciphered when it is appended
    kKeyUseSaveGame,
    kKeyUseSettings,
    kKeyUseResults,
    kKeyUseResultRecord,       // the result record sent to the result server
    kKeyUseCount
};

// The key texts of one use. Files of two layers (master data) are
//   stored = XOR(outerXor, AES(aes, XOR(innerXor, plain)));
// files of one layer have innerXor == nullptr:
//   stored = XOR(outerXor, AES(aes, plain)).
// The pointers stay valid until the next SetKeySettings.
struct KeySet {
    const char* outerXor;
    const char* aes;
    const char* innerXor;
};

// Fills *out with the key texts of a use; returns 0, or -1 for an unknown use.
int GetKeySet(int use, KeySet* out);

// Copies the archive key text (16 characters) into out, NUL-terminated within size.
void CopyArchiveKeyText(char* out, std::size_t size);

// The default key text of XorScramble.
const char* DefaultXorKeyText();

// The built-in values.
void GetDefaultKeySettings(KeySettings* out);
// The values in force.
void GetKeySettings(KeySettings* out);
// Replaces the values in force; nullptr restores the built-in values. Returns 0, or -1
// (nothing changed) when a table entry is not exactly 64 printable characters, an
// extension key not exactly 16, or the default XOR text empty or longer than 32.
int SetKeySettings(const KeySettings* settings);
