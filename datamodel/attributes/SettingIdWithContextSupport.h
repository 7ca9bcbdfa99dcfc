#pragma once
// Internal helpers of the path classes: kinds of component, the reserved
// feature numbers and the checksum mixing step.
#include <cstdint>
#include "datamodel/attributes/AttributeId.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/SettingId.h"
#include "datamodel/ground/FeatureIds.h"

namespace SettingIdWithContextSupport {

constexpr int kKindFeature = 1;
constexpr int kKindCapability = 2;
constexpr int kKindItem = 3;
constexpr int kWildcardFeature = 1;
constexpr int kListOfValuesSyntax = 11;

inline int KindOf(const AttributeId& id) { return static_cast<int>(id.GetAttributeIdType()); }
inline bool IsItem(const AttributeId& id) { return KindOf(id) == kKindItem; }
inline bool IsSetting(const AttributeId& id) {
    return KindOf(id) == kKindFeature || KindOf(id) == kKindCapability;
}
inline const SettingId& AsSetting(const AttributeId& id) { return static_cast<const SettingId&>(id); }
inline const FeatureId& AsFeature(const AttributeId& id) { return static_cast<const FeatureId&>(id); }
inline const CapabilityId& AsCapability(const AttributeId& id) { return static_cast<const CapabilityId&>(id); }
inline const ListOfValuesItemId& AsItem(const AttributeId& id) { return static_cast<const ListOfValuesItemId&>(id); }
inline int FeatureNumberOf(const SettingId& setting) { return static_cast<int>(setting.GetFeatureEnum()); }

inline const FeatureId& JobLevelFeature() { return FeatureId::GetConstantFeatureId(FeatureIds::kZdrvJob); }
// The job level, which a path never holds as a component of its own.
inline bool IsJobLevelFeature(const AttributeId& id) {
    return KindOf(id) == kKindFeature && FeatureNumberOf(AsSetting(id)) == FeatureIds::kZdrvJob;
}

// A setting that, inside a path, is followed by the item of its list value.
inline bool IsListValuedParent(const SettingId& setting) {
    return FeatureNumberOf(setting) != kWildcardFeature &&
           static_cast<int>(setting.GetUniqueSyntax()) == kListOfValuesSyntax;
}

// One step of the minimal standard generator (Schrage's method), h read as
// a signed 32-bit number.
inline uint32_t MixChecksum(uint32_t hash) {
    int32_t h = static_cast<int32_t>(hash);
    int32_t q = h / 127773;
    int32_t r = h % 127773;
    int32_t mixed = static_cast<int32_t>(16807 * static_cast<int64_t>(r) - 2836 * static_cast<int64_t>(q));
    if (mixed < 0) mixed += 2147483647;
    return static_cast<uint32_t>(mixed);
}

}  // namespace SettingIdWithContextSupport
