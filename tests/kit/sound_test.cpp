/*
 * Tests the kit sound module with no output device: the tests move playback along with the virtual
 * clock, or pull interleaved 16-bit stereo samples themselves through KitMixSound and check their
 * values. The fixture writes the tone files once per process and turns the virtual clock on. It
 * then starts sound, expects no device, and starts capturing the kit log; TearDown ends sound and
 * turns the real clock back on. The tests cover play length, how voices sum, volume scaling,
 * looping, resampling, how the buffer count limits overlap, invalid handles, and damaged files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kit/kit_sound.h"
#include "kit/kit_time.h"
#include "media_fixtures.h"

namespace {

// Fixture files, made once per test program in its working folder.
void MakeSoundFiles() {
    // SetUp runs before every test, so the static flag makes the files get written only once per
    // process. An ASSERT_TRUE failure returns from this void function early and leaves the flag
    // false, so the next test tries again.
    static bool made = false;
    if (made) return;
    // The last argument is a frame count at the given rate: 24000 frames at 48000 Hz and 11025
    // frames at 22050 Hz are both 500 ms, and 4800 frames at 48000 Hz is 100 ms.
    ASSERT_TRUE(WriteToneFile("tone_vorbis.ogg", "libvorbis", 48000, 2, 24000));  // 500 ms
    ASSERT_TRUE(WriteToneFile("tone_opus.ogg", "libopus", 48000, 2, 24000));      // 500 ms
    ASSERT_TRUE(WriteToneFile("tone_mono22.ogg", "libvorbis", 22050, 1, 11025));  // 500 ms
    ASSERT_TRUE(WriteToneFile("short_vorbis.ogg", "libvorbis", 48000, 2, 4800));  // 100 ms
    // An Ogg file that holds only video; the damaged-header test expects loading it as a sound to
    // fail.
    ASSERT_TRUE(WriteMovieFile("video_only.ogv", "libtheora", 32, 32, 10, 3, false));
    made = true;
}

struct Sound : ::testing::Test {
    void SetUp() override {
        MakeSoundFiles();
        // With the virtual clock, KitWait moves time forward at once, so the length test can wait
        // ten seconds of sound time without sleeping.
        KitUseVirtualClock(true);
        ASSERT_EQ(0, KitStartSound(0));
        // No device is expected, so the mixing tests get every sample through Mix themselves.
        ASSERT_EQ(0, KitSoundHasDevice());
        CaptureKitLog();
    }
    void TearDown() override {
        KitEndSound();
        KitUseVirtualClock(false);
    }
    // Returns frames * 2 samples in left, right order. The buffer starts zeroed, so any frame the
    // mixer leaves silent reads as 0.
    static std::vector<std::int16_t> Mix(int frames) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
        KitMixSound(out.data(), frames);
        return out;
    }
    // Widening to int before std::abs lets -32768 give 32768 rather than overflow a 16-bit value.
    static int Peak(const std::vector<std::int16_t>& v) {
        int peak = 0;
        for (std::int16_t x : v) peak = std::max(peak, std::abs(static_cast<int>(x)));
        return peak;
    }
};

struct LengthCase {
    const char* path;
};

TEST_F(Sound, PlaysForItsLengthOnTheVirtualClock) {
    const LengthCase cases[] = {{"tone_vorbis.ogg"}, {"tone_opus.ogg"}, {"tone_mono22.ogg"}};
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.path);
        // The second argument is the number of playback buffers, which the overlap test shows is
        // how many copies can sound at once. A handle above 0 means the load worked.
        int h = KitLoadSound(c.path, 3);
        ASSERT_GT(h, 0);
        EXPECT_EQ(0, KitIsSoundPlaying(h));
        ASSERT_EQ(0, KitPlaySound(h, 0));
        EXPECT_EQ(1, KitIsSoundPlaying(h));
        // 480 ms falls inside the 500 ms tone and 480 + 40 = 520 ms falls past its end, which
        // leaves a 20 ms margin on each side.
        KitWait(480);
        EXPECT_EQ(1, KitIsSoundPlaying(h));
        KitWait(40);
        EXPECT_EQ(0, KitIsSoundPlaying(h));
        // The second argument 1 loops the sound, so it still reports playing after 10000 ms,
        // twenty times its length.
        ASSERT_EQ(0, KitPlaySound(h, 1));  // looped: still playing long after
        KitWait(10000);
        EXPECT_EQ(1, KitIsSoundPlaying(h));
        ASSERT_EQ(0, KitStopSound(h));
        EXPECT_EQ(0, KitIsSoundPlaying(h));
        EXPECT_EQ(0, KitDeleteSound(h));
    }
}

TEST_F(Sound, TwoVoicesSumAndVolumeScales) {
    int a = KitLoadSound("tone_vorbis.ogg", 1);
    int b = KitLoadSound("tone_opus.ogg", 1);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // 6000 frames is 125 ms at 48000 frames per second, well inside both 500 ms tones, so neither
    // voice ends while it is measured.
    const int n = 6000;
    KitPlaySound(a, 0);
    std::vector<std::int16_t> onlyA = Mix(n);
    KitStopSound(a);
    KitPlaySound(b, 0);
    std::vector<std::int16_t> onlyB = Mix(n);
    KitStopSound(b);
    KitPlaySound(a, 0);
    KitPlaySound(b, 0);
    std::vector<std::int16_t> both = Mix(n);
    KitStopSound(a);
    KitStopSound(b);
    // A peak above 6000 shows the tones are really sounding, so the sum and scaling checks below
    // cannot pass on silence.
    ASSERT_GT(Peak(onlyA), 6000);
    ASSERT_GT(Peak(onlyB), 6000);
    for (std::size_t i = 0; i < both.size(); ++i) {
        // Two voices playing at once must add sample by sample, within 2 for rounding.
        ASSERT_NEAR(onlyA[i] + onlyB[i], both[i], 2) << "sample " << i;
    }
    // Volume runs from 0 to 255, and a new sound starts at 255, so onlyA was taken at full volume.
    // At 51 a sample of 10000 should come out near 10000 * 51 / 255 = 2000.
    const int volumes[] = {0, 51, 128, 254};
    for (int volume : volumes) {
        SCOPED_TRACE(volume);
        ASSERT_EQ(0, KitSetSoundVolume(a, volume));
        EXPECT_EQ(volume, KitGetSoundVolume(a));
        KitPlaySound(a, 0);
        std::vector<std::int16_t> scaled = Mix(n);
        KitStopSound(a);
        for (std::size_t i = 0; i < scaled.size(); ++i) {
            ASSERT_NEAR(onlyA[i] * volume / 255.0, scaled[i], 1.5) << "sample " << i;
        }
    }
    // Out-of-range volumes are clamped rather than rejected: 300 reads back as 255 and -4 as 0.
    KitSetSoundVolume(a, 300);
    EXPECT_EQ(255, KitGetSoundVolume(a));
    KitSetSoundVolume(a, -4);
    EXPECT_EQ(0, KitGetSoundVolume(a));
}

TEST_F(Sound, LoopWrapsAndSinglePlayEnds) {
    int h = KitLoadSound("short_vorbis.ogg", 1);
    ASSERT_GT(h, 0);
    KitPlaySound(h, 1);
    // Three passes of the 4800-frame sound are 14400 frames, which is 28800 samples.
    std::vector<std::int16_t> looped = Mix(4800 * 3);
    EXPECT_EQ(1, KitIsSoundPlaying(h));
    ASSERT_GT(Peak(looped), 6000);
    // Each pass is 9600 samples, so comparing sample i with i + 9600 and with i + 19200 checks
    // that the second and third passes match the first exactly.
    for (std::size_t i = 0; i < 4800 * 2; ++i) {
        ASSERT_EQ(looped[i], looped[i + 4800 * 2]) << "second pass, sample " << i;
        ASSERT_EQ(looped[i], looped[i + 4800 * 4]) << "third pass, sample " << i;
    }
    // With one buffer, playing again without the loop flag restarts the one voice from the start.
    // The first pass must then match the looped output exactly, and everything after it must be
    // silence.
    KitPlaySound(h, 0);
    std::vector<std::int16_t> once = Mix(4800 * 2);
    EXPECT_EQ(0, KitIsSoundPlaying(h));
    for (std::size_t i = 0; i < 4800 * 2; ++i) ASSERT_EQ(looped[i], once[i]) << i;
    for (std::size_t i = 4800 * 2; i < once.size(); ++i) ASSERT_EQ(0, once[i]) << i;
}

TEST_F(Sound, ResampledSoundLastsItsLength) {
    int h = KitLoadSound("tone_mono22.ogg", 1);
    ASSERT_GT(h, 0);
    KitPlaySound(h, 0);
    // 500 ms of 22050 Hz audio lasts about 24000 frames at the 48000-frame output rate. The sound
    // is still playing after 23800 frames and has ended after 24200, a margin of 200 frames on
    // each side.
    std::vector<std::int16_t> out = Mix(23800);
    EXPECT_EQ(1, KitIsSoundPlaying(h));
    EXPECT_GT(Peak(out), 6000);
    // The one source channel is written to both the left and right samples of each frame.
    for (std::size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]);  // mono on both sides
    Mix(400);
    EXPECT_EQ(0, KitIsSoundPlaying(h));
}

// sounding is the number of voices expected at once. In every case it equals the smaller of
// buffers and plays, because extra plays beyond the buffer count add nothing.
struct OverlapCase {
    int buffers;
    int plays;
    int sounding;
};

TEST_F(Sound, OverlapIsBoundByPlaybackBuffers) {
    int single = KitLoadSound("tone_vorbis.ogg", 1);
    ASSERT_GT(single, 0);
    KitPlaySound(single, 0);
    // A single voice over 2400 frames (50 ms) serves as the reference for all cases.
    std::vector<std::int16_t> one = Mix(2400);
    KitDeleteSound(single);
    const OverlapCase cases[] = {{1, 3, 1}, {2, 1, 1}, {2, 3, 2}, {3, 3, 3}, {3, 2, 2}};
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.buffers << " buffers, " << c.plays << " plays");
        int h = KitLoadSound("tone_vorbis.ogg", c.buffers);
        ASSERT_GT(h, 0);
        for (int p = 0; p < c.plays; ++p) ASSERT_EQ(0, KitPlaySound(h, 0));
        std::vector<std::int16_t> mixed = Mix(2400);
        for (std::size_t i = 0; i < mixed.size(); ++i) {
            // All plays start in the same frame, so their voices line up and the mix equals the
            // reference times the number of sounding voices. The tolerance grows by 2 for each
            // voice.
            ASSERT_NEAR(one[i] * c.sounding, mixed[i], 2 * c.sounding) << "sample " << i;
        }
        KitDeleteSound(h);
    }
}

TEST_F(Sound, InvalidHandlesDoNothing) {
    int h = KitLoadSound("short_vorbis.ogg", 2);
    ASSERT_GT(h, 0);
    ASSERT_EQ(0, KitDeleteSound(h));
    // Even if the deleted sound's slot is reused, the new handle must differ, so the stale handle
    // cannot reach the new sound.
    int reused = KitLoadSound("short_vorbis.ogg", 2);  // may take the same slot
    ASSERT_GT(reused, 0);
    EXPECT_NE(h, reused);
    // The list covers zero, a negative value, a deleted handle, a handle never issued, and a very
    // large value; every call must return -1 for each of them.
    const int handles[] = {0, -1, h, reused + 1, 1 << 30};
    for (int bad : handles) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(-1, KitPlaySound(bad, 0));
        EXPECT_EQ(-1, KitStopSound(bad));
        EXPECT_EQ(-1, KitIsSoundPlaying(bad));
        EXPECT_EQ(-1, KitSetSoundVolume(bad, 100));
        EXPECT_EQ(-1, KitGetSoundVolume(bad));
        EXPECT_EQ(-1, KitDeleteSound(bad));
    }
    // None of the failed calls may touch the live sound: it stays stopped and keeps the default
    // volume of 255.
    EXPECT_EQ(0, KitIsSoundPlaying(reused));
    EXPECT_EQ(255, KitGetSoundVolume(reused));
}

std::string LogText() { return CapturedKitLog(); }

struct DamageCase {
    const char* name;
    std::string bytes;
};

TEST_F(Sound, DamagedHeadersGiveFailureAndLogLine) {
    // The damaged copy gets a name built for this process, so test programs running side by side
    // do not overwrite each other's file.
    const std::string damaged = ProcessFileName("damaged", ".ogg");
    std::string vorbis = ReadWholeFile("tone_vorbis.ogg");
    std::string opus = ReadWholeFile("tone_opus.ogg");
    ASSERT_GT(vorbis.size(), 400u);
    std::string flippedVorbis = vorbis;
    flippedVorbis[29] ^= 0x40;  // inside the identification header
    std::string flippedOpus = opus;
    flippedOpus[30] ^= 0x40;
    std::string noise(5000, '\0');
    // A fixed byte pattern, the same on every run, so a failure can be reproduced.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
    const DamageCase cases[] = {
        {"empty", ""},
        {"noise", noise},
        {"ogg page head only", vorbis.substr(0, 27)},
        {"first pages only", vorbis.substr(0, 120)},
        {"vorbis header flipped", flippedVorbis},
        {"opus header flipped", flippedOpus},
        {"video only", ReadWholeFile("video_only.ogv")},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureKitLog();
        ASSERT_TRUE(WriteWholeFile(damaged, c.bytes));
        // Every broken file must fail to load, and the kit log must name it after the word
        // "sound".
        EXPECT_EQ(-1, KitLoadSound(damaged.c_str(), 3));
        EXPECT_NE(std::string::npos, LogText().find("sound " + damaged)) << LogText();
    }
    CaptureKitLog();
    // A missing file also fails, and its name must still reach the log.
    EXPECT_EQ(-1, KitLoadSound("no_such_file.ogg", 1));
    EXPECT_NE(std::string::npos, LogText().find("no_such_file.ogg"));
}

// Damage past the headers may still load; playing it must neither crash nor hang.
TEST_F(Sound, DamagedBodiesPlayToAnEnd) {
    const std::string damaged = ProcessFileName("damaged", ".ogg");
    std::string vorbis = ReadWholeFile("tone_vorbis.ogg");
    std::string opus = ReadWholeFile("tone_opus.ogg");
    std::string scrambled = vorbis;
    // XOR changes every 13th byte from the middle onwards and leaves the first half, which holds
    // the headers, as it was. The Opus copy below does the same to every 7th byte from one third
    // onwards.
    for (std::size_t i = scrambled.size() / 2; i < scrambled.size(); i += 13) scrambled[i] ^= 0x5A;
    std::string opusScrambled = opus;
    for (std::size_t i = opus.size() / 3; i < opus.size(); i += 7) opusScrambled[i] ^= 0xA5;
    const DamageCase cases[] = {
        {"vorbis cut in half", vorbis.substr(0, vorbis.size() / 2)},
        {"vorbis body scrambled", scrambled},
        {"opus cut in half", opus.substr(0, opus.size() / 2)},
        {"opus body scrambled", opusScrambled},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(damaged, c.bytes));
        int h = KitLoadSound(damaged.c_str(), 1);
        // Failing to load is an allowed outcome here; only a sound that loads is played.
        if (h == -1) continue;
        KitPlaySound(h, 0);
        // 48000 frames is one second, twice the tone's length, so even a damaged one-shot sound
        // must have stopped.
        Mix(48000);
        EXPECT_EQ(0, KitIsSoundPlaying(h));
        KitPlaySound(h, 1);
        Mix(48000 * 2);  // a loop over a damaged stream keeps going or stops, but returns
        KitDeleteSound(h);
    }
}

}  // namespace
