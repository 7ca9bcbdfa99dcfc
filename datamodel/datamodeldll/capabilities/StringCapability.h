#pragma once
// StringCapability: the characters a string feature accepts and the range
// of its length (0 to 1024 when none is declared).
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "utilities/ground/CZString.h"

class KQCORE_API StringCapability : public CapabilitiesNode {
public:
    StringCapability(const FeatureIdWithContext& feature, const FeaturePolicies& policies,
                     const CapabilitiesManager& capabilities, const IStateInfoManager* states);
    ~StringCapability() override;
    CapabilityEnum GetCapabilityType() const override { return STRING_CAPABILITY; }

    CZString GetSupportedCharacters() const { return m_supportedCharacters; }
    int GetMinCharacters() const { return m_iMin; }
    int GetMaxCharacters() const { return m_iMax; }

private:
    CZString m_supportedCharacters;
    int m_iMin = 0;
    int m_iMax = 1024;
};
