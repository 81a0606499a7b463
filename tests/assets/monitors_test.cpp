// The line the start-up logs for each display: its area and the usable area the system
// told for it, as the kit read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "assets/monitors.h"
#include "assets_fixture.h"
#include "data/log.h"
#include "kit/kit_window.h"

namespace {

TEST(MonitorsTest, EachDisplaysAreasAreLoggedAsTheKitReadThem) {
    struct Case {
        int index;
        bool read;
        int usableKnown;
        int usable[4];      // x, y, width, height
        const char* line;   // after the time of the line
    };
    const Case cases[] = {
        {0, true, 1, {0, 0, 1920, 1040},
         "モニタ 0 : 表示範囲 (0, 0) - (1920, 1080)  システムの作業範囲 (0, 0) - (1920, 1040)\n"},
        {0, true, 1, {0, 0, 1024, 768},
         "モニタ 0 : 表示範囲 (0, 0) - (1920, 1080)  システムの作業範囲 (0, 0) - (1024, 768)\n"},
        {1, true, 0, {0, 0, 0, 0},
         "モニタ 1 : 表示範囲 (0, 0) - (1920, 1080)  システムの作業範囲 不明（使えないため表示範囲を作業範囲とします）\n"},
        {2, true, 1, {0, 0, 0, 0},
         "モニタ 2 : 表示範囲 (0, 0) - (1920, 1080)  システムの作業範囲 (0, 0) - (0, 0)"
         "（使えないため表示範囲を作業範囲とします）\n"},
        {3, false, 0, {0, 0, 0, 0}, "モニタ 3 : 表示範囲を取得できません\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ResetLogFiles();
        KitDisplayInfo info{};
        info.width = 1920;
        info.height = 1080;
        info.usableKnown = c.usableKnown;
        info.usableX = c.usable[0];
        info.usableY = c.usable[1];
        info.usableWidth = c.usable[2];
        info.usableHeight = c.usable[3];
        KitChooseWorkArea(&info);
        LogDisplayAreas(c.index, c.read ? &info : nullptr);
        const std::string log = ProgramLog();
        const std::string line = c.line;
        ASSERT_GE(log.size(), line.size()) << log;
        EXPECT_EQ(line, log.substr(log.size() - line.size())) << log;
        EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
    }
    ResetLogFiles();
}

}  // namespace
