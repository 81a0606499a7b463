// The body model: how many game minutes one point of health, fullness and
// cleanliness lasts in the traveller's situation, rest state, place, time of day,
// weather and temperature, and with the items carried.
#pragma once

// Minutes per point of health: positive, the gauge drops one point when they have
// passed; negative, it rises one point every |value| minutes. Also restarts the
// count of night minutes outdoors.
int ComputeHealthInterval();

// Minutes per one-point drop of fullness.
int ComputeFullnessInterval();

// Minutes per one-point drop of cleanliness.
int ComputeCleanlinessInterval();
