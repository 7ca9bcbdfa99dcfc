/*
 * Describes exception pages, covers and inserts in one line of text each, driven by constant
 * tables. A table is a list of groups, a group a list of rows, and a row holds a feature path and
 * a kind. getItemText joins the groups, getGroupText the rows of a group, and getRowText resolves
 * the path below the item and picks the builder for the kind. An empty string means "nothing to
 * say" at all three levels and is dropped together with its separator. Inserts also depend on
 * insertCountText, which getInsertText sets before the table is walked.
 */
#include "uicomponent/summaries/UISpecialPagesSummaryGenerators.h"

#include <memory>
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/summaries/UISummaryTextHelper.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

// Features of the tables and of the builders (tagFeatureEnum numbers).
enum SpecialPagesFeature : int {
    kSpRgbText = 125,
    kSpCmykImages = 129,
    kSpCmykText = 131,
    kSpGrayImages = 126,
    kSpGrayText = 128,
    kSpDestinationProfile = 133,
    kSpIntentImages = 135,
    kSpIntentText = 136,
    kSpIntentGraphics = 137,
};

// Values the builders tell apart.
enum SpecialPagesValue : int {
    kSpFirstUIValueText = 10146,  // short option texts: values below it are the data model's dictionary's
};

// Texts of the descriptions.
enum SpecialPagesText : UINT {
    kSpCountText = 10078, kSpImageShiftText = 10128, kSpImageQualityText = 10146, kSpSide1Text = 10158,
    kSpSide2Text = 10159, kSpCoverPrintedText = 10161, kSpInsertMediaText = 11041, kSpCoverBlankText = 40130,
    kSpHorizontalText = 40252, kSpVerticalText = 40253, kSpColorText = 308, kSpHighlightText = 1406,
    kSpColorBalanceText = 1431,
};

// Row kinds.
enum SpecialPagesRowKind : int {
    // Selects the builder in getRowText. A new kind needs a case in that switch, since a kind
    // without one yields an empty piece.
    kSpRowValue = 0, kSpRowLabelled = 1, kSpRowInteger = 3, kSpRowShort = 5, kSpRowMediaType = 6, kSpRowPageSize = 7,
    kSpRowCoating = 8, kSpRowWeight = 9, kSpRowDrilled = 10, kSpRowImageShift = 11, kSpRowCount = 12, kSpRowCoverType = 14,
    kSpRowInsertMedia = 20,
};

// Stands between groups and also between a group's label and its first piece; the comma below
// separates pieces within a group.
constexpr const char16_t* kSpGroupSeparator = u";  ";
constexpr const char16_t* kSpPieceSeparator = u", ";
constexpr double kSpRounding = 0.499999;

// ---- The compiled-in tables ----

#define SP_PATH(name, ...) constexpr int name[] = {__VA_ARGS__}
// The path length comes from sizeof, so path must name a real array; a pointer would give a wrong
// length. Adding a step to a path then needs no change in the rows.
#define SP_ROW(path, kind) {path, static_cast<int>(sizeof path / sizeof path[0]), kind}
#define SP_ROWS(rows) rows, static_cast<int>(sizeof rows / sizeof rows[0])

// Paths run from the outermost collection to the feature itself and are relative to the special
// page. The last number has a second use: the builders look up the feature's entry in the summary
// definition with it.
SP_PATH(kSpPathMedia, FeatureIds::kMedia);
// Size and media type are read through the effective collection, whereas colour, weight, holes and
// coating come straight from the media collection of the page.
SP_PATH(kSpPathSize, FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption);
SP_PATH(kSpPathColor, FeatureIds::kMediaCol, FeatureIds::kMediaColor);
SP_PATH(kSpPathType, FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType);
SP_PATH(kSpPathWeight, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaWeightOption);
SP_PATH(kSpPathHoles, FeatureIds::kMediaCol, FeatureIds::kMediaHoleCount);
SP_PATH(kSpPathCoating, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaCoating);
SP_PATH(kSpPathTooth, FeatureIds::kMediaCol, FeatureIds::kMediaTooth);
SP_PATH(kSpPathGrain, FeatureIds::kMediaCol, FeatureIds::kMediaGrain);
SP_PATH(kSpPathDescription, FeatureIds::kMediaCol, FeatureIds::kMediaDescription);
SP_PATH(kSpPathSides, FeatureIds::kSides);
SP_PATH(kSpPathColorEffects, FeatureIds::kColorEffectsType);
SP_PATH(kSpPathGloss, FeatureIds::kOutputGlossCol, FeatureIds::kOutputGlossLevel);
SP_PATH(kSpPathAntiAliasing, FeatureIds::kAntiAliasing);
SP_PATH(kSpPathHalftone, FeatureIds::kHalftoneGraphics);
SP_PATH(kSpPathTrc, FeatureIds::kTrc, FeatureIds::kTrcName);
// The path serves the support check; imageShiftText then reads the options and the four shift
// amounts by itself.
SP_PATH(kSpPathImageShift, FeatureIds::kZdrvImageShiftOptions);
SP_PATH(kSpPathDarkness, FeatureIds::kAdjustBwDarknessValue);
SP_PATH(kSpPathTrapping, FeatureIds::kTrapping);
SP_PATH(kSpPathLightness, FeatureIds::kAdjustLightness);
SP_PATH(kSpPathSaturation, FeatureIds::kAdjustSaturation);
SP_PATH(kSpPathContrast, FeatureIds::kAdjustContrast);
SP_PATH(kSpPathOverprint, FeatureIds::kBlackOverprint);
SP_PATH(kSpPathRgbImages, FeatureIds::kUndefinedSourceRgbImages);
// From here on some paths use the numbers of the enum above instead of names from FeatureIds.
SP_PATH(kSpPathRgbText, kSpRgbText);
SP_PATH(kSpPathCmykImages, kSpCmykImages);
SP_PATH(kSpPathCmykText, kSpCmykText);
SP_PATH(kSpPathGrayImages, kSpGrayImages);
SP_PATH(kSpPathGrayText, kSpGrayText);
SP_PATH(kSpPathProfile, kSpDestinationProfile);
SP_PATH(kSpPathIntentImages, kSpIntentImages);
SP_PATH(kSpPathIntentText, kSpIntentText);
SP_PATH(kSpPathIntentGraphics, kSpIntentGraphics);
SP_PATH(kSpPathCyanRed, FeatureIds::kAdjustCyanRed);
SP_PATH(kSpPathMagentaGreen, FeatureIds::kAdjustMagentaGreen);
SP_PATH(kSpPathYellowBlue, FeatureIds::kAdjustYellowBlue);
SP_PATH(kSpPathHighlightMap, FeatureIds::kHighlightMap);
SP_PATH(kSpPathHighlightMapColor, FeatureIds::kHighlightMapColor);
SP_PATH(kSpPathHighlightColorant, FeatureIds::kHighlightColorant);
SP_PATH(kSpPathHighlightMismatch, FeatureIds::kHighlightColorantMismatch);
SP_PATH(kSpPathInsertCount, FeatureIds::kInsertCount);
SP_PATH(kSpPathCoverType, FeatureIds::kCoverType);

// The paper of every kind of special page.
constexpr SpecialPagesTextRow kSpPaperRows[] = {
    SP_ROW(kSpPathMedia, kSpRowInsertMedia), SP_ROW(kSpPathSize, kSpRowPageSize),    SP_ROW(kSpPathColor, kSpRowShort),
    SP_ROW(kSpPathType, kSpRowMediaType),    SP_ROW(kSpPathWeight, kSpRowWeight),    SP_ROW(kSpPathHoles, kSpRowDrilled),
    SP_ROW(kSpPathCoating, kSpRowCoating),   SP_ROW(kSpPathTooth, kSpRowLabelled),   SP_ROW(kSpPathGrain, kSpRowLabelled),
    SP_ROW(kSpPathDescription, kSpRowLabelled),
};
// A single plain value, shown without a label.
constexpr SpecialPagesTextRow kSpSidesRows[] = {SP_ROW(kSpPathSides, kSpRowValue)};
constexpr SpecialPagesTextRow kSpColorEffectsRows[] = {SP_ROW(kSpPathColorEffects, kSpRowLabelled)};
// The order of the rows is the order of the pieces in the text, here and in the other tables.
constexpr SpecialPagesTextRow kSpImageQualityRows[] = {
    SP_ROW(kSpPathGloss, kSpRowLabelled),        SP_ROW(kSpPathAntiAliasing, kSpRowLabelled), SP_ROW(kSpPathHalftone, kSpRowLabelled),
    SP_ROW(kSpPathTrc, kSpRowLabelled),          SP_ROW(kSpPathImageShift, kSpRowImageShift), SP_ROW(kSpPathDarkness, kSpRowInteger),
};
constexpr SpecialPagesTextRow kSpColorRows[] = {
    SP_ROW(kSpPathTrapping, kSpRowLabelled),      SP_ROW(kSpPathLightness, kSpRowInteger),       SP_ROW(kSpPathSaturation, kSpRowInteger),
    SP_ROW(kSpPathContrast, kSpRowInteger),       SP_ROW(kSpPathOverprint, kSpRowLabelled),      SP_ROW(kSpPathRgbImages, kSpRowLabelled),
    SP_ROW(kSpPathRgbText, kSpRowLabelled),       SP_ROW(kSpPathCmykImages, kSpRowLabelled),     SP_ROW(kSpPathCmykText, kSpRowLabelled),
    SP_ROW(kSpPathGrayImages, kSpRowLabelled),    SP_ROW(kSpPathGrayText, kSpRowLabelled),       SP_ROW(kSpPathProfile, kSpRowLabelled),
    SP_ROW(kSpPathIntentImages, kSpRowLabelled),  SP_ROW(kSpPathIntentText, kSpRowLabelled),     SP_ROW(kSpPathIntentGraphics, kSpRowLabelled),
};
// Three integer rows; one set to 0 still gives a piece, because what counts is whether the feature
// is specified and readable, not its amount.
constexpr SpecialPagesTextRow kSpColorBalanceRows[] = {
    SP_ROW(kSpPathCyanRed, kSpRowInteger), SP_ROW(kSpPathMagentaGreen, kSpRowInteger), SP_ROW(kSpPathYellowBlue, kSpRowInteger),
};
constexpr SpecialPagesTextRow kSpHighlightRows[] = {
    SP_ROW(kSpPathHighlightMap, kSpRowLabelled), SP_ROW(kSpPathHighlightMapColor, kSpRowLabelled),
    SP_ROW(kSpPathHighlightColorant, kSpRowLabelled), SP_ROW(kSpPathHighlightMismatch, kSpRowLabelled),
};
// Leads the text of an insert; the paper follows as a group of its own.
constexpr SpecialPagesTextRow kSpInsertCountRows[] = {SP_ROW(kSpPathInsertCount, kSpRowCount)};
constexpr SpecialPagesTextRow kSpCoverTypeRows[] = {SP_ROW(kSpPathCoverType, kSpRowCoverType)};

// Label 0 means that the group has no heading. The four labelled groups show their heading only
// when at least one of their rows gives text, so a page that changes just its sides reads as that
// one value.
constexpr SpecialPagesTextGroup kSpExceptionGroups[] = {
    {0, SP_ROWS(kSpSidesRows)},
    {0, SP_ROWS(kSpPaperRows)},
    {0, SP_ROWS(kSpColorEffectsRows)},
    {kSpImageQualityText, SP_ROWS(kSpImageQualityRows)},
    {kSpColorText, SP_ROWS(kSpColorRows)},
    {kSpColorBalanceText, SP_ROWS(kSpColorBalanceRows)},
    {kSpHighlightText, SP_ROWS(kSpHighlightRows)},
};
// Inserts and covers share the paper rows with exceptions, so a change to those rows alters all
// three descriptions.
constexpr SpecialPagesTextGroup kSpInsertGroups[] = {{0, SP_ROWS(kSpInsertCountRows)}, {0, SP_ROWS(kSpPaperRows)}};
constexpr SpecialPagesTextGroup kSpCoverGroups[] = {{0, SP_ROWS(kSpCoverTypeRows)}, {0, SP_ROWS(kSpPaperRows)}};

#undef SP_PATH
#undef SP_ROW
#undef SP_ROWS

// Takes the array by reference so that N is deduced from it; passing a pointer does not compile,
// which keeps the count and the table together.
template <size_t N>
constexpr int SpGroupCount(const SpecialPagesTextGroup (&)[N]) {
    return static_cast<int>(N);
}

CZString SpText(UINT id) { return TextResourceLoader::LoadStringW(id); }

FeatureId SpFeature(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }

}  // namespace

// ---- UISpecialPagesSummaryGenerator ----

const SpecialPagesTextGroup* UISpecialPagesSummaryGenerator::ExceptionTable(int& groupCount) {
    // The table is a constant with static lifetime, so the caller can hold the pointer without
    // owning it. The count has to travel with it, as the table has no end mark.
    groupCount = SpGroupCount(kSpExceptionGroups);
    return kSpExceptionGroups;
}

const SpecialPagesTextGroup* UISpecialPagesSummaryGenerator::InsertTable(int& groupCount) {
    groupCount = SpGroupCount(kSpInsertGroups);
    return kSpInsertGroups;
}

const SpecialPagesTextGroup* UISpecialPagesSummaryGenerator::CoverTable(int& groupCount) {
    groupCount = SpGroupCount(kSpCoverGroups);
    return kSpCoverGroups;
}

// One format for counts and integer settings, so that both are written alike in a description.
CZString UISpecialPagesSummaryGenerator::QuantityText(int quantity) {
    return Number(static_cast<LONG>(quantity)).GetStringValue(0, kSpRounding, false, false, true);
}

// An unspecified count gives no piece, while a specified one that cannot be read is shown as 1. A
// quantity of 3 gives text 10078 followed by " [3]".
CZString UISpecialPagesSummaryGenerator::countText(IntegerFeatureRef count) {
    if (!count.IsSpecified()) return CZString();
    int quantity = 1;
    if (!count.GetValue(quantity)) quantity = 1;
    return SpText(kSpCountText) + u" [" + QuantityText(quantity) + u"]";
}

// Joins the groups in table order. With the group texts "A", "" and "B" the result is "A;  B": the
// empty one is skipped before a separator is added, so none is doubled or left at an end.
CZString UISpecialPagesSummaryGenerator::getItemText(const ListOfFeaturesRef& item, const SpecialPagesTextGroup* table,
                                                     int groupCount) {
    CZString text;
    for (int group = 0; group < groupCount; ++group) {
        const CZString piece = getGroupText(item, table[group]);
        if (piece.IsEmpty()) continue;
        if (!text.IsEmpty()) text += kSpGroupSeparator;
        text += piece;
    }
    return text;
}

// Joins the row texts with commas and puts the heading in front. Pieces "P" and "Q" under the
// heading "L" give "L;  P, Q", and without a label "P, Q".
CZString UISpecialPagesSummaryGenerator::getGroupText(const ListOfFeaturesRef& item, const SpecialPagesTextGroup& group) {
    CZString pieces;
    for (int row = 0; row < group.rowCount; ++row) {
        const CZString piece = getRowText(item, group.rows[row]);
        if (piece.IsEmpty()) continue;
        if (!pieces.IsEmpty()) pieces += kSpPieceSeparator;
        pieces += piece;
    }
    // Tested before the heading is loaded, so a heading cannot appear with nothing behind it.
    if (pieces.IsEmpty()) return CZString();
    if (group.label == 0) return pieces;
    return SpText(group.label) + kSpGroupSeparator + pieces;
}

// Turns one row into text. The path is added to the item's own path: for the weight row, the item
// is followed by the media collection and the weight option.
CZString UISpecialPagesSummaryGenerator::getRowText(const ListOfFeaturesRef& item, const SpecialPagesTextRow& row) {
    FeatureIdWithContext feature(item.GetFeatureIdWithContextRef());
    for (int at = 0; at < row.pathLength; ++at) feature.PushFeature(SpFeature(row.featurePath[at]));
    // Comes before the builders ask for a reference, so a feature the device does not support ends
    // here as an empty piece, whatever its kind.
    if (!featureServices->IsFeatureSupported(feature, true)) return CZString();
    // The last step of the path is the feature itself, so a path needs at least one step.
    const int number = row.featurePath[row.pathLength - 1];
    switch (row.rowKind) {
        case kSpRowValue: return optionValueText(featureServices->GetOptionFeature(feature), number);
        case kSpRowLabelled: return labelledOptionText(featureServices->GetOptionFeature(feature), number);
        case kSpRowInteger: return labelledIntegerText(featureServices->GetIntegerFeature(feature), number);
        case kSpRowShort: return shortOptionText(featureServices->GetOptionFeature(feature), number);
        case kSpRowMediaType: return mediaTypeText(featureServices->GetOptionFeature(feature), number);
        case kSpRowPageSize: return pageSizeText(featureServices->GetOptionFeature(feature), number);
        case kSpRowCoating:
            // Coating, weight and drilling each get a piece only when the media handler reports
            // them as independent of the media type.
            if (!featureServices->GetMediaHandlerRef().IsCoatingIndependentFromMediaType()) return CZString();
            return UISummaryTextHelper(summaryData, featureServices, stringGenerator, context).coatingText(item);
        case kSpRowWeight: {
            if (!featureServices->GetMediaHandlerRef().IsWeightIndependentFromMediaType()) return CZString();
            const OptionFeatureRef weight = featureServices->GetOptionFeature(feature);
            // A weight of VALUE_ANY is left out, although the feature itself may be specified.
            if (weight.GetValue().GetValueEnum() == DataModelIds::VALUE_ANY) return CZString();
            return labelledOptionText(weight, number);
        }
        case kSpRowDrilled:
            if (!featureServices->GetMediaHandlerRef().IsDrilledIndependentFromMediaType()) return CZString();
            return labelledOptionText(featureServices->GetOptionFeature(feature), number);
        case kSpRowImageShift: return imageShiftText(item);
        case kSpRowCount: return countText(featureServices->GetIntegerFeature(feature));
        case kSpRowCoverType: return coverTypeText(featureServices->GetOptionFeature(feature), number);
        case kSpRowInsertMedia: return insertMediaText(item);
        default: return CZString();
    }
}

// Needs both a specified option and an entry for the feature in the summary definition. The
// labelled and short builders below keep the same rule, so removing an entry from the definition
// removes its piece.
CZString UISpecialPagesSummaryGenerator::optionValueText(const OptionFeatureRef& option, int number) {
    const UIFeatureObserverData* entry = summaryData->findFeature(number, context);
    if (!option.IsSpecified() || entry == nullptr) return CZString();
    return valueTextWithFallback(entry, option.GetValue().GetValueEnum());
}

// Writes label, separator and value. The label is asked for with the full path of the option, not
// just its number.
CZString UISpecialPagesSummaryGenerator::labelledOptionText(const OptionFeatureRef& option, int number) {
    const UIFeatureObserverData* entry = summaryData->findFeature(number, context);
    if (!option.IsSpecified() || entry == nullptr) return CZString();
    return withLabelSeparator(labelWithFallback(entry, option.GetFeatureIdWithContextRef())) +
           valueTextWithFallback(entry, option.GetValue().GetValueEnum());
}

CZString UISpecialPagesSummaryGenerator::labelledIntegerText(const IntegerFeatureRef& integer, int number) {
    const UIFeatureObserverData* entry = summaryData->findFeature(number, context);
    if (!integer.IsSpecified() || entry == nullptr) return CZString();
    int value = 0;
    // Specified but without a value to show: no piece.
    if (!integer.GetValue(value)) return CZString();
    return withLabelSeparator(labelWithFallback(entry, integer.GetFeatureIdWithContextRef())) + QuantityText(value);
}

// Tries the entry's own short text first and otherwise writes the label and the generator's text.
// A value of 10145 is tried as a short text and falls back when that is empty; 10146 and above go
// straight to the labelled form.
CZString UISpecialPagesSummaryGenerator::shortOptionText(const OptionFeatureRef& option, int number) {
    const UIFeatureObserverData* entry = summaryData->findFeature(number, context);
    if (!option.IsSpecified() || entry == nullptr) return CZString();
    const tagValueEnum value = option.GetValue().GetValueEnum();
    if (static_cast<int>(value) < kSpFirstUIValueText) {
        const CZString shown = valueText(entry, value);
        if (!shown.IsEmpty()) return shown;
    }
    return withLabelSeparator(labelWithFallback(entry, option.GetFeatureIdWithContextRef())) +
           stringGenerator->valueText(value);
}

// The order count is added for ordered stock only, and only to a text that exists, so it cannot
// stand alone as a piece.
CZString UISpecialPagesSummaryGenerator::mediaTypeText(const OptionFeatureRef& option, int number) {
    CZString text = shortOptionText(option, number);
    if (text.IsEmpty()) return text;
    if (isOrderedStock(option.GetValue().GetValueEnum())) text += orderCountText(option.GetFeatureIdWithContextRef());
    return text;
}

// VALUE_ANY means that the page does not set a size and gives no piece. No entry in the summary
// definition is needed here, unlike in the option builders above.
CZString UISpecialPagesSummaryGenerator::pageSizeText(const OptionFeatureRef& option, int) {
    const tagValueEnum value = option.GetValue().GetValueEnum();
    if (value == DataModelIds::VALUE_ANY) return CZString();
    // The media handler's page size (the mixed-sizes value by its own name).
    const CZString shown = UISummaryGenerator::pageSizeText(value);
    return shown.IsEmpty() ? ValueId(value).GetDisplayString() : shown;
}

CZString UISpecialPagesSummaryGenerator::coverTypeText(const OptionFeatureRef& option, int number) {
    const tagValueEnum value = option.GetValue().GetValueEnum();
    // The controller family is read from the feature set as a whole, not from the cover, as it
    // belongs to the device.
    const int family = featureServices->GetFeatures()
                           .GetOptionFeature(SpFeature(FeatureIds::kZdrvPrinterControllerFamily))
                           .GetValue()
                           .GetValueEnum();
    // These three families word the cover type through the summary definition, and without an
    // entry there they show nothing. Other families distinguish just two cases, blank and printed.
    if (family == ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp ||
        family == ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris ||
        family == ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel) {
        const UIFeatureObserverData* entry = summaryData->findFeature(number, context);
        if (entry == nullptr) return CZString();
        return valueTextWithFallback(entry, value);
    }
    // PrintNone gives the blank text; any other value, VALUE_ANY included, gives the printed one.
    return SpText(static_cast<int>(value) == ValueIds::kCoverType_PrintNone ? kSpCoverBlankText : kSpCoverPrintedText);
}

// Chooses the words for the paper source of a page by a fixed order: the post-fuser inserter, then
// the media key, then the media value. With both of the last two at VALUE_ANY there is no piece.
CZString UISpecialPagesSummaryGenerator::insertMediaText(const ListOfFeaturesRef& item) {
    const FeatureIdWithContext media = UIData::makeDataModelFeatureContext(FeatureIds::kMedia, item);
    const FeatureIdWithContext key = UIData::makeDataModelFeatureContext(FeatureIds::kMediaKey, item);
    if (!featureServices->IsFeatureSupported(media, true)) return CZString();
    const tagValueEnum mediaValue = featureServices->GetOptionFeature(media).GetValue().GetValueEnum();
    // Tested first because this source has a text that depends on the product and takes no
    // lead-in, even if a media key is set as well.
    if (static_cast<int>(mediaValue) == ValueIds::kMedia_PostFuserInserter) {
        bool found = false;
        return stringGenerator->getProductDependentText(mediaValue, found);
    }
    const CZString leadIn = SpText(kSpInsertMediaText);
    const tagValueEnum keyValue = featureServices->GetOptionFeature(key).GetValue().GetValueEnum();
    // The key wins over the media value: when both are set, only the key is named after the
    // lead-in.
    if (keyValue != DataModelIds::VALUE_ANY) return leadIn + u" " + stringGenerator->valueText(keyValue);
    if (mediaValue != DataModelIds::VALUE_ANY) return leadIn + u" " + stringGenerator->valueText(mediaValue);
    return CZString();
}

CZString UISpecialPagesSummaryGenerator::imageShiftText(const ListOfFeaturesRef& item) {
    const FeatureIdWithContext options = UIData::makeDataModelFeatureContext(FeatureIds::kZdrvImageShiftOptions, item);
    // VALUE_ANY means that the page has no image shift of its own, so the amounts are not read.
    if (featureServices->GetOptionFeature(options).GetValue().GetValueEnum() == DataModelIds::VALUE_ANY) {
        return CZString();
    }
    const UISummaryTextHelper helper(summaryData, featureServices, stringGenerator, context);
    // Words one side as its name, the horizontal amount and the vertical amount, in the form "side
    // horizontal x,  vertical y". The item is captured by reference, so the lambda must not
    // outlive this call; it is used only below.
    const auto side = [&](UINT sideText, int x, int y) {
        return SpText(sideText) + u" " + SpText(kSpHorizontalText) + u" " +
               helper.shiftAmountText(UIData::makeDataModelFeatureContext(x, item)) + u",  " +
               SpText(kSpVerticalText) + u" " + helper.shiftAmountText(UIData::makeDataModelFeatureContext(y, item));
    };
    CZString text = withLabelSeparator(SpText(kSpImageShiftText)) +
                    side(kSpSide1Text, FeatureIds::kXSide1ImageShift, FeatureIds::kYSide1ImageShift);
    // The page's own sides decide whether side 2 is described. If the page leaves them at
    // VALUE_ANY, the sides of the whole feature set are used, so a page without its own setting in
    // a two-sided job still gets both.
    tagValueEnum sides = item.GetOptionFeature(SpFeature(FeatureIds::kSides)).GetValue().GetValueEnum();
    if (sides == DataModelIds::VALUE_ANY) {
        sides =
            featureServices->GetFeatures().GetOptionFeature(SpFeature(FeatureIds::kSides)).GetValue().GetValueEnum();
    }
    // Both two-sided values count, whichever edge is bound. For any other value side 1 stands
    // alone, and the side 2 amounts are left out even if they are set.
    if (static_cast<int>(sides) == ValueIds::kSides_TwoSidedLongEdge ||
        static_cast<int>(sides) == ValueIds::kSides_TwoSidedShortEdge) {
        text += CZString(kSpPieceSeparator) +
                side(kSpSide2Text, FeatureIds::kXSide2ImageShift, FeatureIds::kYSide2ImageShift);
    }
    return text;
}

// ---- The three kinds ----

CZString UIExceptionSummaryGenerator::getExceptionText(ListOfFeaturesRef exception) {
    int groups = 0;
    // The call also fills groups, so it has to come before getItemText reads that count.
    const SpecialPagesTextGroup* table = ExceptionTable(groups);
    return getItemText(exception, table, groups);
}

// Differs from the exception text in its table alone: cover type first, then the paper.
CZString UICoverSummaryGenerator::getCoverText(ListOfFeaturesRef cover) {
    int groups = 0;
    const SpecialPagesTextGroup* table = CoverTable(groups);
    return getItemText(cover, table, groups);
}

UIInsertSummaryGenerator::~UIInsertSummaryGenerator() = default;

// Ignores the reference passed in and returns the text getInsertText prepared, so the number shown
// is the caller's quantity and not the stored insert count.
CZString UIInsertSummaryGenerator::countText(IntegerFeatureRef) { return insertCountText; }

CZString UIInsertSummaryGenerator::getInsertText(ListOfFeaturesRef insert, int quantity) {
    // Must be set before getItemText runs, because the count row returns this member; set later,
    // the text would carry the quantity of the previous insert. The format matches the base
    // countText, so a quantity of 5 ends in " [5]".
    insertCountText = SpText(kSpCountText) + u" [" + QuantityText(quantity) + u"]";
    int groups = 0;
    const SpecialPagesTextGroup* table = InsertTable(groups);
    return getItemText(insert, table, groups);
}
