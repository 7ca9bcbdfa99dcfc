// The used background forms on the QuillSP layout page, in the common sheet
// of a seeded QuillSP queue: a job printed on a named form, the sheet
// confirmed, records the form as used; a new process on the same machine
// root offers it in the menu of the page's used-forms summary, and the form
// chosen there becomes the job's form name, the forms list specified, and
// the summary shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinMenu.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinUser.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/ChildProcesses.h"
#include "uicomponent/molecules/UICompositeMolecule.h"
#include "uicomponent/summaries/UIMRUSummaryMolecule.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/molecules/UIPopupMenu.h"
#include "uicomponent/framework/UITab.h"
#include "uicomponent/framework/UITabManager.h"
#include "datamodel/ground/FeatureIds.h"

namespace used_forms_sheet_test {

namespace {

using kqguitest::kUserWait;

constexpr char kPrinter[] = "Used forms printer";
constexpr char16_t kForm[] = u"Letterhead";
constexpr char16_t kMenuButton[] = u"Recent forms";
// The QuillSP root's pages in sheet order: paper, special pages, image
// quality, layout, job information.
constexpr int kLayoutPage = 3;

FeatureIdWithContext FormsList() { return FeatureIdWithContext(FeatureId(FeatureIds::kFormsCol)); }
FeatureIdWithContext FormName() {
    FeatureIdWithContext name;
    name.PushFeature(FeatureId(FeatureIds::kFormsCol), ListOfValuesItemId(0));
    name.PushFeature(FeatureId(FeatureIds::kFormName));
    return name;
}

CZString FormNameOf(FeatureServices& model) {
    CZString name;
    model.GetStringFeature(FormName()).GetValue(name);
    return name;
}

// The used-forms summary among the molecules, at any depth.
UIMRUSummaryMolecule* UsedFormsSummary(const std::vector<UIMolecule*>& molecules) {
    for (UIMolecule* molecule : molecules) {
        if (auto* found = dynamic_cast<UIMRUSummaryMolecule*>(molecule)) return found;
        if (auto* composite = dynamic_cast<UICompositeMolecule*>(molecule)) {
            if (UIMRUSummaryMolecule* found = UsedFormsSummary(composite->getChildren())) return found;
        }
    }
    return nullptr;
}

// The visible descendant button of window showing text.
HWND ButtonShowing(HWND window, const std::u16string& text) {
    struct Search {
        std::u16string text;
        HWND found = nullptr;
    } search{text};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            WCHAR name[64] = {};
            GetClassNameW(child, name, 64);
            if (std::u16string(name) == u"Button" && IsWindowVisible(child) &&
                kqguitest::WindowText(child) == s->text) {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of the visible read-only edit box of window that holds text.
bool ShowsText(HWND window, const std::u16string& text) {
    struct Search {
        std::u16string text;
        bool found = false;
    } search{text};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            WCHAR name[64] = {};
            GetClassNameW(child, name, 64);
            if (std::u16string(name) == u"Edit" && IsWindowVisible(child) &&
                kqguitest::WindowText(child).find(s->text) != std::u16string::npos) {
                s->found = true;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A seeded QuillSP queue named as the printer, its sheet run by the user on
// the layout page.
struct Sheet {
    Sheet() : queue("XALU", OfferTheForms, nullptr, 0, kPrinter) {}
    // The printer offers the document pages and background forms.
    static void OfferTheForms(ICapabilitiesIntegrator& caps) {
        kqguitest::OfferThePagesFeatures(caps);
        caps.AddSupportedFeatures(FeatureIdWithContext(), {FeatureId(FeatureIds::kFormsCol)}, true);
        caps.AddSupportedFeatures(FormsList(), {FeatureId(FeatureIds::kFormName), FeatureId(FeatureIds::kFormCycleStart)},
                                  true);
    }
    void Run(const std::function<void(HWND sheet, HWND page, UIMRUSummaryMolecule& summary)>& act) {
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            ASSERT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, kLayoutPage, 0));
            PlatformWaitForIdle(sheet, kUserWait);
            const std::vector<UITab*>& pages = queue.Manager().getTabManager()->getPages();
            ASSERT_GT(pages.size(), static_cast<size_t>(kLayoutPage));
            UIMRUSummaryMolecule* summary = UsedFormsSummary(pages[kLayoutPage]->getMolecules());
            ASSERT_NE(summary, nullptr) << "the layout page has no used-forms summary";
            act(sheet, kqguitest::CurrentPage(sheet), *summary);
        });
        DWORD result = 0;
        CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
        EXPECT_EQ(user.Finish(), "");
    }
    FeatureServices& Model() { return queue.Queue().Model(); }

    // Before the queue's population.
    bool privateFeatures = (kqguitest::RegisterPrivateFeatures(), true);
    kqguitest::UIRuleQueue queue;
};

// The job's form named (as the background form popup leaves it), the sheet
// confirmed with OK.
int PrintOnALetterhead() {
    Sheet sheet;
    sheet.Model().GetListOfValues(FormsList()).SetIsSpecified(true);
    sheet.Model().GetStringFeature(FormName()).SetValue(CZString(kForm));
    sheet.Run([](HWND frame, HWND page, UIMRUSummaryMolecule&) {
        EXPECT_TRUE(ShowsText(page, kForm)) << "the summary does not name the form";
        kqguitest::CaptureState(frame, "used-forms-named");
        PlatformClickButton(GetDlgItem(frame, IDOK));
    });
    return ::testing::Test::HasFailure() ? 1 : 0;
}

// The menu molecules among the molecules, at any depth.
void MenusOf(const std::vector<UIMolecule*>& molecules, std::vector<UIMenuMolecule*>& menus) {
    for (UIMolecule* molecule : molecules) {
        if (auto* menu = dynamic_cast<UIMenuMolecule*>(molecule)) menus.push_back(menu);
        if (auto* composite = dynamic_cast<UICompositeMolecule*>(molecule)) MenusOf(composite->getChildren(), menus);
    }
}

// Opens the menu with the button, picking command (0: none); the record of
// the menu shown, empty when none opened.
PlatformMenuRecord OpenMenu(HWND frame, HWND button, UINT command) {
    if (command != 0) PlatformQueueMenuPick(command);
    const size_t before = PlatformMenuRecords().size();
    EXPECT_TRUE(PlatformClick(button));
    for (int i = 0; i < 300 && PlatformMenuRecords().size() == before; ++i) Sleep(10);
    PlatformWaitForIdle(frame, kUserWait);
    const std::vector<PlatformMenuRecord> records = PlatformMenuRecords();
    return records.size() > before ? records.back() : PlatformMenuRecord{};
}

// The command of the shown item of one of the menus that reads text, 0
// when none does.
UINT CommandReading(const std::vector<UIMenuMolecule*>& menus, const PlatformMenuRecord& shown,
                    const std::u16string& text) {
    for (UINT id : shown.commandIds) {
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        for (UIMenuMolecule* menu : menus) {
            UIPopupMenuItem* item = menu->getMenu() ? menu->getMenu()->findItemById(static_cast<int>(id)) : nullptr;
            if (item != nullptr && std::u16string(item->getText().c_str()) == text) return id;
        }
    }
    return 0;
}

// No form named yet: the summary's button opens the used forms' menu,
// which offers the letterhead; chosen, it is the job's form.
int ChooseTheLetterheadAgain() {
    Sheet sheet;
    EXPECT_EQ(FormNameOf(sheet.Model()), CZString());
    sheet.Run([&](HWND frame, HWND page, UIMRUSummaryMolecule&) {
        HWND button = ButtonShowing(page, kMenuButton);
        ASSERT_NE(button, nullptr) << "no used forms button";
        std::vector<UIMenuMolecule*> menus;
        MenusOf(sheet.queue.Manager().getTabManager()->getPages()[kLayoutPage]->getMolecules(), menus);
        const PlatformMenuRecord shown = OpenMenu(frame, button, 0);
        ASSERT_FALSE(shown.commandIds.empty()) << "no menu opened";
        const UINT letterhead = CommandReading(menus, shown, kForm);
        ASSERT_NE(letterhead, 0u) << "the used form is not in the menu";
        OpenMenu(frame, button, letterhead);
        EXPECT_TRUE(ShowsText(page, kForm)) << "the summary does not name the chosen form";
        kqguitest::CaptureState(frame, "used-forms-chosen");
        PlatformClickButton(GetDlgItem(frame, IDOK));
    });
    EXPECT_EQ(FormNameOf(sheet.Model()), CZString(kForm));
    EXPECT_TRUE(sheet.Model().GetListOfValues(FormsList()).IsSpecified());
    return ::testing::Test::HasFailure() ? 1 : 0;
}

}  // namespace

// Each sheet in a process of its own, both on the test's machine root.
TEST(UsedFormsSheetTest, AFormUsedWithTheJobIsOfferedAndChosenAgainInANewProcess) {
    PlatformResetMenus();
    ASSERT_EQ(kqtest::RunInChildren(1, [](int) { return PrintOnALetterhead(); }), std::vector<int>{0});
    ASSERT_EQ(kqtest::RunInChildren(1, [](int) { return ChooseTheLetterheadAgain(); }), std::vector<int>{0});
}

}  // namespace used_forms_sheet_test
