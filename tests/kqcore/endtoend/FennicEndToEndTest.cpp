// The Fennic device rule rows on a seeded "PUKL" queue populated through its
// device interface: the rows it hands over are the generator's for the
// queue's facts, and the main, finishing, tray and envelope rows act on the
// data model as the tables mean them.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "tests/kqcore/DeviceRuleQueue.h"

namespace fennic_end_to_end_test {

using kqrules::At;
using kqrules::Path;

namespace {

typedef std::vector<int> Steps;
typedef std::vector<std::string> Keywords;

Steps Joined(Steps head, const Steps& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}
// TAIL inside item ITEM of the page exceptions.
Steps InException(unsigned item, const Steps& tail) {
    return Joined(Joined(Path({"page-overrides"}), {-static_cast<int>(item) - 1}), tail);
}

FeatureId Feature(const char* keyword) { return FeatureId(CZString(keyword)); }
std::vector<ValueId> Values(const Steps& path, const std::vector<const char*>& keywords) {
    std::vector<ValueId> values;
    for (const char* keyword : keywords) values.emplace_back(At(path).GetFeatureId(), CZString(keyword));
    return values;
}

// Functions, not constants: the keywords resolve in the test's own process.
Steps ExceptionsPath() { return Path({"page-overrides"}); }
Steps InsertsPath() { return Path({"insert-sheet"}); }
Steps SidesPath() { return Path({"sides"}); }
// The media the user chooses (the printer's sizes: every other size option
// takes its values) and the effective media the rows read.
Steps UserSizePath() { return Path({"media-col", "zdrv-media-size-option"}); }
Steps UserTypePath() { return Path({"media-col", "media-type"}); }
Steps TrayPath() { return Path({"media-col", "input-tray"}); }
Steps SizePath() { return Path({"zdrv-effective-col", "media-col", "zdrv-media-size-option"}); }
Steps TypePath() { return Path({"zdrv-effective-col", "media-col", "media-type"}); }

const std::vector<const char*> kTypes = {"stationery",
                                         "stationery-lightweight",
                                         "stationery-reloaded",
                                         "transparency",
                                         "envelope",
                                         "cardstock-lightweight",
                                         "cardstock",
                                         "cardstock-reloaded",
                                         "cardstock-lightweight-reloaded"};
const std::vector<const char*> kTrays = {"automatic", "tray-1", "tray-2", "bypass-tray"};
const std::vector<const char*> kSidesValues = {"one-sided", "two-sided-long-edge", "two-sided-short-edge"};

// What the behaviours change and read: the job's type, copies, collation,
// quality, resolution, sides and selected language; its media (size, type,
// tray) and effective media; the page exceptions with their sides and media;
// the insert sheets with a count. Of these only `media-col`/`media-type` is
// a gate path (of the common table), and it stands in the case's facts.
void Behaviours(SourceDataIntegratorInterfaces& integrators) {
    ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
    const auto features = [&](const Steps& parent, std::initializer_list<const char*> keywords) {
        std::vector<FeatureId> ids;
        for (const char* keyword : keywords) ids.push_back(Feature(keyword));
        caps.AddSupportedFeatures(At(parent), ids, true);
    };
    const auto values = [&](const Steps& path, const std::vector<const char*>& keywords) {
        caps.SetSupportedValues(At(path), Values(path, keywords), true);
    };
    features({}, {"zdrv-job-type", "zdrv-ms-copies", "zdrv-ms-collation", "print-quality-level", "zdrv-ms-resolution",
                  "sides", "zdrv-driver-pdl", "zdrv-effective-col", "media-col", "page-overrides", "insert-sheet"});
    features(Path({"media-col"}), {"zdrv-media-size-option", "media-type", "input-tray"});
    features(Path({"zdrv-effective-col"}), {"media-col"});
    features(Path({"zdrv-effective-col", "media-col"}), {"zdrv-media-size-option", "media-type"});
    features(ExceptionsPath(), {"sides", "media-col", "zdrv-effective-col"});
    features(InException(0, Path({"media-col"})), {"media-type"});
    features(InException(0, Path({"zdrv-effective-col"})), {"media-col"});
    features(InException(0, Path({"zdrv-effective-col", "media-col"})), {"media-type"});
    features(InsertsPath(), {"insert-count"});

    values(Path({"zdrv-job-type"}), {"normal-print", "fax", "save"});
    caps.SetIntRange(At(Path({"zdrv-ms-copies"})), 1, 999);
    caps.SetIntRange(At(Joined(InsertsPath(), Path({"insert-count"}))), 1, 99);
    values(Path({"zdrv-ms-collation"}), {"collated", "uncollated"});
    values(Path({"print-quality-level"}), {"high-speed", "highest-quality", "highest-resolution"});
    values(Path({"zdrv-ms-resolution"}), {"300 x 300 x 3", "600 x 600 x 3", "1200 x 1200 x 3"});
    values(Path({"zdrv-driver-pdl"}), {"pdl-pclxl", "pdl-pcl5"});
    values(SidesPath(), kSidesValues);
    values(InException(0, SidesPath()), kSidesValues);
    values(UserSizePath(), {"na-letter", "iso-a4", "iso-a6", "na-number-10-envelope"});
    for (const Steps& type : {UserTypePath(), TypePath(), InException(0, UserTypePath()), InException(0, TypePath())}) values(type, kTypes);
    values(TrayPath(), kTrays);

    ListOfFeaturesRef defaults = integrators.GetDefaultSettings();
    const auto option = [&](const Steps& path, const char* keyword) {
        defaults.GetOptionFeature(At(path)).SetValue(Values(path, {keyword}).front(), true, false);
    };
    option(Path({"zdrv-job-type"}), "normal-print");
    defaults.GetIntegerFeature(At(Path({"zdrv-ms-copies"}))).SetValue(2);
    option(Path({"zdrv-ms-collation"}), "uncollated");
    option(Path({"print-quality-level"}), "highest-quality");
    option(Path({"zdrv-ms-resolution"}), "600 x 600 x 3");
    option(Path({"zdrv-driver-pdl"}), "pdl-pclxl");
    option(SidesPath(), "two-sided-long-edge");
    option(UserSizePath(), "na-letter");
    option(UserTypePath(), "stationery");
    option(TrayPath(), "automatic");
}

// "PUKL" of the Fennic family with a PCL XL driver and booklet support:
// the common rows, the main table with rows 54 to 56, the installable-option
// and output-destination rows, the PUKL tray table, feed edge 6 and 7, the
// finishing rows over the job and the page exceptions, envelope row 2, row
// 68, the colour-UI tables and rows 69 to 72 and 74 to 79.
TEST(FennicEndToEndTest, ThePuklQueueGetsTheGeneratorsRows) {
    kqrules::BareDeviceRuleQueue queue("PUKL", Behaviours);
    queue.ExpectTheGeneratorsRows();
}

// Main row 1, rows 55 and 54, row 69 on the job's settings.
TEST(FennicEndToEndTest, JobRowsOnThePuklQueue) {
    kqrules::BareDeviceRuleQueue queue("PUKL", Behaviours);
    FeatureServices& services = queue.Services();
    const FeatureIdWithContext collation = At(Path({"zdrv-ms-collation"}));

    // Row 1: one copy of a job that is not a fax is collated; a one-copy fax
    // may stay uncollated.
    EXPECT_EQ(queue.Option(collation), "uncollated") << "two copies";
    services.GetIntegerFeature(At(Path({"zdrv-ms-copies"}))).SetValue(1);
    EXPECT_EQ(queue.Option(collation), "collated");
    queue.Set(At(Path({"zdrv-job-type"})), "fax");
    queue.Set(collation, "uncollated");
    EXPECT_EQ(queue.Option(collation), "uncollated") << "a one-copy fax";

    // Rows 55 and 54: the quality sets the resolution.
    const FeatureIdWithContext resolution = At(Path({"zdrv-ms-resolution"}));
    EXPECT_EQ(queue.Option(resolution), "600 x 600 x 3") << "highest-quality";
    queue.Set(At(Path({"print-quality-level"})), "high-speed");
    EXPECT_EQ(queue.Option(resolution), "300 x 300 x 3");

    // Row 69: PCL 5 selected holds the insert sheets unspecified, a sheet
    // inserted afterwards too.
    const auto insert = [&](int count) {
        ListOfValuesRef inserts = services.GetListOfValues(At(InsertsPath()));
        inserts.CreateListOfFeatures().GetIntegerFeature(Feature("insert-count")).SetValue(count);
        return services.GetListOfValues(At(InsertsPath())).IsSpecified();
    };
    ASSERT_TRUE(insert(2)) << "an insert sheet under PCL XL";
    queue.Set(At(Path({"zdrv-driver-pdl"})), "pdl-pcl5");
    EXPECT_FALSE(services.GetListOfValues(At(InsertsPath())).IsSpecified());
    EXPECT_FALSE(insert(3)) << "a new insert sheet under PCL 5";
}

// Finishing row 1: two exception pages on plain paper, printed two-sided;
// reloaded stationery on the second makes that page one-sided, with the
// row's text, and leaves the other page and the job as they are; then on
// the first.
TEST(FennicEndToEndTest, ReloadedPaperOnAnExceptionPageIsOneSided) {
    kqrules::BareDeviceRuleQueue queue("PUKL", Behaviours);
    ListOfValuesRef exceptions = queue.Services().GetListOfValues(At(ExceptionsPath()));
    const ValueId stationery = Values(UserTypePath(), {"stationery"})[0];
    for (int i = 0; i < 2; ++i) exceptions.CreateListOfFeatures().GetOptionFeature(At(UserTypePath())).SetValue(stationery);
    for (unsigned item : {0u, 1u}) queue.Set(At(InException(item, SidesPath())), "two-sided-short-edge");

    queue.Set(At(InException(1, UserTypePath())), "stationery-reloaded");
    ASSERT_EQ(queue.Option(At(InException(1, TypePath()))), "stationery-reloaded") << "the effective type";
    EXPECT_EQ(queue.Option(At(InException(1, SidesPath()))), "one-sided");
    const kqrules::OptionStates sides = queue.States(At(InException(1, SidesPath())), kSidesValues);
    EXPECT_EQ(sides.disabled, (Keywords{"two-sided-long-edge", "two-sided-short-edge"}));
    EXPECT_EQ(sides.info, "Reloaded paper can only be printed on one side.");
    EXPECT_EQ(queue.Option(At(InException(0, SidesPath()))), "two-sided-short-edge") << "the other page";
    EXPECT_EQ(queue.States(At(InException(0, SidesPath())), kSidesValues).disabled, Keywords{});
    EXPECT_EQ(queue.Option(At(SidesPath())), "two-sided-long-edge") << "the job";

    // The first page as well.
    queue.Set(At(InException(0, UserTypePath())), "stationery-reloaded");
    EXPECT_EQ(queue.Option(At(InException(0, SidesPath()))), "one-sided");
    EXPECT_EQ(queue.States(At(InException(0, SidesPath())), kSidesValues).disabled, sides.disabled);
    EXPECT_EQ(queue.Option(At(SidesPath())), "two-sided-long-edge") << "the job";
}

// PUKL tray row 1 (and row 2): A6 comes from neither tray 1 nor tray 2,
// and the job's tray gives way; envelope row 2: an envelope size leaves the
// job's effective media only unspecified, envelope and the four cardstocks.
TEST(FennicEndToEndTest, SizesLimitTraysAndMediaTypes) {
    kqrules::BareDeviceRuleQueue queue("PUKL", Behaviours);
    queue.Set(At(TrayPath()), "tray-1");
    EXPECT_EQ(queue.States(At(TrayPath()), kTrays).disabled, Keywords{}) << "letter";
    queue.Set(At(UserSizePath()), "iso-a6");
    ASSERT_EQ(queue.Option(At(SizePath())), "iso-a6") << "the effective size";
    EXPECT_EQ(queue.States(At(TrayPath()), kTrays).disabled, (Keywords{"tray-1", "tray-2"}));
    EXPECT_NE(queue.Option(At(TrayPath())), "tray-1");

    EXPECT_EQ(queue.States(At(TypePath()), kTypes).disabled, Keywords{}) << "A6";
    queue.Set(At(UserSizePath()), "na-number-10-envelope");
    ASSERT_EQ(queue.Option(At(SizePath())), "na-number-10-envelope") << "the effective size";
    EXPECT_EQ(queue.States(At(TypePath()), kTypes).disabled,
              (Keywords{"stationery", "stationery-lightweight", "stationery-reloaded", "transparency"}));
    EXPECT_FALSE(queue.States().GetUnspecifiedInterpretedState(At(TypePath()))->IsDisabled()) << "unspecified";
}

}  // namespace

}  // namespace fennic_end_to_end_test
