/*
 * Builds the buttons of the driver's dialogs from control definitions and runs the action number a
 * definition carries when its button is clicked. Constructors read the definition, initialize
 * creates the windows, and registration then subscribes to setting changes and brings the look up
 * to date. UIButtonBaseMolecule holds the shared label, placement, enabling and action dispatch,
 * while the derived kinds say which words of their record hold action, parameter and size, and
 * create the control. Changes come back through ProcessNotification, which leads to refreshState,
 * refreshImages or refreshCaption.
 */
#include "uicomponent/molecules/UIImageRequester.h"
#include "uicomponent/molecules/UIButtonMolecule.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include "uicomponent/controls/IButtonControl.h"
#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/framework/UIAreaTables.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIFileSelectionDialog.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/framework/UIPopupDialog.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "uicomponent/ground/UIServices.h"
#include "uicomponent/molecules/UIStandardMoleculeSupport.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "environment/User.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/ui/UserMessage.h"
#include "platform/dialogs/WinCommDlg.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinMessageBox.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr int kButtonMoleculeType = 19;
// The order keys are given both when registering and when unregistering an observer, so the two
// calls must name the same key.
constexpr unsigned kReadOnlyOrderKey = 26020;
using UIStandardMolecules::kEventOrderKey;
using UIStandardMolecules::kFeatureOrderKey;
// Control kinds as the definition's getType returns them. scanControls looks for a label and one
// of the button kinds, and initialize creates the windows by the same numbers.
constexpr int kLabelKind = 12;
constexpr int kTextButtonKind = 14;
constexpr int kBitmapButtonKind = 15;
constexpr int kOptionButtonKind = 16;
// Heights and offsets are in dialog units. A label above takes 8 units and a gap of 1, which makes
// the button start 9 below the molecule's top.
constexpr int kButtonHeight = 13;
constexpr int kLabelAboveOffset = 9;

// Texts of the library.
constexpr UINT kExportFilterText = 413;
constexpr UINT kExportTitleText = 461;
constexpr UINT kExportFailedTitle = 583;
constexpr UINT kAllowEditTip = 321;
constexpr UINT kDisallowEditTip = 404;
constexpr int kExportContext = 31572;

// Features and values the actions name.
constexpr int kDefaultSettingsValue = ValueIds::kZdrvSavedSettings_DrvSavedSettingsDefaultSettings;
constexpr int kLoginAsSender = 439;
constexpr int kLoginAsRecipient = 440;
constexpr int kSenderName = FeatureIds::kRequestingUserName;
constexpr int kPasswordDialog = 90;

// A path of a single feature with no enclosing context, for settings that exist once per job
// rather than per object.
FeatureIdWithContext ButtonFeature(int feature) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

ValueId ButtonValue(int value) { return ValueId(static_cast<DataModelIds::tagValueEnum>(value)); }

using UIStandardMolecules::IsNoFeature;

// The settings instance must match exactly, while FEAT_CHANGE_ANY as the change accepts every kind
// of change. A notification of another type, such as an event, never matches.
bool ButtonChangeMatches(const INotification& notification, int instance, int change) {
    const auto* feature = dynamic_cast<const FeatureChangeNotification*>(&notification);
    if (feature == nullptr) return false;
    if (feature->GetSettingsInstanceId().GetSettingsEnum() != instance) return false;
    return change == DataModelIds::FEAT_CHANGE_ANY || feature->GetFeatureChangeId().GetFeatureChangeEnum() == change;
}

// How many changes of the instance and kind the notification carries.
int CountButtonChanges(const INotification& notification, int instance, int change) {
    // Changes may come singly or bundled, and a single one counts as a bundle of one. A bundle
    // with two matching changes and one of another settings instance gives 2.
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (bundle == nullptr) return ButtonChangeMatches(notification, instance, change) ? 1 : 0;
    int count = 0;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        if (ButtonChangeMatches(it.GetNext(), instance, change)) ++count;
    }
    return count;
}

// Actions whose control-id parameter is a feature, and those where it is
// the action parameter.
bool ParameterIsFeature(int action) {
    // These are the actions that handleButtonClick sends with getActionFeature and no window.
    // Their feature number becomes the parameter handed to the id allocator, so the two lists have
    // to be changed together.
    switch (action) {
        case 16: case 17: case 20: case 21: case 22: case 38: case 39: case 41: case 42:
            return true;
        default:
            return false;
    }
}

// For these actions the number itself goes to the id allocator, so two buttons that open different
// dialogs with action 25 are told apart by their dialog ids.
bool ParameterIsNumber(int action) {
    switch (action) {
        case 25: case 26: case 27: case 30: case 32: case 35: case 68:
            return true;
        default:
            return false;
    }
}

// The value starts as false, so a feature for which GetValue writes nothing counts as switched
// off.
bool ReadBoolean(FeatureServices& services, int feature) {
    bool value = false;
    services.GetBooleanFeature(ButtonFeature(feature)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value;
}
}  // namespace

// ---- UIButtonBaseMolecule ---------------------------------------------------------------

UIButtonBaseMolecule::UIButtonBaseMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_button(nullptr),
      m_label(nullptr),
      m_labelDefinition(nullptr),
      m_buttonToolTips(nullptr),
      m_buttonFeature(ButtonFeature(DataModelIds::FEATURE_ANY)),
      m_labelPosition(0),
      m_labelHeight(8),
      m_buttonShift(0),
      m_hasLabel(false),
      m_idAction(-1),
      m_idParameter(0),
      m_requestedShow(true),
      m_heldDisabled(false),
      m_font(nullptr) {}

// The label is owned here. m_button is a second pointer to a control the derived class owns and
// deletes in its own destructor, so it must not be deleted here.
UIButtonBaseMolecule::~UIButtonBaseMolecule() { delete m_label; }

bool UIButtonBaseMolecule::hasButtonFeature() const { return !IsNoFeature(m_buttonFeature); }

// Finds the first control of the wanted kind and takes the molecule's feature from it; further
// buttons are passed over. With several labels the last one wins. Returns null when there is no
// such button, and the callers carry on with default sizes and no action.
const UIControlData* UIButtonBaseMolecule::scanControls(int buttonKind, bool recordActionAlways) {
    const UIControlData* button = nullptr;
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == kLabelKind) {
            m_hasLabel = true;
            m_labelDefinition = control;
            m_labelPosition = control->getKindWord1();
            // Only a label at position 1, below the button, brings its own height. Elsewhere it is
            // one line of 8 units, which the offset for a label above relies on.
            m_labelHeight = m_labelPosition == 1 ? control->getKindWord2() : 8;
        } else if (control->getType() == buttonKind && button == nullptr) {
            button = control;
            m_buttonFeature = control->getFeatureIdWithContext(getFeatures());
        }
    }
    return button;
}

// Reports the popups this button can lead to, sorted by whether the parameter names a dialog or a
// property sheet. Setting ids are left untouched.
void UIButtonBaseMolecule::collectSettingIds(SetOfSettingIds&, std::set<DialogId>& dialogs,
                                             std::set<DialogId>& propertySheets) {
    const int action = getButtonAction();
    if (action == 25 || action == 26 || action == 68) dialogs.insert(getActionParameter());
    if (action == 35) propertySheets.insert(getActionParameter());
}

int UIButtonBaseMolecule::getButtonHeight() { return kButtonHeight; }
// The width is a code when negative: -1 takes the column's width and -2 measures the text, as
// createLabel decodes it.
int UIButtonBaseMolecule::getLabelWidth() { return -1; }

POINT UIButtonBaseMolecule::buttonLocation() const {
    // m_buttonShift is nonzero only when a wider label below was created first. In the other order
    // createLabel moves the finished button itself, so the shift is applied once either way.
    return POINT{m_x + m_buttonShift, m_y + (hasLabelAbove() ? kLabelAboveOffset : 0)};
}

// Creates the windows in the order of the definition's controls, so the label may come before or
// after the button. The derived class makes the button through createButtonControl.
void UIButtonBaseMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_font = font;
    const int feature = m_buttonFeature.GetFeatureId().GetFeatureEnum();
    // One id is allocated for the molecule: the button uses it and the label takes the next
    // number. handleMessage later recognizes the click by the button's id.
    const int id = m_idAllocator->allocateId(feature, kButtonMoleculeType, m_idAction, m_idParameter);
    for (const UIControlData* control : m_definition->getControls()) {
        const int kind = control->getType();
        if (kind == kLabelKind && control == m_labelDefinition) {
            createLabel(dialog, font, boldFont, id + 1);
        } else if ((kind == kTextButtonKind || kind == kBitmapButtonKind || kind == kOptionButtonKind) &&
                   m_button == nullptr) {
            createButtonControl(dialog, font, *control, id);
            // createButtonControl reports its result by setting m_button. As long as it is null, a
            // later button control gets its chance; once set, the condition above skips the
            // others.
            if (m_button == nullptr) continue;
            if (toolTips != nullptr) {
                // Reads the button's display name, so createButtonControl must have set the
                // caption before it returns.
                toolTips->AddToolTipAndTruncatedLabel(UIToolTips::kPushButton, m_button->getHwnd(),
                                                      static_cast<ULONG_PTR>(control->getTooltipId()),
                                                      m_button->getDimensionInPixels(),
                                                      m_button->getButtonDisplayName(), font);
            }
            m_buttonToolTips = toolTips;
        }
    }
}

void UIButtonBaseMolecule::createLabel(HWND parent, HFONT font, HFONT boldFont, int id) {
    const bool bold = m_labelDefinition->isBold();
    const CZString text = m_labelDefinition->getLabel();
    int width = getLabelWidth();
    // Measures the text in the font it will be drawn with, since bold text is wider. Without a
    // device context the extent stays zero and the label gets just the margin.
    if (width == -2) {
        SIZE extent{0, 0};
        if (HDC dc = GetDC(parent)) {
            HGDIOBJ previous = SelectObject(dc, bold ? boldFont : font);
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.GetLength()), &extent);
            // The previous font goes back before the device context is released; a context must
            // not be returned with a foreign font selected.
            SelectObject(dc, previous);
            ReleaseDC(parent, dc);
        }
        // Pixels become dialog units, with 5 units to spare: text 55 units wide gives a label of
        // 60.
        width = m_services->getDialogConversion().pixelsToDialogUnits(extent).cx + 5;
    } else if (width == -1) {
        width = m_columnWidth;
    }
    const bool below = m_labelPosition == 1;
    POINT location{m_x, m_y};
    if (below) {
        // A label wider than the button keeps to the molecule's place: the
        // molecule takes the label's width and the button moves over its middle.
        if (m_width > 0 && width > m_width) {
            // Example: at x 10, a button 40 wide and a label 60 wide give a shift of 10. The
            // molecule becomes 60 wide, the button runs from 20 to 60 and the label from 10 to 70,
            // both centred on 40. The test for a positive width keeps out definitions that give -1
            // for the column's width.
            m_buttonShift = (width - m_width) / 2;
            setSize(width, m_height);
            // A button made before its label moves over the label's middle too.
            if (m_button != nullptr) m_button->move(POINT{m_buttonShift, 0});
        }
        // Centres the label on the molecule's width, which may just have grown to the label's own.
        // A narrower label is indented: width 20 under a button 40 wide starts 10 in.
        location = POINT{m_x + m_width / 2 - width / 2, m_y + getButtonHeight() + 1};
    }
    m_label = new UITextControl(parent, id, *m_services, font, boldFont, location, SIZE{width, m_labelHeight}, true,
                                below ? SS_CENTER : 0);
    m_label->boldText(bold);
    m_label->ITextControl::setText(text);
}

void UIButtonBaseMolecule::setPosition(int x, int y) {
    // The offset has to be taken before the base class stores the new position. The controls are
    // then moved by the difference, which keeps a shifted button and its label in their places
    // relative to each other.
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    if (m_label != nullptr) m_label->UIControl::move(offset, false);
    if (m_button != nullptr) m_button->move(offset);
    if (m_infoButton != nullptr) m_infoButton->move(offset, false);
}

void UIButtonBaseMolecule::setShow(bool show) {
    // Remembers what the page asked for, because refreshState combines it with the feature's own
    // state. Without it, the next capability change would bring back a button the page had hidden.
    m_requestedShow = show;
    if (m_label != nullptr) m_label->UIControl::setShow(show);
    if (m_button != nullptr) m_button->setShow(show);
    UIMolecule::setShow(show);
}

void UIButtonBaseMolecule::setFocus() {
    if (m_button != nullptr) SetFocus(m_button->getHwnd());
}

// Gives 0 when the button has nothing to act on, 1 when the definition says so, and 2 when the
// tests below are passed. The order matters: the popup test comes first, so even a definition with
// 1 cannot keep a popup button whose list is not offered.
int UIButtonBaseMolecule::getAvailability() {
    const int action = getButtonAction();
    // A popup that edits an item of a list the model does not offer here
    // would open empty: its button goes.
    const UIPopupScopeMaker& scope = UIRegisteredAreas().popupScope;
    // Both hooks come from the registered area tables and are tested for null before the call;
    // without them no popup is treated as scoped.
    if (action == 25 && scope.covers != nullptr && scope.offered != nullptr && scope.covers(getActionParameter()) &&
        !scope.offered(*m_featureServices, getFeatures()))
        return 0;
    if (m_definition->getAvailability() == 1) return 1;
    // Both help actions need a help file for the product, so without one the button is not
    // offered.
    if (action == 23 || action == 24) {
        return UIServices::GetHelpFile(*m_featureServices, *m_productData).IsEmpty() ? 0 : 2;
    }
    if (hasButtonFeature()) return m_featureServices->IsFeatureSupported(m_buttonFeature, true) ? 2 : 0;
    return 2;
}

// Watches the capabilities of the button's own feature and, for popup actions 25 and 27, of the
// settings the popup shows, since the button hides once all of those are hidden. A button without
// a feature subscribes to nothing here.
void UIButtonBaseMolecule::registerForNotifications() {
    if (hasButtonFeature()) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                            m_buttonFeature, FeatureChangeId(DataModelIds::FEAT_CHANGE_STATE_CHANGED),
                                            kReadOnlyOrderKey);
        const int action = getButtonAction();
        std::vector<FeatureIdWithContext> shown;
        if ((action == 25 || action == 27) && m_eventProcessor != nullptr &&
            m_eventProcessor->getPopupLauncher().findShownSettings(getActionParameter(), getFeatures(), shown)) {
            for (const FeatureIdWithContext& setting : shown) {
                // Skips the button's own feature, already observed above, and repeats in the list.
                // Each setting is thus registered once and matched by one unregistration.
                if (setting == m_buttonFeature ||
                    std::find(m_popupSettings.begin(), m_popupSettings.end(), setting) != m_popupSettings.end())
                    continue;
                m_popupSettings.push_back(setting);
                m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                                    setting, FeatureChangeId(DataModelIds::FEAT_CHANGE_STATE_CHANGED),
                                                    kReadOnlyOrderKey);
            }
        }
    }
    // Observers report changes only, so the state at the time of registration has to be fetched
    // here.
    refreshState();
}

void UIButtonBaseMolecule::unregisterForNotifications() {
    if (hasButtonFeature()) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                              m_buttonFeature,
                                              FeatureChangeId(DataModelIds::FEAT_CHANGE_STATE_CHANGED),
                                              kReadOnlyOrderKey);
    }
    // Uses the remembered list rather than asking the launcher again, so exactly the settings
    // registered are released even if the popup would now show others.
    for (const FeatureIdWithContext& setting : m_popupSettings) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES), setting,
                                              FeatureChangeId(DataModelIds::FEAT_CHANGE_STATE_CHANGED),
                                              kReadOnlyOrderKey);
    }
    // Emptied so that a later registration starts afresh; entries left behind would be taken for
    // duplicates and not registered again.
    m_popupSettings.clear();
}

// An empty list means nothing is known about the popup's contents, and the button stays. Otherwise
// one setting that is supported and not hidden is enough. A supported setting without capabilities
// counts as shown.
bool UIButtonBaseMolecule::popupShowsASetting() const {
    if (m_popupSettings.empty()) return true;
    for (const FeatureIdWithContext& setting : m_popupSettings) {
        if (!m_featureServices->IsFeatureSupported(setting, true)) continue;
        std::unique_ptr<FeatureRef> feature = m_featureServices->GetFeature(setting);
        std::unique_ptr<CapabilitiesNode> capabilities = feature ? feature->GetCapabilities() : nullptr;
        if (!capabilities || !capabilities->GetInterpretedState().IsHidden()) return true;
    }
    return false;
}

void UIButtonBaseMolecule::ProcessNotification(const INotification& notification, unsigned) {
    // One refresh serves any number of matching changes, as refreshState reads the present
    // capabilities instead of the notification's contents.
    if (CountButtonChanges(notification, DataModelIds::SETTINGS_CAPABILITIES, DataModelIds::FEAT_CHANGE_STATE_CHANGED) >
        0) {
        refreshState();
    }
}

// A hold by the owner, independent of the feature's state: refreshState enables the button only
// when neither disables it. An unchanged value returns early and spares the redraw.
void UIButtonBaseMolecule::setHeldDisabled(bool held) {
    if (held == m_heldDisabled) return;
    m_heldDisabled = held;
    refreshState();
}

// Applies the capabilities to label, button and info button together. Without a button feature or
// its capabilities nothing is touched, and the controls keep the state they have.
void UIButtonBaseMolecule::refreshState() {
    if (!hasButtonFeature() || m_button == nullptr) return;
    std::unique_ptr<FeatureRef> feature = m_featureServices->GetFeature(m_buttonFeature);
    std::unique_ptr<CapabilitiesNode> capabilities = feature ? feature->GetCapabilities() : nullptr;
    if (!capabilities) return;
    const InterpretedState& state = capabilities->GetInterpretedState();
    const bool enabled = !state.IsDisabled() && !m_heldDisabled;
    if (m_label != nullptr) m_label->UIControl::setEnable(enabled);
    updateInfoButton(m_buttonFeature, state, m_label != nullptr ? static_cast<UIControl*>(m_label) : m_button->getControlPtr());
    HWND window = m_button->getHwnd();
    // The focus is read before disabling, while the window can still hold it.
    const bool hadFocus = window != nullptr && GetFocus() == window;
    m_button->setEnable(enabled);
    if (!enabled && hadFocus) {
        // A disabled window keeps no focus: the dialog moves it on.
        if (HWND parent = GetParent(window)) SendMessageW(parent, WM_NEXTDLGCTL, 0, FALSE);
    }
    // Three conditions must agree: the feature is not hidden, the page wants the button, and its
    // popup has something to show.
    const bool shown = !state.IsHidden() && m_requestedShow && popupShowsASetting();
    if (m_label != nullptr) m_label->UIControl::setShow(shown);
    m_button->setShow(shown);
    // Calls the base class directly. This class's own setShow would store the computed result as
    // the page's wish, and the button could then never come back by itself.
    UIMolecule::setShow(shown);
}

bool UIButtonBaseMolecule::handleMessage(const _UIWindowsMessage& message) {
    // A high word of 0 in WM_COMMAND is the click notification. The low word carries just 16 bits,
    // so the id is cut to the same size before comparing.
    if (m_button != nullptr && message.message == WM_COMMAND && HIWORD(message.wParam) == 0 &&
        LOWORD(message.wParam) == static_cast<WORD>(m_button->getId())) {
        return handleButtonClick(message);
    }
    return handleCommonMessage(message, m_button != nullptr ? m_button->getControlPtr() : nullptr);
}

// Runs the action of the definition. Popup actions pass on the molecule's features, so the dialog
// works on the same object as the page. The click counts as handled whatever the action returned.
bool UIButtonBaseMolecule::handleButtonClick(const _UIWindowsMessage& message) {
    HWND window = message.hwnd;
    const int action = getButtonAction();
    ListOfFeaturesRef features = getFeatures();
    UIEventProcessor& events = *m_eventProcessor;
    switch (action) {
        case 2:
            events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_DEFAULT, window);
            break;
        case 5: {
            // Choosing the default settings and the load event that applies them share one
            // transaction, closed as accepted after both.
            std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
            m_featureServices->GetOptionFeature(ButtonFeature(FeatureIds::kZdrvSavedSettings))
                .SetValue(ButtonValue(kDefaultSettingsValue), true, false);
            int value = kDefaultSettingsValue;
            // The event receives the address of a local variable, valid during the call alone; a
            // receiver must not keep it.
            events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_LOAD, ButtonFeature(FeatureIds::kZdrvSavedSettings),
                                   &value);
            transaction->Close(true);
            break;
        }
        case 6:
            m_featureServices->ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_COPY_CONTENTS_TO_CLIPBOARD)));
            break;
        case 7:
            exportSettings(window);
            break;
        case 8:
        case 9:
            // The window is sent the same command as from its own OK button, so accepting runs
            // through the one usual path. Cancel below works alike.
            SendMessageW(window, WM_COMMAND, IDOK, 0);
            break;
        case 10:
            SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
            break;
        case 11:
            SendMessageW(window, WM_COMMAND, 1000, 0);
            break;
        case 12:
            events.notifyDataModel(static_cast<ButtonAction>(action), getActionFeature(), window);
            break;
        case 14:
            events.displayAboutBox(window);
            break;
        case 16: case 17: case 20: case 21: case 22: case 38: case 39: case 41: case 42:
            // The feature the definition names is the subject of the event. No window goes along,
            // unlike for action 12.
            events.notifyDataModel(static_cast<ButtonAction>(action), getActionFeature(), nullptr);
            break;
        case 23:
            events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_HELP, window);
            break;
        case 24:
            events.launchHelp(-1);
            break;
        case 25:
            events.displayDialog(getActionParameter(), features, window);
            break;
        case 26: {
            int key = getActionParameter();
            // As with the load event, the key is a local variable and its address is good for this
            // call alone.
            events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_SPECIAL_PAGE_ADD, &key);
            break;
        }
        case 27:
            events.displayConditionalDialog(getActionParameter(), features, window);
            break;
        case 28:
            events.calculateAndDisplayDialog(getActionParameter(), features, window);
            break;
        case 29: {
            CZString url = getActionText();
            events.launchBrowser(url, window);
            break;
        }
        case 30:
            events.notifyDataModel(static_cast<DataModelIds::EventEnum>(getActionEvent()), nullptr);
            break;
        case 32:
        case 57:
            events.notifyDataModel(static_cast<DataModelIds::EventEnum>(getActionEvent()), window);
            break;
        case 35:
            events.displayPropertySheet(getActionParameter(), features, window, nullptr);
            break;
        case 36:
        case 54:
            break;
        case 40:
            showWebLinkOfSavedJobs(window);
            break;
        case 48:
            // The password dialog opens only for this one feature, and the change is announced
            // only after the dialog returned true. A cancelled dialog therefore sends nothing.
            if (getActionParameter() == FeatureIds::kJobPrintWithSavedJobs &&
                events.displayDialog(kPasswordDialog, features, window)) {
                events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_PASSWORD_CHANGE,
                                       ButtonFeature(FeatureIds::kJobPrintWithSavedJobs), nullptr);
            }
            break;
        case 59:
            events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_LAUNCH_FONT, window);
            break;
        case 60:
            events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_LAUNCH_COLOR, window);
            break;
        case 61:
            events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_LAUNCH_FILE_OPEN_DIALOG, window);
            break;
        case 62:
            events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_CENTER, window);
            break;
        case 68:
            events.displayNewItemDialog(getActionParameter(), features, window);
            break;
        case 66:
            setAndDisplay(window, true);
            break;
        case 67:
            setAndDisplay(window, false);
            break;
        default:
            MessageBoxW(window, u"User clicked a button!", u"Vezi Zar Orudod OZ", MB_OK);
            break;
    }
    return true;
}

// Opens a popup on the colour adjustment set with its value already switched to the custom
// correction for undefined RGB images. The switch belongs to the same group transaction as the
// popup's edits, so both are kept or dropped together.
void UIButtonBaseMolecule::setAndDisplay(HWND window, bool sheet) {
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenGroupTransactionRef();
    m_featureServices->GetOptionFeature(ButtonFeature(FeatureIds::kColorAdjustmentSet))
        .SetValue(ButtonValue(ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection), true, false);
    bool confirmed = false;
    try {
        confirmed = sheet ? m_eventProcessor->displayPropertySheet(getActionParameter(), getFeatures(), window, nullptr)
                          : m_eventProcessor->displayDialog(getActionParameter(), getFeatures(), window);
    } catch (...) {
        // An exception must not leave the transaction open: it is closed as rejected and the
        // exception goes on to the caller.
        transaction->Close(false);
        throw;
    }
    // Cancelling the popup also takes back the value set before it opened.
    transaction->Close(confirmed);
}

void UIButtonBaseMolecule::showWebLinkOfSavedJobs(HWND window) {
    // The link comes from the device or imported settings: only a web
    // address is opened, never a program.
    CZString link;
    m_featureServices->GetStringFeature(ButtonFeature(FeatureIds::kWebLinkSavedJobs))
        .GetValue(link, FeatureRef::UFAE_NO_ASSERT);
    // No link means no browser; the click then has no effect.
    if (link.IsEmpty()) return;
    m_eventProcessor->launchBrowser(link, window);
}

// Writes the current settings to a file the user picks. Some settings are changed just for the
// export, so each preparation is recorded in a flag or pointer and undone below, also when the
// export fails.
void UIButtonBaseMolecule::exportSettings(HWND window) {
    UIFileSelectionDialog chooser(true, CZString(u"zpf"), CZString(),
                                  OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST,
                                  BuildFileDialogFilter(kExportFilterText, CZString(u"*.zpf")), window);
    chooser.setTitle(TextResourceLoader::LoadStringW(kExportTitleText));
    DWORD error = 0;
    // Cancelling the file dialog ends here, before any setting is touched, and leaves the
    // surrounding dialog open.
    if (!chooser.run(&error)) return;
    const CZString path = chooser.getSelectedPath();
    FeatureServices& services = *m_featureServices;
    bool unmarkedFormat = false;
    bool massSet = false;
    std::unique_ptr<TransactionRef> transaction;
    try {
        OptionFeatureRef format = services.GetOptionFeature(ButtonFeature(FeatureIds::kDocumentFormat));
        // The document format is marked unspecified during the export. This happens outside the
        // transaction, so rolling that back does not restore it, and the flag is set only after
        // the change succeeded.
        if (format.IsSpecified()) {
            format.SetIsSpecified(false);
            unmarkedFormat = true;
        }
        services.BeginMassSet();
        massSet = true;
        transaction = services.GetOpenTransactionRef();
        // Puts the login name into the sender or recipient setting when the job is set to use it,
        // so that the file holds the name itself. The transaction is closed as rejected
        // afterwards, and the job's own values return.
        if (ReadBoolean(services, kLoginAsSender)) {
            services.GetStringFeature(ButtonFeature(kSenderName)).SetValue(User::GetUserNameW());
        }
        if (ReadBoolean(services, kLoginAsRecipient)) {
            services.GetStringFeature(ButtonFeature(FeatureIds::kJobRecipientName)).SetValue(User::GetUserNameW());
        }
        {
            ZLR_EXECUTION_CONTEXT(kExportContext, CZString(u"UIButtonBaseMolecule::handleButtonClick"));
            auto* model = dynamic_cast<DataModelFeatureServices*>(&services);
            // Only the data model's own services offer the translator. Throwing here leads to the
            // same message and the same clean-up as a failed write.
            if (model == nullptr) throw std::runtime_error("these settings have no job-ticket translator");
            model->GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
                ->ExportFile(path, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
        }
    } catch (const std::exception& e) {
        // A failed export is shown to the user with the path and the reason, and does not leave
        // the function, so the restoring steps below still run.
        JobTicketUserMessage(window, kExportFailedTitle, path, e).Display();
    }
    // The name settings were only for the file.
    if (transaction) transaction->Close(false);
    // The steps are undone in reverse: first the transaction inside the mass set, then the mass
    // set, and the format mark last, as it was changed first.
    if (massSet) services.EndMassSet();
    if (unmarkedFormat) services.GetOptionFeature(ButtonFeature(FeatureIds::kDocumentFormat)).SetIsSpecified(true);
    // Accepts the surrounding dialog once the export was tried, whether it succeeded or failed.
    SendMessageW(window, WM_COMMAND, IDOK, 0);
}

// ---- UIButtonMolecule -------------------------------------------------------------------

UIButtonMolecule::UIButtonMolecule(const _UIMoleculeInitStruct& init)
    : UIButtonBaseMolecule(init), m_buttonControl(nullptr), m_buttonDefinition(nullptr) {
    // The class is named because a virtual call in a constructor does not reach a further derived
    // class. The size and the id parameters are thereby known before initialize.
    UIButtonMolecule::readDefinition();
}

UIButtonMolecule::~UIButtonMolecule() { delete m_buttonControl; }

UIMolecule* UIButtonMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UIButtonMolecule(init); }

// Takes action and parameter from the definition for the id allocator, also when the button has a
// feature. For an action in neither list the parameter stays 0.
void UIButtonMolecule::readDefinition() {
    m_buttonDefinition = scanControls(kTextButtonKind, true);
    if (m_buttonDefinition != nullptr) {
        m_idAction = getButtonAction();
        if (ParameterIsFeature(m_idAction)) {
            m_idParameter = getActionFeature().GetFeatureId().GetFeatureEnum();
        } else if (ParameterIsNumber(m_idAction)) {
            m_idParameter = getActionParameter();
        }
    }
    const int width = m_buttonDefinition != nullptr ? m_buttonDefinition->getKindWord2() : -1;
    // With a label, 14 is the button's 13 units and a gap of 1. That fits both places: a label of
    // 8 gives 22, which is also the offset 9 for a label above plus 13.
    setSize(width, m_hasLabel ? m_labelHeight + 14 : kButtonHeight);
}

void UIButtonMolecule::createButtonControl(HWND parent, HFONT font, const UIControlData& definition, int id) {
    const int word = definition.getKindWord2();
    // A width of -1 in the definition stands for the column's width.
    const int width = word == -1 ? m_columnWidth : word;
    m_buttonControl = new UIButtonControl(parent, id, *m_services, font, buttonLocation(), SIZE{width, kButtonHeight},
                                          true, isDefaultButton());
    // The caption is set before initialize asks for the display name to build the tooltip.
    m_buttonControl->setButtonDisplayName(definition.getCaption());
    m_button = m_buttonControl;
}

int UIButtonMolecule::getActionParameter() {
    return m_buttonDefinition != nullptr ? m_buttonDefinition->getKindWord3() : 0;
}
// Event actions keep their event number in the same word as dialog ids and other numbers; the
// action decides how it is read.
int UIButtonMolecule::getActionEvent() { return getActionParameter(); }
CZString UIButtonMolecule::getActionText() {
    return m_buttonDefinition != nullptr ? m_buttonDefinition->getTextAtWord3() : CZString();
}
int UIButtonMolecule::getButtonAction() {
    return m_buttonDefinition != nullptr ? m_buttonDefinition->getKindWord1() : -1;
}
FeatureIdWithContext UIButtonMolecule::getActionFeature() {
    if (m_buttonDefinition == nullptr) return ButtonFeature(DataModelIds::FEATURE_ANY);
    // Reads the parameter as a feature path in the molecule's context. Offset 12 is word 3 at four
    // bytes a word, the same place getActionParameter reads as a number.
    return m_buttonDefinition->getKindRecord().feature(12, getFeatures());
}
bool UIButtonMolecule::isDefaultButton() { return false; }

// ---- UIOKButtonMolecule -----------------------------------------------------------------

UIOKButtonMolecule::UIOKButtonMolecule(const _UIMoleculeInitStruct& init)
    : UIButtonMolecule(init), m_parent(nullptr), m_invalid(0) {}

UIMolecule* UIOKButtonMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIOKButtonMolecule(init);
}

// Remembers the dialog, because validation updates are compared with it to tell this popup's from
// another's.
void UIOKButtonMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_parent = dialog;
    UIButtonMolecule::initialize(dialog, font, boldFont, toolTips);
}

// Subscribes to validation updates before the base registration, whose closing refreshState sets
// the button's first state. m_invalid starts at 0, so OK is enabled until an update reports a
// failure.
void UIOKButtonMolecule::registerForNotifications() {
    m_featureServices->RegisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_VALIDATION_UPDATE),
                                        kEventOrderKey);
    UIButtonMolecule::registerForNotifications();
}

void UIOKButtonMolecule::unregisterForNotifications() {
    m_featureServices->UnregisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_VALIDATION_UPDATE),
                                          kEventOrderKey);
    UIButtonMolecule::unregisterForNotifications();
}

// Takes the count of failing checks from the validation event, then lets the base class handle
// capability changes. The event's parameter is cast unchecked, so its sender must pass a
// UIValidationState.
void UIOKButtonMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    if (event != nullptr &&
        event->GetEventId().GetEventEnum() == DataModelIds::EVENT_DRIVER_UI_VALIDATION_UPDATE &&
        event->GetParam() != nullptr) {
        // The popup's record: the whole window handle and the count.
        const auto* state = static_cast<const UIValidationState*>(event->GetParam());
        // Updates reach every OK button that is listening. When one popup lies over another, the
        // window test keeps a failing entry in one from blocking the other.
        if (state->window == m_parent) m_invalid = state->failing;
    }
    UIButtonMolecule::ProcessNotification(notification, priority);
    refreshState();
}

// Replaces the base version entirely: the OK button depends on validation alone, with no
// capabilities or popup contents. With two failing fields it stays disabled until the count is
// back to 0.
void UIOKButtonMolecule::refreshState() {
    if (m_button != nullptr) m_button->setEnable(m_invalid == 0);
}

// createButtonControl passes this to the control, and this is the class here that answers true.
bool UIOKButtonMolecule::isDefaultButton() { return true; }

// ---- UIBitmapButtonMolecule -------------------------------------------------------------

UIBitmapButtonMolecule::UIBitmapButtonMolecule(const _UIMoleculeInitStruct& init)
    : UIButtonBaseMolecule(init), m_bitmapButton(nullptr), m_bitmapDefinition(nullptr), m_labelWidth(-2) {
    UIBitmapButtonMolecule::readDefinition();
}

UIBitmapButtonMolecule::~UIBitmapButtonMolecule() { delete m_bitmapButton; }

UIMolecule* UIBitmapButtonMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIBitmapButtonMolecule(init);
}

// Label width, button size and action come from the bitmap record. If the found control is not of
// that class, the cast gives null and the molecule keeps its defaults.
void UIBitmapButtonMolecule::readDefinition() {
    m_bitmapDefinition = dynamic_cast<const UIBitmapButtonControlData*>(scanControls(kBitmapButtonKind, false));
    if (m_bitmapDefinition != nullptr) {
        m_labelWidth = m_bitmapDefinition->getKindWord4();
        // With a feature the button is identified by that feature, and action and parameter keep
        // their initial -1 and 0 for the id allocator.
        if (!hasButtonFeature()) {
            m_idAction = getButtonAction();
            if (ParameterIsFeature(m_idAction)) {
                m_idParameter = getActionFeature().GetFeatureId().GetFeatureEnum();
            } else if (ParameterIsNumber(m_idAction)) {
                m_idParameter = getActionParameter();
            }
        }
    }
    const int width = m_bitmapDefinition != nullptr ? m_bitmapDefinition->getBitmapButtonWidth() : -1;
    // The bitmap's own height replaces the standard 13. A label adds its height and the gap of 1:
    // a bitmap 20 high with a label of 8 takes 29.
    setSize(width, getButtonHeight() + (m_hasLabel ? m_labelHeight + 1 : 0));
}

void UIBitmapButtonMolecule::createButtonControl(HWND parent, HFONT font, const UIControlData& definition, int id) {
    m_bitmapButton = new UIBitmapButtonControl(
        parent, id, *m_services, font, definition.getKindWord0(), definition.getKindWord1(), buttonLocation(),
        SIZE{definition.getBitmapButtonWidth(), definition.getBitmapButtonHeight()}, true);
    if (definition.getTooltipId() != 0) {
        // A bitmap shows no words, so the tooltip's text also becomes the window text. An id of 0
        // means there is none to load.
        m_bitmapButton->setText(TextResourceLoader::LoadStringW(static_cast<UINT>(definition.getTooltipId())));
    }
    m_button = m_bitmapButton;
}

bool UIBitmapButtonMolecule::handleMessage(const _UIWindowsMessage& message) {
    return UIButtonBaseMolecule::handleMessage(message);
}

int UIBitmapButtonMolecule::getButtonHeight() {
    return m_bitmapDefinition != nullptr ? m_bitmapDefinition->getBitmapButtonHeight() : kButtonHeight;
}
int UIBitmapButtonMolecule::getLabelWidth() { return m_labelWidth; }
int UIBitmapButtonMolecule::getActionParameter() {
    return m_bitmapDefinition != nullptr ? m_bitmapDefinition->getKindWord6() : 0;
}
int UIBitmapButtonMolecule::getActionEvent() { return getActionParameter(); }
CZString UIBitmapButtonMolecule::getActionText() {
    return m_bitmapDefinition != nullptr ? m_bitmapDefinition->getTextAtWord6() : CZString();
}
int UIBitmapButtonMolecule::getButtonAction() {
    // The action lies at offset 20, word 5 at four bytes a word, just before the parameter in word
    // 6.
    return m_bitmapDefinition != nullptr ? m_bitmapDefinition->getKindRecord().word(20) : -1;
}
FeatureIdWithContext UIBitmapButtonMolecule::getActionFeature() {
    if (m_bitmapDefinition == nullptr) return ButtonFeature(DataModelIds::FEATURE_ANY);
    // Offset 24 is word 6, the slot getActionParameter reads as a number.
    return m_bitmapDefinition->getKindRecord().feature(24, getFeatures());
}

// Resolves the features the picture depends on in the molecule's context. Registering and
// unregistering each build this list anew, so the context must be the same at both times or an
// observer would be left behind.
std::vector<FeatureIdWithContext> UIBitmapButtonMolecule::refreshFeatures() {
    std::vector<FeatureIdWithContext> features;
    if (m_bitmapDefinition == nullptr) return features;
    const ListOfFeaturesRef context = getFeatures();
    for (const auto& feature : m_bitmapDefinition->getFeatures()) {
        features.push_back(feature->getFeatureIdWithContext(context));
    }
    return features;
}

void UIBitmapButtonMolecule::registerForNotifications() {
    UIButtonBaseMolecule::registerForNotifications();
    if (m_bitmapButton == nullptr) return;
    for (const FeatureIdWithContext& feature : refreshFeatures()) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), feature,
                                            kFeatureOrderKey);
    }
    // Draws the picture for the present values, since the observers report later changes only. The
    // call is virtual, so a derived button draws its own.
    refreshImages();
}

void UIBitmapButtonMolecule::unregisterForNotifications() {
    UIButtonBaseMolecule::unregisterForNotifications();
    if (m_bitmapButton == nullptr) return;
    for (const FeatureIdWithContext& feature : refreshFeatures()) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), feature,
                                              kFeatureOrderKey);
    }
}

// The base class deals with capabilities; here any kind of change in the current settings leads to
// a new picture. Derived buttons need no handler of their own, because refreshImages is virtual.
void UIBitmapButtonMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    UIButtonBaseMolecule::ProcessNotification(notification, priority);
    const int changes = CountButtonChanges(notification, DataModelIds::SETTINGS_CURRENT, DataModelIds::FEAT_CHANGE_ANY);
    for (int i = 0; i < changes; ++i) refreshImages();
}

// The green button's fill level, when the image requester answers for it;
// otherwise the definition's bitmaps stay.
void UIBitmapButtonMolecule::refreshImages() {
    if (m_bitmapButton == nullptr || m_bitmapDefinition == nullptr) return;
    int normal = 0, pressed = 0;
    if (UIImageRequester().requestButtonImages(*m_featureServices, getFeatures(), m_bitmapDefinition, normal, pressed))
        m_bitmapButton->setBitmaps(normal, pressed);
}

// ---- UIOptionBitmapButtonMolecule -------------------------------------------------------

UIOptionBitmapButtonMolecule::UIOptionBitmapButtonMolecule(const _UIMoleculeInitStruct& init)
    : UIBitmapButtonMolecule(init) {}

UIMolecule* UIOptionBitmapButtonMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIOptionBitmapButtonMolecule(init);
}

// A click on this button toggles its feature between allowing and disallowing the edit instead of
// running an action. Other messages go the normal way.
bool UIOptionBitmapButtonMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (m_button == nullptr || message.message != WM_COMMAND || HIWORD(message.wParam) != 0 ||
        LOWORD(message.wParam) != static_cast<WORD>(m_button->getId())) {
        return UIBitmapButtonMolecule::handleMessage(message);
    }
    OptionFeatureRef feature = m_featureServices->GetOptionFeature(m_buttonFeature);
    ValueId value = ButtonValue(ValueIds::kAny_Unspecified);
    feature.GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    const int current = value.GetValueEnum();
    // Anything but the two known values, including the initial unspecified one, is left alone, so
    // the click never overwrites a state the button cannot show.
    if (current == ValueIds::kZdrvPrivUiJobAccountingUserIdEdit_ZdrvAllowEdit ||
        current == ValueIds::kZdrvPrivUiJobAccountingUserIdEdit_ZdrvDisallowEdit) {
        // Just the setting is changed here. The new picture and tooltip follow from the change
        // notification, which keeps them right when the value changes elsewhere too.
        feature.SetValue(ButtonValue(current == ValueIds::kZdrvPrivUiJobAccountingUserIdEdit_ZdrvAllowEdit
                                         ? ValueIds::kZdrvPrivUiJobAccountingUserIdEdit_ZdrvDisallowEdit
                                         : ValueIds::kZdrvPrivUiJobAccountingUserIdEdit_ZdrvAllowEdit),
                         true, false);
    }
    return true;
}

// In addition to the features listed in the definition, this button watches the one it toggles, as
// its icon stands for that value.
void UIOptionBitmapButtonMolecule::registerForNotifications() {
    UIBitmapButtonMolecule::registerForNotifications();
    if (hasButtonFeature()) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_buttonFeature,
                                            kFeatureOrderKey);
    }
    refreshImages();
}

void UIOptionBitmapButtonMolecule::unregisterForNotifications() {
    // Released in the reverse order of registration, with the same instance and order key.
    if (hasButtonFeature()) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_buttonFeature,
                                              kFeatureOrderKey);
    }
    UIBitmapButtonMolecule::unregisterForNotifications();
}

void UIOptionBitmapButtonMolecule::refreshImages() {
    if (m_bitmapButton == nullptr || m_bitmapDefinition == nullptr || !hasButtonFeature()) return;
    ValueId value = ButtonValue(ValueIds::kAny_Unspecified);
    m_featureServices->GetOptionFeature(m_buttonFeature).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    const int current = value.GetValueEnum();
    // For another value the old icon and tooltip stay, matching the click handler, which does
    // nothing then.
    if (current != ValueIds::kZdrvPrivUiJobAccountingUserIdEdit_ZdrvAllowEdit &&
        current != ValueIds::kZdrvPrivUiJobAccountingUserIdEdit_ZdrvDisallowEdit)
        return;
    if (const UIOptionData* option = m_bitmapDefinition->findOption(current)) {
        // The option has one icon, used for both the normal and the pressed look.
        m_bitmapButton->setBitmaps(option->getIcon(), option->getIcon());
    }
    if (m_buttonToolTips != nullptr) {
        // The tip has to change with the icon, as the one added in initialize is fixed at
        // creation.
        m_buttonToolTips->UpdateTipMessage(
            m_bitmapButton->getHwnd(), TextResourceLoader::GetInstance(),
            MAKEINTRESOURCEW(current == ValueIds::kZdrvPrivUiJobAccountingUserIdEdit_ZdrvAllowEdit ? kAllowEditTip
                                                                                                   : kDisallowEditTip));
    }
}

// ---- UIOptionButtonMolecule -------------------------------------------------------------

UIOptionButtonMolecule::UIOptionButtonMolecule(const _UIMoleculeInitStruct& init)
    : UIButtonBaseMolecule(init), m_buttonControl(nullptr), m_buttonDefinition(nullptr) {
    UIOptionButtonMolecule::readDefinition();
}

UIOptionButtonMolecule::~UIOptionButtonMolecule() { delete m_buttonControl; }

UIMolecule* UIOptionButtonMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIOptionButtonMolecule(init);
}

// Like the bitmap button, this one hands action and parameter to the id allocator only if it has
// no feature. Its record holds the width in word 3, the action in word 2 and the parameter in word
// 4.
void UIOptionButtonMolecule::readDefinition() {
    m_buttonDefinition = dynamic_cast<const UIOptionButtonControlData*>(scanControls(kOptionButtonKind, false));
    if (m_buttonDefinition != nullptr && !hasButtonFeature()) {
        m_idAction = getButtonAction();
        if (ParameterIsFeature(m_idAction)) {
            m_idParameter = getActionFeature().GetFeatureId().GetFeatureEnum();
        } else if (ParameterIsNumber(m_idAction)) {
            m_idParameter = getActionParameter();
        }
    }
    const int width = m_buttonDefinition != nullptr ? m_buttonDefinition->getKindWord3() : -1;
    setSize(width, m_hasLabel ? m_labelHeight + 14 : kButtonHeight);
}

void UIOptionButtonMolecule::createButtonControl(HWND parent, HFONT font, const UIControlData& definition, int id) {
    const int word = definition.getKindWord3();
    const int width = word == -1 ? m_columnWidth : word;
    m_buttonControl = new UIButtonControl(parent, id, *m_services, font, buttonLocation(), SIZE{width, kButtonHeight},
                                          true, isDefaultButton());
    m_button = m_buttonControl;
    // Must come after m_buttonControl is set, which refreshCaption tests, and before returning,
    // because initialize builds the tooltip from the display name.
    refreshCaption();
}

// Shows the text of the option that matches the feature's value. A value without an option leaves
// the previous caption standing.
void UIOptionButtonMolecule::refreshCaption() {
    if (m_buttonControl == nullptr || m_buttonDefinition == nullptr || !hasButtonFeature()) return;
    ValueId value = ButtonValue(ValueIds::kAny_Unspecified);
    m_featureServices->GetOptionFeature(m_buttonFeature).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    if (const UIOptionData* option = m_buttonDefinition->findOption(value.GetValueEnum())) {
        m_buttonControl->setButtonDisplayName(option->getText());
    }
}

// Value changes alone matter for the caption; enabling and hiding are watched by the base class
// through the capabilities.
void UIOptionButtonMolecule::registerForNotifications() {
    if (hasButtonFeature()) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), m_buttonFeature,
                                            FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED),
                                            kFeatureOrderKey);
    }
    UIButtonBaseMolecule::registerForNotifications();
}

void UIOptionButtonMolecule::unregisterForNotifications() {
    if (hasButtonFeature()) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                              m_buttonFeature,
                                              FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED),
                                              kFeatureOrderKey);
    }
    UIButtonBaseMolecule::unregisterForNotifications();
}

void UIOptionButtonMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    // Only the caption depends on the value. The notification goes on to the base class in any
    // case, since one bundle can carry both a value and a state change.
    if (CountButtonChanges(notification, DataModelIds::SETTINGS_CURRENT, DataModelIds::FEAT_CHANGE_VALUE_CHANGED) > 0) {
        refreshCaption();
    }
    UIButtonBaseMolecule::ProcessNotification(notification, priority);
}

int UIOptionButtonMolecule::getButtonAction() {
    return m_buttonDefinition != nullptr ? m_buttonDefinition->getKindWord2() : -1;
}
int UIOptionButtonMolecule::getActionParameter() {
    return m_buttonDefinition != nullptr ? m_buttonDefinition->getKindWord4() : 0;
}
int UIOptionButtonMolecule::getActionEvent() { return getActionParameter(); }
CZString UIOptionButtonMolecule::getActionText() {
    // Offset 16 is word 4, so text, feature and number are three readings of one slot, and the
    // action decides which applies.
    return m_buttonDefinition != nullptr ? m_buttonDefinition->getKindRecord().text(16) : CZString();
}
FeatureIdWithContext UIOptionButtonMolecule::getActionFeature() {
    if (m_buttonDefinition == nullptr) return ButtonFeature(DataModelIds::FEATURE_ANY);
    return m_buttonDefinition->getKindRecord().feature(16, getFeatures());
}
bool UIOptionButtonMolecule::isDefaultButton() { return false; }
