/*
 * Builds a modal dialog from a template in memory and logs, under one lock, the messages its
 * controls get and the notifications, draw requests and colour questions that reach its dialog
 * procedure. While the dialog starts, each child's window procedure is swapped for one that logs
 * chosen messages and passes them all on to the procedure it replaced. Both procedures reach the
 * log through a global pointer that the fixture sets, so the dialog may only run between SetUp and
 * TearDown. Run blocks the test's thread until the dialog ends; meanwhile the user thread finds
 * the window and takes the records once it is idle.
 */
#pragma once
// A modal dialog holding every button and static kind, each control
// subclassed so that what it is sent is recorded, with what its parent is
// told and asked, for tests that play its user from a second thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "tests/platform/controls/LockedRecords.h"
#include "tests/platform/TestScreenshots.h"
#include "tests/support/DialogTemplateWriter.h"
#include "platform/PlatformTesting.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMenu.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqtest::controls {

// Starts at 10 to keep clear of IDOK (1) and IDCANCEL (2), which the same dialog uses. The buttons
// run up to kLike at 20 and the statics start again at 30, which leaves 21 to 29 free.
enum : int {
    kPush = 10,
    kCheck,
    kThree,
    kOne,
    kTwo,
    kThird,
    kGroup,
    kOwner,
    kOff,
    kHidden,
    kLike,
    kLabel = 30,
    kGreyLabel,
    kNotify,
    kOwnerStatic,
    kPicture,
    kFrame,
    kLine,
};

// Handled in DialogProc, so EnableWindow runs on the dialog's own thread whichever thread sends
// this.
constexpr UINT kEnable = WM_APP + 1;  // wParam the control id, lParam TRUE to enable
constexpr DWORD kWait = 5000;
constexpr COLORREF kPictureLeft = RGB(200, 0, 0), kPictureRight = RGB(0, 0, 200);

// A message a control got (value: its wParam), or WM_COMMAND the parent got
// from it (value: the notification code).
struct Sent {
    int id;
    UINT message;
    WPARAM value;
    bool operator==(const Sent& other) const {
        return id == other.id && message == other.message && value == other.value;
    }
};

// Found by gtest through the argument's namespace when a comparison fails. Going back to std::dec
// keeps the value decimal and leaves the stream as it was.
inline void PrintTo(const Sent& sent, std::ostream* out) {
    *out << "{" << sent.id << ", 0x" << std::hex << sent.message << std::dec << ", " << sent.value << "}";
}

struct Drawn {
    UINT type, id, action, state;
    bool operator==(const Drawn& other) const {
        return type == other.type && id == other.id && action == other.action && state == other.state;
    }
};

inline void PrintTo(const Drawn& drawn, std::ostream* out) {
    *out << "{type " << drawn.type << ", id " << drawn.id << ", action " << drawn.action << ", state 0x" << std::hex
         << drawn.state << std::dec << "}";
}

// The lock covers sent, drawn and colours, which the dialog's thread writes and the user thread
// reads. The picture is set before the dialog runs and is read without it. Colours is a set
// because the same question comes again with each repaint.
struct Log {
    std::mutex lock;
    std::vector<Sent> sent;
    std::vector<Drawn> drawn;
    std::set<std::pair<int, UINT>> colours;  // (id, WM_CTLCOLOR*) asked
    HBITMAP picture = nullptr;
};

// Points at the fixture's m_log and owns nothing. The procedures use it without a null test.
inline Log* g_log = nullptr;
inline std::map<HWND, WNDPROC> g_previous;  // UI thread only

// Of the keys only the space bar counts, so Tab, arrows and mnemonics leave no entry of their own.
inline bool Recorded(UINT message, WPARAM wParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case BM_SETSTATE:
    case BM_SETCHECK:
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
        return wParam == VK_SPACE;
    default:
        return false;
    }
}

// Takes the lock itself, and std::mutex is not recursive, so a caller must not hold it already.
inline void Record(int id, UINT message, WPARAM value) {
    std::lock_guard<std::mutex> guard(g_log->lock);
    g_log->sent.push_back({id, message, value});
}

inline LRESULT RecordingProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Recorded(message, wParam)) {
        // The wParam of a focus message is the handle of the other window, which differs from run
        // to run; 0 lets tests compare against fixed values.
        WPARAM value = message == WM_SETFOCUS || message == WM_KILLFOCUS ? 0 : wParam;
        // Recorded before the control handles it, so messages the control sends itself in answer
        // come later in the log.
        Record(GetDlgCtrlID(control), message, value);
    }
    return CallWindowProcW(g_previous[control], control, message, wParam, lParam);
}

// Returns a 20 by 10 bitmap, red in columns 0 to 9 and blue in columns 10 to 19. The caller owns
// it and must delete it.
inline HBITMAP MakePicture() {
    HDC screen = GetDC(nullptr);
    // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
    // compatible with that would lose the colours.
    HBITMAP picture = CreateCompatibleBitmap(screen, 20, 10);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, picture);
    HBRUSH left = CreateSolidBrush(kPictureLeft), right = CreateSolidBrush(kPictureRight);
    const RECT leftHalf{0, 0, 10, 10}, rightHalf{10, 0, 20, 10};
    FillRect(memory, &leftHalf, left);
    FillRect(memory, &rightHalf, right);
    // The bitmap has to leave the memory context before another context can select it.
    SelectObject(memory, previous);
    DeleteObject(left);
    DeleteObject(right);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

// Draws the owner-drawn items: blue while selected, green otherwise, grey
// when disabled, with the focus rectangle while focused.
inline void DrawItem(const DRAWITEMSTRUCT& item) {
    // Disabled is tested first, so an item both disabled and selected is grey.
    COLORREF colour = (item.itemState & ODS_DISABLED)   ? RGB(128, 128, 128)
                      : (item.itemState & ODS_SELECTED) ? RGB(0, 0, 255)
                                                        : RGB(0, 160, 0);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(item.hDC, &item.rcItem, brush);
    DeleteObject(brush);
    if (item.itemState & ODS_FOCUS) {
        // Drawn after the fill, since DrawFocusRect inverts what is already there, and two pixels
        // inside the item.
        RECT focus{item.rcItem.left + 2, item.rcItem.top + 2, item.rcItem.right - 2, item.rcItem.bottom - 2};
        DrawFocusRect(item.hDC, &focus);
    }
}

inline INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            g_previous[child] = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingProc)));
        }
        SendDlgItemMessageW(dialog, kPicture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(g_log->picture));
        {
            // Forgets what the controls were sent while the dialog was being built. Drawn and
            // colours are not cleared.
            std::lock_guard<std::mutex> guard(g_log->lock);
            g_log->sent.clear();
        }
        // TRUE lets the system focus the first tab stop, which happens after the clearing above,
        // so that WM_SETFOCUS is in the log.
        return TRUE;
    case WM_COMMAND:
        Record(LOWORD(wParam), WM_COMMAND, HIWORD(wParam));
        // The code is tested too, so another notification from these buttons does not close the
        // dialog.
        if ((LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && HIWORD(wParam) == BN_CLICKED) {
            EndDialog(dialog, LOWORD(wParam));
        }
        return TRUE;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        {
            std::lock_guard<std::mutex> guard(g_log->lock);
            g_log->drawn.push_back({item.CtlType, item.CtlID, item.itemAction, item.itemState});
        }
        DrawItem(item);
        return TRUE;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
        std::lock_guard<std::mutex> guard(g_log->lock);
        g_log->colours.insert({GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), message});
        // FALSE leaves the default colours in place; the question is only noted.
        return FALSE;
    }
    case kEnable:
        EnableWindow(GetDlgItem(dialog, static_cast<int>(wParam)), static_cast<BOOL>(lParam));
        return TRUE;
    default:
        return FALSE;
    }
}

// The order is the tab order, and WS_GROUP marks where a group begins. The radio buttons run from
// kOne to kThird, with kOne alone a tab stop, and the group box and kOff close the groups on
// either side. kHidden is a tab stop without WS_VISIBLE.
inline std::vector<Item> Controls() {
    const DWORD child = WS_CHILD | WS_VISIBLE, stop = child | WS_TABSTOP;
    return {
        {stop | WS_GROUP | BS_PUSHBUTTON, 10, 8, 50, 14, kPush, 0x0080, nullptr, "&Push"},
        {stop | BS_DEFPUSHBUTTON, 65, 8, 50, 14, IDOK, 0x0080, nullptr, "OK"},
        {stop, 120, 8, 50, 14, IDCANCEL, 0x0080, nullptr, "Cancel"},
        {stop | BS_OWNERDRAW, 178, 8, 14, 14, kOwner, 0x0080, nullptr, ""},
        {stop | WS_GROUP | BS_AUTOCHECKBOX, 10, 28, 60, 12, kCheck, 0x0080, nullptr, "&Check"},
        {stop | BS_AUTO3STATE | BS_NOTIFY, 75, 28, 60, 12, kThree, 0x0080, nullptr, "&Three"},
        {stop | BS_AUTOCHECKBOX | BS_PUSHLIKE, 140, 27, 52, 14, kLike, 0x0080, nullptr, "&Like"},
        {child | WS_GROUP | BS_GROUPBOX, 5, 44, 190, 30, kGroup, 0x0080, nullptr, "&Group"},
        {stop | WS_GROUP | BS_AUTORADIOBUTTON, 12, 56, 50, 12, kOne, 0x0080, nullptr, "One"},
        {child | BS_AUTORADIOBUTTON, 67, 56, 50, 12, kTwo, 0x0080, nullptr, "Two"},
        {child | BS_AUTORADIOBUTTON, 122, 56, 60, 12, kThird, 0x0080, nullptr, "Third"},
        {stop | WS_GROUP | WS_DISABLED, 10, 80, 50, 14, kOff, 0x0080, nullptr, "&Off"},
        {WS_CHILD | WS_TABSTOP, 65, 80, 50, 14, kHidden, 0x0080, nullptr, "&Hidden"},
        {child | WS_GROUP | SS_LEFT, 10, 100, 50, 10, kLabel, 0x0082, nullptr, "&Name:"},
        {child | WS_DISABLED, 65, 100, 60, 10, kGreyLabel, 0x0082, nullptr, "Disabled label"},
        {child | SS_NOTIFY, 130, 100, 40, 10, kNotify, 0x0082, nullptr, "Notify"},
        {child | SS_OWNERDRAW, 178, 100, 14, 10, kOwnerStatic, 0x0082, nullptr, ""},
        {child | SS_BITMAP, 10, 115, 40, 20, kPicture, 0x0082, nullptr, ""},
        {child | SS_BLACKFRAME, 60, 115, 30, 20, kFrame, 0x0082, nullptr, ""},
        {child | SS_ETCHEDHORZ, 100, 124, 90, 2, kLine, 0x0082, nullptr, ""},
    };
}

// Pixels of a control that have colour.
inline int CountOf(HWND control, const RECT& area, COLORREF colour) {
    // The area is in client coordinates, and its right and bottom edges are not counted.
    HDC dc = GetDC(control);
    int count = 0;
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) count += GetPixel(dc, x, y) == colour ? 1 : 0;
    }
    ReleaseDC(control, dc);
    return count;
}

inline RECT ClientOf(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    return client;
}

class ControlsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &m_log;
        g_previous.clear();
        m_log.picture = MakePicture();
        m_words = TemplateWriter().Build(false, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 200, 142, "Controls",
                                         Controls(), 20, 20);
    }
    void TearDown() override {
        DeleteObject(m_log.picture);
        g_log = nullptr;
    }
    // Blocks until EndDialog and returns its value, IDOK or IDCANCEL. The user thread must have
    // been started before.
    INT_PTR Run() { return DialogBoxIndirectParamW(nullptr, AsTemplate(m_words), nullptr, DialogProc, 0); }
    static HWND WaitForDialog() { return PlatformWaitForWindow(nullptr, u"#32770", u"Controls", -1, kWait); }
    // What was recorded since the last call, once the dialog is idle.
    template <typename Record>
    static std::vector<Record> Take(HWND dialog, std::vector<Record> Log::*records) {
        // Waiting first lets the dialog work off the input already given, so its effects are in
        // the log when it is taken.
        EXPECT_TRUE(PlatformWaitForIdle(dialog, kWait));
        return TakeLocked(g_log->lock, g_log->*records);
    }
    static std::vector<Sent> TakeSent(HWND dialog) { return Take(dialog, &Log::sent); }
    static std::vector<Drawn> TakeDrawn(HWND dialog) { return Take(dialog, &Log::drawn); }
    // A picture of the dialog as it is now, beside the one taken when it settled.
    static void Capture(HWND dialog, const std::string& state) {
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        const std::filesystem::path folder = TestScreenshotFolder();
        // Without a screenshot folder nothing is saved and the test goes on.
        if (folder.empty()) return;
        const std::filesystem::path path = folder / ("state-" + state + ".png");
        EXPECT_TRUE(PlatformCaptureWindow(dialog, WidePath(path).c_str())) << path.string();
    }
    Log m_log;
    std::vector<WORD> m_words;
};

}  // namespace kqtest::controls
