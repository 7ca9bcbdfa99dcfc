// Property sheets: the notifications a user's tab changes, OK, Apply and
// Cancel send, with the pages' answers; the results; pages added to open
// sheets; where pages lie; the frame's buttons and its "What's This?" menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <vector>
#include "tests/platform/controls/LockedRecords.h"
#include "tests/platform/TestScreenshots.h"
#include "tests/support/DialogTemplateWriter.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMenu.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTabControl.h"

namespace property_sheet_test {

using kqtest::AsTemplate;
using kqtest::Item;
using kqtest::TemplateWriter;

namespace {

constexpr DWORD kWait = 5000;
constexpr WORD kDuplexId = 100;
constexpr const char16_t* kCaption = u"Printing Preferences";
constexpr UINT kInit = 1;  // WM_INITDIALOG in the log, beside the PSN_ codes
constexpr LRESULT kDestroyFrame = -99;  // an answer: the page destroys the frame instead

struct Seen {
    int page;
    UINT code;
    LPARAM lParam;
    bool operator==(const Seen& other) const {
        return page == other.page && code == other.code && lParam == other.lParam;
    }
};
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    const char* name = seen.code == kInit            ? "init"
                       : seen.code == PSN_SETACTIVE   ? "setactive"
                       : seen.code == PSN_KILLACTIVE  ? "killactive"
                       : seen.code == PSN_APPLY       ? "apply"
                       : seen.code == PSN_RESET       ? "reset"
                       : seen.code == PSN_QUERYCANCEL ? "querycancel"
                       : seen.code == WM_HELP         ? "help"
                                                      : "other";
    return out << name << "@" << seen.page << "(" << seen.lParam << ")";
}

// What the pages were told, and what they answer (read by both threads).
struct PageLog {
    std::mutex lock;
    std::vector<Seen> seen;
    std::map<std::pair<int, UINT>, LRESULT> answers;
    HWND helpItem = nullptr;
    HWND frameOfNotices = nullptr;

    std::vector<Seen> Take() { return kqtest::TakeLocked(lock, seen); }
    void Answer(int page, UINT code, LRESULT answer) {
        std::lock_guard<std::mutex> guard(lock);
        answers[{page, code}] = answer;
    }
};
PageLog* g_log = nullptr;

INT_PTR PageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    std::unique_lock<std::mutex> guard(g_log->lock);
    switch (message) {
    case WM_INITDIALOG: {
        const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
        SetWindowLongPtrW(page, DWLP_USER, record->lParam);
        g_log->seen.push_back({static_cast<int>(record->lParam), kInit, 0});
        return TRUE;
    }
    case WM_NOTIFY: {
        const auto* notice = reinterpret_cast<const PSHNOTIFY*>(lParam);
        const int index = static_cast<int>(GetWindowLongPtrW(page, DWLP_USER));
        g_log->seen.push_back({index, notice->hdr.code, notice->lParam});
        g_log->frameOfNotices = notice->hdr.hwndFrom;
        auto answer = g_log->answers.find({index, notice->hdr.code});
        if (answer != g_log->answers.end() && answer->second == kDestroyFrame) {
            guard.unlock();  // the page hears of its own end
            DestroyWindow(notice->hdr.hwndFrom);
            return TRUE;
        }
        SetWindowLongPtrW(page, DWLP_MSGRESULT, answer == g_log->answers.end() ? 0 : answer->second);
        return TRUE;
    }
    case WM_HELP: {
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        g_log->seen.push_back({static_cast<int>(GetWindowLongPtrW(page, DWLP_USER)), WM_HELP, info->iCtrlId});
        g_log->helpItem = static_cast<HWND>(info->hItemHandle);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

WNDPROC g_buttonProc = nullptr;
int g_buttonDowns = 0;
LRESULT CountingButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) ++g_buttonDowns;
    return CallWindowProcW(g_buttonProc, button, message, wParam, lParam);
}

class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &m_log;
        PlatformResetMenus();
        const char* titles[] = {"General", "Paper", "Finishing"};
        const short sizes[][2] = {{160, 90}, {200, 110}, {180, 100}};  // the second is the largest
        for (int i = 0; i < 3; ++i) m_templates.push_back(PageTemplate(titles[i], sizes[i][0], sizes[i][1]));
    }
    void TearDown() override { g_log = nullptr; }

    static std::vector<WORD> PageTemplate(const char* title, short cx, short cy) {
        return TemplateWriter().Build(false, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, cx,
                                      cy, title,
                                      {{WS_CHILD | WS_VISIBLE, 6, 6, 80, 10, 200, 0x0082, nullptr, "Options:"},
                                       {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 6, 20, 90, 12,
                                        kDuplexId, 0x0080, nullptr, "&Duplex"}});
    }
    HPROPSHEETPAGE Page(int index, const std::vector<WORD>& words, const char16_t* title = nullptr) {
        PROPSHEETPAGEW page{};
        page.dwSize = sizeof page;
        page.dwFlags = PSP_DLGINDIRECT | (title ? PSP_USETITLE : 0);
        page.pResource = AsTemplate(words);
        page.pszTitle = title;
        page.pfnDlgProc = PageProc;
        page.lParam = index;
        return CreatePropertySheetPageW(&page);
    }
    // A sheet over the three pages; the handles go to the sheet.
    INT_PTR Run(DWORD flags, UINT start = 0) {
        for (int i = 0; i < 3; ++i) m_handles.push_back(Page(i, m_templates[static_cast<size_t>(i)]));
        PROPSHEETHEADERW header{};
        header.dwSize = sizeof header;
        header.dwFlags = flags;
        header.pszCaption = kCaption;
        header.nPages = 3;
        header.nStartPage = start;
        header.phpage = m_handles.data();
        return PropertySheetW(&header);
    }
    static HWND WaitForSheet() {
        HWND frame = PlatformWaitForWindow(nullptr, u"#32770", kCaption, -1, kWait);
        EXPECT_TRUE(PlatformWaitForIdle(frame, kWait));
        return frame;
    }
    static void ClickTab(HWND frame, int index) {
        HWND tab = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETTABCONTROL, 0, 0));
        RECT rect{};
        SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        EXPECT_TRUE(PlatformClick(tab, &centre));
        EXPECT_TRUE(PlatformWaitForIdle(frame, kWait));
    }
    static void Press(HWND frame, int id) {
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, id)));
        EXPECT_TRUE(PlatformWaitForIdle(frame, kWait));
    }
    static HWND CurrentPage(HWND frame) {
        return reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0));
    }

    PageLog m_log;
    std::vector<std::vector<WORD>> m_templates;
    std::vector<HPROPSHEETPAGE> m_handles;
};

Seen Init(int page) { return {page, kInit, 0}; }
Seen Set(int page) { return {page, PSN_SETACTIVE, 0}; }
Seen Kill(int page) { return {page, PSN_KILLACTIVE, 0}; }
Seen Apply(int page, bool ok) { return {page, PSN_APPLY, ok ? 1 : 0}; }
Seen Reset(int page, bool closing) { return {page, PSN_RESET, closing ? 1 : 0}; }
Seen QueryCancel(int page) { return {page, PSN_QUERYCANCEL, 0}; }
using Seq = std::vector<Seen>;

TEST_F(PropertySheetTest, TabChangesApplyAndCancelSendTheNotificationsInOrderAndHonourTheAnswers) {
    HWND frame = nullptr;
    PlatformScriptedUser user([&] {
        frame = WaitForSheet();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(m_log.Take(), (Seq{Init(0), Set(0)}));
        {
            std::lock_guard<std::mutex> guard(m_log.lock);
            EXPECT_EQ(m_log.frameOfNotices, frame);
        }
        ClickTab(frame, 1);
        EXPECT_EQ(m_log.Take(), (Seq{Kill(0), Init(1), Set(1)}));
        HWND paper = CurrentPage(frame);

        // A page that answers TRUE to PSN_KILLACTIVE keeps the sheet on it, by click or by Ctrl+Tab.
        m_log.Answer(1, PSN_KILLACTIVE, TRUE);
        ClickTab(frame, 0);
        EXPECT_TRUE(PlatformPressKey(CurrentPage(frame), VK_TAB, MOD_CONTROL));
        EXPECT_TRUE(PlatformWaitForIdle(frame, kWait));
        EXPECT_EQ(m_log.Take(), (Seq{Kill(1), Kill(1)}));
        HWND tab = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETTABCONTROL, 0, 0));
        EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
        m_log.Answer(1, PSN_KILLACTIVE, FALSE);
        EXPECT_TRUE(PlatformPressKey(CurrentPage(frame), VK_TAB, MOD_CONTROL | MOD_SHIFT));
        EXPECT_TRUE(PlatformWaitForIdle(frame, kWait));
        EXPECT_EQ(m_log.Take(), (Seq{Kill(1), Set(0)}));  // made already: no second WM_INITDIALOG

        // Apply waits for a change; the page refusing PSN_APPLY is shown, and
        // the page never shown is not asked.
        HWND apply = GetDlgItem(frame, kSheetApplyId);
        EXPECT_FALSE(IsWindowEnabled(apply));
        Press(frame, kSheetApplyId);
        EXPECT_EQ(m_log.Take(), Seq{});
        m_log.Answer(1, PSN_APPLY, PSNRET_INVALID);
        EXPECT_TRUE(SendMessageW(frame, PSM_CHANGED, reinterpret_cast<WPARAM>(paper), 0));
        EXPECT_TRUE(IsWindowEnabled(apply));
        Press(frame, kSheetApplyId);
        EXPECT_EQ(m_log.Take(), (Seq{Kill(0), Apply(0, false), Apply(1, false), Set(1)}));
        EXPECT_EQ(CurrentPage(frame), paper);
        EXPECT_TRUE(IsWindowEnabled(apply));

        m_log.Answer(1, PSN_APPLY, PSNRET_INVALID_NOCHANGEPAGE);
        Press(frame, kSheetApplyId);
        EXPECT_EQ(m_log.Take(), (Seq{Kill(1), Apply(0, false), Apply(1, false), Set(1)}));

        m_log.Answer(1, PSN_APPLY, PSNRET_NOERROR);
        Press(frame, kSheetApplyId);
        EXPECT_EQ(m_log.Take(), (Seq{Kill(1), Apply(0, false), Apply(1, false), Set(1)}));
        EXPECT_FALSE(IsWindowEnabled(apply));  // accepted: nothing changed any more

        m_log.Answer(1, PSN_QUERYCANCEL, TRUE);
        Press(frame, IDCANCEL);
        EXPECT_EQ(m_log.Take(), (Seq{QueryCancel(1)}));
        EXPECT_EQ(CurrentPage(frame), paper);
        m_log.Answer(1, PSN_QUERYCANCEL, FALSE);
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(frame, IDCANCEL)));
    });
    EXPECT_EQ(Run(0), 1);  // the Apply was accepted
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(m_log.Take(), (Seq{QueryCancel(1), Reset(0, false), Reset(1, false)}));
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(PropertySheetTest, OkAnswersOneAndCancelOrClosingZero) {
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        INT_PTR result;
        Seq last;  // after the start page's Init and Set
    };
    const Case cases[] = {
        {"return key: OK",
         [](HWND frame) { PlatformPressKey(CurrentPage(frame), VK_RETURN); }, 1,
         {Kill(0), Apply(0, true)}},
        {"escape key: Cancel", [](HWND frame) { PlatformPressKey(CurrentPage(frame), VK_ESCAPE); }, 0,
         {QueryCancel(0), Reset(0, false)}},
        {"closed", [](HWND frame) { PostMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 0); }, 0,
         {QueryCancel(0), Reset(0, true)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_handles.clear();
        PlatformScriptedUser user([&] {
            HWND frame = WaitForSheet();
            ASSERT_NE(frame, nullptr);
            c.act(frame);
        });
        EXPECT_EQ(Run(0), c.result);
        EXPECT_EQ(user.Finish(), "");
        Seq expected{Init(0), Set(0)};
        expected.insert(expected.end(), c.last.begin(), c.last.end());
        EXPECT_EQ(m_log.Take(), expected);
    }
}

TEST_F(PropertySheetTest, SheetsAndPagesThatCannotBeMadeFailWithTheCause) {
    PROPSHEETPAGEW page{};
    page.dwSize = PROPSHEETPAGEW_V1_SIZE;
    page.dwFlags = PSP_DLGINDIRECT | PSP_USEFUSIONCONTEXT;
    page.pResource = AsTemplate(m_templates[0]);
    page.pfnDlgProc = PageProc;
    HPROPSHEETPAGE accepted = CreatePropertySheetPageW(&page);
    EXPECT_NE(accepted, nullptr);
    EXPECT_TRUE(DestroyPropertySheetPage(accepted));
    EXPECT_FALSE(DestroyPropertySheetPage(accepted));

    struct PageCase {
        DWORD size, flags;
        DWORD error;
    };
    const PageCase pageCases[] = {
        {PROPSHEETPAGEW_V1_SIZE - 1, PSP_DLGINDIRECT, ERROR_INVALID_PARAMETER},
        {sizeof page, PSP_DLGINDIRECT | PSP_USECALLBACK, ERROR_NOT_SUPPORTED},
        {sizeof page, PSP_DEFAULT, ERROR_RESOURCE_NAME_NOT_FOUND},  // no module template of that name
    };
    for (const PageCase& c : pageCases) {
        page.dwSize = c.size;
        page.dwFlags = c.flags;
        if (!(c.flags & PSP_DLGINDIRECT)) page.pszTemplate = MAKEINTRESOURCEW(101);
        else page.pResource = AsTemplate(m_templates[0]);
        SetLastError(0);
        EXPECT_EQ(CreatePropertySheetPageW(&page), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }

    // A page whose control class does not exist cannot be shown.
    std::vector<WORD> broken = TemplateWriter().Build(false, WS_POPUP, 100, 50, "Broken",
                                                      {{WS_CHILD, 0, 0, 10, 10, 5, 0, "NoSuchClass", ""}});
    struct SheetCase {
        const char* name;
        DWORD size, flags;
        UINT pages;
        bool brokenStart;
        DWORD error;
    };
    const SheetCase sheetCases[] = {
        {"size", sizeof(PROPSHEETHEADERW) + 4, 0, 1, false, ERROR_INVALID_PARAMETER},
        {"no pages", sizeof(PROPSHEETHEADERW), 0, 0, false, ERROR_INVALID_PARAMETER},
        {"a wizard", sizeof(PROPSHEETHEADERW), PSH_WIZARD, 1, false, ERROR_NOT_SUPPORTED},
        {"start page", sizeof(PROPSHEETHEADERW), 0, 1, true, ERROR_CANNOT_FIND_WND_CLASS},
        {"modeless start page", sizeof(PROPSHEETHEADERW), PSH_MODELESS, 1, true, ERROR_CANNOT_FIND_WND_CLASS},
    };
    for (const SheetCase& c : sheetCases) {
        SCOPED_TRACE(c.name);
        HPROPSHEETPAGE handle = Page(0, c.brokenStart ? broken : m_templates[0]);
        ASSERT_NE(handle, nullptr);
        PROPSHEETHEADERW header{};
        header.dwSize = c.size;
        header.dwFlags = c.flags;
        header.nPages = c.pages;
        header.phpage = &handle;
        SetLastError(0);
        EXPECT_EQ(PropertySheetW(&header), -1);
        EXPECT_EQ(GetLastError(), c.error);
        if (c.pages != 0) EXPECT_FALSE(DestroyPropertySheetPage(handle));  // the sheet freed it
        else EXPECT_TRUE(DestroyPropertySheetPage(handle));
    }
    EXPECT_EQ(PropertySheetW(nullptr), -1);

    // The first header size is accepted; a page a sheet owns is the sheet's to free.
    HPROPSHEETPAGE owned = Page(0, m_templates[0]);
    PROPSHEETHEADERW header{};
    header.dwSize = PROPSHEETHEADERW_V1_SIZE;
    header.dwFlags = PSH_MODELESS;
    header.nPages = 1;
    header.phpage = &owned;
    HWND frame = reinterpret_cast<HWND>(PropertySheetW(&header));
    ASSERT_TRUE(IsWindow(frame));
    EXPECT_FALSE(DestroyPropertySheetPage(owned));
    EXPECT_FALSE(SendMessageW(frame, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(owned)));
    DestroyWindow(frame);
}

TEST_F(PropertySheetTest, PagesAddedToOpenSheetsAreShownLikeTheOthers) {
    // A larger page grows the sheet.
    const std::vector<WORD> large = PageTemplate("Large", 260, 140);
    PlatformScriptedUser user([&] {
        HWND frame = WaitForSheet();
        ASSERT_NE(frame, nullptr);
        RECT before{};
        GetWindowRect(frame, &before);
        EXPECT_TRUE(SendMessageW(frame, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(Page(3, large, u"Added"))));
        RECT after{};
        GetWindowRect(frame, &after);
        EXPECT_EQ(after.right - after.left, before.right - before.left + (260 - 200) * 2);
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + (140 - 110) * 2);
        ClickTab(frame, 3);
        EXPECT_EQ(m_log.Take(), (Seq{Init(0), Set(0), Kill(0), Init(3), Set(3)}));
        RECT page{};
        GetWindowRect(CurrentPage(frame), &page);
        EXPECT_EQ(page.right - page.left, 520);
        EXPECT_EQ(page.bottom - page.top, 280);
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(frame, IDOK)));
    });
    EXPECT_EQ(Run(0), 1);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(m_log.Take(), (Seq{Kill(3), Apply(0, true), Apply(3, true)}));

    // Modeless: the caller drives it and destroys it once it has ended.
    m_handles.clear();
    HWND frame = reinterpret_cast<HWND>(Run(PSH_MODELESS));
    ASSERT_TRUE(IsWindow(frame));
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_TRUE(SendMessageW(frame, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(Page(3, m_templates[0], u"Added"))));
    HWND tab = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETTABCONTROL, 0, 0));
    EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 4);
    WCHAR text[32] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 32;
    SendMessageW(tab, TCM_GETITEMW, 3, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::u16string(text), u"Added");
    SendMessageW(tab, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::u16string(text), u"Paper");  // the template's caption without PSP_USETITLE
    EXPECT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 3, 0));
    HWND added = CurrentPage(frame);
    EXPECT_EQ(GetWindowLongPtrW(added, DWLP_USER), 3);
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 3);
    EXPECT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 0, reinterpret_cast<LPARAM>(m_handles[1])));  // by handle
    EXPECT_EQ(GetWindowLongPtrW(CurrentPage(frame), DWLP_USER), 1);
    EXPECT_FALSE(SendMessageW(frame, PSM_SETCURSEL, 7, 0));
    EXPECT_EQ(m_log.Take(), (Seq{Init(0), Set(0), Kill(0), Init(3), Set(3), Kill(3), Init(1), Set(1)}));
    EXPECT_TRUE(PlatformClickButton(GetDlgItem(frame, IDOK)));
    EXPECT_EQ(m_log.Take(), (Seq{Kill(1), Apply(0, true), Apply(1, true), Apply(3, true)}));
    EXPECT_EQ(CurrentPage(frame), nullptr);
    EXPECT_TRUE(IsWindow(frame));
    DestroyWindow(frame);
}

TEST_F(PropertySheetTest, PagesLieInTheTabControlsDisplayAreaAsItStandsWhenShown) {
    HWND frame = reinterpret_cast<HWND>(Run(PSH_MODELESS));
    ASSERT_TRUE(IsWindow(frame));
    HWND tab = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETTABCONTROL, 0, 0));
    auto inFrame = [&](HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    auto displayArea = [&] {
        RECT area = inFrame(tab);
        SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        return area;
    };
    auto same = [](RECT a, RECT b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    // The fixed geometry: the largest page (200 x 110 units) in the display area.
    RECT tabRect = inFrame(tab);
    EXPECT_EQ(tabRect.left, kSheetMargin);
    EXPECT_EQ(tabRect.top, kSheetMargin);
    RECT page = inFrame(CurrentPage(frame));
    EXPECT_TRUE(same(page, displayArea()));
    EXPECT_EQ(page.right - page.left, 400);
    EXPECT_EQ(page.bottom - page.top, 220);
    RECT client{};
    GetClientRect(frame, &client);
    RECT apply = inFrame(GetDlgItem(frame, kSheetApplyId)), ok = inFrame(GetDlgItem(frame, IDOK));
    EXPECT_EQ(apply.right, client.right - kSheetMargin);
    EXPECT_EQ(apply.top, tabRect.bottom + kSheetMargin);
    EXPECT_EQ(apply.bottom, client.bottom - kSheetMargin);
    EXPECT_EQ(ok.right - ok.left, kSheetButtonWidth);
    EXPECT_EQ(apply.left - ok.right, 2 * kSheetButtonGap + kSheetButtonWidth);

    // Moved and shrunk, as code placing areas beside the tabs does.
    SetWindowPos(tab, nullptr, tabRect.left + 30, tabRect.top + 20, tabRect.right - tabRect.left - 40,
                 tabRect.bottom - tabRect.top - 30, SWP_NOZORDER);
    EXPECT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 2, 0));
    EXPECT_TRUE(same(inFrame(CurrentPage(frame)), displayArea()));
    EXPECT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 0, 0));
    EXPECT_TRUE(same(inFrame(CurrentPage(frame)), displayArea()));
    // The mouse reaches the page's controls through the tab control.
    HWND duplex = GetDlgItem(CurrentPage(frame), kDuplexId);
    g_buttonProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(duplex, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingButtonProc)));
    EXPECT_TRUE(PlatformClick(duplex));
    PlatformPumpMessagesUntilIdle(kWait);
    EXPECT_EQ(g_buttonDowns, 1);
    DestroyWindow(frame);
}

TEST_F(PropertySheetTest, TheFrameFollowsTheFlagsForApplyAndContextHelp) {
    struct Case {
        DWORD flags;
        bool applyShown, contextHelp;
    };
    for (const Case& c : {Case{0, true, true}, Case{PSH_NOAPPLYNOW | PSH_NOCONTEXTHELP, false, false}}) {
        SCOPED_TRACE(c.flags);
        m_handles.clear();
        HWND frame = reinterpret_cast<HWND>(Run(c.flags | PSH_MODELESS));
        ASSERT_TRUE(IsWindow(frame));
        HWND apply = GetDlgItem(frame, kSheetApplyId), cancel = GetDlgItem(frame, IDCANCEL);
        ASSERT_NE(apply, nullptr);
        EXPECT_EQ(IsWindowVisible(apply) != FALSE, c.applyShown);
        EXPECT_FALSE(IsWindowEnabled(apply));
        EXPECT_EQ((GetWindowLongPtrW(frame, GWL_EXSTYLE) & WS_EX_CONTEXTHELP) != 0, c.contextHelp);
        RECT client{}, place{};
        GetClientRect(frame, &client);
        GetWindowRect(c.applyShown ? apply : cancel, &place);
        MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&place), 2);
        EXPECT_EQ(place.right, client.right - kSheetMargin);  // the last button shown ends the row
        WCHAR text[16] = {};
        GetWindowTextW(apply, text, 16);
        EXPECT_EQ(std::u16string(text), u"&Apply");
        DestroyWindow(frame);
    }
}

TEST_F(PropertySheetTest, RightClickShowsWhatsThisAndPickingItAsksThePageForHelp) {
    PlatformQueueMenuPick(kSheetWhatsThisCommand);
    PlatformScriptedUser user([&] {
        HWND frame = WaitForSheet();
        ASSERT_NE(frame, nullptr);
        HWND duplex = GetDlgItem(CurrentPage(frame), kDuplexId);
        EXPECT_TRUE(PlatformRightClick(duplex));
        EXPECT_TRUE(PlatformWaitForIdle(frame, kWait));
        EXPECT_TRUE(PlatformRightClick(frame, nullptr));  // dismissed this time
        EXPECT_TRUE(PlatformWaitForIdle(frame, kWait));
        {
            std::lock_guard<std::mutex> guard(m_log.lock);
            EXPECT_EQ(m_log.helpItem, duplex);
        }
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(frame, IDCANCEL)));
    });
    EXPECT_EQ(Run(0), 0);
    EXPECT_EQ(user.Finish(), "");
    std::vector<PlatformMenuRecord> menus = PlatformMenuRecords();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].commandIds, std::vector<UINT>{kSheetWhatsThisCommand});
    EXPECT_EQ(menus[0].answered, kSheetWhatsThisCommand);
    EXPECT_EQ(menus[1].answered, 0u);
    Seq seen = m_log.Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), Seen{0, WM_HELP, kDuplexId}), 1);
}

TEST_F(PropertySheetTest, EveryPageLeavesAScreenshotWhenItFirstSettles) {
    PlatformScriptedUser user([&] {
        HWND frame = WaitForSheet();
        ASSERT_NE(frame, nullptr);
        ClickTab(frame, 1);
        ClickTab(frame, 2);
        ClickTab(frame, 0);
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(frame, IDOK)));
    });
    EXPECT_EQ(Run(0), 1);
    EXPECT_EQ(user.Finish(), "");
    const std::filesystem::path shots = kqtest::TestScreenshotFolder();
    if (shots.empty()) GTEST_SKIP() << "KQ_SCREENSHOTS names no folder";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"001-Printing Preferences.png", "002-Printing Preferences-General.png",
                                               "003-Printing Preferences-Paper.png",
                                               "004-Printing Preferences-Finishing.png"}));
}

TEST_F(PropertySheetTest, APageMayDestroyAModelessSheetWhileItIsTold) {
    for (UINT code : {PSN_APPLY, PSN_SETACTIVE, PSN_RESET}) {
        SCOPED_TRACE(code);
        m_handles.clear();
        m_log.answers.clear();
        HWND frame = reinterpret_cast<HWND>(Run(PSH_MODELESS));
        ASSERT_TRUE(IsWindow(frame));
        m_log.Answer(code == PSN_SETACTIVE ? 1 : 0, code, kDestroyFrame);
        if (code == PSN_SETACTIVE) SendMessageW(frame, PSM_SETCURSEL, 1, 0);
        if (code == PSN_APPLY) PlatformClickButton(GetDlgItem(frame, IDOK));
        if (code == PSN_RESET) PlatformClickButton(GetDlgItem(frame, IDCANCEL));
        EXPECT_FALSE(IsWindow(frame));
        for (HPROPSHEETPAGE page : m_handles) EXPECT_FALSE(DestroyPropertySheetPage(page));  // freed with it
        m_log.Take();
    }
}

}  // namespace

}  // namespace property_sheet_test
