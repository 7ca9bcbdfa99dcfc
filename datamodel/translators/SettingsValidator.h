#pragma once
// SettingsValidator: checks one settings instance against the printer's
// capabilities and, in its correcting modes, repairs it: features a list of
// attributes does not support are removed, integers outside their range and
// option values outside the supported values are replaced. Every setting it
// changes is announced as a value change. Required features are not
// enforced here (that belongs to the required-feature handler).
#include <memory>
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/KqCoreApi.h"
#include "datamodel/translators/AttributeTranslator.h"

class AttributeFilter;
class CapabilitiesManager;
class ListValue;
class Settings;
class SettingIdWithContext;

class KQCORE_API SettingsValidator : public AttributeTransformer {
public:
    // 1 and 2 correct the settings; any other mode only checks.
    enum SettingsValidatorModeEnum : int { SVM_CORRECT = 1, SVM_CORRECT_SUPPLEMENTAL = 2 };

    SettingsValidator(CapabilitiesManager& capabilities, std::unique_ptr<AttributeFilter> filter, Settings& settings);
    ~SettingsValidator() override;

    void ValidateSettings(SettingsValidatorModeEnum mode);

private:
    void WalkList(ListValue& list, const SettingIdWithContext& settingsContext,
                  const SettingIdWithContext& capabilitiesContext, bool enclosingUnspecified);
    // The corrected value of a simple setting, or null when it stands.
    std::unique_ptr<AttributeValue> CorrectedValue(const AttributeValue& value, const SettingIdWithContext& setting,
                                                   const SettingIdWithContext& capabilities,
                                                   const SettingIdWithContext& listCapabilities) const;

    CapabilitiesManager& m_capabilities;
    std::unique_ptr<AttributeFilter> m_filter;
    Settings& m_settings;
    bool m_bCorrecting = false;
    SetOfSettingIds m_changed;
};
