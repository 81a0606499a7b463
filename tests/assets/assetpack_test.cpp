// The demo asset pack in the run folder: every asset the program loads by name is a
// member of its folder's archive and decodes, and every sheet is big enough for the
// rectangles cut from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/archive_layer.h"
#include "assets/asset_load.h"
#include "assets/layout.h"
#include "assets_fixture.h"
#include "data/key_table.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_file.h"
#include "kit/kit_movie.h"
#include "kit/kit_picture.h"
#include "kit/kit_sound.h"
#include "kit/kit_text.h"
#include "kit/kit_window.h"
#include "masterdata_builder.h"
#include "pack_clear.h"
#include "pack_ticket.h"
#include "screen/place_panel.h"
#include "screen/screen_state.h"

namespace {

std::string Format(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

class AssetPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        data = NewMasterImage();
        BuildLog* log = new BuildLog;
        BuildLogInit(log, stderr);
        dataRead = data != nullptr && ReadMasterDataFile(TK_ASSET_PACK_FOLDER "/Tk951MunB.bin", data, log) == 0;
        delete log;
        // The pack's archives, seen from the test's own working folder.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(TK_ASSET_PACK_FOLDER, error)) {
            if (entry.path().extension() != ".bin" || entry.path().filename() == "Tk951MunB.bin") continue;
            std::filesystem::remove(entry.path().filename(), error);
            std::filesystem::create_symlink(entry.path(), entry.path().filename(), error);
            links.push_back(entry.path().filename());
        }
    }
    static void TearDownTestSuite() {
        FreeMasterImage(data);
        data = nullptr;
        // Other tests find their own files, not the pack's archives, in the folder.
        std::error_code error;
        for (const std::filesystem::path& link : links) std::filesystem::remove(link, error);
        links.clear();
    }
    void SetUp() override {
        ASSERT_TRUE(dataRead);
        // The program's archive settings.
        char key[64];
        CopyArchiveKeyText(key, sizeof key);
        SetArchiveExtension("bin");
        SetUseArchive(1);
        SetArchiveKeyText(key);
        KitConfig config;
        KitDefaultConfig(&config);
        config.headless = 1;
        ASSERT_EQ(0, KitStart(&config));
        ASSERT_EQ(0, StartArchiveLayer());
    }
    void TearDown() override {
        KitEnd();
        TerminateArchiveLayer();
        SetArchiveKeyText(nullptr);
    }
    // 1 when the path is served from its folder's archive, 0 loose, -1 missing.
    static int Served(const std::string& path) {
        const KitFileOps* ops = KitCurrentFileOps();
        KitFileHandle h = ops->open(path.c_str(), 0, 0);
        if (h == 0) return -1;
        int archived = ops->isArchived(h);
        ops->close(h);
        return archived;
    }
    static bool Named(int place) {
        const StationRecord& s = data->stations[place];
        return s.number == place && s.name[0] != '\0';
    }
    static bool Rideable(int i) {
        const SegmentRecord& s = data->segments[i];
        return s.number == i && s.line >= 0 && s.fromStation > 0 && s.toStation > 0;
    }

    static MasterImage* data;
    static bool dataRead;
    static std::vector<std::filesystem::path> links;
};

MasterImage* AssetPack::data = nullptr;
bool AssetPack::dataRead = false;
std::vector<std::filesystem::path> AssetPack::links;

// Pictures loaded by name at start-up, by the title menu, the save screen, the
// ending and the journey screen.
std::vector<std::string> NamedPictures() {
    std::vector<std::string> list = {
        "Tk951MunF\\Reading.png", "Tk951MunF\\Haikei00v5.png", "Tk951MunF\\Haikei01v5.png",
        "Tk951MunF\\Haikei02v5.png", "Tk951MunF\\Yajirushi03.png", "Tk951MunF\\Tk951PosterS.png",
        "Tk951MunF\\Tk951PosterS2.png", "Tk951MunF\\icon64x64.png", "Tk951MunF\\Tk951kmSub.png",
        "Tk951MunF\\icon192x192.png", "Tk951MunF\\Tk951parts.png", "Tk951MunF\\EscMenu.png",
        "Tk951MunF\\MenuData5.png", "Tk951MunF\\EscMenuData.png", "Tk951MunJ\\x406.jpg",
        "Tk951MunF\\MapSapporo1.png", "Tk951MunF\\MapSapporo2.png", "Tk951MunF\\MapHakodate1.png",
        "Tk951MunF\\MapHakodate2.png", "Tk951MunF\\TaxiMeter2.png", "Tk951MunF\\TaxiMeter1.png",
        "Tk951MunF\\Tk951datng.png", "Tk951MunF\\BlendGraphT.bmp", "Tk951MunG\\White.png",
        "Tk951MunG\\Toumei.png", "Tk951MunF\\MenuData0.png", "Tk951MunF\\MenuData1.png",
        "Tk951MunF\\MenuData4.png", "Tk951MunF\\OpeningB.png", "Tk951MunF\\OpeningF.png",
        "Tk951MunF\\Copyright.png", "Tk951MunF\\Ending1.png", "Tk951MunF\\Ending2.png",
        "Tk951Muna\\Tk951MunM97.png", "Tk951MunF\\Icon107.png",
    };
    const char* overlays[] = {"22-1", "22-2", "40-1", "40-2", "56-1", "56-2", "82-1", "82-2",
                              "183-1", "183-2", "711-1", "711-2", "62-1", "62-2", "43-1", "43-2",
                              "14-1", "14-2", "24-1", "583-1", "40-3", "22b-1", "22b-2"};
    for (const char* o : overlays) list.push_back(std::string("Tk951MunG\\") + o + ".png");
    for (int i = 1; i <= 18; ++i) list.push_back(Format("Tk951kmK\\a%02d.png", i));
    for (int i = 1; i <= 21; ++i) list.push_back(Format("Tk951kmK\\b%02d.jpg", i));
    for (int i = 31; i <= 63; ++i) list.push_back(Format("Tk951kmK\\b%02d.jpg", i));
    for (const char* n : {"b04a", "b05a", "b05b", "b05c", "b08a", "b03a", "b03b"}) {
        list.push_back(std::string("Tk951kmK\\") + n + ".png");
    }
    for (int m = 1; m <= 212; ++m) list.push_back(Format("Tk951MunF\\x%03d.png", m));
    return list;
}

TEST_F(AssetPack, EveryNamedPictureIsArchivedAndDecodes) {
    for (const std::string& path : NamedPictures()) {
        EXPECT_EQ(1, Served(path)) << path;
        int p = KitLoadPicture(path.c_str());
        EXPECT_GT(p, 0) << path;
        KitDeletePicture(p);
    }
}

TEST_F(AssetPack, FontsMusicAndEffectsAreArchived) {
    for (const char* f : {"JNRF16", "JNRF20", "JNRF24", "JNRF28", "JNRF32", "JNRF36", "JNRF44", "JNRF78",
                          "Tahm72", "JNRF14", "RTTN20"}) {
        EXPECT_EQ(1, Served(std::string("Tk951kmE\\") + f + ".dft")) << f;
    }
    // Music files 01..35 (track 35, file 36, is never loaded) and the four effects.
    std::vector<std::string> sounds;
    for (int n = 1; n <= 35; ++n) sounds.push_back(Format("Tk951kmC\\%02d.ogg", n));
    for (const char* s : {"s01", "s28", "s47", "s52"}) sounds.push_back(std::string("Tk951kmC\\") + s + ".ogg");
    for (const std::string& path : sounds) {
        EXPECT_EQ(1, Served(path)) << path;
        int s = KitLoadSound(path.c_str(), 3);
        EXPECT_GT(s, 0) << path;
        KitDeleteSound(s);
    }
}

TEST_F(AssetPack, EveryDemoPlaceHasPhotoStampAndTicket) {
    int places = 0;
    for (int p = 1; p < kStationCapacity; ++p) {
        if (!Named(p)) continue;
        ++places;
        for (const char* f : {"Tk951MunJ\\n%03d.jpg", "Tk951MunJ\\s%03d.jpg", "Tk951MunJ\\%03d.jpg"}) {
            EXPECT_EQ(1, Served(Format(f, p))) << Format(f, p);
        }
    }
    EXPECT_GE(places, 19);
}

TEST_F(AssetPack, EverySectionHasPhotosAndMoviesBothWays) {
    int sections = 0;
    for (int i = 1; i < kSegmentCapacity; ++i) {
        if (!Rideable(i)) continue;
        ++sections;
        for (const char* f : {"Tk951MunG\\a%03d.jpg", "Tk951MunG\\b%03d.jpg", "Tk951MunG\\c%03d.mp4",
                              "Tk951MunG\\d%03d.mp4"}) {
            EXPECT_EQ(1, Served(Format(f, i))) << Format(f, i);
        }
    }
    EXPECT_GT(sections, 0);
    // A movie opens as a picture of the ride view's size and plays.
    int first = 1;
    while (!Rideable(first)) ++first;
    int picture = KitLoadPicture(Format("Tk951MunG\\c%03d.mp4", first).c_str());
    ASSERT_GT(picture, 0);
    int w = 0, h = 0;
    KitGetPictureSize(picture, &w, &h);
    EXPECT_GE(w, 586);
    EXPECT_GE(h, 255);
    KitDeletePicture(picture);
    for (const char* end : {"Tk951MunF\\Tk951End1.mp4", "Tk951MunF\\Tk951End2.mp4"}) {
        int movie = KitOpenMovie(end);
        EXPECT_GT(movie, 0) << end;
        KitCloseMovie(movie);
    }
}

// Icons up to 200 are files of the pack; the start-up cuts 201 to 255 from the icon
// sheets, all but 226 to 228 and 249, which would be looked for as files.
TEST_F(AssetPack, EveryShopIconExists) {
    for (int k = 1; k < kShopCapacity; ++k) {
        const int icon = data->shops[k].iconNumber;
        if (icon < 1) continue;
        if (icon >= 201) {
            EXPECT_TRUE(icon <= 255 && (icon < 226 || icon > 228) && icon != 249) << "record " << k << ": icon " << icon;
            continue;
        }
        EXPECT_EQ(1, Served(Format("Tk951kmH\\%03d.png", icon))) << icon;
    }
}

std::string ProgramLogText() {
    std::ifstream f("Tk951MunX.log", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The program's own loading over the pack: fonts, then pictures and sounds for either
// goal, with nothing missing and no cut-out outside its sheet.
TEST_F(AssetPack, TheProgramsFullLoadFindsEverything) {
    for (int goal : {AllMunicipalities, AllLines}) {
        std::remove("Tk951MunX.log");
        ClearAssetTables();
        GoalType = goal;
        LoadFonts();
        LoadImagesAndSounds();
        for (int i = 0; i < kFontCount; ++i) EXPECT_GT(FontHandles[i], 0) << "font " << i;
        for (int i = 0; i < kPictureSlots; ++i) {
            const bool unused = i == 8 || (i >= 39 && i <= 42) || (goal == AllLines && (i == 73 || i == 74));
            if (!unused) {
                EXPECT_GT(PictureTable[i], 0) << "picture slot " << i;
            }
        }
        for (int i = 0; i < 10; ++i) EXPECT_GT(SmallIcons[i], 0) << "small icon " << i;
        // Entries 226..228 and 249 are filled on first use only.
        for (int i = 201; i <= 255; ++i) {
            if ((i < 226 || i > 228) && i != 249) {
                EXPECT_GT(ItemIcons[i], 0) << "item icon " << i;
            }
        }
        for (int i = 0; i <= 14; ++i) EXPECT_GT(PartsCutouts[i], 0) << "parts cut-out " << i;
        for (int i = 0; i <= 13; ++i) EXPECT_GT(GaugeParts[i], 0) << "gauge part " << i;
        for (int i = 0; i < 12; ++i) EXPECT_GT(DigitGlyphs[i], 0) << "digit " << i;
        const std::string log = ProgramLogText();
        EXPECT_EQ(std::string::npos, log.find("Tk951")) << log;
        EXPECT_EQ(std::string::npos, log.find("素材の切り出しに失敗しました")) << log;
    }
}

// A pixel of a picture as its channels.
struct Argb {
    int a, r, g, b;
};
Argb PixelOf(int picture, int x, int y) {
    std::uint32_t v = 0;
    KitGetPicturePixel(picture, x, y, &v);
    return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>(v & 0xFF)};
}

// The largest difference of a channel between the pixels of a rectangle and its
// first pixel: small over plain ground, large where ink lies.
int Spread(int picture, int x, int y, int w, int h) {
    const Argb first = PixelOf(picture, x, y);
    int spread = 0;
    for (int py = y; py < y + h; ++py) {
        for (int px = x; px < x + w; ++px) {
            const Argb p = PixelOf(picture, px, py);
            for (int d : {p.a - first.a, p.r - first.r, p.g - first.g, p.b - first.b}) spread = std::max(spread, std::abs(d));
        }
    }
    return spread;
}

// The veil a dialog lays over the screen is the centre of the last slot picture of
// the icon sheet: it must dim what lies under it, not hide it.
TEST_F(AssetPack, TheDialogVeilIsTranslucent) {
    const int sheet = KitLoadPicture("Tk951MunF\\icon192x192.png");
    ASSERT_GT(sheet, 0);
    for (int d : {-2, 0, 2}) {
        const Argb centre = PixelOf(sheet, 960 + 32 + d, 320 + 32 + d);
        EXPECT_GE(centre.a, 64) << "the veil dims";
        EXPECT_LE(centre.a, 192) << "the veil lets the map, money and clock show";
        EXPECT_LE(std::max({centre.r, centre.g, centre.b}), 96) << "the veil darkens";
    }
    KitDeletePicture(sheet);
}

// The wipe pattern of every cross-fade covers the whole drawing surface: the kit
// repeats a smaller one, and each repetition then wipes on its own with a seam along
// its edges. Its levels run over the whole range (a fade lasts its full length) and
// change by one level at most between neighbours (no edge inside it either).
TEST_F(AssetPack, TheWipePatternCoversTheScreenWithoutSeams) {
    const int pattern = KitLoadPicture("Tk951MunF\\BlendGraphT.bmp");
    ASSERT_GT(pattern, 0);
    KitConfig config;
    KitDefaultConfig(&config);
    int w = 0;
    int h = 0;
    ASSERT_EQ(0, KitGetPictureSize(pattern, &w, &h));
    EXPECT_GE(w, config.width);
    EXPECT_GE(h, config.height);
    int low = 255;
    int high = 0;
    int steepest = 0;
    for (int y = 0; y < h; y += 7) {
        for (int x = 0; x < w; x += 5) {
            const int g = PixelOf(pattern, x, y).r;
            low = std::min(low, g);
            high = std::max(high, g);
            if (x + 1 < w) steepest = std::max(steepest, std::abs(PixelOf(pattern, x + 1, y).r - g));
            if (y + 1 < h) steepest = std::max(steepest, std::abs(PixelOf(pattern, x, y + 1).r - g));
        }
    }
    EXPECT_LE(low, 2);
    EXPECT_GE(high, 253);
    EXPECT_LE(steepest, 1) << "an edge inside the wipe pattern";
    // Every pixel: the grey level of its diagonal x + y, from 0 at the top-left corner
    // to 255 at the bottom-right one.
    const int span = (w - 1) + (h - 1);
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Argb p = PixelOf(pattern, x, y);
            const int level = (x + y) * 255 / span;
            if (p.a != 255 || p.r != level || p.g != level || p.b != level) ++wrong;
        }
    }
    EXPECT_EQ(0, wrong) << "pixels off the ramp";
    KitDeletePicture(pattern);
}

// Where the screens print their own values on a picture, the picture holds plain
// ground (its labels stand beside those places); where the screens have a target
// without a picture of its own, the picture shows a button. Positions are those the
// screens use, relative to the piece cut from the sheet.
struct PrintedArea {
    const char* what;
    const char* picture;
    int cutX, cutY;     // the piece's corner in its sheet
    int x, y, w, h;     // within the piece
    bool button;        // true: a target that must show a button
    int pieceW = 0, pieceH = 0;  // the piece's size: its edge (4 pixels) may hold a frame
};

std::vector<PrintedArea> PrintedAreas() {
    const char* esc = "Tk951MunF\\EscMenuData.png";
    const char* parts = "Tk951MunF\\Tk951parts.png";
    std::vector<PrintedArea> areas;
    // The statistics column: values printed at their places (a digit of a font of
    // size s is s / 2 wide), the remaining-count badges and done marks at x 226.
    struct Value {
        int x, y, chars, size;
    };
    const Value common[] = {{158, 83, 5, 24}, {66, 106, 3, 16},  {166, 106, 3, 16}, {238, 106, 3, 16},
                            {158, 121, 5, 24}, {66, 144, 3, 16}, {166, 144, 3, 16}, {158, 160, 5, 24},
                            {66, 183, 3, 16}, {166, 183, 3, 16}, {158, 198, 5, 24}, {158, 222, 5, 24},
                            {158, 246, 5, 24}, {94, 276, 7, 14},  {222, 276, 5, 14}};
    const Value towns[] = {{152, 1, 5, 28}, {56, 27, 4, 16}, {138, 27, 4, 16}, {222, 27, 4, 16},
                           {112, 43, 8, 24}, {54, 66, 7, 16}, {194, 66, 5, 16}};
    const Value lines[] = {{108, 5, 8, 28}, {136, 35, 8, 20}, {136, 57, 8, 20}};
    for (bool municipalities : {true, false}) {
        const int cx = municipalities ? 755 : 128, cy = municipalities ? 730 : 474;
        auto add = [&](const Value& v) {
            areas.push_back({"statistics value", esc, cx, cy, v.x, v.y, v.chars * v.size / 2, v.size, false, 269, 294});
        };
        for (const Value& v : common) add(v);
        if (municipalities) {
            for (const Value& v : towns) add(v);
        } else {
            for (const Value& v : lines) add(v);
        }
        for (int badgeY : {84, 122, 160, 198, 222, 246}) {
            areas.push_back({"statistics badge", esc, cx, cy, 226, badgeY, 40, 22, false, 269, 294});
        }
    }
    areas.push_back({"statistics badge of the municipalities", esc, 755, 730, 226, 4, 40, 22, false, 269, 294});
    // The volume panel: the two volumes, and the targets of mute and the volumes.
    areas.push_back({"music volume", parts, 896, 0, 42, 88, 16, 32, false});
    areas.push_back({"effect volume", parts, 896, 0, 42, 150, 16, 32, false});
    const int volumeTargets[][2] = {{10, 35}, {10, 91}, {64, 91}, {10, 153}, {64, 153}};
    for (const auto& t : volumeTargets) areas.push_back({"volume panel target", parts, 896, 0, t[0], t[1], 26, 26, true});
    // The menu panel: fast-forward and the system menu.
    areas.push_back({"fast-forward target", parts, 896, 196, 10, 31, 26, 26, true});
    areas.push_back({"system menu target", parts, 896, 196, 10, 71, 30, 26, true});
    // The item row's bubbles.
    for (int line : {12, 38}) areas.push_back({"item bubble line", parts, 512, 0, 14, line, 200, 24, false});
    areas.push_back({"item bubble expiry", parts, 512, 0, 14, 64, 200, 20, false});
    for (int q : {0, 256}) {
        areas.push_back({"question verb", parts, q, 128, 22, 16, 112, 32, false});
        areas.push_back({"question Y / N", parts, q, 128, 18, 50, 152, 20, false});
    }
    for (int line : {10, 30, 50}) areas.push_back({"ending balloon line", parts, 0, 128, 14, line, 160, 16, false});
    areas.push_back({"expiry warning", parts, 0, 256, 12, 10, 120, 40, false});
    areas.push_back({"bottle bubble", parts, 512, 256, 24, 16, 112, 24, false});
    // The station balloon (name and lines) and the headers of the remaining lists
    // (heading and names).
    areas.push_back({"balloon name", parts, 0, 900, 48, 14, 88, 20, false});
    areas.push_back({"balloon lines", parts, 0, 900, 50, 36, 88, 78, false});
    const int headers[][4] = {{512, 768, 190, 160}, {768, 768, 110, 160}, {0, 900, 190, 64}, {256, 900, 110, 64}};
    for (const auto& h : headers) {
        areas.push_back({"list heading", parts, h[0], h[1], 50, 16, 96, 16, false});
        areas.push_back({"list names", parts, h[0], h[1], 50, 44, h[2], h[3], false});
    }
    // The stamp card's date.
    areas.push_back({"stamp card date", parts, 0, 384, 415, 454, 96, 20, false, 512, 512});
    // The ending's banner over its picture.
    for (const char* e : {"Tk951MunF\\Ending1.png", "Tk951MunF\\Ending2.png"}) {
        areas.push_back({"ending banner", e, 0, 0, 40, 38, 872, 38, false});
    }
    // The save screen's banner over its frame, its text of 32 pixels with the outline.
    areas.push_back({"save banner", "Tk951MunF\\EscMenu.png", 0, 0, 688, 548, 452, 40, false});
    return areas;
}

TEST_F(AssetPack, PrintedPlacesStayPlainAndTargetsShowButtons) {
    for (const PrintedArea& a : PrintedAreas()) {
        const int sheet = KitLoadPicture(a.picture);
        ASSERT_GT(sheet, 0) << a.picture;
        int x0 = a.x, y0 = a.y, x1 = a.x + a.w, y1 = a.y + a.h;
        if (a.pieceW > 0) {
            x0 = std::max(x0, 4);
            y0 = std::max(y0, 4);
            x1 = std::min(x1, a.pieceW - 4);
            y1 = std::min(y1, a.pieceH - 4);
        }
        const int spread = Spread(sheet, a.cutX + x0, a.cutY + y0, x1 - x0, y1 - y0);
        if (a.button) {
            EXPECT_GE(spread, 80) << a.what << " at (" << a.x << ", " << a.y << ") of " << a.picture << " shows no button";
        } else {
            EXPECT_LE(spread, 40) << a.what << " at (" << a.x << ", " << a.y << ") of " << a.picture
                                  << " lies on ink";
        }
        KitDeletePicture(sheet);
    }
}

// The buttons the title menu and the save screen draw over a highlight box when they
// are pointed at or focused leave a transparent rim around an opaque face, so the box
// shows around the button.
TEST_F(AssetPack, ButtonsDrawnOverTheHighlightBoxLeaveARim) {
    struct Button {
        const char* what;
        const char* sheet;
        int x, y, w, h;  // the piece the screen cuts and draws
    };
    const Button buttons[] = {
        {"menu start", "Tk951MunF\\MenuData0.png", 0, 0, 384, 80},
        {"menu load", "Tk951MunF\\MenuData0.png", 0, 80, 384, 80},
        {"menu quit", "Tk951MunF\\MenuData0.png", 0, 160, 384, 80},
        {"save", "Tk951MunF\\EscMenuData.png", 512, 56, 420, 56},
        {"quit the game", "Tk951MunF\\EscMenuData.png", 512, 224, 420, 56},
        {"back to the journey", "Tk951MunF\\EscMenuData.png", 602, 168, 240, 56},
    };
    for (const Button& b : buttons) {
        const int sheet = KitLoadPicture(b.sheet);
        ASSERT_GT(sheet, 0) << b.sheet;
        for (int d = 0; d < 2; ++d) {
            for (const auto& p : {std::pair{b.x + d, b.y + b.h / 2}, std::pair{b.x + b.w - 1 - d, b.y + b.h / 2},
                                  std::pair{b.x + b.w / 2, b.y + d}, std::pair{b.x + b.w / 2, b.y + b.h - 1 - d}}) {
                EXPECT_EQ(PixelOf(sheet, p.first, p.second).a, 0) << b.what << " has no rim at (" << p.first << ", "
                                                                  << p.second << ")";
            }
        }
        EXPECT_EQ(PixelOf(sheet, b.x + 12, b.y + 12).a, 255) << b.what << " has no face";
        KitDeletePicture(sheet);
    }
}

// The item row draws the question of the item-use overlay (a 184 x 108 piece at
// y 700) over the item bubble of the same slot (at y 800, 100 pixels lower): the
// question's box, plain or pointed at, ends a clear gap above the bubble.
TEST_F(AssetPack, TheItemUseQuestionStandsClearOfTheItemBubble) {
    const int sheet = KitLoadPicture("Tk951MunF\\Tk951parts.png");
    ASSERT_GT(sheet, 0);
    const int bubbleTop = 800 - 700;  // the bubble's first row, in the question's rows
    const int gap = 8;
    for (const int x : {256, 0}) {  // the question, and its pointed-at form
        int lastInk = -1;
        for (int y = 0; y < 108; ++y) {
            for (int px = x; px < x + 184; ++px) {
                if (PixelOf(sheet, px, 128 + y).a != 0) lastInk = y;
            }
        }
        EXPECT_GT(lastInk, 70) << "the question at x " << x << " holds its two lines (down to row 70)";
        EXPECT_LT(lastInk, bubbleTop - gap) << "the question at x " << x << " reaches the bubble below it";
    }
    KitDeletePicture(sheet);
}

// Relative luminance of a colour (sRGB channels 0..255).
double Luminance(int r, int g, int b) {
    auto lin = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// The clock (in (0, 96, 64)), the date and the money (in black) stay readable on the
// day and night maps, on the map frame of the municipality goal and on the city maps
// (the first of which has the money lower down).
TEST_F(AssetPack, StatusTextsStayReadableOnTheMaps) {
    struct Area {
        const char* what;
        int x, y, w, h;
        double textLuminance;
    };
    const Area clock{"clock", 718, 154, 225, 72, Luminance(0, 96, 64)};
    const Area date{"date", 548, 48, 360, 72, 0.0};
    const Area money{"money", 710, 636, 280, 120, 0.0};
    const Area moneyLow{"money", 600, 890, 280, 120, 0.0};
    const struct {
        const char* map;
        Area areas[3];
    } maps[] = {
        {"Tk951MunF\\Haikei01v5.png", {clock, date, money}},  {"Tk951MunF\\Haikei02v5.png", {clock, date, money}},
        {"Tk951MunF\\Haikei00v5.png", {clock, date, money}},  {"Tk951MunF\\MapSapporo1.png", {clock, date, moneyLow}},
        {"Tk951MunF\\MapSapporo2.png", {clock, date, moneyLow}}, {"Tk951MunF\\MapHakodate2.png", {clock, date, money}},
    };
    for (const auto& m : maps) {
        const char* map = m.map;
        const int picture = KitLoadPicture(map);
        ASSERT_GT(picture, 0) << map;
        for (const Area& a : m.areas) {
            double worst = 100;
            for (int y = a.y; y < a.y + a.h; y += 2) {
                for (int x = a.x; x < a.x + a.w; x += 2) {
                    const Argb p = PixelOf(picture, x, y);
                    if (p.a < 255) continue;  // the frame's open land shows the map below
                    const double l = Luminance(p.r, p.g, p.b);
                    worst = std::min(worst, (std::max(l, a.textLuminance) + 0.05) / (std::min(l, a.textLuminance) + 0.05));
                }
            }
            EXPECT_GE(worst, 3.0) << a.what << " on " << map;
        }
        KitDeletePicture(picture);
    }
}

// An admission ticket prints the price its ticket window charges (the first row of
// the ticket table; 40 yen at place 811), and leaves its left strip to the date
// stamp. The expected ticket is drawn as the pack draws it and compared over the
// price; a ticket of another price must differ there.
TEST_F(AssetPack, AdmissionTicketsPrintThePriceCharged) {
    ASSERT_TRUE(OpenLabelFont(TK_LABEL_FONT));
    std::vector<int> places;
    for (int p = 1; p < kStationCapacity && places.size() < 3; ++p) {
        if (Named(p) && p != 811) places.push_back(p);
    }
    if (Named(811)) places.push_back(811);
    ASSERT_FALSE(places.empty());
    // Pixels of the price box that differ clearly (more than the JPEG coding does).
    auto priceDifference = [](int picture, Canvas* expected) {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kTicketWidth) * kTicketHeight * 3);
        CanvasRgb(expected, rgb.data());
        const TicketBox& box = kTicketPriceBox;
        int differing = 0;
        for (int y = box.y; y < box.y + box.h; ++y) {
            for (int x = box.x; x < box.x + box.w; ++x) {
                const Argb p = PixelOf(picture, x, y);
                const std::uint8_t* e = &rgb[(static_cast<std::size_t>(y) * kTicketWidth + x) * 3];
                if (std::abs(p.r - e[0]) + std::abs(p.g - e[1]) + std::abs(p.b - e[2]) > 200) ++differing;
            }
        }
        return differing;
    };
    for (int place : places) {
        const int price = place == 811 ? 40 : data->circuitTickets[0].price;
        EXPECT_EQ(price, AdmissionPrice(data, place));
        const int picture = KitLoadPicture(Format("Tk951MunJ\\%03d.jpg", place).c_str());
        ASSERT_GT(picture, 0) << place;
        const std::string name = ToUtf8(std::string(data->stations[place].name, sizeof data->stations[place].name).c_str());
        int right = 0, wrong = 0;
        for (int shown : {price, price + 10}) {
            Canvas c;
            ASSERT_TRUE(CanvasOpen(&c, kTicketWidth, kTicketHeight));
            DrawAdmissionTicket(&c, name, shown);
            (shown == price ? right : wrong) = priceDifference(picture, &c);
            CanvasClose(&c);
        }
        EXPECT_LE(right, 4) << "ticket of place " << place << " does not print " << price << " yen";
        EXPECT_GE(wrong, 16) << "the price of place " << place << " cannot be told apart";
        const TicketBox& strip = kTicketDateStrip;
        EXPECT_LE(Spread(picture, strip.x, strip.y, strip.w, strip.h), 40) << "the date strip of place " << place;
        KitDeletePicture(picture);
    }
    CloseLabelFont();
}

// The pictures of the dialogs' picture buttons leave the texts the screen prints over
// them clear (screen/picture_buttons.h): each picture as its file decodes, drawn by
// the kit as the dialog frame draws it (the box in every colour the button shows with
// the picture, a ticket's grey box, the picture stretched into its area), leaves
// nothing but the box colour under the labels and notes of every button that shows it.
TEST_F(AssetPack, ButtonPicturesLeaveTheTextsOverThemClear) {
    struct Checked {
        int picture;  // a loaded picture, or one cut from a sheet
        std::vector<ButtonTexts> texts;
        PictureShow show;
        std::string what;
    };
    std::vector<Checked> checked;
    const int sheet = KitLoadPicture("Tk951MunF\\icon192x192.png");
    const int small = KitLoadPicture("Tk951MunF\\icon64x64.png");
    ASSERT_GT(sheet, 0);
    ASSERT_GT(small, 0);
    std::vector<int> loaded;
    for (int icon = 1; icon <= 248; ++icon) {
        const std::vector<ButtonTexts> texts = IconTexts(data, icon);
        if (texts.empty()) continue;
        int picture = 0;
        if (icon >= 201 && icon <= 225) {
            picture = KitCutPicture(sheet, (icon - 201) % 5 * 192, (icon - 201) / 5 * 192, 192, 192);
        } else if (icon >= 231 && icon <= 247) {
            picture = KitCutPicture(small, (icon - 226) % 5 * 192, (icon - 226) / 5 * 192, 192, 192);
        } else if (icon == 248) {
            picture = KitCutPicture(sheet, 960, 384, 64, 64);
        } else {
            picture = KitLoadPicture(Format("Tk951kmH\\%03d.png", icon).c_str());
        }
        ASSERT_GT(picture, 0) << "icon " << icon;
        loaded.push_back(picture);
        checked.push_back({picture, texts, kIconShow, Format("icon %d", icon)});
    }
    std::vector<int> places;
    for (int p = 1; p < kStationCapacity && places.size() < 4; ++p) {
        if (Named(p)) places.push_back(p);
    }
    for (int place : places) {
        const int stamp = KitLoadPicture(Format("Tk951MunJ\\s%03d.jpg", place).c_str());
        const int ticket = KitLoadPicture(Format("Tk951MunJ\\%03d.jpg", place).c_str());
        loaded.push_back(stamp);
        loaded.push_back(ticket);
        checked.push_back({stamp, StampTexts(), kStampShow, Format("stamp of place %d", place)});
        checked.push_back({ticket, AdmissionTicketTexts(), kTicketShow, Format("admission ticket of place %d", place)});
    }
    const int souvenir = KitLoadPicture("Tk951MunJ\\x406.jpg");
    loaded.push_back(souvenir);
    checked.push_back({souvenir, SouvenirTicketTexts(), kTicketShow, "the souvenir ticket"});
    const int button = KitMakeScreen(kWideButtonWidth, kWideButtonHeight, 0);
    ASSERT_GT(button, 0);
    for (const Checked& c : checked) {
        ASSERT_GT(c.picture, 0) << c.what;
        std::vector<TextZone> zones;
        for (const ButtonTexts& t : c.texts) AddButtonTextZones(t, &zones);
        ASSERT_FALSE(zones.empty()) << c.what;
        const ButtonArea a = c.show.area;
        for (const std::uint32_t box : c.show.boxes) {
            ASSERT_EQ(0, KitSetDrawTarget(button));
            KitDrawBox(0, 0, kWideButtonWidth, kWideButtonHeight, box, 1);
            if (c.show.ticketBox) KitDrawBox(a.x, a.y, a.x + a.width + 1, a.y + a.height + 1, kTicketBoxColour, 1);
            KitDrawPictureStretched(a.x, a.y, a.x + a.width, a.y + a.height, c.picture, c.show.transparent ? 1 : 0);
            for (const TextZone& z : zones) {
                int other = 0;
                for (int y = std::max(0, z.y0); y < std::min(kWideButtonHeight, z.y1); ++y) {
                    for (int x = std::max(0, z.x0); x < std::min(kWideButtonWidth, z.x1); ++x) {
                        std::uint32_t v = 0;
                        KitGetPicturePixel(button, x, y, &v);
                        if ((v & 0xFFFFFFu) != box) ++other;
                    }
                }
                EXPECT_EQ(0, other) << c.what << " shows under a text at x " << z.x0 << ".." << z.x1 - 1 << ", y "
                                    << z.y0 << ".." << z.y1 - 1 << " on the box colour " << std::hex << box;
            }
        }
    }
    KitSetDrawTarget(KitBackBuffer());
    KitDeletePicture(button);
    for (int p : loaded) KitDeletePicture(p);
    KitDeletePicture(small);
    KitDeletePicture(sheet);
}

// The stamp fills its picture: the ring reaches near every edge of the picture, which
// the stamp button shows whole in its own box.
TEST_F(AssetPack, TheStampFillsItsPicture) {
    for (int place = 1, seen = 0; place < kStationCapacity && seen < 2; ++place) {
        if (!Named(place)) continue;
        ++seen;
        const int stamp = KitLoadPicture(Format("Tk951MunJ\\s%03d.jpg", place).c_str());
        ASSERT_GT(stamp, 0) << place;
        int w = 0, h = 0;
        ASSERT_EQ(0, KitGetPictureSize(stamp, &w, &h));
        // Along the middle row and column the ring is met within a tenth of each edge.
        auto inked = [&](int x, int y) {
            const Argb p = PixelOf(stamp, x, y);
            return p.r - p.g > 80;
        };
        bool left = false, right = false, top = false, bottom = false;
        for (int d = 0; d < w / 10; ++d) {
            left = left || inked(d, h / 2);
            right = right || inked(w - 1 - d, h / 2);
            top = top || inked(w / 2, d);
            bottom = bottom || inked(w / 2, h - 1 - d);
        }
        EXPECT_TRUE(left && right && top && bottom) << "stamp of place " << place;
        KitDeletePicture(stamp);
    }
}

// A rectangle cut from a sheet.
struct Cut {
    const char* sheet;
    int x, y, w, h;
};

std::vector<Cut> SheetCuts() {
    std::vector<Cut> cuts;
    const char* sub = "Tk951MunF\\Tk951kmSub.png";
    for (int i = 0; i < 4; ++i) cuts.push_back({sub, (i % 2) * 1104, (i / 2) * 614, 484, 274});
    const char* icons = "Tk951MunF\\icon192x192.png";
    for (int i = 0; i < 25; ++i) cuts.push_back({icons, (i % 5) * 192, (i / 5) * 192, 192, 192});
    for (int i = 0; i < 6; ++i) cuts.push_back({icons, 960, 64 * i, 64, 64});
    cuts.push_back({icons, 960, 384, 64, 64});
    const char* small = "Tk951MunF\\icon64x64.png";
    for (int i = 0; i < 10; ++i) cuts.push_back({small, 40 * i, 0, 40, 40});
    for (int i = 5; i <= 21; ++i) cuts.push_back({small, (i % 5) * 192, (i / 5) * 192, 192, 192});
    const char* parts = "Tk951MunF\\Tk951parts.png";
    for (int i = 0; i < 3; ++i) {
        cuts.push_back({parts, 256 * i, 0, 224, 128});
        cuts.push_back({parts, 256 * i, 128, 184, 108});
        cuts.push_back({parts, 256 * i, 256, 144, 88});
    }
    for (Cut c : {Cut{parts, 0, 384, 512, 512}, Cut{parts, 512, 384, 420, 240}, Cut{parts, 512, 768, 252, 216},
                  Cut{parts, 768, 768, 164, 216}, Cut{parts, 0, 900, 252, 124}, Cut{parts, 256, 900, 164, 124},
                  Cut{parts, 768, 0, 58, 113}, Cut{parts, 896, 0, 100, 320}, Cut{parts, 998, 0, 26, 26},
                  Cut{parts, 998, 26, 26, 26}, Cut{parts, 896, 196, 100, 124}, Cut{parts, 896, 0, 100, 200}}) {
        cuts.push_back(c);
    }
    const char* esc = "Tk951MunF\\EscMenuData.png";
    for (Cut c : {Cut{esc, 512, 0, 420, 56}, Cut{esc, 512, 56, 420, 56}, Cut{esc, 512, 224, 420, 56},
                  Cut{esc, 602, 168, 240, 56}, Cut{esc, 0, 0, 189, 28}, Cut{esc, 0, 30, 189, 28},
                  Cut{esc, 0, 120, 189, 28}, Cut{esc, 512, 450, 160, 28}, Cut{esc, 512, 480, 160, 28},
                  Cut{esc, 512, 510, 210, 28}, Cut{esc, 512, 540, 160, 28}, Cut{esc, 478, 478, 32, 32},
                  Cut{esc, 768, 450, 60, 28}, Cut{esc, 768, 480, 60, 28}, Cut{esc, 755, 730, 269, 294},
                  Cut{esc, 768, 510, 60, 28}, Cut{esc, 768, 540, 60, 28}, Cut{esc, 768, 570, 200, 28},
                  Cut{esc, 0, 60, 54, 28}, Cut{esc, 0, 90, 54, 28}, Cut{esc, 128, 474, 269, 294},
                  Cut{esc, 0, 180, 110, 28}, Cut{esc, 0, 150, 130, 28}, Cut{esc, 480, 512, 30, 30},
                  Cut{esc, 480, 542, 30, 30}, Cut{esc, 416, 604, 608, 52}, Cut{esc, 0, 914, 240, 64},
                  Cut{esc, 0, 256, 440, 90}, Cut{esc, 0, 768, 500, 144}}) {
        cuts.push_back(c);
    }
    for (int i = 0; i <= 9; ++i) cuts.push_back({esc, 512 + 42 * i, 400, 40, 22});
    for (int i = 1; i <= 4; ++i) cuts.push_back({esc, 0, 48 * i + 464, 96, 48});
    for (int i = 0; i <= 11; ++i) cuts.push_back({esc, 33 * i, 980, 33, 44});
    const char* menu5 = "Tk951MunF\\MenuData5.png";
    for (Cut c : {Cut{menu5, 0, 100, 1024, 52}, Cut{menu5, 0, 152, 1024, 52}, Cut{menu5, 0, 204, 1024, 52},
                  Cut{menu5, 0, 0, 256, 48}, Cut{menu5, 512, 0, 512, 100}, Cut{menu5, 0, 256, 1024, 768},
                  Cut{menu5, 0, 48, 240, 52}}) {
        cuts.push_back(c);
    }
    const char* datng = "Tk951MunF\\Tk951datng.png";
    for (int i = 0; i <= 10; ++i) cuts.push_back({datng, 0, 220 - 20 * i, 32, 20});
    for (int k = 1; k <= 3; ++k) cuts.push_back({datng, 32 * k, 80, 32, 160});
    const char* menu0 = "Tk951MunF\\MenuData0.png";
    for (int k = 0; k < 3; ++k) {
        cuts.push_back({menu0, 0, 80 * k, 384, 80});
        cuts.push_back({menu0, 0, 256 + 48 * k, 256, 48});
    }
    for (Cut c : {Cut{menu0, 0, 472, 40, 40}, Cut{menu0, 384, 128, 640, 128}, Cut{menu0, 384, 256, 640, 128},
                  Cut{menu0, 0, 736, 308, 32}, Cut{"Tk951MunF\\MenuData4.png", 0, 256, 1024, 768},
                  Cut{"Tk951MunF\\MenuData1.png", 0, 928, 64, 96}, Cut{"Tk951MunF\\MenuData1.png", 64, 928, 64, 96}}) {
        cuts.push_back(c);
    }
    for (int k = 0; k < 3; ++k) cuts.push_back({"Tk951MunF\\MenuData4.png", 0, 100 + 52 * k, 1024, 52});
    return cuts;
}

TEST_F(AssetPack, SheetsHoldEveryCutOut) {
    for (const Cut& c : SheetCuts()) {
        int sheet = KitLoadPicture(c.sheet);
        ASSERT_GT(sheet, 0) << c.sheet;
        int piece = KitCutPicture(sheet, c.x, c.y, c.w, c.h);
        EXPECT_GT(piece, 0) << c.sheet << " (" << c.x << ", " << c.y << ", " << c.w << ", " << c.h << ")";
        KitDeletePicture(piece);
        KitDeletePicture(sheet);
    }
}

// Pictures drawn whole at a place of the screen, with the size that place needs.
TEST_F(AssetPack, WholePicturesHaveTheirScreenSizes) {
    struct Size {
        const char* path;
        int width, height;
    };
    const Size sizes[] = {
        {"Tk951MunF\\Reading.png", 1920, 1024},   {"Tk951MunF\\OpeningF.png", 1920, 1024},
        {"Tk951MunF\\OpeningB.png", 3840, 2044},  {"Tk951MunF\\EscMenu.png", 1920, 1024},
        {"Tk951MunF\\Ending1.png", 1920, 1024},   {"Tk951MunF\\Ending2.png", 1920, 1024},
        {"Tk951Muna\\Tk951MunM97.png", 1920, 1024}, {"Tk951MunF\\Haikei01v5.png", 1000, 930},
        {"Tk951MunF\\Haikei02v5.png", 1000, 930}, {"Tk951MunF\\Haikei00v5.png", 1000, 930},
        {"Tk951MunF\\MapSapporo1.png", 1000, 930}, {"Tk951MunF\\MapHakodate2.png", 1000, 930},
        {"Tk951MunF\\x001.png", 1000, 930},       {"Tk951MunG\\White.png", 586, 255},
    };
    for (const Size& s : sizes) {
        int p = KitLoadPicture(s.path);
        int w = 0, h = 0;
        KitGetPictureSize(p, &w, &h);
        EXPECT_GE(w, s.width) << s.path;
        EXPECT_GE(h, s.height) << s.path;
        KitDeletePicture(p);
    }
}

// The master data builder counts text widths as the pack's fonts measure them (it checks
// the data against the screen without loading the fonts): exactly in the fixed-pitch
// fonts, as an upper bound in the proportional ones.
TEST_F(AssetPack, TheBuildersTextWidthsAreThoseOfThePacksFonts) {
    LoadFonts();
    const char* const texts[] = {"【湖東】", "Bﾈ食", "指ＧAﾈBﾈ食", "自由席", "お茶(空)", "  港  野", "12:34", "所持金:"};
    for (int font = 0; font < kFontCount; ++font) {
        for (const char* text : texts) {
            const int measured = KitGetTextWidth(text, static_cast<int>(std::strlen(text)), FontHandles[font]);
            if (font == Tahm72 || font == RTTN20) {
                EXPECT_LE(measured, ScreenTextWidth(text, font)) << "font " << font << ": " << text;
            } else {
                EXPECT_EQ(measured, ScreenTextWidth(text, font)) << "font " << font << ": " << text;
            }
        }
    }
}

// The ride panel's labels towards a train's last stop, set close together beside the
// municipality panel, do not touch in the pack's fonts: neither label's ink lies under
// the other's outline, and their outlines do not meet.
TEST_F(AssetPack, TheRidePanelsLastStopLabelsStandApart) {
    LoadFonts();
    const std::int32_t savedOutline = outlineColour;
    outlineColour = MakeColor(248, 248, 248);
    KitSetDrawTarget(KitBackBuffer());
    const std::uint32_t ground = MakeColor(216, 228, 242);
    constexpr int kLeft = 960, kWidth = 400, kHeight = 100;
    // The pixels an outlined label changes, and those of its ink (dark).
    auto masks = [&](const PanelLabel& l, std::vector<char>* footprint, std::vector<char>* ink) {
        KitDrawBox(kLeft, 0, kLeft + kWidth, kHeight, ground, 1);
        DrawOutlinedText(l.x, l.y, l.text, MakeColor(0, 0, 0), FontHandles[l.font]);
        footprint->assign(kWidth * kHeight, 0);
        ink->assign(kWidth * kHeight, 0);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Argb p = PixelOf(KitBackBuffer(), kLeft + x, y);
                const std::uint32_t rgb = (static_cast<std::uint32_t>(p.r) << 16) | (p.g << 8) | p.b;
                (*footprint)[y * kWidth + x] = rgb != (ground & 0xFFFFFFu);
                (*ink)[y * kWidth + x] = p.r + p.g + p.b < 200;
            }
        }
    };
    for (const PanelLabel* labels : {kArrivingLastStopLabels, kNextLastStopLabels}) {
        std::vector<char> footA, inkA, footB, inkB;
        masks(labels[0], &footA, &inkA);
        masks(labels[1], &footB, &inkB);
        int inkUnderOutline = 0, outlinesMeet = 0, inkA1 = 0, inkB1 = 0;
        for (int i = 0; i < kWidth * kHeight; ++i) {
            inkUnderOutline += (inkA[i] && footB[i]) || (inkB[i] && footA[i]);
            outlinesMeet += footA[i] && footB[i];
            inkA1 += inkA[i];
            inkB1 += inkB[i];
        }
        EXPECT_GT(inkA1, 0) << "nothing of the label is drawn";
        EXPECT_GT(inkB1, 0) << "nothing of the label is drawn";
        EXPECT_EQ(0, inkUnderOutline) << "the labels touch";
        EXPECT_EQ(0, outlinesMeet) << "the labels' outlines meet";
    }
    outlineColour = savedOutline;
}

}  // namespace
