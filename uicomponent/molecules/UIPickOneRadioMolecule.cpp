/*
 * Puts a radio button above a pick-one child and keeps the two in step. The radio is on while the
 * child's current value is among its option definitions; otherwise it is off and the child is
 * suppressed. A click goes through turnOn, which releases the child and hands it a made-up
 * selection message, so the child applies its shown choice itself. Changes in the model come back
 * through ProcessNotification to followChild, which is also run once at registration.
 */
#include "uicomponent/molecules/UIPickOneRadioMolecule.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/controls/UIRadioButtonControl.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "platform/windows/WinDialog.h"

namespace {
// Registration and removal of the observer both pass this key and have to agree on it.
constexpr unsigned kPickOneRadioOrderKey = 26017;
constexpr int kPickOneRadioKind = 3;
constexpr int kPickOneRadioRow = 10;

// The observer is registered for any settings instance; this narrows it to changes of the current
// value or the capabilities. Other kinds of notification give false.
bool IsPickOneRadioRefresh(const INotification& notification) {
    const auto* change = dynamic_cast<const FeatureChangeNotification*>(&notification);
    if (change == nullptr) return false;
    const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
    return instance == DataModelIds::SETTINGS_CURRENT || instance == DataModelIds::SETTINGS_CAPABILITIES;
}
}  // namespace

UIPickOneRadioMolecule::UIPickOneRadioMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_radioDefinition(nullptr),
      m_ownFeature(),
      m_child(nullptr),
      m_radio(nullptr),
      m_dialog(nullptr),
      m_registered(false) {
    for (UIMoleculeData* definition : m_definition->getChildMolecules()) {
        // A child type without a factory row or creator is skipped silently, so the molecule can
        // end up with fewer children than the definition lists.
        const UIMoleculeFactoryRow* row = UIMoleculeContainer::findFactoryRow(definition->getType());
        if (row == nullptr || row->creator == nullptr) continue;
        _UIMoleculeInitStruct childInit = init;
        childInit.definition = definition;
        UIMolecule* child = row->creator(childInit, row->argument);
        if (child == nullptr) continue;
        // An unavailable child is deleted at once and does not reach m_children, so it can't
        // become m_child either.
        if (child->getAvailability() == 0) {
            delete child;
            continue;
        }
        m_children.push_back(child);
        // The first pick-one child is the one the radio drives. m_child is only a second pointer
        // to an entry of m_children, which owns it, so it must not be deleted separately.
        if (m_child == nullptr) m_child = dynamic_cast<UIPickOneMolecule*>(child);
    }
    // Has to follow the loop, because the height depends on the child found there.
    readDefinition();
}

UIPickOneRadioMolecule::~UIPickOneRadioMolecule() {
    delete m_radio;
    for (UIMolecule* child : m_children) delete child;
}

UIMolecule* UIPickOneRadioMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIPickOneRadioMolecule(init);
}

const UIMoleculeData* UIPickOneRadioMolecule::childDefinition() const {
    return m_child != nullptr ? &m_child->getDefinition() : nullptr;
}

void UIPickOneRadioMolecule::readDefinition() {
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == kPickOneRadioKind && m_radioDefinition == nullptr) {
            m_radioDefinition = control;
            // The radio's own feature comes from the first radio control. Without one it stays the
            // wildcard, and followChild then leaves the radio enabled and shown.
            m_ownFeature = control->getFeatureIdWithContext(m_features);
        }
    }
    int height = kPickOneRadioRow;
    if (const UIMoleculeData* child = childDefinition()) {
        // A child 14 high with spacing 2 before and 3 after gives 10 + 14 + 2 + 3 = 29.
        height += m_child->getHeight() + child->getSpacingBefore() + child->getSpacingAfter();
    }
    setSize(0, height);
}

// Without a pick-one child there is nothing to choose, so the molecule is unavailable even if
// other children were created.
int UIPickOneRadioMolecule::getAvailability() { return m_child != nullptr ? m_child->getAvailability() : 0; }

void UIPickOneRadioMolecule::place(int x, int y, int columnWidth) {
    UIMolecule::place(x, y, columnWidth);
    if (const UIMoleculeData* child = childDefinition()) {
        const int offset = child->getHorizontalOffset();
        // A width of 0 means none was set, so the column's is used: with a column of 120 and an
        // offset of 12 the child gets 108.
        const int width = (m_width > 0 ? m_width : columnWidth) - offset;
        m_child->setSize(width, m_child->getHeight());
        m_child->place(x + offset, y + kPickOneRadioRow + child->getSpacingBefore(), width);
    }
}

void UIPickOneRadioMolecule::setPosition(int x, int y) {
    // Taken from the old position, which is why the base class call that stores the new one comes
    // last.
    const POINT offset{x - m_x, y - m_y};
    if (m_radio != nullptr) m_radio->move(offset, false);
    for (UIMolecule* child : m_children) child->setPosition(child->getX() + offset.x, child->getY() + offset.y);
    UIMolecule::setPosition(x, y);
}

void UIPickOneRadioMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_dialog = dialog;
    const int base = m_idAllocator->allocateId(m_ownFeature.GetFeatureId().GetFeatureEnum(), 7, -1, -1);
    // The radio is created at the stored position and width, so the molecule has to be placed
    // before it is initialized. It has no option value of its own and carries the unspecified one.
    m_radio = new UIRadioButtonControl(dialog, base, *m_services, font, POINT{m_x + 3, m_y},
                                       SIZE{m_width, kPickOneRadioRow}, true, UIPickOneMolecule::kUnspecified, 0);
    if (const auto* radios = dynamic_cast<const UIRadioControlData*>(m_radioDefinition)) {
        if (!radios->getOptions().empty()) m_radio->setCaption(radios->getOptions().front().getText());
    }
    for (UIMolecule* child : m_children) {
        // Theme flag and tooltips are handed over before the child creates its controls in
        // initialize.
        child->setThemeEnabled(m_themeEnabled);
        child->setToolTips(toolTips);
        child->initialize(dialog, font, boldFont, toolTips);
    }
}

bool UIPickOneRadioMolecule::handleMessage(const _UIWindowsMessage& message) {
    // The radio is matched by control id and its click is consumed; the children see every other
    // message in turn until one handles it.
    if (message.message == WM_COMMAND && m_radio != nullptr && LOWORD(message.wParam) == m_radio->getId() &&
        HIWORD(message.wParam) == BN_CLICKED) {
        turnOn(message);
        return true;
    }
    for (UIMolecule* child : m_children) {
        if (child->handleMessage(message)) return true;
    }
    return false;
}

void UIPickOneRadioMolecule::turnOn(const _UIWindowsMessage& message) {
    m_radio->setCheck(true);
    if (m_child == nullptr) return;
    // Suppression has to be lifted first, since stateDisables reads the flag and the child would
    // otherwise stay disabled.
    m_child->setSuppressed(false);
    m_child->applyInterpretedState();
    const int id = m_child->getSelectionControlId();
    // A negative id means the child has no selection to pass on; the radio is on, but no message
    // is sent.
    if (id < 0) return;
    _UIWindowsMessage choice = message;
    // Rebuilds the WM_COMMAND the child's own control would send: id in the low word, notification
    // code in the high word, window handle in lParam. The child thus handles it like a selection
    // made by the user.
    choice.wParam = MAKEWPARAM(id, m_child->getSelectionCode());
    choice.lParam = reinterpret_cast<LPARAM>(GetDlgItem(message.hwnd, id));
    choice.result = 0;
    m_child->handleMessage(choice);
}

void UIPickOneRadioMolecule::followChild() {
    if (m_child == nullptr || m_radio == nullptr) return;
    const int value = m_child->getCurrentValue();
    bool listed = false;
    // With options 3 and 4, a current value of 4 is listed and turns the radio on, while 9 is not
    // and turns it off.
    for (const UIOptionData& option : m_child->getOptionDefinitions()) listed = listed || option.getValue() == value;
    if (!listed) {
        m_radio->setCheck(false);
        // The flag is set before the state is applied so that the child is disabled in the same
        // pass; its selection then goes back to the first entry.
        m_child->setSuppressed(true);
        m_child->applyInterpretedState();
        m_child->selectIndex(0);
    } else {
        m_radio->setCheck(true);
        // The state is applied again only when the child was suppressed, so ordinary value changes
        // do not repeat that work.
        if (m_child->isSuppressed()) {
            m_child->setSuppressed(false);
            m_child->applyInterpretedState();
        }
    }
    bool enabled = true;
    bool shown = true;
    // The radio's enabling and visibility follow its own feature, not the child's. A wildcard
    // feature, or one without capabilities, leaves both true.
    if (m_ownFeature.GetFeatureId().GetFeatureEnum() != DataModelIds::FEATURE_ANY) {
        std::unique_ptr<FeatureRef> feature = m_featureServices->GetFeature(m_ownFeature);
        std::unique_ptr<CapabilitiesNode> capabilities = feature ? feature->GetCapabilities() : nullptr;
        if (capabilities) {
            enabled = !capabilities->GetInterpretedState().IsDisabled();
            shown = !capabilities->GetInterpretedState().IsHidden();
        }
    }
    m_radio->setEnable(enabled);
    m_radio->setShow(shown);
}

void UIPickOneRadioMolecule::registerForNotifications() {
    for (UIMolecule* child : m_children) child->registerForNotifications();
    // The flag prevents a second registration. A child without a feature is not observed, but
    // followChild below still sets the initial state.
    if (m_child != nullptr && !m_registered && m_child->hasFeature()) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY),
                                            m_child->getFeatureIdWithContext(), kPickOneRadioOrderKey);
        m_registered = true;
    }
    followChild();
}

void UIPickOneRadioMolecule::unregisterForNotifications() {
    for (UIMolecule* child : m_children) child->unregisterForNotifications();
    if (!m_registered) return;
    // m_child needs no null check here, because m_registered is set only when it exists.
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY),
                                          m_child->getFeatureIdWithContext(), kPickOneRadioOrderKey);
    m_registered = false;
}

void UIPickOneRadioMolecule::ProcessNotification(const INotification& notification, unsigned) {
    bool refresh = false;
    if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
            // GetNext must stay on the left of the ||: it advances the iterator, and with refresh
            // first it would be skipped after the first hit, so the loop would not move on. The
            // flag also means that a bundle with several matching changes causes a single refresh.
            refresh = IsPickOneRadioRefresh(it.GetNext()) || refresh;
        }
    } else {
        refresh = IsPickOneRadioRefresh(notification);
    }
    if (refresh) followChild();
}
