#pragma once
// CapabilitiesTransformer: makes the capabilities settings explicit in every
// context. Capabilities given near the root apply to deeper contexts that
// give none of their own; the walk goes from the job downwards and copies
// into each context reached, from the nearest enclosing context, every
// capability of its supported features that it lacks, and trims the job's
// required and user-definable feature lists of a context to the features
// supported there. What was copied is reported as an import's changes.
#include <set>
#include <vector>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/translators/AttributeTranslator.h"

class CapabilityId;
class FeaturePolicies;
class ListValue;

class CapabilitiesTransformer : public AttributeTransformer {
public:
    CapabilitiesTransformer(const FeaturePolicies& policies, Settings& capabilities);
    ~CapabilitiesTransformer() override;

    void FullyPopulateCapabilities();

    // The lists enclosing a context's list, nearest first.
    using Chain = std::vector<const ListValue*>;

    // One step of the walk: feature, whose capabilities and own value live
    // in list (the list of context), with chain the lists above list. The
    // features reached in the feature's context and those below it.
    std::set<int> FullyPopulateContext(SingleSettingsImportState& state, const FeatureId& feature,
                              const FeatureIdWithContext& context, ListValue& list, const Chain& chain);

private:
    // Copies the capability into list from the nearest list of chain that
    // has it; true when list has it afterwards.
    bool CopyDown(SingleSettingsImportState& state, const FeatureIdWithContext& context, ListValue& list,
                  const Chain& chain, const CapabilityId& capability);
    bool NotificationsWanted(const SettingIdWithContext& setting) const;

    const FeaturePolicies& m_policies;
    Settings& m_capabilities;
};
