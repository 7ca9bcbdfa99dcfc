#pragma once
// ConstraintMkII: one live constraint, a row specialised to one combination
// of feature state records. Run evaluates both conditions and corrects,
// disables or restricts the side of lower priority.
#include <atomic>
#include <cstdint>
#include <memory>
#include "constraintengine/constraints/ConstraintMkIIOptions.h"
#include "constraintengine/features/FeatureInfo.h"
#include "constraintengine/conditions/IConditionMkII.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/DataModelIds.h"
#include "datamodel/datamodeldll/KqCoreApi.h"
#include "utilities/utilitiesdll/strings/CZString.h"

class IConstraintEngineMkIIContext;

class ConstraintMkII {
public:
    // One user change runs a constraint at most this often.
    enum { MAX_RUNS_PER_USER_CHANGE = 50 };

    ConstraintMkII();
    // Specialises copies of the conditions onto the records, the trigger's
    // first.
    ConstraintMkII(IConstraintEngineMkIIContext* engine, const IConditionMkII& trigger, const IConditionMkII& target,
                   const ConstraintMkIIOptions& options, const CZString& location, const CZString& macro,
                   const FeatureInfoVector& records);
    // Shares the other's conditions and options; a new id.
    ConstraintMkII(const ConstraintMkII& other);
    // Id, flags and counter stay.
    ConstraintMkII& operator=(const ConstraintMkII& other);
    virtual ~ConstraintMkII();

    std::uint32_t GetConstraintId() const { return m_id; }
    bool operator<(const ConstraintMkII& other) const { return m_id < other.m_id; }
    bool operator==(const ConstraintMkII& other) const { return m_id == other.m_id; }

    const IConditionMkIISharedPtr& GetTriggerCondition() const { return m_trigger; }
    const IConditionMkIISharedPtr& GetTargetCondition() const { return m_target; }
    const ConstraintMkIIOptions& GetConstraintOptions() const { return *m_options; }
    const CZString& GetDebugOriginMacroString() const { return m_macro; }
    const CZString& GetDebugOriginLocationString() const { return m_location; }
    IConstraintEngineMkIIContext* GetConstraintEngineMkII() const { return m_engine; }
    DataModelIds::ObserverPriorityEnum GetPriority() const;
    DataModelIds::FeatureParticipationInConstraintEnum DoesFeatureParticipate(
        const FeatureIdWithContext& feature) const;
    DataModelIds::ConstraintDisableTypeEnum GetConstraintDisableType() const;
    bool DoesTargetOutrankTrigger() const { return m_targetOutranksTrigger; }
    bool HasRun() const { return m_hasRun; }
    bool WasTriggered() const { return m_wasTriggered; }
    bool IsTargetCorrected() const { return m_targetCorrected; }
    bool WasActive() const { return m_wasActive; }

    // Clears the cached states of the trigger (true) or the target (false).
    void ValidateCachedFeatureAndValueStatesOnCondition(bool onTrigger) const;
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
    std::shared_ptr<ConstraintMkIIOptions> m_options;
    CZString m_location;
    CZString m_macro;
    std::uint32_t m_id;
    bool m_targetOutranksTrigger;
    bool m_hasRun;
    bool m_wasTriggered;
    bool m_targetCorrected;
    bool m_wasActive;
    std::uint32_t m_runs;
};

typedef std::shared_ptr<ConstraintMkII> ConstraintMkIISharedPtr;
