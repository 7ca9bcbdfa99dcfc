// The Caldris device rule rows on a seeded "VSJG" queue populated through its
// device interface: the rows it hands over are the generator's for the
// queue's facts, and the rows act on the data model as the tables mean them.
#include <gtest/gtest.h>

#include "constraintengine/rules/features/InterpretedState.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "tests/kqcore/DeviceRuleQueue.h"

namespace caldris_end_to_end_test {

using kqrules::At;
using kqrules::Values;
using kqrules::Features;
using kqrules::Narrow;
using kqrules::OptionStates;
using kqrules::Path;

namespace {

FeatureIdWithContext Top(const char* feature) { return At(Path({feature})); }

const std::vector<const char*> kJobTypes = {"normal-print",         "secure-print", "personal-print",
                                            "personal-saved-print", "proof-print",  "delayed-print",
                                            "saved-print"};
const std::vector<const char*> kSides = {"one-sided", "two-sided-long-edge", "two-sided-short-edge"};
const std::vector<const char*> kTrays = {"tray-1", "tray-2", "tray-5"};
const std::vector<const char*> kCoverTypes = {"print-none", "print-front", "print-both"};

// The features the behaviours below change and read, none a gate's path
// beyond the case's own. The job types follow the job features: a saved job
// is a "saved-print" job with a save location, else "personal-saved-print".
kqrules::DeviceRuleQueue::Capabilities Behaviours(bool saveLocation) {
    return [saveLocation](SourceDataIntegratorInterfaces& integrators) {
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        caps.AddSupportedFeatures(FeatureIdWithContext(),
                                  Features({"sides", "zdrv-device-optional-hard-drive",
                                            "zdrv-device-optional-job-storage", "job-password", "proof-print",
                                            "job-hold-until-time", "job-hold-until", "job-save-disposition",
                                            "media-col", "cover-front"}),
                                  true);
        if (saveLocation) {
            caps.AddSupportedFeatures(Top("job-save-disposition"), Features({"save-info"}), true);
            caps.AddSupportedFeatures(At(Path({"job-save-disposition", "save-info"})), Features({"save-location"}),
                                      true);
        }
        caps.AddSupportedFeatures(Top("media-col"), Features({"zdrv-media-size-option", "input-tray", "media-type"}),
                                  true);
        caps.AddSupportedFeatures(Top("cover-front"), Features({"media", "cover-type"}), true);
        const auto values = [&](std::initializer_list<const char*> path, const std::vector<const char*>& keywords) {
            caps.SetSupportedValues(At(Path(path)), Values(*(path.end() - 1), keywords), false);
        };
        values({"job-hold-until"}, {"personal-release"});
        values({"sides"}, kSides);
        values({"zdrv-device-optional-hard-drive"},
               {"optional-hard-drive-installed", "optional-hard-drive-not-installed"});
        values({"zdrv-device-optional-job-storage"},
               {"optional-job-storage-installed", "optional-job-storage-not-installed"});
        values({"media-col", "zdrv-media-size-option"}, {"iso-a4", "iso-a6", "na-letter"});
        values({"media-col", "input-tray"}, kTrays);
        values({"media-col", "media-type"}, {"stationery", "envelope"});
        values({"cover-front", "media"}, {"stationery", "envelope"});
        values({"cover-front", "cover-type"}, kCoverTypes);
    };
}

OptionStates States(kqrules::DeviceRuleQueue& queue, std::initializer_list<const char*> path,
                    const std::vector<const char*>& keywords) {
    return queue.States(At(Path(path)), keywords);
}

typedef std::vector<std::string> Keywords;

// "VSJG" of the Caldris family, PCL XL: the common rows, entry rows 1-5, the
// advanced rows, the colour options with the colour-UI tables, rows 6 and
// 8-10, envelope usability, the VSJG installable options and the
// dispatcher's rows, resolution, the VSJG tray, output-destination and
// finishing tables, rows 11-14; whatever the features the behaviours add.
TEST(CaldrisEndToEndTest, TheVsjgQueueGetsTheGeneratorsRows) {
    kqrules::BareDeviceRuleQueue queue("VSJG", Behaviours(false));
    queue.ExpectTheGeneratorsRows();
}

// A family key that names no family reads as Caldris: the same rows.
TEST(CaldrisEndToEndTest, AQueueOfNoKnownFamilyRunsTheCaldrisEntry) {
    kqrules::BareDeviceRuleQueue queue("VSJG", nullptr, "Q");
    queue.ExpectTheGeneratorsRows();
}

// VSJG tray row 1: a size outside 182-432 by 139.7-297 mm takes trays 1
// and 2 away, and the job's tray with them; A6 is inside tray 5's range.
TEST(CaldrisEndToEndTest, AnA6JobLosesTraysOneAndTwo) {
    kqrules::BareDeviceRuleQueue queue("VSJG", Behaviours(false));
    const FeatureIdWithContext size = At(Path({"media-col", "zdrv-media-size-option"}));
    const FeatureIdWithContext tray = At(Path({"media-col", "input-tray"}));
    queue.Set(size, "iso-a4");
    queue.Set(tray, "tray-1");
    EXPECT_EQ(States(queue, {"media-col", "input-tray"}, kTrays).disabled, Keywords{});
    EXPECT_EQ(queue.Option(tray), "tray-1");

    queue.Set(size, "iso-a6");
    EXPECT_EQ(queue.Option(At(Path({"zdrv-effective-col", "media-col", "zdrv-media-size-option"}))), "iso-a6");
    EXPECT_EQ(States(queue, {"media-col", "input-tray"}, kTrays).disabled, (Keywords{"tray-1", "tray-2"}));
    EXPECT_NE(queue.Option(tray), "tray-1");
    EXPECT_NE(queue.Option(tray), "tray-2");
}

// Entry row 13 (without the hard drive) and the dispatcher's row 1 (without
// job storage) take job types away, and the job's type with them. Each queue
// supports one of the two saved job types; the other is not shown disabled.
TEST(CaldrisEndToEndTest, WithoutTheOptionTheStoredJobTypesAreGone) {
    const struct {
        bool saveLocation;
        const char* option;
        const char* installed;
        const char* notInstalled;
        const char* jobType;
        Keywords gone;
    } cases[] = {
        {false, "zdrv-device-optional-hard-drive", "optional-hard-drive-installed",
         "optional-hard-drive-not-installed", "secure-print",
         {"secure-print", "personal-print", "personal-saved-print", "proof-print", "delayed-print"}},
        {true, "zdrv-device-optional-job-storage", "optional-job-storage-installed",
         "optional-job-storage-not-installed", "saved-print", {"saved-print"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        kqrules::BareDeviceRuleQueue queue("VSJG", Behaviours(c.saveLocation));
        queue.Set(Top(c.option), c.installed);
        queue.Set(Top("zdrv-job-type"), c.jobType);
        EXPECT_EQ(States(queue, {"zdrv-job-type"}, kJobTypes).disabled, Keywords{});
        EXPECT_EQ(queue.Option(Top("zdrv-job-type")), c.jobType);

        queue.Set(Top(c.option), c.notInstalled);
        EXPECT_EQ(States(queue, {"zdrv-job-type"}, kJobTypes).disabled, c.gone);
        EXPECT_EQ(queue.Option(Top("zdrv-job-type")), "normal-print");
    }
}

// VSJG finishing row 45.
TEST(CaldrisEndToEndTest, AnEnvelopeJobIsOneSided) {
    kqrules::BareDeviceRuleQueue queue("VSJG", Behaviours(false));
    queue.Set(At(Path({"media-col", "zdrv-media-size-option"})), "iso-a4");
    queue.Set(At(Path({"media-col", "media-type"})), "stationery");
    queue.Set(Top("sides"), "two-sided-long-edge");
    EXPECT_EQ(States(queue, {"sides"}, kSides).disabled, Keywords{});

    queue.Set(At(Path({"media-col", "media-type"})), "envelope");
    EXPECT_EQ(queue.Option(At(Path({"zdrv-effective-col", "media-col", "media-type"}))), "envelope");
    EXPECT_EQ(queue.Option(Top("sides")), "one-sided");
    const OptionStates sides = States(queue, {"sides"}, kSides);
    EXPECT_EQ(sides.disabled, (Keywords{"two-sided-long-edge", "two-sided-short-edge"}));
    const CZString text = TextResourceLoader::LoadStringW(1639);
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(sides.info, Narrow(text));
}

// Entry row 5; the job's A4 lets covers name their media (VSJG tray row 10).
TEST(CaldrisEndToEndTest, ACoverWithItsMediaSetPrintsNothing) {
    kqrules::BareDeviceRuleQueue queue("VSJG", Behaviours(false));
    const FeatureIdWithContext coverType = At(Path({"cover-front", "cover-type"}));
    const FeatureIdWithContext media = At(Path({"cover-front", "media"}));
    queue.Set(At(Path({"media-col", "zdrv-media-size-option"})), "iso-a4");
    queue.Set(coverType, "print-front");
    EXPECT_EQ(States(queue, {"cover-front", "cover-type"}, kCoverTypes).disabled, Keywords{});
    EXPECT_EQ(queue.Option(coverType), "print-front");

    queue.Set(media, "stationery");
    EXPECT_EQ(queue.Option(media), "stationery");
    EXPECT_EQ(queue.Option(coverType), "print-none");
    EXPECT_EQ(States(queue, {"cover-front", "cover-type"}, kCoverTypes).disabled,
              (Keywords{"print-front", "print-both"}));
}

}  // namespace

}  // namespace caldris_end_to_end_test
