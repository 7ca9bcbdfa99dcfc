#pragma once
// The paper summary: size, colour, type (with the order count of ordered
// stock), the chosen tray and a closing line about covers and transparency
// separators; the paper name, size, colour, type and weight on QuillSP
// printers. UISPPaperSummaryGenerator is the paper of one special page: no
// unset values, no closing line, the default text when nothing shows.
// Feature support and the controller family are read on the first generate
// and kept for the generator's life.
#include "uicomponent/summaries/UISummaryGenerator.h"

class ProductData;

class UIPaperSummaryGenerator : public UISummaryGenerator {
public:
    UIPaperSummaryGenerator(const UISummaryControlData* summaryData, FeatureServices* featureServices,
                            UIDataDrivenStringGenerator* stringGenerator, ListOfFeaturesRef context,
                            ProductData* product);
    CZString generate() override;
    virtual bool showsCoverAndSeparatorLine() const { return true; }
    // The labelled media type with the order count of ordered stock.
    void appendMediaTypeLine(CZString& text, FeatureIdWithContext feature, CZString prefix);

protected:
    FeatureIdWithContext mediaSizeFeature;

private:
    void fillCache();
    void appendQuillspLines(CZString& text);
    void appendCoverAndSeparatorLine(CZString& text);
    FeatureIdWithContext effectiveMediaType() const;
    bool supported(const FeatureIdWithContext& feature) const;

    bool cacheFilled = false;
    bool mediaColorSupported = false;
    bool mediaWeightSupported = false;
    bool insertSheetSupported = false;
    int controllerFamily = 0;
    [[maybe_unused]] ProductData* product;  // borrowed, not read
};

class UISPPaperSummaryGenerator : public UIPaperSummaryGenerator {
public:
    UISPPaperSummaryGenerator(const UISummaryControlData* summaryData, FeatureServices* featureServices,
                              UIDataDrivenStringGenerator* stringGenerator, ListOfFeaturesRef context,
                              ProductData* product);
    CZString generate() override;
    bool showsCoverAndSeparatorLine() const override { return false; }
};
