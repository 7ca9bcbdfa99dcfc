#pragma once
// UIMiscHandler: keeps "zdrv-priv-ui-duplex-one-sided-and-disabled" true
// exactly while "sides" is disabled by the constraints and set to one-sided.
// A plain observer owned by the UI data source, which initialises it once.
#include "uicomponent/ground/KqGuiApi.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "utilities/observermanager/IObserver.h"

class FeatureServices;

class UIMiscHandler : public IObserver {
public:
    UIMiscHandler() = default;
    ~UIMiscHandler() override;
    UIMiscHandler(const UIMiscHandler&) = delete;
    UIMiscHandler& operator=(const UIMiscHandler&) = delete;

    // Watches "sides" at job level in every settings instance and updates
    // the flag once. features is not used.
    void initialize(ListOfFeaturesRef features, FeatureServices* featureServices);
    // Bundles only: every change of "sides" updates the flag.
    void ProcessNotification(const INotification& notification, unsigned priority) override;

private:
    void updateDuplexOneSidedAndDisabled();

    FeatureServices* m_pFeatureServices = nullptr;  // not owned
};
