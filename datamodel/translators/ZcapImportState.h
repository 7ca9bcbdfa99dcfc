#pragma once
// ZcapImportState: one capability-document import into up to five settings
// instances (capabilities, default settings, supplemental defaults, printer
// defaults, current settings), each with its own single-settings state and
// an active mark; and the request a device document answers.
#include <array>
#include <memory>
#include <vector>
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/translators/ImportState.h"
#include "utilities/ground/CZString.h"

class ZcapImportState : public ImportState {
public:
    enum DestinationEnum : int {
        E_CAPABILITIES = 0,
        E_DEFAULT_SETTINGS = 1,
        E_SUPPLEMENTAL_DEFAULTS = 2,
        E_PRINTER_DEFAULTS = 3,
        E_CURRENT_SETTINGS = 4,
    };
    static const int kDestinationCount = 5;
    using States = std::array<std::unique_ptr<SingleSettingsImportState>, kDestinationCount>;

    ZcapImportState(const ValueId& operationId, const std::vector<CZString>& requestedAttributes, States states,
                    const std::array<bool, kDestinationCount>& active);
    ~ZcapImportState() override;
    void Reset() override {}
    std::vector<SingleSettingsImportState*> GetSingleSettingsStates() override;

    const ValueId& GetOperationId() const { return m_operationId; }
    const std::vector<CZString>& GetRequestedAttributes() const { return m_requestedAttributes; }
    SingleSettingsImportState& GetState(int destination) const { return *m_states[destination]; }
    bool IsActive(int destination) const { return m_active[destination]; }
    void SetActive(int destination, bool active) { m_active[destination] = active; }

private:
    ValueId m_operationId;
    std::vector<CZString> m_requestedAttributes;
    States m_states;
    std::array<bool, kDestinationCount> m_active;
};
