// Shapes and lines of the user interface's drawing: one-pixel (and dotted)
// lines, rounded rectangles, 3-D edges and focus rectangles.
#include <algorithm>
#include <cmath>
#include <vector>
#include "platform/src/gdi/GdiContext.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::gdi {
BOOL DrawPath(HDC hdc, const std::vector<PathPoint>& path, bool fill, bool stroke);

namespace {

using Figure = std::vector<std::pair<double, double>>;

// The lengths of a pen's dashes and gaps, in pixels, dash first.
std::vector<int> PatternOf(int style) { return style == PS_DOT ? std::vector<int>{3, 3} : std::vector<int>{1}; }

// The pixels of one line from a to b without b, one per step of its longer
// axis: step k of n visits (a + k (b - a) / n) rounded, with k. Only the
// steps that can land on a width x height surface are visited.
template <typename Visit>
void LinePixels(long x0, long y0, long x1, long y1, int width, int height, Visit visit) {
    const long dx = x1 - x0, dy = y1 - y0;
    const long n = std::max(std::labs(dx), std::labs(dy));
    double first = 0, last = static_cast<double>(n);
    // The steps whose position along one axis lies on the surface.
    auto keep = [&](long start, long delta, int size) {
        if (delta == 0) {
            if (start < 0 || start >= size) last = -1;
            return;
        }
        double t0 = (-0.5 - start) * n / delta, t1 = (size - 0.5 - start) * n / delta;
        first = std::max(first, std::min(t0, t1));
        last = std::min(last, std::max(t0, t1));
    };
    keep(x0, dx, width);
    keep(y0, dy, height);
    if (last < first) return;
    const long from = std::max(0L, static_cast<long>(std::floor(first)) - 1);
    const long to = std::min(n, static_cast<long>(std::ceil(last)) + 1);
    for (long k = from; k < to; ++k)
        visit(x0 + static_cast<long>(std::floor(static_cast<double>(k) * dx / n + 0.5)),
              y0 + static_cast<long>(std::floor(static_cast<double>(k) * dy / n + 0.5)), k);
}

}  // namespace

bool IsCosmeticPen(const Pen& pen) { return pen.style != PS_NULL && pen.width <= 1; }

void StrokeCosmetic(Dc& dc, Surface& surface, const std::vector<Figure>& figures, const std::vector<bool>& closedFlags,
                    const Pen& pen) {
    const std::vector<int> pattern = PatternOf(pen.style);
    int period = 0;
    for (int length : pattern) period += length;
    Mask dashes = MaskAround(figures, 1, surface), gaps = MaskAround(figures, 1, surface);
    // The pattern runs on from line to line and figure to figure of one call.
    long start = 0;
    auto visit = [&](long x, long y, long step) {
        // The masks lie inside the surface and hold every pixel of the lines.
        if (x < dashes.left || y < dashes.top || x >= dashes.left + dashes.width || y >= dashes.top + dashes.height)
            return;
        int at = static_cast<int>((start + step) % period);
        bool dash = true;
        for (int length : pattern) {
            if (at < length) break;
            at -= length;
            dash = !dash;
        }
        (dash ? dashes : gaps).At(static_cast<int>(x), static_cast<int>(y)) = 1;
    };
    for (size_t n = 0; n < figures.size(); ++n) {
        const Figure& f = figures[n];
        if (f.empty()) continue;
        size_t segments = closedFlags[n] ? f.size() : f.size() - 1;
        for (size_t i = 0; i < segments; ++i) {
            const auto& a = f[i];
            const auto& b = f[(i + 1) % f.size()];
            const long ax = std::lround(a.first), ay = std::lround(a.second);
            const long bx = std::lround(b.first), by = std::lround(b.second);
            LinePixels(ax, ay, bx, by, surface.width, surface.height, visit);
            start = (start + std::max(std::labs(bx - ax), std::labs(by - ay))) % period;
        }
    }
    PaintMask(dc, surface, dashes, nullptr, pen.colour, dc.state.rop2);
    if (dc.state.bkMode == OPAQUE) PaintMask(dc, surface, gaps, nullptr, dc.state.bkColour, dc.state.rop2);
}

}  // namespace kqplatform::gdi

using namespace kqplatform::gdi;

namespace {

// The outline of a rounded rectangle through the pixels it frames, clockwise
// from the top edge: right and bottom are the last column and row; each
// corner a quarter of an ellipse of radii (width / 2, height / 2), one point
// per row, rounded to whole pixels.
std::vector<POINT> RoundOutline(int left, int top, int right, int bottom, int width, int height) {
    const double a = width / 2.0, b = height / 2.0;
    const int rows = static_cast<int>(std::lround(b));
    std::vector<LONG> inset;  // the corner's inset at each row from the top or bottom
    for (int dy = 0; dy <= rows; ++dy) {
        double t = std::clamp((b - dy) / b, 0.0, 1.0);
        inset.push_back(static_cast<LONG>(std::lround(a - a * std::sqrt(1 - t * t))));
    }
    std::vector<POINT> points;
    auto add = [&](LONG x, LONG y) {
        if (points.empty() || points.back().x != x || points.back().y != y) points.push_back(POINT{x, y});
    };
    for (int dy = 0; dy <= rows; ++dy) add(right - inset[dy], top + dy);
    for (int dy = rows; dy >= 0; --dy) add(right - inset[dy], bottom - dy);
    for (int dy = 0; dy <= rows; ++dy) add(left + inset[dy], bottom - dy);
    for (int dy = rows; dy >= 0; --dy) add(left + inset[dy], top + dy);
    while (points.size() > 1 && points.back().x == points.front().x && points.back().y == points.front().y)
        points.pop_back();
    return points;
}

struct EdgeBorder {
    int light;  // system colour index of the top and left line
    int dark;   // of the bottom and right line
};

// The border of one level (0 outer, 1 inner) of an edge; false when absent.
bool BorderOf(UINT edge, int level, EdgeBorder& border) {
    UINT bits = (edge >> (level * 2)) & 3u;
    if (bits != 1 && bits != 2) return false;
    const bool raised = bits == 1;
    if (level == 0)
        border = raised ? EdgeBorder{COLOR_3DLIGHT, COLOR_3DDKSHADOW} : EdgeBorder{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
    else
        border = raised ? EdgeBorder{COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW} : EdgeBorder{COLOR_3DDKSHADOW, COLOR_3DLIGHT};
    return true;
}

}  // namespace

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    width = std::min(width, right - left);
    height = std::min(height, bottom - top);
    if (width < 2 || height < 2) return Rectangle(hdc, left, top, right, bottom);
    std::vector<POINT> outline = RoundOutline(left, top, right - 1, bottom - 1, width, height);
    std::vector<PathPoint> path;
    {
        auto guard = Lock();
        Dc* dc = FindDc(hdc);
        if (dc == nullptr) return FALSE;
        for (size_t i = 0; i < outline.size(); ++i) {
            double x, y;
            ToDevice(dc->state, outline[i].x, outline[i].y, x, y);
            path.push_back(PathPoint{x, y, static_cast<BYTE>(i == 0 ? PT_MOVETO : PT_LINETO)});
        }
        path.back().type |= PT_CLOSEFIGURE;
        if (dc->pathOpen) {
            dc->path.insert(dc->path.end(), path.begin(), path.end());
            return TRUE;
        }
        if (PrintsVectors(*dc)) return DrawPath(hdc, path, true, true);
        // The inside: the pixels whose centres the outline encloses (the
        // outline's own right and bottom pixels left out, as Rectangle does).
        auto* brush = static_cast<Brush*>(dc->state.brush.get());
        Surface* surface = Target(*dc);
        if (surface == nullptr) return FALSE;
        if (brush->style != BS_NULL) {
            Figure inside;
            for (const PathPoint& p : path) inside.emplace_back(p.x + 0.5, p.y + 0.5);
            Mask mask = MaskAround({inside}, 1, *surface);
            FillPolygons(mask, {inside}, true);
            PaintMask(*dc, *surface, mask, brush, brush->colour, dc->state.rop2);
        }
    }
    return DrawPath(hdc, path, false, true);
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (flags & (BF_DIAGONAL | BF_SOFT | BF_FLAT | BF_MONO)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    std::vector<EdgeBorder> borders;
    for (int level = 0; level < 2; ++level) {
        EdgeBorder border{};
        if (BorderOf(edge, level, border)) borders.push_back(border);
    }
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    const RECT r = *rect;
    const bool left = flags & BF_LEFT, top = flags & BF_TOP, right = flags & BF_RIGHT, bottom = flags & BF_BOTTOM;
    for (size_t i = 0; i < borders.size(); ++i) {
        const LONG k = static_cast<LONG>(i);
        // The outer line runs the whole side; the inner one between the
        // outer lines of the sides drawn.
        const LONG x0 = r.left + (k && left ? 1 : 0), x1 = r.right - (k && right ? 1 : 0);
        const LONG y0 = r.top + (k && top ? 1 : 0), y1 = r.bottom - (k && bottom ? 1 : 0);
        const COLORREF light = GetSysColor(borders[i].light), dark = GetSysColor(borders[i].dark);
        if (top) FillSolid(*dc, RECT{x0, r.top + k, x1, r.top + k + 1}, light);
        if (left) FillSolid(*dc, RECT{r.left + k, y0, r.left + k + 1, y1}, light);
        if (bottom) FillSolid(*dc, RECT{x0, r.bottom - k - 1, x1, r.bottom - k}, dark);
        if (right) FillSolid(*dc, RECT{r.right - k - 1, y0, r.right - k, y1}, dark);
    }
    RECT inside = r;
    const LONG drawn = static_cast<LONG>(borders.size());
    if (left) inside.left += drawn;
    if (top) inside.top += drawn;
    if (right) inside.right -= drawn;
    if (bottom) inside.bottom -= drawn;
    if ((flags & BF_MIDDLE) && inside.right > inside.left && inside.bottom > inside.top)
        FillSolid(*dc, inside, GetSysColor(COLOR_BTNFACE));
    if (flags & BF_ADJUST) *rect = inside;
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    Surface* s = Target(*dc);
    if (s == nullptr) return FALSE;
    double x0, y0, x1, y1;
    ToDevice(dc->state, rect->left, rect->top, x0, y0);
    ToDevice(dc->state, rect->right, rect->bottom, x1, y1);
    const long l = std::lround(std::min(x0, x1)), t = std::lround(std::min(y0, y1));
    const long r = std::lround(std::max(x0, x1)), b = std::lround(std::max(y0, y1));
    if (r <= l || b <= t) return TRUE;
    const RECT area = ClipArea(*dc, *s);
    auto invert = [&](long x, long y) {
        if ((x + y) % 2 != 0 || x < area.left || y < area.top || x >= area.right || y >= area.bottom) return;
        uint32_t& p = s->pixels[static_cast<size_t>(y) * s->width + x];
        p ^= 0xFFFFFFu;
    };
    // Every pixel of the frame once.
    for (long x = l; x < r; ++x) {
        invert(x, t);
        if (b - 1 > t) invert(x, b - 1);
    }
    for (long y = t + 1; y < b - 1; ++y) {
        invert(l, y);
        if (r - 1 > l) invert(r - 1, y);
    }
    return TRUE;
}
