#pragma once
// The colour summaries: the adjustments (natural-language phrases, colour
// correction, lightness, contrast, saturation and colour balance), the
// colour correction choices, the production line's full-colour and
// highlight-colour options, and one part of the natural-language phrase
// being composed.
#include "uicomponent/summaries/UISummaryGenerator.h"

class UIColorAdjustmentsSummaryGenerator : public UISummaryGenerator {
public:
    using UISummaryGenerator::UISummaryGenerator;
    CZString generate() override;
    // The stored phrases, one a line.
    CZString phraseLines();
    // The labelled colour-correction line; empty without its entry.
    CZString correctionLine();
    // The other option entries and the integers that are not 0.
    CZString adjustmentLines();
};

class UIColorCorrectionSummaryGenerator : public UISummaryGenerator {
public:
    using UISummaryGenerator::UISummaryGenerator;
    CZString generate() override;
};

class UIWYRFullColorSummaryGenerator : public UISummaryGenerator {
public:
    UIWYRFullColorSummaryGenerator(const UISummaryControlData* summaryData, FeatureServices* featureServices,
                                   UIDataDrivenStringGenerator* stringGenerator, ListOfFeaturesRef context);
    CZString generate() override;
};

class UIWYRHighlightColorSummaryGenerator : public UISummaryGenerator {
public:
    UIWYRHighlightColorSummaryGenerator(const UISummaryControlData* summaryData, FeatureServices* featureServices,
                                        UIDataDrivenStringGenerator* stringGenerator, ListOfFeaturesRef context);
    CZString generate() override;
};

class UINLCMenuSummaryGenerator : public UISummaryGenerator {
public:
    // menuKind 17: the colour, 18: the magnitude, 19: the adjustment.
    UINLCMenuSummaryGenerator(const UISummaryControlData* summaryData, FeatureServices* featureServices,
                              UIDataDrivenStringGenerator* stringGenerator, ListOfFeaturesRef context, int menuKind);
    CZString generate() override;

private:
    int menuKind;
};
