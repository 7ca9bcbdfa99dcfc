/*
 * Shows a text or a link on a dialog page and keeps it in step with the feature it is bound to.
 * The subclass constructors read feature and height from the definition, initialize makes the
 * control through the subclass's createControl, and registerForNotifications subscribes and does
 * the first refresh. From then on ProcessNotification sends value changes to refreshText and state
 * changes to refreshState. The subclass owns the control; the base reaches the same object through
 * m_text. initialize has to come before registerForNotifications, because the refreshes return
 * early while there is no control.
 */
#include "uicomponent/molecules/UITextMolecule.h"

#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIHyperlinkTextControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UIStandardMoleculeSupport.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinUserDraw.h"

using namespace UIStandardMolecules;

namespace {
// The two kinds are compared with the type of a control definition; the two types below go only
// into the allocated control id.
constexpr int kPlainTextKind = 12;
constexpr int kLinkKind = 13;
constexpr int kTextType = 16;
constexpr int kLinkType = 17;
constexpr int kDefaultLinkText = 40007;
constexpr int kKeepEnabledWhileReadOnly = 1;

// A failed read gives an empty string: value is reset so that nothing GetValue may have left in it
// reaches the control or the URL.
CZString StringValueOf(FeatureServices& services, const FeatureIdWithContext& feature) {
    CZString value;
    if (!services.GetStringFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) value = CZString();
    return value;
}
}  // namespace

// ---- UITextBaseMolecule ----

UITextBaseMolecule::UITextBaseMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init), m_feature(FeatureId(DataModelIds::FEATURE_ANY)), m_text(nullptr), m_registered(false) {}

// During destruction the virtual call resolves to the base version. That one uses base members
// only, so it still works although the subclass part is already gone.
UITextBaseMolecule::~UITextBaseMolecule() {
    if (m_registered) unregisterForNotifications();
}

bool UITextBaseMolecule::isNoFeature() const { return IsNoFeature(m_feature); }

bool UITextBaseMolecule::handleMessage(const _UIWindowsMessage& message) {
    // The info button is owner-drawn: without its WM_DRAWITEM it would stay blank.
    if (message.message == WM_COMMAND || message.message == WM_DRAWITEM) return handleCommonMessage(message, nullptr);
    return false;
}

void UITextBaseMolecule::dump() const {
    if (m_text != nullptr) m_text->dump();
}

void UITextBaseMolecule::setPosition(int x, int y) {
    // The offset has to be taken while m_x and m_y still hold the old position. Moving from (10,
    // 20) to (15, 50) shifts the text and the info button by (5, 30).
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (m_text != nullptr) m_text->move(offset);
    if (m_infoButton != nullptr) m_infoButton->move(offset, false);
}

// The first listed control alone decides the id and is what createControl receives. An empty list
// or another type leaves the molecule without a control, which the other methods allow for by
// testing their pointers.
void UITextBaseMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    if (m_definition->getControls().empty()) return;
    const UIControlData& first = *m_definition->getControls().front();
    const int feature = m_feature.GetFeatureId().GetFeatureEnum();
    int id = 0;
    if (first.getType() == kPlainTextKind) {
        id = m_idAllocator->allocateId(feature, kTextType, first.getLabelId(), -1);
    } else if (first.getType() == kLinkKind) {
        id = m_idAllocator->allocateId(feature, kLinkType, first.getTextIdAtWord6(), -1);
    } else {
        return;
    }
    createControl(dialog, font, boldFont, first, id, toolTips);
    if (!isNoFeature()) {
        std::unique_ptr<CapabilitiesNode> capabilities = CapabilitiesOf(*m_featureServices, m_feature);
        // A state-only feature is not made read-only even when its node says so, and a missing
        // node counts as writable. UITextMolecule::refreshState asks isReadOnly later, so this is
        // settled before the first refresh.
        setReadOnly(capabilities && capabilities->IsReadOnly() && !capabilities->IsStateOnlyFeature());
    }
}

// The guard on m_registered keeps a repeated call from subscribing twice. The subscription takes
// in any settings instance and leaves the filtering to ProcessNotification. The two refreshes show
// the present value and state, which would otherwise wait for the next change.
void UITextBaseMolecule::registerForNotifications() {
    if (isNoFeature() || m_registered) return;
    m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_feature,
                                        kFeatureOrderKey);
    m_registered = true;
    refreshText();
    refreshState();
}

// The arguments mirror those given to RegisterObserver, so a change to one call has to be made in
// the other as well.
void UITextBaseMolecule::unregisterForNotifications() {
    if (!m_registered) return;
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_feature,
                                          kFeatureOrderKey);
    m_registered = false;
}

// Support is tested before the definition's own availability, so an unsupported feature gives 0
// even if the definition asks for 2. A supported one gives 2 only when the definition does, and
// otherwise 1.
int UITextBaseMolecule::getAvailability() {
    if (isNoFeature()) return 2;
    if (!m_featureServices->IsFeatureSupported(m_feature, true)) return 0;
    return m_definition->getAvailability() == 2 ? 2 : 1;
}

void UITextBaseMolecule::setShow(bool show) {
    if (m_text != nullptr) m_text->setShow(show);
}

void UITextBaseMolecule::ProcessNotification(const INotification& notification, unsigned) {
    // The changes of a bundle are handled one by one: a bundle with one value change and one state
    // change refreshes the text once and the state once. Changes of other instances are ignored.
    ForEachFeatureChange(notification, [this](const FeatureChangeNotification& change) {
        if (IsInstance(change, kCurrentSettings)) {
            refreshText();
        } else if (IsStateChange(change)) {
            refreshState();
        }
    });
}

// ---- UITextMolecule ----

UIMolecule* UITextMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UITextMolecule(init); }

UITextMolecule::UITextMolecule(const _UIMoleculeInitStruct& init)
    : UITextBaseMolecule(init), m_textDefinition(nullptr) {
    // Called from this constructor because a virtual call made in the base constructor would not
    // reach this class's override.
    readDefinition();
}

UITextMolecule::~UITextMolecule() {
    // m_text points at the object m_control owns. Clearing it first means the base destructor,
    // which runs afterwards, holds no dangling pointer.
    m_text = nullptr;
    m_control.reset();
}

void UITextMolecule::dump() const {
    if (m_control) m_control->dump();
}

// With several plain-text controls the last one wins. Only the height is set here, since
// createControl takes the width from m_columnWidth.
void UITextMolecule::readDefinition() {
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() != kPlainTextKind) continue;
        m_textDefinition = control;
        setSize(0, control->getKindWord2());
        m_feature = control->getFeatureIdWithContext(getFeatures());
    }
}

void UITextMolecule::createControl(HWND dialog, HFONT font, HFONT boldFont, const UIControlData& definition, int id,
                                   UIToolTips*) {
    m_control = std::make_unique<UITextControl>(dialog, id, *m_services, font, boldFont, POINT{m_x, m_y},
                                                SIZE{m_columnWidth, getHeight()}, true, definition.getKindWord3());
    m_text = m_control.get();
    m_control->boldText(definition.isBold());
    CZString text = definition.getLabel();
    // The generator gets the label as input and its result replaces it. With string kind 0 or
    // without a generator the label stays, and an empty one can be filled by refreshText.
    if (definition.getStringKind() != 0 && m_stringGenerator != nullptr) {
        text = m_stringGenerator->generateString(getFeatures(), text, definition.getStringKind(),
                                                 m_feature.GetFeatureId().GetFeatureEnum());
    }
    m_control->ITextControl::setText(text);
}

void UITextMolecule::refreshText() {
    if (isNoFeature() || !m_control || m_textDefinition == nullptr) return;
    // A label or a string kind in the definition fixes the text, so a label such as "Status" is
    // not overwritten when the value changes. Only an empty label with string kind 0 follows the
    // feature.
    if (!m_textDefinition->getLabel().IsEmpty() || m_textDefinition->getStringKind() != 0) return;
    std::unique_ptr<FeatureRef> reference = m_featureServices->GetFeature(m_feature);
    // StringValueOf reads through the string accessor, so a feature of another type is turned away
    // first and the control keeps its text.
    if (!reference || reference->GetFeatureRefType() != FeatureRef::FEATURE_REF_STRING_FEATURE) return;
    m_control->ITextControl::setText(StringValueOf(*m_featureServices, m_feature));
}

void UITextMolecule::refreshState() {
    if (isNoFeature() || !m_control) return;
    std::unique_ptr<CapabilitiesNode> capabilities = CapabilitiesOf(*m_featureServices, m_feature);
    if (!capabilities) return;
    const InterpretedState& state = capabilities->GetInterpretedState();
    bool enabled = !state.IsDisabled();
    // Only the lowest bit of word 7 counts: 3 & 1 is 1 and keeps a read-only text enabled, while 2
    // & 1 is 0 and lets read-only disable it. A disabled state wins in both cases.
    const bool keepEnabled =
        m_textDefinition != nullptr && (m_textDefinition->getKindWord7() & kKeepEnabledWhileReadOnly) != 0;
    if (enabled && !keepEnabled) enabled = !isReadOnly();
    m_control->UIControl::setEnable(enabled);
    updateInfoButton(m_feature, state, m_control.get());
    setShow(!state.IsHidden());
}

// ---- UIHyperlinkTextMolecule ----

UIMolecule* UIHyperlinkTextMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIHyperlinkTextMolecule(init);
}

UIHyperlinkTextMolecule::UIHyperlinkTextMolecule(const _UIMoleculeInitStruct& init)
    : UITextBaseMolecule(init), m_linkDefinition(nullptr), m_clickOpened(false) {
    readDefinition();
}

UIHyperlinkTextMolecule::~UIHyperlinkTextMolecule() {
    // The tool is identified by the control's window handle, so it is removed while the control
    // still exists.
    if (m_control && m_toolTips != nullptr) m_toolTips->DeleteToolFromToolTip(m_control->UIControl::getHwnd());
    m_text = nullptr;
    m_control.reset();
}

void UIHyperlinkTextMolecule::dump() const {
    if (m_control) m_control->dump();
}

// The last link control wins, as in the text molecule, but the height comes from word 3 instead of
// word 2.
void UIHyperlinkTextMolecule::readDefinition() {
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() != kLinkKind) continue;
        m_linkDefinition = control;
        setSize(0, control->getKindWord3());
        m_feature = control->getFeatureIdWithContext(getFeatures());
    }
}

void UIHyperlinkTextMolecule::createControl(HWND dialog, HFONT font, HFONT boldFont, const UIControlData& definition,
                                            int id, UIToolTips* toolTips) {
    m_control = std::make_unique<UIHyperlinkTextControl>(dialog, id, *m_services, font, boldFont, POINT{m_x, m_y},
                                                         SIZE{m_columnWidth, getHeight()}, true,
                                                         definition.getKindWord4());
    m_text = m_control.get();
    m_control->boldText(definition.isBold());
    CZString text = definition.getTextAtWord6();
    const int stringKind = definition.getKindWord7();
    if (stringKind != 0 && m_stringGenerator != nullptr) {
        text = m_stringGenerator->generateString(getFeatures(), text, stringKind,
                                                 m_feature.GetFeatureId().GetFeatureEnum());
    }
    m_control->ITextControl::setText(text);
    // A nonzero word 1 takes the URL from the feature's string, zero takes it from the string
    // resource. A feature value that is empty or cannot be read leaves m_url empty.
    m_url = definition.getKindWord1() != 0 ? StringValueOf(*m_featureServices, m_feature)
                                           : TextResourceLoader::LoadStringW(kDefaultLinkText);
    if (toolTips != nullptr) toolTips->AddToolAndTipMessage(m_control->UIControl::getHwnd(), nullptr, m_url.c_str());
}

bool UIHyperlinkTextMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (!m_control) return false;
    if (message.message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.lParam);
        // The item may belong to another control of the dialog, so the handles are compared before
        // drawing. TRUE as the result tells Windows that the item has been drawn.
        if (item == nullptr || item->hwndItem != m_control->UIControl::getHwnd()) return false;
        m_control->draw(*item);
        message.result = TRUE;
        return true;
    }
    if (message.message == WM_COMMAND && LOWORD(message.wParam) == m_control->UIControl::getId() &&
        (HIWORD(message.wParam) == STN_CLICKED || HIWORD(message.wParam) == STN_DBLCLK)) {
        // A double click arrives as a click and then the double click; the
        // click has opened the link already.
        const bool secondHalf = HIWORD(message.wParam) == STN_DBLCLK && m_clickOpened;
        // A click sets the flag and opens the link; the double click after it finds the flag set,
        // opens nothing and clears it. A double click that arrives with the flag clear opens the
        // link itself.
        m_clickOpened = HIWORD(message.wParam) == STN_CLICKED;
        if (!secondHalf) {
            CZString url = m_url;
            m_eventProcessor->launchBrowser(url, message.hwnd);
        }
    }
    return handleCommonMessage(message, m_control.get());
}

// Only the visible text can follow the feature here; m_url stays as createControl read it.
void UIHyperlinkTextMolecule::refreshText() {
    if (isNoFeature() || !m_control || m_linkDefinition == nullptr) return;
    if (!m_linkDefinition->getTextAtWord6().IsEmpty() || m_linkDefinition->getKindWord7() != 0) return;
    m_control->ITextControl::setText(StringValueOf(*m_featureServices, m_feature));
}

void UIHyperlinkTextMolecule::refreshState() {
    if (isNoFeature() || !m_control) return;
    std::unique_ptr<CapabilitiesNode> capabilities = CapabilitiesOf(*m_featureServices, m_feature);
    // A missing node counts as enabled and visible here, whereas the text molecule then leaves its
    // control untouched. An empty URL disables the link whatever the state, as there is nothing to
    // open.
    const bool disabled = capabilities && capabilities->GetInterpretedState().IsDisabled();
    m_control->UIControl::setEnable(!disabled && !m_url.IsEmpty());
    setShow(!(capabilities && capabilities->GetInterpretedState().IsHidden()));
}
