/*
 * Builds the feature and treatment keys by which media-size conditions are compared before their
 * own members.
 */
#include "constraintengine/rules/conditions/MediaSizeConditionKey.h"

#include "constraintengine/rules/features/FeatureInfo.h"
#include "datamodel/attributes/FeatureId.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

namespace MediaSizeConditionKey {

// The result is a new object each time, so callers may alter it without touching the record.
std::shared_ptr<FeatureIdWithContext> SizeOptionFeature(const SimpleCondition& condition) {
    if (const FeatureInfoSharedPtr& record = condition.GetFeatureInfo())
        return MakeSmallShared<FeatureIdWithContext>(record->GetKey());
    // Without a record, the option feature is nested inside its collection to form the full
    // context.
    auto job = MakeSmallShared<FeatureIdWithContext>(FeatureId(CZString(u"media-col")));
    job->PushFeature(FeatureId(CZString(u"zdrv-media-size-option")));
    return job;
}

ConditionOptions::TreatmentOfUnspecifiedEnum Treatment(const SimpleCondition& condition) {
    return condition.GetConditionOptions()->GetInterpretedTreatmentOfUnspecified();
}

// The feature decides first. For equal features the treatments compare as integers, so 1 against 2
// gives -1.
int Compare(const SimpleCondition& a, const SimpleCondition& b) {
    const std::shared_ptr<FeatureIdWithContext> fa = SizeOptionFeature(a);
    const std::shared_ptr<FeatureIdWithContext> fb = SizeOptionFeature(b);
    if (!fa->IsEqual(*fb)) return fa->LessThan(*fb) ? -1 : 1;
    const int ta = Treatment(a);
    const int tb = Treatment(b);
    return ta < tb ? -1 : ta > tb ? 1 : 0;
}

}  // namespace MediaSizeConditionKey
