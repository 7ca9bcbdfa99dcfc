// Windows of the framework: message maps, the handle map, subclassing,
// dialogs, the application's loop and its boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/process/WinThread.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CWinApp.h"
#include "tests/support/DialogTemplateWriter.h"

namespace wnd_test {

namespace {

constexpr UINT kPing = WM_APP + 1;
constexpr UINT kShared = WM_APP + 2;
constexpr int kButton = 100;

class Base : public CWnd {
public:
    std::vector<std::string> calls;
    LRESULT OnPing(WPARAM wParam, LPARAM) {
        calls.push_back("base ping " + std::to_string(wParam));
        return 7;
    }
    LRESULT OnShared(WPARAM, LPARAM) {
        calls.push_back("base shared");
        return 1;
    }
    void PostNcDestroy() override { calls.push_back("gone"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Base, CWnd)
ON_MESSAGE(kPing, OnPing)
ON_MESSAGE(kShared, OnShared)
END_MESSAGE_MAP()

class Derived : public Base {
public:
    LRESULT OnShared(WPARAM, LPARAM) {
        calls.push_back("derived shared");
        return 2;
    }
    void OnButton() { calls.push_back("button"); }
    void OnRange() { calls.push_back("range " + std::to_string(LOWORD(m_lastCommand))); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) m_lastCommand = wParam;
        return Base::WindowProc(message, wParam, lParam);
    }
    WPARAM m_lastCommand = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Derived, Base)
ON_MESSAGE(kShared, OnShared)
ON_BN_CLICKED(kButton, OnButton)
ON_COMMAND_RANGE(200, 210, OnRange)
END_MESSAGE_MAP()

TEST(WndTest, MessageMapsDerivedFirstThenBase) {
    Derived window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"Maps", WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100}, nullptr, 0));
    EXPECT_EQ(CWnd::FromHandlePermanent(window.m_hWnd), &window);
    EXPECT_EQ(window.SendMessage(kPing, 3), 7);
    EXPECT_EQ(window.SendMessage(kShared), 2);
    window.SendMessage(WM_COMMAND, MAKEWPARAM(kButton, BN_CLICKED));
    window.SendMessage(WM_COMMAND, MAKEWPARAM(205, 0));
    window.SendMessage(WM_COMMAND, MAKEWPARAM(211, 0));
    window.SendMessage(WM_COMMAND, MAKEWPARAM(kButton, 5));  // another notification: no handler
    EXPECT_EQ(window.calls, (std::vector<std::string>{"base ping 3", "derived shared", "button", "range 205"}));
    HWND handle = window.m_hWnd;
    ASSERT_TRUE(window.DestroyWindow());
    EXPECT_EQ(window.calls.back(), "gone");
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
}

TEST(WndTest, HandleMapAndSubclassing) {
    HWND plain = CreateWindowExW(0, u"Static", u"Label", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    CWnd* temporary = CWnd::FromHandle(plain);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(CWnd::FromHandle(plain), temporary) << "one temporary object per handle";
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    EXPECT_EQ(temporary->GetWindowText(), u"Label");
    CWnd::DeleteTempMap();

    const LONG_PTR original = GetWindowLongPtrW(plain, GWLP_WNDPROC);
    Derived subclass;
    ASSERT_TRUE(subclass.SubclassWindow(plain));
    EXPECT_FALSE(Derived().SubclassWindow(plain)) << "a window has one object";
    EXPECT_EQ(CWnd::FromHandle(plain), &subclass);
    EXPECT_EQ(SendMessageW(plain, kPing, 1, 0), 7);
    SetWindowTextW(plain, u"Changed");
    EXPECT_EQ(subclass.GetWindowText(), u"Changed") << "unhandled messages reach the window's own procedure";
    EXPECT_EQ(subclass.UnsubclassWindow(), plain);
    EXPECT_EQ(GetWindowLongPtrW(plain, GWLP_WNDPROC), original);
    EXPECT_EQ(SendMessageW(plain, kPing, 1, 0), 0);
    DestroyWindow(plain);
}

constexpr int kEditId = 300;

class NameDialog : public CDialog {
public:
    NameDialog() : CDialog(u"NAME") {}
    BOOL OnInitDialog() override {
        initialised = true;
        GetDlgItem(kEditId)->SetWindowText(u"Ada");
        return TRUE;
    }
    void OnOK() override {
        typed = GetDlgItem(kEditId)->GetWindowText();
        CDialog::OnOK();
    }
    bool initialised = false;
    std::u16string typed;
};

std::vector<WORD> NameTemplate() {
    return kqtest::TemplateWriter().Build(false, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 160, 60, "Your name",
                                          {{WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 10, 10, 140, 14, kEditId,
                                            0x0081, nullptr, ""},
                                           {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 55, 34, 50, 14,
                                            IDOK, 0x0080, nullptr, "OK"}});
}

TEST(WndTest, ModalDialogThroughTheObject) {
    CWinApp app(u"Names");
    const std::vector<WORD> words = NameTemplate();
    PlatformRegisterDialogTemplate(nullptr, u"NAME", words.data(), words.size() * sizeof(WORD));
    NameDialog dialog;
    PlatformScriptedUser user([] {
        HWND window = PlatformWaitForWindow(nullptr, nullptr, u"Your name", -1, 5000);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(window, 5000));
        EXPECT_FALSE(AfxGetApp()->IsModelessEnabled());
        ASSERT_TRUE(PlatformClickButton(GetDlgItem(window, IDOK)));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_TRUE(dialog.initialised);
    EXPECT_EQ(dialog.typed, u"Ada");
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_TRUE(app.IsModelessEnabled());
    EXPECT_EQ(CDialog(u"MISSING").DoModal(), -1);
}

TEST(WndTest, ModelessDialogHidesOnOk) {
    CWinApp app(u"Names");
    const std::vector<WORD> words = NameTemplate();
    PlatformRegisterDialogTemplate(nullptr, u"NAME", words.data(), words.size() * sizeof(WORD));
    NameDialog dialog;
    ASSERT_TRUE(dialog.Create(u"NAME"));
    EXPECT_TRUE(dialog.initialised);
    dialog.ShowWindow(SW_SHOW);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    EXPECT_EQ(dialog.typed, u"Ada");
    EXPECT_FALSE(dialog.IsWindowVisible());
    ASSERT_TRUE(dialog.DestroyWindow());
}

class IdleApp : public CWinApp {
public:
    IdleApp() : CWinApp(u"Idle") {}
    BOOL OnIdle(LONG count) override {
        CWinApp::OnIdle(count);
        counts.push_back(count);
        if (count == 2 && counts.size() == 3) PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
        if (count == 2 && counts.size() == 6) PostQuitMessage(4);
        return count < 2;
    }
    int ExitInstance() override { return CWinApp::ExitInstance() + 10; }
    std::vector<LONG> counts;
};

TEST(WndTest, TheLoopRunsIdleWorkUntilQuit) {
    IdleApp app;
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(app.Run(), 14) << "the quit code, through ExitInstance";
    EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 2, 0, 1, 2}));
}

TEST(WndTest, BoxesOwnedByTheMainWindow) {
    CWinApp app(u"Boxes");
    PlatformResetMessageBoxes();
    Base main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, u"Main", WS_OVERLAPPEDWINDOW, RECT{0, 0, 100, 100}, nullptr, 0));
    app.m_pMainWnd = &main;
    PlatformQueueMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(AfxMessageBox(AFX_IDP_FAILED_MAPI_LOAD, MB_OKCANCEL), IDCANCEL);
    AfxMessageBox(u"Plain", MB_YESNO | MB_ICONSTOP);
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].owner, main.m_hWnd);
    EXPECT_EQ(boxes[0].caption, u"Boxes");
    EXPECT_EQ(boxes[0].text, u"Unable to load mail system support.");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));
    EXPECT_EQ(boxes[1].type, static_cast<UINT>(MB_YESNO | MB_ICONSTOP));
    app.m_pMainWnd = nullptr;
}

}  // namespace

}  // namespace wnd_test
