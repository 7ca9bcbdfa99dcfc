#pragma once
// SettingsTranslation: what the settings store, the defaults and the
// manager ask of the settings translators (datamodel/translators/), which
// install their answers when kqcore loads: one settings tree imported into
// another, a list cut down to what is supported, the overridden defaults
// read from an attribute list, settings validated against the
// capabilities. Every import here reads current internal data and replaces
// what it meets. Before the installation every question raises
// ExceptionAccessPriorToInitialization.
#include "datamodel/ground/DataModelIds.h"

class AttributeBytesList;
class CapabilitiesManager;
class DataModelFeatureServices;
class FeaturePolicies;
class IAttributeFilterCreator;
class ListValue;
class Settings;
class SettingIdWithContext;
enum DefaultSettingsEnum : int;
enum EnforceRequiredFeaturesEnum : int;

class SettingsTranslation {
public:
    virtual ~SettingsTranslation();

    static SettingsTranslation& Get();
    // Installed once at library start; the object must outlive every caller.
    static void Install(SettingsTranslation* translation);

    // source into target through the creator's filter for the purpose.
    virtual void ImportSettings(const IAttributeFilterCreator& filters,
                                DataModelIds::FeaturesParticipatingInFormatEnum purpose,
                                DataModelIds::IncludeOrExcludeContextsEnum contexts,
                                DataModelIds::IncludeOrExcludeFeaturesEnum features, const Settings& source,
                                Settings& target) = 0;
    // Every setting of source into target, contexts as target takes them.
    virtual void CopySettings(const Settings& source, Settings& target) = 0;
    // Merges into list (the value of setting in settings) what supported
    // allows of it.
    virtual void IntersectList(const FeaturePolicies* policies, Settings& settings, const SettingIdWithContext& setting,
                               ListValue* list, const ListValue* supported) = 0;
    // The attribute list into the defaults of the level, the purpose's
    // settings taking part.
    virtual void ImportDefaultSettings(DataModelFeatureServices& services,
                                       DataModelIds::FeaturesParticipatingInFormatEnum purpose,
                                       DefaultSettingsEnum level, const AttributeBytesList& list) = 0;
    // settings checked and repaired against the capabilities in the mode
    // (SettingsValidator::SettingsValidatorModeEnum).
    virtual void ValidateSettings(CapabilitiesManager& capabilities, const FeaturePolicies& policies,
                                  Settings& settings, int mode,
                                  EnforceRequiredFeaturesEnum enforce) = 0;
};
