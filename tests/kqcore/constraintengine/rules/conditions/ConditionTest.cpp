#include <gtest/gtest.h>

#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/conditions/IConditionMkII.h"
#include "datamodel/attributes/FeatureIdWithContext.h"

namespace condition_test {

namespace {

// A condition that names one feature and answers a fixed priority.
class StubCondition : public IConditionMkII {
public:
    StubCondition(int feature, FeaturePriority priority)
        : IConditionMkII(DCE_SIMPLE_CONDITION), m_feature(feature), m_priority(priority) {}
    StubCondition(const StubCondition& other) = default;
    StubCondition& operator=(const StubCondition& other) = default;

    bool DoesFeatureParticipate(const FeatureIdWithContext& f) const override {
        return f.GetFeatureId().GetFeatureEnum() == m_feature;
    }
    bool DoesContextParticipate(const FeatureIdWithContext&) const override { return true; }
    bool IsConditionInvalidDueToUnsupportedFeatures() override {
        SetConditionEvaluationOverrideEnum(CEO_CONDITION_TRUE);
        return false;
    }
    bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override { return false; }
    bool AreFeaturesApplicable() const override { return true; }
    ValueChangeEnum IsValueChanged() const override { return VCE_NONE_CHANGED; }
    void GetParticipatingFeatureIds(std::vector<FeatureId>& out) const override {
        out.push_back(FeatureId(DataModelIds::tagFeatureEnum(m_feature)));
    }
    DataModelIds::ConditionStateEnum EvaluateCondition() const override {
        return GetConditionEvaluationOverrideEnum() == CEO_CONDITION_TRUE ? DataModelIds::CONDITION_TRUE_FIXED
                                                                          : DataModelIds::CONDITION_FALSE;
    }
    RectifyConditionResultEnum AttemptToRectifyCondition(DataModelIds::ConditionStateEnum, const IConstraintMkII*, bool,
                                                         RectifyConditionEnum, FeaturePriority&,
                                                         IConditionMkIISharedPtr&) override {
        return RCR_NOT_RECTIFIED;
    }
    FeaturePriority GetLowestPriority() const override { return m_priority; }
    void GetRepresentedFeatures(std::vector<RepresentedFeaturesSharedPtr>&) const override {}
    void Specialize(IConstraintMkII*, const FeatureInfoVector&, unsigned& index, bool) override { ++index; }
    IConditionMkIISharedPtr Clone() const override { return IConditionMkIISharedPtr(new StubCondition(*this)); }
    IConditionMkIISharedPtr CloneToPreSpecializeState() const override { return Clone(); }
    bool IsEqual(const IConditionMkII& other) const override {
        const StubCondition* stub = dynamic_cast<const StubCondition*>(&other);
        return stub != nullptr && other.GetDerivedClassEnum() == GetDerivedClassEnum() && stub->m_feature == m_feature;
    }
    void ClearCachedFeatureAndValueStates(const IConstraintMkII*, bool) override {}
    void GetDriverStateResults(DriverStateResults& results) const override { results.clear(); }

private:
    int m_feature;
    FeaturePriority m_priority;
};

FeaturePriority Priority(std::vector<std::uint32_t> extra) { return FeaturePriority(false, extra); }

IConstraintEngineMkIIContext* SomeEngine() {
    static int placeholder;
    return reinterpret_cast<IConstraintEngineMkIIContext*>(&placeholder);
}

}  // namespace

TEST(ConditionTest, CopiesKeepTheKindOnly) {
    StubCondition original(63, Priority({1}));
    original.Initialize(SomeEngine(), DataModelIds::OBSERVER_PRIORITY_CONSTRAINTS);
    EXPECT_FALSE(original.IsConditionInvalidDueToUnsupportedFeatures());
    ASSERT_EQ(original.GetConstraintEngineMkII(), SomeEngine());
    ASSERT_EQ(original.GetConditionEvaluationOverrideEnum(), IConditionMkII::CEO_CONDITION_TRUE);
    EXPECT_EQ(original.EvaluateCondition(), DataModelIds::CONDITION_TRUE_FIXED);

    StubCondition copy(original);
    EXPECT_EQ(copy.GetDerivedClassEnum(), IConditionMkII::DCE_SIMPLE_CONDITION);
    EXPECT_EQ(copy.GetConstraintEngineMkII(), nullptr);
    EXPECT_EQ(copy.GetConditionEvaluationOverrideEnum(), IConditionMkII::CEO_NONE);
    EXPECT_EQ(copy.EvaluateCondition(), DataModelIds::CONDITION_FALSE);
    EXPECT_TRUE(copy == original);

    // Assignment copies the kind and leaves engine and override alone.
    StubCondition target(64, Priority({2}));
    target.SetConditionEvaluationOverrideEnum(IConditionMkII::CEO_CONDITION_FALSE);
    target = original;
    EXPECT_EQ(target.GetConstraintEngineMkII(), nullptr);
    EXPECT_EQ(target.GetConditionEvaluationOverrideEnum(), IConditionMkII::CEO_CONDITION_FALSE);
}

TEST(ConditionTest, HigherPriorityThanComparesTheLowestPriorities) {
    StubCondition strong(1, Priority({1}));
    StubCondition weak(2, Priority({2}));
    StubCondition unset(3, FeaturePriority());
    EXPECT_TRUE(strong.HigherPriorityThan(weak));
    EXPECT_FALSE(weak.HigherPriorityThan(strong));
    EXPECT_FALSE(strong.HigherPriorityThan(strong));
    EXPECT_FALSE(strong.HigherPriorityThan(unset));
    EXPECT_FALSE(unset.HigherPriorityThan(weak));
}

TEST(ConditionTest, HandlesShareWrapAndCompare) {
    Condition empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty == Condition());

    StubCondition stub(63, Priority({1}));
    Condition wrapped(stub);
    ASSERT_FALSE(wrapped.IsEmpty());
    EXPECT_NE(wrapped.GetConditionMkII().Get(), static_cast<IConditionMkII*>(&stub));  // a clone
    EXPECT_TRUE(*wrapped.GetConditionMkII() == stub);

    Condition shared(wrapped);
    EXPECT_EQ(shared.GetConditionMkII().Get(), wrapped.GetConditionMkII().Get());
    Condition assigned;
    assigned = wrapped;
    const Condition& alias = assigned;
    assigned = alias;
    EXPECT_EQ(assigned.GetConditionMkII().Get(), wrapped.GetConditionMkII().Get());
    EXPECT_EQ(wrapped.GetConditionMkII().GetReferenceCount(), 4);  // three handles and the copy asked for

    // Equality of the objects, not of the handles.
    Condition sameFeature(StubCondition(63, Priority({5})));
    Condition otherFeature(StubCondition(64, Priority({2})));
    EXPECT_TRUE(wrapped == sameFeature);
    EXPECT_FALSE(wrapped == otherFeature);
    EXPECT_FALSE(wrapped == empty);
    EXPECT_FALSE(empty == wrapped);
    EXPECT_TRUE(wrapped.GetConditionMkII() == sameFeature.GetConditionMkII());  // the shared pointer's policy

    // operator< ranks the stronger condition first.
    EXPECT_TRUE(wrapped < otherFeature);
    EXPECT_FALSE(otherFeature < wrapped);
    EXPECT_FALSE(wrapped < empty);
    EXPECT_FALSE(empty < wrapped);
}

}  // namespace condition_test
