// "UxTheme.dll": the themed push button, when the machine setting turns
// themes on.
#include <algorithm>
#include <mutex>
#include <set>
#include "platform/src/gdi/GdiContext.h"
#include "platform/src/windows/LookSettings.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/windows/WinTheme.h"

namespace {

// The handles now open. A handle is a number from next, not a pointer, so it is checked by looking
// it up and never dereferenced.
struct Themes {
    std::mutex lock;
    std::set<HTHEME> open;
    ULONG_PTR next = 0x7E000000;
};

Themes& OpenThemes() {
    static auto* themes = new Themes;
    return *themes;
}

// The lock is released before the answer is used, so it says that the handle was open at that
// moment.
bool IsOpen(HTHEME theme) {
    Themes& themes = OpenThemes();
    std::lock_guard<std::mutex> guard(themes.lock);
    return themes.open.count(theme) != 0;
}

struct ButtonLook {
    COLORREF frame;
    COLORREF face;
    LONG frameWidth;
};

// Returns false for a state without a look and leaves look alone. The defaulted state differs from
// the normal one by its frame, which is blue and two pixels wide.
bool LookOf(int state, ButtonLook& look) {
    switch (state) {
    case PBS_NORMAL: look = {RGB(173, 173, 173), RGB(225, 225, 225), 1}; return true;
    case PBS_HOT: look = {RGB(0, 120, 215), RGB(229, 241, 251), 1}; return true;
    case PBS_PRESSED: look = {RGB(0, 84, 153), RGB(204, 228, 247), 1}; return true;
    case PBS_DISABLED: look = {RGB(191, 191, 191), RGB(204, 204, 204), 1}; return true;
    case PBS_DEFAULTED: look = {RGB(0, 120, 215), RGB(225, 225, 225), 2}; return true;
    default: return false;
    }
}

// Rectangles that do not meet give an inverted or empty result, which the caller has to test for,
// as fill does below.
RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// The window property that marks a window whose theme was switched off.
constexpr const WCHAR* kThemeOffProp = u"KqPlatformThemeOff";

}  // namespace

BOOL IsThemeActive() { return kqplatform::look::SettingOn(u"Themes") ? TRUE : FALSE; }

HRESULT SetWindowTheme(HWND window, LPCWSTR subAppName, LPCWSTR subIdList) {
    if (!IsWindow(window)) return E_HANDLE;
    // Both strings must be present and empty to switch the theme off. Any other pair, nulls
    // included, switches it back on; the names themselves are not used.
    const bool off = subAppName != nullptr && subAppName[0] == 0 && subIdList != nullptr && subIdList[0] == 0;
    if (off)
        SetPropW(window, kThemeOffProp, reinterpret_cast<HANDLE>(1));
    else
        RemovePropW(window, kThemeOffProp);
    // Sent after the property has changed, so a handler that calls OpenThemeData again gets the
    // new answer.
    SendMessageW(window, WM_THEMECHANGED, 0, 0);
    return S_OK;
}

HTHEME OpenThemeData(HWND window, LPCWSTR classList) {
    bool button = false;
    std::u16string_view list = kqplatform::wm::View(classList);
    // Tries each name between semicolons: in "Edit;Button", "Edit" ends at 4, the next start is 5,
    // and "Button" matches whatever its case. The end of the list counts as a last separator.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(u';', start);
        if (end == std::u16string_view::npos) end = list.size();
        if (kqplatform::wm::EqualNoCase(list.substr(start, end - start), u"BUTTON")) button = true;
        start = end + 1;
    }
    const bool switchedOff = window != nullptr && GetPropW(window, kThemeOffProp) != nullptr;
    if (!button || !IsThemeActive() || switchedOff) {
        SetLastError(static_cast<DWORD>(E_PROP_ID_UNSUPPORTED));
        return nullptr;
    }
    Themes& themes = OpenThemes();
    std::lock_guard<std::mutex> guard(themes.lock);
    // Advanced under the lock before use, so the first handle is 0x7E000004 and no two opens share
    // one, even for the same window.
    themes.next += 4;
    HTHEME theme = reinterpret_cast<HTHEME>(themes.next);
    themes.open.insert(theme);
    return theme;
}

HRESULT CloseThemeData(HTHEME theme) {
    Themes& themes = OpenThemes();
    std::lock_guard<std::mutex> guard(themes.lock);
    return themes.open.erase(theme) != 0 ? S_OK : E_HANDLE;
}

HRESULT DrawThemeBackground(HTHEME theme, HDC hdc, int partId, int stateId, const RECT* rect, const RECT* clip) {
    if (!IsOpen(theme)) return E_HANDLE;
    ButtonLook look{};
    if (partId != BP_PUSHBUTTON || !LookOf(stateId, look) || rect == nullptr) return E_INVALIDARG;
    using namespace kqplatform::gdi;
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return E_FAIL;
    const RECT area = clip != nullptr ? Intersect(*rect, *clip) : *rect;
    auto fill = [&](const RECT& part, COLORREF colour) {
        RECT cut = Intersect(part, area);
        if (cut.right > cut.left && cut.bottom > cut.top) FillSolid(*dc, cut, colour);
    };
    const RECT& r = *rect;
    const LONG w = look.frameWidth;
    // The strips do not overlap: the sides start below the top one and stop above the bottom one.
    // For a 75 by 23 button with a frame of 2, the sides cover y from 2 to 21 and the face x from
    // 2 to 73. Each is cut to the clip.
    fill(RECT{r.left, r.top, r.right, r.top + w}, look.frame);
    fill(RECT{r.left, r.bottom - w, r.right, r.bottom}, look.frame);
    fill(RECT{r.left, r.top + w, r.left + w, r.bottom - w}, look.frame);
    fill(RECT{r.right - w, r.top + w, r.right, r.bottom - w}, look.frame);
    fill(RECT{r.left + w, r.top + w, r.right - w, r.bottom - w}, look.face);
    return S_OK;
}
