// The start of every save test: a "SaveData" folder, the detail lines logged, and a
// game state that a save takes and a load accepts over the zero-filled tables of a
// test, with its save label and no thumbnail picture.
#pragma once

#include <cstdio>
#include <filesystem>

#include "data/game_state.h"
#include "data/save_game.h"
#include "data/settings_record.h"

inline void SetUpSavableState() {
    std::filesystem::create_directory("SaveData");
    gC.logLevel = 2;
    InitGameState(&gD);
    gD.dataVersion = 5071;
    gD.timetableCount = 900;
    gD.fareRowCount = 12;
    gD.currentStation = 412;
    gD.tripDay = 3;
    std::snprintf(saveLabel, sizeof saveLabel, "%-16s  %02d日目", "札幌", 3);
    thumbnailImage = -1;
}
