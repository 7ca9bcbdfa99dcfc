/*
 * Builds the display strings a summary shows for the media coating and for one image-shift length.
 * Both methods read option values through the feature services; the coating text also takes its
 * label from the summary definition and its wording from the string generator. Sides and coating
 * are read from the feature list passed in, while the definition lookup and the shift units use
 * the context kept by the constructor. The three pointers are borrowed, never deleted here, and
 * must stay valid as long as the object is used.
 */
#include "uicomponent/summaries/UISummaryTextHelper.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/ValueIds.h"

namespace {

constexpr int kHelperSidesCoated = 443, kHelperCoating = 444, kHelperShiftUnits = 432;
constexpr int kHelperMillimetres = 7491;
constexpr int kHelperUncoatedText = 10176, kHelperOneSideText = 10177, kHelperBothSidesText = 10178;
constexpr int kHelperMillimetreText = 164, kHelperInchText = 11002;
constexpr double kHelperRounding = 0.499999;

}  // namespace

UISummaryTextHelper::UISummaryTextHelper(const UISummaryControlData* summaryData, FeatureServices* featureServices,
                                         UIDataDrivenStringGenerator* stringGenerator, ListOfFeaturesRef context)
    : m_summaryData(summaryData), m_featureServices(featureServices), m_stringGenerator(stringGenerator),
      m_context(std::move(context)) {}

CZString UISummaryTextHelper::coatingText(const ListOfFeaturesRef& list) const {
    const int sides = m_featureServices->GetOptionFeature(UIData::makeDataModelFeatureContext(kHelperSidesCoated, list))
                          .GetValue()
                          .GetValueEnum();
    if (sides == DataModelIds::VALUE_ANY) return CZString();
    if (sides == ValueIds::kZdrvMediaSidesCoated_Uncoated) return TextResourceLoader::LoadStringW(kHelperUncoatedText);
    CZString sidesText;
    if (sides == ValueIds::kZdrvMediaSidesCoated_OneSided)
        sidesText = TextResourceLoader::LoadStringW(kHelperOneSideText);
    if (sides == ValueIds::kZdrvMediaSidesCoated_TwoSided)
        sidesText = TextResourceLoader::LoadStringW(kHelperBothSidesText);
    const FeatureIdWithContext coating = UIData::makeDataModelFeatureContext(kHelperCoating, list);
    const DataModelIds::tagValueEnum value = m_featureServices->GetOptionFeature(coating).GetValue().GetValueEnum();
    // The label comes from the summary definition, so a definition without an entry for the
    // coating gives an empty text even for coated media. The uncoated text above needs no entry.
    const UIFeatureObserverData* entry = m_summaryData->findFeature(kHelperCoating, m_context);
    if (entry == nullptr) return CZString();
    CZString label = entry->getLabel();
    if (label.IsEmpty()) label = coating.GetFeatureId().GetUniqueName();
    // The entry's own wording for the value comes first; the generator's general text is used only
    // when that is empty.
    CZString valueText = m_stringGenerator->getValueString(m_context, entry, value);
    if (valueText.IsEmpty()) valueText = m_stringGenerator->valueText(value);
    return label + u": " + valueText + u" - " + sidesText;
}

CZString UISummaryTextHelper::shiftAmountText(const FeatureIdWithContext& length) const {
    // The units are read under m_context, not under the path of the length itself.
    const int units =
        m_featureServices->GetOptionFeature(UIData::makeDataModelFeatureContext(kHelperShiftUnits, m_context))
            .GetValue()
            .GetValueEnum();
    Dimension amount;
    m_featureServices->GetDimensionFeature(length).GetValue(amount);
    if (units == kHelperMillimetres)
        return amount.GetStringValue(Dimension::MILLIMETERS, 1, kHelperRounding, false, true) +
               TextResourceLoader::LoadStringW(kHelperMillimetreText);
    // Each units value other than kHelperMillimetres, an unset one included, ends up here in
    // inches.
    return amount.GetStringValue(Dimension::INCHES, 2, kHelperRounding, false, true) +
           TextResourceLoader::LoadStringW(kHelperInchText);
}
