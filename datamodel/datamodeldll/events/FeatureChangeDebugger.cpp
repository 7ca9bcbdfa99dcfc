#include "datamodel/datamodeldll/events/FeatureChangeDebugger.h"

#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"

using namespace DataModelIds;

FeatureChangeDebugger::FeatureChangeDebugger(DataModelFeatureServices& services)
    : m_services(services), m_stack(UtilitiesDllPerThreadStorage::GetExecutionContextStack()) {}

FeatureChangeDebugger::~FeatureChangeDebugger() = default;

void FeatureChangeDebugger::ProcessNotification(const INotification& notification, unsigned priority) {
    const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&notification);
    if (!change) {
        if (const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification))
            for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();)
                ProcessNotification(it.GetNext(), priority);
        return;
    }
    const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
    const bool traced = instance == SETTINGS_CURRENT || instance == SETTINGS_DEFAULT ||
                        instance == SETTINGS_SUPPLEMENTAL_DEFAULT || instance == SETTINGS_PRINTER_DEFAULT ||
                        instance == SETTINGS_CAPABILITIES;
    const SettingIdWithContext& setting = change->GetSettingIdWithContext();
    if (!traced || setting.GetSettingIdType() != AttributeId::AIDE_FEATURE) return;
    CZString message;
    message.Format(u"Change to %s. ", setting.GetDumpDisplayString(true).c_str());
    m_stack.Dump(message, CZString(u"FeatureChangeDebugger: "), true, kCategoryMask);
}
