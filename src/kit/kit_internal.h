// Shared inside the kit only: the picture table and the image codecs.
#pragma once

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct KitPictureRecord {
    int state;                 // 0 free, 1 live, 2 deleted but its pixels still shared
    int owner;                 // the record whose allocation holds the pixels (itself for a root)
    int shares;                // on a root: live cut-outs using its pixels
    int width;
    int height;
    int stride;                // in pixels
    int hasAlpha;
    std::uint32_t* pixels;     // premultiplied ARGB, top-left of this picture
    std::uint32_t* allocation; // on a root: the block to free
    pixman_image_t* image;     // a8r8g8b8 over the pixels
    pixman_image_t* opaque;    // x8r8g8b8 over the same pixels
    std::uint32_t version;     // on a root: raised on every change of the pixels
    std::uint32_t serial;      // on a root: unique to this root among all pictures ever made
    int opaqueContent;         // on a root with alpha: 1 when every pixel was opaque at...
    std::uint32_t opaqueVersion;  // ...this version (drawn as an opaque picture while unchanged)
    // On a root with alpha whose pixels were looked at (inkKnown), at opaqueVersion:
    // the box of its pixels that are not fully transparent (left, top included; right,
    // bottom excluded; empty when none). Blending leaves everything outside it alone.
    int inkKnown;
    int inkLeft;
    int inkTop;
    int inkRight;
    int inkBottom;
    // A root made in the null drawing mode gets its pixels on first use: decoded from
    // its file bytes, or cleared (a screen). Until then pixels and images are nullptr.
    std::vector<std::uint8_t>* encoded;  // the file bytes as read (new'd); madePath names them
    int blank;
    int cutX;                  // on a cut-out: its place in the root
    int cutY;
    // On a root decoded from a file: the file's size and hash, and the version its
    // pixels had when decoded (while unchanged they are that file's pixels).
    std::uint64_t contentSize;
    std::uint64_t contentHash;
    std::uint32_t contentVersion;
    // What it was made from, for watchers and the log: a kind (KitMadeFrom) and, for a
    // file, its path (owned); a cut-out is named by its root and its place in it.
    int madeFrom;
    char* madePath;
    std::uint8_t* grey;        // grey levels for wipes, made on first use
    std::uint32_t greyVersion;
    void* movie;
};

// The live record of a handle with its pixels ready, or nullptr.
KitPictureRecord* KitPictureRecordOf(int picture);
// 1 when the handle is a live picture (its pixels are not made ready).
int KitPictureIsLive(int picture);
// The root whose allocation holds a picture's pixels (the picture itself for a root),
// live or deleted while cut-outs still use it.
const KitPictureRecord* KitPictureRoot(const KitPictureRecord* record);
// Raises the version of the pixels' root (after drawing into a picture).
void KitTouchPicture(KitPictureRecord* record);
// Makes the grey plane of a picture current; nullptr when it cannot be made.
const std::uint8_t* KitPictureGrey(KitPictureRecord* record);
// Gives a movie the chance to put its frame in before the picture is drawn.
void KitPrepareMovieFrame(int picture);
// Creates the back buffer at handle 1 / releases it.
int KitCreateBackBuffer(int width, int height);
void KitReleaseBackBuffer();
// Resets the drawing state (target back buffer, normal blend, full brightness) and
// drops the kept scaled copies of pictures.
void KitResetDrawState();
// Drops what the drawing keeps of a picture (its scaled copies) when it is deleted.
void KitForgetPictureDraws(int picture);
// Kit log lines of the calling thread go to *lines (one per line, each ending in a
// newline) instead of the log while lines is not nullptr: a worker thread's lines are
// written by the main thread.
void KitCaptureLog(std::string* lines);
// Ends the picture decoding of KitPrefetchPicture (its worker threads too) and lets go
// of every picture decoded ahead or kept for a later load (KitEnd).
void KitEndPictureDecoding();
// The null drawing mode switch (set by KitStart).
void KitSetNullDrawMode(int on);

// A block of count pixels for a picture (malloc'd), or nullptr when it cannot be had.
std::uint32_t* KitAllocatePixels(std::size_t count);

// The hash by which a load knows the bytes of a file decoded before (with their size;
// a picture whose bytes have the same size and hash takes the pixels decoded then): it
// starts from the size, takes each whole 8-byte word in turn (little-endian), then the
// last bytes one by one, and is mixed at the end.
std::uint64_t KitContentHashStart(std::size_t size);
std::uint64_t KitContentHashWord(std::uint64_t state, std::uint64_t word);
std::uint64_t KitContentHash(const std::uint8_t* data, std::size_t size);

// Decoded picture: premultiplied ARGB, width * height pixels allocated with malloc.
struct KitDecodedImage {
    std::uint32_t* pixels;
    int width;
    int height;
    int hasAlpha;
};
// Decodes PNG, JPEG or BMP bytes. 0, or -1 with a log line naming what (name is only
// used for the log line).
int KitDecodeImage(const std::uint8_t* data, std::size_t size, const char* name,
                   KitDecodedImage* out);
// The size and alpha of PNG or JPEG bytes from their header alone, of BMP bytes from
// the checks of their decoding without the pixels (a BMP that passes decodes). 0, or -1
// with a log line.
int KitPeekImage(const std::uint8_t* data, std::size_t size, const char* name, int* width, int* height,
                 int* hasAlpha);
// The size of PNG, JPEG or BMP bytes from their header alone, never decoding the pixels
// (the bytes may be just the head of a file). 0, or -1 with one log line.
int KitPeekImageHeader(const std::uint8_t* data, std::size_t size, const char* name, int* width, int* height);
// Encodes a 24-bit bottom-up BMP from premultiplied ARGB. The bytes are malloc'd.
int KitEncodeBmp(const std::uint32_t* pixels, int width, int height, int stride,
                 std::uint8_t** out, std::size_t* outSize);
// Sanity of a size before allocating.
inline bool KitPictureSizeAllowed(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= 8192 && height <= 8192 &&
           width * height <= 32LL * 1024 * 1024;
}

// A thick smooth line with round ends in an opaque colour (premultiplied pixel), the
// pixels cairo's stroke of it gives. The coverage of recent lines is kept (at most
// 16 MB, per thread). False, with nothing drawn, where the line comes near the
// target's border or is wider than the fill handles: stroke it with cairo.
bool KitFillSmoothLine(std::uint32_t* pixels, int width, int height, int stride, double x1, double y1, double x2,
                       double y2, double lineWidth, std::uint32_t pixel);
