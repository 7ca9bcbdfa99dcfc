#include "uicomponent/color/UIColorAdjustmentsMolecule.h"

#include <algorithm>
#include "uicomponent/framework/UIMoleculeNotices.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"

namespace {
constexpr unsigned kColorModeEventOrderKey = 26022;
constexpr int kAdjustmentsColorMode = 2272;     // "zdrv-priv-nl-color-mode"
constexpr int kAdjustmentsBasicMode = 20306;
constexpr int kAdjustmentsAdvancedMode = 20307;
}  // namespace

UIColorAdjustmentsMolecule::UIColorAdjustmentsMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init), m_basic(nullptr), m_advanced(nullptr) {
    readOwnDefinition();
}

UIMolecule* UIColorAdjustmentsMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIColorAdjustmentsMolecule(init);
}

void UIColorAdjustmentsMolecule::readOwnDefinition() {
    for (UIMolecule* child : getChildren()) {
        if (dynamic_cast<UICompositeMolecule*>(child) == nullptr) continue;
        if (m_basic == nullptr) {
            m_basic = child;
        } else if (m_advanced == nullptr) {
            m_advanced = child;
        }
    }
    int height = 0;
    for (UIMolecule* view : {m_basic, m_advanced}) {
        if (view != nullptr) height = std::max(height, view->getHeight());
    }
    setSize(getWidth(), height);
}

FeatureIdWithContext UIColorAdjustmentsMolecule::modeFeature() const {
    FeatureIdWithContext path = m_features.GetFeatureIdWithContextRef();
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(kAdjustmentsColorMode)));
    return path;
}

void UIColorAdjustmentsMolecule::setPosition(int x, int y) {
    UIMolecule::setPosition(x, y);
    for (UIMolecule* view : {m_basic, m_advanced}) {
        if (view != nullptr) view->setPosition(x, y);
    }
}

void UIColorAdjustmentsMolecule::place(int x, int y, int columnWidth) {
    UIMolecule::place(x, y, columnWidth);
    for (UIMolecule* view : {m_basic, m_advanced}) {
        if (view != nullptr) view->place(x, y, columnWidth);
    }
}

void UIColorAdjustmentsMolecule::registerForNotifications() {
    m_featureServices->RegisterObserver(*this, EventId(DataModelIds::EVENT_CHANGE_COLOR_MODE),
                                        kColorModeEventOrderKey);
    UICompositeMolecule::registerForNotifications();
    updateView();
}

void UIColorAdjustmentsMolecule::unregisterForNotifications() {
    m_featureServices->UnregisterObserver(*this, EventId(DataModelIds::EVENT_CHANGE_COLOR_MODE),
                                          kColorModeEventOrderKey);
    UICompositeMolecule::unregisterForNotifications();
}

void UIColorAdjustmentsMolecule::updateView() {
    bool basic = false;
    if (m_featureServices->IsFeatureSupported(modeFeature(), true)) {
        ValueId mode;
        m_featureServices->GetOptionFeature(modeFeature()).GetValue(mode, FeatureRef::UFAE_NO_ASSERT);
        basic = mode.GetValueEnum() == kAdjustmentsBasicMode;
    }
    // Hide first, so the two never show at once.
    UIMolecule* shown = basic ? m_basic : m_advanced;
    UIMolecule* hidden = basic ? m_advanced : m_basic;
    if (hidden != nullptr) hidden->setShow(false);
    if (shown != nullptr) shown->setShow(true);
}

void UIColorAdjustmentsMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    UIMoleculeNotices::ForEach(notification, [&](const INotification& one) {
        const auto* event = dynamic_cast<const EventNotification*>(&one);
        if (event == nullptr || event->GetEventId().GetEventEnum() != DataModelIds::EVENT_CHANGE_COLOR_MODE) return;
        ValueId mode;
        OptionFeatureRef feature = m_featureServices->GetOptionFeature(modeFeature());
        feature.GetValue(mode, FeatureRef::UFAE_NO_ASSERT);
        feature.SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(
            mode.GetValueEnum() == kAdjustmentsBasicMode ? kAdjustmentsAdvancedMode : kAdjustmentsBasicMode)));
        updateView();
    });
    UICompositeMolecule::ProcessNotification(notification, priority);
}
