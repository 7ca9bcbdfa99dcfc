#pragma once
// UIEmptyDataSource: a data source of the user interface that takes part in
// population (both phases, as every source does) and contributes no feature,
// value or rule. The UI manager's sources whose subsystems have not been
// built yet derive from it; each one replaces it with its own work when its
// subsystem lands.
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"

class UIEmptyDataSource : public DataSource, public IObserver {
public:
    UIEmptyDataSource() = default;
    ~UIEmptyDataSource() override;
    UIEmptyDataSource(const UIEmptyDataSource&) = delete;
    UIEmptyDataSource& operator=(const UIEmptyDataSource&) = delete;

    // DataSource: nothing to integrate and no current value to set.
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void UpdateCurrentSettings(FeatureServices& featureServices) override;
    void Dump() const override {}

    // IObserver: registers for nothing, so nothing arrives.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}
};
