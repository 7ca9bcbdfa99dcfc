#pragma once
// Condition: the handle in which a constraint row writes its trigger and its
// target. Copies share the condition object; a handle never changes it.
#include "constraintengine/rules/features/ConditionOptions.h"
#include "constraintengine/rules/conditions/IConditionMkII.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class ComplexConditionOptions;
class ConstrainableFeature;
class RangeOfDimension;
class RangeOfInteger;
class ValSet;
class ValueId;

class KQCORE_API Condition {
public:
    // Holds nothing.
    Condition();
    typedef DataModelIds::tagComparisonEnum Cmp;
    // A relation between two features.
    Condition(const ConstrainableFeature& left, Cmp comparison, const ConstrainableFeature& right,
              const ConditionOptions& options = ConditionOptions());
    Condition(const ConstrainableFeature& left, Cmp comparison, DataModelIds::tagFeatureEnum right,
              const ConditionOptions& options = ConditionOptions());
    // A comparison with one value.
    Condition(const ConstrainableFeature& feature, Cmp comparison, DataModelIds::tagValueEnum value,
              const ConditionOptions& options = ConditionOptions());
    Condition(const ConstrainableFeature& feature, Cmp comparison, const ValueId& value,
              const ConditionOptions& options = ConditionOptions());
    Condition(const ConstrainableFeature& feature, Cmp comparison, int value,
              const ConditionOptions& options = ConditionOptions());
    Condition(const ConstrainableFeature& feature, Cmp comparison, const RangeOfInteger& value,
              const ConditionOptions& options = ConditionOptions());
    Condition(const ConstrainableFeature& feature, Cmp comparison, const Dimension& value,
              const ConditionOptions& options = ConditionOptions());
    Condition(const ConstrainableFeature& feature, Cmp comparison, const RangeOfDimension& value,
              const ConditionOptions& options = ConditionOptions());
    Condition(const ConstrainableFeature& feature, Cmp comparison, const CZString& value,
              const ConditionOptions& options = ConditionOptions());
    Condition(const ConstrainableFeature& feature, Cmp comparison, bool value,
              const ConditionOptions& options = ConditionOptions());
    // A text literal would otherwise pick the bool form.
    Condition(const ConstrainableFeature&, Cmp, const char*, const ConditionOptions& = ConditionOptions()) = delete;
    Condition(const ConstrainableFeature&, Cmp, const WCHAR*, const ConditionOptions& = ConditionOptions()) = delete;
    // A comparison with a set of option values.
    Condition(const ConstrainableFeature& feature, Cmp comparison, const ValSet& values,
              const ConditionOptions& options = ConditionOptions());
    // Both held conditions must hold (shared, complex ones flattened).
    Condition(const Condition& a, const Condition& b, const ComplexConditionOptions& options);
    // Holds a clone of the given condition.
    Condition(const IConditionMkII& condition);
    Condition(const Condition& other);
    Condition& operator=(const Condition& other);
    virtual ~Condition();

    // The held object (shared), possibly empty.
    IConditionMkIISharedPtr GetConditionMkII() const { return m_condition; }
    bool IsEmpty() const { return m_condition.Get() == nullptr; }

    // The held objects are equal; two empty handles are equal.
    bool operator==(const Condition& other) const;
    bool operator!=(const Condition& other) const { return !(*this == other); }
    // The held object ranks above the other's (false when either is empty).
    bool operator<(const Condition& other) const;

    // Joins the two: a condition that holds when both hold. An empty side
    // gives the other; a | b | c holds the three parts a, b and c.
    Condition operator|(const Condition& other) const;

    virtual void Dump() const {}

private:
    IConditionMkIISharedPtr m_condition;
};
