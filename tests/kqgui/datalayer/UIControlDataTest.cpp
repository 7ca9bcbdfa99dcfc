// The control definitions on the controls fixture: options and their
// look-up, the spin words of a dimension spin, bitmap sizes, the item array,
// summary features, list-view columns, and the menu items of the records and
// of the menus' own making.
#include <gtest/gtest.h>

#include <string>

#include "tests/kqcore/TestFeatureServices.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"

namespace ui_control_data_test {

namespace {

// Loads the page model of the fixture and checks what each class of control answers through its
// accessors. The fixture's members do the set-up in the order they are declared: text table,
// fixture root, then the model, so a test body starts with everything loaded. control<T>(index)
// fetches a control of the first molecule as its own class, and PathOf builds the feature paths
// that answers are compared with. Look-ups by feature go through the list top. Menu items, whether
// read from records or built in memory, pass through ExpectAnswers.
FeatureId Numbered(int feature) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)); }

// Pushes the numbers in list order, so the last one is the innermost feature: PathOf({210, 175})
// is feature 175 inside feature 210.
FeatureIdWithContext PathOf(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(Numbered(feature));
    return path;
}

class UIControlDataTest : public ::testing::Test {
protected:
    // Returns a reference, so a control of another class must not slip through as null: the failed
    // cast throws with the index in its message, and an index or container that is not there
    // throws from at(). Either way the test fails at the look-up and not at a later use.
    template <typename T>
    T& control(size_t index) {
        T* found = dynamic_cast<T*>(model.getContainers().at(0)->getColumns().at(0)->getMolecules().at(0)
                                        ->getControls().at(index));
        if (found == nullptr) throw std::logic_error("control " + std::to_string(index) + " is of another class");
        return *found;
    }
    // Options read their texts when made: the table comes first.
    struct Texts {
        Texts() { kqguitest::UseTextTable("pages-controls", "104\tOne\n105\tTwo\n106\tThree\n"); }
    } texts;
    // Must stay above the model, which reads the fixture while it is constructed. Destruction runs
    // in reverse, so the model is also gone before the root is released.
    kqguitest::ScopedFixtureRoot root{"controls"};
    UIData model{UI_MODE_DOCUMENT, 8434, 0};
    kqcoretest::TestFeatureServices services;
    ListOfFeaturesRef top = services.GetFeatures();
};

TEST_F(UIControlDataTest, OptionsAreFoundByTheirFirstEntry) {
    const auto& combo = control<UIComboControlData>(0);
    // Three entries but only two values: 5420 is listed twice and 5421 once, which is why 5422
    // below finds nothing.
    ASSERT_EQ(combo.getOptions().size(), 3u);
    EXPECT_EQ(combo.getKindByte8(), 1);  // adds missing values
    const UIOptionData* first = combo.findOption(5420);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, &combo.getOptions()[0]);  // listed twice: the first
    EXPECT_EQ(first->getText(), CZString("One"));
    EXPECT_EQ(combo.findOption(5421)->getIcon(), 10001);
    // An unlisted value gives null and not some default option, so callers have to check the
    // result before using it.
    EXPECT_EQ(combo.findOption(5422), nullptr);
    EXPECT_EQ(combo.getFeatureIdWithContext(top), PathOf({46}));

    const auto& radio = control<UIRadioControlData>(4);
    EXPECT_EQ(radio.getButtonHeight(), 16);
    EXPECT_EQ(radio.getButtonGap(), 1);  // 0 counts as 1
    EXPECT_EQ(radio.getKindWord3(), 0);
    EXPECT_NE(radio.findOption(5420), nullptr);
}

TEST_F(UIControlDataTest, WordsOfTheKindRecord) {
    // The dimension spin answers the spin's accessors from its own words 4, 8, 12 and 24.
    const UISpinControlData& spin = control<UIDimensionSpinControlData>(1);
    // The calls go through a reference to the base class, so they get the dimension spin's own
    // words only by virtual dispatch.
    EXPECT_EQ(spin.getMinimum(), 2540);
    EXPECT_EQ(spin.getMaximum(), 431800);
    EXPECT_EQ(spin.getStyleBits(), 4);
    EXPECT_EQ(spin.getLayoutFlags(), 1);
    EXPECT_FALSE(spin.getKindRecord());
    EXPECT_EQ(control<UIDimensionSpinControlData>(1).getInchDisplayUnit(), 3);
    EXPECT_EQ(control<UIDimensionSpinControlData>(1).getUnitsFeatureIdWithContext(top), PathOf({46}));

    const auto& bitmap = control<UIBitmapButtonControlData>(2);
    EXPECT_EQ(bitmap.getBitmapButtonWidth(), 20);
    EXPECT_EQ(bitmap.getBitmapButtonHeight(), 16);
    ASSERT_EQ(bitmap.getFeatures().size(), 2u);
    EXPECT_EQ(bitmap.getFeatures()[0]->getFeatureIdWithContext(top), PathOf({210, 175}));
    EXPECT_EQ(bitmap.getSecondaryFeatureIdWithContext(top), PathOf({46}));  // operand of action 12
    ASSERT_NE(bitmap.findOption(5420), nullptr);

    const auto& image = control<UIImageControlData>(3);
    // getItem hands out a pointer and gives null outside 0 to count - 1. Index 1 is the last of
    // two items, so it is asserted before the two dereferences that follow.
    ASSERT_NE(image.getItem(1), nullptr);
    EXPECT_EQ(*image.getItem(0), 10000u);
    EXPECT_EQ(*image.getItem(1), 10001u);
    EXPECT_EQ(image.getItem(2), nullptr);  // at the count
    EXPECT_EQ(image.getItem(-1), nullptr);
    EXPECT_TRUE(image.hasCursor());
    EXPECT_EQ(image.getCursorType(), 2);
    // A control without an item array answers null even for index 0, so the question may be put to
    // a control of another class.
    EXPECT_EQ(control<UIComboControlData>(0).getItem(0), nullptr);  // no item array
}

TEST_F(UIControlDataTest, SummaryFeaturesAndListViewColumns) {
    const auto& summary = control<UISummaryControlData>(5);
    const UIFeatureObserverData* sides = summary.findFeature(46, top);
    ASSERT_NE(sides, nullptr);
    EXPECT_EQ(sides->getLabel(), CZString("One"));
    EXPECT_EQ(sides->getValueText(5420), CZString("Two"));
    EXPECT_EQ(sides->getValueStringKind(5420), 13);
    // 5421 has no text here: the answer is an empty string and, below, string kind 0, not a
    // failure.
    EXPECT_EQ(sides->getValueText(5421), CZString());
    EXPECT_EQ(sides->getValueStringKind(5421), 0);
    // Compared by the last feature of its path: media-type lies in media-col.
    EXPECT_EQ(summary.findFeature(175, top), summary.getFeatures()[1].get());
    // 210 is only the enclosing part of the path {210, 175}. The look-up does not match enclosing
    // features, so it finds nothing.
    EXPECT_EQ(summary.findFeature(210, top), nullptr);

    const auto& list = control<UIListViewControlData>(7);
    ASSERT_EQ(list.getColumns().size(), 1u);
    EXPECT_EQ(list.getColumns()[0]->getTitle(), CZString("One"));
    EXPECT_EQ(list.getColumns()[0]->getWidth(), 40);
    EXPECT_EQ(list.getColumns()[0]->getFeatureIdWithContext(top), PathOf({46}));
}

// What each of the three menu-item kinds answers.
struct ItemAnswers {
    // The initializer lists below fill these fields by position. Moving or inserting a field
    // shifts the values after it, and between neighbouring ints the compiler would not notice.
    int kind, value;
    CZString label;
    int picture, action, parameter, event;
    FeatureIdWithContext actionFeature, gate;
    bool check;
    FeatureIdWithContext feature;
    int stringKind, pictureRequest, flag;
};

// Takes the base class, so one helper serves record items, dynamic items and headers. The checks
// do not stop at the first failure, and the trace names the item, since the failing line lies in
// here for each of them.
void ExpectAnswers(const UIMenuItemBaseData& item, const ItemAnswers& want, const ListOfFeaturesRef& list,
                   const std::string& which) {
    SCOPED_TRACE(which);
    EXPECT_EQ(item.getItemKind(), want.kind);
    EXPECT_EQ(item.getValue(), want.value);
    EXPECT_EQ(item.getLabel(), want.label);
    EXPECT_EQ(item.getPictureNumber(), want.picture);
    EXPECT_EQ(item.getActionCode(), want.action);
    EXPECT_EQ(item.getActionParameter(), want.parameter);
    EXPECT_EQ(item.getActionParameterEvent(), want.event);
    EXPECT_EQ(item.getActionParameterFeatureIdWithContext(list), want.actionFeature);
    EXPECT_EQ(item.getGateFeatureIdWithContext(list), want.gate);
    EXPECT_EQ(item.getCheckFlag(), want.check);
    EXPECT_EQ(item.getItemFeatureIdWithContext(list), want.feature);
    EXPECT_EQ(item.getStringKind(), want.stringKind);
    EXPECT_EQ(item.getPictureRequest(), want.pictureRequest);
    EXPECT_EQ(item.getFlag(), want.flag);
}

TEST_F(UIControlDataTest, MenuItemsOfRecordsAndOfTheMenus) {
    const auto& menu = control<UIMenuControlData>(6);
    ASSERT_EQ(menu.getSections().size(), 1u);
    const UIMenuSectionData& section = *menu.getSections()[0];
    EXPECT_EQ(section.getKind(), 1);
    EXPECT_EQ(section.getLabel(), CZString("One"));
    EXPECT_EQ(section.getValueItemsBeforeMore(), -1);
    ASSERT_EQ(section.getItems().size(), 2u);
    const FeatureIdWithContext wildcard = PathOf({1});
    // A path made from a default FeatureId. The record's value item expects a gate path made from
    // nothing at all, so the two are written differently.
    const FeatureIdWithContext none{FeatureId()};
    const FeatureIdWithContext sides = PathOf({46});

    // A value item's value word read as a feature word names no path here.
    ExpectAnswers(*section.getItems()[0],
                  {0, 5421, CZString("Two"), 0, 0, 0, 0, PathOf({0}), FeatureIdWithContext(), false, sides, 5, 0, 0},
                  top, "value item");
    const UIMenuItemData& action = *section.getItems()[1];
    // The number 46 is expected three ways: as the plain parameter, as the event and, in sides, as
    // a feature path.
    ExpectAnswers(action, {1, 175, CZString("Act"), 0, 12, 46, 46, sides, PathOf({210, 175}), true, sides, 0, 40, 1},
                  top, "action item");
    ASSERT_EQ(action.getSubSections().size(), 1u);
    ASSERT_EQ(action.getSubSections()[0]->getItems().size(), 1u);
    EXPECT_EQ(action.getSubSections()[0]->getLabel(), CZString());  // 0: empty
    // A gate word of 0 is the wildcard feature.
    EXPECT_EQ(action.getSubSections()[0]->getItems()[0]->getGateFeatureIdWithContext(top), wildcard);

    // The constructor takes only the feature, value, label and check flag. The remaining answers
    // come from the class itself, such as 21001 for the event and the wildcard for the action's
    // feature.
    ExpectAnswers(UIDynamicMenuItemData(sides, 5422, CZString("Run"), true),
                  {0, 5422, CZString("Run"), 0, 0, 0, 21001, wildcard, none, true, sides, 0, 0, 0}, top,
                  "dynamic item");
    // A header knows only its label. Its kind is 7 where the dynamic item's is 0, and its own
    // feature is the wildcard.
    ExpectAnswers(UIMenuItemHeaderData(CZString("Head")),
                  {7, 0, CZString("Head"), 0, 0, 0, 21001, wildcard, none, false, wildcard, 0, 0, 0}, top,
                  "header item");
}

}  // namespace

}  // namespace ui_control_data_test
