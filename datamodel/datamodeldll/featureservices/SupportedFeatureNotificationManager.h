#pragma once
// SupportedFeatureNotificationManager: announces the value changes that
// follow from changes of the capabilities rather than of the settings:
// features that became supported or unsupported in a list, the features
// supported but absent once population is done, and the members of managed
// parent lists that an import created or specified. One per data model.
#include <set>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/capabilities/ISupportedFeaturesListener.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/observermanager/IObserver.h"

class AttributeFilter;
class DataModelFeatureServices;
class FeaturePolicies;
class ListOfAttributes;
class ListValue;
class Settings;

class SupportedFeatureNotificationManager : public IObserver, public ISupportedFeaturesListener {
public:
    static const unsigned kObserverPriority;  // 26015

    SupportedFeatureNotificationManager(DataModelFeatureServices& services, const FeaturePolicies& policies);
    SupportedFeatureNotificationManager(const SupportedFeatureNotificationManager&) = delete;
    SupportedFeatureNotificationManager& operator=(const SupportedFeatureNotificationManager&) = delete;
    ~SupportedFeatureNotificationManager() override;

    // The members of managed parent lists that an import created or specified.
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The current settings, the active defaults, or null.
    Settings* GetSettingsForInstance(const SettingsInstanceId& instance) const;
    void AttachToSettings(const SettingsInstanceId& instance);
    void AddSettingsInstance(const SettingsInstanceId& instance);
    const std::vector<SettingsInstanceId>& GetTrackedInstances() const { return m_instances; }

    // Reports every supported feature the settings do not hold.
    void NotifySupportedFeatures(const SettingsInstanceId& instance);
    // list: the feature whose list changed; the sets hold member paths.
    void SupportedFeaturesHaveChanged(const FeatureIdWithContext& list, const SetOfSettingIds& added,
                                      const SetOfSettingIds& removed) override;
    void BeginImportNotifications(Settings& settings, const AttributeFilter& filter);
    void EndImportNotifications(Settings& settings, const AttributeFilter& filter);
    void ProcessNotificationsForNewlyCreatedOrSpecifiedManagedParents(const SettingsInstanceId& instance,
                                                                      const SetOfSettingIds& parents);
    void CollectSupportedChildSettings(const SettingIdWithContext& parent, bool specified, const ListValue& list,
                                       const AttributeFilter& filter, SetOfSettingIds& out, bool& isListOfValues);

private:
    void Walk(Settings& settings, const ListValue& list, const FeatureIdWithContext& path,
              const FeatureIdWithContext& context, bool unspecified, SetOfSettingIds& out);
    void Expand(Settings& settings, const FeatureIdWithContext& list, unsigned level, unsigned levels,
                SetOfSettingIds& added, SetOfSettingIds& removed);
    void Report(Settings& settings, const SetOfSettingIds& added, const SetOfSettingIds& removed);

    DataModelFeatureServices* m_pServices;
    const FeaturePolicies* m_pPolicies;
    std::vector<SettingsInstanceId> m_instances;
};
