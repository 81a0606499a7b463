// When the journey screen offers a facility, and what the facility's dialog then
// lists: the hours of the town panel's shops and eating, the station's stands, the
// windows of the on-board sales and dining car, and the rule by which each item
// dialog offers a ShopRecord at a minute. The panels and dialogs decide with these
// functions, and the master data builder checks with the same functions that no
// button the screen enables opens an empty list. Pure functions of their arguments.
#pragma once

#include "data/master_tables.h"
#include "rules/daylight.h"

// Minutes of the day from open to close, both ends included.
struct MinuteSpan {
    int open;
    int close;
};
bool InSpan(MinuteSpan span, int minute);

// Whether a ShopRecord's shop is open at a minute: ShopOpenAt of the journey rules.

// The buttons an item dialog fills, in order (the top row of its grid first, each row
// from the left); the bento sellers' list fills seven of them.
constexpr int kItemListButtons = 9;
constexpr int kItemListOrder[kItemListButtons] = {7, 8, 9, 4, 5, 6, 1, 2, 3};
constexpr int kBentoListButtons = 7;
constexpr int kBentoListOrder[kBentoListButtons] = {7, 8, 9, 4, 5, 6, 3};

// ---- The station's stands and food dialogs ----

// Whether the station's stands (kiosk and soba counter) are open at a minute: open <=
// minute <= close, or for hours across midnight (close below open) minute >= open or
// minute <= close.
bool StandOpenAt(const StationRecord& station, int minute);
// Buttons of the station and inside-station panels: the kiosk (kioskKind 1 or 3, by
// the stand hours), the vending machine (unless kioskKind 9), and the soba counter of
// the food stall (bentoSobaKind 1 or 3, by the stand hours).
bool HasKiosk(const StationRecord& station);
bool HasVendingMachine(const StationRecord& station);
bool HasSobaCounter(const StationRecord& station);
// What the kiosk and the vending machine offer at a minute (the bento sellers of a
// place: BentoSellerOpenAt of the journey rules).
bool KioskOffers(const ShopRecord& record, int minute);
bool VendingMachineOffers(const ShopRecord& record);

// The food stall, button 5 of the station panels: a soba counter keeps the stand
// hours alone; without one, the stall is the station's bento sellers (sellers: their
// state, BentoSellersAt of the journey rules), enabled while one of them is open,
// shown closed while none is, and absent when the station has none.
enum FoodStallState {
    kFoodStallAbsent = 0,
    kFoodStallClosed,  // shown disabled, "…は閉店中です"
    kFoodStallOpen,    // enabled
};
FoodStallState FoodStallStateAt(const StationRecord& station, int sellers, int minute);

// The bento-and-soba dialog's offer at a minute: records[n] the ShopRecord on dialog
// button n (0 none), n = 1..9. While one of the place's bento sellers is open
// (sellers 0) their items take the buttons of kBentoListOrder in record order; at a
// station with a soba counter the k-th soba counter record goes to kSobaButtons[k]
// (the last of them the take-away box) unless a bento item holds that button, at any
// time; records of that type after the kSobaRecords-th are never offered.
constexpr int kSobaRecords = 5;
constexpr int kSobaButtons[kSobaRecords] = {2, 3, 5, 6, 1};
constexpr int kBentoSobaRecordSlots = 10;
void BentoSobaOffers(const ShopRecord* shops, int rows, const StationRecord& station, int place, int sellers,
                     int minute, int records[kBentoSobaRecordSlots]);

// ---- The town panel and its dialogs ----

// Button 7, the shop: kioskKind 1 to 4 or 6; its dialog lists the records of
// TownShopFacility (the "商店" list at kioskKind 3 or 4, else the "商店１" list).
bool HasTownShop(const StationRecord& station);
MinuteSpan TownShopHours(const StationRecord& station, int place);
int TownShopFacility(const StationRecord& station);
// Button 8, the second shop: kioskKind 1, 2 or 6.
bool HasSecondShop(const StationRecord& station);
MinuteSpan SecondShopHours();
// Button 9, somewhere to eat (the coffee shop): bentoSobaKind 1 or 2.
bool HasTownEating(const StationRecord& station);
MinuteSpan TownEatingHours(const StationRecord& station, int place);
// What the shop, second-shop and coffee-shop dialogs offer at a minute (shopFacility:
// TownShopFacility of the place).
bool TownShopOffers(const ShopRecord& record, int shopFacility, int minute);
bool SecondShopOffers(const ShopRecord& record, int minute);
bool CoffeeShopOffers(const ShopRecord& record, int minute);

// ---- On board ----

// The words of a ride that decide the on-board services at a minute.
struct OnBoardMoment {
    int minute;           // minute of the day, 0..1439
    int segment;          // the segment ridden
    int rideClass;        // 1 limited express, 2 express (on the national railway)
    const TrainRecord* train;  // the train boarded, nullptr none
    int moveStartMinute;  // departure minute of the leg (1440 and above after midnight)
    int arrivalMinute;    // arrival minute at its end
    int legStartPlace;    // where the leg began
    int nextStation;      // where it ends
    int station;          // the current station
    int onBoardPlace;     // the ship's stamp place, -1 none
};
// The moment of the ride under way, from gD.
OnBoardMoment OnBoardMomentNow();

// Whether the moment has reached a minute of the timetable, and whether the minute
// still lies ahead of it (a minute past midnight counts as after).
bool Started(const OnBoardMoment& m, int minute);
bool StillAhead(const OnBoardMoment& m, int minute);
// A window [start, end) of the moment's leg, widened where the leg runs to or from a
// junction place: towards one it has no end, from one it has already begun.
struct LegWindow {
    int start;
    int end;
};
LegWindow WithJunctionRule(const OnBoardMoment& m, LegWindow w);
// The segments of a ship with a shower and a dining room: below 289, and 500.
bool ShipServiceSegment(int segment);
// The on-board dialogs' variant of the moment's segment: 0 a train of the national
// railway, 1 the railway ferry, 2 another ferry; -1 none of them.
int OnBoardVariant(const OnBoardMoment& m);

// What the on-board panel shows for the sales (button 7) and the dining car (button 4).
enum OnBoardService {
    kServiceAbsent = 0,   // no button
    kServiceClosed,       // "…は準備中です", shown disabled
    kServiceOpen,         // "…を利用する", enabled
    kServiceNone,         // the ship has no dining room: "食堂は ありません"
};
OnBoardService SalesService(const OnBoardMoment& m);
OnBoardService DiningService(const OnBoardMoment& m);
// The facility type each dialog lists on the moment's segment (-1 none).
int SalesFacility(const OnBoardMoment& m);
int DiningFacility(const OnBoardMoment& m);
// Whether the sales and dining-car dialogs offer a record at the moment.
bool SalesOffers(const ShopRecord& record, const OnBoardMoment& m);
bool DiningOffers(const ShopRecord& record, const OnBoardMoment& m);
// Whether an open sales or dining-car dialog closes itself at the moment.
bool SalesLapsed(const OnBoardMoment& m);
bool DiningLapsed(const OnBoardMoment& m);
