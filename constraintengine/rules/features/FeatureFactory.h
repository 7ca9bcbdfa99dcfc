#pragma once
// FeatureFactory: the path of a feature below the root of the settings tree
// (feature 1), built from its number.
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"

class FeatureFactory : public FeatureIdWithContext {
public:
    FeatureFactory(DataModelIds::tagFeatureEnum feature);
    FeatureFactory(const FeatureIdWithContext& path);
    FeatureFactory(const FeatureFactory& other);
    FeatureFactory& operator=(const FeatureFactory& other);
    ~FeatureFactory() override;
};
