// The enumerated words of the game state that the check of a loaded game state reads,
// each with its codes written out as numbers (the lists of game_state.h must hold just
// these), and the states the program writes beyond
// the recorded demo journeys: the rows a save check must accept beside every frame of
// those journeys.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/game_state.h"

enum class CodeWord {
    Situation,
    ActionPanel,
    LastPanel,
    OpenDialog,
    ReturnDialog,
    SelectedTicket,
    RestState,
    GateState,
    MapView,
    TraversalRule,
    GoalTypeSaved,
    NotificationKind,  // the ten slots' kinds
};

struct CodeWordInfo {
    CodeWord word;
    const char* name;
    std::size_t offset;      // of the word, or of its first slot
    std::size_t stride;      // bytes from one slot to the next
    int slots;
    std::vector<int> codes;  // every code the word may hold, as numbers
};

// Every enumerated word the check reads.
const std::vector<CodeWordInfo>& CodeWords();
const CodeWordInfo& CodeWordOf(CodeWord word);

// The values the word holds (one per slot).
std::vector<int> WordValues(const GameState& state, CodeWord word);

// Writes the value into the word (its first slot).
void SetWordValue(GameState* state, CodeWord word, int value);

// A state the program writes, with the enumerated words it sets and the other words
// that go with them.
struct WrittenState {
    const char* what;  // and where the program writes it
    std::vector<std::pair<CodeWord, int>> words;
    void (*more)(GameState* state);  // nullptr when nothing more
};

// The states the program writes with a value of a checked word that one of the two
// recorded demo journeys never holds (most of them neither does).
const std::vector<WrittenState>& StatesBeyondTheJourneys();

// Applies the row to the state.
void ApplyWrittenState(const WrittenState& row, GameState* state);
