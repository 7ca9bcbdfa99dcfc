#pragma once
// ConstraintMkII: one live constraint, a row specialised to one combination
// of feature state records. Run evaluates both conditions and corrects,
// disables or restricts the side of lower priority.
#include <atomic>
#include <cstdint>
#include <memory>
#include "constraintengine/rules/features/FeatureInfo.h"
#include "constraintengine/rules/features/IConstraintMkII.h"
#include "constraintengine/rules/conditions/IConditionMkII.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class IConstraintEngineMkIIContext;

class ConstraintMkII : public IConstraintMkII {
public:
    // One user change runs a constraint at most this often.
    enum { MAX_RUNS_PER_USER_CHANGE = 50 };

    ConstraintMkII();
    // Specialises copies of the conditions onto the records, the trigger's
    // first.
    ConstraintMkII(IConstraintEngineMkIIContext* engine, const IConditionMkII& trigger, const IConditionMkII& target,
                   const ConstraintMkIIOptions& options, const CZString& location, const CZString& macro,
                   const FeatureInfoVector& records);
    // As above, sharing options that no one changes (a definition's).
    ConstraintMkII(IConstraintEngineMkIIContext* engine, const IConditionMkII& trigger, const IConditionMkII& target,
                   std::shared_ptr<ConstraintMkIIOptions> options, const CZString& location, const CZString& macro,
                   const FeatureInfoVector& records);
    // Shares the other's conditions and options; a new id.
    ConstraintMkII(const ConstraintMkII& other);
    // Id, flags and counter stay.
    ConstraintMkII& operator=(const ConstraintMkII& other);
    virtual ~ConstraintMkII();

    bool operator<(const ConstraintMkII& other) const { return m_id < other.m_id; }
    bool operator==(const ConstraintMkII& other) const { return m_id == other.m_id; }

    const IConditionMkIISharedPtr& GetTriggerCondition() const { return m_trigger; }
    const IConditionMkIISharedPtr& GetTargetCondition() const { return m_target; }
    const CZString& GetDebugOriginMacroString() const { return m_macro; }
    const CZString& GetDebugOriginLocationString() const { return m_location; }
    IConstraintEngineMkIIContext* GetConstraintEngineMkII() const { return m_engine; }
    DataModelIds::ObserverPriorityEnum GetPriority() const override;
    DataModelIds::FeatureParticipationInConstraintEnum DoesFeatureParticipate(
        const FeatureIdWithContext& feature) const override;
    DataModelIds::ConstraintDisableTypeEnum GetConstraintDisableType() const override;
    DataModelIds::ConditionStateEnum EvaluateTriggerCondition() const override;
    FeaturePriority GetTriggerLowestPriority() const override;
    bool DoesTargetOutrankTrigger() const { return m_targetOutranksTrigger; }
    bool HasRun() const { return m_hasRun; }
    bool WasTriggered() const { return m_wasTriggered; }
    bool IsTargetCorrected() const { return m_targetCorrected; }
    bool WasActive() const { return m_wasActive; }

    void ValidateCachedFeatureAndValueStatesOnCondition(bool onTrigger) const override;
    std::uint32_t GetTotalExecutionsForUserInitiatedChange() const { return m_runs; }
    void ClearTotalExecutionsForUserInitiatedChange() { m_runs = 0; }

    void Run();

    virtual void Dump(bool verbose, std::uint64_t categories) const {}

private:
    typedef DataModelIds::ConditionStateEnum State;
    static std::uint32_t TakeNextId();
    IConditionMkII::RectifyConditionResultEnum Ask(IConditionMkII& condition, State wanted, bool valueHolds,
                                                   IConditionMkII::RectifyConditionEnum mode,
                                                   FeaturePriority& blocker, IConditionMkIISharedPtr& blocking);
    // The same where the caller reads neither the blocker nor the blocking condition.
    void Ask(IConditionMkII& condition, State wanted, bool valueHolds, IConditionMkII::RectifyConditionEnum mode);
    void RunRestriction(bool& active, bool& triggered, bool& corrected);
    void ResolveConflict(bool& triggered, bool& corrected);
    void RunPreference(bool& triggered);
    void RunSynchronization(bool& triggered);

    static std::atomic<std::uint32_t> s_uiNextConstraintId;

    IConstraintEngineMkIIContext* m_engine;
    IConditionMkIISharedPtr m_trigger;
    IConditionMkIISharedPtr m_target;
    CZString m_location;
    CZString m_macro;
    bool m_targetOutranksTrigger;
    bool m_hasRun;
    bool m_wasTriggered;
    bool m_targetCorrected;
    bool m_wasActive;
    std::uint32_t m_runs;
};

typedef std::shared_ptr<ConstraintMkII> ConstraintMkIISharedPtr;
