/*
 * Produces candidate contexts one at a time, going from the asked context towards none at all. The
 * first question triggers Compute, which splits the enclosing context into components and finds
 * the substitutes for each. GetNextContext then works in rounds: BuildRound lists the combinations
 * of the remaining components, Build turns one into a path, and when the round is used up the
 * first component is dropped. Callers should ask HasMoreContexts before each step, because
 * GetNextContext returns a setting even after the walk has ended.
 */
#include "datamodel/datamodeldll/settings/ContextFallbackWalker.h"

#include "utilities/utilitiesdll/memory/SmallShared.h"

namespace {

// Always returns an object of its own. A null path or one that does not end in a feature becomes
// the empty path, which lets Compute go on without null checks.
std::shared_ptr<FeatureIdWithContext> AsFeaturePath(const SettingIdWithContext* path) {
    if (!path || path->GetSettingIdType() != AttributeId::AIDE_FEATURE) return MakeSmallShared<FeatureIdWithContext>();
    if (const FeatureIdWithContext* feature = dynamic_cast<const FeatureIdWithContext*>(path))
        return MakeSmallShared<FeatureIdWithContext>(*feature);
    std::shared_ptr<FeatureIdWithContext> copy = MakeSmallShared<FeatureIdWithContext>();
    copy->PushSettingIdWithContext(*path);
    return copy;
}

}  // namespace

// The setting is cloned, so the walk does not depend on the lifetime of the caller's object.
ContextFallbackWalker::ContextFallbackWalker(const SettingIdWithContext& setting, bool flag)
    : m_bFlag(flag), m_setting(setting.Clone().release()) {}

ContextFallbackWalker::~ContextFallbackWalker() = default;

// Runs once, and the results stay fixed for the whole walk. It decides where the context starts,
// what the setting looks like without context, and whether the walk may end in that bare form.
void ContextFallbackWalker::Compute() {
    if (m_bComputed) return;
    m_bComputed = true;
    SettingIdWithContext::ItemIds leafItems;
    const SettingId& leaf = m_setting->GetSetting(leafItems);
    const bool capability = leaf.GetAttributeIdType() == AttributeId::AIDE_CAPABILITY;
    std::shared_ptr<FeatureIdWithContext> start;
    // The job, or a feature that can itself be a context parent, is its own starting context and
    // leaves m_contextFree null. Otherwise the walk starts at the parent, and the leaf is kept
    // apart to be put back on each candidate.
    if (!capability && (m_setting->IsFeatJob() || FeatureId(leaf.GetFeatureEnum()).IsContextParentFeature())) {
        start = AsFeaturePath(m_setting.get());
    } else {
        std::unique_ptr<SettingIdWithContext> parent = m_setting->GetSettingParent();
        start = AsFeaturePath(parent.get());
        if (capability) {
            m_contextFree = std::make_shared<CapabilityIdWithContext>(FeatureIdWithContext(),
                                                                      static_cast<const CapabilityId&>(leaf));
        } else {
            m_contextFree = MakeSmallShared<FeatureIdWithContext>(FeatureId(leaf.GetFeatureEnum()), leafItems);
        }
    }
    m_enclosing = start;
    // Climbs to the nearest feature that can act as a context parent. The job check comes first,
    // so the climb stops there and does not ask the job for a context.
    while (!m_enclosing->IsFeatJob() && !m_enclosing->GetFeatureId().IsContextParentFeature())
        m_enclosing = std::shared_ptr<FeatureIdWithContext>(m_enclosing->GetContext().release());
    std::vector<FeatureIdWithContext> components;
    m_enclosing->GetComponents(components);
    for (const FeatureIdWithContext& component : components) {
        m_remaining.push_back(MakeSmallShared<FeatureIdWithContext>(component));
        const FeatureId& feature = component.GetFeatureId();
        std::unique_ptr<FeatureId> substitute = feature.TryToGetCorrespondingContextFeature();
        std::unique_ptr<FeatureId> plain;
        // The plain form is set just for a context feature. The substitute prefers the
        // corresponding context feature and falls back on the parent feature; either may stay
        // null, and Build then uses the component itself.
        if (feature.IsCpssContextFeature()) plain = feature.TryToGetParentFeatureCorrespondingToThisContextFeature();
        if (!substitute) substitute = feature.TryToGetParentFeatureCorrespondingToThisContextFeature();
        m_substitutes.push_back(std::shared_ptr<FeatureId>(substitute.release()));
        m_plainForms.push_back(std::shared_ptr<FeatureId>(plain.release()));
    }
    m_bExhausted = m_enclosing->IsFeatJob();
    m_bCollectionWalk = !m_bFlag && (!m_contextFree || leaf.GetSyntax() == AttributeValue::AVTE_LISTOFATTRIBUTES);
}

// A collection walk stops once the full list of the last remaining component is delivered, which
// is just before the context-free form would come.
bool ContextFallbackWalker::HasMoreContexts() {
    Compute();
    if (m_bExhausted) return false;
    return !(m_bCollectionWalk && !m_bFullListPending && m_remaining.size() == 1);
}

// Component 0 is in every combination. With four components the order is {0,1,2,3}, {0,1,2},
// {0,1,3}, {0,2,3}, {0,1}, {0,2}, {0,3}, {0}; with two it is {0,1}, {0}.
void ContextFallbackWalker::BuildRound() {
    m_round.clear();
    const size_t n = m_remaining.size();
    Combination full;
    for (size_t i = 0; i < n; ++i) full.push_back(i);
    m_round.push_back(full);
    for (size_t k = 1; k < n; ++k) {
        if (k + 2 == n) {
            for (size_t j = 1; j < n; ++j) m_round.push_back({0, j});
        } else if (k == 1) {
            for (size_t drop = n - 1; drop >= 1; --drop) {
                Combination without;
                for (size_t i = 0; i < n; ++i)
                    if (i != drop) without.push_back(i);
                m_round.push_back(without);
            }
        }
    }
    if (n > 2) m_round.push_back({0});
    m_roundPosition = 0;
    // Variant 0 is the combination as it stands. The walk's very first combination starts at 1,
    // since the caller has already read at the asked context.
    m_variant = m_bFirstCombination ? 1 : 0;
}

// A negative position keeps the components as they are. Otherwise the component at that position
// takes its substitute and the others take their plain forms. A kept component is pushed with its
// list items, a replacement as a bare feature.
std::shared_ptr<SettingIdWithContext> ContextFallbackWalker::Build(const Combination& combination,
                                                                   int substituted) const {
    FeatureIdWithContext path;
    for (size_t i = 0; i < combination.size(); ++i) {
        const size_t at = combination[i];
        const FeatureIdWithContext& component = *m_remaining[at];
        const FeatureId* replacement = nullptr;
        if (substituted >= 0)
            replacement = static_cast<int>(i) == substituted ? m_substitutes[at].get() : m_plainForms[at].get();
        if (replacement)
            path.PushFeature(*replacement);
        else
            path.PushSettingIdWithContext(component);
    }
    if (!m_contextFree) return MakeSmallShared<FeatureIdWithContext>(path);
    // Cloning the context-free setting keeps its type, feature or capability. It is then cleared
    // and refilled with the context first and the leaf last.
    std::shared_ptr<SettingIdWithContext> candidate(m_contextFree->Clone().release());
    candidate->Clear();
    candidate->PushSettingIdWithContext(path);
    candidate->PushSettingIdWithContext(*m_contextFree);
    return candidate;
}

// Two components a and b with a separate leaf give seven candidates: two substituted forms of
// {a,b}, two forms of {a}, two of {b}, then the leaf alone. In a collection walk HasMoreContexts
// ends after six.
std::shared_ptr<SettingIdWithContext> ContextFallbackWalker::GetNextContext() {
    Compute();
    for (;;) {
        if (m_remaining.empty()) {
            ++m_uDelivered;
            if (m_bExhausted || m_bCollectionWalk) {
                m_bLastWasGivenSetting = true;
                return std::shared_ptr<SettingIdWithContext>(m_setting->Clone().release());
            }
            m_bExhausted = true;
            m_bLastWasGivenSetting = false;
            if (m_contextFree) return std::shared_ptr<SettingIdWithContext>(m_contextFree->Clone().release());
            return MakeSmallShared<FeatureIdWithContext>();
        }
        if (m_round.empty()) BuildRound();
        if (m_roundPosition >= m_round.size()) {
            // The three lists run in parallel by index, so they must lose their first entry
            // together. Clearing the round makes the next pass build a new one.
            m_remaining.erase(m_remaining.begin());
            m_substitutes.erase(m_substitutes.begin());
            m_plainForms.erase(m_plainForms.begin());
            m_round.clear();
            m_bFullListPending = true;
            continue;
        }
        const Combination& combination = m_round[m_roundPosition];
        const int size = static_cast<int>(combination.size());
        std::shared_ptr<SettingIdWithContext> candidate;
        if (m_variant == 0) {
            candidate = Build(combination, -1);
            m_bLastAsIs = true;
        } else {
            // Substitution runs from the last position back to the first: with size 3, variants 1,
            // 2 and 3 replace positions 2, 1 and 0.
            candidate = Build(combination, size - m_variant);
            m_bLastAsIs = false;
        }
        m_bLastWasGivenSetting = false;
        if (++m_variant > size) {
            if (m_roundPosition == 0) m_bFullListPending = false;
            ++m_roundPosition;
            m_variant = 0;
            m_bFirstCombination = false;
        }
        ++m_uDelivered;
        return candidate;
    }
}

// Takes a step of the same walk, so it advances the position and the delivered count just as
// GetNextContext does.
std::shared_ptr<CapabilityIdWithContext> ContextFallbackWalker::GetNextCapabilityIdWithContext(
    const CapabilityId& capability) {
    std::shared_ptr<SettingIdWithContext> next = GetNextContext();
    return std::make_shared<CapabilityIdWithContext>(*next, capability);
}
