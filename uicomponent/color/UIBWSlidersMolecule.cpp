#include "uicomponent/color/UIBWSlidersMolecule.h"

#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr int kSlidersLightness = 120, kSlidersDarkness = 152;
}  // namespace

UIBWSlidersMolecule::UIBWSlidersMolecule(const _UIMoleculeInitStruct& init) : UICompositeMolecule(init) {}

UIMolecule* UIBWSlidersMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UIBWSlidersMolecule(init); }

FeatureIdWithContext UIBWSlidersMolecule::member(int feature) const {
    FeatureIdWithContext path = m_features.GetFeatureIdWithContextRef();
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

int UIBWSlidersMolecule::getAvailability() {
    ValueId capability;
    m_featureServices->GetOptionFeature(member(FeatureIds::kZdrvColorcapability))
        .GetValue(capability, FeatureRef::UFAE_NO_ASSERT);
    if (capability.GetValueEnum() == ValueIds::kZdrvColorcapability_DrvColorcapColor) return 0;
    for (int feature : {kSlidersLightness, kSlidersDarkness}) {
        if (m_featureServices->IsFeatureSupported(member(feature), true)) return 1;
    }
    return 0;
}
