#pragma once
// IDriverStateResult: the base of the records that explain a state of the
// settings to the user (a feature is set to a value, relates to another
// feature, or two explanations hold together).
#include <memory>
#include "constraintengine/host/ConstraintComparison.h"
#include "datamodel/ground/KqCoreApi.h"

class AttributeValue;
class CZString;
class Dimension;
class FeatureId;
class FeatureIdWithContext;
class ValueId;

class IDriverStateResult : public ConstraintComparison {
public:
    enum OperatorLogicalEnum : int { LOGICAL_AND = 1 };

    virtual ~IDriverStateResult();
    virtual std::unique_ptr<IDriverStateResult> CloneResult() const = 0;
    // A combination takes the record into its results; plain selections
    // ignore it.
    virtual void AddResult(std::unique_ptr<IDriverStateResult>& result) = 0;

    // Every feature-with-context is valid.
    static bool Validate(const FeatureIdWithContext& feature);

    // Factories of the explanation records. A FeatureId names the feature at
    // job level (below the root feature 1). The option factories give the
    // preferred and guard values when the pointers are given.
    typedef std::unique_ptr<IDriverStateResult> Ptr;
    static Ptr CreateFeatureSelection(const FeatureId& feature, const ValueId& value, OperatorComparisonEnum relation,
                                      const ValueId* preferred, const ValueId* guard);
    static Ptr CreateFeatureSelection(const FeatureIdWithContext& feature, const ValueId& value,
                                      OperatorComparisonEnum relation, const ValueId* preferred, const ValueId* guard);
    static Ptr CreateFeatureSelection(const FeatureId& feature, int value, OperatorComparisonEnum relation);
    static Ptr CreateFeatureSelection(const FeatureIdWithContext& feature, int value, OperatorComparisonEnum relation);
    static Ptr CreateFeatureSelection(const FeatureId& feature, const Dimension& value, OperatorComparisonEnum relation);
    static Ptr CreateFeatureSelection(const FeatureIdWithContext& feature, const Dimension& value,
                                      OperatorComparisonEnum relation);
    static Ptr CreateFeatureSelection(const FeatureId& feature, bool value, OperatorComparisonEnum relation);
    static Ptr CreateFeatureSelection(const FeatureIdWithContext& feature, bool value, OperatorComparisonEnum relation);
    static Ptr CreateFeatureSelection(const FeatureId& feature, const CZString& value, OperatorComparisonEnum relation);
    static Ptr CreateFeatureSelection(const FeatureIdWithContext& feature, const CZString& value,
                                      OperatorComparisonEnum relation);
    static Ptr CreateFeatureUnspecifiedSelection(const FeatureId& feature, OperatorComparisonEnum relation);
    static Ptr CreateFeatureUnspecifiedSelection(const FeatureIdWithContext& feature, OperatorComparisonEnum relation);
    static Ptr CreateFeatureSelectionRelation(const FeatureId& left, const FeatureId& right,
                                              OperatorComparisonEnum relation);
    static Ptr CreateFeatureSelectionRelation(const FeatureIdWithContext& left, FeatureIdWithContext& right,
                                              OperatorComparisonEnum relation);
    // Empty when either is empty (the other is then destroyed).
    static Ptr CreateFeatureSelectionCombination(Ptr first, Ptr second, OperatorLogicalEnum logicalOperator);

protected:
    IDriverStateResult() = default;
    IDriverStateResult(const IDriverStateResult&) = default;
    // Leaves the object unchanged.
    IDriverStateResult& operator=(const IDriverStateResult&) { return *this; }

private:
    static Ptr CreateFeatureSelection(const FeatureIdWithContext& feature, std::unique_ptr<AttributeValue> value,
                                      OperatorComparisonEnum relation);
};
