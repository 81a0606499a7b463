/*
 * Defines the unsaved journey words with their starting values: playing, segment 0, no stamp.
 */
#include "data/journey_words.h"

std::int32_t RunPhase = Playing;
std::int32_t walkSegment = 0;
std::int32_t onBoardStampSlot = -1;
std::int32_t onBoardStampStation = -1;
