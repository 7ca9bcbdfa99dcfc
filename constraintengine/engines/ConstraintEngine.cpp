#include "constraintengine/engines/ConstraintEngine.h"

#include <algorithm>
#include <utility>
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "datamodel/attributes/OptionValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

std::unique_ptr<IConstraintEngine> IConstraintEngine::Create(std::unique_ptr<IConstraintEngineHost> host,
                                                             ConstraintEngineMkII* next, bool addMode) {
    return std::unique_ptr<IConstraintEngine>(new ConstraintEngine(std::move(host), next, false, addMode));
}

ConstraintEngine::ConstraintEngine(std::unique_ptr<IConstraintEngineHost> host, ConstraintEngineMkII* next, bool,
                                   bool addMode)
    : IConstraintEngine(next),
      m_anyFeature(2),
      m_valueForced(false),
      m_host(std::move(host)),
      m_nextContextIndex(FIRST_CONTEXT_INDEX),
      m_filterOn(false),
      m_addMode(addMode) {
    m_passIndexes[1].resize(2);
    m_passIndexes[2].resize(2);
    m_stateInfoManager = MakeSmallShared<StateInfoManager>(this, m_host && m_host->IsProgrammaticInfoButtonMessageOn());
}

ConstraintEngine::~ConstraintEngine() {
    if (m_host) m_host->DetachEngine();
    m_constraints.clear();
    m_passIndexes.clear();
    m_anyFeature.clear();
    m_host.reset();
}

bool ConstraintEngine::IsExcluded(const SettingIdWithContext* resolved) {
    return resolved && m_host->AreFeatureRestrictionsActiveForConstraints() &&
           !m_host->IsFeatureAllowedByRestrictions(*resolved);
}

void ConstraintEngine::AddConstraint(std::unique_ptr<IConstraint>& constraint) {
    if (!m_addMode) Keep(constraint);
}

void ConstraintEngine::AddConstraintForAddMode(std::unique_ptr<IConstraint>& constraint) {
    if (m_addMode) Keep(constraint);
}

void ConstraintEngine::Keep(std::unique_ptr<IConstraint>& constraint) {
    // Only the constraint kinds of this engine are kept.
    if (!dynamic_cast<Constraint*>(constraint.get())) return;
    Constraint* kept = static_cast<Constraint*>(constraint.release());
    const int index = static_cast<int>(m_constraints.size());
    m_constraints.emplace_back(kept);
    kept->SetIndex(index);
    std::vector<SideIndex>& pass = m_passIndexes[kept->GetPass() == 1 ? 1 : 2];
    std::vector<const FeatureIdWithContext*> features;
    for (int side = 0; side < 2; ++side) {
        kept->GetFeatures(features, side);
        for (const FeatureIdWithContext* f : features) {
            const int number = f->GetFeatureId().GetFeatureEnum();
            if (number == DataModelIds::FEATURE_ANY)
                m_anyFeature[side].emplace_back(index, *f);
            else
                pass[side].emplace(number, IndexEntry(index, *f));
        }
    }
}

void ConstraintEngine::AddConstraintMsgGenerator(IConstraintMsgGeneratorSharedPtr& generator) {
    if (!generator.Get()) return;
    m_generators.emplace(generator->GetConstraintMsgTypeEnum(), generator);
    IConstraintEngine::AddConstraintMsgGenerator(generator);
}

IConstraintMsgGeneratorSharedPtr ConstraintEngine::GetConstraintMsgGenerator(
    IConstraintMsgGenerator::ConstraintMsgTypeEnum type) const {
    auto found = m_generators.find(type);
    return found == m_generators.end() ? IConstraintMsgGeneratorSharedPtr() : found->second;
}

void ConstraintEngine::NoteFeatureChange(const FeatureIdWithContext& feature, bool withValue) {
    m_queued.insert(feature);
    if (!withValue) return;
    m_valueChanged.insert(feature);
    m_recordedValues.erase(feature);
    std::unique_ptr<AttributeValue> current = m_host->GetCurrentValue(feature);
    m_recordedValues[feature] = current ? std::shared_ptr<AttributeValue>(std::move(current))
                                        : std::shared_ptr<AttributeValue>(UnspecifiedOption());
}

void ConstraintEngine::NoteFeatureChanges(const std::vector<FeatureIdWithContext>& features, bool withValue) {
    for (const FeatureIdWithContext& f : features) NoteFeatureChange(f, withValue);
}

void ConstraintEngine::CollectConstraints(int pass, int side, const FeatureIdWithContext& changed,
                                          std::set<int>& indexes) const {
    auto matches = [&](const IndexEntry& entry) {
        return m_constraints[entry.first]->GetPass() == pass && entry.second.IsEqualWithWildcards(changed);
    };
    const SideIndex& index = m_passIndexes.at(pass)[side];
    auto range = index.equal_range(changed.GetFeatureId().GetFeatureEnum());
    for (auto it = range.first; it != range.second; ++it)
        if (matches(it->second)) indexes.insert(it->second.first);
    for (const IndexEntry& entry : m_anyFeature[side])
        if (matches(entry)) indexes.insert(entry.first);
}

void ConstraintEngine::EvaluateConstraints(int, bool started, bool final) {
    std::vector<std::pair<int, FeatureIdWithContext>> changes;
    for (const FeatureIdWithContext& f : m_queued) changes.emplace_back(GetFeatureContextKey(f), f);
    std::stable_sort(changes.begin(), changes.end(),
                     [](const std::pair<int, FeatureIdWithContext>& a, const std::pair<int, FeatureIdWithContext>& b) {
                         return a.first < b.first;
                     });
    for (int pass = 1; pass <= 2; ++pass) {
        for (const auto& change : changes) {
            const FeatureIdWithContext& changed = change.second;
            bool done = false;
            for (int side = 0; side < 2 && !done; ++side) {
                std::set<int> indexes;
                CollectConstraints(pass, side, changed, indexes);
                for (int index : indexes) {
                    Constraint& constraint = *m_constraints[index];
                    if (constraint.Run(changed, *this, started, side, false)) continue;
                    if (constraint.Run(changed, *this, started, side, true)) {
                        done = true;
                        break;
                    }
                }
            }
        }
    }
    m_queued.swap(m_requeued);
    m_requeued.clear();
    if (final && !m_valueForced) m_valueChanged.clear();
}

void ConstraintEngine::RegisterContexts(std::vector<FeatureIdWithContext> contexts) {
    // The second-generation engine numbers the contexts now, ahead of the
    // features its rules name; this engine indexes them when a context key
    // is first asked.
    if (ConstraintEngineMkII* next = GetNextIntegrator()) {
        next->ReserveFeatureOrderNumbers(contexts.size());
        for (const FeatureIdWithContext& context : contexts) next->AssignFeatureOrderNumber(context);
    }
    if (m_pendingContexts.empty())
        m_pendingContexts = std::move(contexts);
    else
        m_pendingContexts.insert(m_pendingContexts.end(), contexts.begin(), contexts.end());
}

void ConstraintEngine::IndexPendingContexts() {
    m_contextIndexes.reserve(m_contextIndexes.size() + m_pendingContexts.size());
    for (const FeatureIdWithContext& context : m_pendingContexts) m_contextIndexes[context] = m_nextContextIndex++;
    m_pendingContexts.clear();
}

void ConstraintEngine::GetRepresentedFeatures(std::set<FeatureIdWithContext>& features) const {
    features.clear();
    for (const auto& pass : m_passIndexes) {
        for (int side = 0; side < 2; ++side) {
            for (const auto& entry : pass.second[side]) features.insert(entry.second.second);
            for (const IndexEntry& entry : m_anyFeature[side]) features.insert(entry.second);
        }
    }
}

void ConstraintEngine::SetFeatureFilter(const std::set<FeatureIdWithContext>& features) {
    m_filter = features;
    m_filterOn = true;
}

bool ConstraintEngine::IsFeatureDisabled(const FeatureIdWithContext& feature) const {
    return m_disabledFeatures.count(feature) != 0;
}

bool ConstraintEngine::AreFeatureRestrictionsActiveForConstraints() {
    return m_host->AreFeatureRestrictionsActiveForConstraints();
}

void ConstraintEngine::SetFeatureRestrictionsForConstraints(
    const std::vector<SharedPtr<SettingIdWithContext>>& settings) {
    m_host->SetFeatureRestrictionsForConstraints(settings);
}

void ConstraintEngine::RemoveFeatureRestrictionsForConstraints() { m_host->RemoveFeatureRestrictionsForConstraints(); }

bool ConstraintEngine::AreConstraintsInvolvingFeatureAllowed(const FeatureIdWithContext& feature) {
    return m_host->AreConstraintsInvolvingFeatureAllowed(feature);
}

int ConstraintEngine::GetFeatureContextKey(const FeatureIdWithContext& feature) {
    if (m_host->IsImmutable(feature)) return 0;
    if (m_host->IsReadOnly(feature)) return 1;
    int kind = 0;
    m_host->GetContextRoot(feature, &kind);
    if (!m_pendingContexts.empty()) IndexPendingContexts();
    if (m_contextIndexes.empty()) {
        m_host->RegisterEngineContexts(this);
        IndexPendingContexts();
    }
    std::unique_ptr<SettingIdWithContext> path = m_host->TranslateToContext(DataModelIds::FEATURE_JOB_LEVEL, feature);
    if (path) {
        auto found = m_contextIndexes.find(AsFeature(*path));
        if (found != m_contextIndexes.end()) return kind * CONTEXT_KIND_STEP + found->second;
    }
    return (kind + 1) * CONTEXT_KIND_STEP;
}

int ConstraintEngine::GetResultContextKey(const FeatureIdWithContext& selection, const FeatureIdWithContext& trigger) {
    bool missing = false;
    std::unique_ptr<SettingIdWithContext> resolved = m_host->ResolveInContext(trigger, selection, &missing, false);
    return resolved ? GetFeatureContextKey(AsFeature(*resolved)) : 0;
}

bool ConstraintEngine::IsChangeAllowed(const FeatureIdWithContext& feature) const {
    return !(m_filterOn && m_filter.count(feature));
}

bool ConstraintEngine::WasValueChanged(const FeatureIdWithContext& feature) const {
    return m_valueChanged.count(feature) != 0;
}

std::shared_ptr<AttributeValue> ConstraintEngine::GetRecordedValue(const FeatureIdWithContext& feature) const {
    auto found = m_recordedValues.find(feature);
    return found == m_recordedValues.end() ? nullptr : found->second;
}

void ConstraintEngine::ReleaseDisabledFeature(const FeatureIdWithContext& feature) {
    auto found = m_disabledFeatures.find(feature);
    if (found == m_disabledFeatures.end()) return;
    m_disabledFeatures.erase(found);
    if (!m_disabledFeatures.count(feature)) NoteFeatureChange(feature, false);
}
