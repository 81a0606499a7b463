// The inn-room panel: the front desk, going out until the curfew or checking out in
// the morning, and the checkout time; the room's scene picture.
#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "rules/table_access.h"
#include "screen/journey_screen.h"
#include "screen/panel_labels.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

void DrawInnRoomPanel() {
    DrawOutlinedText(1018, 200, "ごゆっくりお過ごしください", 0, FontHandles[JNRF24]);
    gD.confirmWord = 1;
    SetButtonLabels(9, "フロントに", "　　　　　行く");
    DeclareKeypadButton(9, ButtonEnabled);

    // A curfew outside 10:00 to 23:59 counts as midnight.
    const StationRecord* here = StationAt(gD.currentStation);
    int curfew = here != nullptr ? here->innCurfewMinute : 1440;
    if (curfew >= 1440 || curfew < 600) curfew = 1440;
    const int t = gD.minuteOfDay;
    if (t >= 721 && t < 1410 && t < curfew) {
        SetButtonLabels(3, "外出する");
        FormatButtonText(keypadButtons[3].note, "(門限：%02d:%02d)", curfew / 60, curfew % 60);
        DeclareKeypadButton(3, ButtonEnabled);
    } else if (t >= 241 && t < 720) {
        SetButtonLabels(3, "チェックアウト", "　　　　　する");
        DeclareKeypadButton(3, ButtonEnabled);
    }

    const int checkout = ((gD.wakeMinute % 1440) + 1440) % 1440;
    SetButtonLabels(2, "チェックアウト");
    FormatButtonText(keypadButtons[2].line2, "　は %02d:%02dです", checkout / 60, checkout % 60);
    keypadButtons[2].state = ButtonBusy;

    ScenePicture = static_cast<std::int16_t>(innScenePicture);
}
