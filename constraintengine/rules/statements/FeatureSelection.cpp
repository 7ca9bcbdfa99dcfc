/*
 * Tests and enforces two kinds of statement: one compares a feature with a fixed value, the other
 * compares two features with each other. Both resolve their features in the context of the changed
 * feature and treat an excluded one as not applicable. Evaluation reports a status and, when the
 * wanted direction holds, adds an explanation entry to the caller's map. Enforcement compares
 * current values, forces a value where the relation fails, and then disables values under the same
 * relation. The retry flag changes which feature is merely checked and which one is forced.
 */
#include "constraintengine/rules/statements/FeatureSelection.h"

#include <climits>
#include <utility>
#include "constraintengine/rules/statements/Constraint.h"
#include "constraintengine/host/IConstraintEngineContext.h"
#include "constraintengine/host/IConstraintEngineHost.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/IntegerValue.h"

namespace {

typedef IDriverStateResult::OperatorComparisonEnum Relation;

// Making a statement fail is handled as enforcing the opposite relation, so "smaller than 3" with
// makeHold false is enforced as "greater than or equal to 3".
Relation Oriented(Relation relation, bool makeHold) {
    return makeHold ? relation : DriverStateResult::NegateComparison(relation);
}

// Stands in for an unresolved feature in explanations, so that an entry still names a feature. It
// is static because the function returns a reference.
const FeatureIdWithContext& JobLevelFeature() {
    static const FeatureIdWithContext job{FeatureId(DataModelIds::FEATURE_JOB_LEVEL)};
    return job;
}

}  // namespace

// FeatureSelection

FeatureSelection::FeatureSelection(const FeatureIdWithContext& feature, std::unique_ptr<AttributeValue> value,
                                   OperatorComparisonEnum relation, const CZString& description,
                                   std::unique_ptr<AttributeValue> preferred, std::unique_ptr<AttributeValue> guard,
                                   std::uint32_t descriptionTextId)
    : FeatureSelectionBase(feature, relation, description, std::move(preferred), descriptionTextId),
      m_value(std::move(value)),
      m_guard(std::move(guard)) {}

// The value and the guard are cloned because each statement owns its own; either may be null.
FeatureSelection::FeatureSelection(const FeatureSelection& other)
    : FeatureSelectionBase(other),
      m_value(other.m_value ? other.m_value->Clone() : nullptr),
      m_guard(other.m_guard ? other.m_guard->Clone() : nullptr) {}

FeatureSelection::~FeatureSelection() = default;

std::unique_ptr<DriverStateResult> FeatureSelection::Clone() const {
    return std::unique_ptr<DriverStateResult>(new FeatureSelection(*this));
}

// True for a list feature compared with one specified, non-list value. Such a value has to be
// compared with the items one by one, not with the list as a whole.
bool FeatureSelection::AppliesToListItems() const {
    return IConstraintEngineContext::SyntaxOf(m_feature, true) == AttributeValue::AVTE_LISTOFVALUES && m_value &&
           m_value->IsSpecified() && !m_value->IsList();
}

void FeatureSelection::GetRepresentedFeatures(std::vector<const FeatureIdWithContext*>& features) {
    // The item feature is added next to the list feature itself, so that a change of a single item
    // can be matched to this statement as well.
    if (AppliesToListItems()) features.push_back(MakeListItemFeature(m_feature, m_itemFeature));
    FeatureSelectionBase::GetRepresentedFeatures(features);
}

// An unresolved feature is compared as the unspecified option. With a guard, the test fails only
// while the current value equals the guard and misses the relation: for "set to 5" with guard 3,
// the values 5 and 7 pass and 3 fails.
bool FeatureSelection::ValueTest(IConstraintEngineContext& engine, const SettingIdWithContext* resolved) {
    IConstraintEngineHost& host = *engine.GetHost();
    std::unique_ptr<AttributeValue> current =
        resolved ? host.GetCurrentValue(*resolved) : IConstraintEngineContext::UnspecifiedOption();
    if (host.CompareValues(current.get(), m_value.get(), m_relation)) return true;
    return m_guard && !host.CompareValues(current.get(), m_guard.get(), IS_SET_TO);
}

// Returns the status, already negated if asked, and appends the features that were compared to
// tested. If a failing list item ends the loop early, tested holds the items up to and including
// that one, so it is complete only for a status that holds.
int FeatureSelection::Test(IConstraintEngineContext& engine, const FeatureIdWithContext& changed, bool negated,
                           std::vector<FeatureIdWithContext>& tested) {
    bool missing = false;
    std::unique_ptr<SettingIdWithContext> resolved =
        engine.GetHost()->ResolveInContext(changed, m_feature, &missing, false);
    if (engine.IsExcluded(resolved.get())) return STATUS_NOT_APPLICABLE;
    auto statusOf = [&](const SettingIdWithContext* r) {
        int status = ValueTest(engine, r) ? STATUS_HOLDS : STATUS_DOES_NOT_HOLD;
        // Negation is applied to each item and not to the outcome for the list. For the items 1
        // and 2 and "set to 1" without a guard, the plain test fails at item 2 and the negated
        // test fails at item 1, so neither direction holds.
        return negated ? NegateStatus(status) : status;
    };
    if (AppliesToListItems()) {
        // A list that cannot be resolved has no items to compare and stays undecided, whereas a
        // plain feature in that state is compared as unspecified below.
        if (!resolved) return STATUS_UNDECIDED;
        // This start value is what an empty list returns; it is replaced as soon as one item is
        // tested.
        int status = STATUS_UNDECIDED;
        unsigned count = engine.GetHost()->GetNumberOfListItems(*resolved);
        for (unsigned i = 0; i < count; ++i) {
            FeatureIdWithContext item = IConstraintEngineContext::AsFeature(*resolved);
            item.PushListOfValuesItemId(ListOfValuesItemId(i));
            tested.push_back(item);
            status = statusOf(&item);
            if (status == STATUS_DOES_NOT_HOLD) return status;
        }
        return status;
    }
    if (resolved) tested.push_back(IConstraintEngineContext::AsFeature(*resolved));
    return statusOf(resolved.get());
}

int FeatureSelection::GetStatus(IConstraintEngineContext& engine, const FeatureIdWithContext& changed) {
    std::vector<FeatureIdWithContext> tested;
    return Test(engine, changed, false, tested);
}

// Adds entries only when the wanted direction holds, one for each compared feature and under that
// feature's own context key. The entry's flag is !negated, so a negated statement is later
// described as not being true.
int FeatureSelection::EvaluateWith(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                                   ExplanationMap& explanations, bool negated) {
    std::vector<FeatureIdWithContext> tested;
    int status = Test(engine, changed, negated, tested);
    if (status != STATUS_HOLDS) return status;
    // An unresolved plain feature can hold through the unspecified option without leaving a tested
    // feature. It is explained under key 0 with the job-level feature.
    if (tested.empty())
        explanations.emplace(0, ExplanationEntry(this, !negated, {JobLevelFeature()}));
    for (const FeatureIdWithContext& f : tested)
        explanations.emplace(engine.GetFeatureContextKey(f), ExplanationEntry(this, !negated, {f}));
    return status;
}

int FeatureSelection::Evaluate(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                               ExplanationMap& explanations) {
    return EvaluateWith(engine, changed, explanations, false);
}

int FeatureSelection::EvaluateNegated(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                                      ExplanationMap& explanations) {
    return EvaluateWith(engine, changed, explanations, true);
}

// Returns true when the statement has the wanted outcome or there is nothing to enforce, and false
// when that outcome was not reached. The early exits come first, so an excluded feature or one
// that fails the guard condition is neither forced nor disabled.
bool FeatureSelection::Enforce(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, bool makeHold,
                               ExplanationMap& explanations, const Constraint* constraint, bool retry) {
    IConstraintEngineHost& host = *engine.GetHost();
    bool missing = false;
    std::unique_ptr<SettingIdWithContext> resolved = host.ResolveInContext(changed, m_feature, &missing, false);
    if (engine.IsExcluded(resolved.get())) return true;
    const Relation relation = Oriented(m_relation, makeHold);
    // Without a resolved feature there is nothing to force, so the result is just how an absent
    // value compares.
    if (!resolved) return host.CompareValues(nullptr, m_value.get(), relation);
    const FeatureIdWithContext r = IConstraintEngineContext::AsFeature(*resolved);
    // A unidirectional constraint leaves a feature alone once the engine reports its value as
    // changed.
    if (constraint && constraint->IsUnidirectional() && engine.WasValueChanged(r)) return true;
    if (m_guard) {
        std::unique_ptr<AttributeValue> current = host.GetCurrentValue(r);
        // The relation is enforced only while the current value equals the guard. Any other value,
        // or none, ends here with true, whichever way makeHold points.
        if (!current || !current->IsEqual(*m_guard)) return true;
    }
    // The changed feature is only checked on the first attempt, the others
    // only on the retry.
    if (r.IsEqual(changed) != retry) {
        // No value is forced on this path. For the changed feature, the first attempt gives true
        // != false and ends here; the retry gives true != true and goes on to the forcing steps
        // below.
        bool holds = host.CompareCurrentValue(r, m_value.get(), relation);
        if (holds) engine.DisableValue(r, m_value.get(), relation, explanations, constraint);
        return holds;
    }
    std::vector<FeatureIdWithContext> tested;
    // Passing !makeHold as the negation makes STATUS_HOLDS mean that the wanted direction is
    // already met.
    int status = Test(engine, changed, !makeHold, tested);
    // The feature is resolved by now, so undecided means a list without items. It returns before
    // capabilities are touched.
    if (status == STATUS_UNDECIDED) return false;
    // This runs whether or not the value already fits, and before any forcing. Its result decides
    // below whether DisableValue is still called.
    bool removed = engine.RemoveFromCapabilities(r, m_value.get(), relation, explanations, constraint);
    // Forcing is skipped when the value already fits or the feature was reported missing. In the
    // second case a failing status leads to false.
    if (status == STATUS_HOLDS ||
        (!missing && engine.ForceValueInListItems(r, m_value.get(), relation, m_preferred.get()))) {
        if (!missing && !removed) engine.DisableValue(r, m_value.get(), relation, explanations, constraint);
        return true;
    }
    return false;
}

CZString FeatureSelection::ComposeDescription() const {
    CZString text = m_feature.GetDumpDisplayString(true) + GetComparisonText();
    if (m_value) text += m_value->GetDumpDisplayString(true);
    return text;
}

// FeatureSelectionRelation

namespace {

// One side of a relation as resolved for the changed feature.
struct Side {
    std::unique_ptr<SettingIdWithContext> resolved;
    bool missing = false;
    bool IsResolved() const { return resolved != nullptr; }
    // Dereferences the resolved feature, so IsResolved must be checked first.
    FeatureIdWithContext Feature() const { return IConstraintEngineContext::AsFeature(*resolved); }
};

// Falls back to the unspecified option both for an unresolved side and for a side without a
// current value, so callers can use the result without a null test.
std::unique_ptr<AttributeValue> CurrentValue(IConstraintEngineHost& host, const Side& side) {
    std::unique_ptr<AttributeValue> value;
    if (side.IsResolved()) value = host.GetCurrentValue(*side.resolved);
    return value ? std::move(value) : IConstraintEngineContext::UnspecifiedOption();
}

}  // namespace

FeatureSelectionRelation::FeatureSelectionRelation(const FeatureIdWithContext& feature,
                                                   const FeatureIdWithContext& otherFeature,
                                                   OperatorComparisonEnum relation, const CZString& description,
                                                   std::unique_ptr<AttributeValue> preferred,
                                                   std::uint32_t descriptionTextId, std::int32_t sign)
    : FeatureSelectionBase(feature, relation, description, std::move(preferred), descriptionTextId),
      m_otherFeature(otherFeature),
      m_sign(sign) {}

FeatureSelectionRelation::FeatureSelectionRelation(const FeatureSelectionRelation& other)
    : FeatureSelectionBase(other), m_otherFeature(other.m_otherFeature), m_sign(other.m_sign) {}

FeatureSelectionRelation::~FeatureSelectionRelation() = default;

std::unique_ptr<DriverStateResult> FeatureSelectionRelation::Clone() const {
    return std::unique_ptr<DriverStateResult>(new FeatureSelectionRelation(*this));
}

void FeatureSelectionRelation::GetRepresentedFeatures(std::vector<const FeatureIdWithContext*>& features) {
    FeatureSelectionBase::GetRepresentedFeatures(features);
    features.push_back(&m_otherFeature);
    if (IConstraintEngineContext::SyntaxOf(m_otherFeature, false) == AttributeValue::AVTE_LISTOFATTRIBUTES)
        features.push_back(MakeListItemFeature(m_otherFeature, m_otherListItemFeature));
}

// The relation belongs to the deeper of its two features' contexts as far as the keys order them:
// keys 2 and 5 give 5. The polarity argument has no influence.
int FeatureSelectionRelation::GetContextKey(IConstraintEngineContext& engine, bool,
                                            const FeatureIdWithContext& changed) {
    int a = engine.GetResultContextKey(m_feature, changed);
    int b = engine.GetResultContextKey(m_otherFeature, changed);
    return a > b ? a : b;
}

bool FeatureSelectionRelation::MatchesFeature(const FeatureIdWithContext& feature) const {
    return m_feature.IsEqualWithWildcards(feature) || m_otherFeature.IsEqualWithWildcards(feature);
}

// An excluded feature on either side makes the whole relation not applicable. An unresolved side
// does not; it takes part as unspecified.
int FeatureSelectionRelation::GetStatus(IConstraintEngineContext& engine, const FeatureIdWithContext& changed) {
    IConstraintEngineHost& host = *engine.GetHost();
    Side a, b;
    a.resolved = host.ResolveInContext(changed, m_feature, &a.missing, false);
    b.resolved = host.ResolveInContext(changed, m_otherFeature, &b.missing, false);
    if (engine.IsExcluded(a.resolved.get()) || engine.IsExcluded(b.resolved.get())) return STATUS_NOT_APPLICABLE;
    std::unique_ptr<AttributeValue> va = CurrentValue(host, a);
    std::unique_ptr<AttributeValue> vb = CurrentValue(host, b);
    return host.CompareValues(va.get(), vb.get(), m_relation) ? STATUS_HOLDS : STATUS_DOES_NOT_HOLD;
}

int FeatureSelectionRelation::EvaluateWith(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                                           ExplanationMap& explanations, bool negated) {
    int status = GetStatus(engine, changed);
    if (negated) status = NegateStatus(status);
    if (status != STATUS_HOLDS) return status;
    IConstraintEngineHost& host = *engine.GetHost();
    Side a, b;
    // The sides are resolved again because GetStatus returns only the status and the entry needs
    // the features.
    a.resolved = host.ResolveInContext(changed, m_feature, &a.missing, false);
    b.resolved = host.ResolveInContext(changed, m_otherFeature, &b.missing, false);
    if (engine.IsExcluded(a.resolved.get()) || engine.IsExcluded(b.resolved.get())) return STATUS_NOT_APPLICABLE;
    std::vector<FeatureIdWithContext> sides{a.IsResolved() ? a.Feature() : JobLevelFeature(),
                                            b.IsResolved() ? b.Feature() : JobLevelFeature()};
    // Both features go into one entry under the larger key, unlike a selection, which adds an
    // entry for each tested feature.
    explanations.emplace(GetContextKey(engine, true, changed), ExplanationEntry(this, !negated, std::move(sides)));
    return STATUS_HOLDS;
}

int FeatureSelectionRelation::Evaluate(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                                       ExplanationMap& explanations) {
    return EvaluateWith(engine, changed, explanations, false);
}

int FeatureSelectionRelation::EvaluateNegated(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                                              ExplanationMap& explanations) {
    return EvaluateWith(engine, changed, explanations, true);
}

// Returns a new value that the caller owns, or null for null. With SIGN_NEGATIVE, the integer 40
// becomes -40 and a dimension is reversed; other value types come back as plain copies.
std::unique_ptr<AttributeValue> FeatureSelectionRelation::ApplySign(const AttributeValue* value) const {
    if (!value) return nullptr;
    std::unique_ptr<AttributeValue> copy = value->Clone();
    if (m_sign != SIGN_NEGATIVE) return copy;
    if (copy->GetAttributeValueType() == AttributeValue::AVTE_INTEGER) {
        int n = static_cast<const IntegerValue&>(*copy).GetValue();
        // The negative of INT_MIN is out of range; the nearest value stands in.
        return std::unique_ptr<AttributeValue>(new IntegerValue(n == INT_MIN ? INT_MAX : -n));
    }
    if (copy->GetAttributeValueType() == AttributeValue::AVTE_DIMENSION) {
        Dimension d = static_cast<const DimensionValue&>(*copy).GetValue();
        d.ReverseSign();
        return std::unique_ptr<AttributeValue>(new DimensionValue(d));
    }
    return copy;
}

// Relates two features already known to form a pair: the value of changed is the one to follow,
// and the counterpart is the one that may be forced. The caller picks the direction by the order
// in which it passes the two.
bool FeatureSelectionRelation::RelateToCounterpart(const FeatureIdWithContext& changed,
                                                   const SettingIdWithContext* counterpart, bool fromJob,
                                                   IConstraintEngineContext& engine, bool makeHold,
                                                   ExplanationMap& explanations, const Constraint* constraint) {
    IConstraintEngineHost& host = *engine.GetHost();
    const Relation relation = Oriented(m_relation, makeHold);
    // With no counterpart, the current value is compared with an absent one and nothing is forced.
    if (!counterpart) return host.CompareCurrentValue(changed, nullptr, relation);
    int status = GetStatus(engine, changed);
    if (!makeHold) status = NegateStatus(status);
    // A counterpart flagged as coming from the job is only checked; it returns before any value is
    // forced or disabled.
    if (fromJob) return status == STATUS_HOLDS;
    const FeatureIdWithContext p = IConstraintEngineContext::AsFeature(*counterpart);
    std::unique_ptr<AttributeValue> vc = host.GetCurrentValue(changed);
    if (status != STATUS_HOLDS) {
        std::unique_ptr<AttributeValue> signedValue = ApplySign(vc.get());
        // A failed force returns before DisableValue is reached, so neither feature is restricted
        // for a relation that was not established.
        if (!engine.ForceValueInListItems(p, signedValue.get(), relation, m_preferred.get())) return false;
    }
    engine.DisableValue(p, vc.get(), relation, explanations, constraint);
    // The counterpart is read only now because the force above may have changed it; an earlier
    // copy could restrict the changed feature against an outdated value.
    std::unique_ptr<AttributeValue> vp = host.GetCurrentValue(p);
    engine.DisableValue(changed, vp.get(), relation, explanations, constraint);
    return true;
}

// Lets the host pair the changed feature with its counterpart first. If that does not work, both
// sides are resolved separately, a target is chosen by context key, and the target is forced to
// fit the other side, or failing that the other side to fit the target.
bool FeatureSelectionRelation::Enforce(const FeatureIdWithContext& changed, IConstraintEngineContext& engine,
                                       bool makeHold, ExplanationMap& explanations, const Constraint* constraint,
                                       bool retry) {
    IConstraintEngineHost& host = *engine.GetHost();
    SharedPtr<SettingIdWithContext> counterpart;
    bool fromJob = false;
    if (host.ResolveRelationCounterpart(changed, m_feature.GetFeatureId(), m_otherFeature.GetFeatureId(), counterpart,
                                        &fromJob)) {
        // The first attempt follows the changed feature. The retry swaps the roles below and may
        // force the changed feature instead, which needs a counterpart to follow; without one, the
        // plain check is used again.
        if (!retry || !counterpart.Get())
            return RelateToCounterpart(changed, counterpart.Get(), fromJob, engine, makeHold, explanations,
                                       constraint);
        const FeatureIdWithContext swapped = IConstraintEngineContext::AsFeature(*counterpart);
        return RelateToCounterpart(swapped, &changed, false, engine, makeHold, explanations, constraint);
    }
    const Relation relation = Oriented(m_relation, makeHold);
    Side a, b;
    a.resolved = host.ResolveInContext(changed, m_feature, &a.missing, false);
    b.resolved = host.ResolveInContext(changed, m_otherFeature, &b.missing, false);
    if (engine.IsExcluded(a.resolved.get()) || engine.IsExcluded(b.resolved.get())) return true;

    // An unresolved side counts as key 0. On equal keys the first feature is taken as the larger
    // one.
    const int ka = a.IsResolved() ? engine.GetResultContextKey(a.Feature(), changed) : 0;
    const int kb = b.IsResolved() ? engine.GetResultContextKey(b.Feature(), changed) : 0;
    Side* larger = kb > ka ? &b : &a;
    Side* smaller = larger == &a ? &b : &a;
    auto matchesChanged = [&](const Side* side) {
        return side->IsResolved() && side->Feature().IsEqualWithWildcards(changed);
    };
    // Chooses the target t; s is the side it should follow. With ka = 1 and kb = 3, b is the
    // larger. If a changed, b is the target on both attempts; if b changed, a is. If neither side
    // matches the changed feature, the first attempt targets b and the retry targets a.
    Side* t = retry ? (matchesChanged(smaller) ? larger : smaller) : (matchesChanged(larger) ? smaller : larger);
    Side* s = t == &a ? &b : &a;

    // With both sides unresolved there is nothing to force, and later steps need a resolved side,
    // so only the comparison of two absent values counts.
    if (!a.IsResolved() && !b.IsResolved()) return host.CompareValues(nullptr, nullptr, relation);
    auto orientedStatus = [&]() {
        int status = GetStatus(engine, changed);
        return makeHold ? status : NegateStatus(status);
    };
    // With exactly one side resolved, the other counts as unspecified. The resolved side is
    // disabled against that value if it already fits or can be forced to fit; a failure here does
    // not end the method.
    if (a.IsResolved() != b.IsResolved()) {
        const Side& r = a.IsResolved() ? a : b;
        const FeatureIdWithContext rf = r.Feature();
        std::unique_ptr<AttributeValue> unspecified = IConstraintEngineContext::UnspecifiedOption();
        if (host.CompareCurrentValue(rf, nullptr, relation) ||
            engine.ForceValueInListItems(rf, unspecified.get(), relation, m_preferred.get()))
            engine.DisableValue(rf, unspecified.get(), relation, explanations, constraint);
    }
    // When the first feature is missing, only the status is reported if s is unresolved, the
    // second feature is missing too, or s is the changed feature. Otherwise the roles swap, and
    // the side that was to be followed becomes the first one to be forced.
    if (a.missing) {
        if (!s->IsResolved() || b.missing || s->Feature().IsEqual(changed)) return orientedStatus() == STATUS_HOLDS;
        std::swap(t, s);
    }
    // The status is taken only after the step for a single resolved side, since that step may have
    // forced a new value.
    const int status = orientedStatus();
    // The fallback force and the explanations below call Feature() on s, which needs a resolved
    // side.
    if (!s->IsResolved()) return false;
    std::unique_ptr<AttributeValue> vs = CurrentValue(host, *s);
    if (status != STATUS_HOLDS) {
        bool forced = false;
        if (t->IsResolved()) {
            // The target is forced against the signed value of s: with SIGN_NEGATIVE and s at 4,
            // it is related to -4.
            std::unique_ptr<AttributeValue> signedValue = ApplySign(vs.get());
            forced = engine.ForceValueInListItems(t->Feature(), signedValue.get(), relation, m_preferred.get());
        }
        // Reached when t is unresolved or refuses the value. The direction is turned round, and s
        // is forced against the signed value of t; if that fails too, the method returns false
        // before the final disabling.
        if (!forced) {
            std::unique_ptr<AttributeValue> vt = CurrentValue(host, *t);
            std::unique_ptr<AttributeValue> signedValue = ApplySign(vt.get());
            if (!engine.ForceValueInListItems(s->Feature(), signedValue.get(), relation, m_preferred.get()))
                return false;
            // The forced value replaces the earlier reading, so that the target is disabled
            // against what s holds now.
            vs = CurrentValue(host, *s);
        }
    }
    // Each side is barred with the other side's value as a further
    // explanation, added to a copy of the caller's map.
    auto withSetTo = [&](const Side& side, const AttributeValue& value) {
        ExplanationMap copy = explanations;
        const FeatureIdWithContext f = side.Feature();
        // This statement exists for the explanation alone and belongs to no constraint, so the
        // entry shares ownership and keeps it alive for as long as a copy of the map exists.
        std::shared_ptr<FeatureSelectionBase> entry(
            new FeatureSelection(f, value.Clone(), IS_SET_TO, CZString(), nullptr, nullptr, 0));
        copy.emplace(engine.GetFeatureContextKey(f), ExplanationEntry(entry, true, {f}));
        return copy;
    };
    // An unresolved target has no feature to disable; its resolved partner was already dealt with
    // in the step for a single resolved side.
    if (t->IsResolved()) {
        engine.DisableValue(t->Feature(), vs.get(), relation, withSetTo(*s, *vs), constraint);
        // The target is read after any forcing, for the same reason as vs: s must be disabled
        // against the final value.
        std::unique_ptr<AttributeValue> vt = CurrentValue(host, *t);
        engine.DisableValue(s->Feature(), vt.get(), relation, withSetTo(*t, *vt), constraint);
    }
    return true;
}

CZString FeatureSelectionRelation::ComposeDescription() const {
    return m_feature.GetDumpDisplayString(true) + GetComparisonText() +
           CZString(m_sign == SIGN_NEGATIVE ? u" negative of " : u"") + m_otherFeature.GetDumpDisplayString(true);
}
