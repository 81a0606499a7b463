// Overlay picture of a ride and the music tracks of stations and rides.
#pragma once

int PickRideSceneNumber(int overlayKind);
int PickStationBgm(int station);
int PickRideBgm(int rideClass);
