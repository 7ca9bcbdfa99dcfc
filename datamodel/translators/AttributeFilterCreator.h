#pragma once
// AttributeFilterCreator: the creation table of the filter that serves a
// purpose, over one set of feature policies (IAttributeFilterCreator is the
// data model's).
#include <memory>
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/featureservices/IAttributeFilterCreator.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"

class AttributeFilterCreator : public IAttributeFilterCreator {
public:
    // The policies' own mode serves the purposes of "own mode".
    explicit AttributeFilterCreator(const FeaturePolicies& policies) : m_policies(policies) {}
    std::unique_ptr<AttributeFilter> CreateAttributeFilter(
        DataModelIds::FeaturesParticipatingInFormatEnum purpose, DataModelIds::IncludeOrExcludeContextsEnum contexts,
        DataModelIds::IncludeOrExcludeFeaturesEnum features) const override;

private:
    const FeaturePolicies& m_policies;
};
