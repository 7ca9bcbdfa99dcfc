// The page's tooltip object on a real popup, its user played from a second
// thread: which labels get a tip and what it says, a tip that stays while
// the pointer rests, and the tracking tip.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "uicomponent/controls/UIToolTips.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "platform/controls/WinCommonControls.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinToolTip.h"

namespace ui_tool_tips_test {

using kqguitest::ModalPopup;

namespace {

enum : int { kFits = 1001, kCut, kCheck, kNoFont };
constexpr UINT kFinisherText = 7301;
constexpr UINT_PTR kAutoPopTimer = 4;

// What the tooltip window was asked to register, seen from a subclass of
// it outside the library's own.
struct Registered {
    UINT message, cbSize, flags;
    HWND owner;
    UINT_PTR tool;
    std::u16string text;  // "#<number>" for a text number of hinst
};
struct Watch {
    std::mutex lock;
    std::vector<Registered> added;
    WNDPROC previous = nullptr;
    std::atomic<int> autoPops{0};
};
Watch* g_watch = nullptr;

LRESULT WatchProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TTM_ADDTOOLW || message == TTM_UPDATETIPTEXTW) {
        const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
        std::u16string text;
        if (IS_INTRESOURCE(info->lpszText)) {
            const std::string number = std::to_string(reinterpret_cast<ULONG_PTR>(info->lpszText));
            text = u"#" + std::u16string(number.begin(), number.end());
        } else {
            text = info->lpszText;
        }
        std::lock_guard<std::mutex> guard(g_watch->lock);
        g_watch->added.push_back({message, info->cbSize, info->uFlags, info->hwnd, info->uId, text});
    }
    if (message == WM_TIMER && wParam == kAutoPopTimer) ++g_watch->autoPops;
    return CallWindowProcW(g_watch->previous, tip, message, wParam, lParam);
}

HWND MakeButton(HWND dialog, int id, const char16_t* label, DWORD style, int top) {
    HWND button = CreateWindowExW(0, u"Button", label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, top, 110, 24,
                                  dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (id != kNoFont) SendMessageW(button, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
    return button;
}

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

class UIToolTipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kqguitest::UseTextTable("en-us", "7301\tPunching needs the finisher.\n");
        g_watch = &m_watch;
        popup.fill = [this](HWND dialog) {
            MakeButton(dialog, kFits, u"Paper", BS_PUSHBUTTON | BS_CENTER, 10);
            MakeButton(dialog, kCut, u"Staple the left edge twice, then punch", BS_PUSHBUTTON | BS_CENTER, 44);
            MakeButton(dialog, kCheck, u"Print on both sides of every sheet", BS_AUTOCHECKBOX | BS_CENTER, 78);
            MakeButton(dialog, kNoFont, u"A label measured without any font at all", BS_PUSHBUTTON, 112);
            tips = std::make_unique<UIToolTips>(dialog);
            m_watch.previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                tips->getToolTipWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchProc)));
        };
    }
    void TearDown() override {
        tips.reset();
        g_watch = nullptr;
    }
    std::vector<Registered> TakeAdded() {
        std::lock_guard<std::mutex> guard(m_watch.lock);
        std::vector<Registered> taken;
        taken.swap(m_watch.added);
        return taken;
    }
    // Registers the label of control id as the molecules do, on the UI thread.
    BOOL AddLabel(HWND dialog, UIToolTips::ControlType type, int id, ULONG_PTR extra, const char16_t* label) {
        BOOL answer = FALSE;
        ModalPopup::OnUIThread(dialog, [&] {
            HWND control = GetDlgItem(dialog, id);
            HFONT font = id == kNoFont ? nullptr : reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
            answer = tips->AddToolTipAndTruncatedLabel(type, control, extra, ClientSize(control), CZString(label),
                                                       font);
        });
        return answer;
    }

    Watch m_watch;
    ModalPopup popup{u"Tool tips"};
    std::unique_ptr<UIToolTips> tips;
};

TEST_F(UIToolTipsTest, TheTooltipWindowIsOwnedByThePageAndWrapsAt800Pixels) {
    PlatformScriptedUser user([this] {
        HWND dialog = popup.Wait();
        ASSERT_NE(dialog, nullptr);
        ModalPopup::OnUIThread(dialog, [this, dialog] {
            HWND tip = tips->getToolTipWindow();
            EXPECT_EQ(GetWindow(tip, GW_OWNER), dialog);
            EXPECT_EQ(tips->getOwner(), dialog);
            EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 800);
            const DWORD style = static_cast<DWORD>(GetWindowLongW(tip, GWL_STYLE));
            EXPECT_EQ(style & 0x80000003u, 0x80000003u);  // WS_POPUP, TTS_NOPREFIX, TTS_ALWAYSTIP
            EXPECT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
            EXPECT_FALSE(tips->ToolExists());
        });
        ModalPopup::Close(dialog);
    });
    EXPECT_EQ(popup.Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

TEST_F(UIToolTipsTest, OnlyACutOffLabelBecomesItsTipAndAPushButtonThenShowsItsBeginning) {
    PlatformScriptedUser user([this] {
        HWND dialog = popup.Wait();
        ASSERT_NE(dialog, nullptr);
        const ULONG_PTR byNumber = kFinisherText;
        static const char16_t kOwnText[] = u"Needs the stapler unit.";
        const ULONG_PTR byPointer = reinterpret_cast<ULONG_PTR>(kOwnText);
        const struct Case {
            const char* what;
            UIToolTips::ControlType type;
            int id;
            ULONG_PTR extra;
            const char16_t* label;
            bool registered;
            std::u16string tip;
            bool leftAligned;
        } cases[] = {
            {"a label that fits", UIToolTips::kPushButton, kFits, 0, u"Paper", false, u"", false},
            {"an empty label", UIToolTips::kPushButton, kFits, 0, u"", false, u"", false},
            {"no font to measure with", UIToolTips::kPushButton, kNoFont, 0,
             u"A label measured without any font at all", false, u"", false},
            {"a label that fits, with an explanation", UIToolTips::kPushButton, kFits, byPointer, u"Paper", true,
             kOwnText, false},
            {"an empty label, with an explanation number", UIToolTips::kPushButton, kFits, byNumber, u"", true,
             u"Punching needs the finisher.", false},
            {"a cut-off check box label", 3, kCheck, 0, u"Print on both sides of every sheet", true,
             u"Print on both sides of every sheet", false},
            {"a cut-off button label", UIToolTips::kPushButton, kCut, 0, u"Staple the left edge twice, then punch",
             true, u"Staple the left edge twice, then punch", true},
            {"a cut-off button label with an explanation number", UIToolTips::kPushButton, kCut, byNumber,
             u"Staple the left edge twice, then punch", true,
             u"Staple the left edge twice, then punch\r\nPunching needs the finisher.", true},
            {"a cut-off button label with an explanation", UIToolTips::kPushButton, kCut, byPointer,
             u"Staple the left edge twice, then punch", true,
             u"Staple the left edge twice, then punch\r\nNeeds the stapler unit.", true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            HWND control = GetDlgItem(dialog, c.id);
            SetWindowLongW(control, GWL_STYLE, GetWindowLongW(control, GWL_STYLE) | BS_CENTER);
            EXPECT_EQ(AddLabel(dialog, c.type, c.id, c.extra, c.label) != FALSE, c.registered);
            const std::vector<Registered> added = TakeAdded();
            ASSERT_EQ(added.size(), c.registered ? 1u : 0u);
            if (c.registered) {
                EXPECT_EQ(added[0].message, static_cast<UINT>(TTM_ADDTOOLW));
                EXPECT_EQ(added[0].text, c.tip);
                EXPECT_EQ(added[0].flags, TTF_IDISHWND | TTF_SUBCLASS);
                EXPECT_EQ(added[0].cbSize, sizeof(TOOLINFOW));
                EXPECT_EQ(added[0].owner, dialog);
                EXPECT_EQ(added[0].tool, reinterpret_cast<UINT_PTR>(control));
            }
            EXPECT_EQ(GetWindowLongW(control, GWL_STYLE) & BS_CENTER, c.leftAligned ? BS_LEFT : BS_CENTER);
        }
        // A new text for a registered tool, loaded from the thread's table.
        ModalPopup::OnUIThread(dialog, [&] {
            tips->UpdateTipMessage(GetDlgItem(dialog, kCut), nullptr, MAKEINTRESOURCEW(kFinisherText));
        });
        const std::vector<Registered> updated = TakeAdded();
        ASSERT_EQ(updated.size(), 1u);
        EXPECT_EQ(updated[0].message, static_cast<UINT>(TTM_UPDATETIPTEXTW));
        EXPECT_EQ(updated[0].flags, TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS);
        EXPECT_EQ(updated[0].text, u"Punching needs the finisher.");
        kqguitest::CaptureState(dialog, "left-aligned");
        ModalPopup::Close(dialog);
    });
    EXPECT_EQ(popup.Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

TEST_F(UIToolTipsTest, ATipStaysWhileThePointerRestsOnItsToolAndGoesWhenItLeaves) {
    PlatformScriptedUser user([this] {
        HWND dialog = popup.Wait();
        ASSERT_NE(dialog, nullptr);
        HWND cut = GetDlgItem(dialog, kCut);
        HWND tip = nullptr;
        ModalPopup::OnUIThread(dialog, [&] {
            tip = tips->getToolTipWindow();
            tips->SetInitialTime(TTDT_INITIAL, 10);
            tips->SetInitialTime(TTDT_AUTOPOP, 100);
        });
        ASSERT_TRUE(AddLabel(dialog, UIToolTips::kPushButton, kCut, kFinisherText,
                             u"Staple the left edge twice, then punch"));
        ASSERT_TRUE(PlatformMoveMouse(cut, POINT{20, 8}));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!IsWindowVisible(tip) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(IsWindowVisible(tip));
        // The hiding timer fires again and again; the tip stays.
        while (m_watch.autoPops < 3 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_GE(m_watch.autoPops, 3);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, ModalPopup::kWait));
        EXPECT_TRUE(IsWindowVisible(tip));
        bool current = false;
        ModalPopup::OnUIThread(dialog, [&] { current = tips->ToolExists(); });
        EXPECT_TRUE(current);
        // Two lines: the label and the explanation.
        RECT shown{};
        GetWindowRect(tip, &shown);
        EXPECT_GT(shown.bottom - shown.top, 2 * 13);
        kqguitest::CaptureState(dialog, "tip-shown");

        ASSERT_TRUE(PlatformMoveMouse(dialog, POINT{300, 200}));
        while (IsWindowVisible(tip) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(IsWindowVisible(tip));
        ModalPopup::Close(dialog);
    });
    EXPECT_EQ(popup.Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

TEST_F(UIToolTipsTest, ATrackingTipShowsAtOnceBelowTheControlsTopUntilItsToolIsDeleted) {
    PlatformScriptedUser user([this] {
        HWND dialog = popup.Wait();
        ASSERT_NE(dialog, nullptr);
        HWND fits = GetDlgItem(dialog, kFits);
        HWND tip = nullptr;
        BOOL added = FALSE;
        ModalPopup::OnUIThread(dialog, [&] {
            tip = tips->getToolTipWindow();
            added = tips->AddToolAndTrackingTipMessage(fits, nullptr, MAKEINTRESOURCEW(kFinisherText));
        });
        EXPECT_TRUE(added);
        const std::vector<Registered> registered = TakeAdded();
        ASSERT_EQ(registered.size(), 1u);
        EXPECT_EQ(registered[0].flags, TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE);
        EXPECT_EQ(registered[0].text, u"Punching needs the finisher.");  // loaded from the thread's table
        ASSERT_TRUE(PlatformWaitForIdle(dialog, ModalPopup::kWait));
        EXPECT_TRUE(IsWindowVisible(tip));
        RECT control{}, shown{};
        GetWindowRect(fits, &control);
        GetWindowRect(tip, &shown);
        EXPECT_EQ(shown.left, control.left);
        EXPECT_EQ(shown.top, control.top + 16);
        kqguitest::CaptureState(dialog, "tracking-tip");
        ModalPopup::OnUIThread(dialog, [&] { tips->DeleteToolFromToolTip(fits); });
        ASSERT_TRUE(PlatformWaitForIdle(dialog, ModalPopup::kWait));
        EXPECT_FALSE(IsWindowVisible(tip));
        ModalPopup::Close(dialog);
    });
    EXPECT_EQ(popup.Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

}  // namespace ui_tool_tips_test
