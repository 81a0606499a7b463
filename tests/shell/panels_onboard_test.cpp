// The on-board panel: getting off with the fare of rides off the national railway,
// the mark to get off, the change of train part, the shower and the stamp on board.
#include <string>

#include <gtest/gtest.h>

#include "assets/layout.h"
#include "common/ride_fixture.h"
#include "common/rules_fixture.h"
#include "common/ticket_fixture.h"
#include "common/timetable_fixture.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "panel_fixture.h"
#include "rules/scene_music.h"
#include "shell/dialogs.h"
#include "shell/panels.h"

namespace {

// StandAt puts the traveller at a station stop with the on-board panel (mode 3, 3, 0). It also
// sets many ride words to non-zero values: train 4, boarding wait 1, rest state 14, the stamp
// offer 41 in slot 3 and others. Tests can then see which of them getting off clears.
class OnBoardPanelTest : public PanelTest {
protected:
    // Standing in a station at the end of a ride from `start` to `here` on `segment`.
    void StandAt(int here, int start, int segment) {
        SetMode(3, 3, 0);
        gD.currentStation = static_cast<s16>(here);
        gD.rideStartStation = static_cast<s16>(start);
        gD.currentSegment = static_cast<s16>(segment);
        gD.plannedSegment = static_cast<s16>(segment);
        gD.rideClass = 3;
        gD.gateState = 1;
        gD.currentTrain = 4;
        gD.currentTrainNumber = 0;
        gD.boardingWait = 1;
        gD.followingStops[0] = 2;
        gD.trainNextStation = static_cast<s16>(here);
        gD.moveStartMinute = 500;
        gD.arrivalMinute = 600;
        gD.restState = 14;
        gD.shopVisitCounted = 1;
        gD.firstTicketStampDone = 1;
        gD.chargeSeatClass = 2;
        gD.confirmWord = 2;
        onBoardStampStation = 41;
        onBoardStampSlot = 3;
    }

    int Money() const { return gD.money; }
};

// Key 49 ('1') here means getting off. At the boarding place of the ship line, a section fare of
// 9990 costs a 2400 fee and 10000 costs 4400. The fee goes to the ticker and the journal under the
// line's name, followed by the cancellation line. The mode is reset to 0, 0, 0.
TEST_F(OnBoardPanelTest, ShipGivenUpWhereItWasBoardedCostsTheRefundFee) {
    struct Case {
        int sectionFare;
        int fee;
    };
    const Case cases[] = {{9990, 2400}, {10000, 4400}};
    for (const Case& c : cases) {
        BuildPanelWorld();
        PutLine(5, "青函航路");
        PutSegment(301, 302, 303, 5, 400);
        AddSectionFareRow(302, 5, {0});
        AddSectionFareRow(303, 5, {c.sectionFare});
        StandAt(302, 302, 301);
        gD.trainNextStation = 303;
        Press(49);
        EXPECT_EQ(Money(), 100000 - c.fee) << c.sectionFare;
        EXPECT_EQ(TickerText(0), "函館-大間 間の払戻手数料は " + std::to_string(c.fee) + " 円でした");
        EXPECT_EQ(gD.ticker.colors[0], MakeColor(240, 96, 0));
        EXPECT_EQ(JournalText(JournalCount() - 1),
                  "07/23 10:00 個別運賃精算(払戻手数料)　函館 - 大間 間　　 " + std::to_string(c.fee) + " 円（青函航路）");
        EXPECT_EQ(TickerText(1), "10:00 移動を取り消しました(函館)");
        EXPECT_EQ(CurrentMode(), (Mode{0, 0, 0}));
        EXPECT_EQ(gD.chargeSeatClass, 0);
        EXPECT_EQ(gD.rideClass, 0);
    }
}

TEST_F(OnBoardPanelTest, FerryGivenUpWhereItWasBoardedCostsNothing) {
    // Giving up segment 283 at its boarding place takes no money and writes no journal entry; only
    // the cancellation line appears.
    StandAt(302, 302, 283);  // class 2
    Press(49);
    EXPECT_EQ(Money(), 100000);
    EXPECT_EQ(JournalCount(), 0);
    EXPECT_EQ(TickerText(0), "10:00 移動を取り消しました(函館)");
    EXPECT_EQ(gD.chargeSeatClass, 0);
}

TEST_F(OnBoardPanelTest, BusFareIsLookedUpOnTheLineOfTheTrainNumber) {
    PutLine(1, "本線");
    PutLine(12, "路線バス");
    AddSectionFareRow(43, 12, {0});
    AddSectionFareRow(820, 12, {350});
    StandAt(820, 43, 400);  // class 5
    gD.currentTrainNumber = 1203;
    Press(49);
    EXPECT_EQ(Money(), 100000 - 350);
    EXPECT_EQ(TickerText(0), "太平-バス停 間の運賃は 350 円でした ");
    EXPECT_EQ(JournalText(JournalCount() - 1), "07/23 10:00 個別運賃精算　太平 - バス停 間　　  350 円（路線バス）");
    EXPECT_EQ(gD.journal.colors[JournalCount() - 1], MakeColor(160, 64, 0));
    EXPECT_EQ(TickerText(1), "10:00 バス停 に到着しました");
    EXPECT_EQ(gD.ticker.colors[1], MakeColor(5, 145, 47));
    EXPECT_EQ(CurrentMode(), (Mode{0, 0, 0}));
}

TEST_F(OnBoardPanelTest, GettingOffClearsTheRideWords) {
    PutLine(12, "路線バス");
    AddSectionFareRow(43, 1, {0});
    AddSectionFareRow(820, 1, {200});
    StandAt(820, 43, 400);
    Press(49);
    EXPECT_EQ(gD.currentSegment, 0);
    EXPECT_EQ(gD.moveStartMinute, 0);
    EXPECT_EQ(gD.arrivalMinute, 0);
    EXPECT_EQ(gD.currentTrain, -1);
    EXPECT_EQ(gD.boardingWait, 0);
    EXPECT_EQ(gD.followingStops[0], 0);
    EXPECT_EQ(gD.trainNextStation, 0);
    EXPECT_EQ(gD.plannedSegment, 0);
    EXPECT_EQ(gD.restState, 0);
    EXPECT_EQ(gD.shopVisitCounted, 0);
    EXPECT_EQ(gD.firstTicketStampDone, 0);
    EXPECT_EQ(gD.confirmWord, 1);
    EXPECT_EQ(onBoardStampStation, -1);
    EXPECT_EQ(onBoardStampSlot, -1);
    EXPECT_EQ(gD.rideStartStation, 0);
    EXPECT_EQ(gD.slowDownMinutes, 7);
    EXPECT_EQ(gD.bgmRequest, PickStationBgm(820));
    EXPECT_EQ(Money(), 100000 - 200);
}

// At 新川 after a class-1 ride from 桑園, getting off leaves the traveller inside the gates on panel
// 2. Alight marks the charge as awaiting a train and clears the ride class, and no money is taken.
TEST_F(OnBoardPanelTest, NationalRideEndsInsideTheGatesAndAlights) {
    SetChargePath({{40, 0, 0}, {41, 101, 0}}, 1, 0);
    StandAt(41, 40, 101);
    gD.rideClass = 1;
    Press(49);
    EXPECT_EQ(CurrentMode(), (Mode{1, 2, 0}));
    EXPECT_EQ(gD.chargeAwaitingTrain, 1);  // Alight saw the express ride
    EXPECT_EQ(gD.rideClass, 0);
    EXPECT_EQ(Money(), 100000);
    EXPECT_EQ(TickerText(0), "10:00 新川 に到着しました");
}

// Getting off where the ride began gives the cancellation line instead. Alight is not reached, so
// the charge is not marked and ride class 1 stays.
TEST_F(OnBoardPanelTest, NationalRideCancelledWhereItBeganDoesNotAlight) {
    SetChargePath({{40, 0, 0}, {41, 101, 0}}, 1, 0);
    StandAt(40, 40, 101);
    gD.rideClass = 1;
    Press(49);
    EXPECT_EQ(CurrentMode(), (Mode{1, 2, 0}));
    EXPECT_EQ(gD.chargeAwaitingTrain, 0);
    EXPECT_EQ(gD.rideClass, 1);
    EXPECT_EQ(TickerText(0), "10:00 移動を取り消しました(桑園)");
}

TEST_F(OnBoardPanelTest, KeyOneWhileRunningTogglesTheMarkToGetOff) {
    // While running (situation 4), key 1 toggles mark 1. The first press sets it, clears mark 5
    // and sets confirmWord to 2. The second press clears it and sets confirmWord to 1. Each press
    // logs an input line.
    SetMode(4, 3, 0);
    gD.keypadMarks[5] = 1;
    Press(49);
    EXPECT_EQ(gD.keypadMarks[1], 1);
    EXPECT_EQ(gD.keypadMarks[5], 0);
    EXPECT_EQ(gD.confirmWord, 2);
    Press(49);
    EXPECT_EQ(gD.keypadMarks[1], 0);
    EXPECT_EQ(gD.confirmWord, 1);
    EXPECT_EQ(InputLines().size(), 2u);
    EXPECT_EQ(gD.situation, 4);
}

class TrainPartTest : public OnBoardPanelTest {
protected:
    // Three parts under one key; the third (entry 2) runs on with its next stop
    // leaving at `nextDeparture`.
    void SetUpParts(int count, int nextDeparture) {
        // Three records leave 40, and the third is followed by a stop at 43 whose arriving key 203
        // ties it to that record. sameKeyTrains lists records 1 and 2 and, only when count is 3,
        // the third. Count 2 leaves that slot at 0.
        ClearTimetable();
        AddStop(40, 201, 41, 101, 600, 8);
        AddStop(40, 202, 42, 102, 600, 8);
        AddStop(40, 203, 43, 107, 600, 9);
        const int third = LastStopIndex();
        StopRecord& next = AddStop(43, 204, 45, 531, nextDeparture, 9);
        next.arrivingKey = 203;
        next.destination = 43;
        sameKeyTrainCount = static_cast<std::int16_t>(count);
        sameKeyTrains.stops[0] = 1;
        sameKeyTrains.stops[1] = 2;
        sameKeyTrains.stops[2] = count > 2 ? static_cast<std::int16_t>(third) : 0;
        SetMode(3, 3, 0);
        gD.arrivalMinute = 600;
        gD.currentTrain = 8;
    }
};

TEST_F(TrainPartTest, ChangeToTheSecondOtherPart) {
    struct Case {
        int nextDeparture;
        int nextStopMinute;
        int arrivesHere;
    };
    // Key 57 ('9') moves to the second other part: train 9, boarding wait 3, and the next stop
    // record 4. A next departure of 640 gives next stop minute 640. A departure of -3 gives 601,
    // still arriving here. A departure of -1 gives -1 and not arriving here. chargeTrain follows
    // to 9.
    const Case cases[] = {{640, 640, 1}, {-3, 601, 1}, {-1, -1, 0}};
    for (const Case& c : cases) {
        BuildPanelWorld();
        SetUpParts(3, c.nextDeparture);
        gD.chargePathLength = 2;
        Press(57);
        EXPECT_EQ(gD.boardingWait, 3) << c.nextDeparture;
        EXPECT_EQ(gD.currentTrain, 9) << c.nextDeparture;
        EXPECT_EQ(gD.followingStops[0], 4) << c.nextDeparture;
        EXPECT_EQ(gD.nextStopMinute, c.nextStopMinute) << c.nextDeparture;
        EXPECT_EQ(gD.trainArrivesHere, c.arrivesHere) << c.nextDeparture;
        EXPECT_EQ(gD.chargeTrain, 9) << c.nextDeparture;
        EXPECT_EQ(InputLines().size(), 1u);
    }
}

TEST_F(TrainPartTest, SecondOtherPartMissingWithTwoParts) {
    // With two parts there is no second other part, so key 9 changes nothing and logs no input.
    // Key 56 ('8') takes the first other part with boarding wait 2.
    SetUpParts(2, 640);
    Press(57);
    EXPECT_EQ(gD.boardingWait, 0);
    EXPECT_EQ(gD.currentTrain, 8);
    EXPECT_TRUE(InputLines().empty());
    Press(56);
    EXPECT_EQ(gD.boardingWait, 2);
    EXPECT_EQ(InputLines().size(), 1u);
}

TEST_F(TrainPartTest, NoChangeWithASingleTrain) {
    SetUpParts(3, 640);
    // With only one train under the key, key 8 changes nothing and logs no input.
    sameKeyTrainCount = 1;
    Press(56);
    EXPECT_EQ(gD.boardingWait, 0);
    EXPECT_TRUE(InputLines().empty());
}

TEST_F(OnBoardPanelTest, ShowerByShipClass) {
    PutSegment(211, 302, 301, 1, 1130);
    struct Case {
        int segment;
        bool handled;
        int price;
        const char* journal;
    };
    // While running, key 51 ('3') takes a shower. On segment 211 it costs 200, on 283 it is free,
    // and on 101 it is not handled at all: no input line and no change. A handled shower sets
    // cleanliness to 100 and shower minutes to 15 and writes a journal line. Every case clears
    // mark 3, pickCount[1] and the town service word.
    const Case cases[] = {
        {211, true, 200, "07/23 10:00 シャワーを利用しました（200円）"},
        {283, true, 0, "07/23 10:00 シャワーを利用しました（無料）"},
        {101, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        BuildPanelWorld();
        SetMode(4, 3, 0);
        gD.currentSegment = static_cast<s16>(c.segment);
        gD.cleanliness = 30;
        gD.showerMinutes = 0;
        gD.keypadMarks[3] = 1;
        gD.pickCount[1] = 2;
        gD.townService = 1;
        Press(51);
        EXPECT_EQ(InputLines().size(), c.handled ? 1u : 0u) << c.segment;
        EXPECT_EQ(Money(), 100000 - c.price) << c.segment;
        EXPECT_EQ(gD.cleanliness, c.handled ? 100 : 30) << c.segment;
        EXPECT_EQ(gD.showerMinutes, c.handled ? 15 : 0) << c.segment;
        if (c.journal != nullptr) {
            ASSERT_EQ(JournalCount(), 1) << c.segment;
            EXPECT_EQ(JournalText(0), c.journal);
            EXPECT_EQ(gD.journal.colors[0], MakeColor(64, 96, 160));
        } else {
            EXPECT_EQ(JournalCount(), 0) << c.segment;
        }
        EXPECT_EQ(gD.keypadMarks[3], 0) << c.segment;
        EXPECT_EQ(gD.pickCount[1], 0) << c.segment;
        EXPECT_EQ(gD.townService, 0) << c.segment;
    }
}

// Key 50 ('2') stamps the offered station 41. It stores 723 on 23 July, uses the last card (1 →
// 0), opens a fresh card's spaces (0 → 53), counts 4 → 5 and opens result dialog 12.
TEST_F(OnBoardPanelTest, StampOnBoard) {
    SetMode(4, 3, 0);
    onBoardStampStation = 41;
    gD.stampCards = 1;
    gD.stampSpacesLeft = 0;
    gD.stampCount = 4;
    Press(50);
    EXPECT_EQ(gD.stamped[41], 723);
    EXPECT_EQ(gD.stampCards, 0);
    EXPECT_EQ(gD.stampSpacesLeft, 53);
    EXPECT_EQ(gD.stampCount, 5);
    EXPECT_EQ(TickerText(0), "10:00 スタンプを押印しました(新川)");
    EXPECT_EQ(gD.ticker.colors[0], MakeColor(255, 16, 57));
    EXPECT_EQ(gD.openDialog, 12);
    EXPECT_EQ(gD.confirmWord, 1);
    EXPECT_EQ(gD.activityMinutesLeft, 0);

    // Pressed already: the result dialog opens again, nothing else changes.
    SetMode(4, 3, 0);
    // On 24 July the station is already stamped: the 723 stays, the dialog opens again and a
    // second input line is logged.
    gD.dayOfMonth = 24;
    Press(50);
    EXPECT_EQ(gD.stamped[41], 723);
    EXPECT_EQ(gD.stampSpacesLeft, 53);
    EXPECT_EQ(gD.stampCount, 5);
    EXPECT_EQ(gD.openDialog, 12);
    EXPECT_EQ(InputLines().size(), 2u);
}

TEST_F(OnBoardPanelTest, StampWithoutCardOrStationOffered) {
    SetMode(4, 3, 0);
    onBoardStampStation = 41;
    // Without a card nothing is stamped, but the result dialog still opens. With no station
    // offered (-1), no dialog opens and that press logs no input, leaving one line in total.
    gD.stampCards = 0;
    gD.stampSpacesLeft = 0;
    Press(50);
    EXPECT_EQ(gD.stamped[41], 0);
    EXPECT_EQ(gD.openDialog, 12);

    SetMode(4, 3, 0);
    onBoardStampStation = -1;
    Press(50);
    EXPECT_EQ(gD.openDialog, 0);
    EXPECT_EQ(InputLines().size(), 1u);
}

TEST_F(OnBoardPanelTest, SalesAndDiningCar) {
    SetMode(4, 3, 0);
    // Key 55 ('7') opens dialog 19 and clears mark 1 and pickCount[0]. Key 52 ('4') opens dialog
    // 20.
    gD.keypadMarks[1] = 1;
    gD.pickCount[0] = 2;
    Press(55);
    EXPECT_EQ(gD.openDialog, 19);
    EXPECT_EQ(gD.keypadMarks[1], 0);
    EXPECT_EQ(gD.pickCount[0], 0);
    SetMode(4, 3, 0);
    Press(52);
    EXPECT_EQ(gD.openDialog, 20);
}

TEST_F(OnBoardPanelTest, TimetableOverThePanelTakesOnlyEsc) {
    // With dialog 1 open over the panel, key 1 is ignored: no mark, and the dialog stays open. Esc
    // (202) closes it, logs the only input line (with 【乗車中】サブ), and records dialog 1 and panel 3
    // as the place to return to.
    SetMode(4, 3, 1);
    Press(49);
    EXPECT_EQ(gD.openDialog, 1);
    EXPECT_EQ(gD.keypadMarks[1], 0);
    Press(202);
    EXPECT_EQ(gD.openDialog, 0);
    ASSERT_EQ(InputLines().size(), 1u);
    EXPECT_NE(InputLines()[0].find("【乗車中】サブ"), std::string::npos);
    EXPECT_EQ(gD.returnDialog, 1);
    EXPECT_EQ(gD.lastPanel, 3);
}

}  // namespace
