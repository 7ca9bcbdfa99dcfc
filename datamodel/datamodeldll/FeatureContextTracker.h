#pragma once
// FeatureContextTracker: in which contexts the capabilities support a
// feature. It learns the contexts from the changes of supported-features
// lists in the capabilities (it observes 22010 of instance 23004) and asks
// the capabilities which tracked features each context supports. The
// places of list contexts in the current settings are not followed yet.
#include <map>
#include <set>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/KqCoreApi.h"
#include "utilities/observermanager/IObserver.h"

class ICapabilitiesIntegrator;

class KQCORE_API FeatureContextTracker : public IObserver {
public:
    explicit FeatureContextTracker(ICapabilitiesIntegrator& capabilities) : m_capabilities(capabilities) {}
    FeatureContextTracker(const FeatureContextTracker&) = delete;
    FeatureContextTracker& operator=(const FeatureContextTracker&) = delete;
    ~FeatureContextTracker() override;

    void ProcessNotification(const INotification& notification, unsigned priority) override;
    CZString GetDumpDisplayString(bool) const override { return CZString(u"FeatureContextTracker"); }
    void Dump(bool) const override {}

    // The contexts (list items zeroed) in which the feature is supported;
    // every known context for the wildcard feature.
    void GetSupportedContexts(const FeatureId& feature, std::vector<FeatureIdWithContext>& out);
    // A context whose supported-features list changed.
    void ContextChanged(const FeatureIdWithContext& context);

private:
    void StartTrackingFeature(const FeatureId& feature);

    ICapabilitiesIntegrator& m_capabilities;
    std::map<FeatureId, std::set<FeatureIdWithContext>> m_featureContexts;
    std::set<FeatureIdWithContext> m_contexts;
};
