// The place-area and ticket panels against stored pictures of their areas, drawn in
// raster mode with the program's fonts. Tolerance: 2 levels per colour channel.
// TK_UPDATE_GOLDEN=1 writes the stored pictures anew.
#include <cstdlib>

#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "place_panels_fixture.h"

namespace {

// The largest difference allowed in any one colour channel between the drawn area and the stored
// picture.
constexpr int kTolerance = 2;

// Compares the area (x1, y1)-(x2, y2) of the back buffer with tests/screen/golden/<name>.png.
void CompareAreaWithGolden(const char* name, int x1, int y1, int x2, int y2) {
    // Width and height are x2-x1 and y2-y1. The copied picture must match the stored one in
    // exactly these sizes.
    const int w = x2 - x1;
    const int h = y2 - y1;
    const int area = KitMakeScreen(w, h, 0);
    ASSERT_GT(area, 0);
    KitSetDrawTarget(KitBackBuffer());
    ASSERT_EQ(0, KitCopyTargetArea(x1, y1, x2, y2, area));
    const std::string path = std::string(TK_SOURCE_DIR) + "/tests/screen/golden/" + name + ".png";
    // Only the exact value "1" rewrites the stored picture. The function then returns without
    // comparing, so a rewrite always passes.
    const char* update = std::getenv("TK_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_EQ(0, KitSavePicturePng(area, path.c_str()));
        return;
    }
    const int golden = KitLoadPicture(path.c_str());
    ASSERT_GT(golden, 0) << "missing " << path << " (TK_UPDATE_GOLDEN=1 makes it)";
    int gw = 0;
    int gh = 0;
    KitGetPictureSize(golden, &gw, &gh);
    // A size mismatch stops the test before the pixel loop reads the stored picture out of its
    // bounds.
    ASSERT_EQ(w, gw);
    ASSERT_EQ(h, gh);
    int worst = 0;
    int worstX = 0;
    int worstY = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t a = 0;
            std::uint32_t b = 0;
            KitGetPicturePixel(area, x, y, &a);
            KitGetPicturePixel(golden, x, y, &b);
            // Shifts 0, 8 and 16 take the three low bytes of each pixel; the top byte is not
            // compared. Because the test is strictly greater, the first pixel with the worst
            // difference is the one reported.
            for (int s = 0; s < 24; s += 8) {
                const int d = std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
                if (d > worst) {
                    worst = d;
                    worstX = x;
                    worstY = y;
                }
            }
        }
    }
    EXPECT_LE(worst, kTolerance) << name << " at (" << worstX << ", " << worstY << ")";
}

// Paints the whole 1920x1024 back buffer one pale blue, so any pixels the panels leave untouched
// match the stored pictures. It also adds stations 57 to 60 and station 100, which has its sign
// line.
class PanelGoldenTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        KitSetDrawTarget(KitBackBuffer());
        KitDrawBox(0, 0, 1920, 1024, Colour(200, 214, 230), 1);
        PutStation(57, "札幌", 5);
        PutStation(58, "苗穂", 5);
        PutStation(59, "白石", 5);
        PutStation(60, "厚別", 5);
        PutStation(100, "旭川", 20);
        SetSignLine(100, "あさひかわ");
    }
};

// Station 100 with excursion 6, waiting inside the gates for stop 5. That stop is the class-3
// "ライラック" to station 57 at 01:05, on plan 14 (reserved seat).
TEST_F(PanelGoldenTest, PlacePanelWithAChosenExpress) {
    stationTable[100].excursionNumber = 6;
    PutNamedTrain(7, "ライラック", 3);
    StopRecord& s = PutStop(5);
    s.trainClass = 3;
    s.trainRecord = 7;
    s.departureMinute = 1505;
    s.destination = 57;
    gD.currentStation = 100;
    gD.situation = InsideGates;
    gD.boardingWait = 5;
    gD.plannedSegment = 20;
    gD.plannedRestState = 14;
    gD.restState = 0;
    DrawPlacePanel();
    CompareAreaWithGolden("place_panel_express", 1012, 0, 1904, 224);
}

// The ride panel on a train numbered 21234 with no train record, running from station 59 towards
// 100. Station 100 is both the next stop and the final destination.
TEST_F(PanelGoldenTest, RidePanelTowardsTheLastStop) {
    StopRecord& s = PutStop(5);
    s.trainNumber = 21234;
    s.trainRecord = -1;
    s.destination = 100;
    gD.situation = RunningBetweenStations;
    gD.moveFinalDestination = 100;
    gD.moveOrigin = 59;
    gD.nextStation = 100;
    gD.boardingWait = 5;
    gD.plannedSegment = 20;
    gD.followingStops[0] = 6;
    gD.trainArrivesHere = 0;
    gD.restState = 13;
    DrawRidePanel();
    CompareAreaWithGolden("ride_panel_last_stop", 1012, 0, 1904, 224);
}

// Draws a journal line and route ticket 1: 30 stations cycling through 57 to 60, valid 2 days,
// fare 1500. It also draws a circuit ticket in special slot 2 and a six-station charge path. The
// second picture selects ticket 13 with no charge path.
TEST_F(PanelGoldenTest, TicketPanelWithRouteCircuitAndChargeTickets) {
    std::snprintf(gD.journal.texts[3], sizeof gD.journal.texts[3], "%s", "07/23 10:00 乗車券を精算しました");
    gD.journal.colors[3] = MakeColor(8, 64, 64);
    for (int i = 0; i < 30; ++i) gD.pathStations[1][i] = static_cast<s16>(57 + i % 4);
    gD.pathLength[1] = 30;
    gD.startDate[1] = 723;
    gD.validityDays[1] = 2;
    gD.ticketFare[1] = 1500;
    slotDistanceShown[1] = 1234;
    openRouteTicketCount = 2;
    gD.selectedTicket = 1;
    gD.specialTickets[2] = {57, 720, 10, -1, 0, 1};
    for (int i = 0; i < 6; ++i) gD.chargePathStations[i] = static_cast<s16>(57 + i % 4);
    gD.chargePathLength = 6;
    gD.chargeFare = 1200;
    chargeDistanceShown = 456;
    gD.currentStation = 58;
    DrawTicketPanel();
    CompareAreaWithGolden("ticket_panel_route_circuit_charge", 1012, 630, 1904, 1014);
    gD.selectedTicket = 13;
    gD.chargePathLength = 0;
    DrawTicketPanel();
    CompareAreaWithGolden("ticket_panel_circuit_selected", 1012, 630, 1904, 1014);
}

}  // namespace
