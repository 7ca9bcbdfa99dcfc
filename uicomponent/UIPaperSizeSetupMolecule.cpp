/*
 * Moves the scaling mode from automatic to manual when the user leaves an edit field after
 * changing the scaling percentage. handleMessage detects the change by comparing the percentage
 * before and after the base class handles the command.
 */
#include "uicomponent/UIPaperSizeSetupMolecule.h"

#include "uicomponent/IDataUpdater.h"
#include "uicomponent/UIData.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "platform/WinUser.h"

namespace papersetup {
constexpr int kFitForceToPage = 219, kScalingFitTo = 160;
constexpr int kAutoScale = 7260, kManualScale = 7262;
constexpr int kEditLostFocus = 512;
}  // namespace papersetup

UIMolecule* UIPaperSizeSetupMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIPaperSizeSetupMolecule(init);
}

bool UIPaperSizeSetupMolecule::handleMessage(const _UIWindowsMessage& message) {
    // For WM_COMMAND the high word of wParam holds the control's notification code; anything but
    // lost focus goes straight to the base class.
    if (message.message != WM_COMMAND || HIWORD(message.wParam) != papersetup::kEditLostFocus) {
        return UICompositeMolecule::handleMessage(message);
    }
    const ListOfFeaturesRef features = getFeatures();
    const FeatureIdWithContext mode = UIData::makeDataModelFeatureContext(papersetup::kFitForceToPage, features);
    ValueId value;
    m_featureServices->GetOptionFeature(mode).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    if (value.GetValueEnum() != papersetup::kAutoScale) return UICompositeMolecule::handleMessage(message);
    const FeatureIdWithContext percentage = UIData::makeDataModelFeatureContext(papersetup::kScalingFitTo, features);
    const auto read = [&] {
        int number = 0;
        m_featureServices->GetIntegerFeature(percentage).GetValue(number, FeatureRef::UFAE_NO_ASSERT);
        return number;
    };
    // Must be read before the base call, during which the edited number may be stored. Going from
    // 100 to 80 sets 7262; leaving the field with 100 unchanged keeps 7260.
    const int before = read();
    const bool handled = UICompositeMolecule::handleMessage(message);
    if (read() != before) m_dataUpdater->setOptionValue(mode, static_cast<DataModelIds::tagValueEnum>(papersetup::kManualScale));
    return handled;
}
