// MediaHandler: the value sets of the media-size conditions, computed when a
// condition registers and again when the supported sizes it reads change.
#include <algorithm>

#include "constraintengine/rules/conditions/MediaSizeRangeCondition.h"
#include "constraintengine/rules/conditions/MediaSizeTypeCondition.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"

using namespace DataModelIds;
using namespace MediaPaths;

namespace {

const double kRoundDown = 0.499999;

bool NearInMillimetres(const Dimension& side, const Dimension& bound) {
    return Dimension::IsEquivalent(side, bound, Dimension::MILLIMETERS, 0, kRoundDown);
}

// Both ends count, and so does a side equal to a bound in whole millimetres.
bool Within(const Dimension& side, const Dimension& low, const Dimension& high) {
    // With bounds of 100 mm and 200 mm, a side of exactly 200 mm fails the test side < high but is
    // accepted by NearInMillimetres, and a side of exactly 100 mm is accepted the same way at the
    // low end.
    return (side > low || NearInMillimetres(side, low)) && (side < high || NearInMillimetres(side, high));
}

// The candidates: the size option's supported values with a page size.
template <class Match>
void Collect(ICapabilitiesIntegrator& caps, PageSizeDictionary* dictionary, const FeatureIdWithContext& sizeOption,
             ValSet& out, Match match) {
    // The set is cleared before the dictionary is looked at, so a handler without a dictionary
    // leaves an empty set and not the values of an earlier run. FillRangeSet and FillTypeSet pass
    // the same set again at each recomputation and rely on this.
    out.Clear();
    if (!dictionary) return;
    std::vector<ValueId> supported;
    caps.GetSupportedValues(sizeOption, supported);
    const ValueId mixed = V(u"zdrv-media-size-option", u"Mixed_Sizes");
    for (const ValueId& value : supported) {
        // Mixed_Sizes and the unspecified value are left to AddUnspecifiedByTreatment. Exists has
        // to come first because the next line reads the dictionary entry of the value.
        if (value == mixed || value == Unspecified() || !dictionary->Exists(value)) continue;
        if (match(dictionary->GetPageSizeEntryRef(value))) out.Add(value);
    }
}

// An unspecified or mixed size satisfies an inside or is-of-kind condition
// that treats unspecified as true, and never an outside or is-not-of-kind
// condition that treats it as false.
void AddUnspecifiedByTreatment(const SimpleCondition& condition, ValSet& values) {
    const ConditionOptions::TreatmentOfUnspecifiedEnum treatment =
        condition.GetConditionOptions()->GetInterpretedTreatmentOfUnspecified();
    const tagComparisonEnum comparison = condition.GetComparisonEnum();
    // Both pairings add the same two values for opposite reasons. An EQUAL_TO condition holds for
    // members of the set, so membership makes it true; a NOT_EQUAL_TO condition holds for
    // non-members, so membership makes it false. Other pairings leave the set as Collect filled
    // it.
    if ((comparison == EQUAL_TO && treatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED) ||
        (comparison == NOT_EQUAL_TO && treatment == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED)) {
        values.Add(Unspecified());
        values.Add(V(u"zdrv-media-size-option", u"Mixed_Sizes"));
    }
}

}  // namespace

// The handler's own integrator comes first; while m_pCapabilities is null, the one of the services
// is used.
ICapabilitiesIntegrator& MediaHandler::SizeCapabilities() const {
    return m_pCapabilities ? *m_pCapabilities : m_services.GetCapabilitiesRef();
}

void MediaHandler::GetSupportedMediaSizesInRange(const FeatureIdWithContext& sizeOption, ValSet& out,
                                                 const Dimension& minProcess, const Dimension& maxProcess,
                                                 const Dimension& minCrossProcess, const Dimension& maxCrossProcess) {
    // The two ranges may be swapped, but only as a pair. With 200 to 220 mm and 280 to 300 mm, an
    // entry of 210 x 297 mm matches the first line and one of 297 x 210 mm the second, while 210 x
    // 210 mm matches neither.
    Collect(SizeCapabilities(), HostDictionary(), sizeOption, out, [&](const PageSizeDictionaryEntry& entry) {
        const Dimension& w = entry.GetWidth();
        const Dimension& l = entry.GetLength();
        return (Within(w, minProcess, maxProcess) && Within(l, minCrossProcess, maxCrossProcess)) ||
               (Within(w, minCrossProcess, maxCrossProcess) && Within(l, minProcess, maxProcess));
    });
}

void MediaHandler::GetSupportedMediaSizesOfTypes(const FeatureIdWithContext& sizeOption, ValSet& out,
                                                 const std::vector<PageSizeTypeEnum>& types) {
    Collect(SizeCapabilities(), HostDictionary(), sizeOption, out, [&](const PageSizeDictionaryEntry& entry) {
        return std::find(types.begin(), types.end(), entry.GetType()) != types.end();
    });
}

void MediaHandler::FillRangeSet(const RangeRegistration& entry) {
    const MediaSizeRangeCondition& c = *entry.condition;
    GetSupportedMediaSizesInRange(*c.GetMediaSizeOptionFeature(), *entry.values, c.GetMinProcessDimension(),
                                  c.GetMaxProcessDimension(), c.GetMinCrossProcessDimension(),
                                  c.GetMaxCrossProcessDimension());
    // Has to follow the query above, which clears the set before it fills it; added earlier, these
    // values would be lost.
    AddUnspecifiedByTreatment(c, *entry.values);
}

void MediaHandler::FillTypeSet(const TypeRegistration& entry) {
    const MediaSizeTypeCondition& c = *entry.condition;
    GetSupportedMediaSizesOfTypes(*c.GetMediaSizeOptionFeature(), *entry.values, c.GetPageSizeTypes());
    AddUnspecifiedByTreatment(c, *entry.values);
}

void MediaHandler::RegisterMediaSizeRangeCondition(MediaSizeRangeCondition& condition) {
    // The handler keeps its own copy of the condition, so a later recomputation does not depend on
    // the lifetime of the caller's object. The copy and the caller's condition are handed the same
    // shared set, already filled. Registering a condition twice makes two entries.
    RangeRegistration entry{std::make_shared<MediaSizeRangeCondition>(condition), std::make_shared<ValSet>()};
    FillRangeSet(entry);
    entry.condition->SetValSet(entry.values);
    m_rangeConditions.push_back(entry);
    condition.SetValSet(entry.values);
}

void MediaHandler::RegisterMediaSizeTypeCondition(MediaSizeTypeCondition& condition) {
    TypeRegistration entry{std::make_shared<MediaSizeTypeCondition>(condition), std::make_shared<ValSet>()};
    FillTypeSet(entry);
    entry.condition->SetValSet(entry.values);
    m_typeConditions.push_back(entry);
    condition.SetValSet(entry.values);
}

// Refills the registered sets in place, so the ValSet objects handed over at registration stay the
// same and SetValSet is not called again. Conditions on another size option are left alone.
void MediaHandler::RecomputeMediaSizeConditions(const FeatureIdWithContext& sizeOption) {
    for (const RangeRegistration& entry : m_rangeConditions)
        if (entry.condition->GetMediaSizeOptionFeature()->IsEqual(sizeOption)) FillRangeSet(entry);
    for (const TypeRegistration& entry : m_typeConditions)
        if (entry.condition->GetMediaSizeOptionFeature()->IsEqual(sizeOption)) FillTypeSet(entry);
}
