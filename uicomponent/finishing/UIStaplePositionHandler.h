#pragma once
// UIStaplePositionHandler: on the simple finishing UI one single-staple
// choice ("zdrv-20") stands for a staple whose corner follows how the page
// lies. The handler keeps "zdrv-staple-position" (front or rear) in step with
// that choice, the orientation, the page layout, booklet printing and the
// effective media size, and tells the simple manager which single-staple UI
// value shows the stored position. Owned by the simple capability manager.
#include "datamodel/ground/DataModelIds.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/observermanager/IObserver.h"

class FeatureServices;

class UIStaplePositionHandler : public IObserver {
public:
    UIStaplePositionHandler() = default;
    ~UIStaplePositionHandler() override;
    UIStaplePositionHandler(const UIStaplePositionHandler&) = delete;
    UIStaplePositionHandler& operator=(const UIStaplePositionHandler&) = delete;

    // Keeps the services and watches the five settings the position follows.
    void attach(FeatureServices& services);
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    // "zdrv-staple-position-front" or "-rear" for the current page.
    DataModelIds::tagValueEnum computeStaplePosition() const;
    // "zdrv-20" while the stored position is the computed one, else "zdrv-2002".
    DataModelIds::tagValueEnum getSimpleStapleValue() const;
    void updateStaplePosition();

private:
    int option(int feature) const;
    FeatureServices* m_featureServices = nullptr;  // borrowed
};
