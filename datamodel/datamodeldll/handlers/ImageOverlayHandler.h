#pragma once
// ImageOverlayHandler: connects the name of a stored image overlay chosen in
// the user interface ("zdrv-ui-image-overlay-name") with the job's
// "image-overlay" collection and the overlay database the printer reports
// ("image-overlay-database"): offers the stored names, fills the overlay
// when a name is chosen, follows the overlay's save name, and clears the
// overlay when the user picks a tray or a media type. One of the data-model
// manager's own sources.
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"

class SettingIdWithContext;

class ImageOverlayHandler : public DataSource, public IObserver {
public:
    ImageOverlayHandler() = default;
    ImageOverlayHandler(const ImageOverlayHandler&) = delete;
    ImageOverlayHandler& operator=(const ImageOverlayHandler&) = delete;
    ~ImageOverlayHandler() override;

    // DataSource.
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override { m_pIntegrators = &integrators; }
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void UpdateCurrentSettings(FeatureServices& featureServices) override { m_pServices = &featureServices; }
    void Dump() const override {}

    // IObserver.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

protected:
    // Once in the handler's life: the save names of the default overlay
    // database become supported names (added to those already there).
    void setImageOverlayCapabilities();
    void processOverlaySelection(const FeatureIdWithContext& context);
    void processOverlayChange(const FeatureIdWithContext& context);
    // context holds "media-col", "zdrv-effective-col", the overlay name and
    // "image-overlay".
    void clearOverlaySelection(const FeatureIdWithContext& context);
    void populateOverlay(const FeatureIdWithContext& context, const ValueId& name);
    static FeatureIdWithContext getContext(const SettingIdWithContext& setting);

private:
    SourceDataIntegratorInterfaces* m_pIntegrators = nullptr;
    DataModelObserverInterfaces* m_pObservers = nullptr;
    FeatureServices* m_pServices = nullptr;
    bool m_bCapabilitiesSet = false;
};
