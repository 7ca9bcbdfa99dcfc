/*
 * Checks that the help file is empty while the zdrv-help-path string feature has no value and is
 * exactly that feature's text once it is set.
 */
#include <gtest/gtest.h>

#include "uicomponent/ground/UIServices.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "environment/ProductData.h"
#include "tests/kqcore/TestFeatureServices.h"

namespace ui_services_test {

TEST(UIServicesTest, HelpFileIsTheHelpPathValueOrEmpty) {
    kqcoretest::TestFeatureServices features;
    ProductData product;
    // This must run before the value is set, because both checks share one features object.
    EXPECT_TRUE(UIServices::GetHelpFile(features, product).IsEmpty());
    const FeatureIdWithContext helpPath{FeatureId(CZString(u"zdrv-help-path"))};
    features.GetStringFeature(helpPath).SetValue(CZString(u"C:\\Help\\driver.chm"));
    EXPECT_EQ(UIServices::GetHelpFile(features, product), CZString(u"C:\\Help\\driver.chm"));
}

}  // namespace ui_services_test
