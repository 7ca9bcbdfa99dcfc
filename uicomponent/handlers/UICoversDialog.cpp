/*
 * Rebinds the popup's molecules to the front or back cover list as the cover option changes. The
 * constructor picks the first list before the base class sees it, registerMolecules starts the
 * watch on the option, and followCoverOption compares the option with m_back and switches when
 * they differ.
 */
#include "uicomponent/handlers/UICoversDialog.h"

#include "uicomponent/framework/UIMolecule.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr unsigned kCoversOrderKey = 26022;

FeatureIdWithContext AtJob(int feature) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

ListOfFeaturesRef CoverList(FeatureServices& featureServices, bool back) {
    return featureServices.GetListOfFeatures(AtJob(back ? FeatureIds::kCoverBack : FeatureIds::kCoverFront));
}

// Runs before the base class is constructed, so it works on a copy of the init data and needs its
// featureServices to be set. For the front cover the list already in init is kept.
_UIPopupDialogInitStruct OnEditedCover(const _UIPopupDialogInitStruct& init) {
    _UIPopupDialogInitStruct edited = init;
    if (UICoversDialog::EditsBackCover(*init.featureServices)) edited.features = CoverList(*init.featureServices, true);
    return edited;
}
}  // namespace

UICoversDialog::UICoversDialog(const _UIPopupDialogInitStruct& init)
    : UIPopupDialog(OnEditedCover(init)), m_back(EditsBackCover(*init.featureServices)) {}

UICoversDialog::~UICoversDialog() {
    // Covers a dialog destroyed without a call to unregisterMolecules, so that no watch is left
    // pointing at it.
    if (m_registered) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                              AtJob(FeatureIds::kZdrvCoverOptions), kCoversOrderKey);
    }
}

bool UICoversDialog::EditsBackCover(FeatureServices& featureServices) {
    const FeatureIdWithContext option = AtJob(FeatureIds::kZdrvCoverOptions);
    if (!featureServices.IsFeatureSupported(option, true) ||
        !featureServices.IsFeatureSupported(AtJob(FeatureIds::kCoverBack), true))
        return false;
    ValueId value;
    // An option that cannot be read counts as the front cover, as do the unsupported cases above.
    if (!featureServices.GetOptionFeature(option).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return false;
    return value.GetValueEnum() == ValueIds::kZdrvCoverOptions_CoverBackOnly;
}

void UICoversDialog::registerMolecules() {
    UIPopupDialog::registerMolecules();
    if (!m_registered) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                            AtJob(FeatureIds::kZdrvCoverOptions), kCoversOrderKey);
        m_registered = true;
    }
    // Catches up with a change of the option made while no watch was in place.
    followCoverOption();
}

void UICoversDialog::unregisterMolecules() {
    if (m_registered) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                              AtJob(FeatureIds::kZdrvCoverOptions), kCoversOrderKey);
        m_registered = false;
    }
    UIPopupDialog::unregisterMolecules();
}

void UICoversDialog::ProcessNotification(const INotification& notification, unsigned priority) {
    UIPopupDialog::ProcessNotification(notification, priority);
    if (m_registered) followCoverOption();
}

void UICoversDialog::followCoverOption() {
    const bool back = EditsBackCover(*m_featureServices);
    if (back == m_back) return;
    m_back = back;
    // The order matters: the molecules are bound to the new list first, and only then are the
    // setting ids collected, so that m_settings describes the cover now being edited.
    m_features = CoverList(*m_featureServices, back);
    for (UIMolecule* molecule : m_molecules) molecule->retarget(m_features);
    SetOfSettingIds settings;
    collectAllSettingIds(settings);
    m_settings.Swap(settings);
}
