// The recently used values handler in a populated data model: what a
// molecule's update and clear events store, per printer, and what the
// "zdrv-priv-mru-" features then offer.
#include <gtest/gtest.h>

#include <vector>
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "environment/User.h"
#include "platform/system/HostContext.h"
#include "platform/security/WinSecurity.h"
#include "tests/support/UIRuleRig.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"

namespace uimru_handler_test {

namespace {

using namespace DataModelIds;
using kqguitest::UIRuleRig;

// Sends update and clear events to a populated data model and checks the lists of recently used
// texts that result. Enter() stores a text in a data feature and then sends the event, the handler
// records it for the current printer, and Offered() reads the list back as the supported values of
// the matching MRU feature. Two tests also look at the stored user data below the printer's key.
// The printer name is a feature too, so writing it is enough to switch lists.
enum MRUIds : int {};

class UIMRUHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lists are stored as user data, so the process gets its user before the model is
        // populated.
        ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
        PlatformSetHostContext(PlatformHostContext::Application);
        // Just these data features are declared. An MRU feature joins the job along with its data
        // feature, so the one for the TRC name, left out here, stays unsupported.
        rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
            caps.AddSupportedFeatures(
                FeatureIdWithContext(),
                {UIRuleRig::F(FeatureIds::kMediaColor), UIRuleRig::F(FeatureIds::kZdrvMediaSizeCustomName),
                 UIRuleRig::F(FeatureIds::kZdrvUiSaveName), UIRuleRig::F(FeatureIds::kZdrvUiSaveLocation),
                 UIRuleRig::F(FeatureIds::kZdrvJobAccountingUserId), UIRuleRig::F(FeatureIds::kZdrvPrinterName)},
                true);
        };
        // The name holds a backslash and a comma on purpose of the key it yields: lists are stored
        // under Office/Queue, with the backslash turned into a slash and the text from the comma
        // on dropped.
        rig.printer.store = [this](FeatureServices& services) { SetPrinter(services, u"Office\\Queue,1"); };
        // Comes last because populating is what uses the two callbacks assigned above.
        rig.Populate();
    }
    // The host context is set through a platform call and not held by the fixture, so it has to be
    // undone here or it would carry over to later tests.
    void TearDown() override { PlatformResetHostContext(); }

    // Takes the services as a parameter because it runs in two places: in the rig's store callback
    // while the model is populated, and inside a later Write().
    void SetPrinter(FeatureServices& services, const CZString& name) {
        services.GetOptionFeature(UIRuleRig::Job(FeatureIds::kZdrvPrinterName))
            .SetValue(Option(FeatureIds::kZdrvPrinterName, name));
    }
    // An option feature takes a ValueId and not a text, so the model's capabilities manager
    // supplies one for the entered text.
    ValueId Option(int feature, const CZString& text) {
        return rig.Model().GetCapabilitiesManager().GetValueIdForStringValue(UIRuleRig::F(feature), text, text);
    }
    void Printer(const CZString& name) {
        rig.Write([&](FeatureServices& s) { SetPrinter(s, name); });
    }
    // The user enters text into a feature and the molecule asks for it to be remembered.
    void Enter(int feature, const CZString& text) {
        rig.Write([&](FeatureServices& s) {
            // These two features hold plain strings and the others hold options. A string feature
            // newly used with Enter() has to be added to this condition.
            if (feature == FeatureIds::kZdrvMediaSizeCustomName || feature == FeatureIds::kZdrvJobAccountingUserId)
                s.GetStringFeature(UIRuleRig::Job(feature)).SetValue(text);
            else
                s.GetOptionFeature(UIRuleRig::Job(feature)).SetValue(Option(feature, text));
        });
        // Sent after Write() has returned, so the new text is already in the feature when the
        // event is handled.
        Send(EVENT_DRIVER_UI_UPDATE_MRU, feature);
    }
    void Send(int event, int feature) {
        rig.Services().ProcessEvent(
            EventWithFeatureNotification(EventId(static_cast<EventEnum>(event)), UIRuleRig::Job(feature)));
    }
    // The texts the MRU feature offers, in order.
    std::vector<CZString> Offered(int mruFeature) {
        std::vector<ValueId> values;
        // Asked anew on each call, so a change of printer or a cleared list shows without any
        // further step.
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
    for (int mru :
         {FeatureIds::kZdrvPrivMruCustomColor, FeatureIds::kZdrvPrivMruCustomSize, FeatureIds::kZdrvPrivMruSaveName,
          FeatureIds::kZdrvPrivMruSaveLocation, FeatureIds::kZdrvPrivMruDefaultUser})
        EXPECT_TRUE(services.IsFeatureSupported(UIRuleRig::Job(mru), false)) << mru;
    // The TRC name is not supported here.
    EXPECT_FALSE(services.IsFeatureSupported(UIRuleRig::Job(FeatureIds::kZdrvPrivMruOutputTrc), false));
}

TEST_F(UIMRUHandlerTest, RecordingMovesToTheFrontAndTheEleventhDropsTheOldest) {
    for (const char16_t* text : {u"one", u"two", u"three"}) Enter(FeatureIds::kZdrvMediaSizeCustomName, text);
    EXPECT_EQ(Texts({u"three", u"two", u"one"}), Offered(FeatureIds::kZdrvPrivMruCustomSize));
    Enter(FeatureIds::kZdrvMediaSizeCustomName, u"two");
    // A repeated text moves to the front instead of being listed twice: three, two, one becomes
    // two, three, one.
    EXPECT_EQ(Texts({u"two", u"three", u"one"}), Offered(FeatureIds::kZdrvPrivMruCustomSize));
    for (const char16_t* text : {u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11"})
        Enter(FeatureIds::kZdrvMediaSizeCustomName, text);
    // Three texts plus eight new ones make eleven. The list holds ten, so one, the last after two
    // was moved up, is dropped.
    EXPECT_EQ(Texts({u"11", u"10", u"9", u"8", u"7", u"6", u"5", u"4", u"two", u"three"}),
              Offered(FeatureIds::kZdrvPrivMruCustomSize));
    // The list lies below the version key, under the printer key.
    EXPECT_EQ(CZString(u"11"), User(u"PrinterDriver")
                                   .GetUserDataStringFromRegistry(u"Office/Queue\\MediaSize", u"MRU0", u"", true));
}

TEST_F(UIMRUHandlerTest, UnspecifiedAndDefaultTextsAreNotRecorded) {
    // Written directly because Enter() always turns a text into a value and could not leave the
    // feature unspecified.
    rig.Write(
        [&](FeatureServices& s) { s.GetOptionFeature(UIRuleRig::Job(FeatureIds::kMediaColor)).SetValue(ValueId()); });
    Send(EVENT_DRIVER_UI_UPDATE_MRU, FeatureIds::kMediaColor);
    EXPECT_TRUE(Offered(FeatureIds::kZdrvPrivMruCustomColor).empty());
    // A real value for the same feature is recorded, which shows that the empty list above came
    // from the unspecified value and not from an event that goes nowhere.
    Enter(FeatureIds::kMediaColor, u"Blue");
    EXPECT_EQ(Texts({u"Blue"}), Offered(FeatureIds::kZdrvPrivMruCustomColor));

    // Were these texts empty, the next checks would no longer be about default texts, so the test
    // stops here in that case.
    ASSERT_FALSE(TextResourceLoader::LoadStringW(318).IsEmpty());
    ASSERT_FALSE(TextResourceLoader::LoadStringW(11000).IsEmpty());
    // Text 318 is the default for the save name and 11000 the one for the save location; each is
    // skipped for its own feature.
    Enter(FeatureIds::kZdrvUiSaveName, TextResourceLoader::LoadStringW(318));
    Enter(FeatureIds::kZdrvUiSaveLocation, TextResourceLoader::LoadStringW(11000));
    EXPECT_TRUE(Offered(FeatureIds::kZdrvPrivMruSaveName).empty());
    EXPECT_TRUE(Offered(FeatureIds::kZdrvPrivMruSaveLocation).empty());
    // The location's default text is no default for the name.
    Enter(FeatureIds::kZdrvUiSaveName, TextResourceLoader::LoadStringW(11000));
    Enter(FeatureIds::kZdrvUiSaveLocation, u"Archive");
    EXPECT_EQ(std::vector<CZString>{TextResourceLoader::LoadStringW(11000)}, Offered(FeatureIds::kZdrvPrivMruSaveName));
    EXPECT_EQ(Texts({u"Archive"}), Offered(FeatureIds::kZdrvPrivMruSaveLocation));
}

TEST_F(UIMRUHandlerTest, PrintersKeepTheirListsAndTheNameAfterACommaIsIgnored) {
    Enter(FeatureIds::kZdrvJobAccountingUserId, u"alice-office");
    // Switching the printer sends no event, yet the list offered changes at once, and the new
    // printer starts with an empty one.
    Printer(u"Lab");
    EXPECT_TRUE(Offered(FeatureIds::kZdrvPrivMruDefaultUser).empty());
    Enter(FeatureIds::kZdrvJobAccountingUserId, u"alice-lab");
    Printer(u"Office\\Queue,2");
    // The suffix changed from 1 to 2 but the part before the comma is the same, so the first
    // printer's list is found again, without the text entered for Lab.
    EXPECT_EQ(Texts({u"alice-office"}), Offered(FeatureIds::kZdrvPrivMruDefaultUser));
    Printer(u"Lab,other");
    EXPECT_EQ(Texts({u"alice-lab"}), Offered(FeatureIds::kZdrvPrivMruDefaultUser));
}

// A request for the items of a feature that is no list (as the save
// location's popup may send) records nothing and leaves the list as it was.
TEST_F(UIMRUHandlerTest, RecordingTheItemsOfAFeatureThatIsNoListRecordsNothing) {
    Enter(FeatureIds::kZdrvUiSaveLocation, u"Archive");
    // Stores Vault without Enter(), which would send the ordinary update event and record it.
    rig.Write([&](FeatureServices& s) {
        s.GetOptionFeature(UIRuleRig::Job(FeatureIds::kZdrvUiSaveLocation))
            .SetValue(Option(FeatureIds::kZdrvUiSaveLocation, u"Vault"));
    });
    EXPECT_NO_THROW(Send(EVENT_DRIVER_UI_UPDATE_MRU_MULTIPLE, FeatureIds::kZdrvUiSaveLocation));
    // Vault is the current value of the feature but has not joined the list.
    EXPECT_EQ(Texts({u"Archive"}), Offered(FeatureIds::kZdrvPrivMruSaveLocation));
}

TEST_F(UIMRUHandlerTest, RemoveAllEmptiesOnlyTheListOfItsMRUFeature) {
    Enter(FeatureIds::kZdrvJobAccountingUserId, u"kept");
    Enter(FeatureIds::kZdrvMediaSizeCustomName, u"gone");
    Send(EVENT_DRIVER_UI_REMOVE_ALL, FeatureIds::kZdrvMediaSizeCustomName);  // a data feature: nothing
    EXPECT_EQ(Texts({u"gone"}), Offered(FeatureIds::kZdrvPrivMruCustomSize));
    // Clearing names the MRU feature, whereas recording names the data feature.
    Send(EVENT_DRIVER_UI_REMOVE_ALL, FeatureIds::kZdrvPrivMruCustomSize);
    EXPECT_TRUE(Offered(FeatureIds::kZdrvPrivMruCustomSize).empty());
    // The user list belongs to the same printer, so this shows that clearing stops at one
    // feature's list and spares the rest of the printer's key.
    EXPECT_EQ(Texts({u"kept"}), Offered(FeatureIds::kZdrvPrivMruDefaultUser));
    std::vector<CZString> names;
    // The stored values have to be gone, not just blank, so the names below the key are listed and
    // MRU0 is then looked up directly.
    User(u"PrinterDriver").EnumUserValueNames(u"Office/Queue\\MediaSize", names, true);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(User(u"PrinterDriver").DoesUserDataExistInRegistry(u"Office/Queue\\MediaSize", u"MRU0", true));
}

}  // namespace

}  // namespace uimru_handler_test
