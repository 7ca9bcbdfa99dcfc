#include "uicomponent/handlers/UIJobNotesPreferenceMolecule.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr int kNotesControlKind = 22;
constexpr int kNotesDefaultEntry = ValueIds::kAny_Unspecified;
constexpr unsigned kNotesOrderKey = 26017;

FeatureIdWithContext NotesNoFeature() {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(DataModelIds::FEATURE_ANY));
    return path;
}

bool NotesSameFeature(const SettingIdWithContext& setting, const FeatureIdWithContext& feature) {
    return setting.GetSetting().GetFeatureEnum() == feature.GetFeatureId().GetFeatureEnum();
}
}  // namespace

UIJobNotesPreferenceMolecule::UIJobNotesPreferenceMolecule(const _UIMoleculeInitStruct& init)
    : UIEditableListMolecule(init),
      m_textFeature(NotesNoFeature()),
      m_useDefaultFeature(NotesNoFeature()),
      m_jobRegistered(false) {
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() != kNotesControlKind) continue;
        m_textFeature = control->getKindRecord().feature(0, getFeatures());
        m_useDefaultFeature = control->getKindRecord().feature(4, getFeatures());
        break;
    }
}

UIJobNotesPreferenceMolecule::~UIJobNotesPreferenceMolecule() {
    if (m_jobRegistered) unregisterForNotifications();
}

UIMolecule* UIJobNotesPreferenceMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIJobNotesPreferenceMolecule(init);
}

bool UIJobNotesPreferenceMolecule::hasJobFeatures() const {
    return !UINumberFeatureState::IsNoFeature(m_textFeature) && !UINumberFeatureState::IsNoFeature(m_useDefaultFeature);
}

bool UIJobNotesPreferenceMolecule::validate() {
    m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_UPDATE_MRU, m_feature, nullptr);
    return UIEditableListMolecule::validate();
}

void UIJobNotesPreferenceMolecule::registerForNotifications() {
    // The list feature itself is watched by the editable list's own
    // registration.
    if (hasJobFeatures() && !m_jobRegistered) {
        for (const FeatureIdWithContext& feature : {m_textFeature, m_useDefaultFeature}) {
            m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), feature,
                                                kNotesOrderKey);
        }
        m_jobRegistered = true;
    }
    syncFromJob();
    UIEditableListMolecule::registerForNotifications();
}

void UIJobNotesPreferenceMolecule::unregisterForNotifications() {
    if (m_jobRegistered) {
        for (const FeatureIdWithContext& feature : {m_textFeature, m_useDefaultFeature}) {
            m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), feature,
                                                  kNotesOrderKey);
        }
        m_jobRegistered = false;
    }
    UIEditableListMolecule::unregisterForNotifications();
}

void UIJobNotesPreferenceMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                                     std::set<DialogId>& propertySheets) {
    UIEditableListMolecule::collectSettingIds(settings, dialogs, propertySheets);
    if (hasJobFeatures()) {
        settings.InsertSetting(m_textFeature);
        settings.InsertSetting(m_useDefaultFeature);
    }
}

void UIJobNotesPreferenceMolecule::syncFromJob() {
    if (!hasJobFeatures() || isNoFeature()) return;
    OptionFeatureRef list = m_featureServices->GetOptionFeature(m_feature);
    ValueId current;
    const bool hasValue = list.GetValue(current, FeatureRef::UFAE_NO_ASSERT);
    bool useDefault = false;
    m_featureServices->GetBooleanFeature(m_useDefaultFeature).GetValue(useDefault);
    if (useDefault) {
        // Written only when it differs, so the list's change does not come back.
        if (!hasValue || current.GetValueEnum() != kNotesDefaultEntry) {
            list.SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(kNotesDefaultEntry)));
        }
        return;
    }
    CZString text;
    m_featureServices->GetStringFeature(m_textFeature).GetValue(text);
    if (text.IsEmpty()) return;
    if (hasValue && current.GetValueEnum() != kNotesDefaultEntry && current.GetDisplayString().Compare(text) == 0) {
        return;
    }
    list.SetValue(text);
}

void UIJobNotesPreferenceMolecule::syncToJob() {
    if (!hasJobFeatures() || isNoFeature()) return;
    ValueId chosen;
    // A list left without value holds the default entry.
    const bool hasValue = m_featureServices->GetOptionFeature(m_feature).GetValue(chosen, FeatureRef::UFAE_NO_ASSERT);
    const bool useDefault = !hasValue || chosen.GetValueEnum() == kNotesDefaultEntry;
    const CZString text = useDefault ? CZString() : chosen.GetDisplayString();
    BooleanFeatureRef flag = m_featureServices->GetBooleanFeature(m_useDefaultFeature);
    bool storedFlag = !useDefault;
    if (!flag.GetValue(storedFlag) || storedFlag != useDefault) flag.SetValue(useDefault);
    StringFeatureRef name = m_featureServices->GetStringFeature(m_textFeature);
    CZString storedText;
    if (!name.GetValue(storedText) || storedText.Compare(text) != 0) name.SetValue(text);
}

void UIJobNotesPreferenceMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    bool listChanged = false;
    for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
        if (change->GetSettingsInstanceId().GetSettingsEnum() != DataModelIds::SETTINGS_CURRENT) continue;
        const SettingIdWithContext& setting = change->GetSettingIdWithContext();
        if (hasJobFeatures() &&
            (NotesSameFeature(setting, m_textFeature) || NotesSameFeature(setting, m_useDefaultFeature))) {
            syncFromJob();
        } else {
            listChanged = true;
        }
    }
    UIEditableListMolecule::ProcessNotification(notification, priority);
    if (listChanged) syncToJob();
}
