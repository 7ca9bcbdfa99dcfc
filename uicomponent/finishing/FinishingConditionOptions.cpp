#include "uicomponent/finishing/FinishingConditionOptions.h"

#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

namespace {

enum : int {
    kUnspecified = 5001,
    kOneStaple = 317, kCenterStaple = 318, kTwoStaples = 319,
    kTwoHolePunch = 320, kThreeHolePunch = 321, kFourHolePunch = 322,
    kZFold = 324, kMultiStaple = 327, kMultiPunch = 328, kMultiZFold = 802,
    kZdrv20 = 8023, kZdrv21 = 8024, kZdrv22 = 8025, kZdrv23 = 8026,
    kZdrv32 = 8027, kZdrv33 = 8028, kZdrv34 = 8029, kZdrv35 = 8030,
    kZdrv28 = 8031, kZdrv29 = 8032, kZdrv30 = 8033, kZdrv31 = 8034,
    kZdrv93 = 8035, kZdrv94 = 8036, kZdrv96 = 8037, kZdrv95 = 8038,
    kZdrv1008 = 8046, kZdrv1011 = 8047,
    kMultiStaple1 = 8052, kMultiStaple2 = 8053, kMultiPunch2 = 8055, kMultiPunch3 = 8056,
    kMultiZFoldOn = 9786,
};

// The staple position for a punch position: one staple, two staples, centre staple.
struct StapleForPunch {
    int punch;
    int staple[3];
};
const StapleForPunch kStapleForPunch[] = {
    {kZdrv93, {kZdrv20, kZdrv28, kZdrv32}},
    {kZdrv94, {kZdrv20, kZdrv29, kZdrv33}},
    {kZdrv95, {kZdrv22, kZdrv30, kZdrv34}},
    {kZdrv96, {kZdrv21, kZdrv31, kZdrv35}},
};

int PunchForStaple(int staple) {
    switch (staple) {
    case kZdrv20: case kZdrv21: case kZdrv28: case kZdrv32: return kZdrv93;
    case kZdrv22: case kZdrv29: case kZdrv33: return kZdrv94;
    case kZdrv23: case kZdrv30: case kZdrv34: return kZdrv95;
    case kZdrv31: case kZdrv35: return kZdrv96;
    default: return kUnspecified;
    }
}

}  // namespace

tagValueEnum MultiFinishingPreferences::read(int feature) const {
    return m_services->GetOptionFeature(FeatureIdWithContext(FeatureId(static_cast<tagFeatureEnum>(feature))))
        .GetValue()
        .GetValueEnum();
}

tagValueEnum MultiFinishingPreferences::getPreferredValue(tagFeatureEnum feature) const {
    if (m_services == nullptr) return static_cast<tagValueEnum>(kUnspecified);
    int result = kUnspecified;
    switch (static_cast<int>(feature)) {
    case kOneStaple:
    case kTwoStaples:
    case kCenterStaple: {
        const int column = feature == kOneStaple ? 0 : feature == kTwoStaples ? 1 : 2;
        const int multiPunch = read(kMultiPunch);
        if (multiPunch == kUnspecified) {
            result = kStapleForPunch[0].staple[column];
            break;
        }
        const int punch = read(multiPunch == kMultiPunch2   ? kTwoHolePunch
                               : multiPunch == kMultiPunch3 ? kThreeHolePunch
                                                            : kFourHolePunch);
        for (const StapleForPunch& row : kStapleForPunch)
            if (row.punch == punch) result = row.staple[column];
        break;
    }
    case kTwoHolePunch:
    case kThreeHolePunch:
    case kFourHolePunch: {
        const int multiStaple = read(kMultiStaple);
        if (multiStaple == kUnspecified) {
            result = kZdrv93;
            break;
        }
        result = PunchForStaple(read(multiStaple == kMultiStaple1   ? kOneStaple
                                     : multiStaple == kMultiStaple2 ? kTwoStaples
                                                                    : kCenterStaple));
        break;
    }
    case kZFold:
        result = getPreferredZFoldValue();
        break;
    default:
        break;
    }
    return static_cast<tagValueEnum>(result);
}

ConditionOptions::ValuePtr MultiFinishingPreferences::getPreferredAlternateValue(tagFeatureEnum feature) const {
    return std::make_shared<OptionValue>(ValueId(getPreferredValue(feature)));
}

tagValueEnum MultiFinishingPreferences::getPreferredZFoldValue() const {
    if (m_services == nullptr || read(kMultiZFold) != kMultiZFoldOn) return static_cast<tagValueEnum>(kUnspecified);
    const bool needsFold = read(kOneStaple) == kZdrv22 || read(kOneStaple) == kZdrv23 ||
                           read(kCenterStaple) == kZdrv34 || read(kTwoStaples) == kZdrv30 ||
                           read(kTwoHolePunch) == kZdrv95 || read(kThreeHolePunch) == kZdrv95 ||
                           read(kFourHolePunch) == kZdrv95;
    return static_cast<tagValueEnum>(needsFold ? kZdrv1011 : kZdrv1008);
}

FinishingConditionOptions::FinishingConditionOptions(std::shared_ptr<const MultiFinishingPreferences> rule,
                                                     tagFeatureEnum key)
    : ConditionOptions(static_cast<tagValueEnum>(kUnspecified)), m_rule(std::move(rule)), m_key(key) {}

FinishingConditionOptions::FinishingConditionOptions(const FinishingConditionOptions& other) = default;

FinishingConditionOptions::~FinishingConditionOptions() = default;

ConditionOptions::ValuePtr FinishingConditionOptions::GetPreferredAlternateValue() const {
    return m_rule->getPreferredAlternateValue(m_key);
}

std::unique_ptr<ConditionOptions> FinishingConditionOptions::Clone() const {
    return std::make_unique<FinishingConditionOptions>(*this);
}
