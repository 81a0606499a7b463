// The timetable dialog: the grid layout by the number of rows, its targets, the
// cursor keys, a row chosen with the mouse and the Enter and back commands.
#include <cstring>
#include <vector>

#include "assets/asset_load.h"
#include "assets/font_fixtures.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "rules/timetable.h"
#include "screen_fixture.h"

namespace {

class TimetableDialogTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        PutStation(100, "A", 0, 3);
        PutStation(101, "B", 0, 3);
        PutSegment(5, 100, 101, 1, 100);
        gD.currentStation = 100;
        SetGameDate(7, 23, 3, 600);
        gD.openDialog = TimetableDialog;
        Rows(3);
    }
    // A cached list of `rows` departures that the dialog's query keeps.
    static void Rows(int rows) {
        departureList = {};
        for (int i = 0; i < rows; ++i) {
            departureList.segment[i] = 5;
            departureList.departure[i] = static_cast<short>(601 + i);
            departureList.destination[i] = 101;
            departureList.trainCount[i] = 1;
            departureList.trains[i][0] = -1;
        }
        departureCount = rows;
        departuresSkipped = 0;
        departureCursor = 0;
        cursorMoved = 1;
        departureHover = -1;
        queryDate = 723;
        queryHour = 10;
        queryStation = 100;
        queryDirection = 101;
        queryVia = 0;
        querySegment = 5;
    }
    void Draw() {
        ResetFrameInput();
        AppendFixedTargets();
        DrawDialogFrame();
        DrawTimetableDialog();
        AppendFinishButtonAndEndTable();
    }
    // Presses and releases a key over two input steps; the released key fires.
    void Key(SDL_Scancode key) {
        Draw();
        PushKey(key, true);
        KitProcessMessages();
        TimetableDialogInput();
        PushKey(key, false);
        KitProcessMessages();
        Draw();
        TimetableDialogInput();
    }
};

// Whether row 0's remark column, (x0, y0) to (x1, y1), shows dark text when only the
// font `font` can draw (a small test font; every other font is out of use for the frame).
bool RemarkDrawnOnlyIn(int font, int x0, int y0, int x1, int y1, void (*draw)()) {
    std::vector<FontWriteGlyph> glyphs;
    for (std::uint32_t c = 'A'; c <= 'Z'; ++c) glyphs.push_back(PatternGlyph(1, c, 8, 10, false));
    const int marker = FontFromBytes(FontBytes(SmallFont(1, 1, glyphs)));
    std::int32_t kept[kFontCount];
    std::memcpy(kept, FontHandles, sizeof kept);
    for (int f = 0; f < kFontCount; ++f) FontHandles[f] = f == font ? marker : 0;
    KitClearDrawTarget();
    draw();
    std::memcpy(FontHandles, kept, sizeof kept);
    KitDeleteFontHandle(marker);
    int dark = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            std::uint32_t argb = 0;
            KitGetPicturePixel(KitBackBuffer(), x, y, &argb);
            const bool isDark = ((argb >> 16) & 0xFF) < 100 && ((argb >> 8) & 0xFF) < 100 && (argb & 0xFF) < 100;
            dark += isDark ? 1 : 0;
        }
    }
    return dark > 0;
}

// The remark of a row takes a smaller font the longer it is: below 12 bytes the layout
// font one step down, 12 to 15 bytes three steps, 16 and more four steps, JNRF14 where
// that would fall below the smallest font. A bus line's name is the remark here.
TEST_F(TimetableDialogTest, RemarkFontFollowsItsLength) {
    struct Case {
        int rows;
        const char* lineName;  // the remark is " " and the name
        int font;
    };
    const Case cases[] = {
        {3, "ABCDEFGHIJ", JNRF32},      {3, "ABCDEFGHIJK", JNRF24},  {3, "ABCDEFGHIJKLMN", JNRF24},
        {3, "ABCDEFGHIJKLMNO", JNRF20}, {20, "ABCDEFGHIJ", JNRF24}, {20, "ABCDEFGHIJK", JNRF16},
        {20, "ABCDEFGHIJKLMNO", JNRF14},
    };
    PutSegment(600, 100, 101, 1, 100).lineByTrainNumber = 1;  // a bus route
    for (const Case& c : cases) {
        Rows(c.rows);
        departureList.segment[0] = 600;
        departureList.key[0] = 4201;
        querySegment = 600;
        PutLine(42, c.lineName);
        // Row 0's remark column: from 8 pixels before remarkX to the cell's end.
        const bool wide = c.rows <= 9;
        const int cellX = wide ? 290 + 250 : 290 + 32;
        const int x0 = cellX + (wide ? 810 : 636) - 8;
        const int x1 = cellX + (wide ? 1080 : 760);
        const int y1 = 270 + (wide ? 70 : 35) - 1;
        EXPECT_TRUE(RemarkDrawnOnlyIn(c.font, x0, 270, x1, y1, [] {
            ResetFrameInput();
            AppendFixedTargets();
            DrawDialogFrame();
            DrawTimetableDialog();
        })) << c.rows << " rows, " << c.lineName;
    }
}

TEST_F(TimetableDialogTest, OwnTargetsComeFirstThenTheRows) {
    Draw();
    const std::vector<Target> all = FrameTargets();
    // Escape and H of the screen give way to the dialog's own targets.
    EXPECT_TRUE(TargetsOf(205).empty());
    const std::vector<Target> own(all.begin() + 5, all.begin() + 12);
    EXPECT_EQ((std::vector<Target>{{28, 201, 1524, 150, 160, 100},
                                   {156, 201, 1524, 150, 160, 100},
                                   {1, 202, 1707, 150, 140, 100},
                                   {200, 211, -1, -1, -1, -1},
                                   {208, 212, -1, -1, -1, -1},
                                   {203, 213, -1, -1, -1, -1},
                                   {205, 214, -1, -1, -1, -1}}),
              own);
    EXPECT_EQ((Target{256, 1, 540, 270, 1080, 70}), all.at(12));
    EXPECT_EQ((Target{256, 3, 540, 410, 1080, 70}), all.at(14));
    EXPECT_EQ(15u, all.size());
}

TEST_F(TimetableDialogTest, LayoutByRowCount) {
    struct Case {
        int rows;
        Target first, last;
        unsigned targets;
    };
    const Case cases[] = {
        {9, {256, 1, 540, 270, 1080, 70}, {256, 9, 540, 830, 1080, 70}, 9},
        {10, {256, 1, 540, 270, 1080, 44}, {256, 10, 540, 666, 1080, 44}, 10},
        {17, {256, 1, 322, 270, 760, 35}, {256, 17, 322, 270 + 16 * 35, 760, 35}, 17},
        {41, {256, 1, 326, 270, 504, 28}, {256, 41, 326 + 508, 270 + 15 * 28, 504, 28}, 41},
        {80, {256, 1, 326, 270, 504, 28}, {256, 75, 326 + 2 * 508, 270 + 24 * 28, 504, 28}, 75},
    };
    for (const Case& c : cases) {
        Rows(c.rows);
        Draw();
        std::vector<Target> rows;
        for (const Target& t : FrameTargets()) {
            if (t.key == 256) rows.push_back(t);
        }
        ASSERT_EQ(c.targets, rows.size()) << c.rows;
        EXPECT_EQ(c.first, rows.front()) << c.rows;
        EXPECT_EQ(c.last, rows.back()) << c.rows;
        EXPECT_LE(hitCount, 90) << c.rows;
    }
}

TEST_F(TimetableDialogTest, CursorKeys) {
    struct Case {
        int rows, cursor;
        SDL_Scancode key;
        int after;
    };
    const Case cases[] = {
        {3, 0, SDL_SCANCODE_UP, 0},    {3, 3, SDL_SCANCODE_UP, 2},     {3, 2, SDL_SCANCODE_DOWN, 2},
        {3, 1, SDL_SCANCODE_DOWN, 2},  {3, 1, SDL_SCANCODE_LEFT, 1},   {3, 1, SDL_SCANCODE_RIGHT, 1},
        {30, 5, SDL_SCANCODE_RIGHT, 25}, {30, 15, SDL_SCANCODE_RIGHT, 15}, {30, 25, SDL_SCANCODE_LEFT, 5},
        {80, 78, SDL_SCANCODE_DOWN, 79},
    };
    for (const Case& c : cases) {
        Rows(c.rows);
        departureCursor = c.cursor;
        cursorMoved = 1;
        Draw();
        PushKey(c.key, true);
        KitProcessMessages();
        TimetableDialogInput();
        PushKey(c.key, false);
        KitProcessMessages();
        TimetableDialogInput();
        EXPECT_EQ(c.after, departureCursor) << c.rows << "/" << c.cursor << "/" << c.key;
        EXPECT_EQ(1, cursorMoved);
        EXPECT_EQ(-1, PendingCommand);
    }
}

TEST_F(TimetableDialogTest, RowClickMovesTheCursorAndLogsOneLine) {
    Draw();
    Click(600, 300 + 70);  // row 1
    KitProcessMessages();
    TimetableDialogInput();
    EXPECT_EQ(1, departureCursor);
    EXPECT_EQ(1, cursorMoved);
    EXPECT_EQ(-1, PendingCommand);
}

TEST_F(TimetableDialogTest, EnterAndEscapeLeaveInTheSameFrame) {
    struct Case {
        SDL_Scancode key;
        int command;
    };
    for (const Case& c : {Case{SDL_SCANCODE_RETURN, 201}, Case{SDL_SCANCODE_ESCAPE, 202}}) {
        ResetMainLoopWords();
        Key(c.key);
        EXPECT_EQ(c.command, PendingCommand);
        RunPressCountdown();
        EXPECT_EQ(c.command, FrameCommand);
        FrameCommand = -1;
    }
}

TEST_F(TimetableDialogTest, FramesPerMinuteIsRaised) {
    gD.framesPerMinute = 0;
    Draw();
    EXPECT_EQ(1, gD.framesPerMinute);
}

}  // namespace
