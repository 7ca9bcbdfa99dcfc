#include "uicomponent/UIData.h"

#include <algorithm>
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"

namespace {
// The members of "media-col" that the page tables name by number alone.
const int kMediaColMembers[] = {163, 164, 168, 174, 175, 176, 177, 178, 179, 180, 181, 182,
                                183, 184, 185, 193, 238, 443, 444, 483, 578, 711, 732};
constexpr int kMediaCol = 210;
constexpr int kSaveInfo = 203;
constexpr int kFormsCol = 206;

FeatureId FeatureNumbered(int feature) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)); }
}  // namespace

FeatureIdWithContext UIData::makeDataModelFeatureContext(int feature, const ListOfFeaturesRef& features) {
    FeatureIdWithContext path(features.GetFeatureIdWithContextRef());
    if (std::find(std::begin(kMediaColMembers), std::end(kMediaColMembers), feature) != std::end(kMediaColMembers)) {
        path.PushFeature(FeatureNumbered(kMediaCol));
    }
    if (feature == kSaveInfo || feature == kFormsCol) {
        path.PushFeature(FeatureNumbered(feature), ListOfValuesItemId(0));
    } else {
        path.PushFeature(FeatureNumbered(feature));
    }
    return path;
}
