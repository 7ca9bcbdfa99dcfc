/*
 * Keeps the image shift option, the four shift distances and "sides" consistent with each other in
 * each settings context. ProcessNotification reduces a bundle of changes to one decision. Usually
 * reconcile then goes from the option to the shifts, marking them specified and letting
 * applyMirroring compute side 2 from side 1. When a bundle looks like a load,
 * deriveOptionsFromShifts goes the other way and finds the option that fits the distances. Side 1
 * is the source in both directions.
 */
#include "uicomponent/handlers/UIImageShiftHandler.h"
#include <algorithm>
#include <memory>
#include <vector>
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "uicomponent/handlers/UIRuleHandler.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace imageshift {
// Each rule says how side 2 follows side 1 on an axis: mirror reverses the sign, tandem copies the
// distance, and an axis that is not named is left alone. reconcile tests kRuleMirrorX to
// kRuleTandemBoth as one range, so these numbers must stay contiguous.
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

// A range test: it holds only while the shift features lie between these two numbers and no other
// feature does.
bool IsShiftFeature(int feature) {
    return feature >= FeatureIds::kXSide1ImageShift && feature <= FeatureIds::kYSide2ImageShift;
}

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

// Subscribes to the six features in any context, so shifts set below the job level are handled as
// well.
UIImageShiftHandler::UIImageShiftHandler(FeatureServices* featureServices) : m_pFeatureServices(featureServices) {
    for (int feature :
         {FeatureIds::kZdrvImageShiftOptions, FeatureIds::kXSide1ImageShift, FeatureIds::kXSide2ImageShift,
          FeatureIds::kYSide1ImageShift, FeatureIds::kYSide2ImageShift, FeatureIds::kSides})
        m_pFeatureServices->RegisterObserver(*this, SETTINGS_CURRENT, UIRuleHandler::anywhere(feature),
                                             OBSERVER_PRIORITY_FEATURE_SYNC);
}

UIImageShiftHandler::~UIImageShiftHandler() = default;

// Collects what the whole bundle contains before acting, because the right reaction depends on
// which features changed together. Acting on each change in turn could overwrite shifts that
// arrived in the same bundle.
void UIImageShiftHandler::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    // Each pointer keeps the last matching change of the bundle. An earlier one of the same kind
    // in another context is replaced.
    std::unique_ptr<FeatureIdWithContext> sides, option, shift;
    int shifts = 0;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change || change->GetSettingsInstanceId().GetSettingsEnum() != SETTINGS_CURRENT) continue;
        const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
        if (!setting) continue;
        const int feature = setting->GetFeatureId().GetFeatureEnum();
        if (feature == FeatureIds::kSides) {
            sides.reset(new FeatureIdWithContext(*setting));
        } else if (feature == FeatureIds::kZdrvImageShiftOptions) {
            option.reset(new FeatureIdWithContext(*setting));
        } else if (IsShiftFeature(feature)) {
            // Counts changes and not distinct features, so the same shift in two contexts counts
            // twice.
            ++shifts;
            shift.reset(new FeatureIdWithContext(*setting));
        }
    }
    // The option wins over everything else. "sides" with up to four shift changes is taken as a
    // change of "sides", and with five or more as a load, where the shifts are kept and the option
    // is derived. Shifts without the other two just renew the mirroring.
    if (option)
        reconcile(*option);
    else if (sides && shifts < kRuleLoadShiftChanges)
        reconcile(*sides);
    else if (sides)
        deriveOptionsFromShifts(*bundle);
    else if (shift)
        reconcile(*shift);
}

// Changes only whether the shift counts as specified and sets no distance.
void UIImageShiftHandler::markSpecified(const FeatureIdWithContext& context, int feature, bool specified) {
    m_pFeatureServices->GetDimensionFeature(ShiftIn(context, feature)).SetIsSpecified(specified);
}

int UIImageShiftHandler::optionIn(const FeatureIdWithContext& context, int feature) {
    return m_pFeatureServices->GetOptionFeature(ShiftIn(context, feature)).GetValue().GetValueEnum();
}

// The context comes from the changed setting, and the other features are read and written in that
// same context, so one level does not alter the shifts of another.
void UIImageShiftHandler::reconcile(const FeatureIdWithContext& setting) {
    const FeatureIdWithContext context = ShiftContextOf(setting);
    const int feature = setting.GetFeatureId().GetFeatureEnum();
    if (feature == FeatureIds::kZdrvImageShiftOptions) {
        const int option = optionIn(context, FeatureIds::kZdrvImageShiftOptions);
        if (option == ValueIds::kAny_Unspecified) {
            for (int shift : {FeatureIds::kXSide1ImageShift, FeatureIds::kXSide2ImageShift,
                              FeatureIds::kYSide1ImageShift, FeatureIds::kYSide2ImageShift})
                markSpecified(context, shift, false);
        } else if (option == kRuleIndependent) {
            markSpecified(context, FeatureIds::kXSide1ImageShift, true);
            markSpecified(context, FeatureIds::kYSide1ImageShift, true);
            // Any value but one-sided counts here, an unspecified one included. Side 2 takes part
            // only then.
            const bool twoSided = optionIn(context, FeatureIds::kSides) != ValueIds::kSides_OneSided;
            markSpecified(context, FeatureIds::kXSide2ImageShift, twoSided);
            markSpecified(context, FeatureIds::kYSide2ImageShift, twoSided);
        } else if (option >= kRuleMirrorX && option <= kRuleTandemBoth) {
            // All four are marked specified before applyMirroring reads side 1 and writes side 2.
            // Under kRuleTandemX the Y distances are marked too but keep their values.
            for (int shift : {FeatureIds::kXSide1ImageShift, FeatureIds::kXSide2ImageShift,
                              FeatureIds::kYSide1ImageShift, FeatureIds::kYSide2ImageShift})
                markSpecified(context, shift, true);
            applyMirroring(option, context);
        }
    } else if (feature == FeatureIds::kSides) {
        const int sides = optionIn(context, FeatureIds::kSides);
        // With the option unspecified no shift is in use, so a change of "sides" must not switch
        // shifting on.
        if (optionIn(context, FeatureIds::kZdrvImageShiftOptions) == ValueIds::kAny_Unspecified) return;
        // A change of "sides" ends mirroring or tandem: the option falls back to independent, and
        // side 2 is specified only for values other than one-sided.
        m_pFeatureServices->GetOptionFeature(ShiftIn(context, FeatureIds::kZdrvImageShiftOptions))
            .SetValue(UIRuleHandler::value(kRuleIndependent));
        markSpecified(context, FeatureIds::kXSide2ImageShift, sides != ValueIds::kSides_OneSided);
        markSpecified(context, FeatureIds::kYSide2ImageShift, sides != ValueIds::kSides_OneSided);
    } else if (IsShiftFeature(feature)) {
        // Runs for a changed side 2 as well, so under a rule that covers the axis a distance
        // entered there is replaced by the one derived from side 1. Under independent or
        // unspecified no axis matches and nothing is written.
        applyMirroring(optionIn(context, FeatureIds::kZdrvImageShiftOptions), context);
    }
}

void UIImageShiftHandler::applyMirroring(int option, const FeatureIdWithContext& context) {
    // follows lists the options that set side 2 on the axis, and reversed those of them that also
    // turn the sign. An option listed only in reversed would have no effect.
    const struct {
        int front, back;
        std::initializer_list<int> follows, reversed;
    } axes[] = {
        {FeatureIds::kXSide1ImageShift,
         FeatureIds::kXSide2ImageShift,
         {kRuleMirrorX, kRuleMirrorBoth, kRuleMirrorXTandemY, kRuleMirrorYTandemX, kRuleTandemX, kRuleTandemBoth},
         {kRuleMirrorX, kRuleMirrorBoth, kRuleMirrorXTandemY}},
        {FeatureIds::kYSide1ImageShift,
         FeatureIds::kYSide2ImageShift,
         {kRuleMirrorY, kRuleMirrorBoth, kRuleMirrorXTandemY, kRuleMirrorYTandemX, kRuleTandemY, kRuleTandemBoth},
         {kRuleMirrorY, kRuleMirrorBoth, kRuleMirrorYTandemX}},
    };
    for (const auto& axis : axes) {
        if (!ShiftOneOf(option, axis.follows)) continue;
        Dimension front;
        m_pFeatureServices->GetDimensionFeature(ShiftIn(context, axis.front)).GetValue(front);
        // Under kRuleMirrorXTandemY, a front of X 5 and Y 3 gives a back of X -5 and Y 3. front is
        // a local copy, so side 1 keeps its sign.
        if (ShiftOneOf(option, axis.reversed)) front.ReverseSign();
        m_pFeatureServices->GetDimensionFeature(ShiftIn(context, axis.back)).SetValue(front);
    }
}

// Chooses the option from the stored distances and never writes a distance, so loaded shifts
// survive.
void UIImageShiftHandler::deriveOptionsFromShifts(const NotificationBundle& bundle) {
    std::vector<FeatureIdWithContext> handled;
    for (NotificationBundleIterator it = bundle.GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
        if (!setting) continue;
        const FeatureIdWithContext context = ShiftContextOf(*setting);
        // A load brings several changes for one context, and the result depends only on the
        // context, so each is worked out once per bundle.
        if (std::find(handled.begin(), handled.end(), context) != handled.end()) continue;
        // Stays unspecified when X of side 1 yields no value. That one feature stands for all
        // four, and the others are read only after it.
        int result = ValueIds::kAny_Unspecified;
        Dimension frontX, frontY, backX, backY;
        if (m_pFeatureServices->GetDimensionFeature(ShiftIn(context, FeatureIds::kXSide1ImageShift)).GetValue(frontX)) {
            m_pFeatureServices->GetDimensionFeature(ShiftIn(context, FeatureIds::kYSide1ImageShift)).GetValue(frontY);
            m_pFeatureServices->GetDimensionFeature(ShiftIn(context, FeatureIds::kXSide2ImageShift)).GetValue(backX);
            m_pFeatureServices->GetDimensionFeature(ShiftIn(context, FeatureIds::kYSide2ImageShift)).GetValue(backY);
            const int sides = optionIn(context, FeatureIds::kSides);
            const Dimension none;
            // One-sided or unspecified printing has no side 2 to compare with, and four zero
            // shifts would fit mirror and tandem alike, so both cases become independent.
            if (sides == ValueIds::kSides_OneSided || sides == ValueIds::kAny_Unspecified ||
                (frontX == none && frontY == none && backX == none && backY == none)) {
                result = kRuleIndependent;
            } else {
                Dimension reversedX = frontX, reversedY = frontY;
                reversedX.ReverseSign();
                reversedY.ReverseSign();
                // Zero is ruled out since it equals its own reverse and would prove neither
                // relation. With X 0 on both sides and Y 3 and -3, only mirrorY holds and the
                // result is kRuleMirrorY.
                const bool tandemX = backX == frontX && frontX != none;
                const bool mirrorX = !tandemX && backX == reversedX && frontX != none;
                const bool tandemY = backY == frontY && frontY != none;
                const bool mirrorY = !tandemY && backY == reversedY && frontY != none;
                // The X relation picks the branch and the Y relation the option within it. X 5 and
                // -5 with Y 3 and 3 gives mirrorX and tandemY, hence kRuleMirrorXTandemY. An axis
                // that fits neither relation adds nothing, and if neither axis fits, the result is
                // independent.
                if (tandemX)
                    result = tandemY ? kRuleTandemBoth : mirrorY ? kRuleMirrorYTandemX : kRuleTandemX;
                else if (mirrorX)
                    result = tandemY ? kRuleMirrorXTandemY : mirrorY ? kRuleMirrorBoth : kRuleMirrorX;
                else
                    result = tandemY ? kRuleTandemY : mirrorY ? kRuleMirrorY : kRuleIndependent;
            }
        }
        // Written even when the result is unspecified, so an older option does not remain beside
        // shifts that have no value.
        m_pFeatureServices->GetOptionFeature(ShiftIn(context, FeatureIds::kZdrvImageShiftOptions))
            .SetValue(UIRuleHandler::value(result));
        handled.push_back(context);
    }
}
