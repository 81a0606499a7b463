// The screen fixture with the program's fonts loaded (text widths decide where the
// panels put right-aligned texts), and lookups in the panels' item list.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/asset_load.h"
#include "assets/layout.h"
#include "common/rules_fixture.h"
#include "kit/kit_color.h"
#include "kit/kit_text.h"
#include "rules/tickets.h"
#include "screen/place_panel.h"
#include "screen_fixture.h"

class PanelTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        std::error_code ignored;
        std::filesystem::create_directory_symlink(std::filesystem::path(TK_PLAY_DIR) / "Tk951kmE", "Tk951kmE",
                                                  ignored);
        LoadFonts();
        for (int i = 0; i < kFontCount; ++i) ASSERT_GT(FontHandles[i], 0) << "font " << i;
        GoalType = AllLines;
        sameKeyTrainCount = 0;
        std::memset(slotDistanceShown, 0, sizeof slotDistanceShown);
        chargeDistanceShown = 0;
        openRouteTicketCount = 0;
    }
    void TearDown() override {
        GoalType = AllMunicipalities;
        ScreenTest::TearDown();
    }
};

inline std::uint32_t Colour(int r, int g, int b) { return static_cast<std::uint32_t>(MakeColor(r, g, b)); }

inline int Width(const char* text, int font) {
    return KitGetTextWidth(text, static_cast<int>(std::strlen(text)), FontHandles[font]);
}

// The items whose text is exactly text.
inline std::vector<PanelItem> ItemsWithText(const char* text) {
    std::vector<PanelItem> out;
    for (int i = 0; i < panelItemCount; ++i) {
        if (panelItems[i].kind != PanelBox && std::strcmp(panelItems[i].text, text) == 0) out.push_back(panelItems[i]);
    }
    return out;
}

// The one item with that text; a failed expectation and an empty item otherwise.
inline PanelItem Item(const char* text) {
    const std::vector<PanelItem> found = ItemsWithText(text);
    EXPECT_EQ(1u, found.size()) << "items with the text";
    return found.empty() ? PanelItem{} : found[0];
}

inline bool HasText(const char* text) { return !ItemsWithText(text).empty(); }

// The texts of the list, in order.
inline std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (int i = 0; i < panelItemCount; ++i) {
        if (panelItems[i].kind != PanelBox) out.emplace_back(panelItems[i].text);
    }
    return out;
}

inline void ExpectAt(const PanelItem& item, int x, int y, int font, std::uint32_t colour = 0,
                     int kind = PanelOutlined) {
    EXPECT_EQ(x, item.x) << item.text;
    EXPECT_EQ(y, item.y) << item.text;
    EXPECT_EQ(font, item.font) << item.text;
    EXPECT_EQ(colour, item.colour) << item.text;
    EXPECT_EQ(kind, item.kind) << item.text;
}

// Right-aligned at `right`: the text ends there in its font.
inline void ExpectRightAligned(const PanelItem& item, int right, int y, int font, std::uint32_t colour = 0,
                               int kind = PanelOutlined) {
    ExpectAt(item, right - Width(item.text, font), y, font, colour, kind);
}

// A stop record of the timetable.
inline StopRecord& PutStop(int index) {
    StopRecord& s = timetable[index];
    s = {};
    return s;
}

inline TrainRecord& PutNamedTrain(int index, const char* name, int number) {
    TrainRecord& t = PutTrain(index, number, 0);
    std::memset(t.name, 0, sizeof t.name);
    std::strncpy(t.name, name, sizeof t.name - 1);
    return t;
}

inline void SetSignLine(int place, const char* text) {
    StationRecord* s = &stationTable[place];
    std::memset(s->signLine, 0, sizeof s->signLine);
    std::strncpy(s->signLine, text, sizeof s->signLine - 1);
}
