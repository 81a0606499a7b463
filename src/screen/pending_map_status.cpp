// Stand-ins for the map and status sections until they are built.
#include "screen/screen_sections.h"

void DrawRegionMap() {}
void DrawTickerGoalBadgesAndMunicipalityPanel() {}
void DrawStatisticsColumn() {}
void DrawDateClockWeatherMoneyAndEndCondition() {}
void DrawGaugesAndPhoto() {}
void DrawPlayerArrow() {}
void DrawStationBalloon() {}
