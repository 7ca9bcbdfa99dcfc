#pragma once
// UIMultiUnspecifiedHandler: keeps the UI save features ("zdrv-ui-save-name",
// "zdrv-ui-form-save-name", "zdrv-ui-save-location", user-defined strings) in
// step with the job's saved-job name, background-form name and save
// location. During population it copies job values into the UI features;
// once registerForUIFeatures has run it copies the user's edits into the job
// instead. Made and owned by the UI data source.
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/observermanager/IObserver.h"

class FeatureServices;

class UIMultiUnspecifiedHandler : public IObserver {
public:
    // Watches the job's save settings and the use-job-name event.
    explicit UIMultiUnspecifiedHandler(FeatureServices& services);
    ~UIMultiUnspecifiedHandler() override;
    UIMultiUnspecifiedHandler(const UIMultiUnspecifiedHandler&) = delete;
    UIMultiUnspecifiedHandler& operator=(const UIMultiUnspecifiedHandler&) = delete;

    // From now on the UI features are heard and job values no longer copied.
    void registerForUIFeatures();
    bool isRegisteredForUI() const { return m_registeredForUI; }

    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

private:
    void copyJobValueToUI(const FeatureIdWithContext& setting);
    void copyUIValueToJob(const FeatureIdWithContext& setting);
    void useJobName(const FeatureIdWithContext& feature);

    FeatureServices& m_featureServices;  // borrowed
    bool m_registeredForUI = false;
};
