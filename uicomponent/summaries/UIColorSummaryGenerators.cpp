/*
 * Builds the texts of the colour summaries from the current settings. The adjustments and
 * correction generators walk the entries of the summary data, resolve each one in the generator's
 * context and leave out unsupported features. The two production-line generators ask for a fixed
 * series of keywords in their context instead, and fall back to a "nothing set" text when no line
 * results. The phrase-part generator returns one text chosen by its menu kind. Labels, option
 * values and most line building come from helpers of the common base class.
 */
#include "uicomponent/summaries/UIColorSummaryGenerators.h"

#include <memory>
#include <string>
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/colorlibrary/NaturalLanguageTexts.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

constexpr int kColorBlackAndWhiteOnly = FeatureIds::kZdrvDeviceBlackAndWhiteOnly,
              kColorBlackAndWhiteEnabled = ValueIds::kZdrvDeviceBlackAndWhiteOnly_BlackAndWhiteOnlyEnabled;
constexpr int kColorPageOverride = 199;
constexpr int kColorUnsetText = 400, kColorUnsetInExceptionText = 10134;
// Top-level options that hold the parts of the phrase being composed; the modifier has no menu
// kind of its own and is read together with the colours.
constexpr int kColorNlModifier = 2257, kColorNlColors = 2258, kColorNlMagnitude = 2259, kColorNlAdjustment = 2260;

// A row of 42 dashes with its line break, built on the first call and shared by later ones.
const CZString& ColorSeparatorLine() {
    static const CZString line(std::u16string(42, u'-').append(u"\r\n").c_str());
    return line;
}

FeatureId ColorFeature(const char16_t* keyword) { return FeatureId(CZString(keyword)); }

// The path starts at the top level, so a feature read through it does not depend on the
// generator's context.
FeatureIdWithContext ColorTop(int feature) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

// The feature in the list's context.
FeatureIdWithContext ColorIn(const ListOfFeaturesRef& list, const char16_t* keyword) {
    // Works on a copy, so pushing the keyword leaves the list's own path as it was.
    FeatureIdWithContext path(list.GetFeatureIdWithContextRef());
    path.PushFeature(ColorFeature(keyword));
    return path;
}

// The stored phrases, inside their collection.
FeatureIdWithContext ColorPhrasesPath() {
    FeatureIdWithContext path = ColorTop(FeatureIds::kNaturalLanguageAdjustmentCol);
    path.PushFeature(FeatureId(FeatureIds::kNaturalLanguageAdjustmentString));
    return path;
}

// Drops the context: the same feature in two different contexts gives the same number.
int ColorNumber(const FeatureIdWithContext& feature) { return static_cast<int>(feature.GetFeatureId().GetFeatureEnum()); }

}  // namespace

// ---- Adjustments ----

CZString UIColorAdjustmentsSummaryGenerator::generate() {
    // With phrases P, correction C and adjustments A, the text is P, dashes, C, dashes, A. Without
    // stored phrases it is C, dashes, A where the printer supports phrases, and C, A where it does
    // not: the second separator depends on support, not on a phrase being there.
    const CZString phrases = phraseLines(), correction = correctionLine(), adjustments = adjustmentLines();
    CZString text = phrases.IsEmpty() ? correction : phrases + ColorSeparatorLine() + correction;
    if (!adjustments.IsEmpty()) {
        if (featureServices->IsFeatureSupported(ColorPhrasesPath(), true)) text += ColorSeparatorLine();
        text += adjustments;
    }
    return text;
}

CZString UIColorAdjustmentsSummaryGenerator::phraseLines() {
    CZString text;
    if (!featureServices->IsFeatureSupported(ColorPhrasesPath(), true)) return text;
    const ListOfValuesRef list = featureServices->GetListOfValues(ColorPhrasesPath());
    const unsigned count = list.GetNumItems();
    // The last argument marks the final row: with three phrases it is true only for i = 2. An
    // empty collection gives an empty text.
    for (unsigned i = 0; i < count; ++i) text += BuildAdjustmentRowText(list, i, i + 1 == count) + kLineBreak;
    return text;
}

CZString UIColorAdjustmentsSummaryGenerator::correctionLine() {
    CZString text;
    for (const auto& entry : summaryData->getFeatures()) {
        const FeatureIdWithContext feature = entry->getFeatureIdWithContext(context);
        if (ColorNumber(feature) != FeatureIds::kZdrvColorOutputCorrection ||
            !featureServices->IsFeatureSupported(feature, true))
            continue;
        const UIFeatureObserverData* found = entryOf(feature);
        if (found == nullptr) continue;
        // Assigns rather than appends, so there is at most one correction line; if several entries
        // matched, the last would win.
        text = withLabelSeparator(found->getLabel()) + valueText(found, optionValue(feature)) + kLineBreak;
    }
    return text;
}

CZString UIColorAdjustmentsSummaryGenerator::adjustmentLines() {
    CZString text;
    const FeatureIdWithContext blackAndWhite = ColorTop(kColorBlackAndWhiteOnly);
    // Support is tested first, so the option is read only on a device that has it.
    const bool monochrome = featureServices->IsFeatureSupported(blackAndWhite, true) &&
                            optionValue(blackAndWhite) == kColorBlackAndWhiteEnabled;
    // These four are left out while the device prints black and white only; other entries, such as
    // lightness or contrast, still get their lines.
    const FeatureId colourOnly[] = {ColorFeature(u"adjust-saturation"), ColorFeature(u"adjust-cyan-red"),
                                    ColorFeature(u"adjust-magenta-green"), ColorFeature(u"adjust-yellow-blue")};
    for (const auto& entry : summaryData->getFeatures()) {
        const FeatureIdWithContext feature = entry->getFeatureIdWithContext(context);
        if (monochrome) {
            bool skip = false;
            for (const FeatureId& id : colourOnly) skip = skip || id.GetFeatureEnum() == feature.GetFeatureId().GetFeatureEnum();
            if (skip) continue;
        }
        // The reference is owned here and may be null, so it is tested before its type is asked
        // for. Features that are neither options nor integers add nothing.
        std::unique_ptr<FeatureRef> ref = featureServices->GetFeature(feature);
        if (!ref || !featureServices->IsFeatureSupported(feature, true)) continue;
        if (ref->GetFeatureRefType() == FeatureRef::FEATURE_REF_OPTION_FEATURE) {
            // correctionLine has already written this option; without the skip it would appear
            // twice in the summary.
            if (ColorNumber(feature) == FeatureIds::kZdrvColorOutputCorrection) continue;
            const UIFeatureObserverData* found = entryOf(feature);
            if (found != nullptr)
                text += withLabelSeparator(found->getLabel()) + valueText(found, optionValue(feature)) + kLineBreak;
        } else if (ref->GetFeatureRefType() == FeatureRef::FEATURE_REF_INTEGER_FEATURE) {
            // Zero counts as no adjustment: 3 and -2 each get a line, 0 gets none, and neither
            // does a value that cannot be read.
            int value = 0;
            if (featureServices->GetIntegerFeature(feature).GetValue(value) && value != 0)
                appendLabelledIntegerLine(text, feature);
        }
    }
    return text;
}

// ---- Correction ----

CZString UIColorCorrectionSummaryGenerator::generate() {
    CZString text;
    for (const auto& entry : summaryData->getFeatures()) {
        const FeatureIdWithContext feature = entry->getFeatureIdWithContext(context);
        // Unlike adjustmentLines, this loop takes options only and makes no exception for
        // black-and-white printing.
        if (!featureServices->IsFeatureSupported(feature, true)) continue;
        std::unique_ptr<FeatureRef> ref = featureServices->GetFeature(feature);
        if (!ref || ref->GetFeatureRefType() != FeatureRef::FEATURE_REF_OPTION_FEATURE) continue;
        const DataModelIds::tagValueEnum value = optionValue(feature);
        // An option at VALUE_ANY gets no line, so the summary is empty when no entry has a
        // definite value.
        if (value == DataModelIds::VALUE_ANY) continue;
        const UIFeatureObserverData* found = entryOf(feature);
        if (found != nullptr) text += withLabelSeparator(found->getLabel()) + valueText(found, value) + kLineBreak;
    }
    return text;
}

// ---- Production line ----

namespace {

// Text 10134 inside a page exception, else text 400.
CZString ColorNothingSetText(const ListOfFeaturesRef& context) {
    const bool exception = ColorNumber(context.GetFeatureIdWithContextRef()) == kColorPageOverride;
    return TextResourceLoader::LoadStringW(exception ? kColorUnsetInExceptionText : kColorUnsetText);
}

}  // namespace

UIWYRFullColorSummaryGenerator::UIWYRFullColorSummaryGenerator(const UISummaryControlData* summaryData,
                                                               FeatureServices* featureServices,
                                                               UIDataDrivenStringGenerator* stringGenerator,
                                                               ListOfFeaturesRef context)
    : UISummaryGenerator(summaryData, featureServices, stringGenerator, std::move(context)) {
    // generate shows its "nothing set" text only if the line helpers have added nothing, so
    // unspecified values must stay switched off here.
    showUnspecified = false;
}

CZString UIWYRFullColorSummaryGenerator::generate() {
    CZString text;
    // The order of the keywords is the order of the lines, here and in the list further down.
    for (const char16_t* feature : {u"adjust-lightness", u"adjust-contrast", u"adjust-saturation", u"adjust-cyan-red",
                                    u"adjust-magenta-green", u"adjust-yellow-blue"})
        appendLabelledIntegerLine(text, ColorIn(context, feature));
    appendLabelledOptionLine(text, ColorIn(context, u"trapping"), CZString());
    // The two widths are left out only when trapping is explicitly off. An unspecified trapping
    // passes this test as well, so a width set on its own can still show.
    if (context.GetOptionFeature(ColorFeature(u"trapping")).GetValue().GetValueEnum() != ValueIds::kTrapping_Off) {
        appendLabelledIntegerLine(text, ColorIn(context, u"trap-width-fast"));
        appendLabelledIntegerLine(text, ColorIn(context, u"trap-width-slow"));
    }
    for (const char16_t* feature :
         {u"black-overprint", u"undefined-source-rgb-images", u"undefined-source-rgb-text",
          u"undefined-source-cmyk-images", u"undefined-source-cmyk-text", u"undefined-source-gray-images",
          u"undefined-source-gray-text", u"color-destination-profile-front", u"rendering-intent-images",
          u"rendering-intent-text", u"rendering-intent-graphics"})
        appendLabelledOptionLine(text, ColorIn(context, feature), CZString());
    // Has to come after the last append, because one line from any group is enough to suppress the
    // fallback.
    if (text.IsEmpty()) text = ColorNothingSetText(context);
    return text;
}

UIWYRHighlightColorSummaryGenerator::UIWYRHighlightColorSummaryGenerator(
    const UISummaryControlData* summaryData, FeatureServices* featureServices,
    UIDataDrivenStringGenerator* stringGenerator, ListOfFeaturesRef context)
    : UISummaryGenerator(summaryData, featureServices, stringGenerator, std::move(context)) {
    // As in the full-colour generator, the fallback text depends on this being off before generate
    // runs.
    showUnspecified = false;
}

CZString UIWYRHighlightColorSummaryGenerator::generate() {
    CZString text;
    // The four options are independent: each is asked for whatever the others hold, with no
    // condition like the one on the trap widths.
    for (const char16_t* feature :
         {u"highlight-map", u"highlight-map-color", u"highlight-colorant", u"highlight-colorant-mismatch"})
        appendLabelledOptionLine(text, ColorIn(context, feature), CZString());
    if (text.IsEmpty()) text = ColorNothingSetText(context);
    return text;
}

// ---- Natural-language phrase part ----

UINLCMenuSummaryGenerator::UINLCMenuSummaryGenerator(const UISummaryControlData* summaryData,
                                                     FeatureServices* featureServices,
                                                     UIDataDrivenStringGenerator* stringGenerator,
                                                     ListOfFeaturesRef context, int menuKind)
    : UISummaryGenerator(summaryData, featureServices, stringGenerator, std::move(context)), menuKind(menuKind) {}

CZString UINLCMenuSummaryGenerator::generate() {
    // Kind 17 combines two options, the colours and their modifier, while 18 and 19 read one each.
    // All are top-level options, so the context given to the constructor has no influence on which
    // are read. Any other kind gives an empty text.
    switch (menuKind) {
        case 17:
            return LoadColorPhraseText(optionValue(ColorTop(kColorNlColors)), optionValue(ColorTop(kColorNlModifier)));
        case 18:
            return LoadMagnitudeMenuText(optionValue(ColorTop(kColorNlMagnitude)));
        case 19:
            return LoadAdjustmentMenuText(optionValue(ColorTop(kColorNlAdjustment)));
        default:
            return CZString();
    }
}
