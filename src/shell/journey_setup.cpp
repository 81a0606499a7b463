/*
 * Prepares a journey once per run, between the title menu and the main loop, and keeps the map
 * pictures, music tracks and window title parts that the main loop uses. SetUpJourney fixes two
 * network details and restores the data head of a continued journey or posts start money. It also
 * sets the window title and starts the stage music after fading the title music. It then turns
 * each place's map position into a screen position, draws the municipality layer and builds the
 * map hotspots from those screen positions. RepairSavedValues, and for a continued journey
 * RebuildUnsavedWords, run last on the loaded state.
 */
#include "shell/journey_setup.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/log.h"
#include "data/master_tables.h"
#include "data/options_file.h"
#include "data/settings_record.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_sound.h"
#include "kit/kit_time.h"
#include "kit/kit_window.h"
#include "rules/calendar.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/place_ranges.h"
#include "rules/progress.h"
#include "rules/rules_drawing.h"
#include "rules/table_access.h"
#include "rules/tickets.h"
#include "screen/journey_screen.h"
#include "shell/panels.h"
#include "shell/ride_words.h"
#include "shell/startup.h"

// These are -1 until ChooseMapPictures sets them; the main loop's cross-fade swaps the two.
int currentMapPicture = -1;
int otherMapPicture = -1;
// Each is 0 until a track is started on that channel; StartStageMusic sets the station one.
std::int32_t stationMusicTrack = 0;
std::int32_t rideMusicTrack = 0;
// Filled by SetUpJourney: the station name with the day, and the replay mark or an empty tail.
char windowTitleStation[128];
char windowTitleTail[128];

namespace {

// The place whose name SetUpJourney overwrites.
constexpr int kRenamedPlace = 828;
// Start money posted as income on a new journey; easy mode gets the larger sum and a continued
// journey gets none.
constexpr int kNewJourneyIncome = 35000;
constexpr int kEasyJourneyIncome = 135000;
// Places 1 to 1100 get their map positions turned into screen positions.
constexpr int kLastPlace = 1100;
// Hotspots are built for stations 1 to 999, and the ferry is appended after them.
constexpr int kLastHotspotStation = 999;
// AddHotspot ignores any hotspot past this many.
constexpr int kHotspotListMax = 511;
// A save made by an older program with a boarding wait set is reset to outside the gates.
constexpr int kOldSaveVersion = 5032;

// PictureTable slots of the day and night pictures of each map view.
constexpr int kMapSlots[3][2] = {
    {1, 2},    // the region map
    {61, 62},  // city map A
    {63, 64},  // city map B
};

// Returns null when the station table is not loaded or the place is outside 1 to kStationCapacity
// - 1.
StationRecord* PlaceForWrite(int place) {
    if (stationTable == nullptr || place < 1 || place >= kStationCapacity) return nullptr;
    return &stationTable[place];
}

// Stores the rectangle by its corners (x1, y1)-(x2, y2) as 16-bit values; calls past
// kHotspotListMax are dropped.
void AddHotspot(int station, int x1, int y1, int x2, int y2) {
    if (mapHotspotCount >= kHotspotListMax) return;
    MapHotspot& h = MapHotspotTable[mapHotspotCount++];
    h.station = static_cast<std::int16_t>(station);
    h.x1 = static_cast<std::int16_t>(x1);
    h.y1 = static_cast<std::int16_t>(y1);
    h.x2 = static_cast<std::int16_t>(x2);
    h.y2 = static_cast<std::int16_t>(y2);
}

// Tint of a municipality overlay by visit level.
void SetLevelBrightness(int level) {
    switch (level) {
        case 1: KitSetDrawBrightness(255, 255, 150); break;
        case 2: KitSetDrawBrightness(255, 202, 150); break;
        case 3: KitSetDrawBrightness(255, 150, 150); break;
        // Level 0 is grey under traversal rule 1 and otherwise gets the level-1 tint.
        default:
            if (gD.traversalRule == 1) {
                KitSetDrawBrightness(223, 223, 223);
            } else {
                KitSetDrawBrightness(255, 255, 150);
            }
            break;
    }
}

// Draws onto municipalityLayer, then restores full brightness and the back buffer as the target,
// so later drawing is untinted.
void DrawMunicipalityLayer() {
    KitSetDrawTarget(municipalityLayer);
    for (int m = 1; m <= kMunicipalityLast; ++m) {
        for (int level = 3; level >= 0; --level) {
            // A level counts when its visit value is above 1, and the loop breaks at the highest
            // such level, so a municipality gets one overlay in that level's tint. A municipality
            // whose overlay is already loaded is skipped at every level, and one whose picture
            // fails to load is left undrawn.
            if (gD.municipalityVisit[level][m] <= 1 || municipalityOverlays[m] >= 1) continue;
            char path[32];
            std::snprintf(path, sizeof path, "Tk951MunF\\x%03d.png", m);
            municipalityOverlays[m] = KitLoadPicture(path);
            if (municipalityOverlays[m] >= 1) {
                SetLevelBrightness(level);
                KitDrawPicture(0, 0, municipalityOverlays[m], 1);
            }
            break;
        }
    }
    KitSetDrawBrightness(255, 255, 255);
    KitSetDrawTarget(KitBackBuffer());
}

// A continued journey: the values the panels print that the process keeps and a save
// does not hold, rebuilt from the loaded game state as the journey that went on
// without a break holds them.
void RebuildUnsavedWords() {
    // The charge ticket's distance as the ticket panel shows it; the saved distance of
    // its last settlement stays as it was.
    if (gD.chargePathLength > 1) chargeDistanceShown = ChargeTicketDistance();
    // Each route ticket's distance as its last fare was worked out for it: the fare
    // itself is saved, and a new lookup now could give another (a discount earned
    // since applies from the ticket's next ride on).
    for (int slot = 1; slot < kTicketSlots; ++slot) {
        // Slots with a length of 1 or less keep the distance they already show.
        const int n = RouteTicketLength(slot);
        if (n > 1) slotDistanceShown[slot] = RouteTicketDistance(slot, n);
    }
    RebuildScreenWordsOfLoadedJourney();
}

// If the title track (handle 0) is playing, lowers it in 30 steps 20 ms apart, about 0.6 s; it is
// stopped either way.
void FadeTitleMusic() {
    const int title = musicHandles[0];
    if (KitIsSoundPlaying(title) == 1) {
        for (int i = 30; i >= 1; --i) {
            KitSetSoundVolume(title, FadedMusicVolume(i - 1, 300));
            KitWait(20);
        }
    }
    KitStopSound(title);
}

// Only tracks 0 to 35 play. A track is loaded on first use from the file numbered track + 1, so
// track 4 reads file 05; it then plays at the music volume and becomes the station track.
void StartStageMusic() {
    const int track = gD.bgmTrack;
    if (track < 0 || track >= 36) return;
    if (musicHandles[track] == 0) {
        char path[32];
        std::snprintf(path, sizeof path, "Tk951kmC\\%02d.ogg", track + 1);
        musicHandles[track] = KitLoadSound(path, 3);
    }
    KitSetSoundVolume(musicHandles[track], MusicVolume());
    KitPlaySound(musicHandles[track], 0);
    stationMusicTrack = track;
}

}  // namespace

// The title is built in 512 bytes, then passed through CopyShiftJisText with a limit of 251 before
// the window receives it.
void SetJourneyWindowTitle() {
    char title[512];
    std::snprintf(title, sizeof title, "%s for Windows - %s%s - %s", windowCaption, versionText, windowTitleTail,
                  windowTitleStation);
    char fitted[256];
    CopyShiftJisText(fitted, 251, title);
    KitSetWindowTitle(fitted);
}

// A view outside 0 to 2 uses the region map. current gets the night picture when isNight is
// nonzero, and other gets the opposite one for the cross-fade.
void ChooseMapPictures(int mapView, int isNight, int* current, int* other) {
    const int view = mapView >= 0 && mapView <= 2 ? mapView : 0;
    const int day = PictureTable[kMapSlots[view][0]];
    const int night = PictureTable[kMapSlots[view][1]];
    *current = isNight != 0 ? night : day;
    *other = isNight != 0 ? day : night;
}

// Meant to run after the stations' map positions have become screen positions. Each station from 1
// to 999 other than the ferry junction, with a number and a positive position, gets a box from 5
// left to 3 right and 4 up to 4 down. A station at (100, 200) covers (95, 196)-(103, 204).
void BuildMapHotspots() {
    mapHotspotCount = 0;
    for (int s = 1; s <= kLastHotspotStation; ++s) {
        if (s == place_ranges::kFerryJunctionPlace) continue;
        const StationRecord* r = StationAt(s);
        if (r == nullptr || r->number <= 0 || r->mapX <= 0 || r->mapY <= 0) continue;
        AddHotspot(s, r->mapX - 5, r->mapY - 4, r->mapX + 3, r->mapY + 4);
    }
    // The ferry always gets the last hotspot, a tall box from 72 above to 12 below its position;
    // without a record the box is placed around (0, 0).
    const StationRecord* tall = StationAt(place_ranges::kFerryPlace);
    const int x = tall != nullptr ? tall->mapX : 0;
    const int y = tall != nullptr ? tall->mapY : 0;
    AddHotspot(place_ranges::kFerryPlace, x - 12, y - 72, x + 4, y + 12);
}

// Resets out-of-range values to fixed ones: a health cap below 10 becomes 100, a cleanliness
// interval above 300 becomes 178, and fare factors outside 51 to 100 become 100. Places 815 and
// 831 always get station class 8.
void RepairSavedValues() {
    if (gD.healthCap < 10) gD.healthCap = 100;
    if (gD.cleanlinessInterval > 300) gD.cleanlinessInterval = 178;
    for (int place : {815, 831}) {
        StationRecord* r = PlaceForWrite(place);
        if (r != nullptr) r->stationClass = 8;
    }
    // The ride words are reset as for a train that does not run. The save version is then raised
    // to the current one, so this repair is not applied or logged again.
    if (gD.programVersionAtSave < kOldSaveVersion && gD.boardingWait != 0) {
        char line[256];
        std::snprintf(line, sizeof line, "※ 旧形式のセーブデータを補正しました。(%d -> %d)【乗車待ち解除】",
                      gD.programVersionAtSave, programVersion);
        LogMessage(line);
        PutOutsideGates();
        gD.reserved29026 = 0;
        ClearRideWords();
        gD.rideStartStation = 0;
        gD.restState = NotResting;
        gD.shopVisitCounted = 0;
        gD.firstTicketStampDone = 0;
        gD.confirmWord = 1;
        gD.programVersionAtSave = programVersion;
    }
    if (LeaveRetiredPanel()) {
        char line[128];
        std::snprintf(line, sizeof line, "※ セーブデータの廃止パネル(6)を補正しました。(-> %d)", gD.actionPanel);
        LogMessage(line);
    }
    // A save without a start version takes its save version.
    if (gD.programVersionAtStart == 0) gD.programVersionAtStart = gD.programVersionAtSave;
    if (gD.nationalFareFactor < 51 || gD.nationalFareFactor > 100) gD.nationalFareFactor = 100;
    if (gD.otherFareFactor < 51 || gD.otherFareFactor > 100) gD.otherFareFactor = 100;
}

// Runs once per run, right before the main loop. It writes screen positions over the stations' map
// positions and, on a new journey, posts the start money.
void SetUpJourney() {
    StationRecord* renamed = PlaceForWrite(kRenamedPlace);
    if (renamed != nullptr) CopyShiftJisText(renamed->name, sizeof renamed->name, "千歳空港");
    AddExtraSegments();

    if (continuedJourney == 1) {
        // The head comes from this run's master data, but the timetable count stays
        // where the extension left it: the ride rules bound stop numbers by it.
        const s32 appendedCount = gD.timetableCount;
        RestoreDataHead();
        gD.timetableCount = appendedCount;
    } else {
        PostMoney(kMoneyIncome, gD.easyMode == 1 ? kEasyJourneyIncome : kNewJourneyIncome);
    }
    // The start station counts as visited when it lies in 0 to kPlaceCount - 1.
    if (gD.currentStation >= 0 && gD.currentStation < kPlaceCount) gD.visited[gD.currentStation] = 1;

    std::snprintf(windowTitleStation, sizeof windowTitleStation, "%s  %d日目",
                  StationName(gD.currentStation).s, gD.tripDay);
    std::snprintf(windowTitleTail, sizeof windowTitleTail, "%s", Options.ReplayMode > 0 ? "【再現実行】" : "");
    SetJourneyWindowTitle();

    LogDataStatistics();
    // A continued journey keeps the marks it was saved with: a road chosen on the walk
    // and taxi panel stays chosen, as the confirmation that follows expects.
    if (continuedJourney != 1) std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);
    musicHandles[shownView] = musicHandles[blankPicture];

    char line[128];
    std::snprintf(line, sizeof line, "ゲームを開始しました。(%d,%d)", continuedJourney, 1);
    LogMessage(line);

    UpdateOperatingPeriods();
    // A pending music request becomes the track started here and is cleared, so the main loop's
    // music manager does not fade to it again.
    if (gD.bgmRequest != 0) {
        gD.bgmTrack = gD.bgmRequest;
        gD.bgmRequest = 0;
    }
    FadeTitleMusic();
    StartStageMusic();

    ChooseMapPictures(gD.mapView, gD.mapIsNight, &currentMapPicture, &otherMapPicture);

    RunPhase = Playing;
    // Set on the first start only; a continued journey keeps its saved time.
    if (gD.firstStartTime == 0) gD.firstStartTime = static_cast<s64>(std::time(nullptr));

    // MapToScreen leaves the screen position in mapScreenX and mapScreenY, which is written back
    // into the record. Places without a number keep their positions.
    for (int place = 1; place <= kLastPlace; ++place) {
        StationRecord* r = PlaceForWrite(place);
        if (r == nullptr || r->number <= 0) continue;
        MapToScreen(place, r->mapX, r->mapY);
        r->mapX = static_cast<std::int16_t>(mapScreenX);
        r->mapY = static_cast<std::int16_t>(mapScreenY);
    }

    // The layer is always created, but it is drawn and the conquest counted only when the goal is
    // all municipalities.
    municipalityLayer = KitMakeScreen(kMunicipalityMapWidth, kMunicipalityMapHeight, 1);
    if (GoalType == AllMunicipalities) {
        DrawMunicipalityLayer();
        CountConquest();
    }

    BuildMapHotspots();
    RepairSavedValues();
    if (continuedJourney == 1) RebuildUnsavedWords();
}
