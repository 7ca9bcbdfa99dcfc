#pragma once
// UIWatermarkListHandler: the watermark list, the supported values of
// "zdrv-watermark". The first value is no watermark, named "-2" (the store's
// id for none) and shown as "None": the feature is always required, so a job
// that chose nothing gets it. Each watermark of the user's print store that
// may be listed is one value, named by its id in decimal and shown by its name.
// The list is read when the capabilities are integrated and again when the
// editor tells of a new or changed watermark (EVENT_UPDATE_WATERMARK_LIST_NEW
// and EVENT_UPDATE_WATERMARK_LIST_UPDATE, the id as parameter); that
// watermark is then selected. The events are followed for the model's life.
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/handlers/UIRuleHandler.h"
#include "utilities/ground/CZString.h"

class UIWatermarkListHandler : public UIRuleHandler {
public:
    UIWatermarkListHandler() = default;
    ~UIWatermarkListHandler() override;

    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The listed watermarks of a store, in id order: (id, name).
    struct Entry {
        int id;
        CZString name;
    };
    static std::vector<Entry> ReadStore(const CZString& storePath);
    // The print store of the user; empty when the user cannot be asked.
    static CZString PrintStorePath();

protected:
    void onFeatureChange(int, int, int, const FeatureIdWithContext&) override {}

private:
    void loadList();
    void select(int id);
};
