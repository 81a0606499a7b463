// The money ledger, rounding of discounted amounts and the number-range classes of
// places and segments.
#pragma once

constexpr int kMoneyIncome = 1; // PostMoney kind of income; every other kind is an expense

// Books `amount` yen as income (kind 1) or expense (any other kind) in gD and in the
// money guard's copy. 0 does nothing; a negative amount is a fault: logged, not booked.
void PostMoney(int kind, int amount);

// Sets money, expenseTotal and incomeTotal of gD from the money guard's copy.
void ReloadMoneyTotals();

// Sets moneyLeft of gD from the money guard's copy of the money word.
void RefreshMoneyLeft();

// Once a game minute: when the ledger words of gD differ from the guard's copy, the
// difference is logged and gD is put back from the copy. Returns 0 when they agreed,
// 1 after a repair.
int CheckMoneyGuard();

// amount * percent / 100, cut down (roundUp 0) or rounded up (roundUp 1) to a
// multiple of 10 yen.
int RoundPercent(int amount, int percent, int roundUp);

// Classes by number range.
int ClassifyStation(int place);
int ClassifySegmentOperator(int segment);
int ClassifySegment(int segment);
int ClassifySegmentSpeed(int segment);
int IsCityPlace(int place);
int UsesLateShopHours(int station);
// The same for the record of place `station` (a place of the city, 1001 to 1060, never).
struct StationRecord;
int UsesLateShopHoursOf(const StationRecord& record, int station);
// Whether the station of a record sells an admission ticket (its class below 5).
bool SellsAdmissionTicket(const StationRecord& record);
// Whether the admission tickets badge counts the ticket the place of a record sells:
// a place whose ticket the statistics column counts (IsColumnTicketPlace) that sells
// one. The badge's target is the number of such places.
bool BadgeCountsAdmissionTicketOf(int place, const StationRecord& record);
// Whether the station of a record has a stamp (its stamp mark 1 or 2).
bool HasStamp(const StationRecord& record);

// Vehicle and boarding verb of each segment class 0..8, for messages.
extern const char* const segmentClassVehicle[9];
extern const char* const segmentClassVerb[9];

// Writes the fixed extra segments 341..349 into the segment table.
void AddExtraSegments();
