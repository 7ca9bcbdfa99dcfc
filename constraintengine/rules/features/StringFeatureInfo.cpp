/*
 * Plugs text into ScalarFeatureInfo: the traits read, compare and create string values, and the
 * template does evaluation and caching with them. ApplyDisableOutcome adds one thing to the
 * inherited handling, emptying the value of a target that a restriction disables and clears. That
 * write goes through the host, so the cached string has to be dropped afterwards.
 */
#include "constraintengine/rules/features/StringFeatureInfo.h"
#include "constraintengine/rules/features/IConstraintMkII.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "constraintengine/rules/features/NotificationDeferral.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

CZString StringFeatureTraits::Of(const AttributeValue& value) {
    // The cast is unchecked: callers compare the value's type with kSyntax first, as ValueOf and
    // IsCurrentValuePreferred do.
    return static_cast<const StringValue&>(value).GetValue();
}

bool StringFeatureTraits::Equal(const CZString& a, const CZString& b) { return a.Compare(b.c_str()) == 0; }

bool StringFeatureTraits::PreferenceEqual(const CZString& a, const CZString& b) {
    return a.CompareNoCase(b.c_str()) == 0;
}

AttributeValueSharedPtr StringFeatureTraits::NewUnspecified() {
    auto value = MakeSmallShared<StringValue>();
    value->SetIsSpecified(false);
    return value;
}

StringFeatureInfo::StringFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine)
    : ScalarFeatureInfo(FIK_STRING, key, engine) {}

void StringFeatureInfo::ApplyDisableOutcome(ConditionStateEnum wanted, const IConstraintMkII* constraint,
                                            const ValSet& values, tagSetIncludeOrExcludeEnum includeOrExclude) {
    ScalarFeatureInfo::ApplyDisableOutcome(wanted, constraint, values, includeOrExclude);
    const ConstraintMkIIOptions& options = constraint->GetConstraintOptions();
    if (options.GetConstraintType() != ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION ||
        options.GetDisableBehaviorEnum() != ConstraintMkIIOptions::DBE_DISABLE_CONTROLS_AND_CLEAR)
        return;
    if (!IsInTarget(constraint)) return;
    if (wanted != CONDITION_TRUE && wanted != CONDITION_TRUE_FIXED && wanted != CONDITION_TRUE_BY_JOB_LEVEL_VALUE)
        return;
    // Unspecifying alone would keep the text in the settings: store the
    // empty text first.
    const AttributeValueSharedPtr current = GetValue();
    // A null value, or one already empty and unspecified, needs no write; a specified empty text
    // still goes on and is unspecified.
    if (!current || (!current->IsSpecified() && StringOf(current.get()).GetLength() == 0)) return;
    // Held to the end of the method, so it spans both host writes.
    std::unique_ptr<NotificationDeferral> defer = GetHost().GetDeferSettingsNotifications();
    GetHost().SetValue(GetKey(), StringValue(CZString()), constraint->GetConstraintId());
    GetHost().SetIsSpecified(GetKey(), false, constraint->GetConstraintId(), true);
    InvalidateValue();
}
