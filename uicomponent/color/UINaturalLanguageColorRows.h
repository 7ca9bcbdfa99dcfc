#pragma once
// The natural-language colour data source's declarations as constant rows
// (generated from uicomponent/rows/UINaturalLanguage*.tsv): its private
// features in the order of declaration, their option values with the
// numbers of their display texts, and the values each option offers. Its
// constraint rows are the rule member IntegrateNaturalLanguageRules
// (uicomponent/rules/, UIRuleRows::kNaturalLanguageColor).
#include <cstddef>
#include "datamodel/attributes/AttributeValue.h"
#include "uicomponent/ground/KqGuiApi.h"

namespace UINaturalLanguageColorRows {

// A button, declared through the button registration, in place of a value syntax.
constexpr int kButton = -1;

struct FeatureRow {
    int number;
    const char16_t* keyword;
    int syntax;  // kButton or an AttributeValue::AttributeValueEnum
    bool driverDefaults;  // driver defaults affect it (else they ignore it)
    // The default the deferred registration stores: empty for none, else
    // "false"/"true", a whole number, or a value keyword of the feature.
    const char16_t* defaultValue;
};

struct ValueRow {
    int feature;
    int number;
    const char16_t* keyword;
    int text;  // the display text's number; 0: none
};

struct OfferedRow {
    int feature;
    const char16_t* keyword;
    // The UI language codes it is offered in, separated by blanks; empty: all.
    const char16_t* languages;
};

extern const FeatureRow kFeatures[];
extern const std::size_t kFeatureCount;
extern const ValueRow kValues[];
extern const std::size_t kValueCount;
extern const OfferedRow kOffered[];
extern const std::size_t kOfferedCount;

}  // namespace UINaturalLanguageColorRows
