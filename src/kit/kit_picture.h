// Pictures: handles to pixel rectangles that can be drawn, cut, drawn into and saved.
// Handles are ints; 0 is never a valid handle and -1 means failure. Operations given
// 0, -1 or a deleted handle do nothing and return -1. Main thread only (a movie
// decoder hands its frames over through the movie hooks below, on the main thread).
//
// The back buffer (1920 x 1024 by default) is a picture too: KitBackBuffer().
// A cut-out shares its source's pixels; deleting either leaves the other intact.
// An off-screen drawing surface ("screen") is a picture that starts cleared.
#pragma once

#include <cstddef>
#include <cstdint>

// Largest accepted picture: each side and the pixel count are capped before any
// pixel memory is allocated.
constexpr int kKitMaxPictureSide = 8192;
constexpr std::int64_t kKitMaxPicturePixels = 32LL * 1024 * 1024;
// Largest picture file read into memory.
constexpr std::int64_t kKitMaxPictureFileBytes = 64LL * 1024 * 1024;
// Capacity of the picture table (handles 1 .. kKitMaxPictures - 1).
constexpr int kKitMaxPictures = 8192;

// Loads a PNG (palette and transparency included), JPEG or BMP file through the file
// operations in force; a movie file is handed to the movie opener (see below).
// -1 and a log line when the file is missing, damaged or too large.
int KitLoadPicture(const char* path);
// The same for a picture file that must have the given size (no movies): the size is
// read from the file's header (in its first 64 KiB) before anything more of it is read,
// and a picture of any other size is refused like a damaged one: -1 and one log line.
int KitLoadPictureOfSize(const char* path, int width, int height);
// The same from bytes in memory (no movies).
int KitLoadPictureFromMemory(const void* data, std::size_t size);

// A file is decoded once: loading the same bytes again while an unchanged picture of
// them lives copies its pixels, and the pixels of the last pictures of files deleted
// unchanged are kept for a later load of the same bytes.
//
// Decoding ahead: reads the picture file at path now and decodes it on a worker
// thread, for a later KitLoadPicture of the same file, which then takes the result (the
// pixels, or the failure and its log line) instead of decoding; a file found changed by
// then is decoded again. Nothing happens in the null drawing mode, for a movie, for a
// path or bytes already waiting, for bytes whose pixels a load would find at hand, or
// for a file that cannot be read (the load reports that).
void KitPrefetchPicture(const char* path);
// Lets go of the pictures decoded ahead that no load has taken and ends the worker
// threads until a file is next named (KitEnd does too).
void KitDropPrefetchedPictures();
// Counts since the process started: files named ahead (KitPrefetchPicture) and how
// many of them a worker decoded; and how the loads of files got their pixels: decoded
// at the load, taken from a file named ahead (decoded by a worker, or at the load when
// no worker had begun it), copied from a live picture, taken over from a deleted one.
struct KitPictureDecodeCounts {
    int namedAhead;
    int decodedAhead;
    int decoded;
    int takenAhead;
    int copied;
    int kept;
};
void KitGetPictureDecodeCounts(KitPictureDecodeCounts* out);

// A picture over the rectangle (x, y, width, height) of source, sharing its pixels.
// -1 when the rectangle is empty or not inside the source.
int KitCutPicture(int source, int x, int y, int width, int height);

// An off-screen drawing surface; with alpha it starts fully transparent, else black.
int KitMakeScreen(int width, int height, int hasAlpha);

// A picture from non-premultiplied 0xAARRGGBB pixels (rows of stridePixels); without
// alpha the alpha bytes are ignored. pixels may be nullptr (a black picture).
int KitCreatePictureFromPixels(int width, int height, const std::uint32_t* pixels,
                               int stridePixels, int hasAlpha);
// Replaces all pixels of a picture (same size, same layout as above). 0 or -1.
int KitUpdatePicturePixels(int picture, const std::uint32_t* pixels, int stridePixels);

// Deletes a picture (a movie hanging on it is released first). The back buffer cannot
// be deleted. 0 or -1.
int KitDeletePicture(int picture);
// Deletes every picture except the back buffer (used when the kit ends).
void KitDeleteAllPictures();

// Width and height of a picture. 0 or -1 (both set to 0).
int KitGetPictureSize(int picture, int* width, int* height);
// What a live picture was made from, the same in every run that makes it: the path it
// was loaded from, "<root>@x,y" for a cut-out (its place in the picture it was first
// cut from), "screen WxH", "memory WxH", "back buffer"; "" for a handle that is not a
// live picture. Written into out (size bytes, cut short to fit).
void KitGetPictureLabel(int picture, char* out, std::size_t size);
// 1 when the picture has an alpha channel, 0 when opaque, -1 when invalid.
int KitPictureHasAlpha(int picture);

// Reads one pixel as non-premultiplied 0xAARRGGBB (tests and the golden images).
int KitGetPicturePixel(int picture, int x, int y, std::uint32_t* argb);

// Test seam: a block of picture pixels larger than this many bytes cannot be had, as
// when the memory runs out; a negative value lifts the limit.
void KitSetPictureMemoryLimit(long long bytes);

// The handle of the back buffer (valid between KitStart and KitEnd).
int KitBackBuffer();

// Saves a picture as an uncompressed 24-bit BMP / as a PNG with alpha at a program
// path (CP932). 0 or -1 (logged). Both go through the replacing writer, so a write
// that fails or is cut short leaves the previous file whole, and a read-only file,
// FIFO, device or folder in their place is left as it is.
int KitSavePictureBmp(int picture, const char* path);
int KitSavePicturePng(int picture, const char* path);
// The BMP of KitSavePictureBmp written to its temporary file only, to be put in place
// with KitCommitPreparedFile (kit_file.h) together with the files it belongs to. 0, or
// -1 (logged; nothing prepared, the previous file as it was).
struct KitPreparedFile;
int KitPreparePictureBmp(int picture, const char* path, KitPreparedFile* prepared);

// Movies play into pictures. The movie layer installs these hooks:
// - open: makes a picture for a movie file (KitLoadPicture hands it the paths whose
//   extension is ".mp4" or ".ogv"); returns the picture handle or -1;
// - frame: called on the main thread before a picture carrying a movie is drawn, so the
//   movie can put its current frame in with KitUpdatePicturePixels;
// - release: called when a picture carrying a movie is deleted.
struct KitMovieHooks {
    int (*open)(const char* path);
    void (*frame)(int picture, void* movie);
    void (*release)(int picture, void* movie);
};
void KitSetMovieHooks(const KitMovieHooks* hooks);
// The movie slot of a picture: an opaque pointer owned by the movie layer.
int KitSetPictureMovie(int picture, void* movie);
void* KitGetPictureMovie(int picture);
