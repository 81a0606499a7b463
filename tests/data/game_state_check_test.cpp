// The check of a loaded game state against the code lists of game_state.h: each
// enumerated word it reads (situation, panels, dialogs, the ticket in use, the rest
// state, the gates, the map view, the traversal rule, the goal type and the kinds of
// the notification strips) holds one of the codes its writers store, written out here
// as numbers, and nothing else; and every state the program writes beyond the
// recorded demo journeys passes.
#include "data/game_state_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "common/game_state_words.h"
#include "data/game_state.h"

namespace {

// A sound record: the defaults with a timetable of one record.
GameState SoundState() {
    GameState s;
    std::memset(&s, 0, sizeof s);
    InitGameState(&s);
    s.timetableCount = 1;
    return s;
}

template <typename Code, std::size_t N>
std::vector<int> Listed(const Code (&list)[N]) {
    return std::vector<int>(std::begin(list), std::end(list));
}

// The lists of game_state.h hold just the codes written out, in their order.
TEST(GameStateCheck, TheCodeListsHoldTheWrittenCodes) {
    const std::pair<CodeWord, std::vector<int>> lists[] = {
        {CodeWord::Situation, Listed(kSituations)},
        {CodeWord::ActionPanel, Listed(kActionPanels)},
        {CodeWord::LastPanel, Listed(kLastPanels)},
        {CodeWord::OpenDialog, Listed(kOpenDialogs)},
        {CodeWord::ReturnDialog, Listed(kReturnDialogs)},
        {CodeWord::SelectedTicket, Listed(kTicketChoices)},
        {CodeWord::RestState, Listed(kRestStates)},
        {CodeWord::GateState, Listed(kGateStates)},
        {CodeWord::MapView, Listed(kMapViews)},
        {CodeWord::TraversalRule, Listed(kTraversalRules)},
        {CodeWord::GoalTypeSaved, Listed(kGoalTypes)},
        {CodeWord::NotificationKind, Listed(kNotificationKinds)},
    };
    ASSERT_EQ(std::size(lists), CodeWords().size());
    for (const auto& [word, listed] : lists) EXPECT_EQ(CodeWordOf(word).codes, listed) << CodeWordOf(word).name;
}

// Every code written out is taken, every other value refused at its word.
TEST(GameStateCheck, EnumeratedWordsHoldACodeOfTheirList) {
    ASSERT_EQ(CodeWords().size(), 12u);
    for (const CodeWordInfo& w : CodeWords()) {
        ASSERT_FALSE(w.codes.empty()) << w.name;
        const auto [low, high] = std::minmax_element(w.codes.begin(), w.codes.end());
        // Every code of the list is taken.
        for (const int code : w.codes) {
            GameState s = SoundState();
            SetWordValue(&s, w.word, code);
            int offset = -5;
            EXPECT_EQ(0, ValidateGameState(s, &offset)) << w.name << " " << code;
            EXPECT_EQ(-5, offset) << w.name << " " << code;
        }
        // Every other value from one below the lowest code to one above the highest,
        // and the word's extremes, is refused at the word.
        std::vector<int> others;
        if (w.stride == 2) {
            others = {INT16_MIN, INT16_MAX};
        } else {
            others = {INT32_MIN, INT32_MAX};
        }
        for (int v = *low - 1; v <= *high + 1; ++v)
            if (std::find(w.codes.begin(), w.codes.end(), v) == w.codes.end()) others.push_back(v);
        for (const int v : others) {
            GameState s = SoundState();
            SetWordValue(&s, w.word, v);
            int offset = -5;
            EXPECT_EQ(-1, ValidateGameState(s, &offset)) << w.name << " " << v;
            EXPECT_EQ(static_cast<int>(w.offset), offset) << w.name << " " << v;
        }
    }
}

// Each slot of the notification strips is checked, the last one too.
TEST(GameStateCheck, EveryNotificationSlotHoldsAKind) {
    for (const int slot : {0, 4, 5, 9}) {
        GameState s = SoundState();
        s.notifications.kind[slot] = 15;
        int offset = -5;
        EXPECT_EQ(-1, ValidateGameState(s, &offset)) << slot;
        EXPECT_EQ(static_cast<int>(offsetof(GameState, notifications.kind) + slot * 4), offset) << slot;
        s.notifications.kind[slot] = MunicipalitiesDoneNotification;
        EXPECT_EQ(0, ValidateGameState(s)) << slot;
    }
}

// What the program writes beyond the recorded journeys: a ticket chosen on the ticket
// choice (the new route ticket, the circuit tickets, the 18-day ticket), the retired
// panel, the city maps, the inn, the rest states of rain and seats, the goals and the
// strips. Each such state is continued like any other.
TEST(GameStateCheck, StatesTheProgramWritesBeyondTheJourneysPass) {
    ASSERT_GE(StatesBeyondTheJourneys().size(), 30u);
    for (const WrittenState& row : StatesBeyondTheJourneys()) {
        GameState s = SoundState();
        ApplyWrittenState(row, &s);
        for (const auto& [word, value] : row.words) ASSERT_EQ(WordValues(s, word).front(), value) << row.what;
        int offset = -5;
        EXPECT_EQ(0, ValidateGameState(s, &offset)) << row.what;
        EXPECT_EQ(-5, offset) << row.what;
    }
}

}  // namespace
