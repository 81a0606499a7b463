// A journey saved inside the gates with its charge ticket or route ticket open and
// continued from the slot shows the ticket as the journey that went on without a
// break showed it.
#include <gtest/gtest.h>

#include "common/demo_rides.h"
#include "data/game_state.h"
#include "data/save_game.h"
#include "rules/tickets.h"
#include "shell/program_fixture.h"

namespace {

class ContinueChargeTicketTest : public ProgramTest {};

TEST_F(ContinueChargeTicketTest, TicketPanelShowsTheChargeTicketsDistanceAsBeforeTheSave) {
    ASSERT_NO_FATAL_FAILURE(StartJourneyToSave());
    // The new journey rides the 08:00 limited express from 港野 (851) to 森岡 (82)
    // and stays inside the gates there, its charge ticket open.
    ASSERT_TRUE(RideTrain(DepartureStop(851, 8 * 60, 232, kLimitedExpressTrain), 82, 1));
    gD.actionPanel = InsideStationPanel;
    ASSERT_EQ(gD.chargePathLength, 4);
    EXPECT_EQ(chargeDistanceShown, 450);  // 12.0 + 15.0 + 18.0 km
    const s32 settledDistance = gD.chargeDistance;
    ASSERT_EQ(WriteSaveGame("03"), 0);

    ResetProgramState();
    ASSERT_EQ(Run("continue:03"), 0);
    EXPECT_EQ(gD.currentStation, 82);
    EXPECT_EQ(gD.chargePathLength, 4);
    EXPECT_EQ(chargeDistanceShown, 450);
    // The saved distance of the last settlement is left as it was.
    EXPECT_EQ(gD.chargeDistance, settledDistance);
}

// The route ticket keeps the fare the journey last worked out for it, though a fare
// looked up now would be another: a discount earned since (the excursion discount
// lowers the national fares at a gate) applies from its next ride on, with or
// without a break.
TEST_F(ContinueChargeTicketTest, TicketPanelShowsTheRouteTicketsFareAsBeforeTheSave) {
    ASSERT_NO_FATAL_FAILURE(StartJourneyToSave());
    ASSERT_TRUE(RideTrain(DepartureStop(851, 8 * 60, 232, kLimitedExpressTrain), 82, 1));
    gD.actionPanel = InsideStationPanel;
    const int slot = gD.selectedTicket;
    ASSERT_GE(slot, 1);
    ASSERT_LE(slot, 4);
    EXPECT_EQ(slotDistanceShown[slot], 450);
    const s32 fare = gD.ticketFare[slot];
    gD.nationalFareFactor = 90;
    ASSERT_EQ(WriteSaveGame("03"), 0);

    ResetProgramState();
    ASSERT_EQ(Run("continue:03"), 0);
    EXPECT_EQ(gD.selectedTicket, slot);
    EXPECT_EQ(slotDistanceShown[slot], 450);
    EXPECT_EQ(gD.ticketFare[slot], fare);
}

}  // namespace
