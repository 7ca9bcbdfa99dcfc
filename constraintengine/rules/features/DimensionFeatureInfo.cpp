/*
 * Judges constraint operands against a length feature and finds lengths that satisfy them.
 * Ordinary comparisons go through CompareDimensions, which treats lengths as equal when they are
 * equivalent in a chosen unit. The current length and the supported range are read once and kept
 * until InvalidateValue and RefreshCapabilities drop them. To propose a value, FindAllowedValue
 * folds the restrictions into two bounds and a list of excluded ranges with RestrictRange, then
 * PickFromRange walks what is left. Capability constraints take another path and narrow the range
 * held by the host.
 */
#include "constraintengine/rules/features/DimensionFeatureInfo.h"

#include <algorithm>
#include <cmath>
#include "constraintengine/rules/features/IConstraintMkII.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/RangeOfDimensionValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

namespace {

constexpr double kTolerance = 0.499999;

bool IsRange(const AttributeValue* v) {
    return v && v->GetAttributeValueType() == AttributeValue::AVTE_RANGEOFDIMENSION;
}
bool IsLength(const AttributeValue* v) { return v && v->GetAttributeValueType() == AttributeValue::AVTE_DIMENSION; }
// The cast is unchecked, so Lower and Upper may be called only after IsRange has held for the
// value.
Dimension Lower(const AttributeValue& v) { return static_cast<const RangeOfDimensionValue&>(v).GetLowerBound(); }
Dimension Upper(const AttributeValue& v) { return static_cast<const RangeOfDimensionValue&>(v).GetUpperBound(); }
// Exact comparison with both ends included; unlike ContainsMm it gives no tolerance at the bounds.
bool Inside(const Dimension& d, const Dimension& a, const Dimension& b) { return a <= d && d <= b; }

// d moved by one whole unit of its own unit.
Dimension Step(const Dimension& d, int by) {
    // The value is made whole before the step, and the unit decides its size: 210 mm by -1 gives
    // 209 mm, while 8 inches by 1 gives 9 inches.
    return Dimension(Number(static_cast<double>(d.GetValue().GetIntValue(kTolerance)) + by), d.GetUnits());
}

// Contains d, each bound counting when d is equivalent to it in millimetres.
bool ContainsMm(const Dimension& d, const AttributeValue& range) {
    const Dimension a = Lower(range);
    const Dimension b = Upper(range);
    const bool aboveLower = !(d < a) || DimensionFeatureInfo::IsEquivalent(d, a, Dimension::MILLIMETERS);
    const bool belowUpper = !(d > b) || DimensionFeatureInfo::IsEquivalent(d, b, Dimension::MILLIMETERS);
    return aboveLower && belowUpper;
}

}  // namespace

DimensionFeatureInfo::DimensionFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine)
    : ValueFeatureInfo(FIK_DIMENSION, key, engine) {}

bool DimensionFeatureInfo::IsEquivalent(const Dimension& a, const Dimension& b, Dimension::UnitsEnum unit) {
    return Dimension::IsEquivalent(a, b, unit, 0, kTolerance);
}

bool DimensionFeatureInfo::CompareDimensions(const Dimension& a, tagComparisonEnum comparison, const Dimension& b) {
    // Equivalence is judged in the unit of b, so the order of the operands matters when their
    // units differ.
    return CompareDimensions(a, comparison, b, b.GetUnits());
}

bool DimensionFeatureInfo::CompareDimensions(const Dimension& a, tagComparisonEnum comparison, const Dimension& b,
                                             Dimension::UnitsEnum unit) {
    // Equivalence is settled first and overrides the raw order: two equivalent lengths are neither
    // less nor greater, even when a < b holds exactly. This keeps LESS_THAN, EQUAL_TO and
    // GREATER_THAN from holding together.
    const bool eq = IsEquivalent(a, b, unit);
    switch (comparison) {
    case EQUAL_TO: return eq;
    case NOT_EQUAL_TO: return !eq;
    case LESS_THAN: return !eq && a < b;
    case GREATER_THAN: return !eq && a > b;
    case LESS_THAN_OR_EQUAL_TO: return eq || a < b;
    case GREATER_THAN_OR_EQUAL_TO: return eq || a > b;
    default: return false;
    }
}

Dimension DimensionFeatureInfo::DimensionOf(const AttributeValue* value) {
    // Null is accepted here. A range is represented by its lower bound, and null or any other
    // syntax becomes zero inches, so a caller that must tell these cases apart has to check the
    // syntax first.
    if (IsLength(value)) return static_cast<const DimensionValue&>(*value).GetValue();
    if (IsRange(value)) return Lower(*value);
    return Dimension(0.0, Dimension::INCHES);
}

Dimension DimensionFeatureInfo::GetCurrentDimension() {
    if (!m_current) m_current = MakeSmallShared<Dimension>(DimensionOf(GetValue().get()));
    return *m_current;
}

void DimensionFeatureInfo::InvalidateValue() {
    // The kept length must go together with the base class's value, or GetCurrentDimension would
    // go on returning the old one.
    m_current.reset();
    FeatureInfo::InvalidateValue();
}

const RangeOfDimension& DimensionFeatureInfo::GetSupportedRange() {
    if (!m_supported) {
        Dimension lower;
        Dimension upper;
        GetHost().GetDimensionRange(GetKey(), lower, upper);
        m_supported = MakeSmallShared<RangeOfDimension>(lower, upper);
    }
    return *m_supported;
}

bool DimensionFeatureInfo::IsSupportedDimension(const Dimension& d) { return GetSupportedRange().IsInRange(d); }

bool DimensionFeatureInfo::IsValueFixedTo(const Dimension& d) {
    // An immutable feature counts as fixed whatever d is. Otherwise both supported bounds must
    // equal d exactly, with no tolerance.
    if (IsImmutable()) return true;
    const RangeOfDimension& range = GetSupportedRange();
    return range.GetLowerBound() == d && range.GetUpperBound() == d;
}

bool DimensionFeatureInfo::IsValueSupported(const AttributeValueSharedPtr& value) {
    // Null, unspecified and foreign values have no length to test, so the base class decides on
    // them.
    if (!value || !value->IsSpecified() || !IsOwnSyntax(*value)) return ValueFeatureInfo::IsValueSupported(value);
    if (IsLength(value.get())) return IsSupportedDimension(DimensionOf(value.get()));
    // Both ends must be supported: with 100 to 300 mm supported, a range of 250 to 350 mm is
    // refused because of its upper end.
    return IsSupportedDimension(Lower(*value)) && IsSupportedDimension(Upper(*value));
}

bool DimensionFeatureInfo::RefreshCapabilities() {
    // Dropped before the base class refreshes, so that a range asked for from then on is fetched
    // from the host again.
    m_supported.reset();
    return ValueFeatureInfo::RefreshCapabilities();
}

FeatureInfo::ComparisonOutcomeEnum DimensionFeatureInfo::EvaluateComparison(tagComparisonEnum comparison,
                                                                            const AttributeValueSharedPtr& value,
                                                                            const ConditionOptions& options) {
    ComparisonOutcomeEnum r = EvaluateUnspecifiedComparison(comparison, value, options);
    if (r != CO_COMPARE_FURTHER) return r;
    // A comparison outside this span counts as holding, whereas CompareDimensions would answer
    // false for it.
    if (comparison < EQUAL_TO || comparison > GREATER_THAN_OR_EQUAL_TO) return CO_TRUE;
    const bool job = UsesJobLevelValue(options);
    const Dimension current = job ? DimensionOf(GetJobLevelFeatureInfo()->GetValue().get()) : GetCurrentDimension();
    if (!CompareDimensions(current, comparison, DimensionOf(value.get()))) return CO_FALSE;
    // Fixedness is considered just for the feature's own value; when the job-level value was
    // compared, false is passed.
    return HoldingOutcome(job, !job && IsValueFixedTo(current));
}

// Ratings ----------------------------------------------------------------

bool DimensionFeatureInfo::IsOwnSyntax(const AttributeValue& value) const {
    return IsLength(&value) || IsRange(&value);
}

bool DimensionFeatureInfo::IsPreferenceCandidate(const AttributeValue& value) const { return IsLength(&value); }

bool DimensionFeatureInfo::Compare(const AttributeValue& v, tagComparisonEnum comparison, const AttributeValue& w) {
    return CompareDimensions(DimensionOf(&v), comparison, DimensionOf(&w));
}

bool DimensionFeatureInfo::EntryFails(const Entry& entry, const AttributeValue& candidate) {
    const AttributeValue* v = entry.second.get();
    const Dimension d = DimensionOf(&candidate);
    // A length never equals an option value, so EQUAL_TO fails and every other comparison passes.
    if (IsOptionValue(v)) return entry.first == EQUAL_TO;
    if (IsRange(v)) {
        if (entry.first == EQUAL_TO) return !Inside(d, Lower(*v), Upper(*v));
        if (entry.first == NOT_EQUAL_TO) return Inside(d, Lower(*v), Upper(*v));
        // Ordering a length against a range has no answer here and counts as failed. For the
        // decidable cases, 150 mm fails NOT_EQUAL_TO 100 to 200 mm and passes EQUAL_TO with the
        // same range.
        return true;
    }
    return !CompareDimensions(d, entry.first, DimensionOf(v));
}

bool DimensionFeatureInfo::EntryBreaks(const Entry& entry, const AttributeValue& candidate) {
    const AttributeValue* v = entry.second.get();
    const Dimension d = DimensionOf(&candidate);
    if (IsOptionValue(v)) return entry.first == EQUAL_TO;
    if (IsRange(v)) {
        if (entry.first == EQUAL_TO) return !Inside(d, Lower(*v), Upper(*v));
        if (entry.first == NOT_EQUAL_TO) return Inside(d, Lower(*v), Upper(*v));
        // More lenient than EntryFails: an entry breaks just when it is clearly contradicted, so
        // ordering against a range does not count, nor does a value that is neither option, range
        // nor length.
        return false;
    }
    if (!IsLength(v)) return false;
    return !CompareDimensions(d, entry.first, DimensionOf(v));
}

int DimensionFeatureInfo::RateSpecified(const AttributeValue& candidate, const AttributeValueSharedPtr& value,
                                        tagComparisonEnum comparison) {
    // Returns 0 when the candidate misses the comparison or the supported range, 1 when it also
    // passes the restrictions, and 2 when the restrictions alone stand against it.
    // FindAllowedValue uses the same numbers.
    const Dimension d = DimensionOf(&candidate);
    if (IsOptionValue(value.get())) {
        if (comparison == EQUAL_TO) return 0;
    } else if (!CompareDimensions(d, comparison, DimensionOf(value.get()))) {
        return 0;
    }
    if (!IsSupportedDimension(d)) return 0;
    return PassesRestrictions(candidate) ? 1 : 2;
}

bool DimensionFeatureInfo::IsCurrentValuePreferred() {
    const Dimension d = GetCurrentDimension();
    // One matching preference is enough, and an empty list gives false. Equivalence is judged in
    // millimetres whatever units the preferences use.
    for (const auto& item : GetPreferences()) {
        const AttributeValue* v = item.second.second.get();
        const tagComparisonEnum c = item.second.first;
        if (IsLength(v)) {
            if (CompareDimensions(d, c, DimensionOf(v), Dimension::MILLIMETERS)) return true;
        } else if (IsRange(v)) {
            const bool in = ContainsMm(d, *v);
            if ((c == EQUAL_TO && in) || (c == NOT_EQUAL_TO && !in)) return true;
        }
    }
    return false;
}

// Computing a value ------------------------------------------------------

bool DimensionFeatureInfo::RestrictRange(const Entry& entry, Dimension& lower, Dimension& upper,
                                         ExcludedList& excluded) {
    // Narrows the bounds in place and returns false when nothing can be left. The bounds may
    // already have changed by then, so a caller must not use them after false.
    const tagComparisonEnum c = entry.first;
    const AttributeValue* value = entry.second.get();
    // An unspecified value has no length: NOT_EQUAL_TO leaves the bounds as they are, and any
    // other comparison rules out every length.
    if (IsUnspecifiedValue(value)) return c == NOT_EQUAL_TO;
    if (IsRange(value)) {
        const Dimension a = Lower(*value);
        const Dimension b = Upper(*value);
        if (c == EQUAL_TO) {
            // Ranges that do not meet leave nothing. Otherwise the overlap stays: 100 to 200 mm
            // with 150 to 300 mm becomes 150 to 200 mm.
            if (b < lower || upper < a) return false;
            lower = std::max(lower, a);
            upper = std::min(upper, b);
        } else if (c == NOT_EQUAL_TO) {
            // Two bounds cannot express a gap, so the range is noted for PickFromRange to step
            // over.
            excluded.emplace_back(a, b);
        } else {
            return false;
        }
    } else {
        const Dimension d = DimensionOf(value);
        switch (c) {
        case EQUAL_TO:
            // Here d is the first operand, so its unit is passed explicitly; the shorter overload
            // would judge in the unit of the bound.
            if (!CompareDimensions(d, GREATER_THAN_OR_EQUAL_TO, lower, d.GetUnits()) ||
                !CompareDimensions(d, LESS_THAN_OR_EQUAL_TO, upper, d.GetUnits()))
                return false;
            // This returns without looking at the excluded list; PickFromRange still tests the
            // length against it.
            lower = upper = d;
            return true;
        case NOT_EQUAL_TO:
            // A length outside the bounds excludes nothing from them.
            if (CompareDimensions(d, LESS_THAN, lower, d.GetUnits()) ||
                CompareDimensions(d, GREATER_THAN, upper, d.GetUnits()))
                return true;
            excluded.emplace_back(d, d);
            break;
        case LESS_THAN:
            // A strict limit moves the bound one whole unit past d. LESS_THAN 210 mm turns 100 to
            // 300 mm into 100 to 209 mm, and leaves nothing of 210 to 300 mm.
            if (CompareDimensions(lower, GREATER_THAN_OR_EQUAL_TO, d)) return false;
            if (CompareDimensions(upper, GREATER_THAN_OR_EQUAL_TO, d)) upper = Step(d, -1);
            break;
        case GREATER_THAN:
            if (CompareDimensions(upper, LESS_THAN_OR_EQUAL_TO, d)) return false;
            if (CompareDimensions(lower, LESS_THAN_OR_EQUAL_TO, d)) lower = Step(d, 1);
            break;
        case LESS_THAN_OR_EQUAL_TO:
            if (CompareDimensions(lower, GREATER_THAN, d)) return false;
            // An inclusive limit takes d itself as the new bound, without a step.
            if (CompareDimensions(upper, GREATER_THAN, d)) upper = d;
            break;
        case GREATER_THAN_OR_EQUAL_TO:
            if (CompareDimensions(upper, LESS_THAN, d)) return false;
            if (CompareDimensions(lower, LESS_THAN, d)) lower = d;
            break;
        default:
            return false;
        }
    }
    // Final test: something is left, and a single length left is not excluded.
    const Dimension::UnitsEnum unit = upper.GetUnits();
    if (IsEquivalent(lower, upper, unit)) {
        for (const auto& range : excluded)
            if (Inside(lower, range.first, range.second)) return false;
        return true;
    }
    // Exclusions are not weighed for a wider span: 100 to 200 mm with all of it excluded still
    // returns true, and PickFromRange then finds no value.
    return lower < upper;
}

AttributeValueSharedPtr DimensionFeatureInfo::PickFromRange(const Dimension& lower, const Dimension& upper,
                                                            const ExcludedList& excluded, Dimension::UnitsEnum unit) {
    // Candidates are lower, then whole units above it; an excluded range is
    // passed in one step to the first whole unit above its upper bound.
    Dimension c = lower;
    // The equivalence test lets the upper bound itself be a candidate, so a span of one length,
    // 210 to 210 mm, still yields 210 mm.
    while (c < upper || IsEquivalent(c, upper, upper.GetUnits())) {
        const std::pair<Dimension, Dimension>* holder = nullptr;
        // When excluded ranges overlap, the last one holding c is passed first; the next turn of
        // the loop tests c against all of them again.
        for (const auto& range : excluded)
            if (Inside(c, range.first, range.second)) holder = &range;
        if (!holder) return MakeSmallShared<DimensionValue>(c);
        const double next = static_cast<double>(c.GetValue(unit).GetIntValue(kTolerance)) + 1;
        // With c at 100 mm and 100 to 150 mm excluded, next is 101 and past is 151, so the walk
        // resumes at 151 mm instead of trying fifty lengths. Taking the larger of the two also
        // ensures that c moves forward.
        const double past = std::floor(holder->second.GetDoubleValue(unit)) + 1;
        c = Dimension(Number(std::max(next, past)), unit);
        // Rounding must not leave c inside the range it passed.
        while (c <= holder->second) c = Dimension(Number(c.GetValue().GetDoubleValue() + 1), unit);
    }
    // Reached when the walk has gone beyond upper without finding a free length.
    return nullptr;
}

int DimensionFeatureInfo::FindAllowedValue(const AttributeValueSharedPtr& value, tagComparisonEnum comparison,
                                           AttributeValueSharedPtr& out) {
    // Candidates are stepped in the operand's own unit when it has one, so a rule in inches yields
    // whole inches above the lower bound. A null or foreign operand falls back to the unit of the
    // supported range.
    const Dimension::UnitsEnum unit = value && IsOwnSyntax(*value) ? DimensionOf(value.get()).GetUnits()
                                                                   : GetSupportedRange().GetLowerBound().GetUnits();
    const Entry wanted(comparison, value);
    Dimension lower = GetSupportedRange().GetLowerBound();
    Dimension upper = GetSupportedRange().GetUpperBound();
    ExcludedList excluded;
    bool open = true;
    // The restrictions are folded in before the wanted comparison, and the first one that leaves
    // nothing ends the loop. With no restrictions, open stays true.
    for (const auto& item : GetRestrictions())
        if (!(open = RestrictRange(item.second, lower, upper, excluded))) break;
    if (open && RestrictRange(wanted, lower, upper, excluded)) {
        out = PickFromRange(lower, upper, excluded, unit);
        if (out) return 1;
    }
    // The first attempt has altered the bounds and the list, so both start afresh and the
    // restrictions are ignored. With 100 to 300 mm supported, a restriction to at most 200 mm and
    // GREATER_THAN 250 mm wanted, the first attempt fails and this one finds 251 mm, returning 2.
    lower = GetSupportedRange().GetLowerBound();
    upper = GetSupportedRange().GetUpperBound();
    excluded.clear();
    if (RestrictRange(wanted, lower, upper, excluded)) {
        out = PickFromRange(lower, upper, excluded, unit);
        if (out) return 2;
    }
    return 0;
}

void DimensionFeatureInfo::AddExtraCandidates(const AttributeValueSharedPtr& value, tagComparisonEnum comparison,
                                              std::vector<Extra>& extras) {
    Extra extra;
    const int found = FindAllowedValue(value, comparison, extra.value);
    if (found == 0 || !extra.value) return;
    // A value within the restrictions is marked choose; one found just by ignoring them is marked
    // compete.
    extra.choose = found == 1;
    extra.compete = found == 2;
    extras.push_back(extra);
}

AttributeValueSharedPtr DimensionFeatureInfo::ValueToSet(const AttributeValueSharedPtr& chosen) {
    // A feature takes a single length, so a chosen range is reduced to its lower bound; anything
    // else, null included, passes through.
    if (IsRange(chosen.get())) return MakeSmallShared<DimensionValue>(Lower(*chosen));
    return chosen;
}

AttributeValueSharedPtr DimensionFeatureInfo::NewUnspecifiedValue() const {
    auto value = MakeSmallShared<DimensionValue>(Dimension());
    value->SetIsSpecified(false);
    return value;
}

// Capabilities -----------------------------------------------------------

bool DimensionFeatureInfo::CanComparisonBeSatisfied(tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                                    const ConditionOptions&) {
    const bool option = IsOptionValue(value.get());
    // Equality with an option value is possible just when the feature is not required.
    if (comparison == EQUAL_TO) return option ? !IsRequired() : IsSupportedDimension(DimensionOf(value.get()));
    if (comparison == NOT_EQUAL_TO) {
        if (option || !IsRequired()) return true;
        const RangeOfDimension& range = GetSupportedRange();
        // For a required feature, NOT_EQUAL_TO is impossible when the sole supported length is the
        // one ruled out. With 210 to 210 mm supported, ruling out 210 fails, while ruling out 200
        // can be satisfied.
        return !(IsSupportedDimension(DimensionOf(value.get())) &&
                 IsEquivalent(range.GetLowerBound(), range.GetUpperBound(), Dimension::MILLIMETERS));
    }
    // Ordering comparisons are not tested against the range; they are reported as satisfiable.
    return true;
}

void DimensionFeatureInfo::ApplyCapabilityConstraint(tagComparisonEnum comparison,
                                                     const AttributeValueSharedPtr& value,
                                                     const ConditionOptions& options,
                                                     const IConstraintMkII* constraint) {
    if (IsOptionValue(value.get())) {
        ValueFeatureInfo::ApplyCapabilityConstraint(comparison, value, options, constraint);
        return;
    }
    // The constraint is dereferenced without a null test, so a caller passing a non-option value
    // must supply one.
    if (constraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() !=
            ConstraintMkIIOptions::CRE_ALLOW_CAPABILITY_REMOVAL ||
        !IsOwnSyntax(*value))
        return;
    Dimension lo;
    Dimension hi;
    // Asked of the host directly, because m_supported keeps the range from its first use until
    // RefreshCapabilities.
    GetHost().GetDimensionRange(GetKey(), lo, hi);
    const Dimension::UnitsEnum mm = Dimension::MILLIMETERS;
    Dimension x = lo;
    Dimension y = hi;
    // The capability is one unbroken range, so an exclusion can shorten it just at an end. On 100
    // to 300 mm, NOT_EQUAL_TO 50 to 120 mm leaves 121 to 300 mm, while 150 to 200 mm lies inside
    // and changes nothing.
    if (IsRange(value.get())) {
        const Dimension a = Lower(*value);
        const Dimension b = Upper(*value);
        if (comparison == EQUAL_TO) {
            if (IsEquivalent(a, lo, mm) && IsEquivalent(b, hi, mm)) return;
            x = std::max(lo, a);
            y = std::min(hi, b);
        } else if (comparison == NOT_EQUAL_TO) {
            // Cut the excluded range off the end it covers.
            if (a <= lo && lo <= b && b < hi)
                x = Step(Dimension(b.GetValue(mm), mm), 1);
            else if (a <= hi && hi <= b && lo < a)
                y = Step(Dimension(a.GetValue(mm), mm), -1);
            else
                return;
        } else {
            return;
        }
    } else {
        const Dimension d = DimensionOf(value.get());
        // A length outside the capability changes nothing, even for EQUAL_TO, so the range is
        // never moved to a length it did not hold.
        if (!CompareDimensions(d, GREATER_THAN_OR_EQUAL_TO, lo, mm) ||
            !CompareDimensions(d, LESS_THAN_OR_EQUAL_TO, hi, mm))
            return;
        if (comparison == EQUAL_TO) {
            x = y = d;
        } else if (comparison == NOT_EQUAL_TO) {
            // A one-length capability stays: narrowing would invert it.
            if (IsEquivalent(lo, hi, mm)) return;
            // The end is converted to millimetres before the step, so an end stored in inches does
            // not move by a whole inch. Excluding 100 mm from 100 to 300 mm leaves 101 to 300 mm.
            if (IsEquivalent(d, lo, mm))
                x = Step(Dimension(lo.GetValue(mm), mm), 1);
            else if (IsEquivalent(d, hi, mm))
                y = Step(Dimension(hi.GetValue(mm), mm), -1);
            else
                return;
        } else {
            return;
        }
    }
    // Catches an EQUAL_TO range that misses the capability: 100 to 200 mm against 250 to 300 mm
    // gives x = 250 and y = 200, and the host's range is left alone.
    if (y < x) return;
    GetHost().SetDimensionRangeCapability(GetKey(), x, y);
}
