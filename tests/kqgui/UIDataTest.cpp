// Feature numbers of the page tables as paths inside a feature list.
#include <gtest/gtest.h>

#include "uicomponent/UIData.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "tests/kqcore/TestFeatureServices.h"

namespace {

FeatureId Numbered(int feature) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)); }

TEST(UIDataTest, FeatureNumbersBecomePathsInTheList) {
    kqcoretest::TestFeatureServices services;
    const ListOfFeaturesRef top = services.GetFeatures();
    FeatureIdWithContext mediaType;
    mediaType.PushFeature(Numbered(210)).PushFeature(Numbered(175));
    EXPECT_EQ(UIData::makeDataModelFeatureContext(175, top), mediaType);
    FeatureIdWithContext saveInfo;
    saveInfo.PushFeature(Numbered(203), ListOfValuesItemId(0));
    EXPECT_EQ(UIData::makeDataModelFeatureContext(203, top), saveInfo);
    EXPECT_EQ(UIData::makeDataModelFeatureContext(46, top), FeatureIdWithContext(Numbered(46)));

    // Inside a list the list's own path comes first.
    const FeatureIdWithContext effective(Numbered(477));
    const ListOfFeaturesRef inner = services.GetListOfFeatures(effective);
    FeatureIdWithContext innerType(effective);
    innerType.PushFeature(Numbered(210)).PushFeature(Numbered(175));
    EXPECT_EQ(UIData::makeDataModelFeatureContext(175, inner), innerType);
}

}  // namespace
