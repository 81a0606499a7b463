// Stand-ins for the timetable, station facilities and station food dialogs until
// they are built.
#include "screen/screen_sections.h"

void DrawTimetableDialog() {}
void TimetableDialogInput() {}
void DrawStationFacilitiesDialog() {}
void DrawKioskDialog() {}
void DrawBentoSobaDialog() {}
void DrawVendingMachineDialog() {}
