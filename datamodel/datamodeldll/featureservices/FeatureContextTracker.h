#pragma once
// FeatureContextTracker: in which contexts the capabilities support a
// feature, and in which concrete places of the current settings it can
// therefore occur. It learns the contexts from the changes of supported-
// features lists in the capabilities (22010 of instance 23004); the places
// of a context below a list of collections follow the number of items of
// that list in the current settings (it hears 22003 of the list): the places
// are those of items 0 to N-1, whatever the list did to reach N items. A
// context below two or more lists of collections keeps no places. One of the
// data-model manager's internal data sources.
#include <map>
#include <set>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"

class FeatureChangeObserverManager;
class ICapabilitiesIntegrator;

class FeatureContextTracker : public IObserver, public DataSource {
public:
    // capabilities: known at once when the owner has them; otherwise they
    // are taken from IntegrateSourceData.
    explicit FeatureContextTracker(FeatureChangeObserverManager& changes,
                                   ICapabilitiesIntegrator* capabilities = nullptr)
        : m_pCapabilities(capabilities), m_changes(changes) {}
    FeatureContextTracker(const FeatureContextTracker&) = delete;
    FeatureContextTracker& operator=(const FeatureContextTracker&) = delete;
    ~FeatureContextTracker() override;

    // DataSource: registers for the capabilities' supported-features changes,
    // keeps the capabilities and the feature services.
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void UpdateCurrentSettings(FeatureServices& featureServices) override;
    bool ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) override { return false; }
    void Dump() const override {}

    // Bundles only.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    CZString GetDumpDisplayString(bool) const override { return CZString(u"FeatureContextTracker"); }
    void Dump(bool) const override {}
    void DumpAllContextsMap() const {}
    void DumpFeatureContextsMap() const {}

    // The contexts (list items zeroed) in which the feature is supported;
    // every known context for the wildcard feature. Asking starts tracking.
    void GetSupportedContexts(const FeatureId& feature, std::vector<FeatureIdWithContext>& out);
    // The places of those contexts in the current settings; every place of
    // every context for the wildcard feature.
    void GetCurrentSettingsContexts(const FeatureId& feature, std::vector<FeatureIdWithContext>& out);

private:
    void StartTrackingFeature(const FeatureId& feature);
    void GetContextHelper(const FeatureId& feature, std::vector<FeatureIdWithContext>& out, bool current);
    // Returns the context to re-synchronise, if any.
    bool SupportedFeaturesChanged(const SettingIdWithContext& setting, FeatureIdWithContext& context);
    void Resynchronise(const FeatureIdWithContext& changed);

    std::map<FeatureId, std::set<FeatureIdWithContext>> m_featureContexts;
    // Context (list items zeroed) -> its places, in item order.
    std::map<FeatureIdWithContext, std::vector<FeatureIdWithContext>> m_allContexts;
    DataModelObserverInterfaces* m_pObserverInterfaces = nullptr;
    ICapabilitiesIntegrator* m_pCapabilities;
    FeatureServices* m_pFeatureServices = nullptr;
    FeatureChangeObserverManager& m_changes;
};
