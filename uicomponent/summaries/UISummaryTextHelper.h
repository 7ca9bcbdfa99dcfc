#pragma once
// UISummaryTextHelper: the summary texts of the media coating and of one
// image-shift amount, read under its own context. Lives for one call.
#include "uicomponent/ground/KqGuiApi.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "utilities/ground/CZString.h"

class FeatureServices;
class UIDataDrivenStringGenerator;
class UISummaryControlData;

class UISummaryTextHelper {
public:
    UISummaryTextHelper(const UISummaryControlData* summaryData, FeatureServices* featureServices,
                        UIDataDrivenStringGenerator* stringGenerator, ListOfFeaturesRef context);
    // "coating label: coating - sides coated" of the list's media; the
    // uncoated text alone; empty while the sides are unset.
    CZString coatingText(const ListOfFeaturesRef& list) const;
    // The length with its unit, in the image-shift units of the context.
    CZString shiftAmountText(const FeatureIdWithContext& length) const;

private:
    const UISummaryControlData* m_summaryData;
    FeatureServices* m_featureServices;
    UIDataDrivenStringGenerator* m_stringGenerator;
    ListOfFeaturesRef m_context;
};
