// assetpack_builder: generates the demo asset pack and packs it into asset archives.
//
//   assetpack_builder STAGE PLAY MASTER_DATA FONT_FILE
//     draws every picture, generates every sound and movie into STAGE/<folder>/,
//     packs each folder into PLAY/<folder>.bin with the program's archive key, and
//     packs the font data files of PLAY/Tk951kmE into PLAY/Tk951kmE.bin.
//   assetpack_builder --shots PLAY OUT
//     starts the kit headless in PLAY, reads the pack through the archive layer and
//     writes OUT/loading.png (the loading picture as the program shows it) and
//     OUT/sheets.png (a montage of the main sheets), both at half size.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/archive_layer.h"
#include "assets/archive_write.h"
#include "data/key_table.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_window.h"
#include "pack.h"
#include "pack_media.h"

// The asset folders the pack fills.
static const char* const kPackFolders[] = {"Tk951MunF", "Tk951MunG", "Tk951MunJ", "Tk951kmC",
                                           "Tk951kmH",  "Tk951kmK",  "Tk951Muna"};

// Returns the text of a fixed-size character field, stopping at the first NUL or after size bytes,
// whichever comes first, so the field need not be NUL-terminated. With size 8, "abc\0..." gives
// "abc", and eight non-NUL bytes give all eight.
std::string FixedText(const char* field, std::size_t size) {
    std::size_t n = 0;
    while (n < size && field[n] != '\0') ++n;
    return std::string(field, n);
}

namespace {

// Case-sensitive suffix test, so ".PNG" does not match ".png". The size check comes first so that
// s.size() - n cannot wrap when the tail is longer than s.
bool EndsWith(const std::string& s, const char* tail) {
    std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Joins the parts with '/' and checks nothing on disk. Build creates the stage folders before
// anything is saved through these paths.
std::string StagePath(Pack* pack, const char* folder, const char* name) {
    return pack->stage + "/" + folder + "/" + name;
}

// Every save reports here. Build refuses to pack anything while failures is above zero.
void Count(Pack* pack, bool ok) {
    if (ok) {
        ++pack->files;
    } else {
        ++pack->failures;
    }
}

}  // namespace

// The format follows the name's suffix. Any name not ending in ".jpg" or ".bmp", including one
// with no suffix, is written as PNG.
void SavePicture(Pack* pack, Canvas* c, const char* folder, const char* name) {
    const std::string path = StagePath(pack, folder, name);
    bool ok = false;
    if (EndsWith(path, ".jpg")) {
        ok = SaveJpeg(c, path, 88);
    } else if (EndsWith(path, ".bmp")) {
        ok = SaveGreyBmp(c, path);
    } else {
        ok = SavePng(c, path);
    }
    Count(pack, ok);
}

// Gathers the text zones of every button text and adds PictureShownUnder's returned count to
// failures. A nonzero result therefore stops Build before any archive is written.
void CheckPictureClear(Pack* pack, Canvas* c, int left, int top, int width, int height, const PictureShow& show,
                       const std::vector<ButtonTexts>& texts, const char* name) {
    std::vector<TextZone> zones;
    for (const ButtonTexts& t : texts) AddButtonTextZones(t, &zones);
    pack->failures += PictureShownUnder(c, left, top, width, height, show, zones, name, stderr);
}

namespace {
// Declared ahead so SaveMovie can call it. The definition comes later in the same unnamed
// namespace.
std::vector<float> MovieSound(const std::string& name, double seconds);
}  // namespace

void SaveMovie(Pack* pack, const char* folder, const char* name, int width, int height, int fps,
               const std::function<void(Canvas*, int)>& drawFrame, int frameCount) {
    // The track lasts exactly as long as the frames. For example, 90 frames at 30 fps gives 3.0
    // seconds; the cast keeps 45 frames at 30 fps at 1.5 seconds instead of truncating to 1.
    const std::vector<float> sound = MovieSound(name, static_cast<double>(frameCount) / fps);
    Count(pack, WriteMovie(StagePath(pack, folder, name), width, height, fps, frameCount, drawFrame, sound));
}

namespace {

// Equal-tempered frequency of a semitone above A3 (220 Hz).
double Tone(int semitone) { return 220.0 * std::pow(2.0, semitone / 12.0); }

// The sound track of a movie: the endings get a closing phrase (major after a reached
// goal, minor after a failure); a ride view gets a soft chord of its own key over the
// beat of the rails.
std::vector<float> MovieSound(const std::string& name, double seconds) {
    std::vector<Note> notes;
    if (name == "Tk951End1.mp4" || name == "Tk951End2.mp4") {
        const bool goal = name == "Tk951End1.mp4";
        // The second step of the phrase is 7 semitones above A3 after a goal and 6 after a
        // failure; the other steps, 3, 10 and 15, are shared.
        const int third = goal ? 7 : 6;
        const int steps[4] = {3, third, 10, 15};
        // The four single notes start at 0, 0.2, 0.4 and 0.6 seconds and last 0.6 seconds each.
        // The full chord then starts at 0.8 and runs to the end of the track.
        for (int i = 0; i < 4; ++i) notes.push_back(Note{i * 0.2, 0.6, {Tone(steps[i])}, 0.8});
        notes.push_back(Note{0.8, seconds - 0.8, {Tone(3), Tone(third), Tone(10), Tone(15)}, 0.9});
        return RenderNotes(notes, seconds);
    }
    int key = 0;
    // Folds each byte of the name into a value from 0 to 11. The same file name therefore always
    // gets the same key.
    for (char c : name) key = (key * 31 + static_cast<unsigned char>(c)) % 12;
    // Root, major third and fifth an octave below the key. Key 0 gives 110, about 138.6 and about
    // 164.8 Hz.
    notes.push_back(Note{0, seconds, {Tone(key - 12), Tone(key - 8), Tone(key - 5)}, 0.5});
    // Pairs of 55 Hz clicks 0.12 seconds apart, one pair every 0.5 seconds from 0.1. A pair only
    // starts when its second click, which ends at t + 0.2, still fits inside the track.
    for (double t = 0.1; t + 0.2 < seconds; t += 0.5) {
        notes.push_back(Note{t, 0.08, {Tone(-24)}, 0.6});
        notes.push_back(Note{t + 0.12, 0.08, {Tone(-24)}, 0.6});
    }
    return RenderNotes(notes, seconds);
}

// A short piece: a chord progression with an arpeggio over it, in a key of its own.
std::vector<float> MusicPiece(int file, double seconds) {
    std::vector<Note> notes;
    // Gives a key from -3 to 8. File 1 gives 2, and file 3 gives 15 % 12 - 3 = 0.
    const int key = (file * 5) % 12 - 3;
    const int progression[4][3] = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}};
    const bool minor = file == 3;
    // Four equal bars. An 8-second piece gets 2-second bars and 0.5-second arpeggio notes.
    const double bar = seconds / 4;
    for (int b = 0; b < 4; ++b) {
        std::vector<double> chord;
        for (int k = 0; k < 3; ++k) {
            // Only file 3 lowers the middle chord note by one semitone, turning 4, 9 and 11 into
            // 3, 8 and 10. The arpeggio below does not apply this change.
            int s = progression[b][k] - ((minor && k == 1) ? 1 : 0);
            chord.push_back(Tone(key + s - 12));
        }
        notes.push_back(Note{b * bar, bar, chord, 0.8});
        for (int a = 0; a < 4; ++a) {
            // Walks the chord tones starting at an offset set by the file number, with the fourth
            // note raised an octave.
            int s = progression[b][(a + file) % 3] + (a == 3 ? 12 : 0);
            notes.push_back(Note{b * bar + a * bar / 4, bar / 4, {Tone(key + s)}, 0.7});
        }
    }
    return RenderNotes(notes, seconds);
}

// A station chime: three falling notes.
std::vector<float> Chime(int file) {
    std::vector<Note> notes;
    // Gives 0, 2, 4 or 6. The chime files 19 to 28 run through all four starting points, and 19
    // gets 6.
    const int base = (file % 4) * 2;
    const int steps[3] = {16, 12, 7};
    // The notes start 0.45 seconds apart and last 1.2 seconds each. The last one ends at 2.1
    // seconds, inside the 2.4-second render.
    for (int i = 0; i < 3; ++i) notes.push_back(Note{i * 0.45, 1.2, {Tone(base + steps[i])}, 1.0});
    return RenderNotes(notes, 2.4);
}

// Kind 0 is a single 0.12-second high tick. Kinds 1 to 3 are two rising notes that overlap between
// 0.18 and 0.25 seconds; kind 1 uses semitones 21 and 26.
std::vector<float> Effect(int kind) {
    std::vector<Note> notes;
    if (kind == 0) {
        notes.push_back(Note{0, 0.12, {Tone(27)}, 0.9});
        return RenderNotes(notes, 0.15);
    }
    notes.push_back(Note{0, 0.25, {Tone(19 + kind * 2)}, 0.9});
    notes.push_back(Note{0.18, 0.3, {Tone(24 + kind * 2)}, 0.9});
    return RenderNotes(notes, 0.5);
}

}  // namespace

// Files 19 to 28 are chimes, 29 is a 2-second piece, 1 is an 8-second piece and every other file
// is a 6-second piece.
void MakeSounds(Pack* pack) {
    for (int n = 1; n <= 35; ++n) {
        std::vector<float> s;
        if (n >= 19 && n <= 28) {
            s = Chime(n);
        } else if (n == 29) {
            s = MusicPiece(n, 2.0);
        } else {
            s = MusicPiece(n, n == 1 ? 8.0 : 6.0);
        }
        char name[16];
        // Zero-padded to two digits, so 7 becomes "07.ogg".
        std::snprintf(name, sizeof name, "%02d.ogg", n);
        Count(pack, WriteOggVorbis(s, StagePath(pack, "Tk951kmC", name)));
    }
    const char* effects[] = {"s01.ogg", "s28.ogg", "s47.ogg", "s52.ogg"};
    // Each effect name takes the kind given by its position in the list, from 0 to 3.
    for (int i = 0; i < 4; ++i) Count(pack, WriteOggVorbis(Effect(i), StagePath(pack, "Tk951kmC", effects[i])));
}

namespace {

bool PackFolder(const std::string& hostFolder, const std::string& archive, const char* keyText) {
    std::vector<ArchiveWriteMember> members;
    // Every member first asks for the smallest form. The loop below then overrides that for some
    // suffixes.
    if (!CollectArchiveFolder(hostFolder.c_str(), kArchiveStoreSmallest, &members)) {
        std::fprintf(stderr, "assetpack_builder: cannot read %s\n", hostFolder.c_str());
        return false;
    }
    // Pictures, sounds, movies and font data are packed already; only the rest is
    // worth packing.
    for (ArchiveWriteMember& m : members) {
        if (EndsWith(m.path, ".png") || EndsWith(m.path, ".jpg") || EndsWith(m.path, ".ogg") ||
            EndsWith(m.path, ".mp4") || EndsWith(m.path, ".dft")) {
            m.form = kArchiveStorePlain;
        }
    }
    ArchiveWriteOptions options;
    // Only the caller's buffer is referenced. Build's key array outlives every call.
    options.keyText = keyText;
    std::vector<std::uint8_t> image;
    // Short-circuits, so no file is written when the image cannot be built. Both failures print
    // the same message.
    if (!WriteArchiveImage(options, members, &image) || !WriteArchiveFile(archive.c_str(), image)) {
        std::fprintf(stderr, "assetpack_builder: cannot write %s\n", archive.c_str());
        return false;
    }
    std::printf("assetpack_builder: %s: %zu members, %zu bytes\n", archive.c_str(), members.size(), image.size());
    return true;
}

int Build(const char* stage, const char* play, const char* masterFile, const char* fontFile) {
    // The log is needed only while the master data is read. It is deleted on both the failure and
    // the success path.
    BuildLog* log = new BuildLog;
    BuildLogInit(log, stderr);
    MasterImage* data = NewMasterImage();
    if (data == nullptr || ReadMasterDataFile(masterFile, data, log) != 0) {
        std::fprintf(stderr, "assetpack_builder: cannot read the master data file %s\n", masterFile);
        FreeMasterImage(data);
        delete log;
        return 1;
    }
    delete log;
    if (!OpenLabelFont(fontFile)) {
        std::fprintf(stderr, "assetpack_builder: cannot open the font %s\n", fontFile);
        FreeMasterImage(data);
        return 1;
    }
    Pack pack{stage, data, 0, 0};
    std::error_code error;
    for (const char* folder : kPackFolders) {
        // Clears each stage folder so files left from an earlier run are not packed. The
        // error_code overloads report problems through error instead of throwing.
        std::filesystem::remove_all(pack.stage + "/" + folder, error);
        std::filesystem::create_directories(pack.stage + "/" + folder, error);
    }
    std::filesystem::create_directories(play, error);
    MakePictures(&pack);
    MakeSounds(&pack);
    MakeMovies(&pack);
    // The font and master data are released before the failure check, so both exits free them;
    // packing needs neither.
    CloseLabelFont();
    FreeMasterImage(data);
    // Any failed or refused file stops the run before packing, so archives already in PLAY are
    // left as they were.
    if (pack.failures > 0) {
        std::fprintf(stderr, "assetpack_builder: %d files could not be made or were refused\n", pack.failures);
        return 1;
    }
    char key[64];
    // The same program key is used by Shots to read the archives back.
    CopyArchiveKeyText(key, sizeof key);
    bool ok = true;
    for (const char* folder : kPackFolders) {
        // PackFolder is evaluated before "&& ok", so every folder is still packed after an earlier
        // one fails.
        ok = PackFolder(pack.stage + "/" + folder, std::string(play) + "/" + folder + ".bin", key) && ok;
    }
    const std::string fonts = std::string(play) + "/Tk951kmE";
    // The font folder is optional. Without it the run only warns, and the exit code is unaffected.
    if (std::filesystem::is_directory(fonts, error)) {
        ok = PackFolder(fonts, fonts + ".bin", key) && ok;
    } else {
        std::fprintf(stderr, "assetpack_builder: no font folder %s; the fonts stay unpacked\n", fonts.c_str());
    }
    std::printf("assetpack_builder: %d files made\n", pack.files);
    return ok ? 0 : 1;
}

// Draws the picture of a pack path stretched into a cell of the montage, over the
// cut (0, underTop, 1920, 1024) of another picture when one is given.
void DrawCell(const char* path, int cell, const char* under = nullptr, int underTop = 0,
              std::uint32_t ground = 0xFF404040u) {
    // Cells form a 4-column grid of 480 by 341 pixels, 1920 wide in total. Cell 11, for example,
    // starts at x 1440 and y 682.
    const int x = (cell % 4) * 480, y = (cell / 4) * 341;
    KitDrawBox(x, y, x + 480, y + 341, ground, 1);
    if (under != nullptr) {
        int u = KitLoadPicture(under);
        // The 1920-by-1024 cut is drawn into a 472-by-254 area inset 4 pixels. The cut is deleted
        // before its source picture.
        int part = KitCutPicture(u, 0, underTop, 1920, 1024);
        KitDrawPictureStretched(x + 4, y + 4, x + 476, y + 258, part, 1);
        KitDeletePicture(part);
        KitDeletePicture(u);
    }
    int p = KitLoadPicture(path);
    int w = 0, h = 0;
    KitGetPictureSize(p, &w, &h);
    if (w > 0 && h > 0) {
        // Scales to fit 472 by 333 while keeping the aspect ratio, anchored at the top left. A
        // 1920-by-1080 picture gets s of about 0.2458 and is drawn at 472 by 265.
        double s = std::min(472.0 / w, 333.0 / h);
        int dw = static_cast<int>(w * s), dh = static_cast<int>(h * s);
        KitDrawPictureStretched(x + 4, y + 4, x + 4 + dw, y + 4 + dh, p, 1);
    }
    KitDeletePicture(p);
}

bool SaveHalf(const std::string& path) {
    // Stretches the back buffer into a 960-by-512 screen and saves that.
    int half = KitMakeScreen(960, 512, 0);
    KitSetDrawTarget(half);
    KitDrawPictureStretched(0, 0, 960, 512, KitBackBuffer(), 0);
    bool ok = KitSavePicturePng(half, path.c_str()) == 0;
    KitDeletePicture(half);
    // Resets the target to the back buffer so later drawing does not land on the deleted screen.
    KitSetDrawTarget(KitBackBuffer());
    return ok;
}

int Shots(const char* play, const char* out) {
    // Resolved before chdir, so a relative OUT still means the caller's folder.
    const std::string outFolder = std::filesystem::absolute(out).string();
    if (chdir(play) != 0) {
        std::fprintf(stderr, "assetpack_builder: no folder %s\n", play);
        return 1;
    }
    char key[64];
    CopyArchiveKeyText(key, sizeof key);
    // The archive settings are made before KitStart and StartArchiveLayer, so those calls see
    // them.
    SetArchiveExtension("bin");
    SetUseArchive(1);
    SetArchiveKeyText(key);
    KitConfig config;
    KitDefaultConfig(&config);
    config.headless = 1;
    if (KitStart(&config) != 0 || StartArchiveLayer() != 0) {
        std::fprintf(stderr, "assetpack_builder: the kit did not start\n");
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(outFolder, error);
    KitSetDrawTarget(KitBackBuffer());
    KitClearDrawTarget();
    int loading = KitLoadPicture("Tk951MunF\\Reading.png");
    KitDrawPicture(0, 0, loading, 1);
    KitFlip();
    // A handle of zero or below counts as a failed load and skips the save.
    bool ok = loading > 0 && SaveHalf(outFolder + "/loading.png");

    KitSetDrawTarget(KitBackBuffer());
    KitClearDrawTarget();
    // The title picture over the part of the scrolling background it shows first.
    DrawCell("Tk951MunF\\OpeningF.png", 0, "Tk951MunF\\OpeningB.png", 1020);
    DrawCell("Tk951MunF\\Haikei01v5.png", 1);
    DrawCell("Tk951MunF\\Haikei02v5.png", 2);
    // This sheet gets a light ground instead of the default dark grey.
    DrawCell("Tk951MunF\\MenuData1.png", 3, nullptr, 0, 0xFFF6F8FCu);
    DrawCell("Tk951MunF\\Tk951parts.png", 4);
    DrawCell("Tk951MunF\\EscMenuData.png", 5);
    DrawCell("Tk951MunF\\MenuData0.png", 6);
    DrawCell("Tk951MunF\\icon192x192.png", 7);
    DrawCell("Tk951MunJ\\n851.jpg", 8);
    DrawCell("Tk951MunJ\\s851.jpg", 9);
    DrawCell("Tk951MunG\\a021.jpg", 10);
    DrawCell("Tk951MunF\\MenuData5.png", 11);
    KitFlip();
    // Chained so that a failed loading shot still makes the result false.
    ok = SaveHalf(outFolder + "/sheets.png") && ok;
    KitEnd();
    std::printf("assetpack_builder: screenshots %s\n", ok ? "written" : "failed");
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly three arguments with "--shots" first selects the screenshots. Exactly four arguments
    // of any kind selects the build, and every other count prints the usage.
    if (argc == 4 && std::strcmp(argv[1], "--shots") == 0) return Shots(argv[2], argv[3]);
    if (argc == 5) return Build(argv[1], argv[2], argv[3], argv[4]);
    std::fprintf(stderr,
                 "usage: assetpack_builder STAGE PLAY MASTER_DATA FONT_FILE\n"
                 "       assetpack_builder --shots PLAY OUT\n");
    return 2;
}
