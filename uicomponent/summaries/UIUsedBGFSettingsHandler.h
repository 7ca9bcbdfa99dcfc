#pragma once
// UIUsedBGFSettingsHandler: the used background forms. The last ten form
// names used with the printer (the key "UseBackgroundForm" of the recently
// used lists) are the supported values of "zdrv-priv-mru-existing-bg-form"
// and "zdrv-priv-mru-use-bg-form"; beside each name the key holds a snapshot
// of the settings of the used-form format, taken when the name was recorded.
// A stored name arriving in the first form's "form-name" brings its snapshot
// back; a new one is stored with the current settings. Switching the form
// off resets the form's settings. It also declares "zdrv-apply-form-pages"
// and keeps "zdrv-priv-ui-form-cycle-start" in step.
//
// Stored snapshots are outside input: one that does not parse whole imports
// nothing, and only the features of the used-form format are taken from it.
#include <vector>
#include "datamodel/attributes/SharedFeatureIdSet.h"
#include "datamodel/ground/DataModelIds.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/handlers/UIRuleHandler.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/registry/MRUReaderWriter.h"

class UIUsedBGFSettingsHandler : public UIRuleHandler {
public:
    UIUsedBGFSettingsHandler();
    ~UIUsedBGFSettingsHandler() override;

    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Imports a snapshot of the format into the current settings in one mass
    // set. An empty or damaged snapshot changes nothing; the mass set is
    // ended and "form-name" watched again whatever the import raises, and
    // the exception then passes on.
    void LoadRequestedSetting(DataModelIds::FeaturesParticipatingInFormatEnum format, const ByteBuffer& snapshot);

protected:
    void onFeatureChange(int instance, int change, int featureNumber, const FeatureIdWithContext& setting) override;

private:
    // The list of the printer now in "zdrv-printer-name".
    MRUReaderWriter& store();
    void loadUsedFormValues(int row);
    bool isEntryFeatureSupported(int row, bool unrelated);
    void declareApplyFormPages();
    void updateSupportedMRUFeatures(int featureNumber);
    void reloadAllUsedForms();
    CZString getCurrentValueText(const FeatureIdWithContext& context);
    void exportUsedFormSettings(DataModelIds::FeaturesParticipatingInFormatEnum format, ByteBuffer& buffer);
    void recordUsedForm(const FeatureIdWithContext& context, const CZString& text);
    void updateUsedForm(const FeatureIdWithContext& context);
    void onFormsColChanged();
    void onFormNameChanged();
    void watchFormName(bool watch);
    CZString mruText(int mruFeature);
    void setUiCycleStart(int start);

    bool m_formNameSeen = false;
    bool m_existingFormChosen = true;
    CZString m_lastLoadedFormName;
    SharedFeatureIdSet m_jobFeatures;
    std::vector<unsigned char> m_entrySupported;
    bool m_applyFormPagesDeclared = false;
    MRUReaderWriter m_store;
    DataModelObserverInterfaces* m_pObservers = nullptr;  // borrowed, for the form-name watch
};
