// The game-state record: byte layout, defaults, the initial-state copy.
#include "data/game_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "kit/kit_color.h"

namespace {

static_assert(std::is_signed_v<decltype(GameState::currentTrain)>);
static_assert(std::is_signed_v<decltype(GameState::nextStopMinute)>);
// Both words must be signed because the layout below gives currentTrain a default of -1. mapView
// must be exactly 2 bytes, so a write to it cannot reach the word at 29026, which
// WordsSharingBytesAddressTheSameStorage checks.
static_assert(sizeof(GameState::mapView) == 2);

// The lists of codes make their enumerations and tables inside the header and leave
// no macro behind in the files that include it.
#if defined(TK_CODE_ENUMERATOR) || defined(TK_CODE_ENTRY) || defined(TK_SITUATIONS) || \
    defined(TK_ACTION_PANELS) || defined(TK_OPEN_DIALOGS)
#error "game_state.h leaves a macro of its code lists defined"
#endif

// Keeps gD, GoalType and the initial-state copy as they were before each test.
class GameStateTest : public ::testing::Test {
protected:
    // Takes a byte copy of gD and of both halves of the initial-state copy. The halves are copied
    // only if the buffer exists, so savedCopy_ stays empty when a test starts without one.
    void SetUp() override {
        std::memcpy(&savedState_, &gD, sizeof gD);
        if (InitialStateCopy != nullptr)
            savedCopy_.assign(InitialStateCopy, InitialStateCopy + kInitialStateCopySize);
    }
    // AllocInitialStateCopy runs before the refill because MissingCopyIsReportedNotDereferenced
    // frees the buffer. Without it, the memcpy would have no buffer to write into. When savedCopy_
    // is empty, the buffer is left as the allocation made it.
    void TearDown() override {
        std::memcpy(&gD, &savedState_, sizeof gD);
        AllocInitialStateCopy();
        if (!savedCopy_.empty()) std::memcpy(InitialStateCopy, savedCopy_.data(), savedCopy_.size());
    }

    // Writes kGameStateSize bytes, so p must point to at least that many. Byte i gets seed + 7*i
    // modulo 256: with seed 0x11, byte 1 is 0x18 and byte 37 is 0x14. Two different seeds differ
    // at every byte, since the gap between them is constant.
    static void Fill(void* p, std::uint8_t seed) {
        auto* b = static_cast<std::uint8_t*>(p);
        for (int i = 0; i < kGameStateSize; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7);
    }

    // Plain byte storage for gD, written and read only through memcpy.
    GameState savedState_;
    std::vector<std::uint8_t> savedCopy_;
};

// What InitGameState leaves in a byte range of the record.
enum class Expect { Untouched, Zero, S16, S32, S32List };

// One contiguous run of bytes in the record. offset and size are in bytes, and expect picks which
// of value or list is compared.
struct Range {
    int offset;
    int size;
    Expect expect;
    int value;                   // S16, S32
    const std::int32_t* list;    // S32List (size / 4 values)
    const char* what;
};

// The 32 values InitGameState must leave at byte 26212, in order, read as little-endian 32-bit
// words.
constexpr std::int32_t kSceneRotation[32] = {1, 4, 6, 7, 1, 4, 12, 9, 2, 1, 7, 9, 4, 5, 6, 12,
                                            3, 2, 6, 12, 5, 1, 7, 9, 4, 3, 7, 9, 2, 5, 6, 12};

// Shorthands for the table: U means untouched, Z means all zero, H means a 16-bit value and W
// means a 32-bit value.
Range U(int o, int n, const char* w) { return {o, n, Expect::Untouched, 0, nullptr, w}; }
Range Z(int o, int n, const char* w) { return {o, n, Expect::Zero, 0, nullptr, w}; }
Range H(int o, int v, const char* w) { return {o, 2, Expect::S16, v, nullptr, w}; }
Range W(int o, int v, const char* w) { return {o, 4, Expect::S32, v, nullptr, w}; }

// Every byte of the record, in order, with its construction value. Written from the
// layout table, independently of the structure.
std::vector<Range> DefaultLayout() {
    // The ranges must run back to back from 0 up to kGameStateSize (31736).
    // DefaultTableCoversEveryByteOnce checks this, so a field added here has to take bytes from a
    // neighbouring range.
    return {
        U(0, 20, "dataVersion .. privateLinesLength"),
        Z(20, 420, "milestoneRewards"),
        Z(440, 8, "reserved 440"),
        U(448, 4, "timetableCount"),
        U(452, 8, "reserved 452"),
        U(460, 20, "fare .. band-fare row counts"),
        U(480, 4, "reserved 480"),
        U(484, 4, "shopCount"),
        U(488, 4, "lineCount"),
        U(492, 12, "reserved 492"),
        U(504, 4, "circuitTicketCount"),
        Z(508, 16, "reserved 508"),
        Z(524, 4, "reserved 524"),
        Z(528, 4, "reserved 528"),
        H(532, 7, "month"),
        H(534, 20, "dayOfMonth"),
        H(536, 3, "weekday"),
        H(538, 300, "minuteOfDay"),
        H(540, 1, "tripDay"),
        H(542, 0, "frameInMinute"),
        H(544, 10, "framesPerMinute"),
        H(546, 0, "nightOutdoorMinutes"),
        U(548, 2, "actionPanel"),
        U(550, 2, "openDialog"),
        Z(552, 12, "situation .. restState"),
        H(564, 57, "currentStation"),
        Z(566, 22, "mapX .. currentTrainNumber"),
        H(588, -1, "currentTrain"),
        H(590, 100, "health"),
        H(592, 100, "fullness"),
        H(594, 100, "cleanliness"),
        W(596, 0, "moneyLeft"),
        H(600, 7, "cleanClothes"),
        Z(602, 68, "stampCards .. admissionTicketCount"),
        Z(670, 12740, "challengeState, per-place marks, shopUsed"),
        U(13410, 2, "reserved 13410"),
        Z(13412, 720, "riddenLengthByMode .. reserved 13436"),
        H(14132, 1, "lineGoalMode"),
        Z(14134, 10160, "selectedTicket .. eighteenDayGrace"),
        H(24294, 333, "healthInterval"),
        H(24296, 7, "fullnessInterval"),
        H(24298, 0, "hungerLevel"),
        H(24300, 44, "cleanlinessInterval"),
        Z(24302, 18, "gateState .. followingStops"),
        H(24320, -1, "followingTrains[0]"),
        Z(24322, 1846, "followingTrains[1..5] .. journal"),
        U(26168, 2, "lastPanel"),
        U(26170, 2, "returnDialog"),
        Z(26172, 40, "diningCarMinutes .. word 26208"),
        {26212, 128, Expect::S32List, 0, kSceneRotation, "sceneRotationTable"},
        H(26340, 3, "scenePhase"),
        Z(26342, 478, "scenePhaseInput .. reserved 26380"),
        U(26820, 24, "keypadMarks"),
        U(26844, 4, "confirmWord"),
        U(26848, 24, "buttonRecord"),
        U(26872, 24, "buttonCode"),
        U(26896, 2, "ticketAtOpen"),
        U(26898, 2, "couponReservation"),
        Z(26900, 24, "carrying capacities .. townService"),
        U(26924, 96, "itemMarks .. buttonSegment"),
        Z(27020, 12, "mapFadeCounter .. unsettledTotal"),
        W(27032, 0, "startMoney"),
        Z(27036, 12, "money, expenseTotal, incomeTotal"),
        W(27048, 0, "moneyOffset"),
        Z(27052, 12, "moneyAfterSettlement .. privateLinesDone"),
        U(27064, 4, "programVersionAtSave"),
        U(27068, 4, "reserved 27068"),
        Z(27072, 44, "firstStartTime .. season"),
        Z(27116, 1458, "segmentProgress .. excursionCount"),
        H(28574, 100, "nationalFareFactor"),
        H(28576, 100, "otherFareFactor"),
        Z(28578, 426, "firstTicketStampDone .. milestoneDates"),
        Z(29004, 64, "kofukuTicketState .. privateLinesExcluded"),
        W(29068, 54, "linesToComplete"),
        Z(29072, 832, "chargeTrainNumber .. replayStarts"),
        W(29904, -1, "pendingVisitStation"),
        W(29908, 0, "ferryStampAward"),
        U(29912, 4, "operatingPeriodCount"),
        W(29916, 270, "walkAllowance"),
        W(29920, 0, "walkExcess"),
        W(29924, 100, "healthCap"),
        W(29928, 0, "goalTypeSaved"),
        U(29932, 4, "reserved 29932"),
        Z(29936, 1794, "municipalityVisit .. innStayCount"),
        U(31730, 6, "reserved 31730"),
    };
}

// Builds the value from the highest byte down, i.e. little-endian, then sign-extends it to the
// width. For example, size 2 with bytes FF FF gives 0xFFFF, which reads as -1.
std::int32_t ReadLe(const std::uint8_t* p, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | p[i];
    if (size == 2) return static_cast<std::int16_t>(v);
    return static_cast<std::int32_t>(v);
}

// Each range must start where the previous one ended, so a gap or an overlap fails at the range
// that follows it.
TEST(GameStateLayout, DefaultTableCoversEveryByteOnce) {
    int end = 0;
    for (const Range& r : DefaultLayout()) {
        EXPECT_EQ(end, r.offset) << r.what;
        end = r.offset + r.size;
    }
    EXPECT_EQ(kGameStateSize, end);
}

// 0xFF is the filler because InitGameState writes no 0xFF into any range tested here. So a byte
// that still reads 0xFF was not written, and a Zero range that reads 0xFF was skipped.
TEST(GameStateLayout, InitialiserSetsEveryDefaultAndLeavesTheRest) {
    // The record sits 8 bytes into a buffer of 0xFF, so a write before or after it shows.
    std::vector<std::uint8_t> aligned(sizeof(GameState) + 16, 0xFF);
    // An offset of 8 keeps the record away from both ends of the buffer, leaving 8 guard bytes
    // before it and 8 plus any padding after it.
    auto* record = reinterpret_cast<GameState*>(aligned.data() + 8);
    EXPECT_EQ(record, InitGameState(record));
    const std::uint8_t* b = aligned.data() + 8;

    // The trailing loop starts at 8 + kGameStateSize rather than at the end of sizeof(GameState).
    // This catches a write into padding as well as a write past the object.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(0xFF, aligned[i]);
    for (int i = 8 + kGameStateSize; i < static_cast<int>(aligned.size()); ++i) EXPECT_EQ(0xFF, aligned[i]);

    for (const Range& r : DefaultLayout()) {
        const std::uint8_t* p = b + r.offset;
        switch (r.expect) {
        case Expect::Untouched:
            EXPECT_TRUE(std::all_of(p, p + r.size, [](std::uint8_t x) { return x == 0xFF; })) << r.what;
            break;
        case Expect::Zero:
            EXPECT_TRUE(std::all_of(p, p + r.size, [](std::uint8_t x) { return x == 0; })) << r.what;
            break;
        case Expect::S16:
        case Expect::S32:
            EXPECT_EQ(r.value, ReadLe(p, r.size)) << r.what;
            break;
        case Expect::S32List:
            for (int i = 0; i < r.size / 4; ++i) EXPECT_EQ(r.list[i], ReadLe(p + 4 * i, 4)) << r.what << " " << i;
            break;
        }
    }
}

// fresh is zeroed before InitGameState so that its Untouched ranges and any padding match gD byte
// for byte. Those bytes are compared as zero, which assumes gD starts zeroed as a static object.
TEST_F(GameStateTest, RecordHasItsDefaultsBeforeTheTestsRun) {
    // The fixture restores gD after every test, so gD is still as constructed.
    alignas(8) static GameState fresh;
    std::memset(&fresh, 0, sizeof fresh);
    InitGameState(&fresh);
    EXPECT_EQ(0, std::memcmp(&fresh, &gD, sizeof fresh));
    EXPECT_EQ(AllMunicipalities, GoalType);
    ASSERT_NE(nullptr, InitialStateCopy);
}

// Indexes 12 and above run past buttonCode's 24 bytes into the words after it. Index 12 is 26872 +
// 2*12 = 26896, ticketAtOpen in the table, and index 14 is 26900, the start of the carrying
// capacities.
TEST_F(GameStateTest, WordsSharingBytesAddressTheSameStorage) {
    for (int i = 0; i < 5; ++i) {
        gD.buttonCode[14 + i] = static_cast<s16>(100 + i);
        EXPECT_EQ(100 + i, gD.carryRoom[i]);
    }
    gD.buttonCode[12] = 3;
    gD.buttonCode[13] = 2;
    EXPECT_EQ(3, gD.ticketAtOpen);
    EXPECT_EQ(2, gD.couponReservation);
    gD.junctionReturnA[5] = 14;
    EXPECT_EQ(14, gD.subwaySavedTicket);

    // mapView is 16 bits: writing it leaves the word after it alone.
    gD.reserved29026 = 0x1234;
    // Word 29024 must read back 2 and word 29026 its marker 0x1234. A 4-byte store into mapView
    // would overwrite that marker.
    gD.mapView = CityMapB;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&gD);
    EXPECT_EQ(2, ReadLe(bytes + 29024, 2));
    EXPECT_EQ(0x1234, ReadLe(bytes + 29026, 2));
}

// ParkLogLevel stores the full 32-bit value at byte 528 of the second half, while ParkedLogLevel
// returns its low 16 bits with sign. So 0x12345 reads back as 0x2345, and -1 (0xFFFFFFFF) reads
// back as -1.
TEST_F(GameStateTest, ParkedLogLevelIsTheLowHalfOfWord528OfTheSecondHalf) {
    struct Case { int parked; int level; };
    const Case cases[] = {{0, 0}, {2, 2}, {3, 3}, {0x12345, 0x2345}, {-1, -1}};
    for (const Case& c : cases) {
        ASSERT_EQ(0, ParkLogLevel(c.parked));
        EXPECT_EQ(c.parked, ReadLe(InitialStateCopy + kGameStateSize + 528, 4));
        EXPECT_EQ(c.level, ParkedLogLevel()) << c.parked;
        EXPECT_EQ(c.parked, InitialStateSecondHalf()->parkedLogLevel);
    }
}

// The first half starts at InitialStateCopy and the second at kGameStateSize bytes after it. Seeds
// 0x11 and 0x22 differ at every byte, so the final memcmp of the first half against gD can only be
// nonzero if the first half was not overwritten.
TEST_F(GameStateTest, CopiesTakeTheWholeRecordIntoTheirHalf) {
    Fill(&gD, 0x11);
    ASSERT_EQ(0, CopyGameStateToFirstHalf());
    EXPECT_EQ(0, std::memcmp(InitialStateCopy, &gD, kGameStateSize));
    Fill(&gD, 0x22);
    ASSERT_EQ(0, CopyGameStateToSecondHalf());
    EXPECT_EQ(0, std::memcmp(InitialStateCopy + kGameStateSize, &gD, kGameStateSize));
    EXPECT_NE(0, std::memcmp(InitialStateCopy, &gD, kGameStateSize));  // first half kept

    // Copying the second half covers the parking word, so the level is parked again after it.
    ParkLogLevel(2);
    EXPECT_EQ(0, std::memcmp(InitialStateCopy + kGameStateSize, &gD, 528));
    EXPECT_EQ(0, std::memcmp(InitialStateCopy + kGameStateSize + 532,
                             reinterpret_cast<std::uint8_t*>(&gD) + 532, kGameStateSize - 532));
    EXPECT_EQ(2, ParkedLogLevel());
}

// The second half holds the master data's state, while InstallSavedGameState puts the save into
// gD. RestoreDataHead copies bytes 0 to 507 from the second half over gD, so the count raised to
// 22500 returns to 22000.
TEST_F(GameStateTest, ContinuingTakesTheDataHeadFromTheLoadedMasterData) {
    // The master data in use: a newer data set with other totals and rewards.
    Fill(&gD, 0x40);
    gD.dataVersion = 5071;
    gD.totalStampStations = 321;
    gD.milestoneRewards[6][29] = 5000;
    gD.circuitTicketCount = 9;
    gD.timetableCount = 22000;
    CopyGameStateToSecondHalf();

    // A save made with an older data set, then the timetable extension raises the count.
    alignas(8) static GameState save;
    Fill(&save, 0x90);
    save.dataVersion = 5010;
    save.totalStampStations = 100;
    save.milestoneRewards[6][29] = 1000;
    save.money = 123456;
    ASSERT_EQ(0, InstallSavedGameState(&save, sizeof save));
    gD.timetableCount = 22500;

    ASSERT_EQ(0, RestoreDataHead());
    EXPECT_EQ(5071, gD.dataVersion);
    EXPECT_EQ(321, gD.totalStampStations);
    EXPECT_EQ(5000, gD.milestoneRewards[6][29]);
    EXPECT_EQ(9, gD.circuitTicketCount);
    EXPECT_EQ(22000, gD.timetableCount);
    // Bytes 0 to 507 come from the master data in use; from byte 508 on (the reserved
    // words and the parking word at 528 included) every byte is the save's.
    EXPECT_EQ(0, std::memcmp(&gD, InitialStateCopy + 31736, 508));
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<std::uint8_t*>(&gD) + 508,
                             reinterpret_cast<std::uint8_t*>(&save) + 508, 31736 - 508));
    EXPECT_EQ(123456, gD.money);
}

// Only a length of exactly kGameStateSize is accepted. Every other length, the full two-half size
// included, and a null pointer return -2 and leave both gD and the copy as they were.
TEST_F(GameStateTest, SavedBodyOfTheWrongLengthChangesNothing) {
    std::vector<std::uint8_t> body(kInitialStateCopySize + 1);
    Fill(body.data(), 0x33);
    Fill(&gD, 0x55);
    CopyGameStateToFirstHalf();
    const std::vector<std::uint8_t> before(InitialStateCopy, InitialStateCopy + kInitialStateCopySize);
    GameState stateBefore;
    std::memcpy(&stateBefore, &gD, sizeof gD);

    const std::size_t lengths[] = {0, 1, kGameStateSize - 1, kGameStateSize + 1, kInitialStateCopySize};
    for (std::size_t length : lengths) {
        EXPECT_EQ(-2, InstallSavedGameState(body.data(), length)) << length;
        EXPECT_EQ(0, std::memcmp(&stateBefore, &gD, sizeof gD)) << length;
        EXPECT_TRUE(std::equal(before.begin(), before.end(), InitialStateCopy)) << length;
    }
    EXPECT_EQ(-2, InstallSavedGameState(nullptr, kGameStateSize));

    // A successful install writes the body into gD and into the first half only. The second half
    // keeps its earlier bytes.
    EXPECT_EQ(0, InstallSavedGameState(body.data(), kGameStateSize));
    EXPECT_EQ(0, std::memcmp(body.data(), &gD, kGameStateSize));
    EXPECT_EQ(0, std::memcmp(body.data(), InitialStateCopy, kGameStateSize));
    EXPECT_TRUE(std::equal(before.begin() + kGameStateSize, before.end(), InitialStateCopy + kGameStateSize));
}

// The guard points into the first half of the copy, with money at byte 27036 and incomeTotal at
// 27044. Writing through it changes the copy and never gD.
TEST_F(GameStateTest, MoneyGuardCopyIsTheMoneyWordsOfTheFirstHalf) {
    gD.money = 35000;
    gD.expenseTotal = 1200;
    gD.incomeTotal = 36200;
    CopyGameStateToFirstHalf();
    MoneyWords* guard = MoneyGuardCopy();
    ASSERT_NE(nullptr, guard);
    EXPECT_EQ(35000, guard->money);
    EXPECT_EQ(1200, guard->expenseTotal);
    EXPECT_EQ(36200, guard->incomeTotal);

    guard->money = 100;
    guard->incomeTotal = -7;
    EXPECT_EQ(100, ReadLe(InitialStateCopy + 27036, 4));
    EXPECT_EQ(-7, ReadLe(InitialStateCopy + 27044, 4));
    EXPECT_EQ(35000, gD.money);  // gD itself is not the guard's copy
}

// With no buffer, each copy call returns -1, each pointer accessor returns null and ParkedLogLevel
// returns 0, while gD stays unchanged. A fresh allocation then comes back zero-filled in both
// halves.
TEST_F(GameStateTest, MissingCopyIsReportedNotDereferenced) {
    FreeInitialStateCopy();
    ASSERT_EQ(nullptr, InitialStateCopy);
    GameState before;
    std::memcpy(&before, &gD, sizeof gD);
    EXPECT_EQ(-1, CopyGameStateToFirstHalf());
    EXPECT_EQ(-1, CopyGameStateToSecondHalf());
    EXPECT_EQ(-1, ParkLogLevel(2));
    EXPECT_EQ(0, ParkedLogLevel());
    EXPECT_EQ(-1, RestoreDataHead());
    EXPECT_EQ(-1, InstallSavedGameState(&before, sizeof before));
    EXPECT_EQ(nullptr, MoneyGuardCopy());
    EXPECT_EQ(nullptr, InitialStateFirstHalf());
    EXPECT_EQ(0, std::memcmp(&before, &gD, sizeof gD));

    AllocInitialStateCopy();
    ASSERT_NE(nullptr, InitialStateCopy);
    EXPECT_TRUE(std::all_of(InitialStateCopy, InitialStateCopy + kInitialStateCopySize,
                            [](std::uint8_t x) { return x == 0; }));
}

// MakeColor puts red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, leaving the top byte
// 0. For example, 5, 145, 47 gives 0x05, 0x91, 0x2F, which is 0x05912F.
TEST(KitColor, IsZeroRedGreenBlue) {
    struct Case { int r, g, b; std::int32_t value; };
    const Case cases[] = {
        {0, 0, 0, 0},
        {5, 145, 47, 0x05912F},
        {255, 16, 57, 0xFF1039},
        {255, 255, 255, 0xFFFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, MakeColor(c.r, c.g, c.b)) << c.r << "," << c.g << "," << c.b;
}

}  // namespace
