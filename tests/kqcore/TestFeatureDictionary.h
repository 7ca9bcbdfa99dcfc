/*
 * Lets code that looks features up through the data model's dictionaries work on rows a test
 * supplies. A derived dictionary adds its rows through the protected AddRow, and lookups hand out
 * raw pointers to rows the dictionary owns. The scope class puts a factory in place for its
 * lifetime and releases the calling thread's dictionaries at both ends, so that none made before
 * the switch stays in use there.
 */
#pragma once
// The common part of the hand-made feature dictionaries of the tests: a row
// answering fixed names and ids (its properties are the derived row's), a
// dictionary of such rows by number, and a scope that installs a dictionary
// as that of every thread.
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/NestedAttributeId.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"

namespace kqcoretest {

class TestFeatureRow : public FeatureDictionaryRow {
public:
    TestFeatureRow(int number, const CZString& name, AttributeValue::AttributeValueEnum syntax,
                   AttributeValue::AttributeValueEnum uniqueSyntax, NestedAttributeId nested)
        : m_number(static_cast<DataModelIds::tagFeatureEnum>(number)),
          m_name(name),
          m_syntax(syntax),
          m_uniqueSyntax(uniqueSyntax),
          m_nested(std::move(nested)) {
        // The pointers lead into m_nested, not into the parameter, which has been moved from by
        // now. They hold only while m_nested is unchanged, and a copied row would still point into
        // its source.
        for (const NestedAttributeIdComponent& c : m_nested.GetComponents()) m_components.push_back(&c.GetAttributeId());
    }
    DataModelIds::tagFeatureEnum GetFeatureEnum() const override { return m_number; }
    AttributeValue::AttributeValueEnum GetSyntax() const override { return m_syntax; }
    const CpssSyntax& GetCpssSyntax() const override { return m_cpss; }
    const FeatureIdList& GetFeaturesWithSameValues() const override { return m_same; }
    // One name serves as unique, default, display and leaf name, so a test cannot tell from the
    // text which of them was used.
    const CZString& GetUniqueName() const override { return m_name; }
    const CZString& GetUniqueNameForDefaults() const override { return m_name; }
    const CZString& GetDisplayString() const override { return m_name; }
    const NestedAttributeId& GetNestedAttributeId() const override { return m_nested; }
    const CZString& GetNestedLeafName() const override { return m_name; }
    AttributeValue::AttributeValueEnum GetNestedUniqueSyntax() const override { return m_uniqueSyntax; }
    const AttributeId& GetNestedResolvedAttributeId() const override { return m_nested.GetAttributeId(); }
    std::vector<const AttributeId*> GetNestedComponents() const override { return m_components; }

private:
    DataModelIds::tagFeatureEnum m_number;
    CZString m_name;
    AttributeValue::AttributeValueEnum m_syntax;
    AttributeValue::AttributeValueEnum m_uniqueSyntax;
    NestedAttributeId m_nested;
    std::vector<const AttributeId*> m_components;
    CpssSyntax m_cpss;
    FeatureIdList m_same;
};

class TestFeatureDictionary : public FeatureDictionaryInterface {
public:
    const FeatureDictionaryRow* FindFeature(DataModelIds::tagFeatureEnum feature) const override {
        auto found = m_byNumber.find(feature);
        // An unknown number gives null. A found row stays owned by the dictionary, so the pointer
        // ends with it.
        return found == m_byNumber.end() ? nullptr : found->second.get();
    }
    const FeatureDictionaryRow* FindFeature(const CZString& name) const override {
        // Walks the rows by ascending number, so if two share a name the lower number wins.
        for (const auto& entry : m_byNumber)
            if (entry.second->GetUniqueName() == name) return entry.second.get();
        return nullptr;
    }
    bool IsDeprecatedFeature(DataModelIds::tagFeatureEnum) const override { return false; }

protected:
    // Replaces any row of the same number.
    void AddRow(std::unique_ptr<FeatureDictionaryRow> row) {
        const int number = row->GetFeatureEnum();
        // Replacing a row destroys the old one, and pointers that FindFeature gave out for it
        // dangle.
        m_byNumber[number] = std::move(row);
    }

private:
    std::map<int, std::unique_ptr<FeatureDictionaryRow>> m_byNumber;
};

// Installs the factory's dictionaries for the test's threads.
class FeatureDictionaryScope {
public:
    explicit FeatureDictionaryScope(DataModelDictionaries::Factory<FeatureDictionaryInterface> factory) {
        // Dictionaries this thread already holds are dropped, so that its next lookup can make
        // them from the new factory.
        DataModelDictionaries::ReleaseCallingThreadDictionaries();
        DataModelDictionaries::SetFeatureDictionaryFactory(std::move(factory));
    }
    ~FeatureDictionaryScope() {
        // The factory is cleared, not set back to an earlier one, so scopes must not be nested:
        // when an inner one ends, the outer one's factory is gone too. Clearing comes before the
        // release, so the thread cannot make new dictionaries from the test's factory afterwards.
        DataModelDictionaries::SetFeatureDictionaryFactory(nullptr);
        DataModelDictionaries::ReleaseCallingThreadDictionaries();
    }
    // A copy's destructor would clear the factory while the first scope is still in use.
    FeatureDictionaryScope(const FeatureDictionaryScope&) = delete;
    FeatureDictionaryScope& operator=(const FeatureDictionaryScope&) = delete;
};

}  // namespace kqcoretest
