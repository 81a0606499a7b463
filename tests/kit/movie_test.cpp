/*
 * Checks the kit's movie player on MPEG-4 (MP4) and Ogg Theora files made at test time. It covers
 * which grey frame shows at each moment of play time, pausing, ending and starting over, volume
 * clamping, refusing bad handles and damaged files, movie files loaded as pictures, and the null
 * drawing mode keeping the decoded movie's timeline. The fixtures switch on the virtual clock, so
 * the exact frame expectations rest on KitWait moving play time by exactly the waited
 * milliseconds. Each frame k is told apart by its flat grey FixtureGrey(k).
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/kit_draw.h"
#include "kit/kit_movie.h"
#include "kit/kit_picture.h"
#include "kit/kit_window.h"
#include "kit/kit_time.h"
#include "media_fixtures.h"

namespace {

// Ten frames of 64 x 48 at 10 frames a second: frame k is due at k * 100 ms. Made
// once per test program in its working folder.
void MakeMovieFiles() {
    // The files are written once per program; a failed ASSERT returns before `made` is set, so the
    // next test that calls this tries again.
    static bool made = false;
    if (made) return;
    ASSERT_TRUE(WriteMovieFile("grey.mp4", "mpeg4", 64, 48, 10, 10, false));
    ASSERT_TRUE(WriteMovieFile("grey.ogv", "libtheora", 64, 48, 10, 10, false));
    ASSERT_TRUE(WriteMovieFile("grey_sound.mp4", "mpeg4", 64, 48, 10, 10, true));
    ASSERT_TRUE(WriteMovieFile("grey_sound.ogv", "libtheora", 64, 48, 10, 10, true));
    // 1936 pixels wide and only two frames: these files are used only as movies the open must
    // refuse as too wide.
    ASSERT_TRUE(WriteMovieFile("wide.mp4", "mpeg4", 1936, 16, 10, 2, false));
    ASSERT_TRUE(WriteMovieFile("wide.ogv", "libtheora", 1936, 16, 10, 2, false));
    made = true;
}

// Every parameterised test starts with the virtual clock on and a fresh log capture. TearDown
// closes any movie that a failed assertion left open before it switches the clock back.
struct Movie : ::testing::TestWithParam<const char*> {
    void SetUp() override {
        MakeMovieFiles();
        KitUseVirtualClock(true);
        CaptureKitLog();
    }
    void TearDown() override {
        KitCloseAllMovies();
        KitUseVirtualClock(false);
    }
};

// The frame index whose grey the movie shows now (-1 when none matches).
int ShownFrame(int movie) {
    // Null for the counter asks only for the pixels; null pixels mean there is no frame to match,
    // which gives -1.
    const std::uint32_t* pixels = KitMovieFrame(movie, nullptr);
    if (pixels == nullptr) return -1;
    // Row 24, column 32 is the centre of the 64 x 48 frame, read as 0xAARRGGBB; a pixel that is
    // not fully opaque counts as no match.
    std::uint32_t p = pixels[24 * 64 + 32];
    if ((p >> 24) != 0xFF) return -1;
    int g = static_cast<int>((p >> 8) & 0xFF);
    for (int k = 0; k < 10; ++k) {
        // The decoded grey is the fixture level stretched from the 16–235 video range to 0–255:
        // frame 0's 30 gives (30 - 16) * 255 / 219 = 16, and frame 1's 47 gives 36. Steps of 17
        // grow to about 20, so a tolerance of 6 matches at most one frame.
        int expected = (FixtureGrey(k) - 16) * 255 / 219;
        if (std::abs(expected - g) <= 6) return k;
    }
    return -1;
}

TEST_P(Movie, FramesFollowThePlayTime) {
    int h = KitOpenMovie(GetParam());
    ASSERT_GT(h, 0);
    int w = 0;
    int ht = 0;
    ASSERT_EQ(0, KitMovieSize(h, &w, &ht));
    EXPECT_EQ(64, w);
    EXPECT_EQ(48, ht);
    EXPECT_EQ(0, KitMovieState(h));
    EXPECT_EQ(0, ShownFrame(h));  // the first frame shows before playing
    KitWait(500);
    EXPECT_EQ(0, ShownFrame(h));  // not playing: time does not move it
    ASSERT_EQ(0, KitPlayMovie(h));
    EXPECT_EQ(1, KitMovieState(h));
    struct Step {
        int waitMs;
        int frame;
    };
    // Waits add up: 50 ms shows frame 0, 110 ms frame 1 (due at 100), 250 and 255 ms frame 2, and
    // 355 ms frame 3.
    const Step steps[] = {{50, 0}, {60, 1}, {140, 2}, {5, 2}, {100, 3}};
    for (const Step& s : steps) {
        KitWait(s.waitMs);
        EXPECT_EQ(s.frame, ShownFrame(h)) << "at " << KitMilliseconds();
    }
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    // The second argument receives a count of new frames. Two reads at one time must give the same
    // count, and 100 ms later (455 ms) exactly one more.
    KitMovieFrame(h, &before);
    KitMovieFrame(h, &after);
    EXPECT_EQ(before, after);  // nothing new without time passing
    KitWait(100);
    KitMovieFrame(h, &after);
    EXPECT_EQ(before + 1, after);
}

TEST_P(Movie, PauseHoldsAndPlayResumes) {
    int h = KitOpenMovie(GetParam());
    ASSERT_GT(h, 0);
    KitPlayMovie(h);
    // Paused at 320 ms of play time (frame 3). The 2000 ms spent paused do not count, so 90 ms
    // after resuming play time is 410 ms (frame 4), and 100 ms more reach 510 ms (frame 5).
    KitWait(320);
    ASSERT_EQ(0, KitPauseMovie(h));
    EXPECT_EQ(0, KitMovieState(h));
    KitWait(2000);
    EXPECT_EQ(3, ShownFrame(h));
    KitPlayMovie(h);
    KitWait(90);
    EXPECT_EQ(4, ShownFrame(h));
    KitPlayMovie(h);  // already playing: does nothing
    KitWait(100);
    EXPECT_EQ(5, ShownFrame(h));
    EXPECT_EQ(1, KitMovieState(h));
}

TEST_P(Movie, EndsOnItsLastFrameAndRestarts) {
    int h = KitOpenMovie(GetParam());
    ASSERT_GT(h, 0);
    KitPlayMovie(h);
    // At 950 ms the last frame (due at 900) shows. At 1450 ms the movie has ended and still shows
    // that frame.
    KitWait(950);
    EXPECT_EQ(9, ShownFrame(h));
    KitWait(500);
    EXPECT_EQ(0, KitMovieState(h));
    EXPECT_EQ(9, ShownFrame(h));
    KitPauseMovie(h);  // what the ending screen does once the movie has ended
    EXPECT_EQ(0, KitMovieState(h));
    // Play on an ended movie starts over at frame 0, even after the pause above; 420 ms later
    // frame 4 shows.
    KitPlayMovie(h);
    EXPECT_EQ(1, KitMovieState(h));
    EXPECT_EQ(0, ShownFrame(h));
    KitWait(420);
    EXPECT_EQ(4, ShownFrame(h));
}

TEST_P(Movie, VolumeIsKeptAndClamped) {
    int h = KitOpenMovie(GetParam());
    ASSERT_GT(h, 0);
    EXPECT_EQ(kKitMovieFullVolume, KitGetMovieVolume(h));
    // Each pair is the value set and the value read back: values outside 0 to 10000 are clamped,
    // and the set call still returns 0.
    const int volumes[][2] = {{5228, 5228}, {0, 0}, {-3, 0}, {10001, 10000}};
    for (const auto& v : volumes) {
        ASSERT_EQ(0, KitSetMovieVolume(h, v[0]));
        EXPECT_EQ(v[1], KitGetMovieVolume(h));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Movie,
                         ::testing::Values("grey.mp4", "grey.ogv", "grey_sound.mp4", "grey_sound.ogv"));

// This test has no fixture and no virtual clock, since only the handle checks run. A closed handle
// must be refused like 0, -1 or one never given out.
TEST(MovieHandles, InvalidOrClosedDoNothing) {
    MakeMovieFiles();
    int h = KitOpenMovie("grey.mp4");
    ASSERT_GT(h, 0);
    ASSERT_EQ(0, KitCloseMovie(h));
    const int handles[] = {0, -1, h, 1 << 30};
    for (int bad : handles) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(-1, KitPlayMovie(bad));
        EXPECT_EQ(-1, KitPauseMovie(bad));
        EXPECT_EQ(-1, KitMovieState(bad));
        EXPECT_EQ(-1, KitSetMovieVolume(bad, 100));
        EXPECT_EQ(-1, KitGetMovieVolume(bad));
        EXPECT_EQ(-1, KitMovieSize(bad, nullptr, nullptr));
        EXPECT_EQ(nullptr, KitMovieFrame(bad, nullptr));
        EXPECT_EQ(-1, KitCloseMovie(bad));
    }
}

struct DamageCase {
    const char* name;
    std::string bytes;
};

// Takes a copy and XORs the byte at `at` with 0x55 when `at` lies inside the string; otherwise the
// copy comes back unchanged.
std::string Flip(std::string s, std::size_t at) {
    if (at < s.size()) s[at] ^= 0x55;
    return s;
}

TEST(MovieDamage, BadFilesGiveFailureAndLogLine) {
    MakeMovieFiles();
    // Every case is written to this one file of the process, over the previous case's bytes.
    const std::string damaged = ProcessFileName("damaged", ".mov");
    std::string mp4 = ReadWholeFile("grey.mp4");
    std::string ogv = ReadWholeFile("grey.ogv");
    ASSERT_GT(mp4.size(), 200u);
    ASSERT_GT(ogv.size(), 200u);
    std::string noise(4000, '\0');
    // Fixed noise, the index times 7919 modulo 253, so every run sees the same bytes.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 253);
    std::size_t moov = mp4.find("moov");
    ASSERT_NE(std::string::npos, moov);
    std::string noMoov = mp4;
    // Renames the moov box, so the file keeps its length but has no movie box under that name.
    noMoov.replace(moov, 4, "xxxx");
    const DamageCase cases[] = {
        {"empty", ""},
        {"noise", noise},
        {"ogg noise", "OggS" + noise},
        {"mp4 without its index", noMoov},
        {"mp4 head only", mp4.substr(0, 40)},
        {"theora identification flipped", Flip(ogv, 28 + 3)},
        {"theora headers cut", ogv.substr(0, 60)},
        {"mp4 too wide", ReadWholeFile("wide.mp4")},
        {"theora too wide", ReadWholeFile("wide.ogv")},
        {"sound only", ""},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so the checked line belongs to this case and must name
        // the file after "movie ".
        CaptureKitLog();
        std::string bytes = c.bytes;
        // This case has no bytes of its own. It writes a 100 ms mono Vorbis file (4800 frames at
        // 48000 Hz) with no picture, which must not open as a movie.
        if (std::string(c.name) == "sound only") {
            ASSERT_TRUE(WriteToneFile(damaged, "libvorbis", 48000, 1, 4800));
        } else {
            ASSERT_TRUE(WriteWholeFile(damaged, bytes));
        }
        EXPECT_EQ(-1, KitOpenMovie(damaged.c_str()));
        EXPECT_NE(std::string::npos, CapturedKitLog().find("movie " + damaged));
    }
    // A missing file must fail as well; its log line is not checked.
    EXPECT_EQ(-1, KitOpenMovie("no_such_movie.mp4"));
}

// Damage after the headers may still open; playing must neither crash nor hang.
TEST(MovieDamage, DamagedBodiesPlayToAnEnd) {
    MakeMovieFiles();
    // Without a fixture, this test switches the virtual clock on itself and off at its end.
    KitUseVirtualClock(true);
    const std::string damaged = ProcessFileName("damaged", ".mov");
    std::string mp4 = ReadWholeFile("grey.mp4");
    std::string ogv = ReadWholeFile("grey.ogv");
    std::string scrambledOgv = ogv;
    // Every 11th byte is XORed with 0x3C, from half way through the Ogg file and from a third of
    // the way through the MP4. The front of each file stays intact, so it may still open.
    for (std::size_t i = ogv.size() / 2; i < ogv.size(); i += 11) scrambledOgv[i] ^= 0x3C;
    std::string scrambledMp4 = mp4;
    for (std::size_t i = mp4.size() / 3; i < mp4.size(); i += 11) scrambledMp4[i] ^= 0x3C;
    const DamageCase cases[] = {
        {"mp4 cut", mp4.substr(0, mp4.size() * 2 / 3)},
        {"mp4 scrambled", scrambledMp4},
        {"theora cut", ogv.substr(0, ogv.size() / 2)},
        {"theora scrambled", scrambledOgv},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(damaged, c.bytes));
        int h = KitOpenMovie(damaged.c_str());
        // A refused open is an accepted result here; only files that do open must play to an end.
        if (h == -1) continue;
        KitPlayMovie(h);
        // At most 100 steps of 50 ms, 5 s of play time for a 1 s movie, with the frame fetched at
        // each step. A movie still playing after that fails the EXPECT below instead of hanging
        // the test.
        for (int i = 0; i < 100 && KitMovieState(h) == 1; ++i) {
            KitWait(50);
            KitMovieFrame(h, nullptr);
        }
        EXPECT_EQ(0, KitMovieState(h));
        KitCloseMovie(h);
    }
    KitUseVirtualClock(false);
}

// A movie file loaded as a picture shows the movie's current frame when drawn.
struct MoviePictureBase : ::testing::Test {
    void SetUp() override {
        MakeMovieFiles();
        // A headless 256 x 128 kit. KitStart must have switched on the virtual clock that the
        // waits rely on; TearDown switches it off after KitEnd.
        KitConfig config;
        KitDefaultConfig(&config);
        config.headless = 1;
        config.width = 256;
        config.height = 128;
        ASSERT_EQ(0, KitStart(&config));
        ASSERT_TRUE(KitVirtualClockInUse());
    }
    void TearDown() override {
        KitEnd();
        KitUseVirtualClock(false);
    }
    // Grey level drawn at the middle of the picture, drawn at (0, 0) of the back buffer.
    static int DrawnGrey(int picture) {
        // The picture is 64 x 48, so back-buffer pixel (32, 24) is its centre; as in ShownFrame,
        // the green byte stands for the grey.
        KitSetDrawTarget(KitBackBuffer());
        KitDrawPicture(0, 0, picture, 1);
        std::uint32_t argb = 0;
        KitGetPicturePixel(KitBackBuffer(), 32, 24, &argb);
        return static_cast<int>((argb >> 8) & 0xFF);
    }
    static int Grey(int k) { return (FixtureGrey(k) - 16) * 255 / 219; }
};
struct MoviePicture : MoviePictureBase, ::testing::WithParamInterface<const char*> {};

TEST_P(MoviePicture, PlaysIntoThePicture) {
    int picture = KitLoadPicture(GetParam());
    ASSERT_GT(picture, 0);
    int w = 0;
    int h = 0;
    KitGetPictureSize(picture, &w, &h);
    EXPECT_EQ(64, w);
    EXPECT_EQ(48, h);
    EXPECT_EQ(0, KitMoviePictureState(picture));
    EXPECT_NEAR(Grey(0), DrawnGrey(picture), 6);
    ASSERT_EQ(0, KitPlayMoviePicture(picture));
    EXPECT_EQ(1, KitMoviePictureState(picture));
    // 430 ms of play shows frame 4; 300 ms after the pause it still does.
    KitWait(430);
    EXPECT_NEAR(Grey(4), DrawnGrey(picture), 6);
    ASSERT_EQ(0, KitPauseMoviePicture(picture));
    EXPECT_EQ(0, KitMoviePictureState(picture));
    KitWait(300);
    EXPECT_NEAR(Grey(4), DrawnGrey(picture), 6);
    EXPECT_EQ(0, KitSetMoviePictureVolume(picture, 5228));
    // KitGetPictureMovie gives a pointer-typed value holding the movie's handle, turned back into
    // the int that the movie calls take.
    int movie = static_cast<int>(reinterpret_cast<std::intptr_t>(KitGetPictureMovie(picture)));
    EXPECT_EQ(5228, KitGetMovieVolume(movie));
    ASSERT_EQ(0, KitDeletePicture(picture));
    EXPECT_EQ(-1, KitMovieState(movie));  // deleting the picture closed the movie
}

TEST_F(MoviePictureBase, PicturesWithoutMovieAreLeftAlone) {
    int screen = KitMakeScreen(16, 16, 0);
    ASSERT_GT(screen, 0);
    // A screen made without a movie, plus 0, -1 and a number never given out: each must be refused
    // by every movie-picture call.
    const int pictures[] = {screen, 0, -1, 4000};
    for (int p : pictures) {
        SCOPED_TRACE(p);
        EXPECT_EQ(-1, KitMoviePictureState(p));
        EXPECT_EQ(-1, KitPlayMoviePicture(p));
        EXPECT_EQ(-1, KitPauseMoviePicture(p));
        EXPECT_EQ(-1, KitSetMoviePictureVolume(p, 10));
    }
    CaptureKitLog();
    EXPECT_EQ(-1, KitLoadPicture("no_such_movie.ogv"));
    EXPECT_NE(std::string::npos, CapturedKitLog().find("no_such_movie.ogv"));
}

INSTANTIATE_TEST_SUITE_P(Formats, MoviePicture, ::testing::Values("grey.mp4", "grey.ogv"));

// In the null drawing mode an MP4 movie is not decoded: it has the decoded movie's
// size and plays, pauses, ends and starts over at the same times, with an empty frame
// buffer. (An Ogg Theora movie is decoded in either mode.)
struct MovieNullDrawing : MoviePictureBase, ::testing::WithParamInterface<const char*> {};

TEST_P(MovieNullDrawing, KeepsTheDecodedMoviesTimeline) {
    // Opened before the draw mode changes, so this movie is decoded and serves as the reference;
    // `plain` and `picture` are opened in null mode.
    const int decoded = KitOpenMovie(GetParam());
    ASSERT_GT(decoded, 0);
    ASSERT_EQ(0, KitSetDrawMode(kKitDrawNull));
    const int plain = KitOpenMovie(GetParam());
    ASSERT_GT(plain, 0);
    const int picture = KitLoadPicture(GetParam());
    ASSERT_GT(picture, 0);
    int w = 0;
    int h = 0;
    ASSERT_EQ(0, KitMovieSize(plain, &w, &h));
    EXPECT_EQ(64, w);
    EXPECT_EQ(48, h);
    ASSERT_EQ(0, KitGetPictureSize(picture, &w, &h));
    EXPECT_EQ(64, w);
    EXPECT_EQ(48, h);
    // Only an MP4 movie is left undecoded in null mode, so only it must give no frame.
    if (std::string(GetParam()).find(".mp4") != std::string::npos) {
        EXPECT_EQ(nullptr, KitMovieFrame(plain, nullptr));
    }
    // Frame k is due at k * 100 ms: the last at 900 ms of play time.
    enum Act { kWait, kPlay, kPause };
    struct Step {
        Act act;
        int ms;
    };
    // Play time: the 300 ms before play do not count. Play runs 450 ms, pauses for 700, then goes
    // to 890, 899 and 900 (when the last frame is due) and 1400, past the end. Pause and play then
    // start over, going to 899 and 900 again; a play while playing is followed by 50 ms more, to
    // 950.
    const Step steps[] = {{kWait, 300}, {kPlay, 0}, {kWait, 450},  {kPause, 0}, {kWait, 700}, {kPlay, 0},
                          {kWait, 440}, {kWait, 9}, {kWait, 1},    {kWait, 500}, {kPause, 0}, {kPlay, 0},
                          {kWait, 899}, {kWait, 1}, {kPlay, 0},    {kWait, 50}};
    int step = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(step++);
        // Each act reaches all three movies in the same step, so their play times stay equal and
        // their states can be compared.
        const int handles[] = {decoded, plain};
        for (int movie : handles) {
            if (s.act == kPlay) {
                EXPECT_EQ(0, KitPlayMovie(movie));
            } else if (s.act == kPause) {
                EXPECT_EQ(0, KitPauseMovie(movie));
            }
        }
        if (s.act == kPlay) {
            EXPECT_EQ(0, KitPlayMoviePicture(picture));
        } else if (s.act == kPause) {
            EXPECT_EQ(0, KitPauseMoviePicture(picture));
        }
        if (s.act == kWait) KitWait(s.ms);
        const int state = KitMovieState(decoded);
        EXPECT_EQ(state, KitMovieState(plain)) << "at " << KitMilliseconds();
        EXPECT_EQ(state, KitMoviePictureState(picture)) << "at " << KitMilliseconds();
        // The picture is drawn at every step, so null-mode drawing runs while the timeline moves.
        KitDrawPicture(0, 0, picture, 1);
    }
    EXPECT_EQ(0, KitDeletePicture(picture));
    EXPECT_EQ(0, KitCloseMovie(plain));
    EXPECT_EQ(0, KitCloseMovie(decoded));
}

INSTANTIATE_TEST_SUITE_P(Formats, MovieNullDrawing, ::testing::Values("grey.mp4", "grey_sound.mp4", "grey.ogv"));

}  // namespace
