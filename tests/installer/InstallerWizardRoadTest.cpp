// The wizard's road past the install steps (steps 12 to 22) on
// installed elements of a seeded machine: the finish page's choices applied
// to the print queues only, the default printer once, bidirectional
// communication off, the stage-5 programs and the restart question; the
// IPv6 address wrapped only for the shortcuts. Then whole silent runs
// against a simulated printer: printers, a scanner from its INF and
// software, and a run that installed nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "environment/DeviceSettingsManager.h"
#include "environment/Printer.h"
#include "installer/installer2/pages/ContactLocationDlg.h"
#include "installer/installer2/pages/FinishDlg.h"
#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/wizard/InstallerWizard.h"
#include "platform/system/PlatformRecords.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/security/WinSecurity.h"
#include "platform/setup/WinSetupApi.h"
#include "platform/spooler/WinSpool.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/SeededMachine.h"
#include "tests/support/SnmpPeers.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/attributebytes/AttributeBytesValue.h"

namespace installer_wizard_road_test {

namespace {

using kqtest::LinuxPath;
using kqtest::W;

constexpr DWORD kWait = 5000;

const char kMachine[] =
    "[user spooladmin]\nadmin = yes\n"
    "[driver Lobby 5 PS]\nenvironment = Windows x64\nversion = 3\ndriver = unidrv.dll\n"
    "data = zLOB5.gpd\nconfig = unidrvui.dll\n"
    "[port Z_10_0_0_7]\nmonitor = Standard TCP/IP Port\n"
    "[printer Lobby PS]\ndriver = Lobby 5 PS\nport = Z_10_0_0_7\n"
    "[printer Lobby PCL]\ndriver = Lobby 5 PS\nport = Z_10_0_0_7\n";

ElementToInstall Element(int kind, const char16_t* queue, int result = 1) {
    ElementToInstall element;
    element.driver.kind = kind;
    element.queueName = CZString(queue);
    element.result = result;
    element.connection = kind == 0 ? 2 : 0;
    element.address = CZString(u"10.0.0.7");
    return element;
}

PRINTER_INFO_2W Info(const char16_t* queue, std::vector<BYTE>& bytes) {
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(queue), &printer, nullptr));
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    bytes.assign(needed, 0);
    EXPECT_TRUE(GetPrinterW(printer, 2, bytes.data(), needed, &needed));
    ClosePrinter(printer);
    return *reinterpret_cast<const PRINTER_INFO_2W*>(bytes.data());
}

DWORD JobCount(const char16_t* queue) {
    std::vector<BYTE> bytes;
    return Info(queue, bytes).cJobs;
}

std::u16string DefaultPrinter() {
    WCHAR name[256] = {};
    DWORD size = 256;
    return GetDefaultPrinterW(name, &size) ? std::u16string(name) : u"(none)";
}

LONG BidiOf(const char16_t* queue) {
    Printer printer{CZString(queue), true};
    return DeviceSettingsManager(printer).GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(256));
}

class InstallerWizardRoadTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kqtest::SeedMachine(kMachine), "");
        ASSERT_TRUE(PlatformSetProcessIdentity(u"spooladmin", nullptr, TRUE));
        folder.Configuration("");
        module = folder.Load();
        module->pathVariables.Set(CZString(u"!INSTALLERDIR!"), CZString(kqtest::kInstallerFolder.c_str()));
        // Bidirectional communication on in both queues.
        for (const char16_t* queue : {u"Lobby PS", u"Lobby PCL"}) {
            Printer printer{CZString(queue), true};
            AttributeBytesIndexedList list;
            list.SetAttributeBytes(AttributeBytesFeatureId(256), AttributeBytesOptionValue(AttributeBytesValueId(7752)));
            AttributeBytesRawList raw;
            raw.ImportFromIndexedList(list);
            DeviceSettingsManager(printer).SaveUpdatedDeviceSettingsFromDataModel(raw);
        }
        // The stage-5 program: the recorder.
        std::filesystem::copy_file(KQ_RECORDER, LinuxPath(kqtest::kInstallerFolder + u"\\Orchelan.exe"));
        LaunchExecutableEntry last;
        last.path = CZString(u"!INSTALLERDIR!\\Orchelan.exe");
        last.params = CZString(u"/last");
        last.condition = 9;
        last.stage = 5;
        last.waitMode = 2;
        module->launchExecutables = {last};
        std::filesystem::remove(kqtest::MachineRoot() + "/records/programs");
        PlatformResetMessageBoxes();
    }
    // The finish page, played by play, then the rest of the road.
    void Finish(bool anything, const std::function<void(HWND)>& play) {
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Installation Report", -1, kWait);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            play(dialog);
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, FinishDlg::kFinishId)));
        });
        FinishInstallWizard(*module, anything);
        EXPECT_EQ(user.Finish(), "");
    }
    bool StageFiveRan() const {
        for (const auto& row : PlatformReadRecords("programs"))
            if (row.size() > 2 && row[2] == u"/last") return true;
        return false;
    }

    kqtest::InstallerFolder folder;
    std::unique_ptr<InstallerDataModule> module;
};

// The mend of step 20: scanner and software elements among the queues name
// no queue; the actions go to the print queues only, and the later queues,
// the stage-5 program and the restart question all follow. Only the first
// queue becomes the default printer.
TEST_F(InstallerWizardRoadTest, TheFinishingActionsGoToThePrintQueuesOnly) {
    for (ElementToInstall element : {Element(1, u"Zelor Lobby Scanner"), Element(0, u"Lobby PS"), Element(2, u""),
                                     Element(0, u"Lobby PCL"), Element(0, u"Missing", 2)})
        module->elementsToInstall.Append(element);
    module->printersInstalled = true;
    module->installOutcome = 2;
    module->setAsDefault = 1;
    module->printTestPage = 1;
    module->sharePrinter = 1;
    module->rebootRequired = true;
    Finish(true, [](HWND dialog) {
        for (int id : {FinishDlg::kDefaultPrinterId, FinishDlg::kTestPageId, FinishDlg::kShareId})
            EXPECT_EQ(IsDlgButtonChecked(dialog, id), static_cast<UINT>(BST_CHECKED)) << id;
    });
    EXPECT_EQ(DefaultPrinter(), u"Lobby PS") << "the first installed queue only";
    EXPECT_EQ(JobCount(u"Lobby PS"), 1u);
    EXPECT_EQ(JobCount(u"Lobby PCL"), 1u);
    std::vector<BYTE> first, second;
    EXPECT_NE(Info(u"Lobby PS", first).Attributes & PRINTER_ATTRIBUTE_SHARED, 0u);
    EXPECT_NE(Info(u"Lobby PCL", second).Attributes & PRINTER_ATTRIBUTE_SHARED, 0u);
    EXPECT_EQ(BidiOf(u"Lobby PS"), 7752) << "bidiSetting 0 leaves it";
    EXPECT_TRUE(StageFiveRan());
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Restart Required");
}

// bidiSetting 2 with the three boxes cleared: every installed queue's
// bidirectional communication goes off, and nothing else is done.
TEST_F(InstallerWizardRoadTest, BidiOffWithTheBoxesCleared) {
    module->elementsToInstall.Append(Element(0, u"Lobby PS"));
    module->elementsToInstall.Append(Element(0, u"Lobby PCL"));
    module->printersInstalled = true;
    module->installOutcome = 1;
    module->bidiSetting = 2;
    module->setAsDefault = 6;
    module->printTestPage = 0;
    module->sharePrinter = 6;
    Finish(true, [](HWND) {});
    EXPECT_EQ(BidiOf(u"Lobby PS"), 7751);
    EXPECT_EQ(BidiOf(u"Lobby PCL"), 7751);
    EXPECT_EQ(JobCount(u"Lobby PS"), 0u);
    EXPECT_EQ(DefaultPrinter(), u"(none)");
    EXPECT_TRUE(StageFiveRan());
    EXPECT_TRUE(PlatformMessageBoxRecords().empty()) << "no restart asked for";
}

// The mend of step 14: the shortcuts' !IPADDRESSORDNS! is a wrapped copy;
// the element keeps its address, which the contact page is given.
TEST_F(InstallerWizardRoadTest, TheShortcutsWrapACopyOfAnIPv6Address) {
    ElementToInstall queue = Element(0, u"Lobby PS");
    queue.address = CZString(u"fe80::7");
    module->elementsToInstall.Append(queue);
    module->printersInstalled = true;
    module->installOutcome = 1;
    module->shortcutsEnabled = true;
    module->contactLocationBehavior = 1;
    module->deviceContactOid = CZString(u"1.3.6.1.2.1.1.4.0");
    module->deviceLocationOid = CZString(u"1.3.6.1.2.1.1.6.0");
    module->supportedContactFields = 1;
    Finish(true, [](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, FinishDlg::kContactLocationId))) << "offer mode 1";
    });
    EXPECT_EQ(module->pathVariables.GetValue(CZString(u"!IPADDRESSORDNS!")), CZString(u"[fe80::7]"));
    EXPECT_EQ(module->elementsToInstall.At(0).address, CZString(u"fe80::7"));
    EXPECT_EQ(module->contactLocationAddress, CZString(u"fe80::7"));
}

// Nothing installed: the finish page's failure form; no forwarding, no
// registration start, the actions find no queue.
TEST_F(InstallerWizardRoadTest, NothingInstalledStillShowsTheReport) {
    module->elementsToInstall.Append(Element(0, u"Lobby PS", 2));
    module->installOutcome = 3;
    module->setAsDefault = module->printTestPage = module->sharePrinter = 2;
    Finish(false, [](HWND dialog) {
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, FinishDlg::kTestPageId)));
    });
    EXPECT_TRUE(std::filesystem::exists(
        LinuxPath(std::u16string(module->pathVariables.GetValue(CZString(u"!INSTALLERHTMLDIR!")).c_str()) +
                  u"\\status.htm")));
    EXPECT_EQ(JobCount(u"Lobby PS"), 0u);
    EXPECT_TRUE(StageFiveRan());
}

// ---- Whole silent runs against a simulated printer -------------------------------------------------

const char kLobbyInf[] =
    "[Version]\nSignature=\"$Windows NT$\"\nClass=Printer\n[Manufacturer]\nZelor = Zelor, NTamd64\n"
    "[Zelor.NTamd64]\n\"Lobby 5 PS\" = L5, USBPRINT\\ZelorLobby5\n"
    "[L5]\nCopyFiles = Files\nDriverFile = unidrv.dll\nConfigFile = unidrvui.dll\nDataFile = zLOB5.gpd\n"
    "[Files]\nunidrv.dll\nunidrvui.dll\nzLOB5.gpd\n";
const char kScanInf[] =
    "[Version]\nSignature=\"$Windows NT$\"\nClass=Image\nClassGUID={6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\n"
    "[Manufacturer]\nZelor = Zelor, NTamd64\n[Zelor.NTamd64]\n\"Zelor Lobby 5 Scanner\" = S5, ZELOR_LOBBY5_SCAN\n"
    "[S5.NTamd64]\nAddReg = S5.Reg\n[S5.Reg]\nHKR,,FriendlyName,,\"Lobby 5 Scanner\"\n";

// Printers and scanners (type 3), silently, with a printer driver, a scan
// driver and a software package; packages: whether the printer's is there.
std::string SilentConfiguration(bool printerPackage) {
    const std::string every = kqtest::kEverySystem;
    return "<AdminSection><InstallType>3</InstallType><SilentInstall><Enabled>1</Enabled><DeviceIPOrDNS>127.0.0.1"
           "</DeviceIPOrDNS><SilentDefaultPrinter>1</SilentDefaultPrinter><SilentTestPage>1</SilentTestPage>"
           "</SilentInstall><ForcePrinterDetection>1</ForcePrinterDetection>"
           "<SupportedPrintDrivers><PrintDriver><Name>PostScript</Name><Default>1</Default><OSList>" + every +
           "</OSList></PrintDriver></SupportedPrintDrivers><SupportedScanDrivers><ScanDriver><Name>TWAIN</Name>"
           "<Default>1</Default><OSList>" + every + "</OSList></ScanDriver></SupportedScanDrivers>"
           "<InstallSorvane>3</InstallSorvane><BidiSetting>2</BidiSetting>"
           "<LaunchExecutable><Enabled>1</Enabled><Path>!INSTALLERDIR!\\Orchelan.exe</Path><Params>/last</Params>"
           "<Time>5</Time><Status>9</Status><Wait>2</Wait></LaunchExecutable></AdminSection>"
           "<CoreSection><SupportedPrintOSList>" + every + "</SupportedPrintOSList><SupportedScanOSList>" + every +
           "</SupportedScanOSList><DirectoryLevel>2</DirectoryLevel></CoreSection>"
           "<ModelSection><PrinterToInstall><Printer>Zelor Lobby 5</Printer>"
           "<SysObjectID>1.3.6.1.4.1.32473.1.5</SysObjectID><ModelInfo>L5</ModelInfo>"
           "<Driver><Name>Lobby 5 PS</Name><DriverType>PS</DriverType><TargetEnv><inf>lobby.inf</inf><OS>" + every +
           "</OS><FilePackData>" + (printerPackage ? "Lobby" : "Nowhere") + "</FilePackData></TargetEnv></Driver>"
           "</PrinterToInstall>"
           "<ScannerToInstall><Scanner>Zelor Lobby 5</Scanner><SysObjectID>1.3.6.1.4.1.32473.1.5</SysObjectID>"
           "<ModelInfo>L5</ModelInfo><Driver><Name>ZELOR_LOBBY5_SCAN</Name><DriverType>TWAIN</DriverType>"
           "<TargetEnv><inf>scan.inf</inf><OS>" + every + "</OS><FilePackData>Scan</FilePackData></TargetEnv>"
           "</Driver></ScannerToInstall>"
           "<SoftwareToInstall><Software><Name>Orchelan Tools</Name><SoftwareType>ZSV</SoftwareType><TargetEnv><OS>" +
           every + "</OS><FilePackData>Tools</FilePackData></TargetEnv></Software></SoftwareToInstall>"
           "<ModelInfoL5><FullModel>Zelor Lobby 5</FullModel></ModelInfoL5></ModelSection>"
           "<FilesSection><Lobby><CD>!CDROOT!\\Drivers\\Lobby</CD><Temp>!INSTALLERTEMPDIR!\\Lobby</Temp>"
           "<IsFolderOnCD>1</IsFolderOnCD></Lobby><Nowhere><CD>!CDROOT!\\Drivers\\Nowhere</CD>"
           "<Temp>!INSTALLERTEMPDIR!\\Nowhere</Temp><IsFolderOnCD>1</IsFolderOnCD></Nowhere>"
           "<Scan><CD>!CDROOT!\\Drivers\\Scan</CD><Temp>!INSTALLERTEMPDIR!\\Scan</Temp><IsFolderOnCD>1"
           "</IsFolderOnCD></Scan><Tools><CD>!CDROOT!\\Tools\\setup.exe</CD><Temp>!INSTALLERTEMPDIR!\\setup.exe"
           "</Temp><IsFolderOnCD>0</IsFolderOnCD></Tools></FilesSection>";
}

class InstallerSilentRoadTest : public testing::Test {
protected:
    void SetUp() override {
        KQ_REQUIRE_TOOL("gcab");
        kqtest::PutFile(u"D:\\Drivers\\Lobby\\lobby.inf", kLobbyInf);
        for (const char16_t* file : {u"unidrv.dll", u"unidrvui.dll", u"zLOB5.gpd"})
            kqtest::PutFile(u"D:\\Drivers\\Lobby\\" + std::u16string(file), "driver file");
        kqtest::PutFile(u"D:\\Drivers\\Scan\\scan.inf", kScanInf);
        std::filesystem::create_directories(LinuxPath(u"D:\\Tools"));
        std::filesystem::copy_file(KQ_RECORDER, LinuxPath(u"D:\\Tools\\setup.exe"));
        std::filesystem::copy_file(KQ_RECORDER, LinuxPath(kqtest::kInstallerFolder + u"\\Orchelan.exe"));
        std::filesystem::remove(kqtest::MachineRoot() + "/records/programs");
        PlatformResetMessageBoxes();
        // The medium's product data, made by gcab, knows the model.
        const std::string packing = kqtest::MachineRoot() + "/productdata";
        std::filesystem::create_directories(packing + "/V5.0");
        std::ofstream(packing + "/V5.0/models.map", std::ios::binary)
            << "Model:Zelor Lobby 5, 1.3.6.1.4.1.32473.1.5\r\nFAMPATH:LOB5\r\nPRINTERLANG:pscript,pcl5\r\n";
        ASSERT_EQ(kqtest::RunCommand("cd '" + packing + "' && gcab -c -z ProductData.cab V5.0/models.map"), 0);
        std::filesystem::copy_file(packing + "/ProductData.cab",
                                   LinuxPath(kqtest::kInstallerFolder + u"\\ProductData.cab"));
    }
    // The wizard from its start, in a namespace with the simulated printer
    // at 127.0.0.1; play: the finish page's user, when one is expected.
    // check: what the test expects, run in the namespace's process after the
    // wizard.
    int Run(const std::string& configuration, const std::function<void(HWND)>* play,
            const std::function<void()>& check) {
        folder.Configuration(configuration);
        return kqtest::RunInNetNamespace([&] {
            kqtest::TempFolder agentFolder;
            kqtest::SimulatedPrinter lobby;
            lobby.sysName = "lobby";
            kqtest::SnmpAgent agent;
            EXPECT_TRUE(agent.StartPrinter(agentFolder.Path(), "lobby", "127.0.0.1", lobby)) << agent.Error();
            std::thread ui([&] {
                bool loaded = false;
                auto module = folder.Load("", &loaded);
                EXPECT_TRUE(loaded);
                module->pathVariables.Set(CZString(u"!INSTALLERDIR!"), CZString(kqtest::kInstallerFolder.c_str()));
                module->pathVariables.Set(CZString(u"!CDROOT!"), CZString(u"D:"));
                // Without a finish page to expect the user does nothing, so
                // any page that shows is closed after the bound and fails.
                PlatformScriptedUser user([&] {
                    if (play == nullptr) return;
                    HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Installation Report", -1, 60000);
                    ASSERT_NE(dialog, nullptr);
                    ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
                    (*play)(dialog);
                    EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, FinishDlg::kFinishId)));
                });
                RunInstallWizard(*module);
                EXPECT_EQ(user.Finish(), "");
                elements.clear();
                for (int i = 0; i < module->elementsToInstall.GetCount(); ++i)
                    elements.push_back(module->elementsToInstall.At(i));
                outcome = module->installOutcome;
                scannersInstalled = module->scannersInstalled;
            });
            ui.join();
            check();
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
    }
    bool StageFiveRan() const {
        for (const auto& row : PlatformReadRecords("programs"))
            if (row.size() > 2 && row[2] == u"/last") return true;
        return false;
    }

    kqtest::InstallerFolder folder;
    std::vector<ElementToInstall> elements;
    int outcome = -1;
    bool scannersInstalled = false;
};

// Everything installed silently: no finish page; the queue gets its test
// page and becomes the default; the scanner is a device of its INF, and the
// finishing actions pass its element over; the stage-5 program runs.
TEST_F(InstallerSilentRoadTest, ASilentRunInstallsPrinterScannerAndSoftware) {
    KQ_REQUIRE_NET_NAMESPACE();
    // The software package names no RegKey: it counts once it ran.
    EXPECT_EQ(0, Run(SilentConfiguration(true), nullptr, [&] {
        EXPECT_EQ(outcome, 1);
        ASSERT_EQ(elements.size(), 3u);
        EXPECT_EQ(elements[0].driver.kind, 0);
        EXPECT_EQ(elements[0].result, 1) << kqtest::N(elements[0].resultText.c_str());
        EXPECT_EQ(elements[1].driver.kind, 1);
        EXPECT_EQ(elements[1].result, 1) << kqtest::N(elements[1].resultText.c_str()) << " "
                                         << kqtest::N(elements[1].errorText.c_str());
        EXPECT_EQ(elements[1].queueName, CZString(u"Lobby 5 Scanner"));
        EXPECT_EQ(elements[2].driver.kind, 2);
        EXPECT_EQ(elements[2].result, 1) << kqtest::N(elements[2].resultText.c_str());
        EXPECT_TRUE(scannersInstalled);
        const std::u16string queue = elements[0].queueName.c_str();
        EXPECT_EQ(DefaultPrinter(), queue);
        EXPECT_EQ(JobCount(queue.c_str()), 1u) << "its test page";
        // (a new queue has no device settings yet: BidiSetting 2 finds nothing to turn off)
        EXPECT_TRUE(StageFiveRan());
        EXPECT_TRUE(PlatformMessageBoxRecords().empty()) << "no finish page, no restart question";
        HDEVINFO set = SetupDiGetClassDevsW(nullptr, u"ROOT", nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof(device);
        EXPECT_TRUE(SetupDiEnumDeviceInfo(set, 0, &device)) << "the scanner's device node";
        SetupDiDestroyDeviceInfoList(set);
    }));
}

// Type 3 whose printers all failed: the scanner and software steps are
// skipped, the report and the finish page (nothing installed) follow.
TEST_F(InstallerSilentRoadTest, TypeThreeWithoutPrintersSkipsScannersAndSoftware) {
    KQ_REQUIRE_NET_NAMESPACE();
    const std::function<void(HWND)> play = [](HWND dialog) {
        WCHAR heading[64] = {};
        GetDlgItemTextW(dialog, FinishDlg::kHeadingId, heading, 64);
        EXPECT_EQ(std::u16string(heading), u"Installation Failed");
        kqtest::PageScreenshot(dialog, "nothing-installed-report");
    };
    EXPECT_EQ(0, Run(SilentConfiguration(false), &play, [&] {
        EXPECT_EQ(outcome, 3);
        ASSERT_EQ(elements.size(), 3u);
        EXPECT_EQ(elements[0].result, 2);
        EXPECT_EQ(elements[1].result, 0) << "the scanner step did not run";
        EXPECT_EQ(elements[2].result, 0) << "the software step did not run";
        EXPECT_FALSE(scannersInstalled);
        EXPECT_TRUE(StageFiveRan());
    }));
}

}  // namespace

}  // namespace installer_wizard_road_test
