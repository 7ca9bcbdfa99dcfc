#include "uicomponent/UIDataDrivenStringGenerator.h"

#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"

namespace {
constexpr int kPrinterNameFeature = 255;  // "zdrv-printer-name"
}  // namespace

UIDataDrivenStringGenerator::UIDataDrivenStringGenerator(FeatureServices& features, ProductStringLoader*,
                                                         ProductData*)
    : m_features(features) {}

UIDataDrivenStringGenerator::~UIDataDrivenStringGenerator() = default;

CZString UIDataDrivenStringGenerator::getPrinterName() const { return PrinterNameOf(m_features); }

CZString UIDataDrivenStringGenerator::PrinterNameOf(FeatureServices& features) {
    FeatureIdWithContext name;
    name.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(kPrinterNameFeature)));
    ValueId value;
    if (!features.GetOptionFeature(name).GetValue(value, FeatureRef::UFAE_NO_ASSERT) || value == ValueId()) return CZString();
    return value.GetDisplayString();
}

CZString UIDataDrivenStringGenerator::generateString(const ListOfFeaturesRef&, const CZString&, int, int,
                                                     const CZString& defaultText) {
    return defaultText;
}
