/*
 * Builds the short summary texts, each generate returning one plain string. The single value and
 * the form name are read through the feature services at the time of the call, and the
 * saved-settings text is taken as the saved-settings menu button left it in the data model. Texts
 * are built on demand, with no result kept between calls.
 */
#include "uicomponent/summaries/UISmallSummaryGenerators.h"

#include <memory>
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

constexpr int kSmallMixedSizesText = 31584;
constexpr int kSmallNoFormText = 201;

FeatureId SmallFeature(int feature) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)); }

}  // namespace

// Uses the first entry of the definition and ignores the others; a definition without entries
// gives an empty text. Page sizes take their own branches, as they are worded by
// appendPageSizeValueLine or, for mixed sizes, by a fixed text.
CZString UISingleValueSummaryGenerator::generate() {
    CZString text;
    if (summaryData->getFeatures().empty()) return text;
    const FeatureIdWithContext feature = summaryData->getFeatures().front()->getFeatureIdWithContext(context);
    const int number = static_cast<int>(feature.GetFeatureId().GetFeatureEnum());
    if (number != FeatureIds::kZdrvMediaSizeOption && number != FeatureIds::kZdrvLanfaxCoversheetMediaSize) {
        appendOptionValueLine(text, feature, true, CZString());
    } else if (optionValue(feature) == ValueIds::kZdrvMediaSizeOption_MixedSizes) {
        // The full path of the application's paper size. Mixed sizes there read as text 31584,
        // while the same value on another path, such as a cover sheet's, shows its display string.
        FeatureIdWithContext application;
        application.PushFeature(SmallFeature(FeatureIds::kZdrvApplicationCol))
            .PushFeature(SmallFeature(FeatureIds::kMediaCol))
            .PushFeature(SmallFeature(FeatureIds::kZdrvMediaSizeOption));
        text = feature == application ? TextResourceLoader::LoadStringW(kSmallMixedSizesText)
                                      : ValueId(ValueIds::kZdrvMediaSizeOption_MixedSizes).GetDisplayString();
    } else {
        appendPageSizeValueLine(text, feature, false, CZString());
    }
    // The line helpers may end the text with a line break of two characters. One such break is
    // removed, and a text shorter than two characters is left alone.
    const int length = text.GetLength();
    if (length >= 2 && text.Right(2) == CZString(kLineBreak)) text = text.Left(length - 2);
    return text;
}

CZString UISavedSettingsSummaryGenerator::generate() {
    CZString text;
    featureServices->GetStringFeature(inContext(FeatureIds::kZdrvPrivUiSavedSettingString)).GetValue(text);
    return text;
}

CZString UIFormNameSummaryGenerator::generate() {
    CZString text;
    FeatureIdWithContext list, item;
    list.PushFeature(SmallFeature(FeatureIds::kFormsCol));
    item.PushFeature(SmallFeature(FeatureIds::kFormsCol), ListOfValuesItemId(0));
    std::unique_ptr<FeatureRef> listRef = featureServices->GetFeature(list);
    std::unique_ptr<FeatureRef> itemRef = featureServices->GetFeature(item);
    // The name is read when both the forms list and its first item, index 0, exist and are
    // specified. Otherwise the text stays empty and falls through to text 201, as does an empty
    // name.
    if (listRef && itemRef && listRef->IsSpecified() && itemRef->IsSpecified()) {
        FeatureIdWithContext name = inContext(FeatureIds::kFormsCol);
        name.PushFeature(SmallFeature(FeatureIds::kFormName));
        featureServices->GetStringFeature(name).GetValue(text);
    }
    if (text.IsEmpty()) text = TextResourceLoader::LoadStringW(kSmallNoFormText);
    return text;
}

UINamedPaperSummaryGenerator::UINamedPaperSummaryGenerator(const UISummaryControlData* summaryData,
                                                           FeatureServices* featureServices,
                                                           UIDataDrivenStringGenerator* stringGenerator,
                                                           ListOfFeaturesRef context)
    : UISummaryGenerator(summaryData, featureServices, stringGenerator, std::move(context)) {
    // Set here because the base constructor has run by then and cannot overwrite it.
    showUnspecified = false;
}

CZString UINamedPaperSummaryGenerator::generate() { return CZString(u"Testing"); }
