#include "uicomponent/framework/UIDoNotShowProcessor.h"

#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "environment/User.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace {
constexpr unsigned kDoNotShowOrderKey = 26017;

FeatureIdWithContext DoNotShowFeature() {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(FeatureIds::kZdrvPrivUiDoNotShowAgain)));
    return path;
}
}  // namespace

UIDoNotShowProcessor::UIDoNotShowProcessor(FeatureServices& features)
    : m_features(features), m_registered(false), m_dialog(0) {}

UIDoNotShowProcessor::~UIDoNotShowProcessor() = default;

void UIDoNotShowProcessor::initialize() {
    m_features.RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), DoNotShowFeature(),
                                kDoNotShowOrderKey);
    m_registered = true;
}

CZString UIDoNotShowProcessor::getKey() const {
    CZString key;
    key.Format(u"ShowDialog%d", m_dialog);
    return key;
}

CZString UIDoNotShowProcessor::getPath() const {
    const CZString printer = UIDataDrivenStringGenerator::PrinterNameOf(m_features);
    return printer.IsEmpty() ? CZString() : ZelorUtilities::ConvertPrinterNameToRegistryKey(printer, nullptr);
}

bool UIDoNotShowProcessor::shouldShowDialog(DialogId id) {
    if (!m_registered) initialize();
    m_dialog = id;
    bool show = true;
    try {
        const CZString path = getPath();
        if (!path.IsEmpty()) show = User(CZString(u"PrinterDriver")).GetUserDataBooleanFromRegistry(path, getKey(), true, true);
    } catch (const ZelorException&) {
        show = true;
    }
    if (show) m_features.GetBooleanFeature(DoNotShowFeature()).SetValue(false);
    return show;
}

void UIDoNotShowProcessor::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (bundle == nullptr) return;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        if (dynamic_cast<const FeatureChangeNotification*>(&it.GetNext()) == nullptr) continue;
        bool suppressed = false;
        m_features.GetBooleanFeature(DoNotShowFeature()).GetValue(suppressed);
        try {
            const CZString path = getPath();
            if (!path.IsEmpty()) {
                User(CZString(u"PrinterDriver")).StoreUserDataBooleanInRegistry(path, getKey(), false, !suppressed, true);
            }
        } catch (const ZelorException&) {
            // The stored answer keeps its old state.
        }
    }
}
