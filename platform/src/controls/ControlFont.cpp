// The fonts the standard controls keep (ControlFont.h).
#include "platform/src/controls/ControlFont.h"
#include <map>
#include <mutex>
#include "platform/src/windows/WindowManager.h"
#include "platform/gdi/WinPaint.h"

namespace kqplatform::wm {
namespace {

struct Fonts {
    std::mutex lock;  // taken before the window manager's, never inside it
    std::map<HWND, HFONT> fonts;
};

Fonts& ControlFonts() {
    static auto* fonts = new Fonts;
    return *fonts;
}

bool KeepsFont(HWND window) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    return found && !found->dialog && found->windowClass && found->windowClass->system;
}

}  // namespace

LRESULT ControlFontMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message != WM_SETFONT && message != WM_GETFONT) || !KeepsFont(window)) return 0;
    Fonts& store = ControlFonts();
    {
        std::lock_guard<std::mutex> guard(store.lock);
        if (message == WM_GETFONT) {
            auto found = store.fonts.find(window);
            return found == store.fonts.end() ? 0 : reinterpret_cast<LRESULT>(found->second);
        }
        // Controls that are gone leave the store (handles are never reused).
        for (auto it = store.fonts.begin(); it != store.fonts.end();)
            it = Find(it->first) ? std::next(it) : store.fonts.erase(it);
        store.fonts[window] = reinterpret_cast<HFONT>(wParam);
    }
    // The redraw flag: the control is painted again in its new font.
    if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
    return 0;
}

}  // namespace kqplatform::wm
