#pragma once
// The key indexes of the feature, value and page-size dictionaries: each
// gives only the rule that draws keys from a row and the key's debug text.
//
// The indexes are templates over the row type so that they can be used (and
// tested) before the dictionaries' own rows exist; the aliases at the end name
// them over the dictionaries' rows. A row type offers what its index reads:
//   feature rows: GetNestedAttributeId().GetFeatureEnum(), GetUniqueName(),
//                 GetDefaultNameEnum(), GetUniqueNameForDefaults();
//   value rows:   GetValueEnum(), GetAssociatedFeatures(), GetKeyword();
//   page sizes:   GetWidth(), GetLength() (Dimension).
#include "utilities/utilitiesdll/CZString.h"
#include "datamodel/datamodeldll/DataModelIds.h"
#include "utilities/utilitiesdll/Dimension.h"
#include "utilities/dictionary/DictionaryIndexWithDuplicate.h"
#include "utilities/dictionary/DictionaryIndexWithUnique.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/datamodeldll/KqCoreApi.h"
#include "utilities/debuggingandexceptions/ThrowSupport.h"

namespace DictionaryKeys {
// "%.5d%s": the feature number with at least five digits, then the keyword.
KQCORE_API CZString MakeValueNameKey(DataModelIds::tagFeatureEnum feature, const CZString& keyword);
// (longer side + 1) * 65536 + shorter side, both in whole millimetres.
KQCORE_API int CreateUniqueIdFromWidthAndLength(const Dimension& width, const Dimension& length);
// Numeric keys print as signed decimals.
KQCORE_API CZString NumberForDebugDisplay(long number);
// Feature number n of a value row's feature list. A row without features
// has no key: ExceptionUnknownKeyRequest, so such a row is refused when added.
KQCORE_API DataModelIds::tagFeatureEnum FeatureOfValueRow(const FeatureIdList& features, DataModelIds::tagValueEnum value,
                                                          unsigned keyNumber, bool& moreKeys);
}  // namespace DictionaryKeys

template <class Entry>
class BasicFeatureEnumIndex : public DictionaryIndexWithUnique<DataModelIds::tagFeatureEnum, Entry> {
public:
    DataModelIds::tagFeatureEnum GetKeyFromEntry(const Entry& entry, unsigned, bool& moreKeys) const override {
        moreKeys = false;
        return entry.GetNestedAttributeId().GetFeatureEnum();
    }
    CZString GetKeyNameForDebugDisplay(const DataModelIds::tagFeatureEnum& key) const override {
        return DictionaryKeys::NumberForDebugDisplay(key);
    }
};

// The unique name, and the name for defaults when the row has one.
template <class Entry>
class BasicFeatureNameIndex : public DictionaryIndexWithUnique<CZString, Entry> {
public:
    CZString GetKeyFromEntry(const Entry& entry, unsigned keyNumber, bool& moreKeys) const override {
        bool hasDefaultsName = entry.GetDefaultNameEnum() != DataModelIds::DNE_NO_DEFAULT_NAME;
        if (keyNumber == 0) {
            moreKeys = hasDefaultsName;
            return entry.GetUniqueName();
        }
        moreKeys = false;
        if (keyNumber == 1 && hasDefaultsName) return entry.GetUniqueNameForDefaults();
        ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    }
    CZString GetKeyNameForDebugDisplay(const CZString& key) const override { return key; }
};

template <class Entry>
class BasicValueEnumIndex : public DictionaryIndexWithUnique<DataModelIds::tagValueEnum, Entry> {
public:
    DataModelIds::tagValueEnum GetKeyFromEntry(const Entry& entry, unsigned, bool& moreKeys) const override {
        moreKeys = false;
        return entry.GetValueEnum();
    }
    CZString GetKeyNameForDebugDisplay(const DataModelIds::tagValueEnum& key) const override {
        return DictionaryKeys::NumberForDebugDisplay(key);
    }
};

// One key per feature of the row: the feature number joined with the keyword.
template <class Entry>
class BasicValueNameIndex : public DictionaryIndexWithUnique<CZString, Entry> {
public:
    CZString MakeKeyValue(const DataModelIds::tagFeatureEnum& feature, const CZString& keyword) const {
        return DictionaryKeys::MakeValueNameKey(feature, keyword);
    }
    CZString GetKeyFromEntry(const Entry& entry, unsigned keyNumber, bool& moreKeys) const override {
        DataModelIds::tagFeatureEnum feature = DictionaryKeys::FeatureOfValueRow(
            entry.GetAssociatedFeatures(), entry.GetValueEnum(), keyNumber, moreKeys);
        return MakeKeyValue(feature, entry.GetKeyword());
    }
    CZString GetKeyNameForDebugDisplay(const CZString& key) const override { return key; }
};

// One key per feature of the row: the feature number.
template <class Entry>
class BasicValueFeatureEnumIndex : public DictionaryIndexWithDuplicate<DataModelIds::tagFeatureEnum, Entry> {
public:
    // The key under which a row is filed for a feature being associated with it.
    DataModelIds::tagFeatureEnum GetKeyFromEntryForFeature(const Entry&, const FeatureId& feature) const {
        return feature.GetFeatureEnum();
    }
    DataModelIds::tagFeatureEnum GetKeyFromEntry(const Entry& entry, unsigned keyNumber,
                                                 bool& moreKeys) const override {
        return DictionaryKeys::FeatureOfValueRow(entry.GetAssociatedFeatures(), entry.GetValueEnum(), keyNumber,
                                                 moreKeys);
    }
    CZString GetKeyNameForDebugDisplay(const DataModelIds::tagFeatureEnum& key) const override {
        return DictionaryKeys::NumberForDebugDisplay(key);
    }
};

// Orientation- and unit-free size key; see CreateUniqueIdFromWidthAndLength.
template <class Entry>
class BasicPageSizeDimensionIndex : public DictionaryIndexWithDuplicate<int, Entry> {
public:
    int CreateUniqueIdFromWidthAndLength(const Dimension& width, const Dimension& length) const {
        return DictionaryKeys::CreateUniqueIdFromWidthAndLength(width, length);
    }
    int GetKeyFromEntry(const Entry& entry, unsigned, bool& moreKeys) const override {
        moreKeys = false;
        return CreateUniqueIdFromWidthAndLength(entry.GetWidth(), entry.GetLength());
    }
    CZString GetKeyNameForDebugDisplay(const int& key) const override {
        return DictionaryKeys::NumberForDebugDisplay(key);
    }
};

class FeatureDictionaryEntry;
class ValueDictionaryEntry;
class PageSizeDictionaryEntry;
using FeatureEnumIndex = BasicFeatureEnumIndex<FeatureDictionaryEntry>;
using FeatureNameIndex = BasicFeatureNameIndex<FeatureDictionaryEntry>;
using ValueEnumIndex = BasicValueEnumIndex<ValueDictionaryEntry>;
using ValueNameIndex = BasicValueNameIndex<ValueDictionaryEntry>;
using ValueFeatureEnumIndex = BasicValueFeatureEnumIndex<ValueDictionaryEntry>;
using PageSizeDimensionIndex = BasicPageSizeDimensionIndex<PageSizeDictionaryEntry>;
