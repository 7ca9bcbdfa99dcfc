// The event processor without popups: button actions and the removal
// question, the OK and Apply counter, the job tracker's command line, the
// browser (web addresses only), help, the string from a value, the about
// box's parameters and the configuration-file save dialog with its hook.
#include <gtest/gtest.h>

#include "uicomponent/framework/UIEventProcessor.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/ground/Exceptions.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/support/SeededMachine.h"
#include "platform/system/MachineRoot.h"
#include "platform/PlatformTesting.h"
#include "platform/dialogs/WinCommDlg.h"
#include "platform/shell/WinHtmlHelp.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/files/WinPath.h"
#include "platform/shell/WinShell.h"
#include "platform/spooler/WinSpool.h"

namespace ui_event_processor_test {

namespace {

using namespace DataModelIds;
using kqguitest::FrameFeatureServices;
using kqguitest::Path;

// Each test gets its own feature services, a frame built around them and that frame's event
// processor. The tests call the processor and then read what the platform layer recorded: message
// boxes, help calls, shell calls and file dialogs. Answers a test wants to give are queued before
// the call, since the question is asked inside it. The configuration-file tests below derive from
// this fixture and add a machine with printers.
class UIEventProcessorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These records are shared by all tests, not held by the fixture. Tests that count boxes
        // or expect none depend on their being emptied first.
        PlatformResetMessageBoxes();
        PlatformResetHelpAndShellRecords();
        PlatformResetFileDialogs();
    }
    // ConfigFileDialogTest seeds drivers, ports and printers and has no TearDown of its own, so
    // this one clears them for it too.
    void TearDown() override { PlatformSpoolResetTestState(); }

    // The order of these three members matters: the frame takes a reference to the features, and
    // events refers to a member of the frame. Each must be built after the one it uses and
    // destroyed before it.
    FrameFeatureServices features;
    kqguitest::Frame frame{features};
    UIEventProcessor& events = frame.events;
};

TEST_F(UIEventProcessorTest, ButtonActionsBecomeTheirEventsAndAskBeforeASavedSettingGoes) {
    kqguitest::EventRecorder recorder(features, {EVENT_ANY});  // every event
    const FeatureIdWithContext copies = Path({u"copies"});
    events.notifyDataModel(kButtonAdd, copies, nullptr);
    events.notifyDataModel(kButtonMoveDown, copies, nullptr);
    // 99 is no known action. It is not dropped but arrives as EVENT_ANY, the third entry expected
    // below.
    events.notifyDataModel(static_cast<ButtonAction>(99), copies, nullptr);
    EXPECT_EQ(recorder.seen, std::vector<EventEnum>({EVENT_DRIVER_UI_ADD, EVENT_DRIVER_UI_MOVE_DOWN, EVENT_ANY}));

    // 17 on another feature removes without a question.
    recorder.seen.clear();
    // Whether a question is asked depends on the feature passed in, not on the action alone:
    // copies is no saved-settings list, so the removal is sent straight away.
    events.notifyDataModel(kButtonRemoveAfterQuestion, copies, nullptr);
    EXPECT_EQ(recorder.seen, std::vector<EventEnum>({EVENT_DRIVER_UI_REMOVE}));
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());

    // On a saved setting the user is asked by the entry's name; No keeps it.
    kqguitest::UseTextTable("ENU", "11014\tRemove\n11015\tRemove %s?\n");
    // From here on a removal needs the text table: 11014 becomes the box's caption and 11015 its
    // text, with %s replaced by the name of the entry in effect.
    const FeatureIdWithContext saved = Path({u"zdrv-saved-settings"});
    // With no set in effect in either list there is nothing to remove: no
    // question, no event.
    recorder.seen.clear();
    events.notifyDataModel(kButtonRemoveAfterQuestion, saved, nullptr);
    // This call covers the shared list and also the overload that takes an owner, here null.
    events.notifyDataModel(kButtonRemoveAfterQuestion, Path({u"zdrv-shared-saved-settings"}), nullptr, nullptr);
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
    features.GetOptionFeature(saved).SetValue(CZString(u"Mine"));
    // The recorder listens to every event, so whatever setting the option raised is cleared before
    // the removal is tried.
    recorder.seen.clear();
    PlatformQueueMessageBoxAnswer(IDNO);
    events.notifyDataModel(kButtonRemoveAfterQuestion, saved, nullptr);
    EXPECT_TRUE(recorder.seen.empty());
    PlatformQueueMessageBoxAnswer(IDYES);
    // With a null owner the four-argument form acts like the shorter one: it asks, and Yes sends
    // the removal.
    events.notifyDataModel(kButtonRemoveAfterQuestion, saved, nullptr, nullptr);
    EXPECT_EQ(recorder.seen, std::vector<EventEnum>({EVENT_DRIVER_UI_REMOVE}));
    const auto boxes = PlatformMessageBoxRecords();
    // One box for No and one for Yes. A third would mean that one of the earlier calls had asked
    // as well.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, u"Remove Mine?");
    EXPECT_EQ(boxes[0].caption, u"Remove");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));

    // The form with an owner: the tray check carries the owner; others send nothing.
    recorder.seen.clear();
    // This value is no real window. It is compared as a pointer to show that the event's parameter
    // is the owner itself.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    events.notifyDataModel(kButtonCheckTrayInUse, copies, nullptr, owner);
    events.notifyDataModel(kButtonAdd, copies, nullptr, owner);
    // Two calls, one event: with a non-null owner the add action is silent, although the same
    // action without an owner sent its event at the top of this test.
    EXPECT_EQ(recorder.seen, std::vector<EventEnum>({EVENT_DRIVER_UI_CHECK_TRAY_IN_USE}));
    EXPECT_EQ(recorder.params.back(), owner);
}

TEST_F(UIEventProcessorTest, TheCounterAnswersWhenEveryVisitedPageAccepted) {
    // Two pages count as visited, so each second notification completes a round. The count then
    // starts again: calls 1 and 3 answer false, calls 2 and 4 answer true.
    events.incrementVisitedTabCount();
    events.incrementVisitedTabCount();
    std::vector<bool> answers;
    for (int i = 0; i < 4; ++i) answers.push_back(events.incrementNotificationCount());
    EXPECT_EQ(answers, std::vector<bool>({false, true, false, true}));
}

TEST_F(UIEventProcessorTest, TheJobTrackerLineQuotesItsArgumentsWithoutTheirQuotes) {
    // The program's path is quoted just when it needs it: this one has no space and stays bare,
    // the one below has a space and gets quotes. The arguments are quoted in both cases, even the
    // empty third one.
    EXPECT_EQ(UIEventProcessor::JobTrackerCommandLine(CZString(u"C:\\d\\kqjobt.exe"), CZString(u"P"), CZString(u"A")),
              CZString(u"C:\\d\\kqjobt.exe \"P\" \"/s \" \"\" \"A\""));
    // Quotes inside an argument would end it early, so they are taken out before the outer ones
    // are added: P" x becomes "P x", and the stray quote before A goes.
    EXPECT_EQ(UIEventProcessor::JobTrackerCommandLine(CZString(u"C:\\a b\\kqjobt.exe"), CZString(u"P\" x"),
                                                      CZString(u"\"A")),
              CZString(u"\"C:\\a b\\kqjobt.exe\" \"P x\" \"/s \" \"\" \"A\""));

    // Without a connected device only the asked-for message.
    kqguitest::UseTextTable("ENU", "1357\tJob tracker\n1358\tNo device\n");
    // The flag decides whether a missing device is reported: false stays silent, true shows text
    // 1358.
    events.launchJobTracker(nullptr, false);
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
    events.launchJobTracker(nullptr, true);
    ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
    EXPECT_EQ(PlatformMessageBoxRecords()[0].text, u"No device");
}

TEST_F(UIEventProcessorTest, OnlyWebAddressesReachTheShell) {
    // The last entry shows that a bare "http" prefix is not enough: httpx begins with it and is
    // still refused. The others are a file address, a script, a local path and a network path.
    for (const char16_t* refused : {u"file:///C:/Windows/win.ini", u"javascript:alert(1)", u"C:\\Windows\\notepad.exe",
                                    u"\\\\server\\share\\run.exe", u"httpx://host/"}) {
        CZString url(refused);
        events.launchBrowser(url, nullptr);
    }
    EXPECT_TRUE(PlatformShellOpenRecords().empty());
    CZString web(u"http://192.0.2.10/status");
    events.launchBrowser(web, nullptr);
    // The scheme is matched without regard to case, so capitals are accepted too.
    CZString secure(u"HTTPS://192.0.2.10/");
    events.launchBrowser(secure, nullptr);
    const auto opened = PlatformShellOpenRecords();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].url, u"http://192.0.2.10/status");
    EXPECT_EQ(opened[0].show, SW_SHOW);
    // An IPv6 host gains its brackets.
    CZString literal(u"http://fe80::1/status");
    events.launchBrowser(literal, nullptr);
    EXPECT_EQ(PlatformShellOpenRecords().back().url, u"http://[fe80::1]/status");
}

TEST_F(UIEventProcessorTest, HelpOpensTheActivePagesContextAndNothingForZero) {
    features.GetStringFeature(Path({u"zdrv-help-path"})).SetValue(CZString(u"C:\\Help\\driver.chm"));
    // -1 asks for the active page's context. None has been set yet, so this opens nothing, just
    // like an explicit 0.
    events.launchHelp(-1);
    events.launchHelp(0);
    EXPECT_TRUE(PlatformHtmlHelpRecords().empty());
    events.setHelpId(20010);
    // Now -1 resolves to the 20010 set above, while an explicit id such as 31 is used as it is and
    // takes precedence over the page's.
    events.launchHelp(-1);
    events.launchHelp(31);
    const auto help = PlatformHtmlHelpRecords();
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].command, static_cast<UINT>(HH_HELP_CONTEXT));
    EXPECT_EQ(help[0].data, 20010u);
    EXPECT_EQ(help[0].file, u"C:\\Help\\driver.chm");
    EXPECT_EQ(help[1].data, 31u);
}

// The current value's name is copied into a string feature if the value was added at run time, as
// "Mine" was. For a value that is built in, the string is emptied.
TEST_F(UIEventProcessorTest, AStringFromAValueIsTheNameOfAValueAddedAtRunTimeOnly) {
    const FeatureIdWithContext saved = Path({u"zdrv-saved-settings"});
    const FeatureIdWithContext text = kqguitest::Numbered(FeatureIds::kZdrvPrivUiSavedSettingString);
    features.GetOptionFeature(saved).SetValue(CZString(u"Mine"));
    events.initializeStringFromCurrentValue(features.GetFeatures(), saved, text);
    CZString stored;
    features.GetStringFeature(text).GetValue(stored);
    EXPECT_EQ(stored, CZString(u"Mine"));
    // The text feature still holds "Mine" here, so the empty result below shows that the old
    // string is overwritten, not just left unset.
    features.SetOption(u"zdrv-saved-settings", u"drv-saved-settings-default-settings");
    events.initializeStringFromCurrentValue(features.GetFeatures(), saved, text);
    features.GetStringFeature(text).GetValue(stored);
    EXPECT_EQ(stored, CZString());
}

TEST_F(UIEventProcessorTest, TheAboutBoxParametersFollowTheLanguageTextsAndTheDriversLanguage) {
    kqguitest::UseTextTable("ENU", "466\tVersion %s|\n468\tCopyright %d-%d\n469\tSince %s\n11208\tNotice\n"
                                   "458\tAbout\n207\tClose\n");
    std::vector<CZString> lines;
    // The caller owns the vector of lines. The parameters keep a pointer to it, as the check on
    // plain.lines shows, so it must live as long as they are used.
    _AboutBoxParameters plain = events.makeAboutBoxParameters(lines);
    EXPECT_EQ(plain.subtitle, CZString(u"Version " KQ_TEST_DRIVER_VERSION u"|"));
    ASSERT_EQ(plain.lines, &lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], CZString(u"Copyright 2001-2026"));
    EXPECT_EQ(lines[2], CZString(u"Notice"));
    EXPECT_EQ(plain.picture, 0u);
    features.SetOption(u"zdrv-driver-pdl", u"pdl-pclxl");
    // With this driver language a space comes before the bar in the subtitle; without it the two
    // touch.
    EXPECT_EQ(events.makeAboutBoxParameters(lines).subtitle, CZString(u"Version " KQ_TEST_DRIVER_VERSION u" |"));
    // The box itself, closed by the user.
    PlatformScriptedUser user([&] {
        // displayAboutBox returns when the box is closed, so a scripted user must already be
        // waiting for the window before the call is made. Button 2 is the standard cancel id.
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"About", -1, 5000);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, 5000));
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, 2)));
    });
    events.displayAboutBox(nullptr);
    EXPECT_EQ(user.Finish(), "");
}

// ---- The configuration-file dialog ----

const char kMachine[] =
    "[driver Zelor Universal]\n"
    "environment = Windows x64\n"
    "version = 3\n"
    "driver = unidrv.dll\n"
    "data = zOBYCxqd.gpd\n"
    "config = unidrvui.dll\n"
    "dependent = kqcore.dll, zobyc.cfg\n"
    "[driver Velora Line Driver 2]\n"
    "environment = Windows x64\n"
    "version = 3\n"
    "driver = unidrv.dll\n"
    "data = zline.gpd\n"
    "config = unidrvui.dll\n"
    "[port IP_10.0.0.5]\n"
    "monitor = Standard TCP/IP Port\n"
    "[printer Office]\n"
    "driver = Zelor Universal\n"
    "port = IP_10.0.0.5\n"
    "[printer Line]\n"
    "driver = Velora Line Driver 2\n"
    "port = IP_10.0.0.5\n";

// Adds a machine with two queues on two drivers. The first driver lists a .cfg file among its
// dependent files and the second has none, which gives the dialog different files to offer.
class ConfigFileDialogTest : public UIEventProcessorTest {
protected:
    void SetUp() override {
        // This override replaces the base version, so the base must be called by hand or the
        // records of earlier tests would remain.
        UIEventProcessorTest::SetUp();
        // A failed assertion in SetUp keeps the test body from running, so no test goes on with a
        // half-seeded machine.
        ASSERT_EQ(kqtest::SeedMachine(kMachine), "");
        kqguitest::UseTextTable("ENU",
                                "42167\tQueue\n42168\tModel\n42169\tConfiguration\n42170\tSave defaults\n"
                                "42171\tDefaults\n42172\tSaved\n42173\tKind:\n165\tSave it\n");
    }
    CZString Chosen() const {
        CZString location;
        // The getter is not const, hence the cast. The feature is read and not changed.
        const_cast<FrameFeatureServices&>(features).GetStringFeature(Path({u"zdrv-device-admin-ovr-def-cfg-location"}))
            .GetValue(location);
        return location;
    }
    static bool EndsWith(const std::u16string& text, const std::u16string& end) {
        // The length is compared first because the subtraction is unsigned and would wrap for a
        // shorter text. With a 13-character text and an 11-character ending, the comparison starts
        // at index 2.
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
};

TEST_F(ConfigFileDialogTest, EachTypeNamesTheFileAndTheConfirmedPathIsStored) {
    features.SetPrinterName(u"Office");
    struct Case {
        DWORD type;
        const char16_t* fileName;
    };
    // The filter index picks the name: 1 takes the queue's name, 2 the driver's name, 3 the .cfg
    // file from the driver's dependent files. 0 gives the same file as 1.
    const Case cases[] = {{0, u"\\Office.que"}, {2, u"\\Zelor Universal.mdl"}, {3, u"\\zobyc.cfg"}, {1, u"\\Office.que"}};
    for (const Case& c : cases) {
        PlatformFileDialogAnswer answer;
        answer.kind = PlatformFileDialogAnswer::Shown;
        answer.filterIndex = c.type;
        PlatformQueueFileDialogAnswer(answer);
        events.launchConfigFileSetup(nullptr);
        const auto shown = PlatformFileDialogRecords().back();
        EXPECT_TRUE(EndsWith(shown.chosen, c.fileName)) << c.type;
        EXPECT_EQ(std::u16string(Chosen().c_str()), shown.chosen);
    }
    const auto shown = PlatformFileDialogRecords().back();
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.title, u"Save defaults");
    EXPECT_EQ(shown.filters, std::vector<std::u16string>({u"Queue (.que)", u"Model (.mdl)", u"Configuration (.cfg)"}));
    // Confirming a path does more than store it: the override option is also switched to enabled.
    EXPECT_EQ(features.GetOptionFeature(Path({u"zdrv-device-admin-ovr-def"})).GetValue(),
              kqguitest::Value(u"zdrv-device-admin-ovr-def", u"admin-ovr-defaults-enabled"));
    const auto boxes = PlatformMessageBoxRecords();
    // One information box for each of the four confirmed dialogs.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].caption, u"Defaults");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_F(ConfigFileDialogTest, TheHookLabelsTheTypeAndTheSaveButton) {
    features.SetPrinterName(u"Office");
    // The scripted user fills these in while the dialog is open; they are checked after Finish.
    std::u16string label, button;
    bool nameEnabled = true;
    // Names the dialog refuses keep it open while the user looks at it; the
    // model file's type is chosen first.
    PlatformFileDialogAnswer refused;
    refused.kind = PlatformFileDialogAnswer::Name;
    refused.name = u"bad*name";
    refused.filterIndex = 2;
    // The supply of refused names is made large so that the dialog does not run out of them while
    // the user below is still reading its controls.
    for (int i = 0; i < 300; ++i) PlatformQueueFileDialogAnswer(refused);
    PlatformScriptedUser user([&] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Save defaults", -1, 5000);
        if (dialog == nullptr) return;
        WCHAR text[100] = {};
        GetDlgItemTextW(dialog, stc2, text, 100);
        label = text;
        GetDlgItemTextW(dialog, IDOK, text, 100);
        button = text;
        // The name field is disabled some time after the window appears, so it is polled: at most
        // 100 looks 10 ms apart, about a second, ending at the first look that finds it disabled.
        for (int look = 0; look < 100 && nameEnabled; ++look) {
            nameEnabled = IsWindowEnabled(GetDlgItem(dialog, edt1)) != FALSE;
            if (nameEnabled) Sleep(10);
        }
        PlatformClickButton(GetDlgItem(dialog, IDCANCEL));
    });
    events.launchConfigFileSetup(nullptr);
    EXPECT_EQ(user.Finish(), "");
    // Refusals that were not used are dropped here, before anything else can open a file dialog.
    PlatformResetFileDialogs();
    EXPECT_EQ(label, u"Kind:");
    EXPECT_EQ(button, u"Save it");
    EXPECT_FALSE(nameEnabled);  // the model file is named after the driver
    EXPECT_TRUE(Chosen().IsEmpty());
}

TEST_F(ConfigFileDialogTest, AJobTrackerThatCannotStartIsReported) {
    features.SetPrinterName(u"Office");
    // A connection and an address get the launch past the "No device" message tested earlier, as
    // far as starting the program.
    features.SetOption(u"zdrv-device-connection", u"device-connection-connected-with-data");
    features.GetStringFeature(Path({u"zdrv-device-bidi-ip-address"})).SetValue(CZString(u"10.0.0.5"));
    // The package's job tracker is not installed on the test machine.
    EXPECT_THROW(events.launchJobTracker(nullptr, true), ExceptionProcessSpawnFailure);
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
}

TEST_F(ConfigFileDialogTest, ALineDriverOffersOnlyTheQueueFileAndCancelChangesNothing) {
    features.SetPrinterName(u"Line");
    // An answer left at its defaults cancels the dialog.
    PlatformFileDialogAnswer cancel;
    PlatformQueueFileDialogAnswer(cancel);
    events.launchConfigFileSetup(nullptr);
    EXPECT_EQ(PlatformFileDialogRecords().back().filters, std::vector<std::u16string>({u"Queue (.que)"}));
    EXPECT_TRUE(Chosen().IsEmpty());
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
}

}  // namespace

}  // namespace ui_event_processor_test
