#include "constraintengine/rules/features/MultiOptionFeatureInfo.h"

#include <vector>
#include "constraintengine/rules/features/IConstraintMkII.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/OptionValue.h"
#include "constraintengine/rules/features/NotificationDeferral.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

namespace {

const ValueId kUnspecifiedId(DataModelIds::VALUE_ANY);

ValSet UnspecifiedSet() {
    ValSet set;
    set.Add(kUnspecifiedId);
    return set;
}

// A single condition value as a set: {v}, {5001} for an unspecified or
// non-option value, {} for none.
ValSet OneValueSet(const AttributeValueSharedPtr& value) {
    ValSet set;
    if (!value) return set;
    if (value->GetAttributeValueType() == AttributeValue::AVTE_OPTION)
        set.Add(static_cast<const OptionValue&>(*value).GetValueIdValueIncludeUnspecified());
    else
        set.Add(kUnspecifiedId);
    return set;
}

ValSet WithoutUnspecified(const ValSet& values) {
    ValSet set(values);
    set.Remove(kUnspecifiedId);
    return set;
}

bool IsPositive(tagComparisonEnum comparison) { return comparison == EQUAL_TO || comparison == CONTAINS; }
bool IsNegative(tagComparisonEnum comparison) { return comparison == NOT_EQUAL_TO || comparison == DOES_NOT_CONTAIN; }

// The treatment of unspecified swapped (or-is-unspecified and
// and-is-not-unspecified).
int SwapTreatment(int treatment) { return treatment == 0 ? 1 : 0; }

}  // namespace

MultiOptionFeatureInfo::MultiOptionFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine)
    : FeatureInfo(FIK_MULTI_OPTION, key, engine) {}

MultiOptionFeatureInfo::~MultiOptionFeatureInfo() = default;

bool MultiOptionFeatureInfo::IsUnspecifiedSet(const ValSet& values) {
    return values.GetSize() == 0 || (values.GetSize() == 1 && values.Contains(kUnspecifiedId));
}

const ValSet& MultiOptionFeatureInfo::GetCurrentSet() {
    if (!m_current) {
        AttributeValueSharedPtr value = GetValue();
        if (!value || value->GetAttributeValueType() != AttributeValue::AVTE_LISTOFVALUES) {
            m_current = MakeSmallShared<ValSet>(UnspecifiedSet());
        } else {
            m_current = MakeSmallShared<ValSet>(static_cast<const ListOfValues&>(*value));
            if (!value->IsSpecified()) *m_current = UnspecifiedSet();
        }
        if (m_current->GetSize() == 1 && m_current->Contains(kUnspecifiedId)) SetValueState(VS_UNSPECIFIED);
    }
    return *m_current;
}

const ValSet& MultiOptionFeatureInfo::GetSupportedSet() {
    if (!m_supported) {
        std::vector<ValueId> supported;
        GetHost().GetSupportedValues(GetKey()).GetVectorOfValues(supported);
        m_supported = MakeSmallShared<ValSet>(supported);
        if (!IsRequired()) m_supported->Add(kUnspecifiedId);
    }
    return *m_supported;
}

bool MultiOptionFeatureInfo::IsMemberAllowed(const ValueId& value) {
    if (value == kUnspecifiedId) return !IsRequired();
    if (GetSupportedSet().Contains(value)) return true;
    return value.IsDynamicallyGeneratedAttributeId() && AcceptsDynamicValues();
}

bool MultiOptionFeatureInfo::IsValueSupported(const AttributeValueSharedPtr& value) {
    if (!value) return !IsRequired();
    if (value->GetAttributeValueType() != AttributeValue::AVTE_OPTION) return false;
    const ValueId id = value->IsSpecified()
                           ? static_cast<const OptionValue&>(*value).GetValueIdValueIncludeUnspecified()
                           : kUnspecifiedId;
    return IsMemberAllowed(id);
}

bool MultiOptionFeatureInfo::RefreshCapabilities() {
    m_supported.reset();
    if (!m_restrictions.empty()) {
        m_restrictions.clear();
        QueueChange(FEAT_CHANGE_OPTIONS_STATE_CHANGED);
    }
    m_preferences.clear();
    return FeatureInfo::RefreshCapabilities();
}

void MultiOptionFeatureInfo::InvalidateValue() {
    m_current.reset();
    FeatureInfo::InvalidateValue();
}

FeatureInfo::ComparisonOutcomeEnum MultiOptionFeatureInfo::EvaluateComparison(tagComparisonEnum comparison,
                                                                             const AttributeValueSharedPtr& value,
                                                                             const ConditionOptions& options) {
    if (!value) return CO_TRUE;
    ValSet values = OneValueSet(value);
    if (!value->IsSpecified()) values.Add(kUnspecifiedId);
    return CompareSets(comparison, values, options);
}

FeatureInfo::ComparisonOutcomeEnum MultiOptionFeatureInfo::CompareSets(tagComparisonEnum comparison,
                                                                      const ValSet& values,
                                                                      const ConditionOptions& options) {
    bool inherited = false;
    ValSet current;
    MultiOptionFeatureInfo* job = dynamic_cast<MultiOptionFeatureInfo*>(GetJobLevelFeatureInfo().get());
    if (job && !IsValueSpecified() &&
        options.GetInterpretedTreatmentOfUnspecifiedInSpecialPages() == ConditionOptions::USE_JOB_LEVEL_VALUE) {
        current = job->GetCurrentSet();
        inherited = true;
    } else {
        current = GetCurrentSet();
    }
    bool holds;
    switch (comparison) {
    case CONTAINS:
        holds = current.Contains(values);
        break;
    case DOES_NOT_CONTAIN:
        holds = !current.Contains(values);
        break;
    case EQUAL_TO:
        holds = values == current;
        break;
    case NOT_EQUAL_TO:
        holds = values != current;
        break;
    default:
        return CO_TRUE;
    }
    if (!holds) return CO_FALSE;
    if (inherited) return CO_TRUE_BY_JOB_LEVEL_VALUE;
    return IsImmutable() ? CO_TRUE_FIXED : CO_TRUE;
}

bool MultiOptionFeatureInfo::CompareValueSets(const ValSet& set, tagComparisonEnum comparison, const ValSet& other) {
    switch (comparison) {
    case EQUAL_TO:
        return set == other;
    case NOT_EQUAL_TO:
        return set != other;
    case CONTAINS:
        return set.Contains(other);
    case DOES_NOT_CONTAIN:
        return !set.Contains(other);
    default:
        return true;
    }
}

bool MultiOptionFeatureInfo::AttemptToRectify(ConditionStateEnum wanted, tagComparisonEnum comparison,
                                              const AttributeValueSharedPtr& value, const ConditionOptions& options,
                                              const IConstraintMkII* constraint, bool valueHolds, bool perform,
                                              bool recordRectifier, FeaturePriority& priorityOut) {
    if (comparison != CONTAINS && comparison != DOES_NOT_CONTAIN) return false;
    return ChooseValueSet(wanted, comparison, OneValueSet(value), options, constraint, valueHolds, perform,
                          recordRectifier, priorityOut);
}

void MultiOptionFeatureInfo::StoreEntry(EntryMap& map, const IConstraintMkII* constraint,
                                        tagComparisonEnum comparison, const ValSet& values, bool queueWhenNew) {
    const bool fresh = map.find(constraint) == map.end();
    map[constraint] = Entry(comparison, MakeSmallShared<ValSet>(values));
    if (fresh && queueWhenNew) QueueChange(FEAT_CHANGE_OPTIONS_STATE_CHANGED);
}

void MultiOptionFeatureInfo::EraseEntry(EntryMap& map, const IConstraintMkII* constraint, bool queueWhenErased) {
    if (map.erase(constraint) && queueWhenErased) QueueChange(FEAT_CHANGE_OPTIONS_STATE_CHANGED);
}

void MultiOptionFeatureInfo::ClearConstraintStates(const IConstraintMkII* constraint, bool flag) {
    if (flag && IsTriggerTrue(constraint)) return;
    EraseEntry(m_restrictions, constraint, true);
    EraseEntry(m_preferences, constraint, false);
    FeatureInfo::ClearConstraintStates(constraint, flag);
}

bool MultiOptionFeatureInfo::CanComparisonBeSatisfied(tagComparisonEnum comparison,
                                                      const AttributeValueSharedPtr& value, const ConditionOptions&) {
    return CanSetBeSatisfied(comparison, OneValueSet(value));
}

bool MultiOptionFeatureInfo::CanSetBeSatisfied(tagComparisonEnum comparison, const ValSet& values) {
    if (IsNegative(comparison)) return true;
    if (values.Contains(kUnspecifiedId)) return !IsRequired();
    for (ValSetIterator it = values.GetIterator(); it.MoreValues();)
        if (!IsMemberAllowed(it.GetItemThenIncrement())) return false;
    return true;
}

bool MultiOptionFeatureInfo::AreAnySupported(const ValSet& values) {
    if (values.AreAnyValuesCommon(GetSupportedSet())) return true;
    if (!AcceptsDynamicValues()) return false;
    for (ValSetIterator it = values.GetIterator(); it.MoreValues();)
        if (it.GetItemThenIncrement().IsDynamicallyGeneratedAttributeId()) return true;
    return false;
}

bool MultiOptionFeatureInfo::AreAllSupported(const ValSet& values) {
    for (ValSetIterator it = values.GetIterator(); it.MoreValues();) {
        const ValueId value = it.GetItemThenIncrement();
        if (GetSupportedSet().Contains(value)) continue;
        if (!(AcceptsDynamicValues() && value.IsDynamicallyGeneratedAttributeId())) return false;
    }
    return true;
}

bool MultiOptionFeatureInfo::CoversSupportedAndCurrent(const ValSet& values) {
    return values.Contains(GetSupportedSet()) && values.Contains(GetCurrentSet());
}

int MultiOptionFeatureInfo::ClassifySet(const ValSet& candidateIn, const ValSet& values, tagComparisonEnum comparison,
                                        int treatment) {
    ValSet candidate = candidateIn;
    if (IsUnspecifiedSet(candidate) && treatment == 0) {
        MultiOptionFeatureInfo* job = dynamic_cast<MultiOptionFeatureInfo*>(GetJobLevelFeatureInfo().get());
        if (job && job->GetValue()) candidate = job->GetCurrentSet();
    }
    const bool valuesUnspecified = IsUnspecifiedSet(values);
    if (IsUnspecifiedSet(candidate)) {
        if (((valuesUnspecified && !IsPositive(comparison)) || (!valuesUnspecified && !IsNegative(comparison))) &&
            treatment != 0)
            return 0;
        if (IsRequired()) return 0;
        return IsUnspecifiedDisallowed() ? 2 : 1;
    }
    if (valuesUnspecified) {
        if (IsPositive(comparison)) return 0;
    } else if (!CompareValueSets(candidate, comparison, values)) {
        return 0;
    }
    return SatisfiesAllRestrictions(candidate) ? 1 : 2;
}

bool MultiOptionFeatureInfo::SatisfiesAllRestrictions(const ValSet& candidate) const {
    for (const auto& entry : m_restrictions)
        if (!CompareValueSets(candidate, entry.second.first, *entry.second.second)) return false;
    return true;
}

FeaturePriority MultiOptionFeatureInfo::GetRestrictionViolationPriority(const ValSet& candidate) const {
    FeaturePriority best;
    for (const auto& entry : m_restrictions) {
        if (CompareValueSets(candidate, entry.second.first, *entry.second.second)) continue;
        FeaturePriority priority = entry.first->GetTriggerLowestPriority();
        if (!best.IsInitialized() || priority > best) best = priority;
    }
    return best;
}

bool MultiOptionFeatureInfo::ConflictsWithOtherPreferences(const IConstraintMkII* constraint,
                                                          const ValSet& candidate) const {
    for (const auto& entry : m_preferences) {
        if (entry.first == constraint) continue;
        const ValSet& set = *entry.second.second;
        switch (entry.second.first) {
        case EQUAL_TO:
            if (set == candidate) return true;
            break;
        case NOT_EQUAL_TO:
            if (set != candidate) return true;
            break;
        case CONTAINS:
            if (set.Contains(candidate)) return true;
            break;
        case DOES_NOT_CONTAIN:
            if (!set.Contains(candidate)) return true;
            break;
        default:
            break;
        }
    }
    return false;
}

void MultiOptionFeatureInfo::SetChosen(const ValSet& chosen, const IConstraintMkII* constraint, bool recordRectifier) {
    IConstraintEngineMkIIHost& host = GetHost();
    std::shared_ptr<std::vector<ValueId>> values = chosen.GetValuesAsVectorOfValueId();
    if (values->empty() || values->front() == kUnspecifiedId)
        host.SetIsSpecified(GetKey(), false, constraint->GetConstraintId(), false);
    else
        host.SetListOfOptionValues(GetKey(), *values, true, constraint->GetConstraintId());
    InvalidateValue();
    if (recordRectifier) AddRectifyingConstraint(constraint);
}

bool MultiOptionFeatureInfo::ChooseValueSet(ConditionStateEnum wanted, tagComparisonEnum comparison,
                                            const ValSet& values, const ConditionOptions& options,
                                            const IConstraintMkII* constraint, bool valueHolds, bool perform,
                                            bool recordRectifier, FeaturePriority& priorityOut) {
    const ConstraintMkIIOptions& constraintOptions = constraint->GetConstraintOptions();
    const ConstraintMkIIOptions::ConstraintType type = constraintOptions.GetConstraintType();
    int treatment = options.GetInterpretedTreatmentOfUnspecified();
    const bool valuesUnspecified = IsUnspecifiedSet(values);
    ConditionStateEnum w = wanted;

    // 1. Preference bookkeeping.
    if (IsInTarget(constraint) && type == ConstraintMkIIOptions::CT_INTERATTRIBUTE_PREFERENCE) {
        ClearConstraintStates(constraint, false);
        if (w == CONDITION_TRUE_FIXED) w = CONDITION_TRUE;
        if (valuesUnspecified) {
            if (comparison == NOT_EQUAL_TO) {
                if (w == CONDITION_TRUE)
                    StoreEntry(m_preferences, constraint, NOT_EQUAL_TO, values, false);
                else
                    EraseEntry(m_preferences, constraint, false);
            } else if (comparison == EQUAL_TO) {
                if (w == CONDITION_TRUE)
                    AddUnspecifiedPreferenceConstraint(constraint);
                else
                    RemoveUnspecifiedPreferenceConstraint(constraint);
            }
        } else if (w == CONDITION_TRUE) {
            const bool known = m_preferences.count(constraint) != 0;
            StoreEntry(m_preferences, constraint, comparison, values, false);
            if (!known && treatment == 0) AddUnspecifiedPreferenceConstraint(constraint);
        } else {
            EraseEntry(m_preferences, constraint, false);
            if (treatment == 0) RemoveUnspecifiedPreferenceConstraint(constraint);
        }
    }

    if (!valueHolds) {
        if (w == CONDITION_RELEASE) {
            // 3. Release: roll back to the remembered set when nothing else
            // wants the current one.
            ClearConstraintStates(constraint, false);
            std::shared_ptr<FeatureInfo> owning = GetOwningFeatureInfo();
            AttributeValueSharedPtr remembered = GetRememberedValue();
            if ((!owning || owning->IsValueSpecified()) &&
                constraintOptions.GetAllowOrPreventRollbackEnum() == ConstraintMkIIOptions::RB_ALLOW_ROLLBACK &&
                remembered && !IsValueChanged()) {
                const bool keep = IsValueSpecified() ? ConflictsWithOtherPreferences(constraint, GetCurrentSet())
                                                     : IsUnspecifiedPreferred();
                ValSet rememberedSet = UnspecifiedSet();
                if (remembered->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES)
                    rememberedSet = ValSet(static_cast<const ListOfValues&>(*remembered));
                if (!keep && ClassifySet(rememberedSet, values, InvertComparison(comparison),
                                         SwapTreatment(treatment)) == 1) {
                    std::unique_ptr<NotificationDeferral> defer = GetHost().GetDeferSettingsNotifications();
                    GetHost().SetValue(GetKey(), *remembered, constraint->GetConstraintId());
                    InvalidateValue();
                    if (recordRectifier) AddRectifyingConstraint(constraint);
                }
            }
        } else {
            std::shared_ptr<ValSet> chosen;
            // 4. Direct construction.
            const bool positiveWanted = (w == CONDITION_TRUE || w == CONDITION_TRUE_BY_JOB_LEVEL_VALUE) &&
                                        IsPositive(comparison);
            const bool negativeWanted = w == CONDITION_FALSE && IsNegative(comparison);
            const bool direct = (!valuesUnspecified && treatment != 1) ? negativeWanted
                                                                      : (positiveWanted || negativeWanted);
            if (direct) {
                ValSet candidate;
                if (comparison == EQUAL_TO || comparison == NOT_EQUAL_TO) {
                    candidate = values;
                } else if (comparison == CONTAINS || comparison == DOES_NOT_CONTAIN) {
                    if (valuesUnspecified) {
                        candidate = UnspecifiedSet();
                    } else {
                        candidate = WithoutUnspecified(GetCurrentSet());
                        candidate.AddSet(values);
                    }
                }
                if (ClassifySet(candidate, values, comparison, treatment) == 2 && !perform) {
                    priorityOut = valuesUnspecified ? GetHighestUnspecifiedPriority()
                                                    : GetRestrictionViolationPriority(values);
                    return false;
                }
                chosen = MakeSmallShared<ValSet>(candidate);
            } else {
                // 5. Search the candidates in a fixed order.
                tagComparisonEnum c = comparison;
                int t = treatment;
                if (w == CONDITION_FALSE) {
                    c = InvertComparison(c);
                    t = SwapTreatment(t);
                }
                std::vector<ValSet> candidates;
                bool preferredFirst = false;
                ConditionOptions::ValuePtr preferred = options.GetPreferredAlternateValue();
                if (preferred && (preferred->GetAttributeValueType() == AttributeValue::AVTE_OPTION ||
                                  preferred->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES)) {
                    candidates.push_back(preferred->GetAttributeValueType() == AttributeValue::AVTE_OPTION
                                             ? OneValueSet(AttributeValueSharedPtr(preferred->Clone()))
                                             : ValSet(static_cast<const ListOfValues&>(*preferred)));
                    preferredFirst = true;
                }
                for (const auto& entry : m_preferences) candidates.push_back(*entry.second.second);
                auto asSet = [](const AttributeValueSharedPtr& value, std::vector<ValSet>& out) {
                    if (value && value->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES)
                        out.push_back(ValSet(static_cast<const ListOfValues&>(*value)));
                };
                asSet(GetRememberedValue(), candidates);
                if (c == DOES_NOT_CONTAIN) {
                    ValSet rest(GetCurrentSet());
                    rest.RemoveSet(values);
                    candidates.push_back(rest);
                }
                asSet(GetDefaultValue(), candidates);
                asSet(GetSpecifiedDefaultValue(), candidates);
                candidates.push_back(UnspecifiedSet());

                std::shared_ptr<ValSet> fallback;
                FeaturePriority best;
                for (size_t i = 0; i < candidates.size() && !chosen; ++i) {
                    const int cls = ClassifySet(candidates[i], values, c, t);
                    if (cls == 1) {
                        chosen = MakeSmallShared<ValSet>(candidates[i]);
                    } else if (cls == 2) {
                        FeaturePriority priority = IsUnspecifiedSet(candidates[i])
                                                       ? GetHighestUnspecifiedPriority()
                                                       : GetRestrictionViolationPriority(candidates[i]);
                        if ((i == 0 && preferredFirst) || !best.IsInitialized() || priority < best) {
                            fallback = MakeSmallShared<ValSet>(candidates[i]);
                            best = priority;
                        }
                    }
                }
                if (!chosen) {
                    if (!perform) {
                        priorityOut = best;
                        return false;
                    }
                    chosen = fallback ? fallback : MakeSmallShared<ValSet>(UnspecifiedSet());
                }
            }
            // 6. Set the chosen values and remember the previous ones.
            AttributeValueSharedPtr previous = GetValue();
            if (previous) previous = AttributeValueSharedPtr(previous->Clone());
            SetChosen(*chosen, constraint, recordRectifier);
            AttributeValueSharedPtr remembered = GetRememberedValue();
            if (!remembered) {
                if (previous) {
                    remembered = previous;
                } else {
                    remembered = MakeSmallShared<ListOfValues>(AttributeValue::AVTE_OPTION);
                    remembered->SetIsSpecified(false);
                }
            }
            RememberValue(remembered);
        }
    }

    // 7. Restriction bookkeeping.
    if (IsInTarget(constraint) && type == ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION &&
        !(recordRectifier && valueHolds)) {
        bool whole = constraint->GetConstraintDisableType() == CDT_DISABLE_CONTROLS;
        if (valuesUnspecified && IsPositive(comparison)) {
            whole = true;
            if (w == CONDITION_TRUE) {
                StoreEntry(m_restrictions, constraint, comparison, values, true);
                AddDisablingConstraint(constraint);
                return true;
            }
            EraseEntry(m_restrictions, constraint, true);
        } else if (valuesUnspecified) {
            if (w == CONDITION_TRUE)
                AddUnspecifiedDisablingConstraint(constraint);
            else
                RemoveUnspecifiedDisablingConstraint(constraint);
        } else {
            const bool forbidsUnspecified = !IsNegative(comparison) && treatment == 1;
            if (IsPositive(comparison) && treatment == 1) whole = true;
            if (w == CONDITION_TRUE) {
                StoreEntry(m_restrictions, constraint, comparison, values, true);
                if (forbidsUnspecified) AddUnspecifiedDisablingConstraint(constraint);
            } else {
                EraseEntry(m_restrictions, constraint, true);
                if (forbidsUnspecified) RemoveUnspecifiedDisablingConstraint(constraint);
            }
        }
        if (whole) {
            if (w == CONDITION_TRUE)
                AddDisablingConstraint(constraint);
            else
                RemoveDisablingConstraint(constraint);
        }
    }
    return true;
}
