// The recently used values handler in a populated data model: what a
// molecule's update and clear events store, per printer, and what the
// "zdrv-priv-mru-" features then offer.
#include <gtest/gtest.h>

#include <vector>
#include "datamodel/datamodeldll/EventNotification.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "environment/User.h"
#include "platform/HostContext.h"
#include "platform/WinSecurity.h"
#include "tests/support/UIRuleRig.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"

namespace uimru_handler_test {

namespace {

using namespace DataModelIds;
using kqguitest::UIRuleRig;

// Plays a molecule against a populated rig and checks which recently used texts come back. The
// fixture declares six data features, stores a printer name and populates the model. A test then
// writes a text to a data feature, sends the update event for it and reads the list as the
// supported values of the paired MRU feature. The printer name in the job chooses which stored
// list is read or written, so changing it between steps changes what is offered. Some tests also
// look at the stored user data directly.
enum MRUIds : int {
    kMediaColor = 174, kCustomSizeName = 437, kSaveName = 467, kSaveLocation = 721, kUserId = 244,
    kPrinterName = 255, kMruColor = 2133, kMruCustomSize = 2137, kMruSaveName = 2141, kMruSaveLocation = 2142,
    kMruUser = 2216, kMruOutputTrc = 2147,
};

class UIMRUHandlerTest : public ::testing::Test {
protected:
    // Identity, host context, declare and store are all set before Populate, which runs the two
    // callbacks. The printer declares just the data features, so any MRU feature found later was
    // added by another source in the model.
    void SetUp() override {
        ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
        PlatformSetHostContext(PlatformHostContext::Application);
        rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
            caps.AddSupportedFeatures(FeatureIdWithContext(),
                                      {UIRuleRig::F(kMediaColor), UIRuleRig::F(kCustomSizeName),
                                       UIRuleRig::F(kSaveName), UIRuleRig::F(kSaveLocation), UIRuleRig::F(kUserId),
                                       UIRuleRig::F(kPrinterName)},
                                      true);
        };
        // This name ends up as the key "Office/Queue": the comma and what follows are cut off, and
        // the backslash, which would split a registry path into two keys, becomes a slash.
        rig.printer.store = [this](FeatureServices& services) { SetPrinter(services, u"Office\\Queue,1"); };
        rig.Populate();
    }
    void TearDown() override { PlatformResetHostContext(); }

    // Takes the services as an argument because it runs both inside Populate, from the store
    // callback, and inside a later Write.
    void SetPrinter(FeatureServices& services, const CZString& name) {
        services.GetOptionFeature(UIRuleRig::Job(kPrinterName)).SetValue(Option(kPrinterName, name));
    }
    // Turns free text into a value id, which an option feature needs. The text is passed twice,
    // and Offered later reads it back through GetDisplayString.
    ValueId Option(int feature, const CZString& text) {
        return rig.Model().GetCapabilitiesManager().GetValueIdForStringValue(UIRuleRig::F(feature), text, text);
    }
    void Printer(const CZString& name) {
        rig.Write([&](FeatureServices& s) { SetPrinter(s, name); });
    }
    // The user enters text into a feature and the molecule asks for it to be remembered.
    void Enter(int feature, const CZString& text) {
        rig.Write([&](FeatureServices& s) {
            // These two are string features and take the text directly; the others are option
            // features and need a value id made from the text.
            if (feature == kCustomSizeName || feature == kUserId)
                s.GetStringFeature(UIRuleRig::Job(feature)).SetValue(text);
            else
                s.GetOptionFeature(UIRuleRig::Job(feature)).SetValue(Option(feature, text));
        });
        // Sent after the write has returned, since the event names only the feature and carries no
        // text: the handler has to find the new text in the settings.
        Send(EVENT_DRIVER_UI_UPDATE_MRU, feature);
    }
    void Send(int event, int feature) {
        rig.Services().ProcessEvent(
            EventWithFeatureNotification(EventId(static_cast<EventEnum>(event)), UIRuleRig::Job(feature)));
    }
    // The texts the MRU feature offers, in order.
    std::vector<CZString> Offered(int mruFeature) {
        // The order matters to the callers: the most recently recorded text comes first.
        std::vector<ValueId> values;
        rig.Model().GetCapabilitiesManager().GetSupportedValues(UIRuleRig::Job(mruFeature), values);
        std::vector<CZString> texts;
        for (const ValueId& value : values) texts.push_back(value.GetDisplayString());
        return texts;
    }
    static std::vector<CZString> Texts(std::initializer_list<const char16_t*> texts) {
        return std::vector<CZString>(texts.begin(), texts.end());
    }

    UIRuleRig rig;
};

TEST_F(UIMRUHandlerTest, TheMRUFeaturesJoinTheJobWithTheirDataFeatures) {
    FeatureServices& services = rig.Services();
    for (int mru : {kMruColor, kMruCustomSize, kMruSaveName, kMruSaveLocation, kMruUser})
        EXPECT_TRUE(services.IsFeatureSupported(UIRuleRig::Job(mru), false)) << mru;
    // The TRC name is not supported here.
    EXPECT_FALSE(services.IsFeatureSupported(UIRuleRig::Job(kMruOutputTrc), false));
}

TEST_F(UIMRUHandlerTest, RecordingMovesToTheFrontAndTheEleventhDropsTheOldest) {
    // Each new text goes to the front, so one, two, three reads back as three, two, one.
    for (const char16_t* text : {u"one", u"two", u"three"}) Enter(kCustomSizeName, text);
    EXPECT_EQ(Texts({u"three", u"two", u"one"}), Offered(kMruCustomSize));
    // A text already in the list is moved, not added again: "two" goes from second to first place
    // and the length stays three.
    Enter(kCustomSizeName, u"two");
    EXPECT_EQ(Texts({u"two", u"three", u"one"}), Offered(kMruCustomSize));
    // Three texts plus eight make eleven. "4" to "10" fill the list to ten, and "11" then pushes
    // out "one", which was last after "two" had moved up.
    for (const char16_t* text : {u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11"}) Enter(kCustomSizeName, text);
    EXPECT_EQ(Texts({u"11", u"10", u"9", u"8", u"7", u"6", u"5", u"4", u"two", u"three"}), Offered(kMruCustomSize));
    // The list lies below the version key, under the printer key.
    EXPECT_EQ(CZString(u"11"), User(u"PrinterDriver")
                                   .GetUserDataStringFromRegistry(u"Office/Queue\\MediaSize", u"MRU0", u"", true));
}

TEST_F(UIMRUHandlerTest, UnspecifiedAndDefaultTextsAreNotRecorded) {
    // Written directly because Enter would make a value out of some text, while this case needs
    // the value id that stands for no value.
    rig.Write([&](FeatureServices& s) { s.GetOptionFeature(UIRuleRig::Job(kMediaColor)).SetValue(ValueId()); });
    Send(EVENT_DRIVER_UI_UPDATE_MRU, kMediaColor);
    EXPECT_TRUE(Offered(kMruColor).empty());
    // The same event with a real value is recorded, so the empty list above comes from the
    // unspecified value and not from a missing connection.
    Enter(kMediaColor, u"Blue");
    EXPECT_EQ(Texts({u"Blue"}), Offered(kMruColor));

    // Guards the checks below: if a resource text were empty, the lists could stay empty for that
    // reason alone.
    ASSERT_FALSE(TextResourceLoader::LoadStringW(318).IsEmpty());
    ASSERT_FALSE(TextResourceLoader::LoadStringW(11000).IsEmpty());
    // Each feature has its own default text: 318 is refused for the save name and 11000 for the
    // save location.
    Enter(kSaveName, TextResourceLoader::LoadStringW(318));
    Enter(kSaveLocation, TextResourceLoader::LoadStringW(11000));
    EXPECT_TRUE(Offered(kMruSaveName).empty());
    EXPECT_TRUE(Offered(kMruSaveLocation).empty());
    // The location's default text is no default for the name.
    Enter(kSaveName, TextResourceLoader::LoadStringW(11000));
    Enter(kSaveLocation, u"Archive");
    EXPECT_EQ(std::vector<CZString>{TextResourceLoader::LoadStringW(11000)}, Offered(kMruSaveName));
    EXPECT_EQ(Texts({u"Archive"}), Offered(kMruSaveLocation));
}

TEST_F(UIMRUHandlerTest, PrintersKeepTheirListsAndTheNameAfterACommaIsIgnored) {
    Enter(kUserId, u"alice-office");
    // No update event follows the change of printer; the new name alone is enough to replace the
    // offered values, here with Lab's empty list.
    Printer(u"Lab");
    EXPECT_TRUE(Offered(kMruUser).empty());
    Enter(kUserId, u"alice-lab");
    // Differs from the fixture's name only after the comma, so it leads back to the first
    // printer's list with "alice-office".
    Printer(u"Office\\Queue,2");
    EXPECT_EQ(Texts({u"alice-office"}), Offered(kMruUser));
    Printer(u"Lab,other");
    EXPECT_EQ(Texts({u"alice-lab"}), Offered(kMruUser));
}

// A request for the items of a feature that is no list (as the save
// location's popup may send) records nothing and leaves the list as it was.
TEST_F(UIMRUHandlerTest, RecordingTheItemsOfAFeatureThatIsNoListRecordsNothing) {
    Enter(kSaveLocation, u"Archive");
    // "Vault" is written without an update event. If the request below recorded the current value,
    // it would appear in front of "Archive".
    rig.Write([&](FeatureServices& s) {
        s.GetOptionFeature(UIRuleRig::Job(kSaveLocation)).SetValue(Option(kSaveLocation, u"Vault"));
    });
    EXPECT_NO_THROW(Send(EVENT_DRIVER_UI_UPDATE_MRU_MULTIPLE, kSaveLocation));
    EXPECT_EQ(Texts({u"Archive"}), Offered(kMruSaveLocation));
}

TEST_F(UIMRUHandlerTest, RemoveAllEmptiesOnlyTheListOfItsMRUFeature) {
    // A second list under the same printer, there to show that clearing one leaves the other
    // alone.
    Enter(kUserId, u"kept");
    Enter(kCustomSizeName, u"gone");
    Send(EVENT_DRIVER_UI_REMOVE_ALL, kCustomSizeName);  // a data feature: nothing
    EXPECT_EQ(Texts({u"gone"}), Offered(kMruCustomSize));
    // The clear event has to name the MRU feature, whereas the update event names the data
    // feature.
    Send(EVENT_DRIVER_UI_REMOVE_ALL, kMruCustomSize);
    EXPECT_TRUE(Offered(kMruCustomSize).empty());
    EXPECT_EQ(Texts({u"kept"}), Offered(kMruUser));
    std::vector<CZString> names;
    // The stored values are deleted and not just blanked: no value name is left under the key, and
    // MRU0 no longer exists.
    User(u"PrinterDriver").EnumUserValueNames(u"Office/Queue\\MediaSize", names, true);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(User(u"PrinterDriver").DoesUserDataExistInRegistry(u"Office/Queue\\MediaSize", u"MRU0", true));
}

}  // namespace

}  // namespace uimru_handler_test
