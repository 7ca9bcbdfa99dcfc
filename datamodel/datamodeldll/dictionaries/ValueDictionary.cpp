#include "datamodel/datamodeldll/dictionaries/ValueDictionary.h"

#include <algorithm>
#include "datamodel/attributes/FeatureId.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/datamodeldll/dictionaries/DictionaryRowText.h"
#include "datamodel/datamodeldll/dictionaries/ValueDictionaryRows.h"

using namespace DataModelIds;

namespace {

const ValueDictionaryRows::Table* const kTables[] = {
    &ValueDictionaryRows::kSomeEntries,      &ValueDictionaryRows::kStockEntries,
    &ValueDictionaryRows::kInputTrayEntries, &ValueDictionaryRows::kMoreStatusEntries,
    &ValueDictionaryRows::kMSEntries,        &ValueDictionaryRows::kColorEntries,
    &ValueDictionaryRows::kFinishingEntries, &ValueDictionaryRows::kLANFaxEntries,
    &ValueDictionaryRows::kMoreEntries,
};

}  // namespace

ValueDictionary::ValueDictionary() {
    std::size_t rows = 0, keys = 0;
    for (const ValueDictionaryRows::Table* table : kTables) {
        rows += table->count;
        for (unsigned i = 0; i < table->count; ++i) keys += table->rows[i].featureCount;
    }
    m_lookups.Reserve(rows, keys);
    AddSomeEntries();
    AddStockEntries();
    AddInputTrayEntries();
    AddMoreStatusEntries();
    AddMSEntries();
    AddColorEntries();
    AddFinishingEntries();
    AddLANFaxEntries();
    AddMoreEntries();
}

ValueDictionary::~ValueDictionary() = default;

void ValueDictionary::AddRows(const ValueDictionaryRows::Table& table) {
    Dictionary<ValueDictionaryEntry>& dictionary = m_lookups.GetDictionary();
    // Runs of rows share one feature list; it is built once per run.
    FeatureIdList features;
    const int* listed = nullptr;
    unsigned listedCount = 0;
    for (unsigned i = 0; i < table.count; ++i) {
        const ValueDictionaryRows::Row& row = table.rows[i];
        if (listed == nullptr || row.featureCount != listedCount ||
            !std::equal(row.features, row.features + row.featureCount, listed)) {
            features = FeatureIdList(static_cast<tagFeatureEnum>(row.features[0]));
            for (unsigned f = 1; f < row.featureCount; ++f)
                features.AddFeature(static_cast<tagFeatureEnum>(row.features[f]));
            listed = row.features;
            listedCount = row.featureCount;
        }
        dictionary.AddEntry(std::make_unique<ValueDictionaryEntry>(
            static_cast<tagValueEnum>(row.value), features, static_cast<AttributeValue::AttributeValueEnum>(row.kind),
            DictionaryRowText(row.keyword)));
    }
}

void ValueDictionary::AddSomeEntries() { AddRows(ValueDictionaryRows::kSomeEntries); }
void ValueDictionary::AddStockEntries() { AddRows(ValueDictionaryRows::kStockEntries); }
void ValueDictionary::AddInputTrayEntries() { AddRows(ValueDictionaryRows::kInputTrayEntries); }
void ValueDictionary::AddMoreStatusEntries() { AddRows(ValueDictionaryRows::kMoreStatusEntries); }
void ValueDictionary::AddMSEntries() { AddRows(ValueDictionaryRows::kMSEntries); }
void ValueDictionary::AddColorEntries() { AddRows(ValueDictionaryRows::kColorEntries); }
void ValueDictionary::AddFinishingEntries() { AddRows(ValueDictionaryRows::kFinishingEntries); }
void ValueDictionary::AddLANFaxEntries() { AddRows(ValueDictionaryRows::kLANFaxEntries); }
void ValueDictionary::AddMoreEntries() { AddRows(ValueDictionaryRows::kMoreEntries); }

const ValueDictionaryEntry& ValueDictionary::AddNewEntry(std::unique_ptr<ValueDictionaryEntry> entry) {
    const ValueDictionaryEntry* added = entry.get();
    m_lookups.AddNewEntry(std::move(entry));
    return *added;
}

bool ValueDictionary::Exists(tagFeatureEnum feature, const CZString& keyword) const {
    return m_lookups.Exists(feature, keyword);
}
bool ValueDictionary::Exists(tagValueEnum value) const { return m_lookups.Exists(value); }
bool ValueDictionary::AnyExist(tagFeatureEnum feature) const { return m_lookups.AnyExist(feature); }
unsigned int ValueDictionary::NumberOfEntries(tagFeatureEnum feature) const {
    return m_lookups.NumberOfEntries(feature);
}

const ValueDictionaryEntry& ValueDictionary::GetValueEntryRef(tagFeatureEnum feature, const CZString& keyword) const {
    return m_lookups.GetValueEntryRef(feature, keyword);
}
const ValueDictionaryEntry& ValueDictionary::GetValueEntryRef(tagValueEnum value) const {
    return m_lookups.GetValueEntryRef(value);
}

std::vector<const ValueDictionaryEntry*> ValueDictionary::GetValueEntryRefs(tagFeatureEnum feature) const {
    return m_lookups.GetValueFeatureEnumIndex().GetEntryRefs(feature, true);
}

const ValueDictionaryEntry& ValueDictionary::ChangeNonKeyValuesInEntry(const ValueDictionaryEntry& stored,
                                                                       ValueDictionaryEntry& replacement) {
    if (!Exists(stored.GetValueEnum())) return stored;
    return m_lookups.GetDictionary().ChangeNonKeyValuesInEntry(stored, replacement);
}

const ValueDictionaryEntry& ValueDictionary::ReplaceEntryAndIndexForNewAssociatedFeature(
    const ValueDictionaryEntry& stored, ValueDictionaryEntry& replacement, const FeatureId& feature) {
    const tagFeatureEnum number = feature.GetFeatureEnum();
    // The new name key is checked before the row changes, so a feature that
    // already has the keyword leaves row and indexes as they were. The name
    // index is built first if need be: a repeated key let in now would make
    // every later build of it fail.
    ValueNameIndex& names = m_lookups.GetValueNameIndex();
    const ValueNameIndex::Key key = names.MakeKey(number, replacement.GetValueName());
    if (names.Exists(key)) {
        ZLR_THROW(ExceptionDuplicateDictionaryIndexEntry, u"the feature %s has a value \"%s\" already",
                  feature.GetNameForMessage().c_str(), replacement.GetValueName().c_str());
    }
    ValueDictionaryEntry& row = m_lookups.GetDictionary().ChangeNonKeyValuesInEntry(stored, replacement);
    names.AddIndexEntry(&row, key);
    if (m_lookups.IsValueFeatureEnumIndexBuilt()) m_lookups.GetValueFeatureEnumIndex().AddIndexEntry(&row, number);
    return row;
}

const ValueDictionaryEntry& ValueDictionary::ReplaceEntryAndReIndex(const ValueDictionaryEntry& stored,
                                                                    ValueDictionaryEntry& replacement) {
    return m_lookups.ReplaceEntryAndReIndex(stored, replacement);
}

unsigned long ValueDictionary::GetThreadIdAtCreation() const {
    return m_lookups.GetDictionary().GetThreadIdAtCreation();
}
const UtcTime& ValueDictionary::GetUtcTimeAtCreation() const { return m_lookups.GetDictionary().GetUtcTimeAtCreation(); }

tagValueEnum ValueDictionary::GetCustomColorModeValueEnum(int slot) {
    const int count = VALUE_CUSTOM_VCD_20 - VALUE_CUSTOM_VCD_1 + 1;
    if (slot < 1 || slot > count)
        ZLR_THROW(ExceptionIndexOutOfBounds, u"custom colour mode %ld is not one of the slots 1 to %ld",
                  static_cast<LONG>(slot), static_cast<LONG>(count));
    return static_cast<tagValueEnum>(VALUE_CUSTOM_VCD_1 + slot - 1);
}

const ValueDictionaryRow* ValueDictionary::FindValue(tagValueEnum value) const { return m_lookups.FindEntry(value); }

const ValueDictionaryRow* ValueDictionary::FindValue(tagFeatureEnum feature, const CZString& keyword) const {
    return m_lookups.FindEntry(feature, keyword);
}

const ValueDictionaryRow& ValueDictionary::AddNewEntry(tagValueEnum value, const FeatureIdList& features,
                                                       AttributeValue::AttributeValueEnum syntax,
                                                       const CZString& keyword, const CZString& displayString) {
    return AddNewEntry(std::make_unique<ValueDictionaryEntry>(value, features, syntax, keyword, displayString));
}

void ValueDictionary::ChangeDisplayString(tagValueEnum value, const CZString& displayString) {
    const ValueDictionaryEntry& stored = GetValueEntryRef(value);
    ValueDictionaryEntry replacement(stored);
    replacement.SetDisplayString(displayString);
    ChangeNonKeyValuesInEntry(stored, replacement);
}

void ValueDictionary::AssociateFeature(tagValueEnum value, tagFeatureEnum feature) {
    const ValueDictionaryEntry& stored = GetValueEntryRef(value);
    if (stored.IsAssociatedWith(feature)) return;
    FeatureIdList features(stored.GetAssociatedFeatures());
    features.AddFeature(feature);
    ValueDictionaryEntry replacement(stored);
    replacement.SetAssociatedFeatures(features);
    ReplaceEntryAndIndexForNewAssociatedFeature(stored, replacement, FeatureId(feature));
}

std::vector<const ValueDictionaryRow*> ValueDictionary::GetValuesOfFeature(tagFeatureEnum feature) const {
    const std::vector<const ValueDictionaryEntry*> rows =
        m_lookups.GetValueFeatureEnumIndex().GetEntryRefs(feature, false);
    return std::vector<const ValueDictionaryRow*>(rows.begin(), rows.end());
}
