/*
 * Keeps, for a feature whose value is a single option, a table of supported options with the
 * constraints that bind each one, and picks another option when a constraint has to be satisfied.
 * The base class fills and clears the table, the preferences and the set of holders; the derived
 * class compares the current option and changes it. ChooseOption ties them together: it registers
 * preferences, ranks candidates against the table, sets the winner through the host, then marks
 * the options that the constraint restricts. The table and the current option are cached, so they
 * must be dropped when capabilities or the value change.
 */
#include "constraintengine/rules/features/OptionFeatureInfo.h"

#include <cstdint>

#include "constraintengine/rules/features/IConstraintMkII.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "constraintengine/rules/features/NotificationDeferral.h"
#include "datamodel/attributes/OptionValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

namespace {

// Serves as one more option in the table, in value sets and as the current option, so the loops
// below need few special cases for a feature without a value.
const ValueId kUnspecifiedId(DataModelIds::VALUE_ANY);

// The null test comes first, so callers can pass a missing value and downcast once this returns
// true.
bool IsOption(const AttributeValueSharedPtr& value) {
    return value && value->GetAttributeValueType() == AttributeValue::AVTE_OPTION;
}

// The value's option; 5001 for an unspecified or non-option value.
ValueId IdOf(const AttributeValueSharedPtr& value) {
    if (!IsOption(value)) return kUnspecifiedId;
    return static_cast<const OptionValue&>(*value).GetValueIdValueIncludeUnspecified();
}

// IdOf without a copy (the wildcard for an unspecified option value).
const ValueId& IdRefOf(const AttributeValueSharedPtr& value) {
    // Static because the function returns a reference, which a local could not outlive. The last
    // return may refer into the value itself, so a caller must keep the value alive while it uses
    // the result.
    static const ValueId wildcard;
    if (!IsOption(value)) return kUnspecifiedId;
    const OptionValue& option = static_cast<const OptionValue&>(*value);
    // An option that holds no value id raises, as IdOf does.
    if (option.GetValue().GetAttributeIdType() != AttributeId::AIDE_VALUE) option.GetValueIdValueIncludeUnspecified();
    return option.IsSpecified() ? option.GetValueIdValueStaticCast() : wildcard;
}

// Whether the set holds the constraint. The sets of one record are small:
// a scan in id order with the constraint's id read once beats a binary
// search that reads two ids at every step.
bool Holds(const ConstraintSet& set, const IConstraintMkII* constraint) {
    // Leaves before the constraint's id is read, as an empty set is an easy miss.
    if (set.empty()) return false;
    if (set.size() > 8) return set.count(constraint) != 0;
    const std::uint32_t id = constraint->GetConstraintId();
    for (const IConstraintMkII* member : set) {
        const std::uint32_t at = member->GetConstraintId();
        // Ids ascend, so the first one that is not below the wanted id settles the answer. With
        // members 3, 7 and 12 and a wanted id of 5, the scan stops at 7 and returns false.
        if (at >= id) return at == id;
    }
    return false;
}

// A null value gives an empty set, while a value that is not an option gives a set holding the
// unspecified id. The two behave differently in a membership test.
ValSet OneValueSet(const AttributeValueSharedPtr& value) {
    ValSet set;
    if (value) set.Add(IdOf(value));
    return set;
}

}  // namespace

// OptionBaseFeatureInfo ---------------------------------------------------------

OptionBaseFeatureInfo::OptionBaseFeatureInfo(int kind, const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine)
    : FeatureInfo(kind, key, engine) {}

OptionBaseFeatureInfo::~OptionBaseFeatureInfo() = default;

// Built on first use and kept until it is reset. Each supported value starts with an empty
// constraint set, and the unspecified id gets an entry only when the feature is not required, so a
// missing entry means the option cannot be chosen from the table. Callers that hold the returned
// pointer keep their table alive even if the record drops it.
OptionStateMapSharedPtr OptionBaseFeatureInfo::GetOptionStates() {
    if (!m_options) {
        m_options = MakeSmallShared<OptionStateMap>();
        std::vector<ValueId> supported;
        GetHost().GetSupportedValues(GetKey()).GetVectorOfValues(supported);
        for (const ValueId& value : supported) (*m_options)[value];
        if (!GetHost().IsFeatureRequired(GetKey())) (*m_options)[kUnspecifiedId];
    }
    return m_options;
}

// A null value is judged like an unspecified one: it is fine unless the feature is required.
// Dynamically generated ids are tested last because the table need not list them, and they pass
// only where the feature accepts such values.
bool OptionBaseFeatureInfo::IsValueSupported(const AttributeValueSharedPtr& value) {
    if (!value) return !IsRequired();
    if (!IsOption(value)) return false;
    const ValueId& id = IdRefOf(value);
    if (OptionTable().count(id)) return true;
    if (id == kUnspecifiedId) return !IsRequired();
    if (id.IsDynamicallyGeneratedAttributeId()) return AcceptsDynamicValues();
    return false;
}

bool OptionBaseFeatureInfo::RefreshCapabilities() {
    // Dropping the table also drops the constraint marks in it, and the next GetOptionStates call
    // starts with unmarked options. The holders are not cleared here, which is why HoldsStatesOf
    // does not rely on them alone.
    m_options.reset();
    m_preferences.clear();
    return FeatureInfo::RefreshCapabilities();
}

bool OptionBaseFeatureInfo::CanComparisonBeSatisfied(tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                                     const ConditionOptions&) {
    ValueId id = IdOf(value);
    OptionStateMapSharedPtr table = GetOptionStates();
    // Being different needs just one other option. Two entries are enough whatever the id is, as
    // at most one of them can equal it; a single entry A satisfies "not B" but not "not A".
    if (comparison == NOT_EQUAL_TO) {
        if (AcceptsDynamicValues()) return true;
        if (table->empty()) return false;
        if (table->size() >= 2) return true;
        return !(table->begin()->first == id);
    }
    if (id == kUnspecifiedId) return !IsRequired();
    return table->count(id) > 0;
}

// Tells whether every selected option carries at least one constraint. With A constrained and B
// free, including {A} gives true, while excluding {A} selects B and gives false. An included value
// that the table lacks gives false, and an empty selection gives true.
bool OptionBaseFeatureInfo::AreValuesDisabled(const ValSet& values, tagSetIncludeOrExcludeEnum includeOrExclude) {
    OptionStateMapSharedPtr table = GetOptionStates();
    if (includeOrExclude == SET_INCLUDE) {
        for (ValSetIterator it = values.GetIterator(); it.MoreValues();) {
            ValueId value = it.GetItemThenIncrement();
            auto found = table->find(value);
            if (found == table->end() || found->second.constraints.empty()) return false;
        }
        return true;
    }
    for (const auto& entry : *table)
        if (!values.Contains(entry.first) && entry.second.constraints.empty()) return false;
    return true;
}

void OptionBaseFeatureInfo::ApplyDisableOutcome(ConditionStateEnum wanted, const IConstraintMkII* constraint,
                                                const ValSet& values, tagSetIncludeOrExcludeEnum includeOrExclude) {
    // Only constraints that disable single values are handled per option; other disable types go
    // to the base class.
    if (constraint->GetConstraintDisableType() != CDT_DISABLE_VALUES) {
        FeatureInfo::ApplyDisableOutcome(wanted, constraint, values, includeOrExclude);
        return;
    }
    if (!IsInTarget(constraint)) return;
    // Any outcome other than CONDITION_TRUE withdraws the constraint from the selected options.
    bool add = wanted == CONDITION_TRUE;
    if (add) m_holders.insert(constraint);
    bool tell = false;
    for (auto& entry : *GetOptionStates()) {
        // Picks members of the set for SET_INCLUDE and non-members otherwise; the rest of the
        // table is left as it was.
        if (values.Contains(entry.first) != (includeOrExclude == SET_INCLUDE)) continue;
        // The update must run for every selected option, and |= ensures that, where a
        // short-circuiting || would stop updating after the first change. Gathering the results
        // also lets one notification cover the whole walk.
        tell |= UpdateConstraintSet(entry.second.constraints, constraint, add);
        // The unspecified option is also tracked in a set of its own, which HoldsStatesOf reads,
        // so both places have to change together.
        if (entry.first == kUnspecifiedId) {
            if (add)
                AddUnspecifiedDisablingConstraint(constraint);
            else
                RemoveUnspecifiedDisablingConstraint(constraint);
        }
    }
    if (tell) QueueChange(FEAT_CHANGE_OPTIONS_STATE_CHANGED);
}

// Answers from the cheapest evidence first, so that a record untouched by the constraint costs
// almost nothing.
bool OptionBaseFeatureInfo::HoldsStatesOf(const IConstraintMkII* constraint) const {
    if (m_holders.empty() && GetDisablingSet().empty() && GetUnspecifiedDisablingSet().empty()) return false;
    if (Holds(GetDisablingSet(), constraint) || Holds(GetUnspecifiedDisablingSet(), constraint)) return true;
    // Absence from the holders rules out marks in the table and the preferences, but presence
    // proves nothing: a refresh can remove the marks and leave the holder. The two walks below
    // therefore look for a real mark.
    if (!Holds(m_holders, constraint)) return false;
    if (m_options)
        for (const auto& entry : *m_options)
            if (Holds(entry.second.constraints, constraint)) return true;
    for (const auto& entry : m_preferences)
        if (Holds(entry.second.constraints, constraint)) return true;
    return false;
}

void OptionBaseFeatureInfo::ClearConstraintStates(const IConstraintMkII* constraint, bool flag) {
    // Nothing of the constraint's to withdraw, whether its trigger holds or
    // not: the trigger is not evaluated.
    if (!HoldsStatesOf(constraint)) return;
    // With the flag set, a constraint whose trigger still holds keeps its states; without it they
    // are withdrawn in any case.
    if (flag && IsTriggerTrue(constraint)) return;
    bool tell = false;
    if (m_options)
        for (auto& entry : *m_options) tell |= UpdateConstraintSet(entry.second.constraints, constraint, false);
    if (tell) QueueChange(FEAT_CHANGE_OPTIONS_STATE_CHANGED);
    // An option left without constraints must lose its entry too, because ChooseOption takes the
    // mere presence of a key as a preference, both when listing candidates and when deciding on a
    // rollback.
    for (auto it = m_preferences.begin(); it != m_preferences.end();) {
        it->second.constraints.erase(constraint);
        it = it->second.constraints.empty() ? m_preferences.erase(it) : std::next(it);
    }
    m_holders.erase(constraint);
    FeatureInfo::ClearConstraintStates(constraint, flag);
}

void OptionBaseFeatureInfo::RegisterPreference(ConditionStateEnum wanted, tagComparisonEnum comparison,
                                               const ValSet& values, const IConstraintMkII* constraint) {
    // Earlier states of the same constraint go first, whatever its trigger says, so a repeated run
    // with a different set leaves no stale preferences behind.
    ClearConstraintStates(constraint, false);
    if (wanted == CONDITION_TRUE_FIXED) wanted = CONDITION_TRUE;
    // Walks the table rather than the given set, so values that are not supported never become
    // preferences. For options A, B and C, NOT_EQUAL_TO {A} prefers B and C.
    for (const auto& entry : *GetOptionStates()) {
        const ValueId& option = entry.first;
        bool matches = (comparison == EQUAL_TO && values.Contains(option)) ||
                       (comparison == NOT_EQUAL_TO && !values.Contains(option));
        if (!matches) continue;
        if (wanted == CONDITION_TRUE) {
            m_holders.insert(constraint);
            m_preferences[option].constraints.insert(constraint);
            if (option == kUnspecifiedId) AddUnspecifiedPreferenceConstraint(constraint);
        } else {
            auto found = m_preferences.find(option);
            if (found == m_preferences.end()) continue;
            found->second.constraints.erase(constraint);
            if (option == kUnspecifiedId) RemoveUnspecifiedPreferenceConstraint(constraint);
            if (found->second.constraints.empty()) m_preferences.erase(found);
        }
    }
}

// Marks the options that the constraint rules out. For options A, B and C and a target that must
// equal A, CONDITION_TRUE puts the constraint on B and C. If the feature is also in the trigger,
// CONDITION_FALSE marks A instead and takes the marks off B and C.
void OptionBaseFeatureInfo::ApplyRestrictionToOptions(ConditionStateEnum wanted, tagComparisonEnum comparison,
                                                      const ValSet& values, const IConstraintMkII* constraint) {
    if (wanted == CONDITION_TRUE_FIXED) return;
    bool target = IsInTarget(constraint);
    bool trigger = IsInTrigger(constraint);
    // The feature as a whole is bound when the constraint disables controls, or when the target
    // must equal exactly one value and so has no choice left.
    bool whole = (constraint->GetConstraintDisableType() == CDT_DISABLE_CONTROLS && target) ||
                 (comparison == EQUAL_TO && target && values.GetSize() == 1);
    bool tell = false;
    if (comparison == EQUAL_TO || comparison == NOT_EQUAL_TO) {
        // A holder only once an option takes the constraint: a run that
        // registers nothing (a row whose trigger does not hold) leaves the
        // record's fast miss in HoldsStatesOf.
        bool held = false;
        for (auto& entry : *GetOptionStates()) {
            bool member = values.Contains(entry.first);
            // Members of an EQUAL_TO set (non-members of a NOT_EQUAL_TO set)
            // bind the trigger side, the others the target side.
            bool triggerSide = comparison == EQUAL_TO ? member : !member;
            // A side the feature does not take part in is skipped entirely: its options are
            // neither marked nor unmarked.
            if (triggerSide ? !trigger : !target) continue;
            int mark = triggerSide ? CONDITION_FALSE : CONDITION_TRUE;
            // An outcome that is neither true nor false, such as CONDITION_RELEASE, matches no
            // mark and so removes the constraint from both sides.
            bool add = wanted == mark;
            if (add && !held) {
                m_holders.insert(constraint);
                held = true;
            }
            tell |= UpdateConstraintSet(entry.second.constraints, constraint, add);
            if (entry.first == kUnspecifiedId) {
                if (add)
                    AddUnspecifiedDisablingConstraint(constraint);
                else
                    RemoveUnspecifiedDisablingConstraint(constraint);
            }
        }
    }
    // Stands outside the comparison test, so a constraint that disables controls takes effect for
    // other comparisons as well.
    if (whole) {
        if (wanted == CONDITION_TRUE)
            AddDisablingConstraint(constraint);
        else
            RemoveDisablingConstraint(constraint);
    }
    if (tell) QueueChange(FEAT_CHANGE_OPTIONS_STATE_CHANGED);
}

bool OptionBaseFeatureInfo::AreAnySupported(const ValSet& values) {
    OptionStateMapSharedPtr table = GetOptionStates();
    bool dynamic = AcceptsDynamicValues();
    // One supported member is enough, so an empty set gives false. Dynamic ids count without a
    // table entry where the feature accepts them.
    for (ValSetIterator it = values.GetIterator(); it.MoreValues();) {
        ValueId value = it.GetItemThenIncrement();
        if (table->count(value)) return true;
        if (dynamic && value.IsDynamicallyGeneratedAttributeId()) return true;
    }
    return false;
}

bool OptionBaseFeatureInfo::CoversAllOptions(const ValSet& values) {
    // A dynamic current value need not be in the table, so walking the table could not show that
    // the set covers it.
    if (AcceptsDynamicValues() && GetCurrentOptionOf().IsDynamicallyGeneratedAttributeId()) return false;
    for (const auto& entry : *GetOptionStates())
        if (!values.Contains(entry.first)) return false;
    return true;
}

// OptionFeatureInfo --------------------------------------------------------------

OptionFeatureInfo::OptionFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine)
    : OptionBaseFeatureInfo(FIK_OPTION, key, engine) {}

OptionFeatureInfo::~OptionFeatureInfo() = default;

ValueId OptionFeatureInfo::GetCurrentOption() { return CurrentOption(); }

// Reads the value once and caches its id. The reference is good only until InvalidateValue drops
// the cache; code that changes the value in between should use the copy from GetCurrentOption.
const ValueId& OptionFeatureInfo::CurrentOption() {
    if (!m_current) {
        AttributeValueSharedPtr value = GetValue();
        if (IsOption(value)) {
            m_current = MakeSmallShared<ValueId>(IdOf(value));
            // Only a real option value that is unspecified changes the value state; a missing
            // value or one of another type is cached as unspecified without touching it.
            if (*m_current == kUnspecifiedId) SetValueState(VS_UNSPECIFIED);
        } else {
            m_current = MakeSmallShared<ValueId>(kUnspecifiedId);
        }
    }
    return *m_current;
}

void OptionFeatureInfo::InvalidateValue() {
    // Must come before GetCurrentOption below, which would otherwise return the old option from
    // the cache and build the immutable feature's table around it.
    m_current.reset();
    FeatureInfo::InvalidateValue();
    if (IsImmutable()) {
        // A feature that cannot change has one possible option, its current one, so the table
        // shrinks to that entry with no constraints on it.
        OptionStateMapSharedPtr table = MakeSmallShared<OptionStateMap>();
        (*table)[GetCurrentOption()];
        ResetOptionStates(table);
    }
}

FeatureInfo::ComparisonOutcomeEnum OptionFeatureInfo::EvaluateComparison(tagComparisonEnum comparison,
                                                                        const AttributeValueSharedPtr& value,
                                                                        const ConditionOptions& options) {
    bool inherited = false;
    // Only option records are of this kind (FIK_OPTION).
    FeatureInfo* jobLevel = GetJobLevelRecord();
    OptionFeatureInfo* job =
        jobLevel && jobLevel->GetKind() == FIK_OPTION ? static_cast<OptionFeatureInfo*>(jobLevel) : nullptr;
    const ValueId* current;
    // The job-level option stands in only when this record's own value is unspecified and the
    // options ask for it. A match found this way is reported separately, before the test for a
    // fixed result.
    if (job && !IsValueSpecified() &&
        options.GetInterpretedTreatmentOfUnspecifiedInSpecialPages() == ConditionOptions::USE_JOB_LEVEL_VALUE) {
        current = &job->CurrentOption();
        inherited = true;
    } else {
        current = &CurrentOption();
    }
    const ValueId& id = IdRefOf(value);
    bool holds;
    if (comparison == EQUAL_TO)
        holds = *current == id;
    else if (comparison == NOT_EQUAL_TO)
        holds = !(*current == id);
    else
        return CO_TRUE;
    if (!holds) return CO_FALSE;
    if (inherited) return CO_TRUE_BY_JOB_LEVEL_VALUE;
    const OptionStateMap& table = OptionTable();
    // The result is fixed when the feature has nothing else to change to: it is immutable, its
    // table is empty, or it is required and has one option. For a feature that is not required,
    // the unspecified entry is normally a second choice.
    bool fixed = IsImmutable() || table.empty() || (table.size() == 1 && IsRequired());
    return fixed ? CO_TRUE_FIXED : CO_TRUE;
}

bool OptionFeatureInfo::IsComparisonPossible(tagComparisonEnum comparison, const ValSet& values) {
    OptionStateMapSharedPtr table = GetOptionStates();
    if (comparison == NOT_EQUAL_TO) {
        if (AcceptsDynamicValues()) return true;
        // Leaving the value unspecified already differs from a set that does not list it.
        // Otherwise some option outside the set is needed: with options A and B, "not {A}" is
        // possible through B, but "not {A, B}" is not.
        if (!IsRequired() && !values.Contains(kUnspecifiedId)) return true;
        for (const auto& entry : *table)
            if (!values.Contains(entry.first)) return true;
        return false;
    }
    if (comparison == EQUAL_TO) {
        for (ValSetIterator it = values.GetIterator(); it.MoreValues();) {
            ValueId value = it.GetItemThenIncrement();
            if (value == kUnspecifiedId && !IsRequired()) return true;
            if (table->count(value)) return true;
        }
    }
    return false;
}

bool OptionFeatureInfo::AttemptToRectify(ConditionStateEnum wanted, tagComparisonEnum comparison,
                                         const AttributeValueSharedPtr& value, const ConditionOptions& options,
                                         const IConstraintMkII* constraint, bool valueHolds, bool perform,
                                         bool recordRectifier, FeaturePriority& priorityOut) {
    // A single value is handled as a one-member set, so both forms share the same selection rules.
    return ChooseOption(wanted, comparison, OneValueSet(value), options, constraint, valueHolds, perform,
                        recordRectifier, priorityOut);
}

// Returns 0 when the candidate would not satisfy the condition or is not available, 1 when it is
// free to use, and 2 when it satisfies but a constraint binds it. To get away from {A}, A gives 0,
// an unmarked B gives 1 and a marked B gives 2.
int OptionFeatureInfo::ClassifyCandidate(const ValueId& candidate, const ValSet& values, bool mustBeMember,
                                         int treatment) {
    ValueId id = candidate;
    OptionFeatureInfo* job = dynamic_cast<OptionFeatureInfo*>(GetJobLevelFeatureInfo().get());
    // An unspecified candidate is judged by the job-level option it would take on, for both the
    // membership test and the constraint lookup.
    if (id == kUnspecifiedId && job && treatment == ConditionOptions::USE_JOB_LEVEL_VALUE) id = job->GetCurrentOption();
    if (values.Contains(id) != mustBeMember) return 0;
    OptionStateMapSharedPtr table = GetOptionStates();
    auto found = table->find(id);
    if (found == table->end()) return GetHost().AcceptsDynamicValues(GetKey()) ? 1 : 0;
    return found->second.constraints.empty() ? 1 : 2;
}

FeaturePriority OptionFeatureInfo::GetCandidatePriority(const ValueId& candidate) {
    OptionStateMapSharedPtr table = GetOptionStates();
    auto found = table->find(candidate);
    if (found == table->end()) return FeaturePriority();
    return GetHighestTriggerPriority(found->second.constraints);
}

void OptionFeatureInfo::SetOption(const ValueId& option, const IConstraintMkII* constraint, bool recordRectifier) {
    // Held until return, so the host's notifications wait until the cached option has been dropped
    // and the rectifying constraint recorded.
    std::unique_ptr<NotificationDeferral> defer = GetHost().GetDeferSettingsNotifications();
    GetHost().SetValue(GetKey(), OptionValue(option), constraint->GetConstraintId());
    InvalidateValue();
    if (recordRectifier) AddRectifyingConstraint(constraint);
}

// Returns false only when perform is false and no unbound option would do; priorityOut then tells
// what stands in the way. The perform flag does not decide whether a value is set: an unbound
// candidate is set either way, and perform merely allows a bound option or the last resort.
// Preferences registered at the start remain after a false return, but restrictions are not
// reached.
bool OptionFeatureInfo::ChooseOption(ConditionStateEnum wanted, tagComparisonEnum comparison, const ValSet& values,
                                     const ConditionOptions& options, const IConstraintMkII* constraint,
                                     bool valueHolds, bool perform, bool recordRectifier,
                                     FeaturePriority& priorityOut) {
    const ConstraintMkIIOptions& constraintOptions = constraint->GetConstraintOptions();
    // Registered before the search, and even when the value already holds, so that the
    // constraint's own options are among the candidates below.
    if (IsInTarget(constraint) &&
        constraintOptions.GetConstraintType() == ConstraintMkIIOptions::CT_INTERATTRIBUTE_PREFERENCE)
        RegisterPreference(wanted, comparison, values, constraint);
    int treatment = options.GetInterpretedTreatmentOfUnspecifiedInSpecialPages();
    if (!valueHolds) {
        // Making "equals" true or "not equal" false both mean landing inside the set. Making
        // "equals {A}" false, for example, needs an option other than A.
        bool mustBeMember = ((wanted == CONDITION_TRUE || wanted == CONDITION_TRUE_BY_JOB_LEVEL_VALUE) &&
                             comparison == EQUAL_TO) ||
                            (wanted == CONDITION_FALSE && comparison == NOT_EQUAL_TO);
        if (wanted == CONDITION_RELEASE) {
            std::shared_ptr<FeatureInfo> owning = GetOwningFeatureInfo();
            AttributeValueSharedPtr remembered = GetRememberedValue();
            // A release puts the remembered option back only if nothing argues against it:
            // rollback is allowed, the value was not changed, the current option is not a
            // preferred one, and the old option is unbound. It must also lie on the side the
            // constraint had ruled out; after "not {A}" only A can return. If any test fails, the
            // current value stays.
            if ((!owning || owning->IsValueSpecified()) &&
                constraintOptions.GetAllowOrPreventRollbackEnum() == ConstraintMkIIOptions::RB_ALLOW_ROLLBACK &&
                remembered && !IsValueChanged() && !GetPreferences().count(GetCurrentOption()) &&
                IsOption(remembered) && !(IdOf(remembered) == GetCurrentOption()) &&
                ClassifyCandidate(IdOf(remembered), values, comparison == NOT_EQUAL_TO, treatment) == 1)
                SetOption(IdOf(remembered), constraint, recordRectifier);
        } else {
            std::shared_ptr<ValueId> chosen;
            std::shared_ptr<ValueId> fallback;
            FeaturePriority best;
            if (mustBeMember && values.GetSize() == 1) {
                ValSetIterator first = values.GetIterator();
                ValueId only = first.GetItemThenIncrement();
                // With a single permitted value there is nothing to search. If other constraints
                // bind it and perform is false, their priority is reported and the value is left
                // alone.
                if (ClassifyCandidate(only, values, mustBeMember, treatment) == 2 && !perform) {
                    priorityOut = GetCandidatePriority(only);
                    return false;
                }
                chosen = MakeSmallShared<ValueId>(only);
            } else {
                // The order of insertion is the order of choice: the preferred alternate,
                // registered preferences, remembered and default values, then the rest of the
                // table. The first unbound candidate wins. An option may appear twice without
                // harm, as it is classified the same way again.
                std::vector<ValueId> candidates;
                bool preferredFirst = false;
                ConditionOptions::ValuePtr preferred = options.GetPreferredAlternateValue();
                if (preferred && preferred->GetAttributeValueType() == AttributeValue::AVTE_OPTION) {
                    candidates.push_back(
                        static_cast<const OptionValue&>(*preferred).GetValueIdValueIncludeUnspecified());
                    preferredFirst = true;
                }
                for (const auto& entry : GetPreferences()) candidates.push_back(entry.first);
                for (const AttributeValueSharedPtr& value :
                     {GetRememberedValue(), GetDefaultValue(), GetSpecifiedDefaultValue()})
                    if (IsOption(value)) candidates.push_back(IdOf(value));
                for (const auto& entry : *GetOptionStates()) candidates.push_back(entry.first);
                for (size_t i = 0; i < candidates.size() && !chosen; ++i) {
                    const ValueId& candidate = candidates[i];
                    int cls = ClassifyCandidate(candidate, values, mustBeMember, treatment);
                    if (cls == 1) {
                        chosen = MakeSmallShared<ValueId>(candidate);
                    } else if (cls == 2) {
                        FeaturePriority priority = GetCandidatePriority(candidate);
                        // Keeps the bound candidate whose priority compares lowest, in case no
                        // unbound one turns up. Ties keep the earlier one: for priorities ranking
                        // 5, 3 and 3, the second candidate is the fallback.
                        if ((i == 0 && preferredFirst) || !best.IsInitialized() || priority < best) {
                            fallback = MakeSmallShared<ValueId>(candidate);
                            best = priority;
                        }
                    }
                }
                if (!chosen) {
                    if (!perform) {
                        priorityOut = best;
                        return false;
                    }
                    // When forced, takes the least costly bound option, or unspecified if no
                    // candidate satisfies the condition at all.
                    chosen = fallback ? fallback : MakeSmallShared<ValueId>(kUnspecifiedId);
                }
            }
            AttributeValueSharedPtr previous = GetValue();
            // Cloned before SetOption runs, so that what is remembered does not depend on the
            // object that held the old value.
            if (previous) previous = AttributeValueSharedPtr(previous->Clone());
            SetOption(*chosen, constraint, recordRectifier);
            AttributeValueSharedPtr remembered = GetRememberedValue();
            // A value remembered earlier is kept, so a chain of changes from A to B to C still
            // rolls back to A. Without one, the value just replaced is used, or a default option
            // value if there was none.
            if (!remembered) remembered = previous ? previous : MakeSmallShared<OptionValue>();
            RememberValue(remembered);
        }
    }
    // Comes after the value is set because InvalidateValue gives an immutable feature a new table,
    // and marks made earlier would go with the old one. Skipped when a rectifier is being recorded
    // for a value that already holds.
    if (IsInTarget(constraint) &&
        constraintOptions.GetConstraintType() == ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION &&
        !(recordRectifier && valueHolds))
        ApplyRestrictionToOptions(wanted, comparison, values, constraint);
    return true;
}

// Removes options from the host's capabilities instead of marking them. With A, B and unspecified
// available, EQUAL_TO A removes B and unspecified, while NOT_EQUAL_TO A removes A alone.
void OptionFeatureInfo::ApplyCapabilityConstraint(tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                                  const ConditionOptions&, const IConstraintMkII* constraint) {
    if (constraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() !=
        ConstraintMkIIOptions::CRE_ALLOW_CAPABILITY_REMOVAL)
        return;
    ValueId id = IdOf(value);
    IConstraintEngineMkIIHost& host = GetHost();
    if (comparison == EQUAL_TO) {
        if (!(id == kUnspecifiedId)) {
            std::vector<ValueId> others;
            // The options are collected first and passed to the host in one call after the walk,
            // so the table is not changed while it is being read.
            for (const auto& entry : *GetOptionStates())
                if (!(entry.first == id) && !(entry.first == kUnspecifiedId)) others.push_back(entry.first);
            if (!others.empty()) host.RemoveValuesFromCapabilities(GetKey(), others);
            host.RemoveUnspecifiedFromCapabilities(GetKey());
        } else if (IsSupported()) {
            host.UnspecifyAndRemoveFeature(GetKey());
            ResetCapabilityState();
        }
    } else if (comparison == NOT_EQUAL_TO) {
        if (id == kUnspecifiedId)
            host.RemoveUnspecifiedFromCapabilities(GetKey());
        else
            host.RemoveValuesFromCapabilities(GetKey(), std::vector<ValueId>{id});
    }
}

// The set form of the capability rule. With A, B and unspecified available, EQUAL_TO {A,
// unspecified} removes only B. The unspecified id is kept out of the value lists because the host
// has a separate call for it.
void OptionFeatureInfo::ApplyCapabilityConstraintToSet(tagComparisonEnum comparison, const ValSet& values,
                                                       const IConstraintMkII* constraint) {
    if (constraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() !=
        ConstraintMkIIOptions::CRE_ALLOW_CAPABILITY_REMOVAL)
        return;
    IConstraintEngineMkIIHost& host = GetHost();
    if (comparison == EQUAL_TO) {
        std::vector<ValueId> outside;
        for (const auto& entry : *GetOptionStates())
            if (!values.Contains(entry.first) && !(entry.first == kUnspecifiedId)) outside.push_back(entry.first);
        if (!outside.empty()) host.RemoveValuesFromCapabilities(GetKey(), outside);
        // Skipped for a required feature, which has no unspecified choice to remove.
        if (!values.Contains(kUnspecifiedId) && !IsRequired()) host.RemoveUnspecifiedFromCapabilities(GetKey());
    } else if (comparison == NOT_EQUAL_TO) {
        std::vector<ValueId> members;
        for (ValSetIterator it = values.GetIterator(); it.MoreValues();) {
            ValueId value = it.GetItemThenIncrement();
            if (!(value == kUnspecifiedId)) members.push_back(value);
        }
        if (!members.empty()) host.RemoveValuesFromCapabilities(GetKey(), members);
        if (values.Contains(kUnspecifiedId)) host.RemoveUnspecifiedFromCapabilities(GetKey());
    }
}

// Reports a state for each value and gathers the constraints that explain the disabled ones. Bound
// values are left out when includeDisabled is false, so the results do not always line up with the
// input by index.
void OptionFeatureInfo::GetOptionInterpretedStates(const std::vector<ValueId>& values, bool includeDisabled,
                                                   std::vector<InterpretedState>& states, CZString& infoText,
                                                   CZString& cbrText) {
    OptionStateMapSharedPtr table = GetOptionStates();
    ConstraintSet explaining;
    const CZString none;
    for (const ValueId& value : values) {
        auto found = table->find(value);
        // A value missing from the table is reported as not disabled, just like one without
        // constraints.
        if (found == table->end() || found->second.constraints.empty()) {
            states.push_back(InterpretedState(false, none, none));
            continue;
        }
        if (!includeDisabled) continue;
        bool info = false;
        bool request = false;
        bool disabling = false;
        for (const IConstraintMkII* constraint : found->second.constraints) {
            // Constraints that have this feature only in their trigger neither disable the option
            // nor explain it.
            if (!IsInTarget(constraint)) continue;
            const ConstraintMkIIOptions& options = constraint->GetConstraintOptions();
            if (options.GetInfoBtnMsgId()) {
                info = true;
                explaining.insert(constraint);
            }
            if (options.GetConstraintMsgRequest().Get()) {
                request = true;
                explaining.insert(constraint);
            }
            // A constraint that disables nothing can still add its texts, but at least one that
            // does disable is needed for the option to be reported as disabled.
            if (options.GetDisableBehaviorEnum() != ConstraintMkIIOptions::DBE_DISABLE_NOTHING) disabling = true;
        }
        if (disabling)
            states.push_back(InterpretedState(true, info ? CZString(u"TESTING: INFO BTN MSG") : none,
                                              request ? CZString(u"TESTING: CBR MSG") : none));
        else
            states.push_back(InterpretedState(false, none, none));
    }
    // Built once for all values, with a constraint that explains several of them counted once. The
    // text outputs are left untouched when there is nothing to explain.
    if (!explaining.empty()) BuildMessageTexts(explaining, false, infoText, cbrText);
}
