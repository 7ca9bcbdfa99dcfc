/*
 * Checks how the default settings hold values at several levels and how a value is looked up,
 * activated, merged and copied between them. The first test drives a table of stored values
 * through the lookup and compares the value, the level, the path it was found at and its specified
 * state. The other tests follow the active level: switching it, filling the overridden level from
 * the current settings, merging in the factory defaults, and copying one context to another. Order
 * matters in them, since a merge or a copy depends on the level that is active when the call is
 * made.
 */
#include <gtest/gtest.h>
#include "datamodel/attributes/IntegerValue.h"
#include "tests/kqcore/FeatureRefTestSupport.h"
#include "tests/kqcore/PathBuilder.h"
#include "datamodel/ground/FeatureIds.h"

namespace default_settings_test {

using namespace kqcoretest;
using namespace DataModelIds;

namespace {

// Googletest builds a new fixture, and with it new services, for each test, so values and the
// active level never carry over from one test to the next.
class DefaultSettingsTest : public ::testing::Test {
protected:
    DefaultSettings& Defaults() { return services.GetDefaultSettingsRef(); }
    // Stores copies = value at path of the level, unspecified when asked.
    void Put(DefaultSettingsEnum level, const FeatureIdWithContext& path, int value, bool specified = true) {
        Settings& settings = Defaults().GetSettings(level);
        settings.SetIntegerValue(path, value);
        // The flag is cleared after the write, which leaves a value that is held but unspecified
        // instead of no value at all.
        if (!specified) settings.SetIsSpecified(path, false);
    }
    // Hands back the status beside the value: the tests below expect 1 for a specified value and 3
    // where the level holds nothing. A test that expects a miss checks the status and ignores the
    // returned number.
    int Stored(DefaultSettingsEnum level, const FeatureIdWithContext& path, int& status) {
        int value = 0;
        status = Defaults().GetSettings(level).GetIntegerValue(path, value);
        return value;
    }

    RefTestServices services;
};

// One value to store before a lookup. With specified false the value is still held, only marked
// unspecified.
struct Entry {
    DefaultSettingsEnum level;
    FeatureIdWithContext path;
    int value;
    bool specified;
};

TEST_F(DefaultSettingsTest, TheLookUpFallsBackThroughMoreGeneralContexts) {
    // The paths run from special to general: the front cover inside a page override, the override
    // itself, the front cover, its substituted context form, and the job. The -1 picks the first
    // item of the page overrides.
    const FeatureIdWithContext cover = Path({FeatureIds::kCoverFront, FeatureIds::kCopies});
    const FeatureIdWithContext coverContext = Path({FeatureIds::kCoverFrontContext, FeatureIds::kCopies});
    const FeatureIdWithContext job = Path({FeatureIds::kCopies});
    const FeatureIdWithContext overrideCover =
        Path({FeatureIds::kPageOverrides, -1, FeatureIds::kCoverFront, FeatureIds::kCopies});
    const FeatureIdWithContext overrideJob = Path({FeatureIds::kPageOverrides, -1, FeatureIds::kCopies});
    const auto S = DEFAULT_SETTINGS_STANDARD, O = DEFAULT_SETTINGS_OVERRIDDEN, U = DEFAULT_SETTINGS_SUPPLEMENTAL,
               P = DEFAULT_SETTINGS_PRINTER;
    // Each row gives the active level, what is stored and the path asked, then the four expected
    // results. Take the two rows with a held supplemental 3 at the cover: a standard 7 in the
    // substituted form replaces it, but when that form is empty the 3 is returned, even though the
    // job holds a specified 9.
    const struct {
        const char* name;
        DefaultSettingsEnum active;
        std::vector<Entry> stored;
        FeatureIdWithContext asked;
        int value;
        DefaultSettingsEnum level;
        FeatureIdWithContext found;
        // The state of the result, which can differ from that of the stored entry: a 5 stored as
        // specified at the job comes back unspecified when the cover was asked, because it was
        // reached only after the substituted form missed.
        bool specified;
    } cases[] = {
        {"specified in the asked context", S, {{S, cover, 5, true}}, cover, 5, S, cover, true},
        {"in a substituted form before any miss", S, {{S, coverContext, 5, true}}, cover, 5, S, coverContext, true},
        {"after a substituted form missed", S, {{S, job, 5, true}}, cover, 5, S, job, false},
        {"in a more general as-is context", S, {{S, overrideJob, 4, true}}, overrideCover, 4, S, overrideJob, false},
        {"only an unspecified supplemental at the job", S, {{U, job, 3, false}}, job, 3, U, job, false},
        {"a printer value is a fallback only", S, {{P, cover, 3, true}}, cover, 3, P, cover, false},
        {"a held supplemental gives way to a substituted standard", S,
         {{U, cover, 3, false}, {S, coverContext, 7, true}}, cover, 7, S, coverContext, true},
        {"a held supplemental wins when the substituted form misses", S,
         {{U, cover, 3, false}, {S, job, 9, true}}, cover, 3, U, cover, false},
        {"an unspecified override takes the standard value, unspecified", O,
         {{O, cover, 1, false}, {S, cover, 6, true}}, cover, 6, S, cover, false},
        {"overridden active without an override keeps the standard state", O, {{S, cover, 6, true}}, cover, 6, S,
         cover, true},
        {"an override wins at once", O, {{O, cover, 8, true}, {S, cover, 6, true}}, cover, 8, O, cover, true},
    };
    for (const auto& c : cases) {
        // Each row has its own services, so entries of earlier rows cannot answer a later lookup.
        RefTestServices fresh;
        DefaultSettings& defaults = fresh.GetDefaultSettingsRef();
        defaults.SetActiveDefaults(c.active, false);
        for (const Entry& s : c.stored) {
            defaults.GetSettings(s.level).SetIntegerValue(s.path, s.value);
            if (!s.specified) defaults.GetSettings(s.level).SetIsSpecified(s.path, false);
        }
        // No row expects this starting value, so the comparison below also shows that the lookup
        // wrote the level.
        DefaultSettingsEnum level = DEFAULT_SETTINGS_ACTIVE;
        std::unique_ptr<FeatureIdWithContext> found;
        const std::unique_ptr<AttributeValue> value = defaults.GetDefaultValueForContext(c.asked, level, found);
        // An assertion that ends the test is needed here, because the next line dereferences the
        // pointer; the remaining rows are then not run.
        ASSERT_TRUE(value) << c.name;
        // The cast relies on every entry having been stored with SetIntegerValue.
        EXPECT_EQ(static_cast<const IntegerValue&>(*value).GetValue(), c.value) << c.name;
        EXPECT_EQ(level, c.level) << c.name;
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(*found, c.found) << c.name << ": " << Describe(*found);
        EXPECT_EQ(value->IsSpecified(), c.specified) << c.name;
    }
    // The rows wrote to their own services, so the fixture's are still empty. A lookup without a
    // result returns null and leaves both outputs as they were.
    DefaultSettingsEnum level = DEFAULT_SETTINGS_PRINTER;
    std::unique_ptr<FeatureIdWithContext> found;
    EXPECT_FALSE(Defaults().GetDefaultValueForContext(cover, level, found));
    EXPECT_EQ(level, DEFAULT_SETTINGS_PRINTER) << "written only with a result";
    EXPECT_FALSE(found);
}

TEST_F(DefaultSettingsTest, OnlyStandardAndOverriddenBecomeActive) {
    EXPECT_EQ(Defaults().GetActiveDefaultsDebugDisplayString(), CZString(u"DEFAULT_SETTINGS_STANDARD"));
    // Standard is in this list because it is active already: asking for the level in force also
    // answers false.
    for (const auto level : {DEFAULT_SETTINGS_ACTIVE, DEFAULT_SETTINGS_SUPPLEMENTAL, DEFAULT_SETTINGS_PRINTER,
                             DEFAULT_SETTINGS_STANDARD}) {
        EXPECT_FALSE(Defaults().ChangeActiveDefaultsLevel(level)) << level;
        EXPECT_EQ(Defaults().GetActiveDefaultsLevel(), DEFAULT_SETTINGS_STANDARD);
    }
    Defaults().SetActiveDefaults(DEFAULT_SETTINGS_OVERRIDDEN, false);
    EXPECT_EQ(Defaults().GetActiveDefaultsLevel(), DEFAULT_SETTINGS_OVERRIDDEN);
    // Comparing addresses shows that the active level is another name for the same object, not a
    // copy of it.
    EXPECT_EQ(&Defaults().GetSettings(DEFAULT_SETTINGS_ACTIVE), &Defaults().GetSettings(DEFAULT_SETTINGS_OVERRIDDEN));
    // Overridden is active at this point, so a number outside the levels leads to the standard
    // settings and not to the active ones.
    EXPECT_EQ(&Defaults().GetSettings(static_cast<DefaultSettingsEnum>(9)),
              &Defaults().GetSettings(DEFAULT_SETTINGS_STANDARD));
    EXPECT_EQ(DefaultSettings::GetDebugDisplayString(static_cast<DefaultSettingsEnum>(5)), CZString(u"UNKNOWN!"));
    EXPECT_EQ(Defaults().GetSettings(DEFAULT_SETTINGS_PRINTER).GetSettingsInstanceId(),
              SettingsInstanceId(SETTINGS_PRINTER_DEFAULT));
}

TEST_F(DefaultSettingsTest, FactoryDefaultsMergeOnceAndNotBeforeInitialization) {
    Put(DEFAULT_SETTINGS_STANDARD, Path({FeatureIds::kCopies}), 2);
    // Goes into the current settings, while the copies value above is a standard default. The two
    // reach the overridden level by different ways, the first by the copy and the second by the
    // merge.
    services.GetStringFeature(Path({FeatureIds::kSaveName})).SetValue(CZString(u"mine"));
    Defaults().MakeCurrentSettingsTheActiveDefaults(FPE_SAVED_SETTINGS_FEATURES);
    EXPECT_EQ(Defaults().GetActiveDefaultsLevel(), DEFAULT_SETTINGS_OVERRIDDEN);
    EXPECT_TRUE(Defaults().GetSettings(DEFAULT_SETTINGS_OVERRIDDEN).IsSpecified(Path({FeatureIds::kSaveName})));
    int status = 0;
    Stored(DEFAULT_SETTINGS_OVERRIDDEN, Path({FeatureIds::kCopies}), status);
    EXPECT_EQ(status, 3) << "not merged before FinishInitialization";
    EXPECT_FALSE(Defaults().IsFactoryDefaultsMerged());

    // Carries out the merge that was held back: the standard 2 now appears in the overridden
    // level.
    Defaults().FinishInitialization();
    EXPECT_TRUE(Defaults().IsFactoryDefaultsMerged());
    EXPECT_EQ(Stored(DEFAULT_SETTINGS_OVERRIDDEN, Path({FeatureIds::kCopies}), status), 2);

    // Switching away and back would bring in the 3 if the merge ran again; the 2 that stays shows
    // that it does not.
    Put(DEFAULT_SETTINGS_STANDARD, Path({FeatureIds::kCopies}), 3);
    Defaults().SetActiveDefaults(DEFAULT_SETTINGS_STANDARD, false);
    Defaults().SetActiveDefaults(DEFAULT_SETTINGS_OVERRIDDEN, false);
    EXPECT_EQ(Stored(DEFAULT_SETTINGS_OVERRIDDEN, Path({FeatureIds::kCopies}), status), 2) << "merged once only";

    RefTestServices all;
    all.Standard().SetIntegerValue(Path({FeatureIds::kCopies}), 2);
    // Initialization is finished first here, so the flag that stays false comes from copying all
    // features and not from a merge still waiting.
    all.GetDefaultSettingsRef().FinishInitialization();
    all.GetDefaultSettingsRef().MakeCurrentSettingsTheActiveDefaults(FPE_ALL_FEATURES);
    EXPECT_FALSE(all.GetDefaultSettingsRef().IsFactoryDefaultsMerged()) << "all features: nothing to merge";
}

TEST_F(DefaultSettingsTest, MakingTheCurrentSettingsTheDefaultsCopiesOnTheTransitionOnly) {
    services.GetIntegerFeature(Path({FeatureIds::kCopies})).SetValue(4);
    Defaults().MakeCurrentSettingsTheActiveDefaults(FPE_ALL_FEATURES);
    services.GetIntegerFeature(Path({FeatureIds::kCopies})).SetValue(5);
    // Overridden is already active, so this call copies nothing and the 4 stays although the
    // current value is 5. Going back to standard below makes the next call a transition again, and
    // then the 5 is taken.
    Defaults().MakeCurrentSettingsTheActiveDefaults(FPE_ALL_FEATURES);
    int status = 0;
    EXPECT_EQ(Stored(DEFAULT_SETTINGS_OVERRIDDEN, Path({FeatureIds::kCopies}), status), 4);
    Defaults().SetActiveDefaults(DEFAULT_SETTINGS_STANDARD, false);
    Defaults().MakeCurrentSettingsTheActiveDefaults(FPE_ALL_FEATURES);
    EXPECT_EQ(Stored(DEFAULT_SETTINGS_OVERRIDDEN, Path({FeatureIds::kCopies}), status), 5);
    int current = 0;
    EXPECT_TRUE(services.GetIntegerFeature(Path({FeatureIds::kCopies})).GetValue(current));
    EXPECT_EQ(current, 5) << "the current settings are not changed";
}

TEST_F(DefaultSettingsTest, CopyingBetweenContextsLeavesThePrinterLevelAlone) {
    const FeatureIdWithContext source = Path({FeatureIds::kCopies});
    const FeatureIdWithContext target = Path({FeatureIds::kCoverFront, FeatureIds::kCopies});
    for (const auto level : {DEFAULT_SETTINGS_STANDARD, DEFAULT_SETTINGS_SUPPLEMENTAL, DEFAULT_SETTINGS_PRINTER})
        Put(level, source, 6);
    // Held but unspecified, to show that the copy goes by the specified state and not by mere
    // presence.
    Put(DEFAULT_SETTINGS_STANDARD, Path({FeatureIds::kForceFrontSide}), 1, false);
    Defaults().CopyDefaultsBetweenContexts(source, target);
    Defaults().CopyDefaultsBetweenContexts(Path({FeatureIds::kForceFrontSide}),
                                           Path({FeatureIds::kCoverFront, FeatureIds::kForceFrontSide}));
    int status = 0;
    EXPECT_EQ(Stored(DEFAULT_SETTINGS_STANDARD, target, status), 6);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Stored(DEFAULT_SETTINGS_SUPPLEMENTAL, target, status), 6);
    // The source holds 6 at this level too, so a status of 3 means that the copy passed the level
    // over.
    Stored(DEFAULT_SETTINGS_PRINTER, target, status);
    EXPECT_EQ(status, 3) << "the printer defaults are never copied";
    Stored(DEFAULT_SETTINGS_STANDARD, Path({FeatureIds::kCoverFront, FeatureIds::kForceFrontSide}), status);
    EXPECT_EQ(status, 3) << "an unspecified value is not copied";
}

}  // namespace

}  // namespace default_settings_test
