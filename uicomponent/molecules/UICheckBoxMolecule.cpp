/*
 * Binds a check box window, with its label and picture, to one feature of the data model in both
 * directions. The constructor reads the control definitions, initialize makes the windows from
 * them, and registerForNotifications starts the flow from the model, after which notifications
 * refresh the tick or the enabled and shown state. In the other direction a click reaches onClick,
 * which for an option feature asks confirm before it writes through the data updater. Without a
 * feature the box keeps its own state and nothing is written. The controls stay null until
 * initialize, and where the definition lacks them, so the methods test them before use.
 */
#include "uicomponent/molecules/UICheckBoxMolecule.h"

#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/controls/UICheckBoxControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/molecules/UIImageRequester.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UIStandardMoleculeSupport.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPaint.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace UIStandardMolecules;

namespace {
constexpr int kCheckKind = 6;
constexpr int kCheckTextKind = 12;
constexpr int kCheckPictureKind = 17;
constexpr int kCheckIdNumber = 13;
constexpr int kConfirmCaption = 42153;
// Compared with the picture definition's getStringKind(), which updatePicture uses to choose where
// the image comes from.
constexpr int kPictureFromItem = 3;

ValueId CheckValue(int value) { return ValueId(static_cast<DataModelIds::tagValueEnum>(value)); }
}  // namespace

UIMolecule* UICheckBoxMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UICheckBoxMolecule(init); }

// Needs only the definition and the feature services; no window exists yet. The values 1 and 0
// stay in force unless readDefinition finds an option feature whose options replace them.
UICheckBoxMolecule::UICheckBoxMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_feature(FeatureId(DataModelIds::FEATURE_ANY)),
      m_boxDefinition(nullptr),
      m_labelDefinition(nullptr),
      m_pictureDefinition(nullptr),
      m_hasLabel(false),
      m_usesInfoLane(false),
      m_optionFeature(false),
      m_threeState(false),
      m_shown(true),
      m_registered(false),
      m_pictureHeight(0),
      m_tickedValue(1),
      m_clearedValue(0),
      m_parent(nullptr) {
    readDefinition();
}

UICheckBoxMolecule::~UICheckBoxMolecule() {
    // The observer list refers to this object, so the registration must end before the object
    // does.
    if (m_registered) unregisterForNotifications();
}

bool UICheckBoxMolecule::isNoFeature() const { return IsNoFeature(m_feature); }

// Sorts the controls by kind; if a kind occurs twice, the last one wins. It also fixes the height
// and, for an option feature, the two values the box stands for.
void UICheckBoxMolecule::readDefinition() {
    for (const UIControlData* control : m_definition->getControls()) {
        switch (control->getType()) {
            case kCheckTextKind:
                m_hasLabel = true;
                m_labelDefinition = control;
                break;
            case kCheckPictureKind:
                m_pictureDefinition = control;
                m_pictureHeight = control->getKindWord2();
                m_usesInfoLane = true;
                break;
            case kCheckKind:
                m_boxDefinition = dynamic_cast<const UICheckControlData*>(control);
                m_feature = control->getFeatureIdWithContext(getFeatures());
                break;
            default:
                break;
        }
    }
    // With a label the height is 19: the box starts 9 down and is 10 high. A taller picture
    // decides instead: height 24 beside a labelled box gives 24, while height 8 beside a bare box
    // leaves 10.
    int height = m_hasLabel ? 19 : 10;
    if (m_pictureHeight > height) height = m_pictureHeight;
    setSize(0, height);
    if (isNoFeature() || m_boxDefinition == nullptr) return;
    std::unique_ptr<FeatureRef> reference = m_featureServices->GetFeature(m_feature);
    // Leaving here keeps m_optionFeature false, so every later read and write treats the feature
    // as boolean.
    if (!reference || reference->GetFeatureRefType() != FeatureRef::FEATURE_REF_OPTION_FEATURE) return;
    m_optionFeature = true;
    const std::vector<UIOptionData>& options = m_boxDefinition->getOptions();
    // The order of the options carries the meaning: with options A and B, clearing writes A and
    // ticking writes B. With a single option only the cleared value is replaced and the ticked
    // value stays 1.
    if (!options.empty()) m_clearedValue = options[0].getValue();
    if (options.size() > 1) m_tickedValue = options[1].getValue();
}

// Gives 0 when the feature, or a value the box would have to set, is not supported; otherwise 2
// for a box without a feature or a definition that says 2, and 1 for the rest.
int UICheckBoxMolecule::getAvailability() {
    if (isNoFeature()) return 2;
    if (!m_featureServices->IsFeatureSupported(m_feature, true)) return 0;
    if (m_optionFeature) {
        std::unique_ptr<const OptionCapability> capability =
            m_featureServices->GetOptionFeature(m_feature).GetOptionCapabilities();
        for (int value : {m_tickedValue, m_clearedValue}) {
            // An unspecified value needs no support from the device's capability. If the cleared
            // value is kAny_Unspecified, only the ticked value is tested; any other value without
            // a capability object gives 0.
            if (value == ValueIds::kAny_Unspecified) continue;
            if (!capability || !capability->ValueIsSupported(CheckValue(value))) return 0;
        }
    }
    return m_definition->getAvailability() == 2 ? 2 : 1;
}

// Answers from the definition, so the result is already right before initialize has made the
// picture.
bool UICheckBoxMolecule::hasSideImage() { return m_usesInfoLane; }

void UICheckBoxMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_parent = dialog;
    // One allocated id serves three windows: the box takes base, the label base + 1 and the
    // picture base + 2.
    const int base = m_idAllocator->allocateId(m_feature.GetFeatureId().GetFeatureEnum(), kCheckIdNumber, -1, -1);
    if (m_boxDefinition != nullptr) {
        // Must be settled before the box is made, because the control takes the three-state choice
        // in its constructor. It needs kind word 6 to be 0, a feature, and capabilities that do
        // not require a value.
        if (m_boxDefinition->getKindWord6() == 0 && !isNoFeature()) {
            std::unique_ptr<CapabilitiesNode> capabilities = CapabilitiesOf(*m_featureServices, m_feature);
            m_threeState = capabilities && !capabilities->IsRequired();
        }
        m_box = std::make_unique<UICheckBoxControl>(dialog, base, *m_services, font, boldFont,
                                                    POINT{m_x, m_y + (m_hasLabel ? 9 : 0)}, SIZE{m_columnWidth, 10},
                                                    true, m_threeState);
        const bool bold = m_boxDefinition->isBold();
        if (bold) m_box->setBold(true);
        CZString caption = m_boxDefinition->getLabel();
        // A non-zero string kind means the label is only the input for a generated caption. The
        // tooltip below receives the same final caption, so both agree.
        if (m_boxDefinition->getStringKind() != 0 && m_stringGenerator != nullptr) {
            caption = m_stringGenerator->generateString(getFeatures(), caption, m_boxDefinition->getStringKind(),
                                                        m_feature.GetFeatureId().GetFeatureEnum());
        }
        m_box->setCaption(caption);
        if (toolTips != nullptr) {
            toolTips->AddToolTipAndTruncatedLabel(kCheckKind, m_box->getHwnd(),
                                                  static_cast<ULONG_PTR>(m_boxDefinition->getTooltipId()),
                                                  m_box->getTextAreaSize(), caption, bold ? boldFont : font);
        }
    }
    if (m_labelDefinition != nullptr) {
        m_label = std::make_unique<UITextControl>(dialog, base + 1, *m_services, font, boldFont, POINT{m_x, m_y},
                                                  SIZE{m_columnWidth, 8}, true, 0);
        m_label->boldText(m_labelDefinition->isBold());
        m_label->ITextControl::setText(m_labelDefinition->getLabel());
    }
    if (m_pictureDefinition != nullptr) {
        const int width = m_pictureDefinition->getKindWord1();
        // The picture lies left of the molecule with a gap of 4: at x 100 and width 20 it starts
        // at 76 and ends at 96.
        m_picture = std::make_unique<UIImageControl>(dialog, base + 2, *m_services, font, POINT{m_x - width - 4, m_y},
                                                     SIZE{width, m_pictureHeight}, true, false, false);
        if (const auto* image = dynamic_cast<const UIImageControlData*>(m_pictureDefinition)) {
            if (image->hasCursor()) m_picture->setCursor(image->getCursorType());
        }
        if (const uint32_t* first = m_pictureDefinition->getItem(0)) {
            m_picture->setImage(GetUIDllModuleHandle(), m_pictureDefinition->getKindWord0(), static_cast<int>(*first));
        }
        if (m_pictureDefinition->getTooltipId() != 0 && toolTips != nullptr) {
            toolTips->AddToolAndTipMessage(m_picture->getHwnd(), nullptr,
                                           MAKEINTRESOURCEW(m_pictureDefinition->getTooltipId()));
        }
    }
    // Comes after all three controls are made, since showing the value can also change the
    // picture.
    showFromModel();
    if (!isNoFeature()) {
        std::unique_ptr<CapabilitiesNode> capabilities = CapabilitiesOf(*m_featureServices, m_feature);
        // applyInterpretedState later reads this flag and keeps the controls disabled whatever the
        // feature's state. State-only features are exempt.
        if (capabilities && capabilities->IsReadOnly() && !capabilities->IsStateOnlyFeature()) setReadOnly(true);
    }
}

// Copies the model's value to the box and never writes to the model, so notifications can call it
// freely.
void UICheckBoxMolecule::showFromModel() {
    if (!m_box) return;
    bool ticked = false;
    bool hasValue = true;
    if (isNoFeature()) {
        // There is no model to ask, so the box's own tick is read and set again below; an
        // indeterminate box would become unchecked.
        ticked = m_box->getCheck() == BST_CHECKED;
    } else if (m_optionFeature) {
        ValueId value;
        hasValue = m_featureServices->GetOptionFeature(m_feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        ticked = value.GetValueEnum() == m_tickedValue;
        updatePicture(static_cast<int>(value.GetValueEnum()));
    } else {
        hasValue = m_featureServices->GetBooleanFeature(m_feature).GetValue(ticked, FeatureRef::UFAE_NO_ASSERT);
        if (!hasValue) ticked = false;
        // The value passed does not matter here: with a non-zero selector updatePicture never
        // looks at it. With selector 0 a boolean feature keeps the picture set in initialize.
        if (m_pictureDefinition != nullptr && m_pictureDefinition->getStringKind() != 0) updatePicture(m_clearedValue);
    }
    // Only a three-state box can show that a value is missing; a two-state box over an unspecified
    // boolean feature shows as unchecked.
    if (m_threeState && !hasValue) {
        m_box->setCheck(BST_INDETERMINATE);
    } else {
        m_box->setCheck(ticked ? BST_CHECKED : BST_UNCHECKED);
    }
}

// Selector 3 sets the definition's first item, any other non-zero selector asks UIImageRequester,
// and 0 takes the icon of the option that matches value. When the chosen source yields nothing,
// the present picture stays.
void UICheckBoxMolecule::updatePicture(int value) {
    if (!m_picture || m_pictureDefinition == nullptr) return;
    const int selector = m_pictureDefinition->getStringKind();  // offset 20 of the image record
    const int type = m_pictureDefinition->getKindWord0();
    if (selector == kPictureFromItem) {
        if (const uint32_t* first = m_pictureDefinition->getItem(0)) {
            m_picture->setImage(GetUIDllModuleHandle(), type, static_cast<int>(*first));
        }
        return;
    }
    if (selector != 0) {
        if (m_productData == nullptr) return;
        if (const int id = UIImageRequester().requestImage(m_pictureDefinition, *m_featureServices, getFeatures(),
                                                           *m_productData))
            m_picture->setImage(GetUIDllModuleHandle(), type, id);
        return;
    }
    const UIOptionData* option = m_boxDefinition != nullptr ? m_boxDefinition->findOption(value) : nullptr;
    if (option != nullptr && option->getIcon() != 0) m_picture->setImage(GetUIDllModuleHandle(), type, option->getIcon());
}

// Applies the feature's disabled, cleared and hidden state to all controls. Without capabilities
// it returns early and leaves them as they are.
void UICheckBoxMolecule::applyInterpretedState() {
    if (isNoFeature()) return;
    std::unique_ptr<CapabilitiesNode> capabilities = CapabilitiesOf(*m_featureServices, m_feature);
    if (!capabilities) return;
    const InterpretedState& state = capabilities->GetInterpretedState();
    const bool enabled = !isReadOnly() && !state.IsDisabled();
    if (m_label) {
        m_label->UIControl::setEnable(enabled);
        updateInfoButton(m_feature, state, m_label.get());
    }
    if (m_picture) {
        m_picture->setEnable(enabled);
        InvalidateRect(m_picture->getHwnd(), nullptr, TRUE);
    }
    if (m_box) {
        // Only a box that is both disabled and cleared by its state loses its tick, and only on
        // screen: the model keeps its value, and showFromModel brings the tick back once the state
        // allows. A box that is merely disabled goes on showing the model's value.
        if (enabled || !state.IsCleared()) {
            m_box->setClearOnDisable(false);
            showFromModel();
        } else {
            m_box->setClearOnDisable(true);
            m_box->setCheck(BST_UNCHECKED);
        }
        m_box->setEnable(enabled);
    }
    // Both the feature's state and the last setShow request must agree before anything shows.
    const bool show = !state.IsHidden() && m_shown;
    if (m_label) m_label->UIControl::setShow(show);
    if (m_box) m_box->setShow(show);
    if (m_picture) m_picture->setShow(show);
    // Calls the base version on purpose. This class's setShow would store the combined result in
    // m_shown, and a box hidden once by its state would then stay hidden after the state changed
    // back.
    UIMolecule::setShow(show);
}

void UICheckBoxMolecule::setShow(bool show) {
    // Remembered so that applyInterpretedState can combine the request with the feature's state at
    // each later state change.
    m_shown = show;
    if (m_label) m_label->UIControl::setShow(show);
    if (m_box) m_box->setShow(show);
    if (m_picture) m_picture->setShow(show);
    UIMolecule::setShow(show);
}

void UICheckBoxMolecule::setPosition(int x, int y) {
    // The controls move by a distance, so it is taken from the old m_x and m_y before the base
    // class receives the new place. From x 10 to x 30 each control moves 20, and the picture keeps
    // its gap.
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (m_label) m_label->UIControl::move(offset, false);
    if (m_box) m_box->move(offset, false);
    if (m_picture) m_picture->move(offset, false);
}

// The parameter arguments says how often the proof-print name is put into the text, so it must
// match the placeholders of that text resource. With 0 the text is used as loaded, without
// formatting.
bool UICheckBoxMolecule::askOkCancel(int textNumber, int arguments) {
    const CZString proof = m_stringGenerator != nullptr
                               ? m_stringGenerator->valueText(ValueIds::kZdrvJobType_ProofPrint)
                               : CheckValue(ValueIds::kZdrvJobType_ProofPrint).GetDisplayString();
    const CZString format = TextResourceLoader::LoadStringW(static_cast<UINT>(textNumber));
    CZString text;
    if (arguments == 3) {
        text.Format(format.c_str(), proof.c_str(), proof.c_str(), proof.c_str());
    } else if (arguments == 2) {
        text.Format(format.c_str(), proof.c_str(), proof.c_str());
    } else {
        text = format;
    }
    const CZString caption = TextResourceLoader::LoadStringW(kConfirmCaption);
    // Anything but OK counts as a refusal, including closing the box with Esc.
    return MessageBoxW(m_parent, text.c_str(), caption.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

// Runs before the write and looks up the action of the option about to be chosen. A value without
// an option, or an action not listed here, needs no consent.
bool UICheckBoxMolecule::confirm(int value) {
    const UIOptionData* option = m_boxDefinition != nullptr ? m_boxDefinition->findOption(value) : nullptr;
    if (option == nullptr) return true;
    const int operand = option->getActionArgument();
    switch (option->getActionKind()) {
        case 25:
            // An operand of 0 names no dialog, so the change is accepted without opening one; the
            // property sheet case works the same way.
            return operand == 0 || m_eventProcessor->displayDialog(operand, m_featureServices->GetFeatures(), m_parent);
        case 35:
            return operand == 0 ||
                   m_eventProcessor->displayPropertySheet(operand, m_featureServices->GetFeatures(), m_parent, nullptr);
        case 50:
            return askOkCancel(42156, 2);
        case 51:
            return askOkCancel(42155, 0);
        case 52:
            return askOkCancel(42157, 0);
        case 53: {
            ValueId jobType;
            m_featureServices->GetOptionFeature(FeatureIdWithContext(FeatureId(FeatureIds::kZdrvJobType)))
                .GetValue(jobType, FeatureRef::UFAE_NO_ASSERT);
            // Asks only while the current job type is secure print; for other job types the change
            // passes silently.
            return jobType.GetValueEnum() != ValueIds::kZdrvJobType_SecurePrint || askOkCancel(42154, 3);
        }
        default:
            return true;
    }
}

// The box already shows the new state here, so the state read is the one the user wants, not the
// one to leave.
void UICheckBoxMolecule::onClick() {
    const UINT state = m_box->getCheck();
    if (isNoFeature()) {
        updatePicture(state == BST_CHECKED ? m_tickedValue : m_clearedValue);
        return;
    }
    if (!m_optionFeature) {
        if (state == BST_INDETERMINATE) {
            // Making a feature unspecified goes straight to the feature, not through the updater,
            // so the updater has to be told separately. The option branch below does the same with
            // notifyChange.
            m_featureServices->GetBooleanFeature(m_feature).SetIsSpecified(false);
            m_dataUpdater->notifyBooleanChange(m_feature);
        } else {
            m_dataUpdater->setBooleanValue(m_feature, state == BST_CHECKED);
        }
        return;
    }
    if (state == BST_INDETERMINATE) {
        m_featureServices->GetOptionFeature(m_feature).SetIsSpecified(false);
        m_dataUpdater->notifyChange();
        return;
    }
    const bool ticked = state == BST_CHECKED;
    const int value = ticked ? m_tickedValue : m_clearedValue;
    // Only option features reach this question; boolean changes and the indeterminate state have
    // returned above. For a refused tick the box is unticked again before anything was written.
    if (!confirm(value)) {
        m_box->setCheck(ticked ? BST_UNCHECKED : BST_CHECKED);
        return;
    }
    m_dataUpdater->setOptionValue(m_feature, static_cast<DataModelIds::tagValueEnum>(value));
    updatePicture(value);
}

bool UICheckBoxMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_COMMAND) {
        const HWND from = reinterpret_cast<HWND>(message.lParam);
        const int code = HIWORD(message.wParam);
        // The window is compared as well as the code, because BN_CLICKED and STN_CLICKED are both
        // 0 in Windows.
        if (m_box && from == m_box->getHwnd() && code == BN_CLICKED) {
            onClick();
            return true;
        }
        const auto* image = dynamic_cast<const UIImageControlData*>(m_pictureDefinition);
        // A picture acts as part of the box only if its definition gives it a cursor. The box must
        // be enabled, or a click on the picture could change a feature whose box is locked. Double
        // clicks count too, so the second of two quick clicks also toggles.
        if (m_picture && from == m_picture->getHwnd() && (code == STN_CLICKED || code == STN_DBLCLK) && image != nullptr &&
            image->hasCursor() && m_box && IsWindowEnabled(m_box->getHwnd())) {
            // The picture switches between two states only: an indeterminate box becomes ticked.
            // onClick is then called directly and takes the same path as a click on the box,
            // questions included.
            m_box->setCheck(m_box->getCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            onClick();
            return true;
        }
    }
    return handleCommonMessage(message, m_box.get());
}

void UICheckBoxMolecule::dump() const {}

void UICheckBoxMolecule::registerForNotifications() {
    // The flag keeps a repeated call from adding a second registration, which the single
    // unregister would not remove.
    if (isNoFeature() || m_registered) return;
    m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_feature,
                                        kFeatureOrderKey);
    m_registered = true;
    // Catches up with changes made since initialize. The value comes first because
    // applyInterpretedState may return early without capabilities, and otherwise may clear the
    // tick again for a disabled box.
    showFromModel();
    applyInterpretedState();
}

void UICheckBoxMolecule::unregisterForNotifications() {
    if (!m_registered) return;
    // The arguments must stay the same as in registerForNotifications, so that the registration
    // made there is the one removed.
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_feature,
                                          kFeatureOrderKey);
    m_registered = false;
}

void UICheckBoxMolecule::ProcessNotification(const INotification& notification, unsigned) {
    ForEachFeatureChange(notification, [this](const FeatureChangeNotification& change) {
        // A change in the current settings re-reads the value; the state is applied only for a
        // change that is not of that instance and is a state change.
        if (IsInstance(change, kCurrentSettings)) {
            showFromModel();
        } else if (IsStateChange(change)) {
            applyInterpretedState();
        }
    });
}

void UICheckBoxMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>&, std::set<DialogId>&) {
    if (!isNoFeature()) settings.InsertSetting(m_feature);
}
