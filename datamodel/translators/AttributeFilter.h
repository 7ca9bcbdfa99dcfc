#pragma once
// AttributeFilter: decides which settings take part in an import or an
// export. The contexts and features kinds say whether the given contexts
// and features are the ones admitted or the ones left out.
#include <vector>
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/attributes/SharedFeatureIdSet.h"
#include "datamodel/datamodeldll/DataModelIds.h"
#include "datamodel/datamodeldll/KqCoreApi.h"

class KQCORE_API AttributeFilter {
public:
    AttributeFilter(DataModelIds::IncludeOrExcludeContextsEnum contextsKind,
                    DataModelIds::IncludeOrExcludeFeaturesEnum featuresKind, const SharedFeatureIdSet& features);
    virtual ~AttributeFilter();
    AttributeFilter(const AttributeFilter&) = delete;
    AttributeFilter& operator=(const AttributeFilter&) = delete;

    // Whether the setting takes part; forDefaults: asked while a default is set.
    virtual bool IsSettingIncluded(const SettingIdWithContext& setting, bool forDefaults) const = 0;

    DataModelIds::IncludeOrExcludeContextsEnum GetContextsKind() const { return m_eContextsKind; }
    DataModelIds::IncludeOrExcludeFeaturesEnum GetFeaturesKind() const { return m_eFeaturesKind; }
    const SharedFeatureIdSet& GetFeatures() const { return m_features; }

private:
    DataModelIds::IncludeOrExcludeContextsEnum m_eContextsKind;
    DataModelIds::IncludeOrExcludeFeaturesEnum m_eFeaturesKind;
    SharedFeatureIdSet m_features;
};

// Every setting takes part.
class KQCORE_API AllFeaturesAttributeFilter : public AttributeFilter {
public:
    explicit AllFeaturesAttributeFilter(DataModelIds::IncludeOrExcludeContextsEnum contextsKind);
    ~AllFeaturesAttributeFilter() override;
    bool IsSettingIncluded(const SettingIdWithContext& setting, bool forDefaults) const override;
};
