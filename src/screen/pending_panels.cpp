// Stand-ins for the action panels and the inn front desk until they are built.
#include <cstdint>

#include "screen/screen_sections.h"
#include "screen/screen_state.h"

void DrawInnFrontDeskDialog() {}
void DrawStationActionPanel() {}
void DrawDirectionPanel() {}
void DrawInsideStationPanel() {}

// Set by the inn front desk.
std::int32_t innScenePicture = 54;
