#pragma once
// SettingsValidator: checks one settings instance against the printer's
// capabilities and, in its correcting modes, repairs it: features a list of
// attributes does not support are removed, integers and dimensions outside
// their ranges and option values outside the supported values are
// replaced, and required features are enforced through the required-feature
// handler or announced for it. Every setting it changes is announced as a
// value change. Made for one validation.
#include <memory>
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "datamodel/translators/AttributeTranslator.h"

class AttributeFilter;
class CapabilitiesManager;
class FeatureIdWithContext;
class ListValue;
class Settings;
class SettingIdWithContext;
class SettingsValidatorProblemSet;

class SettingsValidator : public AttributeTransformer {
public:
    // 1 and 2 correct the settings; any other mode only checks.
    enum SettingsValidatorModeEnum : int { SVM_CORRECT = 1, SVM_CORRECT_SUPPLEMENTAL = 2 };
    // Required features: 1 not handled, 2 specified through the
    // required-feature handler, any other value announced for it.
    enum : int { ENFORCE_NONE = 1, ENFORCE_BY_HANDLER = 2 };

    SettingsValidator(CapabilitiesManager& capabilities, std::unique_ptr<AttributeFilter> filter, Settings& settings);
    ~SettingsValidator() override;

    void ValidateSettings(SettingsValidatorModeEnum mode, FeatureServices::EnforceRequiredFeaturesEnum enforce);

private:
    struct Walk;
    void WalkList(ListValue& list, const FeatureIdWithContext& settingsContext,
                  const FeatureIdWithContext& capabilitiesContext, const ListOfFeaturesSettingsReference* supported,
                  const ListOfFeaturesSettingsReference* userDefinable, bool enclosingUnspecified, Walk& walk);
    // The corrected value of a simple setting, or null when it stands.
    std::unique_ptr<AttributeValue> CorrectedValue(const AttributeValue& value, const FeatureIdWithContext& setting,
                                                   const FeatureIdWithContext& capabilities,
                                                   const ListOfFeaturesSettingsReference* userDefinable,
                                                   bool enclosingUnspecified) const;

    CapabilitiesManager& m_capabilities;
    std::unique_ptr<AttributeFilter> m_filter;
    Settings& m_settings;
};
