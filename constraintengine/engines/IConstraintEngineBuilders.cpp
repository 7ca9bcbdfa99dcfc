// The builders of the first-generation engine: each makes the statements of
// its selections, one constraint of its kind, and hands it to AddConstraint
// or AddConstraintForAddMode. A row naming a feature that may not take part
// in constraints makes nothing.
#include <utility>
#include "constraintengine/rules/constraints/ConstraintDisableFeature.h"
#include "constraintengine/rules/constraints/ConstraintForceSelection.h"
#include "constraintengine/rules/constraints/ConstraintInvalidCombination.h"
#include "constraintengine/rules/statements/FeatureSelection.h"
#include "constraintengine/rules/statements/FeatureSelectionCombination.h"
#include "constraintengine/engines/IConstraintEngine.h"

namespace {

typedef IDriverStateResult::OperatorComparisonEnum Comparison;
// Builders hold their statements under this type because the constraint constructors below receive
// it; Join changes to the interface type for the combination's operands and comes back to this one
// at the end.
typedef std::unique_ptr<DriverStateResult> Statement;

// One selection: a feature compared with a value. It is filled by position, as in Sel{f1, c1, v1,
// s1, t1}, so the field order is part of the builders below. The role of second is not fixed here;
// it depends on whether Trigger or Target reads it. Builders without a text parameter put 0 in
// textId.
struct Sel {
    FeatureFactory feature;
    Comparison comparison;
    ValueFactory value;
    ValueFactory second;
    unsigned int textId;
};

// A feature compared with another feature. Value and sign go into the statement together with the
// pair. It is filled by position, and feature and other have the same type, so swapping them
// compiles and turns the comparison round.
struct Rel {
    FeatureFactory feature;
    Comparison comparison;
    FeatureFactory other;
    ValueFactory value;
    unsigned int textId;
    std::int32_t sign;
};

// Options on their way from a builder's parameters to the constraint's constructor, filled by
// position as {dn, dr, pc, info, dcc, pr}. Five of the six are bool, so two swapped ones compile
// silently. Of the Make functions only MakeForceSelection reads disableControlsAndClear.
struct Flags {
    bool disableNothing;
    bool disableRegardlessOfFeaturePriority;
    bool preventCapabilityRemoval;
    unsigned int infoBtnMsgId;
    bool disableControlsAndClear;
    bool preventRollback;
};

// Last constructor argument of both force kinds, the plain and the usability one; the disable and
// invalid-combination constraints are made without it.
const std::int32_t kFurtherNumber = 70;

// Asks the engine about each selection's feature and then about up to two more. The extra pointers
// carry features that stand outside the selections: a relation's pair or the feature to disable.
// The Make functions call this before they allocate a statement, so a refused row leaves nothing
// to undo.
bool Allowed(IConstraintEngine& engine, const std::vector<Sel>& selections, const FeatureIdWithContext* last1 = nullptr,
             const FeatureIdWithContext* last2 = nullptr) {
    // The first refusal ends the search. An empty list asks nothing, which MakeInvalidRelation
    // relies on.
    for (const Sel& s : selections)
        if (!engine.AreConstraintsInvolvingFeatureAllowed(s.feature)) return false;
    // Null marks an unused slot and is skipped, so MakeDisable can fill just the first one.
    for (const FeatureIdWithContext* f : {last1, last2})
        if (f && !engine.AreConstraintsInvolvingFeatureAllowed(*f)) return false;
    return true;
}

// A trigger (and every selection of a forbidden combination) takes its
// second value as preferred value; a target takes it as guard value.
Statement Trigger(const Sel& s) {
    // The two slots after the empty string are the preferred value, then the guard value. For a
    // second value s1 this passes s1 and nullptr; Target passes nullptr and s1.
    return Statement(new FeatureSelection(s.feature, s.value.GetValue(), s.comparison, CZString(), s.second.GetValue(),
                                          nullptr, s.textId));
}

Statement Target(const Sel& s) {
    // Calling Trigger for this selection would compile just as well and turn the guard value into
    // a preferred one, so the choice of function decides the role.
    return Statement(new FeatureSelection(s.feature, s.value.GetValue(), s.comparison, CZString(), nullptr,
                                          s.second.GetValue(), s.textId));
}

Statement Relation(const Rel& r) {
    // The constructor takes both features before the comparison, which is not the field order of
    // Rel.
    return Statement(new FeatureSelectionRelation(r.feature, r.other, r.comparison, CZString(), r.value.GetValue(),
                                                  r.textId, r.sign));
}

// One statement as it is; more joined with AND in order.
Statement Join(const std::vector<Sel>& selections, size_t count) {
    // count must be at least 1, since selections[0] is read without a check. It may be smaller
    // than the list: the force builders pass size - 1 to keep the target out of the trigger.
    if (count == 1) return Trigger(selections[0]);
    // The combination is given named pointers to the interface type. A unique_ptr to the derived
    // type cannot stand in for such an lvalue, so ownership is moved over with release().
    std::unique_ptr<IDriverStateResult> first(Trigger(selections[0]).release());
    std::unique_ptr<IDriverStateResult> second(Trigger(selections[1]).release());
    std::unique_ptr<FeatureSelectionCombination> joined(
        new FeatureSelectionCombination(first, second, IDriverStateResult::LOGICAL_AND));
    // The first two operands went in through the constructor, so the loop starts at 2. For count 4
    // it adds selections[2] and selections[3] to the same AND instead of nesting new ones.
    for (size_t i = 2; i < count; ++i) {
        std::unique_ptr<IDriverStateResult> next(Trigger(selections[i]).release());
        joined->AddOperand(next);
    }
    // The returned Statement takes over what release() gives up, so the combination keeps a single
    // owner.
    return Statement(joined.release());
}

// The last selection is the target and all before it form the trigger, so the order of the list
// carries meaning. It needs at least two selections, as one would ask Join for 0. A refused row
// yields null, which the callers pass on to Hand.
std::unique_ptr<IConstraint> MakeForceSelection(IConstraintEngine& engine, const Flags& f,
                                                const std::vector<Sel>& selections) {
    if (!Allowed(engine, selections)) return nullptr;
    // For {A, B, C} the size is 3, so Join gets 2 and yields A AND B; C is left for the target.
    Statement trigger = Join(selections, selections.size() - 1);
    Statement target = Target(selections.back());
    return std::unique_ptr<IConstraint>(new ConstraintForceSelection(
        std::move(trigger), std::move(target), CZString(), f.disableNothing, f.disableRegardlessOfFeaturePriority,
        f.preventCapabilityRemoval, f.infoBtnMsgId, f.disableControlsAndClear, f.preventRollback,
        IConstraintMsgRequestSharedPtr(), false, kFurtherNumber));
}

// Like MakeForceSelection, but the target is a relation held apart from the list. So the whole
// list is the trigger, and one selection is enough.
std::unique_ptr<IConstraint> MakeForceRelation(IConstraintEngine& engine, const Flags& f,
                                               const std::vector<Sel>& selections, const Rel& relation) {
    // The relation's features are not in the list, so they are handed over by address; without
    // that a barred feature could enter through the target unchecked.
    if (!Allowed(engine, selections, &relation.feature, &relation.other)) return nullptr;
    // The full size, not size - 1: leaving out the last one here would lose a trigger.
    Statement trigger = Join(selections, selections.size());
    // The slot for disableControlsAndClear gets a literal false, so setting that flag has no
    // effect on a forced relation.
    return std::unique_ptr<IConstraint>(new ConstraintForceSelection(
        std::move(trigger), Relation(relation), CZString(), f.disableNothing, f.disableRegardlessOfFeaturePriority,
        f.preventCapabilityRemoval, f.infoBtnMsgId, false, f.preventRollback, IConstraintMsgRequestSharedPtr(), false,
        kFurtherNumber));
}

// Uses the same list layout as MakeForceSelection, last selection as target. It takes no Flags,
// since this constructor receives just the trigger, the target and kFurtherNumber.
std::unique_ptr<IConstraint> MakeUsability(IConstraintEngine& engine, const std::vector<Sel>& selections) {
    if (!Allowed(engine, selections)) return nullptr;
    Statement trigger = Join(selections, selections.size() - 1);
    return std::unique_ptr<IConstraint>(new ConstraintForceSelectionUsabilityUnidirection(
        std::move(trigger), Target(selections.back()), kFurtherNumber));
}

// Makes a constraint that acts on the feature named by disabled. No target selection is involved,
// so the whole list goes into the trigger. kind is one of the ConstraintDisableFeature constants
// and is what tells the disable, hide and clear builders below apart.
std::unique_ptr<IConstraint> MakeDisable(IConstraintEngine& engine, const std::vector<Sel>& selections,
                                         const FeatureFactory& disabled, int kind, unsigned int infoBtnMsgId) {
    if (!Allowed(engine, selections, &disabled)) return nullptr;
    // The constructor takes a list of features; here it holds just one.
    return std::unique_ptr<IConstraint>(new ConstraintDisableFeature(Join(selections, selections.size()),
                                                                     {disabled}, CZString(), kind, infoBtnMsgId, false,
                                                                     IConstraintMsgRequestSharedPtr(), false));
}

// Forbids the selections from holding together. There is no target, so a selection's place in the
// list gives it no special role, and each second value is a preferred one.
// Flags::disableControlsAndClear is not read; the builders set it to false.
std::unique_ptr<IConstraint> MakeInvalidCombination(IConstraintEngine& engine, const Flags& f,
                                                    const std::vector<Sel>& selections) {
    if (!Allowed(engine, selections)) return nullptr;
    return std::unique_ptr<IConstraint>(new ConstraintInvalidCombination(
        Join(selections, selections.size()), CZString(), f.disableNothing, f.disableRegardlessOfFeaturePriority,
        f.preventCapabilityRemoval, f.infoBtnMsgId, f.preventRollback));
}

// Here the relation itself is the forbidden state, with no trigger beside it, so Join is not
// needed.
std::unique_ptr<IConstraint> MakeInvalidRelation(IConstraintEngine& engine, const Flags& f, const Rel& relation) {
    // The empty braces become an empty selection list, which leaves just the two relation features
    // to ask about.
    if (!Allowed(engine, {}, &relation.feature, &relation.other)) return nullptr;
    return std::unique_ptr<IConstraint>(new ConstraintInvalidCombination(
        Relation(relation), CZString(), f.disableNothing, f.disableRegardlessOfFeaturePriority,
        f.preventCapabilityRemoval, f.infoBtnMsgId, f.preventRollback));
}

}  // namespace

// Selections 1 and 2 are the trigger and selection 3 is the target, so s1 and s2 become preferred
// values and s3 a guard value.
void IConstraintEngine::AddConstraintForceSelectionTwoTriggers(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, ValueFactory s1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, ValueFactory s2, unsigned int t2, FeatureFactory f3, Comparison c3, ValueFactory v3, ValueFactory s3, unsigned int t3, bool dcc, bool pr) {
    // dcc and pr stand at the end of the parameter list, far from the other flags, yet directly
    // follow info in Flags.
    Hand(forAddMode, MakeForceSelection(*this, Flags{dn, dr, pc, info, dcc, pr}, {Sel{f1, c1, v1, s1, t1}, Sel{f2, c2, v2, s2, t2}, Sel{f3, c3, v3, s3, t3}}));
}

// Four selections, so Join gets 3. Selection 3, the target of the two-trigger builder, is a
// trigger here, and selection 4 is the target.
void IConstraintEngine::AddConstraintForceSelectionThreeTriggers(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, ValueFactory s1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, ValueFactory s2, unsigned int t2, FeatureFactory f3, Comparison c3, ValueFactory v3, ValueFactory s3, unsigned int t3, FeatureFactory f4, Comparison c4, ValueFactory v4, ValueFactory s4, unsigned int t4, bool dcc, bool pr) {
    Hand(forAddMode, MakeForceSelection(*this, Flags{dn, dr, pc, info, dcc, pr}, {Sel{f1, c1, v1, s1, t1}, Sel{f2, c2, v2, s2, t2}, Sel{f3, c3, v3, s3, t3}, Sel{f4, c4, v4, s4, t4}}));
}

// Selection 5 is the target. Join receives 4, builds the AND from the first two and adds the third
// and fourth in its loop.
void IConstraintEngine::AddConstraintForceSelectionFourTriggers(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, ValueFactory s1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, ValueFactory s2, unsigned int t2, FeatureFactory f3, Comparison c3, ValueFactory v3, ValueFactory s3, unsigned int t3, FeatureFactory f4, Comparison c4, ValueFactory v4, ValueFactory s4, unsigned int t4, FeatureFactory f5, Comparison c5, ValueFactory v5, ValueFactory s5, unsigned int t5, bool dcc, bool pr) {
    Hand(forAddMode, MakeForceSelection(*this, Flags{dn, dr, pc, info, dcc, pr}, {Sel{f1, c1, v1, s1, t1}, Sel{f2, c2, v2, s2, t2}, Sel{f3, c3, v3, s3, t3}, Sel{f4, c4, v4, s4, t4}, Sel{f5, c5, v5, s5, t5}}));
}

// The longest force builder, with the target in selection 6: s1 to s5 are used as preferred values
// and s6 as guard value.
void IConstraintEngine::AddConstraintForceSelectionFiveTriggers(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, ValueFactory s1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, ValueFactory s2, unsigned int t2, FeatureFactory f3, Comparison c3, ValueFactory v3, ValueFactory s3, unsigned int t3, FeatureFactory f4, Comparison c4, ValueFactory v4, ValueFactory s4, unsigned int t4, FeatureFactory f5, Comparison c5, ValueFactory v5, ValueFactory s5, unsigned int t5, FeatureFactory f6, Comparison c6, ValueFactory v6, ValueFactory s6, unsigned int t6, bool dcc, bool pr) {
    Hand(forAddMode, MakeForceSelection(*this, Flags{dn, dr, pc, info, dcc, pr}, {Sel{f1, c1, v1, s1, t1}, Sel{f2, c2, v2, s2, t2}, Sel{f3, c3, v3, s3, t3}, Sel{f4, c4, v4, s4, t4}, Sel{f5, c5, v5, s5, t5}, Sel{f6, c6, v6, s6, t6}}));
}

// The base case of one trigger and one target. Join gets 1 and returns selection 1 without a
// combination around it.
void IConstraintEngine::AddConstraintForceSelection(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, ValueFactory s1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, ValueFactory s2, unsigned int t2, bool dcc, bool pr) {
    Hand(forAddMode, MakeForceSelection(*this, Flags{dn, dr, pc, info, dcc, pr}, {Sel{f1, c1, v1, s1, t1}, Sel{f2, c2, v2, s2, t2}}));
}

// Selection 1 is the trigger; rf, rc, ro, rv, rt and sign describe the relation it forces. There
// is no dcc parameter, and false fills its place in Flags.
void IConstraintEngine::AddConstraintForceRelation(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, ValueFactory s1, unsigned int t1, FeatureFactory rf, Comparison rc, FeatureFactory ro, ValueFactory rv, unsigned int rt, std::int32_t sign, bool pr) {
    Hand(forAddMode, MakeForceRelation(*this, Flags{dn, dr, pc, info, false, pr}, {Sel{f1, c1, v1, s1, t1}}, Rel{rf, rc, ro, rv, rt, sign}));
}

// Both selections are triggers, as the relation is the target. AddConstraintForceSelection would
// treat the second of the same two selections as its target.
void IConstraintEngine::AddConstraintForceRelationTwoTriggers(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, ValueFactory s1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, ValueFactory s2, unsigned int t2, FeatureFactory rf, Comparison rc, FeatureFactory ro, ValueFactory rv, unsigned int rt, std::int32_t sign, bool pr) {
    Hand(forAddMode, MakeForceRelation(*this, Flags{dn, dr, pc, info, false, pr}, {Sel{f1, c1, v1, s1, t1}, Sel{f2, c2, v2, s2, t2}}, Rel{rf, rc, ro, rv, rt, sign}));
}

// Three triggers plus two relation features: all five must be allowed, or the row yields no
// constraint.
void IConstraintEngine::AddConstraintForceRelationThreeTriggers(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, ValueFactory s1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, ValueFactory s2, unsigned int t2, FeatureFactory f3, Comparison c3, ValueFactory v3, ValueFactory s3, unsigned int t3, FeatureFactory rf, Comparison rc, FeatureFactory ro, ValueFactory rv, unsigned int rt, std::int32_t sign, bool pr) {
    Hand(forAddMode, MakeForceRelation(*this, Flags{dn, dr, pc, info, false, pr}, {Sel{f1, c1, v1, s1, t1}, Sel{f2, c2, v2, s2, t2}, Sel{f3, c3, v3, s3, t3}}, Rel{rf, rc, ro, rv, rt, sign}));
}

// Callers cannot give second values or texts here. VFE_NO_VALUE fills both the trigger's preferred
// slot and the target's guard slot, and the text ids are 0.
void IConstraintEngine::AddConstraintForceSelectionUsabilityUnidirection(bool forAddMode, FeatureFactory f1, Comparison c1, ValueFactory v1, FeatureFactory f2, Comparison c2, ValueFactory v2) {
    Hand(forAddMode, MakeUsability(*this, {Sel{f1, c1, v1, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}, Sel{f2, c2, v2, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}}));
}

// Selection 3 is the target, so a further trigger has to be put before it, not after.
void IConstraintEngine::AddConstraintForceSelectionUsabilityUnidirectionTwoTriggers(bool forAddMode, FeatureFactory f1, Comparison c1, ValueFactory v1, FeatureFactory f2, Comparison c2, ValueFactory v2, FeatureFactory f3, Comparison c3, ValueFactory v3) {
    Hand(forAddMode, MakeUsability(*this, {Sel{f1, c1, v1, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}, Sel{f2, c2, v2, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}, Sel{f3, c3, v3, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}}));
}

// Join gets 3 of the 4 selections, and the fourth goes through Target.
void IConstraintEngine::AddConstraintForceSelectionUsabilityUnidirectionThreeTriggers(bool forAddMode, FeatureFactory f1, Comparison c1, ValueFactory v1, FeatureFactory f2, Comparison c2, ValueFactory v2, FeatureFactory f3, Comparison c3, ValueFactory v3, FeatureFactory f4, Comparison c4, ValueFactory v4) {
    Hand(forAddMode, MakeUsability(*this, {Sel{f1, c1, v1, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}, Sel{f2, c2, v2, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}, Sel{f3, c3, v3, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}, Sel{f4, c4, v4, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}}));
}

// disabled stands outside the selection list, so a single selection is a complete trigger. The
// trigger text and the info button message are both 0 in the hide builders.
void IConstraintEngine::AddConstraintDisableAndHideFeature(bool forAddMode, FeatureFactory f1, Comparison c1, ValueFactory v1, FeatureFactory disabled) {
    Hand(forAddMode, MakeDisable(*this, {Sel{f1, c1, v1, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}}, disabled, ConstraintDisableFeature::DISABLE_AND_HIDE, 0));
}

// Both selections must hold for the constraint to apply. Where either one should be enough, two
// rows of the single-trigger builder are needed.
void IConstraintEngine::AddConstraintDisableAndHideFeatureTwoTriggers(bool forAddMode, FeatureFactory f1, Comparison c1, ValueFactory v1, FeatureFactory f2, Comparison c2, ValueFactory v2, FeatureFactory disabled) {
    Hand(forAddMode, MakeDisable(*this, {Sel{f1, c1, v1, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}, Sel{f2, c2, v2, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}}, disabled, ConstraintDisableFeature::DISABLE_AND_HIDE, 0));
}

// All three selections are triggers, unlike the three of AddConstraintForceSelectionTwoTriggers,
// because the affected feature has a parameter of its own.
void IConstraintEngine::AddConstraintDisableAndHideFeatureThreeTriggers(bool forAddMode, FeatureFactory f1, Comparison c1, ValueFactory v1, FeatureFactory f2, Comparison c2, ValueFactory v2, FeatureFactory f3, Comparison c3, ValueFactory v3, FeatureFactory disabled) {
    Hand(forAddMode, MakeDisable(*this, {Sel{f1, c1, v1, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}, Sel{f2, c2, v2, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}, Sel{f3, c3, v3, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}}, disabled, ConstraintDisableFeature::DISABLE_AND_HIDE, 0));
}

// In contrast to the hide builders, this one carries a text for the trigger and an info button
// message. It is the one builder here that passes DISABLE_VALUES.
void IConstraintEngine::AddConstraintDisableFeatureValues(bool forAddMode, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, unsigned int t1, FeatureFactory disabled) {
    Hand(forAddMode, MakeDisable(*this, {Sel{f1, c1, v1, ValueFactory(ValueFactory::VFE_NO_VALUE), t1}}, disabled, ConstraintDisableFeature::DISABLE_VALUES, info));
}

// Has the same parameter types in the same order as AddConstraintDisableFeatureValues. The kind is
// the sole difference, so calling the wrong one of the two still compiles.
void IConstraintEngine::AddConstraintDisableFeature(bool forAddMode, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, unsigned int t1, FeatureFactory disabled) {
    Hand(forAddMode, MakeDisable(*this, {Sel{f1, c1, v1, ValueFactory(ValueFactory::VFE_NO_VALUE), t1}}, disabled, ConstraintDisableFeature::DISABLE_CONTROL, info));
}

// Shares its signature with the two builders above and differs from them in the kind it passes.
void IConstraintEngine::AddConstraintDisableAndClearFeature(bool forAddMode, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, unsigned int t1, FeatureFactory disabled) {
    Hand(forAddMode, MakeDisable(*this, {Sel{f1, c1, v1, ValueFactory(ValueFactory::VFE_NO_VALUE), t1}}, disabled, ConstraintDisableFeature::DISABLE_AND_CLEAR, info));
}

// Each trigger keeps its own text id, t1 or t2, while info belongs to the constraint as a whole.
void IConstraintEngine::AddConstraintDisableAndClearFeatureTwoTriggers(bool forAddMode, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, unsigned int t2, FeatureFactory disabled) {
    Hand(forAddMode, MakeDisable(*this, {Sel{f1, c1, v1, ValueFactory(ValueFactory::VFE_NO_VALUE), t1}, Sel{f2, c2, v2, ValueFactory(ValueFactory::VFE_NO_VALUE), t2}}, disabled, ConstraintDisableFeature::DISABLE_AND_CLEAR, info));
}

// Matches the builder above in its parameters, so the kind constant is what must stay right when
// one is changed after the other.
void IConstraintEngine::AddConstraintDisableFeatureTwoTriggers(bool forAddMode, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, unsigned int t2, FeatureFactory disabled) {
    Hand(forAddMode, MakeDisable(*this, {Sel{f1, c1, v1, ValueFactory(ValueFactory::VFE_NO_VALUE), t1}, Sel{f2, c2, v2, ValueFactory(ValueFactory::VFE_NO_VALUE), t2}}, disabled, ConstraintDisableFeature::DISABLE_CONTROL, info));
}

// Join gets 3 and returns one AND of all triggers. A refusal of one of the three trigger features
// or of the disabled one drops the row.
void IConstraintEngine::AddConstraintDisableFeatureThreeTriggers(bool forAddMode, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, unsigned int t2, FeatureFactory f3, Comparison c3, ValueFactory v3, unsigned int t3, FeatureFactory disabled) {
    Hand(forAddMode, MakeDisable(*this, {Sel{f1, c1, v1, ValueFactory(ValueFactory::VFE_NO_VALUE), t1}, Sel{f2, c2, v2, ValueFactory(ValueFactory::VFE_NO_VALUE), t2}, Sel{f3, c3, v3, ValueFactory(ValueFactory::VFE_NO_VALUE), t3}}, disabled, ConstraintDisableFeature::DISABLE_CONTROL, info));
}

// Both selections go through Trigger, so s2 is a preferred value here, whereas in
// AddConstraintForceSelection s2 is a guard value.
void IConstraintEngine::AddConstraintInvalidCombination(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, ValueFactory s1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, ValueFactory s2, unsigned int t2, bool pr) {
    Hand(forAddMode, MakeInvalidCombination(*this, Flags{dn, dr, pc, info, false, pr}, {Sel{f1, c1, v1, s1, t1}, Sel{f2, c2, v2, s2, t2}}));
}

// Forbids the state in which all three hold; two of them without the third do not break this
// constraint.
void IConstraintEngine::AddConstraintInvalidCombinationOfThree(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, ValueFactory s1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, ValueFactory s2, unsigned int t2, FeatureFactory f3, Comparison c3, ValueFactory v3, ValueFactory s3, unsigned int t3, bool pr) {
    Hand(forAddMode, MakeInvalidCombination(*this, Flags{dn, dr, pc, info, false, pr}, {Sel{f1, c1, v1, s1, t1}, Sel{f2, c2, v2, s2, t2}, Sel{f3, c3, v3, s3, t3}}));
}

// Takes the same parameters and makes the same constraint as
// AddConstraintInvalidCombinationOfThree, so a change in one has to be carried to the other to
// keep them equal.
void IConstraintEngine::AddConstraintInvalidCombinationOfThreeTwin(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, ValueFactory s1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, ValueFactory s2, unsigned int t2, FeatureFactory f3, Comparison c3, ValueFactory v3, ValueFactory s3, unsigned int t3, bool pr) {
    Hand(forAddMode, MakeInvalidCombination(*this, Flags{dn, dr, pc, info, false, pr}, {Sel{f1, c1, v1, s1, t1}, Sel{f2, c2, v2, s2, t2}, Sel{f3, c3, v3, s3, t3}}));
}

// Adding a selection narrows the ban: all four must hold at once, so a state matching just three
// of them is not hit.
void IConstraintEngine::AddConstraintInvalidCombinationOfFour(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, ValueFactory s1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, ValueFactory s2, unsigned int t2, FeatureFactory f3, Comparison c3, ValueFactory v3, ValueFactory s3, unsigned int t3, FeatureFactory f4, Comparison c4, ValueFactory v4, ValueFactory s4, unsigned int t4, bool pr) {
    Hand(forAddMode, MakeInvalidCombination(*this, Flags{dn, dr, pc, info, false, pr}, {Sel{f1, c1, v1, s1, t1}, Sel{f2, c2, v2, s2, t2}, Sel{f3, c3, v3, s3, t3}, Sel{f4, c4, v4, s4, t4}}));
}

// A refused feature anywhere among the five drops the whole row; the other four are not made into
// a shorter combination.
void IConstraintEngine::AddConstraintInvalidCombinationOfFive(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, ValueFactory s1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, ValueFactory s2, unsigned int t2, FeatureFactory f3, Comparison c3, ValueFactory v3, ValueFactory s3, unsigned int t3, FeatureFactory f4, Comparison c4, ValueFactory v4, ValueFactory s4, unsigned int t4, FeatureFactory f5, Comparison c5, ValueFactory v5, ValueFactory s5, unsigned int t5, bool pr) {
    Hand(forAddMode, MakeInvalidCombination(*this, Flags{dn, dr, pc, info, false, pr}, {Sel{f1, c1, v1, s1, t1}, Sel{f2, c2, v2, s2, t2}, Sel{f3, c3, v3, s3, t3}, Sel{f4, c4, v4, s4, t4}, Sel{f5, c5, v5, s5, t5}}));
}

// The largest combination offered here. The size-range rules in IConstraintHelper.cpp can fill all
// six places: two guards, two range comparisons and two caller selections.
void IConstraintEngine::AddConstraintInvalidCombinationOfSix(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory f1, Comparison c1, ValueFactory v1, ValueFactory s1, unsigned int t1, FeatureFactory f2, Comparison c2, ValueFactory v2, ValueFactory s2, unsigned int t2, FeatureFactory f3, Comparison c3, ValueFactory v3, ValueFactory s3, unsigned int t3, FeatureFactory f4, Comparison c4, ValueFactory v4, ValueFactory s4, unsigned int t4, FeatureFactory f5, Comparison c5, ValueFactory v5, ValueFactory s5, unsigned int t5, FeatureFactory f6, Comparison c6, ValueFactory v6, ValueFactory s6, unsigned int t6, bool pr) {
    Hand(forAddMode, MakeInvalidCombination(*this, Flags{dn, dr, pc, info, false, pr}, {Sel{f1, c1, v1, s1, t1}, Sel{f2, c2, v2, s2, t2}, Sel{f3, c3, v3, s3, t3}, Sel{f4, c4, v4, s4, t4}, Sel{f5, c5, v5, s5, t5}, Sel{f6, c6, v6, s6, t6}}));
}

// There is no sign parameter; the relation is built with sign 1, the last field of Rel.
void IConstraintEngine::AddConstraintInvalidRelation(bool forAddMode, bool dn, bool dr, bool pc, unsigned int info, FeatureFactory rf, Comparison rc, FeatureFactory ro, ValueFactory rv, unsigned int rt, bool pr) {
    Hand(forAddMode, MakeInvalidRelation(*this, Flags{dn, dr, pc, info, false, pr}, Rel{rf, rc, ro, rv, rt, 1}));
}

// forAddMode is the last parameter here, while the other builders take it first. Text id and info
// button message are 0, as in the hide builders.
void IConstraintEngine::AddConstraintDisableFeatureFirstPass(FeatureFactory f1, Comparison c1, ValueFactory v1, FeatureFactory disabled, bool forAddMode) {
    Hand(forAddMode, MakeDisable(*this, {Sel{f1, c1, v1, ValueFactory(ValueFactory::VFE_NO_VALUE), 0}}, disabled, ConstraintDisableFeature::DISABLE_FIRST_PASS, 0));
}
