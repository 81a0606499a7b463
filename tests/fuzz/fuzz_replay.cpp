// The replay input over arbitrary text: opening, the option line, and the injection
// of its command lines while the game clock runs (no dispatch: fuzz_replay_play runs
// the whole frame), in a folder of the process's own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "data/game_state.h"
#include "data/log.h"
#include "data/options_file.h"
#include "screen/journey_screen.h"
#include "shell/dispatch.h"
#include "shell/replay.h"
#include "support/harness_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    HarnessFolder folder("replay");
    ResetLogFiles();
    InitGameState(&gD);
    std::FILE* f = std::fopen("Tk951MunI.log", "wb");
    if (f == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    Options = {};
    Options.ReplayMode = 1;
    ReplayPacingDelay = 0;
    if (OpenReplayInput() == 0 && StartReplayJourney() == 0) {
        gD.tripDay = 1;
        gD.minuteOfDay = 0;
        for (int frame = 0; frame < 2000 && Options.ReplayMode > 0; ++frame) {
            gD.frameInMinute = static_cast<s16>(frame % 3);
            if (gD.frameInMinute == 0 && gD.minuteOfDay < 1439) gD.minuteOfDay = static_cast<s16>(gD.minuteOfDay + 1);
            gD.framesPerMinute = 2;
            ReplayPacingDelay = 0;
            InjectReplayCommand();
        }
    }
    if (gD.traversalRule < 0 || gD.traversalRule > 3) std::abort();
    CloseReplayInput();
    return 0;
}
