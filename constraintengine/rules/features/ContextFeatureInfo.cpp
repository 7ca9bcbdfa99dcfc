#include "constraintengine/rules/features/ContextFeatureInfo.h"

#include "constraintengine/rules/features/IConstraintMkII.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "constraintengine/rules/features/NotificationDeferral.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/ListValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

namespace {

bool IsUnspecifiedOption(const AttributeValueSharedPtr& value) {
    return value && value->GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
           static_cast<const OptionValue&>(*value).GetValueIdValueIncludeUnspecified().GetValueEnum() == 5001;
}

}  // namespace

ContextFeatureInfo::ContextFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine)
    : FeatureInfo(FIK_CONTEXT, key, engine), m_keptCount(0) {}

ContextFeatureInfo::~ContextFeatureInfo() = default;

bool ContextFeatureInfo::IsListFeature() const {
    return GetKey().GetFeatureId().GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES;
}

unsigned ContextFeatureInfo::GetListItemCount() {
    if (!m_listCount) {
        unsigned count = IsListFeature() ? GetHost().GetNumberOfListItems(GetKey()) : 0;
        m_listCount = MakeSmallShared<unsigned>(count);
        m_keptCount = static_cast<int>(count);
    }
    return *m_listCount;
}

FeaturePriority ContextFeatureInfo::GetHighestRestrictionPriority() const {
    return GetHighestTriggerPriority(m_unspecifiedRestriction);
}

bool ContextFeatureInfo::IsValueSupported(const AttributeValueSharedPtr& value) {
    if (!value || IsUnspecifiedOption(value)) return !IsRequired();
    return false;
}

FeatureInfo::ComparisonOutcomeEnum ContextFeatureInfo::EvaluateComparison(tagComparisonEnum comparison,
                                                                         const AttributeValueSharedPtr& value,
                                                                         const ConditionOptions& options) {
    ComparisonOutcomeEnum outcome = EvaluateUnspecifiedComparison(comparison, value, options);
    return outcome == CO_COMPARE_FURTHER ? CO_TRUE : outcome;
}

void ContextFeatureInfo::ApplyCapabilityConstraint(tagComparisonEnum comparison, const AttributeValueSharedPtr&,
                                                   const ConditionOptions&, const IConstraintMkII* constraint) {
    if (constraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() !=
        ConstraintMkIIOptions::CRE_ALLOW_CAPABILITY_REMOVAL)
        return;
    if (comparison == EQUAL_TO) {
        if (IsSupported()) {
            GetHost().UnspecifyAndRemoveFeature(GetKey());
            ResetCapabilityState();
        }
    } else if (comparison == NOT_EQUAL_TO) {
        if (!IsRequired()) GetHost().RemoveUnspecifiedFromCapabilities(GetKey());
    }
}

void ContextFeatureInfo::ClearConstraintStates(const IConstraintMkII* constraint, bool flag) {
    if (flag && IsTriggerTrue(constraint)) return;
    if (UpdateConstraintSet(m_unspecifiedRestriction, constraint, false)) QueueChange(FEAT_CHANGE_OPTIONS_STATE_CHANGED);
    m_specifiedPreference.erase(constraint);
    FeatureInfo::ClearConstraintStates(constraint, flag);
}

void ContextFeatureInfo::InvalidateValue() {
    // Fetched again on the next use; the kept count stays until then.
    if (IsListFeature()) m_listCount.reset();
    m_unspecifiedRestriction.clear();
    m_specifiedPreference.clear();
    FeatureInfo::InvalidateValue();
}

void ContextFeatureInfo::EmptyList(const IConstraintMkII* constraint, bool recordRectifier) {
    std::unique_ptr<AttributeValue> emptied = GetValue()->Clone();
    emptied->GetListValue().DeleteAllAttributes();
    GetHost().SetValue(GetKey(), *emptied, constraint->GetConstraintId());
    InvalidateValue();
    if (recordRectifier) AddRectifyingConstraint(constraint);
}

bool ContextFeatureInfo::AttemptToRectify(ConditionStateEnum wanted, tagComparisonEnum comparison,
                                          const AttributeValueSharedPtr&, const ConditionOptions&,
                                          const IConstraintMkII* constraint, bool valueHolds, bool perform,
                                          bool recordRectifier, FeaturePriority& priorityOut) {
    const ConstraintMkIIOptions& options = constraint->GetConstraintOptions();
    bool target = IsInTarget(constraint);
    if (target && options.GetConstraintType() == ConstraintMkIIOptions::CT_INTERATTRIBUTE_PREFERENCE) {
        ClearConstraintStates(constraint, false);
        ConditionStateEnum w = wanted == CONDITION_TRUE_FIXED ? CONDITION_TRUE : wanted;
        if (comparison == NOT_EQUAL_TO) {
            if (w == CONDITION_TRUE)
                m_specifiedPreference.insert(constraint);
            else
                m_specifiedPreference.erase(constraint);
        } else if (w == CONDITION_TRUE) {
            AddUnspecifiedPreferenceConstraint(constraint);
        } else {
            RemoveUnspecifiedPreferenceConstraint(constraint);
        }
    }
    if (!valueHolds) {
        if (wanted == CONDITION_RELEASE) {
            std::shared_ptr<FeatureInfo> owning = GetOwningFeatureInfo();
            AttributeValueSharedPtr remembered = GetRememberedValue();
            if ((!owning || owning->IsValueSpecified()) &&
                options.GetAllowOrPreventRollbackEnum() == ConstraintMkIIOptions::RB_ALLOW_ROLLBACK && remembered &&
                !IsValueChanged()) {
                std::unique_ptr<NotificationDeferral> defer = GetHost().GetDeferSettingsNotifications();
                bool specified = IsValueSpecified();
                AttributeValueSharedPtr value = GetValue();
                bool list = value && value->IsList();
                if (remembered->IsSpecified() && m_unspecifiedRestriction.empty() && !specified && !list) {
                    GetHost().SetIsSpecified(GetKey(), true, constraint->GetConstraintId(), true);
                    InvalidateValue();
                } else if (specified && !IsUnspecifiedDisallowed()) {
                    if (!list) {
                        GetHost().SetIsSpecified(GetKey(), false, constraint->GetConstraintId(), true);
                        InvalidateValue();
                    } else {
                        EmptyList(constraint, recordRectifier);
                    }
                }
            }
        } else {
            bool makeUnspecified = (wanted == CONDITION_TRUE && comparison == EQUAL_TO) ||
                                   (wanted == CONDITION_FALSE && comparison == NOT_EQUAL_TO);
            bool makeSpecified = (wanted == CONDITION_FALSE && comparison == EQUAL_TO) ||
                                 (wanted == CONDITION_TRUE && comparison == NOT_EQUAL_TO);
            bool change = false;
            if (makeUnspecified && IsValueSpecified()) {
                if (IsUnspecifiedDisallowed() && !perform) {
                    priorityOut = GetHighestUnspecifiedPriority();
                    return false;
                }
                change = true;
            } else if (makeSpecified && !IsValueSpecified()) {
                if (!m_unspecifiedRestriction.empty() && !perform) {
                    priorityOut = GetHighestRestrictionPriority();
                    return false;
                }
                change = true;
            }
            if (change) {
                AttributeValueSharedPtr remembered = GetRememberedValue();
                bool specified = IsValueSpecified();
                AttributeValueSharedPtr value = GetValue();
                if (IsListFeature()) {
                    if (specified && value) EmptyList(constraint, recordRectifier);
                } else {
                    GetHost().SetIsSpecified(GetKey(), !specified, constraint->GetConstraintId(), true);
                    // The cached value no longer says what the settings hold.
                    InvalidateValue();
                    if (recordRectifier) AddRectifyingConstraint(constraint);
                }
                if (!remembered) {
                    // Whether the collection was specified, in the value's
                    // specified flag.
                    std::shared_ptr<BooleanValue> state = MakeSmallShared<BooleanValue>(specified);
                    state->SetIsSpecified(specified);
                    remembered = state;
                }
                RememberValue(remembered);
            }
        }
    }
    if (target && !(recordRectifier && valueHolds) &&
        options.GetConstraintType() == ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION) {
        ConditionStateEnum w = wanted == CONDITION_TRUE_FIXED ? CONDITION_TRUE : wanted;
        if (comparison == EQUAL_TO) {
            if (UpdateConstraintSet(m_unspecifiedRestriction, constraint, w == CONDITION_TRUE))
                QueueChange(FEAT_CHANGE_OPTIONS_STATE_CHANGED);
        } else if (w == CONDITION_TRUE) {
            AddUnspecifiedDisablingConstraint(constraint);
        } else {
            RemoveUnspecifiedDisablingConstraint(constraint);
        }
    }
    return true;
}
