// Rasterising of figures and the drawing calls; PNG files of a surface.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <png.h>
#include "platform/src/gdi/GdiContext.h"
#include "platform/src/files/FileErrors.h"
#include "platform/src/files/PathText.h"
#include "platform/system/WinError.h"

namespace kqplatform::gdi {

namespace {

using Figure = std::vector<std::pair<double, double>>;

// Appends line points along the cubic from (x0, y0) through c[0] and c[1] to c[2]. The caller must
// have all three points of c in range.
void Bezier(std::vector<PathPoint>& out, double x0, double y0, const PathPoint* c) {
    // The length of the control polygon is an upper bound for the curve's length, so it sets the
    // step count without measuring the curve.
    double len = std::hypot(c[0].x - x0, c[0].y - y0) + std::hypot(c[1].x - c[0].x, c[1].y - c[0].y) +
                 std::hypot(c[2].x - c[1].x, c[2].y - c[1].y);
    // About two pixels a step: a length of 100 gives 50 steps, a length of 3 is raised to 2 steps
    // and one of 10000 is held at 256.
    int steps = std::clamp(static_cast<int>(len / 2), 2, 256);
    // Starting at 1 leaves out the start point, which the output already holds; the last step has
    // t = 1 and lands exactly on c[2].
    for (int i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps, u = 1 - t;
        double x = u * u * u * x0 + 3 * u * u * t * c[0].x + 3 * u * t * t * c[1].x + t * t * t * c[2].x;
        double y = u * u * u * y0 + 3 * u * u * t * c[0].y + 3 * u * t * t * c[1].y + t * t * t * c[2].y;
        out.push_back(PathPoint{x, y, PT_LINETO});
    }
}

}  // namespace

// The result holds moves and lines alone, each possibly flagged PT_CLOSEFIGURE, so later stages
// never meet a curve.
std::vector<PathPoint> Flatten(const std::vector<PathPoint>& path) {
    std::vector<PathPoint> out;
    for (size_t i = 0; i < path.size(); ++i) {
        BYTE t = path[i].type & ~PT_CLOSEFIGURE;
        // A curve needs its three points and a preceding point to start from; a Bezier point
        // without them falls to the other branch and becomes the end of a straight line.
        if (t == PT_BEZIERTO && i + 2 < path.size() && !out.empty()) {
            double x0 = out.back().x, y0 = out.back().y;
            Bezier(out, x0, y0, &path[i]);
            // With the loop's own increment this passes the whole triple: a curve at index 1 uses
            // points 1 to 3 and the loop goes on at 4.
            i += 2;
            // Here i names the triple's third point, whose close flag moves to the last line point
            // made from the curve.
            out.back().type |= path[i].type & PT_CLOSEFIGURE;
        } else {
            out.push_back(PathPoint{path[i].x, path[i].y, t == PT_MOVETO ? BYTE(PT_MOVETO) : BYTE(PT_LINETO)});
            out.back().type |= path[i].type & PT_CLOSEFIGURE;
        }
    }
    return out;
}

// Appends to both vectors in step, so closed[n] always speaks of figures[n]; they must come in
// with equal lengths, as FillAndStroke's empty ones do.
void FlattenToFigures(const std::vector<PathPoint>& path, std::vector<Figure>& figures, std::vector<bool>& closed) {
    for (const PathPoint& p : Flatten(path)) {
        // A new figure starts at a move, at the very first point, or at a point that follows a
        // closed figure.
        if ((p.type & ~PT_CLOSEFIGURE) == PT_MOVETO || figures.empty() || (closed.back() && figures.back().size() > 0)) {
            // Closing returns the pen to the figure's start, so a line after a close begins there:
            // move A, line B, line C with close, line D gives the figures A B C and A D.
            if ((p.type & ~PT_CLOSEFIGURE) != PT_MOVETO && !figures.empty())
                figures.push_back(Figure{figures.back().front()});
            else
                figures.emplace_back();
            closed.push_back(false);
        }
        figures.back().emplace_back(p.x, p.y);
        if (p.type & PT_CLOSEFIGURE) closed.back() = true;
    }
}

namespace {

// An edge of a figure between lines of constant v (rows; columns when
// across, x and y swapped), its lower end first.
struct Edge {
    // EdgesOf keeps v0 < v1 strictly, which ScanLines needs for its division.
    double u0, v0, u1, v1;
    // +1 if the figure runs towards greater v along this edge, -1 if the ends were swapped; the
    // winding count adds these up.
    int dir;
};

// The index wraps round, so the last point is joined to the first whether or not the figure was
// closed: filling treats every figure as closed.
std::vector<Edge> EdgesOf(const std::vector<Figure>& figures, bool across) {
    std::vector<Edge> edges;
    for (const Figure& f : figures) {
        for (size_t i = 0; i < f.size(); ++i) {
            auto a = f[i], b = f[(i + 1) % f.size()];
            if (across) {
                std::swap(a.first, a.second);
                std::swap(b.first, b.second);
            }
            // An edge lying along a line crosses no line centre and would divide by zero in
            // ScanLines. This also drops the single edge of a one-point figure.
            if (a.second == b.second) continue;
            int dir = a.second < b.second ? 1 : -1;
            if (dir < 0) std::swap(a, b);
            edges.push_back(Edge{a.first, a.second, b.first, b.second, dir});
        }
    }
    return edges;
}

// A pixel index of a coordinate, kept within [lo, hi] before it is an int.
int PixelIndex(double value, int lo, int hi) {
    // Converting a double beyond int's range is undefined, so the clamp must come first. Callers
    // pass an exclusive end as hi and may get hi itself back.
    return static_cast<int>(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi)));
}

// Calls visit(v, crossings) for every line v in [first, last) that edges
// cross at v + 0.5; the crossings (u, direction) sorted. Only the edges
// spanning a line are looked at.
template <typename Visit>
void ScanLines(std::vector<Edge> edges, int first, int last, Visit&& visit) {
    // The edges come by value because they are sorted here; active then holds indexes into the
    // sorted vector.
    if (edges.empty() || first >= last) return;
    // With the lowest starts first, next moves forward through the edges once and never has to
    // look back.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.v0 < b.v0; });
    first = std::max(first, PixelIndex(std::floor(edges.front().v0), first, last));
    std::vector<size_t> active;
    std::vector<std::pair<double, int>> us;
    size_t next = 0;
    for (int v = first; v < last; ++v) {
        const double cv = v + 0.5;
        while (next < edges.size() && edges[next].v0 <= cv) active.push_back(next++);
        active.erase(std::remove_if(active.begin(), active.end(), [&](size_t e) { return edges[e].v1 <= cv; }),
                     active.end());
        // No edge here may be just a gap between separate figures, so the scan stops only when no
        // edges are left to start.
        if (active.empty()) {
            if (next == edges.size()) return;
            continue;
        }
        us.clear();
        for (size_t i : active) {
            const Edge& e = edges[i];
            us.emplace_back(e.u0 + (cv - e.v0) * (e.u1 - e.u0) / (e.v1 - e.v0), e.dir);
        }
        // Visitors pair neighbouring crossings into spans, so they must come in order of u.
        std::sort(us.begin(), us.end());
        visit(v, us);
    }
}

}  // namespace

// Sets mask cells and never clears them, so several calls on one mask add up to a union. That is
// how StrokePolylines joins its pieces.
void FillPolygons(Mask& mask, const std::vector<Figure>& figures, bool winding) {
    const int left = mask.left, right = mask.left + mask.width;
    // The line range and the clamped column range are both the mask's own, so At is never asked
    // for a cell outside it, however far the figures reach.
    ScanLines(EdgesOf(figures, false), mask.top, mask.top + mask.height,
              [&](int y, const std::vector<std::pair<double, int>>& xs) {
                  int count = 0;
                  for (size_t i = 0; i + 1 < xs.size(); ++i) {
                      // Winding adds directions and alternate flips between 0 and 1. Across two
                      // nested squares drawn the same way, winding counts 1, 2, 1 and fills the
                      // middle, while alternate counts 1, 0, 1 and leaves a hole.
                      count = winding ? count + xs[i].second : count ^ 1;
                      if (count == 0) continue;
                      // Pixels whose centres lie inside the span.
                      int a = PixelIndex(std::ceil(xs[i].first - 0.5), left, right);
                      // The same rounding at both ends makes spans half-open: 1.2 to 3.7 sets
                      // pixels 1, 2 and 3, whose centres are 1.5, 2.5 and 3.5. Spans that meet at
                      // a point neither overlap nor leave a gap.
                      int b = PixelIndex(std::ceil(xs[i + 1].first - 0.5), left, right);
                      for (int x = a; x < b; ++x) mask.At(x, y) = 1;
                  }
              });
}

// Text: pixel centres as FillPolygons, then the glyph rasteriser's dropout
// rule in both directions: a span of a stem or bar thinner than a pixel that
// holds no pixel centre sets the pixel under its middle, so thin strokes of
// small text never vanish.
void FillGlyphs(Mask& mask, const std::vector<Figure>& figures) {
    FillPolygons(mask, figures, true);
    // The pass over rows finds upright stems that are too thin; the pass over columns, with x and
    // y swapped, finds thin level bars.
    for (bool across : {false, true}) {
        const int first = across ? mask.left : mask.top, last = first + (across ? mask.width : mask.height);
        const int lo = across ? mask.top : mask.left, hi = lo + (across ? mask.height : mask.width);
        ScanLines(EdgesOf(figures, across), first, last, [&](int v, const std::vector<std::pair<double, int>>& us) {
            int count = 0;
            for (size_t i = 0; i + 1 < us.size(); ++i) {
                count += us[i].second;
                if (count == 0) continue;
                const double a = us[i].first, b = us[i + 1].first;
                // If both ends round to the same pixel index, the span missed every centre: 2.6 to
                // 3.3 gives 3 and 3, and its middle 2.95 then sets pixel 2.
                if (std::ceil(a - 0.5) < std::ceil(b - 0.5)) continue;  // a centre lies inside
                const double middle = std::floor((a + b) / 2);
                // Compared as doubles before the conversion to int. A middle outside the mask is
                // dropped, not clamped, since clamping would draw stray pixels along the mask's
                // border.
                if (!(middle >= lo && middle < hi)) continue;
                const int u = static_cast<int>(middle);
                (across ? mask.At(v, u) : mask.At(u, v)) = 1;
            }
        });
    }
}

void StrokePolylines(Mask& mask, const std::vector<Figure>& lines, bool, const std::vector<bool>& closedFlags,
                     double width) {
    // Half the pen's width, at least half a pixel, so widths of 0 and 1 both give a line one pixel
    // wide.
    double h = std::max(width, 1.0) / 2;
    for (size_t n = 0; n < lines.size(); ++n) {
        // A pen is centred on the pixels its points name.
        Figure f = lines[n];
        // With a width of 3, a level line at y = 7 gets the centre 7.5 and reaches from 6 to 9,
        // which sets rows 6, 7 and 8.
        for (auto& p : f) {
            p.first += 0.5;
            p.second += 0.5;
        }
        size_t count = f.size();
        // A closed figure has one more segment, back to its start: three points give 3 segments
        // closed and 2 open. The test for zero keeps count - 1 from wrapping round.
        size_t segments = closedFlags[n] ? count : (count > 0 ? count - 1 : 0);
        for (size_t i = 0; i < segments; ++i) {
            auto a = f[i], b = f[(i + 1) % count];
            double dx = b.first - a.first, dy = b.second - a.second, len = std::hypot(dx, dy);
            double nx = 0, ny = 0;
            // (nx, ny) is the segment's perpendicular of length h, used to offset both ends to
            // either side. A segment of no length has no direction and gets no quadrilateral.
            if (len > 0) {
                nx = -dy / len * h;
                ny = dx / len * h;
            }
            if (len > 0)
                FillPolygons(mask,
                             {{{a.first + nx, a.second + ny},
                               {b.first + nx, b.second + ny},
                               {b.first - nx, b.second - ny},
                               {a.first - nx, a.second - ny}}},
                             true);
            // A twelve-sided disc at the segment's end fills the wedge that two quadrilaterals
            // leave open at a corner. One-pixel pens have no such wedge worth filling.
            if (h > 0.5) {
                Figure disc;
                for (int k = 0; k < 12; ++k)
                    disc.emplace_back(b.first + h * std::cos(k * M_PI / 6), b.second + h * std::sin(k * M_PI / 6));
                FillPolygons(mask, {disc}, true);
            }
        }
    }
}

// With a null brush the plain colour is used, as for pens; otherwise the brush decides and colour
// is ignored.
void PaintMask(Dc& dc, Surface& surface, const Mask& mask, const Brush* brush, COLORREF colour, int rop2) {
    const RECT clip = ClipArea(dc, surface);
    // The loops run over the overlap of clip and mask, so neither the mask nor the surface is read
    // outside its bounds.
    const int left = std::max<int>(clip.left, mask.left), right = std::min<int>(clip.right, mask.left + mask.width);
    const int top = std::max<int>(clip.top, mask.top), bottom = std::min<int>(clip.bottom, mask.top + mask.height);
    uint32_t solid = ToPixel(colour);
    uint32_t fore = ToPixel(dc.state.textColour), back = ToPixel(dc.state.bkColour);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            if (!mask.At(x, y)) continue;
            uint32_t p = solid;
            if (brush && brush->style == BS_PATTERN)
                p = (brush->pattern[y & 7] & (0x80 >> (x & 7))) ? back : fore;
            else if (brush)
                p = ToPixel(brush->colour);
            uint32_t& d = surface.pixels[static_cast<size_t>(y) * surface.width + x];
            // R2_MASKPEN ANDs the new pixel with the one already there; every other mode
            // overwrites it.
            d = rop2 == R2_MASKPEN ? (d & p) : p;
        }
}

// The pixels of a device rectangle, cut to the clip, painted as PaintMask
// paints them.
void FillDeviceRect(Dc& dc, Surface& surface, const RECT& rect, const Brush& brush) {
    // There is no mask and no rop2 here: each pixel of the clipped rectangle is painted.
    const RECT clip = ClipArea(dc, surface);
    const LONG left = std::max(rect.left, clip.left), right = std::min(rect.right, clip.right);
    const LONG top = std::max(rect.top, clip.top), bottom = std::min(rect.bottom, clip.bottom);
    if (left >= right || top >= bottom) return;
    if (brush.style != BS_PATTERN) {
        FillPixels(surface, left, top, right, bottom, ToPixel(brush.colour));
        return;
    }
    const uint32_t fore = ToPixel(dc.state.textColour), back = ToPixel(dc.state.bkColour);
    for (LONG y = top; y < bottom; ++y) {
        uint32_t* row = &surface.pixels[static_cast<size_t>(y) * surface.width];
        // The pattern is fixed to the surface's origin, not the rectangle's, so neighbouring fills
        // join without a seam. Column 10 uses bit 0x80 >> 2 = 0x20; a set bit takes the background
        // colour, a clear one the text colour.
        const uint8_t bits = brush.pattern[y & 7];
        for (LONG x = left; x < right; ++x) row[x] = (bits & (0x80 >> (x & 7))) ? back : fore;
    }
}

Mask MaskFor(const Surface& s) {
    Mask m;
    m.width = s.width;
    m.height = s.height;
    m.bits.assign(static_cast<size_t>(s.width) * s.height, 0);
    return m;
}

Mask MaskAround(const std::vector<Figure>& figures, double margin, const Surface& s) {
    // Stays empty when the figures hold no points, which yields a mask of no cells that fills and
    // paints nothing.
    RECT window{0, 0, 0, 0};
    bool first = true;
    for (const Figure& f : figures)
        for (const auto& [x, y] : f) {
            // Right and bottom are exclusive, hence the extra 1 and the limit at the full size.
            // With margin 1, x = 10.2 gives columns 9 up to 13; x = 150 on a surface 100 wide
            // gives 100 on both sides, so no columns.
            const RECT point{PixelIndex(std::floor(x - margin), 0, s.width),
                             PixelIndex(std::floor(y - margin), 0, s.height),
                             PixelIndex(std::ceil(x + margin) + 1, 0, s.width),
                             PixelIndex(std::ceil(y + margin) + 1, 0, s.height)};
            // The first point replaces the window instead of joining it; otherwise each mask would
            // stretch to the surface's corner (0, 0).
            window = first ? point
                           : RECT{std::min(window.left, point.left), std::min(window.top, point.top),
                                  std::max(window.right, point.right), std::max(window.bottom, point.bottom)};
            first = false;
        }
    return MaskOver(window);
}

Mask MaskOver(const RECT& window) {
    Mask m;
    m.left = window.left;
    m.top = window.top;
    // An inverted window becomes an empty mask instead of a huge allocation.
    m.width = std::max<int>(0, window.right - window.left);
    m.height = std::max<int>(0, window.bottom - window.top);
    m.bits.assign(static_cast<size_t>(m.width) * m.height, 0);
    return m;
}

}  // namespace kqplatform::gdi

using namespace kqplatform::gdi;

namespace {

// Takes points already in device units. The inside is painted first and the outline over it, so
// the pen stays visible where the two overlap.
BOOL FillAndStroke(HDC hdc, const std::vector<PathPoint>& path, bool fill, bool stroke) {
    // RoundRect calls DrawPath while it holds the lock itself, so this lock must be one that the
    // same thread can take again.
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    // When PrintShape returns false, the shape goes on to be drawn as pixels below.
    if (PrintsVectors(*dc) && PrintShape(*dc, path, fill, stroke)) return TRUE;
    Surface* surface = Target(*dc);
    if (surface == nullptr) return FALSE;
    std::vector<std::vector<std::pair<double, double>>> figures;
    std::vector<bool> closed;
    FlattenToFigures(path, figures, closed);
    auto* brush = static_cast<Brush*>(dc->state.brush.get());
    if (fill && brush->style != BS_NULL) {
        Mask m = MaskAround(figures, 1, *surface);
        FillPolygons(m, figures, dc->state.fillMode == WINDING);
        PaintMask(*dc, *surface, m, brush, brush->colour, dc->state.rop2);
    }
    auto* pen = static_cast<Pen*>(dc->state.pen.get());
    if (stroke && pen->style != PS_NULL) {
        std::vector<bool> closedFlags = closed;
        // A filled shape is outlined all the way round, even if its path was left open.
        if (fill) closedFlags.assign(closed.size(), true);
        // Pens up to one pixel wide are drawn step by step with their dash pattern; wider ones are
        // drawn solid, as filled areas.
        if (IsCosmeticPen(*pen)) {
            StrokeCosmetic(*dc, *surface, figures, closedFlags, *pen);
            return TRUE;
        }
        // The mask must hold everything the pen covers beyond the points: half its width plus 2
        // for the half-pixel shift and rounding. A width of 5 gives a margin of 4.5.
        Mask m = MaskAround(figures, std::max(pen->width, 1) / 2.0 + 2, *surface);
        StrokePolylines(m, figures, false, closedFlags, pen->width);
        PaintMask(*dc, *surface, m, nullptr, pen->colour, dc->state.rop2);
    }
    return TRUE;
}

// Despite the name the result is in device units: each logical point goes through ToDevice, the
// first point typed as first and the others as rest.
std::vector<PathPoint> Logical(const DcState& s, const POINT* points, int count, BYTE first, BYTE rest) {
    std::vector<PathPoint> out;
    for (int i = 0; i < count; ++i) {
        double x, y;
        ToDevice(s, points[i].x, points[i].y, x, y);
        out.push_back(PathPoint{x, y, i == 0 ? first : rest});
    }
    return out;
}

}  // namespace

namespace kqplatform::gdi {
// Figures go to the open path, or are drawn now.
BOOL AddOrDraw(HDC hdc, std::vector<PathPoint> points, bool fill, bool stroke) {
    {
        // The inner block gives the lock back before drawing; FillAndStroke takes it again and
        // looks up the handle afresh.
        auto guard = Lock();
        Dc* dc = FindDc(hdc);
        if (dc == nullptr) return FALSE;
        if (dc->pathOpen) {
            dc->path.insert(dc->path.end(), points.begin(), points.end());
            return TRUE;
        }
    }
    return FillAndStroke(hdc, points, fill, stroke);
}
// Draws at once even while a path is open, unlike AddOrDraw; callers such as RoundRect deal with
// the open path themselves.
BOOL DrawPath(HDC hdc, const std::vector<PathPoint>& path, bool fill, bool stroke) {
    return FillAndStroke(hdc, path, fill, stroke);
}
}  // namespace kqplatform::gdi

COLORREF GetPixel(HDC hdc, int x, int y) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return CLR_INVALID;
    double dx, dy;
    ToDevice(dc->state, x, y, dx, dy);
    int px = static_cast<int>(std::lround(dx)), py = static_cast<int>(std::lround(dy));
    const Surface* s = dc->kind == DcKind::Memory ? &static_cast<Bitmap*>(dc->state.bitmap.get())->surface
                                                   : dc->raster.get();
    // A context with no pixels of its own reads as white paper inside its area.
    if (s == nullptr) return (px >= 0 && py >= 0 && px < dc->width && py < dc->height) ? RGB(255, 255, 255) : CLR_INVALID;
    if (px < 0 || py < 0 || px >= s->width || py >= s->height) return CLR_INVALID;
    const RECT& v = dc->viewBounds;
    if (dc->view && (px < v.left || py < v.top || px >= v.right || py >= v.bottom)) return CLR_INVALID;
    return ToColor(s->pixels[static_cast<size_t>(py) * s->width + px]);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return CLR_INVALID;
    Surface* s = Target(*dc);
    double dx, dy;
    ToDevice(dc->state, x, y, dx, dy);
    int px = static_cast<int>(std::lround(dx)), py = static_cast<int>(std::lround(dy));
    if (s == nullptr || px < 0 || py < 0 || px >= s->width || py >= s->height) return CLR_INVALID;
    const RECT& c = dc->state.clip;
    if (dc->state.clipped && (px < c.left || py < c.top || px >= c.right || py >= c.bottom)) return CLR_INVALID;
    s->pixels[static_cast<size_t>(py) * s->width + px] = ToPixel(colour);
    // The high byte is dropped, so a successful result cannot be mistaken for CLR_INVALID.
    return colour & 0xFFFFFF;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    if (previous) {
        double lx, ly;
        // The position is kept in device units, so the old one is given in the mapping now in
        // force. It must be read before ToDevice overwrites it below.
        ToLogical(dc->state, dc->state.curX, dc->state.curY, lx, ly);
        *previous = POINT{static_cast<LONG>(std::lround(lx)), static_cast<LONG>(std::lround(ly))};
    }
    ToDevice(dc->state, x, y, dc->state.curX, dc->state.curY);
    if (dc->pathOpen) dc->path.push_back(PathPoint{dc->state.curX, dc->state.curY, PT_MOVETO});
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    std::vector<PathPoint> points;
    {
        auto guard = Lock();
        Dc* dc = FindDc(hdc);
        if (dc == nullptr) return FALSE;
        double nx, ny;
        ToDevice(dc->state, x, y, nx, ny);
        // Drawn at once, the line needs the current position as its start; an open path gets just
        // the new end point. This must run before curX and curY change.
        if (!dc->pathOpen) points.push_back(PathPoint{dc->state.curX, dc->state.curY, PT_MOVETO});
        points.push_back(PathPoint{nx, ny, PT_LINETO});
        dc->state.curX = nx;
        dc->state.curY = ny;
    }
    return AddOrDraw(hdc, points, false, true);
}

BOOL PolyBezierTo(HDC hdc, const POINT* points, DWORD count) {
    // Each curve takes two control points and an end point. A count of 0 passes and leaves the
    // current position where it was.
    if (points == nullptr || count % 3 != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<PathPoint> out;
    {
        auto guard = Lock();
        Dc* dc = FindDc(hdc);
        if (dc == nullptr) return FALSE;
        if (!dc->pathOpen) out.push_back(PathPoint{dc->state.curX, dc->state.curY, PT_MOVETO});
        auto rest = Logical(dc->state, points, static_cast<int>(count), PT_BEZIERTO, PT_BEZIERTO);
        out.insert(out.end(), rest.begin(), rest.end());
        if (!rest.empty()) {
            dc->state.curX = rest.back().x;
            dc->state.curY = rest.back().y;
        }
    }
    return AddOrDraw(hdc, out, false, true);
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    // At least two points are required, which also makes out.back() valid below.
    if (points == nullptr || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<PathPoint> out;
    {
        auto guard = Lock();
        Dc* dc = FindDc(hdc);
        if (dc == nullptr) return FALSE;
        out = Logical(dc->state, points, count, PT_MOVETO, PT_LINETO);
        out.back().type |= PT_CLOSEFIGURE;
    }
    return AddOrDraw(hdc, out, true, true);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    // GDI leaves the right and bottom edges out of the filled area.
    POINT p[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    // For (10, 10, 20, 15) the corners are (10, 10) and (19, 14). Without scaling, the fill covers
    // columns 10 to 18 and a one-pixel pen draws column 19.
    return Polygon(hdc, p, 4);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH handle) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    auto object = FindObject(handle);
    // The kind is checked before the cast, since a handle may name another sort of object, such as
    // a pen.
    if (dc == nullptr || rect == nullptr || !object || object->kind != Kind::Brush) return 0;
    auto* solid = static_cast<Brush*>(object.get());
    // Views, patterned or null brushes and GM_ADVANCED contexts take the longer way through
    // ToDeviceRect and FillDeviceRect.
    if (!dc->view && solid->style == BS_SOLID && dc->state.graphicsMode != GM_ADVANCED) {
        // A solid rectangle is filled in place, not through a mask of the surface.
        if (!PrintsVectors(*dc) && Target(*dc) == nullptr) return 0;
        FillSolid(*dc, *rect, solid->colour);
        return 1;
    }
    Surface* s = Target(*dc);
    if (s == nullptr) return 0;
    auto* brush = static_cast<Brush*>(object.get());
    // A null brush paints nothing, yet the call still succeeds.
    if (brush->style != BS_NULL) FillDeviceRect(*dc, *s, ToDeviceRect(dc->state, *rect), *brush);
    return 1;
}

BOOL PlatformGdiHasRaster(HDC hdc) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    // Looks at the raster as it stands and does not call Target.
    return dc->kind == DcKind::Memory || dc->raster != nullptr;
}

namespace {

// Writes surface into out as an 8-bit RGB PNG; false when libpng reports an
// error. libpng reports errors by longjmp back to the setjmp here, so this
// frame holds nothing that is changed after the setjmp and nothing with a
// destructor: every local is set before it, the row buffer belongs to the
// caller, and the write structures are freed by the caller as well.
// libpng's failures end the encoding silently; the caller says why.
void PngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Passing an empty handler replaces libpng's default one, which prints warnings to stderr.
void PngWarned(png_structp, png_const_charp) {}

// row must hold three bytes for each pixel of a line and is reused for every line.
bool EncodePng(png_structp png, png_infop info, FILE* out, const Surface& surface, png_byte* row) {
    // An error in any libpng call below comes back here with a non-zero value and ends the
    // encoding.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, out);
    png_set_IHDR(png, info, surface.width, surface.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            uint32_t p = surface.pixels[static_cast<size_t>(y) * surface.width + x];
            // PNG wants red, green, blue in that byte order: the pixel 0x336699 is written as
            // 0x33, 0x66, 0x99.
            row[x * 3] = (p >> 16) & 0xFF;
            row[x * 3 + 1] = (p >> 8) & 0xFF;
            row[x * 3 + 2] = p & 0xFF;
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

namespace kqplatform::gdi {
// The picture whole, or no file and the cause as the last error: a short
// write or a failed close (its buffered bytes lost) removes the file.
bool WritePng(const Surface& surface, const std::string& file) {
    // Leaves before a file is created, and without setting the last error.
    if (surface.width == 0) return false;
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        SetLastError(kqplatform::ErrorForPath(errno, file));
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    // Stays the cause if libpng could not allocate its structures and encoding never began.
    int cause = ENOMEM;
    if (info != nullptr) {
        std::vector<png_byte> row(static_cast<size_t>(surface.width) * 3);
        // Cleared so that an old errno is not reported as the reason for a failed encoding.
        errno = 0;
        written = EncodePng(png, info, out, surface, row.data());
        cause = errno;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    // The close always happens, even after a failure, but its errno counts only if the encoding
    // had succeeded; an earlier cause is kept.
    if (std::fclose(out) != 0 && written) {
        written = false;
        cause = errno;
    }
    if (!written) {
        std::remove(file.c_str());
        // libpng can fail without setting errno; the cause is then 0 and is reported as EIO, so a
        // failure never carries a success code.
        SetLastError(kqplatform::ErrorFromErrno(cause != 0 ? cause : EIO));
    }
    return written;
}
}  // namespace kqplatform::gdi

BOOL PlatformGdiWritePng(HDC hdc, LPCWSTR path) {
    // Held until the file is written, so other calls that take the lock cannot change the pixels
    // midway.
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr || path == nullptr) return FALSE;
    const Surface* s = dc->kind == DcKind::Memory ? &static_cast<Bitmap*>(dc->state.bitmap.get())->surface
                                                   : dc->raster.get();
    if (s == nullptr || s->width == 0) return FALSE;
    return WritePng(*s, kqplatform::NarrowPath(kqplatform::WideFrom(path))) ? TRUE : FALSE;
}

// The outputs are written after the whole image has been decoded, so a failed read leaves the
// caller's values untouched.
BOOL PlatformGdiReadPng(LPCWSTR path, int* width, int* height, std::vector<COLORREF>* pixels) {
    if (path == nullptr || width == nullptr || height == nullptr || pixels == nullptr) return FALSE;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::string file = kqplatform::NarrowPath(kqplatform::WideFrom(path));
    if (!png_image_begin_read_from_file(&image, file.c_str())) return FALSE;
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer from it; libpng converts grey,
    // palette or 16-bit files to these three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> data(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, data.data(), 0, nullptr)) {
        png_image_free(&image);
        return FALSE;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    // Rows follow one another from the top without padding: pixel (x, y) is at y * width + x.
    pixels->resize(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < pixels->size(); ++i)
        (*pixels)[i] = RGB(data[i * 3], data[i * 3 + 1], data[i * 3 + 2]);
    return TRUE;
}
