#pragma once
// Paths, values and reads shared by the media handler's sources: paths are
// written keyword by keyword from the outside in; Any() puts the wildcard
// feature first, so that the path matches at any depth.
#include <initializer_list>
#include <vector>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class FeatureServices;
class SettingIdWithContext;

namespace MediaPaths {

using Keywords = std::initializer_list<const char16_t*>;

inline FeatureId F(const char16_t* keyword) { return FeatureId(CZString(keyword)); }

inline FeatureIdWithContext Under(const FeatureIdWithContext& context, Keywords keywords) {
    FeatureIdWithContext path(context);
    for (const char16_t* keyword : keywords) path.PushFeature(F(keyword));
    return path;
}

inline FeatureIdWithContext P(Keywords keywords) { return Under(FeatureIdWithContext(), keywords); }

inline FeatureIdWithContext Any(Keywords keywords) {
    return Under(FeatureIdWithContext(FeatureId(DataModelIds::FEATURE_ANY)), keywords);
}

// The value of the feature with that keyword.
inline ValueId V(const char16_t* feature, const char16_t* keyword) { return ValueId(F(feature), CZString(keyword)); }

inline ValueId Unspecified() { return ValueId(DataModelIds::VALUE_ANY); }

inline bool Is(const FeatureId& feature, const char16_t* keyword) { return feature.GetUniqueName().Compare(keyword) == 0; }

inline bool LeafIs(const FeatureIdWithContext& path, const char16_t* keyword) {
    return !path.IsFeatJob() && Is(path.GetFeatureId(), keyword);
}

// Whether a feature of that keyword is one of the path's components.
KQCORE_API bool Contains(const FeatureIdWithContext& path, const char16_t* keyword);

// The path without its last feature (the job level for a top-level one).
KQCORE_API FeatureIdWithContext ContextOf(const FeatureIdWithContext& path);

// The feature path a changed setting names: a capability path gives its
// feature in its context; null-equivalent (the job level) for other kinds.
KQCORE_API FeatureIdWithContext FeaturePathOf(const SettingIdWithContext& setting);

// The option value, and whether it could be read.
KQCORE_API bool ReadOption(FeatureServices& services, const FeatureIdWithContext& path, ValueId& out);
// The option value, "unspecified" when it cannot be read.
KQCORE_API ValueId OptionOf(FeatureServices& services, const FeatureIdWithContext& path);
KQCORE_API void SetOption(FeatureServices& services, const FeatureIdWithContext& path, const ValueId& value);
KQCORE_API void SetSpecified(FeatureServices& services, const FeatureIdWithContext& path, bool specified);
// The features, and the feature's values, of those keywords.
KQCORE_API std::vector<FeatureId> Features(Keywords keywords);
KQCORE_API std::vector<ValueId> Values(const char16_t* feature, Keywords keywords);
// The option value; "unspecified" is written as an unspecified value.
KQCORE_API void WriteOption(FeatureServices& services, const FeatureIdWithContext& path, const ValueId& value);

}  // namespace MediaPaths
