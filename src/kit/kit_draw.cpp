// Drawing into the current target with pixman (pictures, boxes) and cairo (lines,
// circles). The wipe builds an 8-bit mask from the pattern's grey levels and lets
// pixman put the picture through it.
#include "kit/kit_draw.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/kit_color.h"
#include "kit/kit_internal.h"
#include "kit/kit_picture.h"
#include "kit/kit_surface.h"

namespace {

int drawTarget = 1;
int blendMode = kKitBlendNormal;
int blendParam = 255;
int brightRed = 255;
int brightGreen = 255;
int brightBlue = 255;
int nullDrawing = 0;

// Scratch buffers reused from draw to draw.
std::vector<std::uint8_t> maskScratch;
std::vector<std::uint32_t> pixelScratch;

KitPictureRecord* Target() {
    KitPictureRecord* t = KitPictureRecordOf(drawTarget);
    if (t == nullptr) {
        drawTarget = KitBackBuffer();
        t = KitPictureRecordOf(drawTarget);
    }
    return t;
}

bool Bright() { return brightRed != 255 || brightGreen != 255 || brightBlue != 255; }

// The colour of a shape after brightness and blend, as premultiplied pixman colour.
pixman_color_t ShapeColor(std::uint32_t color) {
    std::uint32_t a = blendMode == kKitBlendAlpha ? static_cast<std::uint32_t>(blendParam) : 255;
    std::uint32_t r = static_cast<std::uint32_t>(ColorRed(color) * brightRed / 255);
    std::uint32_t g = static_cast<std::uint32_t>(ColorGreen(color) * brightGreen / 255);
    std::uint32_t b = static_cast<std::uint32_t>(ColorBlue(color) * brightBlue / 255);
    pixman_color_t c;
    c.red = static_cast<std::uint16_t>(r * a / 255 * 257);
    c.green = static_cast<std::uint16_t>(g * a / 255 * 257);
    c.blue = static_cast<std::uint16_t>(b * a / 255 * 257);
    c.alpha = static_cast<std::uint16_t>(a * 257);
    return c;
}

// The source image of a picture draw: the picture itself, or a copy when brightness
// changes its colours or when it shares pixels with the target. The copy lives in
// pixelScratch until the next draw; the returned image must be unreferenced.
pixman_image_t* SourceImage(KitPictureRecord* src, KitPictureRecord* target, int transparent) {
    bool useAlpha = transparent != 0 && src->hasAlpha != 0;
    bool sameStore = src->owner == target->owner;
    if (!Bright() && !sameStore) {
        pixman_image_t* img = useAlpha ? src->image : src->opaque;
        return pixman_image_ref(img);
    }
    std::size_t count = static_cast<std::size_t>(src->width) * static_cast<std::size_t>(src->height);
    pixelScratch.resize(count);
    pixman_image_t* copy = pixman_image_create_bits(
        useAlpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, src->width, src->height,
        pixelScratch.data(), src->width * 4);
    if (copy == nullptr) return nullptr;
    pixman_image_t* tint = nullptr;
    if (Bright()) {
        // dst = src * tint, channel by channel; the tint's alpha of 1 keeps alpha.
        pixman_color_t c;
        c.red = static_cast<std::uint16_t>(brightRed * 257);
        c.green = static_cast<std::uint16_t>(brightGreen * 257);
        c.blue = static_cast<std::uint16_t>(brightBlue * 257);
        c.alpha = 0xFFFF;
        tint = pixman_image_create_solid_fill(&c);
        pixman_image_set_component_alpha(tint, 1);
    }
    pixman_image_composite32(PIXMAN_OP_SRC, useAlpha ? src->image : src->opaque, tint, copy, 0, 0,
                             0, 0, 0, 0, src->width, src->height);
    if (tint != nullptr) pixman_image_unref(tint);
    return copy;
}

// The mask of the blend mode (nullptr in normal mode); must be unreferenced.
pixman_image_t* BlendMask() {
    if (blendMode != kKitBlendAlpha || blendParam >= 255) return nullptr;
    pixman_color_t c = {0, 0, 0, static_cast<std::uint16_t>(blendParam * 257)};
    return pixman_image_create_solid_fill(&c);
}

bool SetTransform(pixman_transform_t* t, double a, double b, double c, double d, double e,
                  double f) {
    pixman_f_transform_t ft;
    ft.m[0][0] = a;
    ft.m[0][1] = b;
    ft.m[0][2] = c;
    ft.m[1][0] = d;
    ft.m[1][1] = e;
    ft.m[1][2] = f;
    ft.m[2][0] = 0;
    ft.m[2][1] = 0;
    ft.m[2][2] = 1;
    return pixman_transform_from_pixman_f_transform(t, &ft) != 0;
}

// Scaled copies of pictures drawn stretched. A picture drawn stretched to the same
// place and size again (the photo frame, the title menu's panels) is scaled once and
// then only put over the target; a copy is good while the picture's pixels are
// unchanged. The copy holds exactly what the scaled draw would put through.
struct ScaledCopy {
    int picture;
    std::uint32_t serial;
    std::uint32_t version;
    const std::uint32_t* source;
    int x, y, width, height;
    bool useAlpha;
    std::uint64_t lastUse;
    std::uint32_t* pixels;
    pixman_image_t* image;
};
constexpr int kScaledCopies = 8;
constexpr std::size_t kScaledCopyPixelsMax = 4u << 20;     // one copy
constexpr std::size_t kScaledCopiesPixelsMax = 12u << 20;  // all of them
ScaledCopy scaledCopies[kScaledCopies];
std::uint64_t scaledClock = 0;

void DropScaledCopy(ScaledCopy* c) {
    if (c->image != nullptr) pixman_image_unref(c->image);
    std::free(c->pixels);
    *c = ScaledCopy{};
}

void DropAllScaledCopies() {
    for (ScaledCopy& c : scaledCopies) DropScaledCopy(&c);
}

// An untransformed blend of src changes only the pixels under its ink box (where
// the root's pixels are not fully transparent): narrows the source origin (sx, sy),
// the destination (dx, dy) and the size (dw, dh) to it. False when nothing of src is
// ink. Left as it is while the box is unknown or out of date.
bool InkBox(const KitPictureRecord* src, const KitPictureRecord* root, int* sx, int* sy, int* dx, int* dy, int* dw,
            int* dh) {
    if (root->inkKnown == 0 || root->version != root->opaqueVersion) return true;
    const int offsetX = src == root ? 0 : src->cutX;
    const int offsetY = src == root ? 0 : src->cutY;
    const int left = std::max(root->inkLeft - offsetX, *sx);
    const int top = std::max(root->inkTop - offsetY, *sy);
    const int right = std::min(root->inkRight - offsetX, *sx + *dw);
    const int bottom = std::min(root->inkBottom - offsetY, *sy + *dh);
    if (left >= right || top >= bottom) return false;
    *dx += left - *sx;
    *dy += top - *sy;
    *sx = left;
    *sy = top;
    *dw = right - left;
    *dh = bottom - top;
    return true;
}

// How a transformed draw samples beyond the picture's edge: a stretched picture keeps
// its edge pixels there (so it fills its whole box, also where the smoothing reaches
// past its last pixels), a turned one is transparent there.
pixman_repeat_t EdgeRepeat(bool stretched) { return stretched ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE; }

// Composites src (already in source pixels) through transform t (dest to source) over
// the destination box, with the blend mode's mask.
int Composite(KitPictureRecord* src, int picture, int transparent, const pixman_transform_t* t,
              bool smooth, int dx, int dy, int dw, int dh, bool stretched = false) {
    KitPictureRecord* target = Target();
    if (target == nullptr) return -1;
    KitPrepareMovieFrame(picture);
    src = KitPictureRecordOf(picture);
    if (src == nullptr) return -1;
    // A picture whose alpha is opaque throughout draws as an opaque one.
    const KitPictureRecord* root = KitPictureRoot(src);
    if (transparent != 0 && src->hasAlpha != 0 && root->opaqueContent != 0 && root->version == root->opaqueVersion) {
        transparent = 0;
    }
    pixman_image_t* image = SourceImage(src, target, transparent);
    if (image == nullptr) return -1;
    pixman_image_t* mask = BlendMask();
    bool useAlpha = transparent != 0 && src->hasAlpha != 0;
    pixman_op_t op = (useAlpha || mask != nullptr || t != nullptr) ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
    if (t != nullptr) {
        pixman_image_set_transform(image, t);
        pixman_image_set_filter(image, smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
                                nullptr, 0);
        pixman_image_set_repeat(image, EdgeRepeat(stretched));
    }
    int sx = t != nullptr ? dx : 0;
    int sy = t != nullptr ? dy : 0;
    if (t == nullptr && useAlpha && !InkBox(src, root, &sx, &sy, &dx, &dy, &dw, &dh)) {
        pixman_image_unref(image);
        if (mask != nullptr) pixman_image_unref(mask);
        return 0;
    }
    pixman_image_composite32(op, image, mask, target->image, sx, sy, 0, 0, dx, dy, dw, dh);
    if (t != nullptr) {
        pixman_image_set_transform(image, nullptr);
        pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(image, PIXMAN_REPEAT_NONE);
    }
    if (mask != nullptr) pixman_image_unref(mask);
    pixman_image_unref(image);
    KitTouchPicture(target);
    return 0;
}


// The scaled copy of picture for a stretched draw into (x, y, w, h) through transform
// t, made when missing; nullptr when the draw does not keep one (brightness, a movie,
// pixels shared with the target, too large).
pixman_image_t* ScaledCopyOf(KitPictureRecord* src, int picture, bool useAlpha, const pixman_transform_t* t,
                             int x, int y, int w, int h, KitPictureRecord* target) {
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (Bright() || src->movie != nullptr || src->owner == target->owner || count > kScaledCopyPixelsMax) {
        return nullptr;
    }
    const KitPictureRecord* root = KitPictureRoot(src);
    ScaledCopy* slot = &scaledCopies[0];
    for (ScaledCopy& c : scaledCopies) {
        if (c.image != nullptr && c.picture == picture && c.serial == root->serial && c.version == root->version &&
            c.source == src->pixels && c.x == x && c.y == y && c.width == w && c.height == h &&
            c.useAlpha == useAlpha) {
            c.lastUse = ++scaledClock;
            return c.image;
        }
        if (c.lastUse < slot->lastUse) slot = &c;
    }
    // Room for the new copy: the least recently used ones go.
    DropScaledCopy(slot);
    for (;;) {
        std::size_t held = count;
        ScaledCopy* oldest = nullptr;
        for (ScaledCopy& c : scaledCopies) {
            if (c.image == nullptr) continue;
            held += static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height);
            if (oldest == nullptr || c.lastUse < oldest->lastUse) oldest = &c;
        }
        if (held <= kScaledCopiesPixelsMax || oldest == nullptr) break;
        DropScaledCopy(oldest);
    }
    std::uint32_t* pixels = static_cast<std::uint32_t*>(std::malloc(count * 4));
    if (pixels == nullptr) return nullptr;
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pixels, w * 4);
    if (image == nullptr) {
        std::free(pixels);
        return nullptr;
    }
    pixman_image_t* source = useAlpha ? src->image : src->opaque;
    pixman_image_set_transform(source, t);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source, EdgeRepeat(true));
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, image, x, y, 0, 0, 0, 0, w, h);
    pixman_image_set_transform(source, nullptr);
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
    *slot = ScaledCopy{picture, root->serial, root->version, src->pixels, x, y, w, h, useAlpha, ++scaledClock,
                       pixels, image};
    return image;
}

// A cairo context over the target, with brightness and blend applied to color.
cairo_t* ShapeContext(KitPictureRecord* target, std::uint32_t color, cairo_surface_t** surface) {
    *surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target->pixels),
                                                   CAIRO_FORMAT_ARGB32, target->width,
                                                   target->height, target->stride * 4);
    cairo_t* cr = cairo_create(*surface);
    double a = blendMode == kKitBlendAlpha ? blendParam / 255.0 : 1.0;
    cairo_set_source_rgba(cr, ColorRed(color) * brightRed / 255 / 255.0,
                          ColorGreen(color) * brightGreen / 255 / 255.0,
                          ColorBlue(color) * brightBlue / 255 / 255.0, a);
    return cr;
}

void EndShape(cairo_t* cr, cairo_surface_t* surface, KitPictureRecord* target) {
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    KitTouchPicture(target);
}

// Solid shapes (thick lines, filled circles) are filled span by span straight into
// the target's pixels. Pixel (x, y) belongs to a shape when its centre does; the
// centre is taken as the point (x, y) itself.
class SpanPainter {
public:
    SpanPainter(KitPictureRecord* target, pixman_color_t c)
        : pixels_(target->pixels), width_(target->width), height_(target->height), stride_(target->stride) {
        const std::uint32_t a = c.alpha >> 8;
        pixel_ = (a << 24) | static_cast<std::uint32_t>(c.red >> 8) << 16 |
                 static_cast<std::uint32_t>(c.green >> 8) << 8 | static_cast<std::uint32_t>(c.blue >> 8);
        keep_ = 255 - a;
    }
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels left..right (both included) of row y, cut to the target.
    void Span(std::int64_t y, std::int64_t left, std::int64_t right) {
        if (y < 0 || y >= height_) return;
        left = std::max<std::int64_t>(left, 0);
        right = std::min<std::int64_t>(right, width_ - 1);
        if (left > right) return;
        std::uint32_t* p = pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_) + left;
        const std::size_t n = static_cast<std::size_t>(right - left + 1);
        if (keep_ == 0) {
            std::fill_n(p, n, pixel_);
            return;
        }
        // Over: the premultiplied colour plus what shows through of the pixel.
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t d = p[i];
            std::uint32_t rb = (d & 0x00FF00FFu) * keep_ + 0x00800080u;
            std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * keep_ + 0x00800080u;
            rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            p[i] = (ag << 8 | rb) + pixel_;  // no carry: pixel + d x keep / 255 stays within 255
        }
    }

private:
    std::uint32_t* pixels_;
    int width_;
    int height_;
    int stride_;
    std::uint32_t pixel_;
    std::uint32_t keep_;
};

// Integer square root (floor) of v >= 0.
std::int64_t IntSqrt(std::int64_t v) {
    std::int64_t s = static_cast<std::int64_t>(std::sqrt(static_cast<double>(v)));
    while (s > 0 && s * s > v) --s;
    while ((s + 1) * (s + 1) <= v) ++s;
    return s;
}

// A filled circle: the pixels whose centres lie within radius + 1/2 of the centre,
// that is dx * dx + dy * dy <= radius * radius + radius in whole pixels.
void FillDisc(SpanPainter& painter, std::int64_t cx, std::int64_t cy, std::int64_t radius) {
    const std::int64_t limit = radius * radius + radius;
    const std::int64_t top = std::max<std::int64_t>(cy - radius, 0);
    const std::int64_t bottom = std::min<std::int64_t>(cy + radius, painter.height() - 1);
    for (std::int64_t y = top; y <= bottom; ++y) {
        const std::int64_t dy = y - cy;
        const std::int64_t half = IntSqrt(limit - dy * dy);
        painter.Span(y, cx - half, cx + half);
    }
}

// Line ends further off than this are first cut to a box of this size around the
// target: a target is at most 8192 pixels wide, and every product below stays exact.
constexpr int kFarCoordinate = 1 << 20;

// Cuts the line ends[0..3] (x1, y1, x2, y2) to the box of kFarCoordinate when an end
// lies outside it; false when nothing of the line is inside.
bool BringEndsNear(std::int64_t* ends) {
    const double far = kFarCoordinate;
    bool near = true;
    for (int i = 0; i < 4; ++i) near = near && std::llabs(ends[i]) <= kFarCoordinate;
    if (near) return true;
    const double x1 = static_cast<double>(ends[0]);
    const double y1 = static_cast<double>(ends[1]);
    const double dx = static_cast<double>(ends[2]) - x1;
    const double dy = static_cast<double>(ends[3]) - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + far, far - x1, y1 + far, far - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
    }
    if (t0 > t1) return false;
    ends[0] = std::llround(std::clamp(x1 + t0 * dx, -far, far));
    ends[1] = std::llround(std::clamp(y1 + t0 * dy, -far, far));
    ends[2] = std::llround(std::clamp(x1 + t1 * dx, -far, far));
    ends[3] = std::llround(std::clamp(y1 + t1 * dy, -far, far));
    return true;
}

// A thick line: the pixels whose centres lie in the band of the given width around
// the line from (x1, y1) to (x2, y2), between the two ends (both included: the line
// ends at its end points, the end pixels are drawn). Across the line a centre on the
// band's upper or left edge belongs to it and one on the lower or right edge does not,
// so a horizontal line of width w covers the rows y1 - w / 2 .. y1 + (w - 1) / 2 and a
// vertical one the columns x1 - w / 2 .. x1 + (w - 1) / 2. A line of length 0 draws
// nothing. Every test is exact in whole numbers.
void FillLine(SpanPainter& painter, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
              std::int64_t width) {
    const std::int64_t dx = x2 - x1;
    const std::int64_t dy = y2 - y1;
    const std::int64_t length2 = dx * dx + dy * dy;
    if (length2 == 0) return;  // no length, no line
    // The normal that points down, or right on a vertical line.
    std::int64_t nx = -dy;
    std::int64_t ny = dx;
    if (ny < 0 || (ny == 0 && nx < 0)) {
        nx = -nx;
        ny = -ny;
    }
    using Wide = __int128;
    const Wide band = static_cast<Wide>(width) * width * length2;  // (width x length)^2
    auto alongOk = [&](std::int64_t x, std::int64_t y) {
        const std::int64_t along = (x - x1) * dx + (y - y1) * dy;
        return along >= 0 && along <= length2;
    };
    auto acrossOk = [&](std::int64_t x, std::int64_t y) {
        // Twice the distance across, times the length: within [-width, width).
        const Wide across = 2 * (static_cast<Wide>(x - x1) * nx + static_cast<Wide>(y - y1) * ny);
        const Wide across2 = across * across;
        return across < 0 ? across2 <= band : across2 < band;
    };
    auto covered = [&](std::int64_t x, std::int64_t y) { return alongOk(x, y) && acrossOk(x, y); };
    const double length = std::sqrt(static_cast<double>(length2));
    const double half = static_cast<double>(width) * length / 2.0;
    const std::int64_t reach = width / 2 + 1;
    const std::int64_t top = std::max<std::int64_t>(std::min(y1, y2) - reach, 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::max(y1, y2) + reach, painter.height() - 1);
    const double columns = painter.width() - 1;
    for (std::int64_t y = top; y <= bottom; ++y) {
        // A band that runs along the row is met by the whole row or not at all.
        if ((dx == 0 && !alongOk(x1, y)) || (nx == 0 && !acrossOk(x1, y))) continue;
        // A close guess of the row's run from both bands, then exact ends.
        const double ay = static_cast<double>(y - y1);
        double lo = 0.0;
        double hi = columns;
        if (dx != 0) {
            const double a = -ay * dy / dx + x1;
            const double b = (static_cast<double>(length2) - ay * dy) / dx + x1;
            lo = std::max(lo, std::min(a, b));
            hi = std::min(hi, std::max(a, b));
        }
        if (nx != 0) {
            const double a = (-half - ay * ny) / nx + x1;
            const double b = (half - ay * ny) / nx + x1;
            lo = std::max(lo, std::min(a, b));
            hi = std::min(hi, std::max(a, b));
        }
        if (lo > hi + 2.0) continue;
        std::int64_t left = static_cast<std::int64_t>(std::floor(std::clamp(lo, 0.0, columns))) - 1;
        std::int64_t right = static_cast<std::int64_t>(std::ceil(std::clamp(hi, 0.0, columns))) + 1;
        left = std::max<std::int64_t>(left, 0);
        right = std::min<std::int64_t>(right, painter.width() - 1);
        while (left <= right && !covered(left, y)) ++left;
        while (right >= left && !covered(right, y)) --right;
        if (left <= right) painter.Span(y, left, right);
    }
}

}  // namespace

void KitSetNullDrawMode(int on) { nullDrawing = on != 0 ? 1 : 0; }
int KitNullDrawMode() { return nullDrawing; }

void KitResetDrawState() {
    drawTarget = 1;
    blendMode = kKitBlendNormal;
    blendParam = 255;
    brightRed = brightGreen = brightBlue = 255;
    DropAllScaledCopies();
    maskScratch.clear();
    maskScratch.shrink_to_fit();
    pixelScratch.clear();
    pixelScratch.shrink_to_fit();
}

void KitGetDrawBrightness(int* red, int* green, int* blue) {
    if (red != nullptr) *red = brightRed;
    if (green != nullptr) *green = brightGreen;
    if (blue != nullptr) *blue = brightBlue;
}

void KitForgetPictureDraws(int picture) {
    for (ScaledCopy& c : scaledCopies) {
        if (c.picture == picture) DropScaledCopy(&c);
    }
}

int KitGetDrawTargetSurface(KitSurfaceView* out) { return KitGetPictureSurface(drawTarget, out); }

int KitSetDrawTarget(int picture) {
    if (KitPictureIsLive(picture) == 0) return -1;
    drawTarget = picture;
    return 0;
}

int KitGetDrawTarget() { return drawTarget; }

int KitSetBlendMode(int mode, int param) {
    if (mode != kKitBlendNormal && mode != kKitBlendAlpha) return -1;
    blendMode = mode;
    blendParam = std::clamp(param, 0, 255);
    return 0;
}

int KitSetDrawBrightness(int red, int green, int blue) {
    brightRed = std::clamp(red, 0, 255);
    brightGreen = std::clamp(green, 0, 255);
    brightBlue = std::clamp(blue, 0, 255);
    return 0;
}

int KitClearDrawTarget() {
    if (nullDrawing) return 0;
    KitPictureRecord* t = Target();
    if (t == nullptr) return -1;
    std::uint32_t fill = t->hasAlpha ? 0 : 0xFF000000u;
    pixman_fill(t->pixels, t->stride, 32, 0, 0, t->width, t->height, fill);
    KitTouchPicture(t);
    return 0;
}

namespace {

KitPictureWatcher pictureWatcher = nullptr;

KitPictureDraw Described(const char* how, int picture, int x1, int y1, int x2, int y2, int transparent) {
    KitPictureDraw d{};
    d.how = how;
    d.picture = picture;
    d.target = drawTarget;
    d.x1 = x1;
    d.y1 = y1;
    d.x2 = x2;
    d.y2 = y2;
    d.transparent = transparent;
    return d;
}

void Watch(const char* how, int picture, int x1, int y1, int x2, int y2, int transparent) {
    if (pictureWatcher != nullptr) pictureWatcher(Described(how, picture, x1, y1, x2, y2, transparent));
}

}  // namespace

void KitSetPictureWatcher(KitPictureWatcher watcher) { pictureWatcher = watcher; }

int KitDrawPicture(int x, int y, int picture, int transparent) {
    Watch("picture", picture, x, y, x, y, transparent);
    if (nullDrawing) return 0;
    KitPictureRecord* src = KitPictureRecordOf(picture);
    if (src == nullptr) return -1;
    return Composite(src, picture, transparent, nullptr, false, x, y, src->width, src->height);
}

int KitDrawPictureMirrored(int x, int y, int picture, int transparent) {
    Watch("mirrored", picture, x, y, x, y, transparent);
    if (nullDrawing) return 0;
    KitPictureRecord* src = KitPictureRecordOf(picture);
    if (src == nullptr) return -1;
    pixman_transform_t t;
    // Source x = (x + width) - dest x.
    if (!SetTransform(&t, -1, 0, x + src->width, 0, 1, -y)) return 0;
    return Composite(src, picture, transparent, &t, false, x, y, src->width, src->height);
}

int KitDrawPictureStretched(int x1, int y1, int x2, int y2, int picture, int transparent) {
    Watch("stretched", picture, x1, y1, x2, y2, transparent);
    if (nullDrawing) return 0;
    KitPictureRecord* src = KitPictureRecordOf(picture);
    if (src == nullptr) return -1;
    int w = x2 - x1;
    int h = y2 - y1;
    if (w <= 0 || h <= 0) return 0;
    if (w == src->width && h == src->height) {
        return Composite(src, picture, transparent, nullptr, false, x1, y1, w, h);
    }
    double sx = static_cast<double>(src->width) / w;
    double sy = static_cast<double>(src->height) / h;
    pixman_transform_t t;
    if (!SetTransform(&t, sx, 0, -x1 * sx, 0, sy, -y1 * sy)) return 0;
    KitPictureRecord* target = Target();
    if (target == nullptr) return -1;
    const bool useAlpha = transparent != 0 && src->hasAlpha != 0;
    pixman_image_t* scaled = ScaledCopyOf(src, picture, useAlpha, &t, x1, y1, w, h, target);
    if (scaled == nullptr) return Composite(src, picture, transparent, &t, true, x1, y1, w, h, true);
    pixman_image_t* mask = BlendMask();
    pixman_image_composite32(PIXMAN_OP_OVER, scaled, mask, target->image, 0, 0, 0, 0, x1, y1, w, h);
    if (mask != nullptr) pixman_image_unref(mask);
    KitTouchPicture(target);
    return 0;
}

int KitDrawPictureRotated(int cx, int cy, double scale, double angle, int picture,
                          int transparent, int mirrored) {
    if (pictureWatcher != nullptr) {
        KitPictureDraw d = Described("rotated", picture, cx, cy, cx, cy, transparent);
        d.scale = scale;
        d.angle = angle;
        d.mirrored = mirrored;
        pictureWatcher(d);
    }
    if (nullDrawing) return 0;
    KitPictureRecord* src = KitPictureRecordOf(picture);
    KitPictureRecord* target = Target();
    if (src == nullptr || target == nullptr) return -1;
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(angle)) return 0;
    double c = std::cos(angle);
    double s = std::sin(angle);
    double hw = src->width / 2.0;
    double hh = src->height / 2.0;
    // Bounding box of the turned picture, limited to the target.
    double ex = (std::fabs(c) * hw + std::fabs(s) * hh) * scale;
    double ey = (std::fabs(s) * hw + std::fabs(c) * hh) * scale;
    double left = std::max(0.0, std::floor(cx - ex));
    double top = std::max(0.0, std::floor(cy - ey));
    double right = std::min(static_cast<double>(target->width), std::ceil(cx + ex));
    double bottom = std::min(static_cast<double>(target->height), std::ceil(cy + ey));
    if (right <= left || bottom <= top) return 0;
    // Source point = centre + (1 / scale) * turn(-angle) * (dest - (cx, cy)), x negated
    // when mirrored.
    double m = mirrored ? -1.0 : 1.0;
    double a = m * c / scale;
    double b = m * s / scale;
    double d = -s / scale;
    double e = c / scale;
    pixman_transform_t t;
    // A transform beyond pixman's fixed-point range is a picture far below one pixel.
    if (!SetTransform(&t, a, b, hw - (a * cx + b * cy), d, e, hh - (d * cx + e * cy))) return 0;
    bool exact = scale == 1.0 && angle == 0.0;
    return Composite(src, picture, transparent, &t, !exact, static_cast<int>(left),
                     static_cast<int>(top), static_cast<int>(right - left),
                     static_cast<int>(bottom - top));
}

int KitDrawPictureWipe(int x, int y, int picture, int pattern, int threshold, int borderRange,
                       int transparent) {
    if (pictureWatcher != nullptr) {
        KitPictureDraw d = Described("wipe", picture, x, y, x, y, transparent);
        d.pattern = pattern;
        d.threshold = threshold;
        d.borderRange = borderRange;
        pictureWatcher(d);
    }
    if (nullDrawing) return 0;
    KitPrepareMovieFrame(picture);
    KitPictureRecord* src = KitPictureRecordOf(picture);
    KitPictureRecord* pat = KitPictureRecordOf(pattern);
    KitPictureRecord* target = Target();
    if (src == nullptr || pat == nullptr || target == nullptr) return -1;
    if (threshold >= 255) return 0;
    int range = std::clamp(borderRange, 1, 255);
    int t = std::max(threshold, 0);
    // Opacity by grey level: the edge moves from the dark levels to the light ones as
    // the threshold rises, over a band of range levels.
    std::uint8_t lut[256];
    int blend = blendMode == kKitBlendAlpha ? blendParam : 255;
    for (int g = 0; g < 256; ++g) {
        int num = (g + range) * 255 - t * (255 + range);
        int alpha = std::clamp(num / range, 0, 255);
        lut[g] = static_cast<std::uint8_t>(alpha * blend / 255);
    }
    // Only the part of the picture that lands on the target needs a mask.
    int x0 = std::max(0, -x);
    int y0 = std::max(0, -y);
    int x1 = std::min(src->width, target->width - x);
    int y1 = std::min(src->height, target->height - y);
    if (x1 <= x0 || y1 <= y0) return 0;
    const std::uint8_t* grey = KitPictureGrey(pat);
    if (grey == nullptr) return -1;
    int mw = x1 - x0;
    int mh = y1 - y0;
    int maskStride = (mw + 3) & ~3;
    maskScratch.resize(static_cast<std::size_t>(maskStride) * mh);
    for (int j = 0; j < mh; ++j) {
        const std::uint8_t* prow = grey + static_cast<std::size_t>((y0 + j) % pat->height) * pat->width;
        std::uint8_t* mrow = maskScratch.data() + static_cast<std::size_t>(j) * maskStride;
        int px = x0 % pat->width;
        if (px + mw <= pat->width) {
            const std::uint8_t* g = prow + px;
            for (int i = 0; i < mw; ++i) mrow[i] = lut[g[i]];
        } else {
            for (int i = 0; i < mw; ++i) {
                mrow[i] = lut[prow[px]];
                if (++px == pat->width) px = 0;
            }
        }
    }
    pixman_image_t* mask =
        pixman_image_create_bits(PIXMAN_a8, mw, mh, reinterpret_cast<std::uint32_t*>(maskScratch.data()),
                                 maskStride);
    pixman_image_t* image = SourceImage(src, target, transparent);
    if (mask == nullptr || image == nullptr) {
        if (mask != nullptr) pixman_image_unref(mask);
        if (image != nullptr) pixman_image_unref(image);
        return -1;
    }
    pixman_image_composite32(PIXMAN_OP_OVER, image, mask, target->image, x0, y0, 0, 0, x + x0,
                             y + y0, mw, mh);
    pixman_image_unref(mask);
    pixman_image_unref(image);
    KitTouchPicture(target);
    return 0;
}

int KitDrawBox(int x1, int y1, int x2, int y2, std::uint32_t color, int filled) {
    if (nullDrawing) return 0;
    KitPictureRecord* t = Target();
    if (t == nullptr) return -1;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    // Limit to the target before narrowing to pixman's 16-bit rectangles.
    x1 = std::clamp(x1, -1, t->width + 1);
    x2 = std::clamp(x2, -1, t->width + 1);
    y1 = std::clamp(y1, -1, t->height + 1);
    y2 = std::clamp(y2, -1, t->height + 1);
    if (x2 <= x1 || y2 <= y1) return 0;
    pixman_color_t c = ShapeColor(color);
    pixman_op_t op = c.alpha == 0xFFFF ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    pixman_rectangle16_t rects[4];
    int n = 0;
    auto add = [&](int ax, int ay, int bx, int by) {
        // Pieces lying partly outside the target are cut to it: the fill does not clip.
        ax = std::max(ax, 0);
        ay = std::max(ay, 0);
        bx = std::min(bx, t->width);
        by = std::min(by, t->height);
        if (bx <= ax || by <= ay) return;
        rects[n].x = static_cast<std::int16_t>(ax);
        rects[n].y = static_cast<std::int16_t>(ay);
        rects[n].width = static_cast<std::uint16_t>(bx - ax);
        rects[n].height = static_cast<std::uint16_t>(by - ay);
        ++n;
    };
    if (filled) {
        add(x1, y1, x2, y2);
    } else {
        add(x1, y1, x2, y1 + 1);
        if (y2 - 1 > y1) add(x1, y2 - 1, x2, y2);
        add(x1, y1 + 1, x1 + 1, y2 - 1);
        if (x2 - 1 > x1) add(x2 - 1, y1 + 1, x2, y2 - 1);
    }
    pixman_image_fill_rectangles(op, t->image, &c, n, rects);
    KitTouchPicture(t);
    return 0;
}

int KitDrawLine(int x1, int y1, int x2, int y2, std::uint32_t color, int thickness) {
    if (nullDrawing) return 0;
    KitPictureRecord* t = Target();
    if (t == nullptr) return -1;
    std::int64_t ends[4] = {x1, y1, x2, y2};
    if (!BringEndsNear(ends)) return 0;
    SpanPainter painter(t, ShapeColor(color));
    FillLine(painter, ends[0], ends[1], ends[2], ends[3], std::clamp(thickness, 1, kFarCoordinate));
    KitTouchPicture(t);
    return 0;
}

int KitDrawLineSmooth(double x1, double y1, double x2, double y2, std::uint32_t color,
                      double thickness) {
    if (nullDrawing) return 0;
    KitPictureRecord* t = Target();
    if (t == nullptr) return -1;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return 0;
    const double width = thickness > 0 ? thickness : 1.0;
    // An opaque line is filled by the kit itself (the pixels of cairo's stroke; a line
    // drawn again is blended from the coverage kept the first time); a translucent
    // one, or one near the border, is stroked by cairo.
    if (blendMode != kKitBlendAlpha || blendParam >= 255) {
        const std::uint32_t pixel = 0xFF000000u | (ColorRed(color) * brightRed / 255) << 16 |
                                    (ColorGreen(color) * brightGreen / 255) << 8 | ColorBlue(color) * brightBlue / 255;
        if (KitFillSmoothLine(t->pixels, t->width, t->height, t->stride, x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5, width,
                              pixel)) {
            KitTouchPicture(t);
            return 0;
        }
    }
    cairo_surface_t* surface;
    cairo_t* cr = ShapeContext(t, color, &surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
    cairo_stroke(cr);
    EndShape(cr, surface, t);
    return 0;
}

int KitDrawCircle(int x, int y, int radius, std::uint32_t color, int filled) {
    if (nullDrawing) return 0;
    KitPictureRecord* t = Target();
    if (t == nullptr) return -1;
    if (radius < 0) return 0;
    if (filled) {
        SpanPainter painter(t, ShapeColor(color));
        FillDisc(painter, x, y, radius);
        KitTouchPicture(t);
        return 0;
    }
    cairo_surface_t* surface;
    cairo_t* cr = ShapeContext(t, color, &surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_arc(cr, x + 0.5, y + 0.5, radius, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    EndShape(cr, surface, t);
    return 0;
}

int KitCopyTargetArea(int x1, int y1, int x2, int y2, int picture) {
    if (nullDrawing) return 0;
    KitPictureRecord* t = Target();
    KitPictureRecord* dst = KitPictureRecordOf(picture);
    if (t == nullptr || dst == nullptr) return -1;
    if (dst->owner == t->owner) return -1;
    int w = x2 - x1;
    int h = y2 - y1;
    if (w <= 0 || h <= 0) return 0;
    pixman_image_composite32(PIXMAN_OP_SRC, t->image, nullptr, dst->image, x1, y1, 0, 0, 0, 0, w, h);
    KitTouchPicture(dst);
    return 0;
}
