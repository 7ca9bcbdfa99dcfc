/*
 * Implements the feature record whose value is an integer, working with closed integer ranges both
 * for what the host supports and for what restrictions leave over. The current integer and the
 * supported ranges are fetched on first use and kept until InvalidateValue and RefreshCapabilities
 * drop them, so the evaluating, rating and capability methods share the same two caches.
 * Conditions are answered by comparing the current integer, or the job-level one, with an integer
 * or a range. To find a value that meets a comparison, the supported ranges are cut down one
 * restriction at a time and a number is picked from the first range left. An empty supported list
 * means no limit, while an empty list after cutting means that nothing fits.
 */
#include "constraintengine/rules/features/IntegerFeatureInfo.h"

#include <algorithm>
#include <climits>
#include <deque>
#include "constraintengine/rules/features/IConstraintMkII.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

namespace {

bool IsRange(const AttributeValue* v) { return v && v->GetAttributeValueType() == AttributeValue::AVTE_RANGEOFINTEGER; }
bool IsInteger(const AttributeValue* v) { return v && v->GetAttributeValueType() == AttributeValue::AVTE_INTEGER; }
// Lower and Upper cast without looking at the type, so a caller must have established IsRange
// first; a plain integer passed here would be read as the wrong class.
int Lower(const AttributeValue& v) { return static_cast<const RangeOfIntegerValue&>(v).GetLowerBound(); }
int Upper(const AttributeValue& v) { return static_cast<const RangeOfIntegerValue&>(v).GetUpperBound(); }
bool Inside(int x, int lo, int hi) { return lo <= x && x <= hi; }
bool InRangeValue(int x, const AttributeValue& range) { return Inside(x, Lower(range), Upper(range)); }

}  // namespace

IntegerFeatureInfo::IntegerFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine)
    : ValueFeatureInfo(FIK_INTEGER, key, engine) {}

// A range is represented by its lower bound, and null or any other value type by 0. A result of 0
// therefore does not prove that an integer was there, and callers for which this matters check the
// type themselves. The specified mark is not looked at either.
int IntegerFeatureInfo::IntegerOf(const AttributeValue* value) {
    if (IsInteger(value)) return static_cast<const IntegerValue&>(*value).GetValue();
    if (IsRange(value)) return Lower(*value);
    return 0;
}

// Comparisons outside the six plain ones, such as the inverse ones, come out true. A caller that
// can meet them has to handle or exclude them before relying on the result.
bool IntegerFeatureInfo::CompareIntegers(int a, tagComparisonEnum comparison, int b) {
    switch (comparison) {
    case EQUAL_TO: return a == b;
    case NOT_EQUAL_TO: return a != b;
    case LESS_THAN: return a < b;
    case GREATER_THAN: return a > b;
    case LESS_THAN_OR_EQUAL_TO: return a <= b;
    case GREATER_THAN_OR_EQUAL_TO: return a >= b;
    default: return true;
    }
}

// The integer is computed once and then served from the cache, so a changed value shows up here
// only after InvalidateValue.
int IntegerFeatureInfo::GetCurrentInteger() {
    if (!m_current) m_current = MakeSmallShared<int>(IntegerOf(GetValue().get()));
    return *m_current;
}

// The cached integer is derived from the value the base handles, so both must go together;
// otherwise GetCurrentInteger would go on answering with the old number.
void IntegerFeatureInfo::InvalidateValue() {
    m_current.reset();
    FeatureInfo::InvalidateValue();
}

// An empty answer from the host is cached too, because the pointer and not the list's size tells
// whether the host was asked. Do not hold the returned reference across RefreshCapabilities, which
// drops the list.
const IntegerFeatureInfo::RangeList& IntegerFeatureInfo::GetSupportedRanges() {
    if (!m_supported) {
        m_supported = MakeSmallShared<RangeList>();
        GetHost().GetIntegerRanges(GetKey(), *m_supported);
    }
    return *m_supported;
}

bool IntegerFeatureInfo::IsSupportedInteger(int x) {
    const RangeList& ranges = GetSupportedRanges();
    // No ranges means the host states no limit, so every integer counts as supported.
    if (ranges.empty()) return true;
    for (const RangeOfInteger& r : ranges)
        if (Inside(x, r.GetLowerBound(), r.GetUpperBound())) return true;
    return false;
}

// An immutable feature counts as fixed whatever x is. Otherwise there must be exactly one
// supported range and it must hold x alone: 5..5 fixes 5, while 5..6 does not.
bool IntegerFeatureInfo::IsValueFixedTo(int x) {
    if (IsImmutable()) return true;
    const RangeList& ranges = GetSupportedRanges();
    return ranges.size() == 1 && ranges[0].GetLowerBound() == x && ranges[0].GetUpperBound() == x;
}

bool IntegerFeatureInfo::IsValueSupported(const AttributeValueSharedPtr& value) {
    // Null, unspecified and foreign-syntax values go to the base; the code below may then rely on
    // having an integer or a range.
    if (!value || !value->IsSpecified() || !IsOwnSyntax(*value)) return ValueFeatureInfo::IsValueSupported(value);
    if (IsInteger(value.get())) return IsSupportedInteger(IntegerOf(value.get()));
    const RangeList& ranges = GetSupportedRanges();
    if (ranges.empty()) return true;
    // A range needs only one integer in common with a supported range: with 1..10 supported, 8..20
    // passes through 8 to 10, and 11..20 does not.
    for (const RangeOfInteger& r : ranges)
        if (Upper(*value) >= r.GetLowerBound() && Lower(*value) <= r.GetUpperBound()) return true;
    return false;
}

bool IntegerFeatureInfo::RefreshCapabilities() {
    // Dropped before the base refreshes, so that any look at the ranges from there on asks the
    // host again.
    m_supported.reset();
    return ValueFeatureInfo::RefreshCapabilities();
}

FeatureInfo::ComparisonOutcomeEnum IntegerFeatureInfo::EvaluateComparison(tagComparisonEnum comparison,
                                                                          const AttributeValueSharedPtr& value,
                                                                          const ConditionOptions& options) {
    // Cases settled by a value being unspecified end here; only CO_COMPARE_FURTHER leads on to
    // comparing numbers.
    ComparisonOutcomeEnum r = EvaluateUnspecifiedComparison(comparison, value, options);
    if (r != CO_COMPARE_FURTHER) return r;
    const bool job = UsesJobLevelValue(options);
    // The job-level integer is read afresh from the other record and bypasses this record's cache,
    // which holds only its own value.
    const int current = job ? IntegerOf(GetJobLevelFeatureInfo()->GetValue().get()) : GetCurrentInteger();
    if (IsRange(value.get())) {
        // Ordering against a range is not evaluated and counts as holding.
        if (comparison != EQUAL_TO && comparison != NOT_EQUAL_TO) return CO_TRUE;
        // Membership must agree with the comparison. For current 5 and the range 3..8, EQUAL_TO
        // goes on to the holding outcome and NOT_EQUAL_TO gives CO_FALSE.
        if (InRangeValue(current, *value) != (comparison == EQUAL_TO)) return CO_FALSE;
        return HoldingOutcome(job, !job && IsValueFixedTo(current));
    }
    const int v = IntegerOf(value.get());
    switch (comparison) {
    case EQUAL_TO:
    case NOT_EQUAL_TO:
        if (!CompareIntegers(current, comparison, v)) return CO_FALSE;
        // Fixedness is judged on this record's own capabilities, so it is not claimed for a
        // job-level value.
        return HoldingOutcome(job, !job && IsValueFixedTo(current));
    case LESS_THAN:
    case GREATER_THAN:
    case LESS_THAN_OR_EQUAL_TO:
    case GREATER_THAN_OR_EQUAL_TO:
        if (!CompareIntegers(current, comparison, v)) return CO_FALSE;
        return IsValueFixedTo(current) ? CO_TRUE_FIXED : CO_TRUE;
    // Holds when the two numbers cancel out, such as current 5 against -5.
    case EQUAL_TO_INVERSE_OF:
        // -v in 64 bits: the inverse of the smallest int is no int.
        return static_cast<long long>(current) == -static_cast<long long>(v) ? CO_TRUE : CO_FALSE;
    case NOT_EQUAL_TO_INVERSE_OF:
        return static_cast<long long>(current) != -static_cast<long long>(v) ? CO_TRUE : CO_FALSE;
    default:
        return CO_TRUE;
    }
}

// Ratings ----------------------------------------------------------------

bool IntegerFeatureInfo::IsOwnSyntax(const AttributeValue& value) const {
    return IsInteger(&value) || IsRange(&value);
}

// A range spans several integers and so cannot itself be a candidate, although IsOwnSyntax accepts
// it.
bool IntegerFeatureInfo::IsPreferenceCandidate(const AttributeValue& value) const { return IsInteger(&value); }

// Ranges take part through their lower bound, as IntegerOf reads them.
bool IntegerFeatureInfo::Compare(const AttributeValue& v, tagComparisonEnum comparison, const AttributeValue& w) {
    return CompareIntegers(IntegerOf(&v), comparison, IntegerOf(&w));
}

// Tells whether the candidate misses the entry. An option value is missed only under EQUAL_TO,
// since an integer never equals one. An ordering comparison with a range counts as missed here,
// whereas EntryBreaks does not count it as broken.
bool IntegerFeatureInfo::EntryFails(const Entry& entry, const AttributeValue& candidate) {
    const AttributeValue* v = entry.second.get();
    const int x = IntegerOf(&candidate);
    if (IsOptionValue(v)) return entry.first == EQUAL_TO;
    if (IsRange(v)) {
        if (entry.first == EQUAL_TO) return !InRangeValue(x, *v);
        if (entry.first == NOT_EQUAL_TO) return InRangeValue(x, *v);
        return true;
    }
    return !CompareIntegers(x, entry.first, IntegerOf(v));
}

// Stricter about its evidence than EntryFails: an entry that cannot be judged against an integer,
// such as LESS_THAN with a range or a value of another type, breaks nothing.
bool IntegerFeatureInfo::EntryBreaks(const Entry& entry, const AttributeValue& candidate) {
    const AttributeValue* v = entry.second.get();
    const int x = IntegerOf(&candidate);
    if (IsOptionValue(v)) return entry.first == EQUAL_TO;
    if (IsRange(v)) {
        if (entry.first == EQUAL_TO) return !InRangeValue(x, *v);
        if (entry.first == NOT_EQUAL_TO) return InRangeValue(x, *v);
        return false;
    }
    if (!IsInteger(v)) return false;
    return !CompareIntegers(x, entry.first, IntegerOf(v));
}

// Returns 0 when the candidate misses the comparison or is unsupported, 1 when it also passes the
// restrictions, and 2 when only the restrictions stand against it. FindAllowedValue uses the same
// numbers. An ordering comparison with a range rates 0.
int IntegerFeatureInfo::RateSpecified(const AttributeValue& candidate, const AttributeValueSharedPtr& value,
                                      tagComparisonEnum comparison) {
    const int x = IntegerOf(&candidate);
    if (IsOptionValue(value.get())) {
        if (comparison == EQUAL_TO) return 0;
    } else if (IsRange(value.get())) {
        bool in = InRangeValue(x, *value);
        if (!((comparison == EQUAL_TO && in) || (comparison == NOT_EQUAL_TO && !in))) return 0;
    } else if (!CompareIntegers(x, comparison, IntegerOf(value.get()))) {
        return 0;
    }
    if (!IsSupportedInteger(x)) return 0;
    return PassesRestrictions(candidate) ? 1 : 2;
}

// One matching preference is enough. Preferences whose value is neither an integer nor a range are
// passed over.
bool IntegerFeatureInfo::IsCurrentValuePreferred() {
    const int x = GetCurrentInteger();
    for (const auto& item : GetPreferences()) {
        const AttributeValue* v = item.second.second.get();
        tagComparisonEnum c = item.second.first;
        if (IsInteger(v)) {
            // The bounds on c keep out comparisons that CompareIntegers would answer with true by
            // default, which would make any current value look preferred.
            if (c >= EQUAL_TO && c <= GREATER_THAN_OR_EQUAL_TO && CompareIntegers(x, c, IntegerOf(v))) return true;
        } else if (IsRange(v)) {
            bool in = InRangeValue(x, *v);
            if ((c == EQUAL_TO && in) || (c == NOT_EQUAL_TO && !in)) return true;
        }
    }
    return false;
}

// Computing a value ------------------------------------------------------

void IntegerFeatureInfo::RestrictRanges(tagComparisonEnum comparison, const AttributeValue* value, RangeList& list) {
    // Nothing is left to cut. The list must not be refilled here, as empty means that no integer
    // fits.
    if (list.empty()) return;
    if (IsUnspecifiedValue(value)) {
        // No integer equals the unspecified value, so EQUAL_TO leaves nothing, while other
        // comparisons leave the list unchanged.
        if (comparison == EQUAL_TO) list.clear();
        return;
    }
    // New ranges that go to the front of the list; later ones first.
    std::deque<RangeOfInteger> front;
    RangeList kept;
    if (IsRange(value)) {
        const int a = Lower(*value);
        const int b = Upper(*value);
        for (const RangeOfInteger& r : list) {
            const int lo = r.GetLowerBound();
            const int hi = r.GetUpperBound();
            const bool meets = !(hi < a || b < lo);
            if (comparison == EQUAL_TO) {
                if (meets) kept.emplace_back(std::max(lo, a), std::min(hi, b));
            } else if (comparison == NOT_EQUAL_TO) {
                if (!meets) {
                    kept.push_back(r);
                } else if (!(a <= lo && hi <= b)) {
                    // The piece above the cut comes before the piece below it: taking 4..6 out of
                    // 1..10 leaves 7..10, then 1..3. Each test also keeps b + 1 and a - 1 from
                    // overflowing.
                    if (b < hi) kept.emplace_back(b + 1, hi);
                    if (lo < a) kept.emplace_back(lo, a - 1);
                }
            } else {
                kept.push_back(r);
            }
        }
    } else {
        const int c = IntegerOf(value);
        for (const RangeOfInteger& r : list) {
            const int lo = r.GetLowerBound();
            const int hi = r.GetUpperBound();
            switch (comparison) {
            case EQUAL_TO:
                if (Inside(c, lo, hi)) kept.emplace_back(c, c);
                break;
            case NOT_EQUAL_TO:
                if (!Inside(c, lo, hi)) {
                    kept.push_back(r);
                } else if (lo == hi) {
                } else if (c == lo) {
                    kept.emplace_back(c + 1, hi);
                } else if (c == hi) {
                    kept.emplace_back(lo, c - 1);
                } else {
                    kept.emplace_back(lo, c - 1);
                    // The upper part goes to the front of the whole list, which decides the later
                    // pick: 1..10 without 5 becomes 6..10, 1..4, and PickFromRanges then returns
                    // 6.
                    front.emplace_front(c + 1, hi);
                }
                break;
            case LESS_THAN:
                // Leaving when lo >= c also guarantees that c - 1 below cannot underflow.
                // LESS_THAN 5 turns 1..10 into 1..4.
                if (lo >= c) break;
                kept.emplace_back(lo, hi < c ? hi : c - 1);
                break;
            case GREATER_THAN:
                if (hi <= c) break;
                kept.emplace_back(lo > c ? lo : c + 1, hi);
                break;
            case LESS_THAN_OR_EQUAL_TO:
                if (lo > c) break;
                kept.emplace_back(lo, std::min(hi, c));
                break;
            case GREATER_THAN_OR_EQUAL_TO:
                if (hi < c) break;
                kept.emplace_back(std::max(lo, c), hi);
                break;
            default:
                kept.push_back(r);
            }
        }
    }
    list.assign(front.begin(), front.end());
    list.insert(list.end(), kept.begin(), kept.end());
}

// The list must not be empty. Only its first range counts: 0 if it lies inside, else the lower
// bound, or the upper bound when the range is open downwards. So 3..9 gives 3, and INT_MIN..-5
// gives -5.
int IntegerFeatureInfo::PickFromRanges(const RangeList& list) {
    const int lo = list.front().GetLowerBound();
    const int hi = list.front().GetUpperBound();
    if (lo <= 0 && 0 <= hi) return 0;
    return lo == INT_MIN ? hi : lo;
}

// Turns the host's empty "no limit" list into the full int range, because RestrictRanges would
// take an empty list as nothing left. The copy keeps the cached ranges from being cut.
IntegerFeatureInfo::RangeList IntegerFeatureInfo::StartingRanges() {
    RangeList list = GetSupportedRanges();
    if (list.empty()) list.emplace_back(INT_MIN, INT_MAX);
    return list;
}

// Returns 1 for a value that meets the comparison and all restrictions, 2 for one that meets the
// comparison alone, and 0 with out untouched when no supported integer does. With 1..10 supported,
// a restriction LESS_THAN 5 and the request GREATER_THAN 7, the first pass ends empty and the
// second gives 8 and returns 2.
int IntegerFeatureInfo::FindAllowedValue(const AttributeValueSharedPtr& value, tagComparisonEnum comparison,
                                         AttributeValueSharedPtr& out) {
    RangeList list = StartingRanges();
    for (const auto& item : GetRestrictions()) RestrictRanges(item.second.first, item.second.second.get(), list);
    RestrictRanges(comparison, value.get(), list);
    if (!list.empty()) {
        out = MakeSmallShared<IntegerValue>(PickFromRanges(list));
        return 1;
    }
    // Starts over from the supported ranges, since the first pass has used up the list.
    list = StartingRanges();
    RestrictRanges(comparison, value.get(), list);
    if (list.empty()) return 0;
    out = MakeSmallShared<IntegerValue>(PickFromRanges(list));
    return 2;
}

void IntegerFeatureInfo::AddExtraCandidates(const AttributeValueSharedPtr& value, tagComparisonEnum comparison,
                                            std::vector<Extra>& extras) {
    Extra extra;
    int found = FindAllowedValue(value, comparison, extra.value);
    if (found == 0 || !extra.value) return;
    // A value within the restrictions is marked to be chosen, one that violates them only to
    // compete.
    extra.choose = found == 1;
    extra.compete = found == 2;
    extras.push_back(extra);
}

// A range cannot be set as the feature's value, so its lower bound stands in; other values pass
// through as they are.
AttributeValueSharedPtr IntegerFeatureInfo::ValueToSet(const AttributeValueSharedPtr& chosen) {
    if (IsRange(chosen.get())) return MakeSmallShared<IntegerValue>(Lower(*chosen));
    return chosen;
}

// The 0 only fills the object; the cleared specified mark is what counts, and IntegerOf would
// still read 0 from it.
AttributeValueSharedPtr IntegerFeatureInfo::NewUnspecifiedValue() const {
    auto value = MakeSmallShared<IntegerValue>(0);
    value->SetIsSpecified(false);
    return value;
}

// Capabilities -----------------------------------------------------------

bool IntegerFeatureInfo::CanComparisonBeSatisfied(tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                                  const ConditionOptions&) {
    const RangeList& ranges = GetSupportedRanges();
    if (ranges.empty()) return true;
    if (IsOptionValue(value.get())) {
        // An option value can be reached only if the feature may go without a real value, hence
        // not when it is required.
        if (comparison == EQUAL_TO) return !IsRequired();
        return comparison == NOT_EQUAL_TO;
    }
    if (IsRange(value.get())) {
        if (comparison == EQUAL_TO) return true;
        if (comparison != NOT_EQUAL_TO) return false;
        for (const RangeOfInteger& r : ranges)
            if (std::max(r.GetLowerBound(), Lower(*value)) > std::min(r.GetUpperBound(), Upper(*value))) return false;
        return true;
    }
    const int c = IntegerOf(value.get());
    int m = 1000000;
    int M = -1000000;
    for (const RangeOfInteger& r : ranges) {
        m = std::min(m, r.GetLowerBound());
        M = std::max(M, r.GetUpperBound());
    }
    switch (comparison) {
    case EQUAL_TO:
        return IsSupportedInteger(c);
    case NOT_EQUAL_TO: {
        if (!IsRequired() || !IsSupportedInteger(c)) return true;
        // A required feature needs a supported integer other than c: 5..5 alone fails for c = 5,
        // while 5..6 or a second range elsewhere succeeds.
        for (const RangeOfInteger& r : ranges)
            if (r.GetLowerBound() != c || r.GetUpperBound() != c) return true;
        return false;
    }
    case LESS_THAN: return m < c;
    case LESS_THAN_OR_EQUAL_TO: return m <= c;
    case GREATER_THAN: return M > c;
    case GREATER_THAN_OR_EQUAL_TO: return M >= c;
    default: return true;
    }
}

void IntegerFeatureInfo::ApplyCapabilityConstraint(tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                                   const ConditionOptions& options, const IConstraintMkII* constraint) {
    if (IsOptionValue(value.get())) {
        ValueFeatureInfo::ApplyCapabilityConstraint(comparison, value, options, constraint);
        return;
    }
    // Capabilities are narrowed only for constraints that permit it. The constraint is
    // dereferenced, so it must not be null here.
    if (constraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() !=
        ConstraintMkIIOptions::CRE_ALLOW_CAPABILITY_REMOVAL)
        return;
    if (!IsOwnSyntax(*value)) return;
    const RangeList& ranges = GetSupportedRanges();
    // With several supported ranges there is no one range to narrow.
    if (ranges.size() > 1) return;
    // Without a stated limit the narrowing starts from the full int range.
    const int lo = ranges.empty() ? INT_MIN : ranges[0].GetLowerBound();
    const int hi = ranges.empty() ? INT_MAX : ranges[0].GetUpperBound();
    int x = lo;
    int y = hi;
    if (IsRange(value.get())) {
        const int a = Lower(*value);
        const int b = Upper(*value);
        if (comparison == EQUAL_TO) {
            // Disjoint ranges leave x above y, for example 20 and 10 for 1..10 against 20..30, and
            // the check at the end then drops the change.
            x = std::max(lo, a);
            y = std::min(hi, b);
        } else if (comparison == NOT_EQUAL_TO) {
            // Cut the excluded range off the end it covers; a range inside or
            // over the whole capability leaves it as it is.
            if (a <= lo && lo <= b && b < hi)
                x = b + 1;
            else if (a <= hi && hi <= b && lo < a)
                y = a - 1;
        }
    } else {
        const int c = IntegerOf(value.get());
        // An integer outside the capability changes nothing, even under EQUAL_TO, so the
        // capability is never moved to an unsupported number.
        if (!Inside(c, lo, hi)) return;
        if (comparison == EQUAL_TO) {
            x = y = c;
        } else if (comparison == NOT_EQUAL_TO && lo < hi) {
            // A one-integer capability stays: narrowing would invert it.
            if (c == lo)
                x = lo + 1;
            else if (c == hi)
                y = hi - 1;
        }
    }
    // Skips an inverted range and an unchanged one. Ordering comparisons also end here, since
    // neither branch above moves x or y for them.
    if (x > y || (x == lo && y == hi)) return;
    GetHost().SetIntegerRangeCapability(GetKey(), x, y);
}
