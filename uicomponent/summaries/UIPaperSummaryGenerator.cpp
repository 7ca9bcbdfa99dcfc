/*
 * Builds the multi-line text that sums up the paper settings of a job. Generation first caches
 * support flags and the controller family, then one of two layouts appends its lines to a single
 * string passed by reference. One controller family gets labelled lines; the others get
 * dash-prefixed lines, which a line on covers and separators can follow. Feature paths are built
 * either inside the generator's context or from the top, and the two kinds are not
 * interchangeable. The derived generator leaves out unspecified values and asks the string
 * generator for a text when no line came out.
 */
#include "uicomponent/summaries/UIPaperSummaryGenerator.h"

#include <memory>
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

using DataModelIds::tagValueEnum;

constexpr int kPaperCoversAndSeparators = 10282, kPaperCoversOnly = 10280, kPaperSeparatorsOnly = 10281;
constexpr int kPaperStringKindFamily = 1;

FeatureId PaperFeature(int feature) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)); }

// Builds a path from the top, ignoring the generator's context, with the outermost feature first:
// {kZdrvEffectiveCol, kMediaCol, kMediaType} names the media type inside the media collection
// inside the effective collection.
FeatureIdWithContext PaperTop(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(PaperFeature(feature));
    return path;
}

}  // namespace

// The parameter named context is moved into the base class, so the body must not read it. The size
// path is built here once because both layouts use it.
UIPaperSummaryGenerator::UIPaperSummaryGenerator(const UISummaryControlData* summaryData,
                                                 FeatureServices* featureServices,
                                                 UIDataDrivenStringGenerator* stringGenerator,
                                                 ListOfFeaturesRef context, ProductData* product)
    : UISummaryGenerator(summaryData, featureServices, stringGenerator, std::move(context)), product(product) {
    mediaSizeFeature = inContext(FeatureIds::kZdrvEffectiveCol);
    mediaSizeFeature.PushFeature(PaperFeature(FeatureIds::kMediaCol))
        .PushFeature(PaperFeature(FeatureIds::kZdrvMediaSizeOption));
}

bool UIPaperSummaryGenerator::supported(const FeatureIdWithContext& feature) const {
    return featureServices->IsFeatureSupported(feature, true);
}

// Runs from generate() while cacheFilled is unset, so later changes to these features go unnoticed
// as long as the flag stays set. The append methods read these members without checking the flag
// and therefore depend on generate() having come first.
void UIPaperSummaryGenerator::fillCache() {
    mediaColorSupported = supported(inContext(FeatureIds::kMediaColor));
    mediaWeightSupported = supported(inContext(FeatureIds::kMediaWeightMetric));
    insertSheetSupported = supported(PaperTop({FeatureIds::kInsertSheet}));
    controllerFamily = optionValue(PaperTop({FeatureIds::kZdrvPrinterControllerFamily}));
    cacheFilled = true;
}

FeatureIdWithContext UIPaperSummaryGenerator::effectiveMediaType() const {
    FeatureIdWithContext type = inContext(FeatureIds::kZdrvEffectiveCol);
    type.PushFeature(PaperFeature(FeatureIds::kMediaCol)).PushFeature(PaperFeature(FeatureIds::kMediaType));
    return type;
}

CZString UIPaperSummaryGenerator::generate() {
    CZString text;
    if (!cacheFilled) fillCache();
    // This family returns early and so never gets the covers and separators line.
    if (controllerFamily == ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp) {
        appendQuillspLines(text);
        return text;
    }
    const CZString dash(u"-");
    const FeatureIdWithContext media = inContext(FeatureIds::kMedia);
    const FeatureIdWithContext tray = inContext(FeatureIds::kZdrvPrivUiTray);
    // The first case that applies decides the layout: an explicit media value gives one inserter
    // line without a size, a chosen tray gives tray and size, and otherwise size, colour and type
    // are shown.
    if (supported(media) && optionValue(media) != DataModelIds::VALUE_ANY) {
        bool found = false;
        text += dash + stringGenerator->getProductDependentText(ValueIds::kMedia_PostFuserInserter, found) + kLineBreak;
    } else if (optionValue(tray) != DataModelIds::VALUE_ANY) {
        appendOptionValueLine(text, tray, true, dash);
        appendPageSizeValueLine(text, mediaSizeFeature, true, dash);
    } else {
        appendPageSizeValueLine(text, mediaSizeFeature, true, dash);
        if (mediaColorSupported) appendOptionValueLine(text, inContext(FeatureIds::kMediaColor), true, dash);
        appendOptionValueLine(text, effectiveMediaType(), true, dash);
    }
    // Must come last, since this line is added without a closing line break.
    if (showsCoverAndSeparatorLine()) appendCoverAndSeparatorLine(text);
    return text;
}

// Lines go from general to detailed, and two early returns cut the list short. With use by name
// switched on, nothing follows the name; with the ticket off, the size is the last line. An
// unsupported name leaves byName false, so the size is still shown.
void UIPaperSummaryGenerator::appendQuillspLines(CZString& text) {
    const FeatureIdWithContext name = inContext(FeatureIds::kZdrvMediaOrMediaKeyName);
    tagValueEnum nameValue = DataModelIds::VALUE_ANY;
    bool byName = false;
    if (supported(name)) {
        nameValue = optionValue(name);
        const FeatureIdWithContext useByName = inContext(FeatureIds::kZdrvUseMediaByName);
        if (supported(useByName)) featureServices->GetBooleanFeature(useByName).GetValue(byName);
    }
    if (nameValue != DataModelIds::VALUE_ANY) appendLabelledOptionLine(text, name, CZString());
    if (byName) return;
    const FeatureIdWithContext ticket = PaperTop({FeatureIds::kZdrvSendZelorJobTicket});
    // An unsupported ticket counts as VALUE_ANY, which differs from Off, so the colour, type and
    // weight lines still follow.
    const tagValueEnum ticketValue = supported(ticket) ? optionValue(ticket) : DataModelIds::VALUE_ANY;
    appendLabelledPageSizeLine(text, mediaSizeFeature, CZString());
    if (ticketValue == ValueIds::kZdrvSendZelorJobTicket_Off) return;
    if (mediaColorSupported) appendLabelledOptionLine(text, inContext(FeatureIds::kMediaColor), CZString());
    appendMediaTypeLine(text, effectiveMediaType(), CZString());
    if (mediaWeightSupported)
        appendLabelledOptionOrDefaultLine(text, inContext(FeatureIds::kZdrvMediaWeightOption), CZString());
}

void UIPaperSummaryGenerator::appendCoverAndSeparatorLine(CZString& text) {
    const FeatureIdWithContext covers = PaperTop({FeatureIds::kZdrvCoverOptions});
    // Support for insert sheets suppresses the covers part, whatever the cover option says.
    const bool coversOn =
        !insertSheetSupported && supported(covers) && optionValue(covers) != ValueIds::kZdrvCoverOptions_CoverNone;
    FeatureIdWithContext transparency = inContext(FeatureIds::kZdrvSeparatorCol);
    transparency.PushFeature(PaperFeature(FeatureIds::kZdrvTransparencySeparator));
    FeatureIdWithContext vantra = inContext(FeatureIds::kZdrvSeparatorCol);
    vantra.PushFeature(PaperFeature(FeatureIds::kZdrvVantraSeparator));
    bool separatorsOn = false;
    // The transparency separator takes precedence: where it is supported, the other separator is
    // not consulted, even if this one turns out to be off. It counts only while the effective
    // media type is transparency.
    if (supported(transparency)) {
        separatorsOn =
            optionValue(transparency) != DataModelIds::VALUE_ANY &&
            optionValue(PaperTop({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType})) ==
                ValueIds::kMediaType_Transparency;
    } else if (supported(vantra)) {
        separatorsOn = optionValue(vantra) != DataModelIds::VALUE_ANY;
    }
    // Zero means nothing to report. Covers on with separators off, for example, gives 10280, and
    // both on give 10282.
    int line = 0;
    if (coversOn && separatorsOn) line = kPaperCoversAndSeparators;
    else if (coversOn) line = kPaperCoversOnly;
    else if (separatorsOn) line = kPaperSeparatorsOnly;
    if (line != 0) text += CZString(u"-") + TextResourceLoader::LoadStringW(line);
}

void UIPaperSummaryGenerator::appendMediaTypeLine(CZString& text, FeatureIdWithContext feature, CZString prefix) {
    const UIFeatureObserverData* entry = entryOf(feature);
    if (entry != nullptr) {
        const tagValueEnum value = optionValue(feature);
        // Returning before the line break below keeps a skipped value from leaving an empty line.
        if (value == DataModelIds::VALUE_ANY && !showUnspecified) return;
        text += prefix + withLabelSeparator(labelWithFallback(entry, feature)) + valueTextWithFallback(entry, value);
        // The order count is added only for values that count as ordered stock.
        if (isOrderedStock(value)) text += orderCountText(feature);
    }
    text += kLineBreak;
}

UISPPaperSummaryGenerator::UISPPaperSummaryGenerator(const UISummaryControlData* summaryData,
                                                     FeatureServices* featureServices,
                                                     UIDataDrivenStringGenerator* stringGenerator,
                                                     ListOfFeaturesRef context, ProductData* product)
    : UIPaperSummaryGenerator(summaryData, featureServices, stringGenerator, std::move(context), product) {
    // An inherited member cannot be set in the initializer list, so it is overridden here after
    // the base constructor has run.
    showUnspecified = false;
}

// The fallback needs a completely empty text; a lone line break already counts as content and is
// returned as it is.
CZString UISPPaperSummaryGenerator::generate() {
    const CZString text = UIPaperSummaryGenerator::generate();
    if (!text.IsEmpty()) return text;
    return stringGenerator->generateString(context, CZString(), kPaperStringKindFamily, 0);
}
