// Window classes, creation and destruction, window data, properties, the
// window tree, placement and state.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>
#include "tests/support/TestSupport.h"
#include "platform/windows/WinDialog.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"

namespace window_test {

using kqtest::W;

namespace {

struct Seen {
    HWND window;
    UINT message;
};

// Every message the test class sees; hook may answer instead of the default.
std::vector<Seen> g_seen;
std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> g_hook;

LRESULT TestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({window, message});
    LRESULT answer = 0;
    if (g_hook && g_hook(window, message, wParam, lParam, answer)) return answer;
    return DefWindowProcW(window, message, wParam, lParam);
}

const std::u16string kClass = W("KqTestWindow");
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x1234);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_seen.clear();
        g_hook = nullptr;
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = TestProc;
        windowClass.cbWndExtra = 16;
        windowClass.hInstance = kInstance;
        windowClass.lpszClassName = kClass.c_str();
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
    }

    void TearDown() override {
        for (HWND window : m_windows) {
            if (IsWindow(window)) DestroyWindow(window);
        }
        g_hook = nullptr;
        EXPECT_TRUE(UnregisterClassW(kClass.c_str(), kInstance));
    }

    HWND Make(DWORD style, HWND parent = nullptr, int id = 0, const char* title = "", RECT rect = {0, 0, 10, 10}) {
        std::u16string text = W(title);
        HWND window = CreateWindowExW(0, kClass.c_str(), text.c_str(), style, rect.left, rect.top,
                                      rect.right - rect.left, rect.bottom - rect.top, parent,
                                      reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), kInstance, nullptr);
        EXPECT_NE(window, nullptr);
        m_windows.push_back(window);
        return window;
    }

    std::vector<UINT> MessagesOf(HWND window, const std::vector<UINT>& interesting) const {
        std::vector<UINT> out;
        for (const Seen& seen : g_seen) {
            if (seen.window != window) continue;
            for (UINT message : interesting) {
                if (seen.message == message) out.push_back(message);
            }
        }
        return out;
    }

    std::vector<HWND> m_windows;
};

TEST_F(WindowTest, ClassesAreFoundCaseInsensitivelyAndCannotGoWhileTheyHaveWindows) {
    WNDCLASSEXW duplicate{};
    duplicate.cbSize = sizeof(duplicate);
    duplicate.lpfnWndProc = TestProc;
    duplicate.hInstance = kInstance;
    std::u16string upper = W("KQTESTWINDOW");
    duplicate.lpszClassName = upper.c_str();
    EXPECT_EQ(RegisterClassExW(&duplicate), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    WNDCLASSW info{};
    std::u16string lower = W("kqtestwindow");
    ASSERT_TRUE(GetClassInfoW(kInstance, lower.c_str(), &info));
    EXPECT_EQ(info.lpfnWndProc, &TestProc);
    EXPECT_EQ(info.cbWndExtra, 16);
    std::u16string button = W("button");
    EXPECT_TRUE(GetClassInfoW(nullptr, button.c_str(), &info));

    HWND window = CreateWindowExW(0, lower.c_str(), nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, nullptr);
    ASSERT_NE(window, nullptr);
    WCHAR name[64];
    EXPECT_EQ(GetClassNameW(window, name, 64), static_cast<int>(kClass.size()));
    EXPECT_EQ(std::u16string(name), kClass);

    EXPECT_FALSE(UnregisterClassW(kClass.c_str(), kInstance));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    EXPECT_TRUE(DestroyWindow(window));

    std::u16string unknown = W("NoSuchClass");
    EXPECT_EQ(CreateWindowExW(0, unknown.c_str(), nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_FALSE(UnregisterClassW(unknown.c_str(), kInstance));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST_F(WindowTest, CreationPassesTheCreateStructAndTakesTheText) {
    int marker = 0;
    CREATESTRUCTW seen{};
    g_hook = [&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message == WM_CREATE) seen = *reinterpret_cast<CREATESTRUCTW*>(lParam);
        return false;
    };
    std::u16string title = W("Hello");
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kClass.c_str(), title.c_str(), WS_POPUP, 5, 6, 70, 80, nullptr,
                                  nullptr, kInstance, &marker);
    ASSERT_NE(window, nullptr);
    m_windows.push_back(window);
    EXPECT_EQ(seen.lpCreateParams, &marker);
    EXPECT_EQ(seen.x, 5);
    EXPECT_EQ(seen.y, 6);
    EXPECT_EQ(seen.cx, 70);
    EXPECT_EQ(seen.cy, 80);
    EXPECT_EQ(static_cast<DWORD>(seen.style), static_cast<DWORD>(WS_POPUP));
    EXPECT_EQ(seen.dwExStyle, static_cast<DWORD>(WS_EX_TOOLWINDOW));
    std::vector<UINT> order = {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE};
    EXPECT_EQ(MessagesOf(window, order), order);

    WCHAR text[3];
    EXPECT_EQ(GetWindowTextLengthW(window), 5);
    EXPECT_EQ(GetWindowTextW(window, text, 3), 2);  // cut to the buffer, terminated
    EXPECT_EQ(std::u16string(text), W("He"));
    std::u16string other = W("Other");
    EXPECT_TRUE(SetWindowTextW(window, other.c_str()));
    WCHAR whole[16];
    EXPECT_EQ(GetWindowTextW(window, whole, 16), 5);
    EXPECT_EQ(std::u16string(whole), other);
}

TEST_F(WindowTest, CreationFailsWhenTheProcedureRefuses) {
    struct Case {
        UINT refused;
        LRESULT answer;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
        {WM_CREATE, -1, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& c : cases) {
        g_seen.clear();
        g_hook = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT& answer) {
            answer = c.answer;
            return message == c.refused;
        };
        HWND window = CreateWindowExW(0, kClass.c_str(), nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, nullptr);
        EXPECT_EQ(window, nullptr) << c.refused;
        ASSERT_FALSE(g_seen.empty());
        HWND made = g_seen.front().window;
        EXPECT_FALSE(IsWindow(made));
        EXPECT_EQ(MessagesOf(made, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}), c.expected) << c.refused;
    }
}

TEST_F(WindowTest, DestroyReachesParentsFirstThenFreesChildrenFirst) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW);
    HWND parent = Make(WS_CHILD, owner, 1);
    HWND child = Make(WS_CHILD, parent, 2);
    HWND grandchild = Make(WS_CHILD, child, 3);
    HWND popup = Make(WS_POPUP, parent);  // owned by owner's top-level window
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    g_seen.clear();

    ASSERT_TRUE(DestroyWindow(owner));

    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& seen : g_seen) {
        if (seen.message == WM_DESTROY || seen.message == WM_NCDESTROY) order.emplace_back(seen.window, seen.message);
    }
    std::vector<std::pair<HWND, UINT>> expected = {
        {popup, WM_DESTROY},       {popup, WM_NCDESTROY},  {owner, WM_DESTROY},      {parent, WM_DESTROY},
        {child, WM_DESTROY},       {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY},
        {parent, WM_NCDESTROY},    {owner, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expected);
    for (HWND window : {owner, parent, child, grandchild, popup}) EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, DestroyBelongsToTheOwningThread) {
    HWND window = Make(0);
    BOOL destroyed = TRUE;
    DWORD error = 0;
    std::thread other([&] {
        destroyed = DestroyWindow(window);
        error = GetLastError();
    });
    other.join();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(WindowTest, ChildrenKeepCreationOrderAndParentsFollowTheStyle) {
    HWND top = Make(WS_OVERLAPPEDWINDOW);
    HWND first = Make(WS_CHILD, top, 10);
    HWND second = Make(WS_CHILD, top, 11);
    HWND third = Make(WS_CHILD, top, 12);
    HWND nested = Make(WS_CHILD, second, 20);
    HWND popup = Make(WS_POPUP, nested);
    HWND overlapped = Make(WS_OVERLAPPED, top);

    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(third, GW_HWNDPREV), second);
    EXPECT_EQ(GetWindow(first, GW_HWNDLAST), third);
    EXPECT_EQ(GetWindow(third, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetDlgItem(top, 11), second);
    EXPECT_EQ(GetDlgItem(top, 20), nullptr);  // direct children only
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
    EXPECT_EQ(GetDlgCtrlID(third), 12);

    struct Case {
        HWND window;
        HWND parent;
    };
    for (const Case& c : {Case{nested, second}, Case{popup, top}, Case{overlapped, nullptr}, Case{top, nullptr}}) {
        EXPECT_EQ(GetParent(c.window), c.parent);
    }
    EXPECT_EQ(GetAncestor(nested, GA_ROOT), top);
    EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
    EXPECT_TRUE(IsChild(top, nested));
    EXPECT_FALSE(IsChild(top, popup));

    std::vector<HWND> all;
    EnumChildWindows(
        top,
        [](HWND window, LPARAM lParam) {
            reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    EXPECT_EQ(all, (std::vector<HWND>{first, second, nested, third}));
    std::vector<HWND> stopped;
    EnumChildWindows(
        top,
        [](HWND window, LPARAM lParam) {
            auto* out = reinterpret_cast<std::vector<HWND>*>(lParam);
            out->push_back(window);
            return out->size() < 2 ? TRUE : FALSE;
        },
        reinterpret_cast<LPARAM>(&stopped));
    EXPECT_EQ(stopped, (std::vector<HWND>{first, second}));
}

TEST_F(WindowTest, WindowDataKeepsValuesAndRejectsBadIndexes) {
    HWND window = Make(WS_POPUP, nullptr, 7);
    EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, 0x1234), 0);
    EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, 0x5678), 0x1234);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0x5678);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_ID), 7);
    EXPECT_EQ(SetWindowLongPtrW(window, 8, 99), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, 8), 99);
    EXPECT_EQ(GetWindowLongW(window, 8), 99);

    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrW(window, 9), 0);  // 9 + 8 bytes passes the 16 the class has
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetWindowLongW(window, GWLP_WNDPROC), 0);  // a pointer does not fit 32 bits
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));

    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, style | WS_DISABLED);
    EXPECT_FALSE(IsWindowEnabled(window));
}

TEST_F(WindowTest, SubclassesChainThroughCallWindowProc) {
    static std::vector<int> calls;
    static WNDPROC first = nullptr, second = nullptr;
    calls.clear();
    HWND window = Make(0);
    first = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_APP) calls.push_back(1);
            return CallWindowProcW(first, w, m, wp, lp) + (m == WM_APP ? 10 : 0);
        })));
    second = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_APP) calls.push_back(2);
            return CallWindowProcW(second, w, m, wp, lp) + (m == WM_APP ? 100 : 0);
        })));
    EXPECT_EQ(first, &TestProc);
    g_hook = [](HWND, UINT message, WPARAM, LPARAM, LRESULT& answer) {
        if (message == WM_APP) calls.push_back(0);
        answer = 1;
        return message == WM_APP;
    };

    EXPECT_EQ(SendMessageW(window, WM_APP, 0, 0), 111);
    EXPECT_EQ(calls, (std::vector<int>{2, 1, 0}));

    // Taking the subclasses out in reverse restores the class procedure.
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(second));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(first));
    calls.clear();
    EXPECT_EQ(SendMessageW(window, WM_APP, 0, 0), 1);
    EXPECT_EQ(calls, (std::vector<int>{0}));
}

TEST_F(WindowTest, PropertiesAreNamedCaseInsensitivelyOrByAtom) {
    HWND window = Make(0);
    int a = 0, b = 0;
    std::u16string name = W("mow"), upper = W("MOW");
    EXPECT_TRUE(SetPropW(window, name.c_str(), &a));
    EXPECT_EQ(GetPropW(window, upper.c_str()), &a);
    ATOM atom = GlobalAddAtomW(name.c_str());
    EXPECT_EQ(GetPropW(window, MAKEINTATOM(atom)), &a);
    EXPECT_TRUE(SetPropW(window, upper.c_str(), &b));  // replaces
    EXPECT_EQ(RemovePropW(window, name.c_str()), &b);
    EXPECT_EQ(GetPropW(window, name.c_str()), nullptr);
    EXPECT_EQ(RemovePropW(window, name.c_str()), nullptr);
    GlobalDeleteAtom(atom);
}

TEST_F(WindowTest, FindWindowSearchesTopLevelOrMessageOnlyWindows) {
    HWND first = Make(WS_POPUP, nullptr, 0, "Trace");
    HWND second = Make(WS_POPUP, nullptr, 0, "Trace");
    HWND messageOnly = Make(0, HWND_MESSAGE, 0, "Hidden");
    std::u16string cls = W("KQTESTWINDOW"), title = W("trace"), hidden = W("Hidden");

    EXPECT_EQ(FindWindowW(cls.c_str(), nullptr), second);  // the newest is on top
    EXPECT_EQ(FindWindowW(nullptr, title.c_str()), second);
    EXPECT_EQ(FindWindowExW(nullptr, second, cls.c_str(), title.c_str()), first);
    EXPECT_EQ(FindWindowW(cls.c_str(), hidden.c_str()), nullptr);
    EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, cls.c_str(), nullptr), messageOnly);
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    ATOM atom = static_cast<ATOM>(GetClassInfoExW(kInstance, kClass.c_str(), &info));
    ASSERT_NE(atom, 0);
    EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, MAKEINTATOM(atom), nullptr), messageOnly);
    EXPECT_EQ(GetParent(messageOnly), nullptr);
    ShowWindow(messageOnly, SW_SHOW);
    EXPECT_FALSE(IsWindowVisible(messageOnly));
}

TEST_F(WindowTest, PositionsAreRelativeToTheParentAndChangesAreAnnounced) {
    HWND top = Make(WS_POPUP, nullptr, 0, "", RECT{100, 50, 300, 150});
    HWND child = Make(WS_CHILD, top, 1, "", RECT{10, 20, 40, 60});
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(child, &rect));
    EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}), (std::vector<LONG>{110, 70, 140, 110}));
    ASSERT_TRUE(GetClientRect(child, &rect));
    EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}), (std::vector<LONG>{0, 0, 30, 40}));
    POINT point{1, 2};
    MapWindowPoints(child, top, &point, 1);
    EXPECT_EQ(point.x, 11);
    EXPECT_EQ(point.y, 22);
    ClientToScreen(top, &point);
    EXPECT_EQ(point.x, 111);
    EXPECT_EQ(point.y, 72);

    g_seen.clear();
    ASSERT_TRUE(MoveWindow(child, 5, 5, 30, 40, TRUE));  // moved, same size
    EXPECT_EQ(MessagesOf(child, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));

    // The receiver may veto the move, as a dialog that must stay put does.
    g_hook = [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOMOVE;
        return false;
    };
    ASSERT_TRUE(SetWindowPos(child, nullptr, 50, 50, 70, 80, SWP_NOZORDER));
    GetWindowRect(child, &rect);
    EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}), (std::vector<LONG>{105, 55, 175, 135}));
}

TEST_F(WindowTest, EnableAndShowReportThePreviousStateAndNotifyChanges) {
    HWND top = Make(WS_POPUP);
    HWND child = Make(WS_CHILD | WS_VISIBLE, top, 1);
    EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
    g_seen.clear();

    EXPECT_FALSE(ShowWindow(top, SW_SHOW));
    EXPECT_TRUE(ShowWindow(top, SW_SHOWNORMAL));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_FALSE(EnableWindow(top, FALSE));
    EXPECT_TRUE(EnableWindow(top, FALSE));
    EXPECT_TRUE(EnableWindow(top, TRUE));
    EXPECT_TRUE(IsWindowEnabled(child));  // enabled state is the window's own
    EXPECT_EQ(MessagesOf(top, {WM_SHOWWINDOW, WM_ENABLE}), (std::vector<UINT>{WM_SHOWWINDOW, WM_ENABLE, WM_ENABLE}));
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(top));

    EXPECT_EQ(SetFocus(child), nullptr);
    EXPECT_EQ(GetFocus(), child);
    EnableWindow(top, FALSE);  // disabling takes the focus from the subtree, and says so
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(MessagesOf(child, {WM_SETFOCUS, WM_KILLFOCUS}), (std::vector<UINT>{WM_SETFOCUS, WM_KILLFOCUS}));
}

}  // namespace

}  // namespace window_test
