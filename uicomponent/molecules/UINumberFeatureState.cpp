#include "uicomponent/molecules/UINumberFeatureState.h"

#include <algorithm>
#include <climits>

#include "uicomponent/controls/UICheckBoxControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/controls/UIToolTips.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/observermanager/NotificationBundle.h"

UINumberFeatureState::UINumberFeatureState(FeatureServices& services, const FeatureIdWithContext& feature)
    : m_specified(true) {
    if (IsNoFeature(feature)) return;
    std::unique_ptr<FeatureRef> reference = services.GetFeature(feature);
    if (!reference) return;
    m_capabilities = reference->GetCapabilities();
    m_specified = reference->IsSpecified();
}

UINumberFeatureState::~UINumberFeatureState() = default;

bool UINumberFeatureState::IsNoFeature(const FeatureIdWithContext& feature) {
    return feature.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_ANY;
}

void UINumberFeatureState::AddTip(UIToolTips* tips, HWND control, int textNumber) {
    if (tips == nullptr || control == nullptr || textNumber == 0) return;
    tips->AddToolAndTipMessage(control, nullptr, MAKEINTRESOURCEW(textNumber));
}

bool UINumberFeatureState::isReadOnly() const {
    return m_capabilities && m_capabilities->IsReadOnly() && !m_capabilities->IsStateOnlyFeature();
}

bool UINumberFeatureState::isRequired() const { return m_capabilities && m_capabilities->IsRequired(); }

bool UINumberFeatureState::isDisabled() const {
    return m_capabilities && m_capabilities->GetInterpretedState().IsDisabled();
}

bool UINumberFeatureState::isHidden() const {
    return m_capabilities && m_capabilities->GetInterpretedState().IsHidden();
}

bool UINumberFeatureState::isCleared() const {
    return m_capabilities && m_capabilities->GetInterpretedState().IsCleared();
}

const InterpretedState* UINumberFeatureState::getInterpretedState() const {
    return m_capabilities ? &m_capabilities->GetInterpretedState() : nullptr;
}

std::vector<const FeatureChangeNotification*> UINumberFeatureState::FeatureChanges(const INotification& notification) {
    std::vector<const FeatureChangeNotification*> changes;
    if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
            if (const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext())) {
                changes.push_back(change);
            }
        }
    } else if (const auto* change = dynamic_cast<const FeatureChangeNotification*>(&notification)) {
        changes.push_back(change);
    }
    return changes;
}

bool UINumberFeatureState::HasChange(const INotification& notification, int instance, int change,
                                     const FeatureIdWithContext* feature) {
    for (const FeatureChangeNotification* one : FeatureChanges(notification)) {
        if (one->GetSettingsInstanceId().GetSettingsEnum() != instance) continue;
        if (feature != nullptr && !(one->GetSettingIdWithContext() == *feature)) continue;
        if (change == 0 || one->GetFeatureChangeId().GetFeatureChangeEnum() == change) return true;
    }
    return false;
}

CZString UINumberFeatureState::LabelText(const UIControlData& text, UIDataDrivenStringGenerator* strings,
                                         const ListOfFeaturesRef& features) {
    if (text.getStringKind() != 0 && strings != nullptr) {
        return strings->generateString(features, text.getLabel(), text.getStringKind(), 0);
    }
    return text.getLabel();
}

UICheckBoxControl* UINumberFeatureState::MakeCheckBox(HWND dialog, int id, UIServices& services, HFONT font,
                                                      HFONT boldFont, POINT at, SIZE size,
                                                      const UIControlData& check, UIDataDrivenStringGenerator* strings,
                                                      const ListOfFeaturesRef& features, UIToolTips* tips) {
    auto* box = new UICheckBoxControl(dialog, id, services, font, boldFont, at, size, true, false);
    const CZString label = check.getKindRecord().text(4);
    const CZString caption = check.getStringKind() != 0 && strings != nullptr
                                 ? strings->generateString(features, label, check.getStringKind(), 0)
                                 : label;
    box->setCaption(caption);
    if (tips != nullptr) {
        tips->AddToolTipAndTruncatedLabel(6, box->getHwnd(), static_cast<ULONG_PTR>(check.getTooltipId()),
                                          box->getTextAreaSize(), caption, font);
    }
    return box;
}

bool UINumberFeatureState::DeclaredIntegerRange(FeatureServices& services, const FeatureIdWithContext& feature,
                                                int& lower, int& upper) {
    if (IsNoFeature(feature)) return false;
    std::unique_ptr<const RangeCapability> range = services.GetIntegerFeature(feature).GetRangeCapabilities();
    if (!range || range->GetNumberOfValues() == 0) return false;
    const RangeOfInteger bounds = range->GetLargestAndSmallestRangeValues();
    if (bounds.GetLowerBound() == INT_MIN && bounds.GetUpperBound() == INT_MAX) return false;
    lower = bounds.GetLowerBound();
    upper = bounds.GetUpperBound();
    return true;
}

int UINumberFeatureState::HeldStep(FeatureServices& services, const FeatureIdWithContext& feature, int from, int to) {
    if (IsNoFeature(feature) || to == from) return to;
    std::unique_ptr<const RangeCapability> range = services.GetIntegerFeature(feature).GetRangeCapabilities();
    if (!range || range->GetNumberOfValues() == 0) return to;
    const bool up = to > from;
    bool found = false;
    int landing = from;
    for (unsigned i = 0; i < range->GetNumberOfValues(); ++i) {
        const RangeOfInteger held = range->GetRangeValueByIndex(i);
        const int lower = std::min(held.GetLowerBound(), held.GetUpperBound());
        const int upper = std::max(held.GetLowerBound(), held.GetUpperBound());
        if (lower <= to && to <= upper) return to;
        // The value of this range nearest to the step's target, beyond it.
        if (up ? upper < to : lower > to) continue;
        const int nearest = up ? lower : upper;
        if (!found || (up ? nearest < landing : nearest > landing)) landing = nearest;
        found = true;
    }
    return found ? landing : from;
}
