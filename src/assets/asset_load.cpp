/*
 * Loads fonts, sheet pictures, cut-outs and sounds into the global handle tables, and drives the
 * scene view beside the ride. Picture loading walks the single list kPictureFiles in order: each
 * row loads one file or a numbered run, then may call a cut function that slices sheets loaded at
 * or before that row. PrefetchImages walks the same list first, so the decoding ahead matches the
 * load file for file. The scene-view functions share musicHandles entries 36 to 46 with
 * sceneViewState and sceneViewFrames. ReplaceView deletes a displaced picture only when no other
 * view entry still holds it. A failed load is logged and stored as -1.
 */
#include "assets/asset_load.h"

#include <cstdio>

#include "assets/font_data.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/log.h"
#include "data/master_tables.h"
#include "kit/kit_movie.h"
#include "kit/kit_picture.h"
#include "kit/kit_sound.h"
#include "rules/money.h"
#include "rules/scene_music.h"
#include "rules/table_access.h"

std::int32_t FontHandles[kFontCount];
std::int32_t PictureTable[kPictureSlots];
std::int32_t SmallIcons[kSmallIconCount];
std::int32_t ItemIcons[kItemIconCount];
std::int32_t PartsCutouts[kPartsCutoutCount];
std::int32_t WeatherIcons[kWeatherIconCount];
std::int32_t DigitGlyphs[kDigitGlyphCount];
std::int32_t GaugeParts[kGaugePartCount];
std::int32_t ScenePictureTable[kScenePictureCount];
std::int32_t OverlayPictures[kOverlayPictureCount];
std::int32_t EffectSounds[kEffectSoundCount];
// Besides the scene-view entries, LoadSounds fills entries 18 to 28 at start-up, so MusicSound
// finds those numbers already loaded.
std::int32_t musicHandles[kMusicHandleCount];
std::int16_t sceneViewState = 0;
std::int16_t sceneViewFrames = 0;
std::int32_t photoX = 0;
std::int32_t photoY = 0;
std::int32_t overlayNumber = 0;

namespace {

// The path is formatted into a 320-byte line; snprintf cuts a longer path short instead of
// overrunning.
void LogMissing(const char* path) {
    char line[320];
    std::snprintf(line, sizeof line, "素材ファイルを読み込めませんでした。(%s)", path);
    LogMessage(line);
}

// Any kit result below 1 is turned into -1, so after loading a picture entry holds either a live
// handle or -1, never 0.
int LoadPicture(const char* path) {
    const int handle = KitLoadPicture(path);
    if (handle < 1) {
        LogMissing(path);
        return -1;
    }
    return handle;
}

// Passes 3, the count the header describes as three playback buffers; failure is handled as for
// pictures.
int LoadSound(const char* path) {
    const int handle = KitLoadSound(path, 3);
    if (handle < 1) {
        LogMissing(path);
        return -1;
    }
    return handle;
}

// A cut-out of a loaded sheet; -1 when the sheet is missing or the rectangle does
// not lie inside it (a sheet too small is reported once per cut-out).
int Cut(int sheetSlot, int x, int y, int w, int h) {
    // The sheet must already sit in PictureTable, which is why each cut function runs right after
    // its sheets' rows. A sheet of 0 or -1 returns -1 silently, because its failed load was
    // already logged.
    const int sheet = PictureTable[sheetSlot];
    if (sheet < 1) return -1;
    const int handle = KitCutPicture(sheet, x, y, w, h);
    if (handle < 1) {
        char line[160];
        std::snprintf(line, sizeof line, "素材の切り出しに失敗しました。(%d: %d, %d, %d, %d)", sheetSlot, x, y,
                      w, h);
        LogMessage(line);
        return -1;
    }
    return handle;
}

// Cut-outs share PictureTable with the sheets, so the target slot must differ from any sheet a
// later cut still reads.
void SlotCut(int slot, int sheetSlot, int x, int y, int w, int h) {
    PictureTable[slot] = Cut(sheetSlot, x, y, w, h);
}

// ---- Scene view ----

bool IsSceneHandle(int entry, int handle) {
    return entry != blankPicture && musicHandles[entry] == handle;
}

// Puts handle into a view entry; the picture it held goes when nothing else of the
// scene view shows or keeps it.
void ReplaceView(int entry, int handle) {
    // The old handle is read before the overwrite. It survives when it is not a live handle (below
    // 1), is the blank picture, or equals the new one. It also survives while any of the three
    // view entries still shows it. Example: moving movie H from preparedMovie into incomingView
    // deletes the old incoming picture O, unless shownView also holds O.
    const int old = musicHandles[entry];
    musicHandles[entry] = handle;
    if (old < 1 || old == musicHandles[blankPicture] || old == handle) return;
    if (IsSceneHandle(preparedMovie, old) || IsSceneHandle(incomingView, old) ||
        IsSceneHandle(shownView, old)) {
        return;
    }
    KitDeletePicture(old);
}

// Opens "Tk951MunG\\<x>%03d.<ext>" of the segment, else the numbered fallback file.
int OpenSegmentFile(const char* ownFormat, int segment, const char* fallbackFormat, int fallback) {
    // The segment's own file is tried first and its absence is not logged. Only a failed fallback
    // is logged, and -1 is then returned.
    char path[64];
    std::snprintf(path, sizeof path, ownFormat, segment);
    int handle = KitLoadPicture(path);
    if (handle >= 1) return handle;
    std::snprintf(path, sizeof path, fallbackFormat, fallback);
    handle = KitLoadPicture(path);
    if (handle < 1) {
        LogMissing(path);
        return -1;
    }
    return handle;
}

// a is true when the station given to DirectionOf is the segment's fromStation; the other fields
// hold that direction's numbers.
struct Direction {
    bool a;
    int segment;
    int overlayKind;
    int movieNumber;
    int photoNumber;
};

Direction DirectionOf(int segment, int endA) {
    // Without a segment record the defaults stand: direction a, overlay kind 0, and fallback
    // numbers 0.
    Direction d = {true, segment, 0, 0, 0};
    const SegmentRecord* s = SegmentAtForWrite(segment);
    if (s == nullptr) return d;
    d.a = s->fromStation == endA;
    d.overlayKind = d.a ? s->overlayKindA : s->overlayKindB;
    d.movieNumber = d.a ? s->movieA : s->movieB;
    d.photoNumber = d.a ? s->photoA : s->photoB;
    return d;
}

// The c prefix is used for direction a and d for the other, both numbered by segment; the fallback
// is named by the direction's movie number.
int OpenMovie(const Direction& d) {
    return OpenSegmentFile(d.a ? "Tk951MunG\\c%03d.mp4" : "Tk951MunG\\d%03d.mp4", d.segment,
                           "Tk951MunG\\%d.mp4", d.movieNumber);
}

// Kind 9 takes OverlayPictures[0] directly and leaves overlayNumber unchanged. Any other kind goes
// through PickRideSceneNumber, and an index outside 0..26 falls back to 0. Indices 20, 22 and 24
// are never loaded and so hold 0. The choice is copied into the saved entries, which
// SwitchToNextMovie restores.
void ChooseOverlay() {
    const int kind = musicHandles[incomingOverlayKind];
    if (kind == 9) {
        musicHandles[incomingOverlay] = OverlayPictures[0];
    } else {
        int k = PickRideSceneNumber(kind);
        if (k < 0 || k >= kOverlayPictureCount) k = 0;
        overlayNumber = k;
        musicHandles[incomingOverlay] = OverlayPictures[k];
    }
    musicHandles[savedOverlay] = musicHandles[incomingOverlay];
    musicHandles[savedOverlayKind] = musicHandles[incomingOverlayKind];
}

// ---- The journey's pictures ----
//
// What is cut from the sheets, each group right after the load of its last sheet.

void CutSmallIcons() {
    // Ten 40x40 cells in one row, with x = 40 * i; for example, icon 3 is cut at x 120.
    for (int i = 0; i < 10; ++i) SmallIcons[i] = Cut(6, 40 * i, 0, 40, 40);
}

void CutSubPanels() {
    // Four 484x274 panels from the four corners of sheet 7.
    SlotCut(9, 7, 0, 0, 484, 274);
    SlotCut(10, 7, 1104, 0, 484, 274);
    SlotCut(11, 7, 0, 614, 484, 274);
    SlotCut(12, 7, 1104, 614, 484, 274);
}

void CutItemIcons() {
    // A 5-column grid of 192-pixel cells fills entries 201 to 225; for example, i = 7 gives column
    // 2 and row 1, at x 384, y 192. Entries 229 and 230 then copy 219 and 220, so one kit handle
    // sits in two entries.
    for (int i = 0; i <= 24; ++i) ItemIcons[201 + i] = Cut(13, (i % 5) * 192, (i / 5) * 192, 192, 192);
    ItemIcons[229] = ItemIcons[219];
    ItemIcons[230] = ItemIcons[220];
    for (int i = 0; i <= 5; ++i) ItemIcons[250 + i] = Cut(13, 960, 64 * i, 64, 64);
    ItemIcons[248] = Cut(13, 960, 384, 64, 64);
    for (int i = 5; i <= 21; ++i) ItemIcons[226 + i] = Cut(6, (i % 5) * 192, (i / 5) * 192, 192, 192);
}

void CutParts() {
    // There are three columns 256 pixels apart, with rows at y 0, 128 and 256 of differing sizes;
    // the slots 16 to 19 cut-outs go into PictureTable.
    for (int i = 0; i <= 2; ++i) {
        PartsCutouts[i] = Cut(14, 256 * i, 0, 224, 128);
        PartsCutouts[i + 3] = Cut(14, 256 * i, 128, 184, 108);
        PartsCutouts[i + 6] = Cut(14, 256 * i, 256, kSmallBubbleWidth, kSmallBubbleHeight);
    }
    PartsCutouts[9] = Cut(14, 0, 384, 512, 512);
    PartsCutouts[10] = Cut(14, 512, 384, 420, 240);
    PartsCutouts[11] = Cut(14, 512, 768, 252, 216);
    PartsCutouts[12] = Cut(14, 768, 768, 164, 216);
    PartsCutouts[13] = Cut(14, 0, 900, 252, 124);
    PartsCutouts[14] = Cut(14, 256, 900, 164, 124);
    SlotCut(16, 14, 768, 0, 58, 113);
    SlotCut(17, 14, 896, 0, 100, 320);
    SlotCut(18, 14, 998, 0, 26, 26);
    SlotCut(19, 14, 998, 26, 26, 26);
}

// Reads sheets 21 and 22, and also sheet 14, which an earlier row loaded; any sheet above in the
// list may be used.
void CutMenuPieces() {
    SlotCut(23, 22, 512, 0, 420, 56);
    SlotCut(24, 22, 512, 56, 420, 56);
    SlotCut(25, 22, 512, 224, 420, 56);
    SlotCut(26, 22, 602, 168, 240, 56);
    SlotCut(27, 21, 0, 100, 1024, 52);
    SlotCut(28, 21, 0, 152, 1024, 52);
    SlotCut(29, 21, 0, 204, 1024, 52);
    SlotCut(30, 21, 0, 0, 256, 48);
    SlotCut(31, 21, 512, 0, 512, 100);
    SlotCut(32, 21, 0, 256, 1024, 768);
    SlotCut(33, 21, 0, 48, 240, 52);
    SlotCut(34, 22, 0, 0, kLinesDoneBadgeSize.width, kLinesDoneBadgeSize.height);
    SlotCut(35, 22, 0, 30, kLinesDoneBadgeSize.width, kLinesDoneBadgeSize.height);
    SlotCut(38, 22, 0, 120, kLinesDoneBadgeSize.width, kLinesDoneBadgeSize.height);
    SlotCut(43, 14, 896, 196, kMenuPanelSize.width, kMenuPanelSize.height);
    SlotCut(44, 14, 896, 0, kVolumePanelSize.width, kVolumePanelSize.height);
    SlotCut(45, 22, 512, 450, 160, 28);
    SlotCut(46, 22, 512, 480, 160, 28);
    SlotCut(47, 22, 512, 510, 210, 28);
    SlotCut(48, 22, 512, 540, 160, 28);
}

void CutListPieces() {
    SlotCut(50, 22, 478, 478, 32, 32);
    // Slots are filled downward as x grows: i = 0 gives slot 60 at x 512, and i = 9 gives slot 51
    // at x 890.
    for (int i = 0; i <= 9; ++i) SlotCut(60 - i, 22, 512 + 42 * i, 400, 40, 22);
}

// The goal picks some pieces.
void CutGoalPieces() {
    // Depends on GoalType at load time. Under the line goal, slots 73 and 74 are set to -1 like a
    // failed load, so drawing them does nothing.
    if (GoalType == AllMunicipalities) {
        const PictureSize mode = kTownsModeBadgeSize, stats = kStatisticsBackgroundSize;
        SlotCut(36, 22, 768, 450, mode.width, mode.height);
        SlotCut(37, 22, 768, 480, mode.width, mode.height);
        SlotCut(65, 22, 755, 730, stats.width, stats.height);
        SlotCut(69, 22, 768, 510, mode.width, mode.height);
        SlotCut(73, 22, 768, 540, mode.width, mode.height);
        SlotCut(74, 22, 768, 570, kAllMunicipalitiesBadgeSize.width, kAllMunicipalitiesBadgeSize.height);
    } else {
        const PictureSize mode = kLinesModeBadgeSize, stats = kStatisticsBackgroundSize;
        SlotCut(36, 22, 0, 60, mode.width, mode.height);
        SlotCut(37, 22, 0, 90, mode.width, mode.height);
        SlotCut(65, 22, 128, 474, stats.width, stats.height);
        SlotCut(69, 22, 0, 180, kNationalOnlyBadgeSize.width, kNationalOnlyBadgeSize.height);
        PictureTable[73] = -1;
        PictureTable[74] = -1;
    }
}

void CutMeterPieces() {
    SlotCut(68, 22, 0, 150, kEasyModeBadgeSize.width, kEasyModeBadgeSize.height);
    SlotCut(70, 22, 480, 512, 30, 30);
    SlotCut(71, 22, 480, 542, 30, 30);
    SlotCut(72, 22, 416, 604, 608, 52);
    SlotCut(75, 22, 0, 914, 240, 64);
    // Weather icons 1 to 4 sit at y = 48 * i + 464 (512 to 656); entry 0 is not cut here. There
    // are twelve digits 33 pixels wide in the row at y 980, the last at x 363.
    for (int i = 1; i <= 4; ++i) WeatherIcons[i] = Cut(22, 0, 48 * i + 464, kWeatherIconSize.width, kWeatherIconSize.height);
    for (int i = 0; i <= 11; ++i) DigitGlyphs[i] = Cut(22, 33 * i, 980, 33, 44);
}

void CutGauges() {
    // Eleven gauge steps are stacked upward: step 0 at y 220 and step 10 at y 20.
    for (int i = 0; i <= 10; ++i) GaugeParts[i] = Cut(15, 0, 220 - 20 * i, 32, 20);
    GaugeParts[11] = Cut(15, 32, 80, 32, 160);
    GaugeParts[12] = Cut(15, 64, 80, 32, 160);
    GaugeParts[13] = Cut(15, 96, 80, 32, 160);
}

void LoadSounds() {
    // Files 19 to 29 go to entry number - 1, the same index MusicSound uses, so later calls reuse
    // these handles.
    for (int n = 19; n <= 29; ++n) {
        char path[32];
        std::snprintf(path, sizeof path, "Tk951kmC\\%02d.ogg", n);
        musicHandles[n - 1] = LoadSound(path);
    }
    EffectSounds[0] = LoadSound("Tk951kmC\\s28.ogg");
    EffectSounds[1] = LoadSound("Tk951kmC\\s47.ogg");
    EffectSounds[2] = LoadSound("Tk951kmC\\s52.ogg");
    EffectSounds[15] = LoadSound("Tk951kmC\\s01.ogg");
}

// The journey's picture files in load order: a file, or a run of numbered files, with
// the handle entries it fills, and what the load does right after it (the cut-outs of
// its sheets). The decoding ahead names the same files in the same order.
struct PictureFile {
    const char* path;       // the file, or a "%02d" format of the run's numbers
    int first;              // the run's first number; 0 for a single file
    int count;              // files of the run (0: no file, only what follows)
    std::int32_t* handles;  // the entries of the run's files, one after another
    void (*then)();         // what follows in the load, or nullptr
};

// Order matters. A then-function may read only sheets from its own row or earlier rows. The run
// b01 to b21 fills scene entries 21 to 41, and b31 to b63 (33 files) fills 51 to 83. The count-0
// row only runs LoadSounds, and ForEachImageFile names no file for it.
const PictureFile kPictureFiles[] = {
    {"Tk951MunF\\Haikei00v5.png", 0, 1, &PictureTable[0], nullptr},
    {"Tk951MunF\\Haikei01v5.png", 0, 1, &PictureTable[1], nullptr},
    {"Tk951MunF\\Haikei02v5.png", 0, 1, &PictureTable[2], nullptr},
    {"Tk951MunF\\Yajirushi03.png", 0, 1, &PictureTable[3], nullptr},
    {"Tk951MunF\\Tk951PosterS.png", 0, 1, &PictureTable[4], nullptr},
    {"Tk951MunF\\Tk951PosterS2.png", 0, 1, &PictureTable[5], nullptr},
    {"Tk951MunF\\icon64x64.png", 0, 1, &PictureTable[6], CutSmallIcons},
    {"Tk951MunF\\Tk951kmSub.png", 0, 1, &PictureTable[7], CutSubPanels},
    {"Tk951MunF\\icon192x192.png", 0, 1, &PictureTable[13], CutItemIcons},
    {"Tk951MunF\\Tk951parts.png", 0, 1, &PictureTable[14], CutParts},
    {"Tk951MunF\\EscMenu.png", 0, 1, &PictureTable[20], nullptr},
    {"Tk951MunF\\MenuData5.png", 0, 1, &PictureTable[21], nullptr},
    {"Tk951MunF\\EscMenuData.png", 0, 1, &PictureTable[22], CutMenuPieces},
    {"Tk951MunJ\\x406.jpg", 0, 1, &PictureTable[49], CutListPieces},
    {"Tk951MunF\\MapSapporo1.png", 0, 1, &PictureTable[61], nullptr},
    {"Tk951MunF\\MapSapporo2.png", 0, 1, &PictureTable[62], nullptr},
    {"Tk951MunF\\MapHakodate1.png", 0, 1, &PictureTable[63], nullptr},
    {"Tk951MunF\\MapHakodate2.png", 0, 1, &PictureTable[64], CutGoalPieces},
    {"Tk951MunF\\TaxiMeter2.png", 0, 1, &PictureTable[66], nullptr},
    {"Tk951MunF\\TaxiMeter1.png", 0, 1, &PictureTable[67], CutMeterPieces},
    {"Tk951MunF\\Tk951datng.png", 0, 1, &PictureTable[15], CutGauges},
    // Scene pictures: a01..a18, then b01..b21 and b31..b63 at their number + 20.
    {"Tk951kmK\\a%02d.png", 1, 18, &ScenePictureTable[1], nullptr},
    {"Tk951kmK\\b%02d.jpg", 1, 21, &ScenePictureTable[21], nullptr},
    {"Tk951kmK\\b%02d.jpg", 31, 33, &ScenePictureTable[51], nullptr},
    {"Tk951kmK\\b04a.png", 0, 1, &ScenePictureTable[43], nullptr},
    {"Tk951kmK\\b05a.png", 0, 1, &ScenePictureTable[44], nullptr},
    {"Tk951kmK\\b05b.png", 0, 1, &ScenePictureTable[45], nullptr},
    {"Tk951kmK\\b05c.png", 0, 1, &ScenePictureTable[46], nullptr},
    {"Tk951kmK\\b08a.png", 0, 1, &ScenePictureTable[47], nullptr},
    {"Tk951kmK\\b03a.png", 0, 1, &ScenePictureTable[48], nullptr},
    {"Tk951kmK\\b03b.png", 0, 1, &ScenePictureTable[49], nullptr},
    // The scene view's blank picture and the overlays (entries 20, 22 and 24 stay empty).
    {"Tk951MunG\\White.png", 0, 1, &musicHandles[blankPicture], nullptr},
    {"Tk951MunG\\Toumei.png", 0, 1, &OverlayPictures[0], nullptr},
    {"Tk951MunG\\22-1.png", 0, 1, &OverlayPictures[1], nullptr},
    {"Tk951MunG\\22-2.png", 0, 1, &OverlayPictures[2], nullptr},
    {"Tk951MunG\\40-1.png", 0, 1, &OverlayPictures[3], nullptr},
    {"Tk951MunG\\40-2.png", 0, 1, &OverlayPictures[4], nullptr},
    {"Tk951MunG\\56-1.png", 0, 1, &OverlayPictures[5], nullptr},
    {"Tk951MunG\\56-2.png", 0, 1, &OverlayPictures[6], nullptr},
    {"Tk951MunG\\82-1.png", 0, 1, &OverlayPictures[7], nullptr},
    {"Tk951MunG\\82-2.png", 0, 1, &OverlayPictures[8], nullptr},
    {"Tk951MunG\\183-1.png", 0, 1, &OverlayPictures[9], nullptr},
    {"Tk951MunG\\183-2.png", 0, 1, &OverlayPictures[10], nullptr},
    {"Tk951MunG\\711-1.png", 0, 1, &OverlayPictures[11], nullptr},
    {"Tk951MunG\\711-2.png", 0, 1, &OverlayPictures[12], nullptr},
    {"Tk951MunG\\62-1.png", 0, 1, &OverlayPictures[13], nullptr},
    {"Tk951MunG\\62-2.png", 0, 1, &OverlayPictures[14], nullptr},
    {"Tk951MunG\\43-1.png", 0, 1, &OverlayPictures[15], nullptr},
    {"Tk951MunG\\43-2.png", 0, 1, &OverlayPictures[16], nullptr},
    {"Tk951MunG\\14-1.png", 0, 1, &OverlayPictures[17], nullptr},
    {"Tk951MunG\\14-2.png", 0, 1, &OverlayPictures[18], nullptr},
    {"Tk951MunG\\24-1.png", 0, 1, &OverlayPictures[19], nullptr},
    {"Tk951MunG\\583-1.png", 0, 1, &OverlayPictures[21], nullptr},
    {"Tk951MunG\\40-3.png", 0, 1, &OverlayPictures[23], nullptr},
    {"Tk951MunG\\22b-1.png", 0, 1, &OverlayPictures[25], nullptr},
    {"Tk951MunG\\22b-2.png", 0, 1, &OverlayPictures[26], nullptr},
    // The sounds come here in the load, before the blend mask.
    {nullptr, 0, 0, nullptr, LoadSounds},
    {"Tk951MunF\\BlendGraphT.bmp", 0, 1, &musicHandles[blendPicture], nullptr},
};

// The name of file k of a row: the path itself, or the run's number formatted into out.
const char* FileName(const PictureFile& row, int k, char* out, std::size_t size) {
    // A single file returns its path and leaves out untouched. A run formats first + k; for
    // example, first 31 and k = 2 give "Tk951kmK\\b33.jpg".
    if (row.first == 0) return row.path;
    std::snprintf(out, size, row.path, row.first + k);
    return out;
}

}  // namespace

// Fonts load in FontIndex order; a result below 1 is logged and stored as -1.
void LoadFonts() {
    static const char* const kFiles[kFontCount] = {
        "Tk951kmE\\JNRF16.dft", "Tk951kmE\\JNRF20.dft", "Tk951kmE\\JNRF24.dft", "Tk951kmE\\JNRF28.dft",
        "Tk951kmE\\JNRF32.dft", "Tk951kmE\\JNRF36.dft", "Tk951kmE\\JNRF44.dft", "Tk951kmE\\JNRF78.dft",
        "Tk951kmE\\Tahm72.dft", "Tk951kmE\\JNRF14.dft", "Tk951kmE\\RTTN20.dft",
    };
    for (int i = 0; i < kFontCount; ++i) {
        FontHandles[i] = LoadFontData(kFiles[i], 0);
        if (FontHandles[i] < 1) {
            LogMissing(kFiles[i]);
            FontHandles[i] = -1;
        }
    }
}

// Prefetching first names the same files the loop then loads. Each row's files load before its
// then-function runs. Pictures prefetched but not taken are dropped at the end.
void LoadImagesAndSounds() {
    PrefetchImages();
    for (const PictureFile& row : kPictureFiles) {
        for (int k = 0; k < row.count; ++k) {
            // Numbered file names are formatted into the shared text buffer.
            row.handles[k] = LoadPicture(FileName(row, k, sharedText, sizeof sharedText));
        }
        if (row.then != nullptr) row.then();
    }
    KitDropPrefetchedPictures();
}

void ForEachImageFile(void (*visit)(const char* path)) {
    // One local buffer serves every numbered name, so a numbered path passed to visit is rewritten
    // by the next name.
    char name[64];
    for (const PictureFile& row : kPictureFiles) {
        for (int k = 0; k < row.count; ++k) visit(FileName(row, k, name, sizeof name));
    }
}

void PrefetchImages() { ForEachImageFile(KitPrefetchPicture); }

// Numbers 1 to 36 map to entries 0 to 35. An entry of 0 has never been tried; after a failure it
// holds -1 and is not tried again. For example, number 20 finds entry 19, already filled by
// LoadSounds.
int MusicSound(int fileNumber) {
    if (fileNumber < 1 || fileNumber > 36) return -1;
    std::int32_t& entry = musicHandles[fileNumber - 1];
    if (entry == 0) {
        char path[32];
        std::snprintf(path, sizeof path, "Tk951kmC\\%02d.ogg", fileNumber);
        entry = LoadSound(path);
    }
    return entry;
}

void ShowPhotoOrMovie(int, int, int, int, int mode) {
    // The photo is placed at keypad button 8 when rideClass is above 4, and at button 5 otherwise.
    const int button = gD.rideClass > 4 ? 8 : 5;
    photoX = GetKeypadButtonX(button);
    photoY = GetKeypadButtonY(button);
    if (mode == 2) {
        int segment = 0;
        const int stop = gD.followingStops[0];
        // The segment stays 0 when there is no timetable or the stop lies outside 1 to
        // kStopCapacity - 1; DirectionOf then gives its defaults if segment 0 has no record.
        if (timetable != nullptr && stop >= 1 && stop < kStopCapacity) segment = timetable[stop].segment;
        const Direction d = DirectionOf(segment, gD.nextStation);
        musicHandles[incomingOverlayKind] = d.overlayKind;
        // Mode 2 only prepares the next movie and overlay, while the picture already fading in
        // keeps playing.
        ReplaceView(preparedMovie, OpenMovie(d));
        ChooseOverlay();
        KitPlayMoviePicture(musicHandles[incomingView]);
    } else {
        const Direction d = DirectionOf(gD.currentSegment, gD.currentStation);
        musicHandles[incomingOverlayKind] = d.overlayKind;
        // Modes 0 and 1 load the photo as the incoming picture and prepare the movie. Only mode 0
        // blanks the shown view and its overlay first.
        ReplaceView(incomingView,
                    OpenSegmentFile(d.a ? "Tk951MunG\\a%03d.jpg" : "Tk951MunG\\b%03d.jpg", d.segment,
                                    "Tk951MunG\\%d.jpg", d.photoNumber));
        ReplaceView(preparedMovie, OpenMovie(d));
        if (mode == 0) {
            ReplaceView(shownView, musicHandles[blankPicture]);
            musicHandles[shownOverlay] = musicHandles[blankPicture];
        }
        ChooseOverlay();
        KitPlayMoviePicture(musicHandles[shownView]);
        sceneViewFrames = 13;
    }
    sceneViewState = SceneNewLeg;
}

void SwitchToNextMovie() {
    // After this the prepared and incoming entries hold the same movie, so ReplaceView keeps it
    // when either entry later changes.
    ReplaceView(incomingView, musicHandles[preparedMovie]);
    musicHandles[incomingOverlay] = musicHandles[savedOverlay];
    musicHandles[incomingOverlayKind] = musicHandles[savedOverlayKind];
    // Playback starts only when the movie's state is not 1.
    if (KitMoviePictureState(musicHandles[incomingView]) != 1) KitPlayMoviePicture(musicHandles[incomingView]);
    sceneViewState = SceneNextMovie;
    sceneViewFrames = 10;
}

void HoldPictureUntilArrival() {
    ReplaceView(incomingView, musicHandles[blankPicture]);
    // The arrival minute is normalised into 0 to 1439 and pushed a day ahead when it is not after
    // now. For example, at 1430 with arrival 5, a becomes 1445: 15 minutes, or 1499 frames at 100
    // per minute. An arrival equal to now gives a full day, which is clamped to 32767.
    int a = gD.arrivalMinute % 1440;
    if (a < 0) a += 1440;
    if (gD.minuteOfDay >= a) a += 1440;
    // Segments that ClassifySegmentSpeed rates above 0 count 100 frames per minute; others count
    // 50.
    const int perMinute = ClassifySegmentSpeed(gD.currentSegment) > 0 ? 100 : 50;
    int frames = (a - gD.minuteOfDay) * perMinute - 1;
    if (frames > INT16_MAX) frames = INT16_MAX;  // a day and more of hold stays within the word
    sceneViewState = SceneHoldBlank;
    sceneViewFrames = static_cast<std::int16_t>(frames);
}

void CloseMovies() {
    const int blank = musicHandles[blankPicture];
    const int shown = musicHandles[shownView];
    // The shown movie is paused only when it is a live handle and the kit reports a state of 0 or
    // above.
    if (shown >= 1 && KitMoviePictureState(shown) >= 0) KitPauseMoviePicture(shown);
    const int entries[3] = {shownView, incomingView, preparedMovie};
    for (int i = 0; i < 3; ++i) {
        const int handle = musicHandles[entries[i]];
        bool deleted = false;
        // A handle held by an earlier entry was already deleted, so a movie shared by two entries
        // is deleted once.
        for (int j = 0; j < i; ++j) deleted = deleted || musicHandles[entries[j]] == handle;
        if (handle >= 1 && handle != blank && !deleted) KitDeletePicture(handle);
    }
    // Zeroing the three entries makes ReplaceView treat them as empty later; the overlay entries
    // are left as they are.
    for (int entry : entries) musicHandles[entry] = 0;
    sceneViewState = SceneIdle;
    sceneViewFrames = 0;
}

// Shutdown only: the master tables are freed first, then the initial-state copy.
void FreeTablesAtExit() {
    FreeMasterTables();
    FreeInitialStateCopy();
}
