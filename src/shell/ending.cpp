/*
 * Runs the ending screen as one frame loop over a single file-scope Ending state. SetUp clears
 * that state, builds the map hotspots, loads the pictures and the movie, ranks the result and
 * starts the music. Each frame steps the movie countdown, redraws the background, the result
 * panel, the ranking list, the quit button and the hover overlay, then either feeds the open name
 * field or reads keys and mouse. ReadInput passes what it reads to ActOnKey and Act, which open
 * the name entry, record, toggle sending or set exitLevel and result. Pace holds the frame to its
 * budget, and the loop ends once exitLevel passes kExitAbove.
 */
#include "shell/ending.h"

#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/log.h"
#include "data/options_file.h"
#include "data/settings_record.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_input.h"
#include "kit/kit_movie.h"
#include "kit/kit_picture.h"
#include "kit/kit_sound.h"
#include "kit/kit_text.h"
#include "kit/kit_time.h"
#include "kit/kit_window.h"
#include "rules/place_ranges.h"
#include "rules/table_access.h"
#include "shell/ending_panels.h"
#include "shell/journey_setup.h"
#include "shell/ranking.h"
#include "shell/save_screen.h"
#include "shell/startup.h"

namespace {

// Pace waits out whatever is left of this budget after the time spent since the last mark, e.g. 12
// ms spent leaves a wait of 6 ms.
constexpr int kFrameBudgetMs = 18;
// The loop keeps running while exitLevel is at most this value; the quit button sets 200 and a
// closed window sets 999, and both end it after the current frame.
constexpr int kExitAbove = 149;
// Size of the ranking list; a resultRank of 10 or more means unranked, which hides the record
// area, the name button and the rank number.
constexpr int kRankedEntries = 10;
// Byte limit handed to KitOpenTextInput for the player name.
constexpr int kNameFieldBytes = 30;

// Targets and key commands of the ending.
enum : int {
    kTargetRecord = 205,
    kTargetName = 206,
    kTargetSending = 213,
    kTargetQuit = 254,
    kKeyMusicUp = 203,
    kKeyMusicDown = 204,
    kKeyRecord = 205,
    kKeyName = 206,
    kKeyEffectUp = 207,
    kKeyEffectDown = 208,
    kKeyMute = 209,
    kKeyTab = 211,
    kKeyEnter = 212,
    kKeySpace = 213,
    kKeyEsc = 255,
};

// PictureTable slots of the ending.
enum : int {
    kSlotMenuParts = 22,
    kSlotFirstLineMark = 36,
    kSlotSecondLineMark = 37,
    kSlotNoStamp = 39,
    kSlotMovieFrame = 40,
    kSlotMovie = 41,
    kSlotNationalMark = 69,
};

// The whole state of one ending run, filled by SetUp and changed only by this file's frame loop.
struct Ending {
    int goalReached;
    int nameEntryState;
    int field;  // text-input field, -1 none
    // A count above 0 is the frames left before the movie starts, 0 starts it on the next
    // StepMovie, -1 means playing and -2 means ended.
    int movieCountdown;
    // Raised past kExitAbove by the quit action or a closed window; result then holds the value
    // RunEnding returns.
    int exitLevel;
    int result;
    // The key latched when pressed, acted on only once it is released; -1 means none held.
    int heldKey;
    int selectionMode;  // 0 mouse, 1 keyboard selection shown, 2 Enter released this frame
    int selectedTarget;
    // The target of a first click, waiting for a second click on the same target.
    int armedTarget;
    // The command ReadInput acts on this frame. Values of 1000 and above from the hit test are
    // hovers, not commands, and are cleared to -1.
    int mouseCommand;
    // The raw hit-test value: 1000 plus a target while one is hovered, 3000 plus a hotspot index
    // on the map.
    int hoverTarget;
    int menuData0;
    int quitButton;
    int checkMark;
    // A 10x10 cut of the backdrop, stretched over the corner where the movie sits.
    int patch;
    int endingPicture;
    // Broken-down finish times, worked out once so that drawing does no time conversion per frame.
    int currentTime[6];
    int listTimes[kRankedEntries][6];
    // Milliseconds at the end of the last Pace, from which the next frame's time spent is
    // measured.
    std::int64_t mark;
    // Frames run so far, handed to sideScreenFrameHook after each Pace.
    int frames;
};

// SetUp resets this with Ending{}, so every run starts from zeros. The accessors below keep
// reading it after RunEnding returns.
Ending ending;

std::uint32_t Colour(int r, int g, int b) { return static_cast<std::uint32_t>(MakeColor(r, g, b)); }
const std::uint32_t kBlack = Colour(0, 0, 0);

int Font(int index) { return FontHandles[index]; }

// ---- Times and volumes ----

void RefreshListTimes() {
    const ResultRecord* list = CurrentResultList();
    for (int i = 0; i < kRankedEntries; ++i) {
        for (int& p : ending.listTimes[i]) p = 0;
        if (list != nullptr && list[i].finishTripDay != 0) BreakDownFinishTime(list[i].finishTime, ending.listTimes[i]);
    }
}

// Returns -1 for a track outside the handle table, so volume calls never index past it.
int MusicHandle() {
    const int track = gD.bgmTrack;
    return track >= 0 && track < kMusicHandleCount ? musicHandles[track] : -1;
}

// The movie volume is set only while the movie plays (countdown -1). Muting forces it to 0;
// otherwise it follows the music step through EndingMovieVolume.
void UpdateVolumes() {
    KitSetSoundVolume(MusicHandle(), MusicVolume());
    if (ending.movieCountdown == -1) {
        KitSetMoviePictureVolume(PictureTable[kSlotMovie], gC.muted != 0 ? 0 : EndingMovieVolume(gC.bgmVolume));
    }
}

// Drops any step that would leave 1..9, e.g. 9 + 1 leaves 9. The sum is taken in long long, so
// adding never overflows the 32-bit volume.
void StepVolume(std::int32_t* volume, int step) {
    const long long v = static_cast<long long>(*volume) + step;
    if (v >= 1 && v <= 9) *volume = static_cast<std::int32_t>(v);
}

// ---- Set-up ----

void LoadPictures() {
    ending.menuData0 = KitLoadPicture("Tk951MunF\\MenuData0.png");
    ending.quitButton = KitCutPicture(ending.menuData0, 0, 160, 384, 80);
    ending.checkMark = KitCutPicture(ending.menuData0, 0, 472, 40, 40);
    PictureTable[kSlotNoStamp] = KitCutPicture(PictureTable[kSlotMenuParts], 0, 256, 440, 90);
    PictureTable[kSlotMovieFrame] = KitCutPicture(PictureTable[kSlotMenuParts], 0, 768, 500, 144);
    PictureTable[kSlotMovie] =
        KitLoadPicture(ending.goalReached != 0 ? "Tk951MunF\\Tk951End1.mp4" : "Tk951MunF\\Tk951End2.mp4");
    ending.movieCountdown = ending.goalReached != 0 ? kEndingMovieDelay : 0;
}

// A handle of 0 means the track was never loaded, so it is loaded first (tracks count from 1
// there); the volume is set before playing.
void StartMusic() {
    const int track = gD.bgmTrack;
    if (track < 0 || track >= kMusicHandleCount) return;
    if (musicHandles[track] == 0) MusicSound(track + 1);
    KitSetSoundVolume(musicHandles[track], MusicVolume());
    KitPlaySound(musicHandles[track], 0);
}

// Order matters here: goalReached decides the movie, the ranking and the picture, the list times
// need the ranking, and bgmTrack must be set before StartMusic. Only a reached goal offers name
// entry (state 1).
void SetUp(int runPhase) {
    ending = Ending{};
    ending.goalReached = runPhase == GoalReached ? 1 : 0;
    ending.field = -1;
    BuildEndingHotspots();
    LoadPictures();
    BeginResultRanking(ending.goalReached);
    RefreshListTimes();
    if (ending.goalReached != 0) {
        ending.endingPicture = KitLoadPicture("Tk951MunF\\Ending1.png");
        gD.bgmTrack = 1;
        ending.nameEntryState = 1;
    } else {
        ending.endingPicture = KitLoadPicture("Tk951MunF\\Ending2.png");
        gD.bgmTrack = 2;
    }
    StartMusic();
    ending.exitLevel = 0;
    ending.result = 0;
    ending.heldKey = -1;
    ending.hoverTarget = -1;
    ending.armedTarget = -1;
    ending.mouseCommand = -1;
    ending.selectionMode = 0;
    ending.selectedTarget = -1;
    ending.patch = KitCutPicture(backdropPicture, 398, 700, 10, 10);
    BreakDownFinishTime(currentResult.finishTime, ending.currentTime);
    // Starts the pacing clock, so the first frame is measured from the end of set-up.
    ending.mark = KitMilliseconds();
}

// ---- Drawing ----

void StepMovie() {
    const int movie = PictureTable[kSlotMovie];
    if (ending.movieCountdown == 0) {
        KitPlayMoviePicture(movie);
        ending.movieCountdown = -1;
    } else if (ending.movieCountdown > 0) {
        --ending.movieCountdown;
    } else if (ending.movieCountdown == -1 && KitMoviePictureState(movie) != 1) {
        KitPauseMoviePicture(movie);
        ending.movieCountdown = -2;
    }
}

// Layers are drawn back to front onto the back buffer: the ending picture, the backdrop at x 928,
// the patch over the movie corner, the movie frame, then the movie itself only while it plays.
void DrawBackground() {
    KitSetDrawTarget(KitBackBuffer());
    KitDrawPicture(0, 0, ending.endingPicture, 1);
    KitDrawPicture(928, 0, backdropPicture, 1);
    KitDrawPictureStretched(1325, 766, 1920, 1024, ending.patch, 0);
    KitDrawPicture(1382, 774, PictureTable[kSlotMovieFrame], 0);
    if (ending.movieCountdown == -1) KitDrawPicture(1382, 774, PictureTable[kSlotMovie], 0);
    DrawOutlinedText(1268, 6, "駅にマウスカーソルを合わせると 獲得した入場券やスタンプなどを見ることができます",
                     Colour(0, 64, 128), Font(JNRF16));
}

// The season label and the line-mode marks of a journey over every line.
void DrawListKind(int y, bool withNationalMark) {
    // Mode 2 draws the first mark, mode 3 the second, and mode 5 both side by side. The national
    // mark is drawn only in the list heading and only for seasons 3 to 5.
    if (GoalType != AllLines) return;
    const int season = currentResult.seasonIndex;
    char label[32];
    if (FormatSeasonLabel(season, label, sizeof label)) DrawOutlinedText(320, y, label, Colour(0, 96, 0), Font(JNRF28));
    const int mode = currentResult.resultMode;
    if (mode == 2 || mode == 5) KitDrawPicture(500, y, PictureTable[kSlotFirstLineMark], 1);
    if (mode == 3) KitDrawPicture(500, y, PictureTable[kSlotSecondLineMark], 1);
    if (mode == 5) KitDrawPicture(564, y, PictureTable[kSlotSecondLineMark], 1);
    if (withNationalMark && season >= 3 && season <= 5) KitDrawPicture(628, y, PictureTable[kSlotNationalMark], 1);
}

// The three goal-related headings change wording when the goal is every municipality; the smaller
// headings sit 3 pixels lower to share a baseline.
void DrawColumnHeads(int y) {
    const std::uint32_t blue = Colour(0, 0, 128);
    const bool municipalities = GoalType == AllMunicipalities;
    KitDrawText(64, y, "ゲーム完了日時", blue, Font(JNRF20));
    KitDrawText(230, y, municipalities ? "踏破達成駅" : "完乗達成駅", blue, Font(JNRF20));
    const int y2 = y + 3;
    KitDrawText(374, y2, municipalities ? "踏破達成日時" : "完乗達成日時", blue, Font(JNRF16));
    KitDrawText(509, y2, "入場券", blue, Font(JNRF16));
    KitDrawText(560, y2, "スタンプ", blue, Font(JNRF16));
    KitDrawText(623, y2, " 駅弁 ", blue, Font(JNRF16));
    KitDrawText(669, y2, "踏破路線", blue, Font(JNRF16));
    KitDrawText(738, y2, "指定地", blue, Font(JNRF16));
    KitDrawText(802, y2, "残所持金", blue, Font(JNRF16));
    KitDrawText(880, y2, "Ver.", blue, Font(JNRF16));
}

// Minutes are split into hours and minutes, e.g. 754 prints as 12:34. %.15s keeps the station name
// to at most 15 bytes.
void DrawFinishAndGoal(const ResultRecord& r, int y) {
    KitDrawTextFormat(60, y, kBlack, Font(JNRF24), "%2d日目 %02d:%02d", r.finishTripDay, r.finishMinute / 60,
                      r.finishMinute % 60);
    KitDrawTextFormat(230, y, kBlack, Font(JNRF24), "%.15s", r.goalStationName);
    KitDrawTextFormat(368, y + 2, kBlack, Font(JNRF20), "%2d日目 %02d:%02d", r.goalTripDay, r.goalMinute / 60,
                      r.goalMinute % 60);
}

// parts[0] holds only the year mod 100, so the format puts "20" in front of it.
void DrawTime(int x, int y, const int parts[6]) {
    KitDrawTextFormat(x, y, Colour(96, 96, 96), Font(JNRF24), "20%02d/%02d/%02d %02d:%02d:%02d", parts[0], parts[1],
                      parts[2], parts[3], parts[4], parts[5]);
}

// The five counts, the money left and the version; y is the row of the counts.
void DrawCounts(const ResultRecord& r, int y, int moneyX, bool redWhenNegative) {
    // Counts are placed at x = 517 + 55k, so the fifth one sits at 737.
    const int counts[5] = {r.admissionTicketCount, r.stampCount, r.shopsUsedCount, r.linesCompletedCount,
                           r.excursionCount};
    for (int k = 0; k < 5; ++k) KitDrawTextFormat(517 + 55 * k, y, kBlack, Font(JNRF20), "%3d", counts[k]);
    const std::uint32_t money = redWhenNegative && r.moneyLeft < 0 ? Colour(208, 0, 0) : kBlack;
    KitDrawTextFormat(moneyX, y, money, Font(JNRF20), "%7d", r.moneyLeft);
    // The version is shown in thousands, e.g. 12345 shows 12. An optionWord that is not a multiple
    // of 10 gets the smaller prefixed label in a different colour.
    if (r.optionWord % 10 == 0) {
        KitDrawTextFormat(890, y, kBlack, Font(JNRF20), "%d", r.resultProgramVersion / 1000);
    } else {
        KitDrawTextFormat(881, y + 2, Colour(192, 16, 96), Font(JNRF16), "楽%d", r.resultProgramVersion / 1000);
    }
}

// Three filled boxes give the bevel: a dark base, a light box ending 2 pixels short at bottom and
// right, and a grey face inset on all sides.
void DrawGreyButton(int x1, int y1, int x2, int y2) {
    KitDrawBox(x1, y1, x2, y2, Colour(96, 96, 96), 1);
    KitDrawBox(x1, y1, x2 - 2, y2 - 2, Colour(240, 240, 240), 1);
    KitDrawBox(x1 + 2, y1 + 2, x2 - 2, y2 - 2, Colour(192, 192, 192), 1);
}

// Draws nothing for an unranked result. A recordable one gets the record button with its Y hint
// and the sending checkbox, ticked when sendResults is 1; otherwise one of two labels appears,
// chosen by replayStarts.
void DrawRecordArea() {
    if (resultRank >= kRankedEntries) return;
    if (resultRecordable == 1) {
        DrawGreyButton(680, 108, 896, 140);
        DrawOutlinedText(706, 113, "記　録　す　る", Colour(16, 144, 144), Font(JNRF24));
        KitDrawText(686, 119, "Y", Colour(128, 64, 128), Font(JNRF16));
        KitDrawBox(680, 144, 708, 172, Colour(255, 255, 255), 1);
        KitDrawBox(680, 144, 708, 172, kBlack, 0);
        KitDrawText(714, 150, "今回の成績をサーバに送る", Colour(128, 128, 128), Font(JNRF16));
        if (gC.sendResults == 1) KitDrawPicture(676, 140, ending.checkMark, 1);
    } else {
        DrawOutlinedText(706, 129, gD.replayStarts == 0 ? "（記録済）" : "(参考記録)", Colour(16, 144, 144),
                         Font(JNRF24));
    }
}

void DrawCurrentResult() {
    const ResultRecord& r = currentResult;
    DrawRecordArea();
    // A finishTime below 1 marks a failed journey. The failure line names the next station if one
    // is set, else the current one, and falls back to an empty name when the station is unknown.
    if (r.finishTime < 1) {
        const int place = gD.nextStation > 0 ? gD.nextStation : gD.currentStation;
        const StationRecord* station = StationAt(place);
        const TableText name = station != nullptr ? CopyTableText(station->name, sizeof station->name)
                                                  : CopyTableText("", 1);
        KitDrawTextFormat(62, 204, Colour(208, 0, 0), Font(JNRF24),
                          GoalType == AllMunicipalities ? " ★★ 踏 破 失 敗 ★★ (%s)" : " ★★ 完 乗 失 敗 ★★ (%s)",
                          name.s);
    } else {
        DrawFinishAndGoal(r, 204);
        DrawTime(666, 236, ending.currentTime);
        // The name button is offered only while entry is offered (state 1), the result ranks and
        // it is still recordable.
        if (ending.nameEntryState == 1 && resultRank < kRankedEntries && resultRecordable == 1) {
            KitDrawTextFormat(68, 236, Colour(128, 64, 128), Font(JNRF24), "%.31s", r.resultPlayerName);
            DrawGreyButton(424, 232, 640, 264);
            DrawOutlinedText(450, 237, "名前を入力する", Colour(160, 16, 160), Font(JNRF24));
            KitDrawText(430, 243, "N", Colour(128, 64, 128), Font(JNRF16));
        }
    }
    DrawCounts(r, 206, 792, true);
    if (resultRank < kRankedEntries) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", resultRank + 1);
        // Rank 10 (index 9) has two digits, so it starts 12 pixels further left.
        DrawOutlinedText(resultRank == 9 ? 20 : 32, 219, number, Colour(160, 128, 16), Font(JNRF32));
    }
}

// Rows sit 64 pixels apart from y 364. The current result's rank gets a red bar while it is
// recordable, and empty entries show only their number.
void DrawList() {
    const ResultRecord* list = CurrentResultList();
    for (int i = 0; i < kRankedEntries; ++i) {
        const int y = 364 + 64 * i;
        if (i == resultRank && resultRecordable == 1) KitDrawBox(16, 361 + 64 * i, 912, 367 + 64 * i, Colour(240, 32, 32), 1);
        char number[16];
        std::snprintf(number, sizeof number, "%d", i + 1);
        DrawOutlinedText(i == 9 ? 20 : 32, y + 15, number, Colour(16, 144, 96), Font(JNRF32));
        if (list == nullptr || list[i].finishTripDay == 0) continue;
        const ResultRecord& e = list[i];
        const int y1 = y + 4;
        DrawFinishAndGoal(e, y1);
        DrawTime(666, y1 + 32, ending.listTimes[i]);
        KitDrawTextFormat(68, y1 + 32, Colour(128, 64, 128), Font(JNRF24), "%.31s", e.resultPlayerName);
        DrawCounts(e, y1 + 2, 798, false);
    }
}

void DrawPanel() {
    KitDrawBox(0, 100, 928, 274, Colour(242, 230, 210), 1);
    KitDrawBox(0, 274, 928, 1024, Colour(177, 189, 186), 1);
    KitDrawBox(16, 200, 912, 264, Colour(255, 255, 240), 1);
    // Each pass paints two rows of 64 in alternating colours, so five passes cover the ten list
    // rows.
    for (int i = 0; i < 5; ++i) {
        KitDrawBox(16, 364 + 128 * i, 912, 428 + 128 * i, Colour(250, 250, 212), 1);
        KitDrawBox(16, 428 + 128 * i, 912, 492 + 128 * i, Colour(250, 230, 180), 1);
    }
    DrawOutlinedText(32, 116, "今回の成績", kBlack, Font(JNRF36));
    DrawListKind(120, false);
    DrawColumnHeads(176);
    DrawOutlinedText(32, 288, "これまでの記録", kBlack, Font(JNRF36));
    DrawListKind(292, true);
    DrawColumnHeads(340);
    DrawCurrentResult();
    DrawList();
}

// The failure banner is picked in order: money below 1 first, then a month below 10, and otherwise
// the last message.
void DrawBanner() {
    const std::uint32_t red = Colour(240, 32, 32);
    if (ending.goalReached != 0) {
        DrawOutlinedText(68, 38,
                         GoalType == AllMunicipalities ? "おめでとうございます。踏破を達成しました。"
                                                       : "おめでとうございます。完乗を達成しました。",
                         red, Font(JNRF36));
    } else if (gD.moneyLeft < 1) {
        DrawOutlinedText(48, 38, "所持金がなくなりました。残念ですが、旅を終了します。", red, Font(JNRF32));
    } else if (gD.month < 10) {
        DrawOutlinedText(40, 38, "健康が極度に悪化しました。残念ですが、旅を終了します。", red, Font(JNRF32));
    } else {
        DrawOutlinedText(40, 38, "10月になってしまいました。残念ですが、旅を終了します。", red, Font(JNRF32));
    }
}

void DrawOverlay() {
    int hover = ending.hoverTarget;
    // In mouse mode nothing stays selected. In keyboard mode, hovering anything but the selection
    // falls back to mouse mode, and with nothing hovered the selection is drawn as though hovered.
    if (ending.selectionMode == 0) ending.selectedTarget = -1;
    if (ending.selectionMode == 1) {
        if (hover != -1 && hover != ending.selectedTarget + 1000) ending.selectionMode = 0;
        if (hover == -1) hover = ending.selectedTarget + 1000;
    }
    DrawBanner();
    // Values of 999 and below are not hovers, so only the banner is drawn.
    if (hover <= 999) return;
    hover -= 1000;
    if (hover == kTargetQuit) {
        KitDrawPicture(1496, 926, ending.quitButton, 1);
        // Hovering quit also selects it, so a later Enter acts on it.
        ending.selectedTarget = kTargetQuit;
    } else if (hover == kTargetRecord && resultRecordable == 1) {
        KitDrawPicture(540, 6, PartsCutouts[3], 1);
        KitDrawText(554, 16, "成績の記録後は", kBlack, Font(JNRF16));
        KitDrawText(554, 36, "名前の修正や再送信は", kBlack, Font(JNRF16));
        KitDrawText(554, 56, "できません(確認を！)", kBlack, Font(JNRF16));
    } else if (hover > 1000) {
        const int index = hover - 2000;
        if (index < 0 || index >= kMapHotspotCapacity) return;
        const int station = MapHotspotTable[index].station;
        if (!place_ranges::IsFerryPlace(station)) {
            DrawStationPanel(index);
        } else {
            DrawFerryPanel();
        }
    }
}

// ---- Input ----

void OpenNameEntry() {
    // If the field cannot be opened, the state stays at 1 and the button stays offered.
    if (ending.nameEntryState != 1 || resultRecordable != 1) return;
    const int field = KitOpenTextInput(kNameFieldBytes, 1);
    if (field < 0) return;
    ending.field = field;
    ending.nameEntryState = 2;
}

void Record() {
    if (resultRecordable != 1) return;
    RecordResult();
    RefreshListTimes();
}

void Act(int target) {
    switch (target) {
        case kTargetQuit:
            // An exitLevel of 200 is above kExitAbove, so the loop ends after this frame and
            // RunEnding returns 998.
            ending.result = 998;
            ending.exitLevel = 200;
            break;
        case kTargetName: OpenNameEntry(); break;
        case kTargetRecord: Record(); break;
        case kTargetSending: ToggleResultSending(); break;
        default: break;
    }
}

void ActOnKey(int key) {
    // Any key other than Esc, Tab or Enter leaves keyboard selection. Esc has no case below and
    // only keeps the selection.
    if (key != kKeyEsc && key != kKeyTab && key != kKeyEnter) ending.selectionMode = 0;
    switch (key) {
        case kKeyName: OpenNameEntry(); break;
        case kKeyRecord: Record(); break;
        case kKeySpace: ToggleResultSending(); break;
        case kKeyTab:
            // Tab always selects the quit button, the only target the keyboard can select here.
            ending.selectionMode = 1;
            ending.selectedTarget = kTargetQuit;
            break;
        case kKeyEnter:
            if (ending.selectedTarget != -1) {
                // Mode 2 makes ReadInput skip the hit test this frame. Because mouseCommand and
                // armedTarget are equal, the selected target acts at once without a second press.
                ending.selectionMode = 2;
                ending.mouseCommand = ending.selectedTarget;
                ending.armedTarget = ending.selectedTarget;
            }
            break;
        case kKeyMusicUp: StepVolume(&gC.bgmVolume, 1); UpdateVolumes(); break;
        case kKeyMusicDown: StepVolume(&gC.bgmVolume, -1); UpdateVolumes(); break;
        // Effect volume steps are only stored; nothing that is playing here picks them up.
        case kKeyEffectUp: StepVolume(&gC.seVolume, 1); break;
        case kKeyEffectDown: StepVolume(&gC.seVolume, -1); break;
        case kKeyMute:
            gC.muted = gC.muted != 0 ? 0 : 1;
            UpdateVolumes();
            break;
        default: break;
    }
}

void ReadInput() {
    const int key = ReadEndingKeys();
    // Keys act on release: the first key read is latched. When the read key differs from the
    // latched one, the latched key is acted on and the latch clears, e.g. 205 held then nothing
    // read runs key 205.
    if (ending.heldKey == -1 && key != -1) ending.heldKey = key;
    if (key != ending.heldKey) {
        const int released = ending.heldKey;
        ending.heldKey = -1;
        ActOnKey(released);
    }

    if (ending.selectionMode == 2) {
        ending.selectionMode = 0;
    } else {
        ending.mouseCommand = HitTestEndingScreen();
        ending.hoverTarget = ending.mouseCommand;
        // Hovering another target (not record and not a map hotspot) disarms a pending first
        // click.
        if (ending.mouseCommand > 999) {
            const int hovered = ending.mouseCommand - 1000;
            if (hovered != kTargetRecord && hovered < 1000 && hovered != ending.armedTarget) ending.armedTarget = -1;
            ending.mouseCommand = -1;
        }
    }
    const int command = ending.mouseCommand;
    if (command < 0) return;
    // With clickOnPress set to 1, every command is armed first and so acts on the first click;
    // otherwise the first click arms and a second click on the same target acts.
    if (Options.clickOnPress == 1) ending.armedTarget = command;
    if (command == ending.armedTarget) {
        ending.armedTarget = -1;
        Act(command);
    } else {
        ending.armedTarget = command;
    }
}

// While editing, the field's text and its composition are redrawn over a black box every frame,
// and ReadInput is not called. Once the entry closes, the name is applied, or cleared with
// nullptr, and the button is offered again.
void RunNameEntry() {
    const int state = KitGetTextInputState(ending.field);
    if (state == kKitTextEditing) {
        char text[64] = "";
        char composition[64] = "";
        KitGetTextInputText(ending.field, text, sizeof text);
        KitGetTextInputComposition(ending.field, composition, sizeof composition);
        KitDrawBox(64, 232, 420, 264, Colour(16, 16, 16), 1);
        KitDrawTextFormat(68, 238, Colour(255, 255, 255), Font(JNRF24), "%s%s", text, composition);
        KitDrawText(425, 235, "半角30文字(全角15文字)以内", Colour(128, 32, 32), Font(JNRF14));
        KitDrawText(425, 250, "（Enterで確定　Escで取消）", Colour(128, 32, 32), Font(JNRF14));
        return;
    }
    // Done, cancelled, or a field the kit no longer knows (taken as cancelled).
    if (state == kKitTextDone) {
        char text[64] = "";
        KitGetTextInputText(ending.field, text, sizeof text);
        KitCloseTextInput(ending.field);
        ApplyResultName(text);
    } else {
        KitCloseTextInput(ending.field);
        ApplyResultName(nullptr);
    }
    // Returning to state 1 lets the player enter the name again, and the stale keyboard selection
    // is dropped.
    ending.field = -1;
    ending.nameEntryState = 1;
    ending.selectedTarget = -1;
}

// The measured time includes the 1 ms wait, so a frame that took 12 ms since the last mark waits 6
// ms more after the flip.
void Pace() {
    KitFlip();
    KitWait(1);
    const std::int64_t now = KitMilliseconds();
    const std::int64_t spent = now - ending.mark;
    ending.mark = now;
    KitWait(static_cast<int>(kFrameBudgetMs - spent));
}

}  // namespace

bool FormatSeasonLabel(int seasonIndex, char* out, std::size_t size) {
    int month = 0, day = 0;
    // Returns false before writing anything when SeasonIndexStart rejects the index.
    if (!SeasonIndexStart(seasonIndex, &month, &day)) return false;
    std::snprintf(out, size, "%d月%2d日開始", month, day);
    return true;
}

int EndingMovieVolume(int bgmVolume) {
    // The step is clamped to 1..9, then divided in integers before the logarithm. Step 9 gives
    // 10000, log 4, and 20000 - 10000 = 10000; step 1 gives 1111, which works out to 5228.
    const int step = bgmVolume < 1 ? 1 : bgmVolume > 9 ? 9 : bgmVolume;
    return static_cast<int>(std::log10(static_cast<double>(step * 10000 / 9)) * 5000) - 10000;
}

void BreakDownFinishTime(long long finishTime, int parts[6]) {
    // The parts are zeroed first, so a failed conversion leaves all zeros. localtime_r writes into
    // the local tm rather than shared storage.
    for (int k = 0; k < 6; ++k) parts[k] = 0;
    const time_t t = static_cast<time_t>(finishTime);
    tm local = {};
    if (localtime_r(&t, &local) == nullptr) return;
    // The second modulo keeps the two-digit year non-negative even if the first one comes out
    // negative.
    parts[0] = ((local.tm_year + 1900) % 100 + 100) % 100;
    parts[1] = local.tm_mon + 1;
    parts[2] = local.tm_mday;
    parts[3] = local.tm_hour;
    parts[4] = local.tm_min;
    parts[5] = local.tm_sec;
}

int EndingNameEntryState() { return ending.nameEntryState; }
int EndingMovieCountdown() { return ending.movieCountdown; }
int EndingArmedTarget() { return ending.armedTarget; }
int EndingSelectedTarget() { return ending.selectedTarget; }

// An unattended side screen sets exitLevel 200 before the loop, so no frame runs and 998 is
// returned. Drawing comes before input in each frame, so an action shows on the next frame. The
// result worker is waited for before returning.
int RunEnding(int runPhase) {
    SetUp(runPhase);
    if (SideScreenUnattended() != 0) {
        ending.result = 998;
        ending.exitLevel = 200;
    }
    while (ending.exitLevel <= kExitAbove) {
        StepMovie();
        DrawBackground();
        DrawPanel();
        // The quit button is drawn every frame; DrawOverlay draws it again while it is hovered or
        // selected.
        KitDrawPicture(1496, 926, ending.quitButton, 1);
        DrawOverlay();
        if (ending.nameEntryState == 2) {
            RunNameEntry();
        } else {
            ReadInput();
        }
        Pace();
        ++ending.frames;
        if (sideScreenFrameHook != nullptr) sideScreenFrameHook(ending.frames);
        // A nonzero return from message processing closes the screen with 999 after this frame.
        if (KitProcessMessages() != 0) {
            LogMessage("エンディング画面が閉じられました。");
            ending.exitLevel = 999;
            ending.result = 999;
        }
    }
    WaitForResultWorker();
    return ending.result;
}
