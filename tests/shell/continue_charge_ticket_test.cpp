// A journey saved inside the gates with its charge ticket open and continued from
// the slot shows the charge ticket as the journey that went on without a break
// showed it.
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

}  // namespace
