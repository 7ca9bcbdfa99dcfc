/*
 * Shows the saved settings set in effect as the caption of a menu button, with a star once the
 * user has changed something. Menu choices, events and feature changes settle two shared fields:
 * which of the two saved settings features is current, and whether its set is modified.
 * updateSavedSettingString turns these into a text and stores it in a string feature, and
 * refreshCaption copies that feature to the button, so the string must be updated before the
 * caption. The events that add, modify or rename a set also pass through here.
 */
#include "uicomponent/summaries/UISavedSettingsMolecule.h"

#include <algorithm>
#include <memory>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

// Named, not anonymous: the unity batches join this file with others.
namespace savedsettings {
namespace {

constexpr int kMoleculeType = 33;
constexpr int kSharedFlag = FeatureIds::kZdrvPrivUiSharedSavedSetting;
// Serves both as a value with its own text and as the upper end of the range that
// adjustValueEntries removes.
constexpr int kApplicationSettings = 7283;
// From this value upward the name comes from the value's own display string, not from the menu or
// the text resources.
constexpr int kFirstRunTimeValue = 10146;
constexpr int kApplicationSettingsText = 10033;
// The built-in sets the menu may not list, by the texts that name them; no
// set chosen leaves the defaults in effect.
constexpr struct {
    int value;
    int text;
} kBuiltInSets[] = {
    {ValueIds::kAny_Unspecified, 10032},
    {ValueIds::kZdrvSavedSettings_DrvSavedSettingsDefaultSettings, 10032},
    {ValueIds::kZdrvSavedSettings_DrvSavedSettingsAdminSettings, 40679},
    {ValueIds::kZdrvSavedSettings_DrvSavedSettingsUserSettings, 40680},
};
constexpr int kLabelKind = 12;
constexpr int kTextButtonKind = 14;
// Events and features are registered under different keys; each removal must pass the key its
// registration used.
constexpr unsigned kEventOrderKey = 26022;
constexpr unsigned kFeatureOrderKey = 26017;
// ProcessNotification handles the first two as plain events, while the other three count only when
// they carry a saved settings feature. EVENT_DRIVER_UI_LOAD is raised by setMenuValue but not
// observed here.
constexpr EventEnum kEvents[] = {EVENT_USER_CHANGED_DATA_MODEL, EVENT_SAVED_SETTINGS_LOADED, EVENT_DRIVER_UI_ADD,
                                 EVENT_DRIVER_UI_MODIFY, EVENT_DRIVER_UI_INITIALIZE};

FeatureIdWithContext AtJob(int number) { return FeatureIdWithContext(FeatureId(static_cast<tagFeatureEnum>(number))); }

bool IsSavedSettingsFeature(int feature) {
    return feature == FeatureIds::kZdrvSavedSettings || feature == FeatureIds::kZdrvSharedSavedSettings;
}

// A failed read gives kAny_Unspecified, which the built-in table names and ProcessNotification
// skips.
int CurrentValue(FeatureServices& services, int feature) {
    ValueId value;
    if (!services.GetOptionFeature(AtJob(feature)).GetValue(value, FeatureRef::UFAE_NO_ASSERT))
        return ValueIds::kAny_Unspecified;
    return static_cast<int>(value.GetValueEnum());
}

}  // namespace
}  // namespace savedsettings

using namespace savedsettings;

// ---- UISavedSettingsMenu ----------------------------------------------------------------

UISavedSettingsMenu::~UISavedSettingsMenu() = default;

// With filtering on, removes the values from the default settings up to 7283, both ends included,
// and keeps the order of the rest. So 7283 goes while 7284 and 10146 stay. With filtering off the
// list is untouched.
void UISavedSettingsMenu::adjustValueEntries(std::vector<UIListItem>& entries, bool filter) {
    if (!filter) return;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const UIListItem& entry) {
                                     const int value = static_cast<int>(entry.value);
                                     return value >= ValueIds::kZdrvSavedSettings_DrvSavedSettingsDefaultSettings &&
                                            value <= kApplicationSettings;
                                 }),
                  entries.end());
}

// ---- UISavedSettingsMolecule ------------------------------------------------------------

UISavedSettingsMolecule::UISavedSettingsMolecule(const _UIMoleculeInitStruct& init)
    : UIMenuMolecule(init), m_modified(false), m_currentFeature(FeatureIds::kZdrvSavedSettings), m_registered(false) {}

// The services hold this object as an observer, so a registration still open must end before the
// object does.
UISavedSettingsMolecule::~UISavedSettingsMolecule() {
    if (m_registered) setRegistered(false);
}

UIMolecule* UISavedSettingsMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UISavedSettingsMolecule(init);
}

void UISavedSettingsMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    // This id is reserved under the feature's number even before it is known which controls exist.
    const int first = m_idAllocator->allocateId(FeatureIds::kZdrvSavedSettings, kMoleculeType, -1, -1);
    bool firstTaken = false;
    // The first control created takes the reserved id and later ones are allocated from first + 1.
    // With a label followed by a button, the label gets first and the button an id from the
    // allocator.
    const auto nextId = [&] {
        if (firstTaken) return m_idAllocator->allocateIdFrom(first + 1);
        firstTaken = true;
        return first;
    };
    for (const UIControlData* control : m_definition->getControls()) {
        // The null checks let only the first label and the first text button of the definition be
        // created; further ones are ignored and use up no id.
        if (control->getType() == kLabelKind && m_label == nullptr) {
            createLabelControl(*control, nextId(), dialog, font, boldFont);
        } else if (control->getType() == kTextButtonKind && m_textButton == nullptr) {
            createTextButton(*control, nextId(), dialog, font, toolTips);
        }
    }
    UIMenuMolecule::initialize(dialog, font, boldFont, toolTips);
}

// Doesn't check the old state itself, so callers test m_registered first to avoid doubled
// registrations. Both loops must stay symmetrical, or an observer would remain after removal.
void UISavedSettingsMolecule::setRegistered(bool registered) {
    m_registered = registered;
    for (EventEnum event : kEvents) {
        if (registered)
            m_featureServices->RegisterObserver(*this, EventId(event), kEventOrderKey);
        else
            m_featureServices->UnregisterObserver(*this, EventId(event), kEventOrderKey);
    }
    // Every change but the parent being created or marked specified.
    for (int feature : {FeatureIds::kZdrvSavedSettings, FeatureIds::kZdrvSharedSavedSettings}) {
        if (registered)
            m_featureServices->RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), AtJob(feature),
                                                kFeatureOrderKey);
        else
            m_featureServices->UnregisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), AtJob(feature),
                                                  kFeatureOrderKey);
    }
}

// The order matters: the menu is built first because updateSavedSettingString looks names up in
// it, and the caption comes last because it reads the string just stored.
void UISavedSettingsMolecule::registerForNotifications() {
    if (!m_registered) setRegistered(true);
    UIMenuMolecule::registerForNotifications();
    if (m_menu) m_menu->build();
    updateSavedSettingString(m_currentFeature);
    refreshCaption();
}

void UISavedSettingsMolecule::unregisterForNotifications() {
    if (m_registered) setRegistered(false);
    UIMenuMolecule::unregisterForNotifications();
}

void UISavedSettingsMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                                std::set<DialogId>& propertySheets) {
    // The base class adds its own settings first; the two string features added here are written
    // by this molecule's code.
    UIMenuMolecule::collectSettingIds(settings, dialogs, propertySheets);
    settings.InsertSetting(AtJob(FeatureIds::kZdrvPrivUiSavedSettingString));
    settings.InsertSetting(AtJob(FeatureIds::kZdrvPrivUiNewName));
}

// After the base class has stored the choice, the load event announces it for the two saved
// settings features only. The event gets a pointer to the local copy, which lives until this
// method returns.
void UISavedSettingsMolecule::setMenuValue(const FeatureIdWithContext& feature, int value) {
    UIMenuMolecule::setMenuValue(feature, value);
    if (!IsSavedSettingsFeature(feature.GetFeatureId().GetFeatureEnum())) return;
    int loaded = value;
    m_featureServices->ProcessEvent(EventWithFeatureNotification(EventId(EVENT_DRIVER_UI_LOAD), feature, &loaded));
    // Cleared after the event, so a modified mark set by notifications during the load doesn't
    // survive it.
    m_modified = false;
}

void UISavedSettingsMolecule::createMenu(const UIMenuControlData& definition, HWND owner, HFONT font,
                                         HFONT boldFont) {
    // Places the menu below whatever stands above it. With m_y at 20, a button 14 high and a
    // label, y is 20 + 14 + 9 = 43; without either it is m_y itself.
    const int y = m_y + (m_hasButton ? m_buttonHeight : 0) + (m_hasLabel ? 9 : 0);
    m_menu = std::make_unique<UISavedSettingsMenu>(owner, definition.getSections(), font, boldFont, m_x, y, m_itemIds,
                                                   *m_featureServices, m_stringGenerator, getFeatures(), 0);
}

// The stored string feature is the only source of the caption, so the button shows what was last
// written there, star included.
void UISavedSettingsMolecule::refreshCaption() {
    if (m_textButton == nullptr) return;
    CZString text;
    m_featureServices->GetStringFeature(AtJob(FeatureIds::kZdrvPrivUiSavedSettingString))
        .GetValue(text, FeatureRef::UFAE_NO_ASSERT);
    m_textButton->setButtonDisplayName(text);
}

// Without a menu the stored string is left alone, but the button still shows its present content.
void UISavedSettingsMolecule::showSavedSettingName(int feature) {
    if (m_menu) updateSavedSettingString(feature);
    refreshCaption();
}

// Looks for a name by value: 10146 and above use the display string, 7283 uses its fixed text, and
// others ask the menu. A built-in text fills in only when that gave nothing, so a set the menu
// lists keeps its menu name. A value found nowhere leaves the name empty.
void UISavedSettingsMolecule::updateSavedSettingString(int feature) {
    const int value = CurrentValue(*m_featureServices, feature);
    CZString name;
    if (value >= kFirstRunTimeValue) {
        name = ValueId(static_cast<tagValueEnum>(value)).GetDisplayString();
    } else if (value == kApplicationSettings) {
        name = TextResourceLoader::LoadStringW(kApplicationSettingsText);
        if (m_stringGenerator != nullptr) name = m_stringGenerator->substituteToken(L'%', name);
    } else if (!m_menu || !m_menu->findItemByFeature(AtJob(feature), value, name)) {
        // The built-in loop below tests for an empty name, so nothing from the failed lookup may
        // remain.
        name.Empty();
    }
    // The button always names the set in effect, also one the menu lacks.
    for (const auto& set : kBuiltInSets) {
        if (name.IsEmpty() && value == set.value) name = TextResourceLoader::LoadStringW(set.text);
    }
    // Added only after the lookup, since a star would make an empty name look found. A modified
    // set "Draft" becomes "Draft *".
    if (m_modified) name += u" *";
    if (m_stringGenerator != nullptr) name = m_stringGenerator->substituteToken(L'%', name);
    // Written without announcing a user change: the text is the UI's own.
    if (m_dataUpdater != nullptr)
        m_dataUpdater->setStringValue(AtJob(FeatureIds::kZdrvPrivUiSavedSettingString), name, false);
}

// Takes the plain name from the menu rather than the stored caption, so the star doesn't end up in
// the name to edit. The shared flag mirrors the current feature, and the add and modify events
// later read it back to choose the feature.
void UISavedSettingsMolecule::initializeRenameFields() {
    const int value = CurrentValue(*m_featureServices, m_currentFeature);
    CZString name;
    if (m_menu) m_menu->findItemByFeature(AtJob(m_currentFeature), value, name);
    m_featureServices->GetStringFeature(AtJob(FeatureIds::kZdrvPrivUiNewName)).SetValue(name);
    m_featureServices->GetBooleanFeature(AtJob(kSharedFlag))
        .SetValue(m_currentFeature == FeatureIds::kZdrvSharedSavedSettings);
}

void UISavedSettingsMolecule::processFeatureEvent(int event, int feature) {
    if (!IsSavedSettingsFeature(feature)) return;
    switch (event) {
        case EVENT_DRIVER_UI_ADD:
        case EVENT_DRIVER_UI_MODIFY: {
            // The set has just been written, so the settings in effect no longer differ from it
            // and the star goes.
            m_modified = false;
            // Starts as false so that an unreadable flag selects kZdrvSavedSettings.
            bool shared = false;
            m_featureServices->GetBooleanFeature(AtJob(kSharedFlag)).GetValue(shared, FeatureRef::UFAE_NO_ASSERT);
            m_currentFeature = shared ? FeatureIds::kZdrvSharedSavedSettings : FeatureIds::kZdrvSavedSettings;
            showSavedSettingName(m_currentFeature);
            break;
        }
        case EVENT_DRIVER_UI_INITIALIZE:
            initializeRenameFields();
            break;
        default:
            break;
    }
}

// All updates for one notification run within one transaction. The normal path must reach
// Close(true) at the end, so don't return from inside the try block; an exception closes with
// false and is passed on.
void UISavedSettingsMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    try {
        // Tested before the plain event, because only this branch passes on the feature number
        // that processFeatureEvent needs.
        if (const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification)) {
            processFeatureEvent(event->GetEventId().GetEventEnum(), event->GetFeatureEnum());
        } else if (const auto* plain = dynamic_cast<const EventNotification*>(&notification)) {
            const EventEnum number = plain->GetEventId().GetEventEnum();
            if (number == EVENT_USER_CHANGED_DATA_MODEL || number == EVENT_SAVED_SETTINGS_LOADED) {
                // A user change sets the star and a finished load removes it; the current feature
                // stays the same in both cases.
                m_modified = number == EVENT_USER_CHANGED_DATA_MODEL;
                showSavedSettingName(m_currentFeature);
            }
        } else {
            for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
                // Only value changes of the current settings matter here; other kinds of change,
                // and other settings instances, leave the caption alone.
                if (change->GetSettingsInstanceId().GetSettingsEnum() != SETTINGS_CURRENT ||
                    change->GetFeatureChangeId().GetFeatureChangeEnum() != FEAT_CHANGE_VALUE_CHANGED)
                    continue;
                const int feature = change->GetSettingIdWithContext().GetSetting().GetFeatureEnum();
                if (!IsSavedSettingsFeature(feature)) continue;
                // A feature that has just lost its value must not become current. If the shared
                // feature receives a set while the other goes to unspecified, the shared one stays
                // current whichever change comes first.
                if (CurrentValue(*m_featureServices, feature) == ValueIds::kAny_Unspecified) continue;
                m_currentFeature = feature;
                showSavedSettingName(feature);
            }
        }
        // The base class sees every notification, including those ignored above, and its work
        // falls under the same transaction.
        UIMenuMolecule::ProcessNotification(notification, priority);
    } catch (...) {
        transaction->Close(false);
        throw;
    }
    transaction->Close(true);
}
