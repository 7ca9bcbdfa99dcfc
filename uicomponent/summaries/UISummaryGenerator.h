#pragma once
// UISummaryGenerator: the readable text of a summary control, lines of
// labels and values ended by CR LF. The base holds the summary definition,
// the data model, the string generator and the context, offers the
// line-building operations the subclasses combine, and its own generate
// lists the definition's entries one by one. Generators keep no state
// between calls unless they say so (the job-ticket listing keeps its
// groups' texts); borrowed pointers must outlive them.
#include "uicomponent/ground/KqGuiApi.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "utilities/ground/CZString.h"

class FeatureServices;
class UIDataDrivenStringGenerator;
class UIFeatureObserverData;
class UISummaryControlData;

class UISummaryGenerator {
public:
    UISummaryGenerator(const UISummaryControlData* summaryData, FeatureServices* featureServices,
                       UIDataDrivenStringGenerator* stringGenerator, ListOfFeaturesRef context);
    virtual ~UISummaryGenerator();
    UISummaryGenerator(const UISummaryGenerator&) = delete;
    UISummaryGenerator& operator=(const UISummaryGenerator&) = delete;

    // The whole summary text.
    virtual CZString generate();
    // Told of a change of a setting (a value or a capability): whether the
    // text may differ. Here always true; a generator that keeps text marks
    // what the change touches to be rebuilt by the next generate.
    virtual bool noteChange(const SettingIdWithContext& changed);
    // Forgets any text kept: the next generate builds all of it.
    virtual void forgetText();

    // The value alone (unset values: nothing, or the labelled line).
    virtual void appendOptionValueLine(CZString& text, FeatureIdWithContext feature, bool labelledWhenUnset,
                                       CZString prefix);
    virtual void appendOptionValueLine(CZString& text, FeatureIdWithContext feature, CZString prefix);
    virtual void appendLabelledOptionLine(CZString& text, FeatureIdWithContext feature, CZString prefix);
    virtual void appendLabelledIntegerLine(CZString& text, FeatureIdWithContext feature);
    // The integer alone, without label or line break.
    virtual void appendIntegerValue(CZString& text, FeatureIdWithContext feature);
    // The label alone when the feature is true.
    virtual void appendBooleanLine(CZString& text, FeatureIdWithContext feature);
    virtual void appendPageSizeValueLine(CZString& text, FeatureIdWithContext feature, bool labelledWhenUnset,
                                         CZString prefix);
    virtual void appendLabelledPageSizeLine(CZString& text, FeatureIdWithContext feature, CZString prefix);
    virtual void appendLabelledOptionOrDefaultLine(CZString& text, FeatureIdWithContext feature, CZString prefix);

    // The entry's text for the value; empty without an entry.
    CZString valueText(const UIFeatureObserverData* entry, DataModelIds::tagValueEnum value) const;
    // The label and ": ", or " " after a label ending in ":".
    static CZString withLabelSeparator(const CZString& label);

    static const WCHAR* const kLineBreak;

protected:
    const UIFeatureObserverData* entryOf(const FeatureIdWithContext& feature) const;
    // The entry's display name, or the feature's unique name when empty.
    CZString labelWithFallback(const UIFeatureObserverData* entry, const FeatureIdWithContext& feature) const;
    CZString valueTextWithFallback(const UIFeatureObserverData* entry, DataModelIds::tagValueEnum value) const;
    CZString pageSizeText(DataModelIds::tagValueEnum value) const;
    // The ordered-stock media types, which show their order count.
    static bool isOrderedStock(int value);
    // " (n)" with the order count three context levels above the feature,
    // under "media-col"; empty when that count is not supported.
    CZString orderCountText(const FeatureIdWithContext& feature);
    // The text standing for a value left to the printer.
    CZString defaultText() const;
    DataModelIds::tagValueEnum optionValue(const FeatureIdWithContext& feature) const;
    // The feature in the context, from its number.
    FeatureIdWithContext inContext(int feature) const;

    const UISummaryControlData* summaryData;
    FeatureServices* featureServices;
    UIDataDrivenStringGenerator* stringGenerator;
    ListOfFeaturesRef context;
    bool showUnspecified = true;
};
