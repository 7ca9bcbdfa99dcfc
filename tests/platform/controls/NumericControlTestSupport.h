#pragma once
// A modal dialog that records what its up-down and trackbar controls tell
// it (WM_NOTIFY UDN_DELTAPOS, WM_HSCROLL, WM_VSCROLL), for tests that play
// the user against them from a second thread; a plain parent window that
// records which of those messages it got, for the tests that need no user.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>
#include "tests/platform/controls/LockedRecords.h"
#include "tests/platform/TestScreenshots.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/system/WinError.h"
#include "platform/controls/WinTrackbar.h"
#include "platform/controls/WinUpDown.h"

namespace kqtest {

struct ControlEvent {
    UINT message;  // WM_NOTIFY, WM_HSCROLL or WM_VSCROLL
    int id;        // the control's
    int code;      // UDN_DELTAPOS, or the scroll code
    int position;  // iPos, or the scroll message's high word
    int delta;     // iDelta; 0 for the scroll messages
    bool operator==(const ControlEvent& other) const {
        return message == other.message && id == other.id && code == other.code && position == other.position &&
               delta == other.delta;
    }
};

inline std::ostream& operator<<(std::ostream& out, const ControlEvent& event) {
    const char* kind = event.message == WM_NOTIFY ? "notify" : event.message == WM_HSCROLL ? "hscroll" : "vscroll";
    return out << "{" << kind << " id " << event.id << " code " << event.code << " position " << event.position
               << " delta " << event.delta << "}";
}

inline ControlEvent DeltaPos(int id, int position, int delta) {
    return {WM_NOTIFY, id, static_cast<int>(UDN_DELTAPOS), position, delta};
}
inline ControlEvent VScroll(int id, int code, int position = 0) { return {WM_VSCROLL, id, code, position, 0}; }
inline ControlEvent HScroll(int id, int code, int position = 0) { return {WM_HSCROLL, id, code, position, 0}; }

// Filled by the dialog's thread, read by the user's.
class ControlEventLog {
public:
    void Add(const ControlEvent& event) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_events.push_back(event);
    }
    std::vector<ControlEvent> Take() { return TakeLocked(m_lock, m_events); }
    // Waits (up to maxMilliseconds) until count events of the message have
    // come; false if they did not.
    bool WaitFor(UINT message, size_t count, DWORD maxMilliseconds) {
        for (DWORD waited = 0;; waited += 5) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                size_t seen = 0;
                for (const ControlEvent& event : m_events) seen += event.message == message ? 1 : 0;
                if (seen >= count) return true;
            }
            if (waited >= maxMilliseconds) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void SetDeltaAnswer(LRESULT answer) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_deltaAnswer = answer;
    }
    LRESULT DeltaAnswer() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_deltaAnswer;
    }

    std::function<void(HWND)> initialize;  // run at WM_INITDIALOG; answer FALSE when it sets the focus
    bool initialFocusSet = false;
    HBRUSH staticBrush = nullptr;          // answered to WM_CTLCOLORSTATIC when set

private:
    std::mutex m_lock;
    std::vector<ControlEvent> m_events;
    LRESULT m_deltaAnswer = 0;
};

inline ControlEventLog* g_controlEventLog = nullptr;

inline INT_PTR ControlEventDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlEventLog* log = g_controlEventLog;
    switch (message) {
    case WM_INITDIALOG:
        if (log && log->initialize) log->initialize(dialog);
        return log && log->initialFocusSet ? FALSE : TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (log == nullptr || header->code != UDN_DELTAPOS) return FALSE;
        const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
        log->Add({WM_NOTIFY, static_cast<int>(header->idFrom), static_cast<int>(header->code), change->iPos,
                  change->iDelta});
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, log->DeltaAnswer());
        return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (log) {
            log->Add({message, GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), LOWORD(wParam),
                      static_cast<short>(HIWORD(wParam)), 0});
        }
        return TRUE;
    case WM_CTLCOLORSTATIC:
        if (log && log->staticBrush) return reinterpret_cast<INT_PTR>(log->staticBrush);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

// The messages (WM_NOTIFY, WM_HSCROLL, WM_VSCROLL) a parent of
// MakeRecordingParent got, in order.
inline std::vector<UINT> g_parentSaw;

inline LRESULT RecordingParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY || message == WM_HSCROLL || message == WM_VSCROLL) g_parentSaw.push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
}

// A hidden top-level window (WS_POPUP at 0, 0) of width x height into
// *parent; g_parentSaw starts empty.
inline void MakeRecordingParent(int width, int height, HWND* parent) {
    g_parentSaw.clear();
    WNDCLASSW parentClass{};
    parentClass.lpfnWndProc = RecordingParentProc;
    parentClass.lpszClassName = u"KqRecordingParent";
    if (RegisterClassW(&parentClass) == 0) {
        ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    }
    *parent = CreateWindowExW(0, u"KqRecordingParent", u"", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(*parent, nullptr);
}

// file in the screenshot folder of the running test; without
// KQ_SCREENSHOTS in the test's machine root (empty without either).
inline std::u16string ScreenshotPath(const char* file) {
    const std::filesystem::path folder = TestScreenshotFolder();
    if (folder.empty()) {
        const char* root = std::getenv("KQ_MACHINE_ROOT");
        if (root == nullptr || *root == '\0') return {};
        const std::string path = std::string(root) + "/" + file;
        return std::u16string(path.begin(), path.end());
    }
    return WidePath(folder / file);
}

}  // namespace kqtest
