#pragma once
// ConditionOptions: the optional fourth argument of a constraint condition.
// Every field is unset by default; the interpreted getters supply the
// defaults. The value is shared and immutable, its treatments held in place
// (a getter's pointer to a declared treatment is a constant's). Merged with operator|, where the left operand
// wins.
#include <cstdint>
#include <memory>
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/ground/SmallBlockCache.h"

class ValSet;

class KQCORE_API ConditionOptions {
public:
    enum TreatmentOfUnspecifiedEnum : int { OR_VALUE_IS_UNSPECIFIED = 0, AND_VALUE_IS_NOT_UNSPECIFIED = 1 };
    enum TreatmentOfUnspecifiedInSpecialPagesEnum : int { USE_JOB_LEVEL_VALUE = 0, USE_UNSPECIFIED = 1 };
    enum TreatmentOfUnsupportedFeatureEnum : int {
        CONDITION_INVALID_IF_FEATURE_UNSUPPORTED = 0,
        CONDITION_TRUE_IF_FEATURE_UNSUPPORTED = 1,
        CONDITION_FALSE_IF_FEATURE_UNSUPPORTED = 2,
    };
    enum TreatmentIfOnlyInvolvesUnsupportedValuesEnum : int {
        CONDITION_INVALID_IF_ALL_VALUES_UNSUPPORTED = 0,
        CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED = 1,
        CONDITION_FALSE_IF_ALL_VALUES_UNSUPPORTED = 2,
    };
    enum FeatureRelationBehaviorEnum : int {
        FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE = 0,
        FEATURE_RELATION_PREFER_SET_LEFT_FEATURE = 1,
        FEATURE_RELATION_ONLY_SET_LEFT_FEATURE = 2,
    };

    typedef std::shared_ptr<const AttributeValue> ValuePtr;
    // A treatment's field when unset.
    static constexpr int kUnset = INT32_MIN;

    ConditionOptions();
    // Preferred alternate values.
    ConditionOptions(DataModelIds::tagValueEnum value);
    ConditionOptions(const ValueId& value);
    // A specified list of the set's option values, in ascending order.
    ConditionOptions(const ValSet& values);
    ConditionOptions(int value);
    ConditionOptions(const Dimension& value);
    ConditionOptions(const CZString& value);
    ConditionOptions(bool value);
    // A text literal would otherwise become a boolean; pass a CZString.
    ConditionOptions(const WCHAR* text) = delete;
    ConditionOptions(const char* text) = delete;
    ConditionOptions(TreatmentOfUnspecifiedEnum value);
    ConditionOptions(TreatmentOfUnspecifiedInSpecialPagesEnum value);
    ConditionOptions(TreatmentOfUnsupportedFeatureEnum value);
    ConditionOptions(TreatmentIfOnlyInvolvesUnsupportedValuesEnum value);
    ConditionOptions(FeatureRelationBehaviorEnum value);
    // Copies every field; the value is shared.
    ConditionOptions(const ConditionOptions& other);
    ConditionOptions& operator=(const ConditionOptions& other);
    virtual ~ConditionOptions();
    // Made and freed by the thousand: blocks of the per-thread cache.
    KQ_SMALL_BLOCKS

    // Empty when unset. Subclasses may compute the value.
    virtual ValuePtr GetPreferredAlternateValue() const;
    virtual std::unique_ptr<ConditionOptions> Clone() const;

    std::shared_ptr<const TreatmentOfUnspecifiedEnum> GetTreatmentOfUnspecified() const;
    std::shared_ptr<const TreatmentOfUnspecifiedInSpecialPagesEnum> GetTreatmentOfUnspecifiedInSpecialPages() const;
    std::shared_ptr<const TreatmentOfUnsupportedFeatureEnum> GetTreatmentOfUnsupportedFeature() const;
    std::shared_ptr<const TreatmentIfOnlyInvolvesUnsupportedValuesEnum> GetTreatmentIfOnlyInvolvesUnsupportedValues()
        const;
    std::shared_ptr<const FeatureRelationBehaviorEnum> GetFeatureRelationBehavior() const;
    bool HasTreatmentOfUnspecified() const { return m_unspecified != kUnset; }

    TreatmentOfUnspecifiedEnum GetInterpretedTreatmentOfUnspecified() const;
    TreatmentOfUnspecifiedInSpecialPagesEnum GetInterpretedTreatmentOfUnspecifiedInSpecialPages() const;
    TreatmentOfUnsupportedFeatureEnum GetInterpretedTreatmentOfUnsupportedFeature() const;
    TreatmentIfOnlyInvolvesUnsupportedValuesEnum GetInterpretedTreatmentIfOnlyInvolvesUnsupportedValues() const;
    FeatureRelationBehaviorEnum GetInterpretedFeatureRelationBehavior() const;

    // Copies made earlier keep theirs.
    void SetTreatmentOfUnspecifiedEnum(TreatmentOfUnspecifiedEnum value);

    ConditionOptions operator|(const ConditionOptions& other) const;
    // The preferred value and the first three treatments; the other two take
    // no part.
    bool operator==(const ConditionOptions& other) const;
    bool operator!=(const ConditionOptions& other) const { return !(*this == other); }
    bool operator<(const ConditionOptions& other) const;

    // "Condition Options: " and the set fields, or the empty text when none
    // is set; the flag has no effect.
    CZString GetDumpDisplayString(bool verbose) const;
    void Dump(bool verbose, std::uint64_t categories) const {}

private:
    ValuePtr m_preferred;
    int m_unspecified = kUnset;
    int m_unspecifiedInSpecialPages = kUnset;
    int m_unsupportedFeature = kUnset;
    int m_onlyUnsupportedValues = kUnset;
    int m_featureRelation = kUnset;
};
