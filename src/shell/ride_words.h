// Clearing the words of a ride, a walk or a taxi move when it ends or is undone.
// Each place that ends a move clears its own selection of words around these; the
// groups below are the parts they all share.
#pragma once

// The traveller stands outside the gates with the station panel and no dialog:
// situation, situationMinutes, actionPanel, openDialog and rideClass.
void PutOutsideGates();

// The train waited for and its stops: boardingWait, followingStops, trainNextStation,
// plannedSegment, plannedDeparture and trainArrivesHere.
void ClearPlannedTrain();

// The leg under way, except where it began (moveOrigin): currentSegment, the words
// from moveStartMinute to currentTrainNumber, currentTrain (-1 for none).
void ClearLegWords();

// The whole ride: the leg with moveOrigin, and the planned train.
void ClearRideWords();
