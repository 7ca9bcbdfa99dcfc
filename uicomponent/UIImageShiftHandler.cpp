#include "uicomponent/UIImageShiftHandler.h"
#include <algorithm>
#include <memory>
#include <vector>
#include "datamodel/datamodeldll/DataModelIds.h"
#include "datamodel/datamodeldll/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "uicomponent/UIRuleHandler.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/Dimension.h"

using namespace DataModelIds;

namespace {
namespace imageshift {
constexpr int kRuleSides = 46;
constexpr int kRuleFrontX = 95;
constexpr int kRuleFrontY = 96;
constexpr int kRuleBackX = 97;
constexpr int kRuleBackY = 98;
constexpr int kRuleOptions = 431;
constexpr int kRuleUnspecified = 5001;
constexpr int kRuleOneSided = 5420;
constexpr int kRuleIndependent = 8170;
constexpr int kRuleMirrorX = 8171;
constexpr int kRuleMirrorY = 8172;
constexpr int kRuleMirrorBoth = 8173;
constexpr int kRuleMirrorXTandemY = 8174;
constexpr int kRuleMirrorYTandemX = 8175;
constexpr int kRuleTandemX = 8176;
constexpr int kRuleTandemY = 8177;
constexpr int kRuleTandemBoth = 8178;
// Shift changes from which a bundle with "sides" counts as a load.
constexpr int kRuleLoadShiftChanges = 5;

bool IsShiftFeature(int feature) { return feature >= kRuleFrontX && feature <= kRuleBackY; }

bool ShiftOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The setting's context: the job level (empty path) when it has none.
FeatureIdWithContext ShiftContextOf(const FeatureIdWithContext& setting) {
    std::unique_ptr<FeatureIdWithContext> context = setting.GetContext();
    return context ? *context : FeatureIdWithContext();
}

FeatureIdWithContext ShiftIn(const FeatureIdWithContext& context, int feature) {
    return UIRuleHandler::inside(context, feature);
}
}  // namespace imageshift
}  // namespace

using namespace imageshift;

UIImageShiftHandler::UIImageShiftHandler(FeatureServices* featureServices) : m_pFeatureServices(featureServices) {
    for (int feature : {kRuleOptions, kRuleFrontX, kRuleBackX, kRuleFrontY, kRuleBackY, kRuleSides})
        m_pFeatureServices->RegisterObserver(*this, SETTINGS_CURRENT, UIRuleHandler::anywhere(feature),
                                             OBSERVER_PRIORITY_FEATURE_SYNC);
}

UIImageShiftHandler::~UIImageShiftHandler() = default;

void UIImageShiftHandler::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    std::unique_ptr<FeatureIdWithContext> sides, option, shift;
    int shifts = 0;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change || change->GetSettingsInstanceId().GetSettingsEnum() != SETTINGS_CURRENT) continue;
        const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
        if (!setting) continue;
        const int feature = setting->GetFeatureId().GetFeatureEnum();
        if (feature == kRuleSides) {
            sides.reset(new FeatureIdWithContext(*setting));
        } else if (feature == kRuleOptions) {
            option.reset(new FeatureIdWithContext(*setting));
        } else if (IsShiftFeature(feature)) {
            ++shifts;
            shift.reset(new FeatureIdWithContext(*setting));
        }
    }
    if (option)
        reconcile(*option);
    else if (sides && shifts < kRuleLoadShiftChanges)
        reconcile(*sides);
    else if (sides)
        deriveOptionsFromShifts(*bundle);
    else if (shift)
        reconcile(*shift);
}

void UIImageShiftHandler::markSpecified(const FeatureIdWithContext& context, int feature, bool specified) {
    m_pFeatureServices->GetDimensionFeature(ShiftIn(context, feature)).SetIsSpecified(specified);
}

int UIImageShiftHandler::optionIn(const FeatureIdWithContext& context, int feature) {
    return m_pFeatureServices->GetOptionFeature(ShiftIn(context, feature)).GetValue().GetValueEnum();
}

void UIImageShiftHandler::reconcile(const FeatureIdWithContext& setting) {
    const FeatureIdWithContext context = ShiftContextOf(setting);
    const int feature = setting.GetFeatureId().GetFeatureEnum();
    if (feature == kRuleOptions) {
        const int option = optionIn(context, kRuleOptions);
        if (option == kRuleUnspecified) {
            for (int shift : {kRuleFrontX, kRuleBackX, kRuleFrontY, kRuleBackY}) markSpecified(context, shift, false);
        } else if (option == kRuleIndependent) {
            markSpecified(context, kRuleFrontX, true);
            markSpecified(context, kRuleFrontY, true);
            const bool twoSided = optionIn(context, kRuleSides) != kRuleOneSided;
            markSpecified(context, kRuleBackX, twoSided);
            markSpecified(context, kRuleBackY, twoSided);
        } else if (option >= kRuleMirrorX && option <= kRuleTandemBoth) {
            for (int shift : {kRuleFrontX, kRuleBackX, kRuleFrontY, kRuleBackY}) markSpecified(context, shift, true);
            applyMirroring(option, context);
        }
    } else if (feature == kRuleSides) {
        const int sides = optionIn(context, kRuleSides);
        if (optionIn(context, kRuleOptions) == kRuleUnspecified) return;
        m_pFeatureServices->GetOptionFeature(ShiftIn(context, kRuleOptions)).SetValue(UIRuleHandler::value(kRuleIndependent));
        markSpecified(context, kRuleBackX, sides != kRuleOneSided);
        markSpecified(context, kRuleBackY, sides != kRuleOneSided);
    } else if (IsShiftFeature(feature)) {
        applyMirroring(optionIn(context, kRuleOptions), context);
    }
}

void UIImageShiftHandler::applyMirroring(int option, const FeatureIdWithContext& context) {
    const struct {
        int front, back;
        std::initializer_list<int> follows, reversed;
    } axes[] = {
        {kRuleFrontX, kRuleBackX, {kRuleMirrorX, kRuleMirrorBoth, kRuleMirrorXTandemY, kRuleMirrorYTandemX, kRuleTandemX, kRuleTandemBoth},
         {kRuleMirrorX, kRuleMirrorBoth, kRuleMirrorXTandemY}},
        {kRuleFrontY, kRuleBackY, {kRuleMirrorY, kRuleMirrorBoth, kRuleMirrorXTandemY, kRuleMirrorYTandemX, kRuleTandemY, kRuleTandemBoth},
         {kRuleMirrorY, kRuleMirrorBoth, kRuleMirrorYTandemX}},
    };
    for (const auto& axis : axes) {
        if (!ShiftOneOf(option, axis.follows)) continue;
        Dimension front;
        m_pFeatureServices->GetDimensionFeature(ShiftIn(context, axis.front)).GetValue(front);
        if (ShiftOneOf(option, axis.reversed)) front.ReverseSign();
        m_pFeatureServices->GetDimensionFeature(ShiftIn(context, axis.back)).SetValue(front);
    }
}

void UIImageShiftHandler::deriveOptionsFromShifts(const NotificationBundle& bundle) {
    std::vector<FeatureIdWithContext> handled;
    for (NotificationBundleIterator it = bundle.GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
        if (!setting) continue;
        const FeatureIdWithContext context = ShiftContextOf(*setting);
        if (std::find(handled.begin(), handled.end(), context) != handled.end()) continue;
        int result = kRuleUnspecified;
        Dimension frontX, frontY, backX, backY;
        if (m_pFeatureServices->GetDimensionFeature(ShiftIn(context, kRuleFrontX)).GetValue(frontX)) {
            m_pFeatureServices->GetDimensionFeature(ShiftIn(context, kRuleFrontY)).GetValue(frontY);
            m_pFeatureServices->GetDimensionFeature(ShiftIn(context, kRuleBackX)).GetValue(backX);
            m_pFeatureServices->GetDimensionFeature(ShiftIn(context, kRuleBackY)).GetValue(backY);
            const int sides = optionIn(context, kRuleSides);
            const Dimension none;
            if (sides == kRuleOneSided || sides == kRuleUnspecified ||
                (frontX == none && frontY == none && backX == none && backY == none)) {
                result = kRuleIndependent;
            } else {
                Dimension reversedX = frontX, reversedY = frontY;
                reversedX.ReverseSign();
                reversedY.ReverseSign();
                const bool tandemX = backX == frontX && frontX != none;
                const bool mirrorX = !tandemX && backX == reversedX && frontX != none;
                const bool tandemY = backY == frontY && frontY != none;
                const bool mirrorY = !tandemY && backY == reversedY && frontY != none;
                if (tandemX)
                    result = tandemY ? kRuleTandemBoth : mirrorY ? kRuleMirrorYTandemX : kRuleTandemX;
                else if (mirrorX)
                    result = tandemY ? kRuleMirrorXTandemY : mirrorY ? kRuleMirrorBoth : kRuleMirrorX;
                else
                    result = tandemY ? kRuleTandemY : mirrorY ? kRuleMirrorY : kRuleIndependent;
            }
        }
        m_pFeatureServices->GetOptionFeature(ShiftIn(context, kRuleOptions)).SetValue(UIRuleHandler::value(result));
        handled.push_back(context);
    }
}
