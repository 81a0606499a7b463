// The ending's map hotspots and its station and ferry panels, drawn headless in
// raster mode with small pictures and a font made by the test. The two panels are
// also compared with stored pictures (tests/shell/golden; TK_UPDATE_GOLDEN=1 writes
// them anew).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/assets_fixture.h"
#include "assets/font_fixtures.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_images.h"
#include "kit/kit_picture.h"
#include "screen/picture_caches.h"
#include "shell/ending_panels.h"

namespace {

// Largest difference allowed in any one of the red, green and blue bytes between a drawn panel and
// its stored picture; ExpectPanelLike ignores the alpha byte.
constexpr int kTolerance = 2;

// Sets the top byte to 0xFF on MakeColor's value, so the tests can compare it directly with what
// Pixel reads back from the back buffer.
std::uint32_t Argb(int r, int g, int b) { return 0xFF000000u | static_cast<std::uint32_t>(MakeColor(r, g, b)); }

// A solid picture in the kit.
int SolidPicture(int w, int h, std::uint32_t argb) {
    // Every pixel gets the same value, and the row stride passed next is w, so the rows are
    // tightly packed.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, argb);
    return KitCreatePictureFromPixels(w, h, pixels.data(), w, 1);
}

// A picture file of four coloured quarters (the stretching keeps its orientation).
void WriteQuarters(const std::string& path, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // The file is 16 by 16, so each quarter is 8 by 8. Any stretching of it by the code under test
    // shows as four blocks whose corners stay in place.
    const int n = 16;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Colour a fills the top left, b the top right, c the bottom left and d the bottom
            // right.
            const std::uint32_t v = y < n / 2 ? (x < n / 2 ? a : b) : (x < n / 2 ? c : d);
            // The bytes are written as R, G, B in that order, then a fixed alpha of 255. Any top
            // byte of v is dropped.
            rgba.push_back(static_cast<std::uint8_t>(v >> 16));
            rgba.push_back(static_cast<std::uint8_t>(v >> 8));
            rgba.push_back(static_cast<std::uint8_t>(v));
            rgba.push_back(255);
        }
    }
    // Creates the asset folder that SetUp deleted, so the write can succeed.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(WriteBytes(path.c_str(), MakeRgbaPng(n, n, rgba)));
}

void WriteSolid(const std::string& path, std::uint32_t v) { WriteQuarters(path, v, v, v, v); }

// Returns 0 if the kit leaves p unset, for example for a point outside the back buffer.
std::uint32_t Pixel(int x, int y) {
    std::uint32_t p = 0;
    KitGetPicturePixel(KitBackBuffer(), x, y, &p);
    return p;
}

// A 4-bit font with patterned glyphs for the characters the panels draw.
int PanelFont() {
    std::vector<FontWriteGlyph> glyphs;
    // The first five codes are space and A to D, which spell the "ABCD" station name. The rest are
    // the non-ASCII characters the panels draw. Digits are added on the next lines.
    const std::uint32_t codes[] = {' ', 'A', 'B', 'C', 'D', 0x6708, 0x65E5, 0x9752, 0x51FD, 0x9023, 0x7D61, 0x8239};
    for (std::uint32_t c : codes) glyphs.push_back(PatternGlyph(1, c, 10, 10, false));
    for (std::uint32_t c = '0'; c <= '9'; ++c) glyphs.push_back(PatternGlyph(1, c, 10, 10, false));
    return FontFromBytes(FontBytes(SmallFont(1, 1, glyphs)));
}

// Compares the panel area (0, 274)-(928, 1024) of the back buffer with a stored picture.
void ExpectPanelLike(const char* name) {
    // The area is 928 by 750, which is exactly 1024 - 274 rows of the back buffer.
    const int area = KitMakeScreen(928, 750, 0);
    ASSERT_GT(area, 0);
    KitCopyTargetArea(0, 274, 928, 1024, area);
    const std::string path = std::string(TK_SOURCE_DIR) + "/tests/shell/golden/" + name;
    const char* update = std::getenv("TK_UPDATE_GOLDEN");
    // When updating, the stored picture is overwritten and nothing is compared, so such a run
    // always passes.
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_EQ(0, KitSavePicturePng(area, path.c_str()));
        return;
    }
    const int golden = KitLoadPicture(path.c_str());
    ASSERT_GT(golden, 0) << "missing " << path << " (TK_UPDATE_GOLDEN=1 makes it)";
    int w = 0, h = 0;
    KitGetPictureSize(golden, &w, &h);
    ASSERT_EQ(928, w);
    ASSERT_EQ(750, h);
    int worst = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t a = 0, b = 0;
            KitGetPicturePixel(area, x, y, &a);
            KitGetPicturePixel(golden, x, y, &b);
            // Shifts 0, 8 and 16 cover blue, green and red. Alpha is never compared.
            for (int s = 0; s < 24; s += 8) {
                const int d = std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
                if (d > worst) worst = d;
            }
        }
    }
    // Reports only the single worst byte difference. For example, one pixel off by 3 in green
    // fails, even if every other pixel matches.
    EXPECT_LE(worst, kTolerance) << name;
}

const std::uint32_t kTicketColour = Argb(230, 200, 120);
const std::uint32_t kPlaceholderColour = Argb(20, 160, 60);
const std::uint32_t kPosterColour = Argb(90, 30, 150);

// Gives each gauge part its own colour, so a probe can tell which glyph index was drawn. Indices 0
// to 21 stay within 0..255, e.g. index 12 is (144, 200, 111).
std::uint32_t GlyphColour(int i) { return Argb(12 * i, 200, 255 - 12 * i); }
// A distinct colour per icon number. Icon 42 gives (1554 % 256, 3822 % 256, 128) = (18, 238, 128).
std::uint32_t IconColour(int icon) { return Argb((icon * 37) % 256, (icon * 91) % 256, 128); }

class EndingPanelsTest : public AssetKitTest {
protected:
    void SetUp() override {
        AssetKitTest::SetUp();
        // Deletes the picture folders so no file left by an earlier test can be loaded. Each test
        // writes only the files it means to be found.
        std::filesystem::remove_all("Tk951MunJ");
        std::filesystem::remove_all("Tk951kmH");
        // Zeroing the caches makes every picture count as never looked up. The retry test depends
        // on this to tell a failed lookup (-1) from an untried one (0).
        std::memset(admissionTicketPictures, 0, sizeof admissionTicketPictures);
        std::memset(stampPictures, 0, sizeof stampPictures);
        std::memset(stationPhotos, 0, sizeof stationPhotos);
        std::memset(static_cast<void*>(MapHotspotTable), 0, sizeof MapHotspotTable);
        // Gauge parts are the glyphs for month and day digits, so each gets the colour of its
        // index.
        for (int i = 0; i < kGaugePartCount; ++i) GaugeParts[i] = SolidPicture(32, 20, GlyphColour(i));
        // Picture 39 is the placeholder and picture 4 the poster. Their colours are what the panel
        // tests probe for when a file is missing.
        PictureTable[39] = SolidPicture(44, 9, kPlaceholderColour);
        PictureTable[4] = SolidPicture(36, 27, kPosterColour);
        KitSetDrawTarget(KitBackBuffer());
        // Fills the whole back buffer with (1, 2, 3). A probe that still reads this colour proves
        // nothing was drawn there.
        KitDrawBox(0, 0, 1920, 1024, static_cast<std::uint32_t>(MakeColor(1, 2, 3)), 1);
    }
    // A station on the map of the ending.
    static StationRecord& MapStation(int s, const char* name, int x, int y) {
        StationRecord& r = PutStation(s, name);
        // Values are cast to 16 bits, so coordinates outside -32768..32767 wrap.
        r.mapX = static_cast<std::int16_t>(x);
        r.mapY = static_cast<std::int16_t>(y);
        return r;
    }
    // A used shop at a station with an item icon.
    static int UsedShop(int station, int icon, bool used = true) {
        const int k = AddShop(1, station, 0, 24);
        shopTable[k].iconNumber = static_cast<std::int16_t>(icon);
        // Only the flag in gD marks the shop as used. Passing used = false gives a shop with an
        // icon that must not be collected.
        gD.shopUsed[k] = used ? 1 : 0;
        return k;
    }
};

TEST_F(EndingPanelsTest, HotspotsListWhatWasCollectedAndEndWithTheFerry) {
    MapStation(5, "A", 100, 200);
    gD.admissionTicket[5] = 812;
    MapStation(6, "B", 110, 200);                // nothing collected: no hotspot
    MapStation(7, "C", 120, 210);
    gD.photographed[7] = 730;
    MapStation(8, "D", 130, 220);
    for (int icon = 11; icon <= 19; ++icon) UsedShop(8, icon);
    UsedShop(8, 200);                            // icons from 200 on are not collected
    UsedShop(8, 50, false);                      // an unused shop neither
    MapStation(9, "E", 0, 220);                  // not on the map
    gD.stamped[9] = 801;
    MapStation(1000, "F", 140, 230);             // beyond the stations of the map
    gD.stamped[1000] = 801;
    MapStation(1061, "G", 50, 300);

    BuildEndingHotspots();
    // Stations 6, 9 and 1000 are left out: 6 has nothing collected, 9 has map x 0, and 1000 is
    // past the map's stations. That leaves 5, 7, 8 and the ferry.
    ASSERT_EQ(4, mapHotspotCount);
    const MapHotspot& a = MapHotspotTable[0];
    EXPECT_EQ(5, a.station);
    // Station 5 at map (100, 200) becomes a 16-pixel square centred on (1028, 200), i.e. the map
    // point moved 928 to the right.
    EXPECT_EQ(1020, a.x1);
    EXPECT_EQ(192, a.y1);
    EXPECT_EQ(1036, a.x2);
    EXPECT_EQ(208, a.y2);
    EXPECT_EQ(812, a.admissionDate);
    EXPECT_EQ(0, a.stampDate);
    EXPECT_EQ(0, a.photoDate);
    // An icon list that starts with 0 means no item was collected here.
    EXPECT_EQ(0, a.icons[0]);
    EXPECT_EQ(7, MapHotspotTable[1].station);
    EXPECT_EQ(730, MapHotspotTable[1].photoDate);
    const MapHotspot& d = MapHotspotTable[2];
    EXPECT_EQ(8, d.station);
    // Of icons 11 to 19, the first seven fill slots 0..6 and 19, the last, sits in slot 7. Icon 18
    // is dropped.
    const std::int16_t icons[8] = {11, 12, 13, 14, 15, 16, 17, 19};  // the eighth is the last one
    EXPECT_EQ(0, std::memcmp(icons, d.icons, sizeof icons));
    const MapHotspot& f = MapHotspotTable[3];
    EXPECT_EQ(1061, f.station);
    // The ferry's box, 18 wide and 84 high, is not the 16-pixel square of a station, although its
    // map point also lies at (50 + 928 - 16, 300 - 72).
    EXPECT_EQ(962, f.x1);
    EXPECT_EQ(228, f.y1);
    EXPECT_EQ(980, f.x2);
    EXPECT_EQ(312, f.y2);
}

TEST_F(EndingPanelsTest, AtTheLimitFurtherStationsAndTheFerryGoIntoTheLastRecord) {
    // 600 stamped stations is more than the table can list.
    for (int s = 1; s <= 600; ++s) {
        MapStation(s, "A", 10, 20);
        gD.stamped[s] = 801;
    }
    MapStation(1061, "G", 50, 300);
    BuildEndingHotspots();
    // 511 records are counted: stations 1 to 511 sit in records 0 to 510. Later stations, then the
    // ferry, are written into record 511, which the count leaves out.
    EXPECT_EQ(511, mapHotspotCount);
    EXPECT_EQ(511, MapHotspotTable[510].station);
    EXPECT_EQ(1061, MapHotspotTable[511].station);
    // The ferry is written last, so it is what stays in record 511. Its stamp date is 0 because
    // gD.stamped[1061] was never set.
    EXPECT_EQ(0, MapHotspotTable[511].stampDate);
}

// The date on the admission ticket: month glyph, ones digit, tens digit (or blank).
TEST_F(EndingPanelsTest, AdmissionTicketDateGlyphs) {
    struct Case {
        int date;
        int month;  // glyph index, -1 none
        int ones;
        int tens;
    };
    // A date is month * 100 + day. Months 7, 8 and 9 use glyphs 11, 12 and 13 (month + 4), and
    // month 10 has none. A tens digit of 0, as in 805, uses the blank glyph 10.
    const Case cases[] = {{812, 12, 2, 1}, {805, 12, 5, 10}, {730, 11, 0, 3}, {921, 13, 1, 2}, {1012, -1, 2, 1}};
    MapStation(5, "AB", 100, 200);
    // The ticket picture is one colour, so any probe not covered by a glyph reads kTicketColour.
    // The month probe does this for date 1012.
    WriteSolid("Tk951MunJ/005.jpg", kTicketColour);
    for (const Case& c : cases) {
        gD.admissionTicket[5] = static_cast<std::int16_t>(c.date);
        // The hotspots are rebuilt for each case, because the panel takes its date from the
        // hotspot record, not from gD directly.
        BuildEndingHotspots();
        DrawStationPanel(0);
        EXPECT_EQ(c.month >= 0 ? GlyphColour(c.month) : kTicketColour, Pixel(64, 470)) << c.date;
        EXPECT_EQ(GlyphColour(c.ones), Pixel(64, 392)) << c.date;
        EXPECT_EQ(GlyphColour(c.tens), Pixel(64, 412)) << c.date;
        // A point on the ticket away from the glyphs, checking that the ticket picture itself was
        // drawn.
        EXPECT_EQ(kTicketColour, Pixel(300, 450)) << c.date;
    }
}

TEST_F(EndingPanelsTest, PhotoWithoutStampShowsPlaceholderPosterAndMark) {
    MapStation(5, "AB", 100, 200);
    gD.photographed[5] = 801;
    BuildEndingHotspots();
    DrawStationPanel(0);
    // With no stamp and no stamp file, the stamp box is drawn in grey and the placeholder picture
    // is put in it.
    EXPECT_EQ(Argb(144, 144, 144), Pixel(460, 300));      // the grey stamp box
    EXPECT_EQ(kPlaceholderColour, Pixel(688, 514));       // with the placeholder
    EXPECT_EQ(Argb(128, 128, 128), Pixel(470, 900));      // the grey photo box
    EXPECT_EQ(kPosterColour, Pixel(688, 900));            // with the poster
    EXPECT_EQ(Argb(255, 96, 48), Pixel(914, 768));        // the mark of a taken photo
    EXPECT_EQ(kPlaceholderColour, Pixel(224, 784));       // no icons: the placeholder
    EXPECT_EQ(Argb(208, 208, 208), Pixel(200, 450));      // no admission ticket
    // The missing photo file is cached as -1, unlike the 0 that SetUp left.
    EXPECT_EQ(-1, stationPhotos[5]);
}

// A missing photo is tried once; a missing stamp or icon is tried again at each draw.
TEST_F(EndingPanelsTest, MissingPhotosAreNotRetriedStampsAndIconsAre) {
    MapStation(5, "AB", 100, 200);
    gD.stamped[5] = 805;
    UsedShop(5, 42);
    BuildEndingHotspots();
    DrawStationPanel(0);
    EXPECT_EQ(-1, stationPhotos[5]);
    EXPECT_EQ(-1, stampPictures[5]);
    EXPECT_EQ(-1, ItemIcons[42]);
    const std::uint32_t photo = Argb(10, 100, 200), stamp = Argb(200, 40, 40);
    // The three files appear only after the first draw has cached each picture as -1.
    WriteSolid("Tk951MunJ/n005.jpg", photo);
    WriteSolid("Tk951MunJ/s005.jpg", stamp);
    WriteSolid("Tk951kmH/042.png", IconColour(42));
    DrawStationPanel(0);
    // The photo stays -1 and the poster is still shown, so a photo that failed once is never
    // looked for again.
    EXPECT_EQ(-1, stationPhotos[5]);
    EXPECT_EQ(kPosterColour, Pixel(688, 900));
    // Stamp and icon pictures that were -1 are looked up again on this second draw and are now
    // found.
    EXPECT_GT(stampPictures[5], 0);
    EXPECT_EQ(stamp, Pixel(688, 500));
    EXPECT_GT(ItemIcons[42], 0);
    EXPECT_EQ(IconColour(42), Pixel(224, 784));
}

// Nine used items: seven icons are shown; the eighth slot holds the last and is not drawn.
TEST_F(EndingPanelsTest, SevenIconsOfNineUsedItems) {
    MapStation(5, "AB", 100, 200);
    for (int icon = 11; icon <= 19; ++icon) {
        UsedShop(5, icon);
        WriteSolid("Tk951kmH/0" + std::to_string(icon) + ".png", IconColour(icon));
    }
    BuildEndingHotspots();
    DrawStationPanel(0);
    struct Spot {
        int icon, x, y;
    };
    // Icons are placed in three columns (x 90, 224, 358) at uneven heights, so the list order is
    // not the reading order: 11 is at (90, 634) and 13 at (358, 634).
    const Spot spots[] = {{13, 358, 634}, {11, 90, 634},  {12, 224, 694}, {17, 358, 764},
                          {15, 90, 854},  {16, 224, 894}, {14, 358, 934}};
    for (const Spot& s : spots) EXPECT_EQ(IconColour(s.icon), Pixel(s.x, s.y)) << s.icon;
    // Icons 18 and 19 were never loaded: 18 is not in the list, and 19 sits in the eighth slot,
    // which is never drawn.
    EXPECT_EQ(0, ItemIcons[18]);
    EXPECT_EQ(0, ItemIcons[19]);
}

TEST_F(EndingPanelsTest, IconNumbersOutsideTheTableDrawNothing) {
    // -1, 256 and 32767 all lie outside 0..255, and none of them draws.
    for (int icon : {-1, 256, 32767}) DrawResultIcon(0, 0, 10, icon);
    EXPECT_EQ(Argb(1, 2, 3), Pixel(5, 5));
}

TEST_F(EndingPanelsTest, FerryPanelOnlyWithAFerryStamp) {
    // Ferry stamp 1063 has no cell on the panel, so on its own it does not open the panel.
    gD.stamped[1063] = 805;  // no cell of its own
    DrawFerryPanel();
    EXPECT_EQ(Argb(1, 2, 3), Pixel(100, 500));

    const std::uint32_t stamp = Argb(200, 40, 40);
    WriteSolid("Tk951MunJ/s1064.jpg", stamp);
    gD.stamped[1064] = 815;
    DrawFerryPanel();
    // Once 1064 is stamped, the panel background is (208, 208, 208) at a point the first call left
    // untouched.
    EXPECT_EQ(Argb(208, 208, 208), Pixel(100, 500));
    EXPECT_EQ(Argb(144, 144, 144), Pixel(350, 290));      // 1062 not stamped
    EXPECT_EQ(kPlaceholderColour, Pixel(464, 398));
    EXPECT_EQ(stamp, Pixel(774, 398));                    // 1064 at (654, 278)
    const int cells[][2] = {{34, 529}, {344, 529}, {654, 529}, {34, 780}, {344, 780}};
    // Probes five pixels inside the top-left corner of each lower cell. With no stamps or files,
    // every cell shows the grey box.
    for (const auto& c : cells) EXPECT_EQ(Argb(144, 144, 144), Pixel(c[0] + 5, c[1] + 5)) << c[0] << "," << c[1];
    EXPECT_EQ(Argb(208, 208, 208), Pixel(654 + 5, 780 + 5));  // no eighth cell
}

TEST_F(EndingPanelsTest, StationPanelPicture) {
    const int font = PanelFont();
    ASSERT_GT(font, 0);
    // Both font slots the panels use get the test font, so the stored picture depends only on
    // glyphs built here.
    FontHandles[JNRF44] = font;
    FontHandles[RTTN20] = font;
    MapStation(5, "ABCD", 100, 200);
    gD.admissionTicket[5] = 812;
    gD.stamped[5] = 805;
    gD.photographed[5] = 806;
    for (int icon : {21, 22, 23}) {
        UsedShop(5, icon);
        WriteSolid("Tk951kmH/0" + std::to_string(icon) + ".png", IconColour(icon));
    }
    // Each file has four different quarters, so a flipped or badly stretched picture changes the
    // comparison.
    WriteQuarters("Tk951MunJ/005.jpg", kTicketColour, Argb(250, 250, 250), Argb(180, 60, 60), kTicketColour);
    WriteQuarters("Tk951MunJ/s005.jpg", Argb(40, 40, 200), Argb(255, 255, 255), Argb(255, 255, 255), Argb(40, 40, 200));
    WriteQuarters("Tk951MunJ/n005.jpg", Argb(30, 120, 30), Argb(90, 170, 230), Argb(60, 60, 60), Argb(200, 200, 100));
    BuildEndingHotspots();
    DrawStationPanel(0);
    ExpectPanelLike("station_panel.png");
}

TEST_F(EndingPanelsTest, FerryPanelPicture) {
    const int font = PanelFont();
    ASSERT_GT(font, 0);
    FontHandles[JNRF44] = font;
    FontHandles[RTTN20] = font;
    for (int k : {1062, 1066, 1069}) {
        // Stamp dates 862, 866 and 869 come from 800 + k % 100. Three stamped cells and four
        // unstamped ones go into one picture.
        gD.stamped[k] = static_cast<std::int16_t>(800 + k % 100);
        WriteQuarters("Tk951MunJ/s" + std::to_string(k) + ".jpg", IconColour(k), Argb(255, 255, 255),
                      Argb(255, 255, 255), IconColour(k + 1));
    }
    DrawFerryPanel();
    ExpectPanelLike("ferry_panel.png");
}

}  // namespace
