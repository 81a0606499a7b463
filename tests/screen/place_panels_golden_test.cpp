// The place-area and ticket panels against stored pictures of their areas, drawn in
// raster mode with the program's fonts. Tolerance: 2 levels per colour channel.
// TK_UPDATE_GOLDEN=1 writes the stored pictures anew.
#include <cstdlib>

#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "golden_check.h"
#include "place_panels_fixture.h"

namespace {

constexpr int kTolerance = 2;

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
    ExpectAreaLikeGolden("place_panel_express", 1012, 0, 1904, 224, kTolerance);
}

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
    ExpectAreaLikeGolden("ride_panel_last_stop", 1012, 0, 1904, 224, kTolerance);
}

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
    ExpectAreaLikeGolden("ticket_panel_route_circuit_charge", 1012, 630, 1904, 1014, kTolerance);
    gD.selectedTicket = 13;
    gD.chargePathLength = 0;
    DrawTicketPanel();
    ExpectAreaLikeGolden("ticket_panel_circuit_selected", 1012, 630, 1904, 1014, kTolerance);
}

}  // namespace
