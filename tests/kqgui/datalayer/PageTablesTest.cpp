// The page records as the wrappers read them, on the fixture page files:
// text and feature words at their boundaries, how a molecule's records are
// built, the popup look-ups and the page sizes, which only grow.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "tests/kqcore/TestFeatureServices.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"

namespace page_tables_test {

namespace {

using kqguitest::ScopedFixtureRoot;

FeatureId Numbered(int feature) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)); }

FeatureIdWithContext PathOf(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(Numbered(feature));
    return path;
}

// The document root of the Caldris family: the slot the fixture stands in.
UIData CaldrisDocument() { return UIData(UI_MODE_DOCUMENT, 8434, 0); }

UIMoleculeData& MoleculeAt(const UIData& model, size_t page, size_t column, size_t molecule) {
    return *model.getContainers().at(page)->getColumns().at(column)->getMolecules().at(molecule);
}

TEST(PageTablesTest, TextAndFeatureWordsAtTheirBoundaries) {
    kqguitest::UseTextTable("pages-words", "65535\tLast number\n104\tBig\n105\tSmall\n");
    ScopedFixtureRoot root("words");
    const UIData model = CaldrisDocument();
    kqcoretest::TestFeatureServices services;
    const ListOfFeaturesRef top = services.GetFeatures();
    ASSERT_EQ(model.getContainers().size(), 1u);
    EXPECT_EQ(model.getTitle(), CZString("Big"));
    EXPECT_EQ(model.getContainers()[0]->getTitle(), CZString("Last number"));  // 65535: a text number
    const std::vector<UIControlData*>& controls = MoleculeAt(model, 0, 0, 0).getControls();
    ASSERT_EQ(controls.size(), 4u);

    // A literal and the shared empty string are string handles: 65536 is the latter.
    EXPECT_EQ(controls[0]->getLabel(), CZString("Side"));
    EXPECT_EQ(controls[0]->getLabelId(), -1);
    EXPECT_EQ(controls[1]->getKindRecord().unsignedWord(16), PageTables::kTextBase);
    EXPECT_EQ(controls[1]->getLabel(), CZString());
    EXPECT_EQ(controls[1]->getLabelId(), -1);
    EXPECT_EQ(controls[2]->getLabel(), CZString("Last number"));
    EXPECT_EQ(controls[2]->getLabelId(), 65535);

    // 5000 is the first feature path, spelt out: no second "media-col".
    EXPECT_EQ(controls[0]->getControlRecord().unsignedWord(4), PageTables::kFeaturePathBase);
    EXPECT_EQ(controls[0]->getFeatureIdWithContext(top), PathOf({477, 210, 175}));
    EXPECT_EQ(controls[1]->getFeatureIdWithContext(top), PathOf({4999}));
    // A media member named by number goes below "media-col", inside the list's own path.
    EXPECT_EQ(controls[2]->getFeatureIdWithContext(top), PathOf({210, 175}));
    const ListOfFeaturesRef inner = services.GetListOfFeatures(FeatureIdWithContext(Numbered(477)));
    EXPECT_EQ(controls[2]->getFeatureIdWithContext(inner), PathOf({477, 210, 175}));
    FeatureIdWithContext saveInfo;
    saveInfo.PushFeature(Numbered(203), ListOfValuesItemId(0));
    EXPECT_EQ(controls[3]->getFeatureIdWithContext(top), saveInfo);
}

TEST(PageTablesTest, MoleculesAreBuiltAsTheirTypeSays) {
    ScopedFixtureRoot root("building");
    UIData model = CaldrisDocument();
    kqcoretest::TestFeatureServices services;

    // Types 73 and 76 with children listed: offset 28 is still their one container.
    const UIMoleculeData& composite = MoleculeAt(model, 0, 0, 0);
    EXPECT_NE(composite.getRecord().word(32), 0);
    ASSERT_NE(composite.getContainer(), nullptr);
    ASSERT_EQ(composite.getContainer()->getColumns().size(), 1u);
    EXPECT_EQ(composite.getContainer()->getColumns()[0]->getWidth(), 120);
    EXPECT_TRUE(composite.getChildMolecules().empty());
    EXPECT_TRUE(composite.getControls().empty());
    const UIMoleculeData& other = MoleculeAt(model, 0, 0, 4);
    EXPECT_EQ(other.getType(), 76);
    ASSERT_NE(other.getContainer(), nullptr);
    EXPECT_EQ(other.getContainer()->getSize().first, 90);
    EXPECT_TRUE(other.getChildMolecules().empty());

    // A branch with non-zero counts gets neither children nor controls; its
    // alternative is chosen by value, a value no entry lists leaves none.
    UIMoleculeData& branch = MoleculeAt(model, 0, 0, 1);
    EXPECT_NE(branch.getRecord().word(24), 0);
    EXPECT_NE(branch.getRecord().word(32), 0);
    EXPECT_TRUE(branch.getControls().empty());
    EXPECT_TRUE(branch.getChildMolecules().empty());
    EXPECT_EQ(branch.getBranchFeatureIdWithContext(services.GetFeatures()), PathOf({46}));
    EXPECT_EQ(branch.selectBranchContainer(9999), nullptr);
    EXPECT_EQ(branch.getContainer(), nullptr);
    UIContainerData* chosen = branch.selectBranchContainer(5420);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(branch.getContainer(), chosen);
    ASSERT_EQ(chosen->getColumns().size(), 1u);
    EXPECT_EQ(chosen->getColumns()[0]->getWidth(), 100);

    // Kinds 0, -1 and 31 are left out; 12 and 24 (no kind record) stay, in order.
    const std::vector<UIControlData*>& controls = MoleculeAt(model, 0, 0, 2).getControls();
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0]->getType(), 12);
    EXPECT_EQ(controls[1]->getType(), 24);
    EXPECT_FALSE(controls[1]->getKindRecord());

    // Counts of -1 and 0 give empty lists.
    EXPECT_EQ(MoleculeAt(model, 0, 0, 3).getRecord().word(32), -1);
    EXPECT_TRUE(MoleculeAt(model, 0, 0, 3).getChildMolecules().empty());
    EXPECT_TRUE(model.getContainers()[0]->getColumns()[1]->getMolecules().empty());
    EXPECT_TRUE(model.getOffTabContainers().empty());

    // The tree-view rows (the tab's reserved words changing nothing): kind 8 is left out.
    ASSERT_NE(model.getTvTabData(), nullptr);
    const auto& rows = model.getTvTabData()->getControls();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->getKind(), UITvControlData::kNode);
    EXPECT_EQ(rows[0]->getIcon(), 64009);
    EXPECT_EQ(rows[1]->getKind(), UITvControlData::kSpin);
    EXPECT_EQ(rows[1]->getLevel(), 1);
    EXPECT_EQ(rows[1]->getMinimum(), 1);
    EXPECT_EQ(rows[1]->getMaximum(), 9999);
    EXPECT_EQ(rows[1]->getFeatureIdWithContext(), PathOf({46}));
    EXPECT_EQ(model.getTvTabData()->getContainer(), nullptr);
}

TEST(PageTablesTest, PopupsAreFoundByKey) {
    ScopedFixtureRoot root("popups");
    const UIData model = CaldrisDocument();
    // A key held twice gives the first; the caller owns what it gets.
    std::unique_ptr<UIContainerData> popup(model.findPopupContainer(40));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTitle(), CZString("First"));
    EXPECT_EQ(popup->getHelpId(), 20010);
    EXPECT_EQ(model.findPopupContainer(99), nullptr);

    std::vector<UIContainerData*> pages, offTabs;
    ASSERT_TRUE(model.findTabbedPopup(35, pages, offTabs));
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_TRUE(offTabs.empty());
    EXPECT_EQ(pages.at(1)->getId(), 2);
    EXPECT_EQ(model.getTabbedPopupTitle(35), CZString("Tabs"));
    ASSERT_TRUE(model.findTabbedPopup(36, pages, offTabs));
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_EQ(offTabs.size(), 1u);
    EXPECT_FALSE(model.findTabbedPopup(77, pages, offTabs));
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_EQ(model.getTabbedPopupTitle(77), CZString());
    for (UIContainerData* page : pages) delete page;
    for (UIContainerData* area : offTabs) delete area;
}

TEST(PageTablesTest, PageSizesOnlyGrowAndAreShared) {
    ScopedFixtureRoot root("sizes");
    {
        const UIData first = CaldrisDocument();
        const auto& pages = first.getContainers();
        ASSERT_EQ(pages.size(), 2u);
        // What the sheet writes before it makes the pages: the largest of each.
        int width = 0, height = 0;
        for (UIContainerData* page : pages) {
            width = std::max(width, page->getSize().first);
            height = std::max(height, page->getSize().second);
        }
        EXPECT_EQ(width, 374);
        EXPECT_EQ(height, 218);
        for (UIContainerData* page : pages) page->setSize(width, height);
        for (UIContainerData* page : pages) EXPECT_EQ(page->getSize(), std::make_pair(374, 218));
    }
    // A later model of the root sees the sizes; a smaller write leaves them.
    const UIData second = CaldrisDocument();
    for (UIContainerData* page : second.getContainers()) {
        EXPECT_EQ(page->getSize(), std::make_pair(374, 218));
        page->setSize(100, 300);
        EXPECT_EQ(page->getSize(), std::make_pair(374, 300));
    }
}

TEST(PageTablesTest, TwoThreadsGrowingOnePageEndWithTheLarger) {
    const PageTables& tables = kqguitest::FixturePages("growth");
    const UIRecordRoot root(tables, 1);
    constexpr int kWrites = 20000;
    auto grow = [&root](bool upwards) {
        std::vector<std::unique_ptr<UIContainerData>> pages = root.makePages();
        for (int i = 0; i < kWrites; ++i) {
            const int step = upwards ? i : kWrites - 1 - i;
            pages.at(0)->setSize(step, kWrites - 1 - step);
        }
    };
    std::thread one(grow, true), other(grow, false);
    one.join();
    other.join();
    EXPECT_EQ(root.makePages().at(0)->getSize(), std::make_pair(kWrites - 1, kWrites - 1));
}

}  // namespace

}  // namespace page_tables_test
