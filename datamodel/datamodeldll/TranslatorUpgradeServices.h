#pragma once
// TranslatorUpgradeServices: what the translators tell the upgrade of
// imported data: the version stamp each kind of document carried last, and
// the settings an import of outside data wrote, announced to the upgrade
// observers. A settings instance has these services when they are its
// owners' pointer. (The upgrade handlers that act on the notifications
// belong to the data-model manager.)
#include <map>
#include <vector>
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/DriverVersionAttributes.h"
#include "datamodel/datamodeldll/KqCoreApi.h"
#include "datamodel/datamodeldll/SettingsInstanceId.h"

class KQCORE_API TranslatorUpgradeServices {
public:
    using PathPtr = SetOfSettingIds::PathPtr;
    struct Notification {
        SettingsInstanceId instance;
        std::vector<PathPtr> settings;
    };

    TranslatorUpgradeServices() = default;
    TranslatorUpgradeServices(const TranslatorUpgradeServices&) = delete;
    TranslatorUpgradeServices& operator=(const TranslatorUpgradeServices&) = delete;
    virtual ~TranslatorUpgradeServices();

    virtual void SetImportedVersion(DriverVersionAttributes::KindOfDriverDataEnum kind,
                                    const DriverVersionAttributes& version);
    // Empty when no document of the kind was read.
    const DriverVersionAttributes& GetImportedVersion(DriverVersionAttributes::KindOfDriverDataEnum kind) const;

    virtual void AddUpgradeNotification(const std::vector<PathPtr>& settings, const SettingsInstanceId& instance);
    // Hands the queued notifications to the observers (here: keeps them as
    // delivered) and empties the queue.
    virtual void NotifyUpgradeObservers();
    const std::vector<Notification>& GetDeliveredNotifications() const { return m_delivered; }

private:
    std::map<int, DriverVersionAttributes> m_versions;
    std::vector<Notification> m_pending;
    std::vector<Notification> m_delivered;
};
