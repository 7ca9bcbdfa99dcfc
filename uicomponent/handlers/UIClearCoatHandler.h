#pragma once
// UIClearCoatHandler: offers the clear coat as one UI option beside every
// "output-gloss-col" the printer supports (job level, page overrides and any
// other context), and keeps the option and the collection's level and scope
// in step both ways, each context on its own. While it writes the collection
// its own current-settings subscriptions are cancelled, so it does not see
// its own writes; they are made again however the write ends.
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/handlers/UIRuleHandler.h"

class UIClearCoatHandler : public UIRuleHandler {
public:
    UIClearCoatHandler() = default;
    ~UIClearCoatHandler() override;

    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;

protected:
    void onFeatureChange(int instance, int change, int featureNumber, const FeatureIdWithContext& setting) override;

private:
    void declareClearCoatOption(const FeatureIdWithContext& collection);
    void showClearCoat(const FeatureIdWithContext& level);
    void storeClearCoat(const FeatureIdWithContext& option);
    void suspendSubscriptions();
};
