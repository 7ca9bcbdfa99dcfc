// The special device switches, in a data model populated from a test printer
// and the UI sources in hand-over order (tests/support/UIRuleRig.h), their
// activation codes written by the test into the machine setting, and the
// page and its dialogs of tests/fixtures/pages/special-features.txt.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "environment/User.h"
#include "platform/system/PlatformDebug.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/windows/WinUser.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_special_feature_handler_test {

namespace {

using namespace DataModelIds;
using kqguitest::UIRuleRig;

// Numbers of the features behind the page's controls. kUsesPopup is read as a boolean with On, the
// three buttons through their interpreted state with Disabled.
enum : int {
    kUsesPopup = 2273,
    kSetButton = 2222,
    kSetUpButton = 2223,
    kDisableButton = 2274,
};

FeatureId F(int number) { return UIRuleRig::F(number); }
ValueId V(int number) { return UIRuleRig::V(number); }
FeatureIdWithContext Job(int number) { return UIRuleRig::Job(number); }

// The test's own codes, by switch keyword.
const struct {
    // The keyword is the name the code is stored under in the machine setting. TearDown searches
    // for the same codes, so a code added here is also covered by its check of the debug log and
    // the message boxes.
    const char16_t* keyword;
    const char16_t* code;
} kCodes[] = {
    {u"zdrv-device-advanced-secure-print", u"Qv7Lm2"}, {u"zdrv-device-check-doc-name-for-color-code", u"Rt4Kx"},
    {u"zdrv-device-remove-saved-job", u"Zp9Wd3"},      {u"zdrv-device-suspend-accounting-custom-prompt", u"Hn2Bq"},
    {u"zdrv-device-hide-job-name", u"Ya5Tc8"},         {u"zdrv-device-hidden-black-and-white-only", u"Mw3Jf"},
};

// Writes each code under SpecialFeatures in the machine part of the registry. Start calls it
// before Populate, so the codes are in place when the model is filled.
void StoreCodes() {
    User machine(u"PrinterDriver");
    for (const auto& entry : kCodes)
        machine.StoreDataStringInHklmRegistry(u"SpecialFeatures", entry.keyword, false, CZString(entry.code), true);
}

// By default a colour printer of the Ostrel family with LAN fax installed and PostScript selected,
// which satisfies the rules of the accounting prompt and the colour code. The printer table below
// fills the fields by position, and four of the five are plain ints, so a changed order would
// still compile and mix up the values.
struct SpecialPrinter {
    int colorCap = ValueIds::kZdrvColorcapability_DrvColorcapColor;
    int family = ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel;
    bool lanFaxSupported = true;
    int lanFax = ValueIds::kZdrvDeviceOptionalLanfax_OptionalLanfaxInstalled;
    int pdl = ValueIds::kZdrvDriverPdl_PdlPs;
};

// Only sets two callbacks, which the rig runs later: declare for what the printer offers, store
// for the values it has. It must therefore come before Populate.
void Declare(UIRuleRig& rig, SpecialPrinter printer) {
    // The printer is captured by copy, because the callback runs after Declare has returned and
    // its parameter is gone.
    rig.printer.declare = [printer](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        const FeatureIdWithContext job;
        // Declares an option feature at job level and then the values it may take. The values
        // stored further down are picked from these sets.
        const auto offer = [&](int feature, std::vector<int> values) {
            caps.AddSupportedFeatures(job, {F(feature)}, true);
            std::vector<ValueId> ids;
            for (int value : values) ids.push_back(V(value));
            caps.SetSupportedValues(Job(feature), ids, false);
        };
        // Secure and delayed print among the job types; no saving.
        caps.AddSupportedFeatures(
            job, {F(FeatureIds::kJobPassword), F(FeatureIds::kJobHoldUntilTime), F(FeatureIds::kJobAccountingSystem)},
            true);
        offer(FeatureIds::kZdrvDriverPdl, {ValueIds::kZdrvDriverPdl_PdlPcl5, ValueIds::kZdrvDriverPdl_PdlPs});
        offer(FeatureIds::kZdrvColorcapability,
              {ValueIds::kZdrvColorcapability_DrvColorcapColor, ValueIds::kZdrvColorcapability_DrvColorcapMono});
        // A printer without LAN fax does not have the feature at all, which differs from having it
        // with the value not installed. The store callback has the same condition, so it never
        // sets a feature that was not declared.
        if (printer.lanFaxSupported)
            offer(FeatureIds::kZdrvDeviceOptionalLanfax,
                  {ValueIds::kZdrvDeviceOptionalLanfax_OptionalLanfaxNotInstalled,
                   ValueIds::kZdrvDeviceOptionalLanfax_OptionalLanfaxInstalled});
        offer(FeatureIds::kZdrvPrinterControllerFamily,
              {ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta, ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel,
               ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp});
        offer(FeatureIds::kZdrvDeviceBlackAndWhiteOnly,
              {ValueIds::kZdrvDeviceBlackAndWhiteOnly_BlackAndWhiteOnlyEnabled,
               ValueIds::kZdrvDeviceBlackAndWhiteOnly_BlackAndWhiteOnlyDisabled});
        for (int device : std::initializer_list<int>{
                 FeatureIds::kZdrvDeviceAdvancedSecurePrint, FeatureIds::kZdrvDeviceCheckDocNameForColorCode,
                 FeatureIds::kZdrvDeviceRemoveSavedJob, FeatureIds::kZdrvDeviceSuspendAccountingCustomPrompt,
                 FeatureIds::kZdrvDeviceHideJobName, FeatureIds::kZdrvDeviceHiddenBlackAndWhiteOnly, 664, 720, 746})
            caps.AddSupportedFeatures(job, {F(device)}, true);
        // The code field takes digits and letters of both cases. All codes in these tests are made
        // of them, the unknown ones too, so it is the handler that turns those down.
        caps.SetSupportedCharacters(Job(FeatureIds::kZdrvDeviceSpecialFeatureCode),
                                    CZString(u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        // Two names are offered so that Rename can switch between them, which is how the tests
        // bring about a printer change.
        caps.AddSupportedFeatures(job, {F(FeatureIds::kZdrvPrinterName)}, true);
        caps.SetSupportedValues(Job(FeatureIds::kZdrvPrinterName),
                                {caps.GetValueIdForStringValue(F(FeatureIds::kZdrvPrinterName), CZString(u"Office")),
                                 caps.GetValueIdForStringValue(F(FeatureIds::kZdrvPrinterName), CZString(u"Lab"))},
                                false);
    };
    rig.printer.store = [printer](FeatureServices& s) {
        s.GetOptionFeature(Job(FeatureIds::kZdrvDriverPdl)).SetValue(V(printer.pdl));
        s.GetOptionFeature(Job(FeatureIds::kZdrvColorcapability)).SetValue(V(printer.colorCap));
        s.GetOptionFeature(Job(FeatureIds::kZdrvPrinterControllerFamily)).SetValue(V(printer.family));
        if (printer.lanFaxSupported)
            s.GetOptionFeature(Job(FeatureIds::kZdrvDeviceOptionalLanfax)).SetValue(V(printer.lanFax));
    };
}

// A frame of popups over the rig's model, so the handler can open dialogs.
using RigFrame = kqguitest::Frame;

// Start builds a model for one printer, a frame on top of it and a window for the events. A test
// then writes the code field with Type, sends the event of a button with Send, and reads the
// result back through Code, Listed, On, Disabled and Warnings. TearDown checks that no stored code
// was written out.
class UISpecialFeatureHandlerTest : public ::testing::Test {
protected:
    // A fresh model for the printer.
    void Start(SpecialPrinter printer = {}, bool codes = true) {
        // May be called several times in one test. The window and the frame of the previous round
        // go first, because the frame was built on the services of the old rig.
        if (owner) DestroyWindow(owner);
        owner = nullptr;
        frame.reset();
        kqguitest::RuleRigOptions options;
        options.mode = DM_MODE_DEVICE;  // the switches are device settings
        rig = std::make_unique<UIRuleRig>(options);
        if (codes) StoreCodes();
        // Remembered for TearDown, which searches for the codes only if they were stored.
        codesStored = codes;
        // Both records start empty, so Warnings counts from zero after each Start and TearDown
        // looks at what was written since the last one.
        PlatformClearDebugOutput();
        PlatformResetMessageBoxes();
        Declare(*rig, printer);
        rig->Populate();
        frame = std::make_unique<RigFrame>(rig->Services());
        // The handler opens its dialogs through this processor, which belongs to the frame; with a
        // null processor it opens none.
        rig->specialFeature->setEventProcessor(&frame->events);
        // Created without WS_VISIBLE and never shown. It only serves as the window that Send
        // attaches to its events.
        owner = CreateWindowExW(0, u"STATIC", u"Special features", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
    }
    void TearDown() override {
        // Everything is closed before the output is read, so lines written while the frame and the
        // model are destroyed are searched as well.
        if (owner) DestroyWindow(owner);
        frame.reset();
        rig.reset();
        // Without stored codes a typed Ya5Tc8 counts as unknown and the warning quotes it, so the
        // search below would report a text that is expected there.
        if (!codesStored) return;
        // No code reaches the debug log or the record of message boxes.
        std::vector<std::u16string> written = PlatformRecentDebugOutput();
        for (const PlatformMessageBoxRecord& box : PlatformMessageBoxRecords()) written.push_back(box.text);
        // The comparison respects letter case, so the warning that quotes ya5tc8 does not count as
        // the code Ya5Tc8.
        for (const std::u16string& line : written)
            for (const auto& entry : kCodes)
                EXPECT_EQ(line.find(entry.code), std::u16string::npos) << "a code was written";
    }
    FeatureServices& S() { return rig->Services(); }
    // Only fills the code field. Nothing is looked up until EVENT_SPECIAL_FEATURE_SET_CODE is
    // sent.
    void Type(const char16_t* code) {
        rig->Write([code](FeatureServices& s) {
            s.GetStringFeature(Job(FeatureIds::kZdrvDeviceSpecialFeatureCode)).SetValue(CZString(code));
        });
    }
    void Send(EventEnum event) { S().ProcessEvent(EventNotification(EventId(event), owner)); }
    std::u16string Code() {
        CZString code;
        S().GetStringFeature(Job(FeatureIds::kZdrvDeviceSpecialFeatureCode)).GetValue(code);
        return code.c_str();
    }
    // The names in the order the capabilities hold them. The tests compare whole lists, so order
    // and duplicates matter.
    std::vector<std::u16string> Listed() {
        std::vector<ValueId> values;
        rig->Model().GetCapabilitiesRef().GetSupportedValues(Job(FeatureIds::kZdrvDeviceSpecialFeatures), values);
        std::vector<std::u16string> names;
        // 5001 is left out because it is no switch: it is the value the selection has after its
        // switch was disabled.
        for (const ValueId& value : values)
            if (value.GetValueEnum() != 5001) names.push_back(value.GetDisplayString().c_str());
        return names;
    }
    // Starts as false, so a feature that delivers no value reads as off.
    bool On(int feature) {
        bool on = false;
        S().GetBooleanFeature(Job(feature)).GetValue(on);
        return on;
    }
    bool Disabled(int feature) {
        // The reference is held in a local so that it outlives the reading of its capabilities.
        std::unique_ptr<FeatureRef> ref = S().GetFeature(Job(feature));
        return ref->GetCapabilities()->GetInterpretedState().IsDisabled();
    }
    size_t Warnings() { return PlatformMessageBoxRecords().size(); }
    // Takes the display name as Listed returns it. Null writes an empty ValueId, which leaves the
    // selection unspecified.
    void Select(const char16_t* name) {
        rig->Write([name](FeatureServices& s) {
            if (name)
                s.GetOptionFeature(Job(FeatureIds::kZdrvDeviceSpecialFeatures))
                    .SetValue(ValueId(F(FeatureIds::kZdrvDeviceSpecialFeatures), CZString(name)));
            else
                s.GetOptionFeature(Job(FeatureIds::kZdrvDeviceSpecialFeatures)).SetValue(ValueId());
        });
    }
    // Changing the name makes the handler test the listed switches against the printer again.
    // Successive calls in a test use different names, so each one is a real change.
    void Rename(const char16_t* name) {
        rig->Write([name](FeatureServices& s) {
            s.GetOptionFeature(Job(FeatureIds::kZdrvPrinterName)).SetValue(CZString(name));
        });
    }

    // Before the frames: their page model finds the fixture's popups.
    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot root{"special-features"};
    std::unique_ptr<UIRuleRig> rig;
    // Declared after rig and so destroyed before it, the same order TearDown keeps, since the
    // frame uses the rig's services.
    std::unique_ptr<RigFrame> frame;
    bool codesStored = false;
    HWND owner = nullptr;
};

// The rows build on each other within one model: the third lists Hide job name, the fourth enters
// the same code again and adds no second entry, and the last still finds it listed.
TEST_F(UISpecialFeatureHandlerTest, TypedCodes) {
    Start();
    const struct {
        const char* name;
        const char16_t* typed;
        bool warns;
        const char16_t* codeAfter;
        std::vector<std::u16string> listed;
    } rows[] = {
        {"another letter case", u"ya5tc8", true, u"ya5tc8", {}},
        {"unknown", u"ABCDE", true, u"ABCDE", {}},
        {"a switch's code", u"Ya5Tc8", false, u"", {u"Hide job name"}},
        {"a listed switch's code", u"Ya5Tc8", false, u"", {u"Hide job name"}},
        {"a saved-job switch without saving", u"Zp9Wd3", true, u"", {u"Hide job name"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Message boxes add up over the rows, so each row compares with the count before its own
        // event.
        const size_t before = Warnings();
        Type(row.typed);
        Send(EVENT_SPECIAL_FEATURE_SET_CODE);
        EXPECT_EQ(Warnings(), before + (row.warns ? 1 : 0));
        EXPECT_EQ(Code(), row.codeAfter);
        EXPECT_EQ(Listed(), row.listed);
    }
    EXPECT_TRUE(On(FeatureIds::kZdrvDeviceHideJobName));
    EXPECT_FALSE(On(FeatureIds::kZdrvDeviceRemoveSavedJob));
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    // Rows one, two and five warn. An unknown code is quoted and stays in the field; a known code
    // whose switch does not suit the printer clears the field, and the message gives the switch's
    // name.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, u"\"ya5tc8\" is not available for this printer.");
    EXPECT_EQ(boxes[0].caption, u"Special Features");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONWARNING | MB_OK));
    EXPECT_EQ(boxes[2].text, u"\"Remove saved job\" is not available for this printer.") << "named, not echoed";
}

TEST_F(UISpecialFeatureHandlerTest, TheCustomAccountingPromptByPrinter) {
    // The prompt needs colour or an installed LAN fax, and a family other than Quenta. The Quenta
    // row has colour and, by default, LAN fax as well, so the family alone turns it down.
    const struct {
        const char* name;
        SpecialPrinter printer;
        bool listed;
    } printers[] = {
        {"monochrome without LAN fax",
         {ValueIds::kZdrvColorcapability_DrvColorcapMono, ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel, false},
         false},
        {"monochrome, LAN fax not installed",
         {ValueIds::kZdrvColorcapability_DrvColorcapMono, ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel, true,
          ValueIds::kZdrvDeviceOptionalLanfax_OptionalLanfaxNotInstalled},
         false},
        {"colour of the Quenta family",
         {ValueIds::kZdrvColorcapability_DrvColorcapColor, ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta},
         false},
        {"monochrome with LAN fax",
         {ValueIds::kZdrvColorcapability_DrvColorcapMono, ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel, true,
          ValueIds::kZdrvDeviceOptionalLanfax_OptionalLanfaxInstalled},
         true},
        {"colour",
         {ValueIds::kZdrvColorcapability_DrvColorcapColor, ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel},
         true},
    };
    for (const auto& p : printers) {
        SCOPED_TRACE(p.name);
        // A fresh model for each printer, so a switch turned on for one row cannot show up in the
        // next and the warnings count from zero.
        Start(p.printer);
        Type(u"Hn2Bq");
        Send(EVENT_SPECIAL_FEATURE_SET_CODE);
        EXPECT_EQ(Warnings(), p.listed ? 0u : 1u);
        EXPECT_EQ(On(FeatureIds::kZdrvDeviceSuspendAccountingCustomPrompt), p.listed);
        EXPECT_EQ(Code(), u"") << "cleared either way";
    }
}

TEST_F(UISpecialFeatureHandlerTest, TheButtonsFollowTheCodeAndTheSelection) {
    Start();
    EXPECT_TRUE(Disabled(kSetButton)) << "no code typed";
    // One character is enough to enable Set. Whether the code is known is decided only when the
    // button's event arrives.
    Type(u"x");
    EXPECT_FALSE(Disabled(kSetButton));
    for (const char16_t* code : {u"Ya5Tc8", u"Qv7Lm2"}) {
        Type(code);
        Send(EVENT_SPECIAL_FEATURE_SET_CODE);
    }
    // The list follows the order in which the codes were entered, not the order of kCodes, where
    // the secure print comes first.
    ASSERT_EQ(Listed(), (std::vector<std::u16string>{u"Hide job name", u"Advanced secure print"}));
    // Set up needs a selected switch that has a dialog of its own; Disable needs just a selected
    // switch. Hide job name therefore enables Disable only, and no selection enables neither.
    const struct {
        const char16_t* selected;  // null: unspecified
        bool popup, setUpDisabled, disableDisabled;
    } rows[] = {
        {u"Advanced secure print", true, false, false},
        {u"Hide job name", false, true, false},
        {nullptr, false, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.selected ? "a switch" : "unspecified");
        Select(row.selected);
        EXPECT_EQ(On(kUsesPopup), row.popup);
        EXPECT_EQ(Disabled(kSetUpButton), row.setUpDisabled);
        EXPECT_EQ(Disabled(kDisableButton), row.disableDisabled);
    }
}

// The setup dialog of a switch that has one, and the disable confirmation:
// declined keeps the switch, confirmed turns it off and drops it.
TEST_F(UISpecialFeatureHandlerTest, SetUpAndDisableOpenTheirDialogs) {
    Start();
    Type(u"Qv7Lm2");
    Send(EVENT_SPECIAL_FEATURE_SET_CODE);
    Select(u"Advanced secure print");
    // Answers the dialog that the event opens and tells whether it appeared. The scripted user has
    // to be running before Send, because Send returns only after the dialog is closed.
    const auto answer = [this](const char16_t* title, int button, EventEnum event) {
        bool seen = false;
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", title, -1, 5000);
            seen = dialog != nullptr;
            // If no dialog appears within five seconds, seen stays false and the caller's
            // expectation fails; there is no window to post to.
            if (!dialog) return;
            PlatformWaitForIdle(dialog, 5000);
            // Posted as the command of the button with this id, so the user's side does not wait
            // while the dialog closes.
            PostMessageW(dialog, WM_COMMAND, button, 0);
        });
        Send(event);
        // Finish comes before seen is returned, because the user's callback writes seen by
        // reference.
        EXPECT_EQ(user.Finish(), "");
        return seen;
    };
    EXPECT_TRUE(answer(u"Special 167", IDOK, EVENT_SPECIAL_FEATURE_SETUP));
    // Cancel on the confirmation leaves the switch on and listed; only the OK further down turns
    // it off, takes it out of the list and resets the selection.
    EXPECT_TRUE(answer(u"Special 164", IDCANCEL, EVENT_SPECIAL_FEATURE_DISABLE));
    EXPECT_TRUE(On(FeatureIds::kZdrvDeviceAdvancedSecurePrint));
    EXPECT_EQ(Listed(), std::vector<std::u16string>{u"Advanced secure print"});
    EXPECT_TRUE(answer(u"Special 164", IDOK, EVENT_SPECIAL_FEATURE_DISABLE));
    EXPECT_FALSE(On(FeatureIds::kZdrvDeviceAdvancedSecurePrint));
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(S().GetOptionFeature(Job(FeatureIds::kZdrvDeviceSpecialFeatures)).GetValue().GetValueEnum(), 5001);
    // Without an event processor nothing opens.
    rig->specialFeature->setEventProcessor(nullptr);
    // The switch was dropped above, so its code has to be entered again before there is something
    // to disable.
    Type(u"Qv7Lm2");
    Send(EVENT_SPECIAL_FEATURE_SET_CODE);
    Select(u"Advanced secure print");
    // No scripted user is needed here: no confirmation opens, and without one the switch stays on.
    Send(EVENT_SPECIAL_FEATURE_DISABLE);
    EXPECT_TRUE(On(FeatureIds::kZdrvDeviceAdvancedSecurePrint));
}

TEST_F(UISpecialFeatureHandlerTest, APrinterChangeDropsSwitchesThatNoLongerApply) {
    Start();
    for (const char16_t* code : {u"Rt4Kx", u"Ya5Tc8"}) {
        Type(code);
        Send(EVENT_SPECIAL_FEATURE_SET_CODE);
    }
    ASSERT_EQ(Listed(), (std::vector<std::u16string>{u"Color code in document name", u"Hide job name"}));
    // The printer is still PostScript at this point, so both switches pass their rules and the
    // list stays as it was.
    Rename(u"Lab");
    EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"Color code in document name", u"Hide job name"}));
    // The colour-code rule fails on PCL: off, dropped, and the field emptied
    // (as whenever one of the specific rules fails at a printer change).
    rig->Write([](FeatureServices& s) {
        s.GetOptionFeature(Job(FeatureIds::kZdrvDriverPdl)).SetValue(V(ValueIds::kZdrvDriverPdl_PdlPcl5));
    });
    // Put in the field so that its clearing can be seen; after the accepted codes above the field
    // was already empty.
    Type(u"typed");
    Rename(u"Office");
    EXPECT_EQ(Listed(), std::vector<std::u16string>{u"Hide job name"});
    EXPECT_FALSE(On(FeatureIds::kZdrvDeviceCheckDocNameForColorCode));
    EXPECT_EQ(Code(), u"");
    EXPECT_EQ(Warnings(), 0u) << "no window: no message";
    // A switch the printer no longer has: dropped.
    rig->Model().GetCapabilitiesRef().MakeFeatureUnsupported(Job(FeatureIds::kZdrvDeviceHideJobName));
    Rename(u"Lab");
    EXPECT_TRUE(Listed().empty());
}

// Counts the tree-view refreshes announced.
class RefreshCounter : public IObserver {
public:
    unsigned refreshes = 0;
    // The cast gives null for other kinds of notification, which are skipped; of the rest only the
    // tree-view refresh is counted.
    void ProcessNotification(const INotification& notification, unsigned) override {
        const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification);
        if (event && event->GetEventId().GetEventEnum() == EVENT_DRIVER_UI_REFRESH_TREE_VIEW) ++refreshes;
    }
};

TEST_F(UISpecialFeatureHandlerTest, TheHiddenBlackAndWhiteSwitchKeepsBlackAndWhiteOn) {
    Start();
    RefreshCounter counter;
    // Registered before the code is sent, so the refresh caused by turning the switch on is not
    // missed.
    S().RegisterObserver(counter, EventId(EVENT_DRIVER_UI_REFRESH_TREE_VIEW), 26023);
    Type(u"Mw3Jf");
    Send(EVENT_SPECIAL_FEATURE_SET_CODE);
    EXPECT_TRUE(On(FeatureIds::kZdrvDeviceHiddenBlackAndWhiteOnly));
    // Entering the code also sets the ordinary black-and-white option to enabled, not just the
    // hidden switch.
    EXPECT_EQ(S().GetOptionFeature(Job(FeatureIds::kZdrvDeviceBlackAndWhiteOnly)).GetValue().GetValueEnum(),
              ValueIds::kZdrvDeviceBlackAndWhiteOnly_BlackAndWhiteOnlyEnabled);
    // At least one refresh is asked for, since the exact number is not part of the rule.
    EXPECT_GE(counter.refreshes, 1u);
}

TEST_F(UISpecialFeatureHandlerTest, WithoutCodesInTheSettingEveryCodeWarns) {
    // The printer is the usual one and only the stored codes are missing, so even Ya5Tc8 and
    // Qv7Lm2 are treated as unknown: four inputs, four warnings, and each text stays in the field.
    Start({}, false);
    for (const char16_t* typed : {u"Ya5Tc8", u"code1", u"Qv7Lm2", u"x"}) {
        Type(typed);
        Send(EVENT_SPECIAL_FEATURE_SET_CODE);
        EXPECT_EQ(Code(), typed);
    }
    EXPECT_EQ(Warnings(), 4u);
    EXPECT_TRUE(Listed().empty());
}

}  // namespace

namespace {

// The page as the user plays it: a code typed and Set pressed lists the
// switch; an unknown code warns and stays in the field.
TEST_F(UISpecialFeatureHandlerTest, ThePageListsASwitchAndWarnsOfAnUnknownCode) {
    Start();
    std::u16string listedText, warnedText;
    // Started before launchDialog, which does not return until the page is closed; this callback
    // does the typing and closes the page at its end.
    PlatformScriptedUser user([&] {
        HWND page = PlatformWaitForWindow(nullptr, u"#32770", u"Special features", -1, 5000);
        ASSERT_NE(page, nullptr);
        PlatformWaitForIdle(page, 5000);
        HWND box = FindWindowExW(page, nullptr, u"Edit", nullptr);
        // The search compares the whole caption, so a button whose caption merely begins with Set
        // is not taken.
        HWND set = FindWindowExW(page, nullptr, u"Button", u"Set");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(set, nullptr);
        const auto enter = [&](const char16_t* code) {
            kqguitest::Retype(box, code);
            // With these arguments the message moves the focus to the next control. The edit box
            // loses it before Set is clicked, as when a user tabs out.
            PostMessageW(page, WM_NEXTDLGCTL, 0, FALSE);  // leaves the field
            PlatformWaitForIdle(page, 5000);
            PlatformClick(set);
            PlatformWaitForIdle(page, 5000);
        };
        enter(u"Ya5Tc8");
        // The model is read on the page's thread, since the page is using it at the same time.
        kqguitest::FrameMolecule::OnUIThread(page, [&] {
            listedText = Listed().empty() ? u"" : Listed().front();
        });
        kqguitest::CaptureState(page, "listed");
        enter(u"Zz0Zz");
        kqguitest::FrameMolecule::OnUIThread(page, [&] {
            const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
            if (!boxes.empty()) warnedText = boxes.back().text;
        });
        EXPECT_EQ(kqguitest::WindowText(box), u"Zz0Zz");
        kqguitest::CaptureState(page, "not-available");
        // OK closes the page, which lets launchDialog return true.
        PostMessageW(page, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(frame->launcher.launchDialog(1, S().GetFeatures(), nullptr, false));
    // The texts are compared only after Finish, because the callback fills them by reference; an
    // empty result means the script met no problem.
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(listedText, u"Hide job name");
    EXPECT_EQ(warnedText, u"\"Zz0Zz\" is not available for this printer.");
    EXPECT_TRUE(On(FeatureIds::kZdrvDeviceHideJobName));
}

}  // namespace

}  // namespace ui_special_feature_handler_test
