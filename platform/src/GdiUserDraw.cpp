// Text and picture drawing above the raster: ExtTextOutW, DrawTextW, the
// blits, the system colours and metrics.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "platform/src/GdiContext.h"
#include "platform/src/WindowManager.h"
#include "platform/WinError.h"
#include "platform/WinUserDraw.h"

using namespace kqplatform::gdi;

namespace {

// A logical rectangle in device pixels, cut to the surface and the clip.
RECT DeviceRect(const Dc& dc, const Surface& s, const RECT& r) {
    RECT out = ToDeviceRect(dc.state, r);
    out.left = std::max<LONG>(out.left, 0);
    out.top = std::max<LONG>(out.top, 0);
    out.right = std::min<LONG>(out.right, s.width);
    out.bottom = std::min<LONG>(out.bottom, s.height);
    if (dc.state.clipped) {
        out.left = std::max(out.left, dc.state.clip.left);
        out.top = std::max(out.top, dc.state.clip.top);
        out.right = std::min(out.right, dc.state.clip.right);
        out.bottom = std::min(out.bottom, dc.state.clip.bottom);
    }
    return out;
}

void Fill(Dc& dc, const RECT& rect, COLORREF colour) {
    Surface* s = Target(dc);
    if (s == nullptr) return;
    RECT r = DeviceRect(dc, *s, rect);
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x) s->pixels[static_cast<size_t>(y) * s->width + x] = ToPixel(colour);
}

// The destination column x as an offset from the blit's logical left edge:
// a mirrored context turns the picture unless it preserves orientation.
long Column(const Dc& dc, LONG x, double originX, int width) {
    long origin = std::lround(originX);
    if (!MirrorWidth(dc.state)) return x - origin;
    if (dc.state.layout & LAYOUT_BITMAPORIENTATIONPRESERVED) return x - (origin - width + 1);
    return origin - x;
}

// The pixels a context reads from: a memory context's bitmap or the raster.
const Surface* Source(Dc& dc) {
    if (dc.kind == DcKind::Memory) return &static_cast<Bitmap*>(dc.state.bitmap.get())->surface;
    return Target(dc);
}

int Width(HDC hdc, const std::u16string& text) {
    SIZE size{0, 0};
    GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The text as shown and, for every shown character, the index of the
// character of the original it comes from.
void Shown(const std::u16string& text, bool prefixes, std::u16string& shown, std::vector<size_t>& from) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') continue;
        if (prefixes && text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                shown += u'&';
                from.push_back(i);
                ++i;
            }
            continue;
        }
        shown += text[i];
        from.push_back(i);
    }
    from.push_back(text.size());
}

}  // namespace

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx) {
    if (dx != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    if (text == nullptr && count != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    if (rect != nullptr && (options & ETO_OPAQUE)) Fill(*dc, *rect, dc->state.bkColour);
    if (count == 0) return TRUE;
    bool clipped = dc->state.clipped;
    RECT clip = dc->state.clip;
    if (rect != nullptr && (options & ETO_CLIPPED)) IntersectClipRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
    BOOL done = TextOutW(hdc, x, y, text, static_cast<int>(count));
    dc = FindDc(hdc);
    if (dc != nullptr) {
        dc->state.clipped = clipped;
        dc->state.clip = clip;
    }
    return done;
}

int DrawTextW(HDC hdc, LPWSTR text, int count, LPRECT rect, UINT format) {
    if (text == nullptr || rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string original = count < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(count));
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(hdc, &metrics)) return 0;
    std::u16string shown;
    std::vector<size_t> from;
    Shown(original, !(format & DT_NOPREFIX), shown, from);

    int available = rect->right - rect->left;
    int width = Width(hdc, shown);
    if ((format & DT_END_ELLIPSIS) && width > available) {
        static const std::u16string kEllipsis = u"...";
        size_t keep = shown.size();
        while (keep > 0 && Width(hdc, shown.substr(0, keep) + kEllipsis) > available) --keep;
        std::u16string cut = original.substr(0, from[keep]);
        shown = shown.substr(0, keep) + kEllipsis;
        width = Width(hdc, shown);
        if (format & DT_MODIFYSTRING) {
            std::u16string modified = cut + kEllipsis;
            modified.copy(text, modified.size());
            text[modified.size()] = 0;
        }
    }
    int height = metrics.tmHeight;
    if (format & DT_CALCRECT) {
        rect->right = rect->left + width;
        rect->bottom = rect->top + height;
        return height;
    }
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (available - width) / 2;
    else if (format & DT_RIGHT) x = rect->right - width;
    int y = rect->top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - height) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) y = rect->bottom - height;
    RECT box{x, y, x + width, y + height};
    UINT options = (GetBkMode(hdc) == OPAQUE ? ETO_OPAQUE : 0u) | ((format & DT_NOCLIP) ? 0u : ETO_CLIPPED);
    RECT clip = *rect;
    if (options & ETO_OPAQUE) {
        // The background goes behind the text only, within the rectangle.
        auto guard = Lock();
        Dc* dc = FindDc(hdc);
        if (dc == nullptr) return 0;
        RECT fill{std::max(box.left, clip.left), std::max(box.top, clip.top), std::min(box.right, clip.right),
                  std::min(box.bottom, clip.bottom)};
        if (fill.right > fill.left && fill.bottom > fill.top) Fill(*dc, fill, dc->state.bkColour);
    }
    UINT textAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
    BOOL drawn = ExtTextOutW(hdc, x, y, options & ETO_CLIPPED, &clip, shown.c_str(), static_cast<UINT>(shown.size()),
                             nullptr);
    SetTextAlign(hdc, textAlign);
    return drawn ? height : 0;
}

BOOL TransparentBlt(HDC dest, int xDest, int yDest, int destWidth, int destHeight, HDC source, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, UINT transparent) {
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto guard = Lock();
    Dc* to = FindDc(dest);
    Dc* fromDc = FindDc(source);
    if (to == nullptr || fromDc == nullptr) return FALSE;
    const Surface* from = Source(*fromDc);
    Surface* target = Target(*to);
    if (from == nullptr || target == nullptr) return FALSE;
    // A copy, so a context may blit onto itself.
    const Surface pixels = *from;
    const uint32_t key = ToPixel(transparent);
    RECT area = DeviceRect(*to, *target, RECT{xDest, yDest, xDest + destWidth, yDest + destHeight});
    double originX, originY, sourceX, sourceY;
    ToDevice(to->state, xDest, yDest, originX, originY);
    ToDevice(fromDc->state, xSrc, ySrc, sourceX, sourceY);
    for (LONG y = area.top; y < area.bottom; ++y) {
        int sy = static_cast<int>(std::lround(sourceY)) +
                 static_cast<int>((static_cast<int64_t>(y - std::lround(originY)) * srcHeight) / destHeight);
        if (sy < 0 || sy >= pixels.height) continue;
        for (LONG x = area.left; x < area.right; ++x) {
            int sx = static_cast<int>(std::lround(sourceX)) +
                     static_cast<int>((static_cast<int64_t>(Column(*to, x, originX, destWidth)) * srcWidth) / destWidth);
            if (sx < 0 || sx >= pixels.width) continue;
            uint32_t p = pixels.pixels[static_cast<size_t>(sy) * pixels.width + sx];
            if (p != key) target->pixels[static_cast<size_t>(y) * target->width + x] = p;
        }
    }
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop) {
    if (rop != SRCCOPY) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    if (width <= 0 || height <= 0) return TRUE;
    auto guard = Lock();
    Dc* to = FindDc(dest);
    Dc* fromDc = FindDc(source);
    if (to == nullptr || fromDc == nullptr) return FALSE;
    const Surface* from = Source(*fromDc);
    Surface* target = Target(*to);
    if (from == nullptr || target == nullptr) return FALSE;
    const Surface pixels = *from;
    RECT area = DeviceRect(*to, *target, RECT{x, y, x + width, y + height});
    double originX, originY, sourceX, sourceY;
    ToDevice(to->state, x, y, originX, originY);
    ToDevice(fromDc->state, xSrc, ySrc, sourceX, sourceY);
    for (LONG dy = area.top; dy < area.bottom; ++dy) {
        long sy = std::lround(sourceY) + (dy - std::lround(originY));
        if (sy < 0 || sy >= pixels.height) continue;
        for (LONG dx = area.left; dx < area.right; ++dx) {
            long sx = std::lround(sourceX) + Column(*to, dx, originX, width);
            if (sx < 0 || sx >= pixels.width) continue;
            target->pixels[static_cast<size_t>(dy) * target->width + dx] =
                pixels.pixels[static_cast<size_t>(sy) * pixels.width + sx];
        }
    }
    return TRUE;
}

DWORD GetSysColor(int index) {
    switch (index) {
    case COLOR_SCROLLBAR: return RGB(200, 200, 200);
    case COLOR_BACKGROUND: return RGB(0, 0, 0);
    case COLOR_ACTIVECAPTION: return RGB(153, 180, 209);
    case COLOR_MENU: return RGB(240, 240, 240);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(100, 100, 100);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_MENUHILIGHT: return RGB(0, 120, 215);
    case COLOR_MENUBAR: return RGB(240, 240, 240);
    default: return 0;
    }
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return kqplatform::wm::kScreenWidth;
    case SM_CYSCREEN: return kqplatform::wm::kScreenHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CYMENU: return 20;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 15;
    default: return 0;
    }
}
