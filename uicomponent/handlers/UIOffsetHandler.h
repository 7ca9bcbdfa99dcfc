#pragma once
// UIOffsetHandler: shows the job's offset list ("job-offset") as one UI
// option and its pages per subset as the UI's subset number, and writes the
// UI's choices back. It declares the capabilities of the two UI features at
// the first capability value change of "job-offset", follows whether the
// list and the pages per subset are supported, and gives back once a stored
// subset number that a constraint cleared.
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/handlers/UIRuleHandler.h"

class UIOffsetHandler : public UIRuleHandler {
public:
    UIOffsetHandler() = default;
    ~UIOffsetHandler() override;

    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;

protected:
    void onFeatureChange(int instance, int change, int featureNumber, const FeatureIdWithContext& setting) override;

private:
    void declareOffsetUI();
    void showOffset();
    void storeOffset();
    void showSubset();
    void storeSubset();
    void onSubsetStateChanged();
    bool subsetDisabled() const;

    bool m_offsetUIDeclared = false;
    bool m_jobOffsetSupported = false;
    bool m_pagesPerSubsetSupported = false;
    int m_rememberedSubset = -1;  // -1: not remembered yet
};
