#pragma once
// ICapabilitiesManagerServices: what the capabilities manager asks of the
// feature services that hold it: the event observers of its settings, the
// delivery of held notifications, the registrations that keep its aliases
// in step, the contexts in which a feature is supported, and the media
// handler it hands to the data sources (its page sizes are read through
// MediaHandlerAccess). DataModelFeatureServices implements it.
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/KqCoreApi.h"

class EventObserverManager;
class FeatureChangeId;
class IObserver;
class MediaHandler;
class SettingIdWithContext;
class SettingsInstanceId;

class KQCORE_API ICapabilitiesManagerServices {
public:
    virtual ~ICapabilitiesManagerServices();
    virtual EventObserverManager& GetEventObserverManagerRef() = 0;
    // Delivers the feature changes held for observers of a priority.
    virtual void NotifyObservers() = 0;
    virtual void RegisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                  const SettingIdWithContext& setting, const FeatureChangeId& change,
                                  unsigned priority) = 0;
    virtual void UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                    const SettingIdWithContext& setting, const FeatureChangeId& change,
                                    unsigned priority) = 0;
    // The contexts in which the capabilities support the feature.
    virtual void GetAllSupportedContextsForFeature(const FeatureId& feature,
                                                   std::vector<FeatureIdWithContext>& out) = 0;
    virtual MediaHandler& GetMediaHandlerRef() = 0;
};
