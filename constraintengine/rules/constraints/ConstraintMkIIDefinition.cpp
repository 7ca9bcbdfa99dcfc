#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"

#include "constraintengine/host/IConstraintEngineMkIIContext.h"
#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

std::atomic<std::uint32_t> ConstraintMkIIDefinition::s_uiNextConstraintDefinitionId(1);

std::uint32_t ConstraintMkIIDefinition::TakeNextId() { return s_uiNextConstraintDefinitionId.fetch_add(1); }

ConstraintMkIIDefinition::ConstraintMkIIDefinition() : m_engine(nullptr), m_id(TakeNextId()) {}

ConstraintMkIIDefinition::ConstraintMkIIDefinition(const Condition& trigger, const Condition& target,
                                                   const ConstraintMkIIOptions& options)
    : m_engine(nullptr),
      m_trigger(trigger.GetConditionMkII()),
      m_target(target.GetConditionMkII()),
      m_options(options.Clone()),
      m_id(TakeNextId()) {}

ConstraintMkIIDefinition::ConstraintMkIIDefinition(const ConstraintMkIIDefinition& other)
    : m_engine(other.m_engine),
      m_trigger(other.m_trigger),
      m_target(other.m_target),
      m_options(other.m_options),
      m_location(other.m_location),
      m_macro(other.m_macro),
      m_id(TakeNextId()) {}

ConstraintMkIIDefinition& ConstraintMkIIDefinition::operator=(const ConstraintMkIIDefinition& other) {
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

ConstraintMkIIDefinition::~ConstraintMkIIDefinition() = default;

ObserverPriorityEnum ConstraintMkIIDefinition::GetPriority() const {
    return m_options ? m_options->GetPriority() : OBSERVER_PRIORITY_CONSTRAINTS;
}

void ConstraintMkIIDefinition::GetParticipatingFeatureIds(std::vector<FeatureId>& features) const {
    if (m_trigger.Get()) m_trigger->GetParticipatingFeatureIds(features);
    if (m_target.Get()) m_target->GetParticipatingFeatureIds(features);
}

void ConstraintMkIIDefinition::GetRepresentedFeatures(std::vector<RepresentedFeaturesSharedPtr>& entries) const {
    if (m_trigger.Get()) m_trigger->GetRepresentedFeatures(entries);
    if (m_target.Get()) m_target->GetRepresentedFeatures(entries);
}

FeatureParticipationInConstraintEnum ConstraintMkIIDefinition::DoesFeatureParticipate(
    const FeatureIdWithContext& feature) const {
    if (m_trigger.Get() && m_trigger->DoesFeatureParticipate(feature)) return FPC_IN_TRIGGER;
    if (m_target.Get() && m_target->DoesFeatureParticipate(feature)) return FPC_IN_TARGET;
    return FPC_NOT_PARTICIPATING;
}

bool ConstraintMkIIDefinition::IsListOfCollectionsFeatureInvolved(const FeatureInfoSharedPtr& record) {
    if (!record) return false;
    auto key = MakeSmallShared<FeatureIdWithContext>(record->GetKey());
    auto found = m_listInvolvement.find(key);
    if (found != m_listInvolvement.end()) return found->second;
    bool involved = (m_trigger.Get() && m_trigger->DoesContextParticipate(*key)) ||
                    (m_target.Get() && m_target->DoesContextParticipate(*key));
    m_listInvolvement[key] = involved;
    return involved;
}

void ConstraintMkIIDefinition::Initialize(IConstraintEngineMkIIContext* engine) {
    m_engine = engine;
    if (!HasConditions()) return;
    m_trigger->Initialize(engine, GetPriority());
    m_target->Initialize(engine, GetPriority());
}

unsigned ConstraintMkIIDefinition::CountInstances(const std::vector<RepresentedFeaturesSharedPtr>& entries) {
    unsigned n = 1;
    for (const RepresentedFeaturesSharedPtr& entry : entries) {
        // An operand that stands for no record cannot take part.
        if (!entry || entry->first.empty()) return 0;
        unsigned size = static_cast<unsigned>(entry->first.size());
        if (size <= n) continue;
        if (n != 1) return 0;
        n = size;
    }
    return n;
}

void ConstraintMkIIDefinition::BuildInstance(const std::vector<RepresentedFeaturesSharedPtr>& entries,
                                             unsigned instance, FeatureInfoVector& records) {
    // Entries may be shared by several operands and rows: their cursors are
    // left alone. An entry's record of the instance is the one at the
    // instance's place, or its last.
    for (const RepresentedFeaturesSharedPtr& entry : entries) {
        const FeatureInfoVector& list = entry->first;
        records.push_back(instance < list.size() ? list[instance] : list.back());
    }
}

void ConstraintMkIIDefinition::MakeConstraint(const FeatureInfoVector& records) {
    Instance instance;
    instance.reserve(records.size());
    for (const FeatureInfoSharedPtr& record : records) instance.push_back(record.get());
    if (!m_instances.insert(std::move(instance)).second) return;
    ConstraintMkIISharedPtr constraint =
        MakeSmallShared<ConstraintMkII>(m_engine, *m_trigger, *m_target, m_options, m_location, m_macro, records);
    m_engine->AddLiveConstraint(constraint);
}

namespace {

// The lists a row's expansion works in, kept per thread from one row to the
// next (an engine's start expands every row in turn) and left empty.
struct ExpansionLists {
    std::vector<RepresentedFeaturesSharedPtr> entries;
    FeatureInfoVector records;
    bool inUse = false;
};

}  // namespace

void ConstraintMkIIDefinition::AddConstraints() {
    if (!HasConditions() || !m_engine) return;
    thread_local ExpansionLists kept;
    // A row expanded while another is (from a constraint's making) has lists
    // of its own.
    ExpansionLists own;
    ExpansionLists& lists = kept.inUse ? own : kept;
    struct Release {
        ExpansionLists& lists;
        ~Release() {
            lists.entries.clear();
            lists.records.clear();
            lists.inUse = false;
        }
    } release{lists};
    lists.inUse = true;
    std::vector<RepresentedFeaturesSharedPtr>& entries = lists.entries;
    FeatureInfoVector& records = lists.records;
    GetRepresentedFeatures(entries);
    unsigned n = CountInstances(entries);
    records.reserve(entries.size());
    for (unsigned i = 0; i < n; ++i) {
        BuildInstance(entries, i, records);
        MakeConstraint(records);
        records.clear();
    }
}

void ConstraintMkIIDefinition::AddMissingListOfCollectionsConstraints(const FeatureInfoSharedPtr& list,
                                                                      unsigned known) {
    if (!HasConditions() || !m_engine || !list) return;
    const FeatureIdWithContext& p = list->GetKey();
    FeatureIdWithContext q(p);
    q.PushListOfValuesItemId(ListOfValuesItemId(known));
    std::vector<RepresentedFeaturesSharedPtr> entries;
    GetRepresentedFeatures(entries);
    unsigned n = CountInstances(entries);
    FeatureInfoVector records;
    records.reserve(entries.size());
    for (unsigned i = 0; i < n; ++i) {
        BuildInstance(entries, i, records);
        bool touchesNewItem = false;
        for (const FeatureInfoSharedPtr& record : records)
            if (record->GetKey().StartsWith(p) && q.LessThan(record->GetKey())) touchesNewItem = true;
        if (touchesNewItem) MakeConstraint(records);
        records.clear();
    }
}

void ConstraintMkIIDefinition::SetDebugOriginStrings(const WCHAR* file, unsigned line, const WCHAR* trigger,
                                                     const WCHAR* target) {
    m_location = ZelorUtilities::formatString(u"Added in %s - Line: %ld", file, static_cast<std::int32_t>(line));
    m_macro = ZelorUtilities::formatString(u"ADD_CONSTRAINT( %s, %s );", trigger, target);
}
