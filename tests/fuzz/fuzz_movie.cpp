// Movie files from outside (MP4 and Ogg Theora, with or without a sound track):
// opening and playing them, pictures and sound, must never crash, hang or read out of
// bounds. The sound is pulled through the mixer as the audio callback would. Each
// input is opened decoded and in the null drawing mode (size and timeline only), from
// a file in a folder of the process's own.
#include <cstdint>

#include "kit/kit_internal.h"
#include "kit/kit_log.h"
#include "kit/kit_movie.h"
#include "kit/kit_sound.h"
#include "kit/kit_time.h"
#include "support/harness_folder.h"

namespace {
void Quiet(const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = false;
    if (!ready) {
        KitSetLogSink(Quiet);
        KitUseVirtualClock(true);
        KitStartSound(0);
        ready = true;
    }
    HarnessFolder folder("movie");
    const char* path = "movie.bin";
    WriteHostFile(path, data, size);
    static std::int16_t mix[2400 * 2];
    for (int nullDrawing = 0; nullDrawing < 2; ++nullDrawing) {
        KitSetNullDrawMode(nullDrawing);
        int h = KitOpenMovie(path);
        if (h > 0) {
            KitSetMovieVolume(h, 5228);
            KitPlayMovie(h);
            for (int i = 0; i < 12 && KitMovieState(h) == 1; ++i) {
                KitMixSound(mix, 2400);  // 50 ms pulled; the clock then moves the track on
                KitWait(100);
                KitMovieFrame(h, nullptr);
            }
            KitPauseMovie(h);
            KitPlayMovie(h);  // from the start again once ended
            KitMixSound(mix, 2400);
            KitMovieFrame(h, nullptr);
            KitCloseMovie(h);
        }
    }
    KitSetNullDrawMode(0);
    return 0;
}
