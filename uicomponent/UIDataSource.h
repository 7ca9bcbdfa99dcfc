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
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIEmptyDataSource.h"

class FeatureServices;
class ICapabilitiesIntegrator;
class ProductData;
class UIEventProcessor;
class UIImageShiftHandler;
class UIMiscHandler;

class KQGUI_API UIDataSource : public UIEmptyDataSource {
public:
    // Makes the miscellaneous rules observer, initialised once the current
    // settings are fully initialised; the destructor deletes it.
    UIDataSource(void* hostHandle, ProductData& productData);
    ~UIDataSource() override;

    // Not owned; may be null.
    void setEventProcessor(UIEventProcessor* eventProcessor) { m_eventProcessor = eventProcessor; }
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
    // EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED initialises the miscellaneous
    // rules observer, once.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    UIMiscHandler* getMiscHandler() const { return m_pMiscHandler; }
    // ExportSettings keeps the base's: the UI exports no settings of its own.

    // Whether "page-overrides" was supported at integration.
    bool isPageOverridesSupported() const { return m_bPageOverridesSupported; }

private:
    void DeclareFeatures(ICapabilitiesIntegrator& capabilities);
    void DeclareJobLists(ICapabilitiesIntegrator& capabilities);
    void DeclareContainedFeatures(ICapabilitiesIntegrator& capabilities);
    void StoreDefaults();

    DataModelObserverInterfaces* m_pObserverInterfaces = nullptr;  // not owned
    SourceDataIntegratorInterfaces* m_pIntegrators = nullptr;     // not owned
    void* m_hostHandle;
    ProductData& m_productData;  // not owned
    UIEventProcessor* m_eventProcessor = nullptr;
    FeatureServices* m_pFeatureServices = nullptr;  // not owned
    UIMiscHandler* m_pMiscHandler = nullptr;         // owned
    UIImageShiftHandler* m_pImageShiftHandler = nullptr;  // owned; made by the first UpdateCurrentSettings
    bool m_bMiscHandlerInitialized = false;
    bool m_bPageOverridesSupported = false;
};
