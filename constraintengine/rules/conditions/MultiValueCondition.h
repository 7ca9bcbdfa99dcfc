#pragma once
// MultiValueCondition: compares one feature with a set of option values. The
// media handler derives its media-size conditions from it and gives them
// their value set through SetValSet.
#include <memory>
#include "constraintengine/rules/conditions/SimpleCondition.h"
#include "constraintengine/rules/features/ValSet.h"

class MultiValueCondition : public SimpleCondition {
public:
    // With an option feature and an explicit treatment of unspecified, the
    // value 5001 joins the set where that treatment needs it.
    MultiValueCondition(const ConstrainableFeature& feature, DataModelIds::tagComparisonEnum comparison,
                        const ValSet& values, const ConditionOptions& options, DerivedClassEnum derivedClass);
    MultiValueCondition(const MultiValueCondition& other);
    ~MultiValueCondition() override;

    bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override;
    DataModelIds::ConditionStateEnum EvaluateCondition() const override;
    RectifyConditionResultEnum AttemptToRectifyCondition(DataModelIds::ConditionStateEnum wanted,
                                                         const IConstraintMkII* constraint, bool valueHolds,
                                                         RectifyConditionEnum mode, FeaturePriority& blockingPriority,
                                                         IConditionMkIISharedPtr& unchangedCondition) override;
    FeaturePriority GetLowestPriority() const override;
    void GetDriverStateResults(DriverStateResults& results) const override;
    void Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index,
                    bool isTrigger) override;
    IConditionMkIISharedPtr Clone() const override;
    IConditionMkIISharedPtr CloneToPreSpecializeState() const override;
    bool IsEqual(const IConditionMkII& other) const override;
    void Dump(bool verbose, std::uint64_t categories) const override {}

    // The condition shares the given set from now on.
    virtual void SetValSet(std::shared_ptr<ValSet>& values);
    virtual CZString GetValueToCompareDumpDisplayString(bool verbose) const;
    const std::shared_ptr<ValSet>& GetValSet() const { return m_values; }

private:
    MultiValueCondition();
    MultiValueCondition& operator=(const MultiValueCondition& other);

    std::shared_ptr<ValSet> m_values;
};
