// The tree-view tab's page container on the document roots that carry one,
// as a seeded queue of each family shows it in the common sheet: the tree
// page holds the container's molecules (the tree and its Restore defaults
// button below it), and the button's click reaches the data model, which
// sets the tree's settings back to their defaults.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>
#include "uicomponent/UICompositeMolecule.h"
#include "uicomponent/UIManager.h"
#include "uicomponent/UITreeViewMolecule.h"
#include "uicomponent/UITreeViewTab.h"
#include "uicomponent/UITvTabManager.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "tests/kqgui/CancelTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "platform/PlatformTesting.h"
#include "platform/WinComPropSheet.h"
#include "platform/WinPropSheet.h"

namespace tree_view_tab_page_test {

namespace {

using kqguitest::Narrow;
using kqguitest::kUserWait;

// The off-tab areas a host shows: the top and the bottom strip.
constexpr unsigned long kTopAndBottomAreas = 3;

void OfferThePagesAndFax(ICapabilitiesIntegrator& caps) {
    kqguitest::OfferThePagesFeatures(caps);
    kqguitest::OfferFax(caps);
}

FeatureIdWithContext Scale() {
    FeatureIdWithContext scale;
    scale.PushFeature(FeatureId(CZString(u"zdrv-ms-scale")));
    return scale;
}

int ScaleOf(FeatureServices& features) {
    // A read that writes nothing yields -1 instead of an uninitialised number.
    int value = -1;
    features.GetIntegerFeature(Scale()).GetValue(value);
    return value;
}

// Adds a composite's own type as well as those of its children at any depth. The set folds
// repeats, so it tells which types occur, not how often.
void CollectTypes(const std::vector<UIMolecule*>& molecules, std::set<int>& types) {
    for (const UIMolecule* molecule : molecules) {
        types.insert(molecule->getDefinition().getType());
        if (const auto* composite = dynamic_cast<const UICompositeMolecule*>(molecule)) {
            CollectTypes(composite->getChildren(), types);
        }
    }
}

// The visible push button of the page captioned text, or none.
HWND ButtonOf(HWND page, const std::u16string& text) {
    // Looks at direct children only and takes the first match; a hidden control with the same
    // caption is passed over.
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child) && kqguitest::WindowText(child) == text) return child;
    }
    return nullptr;
}

}  // namespace

TEST(TreeViewTabPageTest, TheTreePageShowsItsContainerAndItsButtonRestoresTheDefaults) {
    kqguitest::RegisterPrivateFeatures();
    for (const char* name : {"OBYC", "XALU", "PUKL", "VSJG"}) {
        SCOPED_TRACE(name);
        kqguitest::UIRuleQueue queue(name, OfferThePagesAndFax, nullptr, kTopAndBottomAreas, name);
        UIManager& manager = queue.Manager();
        FeatureServices& features = queue.Queue().Model();
        // Read before the sheet opens and used as the default to return to, so the test relies on
        // a new queue starting at its default. From 100, the user would set 150 and the button
        // should bring back 100.
        const int scale = ScaleOf(features);
        kqguitest::CommonSheetRun run{&manager, &features, &queue.Queue().Strings()};
        // Written on the user's thread and read after Finish. If an ASSERT ends the script early,
        // these starting values make the expectations below fail too.
        bool buttonBelowTree = false;
        int changed = -1, restored = -1;
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            const int pages =
                static_cast<int>(SendMessageW(GetDlgItem(sheet, kSheetTabControlId), TCM_GETITEMCOUNT, 0, 0));
            // The tree page is the last tab and indexes start at 0, so with 5 tabs it is number 4.
            // The message is posted, so the idle wait must come before CurrentPage is asked, or
            // the former page could be returned.
            PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(pages - 1), 0);
            PlatformWaitForIdle(sheet, kUserWait);
            HWND page = kqguitest::CurrentPage(sheet);
            HWND tree = GetDlgItem(page, kTreeViewId);
            ASSERT_NE(tree, nullptr);
            HWND button = ButtonOf(page, u"Restore defaults");
            ASSERT_NE(button, nullptr);
            RECT treeRect{}, buttonRect{};
            GetWindowRect(tree, &treeRect);
            GetWindowRect(button, &buttonRect);
            // A window rectangle's bottom lies just past its last pixel row, so a button that
            // touches the tree counts as below it.
            buttonBelowTree = buttonRect.top >= treeRect.bottom;
            kqguitest::CaptureState(sheet, "tree-page");
            // The model is in use by the sheet's thread, so it is changed and read there. Reading
            // the value back proves that the button has something to undo.
            kqguitest::UIThreadCall::Run(sheet, [&] {
                features.GetIntegerFeature(Scale()).SetValue(scale + 50);
                changed = ScaleOf(features);
            });
            PlatformClickButton(button);
            // The click's effects must be finished before the scale is read again.
            PlatformWaitForIdle(sheet, kUserWait);
            kqguitest::UIThreadCall::Run(sheet, [&] { restored = ScaleOf(features); });
            // Closing the sheet is what lets CommonPropertySheetUIW return on the test's thread.
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        });
        DWORD result = 0;
        CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
        EXPECT_EQ(user.Finish(), "");
        EXPECT_TRUE(buttonBelowTree);
        EXPECT_EQ(changed, scale + 50);
        EXPECT_EQ(restored, scale);

        ASSERT_NE(manager.getTreeViewTabManager(), nullptr);
        const UITreeViewTab* tab = manager.getTreeViewTabManager()->getTreeViewTab();
        ASSERT_NE(tab, nullptr);
        std::set<int> types;
        CollectTypes(tab->getMolecules(), types);
        // Comparing whole sets catches an unexpected type as well as a missing one.
        EXPECT_EQ(types, (std::set<int>{1, 19, 63}));
        // The cast also checks the order: the tree's molecule has to be the container's first.
        const auto* molecule = dynamic_cast<const UITreeViewMolecule*>(tab->getMolecules().front());
        ASSERT_NE(molecule, nullptr);
        EXPECT_EQ(molecule->getTreeView(), tab->getTreeView());
        // Without this, two null pointers would satisfy the comparison above.
        EXPECT_NE(tab->getTreeView(), nullptr);
    }
}

}  // namespace tree_view_tab_page_test
