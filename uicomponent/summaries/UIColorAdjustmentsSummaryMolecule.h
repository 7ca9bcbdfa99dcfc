#pragma once
// UIColorAdjustmentsSummaryMolecule (type 74): the summary of the colour
// adjustments. Choosing an adjustment set other than the custom one
// (673 "zdrv-color-adjustment-set") empties the text; a read-only or
// disabled own feature starts it empty. UI thread only.
#include "uicomponent/summaries/UISummaryMolecule.h"

class UIColorAdjustmentsSummaryMolecule : public UISummaryMolecule {
public:
    explicit UIColorAdjustmentsSummaryMolecule(const _UIMoleculeInitStruct& init);
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;
};
