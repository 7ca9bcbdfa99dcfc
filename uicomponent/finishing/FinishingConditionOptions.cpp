/*
 * Works out which staple, punch or z-fold position goes with the finishings already chosen, so
 * that combined treatments land on matching positions. A request enters at
 * GetPreferredAlternateValue, passes with the stored key to the shared rule, and getPreferredValue
 * reads the multi punch or multi staple setting to learn which feature holds the counterpart's
 * position. That position is then translated by the table (punch to staple) or by PunchForStaple
 * (staple to punch). Nothing is cached, so the answer follows the settings at the moment of the
 * call.
 */
#include "uicomponent/finishing/FinishingConditionOptions.h"

#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

namespace {

// The staple position for a punch position: one staple, two staples, centre staple.
struct StapleForPunch {
    int punch;
    int staple[3];
};
// The first row is also the fallback when no multi punch is chosen, so its place matters. The
// punch ids carry the 2-hole name but serve for 3 and 4 holes too, as the lookup compares them
// with whichever hole feature was read.
const StapleForPunch kStapleForPunch[] = {
    {ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_93,
     {ValueIds::kZdrvUiFinshing_1Staple_Zdrv_20, ValueIds::kZdrvUiFinshing_2Staples_Zdrv_28,
      ValueIds::kZdrvUiFinshingCenterStaple_Zdrv_32}},
    {ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_94,
     {ValueIds::kZdrvUiFinshing_1Staple_Zdrv_20, ValueIds::kZdrvUiFinshing_2Staples_Zdrv_29,
      ValueIds::kZdrvUiFinshingCenterStaple_Zdrv_33}},
    {ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_95,
     {ValueIds::kZdrvUiFinshing_1Staple_Zdrv_22, ValueIds::kZdrvUiFinshing_2Staples_Zdrv_30,
      ValueIds::kZdrvUiFinshingCenterStaple_Zdrv_34}},
    {ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_96,
     {ValueIds::kZdrvUiFinshing_1Staple_Zdrv_21, ValueIds::kZdrvUiFinshing_2Staples_Zdrv_31,
      ValueIds::kZdrvUiFinshingCenterStaple_Zdrv_35}},
};

// The opposite direction is spelled out on its own and is not an inversion of the table:
// one-staple positions 20 and 21 both give punch 93, for instance. A staple value without a case
// gives "unspecified".
int PunchForStaple(int staple) {
    switch (staple) {
        case ValueIds::kZdrvUiFinshing_1Staple_Zdrv_20:
        case ValueIds::kZdrvUiFinshing_1Staple_Zdrv_21:
        case ValueIds::kZdrvUiFinshing_2Staples_Zdrv_28:
        case ValueIds::kZdrvUiFinshingCenterStaple_Zdrv_32: return ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_93;
        case ValueIds::kZdrvUiFinshing_1Staple_Zdrv_22:
        case ValueIds::kZdrvUiFinshing_2Staples_Zdrv_29:
        case ValueIds::kZdrvUiFinshingCenterStaple_Zdrv_33: return ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_94;
        case ValueIds::kZdrvUiFinshing_1Staple_Zdrv_23:
        case ValueIds::kZdrvUiFinshing_2Staples_Zdrv_30:
        case ValueIds::kZdrvUiFinshingCenterStaple_Zdrv_34: return ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_95;
        case ValueIds::kZdrvUiFinshing_2Staples_Zdrv_31:
        case ValueIds::kZdrvUiFinshingCenterStaple_Zdrv_35: return ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_96;
        default: return ValueIds::kAny_Unspecified;
    }
}

}  // namespace

// Needs m_services set; both callers test it before the first read.
tagValueEnum MultiFinishingPreferences::read(int feature) const {
    return m_services->GetOptionFeature(FeatureIdWithContext(FeatureId(static_cast<tagFeatureEnum>(feature))))
        .GetValue()
        .GetValueEnum();
}

tagValueEnum MultiFinishingPreferences::getPreferredValue(tagFeatureEnum feature) const {
    if (m_services == nullptr) return ValueIds::kAny_Unspecified;
    int result = ValueIds::kAny_Unspecified;
    switch (static_cast<int>(feature)) {
        case FeatureIds::kZdrvUiFinshing_1Staple:
        case FeatureIds::kZdrvUiFinshing_2Staples:
        case FeatureIds::kZdrvUiFinshingCenterStaple: {
            const int column = feature == FeatureIds::kZdrvUiFinshing_1Staple    ? 0
                               : feature == FeatureIds::kZdrvUiFinshing_2Staples ? 1
                                                                                 : 2;
            const int multiPunch = read(FeatureIds::kZdrvUiFinshingMultiPunch);
            // With no punch to match, the first row decides: two staples get Zdrv_28.
            if (multiPunch == ValueIds::kAny_Unspecified) {
                result = kStapleForPunch[0].staple[column];
                break;
            }
            // Any multi punch value other than 2 or 3 is taken as 4 holes.
            const int punch = read(multiPunch == ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_2
                                       ? FeatureIds::kZdrvUiFinshing_2HolePunch
                                   : multiPunch == ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_3
                                       ? FeatureIds::kZdrvUiFinshing_3HolePunch
                                       : FeatureIds::kZdrvUiFinshing_4HolePunch);
            // Multi punch 3 with the 3-hole feature at Zdrv_95 matches the third row, so two
            // staples get Zdrv_30. A punch position found in no row leaves the result
            // "unspecified".
            for (const StapleForPunch& row : kStapleForPunch)
                if (row.punch == punch) result = row.staple[column];
            break;
        }
        case FeatureIds::kZdrvUiFinshing_2HolePunch:
        case FeatureIds::kZdrvUiFinshing_3HolePunch:
        case FeatureIds::kZdrvUiFinshing_4HolePunch: {
            const int multiStaple = read(FeatureIds::kZdrvUiFinshingMultiStaple);
            // With no staple to match, the punch goes to position 93, the partner of the staples
            // in the table's first row.
            if (multiStaple == ValueIds::kAny_Unspecified) {
                result = ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_93;
                break;
            }
            // Multi staple 2 with the two-staples feature at Zdrv_29 gives punch 94. Values other
            // than 1 and 2 are read as the centre staple.
            result = PunchForStaple(read(multiStaple == ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_1
                                             ? FeatureIds::kZdrvUiFinshing_1Staple
                                         : multiStaple == ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_2
                                             ? FeatureIds::kZdrvUiFinshing_2Staples
                                             : FeatureIds::kZdrvUiFinshingCenterStaple));
            break;
        }
        case FeatureIds::kZdrvUiFinshingZFold: result = getPreferredZFoldValue(); break;
        default: break;
    }
    return static_cast<tagValueEnum>(result);
}

ConditionOptions::ValuePtr MultiFinishingPreferences::getPreferredAlternateValue(tagFeatureEnum feature) const {
    return std::make_shared<OptionValue>(ValueId(getPreferredValue(feature)));
}

tagValueEnum MultiFinishingPreferences::getPreferredZFoldValue() const {
    if (m_services == nullptr ||
        read(FeatureIds::kZdrvUiFinshingMultiZFold) != ValueIds::kZdrvUiFinshingMultiZFold_ZdrvMultiZFoldOn)
        return ValueIds::kAny_Unspecified;
    // One matching position is enough: two staples at Zdrv_30 give 1011, while at Zdrv_29, with
    // nothing else matching, they give 1008. All three hole features are compared with the same
    // punch id because they share one set of position values.
    const bool needsFold =
        read(FeatureIds::kZdrvUiFinshing_1Staple) == ValueIds::kZdrvUiFinshing_1Staple_Zdrv_22 ||
        read(FeatureIds::kZdrvUiFinshing_1Staple) == ValueIds::kZdrvUiFinshing_1Staple_Zdrv_23 ||
        read(FeatureIds::kZdrvUiFinshingCenterStaple) == ValueIds::kZdrvUiFinshingCenterStaple_Zdrv_34 ||
        read(FeatureIds::kZdrvUiFinshing_2Staples) == ValueIds::kZdrvUiFinshing_2Staples_Zdrv_30 ||
        read(FeatureIds::kZdrvUiFinshing_2HolePunch) == ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_95 ||
        read(FeatureIds::kZdrvUiFinshing_3HolePunch) == ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_95 ||
        read(FeatureIds::kZdrvUiFinshing_4HolePunch) == ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_95;
    return static_cast<tagValueEnum>(needsFold ? ValueIds::kZdrvUiFinshingZFold_Zdrv_1011
                                               : ValueIds::kZdrvUiFinshingZFold_Zdrv_1008);
}

// The base gets "unspecified" as its fixed alternate; the override below supplies the live one.
// The rule must not be null, since that override calls through it.
FinishingConditionOptions::FinishingConditionOptions(std::shared_ptr<const MultiFinishingPreferences> rule,
                                                     tagFeatureEnum key)
    : ConditionOptions(ValueIds::kAny_Unspecified), m_rule(std::move(rule)), m_key(key) {}

FinishingConditionOptions::FinishingConditionOptions(const FinishingConditionOptions& other) = default;

FinishingConditionOptions::~FinishingConditionOptions() = default;

ConditionOptions::ValuePtr FinishingConditionOptions::GetPreferredAlternateValue() const {
    return m_rule->getPreferredAlternateValue(m_key);
}

// Copies the whole derived object, sharing the rule and keeping the key. A copy made as a plain
// ConditionOptions would lose both and answer with the fixed "unspecified".
std::unique_ptr<ConditionOptions> FinishingConditionOptions::Clone() const {
    return std::make_unique<FinishingConditionOptions>(*this);
}
