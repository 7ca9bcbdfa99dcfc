#pragma once
// ContextFallbackWalker: the fixed order of ever more general contexts in
// which a capability or a default is looked up when nothing is declared at
// the asked context. The caller reads at the asked context itself, then asks
// for candidates until one holds a value or none is left. Nothing is
// computed before the first question.
#include <memory>
#include <vector>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/KqCoreApi.h"

class ContextFallbackWalker {
public:
    // flag: true for capability look-ups, false for default look-ups (a
    // collection is then never looked up without its context).
    ContextFallbackWalker(const SettingIdWithContext& setting, bool flag);
    ContextFallbackWalker(const ContextFallbackWalker&) = delete;
    ContextFallbackWalker& operator=(const ContextFallbackWalker&) = delete;
    ~ContextFallbackWalker();

    bool HasMoreContexts();
    std::shared_ptr<SettingIdWithContext> GetNextContext();
    std::shared_ptr<CapabilityIdWithContext> GetNextCapabilityIdWithContext(const CapabilityId& capability);
    // False for a substituted variant and for the context-free form.
    bool WasLastContextDeliveredAsIs() const { return m_bLastAsIs; }
    unsigned GetNumberOfCandidatesDelivered() const { return m_uDelivered; }

private:
    using Combination = std::vector<size_t>;  // indexes into m_remaining

    void Compute();
    // The combinations of one round over the remaining components.
    void BuildRound();
    std::shared_ptr<SettingIdWithContext> Build(const Combination& combination, int substituted) const;
    bool CurrentCombinationDone() const;

    bool m_bFlag;
    bool m_bCollectionWalk = false;
    std::shared_ptr<SettingIdWithContext> m_setting;
    std::shared_ptr<FeatureIdWithContext> m_enclosing;
    std::shared_ptr<SettingIdWithContext> m_contextFree;
    bool m_bComputed = false;
    unsigned m_uDelivered = 0;
    std::vector<std::shared_ptr<FeatureIdWithContext>> m_remaining;
    // Per remaining component, found once: what it becomes at the
    // substituted position, and what it becomes elsewhere (null: itself).
    std::vector<std::shared_ptr<FeatureId>> m_substitutes;
    std::vector<std::shared_ptr<FeatureId>> m_plainForms;
    bool m_bExhausted = false;

    std::vector<Combination> m_round;
    size_t m_roundPosition = 0;  // the combination being delivered
    int m_variant = -1;          // -1 as-is, then the substituted position + 1 counted down
    bool m_bFirstCombination = true;
    bool m_bFullListPending = true;
    bool m_bLastWasGivenSetting = false;
    bool m_bLastAsIs = false;
};
