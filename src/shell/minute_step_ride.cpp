// The minute step's boarding and ride states: the chosen train is boarded when its
// boarding window opens, and the ride goes on stop by stop by the timetable until
// the traveller gets off.
#include <cstdio>
#include <cstring>

#include "assets/asset_load.h"
#include "assets/sound_cues.h"
#include "data/game_state.h"
#include "data/log.h"
#include "data/work_files.h"
#include "kit/kit_color.h"
#include "kit/kit_sound.h"
#include "rules/calendar.h"
#include "rules/fares.h"
#include "rules/gates.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/rides.h"
#include "rules/scene_music.h"
#include "rules/table_access.h"
#include "rules/tickets.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "shell/main_loop.h"
#include "shell/minute_step.h"
#include "shell/minute_step_parts.h"
#include "shell/ride_words.h"

int RideClassOf(int segmentClass, int trainClass) {
    if (segmentClass == 0) return NationalRideClass(trainClass);
    if (segmentClass == 1) return 7;
    if (segmentClass == 4) return 4;
    return segmentClass + 3;
}

namespace {

// Departure verb of each segment class.
const char* const departureVerbText[9] = {"発車", "出帆", "出帆", "出発", "発車", "発車", "発車", "発車", "出発"};

constexpr int kTrainGone = -10000;   // boarding test: the chosen train no longer runs
constexpr int kMissedLimit = -130;   // a train missed longer ago is not reported

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// ClassifySegment held to the text tables' range.
int SegmentClass(int segment) {
    const int c = ClassifySegment(segment);
    return c >= 0 && c <= 8 ? c : 0;
}

// A timetable record, or an empty one for an index outside the timetable.
const StopRecord& Stop(int index) {
    static const StopRecord empty = {};
    const StopRecord* s = StopAt(index);
    return s != nullptr ? *s : empty;
}

int DepartureOf(const StopRecord& s) { return s.departureMinute == -3 ? s.arrivalMinute + 1 : s.departureMinute; }

void TickerLine(const char* text, int r, int g, int b) { PushTicker(text, MakeColor(r, g, b)); }

void StopCommands() {
    FrameCommand = -1;
    PendingCommand = -1;
}

// The ride class of the leg about to begin.
int RideClassOfLeg() { return RideClassOf(SegmentClass(gD.plannedSegment), Stop(gD.boardingWait).trainClass); }

// The leg from the stop just reached (boardingWait) to the train's next stop.
void TakeLeg() {
    const StopRecord& from = Stop(gD.boardingWait);
    const StopRecord& to = Stop(gD.followingStops[0]);
    gD.currentSegment = gD.plannedSegment;
    gD.moveOrigin = gD.currentStation;
    gD.nextStation = to.station;
    gD.moveStartMinute = static_cast<s16>(DepartureOf(from));
    gD.arrivalMinute = to.arrivalMinute;
    gD.nextStopMinute = static_cast<s16>(DepartureOf(to));
    gD.moveFinalDestination = from.furtherStation;
    gD.currentTrainNumber = from.trainNumber;
    gD.currentTrain = from.trainRecord;
    gD.trainArrivesHere = to.departureMinute == -1 ? 0 : 1;
}

// The ferry's stamp: the boarded ferry's slot in the operating periods and today's
// station of that slot.
void FindOnBoardStamp() {
    onBoardStampSlot = -1;
    onBoardStampStation = -1;
    if (operatingPeriodTable == nullptr) return;
    const int today = todayPeriod >= 0 && todayPeriod < kOperatingPeriodCapacity ? todayPeriod : 0;
    for (int i = 0; i < 32; ++i) {
        if (operatingPeriodTable[0].slots[i] == gD.currentTrainNumber) {
            onBoardStampSlot = i;
            onBoardStampStation = operatingPeriodTable[today].slots[i];
            return;
        }
    }
}

void ClearRide() {
    std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);
    gD.diningCarMinutes = 0;
    gD.showerMinutes = 0;
    ClearRideWords();
    gD.shopVisitCounted = 0;
    gD.firstTicketStampDone = 0;
    gD.confirmWord = 1;
}

void CancelPlan() {
    ClearRide();
    PutOutsideGates();
    gD.rideStartStation = 0;
    gD.chargeSeatClass = 0;
    CloseMovies();
    gD.bgmRequest = PickStationBgm(gD.currentStation);
    StopCommands();
}

void Board() {
    char line[256];
    if (gD.situation == OutsideGates) EnterGate();
    gD.situation = StoppedAtStation;
    gD.situationMinutes = 0;
    gD.actionPanel = OnBoardPanel;
    gD.openDialog = NoDialog;
    gD.confirmWord = 1;
    gD.rideClass = static_cast<s16>(RideClassOfLeg());
    gD.diningCarMinutes = 0;
    gD.showerMinutes = 0;
    std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);

    gD.rideStartStation = gD.currentStation;
    TakeLeg();
    const int seg = gD.currentSegment;
    if (seg == 281 || seg == 283 || In(seg, 285, 288)) gD.restState = RidingRestfulSegment;

    gD.savedSeatClass = gD.chargeSeatClass;
    gD.chargeSeatClass = static_cast<s16>(ChargeSeatClassOf(gD.plannedRestState, gD.currentTrainNumber));
    if (SeatRestState(gD.plannedRestState) != NotResting) gD.restState = SeatRestState(gD.plannedRestState);

    if (gD.rideClass == 7) FindOnBoardStamp();

    gD.bgmRequest = PickRideBgm(gD.rideClass);
    const int c = SegmentClass(gD.currentSegment);
    std::snprintf(line, sizeof line, "%s %sに%sしました", ClockNow().s, segmentClassVehicle[c], segmentClassVerb[c]);
    TickerLine(line, 5, 145, 47);
    ShowPhotoOrMovie(gD.currentSegment, gD.moveOrigin, gD.currentTrainNumber, gD.boardingWait, 0);
    StopCommands();
}

// Leaves the gates after the ride (the ticket rules settle what is due).
void ExitAfterRide() {
    ExitGate(gD.currentStation, gD.currentSegment, 0);
    gD.situation = OutsideGates;
    gD.actionPanel = StationPanel;
    gD.openDialog = NoDialog;
}

// The fare of a bus, private railway or the like, paid on getting off.
void PaySectionFare(int segmentClass) {
    // A train that ends before its next stop leaves no next station or segment:
    // the section ridden ends here, on the segment of the last leg.
    const int end = gD.trainNextStation > 0 ? gD.trainNextStation : gD.currentStation;
    const int segment = gD.plannedSegment > 0 ? gD.plannedSegment : gD.currentSegment;
    int fare;
    int lineNumber;
    if ((segmentClass == 5 || segmentClass == 2) && gD.currentTrainNumber / 100 > 0) {
        lineNumber = gD.currentTrainNumber / 100;
        fare = SearchSectionFare(gD.rideStartStation, end, segment, lineNumber);
    } else {
        lineNumber = SegmentLine(segment);
        fare = SearchSectionFare(gD.rideStartStation, end, segment, 0);
    }
    if (fare < 0) {
        char trace[128];
        std::snprintf(trace, sizeof trace, "個別運賃なし %d-%d (%d)", gD.rideStartStation, end, segment);
        LogGameEvent(trace);
        return;
    }
    const TableText from = StationName(gD.rideStartStation);
    const TableText to = StationName(end);
    char line[256];
    std::snprintf(line, sizeof line, "%s-%s 間の運賃は %d 円でした %s", from.s, to.s, fare, fareDiscountLabel);
    TickerLine(line, 240, 96, 0);
    std::snprintf(line, sizeof line, "個別運賃精算　%s - %s 間　　%5d 円（%s）%s", from.s, to.s, fare,
                  LineName(lineNumber).s, fareDiscountLabel);
    AddJournalEntry(line, MakeColor(160, 64, 0));
    PostMoney(kMoneyExpense, fare);
}

// Getting off at the station just reached; runsNoFurther: the train ends here
// without its timetable going on ("（前途運休）").
void GetOff(bool runsNoFurther) {
    std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);
    gD.confirmWord = 1;
    Alight();
    gD.situation = InsideGates;
    gD.situationMinutes = 0;
    gD.actionPanel = InsideStationPanel;
    gD.openDialog = NoDialog;
    gD.rideClass = 0;

    const int c = SegmentClass(gD.currentSegment);
    const int here = gD.currentStation;
    if (c == 1 && In(gD.minuteOfDay, 31, 239)) gD.situation = FerryWaitingRoom;
    if (c != 0 && c != 1 && c != 7) ExitAfterRide();
    if (c == 7 && (here == 1001 || here == 1007 || here == 1008 || here == 1011)) ExitAfterRide();
    const StationRecord* s = StationAt(here);
    const int gate = s != nullptr ? s->junctionType : 0;
    if (gate == 3 || gate == 5 || gate == 8 || here == 484) ExitAfterRide();

    if (c != 0 && c != 7) PaySectionFare(c);

    ClearRide();
    gD.restState = NotResting;
    onBoardStampSlot = -1;
    onBoardStampStation = -1;

    char line[256];
    const TableText name = StationName(here);
    if (here == gD.rideStartStation)
        std::snprintf(line, sizeof line, "%s 移動を取り消しました(%s)", ClockNow().s, name.s);
    else if (runsNoFurther)
        std::snprintf(line, sizeof line, "%s %s に到着しました（前途運休）", ClockNow().s, name.s);
    else
        std::snprintf(line, sizeof line, "%s %s に到着しました", ClockNow().s, name.s);
    TickerLine(line, 5, 145, 47);

    gD.rideStartStation = 0;
    gD.slowDownMinutes = 7;
    CloseMovies();
    gD.bgmRequest = PickStationBgm(gD.currentStation);
    DeleteTempFiles();
    StopCommands();
    if (!runsNoFurther && announcementTrack > 0 && announcementTrack < kMusicHandleCount &&
        KitIsSoundPlaying(musicHandles[announcementTrack]) == 1)
        announcementFade = 40;
}

void ReachStation() {
    RecordArrivalVisits(gD.nextStation);
    gD.currentStation = gD.nextStation;
    MoveMarkTo(gD.currentStation);
}

} // namespace

// ---- Step 11: departure of the chosen train ----

void StepDepartureOfChosenTrain() {
    if (gD.situation > FerryWaitingRoom || gD.followingStops[0] <= 0) return;
    const StopRecord* chosen = StopAt(gD.boardingWait);
    const int dep = chosen != nullptr ? chosen->departureMinute : 0;
    int w = CheckMinuteWindow(gD.plannedDeparture, dep - gD.plannedDeparture);
    if (gD.actionPanel <= InsideStationPanel && gD.openDialog != NoDialog) w = CheckMinuteWindow(dep - 1, 1);
    if (gD.actionPanel == TownPanel) w = -1;
    if (gD.activityMinutesLeft > 0) w = -1;
    const int next = Stop(gD.followingStops[0]).station;
    // A chosen stop that is no longer in the timetable is a train that no longer runs.
    if (next < 1 || next > 1200 || chosen == nullptr) w = kTrainGone;

    char line[256];
    const int c = SegmentClass(gD.plannedSegment);
    if (w == kTrainGone) {
        std::snprintf(line, sizeof line, "%s 予定の%sは運休になりました", ClockNow().s, segmentClassVehicle[c]);
        TickerLine(line, 192, 0, 0);
        CancelPlan();
        return;
    }
    if (w == -1 || w < kMissedLimit) return;
    if (w <= -2) {
        std::snprintf(line, sizeof line, "%s 予定の%sに乗りおくれました", ClockNow().s, segmentClassVehicle[c]);
        TickerLine(line, 192, 0, 0);
        if ((gD.situation != OutsideGates && (c == 0 || c == 1)) || gD.gateState == ThroughNationalGates || gD.gateState == ThroughSubwayGates)
            ExitGate(gD.currentStation, gD.plannedSegment, 1);
        CancelPlan();
        return;
    }
    Board();
}

// ---- Step 12: the ride states, in their order within one minute ----

void StepRideStates() {
    char line[256];

    // Departure.
    if (gD.situation == StoppedAtStation && CheckMinuteWindow(gD.moveStartMinute, 5) >= 0) {
        gD.situation = RunningBetweenStations;
        gD.actionPanel = OnBoardPanel;
        StartRide(gD.moveOrigin, gD.nextStation, gD.currentSegment);
        std::snprintf(line, sizeof line, "%s %s を%sしました", ClockNow().s, StationName(gD.moveOrigin).s,
                      departureVerbText[SegmentClass(gD.currentSegment)]);
        TickerLine(line, 5, 26, 233);
        SwitchToNextMovie();
        gD.bgmRequest = PickRideBgm(gD.rideClass);
    }

    // Arriving soon: 4, 2 or 1 minutes ahead by the segment's speed class.
    if (gD.situation == RunningBetweenStations) {
        const int speed = ClassifySegmentSpeed(gD.currentSegment);
        const int k = speed == 0 ? 4 : speed == 1 ? 2 : 1;
        if (gD.arrivalMinute >= 0 && CheckMinuteWindow(gD.arrivalMinute - k, k) >= 0) {
            gD.situation = ArrivingSoon;
            gD.actionPanel = OnBoardPanel;
            PlayArrivalAnnouncement();
            if (gD.trainArrivesHere == 0) {
                HoldPictureUntilArrival();
                gD.openDialog = NoDialog;
            }
        }
    }

    // Arrival at a stop: get off, or the train goes on.
    if (gD.situation == ArrivingSoon && gD.arrivalMinute >= 0 && CheckMinuteWindow(gD.arrivalMinute, 5) >= 0) {
        ReachStation();
        if (gD.nextStopMinute < 0 || (gD.keypadMarks[1] != 0 && gD.openDialog == NoDialog)) {
            GetOff(false);
        } else {
            const int standing = gD.nextStopMinute - gD.arrivalMinute;
            if (standing > 4) {
                const int c = SegmentClass(gD.currentSegment);
                std::snprintf(line, sizeof line,
                              c == 2 || c == 3 ? "%s %s では %d 分間停まります" : "%s %s では %d 分間停車します",
                              ClockNow().s, StationName(gD.currentStation).s, standing);
                TickerLine(line, 5, 145, 47);
            }
            gD.boardingWait = gD.followingStops[0];
            LoadCurrentTrainStops(gD.boardingWait);
            if (gD.plannedSegment != 0) {
                gD.situation = StoppedAtStation;
                gD.actionPanel = OnBoardPanel;
                gD.rideClass = static_cast<s16>(RideClassOfLeg());
                TakeLeg();
                if (gD.rideClass == 7) FindOnBoardStamp();
                ShowPhotoOrMovie(gD.currentSegment, gD.moveOrigin, gD.currentTrainNumber, gD.boardingWait, 1);
            } else {
                GetOff(true);
            }
        }
    }

    // A station (or passing point) without a stop ahead.
    if (gD.situation == RunningBetweenStations && gD.arrivalMinute < 0 &&
        CheckMinuteWindow(gD.nextStopMinute - 2, 2) >= 0) {
        gD.situation = PassingStation;
        gD.actionPanel = OnBoardPanel;
        if (gD.arrivalMinute == -9)
            gD.situation = PassingPoint;
        else
            ShowPhotoOrMovie(gD.currentSegment, gD.moveOrigin, gD.currentTrainNumber, gD.boardingWait, 2);
    }

    // Passed: the next leg of the same train begins.
    if ((gD.situation == PassingStation || gD.situation == PassingPoint) && gD.arrivalMinute < 0 &&
        CheckMinuteWindow(gD.nextStopMinute, 5) >= 0) {
        const bool station = gD.situation == PassingStation;
        ReachStation();
        gD.boardingWait = gD.followingStops[0];
        if (LoadCurrentTrainStops(gD.boardingWait) < 0 || gD.followingStops[0] <= 0) {
            // The timetable does not go on from the place passed: the ride ends there.
            GetOff(true);
            return;
        }
        gD.situation = RunningBetweenStations;
        gD.actionPanel = OnBoardPanel;
        gD.rideClass = static_cast<s16>(RideClassOfLeg());
        TakeLeg();
        StartRide(gD.moveOrigin, gD.nextStation, gD.currentSegment);
        if (station) {
            std::snprintf(line, sizeof line, "**:** %s を通過しました", StationName(gD.moveOrigin).s);
            TickerLine(line, 233, 117, 5);
            gD.bgmRequest = PickRideBgm(gD.rideClass);
            SwitchToNextMovie();
        }
    }
}
