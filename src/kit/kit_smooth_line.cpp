// Thick anti-aliased lines with round ends, filled straight into the target's pixels.
//
// The region map draws hundreds of lines each frame, and cairo's general path (path,
// stroker, polygon, scan converter, span renderer) costs several microseconds for
// each. This file fills the very outline cairo's stroker builds for one segment (the
// two sides offset by half the width, the round ends made of the corners of cairo's
// circle "pen" for the default tolerance of 0.1) with the same scan conversion (15
// sub-rows per pixel row and x in 1/256 pixel, whole rows measured by area where no
// edge starts or ends there) and the same blend of an opaque colour, so the pixels
// are the ones cairo_stroke would give. The coverage is kept by the line's geometry:
// the same line drawn again, as the map's are frame after frame, is only blended.
// Lines that reach near the target's border are left to cairo.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "kit/kit_internal.h"

namespace {

using Fixed = std::int32_t;  // 24.8 fixed point

constexpr int kGridX = 256;   // x steps per pixel
constexpr int kGridY = 15;    // sub-rows per pixel row
constexpr double kTolerance = 0.1;
constexpr int kPenMax = 64;   // enough corners for any width below kMaxWidth
constexpr double kMaxWidth = 40.0;
constexpr int kEdgeMax = 2 * kPenMax + 8;  // the outline's corners and edges

struct Point {
    Fixed x, y;
};

// cairo's conversion of a double to 24.8: round to nearest, ties to even.
Fixed FixedFromDouble(double d) {
    const double magic = 1.5 * 17592186044416.0;  // 1.5 x 2^(52 - 8)
    return static_cast<Fixed>(static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(d + magic)));
}

// The sign of the angle from a to b, with cairo's rule for opposite vectors.
int CompareSlopes(Point a, Point b) {
    const std::int64_t l = static_cast<std::int64_t>(a.y) * b.x;
    const std::int64_t r = static_cast<std::int64_t>(b.y) * a.x;
    if (l != r) return l < r ? -1 : 1;
    const bool aZero = a.x == 0 && a.y == 0;
    const bool bZero = b.x == 0 && b.y == 0;
    if (aZero && bZero) return 0;
    if (aZero) return 1;
    if (bZero) return -1;
    if ((a.x ^ b.x) < 0 || (a.y ^ b.y) < 0) return a.x > 0 || (a.x == 0 && a.y > 0) ? -1 : 1;
    return 0;
}

struct Pen {
    int count = 0;
    Point corner[kPenMax];
    Point towardPrev[kPenMax];  // from the previous corner to this one
    Point towardNext[kPenMax];  // from this corner to the next
};

int PenCorners(double radius) {
    if (kTolerance >= 4 * radius) return 1;
    if (kTolerance >= radius) return 4;
    int n = static_cast<int>(std::ceil(2 * M_PI / std::acos(1 - kTolerance / radius)));
    if (n % 2 != 0) ++n;
    return std::max(n, 4);
}

bool MakePen(double radius, Pen* pen) {
    pen->count = PenCorners(radius);
    if (pen->count > kPenMax) return false;
    for (int i = 0; i < pen->count; ++i) {
        const double theta = 2 * M_PI * i / static_cast<double>(pen->count);
        pen->corner[i] = {FixedFromDouble(radius * std::cos(theta)), FixedFromDouble(radius * std::sin(theta))};
    }
    for (int i = 0; i < pen->count; ++i) {
        const Point p = pen->corner[(i + pen->count - 1) % pen->count];
        const Point v = pen->corner[i];
        const Point n = pen->corner[(i + 1) % pen->count];
        pen->towardPrev[i] = {v.x - p.x, v.y - p.y};
        pen->towardNext[i] = {n.x - v.x, n.y - v.y};
    }
    return true;
}

// The corners a round end turns through, counter-clockwise from direction in to out:
// start, then onwards (downwards through the indices) until stop.
void EndCorners(const Pen& pen, Point in, Point out, int* start, int* stop) {
    int lo = 0;
    int hi = pen.count;
    int i = (lo + hi) >> 1;
    do {
        if (CompareSlopes(in, pen.towardNext[i]) < 0) {
            lo = i;
        } else {
            hi = i;
        }
        i = (lo + hi) >> 1;
    } while (hi - lo > 1);
    if (CompareSlopes(in, pen.towardNext[i]) < 0 && ++i == pen.count) i = 0;
    *start = i;
    if (CompareSlopes(pen.towardPrev[i], out) <= 0) {
        lo = i;
        hi = i + pen.count;
        i = (lo + hi) >> 1;
        do {
            const int j = i >= pen.count ? i - pen.count : i;
            if (CompareSlopes(out, pen.towardNext[j]) > 0) {
                hi = i;
            } else {
                lo = i;
            }
            i = (lo + hi) >> 1;
        } while (hi - lo > 1);
        if (i >= pen.count) i -= pen.count;
    }
    *stop = i;
}

// One side of the line at a point: the point and its two offsets.
struct Face {
    Point point, ccw, cw, vector;
};

Face MakeFace(Point at, Point vector, double halfWidth) {
    double dx = vector.x / 256.0;
    double dy = vector.y / 256.0;
    if (dx == 0.0) {
        dy = dy > 0.0 ? 1.0 : -1.0;
    } else if (dy == 0.0) {
        dx = dx > 0.0 ? 1.0 : -1.0;
    } else {
        const double length = std::hypot(dx, dy);
        dx /= length;
        dy /= length;
    }
    const Point offset{FixedFromDouble(-dy * halfWidth), FixedFromDouble(dx * halfWidth)};
    return {at, {at.x + offset.x, at.y + offset.y}, {at.x - offset.x, at.y - offset.y}, vector};
}

struct Outline {
    int count = 0;
    Point point[kEdgeMax];
    void Add(Point p) { point[count++] = p; }
};

// A round end around face.point, from face's own direction round to the opposite one,
// then the face's clockwise side.
void AddRoundEnd(const Pen& pen, const Face& face, Outline* outline) {
    int start = 0;
    int stop = 0;
    EndCorners(pen, face.vector, {-face.vector.x, -face.vector.y}, &start, &stop);
    while (start != stop) {
        outline->Add({face.point.x + pen.corner[start].x, face.point.y + pen.corner[start].y});
        if (start-- == 0) start += pen.count;
    }
    outline->Add(face.cw);
}

Face Reversed(const Face& f) {
    return {f.point, f.cw, f.ccw, {-f.vector.x, -f.vector.y}};
}

// The stroke's polygons in the order cairo hands its edges on: the left side with the
// far end, then the near end, then the right side.
struct Contour {
    int first;
    int last;  // exclusive
};

int BuildOutline(Point a, Point b, double halfWidth, const Pen& pen, Outline* outline, Contour contours[3]) {
    if (a.x == b.x && a.y == b.y) {
        const Face face = MakeFace(a, {256, 0}, halfWidth);
        AddRoundEnd(pen, Reversed(face), outline);
        AddRoundEnd(pen, face, outline);
        outline->Add(outline->point[0]);
        contours[0] = {0, outline->count};
        return 1;
    }
    const Point vector{b.x - a.x, b.y - a.y};
    const Face start = MakeFace(a, vector, halfWidth);
    Face end = start;
    end.point = b;
    end.ccw = {start.ccw.x + vector.x, start.ccw.y + vector.y};
    end.cw = {start.cw.x + vector.x, start.cw.y + vector.y};
    outline->Add(start.ccw);
    outline->Add(end.ccw);
    AddRoundEnd(pen, end, outline);
    contours[0] = {0, outline->count};
    outline->Add(start.cw);
    AddRoundEnd(pen, Reversed(start), outline);
    contours[1] = {contours[0].last, outline->count};
    outline->Add(start.cw);
    outline->Add(end.cw);
    contours[2] = {contours[1].last, outline->count};
    return 3;
}

// A quotient with its remainder, kept exact while an edge is stepped down.
struct QuoRem {
    std::int32_t quo;
    std::int64_t rem;
};

// n / d truncated towards zero, with its remainder (the sign of n), as C++ divides.
QuoRem Divide(std::int64_t n, std::int64_t d) {
    return {static_cast<std::int32_t>(n / d), n % d};
}

void Normalise(QuoRem* v, std::int64_t dy) {
    if (v->rem < 0) {
        --v->quo;
        v->rem += dy;
    } else if (v->rem >= dy) {
        ++v->quo;
        v->rem -= dy;
    }
}

struct Edge {
    int top;         // first sub-row
    int heightLeft;  // sub-rows still to go
    int dir;
    int cell;        // x rounded to the grid
    QuoRem x;        // x at the middle of the current sub-row, in 1/256 pixel
    QuoRem dxdy;     // per sub-row
    QuoRem dxdyFull; // per pixel row
    std::int64_t dy; // 0 for an upright edge
};

void StepEdge(Edge* e, const QuoRem& by) {
    if (e->dy == 0) return;
    e->x.quo += by.quo;
    e->x.rem += by.rem;
    Normalise(&e->x, e->dy);
    e->cell = e->x.quo + (e->x.rem >= e->dy / 2);
}

int GridY(Fixed y) {
    return static_cast<int>((static_cast<std::int64_t>(y) * kGridY + 128) >> 8);
}

bool MakeEdge(Point p1, Point p2, int dir, Edge* e) {
    if (p1.y == p2.y) return false;
    if (p1.y > p2.y) {
        std::swap(p1, p2);
        dir = -dir;
    }
    const int top = GridY(p1.y);
    const int bottom = GridY(p2.y);
    if (bottom <= top) return false;
    e->top = top;
    e->heightLeft = bottom - top;
    e->dir = dir;
    if (p1.x == p2.x) {
        e->cell = p1.x;
        e->x = {p1.x, 0};
        e->dxdy = {0, 0};
        e->dxdyFull = {0, 0};
        e->dy = 0;
        return true;
    }
    const std::int64_t ex = static_cast<std::int64_t>(p2.x - p1.x) * kGridX;
    const std::int64_t ey = static_cast<std::int64_t>(p2.y - p1.y) * kGridY * 512;
    e->dxdy = Divide(ex * 512, ey);
    std::int64_t t = static_cast<std::int64_t>(2 * top + 1) << 8;
    t -= static_cast<std::int64_t>(p1.y) * kGridY * 2;
    t *= ex;
    e->x = Divide(t, ey);
    e->x.quo += p1.x;
    Normalise(&e->x, ey);
    if (e->heightLeft >= kGridY) {
        const std::int64_t full = ex * (2 * kGridY << 8);
        e->dxdyFull = Divide(full, ey);
    } else {
        e->dxdyFull = {0, 0};
    }
    e->cell = e->x.quo + (e->x.rem >= ey / 2);
    e->dy = ey;
    return true;
}

// Coverage of one pixel row, one cell per pixel column of the outline's box: the
// area left uncovered and the height covered, in grid units. As in cairo's spans,
// what lands left of the box counts only by its height and what lands right of it not
// at all (an edge's x at a sub-row's middle may lie a little beyond its ends).
struct Cell {
    std::int32_t uncovered;
    std::int32_t height;
};

struct Cells {
    int left = 0;
    int count = 0;
    int heightLeftOfBox = 0;
    int first = 0;  // the cells touched in this row: first..last
    int last = -1;
    Cell* cell = nullptr;
    std::vector<Cell> store;
    void Reset(int boxLeft, int boxCount) {
        left = boxLeft;
        count = boxCount;
        if (static_cast<int>(store.size()) < count) store.assign(static_cast<std::size_t>(count), Cell{0, 0});
        cell = store.data();
        Clear();
    }
    void Clear() {  // the cells themselves are cleared as their row is painted
        heightLeftOfBox = 0;
        first = count;
        last = -1;
    }
    // Marks columns x1..x2 as touched (callers add only within what they mark).
    void Touch(int x1, int x2) {
        first = std::min(first, std::max(x1 - left, 0));
        last = std::max(last, std::min(x2 - left, count - 1));
    }
    void Add(int x, int uncoveredArea, int coveredHeight) {
        const int i = x - left;
        if (i < 0) {
            heightLeftOfBox += coveredHeight;
        } else if (i < count) {
            cell[i].uncovered += uncoveredArea;
            cell[i].height += coveredHeight;
        }
    }
};

void AddSubSpan(Cells* cells, int x1, int x2) {
    if (x1 == x2) return;
    const int ix1 = x1 >> 8;
    const int fx1 = x1 & 255;
    const int ix2 = x2 >> 8;
    const int fx2 = x2 & 255;
    cells->Touch(ix1, ix2);
    if (ix1 != ix2) {
        cells->Add(ix1, 2 * fx1, 1);
        cells->Add(ix2, -2 * fx2, -1);
    } else {
        cells->Add(ix1, 2 * (fx1 - fx2), 0);
    }
}

// The area an edge covers in a whole pixel row, and the edge stepped to the next row.
void AddEdgeArea(Cells* cells, Edge* edge, int sign) {
    QuoRem x1 = edge->x;
    StepEdge(edge, edge->dxdyFull);
    QuoRem x2 = edge->x;
    if (edge->dy != 0) {
        // From the middle of the first sub-row back to the top of the row.
        x1.quo -= edge->dxdy.quo / 2;
        x1.rem -= edge->dxdy.rem / 2;
        Normalise(&x1, edge->dy);
        x2.quo -= edge->dxdy.quo / 2;
        x2.rem -= edge->dxdy.rem / 2;
        Normalise(&x2, edge->dy);
    }
    int ix1 = x1.quo >> 8;
    int fx1 = x1.quo & 255;
    int ix2 = x2.quo >> 8;
    int fx2 = x2.quo & 255;
    if (ix1 == ix2) {
        cells->Touch(ix1, ix1);
        cells->Add(ix1, sign * (fx1 + fx2) * kGridY, sign * kGridY);
        return;
    }
    if (ix2 < ix1) {
        std::swap(ix1, ix2);
        std::swap(fx1, fx2);
        std::swap(x1, x2);
    }
    cells->Touch(ix1, ix2);
    const std::int64_t dx = static_cast<std::int64_t>(x2.quo - x1.quo) * edge->dy + (x2.rem - x1.rem);
    std::int64_t t = static_cast<std::int64_t>(ix1 + 1) * kGridX * edge->dy;
    t -= static_cast<std::int64_t>(x1.quo) * edge->dy + x1.rem;
    t *= kGridY;
    QuoRem y = Divide(t, dx);
    cells->Add(ix1, sign * y.quo * (kGridX + fx1), sign * y.quo);
    int yLast = y.quo;
    int column = ix1 + 1;
    if (column < ix2) {
        const std::int64_t whole = static_cast<std::int64_t>(kGridY) * kGridX * edge->dy;
        const QuoRem step = Divide(whole, dx);
        do {
            y.quo += step.quo;
            y.rem += step.rem;
            if (y.rem >= dx) {
                ++y.quo;
                y.rem -= dx;
            }
            cells->Add(column, sign * (y.quo - yLast) * kGridX, sign * (y.quo - yLast));
            yLast = y.quo;
            ++column;
        } while (column != ix2);
    }
    cells->Add(ix2, sign * (kGridY - yLast) * fx2, sign * (kGridY - yLast));
}

// The colour over the pixel at coverage a (1..254), each channel
// src x a / 255 + dst x (255 - a) / 255 with cairo's rounding and saturation; the
// four channels ride in 16-bit lanes of one 64-bit word.
std::uint64_t Lanes(std::uint32_t v) {
    const std::uint64_t w = v;
    return (w & 0x00FF00FFu) | (w & 0xFF00FF00u) << 24;
}

std::uint64_t ScaleLanes(std::uint64_t v, std::uint64_t a) {
    const std::uint64_t t = v * a + 0x007F007F007F007Full;
    return ((t + ((t >> 8) & 0x00FF00FF00FF00FFull)) >> 8) & 0x00FF00FF00FF00FFull;
}

std::uint32_t Mix(std::uint64_t srcLanes, std::uint32_t a, std::uint32_t dst) {
    std::uint64_t t = ScaleLanes(srcLanes, a) + ScaleLanes(Lanes(dst), 255 - a);
    t |= 0x0100010001000100ull - ((t >> 8) & 0x00FF00FF00FF00FFull);
    t &= 0x00FF00FF00FF00FFull;
    return static_cast<std::uint32_t>(t) | static_cast<std::uint32_t>(t >> 24);
}

std::uint8_t Alpha(int area) {
    const int a = static_cast<std::int16_t>(area);
    return static_cast<std::uint8_t>((a + (a << 4) + 256) >> 9);
}

// A line's coverage: for each pixel row it touches, a run of alphas (0 where a
// column inside the run is left as it is). It depends on the geometry alone, so the
// same line drawn again (the map's network, frame after frame) is painted from it.
struct RowRun {
    int y;
    int x;
    int count;
    int offset;  // into Mask::alpha
};

struct Mask {
    std::vector<RowRun> rows;
    std::vector<std::uint8_t> alpha;
};

// One pixel row from its cells: coverage to alpha as cairo's a8 spans carry it.
// Columns without a cell of their own take the coverage running at them. The cells
// are left cleared for the next row.
void RecordRow(int y, Cells* cells, Mask* mask) {
    int cover = cells->heightLeftOfBox * kGridX * 2;
    const std::uint8_t leftAlpha = Alpha(cover);
    if (cells->first > cells->last) {
        if (leftAlpha != 0 && cells->count > 0) {
            mask->rows.push_back({y, cells->left, cells->count, static_cast<int>(mask->alpha.size())});
            mask->alpha.insert(mask->alpha.end(), static_cast<std::size_t>(cells->count), leftAlpha);
        }
        return;
    }
    const std::size_t offset = mask->alpha.size();
    const int from = leftAlpha != 0 ? 0 : cells->first;
    mask->alpha.insert(mask->alpha.end(), static_cast<std::size_t>(cells->first - from), leftAlpha);
    Cell* cell = cells->cell;
    for (int i = cells->first; i <= cells->last; ++i) {
        cover += cell[i].height * kGridX * 2;
        mask->alpha.push_back(Alpha(cover - cell[i].uncovered));
        cell[i] = Cell{0, 0};
    }
    const std::uint8_t rightAlpha = Alpha(cover);
    const int to = rightAlpha != 0 ? cells->count - 1 : cells->last;
    mask->alpha.insert(mask->alpha.end(), static_cast<std::size_t>(to - cells->last), rightAlpha);
    mask->rows.push_back({y, cells->left + from, to - from + 1, static_cast<int>(offset)});
}

// The colour over the pixels by the mask. The next row's pixels are a whole stride
// away: they are asked for ahead.
void PaintMask(const Mask& mask, std::uint32_t* pixels, int stride, std::uint32_t pixel) {
    const std::uint64_t lanes = Lanes(pixel);
    const std::size_t rowCount = mask.rows.size();
    for (std::size_t r = 0; r < rowCount; ++r) {
        const RowRun& run = mask.rows[r];
        if (r + 1 < rowCount) {
            const RowRun& below = mask.rows[r + 1];
            const std::uint32_t* p = pixels + static_cast<std::size_t>(below.y) * stride + below.x;
            for (int x = 0; x < below.count; x += 16) __builtin_prefetch(p + x, 1);
        }
        std::uint32_t* row = pixels + static_cast<std::size_t>(run.y) * stride + run.x;
        const std::uint8_t* alpha = mask.alpha.data() + run.offset;
        for (int i = 0; i < run.count; ++i) {
            const std::uint32_t a = alpha[i];
            if (a == 0xFF) {
                row[i] = pixel;
            } else if (a != 0) {
                row[i] = Mix(lanes, a, row[i]);
            }
        }
    }
}

// The active edges in the order of their cells (few: two on a convex outline).
void SortByCell(Edge** active, int count) {
    for (int i = 1; i < count; ++i) {
        Edge* e = active[i];
        int at = i;
        while (at > 0 && active[at - 1]->cell > e->cell) {
            active[at] = active[at - 1];
            --at;
        }
        active[at] = e;
    }
}

// One sub-row: the spans where the winding is not zero, then every edge a sub-row on.
void SubRow(Edge** active, int* activeCount, Cells* cells) {
    int count = *activeCount;
    if (count == 2) {
        const int a = active[0]->cell;
        const int b = active[1]->cell;
        if (active[0]->dir + active[1]->dir == 0) AddSubSpan(cells, std::min(a, b), std::max(a, b));
    } else if (count > 0) {
        SortByCell(active, count);
        int winding = 0;
        int xStart = 0;
        for (int k = 0; k < count; ++k) {
            if (winding == 0) xStart = active[k]->cell;
            winding += active[k]->dir;
            if (winding == 0) AddSubSpan(cells, xStart, active[k]->cell);
        }
    }
    int kept = 0;
    for (int k = 0; k < count; ++k) {
        Edge* e = active[k];
        if (--e->heightLeft > 0) {
            StepEdge(e, e->dxdy);
            active[kept++] = e;
        }
    }
    *activeCount = kept;
}

// The cell of an edge at the middle of the first sub-row of the next pixel row.
int NextRowCell(const Edge& e) {
    if (e.dy == 0) return e.cell;
    QuoRem x = e.x;
    x.quo += e.dxdyFull.quo;
    x.rem += e.dxdyFull.rem;
    Normalise(&x, e.dy);
    return x.quo + (x.rem >= e.dy / 2);
}

// Whether the row can be measured whole: every edge runs through it and their order
// stays the same at its foot.
bool WholeRow(Edge** active, int count) {
    SortByCell(active, count);
    int previous = std::numeric_limits<int>::min();
    for (int k = 0; k < count; ++k) {
        const Edge* e = active[k];
        if (e->heightLeft < kGridY) return false;
        const int cell = NextRowCell(*e);
        if (cell < previous) return false;
        previous = cell;
    }
    return true;
}

void FullRow(Edge** active, int* activeCount, Cells* cells) {
    const int count = *activeCount;
    int k = 0;
    while (k < count) {
        Edge* left = active[k];
        int winding = left->dir;
        int r = k + 1;
        for (;;) {
            if (r >= count) return;  // an outline that does not close
            winding += active[r]->dir;
            const int after = r + 1 < count ? active[r + 1]->cell : std::numeric_limits<int>::max();
            if (winding == 0 && after != active[r]->cell) break;
            StepEdge(active[r], active[r]->dxdyFull);
            ++r;
        }
        AddEdgeArea(cells, left, +1);
        AddEdgeArea(cells, active[r], -1);
        k = r + 1;
    }
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        active[i]->heightLeft -= kGridY;
        if (active[i]->heightLeft > 0) active[kept++] = active[i];
    }
    *activeCount = kept;
}

// The scan conversion, row by row: a row where an edge starts or ends, or where edges
// cross, is sampled at the middle of each of its 15 sub-rows; any other row is
// measured by area.
void FillEdges(Edge* edges, int edgeCount, Cells* cells, Mask* mask) {
    std::sort(edges, edges + edgeCount, [](const Edge& a, const Edge& b) { return a.top < b.top; });
    Edge* active[kEdgeMax];
    int activeCount = 0;
    int next = 0;
    int row = edges[0].top / kGridY;
    while (next < edgeCount || activeCount > 0) {
        const int rowTop = row * kGridY;
        if (activeCount == 0 && edges[next].top >= rowTop + kGridY) {
            row = edges[next].top / kGridY;
            continue;
        }
        bool startsInside = false;
        for (int k = next; k < edgeCount && edges[k].top < rowTop + kGridY; ++k) {
            if (edges[k].top > rowTop) startsInside = true;
        }
        while (next < edgeCount && edges[next].top == rowTop) active[activeCount++] = &edges[next++];
        cells->Clear();
        if (!startsInside && activeCount == 2 && active[0]->dir + active[1]->dir == 0 &&
            active[0]->heightLeft >= kGridY && active[1]->heightLeft >= kGridY) {
            // The common row: one edge on each side, both running through it.
            Edge* left = active[0];
            Edge* right = active[1];
            if (right->cell < left->cell) std::swap(left, right);
            if (NextRowCell(*left) <= NextRowCell(*right)) {
                AddEdgeArea(cells, left, +1);
                AddEdgeArea(cells, right, -1);
                left->heightLeft -= kGridY;
                right->heightLeft -= kGridY;
                activeCount = 0;
                if (left->heightLeft > 0) active[activeCount++] = left;
                if (right->heightLeft > 0) active[activeCount++] = right;
            } else {
                for (int sub = 0; sub < kGridY; ++sub) SubRow(active, &activeCount, cells);
            }
        } else if (!startsInside && WholeRow(active, activeCount)) {
            FullRow(active, &activeCount, cells);
        } else {
            for (int sub = 0; sub < kGridY; ++sub) {
                while (next < edgeCount && edges[next].top == rowTop + sub) active[activeCount++] = &edges[next++];
                SubRow(active, &activeCount, cells);
            }
        }
        RecordRow(row, cells, mask);
        ++row;
    }
}

// The masks of the lines drawn lately, by their geometry. When they hold too much,
// they are all dropped and gathered again.
struct MaskKey {
    Fixed x1, y1, x2, y2;
    std::uint64_t width;  // the bits of the double
    bool operator==(const MaskKey&) const = default;
};

struct MaskKeyHash {
    std::size_t operator()(const MaskKey& k) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::uint64_t v : {static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.x1)),
                                static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.y1)),
                                static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.x2)),
                                static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.y2)), k.width}) {
            h = (h ^ v) * 0x100000001B3ull;
            h ^= h >> 29;
        }
        return static_cast<std::size_t>(h);
    }
};

constexpr std::size_t kMaskBytesMax = 16u << 20;
constexpr std::size_t kMasksMax = 16384;

struct MaskCache {
    std::unordered_map<MaskKey, Mask, MaskKeyHash> masks;
    std::size_t bytes = 0;
};

// About how many pixels a row of the line spans: its width across plus its run
// along x per row.
double RowSpanGuess(double halfWidth, Point a, Point b, std::size_t rows) {
    const double run = std::fabs(b.x - a.x) / 256.0;
    return 2 * halfWidth + 3 + run / static_cast<double>(rows);
}

// The outline of the line, scan converted into a mask. False where the fill cannot
// take the line (too wide).
bool MakeMask(Point a, Point b, double halfWidth, Mask* mask) {
    // The pens of the last few widths (the map draws with two or three).
    struct CachedPen {
        double radius = -1.0;
        Pen pen;
    };
    thread_local CachedPen pens[4];
    thread_local int nextPen = 0;
    const Pen* found = nullptr;
    for (const CachedPen& c : pens) {
        if (c.radius == halfWidth) found = &c.pen;
    }
    if (found == nullptr) {
        CachedPen& c = pens[nextPen];
        nextPen = (nextPen + 1) % 4;
        c.radius = -1.0;
        if (!MakePen(halfWidth, &c.pen)) return false;
        c.radius = halfWidth;
        found = &c.pen;
    }
    const Pen& pen = *found;
    if (pen.count <= 1) return true;  // thinner than the tolerance: cairo draws nothing
    Outline outline;
    Contour contours[3];
    const int contourCount = BuildOutline(a, b, halfWidth, pen, &outline, contours);
    Edge edges[kEdgeMax];
    int edgeCount = 0;
    for (int c = 0; c < contourCount; ++c) {
        const int dir = c == 2 ? 1 : -1;
        for (int i = contours[c].first + 1; i < contours[c].last; ++i) {
            if (MakeEdge(outline.point[i - 1], outline.point[i], dir, &edges[edgeCount])) ++edgeCount;
        }
    }
    if (edgeCount == 0) return true;
    // The box cairo composites in: the ends of the edges, rounded outwards.
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    for (int i = 0; i < outline.count; ++i) {
        left = std::min(left, outline.point[i].x >> 8);
        right = std::max(right, (outline.point[i].x + 255) >> 8);
    }
    thread_local Cells cells;
    cells.Reset(left, right - left);
    int top = edges[0].top;
    int bottom = edges[0].top + edges[0].heightLeft;
    for (int k = 1; k < edgeCount; ++k) {
        top = std::min(top, edges[k].top);
        bottom = std::max(bottom, edges[k].top + edges[k].heightLeft);
    }
    const std::size_t rows = static_cast<std::size_t>((bottom - 1) / kGridY - top / kGridY + 1);
    const double across = RowSpanGuess(halfWidth, a, b, rows);
    mask->rows.reserve(rows);
    mask->alpha.reserve(static_cast<std::size_t>(across) * rows + 16);
    FillEdges(edges, edgeCount, &cells, mask);
    return true;
}

}  // namespace

bool KitFillSmoothLine(std::uint32_t* pixels, int width, int height, int stride, double x1, double y1, double x2,
                       double y2, double lineWidth, std::uint32_t pixel) {
    if (!(lineWidth > 0.0 && lineWidth <= kMaxWidth)) return false;
    const double halfWidth = lineWidth / 2.0;
    // Only lines well inside the target: near its border cairo cuts the outline to it.
    const double margin = halfWidth + 2.0;
    const double limit = 1 << 20;
    for (double v : {x1, y1, x2, y2}) {
        if (!(std::fabs(v) < limit)) return false;
    }
    if (std::min(x1, x2) - margin < 0 || std::min(y1, y2) - margin < 0 || std::max(x1, x2) + margin > width ||
        std::max(y1, y2) + margin > height) {
        return false;
    }
    const Point a{FixedFromDouble(x1), FixedFromDouble(y1)};
    const Point b{FixedFromDouble(x2), FixedFromDouble(y2)};
    thread_local MaskCache cache;
    const MaskKey key{a.x, a.y, b.x, b.y, std::bit_cast<std::uint64_t>(lineWidth)};
    auto found = cache.masks.find(key);
    if (found == cache.masks.end()) {
        Mask mask;
        if (!MakeMask(a, b, halfWidth, &mask)) return false;
        const std::size_t bytes = mask.alpha.size() + mask.rows.size() * sizeof(RowRun) + 64;
        if (cache.bytes + bytes > kMaskBytesMax || cache.masks.size() >= kMasksMax) {
            cache.masks.clear();
            cache.bytes = 0;
        }
        cache.bytes += bytes;
        found = cache.masks.emplace(key, std::move(mask)).first;
    }
    PaintMask(found->second, pixels, stride, pixel);
    return true;
}
