#pragma once
// UIFinishingImageClickProcessor: on EVENT_INCREMENT_FINISHING_SELECTION (a
// click on the simple finishing picture) steps the simple staple, punch and
// fold features through the finishing image cycle: no finishing, the four
// staples, the four punches, the three folds, skipping what cannot be chosen
// now; booklet creation on clears everything. Each step is announced with
// EVENT_USER_CHANGED_DATA_MODEL. The simple finishing helper owns it.
#include "datamodel/ground/DataModelIds.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/observermanager/IObserver.h"

class FeatureServices;

class UIFinishingImageClickProcessor : public IObserver {
public:
    // Registers for EVENT_INCREMENT_FINISHING_SELECTION.
    explicit UIFinishingImageClickProcessor(FeatureServices& services);
    ~UIFinishingImageClickProcessor() override;

    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The cycle's index of the value ("zdrv-2002" counts as "zdrv-20"); 0 when absent.
    static int findCycleIndex(int value);
    // Supported, offered and enabled; a disabled punch value counts while the
    // staple is "zdrv-2000" or "zdrv-2001".
    bool isValueSelectable(int value, int feature);

private:
    void advanceSelection();
    void setOptionValue(int feature, int value);
    void announceUserChange();
    int read(int feature);

    FeatureServices* m_featureServices;
};
