/*
 * Writes the image shift as one line a side, each built by sideLine from an X and a Y feature
 * number, and for the dialog the paper size and the sides instead.
 */
#include "uicomponent/summaries/UIImageShiftSummaryGenerators.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/summaries/UISummaryTextHelper.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

constexpr int kShiftX1 = 95, kShiftY1 = 96, kShiftX2 = 97, kShiftY2 = 98;
constexpr int kShiftXText = 40252, kShiftYText = 40253;

}  // namespace

CZString UIImageShiftSummaryGenerator::sideLine(int x, int y) const {
    const UISummaryTextHelper helper(summaryData, featureServices, stringGenerator, context);
    const UIFeatureObserverData* entry = summaryData->findFeature(x, context);
    // The X entry names the whole line. Without an entry the label stays empty, but both amounts
    // are still written.
    const CZString label = entry != nullptr ? entry->getLabel() : CZString();
    return label + u":    " + TextResourceLoader::LoadStringW(kShiftXText) + u" " +
           helper.shiftAmountText(inContext(x)) + u",  " + TextResourceLoader::LoadStringW(kShiftYText) + u" " +
           helper.shiftAmountText(inContext(y));
}

CZString UIImageShiftSummaryGenerator::generate() {
    if (optionValue(inContext(FeatureIds::kZdrvImageShiftOptions)) == DataModelIds::VALUE_ANY) return defaultText();
    CZString text = sideLine(kShiftX1, kShiftY1) + kLineBreak;
    // Any value but one-sided brings the second side, an unset one included.
    if (optionValue(inContext(FeatureIds::kSides)) != ValueIds::kSides_OneSided) text += sideLine(kShiftX2, kShiftY2);
    return text;
}

CZString UIImageShiftDlgSummaryGenerator::generate() {
    CZString text;
    // The size is read three levels down, and the order of the pushes is the path: effective
    // collection, media collection, size option.
    FeatureIdWithContext size = inContext(FeatureIds::kZdrvEffectiveCol);
    size.PushFeature(FeatureId(FeatureIds::kMediaCol)).PushFeature(FeatureId(FeatureIds::kZdrvMediaSizeOption));
    appendLabelledPageSizeLine(text, size, CZString());
    appendLabelledOptionLine(text, inContext(FeatureIds::kSides), CZString());
    return text;
}
