/*
 * Evaluates and corrects features that hold a plain value or are unspecified. Constraints register
 * their comparisons in m_restrictions and m_preferences; AttemptToRectify fills these and, when
 * the condition does not hold, rates candidates through EvaluateCandidate and writes the chosen
 * one through the host. A rating is 0 for unsuitable, 1 for acceptable and 2 for suitable but
 * barred by a constraint. Subclasses supply the syntax check and Compare. After each SetValue the
 * cached value must be invalidated before it is read again.
 */
#include "constraintengine/rules/features/ValueFeatureInfo.h"

#include "constraintengine/rules/features/IConstraintMkII.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "datamodel/attributes/OptionValue.h"
#include "constraintengine/rules/features/NotificationDeferral.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

namespace {

AttributeValueSharedPtr NewUnspecifiedOption() {
    return MakeSmallShared<OptionValue>(ValueId(DataModelIds::VALUE_ANY));
}

bool IsTrueState(ConditionStateEnum state) { return state == CONDITION_TRUE; }

}  // namespace

ValueFeatureInfo::ValueFeatureInfo(int kind, const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine)
    : FeatureInfo(kind, key, engine) {}

bool ValueFeatureInfo::IsOptionValue(const AttributeValue* value) {
    return !value || value->GetAttributeValueType() == AttributeValue::AVTE_OPTION;
}

bool ValueFeatureInfo::IsUnspecifiedValue(const AttributeValue* value) {
    // Any option value counts as unspecified here, whatever its number, as does a null pointer.
    return IsOptionValue(value) || !value->IsSpecified();
}

bool ValueFeatureInfo::IsValueSupported(const AttributeValueSharedPtr& value) {
    if (!value || value->GetAttributeValueType() == AttributeValue::AVTE_OPTION) {
        // Null and option 5001 both mean unspecified and are supported unless the feature is
        // required; another option number never is.
        if (value && static_cast<const OptionValue&>(*value).GetValueIdValueIncludeUnspecified().GetValueEnum() != 5001)
            return false;
        return !IsRequired();
    }
    if (!IsOwnSyntax(*value)) return false;
    if (!value->IsSpecified()) return !IsRequired();
    return true;
}

bool ValueFeatureInfo::UsesJobLevelValue(const ConditionOptions& options) {
    // The job-level value stands in only while the feature has none of its own and the condition's
    // options ask for it.
    return GetJobLevelFeatureInfo() && !IsValueSpecified() &&
           options.GetInterpretedTreatmentOfUnspecifiedInSpecialPages() == ConditionOptions::USE_JOB_LEVEL_VALUE;
}

FeatureInfo::ComparisonOutcomeEnum ValueFeatureInfo::HoldingOutcome(bool jobLevel, bool fixed) const {
    // The job level is tested first, so a fixed feature that answers through the job value reports
    // CO_TRUE_BY_JOB_LEVEL_VALUE, not CO_TRUE_FIXED.
    if (jobLevel) return CO_TRUE_BY_JOB_LEVEL_VALUE;
    return fixed ? CO_TRUE_FIXED : CO_TRUE;
}

bool ValueFeatureInfo::CanComparisonBeSatisfied(tagComparisonEnum, const AttributeValueSharedPtr&,
                                                const ConditionOptions&) {
    return true;
}

void ValueFeatureInfo::ApplyCapabilityConstraint(tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                                 const ConditionOptions&, const IConstraintMkII* constraint) {
    if (constraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() !=
        ConstraintMkIIOptions::CRE_ALLOW_CAPABILITY_REMOVAL)
        return;
    // Only comparisons with option 5001 change capabilities: EQUAL_TO removes the whole feature,
    // as it may only be unspecified, while NOT_EQUAL_TO removes just the unspecified choice.
    if (!value || value->GetAttributeValueType() != AttributeValue::AVTE_OPTION ||
        static_cast<const OptionValue&>(*value).GetValueIdValueIncludeUnspecified().GetValueEnum() != 5001)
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

void ValueFeatureInfo::AnnounceOptions() { QueueChange(FEAT_CHANGE_OPTIONS_STATE_CHANGED); }

bool ValueFeatureInfo::Insert(EntryMap& map, const IConstraintMkII* constraint, tagComparisonEnum comparison,
                              const AttributeValueSharedPtr& value) {
    // emplace keeps an existing entry and returns false, so a constraint has one entry per map and
    // replacing it takes an erase first. The restriction step uses the result to announce only
    // real changes.
    return map.emplace(constraint, Entry(comparison, value)).second;
}

bool ValueFeatureInfo::RefreshCapabilities() {
    if (!m_restrictions.empty()) {
        m_restrictions.clear();
        AnnounceOptions();
    }
    m_preferences.clear();
    return FeatureInfo::RefreshCapabilities();
}

void ValueFeatureInfo::ClearConstraintStates(const IConstraintMkII* constraint, bool flag) {
    // With the flag set, a constraint whose trigger is true keeps its entries.
    if (flag && IsTriggerTrue(constraint)) return;
    if (m_restrictions.erase(constraint)) AnnounceOptions();
    m_preferences.erase(constraint);
    FeatureInfo::ClearConstraintStates(constraint, flag);
}

// Ratings ----------------------------------------------------------------

bool ValueFeatureInfo::EntryFails(const Entry& entry, const AttributeValue& candidate) {
    // The candidate is a specified value here, so an entry demanding unspecified (EQUAL_TO an
    // option) fails it, while NOT_EQUAL_TO an option passes it.
    if (IsOptionValue(entry.second.get())) return entry.first == EQUAL_TO;
    return !Compare(candidate, entry.first, *entry.second);
}

bool ValueFeatureInfo::EntryBreaks(const Entry& entry, const AttributeValue& candidate) {
    if (IsOptionValue(entry.second.get())) return entry.first == EQUAL_TO;
    // Unlike in EntryFails, an entry of a foreign syntax is passed over, so it adds nothing to the
    // priority.
    if (!IsOwnSyntax(*entry.second)) return false;
    return !Compare(candidate, entry.first, *entry.second);
}

bool ValueFeatureInfo::PassesRestrictions(const AttributeValue& candidate) {
    for (const auto& item : m_restrictions)
        if (EntryFails(item.second, candidate)) return false;
    return true;
}

FeaturePriority ValueFeatureInfo::GetConflictPriority(const AttributeValue& candidate) {
    FeaturePriority worst;
    for (const auto& item : m_restrictions) {
        if (!EntryBreaks(item.second, candidate)) continue;
        FeaturePriority p = item.first->GetTriggerLowestPriority();
        // Keeps the highest priority among the broken entries: 3 and 7 give 7. With none broken
        // the result stays uninitialized.
        if (!worst.IsInitialized() || worst < p) worst = p;
    }
    return worst;
}

int ValueFeatureInfo::RateSpecified(const AttributeValue& candidate, const AttributeValueSharedPtr& value,
                                    tagComparisonEnum comparison) {
    if (IsOptionValue(value.get())) {
        if (comparison == EQUAL_TO) return 0;
    } else if (!Compare(candidate, comparison, *value)) {
        return 0;
    }
    return PassesRestrictions(candidate) ? 1 : 2;
}

int ValueFeatureInfo::EvaluateCandidate(const AttributeValueSharedPtr& candidateIn, const AttributeValueSharedPtr& value,
                                        tagComparisonEnum comparison, int treatment) {
    AttributeValueSharedPtr candidate = candidateIn;
    // With treatment 0 an unspecified candidate is judged by the job-level value, when there is
    // one.
    if (candidate && !candidate->IsSpecified() && treatment == 0 && GetJobLevelFeatureInfo()) {
        AttributeValueSharedPtr job = GetJobLevelFeatureInfo()->GetValue();
        if (job) candidate = job;
    }
    if (IsUnspecifiedValue(candidate.get())) {
        // Unspecified satisfies EQUAL_TO an option or NOT_EQUAL_TO a real value. Treatment 0
        // waives this test: for EQUAL_TO 5 an unspecified candidate gets 0 with treatment 1, but 1
        // with treatment 0 if no job-level value replaces it, the feature is not required and
        // unspecified is not disallowed.
        bool fits = IsOptionValue(value.get()) ? comparison == EQUAL_TO : comparison == NOT_EQUAL_TO;
        if (!fits && treatment != 0) return 0;
        if (IsRequired()) return 0;
        return IsUnspecifiedDisallowed() ? 2 : 1;
    }
    if (!IsOwnSyntax(*candidate)) return 0;
    return RateSpecified(*candidate, value, comparison);
}

FeaturePriority ValueFeatureInfo::CandidatePriority(const AttributeValueSharedPtr& candidate) {
    if (candidate && candidate->IsSpecified() && !IsOptionValue(candidate.get())) return GetConflictPriority(*candidate);
    return GetHighestUnspecifiedPriority();
}

void ValueFeatureInfo::AddExtraCandidates(const AttributeValueSharedPtr&, tagComparisonEnum, std::vector<Extra>&) {}

// Rectification ----------------------------------------------------------

void ValueFeatureInfo::SetChosen(const AttributeValueSharedPtr& chosen, const AttributeValueSharedPtr& previous,
                                 const IConstraintMkII* constraint, bool recordRectifier) {
    AttributeValueSharedPtr current = GetValue();
    // Cloned before the write, so what is remembered is the value from before it.
    AttributeValueSharedPtr copy = current ? ShareSmall<AttributeValue>(current->Clone()) : nullptr;
    AttributeValueSharedPtr set = ValueToSet(chosen ? chosen : NewUnspecifiedOption());
    GetHost().SetValue(GetKey(), *set, constraint->GetConstraintId());
    InvalidateValue();
    if (recordRectifier) AddRectifyingConstraint(constraint);
    // An already remembered value is kept: if A was replaced by B and B is now replaced by C, A
    // stays remembered for RollBack.
    if (previous)
        RememberValue(previous);
    else if (copy)
        RememberValue(copy);
    else
        RememberValue(NewUnspecifiedValue());
}

void ValueFeatureInfo::RollBack(const AttributeValueSharedPtr& value, tagComparisonEnum comparison, int treatment,
                                const IConstraintMkII* constraint, bool recordRectifier) {
    // The constraint's own entries go first, otherwise its restriction could still give the
    // remembered value a rating of 2 and stop the rollback.
    ClearConstraintStates(constraint, false);
    std::shared_ptr<FeatureInfo> owning = GetOwningFeatureInfo();
    if (owning && !owning->IsValueSpecified()) return;
    if (constraint->GetConstraintOptions().GetAllowOrPreventRollbackEnum() != ConstraintMkIIOptions::RB_ALLOW_ROLLBACK)
        return;
    AttributeValueSharedPtr remembered = GetRememberedValue();
    if (!remembered || IsValueChanged()) return;
    if (IsValueSpecified() ? IsCurrentValuePreferred() : IsUnspecifiedPreferred()) return;
    // The remembered value must satisfy the inverted comparison, with the treatment flipped, and
    // break no remaining restriction; a rating of 2 is not enough.
    if (EvaluateCandidate(remembered, value, InvertComparison(comparison), 1 - treatment) != 1) return;
    std::unique_ptr<NotificationDeferral> defer = GetHost().GetDeferSettingsNotifications();
    GetHost().SetValue(GetKey(), *remembered, constraint->GetConstraintId());
    InvalidateValue();
    if (recordRectifier) AddRectifyingConstraint(constraint);
}

// Runs three steps: record or withdraw a preference, correct the value if the condition does not
// hold, then record or withdraw a restriction. With perform false a conflict-free value is still
// written; only a choice that would override a constraint is withheld, by returning false with its
// priority in priorityOut. That return comes before the restriction step, so no restriction is
// recorded then.
bool ValueFeatureInfo::AttemptToRectify(ConditionStateEnum wanted, tagComparisonEnum comparison,
                                        const AttributeValueSharedPtr& value, const ConditionOptions& options,
                                        const IConstraintMkII* constraint, bool valueHolds, bool perform,
                                        bool recordRectifier, FeaturePriority& priorityOut) {
    const bool target = IsInTarget(constraint);
    const ConstraintMkIIOptions::ConstraintType type = constraint->GetConstraintOptions().GetConstraintType();
    const int treatment = options.GetInterpretedTreatmentOfUnspecified();
    const bool optionValue = IsOptionValue(value.get());

    // Step A: preferences.
    if (target && type == ConstraintMkIIOptions::CT_INTERATTRIBUTE_PREFERENCE) {
        // Insert never overwrites, so the old entries are cleared to let a changed comparison or
        // value take effect.
        ClearConstraintStates(constraint, false);
        // IsTrueState accepts CONDITION_TRUE alone. The changed state also carries on into step B.
        if (wanted == CONDITION_TRUE_FIXED) wanted = CONDITION_TRUE;
        if (optionValue) {
            if (comparison == NOT_EQUAL_TO) {
                if (IsTrueState(wanted))
                    Insert(m_preferences, constraint, NOT_EQUAL_TO, value);
                else
                    m_preferences.erase(constraint);
            } else if (IsTrueState(wanted)) {
                AddUnspecifiedPreferenceConstraint(constraint);
            } else {
                RemoveUnspecifiedPreferenceConstraint(constraint);
            }
        } else if (IsTrueState(wanted)) {
            if (Insert(m_preferences, constraint, comparison, value) && treatment == 0)
                AddUnspecifiedPreferenceConstraint(constraint);
        } else {
            m_preferences.erase(constraint);
            if (treatment == 0) RemoveUnspecifiedPreferenceConstraint(constraint);
        }
    }

    // Step B: the value.
    if (!valueHolds) {
        if (wanted == CONDITION_RELEASE) {
            RollBack(value, comparison, treatment, constraint, recordRectifier);
        } else {
            int t = treatment;
            const AttributeValueSharedPtr remembered = GetRememberedValue();
            // Direct means the condition itself names the value to set, as in EQUAL_TO 5 wanted
            // true with treatment 1, or NOT_EQUAL_TO 5 wanted false. EQUAL_TO 5 wanted true with
            // treatment 0 goes through the candidates instead, as unspecified may do as well.
            const bool direct = ((optionValue || t == 1) &&
                                 (wanted == CONDITION_TRUE || wanted == CONDITION_TRUE_BY_JOB_LEVEL_VALUE) &&
                                 comparison == EQUAL_TO) ||
                                (wanted == CONDITION_FALSE && comparison == NOT_EQUAL_TO);
            AttributeValueSharedPtr chosen;
            if (direct) {
                if (EvaluateCandidate(value, value, comparison, t) == 2 && !perform) {
                    priorityOut = CandidatePriority(value);
                    return false;
                }
                chosen = value ? value : NewUnspecifiedOption();
            } else {
                // Making a condition false is handled as making its inverse true: EQUAL_TO 5 with
                // treatment 1 becomes NOT_EQUAL_TO 5 with treatment 0, which an unspecified value
                // can satisfy.
                if (wanted == CONDITION_FALSE) {
                    comparison = InvertComparison(comparison);
                    t = 1 - t;
                }
                // The order is the precedence, because the first candidate rated 1 wins: the
                // alternate, preferred values, the remembered value, the defaults, then
                // unspecified.
                std::vector<AttributeValueSharedPtr> candidates;
                ConditionOptions::ValuePtr alternate = options.GetPreferredAlternateValue();
                if (alternate) candidates.push_back(AttributeValueSharedPtr(alternate->Clone()));
                for (const auto& item : m_preferences)
                    if (item.second.second && IsPreferenceCandidate(*item.second.second))
                        candidates.push_back(item.second.second);
                if (remembered) candidates.push_back(remembered);
                if (AttributeValueSharedPtr d = GetDefaultValue()) candidates.push_back(d);
                if (AttributeValueSharedPtr d = GetSpecifiedDefaultValue()) candidates.push_back(d);
                candidates.push_back(NewUnspecifiedOption());

                AttributeValueSharedPtr best;
                FeaturePriority bestPriority;
                bool haveBest = false;
                auto compete = [&](const AttributeValueSharedPtr& candidate) {
                    FeaturePriority p = CandidatePriority(candidate);
                    // The lowest conflict priority wins and the strict comparison keeps the
                    // earlier of equals: 5, 3, 3 picks the second candidate.
                    if (!haveBest || p < bestPriority) {
                        best = candidate;
                        bestPriority = p;
                        haveBest = true;
                    }
                };
                for (const AttributeValueSharedPtr& candidate : candidates) {
                    int rating = EvaluateCandidate(candidate, value, comparison, t);
                    if (rating == 1) {
                        chosen = candidate;
                        break;
                    }
                    if (rating == 2) compete(candidate);
                }
                if (!chosen) {
                    // Extras are asked for only when no regular candidate rated 1. One marked
                    // choose is taken unrated, one marked compete joins the conflicted candidates
                    // unrated, and the rest are rated as usual.
                    std::vector<Extra> extras;
                    AddExtraCandidates(value, comparison, extras);
                    for (const Extra& extra : extras) {
                        if (extra.choose) {
                            chosen = extra.value;
                            break;
                        }
                        if (extra.compete) {
                            compete(extra.value);
                            continue;
                        }
                        int rating = EvaluateCandidate(extra.value, value, comparison, t);
                        if (rating == 1) {
                            chosen = extra.value;
                            break;
                        }
                        if (rating == 2) compete(extra.value);
                    }
                }
                if (!chosen) {
                    if (!perform) {
                        // If nothing competed, this priority is still the default one.
                        priorityOut = bestPriority;
                        return false;
                    }
                    // Performing overrides the conflict of lowest priority; with no contender at
                    // all the value becomes unspecified.
                    chosen = best ? best : NewUnspecifiedOption();
                }
            }
            SetChosen(chosen, remembered, constraint, recordRectifier);
        }
    }

    // Step C: restrictions.
    if (target && !(recordRectifier && valueHolds) && type == ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION) {
        bool disable = constraint->GetConstraintDisableType() == CDT_DISABLE_CONTROLS;
        // Only CONDITION_TRUE adds; any other state, CONDITION_TRUE_FIXED included, withdraws.
        const bool add = IsTrueState(wanted);
        if (optionValue) {
            if (comparison == EQUAL_TO) {
                // A feature that must be unspecified has no value left to enter, so the control is
                // disabled whatever the constraint's disable type.
                if (add) {
                    if (Insert(m_restrictions, constraint, EQUAL_TO, value)) AnnounceOptions();
                    AddDisablingConstraint(constraint);
                } else {
                    if (m_restrictions.erase(constraint)) AnnounceOptions();
                    RemoveDisablingConstraint(constraint);
                }
            } else if (add) {
                AddUnspecifiedDisablingConstraint(constraint);
                if (disable) AddDisablingConstraint(constraint);
            } else {
                RemoveUnspecifiedDisablingConstraint(constraint);
                if (disable) RemoveDisablingConstraint(constraint);
            }
        } else {
            // EQUAL_TO with treatment 1 leaves a single permitted value, so the control is
            // disabled even without CDT_DISABLE_CONTROLS.
            if (comparison == EQUAL_TO && treatment == 1) disable = true;
            // With treatment 1 unspecified is ruled out too, except by NOT_EQUAL_TO, which it
            // satisfies.
            const bool unspecified = comparison != NOT_EQUAL_TO && treatment == 1;
            if (add) {
                if (Insert(m_restrictions, constraint, comparison, value)) AnnounceOptions();
                if (unspecified) AddUnspecifiedDisablingConstraint(constraint);
            } else {
                if (m_restrictions.erase(constraint)) AnnounceOptions();
                if (unspecified) RemoveUnspecifiedDisablingConstraint(constraint);
            }
            if (disable) {
                if (add)
                    AddDisablingConstraint(constraint);
                else
                    RemoveDisablingConstraint(constraint);
            }
        }
    }
    return true;
}
