// The station balloon: when it shows, where it stands, and the compass of the
// segments that leave the station.
#include "map_status_fixture.h"

namespace {

// Fixture in which every test draws the balloon of hoveredStation and reads screen pixels back.
// SetUp puts a 252x124 picture with two colours into PartsCutouts[13]. A sampled pixel then shows
// whether the balloon was drawn at all and, from the colour at its top, whether it stands upright
// or turned over.
class BalloonTest : public MapStatusTest {
protected:
    void SetUp() override {
        MapStatusTest::SetUp();
        // A balloon picture whose top half is red and bottom half blue.
        std::vector<std::uint32_t> pixels(252 * 124);
        for (int y = 0; y < 124; ++y) {
            // Rows 0 to 61 take the first colour and rows 62 to 123 the second, so the split falls
            // exactly at half of the 124 rows.
            for (int x = 0; x < 252; ++x) pixels[y * 252 + x] = y < 62 ? 0xFFFF0000u : 0xFF0000FFu;
        }
        PartsCutouts[13] = KitCreatePictureFromPixels(252, 124, pixels.data(), 252, 1);
    }
    // Station 10 at (x, y) with its stamp pressed.
    StationRecord& PutStampedStation(int x, int y) {
        // The station number is always 10, the number each test puts in hoveredStation. The
        // reference is returned so tests can read back mapX and mapY.
        StationRecord& s = PutStation(10, "駅");
        s.mapX = static_cast<std::int16_t>(x);
        s.mapY = static_cast<std::int16_t>(y);
        // A stamp on the station is what lets the balloon show in most tests.
        // PassedThroughStationShowsNoBalloon clears it to test the gotOff threshold on its own.
        gD.stamped[10] = 1;
        return s;
    }
    // A neighbour at (x, y) joined to station 10 by segment n as the station's
    // first segment.
    void PutNeighbour(int n, int place, int x, int y) {
        StationRecord& o = PutStation(place, "隣");
        o.mapX = static_cast<std::int16_t>(x);
        o.mapY = static_cast<std::int16_t>(y);
        PutSegment(n, 10, place, 1, 50);
        // Slot 0 of both arrays is overwritten, so each call replaces the station's first
        // neighbour rather than adding one.
        stationTable[10].neighbours[0] = static_cast<std::int16_t>(place);
        stationTable[10].neighbourSegments[0] = static_cast<std::int16_t>(n);
    }
};

TEST_F(BalloonTest, PassedThroughStationShowsNoBalloon) {
    StationRecord& s = PutStampedStation(200, 300);
    gD.stamped[10] = 0;
    gD.gotOff[10] = 10;  // a railway station counts from 11
    hoveredStation = 10;
    DrawStationBalloon();
    // With room above, the balloon's top-left corner sits at mapX + 18, mapY - 24, which for (200,
    // 300) is (218, 276). Going 5 pixels inward reaches the red half at (223, 281). Black there
    // means nothing was drawn, and later tests sample (223, 281) directly.
    EXPECT_EQ(Colour(0, 0, 0), ScreenPixel(s.mapX + 18 + 5, s.mapY - 24 + 5));
    gD.gotOff[10] = 11;
    DrawStationBalloon();
    EXPECT_EQ(Colour(255, 0, 0), ScreenPixel(s.mapX + 18 + 5, s.mapY - 24 + 5));
}

TEST_F(BalloonTest, OtherPlacesCountAsGotOffFromOne) {
    StationRecord& s = PutStation(900, "停");
    s.mapX = 200;
    s.mapY = 300;
    gD.gotOff[900] = 1;
    hoveredStation = 900;
    DrawStationBalloon();
    EXPECT_EQ(Colour(255, 0, 0), ScreenPixel(223, 281));
}

struct PlacementCase {
    int stationY;
    std::uint32_t topLeft;  // at (X + 5, 905): upright red, upside down blue
};

TEST_F(BalloonTest, NearTheBottomTheBalloonStopsAtY900AndTurnsOverBelow986) {
    // A station at y 950 gives 950 - 24 = 926, yet the top is still sampled at 905 = 900 + 5, so
    // the balloon is held at y 900. At 986 it is still upright and red. From 987 it is turned
    // over, so its blue half comes first. The compass box keeps its colour in all three cases.
    const PlacementCase cases[] = {{950, Colour(255, 0, 0)}, {986, Colour(255, 0, 0)}, {987, Colour(0, 0, 255)}};
    for (const PlacementCase& c : cases) {
        KitClearDrawTarget();
        PutStampedStation(200, c.stationY);
        hoveredStation = 10;
        DrawStationBalloon();
        EXPECT_EQ(c.topLeft, ScreenPixel(218 + 5, 905)) << c.stationY;
        EXPECT_EQ(Colour(248, 248, 216), ScreenPixel(218 + 141, 913)) << c.stationY;  // the compass box
    }
}

TEST_F(BalloonTest, SpokeKeepsTheMajorComponentAndScalesTheMinorOne) {
    PutStampedStation(200, 300);
    PutNeighbour(5, 11, 210, 304);  // dx 30, dy 12
    hoveredStation = 10;
    DrawStationBalloon();
    // Compass centre: balloon corner (218, 276) plus 190 across and 62 down gives (408, 338). The
    // centre pixel itself is a darker grey than the spokes.
    const int mx = 218 + 190;
    const int my = 276 + 62;
    EXPECT_EQ(Colour(128, 128, 128), ScreenPixel(mx + 30, my + 19));
    EXPECT_EQ(Colour(64, 64, 64), ScreenPixel(mx, my));
}

TEST_F(BalloonTest, SpokeOfAFarNeighbourIsLimitedTo48) {
    PutStampedStation(200, 300);
    // The neighbour lies 100 map units to the left. The spoke is cut to 48 pixels, so (360, 338)
    // is its last pixel on the centre row.
    PutNeighbour(5, 11, 100, 300);
    hoveredStation = 10;
    DrawStationBalloon();
    EXPECT_EQ(Colour(128, 128, 128), ScreenPixel(408 - 48, 338));
}

struct SpokeCase {
    int segment;
    int mode;
    int progress;
    std::uint32_t colour;  // half-way along the spoke
};

TEST_F(BalloonTest, SpokeColourFollowsTheSegmentAndTheLineGoalMode) {
    // Every neighbour sits at (300, 300), far enough to the right for a full 48-pixel spoke. The
    // pixel 24 to the right of the centre is therefore half-way along it. Its colour depends on
    // the segment, on segmentProgress and on lineGoalMode. Under LineGoalRemainderTwo a progress
    // of 1 still gives grey, and only 2 gives the ridden colour. Where a case expects the box
    // colour, no spoke was drawn.
    const SpokeCase cases[] = {
        {5, LineGoalAnyRide, 0, Colour(224, 224, 224)},
        {5, LineGoalAnyRide, 1, Colour(103, 201, 74)},
        {5, LineGoalRemainderTwo, 1, Colour(128, 128, 128)},
        {5, LineGoalRemainderTwo, 2, Colour(103, 201, 74)},
        {325, LineGoalAnyRide, 0, Colour(248, 248, 216)},  // left out until ridden
        {325, LineGoalAnyRide, 1, Colour(3, 193, 61)},
        {250, LineGoalAnyRide, 1, Colour(136, 204, 79)},
        {231, LineGoalAnyRide, 0, Colour(224, 224, 224)},
        {231, LineGoalAnyRide, 1, Colour(103, 201, 74)},
        {510, LineGoalAnyRide, 1, Colour(248, 248, 216)},  // city lines have no spoke
    };
    for (const SpokeCase& c : cases) {
        // The world is reset for each case so that a segment or progress value from one case
        // cannot colour the spoke of the next.
        ResetRulesWorld();
        KitClearDrawTarget();
        PutStampedStation(200, 300);
        PutNeighbour(c.segment, 11, 300, 300);
        gD.lineGoalMode = static_cast<s16>(c.mode);
        gD.segmentProgress[c.segment] = static_cast<s16>(c.progress);
        hoveredStation = 10;
        DrawStationBalloon();
        EXPECT_EQ(c.colour, ScreenPixel(408 + 24, 338)) << "segment " << c.segment << " progress " << c.progress;
    }
}

TEST_F(BalloonTest, NeighbourOnTheStationItselfLeavesItsSpokeOut) {
    PutStampedStation(200, 300);
    // A neighbour on the station's own point gives a spoke of zero length, so even 8 pixels right
    // of the centre shows the box colour.
    PutNeighbour(5, 11, 200, 300);
    hoveredStation = 10;
    DrawStationBalloon();
    EXPECT_EQ(Colour(248, 248, 216), ScreenPixel(408 + 8, 338));
}

TEST_F(BalloonTest, FerryBalloonNeedsAStampAtOneOfItsPlaces) {
    // Places 1061 to 1070 share one map point and act as one ferry group. A stamp at 1063 is not
    // enough, but a stamp at 1069 makes the balloon of 1061 show.
    for (int p = 1061; p <= 1070; ++p) {
        StationRecord& s = PutStation(p, "船");
        s.mapX = 200;
        s.mapY = 300;
    }
    hoveredStation = 1061;
    gD.stamped[1063] = 1;  // not one of the group's stamp places
    DrawStationBalloon();
    EXPECT_EQ(Colour(0, 0, 0), ScreenPixel(223, 281));
    gD.stamped[1069] = 1;
    DrawStationBalloon();
    EXPECT_EQ(Colour(255, 0, 0), ScreenPixel(223, 281));
}

}  // namespace
