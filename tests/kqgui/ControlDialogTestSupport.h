#pragma once
// A popup on template 101 run modally while a scripted user plays against
// it, for the control wrappers' tests: the test's wrappers are made at
// WM_INITDIALOG (the dialog conversion bound first) and deleted when the
// dialog goes, as a molecule's are; what the controls tell the popup is
// recorded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include "uicomponent/framework/UIMessageManager.h"
#include "uicomponent/ground/UIServices.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "platform/windows/WinMenu.h"
#include "platform/gdi/WinPaint.h"

namespace kqguitest {


class ControlDialog : public UIMessageHandler {
public:
    // What a control told the popup: WM_COMMAND (code the notification),
    // WM_HSCROLL or WM_VSCROLL (code the request).
    struct Notice {
        UINT message;
        int id;
        UINT code;
        bool operator==(const Notice& other) const {
            return message == other.message && id == other.id && code == other.code;
        }
    };

    ControlDialog() { m_manager.registerDialogHandler(this); }
    ~ControlDialog() override { m_manager.unregisterDialogHandler(this); }

    // Makes the wrappers on the popup.
    std::function<void(HWND dialog, UIServices& services)> build;
    // Deletes them, while the popup still exists.
    std::function<void()> release;
    // True: the first tab stop takes the focus after build; false: build
    // sets it (keys go to the focus only, and nothing else gives it).
    bool focusFirst = true;
    // An owner-drawn control's WM_DRAWITEM; true when it drew.
    std::function<bool(const DRAWITEMSTRUCT& item)> draw;

    bool handleMessage(const _UIWindowsMessage& record) override {
        switch (record.message) {
            case WM_INITDIALOG:
                m_services.getDialogConversion().initDialogConversions(record.hwnd);
                if (build) build(record.hwnd, m_services);
                if (focusFirst) SetFocus(GetNextDlgTabItem(record.hwnd, nullptr, FALSE));
                return true;
            case WM_DRAWITEM:
                if (!draw || !draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(record.lParam))) return false;
                record.result = TRUE;
                return true;
            case WM_COMMAND:
                Note({WM_COMMAND, LOWORD(record.wParam), HIWORD(record.wParam)});
                if (LOWORD(record.wParam) == IDCANCEL) EndDialog(record.hwnd, IDCANCEL);
                return true;
            case WM_HSCROLL:
            case WM_VSCROLL:
                Note({record.message, GetDlgCtrlID(reinterpret_cast<HWND>(record.lParam)), LOWORD(record.wParam)});
                return true;
            case WM_DESTROY:
                if (release) release();
                return false;
            default:
                return false;
        }
    }

    // Runs the popup until play has run and Escape closed it.
    void Run(const std::function<void(HWND dialog)>& play) {
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"9999999", -1, kUserWait);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kUserWait));
            play(dialog);
            PlatformPressKey(dialog, VK_ESCAPE);
        });
        const INT_PTR result = DialogBoxParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr,
                                               &DialogProcedure, reinterpret_cast<LPARAM>(&m_block));
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(result, IDCANCEL);
    }

    // What was told since the last call, once the popup is idle.
    std::vector<Notice> Take(HWND dialog) {
        EXPECT_TRUE(PlatformWaitForIdle(dialog, kUserWait));
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<Notice> taken;
        taken.swap(m_notices);
        return taken;
    }

    // The count of one notice among those taken.
    static size_t Count(const std::vector<Notice>& notices, const Notice& wanted) {
        size_t count = 0;
        for (const Notice& notice : notices) count += notice == wanted ? 1 : 0;
        return count;
    }

private:
    void Note(const Notice& notice) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_notices.push_back(notice);
    }

    UIMessageManager m_manager;
    UIRoutingBlock m_block{&m_manager, 1};
    UIServices m_services;
    std::mutex m_lock;
    std::vector<Notice> m_notices;
};

// The colour of a control's pixel, read on the raster.
inline COLORREF PixelAt(HWND control, int x, int y) {
    HDC dc = GetDC(control);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(control, dc);
    return colour;
}

// How many pixels of rect in control are of colour.
inline int CountColour(HWND control, const RECT& rect, COLORREF colour) {
    HDC dc = GetDC(control);
    int count = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        for (LONG x = rect.left; x < rect.right; ++x) count += GetPixel(dc, x, y) == colour ? 1 : 0;
    }
    ReleaseDC(control, dc);
    return count;
}

inline RECT ClientRectOf(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

// The popup's picture once it has settled (state-<state>.png).
inline void CaptureSettled(HWND dialog, const char* state) {
    ASSERT_TRUE(PlatformWaitForIdle(dialog, kUserWait));
    CaptureState(dialog, state);
}

}  // namespace kqguitest
