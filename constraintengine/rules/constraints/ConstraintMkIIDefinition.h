#pragma once
// ConstraintMkIIDefinition: one constraint row (trigger, target, options):
// whenever the trigger holds, the target must hold. Initialised against the
// engine it expands into one live constraint per combination of the feature
// state records its operands stand for.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/conditions/IConditionMkII.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"
#include "utilities/ground/SmallBlockCache.h"

class IConstraintEngineMkIIContext;

class KQCORE_API ConstraintMkIIDefinition {
public:
    ConstraintMkIIDefinition();
    ConstraintMkIIDefinition(const Condition& trigger, const Condition& target, const ConstraintMkIIOptions& options);
    // A new id and an empty cache; the rest shared or copied.
    ConstraintMkIIDefinition(const ConstraintMkIIDefinition& other);
    // Keeps its own id and cache.
    ConstraintMkIIDefinition& operator=(const ConstraintMkIIDefinition& other);
    virtual ~ConstraintMkIIDefinition();
    KQ_SMALL_BLOCKS

    std::uint32_t GetDefinitionId() const { return m_id; }
    bool operator<(const ConstraintMkIIDefinition& other) const { return m_id < other.m_id; }
    bool operator==(const ConstraintMkIIDefinition& other) const { return m_id == other.m_id; }

    bool HasConditions() const { return m_trigger.Get() && m_target.Get() && m_options; }
    // Initialised against an engine; from then on the row must not be replaced.
    bool IsInitialized() const { return m_engine != nullptr; }
    const IConditionMkII& GetTriggerCondition() const { return *m_trigger; }
    const IConditionMkII& GetTargetCondition() const { return *m_target; }
    const ConstraintMkIIOptions& GetOptions() const { return *m_options; }
    DataModelIds::ObserverPriorityEnum GetPriority() const;
    void GetParticipatingFeatureIds(std::vector<FeatureId>& features) const;
    void GetRepresentedFeatures(std::vector<RepresentedFeaturesSharedPtr>& entries) const;
    DataModelIds::FeatureParticipationInConstraintEnum DoesFeatureParticipate(
        const FeatureIdWithContext& feature) const;
    // Cached per key; entries are never removed.
    bool IsListOfCollectionsFeatureInvolved(const FeatureInfoSharedPtr& record);

    void Initialize(IConstraintEngineMkIIContext* engine);
    void AddConstraints();
    // Constraints for the instances that involve items after known.
    void AddMissingListOfCollectionsConstraints(const FeatureInfoSharedPtr& list, unsigned known);

    void SetDebugOriginLocationString(const CZString& text) { m_location = text; }
    void SetDebugOriginMacroString(const CZString& text) { m_macro = text; }
    void SetDebugOriginStrings(const WCHAR* file, unsigned line, const WCHAR* trigger, const WCHAR* target);
    const CZString& GetDebugOriginLocationString() const { return m_location; }
    const CZString& GetDebugOriginMacroString() const { return m_macro; }

    virtual void Dump(bool verbose, std::uint64_t categories) const {}

private:
    struct KeyLess {
        bool operator()(const std::shared_ptr<FeatureIdWithContext>& a,
                        const std::shared_ptr<FeatureIdWithContext>& b) const {
            return a->LessThan(*b);
        }
    };
    static std::uint32_t TakeNextId();
    // The instance count, 0 when the entries' sizes do not fit together.
    static unsigned CountInstances(const std::vector<RepresentedFeaturesSharedPtr>& entries);
    static void BuildInstance(const std::vector<RepresentedFeaturesSharedPtr>& entries, unsigned instance,
                              FeatureInfoVector& records);
    void MakeConstraint(const FeatureInfoVector& records);

    static std::atomic<std::uint32_t> s_uiNextConstraintDefinitionId;

    IConstraintEngineMkIIContext* m_engine;
    IConditionMkIISharedPtr m_trigger;
    IConditionMkIISharedPtr m_target;
    std::shared_ptr<ConstraintMkIIOptions> m_options;
    CZString m_location;
    CZString m_macro;
    std::uint32_t m_id;
    std::map<std::shared_ptr<FeatureIdWithContext>, bool, KeyLess> m_listInvolvement;
    // The record combinations constraints were made for: a list that grows
    // again never gets a second constraint over the same records.
    using Instance = std::vector<const FeatureInfo*, SmallBlockAllocator<const FeatureInfo*>>;
    std::set<Instance, std::less<Instance>, SmallBlockAllocator<Instance>> m_instances;
};
