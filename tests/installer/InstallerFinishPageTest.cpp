// The finish page, the contact-and-location page and the
// information-forwarding page, played by the scripted user;
// the printer's contact and location against an snmpd agent.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "communications/commdll/CSNMPTransaction.h"
#include "installer/installer2/pages/ContactLocationDlg.h"
#include "installer/installer2/pages/FinishDlg.h"
#include "installer/installer2/pages/InfoForwardingDlg.h"
#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/pages/ProgressDlg.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/SnmpPeers.h"

namespace installer_finish_page_test {

namespace {

constexpr DWORD kWait = 5000;
// Without a leading dot, because ContactAgentLines adds one for the agent's configuration. Each
// OID is used three ways: to give the agent the object, to configure the page and to read the
// value back. All three must name the same object.
const char kContactOid[] = "1.3.6.1.4.1.32473.7.1.0";
const char kLocationOid[] = "1.3.6.1.4.1.32473.7.2.0";

// The buffer starts zeroed, so a failed GetWindowTextW yields an empty text that the comparison
// then reports. Texts longer than 1023 characters are cut, because the last of the 1024 places
// holds the terminator.
std::u16string TextOf(HWND window) {
    WCHAR text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

// The state of one check box as a single value, so that a table row can be compared with one
// EXPECT_EQ. The initializers below rely on the field order shown, ticked, enabled.
struct Box {
    bool shown, ticked, enabled;
    bool operator==(const Box& other) const {
        return shown == other.shown && ticked == other.ticked && enabled == other.enabled;
    }
};
// IsWindowVisible also looks at the parent windows, so this gives a useful answer only while the
// dialog itself is on screen. Call it from the script, not after Show has returned.
Box BoxOf(HWND dialog, int id) {
    HWND box = GetDlgItem(dialog, id);
    return {IsWindowVisible(box) != FALSE, IsDlgButtonChecked(dialog, id) == BST_CHECKED, IsWindowEnabled(box) != FALSE};
}

// Screen coordinates, so only compare controls of the same dialog. Hidden controls keep their
// rectangle, which lets the tests use a hidden box or field as a mark for where another control
// should now be.
RECT RectOf(HWND dialog, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    return rect;
}

// Every test gets its own fixture and starts from the parameters of a successful installation,
// changing only what it is about. The member order matters: members are destroyed in reverse, so
// parameters goes before the module it points into, and the module goes before the folder it was
// loaded from.
class InstallerFinishPageTest : public testing::Test {
protected:
    void SetUp() override {
        // A configuration of nothing but defaults: the banners and icons load.
        folder.Configuration("");
        module = folder.Load();
        // A pointer into the module, not a copy, so the module has to stay alive for as long as a
        // page uses these parameters. Neither a contact page nor a progress page is set here; the
        // tests that need one add it themselves.
        parameters.resources = &module->pageResources;
        parameters.anythingInstalled = true;
        parameters.printersInstalled = true;
        report = CZString(u"C:\\Report\\status.htm");
        kqtest::PutFile(report.c_str(), "<html><body><h1>Installed</h1><p>Lobby PS on Z_10_0_0_7</p></body></html>");
        parameters.reportPath = report;
    }
    // The finish page shown with the parameters, played by play.
    void ShowFinishPage(FinishDlg& page, const std::function<void(HWND)>& play) {
        // The scripted user has to exist before Show, because Show returns only when the page has
        // closed and nothing after it could click. The play callback must therefore close the page
        // itself. An ASSERT that fails inside the lambda leaves just the lambda, not the test.
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Installation Report", -1, kWait);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            play(dialog);
        });
        EXPECT_EQ(page.Show(parameters), 0);
        EXPECT_EQ(user.Finish(), "");
    }

    kqtest::InstallerFolder folder;
    std::unique_ptr<InstallerDataModule> module;
    FinishParameters parameters;
    CZString report;
};

// The three boxes by mode, and the choices they
// start with and end with.
TEST_F(InstallerFinishPageTest, TheBoxesFollowTheirModes) {
    // Read as shown, ticked, enabled. For example, kShownDisabled is visible but clear and greyed,
    // while kShownTickedDisabled is a choice the user sees and cannot change.
    const Box kShownTickedEnabled{true, true, true}, kHidden{false, false, false}, kShownDisabled{true, false, false},
        kShownTickedDisabled{true, true, false}, kShownEnabled{true, false, true};
    // The box and the resulting choice are separate columns because they can differ: in mode 3 the
    // box is hidden and unticked, yet the choice is true, while mode 2 hides it with the choice
    // false. The test page has its own columns because it departs from the other two: in mode 6 it
    // starts ticked while they start clear, and in mode 9 it shows while they stay hidden.
    const struct {
        int mode;
        Box defaultOrShare;
        bool defaultOrShareChoice;
        Box testPage;
        bool testPageChoice;
    } cases[] = {
        {0, kHidden, false, kShownEnabled, false},
        {1, kShownTickedEnabled, true, kShownTickedEnabled, true},
        {2, kHidden, false, kHidden, false},
        {3, kHidden, true, kHidden, true},
        {4, kShownDisabled, false, kShownDisabled, false},
        {5, kShownTickedDisabled, true, kShownTickedDisabled, true},
        {6, kShownEnabled, false, kShownTickedEnabled, true},
        {9, kHidden, false, kShownTickedEnabled, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // One mode goes to all three settings, so each row checks the three boxes at once. The
        // default and share boxes have the same expectations and share a column.
        parameters.setAsDefault = parameters.sharePrinter = parameters.printTestPage = c.mode;
        FinishDlg page(GetModuleHandleW(nullptr));
        ShowFinishPage(page, [&](HWND dialog) {
            EXPECT_EQ(BoxOf(dialog, FinishDlg::kDefaultPrinterId), c.defaultOrShare);
            EXPECT_EQ(BoxOf(dialog, FinishDlg::kShareId), c.defaultOrShare);
            EXPECT_EQ(BoxOf(dialog, FinishDlg::kTestPageId), c.testPage);
            // These texts are checked in one round only. Mode 1 is the row in which all three
            // boxes are shown, ticked and enabled, so the screenshot has them all.
            if (c.mode == 1) {
                EXPECT_EQ(TextOf(dialog), u"Installation Report");
                EXPECT_EQ(TextOf(GetDlgItem(dialog, FinishDlg::kHeadingId)), u"Installation Complete");
                EXPECT_EQ(TextOf(GetDlgItem(dialog, FinishDlg::kFinishId)), u"Finish");
                EXPECT_EQ(TextOf(GetDlgItem(dialog, FinishDlg::kDefaultPrinterId)), u"Set Printer As Default");
                EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, FinishDlg::kContactLocationId)))
                    << "no contact page configured";
                kqtest::PageScreenshot(dialog, "installed");
            }
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, FinishDlg::kFinishId)));
        });
        // Read after the window is gone, so the page object has to keep the choices beyond the
        // dialog. Mode 3 shows that the answer cannot simply be the tick: the box was unticked and
        // the choice is still true.
        EXPECT_EQ(page.DefaultPrinterChosen(), c.defaultOrShareChoice);
        EXPECT_EQ(page.ShareChosen(), c.defaultOrShareChoice);
        EXPECT_EQ(page.TestPageChosen(), c.testPageChoice);
    }
    // The user's clicks change the choices.
    parameters.setAsDefault = 1;
    // The three modes give different starting points for one click each: the default box starts
    // ticked in mode 1 and ends false, the share box starts clear in mode 6 and ends true, and the
    // test page box starts clear in mode 0 and ends true.
    parameters.sharePrinter = 6;
    parameters.printTestPage = 0;
    FinishDlg page(GetModuleHandleW(nullptr));
    ShowFinishPage(page, [&](HWND dialog) {
        for (int id : {FinishDlg::kDefaultPrinterId, FinishDlg::kShareId, FinishDlg::kTestPageId})
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, id)));
        // Lets the page handle the clicks before it is told to close.
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        // Closes through the system menu instead of the Finish button, which shows that the
        // choices are kept on this way out too.
        SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_FALSE(page.DefaultPrinterChosen());
    EXPECT_TRUE(page.ShareChosen());
    EXPECT_TRUE(page.TestPageChosen());
}

// Nothing installed: the boxes and the contact button hidden, the report
// down to where the share box ended; the failure texts and icon.
TEST_F(InstallerFinishPageTest, NothingInstalledHidesTheChoicesAndStretchesTheReport) {
    parameters.anythingInstalled = false;
    // Mode 1 would show and tick all three boxes, as the table in the previous test has it. If
    // they are hidden and not chosen here, that comes from anythingInstalled alone.
    parameters.setAsDefault = parameters.sharePrinter = parameters.printTestPage = 1;
    FinishDlg page(GetModuleHandleW(nullptr));
    ShowFinishPage(page, [&](HWND dialog) {
        for (int id : {FinishDlg::kDefaultPrinterId, FinishDlg::kTestPageId, FinishDlg::kShareId,
                       FinishDlg::kContactLocationId}) {
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, id))) << id;
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
        }
        // The share box is hidden but still has its rectangle, so its lower edge can serve as the
        // measure for the stretched report area.
        EXPECT_EQ(RectOf(dialog, FinishDlg::kReportAreaId).bottom, RectOf(dialog, FinishDlg::kShareId).bottom);
        EXPECT_EQ(TextOf(GetDlgItem(dialog, FinishDlg::kHeadingId)), u"Installation Failed");
        EXPECT_EQ(TextOf(GetDlgItem(dialog, FinishDlg::kFinishId)), u"Close");
        kqtest::PageScreenshot(dialog, "nothing-installed");
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, FinishDlg::kFinishId)));
    });
    EXPECT_FALSE(page.DefaultPrinterChosen() || page.ShareChosen() || page.TestPageChosen());
    // Without the report file the area stays empty; the page works.
    parameters.reportPath = CZString(u"C:\\Report\\missing.htm");
    FinishDlg empty(GetModuleHandleW(nullptr));
    ShowFinishPage(empty, [&](HWND dialog) { EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, FinishDlg::kFinishId))); });
}

// The progress page the install steps left open stays until the finish
// page shows, then stops with the final state.
TEST_F(InstallerFinishPageTest, ShowingThePageStopsTheProgressPage) {
    ProgressDlg progress(GetModuleHandleW(nullptr));
    ProgressData data;
    std::vector<ProgressStep> steps(1);
    steps[0].label = CZString(u"Create the printer");
    data.Set(module->pageResources, CZString(u"Zelor Printer Driver Install"), CZString(u"Installing"), steps);
    progress.Initialize(&data);
    ASSERT_TRUE(progress.Start());
    ASSERT_TRUE(progress.IsRunning());
    parameters.progressPage = &progress;
    // Differs on purpose from what the other parameters suggest: anythingInstalled is still true,
    // so a result of kFailed shows that the state given here is passed on and not worked out from
    // the installation.
    parameters.finalProgressState = ProgressData::kFailed;
    // Starts as true so that the expectation below also fails when the script never reaches the
    // page.
    bool runningWhenShown = true;
    FinishDlg page(GetModuleHandleW(nullptr));
    ShowFinishPage(page, [&](HWND dialog) {
        // Sampled before the click on Finish. Taken after Show had returned, it could not tell a
        // stop on showing from a stop on closing.
        runningWhenShown = progress.IsRunning();
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, FinishDlg::kFinishId)));
    });
    EXPECT_FALSE(runningWhenShown) << "stopped as the finish page showed";
    // The final state arrives in the ProgressData handed to Initialize by address, so data has to
    // live until the progress page has stopped.
    EXPECT_EQ(data.result, ProgressData::kFailed);
}

TEST_F(InstallerFinishPageTest, TheInformationForwardingPageAsksOnce) {
    // Two rounds, each with a new page that must start ticked: the first closes it untouched and
    // expects forwarding to be enabled, the second clears the box first and expects it to be
    // disabled.
    for (bool clear : {false, true}) {
        InfoForwardingDlg page(module->pageResources, GetModuleHandleW(nullptr));
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Information Forwarding", -1, kWait);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            EXPECT_EQ(IsDlgButtonChecked(dialog, InfoForwardingDlg::kEnableId), static_cast<UINT>(BST_CHECKED));
            EXPECT_EQ(TextOf(GetDlgItem(dialog, InfoForwardingDlg::kHeadingId)), u"About Information Forwarding");
            // A multi-line edit control breaks lines at CR LF, so a bare LF in the text would not
            // show as a new line. The search finds the pair between two sentences.
            EXPECT_NE(TextOf(GetDlgItem(dialog, InfoForwardingDlg::kExplanationId)).find(u".\r\nNothing"),
                      std::u16string::npos)
                << "line breaks as the edit shows them";
            EXPECT_EQ(TextOf(GetDlgItem(dialog, InfoForwardingDlg::kCloseId)), u"Close");
            if (!clear) kqtest::PageScreenshot(dialog, "information-forwarding");
            if (clear) {
                EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, InfoForwardingDlg::kEnableId)));
            }
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, InfoForwardingDlg::kCloseId)));
        });
        EXPECT_EQ(page.Show(), 0);
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(page.ForwardingEnabled(), !clear);
    }
}

// An agent with writable contact and location objects.
std::string ContactAgentLines(const std::string& contact, const std::string& location) {
    // Builds two override lines for snmpd, where -rw makes the object writable so that the page
    // can store new texts. A contact of "Someone" gives: override -rw .1.3.6.1.4.1.32473.7.1.0
    // octet_str "Someone". The texts go between the quotes unescaped, so they must not contain a
    // double quote themselves.
    return std::string("override -rw .") + kContactOid + " octet_str \"" + contact + "\"\n" + "override -rw ." +
           kLocationOid + " octet_str \"" + location + "\"\n";
}

std::u16string AgentText(const char* oid) {
    SimpleOID record{};
    const std::u16string wide = kqtest::W(oid);
    std::copy(wide.begin(), wide.end(), record.oid);
    CSNMPTransaction transaction;
    if (!transaction.ExecuteOneOID(u"127.0.0.1", &record)) return u"(unread)";
    return record.value;
}

// Runs body on a fresh thread inside a namespace with the agent.
int WithAgent(const std::string& contact, const std::string& location, const std::function<void()>& body) {
    // The agent starts before the body and the thread is joined before the lambda ends, so the
    // agent outlives every request the body makes. It is declared after its folder and thus
    // destroyed first. The return value turns gtest failures into 1, which is why callers expect
    // 0. HasFailure also counts failures recorded earlier in the same test.
    return kqtest::RunInNetNamespace([&] {
        kqtest::TempFolder agentFolder;
        kqtest::SimulatedPrinter printer;
        printer.extra = ContactAgentLines(contact, location);
        kqtest::SnmpAgent agent;
        EXPECT_TRUE(agent.StartPrinter(agentFolder.Path(), "lobby", "127.0.0.1", printer)) << agent.Error();
        std::thread ui(body);
        ui.join();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
}

// Whether the page is offered, by mode and the printer's texts.
TEST_F(InstallerFinishPageTest, ThePageIsOfferedByItsMode) {
    KQ_REQUIRE_NET_NAMESPACE();
    // In mode 2 the page is offered when the printer still has both default texts. One changed
    // text is enough to withhold it: "Someone" with "Default Location" gives false.
    const struct {
        const char* contact;
        const char* location;
        bool mode2;  // offered in mode 2
    } printers[] = {{"Default Contact", "Default Location", true},
                    {"Someone", "Default Location", false},
                    {"", "", true}};
    for (const auto& p : printers) {
        SCOPED_TRACE(p.contact);
        EXPECT_EQ(0, WithAgent(p.contact, p.location, [&] {
            ContactLocationDlg page(GetModuleHandleW(nullptr));
            // Configures the same page again for each question, so the calls must not depend on
            // each other's settings. IsAvailable comes after Configure because its answer depends
            // on the mode, format and OIDs given there and, in mode 2, on the printer's texts.
            auto offered = [&](int mode, int format, const char* contactOid) {
                page.Configure(module->pageResources, mode, CZString(u"127.0.0.1"), CZString(kqtest::W(contactOid).c_str()),
                               CZString(kqtest::W(kLocationOid).c_str()), CZString(u"Default Contact"),
                               CZString(u"Default Location"), format);
                return page.IsAvailable();
            };
            EXPECT_FALSE(offered(0, 1, kContactOid));
            EXPECT_TRUE(offered(1, 1, kContactOid));
            EXPECT_EQ(offered(2, 1, kContactOid), p.mode2);
            EXPECT_EQ(offered(2, 2, kContactOid), p.mode2);
            EXPECT_FALSE(offered(2, 3, kContactOid)) << "another format";
            EXPECT_FALSE(offered(1, 1, "")) << "an OID empty";
        }));
    }
}

// Format 1: one contact field and the location, read and written back.
TEST_F(InstallerFinishPageTest, FormatOneReadsAndWritesTheContactAndTheLocation) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, WithAgent("admin@lab", "Hall 3", [&] {
        // A reference to the page the module owns, so Configure changes that very page. Mode 1
        // makes it available whatever the printer's texts are, and passing its address in the
        // parameters is what brings up the button on the finish page.
        ContactLocationDlg& page = *module->contactLocationPage;
        page.Configure(module->pageResources, 1, CZString(u"127.0.0.1"), CZString(kqtest::W(kContactOid).c_str()),
                       CZString(kqtest::W(kLocationOid).c_str()), CZString(), CZString(), 1);
        parameters.contactLocationPage = &page;
        FinishDlg finish(GetModuleHandleW(nullptr));
        ShowFinishPage(finish, [&](HWND dialog) {
            HWND button = GetDlgItem(dialog, FinishDlg::kContactLocationId);
            ASSERT_TRUE(IsWindowVisible(button));
            EXPECT_EQ(TextOf(button), u"Set Contact/Location");
            // Posted: the click shows the contact page modally.
            PostMessageW(button, BM_CLICK, 0, 0);
            HWND contact = PlatformWaitForWindow(nullptr, nullptr, u"Contact and Location", -1, kWait);
            ASSERT_NE(contact, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(contact, kWait));
            EXPECT_FALSE(IsWindowEnabled(button)) << "while the contact page shows";
            EXPECT_EQ(TextOf(GetDlgItem(contact, ContactLocationDlg::kContactId)), u"admin@lab");
            EXPECT_EQ(TextOf(GetDlgItem(contact, ContactLocationDlg::kLocationId)), u"Hall 3");
            for (int id : {ContactLocationDlg::kAdminPhoneId, ContactLocationDlg::kAdminLocationId,
                           ContactLocationDlg::kAdminPhoneLabelId, ContactLocationDlg::kAdminLocationLabelId})
                EXPECT_FALSE(IsWindowVisible(GetDlgItem(contact, id))) << id;
            EXPECT_EQ(RectOf(contact, ContactLocationDlg::kLocationId).top,
                      RectOf(contact, ContactLocationDlg::kAdminPhoneId).top)
                << "the location where the phone field is";
            EXPECT_EQ(RectOf(contact, ContactLocationDlg::kLocationLabelId).top,
                      RectOf(contact, ContactLocationDlg::kAdminPhoneLabelId).top);
            // The limit holds for a single field. In format 2 several fields are joined into one
            // value, which can still pass 255 characters; the next test covers that cut.
            EXPECT_EQ(SendDlgItemMessageW(contact, ContactLocationDlg::kContactId, EM_GETLIMITTEXT, 0, 0), 250);
            kqtest::PageScreenshot(contact, "contact-format-1");
            SetDlgItemTextW(contact, ContactLocationDlg::kContactId, u"desk@lab");
            SetDlgItemTextW(contact, ContactLocationDlg::kLocationId, u"Hall 4");
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(contact, ContactLocationDlg::kOkId)));
            // The click on OK does not wait for the finish page to be usable again, so this polls
            // its button, at most 250 times 20 ms. Only then can the click on Finish reach the
            // page.
            for (int waited = 0; waited < 5000 && !IsWindowEnabled(button); waited += 20) Sleep(20);
            EXPECT_TRUE(IsWindowEnabled(button)) << "again after the contact page";
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, FinishDlg::kFinishId)));
        });
        EXPECT_EQ(AgentText(kContactOid), u"desk@lab");
        EXPECT_EQ(AgentText(kLocationOid), u"Hall 4");
        // PrinterContact still gives the text read from the printer, not the one typed and written
        // afterwards.
        EXPECT_EQ(page.PrinterContact(), CZString(u"admin@lab"));
    }));
}

// Format 2: five parts separated by ";" without blanks; the first three in
// the fields, the fourth and fifth written back behind them; a value cut to
// 255 characters.
TEST_F(InstallerFinishPageTest, FormatTwoKeepsTheFurtherPartsAndCutsTo255) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, WithAgent("Ann;555-1234;Room 5;Shift A;Ext 9", "Lab", [&] {
        ContactLocationDlg page(GetModuleHandleW(nullptr));
        page.Configure(module->pageResources, 1, CZString(u"127.0.0.1"), CZString(kqtest::W(kContactOid).c_str()),
                       CZString(kqtest::W(kLocationOid).c_str()), CZString(), CZString(), 2);
        // Both runs use the same page, configured once. The first changes two of the parts and
        // checks the joined value; the second fills every field to its limit to force the cut.
        // Each run needs its own scripted user, created before Show.
        for (int run = 0; run < 2; ++run) {
            PlatformScriptedUser user([&] {
                HWND contact = PlatformWaitForWindow(nullptr, nullptr, u"Contact and Location", -1, kWait);
                ASSERT_NE(contact, nullptr);
                ASSERT_TRUE(PlatformWaitForIdle(contact, kWait));
                if (run == 0) {
                    EXPECT_EQ(TextOf(GetDlgItem(contact, ContactLocationDlg::kContactId)), u"Ann");
                    EXPECT_EQ(TextOf(GetDlgItem(contact, ContactLocationDlg::kAdminPhoneId)), u"555-1234");
                    EXPECT_EQ(TextOf(GetDlgItem(contact, ContactLocationDlg::kAdminLocationId)), u"Room 5");
                    EXPECT_EQ(TextOf(GetDlgItem(contact, ContactLocationDlg::kLocationId)), u"Lab");
                    EXPECT_TRUE(IsWindowVisible(GetDlgItem(contact, ContactLocationDlg::kAdminLocationLabelId)));
                    kqtest::PageScreenshot(contact, "contact-format-2");
                    SetDlgItemTextW(contact, ContactLocationDlg::kContactId, u"Bob");
                    SetDlgItemTextW(contact, ContactLocationDlg::kAdminPhoneId, u"555-9999");
                } else {
                    // The three contact fields and their separators alone come to 250 + 2 + 250 +
                    // 2 + 250 = 754 characters, far beyond 255.
                    const std::u16string many(250, u'x');
                    for (int id : {ContactLocationDlg::kContactId, ContactLocationDlg::kAdminPhoneId,
                                   ContactLocationDlg::kAdminLocationId, ContactLocationDlg::kLocationId})
                        SetDlgItemTextW(contact, id, many.c_str());
                }
                EXPECT_TRUE(PlatformClickButton(GetDlgItem(contact, ContactLocationDlg::kOkId)));
            });
            EXPECT_EQ(page.Show(), 0);
            EXPECT_EQ(user.Finish(), "");
            if (run == 0) {
                // The parts came from the printer separated by ";" and are joined again with "; ".
                // "Room 5" was not edited and has to survive in third place, ahead of the two
                // parts that have no field.
                EXPECT_EQ(page.Rest(), CZString(u"Shift A; Ext 9"));
                EXPECT_EQ(AgentText(kContactOid), u"Bob; 555-9999; Room 5; Shift A; Ext 9");
            }
        }
        const std::u16string cut = AgentText(kContactOid);
        // Of the 255 characters, 250 are the contact and 2 the separator, so 3 characters of the
        // phone remain and everything behind them is lost. The location is a single text of 250
        // and is stored whole.
        EXPECT_EQ(cut.size(), 255u);
        EXPECT_EQ(cut.substr(0, 252), std::u16string(250, u'x') + u"; ");
        EXPECT_EQ(AgentText(kLocationOid), std::u16string(250, u'x'));
        // Read again: "; " and ";" alike.
        page.ReadDeviceContactAndLocation();
        EXPECT_EQ(page.PrinterContact(), CZString(std::u16string(250, u'x').c_str()));
        EXPECT_EQ(page.AdminPhone(), CZString(u"xxx"));
    }));
}

}  // namespace

}  // namespace installer_finish_page_test
