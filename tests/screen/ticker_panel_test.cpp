// The goal badges and the municipality panel with the place panel's heading layout.
#include <cstring>

#include "map_status_fixture.h"

namespace {

class TickerPanelTest : public MapStatusTest {
protected:
    void SetUp() override {
        MapStatusTest::SetUp();
        // Each of these picture slots gets a solid picture whose red channel equals the slot
        // number. A pixel read back from the screen therefore tells which picture was drawn there,
        // e.g. Colour(69, 0, 0) means slot 69.
        for (int slot : {36, 37, 68, 69, 73}) PictureTable[slot] = SolidPicture(54, 28, Colour(slot, 0, 0));
    }
    // Municipality 5 with a name and a second text of the given lengths in characters.
    static void PutMunicipality(int nameChars, int secondChars) {
        // The whole record is zeroed first, so characters left by an earlier case with longer
        // texts cannot widen the panel.
        MunicipalityRecord& r = municipalityTable[5];
        std::memset(&r, 0, sizeof r);
        r.number = 5;
        // Each character takes two bytes. The name starts at byte 0 and the second text at byte
        // 16, so 3 characters fill bytes 0 to 5.
        for (int i = 0; i < nameChars; ++i) std::memcpy(r.name + 2 * i, "\x82\xa0", 2);
        for (int i = 0; i < secondChars; ++i) std::memcpy(r.name + 16 + 2 * i, "\x82\xa2", 2);
    }
    // The right edge (excluded) of the panel's box on row y 80.
    static int PanelRightEdge() {
        // The scan starts at the panel's left edge and walks right while the pixel has the panel
        // fill colour. With no panel drawn it returns 1013 unchanged, which the tests read as "no
        // panel"; the 1400 bound ends the walk.
        int x = 1013;
        while (x < 1400 && ScreenPixel(x, 80) == Colour(255, 247, 160)) ++x;
        return x;
    }
};

// One goal setup and the colours expected at the two badge positions. Black means nothing is drawn
// there.
struct BadgeCase {
    int goal;
    int value;  // traversalRule or lineGoalMode
    int view;
    std::uint32_t at576;
    std::uint32_t at638;
    int y;
};

TEST_F(TickerPanelTest, GoalBadgesByGoalVariant) {
    const std::uint32_t none = Colour(0, 0, 0);
    // The rows trace the variants. Under AllMunicipalities, rule 0 puts picture 73 at the right
    // badge and rule 3 puts picture 69. Under AllLines, mode 1 draws nothing and mode 2 draws
    // picture 36. On the city maps the badges move from y 144 down to 172, and only CityMapA with
    // mode 5 also fills the left position.
    const BadgeCase cases[] = {
        {AllMunicipalities, 0, RegionMap, none, Colour(73, 0, 0), 144},
        {AllMunicipalities, 3, RegionMap, none, Colour(69, 0, 0), 144},
        {AllLines, 1, RegionMap, none, none, 144},
        {AllLines, 2, RegionMap, none, Colour(36, 0, 0), 144},
        {AllLines, 3, CityMapB, none, Colour(37, 0, 0), 172},
        {AllLines, 5, CityMapA, Colour(36, 0, 0), Colour(37, 0, 0), 172},
    };
    for (const BadgeCase& c : cases) {
        KitClearDrawTarget();
        GoalType = c.goal;
        // Both fields take the same value, so one case works whichever field its goal type reads.
        gD.traversalRule = static_cast<s16>(c.value);
        gD.lineGoalMode = static_cast<s16>(c.value);
        gD.mapView = static_cast<s16>(c.view);
        DrawTickerGoalBadgesAndMunicipalityPanel();
        // The pixel is read 4 right of and 2 below the badge corner named by the case, so it lies
        // inside the 54 by 28 picture.
        EXPECT_EQ(c.at576, ScreenPixel(580, c.y + 2)) << c.goal << " " << c.value;
        EXPECT_EQ(c.at638, ScreenPixel(640, c.y + 2)) << c.goal << " " << c.value;
    }
}

TEST_F(TickerPanelTest, EasyModeAndNationalOnlyBadgesMoveUpOnlyOnCityMapA) {
    GoalType = AllLines;
    gD.easyMode = 1;
    gD.nationalOnly = 1;
    const int views[] = {RegionMap, CityMapA, CityMapB};
    // The badges sit 64 pixels higher only on CityMapA (531 against 595).
    const int ys[] = {595, 531, 595};
    for (int i = 0; i < 3; ++i) {
        KitClearDrawTarget();
        gD.mapView = static_cast<s16>(views[i]);
        DrawTickerGoalBadgesAndMunicipalityPanel();
        EXPECT_EQ(Colour(68, 0, 0), ScreenPixel(705, ys[i] + 2)) << views[i];
        EXPECT_EQ(Colour(69, 0, 0), ScreenPixel(835, ys[i] + 2)) << views[i];
    }
}

struct PanelCase {
    int nameChars;
    int secondChars;
    int right;  // 1016 + a + 74
};

TEST_F(TickerPanelTest, PanelWidthFollowsTheLengthsOfTheNames) {
    // A 3-character name keeps the edge at 1210 with a second text of 2 or 4 characters. A second
    // text of 8 or 9 moves it to 1224, and 9 gives no more width than 8. A 5-character name
    // reaches 1224 even with no second text.
    const PanelCase cases[] = {
        {3, 4, 1210}, {3, 8, 1224}, {3, 9, 1224}, {3, 2, 1210}, {5, 4, 1224}, {5, 0, 1224},
    };
    // Station 1 lies in municipality 5, whose record PutMunicipality fills, and is made current so
    // the panel has a place to name.
    PutStation(1, "甲", 2).municipality = 5;
    gD.currentStation = 1;
    for (const PanelCase& c : cases) {
        KitClearDrawTarget();
        PutMunicipality(c.nameChars, c.secondChars);
        DrawTickerGoalBadgesAndMunicipalityPanel();
        EXPECT_EQ(c.right, PanelRightEdge()) << c.nameChars << " " << c.secondChars;
    }
}

struct PlaceCase {
    int situation;
    bool shown;  // the panel of station 1 (area 2) rather than station 2 (area 17)
};

TEST_F(TickerPanelTest, PanelNamesWhereThePlayerIsOrTheNextStopAndSetsTheHeadingLayout) {
    PutStation(1, "甲", 2).municipality = 5;
    PutStation(2, "乙", 17).municipality = 5;
    PutMunicipality(3, 4);
    // Situations at a station (outside the gates, stopped, at the inn) name the current station 1
    // and draw the panel. The moving situations name station 2 through moveFinalDestination, and
    // no panel box appears.
    const PlaceCase cases[] = {
        {OutsideGates, true}, {StoppedAtStation, true}, {AtInn, true},
        {RunningBetweenStations, false}, {PassingPoint, false}, {Walking, false}, {TaxiAtJunction, false},
    };
    for (const PlaceCase& c : cases) {
        KitClearDrawTarget();
        gD.situation = static_cast<s16>(c.situation);
        gD.currentStation = 1;
        gD.moveFinalDestination = 2;
        DrawTickerGoalBadgesAndMunicipalityPanel();
        EXPECT_EQ(c.shown, PanelRightEdge() > 1013) << c.situation;
        // The heading layout follows whether the panel is drawn: rows 0 and 2 sit at 16 and 12
        // with it, and at 46 and 66 without it.
        EXPECT_EQ(c.shown ? 16 : 46, placePanelHeadingY[0]) << c.situation;
        EXPECT_EQ(c.shown ? 12 : 66, placePanelHeadingY[2]) << c.situation;
    }
}

TEST_F(TickerPanelTest, NoPanelUnderTheLineGoal) {
    PutStation(1, "甲", 2).municipality = 5;
    gD.currentStation = 1;
    GoalType = AllLines;
    DrawTickerGoalBadgesAndMunicipalityPanel();
    // Under the line goal the scan never leaves its start, even though the current station has a
    // municipality. Heading row 0 then takes the no-panel value 46.
    EXPECT_EQ(1013, PanelRightEdge());
    EXPECT_EQ(46, placePanelHeadingY[0]);
}

}  // namespace
