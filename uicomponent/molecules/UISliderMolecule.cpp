#include "uicomponent/molecules/UISliderMolecule.h"

#include <algorithm>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/controls/UICheckBoxControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/controls/UISliderControl.h"
#include "uicomponent/controls/UITextControl.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinTrackbar.h"

namespace {
constexpr unsigned kSliderOrderKey = 26017;
constexpr int kSliderMoleculeNumber = 12;
constexpr int kSliderDefaultBoxWidth = 30;
}  // namespace

UISliderMolecule::UISliderMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_label(nullptr),
      m_slider(nullptr),
      m_box(nullptr),
      m_picture(nullptr),
      m_captions{nullptr, nullptr, nullptr},
      m_check(nullptr),
      m_labelDefinition(nullptr),
      m_sliderDefinition(nullptr),
      m_boxDefinition(nullptr),
      m_pictureDefinition(nullptr),
      m_captionDefinitions{nullptr, nullptr, nullptr},
      m_checkDefinition(nullptr),
      m_shown(true),
      m_enabled(true) {
    m_feature.PushFeature(FeatureId(DataModelIds::FEATURE_ANY));
    readDefinition();
}

UISliderMolecule::~UISliderMolecule() {
    delete m_label;
    delete m_slider;
    delete m_box;
    delete m_picture;
    for (UITextControl* caption : m_captions) delete caption;
    delete m_check;
}

UIMolecule* UISliderMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UISliderMolecule(init); }

void UISliderMolecule::readDefinition() {
    const std::vector<UIControlData*>& controls = m_definition->getControls();
    size_t captions = 0;
    for (size_t i = 0; i < controls.size(); ++i) {
        const UIControlData* control = controls[i];
        switch (control->getType()) {
            case 12:
                if (i == 0) {
                    m_labelDefinition = control;
                } else if (captions < 3) {
                    m_captionDefinitions[captions++] = control;
                }
                break;
            case 8:
                m_sliderDefinition = control;
                m_feature = control->getFeatureIdWithContext(getFeatures());
                break;
            case 9:
                m_boxDefinition = control;
                break;
            case 17:
                m_pictureDefinition = control;
                break;
            case 6:
                m_checkDefinition = control;
                break;
            default:
                break;
        }
    }
    int height = 12;
    if (m_labelDefinition != nullptr) height += m_labelDefinition->getKindWord2() + 1;
    if (m_pictureDefinition != nullptr) height += m_pictureDefinition->getKindWord2() + 1;
    if (m_captionDefinitions[0] != nullptr) height += m_captionDefinitions[0]->getKindWord2() + 1;
    if (m_checkDefinition != nullptr) {
        if (UINumberFeatureState(*m_featureServices, m_feature).isRequired()) {
            m_checkDefinition = nullptr;
        } else {
            height += 15;
        }
    }
    setSize(-1, height);
}

std::pair<int, int> UISliderMolecule::getRange() {
    int lower = 0, upper = 0;
    if (UINumberFeatureState::DeclaredIntegerRange(*m_featureServices, m_feature, lower, upper)) return {upper, lower};
    return m_sliderDefinition != nullptr
               ? std::make_pair(m_sliderDefinition->getKindWord1(), m_sliderDefinition->getKindWord0())
               : std::make_pair(0, 0);
}

void UISliderMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    const int x0 = m_x;
    int y = m_y;
    const int width = m_width;
    const int base = m_idAllocator->allocateId(m_feature.GetFeatureId().GetFeatureEnum(), kSliderMoleculeNumber, 0, 0);
    const int boxWidth = m_boxDefinition == nullptr              ? 0
                         : m_boxDefinition->getKindWord0() == -1 ? kSliderDefaultBoxWidth
                                                                 : m_boxDefinition->getKindWord0();
    const bool boxLeft = m_sliderDefinition != nullptr && m_sliderDefinition->getKindByte16() == 1;
    const int barX = boxLeft ? x0 + boxWidth : x0;
    if (m_labelDefinition != nullptr) {
        m_label = new UITextControl(dialog, base + 1, *m_services, font, boldFont, POINT{x0, y}, SIZE{width, 8}, true,
                                    m_labelDefinition->getKindWord3());
        m_label->boldText(m_labelDefinition->isBold());
        m_label->ITextControl::setText(m_labelDefinition->getLabel());
        y += 9;
    }
    if (m_sliderDefinition != nullptr) {
        const std::pair<int, int> range = getRange();
        m_slider = new UISliderControl(dialog, base, *m_services, font, POINT{barX, y}, SIZE{width - boxWidth, 12},
                                       true, range.second, range.first,
                                       static_cast<DWORD>(m_sliderDefinition->getKindRecord().word(20)));
        m_slider->setTicFrequency(m_sliderDefinition->getKindWord2());
        m_slider->setPageSize(m_sliderDefinition->getKindWord3());
        UINumberFeatureState::AddTip(toolTips, m_slider->getHwnd(), m_sliderDefinition->getTooltipId());
    }
    if (m_boxDefinition != nullptr) {
        m_box = new UIEditControl(dialog, base + 3, *m_services, font, POINT{x0, y}, SIZE{boxWidth, 11}, true,
                                  m_boxDefinition->getKindWord3() | ES_AUTOHSCROLL,
                                  static_cast<DWORD>(m_boxDefinition->getKindWord4()), m_boxDefinition->getKindWord2(),
                                  m_boxDefinition->getTextAtWord5(), true);
        UINumberFeatureState::AddTip(toolTips, m_box->getHwnd(), m_boxDefinition->getTooltipId());
        if (m_slider != nullptr) {
            m_slider->setBuddy(m_box->getHwnd(), boxLeft);
            int minimum = 0, maximum = 0;
            m_slider->getRange(minimum, maximum);
            m_box->setRange(minimum, maximum);
        }
    }
    y += 13;
    if (m_pictureDefinition != nullptr) {
        const int pictureWidth = m_pictureDefinition->getKindWord1();
        const int pictureHeight = m_pictureDefinition->getKindWord2();
        m_picture = new UIImageControl(dialog, base + 2, *m_services, font,
                                       POINT{barX + (width - pictureWidth - boxWidth) / 2, y},
                                       SIZE{pictureWidth, pictureHeight}, true, false, false);
        UINumberFeatureState::AddTip(toolTips, m_picture->getHwnd(), m_pictureDefinition->getTooltipId());
        if (const uint32_t* item = m_pictureDefinition->getItem(0)) {
            m_picture->setImage(GetUIDllModuleHandle(), m_pictureDefinition->getKindWord0(), static_cast<int>(*item));
        }
        y += pictureHeight + 1;
    }
    const int count = static_cast<int>(std::count_if(std::begin(m_captionDefinitions), std::end(m_captionDefinitions),
                                                     [](const UIControlData* caption) { return caption != nullptr; }));
    for (int i = 0; i < count; ++i) {
        const UIControlData& caption = *m_captionDefinitions[i];
        const int captionWidth = (width - boxWidth) / count;
        m_captions[i] = new UITextControl(dialog, base + 4 + i, *m_services, font, boldFont,
                                          POINT{barX + i * captionWidth, y}, SIZE{captionWidth, 12}, true,
                                          caption.getKindWord3());
        m_captions[i]->boldText(caption.isBold());
        m_captions[i]->ITextControl::setText(
            i == 0 ? UINumberFeatureState::LabelText(caption, m_stringGenerator, m_features) : caption.getLabel());
    }
    y += 9;
    if (m_checkDefinition != nullptr) {
        m_check = UINumberFeatureState::MakeCheckBox(dialog, base + 7, *m_services, font, boldFont, POINT{x0, y + 4},
                                                     SIZE{width, 10}, *m_checkDefinition, m_stringGenerator,
                                                     m_features, toolTips);
    }
    if (!UINumberFeatureState::IsNoFeature(m_feature)) {
        setReadOnly(UINumberFeatureState(*m_featureServices, m_feature).isReadOnly());
    }
}

void UISliderMolecule::setPosition(int x, int y) {
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    for (UIControl* control : {static_cast<UIControl*>(m_label), static_cast<UIControl*>(m_slider),
                               static_cast<UIControl*>(m_box), static_cast<UIControl*>(m_picture),
                               static_cast<UIControl*>(m_captions[0]), static_cast<UIControl*>(m_captions[1]),
                               static_cast<UIControl*>(m_captions[2]), static_cast<UIControl*>(m_check)}) {
        if (control != nullptr) control->move(offset, false);
    }
}

int UISliderMolecule::getAvailability() {
    if (UINumberFeatureState::IsNoFeature(m_feature)) return 2;
    return m_featureServices->IsFeatureSupported(m_feature, true) ? 1 : 0;
}

void UISliderMolecule::setShow(bool show) {
    m_shown = show;
    for (UIControl* control : {static_cast<UIControl*>(m_label), static_cast<UIControl*>(m_slider),
                               static_cast<UIControl*>(m_box), static_cast<UIControl*>(m_picture),
                               static_cast<UIControl*>(m_captions[0]), static_cast<UIControl*>(m_captions[1]),
                               static_cast<UIControl*>(m_captions[2]), static_cast<UIControl*>(m_check)}) {
        if (control != nullptr) control->setShow(show);
    }
    UIMolecule::setShow(show);
}

void UISliderMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>&, std::set<DialogId>&) {
    if (!UINumberFeatureState::IsNoFeature(m_feature)) settings.InsertSetting(m_feature);
}

void UISliderMolecule::commitFromSlider() {
    if (m_slider == nullptr || UINumberFeatureState::IsNoFeature(m_feature)) return;
    m_dataUpdater->setIntegerValue(m_feature, m_slider->getPosition());
    if (m_check != nullptr) {
        m_featureServices->GetIntegerFeature(m_feature).SetIsSpecified(m_check->getCheck() != BST_CHECKED);
    }
}

void UISliderMolecule::commitPendingInput() {
    if (m_box == nullptr || UINumberFeatureState::IsNoFeature(m_feature)) return;
    const int shown = m_box->getValue(true);
    int value = 0;
    if (m_featureServices->GetIntegerFeature(m_feature).GetValue(value) && value != shown) {
        m_dataUpdater->setIntegerValue(m_feature, shown);
    }
}

bool UISliderMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (m_box != nullptr) m_box->handleMessage(message);
    if (message.message == WM_COMMAND) {
        const HWND from = reinterpret_cast<HWND>(message.lParam);
        if (m_box != nullptr && m_slider != nullptr && from == m_box->getHwnd() &&
            HIWORD(message.wParam) == EN_KILLFOCUS) {
            m_slider->setPosition(m_box->getValue(true), true);
            commitFromSlider();
            return true;
        }
        if (m_check != nullptr && from == m_check->getHwnd() && HIWORD(message.wParam) == BN_CLICKED) {
            m_featureServices->GetIntegerFeature(m_feature).SetIsSpecified(m_check->getCheck() != BST_CHECKED);
            refreshValue();
            return true;
        }
    }
    if (message.message == WM_HSCROLL && m_slider != nullptr &&
        reinterpret_cast<HWND>(message.lParam) == m_slider->getHwnd()) {
        if (m_box != nullptr) m_box->setNumericText(m_slider->getPosition(), true);
        commitFromSlider();
        return true;
    }
    return handleCommonMessage(message, m_box);
}

void UISliderMolecule::enableValueControls(bool enabled) {
    for (UIControl* control : {static_cast<UIControl*>(m_label), static_cast<UIControl*>(m_box),
                               static_cast<UIControl*>(m_slider), static_cast<UIControl*>(m_captions[0]),
                               static_cast<UIControl*>(m_captions[1]), static_cast<UIControl*>(m_captions[2])}) {
        if (control != nullptr) control->setEnable(enabled);
    }
    if (m_picture != nullptr) {
        m_picture->setEnable(false);
        InvalidateRect(m_picture->getHwnd(), nullptr, TRUE);
    }
}

void UISliderMolecule::refreshValue() {
    if (UINumberFeatureState::IsNoFeature(m_feature)) return;
    int value = 0;
    const bool hasValue = m_featureServices->GetIntegerFeature(m_feature).GetValue(value);
    if (m_slider != nullptr) m_slider->setPosition(value, true);
    if (m_box != nullptr) m_box->setNumericText(value, false);
    if (m_check != nullptr) m_check->setCheck(hasValue ? BST_UNCHECKED : BST_CHECKED);
    if (m_enabled) enableValueControls(hasValue);
}

void UISliderMolecule::refreshState() {
    if (UINumberFeatureState::IsNoFeature(m_feature)) return;
    const UINumberFeatureState state(*m_featureServices, m_feature);
    m_enabled = !m_readOnly && state.isEnabled();
    if (m_label != nullptr) m_label->UIControl::setEnable(m_enabled);
    if (state.getInterpretedState() != nullptr) updateInfoButton(m_feature, *state.getInterpretedState(), m_label);
    enableValueControls(m_enabled);
    if (m_check != nullptr) m_check->setEnable(m_enabled);
    if (m_enabled) enableValueControls(state.isSpecified());
    const bool visible = !state.isHidden() && m_shown;
    for (UIControl* control : {static_cast<UIControl*>(m_label), static_cast<UIControl*>(m_slider),
                               static_cast<UIControl*>(m_box), static_cast<UIControl*>(m_picture),
                               static_cast<UIControl*>(m_captions[0]), static_cast<UIControl*>(m_captions[1]),
                               static_cast<UIControl*>(m_captions[2]), static_cast<UIControl*>(m_check)}) {
        if (control != nullptr) control->setShow(visible);
    }
}

void UISliderMolecule::registerForNotifications() {
    if (UINumberFeatureState::IsNoFeature(m_feature)) return;
    m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_feature,
                                        kSliderOrderKey);
    refreshState();
    refreshValue();
}

void UISliderMolecule::unregisterForNotifications() {
    if (UINumberFeatureState::IsNoFeature(m_feature)) return;
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_feature,
                                          kSliderOrderKey);
}

void UISliderMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (UINumberFeatureState::HasChange(notification, DataModelIds::SETTINGS_CURRENT, 0)) refreshValue();
    if (UINumberFeatureState::HasChange(notification, DataModelIds::SETTINGS_CAPABILITIES,
                                        DataModelIds::FEAT_CHANGE_STATE_CHANGED)) {
        refreshState();
    }
}
