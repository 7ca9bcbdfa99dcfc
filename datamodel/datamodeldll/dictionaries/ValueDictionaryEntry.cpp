#include "datamodel/datamodeldll/dictionaries/ValueDictionaryEntry.h"

ValueDictionaryEntry::ValueDictionaryEntry(DataModelIds::tagValueEnum value, const FeatureIdList& features,
                                           AttributeValue::AttributeValueEnum syntax, const CZString& keyword)
    : m_eValue(value), m_features(features), m_eSyntax(syntax), m_keyword(keyword), m_displayString(keyword) {}

ValueDictionaryEntry::ValueDictionaryEntry(DataModelIds::tagValueEnum value, const FeatureIdList& features,
                                           AttributeValue::AttributeValueEnum syntax, const CZString& keyword,
                                           const CZString& displayString)
    : m_eValue(value), m_features(features), m_eSyntax(syntax), m_keyword(keyword), m_displayString(displayString) {}

ValueDictionaryEntry::ValueDictionaryEntry(const ValueDictionaryEntry& other) = default;

ValueDictionaryEntry& ValueDictionaryEntry::operator=(const ValueDictionaryEntry& other) = default;

ValueDictionaryEntry::~ValueDictionaryEntry() = default;

bool ValueDictionaryEntry::operator==(const ValueDictionaryEntry& other) const {
    return m_eValue == other.m_eValue && m_features == other.m_features && m_eSyntax == other.m_eSyntax &&
           m_keyword.compare(other.m_keyword.c_str()) == 0 &&
           m_displayString.compare(other.m_displayString.c_str()) == 0;
}

bool ValueDictionaryEntry::IsAssociatedWith(DataModelIds::tagFeatureEnum feature) const {
    return m_features.IsFeatureInList(FeatureId(feature));
}

void ValueDictionaryEntry::SetAssociatedFeatures(const FeatureIdList& features) { m_features = features; }
void ValueDictionaryEntry::SetDisplayString(const CZString& displayString) { m_displayString = displayString; }
