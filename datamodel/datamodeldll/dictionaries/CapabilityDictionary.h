#pragma once
// CapabilityDictionary: this thread's catalogue of capabilities. It owns the
// 997 compiled-in rows (six blocks) and the rows that features created at run
// time need, all through its Dictionary of CapabilityDictionaryEntry rows.
//
// Indexes: CapabilityEnumAndTypeIndex (unique, by feature and capability
// type; made by the constructor and owner of every row), and two made on
// first use from the rows present: CapabilityNameIndex (unique, by capability
// name) and CapabilityEnumIndex (by feature). Rows are never removed, changed
// or moved, so pointers to them stay valid for the dictionary's life.
//
// One thread only.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>
#include "utilities/ground/CZString.h"
#include "datamodel/datamodeldll/dictionaries/CapabilityDictionaryEntry.h"
#include "datamodel/datamodeldll/dictionaries/CapabilityDictionaryRows.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/dictionaries/DictionaryKeyIndexes.h"
#include "utilities/dictionary/Dictionary.h"
#include "utilities/dictionary/DictionaryIndexWithDuplicate.h"
#include "utilities/dictionary/DictionaryIndexWithUnique.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/dictionary/LazyDictionaryIndex.h"

class FeatureId;

// Key: feature number and capability type packed in one 64-bit number
// (MakeKey). Its text form has each with at least five digits, zero-filled
// ("%.5d%.5d"): (2, 24004) gives "0000224004"; the overloads that take a
// CZString take that form.
class CapabilityEnumAndTypeIndex : public DictionaryIndexWithUnique<std::uint64_t, CapabilityDictionaryEntry> {
public:
    using DictionaryIndexWithUnique::Exists;
    using DictionaryIndexWithUnique::GetEntryRef;

    CZString MakeKeyValue(const DataModelIds::tagFeatureEnum& feature,
                          const DataModelIds::CapabilityTypeEnum& type) const;
    static std::uint64_t MakeKey(DataModelIds::tagFeatureEnum feature, DataModelIds::CapabilityTypeEnum type) {
        return DictionaryKeys::MakeCapabilityKey(feature, type);
    }
    std::uint64_t GetKeyFromEntry(const CapabilityDictionaryEntry& entry, unsigned keyNumber,
                                  bool& moreKeys) const override;
    CZString GetKeyNameForDebugDisplay(const std::uint64_t& key) const override;

    bool Exists(const CZString& text) const { return FindByText(text) != nullptr; }
    const CapabilityDictionaryEntry& GetEntryRef(const CZString& text) const;

private:
    const CapabilityDictionaryEntry* FindByText(const CZString& text) const;
};

// Key: the capability name (the entry's unique name), case-sensitive.
class CapabilityNameIndex : public DictionaryIndexWithUnique<CZString, CapabilityDictionaryEntry> {
public:
    CZString GetKeyFromEntry(const CapabilityDictionaryEntry& entry, unsigned keyNumber,
                             bool& moreKeys) const override;
    CZString GetKeyNameForDebugDisplay(const CZString& key) const override { return key; }
};

// Key: the feature number; any number of rows per feature.
class CapabilityEnumIndex
    : public DictionaryIndexWithDuplicate<DataModelIds::tagFeatureEnum, CapabilityDictionaryEntry> {
public:
    DataModelIds::tagFeatureEnum GetKeyFromEntry(const CapabilityDictionaryEntry& entry, unsigned keyNumber,
                                                 bool& moreKeys) const override;
    CZString GetKeyNameForDebugDisplay(const DataModelIds::tagFeatureEnum& key) const override;
};

class CapabilityDictionary : public CapabilityDictionaryInterface {
public:
    // Adds the six blocks in order, then fills the two capability-id sets.
    // An exception leaves with nothing built.
    CapabilityDictionary();
    ~CapabilityDictionary() override;
    CapabilityDictionary(const CapabilityDictionary&) = delete;
    CapabilityDictionary& operator=(const CapabilityDictionary&) = delete;

    virtual void Dump() const {}

    // By feature and capability type. GetCapabilityEntryRef throws
    // ExceptionUnknownKeyRequest for a pair without a row.
    bool Exists(const DataModelIds::tagFeatureEnum& feature, const DataModelIds::CapabilityTypeEnum& type) const;
    const CapabilityDictionaryEntry& GetCapabilityEntryRef(const DataModelIds::tagFeatureEnum& feature,
                                                           const DataModelIds::CapabilityTypeEnum& type) const;
    // By capability name (case-sensitive); the first use builds the name
    // index. GetCapabilityEntryRef throws ExceptionUnknownKeyRequest for a
    // name without a row.
    bool Exists(const CZString& name) const;
    const CapabilityDictionaryEntry& GetCapabilityEntryRef(const CZString& name) const;
    // By feature; the first use builds the feature index.
    // GetCapabilityEntryRefs throws ExceptionUnknownKeyRequest for a feature
    // without rows.
    bool AnyExist(const DataModelIds::tagFeatureEnum& feature) const;
    unsigned int NumberOfEntries(const DataModelIds::tagFeatureEnum& feature) const;
    std::vector<const CapabilityDictionaryEntry*> GetCapabilityEntryRefs(
        const DataModelIds::tagFeatureEnum& feature) const;

    // Adds a row made at run time to every index, building the name index
    // first so that the row's name is checked too. All or nothing: a pair or
    // a name that another row holds throws
    // ExceptionDuplicateDictionaryIndexEntry and changes nothing.
    void AddNewEntry(std::unique_ptr<CapabilityDictionaryEntry> entry);

    // For one feature: derives the capabilities its syntaxes, keyword and
    // kind of parent call for, and for each one without a row creates it
    // (create) or appends its table line to suggestions. A derived name that
    // another row already holds is logged to the debug output and not
    // created.
    void AnalyzeFeatureAndValidateSuggestOrCreateCapability(const FeatureId& feature, bool create,
                                                            std::vector<CZString>& suggestions) override;

    // The capabilities whose scope is the opposite of what their feature's
    // keyword implies, and those whose name never takes "-supported".
    const std::set<CapabilityId>& GetCapabilitiesWithReversedScope() const { return CapabilitiesWithReversedScope; }
    const std::set<CapabilityId>& GetCapabilitiesWithoutSupportedSuffix() const {
        return CapabilitiesWithoutSupportedSuffix;
    }
    bool IsCapabilityNameIndexBuilt() const { return m_capabilityNameIndex.IsBuilt(); }
    bool IsCapabilityEnumIndexBuilt() const { return m_capabilityEnumIndex.IsBuilt(); }

    // CapabilityDictionaryInterface: the same look-ups, null or empty where
    // nothing is found; they never throw.
    const CapabilityDictionaryRow* FindCapability(DataModelIds::tagFeatureEnum feature,
                                                  DataModelIds::CapabilityTypeEnum type) const override;
    const CapabilityDictionaryRow* FindCapability(const CZString& uniqueName) const override;
    std::vector<const CapabilityDictionaryRow*> GetCapabilities(DataModelIds::tagFeatureEnum feature) const override;

private:
    CapabilityNameIndex& GetCapabilityNameIndex() const { return m_capabilityNameIndex.Get(m_dictionary); }
    const CapabilityEnumIndex& GetCapabilityEnumIndex() const { return m_capabilityEnumIndex.Get(m_dictionary); }

    // One block of compiled-in rows, in order.
    void AddEntries(const CapabilityRowData* (*block)(std::size_t& count));
    void AdditionalEntries1();
    void AdditionalEntries2();
    void AdditionalEntries3();
    void AdditionalEntries4();
    void AdditionalEntries5();

    void ValidateSuggestOrCreateCapability(const FeatureId& feature, DataModelIds::CapabilityTypeEnum type,
                                           AttributeValue::AttributeValueEnum syntax, const CpssSyntax& cpssSyntax,
                                           bool supportedSuffix, const DataModelIds::SpecScopeEnum& scope,
                                           bool create, std::vector<CZString>& suggestions);

    mutable Dictionary<CapabilityDictionaryEntry> m_dictionary;
    CapabilityEnumAndTypeIndex* m_pCapabilityEnumAndTypeIndex;
    mutable LazyDictionaryIndex<CapabilityNameIndex, CapabilityDictionaryEntry> m_capabilityNameIndex;
    mutable LazyDictionaryIndex<CapabilityEnumIndex, CapabilityDictionaryEntry> m_capabilityEnumIndex;
    std::set<CapabilityId> CapabilitiesWithReversedScope;
    std::set<CapabilityId> CapabilitiesWithoutSupportedSuffix;
};
