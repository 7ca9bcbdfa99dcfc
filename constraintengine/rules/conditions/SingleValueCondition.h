#pragma once
// SingleValueCondition: compares one feature with one value of any syntax.
#include <memory>
#include "constraintengine/rules/conditions/SimpleCondition.h"
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/RangeOfDimension.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class SingleValueCondition : public SimpleCondition {
public:
    typedef DataModelIds::tagComparisonEnum Cmp;
    SingleValueCondition(const ConstrainableFeature& feature, Cmp comparison, DataModelIds::tagValueEnum value,
                         const ConditionOptions& options, DerivedClassEnum derivedClass);
    SingleValueCondition(const ConstrainableFeature& feature, Cmp comparison, const ValueId& value,
                         const ConditionOptions& options, DerivedClassEnum derivedClass);
    SingleValueCondition(const ConstrainableFeature& feature, Cmp comparison, int value,
                         const ConditionOptions& options, DerivedClassEnum derivedClass);
    SingleValueCondition(const ConstrainableFeature& feature, Cmp comparison, const RangeOfInteger& value,
                         const ConditionOptions& options, DerivedClassEnum derivedClass);
    SingleValueCondition(const ConstrainableFeature& feature, Cmp comparison, const Dimension& value,
                         const ConditionOptions& options, DerivedClassEnum derivedClass);
    SingleValueCondition(const ConstrainableFeature& feature, Cmp comparison, const RangeOfDimension& value,
                         const ConditionOptions& options, DerivedClassEnum derivedClass);
    SingleValueCondition(const ConstrainableFeature& feature, Cmp comparison, const CZString& value,
                         const ConditionOptions& options, DerivedClassEnum derivedClass);
    SingleValueCondition(const ConstrainableFeature& feature, Cmp comparison, bool value,
                         const ConditionOptions& options, DerivedClassEnum derivedClass);
    // Keeps a clone of the value.
    SingleValueCondition(const ConstrainableFeature& feature, Cmp comparison, const AttributeValue& value,
                         const ConditionOptions& options, DerivedClassEnum derivedClass);
    SingleValueCondition(const SingleValueCondition& other);
    // An unspecialised copy sharing the operand and the value.
    SingleValueCondition(const SingleValueCondition& other, DerivedClassEnum derivedClass);
    ~SingleValueCondition() override;

    bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override;
    DataModelIds::ConditionStateEnum EvaluateCondition() const override;
    RectifyConditionResultEnum AttemptToRectifyCondition(DataModelIds::ConditionStateEnum wanted,
                                                         const IConstraintMkII* constraint, bool valueHolds,
                                                         RectifyConditionEnum mode, FeaturePriority& blockingPriority,
                                                         IConditionMkIISharedPtr& unchangedCondition) override;
    FeaturePriority GetLowestPriority() const override;
    bool IsLowestPriorityImmutable() const override;
    void GetDriverStateResults(DriverStateResults& results) const override;
    void Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index,
                    bool isTrigger) override;
    IConditionMkIISharedPtr Clone() const override;
    IConditionMkIISharedPtr CloneToPreSpecializeState() const override;
    bool IsEqual(const IConditionMkII& other) const override;
    void Dump(bool verbose, std::uint64_t categories) const override {}
    virtual CZString GetValueToCompareDumpDisplayString(bool verbose) const;

    const std::shared_ptr<AttributeValue>& GetValueToCompare() const { return m_value; }

private:
    std::shared_ptr<AttributeValue> m_value;
};
