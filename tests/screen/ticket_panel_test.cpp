// The ticket panel: journal, route ticket in use, special ticket and charge ticket.
#include "place_panels_fixture.h"

namespace {

class TicketPanelTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        PutStation(57, "札幌", 5);
        PutStation(58, "苗穂", 5);
        PutStation(59, "白石", 5);
        PutStation(60, "厚別", 5);
        SetGameDate(7, 23, 6, 600);
        gD.currentStation = 58;
        gD.selectedTicket = 0;
        // Every ticket store is emptied, so nothing from an earlier test appears on the panel.
        for (int s = 0; s < kTicketSlots; ++s) gD.pathLength[s] = 0;
        gD.chargePathLength = 0;
        for (SpecialTicket& t : gD.specialTickets) t = {};
        gD.eighteenDayTicket = {};
        gD.ticketUseState = 0;
        gD.eighteenDaySuspended = 0;
    }
    // A route ticket in the slot through the stations (57, 58, 59, ... cycling).
    static void PutRouteTicket(int slot, int entries, int startDate = 723, int days = 2) {
        for (int i = 0; i < entries; ++i) {
            // Stations cycle 57, 58, 59, 60. Entry 0 has segment 0 and later entries use segment
            // 30, the one the fare test gives a distance.
            gD.pathStations[slot][i] = static_cast<s16>(57 + i % 4);
            gD.pathSegments[slot][i] = static_cast<s16>(i == 0 ? 0 : 30);
        }
        gD.pathLength[slot] = entries;
        gD.startDate[slot] = static_cast<s16>(startDate);
        gD.validityDays[slot] = static_cast<s16>(days);
    }
};

TEST_F(TicketPanelTest, JournalAndBackgroundBoxes) {
    std::snprintf(gD.journal.texts[1], sizeof gD.journal.texts[1], "%s", "07/23 10:00 きっぷ");
    gD.journal.colors[1] = MakeColor(8, 64, 64);
    std::memset(gD.journal.texts[3], 'A', sizeof gD.journal.texts[3]);  // no end mark
    DrawTicketPanel();
    ASSERT_GE(panelItemCount, 8);
    // The first four items are the background boxes, each given as its corners followed by its
    // colour.
    const int boxes[4][5] = {{1012, 630, 1902, 730, MakeColor(255, 255, 255)},
                             {1012, 730, 1572, 917, MakeColor(222, 244, 255)},
                             {1572, 730, 1902, 917, MakeColor(255, 222, 222)},
                             {1012, 917, 1902, 1013, MakeColor(192, 192, 192)}};
    for (int i = 0; i < 4; ++i) {
        const PanelItem& b = panelItems[i];
        EXPECT_EQ(PanelBox, b.kind);
        EXPECT_EQ((std::vector<int>{boxes[i][0], boxes[i][1], boxes[i][2], boxes[i][3]}),
                  (std::vector<int>{b.x, b.y, b.x2, b.y2}));
        EXPECT_EQ(static_cast<std::uint32_t>(boxes[i][4]), b.colour);
    }
    for (int k = 0; k < 4; ++k) {
        const PanelItem& j = panelItems[4 + k];
        ExpectAt(j, 1020, 634 + 23 * k, JNRF20, static_cast<std::uint32_t>(gD.journal.colors[k]), PanelPlain);
    }
    EXPECT_STREQ("07/23 10:00 きっぷ", panelItems[5].text);
    // The line with no end mark is cut to 255 bytes.
    EXPECT_EQ(255u, std::strlen(panelItems[7].text));
}

TEST_F(TicketPanelTest, DistanceAndFareAreRecomputedWhenNotYetKnown) {
    // Segment 30 links stations 57 and 58 with distance 125, shown in tenths of a kilometre as
    // 12.5km.
    PutSegment(30, 57, 58, 3, 125);
    AddFareRow(10, 200, 1);
    AddFareRow(50, 700, 1);
    PutRouteTicket(2, 2);
    gD.ticketFare[2] = 99;
    gD.selectedTicket = 2;
    DrawTicketPanel();
    EXPECT_EQ(125, slotDistanceShown[2]);
    // Slot distance 0 means not yet known, so distance and fare are recomputed from the fare rows:
    // the stored 99 becomes 700.
    EXPECT_EQ(700, gD.ticketFare[2]);
    ExpectRightAligned(Item("12.5km   700円"), 1560, 739, JNRF20, 0, PanelPlain);
    // With the distance now known, a new fare of 650 is drawn as it is.
    gD.ticketFare[2] = 650;  // known distance: not recomputed again
    DrawTicketPanel();
    EXPECT_TRUE(HasText("12.5km   650円"));
}

TEST_F(TicketPanelTest, CityZoneStartOverTwoHundredKilometres) {
    struct Case {
        int distance;
        const char* start;
    };
    // Distances are in tenths, so 2001 is 200.1 km and shows the city zone start, while exactly
    // 200.0 km does not.
    for (const Case& c : {Case{2001, "乗車駅：札幌市内"}, Case{2000, "乗車駅：札幌"}}) {
        PutRouteTicket(1, 3);
        slotDistanceShown[1] = c.distance;
        gD.selectedTicket = 1;
        DrawTicketPanel();
        ExpectAt(Item(c.start), 1020, 735 + 5 + 24, JNRF28, 0, PanelPlain);
    }
}

TEST_F(TicketPanelTest, OtherOpenTicketsAreCounted) {
    PutRouteTicket(1, 3);
    PutRouteTicket(2, 3, 801, 4);
    slotDistanceShown[2] = 50;
    openRouteTicketCount = 2;
    gD.selectedTicket = 2;
    DrawTicketPanel();
    // With slot 2 in use, one other open ticket is counted. Its start of 801 with 4 days reads as
    // August 1 for 4 days.
    ExpectRightAligned(Item("使用中以外：1"), 1560, 862, JNRF20, 0, PanelPlain);
    ExpectRightAligned(Item("8月 1日から 4日間有効"), 1560, 735 + 5 + 28, JNRF20, 0, PanelPlain);
    gD.selectedTicket = 0;
    DrawTicketPanel();
    ExpectAt(ItemsWithText("ありません").front(), 1044, 780, JNRF28, 0, PanelPlain);
    // With no ticket selected, the panel shows the "none" text and counts both open tickets with a
    // unit, at the same y.
    ExpectRightAligned(Item("使用中以外：2 枚"), 1560, 862, JNRF20, 0, PanelPlain);
    gD.selectedTicket = 18;
    gD.eighteenDayTicket.couponsHeld = 5;
    DrawTicketPanel();
    // With the coupon ticket selected, the count moves up to y 800.
    ExpectRightAligned(Item("使用中以外：2 枚"), 1560, 800, JNRF20, 0, PanelPlain);
}

TEST_F(TicketPanelTest, LayoutByPathLength) {
    struct Case {
        int entries, heading, viaY, viaGap, viaFont;
        bool others;  // the count of the other tickets is shown
    };
    // Up to 23 entries use heading y 735 with vias from 801, gap 20, in JNRF20. From 24 entries
    // everything moves up 2 and uses gap 16 in JNRF16. From 39 the other-ticket count disappears,
    // and at 41 the vias use gap 13 in JNRF14 from 795.
    for (const Case& c : {Case{23, 735, 801, 20, JNRF20, true}, Case{24, 733, 799, 16, JNRF16, true},
                          Case{38, 733, 799, 16, JNRF16, true}, Case{39, 733, 799, 16, JNRF16, false},
                          Case{41, 732, 795, 13, JNRF14, false}}) {
        PutRouteTicket(1, c.entries);
        slotDistanceShown[1] = 10;
        gD.selectedTicket = 1;
        DrawTicketPanel();
        ExpectAt(Item("使用中の未精算乗車券"), 1020, c.heading, JNRF24, 0, PanelPlain);
        // The label sits 24 above the via baseline, e.g. 801 + 20 - 24 = 797.
        ExpectAt(Item("経由駅："), 1020, c.viaY + c.viaGap - 24, JNRF24, 0, PanelPlain);
        EXPECT_EQ(c.others, HasText("使用中以外：-1")) << c.entries;
        // The first via line starts at x 1120, the next ones at 1020, (gap + 2) apart.
        int line = 0;
        for (int i = 0; i < panelItemCount; ++i) {
            const PanelItem& p = panelItems[i];
            if (p.kind != PanelPlain || p.font != c.viaFont || p.y < c.viaY) continue;
            if (std::strstr(p.text, "苗穂 ") == nullptr) continue;
            EXPECT_EQ(line == 0 ? 1120 : 1020, p.x) << c.entries;
            // Lines step by gap + 2, e.g. 22 pixels for gap 20.
            EXPECT_EQ(c.viaY + (c.viaGap + 2) * line, p.y) << c.entries;
            EXPECT_LE(Width(p.text, c.viaFont), line == 0 ? 460 : 560);
            ++line;
        }
        EXPECT_GE(line, 2) << c.entries;
    }
}

TEST_F(TicketPanelTest, ViaListHoldsEveryStationInOrder) {
    PutRouteTicket(3, 30);
    slotDistanceShown[3] = 10;
    gD.selectedTicket = 3;
    DrawTicketPanel();
    std::string joined;
    for (int i = 0; i < panelItemCount; ++i) {
        const PanelItem& p = panelItems[i];
        if (p.kind == PanelPlain && p.font == JNRF16 && p.y >= 799 && p.x <= 1120 && p.x >= 1020) joined += p.text;
    }
    std::string expected;
    const char* names[4] = {"札幌 ", "苗穂 ", "白石 ", "厚別 "};
    // The joined text holds entries 1 to 29 in order, so start entry 0 is the only one left out.
    for (int i = 1; i < 30; ++i) expected += names[i % 4];
    EXPECT_EQ(expected, joined);
}

TEST_F(TicketPanelTest, LongPathHidesTheSpecialTicket) {
    gD.specialTickets[1].homeStation = 57;
    for (int entries : {75, 76}) {
        PutRouteTicket(1, entries);
        slotDistanceShown[1] = 10;
        gD.selectedTicket = 1;
        DrawTicketPanel();
        // At 75 entries the special ticket still shows; at 76 it is hidden.
        EXPECT_EQ(entries < 76, HasText("道南ワイド")) << entries;
    }
}

TEST_F(TicketPanelTest, HeldTicketsWithNoneSelectedShowTheFirstCircuitTicket) {
    gD.specialTickets[1] = {57, 720, 10, 0, 0, 1};
    gD.eighteenDayTicket.couponsHeld = 5;
    gD.selectedTicket = 0;
    DrawTicketPanel();
    ExpectAt(Item("道南ワイド"), 1020, 886, JNRF28);
    // The not-selected suffix starts where the name ends, and the state is right-aligned to end at
    // 1564.
    ExpectAt(Item("周遊券(未選択)"), 1020 + Width("道南ワイド", JNRF28), 900, JNRF16);
    ExpectAt(Item("（未使用）7/20から10日間"), 1564 - Width("（未使用）7/20から10日間", JNRF16), 884, JNRF16);
    // The coupon ticket is not listed while the circuit ticket fills that place.
    EXPECT_FALSE(HasText("青春18きっぷ"));
    gD.selectedTicket = 18;
    gD.ticketUseState = 1;
    gD.eighteenDayTicket.couponStart = 723;
    DrawTicketPanel();
    ExpectAt(Item("青春１８きっぷ"), 1020, 829, JNRF28);
    EXPECT_FALSE(HasText("道南ワイド"));
    EXPECT_FALSE(HasText("道南ワイド周遊券"));
}

TEST_F(TicketPanelTest, CircuitTicketStates) {
    struct Case {
        int outward, back, here;
        const char* state;
        const char* shortState;
        const char* tag;
    };
    const Case cases[] = {
        {-1, -1, 58, "（使用済み）", "（使用済み）", "(B)札幌着"},
        {0, 0, 58, "（未使用）7/20から10日間", "（未使用）", "(A)札幌発"},
        {59, 0, 57, "往路（入鋏済）7/20から10日間", "往路（入鋏済）", "(A)札幌発"},
        {59, 0, 58, "往路（白石）7/20から10日間", "往路（白石 まで使用済）", "(A)札幌発"},
        {-1, 60, 58, "復路（厚別）7/20から10日間", "復路（厚別 まで使用済）", "(B)札幌着"},
        {-1, 0, 58, "（自由周遊区間内）7/20から10日間", "（自由周遊区間内）", "(B)札幌着"},
    };
    for (const Case& c : cases) {
        // Record 2 is selected as code 13. The rows cover: -1/-1 fully used, 0/0 unused, an
        // outward stop at home punched, elsewhere showing the stop, a return stop, and -1/0 in the
        // free area.
        gD.specialTickets[2] = {57, 720, 10, static_cast<s16>(c.outward), static_cast<s16>(c.back), 1};
        gD.currentStation = static_cast<s16>(c.here);
        gD.selectedTicket = 0;
        DrawTicketPanel();
        EXPECT_TRUE(HasText(c.state)) << c.state;
        EXPECT_TRUE(HasText("道南回遊券")) << c.state;
        gD.selectedTicket = 13;
        DrawTicketPanel();
        ExpectAt(Item(c.shortState), 1040, 864, JNRF20);
        ExpectAt(Item("7/20 から 10日間有効"), 1040, 889, JNRF24);
        // The exit station appears only in the free-area case (-1, 0), before the leg tag.
        const std::string exitAndTag = std::string(c.outward == -1 && c.back == 0 ? "出口駅：長万部" : "") + " " + c.tag;
        ExpectRightAligned(Item(exitAndTag.c_str()), 1564, 831, JNRF20);
    }
}

TEST_F(TicketPanelTest, SelectedTicketInTheFreeAreaWarnsInRed) {
    const std::uint32_t red = Colour(128, 0, 0);
    gD.specialTickets[0] = {57, 720, 10, -1, 0, 1};
    gD.specialTickets[3] = {57, 720, 10, -1, 0, 1};
    gD.selectedTicket = 11;
    DrawTicketPanel();
    ExpectAt(Item("北海道ワイド周遊券"), 1020, 829, JNRF28);
    // Record 0 (code 11) lies in the free area, so a red caution is drawn in three lines at 1310,
    // 19 pixels apart.
    ExpectAt(Item("きっぷを選択したまま北海道外に出ると"), 1310, 859, JNRF14, red);
    ExpectAt(Item("自動的に復路に入りますのでご注意くだ"), 1310, 878, JNRF14, red);
    ExpectAt(Item("さい"), 1310, 897, JNRF14, red);
    gD.selectedTicket = 14;
    DrawTicketPanel();
    EXPECT_TRUE(HasText("出口駅：釧路，美幌，網走 (B)札幌着"));
    ExpectAt(Item("ご注意ください"), 1310, 897, JNRF14, red);
    // Index 11 counts 4 background boxes, 4 journal lines and 3 route items before the ticket box.
    const PanelItem& box = panelItems[4 + 4 + 3];  // boxes, journal, the route part, then the ticket box
    EXPECT_EQ(PanelBox, box.kind);
    EXPECT_EQ((std::vector<int>{1012, 823, 1572, 917}), (std::vector<int>{box.x, box.y, box.x2, box.y2}));
    EXPECT_EQ(Colour(94, 172, 255), box.colour);
}

TEST_F(TicketPanelTest, EighteenDayTicketCases) {
    struct Case {
        int selected, type, dayLeft, suspended, oneWaiting, twoWaiting;
        const char* tag;
        const char* validity;
        const char* warning;  // nullptr none
    };
    // dayLeft is stored as couponKind and type as ticketUseState. Types 5 and 3 or 1 show two-day
    // and one-day coupons in use. The reservation flags add the next-day warning for the one-day
    // or two-day coupon. Type 0 shows the coupon unselected, and suspended 3 shows the
    // express-ride tag.
    const Case cases[] = {
        {18, 5, 0, 0, 0, 0, "(２日券)", "使用日：8/02(2日目)", nullptr},
        {18, 5, 1, 0, 0, 0, "(２日券)", "使用日：8/02(1日目)", nullptr},
        {18, 3, -1, 0, 1, 0, "(１日券)", "使用日：8/02(当日限)", "　 　　期限の翌日は１日券を自動使用"},
        {18, 1, -1, 0, 1, 1, "(１日券)", "使用日：8/02(当日限)", "　 　　期限の翌日は２日券を自動使用"},
        {18, 0, -1, 0, 0, 0, "(１日券使用中)", "（未選択）", nullptr},
        {18, 0, 0, 0, 0, 0, "(２日券使用中(2日目))", "（未選択）", nullptr},
        {18, 0, 1, 3, 0, 0, "(１)(優等列車乗車中)", "使用日：8/02(当日限)", nullptr},
    };
    for (const Case& c : cases) {
        gD.eighteenDayTicket = {};
        gD.eighteenDayTicket.couponsHeld = 3;
        gD.eighteenDayTicket.couponStart = 802;
        gD.eighteenDayTicket.couponKind = static_cast<s16>(c.dayLeft);
        gD.eighteenDayTicket.oneDayReserved = static_cast<s16>(c.oneWaiting);
        gD.eighteenDayTicket.twoDayReserved = static_cast<s16>(c.twoWaiting);
        gD.ticketUseState = static_cast<s16>(c.type);
        gD.eighteenDaySuspended = static_cast<s16>(c.suspended);
        gD.selectedTicket = static_cast<s16>(c.selected);
        DrawTicketPanel();
        const std::string exitAndTag = std::string("  ") + c.tag;
        EXPECT_TRUE(HasText(exitAndTag.c_str())) << c.tag;
        ExpectAt(Item(c.validity), 1040, 889, JNRF24);
        if (c.warning != nullptr) ExpectAt(Item(c.warning), 1310, 897, JNRF14, Colour(128, 0, 0));
    }
}

TEST_F(TicketPanelTest, EighteenDayTicketSetAsideDuringAnExpressRide) {
    gD.eighteenDayTicket.couponsHeld = 3;
    gD.eighteenDayTicket.couponStart = 802;
    gD.eighteenDayTicket.couponKind = 0;
    // A suspended coupon with nothing selected is shown in the lower row at y 886 over a purple
    // box.
    gD.eighteenDaySuspended = 5;
    gD.selectedTicket = 0;
    DrawTicketPanel();
    ExpectAt(Item("青春18きっぷ"), 1020, 886, JNRF28);
    EXPECT_TRUE(HasText(" (２)(優等列車乗車中)"));
    ExpectRightAligned(Item("8/02(2日目)"), 1564, 884, JNRF16);
    bool purple = false;
    for (int i = 0; i < panelItemCount; ++i) {
        const PanelItem& p = panelItems[i];
        purple = purple || (p.kind == PanelBox && p.x == 1012 && p.y == 883 && p.x2 == 1572 && p.y2 == 917 &&
                            p.colour == Colour(117, 94, 255));
    }
    EXPECT_TRUE(purple);
    gD.eighteenDaySuspended = 0;
    DrawTicketPanel();
    // Once the suspension is cleared, the coupon shows as not selected.
    EXPECT_TRUE(HasText("（未選択）"));
}

TEST_F(TicketPanelTest, ChargeTicket) {
    DrawTicketPanel();
    ExpectAt(Item("未精算料金券"), 1580, 735, JNRF24, 0, PanelPlain);
    // An empty charge ticket draws the "none" text on the right half at (1604, 780).
    ExpectAt(ItemsWithText("ありません").back(), 1604, 780, JNRF28, 0, PanelPlain);
    struct Case {
        int entries, top, gap, viaY, viaGap, viaFont;
    };
    // Three entries keep the loose layout (top 735, gap 5, vias gap 20). Thirty entries tighten it
    // to top 733, gap 3, vias from 799 with gap 16 in JNRF16.
    for (const Case& c : {Case{3, 735, 5, 801, 20, JNRF20}, Case{30, 733, 3, 799, 16, JNRF16}}) {
        for (int i = 0; i < c.entries; ++i) gD.chargePathStations[i] = static_cast<s16>(57 + i % 4);
        gD.chargePathLength = c.entries;
        gD.chargeFare = 1200;
        chargeDistanceShown = 1234;
        DrawTicketPanel();
        // A distance of 1234 tenths shows as 123.4km.
        ExpectRightAligned(Item("123.4km"), 1894, c.top + 4, JNRF20, 0, PanelPlain);
        ExpectAt(ItemsWithText("乗車駅：札幌").back(), 1580, c.top + c.gap + 24, JNRF28, 0, PanelPlain);
        ExpectRightAligned(Item(" 1200円"), 1894, c.top + c.gap + 28, JNRF20, 0, PanelPlain);
        ExpectAt(ItemsWithText("経由駅：").back(), 1580, c.viaY + c.viaGap - 24, JNRF24, 0, PanelPlain);
        int line = 0;
        for (int i = 0; i < panelItemCount; ++i) {
            const PanelItem& p = panelItems[i];
            if (p.kind != PanelPlain || p.x < 1580 || p.y < c.viaY || p.font != c.viaFont) continue;
            EXPECT_EQ(line == 0 ? 1680 : 1580, p.x);
            EXPECT_EQ(c.viaY + (c.viaGap + 2) * line, p.y);
            // The first via line starts at 1680 with up to 222 pixels; later lines start at 1580
            // with up to 322.
            EXPECT_LE(Width(p.text, c.viaFont), line == 0 ? 222 : 322);
            ++line;
        }
        EXPECT_GE(line, 1);
    }
}

TEST_F(TicketPanelTest, DamagedTicketWordsStayWithinTheTables) {
    gD.selectedTicket = 4;
    gD.pathLength[4] = 100000;
    // Every entry holds an out-of-range station number, the path claims 100000 entries, and the
    // special ticket fields are nonsense.
    for (int i = 0; i < kTicketPathMax; ++i) gD.pathStations[4][i] = static_cast<s16>(i % 2 == 0 ? -300 : 32000);
    slotDistanceShown[4] = -5;
    gD.chargePathLength = -1;
    gD.specialTickets[0] = {1199, -1, -3, 31000, -31000, 0};
    gD.startDate[4] = -1;
    DrawTicketPanel();
    EXPECT_LT(panelItemCount, kPanelItemCapacity);
    // The negative charge length still draws the empty charge text.
    EXPECT_TRUE(HasText("ありません"));
    gD.chargePathLength = 1000;
    // The charge path is now longer than its entries, with code 17 selected; the item count must
    // stay below capacity again.
    gD.selectedTicket = 17;
    DrawTicketPanel();
    EXPECT_LT(panelItemCount, kPanelItemCapacity);
}

}  // namespace
