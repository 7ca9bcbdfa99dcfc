// The passcode limits: the string capability of the stored password where
// the data model supports it (at the saved-job passcode's own path), the
// fallbacks elsewhere, and the check of an entered passcode against what
// the data model states.
#include <gtest/gtest.h>

#include "uicomponent/datalayer/UIFeatureValueHelper.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "tests/kqgui/FrameTestSupport.h"

namespace ui_feature_value_helper_test {

namespace {

using kqguitest::FrameFeatureServices;
using kqguitest::Path;

// The path is three levels deep, with list item 0 given alongside save-info. The tests use this
// one path both to support the password and to set its limits, so the two can't drift apart.
FeatureIdWithContext SavePassword() {
    FeatureIdWithContext path(FeatureId(CZString(u"job-save-disposition")));
    path.PushFeature(FeatureId(CZString(u"save-info")), ListOfValuesItemId(0));
    path.PushFeature(FeatureId(CZString(u"save-password")));
    return path;
}

// Supports path's feature in the test model and in its capabilities, with
// every feature above it.
void Support(FrameFeatureServices& features, const FeatureIdWithContext& path) {
    // The test model needs only the last feature of the path; the loop below gives the
    // capabilities every level of it.
    features.Support(path.GetFeatureId().GetFeatureEnum());
    std::vector<FeatureIdWithContext> components;
    path.GetComponents(components);
    // The context starts empty, so the first component is registered at the top level. For
    // SavePassword() that is job-save-disposition, then save-info beneath it, then save-password
    // beneath both.
    FeatureIdWithContext context;
    for (const FeatureIdWithContext& component : components) {
        features.GetCapabilitiesRef().AddSupportedFeature(context, component.GetFeatureId(), true);
        FeatureIdWithContext::ItemIds items;
        const FeatureId& feature = component.GetFeatureId(items);
        // Pushed only after the component was added, as the context must name just the features
        // above it. The item ids go along so that a level below a list item is registered under
        // that item.
        context.PushSetting(feature, items);
    }
}

// The field's three limits and whether they apply (applies starts true).
struct Answer {
    int min, max;
    CZString characters;
    bool applies;
};

// The flag is set back to true before each getter because a getter may leave it untouched: a false
// from an earlier call would otherwise pass for the next one's answer. The three getters must
// agree on it.
Answer Ask(const UIFeatureValueHelper& helper, int field) {
    Answer answer{0, 0, CZString(), true};
    bool applies = true;
    answer.min = helper.getMinCharacters(field, applies);
    answer.applies = applies;
    applies = true;
    answer.max = helper.getMaxCharacters(field, applies);
    EXPECT_EQ(applies, answer.applies) << field;
    applies = true;
    answer.characters = helper.getSupportedCharacters(field, applies);
    EXPECT_EQ(applies, answer.applies) << field;
    return answer;
}

TEST(UIFeatureValueHelperTest, LimitsComeFromTheStoredPasswordOrTheFallbacks) {
    FrameFeatureServices features;
    // One helper serves the whole test. Its answers change once the passwords are supported below,
    // so it has to consult the features at each call and not keep what it saw when built.
    const UIFeatureValueHelper helper(features);
    const struct {
        int field;
        int min, max;
        const char16_t* characters;
        bool applies;  // true: another field number leaves it as it was
    } fallbacks[] = {{638, 0, 12, u"0123456789", false},
                     {2055, 0, 12, u"0123456789", false},
                     {640, 0, 20, u"0123456789", false},
                     {2318, 0, 20, u"0123456789", false},
                     {78, 0, 12, u"", true}};
    for (const auto& c : fallbacks) {
        const Answer answer = Ask(helper, c.field);
        EXPECT_EQ(answer.min, c.min) << c.field;
        EXPECT_EQ(answer.max, c.max) << c.field;
        EXPECT_EQ(answer.characters, CZString(c.characters)) << c.field;
        EXPECT_EQ(answer.applies, c.applies) << c.field;
    }

    // Supported, the password answers its string capability: the saved-job
    // passcode the one at 202 / 203 / 640, not one at the top level.
    Support(features, Path({u"job-password"}));
    // The password is supported at two places, this path and the top level, so that a lookup at
    // the wrong one shows up in the numbers.
    Support(features, SavePassword());
    Support(features, Path({u"save-password"}));
    CapabilitiesManager& capabilities = features.GetCapabilitiesRef();
    capabilities.SetIntRange(SavePassword(), 4, 8);
    capabilities.SetSupportedCharacters(SavePassword(), CZString(u"0123456789AB"));
    // The decoy: a helper reading the top-level password would answer 1 and 2 for fields 640 and
    // 2318, not the 4 and 8 expected below.
    capabilities.SetIntRange(Path({u"save-password"}), 1, 2);
    for (int field : {640, 2318}) {
        const Answer answer = Ask(helper, field);
        EXPECT_EQ(answer.min, 4) << field;
        EXPECT_EQ(answer.max, 8) << field;
        EXPECT_EQ(answer.characters, CZString(u"0123456789AB")) << field;
        EXPECT_TRUE(answer.applies) << field;
    }
    // job-password is supported but no range was set for it. The maximum is then 1024 and not the
    // fallback 12, so support alone is enough to retire the fallback.
    const Answer job = Ask(helper, 2055);
    EXPECT_EQ(job.max, 1024);
    EXPECT_TRUE(job.applies);
}

TEST(UIFeatureValueHelperTest, APasscodeIsCheckedAgainstTheStatedLimitsOnly) {
    const struct {
        const char* name;
        int min, max;                // stated when characters is set
        const char16_t* characters;  // null: the password is not supported
        const char16_t* text;
        bool valid;
        bool numericOnly;
    } cases[] = {
        {"five digits, nothing stated", 0, 0, nullptr, u"12345", true, true},
        {"the fallbacks are not enforced", 0, 0, nullptr, u"passcode-far-longer-than-twelve", true, true},
        {"five digits under a minimum of six", 6, 12, u"0123456789", u"12345", false, true},
        {"six digits under a minimum of six", 6, 12, u"0123456789", u"123456", true, true},
        {"longer than the maximum", 6, 12, u"0123456789", u"1234567890123", false, true},
        {"a character outside the set", 4, 8, u"0123456789", u"12a45", false, true},
        {"letters the set allows", 4, 8, u"0123456789AB", u"12AB", true, false},
        {"an empty text with no minimum", 0, 8, u"0123456789", u"", true, true},
    };
    // Each case gets its own services, so limits stated by one case can't reach the next.
    for (const auto& c : cases) {
        FrameFeatureServices features;
        // Null and empty differ here: null skips the support altogether, which makes min and max
        // of that row meaningless.
        if (c.characters != nullptr) {
            Support(features, Path({u"job-password"}));
            features.GetCapabilitiesRef().SetIntRange(Path({u"job-password"}), c.min, c.max);
            features.GetCapabilitiesRef().SetSupportedCharacters(Path({u"job-password"}), CZString(c.characters));
        }
        const UIFeatureValueHelper helper(features);
        for (int field : {638, 2055}) {
            // For "12a45" under 4 to 8 digits the length 5 fits, but the letter is outside the
            // set, so the text is refused. The 31 characters of the second row pass although the
            // fallback maximum is 12.
            EXPECT_EQ(helper.isValid(field, CZString(c.text)), c.valid) << c.name << " " << field;
            // Unlike isValid, this does follow the fallback characters: with nothing stated the
            // field still counts as digits only, while a set such as 0123456789AB ends that.
            EXPECT_EQ(helper.isNumericOnly(field), c.numericOnly) << c.name << " " << field;
        }
    }
}

// Field 78 reports a fallback maximum of 12, yet a text of 35 characters is accepted. Its fallback
// character set is empty, which does not count as digits only.
TEST(UIFeatureValueHelperTest, AnotherFieldNumberEnforcesNothingAndIsNotDigitsOnly) {
    FrameFeatureServices features;
    const UIFeatureValueHelper helper(features);
    EXPECT_TRUE(helper.isValid(78, CZString(u"anything at all, however long it is")));
    EXPECT_FALSE(helper.isNumericOnly(78));
}

}  // namespace

}  // namespace ui_feature_value_helper_test
