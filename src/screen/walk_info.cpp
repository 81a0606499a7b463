// Walk and taxi information: where the walk or taxi ride leads, the leg being
// covered and the expected arrival time.
#include "assets/asset_load.h"
#include "data/game_state.h"
#include "screen/place_panel.h"
#include "screen/screen_sections.h"

void DrawWalkAndTaxiInformation() {
    constexpr std::uint32_t kBlack = 0;
    ClearPanelItems();
    const int place = gD.moveFinalDestination;
    // The taxi-junction situation says まもなく, and every other situation says つぎは.
    const bool junction = gD.situation == TaxiAtJunction;
    AddPanelText(PanelOutlined, 1020, PlacePanelLabelY(place), junction ? "まもなく" : " つぎは", kBlack, JNRF44);
    AddStationSign(place);
    AddPanelText(PanelOutlined, 1636, 46, gD.situation == Walking ? "● 歩行中 ●" : "タクシー移動", kBlack, JNRF44);
    char from[32];
    char to[32];
    CopyPlaceName(from, sizeof from, gD.moveOrigin);
    CopyPlaceName(to, sizeof to, gD.nextStation);
    char text[64];
    FormatPanelText(text, sizeof text, "%s － %s 間", from, to);
    AddRightAligned(10, text, kBlack, JNRF28);
    AddRightAligned(108, "到着予定時刻", kBlack, JNRF28);
    const int t = gD.arrivalMinute;
    // The hour wraps past midnight, so arrivalMinute 1510 shows as 01:10.
    FormatPanelText(text, sizeof text, "%02d:%02d ", (t / 60) % 24, t % 60);
    // The time is right-aligned so it ends 8 pixels before x 1900, whatever its width in JNRF44.
    AddPanelText(PanelOutlined, 1900 - 8 - PanelTextWidth(text, JNRF44), 144, text, kBlack, JNRF44);
    DrawPanelItems();
}
