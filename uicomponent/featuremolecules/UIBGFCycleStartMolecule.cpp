#include "uicomponent/featuremolecules/UIBGFCycleStartMolecule.h"

#include "uicomponent/molecules/UINumberFeatureState.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr unsigned kCycleOrderKey = 26017;

DataModelIds::tagFeatureEnum CycleFeature(int feature) { return static_cast<DataModelIds::tagFeatureEnum>(feature); }
}  // namespace

UIBGFCycleStartMolecule::UIBGFCycleStartMolecule(const _UIMoleculeInitStruct& init) : UICompositeMolecule(init) {}

UIBGFCycleStartMolecule::~UIBGFCycleStartMolecule() = default;

UIMolecule* UIBGFCycleStartMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIBGFCycleStartMolecule(init);
}

FeatureIdWithContext UIBGFCycleStartMolecule::member(int feature) const {
    FeatureIdWithContext path = m_features.GetFeatureIdWithContextRef();
    path.PushFeature(FeatureId(CycleFeature(feature)));
    return path;
}

// 74 in the first entry of 206.
FeatureIdWithContext UIBGFCycleStartMolecule::formCycleStart() const {
    FeatureIdWithContext path = m_features.GetFeatureIdWithContextRef();
    path.PushFeature(FeatureId(CycleFeature(FeatureIds::kFormsCol)), ListOfValuesItemId(0));
    path.PushFeature(FeatureId(CycleFeature(FeatureIds::kFormCycleStart)));
    return path;
}

int UIBGFCycleStartMolecule::applyFormPages() {
    ValueId value;
    m_featureServices->GetOptionFeature(member(FeatureIds::kZdrvApplyFormPages))
        .GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value.GetValueEnum();
}

void UIBGFCycleStartMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    if (std::unique_ptr<FeatureRef> forms = m_featureServices->GetFeature(member(FeatureIds::kFormsCol)))
        forms->SetIsSpecified(true);
    IntegerFeatureRef cycleStart = m_featureServices->GetIntegerFeature(formCycleStart());
    switch (applyFormPages()) {
        case ValueIds::kZdrvApplyFormPages_ApplyThrougoutJob: cycleStart.SetValue(1); break;
        case ValueIds::kZdrvApplyFormPages_ApplyOnce: cycleStart.SetValue(0); break;
        case ValueIds::kZdrvApplyFormPages_ApplyOnceThenRepeat: {
            int lower = 0, upper = 0;
            if (!UINumberFeatureState::DeclaredIntegerRange(
                    *m_featureServices, member(FeatureIds::kZdrvPrivUiFormCycleStart), lower, upper)) {
                lower = upper = 0;
            }
            int value = 0;
            cycleStart.GetValue(value);
            // Above the range too: the lower bound.
            if (value < lower || value > upper) value = lower;
            m_featureServices->GetIntegerFeature(member(FeatureIds::kZdrvPrivUiFormCycleStart)).SetValue(value);
            break;
        }
        default:
            break;
    }
    UICompositeMolecule::initialize(dialog, font, boldFont, toolTips);
}

void UIBGFCycleStartMolecule::syncFormCycleStart() {
    IntegerFeatureRef cycleStart = m_featureServices->GetIntegerFeature(formCycleStart());
    switch (applyFormPages()) {
        case ValueIds::kZdrvApplyFormPages_ApplyThrougoutJob: cycleStart.SetValue(1); break;
        case ValueIds::kZdrvApplyFormPages_ApplyOnce: cycleStart.SetValue(0); break;
        case ValueIds::kZdrvApplyFormPages_ApplyOnceThenRepeat: {
            int value = 0;
            m_featureServices->GetIntegerFeature(member(FeatureIds::kZdrvPrivUiFormCycleStart)).GetValue(value);
            cycleStart.SetValue(value);
            break;
        }
        default:
            break;
    }
}

void UIBGFCycleStartMolecule::registerForNotifications() {
    UICompositeMolecule::registerForNotifications();
    for (int feature : {FeatureIds::kZdrvApplyFormPages, FeatureIds::kZdrvPrivUiFormCycleStart}) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), member(feature),
                                            kCycleOrderKey);
    }
    syncFormCycleStart();
}

void UIBGFCycleStartMolecule::unregisterForNotifications() {
    UICompositeMolecule::unregisterForNotifications();
    for (int feature : {FeatureIds::kZdrvApplyFormPages, FeatureIds::kZdrvPrivUiFormCycleStart}) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                              member(feature), kCycleOrderKey);
    }
}

void UIBGFCycleStartMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (UINumberFeatureState::HasChange(notification, DataModelIds::SETTINGS_CURRENT, 0)) syncFormCycleStart();
}
