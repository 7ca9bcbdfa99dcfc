// The printer step's installation of print-queue elements on a seeded
// machine: the package from the disc, the driver from its INF, the TCP/IP
// port and the queue, each element's result and the outcome after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "environment/ProductData.h"
#include "installer/installer2/pages/FinishDlg.h"
#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/steps/PrinterInstallation.h"
#include "installer/installer2/steps/StatusPage.h"
#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinError.h"
#include "platform/security/WinSecurity.h"
#include "platform/spooler/WinSpool.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/MountNamespace.h"
#include "tests/support/SeededMachine.h"
#include "tests/support/TestSupport.h"

namespace installer_printer_install_test {

namespace {

using kqtest::LinuxPath;

const char kMachine[] =
    "[user spooladmin]\nadmin = yes\n"
    "[driver Zelor Universal]\nenvironment = Windows x64\nversion = 3\ndriver = unidrv.dll\n"
    "data = zOBYCxqd.gpd\nconfig = unidrvui.dll\n"
    "[driver Zelor Lobby 5 USB]\nenvironment = Windows x64\nversion = 3\ndriver = unidrv.dll\n"
    "data = zLOB5.gpd\nconfig = unidrvui.dll\n"
    "[port USB001]\nmonitor = USB Monitor\n"
    "[printer Desk]\ndriver = Zelor Lobby 5 USB\nport = USB001\n"
    "[printer Lobby PS]\ndriver = Zelor Universal\nport = USB001\n";

const char kInf[] =
    "[Version]\nSignature=\"$Windows NT$\"\nClass=Printer\n[Manufacturer]\nZelor = Zelor, NTamd64\n"
    "[Zelor.NTamd64]\n\"Lobby 5 PS\" = L5, USBPRINT\\ZelorLobby5\n"
    "[L5]\nCopyFiles = Files\nDriverFile = unidrv.dll\nConfigFile = unidrvui.dll\nDataFile = zLOB5.gpd\n"
    "[Files]\nunidrv.dll\nunidrvui.dll\nzLOB5.gpd\nzLOB5.ini\n";

const char kTexts[] =
    "41336\tZelor Printer Driver Install\n41339\tInstalling your printer\n41342\tGet the files\n"
    "41343\tGetting the files\n41344\tFiles ready\n41345\tNo files\n41346\tFiles\n41372\tInstall the driver\n"
    "41373\tInstalling the driver\n41374\tDriver installed\n41375\tNo driver\n41376\tDriver\n41387\tCreate the printer\n"
    "41388\tCreating the printer\n41389\tPrinter created\n41390\tNo printer\n41391\tPrinter\n"
    "41402\tNo package.\n41403\tThe print driver could not be installed.\n41404\tNo port.\n41405\tNo queue.\n"
    "41432\tWrong language.\n";

class InstallerPrinterInstallTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kqtest::SeedMachine(kMachine), "");
        ASSERT_TRUE(PlatformSetProcessIdentity(u"spooladmin", nullptr, TRUE));
        // A configuration of nothing but defaults: the pages' banners load.
        folder.Configuration("");
        module = folder.Load();
        kqtest::UseInstallerTexts(kTexts);
        ProductData::ResetMappingsForTesting();
        kqtest::PutFile(u"C:\\maps\\models.map",
                        "Model:Zelor Lobby 5, 1.3.6.1.4.1.32473.1.5\r\nFAMPATH:LOB5\r\nPRINTERLANG:pscript,pcl5\r\n");
        ProductData reader;
        reader.Initialize(INVALID_HANDLE_VALUE, CZString(), ProductData::ModelTypeNone, CZString());
        reader.ParseMapFile(u"C:\\maps\\models.map");
        kqtest::PutFile(u"D:\\Drivers\\Lobby\\lobby.inf", kInf);
        for (const char16_t* file : {u"unidrv.dll", u"unidrvui.dll", u"zLOB5.gpd", u"zLOB5.ini"})
            kqtest::PutFile(u"D:\\Drivers\\Lobby\\" + std::u16string(file), "driver file");
        module->installType = 1;
        module->copyFromDisc = true;
        module->webInstallEnabled = false;
        module->downloadFromWeb = false;
        module->fetcher.sources = DownloadSources{true, false, false};
        module->fetcher.progress = module->progressPage.get();
        module->fetcher.installerTempDir = u"C:\\Temp\\Zelor\\Installer2";
        module->pathVariables.Set(CZString(u"!PACKAGES!"), CZString(u"C:\\Temp\\Zelor\\Installer2"));
    }
    void TearDown() override { ProductData::ResetMappingsForTesting(); }

    static ElementToInstall Network(const char16_t* queue, const char16_t* driver, int type,
                                    const char16_t* address = u"10.0.0.8") {
        ElementToInstall element;
        element.connection = 2;
        element.address = address;
        element.queueName = queue;
        element.modelKey = u"1.3.6.1.4.1.32473.1.5";
        element.modelInfo.modelName = u"Zelor Lobby 5";
        element.driver.name = driver;
        element.driver.driverType = type;
        element.target.inf = u"lobby.inf";
        element.target.cdPath = u"D:\\Drivers\\Lobby";
        element.target.tempPath = u"!PACKAGES!\\Lobby";
        element.target.isFolderOnCD = true;
        return element;
    }
    static std::string PortOf(const std::u16string& queue) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(queue.c_str()), &printer, nullptr)) return "(no queue)";
        DWORD needed = 0;
        GetPrinterW(printer, 2, nullptr, 0, &needed);
        std::vector<BYTE> bytes(needed);
        std::string port;
        if (GetPrinterW(printer, 2, bytes.data(), needed, &needed))
            port = kqtest::N(reinterpret_cast<const PRINTER_INFO_2W*>(bytes.data())->pPortName);
        ClosePrinter(printer);
        return port;
    }

    kqtest::InstallerFolder folder;
    std::unique_ptr<InstallerDataModule> module;
};

TEST_F(InstallerPrinterInstallTest, EachElementsResultAndTheOutcomeAfterIt) {
    ElementToInstall noSource = Network(u"Lobby", u"Lobby 5 PS", 0);
    noSource.target.cdPath = u"D:\\Drivers\\Missing";
    // Its model's driver already serves a USB queue, whose port it joins.
    ElementToInstall usb = Network(u"Desk", u"Zelor Lobby 5 USB", 3);
    usb.connection = 1;
    usb.usbPort = u"zelorlobby5";
    usb.address = u"";
    struct Case {
        const char* name;
        ElementToInstall element;
        int result;
        const char* resultText;
        bool errorText;
        const char* queue;
        const char* port;
        int outcome;
    };
    const Case cases[] = {
        {"network PostScript", Network(u"Lobby PS", u"Lobby 5 PS", 0), 1, "", false, "Lobby PS-2", "Z_10_0_0_8", 1},
        {"the same address and name", Network(u"Lobby PS", u"Lobby 5 PS", 0), 1, "", false, "Lobby PS-3", "Z_10_0_0_8", 1},
        {"PCL 6 for a model without it", Network(u"Lobby PCL6", u"Lobby 5 PCL6", 2), 2, "Wrong language.", false,
         "Lobby PCL6", "", 2},
        {"no source", noSource, 2, "No package.", true, "Lobby", "", 2},
        {"an INF without the driver", Network(u"Lobby X", u"Lobby 5 Missing", 0), 2,
         "The print driver could not be installed.", true, "Lobby X", "", 2},
        {"a refused port", Network(u"Lobby Far", u"Lobby 5 PS", 0, u"hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh.example"),
         2, "No port.", true, "Lobby Far", "", 2},
        {"a USB element", usb, 1, "", false, "Desk-2", "", 2},
    };
    for (const Case& c : cases) module->elementsToInstall.Append(c.element);
    // One element at a time, so the outcome after each can be read.
    std::vector<ElementToInstall> all;
    for (int i = 0; i < module->elementsToInstall.GetCount(); ++i) all.push_back(module->elementsToInstall.At(i));
    for (size_t i = 0; i < all.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        module->elementsToInstall.Clear();
        for (size_t j = 0; j < all.size(); ++j) {
            ElementToInstall element = all[j];
            element.driver.kind = j == i ? 0 : 2;  // only this one is a print queue now
            module->elementsToInstall.Append(element);
        }
        InstallPrinterQueues(*module);
        const ElementToInstall& element = module->elementsToInstall.At(static_cast<int>(i));
        EXPECT_EQ(element.result, c.result);
        EXPECT_EQ(kqtest::N(element.resultText.c_str()), c.resultText);
        EXPECT_EQ(!element.errorText.IsEmpty(), c.errorText) << kqtest::N(element.errorText.c_str());
        EXPECT_EQ(kqtest::N(element.queueName.c_str()), c.queue);
        if (*c.port != 0) {
            EXPECT_EQ(kqtest::N(element.portName.c_str()), c.port);
            EXPECT_EQ(PortOf(kqtest::W(c.queue)), c.port);
        }
        EXPECT_EQ(module->installOutcome, c.outcome);
        // The last element of the list is the one left open, else stopped.
        const bool last = i + 1 == all.size();
        EXPECT_EQ(module->progressPage->IsRunning(), last);
        if (last) {
            EXPECT_EQ(module->finalProgressState, 2);
            for (const ProgressStep& step : module->progressData.steps) EXPECT_EQ(step.state, ProgressStep::kDone);
        } else {
            EXPECT_EQ(module->progressData.result, c.result == 1 ? ProgressData::kSucceeded : ProgressData::kFailed);
        }
    }
    EXPECT_EQ(PortOf(u"Desk-2"), "USB001") << "the USB queue joins its driver's port";
}

bool PortKnown(const std::u16string& name) {
    DWORD needed = 0, count = 0;
    EnumPortsW(nullptr, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> bytes(needed + 1);
    if (!EnumPortsW(nullptr, 1, bytes.data(), needed, &needed, &count)) return false;
    const auto* ports = reinterpret_cast<const PORT_INFO_1W*>(bytes.data());
    for (DWORD i = 0; i < count; ++i)
        if (name == ports[i].pName) return true;
    return false;
}

bool DriverKnown(const std::u16string& name) {
    DWORD needed = 0, count = 0;
    EnumPrinterDriversW(nullptr, nullptr, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> bytes(needed + 1);
    if (!EnumPrinterDriversW(nullptr, nullptr, 1, bytes.data(), needed, &needed, &count)) return false;
    const auto* drivers = reinterpret_cast<const DRIVER_INFO_1W*>(bytes.data());
    for (DWORD i = 0; i < count; ++i)
        if (name == drivers[i].pName) return true;
    return false;
}

// A file of the machine's driver directory.
bool DriverFileThere(const char16_t* name) {
    DWORD needed = 0;
    GetPrinterDriverDirectoryW(nullptr, nullptr, 1, nullptr, 0, &needed);
    std::vector<BYTE> bytes(needed + 2);
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, bytes.data(), needed, &needed)) return false;
    const std::u16string path = std::u16string(reinterpret_cast<const WCHAR*>(bytes.data())) + u"\\3\\" + name;
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A queue the print system refuses leaves nothing of its run behind: the
// port and the driver it added go again, with the driver's own files; what
// was there before stays.
TEST_F(InstallerPrinterInstallTest, ARefusedQueueTakesBackThePortAndDriverItsRunAdded) {
    ElementToInstall refused = Network(u"Sales, 2nd floor PS", u"Lobby 5 PS", 0, u"10.0.0.7");
    module->elementsToInstall.Append(refused);
    InstallPrinterQueues(*module);
    const ElementToInstall& first = module->elementsToInstall.At(0);
    EXPECT_EQ(first.result, 2);
    EXPECT_EQ(kqtest::N(first.resultText.c_str()), "No queue.");
    EXPECT_NE(kqtest::N(first.errorText.c_str()).find("The printer name is invalid."), std::string::npos)
        << kqtest::N(first.errorText.c_str());
    EXPECT_NE(kqtest::N(first.errorText.c_str()).find("\"Sales, 2nd floor PS\""), std::string::npos);
    EXPECT_FALSE(PortKnown(u"Z_10_0_0_7")) << "the port this run made";
    EXPECT_FALSE(DriverKnown(u"Lobby 5 PS")) << "the driver this run installed";
    // The machine's other drivers name the rest of its files.
    EXPECT_FALSE(DriverFileThere(u"zLOB5.ini")) << "the file of its own it copied";
    EXPECT_EQ(module->installOutcome, 3);

    // The driver installed by an earlier queue stays; the new port goes.
    module->elementsToInstall.Clear();
    module->elementsToInstall.Append(Network(u"Lobby PS", u"Lobby 5 PS", 0, u"10.0.0.8"));
    module->elementsToInstall.Append(Network(std::u16string(MAX_PRINTER_NAME + 1, u'n').c_str(), u"Lobby 5 PS", 0,
                                             u"10.0.0.9"));
    InstallPrinterQueues(*module);
    EXPECT_EQ(module->elementsToInstall.At(0).result, 1);
    EXPECT_EQ(module->elementsToInstall.At(1).result, 2) << "longer than a queue's name may be";
    EXPECT_TRUE(DriverKnown(u"Lobby 5 PS"));
    EXPECT_TRUE(DriverFileThere(u"zLOB5.ini"));
    EXPECT_TRUE(PortKnown(u"Z_10_0_0_8"));
    EXPECT_FALSE(PortKnown(u"Z_10_0_0_9"));
}

// A failed driver installation names the error of the step that failed and
// the file or folder it concerns, never a stale "no more files".
TEST_F(InstallerPrinterInstallTest, DriverFailuresNameTheirErrorAndFile) {
    const std::string driverFolder = LinuxPath(u"C:\\WINDOWS\\system32\\spool\\DRIVERS\\x64\\3");
    std::filesystem::create_directories(driverFolder);
    struct Case {
        const char* name;
        const char16_t* inf;
        const char16_t* dropped;    // a file missing on the disc
        std::string readOnly;       // a folder made read-only
        bool full;                  // the folder is full rather than read-only
        const char* error;
        const char* subject;
    };
    const Case cases[] = {
        {"a missing INF", u"missing.inf", nullptr, "", false, "The system cannot find the file specified.",
         "\\Lobby\\missing.inf\""},
        {"a missing data file", u"lobby.inf", u"zLOB5.gpd", "", false, "The system cannot find the file specified.",
         "\\Lobby\\zLOB5.gpd\""},
        {"a read-only driver folder", u"lobby.inf", nullptr, driverFolder, false, "Access is denied.",
         "\\spool\\DRIVERS\\x64\\3\\"},
        {"a full driver folder", u"lobby.inf", nullptr, driverFolder, true, "There is not enough space on the disk.",
         "\\spool\\DRIVERS\\x64\\3\\"},
        {"a read-only spool store", u"lobby.inf", nullptr, kqtest::MachineRoot() + "/spool", false,
         "This computer's printer settings are read-only.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.readOnly.empty()) KQ_REQUIRE_MOUNT_NAMESPACE();
        kqtest::PutFile(u"D:\\Drivers\\Lobby\\zLOB5.gpd", "driver file");
        if (c.dropped != nullptr) std::filesystem::remove(LinuxPath(u"D:\\Drivers\\Lobby\\" + std::u16string(c.dropped)));
        const int status = kqtest::RunInMountNamespace([&] {
            if (!c.readOnly.empty()) {
                EXPECT_TRUE(c.full ? kqtest::MountFull(c.readOnly) : kqtest::MountReadOnly(c.readOnly));
            }
            ElementToInstall element = Network(u"Lobby PS", u"Lobby 5 PS", 0, u"10.0.0.6");
            element.target.inf = c.inf;
            module->elementsToInstall.Clear();
            module->elementsToInstall.Append(element);
            InstallPrinterQueues(*module);
            const ElementToInstall& done = module->elementsToInstall.At(0);
            const std::string error = kqtest::N(done.errorText.c_str());
            EXPECT_EQ(done.result, 2);
            EXPECT_EQ(kqtest::N(done.resultText.c_str()), "The print driver could not be installed.");
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_NE(error.find(c.subject), std::string::npos) << error;
            EXPECT_EQ(error.find("There are no more files."), std::string::npos) << error;
            // Paths are the machine's, never the host's.
            EXPECT_EQ(error.find(kqtest::MachineRoot()), std::string::npos) << error;
            EXPECT_EQ(error.find("Z:\\"), std::string::npos) << error;
            EXPECT_FALSE(DriverKnown(u"Lobby 5 PS"));
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        EXPECT_EQ(status, 0);
    }
}

// The report's advice fits the failure: the language the printer lacks, a
// file missing from the medium, a store that takes no writes; the address
// and cable only where the printer's connection failed.
TEST_F(InstallerPrinterInstallTest, TheReportAdvisesWhatFitsTheFailure) {
    // The report's texts are the medium's own.
    const char kCable[] = "Check the printer's address and cable, then run the installation again.";
    const char kDisc[] = "Check that the installation disc holds every driver file, then run the installation again.";
    ElementToInstall missingInf = Network(u"Lobby PS", u"Lobby 5 PS", 0);
    missingInf.target.inf = u"missing.inf";
    ElementToInstall noSource = Network(u"Lobby", u"Lobby 5 PS", 0);
    noSource.target.cdPath = u"D:\\Drivers\\Missing";
    const struct {
        const char* name;
        ElementToInstall element;
        bool readOnlySpool;
        const char* advice;
    } cases[] = {
        {"a language the printer lacks", Network(u"Lobby PCL6", u"Lobby 5 PCL6", 2), false,
         "Choose a driver in a language the printer supports, then run the installation again."},
        {"a missing INF", missingInf, false, kDisc},
        {"driver files missing from the disc", noSource, false, kDisc},
        {"a read-only spool store", Network(u"Lobby PS", u"Lobby 5 PS", 0), true,
         "Make sure this computer's printer settings can be written and its disk has free space, then run the "
         "installation again."},
        {"a refused port", Network(u"Lobby Far", u"Lobby 5 PS", 0, u"hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh.example"),
         false, kCable},
    };
    const std::u16string report = u"C:\\Temp\\advice.htm";
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readOnlySpool) KQ_REQUIRE_MOUNT_NAMESPACE();
        const int status = kqtest::RunInMountNamespace([&] {
            if (c.readOnlySpool) {
                EXPECT_TRUE(kqtest::MountReadOnly(kqtest::MachineRoot() + "/spool"));
            }
            module->elementsToInstall.Clear();
            module->elementsToInstall.Append(c.element);
            module->installOutcome = 0;
            InstallPrinterQueues(*module);
            EXPECT_EQ(module->elementsToInstall.At(0).result, 2);
            EXPECT_TRUE(WriteStatusPage(module->installOutcome, CZString(report.c_str()), module->pathVariables, module->installType, *module));
            const std::string page = kqtest::GetFile(report);
            EXPECT_NE(page.find(std::string("<p class=\"style9\">") + c.advice + "</p>"), std::string::npos) << page;
            if (std::string(c.advice) != kCable) {
                EXPECT_EQ(page.find(kCable), std::string::npos) << page;
            }
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        EXPECT_EQ(status, 0);
        // The report as the finish page shows it.
        FinishParameters parameters;
        parameters.resources = &module->pageResources;
        parameters.reportPath = CZString(report.c_str());
        FinishDlg finish(GetModuleHandleW(nullptr));
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Installation Report", -1, 5000);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, 5000));
            kqtest::PageScreenshot(dialog, "advice-" + std::to_string(++index));
            PlatformClick(GetDlgItem(dialog, FinishDlg::kFinishId));
        });
        EXPECT_EQ(finish.Show(parameters), 0);
        EXPECT_EQ(user.Finish(), "");
    }
}

// A disk that fills while the package is copied from the disc is named as
// the cause: no driver file reported missing, nothing counted as installed,
// no part of the package left behind.
TEST_F(InstallerPrinterInstallTest, ADiskThatFillsDuringThePackageCopyIsNamed) {
    KQ_REQUIRE_MOUNT_NAMESPACE();
    const std::string packages = LinuxPath(u"C:\\Temp\\Zelor\\Installer2");
    std::filesystem::create_directories(packages);
    // More than the space the full disk gives back below.
    kqtest::PutFile(u"D:\\Drivers\\Lobby\\zLOB5.gpd", std::string(2 * 1024 * 1024, 'g'));
    const std::u16string report = u"C:\\Temp\\disk-full.htm";
    const char kFull[] = "There is not enough space on the disk.";
    const int status = kqtest::RunInMountNamespace([&] {
        EXPECT_TRUE(kqtest::MountFull(packages));
        // Room for the folder and the small files, not for the large one.
        std::filesystem::resize_file(packages + "/filler", std::filesystem::file_size(packages + "/filler") - 512 * 1024);
        module->elementsToInstall.Clear();
        module->elementsToInstall.Append(Network(u"Lobby PS", u"Lobby 5 PS", 0, u"10.0.0.6"));
        module->installOutcome = 0;
        InstallPrinterQueues(*module);
        const ElementToInstall& element = module->elementsToInstall.At(0);
        const std::string error = kqtest::N(element.errorText.c_str());
        EXPECT_EQ(element.result, 2);
        EXPECT_NE(error.find(kFull), std::string::npos) << error;
        EXPECT_EQ(error.find("cannot find"), std::string::npos) << error;
        EXPECT_EQ(module->installOutcome, 3);
        EXPECT_FALSE(DriverKnown(u"Lobby 5 PS"));
        EXPECT_EQ(PortOf(u"Lobby PS"), "USB001") << "the queue there before is untouched";
        EXPECT_FALSE(std::filesystem::exists(packages + "/Lobby")) << "no part of the package stays";
        EXPECT_TRUE(WriteStatusPage(module->installOutcome, CZString(report.c_str()), module->pathVariables,
                                    module->installType, *module));
        const std::string page = kqtest::GetFile(report);
        EXPECT_NE(page.find(kFull), std::string::npos) << page;
        EXPECT_NE(page.find("its disk has free space"), std::string::npos) << page;
        EXPECT_EQ(page.find("installation disc holds every driver file"), std::string::npos) << page;
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
    // The report as the finish page shows it.
    FinishParameters parameters;
    parameters.resources = &module->pageResources;
    parameters.reportPath = CZString(report.c_str());
    FinishDlg finish(GetModuleHandleW(nullptr));
    PlatformScriptedUser user([&] {
        HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Installation Report", -1, 5000);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, 5000));
        kqtest::PageScreenshot(dialog, "disk-full-report");
        PlatformClick(GetDlgItem(dialog, FinishDlg::kFinishId));
    });
    EXPECT_EQ(finish.Show(parameters), 0);
    EXPECT_EQ(user.Finish(), "");
}

// An address longer than a port's record holds is named as the cause, on
// the report and the finish page, not with a stale system error text.
TEST_F(InstallerPrinterInstallTest, AnAddressTooLongForAPortIsNamed) {
    const std::string justOver = std::string(41, 'h') + ".example";
    const std::string far = std::string(200, 'f') + ".example";
    const std::u16string report = u"C:\\Temp\\long-address.htm";
    int index = 0;
    for (const std::string& address : {justOver, far}) {
        SCOPED_TRACE(address);
        module->elementsToInstall.Clear();
        module->elementsToInstall.Append(Network(u"Lobby Far", u"Lobby 5 PS", 0, kqtest::W(address.c_str()).c_str()));
        module->installOutcome = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);  // an older call's
        InstallPrinterQueues(*module);
        const ElementToInstall& element = module->elementsToInstall.At(0);
        EXPECT_EQ(element.result, 2);
        EXPECT_EQ(kqtest::N(element.resultText.c_str()), "No port.");
        // The address as far as a port would hold it.
        const std::string cause = "The printer's address " + address.substr(0, 48) +
                                  "... is longer than the 48 characters a printer port can hold.";
        EXPECT_EQ(kqtest::N(element.errorText.c_str()), cause);
        EXPECT_TRUE(WriteStatusPage(module->installOutcome, CZString(report.c_str()), module->pathVariables, module->installType, *module));
        const std::string page = kqtest::GetFile(report);
        EXPECT_NE(page.find(cause), std::string::npos) << page;
        for (const char* internal : {"data area", "too small", "parameter is incorrect"})
            EXPECT_EQ(page.find(internal), std::string::npos) << internal << "\n" << page;
        FinishParameters parameters;
        parameters.resources = &module->pageResources;
        parameters.reportPath = CZString(report.c_str());
        FinishDlg finish(GetModuleHandleW(nullptr));
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Installation Report", -1, 5000);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, 5000));
            kqtest::PageScreenshot(dialog, "long-address-" + std::to_string(++index));
            PlatformClick(GetDlgItem(dialog, FinishDlg::kFinishId));
        });
        EXPECT_EQ(finish.Show(parameters), 0);
        EXPECT_EQ(user.Finish(), "");
    }
}

TEST_F(InstallerPrinterInstallTest, TheVldQueueNamesAndAModelWithoutProductData) {
    module->installType = 7;
    ElementToInstall unknown = Network(u"As built", u"Lobby 5 PS", 0, u"10.0.0.9");
    unknown.modelKey = u"1.3.6.1.4.1.32473.9.9";
    unknown.modelInfo.modelName = u"Zelor Unknown";
    module->elementsToInstall.Append(Network(u"ignored", u"Lobby 5 PS", 0));
    module->elementsToInstall.Append(Network(u"ignored", u"Lobby 5 PS", 1, u"10.0.0.10"));
    module->elementsToInstall.Append(unknown);
    InstallPrinterQueues(*module);
    EXPECT_EQ(kqtest::N(module->elementsToInstall.At(0).queueName.c_str()), "Zelor Lobby 5 VLD PS");
    EXPECT_EQ(kqtest::N(module->elementsToInstall.At(1).queueName.c_str()), "Zelor Lobby 5 VLD");
    EXPECT_EQ(kqtest::N(module->elementsToInstall.At(2).queueName.c_str()), "As built") << "no product data";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(module->elementsToInstall.At(i).result, 1) << i;
    EXPECT_EQ(module->installOutcome, 1);
}

}  // namespace

}  // namespace installer_printer_install_test
