#pragma once
// The look-ups of the value dictionary over its rows: by value number through
// the primary index; by feature and keyword, and by feature, through indexes
// built on first use. The value dictionary holds one of these and adds its
// table rows through GetDictionary().
#include <cstddef>
#include <memory>
#include "utilities/dictionary/Dictionary.h"
#include "datamodel/datamodeldll/dictionaries/DictionaryKeyIndexes.h"
#include "utilities/dictionary/LazyDictionaryIndex.h"

template <class Entry>
class BasicValueDictionaryLookups {
public:
    BasicValueDictionaryLookups()
        : m_enumIndex(&m_dictionary.AddIndex(std::make_unique<BasicValueEnumIndex<Entry>>())) {}

    Dictionary<Entry>& GetDictionary() { return m_dictionary; }
    const Dictionary<Entry>& GetDictionary() const { return m_dictionary; }

    // Rows added or re-keyed after construction are checked by the name index
    // (built here if need be), so a repeated feature and keyword or a row
    // without features is refused now and never breaks a later build.
    void AddNewEntry(std::unique_ptr<Entry> entry) {
        GetValueNameIndex();
        m_dictionary.AddEntry(std::move(entry));
    }
    const Entry& ReplaceEntryAndReIndex(const Entry& oldEntry, Entry& replacement) {
        GetValueNameIndex();
        return m_dictionary.ReplaceEntryAndReIndex(oldEntry, replacement);
    }

    BasicValueNameIndex<Entry>& GetValueNameIndex() const { return m_nameIndex.Get(m_dictionary, m_nameKeys); }
    BasicValueFeatureEnumIndex<Entry>& GetValueFeatureEnumIndex() const { return m_featureIndex.Get(m_dictionary); }
    // Sizes the number index for the rows to come and the name index, when it
    // is built, for their name keys (one per feature of a row). Only a hint.
    void Reserve(std::size_t rows, std::size_t nameKeys) {
        m_enumIndex->Reserve(rows);
        m_nameKeys = nameKeys;
    }
    bool IsValueFeatureEnumIndexBuilt() const { return m_featureIndex.IsBuilt(); }

    // Null when absent.
    const Entry* FindEntry(const DataModelIds::tagFeatureEnum& feature, const CZString& keyword) const {
        BasicValueNameIndex<Entry>& index = GetValueNameIndex();
        return index.FindEntry(index.MakeKey(feature, keyword));
    }
    const Entry* FindEntry(const DataModelIds::tagValueEnum& value) const { return m_enumIndex->FindEntry(value); }

    bool Exists(const DataModelIds::tagFeatureEnum& feature, const CZString& keyword) const {
        return FindEntry(feature, keyword) != nullptr;
    }
    const Entry& GetValueEntryRef(const DataModelIds::tagFeatureEnum& feature, const CZString& keyword) const {
        BasicValueNameIndex<Entry>& index = GetValueNameIndex();
        return index.GetEntryRef(index.MakeKey(feature, keyword));
    }
    bool AnyExist(const DataModelIds::tagFeatureEnum& feature) const {
        return GetValueFeatureEnumIndex().AnyExist(feature);
    }
    unsigned int NumberOfEntries(const DataModelIds::tagFeatureEnum& feature) const {
        return GetValueFeatureEnumIndex().NumberOfEntries(feature);
    }
    bool Exists(const DataModelIds::tagValueEnum& value) const { return m_enumIndex->Exists(value); }
    const Entry& GetValueEntryRef(const DataModelIds::tagValueEnum& value) const {
        return m_enumIndex->GetEntryRef(value);
    }

private:
    mutable Dictionary<Entry> m_dictionary;
    BasicValueEnumIndex<Entry>* m_enumIndex;
    mutable LazyDictionaryIndex<BasicValueNameIndex<Entry>, Entry> m_nameIndex;
    mutable LazyDictionaryIndex<BasicValueFeatureEnumIndex<Entry>, Entry> m_featureIndex;
    std::size_t m_nameKeys = 0;
};

using ValueDictionaryLookups = BasicValueDictionaryLookups<ValueDictionaryEntry>;
