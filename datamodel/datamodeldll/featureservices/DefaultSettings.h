#pragma once
// DefaultSettings: the four levels of default settings (standard,
// overridden, supplemental, printer), the choice of the active level
// between the first two, the one-time merge of the factory defaults into
// the overridden defaults, and the look-up of a feature's default that
// falls back to ever more general contexts.
#include <memory>
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "utilities/ground/CZString.h"

class AttributeBytesList;
class DataModelFeatureServices;
class EventObserverManager;
class FeatureChangeObserverManager;
class ListOfFeaturesRef;

enum DefaultSettingsEnum : int {
    DEFAULT_SETTINGS_ACTIVE = 0,
    DEFAULT_SETTINGS_STANDARD = 1,
    DEFAULT_SETTINGS_OVERRIDDEN = 2,
    DEFAULT_SETTINGS_SUPPLEMENTAL = 3,
    DEFAULT_SETTINGS_PRINTER = 4,
};

class KQCORE_API IDefaultSettings {
public:
    virtual ~IDefaultSettings();
    virtual DefaultSettingsEnum GetActiveDefaultsLevel() const = 0;
    virtual ListOfFeaturesRef GetFeaturesOfDefaults(DefaultSettingsEnum level) = 0;
    virtual void SetActiveDefaults(DefaultSettingsEnum level, bool unused) = 0;
    // Makes the overridden defaults active and fills them from the stored
    // list; acts only on the move to the overridden level, so a second call
    // while they are active does nothing.
    virtual void ImportOverriddenDefaults(DataModelIds::FeaturesParticipatingInFormatEnum participating,
                                          const AttributeBytesList& list) = 0;
    virtual void MakeCurrentSettingsTheActiveDefaults(DataModelIds::FeaturesParticipatingInFormatEnum participating) = 0;
    virtual void CopyDefaultsBetweenContexts(const FeatureIdWithContext& source,
                                             const FeatureIdWithContext& destination) = 0;
    virtual CZString GetActiveDefaultsDebugDisplayString() const = 0;
    virtual void Dump() const = 0;
};

class KQCORE_API DefaultSettings : public IDefaultSettings {
public:
    DefaultSettings(DataModelFeatureServices& services, FeatureChangeObserverManager& changes,
                    EventObserverManager& events);
    DefaultSettings(const DefaultSettings&) = delete;
    DefaultSettings& operator=(const DefaultSettings&) = delete;
    ~DefaultSettings() override;

    DefaultSettingsEnum GetActiveDefaultsLevel() const override { return m_eActive; }
    ListOfFeaturesRef GetFeaturesOfDefaults(DefaultSettingsEnum level) override;
    void SetActiveDefaults(DefaultSettingsEnum level, bool unused) override;
    void ImportOverriddenDefaults(DataModelIds::FeaturesParticipatingInFormatEnum participating,
                                  const AttributeBytesList& list) override;
    void MakeCurrentSettingsTheActiveDefaults(DataModelIds::FeaturesParticipatingInFormatEnum participating) override;
    void CopyDefaultsBetweenContexts(const FeatureIdWithContext& source,
                                     const FeatureIdWithContext& destination) override;
    CZString GetActiveDefaultsDebugDisplayString() const override { return GetDebugDisplayString(m_eActive); }
    void Dump() const override {}
    // 0 the active instance; an unknown level the standard instance.
    virtual const Settings& GetSettings(DefaultSettingsEnum level) const;
    virtual Settings& GetSettings(DefaultSettingsEnum level);

    // The default of the feature in its context or the nearest more general
    // one, owned; null when no level has one. level and found are written
    // only with a result.
    std::unique_ptr<AttributeValue> GetDefaultValueForContext(const FeatureIdWithContext& feature,
                                                              DefaultSettingsEnum& level,
                                                              std::unique_ptr<FeatureIdWithContext>& found) const;
    // The look-up in one context, without fallback.
    std::unique_ptr<AttributeValue> GetDefaultValueInContext(const SettingIdWithContext& setting,
                                                             DefaultSettingsEnum& level) const;
    // False (nothing changed) for ACTIVE, SUPPLEMENTAL, PRINTER and the active level.
    bool ChangeActiveDefaultsLevel(DefaultSettingsEnum level);
    // Merges the standard defaults into the overridden ones, once, after
    // FinishInitialization and only while the overridden defaults are active.
    void PostProcessActiveDefaultsChange();
    void FinishInitialization();
    bool IsFactoryDefaultsMerged() const { return m_bMerged; }

    static CZString GetDebugDisplayString(DefaultSettingsEnum level);

private:
    void CopySpecifiedDefaultBetweenContexts(Settings& settings, const FeatureIdWithContext& source,
                                             const FeatureIdWithContext& destination);

    DataModelFeatureServices& m_services;
    DefaultSettingsEnum m_eActive = DEFAULT_SETTINGS_STANDARD;
    bool m_bInitialized = false;
    bool m_bMerged = false;
    Settings m_standard;
    Settings m_overridden;
    Settings m_supplemental;
    Settings m_printer;
    DataModelIds::FeaturesParticipatingInFormatEnum m_eParticipating = DataModelIds::FPE_ALL_FEATURES;
};
