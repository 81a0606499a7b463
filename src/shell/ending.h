// The ending screen after a finished journey.
#pragma once

// Runs the ending for the journey's final run phase; returns 998 or 999.
int RunEnding(int runPhase);
