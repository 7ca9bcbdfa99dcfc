/*
 * Withholds validation until one of three prompt features is supported and switched on. The
 * molecule has no window; its work is validate, which reads the features afresh each time, and the
 * validate event it sends through the event processor. Registering sends that event once, and so
 * does each later notification that carries a feature change.
 */
#include "uicomponent/featuremolecules/UICustomAccountingPromptMolecule.h"

#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"

namespace {
constexpr unsigned kPromptOrderKey = 26017;
// Registration, removal and validate all walk this list, so a feature added here is observed and
// tested alike.
constexpr int kPromptFeatures[] = {778, 779, 780};

FeatureIdWithContext PromptFeature(int feature) {
    // The path starts empty, so these features are addressed outside the context of the molecule's
    // own feature list.
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}
}  // namespace

UICustomAccountingPromptMolecule::UICustomAccountingPromptMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init) {
    readDefinition();
}

UICustomAccountingPromptMolecule::~UICustomAccountingPromptMolecule() = default;

UIMolecule* UICustomAccountingPromptMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UICustomAccountingPromptMolecule(init);
}

// With no control to show, the molecule takes up no room in the layout.
void UICustomAccountingPromptMolecule::readDefinition() { setSize(0, 0); }

// No control of its own.
void UICustomAccountingPromptMolecule::initialize(HWND, HFONT, HFONT, UIToolTips* toolTips) {
    m_toolTips = toolTips;
}

bool UICustomAccountingPromptMolecule::validate() {
    for (int feature : kPromptFeatures) {
        // An unsupported feature is skipped and cannot satisfy the check. If none is supported,
        // the loop ends without a hit and the result is false.
        if (!m_featureServices->IsFeatureSupported(PromptFeature(feature), true)) continue;
        bool on = false;
        m_featureServices->GetBooleanFeature(PromptFeature(feature)).GetValue(on);
        if (on) return true;
    }
    return false;
}

void UICustomAccountingPromptMolecule::registerForNotifications() {
    for (int feature : kPromptFeatures) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                            PromptFeature(feature), kPromptOrderKey);
    }
    // Sent after the observers are in place, so the state the popup opens with is judged before
    // the user touches anything.
    m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_VALIDATE, nullptr);
}

void UICustomAccountingPromptMolecule::unregisterForNotifications() {
    for (int feature : kPromptFeatures) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                              PromptFeature(feature), kPromptOrderKey);
    }
}

// A change of one of the three, alone or in a bundle: validate again.
void UICustomAccountingPromptMolecule::ProcessNotification(const INotification& notification, unsigned) {
    // Which feature changed is not looked at, since validate reads all the supported ones again
    // until it finds one that is on.
    if (!UINumberFeatureState::FeatureChanges(notification).empty()) {
        m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_VALIDATE, nullptr);
    }
}
