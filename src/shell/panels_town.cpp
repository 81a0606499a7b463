// The town panel, the walk/taxi panel with the confirmation that starts a walk or a
// taxi ride, and the panel shown while walking or riding a taxi, where the next leg
// is chosen when the taxi stops at a junction.
#include <cstdint>
#include <cstdio>

#include "assets/layout.h"
#include "data/game_state.h"
#include "data/log.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "rules/daylight.h"
#include "rules/fares.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/place_ranges.h"
#include "rules/progress.h"
#include "rules/scene_music.h"
#include "rules/table_access.h"
#include "shell/panels.h"

namespace {

// Colour of the departure line that StartMove pushes to the ticker.
constexpr std::int32_t kMoveColour = MakeColor(5, 145, 47);
// When either end of a walk is this place, StartMove uses the fixed airport wording and music 11.
constexpr int kAirportTerminal = 828;

// Every new choice and every panel exit clears all marks first, so at most one direction button
// stays marked.
void ClearKeypadMarks() {
    for (s16& m : gD.keypadMarks) m = 0;
}

// Segment lengths come from the data file: sums and products are taken wide and
// kept within the 32-bit words they are stored in.
s32 ClampToWord(long long v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<s32>(v);
}

void MarkPlaceVisited(int place) {
    // Places outside 0..kPlaceCount-1, such as -1, are ignored instead of indexing outside
    // gD.visited.
    if (place >= 0 && place < kPlaceCount && gD.visited[place] == 0) gD.visited[place] = 1;
}

int MunicipalityOf(int place) {
    const StationRecord* s = StationAt(place);
    // A place without a station record counts as municipality 0.
    return s != nullptr ? s->municipality : 0;
}

// The municipalities of the move's origin and segment at one visit level.
void RecordMoveVisits(int level) {
    RecordMunicipalityVisit(MunicipalityOf(gD.moveOrigin), level);
    // For segment 167 only the origin's municipality is recorded.
    if (gD.currentSegment == 167) return;
    const SegmentRecord* seg = SegmentAtForWrite(gD.currentSegment);
    if (seg == nullptr) return;
    // At most two municipalities are read, and a value below 1 ends the list.
    for (int i = 0; i < 2; ++i) {
        if (seg->municipalities[i] < 1) break;
        RecordMunicipalityVisit(seg->municipalities[i], level);
    }
}

void RecordMoveMunicipalities() {
    // Level 0 is always recorded. Level 1 is also recorded when either daylight check returns 0,
    // for now or for the arrival minute. StartMove calls this only after arrivalMinute is set.
    if (GoalType != AllMunicipalities) return;
    RecordMoveVisits(0);
    int u = gD.arrivalMinute % 1440;
    // C++ % keeps the sign, so a negative arrival stays negative (-5 % 1440 is -5) and the next
    // stop minute is used. An arrival of 1500 gives 60.
    if (u < 0) u = gD.nextStopMinute % 1440;
    if (CheckDaylightNow() == 0 || CheckDaylightAt(u) == 0) RecordMoveVisits(1);
}

// Confirmation 201: sets up the walk or the taxi ride that the minute step performs.
void StartMove() {
    gD.slowDownMinutes = 0;
    // Switches to the panel shown while walking or riding.
    gD.actionPanel = TaxiJunctionPanel;
    gD.openDialog = NoDialog;
    gD.moveOrigin = gD.currentStation;
    gD.moveStartMinute = gD.minuteOfDay;
    gD.nextStopMinute = 0;
    gD.moveFinalDestination = gD.nextStation;
    gD.shopVisitCounted = 0;
    gD.firstTicketStampDone = 0;

    // A junction is not the end of the move. The last destination listed via it is used instead,
    // and scratch segment 0 is rewritten with the origin, that destination and its distance. For
    // example, k 3 uses entry 2 of both lists. When k is 0 or beyond capacity, the junction stays
    // the destination.
    if (place_ranges::IsJunctionPlace(gD.nextStation)) {
        const int k = ListDestinationsViaJunction(gD.nextStation, gD.currentStation);
        if (k > 0 && k <= kJunctionDestinationCapacity) {
            gD.moveFinalDestination = JunctionDestinations[k - 1];
            gD.nextStation = JunctionDestinations[k - 1];
            SegmentRecord* scratch = SegmentAtForWrite(0);
            if (scratch != nullptr) {
                scratch->fromStation = gD.moveOrigin;
                scratch->toStation = gD.nextStation;
                scratch->length = junctionDistances[k - 1];
            }
            gD.currentSegment = 0;
        }
    }

    MarkPlaceVisited(gD.moveOrigin);
    MarkPlaceVisited(gD.nextStation);
    // The length is read after any rewrite. A missing segment gives length 0, so only the fixed
    // minutes are added.
    const SegmentRecord* seg = SegmentAtForWrite(gD.currentSegment);
    const long long length = seg != nullptr ? seg->length : 0;
    gD.totalDistance = ClampToWord(gD.totalDistance + length);

    const long long now = gD.minuteOfDay;
    char text[512];
    const int hour = gD.minuteOfDay / 60;
    const int minute = gD.minuteOfDay % 60;
    const TableText origin = StationName(gD.moveOrigin);
    const TableText destination = StationName(gD.nextStation);
    // Button 50 sets this to 1 for a taxi ride, and button 49 sets 0 for a walk.
    if (gD.trainArrivesHere == 1) {
        gD.situation = TaxiRide;
        gD.situationMinutes = 0;
        gD.taxiNextStation = 0;
        gD.taxiNextSegment = 0;
        taxiMeter.tariffDistDone[0] = taxiMeter.tariffDistDone[1] = 0;
        taxiMeter.meterFare = 0;
        taxiMeter.startTariff = 0;
        taxiMeter.tariffDist[0] = taxiMeter.tariffDist[1] = 0;
        taxiMeter.tariffNow = 0;
        taxiMeter.meterDistance = 0;
        taxiMeter.meterCarry = 0;
        gD.moveDistance = 0;
        // Before minute 300 or after minute 1319 the meter starts in tariff 1, otherwise in 0.
        if (now < 300 || now > 1319) {
            taxiMeter.tariffNow = 1;
            taxiMeter.startTariff = 1;
        }
        gD.rideStartStation = gD.currentStation;
        long long arrival;
        // If either end is a city place, length 40 arrives after 40*100/400+4 = 14 minutes.
        // Otherwise length 15 gives 15*100/500+3 = 6, and the short-segment rule makes that 6-1+2
        // = 7.
        if (IsCityPlace(gD.moveOrigin) == 1 || IsCityPlace(gD.nextStation) == 1) {
            arrival = now + length * 100 / 400 + 4;
            if (length < 10) arrival += 1;
        } else {
            arrival = now + length * 100 / 500 + 3;
            if (length < 20) arrival = arrival - length / 10 + 2;
        }
        // The value is clamped to 32 bits and then narrowed to s16.
        gD.arrivalMinute = static_cast<s16>(ClampToWord(arrival));
        RecordMoveMunicipalities();
        std::snprintf(text, sizeof text, "%02d:%02d %s から %s に向けてタクシーで出発しました", hour, minute, origin.s,
                      destination.s);
        gD.bgmRequest = 9;
    } else {
        gD.situation = Walking;
        gD.situationMinutes = 0;
        gD.restState = WalkingOnRoad;
        taxiMeter.tariffDistDone[0] = taxiMeter.tariffDistDone[1] = 0;
        // These caps only lower healthInterval: to 86, to 29 before minute 301 or after 1379, and
        // to 18 on a track walk.
        if (gD.healthInterval > 86) gD.healthInterval = 86;
        if ((now < 301 || now > 1379) && gD.healthInterval > 29) gD.healthInterval = 29;
        if (seg != nullptr && seg->walkKind >= 1 && seg->walkKind <= 3) {
            gD.restState = WalkingOnTrack;
            if (gD.healthInterval > 18) gD.healthInterval = 18;
        }
        // Walking takes length*100/70+1 minutes, so length 35 takes 51.
        gD.arrivalMinute = static_cast<s16>(ClampToWord(now + length * 100 / 70 + 1));
        const long long allowance = gD.walkAllowance;
        gD.walkAllowance = ClampToWord(allowance - length);
        // Only the part beyond a positive allowance counts as excess. Allowance 10 with length 25
        // adds 15, and an allowance already below 0 adds the whole length.
        if (gD.walkAllowance < 0) {
            gD.walkExcess = ClampToWord(gD.walkExcess + (allowance >= 0 ? length - allowance : length));
        }
        RecordMoveMunicipalities();
        if (gD.moveOrigin == kAirportTerminal) {
            std::snprintf(text, sizeof text, "%02d:%02d 空港ターミナル から 駅 に向けて徒歩で出発しました", hour, minute);
            gD.bgmRequest = 11;
        } else if (gD.nextStation == kAirportTerminal) {
            std::snprintf(text, sizeof text, "%02d:%02d 駅 から 空港ターミナル に向けて徒歩で出発しました", hour, minute);
            gD.bgmRequest = 11;
        } else {
            std::snprintf(text, sizeof text, "%02d:%02d %s から %s に向けて徒歩で出発しました", hour, minute,
                          origin.s, destination.s);
            // Other walks get music 12 on a track or when CheckDaylightNow is nonzero, otherwise
            // 11.
            gD.bgmRequest = gD.restState == WalkingOnTrack || CheckDaylightNow() != 0 ? 12 : 11;
        }
    }

    // A walk or a taxi ride leaves no train current.
    gD.currentTrainNumber = 0;
    gD.currentTrain = -1;
    PushTicker(text, kMoveColour);
    char line[128];
    // The 128-byte buffer cuts off a longer log line.
    std::snprintf(line, sizeof line, "　徒歩・タクシー：%d %d -> %d %d st=%d l=%lld", gD.moveOrigin, gD.moveStartMinute,
                  gD.nextStation, gD.arrivalMinute, gD.situation, length);
    LogGameEvent(line);
    ClearKeypadMarks();
}

}  // namespace

// ---- Town panel ----

bool HandleTownPanel(int command) {
    // Returns false for commands this panel does not handle.
    switch (command) {
        case 51:
            ClearKeypadMarks();
            // Back to the station panel with the station's music.
            gD.bgmRequest = PickStationBgm(gD.currentStation);
            gD.actionPanel = StationPanel;
            gD.confirmWord = 1;
            return true;
        case 55:
            gD.bgmRequest = 14;
            OpenShopDialog(ShopDialog);
            return true;
        case 56:
            gD.bgmRequest = 14;
            OpenShopDialog(SecondShopDialog);
            return true;
        case 57:
            gD.bgmRequest = 14;
            OpenShopDialog(CoffeeShopDialog);
            return true;
        case 52:
        case 53:
        case 54:
            gD.bgmRequest = 14;
            gD.openDialog = ConfirmDialog;
            gD.returnDialog = NoDialog;
            // Commands 52..54 store services 1..3 and ask for confirmation.
            gD.townService = static_cast<s16>(command - 51);
            return true;
        case 49:
            gD.bgmRequest = 14;
            OpenShopDialog(InnFrontDeskDialog);
            return true;
        default:
            return false;
    }
}

// ---- Walk/taxi panel ----

bool HandleWalkTaxiPanel(int command) {
    if (command == 51) {
        ClearKeypadMarks();
        gD.actionPanel = StationPanel;
        gD.confirmWord = 1;
        return true;
    }
    if (command >= 52 && command <= 57) {
        // Commands 52..57 use keypad entries 4..9.
        const int n = command - 48;
        // Pressing the marked button again cancels the choice, and confirmWord returns to 1.
        if (gD.keypadMarks[n] != 0) {
            ClearKeypadMarks();
            gD.nextStation = 0;
            gD.currentSegment = 0;
            gD.reserved29026 = 0;
            gD.confirmWord = 1;
        } else {
            ClearKeypadMarks();
            gD.keypadMarks[n] = 1;
            gD.nextStation = gD.buttonDirection[n];
            gD.currentSegment = gD.buttonSegment[n];
            gD.confirmWord = 2;
        }
        return true;
    }
    // Walk (49) or taxi (50) is accepted only once a direction is chosen.
    if (gD.confirmWord == 2 && (command == 49 || command == 50)) {
        gD.trainArrivesHere = command == 49 ? 0 : 1;
        gD.openDialog = ConfirmDialog;
        return true;
    }
    return false;
}

bool HandleWalkTaxiConfirm(int command) {
    // Cancelling drops the chosen direction and segment as well as the dialog.
    if (command == 202) {
        gD.openDialog = NoDialog;
        gD.nextStation = 0;
        gD.currentSegment = 0;
        gD.reserved29026 = 0;
        ClearKeypadMarks();
        gD.confirmWord = 1;
        return true;
    }
    if (command == 201) {
        StartMove();
        return true;
    }
    return false;
}

// ---- Walking or taxi panel ----

bool HandleTaxiJunctionPanel(int command) {
    if (gD.situation == TaxiAtJunction) {
        // At a junction only 49 and 52..57 are accepted. Pressing the already marked button
        // returns false.
        if (command != 49 && (command < 52 || command > 57)) return false;
        const int n = command - 48;
        if (gD.keypadMarks[n] != 0) return false;
        ClearKeypadMarks();
        gD.keypadMarks[n] = 1;
        if (command == 49) {
            // Button 49 leaves no next leg.
            gD.taxiNextStation = 0;
            gD.taxiNextSegment = 0;
        } else {
            gD.taxiNextStation = gD.buttonDirection[n];
            gD.taxiNextSegment = gD.buttonSegment[n];
        }
        return true;
    }
    // Outside a junction, 49 is accepted while walking or riding but changes nothing here.
    return command == 49 && (gD.situation == Walking || gD.situation == TaxiRide);
}

bool HandleTaxiJunctionTimetable(int command) {
    // Only command 202 closes the timetable dialog.
    if (command != 202) return false;
    gD.openDialog = NoDialog;
    return true;
}
