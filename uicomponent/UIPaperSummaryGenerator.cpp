/*
 * Builds the paper part of the print summary as lines of text from the current feature values.
 * generate() fills a small cache on first use and then takes one of two routes: the kPaperQuillsp
 * controller family gets labelled lines, other families get dash-prefixed lines and possibly a
 * closing cover and separator line. Paths made with inContext describe the paper of the
 * generator's own context, while PaperTop paths carry no context. A derived generator leaves out
 * unspecified values and falls back to a generated string when no text results.
 */
#include "uicomponent/UIPaperSummaryGenerator.h"

#include <memory>
#include "uicomponent/UIControlData.h"
#include "uicomponent/UIData.h"
#include "uicomponent/UIDataDrivenStringGenerator.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"

namespace {

using DataModelIds::tagValueEnum;

constexpr int kPaperMedia = 162, kPaperMediaColor = 174, kPaperMediaType = 175, kPaperMediaWeight = 179;
constexpr int kPaperSize = 168, kPaperMediaCol = 210, kPaperEffectiveCol = 477, kPaperWeightOption = 483;
constexpr int kPaperInsertSheet = 200, kPaperFamily = 285, kPaperCoverOptions = 272;
constexpr int kPaperMediaName = 573, kPaperUseMediaByName = 572, kPaperSendTicket = 58;
constexpr int kPaperSeparatorCol = 420, kPaperTransparencySeparator = 419, kPaperVantraSeparator = 418;
constexpr int kPaperUITray = 2087;  // "zdrv-priv-ui-tray"
constexpr int kPaperQuillsp = 8432, kPaperTicketOff = 5501, kPaperCoverNone = 7760, kPaperTransparency = 6801;
constexpr int kPaperInserter = 8260;  // "post-fuser-inserter"
constexpr int kPaperCoversAndSeparators = 10282, kPaperCoversOnly = 10280, kPaperSeparatorsOnly = 10281;
constexpr int kPaperStringKindFamily = 1;

FeatureId PaperFeature(int feature) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)); }

// The numbers run from the outermost feature to the innermost: {477, 210, 175} pushes 477 first
// and ends at the media type, 175.
FeatureIdWithContext PaperTop(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(PaperFeature(feature));
    return path;
}

}  // namespace

UIPaperSummaryGenerator::UIPaperSummaryGenerator(const UISummaryControlData* summaryData,
                                                 FeatureServices* featureServices,
                                                 UIDataDrivenStringGenerator* stringGenerator,
                                                 ListOfFeaturesRef context, ProductData* product)
    : UISummaryGenerator(summaryData, featureServices, stringGenerator, std::move(context)), product(product) {
    // The parameter context has already been moved from here and hides the member of that name, so
    // the path has to be built through inContext.
    mediaSizeFeature = inContext(kPaperEffectiveCol);
    mediaSizeFeature.PushFeature(PaperFeature(kPaperMediaCol)).PushFeature(PaperFeature(kPaperSize));
}

bool UIPaperSummaryGenerator::supported(const FeatureIdWithContext& feature) const {
    return featureServices->IsFeatureSupported(feature, true);
}

// Runs once per generator, because cacheFilled stays true afterwards. A support or family value
// that changes later is picked up only by a new generator.
void UIPaperSummaryGenerator::fillCache() {
    mediaColorSupported = supported(inContext(kPaperMediaColor));
    mediaWeightSupported = supported(inContext(kPaperMediaWeight));
    insertSheetSupported = supported(PaperTop({kPaperInsertSheet}));
    controllerFamily = optionValue(PaperTop({kPaperFamily}));
    cacheFilled = true;
}

// The type is read through the effective collection (477), as the page size is, whereas colour
// (174) and weight (483) are asked for without it.
FeatureIdWithContext UIPaperSummaryGenerator::effectiveMediaType() const {
    FeatureIdWithContext type = inContext(kPaperEffectiveCol);
    type.PushFeature(PaperFeature(kPaperMediaCol)).PushFeature(PaperFeature(kPaperMediaType));
    return type;
}

CZString UIPaperSummaryGenerator::generate() {
    CZString text;
    if (!cacheFilled) fillCache();
    // This early return also means that the family never gets the cover and separator line.
    if (controllerFamily == kPaperQuillsp) {
        appendQuillspLines(text);
        return text;
    }
    const CZString dash(u"-");
    const FeatureIdWithContext media = inContext(kPaperMedia);
    const FeatureIdWithContext tray = inContext(kPaperUITray);
    // The branches are ordered by priority. A specified media value gives only the inserter text,
    // a specified tray gives tray and page size, and otherwise size, colour and type are listed.
    // With media and tray both specified, the tray is not mentioned.
    if (supported(media) && optionValue(media) != DataModelIds::VALUE_ANY) {
        bool found = false;
        text += dash + stringGenerator->getProductDependentText(static_cast<tagValueEnum>(kPaperInserter), found) +
                kLineBreak;
    } else if (optionValue(tray) != DataModelIds::VALUE_ANY) {
        appendOptionValueLine(text, tray, true, dash);
        appendPageSizeValueLine(text, mediaSizeFeature, true, dash);
    } else {
        appendPageSizeValueLine(text, mediaSizeFeature, true, dash);
        if (mediaColorSupported) appendOptionValueLine(text, inContext(kPaperMediaColor), true, dash);
        appendOptionValueLine(text, effectiveMediaType(), true, dash);
    }
    // This has to stay the last step: the line is added without a line break, so text appended
    // after it would run on.
    if (showsCoverAndSeparatorLine()) appendCoverAndSeparatorLine(text);
    return text;
}

// Adds up to five lines: name, page size, colour, type and weight. It stops early in two cases:
// media chosen by name ends the text after the name, and a ticket value of 5501 ends it after the
// page size.
void UIPaperSummaryGenerator::appendQuillspLines(CZString& text) {
    const FeatureIdWithContext name = inContext(kPaperMediaName);
    // VALUE_ANY and false stand for an unsupported name feature, so the name line is skipped and
    // the full listing follows.
    tagValueEnum nameValue = DataModelIds::VALUE_ANY;
    bool byName = false;
    if (supported(name)) {
        nameValue = optionValue(name);
        const FeatureIdWithContext useByName = inContext(kPaperUseMediaByName);
        if (supported(useByName)) featureServices->GetBooleanFeature(useByName).GetValue(byName);
    }
    if (nameValue != DataModelIds::VALUE_ANY) appendLabelledOptionLine(text, name, CZString());
    if (byName) return;
    const FeatureIdWithContext ticket = PaperTop({kPaperSendTicket});
    // An unsupported ticket counts as unspecified, not as switched off, so the paper details are
    // still shown.
    const tagValueEnum ticketValue = supported(ticket) ? optionValue(ticket) : DataModelIds::VALUE_ANY;
    appendLabelledPageSizeLine(text, mediaSizeFeature, CZString());
    if (ticketValue == kPaperTicketOff) return;
    if (mediaColorSupported) appendLabelledOptionLine(text, inContext(kPaperMediaColor), CZString());
    appendMediaTypeLine(text, effectiveMediaType(), CZString());
    if (mediaWeightSupported) appendLabelledOptionOrDefaultLine(text, inContext(kPaperWeightOption), CZString());
}

void UIPaperSummaryGenerator::appendCoverAndSeparatorLine(CZString& text) {
    const FeatureIdWithContext covers = PaperTop({kPaperCoverOptions});
    // Support for insert sheets rules out the cover part, whatever the cover option says.
    const bool coversOn = !insertSheetSupported && supported(covers) && optionValue(covers) != kPaperCoverNone;
    FeatureIdWithContext transparency = inContext(kPaperSeparatorCol);
    transparency.PushFeature(PaperFeature(kPaperTransparencySeparator));
    FeatureIdWithContext vantra = inContext(kPaperSeparatorCol);
    vantra.PushFeature(PaperFeature(kPaperVantraSeparator));
    bool separatorsOn = false;
    // The transparency separator has precedence: where it is supported, the vantra one is not
    // consulted, even if the first turns out to be off. It also needs the effective media type
    // 6801, read without the generator's context.
    if (supported(transparency)) {
        separatorsOn = optionValue(transparency) != DataModelIds::VALUE_ANY &&
                       optionValue(PaperTop({kPaperEffectiveCol, kPaperMediaCol, kPaperMediaType})) == kPaperTransparency;
    } else if (supported(vantra)) {
        separatorsOn = optionValue(vantra) != DataModelIds::VALUE_ANY;
    }
    int line = 0;
    // Covers on with separators off gives 10280, for example. When both are off, line stays 0 and
    // nothing is added.
    if (coversOn && separatorsOn) line = kPaperCoversAndSeparators;
    else if (coversOn) line = kPaperCoversOnly;
    else if (separatorsOn) line = kPaperSeparatorsOnly;
    if (line != 0) text += CZString(u"-") + TextResourceLoader::LoadStringW(line);
}

// Without an observer entry only the line break is added. An unspecified value with
// showUnspecified off adds nothing at all, not even the break, so the text can stay empty.
void UIPaperSummaryGenerator::appendMediaTypeLine(CZString& text, FeatureIdWithContext feature, CZString prefix) {
    const UIFeatureObserverData* entry = entryOf(feature);
    if (entry != nullptr) {
        const tagValueEnum value = optionValue(feature);
        if (value == DataModelIds::VALUE_ANY && !showUnspecified) return;
        text += prefix + withLabelSeparator(labelWithFallback(entry, feature)) + valueTextWithFallback(entry, value);
        if (isOrderedStock(value)) text += orderCountText(feature);
    }
    text += kLineBreak;
}

UISPPaperSummaryGenerator::UISPPaperSummaryGenerator(const UISummaryControlData* summaryData,
                                                     FeatureServices* featureServices,
                                                     UIDataDrivenStringGenerator* stringGenerator,
                                                     ListOfFeaturesRef context, ProductData* product)
    : UIPaperSummaryGenerator(summaryData, featureServices, stringGenerator, std::move(context), product) {
    // The member belongs to a base class, so it can only be assigned here in the body and not in
    // the initializer list.
    showUnspecified = false;
}

CZString UISPPaperSummaryGenerator::generate() {
    const CZString text = UIPaperSummaryGenerator::generate();
    // Only a completely empty text triggers the fallback; a result that holds just a line break is
    // returned as it is.
    if (!text.IsEmpty()) return text;
    return stringGenerator->generateString(context, CZString(), kPaperStringKindFamily, 0);
}
