#include "uicomponent/UIDisplayColorCorrectionRadioMolecule.h"

#include "uicomponent/UIData.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"

namespace {
constexpr int kCorrectionDriverPdl = 231;
constexpr int kCorrectionControllerFamily = 285;
constexpr int kCorrectionPdlPostScript = 7363;
constexpr int kCorrectionPdlPclXl = 7360;
constexpr int kCorrectionPdlPcl5 = 7361;
constexpr int kCorrectionQuentaFamily = 8430;
constexpr int kCorrectionNone = 6017;
}  // namespace

UIDisplayColorCorrectionRadioMolecule::UIDisplayColorCorrectionRadioMolecule(const _UIMoleculeInitStruct& init)
    : UIRadioButtonMolecule(init) {
    if (dropsNone()) removeEntry(kCorrectionNone);
}

UIDisplayColorCorrectionRadioMolecule::~UIDisplayColorCorrectionRadioMolecule() = default;

UIMolecule* UIDisplayColorCorrectionRadioMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIDisplayColorCorrectionRadioMolecule(init);
}

bool UIDisplayColorCorrectionRadioMolecule::dropsNone() {
    const auto valueOf = [this](int feature) {
        ValueId value;
        m_featureServices->GetOptionFeature(UIData::makeDataModelFeatureContext(feature, m_features))
            .GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        return static_cast<int>(value.GetValueEnum());
    };
    const int pdl = valueOf(kCorrectionDriverPdl);
    if (pdl == kCorrectionPdlPostScript) return true;
    if (pdl == kCorrectionPdlPclXl || pdl == kCorrectionPdlPcl5) {
        return valueOf(kCorrectionControllerFamily) == kCorrectionQuentaFamily;
    }
    return false;
}
