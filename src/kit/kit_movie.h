// Movies: MP4 (through FFmpeg's libraries) and Ogg Theora (through libtheora) read
// through the kit's file operations and decoded into a frame buffer of their own,
// which a picture shows. Decoding follows the kit clock (kit_time.h): the frame shown
// is the one due at the movie's play time, so a headless run on the virtual clock sees
// the same frames at the same times on every run.
// A movie's sound track (AAC and the like in MP4, Vorbis in Ogg; read through FFmpeg)
// goes to the sound mixer (kit_sound.h) and plays, pauses and stops with the picture,
// at the picture's play time. Without an audio device it is silent, as sounds are; a
// track that cannot be decoded is logged and the picture plays without it.
// In the null drawing mode (kit_draw.h) an MP4 movie is opened for its size and its
// timeline only and is not decoded: it plays, pauses and ends on the kit clock as a
// decoded one does, its frame buffer is empty, and its sound track is decoded only
// when an audio device plays it.
// Handles are ints: 0 is never valid, -1 is failure; playing, pausing or closing 0,
// -1 or a closed handle does nothing.
#pragma once

#include <cstdint>

constexpr int kKitMaxMovieWidth = 1920;
constexpr int kKitMaxMovieHeight = 1080;
constexpr int kKitMovieCapacity = 64;
constexpr int kKitMovieFullVolume = 10000;

// Opens a movie and decodes its first frame; -1 (with a log line) for a missing,
// damaged, oversized or unsupported file.
int KitOpenMovie(const char* path);
// Starts playing in the background from where it stands (from the start once it has
// ended). A movie already playing is left alone. 0, or -1 for an invalid handle.
int KitPlayMovie(int movie);
// Stops at the current frame. 0, or -1 for an invalid handle.
int KitPauseMovie(int movie);
// 1 while playing, 0 when paused, not yet started or at its end, -1 not a movie.
int KitMovieState(int movie);
// Volume 0 (silent) to 10000 (full), on a log scale: volume v plays the track at the
// amplitude 10^((v - 10000) / 5000), a factor of 10 for each 5000 (250 to a decibel).
// Movies start at full volume.
int KitSetMovieVolume(int movie, int volume);
int KitGetMovieVolume(int movie);
int KitCloseMovie(int movie);
void KitCloseAllMovies();

// Size of the movie's frames; -1 for an invalid handle.
int KitMovieSize(int movie, int* width, int* height);
// Brings the frame buffer up to the movie's play time and returns it: width x height
// pixels, rows packed, each 0xAARRGGBB (alpha 255). *serial (when not null) grows by
// one with each new frame. nullptr for an invalid handle and for a movie opened in the
// null drawing mode. The buffer stays valid until the movie is closed.
const std::uint32_t* KitMovieFrame(int movie, std::uint32_t* serial);

// Movies shown in pictures. Once the player is installed, KitLoadPicture opens a
// ".mp4" or ".ogv" file as a picture that carries the movie and shows its current
// frame whenever it is drawn; deleting the picture closes the movie. KitStart installs
// the player.
void KitInstallMoviePlayer();
// The movie libraries (FFmpeg) log errors only, to standard error; their notes (an
// encoder's statistics, a decoder's remarks) are not printed. The movie player sets
// it when it is installed; a tool that encodes movies sets it before it starts.
void KitKeepMediaLogsToErrors();
// The operations above on the movie a picture carries. For a picture that carries no
// movie they do nothing and return -1 (the state query: -1 "not a movie").
int KitPlayMoviePicture(int picture);
int KitPauseMoviePicture(int picture);
int KitMoviePictureState(int picture);
int KitSetMoviePictureVolume(int picture, int volume);
