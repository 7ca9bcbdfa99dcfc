/*
 * Follows a chosen printer until it becomes the list of drivers to install. The first tests call
 * the module's list builders directly; later ones reach them through the silent install, the
 * options page and the printer search page. The fixtures build on each other, and each SetUp runs
 * its base first, because the base loads the module that the derived one then changes. Pages block
 * in Show, so a scripted user is created beforehand and clicks, types and closes the page
 * meanwhile. Tests with simulated printers run in a network namespace of their own and hand back
 * just a status.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "environment/ProductData.h"
#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/pages/InvalidPrinterDlg.h"
#include "installer/installer2/pages/MainDlg.h"
#include "installer/installer2/pages/OptionsDlg.h"
#include "installer/installer2/steps/SilentInstall.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/controls/WinListBox.h"
#include "platform/setup/WinSetupApi.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/SnmpPeers.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/TestSupport.h"

namespace installer_driver_lists_test {

namespace {

using kqtest::InstallerFolder;
using kqtest::kEverySystem;
using kqtest::PutFile;

// The first id is the beginning of the second as text but not as a sequence of arcs. A plain
// substring search would therefore give the second model the first one's drivers, which several
// tests rule out.
const char16_t kLobby5[] = u"1.3.6.1.4.1.32473.1.5";
const char16_t kLobby55[] = u"1.3.6.1.4.1.32473.1.55";

// Two models whose SysObjectIDs differ only in a last arc's second digit.
const char kModelsMap[] =
    "Model:Zelor Lobby 5, 1.3.6.1.4.1.32473.1.5\r\nFAMPATH:LOB5\r\nPRINTERLANG:pscript,pcl5\r\n"
    "Model:Zelor Lobby 55, 1.3.6.1.4.1.32473.1.55\r\nFAMPATH:LOB55\r\nPRINTERLANG:pcl6\r\n";

// Builds a driver record as the configuration would hold it. Kind is 0 for print, 1 for scan and 2
// for software in this fixture; types are 0 PostScript, 1 PCL 5, 4 WIA, 5 TWAIN and 7 for the
// Sorvane package. An empty id list gives a record without models.
DriverEntry Entry(const char16_t* name, int kind, int type, std::vector<const char16_t*> ids) {
    DriverEntry entry;
    entry.name = name;
    entry.kind = kind;
    entry.driverType = type;
    for (const char16_t* id : ids) {
        _ModelToDiscover model;
        // The same name goes into each model, so records can be told apart by their object id
        // alone.
        model.m_Printer = u"Zelor Lobby";
        model.m_SysObjectID = id;
        entry.models.push_back(model);
    }
    TargetEnvironment target;
    target.inf = u"lobby.inf";
    // The target covers the systems in the shared list, so the running system does not filter the
    // record out.
    target.osList = CZString(kqtest::W(kEverySystem).c_str());
    entry.targets.push_back(target);
    return entry;
}

// Sets an IP address and a host name together, so a test can see which of them ends up as the
// element's address. The model name is no configured model's full name, so texts that are found
// must have come through the object id.
PrintingDevice Device(const char16_t* objectId, int discoveryType = PrintingDevice::MANUAL) {
    PrintingDevice device;
    device.m_SysObjectID = objectId;
    device.m_DiscoveryType = discoveryType;
    device.m_IPAddress = u"10.0.0.8";
    device.m_HostName = u"lobby.example.test";
    device.m_Model = u"Zelor Lobby";
    return device;
}

// Gives each test a loaded module with two printer models, each with PostScript and PCL 5 drivers,
// plus scan drivers for both and one software package. The lists are filled by hand after Load, so
// the configuration needs to supply only the install type.
class InstallerDriverListsTest : public testing::Test {
protected:
    void SetUp() override {
        folder.Configuration("<AdminSection><InstallType>1</InstallType></AdminSection>");
        module = folder.Load();
        // The product data's mappings are shared between readers and outlive the local one below.
        // They are cleared before parsing so that an earlier test's models do not mix in, and
        // again in TearDown.
        ProductData::ResetMappingsForTesting();
        PutFile(u"C:\\maps\\models.map", kModelsMap);
        ProductData reader;
        reader.Initialize(INVALID_HANDLE_VALUE, CZString(), ProductData::ModelTypeNone, CZString());
        reader.ParseMapFile(u"C:\\maps\\models.map");

        module->installType = 1;
        // The order of these records matters: where several fit, the builders take the first, so
        // the entries for Lobby 5 come up for the global driver.
        module->printerDrivers = {Entry(u"Lobby 5 PS", 0, 0, {kLobby5}), Entry(u"Lobby 5 PCL5", 0, 1, {kLobby5}),
                                  Entry(u"Lobby 55 PS", 0, 0, {kLobby55}), Entry(u"Lobby 55 PCL5", 0, 1, {kLobby55})};
        // Both scan records serve both models, and TWAIN stands before WIA although its type
        // number, 5, is higher than 4.
        module->scannerDrivers = {Entry(u"Lobby TWAIN", 1, 5, {kLobby5, kLobby55}),
                                  Entry(u"Lobby WIA", 1, 4, {kLobby5, kLobby55})};
        module->softwarePackages = {Entry(u"Sorvane", 2, 7, {})};
        ModelDescription five, fiftyFive;
        five.modelName = u"Zelor Lobby 5";
        // Ids in a model description are bracketed tokens, the form that MatchesAnyBracketedToken
        // reads.
        five.sysObjectIds = u"[1.3.6.1.4.1.32473.1.5]";
        five.fullModel = u"Lobby five";
        fiftyFive.modelName = u"Zelor Lobby 55";
        fiftyFive.sysObjectIds = u"[1.3.6.1.4.1.32473.1.55]";
        fiftyFive.fullModel = u"Lobby fifty-five";
        module->modelInfos = {five, fiftyFive};
    }
    void TearDown() override { ProductData::ResetMappingsForTesting(); }
    // Returns a reference into the module's list. The index must lie below GetCount, and the
    // reference must not be kept over a Clear or a rebuild.
    ElementToInstall& Element(int index) { return module->elementsToInstall.At(index); }

    InstallerFolder folder;
    std::unique_ptr<InstallerDataModule> module;
};

TEST(InstallerDriverListsMatchTest, BracketedTokensMatchOnlyWholeArcs) {
    // A token must begin and end on an arc boundary. "...1.55" contains "...1.5" but goes on with
    // a digit, so it fails; "...1.5.2" goes on with a dot and matches, which lets one entry cover
    // the ids below it. "11.3..." contains the token from its second character and fails at the
    // front. Empty tokens are passed over, and a token without its closing bracket counts for
    // nothing.
    const struct {
        const char16_t* text;
        const char16_t* list;
        bool matches;
    } cases[] = {
        {kLobby5, u"[1.3.6.1.4.1.32473.1.5]", true},
        {kLobby55, u"[1.3.6.1.4.1.32473.1.5]", false},
        {u"1.3.6.1.4.1.32473.1.5.2", u"[1.3.6.1.4.1.32473.1.5]", true},
        {u"11.3.6.1.4.1.32473.1.5", u"[1.3.6.1.4.1.32473.1.5]", false},
        {kLobby55, u"[][9.9][1.3.6.1.4.1.32473.1.55]", true},
        {kLobby5, u"[1.3.6.1.4.1.32473.1.5", false},
        {kLobby5, u"", false},
        {u"", u"[1]", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstallerDataModule::MatchesAnyBracketedToken(c.text, c.list), c.matches)
            << kqtest::N(c.text) << " in " << kqtest::N(c.list);
}

TEST_F(InstallerDriverListsTest, APrinterTakesTheDriversAndTextsOfItsOwnObjectId) {
    // A group's USB record carries no SysObjectID and matches no printer.
    module->printerDrivers.insert(module->printerDrivers.begin(), Entry(u"USB only PS", 0, 0, {u""}));
    PrintingDevice device = Device(kLobby55);
    // A name no configuration knows, so what is found below must come from the object id.
    device.m_Model = u"Not configured";
    ASSERT_TRUE(module->BuildDriverListForPrinter(&device, 0, 0));
    ASSERT_EQ(module->elementsToInstall.GetCount(), 1);
    EXPECT_EQ(kqtest::N(Element(0).driver.name.c_str()), "Lobby 55 PS") << "not the drivers of ...1.5";
    EXPECT_EQ(kqtest::N(Element(0).modelKey.c_str()), kqtest::N(kLobby55));
    EXPECT_EQ(kqtest::N(Element(0).modelInfo.fullModel.c_str()), "Lobby fifty-five");
    // The copy in the element has its id list emptied; the element's own key is modelKey.
    EXPECT_TRUE(Element(0).modelInfo.sysObjectIds.IsEmpty());
    EXPECT_EQ(Element(0).buildInstallType, 1);

    EXPECT_FALSE(module->BuildDriverListForPrinter(nullptr, 0, 0));
    PrintingDevice unknown = Device(u"1.3.6.1.4.1.99.1");
    EXPECT_FALSE(module->BuildDriverListForPrinter(&unknown, 0, 0)) << "the product data does not know it";
    // The last argument is the driver type, and the fixture holds no record of type 8.
    EXPECT_FALSE(module->BuildDriverListForPrinter(&device, 0, 8)) << "no XPS entry";
    // Install type 0 refuses even a device that was accepted above.
    module->installType = 0;
    EXPECT_FALSE(module->BuildDriverListForPrinter(&device, 0, 0));
    // The refused calls added nothing: the one element left is from the first, successful call.
    EXPECT_EQ(module->elementsToInstall.GetCount(), 1);
}

TEST_F(InstallerDriverListsTest, QueueNamesAndAddressesByConnection) {
    // A network printer reporting its system name, PostScript and PCL 5.
    PrintingDevice lobby = Device(kLobby5);
    lobby.m_SystemName = u"lobby";
    module->selectedDevices = {lobby};
    ASSERT_TRUE(module->BuildDriverLists({0, 1}, {}, {}));
    ASSERT_EQ(module->elementsToInstall.GetCount(), 2);
    // The two queues of one printer need different names. PostScript gets the system name with "
    // PS" behind it, PCL 5 the bare name.
    EXPECT_EQ(kqtest::N(Element(0).queueName.c_str()), "lobby PS");
    EXPECT_EQ(kqtest::N(Element(1).queueName.c_str()), "lobby");
    EXPECT_EQ(Element(0).connection, 2);
    // In the module's initial search mode the host name wins over the IP address, and both are
    // kept in fields of their own.
    EXPECT_EQ(kqtest::N(Element(0).address.c_str()), "lobby.example.test");
    EXPECT_EQ(kqtest::N(Element(0).ipAddress.c_str()), "10.0.0.8");
    EXPECT_EQ(kqtest::N(Element(0).modelInfo.fullModel.c_str()), "Lobby five");

    // Searched by its IP address: the address is the IP address.
    module->elementsToInstall.Clear();
    // Search mode 1 turns the choice of address round for the same device; its host name is still
    // kept as dnsName.
    module->searchMode = 1;
    ASSERT_TRUE(module->BuildDriverListForPrinter(&lobby, 0, 0));
    EXPECT_EQ(kqtest::N(Element(0).address.c_str()), "10.0.0.8");
    EXPECT_EQ(kqtest::N(Element(0).dnsName.c_str()), "lobby.example.test");

    // A USB printer: the entry's name and its port.
    module->elementsToInstall.Clear();
    PrintingDevice usb = Device(kLobby5, PrintingDevice::USB);
    // The USB device reports a system name too, yet the queue is named after the driver entry and
    // the address stays empty.
    usb.m_SystemName = u"lobby";
    usb.m_PnpID = u"USB001";
    ASSERT_TRUE(module->BuildDriverListForPrinter(&usb, 0, 1));
    EXPECT_EQ(Element(0).connection, 1);
    EXPECT_EQ(kqtest::N(Element(0).usbPort.c_str()), "USB001");
    EXPECT_EQ(kqtest::N(Element(0).queueName.c_str()), "Lobby 5 PCL5");
    EXPECT_TRUE(Element(0).address.IsEmpty());

    // The global driver (7): the first fitting entry for any model, a
    // connection; 8 none.
    for (const int type : {7, 8}) {
        module->elementsToInstall.Clear();
        module->installType = type;
        // This id is unknown to the product data and was refused under install type 1. Types 7 and
        // 8 accept it and take the first record of the wanted driver type, with that record's
        // model texts.
        PrintingDevice other = Device(u"1.3.6.1.4.1.99.1");
        ASSERT_TRUE(module->BuildDriverListForPrinter(&other, 1, 1)) << type;
        EXPECT_EQ(kqtest::N(Element(0).driver.name.c_str()), "Lobby 5 PCL5") << type;
        EXPECT_EQ(kqtest::N(Element(0).modelInfo.fullModel.c_str()), "Lobby five") << type;
        // Type 7 makes a network connection, and search mode 1 is still set from above, so the
        // address is the IP address. Type 8 leaves it empty.
        EXPECT_EQ(kqtest::N(Element(0).address.c_str()), type == 7 ? "10.0.0.8" : "") << type;
        EXPECT_EQ(Element(0).buildInstallType, type);
    }
}

TEST_F(InstallerDriverListsTest, AChoiceThatBuildsNoDriverKeepsNoSoftware) {
    module->selectedDevices = {Device(kLobby5)};
    // No XPS driver: "Install" refused twice lists the package never.
    EXPECT_FALSE(module->BuildDriverLists({8}, {}, {7}));
    EXPECT_FALSE(module->BuildDriverLists({8}, {}, {7}));
    EXPECT_EQ(module->elementsToInstall.GetCount(), 0);
    // The default route that would build software only.
    module->defaultPrintDriverTypes = {8};
    module->availableDriverTypes = {8};
    // This setting would add Sorvane by default, so an empty list shows that the missing XPS
    // driver holds the package back on this route too.
    module->installSorvane = 0;
    EXPECT_FALSE(module->BuildDefaultDriverLists());
    EXPECT_EQ(module->elementsToInstall.GetCount(), 0);
    // A choice that builds keeps its package once, and so do earlier elements.
    ASSERT_TRUE(module->BuildDriverLists({0}, {}, {7}));
    // Fails after a successful call. The two elements from before stay, and the package is not
    // listed a second time.
    EXPECT_FALSE(module->BuildDriverLists({8}, {}, {7}));
    ASSERT_EQ(module->elementsToInstall.GetCount(), 2);
    EXPECT_EQ(kqtest::N(Element(1).driver.name.c_str()), "Sorvane");
    EXPECT_EQ(Element(1).queueName, CZString(u"Sorvane"));
    // The package starts without models. Building it adds the chosen device to them, and the
    // repeated attempts leave it there once.
    EXPECT_EQ(module->softwarePackages[0].models.size(), 1u) << "the device joins the package's models once";
}

TEST_F(InstallerDriverListsTest, DefaultListsByInstallTypeAndDownloadSources) {
    module->selectedDevices = {Device(kLobby5)};
    // The default lists are filtered by this one. Print defaults 0 and 1 leave PCL 5; scan
    // defaults 2, 5 and 4 are tried in turn and stop at 5, which is TWAIN. Print types may give
    // several elements, scan types give one.
    module->availableDriverTypes = {1, 4, 5};
    module->defaultPrintDriverTypes = {0, 1};  // PostScript is not offered here
    module->defaultScanDriverTypes = {2, 5, 4};
    module->installSorvane = 1;
    module->installType = 3;
    ASSERT_TRUE(module->BuildDefaultDriverLists());
    ASSERT_EQ(module->elementsToInstall.GetCount(), 2);
    EXPECT_EQ(kqtest::N(Element(0).driver.name.c_str()), "Lobby 5 PCL5");
    EXPECT_EQ(kqtest::N(Element(1).driver.name.c_str()), "Lobby TWAIN") << "the first available scan type only";

    // Scanners only: one scan driver, no print driver, no software.
    module->elementsToInstall.Clear();
    // With install type 2 the print defaults still set above are ignored. So is the software
    // setting, although 0 would list the package for a printer.
    module->installType = 2;
    module->installSorvane = 0;
    ASSERT_TRUE(module->BuildDefaultDriverLists());
    ASSERT_EQ(module->elementsToInstall.GetCount(), 1);
    EXPECT_EQ(Element(0).driver.kind, 1);

    // Modes 0, 4 and 7 allow both sources, 1, 3 and 6 the web alone, 2 and 5 the disc alone.
    const struct {
        int mode;
        bool disc;
        bool web;
    } modes[] = {{0, true, true}, {4, true, true}, {7, true, true}, {1, false, true}, {3, false, true},
                 {6, false, true}, {2, true, false}, {5, true, false}};
    for (const auto& m : modes) {
        // Both flags start as the opposite of what is expected, so a call that left them untouched
        // would fail in each row.
        module->copyFromDisc = !m.disc;
        module->downloadFromWeb = !m.web;
        module->webDownloadMode = m.mode;
        module->BuildDefaultDriverLists();
        EXPECT_EQ(module->copyFromDisc, m.disc) << m.mode;
        EXPECT_EQ(module->downloadFromWeb, m.web) << m.mode;
    }
}

// ---- The silent install ----------------------------------------------------------------------------

constexpr DWORD kWait = 5000;

class InstallerSilentInstallTest : public InstallerDriverListsTest {
protected:
    // Prepares a silent install at an address where nobody answers. The base goes first, since it
    // loads the module whose fields are set here; the texts must be in place before a page opens,
    // because the tests find windows by their titles.
    void SetUp() override {
        InstallerDriverListsTest::SetUp();
        kqtest::UseInstallerTexts("40534\tPrinter Not Identified\n41473\tThe printer was not identified.\n"
                                  "41474\tChoose its model.\n166\tCancel\n40441\tInstall\n");
        module->silentInstall = true;
        module->silentDeviceAddress = u"10.9.9.9";
        module->availableDriverTypes = {0, 1};
        module->defaultPrintDriverTypes = {0};
        module->installSorvane = 1;
        // Each model twice: the page lists it once, the key is its object id.
        for (const auto& [name, id] : std::vector<std::pair<const char16_t*, const char16_t*>>{
                 {u"Zelor Lobby 5", kLobby5}, {u"Zelor Lobby 55", u""}, {u"Zelor Lobby 55", kLobby55},
                 {u"Zelor Lobby 5", u"1.3.6.1.4.1.32473.1.6"}}) {
            // Lobby 55 comes first without an object id and then with one, and Lobby 5 comes with
            // two different ids. The page must fold each name into one line and still return a
            // usable id for the choice.
            _ModelToDiscover model;
            model.m_Printer = name;
            model.m_SysObjectID = id;
            module->modelsToDiscover.AddModelIfUnique(model);
        }
    }
    // Runs body in a namespace of its own, as a fresh UI thread: the forked
    // child's first thread keeps the thread id of the parent's windows.
    static int InNamespace(const std::function<void(const std::string&)>& body) {
        // The body runs in a child process, so failures recorded there do not reach the parent's
        // results. The child turns them into its exit status, and callers compare that with 0.
        // Changes the body makes to the module stay in the child as well.
        return kqtest::RunInNetNamespace([&] {
            kqtest::TempFolder folder;
            std::thread ui([&] { body(folder.Path()); });
            // Joined before the temporary folder goes out of scope, since the body still uses its
            // path.
            ui.join();
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
    }
    static std::u16string ItemText(HWND list, int index) {
        // LB_GETTEXT takes no buffer size, so the names listed in these tests must stay below 128
        // characters.
        WCHAR text[128] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return text;
    }
};

TEST_F(InstallerSilentInstallTest, AnAddressNobodyAnswersAsksForItsModelUnlessDetectionIsForced) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InNamespace([&](const std::string&) {
        std::vector<std::u16string> listed;
        // Created before PrepareSilentInstall, which does not return until the model page has been
        // closed.
        PlatformScriptedUser user([&] {
            HWND page = PlatformWaitForWindow(nullptr, nullptr, u"Printer Not Identified", -1, kWait);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(page, kWait));
            HWND list = GetDlgItem(page, 1082);
            for (int i = 0; i < static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); ++i)
                listed.push_back(ItemText(list, i));
            EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0) << "the first preselected";
            kqtest::PageScreenshot(page, "invalid-printer");
            // The first line is already selected, so picking the second shows that the page
            // returns the user's choice and not its preset.
            EXPECT_TRUE(PlatformChooseItem(list, 1));
            ASSERT_TRUE(PlatformWaitForIdle(page, kWait));
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(page, 1008)));
        });
        ASSERT_TRUE(PrepareSilentInstall(*module));
        EXPECT_EQ(user.Finish(), "");
        // Four models were added and two lines are shown, one for each name.
        EXPECT_EQ(listed, (std::vector<std::u16string>{u"Zelor Lobby 5", u"Zelor Lobby 55"}));
        ASSERT_EQ(module->selectedDevices.size(), 1u);
        // Had the page taken the first record of that name, the id would be empty here.
        EXPECT_EQ(kqtest::N(module->selectedDevices[0].m_SysObjectID.c_str()), kqtest::N(kLobby55));
        EXPECT_EQ(module->selectedDevices[0].m_DiscoveryType, 3);
        EXPECT_EQ(module->searchMode, 1);
        ASSERT_EQ(module->elementsToInstall.GetCount(), 1);
        EXPECT_EQ(kqtest::N(Element(0).driver.name.c_str()), "Lobby 55 PS");
        // Silent installs use search mode 1, so the configured address itself becomes the
        // printer's address.
        EXPECT_EQ(kqtest::N(Element(0).address.c_str()), "10.9.9.9");

        // Refused: Cancel chooses nothing.
        module->elementsToInstall.Clear();
        PlatformScriptedUser refusing([&] {
            HWND page = PlatformWaitForWindow(nullptr, nullptr, u"Printer Not Identified", -1, kWait);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(page, kWait));
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(page, 1056))) << GetLastError();
        });
        EXPECT_FALSE(PrepareSilentInstall(*module));
        EXPECT_EQ(refusing.Finish(), "");
        EXPECT_EQ(module->elementsToInstall.GetCount(), 0);

        // Forced detection: no page at all.
        module->forcePrinterDetection = true;
        // A user without any steps: no page is expected, so there is nothing to close. The
        // unanswered address fails directly now that detection is forced.
        PlatformScriptedUser nobody([] {}, 1000);
        EXPECT_FALSE(PrepareSilentInstall(*module));
        EXPECT_EQ(nobody.Finish(), "");
        // With the silent switch off the preparation refuses as well.
        module->silentInstall = false;
        EXPECT_FALSE(PrepareSilentInstall(*module));
    }));
}

TEST_F(InstallerSilentInstallTest, APrinterThatAnswersIsTakenWithoutAPageByItsIpAddress) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InNamespace([&](const std::string& folder) {
        kqtest::SimulatedPrinter lobby;
        lobby.sysName = "lobby";
        kqtest::SnmpAgent agent;
        // The simulated printer must be answering before the install looks for it.
        ASSERT_TRUE(agent.StartPrinter(folder, "lobby", "127.0.0.1", lobby)) << agent.Error();
        module->silentDeviceAddress = u"127.0.0.1";
        // Forcing detection takes away the model page as a way out, so success here means that the
        // printer was identified over the network.
        module->forcePrinterDetection = true;
        // Two default types give two queues, which lets the naming with and without " PS" be
        // checked on a printer that was really queried.
        module->defaultPrintDriverTypes = {0, 1};
        PlatformScriptedUser nobody([] {}, 1000);
        ASSERT_TRUE(PrepareSilentInstall(*module));
        EXPECT_EQ(nobody.Finish(), "") << "no page";
        ASSERT_EQ(module->elementsToInstall.GetCount(), 2);
        EXPECT_EQ(kqtest::N(Element(0).queueName.c_str()), "lobby PS");
        EXPECT_EQ(kqtest::N(Element(1).queueName.c_str()), "lobby");
        EXPECT_EQ(kqtest::N(Element(0).address.c_str()), "127.0.0.1") << "the IP address, whatever the DNS name";
        EXPECT_EQ(module->selectedDevices[0].m_DiscoveryType, 3);
    }));
}

// ---- The options page --------------------------------------------------------------------

namespace options_page {

using Ids = std::vector<int>;

// What a test compares of one box on the page. Visibility is kept apart from the rest, since a
// hidden box may hold a tick or a state that means nothing to the user.
struct BoxState {
    bool visible;
    bool ticked;
    bool enabled;
    RECT rect;  // in the page's client coordinates
};

// GetWindowRect answers in screen coordinates. Only the top left corner is converted to the page's
// own, and the other two edges are rebuilt from width and height, so gaps between boxes can be
// compared wherever the window stands.
BoxState StateOf(HWND page, int id) {
    HWND box = GetDlgItem(page, id);
    RECT rect{};
    GetWindowRect(box, &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(page, &corner);
    return BoxState{IsWindowVisible(box) != FALSE, SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED,
                    IsWindowEnabled(box) != FALSE,
                    RECT{corner.x, corner.y, corner.x + rect.right - rect.left, corner.y + rect.bottom - rect.top}};
}

std::u16string CaptionOf(HWND page, int id) {
    // Room for 255 characters and the closing null; GetDlgItemTextW cuts longer captions to fit.
    WCHAR text[256] = {};
    GetDlgItemTextW(page, id, text, 256);
    return text;
}

}  // namespace options_page

class InstallerOptionsPageTest : public InstallerDriverListsTest {
protected:
    void SetUp() override {
        InstallerDriverListsTest::SetUp();
        kqtest::UseInstallerTexts("41406\tInstallation Options\n11097\tPostScript\n11098\tPCL 5\n11099\tPCL 6\n"
                                  "11100\tXPS\n40536\t(Default)\n40547\tNo Driver\n40548\tChoose a driver.\n"
                                  "40537\tPostScript\n40538\tKeep PostScript?\n40424\tCancel?\n40441\tInstall\n"
                                  "40623\tBack\n41414\tDownload from the Internet\n41332\tInstall Sorvane\n"
                                  "41413\tPrint Driver Selection:\n41463\tScan Driver Selection:\n"
                                  "42320\tAdditional Options\n291\t:\n");
        // Tests on this page count the recorded boxes, so earlier records must not remain.
        PlatformResetMessageBoxes();
        module->instance = GetModuleHandleW(nullptr);
        module->webDownloadMode = 0;
        module->installSorvane = 2;
        module->selectedDevices = {Device(kLobby5, PrintingDevice::SNMP_BROADCAST)};
    }
    // Shows the page; play runs as its user once it has settled.
    INT_PTR ShowPage(OptionsDlg& page, const std::function<void(HWND)>& play) {
        // The user exists before Show, which blocks until the page closes. The play function must
        // therefore end with a click that closes the page, such as Back or Install.
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Installation Options", -1, kWait);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            play(dialog);
        });
        const INT_PTR result = page.Show();
        // Finish returns an empty text when the scripted user has nothing to report.
        EXPECT_EQ(user.Finish(), "");
        return result;
    }
};

TEST_F(InstallerOptionsPageTest, TheBoxesByTheAvailableTypesAndTheModelsLanguages) {
    using options_page::Ids;
    // A print type gets a box if it is available and the model's languages include it. Lobby 5
    // speaks PostScript and PCL 5, so of types 0, 1, 2 and 8 two remain, under heading 1048. Lobby
    // 55 speaks PCL 6 alone, and a sole print option is ticked and greyed even without a default.
    // The global driver knows no model, so its three types stay and, with no defaults, none is
    // ticked.
    const struct {
        const char* name;
        int installType;
        const char16_t* objectId;
        Ids available, defaults;
        Ids shown;     // the boxes visible, in their order down the page
        Ids ticked;
        Ids disabled;  // of those shown
    } cases[] = {
        {"two-languages", 1, kLobby5, {0, 1, 2, 8}, {0}, {1048, 1049, 1050}, {1049}, {}},
        {"one-option", 1, kLobby55, {0, 1, 2}, {}, {1048, 1051}, {1051}, {1051}},
        {"gdi-and-scan", 3, kLobby5, {3, 4, 5}, {3}, {1048, 1049, 1052, 1053, 1054, 1055}, {1049, 1055}, {1049}},
        {"global-driver", 7, u"1.3.6.1.4.1.9.9", {0, 1, 2}, {}, {1048, 1049, 1050, 1051}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        module->installType = c.installType;
        module->availableDriverTypes = c.available;
        module->defaultPrintDriverTypes = c.defaults;
        module->twainSupported = true;
        module->selectedDevices = {Device(c.objectId, PrintingDevice::SNMP_BROADCAST)};
        // The list is checked to be empty after each page, so it must start that way.
        module->elementsToInstall.Clear();
        OptionsDlg page(*module);
        const INT_PTR result = ShowPage(page, [&](HWND dialog) {
            Ids shown, ticked, disabled;
            int previousBottom = -1;
            const int left = options_page::StateOf(dialog, 1048).rect.left;
            // The ids are visited in the order they stand on the page, which the gap check needs:
            // each visible box is measured against the previous visible one.
            for (int id : {1048, 1049, 1050, 1051, 1090, 1052, 1053, 1054, 1055}) {
                const options_page::BoxState box = options_page::StateOf(dialog, id);
                // Hidden boxes are left out before measuring, so an option that is not offered
                // must leave no hole.
                if (!box.visible) continue;
                shown.push_back(id);
                if (box.ticked) ticked.push_back(id);
                if (!box.enabled) disabled.push_back(id);
                // The two headings stand at the left edge and the options five units further in.
                const bool heading = id == 1048 || id == 1052;
                EXPECT_EQ(box.rect.left, heading ? left : left + 5) << id;
                if (previousBottom >= 0) {
                    const int gap = box.rect.top - previousBottom;
                    // The current id has already been added, so shown[size - 2] is the box above
                    // it. The scan heading keeps 20 from what precedes it, the first option under
                    // a heading keeps 10, and further options follow without a gap. For boxes
                    // 1048, 1049, 1050 that makes 10 and 0.
                    EXPECT_EQ(gap, id == 1052 ? 20 : shown.size() == 2 || shown[shown.size() - 2] == 1052 ? 10 : 0)
                        << id;
                }
                previousBottom = box.rect.bottom;
            }
            EXPECT_EQ(shown, c.shown);
            EXPECT_EQ(ticked, c.ticked);
            EXPECT_EQ(disabled, c.disabled);
            // The only print option is ticked and greyed, without the default mark.
            if (c.installType == 3) {
                EXPECT_EQ(options_page::CaptionOf(dialog, 1049), u"GDI");
            }
            if (c.defaults == Ids{0}) {
                EXPECT_EQ(options_page::CaptionOf(dialog, 1049), u"PostScript (Default)");
            }
            kqtest::PageScreenshot(dialog, c.name);
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, OptionsDlg::kBackId)));
        });
        // Show returns 1 for Back too. Proceeds is what tells Back from Install, so callers have
        // to ask it before they rely on the list.
        EXPECT_EQ(result, 1);
        EXPECT_FALSE(page.Proceeds()) << "Back";
        EXPECT_EQ(module->elementsToInstall.GetCount(), 0);
    }
}

TEST_F(InstallerOptionsPageTest, TheDownloadAndSorvaneBoxesByTheirModes) {
    module->availableDriverTypes = {0};
    // Each row pairs a download mode with a Sorvane setting, and the two boxes do not influence
    // each other. Modes 1 and 6 show a ticked, greyed download box, 5 an unticked, greyed one, 7
    // leaves the choice to the user, and 0 and 2 show none. Sorvane settings 0 and 1 are free, 4
    // and 5 greyed, 3 and 9 hidden.
    const struct {
        int mode;
        bool downloadShown, downloadTicked, downloadEnabled;
        int sorvane;
        bool sorvaneShown, sorvaneTicked, sorvaneEnabled;
    } cases[] = {
        {1, true, true, false, 0, true, true, true},    {5, true, false, false, 1, true, false, true},
        {6, true, true, false, 3, false, false, false}, {7, true, false, true, 4, true, false, false},
        {2, false, false, false, 5, true, true, false}, {0, false, false, false, 9, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        module->webDownloadMode = c.mode;
        module->installSorvane = c.sorvane;
        OptionsDlg page(*module);
        ShowPage(page, [&](HWND dialog) {
            const options_page::BoxState download = options_page::StateOf(dialog, OptionsDlg::kDownloadId);
            const options_page::BoxState sorvane = options_page::StateOf(dialog, OptionsDlg::kSorvaneId);
            EXPECT_EQ(download.visible, c.downloadShown);
            // Tick and state are compared only for a visible box; the false values in rows with a
            // hidden one are just filling.
            if (c.downloadShown) {
                EXPECT_EQ(download.ticked, c.downloadTicked);
                EXPECT_EQ(download.enabled, c.downloadEnabled);
            }
            EXPECT_EQ(sorvane.visible, c.sorvaneShown);
            if (c.sorvaneShown) {
                EXPECT_EQ(sorvane.ticked, c.sorvaneTicked);
                EXPECT_EQ(sorvane.enabled, c.sorvaneEnabled);
            }
            // The heading over the two boxes appears as soon as one of them does.
            EXPECT_EQ(options_page::StateOf(dialog, 1057).visible, c.downloadShown || c.sorvaneShown);
            if (c.mode == 7) kqtest::PageScreenshot(dialog, "additional-options");
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, OptionsDlg::kBackId)));
        });
    }
}

TEST_F(InstallerOptionsPageTest, InstallBuildsTheTickedDriversAndAsksWhatItMust) {
    module->availableDriverTypes = {0, 1};
    module->defaultPrintDriverTypes = {0, 1};
    module->warnOnPostScriptUncheck = true;
    module->installSorvane = 0;
    module->selectedDevices[0].m_SystemName = u"lobby";
    OptionsDlg page(*module);
    // Answers are taken in the order they are queued, and this one must be waiting before the
    // first click makes the warning appear.
    PlatformQueueMessageBoxAnswer(IDYES);  // the PostScript warning
    const INT_PTR result = ShowPage(page, [&](HWND dialog) {
        // Unticking PostScript warns; Yes ticks it again.
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, OptionsDlg::kPostScriptId)));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_TRUE(options_page::StateOf(dialog, OptionsDlg::kPostScriptId).ticked);
        // Nothing ticked: the error box, the page stays.
        PlatformQueueMessageBoxAnswer(IDNO);
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, OptionsDlg::kPostScriptId)));
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, OptionsDlg::kPcl5Id)));
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, OptionsDlg::kInstallId)));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        // The refused Install left the page open, so the same page can be corrected and used
        // again.
        EXPECT_TRUE(IsWindowVisible(dialog));
        // Ticking a box again asks nothing, so the count of three boxes below still holds.
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, OptionsDlg::kPostScriptId)));
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, OptionsDlg::kPcl5Id)));
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, OptionsDlg::kInstallId)));
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(page.Proceeds());
    const auto boxes = PlatformMessageBoxRecords();
    // Two warnings, one for each attempt to untick PostScript, and one error for the empty choice.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, u"Keep PostScript?");
    EXPECT_EQ(boxes[1].text, u"Keep PostScript?");
    EXPECT_EQ(boxes[2].text, u"Choose a driver.");
    // The drivers come first, in the order of their types, and the software package, ticked by
    // setting 0, comes last.
    ASSERT_EQ(module->elementsToInstall.GetCount(), 3);
    EXPECT_EQ(kqtest::N(Element(0).queueName.c_str()), "lobby PS");
    EXPECT_EQ(kqtest::N(Element(1).queueName.c_str()), "lobby");
    EXPECT_EQ(kqtest::N(Element(2).driver.name.c_str()), "Sorvane");
}

TEST_F(InstallerOptionsPageTest, TheScanUtilityBoxFollowsTheScanDriversSupport) {
    module->installType = 3;
    module->availableDriverTypes = {0, 4, 5};
    module->defaultScanDriverTypes = {5};
    module->twainSupported = true;
    // TWAIN has scan utility support and WIA has none, so the utility box must change with the
    // chosen scan driver.
    module->wiaSupported = false;
    OptionsDlg page(*module);
    ShowPage(page, [&](HWND dialog) {
        // Reads the box afresh at each call, since its state changes with the clicks.
        const auto utility = [&] { return options_page::StateOf(dialog, OptionsDlg::kScanUtilityId); };
        EXPECT_TRUE(options_page::StateOf(dialog, OptionsDlg::kTwainId).ticked);
        EXPECT_TRUE(utility().ticked);
        // WIA has no utility: the box is cleared and greyed; TWAIN brings it back as it was.
        const struct {
            // WIA is clicked first and TWAIN second. The second step depends on the first: the
            // tick must come back although the box was cleared in between.
            int driver;
            bool ticked, enabled;
        } steps[] = {{OptionsDlg::kWiaId, false, false}, {OptionsDlg::kTwainId, true, true}};
        for (const auto& step : steps) {
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, step.driver)));
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            EXPECT_EQ(utility().ticked, step.ticked) << step.driver;
            EXPECT_EQ(utility().enabled, step.enabled) << step.driver;
        }
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, OptionsDlg::kInstallId)));
    });
    EXPECT_TRUE(page.Proceeds());
    EXPECT_TRUE(page.ScanUtilityChosen());
    // No print default is set, but PostScript is the one print type offered and so is chosen by
    // itself; TWAIN follows as the second element.
    ASSERT_EQ(module->elementsToInstall.GetCount(), 2);
    EXPECT_EQ(kqtest::N(Element(1).driver.name.c_str()), "Lobby TWAIN");
}

// ---- The printer search page ----------------------------------------------------------------

class InstallerSearchPageTest : public InstallerSilentInstallTest {
protected:
    void SetUp() override {
        InstallerSilentInstallTest::SetUp();
        // The texts of the model question are repeated here because the search page opens that
        // question too.
        kqtest::UseInstallerTexts("40534\tPrinter Not Identified\n41473\tThe printer was not identified.\n"
                                  "41474\tChoose its model.\n166\tCancel\n40441\tInstall\n40583\tAddress\n"
                                  "11189\tBy address\n41336\tPrinter Search\n1260\tNext\n192\tCancel\n"
                                  "40424\tCancel?\n11024\tError\n36044\tNo IPv6 scanners.\n");
        // The base fixture switches the silent install on, while these tests are about a page with
        // a user in front of it.
        module->silentInstall = false;
        module->instance = GetModuleHandleW(nullptr);
        // Each test adds its own settings to these parameters before it makes the page.
        parameters.featureFlags = 0x02;
        parameters.communityName = u"public";
    }
    SearchParameters parameters;
};

TEST_F(InstallerSearchPageTest, TheDiscoveryControlsStartUpSettings) {
    // Removed first, so that opening the key at the end of the test proves that the page created
    // it.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, MainDlg::kSettingsKey);
    parameters.walkupHtmlFile = u"!INSTALLERDIR!\\walkup.htm";
    parameters.gatewayAndSubnet = u"10.0.0.1/24";
    parameters.forcePrinterDetection = true;
    // An ordinary install limits the search to the configured models and names the first of them.
    // Type 7 searches for any model under the name of the global driver. A configured port value
    // fills the address field; without one the field is empty.
    const struct {
        int installType;
        const char16_t* portValue;
        const char* model;
        bool filtered, globalDriver;
        const char* port;
    } cases[] = {
        {1, u"", "Zelor Lobby 5", true, false, nullptr},  // "<" + text 40583 + ">"
        {7, u"10.1.1.1", "Zelor Velora Line Driver", false, true, "10.1.1.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installType);
        module->installType = c.installType;
        parameters.portValue = c.portValue;
        MainDlg page(*module, parameters);
        // The settings can be examined without showing the page.
        const _DDUIInitStruct init = page.DiscoveryInit();
        EXPECT_EQ(init.area.left, 5);
        EXPECT_EQ(init.area.top, 45);
        EXPECT_EQ(init.area.right, 259);
        EXPECT_EQ(init.area.bottom, 306);
        EXPECT_EQ(kqtest::N(init.driverModelName.c_str()), c.model);
        EXPECT_EQ(init.modelsToDiscover != nullptr, c.filtered);
        EXPECT_EQ(init.pdl, DiscoveredDevice::ANY_PDL);
        EXPECT_EQ(init.views, 0x02u);
        EXPECT_EQ(init.initialContext, PSC_DISCOVERED_PRINTERS);
        EXPECT_TRUE(init.settingsKey.IsKeyValid());
        EXPECT_FALSE(init.selectFirstEntry);
        EXPECT_TRUE(init.enterIdentifies);
        EXPECT_EQ(init.makerOnlyOptionAvailable, c.globalDriver);
        EXPECT_EQ(init.anyModel, c.globalDriver);
        EXPECT_FALSE(init.acceptUnidentifiedAddress) << "detection forced";
        EXPECT_EQ(kqtest::N(init.initialSearchCriteria.c_str()), "10.0.0.1/24");
        // The hint is a cue, not text of the field.
        EXPECT_EQ(kqtest::N(init.initialManualAddress.c_str()), c.port != nullptr ? c.port : "");
        // The cue is the same in both rows, even when a configured address fills the field.
        EXPECT_EQ(kqtest::N(init.manualAddressCue.c_str()),
                  "<" + kqtest::N(TextResourceLoader::LoadStringW(40583).c_str()) + ">");
        EXPECT_EQ(init.walkupPageUrl.Find(u"!INSTALLERDIR!"), -1) << "path variables expanded";
        EXPECT_EQ(init.addressOptionLabel.Compare(TextResourceLoader::LoadStringW(11189)), 0);
        EXPECT_EQ(kqtest::N(init.communityName.c_str()), "public");
    }
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, MainDlg::kSettingsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    if (key != nullptr) RegCloseKey(key);
}

TEST_F(InstallerSearchPageTest, AnAddressNobodyIdentifiesAsksForTheModel) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InNamespace([&](const std::string&) {
        // These addresses travel as pointers in posted messages and are read after PostMessageW
        // has returned, so they need static storage.
        static const char16_t kAddress[] = u"10.9.9.9";
        static const char16_t kIpv6Address[] = u"fe80::9";
        // Returns a window, so the fatal assertions of the test framework, which need a void
        // function, cannot be used inside. Callers have to assert that the result is not null.
        const auto waitForQuestion = [] {
            HWND question = PlatformWaitForWindow(nullptr, nullptr, u"Printer Not Identified", -1, kWait);
            EXPECT_NE(question, nullptr);
            if (question != nullptr) {
                EXPECT_TRUE(PlatformWaitForIdle(question, kWait));
            }
            return question;
        };
        MainDlg page(*module, parameters);
        PlatformQueueMessageBoxAnswer(IDYES);  // the cancel question at the end
        PlatformScriptedUser refusing([&] {
            HWND search = PlatformWaitForWindow(nullptr, nullptr, TextResourceLoader::LoadStringW(41336).c_str(), -1, kWait);
            ASSERT_NE(search, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
            HWND next = GetDlgItem(search, BaseWindow::kNextId);
            EXPECT_FALSE(IsWindowEnabled(next)) << "nothing selected";
            kqtest::PageScreenshot(search, "search");
            // "Next" follows the selection of the list of the page's context (2).
            const struct {
                UINT message;
                int index;
                bool enabled;
            } selections[] = {
                {DeviceDiscoveryUIMolecule::kMessageDiscoverySelection, 0, true},
                {DeviceDiscoveryUIMolecule::kMessageManualSelection, -1, true},
                {DeviceDiscoveryUIMolecule::kMessageDiscoverySelection, -1, false},
                {DeviceDiscoveryUIMolecule::kMessageDiscoverySelection, 1, true},
            };
            for (const auto& selection : selections) {
                // Posted messages are handled later, so the button's state may be read only once
                // the page is idle again.
                PostMessageW(search, selection.message, static_cast<WPARAM>(selection.index), 0);
                ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
                EXPECT_EQ(IsWindowEnabled(next) != FALSE, selection.enabled) << selection.index;
            }
            // Enter in the control's edit does not proceed.
            HWND filter = GetDlgItem(search, DeviceDiscoveryUIMolecule::kFilterEditId);
            EXPECT_TRUE(PlatformClick(filter));
            EXPECT_TRUE(PlatformPressKey(filter, VK_RETURN));
            ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
            EXPECT_TRUE(IsWindowVisible(search));
            // Refused: the search page stays.
            PostMessageW(search, DeviceDiscoveryUIMolecule::kMessageInstallUnanswered, 0,
                         reinterpret_cast<LPARAM>(kAddress));
            HWND question = waitForQuestion();
            ASSERT_NE(question, nullptr);
            // The question belongs to the search page.
            EXPECT_EQ(GetWindow(question, GW_OWNER), search);
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(question, BaseWindow::kCancelId)));
            ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
            EXPECT_TRUE(IsWindowVisible(search));
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(search, BaseWindow::kCancelId)));
        });
        // A cancelled page returns 0, where the ones that end with a printer return 1.
        EXPECT_EQ(page.Show(), 0);
        EXPECT_EQ(refusing.Finish(), "");
        EXPECT_TRUE(page.Cancelled());
        EXPECT_TRUE(module->selectedDevices.empty());

        // Chosen: the model's SysObjectID, discovery type 3.
        PlatformScriptedUser choosing([&] {
            HWND search = PlatformWaitForWindow(nullptr, nullptr, TextResourceLoader::LoadStringW(41336).c_str(), -1, kWait);
            ASSERT_NE(search, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
            PostMessageW(search, DeviceDiscoveryUIMolecule::kMessageInstallUnanswered, 0,
                         reinterpret_cast<LPARAM>(kAddress));
            HWND question = waitForQuestion();
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(SendMessageW(GetDlgItem(question, InvalidPrinterDlg::kModelListId), LB_GETCOUNT, 0, 0), 2)
                << "each model once";
            // The second of the two names is Lobby 55, whose first record carries no object id;
            // the check below shows that the later one is used.
            EXPECT_TRUE(PlatformChooseItem(GetDlgItem(question, InvalidPrinterDlg::kModelListId), 1));
            ASSERT_TRUE(PlatformWaitForIdle(question, kWait));
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(question, InvalidPrinterDlg::kInstallId)));
        });
        EXPECT_EQ(page.Show(), 1);
        EXPECT_EQ(choosing.Finish(), "");
        ASSERT_EQ(module->selectedDevices.size(), 1u);
        EXPECT_EQ(kqtest::N(module->selectedDevices[0].m_SysObjectID.c_str()), kqtest::N(kLobby55));
        EXPECT_EQ(kqtest::N(module->selectedDevices[0].m_IPAddress.c_str()), "10.9.9.9");
        EXPECT_EQ(module->selectedDevices[0].m_DiscoveryType, PrintingDevice::SNMP_BROADCAST);
        // An address that comes this way leaves the search mode at 0, unlike a printer found by
        // the manual search, which sets 1.
        EXPECT_EQ(module->searchMode, 0);

        // A network scanner at an IPv6 address the scan drivers cannot reach.
        module->installType = 2;
        // The printer chosen before must go, or the empty list expected at the end would prove
        // nothing.
        module->selectedDevices.clear();
        PlatformResetMessageBoxes();
        // Two answers in the order of need: OK for the IPv6 message, then Yes for the cancel
        // question.
        PlatformQueueMessageBoxAnswer(IDOK);
        PlatformQueueMessageBoxAnswer(IDYES);
        PlatformScriptedUser ipv6([&] {
            HWND search = PlatformWaitForWindow(nullptr, nullptr, nullptr, -1, kWait);
            ASSERT_NE(search, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
            PostMessageW(search, DeviceDiscoveryUIMolecule::kMessageInstallUnanswered, 0,
                         reinterpret_cast<LPARAM>(kIpv6Address));
            HWND question = waitForQuestion();
            ASSERT_NE(question, nullptr);
            // The model question is accepted, and the address is refused only after that: the
            // search page is still there and no device has been taken.
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(question, InvalidPrinterDlg::kInstallId)));
            ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(search, BaseWindow::kCancelId)));
        });
        EXPECT_EQ(page.Show(), 0);
        EXPECT_EQ(ipv6.Finish(), "");
        EXPECT_TRUE(module->selectedDevices.empty());
        const auto boxes = PlatformMessageBoxRecords();
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_EQ(CZString(boxes[0].text.c_str()).Compare(TextResourceLoader::LoadStringW(36044)), 0);
    }));
}


TEST_F(InstallerSearchPageTest, AFoundPrinterDoubleClickedEndsThePageWithIt) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InNamespace([&](const std::string& temporary) {
        kqtest::TestSubnet subnet{"10.9.4.", 27};
        kqtest::PeerNamespace printers;
        // This side gets address 1 and the printer's namespace address 5 in the same small subnet,
        // so the printer is reached over a network and not within the process's own.
        ASSERT_TRUE(subnet.JoinHere({1}) && subnet.Join(printers, {5}));
        kqtest::SimulatedPrinter lobby;
        lobby.sysName = "lobby";
        lobby.description = "Zelor Lobby 5;FW 1";
        lobby.deviceTypes = {{1, 3}, {2, 5}};
        kqtest::SnmpAgent agent;
        ASSERT_TRUE(agent.StartPrinter(temporary, "lobby", subnet.Address(5), lobby, printers.Launcher()))
            << agent.Error();
        parameters.discoveryMethods = 0x200;
        MainDlg page(*module, parameters);
        PlatformScriptedUser user(
            [&] {
                HWND search =
                    PlatformWaitForWindow(nullptr, nullptr, TextResourceLoader::LoadStringW(41336).c_str(), -1, kWait);
                ASSERT_NE(search, nullptr);
                HWND list = GetDlgItem(search, DeviceDiscoveryUIMolecule::kDiscoveryListId);
                // The search runs in the background and finds the printer in its own time, so the
                // list is polled for up to a minute.
                for (int waited = 0; waited < 60000 && SendMessageW(list, LB_GETCOUNT, 0, 0) < 1; waited += 100)
                    Sleep(100);
                ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
                // A point inside the first entry's row.
                POINT entry{120, 10};
                EXPECT_TRUE(PlatformClick(list, &entry));
                HWND next = GetDlgItem(search, BaseWindow::kNextId);
                // Next is enabled through a message to the page, so it too is awaited and not read
                // at once.
                for (DWORD waited = 0; waited < kWait && !IsWindowEnabled(next); waited += 50) Sleep(50);
                EXPECT_TRUE(IsWindowEnabled(next));
                // The entry's identification ends before the page takes it.
                Sleep(1500);
                ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
                kqtest::PageScreenshot(search, "found-printer");
                EXPECT_TRUE(PlatformDoubleClick(list, &entry));
            },
            10000);
        // The double click ends the page with the same result that Next gives.
        EXPECT_EQ(page.Show(), 1);
        EXPECT_EQ(user.Finish(), "");
        ASSERT_EQ(module->selectedDevices.size(), 1u);
        // Just the characteristic end of the id is looked for, so the form of its beginning does
        // not matter.
        EXPECT_NE(module->selectedDevices[0].m_SysObjectID.Find(u"32473.1.5"), -1);
        EXPECT_EQ(kqtest::N(module->selectedDevices[0].m_IPAddress.c_str()), "10.9.4.5");
        EXPECT_EQ(module->searchMode, 0);
        EXPECT_EQ(parameters.installScreen, PSC_DISCOVERED_PRINTERS);
    }));
}

// The medium's ProductData.cab, made by gcab from the models map above, is all
// the page knows of the models: the product data read in SetUp is dropped.
void PutProductDataCabinet(const std::string& temporary) {
    const std::string folder = temporary + "/productdata";
    std::filesystem::create_directories(folder + "/V5.0");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // when gcab reads it.
    std::ofstream(folder + "/V5.0/models.map", std::ios::binary) << kModelsMap;
    // Run from inside the folder so that the cabinet stores the entry as V5.0/models.map, without
    // the temporary path.
    ASSERT_EQ(kqtest::RunCommand("cd " + folder + " && gcab -c -z ProductData.cab V5.0/models.map"), 0);
    std::ifstream cabinet(folder + "/ProductData.cab", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(cabinet)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    PutFile(kqtest::kInstallerFolder + u"\\ProductData.cab", bytes);
    // With the mappings gone, the page can know the models only by reading the cabinet.
    ProductData::ResetMappingsForTesting();
}
// The medium's folder is the installer's own.
void UseInstallerFolder(InstallerDataModule& module) {
    // Points the module at the folder where the tests put their files; otherwise the cabinet and
    // the walk-up page would be looked for where Load found the installer.
    module.pathVariables.Set(CZString(u"!INSTALLERDIR!"), CZString(kqtest::kInstallerFolder.c_str()));
}

// Without a configured address the field is empty and shows the hint as a
// grey cue: a click in it and the typed address give that address alone.
TEST_F(InstallerSearchPageTest, TheAddressHintIsACueAndNeverPartOfTheAddress) {
    KQ_REQUIRE_NET_NAMESPACE();
    KQ_REQUIRE_TOOL("gcab");
    const int status = InNamespace([&](const std::string& temporary) {
        PutProductDataCabinet(temporary);
        UseInstallerFolder(*module);
        kqtest::SimulatedPrinter foreign;
        // An object id that the models map does not contain: this printer answers but is none of
        // the configured models.
        foreign.sysObjectId = ".1.3.6.1.4.1.9999.1";
        foreign.sysName = "other";
        foreign.description = "Printer X;FW 1";
        kqtest::SnmpAgent agent;
        ASSERT_TRUE(agent.StartPrinter(temporary, "other", "127.0.0.13", foreign)) << agent.Error();
        module->defaultPrintDriverTypes = {0};
        parameters.featureFlags = 0x02 | 0x10;
        parameters.portValue = u"";
        parameters.forcePrinterDetection = true;
        PlatformResetMessageBoxes();
        MainDlg page(*module, parameters);
        // EM_GETCUEBANNER writes into this prepared buffer. It is compared through c_str() later,
        // so the unused nulls at its end do not count.
        std::u16string before, cue(64, u'\0');
        PlatformScriptedUser user(
            [&] {
                HWND search =
                    PlatformWaitForWindow(nullptr, nullptr, TextResourceLoader::LoadStringW(41336).c_str(), -1, kWait);
                ASSERT_NE(search, nullptr);
                ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
                using Control = DeviceDiscoveryUIMolecule;
                // The address field belongs to the manual search view, so that view has to be
                // opened first.
                EXPECT_TRUE(PlatformClick(GetDlgItem(search, Control::kManualSearchViewButtonId)));
                ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
                HWND edit = GetDlgItem(search, Control::kManualSearchEditId);
                WCHAR text[128] = {};
                GetWindowTextW(edit, text, 128);
                // Read before the click and the typing, when a hint stored as real text would
                // still show up.
                before = text;
                SendMessageW(edit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(&cue[0]), 64);
                kqtest::PageScreenshot(search, "address-cue");
                EXPECT_TRUE(PlatformClick(edit));
                EXPECT_TRUE(PlatformType(edit, u"127.0.0.13"));
                ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
                kqtest::PageScreenshot(search, "address-typed");
                // Queued before the search starts, because its message box needs an answer before
                // the page can become idle. The answer for the cancel question is queued
                // separately, after this one is used up.
                PlatformQueueMessageBoxAnswer(IDOK);
                PostMessageW(GetDlgItem(search, Control::kManualSearchButtonId), BM_CLICK, 0, 0);
                ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
                PlatformQueueMessageBoxAnswer(IDYES);  // the cancel question
                EXPECT_TRUE(PlatformClickButton(GetDlgItem(search, BaseWindow::kCancelId)));
            },
            20000);
        page.Show();
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(kqtest::N(before.c_str()), "") << "the hint is not the field's text";
        EXPECT_EQ(kqtest::N(cue.c_str()), "<" + kqtest::N(TextResourceLoader::LoadStringW(40583).c_str()) + ">");
        const auto boxes = PlatformMessageBoxRecords();
        ASSERT_GE(boxes.size(), 1u);
        // A printer does answer there, but with detection forced a foreign model is reported as no
        // answer. The exact text also shows that the typed address was used without any part of
        // the hint.
        EXPECT_EQ(kqtest::N(boxes[0].text.c_str()), "No printer answered at 127.0.0.13.");
    });
    EXPECT_EQ(status, 0);
}

// The user types an address in the manual search: another maker's printer is
// not taken, the configured model is, and the page ends by its IP address
// (search mode 1). A walk-up request confirmed ends it with mode 2.
TEST_F(InstallerSearchPageTest, TypedAndWalkupPrintersEndThePageWithTheirSearchMode) {
    KQ_REQUIRE_NET_NAMESPACE();
    KQ_REQUIRE_TOOL("gcab");
    const int status = InNamespace([&](const std::string& temporary) {
        PutProductDataCabinet(temporary);
        UseInstallerFolder(*module);
        kqtest::SimulatedPrinter lobby;
        lobby.sysName = "lobby";
        lobby.description = "Zelor Lobby 5;FW 1";
        lobby.deviceTypes = {{1, 3}, {2, 5}};
        // A copy of the configured printer with a different id, name and description, so its
        // refusal cannot come from its device types.
        kqtest::SimulatedPrinter foreign = lobby;
        foreign.sysObjectId = ".1.3.6.1.4.1.9999.1";
        foreign.sysName = "other";
        foreign.description = "Printer X;FW 1";
        kqtest::SnmpAgent lobbyAgent, foreignAgent;
        ASSERT_TRUE(lobbyAgent.StartPrinter(temporary, "lobby", "127.0.0.2", lobby)) << lobbyAgent.Error();
        ASSERT_TRUE(foreignAgent.StartPrinter(temporary, "other", "127.0.0.3", foreign)) << foreignAgent.Error();
        module->defaultPrintDriverTypes = {0};
        parameters.featureFlags = 0x02 | 0x04 | 0x10;
        // The medium's walk-up page.
        folder.Put("walkup.htm",
                   "<html><body><p>Start the installation on the printer's front panel.</p></body></html>");
        parameters.walkupHtmlFile = u"!INSTALLERDIR!\\walkup.htm";

        // The same foreign printer meets two outcomes: with forced detection a message box,
        // otherwise the question for its model.
        const struct {
            bool forced;           // ForcePrinterDetection
            const char* unanswered;  // what the foreign printer gets
        } detections[] = {{true, "box"}, {false, "question"}};
        for (const auto& detection : detections) {
            SCOPED_TRACE(detection.unanswered);
            parameters.forcePrinterDetection = detection.forced;
            // Both the devices and the box records are reset, as the counts at the end are meant
            // for one row.
            module->selectedDevices.clear();
            PlatformResetMessageBoxes();
            MainDlg page(*module, parameters);
            PlatformScriptedUser user(
                [&] {
                    HWND search = PlatformWaitForWindow(nullptr, nullptr,
                                                        TextResourceLoader::LoadStringW(41336).c_str(), -1, kWait);
                    ASSERT_NE(search, nullptr);
                    ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
                    using Control = DeviceDiscoveryUIMolecule;
                    EXPECT_TRUE(PlatformClick(GetDlgItem(search, Control::kManualSearchViewButtonId)));
                    ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
                    HWND edit = GetDlgItem(search, Control::kManualSearchEditId);
                    HWND list = GetDlgItem(search, Control::kManualSearchListId);
                    HWND next = GetDlgItem(search, BaseWindow::kNextId);
                    const auto search_for = [&](const char16_t* address) {
                        EXPECT_TRUE(PlatformClick(edit));
                        // Typing adds to what the field holds, so the earlier address is cleared
                        // first.
                        SetWindowTextW(edit, u"");
                        EXPECT_TRUE(PlatformType(edit, address));
                        EXPECT_TRUE(PlatformWaitForIdle(search, kWait));
                        // Posted: the model question the search may open waits for this user.
                        PostMessageW(GetDlgItem(search, Control::kManualSearchButtonId), BM_CLICK, 0, 0);
                    };
                    // Another maker's printer: not listed, Next stays disabled.
                    if (detection.forced) PlatformQueueMessageBoxAnswer(IDOK);
                    search_for(u"127.0.0.3");
                    ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
                    if (!detection.forced) {
                        HWND question =
                            PlatformWaitForWindow(nullptr, nullptr, u"Printer Not Identified", -1, kWait);
                        ASSERT_NE(question, nullptr);
                        ASSERT_TRUE(PlatformWaitForIdle(question, kWait));
                        // Cancelling the question takes no device, so the page is left in the same
                        // state as after the box and both rows go on alike.
                        EXPECT_TRUE(PlatformClickButton(GetDlgItem(question, BaseWindow::kCancelId)));
                    }
                    ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
                    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
                    EXPECT_FALSE(IsWindowEnabled(next));
                    // The configured model: listed, selected, Next proceeds.
                    search_for(u"127.0.0.2");
                    ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
                    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
                    // The first search left Next disabled, so its being enabled now comes from the
                    // printer just found.
                    EXPECT_TRUE(IsWindowEnabled(next));
                    if (detection.forced) kqtest::PageScreenshot(search, "typed-address");
                    EXPECT_TRUE(PlatformClickButton(next));
                },
                20000);
            EXPECT_EQ(page.Show(), 1);
            EXPECT_EQ(user.Finish(), "");
            const auto boxes = PlatformMessageBoxRecords();
            // One box for the foreign printer when detection is forced; the model question is a
            // page of its own and is not counted here.
            EXPECT_EQ(boxes.size(), detection.forced ? 1u : 0u);
            if (detection.forced && !boxes.empty()) {
                EXPECT_EQ(kqtest::N(boxes[0].text.c_str()), "No printer answered at 127.0.0.3.");
            }
            ASSERT_EQ(module->selectedDevices.size(), 1u);
            EXPECT_EQ(kqtest::N(module->selectedDevices[0].m_IPAddress.c_str()), "127.0.0.2");
            EXPECT_EQ(module->searchMode, 1);
        }

        // Walk-up: a printer's request from its front panel, confirmed in the
        // walk-up view.
        kqtest::TestSubnet subnet{"10.9.5.", 27};
        kqtest::PeerNamespace frontPanel;
        ASSERT_TRUE(subnet.JoinHere({1}) && subnet.Join(frontPanel, {5}));
        kqtest::SnmpAgent frontAgent;
        // The front panel printer answers as the same configured model, so that its walk-up
        // request can be identified.
        ASSERT_TRUE(frontAgent.StartPrinter(temporary, "front", "10.9.5.5", lobby, frontPanel.Launcher()))
            << frontAgent.Error();
        module->selectedDevices.clear();
        PlatformResetMessageBoxes();
        MainDlg page(*module, parameters);
        // Declared outside the user's steps so that it can be joined after they have finished.
        std::thread sender;
        PlatformScriptedUser walkup(
            [&] {
                HWND search =
                    PlatformWaitForWindow(nullptr, nullptr, TextResourceLoader::LoadStringW(41336).c_str(), -1, kWait);
                ASSERT_NE(search, nullptr);
                ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
                EXPECT_TRUE(PlatformClick(GetDlgItem(search, DeviceDiscoveryUIMolecule::kWalkupViewButtonId)));
                ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
                kqtest::PageScreenshot(search, "walkup-view");
                // Queued before the request is sent, since the question may appear as soon as the
                // request arrives.
                PlatformQueueMessageBoxAnswer(IDYES);
                // An install request ("<type>2</type>") from the printer's port 1204.
                sender = std::thread([&] {
                    kqtest::RunCommand("nsenter -t " + std::to_string(frontPanel.Pid()) +
                                       " -n python3 " KQ_WALKUP_PRINTER
                                       " --bind 10.9.5.5 --target 10.9.5.1 --wait 3 --log " +
                                       temporary + "/walkup.log 7a656c6f72013c747970653e323c2f747970653e");
                });
            },
            20000);
        EXPECT_EQ(page.Show(), 1);
        EXPECT_EQ(walkup.Finish(), "");
        // The steps may have ended before the thread was started, hence the check. A thread that
        // is still joinable when destroyed would end the process.
        if (sender.joinable()) sender.join();
        ASSERT_EQ(module->selectedDevices.size(), 1u);
        EXPECT_EQ(kqtest::N(module->selectedDevices[0].m_IPAddress.c_str()), "10.9.5.5");
        EXPECT_EQ(module->searchMode, 2);
        EXPECT_EQ(PlatformMessageBoxRecords().size(), 1u) << "the walk-up question";
        // Set by hand so that the IP address and the host name differ in the comparison that
        // follows.
        module->selectedDevices[0].m_HostName = u"front.example.test";

        // The element built next: mode 1 addresses a printer with a host name
        // by its IP address, mode 2 by the host name.
        const struct {
            int mode;
            const char* address;
        } modes[] = {{1, "10.9.5.5"}, {2, "front.example.test"}};
        for (const auto& m : modes) {
            module->elementsToInstall.Clear();
            module->searchMode = m.mode;
            ASSERT_TRUE(module->BuildDriverLists({0}, {}, {}));
            ASSERT_EQ(module->elementsToInstall.GetCount(), 1);
            EXPECT_EQ(kqtest::N(Element(0).address.c_str()), m.address) << m.mode;
            EXPECT_EQ(kqtest::N(Element(0).driver.name.c_str()), "Lobby 5 PS") << m.mode;
        }
    });
    EXPECT_EQ(status, 0);
}

// A configured USB model the machine describes: found by the USB search,
// double-clicked, it is installed by the entry's name on its port.
TEST_F(InstallerSearchPageTest, AConfiguredUsbPrinterIsInstalledOnItsPort) {
    // The path and the hardware id carry the same vendor and product numbers, 0924 and 42b6, in
    // different case, and the model below repeats them for the search to match.
    static const char16_t kPath[] = u"\\\\?\\usb#vid_0924&pid_42b6#5&2a3b&0&1#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
    const PLATFORM_USB_DEVICE usb{u"USBPRINT\\ZELORLOBBY5\\7&1F2E3D&0&USB001", &GUID_DEVINTERFACE_USBPRINT, kPath,
                                  u"USB\\Vid_0924&Pid_42B6&Rev_0100", nullptr,
                                  "MFG:Zelor;CMD:PCL,PJL;MDL:Zelor Lobby 5;CLS:PRINTER;", nullptr};
    // The list of USB devices belongs to the process and not to the fixture. It is cleared before
    // use and again once the page has closed, so that other tests do not find this printer.
    PlatformClearUsbDevices();
    ASSERT_TRUE(PlatformAddUsbDevice(&usb));
    _ModelToDiscover model;
    model.m_Printer = u"Zelor Lobby 5";
    model.m_SysObjectID = kLobby5;
    model.m_USBVendor = u"0924";
    model.m_USBProductID = u"42B6";
    // The model is configured with its port, which is the one expected on the finished element.
    model.m_PnpID = u"USB001";
    module->modelsToDiscover.AddModelIfUnique(model);
    parameters.discoveryMethods = 0x400;
    MainDlg page(*module, parameters);
    PlatformScriptedUser user(
        [&] {
            HWND search =
                PlatformWaitForWindow(nullptr, nullptr, TextResourceLoader::LoadStringW(41336).c_str(), -1, kWait);
            ASSERT_NE(search, nullptr);
            HWND list = GetDlgItem(search, DeviceDiscoveryUIMolecule::kDiscoveryListId);
            // The search fills the list in the background, so the entry is awaited for up to
            // twenty seconds.
            for (int waited = 0; waited < 20000 && SendMessageW(list, LB_GETCOUNT, 0, 0) < 1; waited += 100) Sleep(100);
            ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
            ASSERT_TRUE(PlatformWaitForIdle(search, kWait));
            kqtest::PageScreenshot(search, "usb-printer");
            POINT entry{120, 10};
            EXPECT_TRUE(PlatformDoubleClick(list, &entry));
        },
        10000);
    EXPECT_EQ(page.Show(), 1);
    EXPECT_EQ(user.Finish(), "");
    PlatformClearUsbDevices();
    ASSERT_EQ(module->selectedDevices.size(), 1u);
    // The discovery type steers the build that follows: a USB device gets a port and the entry's
    // name where a network printer gets an address.
    EXPECT_EQ(module->selectedDevices[0].m_DiscoveryType, PrintingDevice::USB);
    // Type 1 asks for PCL 5, so the queue takes that record's name.
    ASSERT_TRUE(module->BuildDriverLists({1}, {}, {}));
    ASSERT_EQ(module->elementsToInstall.GetCount(), 1);
    EXPECT_EQ(Element(0).connection, 1);
    EXPECT_EQ(kqtest::N(Element(0).usbPort.c_str()), "USB001");
    EXPECT_EQ(kqtest::N(Element(0).queueName.c_str()), "Lobby 5 PCL5");
    EXPECT_TRUE(Element(0).address.IsEmpty());
}

}  // namespace

}  // namespace installer_driver_lists_test
