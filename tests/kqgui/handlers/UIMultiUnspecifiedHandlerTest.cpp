// The saved-job name handler on a live data model: job values shown in the
// UI save features during population, the user's edits written back after
// it, and the use-job-name event.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/handlers/UIMultiUnspecifiedHandler.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_multi_unspecified_handler_test {

namespace {

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;
using kqguitest::UIRuleRig;

FeatureId F(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
ValueId V(int n) { return ValueId(static_cast<tagValueEnum>(n)); }
FeatureIdWithContext Job(int n) { return FeatureIdWithContext(F(n)); }
FeatureIdWithContext SaveInfo(int member, bool item = true) {
    FeatureIdWithContext path(F(202));
    if (item)
        path.PushFeature(F(203), ListOfValuesItemId(0));
    else
        path.PushFeature(F(203));
    path.PushFeature(F(member));
    return path;
}
std::string Narrow(const CZString& text) {
    std::string out;
    for (const char16_t* p = text.c_str(); *p; ++p) out += static_cast<char>(*p);
    return out;
}

// A printer with saved jobs: its job types, save names and, when named, save
// locations, else mailbox numbers; what it stores is given.
void Start(UIRuleRig& rig, bool namedLocations, const std::function<void(FeatureServices&)>& store) {
    rig.printer.declare = [namedLocations](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(36), F(202), F(467), F(541), F(721)},
                                  true);
        caps.SetSupportedValues(Job(36), {V(ValueIds::kZdrvJobType_NormalPrint), V(7895), V(7898), V(7900), V(7903)},
                                false);
        caps.AddSupportedFeatures(Job(202), {F(203)}, true);
        FeatureIdWithContext info(F(202));
        info.PushFeature(F(203));
        caps.AddSupportedFeatures(info, {F(65), namedLocations ? F(66) : F(839)}, true);
        for (int ui : {467, 541, 721}) caps.AddUserDefinableFeature(FeatureIdWithContext(), F(ui), true);
    };
    rig.printer.store = [store](FeatureServices& s) {
        s.GetListOfFeatures(Job(202)).GetListOfValues(F(203)).CreateListOfFeatures();
        if (store) store(s);
    };
    rig.Populate();
}

std::string Shown(UIRuleRig& rig, int feature) {
    const ValueId value = rig.Services().GetOptionFeature(Job(feature)).GetValue();
    return value.GetValueEnum() == 5001 ? "unspecified" : Narrow(value.GetDisplayString());
}

// A handler not yet registered for the UI features, as during population,
// beside the UI data source's own (which is past it). A name that becomes
// unspecified shows text 318 for a saved job and leaves the UI name ("-",
// shown when it was set) for a normal print.
TEST(UIMultiUnspecifiedHandlerTest, BeforeRegistrationJobValuesShowInTheUI) {
    const std::string jobName = Narrow(TextResourceLoader::LoadStringW(318));
    struct Case {
        int jobType;
        bool mailbox;
        std::string name, location;
    } const cases[] = {{7900, false, jobName, "unspecified"},
                       {ValueIds::kZdrvJobType_NormalPrint, false, "-", "unspecified"},
                       {ValueIds::kZdrvJobType_NormalPrint, true, "-", "7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jobType);
        UIRuleRig rig;
        Start(rig, false, nullptr);
        ASSERT_NE(rig.uiDataSource->getMultiUnspecifiedHandler(), nullptr);
        EXPECT_TRUE(rig.uiDataSource->getMultiUnspecifiedHandler()->isRegisteredForUI());
        UIMultiUnspecifiedHandler populating(rig.Services());
        rig.Write([&](FeatureServices& s) { s.GetOptionFeature(Job(36)).SetValue(V(c.jobType), true, false); });
        rig.Write([&](FeatureServices& s) { s.GetStringFeature(SaveInfo(65)).SetValue(CZString(u"-")); });
        rig.Write([&](FeatureServices& s) {
            s.GetStringFeature(SaveInfo(65)).SetIsSpecified(false);
            if (c.mailbox) s.GetIntegerFeature(SaveInfo(839)).SetValue(7);
        });
        EXPECT_EQ(Shown(rig, 467), c.name);
        EXPECT_EQ(Shown(rig, 721), c.location);
    }
}

TEST(UIMultiUnspecifiedHandlerTest, AfterPopulationTheUsersEditsGoToTheJob) {
    const CZString jobName = TextResourceLoader::LoadStringW(318);
    UIRuleRig rig;
    Start(rig, false, nullptr);
    auto name = [&] { return rig.Services().GetStringFeature(SaveInfo(65, false)); };
    auto write = [&](const CZString& text) {
        rig.Write([&](FeatureServices& s) { s.GetOptionFeature(Job(467)).SetValue(text, true); });
    };
    write(CZString(u"Quarterly"));
    CZString text;
    EXPECT_TRUE(name().IsSpecified());
    name().GetValue(text);
    EXPECT_EQ(Narrow(text), "Quarterly");
    write(jobName);
    EXPECT_FALSE(name().IsSpecified()) << "the placeholder leaves the name unspecified";
    name().GetValue(text);
    EXPECT_EQ(Narrow(text), Narrow(jobName));
    rig.Write([&](FeatureServices& s) { s.GetOptionFeature(Job(467)).SetValue(V(5001), true, false); });
    EXPECT_FALSE(name().IsSpecified());
    name().GetValue(text);
    EXPECT_EQ(Narrow(text), "");

    // Mailbox numbers only: the location's text is the number; text 11000 clears it.
    rig.Write([&](FeatureServices& s) { s.GetOptionFeature(Job(721)).SetValue(CZString(u"42"), true); });
    int number = 0;
    EXPECT_TRUE(rig.Services().GetIntegerFeature(SaveInfo(839)).GetValue(number));
    EXPECT_EQ(number, 42);
    rig.Write([&](FeatureServices& s) {
        s.GetOptionFeature(Job(721)).SetValue(TextResourceLoader::LoadStringW(11000), true);
    });
    EXPECT_FALSE(rig.Services().GetIntegerFeature(SaveInfo(839)).IsSpecified());

    // Use the job name for the form: the recent form is cleared, text 318 shown.
    rig.Services().ProcessEvent(
        EventWithFeatureNotification(EventId(DataModelIds::EVENT_DRIVER_UI_USE_JOB_NAME), Job(541)));
    EXPECT_EQ(rig.Services().GetOptionFeature(Job(2135)).GetValue().GetValueEnum(), 5001);
    EXPECT_EQ(Shown(rig, 541), Narrow(jobName));
}

}  // namespace

}  // namespace ui_multi_unspecified_handler_test
