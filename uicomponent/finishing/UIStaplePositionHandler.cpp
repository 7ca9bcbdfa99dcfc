/*
 * Keeps the staple position setting in step with orientation, page size, layout and booklet while
 * the simple staple choice is 20. After attach, a change of a watched setting arrives in
 * ProcessNotification, which recomputes the position and writes it. In the other direction,
 * getSimpleStapleValue compares the stored position with the computed one to tell which staple
 * choice the settings stand for.
 */
#include "uicomponent/finishing/UIStaplePositionHandler.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace staple_position_handler {
enum : int {
    kMoleculePriority = 26017,
};

FeatureId Feature(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
FeatureIdWithContext Job(int n) { return FeatureIdWithContext(Feature(n)); }
// The page size is addressed as the media size inside the effective column. Observing and reading
// share this path, so the value computed from is the one being watched.
FeatureIdWithContext EffectiveSize() {
    FeatureIdWithContext path;
    path.PushFeature(Feature(FeatureIds::kZdrvEffectiveCol)).PushFeature(Feature(FeatureIds::kZdrvMediaSizeOption));
    return path;
}
}  // namespace staple_position_handler
namespace sph = staple_position_handler;

UIStaplePositionHandler::~UIStaplePositionHandler() = default;

// Must precede every other call, as the option reads use the services pointer unchecked. The
// staple position itself is not among the watched settings, so writing it does not trigger another
// update. Nothing is computed here; the first update follows the first change.
void UIStaplePositionHandler::attach(FeatureServices& services) {
    m_featureServices = &services;
    const FeatureIdWithContext watched[] = {
        sph::EffectiveSize(), sph::Job(FeatureIds::kZdrvPageLayout), sph::Job(FeatureIds::kZdrvBooklet),
        sph::Job(FeatureIds::kZdrvMsOrientation), sph::Job(FeatureIds::kZdrvUiFinshingSimpleStaple)};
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
        // Only the innermost feature is compared, so a change of the effective size arrives as the
        // media size option.
        switch (static_cast<int>(change->GetSettingIdWithContext().GetSetting().GetFeatureEnum())) {
            case FeatureIds::kZdrvMsOrientation:
            case FeatureIds::kZdrvMediaSizeOption:
            case FeatureIds::kZdrvPageLayout:
            case FeatureIds::kZdrvBooklet:
            case FeatureIds::kZdrvUiFinshingSimpleStaple: updateStaplePosition(); break;
            default: break;
        }
    }
}

int UIStaplePositionHandler::option(int feature) const {
    return m_featureServices->GetOptionFeature(sph::Job(feature)).GetValue().GetValueEnum();
}

// Letter, A4 and B5 staple at the front in portrait and at the rear in landscape; other sizes do
// the reverse. Letter in portrait gives front, and the same job as 2-up is turned to landscape and
// gives rear.
tagValueEnum UIStaplePositionHandler::computeStaplePosition() const {
    int orientation = option(FeatureIds::kZdrvMsOrientation);
    const int layout = option(FeatureIds::kZdrvPageLayout);
    bool booklet = false;
    // A failed read counts as no booklet.
    if (!m_featureServices->GetBooleanFeature(sph::Job(FeatureIds::kZdrvBooklet)).GetValue(booklet)) booklet = false;
    // These layouts turn the page, so the orientation is swapped once, even if 2-up and booklet
    // are both set. Any value other than portrait is treated as landscape.
    if (layout == ValueIds::kZdrvPageLayout_2Up || layout == ValueIds::kZdrvPageLayout_6Up || booklet)
        orientation = orientation == ValueIds::kZdrvMsOrientation_MsPortrait ? ValueIds::kZdrvMsOrientation_MsLandscape
                                                                             : ValueIds::kZdrvMsOrientation_MsPortrait;
    const int size = m_featureServices->GetOptionFeature(sph::EffectiveSize()).GetValue().GetValueEnum();
    const bool cornerFront = size == ValueIds::kZdrvMediaSizeOption_NaLetter ||
                             size == ValueIds::kZdrvMediaSizeOption_IsoA4 ||
                             size == ValueIds::kZdrvMediaSizeOption_IsoB5;
    const bool portrait = orientation == ValueIds::kZdrvMsOrientation_MsPortrait;
    return static_cast<tagValueEnum>(cornerFront == portrait ? ValueIds::kZdrvStaplePosition_ZdrvStaplePositionFront
                                                             : ValueIds::kZdrvStaplePosition_ZdrvStaplePositionRear);
}

// Gives 20 if the stored position is the computed one and 2002 for anything else. With Letter in
// portrait the computed position is front, so a stored rear position yields 2002.
tagValueEnum UIStaplePositionHandler::getSimpleStapleValue() const {
    return static_cast<tagValueEnum>(computeStaplePosition() == option(FeatureIds::kZdrvStaplePosition)
                                         ? ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_20
                                         : ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_2002);
}

void UIStaplePositionHandler::updateStaplePosition() {
    const int staple = option(FeatureIds::kZdrvUiFinshingSimpleStaple);
    // 2002 means the position is deliberately independent of the page, so it must not be
    // overwritten. For 20 the computed position is written, and for any other choice, such as 28,
    // the position becomes unspecified.
    if (staple == ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_2002) return;
    const int position =
        staple == ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_20 ? computeStaplePosition() : ValueIds::kAny_Unspecified;
    m_featureServices->GetOptionFeature(sph::Job(FeatureIds::kZdrvStaplePosition))
        .SetValue(ValueId(static_cast<tagValueEnum>(position)), true, false);
}
