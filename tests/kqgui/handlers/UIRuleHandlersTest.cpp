// The UI rule handlers in a data model populated from a test printer and the
// UI data source, the handlers in hand-over order (tests/support/UIRuleRig.h):
// the frame they share, and the colour access PIN, offset and clear-coat
// rules, played as a molecule writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/ground/CpssSyntax.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/system/WinLocale.h"
#include "tests/support/RowReader.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/handlers/UIMiscHandler.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/time/UtcTime.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_rule_handlers_test {

namespace {

using namespace DataModelIds;
using kqguitest::UIRuleRig;

FeatureId F(int number) { return UIRuleRig::F(number); }
ValueId V(int number) { return UIRuleRig::V(number); }
// A path of one feature, which is the feature at job level. Features inside a collection or a page
// override need a longer path, from UIRuleRig::Path or UIRuleHandler::inside.
FeatureIdWithContext Job(int number) { return UIRuleRig::Job(number); }

// Options are compared by enum number. Where nothing is stored in an option, the tests below
// expect 5001.
int OptionAt(FeatureServices& services, const FeatureIdWithContext& path) {
    return services.GetOptionFeature(path).GetValue().GetValueEnum();
}

// Takes a feature number and so reads at job level only. The text is converted to bytes and cut at
// the first zero byte.
std::string StringAt(FeatureServices& services, int number) {
    CZString text;
    services.GetStringFeature(Job(number)).GetValue(text);
    std::vector<char> bytes = text.GetAsMultiByte();
    return std::string(bytes.data());
}

// ---- The frame ----

// Each population step reaches the UI sources in their hand-over order.
void ExpectEveryStepInHandOverOrder(const UIRuleRig& rig) {
    for (const std::string step : {"register-integration", "integrate", "register-current", "update"}) {
        SCOPED_TRACE(step);
        std::vector<std::string> classes;
        // An entry is the step, a space and the class name. For "update UIColorHandler" the first
        // seven characters are compared with "update " and the rest, "UIColorHandler", is kept.
        for (const std::string& entry : rig.steps)
            if (entry.compare(0, step.size() + 1, step + " ") == 0) classes.push_back(entry.substr(step.size() + 1));
        // Whole lists are compared, so a handler left out, called twice or called out of turn
        // fails the step.
        EXPECT_EQ(classes, rig.HandedOverClasses());
    }
}

TEST(UIRuleHandlerFrameTest, HandOverOrderIsTheManagersAndKeptWithoutOffsetAndClearCoat) {
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    ProductData product;
    // A real manager supplies the order to compare with, so the rig that the other tests rely on
    // cannot drift away from it unnoticed.
    UIManager manager(product, nullptr, UI_MODE_DOCUMENT, 0, 1);
    std::vector<DataSource*> listed;
    manager.addDataSources(listed);
    UIRuleRig rig;
    // ASSERT, because the loop indexes both lists with the same counter.
    ASSERT_EQ(rig.HandedOver().size(), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(rig.HandedOverClasses()[i], kqguitest::UIRuleRig::ClassName(listed[i])) << i;
    // The names are also written out, so a reordering made in the manager and the rig alike still
    // fails. Adding or moving a handler means changing this list.
    EXPECT_EQ(rig.HandedOverClasses(),
              (std::vector<std::string>{"UIDataSource", "UIFinishingHandler", "UIOffsetHandler",
                                        "UIColorAccessPinHandler", "UIExceptionsAndInsertsDataSource",
                                        "UIClearCoatHandler", "UIColorHandler", "UIDelayHandler", "UIMRUHandler",
                                        "UISpecialFeatureHandler", "UIUsedBGFSettingsHandler",
                                        "UINaturalLanguageColorHandler", "UIGreenFeaturesHandler",
                                        "UIWatermarkListHandler"}));

    rig.Populate();
    ExpectEveryStepInHandOverOrder(rig);

    // A colour model: the PCL copy of the PIN follows the default language.
    kqguitest::TestMachine colour(true);
    // The first two options leave out the offset and clear-coat handlers; the remaining ones must
    // keep their relative order.
    UIRuleRig without(kqguitest::RuleRigOptions{false, false, true, &colour.Product()});
    EXPECT_EQ(without.HandedOverClasses(),
              (std::vector<std::string>{"UIDataSource", "UIFinishingHandler", "UIColorAccessPinHandler",
                                        "UIExceptionsAndInsertsDataSource", "UIColorHandler", "UIDelayHandler",
                                        "UIMRUHandler", "UISpecialFeatureHandler", "UIUsedBGFSettingsHandler",
                                        "UINaturalLanguageColorHandler", "UIGreenFeaturesHandler",
                                        "UIWatermarkListHandler"}));
    // declare and store are callbacks used by Populate, so both have to be set before it is
    // called.
    without.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces& integrators) {
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(55), F(231)}, true);
        caps.SetSupportedValues(Job(231), {V(7361), V(7363)}, false);
        // The default settings get the same language as the job, because on a colour model the
        // default decides which copy the PIN goes to.
        integrators.GetDefaultSettings().GetOptionFeature(F(231)).SetValue(V(7361));
    };
    without.printer.store = [](FeatureServices& services) {
        services.GetOptionFeature(Job(231)).SetValue(V(7361));
        services.GetStringFeature(Job(55)).SetValue(CZString(u"1234"));
    };
    without.Populate();
    ExpectEveryStepInHandOverOrder(without);
    // Nobody has written feature 577: its text can only come from the PIN in feature 55, copied
    // during population.
    EXPECT_EQ(StringAt(without.Services(), 577), "1234");
}

TEST(UIRuleHandlerFrameTest, NoHandlerExportsSettings) {
    UIRuleRig rig;
    rig.Populate();
    for (DataSource* source : rig.HandedOver()) {
        // The UI data source and the exceptions source are left out; the rule is checked for the
        // remaining handlers alone.
        if (source == rig.uiDataSource.get() || source == rig.exceptionsAndInserts.get()) continue;
        AttributeBytesNameSpacesId space;
        // A new list for each source, so that finding it empty says something about this source
        // and not about one before it.
        AttributeBytesRawList list;
        EXPECT_FALSE(source->ExportSettings(space, list));
        EXPECT_TRUE(list.IsEmpty());
    }
}

TEST(UIRuleHandlerFrameTest, AKeywordDeclaredAgainGivesTheExistingFeatureUnchanged) {
    // Each round builds its own rig and model, so the result must not depend on what an earlier
    // population left in the process.
    for (int population = 0; population < 2; ++population) {
        SCOPED_TRACE(population + 1);
        UIRuleRig rig;
        rig.Populate();
        auto& caps = rig.Model().GetCapabilitiesRef();
        // The keyword exists already. The request asks for an integer numbered 2999, but the
        // existing feature comes back with its own number, 2324, and its own type.
        const FeatureId again = caps.GetOrCreateFeature(
            CZString(u"zdrv-priv-ui-delay-hour"), tagFeatureEnum(2999), AttributeValue::AVTE_INTEGER,
            DDSE_DRIVER_DEFAULTS_AFFECTS, CpssSyntax(), RE_ALWAYS_REQUIRED, ME_ALWAYS_MUTABLE, CDE_IS_CODE_DRIVEN,
            SIDE_OMIT_FROM_DEVMODE, LDE_LOAD_DEVMODE_IGNORES, SSSE_OMIT_FROM_SAVED_SETTINGS, LSSE_LOAD_SETTINGS_IGNORES,
            SDSE_OMIT_FROM_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES, SLPE_NOT_IN_STOCK_LIST,
            VCE_FULLY_VALIDATED, PFE_NOT_A_PARENT, MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME, FeatureIdList(),
            DM_MODE_DOCUMENT, nullptr);
        EXPECT_EQ(again.GetFeatureEnum(), 2324);
        // Still a string: the hour is written and read as text.
        rig.Services().GetStringFeature(Job(2324)).SetValue(CZString(u"07"));
        EXPECT_EQ(StringAt(rig.Services(), 2324), "07");
    }
}

// A bundle of one current-settings change of the feature at job level.
NotificationBundle ChangeOf(int number) {
    NotificationBundle bundle;
    // The notification says which feature changed and how, but carries no value, so a handler that
    // receives it has to read the current setting itself.
    bundle.AddNotification(FeatureChangeNotification(
        SettingsInstanceId(SETTINGS_CURRENT),
        FeatureChangeNotification::SettingPtr(new FeatureIdWithContext(Job(number))),
        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED)));
    return bundle;
}

TEST(UIRuleHandlerFrameTest, OnlyFeatureChangesOfBundlesRunRulesAndNoneBeforeTheServices) {
    // Never populated: a change finds no feature services and does nothing.
    UIColorAccessPinHandler lonely;
    // There is nothing to compare on a handler without services; the test is that neither call
    // throws or crashes.
    lonely.ProcessNotification(ChangeOf(55), 0);
    lonely.ProcessNotification(EventNotification(EventId(EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)), 0);

    UIRuleRig rig;
    rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(55), F(231)}, true);
        caps.SetSupportedValues(Job(231), {V(7361), V(7363)}, false);
    };
    // Only the language is stored, no PIN, so the texts compared below are the ones written by
    // this test.
    rig.printer.store = [](FeatureServices& services) { services.GetOptionFeature(Job(231)).SetValue(V(7361)); };
    rig.Populate();
    FeatureServices& services = rig.Services();
    // Written behind the handler's back: only a delivered change copies it.
    services.UnregisterObserver(*rig.colorAccessPin, SETTINGS_CURRENT, UIRuleHandler::anywhere(55),
                                OBSERVER_PRIORITY_FEATURE_SYNC);
    // Both directions have to be cut. With the subscription to 577 left in place, writing "0000"
    // there would be copied to 55.
    services.UnregisterObserver(*rig.colorAccessPin, SETTINGS_CURRENT, UIRuleHandler::anywhere(577),
                                OBSERVER_PRIORITY_FEATURE_SYNC);
    services.GetStringFeature(Job(577)).SetValue(CZString(u"0000"));
    services.GetStringFeature(Job(55)).SetValue(CZString(u"4321"));
    // Two deliveries that must not start a rule: an event on its own, and a bundle that holds
    // nothing but an event.
    rig.colorAccessPin->ProcessNotification(EventNotification(EventId(EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)), 0);
    NotificationBundle mixed;
    mixed.AddNotification(EventNotification(EventId(EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)));
    rig.colorAccessPin->ProcessNotification(mixed, 0);
    EXPECT_EQ(StringAt(services, 577), "0000");
    // The same handler with the same stored texts now copies, so it was the kind of notification
    // that held it back before.
    rig.colorAccessPin->ProcessNotification(ChangeOf(55), 0);
    EXPECT_EQ(StringAt(services, 577), "4321");
}

// Two changes whose rules undo each other: the one run last decides.
TEST(UIRuleHandlerFrameTest, TheChangesOfABundleRunInBundleOrder) {
    UIRuleRig rig;
    rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(55), F(231)}, true);
        caps.SetSupportedValues(Job(231), {V(7361), V(7363)}, false);
    };
    rig.printer.store = [](FeatureServices& services) { services.GetOptionFeature(Job(231)).SetValue(V(7361)); };
    rig.Populate();
    FeatureServices& services = rig.Services();
    // Without these subscriptions the two writes below do not trigger the copying, and "1111" and
    // "2222" can stand side by side.
    for (int watched : {55, 577})
        services.UnregisterObserver(*rig.colorAccessPin, SETTINGS_CURRENT, UIRuleHandler::anywhere(watched),
                                    OBSERVER_PRIORITY_FEATURE_SYNC);
    services.GetStringFeature(Job(55)).SetValue(CZString(u"1111"));
    services.GetStringFeature(Job(577)).SetValue(CZString(u"2222"));
    NotificationBundle bundle;
    for (int number : {55, 577})
        bundle.AddNotification(FeatureChangeNotification(
            SettingsInstanceId(SETTINGS_CURRENT),
            FeatureChangeNotification::SettingPtr(new FeatureIdWithContext(Job(number))),
            FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED)));
    // The PIN's rule copies it to the PCL copy; the copy's rule copies back.
    NotificationBundleIterator it = bundle.GetIterator();
    // The order is read from the bundle itself, so the test does not assume that a bundle gives
    // its changes back in the order they were added.
    const int first = static_cast<const FeatureChangeNotification&>(it.GetNext())
                          .GetSettingIdWithContext()
                          .GetSetting()
                          .GetFeatureEnum();
    // With 55 first, "1111" goes to 577 and the second rule copies "1111" back. With 577 first,
    // "2222" goes to 55 and then back. Either way both features end with the text of the change
    // that ran first.
    const std::string both = first == 55 ? "1111" : "2222";
    rig.colorAccessPin->ProcessNotification(bundle, 0);
    EXPECT_EQ(StringAt(services, 55), both);
    EXPECT_EQ(StringAt(services, 577), both);
}

TEST(UIRuleHandlerFrameTest, CancellingASubscriptionNeverMadeChangesNothing) {
    UIRuleRig rig;
    rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(55), F(231)}, true);
        caps.SetSupportedValues(Job(231), {V(7361), V(7363)}, false);
    };
    rig.printer.store = [](FeatureServices& services) { services.GetOptionFeature(Job(231)).SetValue(V(7361)); };
    rig.Populate();
    FeatureServices& services = rig.Services();
    // The handler watches these features with UIRuleHandler::anywhere. A plain job path, or a path
    // with a change id as in the next call, does not match that subscription and cancels nothing.
    services.UnregisterObserver(*rig.colorAccessPin, SETTINGS_CURRENT, Job(55), OBSERVER_PRIORITY_FEATURE_SYNC);
    services.UnregisterObserver(*rig.colorAccessPin, SETTINGS_CURRENT, Job(577), FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED),
                                OBSERVER_PRIORITY_FEATURE_SYNC);
    // The text written into the copy still reaches the PIN, so the handler is still listening.
    rig.Write([](FeatureServices& s) { s.GetStringFeature(Job(577)).SetValue(CZString(u"2468")); });
    EXPECT_EQ(StringAt(services, 55), "2468");
}

// ---- Colour access PIN ----

struct PinCase {
    const char* name;
    // When false, feature 55 is neither declared nor stored, whatever the pin field says.
    bool printerHasPin;
    int pdl;            // 0: none stored
    const char16_t* pin;  // null: unspecified
    // The text expected in feature 576; an empty one means that the PIN must not arrive there.
    const char* ps;     // after population
    // The text expected in feature 577, read in the same way.
    const char* pcl;
};

TEST(UIColorAccessPinHandlerTest, ThePinReachesTheCopyOfTheLanguageInUse) {
    // A language that is neither 7361 nor 7363, so the PIN belongs in neither copy.
    const int kOtherPdl = ValueIds::kZdrvDriverPdl_PdlRaster;
    const PinCase cases[] = {
        {"PCL job", true, 7361, u"1357", "", "1357"},
        {"PostScript job", true, 7363, u"2468", "2468", ""},
        {"other language", true, kOtherPdl, u"1111", "", ""},
        {"unspecified PIN", true, 7361, nullptr, "", ""},
        {"printer without the PIN", false, 7361, u"9999", "", ""},
    };
    for (const PinCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A colour model, whose PIN copies follow the default language.
        kqguitest::TestMachine colour(true);
        UIRuleRig rig(kqguitest::RuleRigOptions{true, true, true, &colour.Product()});
        rig.printer.declare = [&](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces& integrators) {
            std::vector<FeatureId> features{F(231)};
            if (c.printerHasPin) features.push_back(F(55));
            caps.AddSupportedFeatures(FeatureIdWithContext(), features, true);
            caps.SetSupportedValues(Job(231), {V(7361), V(kOtherPdl), V(7363)}, false);
            // Default and job get the same language in each row, so the rows do not tell which of
            // the two the handler follows.
            integrators.GetDefaultSettings().GetOptionFeature(F(231)).SetValue(V(c.pdl));
        };
        rig.printer.store = [&](FeatureServices& services) {
            services.GetOptionFeature(Job(231)).SetValue(V(c.pdl));
            // In the last row the printer has no PIN, so "9999" is not written at all.
            if (c.pin && c.printerHasPin) services.GetStringFeature(Job(55)).SetValue(CZString(c.pin));
        };
        rig.Populate();
        FeatureServices& services = rig.Services();
        EXPECT_EQ(StringAt(services, 576), c.ps);
        EXPECT_EQ(StringAt(services, 577), c.pcl);
        // Without the PIN the handler watches nothing, so it is not called even once during
        // population.
        if (!c.printerHasPin) {
            EXPECT_EQ(rig.colorAccessPin->notifications, 0u);
        }
        const std::string before = StringAt(services, 55);
        // Typed into the PCL copy, then into the PostScript copy.
        rig.Write([](FeatureServices& s) { s.GetStringFeature(Job(577)).SetValue(CZString(u"8642")); });
        // Typing into the PCL copy changes the PIN only when the printer has one and the language
        // is 7361. In the PostScript row the PIN stays "2468".
        EXPECT_EQ(StringAt(services, 55), c.printerHasPin && c.pdl == 7361 ? "8642" : before);
        const std::string afterPcl = StringAt(services, 55);
        // Typing into the PostScript copy does not reach the PIN in any row, not even with
        // language 7363, so that copy is followed in one direction only.
        rig.Write([](FeatureServices& s) { s.GetStringFeature(Job(576)).SetValue(CZString(u"7531")); });
        EXPECT_EQ(StringAt(services, 55), afterPcl);
    }
}

// ---- Offset ----

enum OffsetIds : int {
    // Values of the single option shown in the UI, kZdrvUiOffset. They are separate from the
    // kJobOffset values, which the printer's own list holds.
    kUINone = 8380,
    kUISet = 8381,
    kUISubsetOnly = 8382,
    kUISetAndSubset = 8383,
};

// A printer with offsetting, whose two-sided printing disables the subset.
void OffsetPrinter(UIRuleRig& rig, std::vector<int> stored, int pages) {
    rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces& integrators) {
        caps.AddSupportedFeatures(FeatureIdWithContext(),
                                  {F(FeatureIds::kSides), F(FeatureIds::kJobOffset), F(FeatureIds::kPagesPerSubset)},
                                  true);
        caps.SetSupportedValues(Job(FeatureIds::kSides),
                                {V(ValueIds::kSides_OneSided), V(ValueIds::kSides_TwoSidedLongEdge)}, false);
        caps.SetSupportedValues(Job(FeatureIds::kJobOffset),
                                {V(ValueIds::kJobOffset_None), V(ValueIds::kJobOffset_OffsetJob),
                                 V(ValueIds::kJobOffset_OffsetSet), V(ValueIds::kJobOffset_OffsetSubset)},
                                false);
        // The range has to include 0, as that is what the pages become when the subset is
        // disabled.
        caps.SetIntRange(Job(FeatureIds::kPagesPerSubset), 0, 999);
        // This row is what lets a test clear the subset: choosing two-sided printing disables the
        // UI subset control.
        kqrows::RowReader(integrators.GetConstraintsIntegrator())
            .AddRow("`sides` EQUAL_TO `two-sided-long-edge`", "disable `zdrv-ui-subset`", "DBE_DISABLE_CONTROLS");
    };
    // Captured by value, because the callback runs in Populate, after this function has returned
    // and its parameters are gone.
    rig.printer.store = [stored, pages](FeatureServices& services) {
        services.GetOptionFeature(Job(FeatureIds::kSides)).SetValue(V(ValueIds::kSides_OneSided));
        ListOfValuesRef list = services.GetListOfValues(Job(FeatureIds::kJobOffset));
        // The job offset is a list, and each stored item becomes an entry of its own, in the given
        // order.
        for (int item : stored) list.CreateOptionFeature().SetValue(V(item));
        // A negative number leaves the pages unwritten; 0 is a real value and is stored.
        if (pages >= 0) services.GetIntegerFeature(Job(FeatureIds::kPagesPerSubset)).SetValue(pages);
    };
}

// Items come out in list order, so the comparisons also check the order in which the handler
// writes them.
std::vector<int> OffsetList(FeatureServices& services) {
    std::vector<int> items;
    ListOfValuesRef list = services.GetListOfValues(Job(FeatureIds::kJobOffset));
    for (unsigned i = 0; i < list.GetNumItems(); ++i) items.push_back(list.GetOptionFeature(i).GetValue().GetValueEnum());
    return items;
}

int IntAt(FeatureServices& services, int number) {
    // Starts at -1, outside the declared range of 0 to 999, so a value that was not filled in
    // cannot pass for a number of pages.
    int value = -1;
    services.GetIntegerFeature(Job(number)).GetValue(value);
    return value;
}

TEST(UIOffsetHandlerTest, TheListShowsAsOneOption) {
    // "None" decides even when it stands behind another item, as the second row shows. A list with
    // only the job offset has no matching UI value and reads as 5001, just as an empty list does.
    const struct {
        std::vector<int> stored;
        int shown;
    } cases[] = {
        {{ValueIds::kJobOffset_OffsetSet, ValueIds::kJobOffset_OffsetSubset}, kUISetAndSubset},
        {{ValueIds::kJobOffset_OffsetSubset, ValueIds::kJobOffset_None}, kUINone},
        {{ValueIds::kJobOffset_OffsetSet}, kUISet},
        {{ValueIds::kJobOffset_OffsetSubset}, kUISubsetOnly},
        {{ValueIds::kJobOffset_OffsetJob}, 5001},
        {{}, 5001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stored));
        UIRuleRig rig;
        // No pages are stored, so the shown option depends on the list alone.
        OffsetPrinter(rig, c.stored, -1);
        rig.Populate();
        EXPECT_TRUE(rig.Services().IsFeatureSupported(Job(FeatureIds::kZdrvUiOffset), true));
        EXPECT_EQ(OptionAt(rig.Services(), Job(FeatureIds::kZdrvUiOffset)), c.shown);
    }
}

TEST(UIOffsetHandlerTest, AChoiceRewritesTheWholeList) {
    UIRuleRig rig;
    // The list starts with two items that the first choice must remove, so merely adding to it
    // would fail.
    OffsetPrinter(rig, {ValueIds::kJobOffset_None, ValueIds::kJobOffset_OffsetJob}, -1);
    rig.Populate();
    FeatureServices& services = rig.Services();
    // The rows build on each other in one rig, each starting from the list the row before left.
    // Going from two items to one shows that a surplus entry is removed, and 5001 at the end
    // empties the list.
    const struct {
        int chosen;
        std::vector<int> list;
    } cases[] = {
        {kUISetAndSubset, {ValueIds::kJobOffset_OffsetSet, ValueIds::kJobOffset_OffsetSubset}},
        {kUISet, {ValueIds::kJobOffset_OffsetSet}},
        {kUINone, {ValueIds::kJobOffset_None}},
        {kUISubsetOnly, {ValueIds::kJobOffset_OffsetSubset}},
        {5001, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        rig.Write(
            [&](FeatureServices& s) { s.GetOptionFeature(Job(FeatureIds::kZdrvUiOffset)).SetValue(V(c.chosen)); });
        EXPECT_EQ(OffsetList(services), c.list);
    }
}

// Records each value the pages per subset take, as each is written.
constexpr unsigned kAtOnce = 0;
class PagesRecorder : public IObserver {
public:
    // The services are kept by reference and must outlive the recorder. The test has to unregister
    // it before it goes out of scope.
    explicit PagesRecorder(FeatureServices& services) : m_services(services) {}
    std::vector<int> pages;
    // The notification itself is not used: the feature is read at the moment of the call, so a
    // value that is soon overwritten is still recorded.
    void ProcessNotification(const INotification&, unsigned) override {
        int value = -1;
        m_services.GetIntegerFeature(Job(FeatureIds::kPagesPerSubset)).GetValue(value);
        pages.push_back(value);
    }

private:
    FeatureServices& m_services;
};

TEST(UIOffsetHandlerTest, TheSubsetFollowsThePagesAndIsRestoredOnceAfterAConstraintClearedIt) {
    UIRuleRig rig;
    OffsetPrinter(rig, {ValueIds::kJobOffset_OffsetSubset}, 5);
    rig.Populate();
    FeatureServices& services = rig.Services();
    // Population has already carried the stored pages over to the UI subset.
    EXPECT_EQ(IntAt(services, FeatureIds::kZdrvUiSubset), 5);
    // The other direction: the subset written by the user becomes the number of pages.
    rig.Write([](FeatureServices& s) { s.GetIntegerFeature(Job(FeatureIds::kZdrvUiSubset)).SetValue(7); });
    EXPECT_EQ(IntAt(services, FeatureIds::kPagesPerSubset), 7);

    // Two-sided printing disables the subset: the pages become 0, and the
    // number stored at population comes back once with subsets enabled.
    PagesRecorder recorder(services);
    // The recorder is registered only now, so the change from 5 to 7 is not among its values.
    services.RegisterObserver(recorder, SETTINGS_CURRENT, Job(FeatureIds::kPagesPerSubset), kAtOnce);
    // One write sets off the whole chain: two-sided printing, the constraint on the subset, pages
    // set to 0, and then the handler bringing the number back.
    rig.Write([](FeatureServices& s) {
        s.GetOptionFeature(Job(FeatureIds::kSides)).SetValue(V(ValueIds::kSides_TwoSidedLongEdge));
    });
    services.UnregisterObserver(recorder, SETTINGS_CURRENT, Job(FeatureIds::kPagesPerSubset), kAtOnce);
    // front below needs at least one entry.
    ASSERT_FALSE(recorder.pages.empty());
    // The end value alone would not show that the pages were cleared in between; the first
    // recorded value does.
    EXPECT_EQ(recorder.pages.front(), 0) << ::testing::PrintToString(recorder.pages);
    // 5 and not 7: the number brought back is the one found at population, not the user's last
    // entry.
    EXPECT_EQ(IntAt(services, FeatureIds::kPagesPerSubset), 5);
    bool enabled = false;
    services.GetBooleanFeature(Job(FeatureIds::kZdrvPrivUiEnableSubsets)).GetValue(enabled);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(IntAt(services, FeatureIds::kZdrvUiSubset), 5);

    // The flag is turned off and the pages set to 0 a second time. If the handler restored again,
    // it would turn the flag back on.
    services.GetBooleanFeature(Job(FeatureIds::kZdrvPrivUiEnableSubsets)).SetValue(false);
    rig.Write([](FeatureServices& s) { s.GetIntegerFeature(Job(FeatureIds::kPagesPerSubset)).SetValue(0); });
    services.GetBooleanFeature(Job(FeatureIds::kZdrvPrivUiEnableSubsets)).GetValue(enabled);
    EXPECT_FALSE(enabled) << "restored once only";
}

TEST(UIOffsetHandlerTest, APrinterWithoutOffsettingNeverShowsOrWritesIt) {
    UIRuleRig rig;
    rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        // The printer declares "sides" only, so the handler finds no job offset to build its
        // option on.
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(FeatureIds::kSides)}, true);
    };
    rig.Populate();
    FeatureServices& services = rig.Services();
    EXPECT_FALSE(services.IsFeatureSupported(Job(FeatureIds::kZdrvUiOffset), true));
    EXPECT_FALSE(services.IsFeatureSupported(Job(FeatureIds::kZdrvUiSubset), true));
    // Nothing was watched: the whole population passed without a call to the handler.
    EXPECT_EQ(rig.offset->notifications, 0u);
}

// ---- Clear coat ----

enum ClearCoatIds : int {};

void ClearCoatPrinter(UIRuleRig& rig, int storedLevel) {
    rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        // The gloss collection is declared twice, at job level and inside feature 199, so the
        // tests can tell the two contexts apart.
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(FeatureIds::kOutputGlossCol), F(199)}, true);
        caps.AddSupportedFeatures(UIRuleRig::Path({199}), {F(FeatureIds::kOutputGlossCol)}, true);
        for (const FeatureIdWithContext& collection :
             {UIRuleRig::Path({FeatureIds::kOutputGlossCol}), UIRuleRig::Path({199, FeatureIds::kOutputGlossCol})}) {
            // Both collections get the same members and values, so a difference between the
            // contexts can come only from the handler.
            caps.AddSupportedFeatures(collection, {F(FeatureIds::kOutputGlossScope), F(FeatureIds::kOutputGlossLevel)},
                                      true);
            caps.SetSupportedValues(UIRuleHandler::inside(collection, FeatureIds::kOutputGlossLevel),
                                    {V(ValueIds::kOutputGlossLevel_None), V(ValueIds::kOutputGlossLevel_Clear)}, false);
            caps.SetSupportedValues(UIRuleHandler::inside(collection, FeatureIds::kOutputGlossScope),
                                    {V(ValueIds::kOutputGlossScope_FullPageFlood)}, false);
        }
    };
    rig.printer.store = [storedLevel](FeatureServices& services) {
        // 0 leaves the level unstored, and the test then starts from an unspecified level.
        if (storedLevel)
            services.GetOptionFeature(UIRuleRig::Path({FeatureIds::kOutputGlossCol, FeatureIds::kOutputGlossLevel}))
                .SetValue(V(storedLevel));
    };
}

TEST(UIClearCoatHandlerTest, TheOptionStandsBesideEveryCollectionWithBothValues) {
    UIRuleRig rig;
    ClearCoatPrinter(rig, ValueIds::kOutputGlossLevel_None);
    rig.Populate();
    auto& caps = rig.Model().GetCapabilitiesRef();
    // The option belongs beside the collection, one level above the gloss level: directly in the
    // job, and directly inside feature 199.
    for (const FeatureIdWithContext& option :
         {Job(FeatureIds::kZdrvUiOutputGlossLevel), UIRuleRig::Path({199, FeatureIds::kZdrvUiOutputGlossLevel})}) {
        EXPECT_TRUE(caps.IsFeatureSupported(option, true, true));
        std::vector<ValueId> values;
        caps.GetSupportedValues(option, values);
        // ASSERT, as the two lines below index the vector; they also fix the order, "none" before
        // "clear".
        ASSERT_EQ(values.size(), 2u);
        EXPECT_EQ(values[0].GetValueEnum(), ValueIds::kZdrvUiOutputGlossLevel_ZdrvUiClearcoatNone);
        EXPECT_EQ(values[1].GetValueEnum(), ValueIds::kZdrvUiOutputGlossLevel_ZdrvUiClearcoatClear);
    }
    EXPECT_EQ(OptionAt(rig.Services(), Job(FeatureIds::kZdrvUiOutputGlossLevel)),
              ValueIds::kZdrvUiOutputGlossLevel_ZdrvUiClearcoatNone)
        << "the stored level shows";
}

TEST(UIClearCoatHandlerTest, AChoiceWritesTheCollectionOfItsContextUnseenByTheHandler) {
    UIRuleRig rig;
    ClearCoatPrinter(rig, 0);
    rig.Populate();
    FeatureServices& services = rig.Services();
    // The empty path is the job itself. The second path leads into a page override.
    const FeatureIdWithContext job = FeatureIdWithContext(), page = UIRuleRig::InPageOverride({});
    // Each row names the context that is written and the one that must be left alone.
    const struct {
        const char* name;
        FeatureIdWithContext context, other;
    } contexts[] = {{"job", job, page}, {"page override", page, job}};
    for (const auto& c : contexts) {
        SCOPED_TRACE(c.name);
        // Population and the row before have been counted already, so only the difference tells
        // something.
        const unsigned before = rig.clearCoat->notifications;
        rig.Write([&](FeatureServices& s) {
            s.GetOptionFeature(UIRuleHandler::inside(c.context, FeatureIds::kZdrvUiOutputGlossLevel))
                .SetValue(V(ValueIds::kZdrvUiOutputGlossLevel_ZdrvUiClearcoatClear));
        });
        // Exactly one call, for the user's write. The handler writes the level and the scope in
        // response, and hearing either of those would raise the count further.
        EXPECT_EQ(rig.clearCoat->notifications, before + 1) << "its own writes do not come back";
        const FeatureIdWithContext collection = UIRuleHandler::inside(c.context, FeatureIds::kOutputGlossCol);
        EXPECT_EQ(OptionAt(services, UIRuleHandler::inside(collection, FeatureIds::kOutputGlossLevel)),
                  ValueIds::kOutputGlossLevel_Clear);
        // The user chose only a level; the handler fills in the scope as well, with the one value
        // the printer declares for it.
        EXPECT_EQ(OptionAt(services, UIRuleHandler::inside(collection, FeatureIds::kOutputGlossScope)),
                  ValueIds::kOutputGlossScope_FullPageFlood);
        const FeatureIdWithContext otherCollection = UIRuleHandler::inside(c.other, FeatureIds::kOutputGlossCol);
        // The rows run in this order for a reason. In the job's row the page level is still
        // untouched and reads 5001; in the page's row the job's level holds the "clear" of the
        // first row.
        EXPECT_EQ(OptionAt(services, UIRuleHandler::inside(otherCollection, FeatureIds::kOutputGlossLevel)),
                  c.context == job ? 5001 : ValueIds::kOutputGlossLevel_Clear);
    }
    // An unspecified option makes both members unspecified.
    rig.Write(
        [](FeatureServices& s) { s.GetOptionFeature(Job(FeatureIds::kZdrvUiOutputGlossLevel)).SetValue(ValueId()); });
    EXPECT_FALSE(
        services.GetOptionFeature(UIRuleRig::Path({FeatureIds::kOutputGlossCol, FeatureIds::kOutputGlossLevel}))
            .IsSpecified());
    EXPECT_FALSE(
        services.GetOptionFeature(UIRuleRig::Path({FeatureIds::kOutputGlossCol, FeatureIds::kOutputGlossScope}))
            .IsSpecified());
    // A level written elsewhere shows in the option of its context.
    rig.Write([](FeatureServices& s) {
        // The other direction: the level is written in the collection and the option beside it
        // follows, although it was unspecified just before.
        s.GetOptionFeature(UIRuleRig::Path({FeatureIds::kOutputGlossCol, FeatureIds::kOutputGlossLevel}))
            .SetValue(V(ValueIds::kOutputGlossLevel_None));
    });
    EXPECT_EQ(OptionAt(services, Job(FeatureIds::kZdrvUiOutputGlossLevel)),
              ValueIds::kZdrvUiOutputGlossLevel_ZdrvUiClearcoatNone);
}

TEST(UIClearCoatHandlerTest, AnotherLevelLeavesTheOptionAlone) {
    UIRuleRig rig;
    ClearCoatPrinter(rig, ValueIds::kOutputGlossLevel_Clear);
    ValueId other;
    // A copy, because the new declare calls the old one; through a reference it would end up
    // calling itself.
    const auto declare = rig.printer.declare;
    rig.printer.declare = [&](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces& integrators) {
        declare(caps, integrators);
        // Filled while Populate runs, since the lambda captures the variable by reference; before
        // that it is an empty value.
        other = caps.GetOrCreateValue(F(FeatureIds::kOutputGlossLevel), CZString(u"gloss-high"), tagValueEnum(5001),
                                      nullptr);
        caps.SetSupportedValues(UIRuleRig::Path({FeatureIds::kOutputGlossCol, FeatureIds::kOutputGlossLevel}), {other},
                                true);
    };
    rig.Populate();
    FeatureServices& services = rig.Services();
    // The starting point: the stored "clear" level shows in the option.
    EXPECT_EQ(OptionAt(services, Job(FeatureIds::kZdrvUiOutputGlossLevel)),
              ValueIds::kZdrvUiOutputGlossLevel_ZdrvUiClearcoatClear);
    rig.Write([&](FeatureServices& s) {
        s.GetOptionFeature(UIRuleRig::Path({FeatureIds::kOutputGlossCol, FeatureIds::kOutputGlossLevel}))
            .SetValue(other);
    });
    // Makes sure that the foreign level was really stored. Otherwise the unchanged option below
    // would prove nothing.
    ASSERT_EQ(OptionAt(services, UIRuleRig::Path({FeatureIds::kOutputGlossCol, FeatureIds::kOutputGlossLevel})),
              other.GetValueEnum());
    // The option has no value for this level, so it keeps the last one it could show.
    EXPECT_EQ(OptionAt(services, Job(FeatureIds::kZdrvUiOutputGlossLevel)),
              ValueIds::kZdrvUiOutputGlossLevel_ZdrvUiClearcoatClear);
}

// Throws once when the collection's level is written.
class ThrowingObserver : public IObserver {
public:
    bool armed = true;
    void ProcessNotification(const INotification&, unsigned) override {
        if (!armed) return;
        // Cleared before the throw, as nothing after the throw runs; later notifications then pass
        // without an exception.
        armed = false;
        throw std::runtime_error("observer failed");
    }
};

TEST(UIClearCoatHandlerTest, AFailedWriteLeavesTheHandlerListening) {
    UIRuleRig rig;
    ClearCoatPrinter(rig, 0);
    rig.Populate();
    FeatureServices& services = rig.Services();
    ThrowingObserver thrower;
    // Watches the level in any context, so the handler's own write into the collection is what
    // makes the observer throw.
    services.RegisterObserver(thrower, SETTINGS_CURRENT, UIRuleHandler::anywhere(FeatureIds::kOutputGlossLevel),
                              OBSERVER_PRIORITY_FEATURE_SYNC);
    // Written straight to the feature, so the exception comes up through the handler and SetValue
    // to this check.
    EXPECT_THROW(services.GetOptionFeature(Job(FeatureIds::kZdrvUiOutputGlossLevel))
                     .SetValue(V(ValueIds::kZdrvUiOutputGlossLevel_ZdrvUiClearcoatClear)),
                 std::runtime_error);
    // Shows that the exception came from the observer and that the handler had got as far as
    // writing the level.
    EXPECT_FALSE(thrower.armed);
    // The handler does not hear its own writes. If the exception had left it deaf, this second
    // choice would not reach the level.
    services.GetOptionFeature(Job(FeatureIds::kZdrvUiOutputGlossLevel))
        .SetValue(V(ValueIds::kZdrvUiOutputGlossLevel_ZdrvUiClearcoatNone));
    EXPECT_EQ(OptionAt(services, UIRuleRig::Path({FeatureIds::kOutputGlossCol, FeatureIds::kOutputGlossLevel})),
              ValueIds::kOutputGlossLevel_None);
}

// ---- Delayed print ----

enum DelayIds : int {
    // The first four are features, found at job level and inside the fax collection.
    kHour = 2324,
    kMinute = 2325,
    kAmPm = 2326,
    kFaxSend = 2327,
    // From here on these are values: am and pm for kAmPm, the two send choices for kFaxSend.
    kAm = 20318,
    kPm = 20319,
    kSendNow = 20320,
    kSendAt = 20321,
};

// Under a zone with daylight saving, on the clock the test names.
class UIDelayHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // POSIX notation: one hour ahead of UTC, two in summer, from the last Sunday of March to
        // the last Sunday of October. tzset makes the C library take up the new zone.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        // Removes the zone again, so that tests running later in the same process do not inherit
        // it.
        unsetenv("TZ");
        tzset();
    }
    // A printer holding jobs and faxes; stored: the job's hold time, if any.
    void Populate(bool twentyFour, const UtcTime* stored, bool holds = true) {
        // Set before the rig is populated, because a stored time is turned into its parts during
        // population.
        PlatformSetUserTwentyFourHourClock(twentyFour);
        rig->printer.declare = [holds](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
            // Without holding, the printer declares nothing, and the handler has no hold time to
            // work with.
            if (!holds) return;
            // Job and fax each get a hold time of their own, so the parts exist once in each of
            // the two places.
            caps.AddSupportedFeatures(FeatureIdWithContext(),
                                      {F(FeatureIds::kJobHoldUntilTime), F(FeatureIds::kFaxOutCol)}, true);
            caps.AddSupportedFeatures(UIRuleRig::Path({FeatureIds::kFaxOutCol}), {F(FeatureIds::kJobHoldUntilTime)},
                                      true);
        };
        UtcTime copy = stored ? *stored : UtcTime();
        // The callback uses the pointer only to ask whether there is a time; the time itself comes
        // from the copy.
        rig->printer.store = [stored, copy](FeatureServices& services) {
            if (stored) services.GetDateTimeFeature(Job(FeatureIds::kJobHoldUntilTime)).SetValue(copy);
        };
        rig->Populate();
    }
    // Today at the local hour and minute, seconds 0, moved by minutes.
    static UtcTime Today(int hour, int minute) {
        // Starts from now, so the date and the daylight-saving flag stay those of the present
        // moment and only hour, minute and second are replaced.
        UtcTime time;
        tm local = time.GetTimeInCurrentTimeZone();
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = 0;
        time.SetWithTmStructInCurrentTimeZone(local);
        return time;
    }
    std::vector<std::string> Parts(const FeatureIdWithContext& level) {
        FeatureServices& services = rig->Services();
        // Anything other than pm reads as "am", an unspecified value included.
        return {Text(UIRuleHandler::inside(level, kHour)), Text(UIRuleHandler::inside(level, kMinute)),
                OptionAt(services, UIRuleHandler::inside(level, kAmPm)) == kPm ? "pm" : "am"};
    }
    std::string Text(const FeatureIdWithContext& path) {
        CZString text;
        rig->Services().GetStringFeature(path).GetValue(text);
        std::vector<char> bytes = text.GetAsMultiByte();
        return std::string(bytes.data());
    }
    // A null text or am/pm 5001 leaves that part unspecified.
    void Type(const FeatureIdWithContext& level, const char16_t* hour, const char16_t* minute, int amPm) {
        // All three parts go into a single Write, so the rows look at the result of the complete
        // entry.
        rig->Write([&](FeatureServices& s) {
            const auto text = [&](int part, const char16_t* typed) {
                StringFeatureRef ref = s.GetStringFeature(UIRuleHandler::inside(level, part));
                if (typed)
                    ref.SetValue(CZString(typed));
                else
                    ref.SetIsSpecified(false);
            };
            text(kHour, hour);
            text(kMinute, minute);
            s.GetOptionFeature(UIRuleHandler::inside(level, kAmPm)).SetValue(V(amPm));
        });
    }
    // The stored hold time: whether there is one, its local hour and minute
    // and its seconds from now.
    bool Held(const FeatureIdWithContext& path, int& hour, int& minute, long long& fromNow) {
        UtcTime time;
        // The results stay as they were when there is no time, so callers have to look at the
        // return value first.
        if (!rig->Services().GetDateTimeFeature(path).GetValue(time)) return false;
        const tm local = time.GetTimeInCurrentTimeZone();
        hour = local.tm_hour;
        minute = local.tm_min;
        // Negative when the stored time already lies in the past.
        fromNow = time.GetAsTime64() - UtcTime().GetAsTime64();
        return true;
    }
    // Held by pointer so that a test can put a new rig in its place for each case.
    std::unique_ptr<UIRuleRig> rig = std::make_unique<UIRuleRig>();
};

TEST_F(UIDelayHandlerTest, AStoredTimeShowsOnTheUsersClock) {
    // On the 12-hour clock 14:05 becomes 02:05 pm, half past midnight 12:30 am and noon 12:00 pm.
    // On the 24-hour clock the hour stays as it is, but am or pm is set all the same.
    const struct {
        bool twentyFour;
        int hour, minute;
        std::vector<std::string> parts;
    } cases[] = {
        {false, 14, 5, {"02", "05", "pm"}},
        {false, 0, 30, {"12", "30", "am"}},
        {false, 12, 0, {"12", "00", "pm"}},
        {true, 14, 5, {"14", "05", "pm"}},
        {true, 7, 45, {"07", "45", "am"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute) + (c.twentyFour ? " 24h" : " 12h"));
        // The stored time goes in through population, so each case needs a rig that has not been
        // populated.
        rig = std::make_unique<UIRuleRig>();
        const UtcTime stored = Today(c.hour, c.minute);
        Populate(c.twentyFour, &stored);
        EXPECT_EQ(Parts(FeatureIdWithContext()), c.parts);
    }
}

TEST_F(UIDelayHandlerTest, TypedPartsStoreTheNextOccurrenceOrNoTime) {
    // On the 12-hour clock 12 am is hour 0, 12 pm is hour 12 and 11:59 pm is 23:59. On the 24-hour
    // clock am and pm do not count: "19" with am stays 19.
    const struct {
        bool twentyFour;
        const char16_t* hour;
        const char16_t* minute;
        int amPm;
        int storedHour, storedMinute;  // -1: no time
    } cases[] = {
        {true, u"07", u"45", kAm, 7, 45},
        {true, u"19", u"05", kAm, 19, 5},
        {false, u"12", u"00", kAm, 0, 0},
        {false, u"12", u"00", kPm, 12, 0},
        {false, u"11", u"59", kPm, 23, 59},
        {false, u"03", u"10", kAm, 3, 10},
        // The boxes store a PM hour in its 24-hour form.
        {false, u"13", u"00", kPm, 13, 0},
        {false, u"19", u"45", kPm, 19, 45},
        // Parts that are no time.
        {false, u"24", u"13", kAm, -1, -1},
        {true, u"24", u"00", kAm, -1, -1},
        {true, u"60", u"00", kAm, -1, -1},
        {true, u"10", u"60", kAm, -1, -1},
        {true, u"10", u"ab", kAm, -1, -1},
        {true, u"ab", u"10", kAm, -1, -1},
        {true, u"", u"10", kAm, -1, -1},
        {true, u"1 ", u"10", kAm, -1, -1},
        {true, u"-1", u"10", kAm, -1, -1},
        // Unspecified parts.
        {true, nullptr, u"10", kAm, -1, -1},
        {true, u"10", nullptr, kAm, -1, -1},
        {false, u"10", u"10", 5001, -1, -1},
    };
    // One population serves all rows; what differs is written into the same rig afterwards.
    Populate(false, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.hour ? CZString(c.hour).GetAsMultiByte().data() : "(none)") + " " +
                     (c.minute ? CZString(c.minute).GetAsMultiByte().data() : "(none)") + " " +
                     std::to_string(c.amPm) + (c.twentyFour ? " 24h" : " 12h"));
        // The clock changes on a rig that is already populated, so the handler has to ask for it
        // when the parts change and must not keep what it found at population.
        PlatformSetUserTwentyFourHourClock(c.twentyFour);
        // A time in place first, so that "no time" is seen.
        rig->Write(
            [](FeatureServices& s) { s.GetDateTimeFeature(Job(FeatureIds::kJobHoldUntilTime)).SetValue(UtcTime()); });
        Type(FeatureIdWithContext(), c.hour, c.minute, c.amPm);
        int hour = -1, minute = -1;
        long long fromNow = 0;
        const bool held = Held(Job(FeatureIds::kJobHoldUntilTime), hour, minute, fromNow);
        // Hour 0 is midnight and counts as a time; only -1 stands for none.
        EXPECT_EQ(held, c.storedHour >= 0);
        if (!held) continue;
        EXPECT_EQ(hour, c.storedHour);
        EXPECT_EQ(minute, c.storedMinute);
        // The parts have no seconds, so a time in the current minute can lie up to a minute back.
        EXPECT_GT(fromNow, -60);
        // 25 hours and not 24, because the day on which summer time ends is an hour longer.
        EXPECT_LE(fromNow, 25 * 3600) << "within the coming day";
    }
}

TEST_F(UIDelayHandlerTest, APastTimeIsTomorrowsAndOneAheadTodays) {
    Populate(true, nullptr);
    // The expectation holds at any time of day: at 23:00, two hours ahead is 01:00, and its next
    // occurrence is indeed two hours away.
    for (int hoursFromNow : {2, -2}) {
        SCOPED_TRACE(hoursFromNow);
        UtcTime at;
        at.ModifyTimeInHours(hoursFromNow);
        const tm local = at.GetTimeInCurrentTimeZone();
        char hour[4], minute[4];
        // Two digits with a leading zero, the form in which the parts are shown, so 7 becomes
        // "07".
        std::snprintf(hour, sizeof hour, "%02d", local.tm_hour);
        std::snprintf(minute, sizeof minute, "%02d", local.tm_min);
        rig->Write([&](FeatureServices& s) {
            s.GetStringFeature(Job(kHour)).SetValue(CZString(hour));
            s.GetStringFeature(Job(kMinute)).SetValue(CZString(minute));
        });
        int h = 0, m = 0;
        long long fromNow = 0;
        ASSERT_TRUE(Held(Job(FeatureIds::kJobHoldUntilTime), h, m, fromNow));
        // Two hours ahead is 7200 seconds away. Two hours back means the same time tomorrow, 24
        // less 2 hours, or 79200 seconds.
        const long long expected = hoursFromNow > 0 ? 2 * 3600 : 22 * 3600;
        // The tolerance covers an hour for a change of daylight saving in between and a minute for
        // the seconds that the parts do not hold.
        EXPECT_NEAR(static_cast<double>(fromNow), static_cast<double>(expected), 3600 + 60);
    }
}

TEST_F(UIDelayHandlerTest, ABundleOfTimeAndPartShowsTheTimeWithoutWritingThePartsBack) {
    Populate(true, nullptr);
    UtcTime at;
    at.ModifyTimeInHours(3);
    tm local = at.GetTimeInCurrentTimeZone();
    // The seconds are cleared so that the exact comparison at the end does not depend on when the
    // test runs.
    local.tm_sec = 0;
    at.SetWithTmStructInCurrentTimeZone(local);
    rig->Write([&](FeatureServices& s) {
        // Between BeginMassSet and EndMassSet the changes are gathered, so the time and the hour
        // reach the handler in one bundle.
        s.BeginMassSet();
        s.GetDateTimeFeature(Job(FeatureIds::kJobHoldUntilTime)).SetValue(at);
        // "ab" is no hour. If the handler computed the time from the parts after this change, the
        // hold time would be cleared.
        s.GetStringFeature(Job(kHour)).SetValue(CZString(u"ab"));
        s.EndMassSet();
    });
    char hour[4];
    std::snprintf(hour, sizeof hour, "%02d", local.tm_hour);
    // The hour of the time has replaced "ab": in such a bundle the time wins over the part.
    EXPECT_EQ(Text(Job(kHour)), hour);
    UtcTime held;
    ASSERT_TRUE(rig->Services().GetDateTimeFeature(Job(FeatureIds::kJobHoldUntilTime)).GetValue(held));
    // Equal to the second, so the time was not rebuilt from the parts either.
    EXPECT_EQ(held.GetAsTime64(), at.GetAsTime64());
}

TEST_F(UIDelayHandlerTest, TheFaxSendChoiceGivesOrClearsTheFaxTime) {
    Populate(true, nullptr);
    const FeatureIdWithContext fax = UIRuleRig::Path({FeatureIds::kFaxOutCol});
    const FeatureIdWithContext faxTime = UIRuleRig::Path({FeatureIds::kFaxOutCol, FeatureIds::kJobHoldUntilTime});
    EXPECT_TRUE(rig->Services().IsFeatureSupported(UIRuleHandler::inside(fax, kFaxSend), true));
    // Hour and minute are in place before the choice is written, and the fax time is then made
    // from them. On the 24-hour clock am and pm can stay out.
    rig->Write([&](FeatureServices& s) {
        s.GetStringFeature(UIRuleHandler::inside(fax, kHour)).SetValue(CZString(u"08"));
        s.GetStringFeature(UIRuleHandler::inside(fax, kMinute)).SetValue(CZString(u"30"));
        s.GetOptionFeature(UIRuleHandler::inside(fax, kFaxSend)).SetValue(V(kSendAt));
    });
    int hour = 0, minute = 0;
    long long fromNow = 0;
    ASSERT_TRUE(Held(faxTime, hour, minute, fromNow));
    EXPECT_EQ(hour, 8);
    EXPECT_EQ(minute, 30);
    rig->Write([&](FeatureServices& s) { s.GetOptionFeature(UIRuleHandler::inside(fax, kFaxSend)).SetValue(V(kSendNow)); });
    // The choice "now" takes the time away again, although hour and minute are still filled in.
    EXPECT_FALSE(Held(faxTime, hour, minute, fromNow));
    int jobHour = 0;
    // Held gives false here, so minute and fromNow are only places for results that do not come.
    EXPECT_FALSE(Held(Job(FeatureIds::kJobHoldUntilTime), jobHour, minute, fromNow)) << "the job's time is apart";
}

TEST_F(UIDelayHandlerTest, WithoutHoldingNoPartsAndNothingWatched) {
    Populate(true, nullptr, false);
    FeatureServices& services = rig->Services();
    for (int part : {kHour, kMinute, kAmPm}) EXPECT_FALSE(services.IsFeatureSupported(Job(part), true)) << part;
    // A write to an hour that the printer does not support must not reach the handler, as it
    // subscribed to nothing.
    rig->Write([](FeatureServices& s) { s.GetStringFeature(Job(kHour)).SetValue(CZString(u"05")); });
    EXPECT_EQ(rig->delay->notifications, 0u);
}

// ---- Colour ----

enum ColorIds : int {
    // Features of the UI alone. The tests write and read them at job level, while the printer's
    // real colour components lie inside the custom colour collection.
    kUIRed = 2179,
    kUIHue = 2182,
    kMappingNumber = 2174,
    kPrintingNumber = 2175,
    kMoreAdjustments = 2319,
    kSameRendering = 2320,
};

class UIColorHandlerTest : public ::testing::Test {
protected:
    // store runs while the rig is populated; without one, the printer starts with no stored
    // settings.
    void Populate(std::function<void(FeatureServices&)> store = nullptr) {
        rig->printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
            const std::vector<ValueId> intents{V(6200), V(6201), V(6202), V(6203)};
            caps.AddSupportedFeatures(
                FeatureIdWithContext(),
                {F(FeatureIds::kHighlightMapColorCustomCol), F(FeatureIds::kHighlightColorant),
                 F(FeatureIds::kHighlightMapColor), F(FeatureIds::kColorDestinationProfileFront),
                 F(FeatureIds::kRenderingIntentImages), F(FeatureIds::kRenderingIntentText),
                 F(FeatureIds::kRenderingIntentGraphics), F(140), F(FeatureIds::kAdjustMagentaGreen), F(142),
                 F(FeatureIds::kPageOverrides), F(FeatureIds::kAdjustCustomColorCol)},
                true);
            // The page overrides get the three rendering intents as well, so the same-rendering
            // rule can be tested in each context.
            caps.AddSupportedFeatures(UIRuleRig::Path({FeatureIds::kPageOverrides}),
                                      {F(FeatureIds::kRenderingIntentImages), F(FeatureIds::kRenderingIntentText),
                                       F(FeatureIds::kRenderingIntentGraphics)},
                                      true);
            caps.AddSupportedFeatures(UIRuleRig::Path({FeatureIds::kHighlightMapColorCustomCol}),
                                      {F(FeatureIds::kColorSrgbCol), F(FeatureIds::kColorHsvCol)}, true);
            caps.AddSupportedFeatures(
                UIRuleRig::Path({FeatureIds::kHighlightMapColorCustomCol, FeatureIds::kColorSrgbCol}),
                {F(105), F(106), F(107)}, true);
            caps.AddSupportedFeatures(
                UIRuleRig::Path({FeatureIds::kHighlightMapColorCustomCol, FeatureIds::kColorHsvCol}),
                {F(108), F(109), F(110)}, true);
            // The stored red, green and blue run from 0 to 65535, while the UI works with 0 to
            // 255.
            for (int real : {105, 106, 107})
                caps.SetIntRange(
                    UIRuleRig::Path({FeatureIds::kHighlightMapColorCustomCol, FeatureIds::kColorSrgbCol, real}), 0,
                    65535);
            // Hue is stored in hundredths of a degree: 36000 is the 360 of the UI.
            caps.SetIntRange(UIRuleRig::Path({FeatureIds::kHighlightMapColorCustomCol, FeatureIds::kColorHsvCol, 108}),
                             0, 36000);
            for (int real : {109, 110})
                caps.SetIntRange(
                    UIRuleRig::Path({FeatureIds::kHighlightMapColorCustomCol, FeatureIds::kColorHsvCol, real}), 0,
                    10000);
            for (int adjustment :
                 {FeatureIds::kAdjustCyanRed, FeatureIds::kAdjustMagentaGreen, FeatureIds::kAdjustYellowBlue})
                caps.SetIntRange(Job(adjustment), -100, 100);
            for (const FeatureIdWithContext& context :
                 {FeatureIdWithContext(), UIRuleRig::Path({FeatureIds::kPageOverrides})})
                for (int intent : {FeatureIds::kRenderingIntentImages, FeatureIds::kRenderingIntentText,
                                   FeatureIds::kRenderingIntentGraphics})
                    caps.SetSupportedValues(UIRuleHandler::inside(context, intent), intents, false);
            caps.SetSupportedValues(Job(FeatureIds::kHighlightColorant), {V(5750), V(5751)}, false);
            // The position in this list matters: a test takes the values back by index, 0 for
            // 5800, then 1 to 3 for the three names in this order.
            std::vector<ValueId> maps{V(5800)};
            for (const char16_t* name : {u"Shade-17", u"Shade-0", u"Plain"}) {
                const CZString display(name);
                maps.push_back(
                    caps.GetOrCreateValue(F(FeatureIds::kHighlightMapColor), display, tagValueEnum(5001), &display));
            }
            caps.SetSupportedValues(Job(FeatureIds::kHighlightMapColor), maps, false);
        };
        rig->printer.store = store;
        rig->Populate();
    }
    // Asked anew on each call, because a test may have replaced the rig.
    FeatureServices& S() { return rig->Services(); }
    int Int(const FeatureIdWithContext& path) {
        int value = -1;
        S().GetIntegerFeature(path).GetValue(value);
        return value;
    }
    bool Bool(const FeatureIdWithContext& path) {
        // A flag that could not be read counts as false.
        bool value = false;
        S().GetBooleanFeature(path).GetValue(value);
        return value;
    }
    std::unique_ptr<UIRuleRig> rig = std::make_unique<UIRuleRig>();
};

TEST_F(UIColorHandlerTest, TheUIComponentsAndTheColourCollectionsConvert) {
    Populate();
    const FeatureIdWithContext red = UIRuleRig::Path(
        {FeatureIds::kHighlightMapColorCustomCol, FeatureIds::kColorSrgbCol, FeatureIds::kColorSrgbRed});
    const FeatureIdWithContext hue =
        UIRuleRig::Path({FeatureIds::kHighlightMapColorCustomCol, FeatureIds::kColorHsvCol, FeatureIds::kColorHsvHue});
    // Red is multiplied by 257, as 255 * 257 = 65535 makes both ranges end together: 200 gives
    // 51400. Hue is multiplied by 100.
    const struct {
        int uiFeature;
        FeatureIdWithContext real;
        int ui, stored;
    } towardsReal[] = {{kUIRed, red, 200, 51400}, {kUIHue, hue, 360, 36000}};
    for (const auto& c : towardsReal) {
        SCOPED_TRACE(c.uiFeature);
        rig->Write([&](FeatureServices& s) { s.GetIntegerFeature(Job(c.uiFeature)).SetValue(c.ui); });
        EXPECT_EQ(Int(c.real), c.stored);
        // Writing the stored component makes the opposite rule run too. It has to give the same UI
        // number, or the two rules would move the value away from what the user entered.
        EXPECT_EQ(Int(Job(c.uiFeature)), c.ui) << "the partner rule gives the same back";
    }
    // Towards the UI the division drops the remainder: 65534 / 257 is just under 255 and gives
    // 254, and 35999 / 100 gives 359.
    const struct {
        FeatureIdWithContext real;
        int stored, uiFeature, shown;
    } towardsUI[] = {{red, 65535, kUIRed, 255}, {red, 65534, kUIRed, 254}, {hue, 35999, kUIHue, 359}};
    for (const auto& c : towardsUI) {
        SCOPED_TRACE(c.stored);
        rig->Write([&](FeatureServices& s) { s.GetIntegerFeature(c.real).SetValue(c.stored); });
        EXPECT_EQ(Int(Job(c.uiFeature)), c.shown);
    }
}

TEST_F(UIColorHandlerTest, MapColoursAndCommittedNumbersMeetTheCustomValues) {
    Populate();
    std::vector<ValueId> maps;
    rig->Model().GetCapabilitiesRef().GetSupportedValues(Job(FeatureIds::kHighlightMapColor), maps);
    // ASSERT, because the cases index this vector.
    ASSERT_EQ(maps.size(), 4u);
    // "Shade-17" sets the mapping number to 17. "Shade-0", a name without a number and the value
    // 5800 all leave it as it was.
    const struct {
        ValueId map;
        int number;
    } cases[] = {{maps[1], 17}, {maps[2], 12}, {maps[3], 12}, {maps[0], 12}};
    for (const auto& c : cases) {
        // Back to 12 before each case, so that a number left alone can be told from one that was
        // set.
        rig->Write([](FeatureServices& s) { s.GetIntegerFeature(Job(kMappingNumber)).SetValue(12); });
        rig->Write(
            [&](FeatureServices& s) { s.GetOptionFeature(Job(FeatureIds::kHighlightMapColor)).SetValue(c.map); });
        EXPECT_EQ(Int(Job(kMappingNumber)), c.number) << c.map.GetDisplayString().GetAsMultiByte().data();
    }

    rig->Write([](FeatureServices& s) { s.GetIntegerFeature(Job(kPrintingNumber)).SetValue(40); });
    // The parameter travels as a pointer but is just the number 1. It asks for the number to be
    // turned into a colour value.
    S().ProcessEvent(EventWithFeatureNotification(EventId(EVENT_UPDATE_ZELOR_CUSTOM_COLOR), Job(kPrintingNumber),
                                                  reinterpret_cast<void*>(1)));
    // The colorant declares two values, neither of them made from the number 40, so this one comes
    // from the event and carries the committed number in its name.
    EXPECT_EQ(
        S().GetOptionFeature(Job(FeatureIds::kHighlightColorant)).GetValue().GetAsCpssString().GetAsMultiByte().data(),
        std::string("zelor-custom-color-40"));
    // Parameter 0 only marks the number specified.
    S().GetIntegerFeature(Job(kMappingNumber)).SetIsSpecified(false);
    // Kept to show that the event without a parameter does not touch the map colour.
    const int before = OptionAt(S(), Job(FeatureIds::kHighlightMapColor));
    S().ProcessEvent(EventWithFeatureNotification(EventId(EVENT_UPDATE_ZELOR_CUSTOM_COLOR), Job(kMappingNumber)));
    EXPECT_TRUE(S().GetIntegerFeature(Job(kMappingNumber)).IsSpecified());
    EXPECT_EQ(OptionAt(S(), Job(FeatureIds::kHighlightMapColor)), before);
}

TEST_F(UIColorHandlerTest, DifferingIntentsClearSameRenderingInTheirOwnContextAtPopulation) {
    const struct {
        const char* name;
        // An empty list stores nothing. An empty page0 also means that no page override is created
        // at all.
        std::vector<int> job, page0, page1;  // text, graphics, images
        // The two page results are looked at only when the case has page overrides.
        bool jobSame, page0Same, page1Same;
    } cases[] = {
        {"images differ at job level",
         {ValueIds::kRenderingIntentImages_Perceptual, ValueIds::kRenderingIntentImages_Perceptual,
          ValueIds::kRenderingIntentImages_Saturation},
         {},
         {},
         false,
         true,
         true},
        {"three equal",
         {ValueIds::kRenderingIntentImages_Perceptual, ValueIds::kRenderingIntentImages_Perceptual,
          ValueIds::kRenderingIntentImages_Perceptual},
         {},
         {},
         true,
         true,
         true},
        {"one page override differs",
         {ValueIds::kRenderingIntentImages_Perceptual, ValueIds::kRenderingIntentImages_Perceptual,
          ValueIds::kRenderingIntentImages_Perceptual},
         {ValueIds::kRenderingIntentImages_Saturation, ValueIds::kRenderingIntentImages_Perceptual,
          ValueIds::kRenderingIntentImages_Perceptual},
         {ValueIds::kRenderingIntentImages_Saturation, ValueIds::kRenderingIntentImages_Saturation,
          ValueIds::kRenderingIntentImages_Saturation},
         true,
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig = std::make_unique<UIRuleRig>();
        // The lambda captures by reference, which works because Populate runs it before returning.
        Populate([&](FeatureServices& s) {
            const auto store = [&](const FeatureIdWithContext& context, const std::vector<int>& intents) {
                if (intents.empty()) return;
                s.GetOptionFeature(UIRuleHandler::inside(context, FeatureIds::kRenderingIntentText))
                    .SetValue(V(intents[0]));
                s.GetOptionFeature(UIRuleHandler::inside(context, FeatureIds::kRenderingIntentGraphics))
                    .SetValue(V(intents[1]));
                s.GetOptionFeature(UIRuleHandler::inside(context, FeatureIds::kRenderingIntentImages))
                    .SetValue(V(intents[2]));
            };
            store(FeatureIdWithContext(), c.job);
            ListOfValuesRef pages = s.GetListOfValues(Job(FeatureIds::kPageOverrides));
            // Both items have to exist before intents can be written into item 0 and item 1.
            if (!c.page0.empty()) {
                pages.CreateListOfFeatures();
                pages.CreateListOfFeatures();
            }
            // In the cases without overrides the intents are empty and store returns at once, so
            // these paths are not used.
            store(FeatureIdWithContext(F(FeatureIds::kPageOverrides), ListOfValuesItemId(0)), c.page0);
            store(FeatureIdWithContext(F(FeatureIds::kPageOverrides), ListOfValuesItemId(1)), c.page1);
        });
        // In the last case the flag of the job stays on although a page override differs: the
        // comparison does not reach across contexts.
        EXPECT_EQ(Bool(Job(kSameRendering)), c.jobSame);
        if (c.page0.empty()) continue;
        FeatureIdWithContext page0(F(FeatureIds::kPageOverrides), ListOfValuesItemId(0)),
            page1(F(FeatureIds::kPageOverrides), ListOfValuesItemId(1));
        EXPECT_EQ(Bool(UIRuleHandler::inside(page0, kSameRendering)), c.page0Same);
        // Page 1 uses another intent than the job, but the same one three times; what counts is
        // equality within the page.
        EXPECT_EQ(Bool(UIRuleHandler::inside(page1, kSameRendering)), c.page1Same);
    }
}

TEST_F(UIColorHandlerTest, AStoredAdjustmentClearsThePrintersDefaultsFlagOnlyAtPopulation) {
    // Flag and adjustment are both in place before the rules first run, so clearing the flag is
    // the work of population.
    Populate([](FeatureServices& s) {
        s.GetBooleanFeature(Job(FeatureIds::kZdrvPrivUiWyrColorOptionsPrnDef)).SetValue(true);
        s.GetIntegerFeature(Job(FeatureIds::kAdjustMagentaGreen)).SetValue(5);
    });
    EXPECT_FALSE(Bool(Job(FeatureIds::kZdrvPrivUiWyrColorOptionsPrnDef)));
    // Turned on again by hand. The next write changes the adjustment from 5 to 7, and the flag has
    // to stay on.
    S().GetBooleanFeature(Job(FeatureIds::kZdrvPrivUiWyrColorOptionsPrnDef)).SetValue(true);
    rig->Write([](FeatureServices& s) { s.GetIntegerFeature(Job(FeatureIds::kAdjustMagentaGreen)).SetValue(7); });
    EXPECT_TRUE(Bool(Job(FeatureIds::kZdrvPrivUiWyrColorOptionsPrnDef)));
}

TEST_F(UIColorHandlerTest, EveryCustomAdjustmentCollectionGetsTheMoreAdjustmentsChoice) {
    Populate();
    auto& caps = rig->Model().GetCapabilitiesRef();
    EXPECT_TRUE(
        caps.IsFeatureSupported(UIRuleRig::Path({FeatureIds::kAdjustCustomColorCol, kMoreAdjustments}), true, true));
    std::vector<ValueId> values;
    caps.GetSupportedValues(UIRuleRig::Path({FeatureIds::kAdjustCustomColorCol, kMoreAdjustments}), values);
    // Two values are counted; which ones they are is not checked here.
    EXPECT_EQ(values.size(), 2u);
    // A new page exception.
    caps.AddSupportedFeatures(UIRuleRig::Path({FeatureIds::kPageOverrides}), {F(FeatureIds::kAdjustCustomColorCol)},
                              true);
    // The page collection was declared after population, so the choice follows later changes of
    // the capabilities too and is not set up just once.
    EXPECT_TRUE(caps.IsFeatureSupported(
        UIRuleRig::Path({FeatureIds::kPageOverrides, FeatureIds::kAdjustCustomColorCol, kMoreAdjustments}), true,
        true));
}

// ---- Miscellaneous rules ----

enum MiscIds : int {};

// Nine copies or more disable "sides".
void SidesPrinter(UIRuleRig& rig, int sides, int copies) {
    rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces& integrators) {
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(FeatureIds::kSides), F(FeatureIds::kCopies)}, true);
        caps.SetSupportedValues(Job(FeatureIds::kSides),
                                {V(ValueIds::kSides_OneSided), V(ValueIds::kSides_TwoSidedLongEdge)}, false);
        caps.SetIntRange(Job(FeatureIds::kCopies), 1, 99);
        // The limit lies between 8 and 9 copies: 9 is the smallest number that disables "sides".
        kqrows::RowReader(integrators.GetConstraintsIntegrator())
            .AddRow("`copies` GREATER_THAN 8", "disable `sides`", "DBE_DISABLE_CONTROLS");
    };
    // Captured by value, as the callback runs after this function has returned.
    rig.printer.store = [sides, copies](FeatureServices& services) {
        services.GetOptionFeature(Job(FeatureIds::kSides)).SetValue(V(sides));
        services.GetIntegerFeature(Job(FeatureIds::kCopies)).SetValue(copies);
    };
}

// Reads the flag that the handler keeps, so false can also mean that it has not been written.
bool Locked(UIRuleRig& rig) {
    bool locked = false;
    rig.Services().GetBooleanFeature(Job(FeatureIds::kZdrvPrivUiDuplexOneSidedAndDisabled)).GetValue(locked);
    return locked;
}

TEST(UIMiscHandlerTest, TwoSidedIsLockedWhileSidesIsDisabledAndOneSided) {
    // Both conditions are needed. The second and third rows each drop one of them, and the flag
    // stays off.
    const struct {
        const char* name;
        int sides, copies;
        bool locked;
    } cases[] = {
        {"disabled and one-sided", ValueIds::kSides_OneSided, 9, true},
        {"disabled and two-sided", ValueIds::kSides_TwoSidedLongEdge, 9, false},
        {"enabled and one-sided", ValueIds::kSides_OneSided, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIRuleRig rig;
        SidesPrinter(rig, c.sides, c.copies);
        rig.Populate();
        // This handler is not in the hand-over order; it belongs to the UI data source and is
        // reached through it.
        ASSERT_NE(rig.uiDataSource->getMiscHandler(), nullptr);
        EXPECT_EQ(Locked(rig), c.locked);
    }
    // Followed afterwards, as the user changes the copies.
    UIRuleRig rig;
    SidesPrinter(rig, ValueIds::kSides_OneSided, 2);
    rig.Populate();
    // "sides" itself is not written here. 12 copies are more than 8, so the constraint disables it
    // and the flag follows; with 3 copies it is enabled again.
    rig.Write([](FeatureServices& s) { s.GetIntegerFeature(Job(FeatureIds::kCopies)).SetValue(12); });
    EXPECT_TRUE(Locked(rig));
    rig.Write([](FeatureServices& s) { s.GetIntegerFeature(Job(FeatureIds::kCopies)).SetValue(3); });
    EXPECT_FALSE(Locked(rig));
}

// The UI data source starts the observer once: neither a later
// current-settings change nor the end of population starts it again.
TEST(UIMiscHandlerTest, TheDataSourceStartsItOnce) {
    UIRuleRig rig;
    SidesPrinter(rig, ValueIds::kSides_OneSided, 9);
    rig.Populate();
    ASSERT_TRUE(Locked(rig));
    // Turned off by hand while "sides" is still disabled and one-sided. A second start would work
    // the flag out again and turn it on.
    rig.Services().GetBooleanFeature(Job(FeatureIds::kZdrvPrivUiDuplexOneSidedAndDisabled)).SetValue(false);
    // Handed straight to the data source, so both occasions that could start the handler come up
    // after it is already running.
    rig.uiDataSource->ProcessNotification(ChangeOf(285), 0);
    rig.uiDataSource->ProcessNotification(EventNotification(EventId(EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)), 0);
    EXPECT_FALSE(Locked(rig));
}

TEST(UIMiscHandlerTest, AnySettingsInstanceOfSidesUpdatesAndInitialisingUpdatesOnce) {
    UIRuleRig rig;
    SidesPrinter(rig, ValueIds::kSides_OneSided, 9);
    rig.Populate();
    FeatureServices& services = rig.Services();
    // A default change of "sides" reads the current settings again.
    services.GetBooleanFeature(Job(FeatureIds::kZdrvPrivUiDuplexOneSidedAndDisabled)).SetValue(false);
    // The default becomes two-sided while the current setting stays one-sided. If the handler
    // worked with the changed default, the flag would stay off; it turns on because the current
    // settings are read.
    rig.Model()
        .GetDefaultSettings()
        .GetOptionFeature(F(FeatureIds::kSides))
        .SetValue(V(ValueIds::kSides_TwoSidedLongEdge));
    EXPECT_TRUE(Locked(rig));

    // A second observer, initialised without any change of "sides".
    services.GetBooleanFeature(Job(FeatureIds::kZdrvPrivUiDuplexOneSidedAndDisabled)).SetValue(false);
    UIMiscHandler second;
    // Initialising is enough to work out the flag: "sides" has not changed since the flag was
    // turned off by hand.
    second.initialize(services.GetFeatures(), &services);
    EXPECT_TRUE(Locked(rig));
    // Not a bundle: ignored.
    services.GetBooleanFeature(Job(FeatureIds::kZdrvPrivUiDuplexOneSidedAndDisabled)).SetValue(false);
    second.ProcessNotification(EventNotification(EventId(EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)), 0);
    // The conditions for the flag still hold, so an update would have turned it on; that it is off
    // shows that the lone event was ignored.
    EXPECT_FALSE(Locked(rig));
}

}  // namespace

}  // namespace ui_rule_handlers_test
