// The common property sheet: a plug-in adding pages and a COMPROPSHEETUI
// through the sheet function, renaming a tab while the sheet is shown, the
// tree-view page listing the items, and the plug-in's calls around it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "tests/platform/controls/LockedRecords.h"
#include "tests/support/DialogTemplateWriter.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinInput.h"
#include "platform/controls/WinListBox.h"
#include "platform/controls/WinTabControl.h"
#include "platform/controls/WinTreeView.h"

namespace common_property_sheet_test {

using kqtest::AsTemplate;
using kqtest::TemplateWriter;

namespace {

constexpr DWORD kWait = 5000;
// A private message in the WM_APP range, so it cannot clash with the system's own messages to a
// dialog.
constexpr UINT kRename = WM_APP + 40;  // to a page: rename the last tab through the sheet function

// What the plug-in did and saw, and the sheet it was handed.
struct PlugIn {
    // Page templates are handed to the sheet by pointer, so they are kept here, outside the
    // plug-in's call.
    std::vector<std::vector<WORD>> templates;
    // The options, types and items point at one another and the sheet works on them while it is
    // shown. They therefore live in this struct and not on the stack of the call that fills them.
    OPTPARAM collation[2]{};
    OPTPARAM copies[2]{};
    OPTTYPE comboType{}, spinType{}, editType{};
    OPTITEM items[7]{};
    WCHAR jobName[16] = u"Report";
    // Leaves the page pointer of the COMPROPSHEETUI null, which makes the sheet turn the items
    // down.
    bool refuseItems = false;
    bool addNothing = false;
    const char16_t* itemName = u"Office Printer Advanced Options";

    std::vector<WORD> reasons;
    std::vector<LPARAM> destroyParams;
    // Written by the sheet function when the items are added: the number of pages on success, an
    // error code on refusal.
    LONG added = 0;
    // The first counts the whole sheet, the second just the group that the items made.
    LONG_PTR pagesAtInit = 0, groupPages = 0;
    // Kept after the sheet has closed so that a test can check that the handle no longer works.
    HANDLE sheet = nullptr;
    PFNCOMPROPSHEET function = nullptr;
    LONG_PTR renamed = 0;
};
// The way from the callbacks to the running test's plug-in. It must be set before the sheet is
// opened.
PlugIn* g_plugIn = nullptr;

INT_PTR PlainPageProc(HWND, UINT message, WPARAM, LPARAM) {
    if (message == kRename) {
        // As a UI does once its tab was activated: the last page gets the tab title.
        PlugIn& p = *g_plugIn;
        // The count is asked for first because it sizes the array that the next call fills.
        LONG_PTR count = p.function(p.sheet, CPSFUNC_GET_PAGECOUNT, 0, 0);
        std::vector<HANDLE> pages(static_cast<size_t>(count));
        LONG_PTR got = p.function(p.sheet, CPSFUNC_GET_HPSUIPAGES, reinterpret_cast<LPARAM>(pages.data()), count);
        // Goes on only when as many handles came back as were announced. With no pages, back()
        // would read an empty vector.
        if (got == count && count > 0) {
            p.renamed = p.function(p.sheet, CPSFUNC_SET_PSUIPAGE_TITLEW, reinterpret_cast<LPARAM>(pages.back()),
                                   reinterpret_cast<LPARAM>(u"Printer Features"));
        }
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Writes the types and items anew on each call, so a sheet opened a second time starts from the
// same values.
void FillItems(PlugIn& p) {
    p.collation[0] = {sizeof(OPTPARAM), 0, 0, const_cast<LPWSTR>(u"Off"), 0, 0, {}};
    p.collation[1] = {sizeof(OPTPARAM), 0, 0, const_cast<LPWSTR>(u"On"), 0, 1, {}};
    p.comboType = {sizeof(OPTTYPE), TVOT_COMBOBOX, 0, 2, 31, p.collation, 0, {}, {}};
    p.copies[0] = {sizeof(OPTPARAM), 0, 0, const_cast<LPWSTR>(u"copies"), 0, 0, {}};
    // The second entry of an up-down's parameters holds its range, here 1 to 999; the first holds
    // the word put after the number, as in "3 copies".
    p.copies[1] = {sizeof(OPTPARAM), 0, 0, nullptr, 1, 999, {}};
    p.spinType = {sizeof(OPTTYPE), TVOT_UDARROW, 0, 2, 43, p.copies, 0, {}, {}};
    p.editType = {sizeof(OPTTYPE), TVOT_EDITBOX, 0, 2, 78, p.copies, 0, {}, {}};
    struct Row {
        BYTE level;
        DWORD flags;
        const char16_t* name;
        POPTTYPE type;
        // For a combo box this is the index of the option, for an up-down the number itself.
        LONG sel;
    };
    // The rows cover the cases the tree must tell apart: a plain heading, a greyed item, a hidden
    // item whose child must vanish with it, and a folded heading with a child.
    const Row rows[] = {
        {0, OPTIF_CALLBACK, u"Document Options", nullptr, 0},
        {1, OPTIF_CALLBACK, u"Collate", &p.comboType, 1},
        {1, OPTIF_CALLBACK | OPTIF_DISABLED, u"Copies", &p.spinType, 3},
        {1, OPTIF_CALLBACK | OPTIF_HIDE, u"Hidden", &p.comboType, 0},
        {2, OPTIF_CALLBACK, u"Under the hidden one", &p.comboType, 0},
        {1, OPTIF_CALLBACK | OPTIF_COLLAPSE, u"Job", nullptr, 0},
        {2, OPTIF_CALLBACK, u"Job name", &p.editType, 0},
    };
    for (size_t i = 0; i < 7; ++i) {
        OPTITEM& item = p.items[i];
        item.cbSize = sizeof(OPTITEM);
        item.Level = rows[i].level;
        item.Flags = rows[i].flags;
        item.pName = const_cast<LPWSTR>(rows[i].name);
        item.pOptType = rows[i].type;
        item.Sel = rows[i].sel;
    }
    // Must follow the loop: Sel and pSel share storage in OPTITEM, so a later write to Sel would
    // damage the pointer. An edit box keeps its value in the caller's buffer, not in the item.
    p.items[6].pSel = p.jobName;
}

// Notes each reason before acting on it, so the tests can compare the order of the calls. A
// positive return means success and -1 makes the initialisation fail.
LONG PlugInProc(PPROPSHEETUI_INFO info, LPARAM lParam) {
    PlugIn& p = *g_plugIn;
    p.reasons.push_back(info->Reason);
    switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT: {
        // The handle and function are stored because the page's rename message and the test's last
        // check use them outside this call.
        p.sheet = info->hComPropSheet;
        p.function = info->pfnComPropSheet;
        // Reports success with no page added, which leaves the sheet to fail for lack of pages.
        if (p.addNothing) return 1;
        for (const auto& words : p.templates) {
            PROPSHEETPAGEW page{};
            page.dwSize = sizeof page;
            // The template is given by address rather than as a resource of a module.
            page.dwFlags = PSP_DLGINDIRECT;
            page.pResource = AsTemplate(words);
            page.pfnDlgProc = PlainPageProc;
            if (p.function(p.sheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0) == 0) return -1;
        }
        FillItems(p);
        COMPROPSHEETUI ui{};
        ui.cbSize = sizeof ui;
        ui.Flags = CPSUIF_UPDATE_PERMISSION;
        ui.pCallerName = const_cast<LPWSTR>(u"Office Printer");
        ui.pOptItem = p.items;
        ui.pDlgPage = p.refuseItems ? nullptr : CPSUI_PDLGPAGE_TREEVIEWONLY;
        ui.cOptItem = 7;
        ui.pOptItemName = const_cast<LPWSTR>(p.itemName);
        ui.CallerVersion = 0x100;
        ui.OptItemVersion = 0x400;
        // The return value is a handle for the group, or 0 on refusal, while the outcome goes to
        // p.added.
        LONG_PTR group = p.function(p.sheet, CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&ui),
                                    reinterpret_cast<LPARAM>(&p.added));
        p.pagesAtInit = p.function(p.sheet, CPSFUNC_GET_PAGECOUNT, 0, 0);
        // The group's handle works with the same function as the sheet's. -1 marks that there was
        // no group, which a count of 0 would not tell apart.
        p.groupPages = group != 0 ? p.function(reinterpret_cast<HANDLE>(group), CPSFUNC_GET_PAGECOUNT, 0, 0) : -1;
        // Also reached when the items were refused, so the sheet still opens with the two plain
        // pages.
        return 1;
    }
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
        // For this reason lParam is the header to fill in; its title is the one by which the
        // scripted users find the window.
        auto* header = reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam);
        header->pTitle = const_cast<LPWSTR>(u"Office Printer Properties");
        return 1;
    }
    case PROPSHEETUI_REASON_DESTROY:
        // The tests show 1 here after OK and 0 after Cancel.
        p.destroyParams.push_back(lParam);
        // Comes back to the caller of CommonPropertySheetUIW through its result pointer.
        info->Result = 7;
        return 1;
    default:
        return 1;
    }
}

std::u16string TabText(HWND tab, int index) {
    // Starts out zeroed, so a failed request yields an empty text.
    WCHAR text[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return text;
}

// The rows depth first, "text" with "~" for a greyed row and "+" for a folded one with children.
void Rows(HWND tree, HTREEITEM item, int depth, std::vector<std::u16string>& out) {
    // Walks the siblings in a loop and goes down to the children by recursion; a null child ends
    // the inner call at once.
    for (; item != nullptr;
         item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        WCHAR text[128] = {};
        TVITEMW row{};
        row.mask = TVIF_TEXT | TVIF_STATE;
        row.hItem = item;
        // Only the bits named in the mask are reported reliably, so both states tested below are
        // asked for.
        row.stateMask = TVIS_CUT | TVIS_EXPANDED;
        row.pszText = text;
        row.cchTextMax = 128;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row));
        auto child = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        // One space of indent per level, so the expected lists show the nesting.
        std::u16string line(static_cast<size_t>(depth), u' ');
        line += text;
        if (row.state & TVIS_CUT) line += u"~";
        if (child != nullptr && !(row.state & TVIS_EXPANDED)) line += u"+";
        out.push_back(line);
        // Children are visited even under a folded row. That is why "Job name" is listed below
        // "Job+" although the user would not see it.
        Rows(tree, child, depth + 1, out);
    }
}

class CommonPropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Done before a test opens a sheet, because PlugInProc and PlainPageProc both reach the
        // plug-in through this pointer.
        g_plugIn = &m_plugIn;
        // Two pages with one static text apiece; the template's title also becomes the tab's
        // label.
        for (const char* title : {"General", "Paper"})
            m_plugIn.templates.push_back(
                TemplateWriter().Build(false, WS_POPUP | WS_CAPTION, 180, 120, title,
                                       {{WS_CHILD | WS_VISIBLE, 6, 6, 80, 10, 200, 0x0082, nullptr, title}}));
    }
    void TearDown() override { g_plugIn = nullptr; }
    PlugIn m_plugIn;
};

TEST_F(CommonPropertySheetTest, PlugInPagesAndItemsBecomeTabsAndTheLastIsRenamedWhileShown) {
    std::vector<std::u16string> tabs, rows;
    PlatformScriptedUser user([&] {
        HWND frame = PlatformWaitForWindow(nullptr, u"#32770", u"Office Printer Properties", -1, kWait);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(frame, kWait));
        HWND tab = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETTABCONTROL, 0, 0));
        ASSERT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 3);
        // Read before the rename, so tabs begins with the label the item page was given at first,
        // "Advanced".
        tabs.push_back(TabText(tab, 2));
        // SendMessageW returns after the page has handled the message, so the new title can be
        // read straight away.
        SendMessageW(reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0)), kRename, 0, 0);
        for (int i = 0; i < 3; ++i) tabs.push_back(TabText(tab, i));
        EXPECT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 2, 0));
        ASSERT_TRUE(PlatformWaitForIdle(frame, kWait));
        HWND page = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0));
        HWND tree = GetDlgItem(page, kTreeViewId);
        ASSERT_NE(tree, nullptr);
        // The push-button area is a child of the tree, not of the page. It exists from the start
        // but stays hidden, as no push-button item has been chosen.
        HWND pushArea = GetDlgItem(tree, kTreeViewPushButtonId);
        EXPECT_NE(pushArea, nullptr);
        EXPECT_FALSE(IsWindowVisible(pushArea));
        Rows(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, rows);
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(frame, IDOK)));
    });
    DWORD result = 0;
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, PlugInProc, 5, &result), CPSUI_OK);
    EXPECT_EQ(user.Finish(), "");
    // One label from before the rename, followed by the three tabs after it.
    EXPECT_EQ(tabs, (std::vector<std::u16string>{u"Advanced", u"General", u"Paper", u"Printer Features"}));
    EXPECT_EQ(m_plugIn.renamed, 1);
    // The name given with the items heads the tree, so level 0 items appear at depth 1. The hidden
    // item and the one below it are missing, "~" marks the disabled one and "+" the folded one.
    EXPECT_EQ(rows, (std::vector<std::u16string>{
                        u"Office Printer Advanced Options",
                        u" Document Options",
                        u"  Collate: On",
                        u"  Copies: 3 copies~",
                        u"  Job+",
                        u"   Job name: Report",
                    }));
    EXPECT_EQ(m_plugIn.reasons, (std::vector<WORD>{PROPSHEETUI_REASON_INIT, PROPSHEETUI_REASON_GET_INFO_HEADER,
                                                   PROPSHEETUI_REASON_DESTROY}));
    EXPECT_EQ(m_plugIn.destroyParams, std::vector<LPARAM>{1});
    EXPECT_EQ(m_plugIn.added, 1);
    EXPECT_EQ(m_plugIn.pagesAtInit, 3);
    EXPECT_EQ(m_plugIn.groupPages, 1);
    EXPECT_EQ(result, 7u);  // the plug-in's Result
    // The handles die with the sheet.
    SetLastError(0);
    // Calls the stored function with the handle of the closed sheet, which must fail with an error
    // code and not answer with an old count.
    EXPECT_EQ(m_plugIn.function(m_plugIn.sheet, CPSFUNC_GET_PAGECOUNT, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(CommonPropertySheetTest, ItemsWithoutANameAreHeadedByTheCallersName) {
    // A null name and an empty one must both fall back to the pCallerName set by PlugInProc.
    for (const char16_t* name : {static_cast<const char16_t*>(nullptr), u""}) {
        m_plugIn.itemName = name;
        std::u16string heading;
        PlatformScriptedUser user([&] {
            HWND frame = PlatformWaitForWindow(nullptr, u"#32770", u"Office Printer Properties", -1, kWait);
            ASSERT_NE(frame, nullptr);
            EXPECT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 2, 0));
            ASSERT_TRUE(PlatformWaitForIdle(frame, kWait));
            HWND tree = GetDlgItem(reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0)),
                                   kTreeViewId);
            std::vector<std::u16string> rows;
            Rows(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, rows);
            // The first row is the heading. If the tree had no rows, heading stays empty and the
            // comparison below reports it.
            if (!rows.empty()) heading = rows.front();
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(frame, IDOK)));
        });
        DWORD result = 0;
        EXPECT_EQ(CommonPropertySheetUIW(nullptr, PlugInProc, 5, &result), CPSUI_OK);
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(heading, u"Office Printer") << (name == nullptr ? "null" : "empty");
    }
}

TEST_F(CommonPropertySheetTest, RefusedItemsAndASheetWithoutPagesFailWithTheCause) {
    // Here the plug-in still succeeds at initialisation, so the sheet opens and has to be closed
    // by the user.
    m_plugIn.refuseItems = true;
    PlatformScriptedUser user([&] {
        HWND frame = PlatformWaitForWindow(nullptr, u"#32770", u"Office Printer Properties", -1, kWait);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(frame, IDCANCEL)));
    });
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, PlugInProc, 0, nullptr), CPSUI_CANCEL);
    EXPECT_EQ(user.Finish(), "");
    // This value sends the caller to GetLastError for the cause.
    EXPECT_EQ(m_plugIn.added, ERR_CPSUI_GETLASTERROR);
    EXPECT_EQ(m_plugIn.pagesAtInit, 2);  // the two pages stay
    EXPECT_EQ(m_plugIn.destroyParams, std::vector<LPARAM>{0});

    // A fresh plug-in keeps the earlier sheet's records out of this check. It replaces the
    // fixture's own until TearDown clears the pointer.
    PlugIn empty;
    empty.addNothing = true;
    g_plugIn = &empty;
    SetLastError(0);
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, PlugInProc, 0, nullptr), ERR_CPSUI_GETLASTERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    // With no pages the header is not asked for, but the plug-in is still told of the end so that
    // it can clean up.
    EXPECT_EQ(empty.reasons, (std::vector<WORD>{PROPSHEETUI_REASON_INIT, PROPSHEETUI_REASON_DESTROY}));
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, nullptr, 0, nullptr), ERR_CPSUI_GETLASTERROR);
}


// ---- The tree-view page played by the user ------------------------------------------------

struct Called {
    WORD reason;
    int item;  // pCurItem's index
    // The value before the change; 0 where nothing has changed, as when an item gets the focus.
    LONG oldSel;
    LONG sel;  // the item's Sel when told
    // Filled for edit boxes alone, whose value is a text.
    std::u16string oldText;
};

// A plug-in whose items are edited on the tree-view page.
struct Editing {
    // Guards calls and page, which the sheet's callback writes and the scripted user reads.
    std::mutex lock;
    std::vector<Called> calls;
    // What Record returns for a reason; a reason without an entry gets CPSUICB_ACTION_NONE.
    std::map<WORD, LONG> answers;  // by reason
    OPTPARAM collation[3]{}, copies[2]{}, name[2]{}, defaults[1]{}, paper[2]{};
    OPTTYPE comboType{}, spinType{}, editType{}, pushType{}, paperType{};
    EXTPUSH setup{};
    OPTITEM items[40]{};
    WORD count = 6;  // more: headings after the six, so that the tree scrolls
    WCHAR jobName[16] = u"Report";
    COMPROPSHEETUI ui{};
    // The page window that the latest callback was given.
    HWND page = nullptr;
    std::vector<Called> Take() { return kqtest::TakeLocked(lock, calls); }
};
Editing* g_editing = nullptr;

// As a UI subclasses the push-button area: only its own labels (wParam 1) stick.
WNDPROC g_pushProc = nullptr;
// Labels set by anyone but the plug-in, and position changes of the area, both counted by the
// window procedure below.
int g_refusedLabels = 0, g_placements = 0;
LRESULT OwnLabelsOnly(HWND area, UINT message, WPARAM wParam, LPARAM lParam) {
    // The plug-in marks its own label with wParam 1. A label that comes with 0 is counted and
    // dropped, so the plug-in's text stays.
    if (message == WM_SETTEXT && wParam == 0) {
        ++g_refusedLabels;
        return 0;
    }
    if (message == WM_WINDOWPOSCHANGING) ++g_placements;
    // WM_SETTEXT is passed on with wParam 0, so the marker does not reach the real window
    // procedure.
    return CallWindowProcW(g_pushProc, area, message, message == WM_SETTEXT ? 0 : wParam, lParam);
}

// Serves three uses: the page's callback, the push button's function and the extended button's.
// The calls thus end up in one list in the order they happened.
LONG Record(PCPSUICBPARAM param) {
    Editing& e = *g_editing;
    // Subclasses the area the first time the push-button item gets the focus. Without the test of
    // g_pushProc a second pass would store OwnLabelsOnly as its own predecessor, and it would call
    // itself without end.
    if (param->Reason == CPSUICB_REASON_OPTITEM_SETFOCUS && param->pCurItem == &e.items[4] && !g_pushProc) {
        HWND area = GetDlgItem(GetDlgItem(param->hDlg, kTreeViewId), kTreeViewPushButtonId);
        g_pushProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(area, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnLabelsOnly)));
        SendMessageW(area, WM_SETTEXT, 1, reinterpret_cast<LPARAM>(u"Restore Defaults"));
    }
    // Taken after the label has been sent, so no window message is sent while the lock is held.
    std::lock_guard<std::mutex> guard(e.lock);
    // The index comes from the distance between the current item and the first one, so pCurItem
    // must point into the same array.
    Called called{param->Reason, static_cast<int>(param->pCurItem - param->pOptItem), param->OldSel,
                  param->pCurItem->Sel, {}};
    // An edit box has a text pointer where others have a number, so both numbers are set to 0 to
    // keep the comparison steady. The old text is read just on a change, when pOldSel is the one
    // that applies.
    if (param->pCurItem->pOptType != nullptr && param->pCurItem->pOptType->Type == TVOT_EDITBOX) {
        called.oldText = param->Reason == CPSUICB_REASON_SEL_CHANGED ? param->pOldSel : u"";
        called.sel = 0;
        called.oldSel = 0;
    }
    e.calls.push_back(called);
    e.page = param->hDlg;
    auto answer = e.answers.find(param->Reason);
    LONG result = answer == e.answers.end() ? CPSUICB_ACTION_NONE : answer->second;
    if (param->Reason == CPSUICB_REASON_SEL_CHANGED && result == CPSUICB_ACTION_OPTIF_CHANGED) {
        // Another item follows the change, and is marked; the job name changes unmarked.
        e.items[2].Sel = 10;
        // The flag is what tells the page to read this item again. The buffer below is altered
        // without it, to show that an unmarked item keeps its old row.
        e.items[2].Flags |= OPTIF_CHANGED;
        e.jobName[0] = u'r';
    }
    return result;
}

// Supplies the title, adds the items on INIT and accepts the remaining reasons without doing
// anything.
LONG EditingPlugIn(PPROPSHEETUI_INFO info, LPARAM lParam) {
    Editing& e = *g_editing;
    if (info->Reason == PROPSHEETUI_REASON_GET_INFO_HEADER) {
        reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam)->pTitle = const_cast<LPWSTR>(u"Editing");
        return 1;
    }
    if (info->Reason != PROPSHEETUI_REASON_INIT) return 1;
    auto param = [](LPCWSTR text, BYTE flags, BYTE style, ULONG_PTR icon, LPARAM value) {
        return OPTPARAM{sizeof(OPTPARAM), flags, style, const_cast<LPWSTR>(text), icon, value, {}};
    };
    e.collation[0] = param(u"Off", 0, 0, 0, 0);
    e.collation[1] = param(u"On", 0, 0, 0, 1);
    // A disabled option: the user must not be able to choose it.
    e.collation[2] = param(u"Stapled", OPTPF_DISABLED, 0, 0, 2);
    e.copies[0] = param(u"", 0, 0, 0, 0);
    // The up-down's range is 1 to 99, so both 10 and 11 are allowed.
    e.copies[1] = param(nullptr, 0, 0, 1, 99);
    e.name[0] = param(u"", 0, 0, 0, 0);
    // 16 is the length of jobName, the buffer that typed text goes into.
    e.name[1] = param(nullptr, 0, 0, 16, 0);
    // For this button style the parameter's data pointer holds the function to call, hence the
    // cast from Record.
    e.defaults[0] = param(reinterpret_cast<LPCWSTR>(&Record), 0, PUSHBUTTON_TYPE_CALLBACK, 0, 0);
    e.paper[0] = param(u"A4", 0, 0, 0, 0);
    e.paper[1] = param(u"Letter", 0, 0, 0, 1);
    e.comboType = {sizeof(OPTTYPE), TVOT_COMBOBOX, 0, 3, 31, e.collation, 0, {}, {}};
    e.spinType = {sizeof(OPTTYPE), TVOT_UDARROW, 0, 2, 43, e.copies, 0, {}, {}};
    e.editType = {sizeof(OPTTYPE), TVOT_EDITBOX, 0, 2, 78, e.name, 0, {}, {}};
    e.pushType = {sizeof(OPTTYPE), TVOT_PUSHBUTTON, 0, 1, 90, e.defaults, 0xA0, {}, {}};
    e.paperType = {sizeof(OPTTYPE), TVOT_COMBOBOX, 0, 2, 91, e.paper, 0, {}, {}};
    e.setup = EXTPUSH{};
    e.setup.cbSize = sizeof(EXTPUSH);
    e.setup.pTitle = const_cast<LPWSTR>(u"Setup");
    e.setup.pfnCallBack = Record;
    struct Row {
        BYTE level;
        DWORD flags;
        const char16_t* name;
        POPTTYPE type;
    };
    const Row rows[] = {
        {0, OPTIF_CALLBACK, u"Document Options", nullptr},
        {1, OPTIF_CALLBACK, u"Collate", &e.comboType},
        {1, OPTIF_CALLBACK, u"Copies", &e.spinType},
        {1, OPTIF_CALLBACK, u"Job name", &e.editType},
        {1, OPTIF_CALLBACK, u"Defaults", &e.pushType},
        {1, OPTIF_CALLBACK | OPTIF_EXT_IS_EXTPUSH, u"Paper", &e.paperType},
    };
    // Rows beyond the sixth become plain headings named "More" without a type. The i < 6 tests
    // also keep the index inside rows, which has six entries.
    for (size_t i = 0; i < e.count; ++i) {
        e.items[i] = OPTITEM{};
        e.items[i].cbSize = sizeof(OPTITEM);
        e.items[i].Level = i < 6 ? rows[i].level : 1;
        e.items[i].Flags = i < 6 ? rows[i].flags : 0;
        e.items[i].pName = const_cast<LPWSTR>(i < 6 ? rows[i].name : u"More");
        e.items[i].pOptType = i < 6 ? rows[i].type : nullptr;
    }
    e.items[1].Sel = 1;
    e.items[2].Sel = 3;
    // Written after the loop has cleared the item, and as a pointer to the buffer in place of a
    // number.
    e.items[3].pSel = e.jobName;
    // Goes with OPTIF_EXT_IS_EXTPUSH in the row above, which says that the item carries a button
    // of its own.
    e.items[5].pExtPush = &e.setup;
    e.ui.cbSize = sizeof(COMPROPSHEETUI);
    e.ui.pfnCallBack = Record;
    e.ui.pOptItem = e.items;
    e.ui.pDlgPage = CPSUI_PDLGPAGE_TREEVIEWONLY;
    e.ui.cOptItem = e.count;
    e.ui.pOptItemName = const_cast<LPWSTR>(u"Options");
    // A handle means the items were taken; 0 becomes -1, which makes the sheet fail rather than
    // open without them.
    return info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&e.ui), 0)
               ? 1
               : -1;
}

// EXPECT_EQ needs this to compare the expected and recorded calls element by element.
bool operator==(const Called& a, const Called& b) {
    return a.reason == b.reason && a.item == b.item && a.oldSel == b.oldSel && a.sel == b.sel &&
           a.oldText == b.oldText;
}
// Lets a failed comparison print the calls as readable values.
std::ostream& operator<<(std::ostream& out, const Called& c) {
    return out << "reason " << c.reason << " item " << c.item << " old " << c.oldSel << " sel " << c.sel;
}

TEST_F(CommonPropertySheetTest, TreeViewPageEditsTheChosenItemAndCallsBackWithTheUsersReasons) {
    Editing editing;
    g_editing = &editing;
    // The page must survive being told to read its items again while it is just becoming active.
    editing.answers[CPSUICB_REASON_SETACTIVE] = CPSUICB_ACTION_REINIT_ITEMS;
    std::vector<std::u16string> afterCombo, afterAll;
    std::u16string pushText, extText;
    bool pushShown = false;
    PlatformScriptedUser user([&] {
        HWND frame = PlatformWaitForWindow(nullptr, u"#32770", u"Editing", -1, kWait);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(frame, kWait));
        HWND page = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0));
        HWND tree = GetDlgItem(page, kTreeViewId);
        // Take also empties the list, so this first call is not part of the long list compared at
        // the end.
        EXPECT_EQ(editing.Take(), (std::vector<Called>{{CPSUICB_REASON_SETACTIVE, 0, 0, 0, {}}}));
        {
            std::lock_guard<std::mutex> guard(editing.lock);
            EXPECT_EQ(editing.page, page);
        }
        // Called after each action, so the callbacks have run before a result is read or the next
        // answer is set.
        auto settle = [&] { EXPECT_TRUE(PlatformWaitForIdle(frame, kWait)); };
        // The combo: the choice is written before the caller hears of it; a
        // disabled option cannot be chosen; answer 1 re-reads the marked items only.
        ASSERT_TRUE(PlatformChooseItem(tree, 2));
        settle();
        // The editor for the chosen row is a child of the tree. The combo box, the up-down's edit
        // field and the edit box are all found under this one id.
        HWND combo = GetDlgItem(tree, 9030);
        ASSERT_NE(combo, nullptr);
        // Changed while the sheet is idle, so no callback is reading the map.
        editing.answers[CPSUICB_REASON_SEL_CHANGED] = CPSUICB_ACTION_OPTIF_CHANGED;
        ASSERT_TRUE(PlatformChooseItem(combo, 0));
        settle();
        // Looks the editor up again, since the page may have made a new one after the previous
        // answer. Option 2 is the disabled one, so Sel must stay 0 and no call may be recorded.
        ASSERT_TRUE(PlatformChooseItem(GetDlgItem(tree, 9030), 2));
        settle();
        EXPECT_EQ(editing.items[1].Sel, 0);
        Rows(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, afterCombo);
        // Back to no action; otherwise the next change would put the copies back to 10 and mark
        // them again.
        editing.answers[CPSUICB_REASON_SEL_CHANGED] = CPSUICB_ACTION_NONE;

        // The up-down: its arrow key steps within the range.
        ASSERT_TRUE(PlatformChooseItem(tree, 3));
        settle();
        HWND spinEdit = GetDlgItem(tree, 9030);
        ASSERT_TRUE(PlatformClick(spinEdit));
        // Item 2 was set to 10 by Record, so one step up gives 11.
        ASSERT_TRUE(PlatformPressKey(spinEdit, VK_UP));
        settle();
        // The edit box: typed text lands in the caller's buffer.
        ASSERT_TRUE(PlatformChooseItem(tree, 4));
        settle();
        HWND edit = GetDlgItem(tree, 9030);
        ASSERT_TRUE(PlatformClick(edit));
        // Moves the caret behind "report", so the typed letter makes "reports".
        ASSERT_TRUE(PlatformPressKey(edit, VK_END));
        ASSERT_TRUE(PlatformType(edit, u"s"));
        settle();
        // The push button area, then the ext-push button.
        ASSERT_TRUE(PlatformChooseItem(tree, 5));
        settle();
        HWND push = GetDlgItem(tree, kTreeViewPushButtonId);
        pushShown = IsWindowVisible(push) != FALSE;
        WCHAR text[32] = {};
        GetWindowTextW(push, text, 32);
        pushText = text;
        // The button's own function is called here, recorded with the reason
        // CPSUICB_REASON_PUSHBUTTON.
        ASSERT_TRUE(PlatformClick(push));
        settle();
        ASSERT_TRUE(PlatformChooseItem(tree, 6));
        settle();
        // The extended button sits beside the row's ordinary editor and has a separate id.
        HWND ext = GetDlgItem(tree, 9032);
        ASSERT_NE(ext, nullptr);
        GetWindowTextW(ext, text, 32);
        extText = text;
        ASSERT_TRUE(PlatformClick(ext));
        settle();
        // Answer 2 to the combo's own change: every item re-read, the combo kept.
        HWND paper = GetDlgItem(tree, 9030);
        editing.answers[CPSUICB_REASON_SEL_CHANGED] = CPSUICB_ACTION_REINIT_ITEMS;
        ASSERT_TRUE(PlatformChooseItem(paper, 1));
        settle();
        // The same window must still be there: replacing a control from inside its own change
        // notification would take it away from under the user.
        EXPECT_EQ(GetDlgItem(tree, 9030), paper);
        EXPECT_EQ(SendMessageW(paper, CB_GETCURSEL, 0, 0), 1);
        Rows(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, afterAll);
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDOK)));
    });
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, EditingPlugIn, 0, nullptr), CPSUI_OK);
    EXPECT_EQ(user.Finish(), "");
    // Cleared after the sheet has closed, because leaving the page still calls Record.
    g_editing = nullptr;
    // Item numbers count from 0 without the heading, so tree row 2 is item 1. The copies go from
    // 10 to 11, the edit box reports its old text, and leaving the page names the last item that
    // had the focus.
    const std::vector<Called> expected{
        {CPSUICB_REASON_OPTITEM_SETFOCUS, 1, 0, 1, {}},
        {CPSUICB_REASON_SEL_CHANGED, 1, 1, 0, {}},
        {CPSUICB_REASON_OPTITEM_SETFOCUS, 2, 0, 10, {}},
        {CPSUICB_REASON_SEL_CHANGED, 2, 10, 11, {}},
        {CPSUICB_REASON_OPTITEM_SETFOCUS, 3, 0, 0, {}},
        {CPSUICB_REASON_SEL_CHANGED, 3, 0, 0, u"report"},
        {CPSUICB_REASON_OPTITEM_SETFOCUS, 4, 0, 0, {}},
        {CPSUICB_REASON_PUSHBUTTON, 4, 0, 0, {}},
        {CPSUICB_REASON_OPTITEM_SETFOCUS, 5, 0, 0, {}},
        {CPSUICB_REASON_EXTPUSH, 5, 0, 0, {}},
        {CPSUICB_REASON_SEL_CHANGED, 5, 0, 1, {}},
        {CPSUICB_REASON_KILLACTIVE, 5, 0, 1, {}},
    };
    EXPECT_EQ(editing.Take(), expected);
    // "Copies: 10" was marked and read again, while "Report" keeps its capital although the buffer
    // already begins with "r".
    EXPECT_EQ(afterCombo, (std::vector<std::u16string>{u"Options", u" Document Options", u"  Collate: Off",
                                                       u"  Copies: 10", u"  Job name: Report", u"  Defaults",
                                                       u"  Paper: A4"}));
    EXPECT_EQ(std::u16string(editing.jobName), u"reports");
    EXPECT_EQ(editing.items[2].Sel, 11);
    // The full re-read has now picked up the buffer as well. Index 4 is the job name and 6 the
    // paper, counting the heading as 0.
    EXPECT_EQ(afterAll[4], u"  Job name: reports");
    EXPECT_EQ(afterAll[6], u"  Paper: Letter");
    EXPECT_TRUE(pushShown);
    EXPECT_EQ(pushText, u"Restore Defaults");  // labelled after the caller heard of the focus
    // The page tried to set its own label once after the plug-in had taken over the area, and was
    // turned down.
    EXPECT_EQ(g_refusedLabels, 1);
    EXPECT_GE(g_placements, 1);
    // The dots are added to the title "Setup" given in the EXTPUSH.
    EXPECT_EQ(extText, u"Setup...");
}

TEST_F(CommonPropertySheetTest, TheEditorFollowsItsRowAsTheTreeScrolls) {
    Editing editing;
    // Forty items are more than the tree can show, so the wheel has something to scroll.
    editing.count = 40;
    g_editing = &editing;
    std::vector<LONG> offsets;  // the combo's top less its row's, while seen
    std::vector<bool> shown;
    PlatformScriptedUser user([&] {
        HWND frame = PlatformWaitForWindow(nullptr, u"#32770", u"Editing", -1, kWait);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(frame, kWait));
        HWND page = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0));
        HWND tree = GetDlgItem(page, kTreeViewId);
        ASSERT_TRUE(PlatformChooseItem(tree, 3));  // "Copies"
        ASSERT_TRUE(PlatformWaitForIdle(frame, kWait));
        HWND editor = GetDlgItem(tree, 9030);
        ASSERT_NE(editor, nullptr);
        // Notes whether the editor is visible and how far its top lies from its row's top, both
        // measured in the tree's coordinates.
        auto look = [&] {
            RECT row{};
            const auto caret = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
            // TVM_GETITEMRECT expects the item handle in the first bytes of the rectangle it is
            // about to fill. Copying the bytes avoids writing a handle through a LONG pointer.
            std::memcpy(&row, &caret, sizeof caret);  // the row asked for rides in the RECT
            SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row));
            RECT place{};
            GetWindowRect(editor, &place);
            // GetWindowRect answers in screen coordinates; the null source window means the
            // screen, and the rectangle is converted as two points.
            MapWindowPoints(nullptr, tree, reinterpret_cast<POINT*>(&place), 2);
            shown.push_back(IsWindowVisible(editor) != FALSE);
            offsets.push_back(place.top - row.top);
        };
        look();
        // Two single notches down and then two up add up to 0, so the last look is at the starting
        // position.
        for (int notches : {-1, -1, 2}) {  // towards the user: down the list
            ASSERT_TRUE(PlatformScrollWheel(tree, notches * WHEEL_DELTA));
            ASSERT_TRUE(PlatformWaitForIdle(frame, kWait));
            look();
        }
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDCANCEL)));
    });
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, EditingPlugIn, 0, nullptr), CPSUI_CANCEL);
    EXPECT_EQ(user.Finish(), "");
    // The sheet has closed, so no callback can still need the local object.
    g_editing = nullptr;
    // Moved with its row, then out of sight with it, and back.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, true}));
    // The third offset is compared with itself, because the editor is hidden there and its place
    // does not matter. In the other looks it sits two pixels above its row.
    EXPECT_EQ(offsets, (std::vector<LONG>{-2, -2, offsets[2], -2}));
}

}  // namespace

}  // namespace common_property_sheet_test
