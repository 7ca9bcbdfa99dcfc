/*
 * Starts a path at FEATURE_ANY and pushes the given feature below it, or copies a given path
 * unchanged, so that either serves as a FeatureIdWithContext.
 */
#include "constraintengine/rules/features/FeatureFactory.h"

#include "datamodel/attributes/FeatureId.h"

FeatureFactory::FeatureFactory(DataModelIds::tagFeatureEnum feature)
    : FeatureIdWithContext(FeatureId(DataModelIds::FEATURE_ANY)) {
    PushFeature(FeatureId(feature));
}

FeatureFactory::FeatureFactory(const FeatureIdWithContext& path) : FeatureIdWithContext(path) {}
FeatureFactory::FeatureFactory(const FeatureFactory& other) = default;
FeatureFactory& FeatureFactory::operator=(const FeatureFactory& other) = default;
FeatureFactory::~FeatureFactory() = default;
