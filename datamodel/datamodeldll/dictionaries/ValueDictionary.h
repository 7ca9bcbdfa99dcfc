#pragma once
// ValueDictionary: the value vocabulary of the data model, one instance per
// thread. Rows are found by value number (the primary index, built with the
// dictionary), by feature and keyword, and by feature (indexes built on first
// use). Rows are added and changed in place, never removed.
#include <memory>
#include <vector>
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/datamodeldll/dictionaries/ValueDictionaryEntry.h"
#include "datamodel/datamodeldll/dictionaries/ValueDictionaryLookups.h"

class FeatureId;
namespace ValueDictionaryRows {
struct Table;
}

class ValueDictionary : public ValueDictionaryInterface {
public:
    // Holds the 1,893 compiled-in rows; a repeated value number throws
    // ExceptionDuplicateDictionaryIndexEntry.
    ValueDictionary();
    ~ValueDictionary() override;
    ValueDictionary(const ValueDictionary&) = delete;
    ValueDictionary& operator=(const ValueDictionary&) = delete;

    virtual void Dump() const {}

    // Indexes the row everywhere; a held value number, or a held feature and
    // keyword, throws ExceptionDuplicateDictionaryIndexEntry and adds nothing.
    const ValueDictionaryEntry& AddNewEntry(std::unique_ptr<ValueDictionaryEntry> entry);

    bool Exists(DataModelIds::tagFeatureEnum feature, const CZString& keyword) const;
    bool Exists(DataModelIds::tagValueEnum value) const;
    bool AnyExist(DataModelIds::tagFeatureEnum feature) const;
    // A row with several features counts once under each.
    unsigned int NumberOfEntries(DataModelIds::tagFeatureEnum feature) const;
    // ExceptionUnknownKeyRequest when absent.
    const ValueDictionaryEntry& GetValueEntryRef(DataModelIds::tagFeatureEnum feature, const CZString& keyword) const;
    const ValueDictionaryEntry& GetValueEntryRef(DataModelIds::tagValueEnum value) const;
    // ExceptionUnknownKeyRequest for a feature without rows.
    std::vector<const ValueDictionaryEntry*> GetValueEntryRefs(DataModelIds::tagFeatureEnum feature) const;

    // Gives the stored row the replacement's values, which must keep every
    // key; a row the dictionary does not hold is returned unchanged.
    const ValueDictionaryEntry& ChangeNonKeyValuesInEntry(const ValueDictionaryEntry& stored,
                                                          ValueDictionaryEntry& replacement);
    // The replacement lists one feature more than the stored row. When the
    // feature already has a value with the row's keyword, throws
    // ExceptionDuplicateDictionaryIndexEntry and changes nothing; otherwise
    // the row takes the replacement's values and is filed under the feature
    // by name (the name index is built first if need be) and, once built, by
    // feature. A row the dictionary does not hold throws
    // ExceptionUnknownKeyRequest and changes nothing.
    const ValueDictionaryEntry& ReplaceEntryAndIndexForNewAssociatedFeature(const ValueDictionaryEntry& stored,
                                                                            ValueDictionaryEntry& replacement,
                                                                            const FeatureId& feature);
    // The replacement may change keys; all or nothing.
    const ValueDictionaryEntry& ReplaceEntryAndReIndex(const ValueDictionaryEntry& stored,
                                                       ValueDictionaryEntry& replacement);

    unsigned long GetThreadIdAtCreation() const;
    const UtcTime& GetUtcTimeAtCreation() const;

    // The value that stands for a device's custom colour mode in slot
    // `slot`, 1 to 20 ("zdrv-custom-vcd-1" to "zdrv-custom-vcd-20"); any
    // other slot throws ExceptionIndexOutOfBounds.
    static DataModelIds::tagValueEnum GetCustomColorModeValueEnum(int slot);

    // ValueDictionaryInterface
    const ValueDictionaryRow* FindValue(DataModelIds::tagValueEnum value) const override;
    const ValueDictionaryRow* FindValue(DataModelIds::tagFeatureEnum feature, const CZString& keyword) const override;
    const ValueDictionaryRow& AddNewEntry(DataModelIds::tagValueEnum value, const FeatureIdList& features,
                                          AttributeValue::AttributeValueEnum syntax, const CZString& keyword,
                                          const CZString& displayString) override;
    void ChangeDisplayString(DataModelIds::tagValueEnum value, const CZString& displayString) override;
    void AssociateFeature(DataModelIds::tagValueEnum value, DataModelIds::tagFeatureEnum feature) override;
    std::vector<const ValueDictionaryRow*> GetValuesOfFeature(DataModelIds::tagFeatureEnum feature) const override;

protected:
    // The compiled-in tables, in the order the constructor runs them.
    void AddSomeEntries();
    void AddStockEntries();
    void AddInputTrayEntries();
    void AddMoreStatusEntries();
    void AddMSEntries();
    void AddColorEntries();
    void AddFinishingEntries();
    void AddLANFaxEntries();
    void AddMoreEntries();

private:
    void AddRows(const ValueDictionaryRows::Table& table);

    ValueDictionaryLookups m_lookups;
};
