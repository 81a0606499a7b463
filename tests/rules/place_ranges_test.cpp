/*
 * Pins the place-number ranges and fixed place numbers of place_ranges. Each range predicate is
 * called through a function pointer from one table, at its bounds and one past each, including the
 * gaps between groups with two ranges. The second test checks the named constants and the seven
 * ferry stamp places in order.
 */
#include "rules/place_ranges.h"

#include <gtest/gtest.h>

namespace {

using namespace place_ranges;

// Each group at its bounds and one past them.
TEST(PlaceRanges, GroupsAtTheirBounds) {
    // Column tickets cover 1 to 811 and 851 to 880, private progress covers 231 alone and 501 to
    // 545, and the pier test accepts only 1 and 851 of the numbers tried.
    const struct {
        const char* group;
        bool (*in)(int);
        int number;
        bool expected;
    } cases[] = {
        {"column ticket", IsColumnTicketPlace, 0, false},   {"column ticket", IsColumnTicketPlace, 1, true},
        {"column ticket", IsColumnTicketPlace, 810, true},  {"column ticket", IsColumnTicketPlace, 811, true},
        {"column ticket", IsColumnTicketPlace, 812, false}, {"column ticket", IsColumnTicketPlace, 850, false},
        {"column ticket", IsColumnTicketPlace, 851, true},  {"column ticket", IsColumnTicketPlace, 880, true},
        {"column ticket", IsColumnTicketPlace, 881, false}, {"ferry", IsFerryPlace, 1060, false},
        {"ferry", IsFerryPlace, 1061, true},                {"ferry", IsFerryPlace, 1070, true},
        {"ferry", IsFerryPlace, 1071, false},               {"junction", IsJunctionPlace, 1070, false},
        {"junction", IsJunctionPlace, 1071, true},          {"junction", IsJunctionPlace, 1100, true},
        {"junction", IsJunctionPlace, 1101, false},         {"pier", IsRailwayFerryPier, 0, false},
        {"pier", IsRailwayFerryPier, 1, true},              {"pier", IsRailwayFerryPier, 2, false},
        {"pier", IsRailwayFerryPier, 850, false},           {"pier", IsRailwayFerryPier, 851, true},
        {"pier", IsRailwayFerryPier, 852, false},           {"private", IsPrivateProgressSegment, 230, false},
        {"private", IsPrivateProgressSegment, 231, true},   {"private", IsPrivateProgressSegment, 232, false},
        {"private", IsPrivateProgressSegment, 500, false},  {"private", IsPrivateProgressSegment, 501, true},
        {"private", IsPrivateProgressSegment, 545, true},   {"private", IsPrivateProgressSegment, 546, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.in(c.number), c.expected) << c.group << " " << c.number;
}

TEST(PlaceRanges, PlacesWithAMeaningOfTheirOwn) {
    // 851 and 811 are also bounds in the table above, and the stamp places run 1062 to 1069
    // without 1063.
    EXPECT_EQ(kStartStation, 851);
    EXPECT_EQ(kFerryPlace, 1061);
    EXPECT_EQ(kFerryJunctionPlace, 160);
    EXPECT_EQ(kReducedAdmissionPlace, 811);
    const int stamps[7] = {1062, 1064, 1065, 1066, 1067, 1068, 1069};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(kFerryStampPlaces[i], stamps[i]) << i;
}

}  // namespace
