#pragma once
// FeatureDictionary: the calling thread's table of every feature of the data
// model, built in full by the constructor: its own rows, then the six row
// blocks, then the set of deprecated (retired) feature numbers. Rows are
// found by number through the primary index and by name (unique name or name
// for defaults) through an index built on the first look-up by name.
#include <memory>
#include <set>
#include "utilities/ground/CZString.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/dictionaries/FeatureDictionaryEntry.h"
#include "datamodel/datamodeldll/dictionaries/FeatureDictionaryLookups.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/utilitiesdll/time/UtcTime.h"

namespace FeatureDictionaryRows {
struct RowData;
}

class FeatureDictionary : public FeatureDictionaryInterface {
public:
    FeatureDictionary();
    FeatureDictionary(const FeatureDictionary&) = delete;
    FeatureDictionary& operator=(const FeatureDictionary&) = delete;
    ~FeatureDictionary() override;
    virtual void Dump() const {}

    bool IsDeprecatedFeature(DataModelIds::tagFeatureEnum feature) const override;

    // Gives the stored row with the entry's number the new values without
    // re-indexing; the id, the name and the default name must not change.
    // Returns the stored row, or the entry itself when no row has its number.
    const FeatureDictionaryEntry& ChangeNonKeyValuesInEntry(const FeatureDictionaryEntry& entry,
                                                            FeatureDictionaryEntry& newValues);

    // Look-ups; the GetFeatureEntryRef forms throw ExceptionUnknownKeyRequest
    // for a key that is not held. Names are compared case-sensitively.
    bool Exists(const DataModelIds::tagFeatureEnum& feature) const;
    bool Exists(const CZString& name) const;
    const FeatureDictionaryEntry& GetFeatureEntryRef(const DataModelIds::tagFeatureEnum& feature) const;
    const FeatureDictionaryEntry& GetFeatureEntryRef(const CZString& name) const;
    // Takes a row made at run time; a number or name held already throws
    // ExceptionDuplicateDictionaryIndexEntry and the row is not stored.
    void AddNewEntry(std::unique_ptr<FeatureDictionaryEntry> entry);
    // Whether a look-up by name has built the name index yet.
    bool IsFeatureNameIndexBuilt() const { return m_lookups.IsFeatureNameIndexBuilt(); }

    unsigned long GetThreadIdAtCreation() const;
    const UtcTime& GetUtcTimeAtCreation() const;

    // FeatureDictionaryInterface.
    const FeatureDictionaryRow* FindFeature(DataModelIds::tagFeatureEnum feature) const override;
    const FeatureDictionaryRow* FindFeature(const CZString& name) const override;
    const FeatureDictionaryRow& AddNewEntry(const NewFeatureRow& row) override;
    void AddFeatureWithSameValues(DataModelIds::tagFeatureEnum feature, DataModelIds::tagFeatureEnum other) override;

private:
    void AddEntries(const FeatureDictionaryRows::RowData* rows, std::size_t count);
    void AddLanFaxEntries();
    void AddMediaEntries();
    void AddFinishingEntries();
    void AddCbrAndZsdfEntries();
    void AddMiscEntries();
    void AddContextEntries();
    void PopulateSetOfDeprecatedFeatures();

    FeatureDictionaryLookups m_lookups;
    std::set<DataModelIds::tagFeatureEnum> m_deprecatedFeatures;
};
