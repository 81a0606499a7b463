// Stand-ins for the shop, on-board, confirm and stamp-result dialogs until they are
// built.
#include "screen/screen_sections.h"

void DrawShopDialog() {}
void DrawCoffeeShopDialog() {}
void DrawSecondShopDialog() {}
void DrawOnBoardSalesDialog() {}
void DrawDiningCarDialog() {}
void DrawConfirmDialog() {}
void ConfirmDialogInput() {}
void DrawStampPhotoResultDialog() {}
