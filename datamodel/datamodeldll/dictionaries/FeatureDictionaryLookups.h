#pragma once
// The look-ups of the feature dictionary over its rows: by feature number
// through the primary index, by name through the name index built on first
// use. The feature dictionary holds one of these and adds its table rows
// through GetDictionary().
#include <cstddef>
#include <memory>
#include "utilities/dictionary/Dictionary.h"
#include "datamodel/datamodeldll/dictionaries/DictionaryKeyIndexes.h"
#include "utilities/dictionary/LazyDictionaryIndex.h"

template <class Entry>
class BasicFeatureDictionaryLookups {
public:
    BasicFeatureDictionaryLookups()
        : m_enumIndex(&m_dictionary.AddIndex(std::make_unique<BasicFeatureEnumIndex<Entry>>())) {}

    Dictionary<Entry>& GetDictionary() { return m_dictionary; }
    const Dictionary<Entry>& GetDictionary() const { return m_dictionary; }

    // A row added after construction is checked by the name index too (built
    // here if need be): a repeated name is refused now, instead of breaking
    // every later build of the name index.
    void AddNewEntry(std::unique_ptr<Entry> entry) {
        GetFeatureNameIndex();
        m_dictionary.AddEntry(std::move(entry));
    }

    BasicFeatureNameIndex<Entry>& GetFeatureNameIndex() const { return m_nameIndex.Get(m_dictionary); }
    // Sizes the number index for the rows to come. Only a hint.
    void Reserve(std::size_t rows) { m_enumIndex->Reserve(rows); }
    bool IsFeatureNameIndexBuilt() const { return m_nameIndex.IsBuilt(); }

    // Case-sensitive; either name of a row.
    bool Exists(const CZString& name) const { return GetFeatureNameIndex().Exists(name); }
    // Null when absent.
    const Entry* FindEntry(const CZString& name) const { return GetFeatureNameIndex().FindEntry(name); }
    const Entry* FindEntry(const DataModelIds::tagFeatureEnum& feature) const {
        return m_enumIndex->FindEntry(feature);
    }
    const Entry& GetFeatureEntryRef(const CZString& name) const { return GetFeatureNameIndex().GetEntryRef(name); }
    bool Exists(const DataModelIds::tagFeatureEnum& feature) const { return m_enumIndex->Exists(feature); }
    const Entry& GetFeatureEntryRef(const DataModelIds::tagFeatureEnum& feature) const {
        return m_enumIndex->GetEntryRef(feature);
    }

private:
    mutable Dictionary<Entry> m_dictionary;
    BasicFeatureEnumIndex<Entry>* m_enumIndex;
    mutable LazyDictionaryIndex<BasicFeatureNameIndex<Entry>, Entry> m_nameIndex;
};

using FeatureDictionaryLookups = BasicFeatureDictionaryLookups<FeatureDictionaryEntry>;
