#pragma once
// ValueDictionaryEntry: one row of the value dictionary: a value number, the
// features that take the value, its syntax, its keyword and its display
// string (the keyword until it is replaced).
#include "datamodel/attributes/AttributeValue.h"
#include "utilities/ground/CZString.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/ground/KqCoreApi.h"

class ValueDictionaryEntry : public ValueDictionaryRow {
public:
    ValueDictionaryEntry(DataModelIds::tagValueEnum value, const FeatureIdList& features,
                         AttributeValue::AttributeValueEnum syntax, const CZString& keyword);
    ValueDictionaryEntry(DataModelIds::tagValueEnum value, const FeatureIdList& features,
                         AttributeValue::AttributeValueEnum syntax, const CZString& keyword,
                         const CZString& displayString);
    ValueDictionaryEntry(const ValueDictionaryEntry& other);
    ValueDictionaryEntry& operator=(const ValueDictionaryEntry& other);
    ~ValueDictionaryEntry() override;

    // Same number, features (in order), syntax, keyword and display string;
    // the strings compare ordinally.
    bool operator==(const ValueDictionaryEntry& other) const;
    bool operator!=(const ValueDictionaryEntry& other) const { return !(*this == other); }

    const CZString& GetValueName() const { return m_keyword; }

    void SetAssociatedFeatures(const FeatureIdList& features);
    void SetDisplayString(const CZString& displayString);
    // The dictionary's indexes ask each row to dump itself; a row writes nothing.
    void Dump() const {}

    // ValueDictionaryRow
    DataModelIds::tagValueEnum GetValueEnum() const override { return m_eValue; }
    const FeatureIdList& GetAssociatedFeatures() const override { return m_features; }
    bool IsAssociatedWith(DataModelIds::tagFeatureEnum feature) const override;
    AttributeValue::AttributeValueEnum GetSyntax() const override { return m_eSyntax; }
    const CZString& GetKeyword() const override { return m_keyword; }
    const CZString& GetDisplayString() const override { return m_displayString; }

private:
    DataModelIds::tagValueEnum m_eValue;
    FeatureIdList m_features;
    AttributeValue::AttributeValueEnum m_eSyntax;
    CZString m_keyword;
    CZString m_displayString;
};
