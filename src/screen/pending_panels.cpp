// Stand-ins for the action panels until they are built.
#include "screen/screen_sections.h"

void DrawOnBoardPanel() {}
void DrawTownPanel() {}
void DrawWalkAndTaxiPanel() {}
void DrawTaxiJunctionPanel() {}
void DrawInnRoomPanel() {}
