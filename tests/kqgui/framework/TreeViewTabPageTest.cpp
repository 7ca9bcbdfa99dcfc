// The tree-view tab's page container on the document roots that carry one,
// as a seeded queue of each family shows it in the common sheet: the tree
// page holds the container's molecules (the tree and its Restore defaults
// button below it), and the button's click reaches the data model as the
// defaults event of the tree page.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>
#include "uicomponent/molecules/UICompositeMolecule.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/molecules/UITreeViewMolecule.h"
#include "uicomponent/framework/UITreeViewTab.h"
#include "uicomponent/framework/UITvTabManager.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/controls/WinPropSheet.h"

namespace tree_view_tab_page_test {

namespace {

using kqguitest::kUserWait;

// The off-tab areas a host shows: the top and the bottom strip.
constexpr unsigned long kTopAndBottomAreas = 3;

// The pages whose defaults the data model was asked for, in order.
class DefaultsHeard : public IObserver {
public:
    void ProcessNotification(const INotification& notification, unsigned) override {
        const auto* event = dynamic_cast<const EventNotification*>(&notification);
        if (event != nullptr && event->GetEventId().GetEventEnum() == DataModelIds::EVENT_DRIVER_UI_DEFAULT) {
            pages.push_back(static_cast<HWND>(event->GetParam()));
        }
    }
    std::vector<HWND> pages;
};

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
        kqguitest::UIRuleQueue queue(name, nullptr, nullptr, kTopAndBottomAreas, name);
        UIManager& manager = queue.Manager();
        FeatureServices& features = queue.Queue().Model();
        DefaultsHeard heard;
        features.RegisterObserver(heard, EventId(DataModelIds::EVENT_DRIVER_UI_DEFAULT), 26022);
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        bool buttonBelowTree = false;
        HWND treePage = nullptr;
        const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
            const int pages =
                static_cast<int>(SendMessageW(GetDlgItem(sheet, kSheetTabControlId), TCM_GETITEMCOUNT, 0, 0));
            PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(pages - 1), 0);
            PlatformWaitForIdle(sheet, kUserWait);
            treePage = kqguitest::CurrentPage(sheet);
            HWND tree = GetDlgItem(treePage, kTreeViewId);
            ASSERT_NE(tree, nullptr);
            HWND button = ButtonOf(treePage, u"Restore defaults");
            ASSERT_NE(button, nullptr);
            RECT treeRect{}, buttonRect{};
            GetWindowRect(tree, &treeRect);
            GetWindowRect(button, &buttonRect);
            buttonBelowTree = buttonRect.top >= treeRect.bottom;
            kqguitest::CaptureState(sheet, std::string("tree-page-") + name);
            PlatformClickButton(button);
            PlatformWaitForIdle(sheet, kUserWait);
        });
        EXPECT_EQ(user, "");
        features.UnregisterObserver(heard, EventId(DataModelIds::EVENT_DRIVER_UI_DEFAULT), 26022);
        EXPECT_TRUE(buttonBelowTree);
        EXPECT_EQ(heard.pages, std::vector<HWND>{treePage});

        ASSERT_NE(manager.getTreeViewTabManager(), nullptr);
        const UITreeViewTab* tab = manager.getTreeViewTabManager()->getTreeViewTab();
        ASSERT_NE(tab, nullptr);
        std::set<int> types;
        CollectTypes(tab->getMolecules(), types);
        EXPECT_EQ(types, (std::set<int>{1, 19, 63}));
        const auto* molecule = dynamic_cast<const UITreeViewMolecule*>(tab->getMolecules().front());
        ASSERT_NE(molecule, nullptr);
        EXPECT_EQ(molecule->getTreeView(), tab->getTreeView());
        EXPECT_NE(tab->getTreeView(), nullptr);
    }
}

}  // namespace tree_view_tab_page_test
