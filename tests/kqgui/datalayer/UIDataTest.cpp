// Feature numbers of the page tables as paths inside a feature list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIColumnData.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/datalayer/UITvTabData.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "datamodel/ground/FeatureIds.h"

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
}

}  // namespace

namespace {

constexpr int kFamilies[] = {8430, 8431, 8432, 8433, 8434};

std::unique_ptr<UIContainerData> FoundPopup(const UIData& data, DialogId key) {
    return std::unique_ptr<UIContainerData>(data.findPopupContainer(key));
}

// The feature numbers (the last of a path) the controls of a container's
// molecules name, at any depth.
void CollectFeatures(const UIMoleculeData& molecule, const ListOfFeaturesRef& top, std::vector<int>& found) {
    for (const UIControlData* control : molecule.getControls()) {
        const FeatureIdWithContext feature = control->getFeatureIdWithContext(top);
        found.push_back(static_cast<int>(feature.GetFeatureId().GetFeatureEnum()));
    }
    for (const UIMoleculeData* child : molecule.getChildMolecules()) CollectFeatures(*child, top, found);
    if (molecule.getContainer() != nullptr) {
        for (const UIColumnData* column : molecule.getContainer()->getColumns()) {
            for (const UIMoleculeData* inner : column->getMolecules()) CollectFeatures(*inner, top, found);
        }
    }
}

std::vector<int> Features(const UIContainerData& container) {
    kqcoretest::TestFeatureServices services;
    std::vector<int> found;
    for (const UIColumnData* column : container.getColumns()) {
        for (const UIMoleculeData* molecule : column->getMolecules()) CollectFeatures(*molecule, services.GetFeatures(), found);
    }
    return found;
}

bool Shows(const UIContainerData& container, int feature) {
    const std::vector<int> found = Features(container);
    return std::find(found.begin(), found.end(), feature) != found.end();
}

// The printer root of every family: page 36 (250 by 240), the one tree of 13
// rows without a container, the printer catalogue; only Quenta's page leaves
// the accounting out; every family's page opens its installable options.
TEST(UIDataTest, EachFamilysPrinterRootShowsPage36AndTheAdministratorsTree) {
    for (const int family : kFamilies) {
        const UIData data(UI_MODE_PRINTER, family, 1);
        ASSERT_TRUE(data.hasRoot()) << family;
        ASSERT_EQ(data.getContainers().size(), 1u) << family;
        const UIContainerData& page = *data.getContainers()[0];
        EXPECT_EQ(page.getId(), 36) << family;
        EXPECT_EQ(page.getHelpId(), 80000) << family;
        EXPECT_EQ(page.getSize(), std::make_pair(250, 240)) << family;
        EXPECT_EQ(page.getColumns().size(), 1u) << family;
        EXPECT_TRUE(data.getOffTabContainers().empty()) << family;
        EXPECT_TRUE(Shows(page, FeatureIds::kZdrvDeviceBidiCommunication)) << family;
        EXPECT_EQ(Shows(page, FeatureIds::kJobAccountingSystem), family != 8430) << family;
        EXPECT_EQ(Shows(page, FeatureIds::kZdrvDevAccountingPromptOption), family != 8430) << family;
        EXPECT_TRUE(Shows(page, FeatureIds::kZdrvPrivUiInstallableOptionsSupported)) << family;
        ASSERT_NE(data.getTvTabData(), nullptr) << family;
        EXPECT_EQ(data.getTvTabData()->getContainer(), nullptr) << family;
        const auto& rows = data.getTvTabData()->getControls();
        ASSERT_EQ(rows.size(), 13u) << family;
        EXPECT_EQ(rows[0]->getKind(), 1);
        EXPECT_EQ(rows[0]->getLevel(), 0);
        EXPECT_EQ(rows[5]->getKind(), 5);  // the special features' button
        EXPECT_EQ(rows[5]->getActionArgument(), 163);
        EXPECT_NE(FoundPopup(data, rows[5]->getActionArgument()), nullptr) << family;
        EXPECT_EQ(rows[11]->getKind(), 4);  // the colour access groups' edit
        EXPECT_NE(FoundPopup(data, 155), nullptr) << family;
        EXPECT_EQ(FoundPopup(data, 104), nullptr) << family;
        std::vector<UIContainerData*> pages, offTabs;
        EXPECT_FALSE(data.findTabbedPopup(35, pages, offTabs)) << family;
    }
}

// Modes 3 and 4: one dialog root and one LAN-fax root for four families,
// none for QuillSP. The LAN-fax pages are 187 wide on their own sheet and
// 210 as the dialog's tabbed popup 35; both roots carry the main catalogue.
TEST(UIDataTest, TheDialogAndLanFaxRootsAreOneEachAndShareTheFaxPages) {
    for (const int family : kFamilies) {
        const UIData dialog(UI_MODE_DIALOG, family, 1);
        const UIData fax(UI_MODE_LANFAX, family, 1);
        EXPECT_EQ(dialog.hasRoot(), family != 8432) << family;
        EXPECT_EQ(fax.hasRoot(), family != 8432) << family;
    }
    const UIData dialog(UI_MODE_DIALOG, 8431, 1);
    EXPECT_EQ(dialog.getTitle(), CZString(u"Fax Confirmation"));
    ASSERT_EQ(dialog.getContainers().size(), 1u);
    const UIContainerData& confirmation = *dialog.getContainers()[0];
    EXPECT_EQ(confirmation.getId(), 104);
    EXPECT_EQ(confirmation.getSize(), std::make_pair(187, 238));
    EXPECT_EQ(confirmation.getValidationKind(), 3);
    EXPECT_TRUE(Shows(confirmation, 2252));
    ASSERT_NE(dialog.getTvTabData(), nullptr);
    EXPECT_TRUE(dialog.getTvTabData()->getControls().empty());
    std::vector<UIContainerData*> tabbedPages, tabbedAreas;
    ASSERT_TRUE(dialog.findTabbedPopup(35, tabbedPages, tabbedAreas));
    EXPECT_EQ(dialog.getTabbedPopupTitle(35), CZString(u"LAN fax"));
    ASSERT_EQ(tabbedAreas.size(), 1u);
    EXPECT_EQ(tabbedAreas[0]->getSize().second, 22);

    const UIData fax(UI_MODE_LANFAX, 8434, 1);
    EXPECT_EQ(fax.getTitle(), CZString(u"LAN fax"));
    ASSERT_EQ(fax.getContainers().size(), 3u);
    ASSERT_EQ(tabbedPages.size(), 3u);
    const int ids[] = {24, 25, 26}, helps[] = {14000, 14060, 14090};
    for (size_t i = 0; i < 3; ++i) {
        const UIContainerData& own = *fax.getContainers()[i];
        EXPECT_EQ(own.getId(), ids[i]);
        EXPECT_EQ(tabbedPages[i]->getId(), ids[i]);
        EXPECT_EQ(own.getHelpId(), helps[i]);
        EXPECT_EQ(own.getTitle(), tabbedPages[i]->getTitle());
        EXPECT_EQ(own.getSize(), std::make_pair(187, 238));
        EXPECT_EQ(tabbedPages[i]->getSize(), std::make_pair(210, 238));
        EXPECT_EQ(Features(own), Features(*tabbedPages[i])) << ids[i];  // the same molecules
    }
    for (UIContainerData* page : tabbedPages) delete page;
    for (UIContainerData* area : tabbedAreas) delete area;
    // The options page: the confirmation sheet, the prefix, the charge
    // number and the time to send at.
    for (const int feature : {337, 345, 346, 2299, 2300, 2324, 2325, 2326, 2327}) {
        EXPECT_TRUE(Shows(*fax.getContainers()[2], feature)) << feature;
    }
    for (const UIData* data : {&dialog, &fax}) {
        EXPECT_NE(FoundPopup(*data, 104), nullptr);
        EXPECT_NE(FoundPopup(*data, 100), nullptr);
        EXPECT_EQ(FoundPopup(*data, 155), nullptr);
    }
    std::vector<UIContainerData*> none, noAreas;
    EXPECT_FALSE(fax.findTabbedPopup(35, none, noAreas));
}

// Workflow 2 in document mode, whatever the family: page 257 of the four
// configuration combo boxes, the printer's off-tab area, three tree rows
// with a container; no popup.
TEST(UIDataTest, TheReducedDocumentRootShowsTheConfigurationPage) {
    for (const int family : {8430, 8432, 5001}) {
        const UIData data(UI_MODE_DOCUMENT, family, 2);
        ASSERT_TRUE(data.hasRoot()) << family;
        ASSERT_EQ(data.getContainers().size(), 1u);
        const UIContainerData& page = *data.getContainers()[0];
        EXPECT_EQ(page.getId(), 257);
        EXPECT_EQ(page.getSize(), std::make_pair(374, 218));
        EXPECT_EQ(Features(page), (std::vector<int>{1, 919, 1, 922, 1, 920, 1, 924}));
        ASSERT_EQ(data.getOffTabContainers().size(), 1u);
        EXPECT_EQ(data.getOffTabContainers()[0]->getId(), 1);
        ASSERT_NE(data.getTvTabData(), nullptr);
        ASSERT_NE(data.getTvTabData()->getContainer(), nullptr);
        EXPECT_EQ(data.getTvTabData()->getContainer()->getHelpId(), 40000);
        EXPECT_EQ(data.getTvTabData()->getControls().size(), 3u);
        EXPECT_EQ(FoundPopup(data, 104), nullptr);
    }
}

// A tree-view combo row the table gives no choices lists the feature's
// values (its byte 1 set), or it shows nothing: so in every root.
TEST(UIDataTest, EveryTreeComboRowWithoutChoicesListsItsFeaturesValues) {
    struct Root {
        UIMode mode;
        int family;
        int workflow;
    };
    std::vector<Root> roots;
    for (const int family : kFamilies) {
        roots.push_back({UI_MODE_DOCUMENT, family, 1});
        roots.push_back({UI_MODE_PRINTER, family, 1});
    }
    roots.push_back({UI_MODE_PRINTER, 8430, 2});  // the reduced document root's rows list their choices
    for (const Root& root : roots) {
        const UIData data(root.mode, root.family, root.workflow);
        ASSERT_NE(data.getTvTabData(), nullptr) << root.mode << " " << root.family;
        const auto& rows = data.getTvTabData()->getControls();
        int combos = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->getKind() != 2 || !rows[i]->getOptions().empty()) continue;
            ++combos;
            EXPECT_TRUE(rows[i]->showsAll()) << root.mode << " " << root.family << " " << root.workflow << " row " << i;
        }
        EXPECT_GT(combos, 0) << root.mode << " " << root.family << " " << root.workflow;
    }
}

}  // namespace

}  // namespace ui_data_test
