#pragma once
// IConditionMkII: the interface of every second-generation condition. An
// unspecialised condition holds operands, comparisons, values and options; a
// specialised copy (one per live constraint) answers through the feature
// state records that Specialize binds its operands to.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>
#include "constraintengine/rules/features/FeaturePriority.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SharedPtr.h"
#include "utilities/ground/SmallBlockCache.h"

class Condition;
class IConstraintEngineMkIIContext;
class IConstraintMkII;
class DriverStateResult;
class FeatureIdWithContext;
class FeatureInfo;
class IConditionMkII;

// Shared conditions compare as the conditions do.
struct IConditionMkIICompare {
    static bool Equal(const IConditionMkII& a, const IConditionMkII& b);
    static bool Less(const IConditionMkII& a, const IConditionMkII& b);
};

typedef SharedPtr<IConditionMkII, IConditionMkIICompare> IConditionMkIISharedPtr;
typedef std::shared_ptr<FeatureInfo> FeatureInfoSharedPtr;
typedef std::vector<FeatureInfoSharedPtr> FeatureInfoVector;
// The records one operand stands for, and a cursor into them (set to the
// first record when the entry is made).
typedef std::pair<FeatureInfoVector, FeatureInfoVector::iterator> RepresentedFeatures;
typedef std::shared_ptr<RepresentedFeatures> RepresentedFeaturesSharedPtr;
// The explanations a condition gives of its state.
typedef std::vector<std::shared_ptr<DriverStateResult>> DriverStateResults;

class KQCORE_API IConditionMkII {
public:
    enum DerivedClassEnum : int {
        DCE_SIMPLE_CONDITION = 10,
        DCE_MULTI_VALUE_CONDITION = 11,
        DCE_FEATURE_RELATION_CONDITION = 12,
        DCE_COMPLEX_CONDITION = 13,
        DCE_DISABLE_CONDITION = 14,
        DCE_MEDIA_SIZE_RANGE_CONDITION = 15,
        DCE_MEDIA_SIZE_TYPE_CONDITION = 16,
        DCE_CALCULATED_CONDITION = 17,
    };
    enum RectifyConditionResultEnum : int { RCR_RECTIFIED = 20, RCR_NOT_RECTIFIED = 21 };
    enum RectifyConditionEnum : int { RCE_ACCEPT_CONFLICTS = 30, RCE_AVOID_CONFLICTS = 31 };
    enum ConditionEvaluationOverrideEnum : int { CEO_NONE = 40, CEO_CONDITION_TRUE = 41, CEO_CONDITION_FALSE = 42 };
    enum ValueChangeEnum : int { VCE_NONE_CHANGED = 50, VCE_SOME_CHANGED = 51, VCE_ALL_CHANGED = 52 };

    virtual ~IConditionMkII();
    // Made and freed by the thousand: blocks of the per-thread cache.
    KQ_SMALL_BLOCKS
    virtual bool DoesFeatureParticipate(const FeatureIdWithContext& feature) const = 0;
    virtual bool DoesContextParticipate(const FeatureIdWithContext& context) const = 0;
    // The two tests below reset the evaluation override first and may set it.
    virtual bool IsConditionInvalidDueToUnsupportedFeatures() = 0;
    virtual bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() = 0;
    virtual bool AreFeaturesApplicable() const = 0;
    virtual ValueChangeEnum IsValueChanged() const = 0;
    // Appends the feature of every operand, in operand order.
    virtual void GetParticipatingFeatureIds(std::vector<FeatureId>& features) const = 0;
    // Stores the engine; the condition classes also share their operands
    // through the engine's host.
    virtual void Initialize(IConstraintEngineMkIIContext* engine, DataModelIds::ObserverPriorityEnum priority);
    virtual DataModelIds::ConditionStateEnum EvaluateCondition() const = 0;
    // valueHolds: the caller found the condition already in the non-fixed
    // form of the wanted state. On failure blockingPriority and
    // unchangedCondition may say what blocked it.
    virtual RectifyConditionResultEnum AttemptToRectifyCondition(DataModelIds::ConditionStateEnum wanted,
                                                                 const IConstraintMkII* constraint, bool valueHolds,
                                                                 RectifyConditionEnum mode,
                                                                 FeaturePriority& blockingPriority,
                                                                 IConditionMkIISharedPtr& unchangedCondition) = 0;
    virtual FeaturePriority GetLowestPriority() const = 0;
    // GetLowestPriority().IsImmutable(), without the copy where a kind can.
    virtual bool IsLowestPriorityImmutable() const { return GetLowestPriority().IsImmutable(); }
    // Appends one entry per operand, in the order Specialize consumes records.
    virtual void GetRepresentedFeatures(std::vector<RepresentedFeaturesSharedPtr>& entries) const = 0;
    // Binds each operand to records[index] in turn, advancing index by one
    // per operand.
    virtual void Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index,
                            bool isTrigger) = 0;
    // A new object of the same class sharing this one's members.
    virtual IConditionMkIISharedPtr Clone() const = 0;
    // A new unspecialised object from the same operands, values and options.
    virtual IConditionMkIISharedPtr CloneToPreSpecializeState() const = 0;
    virtual bool IsEqual(const IConditionMkII& other) const = 0;
    virtual void ClearCachedFeatureAndValueStates(const IConstraintMkII* constraint, bool flag) = 0;
    // Clears the vector and fills it with the explanations of the condition.
    virtual void GetDriverStateResults(DriverStateResults& results) const = 0;
    virtual void Dump(bool verbose, std::uint64_t categories) const {}

    DerivedClassEnum GetDerivedClassEnum() const { return m_derivedClass; }
    IConstraintEngineMkIIContext* GetConstraintEngineMkII() const { return m_engine; }
    ConditionEvaluationOverrideEnum GetConditionEvaluationOverrideEnum() const { return m_override; }
    void SetConditionEvaluationOverrideEnum(ConditionEvaluationOverrideEnum value) { m_override = value; }

    bool operator==(const IConditionMkII& other) const { return IsEqual(other); }
    // The other's lowest priority is weaker than this one's.
    bool HigherPriorityThan(const IConditionMkII& other) const;
    // A copy of this condition joined with the other (Condition::operator|).
    Condition operator|(const Condition& other) const;

protected:
    explicit IConditionMkII(DerivedClassEnum derivedClass);
    // Copy the derived class only: the engine stays empty, the override
    // CEO_NONE.
    IConditionMkII(const IConditionMkII& other);
    IConditionMkII& operator=(const IConditionMkII& other);

private:
    DerivedClassEnum m_derivedClass;
    IConstraintEngineMkIIContext* m_engine;
    ConditionEvaluationOverrideEnum m_override;
};
