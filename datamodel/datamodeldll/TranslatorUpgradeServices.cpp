/*
 * Keeps one version stamp per document kind and queues upgrade notifications until a notify call
 * moves them, in order, to the delivered list.
 */
#include "datamodel/datamodeldll/TranslatorUpgradeServices.h"

TranslatorUpgradeServices::~TranslatorUpgradeServices() = default;

void TranslatorUpgradeServices::SetImportedVersion(DriverVersionAttributes::KindOfDriverDataEnum kind,
                                                   const DriverVersionAttributes& version) {
    // emplace leaves an existing key alone, so without the erase a second stamp of the same kind
    // would be dropped.
    m_versions.erase(kind);
    m_versions.emplace(kind, version);
}

const DriverVersionAttributes& TranslatorUpgradeServices::GetImportedVersion(
    DriverVersionAttributes::KindOfDriverDataEnum kind) const {
    // Static, because the caller gets a reference that has to outlive this call.
    static const DriverVersionAttributes kNone(DriverVersionAttributes::KODD_ANY);
    std::map<int, DriverVersionAttributes>::const_iterator found = m_versions.find(kind);
    return found == m_versions.end() ? kNone : found->second;
}

void TranslatorUpgradeServices::AddUpgradeNotification(const std::vector<PathPtr>& settings,
                                                       const SettingsInstanceId& instance) {
    m_pending.push_back(Notification{instance, settings});
}

void TranslatorUpgradeServices::NotifyUpgradeObservers() {
    for (Notification& notification : m_pending) m_delivered.push_back(std::move(notification));
    m_pending.clear();
}
