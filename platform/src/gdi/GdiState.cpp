// Device-context state: capabilities, saved states, origins, transform,
// clip, modes and colours.
#include <algorithm>
#include <cmath>
#include "platform/src/gdi/GdiContext.h"
#include "platform/src/windows/LookSettings.h"
#include "platform/system/WinError.h"

namespace kqplatform::gdi {

// A result of 0 doubles as "not mirrored", which is why callers can test the width directly. A
// selected bitmap takes precedence over layoutWidth, so the mirror axis follows whatever bitmap is
// in the state at that moment.
int MirrorWidth(const DcState& s) {
    if (!(s.layout & LAYOUT_RTL)) return 0;
    if (s.bitmap) return static_cast<Bitmap*>(s.bitmap.get())->surface.width;
    return s.layoutWidth;
}

// The order is world transform, window origin, scale, viewport origin, mirroring, then
// deviceOrigin. ToLogical undoes these steps in exactly the reverse order, so a change to one of
// the two needs the matching change in the other. Results stay fractional, and rounding is left to
// the caller.
void ToDevice(const DcState& s, double x, double y, double& dx, double& dy) {
    double wx = x, wy = y;
    if (s.graphicsMode == GM_ADVANCED) {
        wx = x * s.world.eM11 + y * s.world.eM21 + s.world.eDx;
        wy = x * s.world.eM12 + y * s.world.eM22 + s.world.eDy;
    }
    // With a window origin of 10, a scale of 2 and a viewport origin of 5, logical x 30 gives (30
    // - 10) * 2 + 5 = 45.
    dx = (wx - s.windowOrg.x) * s.scaleX + s.viewportOrg.x;
    dy = (wy - s.windowOrg.y) * s.scaleY + s.viewportOrg.y;
    // Mirroring works on pixel indexes, hence the - 1: at width 100, pixel 0 becomes 99 and 99
    // becomes 0. It has to come before deviceOrigin is added, because the width is counted from
    // the context's own left edge.
    if (int width = MirrorWidth(s)) dx = width - 1 - dx;
    dx += s.deviceOrigin.x;
    dy += s.deviceOrigin.y;
}

void ToLogical(const DcState& s, double dx, double dy, double& x, double& y) {
    dx -= s.deviceOrigin.x;
    dy -= s.deviceOrigin.y;
    if (int width = MirrorWidth(s)) dx = width - 1 - dx;
    double wx = (dx - s.viewportOrg.x) / s.scaleX + s.windowOrg.x;
    double wy = (dy - s.viewportOrg.y) / s.scaleY + s.windowOrg.y;
    if (s.graphicsMode != GM_ADVANCED) {
        x = wx;
        y = wy;
        return;
    }
    // Inverts the 2x2 part by its determinant after taking the translation off. The products are
    // computed in double because the matrix members are floats.
    const XFORM& m = s.world;
    double det = static_cast<double>(m.eM11) * m.eM22 - static_cast<double>(m.eM12) * m.eM21;
    // A matrix that flattens the plane has no inverse, so the answer is the origin instead of a
    // division by zero.
    if (det == 0) {
        x = y = 0;
        return;
    }
    double tx = wx - m.eDx, ty = wy - m.eDy;
    x = (tx * m.eM22 - ty * m.eM21) / det;
    y = (ty * m.eM11 - tx * m.eM12) / det;
}

// Two opposite corners are converted and then sorted, because mirroring or a y-up mapping swaps
// which one is the smaller.
RECT ToDeviceRect(const DcState& s, const RECT& r) {
    double x0, y0, x1, y1;
    ToDevice(s, r.left, r.top, x0, y0);
    ToDevice(s, r.right, r.bottom, x1, y1);
    // Mirrored, the exclusive right edge lands one pixel left of where it ends.
    double shift = MirrorWidth(s) ? 1 : 0;
    // At width 100, logical 10..30 converts to 89 and 69. Adding the shift of 1 gives 70..90,
    // which is still 20 wide and covers the mirror images of pixels 10 to 29.
    return RECT{static_cast<LONG>(std::lround(std::min(x0, x1) + shift)),
                static_cast<LONG>(std::lround(std::min(y0, y1))),
                static_cast<LONG>(std::lround(std::max(x0, x1) + shift)),
                static_cast<LONG>(std::lround(std::max(y0, y1)))};
}

}  // namespace kqplatform::gdi

using namespace kqplatform::gdi;

namespace {

// Runs f with the lock held from the handle lookup until f returns, so the Dc reference must not
// be kept beyond the call. The failure parameter takes its type from f's result, so plain values
// such as 0 or FALSE convert to it. An unknown handle yields failure without f being run.
template <typename F>
auto WithDc(HDC hdc, decltype(std::declval<F>()(std::declval<Dc&>())) failure, F f) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return failure;
    return f(*dc);
}

// Adjusts the selection count of the objects a state refers to. The current state and each saved
// copy hold one count apiece, so a state that is copied or dropped needs a matching call with 1 or
// -1. Empty slots are skipped.
void Retain(DcState& s, int delta) {
    for (auto* o : {s.pen.get(), s.brush.get(), s.palette.get(), s.font.get(), s.bitmap.get()})
        if (o) o->selections += delta;
}

}  // namespace

int GetDeviceCaps(HDC hdc, int index) {
    // Read before the context is held: the setting is a registry value.
    const bool perInch = index == LOGPIXELSX || index == LOGPIXELSY || index == HORZSIZE || index == VERTSIZE;
    // The 96 is just a filler for indexes that don't use the resolution; the four that do are the
    // ones listed in perInch. A new index that depends on dpi has to be added there as well.
    const int screenDpi = perInch ? kqplatform::look::ScreenDpi() : 96;
    return WithDc(hdc, 0, [&](Dc& dc) -> int {
        bool printer = dc.kind == DcKind::Printer;
        // Printers report a band of 100 pixels on each side as unprintable. A page 2000 pixels
        // wide gives HORZRES 1800, PHYSICALWIDTH 2000 and PHYSICALOFFSETX 100.
        int margin = printer ? 100 : 0;
        int width = dc.width, height = dc.height;
        // A context's own resolution wins, and 0 means it follows the screen setting.
        const int dpi = dc.dpi != 0 ? dc.dpi : screenDpi;
        // A memory context has the size of the bitmap selected into it, so its answers change with
        // each selection.
        if (dc.kind == DcKind::Memory) {
            width = static_cast<Bitmap*>(dc.state.bitmap.get())->surface.width;
            height = static_cast<Bitmap*>(dc.state.bitmap.get())->surface.height;
        }
        switch (index) {
        case HORZRES:
        case DESKTOPHORZRES: return width - 2 * margin;
        case VERTRES:
        case DESKTOPVERTRES: return height - 2 * margin;
        // Millimetres from pixels: an inch is 25.4 mm, written as 254 over dpi * 10 to stay in
        // integers. At 96 dpi, 960 pixels give 960 * 254 / 960 = 254 mm.
        case HORZSIZE: return MulDiv(width - 2 * margin, 254, dpi * 10);
        case VERTSIZE: return MulDiv(height - 2 * margin, 254, dpi * 10);
        case LOGPIXELSX:
        case LOGPIXELSY: return dpi;
        case BITSPIXEL: return dc.kind == DcKind::Memory ? static_cast<Bitmap*>(dc.state.bitmap.get())->bitCount : 32;
        case PLANES: return 1;
        case NUMCOLORS: return -1;
        case SIZEPALETTE: return 0;
        case RASTERCAPS: return 0;
        case PHYSICALWIDTH: return printer ? width : 0;
        case PHYSICALHEIGHT: return printer ? height : 0;
        case PHYSICALOFFSETX:
        case PHYSICALOFFSETY: return margin;
        default: return 0;
        }
    });
}

// The level returned is the new stack depth, so the first save gives 1, and RestoreDC accepts that
// number. The extra count taken here belongs to the saved copy.
int SaveDC(HDC hdc) {
    return WithDc(hdc, 0, [](Dc& dc) {
        dc.saved.push_back(dc.state);
        Retain(dc.state, 1);
        return static_cast<int>(dc.saved.size());
    });
}

BOOL RestoreDC(HDC hdc, int savedDc) {
    return WithDc(hdc, FALSE, [&](Dc& dc) -> BOOL {
        int n = static_cast<int>(dc.saved.size());
        // Negative values count back from the newest save. With three saves, -1 selects level 3
        // and -3 selects level 1, while 0 and -4 fall outside 1..3 and are refused with the state
        // untouched.
        int target = savedDc < 0 ? n + 1 + savedDc : savedDc;
        if (target < 1 || target > n) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Read before the state is overwritten, since the old bitmap's back link has to be cleared
        // further down.
        auto* oldBitmap = static_cast<Bitmap*>(dc.state.bitmap.get());
        // The current state gives up its counts first; the saved state copied over it brings its
        // own.
        Retain(dc.state, -1);
        dc.state = dc.saved[target - 1];
        while (static_cast<int>(dc.saved.size()) >= target) {
            // Levels above the target are discarded, so their counts are released. The target's
            // count passes to the current state and must not be released. Restoring level 1 of 3
            // therefore releases levels 3 and 2 and just pops level 1.
            if (static_cast<int>(dc.saved.size()) != target) Retain(dc.saved.back(), -1);
            dc.saved.pop_back();
        }
        // Selections made since the save may have changed the bitmap. The selectedInto links then
        // move with it, so the old bitmap no longer names this context and the restored one does.
        if (oldBitmap && oldBitmap != dc.state.bitmap.get()) {
            oldBitmap->selectedInto = nullptr;
            static_cast<Bitmap*>(dc.state.bitmap.get())->selectedInto = hdc;
        }
        return TRUE;
    });
}

// Modes other than these three return 0 and change nothing. A mode is stored as its pixel scale,
// which ToDevice and ToLogical apply; the origins and the world transform are left as they were.
int SetMapMode(HDC hdc, int mode) {
    if (mode != MM_TEXT && mode != MM_LOENGLISH && mode != MM_HIENGLISH) return 0;
    // Read before the context is held: the setting is a registry value.
    const int screenDpi = kqplatform::look::ScreenDpi();
    return WithDc(hdc, 0, [&](Dc& dc) {
        const double dpi = dc.dpi != 0 ? dc.dpi : screenDpi;
        // Pixels per logical unit: at 96 dpi, MM_LOENGLISH gives 96 / 100 = 0.96, so 100 units are
        // 96 pixels.
        const double perUnit = mode == MM_LOENGLISH ? dpi / 100 : mode == MM_HIENGLISH ? dpi / 1000 : 1;
        int previous = dc.state.mapMode;
        dc.state.mapMode = mode;
        dc.state.scaleX = perUnit;
        // The English modes have y growing upwards, hence the negative scale. Text drawing tests
        // this sign to keep glyphs upright.
        dc.state.scaleY = mode == MM_TEXT ? 1 : -perUnit;
        return previous;
    });
}

int GetMapMode(HDC hdc) {
    return WithDc(hdc, 0, [](Dc& dc) { return dc.state.mapMode; });
}

// Shared by the window and viewport origin setters; member picks the point to change. With add, x
// and y are offsets to the current value instead of a new position.
static BOOL SetPoint(HDC hdc, POINT DcState::*member, int x, int y, bool add, POINT* previous) {
    return WithDc(hdc, FALSE, [&](Dc& dc) -> BOOL {
        POINT& p = dc.state.*member;
        // Has to be read out before the change, as the caller expects the old origin.
        if (previous) *previous = p;
        if (add) {
            p.x += x;
            p.y += y;
        } else {
            p = POINT{x, y};
        }
        return TRUE;
    });
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous) {
    return SetPoint(hdc, &DcState::windowOrg, x, y, false, previous);
}
BOOL GetWindowOrgEx(HDC hdc, POINT* origin) {
    return WithDc(hdc, FALSE, [&](Dc& dc) -> BOOL { return origin ? (*origin = dc.state.windowOrg, TRUE) : FALSE; });
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
    return SetPoint(hdc, &DcState::viewportOrg, x, y, false, previous);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous) {
    return SetPoint(hdc, &DcState::viewportOrg, dx, dy, true, previous);
}
BOOL GetViewportOrgEx(HDC hdc, POINT* origin) {
    return WithDc(hdc, FALSE,
                  [&](Dc& dc) -> BOOL { return origin ? (*origin = dc.state.viewportOrg, TRUE) : FALSE; });
}

int SetGraphicsMode(HDC hdc, int mode) {
    return WithDc(hdc, 0, [&](Dc& dc) {
        // An unknown mode returns 0 and leaves both the mode and the transform alone.
        if (mode != GM_COMPATIBLE && mode != GM_ADVANCED) return 0;
        int previous = dc.state.graphicsMode;
        dc.state.graphicsMode = mode;
        // Compatible mode ignores the world transform, so it is reset here. A later switch back to
        // GM_ADVANCED then starts from identity instead of reviving an old matrix.
        if (mode == GM_COMPATIBLE) dc.state.world = XFORM{1, 0, 0, 1, 0, 0};
        return previous;
    });
}
int GetGraphicsMode(HDC hdc) {
    return WithDc(hdc, 0, [](Dc& dc) { return dc.state.graphicsMode; });
}

BOOL SetWorldTransform(HDC hdc, const XFORM* transform) {
    return WithDc(hdc, FALSE, [&](Dc& dc) -> BOOL {
        // Needs GM_ADVANCED to have been set first. A matrix with determinant 0, such as one with
        // both eM11 and eM12 zero, is refused because ToLogical could not invert it. The previous
        // transform stays in force after a refusal.
        if (transform == nullptr || dc.state.graphicsMode != GM_ADVANCED ||
            transform->eM11 * transform->eM22 - transform->eM12 * transform->eM21 == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        dc.state.world = *transform;
        return TRUE;
    });
}
BOOL GetWorldTransform(HDC hdc, LPXFORM transform) {
    return WithDc(hdc, FALSE,
                  [&](Dc& dc) -> BOOL { return transform ? (*transform = dc.state.world, TRUE) : FALSE; });
}

// Converts the points in place. A count of zero or less converts nothing and still succeeds.
BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    return WithDc(hdc, FALSE, [&](Dc& dc) -> BOOL {
        for (int i = 0; i < count; ++i) {
            double x, y;
            ToDevice(dc.state, points[i].x, points[i].y, x, y);
            // Device points are the window's own: a child's place in its
            // top-level raster stays inside the context.
            x -= dc.state.deviceOrigin.x;
            y -= dc.state.deviceOrigin.y;
            points[i] = POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
        }
        return TRUE;
    });
}
BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    return WithDc(hdc, FALSE, [&](Dc& dc) -> BOOL {
        for (int i = 0; i < count; ++i) {
            double x, y;
            // ToLogical takes deviceOrigin off, so it is added first. That makes the input
            // relative to the window, matching what LPtoDP hands out.
            ToLogical(dc.state, points[i].x + dc.state.deviceOrigin.x, points[i].y + dc.state.deviceOrigin.y, x, y);
            points[i] = POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
        }
        return TRUE;
    });
}

// The clip is kept in device pixels, deviceOrigin included, so later changes to the mapping or the
// origins don't move it. Calls can only narrow it; the first one sets it.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return WithDc(hdc, RGN_ERROR, [&](Dc& dc) {
        RECT r = ToDeviceRect(dc.state, RECT{left, top, right, bottom});
        if (dc.state.clipped) {
            const RECT& c = dc.state.clip;
            r = RECT{std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
                     std::min(r.bottom, c.bottom)};
        }
        // Rectangles that don't meet would come out inverted. Clip 0..50 against 60..80 gives left
        // 60 and right 50, and right is raised to 60 to make a plain empty clip.
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
        // Stays true for an empty result as well: an empty clip means that nothing is drawn,
        // whereas no clip means no limit.
        dc.state.clipped = true;
        dc.state.clip = r;
        return (r.right > r.left && r.bottom > r.top) ? SIMPLEREGION : NULLREGION;
    });
}

int GetClipBox(HDC hdc, LPRECT rect) {
    return WithDc(hdc, RGN_ERROR, [&](Dc& dc) {
        RECT r{0, 0, dc.width, dc.height};
        if (dc.kind == DcKind::Memory) {
            const auto& s = static_cast<Bitmap*>(dc.state.bitmap.get())->surface;
            r = RECT{0, 0, s.width, s.height};
        }
        bool empty = false;
        if (dc.state.clipped) {
            // Device pixels back to logical ones.
            const RECT& c = dc.state.clip;
            empty = c.right <= c.left || c.bottom <= c.top;
            double x0, y0, x1, y1;
            ToLogical(dc.state, c.left, c.top, x0, y0);
            // The last pixel inside the clip is converted, not the exclusive edge, and 1 is added
            // back afterwards. Mirrored at width 100, clip 10..20 converts through 10 and 19 to 89
            // and 80, giving 80..90. Using 20 itself would give 79.
            ToLogical(dc.state, c.right - 1, c.bottom - 1, x1, y1);
            r = RECT{static_cast<LONG>(std::lround(std::min(x0, x1))), static_cast<LONG>(std::lround(std::min(y0, y1))),
                     static_cast<LONG>(std::lround(std::max(x0, x1))) + 1,
                     static_cast<LONG>(std::lround(std::max(y0, y1))) + 1};
            // Needed because the + 1 above would turn an empty clip into a box with some size.
            if (empty) r = RECT{0, 0, 0, 0};
        }
        if (rect) *rect = r;
        return (!empty && r.right > r.left && r.bottom > r.top) ? SIMPLEREGION : NULLREGION;
    });
}

DWORD SetLayout(HDC hdc, DWORD layout) {
    return WithDc(hdc, static_cast<DWORD>(GDI_ERROR), [&](Dc& dc) {
        DWORD previous = dc.state.layout;
        // Other bits are dropped without an error.
        dc.state.layout = layout & (LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED);
        // The mirror width is taken from the context the first time and then kept. Memory contexts
        // are left out, as MirrorWidth reads the width of their bitmap.
        if (dc.state.layoutWidth == 0 && dc.kind != DcKind::Memory) dc.state.layoutWidth = dc.width;
        return previous;
    });
}

DWORD GetLayout(HDC hdc) {
    return WithDc(hdc, static_cast<DWORD>(GDI_ERROR), [](Dc& dc) { return dc.state.layout; });
}

// Generates a setter that stores the value unchecked and returns the previous one, or failure when
// the handle is unknown. Settings that need their values checked are written out by hand below.
#define KQ_GDI_SETTER(Name, Type, member, failure)                        \
    Type Name(HDC hdc, Type value) {                                      \
        return WithDc(hdc, static_cast<Type>(failure), [&](Dc& dc) {      \
            Type previous = static_cast<Type>(dc.state.member);           \
            dc.state.member = value;                                      \
            return previous;                                              \
        });                                                               \
    }

KQ_GDI_SETTER(SetTextAlign, UINT, textAlign, GDI_ERROR)
KQ_GDI_SETTER(SetTextColor, COLORREF, textColour, CLR_INVALID)
KQ_GDI_SETTER(SetBkColor, COLORREF, bkColour, CLR_INVALID)

int SetStretchBltMode(HDC hdc, int mode) {
    // Relies on the accepted modes being consecutive from BLACKONWHITE to HALFTONE. The test comes
    // before the lookup, so a bad mode sets the error whatever the handle is.
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithDc(hdc, 0, [&](Dc& dc) {
        int previous = dc.state.stretchMode;
        dc.state.stretchMode = mode;
        return previous;
    });
}
int GetStretchBltMode(HDC hdc) { return WithDc(hdc, 0, [](Dc& dc) { return dc.state.stretchMode; }); }

UINT GetTextAlign(HDC hdc) {
    return WithDc(hdc, static_cast<UINT>(GDI_ERROR), [](Dc& dc) { return dc.state.textAlign; });
}
COLORREF GetTextColor(HDC hdc) {
    return WithDc(hdc, static_cast<COLORREF>(CLR_INVALID), [](Dc& dc) { return dc.state.textColour; });
}

COLORREF GetBkColor(HDC hdc) {
    return WithDc(hdc, static_cast<COLORREF>(CLR_INVALID), [](Dc& dc) { return dc.state.bkColour; });
}

int SetBkMode(HDC hdc, int mode) {
    return WithDc(hdc, 0, [&](Dc& dc) {
        // A refused mode returns 0 and sets no error code, unlike SetStretchBltMode.
        if (mode != TRANSPARENT && mode != OPAQUE) return 0;
        int previous = dc.state.bkMode;
        dc.state.bkMode = mode;
        return previous;
    });
}
int GetBkMode(HDC hdc) {
    return WithDc(hdc, 0, [](Dc& dc) { return dc.state.bkMode; });
}

int SetROP2(HDC hdc, int mix) {
    return WithDc(hdc, 0, [&](Dc& dc) {
        // Copying and masking are the two mixes accepted. TextOutW hands the stored value on to
        // PaintMask, so another mix has to be supported there before it is let through here.
        if (mix != R2_COPYPEN && mix != R2_MASKPEN) return 0;
        int previous = dc.state.rop2;
        dc.state.rop2 = mix;
        return previous;
    });
}
int GetROP2(HDC hdc) {
    return WithDc(hdc, 0, [](Dc& dc) { return dc.state.rop2; });
}

int SetPolyFillMode(HDC hdc, int mode) {
    return WithDc(hdc, 0, [&](Dc& dc) {
        if (mode != ALTERNATE && mode != WINDING) return 0;
        int previous = dc.state.fillMode;
        dc.state.fillMode = mode;
        return previous;
    });
}
