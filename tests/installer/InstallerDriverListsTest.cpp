#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "environment/ProductData.h"
#include "installer/installer2/InstallerDataModule.h"
#include "installer/installer2/SilentInstall.h"
#include "platform/PlatformTesting.h"
#include "platform/WinDialog.h"
#include "platform/WinListBox.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/SnmpPeers.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using kqtest::InstallerFolder;
using kqtest::kEverySystem;
using kqtest::PutFile;

const char16_t kLobby5[] = u"1.3.6.1.4.1.32473.1.5";
const char16_t kLobby55[] = u"1.3.6.1.4.1.32473.1.55";

// Two models whose SysObjectIDs differ only in a last arc's second digit.
const char kModelsMap[] =
    "Model:Zelor Lobby 5, 1.3.6.1.4.1.32473.1.5\r\nFAMPATH:LOB5\r\nPRINTERLANG:pscript,pcl5\r\n"
    "Model:Zelor Lobby 55, 1.3.6.1.4.1.32473.1.55\r\nFAMPATH:LOB55\r\nPRINTERLANG:pcl6\r\n";

DriverEntry Entry(const char16_t* name, int kind, int type, std::vector<const char16_t*> ids) {
    DriverEntry entry;
    entry.name = name;
    entry.kind = kind;
    entry.driverType = type;
    for (const char16_t* id : ids) {
        _ModelToDiscover model;
        model.m_Printer = u"Zelor Lobby";
        model.m_SysObjectID = id;
        entry.models.push_back(model);
    }
    TargetEnvironment target;
    target.inf = u"lobby.inf";
    target.osList = CZString(kqtest::W(kEverySystem).c_str());
    entry.targets.push_back(target);
    return entry;
}

PrintingDevice Device(const char16_t* objectId, int discoveryType = PrintingDevice::MANUAL) {
    PrintingDevice device;
    device.m_SysObjectID = objectId;
    device.m_DiscoveryType = discoveryType;
    device.m_IPAddress = u"10.0.0.8";
    device.m_HostName = u"lobby.example.test";
    device.m_Model = u"Zelor Lobby";
    return device;
}

class InstallerDriverListsTest : public testing::Test {
protected:
    void SetUp() override {
        folder.Configuration("<AdminSection><InstallType>1</InstallType></AdminSection>");
        module = folder.Load();
        ProductData::ResetMappingsForTesting();
        PutFile(u"C:\\maps\\models.map", kModelsMap);
        ProductData reader;
        reader.Initialize(INVALID_HANDLE_VALUE, CZString(), ProductData::ModelTypeNone, CZString());
        reader.ParseMapFile(u"C:\\maps\\models.map");

        module->installType = 1;
        module->printerDrivers = {Entry(u"Lobby 5 PS", 0, 0, {kLobby5}), Entry(u"Lobby 5 PCL5", 0, 1, {kLobby5}),
                                  Entry(u"Lobby 55 PS", 0, 0, {kLobby55}), Entry(u"Lobby 55 PCL5", 0, 1, {kLobby55})};
        module->scannerDrivers = {Entry(u"Lobby TWAIN", 1, 5, {kLobby5, kLobby55}),
                                  Entry(u"Lobby WIA", 1, 4, {kLobby5, kLobby55})};
        module->softwarePackages = {Entry(u"Sorvane", 2, 7, {})};
        ModelDescription five, fiftyFive;
        five.modelName = u"Zelor Lobby 5";
        five.sysObjectIds = u"[1.3.6.1.4.1.32473.1.5]";
        five.fullModel = u"Lobby five";
        fiftyFive.modelName = u"Zelor Lobby 55";
        fiftyFive.sysObjectIds = u"[1.3.6.1.4.1.32473.1.55]";
        fiftyFive.fullModel = u"Lobby fifty-five";
        module->modelInfos = {five, fiftyFive};
    }
    void TearDown() override { ProductData::ResetMappingsForTesting(); }
    ElementToInstall& Element(int index) { return module->elementsToInstall.At(index); }

    InstallerFolder folder;
    std::unique_ptr<InstallerDataModule> module;
};

TEST(InstallerDriverListsMatchTest, BracketedTokensMatchOnlyWholeArcs) {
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
    device.m_Model = u"Not configured";
    ASSERT_TRUE(module->BuildDriverListForPrinter(&device, 0, 0));
    ASSERT_EQ(module->elementsToInstall.GetCount(), 1);
    EXPECT_EQ(kqtest::N(Element(0).driver.name.c_str()), "Lobby 55 PS") << "not the drivers of ...1.5";
    EXPECT_EQ(kqtest::N(Element(0).modelKey.c_str()), kqtest::N(kLobby55));
    EXPECT_EQ(kqtest::N(Element(0).modelInfo.fullModel.c_str()), "Lobby fifty-five");
    EXPECT_TRUE(Element(0).modelInfo.sysObjectIds.IsEmpty());
    EXPECT_EQ(Element(0).buildInstallType, 1);

    EXPECT_FALSE(module->BuildDriverListForPrinter(nullptr, 0, 0));
    PrintingDevice unknown = Device(u"1.3.6.1.4.1.99.1");
    EXPECT_FALSE(module->BuildDriverListForPrinter(&unknown, 0, 0)) << "the product data does not know it";
    EXPECT_FALSE(module->BuildDriverListForPrinter(&device, 0, 8)) << "no XPS entry";
    module->installType = 0;
    EXPECT_FALSE(module->BuildDriverListForPrinter(&device, 0, 0));
    EXPECT_EQ(module->elementsToInstall.GetCount(), 1);
}

TEST_F(InstallerDriverListsTest, QueueNamesAndAddressesByConnection) {
    // A network printer reporting its system name, PostScript and PCL 5.
    PrintingDevice lobby = Device(kLobby5);
    lobby.m_SystemName = u"lobby";
    module->selectedDevices = {lobby};
    ASSERT_TRUE(module->BuildDriverLists({0, 1}, {}, {}));
    ASSERT_EQ(module->elementsToInstall.GetCount(), 2);
    EXPECT_EQ(kqtest::N(Element(0).queueName.c_str()), "lobby PS");
    EXPECT_EQ(kqtest::N(Element(1).queueName.c_str()), "lobby");
    EXPECT_EQ(Element(0).connection, 2);
    EXPECT_EQ(kqtest::N(Element(0).address.c_str()), "lobby.example.test");
    EXPECT_EQ(kqtest::N(Element(0).ipAddress.c_str()), "10.0.0.8");
    EXPECT_EQ(kqtest::N(Element(0).modelInfo.fullModel.c_str()), "Lobby five");

    // Searched by its IP address: the address is the IP address.
    module->elementsToInstall.Clear();
    module->searchMode = 1;
    ASSERT_TRUE(module->BuildDriverListForPrinter(&lobby, 0, 0));
    EXPECT_EQ(kqtest::N(Element(0).address.c_str()), "10.0.0.8");
    EXPECT_EQ(kqtest::N(Element(0).dnsName.c_str()), "lobby.example.test");

    // A USB printer: the entry's name and its port.
    module->elementsToInstall.Clear();
    PrintingDevice usb = Device(kLobby5, PrintingDevice::USB);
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
        PrintingDevice other = Device(u"1.3.6.1.4.1.99.1");
        ASSERT_TRUE(module->BuildDriverListForPrinter(&other, 1, 1)) << type;
        EXPECT_EQ(kqtest::N(Element(0).driver.name.c_str()), "Lobby 5 PCL5") << type;
        EXPECT_EQ(kqtest::N(Element(0).modelInfo.fullModel.c_str()), "Lobby five") << type;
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
    module->installSorvane = 0;
    EXPECT_FALSE(module->BuildDefaultDriverLists());
    EXPECT_EQ(module->elementsToInstall.GetCount(), 0);
    // A choice that builds keeps its package once, and so do earlier elements.
    ASSERT_TRUE(module->BuildDriverLists({0}, {}, {7}));
    EXPECT_FALSE(module->BuildDriverLists({8}, {}, {7}));
    ASSERT_EQ(module->elementsToInstall.GetCount(), 2);
    EXPECT_EQ(kqtest::N(Element(1).driver.name.c_str()), "Sorvane");
    EXPECT_EQ(Element(1).queueName, CZString(u"Sorvane"));
    EXPECT_EQ(module->softwarePackages[0].models.size(), 1u) << "the device joins the package's models once";
}

TEST_F(InstallerDriverListsTest, DefaultListsByInstallTypeAndDownloadSources) {
    module->selectedDevices = {Device(kLobby5)};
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
    module->installType = 2;
    module->installSorvane = 0;
    ASSERT_TRUE(module->BuildDefaultDriverLists());
    ASSERT_EQ(module->elementsToInstall.GetCount(), 1);
    EXPECT_EQ(Element(0).driver.kind, 1);

    const struct {
        int mode;
        bool disc;
        bool web;
    } modes[] = {{0, true, true}, {4, true, true}, {7, true, true}, {1, false, true}, {3, false, true},
                 {6, false, true}, {2, true, false}, {5, true, false}};
    for (const auto& m : modes) {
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
            _ModelToDiscover model;
            model.m_Printer = name;
            model.m_SysObjectID = id;
            module->modelsToDiscover.AddModelIfUnique(model);
        }
    }
    // Runs body in a namespace of its own, as a fresh UI thread: the forked
    // child's first thread keeps the thread id of the parent's windows.
    static int InNamespace(const std::function<void(const std::string&)>& body) {
        return kqtest::RunInNetNamespace([&] {
            kqtest::TempFolder folder;
            std::thread ui([&] { body(folder.Path()); });
            ui.join();
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
    }
    static std::u16string ItemText(HWND list, int index) {
        WCHAR text[128] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return text;
    }
};

TEST_F(InstallerSilentInstallTest, AnAddressNobodyAnswersAsksForItsModelUnlessDetectionIsForced) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InNamespace([&](const std::string&) {
        std::vector<std::u16string> listed;
        PlatformScriptedUser user([&] {
            HWND page = PlatformWaitForWindow(nullptr, nullptr, u"Printer Not Identified", -1, kWait);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(page, kWait));
            HWND list = GetDlgItem(page, 1082);
            for (int i = 0; i < static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); ++i)
                listed.push_back(ItemText(list, i));
            EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0) << "the first preselected";
            kqtest::PageScreenshot(page, "invalid-printer");
            EXPECT_TRUE(PlatformChooseItem(list, 1));
            ASSERT_TRUE(PlatformWaitForIdle(page, kWait));
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(page, 1008)));
        });
        ASSERT_TRUE(PrepareSilentInstall(*module));
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(listed, (std::vector<std::u16string>{u"Zelor Lobby 5", u"Zelor Lobby 55"}));
        ASSERT_EQ(module->selectedDevices.size(), 1u);
        EXPECT_EQ(kqtest::N(module->selectedDevices[0].m_SysObjectID.c_str()), kqtest::N(kLobby55));
        EXPECT_EQ(module->selectedDevices[0].m_DiscoveryType, 3);
        EXPECT_EQ(module->searchMode, 1);
        ASSERT_EQ(module->elementsToInstall.GetCount(), 1);
        EXPECT_EQ(kqtest::N(Element(0).driver.name.c_str()), "Lobby 55 PS");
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
        PlatformScriptedUser nobody([] {}, 1000);
        EXPECT_FALSE(PrepareSilentInstall(*module));
        EXPECT_EQ(nobody.Finish(), "");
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
        ASSERT_TRUE(agent.StartPrinter(folder, "lobby", "127.0.0.1", lobby)) << agent.Error();
        module->silentDeviceAddress = u"127.0.0.1";
        module->forcePrinterDetection = true;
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

}  // namespace
