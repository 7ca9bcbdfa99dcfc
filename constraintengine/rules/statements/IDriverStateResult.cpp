/*
 * Builds the records that state a condition on a setting and hands each to the caller as an owning
 * pointer. Overloads taking a plain FeatureId lift it to job level and forward to the overload for
 * a feature with context, which wraps the bare value in an attribute value. Numbers, dimensions,
 * booleans and strings then meet in one private factory, while options, which may carry a
 * preferred and a guard value, build their record directly. An empty result means that an operand
 * was missing or that a combination did not take its operands.
 */
#include "constraintengine/rules/statements/IDriverStateResult.h"

#include <utility>
#include "constraintengine/rules/features/FeatureFactory.h"
#include "constraintengine/rules/statements/FeatureSelection.h"
#include "constraintengine/rules/statements/FeatureSelectionCombination.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/attributes/ValueId.h"

namespace {

// Only the feature's enum is carried over; FeatureFactory supplies the context and converts to the
// returned type.
FeatureIdWithContext AtJobLevel(const FeatureId& feature) { return FeatureFactory(feature.GetFeatureEnum()); }

// A null pointer gives an empty value, which lets absent preferred and guard options pass straight
// through to the record's constructor.
std::unique_ptr<AttributeValue> Option(const ValueId* value) {
    return value ? std::unique_ptr<AttributeValue>(new OptionValue(*value)) : nullptr;
}

}  // namespace

IDriverStateResult::~IDriverStateResult() = default;

bool IDriverStateResult::Validate(const FeatureIdWithContext&) { return true; }

// Takes ownership of the value. The public overloads for numbers, dimensions, booleans and strings
// end here, so a change to how such records are constructed reaches all four.
IDriverStateResult::Ptr IDriverStateResult::CreateFeatureSelection(const FeatureIdWithContext& feature,
                                                                   std::unique_ptr<AttributeValue> value,
                                                                   OperatorComparisonEnum relation) {
    if (!value) return nullptr;
    // The two null pointers take the places where the option overload passes preferred and guard.
    return Ptr(new FeatureSelection(feature, std::move(value), relation, CZString(), nullptr, nullptr, 0));
}

IDriverStateResult::Ptr IDriverStateResult::CreateFeatureSelection(const FeatureId& feature, const ValueId& value,
                                                                   OperatorComparisonEnum relation,
                                                                   const ValueId* preferred, const ValueId* guard) {
    return CreateFeatureSelection(AtJobLevel(feature), value, relation, preferred, guard);
}

IDriverStateResult::Ptr IDriverStateResult::CreateFeatureSelection(const FeatureIdWithContext& feature,
                                                                   const ValueId& value,
                                                                   OperatorComparisonEnum relation,
                                                                   const ValueId* preferred, const ValueId* guard) {
    // The address of a reference is never null, so the selected value is present here and only the
    // preferred and guard values can be empty.
    return Ptr(new FeatureSelection(feature, Option(&value), relation, CZString(), Option(preferred), Option(guard), 0));
}

IDriverStateResult::Ptr IDriverStateResult::CreateFeatureSelection(const FeatureId& feature, int value,
                                                                   OperatorComparisonEnum relation) {
    return CreateFeatureSelection(AtJobLevel(feature), value, relation);
}

IDriverStateResult::Ptr IDriverStateResult::CreateFeatureSelection(const FeatureIdWithContext& feature, int value,
                                                                   OperatorComparisonEnum relation) {
    // The explicit unique_ptr picks the private overload. A raw pointer from new would convert to
    // bool and call the boolean overload, recording true instead of the number.
    return CreateFeatureSelection(feature, std::unique_ptr<AttributeValue>(new IntegerValue(value)), relation);
}

IDriverStateResult::Ptr IDriverStateResult::CreateFeatureSelection(const FeatureId& feature, const Dimension& value,
                                                                   OperatorComparisonEnum relation) {
    return CreateFeatureSelection(AtJobLevel(feature), value, relation);
}

IDriverStateResult::Ptr IDriverStateResult::CreateFeatureSelection(const FeatureIdWithContext& feature,
                                                                   const Dimension& value,
                                                                   OperatorComparisonEnum relation) {
    return CreateFeatureSelection(feature, std::unique_ptr<AttributeValue>(new DimensionValue(value)), relation);
}

// Overload choice matters to callers: a string literal passed as the value converts to bool in
// preference to CZString, so texts must be passed as CZString objects.
IDriverStateResult::Ptr IDriverStateResult::CreateFeatureSelection(const FeatureId& feature, bool value,
                                                                   OperatorComparisonEnum relation) {
    return CreateFeatureSelection(AtJobLevel(feature), value, relation);
}

IDriverStateResult::Ptr IDriverStateResult::CreateFeatureSelection(const FeatureIdWithContext& feature, bool value,
                                                                   OperatorComparisonEnum relation) {
    return CreateFeatureSelection(feature, std::unique_ptr<AttributeValue>(new BooleanValue(value)), relation);
}

IDriverStateResult::Ptr IDriverStateResult::CreateFeatureSelection(const FeatureId& feature, const CZString& value,
                                                                   OperatorComparisonEnum relation) {
    return CreateFeatureSelection(AtJobLevel(feature), value, relation);
}

IDriverStateResult::Ptr IDriverStateResult::CreateFeatureSelection(const FeatureIdWithContext& feature,
                                                                   const CZString& value,
                                                                   OperatorComparisonEnum relation) {
    return CreateFeatureSelection(feature, std::unique_ptr<AttributeValue>(new StringValue(value)), relation);
}

IDriverStateResult::Ptr IDriverStateResult::CreateFeatureUnspecifiedSelection(const FeatureId& feature,
                                                                              OperatorComparisonEnum relation) {
    return CreateFeatureUnspecifiedSelection(AtJobLevel(feature), relation);
}

// The unspecified choice is recorded as the option VALUE_ANY, whatever kind of value the feature
// otherwise takes, and has no preferred or guard value.
IDriverStateResult::Ptr IDriverStateResult::CreateFeatureUnspecifiedSelection(const FeatureIdWithContext& feature,
                                                                              OperatorComparisonEnum relation) {
    const ValueId unspecified(DataModelIds::VALUE_ANY);
    return Ptr(new FeatureSelection(feature, Option(&unspecified), relation, CZString(), nullptr, nullptr, 0));
}

IDriverStateResult::Ptr IDriverStateResult::CreateFeatureSelectionRelation(const FeatureId& left,
                                                                           const FeatureId& right,
                                                                           OperatorComparisonEnum relation) {
    // The overload with contexts takes its right side as a non-const reference, which a temporary
    // cannot bind to, so this side needs a named object.
    FeatureIdWithContext other = AtJobLevel(right);
    return CreateFeatureSelectionRelation(AtJobLevel(left), other, relation);
}

IDriverStateResult::Ptr IDriverStateResult::CreateFeatureSelectionRelation(const FeatureIdWithContext& left,
                                                                           FeatureIdWithContext& right,
                                                                           OperatorComparisonEnum relation) {
    return Ptr(new FeatureSelectionRelation(left, right, relation, CZString(), nullptr, 0, 1));
}

IDriverStateResult::Ptr IDriverStateResult::CreateFeatureSelectionCombination(Ptr first, Ptr second,
                                                                              OperatorLogicalEnum logicalOperator) {
    if (!first || !second) return nullptr;
    // The constructor takes first and second over by reference. The operator travels as an int:
    // LOGICAL_AND is 1 here and the combination's LOGICAL_OR is 2, so the two enums must keep
    // distinct values.
    std::unique_ptr<FeatureSelectionCombination> combination(
        new FeatureSelectionCombination(first, second, logicalOperator));
    // Records of other kinds stay with the pointers and go with them.
    if (combination->GetOperands().empty()) return nullptr;
    // Ownership moves to the base type, whose virtual destructor lets the caller delete the whole
    // combination through that pointer.
    return Ptr(combination.release());
}
