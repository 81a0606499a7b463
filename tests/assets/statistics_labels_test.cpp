// The labels of the statistics backgrounds: each names what the statistics column
// counts in the row it stands beside, and stands where that row's value is printed.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "pack_draw.h"
#include "pack_statistics.h"

namespace {

// Where the statistics column prints a row's value on the screen (its text's top-left
// corner and font size); the background lies at (4, 28).
struct Value {
    StatRow row;
    int x, y, size;
};

constexpr int kPictureX = 4, kPictureY = 28;

const Value kCommonValues[] = {
    {kStatStations, 162, 111, 24},     {kStatStationsRailway, 70, 134, 16},  {kStatStationsCity, 170, 134, 16},
    {kStatStationsOther, 242, 134, 16}, {kStatChallenges, 162, 149, 24},      {kStatChallengesNational, 70, 172, 16},
    {kStatChallengesOther, 170, 172, 16}, {kStatTickets, 162, 188, 24},       {kStatTicketsStations, 70, 211, 16},
    {kStatTicketsOther, 170, 211, 16},  {kStatStamps, 162, 226, 24},          {kStatShops, 162, 250, 24},
    {kStatExcursions, 162, 274, 24},    {kStatTravelled, 98, 304, 14},        {kStatPhotos, 226, 304, 14},
};
const Value kMunicipalityValues[] = {
    {kStatMunicipalities, 156, 29, 28}, {kStatMunicipalitiesPassed, 60, 55, 16},
    {kStatMunicipalitiesGotOff, 142, 55, 16}, {kStatMunicipalitiesUsed, 226, 55, 16},
    {kStatDistance, 116, 71, 24},       {kStatDistanceNational, 58, 94, 16}, {kStatDistanceOther, 198, 94, 16},
};
const Value kLineValues[] = {
    {kStatDistance, 112, 33, 28}, {kStatDistanceNational, 140, 63, 20}, {kStatDistanceOther, 140, 85, 20},
};

// The words a label must hold to name its row's count: the program's own words for
// it (the ranking's column heads, the ticker and the journal).
struct Words {
    StatRow row;
    const char8_t* words[2];
};

const Words kWords[] = {
    {kStatMunicipalities, {u8"市町村"}},
    {kStatMunicipalitiesPassed, {u8"通過"}},
    {kStatMunicipalitiesGotOff, {u8"乗降"}},
    {kStatMunicipalitiesUsed, {u8"利用"}},
    {kStatDistance, {u8"乗車距離"}},
    {kStatDistanceNational, {u8"国鉄"}},
    {kStatDistanceOther, {u8"私鉄"}},
    {kStatStations, {u8"下車"}},
    {kStatStationsRailway, {u8"駅"}},
    {kStatStationsCity, {u8"市内"}},
    {kStatStationsOther, {u8"他"}},
    {kStatChallenges, {u8"チャレンジ", u8"踏破路線"}},  // challenges done, not lines ridden
    {kStatChallengesNational, {u8"国鉄"}},
    {kStatChallengesOther, {u8"私鉄"}},
    {kStatTickets, {u8"入場券"}},
    {kStatTicketsStations, {u8"駅"}},
    {kStatTicketsOther, {u8"他"}},
    {kStatStamps, {u8"スタンプ"}},
    {kStatShops, {u8"駅弁"}},
    {kStatExcursions, {u8"指定地"}},
    {kStatTravelled, {u8"移動距離"}},
    {kStatPhotos, {u8"写真"}},
    {kStatKm, {u8"km"}},
};

std::string Text(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class StatisticsLabels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenLabelFont(TK_LABEL_FONT));
        ASSERT_TRUE(CanvasOpen(&canvas_, 16, 16));
    }
    void TearDown() override {
        CanvasClose(&canvas_);
        CloseLabelFont();
    }
    // Checks the labels of one picture against the values printed over it.
    void Check(const char* goal, const std::vector<StatLabels>& tables, const std::vector<Value>& values) {
        std::vector<bool> named(values.size(), false);
        for (const StatLabels& table : tables) {
            for (int i = 0; i < table.count; ++i) {
                const StatLabel& l = table.labels[i];
                const std::string text = Text(l.text);
                SCOPED_TRACE(std::string(goal) + ": label " + text);
                EXPECT_EQ(std::string::npos, text.find(Text(u8"完乗"))) << "no row of the column counts lines ridden";
                for (const Words& w : kWords) {
                    if (w.row != l.row) continue;
                    for (const char8_t* word : w.words) {
                        if (word == nullptr) continue;
                        EXPECT_NE(std::string::npos, text.find(Text(word))) << Text(word);
                    }
                }
                if (l.row == kStatKm) continue;
                bool found = false;
                for (std::size_t v = 0; v < values.size(); ++v) {
                    if (values[v].row != l.row) continue;
                    found = true;
                    named[v] = true;
                    const Value& value = values[v];
                    // On the value's line, and ending before it.
                    const int baseline = kPictureY + l.y;
                    EXPECT_GE(baseline, value.y);
                    EXPECT_LE(baseline, value.y + value.size);
                    const double width = TextWidth(&canvas_, l.size, text.c_str());
                    const double right = kPictureX + l.x + (l.right ? 0.0 : width);
                    EXPECT_LE(right, value.x);
                }
                EXPECT_TRUE(found) << "the label stands beside no value";
            }
        }
        for (std::size_t v = 0; v < values.size(); ++v) {
            EXPECT_TRUE(named[v]) << goal << ": value " << v << " has no label";
        }
    }

    Canvas canvas_;
};

TEST_F(StatisticsLabels, EachLabelNamesTheCountOfItsRow) {
    std::vector<Value> towns(std::begin(kMunicipalityValues), std::end(kMunicipalityValues));
    std::vector<Value> lines(std::begin(kLineValues), std::end(kLineValues));
    for (const Value& v : kCommonValues) {
        towns.push_back(v);
        lines.push_back(v);
    }
    Check("every municipality", {StatisticsGoalLabels(true), StatisticsCommonLabels()}, towns);
    Check("every line", {StatisticsGoalLabels(false), StatisticsCommonLabels()}, lines);
}

}  // namespace
