// The ride panel: on board, the station where the train stands or its next stop,
// the announcement, the vehicle's situation word and the lines on the ride (train,
// destination, the leg or the departure time, the booked car or the vehicle's own
// place).
#include <cstdlib>
#include <cstring>

#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/journey_words.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "rules/money.h"
#include "rules/table_access.h"
#include "screen/journey_screen.h"
#include "screen/place_panel.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

// Label pairs that AddLabels uses when the place is the last stop and the place panel's label sits
// at y 16: a situation word, then the last-stop word below it, each with its own x, y and font.
const PanelLabel kArrivingLastStopLabels[2] = {{"まもなく", 1016, 12, JNRF36}, {"　終着", 1116, 36, JNRF32}};
const PanelLabel kNextLastStopLabels[2] = {{"つぎは", 1020, 12, JNRF36}, {"　終着", 1110, 36, JNRF32}};

namespace {

constexpr std::uint32_t kBlack = 0;
constexpr std::uint32_t kCarGreen = static_cast<std::uint32_t>(MakeColor(0, 96, 0));
constexpr std::uint32_t kVehicleBlue = static_cast<std::uint32_t>(MakeColor(0, 64, 128));
constexpr int kHamatonbetsuService = 10337;

// Gives the timetable row at index, or a shared zero-filled record when no timetable is loaded or
// the index is outside 1 to kStopCapacity - 1, so callers read fields without a null test.
const StopRecord& StopOrEmpty(int index) {
    static const StopRecord empty = {};
    if (timetable == nullptr || index < 1 || index >= kStopCapacity) return empty;
    return timetable[index];
}

bool IsJunctionBeyondFirst(int place) { return place >= 1072 && place <= 1100; }

void AddLabels(int place) {
    const int situation = gD.situation;
    // Stopped at a station, or the train arrives here, means the place is not the last stop, so
    // only the situation word is drawn, at the place panel's label y.
    const bool continues = gD.trainArrivesHere != 0 || situation == StoppedAtStation;
    const bool panelShown = PlacePanelLabelY(place) == 16;
    // Any situation other than stopped or arriving soon shows the "next" word.
    const char* label = situation == StoppedAtStation ? "ただいま" : situation == ArrivingSoon ? "まもなく" : " つぎは";
    if (continues) {
        AddPanelText(PanelOutlined, 1020, PlacePanelLabelY(place), label, kBlack, JNRF44);
        return;
    }
    // The last-stop case: the word goes at y 16 with the last-stop word at y 66, unless the
    // panel's label is at y 16, where the arriving or next pair is used instead.
    if (!panelShown) {
        AddPanelText(PanelOutlined, 1020, 16, label, kBlack, JNRF44);
        AddPanelText(PanelOutlined, 1020, 66, "　　終着", kBlack, JNRF36);
    } else {
        for (const PanelLabel& l : situation == ArrivingSoon ? kArrivingLastStopLabels : kNextLastStopLabels) {
            AddPanelText(PanelOutlined, l.x, l.y, l.text, kBlack, l.font);
        }
    }
}

// t is in minutes and wraps at 1440, so t = 1505 gives 65 minutes, printed as "(01:05発)".
void FormatDepartureTime(char* out, int size, int t) {
    FormatPanelText(out, size, "(%02d:%02d発)", (t % 1440) / 60, t % 60);
}

void FormatLeg(char* out, int size, int from, int to) {
    char a[32];
    char b[32];
    CopyPlaceName(a, sizeof a, from);
    CopyPlaceName(b, sizeof b, to);
    FormatPanelText(out, size, "%s － %s 間", a, b);
}

// National railway and the train segment 231.
void AddNationalRide(const StopRecord& s, int c) {
    char line1[128];
    const char* className = TrainClassName(s.trainClass);
    bool lineName = false;
    // A named train needs a train record and class 2 or above; its name is listed for the stop
    // when trainId is set, else built from trainRecord.
    if (s.trainRecord >= 0 && s.trainClass >= 2) {
        char train[64];
        if (s.trainId != 0) {
            ListTrainNamesForStop(gD.boardingWait, train);
        } else {
            FormatTrainName(train, s.trainRecord);
        }
        FormatPanelText(line1, sizeof line1, "%s %s", className, train);
    } else if (c == 4) {
        FormatPanelText(line1, sizeof line1, "%s", LineName(SegmentLine(s.segment)).s);
        lineName = true;
    } else {
        // The sign is dropped, and the suffix follows the size: 20123 prints " 123M", 10500 "
        // 500D", and 523 " 523ﾚ"; exactly 20000 falls to the D case and prints 0.
        const int n = std::abs(static_cast<int>(s.trainNumber));
        if (n > 20000) {
            FormatPanelText(line1, sizeof line1, "%s  %4dM", className, n % 10000);
        } else if (n > 10000) {
            FormatPanelText(line1, sizeof line1, "%s  %4dD", className, n % 10000);
        } else {
            FormatPanelText(line1, sizeof line1, "%s  %4dﾚ", className, n);
        }
        if (s.trainId != 0) {
            char unused[64];
            ListTrainNamesForStop(gD.boardingWait, unused);
        }
    }
    char destination[32];
    CopyPlaceName(destination, sizeof destination, s.destination);
    char line2[64];
    // Only the service numbered kHamatonbetsuService gets the routing text after the destination.
    FormatPanelText(line2, sizeof line2, s.trainId == kHamatonbetsuService ? "%s ゆき(浜頓別経由)" : "%s ゆき",
                    destination);
    char top[64];
    // Stopped shows the stop's departure minute; moving shows the leg from moveOrigin to
    // nextStation.
    if (gD.situation == StoppedAtStation) {
        FormatDepartureTime(top, sizeof top, s.departureMinute);
    } else {
        FormatLeg(top, sizeof top, gD.moveOrigin, gD.nextStation);
    }
    const char* car = nullptr;
    // restState 11 to 14 each add a green booked-car line at y 188; any other value adds none.
    switch (gD.restState) {
        case 11: car = "グリーン車 乗車中"; break;
        case 12: car = "Ａ寝台車 乗車中"; break;
        case 13: car = "Ｂ寝台車 乗車中"; break;
        case 14: car = "指定席車 乗車中"; break;
        default: break;
    }
    // A line that names the line rather than the class is drawn whole in black.
    AddTrainLine(line1, lineName ? 0 : s.trainClass, 108, JNRF28);
    AddRightAligned(144, line2, kBlack, JNRF32);
    AddRightAligned(10, top, kBlack, JNRF28);
    if (car != nullptr) {
        char carLine[32];
        FormatPanelText(carLine, sizeof carLine, "%s", car);
        AddRightAligned(188, carLine, kCarGreen, JNRF28);
    }
}

// Private railways, ships, aircraft, buses and the rest.
void AddOtherRide(const StopRecord& s) {
    // Empty so that, without a train record, the line shows just the line name.
    char train[64] = "";
    if (s.trainRecord >= 0) FormatTrainName(train, s.trainRecord);
    char destination[32];
    CopyPlaceName(destination, sizeof destination, s.destination);
    char line2[64];
    FormatPanelText(line2, sizeof line2, "%s ゆき", destination);
    char top[64];
    if (gD.situation == StoppedAtStation) {
        // Unlike AddNationalRide, the departure time here comes from moveStartMinute, not the stop
        // record.
        FormatDepartureTime(top, sizeof top, gD.moveStartMinute);
    } else {
        // A junction at either end is replaced by the ride's start station or the move's final
        // destination.
        const int from = IsJunctionBeyondFirst(gD.moveOrigin) ? gD.rideStartStation : gD.moveOrigin;
        const int to = IsJunctionBeyondFirst(gD.nextStation) ? gD.moveFinalDestination : gD.nextStation;
        FormatLeg(top, sizeof top, from, to);
    }
    const int segment = gD.currentSegment;
    const int cc = ClassifySegment(segment);
    const SegmentRecord* seg = SegmentAtForWrite(segment);
    const TableText lineName = LineName(SegmentLine(segment));
    char line1[128];
    if (cc == 3) {
        FormatPanelText(line1, sizeof line1, "%s %d便(%s)", lineName.s, s.trainNumber, train);
    } else if ((cc == 2 || cc == 5) && seg != nullptr && seg->lineByTrainNumber != 0) {
        FormatPanelText(line1, sizeof line1, "%s %s", LineName(s.trainNumber / 100).s, train);
    } else {
        FormatPanelText(line1, sizeof line1, "%s %s", lineName.s, train);
    }
    AddRightAligned(108, line1, kBlack, JNRF28);
    AddRightAligned(144, line2, kBlack, JNRF32);
    AddRightAligned(10, top, kBlack, JNRF28);
    // A value of 0 or more names a place, shown bracketed in blue at y 184.
    if (onBoardStampStation >= 0) {
        char name[32];
        CopyPlaceName(name, sizeof name, onBoardStampStation);
        char vehicle[64];
        FormatPanelText(vehicle, sizeof vehicle, "【 %s 】", name);
        AddRightAligned(184, vehicle, kVehicleBlue, JNRF32);
    }
}

}  // namespace

void DrawRidePanel() {
    // Every Add call below only queues an item; DrawPanelItems at the end draws the whole queue.
    ClearPanelItems();
    // Stopped shows the current station; otherwise the move's final destination, which AddLabels
    // and the sign both use.
    const int place = gD.situation == StoppedAtStation ? gD.currentStation : gD.moveFinalDestination;
    AddLabels(place);
    AddStationSign(place);
    const int c = ClassifySegment(gD.plannedSegment);
    // Classes 1 and 2 get one word, class 3 another, and every other class the third.
    const char* word = c == 1 || c == 2 ? "◎ 乗船中 ◎" : c == 3 ? "◎ 乗機中 ◎" : "◎ 乗車中 ◎";
    AddPanelText(PanelOutlined, 1636, 46, word, kBlack, JNRF44);
    sameKeyTrainCount = 0;
    // Ride lines need a following stop; the row comes from boardingWait through StopOrEmpty, and
    // classes 0 and 4 take the national layout.
    if (gD.followingStops[0] != 0) {
        const StopRecord& s = StopOrEmpty(gD.boardingWait);
        if (c == 0 || c == 4) {
            AddNationalRide(s, c);
        } else {
            AddOtherRide(s);
        }
    }
    DrawPanelItems();
}
