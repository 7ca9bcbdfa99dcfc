#pragma once
// UIDataSource: the user interface's main data source, the first of the UI
// manager's sources. It keeps the host's handle (not interpreted here) and
// the event processor the UI manager gives it once that exists, and follows
// the capabilities and current settings the UI's own features depend on:
// during integration the capability changes every source makes, afterwards
// the input tray, the effective media type, the controller family and the
// page description language. During integration it declares the UI's own
// features and values (private to the UI: none reaches the job's settings,
// saved settings, defaults files or job tickets) and the job's lists of them.
// Afterwards it keeps them in step with the printer's capabilities: it
// withdraws those whose printer counterpart is missing, gives them their
// members, ranges and values, and declares the LAN-fax features the first
// time the job type offers fax. Its companion handlers are the
// miscellaneous rules observer, the image-shift handler and the tray
// handler (given the integrator interfaces at the first capabilities change,
// its four contexts with the handlers' start); the multi-unspecified handler
// joins them when its subsystem lands.
#include <memory>
#include <vector>
#include "datamodel/ground/DataModelIds.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/datalayer/UIDataSourceHandlers.h"
#include "uicomponent/datalayer/UIEmptyDataSource.h"

class FeatureChangeNotification;
class FeatureServices;
class ICapabilitiesIntegrator;
class IConstraintsIntegratorMkII;
class ProductData;
class SharedFeatureIdSet;
class UIEventProcessor;
class UIMultiUnspecifiedHandler;
class UIMiscHandler;
class UITrayHandler;

class UIDataSource : public UIEmptyDataSource {
public:
    // Makes the miscellaneous rules observer, started with the current
    // settings; the destructor deletes it.
    UIDataSource(void* hostHandle, ProductData& productData);
    ~UIDataSource() override;

    // Not owned; may be null.
    // Also the tray handler's.
    void setEventProcessor(UIEventProcessor* eventProcessor);
    UIEventProcessor* getEventProcessor() const { return m_eventProcessor; }
    void* getHostHandle() const { return m_hostHandle; }
    ProductData& getProductData() const { return m_productData; }

    // DataSource. The registrations made before integration that the UI
    // still needs afterwards (the job type, the saved-job info, the named
    // paper editor, the paper-source list and the colour-restricted event)
    // end with the observer.
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    // Ends the population-only subscription to the effective media type.
    void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void UpdateCurrentSettings(FeatureServices& featureServices) override;
    UIMultiUnspecifiedHandler* getMultiUnspecifiedHandler() const {
        return m_handlers ? m_handlers->multiUnspecified() : nullptr;
    }
    // Capability changes keep the UI's features in step with the printer;
    // EVENT_COLOR_RESTRICTED adds the colour-restriction rows (each time);
    // the first current-settings change, or else
    // EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED, starts the miscellaneous
    // rules observer, once.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    UIMiscHandler* getMiscHandler() const { return m_handlers ? m_handlers->misc() : nullptr; }
    UITrayHandler* getTrayHandler() const { return m_handlers ? m_handlers->tray() : nullptr; }
    // ExportSettings keeps the base's: the UI exports no settings of its own.

    // Whether "page-overrides" was supported at integration.
    bool isPageOverridesSupported() const { return m_bPageOverridesSupported; }
    bool isLanFaxIntegrated() const { return m_bLanFaxIntegrated; }

    // The features a copy of an insert, then of a page exception, leaves
    // out: the exception list begins with the insert list's four.
    static std::vector<int> FeaturesExcludedFromUICopy(bool exceptions);

private:
    void DeclareFeatures(ICapabilitiesIntegrator& capabilities);
    void DeclareJobLists(ICapabilitiesIntegrator& capabilities);
    void DeclareContainedFeatures(ICapabilitiesIntegrator& capabilities);
    void StoreDefaults();
    void AddConstraints();
    void DeclareLateFeatures(ICapabilitiesIntegrator& capabilities);

    void CapabilitiesChanged(const FeatureChangeNotification& change, ICapabilitiesIntegrator& capabilities);
    void SupportedStateChanged(int feature, const SharedFeatureIdSet& job, ICapabilitiesIntegrator& capabilities);
    void ApplyColorRules(const SharedFeatureIdSet& job, ICapabilitiesIntegrator& capabilities);
    void CurrentSettingsChanged(const FeatureChangeNotification& change);
    void StartHandlers();
    void AddFeaturesToExcludeFromUICopy();
    // The LAN-fax features, their lists, rows and defaults; once a model.
    void IntegrateLanFaxSourceData();
    // Before a further population: what was made for, or learnt from, the
    // model populated before goes, so nothing points into it.
    void ForgetPreviousModel();
    // The source's own rows: those of its integration and the LAN-fax pages'.
    void AddOwnConstraints(IConstraintsIntegratorMkII& integrator);
    void AddLanFaxConstraints(IConstraintsIntegratorMkII& integrator);
    // The UI constraint tables (uicomponent/rules/): every family's rows,
    // then those of the controller family; and the colour-restriction rows.
    void AddUIConstraints(IConstraintsIntegratorMkII& integrator, DataModelIds::tagValueEnum family);
    void AddColorRestrictionUIConstraints(IConstraintsIntegratorMkII& integrator);

    DataModelObserverInterfaces* m_pObserverInterfaces = nullptr;  // not owned
    SourceDataIntegratorInterfaces* m_pIntegrators = nullptr;     // not owned
    void* m_hostHandle;
    ProductData& m_productData;  // not owned
    UIEventProcessor* m_eventProcessor = nullptr;
    FeatureServices* m_pFeatureServices = nullptr;  // not owned
    std::unique_ptr<UIDataSourceHandlers> m_handlers;  // the companion handlers
    bool m_bTrayIntegratorsGiven = false;            // at the first capabilities change
    bool m_bCurrentSettingsSeen = false;             // the handlers are started
    bool m_bPageOverridesSupported = false;
    bool m_bLanFaxIntegrated = false;
};
