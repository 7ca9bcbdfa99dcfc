#include "uicomponent/finishing/UIStaplePositionHandler.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "utilities/observermanager/NotificationBundle.h"

using namespace DataModelIds;

namespace staple_position_handler {
enum : int {
    kOrientation = 3, kMediaSizeOption = 168, kPageLayout = 215, kBooklet = 216, kSimpleStaple = 314,
    kEffectiveCol = 477, kStaplePosition = 661,
    kNoValue = 5001, kPortrait = 5010, kLandscape = 5011, kTwoUp = 7241, kSixUp = 7243,
    kLetter = 6430, kA4 = 6436, kB5 = 6455,
    kSimple20 = 8061, kSimple2002 = 8066, kFront = 9500, kRear = 9501,
    kMoleculePriority = 26017,
};

FeatureId Feature(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
FeatureIdWithContext Job(int n) { return FeatureIdWithContext(Feature(n)); }
FeatureIdWithContext EffectiveSize() {
    FeatureIdWithContext path;
    path.PushFeature(Feature(kEffectiveCol)).PushFeature(Feature(kMediaSizeOption));
    return path;
}
}  // namespace staple_position_handler
namespace sph = staple_position_handler;

UIStaplePositionHandler::~UIStaplePositionHandler() = default;

void UIStaplePositionHandler::attach(FeatureServices& services) {
    m_featureServices = &services;
    const FeatureIdWithContext watched[] = {sph::EffectiveSize(), sph::Job(sph::kPageLayout), sph::Job(sph::kBooklet),
                                            sph::Job(sph::kOrientation), sph::Job(sph::kSimpleStaple)};
    for (const FeatureIdWithContext& setting : watched)
        services.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), setting,
                                  FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), sph::kMoleculePriority);
}

void UIStaplePositionHandler::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle || !m_featureServices) return;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        switch (static_cast<int>(change->GetSettingIdWithContext().GetSetting().GetFeatureEnum())) {
        case sph::kOrientation:
        case sph::kMediaSizeOption:
        case sph::kPageLayout:
        case sph::kBooklet:
        case sph::kSimpleStaple: updateStaplePosition(); break;
        default:
            break;
        }
    }
}

int UIStaplePositionHandler::option(int feature) const {
    return m_featureServices->GetOptionFeature(sph::Job(feature)).GetValue().GetValueEnum();
}

tagValueEnum UIStaplePositionHandler::computeStaplePosition() const {
    int orientation = option(sph::kOrientation);
    const int layout = option(sph::kPageLayout);
    bool booklet = false;
    if (!m_featureServices->GetBooleanFeature(sph::Job(sph::kBooklet)).GetValue(booklet)) booklet = false;
    if (layout == sph::kTwoUp || layout == sph::kSixUp || booklet)
        orientation = orientation == sph::kPortrait ? sph::kLandscape : sph::kPortrait;
    const int size = m_featureServices->GetOptionFeature(sph::EffectiveSize()).GetValue().GetValueEnum();
    const bool cornerFront = size == sph::kLetter || size == sph::kA4 || size == sph::kB5;
    const bool portrait = orientation == sph::kPortrait;
    return static_cast<tagValueEnum>(cornerFront == portrait ? sph::kFront : sph::kRear);
}

tagValueEnum UIStaplePositionHandler::getSimpleStapleValue() const {
    return static_cast<tagValueEnum>(computeStaplePosition() == option(sph::kStaplePosition) ? sph::kSimple20
                                                                                             : sph::kSimple2002);
}

void UIStaplePositionHandler::updateStaplePosition() {
    const int staple = option(sph::kSimpleStaple);
    if (staple == sph::kSimple2002) return;
    const int position = staple == sph::kSimple20 ? computeStaplePosition() : sph::kNoValue;
    m_featureServices->GetOptionFeature(sph::Job(sph::kStaplePosition))
        .SetValue(ValueId(static_cast<tagValueEnum>(position)), true, false);
}
