// A movie's sound track in the mix: scaled by the movie volume, paused, resumed and
// stopped with the picture. The mix is pulled through KitMixSound, without a device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/kit_movie.h"
#include "kit/kit_sound.h"
#include "kit/kit_time.h"
#include "media_fixtures.h"

namespace {

// Two seconds of picture (20 frames at 10 a second) over a tone track of the same
// length (left 440 Hz, right 660 Hz, amplitude 0.25), and the same without a track.
void MakeFiles() {
    static bool made = false;
    if (made) return;
    ASSERT_TRUE(WriteMovieFile("tone_movie.mp4", "mpeg4", 64, 48, 10, 20, true));
    ASSERT_TRUE(WriteMovieFile("tone_movie.ogv", "libtheora", 64, 48, 10, 20, true));
    ASSERT_TRUE(WriteMovieFile("mute_movie.mp4", "mpeg4", 64, 48, 10, 20, false));
    ASSERT_TRUE(WriteMovieFile("mute_movie.ogv", "libtheora", 64, 48, 10, 20, false));
    made = true;
}

constexpr int kChunk = 2400;  // 50 ms of output

// Equal mixes; on a difference, where it starts.
::testing::AssertionResult SameMix(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes " << a.size() << ", " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return ::testing::AssertionFailure() << "sample " << i << ": " << a[i] << ", " << b[i];
    }
    return ::testing::AssertionSuccess();
}

struct MovieSound : ::testing::Test {
    void SetUp() override {
        MakeFiles();
        KitUseVirtualClock(true);
        ASSERT_EQ(0, KitStartSound(0));
        ASSERT_EQ(0, KitSoundHasDevice());
        CaptureKitLog();
    }
    void TearDown() override {
        KitCloseAllMovies();
        KitEndSound();
        KitUseVirtualClock(false);
    }
    static std::vector<std::int16_t> Mix(int frames) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
        KitMixSound(out.data(), frames);
        return out;
    }
    static double Rms(const std::vector<std::int16_t>& v) {
        double sum = 0;
        for (std::int16_t x : v) sum += static_cast<double>(x) * x;
        return v.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(v.size()));
    }
    static int Peak(const std::vector<std::int16_t>& v) {
        int peak = 0;
        for (std::int16_t x : v) peak = std::max(peak, std::abs(static_cast<int>(x)));
        return peak;
    }
    // The first `frames` frames of the track of a newly opened movie at `volume`.
    static std::vector<std::int16_t> RenderAt(const char* path, int volume, int frames) {
        int h = KitOpenMovie(path);
        EXPECT_GT(h, 0);
        EXPECT_EQ(0, KitSetMovieVolume(h, volume));
        EXPECT_EQ(0, KitPlayMovie(h));
        std::vector<std::int16_t> out = Mix(frames);
        KitCloseMovie(h);
        return out;
    }
};

struct MovieSoundFormats : MovieSound, ::testing::WithParamInterface<const char*> {};

// The ending movie plays at (int)(log10(step * 10000 / 9) * 5000) - 10000 for the music
// step: step 9 gives 10000, step 1 gives 5228, which must sound at a ninth of the level
// (as the music does at step 1); step 5 gives 8723, five ninths.
struct VolumeCase {
    int volume;
    double level;  // of full volume
};

TEST_P(MovieSoundFormats, VolumeScalesTheTrackOnItsLogScale) {
    const int frames = 24000;  // the first half second
    std::vector<std::int16_t> full = RenderAt(GetParam(), kKitMovieFullVolume, frames);
    const double fullRms = Rms(full);
    // The tone's level: amplitude 0.25 of full scale, a sine on each side.
    EXPECT_NEAR(0.25 * 32767 / std::sqrt(2.0), fullRms, 0.1 * 5793);
    const VolumeCase cases[] = {{5228, 1.0 / 9}, {8723, 5.0 / 9}, {0, 0.0}};
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.volume);
        std::vector<std::int16_t> quiet = RenderAt(GetParam(), c.volume, frames);
        const double ratio = Rms(quiet) / fullRms;
        std::printf("[ figures  ] %s volume %d: rms %.1f of %.1f at 10000, ratio %.5f (expected %.5f)\n",
                    GetParam(), c.volume, Rms(quiet), fullRms, ratio, c.level);
        EXPECT_NEAR(c.level, ratio, 0.002);
        // The same samples, scaled (within the rounding of the mix).
        for (std::size_t i = 0; i < full.size(); ++i) {
            ASSERT_NEAR(full[i] * ratio, quiet[i], 1.5) << "sample " << i;
        }
    }
}

TEST_P(MovieSoundFormats, PauseHoldsTheTrackAndPlayResumesItAtThePicturesTime) {
    // An unbroken run as the reference.
    std::vector<std::int16_t> whole = RenderAt(GetParam(), kKitMovieFullVolume, 10 * kChunk);
    // The tone repeats every 1/220 s, so the waits below are not multiples of that.
    auto part = [&whole](int from) {
        return std::vector<std::int16_t>(whole.begin() + from * 2, whole.begin() + (from + kChunk) * 2);
    };
    int h = KitOpenMovie(GetParam());
    ASSERT_GT(h, 0);
    EXPECT_EQ(0, Peak(Mix(kChunk)));  // not started yet
    ASSERT_EQ(0, KitPlayMovie(h));
    EXPECT_TRUE(SameMix(part(0), Mix(kChunk)));
    ASSERT_EQ(0, KitPauseMovie(h));
    EXPECT_EQ(0, Peak(Mix(kChunk)));
    KitWait(1003);  // a paused movie does not move on
    EXPECT_EQ(0, Peak(Mix(kChunk)));
    ASSERT_EQ(0, KitPlayMovie(h));
    EXPECT_TRUE(SameMix(part(kChunk), Mix(kChunk)));
    // Without a device the track moves on with the clock, as the picture does: 301 ms
    // later the mix goes on 301 ms further (the track seeks there).
    KitWait(301);
    std::vector<std::int16_t> later = Mix(kChunk);
    std::vector<std::int16_t> expected = part(2 * kChunk + 301 * 48);
    double diff = 0;
    for (std::size_t i = 0; i < later.size(); ++i) diff = std::max(diff, std::abs(1.0 * later[i] - expected[i]));
    std::printf("[ figures  ] %s after the seek: at most %.0f off the unbroken run\n", GetParam(), diff);
    EXPECT_LE(diff, 8.0) << "off the unbroken run by " << diff;
    EXPECT_GT(Peak(later), 6000);
}

TEST_P(MovieSoundFormats, TrackStopsWithThePictureAndStartsOverWithIt) {
    std::vector<std::int16_t> start = RenderAt(GetParam(), kKitMovieFullVolume, kChunk);
    int h = KitOpenMovie(GetParam());
    ASSERT_GT(h, 0);
    ASSERT_EQ(0, KitPlayMovie(h));
    KitWait(2500);
    EXPECT_EQ(0, KitMovieState(h));  // the picture has ended
    EXPECT_EQ(0, Peak(Mix(kChunk)));
    ASSERT_EQ(0, KitPlayMovie(h));   // from the start again, sound too
    EXPECT_TRUE(SameMix(start, Mix(kChunk)));
    ASSERT_EQ(0, KitCloseMovie(h));
    EXPECT_EQ(0, Peak(Mix(kChunk)));
    EXPECT_EQ(std::string::npos, CapturedKitLog().find("sound"));
}

INSTANTIATE_TEST_SUITE_P(Formats, MovieSoundFormats, ::testing::Values("tone_movie.mp4", "tone_movie.ogv"));

TEST_F(MovieSound, MovieWithoutTrackPlaysItsPictureInSilence) {
    const char* paths[] = {"mute_movie.mp4", "mute_movie.ogv"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        int h = KitOpenMovie(path);
        ASSERT_GT(h, 0);
        ASSERT_EQ(0, KitPlayMovie(h));
        std::uint32_t before = 0;
        std::uint32_t after = 0;
        KitMovieFrame(h, &before);
        KitWait(450);
        KitMovieFrame(h, &after);
        EXPECT_EQ(before + 4, after);
        EXPECT_EQ(1, KitMovieState(h));
        EXPECT_EQ(0, Peak(Mix(kChunk)));
        KitCloseMovie(h);
    }
    EXPECT_EQ("", CapturedKitLog());
}

// A damaged sound track is logged and the picture plays on; nothing crashes.
TEST_F(MovieSound, DamagedTrackIsLoggedAndThePicturePlaysOn) {
    const std::string path = ProcessFileName("damaged_sound", ".mp4");
    const std::string good = ReadWholeFile("tone_movie.mp4");
    // The decoder's set-up bytes: an audio object type of 0 no decoder knows.
    const std::string setup = AudioSetupBytes("tone_movie.mp4");
    ASSERT_GE(setup.size(), 2u);
    std::size_t at = good.find(setup, good.find("esds"));
    ASSERT_NE(std::string::npos, at);
    std::string badSetup = good;
    badSetup[at] = static_cast<char>(badSetup[at] & 0x07);
    // The audio packets overwritten with noise.
    std::string badPackets = good;
    auto spans = AudioPacketSpans("tone_movie.mp4");
    ASSERT_GT(spans.size(), 10u);
    for (const auto& span : spans) {
        for (std::size_t i = 0; i < span.second; ++i) {
            badPackets[span.first + i] = static_cast<char>((span.first + i) * 7919 % 251);
        }
    }
    struct Case {
        const char* name;
        const std::string& bytes;
        const char* logged;
    };
    const Case cases[] = {{"set-up", badSetup, "sound track cannot be decoded"},
                          {"packets", badPackets, "damaged sound data skipped"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureKitLog();
        ASSERT_TRUE(WriteWholeFile(path, c.bytes));
        int h = KitOpenMovie(path.c_str());
        ASSERT_GT(h, 0);
        ASSERT_EQ(0, KitPlayMovie(h));
        std::uint32_t before = 0;
        std::uint32_t after = 0;
        KitMovieFrame(h, &before);
        for (int i = 0; i < 25; ++i) Mix(kChunk);
        KitWait(450);
        KitMovieFrame(h, &after);
        EXPECT_EQ(before + 4, after);
        KitCloseMovie(h);
        EXPECT_NE(std::string::npos, CapturedKitLog().find("movie " + path + ": " + c.logged)) << CapturedKitLog();
    }
}

}  // namespace
