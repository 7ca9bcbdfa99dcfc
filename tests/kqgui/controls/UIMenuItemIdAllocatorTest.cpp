/*
 * Checks how menu items are turned into command ids: the key given by the caller times 10000, plus
 * an offset that depends on the item's kind. Some kinds derive the offset from their value, their
 * action or their feature, so the same item gets the same id each time. The rest, and a null item,
 * take the next number of a counter that starts at 9001, is shared by all keys and runs until
 * reset. The tests feed hand-made items to an allocator and compare the ids, then check a few
 * answers of the item base class.
 */
#include <gtest/gtest.h>

#include "uicomponent/datalayer/UIMenuItemBaseData.h"
#include "uicomponent/controls/UIMenuItemIdAllocator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "tests/kqcore/TestFeatureServices.h"

namespace ui_menu_item_id_allocator_test {

namespace {

// A menu item of the tables, with the numbers a test gives it.
class TestMenuItem : public UIMenuItemBaseData {
public:
    // Kind and value are enough for most items; code and parameter matter to kind 1 and the
    // feature name to kind 6.
    TestMenuItem(int kind, int value, int code = 0, int parameter = 0, const char16_t* feature = nullptr)
        : m_kind(kind), m_value(value), m_code(code), m_parameter(parameter), m_feature(feature) {}
    int getItemKind() const override { return m_kind; }
    int getValue() const override { return m_value; }
    CZString getLabel() const override { return CZString(); }
    int getPictureNumber() const override { return 0; }
    int getActionCode() const override { return m_code; }
    int getActionParameter() const override { return m_parameter; }
    int getActionParameterEvent() const override { return 21001; }
    FeatureIdWithContext getActionParameterFeatureIdWithContext(const ListOfFeaturesRef&) const override {
        return FeatureIdWithContext(FeatureId());
    }
    bool getCheckFlag() const override { return false; }
    // The id is made from the name at each call, within the context of the features passed in.
    FeatureIdWithContext getItemFeatureIdWithContext(const ListOfFeaturesRef& features) const override {
        return FeatureIdWithContext(features.GetFeatureIdWithContextRef(), FeatureId(CZString(m_feature)));
    }
    int getStringKind() const override { return 0; }

private:
    int m_kind, m_value, m_code, m_parameter;
    // Not copied, so the text must outlive the item; the tests pass literals.
    const char16_t* m_feature;
};

}  // namespace

TEST(UIMenuItemIdAllocatorTest, ItemsGiveKeyTimes10000PlusTheirOffset) {
    kqcoretest::TestFeatureServices services;
    const ListOfFeaturesRef features = services.GetFeatures();
    // Looked up instead of written out, so the test does not depend on the number the feature
    // happens to have.
    const int copiesNumber = FeatureId(CZString(u"copies")).GetFeatureEnum();
    struct Case {
        TestMenuItem item;
        int offset;
    } cases[] = {
        {TestMenuItem(0, 10146), 3146},      // 10146 mod 3000 + 2000
        {TestMenuItem(8, 7153), 3153},       {TestMenuItem(9, 2999), 4999},
        {TestMenuItem(10, -1), 1999},        // signed remainder
        {TestMenuItem(1, 0, 3, 57), 5157},   // (3 x 50 + 57 mod 50) mod 4000 + 5000
        {TestMenuItem(1, 0, 90, 0), 5500},   // 4500 mod 4000
        {TestMenuItem(6, 0, 0, 0, u"copies"), copiesNumber},
    };
    // One allocator serves all the cases, which also shows that computed offsets do not depend on
    // the calls before them.
    UIMenuItemIdAllocator menu;
    for (const Case& c : cases) EXPECT_EQ(menu.allocateId(3, &c.item, features), 30000 + c.offset) << c.offset;
}

TEST(UIMenuItemIdAllocatorTest, OtherItemsTakeTheCounterWhichTheMenuResets) {
    kqcoretest::TestFeatureServices services;
    const ListOfFeaturesRef features = services.GetFeatures();
    // 10147 is just above the 10146 that still gets a computed offset in the test before.
    const TestMenuItem unspecified(0, 5001), above(0, 10147), header(7, 0), unknown(11, 20);
    UIMenuItemIdAllocator menu;
    EXPECT_EQ(menu.allocateId(1, &unspecified, features), 19001);
    EXPECT_EQ(menu.allocateId(1, &above, features), 19002);
    EXPECT_EQ(menu.allocateId(1, &header, features), 19003);
    EXPECT_EQ(menu.allocateId(1, &unknown, features), 19004);
    // The key changes but the counter goes on: 2 x 10000 + 9000 + 5.
    EXPECT_EQ(menu.allocateId(2, nullptr, features), 29005);
    menu.reset();
    EXPECT_EQ(menu.allocateId(2, nullptr, features), 29001);
}

TEST(UIMenuItemIdAllocatorTest, BaseAnswersTheGateFeaturePictureRequestAndFlag) {
    kqcoretest::TestFeatureServices services;
    const TestMenuItem item(0, 7153);
    const FeatureIdWithContext gate = item.getGateFeatureIdWithContext(services.GetFeatures());
    EXPECT_TRUE(gate.GetFeatureId().IsWildcard());
    EXPECT_EQ(item.getPictureRequest(), 0);
    EXPECT_EQ(item.getFlag(), 0);
}

}  // namespace ui_menu_item_id_allocator_test
