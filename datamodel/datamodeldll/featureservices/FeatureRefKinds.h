#pragma once
// Every kind of feature reference, and the choice of the kind that serves
// a feature.
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"

namespace FeatureRefKinds {
// The reference of the kind the path's feature gives: option for the
// wildcard, the list itself for a list of values named without an item,
// otherwise the kind of its syntax. For a syntax without a kind (1, 9)
// lenient gives an option reference; otherwise a collection reference is
// tried, which refuses the feature.
std::unique_ptr<FeatureRef> Make(const FeatureRefComponents& components, const FeatureIdWithContext& path,
                                            bool lenient = true);
// The reference of the given kind; a collection reference for a kind of
// its own, whose constructor refuses a feature of another syntax.
std::unique_ptr<FeatureRef> MakeOfKind(const FeatureRefComponents& components,
                                                  const FeatureIdWithContext& path, FeatureRef::FeatureRefEnum kind);
}  // namespace FeatureRefKinds
