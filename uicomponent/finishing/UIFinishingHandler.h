#pragma once
// UIFinishingHandler: the user interface's finishing data source. It declares
// the two UI-private pad-printing features and keeps them in step with the
// job's "pad-printing"; it chooses, creates, attaches, refreshes and deletes
// the printer's one finishing capability manager as support of "finishings"
// comes and goes; and it sets "zdrv-device-staple" from the installed
// finisher. Made, listed for the data model and deleted by the UI manager.
#include <memory>
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"

class ProductData;
class UIFinishingCapabilityManager;

class UIFinishingHandler : public DataSource, public IObserver {
public:
    explicit UIFinishingHandler(ProductData& productData);
    ~UIFinishingHandler() override;
    UIFinishingHandler(const UIFinishingHandler&) = delete;
    UIFinishingHandler& operator=(const UIFinishingHandler&) = delete;

    ProductData& getProductData() const { return m_productData; }
    UIFinishingCapabilityManager* getCapabilityManager() const { return m_manager.get(); }
    bool isManagerAttached() const { return m_attached; }

    // Watches the support of "finishings" and of the punch and z-fold UI features.
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    // Declares the pad-printing features when "pad-printing" is supported.
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void UpdateCurrentSettings(FeatureServices& featureServices) override;
    // Cancels the population-time watches; watches upgrades of "finishings"
    // and "finishings-col" from then on.
    void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void Dump() const override {}

    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

private:
    void createCapabilityManager();
    void attachManager();
    void updatePadPrinting();
    void updateStaplingCapability();

    ProductData& m_productData;                                // not owned
    SourceDataIntegratorInterfaces* m_integrators = nullptr;   // borrowed, from IntegrateSourceData
    FeatureServices* m_featureServices = nullptr;              // borrowed, from UpdateCurrentSettings
    std::unique_ptr<UIFinishingCapabilityManager> m_manager;
    bool m_attached = false;         // the present manager has the feature services
    bool m_populationEnded = false;  // UnregisterForCurrentSettingsChanges has run
};
