// The UI rule handlers in a data model populated from a test printer and the
// UI data source, the handlers in hand-over order (tests/support/UIRuleRig.h):
// the frame they share, and the colour access PIN, offset and clear-coat
// rules, played as a molecule writes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/EventNotification.h"
#include "datamodel/datamodeldll/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/ListOfValuesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/UIManager.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/observermanager/NotificationBundle.h"

namespace {

using namespace DataModelIds;
using kqguitest::UIRuleRig;

// Checks the rule handlers in a rig that holds the whole data model: the order in which they are
// handed over, which notifications make them act, and how the PIN in feature 55 is kept in step
// with its copies in 576 and 577. A test sets the printer's declare and store callbacks, calls
// Populate, which runs them, and then writes settings as a molecule would. The value of feature
// 231 decides which copy takes part: 7361 goes with 577 and 7363 with 576. Tests that need exact
// control hand notifications to the handler directly.
FeatureId F(int number) { return UIRuleRig::F(number); }
ValueId V(int number) { return UIRuleRig::V(number); }
FeatureIdWithContext Job(int number) { return UIRuleRig::Job(number); }

int OptionAt(FeatureServices& services, const FeatureIdWithContext& path) {
    return services.GetOptionFeature(path).GetValue().GetValueEnum();
}

// Copies the bytes up to the terminating zero into a std::string, so results compare with plain
// literals. A feature without a value is expected to read as an empty string.
std::string StringAt(FeatureServices& services, int number) {
    CZString text;
    services.GetStringFeature(Job(number)).GetValue(text);
    std::vector<char> bytes = text.GetAsMultiByte();
    return std::string(bytes.data());
}

// ---- The frame ----

TEST(UIRuleHandlerFrameTest, HandOverOrderIsTheManagersAndKeptWithoutOffsetAndClearCoat) {
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    ProductData product;
    UIManager manager(product, nullptr, UI_MODE_DOCUMENT, 0, 1);
    std::vector<DataSource*> listed;
    // The real manager fills this list, and the rig is compared with it, so a change of order in
    // the manager shows up here as well as in the literal list below.
    manager.addDataSources(listed);
    UIRuleRig rig;
    // An assertion and not an expectation, because the loop below uses the manager's index on the
    // rig's list and must not run past its end.
    ASSERT_EQ(rig.HandedOver().size(), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(rig.HandedOverClasses()[i], kqguitest::UIRuleRig::ClassName(listed[i])) << i;
    EXPECT_EQ(rig.HandedOverClasses(),
              (std::vector<std::string>{"UIDataSource", "UIFinishingHandler", "UIOffsetHandler",
                                        "UIColorAccessPinHandler", "UIExceptionsAndInsertsDataSource",
                                        "UIClearCoatHandler", "UIColorHandler", "UIDelayHandler", "UIMRUHandler",
                                        "UISpecialFeatureHandler", "UIUsedBGFSettingsHandler",
                                        "UINaturalLanguageColorHandler", "UIGreenFeaturesHandler"}));

    // These options leave out UIOffsetHandler and UIClearCoatHandler: thirteen names become
    // eleven, and the others keep their order.
    UIRuleRig without(kqguitest::RuleRigOptions{false, false, true});
    EXPECT_EQ(without.HandedOverClasses(),
              (std::vector<std::string>{"UIDataSource", "UIFinishingHandler", "UIColorAccessPinHandler",
                                        "UIExceptionsAndInsertsDataSource", "UIColorHandler", "UIDelayHandler",
                                        "UIMRUHandler", "UISpecialFeatureHandler", "UIUsedBGFSettingsHandler",
                                        "UINaturalLanguageColorHandler", "UIGreenFeaturesHandler"}));
    // Both callbacks have to be in place before Populate, which runs them. The rest of this test
    // shows that the shorter set of handlers still works.
    without.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(55), F(231)}, true);
        caps.SetSupportedValues(Job(231), {V(7361), V(7363)}, false);
    };
    without.printer.store = [](FeatureServices& services) {
        services.GetOptionFeature(Job(231)).SetValue(V(7361));
        services.GetStringFeature(Job(55)).SetValue(CZString(u"1234"));
    };
    without.Populate();
    // With 231 at 7361, the PIN "1234" stored in 55 was copied to 577 during population.
    EXPECT_EQ(StringAt(without.Services(), 577), "1234");
}

TEST(UIRuleHandlerFrameTest, NoHandlerExportsSettings) {
    UIRuleRig rig;
    rig.Populate();
    for (DataSource* source : rig.HandedOver()) {
        // These two are data sources without rules and are left out of the check.
        if (source == rig.uiDataSource.get() || source == rig.exceptionsAndInserts.get()) continue;
        AttributeBytesNameSpacesId space;
        AttributeBytesRawList list;
        // Both parts matter: the handler reports that it has nothing to export, and it leaves the
        // list untouched.
        EXPECT_FALSE(source->ExportSettings(space, list));
        EXPECT_TRUE(list.IsEmpty());
    }
}

// A bundle of one current-settings change of the feature at job level.
NotificationBundle ChangeOf(int number) {
    NotificationBundle bundle;
    bundle.AddNotification(FeatureChangeNotification(
        SettingsInstanceId(SETTINGS_CURRENT),
        FeatureChangeNotification::SettingPtr(new FeatureIdWithContext(Job(number))),
        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED)));
    return bundle;
}

TEST(UIRuleHandlerFrameTest, OnlyFeatureChangesOfBundlesRunRulesAndNoneBeforeTheServices) {
    // Never populated: a change finds no feature services and does nothing.
    UIColorAccessPinHandler lonely;
    lonely.ProcessNotification(ChangeOf(55), 0);
    lonely.ProcessNotification(EventNotification(EventId(EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)), 0);

    UIRuleRig rig;
    rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(55), F(231)}, true);
        caps.SetSupportedValues(Job(231), {V(7361), V(7363)}, false);
    };
    // No PIN is stored, so the copies are still empty when the test starts writing.
    rig.printer.store = [](FeatureServices& services) { services.GetOptionFeature(Job(231)).SetValue(V(7361)); };
    rig.Populate();
    FeatureServices& services = rig.Services();
    // Written behind the handler's back: only a delivered change copies it.
    services.UnregisterObserver(*rig.colorAccessPin, SETTINGS_CURRENT, UIRuleHandler::anywhere(55),
                                OBSERVER_PRIORITY_FEATURE_SYNC);
    // The copy's subscription has to go too: with 231 at 7361, a write to 577 would otherwise be
    // carried back into 55. Both cancellations use anywhere(...) and the same priority, because a
    // subscription is found by the exact path it was made with.
    services.UnregisterObserver(*rig.colorAccessPin, SETTINGS_CURRENT, UIRuleHandler::anywhere(577),
                                OBSERVER_PRIORITY_FEATURE_SYNC);
    // The two features now differ on purpose, so any run of the rule can be seen as a change of
    // 577.
    services.GetStringFeature(Job(577)).SetValue(CZString(u"0000"));
    services.GetStringFeature(Job(55)).SetValue(CZString(u"4321"));
    // A single event does not run the rule, and neither does the bundle below, which holds nothing
    // but an event.
    rig.colorAccessPin->ProcessNotification(EventNotification(EventId(EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)), 0);
    NotificationBundle mixed;
    mixed.AddNotification(EventNotification(EventId(EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)));
    rig.colorAccessPin->ProcessNotification(mixed, 0);
    EXPECT_EQ(StringAt(services, 577), "0000");
    // The bundle says only that 55 changed, not to what. The handler reads the current value,
    // "4321", from the services and writes it to 577.
    rig.colorAccessPin->ProcessNotification(ChangeOf(55), 0);
    EXPECT_EQ(StringAt(services, 577), "4321");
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
    // The handler subscribes with anywhere(55), not with the job path, so this matches nothing.
    // The next call differs in path and also names a change kind.
    services.UnregisterObserver(*rig.colorAccessPin, SETTINGS_CURRENT, Job(55), OBSERVER_PRIORITY_FEATURE_SYNC);
    services.UnregisterObserver(*rig.colorAccessPin, SETTINGS_CURRENT, Job(577), FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED),
                                OBSERVER_PRIORITY_FEATURE_SYNC);
    // Typing into the copy still reaches 55, which proves that the real subscription for 577 has
    // survived both calls.
    rig.Write([](FeatureServices& s) { s.GetStringFeature(Job(577)).SetValue(CZString(u"2468")); });
    EXPECT_EQ(StringAt(services, 55), "2468");
}

// ---- Colour access PIN ----

struct PinCase {
    const char* name;
    // Decides whether feature 55 is declared at all, and with it whether the handler has anything
    // to follow.
    bool printerHasPin;
    int pdl;            // 0: none stored
    const char16_t* pin;  // null: unspecified
    // Expected text of feature 576; the next field is the same for 577. At most one of them is
    // filled, depending on the language.
    const char* ps;     // after population
    const char* pcl;
};

TEST(UIColorAccessPinHandlerTest, ThePinReachesTheCopyOfTheLanguageInUse) {
    // Neither of the two languages that have a copy: the PIN stays in 55, and 576 and 577 remain
    // empty.
    const int kOtherPdl = 7362;
    // In the first case 7361 sends "1357" to 577 and leaves 576 empty; in the second 7363 sends
    // "2468" to 576 and leaves 577 empty.
    const PinCase cases[] = {
        {"PCL job", true, 7361, u"1357", "", "1357"},
        {"PostScript job", true, 7363, u"2468", "2468", ""},
        {"other language", true, kOtherPdl, u"1111", "", ""},
        {"unspecified PIN", true, 7361, nullptr, "", ""},
        {"printer without the PIN", false, 7361, u"9999", "", ""},
    };
    for (const PinCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIRuleRig rig;
        rig.printer.declare = [&](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
            std::vector<FeatureId> features{F(231)};
            if (c.printerHasPin) features.push_back(F(55));
            caps.AddSupportedFeatures(FeatureIdWithContext(), features, true);
            caps.SetSupportedValues(Job(231), {V(7361), V(kOtherPdl), V(7363)}, false);
        };
        rig.printer.store = [&](FeatureServices& services) {
            services.GetOptionFeature(Job(231)).SetValue(V(c.pdl));
            // Needs the feature as well as a text: in the last case "9999" is given but never
            // written, because 55 is not declared.
            if (c.pin && c.printerHasPin) services.GetStringFeature(Job(55)).SetValue(CZString(c.pin));
        };
        rig.Populate();
        FeatureServices& services = rig.Services();
        EXPECT_EQ(StringAt(services, 576), c.ps);
        EXPECT_EQ(StringAt(services, 577), c.pcl);
        // Without feature 55 the handler must not be notified even once, not merely do nothing
        // when it is.
        if (!c.printerHasPin) EXPECT_EQ(rig.colorAccessPin->notifications, 0u);
        // Taken before the writes below, as the value 55 must keep wherever a copy is not carried
        // back.
        const std::string before = StringAt(services, 55);
        // Typed into the PCL copy, then into the PostScript copy.
        rig.Write([](FeatureServices& s) { s.GetStringFeature(Job(577)).SetValue(CZString(u"8642")); });
        // Only a PCL job on a printer with the PIN carries the text back: "1357" becomes "8642",
        // and so does the unspecified PIN. The PostScript job keeps "2468".
        EXPECT_EQ(StringAt(services, 55), c.printerHasPin && c.pdl == 7361 ? "8642" : before);
        const std::string afterPcl = StringAt(services, 55);
        rig.Write([](FeatureServices& s) { s.GetStringFeature(Job(576)).SetValue(CZString(u"7531")); });
        // The PostScript copy is never carried back, not even in a PostScript job, so 55 keeps
        // what it held after the first write in all five cases.
        EXPECT_EQ(StringAt(services, 55), afterPcl);
    }
}

}  // namespace
