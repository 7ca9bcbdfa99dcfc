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
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "utilities/ground/CZString.h"
#include "datamodel/ground/DataModelIds.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/dictionary/DictionaryIndexWithDuplicate.h"
#include "utilities/dictionary/DictionaryIndexWithUnique.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/ThrowSupport.h"

namespace DictionaryKeys {
// The key of a value row under one of its features. Its text form is
// MakeValueNameKey of the two; the index hashes the pair itself.
struct ValueNameKey {
    DataModelIds::tagFeatureEnum feature;
    CZString keyword;
};

// The keyword compares as CZStringHashTraits compares names.
struct ValueNameKeyTraits {
    // Four code units a step; like the comparison it ends at the first 0.
    std::size_t operator()(const ValueNameKey& key) const {
        constexpr std::uint64_t kLow = 0x0001000100010001ull, kHigh = 0x8000800080008000ull;
        constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
        std::uint64_t hash = static_cast<std::uint32_t>(key.feature) * kMix;
        const WCHAR* text = key.keyword.c_str();
        const int length = key.keyword.GetLength();
        int i = 0;
        for (; i + 4 <= length; i += 4) {
            std::uint64_t units;
            std::memcpy(&units, text + i, sizeof units);
            if ((units - kLow) & ~units & kHigh) break;  // a 0 among the four
            hash = (hash ^ units) * kMix;
        }
        for (; i < length && text[i] != 0; ++i) hash = (hash ^ text[i]) * kMix;
        return static_cast<std::size_t>(hash ^ (hash >> 29));
    }
    bool operator()(const ValueNameKey& first, const ValueNameKey& second) const {
        if (first.feature != second.feature) return first.feature < second.feature;
        return first.keyword.Compare(second.keyword.c_str()) < 0;
    }
    static bool Same(const ValueNameKey& first, const ValueNameKey& second) {
        return first.feature == second.feature && CZStringHashTraits::Same(first.keyword, second.keyword);
    }
};

// "%.5d%s": the feature number with at least five digits, then the keyword.
CZString MakeValueNameKey(DataModelIds::tagFeatureEnum feature, const CZString& keyword);
// The pairs whose MakeValueNameKey is the text, the five-digit reading
// first; more than one only when a number of six digits or more is followed
// by a keyword that starts with a digit. Empty for a text no pair gives.
std::vector<ValueNameKey> ValueNameKeysOfText(const CZString& text);
// "%.5d%.5d": feature number and capability type, each with at least five
// digits, and the one 64-bit key the capability index hashes.
CZString MakeCapabilityKeyText(DataModelIds::tagFeatureEnum feature, DataModelIds::CapabilityTypeEnum type);
inline std::uint64_t MakeCapabilityKey(DataModelIds::tagFeatureEnum feature, DataModelIds::CapabilityTypeEnum type) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(feature)) << 32 | static_cast<std::uint32_t>(type);
}
// The pairs whose MakeCapabilityKeyText is the text, as 64-bit keys.
std::vector<std::uint64_t> CapabilityKeysOfText(const CZString& text);
// (longer side + 1) * 65536 + shorter side, both in whole millimetres.
int CreateUniqueIdFromWidthAndLength(const Dimension& width, const Dimension& length);
// Numeric keys print as signed decimals.
CZString NumberForDebugDisplay(long number);
// Feature number n of a value row's feature list. A row without features
// has no key: ExceptionUnknownKeyRequest, so such a row is refused when added.
DataModelIds::tagFeatureEnum FeatureOfValueRow(const FeatureIdList& features, DataModelIds::tagValueEnum value,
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

// One key per feature of the row: the feature number with the keyword. The
// overloads that take a CZString take the key's text form (MakeKeyValue).
template <class Entry>
class BasicValueNameIndex
    : public DictionaryIndexWithUnique<DictionaryKeys::ValueNameKey, Entry, DictionaryKeys::ValueNameKeyTraits> {
    using Base = DictionaryIndexWithUnique<DictionaryKeys::ValueNameKey, Entry, DictionaryKeys::ValueNameKeyTraits>;

public:
    using Key = DictionaryKeys::ValueNameKey;
    using Base::AddIndexEntry;
    using Base::Exists;
    using Base::GetEntryRef;

    CZString MakeKeyValue(const DataModelIds::tagFeatureEnum& feature, const CZString& keyword) const {
        return DictionaryKeys::MakeValueNameKey(feature, keyword);
    }
    Key MakeKey(const DataModelIds::tagFeatureEnum& feature, const CZString& keyword) const {
        return Key{feature, keyword};
    }
    Key GetKeyFromEntry(const Entry& entry, unsigned keyNumber, bool& moreKeys) const override {
        DataModelIds::tagFeatureEnum feature = DictionaryKeys::FeatureOfValueRow(
            entry.GetAssociatedFeatures(), entry.GetValueEnum(), keyNumber, moreKeys);
        return Key{feature, entry.GetKeyword()};
    }
    CZString GetKeyNameForDebugDisplay(const Key& key) const override {
        return MakeKeyValue(key.feature, key.keyword);
    }

    bool Exists(const CZString& text) const { return FindByText(text) != nullptr; }
    const Entry& GetEntryRef(const CZString& text) const {
        const Entry* entry = FindByText(text);
        if (entry == nullptr) ZLR_THROW(ExceptionUnknownKeyRequest, u"no value has the key \"%s\"", text.c_str());
        return *entry;
    }
    // A text that two pairs give is read as the pair with the row's keyword.
    Entry* AddIndexEntry(Entry* entry, const CZString& text) {
        const std::vector<Key> keys = DictionaryKeys::ValueNameKeysOfText(text);
        if (keys.empty()) ZLR_THROW(ExceptionInvalidArgument, u"\"%s\" is no value name key", text.c_str());
        for (const Key& key : keys)
            if (key.keyword == entry->GetKeyword()) return AddIndexEntry(entry, key);
        return AddIndexEntry(entry, keys.front());
    }

private:
    const Entry* FindByText(const CZString& text) const {
        for (const Key& key : DictionaryKeys::ValueNameKeysOfText(text))
            if (const Entry* entry = this->FindEntry(key)) return entry;
        return nullptr;
    }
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
