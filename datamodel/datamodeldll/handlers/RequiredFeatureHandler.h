#pragma once
// RequiredFeatureHandler: keeps the features that the capabilities declare
// as required specified. Once enforcing, every collection of the current
// settings that becomes specified or is created gets its required members
// specified, recursively. The static RequiredFeaturesSettingsValidation
// applies the same rule to any settings (the settings validator uses it).
// Holds its three references without owning them.
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/IObserver.h"

class CapabilitiesManager;
class DataModelFeatureServices;
class FeatureIdWithContext;
class ListValue;
class Settings;
class SettingsValidatorProblemSet;

class RequiredFeatureHandler : public IObserver {
public:
    RequiredFeatureHandler(DataModelFeatureServices& services, CapabilitiesManager& capabilities, Settings& current);
    RequiredFeatureHandler(const RequiredFeatureHandler&) = delete;
    RequiredFeatureHandler& operator=(const RequiredFeatureHandler&) = delete;
    ~RequiredFeatureHandler() override;

    // Observes every parent-specified-or-created change of the current
    // settings; a second start changes nothing.
    void StartEnforcingRequiredFeatures();
    void StopEnforcingRequiredFeatures();
    bool IsEnforcing() const { return m_bRegistered; }
    void EnsureJobLevelRequiredFeaturesAreSpecifiedInCurrentSettings();

    // For each required feature of capabilitiesContext not already
    // specified in present (may be null): with specify, marks it specified
    // under settingsContext (item 0 for a simple list) and descends into a
    // collection. Without specify nothing changes. The problem set (may be
    // null) is only handed on; no entry is written. Notifications of the
    // settings are deferred for the run.
    static void RequiredFeaturesSettingsValidation(Settings& settings, CapabilitiesManager& capabilities,
                                                   const FeatureIdWithContext& settingsContext,
                                                   const FeatureIdWithContext& capabilitiesContext, bool specify,
                                                   const ListValue* present, SettingsValidatorProblemSet* problems);

    // IObserver: collections of the current settings that became specified.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

private:
    void EnsureRequiredFeaturesAreSpecified(const FeatureIdWithContext& context);

    DataModelFeatureServices& m_services;
    CapabilitiesManager& m_capabilities;
    Settings& m_current;
    bool m_bRegistered = false;
};
