// Replay of a journey from a recorded operation log: the input line read last.
#pragma once

#include <cstdint>

// The line of the replay input read last (256 bytes; fields are cut out of it by
// writing a terminating zero after them).
extern char replayLine[256];
// -1 a line must be read, 0 a line is read, 1 its fields are parsed.
extern std::int32_t replayLineState;
