#pragma once
// IConstraintMkII: a live constraint as the feature records and the
// conditions see it: its id and options, its priority, how it disables,
// which side a feature stands on and its trigger's state. ConstraintMkII
// implements it, so the records and conditions keep and ask the constraints
// on them without including what runs them.
#include <cstdint>
#include <memory>
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/features/FeaturePriority.h"
#include "datamodel/ground/DataModelIds.h"

class FeatureIdWithContext;

class IConstraintMkII {
public:
    virtual ~IConstraintMkII() = default;

    std::uint32_t GetConstraintId() const { return m_id; }
    const ConstraintMkIIOptions& GetConstraintOptions() const { return *m_options; }

    virtual DataModelIds::ObserverPriorityEnum GetPriority() const = 0;
    virtual DataModelIds::FeatureParticipationInConstraintEnum DoesFeatureParticipate(
        const FeatureIdWithContext& feature) const = 0;
    virtual DataModelIds::ConstraintDisableTypeEnum GetConstraintDisableType() const = 0;
    // The trigger condition's state, and the priority of its weakest operand.
    virtual DataModelIds::ConditionStateEnum EvaluateTriggerCondition() const = 0;
    virtual FeaturePriority GetTriggerLowestPriority() const = 0;
    // Clears the cached states of the trigger (true) or the target (false).
    virtual void ValidateCachedFeatureAndValueStatesOnCondition(bool onTrigger) const = 0;

protected:
    IConstraintMkII(std::uint32_t id, std::shared_ptr<ConstraintMkIIOptions> options)
        : m_id(id), m_options(std::move(options)) {}
    IConstraintMkII(const IConstraintMkII&) = delete;
    IConstraintMkII& operator=(const IConstraintMkII&) = delete;

    std::uint32_t m_id;
    std::shared_ptr<ConstraintMkIIOptions> m_options;
};
