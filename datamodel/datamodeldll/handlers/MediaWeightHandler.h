#pragma once
// MediaWeightHandler: mirrors the numeric media weight ("media-weight-metric"
// in grams per square metre, inside "media-col") into the private option
// "zdrv-media-weight-option", one option value per supported weight made on
// demand with a display text, and keeps the pair in step in the current
// settings. Three production products without the productivity pack get
// three weight groups instead (light, medium, heavy); with certain
// finishers their weight range is widened. One of the data-model manager's
// own sources; made with the printer's product strings.
#include <memory>
#include <set>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"

class ICapabilitiesIntegrator;
class ProductStringLoader;

class MediaWeightHandler : public DataSource, public IObserver {
public:
    explicit MediaWeightHandler(ProductStringLoader& strings) : m_strings(strings) {}
    MediaWeightHandler(const MediaWeightHandler&) = delete;
    MediaWeightHandler& operator=(const MediaWeightHandler&) = delete;
    ~MediaWeightHandler() override;

    // DataSource.
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void UpdateCurrentSettings(FeatureServices& featureServices) override { m_pServices = &featureServices; }
    void Dump() const override {}

    // IObserver.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    bool HasProductionWeights() const { return m_pProductionWeights && *m_pProductionWeights; }

private:
    void ProcessProductChange();
    void ProcessWeightPair(const FeatureIdWithContext& context, bool weightChanged);
    void RegisterForWeightChanges(bool add);
    bool IsProductionProduct();
    ValueId CreateProductionMediaWeightValueId(int weight);
    int CreateProductionMediaWeightNumeric(const ValueId& option);

    ProductStringLoader& m_strings;
    SourceDataIntegratorInterfaces* m_pIntegrators = nullptr;
    ICapabilitiesIntegrator* m_pCapabilities = nullptr;
    DataModelObserverInterfaces* m_pObservers = nullptr;
    FeatureServices* m_pServices = nullptr;
    std::unique_ptr<bool> m_pProductionWeights;
    bool m_bWeightsRegistered = false;
};
