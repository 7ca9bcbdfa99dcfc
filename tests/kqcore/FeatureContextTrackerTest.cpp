#include <gtest/gtest.h>

#include <vector>
#include "datamodel/datamodeldll/FeatureContextTracker.h"
#include "tests/kqcore/CapabilitiesTestServices.h"

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

enum : int { kCopies = 43, kSides = 46, kCoverFront = 197, kCoverBack = 198 };

}  // namespace

TEST(FeatureContextTrackerTest, LearnsContextsFromSupportedFeatureChanges) {
    CapabilitiesTestServices services;
    FeatureContextTracker& tracker = services.GetFeatureContextTrackerRef();
    std::vector<FeatureIdWithContext> contexts;
    services.GetAllSupportedContextsForFeature(Feature(kCopies), contexts);
    EXPECT_TRUE(contexts.empty()) << "nothing known yet; copies is tracked from now on";

    services.RegisterObserver(tracker, SETTINGS_CAPABILITIES, FeatureIdWithContext(FeatureId()),
                              FeatureChangeId(FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED),
                              OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
    CapabilitiesManager& caps = services.GetCapabilitiesRef();
    caps.AddSupportedFeatures(FeatureIdWithContext(), Features({kCoverFront, kCoverBack, kCopies}), true);
    caps.AddSupportedFeatures(Path({kCoverFront}), Features({kCopies}), true);
    caps.AddSupportedFeatures(Path({kCoverBack}), Features({kSides}), true);

    services.GetAllSupportedContextsForFeature(Feature(kCopies), contexts);
    EXPECT_EQ(contexts, (std::vector<FeatureIdWithContext>{FeatureIdWithContext(), Path({kCoverFront})}));
    services.GetAllSupportedContextsForFeature(Feature(kSides), contexts);
    EXPECT_EQ(contexts, std::vector<FeatureIdWithContext>{Path({kCoverBack})}) << "tracked when first asked";
    services.GetAllSupportedContextsForFeature(FeatureId(), contexts);
    EXPECT_EQ(contexts.size(), 3u);

    caps.MakeFeatureUnsupported(Path({kCoverFront, kCopies}));
    services.GetAllSupportedContextsForFeature(Feature(kCopies), contexts);
    EXPECT_EQ(contexts, std::vector<FeatureIdWithContext>{FeatureIdWithContext()});
}
