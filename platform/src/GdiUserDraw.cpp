// Text drawing above the raster: ExtTextOutW, DrawTextW, the system
// colours and metrics.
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
