#pragma once
// FeatureInfo: the second-generation engine's state record of one feature
// with context. It caches the host's answers, the value and the priority,
// keeps the constraints that take part in the feature and those that
// currently disable it, and answers the interpreted state shown to the user.
// The kinds (one per value syntax) compare and correct values.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>
#include "constraintengine/rules/features/ConditionOptions.h"
#include "constraintengine/rules/features/ConstraintSet.h"
#include "constraintengine/rules/features/FeaturePriority.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/events/FeatureChangeId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SmallBlockCache.h"

class IConstraintEngineMkIIContext;
class IConstraintEngineMkIIHost;

typedef std::shared_ptr<AttributeValue> AttributeValueSharedPtr;


// One option of an option record: the constraints that disable it (or, in
// the preference map, that prefer it).
struct OptionState {
    ConstraintSet constraints;
};
typedef std::map<ValueId, OptionState, std::less<ValueId>, SmallBlockAllocator<std::pair<const ValueId, OptionState>>>
    OptionStateMap;
typedef std::shared_ptr<OptionStateMap> OptionStateMapSharedPtr;

class FeatureInfo {
public:
    enum KindEnum : int {
        FIK_BOOLEAN = 0,
        FIK_CONTEXT = 1,
        FIK_DIMENSION = 2,
        FIK_INTEGER = 3,
        FIK_OPTION = 4,
        FIK_MULTI_OPTION = 5,
        FIK_STRING = 6,
        FIK_BYTES = 7,
        FIK_DATETIME = 8,
    };
    // Outcomes of EvaluateComparison.
    enum ComparisonOutcomeEnum : int {
        CO_FALSE = 0,
        CO_TRUE = 1,
        CO_TRUE_FIXED = 2,
        CO_FALSE_FIXED = 3,
        CO_TRUE_BY_JOB_LEVEL_VALUE = 4,
        // EvaluateUnspecifiedComparison only: the kind compares further.
        CO_COMPARE_FURTHER = 5,
    };
    enum TriStateEnum : int { TS_UNKNOWN = 1, TS_NO = 2, TS_YES = 3 };
    enum ValueStateEnum : int { VS_STALE = 1, VS_UNSPECIFIED = 2, VS_SPECIFIED = 3 };

    // The kind for the key's syntax; empty for a syntax without one (page
    // size, resolution, unspecified, lists of those or of lists).
    static std::shared_ptr<FeatureInfo> Create(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine);

    FeatureInfo(const FeatureInfo&) = delete;
    FeatureInfo& operator=(const FeatureInfo&) = delete;
    virtual ~FeatureInfo();

    // Whether the value is acceptable under the feature's capabilities.
    virtual bool IsValueSupported(const AttributeValueSharedPtr& value) = 0;
    virtual void OnValueChanged();
    virtual void ResetCapabilityState();
    // Whether what the kind derives from capabilities changed.
    virtual bool RefreshCapabilities();
    virtual void ForgetRememberedValue();
    virtual ComparisonOutcomeEnum EvaluateComparison(DataModelIds::tagComparisonEnum comparison,
                                                     const AttributeValueSharedPtr& value,
                                                     const ConditionOptions& options) = 0;
    // True when the condition holds or was corrected; a probe (perform false)
    // that would need a priority decision stores the best candidate's
    // priority in priorityOut and answers false.
    virtual bool AttemptToRectify(DataModelIds::ConditionStateEnum wanted, DataModelIds::tagComparisonEnum comparison,
                                  const AttributeValueSharedPtr& value, const ConditionOptions& options,
                                  const IConstraintMkII* constraint, bool valueHolds, bool perform,
                                  bool recordRectifier, FeaturePriority& priorityOut) = 0;
    virtual void ApplyDisableOutcome(DataModelIds::ConditionStateEnum wanted, const IConstraintMkII* constraint,
                                     const ValSet& values, DataModelIds::tagSetIncludeOrExcludeEnum includeOrExclude);
    // Withdraws what the constraint registered; with flag set nothing is
    // withdrawn while the constraint's trigger holds.
    virtual void ClearConstraintStates(const IConstraintMkII* constraint, bool flag);
    virtual void ApplyCapabilityConstraint(DataModelIds::tagComparisonEnum comparison,
                                           const AttributeValueSharedPtr& value, const ConditionOptions& options,
                                           const IConstraintMkII* constraint) = 0;
    virtual bool IsOwningValueSpecified();
    virtual bool CanComparisonBeSatisfied(DataModelIds::tagComparisonEnum comparison,
                                          const AttributeValueSharedPtr& value, const ConditionOptions& options) = 0;
    virtual bool AreValuesDisabled(const ValSet& values, DataModelIds::tagSetIncludeOrExcludeEnum includeOrExclude);
    virtual void Dump(bool verbose, std::uint64_t categories) const {}
    virtual void InvalidateValue();
    // The option table of the option kinds; empty for the others.
    virtual OptionStateMapSharedPtr GetOptionStates();

    int GetKind() const { return m_kind; }
    const FeatureIdWithContext& GetKey() const { return m_key; }
    IConstraintEngineMkIIContext* GetConstraintEngineMkII() const { return m_engine; }
    IConstraintEngineMkIIHost& GetHost() const;

    bool IsValueChanged() const { return m_changed; }
    // The record's own answer when it has one, else CachedCapability's.
    bool IsApplicable() { return m_applicable != TS_UNKNOWN ? m_applicable == TS_YES : CachedCapability(CAP_APPLICABLE); }
    bool IsSupported() { return m_supported != TS_UNKNOWN ? m_supported == TS_YES : CachedCapability(CAP_SUPPORTED); }
    bool IsRequired() { return m_required != TS_UNKNOWN ? m_required == TS_YES : CachedCapability(CAP_REQUIRED); }
    bool AcceptsDynamicValues() { return m_dynamic != TS_UNKNOWN ? m_dynamic == TS_YES : CachedCapability(CAP_DYNAMIC); }
    bool IsStateOnly() { return m_stateOnly != TS_UNKNOWN ? m_stateOnly == TS_YES : CachedCapability(CAP_STATE_ONLY); }
    bool IsImmutable();
    bool IsValueScopeRoot();

    AttributeValueSharedPtr GetValue();
    bool IsValueSpecified();
    AttributeValueSharedPtr GetDefaultValue();
    AttributeValueSharedPtr GetSpecifiedDefaultValue();
    AttributeValueSharedPtr GetRememberedValue() const { return m_remembered; }

    // The record of the same feature with every list item id zero; this
    // record when the key has no non-zero item.
    FeatureInfo* GetGenericFeatureInfo();
    std::shared_ptr<FeatureInfo> GetJobLevelFeatureInfo() const { return m_jobLevel; }
    FeatureInfo* GetJobLevelRecord() const { return m_jobLevel.get(); }
    std::shared_ptr<FeatureInfo> GetOwningFeatureInfo();

    // Computed on first use; the reference stays valid with the record.
    // After RefreshCapabilities its fixed-or-mutable element is read again
    // (the support it came from may have changed); the change priorities stay.
    const FeaturePriority& GetPriority() {
        return m_priority.IsInitialized() && !m_priorityRefreshed ? m_priority : MakePriority();
    }
    // Counts, on this thread, every change any record's priority may have
    // had (computed, refreshed, reset or marked): priorities read while it
    // stays the same are still what they were.
    static std::uint64_t PriorityChanges();
    using ConstraintList = std::vector<IConstraintMkII*, SmallBlockAllocator<IConstraintMkII*>>;
    const ConstraintList& GetParticipatingConstraints() const { return m_participating; }
    void GetObserverPriorities(std::vector<unsigned>& priorities) const;
    const std::vector<std::shared_ptr<FeatureIdWithContext>>& GetDependants() const { return m_dependants; }

    bool IsDisabledByConstraint() const { return !m_disabling.empty(); }
    bool IsUnspecifiedDisallowed() const { return !m_unspecifiedDisabling.empty(); }
    bool IsUnspecifiedPreferred() const { return !m_unspecifiedPreference.empty(); }

    static DataModelIds::tagComparisonEnum InvertComparison(DataModelIds::tagComparisonEnum comparison);
    static DataModelIds::ConditionStateEnum SwapFalseStates(DataModelIds::ConditionStateEnum state);

    std::shared_ptr<InterpretedState> GetFeatureInterpretedState();
    std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState();

    void AddParticipatingConstraint(IConstraintMkII* constraint);
    void AddDisablingConstraint(const IConstraintMkII* constraint);
    void RemoveDisablingConstraint(const IConstraintMkII* constraint);
    void AddUnspecifiedDisablingConstraint(const IConstraintMkII* constraint);
    void RemoveUnspecifiedDisablingConstraint(const IConstraintMkII* constraint);
    void AddUnspecifiedPreferenceConstraint(const IConstraintMkII* constraint);
    void RemoveUnspecifiedPreferenceConstraint(const IConstraintMkII* constraint);
    void AddRectifyingConstraint(const IConstraintMkII* constraint);
    // With flag set the constraints whose trigger still holds keep their
    // registrations.
    void ReleaseRectifyingConstraints(bool flag);

    void SetUserIntendedChange();
    void SetNonUserIntendedChange();
    void SetFeatureSync();
    void SetNonFeatureSync();

    void RememberValue(const AttributeValueSharedPtr& value);
    void AddDependentRecord(const std::shared_ptr<FeatureInfo>& record);
    // Renumber the list item of the key at the list level of list.
    void SetListItemId(const FeatureIdWithContext& list, const ListOfValuesItemId& item);
    void ShiftListItemId(const FeatureIdWithContext& list, int offset);
    // Keys of dependants follow a renumbering of their records; every key is
    // replaced at most once, by the first pair naming it.
    typedef std::vector<std::pair<FeatureIdWithContext, FeatureIdWithContext>> KeyChanges;
    void ReplaceDependantKeys(const KeyChanges& changes);

protected:
    FeatureInfo(int kind, const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine);

    // Inserts or removes; answers whether listeners must be told.
    static bool UpdateConstraintSet(ConstraintSet& set, const IConstraintMkII* constraint, bool add);
    void QueueChange(DataModelIds::FeatureChangeEnum change);
    FeaturePriority GetHighestUnspecifiedPriority() const;
    static FeaturePriority GetHighestTriggerPriority(const ConstraintSet& constraints);
    // The unspecified-value part of the comparisons of most kinds.
    ComparisonOutcomeEnum EvaluateUnspecifiedComparison(DataModelIds::tagComparisonEnum comparison,
                                                        const AttributeValueSharedPtr& value,
                                                        const ConditionOptions& options);
    // The constraint's trigger now holds (2, 3 or 4).
    static bool IsTriggerTrue(const IConstraintMkII* constraint);
    bool IsInTarget(const IConstraintMkII* constraint) const;
    bool IsInTrigger(const IConstraintMkII* constraint) const;
    // Appends the info-button texts and the generated texts of the
    // constraints' message requests.
    void BuildMessageTexts(const ConstraintSet& constraints, bool skipDisableNothing, CZString& infoText,
                           CZString& cbrText) const;
    void SetValueState(ValueStateEnum state) { m_valueState = state; }
    void SetLocalValue(const AttributeValueSharedPtr& value) { m_value = value; }

    const ConstraintSet& GetDisablingSet() const { return m_disabling; }
    const ConstraintSet& GetUnspecifiedDisablingSet() const { return m_unspecifiedDisabling; }

private:
    enum CapabilityEnum { CAP_APPLICABLE, CAP_SUPPORTED, CAP_REQUIRED, CAP_DYNAMIC, CAP_STATE_ONLY, CAP_IMMUTABLE };
    bool CachedCapability(CapabilityEnum which);
    int& CapabilityState(CapabilityEnum which);
    bool AskHost(CapabilityEnum which, const FeatureIdWithContext& key);
    void NotifyTriggerConstraints();
    // GetOwningFeatureInfo without a copy of the pointer.
    FeatureInfo* OwningRecord();
    // The key's feature is the job-level root feature (2).
    bool IsJobFeatureKey();
    // The side of the constraint that holds this record's key
    // (FeatureParticipationInConstraintEnum), kept for the participating
    // constraints until the key changes.
    int Participation(const IConstraintMkII* constraint) const;
    int ParticipationAt(size_t index) const;
    void ChangeListItem(const FeatureIdWithContext& list, bool absolute, int number);

    int m_kind;
    FeatureIdWithContext m_key;
    IConstraintEngineMkIIContext* m_engine;
    int m_applicable;
    int m_supported;
    int m_required;
    int m_dynamic;
    int m_immutable;
    int m_stateOnly;
    int m_valueState;
    int m_scopeRoot;
    int m_jobFeatureKey;
    AttributeValueSharedPtr m_value;
    AttributeValueSharedPtr m_remembered;
    AttributeValueSharedPtr m_default;
    AttributeValueSharedPtr m_specifiedDefault;
    bool m_defaultFetched;
    bool m_specifiedDefaultFetched;
    ConstraintList m_participating;
    // Parallel to m_participating; kUnknownParticipation until asked.
    mutable std::vector<signed char, SmallBlockAllocator<signed char>> m_participation;
    std::set<unsigned, std::less<unsigned>, SmallBlockAllocator<unsigned>> m_observerPriorities;
    ConstraintSet m_disabling;
    ConstraintSet m_unspecifiedDisabling;
    ConstraintSet m_unspecifiedPreference;
    const FeaturePriority& MakePriority();
    static thread_local std::uint64_t s_priorityChanges;
    FeaturePriority m_priority;
    // RefreshCapabilities came after m_priority was computed.
    bool m_priorityRefreshed;
    bool m_changed;
    int m_genericState;
    std::shared_ptr<FeatureInfo> m_generic;
    std::shared_ptr<FeatureInfo> m_owning;
    bool m_owningFetched;
    std::shared_ptr<FeatureInfo> m_jobLevel;
    std::vector<std::shared_ptr<FeatureIdWithContext>> m_dependants;
    ConstraintSet m_rectifying;
    // The key for the notifications the record queues; empty until needed.
    SharedPtr<SettingIdWithContext> m_sharedKey;
};

typedef std::shared_ptr<FeatureInfo> FeatureInfoSharedPtr;
