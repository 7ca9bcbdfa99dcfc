#include "uicomponent/molecules/UIRangeOfIntegerMolecule.h"

#include <algorithm>
#include <cstdlib>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/controls/UICheckBoxControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/controls/UITextControl.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"

namespace {
constexpr unsigned kRangeOrderKey = 26017;
constexpr int kRangeMoleculeNumber = 29;
constexpr int kRangeColumnOffset = 20;
constexpr int kRangeColumnWidth = 40;
constexpr int kRangeColumnGap = 5;
constexpr int kRangeThirdTextWidth = 120;
constexpr int kRangeCheckSpacing = 5;

FeatureIdWithContext RangeWildcard() {
    FeatureIdWithContext feature;
    feature.PushFeature(FeatureId(DataModelIds::FEATURE_ANY));
    return feature;
}

int RangeDigits(long long value) {
    int digits = 1;
    for (value = std::llabs(value); value >= 10; value /= 10) ++digits;
    return digits;
}
}  // namespace

UIRangeOfIntegerMolecule::UIRangeOfIntegerMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_lower(nullptr),
      m_upper(nullptr),
      m_texts{nullptr, nullptr, nullptr},
      m_check(nullptr),
      m_lowerDefinition(nullptr),
      m_upperDefinition(nullptr),
      m_textDefinitions{nullptr, nullptr, nullptr},
      m_checkDefinition(nullptr),
      m_rangeFeature(RangeWildcard()),
      m_enabledFeature(RangeWildcard()),
      m_lowFeature(RangeWildcard()),
      m_highFeature(RangeWildcard()),
      m_committing(false) {
    readDefinition();
}

UIRangeOfIntegerMolecule::~UIRangeOfIntegerMolecule() {
    delete m_lower;
    delete m_upper;
    for (UITextControl* text : m_texts) delete text;
    delete m_check;
}

UIMolecule* UIRangeOfIntegerMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIRangeOfIntegerMolecule(init);
}

void UIRangeOfIntegerMolecule::readDefinition() {
    size_t texts = 0;
    for (const UIControlData* control : m_definition->getControls()) {
        switch (control->getType()) {
            case 12:
                m_textDefinitions[std::min<size_t>(texts++, 2)] = control;
                break;
            case 9:
                if (m_lowerDefinition == nullptr) {
                    m_lowerDefinition = control;
                    m_lowFeature = control->getFeatureIdWithContext(getFeatures());
                } else if (m_upperDefinition == nullptr) {
                    m_upperDefinition = control;
                    m_highFeature = control->getFeatureIdWithContext(getFeatures());
                }
                break;
            case 6:
                m_checkDefinition = control;
                m_enabledFeature = control->getFeatureIdWithContext(getFeatures());
                break;
            case 24:
                m_rangeFeature = control->getFeatureIdWithContext(getFeatures());
                break;
            default:
                break;
        }
    }
    int height = m_lowerDefinition != nullptr ? m_lowerDefinition->getKindWord1() : 0;
    if (m_textDefinitions[0] != nullptr) height += 9;
    if (m_checkDefinition != nullptr) height += 15;
    setSize(-1, height);
}

void UIRangeOfIntegerMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    const int x0 = m_x;
    int y = m_y;
    const int base =
        m_idAllocator->allocateId(m_rangeFeature.GetFeatureId().GetFeatureEnum(), kRangeMoleculeNumber, 0, 0);
    const int placement = m_checkDefinition != nullptr ? m_checkDefinition->getKindWord4() : 0;
    if (placement >= 6) y += 15;
    const auto [lo, hi] = bounds();
    const int limit = RangeDigits(std::max(std::llabs(static_cast<long long>(lo)), std::llabs(static_cast<long long>(hi)))) +
                      (lo < 0 || hi < 0 ? 1 : 0);
    const int columns[2] = {x0 + kRangeColumnOffset, x0 + kRangeColumnOffset + kRangeColumnWidth + kRangeColumnGap};
    for (int i = 0; i < 2; ++i) {
        if (const UIControlData* text = m_textDefinitions[i]) {
            m_texts[i] = new UITextControl(dialog, base + 2 + i, *m_services, font, boldFont, POINT{columns[i], y},
                                           SIZE{kRangeColumnWidth, 8}, true, text->getKindWord3());
            m_texts[i]->boldText(text->isBold());
            m_texts[i]->ITextControl::setText(UINumberFeatureState::LabelText(*text, m_stringGenerator, m_features));
        }
    }
    if (m_texts[0] != nullptr || m_texts[1] != nullptr) y += 9;
    const UIControlData* boxes[2] = {m_lowerDefinition, m_upperDefinition};
    UIEditControl** made[2] = {&m_lower, &m_upper};
    for (int i = 0; i < 2; ++i) {
        if (boxes[i] == nullptr) continue;
        *made[i] = new UIEditControl(dialog, base + i, *m_services, font, POINT{columns[i], y},
                                     SIZE{kRangeColumnWidth, 11}, true, boxes[i]->getKindWord3() | ES_AUTOHSCROLL,
                                     static_cast<DWORD>(boxes[i]->getKindWord4()), limit, boxes[i]->getTextAtWord5(),
                                     true);
        (*made[i])->setRange(lo, hi);
        UINumberFeatureState::AddTip(toolTips, (*made[i])->getHwnd(), boxes[i]->getTooltipId());
    }
    if (const UIControlData* text = m_textDefinitions[2]) {
        const int x = columns[1] + kRangeColumnWidth + kRangeColumnGap;
        m_texts[2] = new UITextControl(dialog, base + 4, *m_services, font, boldFont, POINT{x, y},
                                       SIZE{kRangeThirdTextWidth, 8}, true, text->getKindWord3());
        m_texts[2]->boldText(text->isBold());
        m_texts[2]->ITextControl::setText(UINumberFeatureState::LabelText(*text, m_stringGenerator, m_features));
    }
    if (m_checkDefinition != nullptr) {
        const POINT at = placement >= 6 ? POINT{m_x, m_y} : POINT{x0, y + 11 + kRangeCheckSpacing};
        m_check = UINumberFeatureState::MakeCheckBox(dialog, base + 5, *m_services, font, boldFont, at,
                                                     SIZE{m_width, 10}, *m_checkDefinition, m_stringGenerator,
                                                     m_features, toolTips);
    }
}

void UIRangeOfIntegerMolecule::setPosition(int x, int y) {
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    for (UIControl* control : {static_cast<UIControl*>(m_lower), static_cast<UIControl*>(m_upper),
                               static_cast<UIControl*>(m_texts[0]), static_cast<UIControl*>(m_texts[1]),
                               static_cast<UIControl*>(m_texts[2]), static_cast<UIControl*>(m_check)}) {
        if (control != nullptr) control->move(offset, false);
    }
}

int UIRangeOfIntegerMolecule::getAvailability() {
    return m_featureServices->IsFeatureSupported(m_rangeFeature, true) ? 1 : 0;
}

void UIRangeOfIntegerMolecule::setShow(bool show) {
    for (UIControl* control : {static_cast<UIControl*>(m_lower), static_cast<UIControl*>(m_upper),
                               static_cast<UIControl*>(m_texts[0]), static_cast<UIControl*>(m_texts[1]),
                               static_cast<UIControl*>(m_texts[2]), static_cast<UIControl*>(m_check)}) {
        if (control != nullptr) control->setShow(show);
    }
    UIMolecule::setShow(show);
}

void UIRangeOfIntegerMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>&,
                                                 std::set<DialogId>&) {
    for (const FeatureIdWithContext* feature : {&m_rangeFeature, &m_enabledFeature, &m_lowFeature, &m_highFeature}) {
        if (!UINumberFeatureState::IsNoFeature(*feature)) settings.InsertSetting(*feature);
    }
}

void UIRangeOfIntegerMolecule::enableValueControls(bool enabled) {
    for (UIControl* control : {static_cast<UIControl*>(m_lower), static_cast<UIControl*>(m_upper),
                               static_cast<UIControl*>(m_texts[0]), static_cast<UIControl*>(m_texts[1]),
                               static_cast<UIControl*>(m_texts[2])}) {
        if (control != nullptr) control->setEnable(enabled);
    }
}

std::pair<int, int> UIRangeOfIntegerMolecule::bounds() const {
    int lo = 0, hi = 0;
    if (!UINumberFeatureState::IsNoFeature(m_rangeFeature)) {
        if (std::unique_ptr<const RangeCapability> range =
                m_featureServices->GetRangeFeature(m_rangeFeature).GetRangeCapabilities()) {
            const RangeOfInteger stated = range->GetLargestAndSmallestRangeValues();
            lo = stated.GetLowerBound();
            hi = stated.GetUpperBound();
        }
    }
    return {lo, hi};
}

void UIRangeOfIntegerMolecule::refreshFromRange() {
    if (UINumberFeatureState::IsNoFeature(m_rangeFeature)) return;
    int low = 0, high = 0;
    const bool hasValue = m_featureServices->GetRangeFeature(m_rangeFeature).GetValue(low, high);
    // The helper features' own change notices would write the boxes' old
    // text back over them.
    const bool wasCommitting = m_committing;
    m_committing = true;
    if (!UINumberFeatureState::IsNoFeature(m_enabledFeature)) {
        m_featureServices->GetBooleanFeature(m_enabledFeature).SetValue(hasValue);
    }
    if (!UINumberFeatureState::IsNoFeature(m_lowFeature)) m_featureServices->GetIntegerFeature(m_lowFeature).SetValue(low);
    if (!UINumberFeatureState::IsNoFeature(m_highFeature)) {
        m_featureServices->GetIntegerFeature(m_highFeature).SetValue(high);
    }
    m_committing = wasCommitting;
    if (m_check != nullptr) m_check->setCheck(hasValue ? BST_CHECKED : BST_UNCHECKED);
    if (m_lower != nullptr) m_lower->setNumericText(low, true);
    if (m_upper != nullptr) m_upper->setNumericText(high, true);
    enableValueControls(hasValue);
}

void UIRangeOfIntegerMolecule::commitFromControls() {
    const bool wasCommitting = m_committing;
    m_committing = true;
    bool enabled = true;
    if (!UINumberFeatureState::IsNoFeature(m_enabledFeature) && m_check != nullptr) {
        enabled = m_check->getCheck() == BST_CHECKED;
        m_dataUpdater->setBooleanValue(m_enabledFeature, enabled);
    }
    if (m_lower != nullptr) m_dataUpdater->setIntegerValue(m_lowFeature, m_lower->getValue(false));
    if (m_upper != nullptr) m_dataUpdater->setIntegerValue(m_highFeature, m_upper->getValue(false));
    m_committing = wasCommitting;
    enableValueControls(enabled);
}

void UIRangeOfIntegerMolecule::commitPendingInput() {
    if (UINumberFeatureState::IsNoFeature(m_rangeFeature)) return;
    m_committing = true;
    commitFromControls();
    m_committing = true;
    int low = 0, high = 0;
    m_featureServices->GetIntegerFeature(m_lowFeature).GetValue(low);
    m_featureServices->GetIntegerFeature(m_highFeature).GetValue(high);
    m_dataUpdater->setRangeValue(m_rangeFeature, std::min(low, high), std::max(low, high));
    if (m_check != nullptr) {
        m_featureServices->GetRangeFeature(m_rangeFeature).SetIsSpecified(m_check->getCheck() == BST_CHECKED);
    }
    m_committing = false;
}

bool UIRangeOfIntegerMolecule::validate() {
    if (UINumberFeatureState::IsNoFeature(m_enabledFeature)) return true;
    bool on = false;
    m_featureServices->GetBooleanFeature(m_enabledFeature).GetValue(on);
    if (!on) return true;
    const bool empty = (m_lower != nullptr && m_lower->getText().IsEmpty()) ||
                       (m_upper != nullptr && m_upper->getText().IsEmpty());
    if (!empty) return true;
    return UINumberFeatureState(*m_featureServices, m_rangeFeature).isDisabled();
}

void UIRangeOfIntegerMolecule::refreshState() {
    if (UINumberFeatureState::IsNoFeature(m_rangeFeature)) return;
    const UINumberFeatureState state(*m_featureServices, m_rangeFeature);
    const bool enabled = state.isEnabled();
    if (m_texts[0] != nullptr) {
        m_texts[0]->UIControl::setEnable(enabled);
    }
    if (state.getInterpretedState() != nullptr) updateInfoButton(m_rangeFeature, *state.getInterpretedState(), m_texts[0]);
    for (UIControl* control : {static_cast<UIControl*>(m_check), static_cast<UIControl*>(m_lower),
                               static_cast<UIControl*>(m_upper), static_cast<UIControl*>(m_texts[1]),
                               static_cast<UIControl*>(m_texts[2])}) {
        if (control != nullptr) control->setEnable(enabled);
    }
    setShow(!state.isHidden());
}

bool UIRangeOfIntegerMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (m_lower != nullptr) m_lower->handleMessage(message);
    if (m_upper != nullptr) m_upper->handleMessage(message);
    if (message.message == WM_COMMAND) {
        const HWND from = reinterpret_cast<HWND>(message.lParam);
        const bool fromBox = (m_lower != nullptr && from == m_lower->getHwnd()) ||
                             (m_upper != nullptr && from == m_upper->getHwnd());
        if ((fromBox && HIWORD(message.wParam) == EN_KILLFOCUS) ||
            (m_check != nullptr && from == m_check->getHwnd() && HIWORD(message.wParam) == BN_CLICKED)) {
            commitFromControls();
            return true;
        }
    }
    const bool lower = handleCommonMessage(message, m_lower);
    const bool upper = handleCommonMessage(message, m_upper);
    return lower || upper;
}

void UIRangeOfIntegerMolecule::registerForNotifications() {
    if (UINumberFeatureState::IsNoFeature(m_rangeFeature)) return;
    m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_rangeFeature,
                                        kRangeOrderKey);
    for (const FeatureIdWithContext* feature : {&m_enabledFeature, &m_lowFeature, &m_highFeature}) {
        if (UINumberFeatureState::IsNoFeature(*feature)) continue;
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), *feature,
                                            kRangeOrderKey);
    }
    refreshState();
    refreshFromRange();
}

void UIRangeOfIntegerMolecule::unregisterForNotifications() {
    if (UINumberFeatureState::IsNoFeature(m_rangeFeature)) return;
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_rangeFeature,
                                          kRangeOrderKey);
    for (const FeatureIdWithContext* feature : {&m_enabledFeature, &m_lowFeature, &m_highFeature}) {
        if (UINumberFeatureState::IsNoFeature(*feature)) continue;
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), *feature,
                                              kRangeOrderKey);
    }
}

void UIRangeOfIntegerMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (m_committing) return;
    if (UINumberFeatureState::HasChange(notification, DataModelIds::SETTINGS_CURRENT, 0, &m_rangeFeature)) {
        refreshState();
        refreshFromRange();
    } else if (UINumberFeatureState::HasChange(notification, DataModelIds::SETTINGS_CURRENT, 0)) {
        commitFromControls();
    } else if (UINumberFeatureState::HasChange(notification, DataModelIds::SETTINGS_CAPABILITIES,
                                               DataModelIds::FEAT_CHANGE_STATE_CHANGED)) {
        refreshState();
    }
}
