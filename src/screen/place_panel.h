// The panels of the place area (top right: place, ride, walk and taxi) and the ticket
// panel (bottom right). Each of them first lays out what it draws in the frame-local
// item list below (outlined texts, plain texts and filled boxes, in drawing order) and
// then draws the list. The list holds the last panel's items until the next panel
// starts. Main thread only.
#pragma once

#include <cstdint>

// ---- Train classes ----

// The names of the train classes of a StopRecord's trainClass (ten texts of at most 9
// bytes each; 6 to 9 empty).
constexpr int kTrainClassCount = 10;
extern const char* const TrainClassNames[kTrainClassCount];
// The name of a train class; empty for a class outside the table.
const char* TrainClassName(int trainClass);

// ---- The ride panel's labels towards a train's last stop ----

// A label at (x, y) in a font (FontIndex), outlined.
struct PanelLabel {
    const char* text;
    int x, y, font;
};
// Beside the municipality panel the ride panel draws the announcement smaller, and
// "終着" below and right of it: arriving ("まもなく", "　終着") and running towards the
// stop ("つぎは", "　終着").
extern const PanelLabel kArrivingLastStopLabels[2];
extern const PanelLabel kNextLastStopLabels[2];

// ---- The panel item list ----

enum PanelItemKind : std::int16_t {
    PanelOutlined = 0,   // DrawOutlinedText
    PanelPlain = 1,      // the kit's text without outline
    PanelBox = 2,        // a filled box (x, y)-(x2, y2)
};

constexpr int kPanelTextSize = 256;
struct PanelItem {
    std::int16_t kind;       // PanelItemKind
    std::int16_t font;       // FontIndex of a text
    std::int32_t x;
    std::int32_t y;
    std::int32_t x2;         // box only
    std::int32_t y2;         // box only
    std::uint32_t colour;    // kit colour
    char text[kPanelTextSize];
};

// Enough for the fullest ticket panel: every station of a full route-ticket path and
// of a full charge-ticket path on a line of its own, besides the fixed items.
constexpr int kPanelItemCapacity = 512;
extern PanelItem panelItems[kPanelItemCapacity];
extern int panelItemCount;

// Starts a panel's list.
void ClearPanelItems();
// Adds a text (cut before a character that does not fit) or a box; an item beyond
// the list's capacity is dropped.
void AddPanelText(int kind, int x, int y, const char* text, std::uint32_t colour, int font);
void AddPanelBox(int x1, int y1, int x2, int y2, std::uint32_t colour);
// Draws the list in order.
void DrawPanelItems();

// ---- Text helpers ----

// Width of a text in a font (FontIndex); 0 when the font is not loaded.
int PanelTextWidth(const char* text, int font);
// Formats into out (size bytes with the NUL); a longer result is cut before the
// first character that does not fit whole.
void FormatPanelText(char* out, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The name of a place (empty for a place outside the station table).
void CopyPlaceName(char* out, int size, int place);

// ---- The station sign shared by the place, ride and walk panels ----

// 16 when the municipality panel is shown for the place (the every-municipality goal
// and the place's area below 17), else 46.
int PlacePanelLabelY(int place);
// The spaced name of the place in the large font and its sign line centred under it;
// sets panelPlace to the place.
void AddStationSign(int place);

// Where the station sign's text stands (y kStationSignY, font JNRF78): a sign that
// begins with a blank from its second byte at kSignSpacedX; any other from its first
// byte at kSignLongX when longer than kSignShortBytes bytes, else at kSignShortX.
constexpr int kStationSignY = 12;
constexpr int kSignSpacedX = 1224;
constexpr int kSignLongX = 1184;
constexpr int kSignShortX = 1220;
constexpr int kSignShortBytes = 10;
struct SignPlacement {
    int x;     // where the text is drawn
    int from;  // the byte of the sign it is drawn from
};
SignPlacement PlaceStationSign(const char* sign);

// What the place panel says of a place by its number alone: outside the gates the
// gates' label at a railway station numbered up to 810 or 851 to 860 (other
// places read "(待合所なし)" without a waiting room, class 9, else "◇◇◇◇◇◇"); while the
// traveller sleeps rough, "駅舎閉鎖中" at the places up to 810 and 851 to 880, else
// "施設閉鎖中".
inline constexpr char kGatesLabel[] = "◇ 改札外 ◇";
constexpr bool ShowsGatesLabel(int place) { return place <= 810 || (place >= 851 && place <= 860); }
constexpr bool ShowsStationBuildingClosed(int place) { return place <= 810 || (place >= 851 && place <= 880); }
// The word outside the gates before a rest replaces it.
const char* OutsideGatesWord(int place, int stationClass);

// A train line right-aligned at 1900: for a train class of 2 or more the class name
// in red where the whole line begins and the rest of the line (after the class name
// and its blank) in black, right-aligned; otherwise the whole line in black.
void AddTrainLine(const char* line1, int trainClass, int y, int font);
// An outlined text right-aligned at 1900.
void AddRightAligned(int y, const char* text, std::uint32_t colour, int font);
