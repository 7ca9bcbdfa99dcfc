/*
 * Extends the radio button molecule by one step in the constructor: dropsNone looks at the
 * driver's PDL and, where that does not settle it, at the printer controller family. A true answer
 * takes the none entry out of the column.
 */
#include "uicomponent/molecules/UIDisplayColorCorrectionRadioMolecule.h"

#include "uicomponent/datalayer/UIData.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr int kCorrectionControllerFamily = 285;
constexpr int kCorrectionPdlPostScript = 7363;
}  // namespace

UIDisplayColorCorrectionRadioMolecule::UIDisplayColorCorrectionRadioMolecule(const _UIMoleculeInitStruct& init)
    : UIRadioButtonMolecule(init) {
    // Runs in the constructor body, after the base class has been constructed and there are
    // entries to remove.
    if (dropsNone()) removeEntry(ValueIds::kUndefinedSourceRgbImages_None);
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
    const int pdl = valueOf(FeatureIds::kZdrvDriverPdl);
    if (pdl == kCorrectionPdlPostScript) return true;
    // The controller family is read just for these two languages. PCL on another family keeps the
    // entry, and so does a language not named here.
    if (pdl == ValueIds::kZdrvDriverPdl_PdlPclxl || pdl == ValueIds::kZdrvDriverPdl_PdlPcl5) {
        return valueOf(kCorrectionControllerFamily) == ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta;
    }
    return false;
}
