/*
 * Tests the fare lookups on small tables built by each fixture's SetUp. Fares come from national
 * fare and validity bands by distance in tenths of a kilometre, and from a second scale for other
 * fares. Surcharges come by kind and column, with special station pairs. Section fares between
 * stops include the free rides and coupons of circuit and 18-day tickets. Taxi fares follow the
 * day or night tariff. Each case sets gD factors, tickets or minutes, then compares the fare, the
 * discount label and, where logging is on, the end of the last log line.
 */
#include "rules/fares.h"

#include <string>

#include "common/rules_fixture.h"
#include "data/settings_record.h"

namespace {

// Log lines are matched on their end only, so whatever the log writes before the message stays out
// of the check; a tail longer than the line never matches.
bool EndsWith(const std::string& line, const std::string& tail) {
    return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

class FareTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // National scale: 1 km, 2 km, up to 100 km, up to 101 km, up to 600 km.
        AddFareRow(1, 100, 1);
        // Rows give a limit in whole kilometres, a fare and validity days, while lookups take
        // tenths. So 10 (1.0 km) still falls in the 1 km row at 100 yen, 11 moves to the 2 km row
        // at 120, and 21 jumps to the 100 km row at 1700.
        AddFareRow(2, 120, 1);
        AddFareRow(100, 1700, 2);
        AddFareRow(101, 1800, 3);
        AddFareRow(600, 8000, 5);
        // Second scale from row 120.
        SetFareRow(120, 3, 150, 1);
        // Row 120 covers up to 3 km at 150 yen and row 121 up to 10 km at 200, so other-fare
        // distances 31 to 100 cost 200 and 101 finds no row.
        SetFareRow(121, 10, 200, 1);
        SetGameDate(8, 3, 3, 600);
    }
};

TEST_F(FareTest, NationalFareBandsAndDiscounts) {
    // A factor below 100 multiplies the fare, and the result is cut down to a multiple of 10: 1700
    // at 94 is 1598, read as 1590, and 120 at 70 is 84, read as 80. Factors 95 to 99 change
    // nothing up to 1000 and act as 90 beyond it, so 1800 becomes 1620.
    const struct { int distance, factor, fare; const char* label; } cases[] = {
        {1, 100, 100, ""},     {10, 100, 100, ""},    {11, 100, 120, ""},
        {20, 100, 120, ""},    {21, 100, 1700, ""},   {1000, 100, 1700, ""},
        {1001, 100, 1800, ""},
        // 95..99 discounts only beyond 100.0 km, and then by 10 %.
        {1000, 95, 1700, ""},  {1001, 95, 1620, "1\x8a\x84\x88\xf8"}, {1001, 99, 1620, "1割引"},
        {1000, 94, 1590, "1割引"}, {1000, 90, 1530, "1割引"},
        {1000, 89, 1510, "2\x8a\x84\x88\xf8"}, {1000, 80, 1360, "2割引"}, {11, 70, 80, "2割引"},
    };
    for (const auto& c : cases) {
        gD.nationalFareFactor = static_cast<s16>(c.factor);
        // The label is first filled with other text, so an empty expected label proves that the
        // lookup wrote it rather than left it.
        std::snprintf(fareDiscountLabel, sizeof fareDiscountLabel, "stale");
        EXPECT_EQ(LookUpNationalFare(c.distance), c.fare) << c.distance << " at " << c.factor;
        EXPECT_STREQ(fareDiscountLabel, c.label) << c.distance << " at " << c.factor;
    }
}

TEST_F(FareTest, NationalFareOutsideTheTableIsZeroAndLogged) {
    gC.logLevel = 2;
    ClearProgramLog();
    // 6001 is 600.1 km, past the last row. At log level 2 the failed lookup writes a line giving
    // the fare or days as 0 and the distance.
    EXPECT_EQ(LookUpNationalFare(6001), 0); // 601 km: no band
    EXPECT_TRUE(EndsWith(LastProgramLogLine(),
                         "★★【運賃取得】ＤＢ異常の疑い  運賃：0  項番：122  距離：6001"))
        << LastProgramLogLine();
    EXPECT_EQ(LookUpValidityDays(6001), 0);
    EXPECT_TRUE(EndsWith(LastProgramLogLine(),
                         "★★【運賃取得】ＤＢ異常の疑い  有効期間：0  項番：122  距離：6001"));
    gC.logLevel = 0;
}

TEST_F(FareTest, DamagedRowCountReadsNoRowPastTheTable) {
    // A row count far past the filled rows still finds the 100 km band for 1000 and nothing for
    // 100000; a negative count reads no row at all and gives 0.
    gD.fareRowCount = 1000000;
    EXPECT_EQ(LookUpNationalFare(1000), 1700);
    EXPECT_EQ(LookUpNationalFare(100000), 0);
    gD.fareRowCount = -4;
    EXPECT_EQ(LookUpNationalFare(10), 0);
}

TEST_F(FareTest, OtherFareOnTheSecondScale) {
    // Unlike the national fare, a discounted second-scale fare is raised to the next multiple of
    // 10, so 150 at 90 is 135, shown as 140. The label appears only when the result is below the
    // table fare, so 200 at 99 (198, raised to 200) shows none.
    const struct { int distance, factor, fare; const char* label; } cases[] = {
        {30, 100, 150, ""}, {30, 90, 140, "1割引"}, {30, 80, 120, "2割引"},
        {31, 99, 200, ""},  // 198 rounds up to 200: no discount shown
        {100, 90, 180, "1割引"}, {101, 90, 0, ""},
    };
    for (const auto& c : cases) {
        gD.otherFareFactor = static_cast<s16>(c.factor);
        EXPECT_EQ(LookUpOtherFare(c.distance), c.fare) << c.distance << " at " << c.factor;
        EXPECT_STREQ(fareDiscountLabel, c.label) << c.distance << " at " << c.factor;
    }
}

TEST_F(FareTest, ValidityDays) {
    // Days come from the same rows as the fare: 1000 is the 100 km row (2 days), 1001 the 101 km
    // row (3), and 6000 the 600 km row (5).
    const struct { int distance, days; } cases[] = {{1, 1}, {1000, 2}, {1001, 3}, {6000, 5}};
    for (const auto& c : cases) EXPECT_EQ(LookUpValidityDays(c.distance), c.days) << c.distance;
}

TEST_F(FareTest, Surcharges) {
    // Rows give kind, a limit in kilometres and one charge per column, and each kind has its own
    // series of bands. For kind 1, 500 is the 50 km band (300) and 501 the 100 km band (600 or
    // 1000 by column), while 2001 passes 200 km and gives 0. Kind 2 at 500 falls in its 100 km
    // row, and kind 3 has no rows.
    AddSurchargeRow(1, 50, 300, 500);
    AddSurchargeRow(1, 100, 600, 1000);
    AddSurchargeRow(1, 200, 900, 1500);
    AddSurchargeRow(2, 100, 1000, 2000); // a new series of bands
    AddSurchargeRow(2, 300, 2000, 3000);
    // A special row holds two stations, a kind, a column and a charge. It replaces the table
    // charge only for that kind and column, with the stations in either order.
    AddSpecialChargeRow(100, 200, 1, 1, 555);
    AddSpecialChargeRow(57, 29, 1, 1, 777);
    const struct { int distance, kind, column, a, b, charge; } cases[] = {
        {500, 1, 1, 1, 2, 300},   {501, 1, 1, 1, 2, 600},   {501, 1, 2, 1, 2, 1000},
        {2000, 1, 2, 1, 2, 1500}, {2001, 1, 1, 1, 2, 0},    {500, 2, 1, 1, 2, 1000},
        {1500, 2, 2, 1, 2, 3000}, {500, 3, 1, 1, 2, 0},
        // Special pairs, in either order, for their kind and column only.
        {500, 1, 1, 200, 100, 555}, {500, 1, 1, 100, 200, 555}, {500, 1, 2, 100, 200, 500},
        {500, 2, 1, 100, 200, 1000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LookUpSurcharge(c.distance, c.kind, c.column, c.a, c.b), c.charge)
            << c.distance << " kind " << c.kind << " column " << c.column << " " << c.a << "-" << c.b;
    }
    // The pair 57 and 29 keeps the table charge while the loop counter is 0.
    EXPECT_EQ(LookUpSurcharge(500, 1, 1, 29, 57), 300);
    // Once the counter at index 3 holds 2, the pair 57 and 29 takes its special 777 with the
    // stations in either order.
    gD.chargeLoopCounters[3] = 2;
    EXPECT_EQ(LookUpSurcharge(500, 1, 1, 29, 57), 777);
    EXPECT_EQ(LookUpSurcharge(500, 1, 1, 57, 29), 777);
}

class SectionFareTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        SetGameDate(8, 3, 3, 600);
        PutLine(1, "周遊線");
        PutLine(4, "バス線");
        PutLine(5, "道東線");
        PutLine(7, "私鉄線");
        PutStation(901, "甲");
        PutStation(902, "乙");
        PutStation(903, "丙");
        PutSegment(490, 901, 903, 4, 100);
        PutSegment(491, 901, 903, 7, 100);
        PutSegment(492, 901, 903, 1, 100);
        PutSegment(493, 901, 903, 5, 100);
        PutSegment(211, 901, 903, 1, 100);
        PutSegment(497, 1, 930, 9, 100);
        // Each row lists the fares from its stop to the stops of that line, in row order: 901's
        // third value is its fare to 903, and 902 to 903 is 150.
        for (int line : {1, 4, 5, 7}) {
            AddSectionFareRow(901, line, {0, 200, 1234});
            AddSectionFareRow(902, line, {200, 0, 150});
            AddSectionFareRow(903, line, {1234, 150, 0});
        }
        AddSectionFareRow(1, 9, {0, 1000});
        AddSectionFareRow(930, 9, {1000, 0});
        // Row 904 has six values but none standing for itself, and 905's fares are all 0; these
        // rows feed the -1 cases below.
        AddSectionFareRow(904, 4, {100, 200, 300, 400, 500, 600}); // no column of its own
        AddSectionFareRow(905, 4, {0, 0, 0, 0, 0, 0});
        AddSectionFareRow(812, 4, {0, 300});
    }
};

TEST_F(SectionFareTest, TableFares) {
    // -1 marks a fare that could not be found. Stops 1021 to 1030 and 1031 to 1045 take a flat 150
    // within one zone without any table row, while a pair across the two zones goes to the table
    // and finds nothing.
    const struct { int from, to, segment, line, fare; } cases[] = {
        {901, 903, 490, 0, 1234}, {903, 901, 490, 0, 1234}, {902, 903, 490, 0, 150},
        {901, 902, 490, 0, 200},  {901, 903, 491, 4, 1234},
        {901, 906, 490, 0, -1},   // no row for the destination
        {904, 901, 490, 0, -1},   // the origin row has no column of its own
        {901, 905, 490, 0, -1},   // fare below 1
        {812, 812, 490, 0, 90},   // the same stop
        {1021, 1030, 490, 0, 150}, {1031, 1045, 490, 0, 150}, // city flat fares
        {1030, 1031, 490, 0, -1}, // two city fare zones: the table decides
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchSectionFare(c.from, c.to, c.segment, c.line), c.fare)
            << c.from << "-" << c.to << " on " << c.segment << "/" << c.line;
        // None of these fares is discounted, so the label stays empty after every search.
        EXPECT_STREQ(fareDiscountLabel, "");
    }
}

TEST_F(SectionFareTest, TraceLines) {
    // At level 2 each search writes a trace line. City flat fares show the stop numbers only.
    // Errors name their cause and put a bracketed number after each stop and the segment, -1 for a
    // stop with no row. Found fares show the names, the fare, the line name and any label.
    gC.logLevel = 2;
    ClearProgramLog();
    SearchSectionFare(1021, 1030, 490, 0);
    EXPECT_TRUE(EndsWith(LastProgramLogLine(), "☆ 区間別運賃検索 : 自=(1021) 至=(1030) 運賃=150円(バス線)"))
        << LastProgramLogLine();
    SearchSectionFare(901, 906, 490, 0);
    EXPECT_TRUE(EndsWith(LastProgramLogLine(),
                         "★ 区間別運賃の検索エラー（区間または駅なし）: 自=901(3) 至=906(-1) 区間=490(4)"))
        << LastProgramLogLine();
    SearchSectionFare(901, 905, 490, 0);
    EXPECT_TRUE(EndsWith(LastProgramLogLine(),
                         "★ 区間別運賃の検索エラー（運賃表不正）: 自=901(3) 至=905(15) 区間=490(4)"))
        << LastProgramLogLine();
    // Ticket 11 with record 0 made valid makes the bus-line ride free, so the line shows 0 yen and
    // an empty label after the trailing space.
    gD.selectedTicket = 11;
    gD.specialTickets[0] = {851, 801, 10, 0, 0, 1};
    SearchSectionFare(901, 903, 490, 0);
    EXPECT_TRUE(EndsWith(LastProgramLogLine(), "☆ 区間別運賃検索 : 自=甲(901) 至=丙(903) 運賃=0円(バス線) "))
        << LastProgramLogLine();
    gD.selectedTicket = 0;
    // With no ticket the other factor applies: 1234 at 90 is 1110.6, cut to 1110.
    gD.otherFareFactor = 90;
    SearchSectionFare(901, 903, 490, 0);
    EXPECT_TRUE(EndsWith(LastProgramLogLine(),
                         "☆ 区間別運賃検索 : 自=甲(901) 至=丙(903) 運賃=1110円(バス線) 1割引"))
        << LastProgramLogLine();
    gC.logLevel = 0;
}

TEST_F(SectionFareTest, FreeRidesOfCircuitAnd18DayTickets) {
    struct Case {
        // Selected ticket 11 uses record 0, 12 record 1 and 14 record 3; ticket names which of the
        // four records is made valid.
        int selected;
        int ticket;     // circuit ticket made valid, -1 none
        int segment;
        int couponStart;
        int grace;
        int fare;
    };
    const Case cases[] = {
        {11, 0, 490, 0, 0, 0},    // circuit ticket 0 on bus line 4
        {11, 0, 491, 0, 0, 1234}, // not on line 7
        {11, -1, 490, 0, 0, 1234}, // not valid today
        {12, 1, 490, 0, 0, 1234}, // ticket 1 has no free bus lines
        {14, 3, 493, 0, 0, 0},    // ticket 3 on line 5
        {14, 3, 490, 0, 0, 1234},
        {18, -1, 492, 803, 0, 0}, // coupon in use today, line 1
        {18, -1, 492, 802, 0, 1234},
        {18, -1, 490, 803, 0, 1234},
        {0, -1, 492, 0, 1, 0},    // the grace after a coupon ended, line 1
        {0, -1, 490, 0, 1, 1234},
    };
    for (const Case& c : cases) {
        // Every record is cleared in each round, so a ticket made valid by an earlier case cannot
        // make a later ride free.
        for (SpecialTicket& t : gD.specialTickets) t = {};
        // Home 57, starting on 801 for 5 days, which covers the fixture's date 803.
        if (c.ticket >= 0) gD.specialTickets[c.ticket] = {57, 801, 5, 0, 0, 1};
        gD.selectedTicket = static_cast<s16>(c.selected);
        gD.eighteenDayTicket.couponStart = static_cast<s16>(c.couponStart);
        gD.eighteenDayGrace = static_cast<s16>(c.grace);
        EXPECT_EQ(SearchSectionFare(901, 903, c.segment, 0), c.fare)
            << "ticket " << c.selected << " segment " << c.segment;
    }
}

TEST_F(SectionFareTest, CircuitAccessRouteOnLine1) {
    // A positive outbound mark makes the ride free, turns into -1 and sets use state 12. A return
    // mark equal to the home station ends the return leg: the ride is free and the mark becomes
    // -1. Any other positive return mark rides free and stays. Marks of 0 or -1 leave the table
    // fare.
    const struct { int selected, k, outbound, ret, home, fare, outboundAfter, retAfter, useState; } cases[] = {
        {11, 0, 5, 0, 57, 0, -1, 0, 12},       // the outbound leg ends here
        {12, 1, 5, 0, 57, 0, -1, 0, 12},
        {11, 0, -1, 851, 851, 0, -1, -1, 0},   // return to home 851 is over
        {11, 0, -1, 30, 57, 0, -1, 30, 0},     // on the return leg
        {11, 0, 0, 0, 57, 1234, 0, 0, 0},      // access route not started: table fare
        {11, 0, -1, -1, 57, 1234, -1, -1, 0},
    };
    for (const auto& c : cases) {
        for (SpecialTicket& t : gD.specialTickets) t = {};
        gD.ticketUseState = 0;
        gD.specialTickets[c.k] = {static_cast<s16>(c.home), 801, 5, static_cast<s16>(c.outbound),
                                  static_cast<s16>(c.ret), 1};
        gD.selectedTicket = static_cast<s16>(c.selected);
        EXPECT_EQ(SearchSectionFare(901, 903, 492, 0), c.fare) << c.outbound << "/" << c.ret;
        EXPECT_EQ(gD.specialTickets[c.k].outboundMark, c.outboundAfter) << c.outbound << "/" << c.ret;
        EXPECT_EQ(gD.specialTickets[c.k].returnMark, c.retAfter) << c.outbound << "/" << c.ret;
        EXPECT_EQ(gD.ticketUseState, c.useState) << c.outbound << "/" << c.ret;
    }
}

TEST_F(SectionFareTest, CouponsOfCircuitTicket2) {
    // Ticket 13 on segment 497 between 1 and 930: with coupons left the ride gets 10 % off once
    // (1000 to 900), each count above 0 drops by one, and the factor is ignored. With no coupon
    // left the factor applies instead; another route keeps the full fare and both counts.
    const struct { int from, to, segment, pair, seg, factor, fare, pairAfter, segAfter; const char* label; } cases[] = {
        {1, 930, 497, 2, 2, 100, 900, 1, 1, "1割引"},  // both coupons used, 10 % off once
        {930, 1, 497, 1, 0, 100, 900, 0, 0, "1割引"},
        {930, 1, 497, 1, 0, 80, 900, 0, 0, "1割引"},   // no factor on top of a coupon
        {1, 930, 497, 0, 0, 80, 800, 0, 0, "2割引"},   // no coupon left: the factor applies
        {901, 903, 490, 2, 2, 100, 1234, 2, 2, ""},    // neither condition holds
    };
    gD.selectedTicket = 13;
    for (const auto& c : cases) {
        gD.pairCouponCount = static_cast<s16>(c.pair);
        gD.segmentCouponCount = static_cast<s16>(c.seg);
        gD.otherFareFactor = static_cast<s16>(c.factor);
        EXPECT_EQ(SearchSectionFare(c.from, c.to, c.segment, 0), c.fare) << c.from << "-" << c.to;
        EXPECT_STREQ(fareDiscountLabel, c.label) << c.from << "-" << c.to;
        EXPECT_EQ(gD.pairCouponCount, c.pairAfter);
        EXPECT_EQ(gD.segmentCouponCount, c.segAfter);
    }
}

TEST_F(SectionFareTest, CouponCountersDropEvenOnAFreeRide) {
    // The grace day makes the line-1 ride free, yet the pair count still drops from 2 to 1 and no
    // label is written.
    gD.selectedTicket = 13;
    gD.pairCouponCount = 2;
    gD.eighteenDayGrace = 1; // free on line 1
    AddSectionFareRow(1, 1, {0, 1000});
    AddSectionFareRow(930, 1, {1000, 0});
    EXPECT_EQ(SearchSectionFare(1, 930, 492, 0), 0);
    EXPECT_EQ(gD.pairCouponCount, 1);
    EXPECT_STREQ(fareDiscountLabel, "");
}

TEST_F(SectionFareTest, FareFactors) {
    // Segment 211 takes the national factor and ignores the other one; the bus segment 490 takes
    // only the other factor. The bus fare is cut down and then raised to a multiple of 10.
    const struct { int segment, national, other, fare; const char* label; } cases[] = {
        {211, 95, 100, 1110, "1割引"}, // 95..99 counts as 90, cut down
        {211, 80, 100, 980, "2割引"},
        {211, 100, 80, 1234, ""},      // the other factor is not for segment 211
        {490, 80, 90, 1110, "1割引"},  // 1110.6 cut to 1110, already a multiple of 10
        {490, 100, 85, 1050, "2割引"},  // 1048.9 cut to 1048, rounded up
        {490, 100, 100, 1234, ""},
    };
    for (const auto& c : cases) {
        gD.nationalFareFactor = static_cast<s16>(c.national);
        gD.otherFareFactor = static_cast<s16>(c.other);
        EXPECT_EQ(SearchSectionFare(901, 903, c.segment, c.segment == 211 ? 4 : 0), c.fare) << c.segment;
        EXPECT_STREQ(fareDiscountLabel, c.label) << c.segment;
    }
}

class TaxiTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Each band gives a day limit in metres, a night limit and the fare; the first row is the
        // starting fare.
        AddBandFareRow(2000, 1600, 470); // flag fall
        AddBandFareRow(2400, 1900, 550);
        AddBandFareRow(2800, 2200, 630);
        AddBandFareRow(3200, 2500, 710);
        AddBandFareRow(3600, 2800, 790);
        AddBandFareRow(4000, 3100, 870);
        SetGameDate(8, 3, 3, 600);
    }
};

TEST_F(TaxiTest, EstimateByTariffOfTheMinute) {
    // Distances in tenths of a kilometre are checked against the limits of the minute's tariff. At
    // 600, 20 (2000 m) is still the first band and 21 the second. At minutes 100 and 1321 the
    // night limits apply, so 17 gives 550 and 20 gives 630; minutes 1320 and 300 still read day
    // limits.
    const struct { int distance, minute, fare; } cases[] = {
        {0, 600, 470}, {20, 600, 470}, {21, 600, 550}, {24, 600, 550}, {25, 600, 630},
        {16, 100, 470}, {17, 100, 550}, {20, 1321, 630}, {20, 1320, 470}, {20, 300, 470},
        {41, 600, 0},  // beyond the bands
    };
    for (const auto& c : cases) {
        gD.minuteOfDay = static_cast<s16>(c.minute);
        EXPECT_EQ(EstimateTaxiFare(c.distance), c.fare) << c.distance << " at " << c.minute;
    }
}

TEST_F(TaxiTest, HugeDistancesFromDamagedDataStayDefined) {
    // Distances near the int maximum give 0 rather than landing in a band, and a meter whose done
    // and new distance pass the maximum gives 0 too.
    EXPECT_EQ(EstimateTaxiFare(2147483647), 0);
    EXPECT_EQ(LookUpNationalFare(2147483647), 0);
    EXPECT_EQ(LookUpSurcharge(2147483647, 1, 1, 1, 2), 0);
    taxiMeter.tariffDistDone[0] = 2147483000;
    taxiMeter.tariffDist[0] = 2000;
    EXPECT_EQ(ComputeTaxiMeterFare(), 0);
}

TEST_F(TaxiTest, MeterByDay) {
    // The meter adds done and new distance for the tariff: 10 done plus 15 new is 25, the 2500 m
    // band at 630, and the sum is kept in meterDistance.
    EXPECT_EQ(ComputeTaxiMeterFare(), 0);
    taxiMeter.tariffDist[0] = 19; // 1.9 km
    EXPECT_EQ(ComputeTaxiMeterFare(), 470);
    taxiMeter.tariffDist[0] = 21;
    EXPECT_EQ(ComputeTaxiMeterFare(), 550);
    EXPECT_EQ(taxiMeter.meterDistance, 21);
    EXPECT_EQ(taxiMeter.tariffNow, 0);
    taxiMeter.tariffDistDone[0] = 10;
    taxiMeter.tariffDist[0] = 15;
    EXPECT_EQ(ComputeTaxiMeterFare(), 630);
    EXPECT_EQ(taxiMeter.meterDistance, 25);
}

TEST_F(TaxiTest, RideFromDayIntoNight) {
    // Started at 21:50 by day; after 22:00 the day tariff holds until the fare steps up.
    gD.minuteOfDay = 1310;
    taxiMeter.tariffDist[0] = 19;
    EXPECT_EQ(ComputeTaxiMeterFare(), 470);
    // Minute 1321 is night, yet a ride begun by day keeps the day tariff until its fare steps to
    // another band.
    gD.minuteOfDay = 1321;
    taxiMeter.tariffDist[0] = 20;
    EXPECT_EQ(ComputeTaxiMeterFare(), 470); // no step: still the day tariff
    EXPECT_EQ(taxiMeter.tariffNow, 0);
    taxiMeter.tariffDist[0] = 23;
    EXPECT_EQ(ComputeTaxiMeterFare(), 550); // steps up: the night tariff from here
    EXPECT_EQ(taxiMeter.tariffNow, 1);
    EXPECT_EQ(taxiMeter.meterCarry, 300);   // 2300 m - 2000 m into the second band
    // 0.2 km more at night: night distance 200 + 1900 (past the second band) + 300 carried
    // = 2400 m, the band of 710; the day column stays at 550; the night column goes on past
    // the flag fall (710 - 550).
    taxiMeter.tariffDist[1] = 2;
    EXPECT_EQ(ComputeTaxiMeterFare(), 550 + 710 - 550);
    EXPECT_EQ(taxiMeter.meterDistance, 25);
}

TEST_F(TaxiTest, NightOnlyAndMismatchedStart) {
    // A ride begun at night reads night limits: 1.7 km passes the 1600 m first band, giving 550.
    gD.minuteOfDay = 100;
    taxiMeter.startTariff = 1;
    taxiMeter.tariffNow = 1;
    taxiMeter.tariffDist[1] = 17;
    EXPECT_EQ(ComputeTaxiMeterFare(), 550);
    // Day distance only on a ride that started at night: no fare.
    taxiMeter = {};
    taxiMeter.startTariff = 1;
    taxiMeter.tariffDist[0] = 10;
    EXPECT_EQ(ComputeTaxiMeterFare(), 0);
    EXPECT_EQ(taxiMeter.meterFare, 0);
}

} // namespace
