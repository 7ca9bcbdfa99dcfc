#pragma once
// The UI manager's sheets as tests play them: the printer-properties
// plug-in of the print system's common sheet, which initialises the manager
// there (a seeded queue's: CommonSheetOf), and the manager's own sheet run
// as a host runs it.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "uicomponent/framework/UIManager.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "utilities/ground/Exceptions.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinUser.h"

namespace kqguitest {

// What the plug-in initialises: its lParamInit.
struct CommonSheetRun {
    UIManager* manager;
    FeatureServices* features;
    ProductStringLoader* strings;
};

// The plug-in of CommonPropertySheetUIW: the sheet titled "Printer
// Properties", the manager's pages added on PROPSHEETUI_REASON_INIT (-1
// when it raises).
inline LONG CommonSheetPlugIn(PPROPSHEETUI_INFO info, LPARAM lParam) {
    auto* run = reinterpret_cast<CommonSheetRun*>(info->lParamInit);
    if (info->Reason == PROPSHEETUI_REASON_GET_INFO_HEADER) {
        reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam)->pTitle = const_cast<LPWSTR>(u"Printer Properties");
        return 1;
    }
    if (info->Reason != PROPSHEETUI_REASON_INIT) return 1;
    try {
        run->manager->initializeForCPSUI(info->hComPropSheet, info->pfnComPropSheet, *run->features, *run->strings,
                                         nullptr);
    } catch (const ZelorException&) {
        return -1;
    }
    return 1;
}

// What the plug-in initialises for a seeded queue's sheet: the queue's UI
// manager, data model and strings.
inline CommonSheetRun CommonSheetOf(UIRuleQueue& queue) {
    return CommonSheetRun{&queue.Manager(), &queue.Queue().Model(), &queue.Queue().Strings()};
}

// The common sheet of run, on which the scripted user, once it appears,
// takes steps and then presses button (IDOK, IDCANCEL); its actions may
// outlast the sheet by bound (PlatformScriptedUser). A sheet that never
// appears fails the test when it is required, else leaves the user
// nothing to do. What the user reported.
inline std::string RunCommonSheet(CommonSheetRun run, int button, const std::function<void(HWND sheet)>& steps,
                                  DWORD bound = 5000, bool required = true) {
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
            if (sheet == nullptr) {
                if (required) ADD_FAILURE() << "no Printer Properties sheet";
                return;
            }
            PlatformWaitForIdle(sheet, kUserWait);
            steps(sheet);
            PlatformClickButton(GetDlgItem(sheet, button));
        },
        bound);
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    return user.Finish();
}

// The common sheet of run, on which the scripted user takes steps and
// then presses OK; what the user reported (nothing to do when no sheet
// appears).
inline std::string RunCommonSheetThenOk(CommonSheetRun run, const std::function<void(HWND sheet)>& steps) {
    return RunCommonSheet(run, IDOK, steps, 5000, false);
}

// The common sheet of run shown, steps taken by the scripted user once it
// appears, then cancelled; what the user reported.
inline std::string RunCommonSheetThenCancel(CommonSheetRun run, const std::function<void(HWND sheet)>& steps) {
    return RunCommonSheet(run, IDCANCEL, steps, 5000, false);
}

// The common sheet of run shown, then cancelled by the scripted user once
// it appears; what the user reported.
inline std::string ShowCommonSheetThenCancel(CommonSheetRun run) {
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
        ASSERT_NE(sheet, nullptr);
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    });
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    return user.Finish();
}

// The tooltip window that shows a tip now; null when none does.
inline HWND ShownTip() {
    HWND shown = nullptr;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            WCHAR name[32] = {};
            GetClassNameW(window, name, 32);
            if (std::u16string(name) != u"tooltips_class32" || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(data) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// Waits, a bounded number of looks (each for the sheet to be idle, at most
// wait), for a tip to show (or for none).
inline HWND WaitForTip(HWND sheet, bool shown, DWORD wait = kUserWait) {
    for (int i = 0; i < 500; ++i) {
        PlatformWaitForIdle(sheet, wait);
        HWND tip = ShownTip();
        if ((tip != nullptr) == shown) return tip;
        Sleep(10);
    }
    return nullptr;
}

// The manager's own sheet as a host shows it: inside one group transaction,
// closed with the sheet's answer, so a cancelled sheet's changes are
// undone (and undone when the sheet raises); the answer.
inline bool RunSheetAsHost(UIManager& manager, FeatureServices& features, ProductStringLoader& strings) {
    features.RecordTransactions();
    std::unique_ptr<TransactionRef> sheet = features.GetOpenGroupTransactionRef();
    const bool accepted = manager.runAsPropertySheet(features, strings, nullptr);
    sheet->Close(accepted);
    return accepted;
}

// The descendants of window of the window class className.
inline std::vector<HWND> DescendantsOfClass(HWND window, const char16_t* className) {
    struct Search {
        const char16_t* className;
        std::vector<HWND> found;
    } search{className, {}};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            WCHAR name[64] = {};
            GetClassNameW(child, name, 64);
            if (std::u16string(name) == s->className) s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The visible descendants of window of the window class className.
inline std::vector<HWND> VisibleDescendantsOfClass(HWND window, const char16_t* className) {
    std::vector<HWND> visible;
    for (HWND child : DescendantsOfClass(window, className))
        if (IsWindowVisible(child)) visible.push_back(child);
    return visible;
}

// A bitmap button: an owner-drawn button, which carries no caption.
inline bool IsBitmapButton(HWND window) {
    WCHAR kind[16] = {};
    GetClassNameW(window, kind, 16);
    return CZString(kind).CompareNoCase(u"Button") == 0 &&
           (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & 0xF) == BS_OWNERDRAW;
}

// The bitmap button right above the visible label text in window (the
// special pages' buttons carry their words below them); null when none.
inline HWND BitmapButtonAbove(HWND window, const std::u16string& label) {
    for (HWND text : VisibleDescendantsOfClass(window, u"Static")) {
        if (WindowText(text) != label) continue;
        RECT below{};
        GetWindowRect(text, &below);
        for (HWND button : VisibleDescendantsOfClass(window, u"Button")) {
            RECT box{};
            GetWindowRect(button, &box);
            if (IsBitmapButton(button) && box.bottom <= below.top && below.top - box.bottom < 8 &&
                box.left < below.right && below.left < box.right)
                return button;
        }
    }
    return nullptr;
}

// The visible, enabled push button of the caption in window; null when none.
inline HWND EnabledButtonCaptioned(HWND window, const std::u16string& caption) {
    for (HWND button : VisibleDescendantsOfClass(window, u"Button"))
        if (IsWindowEnabled(button) && WindowText(button) == caption) return button;
    return nullptr;
}

// A combo box's entry, empty for none.
inline std::u16string ComboItemText(HWND combo, LRESULT item) {
    WCHAR text[512] = {};
    if (item < 0 || SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text)) < 0)
        return std::u16string();
    return std::u16string(text);
}

// The entry a combo box shows.
inline std::u16string ComboShown(HWND combo) { return ComboItemText(combo, SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

// The visible control of className right below the visible label of text
// in window, left-aligned with it, or null.
inline HWND ControlBelow(HWND window, const char16_t* label, const char16_t* className) {
    for (HWND text : DescendantsOfClass(window, u"Static")) {
        if (!IsWindowVisible(text) || WindowText(text) != label) continue;
        RECT above{};
        GetWindowRect(text, &above);
        for (HWND control : DescendantsOfClass(window, className)) {
            RECT box{};
            GetWindowRect(control, &box);
            if (IsWindowVisible(control) && box.left == above.left && box.top >= above.bottom &&
                box.top - above.bottom < 8)
                return control;
        }
    }
    return nullptr;
}

// The sheet's Special Pages page brought to the front, as a user clicks its
// tab.
inline void ShowTheSpecialPagesPage(HWND sheet) {
    for (int tab = 0; tab < TabCount(sheet); ++tab)
        if (TabTitle(sheet, tab) == u"Special Pages") PostMessageW(sheet, PSM_SETCURSEL, tab, 0);
    PlatformWaitForIdle(sheet, kUserWait);
}

// The popup a button of the Special Pages page opens, clicked as a user
// does; null when the page, the button or the popup is not there.
inline HWND OpenFromTheSpecialPagesPage(HWND sheet, const std::u16string& button, const char16_t* title) {
    ShowTheSpecialPagesPage(sheet);
    HWND opener = BitmapButtonAbove(CurrentPage(sheet), button);
    if (opener == nullptr) return nullptr;
    PlatformClick(opener);
    HWND popup = PlatformWaitForWindow(nullptr, u"#32770", title, -1, kUserWait);
    if (popup != nullptr) PlatformWaitForIdle(popup, kUserWait);
    return popup;
}

// The settings file as the sheet's export writes it.
inline std::string SettingsFileOf(DataModelFeatureServices& model) {
    ByteBuffer out;
    model.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
        ->ExportToBuffer(out, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    return std::string(out.begin(), out.end());
}

// The settings file read into a queue's model, as the sheet's import reads
// a file.
inline void ReadSettingsFile(DataModelFeatureServices& model, const std::string& file) {
    model.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
        ->ImportFromBuffer(ByteBuffer(reinterpret_cast<const unsigned char*>(file.data()),
                                      static_cast<unsigned long>(file.size())),
                           AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, AttributeTranslator::E_ACTION_REPLACE);
}

}  // namespace kqguitest
