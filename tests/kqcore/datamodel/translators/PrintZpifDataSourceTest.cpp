// PrintZpifDataSource in a populated model: the default of the ticket switch
// in the orders of job-level support and feature list, and the rows that
// turn the ticket on while a listed feature is used, also after the list
// grew.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "datamodel/translators/PrintZpifDataSource.h"
#include "tests/kqcore/HandlerTestModel.h"

namespace print_zpif_data_source_test {

using namespace DataModelIds;
using namespace MediaPaths;
using kqcoretest::HandlerTestModel;

namespace {

// The printer's source, with a step of its own after integration (before
// the engines start): there the capabilities may change once more.
class LateSource : public kqcoretest::LoggingSource {
public:
    using LoggingSource::LoggingSource;
    std::function<void()> afterIntegration;
    void UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observers) override {
        LoggingSource::UnregisterForIntegrateSourceDataChanges(observers);
        if (afterIntegration) afterIntegration();
    }
};

class PrintZpifDataSourceTest : public ::testing::Test, public HandlerTestModel {
protected:
    // supportedAtJob: whether the job lists the ticket switch; listed: the
    // print-ticket features declared while integrating.
    void Declare(bool supportedAtJob, std::vector<const char16_t*> listed) {
        source.onIntegrate = [=](SourceDataIntegratorInterfaces& integrators) {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            Supports(caps, FeatureIdWithContext(), {u"job-account-type", u"sides", u"image-overlay-database"});
            if (supportedAtJob) Supports(caps, FeatureIdWithContext(), {u"zdrv-print-zpif"});
            for (const char16_t* feature : listed) Supports(caps, P({u"zdrv-print-zpif"}), {feature});
            caps.SetSupportedValues(P({u"sides"}), {V(u"sides", u"one-sided"), V(u"sides", u"two-sided-long-edge")}, false);
            caps.SetSupportedValues(P({u"job-account-type"}),
                                    {V(u"job-account-type", u"general-account"), V(u"job-account-type", u"group-account")},
                                    false);
        };
    }
    void Populate() {
        model.reset(new DataModelManager(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host, false, false));
        std::vector<DataSource*> sources = {&source};
        model->PopulateFromSourceData(sources, true);
    }
    // 1 unspecified, 2 true, 3 false, as the source's values.
    int Default() {
        bool value = false;
        const bool specified = M().GetDefaultSettings().GetBooleanFeature(F(u"zdrv-print-zpif")).GetValue(value);
        return !specified ? PrintZpifDataSource::PZVE_UNSPECIFIED
                          : value ? PrintZpifDataSource::PZVE_TRUE : PrintZpifDataSource::PZVE_FALSE;
    }
    bool Ticket() {
        bool value = false;
        M().GetBooleanFeature(P({u"zdrv-print-zpif"})).GetValue(value);
        return value;
    }
    void Use(const char16_t* feature, bool used) {
        if (!used) {
            M().GetFeature(P({feature}))->SetIsSpecified(false);
        } else if (std::u16string(feature) == u"job-account-type") {
            Set(P({u"job-account-type"}), V(u"job-account-type", u"group-account"));
        } else {
            Set(P({u"sides"}), V(u"sides", u"two-sided-long-edge"));
        }
    }

    LateSource source{"printer", log};
};

TEST_F(PrintZpifDataSourceTest, TheDebugNames) {
    EXPECT_EQ(std::u16string(PrintZpifDataSource::GetDumpDisplayString(2)), u"PZVE_TRUE");
    EXPECT_EQ(std::u16string(PrintZpifDataSource::GetDumpDisplayString(9)), u"UNKNOWN!");
}

TEST_F(PrintZpifDataSourceTest, AListedFeatureInUseTurnsTheTicketOnAndTheDefaultIsOff) {
    Declare(true, {u"sides"});
    Populate();
    EXPECT_EQ(Default(), PrintZpifDataSource::PZVE_FALSE);
    Use(u"sides", true);
    EXPECT_TRUE(Ticket());
    Use(u"sides", false);
    EXPECT_FALSE(Ticket());
}

TEST_F(PrintZpifDataSourceTest, SupportBeforeTheListGivesTrueUntilTheListArrives) {
    Declare(true, {});
    int meanwhile = 0;
    source.afterIntegration = [&] {
        meanwhile = Default();
        Supports(Caps(), P({u"zdrv-print-zpif"}), {u"sides"});
    };
    Populate();
    EXPECT_EQ(meanwhile, PrintZpifDataSource::PZVE_TRUE);
    EXPECT_EQ(Default(), PrintZpifDataSource::PZVE_FALSE);
    Use(u"sides", true);
    EXPECT_TRUE(Ticket());
}

TEST_F(PrintZpifDataSourceTest, TheListBeforeSupportAddsTheRowsWhenTheSwitchBecomesSupported) {
    Declare(false, {u"job-account-type"});
    int meanwhile = 0;
    source.afterIntegration = [&] {
        meanwhile = Default();
        Supports(Caps(), FeatureIdWithContext(), {u"zdrv-print-zpif"});
    };
    Populate();
    EXPECT_EQ(meanwhile, PrintZpifDataSource::PZVE_UNSPECIFIED) << "the job does not list the switch";
    EXPECT_EQ(Default(), PrintZpifDataSource::PZVE_FALSE);
    Use(u"job-account-type", true);
    EXPECT_TRUE(Ticket());
}

TEST_F(PrintZpifDataSourceTest, WithoutJobLevelSupportTheDefaultStaysUnspecifiedAndNoRowIsMade) {
    Declare(false, {u"job-account-type"});
    source.afterIntegration = [&] { Supports(Caps(), P({u"zdrv-print-zpif"}), {u"sides"}); };
    Populate();
    EXPECT_EQ(Default(), PrintZpifDataSource::PZVE_UNSPECIFIED);
    Use(u"job-account-type", true);
    Use(u"sides", true);
    EXPECT_FALSE(Ticket());
}

// The list grows from {job-account-type} to {job-account-type, sides}
// before the engines start: with the account type in use and sides not, the
// ticket ends on (the one closing row is the one over both features, as
// when both came in one list).
TEST_F(PrintZpifDataSourceTest, AfterTheListGrewOneUsedFeatureStillTurnsTheTicketOn) {
    Declare(true, {u"job-account-type"});
    source.afterIntegration = [&] { Supports(Caps(), P({u"zdrv-print-zpif"}), {u"sides"}); };
    Populate();
    Use(u"sides", false);
    Use(u"job-account-type", true);
    EXPECT_TRUE(Ticket());
    Use(u"job-account-type", false);
    Use(u"sides", true);
    EXPECT_TRUE(Ticket());
    Use(u"sides", false);
    EXPECT_FALSE(Ticket()) << "neither in use";
}

// A set of collections gets no row; with nothing else listed there is no
// closing row either, so the switch keeps whatever it is given.
TEST_F(PrintZpifDataSourceTest, ASetOfCollectionsAloneMakesNoRow) {
    Declare(true, {u"image-overlay-database"});
    Populate();
    EXPECT_EQ(Default(), PrintZpifDataSource::PZVE_FALSE);
    M().GetBooleanFeature(P({u"zdrv-print-zpif"})).SetValue(true);
    Use(u"job-account-type", false);
    EXPECT_TRUE(Ticket());
}

}  // namespace

}  // namespace print_zpif_data_source_test
