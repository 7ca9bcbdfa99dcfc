#include "constraintengine/rules/constraints/ConstraintMkII.h"

#include <utility>

#include "constraintengine/host/IConstraintEngineMkIIContext.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "constraintengine/rules/features/NotificationDeferral.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ExecutionContextIds.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"

using namespace DataModelIds;

std::atomic<std::uint32_t> ConstraintMkII::s_uiNextConstraintId(1);

namespace {

typedef IConditionMkII::RectifyConditionEnum Mode;
constexpr Mode kAccept = IConditionMkII::RCE_ACCEPT_CONFLICTS;
constexpr Mode kAvoid = IConditionMkII::RCE_AVOID_CONFLICTS;
constexpr IConditionMkII::RectifyConditionResultEnum kRectified = IConditionMkII::RCR_RECTIFIED;

// Ends the host's mass set on every way out of a run.
class MassSet {
public:
    explicit MassSet(IConstraintEngineMkIIHost* host) : m_host(host) {
        if (m_host) m_host->BeginMassSet();
    }
    ~MassSet() {
        if (m_host) m_host->EndMassSet();
    }
    MassSet(const MassSet&) = delete;
    MassSet& operator=(const MassSet&) = delete;

private:
    IConstraintEngineMkIIHost* m_host;
};

// Marks a run on the thread's stack of execution contexts, also when it is
// left by an exception. The context is made once per thread and entered
// again by every run: it never changes, and the stack shares it.
class RunContext {
public:
    RunContext() : m_stack(UtilitiesDllPerThreadStorage::GetExecutionContextStack()), m_context(Shared()) {
        m_stack.PushContext(m_context);
    }
    ~RunContext() { m_stack.PopContext(m_context); }
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

private:
    static const ExecutionContextPtr& Shared() {
        // The names are made once (and kept to the end of the process).
        static const CZString& file = *new CZString(u"constraintengine\\constraintmkii");
        static const CZString& function = *new CZString(u"ConstraintMkII::Run");
        thread_local const ExecutionContextPtr context(
            new BasicExecutionContext(ECIE_EXECUTE_CONSTRAINT, file, function, 0, false, CZString()));
        return context;
    }

    ExecutionContextStack& m_stack;
    const ExecutionContextPtr& m_context;
};

}  // namespace

std::uint32_t ConstraintMkII::TakeNextId() { return s_uiNextConstraintId.fetch_add(1); }

ConstraintMkII::ConstraintMkII()
    : IConstraintMkII(TakeNextId(), nullptr),
      m_engine(nullptr),
      m_targetOutranksTrigger(false),
      m_hasRun(false),
      m_wasTriggered(true),
      m_targetCorrected(false),
      m_wasActive(false),
      m_runs(0) {}

ConstraintMkII::ConstraintMkII(IConstraintEngineMkIIContext* engine, const IConditionMkII& trigger,
                               const IConditionMkII& target, const ConstraintMkIIOptions& options,
                               const CZString& location, const CZString& macro, const FeatureInfoVector& records)
    : ConstraintMkII(engine, trigger, target, options.Clone(), location, macro, records) {}

ConstraintMkII::ConstraintMkII(IConstraintEngineMkIIContext* engine, const IConditionMkII& trigger,
                               const IConditionMkII& target, std::shared_ptr<ConstraintMkIIOptions> options,
                               const CZString& location, const CZString& macro, const FeatureInfoVector& records)
    : IConstraintMkII(TakeNextId(), std::move(options)),
      m_engine(engine),
      m_trigger(trigger.CloneToPreSpecializeState()),
      m_target(target.CloneToPreSpecializeState()),
      m_location(location),
      m_macro(macro),
      m_targetOutranksTrigger(false),
      m_hasRun(false),
      m_wasTriggered(true),
      m_targetCorrected(false),
      m_wasActive(false),
      m_runs(0) {
    unsigned index = 0;
    m_trigger->Specialize(this, records, index, true);
    m_target->Specialize(this, records, index, false);
    m_targetOutranksTrigger = m_target->HigherPriorityThan(*m_trigger);
    if (m_targetOutranksTrigger &&
        m_options->GetConstraintType() == ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION) {
        m_targetOutranksTrigger = !m_trigger->IsConditionInvalidDueToUnsupportedFeatures() &&
                                  !m_target->IsConditionInvalidDueToUnsupportedFeatures() &&
                                  m_target->IsValueChanged() == IConditionMkII::VCE_NONE_CHANGED &&
                                  m_target->GetDerivedClassEnum() != IConditionMkII::DCE_DISABLE_CONDITION;
    }
}

ConstraintMkII::ConstraintMkII(const ConstraintMkII& other)
    : IConstraintMkII(TakeNextId(), other.m_options),
      m_engine(other.m_engine),
      m_trigger(other.m_trigger),
      m_target(other.m_target),
      m_location(other.m_location),
      m_macro(other.m_macro),
      m_targetOutranksTrigger(m_target.Get() && m_trigger.Get() && m_target->HigherPriorityThan(*m_trigger)),
      m_hasRun(false),
      m_wasTriggered(true),
      m_targetCorrected(false),
      m_wasActive(false),
      m_runs(0) {}

ConstraintMkII& ConstraintMkII::operator=(const ConstraintMkII& other) {
    if (this != &other) {
        m_engine = other.m_engine;
        m_trigger = other.m_trigger;
        m_target = other.m_target;
        m_options = other.m_options;
        m_location = other.m_location;
        m_macro = other.m_macro;
    }
    return *this;
}

ConstraintMkII::~ConstraintMkII() = default;

ObserverPriorityEnum ConstraintMkII::GetPriority() const {
    return m_options ? m_options->GetPriority() : OBSERVER_PRIORITY_CONSTRAINTS;
}

FeatureParticipationInConstraintEnum ConstraintMkII::DoesFeatureParticipate(const FeatureIdWithContext& feature) const {
    if (m_trigger.Get() && m_trigger->DoesFeatureParticipate(feature)) return FPC_IN_TRIGGER;
    if (m_target.Get() && m_target->DoesFeatureParticipate(feature)) return FPC_IN_TARGET;
    return FPC_NOT_PARTICIPATING;
}

ConditionStateEnum ConstraintMkII::EvaluateTriggerCondition() const { return m_trigger->EvaluateCondition(); }

FeaturePriority ConstraintMkII::GetTriggerLowestPriority() const { return m_trigger->GetLowestPriority(); }

ConstraintDisableTypeEnum ConstraintMkII::GetConstraintDisableType() const {
    switch (m_options ? m_options->GetDisableBehaviorEnum() : ConstraintMkIIOptions::DBE_DISABLE_VALUES_ONLY) {
    case ConstraintMkIIOptions::DBE_DISABLE_CONTROLS:
    case ConstraintMkIIOptions::DBE_DISABLE_CONTROLS_AND_HIDE:
    case ConstraintMkIIOptions::DBE_DISABLE_CONTROLS_AND_CLEAR:
        return CDT_DISABLE_CONTROLS;
    case ConstraintMkIIOptions::DBE_DISABLE_NOTHING:
        return CDT_DISABLE_NOTHING;
    default:
        return CDT_DISABLE_VALUES;
    }
}

void ConstraintMkII::ValidateCachedFeatureAndValueStatesOnCondition(bool onTrigger) const {
    const IConditionMkIISharedPtr& condition = onTrigger ? m_trigger : m_target;
    if (condition.Get()) condition->ClearCachedFeatureAndValueStates(this, true);
}

IConditionMkII::RectifyConditionResultEnum ConstraintMkII::Ask(IConditionMkII& condition, State wanted,
                                                               bool valueHolds, Mode mode, FeaturePriority& blocker,
                                                               IConditionMkIISharedPtr& blocking) {
    return condition.AttemptToRectifyCondition(wanted, this, valueHolds, mode, blocker, blocking);
}

void ConstraintMkII::Ask(IConditionMkII& condition, State wanted, bool valueHolds, Mode mode) {
    FeaturePriority blocker;
    IConditionMkIISharedPtr blocking;
    condition.AttemptToRectifyCondition(wanted, this, valueHolds, mode, blocker, blocking);
}

void ConstraintMkII::Run() {
    RunContext context;
    ++m_runs;
    if (m_runs > MAX_RUNS_PER_USER_CHANGE) return;
    if (!m_trigger.Get() || !m_target.Get() || !m_options) return;
    MassSet massSet(m_engine ? &m_engine->GetHost() : nullptr);

    if (m_trigger->IsConditionInvalidDueToUnsupportedFeatures() ||
        m_target->IsConditionInvalidDueToUnsupportedFeatures() ||
        m_trigger->IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() ||
        (!m_trigger->IsLowestPriorityImmutable() &&
         m_target->IsConditionInvalidDueToInvolvingOnlyUnsupportedValues()))
        return;

    bool active = true;
    bool triggered = true;
    bool corrected = false;
    switch (m_options->GetConstraintType()) {
    case ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION:
        RunRestriction(active, triggered, corrected);
        break;
    case ConstraintMkIIOptions::CT_INTERATTRIBUTE_PREFERENCE:
        RunPreference(triggered);
        break;
    case ConstraintMkIIOptions::CT_INTERATTRIBUTE_SYNCHRONIZATION:
        RunSynchronization(triggered);
        break;
    default:
        break;
    }
    m_wasTriggered = triggered;
    m_hasRun = true;
    m_targetCorrected = corrected;
}

void ConstraintMkII::RunRestriction(bool& active, bool& triggered, bool& corrected) {
    State t = CONDITION_RELEASE;
    State g = CONDITION_FALSE;
    if (!m_target->AreFeaturesApplicable() || !m_trigger->AreFeaturesApplicable()) {
        if (m_wasActive) {
            Ask(*m_target, CONDITION_RELEASE, false, kAvoid);
            m_wasActive = false;
        }
        active = false;
    } else {
        t = m_trigger->EvaluateCondition();
        if (t == CONDITION_FALSE_FIXED) {
            active = false;
            t = CONDITION_RELEASE;
        } else {
            g = m_target->EvaluateCondition();
            if (g == CONDITION_FALSE_FIXED &&
                (t == CONDITION_FALSE || t == CONDITION_TRUE || t == CONDITION_TRUE_BY_JOB_LEVEL_VALUE)) {
                Ask(*m_trigger, CONDITION_FALSE_FIXED, t == CONDITION_FALSE, kAccept);
                return;
            }
        }
    }
    if (m_targetOutranksTrigger) return;
    if (!active) {
        m_wasActive = false;
        triggered = false;
        return;
    }
    switch (t) {
    case CONDITION_TRUE_FIXED:
        if (g != CONDITION_TRUE_FIXED) {
            bool keep = m_options->GetAllowOrPreventCapabilityRemovalEnum() ==
                            ConstraintMkIIOptions::CRE_PREVENT_CAPABILITY_REMOVAL ||
                        m_target->GetDerivedClassEnum() == IConditionMkII::DCE_DISABLE_CONDITION;
            Ask(*m_target, keep ? CONDITION_TRUE : CONDITION_TRUE_FIXED, g == CONDITION_TRUE, kAccept);
        }
        corrected = true;
        break;
    case CONDITION_TRUE:
    case CONDITION_TRUE_BY_JOB_LEVEL_VALUE:
        if (g != CONDITION_FALSE) {
            Ask(*m_target, t, true, kAvoid);
            corrected = true;
        } else {
            ResolveConflict(triggered, corrected);
        }
        break;
    case CONDITION_FALSE:
        if (m_hasRun && m_wasTriggered) Ask(*m_target, CONDITION_RELEASE, false, kAvoid);
        triggered = false;
        break;
    default:
        break;
    }
    m_wasActive = active;
}

void ConstraintMkII::ResolveConflict(bool& triggered, bool& corrected) {
    FeaturePriority a;
    FeaturePriority b;
    IConditionMkIISharedPtr p;
    IConditionMkIISharedPtr q;
    auto forceTarget = [&]() {
        if (!p.Get()) p = m_target;
        IConditionMkIISharedPtr forced = p;
        Ask(*forced, CONDITION_TRUE, false, kAccept, b, p);
        corrected = true;
    };
    auto forceTrigger = [&]() {
        if (!q.Get()) q = m_trigger;
        IConditionMkIISharedPtr forced = q;
        Ask(*forced, CONDITION_FALSE, false, kAccept, a, q);
        m_target->ClearCachedFeatureAndValueStates(this, false);
        triggered = false;
    };
    auto triggerRefused = [&]() {
        if (Ask(*m_trigger, CONDITION_FALSE, false, kAvoid, a, q) != kRectified) return true;
        m_target->ClearCachedFeatureAndValueStates(this, false);
        triggered = false;
        return false;
    };
    auto targetRefused = [&]() {
        if (Ask(*m_target, CONDITION_TRUE, false, kAvoid, b, p) != kRectified) return true;
        corrected = true;
        return false;
    };

    FeaturePriority triggerLowest = m_trigger->GetLowestPriority();
    bool targetFirst = m_target->GetDerivedClassEnum() == IConditionMkII::DCE_DISABLE_CONDITION ||
                       !(triggerLowest < m_target->GetLowestPriority());
    if (targetFirst) {
        if (!targetRefused()) return;
        if (!p.Get()) p = m_target;
        if (!b.IsInitialized() || !(triggerLowest < b)) {
            forceTarget();
            return;
        }
        if (!triggerRefused()) return;
        if (!b.IsInitialized() || a > b)
            forceTarget();
        else
            forceTrigger();
        return;
    }
    if (!triggerRefused()) return;
    if (!q.Get()) q = m_trigger;
    if (!a.IsInitialized() || a < m_target->GetLowestPriority()) {
        forceTrigger();
        return;
    }
    if (!targetRefused()) return;
    if (!a.IsInitialized())
        forceTrigger();
    else if (a > b)
        forceTarget();
    else
        forceTrigger();
}

void ConstraintMkII::RunPreference(bool& triggered) {
    std::unique_ptr<NotificationDeferral> defer;
    if (m_engine) defer = m_engine->GetHost().GetDeferSettingsNotifications();
    FeaturePriority b;
    IConditionMkIISharedPtr p;
    if (m_trigger->AreFeaturesApplicable() && m_target->AreFeaturesApplicable()) {
        bool keep = m_trigger->IsValueChanged() == IConditionMkII::VCE_NONE_CHANGED ||
                    m_target->IsValueChanged() == IConditionMkII::VCE_ALL_CHANGED;
        State t = m_trigger->EvaluateCondition();
        State g = m_target->EvaluateCondition();
        if (t == CONDITION_TRUE || t == CONDITION_TRUE_FIXED) {
            Ask(*m_target, t, keep || g != CONDITION_FALSE, kAvoid, b, p);
        } else {
            triggered = false;
            if (!keep && m_hasRun && m_wasTriggered) Ask(*m_target, CONDITION_RELEASE, false, kAvoid, b, p);
        }
        m_wasActive = true;
    } else if (m_wasActive) {
        Ask(*m_target, CONDITION_RELEASE, false, kAvoid, b, p);
        m_wasActive = false;
    }
}

void ConstraintMkII::RunSynchronization(bool& triggered) {
    if (m_trigger->AreFeaturesApplicable() && m_target->AreFeaturesApplicable()) {
        if (m_trigger->IsValueChanged() != IConditionMkII::VCE_NONE_CHANGED ||
            m_target->IsValueChanged() != IConditionMkII::VCE_NONE_CHANGED) {
            State t = m_trigger->EvaluateCondition();
            m_target->EvaluateCondition();
            if (t != CONDITION_TRUE && t != CONDITION_TRUE_FIXED) triggered = false;
        }
        m_wasActive = true;
    } else {
        m_wasActive = false;
    }
}
