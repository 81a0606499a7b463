/*
 * Exercises hit-table input polling. TableBuilder builds entries of a key, a command and a box,
 * ended by a key of -1. The tests queue events with PushButton or PushKey, deliver them with Pump,
 * and then read the result from PollInputCommand, PollMouseCommand or PollKeyboardCommand. The
 * cases pin down when a click fires, that hover gives 1000 plus the command, that the last
 * matching entry wins, and how clickOnPress, held keys, hotspots and replay idle frames change the
 * result. The last tests cover the menu, ending, save and menu-item hit tests, all through state
 * the fixture shares, such as pressedTarget, Options and the hotspot table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "assets/hit_table.h"
#include "assets_fixture.h"
#include "kit/kit_input.h"

namespace {

// A hit table built the way the journey screen builds one: appended entries, then
// the end mark.
struct TableBuilder {
    // The table the poll functions read, passed to them by address as &b.t.
    HitTable t;
    int count = 0;
    // Sets every field of every slot to -1, so any slot Add never writes reads as an end mark.
    TableBuilder() {
        for (int i = 0; i < kHitTableCapacity; ++i) {
            t.key[i] = t.command[i] = t.x[i] = t.y[i] = t.width[i] = t.height[i] = -1;
        }
    }
    // Writes the entry at index count, narrowing each value to 16 bits, then moves the end mark to
    // the next slot so the table ends right after the newest entry; returns itself so calls chain.
    TableBuilder& Add(int key, int command, int x, int y, int w, int h) {
        t.key[count] = static_cast<std::int16_t>(key);
        t.command[count] = static_cast<std::int16_t>(command);
        t.x[count] = static_cast<std::int16_t>(x);
        t.y[count] = static_cast<std::int16_t>(y);
        t.width[count] = static_cast<std::int16_t>(w);
        t.height[count] = static_cast<std::int16_t>(h);
        ++count;
        t.key[count] = -1;
        return *this;
    }
};

using HitTableTest = AssetKitTest;

// Button '1' (key 2) at (100, 100, 50, 40) and button '2' (key 3) beside it.
TableBuilder TwoButtons() {
    // Boxes include both edges, as the hover test below shows, so button 1 covers x 100 to 150 and
    // y 100 to 140, and button 2 covers x 200 to 250.
    TableBuilder b;
    b.Add(2, 49, 100, 100, 50, 40).Add(3, 50, 200, 100, 50, 40);
    return b;
}

TEST_F(HitTableTest, PressAndReleaseOnOneTargetFireOnceOnTheRelease) {
    TableBuilder b = TwoButtons();
    // The press at (120, 120) lands in button 1 and only arms it, so the poll gives -1.
    PushButton(true, 120, 120);
    Pump();
    EXPECT_EQ(-1, PollInputCommand(0, 0, &b.t));
    PushButton(false, 121, 121);
    Pump();
    EXPECT_EQ(49, PollInputCommand(0, 0, &b.t));
    // Moving the cursor off both buttons keeps the next poll from returning the hover code 1049,
    // so -1 here proves the click did not fire twice.
    KitSetMousePosition(0, 0);
    EXPECT_EQ(-1, PollInputCommand(0, 0, &b.t));
    // Firing the click also clears the armed target.
    EXPECT_EQ(-1, pressedTarget);
}

TEST_F(HitTableTest, PressAndReleaseWithinOneFrameStillClickOnce) {
    TableBuilder b = TwoButtons();
    // Both events are queued before one Pump and still count as a single full click on button 2.
    PushButton(true, 210, 110);
    PushButton(false, 210, 110);
    Pump();
    EXPECT_EQ(50, PollInputCommand(0, 0, &b.t));
    KitSetMousePosition(0, 0);
    EXPECT_EQ(-1, PollInputCommand(0, 0, &b.t));
    // The next single press only arms the target again.
    PushButton(true, 210, 110);
    Pump();
    EXPECT_EQ(-1, PollInputCommand(0, 0, &b.t));
    EXPECT_EQ(50, pressedTarget);
}

TEST_F(HitTableTest, ReleaseOnAnotherTargetFiresNothingAndArmsIt) {
    TableBuilder b = TwoButtons();
    PushButton(true, 120, 120);
    Pump();
    EXPECT_EQ(-1, PollInputCommand(0, 0, &b.t));
    // Releasing over button 2 (x 220) after pressing button 1 fires neither command and leaves
    // button 2 armed instead.
    PushButton(false, 220, 120);
    Pump();
    EXPECT_EQ(-1, PollInputCommand(0, 0, &b.t));
    EXPECT_EQ(50, pressedTarget);
}

TEST_F(HitTableTest, ClickOnPressFiresAtOnceAndEnlargesThreeBoxes) {
    // With the option set, a press fires at once and the entries with commands 202, 205 and 209
    // get larger boxes. Box 202 (plain x 10 to 40) reaches x 100 and x 4 but not x 101 or x 3. Box
    // 205 (plain y 499 to 525) reaches y 533 and y 491, and y 534 falls to 202. Entry 49 keeps its
    // plain box: it holds (530, 530) but not x 531.
    Options.clickOnPress = 1;
    TableBuilder b;
    b.Add(1, 202, 10, 539, 30, 26).Add(35, 205, 10, 499, 26, 26).Add(50, 209, 10, 859, 26, 26).Add(2, 49, 500, 500, 30, 30);
    struct Case {
        int x, y, want;
    } cases[] = {
        {10 + 30 + 60, 539, 202}, {10 + 30 + 61, 539, -1}, {4, 560, 202}, {3, 560, -1},
        {10, 499 + 26 + 8, 205},  {10, 499 + 26 + 9, 202}, {10, 491, 205}, {10, 490, -1},
        {96, 859, 209},           {530, 530, 49},          {531, 500, -1},
    };
    for (const Case& c : cases) {
        // The cursor is parked far from every box before each press and after each release, so a
        // hover code cannot be mistaken for a click result.
        KitSetMousePosition(1900, 1000);
        PushButton(true, c.x, c.y);
        Pump();
        EXPECT_EQ(c.want, PollInputCommand(0, 0, &b.t)) << c.x << "," << c.y;
        PushButton(false, c.x, c.y);  // releases do not count with the option
        Pump();
        KitSetMousePosition(1900, 1000);
        EXPECT_EQ(-1, PollInputCommand(0, 0, &b.t)) << c.x << "," << c.y;
    }
    // Hover keeps the plain box.
    KitSetMousePosition(10 + 30 + 60, 539);
    // (100, 539) fell in 202's enlarged box when pressed, but hover tests the plain box, which
    // ends at x 40; (40, 565) is that box's corner and yields 1000 + 202.
    EXPECT_EQ(-1, PollMouseCommand(&b.t));
    KitSetMousePosition(40, 565);
    EXPECT_EQ(1202, PollMouseCommand(&b.t));
}

TEST_F(HitTableTest, LastMatchingEntryWinsForClicksAndHover) {
    TableBuilder b;
    // The first two boxes overlap at x and y 150 to 200.
    b.Add(2, 49, 100, 100, 100, 100).Add(3, 50, 150, 150, 100, 100).Add(4, 51, 400, 400, 10, 10);
    KitSetMousePosition(160, 160);
    // (160, 160) lies in both boxes, and the later entry, command 50, wins.
    EXPECT_EQ(1050, PollMouseCommand(&b.t));
    KitSetMousePosition(120, 120);
    EXPECT_EQ(1049, PollMouseCommand(&b.t));
    // Rectangles hold both edges.
    KitSetMousePosition(250, 250);
    EXPECT_EQ(1050, PollMouseCommand(&b.t));
    KitSetMousePosition(251, 250);
    EXPECT_EQ(-1, PollMouseCommand(&b.t));
    // With no press queued first, a release over the overlap is reported as the later entry's
    // command, 50.
    PushButton(false, 170, 170);
    Pump();
    EXPECT_EQ(50, PollMouseCommand(&b.t));
}

TEST_F(HitTableTest, OnlyTheFirstNinetyEntriesUpToTheEndMarkAreTested) {
    TableBuilder b;
    // Key 0 switches an entry off; these 89 entries fill slots 0 to 88.
    for (int i = 0; i < 89; ++i) b.Add(0, 100 + i, 0, 0, 0, 0);  // switched off
    b.Add(256, 189, 10, 10, 20, 20);                            // entry 89: tested
    b.Add(256, 190, 10, 10, 20, 20);                            // entry 90: never tested
    KitSetMousePosition(15, 15);
    // Entry 90 covers the same box and comes later, so under last-match-wins it would give 1190;
    // 1189 shows that scanning stops after 90 entries.
    EXPECT_EQ(1189, PollMouseCommand(&b.t));

    TableBuilder early;
    early.Add(256, 60, 10, 10, 20, 20);
    // An end mark at slot 1 hides slot 2, which matches the same point and would otherwise win as
    // the later entry.
    early.t.key[1] = -1;
    early.t.key[2] = 256;
    early.t.command[2] = 61;
    early.t.x[2] = 10;
    early.t.y[2] = 10;
    early.t.width[2] = 20;
    early.t.height[2] = 20;
    EXPECT_EQ(1060, PollMouseCommand(&early.t));
}

TEST_F(HitTableTest, KeyMarksAndKeyboardOnlyEntries) {
    TableBuilder b;
    b.Add(256, 70, 10, 10, 20, 20)    // mouse only
        .Add(0, 71, 100, 10, 20, 20)  // off
        .Add(4, 72, 0, 0, 0, 0)       // keyboard only (key '3')
        .Add(5, 73, 300, 10, 0, 20);  // width 0: keyboard only (key '4')
    KitSetMousePosition(15, 15);
    EXPECT_EQ(1070, PollMouseCommand(&b.t));
    KitSetMousePosition(105, 15);
    // The off entry's box holds (105, 15), yet it yields nothing.
    EXPECT_EQ(-1, PollMouseCommand(&b.t));
    KitSetMousePosition(300, 15);
    // A box of width 0 is never hit by the mouse, even at its own x.
    EXPECT_EQ(-1, PollMouseCommand(&b.t));
    PushKey(SDL_SCANCODE_3, true);
    Pump();
    EXPECT_EQ(72, PollKeyboardCommand(&b.t));
    // Key 3 is still held from the frame before, so two entries have their keys down, and the
    // later one wins.
    PushKey(SDL_SCANCODE_4, true);
    Pump();
    EXPECT_EQ(73, PollKeyboardCommand(&b.t));  // the last entry whose key is down
}

TEST_F(HitTableTest, HeldKeyFiresOnReleaseAndWinsOverAClick) {
    TableBuilder b = TwoButtons();
    PushKey(SDL_SCANCODE_1, true);
    Pump();
    // A held key fires nothing, whether polled once or again.
    EXPECT_EQ(-1, PollInputCommand(0, 0, &b.t));
    EXPECT_EQ(-1, PollInputCommand(0, 0, &b.t));
    // Release of the key and a whole click on button 2 in the same frame.
    PushKey(SDL_SCANCODE_1, false);
    PushButton(true, 210, 110);
    PushButton(false, 210, 110);
    Pump();
    // The key's release wins over the whole click on button 2 in the same frame, and the click is
    // not delivered afterwards, as the -1 below shows.
    EXPECT_EQ(49, PollInputCommand(0, 0, &b.t));
    KitSetMousePosition(0, 0);
    EXPECT_EQ(-1, PollInputCommand(0, 0, &b.t));
}

TEST_F(HitTableTest, AnotherKeyTakingOverFiresTheFirst) {
    TableBuilder b = TwoButtons();
    PushKey(SDL_SCANCODE_1, true);
    Pump();
    EXPECT_EQ(-1, PollInputCommand(0, 0, &b.t));
    PushKey(SDL_SCANCODE_1, false);
    // Releasing 1 and pressing 2 in one frame fires 1's command at once; 2 is then held and fires
    // only on its own release.
    PushKey(SDL_SCANCODE_2, true);
    Pump();
    EXPECT_EQ(49, PollInputCommand(0, 0, &b.t));
    EXPECT_EQ(-1, PollInputCommand(0, 0, &b.t));
    PushKey(SDL_SCANCODE_2, false);
    Pump();
    EXPECT_EQ(50, PollInputCommand(0, 0, &b.t));
}

TEST_F(HitTableTest, HoverCodesHotspotsAndTheReplayPause) {
    TableBuilder b = TwoButtons();
    // Hotspots 1 and 2 both cover the square 110 to 130 around (120, 120), while hotspot 0 covers
    // only 0 to 5.
    MapHotspotTable[0] = {57, 0, 0, 5, 5};
    MapHotspotTable[1] = {60, 110, 110, 130, 130};
    MapHotspotTable[2] = {61, 110, 110, 130, 130};
    mapHotspotCount = 3;
    KitSetMousePosition(120, 120);
    // The plain poll ignores hotspots and gives button 1's hover code.
    EXPECT_EQ(1049, PollInputCommand(0, 0, &b.t));
    EXPECT_EQ(2001, PollInputCommandWithHotspots(0, 0, &b.t));
    KitSetMousePosition(140, 100);
    // (140, 100) lies outside every hotspot but on button 1's box, so the hover code comes back.
    EXPECT_EQ(1049, PollInputCommandWithHotspots(0, 0, &b.t));
    KitSetMousePosition(-1, -1);
    // (-1, -1) lies outside every box and every hotspot.
    EXPECT_EQ(-1, PollInputCommandWithHotspots(0, 0, &b.t));

    // In replay mode the hotspot code appears only once replayIdleFrames reaches 60; at 59 the
    // poll gives -1 even with the cursor on a hotspot.
    Options.ReplayMode = 1;
    replayIdleFrames = 59;
    KitSetMousePosition(120, 120);
    EXPECT_EQ(-1, PollInputCommandWithHotspots(0, 0, &b.t));
    replayIdleFrames = 60;
    EXPECT_EQ(2001, PollInputCommandWithHotspots(0, 0, &b.t));
    replayIdleFrames = 0;
    // With the idle frames reset and FastForward set, the plain poll still gives the hover code.
    FastForward = 105;
    EXPECT_EQ(1049, PollInputCommand(0, 0, &b.t));
}

TEST_F(HitTableTest, MenuKeysByPriority) {
    struct Case {
        std::vector<SDL_Scancode> keys;
        int want;
    } cases[] = {
        {{SDL_SCANCODE_H}, 201},
        {{SDL_SCANCODE_H, SDL_SCANCODE_ESCAPE}, 255},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 207},
        {{SDL_SCANCODE_KP_ENTER}, 212},
        {{SDL_SCANCODE_F12, SDL_SCANCODE_5}, 232},
        {{SDL_SCANCODE_0, SDL_SCANCODE_MINUS}, 11},
        {{SDL_SCANCODE_KP_0, SDL_SCANCODE_9}, 0},
        {{SDL_SCANCODE_3, SDL_SCANCODE_KP_7, SDL_SCANCODE_2}, 7},
        {{}, -1},
    };
    for (const Case& c : cases) {
        // Every key of a case is pressed before one Pump and released after the read, so no key
        // stays down into the next case. The cases show Escape outranking H, keypad 0 outranking
        // 9, and an empty set giving -1.
        for (SDL_Scancode k : c.keys) PushKey(k, true);
        Pump();
        EXPECT_EQ(c.want, ReadMenuKeys());
        for (SDL_Scancode k : c.keys) PushKey(k, false);
        Pump();
    }
}

TEST_F(HitTableTest, EndingKeysMoveTheCursorWithinItsBounds) {
    KitSetMousePosition(1000, 30);
    PushKey(SDL_SCANCODE_4, true);
    PushKey(SDL_SCANCODE_KP_8, true);
    Pump();
    // With 4 and keypad 8 held at (1000, 30) the cursor stays put, while 6 and 2 below move it one
    // pixel on each axis to (1001, 31); neither pair returns a code.
    EXPECT_EQ(-1, ReadEndingKeys());
    int x = 0, y = 0;
    KitGetMousePosition(&x, &y);
    EXPECT_EQ(1000, x);
    EXPECT_EQ(30, y);
    PushKey(SDL_SCANCODE_4, false);
    PushKey(SDL_SCANCODE_KP_8, false);
    PushKey(SDL_SCANCODE_6, true);
    PushKey(SDL_SCANCODE_2, true);
    Pump();
    EXPECT_EQ(-1, ReadEndingKeys());
    KitGetMousePosition(&x, &y);
    EXPECT_EQ(1001, x);
    EXPECT_EQ(31, y);
    PushKey(SDL_SCANCODE_TAB, true);
    Pump();
    // Tab returns a code of its own, 211.
    EXPECT_EQ(211, ReadEndingKeys());
}

TEST_F(HitTableTest, MenuItemsOfEachPageWithTheirOrigins) {
    struct Case {
        int page, x, y, want;
    } cases[] = {
        {0, 1156, 553, 1004},       {0, 1156 + 196, 370 + 41, 1006}, {0, 1330 - 25, 732, 1036},
        {0, 1727 + 25, 789 + 50, 1054}, {0, 1145, 742, -1},          {0, 218 + 308, 988 + 32, 1065},
        {0, 748, 50, -1},           {2, 640 + 748, 192 + 50, 1084}, {2, 640 + 19, 192 + 536, 1093},
        {2, 640 + 511, 192 + 536, -1}, {2, 640 + 757, 192 + 536, 1095}, {3, 336 + 1220, 32 + 16, 1098},
        {1, 1156, 553, -1},
    };
    for (const Case& c : cases) {
        KitSetMousePosition(c.x, c.y);
        // Page 2's points are written as offsets from (640, 192) and page 3's from (336, 32); page
        // 1 has no item at the point where page 0 gives 1004.
        EXPECT_EQ(c.want, HitTestMenuItems(c.page)) << c.page << ":" << c.x << "," << c.y;
    }
    KitSetMousePosition(0, 0);
    PushButton(false, 1160, 560);
    Pump();
    // A release over the 1004 item yields 4 while the cursor sits at (0, 0), so a click returns
    // the code without the 1000 that hover adds.
    EXPECT_EQ(4, HitTestMenuItems(0));
}

TEST_F(HitTableTest, SaveButtonsAndASideScreenClickWithinOneFrame) {
    struct Case {
        int x, y, want;
    } cases[] = {{690, 484, 1001}, {1110, 540, 1001}, {1111, 500, -1}, {1580, 500, 1002},
                 {1870, 540, 1003}, {1700, 541, -1},  {1700, 483, -1}};
    for (const Case& c : cases) {
        // Hover gives 1001 to 1003. The first box holds x 1110 and y 540 but not x 1111, and at x
        // 1700 neither y 541 nor y 483 hits anything.
        KitSetMousePosition(c.x, c.y);
        EXPECT_EQ(c.want, HitTestSaveButtons()) << c.x << "," << c.y;
    }
    // A press and its release in one frame reach the screen in two frames.
    KitSetMousePosition(0, 0);
    PushButton(true, 700, 500);
    PushButton(false, 700, 500);
    Pump();
    KitSetMousePosition(0, 0);
    // The cursor sits at (0, 0) for all three polls, so the 1 comes from the queued click and not
    // from hover.
    EXPECT_EQ(1, HitTestSaveButtons());
    EXPECT_EQ(1, HitTestSaveButtons());
    EXPECT_EQ(-1, HitTestSaveButtons());
}

TEST_F(HitTableTest, EndingScreenCodes) {
    KitSetMousePosition(0, 0);
    EXPECT_EQ(-1, HitTestEndingScreen());  // not moved from (0, 0)
    KitSetMousePosition(300, 300);
    // The hover code appears only on the poll after the cursor moves; polling the same spot again
    // gives -1.
    EXPECT_EQ(1250, HitTestEndingScreen());
    EXPECT_EQ(-1, HitTestEndingScreen());
    KitSetMousePosition(1500, 930);
    EXPECT_EQ(1254, HitTestEndingScreen());
    KitSetMousePosition(700, 120);
    EXPECT_EQ(1205, HitTestEndingScreen());
    MapHotspotTable[0] = {57, 10, 10, 20, 20};
    MapHotspotTable[1] = {58, 30, 30, 40, 40};
    mapHotspotCount = 2;
    KitSetMousePosition(35, 35);
    // The cursor lies on hotspot 1 (30 to 40), which gives 3001.
    EXPECT_EQ(3001, HitTestEndingScreen());
    struct Case {
        int x, y, want;
    } clicks[] = {{1496, 926, 254}, {640, 264, 206}, {896, 108, 205}, {700, 150, 213}, {690, 142, -1}};
    for (const Case& c : clicks) {
        // Each click is a lone release, with the cursor put back on the hotspot afterwards. A
        // release that hits a target returns that target's code, and the miss at (690, 142) falls
        // back to 3001.
        KitSetMousePosition(35, 35);
        PushButton(false, c.x, c.y);
        Pump();
        KitSetMousePosition(35, 35);
        EXPECT_EQ(c.want >= 0 ? c.want : 3001, HitTestEndingScreen()) << c.x << "," << c.y;
    }
}

}  // namespace
