// Soundness check of a game-state image that comes from a file (a save game, the
// initial image of the master data file) before it replaces gD.
//
// Every field that later code uses as an index into a table or an array, or as a
// count of rows, path entries or slots, must lie within that table's capacity; the
// enumerated words (situation, panel, dialog, ticket in use, rest state, gates, map
// view, traversal rule, goal type, notification kinds) must hold one of the codes of
// their list in game_state.h, the names the program stores in them; every text
// field must be NUL-terminated within its width. Fields that only hold amounts,
// dates or marks are not checked.
#pragma once

#include "data/game_state.h"

// 0 when the image is sound, -1 when not; then *badOffset (when given) receives the
// byte offset of the first field that failed.
int ValidateGameState(const GameState& state, int* badOffset = nullptr);
