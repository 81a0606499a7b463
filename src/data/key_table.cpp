// The key table, its built-in values and the choice of pieces.
#include "data/key_table.h"

#include <cstring>

namespace {

// A piece runs from position to the end of its 64-character entry. Position 48 leaves 16
// characters; position 7 leaves 57.
struct KeyPiece {
    int entry;     // -1: not a piece of the table (see KeyChoice)
    int position;  // first character of the piece within the entry
};

// outer XOR, AES, inner XOR (entry -1 for the inner piece: one layer only).
// For the timetable extension the outer XOR and AES texts are its own two texts.
struct KeyChoice {
    KeyPiece outerXor;
    KeyPiece aes;
    KeyPiece innerXor;
};

// There is one row for each KeyUse, in enum order, so the row index is the use value. Entry -1
// yields a null pointer. The extension's first two pieces are overwritten in GetKeySet, and the
// last four uses have no inner XOR text.
constexpr KeyChoice kChoices[kKeyUseCount] = {
    /* kKeyUseMasterTables       */ {{0, 7}, {1, 20}, {2, 33}},
    /* kKeyUseMasterTimetable    */ {{3, 2}, {4, 40}, {0, 25}},
    /* kKeyUseMasterFares        */ {{1, 11}, {2, 48}, {3, 30}},
    /* kKeyUseMasterGameState    */ {{4, 5}, {0, 44}, {1, 36}},
    /* kKeyUseTimetableExtension */ {{-1, 0}, {-1, 0}, {2, 9}},
    /* kKeyUseSaveGame           */ {{2, 18}, {3, 45}, {-1, 0}},
    /* kKeyUseSettings           */ {{4, 27}, {1, 3}, {-1, 0}},
    /* kKeyUseResults            */ {{0, 12}, {4, 17}, {-1, 0}},
    /* kKeyUseResultRecord       */ {{3, 14}, {2, 0}, {-1, 0}},
};

// Entry 1 from position 46 leaves 18 characters, of which CopyArchiveKeyText takes at most 16.
constexpr KeyPiece kArchivePiece = {1, 46};

constexpr KeySettings kBuiltIn = {
    {
        "wGGMm0zb0UpqOpieN@7D_I:!>fA[eWOitD_sq{o;ae;qBC?x~MQj!;Df_63*H;:}",
        "TPEd5/p)%~2q,(#EU<W45gH(VI9$=^QG4^dgrAj6UFjy[Y)Xt8wM4Y98AE~t,|H,",
        "Y6t||!nRLV-fNgw_6*r+ECq65hVcKamIz(A4x5on@{|Kmp)P9ytm1fYaQ]cxf+ng",
        "V<eQW})@[n5L{L]bdZoPejUr&Trp;J-QUSd~~vxnfBJ[U&Yh*nJ^MXiAVm2/)T9*",
        "y*8QhtIY^Nb5s{,.HKXI$09m<qxi(y$BL)Jj!he3)i%kCfr&gUuAVyc.T?R.ko[/",
    },
    "@8{Z{{#^mOfMOJ:;",
    "mt/+#!i=d)6@uAox",
    "Tk951Mun:block-body-marker",
};

// These are the values in force. Every pointer that GetKeySet and DefaultXorKeyText hand out
// points into this copy, so assigning over it changes what those pointers read.
KeySettings current = kBuiltIn;

bool IsPrintableText(const char* text, std::size_t capacity, std::size_t minLength,
                     std::size_t maxLength) {
    // A length equal to capacity means the array holds no NUL, and such text is refused before any
    // byte is scanned. For a table entry (capacity 65), 64 characters passes and 63 fails
    // minLength.
    std::size_t n = strnlen(text, capacity);
    if (n == capacity || n < minLength || n > maxLength) return false;
    for (std::size_t i = 0; i < n; ++i) {
        // The cast to unsigned makes bytes above 0x7f compare as 128 to 255, so they fail the
        // upper bound instead of turning negative.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

const char* PieceText(KeyPiece piece) {
    if (piece.entry < 0) return nullptr;
    // Entry and position come only from kChoices and kArchivePiece.
    return current.table[piece.entry] + piece.position;
}

}  // namespace

int GetKeySet(int use, KeySet* out) {
    if (use < 0 || use >= kKeyUseCount || out == nullptr) return -1;
    const KeyChoice& c = kChoices[use];
    out->outerXor = PieceText(c.outerXor);
    out->aes = PieceText(c.aes);
    out->innerXor = PieceText(c.innerXor);
    // The extension's row yields null for both pieces, and those are then replaced by its own two
    // texts; only its inner XOR text comes from the table.
    if (use == kKeyUseTimetableExtension) {
        out->outerXor = current.extensionXor;
        out->aes = current.extensionAes;
    }
    return 0;
}

void CopyArchiveKeyText(char* out, std::size_t size) {
    if (out == nullptr || size == 0) return;
    const char* piece = PieceText(kArchivePiece);
    std::size_t n = 16;
    // With size 8, seven characters and the NUL are written; with size 1, only the NUL.
    if (n > size - 1) n = size - 1;
    std::memcpy(out, piece, n);
    out[n] = '\0';
}

const char* DefaultXorKeyText() { return current.defaultXor; }

void GetDefaultKeySettings(KeySettings* out) {
    if (out != nullptr) *out = kBuiltIn;
}

void GetKeySettings(KeySettings* out) {
    if (out != nullptr) *out = current;
}

int SetKeySettings(const KeySettings* settings) {
    if (settings == nullptr) {
        current = kBuiltIn;
        return 0;
    }
    // Every field is checked before current is touched, so a refused call leaves the values in
    // force, and the pointers already handed out, unchanged.
    for (int i = 0; i < kKeyTableEntries; ++i) {
        if (!IsPrintableText(settings->table[i], sizeof settings->table[i], kKeyTextLength,
                             kKeyTextLength))
            return -1;
    }
    if (!IsPrintableText(settings->extensionXor, sizeof settings->extensionXor,
                         kExtensionKeyLength, kExtensionKeyLength) ||
        !IsPrintableText(settings->extensionAes, sizeof settings->extensionAes,
                         kExtensionKeyLength, kExtensionKeyLength) ||
        !IsPrintableText(settings->defaultXor, sizeof settings->defaultXor, 1, kDefaultXorKeyMax))
        return -1;
    current = *settings;
    return 0;
}
