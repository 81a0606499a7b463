// The minute step's walks and taxi rides, the inn, the player's mark on the map, and
// the rest states that follow the weather and the stations' night closing.
#include <cstdio>
#include <cstring>

#include "assets/hit_table.h"
#include "assets/sound_cues.h"
#include "data/game_state.h"
#include "data/log.h"
#include "kit/kit_color.h"
#include "rules/calendar.h"
#include "rules/daylight.h"
#include "rules/fares.h"
#include "rules/gauges.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/progress.h"
#include "rules/scene_music.h"
#include "rules/table_access.h"
#include "screen/journey_screen.h"
#include "shell/journey_setup.h"
#include "shell/main_loop.h"
#include "shell/minute_step_parts.h"
#include "shell/ride_words.h"

namespace {

constexpr int kRainCode = 4;

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

void TickerLine(const char* text, int r, int g, int b) { PushTicker(text, MakeColor(r, g, b)); }

int MunicipalityOf(int place) {
    const StationRecord* s = StationAt(place);
    return s != nullptr ? s->municipality : 0;
}

// Moves the distances counted on the current leg to the finished legs.
void CloseMeterLeg() {
    for (int k = 0; k < 2; ++k) {
        taxiMeter.tariffDistDone[k] += taxiMeter.tariffDist[k];
        taxiMeter.tariffDist[k] = 0;
    }
}

// Adds what the journey screen has not yet fed into the meter for the leg just
// ended, then moves the leg's distances to the finished legs.
void FoldMeter() {
    const int tariff = taxiMeter.tariffNow == 1 ? 1 : 0;
    const int d = SegmentLength(gD.currentSegment) - (taxiMeter.tariffDist[0] + taxiMeter.tariffDist[1]);
    if (d > 0) taxiMeter.tariffDist[tariff] += d;
    CloseMeterLeg();
}

// The taxi goes on from the junction just reached toward the place chosen there.
void StartNextTaxiLeg() {
    char line[256];
    gD.actionPanel = TaxiJunctionPanel;
    gD.openDialog = NoDialog;
    gD.moveOrigin = gD.nextStation;
    gD.moveStartMinute = gD.minuteOfDay;
    gD.nextStopMinute = 0;
    gD.nextStation = gD.taxiNextStation;
    gD.moveFinalDestination = gD.taxiNextStation;
    gD.currentSegment = gD.taxiNextSegment;
    gD.shopVisitCounted = 0;
    gD.firstTicketStampDone = 0;

    if (In(gD.taxiNextStation, 0, kPlaceCount - 1) && gD.visited[gD.taxiNextStation] == 0)
        gD.visited[gD.taxiNextStation] = 1;
    const int length = SegmentLength(gD.currentSegment);
    gD.totalDistance += length;
    // The leg just ended is folded already; the new one is counted as it is driven
    // (the screen's feed) and folded when it ends, so nothing of it goes in now.
    CloseMeterLeg();

    gD.situation = TaxiRide;
    gD.situationMinutes = 0;
    gD.taxiNextStation = 0;
    gD.taxiNextSegment = 0;

    const int now = gD.minuteOfDay;
    int arrival;
    if (IsCityPlace(gD.moveOrigin) == 1 || IsCityPlace(gD.nextStation) == 1) {
        arrival = now + length * 100 / 400 + 2;
        if (length < 10) ++arrival;
    } else {
        arrival = now + length * 100 / 500 + 1;
        if (length < 20) arrival = arrival - length / 10 + 2;
    }
    gD.arrivalMinute = static_cast<s16>(arrival);

    if (GoalType == AllMunicipalities) {
        const SegmentRecord* road = SegmentAtForWrite(gD.currentSegment);
        const int origin = MunicipalityOf(gD.moveOrigin);
        const bool daylight = CheckDaylightNow() == 0 || CheckDaylightAt(LegEndTimeOfDay()) == 0;
        for (int level = 0; level <= (daylight ? 1 : 0); ++level) {
            RecordMunicipalityVisit(origin, level);
            for (int i = 0; road != nullptr && i < 2 && road->municipalities[i] >= 1; ++i)
                RecordMunicipalityVisit(road->municipalities[i], level);
        }
    }

    std::snprintf(line, sizeof line, "%s タクシーで %s からさらに %s に向かいました", ClockNow().s,
                  StationName(gD.moveOrigin).s, StationName(gD.nextStation).s);
    TickerLine(line, 5, 145, 47);
    std::snprintf(line, sizeof line, "　タクシー（継続）：%d %d -> %d %d st=%d l=%d", gD.moveOrigin, gD.moveStartMinute,
                  gD.nextStation, gD.arrivalMinute, gD.situation, length);
    LogGameEvent(line);
}

// The walk or the taxi ride ends at the place reached.
void EndWalkOrTaxi() {
    char line[256];
    if (gD.situation == TaxiAtJunction) {
        const int fare = ComputeTaxiMeterFare();
        const TableText from = StationName(gD.rideStartStation);
        const TableText to = StationName(gD.nextStation);
        std::snprintf(line, sizeof line, "%s-%s 間のタクシー運賃は %d 円でした", from.s, to.s, fare);
        TickerLine(line, 240, 96, 0);
        std::snprintf(line, sizeof line, "タクシー運賃精算　%s - %s 間　　%5d 円", from.s, to.s, fare);
        AddJournalEntry(line, MakeColor(160, 64, 0));
        PostMoney(kMoneyExpense, fare);
        if (taxiMeter.meterDistance > 0) {
            ++gD.taxiRideCount;
            gD.taxiDistanceTotal += taxiMeter.meterDistance;
        }
    }
    if (gD.situation == Walking && gD.rainGear > 0 && gD.rainGearMinutes < 1) {
        gD.rainGear = 0;
        gD.rainGearMinutes = 0;
        std::snprintf(line, sizeof line, "%s 雨具は壊れてしまいました", ClockNow().s);
        TickerLine(line, 200, 0, 16);
    }
    if (gD.situation == Walking) {
        const int d = taxiMeter.tariffDistDone[0] + taxiMeter.tariffDistDone[1];
        if (d > 0) {
            ++gD.walkCount;
            gD.walkDistanceTotal += d;
        }
    }

    PutOutsideGates();
    ClearRideWords();
    gD.restState = NotResting;
    gD.shopVisitCounted = 0;
    gD.firstTicketStampDone = 0;
    gD.confirmWord = 1;

    const TableText here = StationName(gD.currentStation);
    if (gD.currentStation == gD.rideStartStation)
        std::snprintf(line, sizeof line, "%s 移動を取り消しました(%s)", ClockNow().s, here.s);
    else
        std::snprintf(line, sizeof line, "%s %s に到着しました", ClockNow().s, here.s);
    TickerLine(line, 5, 145, 47);

    gD.rideStartStation = 0;
    gD.bgmRequest = PickStationBgm(gD.currentStation);
    FrameCommand = -1;
    PendingCommand = -1;
}

// The weather code of the current hour at the current station, -1 when the tables
// hold none.
int WeatherCodeNow() {
    const StationRecord* s = StationAt(gD.currentStation);
    if (s == nullptr || climateTable == nullptr) return -1;
    const int region = DaylightRegionOfArea(s->area);
    if (region < 0 || region >= kClimateCapacity) return -1;
    const int index = (gD.month - 4) * 800 + gD.dayOfMonth * 25 + gD.minuteOfDay / 60;
    if (index < 0 || index >= 7200) return -1;
    return climateTable[region].values[index];
}

void ChangeRest(RestState state, int track) {
    gD.restState = state;
    if (track != 0) gD.bgmRequest = track;
    gD.healthInterval = static_cast<s16>(ComputeHealthInterval());
}

} // namespace

// ---- Step 13: the end of a walk or a taxi leg, or the next taxi leg ----

void StepWalkOrTaxiArrival() {
    if (gD.situation != Walking && gD.situation != TaxiAtJunction) return;
    if (gD.arrivalMinute < 0 || CheckMinuteWindow(gD.arrivalMinute, 5) < 0) return;

    RecordArrivalVisits(gD.nextStation);
    gD.currentStation = gD.nextStation;
    MoveMarkTo(gD.currentStation);
    FoldMeter();

    if (gD.taxiNextStation != 0) {
        for (int n = 0; n < 12; ++n) {
            if (gD.keypadMarks[n] != 1) continue;
            walkSegment = 0;
            if (gD.buttonCode[n] > 0) {
                SegmentRecord* scratch = SegmentAtForWrite(0);
                if (scratch != nullptr) {
                    scratch->fromStation = gD.currentStation;
                    scratch->toStation = gD.taxiNextStation;
                    scratch->length = gD.buttonRecord[n];
                }
                walkSegment = gD.buttonCode[n];
            }
        }
    }
    std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);

    if (gD.taxiNextStation != 0)
        StartNextTaxiLeg();
    else
        EndWalkOrTaxi();
}

// ---- Step 14: the taxi slows down before the place ahead; the player may ride on ----

void StepTaxiNearingStop() {
    if (gD.situation != TaxiRide || gD.arrivalMinute < 0) return;
    const int k = SegmentLength(gD.currentSegment) < 20 ? 2 : 4;
    if (CheckMinuteWindow(gD.arrivalMinute - k, k) < 0) return;
    gD.situation = TaxiAtJunction;
    PlayTaxiStopSound();
    gD.keypadMarks[1] = 1;
    gD.taxiNextStation = 0;
    gD.taxiNextSegment = 0;
}

// ---- Step 15: check-out at the wake-up minute ----

void StepInnCheckOut() {
    if (gD.situation != AtInn || gD.arrivalMinute < 0 || CheckMinuteWindow(gD.arrivalMinute, 5) < 0) return;
    gD.situation = OutsideGates;
    gD.situationMinutes = 0;
    gD.actionPanel = TownPanel;
    if (gD.innBreakfast <= 1) gD.fullness = static_cast<s16>(gD.fullness + 40 > 100 ? 100 : gD.fullness + 40);
    int clothes = gD.cleanClothes + gD.laundryBag;
    gD.laundryBag = 0;
    if (clothes > 9) clothes = 9;
    gD.cleanClothes = static_cast<s16>(clothes);
    gD.openDialog = NoDialog;
    gD.rideClass = 0;
    gD.restState = NotResting;
    gD.innStation = 0;
    gD.arrivalMinute = 0;
    gD.confirmWord = 1;
    char line[128];
    std::snprintf(line, sizeof line, "%s 宿屋をチェックアウトしました", ClockNow().s);
    TickerLine(line, 5, 47, 145);
    FastForward = 0;
    replayIdleFrames = 0;
    gD.bgmRequest = PickStationBgm(gD.currentStation);
    FrameCommand = -1;
    PendingCommand = -1;
}

// ---- Step 16: the map view, the player's mark and the distance covered ----

void StepMapPosition() {
    const int from = gD.moveOrigin;
    const int to = gD.nextStation;
    int crossing = 0;
    if (In(from, 1001, 1060) && In(to, 1, 1000)) crossing = 1;
    if (In(from, 1, 1000) && In(to, 1001, 1060)) crossing = 2;
    if (!In(gD.situation, RunningBetweenStations, PassingPoint) && !In(gD.situation, Walking, TaxiAtJunction)) return;

    if (gD.mapView != RegionMap && In(to, 1, 1000)) gD.mapView = RegionMap;
    if (gD.mapView != CityMapA && In(to, 1001, 1030)) gD.mapView = CityMapA;
    if (gD.mapView != CityMapB && In(to, 1031, 1060)) gD.mapView = CityMapB;

    const int end = gD.arrivalMinute >= 0 ? gD.arrivalMinute : gD.nextStopMinute;
    const int now = gD.minuteOfDay + (end > 1439 && gD.minuteOfDay < 720 ? 1440 : 0);
    const int start = gD.moveStartMinute;
    const int length = SegmentLength(gD.currentSegment);
    // Across the edge of a city map the mark sits at the place ahead; so it does on a
    // leg of no duration, which counts as covered.
    const StationRecord* a = StationAt(from);
    const StationRecord* b = StationAt(to);
    if (crossing != 0 || end == start) {
        MoveMarkTo(to);
    } else if (a != nullptr && b != nullptr) {
        gD.mapX = static_cast<s16>((b->mapX - a->mapX) * (now - start) / (end - start) + a->mapX);
        gD.mapY = static_cast<s16>((b->mapY - a->mapY) * (now - start) / (end - start) + a->mapY);
    }
    gD.moveDistance = end == start ? length
                                   : static_cast<s32>(static_cast<long long>(length) * (now - start) / (end - start));
}

// ---- Step 17: rain changes how the traveller rests or walks ----

void StepWeatherRest() {
    if (gD.situation == Walking && SegmentLine(gD.currentSegment) == -2) return;
    const int code = WeatherCodeNow();
    if (code < 0) return;
    if (code == kRainCode) {
        switch (gD.restState) {
        case SleepingRough: ChangeRest(SleepingRoughInRain, 0); break;
        case WalkingOnRoad: ChangeRest(WalkingInRain, 13); break;
        case WalkingOnTrack: ChangeRest(WalkingOnTrackInRain, 13); break;
        default: break;
        }
    } else {
        switch (gD.restState) {
        case SleepingRoughInRain: ChangeRest(SleepingRough, 0); break;
        case WalkingInRain: ChangeRest(WalkingOnRoad, CheckDaylightNow() != 0 ? 12 : 11); break;
        case WalkingOnTrackInRain: ChangeRest(WalkingOnTrack, 12); break;
        default: break;
        }
    }
}

// ---- Step 19: a closed station at night: sleeping rough ----

void StepNightRest() {
    if (gD.situation > FerryWaitingRoom) return;
    const StationRecord* s = StationAt(gD.currentStation);
    if (s == nullptr) return;
    const int a = s->innCurfewMinute;
    const int b = s->nightEndMinute;
    if (a > 1800 || b > 1800) return;
    const int m = gD.minuteOfDay;
    const bool night = a < b ? (a < m && m < b) : (m > a || m < b);
    const bool musicFree = gD.openDialog == NoDialog && gD.itemUseMinutes == 0 && gD.bathMinutes == 0 &&
                           gD.activityMinutesLeft == 0;
    const bool atStation = gD.situation == OutsideGates || gD.situation == InsideGates;
    if (night) {
        if (atStation && gD.restState == NotResting) ChangeRest(SleepingRough, 0);
        if (musicFree) gD.bgmRequest = 16;
    } else {
        if (atStation && gD.restState != NotResting) ChangeRest(NotResting, 0);
        if (musicFree) gD.bgmRequest = PickStationBgm(gD.currentStation);
    }
}

// ---- Step 23: the inn's dinner and breakfast ----

void StepInnMeals() {
    if (gD.situation != AtInn) return;
    const int m = gD.minuteOfDay;
    if (gD.innBreakfast == 0 && In(m, 1081, 1439) && (m > 1230 || gD.fullness < 50)) {
        gD.fullness = 100;
        gD.cleanliness = 100;
        gD.innBreakfast = 1;
    }
    if (gD.innBreakfast <= 1 && In(m, 401, 569) && (m > 510 || gD.fullness < 50)) {
        gD.fullness = 100;
        gD.cleanliness = 100;
        gD.innBreakfast = 2;
    }
}

// ---- Step 26: the pictures of the map view shown ----

void StepMapPictures() { ChooseMapPictures(gD.mapView, gD.mapIsNight, &currentMapPicture, &otherMapPicture); }
