/*
 * Drives the kit's input and window layer by pushing synthetic SDL events, pumping them with
 * KitProcessMessages, then reading the kit's state. The KitTest fixture starts a headless kit for
 * each test and captures its log. Keys are checked against the program's own key numbers, mouse
 * buttons against a bounded event log, and the pointer against its reported position. Text fields
 * are checked against a Shift-JIS byte limit. Tests without the fixture check display queries
 * under a controlled environment, the choice of work area from display data, and starting headless
 * by switch or environment.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kit/kit_input.h"
#include "kit/kit_picture.h"
#include "kit/kit_window.h"
#include "kit_fixture.h"

namespace {

using KitInputTest = KitTest;

// Only the scancode is set, so the kit must map from scancodes; SDL_PushEvent returns 1 when the
// event was queued.
void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    ASSERT_EQ(1, SDL_PushEvent(&e));
}

void PushButton(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(1, SDL_PushEvent(&e));
}

void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(1, SDL_PushEvent(&e));
}

void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event is zeroed, so copying at most size - 1 bytes keeps the text terminated.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    ASSERT_EQ(1, SDL_PushEvent(&e));
}

TEST_F(KitInputTest, KeysUseTheProgramsNumbering) {
    struct Case {
        SDL_Scancode scancode;
        int code;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_1, 2},       {SDL_SCANCODE_9, 10},
        {SDL_SCANCODE_0, 11},     {SDL_SCANCODE_MINUS, 12},  {SDL_SCANCODE_BACKSPACE, 14},
        {SDL_SCANCODE_TAB, 15},   {SDL_SCANCODE_Q, 16},      {SDL_SCANCODE_W, 17},
        {SDL_SCANCODE_E, 18},     {SDL_SCANCODE_Y, 21},      {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_A, 30},     {SDL_SCANCODE_S, 31},      {SDL_SCANCODE_G, 34},
        {SDL_SCANCODE_H, 35},     {SDL_SCANCODE_L, 38},      {SDL_SCANCODE_Z, 44},
        {SDL_SCANCODE_X, 45},     {SDL_SCANCODE_B, 48},      {SDL_SCANCODE_N, 49},
        {SDL_SCANCODE_M, 50},     {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_F1, 59},    {SDL_SCANCODE_F10, 68},    {SDL_SCANCODE_KP_7, 71},
        {SDL_SCANCODE_KP_9, 73},  {SDL_SCANCODE_KP_MINUS, 74}, {SDL_SCANCODE_KP_4, 75},
        {SDL_SCANCODE_KP_6, 77},  {SDL_SCANCODE_KP_1, 79},   {SDL_SCANCODE_KP_3, 81},
        {SDL_SCANCODE_KP_0, 82},  {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_F11, 87},
        {SDL_SCANCODE_F12, 88},   {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_DOWN, 208},
    };
    // Each key is checked through the mapping, the key array and KitIsKeyDown, then released so
    // the next case starts with nothing down.
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, KitKeyCodeOfScancode(c.scancode)) << c.scancode;
        PushKey(c.scancode, true);
        KitProcessMessages();
        unsigned char keys[kKitKeyCount];
        KitGetKeyState(keys);
        EXPECT_EQ(1, keys[c.code]) << c.code;
        EXPECT_EQ(1, KitIsKeyDown(c.code));
        PushKey(c.scancode, false);
        KitProcessMessages();
        EXPECT_EQ(0, KitIsKeyDown(c.code));
    }
    // Codes outside the array, such as 256 and -1, report up.
    EXPECT_EQ(0, KitIsKeyDown(256));
    EXPECT_EQ(0, KitIsKeyDown(-1));
}

TEST_F(KitInputTest, PressAndReleaseInOneFrameAreBothLogged) {
    PushButton(SDL_BUTTON_LEFT, true, 100, 200);
    PushButton(SDL_BUTTON_LEFT, false, 101, 201);
    PushButton(SDL_BUTTON_RIGHT, true, 5, 6);
    // All three events are pumped in one call; the log keeps each one, in order, with its own
    // position.
    KitProcessMessages();
    KitMouseEvent e;
    ASSERT_EQ(0, KitReadMouseEvent(&e));
    EXPECT_EQ(kKitMouseLeft, e.button);
    EXPECT_EQ(1, e.pressed);
    EXPECT_EQ(100, e.x);
    EXPECT_EQ(200, e.y);
    ASSERT_EQ(0, KitReadMouseEvent(&e));
    EXPECT_EQ(0, e.pressed);
    EXPECT_EQ(101, e.x);
    ASSERT_EQ(0, KitReadMouseEvent(&e));
    EXPECT_EQ(kKitMouseRight, e.button);
    EXPECT_EQ(-1, KitReadMouseEvent(&e));  // drained
}

TEST_F(KitInputTest, MouseLogIsBoundedAndKeepsTheNewest) {
    for (int i = 0; i < kKitMouseLogSize + 10; ++i) {
        PushButton(SDL_BUTTON_LEFT, i % 2 == 0, i, 0);
        // The log fills across several pumps, not only one.
        if (i % 16 == 15) KitProcessMessages();
    }
    KitProcessMessages();
    KitMouseEvent e;
    int count = 0;
    int first = -1;
    int last = -1;
    while (KitReadMouseEvent(&e) == 0) {
        if (first < 0) first = e.x;
        last = e.x;
        ++count;
    }
    EXPECT_EQ(kKitMouseLogSize, count);
    // With kKitMouseLogSize + 10 events, the 10 oldest (x 0 to 9) are dropped. So the first read
    // has x 10 and the last has x kKitMouseLogSize + 9.
    EXPECT_EQ(10, first);
    EXPECT_EQ(kKitMouseLogSize + 9, last);
}

TEST_F(KitInputTest, MousePositionIsMinusOneOffTheWindow) {
    int x, y;
    // Before any motion, the position is -1, -1.
    KitGetMousePosition(&x, &y);
    EXPECT_EQ(-1, x);
    EXPECT_EQ(-1, y);
    PushMotion(640, 480);
    KitProcessMessages();
    KitGetMousePosition(&x, &y);
    EXPECT_EQ(640, x);
    EXPECT_EQ(480, y);
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    // Leaving the window resets the position to -1, -1.
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    SDL_PushEvent(&leave);
    KitProcessMessages();
    KitGetMousePosition(&x, &y);
    EXPECT_EQ(-1, x);
    EXPECT_EQ(-1, y);
    // A set position is seen at once, with no pump in between.
    KitSetMousePosition(1000, 30);
    KitGetMousePosition(&x, &y);
    EXPECT_EQ(1000, x);
    EXPECT_EQ(30, y);
}

TEST_F(KitInputTest, CloseRequestIsSeenByThePump) {
    EXPECT_EQ(0, KitProcessMessages());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A pending quit makes the pump return -1 and marks the window closing.
    EXPECT_EQ(-1, KitProcessMessages());
    EXPECT_EQ(1, KitWindowClosing());
}

std::string FieldText(int field) {
    char text[64];
    // EXPECT rather than ASSERT, so the helper still returns the text when the read fails.
    EXPECT_EQ(0, KitGetTextInputText(field, text, sizeof text));
    return text;
}

TEST_F(KitInputTest, TextFieldTakesShiftJisWithinItsLimit) {
    // Limit of 30 bytes; the second argument allows Escape to cancel, as the next test shows.
    int field = KitOpenTextInput(30, 1);
    ASSERT_GT(field, 0);
    EXPECT_EQ(kKitTextEditing, KitGetTextInputState(field));
    PushText("ab");
    PushText("\xE6\x97\xA5\xE6\x9C\xAC");  // two full-width characters (4 bytes)
    KitProcessMessages();
    // ab plus two two-byte characters is 6 bytes.
    EXPECT_EQ(std::string("ab日本"), FieldText(field));
    // 28 more bytes do not fit in 30: only whole characters up to the limit are kept.
    for (int i = 0; i < 14; ++i) PushText("\xE3\x81\x82");  // "あ", 2 bytes each
    KitProcessMessages();
    std::string text = FieldText(field);
    // Only 12 of the 14 two-byte characters fit: 6 + 12 * 2 = 30.
    EXPECT_EQ(30u, text.size());
    PushText("x");
    KitProcessMessages();
    // A full field takes nothing more, not even a one-byte character.
    EXPECT_EQ(30u, FieldText(field).size());
    // Backspace takes a whole two-byte character.
    PushKey(SDL_SCANCODE_BACKSPACE, true);
    KitProcessMessages();
    EXPECT_EQ(28u, FieldText(field).size());
    // A character with no Shift-JIS form is dropped.
    PushText("\xF0\x9F\x98\x80");
    KitProcessMessages();
    EXPECT_EQ(28u, FieldText(field).size());
    PushKey(SDL_SCANCODE_RETURN, true);
    KitProcessMessages();
    // Return finishes the field, and text arriving afterwards is ignored.
    EXPECT_EQ(kKitTextDone, KitGetTextInputState(field));
    PushText("late");
    KitProcessMessages();
    EXPECT_EQ(28u, FieldText(field).size());
    EXPECT_EQ(0, KitCloseTextInput(field));
    // Once closed, the field no longer exists and its state reads -1.
    EXPECT_EQ(-1, KitGetTextInputState(field));
}

TEST_F(KitInputTest, TextFieldCancelsOnlyWhenAllowed) {
    int field = KitOpenTextInput(30, 0);
    PushKey(SDL_SCANCODE_ESCAPE, true);
    KitProcessMessages();
    // With cancel not allowed, Escape leaves the field editing.
    EXPECT_EQ(kKitTextEditing, KitGetTextInputState(field));
    KitCloseTextInput(field);
    field = KitOpenTextInput(30, 1);
    PushText("a");
    PushKey(SDL_SCANCODE_ESCAPE, true);
    KitProcessMessages();
    EXPECT_EQ(kKitTextCancelled, KitGetTextInputState(field));
    // A small output buffer never receives half a character.
    KitCloseTextInput(field);
    field = KitOpenTextInput(30, 1);
    PushText("\xE6\x97\xA5\xE6\x9C\xAC");
    KitProcessMessages();
    char small[4];
    EXPECT_EQ(0, KitGetTextInputText(field, small, sizeof small));
    // Two two-byte characters and a terminator need 5 bytes; in 4 only the first character fits,
    // giving length 2.
    EXPECT_EQ(2u, std::strlen(small));
}

TEST_F(KitInputTest, HeadlessReportsOneDisplay) {
    EXPECT_EQ(1, KitIsHeadless());
    // Headless, there is exactly one display, 1920 wide and at least 1024 high; index 1 is out of
    // range.
    EXPECT_EQ(1, KitGetDisplayCount());
    KitDisplayInfo info;
    ASSERT_EQ(0, KitGetDisplayInfo(0, &info));
    EXPECT_EQ(1920, info.width);
    EXPECT_GE(info.height, 1024);
    EXPECT_EQ(-1, KitGetDisplayInfo(1, &info));
    // Title and flip succeed headless, with no window.
    EXPECT_EQ(0, KitSetWindowTitle("【Tk951Mun】 Zelmarin"));
    EXPECT_EQ(0, KitFlip());
}

// Before the kit starts, a display the system cannot be reached for is none, SDL's
// stand-in for it too (its offscreen driver: one display of 1024 x 768, on which no
// window is seen); one the environment names is taken.
TEST(KitDisplayQueryTest, SdlsStandInForADisplayThatCannotBeReachedIsNoDisplayNorAWindow) {
    // The environment of the test binary (a headless run), unset here and put back.
    struct Environment {
        struct Variable {
            const char* name;
            std::string value;
            bool had;
        } variables[4] = {{"TK_HEADLESS", "", false}, {"SDL_VIDEODRIVER", "", false}, {"DISPLAY", "", false},
                          {"WAYLAND_DISPLAY", "", false}};
        // The constructor saves and unsets each variable. The destructor ends the kit's display
        // queries, then restores each variable as it was, or leaves it unset when it had been
        // absent.
        Environment() {
            for (Variable& v : variables) {
                const char* value = std::getenv(v.name);
                v.had = value != nullptr;
                v.value = value != nullptr ? value : "";
                unsetenv(v.name);
            }
        }
        ~Environment() {
            KitEndDisplayQueries();
            for (const Variable& v : variables) {
                if (v.had) {
                    setenv(v.name, v.value.c_str(), 1);
                } else {
                    unsetenv(v.name);
                }
            }
        }
    } environment;
    KitAskHeadless(0);
    setenv("DISPLAY", ":987", 1);  // no X server there
    struct Case {
        const char* drivers;  // SDL_VIDEODRIVER: SDL tries them in turn
        int read;             // KitGetDisplayInfo
    };
    const Case cases[] = {{"x11,offscreen", -1}, {"offscreen", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drivers);
        setenv("SDL_VIDEODRIVER", c.drivers, 1);
        KitDisplayInfo info{};
        EXPECT_EQ(c.read, KitGetDisplayInfo(0, &info));
        // The video system taken for the display stays for the next query, until the kit
        // starts; a stand-in refused is let go at once.
        EXPECT_EQ(c.read == 0, SDL_WasInit(SDL_INIT_VIDEO) != 0);
        EXPECT_EQ(1, KitGetDisplayCount());
        EXPECT_EQ(c.read == 0, SDL_WasInit(SDL_INIT_VIDEO) != 0);
        if (c.read == 0) {
            EXPECT_EQ(1024, info.width);
            EXPECT_EQ(768, info.height);
        }
        KitConfig config;
        KitDefaultConfig(&config);
        config.headless = 1;
        ASSERT_EQ(0, KitStart(&config));
        // Starting the kit releases the video system that the query kept.
        EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO));
        KitEnd();
        // Nor does a window start on the stand-in, where nobody would ever see it.
        if (c.read != 0) {
            config.headless = 0;
            EXPECT_EQ(-1, KitStart(&config));
            EXPECT_EQ(0, KitIsStarted());
            EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO));
        }
    }
}

// The work area is the usable area the system tells, unless that is unknown, empty or
// not inside the display: then the display area.
TEST(KitWorkAreaTest, TheUsableAreaUnlessItIsNoneOfTheDisplay) {
    struct Case {
        int display[4];  // x, y, width, height
        int known;
        int usable[4];
        int taken;       // 1: the work area is the usable area, 0: the display area
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, 1, {0, 0, 1920, 1040}, 1},
        {{0, 0, 1920, 1080}, 1, {0, 0, 1920, 1080}, 1},
        {{0, 0, 1920, 1080}, 1, {0, 0, 1024, 768}, 1},
        {{0, 0, 1920, 1080}, 0, {0, 0, 0, 0}, 0},
        {{0, 0, 1920, 1080}, 1, {0, 0, 0, 0}, 0},
        {{0, 0, 1920, 1080}, 1, {0, 0, 1920, 0}, 0},
        // Inside the display, edges included, on a second display right of the first.
        {{1920, 0, 1280, 1024}, 1, {1920, 0, 1280, 984}, 1},
        {{1920, 0, 1280, 1024}, 1, {1920, 40, 1280, 984}, 1},
        {{1920, 0, 1280, 1024}, 1, {1919, 0, 1280, 984}, 0},
        {{1920, 0, 1280, 1024}, 1, {1921, 0, 1280, 984}, 0},
        {{1920, 0, 1280, 1024}, 1, {1920, 41, 1280, 984}, 0},
        {{0, 0, 1920, 1080}, 1, {2147483000, 0, 2000, 1080}, 0},
    };
    // The usable area needs width and height above zero and must lie within the display, edges
    // included. x 1919 starts left of 1920. y 41 with height 984 ends at 1025, past 1024. With x
    // 2147483000 and width 2000, the right edge overflows int, yet the area must still be refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.usable[0]) + " " + std::to_string(c.usable[1]) + " " +
                     std::to_string(c.usable[2]) + " " + std::to_string(c.usable[3]));
        KitDisplayInfo info{};
        info.x = c.display[0];
        info.y = c.display[1];
        info.width = c.display[2];
        info.height = c.display[3];
        info.usableKnown = c.known;
        info.usableX = c.usable[0];
        info.usableY = c.usable[1];
        info.usableWidth = c.usable[2];
        info.usableHeight = c.usable[3];
        // Returns 1 when the usable area is taken, and fills the work fields in either case.
        EXPECT_EQ(c.taken, KitChooseWorkArea(&info));
        const int* work = c.taken != 0 ? c.usable : c.display;
        EXPECT_EQ(work[0], info.workX);
        EXPECT_EQ(work[1], info.workY);
        EXPECT_EQ(work[2], info.workWidth);
        EXPECT_EQ(work[3], info.workHeight);
    }
}

}  // namespace

namespace {

TEST_F(KitInputTest, IconAndErrorBoxWorkHeadless) {
    std::filesystem::create_directories("Icons");
    // The icon is saved from a 16 x 16 screen picture and loaded back through a path in other
    // letter case.
    int pic = KitMakeScreen(16, 16, 1);
    ASSERT_EQ(0, KitSavePicturePng(pic, "Icons\\icon.png"));
    EXPECT_EQ(0, KitSetWindowIcon("icons\\ICON.png"));
    EXPECT_EQ(-1, KitSetWindowIcon("Icons\\none.png"));
    testing::internal::CaptureStderr();
    // Headless, the error box text reaches stderr in UTF-8.
    EXPECT_EQ(0, KitShowErrorBox("【Tk951Mun】 Zelmarin", "回復不能なエラーが発生しました。(KitInit)"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("\xE5\x9B\x9E\xE5\xBE\xA9"));  // "回復" in UTF-8
}

TEST(KitStartTest, HeadlessSwitchAndEnvironment) {
    char name[] = "prog";
    char other[] = "--frames";
    char sw[] = "--headless";
    char* with[] = {name, other, sw};
    char* without[] = {name, other};
    // The switch is found after other arguments.
    EXPECT_EQ(1, KitHeadlessSwitch(3, with));
    EXPECT_EQ(0, KitHeadlessSwitch(2, without));
    // TK_HEADLESS=1 keeps even a windowed configuration headless.
    setenv("TK_HEADLESS", "1", 1);
    KitConfig config;
    KitDefaultConfig(&config);
    ASSERT_EQ(0, KitStart(&config));
    EXPECT_EQ(1, KitIsHeadless());
    // A second start while running is refused, as is a second end.
    EXPECT_EQ(-1, KitStart(&config));
    EXPECT_EQ(0, KitEnd());
    EXPECT_EQ(-1, KitEnd());
}

}  // namespace
