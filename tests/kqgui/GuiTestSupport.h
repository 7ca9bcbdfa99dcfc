#pragma once
// What the kqgui tests share: a handler that answers as it is told and
// keeps what it saw, popups and pages made from the library's template 101
// (and a modal one for tests that play its user), pictures of windows,
// and a text table of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include "uicomponent/framework/UIDialogProcedures.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/ground/UIMessageHandler.h"
#include "uicomponent/framework/UIMessageManager.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/system/MachineRoot.h"
#include "platform/PlatformTesting.h"
#include "platform/gdi/WinGdi.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinResource.h"
#include "platform/controls/WinTabControl.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"

namespace kqguitest {

// How long the scripted user's waits for a window or for idle may take.
constexpr DWORD kUserWait = 5000;


class RecordingHandler : public UIMessageHandler {
public:
    struct Answer {
        bool handled;
        LRESULT result;
    };
    // Answers message with answer; every other message is left alone.
    void AnswerWith(UINT message, Answer answer) { answers[message] = answer; }
    bool handleMessage(const _UIWindowsMessage& record) override {
        seen.push_back(record.message);
        levels.push_back(record.level);
        if (onMessage) onMessage(record);
        auto found = answers.find(record.message);
        if (found == answers.end()) return false;
        record.result = found->second.result;
        return found->second.handled;
    }
    bool Saw(UINT message) const {
        for (UINT m : seen) {
            if (m == message) return true;
        }
        return false;
    }

    std::map<UINT, Answer> answers;
    std::function<void(const _UIWindowsMessage&)> onMessage;
    std::vector<UINT> seen;
    std::vector<int> levels;
};

// A modeless popup on template 101, shown and settled (its picture taken);
// fill adds its content first.
inline HWND OpenPopup(UIRoutingBlock& block, const std::function<void(HWND)>& fill = nullptr) {
    HWND dialog = CreateDialogParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &DialogProcedure,
                                     reinterpret_cast<LPARAM>(&block));
    if (dialog != nullptr) {
        if (fill) fill(dialog);
        ShowWindow(dialog, SW_SHOW);
        PlatformPumpMessagesUntilIdle(1000);
    }
    return dialog;
}

// A page on template 101 as the page manager makes it: its PROPSHEETPAGEW
// points to the routing block.
inline HWND OpenPage(PROPSHEETPAGEW& page, UIRoutingBlock& block, LPCWSTR templateField) {
    page = PROPSHEETPAGEW();
    page.dwSize = sizeof page;
    page.hInstance = GetUIDllModuleHandle();
    page.pszTemplate = templateField;
    page.pfnDlgProc = &CPSUIDialogProcedure;
    page.lParam = reinterpret_cast<LPARAM>(&block);
    HWND dialog = CreateDialogParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &CPSUIDialogProcedure,
                                     reinterpret_cast<LPARAM>(&page));
    if (dialog != nullptr) {
        ShowWindow(dialog, SW_SHOW);
        PlatformPumpMessagesUntilIdle(1000);
    }
    return dialog;
}

// A modal popup on template 101 whose user a test plays from a second
// thread. Run (on the test's thread, the UI thread) shows it under caption:
// fill makes its content at WM_INITDIALOG, onMessage sees every message
// after that. From the user thread, OnUIThread runs work on the UI thread
// and waits for it; Close ends the dialog.
class ModalPopup {
public:
    static constexpr UINT kRunOnUIThread = WM_APP + 60;
    static constexpr DWORD kWait = 5000;

    explicit ModalPopup(std::u16string caption) : m_caption(std::move(caption)) {
        handler.onMessage = [this](const _UIWindowsMessage& record) {
            if (record.message == WM_INITDIALOG) {
                SetWindowTextW(record.hwnd, m_caption.c_str());
                if (fill) fill(record.hwnd);
            } else if (record.message == kRunOnUIThread) {
                (*reinterpret_cast<const std::function<void()>*>(record.lParam))();
            }
            if (onMessage) onMessage(record);
        };
        m_manager.registerDialogHandler(&handler);
    }
    INT_PTR Run() {
        return DialogBoxParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &DialogProcedure,
                               reinterpret_cast<LPARAM>(&m_block));
    }
    HWND Wait() const { return PlatformWaitForWindow(nullptr, u"#32770", m_caption.c_str(), -1, kWait); }
    static void OnUIThread(HWND dialog, const std::function<void()>& work) {
        SendMessageW(dialog, kRunOnUIThread, 0, reinterpret_cast<LPARAM>(&work));
    }
    static void Close(HWND dialog) {
        OnUIThread(dialog, [dialog] { EndDialog(dialog, IDOK); });
    }

    std::function<void(HWND)> fill;
    std::function<void(const _UIWindowsMessage&)> onMessage;
    RecordingHandler handler;

private:
    std::u16string m_caption;
    UIMessageManager m_manager;
    UIRoutingBlock m_block{&m_manager, 1};
};

// A picture of a window as it is seen now.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Captures window into the running test's screenshots as state-<name>.png
// (into the machine root without KQ_SCREENSHOTS) and reads it back, once
// the window's thread has painted.
inline Picture CaptureState(HWND window, const std::string& name) {
    const char* shots = std::getenv("KQ_SCREENSHOTS");
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        shots != nullptr && *shots != '\0'
            ? std::filesystem::path(shots) / (std::string(test->test_suite_name()) + "." + test->name())
            : std::filesystem::path(PlatformMachineRoot());
    std::filesystem::create_directories(folder);
    const std::string path = (folder / ("state-" + name + ".png")).string();
    const std::u16string wide(path.begin(), path.end());
    // From another thread, the window's thread first paints what is pending:
    // controls draw a glyph at a time, so a capture during their paint would
    // catch a text half drawn (or not yet drawn).
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) PlatformWaitForIdle(window, kUserWait);
    Picture picture;
    EXPECT_TRUE(PlatformCaptureWindow(window, wide.c_str())) << path;
    EXPECT_TRUE(PlatformGdiReadPng(wide.c_str(), &picture.width, &picture.height, &picture.pixels)) << path;
    return picture;
}

// A window's pixels as the user sees them: its rectangle cut out of shot, a
// picture of the whole of frame (its caption above its client area).
inline Picture Cut(const Picture& shot, HWND frame, HWND window) {
    RECT outer{}, box{};
    GetWindowRect(frame, &outer);
    GetWindowRect(window, &box);
    const int caption = shot.height - static_cast<int>(outer.bottom - outer.top);
    Picture cut;
    const int left = std::max(0, static_cast<int>(box.left - outer.left));
    const int top = std::max(0, static_cast<int>(box.top - outer.top) + caption);
    cut.width = std::max(0, std::min(shot.width, static_cast<int>(box.right - outer.left)) - left);
    cut.height = std::max(0, std::min(shot.height, static_cast<int>(box.bottom - outer.top) + caption) - top);
    for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x) cut.pixels.push_back(shot.At(left + x, top + y));
    return cut;
}

// Gives the calling thread a text table of these lines ("number<TAB>text")
// in the language's folder (tables are read once per path and process).
inline void UseTextTable(const std::string& language, const std::string& lines) {
    const std::string folder = PlatformMachineRoot() + "/drive_c/Lang/" + language;
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/kqtxt.txt") << lines;
    const std::string path = "C:\\Lang\\" + language + "\\kqtxt.txt";
    if (!TextResourceLoader::Initialize(CZString(path.c_str()), true)) {
        throw std::runtime_error("the test's text table was not taken");
    }
}

// The window's text, up to 2047 characters.
// A text of ASCII characters as a narrow string.
inline std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

inline std::u16string WindowText(HWND window) {
    WCHAR text[2048] = {};
    GetWindowTextW(window, text, 2048);
    return std::u16string(text);
}

// The sheet's page in front.
inline HWND CurrentPage(HWND sheet) {
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// The number of tabs of a property sheet, and the title of one.
inline int TabCount(HWND sheet) {
    return static_cast<int>(SendMessageW(GetDlgItem(sheet, kSheetTabControlId), TCM_GETITEMCOUNT, 0, 0));
}
inline std::u16string TabTitle(HWND sheet, int index) {
    WCHAR text[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(GetDlgItem(sheet, kSheetTabControlId), TCM_GETITEMW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
    return text;
}

// The tab titles of a property sheet, joined by "|".
inline std::u16string TabTitles(HWND sheet) {
    std::u16string titles;
    for (int i = 0; i < TabCount(sheet); ++i) titles += (i > 0 ? u"|" : u"") + TabTitle(sheet, i);
    return titles;
}

}  // namespace kqguitest
