// Changing from one express to another inside the gates on the demo region's main
// and east lines: the charge ticket of the first train is settled with the seat it
// was bought with, and the second train is charged for the seat or berth chosen for
// it, the same as when the traveller leaves the gates between the two trains.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/demo_rides.h"
#include "common/master_data_writer.h"
#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "rules/gates.h"

namespace {

// Seats and berths as the charge ticket records them.
constexpr int kNonReserved = 0;
constexpr int kReserved = 1;
constexpr int kGreen = 3;
constexpr int kTwoTierBSleeper = 7;

constexpr int At(int hour, int minute) { return hour * 60 + minute; }

// A train by its departure (station, time, next station, class), where the ride on
// it ends and the seat taken.
struct Train {
    int station, departure, next, trainClass, destination, seat;
};

struct Trip {
    const char* name;
    std::vector<Train> trains;
    std::vector<int> charges;  // yen settled for each train's charge ticket
};

class ExpressChangeTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        ASSERT_EQ(LoadDemoMasterData(TK_DEMO_DATA), 0);
        std::memcpy(&loaded_, &gD, sizeof gD);
    }

    // The trip from outside the gates on 5 September, on the journey as the data
    // begins it; each train's charges in turn.
    std::vector<int> Travel(const Trip& trip, bool exitBetween) {
        std::memcpy(&gD, &loaded_, sizeof gD);
        SetGameDate(9, 5, 1, At(5, 0));
        SetMoney(100000);
        gD.situation = OutsideGates;
        gD.gateState = 0;
        gD.currentStation = static_cast<s16>(trip.trains.front().station);
        ClearProgramLog();
        std::vector<int> charges;
        for (std::size_t i = 0; i < trip.trains.size(); ++i) {
            const Train& t = trip.trains[i];
            if (i > 0 && exitBetween) charges.push_back(LeaveTheGates());
            const int stop = DepartureStop(t.station, t.departure, t.next, t.trainClass);
            EXPECT_GT(stop, 0) << trip.name << ": no train leaves " << t.station << " at " << t.departure;
            EXPECT_TRUE(RideTrain(stop, t.destination, t.seat)) << trip.name << ": train " << i;
            if (i > 0 && !exitBetween) charges.push_back(TakeCharges());
        }
        charges.push_back(LeaveTheGates());
        return charges;
    }

    static int LeaveTheGates() {
        ExitGate(gD.currentStation, gD.currentSegment, 0);
        gD.situation = OutsideGates;
        return TakeCharges();
    }

    // The yen of the charge-ticket settlements since the last call: every journal
    // line goes to the program log too, which is emptied.
    static int TakeCharges() {
        char name[64];
        std::snprintf(name, sizeof name, "%sX.log", productCodeCopy);
        std::ifstream log(name, std::ios::binary);
        int total = 0;
        std::string line;
        while (std::getline(log, line)) {
            if (line.find("料金券精算（") == std::string::npos) continue;
            const std::size_t yen = line.rfind(" 円");
            const std::size_t digits = line.find_last_not_of("0123456789", yen - 1) + 1;
            total += std::stoi(line.substr(digits, yen - digits));
        }
        ClearProgramLog();
        return total;
    }

    ProcessStateGuard guard_;
    GameState loaded_;
};

// In September (a reserved express seat from a station above 850 costs 200 yen more
// before it). The rules look at the trains' stops, classes and seats, not at the
// hours between the trains.
const Trip kTrips[] = {
    {"limited express reserved 港野-森岡, express reserved 森岡-東端",
     {{851, At(8, 0), 232, kLimitedExpressTrain, 82, kReserved},
      {82, At(10, 52), 237, kExpressTrain, 239, kReserved}},
     {1000, 500}},
    {"express 東端-森岡, limited express green 森岡-湖畔",
     {{239, At(15, 10), 110, kExpressTrain, 82, kNonReserved},
      {82, At(8, 33), 101, kLimitedExpressTrain, 236, kGreen}},
     {300, 800 + 1600}},
    {"express 東端-森岡, night train B sleeper 森岡-湖畔",
     {{239, At(15, 10), 110, kExpressTrain, 82, kNonReserved},
      {82, At(25, 30), 101, kSleeperLimitedExpressTrain, 236, kTwoTierBSleeper}},
     {300, 800 + 5000}},
    {"express 港野-森岡, local 森岡-桜台, express 桜台-森岡, limited express reserved 森岡-港野",
     {{851, At(10, 0), 232, kExpressTrain, 82, kNonReserved},
      {82, At(11, 0), 237, kLocalTrain, 237, kNonReserved},
      {237, At(15, 44), 82, kExpressTrain, 82, kNonReserved},
      {82, At(17, 6), 233, kLimitedExpressTrain, 851, kReserved}},
     {300, 0, 300, 1000}},
};

TEST_F(ExpressChangeTest, EachTrainIsChargedForItsOwnSeatWithOrWithoutAGateExitBetween) {
    for (const Trip& trip : kTrips) {
        EXPECT_EQ(Travel(trip, false), trip.charges) << trip.name << ", inside the gates";
        EXPECT_EQ(Travel(trip, true), trip.charges) << trip.name << ", through the gates";
    }
}

}  // namespace
