#pragma once
// Keys of the compiled-in dictionaries, collected once through their public
// look-ups, for the benchmarks and the first-use count.
#include <string>
#include <vector>
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "utilities/ground/CZString.h"

namespace kqbench {

// Feature and value numbers lie below this bound.
constexpr int kNumberBound = 100000;

struct ValueKey {
    DataModelIds::tagFeatureEnum feature;
    CZString keyword;
    const ValueDictionaryRow* row;
};

struct FeatureKey {
    CZString name;
    const FeatureDictionaryRow* row;
};

struct CapabilityKey {
    DataModelIds::tagFeatureEnum feature;
    DataModelIds::CapabilityTypeEnum type;
};

inline std::vector<ValueKey> CollectValueKeys() {
    std::vector<ValueKey> keys;
    const ValueDictionaryInterface& values = DataModelDictionaries::GetValueDictionary();
    for (int n = 0; n < kNumberBound; ++n) {
        const ValueDictionaryRow* row = values.FindValue(static_cast<DataModelIds::tagValueEnum>(n));
        if (row == nullptr) continue;
        const FeatureIdList& features = row->GetAssociatedFeatures();
        for (unsigned i = 0; i < features.GetNumberOfFeatures(); ++i)
            keys.push_back(ValueKey{features.GetFeature(i).GetFeatureEnum(), row->GetKeyword(), row});
    }
    return keys;
}

inline std::vector<FeatureKey> CollectFeatureKeys() {
    std::vector<FeatureKey> keys;
    const FeatureDictionaryInterface& features = DataModelDictionaries::GetFeatureDictionary();
    for (int n = 0; n < kNumberBound; ++n) {
        const FeatureDictionaryRow* row = features.FindFeature(static_cast<DataModelIds::tagFeatureEnum>(n));
        if (row != nullptr) keys.push_back(FeatureKey{row->GetUniqueName(), row});
    }
    return keys;
}

inline CapabilityKey FirstCapabilityKey() {
    const CapabilityDictionaryInterface& capabilities = DataModelDictionaries::GetCapabilityDictionary();
    for (int n = 0; n < kNumberBound; ++n) {
        auto rows = capabilities.GetCapabilities(static_cast<DataModelIds::tagFeatureEnum>(n));
        if (!rows.empty()) return CapabilityKey{rows.front()->GetFeatureEnum(), rows.front()->GetCapabilityTypeEnum()};
    }
    return CapabilityKey{};
}

// The three dictionaries of the calling thread with one look-up each.
inline bool FirstUse(const FeatureKey& feature, const ValueKey& value, const CapabilityKey& capability) {
    bool found = DataModelDictionaries::GetFeatureDictionary().FindFeature(feature.name) != nullptr;
    found &= DataModelDictionaries::GetValueDictionary().FindValue(value.feature, value.keyword) != nullptr;
    found &= DataModelDictionaries::GetCapabilityDictionary().FindCapability(capability.feature, capability.type) !=
             nullptr;
    return found;
}

}  // namespace kqbench
