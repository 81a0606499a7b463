/*
 * Tests the municipality-visit and route-challenge rules against the shared game state gD. They
 * cover recording a visit at a level and the notification, counts, log line and overlay paint it
 * produces, recounting with CountConquest, awarding challenges with CheckRouteChallenges, and
 * summing network lengths. ProgressTest clears the municipality and challenge tables, fixes the
 * date and current station, and swaps municipalityPainter for RecordPaint so paints are captured
 * in the paints vector instead of drawn; TearDown restores the real painter. ChallengeTest adds
 * stations 60 and 61 as every challenge's ends. OverlayPaintTest puts the real painter back over a
 * headless Kit screen and reads the written pixels.
 */
#include "rules/progress.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/settings_record.h"
#include "kit/kit_color.h"
#include "rules/notify.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_window.h"
#include "rules/rules_drawing.h"

namespace {

// One captured call to municipalityPainter: the municipality number and the tint it would have
// been painted with.
struct Paint {
    int municipality;
    std::int32_t tint;
};
// Filled by RecordPaint and cleared in each SetUp, so its size counts the paints made within one
// test.
std::vector<Paint> paints;

// Installed as municipalityPainter in SetUp; it records the call and returns 0, so the rule code
// sees a successful paint.
int RecordPaint(int municipality, std::int32_t tint) {
    paints.push_back({municipality, tint});
    return 0;
}

// Counts the notification slots of one kind; in these tests visits produce kind 12 and challenges
// kind 2.
int NotificationsOfKind(int kind) {
    int n = 0;
    for (int i = 0; i < kNotificationSlots; ++i) n += gD.notifications.kind[i] == kind ? 1 : 0;
    return n;
}

// Returns the first matching slot's text, or an empty string when none matches, so a missing
// notification fails the equality checks.
std::string NotificationText(int kind) {
    for (int i = 0; i < kNotificationSlots; ++i) {
        if (gD.notifications.kind[i] == kind) return gD.notifications.text[i];
    }
    return "";
}

class ProgressTest : public RulesTest {
protected:
    // The tables are cleared after the base set-up so each test starts with no municipalities or
    // challenges, and the painter is replaced before any visit can be recorded.
    void SetUp() override {
        RulesTest::SetUp();
        std::memset(static_cast<void*>(municipalityTable), 0, sizeof(MunicipalityRecord) * kMunicipalityCapacity);
        std::memset(static_cast<void*>(routeChallengeTable), 0, sizeof(RouteChallenge) * kRouteChallengeCapacity);
        paints.clear();
        municipalityPainter = RecordPaint;
        // Month 8, day 10 at minute 720 is where the 810 visit stamps and the 12:00 ticker prefix
        // in the tests below come from.
        SetGameDate(8, 10, 3, 720);
        gD.currentStation = 50;
        PutStation(50, "駅", 1);
        PutArea(1, 0);
        // The daylight cases below treat minute 720 as inside this entry's window and 1380 as
        // outside it.
        PutDaylight(0, 8, 10, 270, 1140);
        ClearTicker();
        ClearProgramLog();
    }
    // Restores the real painter so later tests, OverlayPaintTest among them, draw for real.
    void TearDown() override { municipalityPainter = PaintMunicipalityOverlay; }

    // snprintf truncates to the field sizes; the empty default prefix leaves the name alone in the
    // notification text, as in the 東川町 case.
    static void PutMunicipality(int m, const char* name, const char* prefix = "") {
        MunicipalityRecord& r = municipalityTable[m];
        r.number = static_cast<short>(m);
        std::snprintf(r.name, sizeof r.name, "%s", name);
        std::snprintf(r.namePrefix, sizeof r.namePrefix, "%s", prefix);
    }
};

TEST_F(ProgressTest, VisitIsRecordedOnceWithItsNotification) {
    PutMunicipality(7, "美瑛町", "上川");
    gD.traversalRule = PassThrough;
    // Level 0 is the goal level under PassThrough, so the first visit stamps the date (8/10 gives
    // 810), posts one notification with prefix and name, counts in visitCounts[0] and
    // ruleProgressCount, and paints once.
    RecordMunicipalityVisit(7, 0);
    EXPECT_EQ(gD.municipalityVisit[0][7], 810);
    EXPECT_EQ(NotificationsOfKind(12), 1);
    EXPECT_EQ(NotificationText(12), "上川 美瑛町 を 通過しました");
    EXPECT_EQ(gD.visitCounts[0], 1);
    EXPECT_EQ(gD.ruleProgressCount, 1);
    const std::string logged = LastProgramLogLine();
    // The log line carries the notification text, then the progress count and a bracketed triple
    // of counts.
    EXPECT_NE(logged.find("》上川 美瑛町 を 通過しました  1 (1,0,0)"), std::string::npos) << logged;
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].municipality, 7);
    EXPECT_EQ(paints[0].tint, MakeColor(255, 255, 150));

    // A repeat visit on 8/11 keeps the first stamp 810 and adds no notification or paint, so each
    // level is recorded once.
    SetGameDate(8, 11, 4, 720);
    RecordMunicipalityVisit(7, 0);
    EXPECT_EQ(gD.municipalityVisit[0][7], 810);
    EXPECT_EQ(NotificationsOfKind(12), 1);
    EXPECT_EQ(paints.size(), 1u);
}

TEST_F(ProgressTest, NotificationOnlyAtTheGoalsLevel) {
    PutMunicipality(8, "東川町");
    // Under GetOnOrOff the goal level is 2: levels 0 and 1 are recorded and painted without a
    // notification, and only level 2 posts one.
    gD.traversalRule = GetOnOrOff;
    RecordMunicipalityVisit(8, 0);
    RecordMunicipalityVisit(8, 1);
    EXPECT_EQ(NotificationsOfKind(12), 0);
    EXPECT_EQ(paints.size(), 2u);
    RecordMunicipalityVisit(8, 2);
    EXPECT_EQ(NotificationsOfKind(12), 1);
    EXPECT_EQ(NotificationText(12), "東川町 で 乗降しました");
    EXPECT_EQ(paints.back().tint, MakeColor(255, 202, 150));
}

// The statistics column shows the counts: a visit of a level other than the goal's
// (a facility used under the passing rule) counts at once, as the set-up of a
// continued journey counts it from the dates.
TEST_F(ProgressTest, EveryRecordedVisitCountsAtOnce) {
    PutMunicipality(11, "比布町");
    PutMunicipality(12, "愛別町");
    gD.traversalRule = PassThrough;
    RecordMunicipalityVisit(11, 0);
    RecordMunicipalityVisit(12, 0);
    ASSERT_EQ(gD.visitCounts[0], 2);
    ASSERT_EQ(gD.ruleProgressCount, 2);
    RecordMunicipalityVisit(11, 3);
    EXPECT_EQ(gD.visitCounts[3], 1);
    EXPECT_EQ(gD.ruleProgressCount, 1);  // 比布町 counts by its highest level now
    RecordMunicipalityVisit(12, 2);
    EXPECT_EQ(gD.visitCounts[2], 1);
    EXPECT_EQ(gD.ruleProgressCount, 0);
    // Once 愛別町 has level 2, neither town counts for the rule, and the level-2 one counts as a
    // stop.
    EXPECT_EQ(gD.stopProgressCount, 1);
    // The snapshot checks that a full recount from the visit table gives the same numbers the
    // incremental updates kept.
    const GameState played = gD;
    CountConquest();
    EXPECT_EQ(std::memcmp(gD.visitCounts, played.visitCounts, sizeof gD.visitCounts), 0);
    EXPECT_EQ(gD.ruleProgressCount, played.ruleProgressCount);
    EXPECT_EQ(gD.stopProgressCount, played.stopProgressCount);
    EXPECT_EQ(NotificationsOfKind(12), 2);  // the two passings only
}

TEST_F(ProgressTest, HigherLevelAlreadyRecorded) {
    PutMunicipality(9, "鷹栖町");
    gD.traversalRule = PassThrough;
    // An existing level-3 stamp outranks the level-0 visit: the level-0 date is still stored, but
    // nothing is painted, notified or logged.
    gD.municipalityVisit[3][9] = 801;
    RecordMunicipalityVisit(9, 0);
    EXPECT_EQ(gD.municipalityVisit[0][9], 810);
    EXPECT_TRUE(paints.empty());
    EXPECT_EQ(NotificationsOfKind(12), 0);
    EXPECT_EQ(LastProgramLogLine(), "");
}

TEST_F(ProgressTest, DaylightRuleForGettingOffAndFacilities) {
    PutMunicipality(10, "当麻町");
    gD.traversalRule = PassThroughInDaylight;
    // Each case starts from an empty visit table. At minute 1380 outside the gates, levels 2 and 3
    // are refused, while the inn, daylight (720) or levels 0 and 1 are recorded.
    const struct {
        int minute, situation, level;
        bool recorded;
    } cases[] = {
        {1380, OutsideGates, 2, false},
        {1380, OutsideGates, 3, false},
        {1380, AtInn, 3, true},
        {720, OutsideGates, 2, true},
        {1380, OutsideGates, 0, true},
        {1380, OutsideGates, 1, true},
    };
    for (const auto& c : cases) {
        std::memset(gD.municipalityVisit, 0, sizeof gD.municipalityVisit);
        gD.minuteOfDay = static_cast<short>(c.minute);
        gD.situation = static_cast<short>(c.situation);
        RecordMunicipalityVisit(10, c.level);
        EXPECT_EQ(gD.municipalityVisit[c.level][10] != 0, c.recorded) << c.minute << " " << c.level;
    }
    // The tint by level alone: grey for 0, light red for 3.
    EXPECT_EQ(MunicipalityTint(0), MakeColor(223, 223, 223));
    EXPECT_EQ(MunicipalityTint(3), MakeColor(255, 150, 150));
}

TEST_F(ProgressTest, ArgumentsOutsideTheirRanges) {
    // Numbers -1, 0, 213, 219 and 40000 and levels -1, 4 and 70000 must all be ignored without a
    // paint; 212 at level 3 is still drawn below.
    for (int m : {-1, 0, 213, 219, 40000}) {
        for (int level : {-1, 0, 4, 70000}) RecordMunicipalityVisit(m, level);
    }
    RecordMunicipalityVisit(5, -1);
    RecordMunicipalityVisit(5, 4);
    EXPECT_TRUE(paints.empty());
    EXPECT_EQ(DrawMunicipalityOverlay(5, 4), -1);
    EXPECT_EQ(DrawMunicipalityOverlay(213, 1), -1);
    EXPECT_EQ(DrawMunicipalityOverlay(212, 3), 0);
}

TEST_F(ProgressTest, ConquestCounts) {
    // m1 and m6 passed; m2 passed and got off at; m3 passed and used; m4 used only;
    // m212 passed in daylight only.
    gD.municipalityVisit[0][1] = 801;
    gD.municipalityVisit[0][6] = 801;
    gD.municipalityVisit[0][2] = 801;
    gD.municipalityVisit[2][2] = 801;
    gD.municipalityVisit[0][3] = 801;
    gD.municipalityVisit[3][3] = 801;
    gD.municipalityVisit[3][4] = 801;
    gD.municipalityVisit[1][212] = 801;
    const struct {
        int rule, ruleCount, stopCount;
    } cases[] = {{0, 2, 1}, {1, 1, 1}, {2, 2, 1}, {3, 2, 1}};
    for (const auto& c : cases) {
        gD.traversalRule = static_cast<short>(c.rule);
        CountConquest();
        // visitCounts count the stamps per level whatever the rule: four at level 0 (m1, m6, m2,
        // m3), m212 at 1, m2 at 2, and m3 and m4 at 3.
        EXPECT_EQ(gD.visitCounts[0], 4);
        EXPECT_EQ(gD.visitCounts[1], 1);
        EXPECT_EQ(gD.visitCounts[2], 1);
        EXPECT_EQ(gD.visitCounts[3], 2);
        EXPECT_EQ(gD.ruleProgressCount, c.ruleCount) << c.rule;
        EXPECT_EQ(gD.stopProgressCount, c.stopCount) << c.rule;
    }
}

// Every challenge made by PutChallenge runs from station 60 to station 61, named here under the
// all-lines goal.
class ChallengeTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        GoalType = AllLines;
        PutStation(60, "旭川");
        PutStation(61, "稚内");
    }

    // Fills slot i and returns it so a test can alter one field afterwards; segments are copied in
    // order, and the rest stay zero from SetUp's memset.
    static RouteChallenge& PutChallenge(int i, const char* name, std::initializer_list<int> segments) {
        RouteChallenge& c = routeChallengeTable[i];
        c.number = static_cast<short>(i);
        c.startStation = 60;
        c.endStation = 61;
        std::snprintf(c.name, sizeof c.name, "%s", name);
        int k = 0;
        for (int s : segments) c.segments[k++] = static_cast<short>(s);
        return c;
    }

    // Marks both end stations as photographed; NeverWithoutBothPhotos shows that an award needs
    // both.
    static void Photograph() {
        gD.photographed[60] = 805;
        gD.photographed[61] = 806;
    }
};

TEST_F(ChallengeTest, NationalChallengeAwardedOnceWithItsNotices) {
    PutChallenge(5, "宗谷本線", {3, 4});
    Photograph();
    gD.lineGoalMode = LineGoalAnyRide;
    // Under LineGoalAnyRide any nonzero progress counts, so 1 and 11 both qualify.
    gD.segmentProgress[3] = 1;
    gD.segmentProgress[4] = 11;
    // The award stamps 810 and writes a 12:00 ticker line in the national colour and a kind-2
    // notification naming both end stations.
    CheckRouteChallenges();
    EXPECT_EQ(gD.challengeState[5], 810);
    EXPECT_STREQ(gD.ticker.texts[0], "12:00 チャレンジZelmarin「国鉄 宗谷本線」踏破");
    EXPECT_EQ(gD.ticker.colors[0], MakeColor(192, 80, 0));
    EXPECT_EQ(NotificationsOfKind(2), 1);
    EXPECT_EQ(NotificationText(2), "宗谷本線（旭川－稚内）を踏破しました");

    // A second check finds the stamp already set and posts nothing: the count stays 1 and the next
    // ticker slot stays empty.
    CheckRouteChallenges();
    EXPECT_EQ(NotificationsOfKind(2), 1);
    EXPECT_STREQ(gD.ticker.texts[1], "");
}

TEST_F(ChallengeTest, RiddenByTheGoalMode) {
    const struct {
        int mode, progress;
        bool awarded;
    } cases[] = {
        {1, 1, true},  {1, 0, false}, {2, 12, true}, {2, 11, false}, {3, 10, true}, {3, 2, false},
        {5, 12, true}, {5, 11, false}, {4, 12, false}, {0, 12, false},
    };
    for (const auto& c : cases) {
        PutChallenge(6, "石北本線", {7});
        Photograph();
        // Reset on each pass so the previous case's award can't hide this one.
        gD.challengeState[6] = 0;
        gD.lineGoalMode = static_cast<short>(c.mode);
        gD.segmentProgress[7] = static_cast<short>(c.progress);
        CheckRouteChallenges();
        EXPECT_EQ(gD.challengeState[6] != 0, c.awarded) << c.mode << " " << c.progress;
    }
}

TEST_F(ChallengeTest, NeverWithoutBothPhotosOrWithForeignSegments) {
    gD.lineGoalMode = LineGoalAnyRide;
    for (int s = 0; s < kSegmentMarkCount; ++s) gD.segmentProgress[s] = 12;
    PutChallenge(7, "富良野線", {8});
    // Segment 231 lies outside the national ranges, so this mixed challenge stays unawarded even
    // at full progress.
    PutChallenge(8, "私鉄混じり", {9, 231});
    gD.photographed[60] = 805;
    // Only station 60 is photographed, so nothing is awarded yet.
    CheckRouteChallenges();
    EXPECT_EQ(gD.challengeState[7], 0);
    gD.photographed[61] = 806;
    CheckRouteChallenges();
    EXPECT_EQ(gD.challengeState[7], 810);
    EXPECT_EQ(gD.challengeState[8], 0);
    gD.lineGoalMode = 4;
    PutChallenge(9, "空", {});
    CheckRouteChallenges();
    EXPECT_EQ(gD.challengeState[9], 0); // an unsupported mode awards nothing
}

TEST_F(ChallengeTest, OtherChallenges) {
    gD.lineGoalMode = LineGoalTensDigit;
    Photograph();
    // Under TensDigit, 231 at 10 and 505 at 12 qualify and 506 at 1 does not, so only challenge 75
    // is fully ridden.
    gD.segmentProgress[231] = 10;
    gD.segmentProgress[505] = 12;
    gD.segmentProgress[506] = 1;
    PutChallenge(75, "札幌市営地下鉄", {231, 505});
    PutChallenge(76, "未踏", {505, 506});
    PutChallenge(77, "国鉄混じり", {505, 3});
    // Challenges 77, 78, 98 and 110 each differ from 75 in one thing (a national segment,
    // offerWord -1, the index, number 0), and none may be awarded.
    PutChallenge(78, "非提供", {505}).offerWord = -1;
    PutChallenge(98, "対象外", {505});
    PutChallenge(110, "番号なし", {505}).number = 0;
    CheckRouteChallenges();
    EXPECT_EQ(gD.challengeState[75], 810);
    // For a non-national challenge the ticker leaves out the national word and the notification
    // leaves out the end stations.
    EXPECT_STREQ(gD.ticker.texts[0], "12:00 チャレンジZelmarin「札幌市営地下鉄」踏破");
    EXPECT_EQ(NotificationText(2), "札幌市営地下鉄を踏破しました");
    for (int i : {76, 77, 78, 98, 110}) EXPECT_EQ(gD.challengeState[i], 0) << i;
    EXPECT_EQ(NotificationsOfKind(2), 1);
}

// A national challenge takes the segments 1 to 210 and 601 to 670, the others the
// segment 231 and 501 to 545: each bound and one past it.
TEST_F(ChallengeTest, SegmentKindsAtTheirBounds) {
    const struct {
        int segment;
        bool national, other;
    } cases[] = {
        {1, true, false},     {210, true, false},   {211, false, false}, {600, false, false},
        {601, true, false},   {670, true, false},   {671, false, false}, {230, false, false},
        {231, false, true},   {232, false, false},  {500, false, false}, {501, false, true},
        {545, false, true},   {546, false, false},
    };
    gD.lineGoalMode = LineGoalAnyRide;
    for (const auto& c : cases) {
        // Both slots are reset, and the segment's progress is cleared at the end of each pass, so
        // each bound is judged alone.
        gD.challengeState[10] = 0;
        gD.challengeState[80] = 0;
        gD.segmentProgress[c.segment] = 1;
        PutChallenge(10, "国鉄", {c.segment});
        PutChallenge(80, "私鉄", {c.segment});
        Photograph();
        CheckRouteChallenges();
        EXPECT_EQ(gD.challengeState[10] != 0, c.national) << c.segment;
        EXPECT_EQ(gD.challengeState[80] != 0, c.other) << c.segment;
        gD.segmentProgress[c.segment] = 0;
    }
}

TEST_F(ChallengeTest, DamagedStationsOfAChallenge) {
    gD.lineGoalMode = LineGoalAnyRide;
    RouteChallenge& c = PutChallenge(10, "壊", {});
    // End stations out of range must not be used as indices; photographed[0] is set so the refusal
    // can't come from a missing photo at 0.
    c.startStation = -4;
    c.endStation = 30000;
    gD.photographed[0] = 801;
    CheckRouteChallenges();
    EXPECT_EQ(gD.challengeState[10], 0);
}

TEST_F(ProgressTest, DataStatistics) {
    // Raised for this test and set back to 0 at its end.
    gC.logLevel = 2;
    gD.dataVersion = 5123;
    PutSegment(1, 1, 2, 3, 1000);
    PutSegment(210, 1, 2, 3, 234);
    PutSegment(601, 1, 2, 0, 10);
    PutSegment(602, 1, 2, -1, 5000);   // not in use
    PutSegment(211, 1, 2, 3, 7000);    // the ferry counts in neither
    PutSegment(231, 1, 2, 4, 11);
    PutSegment(545, 1, 2, 5, 100);
    PutSegment(546, 1, 2, 5, 9000);
    PutSegment(501, 1, 2, 0, 7);       // in use on line 0: counts, as on any line
    PutSegment(530, 1, 2, -1, 3000);   // not in use
    ClearProgramLog();
    LogDataStatistics();
    // 1000 + 234 + 10 from segments 1, 210 and 601; 602 has line -1, and 211 lies in neither
    // range.
    EXPECT_EQ(gD.nationalLinesLength, 1244);
    // 11 + 100 + 7 from 231, 545 and 501; 546 is past the range and 530 is unused. Lengths are in
    // tenths of a km, so 118 logs as 11.8 km.
    EXPECT_EQ(gD.privateLinesLength, 118);
    EXPECT_NE(LastProgramLogLine().find("道内私鉄等：　   11.8 km"), std::string::npos) << LastProgramLogLine();
    // The free function reaches the same totals straight from the segment table.
    const NetworkLengths sum = SumNetworkLengths(segmentTable, kSegmentCapacity);
    EXPECT_EQ(sum.national, 1244);
    EXPECT_EQ(sum.privateLines, 118);

    // Two segments near the int32 limit push the national sum past it; the stored total stops at
    // 2147483647 instead of wrapping.
    PutSegment(2, 1, 2, 3, 2147483000);
    PutSegment(3, 1, 2, 3, 2147483000);
    LogDataStatistics();
    EXPECT_EQ(gD.nationalLinesLength, 2147483647);
    gC.logLevel = 0;
}

} // namespace

namespace {

// Runs the real painter on a headless Kit instance with a layer the size of the municipality map,
// so drawn pixels can be read back.
class OverlayPaintTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        municipalityPainter = PaintMunicipalityOverlay;
        KitConfig config;
        KitDefaultConfig(&config);
        config.headless = 1;
        // KitStart must succeed before any screen is made, and the ASSERT stops SetUp if it fails.
        ASSERT_EQ(0, KitStart(&config));
        municipalityLayer = KitMakeScreen(kMunicipalityMapWidth, kMunicipalityMapHeight, 1);
        ASSERT_GT(municipalityLayer, 0);
    }
    void TearDown() override {
        // Kit is ended first; the layer and overlay handles are then zeroed so no later test
        // reuses them, and the base restores RecordPaint's counterpart.
        KitEnd();
        municipalityLayer = 0;
        for (int& handle : municipalityOverlays) handle = 0;
        ProgressTest::TearDown();
    }
};

TEST_F(OverlayPaintTest, OverlayIsPaintedInTheTintOfItsLevel) {
    // A 4x4 opaque white overlay for municipality 5, so the painted pixels should come out as the
    // tint itself.
    const std::vector<std::uint32_t> white(4 * 4, 0xFFFFFFFFu);
    municipalityOverlays[5] = KitCreatePictureFromPixels(4, 4, white.data(), 4, 1);
    ASSERT_GT(municipalityOverlays[5], 0);
    gD.traversalRule = GetOnOrOff;
    RecordMunicipalityVisit(5, 2);
    std::uint32_t argb = 0;
    ASSERT_EQ(KitGetPicturePixel(municipalityLayer, 1, 1, &argb), 0);
    EXPECT_EQ(argb, 0xFFFFCA96u); // (255, 202, 150), opaque
    ASSERT_EQ(KitGetPicturePixel(municipalityLayer, 10, 10, &argb), 0);
    EXPECT_EQ(argb >> 24, 0u);   // outside the overlay the layer stays clear
    // Painting must leave the back buffer as the draw target.
    EXPECT_EQ(KitGetDrawTarget(), KitBackBuffer());

    // Brightness is back to full: a white box on the back buffer stays white.
    KitDrawBox(0, 0, 2, 2, MakeColor(255, 255, 255), 1);
    ASSERT_EQ(KitGetPicturePixel(KitBackBuffer(), 0, 0, &argb), 0);
    EXPECT_EQ(argb & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(OverlayPaintTest, MissingOverlayPictureIsNoFailure) {
    // With no picture for 6, the painter returns -1 and leaves the handle unset, yet
    // DrawMunicipalityOverlay reports 0 and the draw target is restored.
    EXPECT_EQ(PaintMunicipalityOverlay(6, MakeColor(255, 150, 150)), -1);
    EXPECT_LE(municipalityOverlays[6], 0);
    EXPECT_EQ(DrawMunicipalityOverlay(6, 3), 0);
    EXPECT_EQ(KitGetDrawTarget(), KitBackBuffer());
}

} // namespace
