#include "common/ticket_fixture.h"

#include <cstdio>

#include "data/game_state.h"

void SetRoutePath(int slot, const std::vector<PathEntry>& entries, int validityDays) {
    // Every position up to kTicketPathMax is cleared, not just the new length, so positions past
    // the entries read zero.
    for (int i = 0; i < kTicketPathMax; ++i) {
        gD.pathStations[slot][i] = 0;
        gD.pathSegments[slot][i] = 0;
        gD.pathMarks[slot][i] = 0;
    }
    for (int w = 0; w < 8; ++w) gD.loopCounters[slot][w] = 0;
    gD.branchActive[slot] = gD.revisitSeen[slot] = gD.continueAllowed[slot] = 0;
    gD.junctionReturnB[slot] = gD.junctionReturnA[slot] = 0;
    gD.branchJunction[slot] = gD.branchPartner[slot] = 0;
    // Entry i fills position i of the three parallel arrays, and pathLength counts the entries.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        gD.pathStations[slot][i] = static_cast<s16>(entries[i].station);
        gD.pathSegments[slot][i] = static_cast<s16>(entries[i].segment);
        gD.pathMarks[slot][i] = static_cast<s16>(entries[i].mark);
    }
    gD.pathLength[slot] = static_cast<s32>(entries.size());
    gD.pathDistance[slot] = 0;
    gD.ticketFare[slot] = 0;
    // The start date is month * 100 + day, so 23 July gives 723; the game date must be set first.
    gD.startDate[slot] = static_cast<s16>(gD.month * 100 + gD.dayOfMonth);
    gD.validityDays[slot] = static_cast<s16>(validityDays);
}

std::vector<PathEntry> RoutePath(int slot) {
    std::vector<PathEntry> out;
    // At most the smaller of the stored length and kTicketPathMax entries is read.
    for (int i = 0; i < gD.pathLength[slot] && i < kTicketPathMax; ++i)
        out.push_back({gD.pathStations[slot][i], gD.pathSegments[slot][i], gD.pathMarks[slot][i]});
    return out;
}

void SetChargePath(const std::vector<PathEntry>& entries, int rideClass, int seatClass) {
    for (int i = 0; i < kChargePathMax; ++i) gD.chargePathStations[i] = gD.chargePathSegments[i] = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        gD.chargePathStations[i] = static_cast<s16>(entries[i].station);
        gD.chargePathSegments[i] = static_cast<s16>(entries[i].segment);
    }
    // Segment position 0 carries the ride class instead, overwriting the first entry's segment.
    gD.chargePathSegments[0] = static_cast<s16>(rideClass);
    gD.chargePathLength = static_cast<s32>(entries.size());
    gD.chargeSeatClass = static_cast<s16>(seatClass);
}

std::string JournalText(int k) { return gD.journal.texts[k]; }
int JournalCount() { return gD.journal.count; }

// Each byte becomes two lowercase hex digits and a space; for example, "A" gives "41 ", and
// multibyte text shows every byte.
std::string HexBytes(const std::string& text) {
    std::string out;
    char b[4];
    for (unsigned char c : text) {
        std::snprintf(b, sizeof b, "%02x ", c);
        out += b;
    }
    return out;
}

#include "common/rules_fixture.h"

void BuildTicketWorld() {
    ResetRulesWorld();
    SetGameDate(7, 23, 6, 600);
    struct Named { int place; const char* name; };
    static const Named stations[] = {
        {7, "七飯"}, {8, "大沼"}, {9, "池田園"}, {10, "流山"}, {14, "森"}, {29, "長万部"},
        {40, "桑園"}, {41, "新川"}, {42, "新琴似"}, {43, "太平"}, {54, "手稲"}, {56, "琴似"},
        {57, "札幌"}, {59, "沼ノ端"}, {60, "苗穂"}, {61, "白石"}, {241, "千歳空港"}, {242, "美々"},
        {205, "植苗"}, {301, "青森"}, {302, "函館"}, {303, "大間"}, {304, "室蘭"}, {329, "苫小牧"},
        {459, "新得"}, {483, "帯広"}, {851, "小樽築港"}, {852, "銭函"},
    };
    for (const Named& s : stations) PutStation(s.place, s.name);
    struct Seg { int number, a, b, length; };
    static const Seg segments[] = {
        {101, 40, 41, 35},   {102, 41, 42, 45},    {107, 42, 43, 300},  {110, 40, 41, 300},
        {111, 41, 42, 300},  {112, 42, 43, 390},   {103, 7, 8, 50},     {104, 8, 9, 100},
        {105, 9, 10, 100},   {106, 10, 14, 100},   {341, 8, 14, 225},   {16, 56, 54, 30},
        {17, 57, 56, 20},    {18, 57, 59, 110},    {121, 57, 60, 1000}, {122, 60, 61, 1200},
        {281, 302, 301, 1130}, {283, 302, 303, 400}, {284, 303, 304, 300}, {501, 40, 41, 60},
        {130, 851, 852, 400}, {344, 59, 329, 1706}, {345, 459, 483, 1274}, {342, 29, 57, 1740},
        {343, 29, 59, 1798}, {38, 56, 136, 40},    {67, 59, 249, 50},
    };
    for (const Seg& s : segments) PutSegment(s.number, s.a, s.b, 1, s.length);
    AddFareRow(3, 120, 1);
    AddFareRow(10, 200, 1);
    AddFareRow(50, 700, 1);
    AddFareRow(100, 1500, 2);
    AddFareRow(200, 3000, 2);
    AddFareRow(400, 5500, 3);
    AddFareRow(1000, 9000, 4);
    // The second scale starts at row 120, which raises the count to 122, so rows 7..119 stay zero
    // inside the counted range.
    SetFareRow(120, 5, 160, 1);
    SetFareRow(121, 20, 220, 1);
    // Surcharges: kind, km bound, column 1, column 2.
    AddSurchargeRow(1, 100, 1500, 1200);
    AddSurchargeRow(1, 2000, 2500, 2200);
    AddSurchargeRow(2, 100, 500, 300);
    AddSurchargeRow(2, 2000, 800, 600);
    AddSurchargeRow(3, 100, 1000, 800);
    AddSurchargeRow(3, 2000, 1500, 1300);
    AddSurchargeRow(4, 2000, 7000, 8000);
    AddSurchargeRow(5, 2000, 4000, 4100);
    AddSurchargeRow(7, 2000, 5000, 5100);
    AddSurchargeRow(8, 2000, 600, 400);
    AddSurchargeRow(9, 2000, 3000, 3100);
    gD.currentStation = 40;
    gD.selectedTicket = 0;
}
