/*
 * Holds the per-destination states of an import and lists those that exist, inactive ones
 * included.
 */
#include "datamodel/translators/ZcapImportState.h"

ZcapImportState::ZcapImportState(const ValueId& operationId, const std::vector<CZString>& requestedAttributes,
                                 States states, const std::array<bool, kDestinationCount>& active)
    : m_operationId(operationId), m_requestedAttributes(requestedAttributes), m_states(std::move(states)),
      m_active(active) {}

ZcapImportState::~ZcapImportState() = default;

std::vector<SingleSettingsImportState*> ZcapImportState::GetSingleSettingsStates() {
    std::vector<SingleSettingsImportState*> out;
    // Empty slots are skipped, and the returned pointers stay owned by this object, so they must
    // not outlive it.
    for (const std::unique_ptr<SingleSettingsImportState>& state : m_states)
        if (state) out.push_back(state.get());
    return out;
}
