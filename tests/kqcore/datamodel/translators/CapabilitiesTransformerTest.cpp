/*
 * Runs the capabilities transformer over settings whose capabilities are given at the job, and
 * checks what then reads back in the media-col context. A fixture fills a test settings object, a
 * test may add to it, and the transformer changes those same settings in place. The getters answer
 * with a status: 1 where a value is found, 3 where the context has none.
 */
#include <gtest/gtest.h>

#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "datamodel/translators/CapabilitiesTransformer.h"
#include "tests/kqcore/TestXmlTranslator.h"

namespace capabilities_transformer_test {

using namespace DataModelIds;
using kqcoretest::TestXmlSettings;

namespace {

constexpr tagFeatureEnum kCopies = tagFeatureEnum(43);
constexpr tagFeatureEnum kMediaCol = tagFeatureEnum(210);
constexpr tagFeatureEnum kMediaType = tagFeatureEnum(175);

FeatureIdWithContext Job() { return FeatureIdWithContext(); }
FeatureIdWithContext MediaCol() { return FeatureIdWithContext(FeatureId(kMediaCol)); }
CapabilityIdWithContext Cap(const FeatureIdWithContext& context, tagFeatureEnum feature, CapabilityTypeEnum type) {
    return CapabilityIdWithContext(context, CapabilityId(feature, type));
}

// Sorts the enum numbers so that a comparison does not depend on the stored order. Expected
// vectors must therefore be written in ascending order: copies (43) before the media type (175).
std::vector<int> Features(Settings& settings, const CapabilityIdWithContext& path, int* status = nullptr) {
    int s = 3;
    std::vector<FeatureId> features;
    settings.GetListOfFeaturesValue(path, s).GetVectorOfFeatures(features);
    if (status) *status = s;
    std::vector<int> out;
    for (const FeatureId& f : features) out.push_back(f.GetFeatureEnum());
    std::sort(out.begin(), out.end());
    return out;
}

// Capabilities given at the job only: the job supports copies and media-col,
// media-col supports media-type; the media type's
// length range, the required copies and media-type lists at the job.
struct JobCapabilities {
    // Everything is set in the job context and nothing in media-col, so a value found there after
    // Run() was put there by the transformer. The supported lists form a small tree: the job level
    // names 43 and 210, and 210 names 175.
    JobCapabilities() {
        Settings& c = s.settings;
        c.SetListOfFeatureIds(Cap(Job(), FEATURE_JOB_LEVEL, CAPTYPE_SUPPORTED_FEATURES),
                              {FeatureId(kCopies), FeatureId(kMediaCol)});
        c.SetListOfFeatureIds(Cap(Job(), kMediaCol, CAPTYPE_SUPPORTED_FEATURES),
                              {FeatureId(kMediaType)});
        c.SetRangeOfIntegerValue(Cap(Job(), kMediaType, CAPTYPE_INT_RANGE), 1, 10);
        c.SetRangeOfIntegerValue(Cap(Job(), kCopies, CAPTYPE_INT_RANGE), 1, 999);
        // Names one member of the job and one of media-col, so the trimming for media-col has
        // something to drop (43) and something to keep (175).
        c.SetListOfFeatureIds(Cap(Job(), FEATURE_JOB_LEVEL, CAPTYPE_REQUIRED_FEATURES),
                              {FeatureId(kCopies), FeatureId(kMediaType)});
    }
    void Run() { CapabilitiesTransformer(s.policies, s.settings).FullyPopulateCapabilities(); }
    TestXmlSettings s;
};

}  // namespace

TEST(CapabilitiesTransformerTest, CopiesJobCapabilitiesIntoTheContextsBelow) {
    JobCapabilities f;
    f.Run();
    Settings& c = f.s.settings;
    int lower = 0, upper = 0;
    EXPECT_EQ(1, c.GetRangeOfIntegerValue(Cap(MediaCol(), kMediaType, CAPTYPE_INT_RANGE), lower, upper));
    EXPECT_EQ(1, lower);
    EXPECT_EQ(10, upper);
    EXPECT_EQ(3, c.GetRangeOfIntegerValue(Cap(MediaCol(), kCopies, CAPTYPE_INT_RANGE), lower, upper))
        << "copies is no member of media-col";
    // The required list of the job, trimmed for media-col; the job keeps its own.
    EXPECT_EQ(std::vector<int>({kMediaType}),
              Features(c, CapabilityIdWithContext(MediaCol(), CapabilityId(FEATURE_JOB_LEVEL, CAPTYPE_REQUIRED_FEATURES))));
    EXPECT_EQ(std::vector<int>({kCopies, kMediaType}),
              Features(c, Cap(Job(), FEATURE_JOB_LEVEL, CAPTYPE_REQUIRED_FEATURES)));
}

TEST(CapabilitiesTransformerTest, AContextsOwnCapabilityIsKept) {
    JobCapabilities f;
    // Set before the run and different from the job's 1 to 10 at both ends, so an overwrite would
    // show in either bound.
    f.s.settings.SetRangeOfIntegerValue(Cap(MediaCol(), kMediaType, CAPTYPE_INT_RANGE), 2, 4);
    f.Run();
    int lower = 0, upper = 0;
    EXPECT_EQ(1, f.s.settings.GetRangeOfIntegerValue(Cap(MediaCol(), kMediaType, CAPTYPE_INT_RANGE), lower, upper));
    EXPECT_EQ(2, lower);
    EXPECT_EQ(4, upper);
}

TEST(CapabilitiesTransformerTest, WithoutTheJobsSupportedFeaturesNothingChanges) {
    TestXmlSettings s;
    s.settings.SetRangeOfIntegerValue(Cap(Job(), kMediaType, CAPTYPE_INT_RANGE), 1, 10);
    s.settings.SetListOfFeatureIds(Cap(Job(), kMediaCol, CAPTYPE_SUPPORTED_FEATURES), {FeatureId(kMediaType)});
    // Taken before the run, because the transformer alters the settings in place. Comparing the
    // whole tree also catches additions that no single getter here would ask for.
    std::unique_ptr<AttributeValue> before = s.settings.GetRootListOfAttributes().Clone();
    CapabilitiesTransformer(s.policies, s.settings).FullyPopulateCapabilities();
    EXPECT_TRUE(before->IsEqual(s.settings.GetRootListOfAttributes()));
}

}  // namespace capabilities_transformer_test
