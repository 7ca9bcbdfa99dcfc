/*
 * Turns the finishing options read at the job's top level into summary text, one line for each
 * setting that has something to show. Each generate() first tests for the bifold booklet, whose
 * fixed text replaces the booklet, staple, punch and fold lines; otherwise the base class helpers
 * append the lines one after another to a single string. The first generator falls back to the
 * names of the supported kinds of finishing when no line was written. The second tries to merge
 * staple and punch into one line, goes on with settings such as binding, offset and pads, and
 * trims the last line break.
 */
#include "uicomponent/summaries/UIFinishingSummaryGenerators.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

using DataModelIds::tagValueEnum;

constexpr int kFinBooklet = FeatureIds::kZdrvUiFinshingBooklet,
              kFinBookletLayout = FeatureIds::kZdrvUiFinshingBookletLayout,
              kFinSimpleStaple = FeatureIds::kZdrvUiFinshingSimpleStaple,
              kFinHolePunch = FeatureIds::kZdrvUiFinshingHolePunch;
constexpr int kFinFold = FeatureIds::kZdrvUiFinshingFold,
              kFinZFold = FeatureIds::kZdrvUiFinshingZFold,
              kFinBind = FeatureIds::kZdrvUiFinshingBind;
constexpr int kFinBookletMaker = FeatureIds::kZdrvUiFinshingBookletMaker,
              kFinNone = FeatureIds::kZdrvUiFinshingNone,
              kFinPrinterDefault = FeatureIds::kZdrvUiFinshingPrinterDef,
              kFinSlipsheet = FeatureIds::kZdrvUiFinshingSlipsheet;
// A feature number like those above, used as the second level of a path below kPadPrinting. The
// two numbers of the next line are values instead, compared with what optionValue returns.
constexpr int kFinPadType = 740;
constexpr int kFinPadEnabled = 20315, kFinSingleBackCover = 9666;

// The path starts empty rather than at the generator's context, so it names a job level feature
// wherever it is used. A member of 0 means a path of one level; any other number is pushed below
// the feature.
FeatureIdWithContext FinTop(int feature, int member = 0) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    if (member != 0) path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(member)));
    return path;
}

CZString FinText(int number) { return TextResourceLoader::LoadStringW(number); }

// The pairing punch value of a staple value; 0 outside the table.
int PairingPunch(int staple) {
    // Two staple values share each punch value: 8028 and 8032 both give 8036. The last two pairs
    // run crosswise, 8029 giving 8038 and 8030 giving 8037, so the table can't be replaced by
    // adding an offset.
    switch (staple) {
        case 8027: case 8031: return 8035;
        case 8028: case 8032: return 8036;
        case 8029: case 8033: return 8038;
        case 8030: case 8034: return 8037;
        default: return 0;
    }
}

// Booklet "zdrv-111" folded "zdrv-bifold-multi-staple".
bool FinBookletBifold(FeatureServices& features) {
    const FeatureIdWithContext booklet = FinTop(kFinBooklet), fold = FinTop(kFinFold);
    // Support of both features is tested first and the chain stops at the first false, so neither
    // value is read when one of the features is unsupported.
    return features.IsFeatureSupported(booklet, true) && features.IsFeatureSupported(fold, true) &&
           features.GetOptionFeature(booklet).GetValue().GetValueEnum() == ValueIds::kZdrvUiFinshingBooklet_Zdrv_111 &&
           features.GetOptionFeature(fold).GetValue().GetValueEnum() ==
               ValueIds::kZdrvUiFinshingFold_ZdrvBifoldMultiStaple;
}

CZString FinBifoldText() {
    return UISummaryGenerator::withLabelSeparator(FinText(10278)) + FinText(40159) + u" / " + FinText(11012);
}

}  // namespace

UIFinishingSummaryGenerator::UIFinishingSummaryGenerator(const UISummaryControlData* summaryData,
                                                         FeatureServices* featureServices,
                                                         UIDataDrivenStringGenerator* stringGenerator,
                                                         ListOfFeaturesRef context)
    : UISummaryGenerator(summaryData, featureServices, stringGenerator, std::move(context)) {
    // The flag is inherited, so it can't stand in the initializer list and is set once the base
    // constructor has run.
    showUnspecified = false;
}

CZString UIFinishingSummaryGenerator::generate() {
    CZString text;
    if (FinBookletBifold(*featureServices)) {
        // The dash is added by hand because this branch skips appendOptionValueLine, which is
        // given the same dash for the other lines.
        text = CZString(u"-") + FinBifoldText();
    } else {
        for (int feature : {kFinBooklet, kFinBookletLayout, kFinSimpleStaple, kFinHolePunch, kFinFold})
            appendOptionValueLine(text, FinTop(feature), CZString(u"-"));
    }
    // The names of what could be set appear when no line was written, but a fax job stays empty
    // even then. With stapling and folding supported and punching not, the result is text 11109, a
    // line break and text 11011.
    if (text.IsEmpty() && optionValue(FinTop(FeatureIds::kZdrvJobType)) != ValueIds::kZdrvJobType_Fax) {
        if (featureServices->IsFeatureSupported(FinTop(kFinSimpleStaple), true)) text += FinText(11109) + kLineBreak;
        if (featureServices->IsFeatureSupported(FinTop(kFinHolePunch), true)) text += FinText(14004) + kLineBreak;
        if (featureServices->IsFeatureSupported(FinTop(kFinFold), true)) text += FinText(11011);
    }
    return text;
}

UIWYRFinishingSummaryGenerator::UIWYRFinishingSummaryGenerator(const UISummaryControlData* summaryData,
                                                               FeatureServices* featureServices,
                                                               UIDataDrivenStringGenerator* stringGenerator,
                                                               ListOfFeaturesRef context)
    : UISummaryGenerator(summaryData, featureServices, stringGenerator, std::move(context)) {
    showUnspecified = false;
}

CZString UIWYRFinishingSummaryGenerator::generate() {
    CZString text;
    if (FinBookletBifold(*featureServices)) {
        // More lines can follow the booklet text here, so it needs its break; the end of the
        // method removes it again when nothing follows.
        text = FinBifoldText() + kLineBreak;
    } else {
        appendBooleanLine(text, FinTop(kFinPrinterDefault));
        appendBooleanLine(text, FinTop(kFinNone));
        appendOptionValueLine(text, FinTop(kFinBooklet), CZString());
        appendOptionValueLine(text, FinTop(kFinBookletLayout), CZString());
        // The pair has to be tried before the single lines: once staple and punch are merged,
        // printing them singly would show the same settings twice.
        if (!appendStaplePunchLine(text)) {
            for (int feature : {FeatureIds::kZdrvUiFinshing_1Staple, FeatureIds::kZdrvUiFinshingCenterStaple,
                                FeatureIds::kZdrvUiFinshing_2Staples, FeatureIds::kZdrvUiFinshing_2HolePunch,
                                FeatureIds::kZdrvUiFinshing_3HolePunch, FeatureIds::kZdrvUiFinshing_4HolePunch,
                                FeatureIds::kZdrvUiCoilPunch})
                appendLabelledOptionLine(text, FinTop(feature), CZString());
        }
        appendLabelledOptionLine(text, FinTop(kFinFold), CZString());
        appendLabelledOptionLine(text, FinTop(kFinZFold), CZString());
    }
    // From here on the lines are written for the bifold booklet too, since its text stands just
    // for the booklet, staple, punch and fold settings.
    appendLabelledOptionLine(text, FinTop(kFinBind), CZString());
    appendBooleanLine(text, FinTop(kFinBookletMaker));
    appendLabelledOptionLine(text, FinTop(FeatureIds::kFinishingsCol, FeatureIds::kFinishingTemplate), CZString());
    appendBooleanLine(text, FinTop(kFinSlipsheet));
    // Two values mean no offset: VALUE_ANY when none is set, and the explicit none value, which
    // counts as set and so has to be excluded by name.
    const tagValueEnum offset = optionValue(FinTop(FeatureIds::kZdrvUiOffset));
    if (offset != DataModelIds::VALUE_ANY && offset != ValueIds::kZdrvUiOffset_ZdrvUiOffsetNone)
        appendLabelledOptionLine(text, FinTop(FeatureIds::kZdrvUiOffset), CZString());
    int subset = 0;
    // Support is asked before the value is read, and subset is compared with 0 after GetValue has
    // reported a value. A subset of 0 gives no line.
    if (featureServices->IsFeatureSupported(FinTop(FeatureIds::kZdrvUiSubset), true) &&
        featureServices->GetIntegerFeature(FinTop(FeatureIds::kZdrvUiSubset)).GetValue(subset) && subset != 0)
        appendLabelledIntegerLine(text, FinTop(FeatureIds::kZdrvUiSubset));
    if (optionValue(FinTop(FeatureIds::kZdrvPrivUiPadPrintStatus)) == kFinPadEnabled) {
        int count = 0;
        // Here count merely receives the numbers; what matters is whether each GetValue succeeds.
        // Text 42371 appears when neither the number of pads nor the sheets per pad has a value,
        // and the two labelled lines after it read the features again.
        const bool pads =
            featureServices->GetIntegerFeature(FinTop(FeatureIds::kPadPrinting, FeatureIds::kZdrvPrivUiNumberOfPads))
                .GetValue(count);
        const bool sheets =
            featureServices->GetIntegerFeature(FinTop(FeatureIds::kPadPrinting, FeatureIds::kNumberOfSheetsPerPad))
                .GetValue(count);
        if (!pads && !sheets) text += FinText(42371) + kLineBreak;
        appendLabelledIntegerLine(text, FinTop(FeatureIds::kPadPrinting, FeatureIds::kZdrvPrivUiNumberOfPads));
        appendLabelledIntegerLine(text, FinTop(FeatureIds::kPadPrinting, FeatureIds::kNumberOfSheetsPerPad));
        if (optionValue(FinTop(FeatureIds::kPadPrinting, kFinPadType)) == kFinSingleBackCover)
            text += FinText(42365) + kLineBreak;
    }
    if (text.IsEmpty()) text = FinText(354);
    // Lines are closed with a break as they are written, so the last break is cut off here: a text
    // of 12 characters that ends in it keeps its first 10. At most one break is removed.
    const int length = text.GetLength();
    if (length >= 2 && text.Right(2) == CZString(kLineBreak)) text = text.Left(length - 2);
    return text;
}

bool UIWYRFinishingSummaryGenerator::appendStaplePunchLine(CZString& text) {
    // Takes the first candidate that is supported and has a value, and does not look at the rest.
    // The two results count only when it returns true, because a failed search can still have
    // written VALUE_ANY to value.
    auto firstSet = [this](std::initializer_list<int> features, int& feature, tagValueEnum& value) {
        for (int candidate : features) {
            const FeatureIdWithContext path = FinTop(candidate);
            if (!featureServices->IsFeatureSupported(path, true)) continue;
            value = optionValue(path);
            if (value == DataModelIds::VALUE_ANY) continue;
            feature = candidate;
            return true;
        }
        return false;
    };
    int staple = 0, punch = 0;
    tagValueEnum stapleValue = DataModelIds::VALUE_ANY, punchValue = DataModelIds::VALUE_ANY;
    // The order of each list is a priority: with a center staple and two staples both set, the
    // center staple alone is compared with the punch. A missing staple or punch leaves text
    // untouched, and generate() then writes the single lines.
    if (!firstSet({FeatureIds::kZdrvUiFinshingCenterStaple, FeatureIds::kZdrvUiFinshing_2Staples}, staple, stapleValue))
        return false;
    if (!firstSet({FeatureIds::kZdrvUiFinshing_2HolePunch, FeatureIds::kZdrvUiFinshing_3HolePunch,
                   FeatureIds::kZdrvUiFinshing_4HolePunch},
                  punch, punchValue))
        return false;
    // Staple 8028 needs punch 8036; with punch 8035 the settings stay on separate lines. The test
    // for 0 keeps a staple outside the table from matching by accident.
    const int pairing = PairingPunch(stapleValue);
    if (pairing == 0 || pairing != punchValue) return false;
    appendPairLine(text, staple, punch, punchValue);
    return true;
}

const UIFeatureObserverData* UIWYRFinishingSummaryGenerator::appendPairLine(CZString& text, int stapleFeature,
                                                                            int punchFeature,
                                                                            tagValueEnum punchValue) {
    // The values were read by job level paths, but the labels come from the entries summaryData
    // finds for the generator's context.
    const UIFeatureObserverData* staple = summaryData->findFeature(stapleFeature, context);
    if (staple == nullptr) return nullptr;
    const UIFeatureObserverData* punch = summaryData->findFeature(punchFeature, context);
    if (punch == nullptr) return staple;
    // Both labels are shown but just the punch value, since the pairing has already fixed which
    // staple values can go with it.
    text += withLabelSeparator(staple->getLabel() + u", " + punch->getLabel()) + valueText(punch, punchValue) +
            kLineBreak;
    return staple;
}
