// The check of a loaded game state against the code lists of game_state.h: the
// situation, the action panel and the open dialog (and the panel and dialog a journey
// goes back to) hold one of the codes of their one list, whatever that list holds.
#include "data/game_state_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "data/game_state.h"

namespace {

struct CodeWord {
    const char* name;
    s16 GameState::*word;
    std::size_t offset;
    std::vector<int> codes;
};

template <typename Code, std::size_t N>
std::vector<int> Codes(const Code (&list)[N]) {
    return std::vector<int>(std::begin(list), std::end(list));
}

// A sound record: the defaults with a timetable of one record.
GameState SoundState() {
    GameState s;
    std::memset(&s, 0, sizeof s);
    InitGameState(&s);
    s.timetableCount = 1;
    return s;
}

TEST(GameStateCheck, EnumeratedWordsHoldACodeOfTheirList) {
    const CodeWord words[] = {
        {"situation", &GameState::situation, offsetof(GameState, situation), Codes(kSituations)},
        {"actionPanel", &GameState::actionPanel, offsetof(GameState, actionPanel), Codes(kActionPanels)},
        {"lastPanel", &GameState::lastPanel, offsetof(GameState, lastPanel), Codes(kActionPanels)},
        {"openDialog", &GameState::openDialog, offsetof(GameState, openDialog), Codes(kOpenDialogs)},
        {"returnDialog", &GameState::returnDialog, offsetof(GameState, returnDialog), Codes(kOpenDialogs)},
    };
    for (const CodeWord& w : words) {
        ASSERT_FALSE(w.codes.empty()) << w.name;
        const auto [low, high] = std::minmax_element(w.codes.begin(), w.codes.end());
        // Every code of the list is taken.
        for (const int code : w.codes) {
            GameState s = SoundState();
            s.*w.word = static_cast<s16>(code);
            int offset = -5;
            EXPECT_EQ(0, ValidateGameState(s, &offset)) << w.name << " " << code;
            EXPECT_EQ(-5, offset) << w.name << " " << code;
        }
        // Every other value from one below the lowest code to one above the highest,
        // and the word's extremes, is refused at the word.
        std::vector<int> others = {-32768, 32767};
        for (int v = *low - 1; v <= *high + 1; ++v)
            if (std::find(w.codes.begin(), w.codes.end(), v) == w.codes.end()) others.push_back(v);
        for (const int v : others) {
            GameState s = SoundState();
            s.*w.word = static_cast<s16>(v);
            int offset = -5;
            EXPECT_EQ(-1, ValidateGameState(s, &offset)) << w.name << " " << v;
            EXPECT_EQ(static_cast<int>(w.offset), offset) << w.name << " " << v;
        }
    }
}

}  // namespace
