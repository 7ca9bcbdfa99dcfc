#include "uicomponent/molecules/UIEditableListMolecule.h"

#include <algorithm>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/datalayer/UIFeatureValueHelper.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/molecules/UIImageMolecule.h"
#include "uicomponent/molecules/UIImageRequester.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/framework/UIMoleculeNotices.h"
#include "uicomponent/datalayer/UIOptionFeatureState.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "datamodel/datamodeldll/capabilities/StringCapability.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/controls/WinEdit.h"
#include "platform/gdi/WinPaint.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr int kListMoleculeNumber = 13;
constexpr unsigned kListFeatureOrderKey = 26017;
constexpr unsigned kListEventOrderKey = 26022;
constexpr int kListLabelHeight = 9;
constexpr int kListButtonWidth = 10;
constexpr int kListLimitFromModel = -2;
constexpr int kListLaunchMenu = 12;
constexpr int kListFirstTypedValue = 10146;
constexpr DataModelIds::tagValueEnum kListNone = ValueIds::kAny_Unspecified;
constexpr int kListGifImage = 103;
constexpr unsigned kListCharactersFromModel = 1U << 11;
constexpr unsigned kListCommitOnChange = 1U << 20;

FeatureIdWithContext ListNumbered(int feature) {
    return FeatureIdWithContext(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
}

// The saved job's name: 202 / 203 item 0 / 65.
FeatureIdWithContext ListSaveNamePath() {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(FeatureIds::kJobSaveDisposition));
    path.PushFeature(FeatureId(FeatureIds::kSaveInfo), ListOfValuesItemId(0));
    path.PushFeature(FeatureId(FeatureIds::kSaveName));
    return path;
}

bool ListIsBlank(const CZString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] != u' ') return false;
    }
    return true;
}

CZString ListDecimal(int value) {
    CZString text;
    text.Format(u"%d", value);
    return text;
}

// What the box shows of an option feature's value: its words as the lists
// show them (the product's text, else the display string); empty for none.
CZString ListValueText(FeatureServices& features, const UIDataDrivenStringGenerator* strings,
                       const FeatureIdWithContext& feature) {
    ValueId value;
    if (!features.GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return CZString();
    if (value.GetValueEnum() == kListNone) return CZString();
    return UIOptionFeatureState::valueText(features, strings, value);
}
}  // namespace

UIEditableListMolecule::UIEditableListMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_edit(nullptr),
      m_label(nullptr),
      m_picture(nullptr),
      m_button(nullptr),
      m_editDefinition(nullptr),
      m_labelDefinition(nullptr),
      m_listDefinition(nullptr),
      m_pictureDefinition(nullptr),
      m_buttonDefinition(nullptr),
      m_feature(ListNumbered(DataModelIds::FEATURE_ANY)),
      m_listFeature(ListNumbered(DataModelIds::FEATURE_ANY)),
      m_linkedFeature(ListNumbered(DataModelIds::FEATURE_ANY)),
      m_valueKind(FeatureRef::FEATURE_REF_OPTION_FEATURE),
      m_buttonAction(0),
      m_buttonWidth(kListButtonWidth),
      m_buttonHeight(0),
      m_boxHeight(0),
      m_hasLabel(false),
      m_hasPicture(false),
      m_hasButton(false),
      m_bitmapButton(false),
      m_shown(true),
      m_hiddenByState(false),
      m_commitOnChange(false),
      m_registered(false) {
    readDefinition();
    // For the molecule's life, with or without a feature.
    for (DataModelIds::EventEnum event : {DataModelIds::EVENT_DRIVER_UI_MAIN_OK, DataModelIds::EVENT_DRIVER_UI_MAIN_APPLY,
                                          DataModelIds::EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_OK}) {
        m_featureServices->RegisterObserver(*this, EventId(event), kListEventOrderKey);
    }
}

UIEditableListMolecule::~UIEditableListMolecule() {
    unregisterForNotifications();
    for (DataModelIds::EventEnum event : {DataModelIds::EVENT_DRIVER_UI_MAIN_OK, DataModelIds::EVENT_DRIVER_UI_MAIN_APPLY,
                                          DataModelIds::EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_OK}) {
        m_featureServices->UnregisterObserver(*this, EventId(event), kListEventOrderKey);
    }
    delete m_edit;
    delete m_label;
    delete m_picture;
    delete m_button;
}

UIMolecule* UIEditableListMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIEditableListMolecule(init);
}

bool UIEditableListMolecule::isNoFeature() const {
    return m_feature.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_ANY;
}

bool UIEditableListMolecule::hasListFeature() const {
    return m_listDefinition != nullptr && m_listDefinition->getKindWord1() != DataModelIds::FEATURE_ANY;
}

void UIEditableListMolecule::readDefinition() {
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
                break;
            case 9:
                m_editDefinition = control;
                requestedWidth = control->getKindWord0();
                m_boxHeight = control->getKindWord1();
                m_feature = control->getFeatureIdWithContext(getFeatures());
                if (!isNoFeature()) {
                    m_valueKind = m_featureServices->GetFeature(m_feature)->GetFeatureRefType();
                    if (m_valueKind == FeatureRef::FEATURE_REF_OPTION_FEATURE) {
                        m_optionState = std::make_unique<UIOptionFeatureState>(*m_featureServices, m_feature);
                    }
                }
                break;
            case 21:
                m_listDefinition = control;
                if (hasListFeature()) {
                    m_listFeature = UIData::makeDataModelFeatureContext(control->getKindWord1(), getFeatures());
                }
                break;
            case 14:
                m_hasButton = true;
                m_buttonDefinition = control;
                break;
            case 15: {
                m_hasButton = true;
                m_bitmapButton = true;
                m_buttonDefinition = control;
                m_buttonWidth = control->getBitmapButtonWidth();
                m_buttonHeight = control->getBitmapButtonHeight();
                if (HBITMAP bitmap = LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(control->getKindWord0()))) {
                    BITMAP shape{};
                    if (GetObjectW(bitmap, sizeof shape, &shape) != 0) {
                        m_buttonWidth = shape.bmWidth;
                        m_buttonHeight = shape.bmHeight;
                    }
                    DeleteObject(bitmap);
                }
                break;
            }
            default:
                break;
        }
    }
    setSize(requestedWidth, m_boxHeight + (m_hasLabel ? kListLabelHeight : 0));
}

bool UIEditableListMolecule::showsPlaceholderCue() {
    return m_edit != nullptr && m_valueKind != FeatureRef::FEATURE_REF_INTEGER_FEATURE &&
           m_valueKind != FeatureRef::FEATURE_REF_STRING_FEATURE && !isNoFeature() && !placeholder().IsEmpty();
}

CZString UIEditableListMolecule::placeholder() {
    if (m_listDefinition == nullptr) return CZString();
    if (m_listDefinition->getStringKind() != 0) return m_stringGenerator->getFamilyText(getFeatures());
    return m_listDefinition->getTextAtWord3();
}

void UIEditableListMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    const int base = m_idAllocator->allocateId(m_feature.GetFeatureId().GetFeatureEnum(), kListMoleculeNumber, 0, 0);
    const int width = m_columnWidth > 0 ? m_columnWidth : m_width;
    const int boxTop = m_y + (m_hasLabel ? kListLabelHeight : 0);
    const HINSTANCE textModule = TextResourceLoader::GetInstance();
    const ListOfFeaturesRef features = getFeatures();
    for (const UIControlData* control : m_definition->getControls()) {
        const int tooltip = control->getTooltipId();
        switch (control->getType()) {
            case 9: {
                if (m_edit != nullptr) break;
                const unsigned options = static_cast<unsigned>(control->getKindWord4());
                const int number = m_feature.GetFeatureId().GetFeatureEnum();
                int limit = control->getKindWord2();
                CZString characters = control->getTextAtWord5();
                const bool modelCharacters = (options & kListCharactersFromModel) != 0;
                if (m_valueKind == FeatureRef::FEATURE_REF_BYTES_FEATURE) {
                    UIFeatureValueHelper helper(*m_featureServices);
                    bool applies = false;
                    if (limit == kListLimitFromModel) limit = helper.getMaxCharacters(number, applies);
                    if (modelCharacters) characters = helper.getSupportedCharacters(number);
                } else if (!isNoFeature()) {
                    // The string capabilities that state the box's length and characters.
                    const bool strings = m_valueKind == FeatureRef::FEATURE_REF_STRING_FEATURE;
                    const bool named =
                        m_valueKind == FeatureRef::FEATURE_REF_OPTION_FEATURE &&
                        (number == FeatureIds::kZdrvUiSaveName || number == FeatureIds::kZdrvPrivUiJobName);
                    if (limit == kListLimitFromModel && (strings || named)) {
                        const FeatureIdWithContext of = strings                                 ? m_feature
                                                        : number == FeatureIds::kZdrvUiSaveName ? ListSaveNamePath()
                                                                                                : ListNumbered(78);
                        if (auto capability = m_featureServices->GetStringFeature(of).GetStringCapabilities()) {
                            limit = capability->GetMaxCharacters();
                        }
                    }
                    if (modelCharacters && (strings || named)) {
                        const FeatureIdWithContext of = strings ? m_feature : ListSaveNamePath();
                        if (auto capability = m_featureServices->GetStringFeature(of).GetStringCapabilities()) {
                            characters = capability->GetSupportedCharacters();
                        }
                    }
                }
                int boxWidth = control->getKindWord0();
                if (boxWidth == -1) boxWidth = width - (m_hasButton ? m_buttonWidth : 0);
                m_edit = new UIEditControl(dialog, base, *m_services, font, POINT{m_x, boxTop},
                                           SIZE{boxWidth, control->getKindWord1()}, true,
                                           control->getKindWord3() | ES_AUTOHSCROLL, options, limit, characters, true);
                if (tooltip != 0 && toolTips != nullptr) {
                    toolTips->AddToolAndTipMessage(m_edit->getHwnd(), textModule,
                                                   reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(tooltip)));
                }
                m_commitOnChange = (options & kListCommitOnChange) != 0;
                // A box without a value shows the placeholder as its cue,
                // never as a text that could pass for a value.
                if (showsPlaceholderCue())
                    SendMessageW(m_edit->getHwnd(), EM_SETCUEBANNER, TRUE,
                                 reinterpret_cast<LPARAM>(placeholder().c_str()));
                fillFromDataModel();
                break;
            }
            case 12:
                if (m_label != nullptr) break;
                m_label = new UITextControl(dialog, base + 1, *m_services, font, boldFont, POINT{m_x, m_y},
                                            SIZE{width, 8}, true, 0);
                m_label->boldText(control->isBold());
                m_label->ITextControl::setText(control->getLabel());
                break;
            case 14: {
                if (m_button != nullptr) break;
                m_buttonAction = control->getKindWord1();
                const ListOfFeaturesRef context =
                    m_listDefinition != nullptr && m_listDefinition->getKindByte17() != 0 ? m_featureServices->GetFeatures()
                                                                                         : features;
                m_linkedFeature = control->getLinkedFeatureIdWithContext(context);
                auto* button = new UIButtonControl(dialog, base + 3, *m_services, font,
                                                   POINT{m_x + width - m_buttonWidth, boxTop},
                                                   SIZE{m_buttonWidth, m_boxHeight}, true, false);
                button->setButtonDisplayName(control->getCaption());
                m_button = button;
                break;
            }
            case 15: {
                if (m_button != nullptr) break;
                m_buttonAction = control->getKindRecord().word(20);
                const ListOfFeaturesRef context =
                    m_listDefinition != nullptr && m_listDefinition->getKindByte17() != 0 ? m_featureServices->GetFeatures()
                                                                                         : features;
                m_linkedFeature = control->getSecondaryFeatureIdWithContext(context);
                m_button = new UIBitmapButtonControl(dialog, base + 4, *m_services, font, control->getKindWord0(),
                                                     control->getKindWord1(), POINT{m_x + width - m_buttonWidth, boxTop},
                                                     SIZE{m_buttonWidth, m_buttonHeight}, true);
                break;
            }
            case 17: {
                if (m_picture != nullptr) break;
                const int pictureWidth = control->getKindWord1();
                m_picture = new UIImageControl(dialog, base + 2, *m_services, font, POINT{m_x - pictureWidth - 4, m_y},
                                               SIZE{pictureWidth, control->getKindWord2()}, true, false, false);
                if (control->getKindWord8() != 0) m_picture->setCursor(control->getKindRecord().word(36));
                if (tooltip != 0 && toolTips != nullptr) {
                    toolTips->AddToolAndTipMessage(m_picture->getHwnd(), textModule,
                                                   reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(tooltip)));
                }
                if (const uint32_t* item = control->getItem(0)) {
                    m_picture->setImage(GetUIDllModuleHandle(), control->getKindWord0(), static_cast<int>(*item));
                }
                break;
            }
            default:
                break;
        }
    }
    if (!isNoFeature()) {
        bool readOnly = false, disabled = false, cleared = false, hidden = false;
        if (readState(readOnly, disabled, cleared, hidden, nullptr) && readOnly) setReadOnly(true);
    }
}

UIControl* UIEditableListMolecule::getMainControl() { return m_edit; }

bool UIEditableListMolecule::readState(bool& readOnly, bool& disabled, bool& cleared, bool& hidden,
                                       InterpretedState* state) {
    const CapabilitiesNode* node = nullptr;
    std::unique_ptr<CapabilitiesNode> owned;
    if (m_optionState) {
        m_optionState->readCapability();
        node = m_optionState->getCapability();
    } else {
        owned = m_featureServices->GetFeature(m_feature)->GetCapabilities();
        node = owned.get();
    }
    if (node == nullptr) return false;
    const InterpretedState& interpreted = node->GetInterpretedState();
    readOnly = node->IsReadOnly() && !node->IsStateOnlyFeature();
    disabled = interpreted.IsDisabled();
    cleared = interpreted.IsCleared();
    hidden = interpreted.IsHidden();
    if (state != nullptr) *state = interpreted;
    return true;
}

void UIEditableListMolecule::fillFromDataModel() {
    if (isNoFeature() || m_edit == nullptr) return;
    const CZString now = m_edit->getText();
    switch (m_valueKind) {
        case FeatureRef::FEATURE_REF_INTEGER_FEATURE: {
            int value = 0;
            if (!m_featureServices->GetIntegerFeature(m_feature).GetValue(value)) break;
            if ((m_edit->getFlags() & UIEditControl::kNumeric) != 0) {
                m_edit->setNumericText(value, false);
            } else if (now != ListDecimal(value)) {
                m_edit->setText(ListDecimal(value));
            }
            break;
        }
        case FeatureRef::FEATURE_REF_STRING_FEATURE: {
            CZString value;
            if (m_featureServices->GetStringFeature(m_feature).GetValue(value)) {
                if (value != now) m_edit->setText(value);
            } else if (!now.IsEmpty()) {
                m_edit->clearText();
            }
            break;
        }
        default: {
            const CZString text = ListValueText(*m_featureServices, m_stringGenerator, m_feature);
            if (text.IsEmpty() && !now.IsEmpty()) {
                m_edit->clearText();
            } else if (text != now) {
                m_edit->setText(text);
            }
            break;
        }
    }
    updatePicture();
}

void UIEditableListMolecule::updatePicture() {
    // Word 5 of the picture names the image kind the requester chooses by.
    if (m_picture == nullptr || m_pictureDefinition->getKindRecord().word(20) == 0) return;
    UIImageMolecule::PictureSource* source = UIImageMolecule::getPictureSource();
    if (source == nullptr && m_productData == nullptr) return;
    if (const int id = source != nullptr ? source->requestImage(*m_pictureDefinition, getFeatures())
                                         : UIImageRequester().requestImage(m_pictureDefinition, *m_featureServices,
                                                                           getFeatures(), *m_productData)) {
        m_picture->setImage(GetUIDllModuleHandle(), kListGifImage, id);
    }
}

void UIEditableListMolecule::writeToDataModel(bool resetList) {
    if (isNoFeature() || m_edit == nullptr) return;
    const CZString text = m_edit->getText();
    switch (m_valueKind) {
        case FeatureRef::FEATURE_REF_INTEGER_FEATURE:
            m_dataUpdater->setIntegerValue(m_feature, m_edit->getValue(true));
            break;
        case FeatureRef::FEATURE_REF_STRING_FEATURE:
            if (text != placeholder()) m_dataUpdater->setStringValue(m_feature, text, true);
            break;
        default: {
            if (text == placeholder()) break;
            const CZString shown = ListValueText(*m_featureServices, m_stringGenerator, m_feature);
            // An empty box over a feature without a value changes nothing.
            if (text.IsEmpty() && shown.IsEmpty()) break;
            if (text.IsEmpty()) {
                // An emptied box is no name: the feature holds none.
                m_dataUpdater->setOptionValue(m_feature, kListNone);
            } else if (text != shown) {
                // The words of an offered value name that value; any other
                // text is a name of its own.
                const DataModelIds::tagValueEnum offered = offeredValueShowing(text);
                if (offered != kListNone) {
                    m_dataUpdater->setOptionValue(m_feature, offered);
                } else {
                    m_dataUpdater->setOptionValueByName(m_feature, text);
                }
            }
            break;
        }
    }
    // A list that holds no chosen entry is reset already: a none written over
    // it would be a change of the job's settings the user never made.
    if (resetList && hasListFeature() && !ListValueText(*m_featureServices, m_stringGenerator, m_listFeature).IsEmpty())
        m_dataUpdater->setOptionValue(m_listFeature, kListNone);
}

DataModelIds::tagValueEnum UIEditableListMolecule::offeredValueShowing(const CZString& text) {
    if (!m_optionState) return kListNone;
    m_optionState->readCapability();
    const OptionCapability* capability = m_optionState->getCapability();
    if (capability == nullptr) return kListNone;
    for (int i = 0; i < capability->GetNumberOfValues(); ++i) {
        const ValueId& value = capability->GetOptionWithState(static_cast<unsigned>(i)).GetValueId();
        if (value.GetValueEnum() != kListNone &&
            UIOptionFeatureState::valueText(*m_featureServices, m_stringGenerator, value) == text)
            return value.GetValueEnum();
    }
    return kListNone;
}

void UIEditableListMolecule::takeListEntry() {
    if (m_edit == nullptr) return;
    const CZString entry = ListValueText(*m_featureServices, m_stringGenerator, m_listFeature);
    if (entry.IsEmpty()) return;
    m_edit->setText(entry);
    writeToDataModel(false);
    updatePicture();
}

void UIEditableListMolecule::commitPendingInput() { writeToDataModel(true); }

bool UIEditableListMolecule::validate() {
    if (m_edit == nullptr) return true;
    if (!isNoFeature()) {
        bool readOnly = false, disabled = false, cleared = false, hidden = false;
        if (readState(readOnly, disabled, cleared, hidden, nullptr) && disabled) return true;
    }
    const CZString text = m_edit->getText();
    if ((m_edit->getFlags() & UIEditControl::kRequired) != 0 && ListIsBlank(text)) return false;
    if (m_listDefinition != nullptr && m_listDefinition->getKindByte8() == 0 &&
        (text == placeholder() || (text.IsEmpty() && showsPlaceholderCue())))
        return false;
    return true;
}

bool UIEditableListMolecule::handleMessage(const _UIWindowsMessage& message) {
    const bool controlHandled = m_edit != nullptr && m_edit->handleMessage(message);
    if (message.message == WM_COMMAND) {
        const int id = LOWORD(message.wParam);
        const int code = HIWORD(message.wParam);
        if (m_edit != nullptr && id == m_edit->getId()) {
            switch (code) {
                case EN_SETFOCUS:
                case EN_ERRSPACE:
                case EN_MAXTEXT:
                    return true;
                case EN_KILLFOCUS:
                    writeToDataModel(true);
                    return true;
                case EN_UPDATE:
                    if (m_commitOnChange) writeToDataModel(true);
                    m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_VALIDATE, nullptr);
                    return true;
                default:
                    break;
            }
        } else if (m_button != nullptr && id == m_button->getId() && code == BN_CLICKED) {
            if (m_buttonAction == kListLaunchMenu) {
                m_eventProcessor->notifyDataModel(kButtonLaunchMenu, m_linkedFeature, message.hwnd);
            }
            return true;
        } else if (m_picture != nullptr && id == m_picture->getId() && (code == 0 || code == 1) &&
                   m_pictureDefinition->getKindWord8() != 0) {
            return true;
        }
    }
    if (handleCommonMessage(message, m_edit)) return true;
    return (m_button != nullptr && handleCommonMessage(message, m_button)) || controlHandled;
}

bool UIEditableListMolecule::hasSideImage() { return m_hasPicture; }

void UIEditableListMolecule::setPosition(int x, int y) {
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    for (UIControl* control : {static_cast<UIControl*>(m_edit), static_cast<UIControl*>(m_label),
                               static_cast<UIControl*>(m_picture), m_button,
                               static_cast<UIControl*>(m_infoButton)}) {
        if (control != nullptr) control->move(offset, false);
    }
}

void UIEditableListMolecule::registerForNotifications() {
    if (!m_registered) {
        for (DataModelIds::EventEnum event :
             {DataModelIds::EVENT_DRIVER_UI_SET_TO_UNSPECIFIED, DataModelIds::EVENT_DRIVER_UI_EDITABLE_LIST_SPECIAL}) {
            m_featureServices->RegisterObserver(*this, EventId(event), kListEventOrderKey);
        }
        if (!isNoFeature()) {
            m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_feature,
                                                kListFeatureOrderKey);
        }
        if (hasListFeature()) {
            m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                                m_listFeature, kListFeatureOrderKey);
        }
        m_registered = true;
    }
    if (m_listDefinition != nullptr && m_listDefinition->getKindByte16() != 0 && m_optionState) {
        ValueId value;
        if (m_featureServices->GetOptionFeature(m_feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT) &&
            value.GetValueEnum() < kListFirstTypedValue && value.GetValueEnum() != kListNone) {
            m_featureServices->GetOptionFeature(m_feature).SetValue(ValueId(kListNone));
        }
    }
    fillFromDataModel();
    refreshState();
}

void UIEditableListMolecule::unregisterForNotifications() {
    if (!m_registered) return;
    for (DataModelIds::EventEnum event :
         {DataModelIds::EVENT_DRIVER_UI_SET_TO_UNSPECIFIED, DataModelIds::EVENT_DRIVER_UI_EDITABLE_LIST_SPECIAL}) {
        m_featureServices->UnregisterObserver(*this, EventId(event), kListEventOrderKey);
    }
    if (!isNoFeature()) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_feature,
                                              kListFeatureOrderKey);
    }
    if (hasListFeature()) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), m_listFeature,
                                              kListFeatureOrderKey);
    }
    m_registered = false;
}

void UIEditableListMolecule::setUnspecified() {
    if (!isNoFeature()) {
        if (m_valueKind == FeatureRef::FEATURE_REF_OPTION_FEATURE) {
            m_dataUpdater->setOptionValue(m_feature, kListNone);
        } else {
            m_featureServices->GetFeature(m_feature)->SetIsSpecified(false);
        }
    }
    if (hasListFeature()) m_dataUpdater->setOptionValue(m_listFeature, kListNone);
}

void UIEditableListMolecule::ProcessNotification(const INotification& notification, unsigned) {
    bool fill = false, entry = false, state = false;
    UIMoleculeNotices::ForEach(notification, [&](const INotification& one) {
        if (const auto* event = dynamic_cast<const EventNotification*>(&one)) {
            const DataModelIds::EventEnum id = event->GetEventId().GetEventEnum();
            if (id == DataModelIds::EVENT_DRIVER_UI_MAIN_OK || id == DataModelIds::EVENT_DRIVER_UI_MAIN_APPLY ||
                id == DataModelIds::EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_OK) {
                m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_UPDATE_MRU, m_feature, nullptr);
                return;
            }
            const auto* named = dynamic_cast<const EventWithFeatureNotification*>(event);
            if (named == nullptr || !(named->GetFeatureIdWithContext() == m_feature)) return;
            if (id == DataModelIds::EVENT_DRIVER_UI_SET_TO_UNSPECIFIED) {
                setUnspecified();
            } else if (id == DataModelIds::EVENT_DRIVER_UI_EDITABLE_LIST_SPECIAL && m_edit != nullptr &&
                       event->GetParam() != nullptr) {
                m_edit->setText(TextResourceLoader::LoadStringW(*static_cast<const UINT*>(event->GetParam())));
            }
            return;
        }
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&one);
        if (change == nullptr) return;
        if (UIMoleculeNotices::IsChange(*change, DataModelIds::SETTINGS_CAPABILITIES,
                                        DataModelIds::FEAT_CHANGE_STATE_CHANGED)) {
            state = true;
            return;
        }
        if (!UIMoleculeNotices::IsChange(*change, DataModelIds::SETTINGS_CURRENT, DataModelIds::FEAT_CHANGE_ANY)) return;
        const SettingIdWithContext* registered = change->GetOriginallyRegisteredSetting();
        const SettingIdWithContext& setting = registered != nullptr ? *registered : change->GetSettingIdWithContext();
        if (hasListFeature() && setting == m_listFeature) {
            entry = true;
        } else if (setting == m_feature) {
            fill = true;
        }
    });
    if (fill) fillFromDataModel();
    if (entry) takeListEntry();
    if (state) refreshState();
}

void UIEditableListMolecule::refreshState() {
    if (!isNoFeature()) {
        bool readOnly = false, disabled = false, cleared = false, hidden = false;
        InterpretedState state(false, CZString(), CZString());
        if (readState(readOnly, disabled, cleared, hidden, &state)) {
            const bool enabled = !m_readOnly && !disabled;
            if (m_label != nullptr) m_label->UIControl::setEnable(enabled);
            updateInfoButton(m_feature, state, m_label);
            if (m_edit != nullptr) {
                m_edit->setClearOnDisable(!enabled && cleared);
                m_edit->setEnable(enabled);
            }
            if (m_picture != nullptr) {
                m_picture->setEnable(enabled);
                InvalidateRect(m_picture->getHwnd(), nullptr, TRUE);
            }
            if (m_button != nullptr) m_button->setEnable(enabled);
            m_hiddenByState = hidden;
            showControls();
        }
    }
    m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_VALIDATE, nullptr);
}

int UIEditableListMolecule::getAvailability() {
    if (isNoFeature()) return 1;
    bool readOnly = false, disabled = false, cleared = false, hidden = false;
    if (readState(readOnly, disabled, cleared, hidden, nullptr) && hidden) return 0;
    return m_featureServices->IsFeatureSupported(m_feature, true) ? 1 : 0;
}

void UIEditableListMolecule::setShow(bool show) {
    m_shown = show;
    showControls();
}

void UIEditableListMolecule::showControls() {
    const bool visible = m_shown && !m_hiddenByState;
    if (m_label != nullptr) m_label->UIControl::setShow(visible);
    if (m_picture != nullptr) m_picture->setShow(visible);
    if (m_edit != nullptr) m_edit->setShow(visible);
    if (m_button != nullptr) m_button->setShow(visible);
    UIMolecule::setShow(visible);
}

void UIEditableListMolecule::setFocus() {
    if (m_edit == nullptr) return;
    SetFocus(m_edit->getHwnd());
    SendMessageW(m_edit->getHwnd(), EM_SETSEL, 0, -1);
}

void UIEditableListMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                               std::set<DialogId>&) {
    if (!isNoFeature()) settings.InsertSetting(m_feature);
    if (m_pictureDefinition != nullptr && m_pictureDefinition->getKindWord10() != 0) {
        dialogs.insert(m_pictureDefinition->getKindWord10());
    }
}
