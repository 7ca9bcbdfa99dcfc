#include "uicomponent/handlers/UIImageShiftMolecule.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/molecules/UISpinMolecule.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace shiftmolecule {
constexpr int kMoleculeOptions = 431;
const unsigned kMoleculePriority = 26017;

// Which spins an option leaves free: front x, front y, back x, back y.
void FreeSpins(int option, bool oneSided, bool free[4]) {
    const bool front = option >= 8170 && option <= 8178;
    free[0] = free[1] = front;
    switch (option) {
        case 8170: free[2] = free[3] = !oneSided; break;
        case 8171: case 8176: free[2] = false; free[3] = true; break;
        case 8172: case 8177: free[2] = true; free[3] = false; break;
        default: free[2] = free[3] = false; break;
    }
}
}  // namespace shiftmolecule
}  // namespace

using namespace shiftmolecule;

UIMolecule* UIImageShiftMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UIImageShiftMolecule(init); }

UIImageShiftMolecule::UIImageShiftMolecule(const _UIMoleculeInitStruct& init) : UICompositeMolecule(init) {
    locateParts();
}

UIImageShiftMolecule::~UIImageShiftMolecule() = default;

void UIImageShiftMolecule::locateParts() {
    int found = 0;
    for (UIMolecule* child : getChildren()) {
        auto* spin = dynamic_cast<UIDimensionSpinMolecule*>(child);
        if (spin && found < 4) m_spins[found++] = spin;
    }
    m_optionsSetting = UIData::makeDataModelFeatureContext(kMoleculeOptions, getFeatures());
    m_sidesSetting = UIData::makeDataModelFeatureContext(FeatureIds::kSides, getFeatures());
}

void UIImageShiftMolecule::registerForNotifications() {
    m_featureServices->RegisterObserver(*this, SETTINGS_CURRENT, m_optionsSetting, kMoleculePriority);
    m_featureServices->RegisterObserver(*this, SETTINGS_CURRENT, m_sidesSetting, kMoleculePriority);
    UICompositeMolecule::registerForNotifications();
    updateSpinStates();
}

void UIImageShiftMolecule::unregisterForNotifications() {
    m_featureServices->UnregisterObserver(*this, SETTINGS_CURRENT, m_optionsSetting, kMoleculePriority);
    m_featureServices->UnregisterObserver(*this, SETTINGS_CURRENT, m_sidesSetting, kMoleculePriority);
    UICompositeMolecule::unregisterForNotifications();
}

void UIImageShiftMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
            const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
            if (!change || change->GetSettingsInstanceId().GetSettingsEnum() != SETTINGS_CURRENT) continue;
            const SettingIdWithContext* registered = change->GetOriginallyRegisteredSetting();
            const SettingIdWithContext& setting = registered ? *registered : change->GetSettingIdWithContext();
            const int feature = setting.GetSetting().GetFeatureEnum();
            if (feature == kMoleculeOptions || feature == FeatureIds::kSides) updateSpinStates();
        }
    }
    UIMolecule::ProcessNotification(notification, priority);
}

void UIImageShiftMolecule::updateSpinStates() {
    const int option = m_featureServices->GetOptionFeature(m_optionsSetting).GetValue().GetValueEnum();
    const bool oneSided =
        m_featureServices->GetOptionFeature(m_sidesSetting).GetValue().GetValueEnum() == ValueIds::kSides_OneSided;
    bool free[4];
    FreeSpins(option, oneSided, free);
    for (int i = 0; i < 4; ++i) {
        if (!m_spins[i]) continue;
        m_spins[i]->setDisabledByOwner(!free[i]);
        m_spins[i]->refresh();
    }
}
