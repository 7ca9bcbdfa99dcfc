#pragma once
// UIColorAccessPinHandler: copies the job's colour access PIN into the UI
// copy of the page description language in use (PostScript or PCL) and the
// PCL copy back into the PIN. It watches only when the printer supports the
// PIN at job level when the current settings are registered.
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/handlers/UIRuleHandler.h"

class UIColorAccessPinHandler : public UIRuleHandler {
public:
    UIColorAccessPinHandler() = default;
    ~UIColorAccessPinHandler() override;

    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;

protected:
    void onFeatureChange(int instance, int change, int featureNumber, const FeatureIdWithContext& setting) override;

private:
    void copyPinToUI();
    void copyPinFromUI();
};
