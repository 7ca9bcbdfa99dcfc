#pragma once
// UIMRUSummaryMolecule: a summary molecule (type 30) whose MRU control
// (kind 25) names a "zdrv-priv-mru-" feature, a target feature and an
// optional flag feature. A value chosen in the MRU feature is copied into
// the target and marks the flag specified; EVENT_DRIVER_UI_UNSPECIFY for the
// target clears both; OK, Apply and a popup sheet's OK ask for the target's
// value to be remembered (EVENT_DRIVER_UI_UPDATE_MRU). The copy event reaches
// the summary part as on any summary molecule. UI thread only.
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "uicomponent/summaries/UISummaryMolecule.h"

class UIControlData;

class UIMRUSummaryMolecule : public UISummaryMolecule {
public:
    explicit UIMRUSummaryMolecule(const _UIMoleculeInitStruct& init);
    ~UIMRUSummaryMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int);

    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    const FeatureIdWithContext& getTargetFeature() const { return m_targetFeature; }

private:
    void prepareMRU();
    void setRegisteredMRU(bool registered);
    void applyMRUSelection();
    void clearMRUSelection();
    bool hasFlag() const;

    const UIControlData* m_mruDefinition = nullptr;
    FeatureIdWithContext m_targetFeature;
    FeatureIdWithContext m_flagFeature;
    int m_mruFeature = 1;
    bool m_eventsRegistered = false;
};
