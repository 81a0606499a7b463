/*
 * Draws the remaining-list panel for each type from -1 to 8 over zeroed municipality and route
 * challenge tables, with circuit places 1 to 26 marked visited.
 */
#include "assets/remaining_list_panel.h"

#include <cstring>

#include <gtest/gtest.h>

#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/master_tables.h"

namespace {

class RemainingListPanelTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        std::memset(static_cast<void*>(municipalityTable), 0, sizeof(MunicipalityRecord) * kMunicipalityCapacity);
        std::memset(static_cast<void*>(routeChallengeTable), 0, sizeof(RouteChallenge) * kRouteChallengeCapacity);
        for (int i = 1; i <= 26; ++i) gD.circuitPlaceVisited[i] = 801; // every destination seen
    }
};

TEST_F(RemainingListPanelTest, DrawingComputesWithoutFailing) {
    PutStation(3, "駅三");
    // No drawn output is compared, so the test fails only if a call crashes or a fixture assertion
    // fails.
    for (int type = -1; type <= 8; ++type) DrawRemainingListPanel(type, 100, 200, 3);
}

} // namespace
