/*
 * Populates a document-mode data model manager from one hand-written data source, then checks what
 * the special pages data source adds to it: supported features with ranges and defaults, state
 * features that follow the exception list, and the upgrade of imported exceptions. Changes to
 * settings reach the state features through observer notification, so a test has to deliver the
 * notifications before it reads a state. The upgrade tests build version stamps from a temporary
 * settings object and pass them either to the static decision or to the upgrade services.
 */
#include <gtest/gtest.h>
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/specialpages/SpecialPagesDataSource.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/RecordingApplicationServices.h"
#include "tests/kqcore/SpecialPagesTestSupport.h"

namespace special_pages_data_source_test {

using namespace kqcoretest;
using namespace DataModelIds;

namespace {

// Declares exceptions, inserts and the front cover (never the back cover)
// on the job.
class SpecialPagesSupport : public DataSource {
public:
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        // The empty context places the features at the top level. Because the back cover is
        // missing here, the first test can expect the cover option to offer just none and front
        // only.
        integrators.GetCapabilitiesIntegrator().AddSupportedFeatures(
            FeatureIdWithContext(),
            {FeatureId(sp::kPageOverrides), FeatureId(sp::kInsertSheet), FeatureId(sp::kCoverFront),
             FeatureId(static_cast<tagFeatureEnum>(FeatureIds::kSides))},
            true);
    }
    void UpdateCurrentSettings(FeatureServices&) override {}
};

class SpecialPagesDataSourceTest : public ::testing::Test {
protected:
    void Populate() {
        std::vector<DataSource*> sources = {&support};
        manager->PopulateFromSourceData(sources, true);
    }
    bool State(tagFeatureEnum feature) {
        // Starts as true, so a false result has to come from GetValue; an expectation of false
        // cannot pass on an untouched variable.
        bool value = true;
        manager->GetBooleanFeature(At({feature})).GetValue(value);
        return value;
    }
    void Deliver() {
        // A fixed four rounds, not a loop until nothing is pending: a longer chain of follow-up
        // changes would still be unsettled when a test checks its state.
        for (int round = 0; round < 4; ++round) manager->NotifyObservers();
    }
    // A stamp of stored settings carrying the version.
    static DriverVersionAttributes Stamp(WORD w0, WORD w1, WORD w2, WORD w3, FeatureChangeObserverManager& changes,
                                         EventObserverManager& events) {
        Settings settings(SettingsContext(SETTINGS_TEMP, &changes, &events, nullptr, nullptr, nullptr, false,
                                          IOECONTEXT_EXCLUSIVE, true, false, 0));
        // Two 16-bit parts share one integer, the first in the upper half: 5125 and 300 give 5125
        // * 65536 + 300 = 335872300. Setting 594 carries the first pair and 595 the second.
        settings.SetIntegerValue(At({594}), (static_cast<int>(w0) << 16) | w1);
        settings.SetIntegerValue(At({595}), (static_cast<int>(w2) << 16) | w3);
        return DriverVersionAttributes(settings, DriverVersionAttributes::KODD_STORED_SETTINGS);
    }

    // The order of these members matters: strings is built from facts, and the manager's
    // initializer uses strings and host, so they have to exist before it. Reverse destruction then
    // removes the manager ahead of them.
    PlainProductFacts facts;
    ProductStringLoader strings{facts};
    RecordingApplicationServices host;
    std::unique_ptr<DataModelManager> manager{
        new DataModelManager(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host, false, false)};
    SpecialPagesSupport support;
};

TEST_F(SpecialPagesDataSourceTest, SupportedSpecialPagesBringTheirDriverFeatures) {
    Populate();
    EXPECT_TRUE(manager->IsFeatureSupported(At({sp::kOneOrMoreExceptions}), false));
    EXPECT_TRUE(manager->IsFeatureSupported(At({sp::kOneOrMoreInserts}), false));
    EXPECT_TRUE(manager->IsFeatureSupported(At({sp::kCoverOptions}), false));
    std::vector<ValueId> values;
    manager->GetCapabilitiesRef().GetSupportedValues(At({sp::kCoverOptions}), values);
    EXPECT_EQ((std::vector<ValueId>{ValueId(sp::kCoverNone), ValueId(sp::kCoverFrontOnly)}), values)
        << "the front cover alone";
    EXPECT_EQ(ValueId(sp::kCoverNone), manager->GetOptionFeature(At({sp::kCoverOptions})).GetDefaultValue());

    const FeatureIdWithContext positions = At({sp::kInsertSheet, sp::kInsertPagesCol});
    SharedFeatureIdSet members = manager->GetCapabilitiesRef().GetSupportedFeatures(positions);
    for (tagFeatureEnum member : {sp::kInsertCount, sp::kInsertAfterPageNumber, sp::kInsertAfterIndex})
        EXPECT_TRUE(members.IsFeatureIdInSet(FeatureId(member))) << member;
    // Both bounds start at -1, which lies outside the expected range 0 to 9999999, so a bound that
    // was not written fails the check.
    int lower = -1, upper = -1;
    EXPECT_TRUE(manager->GetCapabilitiesRef().GetIntRange(FeatureIdWithContext(positions, FeatureId(sp::kInsertAfterIndex)),
                                                          lower, upper));
    EXPECT_EQ(0, lower);
    EXPECT_EQ(9999999, upper);
    Settings& defaults = manager->GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_STANDARD);
    // Defaults are not read under the positions path itself but under the path returned here,
    // which the reads below extend by one member. It is asserted first because it is dereferenced
    // right after.
    std::unique_ptr<FeatureIdWithContext> place = manager->GetAppropriateFeatureForDefaults(positions);
    ASSERT_TRUE(place);
    // Start values differ from the expected 1, 1 and 0, so a default that is missing from the
    // settings shows up as a failure.
    int count = 0, after = 0, order = -1;
    defaults.GetIntegerValue(FeatureIdWithContext(*place, FeatureId(sp::kInsertCount)), count);
    defaults.GetIntegerValue(FeatureIdWithContext(*place, FeatureId(sp::kInsertAfterPageNumber)), after);
    defaults.GetIntegerValue(FeatureIdWithContext(*place, FeatureId(sp::kInsertAfterIndex)), order);
    EXPECT_EQ(1, count);
    EXPECT_EQ(1, after);
    EXPECT_EQ(0, order);
}

TEST_F(SpecialPagesDataSourceTest, TheStateFeaturesFollowTheLists) {
    Populate();
    EXPECT_FALSE(State(sp::kOneOrMoreExceptions));
    SpecialPagesServices& pages = manager->GetSpecialPagesServices();
    // AddExceptions takes what the new exception changes from the temporary collection, so the
    // sides have to be there before the call.
    manager->GetCurrentSettingsRef().SetOptionValue(At({sp::kExceptionTempCol, FeatureIds::kSides}),
                                                    ValueId(static_cast<tagValueEnum>(kSidesLong)));
    pages.AddExceptions({PageRange(2, 3)}, 10);
    Deliver();
    EXPECT_TRUE(State(sp::kOneOrMoreExceptions));
    EXPECT_FALSE(State(sp::kOneOrMoreInserts));
    pages.DeleteAllItems();
    Deliver();
    EXPECT_FALSE(State(sp::kOneOrMoreExceptions)) << "the last exception deleted";
}

TEST_F(SpecialPagesDataSourceTest, TheUpgradeDecisionFollowsTheStampOfTheImportedData) {
    FeatureChangeObserverManager changes{CZString(u"stamps")};
    EventObserverManager events{CZString(u"stamps")};
    // The expected results do not follow a plain older-than comparison: 5125.300.0.1 needs no
    // upgrade while the higher 5126.0.0.0 and 5128.0.0.0 do, and 5130.0.0.0 again does not. The
    // last part counts too, since 5125.300.0.0 and 5125.300.0.1 differ in nothing else.
    struct Case {
        WORD w0, w1, w2, w3;
        bool upgraded;
    } cases[] = {
        {5125, 300, 0, 0, true}, {5125, 300, 0, 1, false}, {5128, 0, 0, 0, true},
        {5130, 0, 0, 0, false},  {5125, 299, 0, 0, true},  {5126, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        const DriverVersionAttributes stamp = Stamp(c.w0, c.w1, c.w2, c.w3, changes, events);
        EXPECT_EQ(c.upgraded, SpecialPagesDataSource::IsUpgradeNeeded(&stamp)) << c.w0 << "." << c.w1 << "." << c.w3;
    }
    EXPECT_TRUE(SpecialPagesDataSource::IsUpgradeNeeded(nullptr)) << "without a stamp";
    const DriverVersionAttributes ticket(DriverVersionAttributes::KODD_ZPIF);
    EXPECT_TRUE(SpecialPagesDataSource::IsUpgradeNeeded(&ticket)) << "job tickets always";
    // Stored settings like the cases above, but built without version integers; a missing version
    // is treated as data that needs the upgrade.
    const DriverVersionAttributes unversioned(DriverVersionAttributes::KODD_STORED_SETTINGS);
    EXPECT_TRUE(SpecialPagesDataSource::IsUpgradeNeeded(&unversioned));
    LONG high = 0, low = 0;
    gkoCurrentBuildDriverVersion.GetLongComponents(high, low);
    // Splits the two 32-bit halves of the build's version into the four parts that Stamp packs
    // together again; the WORD casts drop the upper bits.
    const DriverVersionAttributes own = Stamp(WORD(high >> 16), WORD(high), WORD(low >> 16), WORD(low), changes, events);
    EXPECT_FALSE(SpecialPagesDataSource::IsUpgradeNeeded(&own)) << "data stamped by this build";
}

TEST_F(SpecialPagesDataSourceTest, ImportedDuplicatesAreMergedUnlessTheStampSaysTheyAreCurrent) {
    Populate();
    Settings& current = manager->GetCurrentSettingsRef();
    auto write = [&](unsigned index, int sides, int page) {
        // Items of the list are addressed by negative ids counted from -1: index 0 becomes -1 and
        // index 1 becomes -2.
        const int item = -static_cast<int>(index) - 1;
        current.SetOptionValue(At({sp::kPageOverrides, item, FeatureIds::kSides}),
                               ValueId(static_cast<tagValueEnum>(sides)));
        current.SetListOfRangesOfInteger(At({sp::kPageOverrides, item, sp::kPages}), {RangeOfInteger(page, page)});
    };
    TranslatorUpgradeServices& upgrade = manager->GetUpgradeServicesRef();
    // An import of the exceptions under a stamp; the stamp goes with it.
    auto imported = [&](const DriverVersionAttributes& stamp) {
        // The stamp has to be in place before the observers are notified, because the merge
        // decision is taken from it during that notification.
        upgrade.SetImportedDriverVersionAttributes(stamp);
        upgrade.AddUpgradeNotification(SettingsInstanceId(SETTINGS_CURRENT),
                                       {TranslatorUpgradeServices::SettingPtr(At({sp::kPageOverrides}).Clone().release())});
        upgrade.NotifyUpgradeObservers();
        Deliver();
        return current.GetNumberOfListOfValuesItems(At({sp::kPageOverrides}));
    };
    FeatureChangeObserverManager changes{CZString(u"stamps")};
    EventObserverManager events{CZString(u"stamps")};
    // Two exceptions with equal sides and different pages are what the upgrade can merge. The
    // stamp that leaves them alone is tried first, since a merge would use up the pair for the
    // second check.
    write(0, kSidesLong, 1);
    write(1, kSidesLong, 4);
    EXPECT_EQ(2u, imported(Stamp(5125, 300, 0, 1, changes, events))) << "stamped 5125.300.0.1: left alone";
    EXPECT_EQ(1u, imported(Stamp(5128, 0, 0, 0, changes, events))) << "stamped 5128.0.0.0: merged";
    std::vector<RangeOfInteger> ranges;
    current.GetListOfRangesOfIntegerValue(At({sp::kPageOverrides, -1, sp::kPages}), ranges);
    // Pages 1 and 4 are not adjacent, so the merged exception keeps them as two ranges.
    EXPECT_EQ(2u, ranges.size());
}

}  // namespace

}  // namespace special_pages_data_source_test
