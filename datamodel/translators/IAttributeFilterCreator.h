#pragma once
// IAttributeFilterCreator: makes the filter that serves a purpose (the
// data-model manager's face to the translators). AttributeFilterCreator is
// the creation table over one set of feature policies.
#include <memory>
#include "datamodel/datamodeldll/DataModelIds.h"
#include "datamodel/datamodeldll/KqCoreApi.h"
#include "datamodel/translators/AttributeFilter.h"

class KQCORE_API IAttributeFilterCreator {
public:
    virtual ~IAttributeFilterCreator();
    virtual std::unique_ptr<AttributeFilter> CreateAttributeFilter(
        DataModelIds::FeaturesParticipatingInFormatEnum purpose, DataModelIds::IncludeOrExcludeContextsEnum contexts,
        DataModelIds::IncludeOrExcludeFeaturesEnum features) const = 0;
};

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
