// The dialog buttons that show a picture: where the picture lies in the button and
// where the button's labels and note are printed over it (outlined, in a font chosen
// by their length), and the texts the dialogs print over their pictures. The dialog
// frame draws by these numbers and the dialogs write these texts; the asset pack
// draws its item icons, stamps and tickets clear of them, and its build checks every
// such picture against them.
#pragma once

#include <cstdint>

#include "assets/asset_load.h"
#include "kit/kit_color.h"
#include "rules/place_ranges.h"

// A box of a button, from its top-left corner.
struct ButtonArea {
    int x, y, width, height;
};

// Item icons are stretched with transparency over kIconArea. The admission ticket
// (button 4) and the souvenir ticket (button 5 with picture kSouvenirTicketPicture)
// are stretched opaque over kTicketArea, on a grey box one pixel wider and higher; the
// stamp (the facilities dialog's button 8) opaque over kStampArea. An opaque picture
// covers the box's colour, which changes with the button's state, so the opaque boxes
// keep clear of every text the button prints: the ticket between the label and the
// note, the stamp right of the first label and above the note (with the demo fonts'
// widths; the asset pack's build checks both against the texts).
constexpr ButtonArea kIconArea = {84, 4, 172, 172};
constexpr ButtonArea kTicketArea = {25, 50, 212, 94};
constexpr ButtonArea kStampArea = {140, 8, 114, 114};
constexpr int kAdmissionTicketButton = 4;
constexpr int kSouvenirTicketButton = 5;
constexpr int kStampButton = 8;
constexpr int kSouvenirTicketPicture = 9001;
constexpr std::uint32_t kTicketBoxColour = MakeColor(96, 96, 96);

// The box colours of a dialog button: not usable (or busy), usable (the back button
// its own), pressed, under the mouse, marked, and the facilities dialog's buttons 7
// to 9 usable and under the mouse.
constexpr std::uint32_t kButtonBoxOff = MakeColor(192, 192, 192);
constexpr std::uint32_t kButtonBoxOn = MakeColor(182, 182, 255);
constexpr std::uint32_t kBackButtonBoxOn = MakeColor(160, 160, 250);
constexpr std::uint32_t kButtonBoxPressed = MakeColor(255, 208, 182);
constexpr std::uint32_t kButtonBoxHovered = MakeColor(208, 208, 255);
constexpr std::uint32_t kButtonBoxMarked = MakeColor(255, 182, 225);
constexpr std::uint32_t kFacilityBoxOn = MakeColor(182, 220, 255);
constexpr std::uint32_t kFacilityBoxHovered = MakeColor(208, 224, 255);
// The colours a picture button's box takes while it shows its picture: an item icon
// or a ticket in every state, the stamp usable, under the mouse, pressed, and once
// pressed at the station (not usable).
constexpr std::uint32_t kSaleButtonBoxes[] = {kButtonBoxOn, kButtonBoxHovered, kButtonBoxPressed, kButtonBoxMarked,
                                              kButtonBoxOff};
constexpr std::uint32_t kStampButtonBoxes[] = {kFacilityBoxOn, kFacilityBoxHovered, kButtonBoxPressed, kButtonBoxOff};

// Label line k (0..2) at (kPictureLabelX, kPictureLabelY[k]), all three in the font
// of the first line's length in bytes.
constexpr int kPictureLabelX = 12;
constexpr int kPictureLabelY[3] = {18, 56, 94};
constexpr int PictureLabelFont(int line1Bytes) {
    return line1Bytes >= 16 ? JNRF20 : line1Bytes >= 9 ? JNRF24 : line1Bytes >= 7 ? JNRF28 : JNRF32;
}
// The note at (kPictureNoteX, PictureNoteY(bytes)) in PictureNoteFont(bytes).
constexpr int kPictureNoteX = 28;
constexpr int kLongNoteBytes = 17;
constexpr int PictureNoteFont(int noteBytes) { return noteBytes >= kLongNoteBytes ? JNRF16 : JNRF20; }
constexpr int PictureNoteY(int noteBytes) { return noteBytes >= kLongNoteBytes ? 154 : 148; }

// The facilities dialog's stamp button (with a stamp card): its two labels, and its
// note once the station's stamp has been pressed.
extern const char kStampLabel[];         // "スタンプを"
extern const char kStampPressLabel[];    // "押す"
extern const char kStampedNote[];        // "(すでに押印済み)"
// The ticket window's admission and souvenir tickets: the labels, the prices and the
// note of a ticket bought.
extern const char kAdmissionTicketLabel[];  // "入 場 券"
extern const char kAdmissionPriceNote[];    // "120円"
extern const char kReducedAdmissionPriceNote[];  // "40円", at place_ranges::kReducedAdmissionPlace
extern const char kSouvenirTicketLabel[];   // "幸福ゆき乗車券"
extern const char kSouvenirPriceNote[];     // "180円"
extern const char kTicketBoughtNote[];      // "購入済み"
// The item dialogs: a ShopRecord's two name lines (the second with a full-width blank
// after it, kItemLine2Format) and its price (kItemPriceFormat), or the refusal of an
// item the traveller cannot take now.
extern const char kItemLine2Format[];  // "%s　"
extern const char kItemPriceFormat[];  // "（%d円）"
extern const char kCannotCarry[];      // "（これ以上持てません）"
extern const char kCannotDrink[];      // "（これ以上飲めません）"

// The icon an item dialog shows for a record's icon at a station. At the stations 851
// to 900 every dialog but the bento sellers', the soba counter's, the coffee shop's and
// the dining car's shows 205 for 204 (SouthStationIcon: the vending machine and the
// on-board sales); the kiosk, the shop and the second shop (KioskStationIcon) also
// show the flask 215 as 243 at stations 858 and 872, as 242 at station 854 and as 217
// at the others. The soba counter of station 459 shows an icon of 231 or more 5 lower
// (SobaCounterIcon). An icon below 1 stays as it is.
int SouthStationIcon(int icon, int station);
int KioskStationIcon(int icon, int station);
int SobaCounterIcon(int icon, int station);
