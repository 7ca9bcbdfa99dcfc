/*
 * Shows one feature's value in an edit box, with an optional label above and a picture to the
 * left, and writes the typed text back. The constructor reads the definition for the size and the
 * feature, initialize makes the controls, and registerForNotifications starts following the data
 * model. Values reach the box through fillFromDataModel and return through writeToDataModel;
 * m_valueKind selects the typed access on both ways. A box whose feature is FEATURE_ANY is not
 * bound, and reading and writing the model are then skipped.
 */
#include "uicomponent/molecules/UIEditMolecule.h"

#include <algorithm>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/datalayer/UIFeatureValueHelper.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/framework/UIMoleculeNotices.h"
#include "uicomponent/framework/UIPictureAction.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "datamodel/datamodeldll/capabilities/StringCapability.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/controls/WinEdit.h"
#include "platform/gdi/WinPaint.h"
#include "datamodel/ground/FeatureIds.h"

namespace {
constexpr int kEditMoleculeType = 13;
constexpr unsigned kEditOrderKey = 26017;
// Room kept above the box for the label. The label control itself is 8 high, which leaves one unit
// between the two.
constexpr int kEditLabelHeight = 9;
// The stored number that is shown as an empty box.
constexpr int kEditNoneValue = 5001;
// A limit word with this value in the definition asks for the maximum length of the feature
// itself.
constexpr int kEditLimitFromModel = -2;
// A face name is copied into 50 bytes: 24 characters and the terminator.
constexpr size_t kEditFaceCharacters = 24;

FeatureIdWithContext EditNumbered(int feature) {
    return FeatureIdWithContext(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
}

// Carries a string resource number in a pointer, as MAKEINTRESOURCE does. The result must not be
// read as text; it has meaning just together with the module that is passed beside it.
LPCWSTR EditTextNumber(int id) { return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(static_cast<unsigned>(id))); }

CZString EditDecimal(int value) {
    CZString text;
    text.Format(u"%d", value);
    return text;
}

// Just the space character counts as blank: an empty text is blank, a tab is not.
bool EditIsBlank(const CZString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] != u' ') return false;
    }
    return true;
}

// Dimensions are handled as whole thousandths of a millimetre.
int EditThousandths(const Dimension& value) {
    // The cast cuts towards zero, so nearly half a unit is added away from zero first: 1234.6
    // becomes 1235 and -1234.6 becomes -1235. An exact half goes to the smaller magnitude, 2.5 to
    // 2.
    const double thousandths = value.GetDoubleValue(Dimension::THOUSANDTHS_OF_MILLIMETERS);
    return static_cast<int>(thousandths < 0 ? thousandths - 0.499999 : thousandths + 0.499999);
}
}  // namespace

UIEditMolecule::UIEditMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_edit(nullptr),
      m_label(nullptr),
      m_picture(nullptr),
      m_faceFont(nullptr),
      m_editDefinition(nullptr),
      m_labelDefinition(nullptr),
      m_pictureDefinition(nullptr),
      m_feature(EditNumbered(DataModelIds::FEATURE_ANY)),
      m_valueKind(FeatureRef::FEATURE_REF_STRING_FEATURE),
      m_hasLabel(false),
      m_hasPicture(false),
      m_commitOnChange(false),
      m_shown(true),
      m_registered(false),
      m_pictureHeight(0),
      m_boxHeight(0),
      m_hiddenByState(false) {
    readDefinition();
}

UIEditMolecule::~UIEditMolecule() {
    // Comes first so that no notification reaches controls that are already deleted. The face font
    // goes last, because the edit control uses it for as long as it exists.
    unregisterForNotifications();
    delete m_edit;
    delete m_label;
    delete m_picture;
    if (m_faceFont != nullptr) DeleteObject(m_faceFont);
}

UIMolecule* UIEditMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UIEditMolecule(init); }

// FEATURE_ANY is the constructor's starting value. It stays when the definition has no edit
// control, and marks the box as not bound.
bool UIEditMolecule::isNoFeature() const {
    return m_feature.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_ANY;
}

void UIEditMolecule::readDefinition() {
    int requestedWidth = 0;
    for (const UIControlData* control : m_definition->getControls()) {
        switch (control->getType()) {
            case 12:
                m_hasLabel = true;
                m_labelDefinition = control;
                break;
            case 17:
                m_hasPicture = true;
                m_pictureDefinition = control;
                m_pictureHeight = control->getKindWord2();
                break;
            case 9:
                m_editDefinition = control;
                requestedWidth = control->getKindWord0();
                m_boxHeight = control->getKindWord1();
                m_feature = control->getFeatureIdWithContext(getFeatures());
                // An unbound box keeps the string kind set in the constructor, since there is no
                // feature to ask.
                if (!isNoFeature()) m_valueKind = m_featureServices->GetFeature(m_feature)->GetFeatureRefType();
                break;
            default:
                break;
        }
    }
    // The label and the box stack, while the picture stands beside them, so the larger height
    // wins: a box of 12 with a label needs 21, and a picture of 24 raises that to 24. The width
    // may be -1, which means that the box takes the width of its column.
    setSize(requestedWidth, std::max(m_boxHeight + (m_hasLabel ? kEditLabelHeight : 0), m_pictureHeight));
}

// The node may be null, and callers test it before use.
std::unique_ptr<CapabilitiesNode> UIEditMolecule::capabilities() {
    return m_featureServices->GetFeature(m_feature)->GetCapabilities();
}

// Gives the stored value as the box would show it, or an empty text when there is none. A
// dimension appears in whole thousandths of a millimetre, so 25.4 mm reads "25400".
CZString UIEditMolecule::currentText() {
    if (isNoFeature()) return CZString();
    switch (m_valueKind) {
        case FeatureRef::FEATURE_REF_INTEGER_FEATURE: {
            int value = 0;
            return m_featureServices->GetIntegerFeature(m_feature).GetValue(value) ? EditDecimal(value) : CZString();
        }
        case FeatureRef::FEATURE_REF_DIMENSION_FEATURE: {
            Dimension value;
            return m_featureServices->GetDimensionFeature(m_feature).GetValue(value)
                       ? EditDecimal(EditThousandths(value))
                       : CZString();
        }
        case FeatureRef::FEATURE_REF_BYTES_FEATURE: {
            ByteBuffer value;
            return m_featureServices->GetBytesFeature(m_feature).GetValue(value)
                       ? value.getAsStringValueFromAnsiBuffer()
                       : CZString();
        }
        default: {
            CZString value;
            return m_featureServices->GetStringFeature(m_feature).GetValue(value) ? value : CZString();
        }
    }
}

void UIEditMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    // One id is allocated and the others are counted from it: the box takes base, the label base +
    // 1 and the picture base + 2.
    const int base = m_idAllocator->allocateId(m_feature.GetFeatureId().GetFeatureEnum(), kEditMoleculeType, 0, 0);
    const int width = m_columnWidth > 0 ? m_columnWidth : m_width;
    const HINSTANCE textModule = TextResourceLoader::GetInstance();
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == 9 && m_edit == nullptr) {
            const unsigned options = static_cast<unsigned>(control->getKindWord4());
            LONG style = control->getKindWord3();
            // Without ES_AUTOHSCROLL a single-line edit control stops taking characters once its
            // visible width is full. Multi-line boxes keep the style of the definition.
            if ((style & ES_MULTILINE) == 0) style |= ES_AUTOHSCROLL;
            // Every passcode box hides what is typed, a new passcode too.
            if ((options & kPassword) != 0) style |= ES_PASSWORD;
            int limit = control->getKindWord2();
            CZString characters = control->getTextAtWord5();
            const int fieldNumber = m_feature.GetFeatureId().GetFeatureEnum();
            // Bytes features get their limit and character set through the helper, string features
            // from their string capability. For the other kinds the definition's own words are
            // used as they are.
            if (m_valueKind == FeatureRef::FEATURE_REF_BYTES_FEATURE) {
                UIFeatureValueHelper helper(*m_featureServices);
                bool applies = false;
                if (limit == kEditLimitFromModel) limit = helper.getMaxCharacters(fieldNumber, applies);
                if ((options & kCharactersFromModel) != 0) characters = helper.getSupportedCharacters(fieldNumber);
            } else if (m_valueKind == FeatureRef::FEATURE_REF_STRING_FEATURE && !isNoFeature() &&
                       (limit == kEditLimitFromModel || (options & kCharactersFromModel) != 0)) {
                std::unique_ptr<const StringCapability> strings =
                    m_featureServices->GetStringFeature(m_feature).GetStringCapabilities();
                if (strings) {
                    if (limit == kEditLimitFromModel) limit = strings->GetMaxCharacters();
                    if ((options & kCharactersFromModel) != 0) characters = strings->GetSupportedCharacters();
                }
            }
            HFONT boxFont = font;
            const char16_t* face = control->getWideStringAtWord6();
            if (face != nullptr && face[0] != 0) {
                LOGFONTW description{};
                // Starts from the page font's description, so size and weight stay and just the
                // face changes. If the description cannot be read or the font cannot be created,
                // the box uses the page font.
                if (GetObjectW(font, sizeof description, &description) != 0) {
                    size_t length = 0;
                    while (length < kEditFaceCharacters && face[length] != 0) ++length;
                    // Clearing the whole name first leaves a terminator behind the copied
                    // characters and nothing of the old name.
                    std::fill(std::begin(description.lfFaceName), std::end(description.lfFaceName), WCHAR(0));
                    std::copy(face, face + length, description.lfFaceName);
                    m_faceFont = CreateFontIndirectW(&description);
                    if (m_faceFont != nullptr) boxFont = m_faceFont;
                }
            }
            const int boxWidth = control->getKindWord0() == -1 ? width : control->getKindWord0();
            m_edit = new UIEditControl(dialog, base, *m_services, boxFont,
                                       POINT{m_x, m_y + (m_hasLabel ? kEditLabelHeight : 0)},
                                       SIZE{boxWidth, control->getKindWord1()}, true, style, options, limit,
                                       characters, (options & kCompleteStyle) == 0);
            if (control->getTooltipId() != 0 && toolTips != nullptr) {
                toolTips->AddToolAndTipMessage(m_edit->getHwnd(), textModule, EditTextNumber(control->getTooltipId()));
            }
            // Kept for handleMessage, which then writes on each EN_UPDATE instead of waiting for
            // the focus to leave.
            m_commitOnChange = (options & kCommitOnChange) != 0;
            if ((options & UIEditControl::kNumeric) != 0 && m_valueKind == FeatureRef::FEATURE_REF_INTEGER_FEATURE &&
                !isNoFeature()) {
                std::unique_ptr<const RangeCapability> range =
                    m_featureServices->GetIntegerFeature(m_feature).GetRangeCapabilities();
                // A feature without a range capability, or with one that holds no values, sets no
                // bounds on the box.
                if (range && range->GetNumberOfValues() != 0) {
                    const RangeOfInteger bounds = range->GetLargestAndSmallestRangeValues();
                    m_edit->setRange(bounds.GetLowerBound(), bounds.GetUpperBound());
                }
            }
            // Can be called at this point because m_edit is set; before that the function returns
            // at once.
            fillFromDataModel();
        } else if (control->getType() == 12 && m_label == nullptr) {
            m_label = new UITextControl(dialog, base + 1, *m_services, font, boldFont, POINT{m_x, m_y},
                                        SIZE{width, 8}, true, 0);
            m_label->boldText(control->isBold());
            m_label->ITextControl::setText(control->getLabel());
        } else if (control->getType() == 17 && m_picture == nullptr) {
            const int pictureWidth = control->getKindWord1();
            // The picture lies to the left of the molecule's position, with 4 units between: at x
            // 60 a picture 16 wide starts at 40.
            m_picture = new UIImageControl(dialog, base + 2, *m_services, font, POINT{m_x - pictureWidth - 4, m_y},
                                           SIZE{pictureWidth, control->getKindWord2()}, true, false, false);
            // The same word decides in handleMessage whether a click on the picture runs its
            // action, so the special cursor appears just on pictures that react.
            if (control->getKindWord8() != 0) m_picture->setCursor(control->getKindRecord().word(36));
            if (control->getTooltipId() != 0 && toolTips != nullptr) {
                toolTips->AddToolAndTipMessage(m_picture->getHwnd(), textModule,
                                               EditTextNumber(control->getTooltipId()));
            }
            if (const uint32_t* item = control->getItem(0)) {
                m_picture->setImage(GetUIDllModuleHandle(), control->getKindWord0(), static_cast<int>(*item));
            }
        }
    }
    if (!isNoFeature()) {
        std::unique_ptr<CapabilitiesNode> node = capabilities();
        // A state-only feature stays editable even though its capabilities say read-only.
        if (node && node->IsReadOnly() && !node->IsStateOnlyFeature()) setReadOnly(true);
    }
}

UIControl* UIEditMolecule::getMainControl() { return m_edit; }

void UIEditMolecule::setTextLimit(int count) {
    if (m_edit != nullptr) m_edit->setTextLimit(count);
}

// Brings the box up to date with the stored value. A number that cannot be read leaves the box as
// it is, while a missing string or bytes value empties it.
void UIEditMolecule::fillFromDataModel() {
    if (isNoFeature() || m_edit == nullptr) return;
    switch (m_valueKind) {
        case FeatureRef::FEATURE_REF_INTEGER_FEATURE:
        case FeatureRef::FEATURE_REF_DIMENSION_FEATURE: {
            int value = 0;
            if (m_valueKind == FeatureRef::FEATURE_REF_INTEGER_FEATURE) {
                if (!m_featureServices->GetIntegerFeature(m_feature).GetValue(value)) return;
            } else {
                Dimension length;
                if (!m_featureServices->GetDimensionFeature(m_feature).GetValue(length)) return;
                value = EditThousandths(length);
            }
            const bool empty = m_edit->getText().IsEmpty();
            // Leaves the box alone when it already shows the number, because setting the text
            // again would put the caret back to the start while the user types. An empty box is
            // not compared, so a stored number is still filled in.
            if (!empty && m_edit->getValue(false) == value) return;
            if (value == kEditNoneValue) {
                if (!empty) m_edit->clearText();
            } else if ((m_edit->getFlags() & UIEditControl::kNumeric) != 0) {
                m_edit->setNumericText(value, false);
            } else {
                m_edit->setText(EditDecimal(value));
            }
            return;
        }
        default: {
            // Strings and bytes (read as ANSI text); no value empties the box.
            const CZString text = currentText();
            // Equal text is not set again, for the same reason as with numbers.
            if (text != m_edit->getText()) {
                if (text.IsEmpty()) {
                    m_edit->clearText();
                } else {
                    m_edit->setText(text);
                }
            }
            return;
        }
    }
}

// Runs when the focus leaves, on each change if the definition asks for it, and from
// commitPendingInput. The text is taken from the box as it stands, so callers have to make sure
// first that the box may be written.
void UIEditMolecule::writeToDataModel() {
    if (isNoFeature() || m_edit == nullptr) return;
    const CZString text = m_edit->getText();
    switch (m_valueKind) {
        case FeatureRef::FEATURE_REF_INTEGER_FEATURE:
        case FeatureRef::FEATURE_REF_DIMENSION_FEATURE: {
            // An empty box over "none" leaves it none: no number was entered.
            if (text.IsEmpty()) {
                // No stored value gives an empty text and a stored none gives "5001"; in both
                // cases nothing is written. Over another stored number the empty box goes on to
                // getValue.
                const CZString stored = currentText();
                if (stored.IsEmpty() || stored == EditDecimal(kEditNoneValue)) return;
            }
            const int value = m_edit->getValue(true);
            if (m_valueKind == FeatureRef::FEATURE_REF_INTEGER_FEATURE) {
                m_dataUpdater->setIntegerValue(m_feature, value);
            } else {
                // The reverse of EditThousandths: 25400 in the box is stored as 25.4 mm.
                m_dataUpdater->setDimensionValue(m_feature,
                                                 Dimension(static_cast<double>(value), Dimension::THOUSANDTHS_OF_MILLIMETERS));
            }
            return;
        }
        case FeatureRef::FEATURE_REF_BYTES_FEATURE: {
            ByteBuffer stored;
            // Compares in the same ANSI reading that filled the box, so leaving an unchanged box
            // does not write the bytes again.
            if (m_featureServices->GetBytesFeature(m_feature).GetValue(stored) &&
                stored.getAsStringValueFromAnsiBuffer() == text) {
                return;
            }
            ByteBuffer bytes;
            bytes.appendAscii(text);
            m_dataUpdater->setBytesValue(m_feature, bytes);
            return;
        }
        default:
            m_dataUpdater->setStringValue(m_feature, text, true);
            return;
    }
}

bool UIEditMolecule::handleMessage(const _UIWindowsMessage& message) {
    // The control sees the message before the molecule does. Its answer is kept for the last line
    // and does not stop the command handling below.
    const bool controlHandled = m_edit != nullptr && m_edit->handleMessage(message);
    if (message.message == WM_COMMAND) {
        const int id = LOWORD(message.wParam);
        const int code = HIWORD(message.wParam);
        if (m_edit != nullptr && id == m_edit->getId()) {
            switch (code) {
                case EN_KILLFOCUS:
                    writeToDataModel();
                    return true;
                case EN_UPDATE:
                    // The value is written before the event goes out, so whoever reacts to it
                    // finds the new value in the data model. Without commit on change the event is
                    // still sent, since validate looks at the text in the box.
                    if (m_commitOnChange) writeToDataModel();
                    m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_VALIDATE, nullptr);
                    return true;
                case EN_SETFOCUS:
                case EN_ERRSPACE:
                case EN_MAXTEXT:
                    return true;
                default:
                    handleCommonMessage(message, m_edit);
                    return true;
            }
        }
        // For a static control, codes 0 and 1 are a click and a double click. m_pictureDefinition
        // cannot be null here, because a picture is made just from a definition that
        // readDefinition has recorded.
        if (m_picture != nullptr && id == m_picture->getId() && (code == 0 || code == 1) &&
            m_pictureDefinition->getKindWord8() != 0) {
            UIPictureAction::Run(*m_pictureDefinition, UIPictureAction::kEditPicture, *m_eventProcessor, getFeatures(),
                                 message.hwnd);
            return true;
        }
    }
    // handleCommonMessage stands first so that it also runs when the edit control has already
    // handled the message.
    return handleCommonMessage(message, m_edit) || controlHandled;
}

bool UIEditMolecule::hasSideImage() { return m_hasPicture; }

void UIEditMolecule::setPosition(int x, int y) {
    // Taken before the base class stores the new position; afterwards the difference would be zero
    // and the controls would stay behind. A move from (10, 5) to (25, 5) shifts each control by
    // (15, 0). Before initialize there are no controls, and the stored position is used when they
    // are made.
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    if (m_edit != nullptr) m_edit->move(offset, false);
    if (m_label != nullptr) m_label->UIControl::move(offset, false);
    if (m_picture != nullptr) m_picture->move(offset, false);
    if (m_infoButton != nullptr) m_infoButton->move(offset, false);
}

// Just a visible, required and blank box can fail. It still passes when its feature is disabled,
// since the user cannot fill it then. An unbound box, or one whose feature gives no capabilities,
// has no such excuse.
bool UIEditMolecule::validate() {
    if (!m_shown || m_hiddenByState || m_edit == nullptr) return true;
    if ((m_edit->getFlags() & UIEditControl::kRequired) == 0) return true;
    if (!EditIsBlank(m_edit->getText())) return true;
    if (isNoFeature()) return false;
    std::unique_ptr<CapabilitiesNode> node = capabilities();
    return node && node->GetInterpretedState().IsDisabled();
}

void UIEditMolecule::commitPendingInput() {
    // A disabled box may have been emptied by refreshState, and writing it would replace the
    // stored value with that empty text.
    if (m_readOnly || isNoFeature()) return;
    std::unique_ptr<CapabilitiesNode> node = capabilities();
    if (node && node->GetInterpretedState().IsDisabled()) return;
    writeToDataModel();
}

// The password feature is observed under its full path, through item 0 of the save information,
// while other features are observed as they are. Registration and removal both take the setting
// from here, so they name the same one.
FeatureIdWithContext UIEditMolecule::watchedSetting() const {
    if (m_feature.GetFeatureId().GetFeatureEnum() != FeatureIds::kSavePassword) return m_feature;
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(FeatureIds::kJobSaveDisposition));
    path.PushFeature(FeatureId(FeatureIds::kSaveInfo), ListOfValuesItemId(0));
    path.PushFeature(FeatureId(FeatureIds::kSavePassword));
    return path;
}

void UIEditMolecule::registerForNotifications() {
    if (!isNoFeature() && !m_registered) {
        // SETTINGS_ANY lets changes of the current values and of the capabilities both arrive;
        // ProcessNotification tells them apart.
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), watchedSetting(),
                                            kEditOrderKey);
        m_registered = true;
    }
    // Done on each call, also when the observer is already registered, to catch up with changes
    // that came while nobody was listening.
    fillFromDataModel();
    refreshState();
}

void UIEditMolecule::unregisterForNotifications() {
    // May be called repeatedly or without a registration, as the destructor does.
    if (!m_registered) return;
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), watchedSetting(),
                                          kEditOrderKey);
    m_registered = false;
}

void UIEditMolecule::ProcessNotification(const INotification& notification, unsigned) {
    bool fill = false;
    bool state = false;
    // First looks through the changes and just notes what is needed, so a notification with many
    // changes fills the box and refreshes the state at most once each.
    UIMoleculeNotices::ForEachFeatureChange(notification, [&](const FeatureChangeNotification& change) {
        fill = fill || UIMoleculeNotices::IsChange(change, DataModelIds::SETTINGS_CURRENT, DataModelIds::FEAT_CHANGE_ANY);
        state = state || UIMoleculeNotices::IsChange(change, DataModelIds::SETTINGS_CAPABILITIES,
                                                     DataModelIds::FEAT_CHANGE_STATE_CHANGED);
    });
    if (fill) fillFromDataModel();
    if (state) refreshState();
}

void UIEditMolecule::refreshState() {
    if (!isNoFeature()) {
        std::unique_ptr<CapabilitiesNode> node = capabilities();
        const InterpretedState state =
            node ? node->GetInterpretedState() : InterpretedState(false, CZString(), CZString());
        const bool enabled = !m_readOnly && !state.IsDisabled();
        if (m_label != nullptr) m_label->UIControl::setEnable(enabled);
        updateInfoButton(m_feature, state, m_label);
        if (m_edit != nullptr) {
            // An enabled box, and a disabled one whose state does not ask for clearing, shows the
            // stored value. A disabled box whose state asks for clearing is emptied. The clear
            // setting and the text are settled before setEnable is called.
            if (enabled || !state.IsCleared()) {
                m_edit->setClearOnDisable(false);
                fillFromDataModel();
            } else {
                m_edit->setClearOnDisable(true);
                m_edit->clearText();
            }
            m_edit->setEnable(enabled);
        }
        if (m_picture != nullptr) {
            m_picture->setEnable(enabled);
            InvalidateRect(m_picture->getHwnd(), nullptr, TRUE);
        }
        // Kept apart from m_shown, so that the holder's wish and the feature's state do not
        // overwrite each other.
        m_hiddenByState = state.IsHidden();
        showControls();
    }
    // Sent for unbound boxes too. A state change can turn a failing box into a valid one, because
    // validate lets disabled and hidden boxes pass.
    m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_VALIDATE, nullptr);
}

int UIEditMolecule::getAvailability() {
    // An unbound box has no feature that could be supported. In a composite its 2 neither hides
    // the group nor makes it count by itself.
    if (isNoFeature()) return 2;
    return m_featureServices->IsFeatureSupported(m_feature, true) ? 1 : 0;
}

void UIEditMolecule::setShow(bool show) {
    m_shown = show;
    showControls();
}

void UIEditMolecule::showControls() {
    // Both conditions must hold: setShow(true) does not reveal a box hidden by its state, and a
    // state that is no longer hidden does not reveal one that the holder has switched off.
    const bool visible = m_shown && !m_hiddenByState;
    if (m_label != nullptr) m_label->UIControl::setShow(visible);
    if (m_picture != nullptr) m_picture->setShow(visible);
    if (m_edit != nullptr) m_edit->setShow(visible);
    UIMolecule::setShow(visible);
}

void UIEditMolecule::setFocus() {
    if (m_edit == nullptr) return;
    SetFocus(m_edit->getHwnd());
    // The range 0 to -1 selects the whole text, so typing replaces it.
    SendMessageW(m_edit->getHwnd(), EM_SETSEL, 0, -1);
}

void UIEditMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs, std::set<DialogId>&) {
    if (!isNoFeature()) settings.InsertSetting(m_feature);
    // A picture whose word 10 is not zero names a dialog, which is reported together with the
    // box's own feature.
    if (m_pictureDefinition != nullptr && m_pictureDefinition->getKindWord10() != 0) {
        dialogs.insert(m_pictureDefinition->getKindWord10());
    }
}
