/*
 * Turns the settings of one exception, insert or cover into a single description text. Constant
 * tables say which features appear, in which order and through which kind of row. The walk goes
 * from item to group to row, and a row that has nothing to show returns an empty string, which
 * drops out together with its separator. A piece combines the item's feature value with the
 * summary data's entry for that feature and the string generator's texts. The insert generator
 * supplies its own count text, which has to be stored before the walk starts.
 */
#include "uicomponent/UISpecialPagesSummaryGenerators.h"

#include <memory>
#include "uicomponent/UIControlData.h"
#include "uicomponent/UIData.h"
#include "uicomponent/UIDataDrivenStringGenerator.h"
#include "uicomponent/UISummaryTextHelper.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/MediaHandler.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/PageSize.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/Number.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"

namespace {

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

// Features of the tables and of the builders (tagFeatureEnum numbers).
enum SpecialPagesFeature : int {
    // These numbers are the steps of the feature paths. The one that ends a table path is also the
    // key by which the row's entry is looked up in the summary data.
    kSpSides = 46, kSpImageShiftX1 = 95, kSpImageShiftY1 = 96, kSpImageShiftX2 = 97, kSpImageShiftY2 = 98,
    kSpMedia = 162, kSpMediaKey = 163, kSpMediaSizeOption = 168, kSpMediaColor = 174, kSpMediaType = 175,
    kSpMediaDescription = 177, kSpMediaHoleCount = 178, kSpMediaTooth = 182, kSpMediaGrain = 183,
    kSpCoverType = 186, kSpInsertCount = 190, kSpMediaCol = 210, kSpControllerFamily = 285,
    kSpImageShiftOptions = 431, kSpMediaCoating = 444, kSpEffectiveCol = 477, kSpMediaWeightOption = 483,
    kSpColorEffects = 115, kSpOutputGlossCol = 818, kSpOutputGlossLevel = 820, kSpAntiAliasing = 87,
    kSpHalftoneGraphics = 91, kSpTrc = 207, kSpTrcName = 138, kSpBwDarkness = 152, kSpTrapping = 117,
    kSpLightness = 120, kSpSaturation = 122, kSpContrast = 121, kSpBlackOverprint = 116, kSpRgbImages = 123,
    kSpRgbText = 125, kSpCmykImages = 129, kSpCmykText = 131, kSpGrayImages = 126, kSpGrayText = 128,
    kSpDestinationProfile = 133, kSpIntentImages = 135, kSpIntentText = 136, kSpIntentGraphics = 137,
    kSpCyanRed = 140, kSpMagentaGreen = 141, kSpYellowBlue = 142, kSpHighlightMap = 103,
    kSpHighlightMapColor = 102, kSpHighlightColorant = 101, kSpHighlightMismatch = 104,
};

// Values the builders tell apart.
enum SpecialPagesValue : int {
    kSpTwoSidedLong = 5421, kSpTwoSidedShort = 5422, kSpPrintNone = 5950, kSpPostFuserInserter = 8260,
    kSpQuenta = 8430, kSpOstrel = 8431, kSpQuillsp = 8432, kSpCaldris = 8434,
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
    // The gaps (2, 4, 13 and 15 to 19) have no case in getRowText, so a row with such a number
    // would give an empty piece.
    kSpRowValue = 0, kSpRowLabelled = 1, kSpRowInteger = 3, kSpRowShort = 5, kSpRowMediaType = 6, kSpRowPageSize = 7,
    kSpRowCoating = 8, kSpRowWeight = 9, kSpRowDrilled = 10, kSpRowImageShift = 11, kSpRowCount = 12, kSpRowCoverType = 14,
    kSpRowInsertMedia = 20,
};

// Used in two places: between groups, and between a group's label and its first piece.
constexpr const char16_t* kSpGroupSeparator = u";  ";
constexpr const char16_t* kSpPieceSeparator = u", ";
constexpr double kSpRounding = 0.499999;

// ---- The compiled-in tables ----

#define SP_PATH(name, ...) constexpr int name[] = {__VA_ARGS__}
// The length is right only while path names the array itself; a pointer would give a wrong count.
// SP_ROW(kSpPathSize, kSpRowPageSize) becomes {kSpPathSize, 3, 7}.
#define SP_ROW(path, kind) {path, static_cast<int>(sizeof path / sizeof path[0]), kind}
#define SP_ROWS(rows) rows, static_cast<int>(sizeof rows / sizeof rows[0])

// The paths are relative to the special page's item and run from the outermost feature to the
// innermost; getRowText puts the item's own path in front.
SP_PATH(kSpPathMedia, kSpMedia);
// Page size and media type go through the effective collection (477); the other media properties
// are read from the item's media collection (210) directly.
SP_PATH(kSpPathSize, kSpEffectiveCol, kSpMediaCol, kSpMediaSizeOption);
SP_PATH(kSpPathColor, kSpMediaCol, kSpMediaColor);
SP_PATH(kSpPathType, kSpEffectiveCol, kSpMediaCol, kSpMediaType);
SP_PATH(kSpPathWeight, kSpMediaCol, kSpMediaWeightOption);
SP_PATH(kSpPathHoles, kSpMediaCol, kSpMediaHoleCount);
SP_PATH(kSpPathCoating, kSpMediaCol, kSpMediaCoating);
SP_PATH(kSpPathTooth, kSpMediaCol, kSpMediaTooth);
SP_PATH(kSpPathGrain, kSpMediaCol, kSpMediaGrain);
SP_PATH(kSpPathDescription, kSpMediaCol, kSpMediaDescription);
SP_PATH(kSpPathSides, kSpSides);
SP_PATH(kSpPathColorEffects, kSpColorEffects);
SP_PATH(kSpPathGloss, kSpOutputGlossCol, kSpOutputGlossLevel);
SP_PATH(kSpPathAntiAliasing, kSpAntiAliasing);
SP_PATH(kSpPathHalftone, kSpHalftoneGraphics);
SP_PATH(kSpPathTrc, kSpTrc, kSpTrcName);
SP_PATH(kSpPathImageShift, kSpImageShiftOptions);
SP_PATH(kSpPathDarkness, kSpBwDarkness);
SP_PATH(kSpPathTrapping, kSpTrapping);
SP_PATH(kSpPathLightness, kSpLightness);
SP_PATH(kSpPathSaturation, kSpSaturation);
SP_PATH(kSpPathContrast, kSpContrast);
SP_PATH(kSpPathOverprint, kSpBlackOverprint);
SP_PATH(kSpPathRgbImages, kSpRgbImages);
SP_PATH(kSpPathRgbText, kSpRgbText);
SP_PATH(kSpPathCmykImages, kSpCmykImages);
SP_PATH(kSpPathCmykText, kSpCmykText);
SP_PATH(kSpPathGrayImages, kSpGrayImages);
SP_PATH(kSpPathGrayText, kSpGrayText);
SP_PATH(kSpPathProfile, kSpDestinationProfile);
SP_PATH(kSpPathIntentImages, kSpIntentImages);
SP_PATH(kSpPathIntentText, kSpIntentText);
SP_PATH(kSpPathIntentGraphics, kSpIntentGraphics);
SP_PATH(kSpPathCyanRed, kSpCyanRed);
SP_PATH(kSpPathMagentaGreen, kSpMagentaGreen);
SP_PATH(kSpPathYellowBlue, kSpYellowBlue);
SP_PATH(kSpPathHighlightMap, kSpHighlightMap);
SP_PATH(kSpPathHighlightMapColor, kSpHighlightMapColor);
SP_PATH(kSpPathHighlightColorant, kSpHighlightColorant);
SP_PATH(kSpPathHighlightMismatch, kSpHighlightMismatch);
SP_PATH(kSpPathInsertCount, kSpInsertCount);
SP_PATH(kSpPathCoverType, kSpCoverType);

// The paper of every kind of special page.
constexpr SpecialPagesTextRow kSpPaperRows[] = {
    SP_ROW(kSpPathMedia, kSpRowInsertMedia), SP_ROW(kSpPathSize, kSpRowPageSize),    SP_ROW(kSpPathColor, kSpRowShort),
    SP_ROW(kSpPathType, kSpRowMediaType),    SP_ROW(kSpPathWeight, kSpRowWeight),    SP_ROW(kSpPathHoles, kSpRowDrilled),
    SP_ROW(kSpPathCoating, kSpRowCoating),   SP_ROW(kSpPathTooth, kSpRowLabelled),   SP_ROW(kSpPathGrain, kSpRowLabelled),
    SP_ROW(kSpPathDescription, kSpRowLabelled),
};
constexpr SpecialPagesTextRow kSpSidesRows[] = {SP_ROW(kSpPathSides, kSpRowValue)};
constexpr SpecialPagesTextRow kSpColorEffectsRows[] = {SP_ROW(kSpPathColorEffects, kSpRowLabelled)};
// For the image shift row the path serves as a gate: getRowText checks that 431 is supported, and
// imageShiftText then finds the shift amounts from the item.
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
constexpr SpecialPagesTextRow kSpColorBalanceRows[] = {
    SP_ROW(kSpPathCyanRed, kSpRowInteger), SP_ROW(kSpPathMagentaGreen, kSpRowInteger), SP_ROW(kSpPathYellowBlue, kSpRowInteger),
};
constexpr SpecialPagesTextRow kSpHighlightRows[] = {
    SP_ROW(kSpPathHighlightMap, kSpRowLabelled), SP_ROW(kSpPathHighlightMapColor, kSpRowLabelled),
    SP_ROW(kSpPathHighlightColorant, kSpRowLabelled), SP_ROW(kSpPathHighlightMismatch, kSpRowLabelled),
};
constexpr SpecialPagesTextRow kSpInsertCountRows[] = {SP_ROW(kSpPathInsertCount, kSpRowCount)};
constexpr SpecialPagesTextRow kSpCoverTypeRows[] = {SP_ROW(kSpPathCoverType, kSpRowCoverType)};

// The order of the groups is the order of the text, and the order of rows inside a group is the
// order of its pieces. A label of 0 means that the group has no heading.
constexpr SpecialPagesTextGroup kSpExceptionGroups[] = {
    {0, SP_ROWS(kSpSidesRows)},
    {0, SP_ROWS(kSpPaperRows)},
    {0, SP_ROWS(kSpColorEffectsRows)},
    {kSpImageQualityText, SP_ROWS(kSpImageQualityRows)},
    {kSpColorText, SP_ROWS(kSpColorRows)},
    {kSpColorBalanceText, SP_ROWS(kSpColorBalanceRows)},
    {kSpHighlightText, SP_ROWS(kSpHighlightRows)},
};
// Inserts and covers share the paper rows with the exceptions, so a change to kSpPaperRows shows
// in all three descriptions. Here the count comes before the paper.
constexpr SpecialPagesTextGroup kSpInsertGroups[] = {{0, SP_ROWS(kSpInsertCountRows)}, {0, SP_ROWS(kSpPaperRows)}};
constexpr SpecialPagesTextGroup kSpCoverGroups[] = {{0, SP_ROWS(kSpCoverTypeRows)}, {0, SP_ROWS(kSpPaperRows)}};

#undef SP_PATH
#undef SP_ROW
#undef SP_ROWS

// Binds only to a real array, so passing a pointer fails to compile instead of giving a wrong
// number. kSpCoverGroups gives 2.
template <size_t N>
constexpr int SpGroupCount(const SpecialPagesTextGroup (&)[N]) {
    return static_cast<int>(N);
}

CZString SpText(UINT id) { return TextResourceLoader::LoadStringW(id); }

FeatureId SpFeature(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }

}  // namespace

// ---- UISpecialPagesSummaryGenerator ----

const SpecialPagesTextGroup* UISpecialPagesSummaryGenerator::ExceptionTable(int& groupCount) {
    // The count goes out with the pointer because the pointer alone no longer carries the array's
    // length. The table is a constant with static storage: it stays valid for the whole run and
    // must not be freed.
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

CZString UISpecialPagesSummaryGenerator::QuantityText(int quantity) {
    // Counts and integer settings both come through here, so a change of number format affects
    // both.
    return Number(static_cast<LONG>(quantity)).GetStringValue(0, kSpRounding, false, false, true);
}

CZString UISpecialPagesSummaryGenerator::countText(IntegerFeatureRef count) {
    // An unspecified count leaves the piece out, while a specified count whose value can't be read
    // is shown as 1.
    if (!count.IsSpecified()) return CZString();
    int quantity = 1;
    if (!count.GetValue(quantity)) quantity = 1;
    return SpText(kSpCountText) + u" [" + QuantityText(quantity) + u"]";
}

// Joins the groups that have text. The separator is added only between two non-empty parts, so
// groups giving "A", nothing and "B" result in "A;  B". An item with nothing to show gives an
// empty string.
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

CZString UISpecialPagesSummaryGenerator::getGroupText(const ListOfFeaturesRef& item, const SpecialPagesTextGroup& group) {
    CZString pieces;
    for (int row = 0; row < group.rowCount; ++row) {
        const CZString piece = getRowText(item, group.rows[row]);
        if (piece.IsEmpty()) continue;
        if (!pieces.IsEmpty()) pieces += kSpPieceSeparator;
        pieces += piece;
    }
    // The label is added only after this test, so a group whose rows are all empty doesn't leave a
    // heading without content.
    if (pieces.IsEmpty()) return CZString();
    if (group.label == 0) return pieces;
    // With the label "L" and the pieces "a" and "b" the result is "L;  a, b".
    return SpText(group.label) + kSpGroupSeparator + pieces;
}

CZString UISpecialPagesSummaryGenerator::getRowText(const ListOfFeaturesRef& item, const SpecialPagesTextRow& row) {
    // Each row starts again from the item's path, so the steps of one row don't leak into the
    // next. For the page size row the steps 477, 210 and 168 are appended, and number below
    // becomes 168.
    FeatureIdWithContext feature(item.GetFeatureIdWithContextRef());
    for (int at = 0; at < row.pathLength; ++at) feature.PushFeature(SpFeature(row.featurePath[at]));
    // Support is tested before any kind of row is handled, so the cases below don't repeat the
    // test for the row's own feature.
    if (!featureServices->IsFeatureSupported(feature, true)) return CZString();
    const int number = row.featurePath[row.pathLength - 1];
    switch (row.rowKind) {
        case kSpRowValue: return optionValueText(featureServices->GetOptionFeature(feature), number);
        case kSpRowLabelled: return labelledOptionText(featureServices->GetOptionFeature(feature), number);
        case kSpRowInteger: return labelledIntegerText(featureServices->GetIntegerFeature(feature), number);
        case kSpRowShort: return shortOptionText(featureServices->GetOptionFeature(feature), number);
        case kSpRowMediaType: return mediaTypeText(featureServices->GetOptionFeature(feature), number);
        case kSpRowPageSize: return pageSizeText(featureServices->GetOptionFeature(feature), number);
        case kSpRowCoating:
            // Coating, weight and drilling get a piece of their own only when the media handler
            // treats them as independent of the media type.
            if (!featureServices->GetMediaHandlerRef().IsCoatingIndependentFromMediaType()) return CZString();
            return UISummaryTextHelper(summaryData, featureServices, stringGenerator, context).coatingText(item);
        case kSpRowWeight: {
            if (!featureServices->GetMediaHandlerRef().IsWeightIndependentFromMediaType()) return CZString();
            const OptionFeatureRef weight = featureServices->GetOptionFeature(feature);
            // A weight can be specified and still hold VALUE_ANY; the labelled text would show
            // that value, so it is filtered out here.
            if (weight.GetValue().GetValueEnum() == DataModelIds::VALUE_ANY) return CZString();
            return labelledOptionText(weight, number);
        }
        case kSpRowDrilled:
            if (!featureServices->GetMediaHandlerRef().IsDrilledIndependentFromMediaType()) return CZString();
            return labelledOptionText(featureServices->GetOptionFeature(feature), number);
        // This case and the insert media case get the whole item, because their text draws on
        // several features and not just the one at the end of the path.
        case kSpRowImageShift: return imageShiftText(item);
        case kSpRowCount: return countText(featureServices->GetIntegerFeature(feature));
        case kSpRowCoverType: return coverTypeText(featureServices->GetOptionFeature(feature), number);
        case kSpRowInsertMedia: return insertMediaText(item);
        // A new row kind needs its own case above; without one its rows vanish from the text with
        // no error.
        default: return CZString();
    }
}

// Gives the value without a label. The option must be specified and the summary data must have an
// entry for number in this context; otherwise the piece is left out. The labelled variants below
// keep the same two conditions.
CZString UISpecialPagesSummaryGenerator::optionValueText(const OptionFeatureRef& option, int number) {
    const UIFeatureObserverData* entry = summaryData->findFeature(number, context);
    if (!option.IsSpecified() || entry == nullptr) return CZString();
    return valueTextWithFallback(entry, option.GetValue().GetValueEnum());
}

CZString UISpecialPagesSummaryGenerator::labelledOptionText(const OptionFeatureRef& option, int number) {
    const UIFeatureObserverData* entry = summaryData->findFeature(number, context);
    if (!option.IsSpecified() || entry == nullptr) return CZString();
    // The label is looked up with the option's full path, whereas the entry was found by the last
    // number of the path.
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

// Shows the value alone where the entry has a text for it, and otherwise puts the label in front
// of the string generator's text.
CZString UISpecialPagesSummaryGenerator::shortOptionText(const OptionFeatureRef& option, int number) {
    const UIFeatureObserverData* entry = summaryData->findFeature(number, context);
    if (!option.IsSpecified() || entry == nullptr) return CZString();
    const tagValueEnum value = option.GetValue().GetValueEnum();
    // A value of 10145 is first looked up through the entry and gets the labelled form only if
    // that lookup gives no text; 10146 goes to the labelled form at once.
    if (static_cast<int>(value) < kSpFirstUIValueText) {
        const CZString shown = valueText(entry, value);
        if (!shown.IsEmpty()) return shown;
    }
    return withLabelSeparator(labelWithFallback(entry, option.GetFeatureIdWithContextRef())) +
           stringGenerator->valueText(value);
}

CZString UISpecialPagesSummaryGenerator::mediaTypeText(const OptionFeatureRef& option, int number) {
    CZString text = shortOptionText(option, number);
    // An empty text means that the type is unspecified or has no entry. Returning here keeps an
    // order count from standing alone without a media type.
    if (text.IsEmpty()) return text;
    if (isOrderedStock(option.GetValue().GetValueEnum())) text += orderCountText(option.GetFeatureIdWithContextRef());
    return text;
}

// Needs no entry in the summary data and therefore ignores the feature number; an unspecified size
// is recognised by its value alone.
CZString UISpecialPagesSummaryGenerator::pageSizeText(const OptionFeatureRef& option, int) {
    const tagValueEnum value = option.GetValue().GetValueEnum();
    if (value == DataModelIds::VALUE_ANY) return CZString();
    // The media handler's page size (the mixed-sizes value by its own name).
    const CZString shown = UISummaryGenerator::pageSizeText(value);
    // The class qualifier above picks the base class's overload that takes a value. If it has no
    // text for the size, the value's own display string is used, so a specified size is not
    // dropped for lack of a page size text.
    return shown.IsEmpty() ? ValueId(value).GetDisplayString() : shown;
}

// Two ways of wording: three controller families show the option's own value text, the others only
// tell a blank cover from a printed one.
CZString UISpecialPagesSummaryGenerator::coverTypeText(const OptionFeatureRef& option, int number) {
    const tagValueEnum value = option.GetValue().GetValueEnum();
    // The family is read from the top-level features and not from the cover item.
    const int family = featureServices->GetFeatures()
                           .GetOptionFeature(SpFeature(kSpControllerFamily))
                           .GetValue()
                           .GetValueEnum();
    if (family == kSpQuillsp || family == kSpCaldris || family == kSpOstrel) {
        const UIFeatureObserverData* entry = summaryData->findFeature(number, context);
        if (entry == nullptr) return CZString();
        return valueTextWithFallback(entry, value);
    }
    // Only 5950 counts as blank; every other value gives the printed text.
    return SpText(static_cast<int>(value) == kSpPrintNone ? kSpCoverBlankText : kSpCoverPrintedText);
}

// Names the source of an insert's paper, trying the inserter first, then the media key and last
// the media value. The order matters because more than one of them can be set.
CZString UISpecialPagesSummaryGenerator::insertMediaText(const ListOfFeaturesRef& item) {
    const FeatureIdWithContext media = UIData::makeDataModelFeatureContext(kSpMedia, item);
    const FeatureIdWithContext key = UIData::makeDataModelFeatureContext(kSpMediaKey, item);
    if (!featureServices->IsFeatureSupported(media, true)) return CZString();
    const tagValueEnum mediaValue = featureServices->GetOptionFeature(media).GetValue().GetValueEnum();
    // The inserter has a text that depends on the product and appears without the lead-in, even if
    // a media key is set as well.
    if (static_cast<int>(mediaValue) == kSpPostFuserInserter) {
        bool found = false;
        return stringGenerator->getProductDependentText(mediaValue, found);
    }
    const CZString leadIn = SpText(kSpInsertMediaText);
    const tagValueEnum keyValue = featureServices->GetOptionFeature(key).GetValue().GetValueEnum();
    // With both a key and a media value specified, only the key is named. With neither, the piece
    // is left out, and the lead-in with it.
    if (keyValue != DataModelIds::VALUE_ANY) return leadIn + u" " + stringGenerator->valueText(keyValue);
    if (mediaValue != DataModelIds::VALUE_ANY) return leadIn + u" " + stringGenerator->valueText(mediaValue);
    return CZString();
}

// Describes the shift of side 1 and, for two-sided pages, of side 2. The option only decides
// whether there is a text; the amounts come from the four shift features of the item.
CZString UISpecialPagesSummaryGenerator::imageShiftText(const ListOfFeaturesRef& item) {
    const FeatureIdWithContext options = UIData::makeDataModelFeatureContext(kSpImageShiftOptions, item);
    if (featureServices->GetOptionFeature(options).GetValue().GetValueEnum() == DataModelIds::VALUE_ANY) {
        return CZString();
    }
    const UISummaryTextHelper helper(summaryData, featureServices, stringGenerator, context);
    // Writes one side: its name, then the horizontal amount from feature x and the vertical one
    // from feature y. The captures are references, so the lambda is usable only inside this
    // method.
    const auto side = [&](UINT sideText, int x, int y) {
        return SpText(sideText) + u" " + SpText(kSpHorizontalText) + u" " +
               helper.shiftAmountText(UIData::makeDataModelFeatureContext(x, item)) + u",  " +
               SpText(kSpVerticalText) + u" " + helper.shiftAmountText(UIData::makeDataModelFeatureContext(y, item));
    };
    CZString text = withLabelSeparator(SpText(kSpImageShiftText)) + side(kSpSide1Text, kSpImageShiftX1, kSpImageShiftY1);
    tagValueEnum sides = item.GetOptionFeature(SpFeature(kSpSides)).GetValue().GetValueEnum();
    // An exception without a sides value of its own takes the top-level one, so a two-sided job
    // still gets the text for side 2.
    if (sides == DataModelIds::VALUE_ANY) {
        sides = featureServices->GetFeatures().GetOptionFeature(SpFeature(kSpSides)).GetValue().GetValueEnum();
    }
    // Only the values 5421 and 5422 add side 2; with any other value its shift amounts are left
    // out, even if they are set.
    if (static_cast<int>(sides) == kSpTwoSidedLong || static_cast<int>(sides) == kSpTwoSidedShort) {
        text += CZString(kSpPieceSeparator) + side(kSpSide2Text, kSpImageShiftX2, kSpImageShiftY2);
    }
    return text;
}

// ---- The three kinds ----

CZString UIExceptionSummaryGenerator::getExceptionText(ListOfFeaturesRef exception) {
    // The table function fills in the count, so it has to be called before getItemText uses
    // groups.
    int groups = 0;
    const SpecialPagesTextGroup* table = ExceptionTable(groups);
    return getItemText(exception, table, groups);
}

CZString UICoverSummaryGenerator::getCoverText(ListOfFeaturesRef cover) {
    int groups = 0;
    const SpecialPagesTextGroup* table = CoverTable(groups);
    return getItemText(cover, table, groups);
}

UIInsertSummaryGenerator::~UIInsertSummaryGenerator() = default;

// Ignores the count feature and returns the text that getInsertText has prepared. getRowText still
// tests the feature for support first, so an unsupported count leaves the piece out here too.
CZString UIInsertSummaryGenerator::countText(IntegerFeatureRef) { return insertCountText; }

CZString UIInsertSummaryGenerator::getInsertText(ListOfFeaturesRef insert, int quantity) {
    // Has to be stored before getItemText runs, because the count row reads it during the walk.
    // Each call replaces it, so a later insert doesn't show the quantity of an earlier one.
    insertCountText = SpText(kSpCountText) + u" [" + QuantityText(quantity) + u"]";
    int groups = 0;
    const SpecialPagesTextGroup* table = InsertTable(groups);
    return getItemText(insert, table, groups);
}
