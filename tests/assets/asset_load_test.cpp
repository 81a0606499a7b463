/*
 * Checks that LoadImagesAndSounds and LoadFonts fill the global handle tables from the asset pack
 * the fixture writes, and what the scene view and sound cue functions do with those handles. Each
 * test starts from AssetLoadTest::SetUp, which writes the pack and then resets the logs, so log
 * counts see only what that test causes. Missing files are made by deleting pack files before a
 * load. File opens are counted by swapping in file ops that forward to the ones already in place.
 * State is shared through globals such as gD, gC, GoalType and the handle tables, which each test
 * sets before its call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "asset_pack.h"
#include "assets/asset_load.h"
#include "assets/layout.h"
#include "assets/sound_cues.h"
#include "assets_fixture.h"
#include "data/log.h"
#include "kit/kit_file.h"
#include "kit/kit_picture.h"
#include "kit/kit_sound.h"

namespace {

// Matches may overlap because each search restarts one byte after the last match, so 'aa' occurs
// twice in 'aaa'.
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class AssetLoadTest : public AssetKitTest {
protected:
    // The logs are reset last, after the base setup and the pack writing, so log checks see only
    // what the test itself causes.
    void SetUp() override {
        AssetKitTest::SetUp();
        ASSERT_TRUE(WriteAssetPack());
        ResetLogFiles();
    }
};

// Every entry LoadImagesAndSounds fills, by table and index.
struct Entry {
    const char* table;
    int index;
    int handle;
};

// Gaps the full load is not expected to fill are left out, such as PictureTable 8 and 39 to 42 or
// ItemIcons 226 to 228. Each handle is copied when this runs, so it must be called after the load.
std::vector<Entry> FilledEntries() {
    std::vector<Entry> e;
    for (int i = 0; i < kPictureSlots; ++i) {
        if (i != 8 && (i < 39 || i > 42)) e.push_back({"PictureTable", i, PictureTable[i]});
    }
    for (int i = 0; i < 10; ++i) e.push_back({"SmallIcons", i, SmallIcons[i]});
    for (int i = 201; i <= 225; ++i) e.push_back({"ItemIcons", i, ItemIcons[i]});
    for (int i = 229; i <= 248; ++i) e.push_back({"ItemIcons", i, ItemIcons[i]});
    for (int i = 250; i <= 255; ++i) e.push_back({"ItemIcons", i, ItemIcons[i]});
    for (int i = 0; i <= 14; ++i) e.push_back({"PartsCutouts", i, PartsCutouts[i]});
    for (int i = 1; i <= 4; ++i) e.push_back({"WeatherIcons", i, WeatherIcons[i]});
    for (int i = 0; i < 12; ++i) e.push_back({"DigitGlyphs", i, DigitGlyphs[i]});
    for (int i = 0; i <= 13; ++i) e.push_back({"GaugeParts", i, GaugeParts[i]});
    for (int i = 1; i <= 83; ++i) {
        if (i != 19 && i != 20 && i != 42 && i != 50) e.push_back({"ScenePictureTable", i, ScenePictureTable[i]});
    }
    for (int i = 0; i < kOverlayPictureCount; ++i) {
        if (i != 20 && i != 22 && i != 24) e.push_back({"OverlayPictures", i, OverlayPictures[i]});
    }
    for (int i : {0, 1, 2, 15}) e.push_back({"EffectSounds", i, EffectSounds[i]});
    for (int i = 18; i <= 28; ++i) e.push_back({"musicHandles", i, musicHandles[i]});
    e.push_back({"musicHandles", blankPicture, musicHandles[blankPicture]});
    e.push_back({"musicHandles", blendPicture, musicHandles[blendPicture]});
    return e;
}

TEST_F(AssetLoadTest, TheFullListFillsEveryEntry) {
    GoalType = AllMunicipalities;
    LoadImagesAndSounds();
    for (const Entry& e : FilledEntries()) EXPECT_GT(e.handle, 0) << e.table << "[" << e.index << "]";
    // ItemIcons 229 and 230 are expected to share the handles of 219 and 220 rather than load
    // their own pictures.
    EXPECT_EQ(ItemIcons[219], ItemIcons[229]);
    EXPECT_EQ(ItemIcons[220], ItemIcons[230]);
    int w = 0, h = 0;
    KitGetPictureSize(PictureTable[32], &w, &h);
    EXPECT_EQ(1024, w);
    EXPECT_EQ(768, h);
    KitGetPictureSize(ItemIcons[248], &w, &h);
    EXPECT_EQ(64, w);
    // No log line may contain 'Tk951', the prefix every pack path in these tests starts with.
    EXPECT_EQ(0, Occurrences(ProgramLog(), "Tk951"));
}

// The picture files are named ahead in load order, each decoded once (on a worker
// unless the load reached it first), and every one named is taken by its load.
TEST_F(AssetLoadTest, EveryPictureFileIsNamedAheadAndDecodedOnce) {
    // Static so the lambda, which captures nothing, can fill it; cleared because it outlives the
    // test.
    static std::vector<std::string> visited;
    visited.clear();
    ForEachImageFile([](const char* path) { visited.push_back(path); });
    ASSERT_FALSE(visited.empty());
    EXPECT_EQ("Tk951MunF\\Haikei00v5.png", visited.front());
    EXPECT_EQ("Tk951MunF\\BlendGraphT.bmp", visited.back());

    KitPictureDecodeCounts before{};
    KitGetPictureDecodeCounts(&before);
    GoalType = AllMunicipalities;
    LoadImagesAndSounds();
    KitPictureDecodeCounts after{};
    KitGetPictureDecodeCounts(&after);
    // Deltas over one load: every file named ahead must be taken by its load, and the decode
    // counter must not move.
    const int named = after.namedAhead - before.namedAhead;
    EXPECT_GT(named, 0);  // fewer than the files: the small pack repeats its bytes
    EXPECT_EQ(named, after.takenAhead - before.takenAhead);
    EXPECT_EQ(0, after.decoded - before.decoded);
}

// Every picture file the load reads: opened once when named ahead, once by its load.
// A load outside the list of named files (or a file the naming leaves out) is opened
// once only, whatever bytes the small pack gives it.
std::mutex openedLock;
// Open counts per path. The mutex guards them because opens can come from the workers that decode
// ahead as well as from the load itself.
std::map<std::string, int> opened;
// The file ops in place before the swap; CountingOpen forwards every open to them.
KitFileOps innerOps;

KitFileHandle CountingOpen(const char* path, int cacheOption, int asyncRead) {
    {
        std::lock_guard<std::mutex> guard(openedLock);
        ++opened[path];
    }
    return innerOps.open(path, cacheOption, asyncRead);
}

bool IsPictureFile(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    return ext == ".png" || ext == ".jpg" || ext == ".bmp";
}

TEST_F(AssetLoadTest, EveryPictureTheLoadReadsIsNamedAheadOnce) {
    static std::vector<std::string> visited;
    visited.clear();
    ForEachImageFile([](const char* path) { visited.push_back(path); });
    // Tables and counts are cleared for each goal, so pictures loaded under the first goal are
    // opened again under the second.
    for (int goal : {AllMunicipalities, AllLines}) {
        ClearAssetTables();
        opened.clear();
        innerOps = *KitCurrentFileOps();
        KitFileOps counting = innerOps;
        counting.open = CountingOpen;
        KitSetFileOps(&counting);
        GoalType = goal;
        LoadImagesAndSounds();
        // Restoring the ops right after the load keeps any later opens out of the counts.
        KitSetFileOps(&innerOps);
        std::set<std::string> pictures;
        for (const auto& [path, count] : opened) {
            if (!IsPictureFile(path)) continue;
            pictures.insert(path);
            // Twice per picture: once when named ahead and once by its load.
            EXPECT_EQ(2, count) << path << " (goal " << goal << ")";
        }
        EXPECT_EQ(pictures, std::set<std::string>(visited.begin(), visited.end())) << "goal " << goal;
    }
}

TEST_F(AssetLoadTest, TheLineGoalLeavesTwoSlotsEmpty) {
    GoalType = AllLines;
    LoadImagesAndSounds();
    // Under AllLines these two slots stay -1, while slots 69 and 36 hold pictures of other widths
    // than the full list gives.
    EXPECT_EQ(-1, PictureTable[73]);
    EXPECT_EQ(-1, PictureTable[74]);
    int w = 0, h = 0;
    KitGetPictureSize(PictureTable[69], &w, &h);
    EXPECT_EQ(110, w);
    KitGetPictureSize(PictureTable[36], &w, &h);
    EXPECT_EQ(54, w);
}

TEST_F(AssetLoadTest, MissingFilesLeaveTheirEntriesUnloadedAndAreLoggedOnceByName) {
    const char* missing[] = {"Tk951MunF\\EscMenuData.png", "Tk951kmK\\b33.jpg", "Tk951kmC\\s47.ogg",
                             "Tk951MunG\\40-3.png"};
    // Each path is logged exactly once, in parentheses, however many entries depend on it. Entries
    // that depend on a deleted file stay -1, while their neighbours still load.
    for (const char* m : missing) std::filesystem::remove(HostPathOf(m));
    GoalType = AllMunicipalities;
    LoadImagesAndSounds();
    EXPECT_EQ(-1, PictureTable[22]);
    EXPECT_EQ(-1, PictureTable[50]);  // a cut-out of the missing sheet
    EXPECT_EQ(-1, DigitGlyphs[3]);
    EXPECT_EQ(-1, ScenePictureTable[53]);
    EXPECT_EQ(-1, EffectSounds[1]);
    EXPECT_EQ(-1, OverlayPictures[23]);
    EXPECT_GT(PictureTable[21], 0);
    EXPECT_GT(EffectSounds[2], 0);
    const std::string log = ProgramLog();
    for (const char* m : missing) EXPECT_EQ(1, Occurrences(log, std::string("(") + m + ")")) << m;
    EXPECT_EQ(0, Occurrences(log, "MenuData5"));
    // Effects of a missing sound do nothing.
    EXPECT_EQ(0, PlaySoundEffect(1));
}

TEST_F(AssetLoadTest, MissingFontsAreLoggedAndLeftUnloaded) {
    LoadFonts();
    const std::string log = ProgramLog();
    for (int i = 0; i < kFontCount; ++i) EXPECT_EQ(-1, FontHandles[i]);
    EXPECT_EQ(1, Occurrences(log, "(Tk951kmE\\JNRF16.dft)"));
    EXPECT_EQ(1, Occurrences(log, "(Tk951kmE\\RTTN20.dft)"));
}

TEST_F(AssetLoadTest, SceneViewPhotoFallbackAndBlankStart) {
    LoadImagesAndSounds();
    PutStation(10, "駅A");
    PutStation(20, "駅B");
    SegmentRecord& s = PutSegment(7, 10, 20, 1, 50);
    s.photoA = 5;
    s.overlayKindA = 9;
    // Segment 7 runs from station 10 to station 20 with photo 5. Copying a pack picture to 5.jpg
    // gives that photo a file, while no movie file exists.
    std::filesystem::copy_file("Tk951kmK/b01.jpg", "Tk951MunG/5.jpg",
                               std::filesystem::copy_options::overwrite_existing);
    gD.currentSegment = 7;
    gD.currentStation = 10;
    gD.rideClass = 2;
    ShowPhotoOrMovie(7, 10, 123, 0, 0);
    EXPECT_GT(musicHandles[incomingView], 0);
    EXPECT_NE(musicHandles[blankPicture], musicHandles[incomingView]);
    EXPECT_EQ(musicHandles[blankPicture], musicHandles[shownView]);
    EXPECT_EQ(-1, musicHandles[preparedMovie]);  // no movie file at all
    EXPECT_EQ(OverlayPictures[0], musicHandles[incomingOverlay]);
    EXPECT_EQ(9, musicHandles[savedOverlayKind]);
    EXPECT_EQ(SceneNewLeg, sceneViewState);
    EXPECT_EQ(13, sceneViewFrames);
    EXPECT_EQ(1315, photoX);
    EXPECT_EQ(365, photoY);

    // Closing never deletes the blank picture, also when it is shown.
    const int blank = musicHandles[blankPicture];
    const int photo = musicHandles[incomingView];
    CloseMovies();
    int w = 0, h = 0;
    // A size query returns 0 for a live picture and -1 for a freed one.
    EXPECT_EQ(0, KitGetPictureSize(blank, &w, &h));
    EXPECT_EQ(-1, KitGetPictureSize(photo, &w, &h));
    EXPECT_EQ(0, sceneViewState);
    EXPECT_EQ(0, sceneViewFrames);

    gD.rideClass = 5;
    ShowPhotoOrMovie(7, 10, 123, 0, 1);
    EXPECT_EQ(230, photoY);
}

TEST_F(AssetLoadTest, HoldUntilArrivalCountsFramesAcrossMidnight) {
    struct Case {
        int minute, arrival, want;
    } cases[] = {{1438, 3, 249}, {1438, 1443, 249}, {600, 610, 499}, {600, -1, 32767}, {1000, -1, (1439 - 1000) * 50 - 1},
                 {0, 0, 1440 * 50 - 1 > 32767 ? 32767 : 1440 * 50 - 1}};
    for (const Case& c : cases) {
        gD.minuteOfDay = static_cast<s16>(c.minute);
        gD.arrivalMinute = static_cast<s16>(c.arrival);
        HoldPictureUntilArrival();
        EXPECT_EQ(SceneHoldBlank, sceneViewState);
        EXPECT_EQ(c.want, sceneViewFrames) << c.minute << " " << c.arrival;
    }
}

using SoundCueTest = AssetLoadTest;

TEST_F(SoundCueTest, AnnouncementFiles) {
    // Train 3 is marked, so with train number 15000 the row for it picks track 26 where an
    // unmarked train picks 24.
    PutTrain(3, 0, 0).hasDiningCar = 1;  // the sleeper mark
    std::filesystem::remove("Tk951kmC/21.ogg");
    struct Case {
        // Each row sets ride class, train number, train, next stop, BGM track and minute, then
        // expects the return, announcementTrack and bgmRequest. Failing rows leave
        // announcementTrack at 0. The row that selects track 21 still returns 0 although its file
        // was removed above.
        int rideClass, trainNumber, train, nextStop, bgm, minute, result, track, request;
    } cases[] = {
        {2, 123, -1, 700, 1, 600, 0, 20, 0},      {2, -12000, -1, 700, 1, 600, 0, 19, 0},
        {2, 12000, 3, 700, 1, 600, 0, 21, 0},     {2, 25000, -1, 700, 1, 600, 0, 22, 0},
        {8, 123, -1, -1, 1, 600, 0, 23, 0},       {10, 123, -1, -1, 1, 600, 0, 30, 0},
        {2, 123, -1, 700, 17, 300, -1, 0, 0},     {2, 123, -1, -1, 17, 300, 0, 25, 35},
        {2, 15000, 3, -1, 1, 600, 0, 26, 35},     {2, 15000, -1, -1, 1, 600, 0, 24, 35},
        {2, 30000, -1, -1, 1, 600, 0, 27, 35},    {5, 123, -1, 700, 1, 600, -1, 0, 0},
        {19, 123, -1, -1, 1, 600, -1, 0, 0},
    };
    for (const Case& c : cases) {
        gD.rideClass = static_cast<s16>(c.rideClass);
        gD.currentTrainNumber = static_cast<s16>(c.trainNumber);
        gD.currentTrain = static_cast<s16>(c.train);
        gD.nextStopMinute = static_cast<s16>(c.nextStop);
        gD.bgmTrack = c.bgm;
        gD.minuteOfDay = static_cast<s16>(c.minute);
        gD.bgmRequest = 0;
        // 77 matches no expected track, so a row expecting 0 shows the call reset it.
        announcementTrack = 77;
        EXPECT_EQ(c.result, PlayArrivalAnnouncement()) << c.rideClass << " " << c.trainNumber;
        EXPECT_EQ(c.track, announcementTrack) << c.rideClass << " " << c.trainNumber;
        EXPECT_EQ(c.request, gD.bgmRequest) << c.rideClass << " " << c.trainNumber;
    }
    // File 21 is missing from the pack: it failed once and is not tried again.
    EXPECT_EQ(-1, musicHandles[20]);
    EXPECT_EQ(1, Occurrences(ProgramLog(), "(Tk951kmC\\21.ogg)"));
}

TEST_F(SoundCueTest, NotificationCooldownVolumeAndMute) {
    LoadImagesAndSounds();
    gC.seVolume = 7;
    EXPECT_EQ(0, PlayNotificationSound(0));
    EXPECT_EQ(1, KitIsSoundPlaying(EffectSounds[0]));
    // Volume maps seVolume out of 9 onto 0..255: 7 × 255 / 9 = 198 in integer division, and 9
    // gives 255.
    EXPECT_EQ(7 * 255 / 9, KitGetSoundVolume(EffectSounds[0]));
    EXPECT_EQ(20, notificationSoundCooldown);
    KitStopSound(EffectSounds[0]);
    // During the cool-down of 20 the same sound is held back but still returns 0. A different
    // sound plays at once.
    EXPECT_EQ(0, PlayNotificationSound(0));  // within the cool-down: held back
    EXPECT_EQ(0, KitIsSoundPlaying(EffectSounds[0]));
    EXPECT_EQ(0, PlayNotificationSound(2));  // another sound plays
    EXPECT_EQ(1, KitIsSoundPlaying(EffectSounds[2]));
    EXPECT_EQ(2, gD.lastNotificationSound);
    EXPECT_EQ(-1, PlayNotificationSound(3));
    notificationSoundCooldown = 0;
    gC.muted = 1;
    // Muted, the sound still starts but at volume 0.
    EXPECT_EQ(0, PlayNotificationSound(0));
    EXPECT_EQ(1, KitIsSoundPlaying(EffectSounds[0]));
    EXPECT_EQ(0, KitGetSoundVolume(EffectSounds[0]));
    gC.muted = 0;
    gC.seVolume = 9;
    EXPECT_EQ(0, PlaySoundEffect(15));
    EXPECT_EQ(255, KitGetSoundVolume(EffectSounds[15]));
    // Effect 15 plays, while 16 and -1 are refused with -1.
    EXPECT_EQ(-1, PlaySoundEffect(16));
    EXPECT_EQ(-1, PlaySoundEffect(-1));
    EXPECT_EQ(0, PlayTaxiStopSound());
    EXPECT_EQ(1, KitIsSoundPlaying(musicHandles[28]));
}

}  // namespace
