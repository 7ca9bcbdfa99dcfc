/*
 * Writes constraint rows through an integrator that is passed in on each call, so the class keeps
 * no state and needs no object. Each function starts with the integrator and the flags that head
 * the integrator's full builders, then takes the size range where there is one, then one or two
 * selections. The overloads of a name differ in one place only: which of the feature or the value,
 * if either, is given as a vector.
 */
#pragma once
// IConstraintHelper: expands a media-size range rule into the invalid
// combinations of an integrator: a size outside the x and y range must not
// go with the given selections (five rules: x below its minimum, x above its
// maximum, y below, y above, and x below the minimum y with y above the
// maximum x). With require-specified-size every rule applies to specified
// sizes only. The vector forms repeat the rules for each feature or value.
#include <vector>
#include "constraintengine/engines/IConstraintsIntegrator.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

// The four limits come as minX, maxY, minY, maxX and share one type, so a call with two of them
// swapped still compiles. For x from 100 to 300 and y from 200 to 400, pass 100, 400, 200, 300. A
// size of 150 by 350 then passes the four single-sided rules, yet the fifth still matches it, as
// 150 is below the minimum y of 200 and 350 is above the maximum x of 300.
class IConstraintHelper {
public:
    // The same enum as the integrator's own Comparison, so a value can be handed on without a
    // cast.
    typedef IDriverStateResult::OperatorComparisonEnum Comparison;
    // The entries are alternatives, not a joint condition: the rules are repeated per entry, so
    // three features in a range form mean fifteen rules.
    typedef std::vector<FeatureId> Features;
    // Goes with the one feature and comparison of the call; no overload takes a vector of features
    // and a vector of values together.
    typedef std::vector<ValueId> Values;

    // The flag before requireSpecifiedSize (and the last flag of the force
    // and by-vector forms) has no effect.
    static void AddConstraintMediaSizeRangeInvalidCombination(
        IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing,
        bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval, unsigned int infoBtnMsgId,
        const Dimension& minX, const Dimension& maxY, const Dimension& minY, const Dimension& maxX,
        ValueFactory rangeSecondValue, unsigned int rangeTextId, FeatureFactory feature, Comparison comparison,
        ValueFactory value, ValueFactory secondValue, unsigned int textId, bool unused, bool requireSpecifiedSize);
    // One comparison, value, second value and text id serve every feature in the list, so features
    // that need different values need separate calls.
    static void AddConstraintMediaSizeRangeInvalidCombination(
        IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing,
        bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval, unsigned int infoBtnMsgId,
        const Dimension& minX, const Dimension& maxY, const Dimension& minY, const Dimension& maxX,
        ValueFactory rangeSecondValue, unsigned int rangeTextId, const Features& features, Comparison comparison,
        ValueFactory value, ValueFactory secondValue, unsigned int textId, bool unused, bool requireSpecifiedSize);
    static void AddConstraintMediaSizeRangeInvalidCombination(
        IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing,
        bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval, unsigned int infoBtnMsgId,
        const Dimension& minX, const Dimension& maxY, const Dimension& minY, const Dimension& maxX,
        ValueFactory rangeSecondValue, unsigned int rangeTextId, FeatureFactory feature, Comparison comparison,
        const Values& values, ValueFactory secondValue, unsigned int textId, bool unused, bool requireSpecifiedSize);
    // The 2 counts the selections beside the size. Within each selection, value and secondValue
    // have the same type, so the compiler does not notice if they change places.
    static void AddConstraintMediaSizeRangeInvalidCombination2(
        IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing,
        bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval, unsigned int infoBtnMsgId,
        const Dimension& minX, const Dimension& maxY, const Dimension& minY, const Dimension& maxX,
        ValueFactory rangeSecondValue, unsigned int rangeTextId, FeatureFactory feature1, Comparison comparison1,
        ValueFactory value1, ValueFactory secondValue1, unsigned int textId1, FeatureFactory feature2,
        Comparison comparison2, ValueFactory value2, ValueFactory secondValue2, unsigned int textId2, bool unused,
        bool requireSpecifiedSize);
    // Only the second selection can vary here; to vary the first as well, call this once for each
    // first feature.
    static void AddConstraintMediaSizeRangeInvalidCombination2(
        IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing,
        bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval, unsigned int infoBtnMsgId,
        const Dimension& minX, const Dimension& maxY, const Dimension& minY, const Dimension& maxX,
        ValueFactory rangeSecondValue, unsigned int rangeTextId, FeatureFactory feature1, Comparison comparison1,
        ValueFactory value1, ValueFactory secondValue1, unsigned int textId1, const Features& features2,
        Comparison comparison2, ValueFactory value2, ValueFactory secondValue2, unsigned int textId2, bool unused,
        bool requireSpecifiedSize);
    static void AddConstraintMediaSizeRangeInvalidCombination2(
        IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing,
        bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval, unsigned int infoBtnMsgId,
        const Dimension& minX, const Dimension& maxY, const Dimension& minY, const Dimension& maxX,
        ValueFactory rangeSecondValue, unsigned int rangeTextId, FeatureFactory feature1, Comparison comparison1,
        ValueFactory value1, ValueFactory secondValue1, unsigned int textId1, FeatureFactory feature2,
        Comparison comparison2, const Values& values2, ValueFactory secondValue2, unsigned int textId2, bool unused,
        bool requireSpecifiedSize);
    // There is no requireSpecifiedSize here, so a caller cannot limit the rules to specified sizes
    // by argument. There is no overload for a single feature with a single value either: pass a
    // vector with one entry.
    static void AddConstraintMediaSizeRangeForceSelection(
        IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing,
        bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval, unsigned int infoBtnMsgId,
        const Dimension& minX, const Dimension& maxY, const Dimension& minY, const Dimension& maxX,
        ValueFactory rangeSecondValue, unsigned int rangeTextId, const Features& features, Comparison comparison,
        ValueFactory value, ValueFactory secondValue, unsigned int textId, bool unused);
    static void AddConstraintMediaSizeRangeForceSelection(
        IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing,
        bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval, unsigned int infoBtnMsgId,
        const Dimension& minX, const Dimension& maxY, const Dimension& minY, const Dimension& maxX,
        ValueFactory rangeSecondValue, unsigned int rangeTextId, FeatureFactory feature, Comparison comparison,
        const Values& values, ValueFactory secondValue, unsigned int textId, bool unused);
    // Takes no size range; the first selection stands in its place and is paired with each listed
    // feature. The trailing flag sits where the integrator's AddConstraintInvalidCombination takes
    // preventRollback, but it cannot be used to set that.
    static void AddConstraintInvalidCombinationByVector(
        IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing,
        bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval, unsigned int infoBtnMsgId,
        FeatureFactory feature1, Comparison comparison1, ValueFactory value1, ValueFactory secondValue1,
        unsigned int textId1, const Features& features2, Comparison comparison2, ValueFactory value2,
        ValueFactory secondValue2, unsigned int textId2, bool unused);
    // Two values in the list mean two combinations, both with the same first selection.
    static void AddConstraintInvalidCombinationByVector(
        IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing,
        bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval, unsigned int infoBtnMsgId,
        FeatureFactory feature1, Comparison comparison1, ValueFactory value1, ValueFactory secondValue1,
        unsigned int textId1, FeatureFactory feature2, Comparison comparison2, const Values& values2,
        ValueFactory secondValue2, unsigned int textId2, bool unused);
};
