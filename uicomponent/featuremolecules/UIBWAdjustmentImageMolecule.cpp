#include "uicomponent/featuremolecules/UIBWAdjustmentImageMolecule.h"

#include "uicomponent/featuremolecules/UIColorAdjustmentImageControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr unsigned kBWOrderKey = 26017;
constexpr int kBWFeatures[] = {FeatureIds::kAdjustLightness, FeatureIds::kAdjustBwDarknessValue,
                               FeatureIds::kAdjustContrast};
constexpr int kBWSample = 1512;
}  // namespace

UIBWAdjustmentImageMolecule::UIBWAdjustmentImageMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init), m_preview(nullptr), m_previewDefinition(nullptr), m_registered(false) {
    readDefinition();
}

UIBWAdjustmentImageMolecule::~UIBWAdjustmentImageMolecule() { delete m_preview; }

UIMolecule* UIBWAdjustmentImageMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIBWAdjustmentImageMolecule(init);
}

void UIBWAdjustmentImageMolecule::readDefinition() {
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == 28 && m_previewDefinition == nullptr) m_previewDefinition = control;
    }
    if (m_previewDefinition != nullptr) setSize(m_previewDefinition->getKindWord1(), m_previewDefinition->getKindWord2());
}

FeatureIdWithContext UIBWAdjustmentImageMolecule::member(int feature) const {
    FeatureIdWithContext path = m_features.GetFeatureIdWithContextRef();
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

bool UIBWAdjustmentImageMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (m_preview == nullptr) return false;
    if (message.message == WM_COMMAND && m_previewDefinition->getKindWord8() != 0 &&
        reinterpret_cast<HWND>(message.lParam) == m_preview->getHwnd()) {
        return false;
    }
    return handleCommonMessage(message, m_preview);
}

void UIBWAdjustmentImageMolecule::setPosition(int x, int y) {
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if ((offset.x != 0 || offset.y != 0) && m_preview != nullptr) m_preview->UIControl::move(offset, false);
}

void UIBWAdjustmentImageMolecule::initialize(HWND dialog, HFONT font, HFONT, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    const int base = m_idAllocator->allocateId(52, 66, -1, -1);
    if (m_previewDefinition == nullptr) return;
    auto upperOf = [this](int feature) {
        std::unique_ptr<const RangeCapability> range =
            m_featureServices->GetIntegerFeature(member(feature)).GetRangeCapabilities();
        return range && range->GetNumberOfValues() > 0 ? range->GetLargestAndSmallestRangeValues().GetUpperBound()
                                                       : 0;
    };
    int scale = 0;
    if (m_featureServices->IsFeatureSupported(member(FeatureIds::kAdjustLightness), true)) {
        scale = upperOf(FeatureIds::kAdjustLightness);
    } else if (m_featureServices->IsFeatureSupported(member(FeatureIds::kAdjustBwDarknessValue), true)) {
        scale = 10 * upperOf(FeatureIds::kAdjustBwDarknessValue);
    }
    // Neither supported: no factor is ever set; the control is given 1 so
    // that it divides by no 0.
    m_preview = new UIColorAdjustmentImageControl(
        dialog, base, *m_services, font, POINT{m_x, m_y},
        SIZE{m_previewDefinition->getKindWord1(), m_previewDefinition->getKindWord2()}, true, kBWSample,
        scale > 0 ? scale : 1);
    if (m_previewDefinition->getKindWord8() != 0) m_preview->setCursor(m_previewDefinition->getKindRecord().word(36));
    UINumberFeatureState::AddTip(m_toolTips, m_preview->getHwnd(), m_previewDefinition->getTooltipId());
}

void UIBWAdjustmentImageMolecule::applyAdjustment(int feature, bool redraw) {
    if (m_preview == nullptr) return;
    int value = 0;
    m_featureServices->GetIntegerFeature(member(feature)).GetValue(value);
    switch (feature) {
        case FeatureIds::kAdjustLightness: m_preview->setLightness(value, redraw); break;
        case FeatureIds::kAdjustContrast: m_preview->setContrast(value, redraw); break;
        case FeatureIds::kAdjustBwDarknessValue: m_preview->setLightness(10 * value, redraw); break;
        default: break;
    }
}

void UIBWAdjustmentImageMolecule::updateEnableState() {
    FeatureIdWithContext anchor;
    anchor.PushFeature(FeatureId(FeatureIds::kZdrvAnchorPoint));
    UINumberFeatureState state(*m_featureServices, anchor);
    if (m_preview != nullptr) m_preview->setEnable(!state.isDisabled());
    setShow(!state.isHidden());
}

void UIBWAdjustmentImageMolecule::setShow(bool show) {
    UIMolecule::setShow(show);
    if (m_preview != nullptr) m_preview->setShow(show);
}

int UIBWAdjustmentImageMolecule::getAvailability() { return 2; }

void UIBWAdjustmentImageMolecule::registerForNotifications() {
    if (!m_registered) {
        m_registered = true;
        for (int feature : kBWFeatures) {
            m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), member(feature),
                                                kBWOrderKey);
        }
    }
    if (m_preview != nullptr) {
        for (int feature : kBWFeatures) {
            if (m_featureServices->IsFeatureSupported(member(feature), true)) applyAdjustment(feature, false);
        }
        m_preview->setAdjustmentType(ValueIds::kUndefinedSourceRgbImages_MonochromeGrayscale, true);
    }
    updateEnableState();
}

void UIBWAdjustmentImageMolecule::unregisterForNotifications() {
    if (!m_registered) return;
    m_registered = false;
    for (int feature : kBWFeatures) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), member(feature),
                                              kBWOrderKey);
    }
}

void UIBWAdjustmentImageMolecule::ProcessNotification(const INotification& notification, unsigned) {
    for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        if (instance == DataModelIds::SETTINGS_CAPABILITIES &&
            change->GetFeatureChangeId().GetFeatureChangeEnum() == DataModelIds::FEAT_CHANGE_STATE_CHANGED) {
            updateEnableState();
            continue;
        }
        if (instance != DataModelIds::SETTINGS_CURRENT) continue;
        for (int feature : kBWFeatures) {
            if (change->GetSettingIdWithContext() == member(feature)) applyAdjustment(feature, true);
        }
    }
}
