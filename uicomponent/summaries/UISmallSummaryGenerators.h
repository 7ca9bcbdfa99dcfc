#pragma once
// The short summaries: one value without a label, the saved-settings
// description, the background form's name, and the generator of the named
// paper summary (which is never asked for a text).
#include "uicomponent/summaries/UISummaryGenerator.h"

class UISingleValueSummaryGenerator : public UISummaryGenerator {
public:
    using UISummaryGenerator::UISummaryGenerator;
    // The first entry's value on one line, without the final line break.
    CZString generate() override;
};

class UISavedSettingsSummaryGenerator : public UISummaryGenerator {
public:
    using UISummaryGenerator::UISummaryGenerator;
    CZString generate() override;
};

class UIFormNameSummaryGenerator : public UISummaryGenerator {
public:
    using UISummaryGenerator::UISummaryGenerator;
    // The form's name, text 201 without one.
    CZString generate() override;
};

class UINamedPaperSummaryGenerator : public UISummaryGenerator {
public:
    UINamedPaperSummaryGenerator(const UISummaryControlData* summaryData, FeatureServices* featureServices,
                                 UIDataDrivenStringGenerator* stringGenerator, ListOfFeaturesRef context);
    CZString generate() override;
};
