/*
 * Lets rule tables state constraints as flat argument lists without knowing which engine will hold
 * them. A builder call describes its selections and its result, and the constraint made from them
 * goes on to one of the two Add methods, as forAddMode decides. The interface has no data members,
 * so engines and rows belong to the implementing class. Apart from the destructor and one inline
 * forwarder, every method is pure virtual. No parameter has a default, so a call spells out the
 * whole list, and the order within that list is what a maintainer must watch.
 */
#pragma once
// IConstraintsIntegrator: the interface through which constraint rows reach
// the engines. The builders take their arguments by value and release them
// before they return, whether they made a constraint or not; each asks for
// one first-generation constraint (a forced selection, a usability forcing, a
// disabled feature or a forbidden combination). In the force-selection and
// usability builders every selection but the last is a trigger and the last
// the target; in the force-relation builders the relation is the target; the
// disable builders end with the feature to disable; the invalid-combination
// builders have no target.
//
// The constraint flags lead most parameter lists: forAddMode (hand the
// constraint to AddConstraintForAddMode rather than AddConstraint),
// disableNothing, disableRegardlessOfFeaturePriority,
// preventCapabilityRemoval and infoBtnMsgId (0 for no message).
#include <cstdint>
#include <memory>

#include "constraintengine/rules/features/FeatureFactory.h"
#include "constraintengine/rules/statements/IDriverStateResult.h"
#include "constraintengine/rules/features/ValueFactory.h"
#include "datamodel/ground/KqCoreApi.h"

// A forward declaration is enough here because the header only names references to unique_ptr of
// this type. Code that creates or destroys such a pointer's object needs the full definition of
// IConstraint.
class IConstraint;
// A concrete integrator has to override every pure virtual method, so adding one here stops each
// implementing class from being instantiated until it follows. The order of the virtual methods
// also fixes their place in the virtual table, so all code that includes this header must be
// rebuilt together when a method is added, removed or moved.
class KQCORE_API IConstraintsIntegrator {
public:
    // Gives the signatures below a short name for the enum of IDriverStateResult; it is an alias
    // and not a separate type.
    typedef IDriverStateResult::OperatorComparisonEnum Comparison;

    // Being virtual, it lets an implementation be deleted through a pointer to this interface. The
    // body is in the source file, so a deriving class has to link against it.
    virtual ~IConstraintsIntegrator();

    // Whether the second-generation engine is in charge (takes the rows).
    // The data model's integrator asks its second-generation engine and is
    // false without one; that engine is false without a host and otherwise
    // answers once for its lifetime: true unless the capabilities support
    // "zdrv-use-1st-gen-constraint-engine".
    virtual bool IsMkIIEngineEnabled() = 0;
    // The same operation under the name the device rule tables use.
    bool IsMkIIEngineInUse() { return IsMkIIEngineEnabled(); }
    // An engine that accepts the constraint takes it out of the pointer; one
    // that refuses it leaves it to the caller's pointer.
    virtual void AddConstraint(std::unique_ptr<IConstraint>& constraint) = 0;
    // The pointer is a non-const reference, so the caller needs a named unique_ptr and cannot pass
    // a temporary. After the call that pointer is empty if the constraint was taken. If it is
    // still set, the caller still owns the constraint, which is destroyed with the pointer unless
    // it is handed on.
    virtual void AddConstraintForAddMode(std::unique_ptr<IConstraint>& constraint) = 0;
    // The number in the name counts triggers only, so this takes three selections: 1 and 2 are
    // triggers and 3 is the target. The combination builders count every selection instead, which
    // is why AddConstraintInvalidCombinationOfThree also has three. Each selection is a group of
    // five: feature, comparison, value, second value and text id.
    virtual void AddConstraintForceSelectionTwoTriggers(
        bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
        unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1, ValueFactory value1,
        ValueFactory secondValue1, unsigned int textId1, FeatureFactory feature2, Comparison comparison2,
        ValueFactory value2, ValueFactory secondValue2, unsigned int textId2, FeatureFactory feature3,
        Comparison comparison3, ValueFactory value3, ValueFactory secondValue3, unsigned int textId3,
        bool disableControlsAndClear, bool preventRollback) = 0;
    // The length of a force-selection call can be checked by counting: five leading arguments,
    // five for each selection and two closing flags. Three triggers and a target make 5 + 20 + 2 =
    // 27 arguments.
    virtual void AddConstraintForceSelectionThreeTriggers(
        bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
        unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1, ValueFactory value1,
        ValueFactory secondValue1, unsigned int textId1, FeatureFactory feature2, Comparison comparison2,
        ValueFactory value2, ValueFactory secondValue2, unsigned int textId2, FeatureFactory feature3,
        Comparison comparison3, ValueFactory value3, ValueFactory secondValue3, unsigned int textId3,
        FeatureFactory feature4, Comparison comparison4, ValueFactory value4, ValueFactory secondValue4,
        unsigned int textId4, bool disableControlsAndClear, bool preventRollback) = 0;
    // The target moves with the number of triggers: here it is selection 5, and selection 4, the
    // target of the three-trigger form, is a trigger. When a trigger is added to a rule, insert
    // its group before the target and not after it.
    virtual void AddConstraintForceSelectionFourTriggers(
        bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
        unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1, ValueFactory value1,
        ValueFactory secondValue1, unsigned int textId1, FeatureFactory feature2, Comparison comparison2,
        ValueFactory value2, ValueFactory secondValue2, unsigned int textId2, FeatureFactory feature3,
        Comparison comparison3, ValueFactory value3, ValueFactory secondValue3, unsigned int textId3,
        FeatureFactory feature4, Comparison comparison4, ValueFactory value4, ValueFactory secondValue4,
        unsigned int textId4, FeatureFactory feature5, Comparison comparison5, ValueFactory value5,
        ValueFactory secondValue5, unsigned int textId5, bool disableControlsAndClear, bool preventRollback) = 0;
    // The longest force-selection form, with 5 + 30 + 2 = 37 arguments. A rule with more than five
    // triggers has no builder here.
    virtual void AddConstraintForceSelectionFiveTriggers(
        bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
        unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1, ValueFactory value1,
        ValueFactory secondValue1, unsigned int textId1, FeatureFactory feature2, Comparison comparison2,
        ValueFactory value2, ValueFactory secondValue2, unsigned int textId2, FeatureFactory feature3,
        Comparison comparison3, ValueFactory value3, ValueFactory secondValue3, unsigned int textId3,
        FeatureFactory feature4, Comparison comparison4, ValueFactory value4, ValueFactory secondValue4,
        unsigned int textId4, FeatureFactory feature5, Comparison comparison5, ValueFactory value5,
        ValueFactory secondValue5, unsigned int textId5, FeatureFactory feature6, Comparison comparison6,
        ValueFactory value6, ValueFactory secondValue6, unsigned int textId6, bool disableControlsAndClear,
        bool preventRollback) = 0;
    // The form with one trigger, which its name does not say. The leading flags are followed by a
    // number, and bool and unsigned int convert to each other silently. If
    // preventCapabilityRemoval and infoBtnMsgId change places, a call meant as false and 1234 sets
    // the flag to true and the message id to 0, which means no message.
    virtual void AddConstraintForceSelection(bool forAddMode, bool disableNothing,
                                             bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
                                             unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1,
                                             ValueFactory value1, ValueFactory secondValue1, unsigned int textId1,
                                             FeatureFactory feature2, Comparison comparison2, ValueFactory value2,
                                             ValueFactory secondValue2, unsigned int textId2,
                                             bool disableControlsAndClear, bool preventRollback) = 0;
    // The target is a relation between two features rather than a feature with a fixed value:
    // relationComparison stands between relationFeature and otherFeature, and relationValue comes
    // after them. Keep sign and preventRollback in order, since they convert to each other: -1 and
    // false, passed the wrong way round, arrive as sign 0 and preventRollback true.
    virtual void AddConstraintForceRelation(bool forAddMode, bool disableNothing,
                                            bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
                                            unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1,
                                            ValueFactory value1, ValueFactory secondValue1, unsigned int textId1,
                                            FeatureFactory relationFeature, Comparison relationComparison,
                                            FeatureFactory otherFeature, ValueFactory relationValue,
                                            unsigned int relationTextId, std::int32_t sign, bool preventRollback) = 0;
    // Two full trigger groups come before the relation. The relation has its own text id but no
    // second value, so its arguments do not line up with those of a selection group.
    virtual void AddConstraintForceRelationTwoTriggers(
        bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
        unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1, ValueFactory value1,
        ValueFactory secondValue1, unsigned int textId1, FeatureFactory feature2, Comparison comparison2,
        ValueFactory value2, ValueFactory secondValue2, unsigned int textId2, FeatureFactory relationFeature,
        Comparison relationComparison, FeatureFactory otherFeature, ValueFactory relationValue,
        unsigned int relationTextId, std::int32_t sign, bool preventRollback) = 0;
    // The highest number of triggers for a relation; the force-selection builders go up to five.
    // Unlike those, the relation builders have no disableControlsAndClear, so a call changed from
    // one kind to the other must lose or gain that flag.
    virtual void AddConstraintForceRelationThreeTriggers(
        bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
        unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1, ValueFactory value1,
        ValueFactory secondValue1, unsigned int textId1, FeatureFactory feature2, Comparison comparison2,
        ValueFactory value2, ValueFactory secondValue2, unsigned int textId2, FeatureFactory feature3,
        Comparison comparison3, ValueFactory value3, ValueFactory secondValue3, unsigned int textId3,
        FeatureFactory relationFeature, Comparison relationComparison, FeatureFactory otherFeature,
        ValueFactory relationValue, unsigned int relationTextId, std::int32_t sign, bool preventRollback) = 0;
    // A selection is only three arguments here: feature, comparison and value. There is no second
    // value, text id or info button message, and forAddMode is the only flag, so a rule that needs
    // one of the others has to use AddConstraintForceSelection.
    virtual void AddConstraintForceSelectionUsabilityUnidirection(bool forAddMode, FeatureFactory feature1,
                                                                  Comparison comparison1, ValueFactory value1,
                                                                  FeatureFactory feature2, Comparison comparison2,
                                                                  ValueFactory value2) = 0;
    // Selections 1 and 2 are the triggers and 3 is the target, each in the short three-argument
    // form.
    virtual void AddConstraintForceSelectionUsabilityUnidirectionTwoTriggers(
        bool forAddMode, FeatureFactory feature1, Comparison comparison1, ValueFactory value1, FeatureFactory feature2,
        Comparison comparison2, ValueFactory value2, FeatureFactory feature3, Comparison comparison3,
        ValueFactory value3) = 0;
    // The feature to disable is given alone, without comparison or value, so the call cannot
    // single out one of its values. There is no message or text id either, unlike in
    // AddConstraintDisableFeature.
    virtual void AddConstraintDisableAndHideFeature(bool forAddMode, FeatureFactory feature1, Comparison comparison1,
                                                    ValueFactory value1, FeatureFactory disabledFeature) = 0;
    // Both triggers come before disabledFeature, which has the same type as the trigger features.
    // It is the one feature that no comparison follows.
    virtual void AddConstraintDisableAndHideFeatureTwoTriggers(bool forAddMode, FeatureFactory feature1,
                                                               Comparison comparison1, ValueFactory value1,
                                                               FeatureFactory feature2, Comparison comparison2,
                                                               ValueFactory value2, FeatureFactory disabledFeature) = 0;
    // Takes eleven arguments: forAddMode, three for each of the three triggers, and the disabled
    // feature.
    virtual void AddConstraintDisableAndHideFeatureThreeTriggers(bool forAddMode, FeatureFactory feature1,
                                                                 Comparison comparison1, ValueFactory value1,
                                                                 FeatureFactory feature2, Comparison comparison2,
                                                                 ValueFactory value2, FeatureFactory feature3,
                                                                 Comparison comparison3, ValueFactory value3,
                                                                 FeatureFactory disabledFeature) = 0;
    // Has exactly the same parameter types as AddConstraintDisableFeature and
    // AddConstraintDisableAndClearFeature, so the method name alone selects the effect and the
    // compiler cannot notice a mix-up. It takes no list of values: as in the other two, the last
    // argument names just a feature.
    virtual void AddConstraintDisableFeatureValues(bool forAddMode, unsigned int infoBtnMsgId, FeatureFactory feature1,
                                                   Comparison comparison1, ValueFactory value1, unsigned int textId1,
                                                   FeatureFactory disabledFeature) = 0;
    // A trigger here is four arguments, with a text id but no second value. That lies between the
    // three of the hide builders and the five of the force-selection builders, so groups cannot be
    // copied from one family to another unchanged.
    virtual void AddConstraintDisableFeature(bool forAddMode, unsigned int infoBtnMsgId, FeatureFactory feature1,
                                             Comparison comparison1, ValueFactory value1, unsigned int textId1,
                                             FeatureFactory disabledFeature) = 0;
    // Clearing is chosen by calling this method, not by a flag such as the disableControlsAndClear
    // of the force-selection builders.
    virtual void AddConstraintDisableAndClearFeature(bool forAddMode, unsigned int infoBtnMsgId,
                                                     FeatureFactory feature1, Comparison comparison1,
                                                     ValueFactory value1, unsigned int textId1,
                                                     FeatureFactory disabledFeature) = 0;
    // Shares its parameter types with AddConstraintDisableFeatureTwoTriggers, so exchanging the
    // two names compiles and changes only the effect. This family stops at two triggers, while the
    // plain disable and the hide builders go on to three.
    virtual void AddConstraintDisableAndClearFeatureTwoTriggers(bool forAddMode, unsigned int infoBtnMsgId,
                                                                FeatureFactory feature1, Comparison comparison1,
                                                                ValueFactory value1, unsigned int textId1,
                                                                FeatureFactory feature2, Comparison comparison2,
                                                                ValueFactory value2, unsigned int textId2,
                                                                FeatureFactory disabledFeature) = 0;
    // One infoBtnMsgId serves the whole constraint, while each trigger brings its own text id.
    virtual void AddConstraintDisableFeatureTwoTriggers(bool forAddMode, unsigned int infoBtnMsgId,
                                                        FeatureFactory feature1, Comparison comparison1,
                                                        ValueFactory value1, unsigned int textId1,
                                                        FeatureFactory feature2, Comparison comparison2,
                                                        ValueFactory value2, unsigned int textId2,
                                                        FeatureFactory disabledFeature) = 0;
    // Takes fifteen arguments: two leading ones, four for each of the three triggers, and the
    // disabled feature.
    virtual void AddConstraintDisableFeatureThreeTriggers(
        bool forAddMode, unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1,
        ValueFactory value1, unsigned int textId1, FeatureFactory feature2, Comparison comparison2, ValueFactory value2,
        unsigned int textId2, FeatureFactory feature3, Comparison comparison3, ValueFactory value3,
        unsigned int textId3, FeatureFactory disabledFeature) = 0;
    // The last selection is forbidden together with the first, not required by it. Moving a rule
    // here from AddConstraintForceSelection with the same comparisons therefore turns its sense
    // round: "1 forces 2" corresponds to forbidding 1 together with anything other than 2. There
    // is one closing flag instead of two, since disableControlsAndClear has no counterpart here.
    virtual void AddConstraintInvalidCombination(bool forAddMode, bool disableNothing,
                                                 bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
                                                 unsigned int infoBtnMsgId, FeatureFactory feature1,
                                                 Comparison comparison1, ValueFactory value1, ValueFactory secondValue1,
                                                 unsigned int textId1, FeatureFactory feature2, Comparison comparison2,
                                                 ValueFactory value2, ValueFactory secondValue2, unsigned int textId2,
                                                 bool preventRollback) = 0;
    // The number counts all the selections, so the length is 5 + 15 + 1 = 21 arguments, one fewer
    // than the two-trigger force selection with its equally long groups.
    virtual void AddConstraintInvalidCombinationOfThree(
        bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
        unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1, ValueFactory value1,
        ValueFactory secondValue1, unsigned int textId1, FeatureFactory feature2, Comparison comparison2,
        ValueFactory value2, ValueFactory secondValue2, unsigned int textId2, FeatureFactory feature3,
        Comparison comparison3, ValueFactory value3, ValueFactory secondValue3, unsigned int textId3,
        bool preventRollback) = 0;
    // Has the same parameter types in the same order as AddConstraintInvalidCombinationOfThree.
    // Nothing in a call shows the difference except the name, so check which of the two a rule
    // needs before copying a row.
    virtual void AddConstraintInvalidCombinationOfThreeTwin(
        bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
        unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1, ValueFactory value1,
        ValueFactory secondValue1, unsigned int textId1, FeatureFactory feature2, Comparison comparison2,
        ValueFactory value2, ValueFactory secondValue2, unsigned int textId2, FeatureFactory feature3,
        Comparison comparison3, ValueFactory value3, ValueFactory secondValue3, unsigned int textId3,
        bool preventRollback) = 0;
    // Adding a selection to a forbidden combination narrows the rule, as one more thing must be
    // true before it applies. To forbid several alternatives, add a separate constraint for each.
    virtual void AddConstraintInvalidCombinationOfFour(
        bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
        unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1, ValueFactory value1,
        ValueFactory secondValue1, unsigned int textId1, FeatureFactory feature2, Comparison comparison2,
        ValueFactory value2, ValueFactory secondValue2, unsigned int textId2, FeatureFactory feature3,
        Comparison comparison3, ValueFactory value3, ValueFactory secondValue3, unsigned int textId3,
        FeatureFactory feature4, Comparison comparison4, ValueFactory value4, ValueFactory secondValue4,
        unsigned int textId4, bool preventRollback) = 0;
    // Five selections make 5 + 25 + 1 = 31 arguments.
    virtual void AddConstraintInvalidCombinationOfFive(
        bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
        unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1, ValueFactory value1,
        ValueFactory secondValue1, unsigned int textId1, FeatureFactory feature2, Comparison comparison2,
        ValueFactory value2, ValueFactory secondValue2, unsigned int textId2, FeatureFactory feature3,
        Comparison comparison3, ValueFactory value3, ValueFactory secondValue3, unsigned int textId3,
        FeatureFactory feature4, Comparison comparison4, ValueFactory value4, ValueFactory secondValue4,
        unsigned int textId4, FeatureFactory feature5, Comparison comparison5, ValueFactory value5,
        ValueFactory secondValue5, unsigned int textId5, bool preventRollback) = 0;
    // The largest combination offered, with 5 + 30 + 1 = 36 arguments. Each group still needs its
    // own second value and text id, as no shorter form exists for combinations.
    virtual void AddConstraintInvalidCombinationOfSix(
        bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
        unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1, ValueFactory value1,
        ValueFactory secondValue1, unsigned int textId1, FeatureFactory feature2, Comparison comparison2,
        ValueFactory value2, ValueFactory secondValue2, unsigned int textId2, FeatureFactory feature3,
        Comparison comparison3, ValueFactory value3, ValueFactory secondValue3, unsigned int textId3,
        FeatureFactory feature4, Comparison comparison4, ValueFactory value4, ValueFactory secondValue4,
        unsigned int textId4, FeatureFactory feature5, Comparison comparison5, ValueFactory value5,
        ValueFactory secondValue5, unsigned int textId5, FeatureFactory feature6, Comparison comparison6,
        ValueFactory value6, ValueFactory secondValue6, unsigned int textId6, bool preventRollback) = 0;
    // Takes no trigger and no sign, so the relation between the two features is the whole
    // condition. The comparison names the state to prevent, whereas in AddConstraintForceRelation
    // it names the state to bring about; a comparison copied from there has to be reversed.
    virtual void AddConstraintInvalidRelation(bool forAddMode, bool disableNothing,
                                              bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
                                              unsigned int infoBtnMsgId, FeatureFactory relationFeature,
                                              Comparison relationComparison, FeatureFactory otherFeature,
                                              ValueFactory relationValue, unsigned int relationTextId,
                                              bool preventRollback) = 0;
    // The one builder with forAddMode at the end instead of the front. Otherwise it takes the same
    // arguments in the same order as AddConstraintDisableAndHideFeature, so a row moved between
    // the two needs that flag moved as well.
    virtual void AddConstraintDisableFeatureFirstPass(FeatureFactory feature1, Comparison comparison1,
                                                      ValueFactory value1, FeatureFactory disabledFeature,
                                                      bool forAddMode) = 0;
};
