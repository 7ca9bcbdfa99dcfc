// The common property sheet: a plug-in adding pages and a COMPROPSHEETUI
// through the sheet function, renaming a tab while the sheet is shown, the
// tree-view page listing the items, and the plug-in's calls around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/support/DialogTemplateWriter.h"
#include "platform/PlatformTesting.h"
#include "platform/WinComPropSheet.h"
#include "platform/WinError.h"
#include "platform/WinTabControl.h"
#include "platform/WinTreeView.h"

using kqtest::AsTemplate;
using kqtest::TemplateWriter;

namespace {

constexpr DWORD kWait = 5000;
constexpr UINT kRename = WM_APP + 40;  // to a page: rename the last tab through the sheet function

// What the plug-in did and saw, and the sheet it was handed.
struct PlugIn {
    std::vector<std::vector<WORD>> templates;
    OPTPARAM collation[2]{};
    OPTPARAM copies[2]{};
    OPTTYPE comboType{}, spinType{}, editType{};
    OPTITEM items[7]{};
    WCHAR jobName[16] = u"Report";
    bool refuseItems = false;
    bool addNothing = false;

    std::vector<WORD> reasons;
    std::vector<LPARAM> destroyParams;
    LONG added = 0;
    LONG_PTR pagesAtInit = 0, groupPages = 0;
    HANDLE sheet = nullptr;
    PFNCOMPROPSHEET function = nullptr;
    LONG_PTR renamed = 0;
};
PlugIn* g_plugIn = nullptr;

INT_PTR PlainPageProc(HWND, UINT message, WPARAM, LPARAM) {
    if (message == kRename) {
        // As a UI does once its tab was activated: the last page gets the tab title.
        PlugIn& p = *g_plugIn;
        LONG_PTR count = p.function(p.sheet, CPSFUNC_GET_PAGECOUNT, 0, 0);
        std::vector<HANDLE> pages(static_cast<size_t>(count));
        LONG_PTR got = p.function(p.sheet, CPSFUNC_GET_HPSUIPAGES, reinterpret_cast<LPARAM>(pages.data()), count);
        if (got == count && count > 0) {
            p.renamed = p.function(p.sheet, CPSFUNC_SET_PSUIPAGE_TITLEW, reinterpret_cast<LPARAM>(pages.back()),
                                   reinterpret_cast<LPARAM>(u"Printer Features"));
        }
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

void FillItems(PlugIn& p) {
    p.collation[0] = {sizeof(OPTPARAM), 0, 0, const_cast<LPWSTR>(u"Off"), 0, 0, {}};
    p.collation[1] = {sizeof(OPTPARAM), 0, 0, const_cast<LPWSTR>(u"On"), 0, 1, {}};
    p.comboType = {sizeof(OPTTYPE), TVOT_COMBOBOX, 0, 2, 31, p.collation, 0, {}, {}};
    p.copies[0] = {sizeof(OPTPARAM), 0, 0, const_cast<LPWSTR>(u"copies"), 0, 0, {}};
    p.copies[1] = {sizeof(OPTPARAM), 0, 0, nullptr, 1, 999, {}};
    p.spinType = {sizeof(OPTTYPE), TVOT_UDARROW, 0, 2, 43, p.copies, 0, {}, {}};
    p.editType = {sizeof(OPTTYPE), TVOT_EDITBOX, 0, 2, 78, p.copies, 0, {}, {}};
    struct Row {
        BYTE level;
        DWORD flags;
        const char16_t* name;
        POPTTYPE type;
        LONG sel;
    };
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
    p.items[6].pSel = p.jobName;
}

LONG PlugInProc(PPROPSHEETUI_INFO info, LPARAM lParam) {
    PlugIn& p = *g_plugIn;
    p.reasons.push_back(info->Reason);
    switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT: {
        p.sheet = info->hComPropSheet;
        p.function = info->pfnComPropSheet;
        if (p.addNothing) return 1;
        for (const auto& words : p.templates) {
            PROPSHEETPAGEW page{};
            page.dwSize = sizeof page;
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
        ui.pOptItemName = const_cast<LPWSTR>(u"Office Printer Advanced Options");
        ui.CallerVersion = 0x100;
        ui.OptItemVersion = 0x400;
        LONG_PTR group = p.function(p.sheet, CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&ui),
                                    reinterpret_cast<LPARAM>(&p.added));
        p.pagesAtInit = p.function(p.sheet, CPSFUNC_GET_PAGECOUNT, 0, 0);
        p.groupPages = group != 0 ? p.function(reinterpret_cast<HANDLE>(group), CPSFUNC_GET_PAGECOUNT, 0, 0) : -1;
        return 1;
    }
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
        auto* header = reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam);
        header->pTitle = const_cast<LPWSTR>(u"Office Printer Properties");
        return 1;
    }
    case PROPSHEETUI_REASON_DESTROY:
        p.destroyParams.push_back(lParam);
        info->Result = 7;
        return 1;
    default:
        return 1;
    }
}

std::u16string TabText(HWND tab, int index) {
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
    for (; item != nullptr;
         item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        WCHAR text[128] = {};
        TVITEMW row{};
        row.mask = TVIF_TEXT | TVIF_STATE;
        row.hItem = item;
        row.stateMask = TVIS_CUT | TVIS_EXPANDED;
        row.pszText = text;
        row.cchTextMax = 128;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row));
        auto child = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        std::u16string line(static_cast<size_t>(depth), u' ');
        line += text;
        if (row.state & TVIS_CUT) line += u"~";
        if (child != nullptr && !(row.state & TVIS_EXPANDED)) line += u"+";
        out.push_back(line);
        Rows(tree, child, depth + 1, out);
    }
}

class CommonPropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_plugIn = &m_plugIn;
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
        tabs.push_back(TabText(tab, 2));
        SendMessageW(reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0)), kRename, 0, 0);
        for (int i = 0; i < 3; ++i) tabs.push_back(TabText(tab, i));
        EXPECT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 2, 0));
        ASSERT_TRUE(PlatformWaitForIdle(frame, kWait));
        HWND page = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0));
        HWND tree = GetDlgItem(page, kTreeViewId);
        ASSERT_NE(tree, nullptr);
        HWND pushArea = GetDlgItem(tree, kTreeViewPushButtonId);
        EXPECT_NE(pushArea, nullptr);
        EXPECT_FALSE(IsWindowVisible(pushArea));
        Rows(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, rows);
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(frame, IDOK)));
    });
    DWORD result = 0;
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, PlugInProc, 5, &result), CPSUI_OK);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(tabs, (std::vector<std::u16string>{u"Advanced", u"General", u"Paper", u"Printer Features"}));
    EXPECT_EQ(m_plugIn.renamed, 1);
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
    EXPECT_EQ(m_plugIn.function(m_plugIn.sheet, CPSFUNC_GET_PAGECOUNT, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(CommonPropertySheetTest, RefusedItemsAndASheetWithoutPagesFailWithTheCause) {
    m_plugIn.refuseItems = true;
    PlatformScriptedUser user([&] {
        HWND frame = PlatformWaitForWindow(nullptr, u"#32770", u"Office Printer Properties", -1, kWait);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(frame, IDCANCEL)));
    });
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, PlugInProc, 0, nullptr), CPSUI_CANCEL);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(m_plugIn.added, ERR_CPSUI_GETLASTERROR);
    EXPECT_EQ(m_plugIn.pagesAtInit, 2);  // the two pages stay
    EXPECT_EQ(m_plugIn.destroyParams, std::vector<LPARAM>{0});

    PlugIn empty;
    empty.addNothing = true;
    g_plugIn = &empty;
    SetLastError(0);
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, PlugInProc, 0, nullptr), ERR_CPSUI_GETLASTERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(empty.reasons, (std::vector<WORD>{PROPSHEETUI_REASON_INIT, PROPSHEETUI_REASON_DESTROY}));
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, nullptr, 0, nullptr), ERR_CPSUI_GETLASTERROR);
}

}  // namespace
