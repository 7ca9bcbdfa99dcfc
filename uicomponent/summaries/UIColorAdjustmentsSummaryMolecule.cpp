/*
 * Empties a summary text when a ready-made adjustment set replaces the custom one, and leaves the
 * rest of the text's upkeep to the base class. Registration adds an observer for the set to those
 * of the base class, and ProcessNotification picks out the changes it handles itself. A
 * notification in which it handles nothing goes on to the base class unchanged.
 */
#include "uicomponent/summaries/UIColorAdjustmentsSummaryMolecule.h"

#include "uicomponent/molecules/UINumberFeatureState.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/ground/ValueIds.h"
#include "datamodel/ground/FeatureIds.h"

namespace {
constexpr unsigned kAdjustmentsSummaryOrderKey = 26017;
constexpr int kAdjustmentsSummarySet = FeatureIds::kColorAdjustmentSet;  // "zdrv-color-adjustment-set"

FeatureIdWithContext AdjustmentsSummarySet() {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(kAdjustmentsSummarySet)));
    return path;
}
}  // namespace

UIColorAdjustmentsSummaryMolecule::UIColorAdjustmentsSummaryMolecule(const _UIMoleculeInitStruct& init)
    : UISummaryMolecule(init) {}

UIMolecule* UIColorAdjustmentsSummaryMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIColorAdjustmentsSummaryMolecule(init);
}

// The clearing comes after the base class has registered, so that it also empties any text set
// during that step. hasOwnFeature guards the reads of the own feature, and a read-only molecule is
// cleared without asking for the disabled state.
void UIColorAdjustmentsSummaryMolecule::registerForNotifications() {
    m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), AdjustmentsSummarySet(),
                                        kAdjustmentsSummaryOrderKey);
    UISummaryMolecule::registerForNotifications();
    if (hasOwnFeature() && (m_readOnly || UINumberFeatureState(*m_featureServices, getOwnFeature()).isDisabled())) {
        clearText();
    }
}

// Instance, feature and order key repeat those of the registration; change them in both places
// together.
void UIColorAdjustmentsSummaryMolecule::unregisterForNotifications() {
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY),
                                          AdjustmentsSummarySet(), kAdjustmentsSummaryOrderKey);
    UISummaryMolecule::unregisterForNotifications();
}

void UIColorAdjustmentsSummaryMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    // One notification can carry several changes. A single handled one is enough to keep the whole
    // notification from the base class.
    bool handled = false;
    for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        const int kind = change->GetFeatureChangeId().GetFeatureChangeEnum();
        if (instance == DataModelIds::SETTINGS_CURRENT && kind == DataModelIds::FEAT_CHANGE_VALUE_CHANGED &&
            change->GetSettingIdWithContext() == AdjustmentsSummarySet()) {
            ValueId set;
            m_featureServices->GetOptionFeature(AdjustmentsSummarySet()).GetValue(set, FeatureRef::UFAE_NO_ASSERT);
            // When the custom set is chosen the text stays and handled is not set by this change,
            // so the base class can still react to it.
            if (set.GetValueEnum() != ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection) {
                clearText();
                handled = true;
            }
        } else if (instance == DataModelIds::SETTINGS_CAPABILITIES && kind == DataModelIds::FEAT_CHANGE_STATE_CHANGED &&
                   hasOwnFeature() && change->GetSettingIdWithContext() == getOwnFeature()) {
            updateState();
            handled = true;
        }
    }
    if (!handled) UISummaryMolecule::ProcessNotification(notification, priority);
}
