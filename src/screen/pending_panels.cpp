// Stand-ins for the action panels and the inn front desk until they are built.
#include "screen/screen_sections.h"

void DrawInnFrontDeskDialog() {}
void DrawStationActionPanel() {}
void DrawDirectionPanel() {}
void DrawInsideStationPanel() {}
void DrawOnBoardPanel() {}
void DrawTownPanel() {}
void DrawWalkAndTaxiPanel() {}
void DrawTaxiJunctionPanel() {}
void DrawInnRoomPanel() {}
