// The common device rule rows on a seeded queue populated through its device
// interface: the rows it hands over are the generator's for the queue's
// facts, and the rows act on the data model as the tables mean them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "tests/kqcore/DeviceRuleQueue.h"

namespace device_rules_end_to_end_test {

using kqrules::At;
using kqrules::Values;
using kqrules::Narrow;
using kqrules::Path;

namespace {

FeatureIdWithContext Top(const char* feature) { return At(Path({feature})); }

// The features the behaviours below change and read, with their values, on
// the job, in the job's effective media and in the page exceptions. None is
// a gate's path beyond the case's own.
void Behaviours(SourceDataIntegratorInterfaces& integrators) {
    ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
    auto features = [](std::initializer_list<const char*> names) {
        std::vector<FeatureId> out;
        for (const char* name : names) out.emplace_back(CZString(name));
        return out;
    };
    caps.AddSupportedFeatures(FeatureIdWithContext(),
                              features({"zdrv-job-type", "sides", "sheet-collate", "zdrv-collation-selection",
                                        "job-save-disposition", "zdrv-ms-color-mode", "page-overrides", "media-col"}),
                              true);
    // A saved job goes to a mailbox: the job type "save".
    caps.AddSupportedFeatures(Top("job-save-disposition"), features({"save-disposition", "save-info"}), true);
    caps.AddSupportedFeatures(At(Path({"job-save-disposition", "save-info"})),
                              features({"save-location-mailbox-number"}), true);
    caps.AddSupportedFeatures(Top("page-overrides"), features({"color-effects-type"}), true);
    caps.AddSupportedFeatures(Top("media-col"), features({"media-type"}), true);
    caps.SetSupportedValues(Top("zdrv-send-zelor-job-ticket"), Values("zdrv-send-zelor-job-ticket", {"On", "Off"}), false);
    caps.SetSupportedValues(Top("zdrv-job-type"), Values("zdrv-job-type", {"normal-print", "save", "print-and-save"}),
                            false);
    caps.SetSupportedValues(Top("sides"), Values("sides", {"one-sided", "two-sided-long-edge", "two-sided-short-edge"}),
                            false);
    caps.SetSupportedValues(Top("sheet-collate"), Values("sheet-collate", {"collated", "uncollated"}), false);
    caps.SetSupportedValues(Top("zdrv-collation-selection"),
                            Values("zdrv-collation-selection", {"selected-application-collation",
                                                                "selected-printer-default", "selected-collated",
                                                                "selected-uncollated"}),
                            false);
    caps.SetSupportedValues(At(Path({"job-save-disposition", "save-disposition"})),
                            Values("save-disposition", {"none", "save-only", "print-save"}), false);
    for (const FeatureIdWithContext& colour :
         {Top("color-effects-type"), At(Path({"page-overrides", "color-effects-type"})), Top("zdrv-ms-color-mode")})
        caps.SetSupportedValues(colour, Values(colour.GetFeatureId() == Top("zdrv-ms-color-mode").GetFeatureId()
                                                   ? "zdrv-ms-color-mode"
                                                   : "color-effects-type",
                                               {"color", "monochrome-grayscale"}),
                                false);
    caps.SetSupportedValues(At(Path({"media-col", "media-type"})), Values("media-type", {"stationery", "labels"}),
                            false);
    ListOfFeaturesRef defaults = integrators.GetDefaultSettings();
    defaults.GetOptionFeature(FeatureId(CZString(u"zdrv-send-zelor-job-ticket"))).SetValue(
        Values("zdrv-send-zelor-job-ticket", {"On"})[0], true, false);
    defaults.GetOptionFeature(FeatureId(CZString(u"zdrv-job-type"))).SetValue(
        Values("zdrv-job-type", {"normal-print"})[0], true, false);
    defaults.GetOptionFeature(FeatureId(CZString(u"sides"))).SetValue(
        Values("sides", {"two-sided-long-edge"})[0], true, false);
}

// "OBYC" of the Quenta family, PostScript, "ZCPT_SUPPORT" 1.0, an "AUTO"
// mapping and the job-ticket switch: the common, colour, Vantra, colour-UI
// and universal rows, whatever the features the behaviours add.
TEST(DeviceRulesEndToEndTest, TheUniversalQueueGetsTheGeneratorsRows) {
    kqrules::DeviceRuleQueue queue("OBYC", Behaviours);
    queue.ExpectTheGeneratorsRows();
}

// Common row 3 and print-ticket row 19: the job type follows the job-ticket
// switch and decides the save disposition.
TEST(DeviceRulesEndToEndTest, TheJobTicketSwitchAndTheJobType) {
    kqrules::DeviceRuleQueue queue("OBYC", Behaviours);
    const FeatureIdWithContext disposition = At(Path({"job-save-disposition", "save-disposition"}));
    queue.Set(Top("zdrv-job-type"), "save");
    EXPECT_EQ(queue.Option(disposition), "save-only") << "print-ticket row 19";
    EXPECT_FALSE(queue.States().GetInterpretedState(Top("zdrv-job-type"))->IsDisabled());

    queue.Set(Top("zdrv-send-zelor-job-ticket"), "Off");
    const std::shared_ptr<InterpretedState> jobType = queue.States().GetInterpretedState(Top("zdrv-job-type"));
    EXPECT_TRUE(jobType->IsDisabled()) << "common row 3";
    EXPECT_TRUE(jobType->IsCleared());
    const CZString text = TextResourceLoader::LoadStringW(15030);
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(Narrow(jobType->GetInfoBtnMsg()), Narrow(text));
}

// The supported values of PATH on the queue, by keyword.
std::vector<std::string> SupportedValues(kqrules::DeviceRuleQueue& queue, const FeatureIdWithContext& path) {
    std::vector<ValueId> supported;
    queue.Model().GetCapabilitiesManager().GetSupportedValues(path, supported);
    std::vector<std::string> keywords;
    for (const ValueId& value : supported) keywords.push_back(Narrow(value.GetValueName()));
    std::sort(keywords.begin(), keywords.end());
    return keywords;
}

// The queue's capability document (its family's printer: the media
// collection's type, trays and sizes) gives the collections the pages and
// the rule tables read, with no other source declaring them.
TEST(DeviceRulesEndToEndTest, TheFamilysDocumentGivesTheQueuesCollections) {
    const struct {
        std::initializer_list<const char*> path;
        std::vector<const char*> values;
    } cases[] = {
        {{"media-col", "media-type"}, {"stationery", "labels"}},
        {{"media-col", "input-tray"}, {"automatic", "tray-1", "tray-4", "bypass-tray"}},
        {{"media-col", "zdrv-media-size-option"}, {"na-letter", "iso-a4"}},
        {{"sides"}, {"one-sided", "two-sided-long-edge", "two-sided-short-edge"}},
        {{"output-bin"}, {"automatic", "right-middle"}},
    };
    kqrules::DeviceRuleQueue queue("OBYC");
    for (const auto& c : cases) {
        SCOPED_TRACE(*(c.path.end() - 1));
        const FeatureIdWithContext path = At(Path(c.path));
        EXPECT_TRUE(queue.Services().IsFeatureSupported(path, false));
        const std::vector<std::string> supported = SupportedValues(queue, path);
        for (const char* value : c.values)
            EXPECT_NE(std::find(supported.begin(), supported.end(), value), supported.end()) << value;
    }
}

// A printer whose capability document offers less than its family's product
// table: the queue's media collection holds what the document gives, though
// the source before the device interface declared the table's type, trays
// and sizes.
TEST(DeviceRulesEndToEndTest, ACapabilityDocumentThatOffersLessNarrowsTheQueuesCollections) {
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<zcap version=\"2.0\" cpss-version=\"2.05\" xml:lang=\"en-US\"><capabilities-attributes>"
        "<job-creation-attributes-supported syntax=\"1setOf\"><value syntax=\"keyword\">media-col</value>"
        "</job-creation-attributes-supported>"
        "<media-col-supported syntax=\"1setOf\"><value syntax=\"keyword\">input-tray</value>"
        "<value syntax=\"keyword\">zdrv-media-size-option</value></media-col-supported>"
        "<media-col syntax=\"collection\">"
        "<input-tray-supported syntax=\"1setOf\"><value syntax=\"keyword\">automatic</value>"
        "<value syntax=\"keyword\">tray-1</value></input-tray-supported>"
        "<zdrv-media-size-option-supported syntax=\"1setOf\"><value syntax=\"keyword\">na-letter</value>"
        "</zdrv-media-size-option-supported></media-col></capabilities-attributes></zcap>\r\n";
    const auto tableCollections = [](SourceDataIntegratorInterfaces& integrators) {
        Behaviours(integrators);
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        caps.AddSupportedFeatures(Top("media-col"),
                                  {FeatureId(CZString(u"input-tray")), FeatureId(CZString(u"zdrv-media-size-option"))},
                                  true);
        caps.SetSupportedValues(At(Path({"media-col", "input-tray"})),
                                Values("input-tray", {"automatic", "tray-1", "tray-4", "bypass-tray"}), false);
        caps.SetSupportedValues(At(Path({"media-col", "zdrv-media-size-option"})),
                                Values("zdrv-media-size-option", {"na-letter", "iso-a4"}), false);
    };
    kqrules::DeviceRuleQueue queue("OBYC", tableCollections, std::string(), nullptr, kqrules::kFamilyProduct,
                                   document);
    const struct {
        std::initializer_list<const char*> path;
        std::vector<const char*> kept;  // the document's
        std::vector<const char*> gone;  // the earlier source's and the table's alone
    } cases[] = {
        {{"media-col", "input-tray"}, {"automatic", "tray-1"}, {"tray-4", "bypass-tray"}},
        {{"media-col", "zdrv-media-size-option"}, {"na-letter"}, {"iso-a4"}},
        {{"media-col", "media-type"}, {}, {"stationery", "labels"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*(c.path.end() - 1));
        const std::vector<std::string> supported = SupportedValues(queue, At(Path(c.path)));
        for (const char* value : c.kept) EXPECT_EQ(std::count(supported.begin(), supported.end(), value), 1) << value;
        for (const char* value : c.gone) EXPECT_EQ(std::count(supported.begin(), supported.end(), value), 0) << value;
    }
}

// Common row 114 and collation row 5.
TEST(DeviceRulesEndToEndTest, LabelsTakeOneSideAndCollationFollowsTheSheets) {
    kqrules::DeviceRuleQueue queue("OBYC", Behaviours);
    queue.Set(At(Path({"media-col", "media-type"})), "labels");
    EXPECT_EQ(queue.Option(At(Path({"zdrv-effective-col", "media-col", "media-type"}))), "labels");
    EXPECT_EQ(queue.Option(Top("sides")), "one-sided");
    std::vector<InterpretedState> states;
    CZString info, cbr;
    queue.States().GetOptionInterpretedStates(
        Top("sides"), Values("sides", {"one-sided", "two-sided-long-edge", "two-sided-short-edge"}), states, true, &info,
        &cbr);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_FALSE(states[0].IsDisabled());
    EXPECT_TRUE(states[1].IsDisabled());
    EXPECT_TRUE(states[2].IsDisabled());
    EXPECT_EQ(Narrow(info), Narrow(TextResourceLoader::LoadStringW(15021)));

    queue.Set(Top("sheet-collate"), "collated");
    EXPECT_EQ(queue.Option(Top("zdrv-collation-selection")), "selected-collated");
}

// Universal rows 2 and 3 ask opposite Windows colour modes of a colour job
// with a monochrome page exception. They settle well within the 50-run
// guard (two runs): the user's last change stands, the mode follows it, and
// the other colour effect, of lower priority, is cleared (row 1 then holds
// for the job; a page not specified takes the job's value).
TEST(DeviceRulesEndToEndTest, AColourJobWithAMonochromeExceptionPage) {
    kqrules::DeviceRuleQueue queue("OBYC", Behaviours);
    kqcoretest::MostRunsProbe probe(queue.Engine());
    const SettingsInstanceId current(DataModelIds::SETTINGS_CURRENT);
    const FeatureIdWithContext any = At({DataModelIds::FEATURE_ANY});
    queue.Services().RegisterObserver(probe, current, any, DataModelIds::FEAT_CHANGE_ANY, 26016);
    const FeatureIdWithContext page = At(Path({"page-overrides"}));
    queue.Set(Top("color-effects-type"), "color");
    EXPECT_EQ(queue.Option(Top("zdrv-ms-color-mode")), "color") << "universal row 2";
    queue.Services().GetListOfValues(page).CreateListOfFeatures().GetOptionFeature(
        FeatureId(CZString(u"color-effects-type"))).SetValue(Values("color-effects-type", {"color"})[0]);
    ASSERT_EQ(queue.Services().GetListOfValues(page).GetNumItems(), 1u);
    EXPECT_LT(probe.most, 50u);

    const std::vector<int> features = Path({"page-overrides", "color-effects-type"});
    const FeatureIdWithContext pageColour = At({features[0], -1, features[1]});  // item 0
    queue.Set(pageColour, "monochrome-grayscale");
    EXPECT_GT(probe.most, 0u) << "the probe reads the change's runs";
    EXPECT_LT(probe.most, 50u) << "the rows settle";
    EXPECT_EQ(queue.Option(pageColour), "monochrome-grayscale") << "the user's change stands";
    EXPECT_EQ(queue.Option(Top("zdrv-ms-color-mode")), "monochrome-grayscale") << "universal row 3";
    EXPECT_EQ(queue.Option(Top("color-effects-type")), "unspecified") << "row 2's trigger cleared; row 1 agrees";

    // And the other way round: the job's colour, set again, clears the page's.
    queue.Set(Top("color-effects-type"), "color");
    EXPECT_LT(probe.most, 50u);
    EXPECT_EQ(queue.Option(Top("zdrv-ms-color-mode")), "color");
    EXPECT_EQ(queue.Option(pageColour), "unspecified");
    EXPECT_EQ(queue.Services().GetListOfValues(page).GetNumItems(), 1u);
    queue.Services().UnregisterObserver(probe, current, any, DataModelIds::FEAT_CHANGE_ANY, 26016);
}

}  // namespace

}  // namespace device_rules_end_to_end_test
