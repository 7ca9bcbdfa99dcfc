#pragma once
// The finishing summaries: booklet, stapling, punching and folding in
// general, and on the production line also binding, templates, offset,
// subsets and pad printing. Both read the UI-side finishing features at the
// job's top level and leave out values the user left alone.
#include "uicomponent/summaries/UISummaryGenerator.h"

class UIFinishingSummaryGenerator : public UISummaryGenerator {
public:
    UIFinishingSummaryGenerator(const UISummaryControlData* summaryData, FeatureServices* featureServices,
                                UIDataDrivenStringGenerator* stringGenerator, ListOfFeaturesRef context);
    CZString generate() override;
};

class UIWYRFinishingSummaryGenerator : public UISummaryGenerator {
public:
    UIWYRFinishingSummaryGenerator(const UISummaryControlData* summaryData, FeatureServices* featureServices,
                                   UIDataDrivenStringGenerator* stringGenerator, ListOfFeaturesRef context);
    // Never ends with a line break; text 354 when nothing shows.
    CZString generate() override;
    // One line for a staple and punch setting that pair up; true when they do.
    bool appendStaplePunchLine(CZString& text);
    // "staple label, punch label: punch value"; the staple entry, null when
    // nothing was written for want of it.
    const UIFeatureObserverData* appendPairLine(CZString& text, int stapleFeature, int punchFeature,
                                                DataModelIds::tagValueEnum punchValue);
};
