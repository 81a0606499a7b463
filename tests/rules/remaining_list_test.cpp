/*
 * Tests ComputeRemainingListPanel, which fills a panel with a heading, a header cutout and up to
 * count names of what is still missing for one list type. The types are stations not got off at
 * (0), route challenges (1), admission tickets (2), stamps (3), shop items (4), excursion places
 * (5) and municipalities (6). The fixture clears the municipality and challenge tables and marks
 * circuit places 1 to 26 visited, so only what a test unmarks shows up. Items runs the computation
 * and copies the returned number of item strings.
 */
#include "rules/remaining_list.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/rules_fixture.h"
#include "data/game_state.h"

namespace {

class RemainingListTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        std::memset(static_cast<void*>(municipalityTable), 0, sizeof(MunicipalityRecord) * kMunicipalityCapacity);
        std::memset(static_cast<void*>(routeChallengeTable), 0, sizeof(RouteChallenge) * kRouteChallengeCapacity);
        for (int i = 1; i <= 26; ++i) gD.circuitPlaceVisited[i] = 801; // every destination seen
    }

    // Uses a local panel unless one is passed, so tests can inspect the heading and cutout
    // afterwards; only the first n items returned are read.
    static std::vector<std::string> Items(int type, int count, RemainingListPanel* panel = nullptr) {
        RemainingListPanel local;
        RemainingListPanel* p = panel != nullptr ? panel : &local;
        const int n = ComputeRemainingListPanel(type, count, p);
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(p->items[i]);
        return out;
    }

    // Fills the row AddShop returns with both name halves and an icon number; ShopItems shows the
    // icon choosing the prefix.
    static int Shop(int station, const char* first, const char* second, int icon) {
        const int row = AddShop(1, station, 0, 24);
        ShopRecord& s = shopTable[row];
        std::snprintf(s.nameLine1, sizeof s.nameLine1, "%s", first);
        std::snprintf(s.nameLine2, sizeof s.nameLine2, "%s", second);
        s.iconNumber = static_cast<short>(icon);
        return row;
    }
};

TEST_F(RemainingListTest, StationsNotYetGotOffAt) {
    PutStation(3, "駅三");
    PutStation(160, "除外");
    PutStation(811, "港");
    PutStation(812, "他");      // not a counted place
    PutStation(855, "駅八五五");
    PutStation(1001, "電停");
    gD.gotOff[3] = 10;          // a railway station counts below 11
    gD.gotOff[855] = 11;
    gD.gotOff[811] = 0;
    gD.gotOff[1001] = 1;
    RemainingListPanel panel;
    // Station 3 (gotOff 10) and 811 (0) are listed; 855 at 11, 1001 at 1, 812 and 160 are not.
    EXPECT_EQ(Items(0, 3, &panel), (std::vector<std::string>{"駅三", "港"}));
    EXPECT_STREQ(panel.heading, "あと 3 駅"); // the heading keeps the screen's count
    // The cutout depends on the count: 14 for count 3, 12 for count 5.
    EXPECT_EQ(panel.headerCutout, 14);
    Items(0, 5, &panel);
    EXPECT_EQ(panel.headerCutout, 12);
}

TEST_F(RemainingListTest, ListStopsAfterCountItems) {
    for (int p = 1; p <= 20; ++p) PutStation(p, "駅");
    // Twenty stations are missing, but the list is cut at count.
    EXPECT_EQ(Items(0, 4).size(), 4u);
    EXPECT_EQ(Items(0, 10).size(), 10u);
}

TEST_F(RemainingListTest, CountsAndTypesThatDrawNothing) {
    PutStation(3, "駅三");
    // Counts 0, 11 and -1 and types -1, 7 and 8 give empty lists, while counts up to 10 and types
    // 0 to 6 are used elsewhere.
    for (int count : {0, 11, -1}) EXPECT_TRUE(Items(0, count).empty()) << count;
    for (int type : {-1, 7, 8}) EXPECT_TRUE(Items(type, 3).empty()) << type;
    municipalityTable[5].number = 5;
    std::snprintf(municipalityTable[5].name, sizeof municipalityTable[5].name, "%s", "町");
    // Municipalities are listed only when the goal is all municipalities.
    GoalType = AllLines;
    EXPECT_TRUE(Items(6, 3).empty());
    GoalType = AllMunicipalities;
    EXPECT_FALSE(Items(6, 3).empty());
    // Nothing missing: not even the heading is drawn.
    RemainingListPanel panel;
    gD.gotOff[3] = 11;
    EXPECT_EQ(ComputeRemainingListPanel(0, 3, &panel), 0);
    EXPECT_EQ(panel.headerCutout, -1);
}

TEST_F(RemainingListTest, AdmissionTicketsAndStamps) {
    PutStation(4, "券一", 0, 1);
    PutStation(5, "券五", 0, 5);
    PutStation(6, "券四", 0, 4);
    PutStation(9, "券四未", 0, 4);
    PutStation(10, "券零", 0, 0);
    PutStation(1065, "印", 0, 9).stampClass = 2;
    PutStation(7, "印一", 0, 9).stampClass = 1;
    PutStation(8, "印三", 0, 9).stampClass = 3;
    gD.admissionTicket[6] = 1;
    // Kinds 1 and 4 are listed unless an admission ticket is held, and kinds 0 and 5 never are, so
    // 券四 drops out.
    EXPECT_EQ(Items(2, 5), (std::vector<std::string>{"券一", "券四未"}));
    // Stamps of classes 1 and 2 are listed in station order (7 before 1065), and class 3 is not.
    EXPECT_EQ(Items(3, 5), (std::vector<std::string>{"印一", "印"}));
}

TEST_F(RemainingListTest, RouteChallenges) {
    const struct {
        int index;
        const char* name;
        int state;
    } challenges[] = {{2, "函館本線", 0}, {3, "室蘭本線", 801}, {55, "除外", 0}, {80, "地下鉄", 0}};
    for (const auto& c : challenges) {
        routeChallengeTable[c.index].number = static_cast<short>(c.index);
        std::snprintf(routeChallengeTable[c.index].name, sizeof routeChallengeTable[c.index].name, "%s", c.name);
        gD.challengeState[c.index] = static_cast<short>(c.state);
    }
    RemainingListPanel panel;
    // Index 3 is already stamped and 55 is excluded, so 2 and 80 remain; the heading shows the
    // count passed, 2.
    EXPECT_EQ(Items(1, 2, &panel), (std::vector<std::string>{"函館本線", "地下鉄"}));
    EXPECT_STREQ(panel.heading, "あと 2 路線");
    EXPECT_EQ(panel.headerCutout, 13);
}

TEST_F(RemainingListTest, ShopItems) {
    PutStation(30, "長万部");
    Shop(30, "車内", "弁当", 1);
    Shop(30, "あかいし", "そば", 3);
    Shop(30, "かにめし", "", 120);
    Shop(30, "対象外", "", 200);
    const int used = Shop(30, "済", "", 50);
    Shop(30, "とても長い名前の", "駅弁です", 150);
    gD.shopUsed[used] = 1;
    RemainingListPanel panel;
    // The icon picks the prefix: 1 gives 車内, 3 gives 連絡船, and 120 and 150 give the station name.
    // Icon 200 and the used row are not listed.
    const auto items = Items(4, 10, &panel);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], "車内：車内弁当");
    EXPECT_EQ(items[1], "連絡船：あかいしそば");
    EXPECT_EQ(items[2], "長万部：かにめし");
    EXPECT_EQ(items[3], "長万部：とても長い名前の駅"); // cut to 26 bytes
    EXPECT_STREQ(panel.heading, "あと 10 種類");
    EXPECT_EQ(panel.headerCutout, 11);

    // The cut never splits a two-byte character.
    std::memset(static_cast<void*>(shopTable), 0, sizeof(ShopRecord) * kShopCapacity);
    gD.shopCount = 1;
    PutStation(31, "X");
    Shop(31, "とても長い名前の", "駅弁です", 150);
    // A one-byte X and the two-byte colon take 3 bytes, and the name and 駅弁で add 22 for 25; す
    // would reach 27, past the 26-byte limit, so the cut falls before it.
    EXPECT_EQ(Items(4, 1), (std::vector<std::string>{"X：とても長い名前の駅弁で"}));
}

TEST_F(RemainingListTest, ExcursionsAndMunicipalities) {
    gD.circuitPlaceVisited[1] = 0;
    gD.circuitPlaceVisited[16] = 0;
    RemainingListPanel panel;
    // Places 1 and 16 are unvisited and come out in number order.
    EXPECT_EQ(Items(5, 2, &panel), (std::vector<std::string>{"宗谷岬", "ニセコ・積丹・小樽海岸国定"}));
    EXPECT_STREQ(panel.heading, "あと 2 箇所");

    // All 212 municipalities are marked at level 2 except 9, so under GetOnOrOff only 上富良野町
    // remains.
    for (int m = 1; m <= 212; ++m) gD.municipalityVisit[2][m] = 801;
    gD.municipalityVisit[2][9] = 0;
    std::snprintf(municipalityTable[9].name, sizeof municipalityTable[9].name, "%s", "上富良野町");
    gD.traversalRule = GetOnOrOff;
    EXPECT_EQ(Items(6, 1), (std::vector<std::string>{"上富良野町"}));
    gD.traversalRule = 9; // damaged: no level to read
    EXPECT_TRUE(Items(6, 1).empty());
}

} // namespace
