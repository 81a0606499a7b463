// Sound files from outside: loading, playing (once and looped) and mixing must never
// crash, hang or read out of bounds. The seeds hold Ogg Vorbis files and, made here by
// the test helper that encodes tones, Ogg Opus files, so both readers are fuzzed. Each
// input is loaded from a file in a folder of the process's own.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kit/kit_log.h"
#include "kit/kit_sound.h"
#include "kit/kit_time.h"
#include "kit/media_fixtures.h"
#include "support/harness_folder.h"

namespace {
void Quiet(const char*) {}
}  // namespace

// The system's Ogg Vorbis reader loses 8 bytes on some malformed headers, inside its
// own open call (a plain open and clear of such a file shows it too). The system's Ogg
// Opus reader (opusfile 0.12) loses the comments it has read of a file whose open then
// fails (60 bytes for the corpus file opus_failed_open_leak; a plain op_open_memory of
// it shows the same, and no handle comes back to free).
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\nleak:libopusfile.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = SeedFolder()) {
        const std::string folder(seeds);
        // Short tones keep the seeds small: 60 ms of stereo at 48 kHz, 40 ms of mono.
        if (!WriteToneFile(folder + "/opus_stereo.ogg", "libopus", 48000, 2, 2880)) std::abort();
        if (!WriteToneFile(folder + "/opus_mono.ogg", "libopus", 48000, 1, 1920)) std::abort();
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = false;
    if (!ready) {
        KitSetLogSink(Quiet);
        KitUseVirtualClock(true);
        KitStartSound(0);
        ready = true;
    }
    HarnessFolder folder("sound");
    WriteHostFile("sound.ogg", data, size);
    int h = KitLoadSound("sound.ogg", 2);
    if (h > 0) {
        static std::int16_t out[4096 * 2];
        KitPlaySound(h, 0);
        KitPlaySound(h, 1);
        KitMixSound(out, 4096);
        KitWait(30);
        KitIsSoundPlaying(h);
        KitMixSound(out, 4096);
        KitDeleteSound(h);
    }
    return 0;
}
