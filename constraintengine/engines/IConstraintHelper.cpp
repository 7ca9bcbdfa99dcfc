/*
 * Turns media-size ranges and lists of features or values into plain invalid-combination calls on
 * an IConstraintsIntegrator. The range methods lead to AddRangeRules, which builds five rules,
 * puts the caller's selections behind each and passes the lists to Add; the ByVector overloads go
 * to Add directly. Add then picks the integrator method that fits the number of selections. Lists
 * are unrolled one element at a time, so each element gets constraints of its own. Nothing is kept
 * here between calls.
 */
#include "constraintengine/engines/IConstraintHelper.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/FeatureIds.h"

namespace {

typedef IDriverStateResult R;

// The arguments shared by all constraints of one call. It holds the integrator by reference and is
// built as a temporary by KQ_HEADER, so it must not be kept beyond the call.
struct Header {
    IConstraintsIntegrator& integrator;
    bool forAddMode;
    bool disableNothing;
    bool disableRegardless;
    bool preventCapabilityRemoval;
    unsigned int infoBtnMsgId;
};

// One selection, filled by position. KQ_SEL spreads it into five arguments of an integrator call,
// so a new field would have to be added there as well.
struct Sel {
    FeatureFactory feature;
    R::OperatorComparisonEnum comparison;
    ValueFactory value;
    ValueFactory second;
    unsigned int textId;
};

// The limits stand in the order minX, maxY, minY, maxX, not in pairs, which matches the parameter
// lists below. All four are Dimension, so two swapped ones compile and quietly change the rules.
struct Range {
    Dimension minX, maxY, minY, maxX;
    ValueFactory second;
    unsigned int textId;
};

// Builds a feature path that starts at kZdrvEffectiveCol and goes on through 210, 164 and the
// given number. The push order makes the path, so the loop must keep it. 172 and 173 give two
// paths that differ in the last step alone.
FeatureIdWithContext SizePath(int dimension) {
    FeatureIdWithContext path{FeatureId(FeatureIds::kZdrvEffectiveCol)};
    for (int f : {210, 164, dimension}) path.PushFeature(FeatureId(DataModelIds::tagFeatureEnum(f)));
    return path;
}

// One invalid combination of two to six selections.
void Add(const Header& h, const std::vector<Sel>& s) {
    IConstraintsIntegrator& i = h.integrator;
// Spreads one selection into the five arguments an integrator method expects for it. It relies on
// the list being called s.
#define KQ_SEL(n) s[n].feature, s[n].comparison, s[n].value, s[n].second, s[n].textId
    // Each method takes a fixed number of selections, hence one case per size. Other sizes add
    // nothing and report nothing; the callers here stay within 2 to 6.
    switch (s.size()) {
        case 2:
            i.AddConstraintInvalidCombination(h.forAddMode, h.disableNothing, h.disableRegardless,
                                              h.preventCapabilityRemoval, h.infoBtnMsgId, KQ_SEL(0), KQ_SEL(1), false);
            break;
        case 3:
            i.AddConstraintInvalidCombinationOfThree(h.forAddMode, h.disableNothing, h.disableRegardless,
                                                     h.preventCapabilityRemoval, h.infoBtnMsgId, KQ_SEL(0), KQ_SEL(1),
                                                     KQ_SEL(2), false);
            break;
        case 4:
            i.AddConstraintInvalidCombinationOfFour(h.forAddMode, h.disableNothing, h.disableRegardless,
                                                    h.preventCapabilityRemoval, h.infoBtnMsgId, KQ_SEL(0), KQ_SEL(1),
                                                    KQ_SEL(2), KQ_SEL(3), false);
            break;
        case 5:
            i.AddConstraintInvalidCombinationOfFive(h.forAddMode, h.disableNothing, h.disableRegardless,
                                                    h.preventCapabilityRemoval, h.infoBtnMsgId, KQ_SEL(0), KQ_SEL(1),
                                                    KQ_SEL(2), KQ_SEL(3), KQ_SEL(4), false);
            break;
        // Reached by the fifth range rule when both dimensions are guarded and the caller gives
        // two selections: 2 + 2 + 2.
        case 6:
            i.AddConstraintInvalidCombinationOfSix(h.forAddMode, h.disableNothing, h.disableRegardless,
                                                   h.preventCapabilityRemoval, h.infoBtnMsgId, KQ_SEL(0), KQ_SEL(1),
                                                   KQ_SEL(2), KQ_SEL(3), KQ_SEL(4), KQ_SEL(5), false);
            break;
        default: break;
    }
#undef KQ_SEL
}

// The five range rules, each followed by the caller's selections.
void AddRangeRules(const Header& h, const Range& r, const std::vector<Sel>& callers, bool requireSpecified) {
    const FeatureFactory x(SizePath(172)), y(SizePath(173));
    const ValueFactory unspecified(DataModelIds::VALUE_ANY);
    // The guards hold when the dimension is set to something other than VALUE_ANY. Their text id
    // is 0, so the range text goes with the comparison alone.
    const Sel xSpecified{x, R::IS_NOT_SET_TO, unspecified, r.second, 0};
    const Sel ySpecified{y, R::IS_NOT_SET_TO, unspecified, r.second, 0};
    // A combination must hold as a whole, so each way of leaving the range needs its own rule. The
    // comparisons are strict: x equal to minX or maxX matches neither x rule. The fifth rule
    // crosses the limits. With x from 100 to 300 and y from 150 to 400, a size of x 120 and y 350
    // matches none of the first four, but 120 < 150 and 350 > 300 match the fifth.
    const std::vector<std::vector<Sel>> rules{
        {Sel{x, R::IS_SMALLER_THAN, ValueFactory(r.minX), r.second, r.textId}},
        {Sel{x, R::IS_GREATER_THAN, ValueFactory(r.maxX), r.second, r.textId}},
        {Sel{y, R::IS_SMALLER_THAN, ValueFactory(r.minY), r.second, r.textId}},
        {Sel{y, R::IS_GREATER_THAN, ValueFactory(r.maxY), r.second, r.textId}},
        {Sel{x, R::IS_SMALLER_THAN, ValueFactory(r.minY), r.second, r.textId},
         Sel{y, R::IS_GREATER_THAN, ValueFactory(r.maxX), r.second, 0}},
    };
    // guards[i] belongs to rules[i], so both tables must keep the same order and length. A rule
    // gets one guard for each dimension it compares, hence two for the crossed one.
    const std::vector<std::vector<Sel>> guards{{xSpecified}, {xSpecified}, {ySpecified}, {ySpecified},
                                               {xSpecified, ySpecified}};
    // Each pass makes one constraint: guards if wanted, then the range comparisons, then the
    // caller's selections. With one caller selection the list has 2 or 3 entries without guards,
    // and 3 or 5 with them.
    for (size_t i = 0; i < rules.size(); ++i) {
        std::vector<Sel> list;
        if (requireSpecified) list = guards[i];
        list.insert(list.end(), rules[i].begin(), rules[i].end());
        list.insert(list.end(), callers.begin(), callers.end());
        Add(h, list);
    }
}

// The selection is built from the bare enum of the id, without a path such as SizePath makes.
Sel WithFeature(const FeatureId& f, R::OperatorComparisonEnum c, const ValueFactory& v, const ValueFactory& s,
                unsigned int t) {
    return Sel{FeatureFactory(f.GetFeatureEnum()), c, v, s, t};
}

// The counterpart for value lists: the feature stays fixed and the id is wrapped in a
// ValueFactory.
Sel WithValue(const FeatureFactory& f, R::OperatorComparisonEnum c, const ValueId& v, const ValueFactory& s,
              unsigned int t) {
    return Sel{f, c, ValueFactory(v), s, t};
}

}  // namespace

// Picks up the parameters by name, so each method using it has to call them integrator, forAddMode
// and so on. The values must follow the field order of Header.
#define KQ_HEADER Header{integrator, forAddMode, disableNothing, disableRegardlessOfFeaturePriority, \
                         preventCapabilityRemoval, infoBtnMsgId}
// Also bound to parameter names, with the four limits in Range's own order.
#define KQ_RANGE Range{minX, maxY, minY, maxX, rangeSecondValue, rangeTextId}

// One caller selection gives five constraints, each forbidding it together with one way of leaving
// the size range. The unnamed bool is accepted but has no effect.
void IConstraintHelper::AddConstraintMediaSizeRangeInvalidCombination(
    IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority,
    bool preventCapabilityRemoval, unsigned int infoBtnMsgId, const Dimension& minX, const Dimension& maxY,
    const Dimension& minY, const Dimension& maxX, ValueFactory rangeSecondValue, unsigned int rangeTextId,
    FeatureFactory feature, Comparison comparison, ValueFactory value, ValueFactory secondValue, unsigned int textId,
    bool, bool requireSpecifiedSize) {
    AddRangeRules(KQ_HEADER, KQ_RANGE, {Sel{feature, comparison, value, secondValue, textId}}, requireSpecifiedSize);
}

// Makes the five rules anew for each feature, with the same comparison and value. Three features
// give 15 constraints, and one matching feature is enough to break a rule. An empty list adds
// nothing.
void IConstraintHelper::AddConstraintMediaSizeRangeInvalidCombination(
    IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority,
    bool preventCapabilityRemoval, unsigned int infoBtnMsgId, const Dimension& minX, const Dimension& maxY,
    const Dimension& minY, const Dimension& maxX, ValueFactory rangeSecondValue, unsigned int rangeTextId,
    const Features& features, Comparison comparison, ValueFactory value, ValueFactory secondValue, unsigned int textId,
    bool, bool requireSpecifiedSize) {
    for (const FeatureId& f : features)
        AddRangeRules(KQ_HEADER, KQ_RANGE, {WithFeature(f, comparison, value, secondValue, textId)},
                      requireSpecifiedSize);
}

// Here the values vary and the feature stays. The values act as alternatives, since each has its
// own rules. With IS_NOT_SET_TO and two different values, a setting differs from at least one of
// them, so the caller's part is then met whatever is set.
void IConstraintHelper::AddConstraintMediaSizeRangeInvalidCombination(
    IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority,
    bool preventCapabilityRemoval, unsigned int infoBtnMsgId, const Dimension& minX, const Dimension& maxY,
    const Dimension& minY, const Dimension& maxX, ValueFactory rangeSecondValue, unsigned int rangeTextId,
    FeatureFactory feature, Comparison comparison, const Values& values, ValueFactory secondValue,
    unsigned int textId, bool, bool requireSpecifiedSize) {
    for (const ValueId& v : values)
        AddRangeRules(KQ_HEADER, KQ_RANGE, {WithValue(feature, comparison, v, secondValue, textId)},
                      requireSpecifiedSize);
}

// Both caller selections must hold along with the range violation. The lists have 3 or 4 entries,
// or 4 or 6 with requireSpecifiedSize.
void IConstraintHelper::AddConstraintMediaSizeRangeInvalidCombination2(
    IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority,
    bool preventCapabilityRemoval, unsigned int infoBtnMsgId, const Dimension& minX, const Dimension& maxY,
    const Dimension& minY, const Dimension& maxX, ValueFactory rangeSecondValue, unsigned int rangeTextId,
    FeatureFactory feature1, Comparison comparison1, ValueFactory value1, ValueFactory secondValue1,
    unsigned int textId1, FeatureFactory feature2, Comparison comparison2, ValueFactory value2,
    ValueFactory secondValue2, unsigned int textId2, bool, bool requireSpecifiedSize) {
    AddRangeRules(KQ_HEADER, KQ_RANGE,
                  {Sel{feature1, comparison1, value1, secondValue1, textId1},
                   Sel{feature2, comparison2, value2, secondValue2, textId2}},
                  requireSpecifiedSize);
}

// The first selection is repeated in each constraint while the second runs through features2, so
// two listed features do not have to match at the same time.
void IConstraintHelper::AddConstraintMediaSizeRangeInvalidCombination2(
    IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority,
    bool preventCapabilityRemoval, unsigned int infoBtnMsgId, const Dimension& minX, const Dimension& maxY,
    const Dimension& minY, const Dimension& maxX, ValueFactory rangeSecondValue, unsigned int rangeTextId,
    FeatureFactory feature1, Comparison comparison1, ValueFactory value1, ValueFactory secondValue1,
    unsigned int textId1, const Features& features2, Comparison comparison2, ValueFactory value2,
    ValueFactory secondValue2, unsigned int textId2, bool, bool requireSpecifiedSize) {
    for (const FeatureId& f : features2)
        AddRangeRules(KQ_HEADER, KQ_RANGE,
                      {Sel{feature1, comparison1, value1, secondValue1, textId1},
                       WithFeature(f, comparison2, value2, secondValue2, textId2)},
                      requireSpecifiedSize);
}

// The values of feature2 are the varying part. Four values give 20 calls to Add, each with the
// first selection unchanged.
void IConstraintHelper::AddConstraintMediaSizeRangeInvalidCombination2(
    IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority,
    bool preventCapabilityRemoval, unsigned int infoBtnMsgId, const Dimension& minX, const Dimension& maxY,
    const Dimension& minY, const Dimension& maxX, ValueFactory rangeSecondValue, unsigned int rangeTextId,
    FeatureFactory feature1, Comparison comparison1, ValueFactory value1, ValueFactory secondValue1,
    unsigned int textId1, FeatureFactory feature2, Comparison comparison2, const Values& values2,
    ValueFactory secondValue2, unsigned int textId2, bool, bool requireSpecifiedSize) {
    for (const ValueId& v : values2)
        AddRangeRules(KQ_HEADER, KQ_RANGE,
                      {Sel{feature1, comparison1, value1, secondValue1, textId1},
                       WithValue(feature2, comparison2, v, secondValue2, textId2)},
                      requireSpecifiedSize);
}

// Makes no force selection but forwards to the invalid-combination overload for feature lists. The
// comparison goes through unchanged, so the caller has to pass the state that is forbidden outside
// the range, not the wanted one. requireSpecifiedSize is false, so no guard exempts a size left at
// VALUE_ANY.
void IConstraintHelper::AddConstraintMediaSizeRangeForceSelection(
    IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority,
    bool preventCapabilityRemoval, unsigned int infoBtnMsgId, const Dimension& minX, const Dimension& maxY,
    const Dimension& minY, const Dimension& maxX, ValueFactory rangeSecondValue, unsigned int rangeTextId,
    const Features& features, Comparison comparison, ValueFactory value, ValueFactory secondValue,
    unsigned int textId, bool unused) {
    AddConstraintMediaSizeRangeInvalidCombination(integrator, forAddMode, disableNothing,
                                                  disableRegardlessOfFeaturePriority, preventCapabilityRemoval,
                                                  infoBtnMsgId, minX, maxY, minY, maxX, rangeSecondValue, rangeTextId,
                                                  features, comparison, value, secondValue, textId, unused, false);
}

// The same forwarding for a list of values; passing Values where the other takes Features selects
// the overload. It is unguarded as well.
void IConstraintHelper::AddConstraintMediaSizeRangeForceSelection(
    IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority,
    bool preventCapabilityRemoval, unsigned int infoBtnMsgId, const Dimension& minX, const Dimension& maxY,
    const Dimension& minY, const Dimension& maxX, ValueFactory rangeSecondValue, unsigned int rangeTextId,
    FeatureFactory feature, Comparison comparison, const Values& values, ValueFactory secondValue,
    unsigned int textId, bool unused) {
    AddConstraintMediaSizeRangeInvalidCombination(integrator, forAddMode, disableNothing,
                                                  disableRegardlessOfFeaturePriority, preventCapabilityRemoval,
                                                  infoBtnMsgId, minX, maxY, minY, maxX, rangeSecondValue, rangeTextId,
                                                  feature, comparison, values, secondValue, textId, unused, false);
}

// No size range is involved: each listed feature makes one pair with the first selection, so Add
// takes its case for size 2.
void IConstraintHelper::AddConstraintInvalidCombinationByVector(
    IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority,
    bool preventCapabilityRemoval, unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1,
    ValueFactory value1, ValueFactory secondValue1, unsigned int textId1, const Features& features2,
    Comparison comparison2, ValueFactory value2, ValueFactory secondValue2, unsigned int textId2, bool) {
    for (const FeatureId& f : features2)
        Add(KQ_HEADER, {Sel{feature1, comparison1, value1, secondValue1, textId1},
                        WithFeature(f, comparison2, value2, secondValue2, textId2)});
}

// One pair per value of feature2, so the first selection is forbidden with each listed value on
// its own. An empty list leads to no call.
void IConstraintHelper::AddConstraintInvalidCombinationByVector(
    IConstraintsIntegrator& integrator, bool forAddMode, bool disableNothing, bool disableRegardlessOfFeaturePriority,
    bool preventCapabilityRemoval, unsigned int infoBtnMsgId, FeatureFactory feature1, Comparison comparison1,
    ValueFactory value1, ValueFactory secondValue1, unsigned int textId1, FeatureFactory feature2,
    Comparison comparison2, const Values& values2, ValueFactory secondValue2, unsigned int textId2, bool) {
    for (const ValueId& v : values2)
        Add(KQ_HEADER, {Sel{feature1, comparison1, value1, secondValue1, textId1},
                        WithValue(feature2, comparison2, v, secondValue2, textId2)});
}
