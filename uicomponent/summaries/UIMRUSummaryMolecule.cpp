/*
 * Passes values between an MRU feature and a target feature in both directions. A change of the
 * MRU feature in the current settings is copied to the target through the data updater, and a
 * confirmation event goes out again as a request to record the target's value, which UIMRUHandler
 * serves. The confirmation events are observed from construction to destruction, while the
 * unspecify event and the feature changes are observed between registerForNotifications and
 * unregisterForNotifications. Without an MRU control in the definition none of these subscriptions
 * is made.
 */
#include "uicomponent/summaries/UIMRUSummaryMolecule.h"

#include <memory>
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
constexpr int kMRUControlKind = 25;
constexpr int kNoFeature = 1;
constexpr unsigned kMRUEventOrderKey = 26022;
constexpr unsigned kMRUFeatureOrderKey = 26017;
// Registration, removal and the test in ProcessNotification walk this array, so an event added
// here is picked up in all three places.
constexpr EventEnum kConfirmations[] = {EVENT_DRIVER_UI_MAIN_OK, EVENT_DRIVER_UI_MAIN_APPLY,
                                        EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_OK};

FeatureIdWithContext NoFeature() {
    FeatureIdWithContext none;
    none.PushFeature(FeatureId(FEATURE_ANY));
    return none;
}

FeatureIdWithContext AtJob(int number) { return FeatureIdWithContext(FeatureId(static_cast<tagFeatureEnum>(number))); }
}  // namespace

UIMRUSummaryMolecule::UIMRUSummaryMolecule(const _UIMoleculeInitStruct& init)
    : UISummaryMolecule(init), m_targetFeature(NoFeature()), m_flagFeature(NoFeature()) {
    prepareMRU();
}

// m_eventsRegistered is set at the end of prepareMRU, so a molecule that left that method early
// has nothing to unregister.
UIMRUSummaryMolecule::~UIMRUSummaryMolecule() {
    if (!m_eventsRegistered || m_featureServices == nullptr) return;
    for (EventEnum event : kConfirmations)
        m_featureServices->UnregisterObserver(*this, EventId(event), kMRUEventOrderKey);
}

UIMolecule* UIMRUSummaryMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIMRUSummaryMolecule(init);
}

// Takes the first control of the MRU kind and ignores later ones. The target and flag paths are
// resolved against the molecule's own features, while the MRU feature is a plain number from the
// definition.
void UIMRUSummaryMolecule::prepareMRU() {
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() != kMRUControlKind) continue;
        m_mruDefinition = control;
        break;
    }
    if (m_mruDefinition == nullptr) return;
    const ListOfFeaturesRef features = getFeatures();
    m_targetFeature = m_mruDefinition->getFeatureIdWithContextAtWord2(features);
    m_flagFeature = m_mruDefinition->getLinkedFeatureIdWithContext(features);
    m_mruFeature = m_mruDefinition->getKindWord0();
    if (m_featureServices == nullptr) return;
    for (EventEnum event : kConfirmations) m_featureServices->RegisterObserver(*this, EventId(event), kMRUEventOrderKey);
    m_eventsRegistered = true;
}

bool UIMRUSummaryMolecule::hasFlag() const { return !UINumberFeatureState::IsNoFeature(m_flagFeature); }

// Uses the same arguments in both directions, so that each registration is matched by its removal.
// The target and flag are watched for capability changes, after which the text is refreshed; the
// MRU feature is watched for a new current value, which has to be copied.
void UIMRUSummaryMolecule::setRegisteredMRU(bool registered) {
    if (m_mruDefinition == nullptr) return;
    const SettingsInstanceId capabilities(SETTINGS_CAPABILITIES);
    const FeatureChangeId stateChanged(FEAT_CHANGE_STATE_CHANGED);
    const auto subscribe = [&](const SettingsInstanceId& instance, const FeatureIdWithContext& feature,
                               const FeatureChangeId& change) {
        if (registered)
            m_featureServices->RegisterObserver(*this, instance, feature, change, kMRUFeatureOrderKey);
        else
            m_featureServices->UnregisterObserver(*this, instance, feature, change, kMRUFeatureOrderKey);
    };
    if (registered)
        m_featureServices->RegisterObserver(*this, EventId(EVENT_DRIVER_UI_UNSPECIFY), kMRUEventOrderKey);
    else
        m_featureServices->UnregisterObserver(*this, EventId(EVENT_DRIVER_UI_UNSPECIFY), kMRUEventOrderKey);
    subscribe(capabilities, m_targetFeature, stateChanged);
    if (hasFlag()) subscribe(capabilities, m_flagFeature, stateChanged);
    subscribe(SettingsInstanceId(SETTINGS_CURRENT), AtJob(m_mruFeature), FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED));
}

void UIMRUSummaryMolecule::registerForNotifications() {
    setRegisteredMRU(true);
    UISummaryMolecule::registerForNotifications();
}

void UIMRUSummaryMolecule::unregisterForNotifications() {
    setRegisteredMRU(false);
    UISummaryMolecule::unregisterForNotifications();
}

void UIMRUSummaryMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    // An event that carries a feature ends here even when it concerns another feature than the
    // target, so it reaches neither the confirmation test nor the base class.
    if (const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification)) {
        if (event->GetEventId().GetEventEnum() == EVENT_DRIVER_UI_UNSPECIFY && m_mruDefinition != nullptr &&
            event->GetFeatureEnum() == m_targetFeature.GetFeatureId().GetFeatureEnum())
            clearMRUSelection();
        return;
    }
    if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
        const EventEnum number = event->GetEventId().GetEventEnum();
        for (EventEnum confirmation : kConfirmations)
            if (number == confirmation && m_eventProcessor != nullptr)
                m_eventProcessor->notifyDataModel(EVENT_DRIVER_UI_UPDATE_MRU, m_targetFeature, nullptr);
        // The copy to the clipboard is the summary part's.
        if (number == EVENT_COPY_CONTENTS_TO_CLIPBOARD) UISummaryMolecule::ProcessNotification(notification, priority);
        return;
    }
    // One notification can bring several changes. They are looked at here first, and the base
    // class then gets the whole notification too.
    for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        if (instance == SETTINGS_CURRENT &&
            change->GetSettingIdWithContext().GetSetting().GetFeatureEnum() == m_mruFeature) {
            applyMRUSelection();
        } else if (instance == SETTINGS_CAPABILITIES &&
                   change->GetFeatureChangeId().GetFeatureChangeEnum() == FEAT_CHANGE_STATE_CHANGED) {
            refreshText();
        }
    }
    UISummaryMolecule::ProcessNotification(notification, priority);
}

void UIMRUSummaryMolecule::applyMRUSelection() {
    const ValueId chosen = m_featureServices->GetOptionFeature(AtJob(m_mruFeature)).GetValue();
    // An MRU feature without a value has nothing to copy; going on would mark the flag specified
    // and write a text that nobody chose.
    if (chosen.GetValueEnum() == ValueIds::kAny_Unspecified) return;
    if (hasFlag()) {
        const std::unique_ptr<FeatureRef> flag = m_featureServices->GetFeature(m_flagFeature);
        if (flag) flag->SetIsSpecified(true);
    }
    const CZString text = chosen.GetDisplayString();
    const std::unique_ptr<FeatureRef> target = m_featureServices->GetFeature(m_targetFeature);
    if (!target || m_dataUpdater == nullptr) return;
    // A string target takes the text as it is, while an option target has to find a value by that
    // name. A target of another type is left unchanged.
    if (target->GetFeatureRefType() == FeatureRef::FEATURE_REF_STRING_FEATURE)
        m_dataUpdater->setStringValue(m_targetFeature, text, true);
    else if (target->GetFeatureRefType() == FeatureRef::FEATURE_REF_OPTION_FEATURE)
        m_dataUpdater->setOptionValueByName(m_targetFeature, text);
}

// With a flag feature the flag alone loses its specified state; without one the target itself is
// unspecified. The MRU feature is reset as well, because choosing the same entry again would
// otherwise be no change of value and applyMRUSelection would not run.
void UIMRUSummaryMolecule::clearMRUSelection() {
    const std::unique_ptr<FeatureRef> cleared = m_featureServices->GetFeature(hasFlag() ? m_flagFeature : m_targetFeature);
    if (cleared) cleared->SetIsSpecified(false);
    m_featureServices->GetOptionFeature(AtJob(m_mruFeature)).SetValue(ValueId());
}
