#include <gtest/gtest.h>

#include "constraintengine/rules/features/MultiOptionFeatureInfo.h"
#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "constraintengine/rules/features/ValSet.h"
#include "tests/kqcore/HostFixture.h"
#include "datamodel/ground/FeatureIds.h"

namespace multi_option_feature_info_test {

using namespace DataModelIds;
using kqcoretest::HostFixture;
using kqcoretest::Path;

namespace {

constexpr tagFeatureEnum kJobType = tagFeatureEnum(HostFixture::kJobType);
constexpr tagFeatureEnum kFinishingsEnum = tagFeatureEnum(FeatureIds::kFinishings);

ValSet Set(std::initializer_list<int> values) {
    ValSet set;
    for (int v : values) set.Add(ValueId(tagValueEnum(v)));
    return set;
}

struct ListFixture : HostFixture {
    ListFixture() {
        CapabilitiesManager& capabilities = services.GetCapabilitiesRef();
        capabilities.AddSupportedFeatures(FeatureIdWithContext(), kqcoretest::Features({FeatureIds::kFinishings}),
                                          true);
        capabilities.SetSupportedValues(Path({FeatureIds::kFinishings}), Values({6250, 6251, 6252, 6253}), false);
    }
    void SetList(std::initializer_list<int> values) {
        std::vector<SharedPtr<AttributeId>> ids;
        for (int v : values) ids.push_back(SharedPtr<AttributeId>(new ValueId(tagValueEnum(v))));
        services.GetCurrentSettingsRef().SetListOfOptionValues(Path({FeatureIds::kFinishings}), ids);
        services.NotifyObservers();
    }
    ValSet List() {
        std::vector<ValueId> values;
        if (services.GetCurrentSettingsRef().GetListOfValuesAsVector(Path({FeatureIds::kFinishings}), values) != 1 ||
            !services.GetCurrentSettingsRef().IsSpecified(Path({FeatureIds::kFinishings})))
            return Set({5001});
        return ValSet(values);
    }
    MultiOptionFeatureInfo& Record() {
        FeatureInfoSharedPtr record = host->GetFeatureInfo(Path({FeatureIds::kFinishings}), true);
        EXPECT_EQ(FeatureInfo::FIK_MULTI_OPTION, record->GetKind());
        return static_cast<MultiOptionFeatureInfo&>(*record);
    }
};

}  // namespace

TEST(MultiOptionFeatureInfoTest, ComparesTheWholeSet) {
    ListFixture f;
    f.Initialize({kJobType, FeatureIds::kFinishings});
    MultiOptionFeatureInfo& record = f.Record();
    const ConditionOptions options;
    EXPECT_EQ(Set({5001}), record.GetCurrentSet()) << "a missing list is unspecified";
    EXPECT_EQ(FeatureInfo::CO_TRUE, record.CompareSets(CONTAINS, Set({5001}), options));
    EXPECT_FALSE(record.IsValueSpecified());

    f.SetList({6250, 6251});
    const struct {
        tagComparisonEnum comparison;
        ValSet values;
        bool holds;
    } cases[] = {
        {EQUAL_TO, Set({6250, 6251}), true},  {EQUAL_TO, Set({6250}), false},
        {NOT_EQUAL_TO, Set({6250}), true},    {CONTAINS, Set({6251}), true},
        {CONTAINS, Set({6251, 6252}), false}, {DOES_NOT_CONTAIN, Set({6252}), true},
        {DOES_NOT_CONTAIN, Set({6250}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.holds, record.CompareSets(c.comparison, c.values, options) != FeatureInfo::CO_FALSE)
            << c.comparison << " " << c.values.GetSize();

    EXPECT_TRUE(record.AreAnySupported(Set({6250, 9999})));
    EXPECT_FALSE(record.AreAllSupported(Set({6250, 6254})));
    EXPECT_TRUE(record.CoversSupportedAndCurrent(Set({5001, 6250, 6251, 6252, 6253})));
    EXPECT_FALSE(record.CoversSupportedAndCurrent(Set({6250, 6251})));
}

// A row on the data model: CONTAINS adds the value and keeps the others;
// DOES_NOT_CONTAIN takes it out again.
TEST(MultiOptionFeatureInfoTest, RowsChooseSetsOnTheDataModel) {
    ListFixture f;
    f.SetList({6250});
    f.Row(Condition(kJobType, EQUAL_TO, tagValueEnum(7891)), Condition(kFinishingsEnum, CONTAINS, Set({6252})));
    f.Row(Condition(kJobType, EQUAL_TO, tagValueEnum(7892)),
          Condition(kFinishingsEnum, DOES_NOT_CONTAIN, Set({6250})));
    f.Initialize({kJobType, FeatureIds::kFinishings});

    f.UserSets(kJobType, 7891);
    EXPECT_EQ(Set({6250, 6252}), f.List());
    f.UserSets(kJobType, 7892);
    EXPECT_FALSE(f.List().Contains(ValueId(tagValueEnum(6250))));
}

// A candidate that satisfies the condition but breaks a restriction entry is
// refused; among preferences the first row made is tried first, whatever
// the addresses of the constraints.
TEST(MultiOptionFeatureInfoTest, RestrictionsBindAndPreferencesAreTriedInRowOrder) {
    ListFixture f;
    f.SetList({6250});
    // Row 1: while the job type is secure-print, finishings must equal {3}.
    f.Row(Condition(kJobType, EQUAL_TO, tagValueEnum(7891)), Condition(kFinishingsEnum, EQUAL_TO, Set({6250})));
    // Rows 2 to 5: preferences that all hold while the job type is sample-set.
    for (const ValSet& preferred : {Set({6252}), Set({6251}), Set({6253}), Set({6250, 6253})})
        f.Row(Condition(kJobType, NOT_EQUAL_TO, tagValueEnum(7890)), Condition(kFinishingsEnum, EQUAL_TO, preferred),
              ConstraintMkIIOptions(ConstraintMkIIOptions::CT_INTERATTRIBUTE_PREFERENCE));
    f.Initialize({kJobType, FeatureIds::kFinishings});

    f.UserSets(kJobType, 7891);
    EXPECT_EQ(Set({6250}), f.List()) << "the restriction keeps {3}";
    MultiOptionFeatureInfo& record = f.Record();
    ASSERT_EQ(1u, record.GetRestrictions().size());
    EXPECT_EQ(1, record.ClassifySet(Set({6250}), Set({6250}), EQUAL_TO, 1));
    EXPECT_EQ(2, record.ClassifySet(Set({6250, 6253}), Set({6250, 6253}), EQUAL_TO, 1))
        << "satisfies its own comparison but breaks the restriction";

    ASSERT_EQ(4u, record.GetPreferences().size());
    std::uint32_t previous = 0;
    for (const auto& entry : record.GetPreferences()) {
        EXPECT_LT(previous, entry.first->GetConstraintId()) << "preferences in constraint-id order";
        previous = entry.first->GetConstraintId();
    }
}

}  // namespace multi_option_feature_info_test
