#include <gtest/gtest.h>
#include "datamodel/attributes/AttributeStringConverter.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/SmallFeatureDictionary.h"

namespace feature_id_with_context_test {

using namespace kqcoretest;

namespace {


class FeatureIdWithContextTest : public ::testing::Test {
protected:
    SmallDictionaryScope m_dictionary;
};

TEST_F(FeatureIdWithContextTest, JobLevelFeatureIsNeverStoredAlone) {
    EXPECT_TRUE(FeatureIdWithContext(Feature(FeatureIds::kZdrvJob)).IsFeatJob());
    EXPECT_EQ(Describe(FeatureIdWithContext(Feature(FeatureIds::kZdrvJob), ListOfValuesItemId(3))), "I3");
    FeatureIdWithContext both;
    both.PushFeature(Feature(FeatureIds::kZdrvJob), ListOfValuesItemId(3));
    EXPECT_EQ(Describe(both), "F2 I3");
    FeatureIdWithContext chained;
    chained.PushFeature(Feature(FeatureIds::kMediaCol))
        .PushFeature(Feature(FeatureIds::kZdrvJob))
        .PushFeature(Feature(FeatureIds::kMediaSize));
    EXPECT_EQ(Describe(chained), "F210 F164");

    EXPECT_EQ(FeatureIdWithContext().GetFeatureId().GetFeatureEnum(), FeatureIds::kZdrvJob);
    EXPECT_EQ(Path({Item(1), Item(2)}).GetFeatureId().GetFeatureEnum(), FeatureIds::kZdrvJob);
    EXPECT_EQ(Path({Feat(FeatureIds::kMediaCol), Cap(FeatureIds::kMediaSize, 24005)}).GetFeatureId().GetFeatureEnum(),
              FeatureIds::kMediaCol);
    struct Constant {
        int feature;
        const char* path;
    } constants[] = {{188, "F188 I0"}, {199, "F199"}, {2, ""}, {FeatureIds::kMediaKey, ""}};
    for (const Constant& c : constants)
        EXPECT_EQ(Describe(FeatureIdWithContext::GetConstantFeatureIdWithContext(DataModelIds::tagFeatureEnum(c.feature))),
                  c.path);
    EXPECT_EQ(
        &FeatureIdWithContext::GetConstantFeatureIdWithContext(DataModelIds::tagFeatureEnum(FeatureIds::kMediaKey)),
        &FeatureIdWithContext::GetConstantFeatureIdWithContext(DataModelIds::FEATURE_JOB_LEVEL));

    std::vector<ListOfValuesItemId> items;
    EXPECT_EQ(Path({Feat(kFinishings), Item(4)}).GetFeatureId(items).GetFeatureEnum(), kFinishings);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].GetItemIndex(), 4u);
}

TEST_F(FeatureIdWithContextTest, ContextsAndComponents) {
    struct Case {
        FeatureIdWithContext path;
        const char* immediateParent;
    } cases[] = {
        {Path({Feat(kLanguageVersion)}), "F310"},
        {Path({Feat(FeatureIds::kMediaSize)}), ""},
        {Path({Feat(kMediaColDatabase), Item(1), Feat(FeatureIds::kMediaKey)}), "F300 I1"},
        {FeatureIdWithContext(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(*c.path.GetImmediateParentContext()), c.immediateParent) << Describe(c.path);
    EXPECT_EQ(Describe(*Path({Feat(FeatureIds::kMediaSize)}).GetContext()), "");

    std::vector<FeatureIdWithContext> components;
    Path({Item(9), Feat(kMediaColDatabase), Item(1), Feat(FeatureIds::kMediaKey), Cap(FeatureIds::kMediaKey, 24005)})
        .GetComponents(components);
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(Describe(components[0]), "F300 I1");
    EXPECT_EQ(Describe(components[1]), "F163");

    FeatureIdWithContext source = Path({Feat(kMediaColDatabase), Item(4), Feat(FeatureIds::kMediaKey)});
    FeatureIdWithContext target = Path({Feat(kCopies)});
    source.GetCopyWithZeroedListOfValueItemIds(target);
    EXPECT_EQ(Describe(target), "F300 I0 F163");
    source.GetCopyWithoutListOfValueItemIds(target);
    EXPECT_EQ(Describe(target), "F300 F163");
    source.GetCopyWithWildcardedListOfValueItemIds(target);
    EXPECT_EQ(Describe(target), "F300 F1 F163");
    EXPECT_TRUE(Path({Feat(kMediaColDatabase), Item(7), Feat(FeatureIds::kMediaKey)}).IsEqualWithWildcards(target));
    EXPECT_TRUE(Path({Feat(kMediaColDatabase), Feat(FeatureIds::kMediaKey)}).IsEqualWithWildcards(target));
}

TEST_F(FeatureIdWithContextTest, AttributeStringsParse) {
    struct Case {
        const char16_t* text;
        bool ok;
        const char* path;
    } cases[] = {
        {u"media-col-database/2/media-key", true, "F300 I2 F163"},
        {u"media-col/media-size", true, "F210 F164"},
        {u"finishings/0", true, "F302 I0"},
        {u"zdrv-job/media-size", true, "F164"},
        {u"", false, ""},
        {u"/media-col", false, ""},
        {u"media-col/", false, ""},
        {u"media-col//media-size", false, ""},
        {u"media-col/-1", false, ""},
        {u"media-col/ 2", false, ""},
        {u"no-such-feature", false, ""},
    };
    AttributeStringConverter converter;
    for (const Case& c : cases) {
        FeatureIdWithContext target = Path({Feat(kCopies)});
        EXPECT_EQ(converter.CreateFeatureIdWithContextFromAttributeString(CZString(c.text), target), c.ok);
        EXPECT_EQ(Describe(target), c.path);
    }
    EXPECT_EQ(converter.ExpandAliases(CZString()), CZString(u"sides"));
}

TEST_F(FeatureIdWithContextTest, CapabilityPaths) {
    using DataModelIds::CAPTYPE_SUPPORTED_VALUES;
    CapabilityIdWithContext zeroed(Path({Feat(kMediaColDatabase), Item(3), Feat(FeatureIds::kMediaKey)}),
                                   CAPTYPE_SUPPORTED_VALUES);
    EXPECT_EQ(Describe(zeroed), "F300 I0 C163/24005");
    EXPECT_EQ(zeroed.GetCapabilityId().GetFeatureEnum(), FeatureIds::kMediaKey);
    EXPECT_EQ(zeroed.GetSettingIdType(), AttributeId::AIDE_CAPABILITY);
    EXPECT_EQ(Describe(*zeroed.GetFeatureIdWithContext()), "F300 I0 F210 F163");

    CapabilityId mediaSize(DataModelIds::tagFeatureEnum(FeatureIds::kMediaSize), CAPTYPE_SUPPORTED_VALUES);
    CapabilityId copies(DataModelIds::tagFeatureEnum(kCopies), CAPTYPE_SUPPORTED_VALUES);
    struct Case {
        CapabilityIdWithContext path;
        const char* featurePath;
    } cases[] = {
        {CapabilityIdWithContext(FeatureIdWithContext(), mediaSize), "F210 F164"},
        {CapabilityIdWithContext(Path({Feat(FeatureIds::kMediaCol)}), mediaSize), "F210 F164"},
        {CapabilityIdWithContext(FeatureIdWithContext(), copies), "F330"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(*c.path.GetFeatureIdWithContext()), c.featurePath) << Describe(c.path);

    const CapabilityIdWithContext& constant = CapabilityIdWithContext::GetConstantCapabilityIdWithContext(
        DataModelIds::tagFeatureEnum(FeatureIds::kMediaKey), CAPTYPE_SUPPORTED_VALUES);
    EXPECT_EQ(Describe(constant), "C2/24004");

    FeatureIdWithContext context = Path({Feat(kMediaColDatabase), Item(2), Feat(kImpliedParent)});
    EXPECT_EQ(Describe(*CapabilityIdWithContext::CreateCapabilityIdWithContextWithoutImpliedParents(context, mediaSize)),
              "F300 I0 C164/24005");
    EXPECT_EQ(Describe(*CapabilityIdWithContext::CreateCapabilityIdWithContextWithNonZeroItemIds(context, mediaSize)),
              "F300 I2 F320 C164/24005");
}

TEST_F(FeatureIdWithContextTest, FeatureIdListKeepsNumbersUnique) {
    FeatureIdList list{DataModelIds::tagFeatureEnum(FeatureIds::kMediaKey)};
    list.AddFeature(Feature(FeatureIds::kMediaSize));
    list.AddFeature(DataModelIds::tagFeatureEnum(FeatureIds::kMediaKey));
    EXPECT_EQ(list.GetNumberOfFeatures(), 2u);
    EXPECT_TRUE(list.IsFeatureInList(Feature(FeatureIds::kMediaSize)));
    EXPECT_FALSE(list.IsFeatureInList(Feature(kCopies)));
    FeatureIdList reversed{Feature(FeatureIds::kMediaSize)};
    reversed.AddFeature(Feature(FeatureIds::kMediaKey));
    EXPECT_FALSE(list == reversed);
    FeatureIdList copy = list;
    EXPECT_TRUE(copy == list);
}

}  // namespace

}  // namespace feature_id_with_context_test
