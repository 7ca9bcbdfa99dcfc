#pragma once
// UIMRUHandler: the recently used values of text-like settings. For each
// remembered data feature a UI-private option feature ("zdrv-priv-mru-...")
// holds, as its supported values, the last ten values stored for the current
// printer; it becomes a supported feature of the job once its data feature
// does. A molecule asks for the current value to be recorded with
// EVENT_DRIVER_UI_UPDATE_MRU (or, for a list of values, its keywords with
// EVENT_DRIVER_UI_UPDATE_MRU_MULTIPLE); EVENT_DRIVER_UI_REMOVE_ALL for an
// MRU feature empties its list. The lists follow "zdrv-printer-name".
#include <vector>
#include "datamodel/attributes/SharedFeatureIdSet.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/handlers/UIRuleHandler.h"
#include "utilities/registry/MRUReaderWriter.h"

class UIMRUHandler : public UIRuleHandler {
public:
    UIMRUHandler();
    ~UIMRUHandler() override;

    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

protected:
    void onFeatureChange(int instance, int change, int featureNumber, const FeatureIdWithContext& setting) override;

private:
    void updateSupportedMRUFeatures(int featureNumber);
    bool isEntryFeatureSupported(int row, bool unrelated, bool mediaCol);
    void loadMRUValues(int row);
    void onPrinterChanged();
    void recordValue(const FeatureIdWithContext& context, const CZString& text);
    void clearMRU(int mruFeature);
    CZString getCurrentValueText(const FeatureIdWithContext& context);
    void getListValueNames(const FeatureIdWithContext& context, std::vector<CZString>& names);
    void updateMRU(const FeatureIdWithContext& context);
    void updateMRUMultiple(const FeatureIdWithContext& context);
    static int findEntryByMRUFeature(int mruFeature);
    static int findEntryByFeature(int feature, int firstRow);
    // The capability watch of a row: its trigger, or its data feature.
    static int watchedFeature(int row);

    MRUReaderWriter m_store;
    SharedFeatureIdSet m_jobFeatures;
    SharedFeatureIdSet m_mediaColFeatures;
    std::vector<unsigned char> m_entrySupported;
};
