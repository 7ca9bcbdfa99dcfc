/*
 * Keeps a group of radio buttons and one option feature of the data model in step, in both
 * directions. readControls finds the definitions that initialize needs to allocate the ids and
 * create the label and the radios. A click goes through handleMessage to choose, which writes the
 * value; a change in the model comes through ProcessNotification, which moves the check mark or
 * enables and disables radios. Both directions meet in checkOnly and showValuePicture. The enabled
 * states come from the capability held by m_state, which has to be read again before they are
 * applied.
 */
#include "uicomponent/molecules/UIRadioBaseMolecule.h"

#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/controls/UIRadioButtonControl.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "platform/windows/WinDialog.h"

namespace {
// Registering and unregistering pass the same key, so both must go on using this constant.
constexpr unsigned kRadioOrderKey = 26017;
constexpr int kRadioLabelHeight = 8;
constexpr int kRadioToolTipType = 3;
}  // namespace

UIRadioBaseMolecule::UIRadioBaseMolecule(const _UIMoleculeInitStruct& init, int number, int radioKind)
    : UIPickOneMolecule(init),
      m_radioDefinition(nullptr),
      m_label(nullptr),
      m_labelDefinition(nullptr),
      m_dialog(nullptr),
      m_font(nullptr),
      m_baseId(0),
      m_firstId(0),
      m_lastId(0),
      m_validationFlag(0),
      m_number(number),
      m_radioKind(radioKind),
      m_pushLike(false),
      m_registered(false) {}

UIRadioBaseMolecule::~UIRadioBaseMolecule() {
    // The info button puts its anchor, the label, back: it goes first.
    delete m_infoButton;
    m_infoButton = nullptr;
    delete m_label;
    // The molecule owns the radios handed to addRadio.
    for (UIRadioButtonControl* radio : m_radios) delete radio;
}

// The static empty list lets the method return a reference that stays valid when there is no radio
// definition.
const std::vector<UIOptionData>& UIRadioBaseMolecule::getOptionDefinitions() const {
    static const std::vector<UIOptionData> none;
    return m_radioDefinition != nullptr ? m_radioDefinition->getOptions() : none;
}

void UIRadioBaseMolecule::readControls(const std::function<void(const UIControlData&)>& pictureFound) {
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == kLabelKind) {
            m_labelDefinition = control;
        } else if (control->getType() == m_radioKind && m_radioDefinition == nullptr) {
            // The first control that really is a UIRadioControlData wins and binds the feature.
            // When the cast fails the pointer stays null, so a later control of the same kind
            // still gets its turn. For labels it is the other way round: the last one wins.
            m_radioDefinition = dynamic_cast<const UIRadioControlData*>(control);
            if (m_radioDefinition != nullptr) bindFeature(*control);
        } else if (control->getType() == kPictureKind && pictureFound) {
            pictureFound(*control);
        }
    }
}

// Makes the entries from the definition and, when there is a state, has them completed from the
// capability. Returns how many are supported, not how many there are: with five entries of which
// two are unsupported the result is 3.
int UIRadioBaseMolecule::buildEntries() {
    m_entries = makeItems();
    if (m_state) {
        UIOptionFeatureState::buildItems(m_entries, m_feature, *m_featureServices, m_state->getCapability(),
                                         UIOptionFeatureState::kRadioButtons, false, m_stringGenerator);
    }
    int supported = 0;
    for (const UIListItem& entry : m_entries) supported += entry.supported ? 1 : 0;
    return supported;
}

void UIRadioBaseMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    // Set before the radios are made, because addRadio reads m_font, and the later queries ask
    // m_dialog for the check marks.
    m_dialog = dialog;
    m_font = font;
    const int base = m_idAllocator->allocateId(m_feature.GetFeatureId().GetFeatureEnum(), m_number, -1, -1);
    m_baseId = base;
    if (m_radioDefinition != nullptr) {
        // The label takes the base id itself and the radios start two above it: with base 500 the
        // label is 500 and the first radio 502. handleMessage relies on m_firstId and m_lastId
        // enclosing every radio id.
        m_firstId = base + 2;
        m_lastId = createRadios(dialog, font, m_firstId);
        m_entries.clear();
    }
    if (m_labelDefinition != nullptr) {
        m_label = new UITextControl(dialog, base, *m_services, font, boldFont, POINT{m_x, m_y},
                                    SIZE{m_width, kRadioLabelHeight}, true, SS_LEFT);
        m_label->boldText(m_labelDefinition->isBold());
        CZString text = m_labelDefinition->getLabel();
        // A string kind other than 0 means the label is a pattern to be generated from the current
        // features; otherwise the text is used as it stands.
        if (m_labelDefinition->getStringKind() != 0 && m_stringGenerator != nullptr) {
            text = m_stringGenerator->generateString(m_features, text, m_labelDefinition->getStringKind(),
                                                     m_feature.GetFeatureId().GetFeatureEnum());
        }
        m_label->UIControl::setText(text);
    }
    readReadOnly();
}

// Only the first radio opens a group and takes the tab stop, so Windows treats the radios after it
// as one group for the arrow keys. The push-button look takes precedence over the style in the
// definition.
DWORD UIRadioBaseMolecule::radioStyle(bool first) const {
    DWORD style = first ? (WS_GROUP | WS_TABSTOP) : 0;
    if (m_pushLike) {
        style |= BS_PUSHLIKE;
    } else if (m_radioDefinition != nullptr) {
        style |= static_cast<DWORD>(m_radioDefinition->getButtonStyle());
    }
    return style;
}

void UIRadioBaseMolecule::addRadio(UIRadioButtonControl* radio, const UIListItem& entry) {
    radio->setCaption(entry.text);
    radio->setEnable(entry.enabled);
    radio->setCheck(entry.selected);
    if (m_toolTips != nullptr) {
        m_toolTips->AddToolTipAndTruncatedLabel(kRadioToolTipType, radio->getHwnd(), 0, radio->getTextAreaSize(),
                                                entry.text, m_font);
    }
    m_radios.push_back(radio);
}

// Null when no radio has the id, which happens for picture ids inside the range.
UIRadioButtonControl* UIRadioBaseMolecule::radioOfId(int id) const {
    for (UIRadioButtonControl* radio : m_radios) {
        if (radio->getId() == id) return radio;
    }
    return nullptr;
}

// Null when the value has no radio. Callers pass that on to checkOnly to clear the group.
UIRadioButtonControl* UIRadioBaseMolecule::radioOfValue(int value) const {
    for (UIRadioButtonControl* radio : m_radios) {
        if (radio->getValue() == value) return radio;
    }
    return nullptr;
}

// Sets every radio, so at most one stays checked; null unchecks them all.
void UIRadioBaseMolecule::checkOnly(UIRadioButtonControl* chosen) {
    for (UIRadioButtonControl* radio : m_radios) radio->setCheck(radio == chosen);
}

bool UIRadioBaseMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_COMMAND && HIWORD(message.wParam) == BN_CLICKED) {
        const int id = LOWORD(message.wParam);
        // Picture ids lie among the radios' ids: only a radio chooses.
        if (id >= m_firstId && id <= m_lastId && radioOfId(id) != nullptr) {
            choose(id, message.hwnd);
            return true;
        }
    }
    // Everything but a click on a radio goes to the common handling, with the first radio standing
    // for the group, or null when there is none.
    return handleCommonMessage(message, m_radios.empty() ? nullptr : m_radios.front());
}

// Carries out the user's choice. The check mark moves before the value is written, so when the
// change notification comes back with the same value keepCheckInStep finds nothing to do.
void UIRadioBaseMolecule::choose(int id, HWND window) {
    UIRadioButtonControl* chosen = radioOfId(id);
    checkOnly(chosen);
    const int value = chosen != nullptr ? chosen->getValue() : kUnspecified;
    // The value, the validation event and the option's own action all fall between opening and
    // closing this transaction. A new step that writes settings belongs before the Close.
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    m_dataUpdater->setOptionValue(m_feature, static_cast<DataModelIds::tagValueEnum>(value));
    if (m_validationFlag != 0 && m_eventProcessor != nullptr) {
        m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_VALIDATE, nullptr);
    }
    showValuePicture(value);
    runOptionAction(findOptionOf(value), window, true, false, false);
    transaction->Close(true);
}

// Does nothing here; a subclass with pictures can override it. It is called with the value now
// shown after a choice, on registration and when the model moves the check mark.
void UIRadioBaseMolecule::showValuePicture(int) {}

void UIRadioBaseMolecule::setPosition(int x, int y) {
    // The controls move by a distance, not to a place: from (10, 20) to (15, 50) each moves by (5,
    // 30). The distance needs the old corner, so the base class gets the new one last.
    const POINT offset{x - m_x, y - m_y};
    if (m_label != nullptr) m_label->UIControl::move(offset, false);
    if (m_infoButton != nullptr) m_infoButton->move(offset, false);
    for (UIRadioButtonControl* radio : m_radios) radio->move(offset, false);
    UIPickOneMolecule::setPosition(x, y);
}

// True at once when no validation is asked for. Otherwise the feature must not be disabled and
// some radio must be checked.
bool UIRadioBaseMolecule::validate() {
    if (m_validationFlag == 0) return true;
    bool disabled = false;
    if (m_state) {
        const InterpretedState* state = m_state->getInterpretedState();
        disabled = state != nullptr && state->IsDisabled();
    } else if (hasFeature()) {
        // Without a kept state one is made just for this question; its interpreted state is used
        // only while it lives.
        UIOptionFeatureState fresh(*m_featureServices, m_feature);
        disabled = fresh.getInterpretedState() != nullptr && fresh.getInterpretedState()->IsDisabled();
    }
    if (disabled) return false;
    for (UIRadioButtonControl* radio : m_radios) {
        if (radio->getCheck()) return true;
    }
    return false;
}

// Also brings the display up to date, even when already registered, so a repeated call refreshes
// without adding a second observer.
void UIRadioBaseMolecule::registerForNotifications() {
    if (!hasFeature()) return;
    if (!m_registered) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_feature,
                                            kRadioOrderKey);
        m_registered = true;
    }
    // The capability is read first because the enabled states applied below come from it.
    m_state->readCapability();
    const int current = shownValue();
    checkOnly(radioOfValue(current));
    showValuePicture(current);
    applyInterpretedState();  // enabling applies the option states
}

void UIRadioBaseMolecule::unregisterForNotifications() {
    if (!m_registered) return;
    // The arguments must match those of the registration.
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_feature,
                                          kRadioOrderKey);
    m_registered = false;
}

void UIRadioBaseMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (!hasFeature()) return;
    // Handles one change. A change of the current settings concerns the check mark, a change of
    // the capabilities the enabled states; changes in other settings instances are ignored, as are
    // notifications of other types.
    const auto handle = [this](const INotification& one) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&one);
        if (change == nullptr) return;
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        if (instance == DataModelIds::SETTINGS_CURRENT) {
            keepCheckInStep();
        } else if (instance == DataModelIds::SETTINGS_CAPABILITIES) {
            // Read before the switch, so that each branch applies the new states and not the kept
            // ones.
            m_state->readCapability();
            switch (change->GetFeatureChangeId().GetFeatureChangeEnum()) {
                case DataModelIds::FEAT_CHANGE_STATE_CHANGED:
                    applyInterpretedState();
                    break;
                case DataModelIds::FEAT_CHANGE_OPTIONS_STATE_CHANGED:
                    applyOptionStates();
                    break;
                case DataModelIds::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED:
                    applyUnspecifiedState();
                    break;
                default:
                    break;
            }
        }
    };
    // Changes can arrive singly or bundled; a bundle is unpacked and each member handled in order.
    if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) handle(it.GetNext());
    } else {
        handle(notification);
    }
}

int UIRadioBaseMolecule::shownValue() {
    // The job gets no value of a feature without one, not the default its
    // read fills in.
    ValueId specified;
    // The result kUnspecified has no radio in this case, so checkOnly gets null and the whole
    // group is left unchecked.
    if (checksNoneWithoutAValue() && radioOfValue(kUnspecified) == nullptr &&
        !m_featureServices->GetOptionFeature(m_feature).GetValue(specified, FeatureRef::UFAE_NO_ASSERT))
        return kUnspecified;
    return getCurrentValue();
}

void UIRadioBaseMolecule::keepCheckInStep() {
    const int current = shownValue();
    UIRadioButtonControl* checked = nullptr;
    for (UIRadioButtonControl* radio : m_radios) {
        // Asks Windows for the mark actually on the screen.
        if (IsDlgButtonChecked(m_dialog, radio->getId()) == BST_CHECKED) {
            checked = radio;
            break;
        }
    }
    // Leaves radios and picture alone when they already show the value. With no radio checked the
    // update below always runs.
    if (checked != nullptr && checked->getValue() == current) return;
    checkOnly(radioOfValue(current));
    showValuePicture(current);
}

void UIRadioBaseMolecule::setFocus() {
    if (!m_radios.empty()) SetFocus(m_radios.front()->getHwnd());
}

// Moves only the check mark; unlike choose it writes nothing to the data model. An index outside
// the list is ignored.
void UIRadioBaseMolecule::selectIndex(int index) {
    if (index >= 0 && index < static_cast<int>(m_radios.size())) checkOnly(m_radios[static_cast<size_t>(index)]);
}

// This code and the id from getSelectionControlId are the two halves of the WM_COMMAND word that
// handleMessage takes as a choice.
int UIRadioBaseMolecule::getSelectionCode() { return BN_CLICKED; }

int UIRadioBaseMolecule::getSelectionControlId() {
    for (UIRadioButtonControl* radio : m_radios) {
        if (IsDlgButtonChecked(m_dialog, radio->getId()) == BST_CHECKED) return radio->getId();
    }
    // No radio is checked.
    return -1;
}

// Enabling works from coarse to fine: all radios are enabled first, then those whose own option is
// disabled are switched off again. Of three radios with one disabled option, two end up enabled.
// Disabling skips the second step, so the whole group stays off.
void UIRadioBaseMolecule::setEnable(bool enable) {
    if (m_label != nullptr) m_label->UIControl::setEnable(enable);
    for (UIRadioButtonControl* radio : m_radios) radio->setEnable(enable);
    if (enable) {
        applyOptionStates();
        applyUnspecifiedState();
    }
}

void UIRadioBaseMolecule::applyOptionStates() {
    if (!m_state || m_state->getCapability() == nullptr) return;
    // A disabled group stays disabled as a whole; otherwise an option's own state could enable a
    // single radio in it.
    if (stateDisables(m_state->getInterpretedState())) return;
    const OptionCapability& capability = *m_state->getCapability();
    for (int i = 0; i < capability.GetNumberOfValues(); ++i) {
        const OptionWithState& option = capability.GetOptionWithState(static_cast<unsigned>(i));
        // Options without a radio are passed over, and a radio whose value the capability does not
        // list keeps the state it had.
        if (UIRadioButtonControl* radio = radioOfValue(option.GetValueId().GetValueEnum())) {
            radio->setEnable(!option.GetInterpretedState().IsDisabled());
        }
    }
}

// The capability answers for the unspecified value through a call of its own, apart from the
// numbered options.
void UIRadioBaseMolecule::applyUnspecifiedState() {
    // Not while the group is disabled: its unspecified radio stays with it.
    if (!m_state || m_state->getCapability() == nullptr || stateDisables(m_state->getInterpretedState())) return;
    if (UIRadioButtonControl* radio = radioOfValue(kUnspecified)) {
        radio->setEnable(!m_state->getCapability()->GetUnspecifiedInterpretedState().IsDisabled());
    }
}

// Applies the state of the whole feature and returns whether the group is enabled; false also when
// there is no feature or no state.
bool UIRadioBaseMolecule::applyInterpretedState() {
    if (!hasFeature() || !m_state) return false;
    const InterpretedState* state = m_state->getInterpretedState();
    const bool enabled = !stateDisables(state);
    setEnable(enabled);
    // The info button is anchored to the label and needs the state itself, so both must exist.
    if (m_label != nullptr && state != nullptr) updateInfoButton(m_feature, *state, m_label);
    return enabled;
}
