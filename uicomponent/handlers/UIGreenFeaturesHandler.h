#pragma once
// UIGreenFeaturesHandler: the rule handler of the eco settings' check boxes.
// Each box is a UI-private feature that constraint rows keep in step, both
// ways, with a real feature: duplex with "sides", the banner page with
// "job-sheets", draft mode with "toner-saver", 2-up with the page layout and
// proof printing with the job type. The handler mirrors each real feature's
// disabled state onto the box's "-state" feature (which disables the box),
// withdraws a box whose real feature the printer does not offer, and asks the
// tree view to refresh when the toner saving or the banner page changes.
// A withdrawn box stays withdrawn. Made, listed for the data model and
// deleted by the UI manager.
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/handlers/UIRuleHandler.h"

class UIGreenFeaturesHandler : public UIRuleHandler {
public:
    UIGreenFeaturesHandler() = default;
    ~UIGreenFeaturesHandler() override;

    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    // The subscriptions last as long as the data model.
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;

protected:
    void onFeatureChange(int instance, int change, int featureNumber, const FeatureIdWithContext& setting) override;

private:
    void declareFeatures();
    void addConstraintRows();
    void requestTreeViewRefresh();
    // Run when the printer name is set: withdraws the boxes of the features
    // the printer lacks.
    void updateSupportedGreenFeatures();
    // Withdraws the duplex box unless "sides" offers a two-sided value.
    void updateDuplexSupport();
    void mirrorDisabledState(int featureNumber);
    void withdraw(int greenFeature);
    bool supported(int featureNumber);
    bool offers(int featureNumber, int valueNumber);
};
