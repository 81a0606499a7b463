// Program-log lines of the ticket rules, byte for byte: the trace lines of opening,
// settling and shortening tickets, the journal lines they log and the via lines,
// in the order they are written. Fares are worked out by hand from the fixture's
// scale (see BuildTicketWorld).
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/rules_fixture.h"
#include "common/ticket_fixture.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/settings_record.h"
#include "kit/kit_clock.h"
#include "rules/fares.h"
#include "rules/settlement.h"
#include "rules/shortcuts.h"
#include "rules/tickets.h"

namespace {

// The marks that open trace lines, in code page 932, spelled out so that the test
// does not depend on how the compiler converts them.
const std::string kDot = "\x81\x9c";    // ●
const std::string kStar = "\x81\x9a";   // ★
const std::string kWhite = "\x81\x99";  // ☆

// Head of every game-event line at the clocks the fixture fixes: the real time
// 2026-07-23 12:34:56, then game day 1, Saturday 23 July 10:00, frame 0 of 10.
const std::string kHead = "26/07/23 12:34:56 07/23(\x93\x79)10:00( 1- 600-  0/ 10): ";

std::vector<std::string> ProgramLogLines() {
    std::vector<std::string> lines;
    char name[64];
    std::snprintf(name, sizeof name, "%sX.log", productCodeCopy);
    std::FILE* f = std::fopen(name, "rb");
    if (f == nullptr) return lines;
    std::string all;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) all.append(buffer, n);
    std::fclose(f);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class TicketTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildTicketWorld();
        SetMoney(100000);
        savedLogLevel_ = gC.logLevel;
        gC.logLevel = 2;
        const KitDateTime fixed = {2026, 7, 23, 12, 34, 56, 4};
        KitSetFixedDateTime(&fixed);
        gD.tripDay = 1;
        gD.frameInMinute = 0;
        gD.framesPerMinute = 10;
        ClearProgramLog();
    }
    void TearDown() override {
        KitSetFixedDateTime(nullptr);
        gC.logLevel = savedLogLevel_;
    }

private:
    int savedLogLevel_ = 0;
};

struct TraceCase {
    const char* name;
    void (*setUp)();
    int (*run)();
    int result;
    int moneyAfter;
    std::vector<std::string> lines;  // each after the game-event head
};

void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.name; }

void Nothing() {}

// Slots 1..4 in use; slot 4 holds 40 -> 41 -> 42 (8.0 km).
void FourTicketsInUse() {
    for (int s = 1; s <= 3; ++s) SetRoutePath(s, {{40, 0, 0}, {41, 101, 0}});
    SetRoutePath(4, {{40, 0, 0}, {41, 101, 0}, {42, 102, 0}});
}

// 29 -> 30 -> 59 -> 57 -> 56 -> 54: 100.0 + 110.0 + 11.0 + 2.0 + 3.0 = 226.0 km, the
// loop of 29, 57 and 59 counted as ridden.
void LongTicketIntoTheCityZone() {
    PutStation(30, "国縫");
    PutSegment(40, 29, 30, 1, 1000);
    PutSegment(41, 30, 59, 1, 1100);
    SetRoutePath(1, {{29, 0, 0}, {30, 40, 0}, {59, 41, 0}, {57, 18, 0}, {56, 17, 0}, {54, 16, 0}}, 3);
    gD.loopCounters[1][1] = 3;
    gD.currentStation = 54;
}

// 28 legs of 3.5 km between 40 and 41 with an unnamed place 45 at entry 25.
void ManyStations() {
    std::vector<PathEntry> path = {{40, 0, 0}};
    for (int i = 1; i <= 28; ++i) {
        const int station = i == 25 ? 45 : (i % 2 == 1 ? 41 : 40);
        path.push_back({station, 101, 0});
    }
    SetRoutePath(1, path);
    gD.currentStation = 40;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

void CityRide() {
    PutLine(5, "バス線");
    PutStation(1021, "大通");
    PutStation(1030, "すすきの");
    PutSegment(401, 1021, 1030, 5, 10);
}

const TraceCase kTraceCases[] = {
    {"route ticket opened", Nothing, [] { return SelectRouteTicket(40); }, 0, 100000,
     {kDot + " (乗車券選択) stid=40 num=1"}},
    // Slot 4 is settled by force (8.0 km, 200 yen, paid) and opened again at 40.
    {"fifth route ticket settles slot four", FourTicketsInUse, [] { return SelectRouteTicket(40); }, 0, 99800,
     {kDot + " (乗車券精算) num=4 estid=0 flg=0 stid=40 kyori=80",
      "(100000円→) 乗車券精算　桑園 から 新琴似 ゆき　　  200 円 (8.0km) ",
      "　（経由1：新川 ）",
      "多すぎるきっぷを強制精算しました(200円)",
      kDot + " (乗車券選択) stid=40 num=4"}},
    {"charge ticket opened", Nothing, [] { return SelectChargeTicket(40); }, 0, 100000,
     {kDot + " (料金券選択) stid=40"}},
    {"charge ticket already open", [] { SetChargePath({{40, 0, 0}}, 1, 1); },
     [] { return SelectChargeTicket(41); }, -1, 100000, {}},
    // A gate break at 41: 3.5 km (200) and 4.5 km (200); the via line marks the break.
    {"route settlement in two sections",
     [] {
         SetRoutePath(1, {{40, 0, 0}, {41, 101, 1}, {42, 102, 0}});
         gD.currentStation = 42;
     },
     [] { return SettleRouteTicket(1, 0); }, 400, 100000,
     {kDot + " (乗車券精算) num=1 estid=0 flg=0 stid=42 kyori=80",
      "(100000円→) 乗車券精算　桑園 から 新川 ゆき　　  200 円 (3.5km) ",
      "(100000円→) 乗車券精算　新川 から 新琴似 ゆき　　  200 円 (4.5km) ",
      "　（経由1：新川※ ）"}},
    // Up to 42 (8.0 km, 200); 42 -> 43 stays in the slot and logs nothing.
    {"route settlement up to a middle station",
     [] {
         SetRoutePath(3, {{40, 0, 0}, {41, 101, 0}, {42, 102, 0}, {43, 107, 0}});
         gD.currentStation = 43;
     },
     [] { return SettleRouteTicket(3, 42); }, 200, 100000,
     {kDot + " (乗車券精算) num=3 estid=42 flg=0 stid=43 kyori=80",
      "(100000円→) 乗車券精算　桑園 から 新琴似 ゆき　　  200 円 (8.0km) ",
      "　（経由1：新川 ）"}},
    {"route settlement of a bad slot", Nothing, [] { return SettleRouteTicket(6, 0); }, 0, 100000,
     {kStar + " (乗車券精算)-E 精算するきっぷの指定値が不正(6) 0"}},
    {"route settlement up to a station off the path",
     [] { SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}, {42, 102, 0}}); },
     [] { return SettleRouteTicket(1, 43); }, 0, 100000,
     {kStar + " (乗車券精算)-E 精算するきっぷの指定の駅が経路上に不存在(1) 43"}},
    // Loop 0 ridden the long way (counter 3): 7, 8, 14 by 341 = 27.5 km -> 700.
    {"short ticket with its loop folded",
     [] {
         SetRoutePath(1, {{7, 0, 0}, {8, 103, 0}, {9, 104, 0}, {10, 105, 0}, {14, 106, 0}});
         gD.loopCounters[1][0] = 3;
         gD.currentStation = 14;
     },
     [] { return SettleRouteTicket(1, 0); }, 700, 100000,
     {kDot + " (乗車券精算) num=1 estid=0 flg=0 stid=14 kyori=350",
      "(100000円→) 乗車券精算　七飯 から 森 ゆき　　  700 円 (27.5km) ",
      "　（経由1：大沼 ）"}},
    // 225.0 km from 54: the head 54, 56, 57 (57 reached by 17) is cut to begin at 57,
    // 220.0 km -> 5500, and 札幌 reads 札幌市内.
    {"long ticket from the city zone",
     [] {
         SetRoutePath(1, {{54, 0, 0}, {56, 16, 0}, {57, 17, 0}, {60, 121, 0}, {61, 122, 0}}, 3);
         gD.currentStation = 61;
     },
     [] { return SettleRouteTicket(1, 0); }, 5500, 100000,
     {kDot + " (乗車券精算) num=1 estid=0 flg=0 stid=61 kyori=2250",
      kDot + " (経路短絡) num=1 flg=21 from=0 to=0)",
      "(100000円→) 乗車券精算　札幌市内 から 白石 ゆき　　 5500 円 (220.0km) ",
      "　（経由1：苗穂 ）"}},
    // Ending at 54: the tail 59, 57, 56, 54 is measured to 57 (59, 57 by 18), and the
    // ticket then ends at 57, so the loop folds: 29, 57 by 342 = 174.0 km -> 3000.
    {"long ticket into the city zone ends at 57", LongTicketIntoTheCityZone,
     [] { return SettleRouteTicket(1, 0); }, 3000, 100000,
     {kDot + " (乗車券精算) num=1 estid=0 flg=0 stid=54 kyori=2260",
      kDot + " (経路短絡) num=1 flg=22 from=0 to=0)",
      "(100000円→) 乗車券精算　長万部 から 札幌 ゆき　　 3000 円 (174.0km) "}},
    // Ending at 54 coming in at 56: that tail has no fixed run and never reaches 57,
    // so the ticket still ends at 54 and the loop of 29 is not folded: 213.0 km -> 5500.
    {"long ticket into the city zone that never reaches 57",
     [] {
         PutStation(30, "国縫");
         PutSegment(40, 29, 30, 1, 1000);
         PutSegment(42, 30, 56, 1, 1100);
         SetRoutePath(1, {{29, 0, 0}, {30, 40, 0}, {56, 42, 0}, {54, 16, 0}}, 3);
         gD.loopCounters[1][1] = 3;
         gD.currentStation = 54;
     },
     [] { return SettleRouteTicket(1, 0); }, 5500, 100000,
     {kDot + " (乗車券精算) num=1 estid=0 flg=0 stid=54 kyori=2130",
      kDot + " (経路短絡) num=1 flg=22 from=0 to=0)",
      "(100000円→) 乗車券精算　長万部 から 手稲 ゆき　　 5500 円 (213.0km) ",
      "　（経由1：国縫 琴似 ）"}},
    // 98.0 km -> 1500. The via text is 131 bytes after 24 names, 132 after the
    // unnamed place (not yet beyond 132), 137 after the next name: the line closes.
    {"via lines wrap beyond 132 bytes", ManyStations, [] { return SettleRouteTicket(1, 0); }, 1500, 100000,
     {kDot + " (乗車券精算) num=1 estid=0 flg=0 stid=40 kyori=980",
      "(100000円→) 乗車券精算　桑園 から 桑園 ゆき　　 1500 円 (98.0km) ",
      "　（経由1：" + Repeat("新川 桑園 ", 12) + " 桑園 ）",
      "　（経由2：新川 ）"}},
    // Limited express with an A lower berth over 60.0 km: 1200 + 8000.
    {"charge settlement", [] { SetChargePath({{40, 0, 0}, {41, 110, 0}, {42, 111, 0}}, 1, 8); },
     [] { return SettleChargeTickets(0); }, 9200, 100000,
     {kDot + " (料金券精算) 40 0",
      "(100000円→) 料金券精算（特急券）　桑園 → 新琴似     1200 円 (60.0km)",
      "(100000円→) 料金券精算（Ａ寝台券(下)）　桑園 → 新琴似     8000 円 ",
      "　（経由1：新川 ）"}},
    {"charge settlement without a ticket", Nothing, [] { return SettleChargeTickets(0); }, 0, 100000,
     {kDot + " (料金券精算) 40 0"}},
    {"shortcut of a bad slot", Nothing, [] { return ShortcutRoute(6, 15, 0, 0); }, -1, 100000,
     {kStar + " (経路短絡)-E きっぷが正しく指定されていない(6,15,0-0)"}},
    {"back-and-forth without a from station", [] { SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}}); },
     [] { return ShortcutRoute(1, 0, 0, 41); }, -1, 100000,
     {kDot + " (経路短絡) num=1 flg=0 from=0 to=41)",
      kStar + " (経路短絡)-E 処理が正しく指定されていない(1,0,0-41"}},
    {"loop shortcut",
     [] { SetRoutePath(1, {{7, 0, 0}, {8, 103, 0}, {9, 104, 0}, {10, 105, 0}, {14, 106, 0}}); },
     [] { return ShortcutRoute(1, 15, 0, 0); }, 0, 100000, {kDot + " (経路短絡) num=1 flg=15 from=0 to=0)"}},
    // 40 -> 41 -> 42 (break) -> 41 -> 40 cut out with from 40 and to 42: charged as
    // 40 to 42 and 42 to 40 through the scratch slot, 200 each, paid here.
    {"back-and-forth with a break is charged as two tickets",
     [] { SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}, {42, 102, 1}, {41, 102, 0}, {40, 101, 0}, {41, 110, 0}}); },
     [] { return ShortcutRoute(1, 0, 40, 42); }, 0, 99600,
     {kDot + " (経路短絡) num=1 flg=0 from=40 to=42)",
      kDot + " (乗車券精算) num=0 estid=42 flg=0 stid=40 kyori=80",
      "(100000円→) 乗車券精算　桑園 から 新琴似 ゆき　　  200 円 (8.0km) ",
      "　（経由1：新川 ）",
      kDot + " (乗車券精算) num=0 estid=0 flg=0 stid=40 kyori=80",
      "(100000円→) 乗車券精算　新琴似 から 桑園 ゆき　　  200 円 (8.0km) ",
      "　（経由1：新川 ）"}},
    // The tail starts at 57, which carries a gate break: 57 -> 56 -> 54 (5.0 km, 200)
    // is cut away as its own ticket and paid.
    {"city zone at the end cuts a section after a break",
     [] { SetRoutePath(1, {{61, 0, 0}, {60, 122, 0}, {57, 121, 1}, {56, 17, 0}, {54, 16, 0}}); },
     [] { return ShortcutRoute(1, 22, 0, 0); }, 0, 99800,
     {kDot + " (経路短絡) num=1 flg=22 from=0 to=0)",
      "(100000円→) 乗車券精算　札幌 から 手稲 ゆき　　  200 円 (5.0km) "}},
    // The loop of 59 and 329 (counter 3) is shortened before the settlement traces:
    // 59, 329 by 344 = 170.6 km -> 3000 instead of 250.0 km.
    {"settlement shortens the loop of 59 and 329 first",
     [] {
         PutSegment(90, 59, 330, 1, 1500);
         PutSegment(91, 330, 329, 1, 1000);
         SetRoutePath(1, {{59, 0, 0}, {330, 90, 0}, {329, 91, 0}}, 3);
         gD.loopCounters[1][2] = 3;
         gD.currentStation = 329;
     },
     [] { return SettleRouteTicket(1, 0); }, 3000, 100000,
     {kDot + " (経路短絡) num=1 flg=14 from=0 to=0)",
      kDot + " (乗車券精算) num=1 estid=0 flg=0 stid=329 kyori=1706",
      "(100000円→) 乗車券精算　沼ノ端 から 苫小牧 ゆき　　 3000 円 (170.6km) "}},
    // Counter rule 16: a train 10401 leaving the loop with the counter at 4 shortens
    // it and marks the loop done (the result is the counter afterwards).
    {"stop counter shortens the loop of 59 and 329",
     [] {
         SetRoutePath(1, {{59, 0, 0}, {330, 90, 0}, {329, 91, 0}, {331, 92, 0}});
         gD.loopCounters[1][2] = 4;
         gD.currentTrainNumber = 10401;
     },
     [] {
         UpdateSlotStopCounters(329, 331, 92, 1);
         return static_cast<int>(gD.loopCounters[1][2]);
     },
     -99, 100000, {kDot + " (経路短絡) num=1 flg=14 from=0 to=0)"}},
    {"section fare inside the city", CityRide, [] { return SearchSectionFare(1021, 1030, 401, 0); }, 150, 100000,
     {kWhite + " 区間別運賃検索 : 自=大通(1021) 至=すすきの(1030) 運賃=150円(バス線)"}},
    {"section fare without table rows", CityRide, [] { return SearchSectionFare(1021, 1031, 401, 0); }, -1, 100000,
     {kStar + " 区間別運賃の検索エラー（区間または駅なし）: 自=1021(-1) 至=1031(-1) 区間=401(5)"}},
};

class TraceLinesTest : public TicketTraceTest, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(TraceLinesTest, WritesExactLines) {
    const TraceCase& c = GetParam();
    c.setUp();
    ClearProgramLog();

    EXPECT_EQ(c.run(), c.result);
    EXPECT_EQ(gD.money, c.moneyAfter);
    const std::vector<std::string> lines = ProgramLogLines();
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(lines[k], kHead + c.lines[k]) << "line " << k << ": " << HexBytes(lines[k]);
}

INSTANTIATE_TEST_SUITE_P(Cases, TraceLinesTest, ::testing::ValuesIn(kTraceCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// One line spelled out in bytes: the trace of a charge ticket opened at 40.
TEST_F(TicketTraceTest, TraceLineIsShiftJis) {
    SelectChargeTicket(40);
    const std::vector<std::string> lines = ProgramLogLines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string expected =
        "\x81\x9c\x20\x28\x97\xbf\x8b\xe0\x8c\x94\x91\x49\x91\xf0\x29\x20\x73\x74\x69\x64\x3d\x34\x30";
    ASSERT_GE(lines[0].size(), expected.size());
    EXPECT_EQ(lines[0].substr(lines[0].size() - expected.size()), expected) << HexBytes(lines[0]);
}

// Below log level 2 the trace lines stay out of the program log; journal and via
// lines are written at every level.
TEST_F(TicketTraceTest, TracesNeedDetailLevel) {
    gC.logLevel = 1;
    SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}, {42, 102, 0}});
    gD.currentStation = 42;
    EXPECT_EQ(SettleRouteTicket(1, 0), 200);
    const std::vector<std::string> lines = ProgramLogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], kHead + "(100000円→) 乗車券精算　桑園 から 新琴似 ゆき　　  200 円 (8.0km) ");
    EXPECT_EQ(lines[1], kHead + "　（経由1：新川 ）");
}

}  // namespace
