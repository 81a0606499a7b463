/*
 * Resets groups of the shared journey state gD after a move: placing the traveller outside the
 * gates, dropping the awaited train, and clearing the current leg. ClearRideWords combines the
 * last two and also zeroes moveOrigin.
 */
#include "shell/ride_words.h"

#include "data/game_state.h"

void PutOutsideGates() {
    gD.situation = OutsideGates;
    gD.situationMinutes = 0;
    gD.actionPanel = StationPanel;
    gD.openDialog = NoDialog;
    gD.rideClass = 0;
}

void ClearPlannedTrain() {
    gD.boardingWait = 0;
    for (s16& stop : gD.followingStops) stop = 0;
    gD.trainNextStation = 0;
    gD.plannedSegment = 0;
    gD.plannedDeparture = 0;
    gD.trainArrivesHere = 0;
}

void ClearLegWords() {
    gD.currentSegment = 0;
    gD.moveStartMinute = 0;
    gD.nextStation = 0;
    gD.arrivalMinute = 0;
    gD.nextStopMinute = 0;
    gD.moveFinalDestination = 0;
    gD.currentTrainNumber = 0;
    gD.currentTrain = -1;
}

void ClearRideWords() {
    ClearLegWords();
    gD.moveOrigin = 0;
    ClearPlannedTrain();
}
