// Paths: made by the drawing calls between BeginPath and EndPath, read back
// in logical coordinates, flattened, filled and stroked.
#include <cmath>
#include "platform/src/gdi/GdiContext.h"
#include "platform/system/WinError.h"

namespace kqplatform::gdi {
// Each device context carries one path, which moves between three states: open after BeginPath,
// closed after EndPath, and absent after an abort or a draw. Two flags and the point list in the
// Dc hold that state, and the functions here touch them under the global lock. Reading and
// flattening leave a closed path in place, while filling and stroking take it away and hand it to
// DrawPath.
BOOL DrawPath(HDC hdc, const std::vector<PathPoint>& path, bool fill, bool stroke);
}

using namespace kqplatform::gdi;

BOOL BeginPath(HDC hdc) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    // A second call without EndPath starts over: earlier points are dropped, whether that path was
    // open or closed.
    dc->path.clear();
    dc->pathOpen = true;
    dc->pathClosed = false;
    return TRUE;
}

BOOL EndPath(HDC hdc) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    if (!dc->pathOpen) {
        SetLastError(ERROR_CAN_NOT_COMPLETE);
        return FALSE;
    }
    dc->pathOpen = false;
    dc->pathClosed = true;
    return TRUE;
}

BOOL AbortPath(HDC hdc) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    dc->pathOpen = dc->pathClosed = false;
    dc->path.clear();
    return TRUE;
}

BOOL CloseFigure(HDC hdc) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    if (!dc->pathOpen || dc->path.empty()) {
        SetLastError(ERROR_CAN_NOT_COMPLETE);
        return FALSE;
    }
    // Closing adds no point; it only flags the last one, which is why an empty path is refused
    // above.
    dc->path.back().type |= PT_CLOSEFIGURE;
    return TRUE;
}

// The DC of hdc when it holds a closed path; null otherwise (last error
// ERROR_CAN_NOT_COMPLETE for a DC without one). Called under the lock.
static Dc* DcWithClosedPath(HDC hdc) {
    Dc* dc = FindDc(hdc);
    if (dc != nullptr && !dc->pathClosed) {
        SetLastError(ERROR_CAN_NOT_COMPLETE);
        return nullptr;
    }
    return dc;
}

int GetPath(HDC hdc, POINT* points, BYTE* types, int count) {
    auto guard = Lock();
    Dc* dc = DcWithClosedPath(hdc);
    if (dc == nullptr) return -1;
    int n = static_cast<int>(dc->path.size());
    // A count of zero asks for the size, so it is answered before the two pointers are checked and
    // both may be null.
    if (count == 0) return n;
    if (count < n || points == nullptr || types == nullptr) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return -1;
    }
    for (int i = 0; i < n; ++i) {
        double x, y;
        ToLogical(dc->state, dc->path[i].x, dc->path[i].y, x, y);
        // lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
        points[i] = POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
        types[i] = dc->path[i].type;
    }
    return n;
}

BOOL FlattenPath(HDC hdc) {
    auto guard = Lock();
    Dc* dc = DcWithClosedPath(hdc);
    if (dc == nullptr) return FALSE;
    dc->path = Flatten(dc->path);
    return TRUE;
}

// Swapping the points out under the lock leaves the DC without a path, so a second fill or stroke
// fails until a new path is built. The path is spent even when DrawPath fails, and DrawPath runs
// after this guard is released.
static BOOL Consume(HDC hdc, bool fill, bool stroke) {
    std::vector<PathPoint> path;
    {
        auto guard = Lock();
        Dc* dc = DcWithClosedPath(hdc);
        if (dc == nullptr) return FALSE;
        path.swap(dc->path);
        dc->pathClosed = false;
    }
    return DrawPath(hdc, path, fill, stroke);
}

BOOL FillPath(HDC hdc) { return Consume(hdc, true, false); }
BOOL StrokePath(HDC hdc) { return Consume(hdc, false, true); }
BOOL StrokeAndFillPath(HDC hdc) { return Consume(hdc, true, true); }
