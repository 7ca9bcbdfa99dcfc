#include "uicomponent/paper/UIPaperSizeSetupMolecule.h"

#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/datalayer/UIData.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace papersetup {
constexpr int kEditLostFocus = 512;
}  // namespace papersetup

UIMolecule* UIPaperSizeSetupMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIPaperSizeSetupMolecule(init);
}

bool UIPaperSizeSetupMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message != WM_COMMAND || HIWORD(message.wParam) != papersetup::kEditLostFocus) {
        return UICompositeMolecule::handleMessage(message);
    }
    const ListOfFeaturesRef features = getFeatures();
    const FeatureIdWithContext mode = UIData::makeDataModelFeatureContext(FeatureIds::kZdrvFitForceToPage, features);
    ValueId value;
    m_featureServices->GetOptionFeature(mode).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    if (value.GetValueEnum() != ValueIds::kZdrvFitForceToPage_AutoScale)
        return UICompositeMolecule::handleMessage(message);
    const FeatureIdWithContext percentage =
        UIData::makeDataModelFeatureContext(FeatureIds::kZdrvScalingFitTo, features);
    const auto read = [&] {
        int number = 0;
        m_featureServices->GetIntegerFeature(percentage).GetValue(number, FeatureRef::UFAE_NO_ASSERT);
        return number;
    };
    const int before = read();
    const bool handled = UICompositeMolecule::handleMessage(message);
    if (read() != before) m_dataUpdater->setOptionValue(mode, ValueIds::kZdrvFitForceToPage_ManualScale);
    return handled;
}
