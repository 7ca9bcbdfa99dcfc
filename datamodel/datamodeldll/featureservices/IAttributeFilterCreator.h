#pragma once
// IAttributeFilterCreator: makes the filter that serves a purpose; the
// data-model manager is the model's creator. The filters and the creation
// table over one set of feature policies (AttributeFilterCreator) are the
// translators' (datamodel/translators/).
#include <memory>
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"

class AttributeFilter;

class KQCORE_API IAttributeFilterCreator {
public:
    virtual ~IAttributeFilterCreator();
    virtual std::unique_ptr<AttributeFilter> CreateAttributeFilter(
        DataModelIds::FeaturesParticipatingInFormatEnum purpose, DataModelIds::IncludeOrExcludeContextsEnum contexts,
        DataModelIds::IncludeOrExcludeFeaturesEnum features) const = 0;
};
