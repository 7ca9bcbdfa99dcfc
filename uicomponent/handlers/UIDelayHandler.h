#pragma once
// UIDelayHandler: shows "job-hold-until-time" (at job level: delayed print;
// inside "fax-out-col": delayed fax sending) as an hour, a minute and am/pm,
// with a send-now / send-at choice for faxes, and stores the parts back as
// the next occurrence of that time within a day. The clock (12 or 24 hours)
// is the user's locale's. Parts that do not make a time (an hour or minute
// out of range or not a whole number) store no time: the hold time becomes
// unspecified.
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/handlers/UIRuleHandler.h"

class UIDelayHandler : public UIRuleHandler {
public:
    UIDelayHandler() = default;
    ~UIDelayHandler() override;

    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

protected:
    void onFeatureChange(int instance, int change, int featureNumber, const FeatureIdWithContext& setting) override;

private:
    void declareJobDelay();
    void declareFaxDelay();
    void showFaxTime();
    void storeFaxTime();
    // level: the job level or "fax-out-col".
    bool timeToParts(const FeatureIdWithContext& level);
    void partsToTime(const FeatureIdWithContext& level);
    void partsToTimeInMassSet(const FeatureIdWithContext& level);

    bool m_jobDelaySupported = false;
    bool m_faxDelaySupported = false;
    // What the bundle being dispatched changed.
    bool m_jobTimeChanged = false;
    bool m_jobPartsChanged = false;
    bool m_faxTimeChanged = false;
    bool m_faxPartsChanged = false;
};
