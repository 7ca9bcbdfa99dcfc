#pragma once
// The image-shift summaries: the shift amounts of both sides on the page,
// and the paper size and sides inside the image-shift dialog.
#include "uicomponent/summaries/UISummaryGenerator.h"

class UIImageShiftSummaryGenerator : public UISummaryGenerator {
public:
    using UISummaryGenerator::UISummaryGenerator;
    // The default text while the options are unset; side 2 only for jobs
    // that are not one-sided.
    CZString generate() override;

private:
    CZString sideLine(int x, int y) const;
};

class UIImageShiftDlgSummaryGenerator : public UISummaryGenerator {
public:
    using UISummaryGenerator::UISummaryGenerator;
    CZString generate() override;
};
