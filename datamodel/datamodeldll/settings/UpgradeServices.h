#pragma once
// UpgradeServices: what upgrade observers see of the upgrade of imported
// data: the stamp of this build's own data, the stamp of the data being
// imported (null outside an import), and the registrations for the
// notifications that features were imported (22006) and for the event that
// imported data is ready for upgrade (21020). TranslatorUpgradeServices
// implements it.
#include "datamodel/datamodeldll/settings/DriverVersionAttributes.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/ground/SharedPtr.h"

class IObserver;
class SettingIdWithContext;

class KQCORE_API UpgradeServices {
public:
    virtual ~UpgradeServices();
    virtual const DriverVersionAttributes& GetOwnDriverVersionAttributes() const = 0;
    virtual DriverVersionAttributes& GetOwnDriverVersionAttributes() = 0;
    // Null (Get() answers null) when no import is under way.
    virtual SharedPtr<DriverVersionAttributes> GetImportedDriverVersionAttributes() const = 0;
    virtual SharedPtr<DriverVersionAttributes> GetImportedDriverVersionAttributes() = 0;
    // Only for SETTINGS_CURRENT and SETTINGS_DEFAULT; other instances are
    // ignored. The setting is copied.
    virtual void RegisterUpgradeObserver(IObserver& observer, const SettingsInstanceId& instance,
                                         const SettingIdWithContext& setting, unsigned priority) = 0;
    virtual void UnregisterUpgradeObserver(IObserver& observer, const SettingsInstanceId& instance,
                                           const SettingIdWithContext& setting, unsigned priority) = 0;
    virtual void RegisterForUpgradeEvent(IObserver& observer, unsigned priority) = 0;
    virtual void UnregisterForUpgradeEvent(IObserver& observer, unsigned priority) = 0;
    virtual void Dump() const = 0;
};
