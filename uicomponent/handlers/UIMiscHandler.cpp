#include "uicomponent/handlers/UIMiscHandler.h"
#include <memory>
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "uicomponent/handlers/UIRuleHandler.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace misc {
const unsigned kMiscPriority = 26017;
}  // namespace misc
}  // namespace

using namespace misc;

UIMiscHandler::~UIMiscHandler() = default;

void UIMiscHandler::initialize(ListOfFeaturesRef, FeatureServices* featureServices) {
    m_pFeatureServices = featureServices;
    m_pFeatureServices->RegisterObserver(*this, SETTINGS_ANY, UIRuleHandler::atJob(FeatureIds::kSides), kMiscPriority);
    updateDuplexOneSidedAndDisabled();
}

void UIMiscHandler::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle || !m_pFeatureServices) return;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (change && change->GetSettingIdWithContext().GetSetting().GetFeatureEnum() == FeatureIds::kSides)
            updateDuplexOneSidedAndDisabled();
    }
}

void UIMiscHandler::updateDuplexOneSidedAndDisabled() {
    OptionFeatureRef sides = m_pFeatureServices->GetOptionFeature(UIRuleHandler::atJob(FeatureIds::kSides));
    std::unique_ptr<CapabilitiesNode> node = sides.GetCapabilities();
    const bool locked = node && node->GetInterpretedState().IsDisabled() &&
                        sides.GetValue().GetValueEnum() == ValueIds::kSides_OneSided;
    m_pFeatureServices->GetBooleanFeature(UIRuleHandler::atJob(FeatureIds::kZdrvPrivUiDuplexOneSidedAndDisabled))
        .SetValue(locked);
}
