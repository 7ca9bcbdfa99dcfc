#include <gtest/gtest.h>

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/translators/ImportState.h"
#include "datamodel/translators/WeightedCacheMap.h"
#include "tests/kqcore/TestXmlTranslator.h"

namespace import_state_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

using Map = WeightedCacheMap<int, int>;

TEST(ImportStateTest, WeightedCacheMapEvictsTheLowestRankedButNeverTheNewKey) {
    Map none(CZString(u"none"), 0, 1, 4, -1, -3);
    none.Set(1, 1);
    EXPECT_TRUE(none.IsEmpty());

    // Rank = age * -1 + recency * -3 + uses * 4: an entry used often stays.
    Map bounded(CZString(u"bounded"), 2, 1, 4, -1, -3);
    bounded.Set(1, 10);
    bounded.Set(2, 20);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(bounded.Find(1));
    bounded.Set(3, 30);
    EXPECT_TRUE(bounded.Contains(1));
    EXPECT_FALSE(bounded.Contains(2));
    EXPECT_TRUE(bounded.Contains(3));
    EXPECT_EQ(3, bounded.GetClock());
    bounded.Set(3, 31);  // an existing key: replaced, no new tick
    EXPECT_EQ(31, *bounded.Find(3));
    EXPECT_EQ(3, bounded.GetClock());

    Map all(CZString(u"all but the new"), 2, 2, 4, -1, -3);
    for (int key : {1, 2, 3}) all.Set(key, key);
    EXPECT_EQ(1u, all.GetSize());
    EXPECT_TRUE(all.Contains(3));

    Map unbounded(CZString(u"unbounded"), 4, -1, -3);
    for (int key = 0; key < 100; ++key) unbounded.Set(key, key);
    EXPECT_EQ(100u, unbounded.GetSize());
}

TEST(ImportStateTest, TheStateCarriesItsSetsAndReadsEveryPreparedParentBack) {
    TestXmlSettings b;
    SingleSettingsImportState state(nullptr, std::unique_ptr<AttributeFilter>(new AllFeaturesAttributeFilter(&b.policies, IOECONTEXT_INCLUSIVE)),
                                    b.settings, b.settings.GetRootListOfAttributes(), b.settings.GetRootListOfAttributes());
    EXPECT_TRUE(state.GetChangeFlag());
    EXPECT_FALSE(state.IsSingleList());
    EXPECT_TRUE(state.GetImportContext().IsFeatJob());
    const auto sets = state.GetChangeSetsByKind();
    EXPECT_EQ(6u, sets.size());
    EXPECT_EQ(1u, sets.count(FeatureChangeId(FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED)));
    EXPECT_EQ(CZString(u"ParentSettingsToUnspecifyIfNotFound"), state.GetParentsToUnspecify().GetName());

    // An import that reads every collection it prepared leaves no parent to unspecify.
    b.settings.SetOptionValue(FeatureIdWithContext(FeatureIdWithContext(FeatureId(CZString(u"media-col"))),
                                                   FeatureId(CZString(u"media-type"))),
                              ValueId::GetValueIdForStringValue(FeatureId(CZString(u"media-type")), CZString(u"labels")));
    class Probe : public TestXmlTranslator {
    public:
        using TestXmlTranslator::TestXmlTranslator;
        size_t parentsAfterPreparation = 0, parentsAtTheEnd = 0;
        void ImportDomTreeIntoDestinations(XmlDomDocument& document, XmlDomNode& root, const DriverVersionAttributes& version,
                                           SourceOfTranslatorDataEnum source, ImportListOfValuesActionEnum action,
                                           ImportState& state) override {
            auto& single = static_cast<SingleSettingsImportState&>(state);
            parentsAfterPreparation = single.GetParentsToUnspecify().GetSize();
            TestXmlTranslator::ImportDomTreeIntoDestinations(document, root, version, source, action, state);
            parentsAtTheEnd = single.GetParentsToUnspecify().GetSize();
        }
    };
    Probe probe(b.settings, b.policies, b.creator, &b.upgrade);
    ByteBuffer out;
    probe.ExportToBuffer(out, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, false);
    probe.ImportFromBuffer(out, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION, AttributeTranslator::E_ACTION_REPLACE);
    EXPECT_EQ(1u, probe.parentsAfterPreparation);
    EXPECT_EQ(0u, probe.parentsAtTheEnd);
    EXPECT_TRUE(b.settings.IsSpecified(FeatureIdWithContext(FeatureId(CZString(u"media-col")))));
}

}  // namespace

}  // namespace import_state_test
