// Feature numbers of the page tables as paths inside a feature list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "uicomponent/UIData.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "tests/kqcore/TestFeatureServices.h"

namespace ui_data_test {

namespace {

FeatureId Numbered(int feature) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)); }

TEST(UIDataTest, FeatureNumbersBecomePathsInTheList) {
    kqcoretest::TestFeatureServices services;
    const ListOfFeaturesRef top = services.GetFeatures();
    FeatureIdWithContext mediaType;
    mediaType.PushFeature(Numbered(210)).PushFeature(Numbered(175));
    EXPECT_EQ(UIData::makeDataModelFeatureContext(175, top), mediaType);
    FeatureIdWithContext saveInfo;
    saveInfo.PushFeature(Numbered(203), ListOfValuesItemId(0));
    EXPECT_EQ(UIData::makeDataModelFeatureContext(203, top), saveInfo);
    EXPECT_EQ(UIData::makeDataModelFeatureContext(46, top), FeatureIdWithContext(Numbered(46)));

    // Inside a list the list's own path comes first.
    const FeatureIdWithContext effective(Numbered(477));
    const ListOfFeaturesRef inner = services.GetListOfFeatures(effective);
    FeatureIdWithContext innerType(effective);
    innerType.PushFeature(Numbered(210)).PushFeature(Numbered(175));
    EXPECT_EQ(UIData::makeDataModelFeatureContext(175, inner), innerType);
}

}  // namespace

namespace {

TEST(UIDataTest, TheRootFollowsWorkflowThenFamilyAndMode) {
    struct Case {
        UIMode mode;
        int family;
        int workflow;
        UIData::RootSlot root;
    };
    const Case cases[] = {
        {UI_MODE_DOCUMENT, 8430, 2, UIData::kReducedDocument},  // the family is not asked
        {UI_MODE_PRINTER, 9999, 2, UIData::kReducedPrinter},
        {UI_MODE_DIALOG, 8430, 2, UIData::kNoRoot},
        {UI_MODE_DOCUMENT, 8430, 1, UIData::kDocumentQuenta},
        {UI_MODE_PRINTER, 8431, 0, UIData::kPrinterOstrel},
        {UI_MODE_DIALOG, 8433, 1, UIData::kDialogRoot},
        {UI_MODE_LANFAX, 8434, 1, UIData::kLanFaxRoot},
        {UI_MODE_DOCUMENT, 8432, 1, UIData::kDocumentQuillSP},
        {UI_MODE_DIALOG, 8432, 1, UIData::kNoRoot},  // two slots only
        {UI_MODE_LANFAX, 8432, 1, UIData::kNoRoot},
        {static_cast<UIMode>(5), 8434, 1, UIData::kNoRoot},
        {UI_MODE_DOCUMENT, 5001, 1, UIData::kNoRoot},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIData::ChooseRoot(c.mode, c.family, c.workflow), c.root) << c.mode << " " << c.family;
    }
    // A family outside the table gives no root: the model is empty.
    const UIData empty(UI_MODE_DOCUMENT, 5001, 1);
    EXPECT_FALSE(empty.hasRoot());
    EXPECT_TRUE(empty.getContainers().empty());
    EXPECT_EQ(empty.findPopupContainer(41), nullptr);
    std::vector<UIContainerData*> pages, offTabs;
    EXPECT_FALSE(empty.findTabbedPopup(35, pages, offTabs));
}

}  // namespace

namespace {

TEST(UIDataTest, TrayValuesOfTheUIBecomeTheModelsTrays) {
    const std::pair<int, int> cases[] = {
        {20150, 7153}, {20159, 7153}, {20151, 7154}, {20158, 7161}, {20167, 7161}, {20166, 7160},
        {20168, 7151}, {20171, 7151}, {20149, 5001}, {20172, 5001}, {0, 5001},
    };
    for (const auto& [ui, tray] : cases) EXPECT_EQ(UIData::MapUITrayValueToTrayValue(ui), tray) << ui;
}

}  // namespace

namespace {

// The library's reduced printer root: chosen under workflow 2 in printer mode
// whatever the family; no page, four tree-view rows, the printer catalogue.
TEST(UIDataTest, TheReducedPrinterRootHoldsItsTreeAndThePrinterCatalogue) {
    const UIData data(UI_MODE_PRINTER, 5001, 2);
    ASSERT_TRUE(data.hasRoot());
    EXPECT_TRUE(data.getContainers().empty());
    EXPECT_TRUE(data.getOffTabContainers().empty());
    ASSERT_NE(data.getTvTabData(), nullptr);
    EXPECT_EQ(data.getTvTabData()->getContainer(), nullptr);
    const auto& rows = data.getTvTabData()->getControls();
    ASSERT_EQ(rows.size(), 4u);
    const int kinds[] = {1, 2, 2, 5}, levels[] = {0, 1, 1, 1};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->getKind(), kinds[i]) << i;
        EXPECT_EQ(rows[i]->getLevel(), levels[i]) << i;
    }
    // The button row opens the catalogue's popup 157.
    EXPECT_EQ(rows[3]->getActionKind(), 25);
    EXPECT_EQ(rows[3]->getActionArgument(), 157);
    std::unique_ptr<UIContainerData> community(data.findPopupContainer(157));
    ASSERT_NE(community, nullptr);
    std::unique_ptr<UIContainerData> bidi(data.findPopupContainer(155));
    EXPECT_NE(bidi, nullptr);
    EXPECT_EQ(std::unique_ptr<UIContainerData>(data.findPopupContainer(104)), nullptr);
    // The document mode of the same workflow has no root written yet.
    EXPECT_FALSE(UIData(UI_MODE_DOCUMENT, 5001, 2).hasRoot());
}

}  // namespace

}  // namespace ui_data_test
