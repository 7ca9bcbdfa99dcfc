// The Vantra and colour-UI device rule rows on a seeded queue populated
// through its device interface: the rows it hands over are the generator's
// for the queue's facts, and the rows act on the data model as the tables
// mean them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "tests/kqcore/DeviceRuleQueue.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace vantra_end_to_end_test {

namespace {

using kqrules::At;
using kqrules::Narrow;
using kqrules::Path;

// A path of keywords, with list item ITEM of its first feature when ITEM >= 0.
FeatureIdWithContext In(std::initializer_list<const char*> keywords, int item = -1) {
    std::vector<int> path = Path(keywords);
    if (item >= 0) path.insert(path.begin() + 1, -(item + 1));
    return At(path);
}

ValueId Value(const FeatureIdWithContext& path, const char* keyword) {
    return ValueId(path.GetFeatureId(), CZString(keyword));
}

const std::vector<const char*> kTrays = {"tray-1", "tray-2", "tray-3", "tray-4", "tray-5"};

// The features the behaviours below use, each with its values and start
// value ("" leaves it unspecified), beside what the device interface
// declares: the trays of the job and the covers, the page exceptions with
// their sizes and sides, the colour adjustments and the separator page.
struct Offered {
    std::initializer_list<const char*> path;
    std::vector<const char*> values;
    const char* start;
};

void Offer(SourceDataIntegratorInterfaces& integrators) {
    const std::vector<const char*> sizes = {"na-letter", "na-number-10-envelope", "iso-c5-envelope-c5"};
    const std::vector<const char*> sides = {"one-sided", "two-sided-long-edge"};
    const std::vector<const char*> colour = {"automatic", "vivid-rgb", "none", "monochrome-grayscale", "vivid-color",
                         "zdrv-custom-color-correction"};
    const Offered offered[] = {
        {{"zdrv-device-optional-trays"},
         {"optional-trays-no-extra-trays", "optional-trays-1-extra-paper-trays", "optional-trays-2-extra-paper-trays"},
         "optional-trays-2-extra-paper-trays"},
        {{"media-col", "input-tray"}, kTrays, "tray-4"},
        {{"cover-front", "media-col", "input-tray"}, kTrays, "tray-3"},
        {{"cover-back", "media-col", "input-tray"}, kTrays, "tray-4"},
        {{"sides"}, sides, "two-sided-long-edge"},
        {{"media-col", "zdrv-media-size-option"}, sizes, ""},
        {{"page-overrides", "sides"}, sides, ""},
        {{"page-overrides", "media-col", "zdrv-media-size-option"}, sizes, ""},
        {{"page-overrides", "zdrv-effective-col", "media-col", "zdrv-media-size-option"}, sizes, ""},
        {{"color-adjustment-set"}, colour, "automatic"},
        {{"zdrv-color-output-correction"}, colour, "automatic"},
        {{"zdrv-black-configuration"}, {"use-rgb-color-settings", "use-gray-settings"}, "use-rgb-color-settings"},
        {{"undefined-source-gray-text"}, {"srgb", "monochrome-grayscale-graphics"}, ""},
        {{"zdrv-separator-col", "zdrv-vantra-separator"},
         {"separator-end-of-job", "separator-end-of-set", "separator-end-of-page"}, ""},
        {{"job-sheets-col", "job-sheets"}, {"none", "job-end-sheet"}, ""},
    };
    ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
    for (const Offered& feature : offered) {
        std::vector<int> path = Path(feature.path), parent;
        for (int entry : path) {
            caps.AddSupportedFeatures(At(parent), {FeatureId(static_cast<DataModelIds::tagFeatureEnum>(entry))}, true);
            parent.push_back(entry);
        }
        const FeatureIdWithContext at = At(path);
        std::vector<ValueId> values;
        for (const char* value : feature.values) values.push_back(Value(at, value));
        caps.SetSupportedValues(at, values, false);
        if (*feature.start) integrators.GetDefaultSettings().GetOptionFeature(at).SetValue(Value(at, feature.start));
    }
    // An exception page's effective size is required, as the media handler
    // makes the job's: an effective media collection without members counts
    // as unspecified, and nothing could then take the page's size into it.
    caps.AddRequiredFeature(In({"page-overrides", "zdrv-effective-col", "media-col"}),
                            FeatureId(CZString(u"zdrv-media-size-option")), true);
}

// "XFKY" of the Quenta family, HP-GL/2, colour, `zdrv-print-zpif` supported
// and `undefined-source-rgb-text` not required: the common, Vantra (with its
// colour-option, output-destination and separator tables) and colour-UI
// rows, table 4 with the XFKY rows 37 and 38.
TEST(VantraEndToEndTest, TheXfkyQueueGetsTheGeneratorsRows) {
    kqrules::BareDeviceRuleQueue queue("XFKY", Offer);
    queue.ExpectTheGeneratorsRows();
}

// Vantra rows 30 and 31 (gate "engine") are handed over only while the data
// model's integrator answers that the second-generation engine takes the
// rows: the XFKY queue whose capabilities support
// `zdrv-use-1st-gen-constraint-engine` (case XFKY-first) is asked and leaves
// them out, its first-generation engine in charge; the plain XFKY queue gets
// them, its second-generation engine in charge.
TEST(VantraEndToEndTest, RowsThirtyAndThirtyOneFollowTheEngineTheCapabilitiesChoose) {
    auto has = [](const std::vector<std::string>& trace, const std::string& row) {
        return std::find(trace.begin(), trace.end(), row) != trace.end();
    };
    kqrules::BareDeviceRuleQueue first("XFKY-first", Offer);
    first.ExpectTheGeneratorsRows();
    EXPECT_FALSE(first.Model().GetConstraintsIntegrator().IsMkIIEngineInUse());
    EXPECT_FALSE(first.Device().IsMkIIEngineInUse()) << "the device interface answers what its integrator answers";
    EXPECT_FALSE(has(first.trace, "AddVantraConstraints 30"));
    EXPECT_FALSE(has(first.trace, "AddVantraConstraints 31"));
    EXPECT_NE(first.Model().GetStateInfoManagerPtr(), first.Engine().GetStateInfoManager().get())
        << "the first generation's states";

    kqrules::BareDeviceRuleQueue second("XFKY", Offer);
    EXPECT_TRUE(second.Model().GetConstraintsIntegrator().IsMkIIEngineInUse());
    EXPECT_TRUE(second.Device().IsMkIIEngineInUse());
    EXPECT_TRUE(has(second.trace, "AddVantraConstraints 30"));
    EXPECT_TRUE(has(second.trace, "AddVantraConstraints 31"));
    EXPECT_EQ(second.Model().GetStateInfoManagerPtr(), second.Engine().GetStateInfoManager().get())
        << "the second generation's states";
    EXPECT_EQ(first.trace.size() + 2, second.trace.size()) << "the two rows are all that differs";
}

// The values of PATH that the state-information manager shows disabled, and
// the info-button text it gives for them.
struct Disabled {
    std::vector<std::string> values;
    std::string info;
};

Disabled DisabledOf(kqrules::DeviceRuleQueue& queue, const FeatureIdWithContext& path,
                    const std::vector<const char*>& values) {
    std::vector<ValueId> ids;
    for (const char* value : values) ids.push_back(Value(path, value));
    std::vector<InterpretedState> states;
    CZString info, cbr;
    queue.States().GetOptionInterpretedStates(path, ids, states, true, &info, &cbr);
    Disabled out{{}, Narrow(info)};
    for (std::size_t i = 0; i < states.size() && i < ids.size(); ++i)
        if (states[i].IsDisabled()) out.values.push_back(values[i]);
    return out;
}

// On the populated XFKY queue, as the user sets them through the model:
// the tray option takes trays 3 to 5 from the job and the covers (Vantra
// row 57); an envelope on an exception page makes that page one-sided,
// with its text (row 76); the separator at the end of the job asks for an
// end sheet (separator row 3); the gray settings prefer srgb for the gray
// text (colour-UI table 4 row 37); the monochrome adjustment set leaves the
// output correction only monochrome greyscale (table 1 row 6).
TEST(VantraEndToEndTest, TheXfkyRulesActOnTheModel) {
    kqrules::BareDeviceRuleQueue queue("XFKY", Offer);

    const FeatureIdWithContext optionalTrays = In({"zdrv-device-optional-trays"});
    const FeatureIdWithContext inputTrays[] = {In({"media-col", "input-tray"}),
                                               In({"cover-front", "media-col", "input-tray"}),
                                               In({"cover-back", "media-col", "input-tray"})};
    EXPECT_EQ(queue.Option(inputTrays[0]), "tray-4");
    EXPECT_EQ(queue.Option(inputTrays[1]), "tray-3");
    EXPECT_EQ(queue.Option(inputTrays[2]), "tray-4");
    queue.Set(optionalTrays, "optional-trays-no-extra-trays");
    for (const FeatureIdWithContext& tray : inputTrays) {
        const std::string now = queue.Option(tray);
        EXPECT_TRUE(now != "tray-3" && now != "tray-4" && now != "tray-5") << now;
        EXPECT_EQ(DisabledOf(queue, tray, kTrays).values, (std::vector<std::string>{"tray-3", "tray-4", "tray-5"}));
    }

    // Two exception pages, each printed on both sides at first.
    const FeatureIdWithContext exceptions = In({"page-overrides"});
    const FeatureId sidesFeature(CZString(u"sides"));
    for (int created = 0; created < 2; ++created)
        queue.Services().GetListOfValues(exceptions).CreateListOfFeatures().GetOptionFeature(sidesFeature).SetValue(
            ValueId(sidesFeature, CZString(u"two-sided-long-edge")));
    ASSERT_EQ(queue.Services().GetListOfValues(exceptions).GetNumItems(), 2u);
    for (int item : {0, 1}) {
        SCOPED_TRACE("exception item " + std::to_string(item));
        const FeatureIdWithContext sides = In({"page-overrides", "sides"}, item);
        EXPECT_EQ(queue.Option(sides), "two-sided-long-edge");
        queue.Set(In({"page-overrides", "media-col", "zdrv-media-size-option"}, item), "iso-c5-envelope-c5");
        EXPECT_EQ(queue.Option(In({"page-overrides", "zdrv-effective-col", "media-col", "zdrv-media-size-option"}, item)),
                  "iso-c5-envelope-c5");
        EXPECT_EQ(queue.Option(sides), "one-sided");
        const Disabled two = DisabledOf(queue, sides, {"one-sided", "two-sided-long-edge"});
        EXPECT_EQ(two.values, std::vector<std::string>{"two-sided-long-edge"});
        EXPECT_EQ(two.info, Narrow(TextResourceLoader::LoadStringW(1639)));
        EXPECT_EQ(two.info, "Envelopes can only be printed on one side.");
    }
    EXPECT_EQ(queue.Option(In({"sides"})), "two-sided-long-edge") << "the job's own size is no envelope";

    const FeatureIdWithContext jobSheets = In({"job-sheets-col", "job-sheets"});
    EXPECT_NE(queue.Option(jobSheets), "job-end-sheet");
    queue.Set(In({"zdrv-separator-col", "zdrv-vantra-separator"}), "separator-end-of-job");
    EXPECT_EQ(queue.Option(jobSheets), "job-end-sheet");

    const FeatureIdWithContext correction = In({"zdrv-color-output-correction"});
    const FeatureIdWithContext grayText = In({"undefined-source-gray-text"});
    queue.Set(correction, "zdrv-custom-color-correction");
    queue.Set(grayText, "monochrome-grayscale-graphics");
    EXPECT_EQ(queue.Option(grayText), "monochrome-grayscale-graphics");
    queue.Set(In({"zdrv-black-configuration"}), "use-gray-settings");
    EXPECT_EQ(queue.Option(grayText), "srgb");

    queue.Set(In({"color-adjustment-set"}), "monochrome-grayscale");
    EXPECT_EQ(queue.Option(correction), "monochrome-grayscale");
    EXPECT_EQ(DisabledOf(queue, correction,
                         {"automatic", "vivid-rgb", "none", "monochrome-grayscale", "vivid-color",
                          "zdrv-custom-color-correction"})
                  .values,
              (std::vector<std::string>{"automatic", "vivid-rgb", "none", "vivid-color", "zdrv-custom-color-correction"}));
}

}  // namespace

}  // namespace vantra_end_to_end_test
