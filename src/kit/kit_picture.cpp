// The picture table: loading, cut-outs, screens, pixels from movies, deletion, saving.
#include "kit/kit_picture.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kit/kit_draw.h"
#include "kit/kit_file.h"
#include "kit/kit_internal.h"
#include "kit/kit_log.h"
#include "kit/kit_surface.h"

std::uint64_t KitContentHashStart(std::size_t size) { return 0x9E3779B97F4A7C15ull ^ size; }

std::uint64_t KitContentHashWord(std::uint64_t state, std::uint64_t word) {
    const std::uint64_t h = (state ^ word) * 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}

std::uint64_t KitContentHash(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = KitContentHashStart(size);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = KitContentHashWord(h, w);
    }
    for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
    h ^= h >> 29;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 32);
}

namespace {

constexpr int kBackBufferHandle = 1;

KitPictureRecord pictures[kKitMaxPictures];
KitMovieHooks movieHooks{};
std::uint32_t nextSerial = 0;
std::atomic<long long> pixelBlockLimit{-1};

KitPictureRecord* Slot(int picture) {
    if (picture <= 0 || picture >= kKitMaxPictures) return nullptr;
    return &pictures[picture];
}

int FindFreeSlot() {
    for (int i = kBackBufferHandle + 1; i < kKitMaxPictures; ++i) {
        if (pictures[i].state == 0) return i;
    }
    KitLog("kit: picture table full (%d pictures)", kKitMaxPictures - 2);
    return -1;
}

bool MakeImages(KitPictureRecord* r) {
    r->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, r->width, r->height, r->pixels,
                                        r->stride * 4);
    r->opaque = pixman_image_create_bits(PIXMAN_x8r8g8b8, r->width, r->height, r->pixels,
                                         r->stride * 4);
    return r->image != nullptr && r->opaque != nullptr;
}

void ReleaseRecord(KitPictureRecord* r) {
    if (r->image != nullptr) pixman_image_unref(r->image);
    if (r->opaque != nullptr) pixman_image_unref(r->opaque);
    std::free(r->grey);
    std::free(r->allocation);
    delete r->encoded;
    std::free(r->madePath);
    *r = KitPictureRecord{};
}

// The live record of a handle, its pixels ready or not.
KitPictureRecord* Live(int picture) {
    KitPictureRecord* r = Slot(picture);
    return r != nullptr && r->state == 1 ? r : nullptr;
}

// What a picture was made from, kept as it is and put into words only when a watcher
// asks (a screen is made for every notification strip of every frame).
enum KitMadeFrom { kMadeUnknown = 0, kMadeFromFile, kMadeAsScreen, kMadeFromMemory, kMadeAsBackBuffer, kMadeAsCutOut };

void NoteMadeFrom(int slot, int kind, const char* path = nullptr) {
    KitPictureRecord* r = Live(slot);
    if (r == nullptr) return;
    r->madeFrom = kind;
    std::free(r->madePath);
    r->madePath = path != nullptr ? strdup(path) : nullptr;
}

bool Waiting(const KitPictureRecord* root) { return root->encoded != nullptr || root->blank != 0; }

// Notes whether a picture with alpha is opaque throughout: it then draws as an opaque
// one (a plain copy instead of a blend) until it is drawn into.
// It also notes the box of its pixels that are not fully transparent.
void NoteOpaqueContent(KitPictureRecord* r) {
    if (!r->hasAlpha) return;
    std::uint32_t all = 0xFF000000u;
    int left = r->width;
    int right = 0;
    int top = r->height;
    int bottom = 0;
    for (int y = 0; y < r->height; ++y) {
        const std::uint32_t* row = r->pixels + static_cast<std::size_t>(y) * r->stride;
        int first = -1;
        int last = -1;
        for (int x = 0; x < r->width; ++x) {
            all &= row[x];
            if (row[x] != 0) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) continue;
        left = std::min(left, first);
        right = std::max(right, last + 1);
        top = std::min(top, y);
        bottom = y + 1;
    }
    r->opaqueContent = all == 0xFF000000u ? 1 : 0;
    r->opaqueVersion = r->version;
    r->inkKnown = 1;
    r->inkLeft = left;
    r->inkTop = top;
    r->inkRight = right;
    r->inkBottom = bottom;
}

// Gives a waiting root its pixels (decoded, or cleared) and its cut-outs theirs. The
// block reserved when the picture was made takes them, unless the decoder hands its own.
// A file that turns out damaged leaves a fully transparent picture of its size (logged).
void MakePixelsReady(int rootSlot) {
    KitPictureRecord* root = &pictures[rootSlot];
    const std::size_t count = static_cast<std::size_t>(root->width) * static_cast<std::size_t>(root->height);
    std::uint32_t* pixels = root->allocation;
    if (root->encoded != nullptr) {
        KitDecodedImage image{};
        if (KitDecodeImage(root->encoded->data(), root->encoded->size(), root->madePath, &image) == 0 &&
            image.width == root->width && image.height == root->height) {
            std::free(pixels);
            pixels = image.pixels;
        } else {
            std::free(image.pixels);
            std::fill(pixels, pixels + count, 0u);
        }
    } else {
        std::fill(pixels, pixels + count, root->hasAlpha ? 0u : 0xFF000000u);
    }
    delete root->encoded;
    root->encoded = nullptr;
    root->blank = 0;
    root->pixels = pixels;
    root->allocation = pixels;
    for (int i = kBackBufferHandle; i < kKitMaxPictures; ++i) {
        KitPictureRecord* r = &pictures[i];
        if (r->state == 0 || r->owner != rootSlot) continue;
        if (i != rootSlot) r->pixels = pixels + static_cast<std::size_t>(r->cutY) * root->stride + r->cutX;
        if (r->state == 1 && !MakeImages(r)) KitLog("kit: cannot make picture %d", i);
    }
    if (root->state == 1) NoteOpaqueContent(root);
}

// Fills a free slot with a root picture owning pixels (premultiplied, malloc'd), or
// with one waiting for its pixels (pixels nullptr). The block of a waiting picture is
// reserved at once: a picture whose pixels cannot be had fails here (-1, logged), as
// one made with its pixels does, and never gets to be drawn or read without them.
int AddRoot(int slot, std::uint32_t* pixels, int width, int height, int hasAlpha) {
    std::uint32_t* block = pixels;
    if (block == nullptr) {
        block = KitAllocatePixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        if (block == nullptr) {
            KitLog("kit: no memory for the pixels of a picture of %d x %d", width, height);
            return -1;
        }
    }
    KitPictureRecord* r = &pictures[slot];
    *r = KitPictureRecord{};
    r->state = 1;
    r->owner = slot;
    r->width = width;
    r->height = height;
    r->stride = width;
    r->hasAlpha = hasAlpha;
    r->pixels = pixels;
    r->allocation = block;
    r->serial = ++nextSerial;
    if (pixels != nullptr && !MakeImages(r)) {
        ReleaseRecord(r);
        KitLog("kit: cannot make picture of %d x %d", width, height);
        return -1;
    }
    return slot;
}

int AddDecoded(const KitDecodedImage& image) {
    int slot = FindFreeSlot();
    if (slot < 0) {
        std::free(image.pixels);
        return -1;
    }
    slot = AddRoot(slot, image.pixels, image.width, image.height, image.hasAlpha);
    if (slot > 0) NoteOpaqueContent(&pictures[slot]);
    return slot;
}

// In the null drawing mode a loaded picture keeps its file bytes (taken over from
// bytes, not copied) and is decoded only when its pixels are first needed (its path,
// which its loader notes, names it in the log); its size and alpha come from the
// header.
int AddEncoded(std::vector<std::uint8_t>* bytes, const char* name) {
    int width = 0;
    int height = 0;
    int hasAlpha = 0;
    if (KitPeekImage(bytes->data(), bytes->size(), name, &width, &height, &hasAlpha) != 0) return -1;
    int slot = FindFreeSlot();
    if (slot < 0) return -1;
    slot = AddRoot(slot, nullptr, width, height, hasAlpha);
    if (slot < 0) return -1;
    pictures[slot].encoded = new (std::nothrow) std::vector<std::uint8_t>(std::move(*bytes));
    if (pictures[slot].encoded == nullptr) {
        ReleaseRecord(&pictures[slot]);
        return -1;
    }
    return slot;
}

bool IsMoviePath(const char* path) {
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr) return false;
    char ext[8] = {};
    for (int i = 0; i < 7 && dot[i + 1] != '\0'; ++i) {
        char c = dot[i + 1];
        ext[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return std::strcmp(ext, "mp4") == 0 || std::strcmp(ext, "ogv") == 0;
}

// The size a picture file is read for (KitLoadPictureOfSize); 0 x 0 takes any size.
struct WantedSize {
    int width;
    int height;
};

// The most bytes of a file read to learn its picture's size from the header.
constexpr std::size_t kPictureHeadBytes = 64 * 1024;

// Reads the head of a file (bytes empty, the file at its start) and tells whether the
// header gives the wanted size; one log line when it does not or cannot be read.
bool HeadHasSize(const KitFileOps* ops, KitFileHandle f, const char* path, std::int64_t size, WantedSize wanted,
                 std::vector<std::uint8_t>* bytes) {
    const std::size_t head = static_cast<std::size_t>(size) < kPictureHeadBytes ? static_cast<std::size_t>(size)
                                                                               : kPictureHeadBytes;
    bytes->resize(head);
    if (head > 0 && ops->read(bytes->data(), 1, head, f) != static_cast<std::int64_t>(head)) {
        KitLog("kit: cannot read picture %s", path);
        return false;
    }
    int width = 0;
    int height = 0;
    if (KitPeekImageHeader(bytes->data(), head, path, &width, &height) != 0) return false;
    if (width != wanted.width || height != wanted.height) {
        KitLog("kit: picture %s is %d x %d, not %d x %d", path, width, height, wanted.width, wanted.height);
        return false;
    }
    return true;
}

// Reads a whole file through the file operations in force, capped in size; quiet: no
// log line when it cannot be read. With a wanted size, a file whose header gives
// another is refused (logged) before more than its head is read.
bool ReadWholeFile(const char* path, std::vector<std::uint8_t>* bytes, bool quiet = false,
                   WantedSize wanted = WantedSize{0, 0}) {
    const KitFileOps* ops = KitCurrentFileOps();
    KitFileHandle f = ops->open(path, 0, 0);
    if (f == 0) {
        if (!quiet) KitLog("kit: cannot open picture %s", path);
        return false;
    }
    bool ok = false;
    std::int64_t size = -1;
    if (ops->seek(f, 0, 2) == 0) size = ops->tell(f);
    bytes->clear();
    if (size < 0 || ops->seek(f, 0, 0) != 0) {
        if (!quiet) KitLog("kit: cannot read picture %s", path);
    } else if (size > kKitMaxPictureFileBytes) {
        if (!quiet) KitLog("kit: picture file %s too large (%lld bytes)", path, static_cast<long long>(size));
    } else if (wanted.width == 0 || HeadHasSize(ops, f, path, size, wanted, bytes)) {
        const std::size_t done = bytes->size();
        bytes->resize(static_cast<std::size_t>(size));
        const std::size_t rest = bytes->size() - done;
        std::int64_t got = rest == 0 ? 0 : ops->read(bytes->data() + done, 1, rest, f);
        ok = got == static_cast<std::int64_t>(rest);
        if (!ok && !quiet) KitLog("kit: cannot read picture %s", path);
    }
    ops->close(f);
    return ok;
}

// ---- Decoding once ----
//
// A root decoded from a file remembers the file's size and hash and the version of its
// pixels then. Loading the same bytes again while such a root lives unchanged copies
// its pixels; the pixels of the last few such roots deleted are kept a while and taken
// over by a later load of the same bytes. Files named ahead (KitPrefetchPicture) are
// decoded on worker threads; the load of the same bytes takes the result.

KitPictureDecodeCounts counts{};

std::uint64_t ContentHash(const std::vector<std::uint8_t>& bytes) { return KitContentHash(bytes.data(), bytes.size()); }

bool Pristine(const KitPictureRecord* r) {
    return r->contentSize > 0 && r->version == r->contentVersion && r->allocation != nullptr &&
           r->pixels == r->allocation && r->stride == r->width;
}

void NoteContent(int slot, const std::vector<std::uint8_t>& bytes, std::uint64_t hash) {
    KitPictureRecord* r = &pictures[slot];
    r->contentSize = bytes.size();
    r->contentHash = hash;
    r->contentVersion = r->version;
}

// Pixels of deleted roots kept for a later load of the same file.
struct KeptPixels {
    std::uint64_t size;
    std::uint64_t hash;
    int width;
    int height;
    int hasAlpha;
    std::uint32_t* pixels;
};
constexpr int kKeptPictures = 2;
constexpr std::size_t kKeptBytesMax = 32u << 20;
KeptPixels kept[kKeptPictures];

void DropKept(KeptPixels* k) {
    std::free(k->pixels);
    *k = KeptPixels{};
}

// A root about to be freed: an unchanged picture of a file keeps its pixels in the
// oldest place (they are no longer the root's to free).
void KeepPixels(KitPictureRecord* r) {
    if (!Pristine(r) || r->movie != nullptr) return;
    if (static_cast<std::size_t>(r->width) * static_cast<std::size_t>(r->height) * 4 > kKeptBytesMax) return;
    DropKept(&kept[kKeptPictures - 1]);
    for (int i = kKeptPictures - 1; i > 0; --i) kept[i] = kept[i - 1];
    kept[0] = KeptPixels{r->contentSize, r->contentHash, r->width, r->height, r->hasAlpha, r->allocation};
    r->allocation = nullptr;
}

// Whether a load of these bytes would find their pixels decoded before.
bool Reusable(const std::vector<std::uint8_t>& bytes, std::uint64_t hash) {
    for (const KeptPixels& k : kept) {
        if (k.pixels != nullptr && k.size == bytes.size() && k.hash == hash) return true;
    }
    for (int i = kBackBufferHandle + 1; i < kKitMaxPictures; ++i) {
        const KitPictureRecord* r = &pictures[i];
        if (r->state == 1 && r->owner == i && r->contentSize == bytes.size() && r->contentHash == hash && Pristine(r)) {
            return true;
        }
    }
    return false;
}

// A new root with the pixels of the same file decoded before; 0 when there are none.
int ReuseDecoded(const std::vector<std::uint8_t>& bytes, std::uint64_t hash) {
    for (KeptPixels& k : kept) {
        if (k.pixels == nullptr || k.size != bytes.size() || k.hash != hash) continue;
        KitDecodedImage image{k.pixels, k.width, k.height, k.hasAlpha};
        k = KeptPixels{};
        ++counts.kept;
        const int made = AddDecoded(image);
        if (made > 0) NoteContent(made, bytes, hash);
        return made;
    }
    for (int i = kBackBufferHandle + 1; i < kKitMaxPictures; ++i) {
        const KitPictureRecord* r = &pictures[i];
        if (r->state != 1 || r->owner != i || r->contentSize != bytes.size() || r->contentHash != hash || !Pristine(r)) {
            continue;
        }
        const std::size_t count = static_cast<std::size_t>(r->width) * static_cast<std::size_t>(r->height);
        std::uint32_t* copy = KitAllocatePixels(count);
        if (copy == nullptr) return 0;
        std::memcpy(copy, r->pixels, count * 4);
        ++counts.copied;
        const int made = AddDecoded(KitDecodedImage{copy, r->width, r->height, r->hasAlpha});
        if (made > 0) NoteContent(made, bytes, hash);
        return made;
    }
    return 0;
}

struct DecodeJob {
    std::string path;
    std::vector<std::uint8_t> bytes;
    int state = 0;         // 0 waiting, 1 being decoded, 2 decoded
    bool dropped = false;  // nobody takes it: freed once decoded
    int result = -1;
    KitDecodedImage image{};
    std::string log;       // the kit's log lines of the decoding
};

void DecodeJobNow(DecodeJob* job) {
    KitCaptureLog(&job->log);
    job->result = KitDecodeImage(job->bytes.data(), job->bytes.size(), job->path.c_str(), &job->image);
    KitCaptureLog(nullptr);
}

void FreeJob(DecodeJob* job) {
    std::free(job->image.pixels);
    delete job;
}

struct DecodePool {
    std::mutex lock;
    std::condition_variable work;  // a job waits, or the workers are to stop
    std::condition_variable done;  // a job has been decoded
    std::deque<DecodeJob*> waiting;
    std::vector<DecodeJob*> jobs;  // every job not yet taken or dropped
    std::vector<std::thread> workers;
    bool stopping = false;

    ~DecodePool() { Stop(); }

    void Run() {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            work.wait(guard, [this] { return stopping || !waiting.empty(); });
            if (waiting.empty()) return;
            DecodeJob* job = waiting.front();
            waiting.pop_front();
            job->state = 1;
            guard.unlock();
            DecodeJobNow(job);
            guard.lock();
            job->state = 2;
            ++counts.decodedAhead;
            if (job->dropped) FreeJob(job);
            done.notify_all();
        }
    }

    // Lets go of a job (the lock held): a decoding one is freed by its worker.
    void DropLocked(DecodeJob* job) {
        if (job->state == 0) waiting.erase(std::find(waiting.begin(), waiting.end(), job));
        if (job->state == 1) {
            job->dropped = true;
        } else {
            FreeJob(job);
        }
    }

    void DropAll() {
        std::lock_guard<std::mutex> guard(lock);
        for (DecodeJob* job : jobs) DropLocked(job);
        jobs.clear();
    }

    void Stop() {
        DropAll();
        {
            std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        work.notify_all();
        for (std::thread& t : workers) t.join();
        workers.clear();
        stopping = false;
    }

    void Add(DecodeJob* job) {
        std::lock_guard<std::mutex> guard(lock);
        if (workers.empty()) {
            const unsigned cores = std::thread::hardware_concurrency();
            const unsigned n = cores > 1 ? std::min(cores - 1, 4u) : 1u;
            for (unsigned i = 0; i < n; ++i) workers.emplace_back([this] { Run(); });
        }
        jobs.push_back(job);
        waiting.push_back(job);
        ++counts.namedAhead;
        work.notify_one();
    }

    // Whether a job waits for the file at path or for the same bytes.
    bool Waits(const char* path, const std::vector<std::uint8_t>* bytes) {
        std::lock_guard<std::mutex> guard(lock);
        for (const DecodeJob* job : jobs) {
            if (job->path == path || (bytes != nullptr && job->bytes == *bytes)) return true;
        }
        return false;
    }

    // The job decoding these bytes, taken out (decoded: on the calling thread when no
    // worker has begun it); nullptr when there is none.
    DecodeJob* Take(const std::vector<std::uint8_t>& bytes) {
        std::unique_lock<std::mutex> guard(lock);
        auto it = std::find_if(jobs.begin(), jobs.end(), [&bytes](const DecodeJob* j) { return j->bytes == bytes; });
        if (it == jobs.end()) return nullptr;
        DecodeJob* job = *it;
        jobs.erase(it);
        ++counts.takenAhead;
        if (job->state == 0) {
            waiting.erase(std::find(waiting.begin(), waiting.end(), job));
            guard.unlock();
            DecodeJobNow(job);
            return job;
        }
        done.wait(guard, [job] { return job->state == 2; });
        return job;
    }
};

DecodePool& Pool() {
    static DecodePool pool;
    return pool;
}

// Decodes file bytes for a load: from a job decoded ahead when there is one (its log
// lines written now), else here.
int DecodeForLoad(const std::vector<std::uint8_t>& bytes, const char* path, KitDecodedImage* image) {
    DecodeJob* job = Pool().Take(bytes);
    if (job == nullptr) {
        ++counts.decoded;
        return KitDecodeImage(bytes.data(), bytes.size(), path, image);
    }
    for (std::size_t at = 0; at < job->log.size();) {
        std::size_t end = job->log.find('\n', at);
        if (end == std::string::npos) end = job->log.size();
        KitLog("%s", job->log.substr(at, end - at).c_str());
        at = end + 1;
    }
    const int result = job->result;
    *image = job->image;
    job->image = KitDecodedImage{};
    FreeJob(job);
    return result;
}

void Unpremultiply(std::uint32_t p, std::uint32_t* out) {
    std::uint32_t a = p >> 24;
    if (a == 0 || a == 255) {
        *out = a == 0 ? 0 : p;
        return;
    }
    std::uint32_t r = (((p >> 16) & 0xFF) * 255 + a / 2) / a;
    std::uint32_t g = (((p >> 8) & 0xFF) * 255 + a / 2) / a;
    std::uint32_t b = ((p & 0xFF) * 255 + a / 2) / a;
    *out = (a << 24) | ((r > 255 ? 255 : r) << 16) | ((g > 255 ? 255 : g) << 8) | (b > 255 ? 255 : b);
}

void CopyInPixels(KitPictureRecord* r, const std::uint32_t* src, int stridePixels) {
    for (int y = 0; y < r->height; ++y) {
        const std::uint32_t* s = src + static_cast<std::size_t>(y) * stridePixels;
        std::uint32_t* d = r->pixels + static_cast<std::size_t>(y) * r->stride;
        if (!r->hasAlpha) {
            for (int x = 0; x < r->width; ++x) d[x] = s[x] | 0xFF000000u;
        } else {
            for (int x = 0; x < r->width; ++x) {
                std::uint32_t p = s[x];
                std::uint32_t a = p >> 24;
                if (a == 255) {
                    d[x] = p;
                } else if (a == 0) {
                    d[x] = 0;
                } else {
                    std::uint32_t rr = ((p >> 16) & 0xFF) * a / 255;
                    std::uint32_t gg = ((p >> 8) & 0xFF) * a / 255;
                    std::uint32_t bb = (p & 0xFF) * a / 255;
                    d[x] = (a << 24) | (rr << 16) | (gg << 8) | bb;
                }
            }
        }
    }
}

}  // namespace

std::uint32_t* KitAllocatePixels(std::size_t count) {
    const long long limit = pixelBlockLimit.load();
    if (limit >= 0 && count > static_cast<std::size_t>(limit) / 4) return nullptr;
    return static_cast<std::uint32_t*>(std::malloc(count * 4));
}

void KitSetPictureMemoryLimit(long long bytes) { pixelBlockLimit = bytes < 0 ? -1 : bytes; }

int KitPictureIsLive(int picture) { return Live(picture) != nullptr ? 1 : 0; }

KitPictureRecord* KitPictureRecordOf(int picture) {
    KitPictureRecord* r = Live(picture);
    if (r != nullptr && Waiting(&pictures[r->owner])) MakePixelsReady(r->owner);
    return r;
}

const KitPictureRecord* KitPictureRoot(const KitPictureRecord* record) { return &pictures[record->owner]; }

void KitTouchPicture(KitPictureRecord* record) {
    if (record != nullptr) ++pictures[record->owner].version;
}

const std::uint8_t* KitPictureGrey(KitPictureRecord* r) {
    std::uint32_t version = pictures[r->owner].version;
    if (r->grey != nullptr && r->greyVersion == version) return r->grey;
    if (r->grey == nullptr) {
        r->grey = static_cast<std::uint8_t*>(
            std::malloc(static_cast<std::size_t>(r->width) * static_cast<std::size_t>(r->height)));
        if (r->grey == nullptr) return nullptr;
    }
    for (int y = 0; y < r->height; ++y) {
        const std::uint32_t* s = r->pixels + static_cast<std::size_t>(y) * r->stride;
        std::uint8_t* d = r->grey + static_cast<std::size_t>(y) * r->width;
        for (int x = 0; x < r->width; ++x) {
            std::uint32_t p = s[x];
            d[x] = static_cast<std::uint8_t>((((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 151 +
                                              (p & 0xFF) * 28) >> 8);
        }
    }
    r->greyVersion = version;
    return r->grey;
}

void KitPrepareMovieFrame(int picture) {
    KitPictureRecord* r = Live(picture);
    if (r != nullptr && r->movie != nullptr && movieHooks.frame != nullptr) {
        movieHooks.frame(picture, r->movie);
    }
}

int KitCreateBackBuffer(int width, int height) {
    KitReleaseBackBuffer();
    if (!KitPictureSizeAllowed(width, height)) return -1;
    if (KitNullDrawMode()) {
        // Nothing is drawn: the pixels are made (opaque black) when first needed.
        const int slot = AddRoot(kBackBufferHandle, nullptr, width, height, 0);
        if (slot > 0) pictures[slot].blank = 1;
        NoteMadeFrom(slot, kMadeAsBackBuffer);
        return slot;
    }
    std::uint32_t* pixels = KitAllocatePixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (pixels == nullptr) return -1;
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
        pixels[i] = 0xFF000000u;
    }
    const int slot = AddRoot(kBackBufferHandle, pixels, width, height, 0);
    NoteMadeFrom(slot, kMadeAsBackBuffer);
    return slot;
}

void KitReleaseBackBuffer() {
    KitPictureRecord* r = &pictures[kBackBufferHandle];
    if (r->state == 0) return;
    if (r->shares > 0) {
        r->state = 2;  // cut-outs of the back buffer keep its pixels
        return;
    }
    ReleaseRecord(r);
}

int KitBackBuffer() { return pictures[kBackBufferHandle].state == 1 ? kBackBufferHandle : -1; }

namespace {

// Makes the picture of a file's bytes, named by its path: kept encoded in the null
// drawing mode, else from pixels decoded before or decoded now.
int LoadFromFileBytes(std::vector<std::uint8_t>* bytes, const char* path) {
    int slot = 0;
    if (KitNullDrawMode()) {
        slot = AddEncoded(bytes, path);
    } else {
        const std::uint64_t hash = ContentHash(*bytes);
        slot = ReuseDecoded(*bytes, hash);
        if (slot == 0) {
            KitDecodedImage image{};
            if (DecodeForLoad(*bytes, path, &image) != 0) return -1;
            slot = AddDecoded(image);
            if (slot > 0) NoteContent(slot, *bytes, hash);
        }
    }
    NoteMadeFrom(slot, kMadeFromFile, path);
    return slot;
}

}  // namespace

int KitLoadPicture(const char* path) {
    if (path == nullptr) return -1;
    if (IsMoviePath(path)) {
        if (movieHooks.open == nullptr) {
            KitLog("kit: cannot play movie %s (no movie player)", path);
            return -1;
        }
        const int movie = movieHooks.open(path);
        NoteMadeFrom(movie, kMadeFromFile, path);
        return movie;
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes)) return -1;
    return LoadFromFileBytes(&bytes, path);
}

int KitLoadPictureOfSize(const char* path, int width, int height) {
    if (path == nullptr || width < 1 || height < 1 || IsMoviePath(path)) return -1;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes, false, WantedSize{width, height})) return -1;
    const int picture = LoadFromFileBytes(&bytes, path);
    // The decoder reads the same header: a picture of another size means the bytes lie.
    int madeWidth = 0;
    int madeHeight = 0;
    if (picture > 0 && (KitGetPictureSize(picture, &madeWidth, &madeHeight) != 0 || madeWidth != width ||
                        madeHeight != height)) {
        KitDeletePicture(picture);
        KitLog("kit: picture %s is %d x %d, not %d x %d", path, madeWidth, madeHeight, width, height);
        return -1;
    }
    return picture;
}

void KitPrefetchPicture(const char* path) {
    if (path == nullptr || KitNullDrawMode() || IsMoviePath(path) || Pool().Waits(path, nullptr)) return;
    DecodeJob* job = new DecodeJob;
    job->path = path;
    if (!ReadWholeFile(path, &job->bytes, true) || Reusable(job->bytes, ContentHash(job->bytes)) ||
        Pool().Waits(path, &job->bytes)) {
        delete job;
        return;
    }
    Pool().Add(job);
}

void KitDropPrefetchedPictures() { Pool().Stop(); }

void KitGetPictureDecodeCounts(KitPictureDecodeCounts* out) {
    if (out == nullptr) return;
    std::lock_guard<std::mutex> guard(Pool().lock);
    *out = counts;
}

void KitEndPictureDecoding() {
    Pool().Stop();
    for (KeptPixels& k : kept) DropKept(&k);
}

int KitLoadPictureFromMemory(const void* data, std::size_t size) {
    KitDecodedImage image{};
    if (KitDecodeImage(static_cast<const std::uint8_t*>(data), size, nullptr, &image) != 0) {
        return -1;
    }
    const int picture = AddDecoded(image);
    NoteMadeFrom(picture, kMadeFromMemory);
    return picture;
}

int KitCutPicture(int source, int x, int y, int width, int height) {
    KitPictureRecord* src = Live(source);
    if (src == nullptr) return -1;
    if (width < 1 || height < 1 || x < 0 || y < 0 || x > src->width - width ||
        y > src->height - height) {
        KitLog("kit: cut-out (%d, %d, %d, %d) is not inside picture %d (%d x %d)", x, y, width,
               height, source, src->width, src->height);
        return -1;
    }
    int slot = FindFreeSlot();
    if (slot < 0) return -1;
    src = Live(source);
    KitPictureRecord* r = &pictures[slot];
    *r = KitPictureRecord{};
    r->state = 1;
    r->owner = src->owner;
    r->width = width;
    r->height = height;
    r->stride = src->stride;
    r->hasAlpha = src->hasAlpha;
    r->cutX = src->cutX + x;
    r->cutY = src->cutY + y;
    const bool waiting = Waiting(&pictures[r->owner]);
    r->pixels = waiting ? nullptr : src->pixels + static_cast<std::size_t>(y) * src->stride + x;
    if (!waiting && !MakeImages(r)) {
        ReleaseRecord(r);
        return -1;
    }
    ++pictures[r->owner].shares;
    NoteMadeFrom(slot, kMadeAsCutOut);
    return slot;
}

int KitMakeScreen(int width, int height, int hasAlpha) {
    if (!KitPictureSizeAllowed(width, height)) {
        KitLog("kit: screen of %d x %d refused", width, height);
        return -1;
    }
    int slot = FindFreeSlot();
    if (slot < 0) return -1;
    if (KitNullDrawMode()) {
        // Nothing is drawn: the pixels are made (cleared) when first needed.
        slot = AddRoot(slot, nullptr, width, height, hasAlpha ? 1 : 0);
        if (slot > 0) pictures[slot].blank = 1;
        NoteMadeFrom(slot, kMadeAsScreen);
        return slot;
    }
    std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::uint32_t* pixels = KitAllocatePixels(count);
    if (pixels == nullptr) return -1;
    std::uint32_t fill = hasAlpha ? 0 : 0xFF000000u;
    for (std::size_t i = 0; i < count; ++i) pixels[i] = fill;
    slot = AddRoot(slot, pixels, width, height, hasAlpha ? 1 : 0);
    NoteMadeFrom(slot, kMadeAsScreen);
    return slot;
}

int KitCreatePictureFromPixels(int width, int height, const std::uint32_t* pixels,
                               int stridePixels, int hasAlpha) {
    if (pixels != nullptr && stridePixels < width) return -1;
    int picture = KitMakeScreen(width, height, hasAlpha);
    if (picture < 0 || pixels == nullptr) return picture;
    CopyInPixels(KitPictureRecordOf(picture), pixels, stridePixels);
    return picture;
}

int KitUpdatePicturePixels(int picture, const std::uint32_t* pixels, int stridePixels) {
    KitPictureRecord* r = KitPictureRecordOf(picture);
    if (r == nullptr || pixels == nullptr || stridePixels < r->width) return -1;
    CopyInPixels(r, pixels, stridePixels);
    KitTouchPicture(r);
    return 0;
}

int KitDeletePicture(int picture) {
    if (picture == kBackBufferHandle) return -1;
    KitPictureRecord* r = Live(picture);
    if (r == nullptr) return -1;
    if (r->movie != nullptr) {
        void* movie = r->movie;
        r->movie = nullptr;
        if (movieHooks.release != nullptr) movieHooks.release(picture, movie);
    }
    if (KitGetDrawTarget() == picture) KitSetDrawTarget(KitBackBuffer());
    KitForgetPictureDraws(picture);
    int owner = r->owner;
    if (owner != picture) {
        // A cut-out: drop its share; a deleted root goes with its last cut-out.
        ReleaseRecord(r);
        KitPictureRecord* root = &pictures[owner];
        if (--root->shares == 0 && root->state == 2) {
            KeepPixels(root);
            ReleaseRecord(root);
        }
        return 0;
    }
    if (r->shares > 0) {
        r->state = 2;
        if (r->image != nullptr) pixman_image_unref(r->image);
        if (r->opaque != nullptr) pixman_image_unref(r->opaque);
        r->image = nullptr;
        r->opaque = nullptr;
        std::free(r->grey);
        r->grey = nullptr;
        return 0;
    }
    KeepPixels(r);
    ReleaseRecord(r);
    return 0;
}

void KitDeleteAllPictures() {
    for (int i = kBackBufferHandle + 1; i < kKitMaxPictures; ++i) {
        if (pictures[i].state == 1 && pictures[i].owner != i) KitDeletePicture(i);
    }
    for (int i = kBackBufferHandle + 1; i < kKitMaxPictures; ++i) {
        if (pictures[i].state == 1) KitDeletePicture(i);
    }
}

namespace {

// The words of a picture that is no cut-out.
void DescribeMadeFrom(const KitPictureRecord* r, char* out, std::size_t size) {
    switch (r->madeFrom) {
        case kMadeFromFile: std::snprintf(out, size, "%s", r->madePath != nullptr ? r->madePath : ""); break;
        case kMadeAsScreen: std::snprintf(out, size, "screen %dx%d", r->width, r->height); break;
        case kMadeFromMemory: std::snprintf(out, size, "memory %dx%d", r->width, r->height); break;
        case kMadeAsBackBuffer: std::snprintf(out, size, "back buffer"); break;
        default: out[0] = '\0'; break;
    }
}

}  // namespace

void KitGetPictureLabel(int picture, char* out, std::size_t size) {
    if (out == nullptr || size == 0) return;
    out[0] = '\0';
    const KitPictureRecord* r = Live(picture);
    if (r == nullptr) return;
    if (r->madeFrom != kMadeAsCutOut) {
        DescribeMadeFrom(r, out, size);
        return;
    }
    const KitPictureRecord* root = &pictures[r->owner];
    char rootLabel[512];
    DescribeMadeFrom(root, rootLabel, sizeof rootLabel);
    std::snprintf(out, size, "%s@%d,%d", rootLabel, r->cutX - root->cutX, r->cutY - root->cutY);
}

int KitGetPictureSize(int picture, int* width, int* height) {
    KitPictureRecord* r = Live(picture);
    if (width != nullptr) *width = r != nullptr ? r->width : 0;
    if (height != nullptr) *height = r != nullptr ? r->height : 0;
    return r != nullptr ? 0 : -1;
}

int KitPictureHasAlpha(int picture) {
    KitPictureRecord* r = Live(picture);
    return r != nullptr ? r->hasAlpha : -1;
}

int KitGetPicturePixel(int picture, int x, int y, std::uint32_t* argb) {
    KitPictureRecord* r = KitPictureRecordOf(picture);
    if (r == nullptr || argb == nullptr || x < 0 || y < 0 || x >= r->width || y >= r->height) {
        return -1;
    }
    Unpremultiply(r->pixels[static_cast<std::size_t>(y) * r->stride + x], argb);
    return 0;
}

int KitPreparePictureBmp(int picture, const char* path, KitPreparedFile* prepared) {
    if (prepared != nullptr) prepared->target[0] = '\0';
    KitPictureRecord* r = KitPictureRecordOf(picture);
    if (r == nullptr || path == nullptr || prepared == nullptr) return -1;
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    if (KitEncodeBmp(r->pixels, r->width, r->height, r->stride, &bytes, &size) != 0) return -1;
    // Through the replacing writer: a write cut short leaves the old picture whole.
    const bool ok = KitPrepareFileReplacing(path, bytes, size, prepared) == 0;
    std::free(bytes);
    if (!ok) {
        KitLog("kit: cannot write BMP picture %s", path);
        return -1;
    }
    return 0;
}

int KitSavePictureBmp(int picture, const char* path) {
    KitPreparedFile prepared;
    if (KitPreparePictureBmp(picture, path, &prepared) != 0) return -1;
    if (KitCommitPreparedFile(&prepared) != 0) {
        KitLog("kit: cannot write BMP picture %s", path);
        return -1;
    }
    return 0;
}

namespace {

// The pieces of a PNG written through the replacing writer.
struct PngWrite {
    KitPictureRecord* record;
    KitWriteSink* sink;
};

cairo_status_t PutPngBytes(void* context, const unsigned char* data, unsigned int length) {
    KitWriteSink* sink = static_cast<PngWrite*>(context)->sink;
    return KitSinkWrite(sink, data, length) == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

int FillWithPng(KitWriteSink* sink, void* context) {
    PngWrite* png = static_cast<PngWrite*>(context);
    png->sink = sink;
    const KitPictureRecord* r = png->record;
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(r->pixels), r->hasAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
        r->width, r->height, r->stride * 4);
    const cairo_status_t status = cairo_surface_write_to_png_stream(s, PutPngBytes, png);
    cairo_surface_destroy(s);
    return status == CAIRO_STATUS_SUCCESS ? 0 : -1;
}

}  // namespace

int KitSavePicturePng(int picture, const char* path) {
    KitPictureRecord* r = KitPictureRecordOf(picture);
    if (r == nullptr || path == nullptr) return -1;
    // Through the replacing writer, as the BMP: a write cut short leaves the old picture whole.
    PngWrite png = {r, nullptr};
    if (KitWriteFileReplacingFrom(path, FillWithPng, &png) != 0) {
        KitLog("kit: cannot write PNG picture %s", path);
        return -1;
    }
    return 0;
}

void KitSetMovieHooks(const KitMovieHooks* hooks) {
    movieHooks = hooks != nullptr ? *hooks : KitMovieHooks{};
}

int KitSetPictureMovie(int picture, void* movie) {
    KitPictureRecord* r = Live(picture);
    if (r == nullptr) return -1;
    r->movie = movie;
    return 0;
}

void* KitGetPictureMovie(int picture) {
    KitPictureRecord* r = Live(picture);
    return r != nullptr ? r->movie : nullptr;
}

int KitGetPictureSurface(int picture, KitSurfaceView* out) {
    KitPictureRecord* r = KitPictureRecordOf(picture);
    if (r == nullptr || out == nullptr) return -1;
    out->pixels = r->pixels;
    out->width = r->width;
    out->height = r->height;
    out->stride = r->stride;
    out->hasAlpha = r->hasAlpha;
    return 0;
}

void KitMarkPictureChanged(int picture) { KitTouchPicture(Live(picture)); }
