#pragma once
// What the two media-size conditions share: the size-option feature they
// stand for and the first keys of their value comparisons.
#include <memory>
#include "constraintengine/rules/features/ConditionOptions.h"
#include "constraintengine/rules/conditions/SimpleCondition.h"
#include "datamodel/attributes/FeatureIdWithContext.h"

namespace MediaSizeConditionKey {

// The record's feature once specialised, else "media-col"/"zdrv-media-size-option".
std::shared_ptr<FeatureIdWithContext> SizeOptionFeature(const SimpleCondition& condition);

ConditionOptions::TreatmentOfUnspecifiedEnum Treatment(const SimpleCondition& condition);

// -1, 0 or 1 over the feature with context, then the treatment of unspecified.
int Compare(const SimpleCondition& a, const SimpleCondition& b);

}  // namespace MediaSizeConditionKey
