#pragma once
// UIRuleHandler: the shared frame of the UI rule handlers that the UI manager
// hands to the data model. It records the integrator interfaces and the
// feature services when the data model hands them over, and splits each
// delivered bundle into its feature changes, which reach onFeatureChange in
// bundle order. A current-settings change delivered before the feature
// services were handed over is dropped: no rule can read or write yet.
// Nothing is exported and no subscription is cancelled at destruction (the
// data model is destroyed first).
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/DataModelIds.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"

class FeatureChangeNotification;
class FeatureServices;
class SourceDataIntegratorInterfaces;

class UIRuleHandler : public DataSource, public IObserver {
public:
    UIRuleHandler() = default;
    ~UIRuleHandler() override;
    UIRuleHandler(const UIRuleHandler&) = delete;
    UIRuleHandler& operator=(const UIRuleHandler&) = delete;

    // DataSource: record the references handed over.
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void UpdateCurrentSettings(FeatureServices& featureServices) override;
    void Dump() const override {}

    // IObserver: bundles only; entries that are not feature changes are skipped.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    // Paths of watched features: at job level, in any context (the wildcard
    // feature first), and the feature inside the given context.
    static FeatureId feature(int number);
    static ValueId value(int number);
    static FeatureIdWithContext atJob(int number);
    static FeatureIdWithContext anywhere(int number);
    static FeatureIdWithContext inside(const FeatureIdWithContext& context, int number);

protected:
    // One feature change: its settings instance, change kind, the number of
    // the setting's last feature and the setting itself.
    virtual void onFeatureChange(int instance, int change, int featureNumber, const FeatureIdWithContext& setting) = 0;

    // Declares a UI-private feature with the property set the handlers share
    // (documents only; never in a DEVMODE, saved settings, defaults or a job
    // ticket); an existing keyword gives its feature unchanged.
    FeatureId declarePrivateFeature(const char16_t* keyword, int number, AttributeValue::AttributeValueEnum syntax,
                                    DataModelIds::DriverDefaultsSupportEnum driverDefaults);
    ValueId declarePrivateValue(const FeatureId& feature, const char16_t* keyword, int number);

    SourceDataIntegratorInterfaces* m_pIntegrators = nullptr;  // borrowed
    FeatureServices* m_pFeatureServices = nullptr;             // borrowed
    // The feature change being dispatched (null outside onFeatureChange).
    const FeatureChangeNotification* m_pDispatching = nullptr;
};
