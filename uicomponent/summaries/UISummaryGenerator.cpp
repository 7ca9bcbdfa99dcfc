/*
 * Turns the current settings of a list of features into text, one line per feature, for a summary.
 * generate() walks the features of the summary data, drops the unsupported ones and formats each
 * by its kind. The append methods add to a string the caller passes in, so lines with other
 * layouts can be put together in any order. They share the summary data for labels, the feature
 * services for values and the string generator for value names, all read in the one context given
 * at construction. Nothing is cached, so each call shows the values of that moment.
 */
#include "uicomponent/summaries/UISummaryGenerator.h"

#include <memory>
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/ValueIds.h"

namespace {

using DataModelIds::tagValueEnum;

constexpr tagValueEnum kSummaryUnspecified = DataModelIds::VALUE_ANY;
// Text resource shown for an integer feature without a value; options and page sizes use
// defaultText() there instead.
constexpr int kSummaryUnsetText = 400;

}  // namespace

// appendLabelledIntegerLine writes the same pair inside its number format, so a change here must
// be made there too.
const WCHAR* const UISummaryGenerator::kLineBreak = u"\r\n";

UISummaryGenerator::UISummaryGenerator(const UISummaryControlData* summaryData, FeatureServices* featureServices,
                                       UIDataDrivenStringGenerator* stringGenerator, ListOfFeaturesRef context)
    : summaryData(summaryData), featureServices(featureServices), stringGenerator(stringGenerator),
      context(std::move(context)) {}

UISummaryGenerator::~UISummaryGenerator() = default;

// The setting is not looked at: each change counts as one that can alter the text.
bool UISummaryGenerator::noteChange(const SettingIdWithContext&) { return true; }

// Nothing to drop, as generate() builds its text anew on each call.
void UISummaryGenerator::forgetText() {}

// Lines follow the order of the summary data. Feature kinds other than option, integer and boolean
// add nothing.
CZString UISummaryGenerator::generate() {
    CZString text;
    for (const auto& entry : summaryData->getFeatures()) {
        const FeatureIdWithContext feature = entry->getFeatureIdWithContext(context);
        std::unique_ptr<FeatureRef> ref = featureServices->GetFeature(feature);
        if (!featureServices->IsFeatureSupported(feature, true)) continue;
        if (!ref) continue;
        switch (ref->GetFeatureRefType()) {
            case FeatureRef::FEATURE_REF_OPTION_FEATURE: {
                // An option is written even when its value is unspecified, and showUnspecified is
                // not asked, unlike in appendLabelledOptionLine.
                const UIFeatureObserverData* found = entryOf(feature);
                if (found == nullptr) break;
                text += withLabelSeparator(found->getLabel()) + valueText(found, optionValue(feature)) + kLineBreak;
                break;
            }
            case FeatureRef::FEATURE_REF_INTEGER_FEATURE:
                appendLabelledIntegerLine(text, feature);
                break;
            case FeatureRef::FEATURE_REF_BOOLEAN_FEATURE:
                appendBooleanLine(text, feature);
                break;
            default:
                break;
        }
    }
    return text;
}

// Writes the value without its label. A feature missing from the summary data still gives a line
// holding just the prefix, so the line count stays the same.
void UISummaryGenerator::appendOptionValueLine(CZString& text, FeatureIdWithContext feature, bool labelledWhenUnset,
                                               CZString prefix) {
    const UIFeatureObserverData* entry = entryOf(feature);
    if (entry == nullptr) {
        text += prefix + kLineBreak;
        return;
    }
    const tagValueEnum value = optionValue(feature);
    // The two "use ready" values name no particular media, so they are treated like an unset
    // option.
    if (value == kSummaryUnspecified || value == ValueIds::kMediaColor_UseReady ||
        value == ValueIds::kMediaType_UseReady) {
        // The labelled form drops only the unspecified value when showUnspecified is off; a "use
        // ready" value still gets its line.
        if (labelledWhenUnset) appendLabelledOptionLine(text, feature, prefix);
        return;
    }
    CZString shown = valueTextWithFallback(entry, value);
    // The ellipsis gives way to the count: "Tabs..." with a count of 12 becomes "Tabs (12)".
    if (isOrderedStock(value)) {
        shown.Replace(u"...", u"");
        shown += orderCountText(feature);
    }
    text += prefix + shown + kLineBreak;
}

void UISummaryGenerator::appendOptionValueLine(CZString& text, FeatureIdWithContext feature, CZString prefix) {
    appendOptionValueLine(text, std::move(feature), false, std::move(prefix));
}

// Unlike appendLabelledOptionOrDefaultLine, a feature missing from the summary data gives no line
// at all.
void UISummaryGenerator::appendLabelledOptionLine(CZString& text, FeatureIdWithContext feature, CZString prefix) {
    const UIFeatureObserverData* entry = entryOf(feature);
    if (entry == nullptr) return;
    const tagValueEnum value = optionValue(feature);
    if (value == kSummaryUnspecified && !showUnspecified) return;
    text += prefix + withLabelSeparator(labelWithFallback(entry, feature)) + valueTextWithFallback(entry, value) +
            kLineBreak;
}

void UISummaryGenerator::appendLabelledIntegerLine(CZString& text, FeatureIdWithContext feature) {
    const UIFeatureObserverData* entry = entryOf(feature);
    if (entry == nullptr || !featureServices->IsFeatureSupported(feature, true)) return;
    int value = 0;
    if (featureServices->GetIntegerFeature(feature).GetValue(value)) {
        CZString number;
        number.Format(u"%d\r\n", value);
        text += withLabelSeparator(labelWithFallback(entry, feature)) + number;
    } else if (showUnspecified) {
        text += withLabelSeparator(labelWithFallback(entry, feature)) + TextResourceLoader::LoadStringW(kSummaryUnsetText) +
                kLineBreak;
    }
}

// Adds the bare digits with no label or line break, so that orderCountText can put them in
// brackets. Text stays unchanged when the feature is unsupported, unlisted or unset.
void UISummaryGenerator::appendIntegerValue(CZString& text, FeatureIdWithContext feature) {
    if (!featureServices->IsFeatureSupported(feature, true) || entryOf(feature) == nullptr) return;
    int value = 0;
    if (!featureServices->GetIntegerFeature(feature).GetValue(value)) return;
    CZString number;
    number.Format(u"%d", value);
    text += number;
}

// The label alone stands for "on"; false and unset both leave no line.
void UISummaryGenerator::appendBooleanLine(CZString& text, FeatureIdWithContext feature) {
    const UIFeatureObserverData* entry = entryOf(feature);
    if (entry == nullptr || !featureServices->IsFeatureSupported(feature, true)) return;
    bool value = false;
    if (featureServices->GetBooleanFeature(feature).GetValue(value) && value)
        text += labelWithFallback(entry, feature) + kLineBreak;
}

// An unset size has three outcomes: nothing when showUnspecified is off, else the labelled line if
// asked for, else the default text alone.
void UISummaryGenerator::appendPageSizeValueLine(CZString& text, FeatureIdWithContext feature, bool labelledWhenUnset,
                                                 CZString prefix) {
    const tagValueEnum value = optionValue(feature);
    if (value != kSummaryUnspecified) {
        CZString shown = pageSizeText(value);
        if (shown.IsEmpty()) shown = ValueId(value).GetDisplayString();
        text += prefix + shown + kLineBreak;
    } else if (!showUnspecified) {
        return;
    } else if (labelledWhenUnset) {
        appendLabelledPageSizeLine(text, feature, prefix);
    } else {
        text += prefix + defaultText();
    }
}

// A feature missing from the summary data keeps its line with an empty label, which then starts
// with ": " after the prefix.
void UISummaryGenerator::appendLabelledPageSizeLine(CZString& text, FeatureIdWithContext feature, CZString prefix) {
    const UIFeatureObserverData* entry = entryOf(feature);
    const CZString label = entry != nullptr ? labelWithFallback(entry, feature) : CZString();
    const tagValueEnum value = optionValue(feature);
    if (value != kSummaryUnspecified)
        text += prefix + withLabelSeparator(label) + pageSizeText(value) + kLineBreak;
    else if (showUnspecified)
        text += prefix + withLabelSeparator(label) + defaultText() + kLineBreak;
}

// An unset option shows the default text here, where appendLabelledOptionLine shows the name of
// the unspecified value.
void UISummaryGenerator::appendLabelledOptionOrDefaultLine(CZString& text, FeatureIdWithContext feature,
                                                           CZString prefix) {
    const UIFeatureObserverData* entry = entryOf(feature);
    const CZString label = entry != nullptr ? labelWithFallback(entry, feature) : CZString();
    const tagValueEnum value = optionValue(feature);
    if (value != kSummaryUnspecified)
        text += prefix + withLabelSeparator(label) + valueTextWithFallback(entry, value) + kLineBreak;
    else if (showUnspecified)
        text += prefix + withLabelSeparator(label) + defaultText() + kLineBreak;
}

// The empty result for a missing entry is what sends valueTextWithFallback on to its next source.
CZString UISummaryGenerator::valueText(const UIFeatureObserverData* entry, tagValueEnum value) const {
    if (entry == nullptr) return CZString();
    return stringGenerator->getValueString(context, entry, value);
}

// "Size" and "Size:" both become "Size: ". The length test keeps an empty label from being indexed
// at -1.
CZString UISummaryGenerator::withLabelSeparator(const CZString& label) {
    const int length = label.GetLength();
    if (length > 0 && label.c_str()[length - 1] == u':') return label + u" ";
    return label + u": ";
}

// Looks up by feature number in the generator's own context; the context carried by the feature
// plays no part.
const UIFeatureObserverData* UISummaryGenerator::entryOf(const FeatureIdWithContext& feature) const {
    return summaryData->findFeature(static_cast<int>(feature.GetFeatureId().GetFeatureEnum()), context);
}

// The entry must not be null; callers test it first.
CZString UISummaryGenerator::labelWithFallback(const UIFeatureObserverData* entry,
                                               const FeatureIdWithContext& feature) const {
    const CZString label = entry->getLabel();
    return label.IsEmpty() ? feature.GetFeatureId().GetUniqueName() : label;
}

CZString UISummaryGenerator::valueTextWithFallback(const UIFeatureObserverData* entry, tagValueEnum value) const {
    const CZString shown = valueText(entry, value);
    if (!shown.IsEmpty()) return shown;
    return stringGenerator != nullptr ? stringGenerator->valueText(value) : ValueId(value).GetDisplayString();
}

// Mixed sizes is not one page size, so its name comes from the value itself and not from the media
// handler.
CZString UISummaryGenerator::pageSizeText(tagValueEnum value) const {
    if (value == ValueIds::kZdrvMediaSizeOption_MixedSizes) return ValueId(value).GetDisplayString();
    return featureServices->GetMediaHandlerRef().GetPageSize(ValueId(value)).GetDisplayString();
}

bool UISummaryGenerator::isOrderedStock(int value) {
    return value == 6803 || value == 6865 || value == 6879 || value == 6881;
}

// Goes up three contexts, one before the loop and two in it, then down to the count: from a/b/c/d
// to a, then a/media-col/media-order-count. The feature must be nested at least that deep. An
// unsupported count gives an empty string, without brackets.
CZString UISummaryGenerator::orderCountText(const FeatureIdWithContext& feature) {
    std::unique_ptr<FeatureIdWithContext> level = feature.GetContext();
    for (int up = 1; up < 3; ++up) level = level->GetContext();
    level->PushFeature(FeatureId(CZString(u"media-col")));
    level->PushFeature(FeatureId(CZString(u"media-order-count")));
    if (!featureServices->IsFeatureSupported(*level, true)) return CZString();
    CZString count;
    appendIntegerValue(count, *level);
    return CZString(u" (") + count + u")";
}

// Depends on the context alone, so the text is the same for every feature of this generator.
CZString UISummaryGenerator::defaultText() const { return stringGenerator->getFamilyText(context); }

tagValueEnum UISummaryGenerator::optionValue(const FeatureIdWithContext& feature) const {
    return featureServices->GetOptionFeature(feature).GetValue().GetValueEnum();
}

// Gives a bare feature number the generator's context, the form the append methods take.
FeatureIdWithContext UISummaryGenerator::inContext(int feature) const {
    return UIData::makeDataModelFeatureContext(feature, context);
}
