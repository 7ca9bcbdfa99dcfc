// ZDriverInstaller run as a child process from a medium on drive D:.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "datamodel/manager/DataModelManager.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "deviceinterface/DeviceInterface.h"
#include "environment/PrintDriver.h"
#include "environment/ProductData.h"
#include "installer/installer2/wizard/InstallerEntry.h"
#include "platform/system/PlatformRecords.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinMutex.h"
#include "platform/spooler/WinSpool.h"
#include "platform/process/WinThread.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/Medium.h"
#include "tests/support/MountNamespace.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/ProductLineSweep.h"
#include "tests/support/SnmpPeers.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"

namespace installer_program_test {

namespace {

using kqtest::InstallerFolder;
using kqtest::W;

const std::u16string kInstallerPath = u"Windows Utilities\\Installer64\\";

// The installer linked into the medium under name; the run from there.
kqtest::ProgramRun FromMedium(const kqtest::Medium& medium, const std::string& name = "ZDriverInstaller.exe",
                              std::vector<std::string> arguments = {}) {
    const std::string linked = medium.Link(KQ_ZDRIVERINSTALLER, kInstallerPath + W(name.c_str()));
    return kqtest::ProgramRun(linked)
        .Arguments(std::move(arguments))
        .Folder(kqtest::MachineRoot())
        .Setting("KQ_SCREENSHOT_NAME", "ZDriverInstaller");
}

// The user's steps: those given, then agreeing to the licence page once it
// shows.
// With printers to install the search page follows; the user cancels there
// (and confirms), which ends the run.
const char kAgreeToLicence[] =
    "window License Agreement\nclick 1001\nanswer 6\nwindow Zelor Printer Driver Install\nclick 1056\n";
kqtest::ProgramRun WithUser(kqtest::ProgramRun run, const std::string& before = "") {
    kqtest::PutFile(u"C:\\user-script.txt", before + kAgreeToLicence);
    run.Setting("KQ_USER_SCRIPT", kqtest::LinuxPath(u"C:\\user-script.txt"));
    return run;
}

std::string EverySystem() {
    return std::string("<CoreSection><SupportedPrintOSList>") + kqtest::kEverySystem + "</SupportedPrintOSList></CoreSection>";
}

// The message boxes but the search page's cancel question.
std::vector<std::vector<std::u16string>> Boxes() {
    std::vector<std::vector<std::u16string>> boxes;
    for (auto& box : PlatformReadRecords("message-boxes"))
        if (box.empty() || box[0] != u"Cancel Installation") boxes.push_back(box);
    return boxes;
}
// Whether the run reached the printer step: its search page was cancelled.
bool ReachedThePrinterStep() {
    for (const auto& box : PlatformReadRecords("message-boxes"))
        if (!box.empty() && box[0] == u"Cancel Installation") return true;
    return false;
}

CZString InstallerTemporaryFolder() {
    WCHAR path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, path);
    CZString folder(path);
    folder.TrimRight(u'\\');
    return folder + u"\\Zelor\\Installer2";
}

TEST(InstallerProgramTest, EndsAsNotRunWithoutOrWithABrokenConfiguration) {
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    medium.Drop(kInstallerPath + u"ZDriverInstaller.xml");
    medium.Drop(u"Windows Utilities\\LanguageFiles\\en-us\\kqtxt.dll");  // the built-in texts
    for (const char* content : {static_cast<const char*>(nullptr), "<Installer><Admin"}) {
        SCOPED_TRACE(content != nullptr ? content : "(missing)");
        std::filesystem::remove(kqtest::MachineRoot() + "/records/message-boxes");
        if (content != nullptr) folder.Put("ZDriverInstaller.xml", content);
        const kqtest::ProgramResult result = FromMedium(medium).Run();
        ASSERT_FALSE(result.timedOut) << result.standardError;
        EXPECT_EQ(result.status, kExitNotRun) << result.standardError;
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0][0], u"Error");
        EXPECT_EQ(boxes[0][1].find(u"The installer could not parse the ZDriverInstaller.xml file."), 0u);
    }
    // With the medium's language table the box takes its texts.
    kqtest::PutFile(u"D:\\Windows Utilities\\LanguageFiles\\en-us\\kqtxt.dll",
                    "11024\tInstaller failure\n40953\tCannot read %s.\n");
    std::filesystem::remove(kqtest::MachineRoot() + "/records/message-boxes");
    EXPECT_EQ(FromMedium(medium).Run().status, kExitNotRun);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0][0], u"Installer failure");
    EXPECT_EQ(boxes[0][1], u"Cannot read ZDriverInstaller.xml.");

    // The medium's text is no format: further conversions stay as written.
    kqtest::PutFile(u"D:\\Windows Utilities\\LanguageFiles\\en-us\\kqtxt.dll",
                    "11024\tInstaller failure\n40953\t%s: %s %n %d%%\n");
    std::filesystem::remove(kqtest::MachineRoot() + "/records/message-boxes");
    EXPECT_EQ(FromMedium(medium).Run().status, kExitNotRun);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0][1], u"ZDriverInstaller.xml: %s %n %d%%");
}

TEST(InstallerProgramTest, ShowsTheAdminBoxAndReadsTheXmlOfItsOwnName) {
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    folder.Configuration(
        "<AdminSection><AdminDialog>1</AdminDialog><AdminDialogCaption>Admin</AdminDialogCaption>"
        "<AdminDialogMessage>Default file</AdminDialogMessage></AdminSection>" + EverySystem());
    folder.Put("Other.xml",
               "<Installer><AdminSection><AdminDialog>1</AdminDialog><AdminDialogCaption>Other</AdminDialogCaption>"
               "<AdminDialogMessage>Own name</AdminDialogMessage></AdminSection>" + EverySystem() + "</Installer>");
    EXPECT_EQ(WithUser(FromMedium(medium)).Run().status, kExitNothing);
    EXPECT_EQ(WithUser(FromMedium(medium, "Other.exe")).Run().status, kExitNothing);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0][0], u"Admin");
    EXPECT_EQ(boxes[0][1], u"Default file");
    EXPECT_EQ(boxes[1][0], u"Other");
    EXPECT_EQ(boxes[1][1], u"Own name");
    EXPECT_EQ(GetFileAttributesW(InstallerTemporaryFolder().c_str()), INVALID_FILE_ATTRIBUTES)
        << "the instance that ran the wizard removes its folder";
}

// Waits (at most 10 s) until ready says so.
template <typename Ready>
bool WaitFor(Ready ready) {
    for (int waited = 0; waited < 10000; waited += 20) {
        if (ready()) return true;
        Sleep(20);
    }
    return ready();
}

bool MutexTaken() {
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, u"ZDRIVERINSTALLER_MUTEX");
    if (mutex == nullptr) return false;
    CloseHandle(mutex);
    return true;
}

bool Exists(const CZString& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A run on a thread of its own, with its user's script.
class BackgroundRun {
public:
    BackgroundRun(kqtest::ProgramRun run, const std::u16string& script, const std::string& steps) {
        kqtest::PutFile(script, steps);
        run.Setting("KQ_USER_SCRIPT", kqtest::LinuxPath(script));
        m_thread = std::thread([this, run] { m_result = run.Run(); });
    }
    ~BackgroundRun() {
        if (m_thread.joinable()) m_thread.join();
    }
    kqtest::ProgramResult Finish() {
        m_thread.join();
        return m_result;
    }

private:
    kqtest::ProgramResult m_result;
    std::thread m_thread;
};

// The configuration of the two-instance runs: an AdminDialog box while
// loading, and a printer list without the Windows XP the first instance
// runs on, so its start check stops at a box.
std::string TwoInstanceConfiguration(const char* message) {
    return std::string("<AdminSection><AdminDialog>1</AdminDialog><AdminDialogCaption>Admin</AdminDialogCaption>"
                       "<AdminDialogMessage>") +
           message + "</AdminDialogMessage></AdminSection><CoreSection><SupportedPrintOSList>Win7_64"
                     "</SupportedPrintOSList></CoreSection>";
}
constexpr char kWindowsXp[] = "5.1.2600 x86";

// The first instance owns the mutex and waits in the start check's box; a
// second one loads its configuration (its box shown), ends at once as not
// run and leaves the first's folder, which the first removes at its end.
TEST(InstallerProgramTest, ASecondInstanceEndsAtOnceAndLeavesTheFirstsFolders) {
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    folder.Configuration(TwoInstanceConfiguration("Both"));
    BackgroundRun first(FromMedium(medium).Setting("KQ_WINDOWS_VERSION", kWindowsXp), u"C:\\first.txt",
                        "answer 1\nanswer 1 C:\\first-answers\n");
    ASSERT_TRUE(WaitFor(MutexTaken)) << "the first waits in its start check, the mutex taken";
    const CZString package = InstallerTemporaryFolder() + u"\\HTML\\status.htm";
    kqtest::PutFile(package.c_str(), "the first's report");

    const kqtest::ProgramResult second = FromMedium(medium).Run();
    EXPECT_EQ(second.status, kExitNotRun) << second.standardError;
    EXPECT_EQ(kqtest::GetFile(package.c_str()), "the first's report");
    kqtest::PutFile(u"C:\\first-answers", "");
    const kqtest::ProgramResult result = first.Finish();
    EXPECT_EQ(result.status, kExitNothing) << result.standardError;
    EXPECT_FALSE(Exists(InstallerTemporaryFolder())) << "the owner removes its folder at its end";
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u) << "each instance's AdminDialog box, the first's start check";
    EXPECT_EQ(boxes[1][1], u"Both") << "the second's, while the first waits";
    EXPECT_EQ(boxes[2][1], u"This printer driver package does not support the operating system of this computer.");
}

// The mend: instance A waits in its AdminDialog box, before the mutex
// exists; B, started meanwhile, takes the mutex and waits in its start
// check. A, ending after its box as the second instance, leaves B's
// folder; B removes it at its end.
TEST(InstallerProgramTest, AnInstanceThatProbedBeforeTheOwnerLeavesTheOwnersFolder) {
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    folder.Configuration(TwoInstanceConfiguration("Either"));
    const CZString temporary = InstallerTemporaryFolder();
    ASSERT_FALSE(Exists(temporary));
    BackgroundRun a(FromMedium(medium), u"C:\\a.txt", "answer 1 C:\\a-answers\n");
    ASSERT_TRUE(WaitFor([&] { return Exists(temporary + u"\\HTML"); })) << "A has probed and made its folders";
    BackgroundRun b(FromMedium(medium).Setting("KQ_WINDOWS_VERSION", kWindowsXp), u"C:\\b.txt",
                    "answer 1\nanswer 1 C:\\b-answers\n");
    ASSERT_TRUE(WaitFor(MutexTaken)) << "B runs the wizard";
    const CZString package = temporary + u"\\package.cab";
    kqtest::PutFile(package.c_str(), "B's package");

    kqtest::PutFile(u"C:\\a-answers", "");
    const kqtest::ProgramResult endedA = a.Finish();
    EXPECT_EQ(endedA.status, kExitNotRun) << endedA.standardError;
    EXPECT_EQ(kqtest::GetFile(package.c_str()), "B's package") << "A did not own the mutex";
    kqtest::PutFile(u"C:\\b-answers", "");
    const kqtest::ProgramResult endedB = b.Finish();
    EXPECT_EQ(endedB.status, kExitNothing) << endedB.standardError;
    EXPECT_FALSE(Exists(temporary)) << "B owned the mutex and ran the wizard";
    EXPECT_EQ(Boxes().size(), 3u);
}

// The start check's boxes by the system's version and the user's identity:
// a No to the administrator question ends the run, a Yes goes on to the
// licence page; agreeing there, the run reaches the printer step.
TEST(InstallerProgramTest, TheStartCheckByVersionAndIdentity) {
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    kqtest::PutFile(u"D:\\Windows Utilities\\LanguageFiles\\en-us\\kqtxt.dll",
                    "40428\tUnsupported\n40914\tprinters\n40915\tscanners\n40466\tRights\n40467\tgo on?\n"
                    "40494\tLicense Agreement\n41336\tZelor Printer Driver Install\n41326\tCancel Installation\n40424\tCancel?\n");
    const struct {
        const char* version;
        const char* identity;  // null: the default administrator
        int installType;
        const char* answer;  // the script's answer to the next box, or null
        const char* box;     // the text of the one box, or null
        bool printerStep;  // agreed to the licence, reached the printer step
        int status = kExitNothing;
    } cases[] = {
        {"6.1.7601 x64", nullptr, 1, nullptr, nullptr, true},
        {"5.1.2600 x86", nullptr, 1, nullptr, "printers", false},
        {"6.0.6002 x64", nullptr, 2, nullptr, "scanners", false},
        {"6.1.7601 x64", "NEWPC\\newuser", 1, "7", "go on?", false},
        // Going on without the rights: the search page cannot make its
        // settings key below HKEY_LOCAL_MACHINE, and the run ends there,
        // on the error.
        {"6.1.7601 x64", "NEWPC\\newuser", 1, "6", "go on?", false, kExitNotRun},
        {"6.1.7601 x64", "NEWPC\\newuser,admin", 1, nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + (c.identity != nullptr ? c.identity : "(admin)"));
        std::filesystem::remove(kqtest::MachineRoot() + "/records/message-boxes");
        folder.Configuration("<AdminSection><InstallType>" + std::to_string(c.installType) +
                             "</InstallType></AdminSection><CoreSection><DirectoryLevel>2</DirectoryLevel>"
                             "<SupportedPrintOSList>Win7_64</SupportedPrintOSList>"
                             "<SupportedScanOSList>Win7_64 WinXP32</SupportedScanOSList></CoreSection>");
        kqtest::ProgramRun run =
            WithUser(FromMedium(medium), c.answer != nullptr ? std::string("answer ") + c.answer + "\n" : "")
                .Setting("KQ_WINDOWS_VERSION", c.version)
                .Setting("KQ_DEBUG_OUTPUT", "1");
        if (c.identity != nullptr) run.Setting("KQ_IDENTITY", c.identity);
        const kqtest::ProgramResult result = run.Run();
        ASSERT_FALSE(result.timedOut) << result.standardError;
        EXPECT_EQ(result.status, c.status) << result.standardError;
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), c.box != nullptr ? 1u : 0u);
        if (c.box != nullptr) {
            EXPECT_EQ(boxes[0][1], W(c.box));
        }
        if (c.answer != nullptr) {
            EXPECT_EQ(boxes[0][3], W(c.answer));
        }
        EXPECT_EQ(ReachedThePrinterStep(), c.printerStep) << result.standardError;
    }
}

// Stage 4's configured program, started as "\"path\" params" with each wait
// mode; the programs of later stages do not run when the wizard stops.
TEST(InstallerProgramTest, StartsTheConfiguredProgramsOfTheFirstStage) {
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    medium.Link(KQ_RECORDER, kInstallerPath + u"Orchelan.exe");
    for (int wait : {0, 1, 2}) {
        SCOPED_TRACE(wait);
        std::filesystem::remove(kqtest::MachineRoot() + "/records/programs");
        folder.Configuration(
            "<AdminSection><LaunchExecutable><Enabled>1</Enabled><Path>!INSTALLERDIR!\\Orchelan.exe</Path>"
            "<Params>/a \"b c\"</Params><Time>4</Time><Wait>" + std::to_string(wait) + "</Wait></LaunchExecutable>"
            "<LaunchExecutable><Enabled>1</Enabled><Path>!INSTALLERDIR!\\Orchelan.exe</Path><Time>1</Time>"
            "<Status>9</Status></LaunchExecutable></AdminSection>" + EverySystem());
        const kqtest::ProgramResult result =
            WithUser(FromMedium(medium)).Setting("KQ_RECORDER_DELAY_MS", wait == 2 ? "300" : "0").Run();
        EXPECT_EQ(result.status, kExitNothing) << result.standardError;
        if (wait == 2) {
            EXPECT_EQ(PlatformReadRecords("programs").size(), 1u) << "waited for the program's end";
        }
        for (int waited = 0; waited < 10000 && PlatformReadRecords("programs").empty(); waited += 50) Sleep(50);
        const auto programs = PlatformReadRecords("programs");
        ASSERT_EQ(programs.size(), 1u);
        const std::vector<std::u16string> expected = {kqtest::kInstallerFolder + u"\\Orchelan.exe", kqtest::kInstallerFolder,
                                                      u"/a", u"b c"};
        EXPECT_EQ(programs[0], expected);
    }
}

// The medium as built, with the project's English texts: an administrator
// agrees to the licence page and reaches the printer step; another user's
// unanswered question takes its default button, No, and ends the run, a Yes
// leads to the licence page as for the administrator.
TEST(InstallerProgramTest, TheMediumAsBuiltByIdentity) {
    const kqtest::Medium medium("installer");
    const kqtest::ProgramResult admin = WithUser(FromMedium(medium), "window License Agreement\ncapture licence\n")
                                            .Setting("KQ_WINDOWS_VERSION", "6.1.7601 x64")
                                            .Setting("KQ_DEBUG_OUTPUT", "1")
                                            .Run();
    EXPECT_EQ(admin.status, kExitNothing) << admin.standardError;
    EXPECT_TRUE(ReachedThePrinterStep()) << admin.standardError;
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(PlatformReadRecords("user-script").empty());

    const kqtest::ProgramResult user = FromMedium(medium)
                                           .Setting("KQ_WINDOWS_VERSION", "6.1.7601 x64")
                                           .Setting("KQ_IDENTITY", "NEWPC\\newuser")
                                           .Setting("KQ_DEBUG_OUTPUT", "1")
                                           .Run();
    EXPECT_EQ(user.status, kExitNothing) << user.standardError;
    EXPECT_EQ(user.standardError.find("the wizard ends before"), std::string::npos) << user.standardError;
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0][0], u"Administrator Rights");
    EXPECT_EQ(boxes[0][3], u"7");

    std::filesystem::remove(kqtest::MachineRoot() + "/records/message-boxes");
    const kqtest::ProgramResult going = WithUser(FromMedium(medium), "answer 6\n")
                                            .Setting("KQ_WINDOWS_VERSION", "6.1.7601 x64")
                                            .Setting("KQ_IDENTITY", "NEWPC\\newuser")
                                            .Setting("KQ_DEBUG_OUTPUT", "1")
                                            .Run();
    EXPECT_EQ(going.status, kExitNotRun) << going.standardError;
    EXPECT_FALSE(ReachedThePrinterStep()) << "no settings key for the search page without the rights";
    boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0][3], u"6");
}

}  // namespace

namespace {

const char kLobbyInf[] =
    "[Version]\nSignature=\"$Windows NT$\"\nClass=Printer\n[Manufacturer]\nZelor = Zelor, NTamd64\n"
    "[Zelor.NTamd64]\n\"Lobby 5 PS\" = L5, USBPRINT\\ZelorLobby5\n"
    "[L5]\nCopyFiles = Files\nDriverFile = unidrv.dll\nConfigFile = unidrvui.dll\nDataFile = zLOB5.gpd\n"
    "[Files]\nunidrv.dll\nunidrvui.dll\nzLOB5.gpd\n";

// A silent install of the printer at the agent's address from the medium's
// driver folder; the stage-3 program keeps a copy of the report.
std::string SilentConfiguration(const std::string& address) {
    return std::string("<AdminSection><InstallType>1</InstallType>"
                       "<SilentInstall><Enabled>1</Enabled><DeviceIPOrDNS>") +
           address +
           "</DeviceIPOrDNS></SilentInstall><ForcePrinterDetection>1</ForcePrinterDetection>"
           "<SupportedPrintDrivers><PrintDriver><Name>PostScript</Name><Default>1</Default><OSList>" +
           kqtest::kEverySystem +
           "</OSList></PrintDriver></SupportedPrintDrivers>"
           "<LaunchExecutable><Enabled>1</Enabled><Path>!INSTALLERDIR!\\Orchelan.exe</Path><Time>3</Time>"
           "<Status>9</Status><Wait>2</Wait></LaunchExecutable></AdminSection>"
           "<CoreSection><SupportedPrintOSList>" + kqtest::kEverySystem +
           "</SupportedPrintOSList><DirectoryLevel>2</DirectoryLevel></CoreSection>"
           "<ModelSection><PrinterToInstall><Printer>Zelor Lobby 5</Printer>"
           "<SysObjectID>1.3.6.1.4.1.32473.1.5</SysObjectID><ModelInfo>L5</ModelInfo>"
           "<Driver><Name>Lobby 5 PS</Name><DriverType>PS</DriverType><TargetEnv><inf>lobby.inf</inf><OS>" +
           kqtest::kEverySystem +
           "</OS><FilePackData>Lobby</FilePackData></TargetEnv></Driver></PrinterToInstall>"
           "<ModelInfoL5><FullModel>Zelor Lobby 5</FullModel></ModelInfoL5></ModelSection>"
           "<FilesSection><Lobby><CD>!CDROOT!\\Drivers\\Lobby</CD><Temp>!INSTALLERTEMPDIR!\\Lobby</Temp>"
           "<IsFolderOnCD>1</IsFolderOnCD></Lobby></FilesSection>";
}

// The medium of a silent run: its configuration for the address, the
// driver package on the disc and, unless left out, the product data (made
// by gcab) that knows the model. drivers: the SupportedPrintDrivers' extra
// entries and the model's extra drivers.
void PrepareSilentMedium(const InstallerFolder& folder, const kqtest::Medium& medium, bool productData = true,
                         const std::string& configuration = "") {
    folder.Configuration(configuration.empty() ? SilentConfiguration("127.0.0.1") : configuration);
    kqtest::PutFile(u"D:\\Drivers\\Lobby\\lobby.inf", kLobbyInf);
    for (const char16_t* file : {u"unidrv.dll", u"unidrvui.dll", u"zLOB5.gpd"})
        kqtest::PutFile(u"D:\\Drivers\\Lobby\\" + std::u16string(file), "driver file");
    medium.Link(KQ_RECORDER, kInstallerPath + u"Orchelan.exe");
    if (!productData) return;
    const std::string packing = kqtest::MachineRoot() + "/productdata";
    std::filesystem::create_directories(packing + "/V5.0");
    std::ofstream(packing + "/V5.0/models.map", std::ios::binary)
        << "Model:Zelor Lobby 5, 1.3.6.1.4.1.32473.1.5\r\nFAMPATH:LOB5\r\nPRINTERLANG:pscript,pcl5\r\n";
    ASSERT_EQ(kqtest::RunCommand("cd '" + packing + "' && gcab -c -z ProductData.cab V5.0/models.map"), 0);
    folder.Put("ProductData.cab", kqtest::GetFile(kqtest::W((packing + "/ProductData.cab").c_str())));
}

std::u16string ReportOfTheRun() { return std::u16string(InstallerTemporaryFolder().c_str()) + u"\\HTML\\status.htm"; }

// A silent run against a simulated printer of that system name at
// 127.0.0.1 (none when empty; the scripted responder in its modes instead
// when given), in a namespace of its own; the report is kept as
// C:\kept-report.htm.
kqtest::ProgramResult SilentRun(const kqtest::Medium& medium, const char* systemName, const std::string& script = "",
                                const std::string& sysObjectId = ".1.3.6.1.4.1.32473.1.5",
                                const std::string& responderModes = "") {
    kqtest::ProgramResult result;
    std::filesystem::remove(kqtest::LinuxPath(u"C:\\kept-report.htm"));
    const int status = kqtest::RunInNetNamespace([&]() -> int {
        kqtest::TempFolder agentFolder;
        kqtest::SimulatedPrinter lobby;
        lobby.sysName = systemName != nullptr ? systemName : "";
        lobby.sysObjectId = sysObjectId;
        kqtest::SnmpAgent agent;
        if (systemName != nullptr) {
            EXPECT_TRUE(agent.StartPrinter(agentFolder.Path(), "lobby", "127.0.0.1", lobby)) << agent.Error();
        }
        kqtest::SnmpResponder responder;
        if (!responderModes.empty()) {
            EXPECT_TRUE(responder.Start(agentFolder.Path(), responderModes, "127.0.0.1"));
        }
        kqtest::ProgramRun run = FromMedium(medium)
                                     .Setting("KQ_DEBUG_OUTPUT", "1")
                                     .Setting("KQ_RECORDER_COPY", kqtest::N(ReportOfTheRun().c_str()) + "|C:\\kept-report.htm");
        if (!script.empty()) {
            kqtest::PutFile(u"C:\\user-script.txt", script);
            run.Setting("KQ_USER_SCRIPT", kqtest::LinuxPath(u"C:\\user-script.txt"));
        }
        const kqtest::ProgramResult ran = run.Run(60000);
        EXPECT_FALSE(ran.timedOut) << ran.standardError;
        // The child's result goes back through a file.
        std::ofstream(kqtest::MachineRoot() + "/silent-run", std::ios::binary)
            << ran.status << "\n" << ran.standardError;
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
    std::ifstream in(kqtest::MachineRoot() + "/silent-run", std::ios::binary);
    in >> result.status;
    result.standardError.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
}

std::string QueueDriver(const std::u16string& queue) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(queue.c_str()), &printer, nullptr)) return "(no queue)";
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> bytes(needed);
    std::string driver;
    if (GetPrinterW(printer, 2, bytes.data(), needed, &needed))
        driver = kqtest::N(reinterpret_cast<const PRINTER_INFO_2W*>(bytes.data())->pDriverName);
    ClosePrinter(printer);
    return driver;
}

// The queue's name is the printer's system name and the suffix, made a
// name the print system takes: its forbidden characters blanks, its length
// within a queue name's; the report shows the printer's texts as they are,
// a variable's name among them.
TEST(InstallerProgramTest, SystemNamesBecomeQueueNamesThePrintSystemTakes) {
    KQ_REQUIRE_NET_NAMESPACE();
    KQ_REQUIRE_TOOL("gcab");
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    PrepareSilentMedium(folder, medium);
    const std::string longName(255, 'n');
    const struct {
        std::string systemName;
        std::string queue;
    } cases[] = {
        {"Sales, 2nd floor", "Sales 2nd floor PS"},
        {"Lab\\Room", "Lab Room PS"},
        {"!INSTALLERDIR! lobby", "!INSTALLERDIR! lobby PS"},
        {longName, std::string(MAX_PRINTER_NAME - 3, 'n') + " PS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.systemName);
        const kqtest::ProgramResult result = SilentRun(medium, c.systemName.c_str());
        EXPECT_EQ(result.status, kExitInstalled) << result.standardError;
        EXPECT_EQ(QueueDriver(kqtest::W(c.queue.c_str())), "Lobby 5 PS");
        const std::string report = kqtest::GetFile(u"C:\\kept-report.htm");
        EXPECT_NE(report.find("<em>- Printer: " + c.queue + "</em>"), std::string::npos) << report;
    }
}

// The exit status says what a run installed; a failed run's finish page
// has its report.
TEST(InstallerProgramTest, TheExitStatusSaysWhatTheRunInstalled) {
    KQ_REQUIRE_NET_NAMESPACE();
    KQ_REQUIRE_TOOL("gcab");
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    std::string both = SilentConfiguration("127.0.0.1");
    // A PCL 6 driver the model's languages lack fails; PostScript installs.
    both.replace(both.find("</SupportedPrintDrivers>"), 0,
                 std::string("<PrintDriver><Name>PCL6</Name><Default>1</Default><OSList>") + kqtest::kEverySystem +
                     "</OSList></PrintDriver>");
    both.replace(both.find("</PrinterToInstall>"), 0,
                 std::string("<Driver><Name>Lobby 5 PCL6</Name><DriverType>PCL6</DriverType><TargetEnv><inf>lobby.inf"
                             "</inf><OS>") + kqtest::kEverySystem +
                     "</OS><FilePackData>Lobby</FilePackData></TargetEnv></Driver>");
    std::string broken = SilentConfiguration("127.0.0.1");
    broken.replace(broken.find("<inf>lobby.inf</inf>"), 20, "<inf>gone.inf</inf>");
    const struct {
        const char* name;
        std::string configuration;
        int status;
    } cases[] = {
        {"everything installed", SilentConfiguration("127.0.0.1"), kExitInstalled},
        {"one of two drivers failed", both, kExitSomeFailed},
        {"the only driver failed", broken, kExitNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareSilentMedium(folder, medium, true, c.configuration);
        std::filesystem::remove(kqtest::MachineRoot() + "/records/message-boxes");
        const kqtest::ProgramResult result =
            SilentRun(medium, "lobby", c.status == kExitInstalled ? "" : "window Installation Report\ncapture finish\nclick 1036\n");
        EXPECT_EQ(result.status, c.status) << result.standardError;
    }
}

// A silent run whose printer cannot be identified falls back to the search
// page, which says why in a box when it opens; cancelled there, the run
// installed nothing.
TEST(InstallerProgramTest, AnUnidentifiedPrinterOfASilentRunIsExplainedOnTheSearchPage) {
    KQ_REQUIRE_NET_NAMESPACE();
    KQ_REQUIRE_TOOL("gcab");
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    const struct {
        const char* name;
        const char* systemName;  // null: no printer answers
        const char* sysObjectId;
        bool productData;
        const char* reason;
        const char* responder = "";  // the scripted agent's modes instead
    } cases[] = {
        {"the printer is off", nullptr, ".1.3.6.1.4.1.32473.1.5", true,
         "The printer at 127.0.0.1 did not answer. Choose the printer here."},
        {"the printer answers with an error status", nullptr, "", true,
         "The printer at 127.0.0.1 answered with an error, so it could not be identified. Choose the printer here.",
         "error2"},
        {"an unknown model", "other", ".1.3.6.1.4.1.9999.1", true,
         "The printer at 127.0.0.1 (Zelor Model 9) is not a model this installation installs. Choose the printer here."},
        {"no product data", "lobby", ".1.3.6.1.4.1.32473.1.5", false,
         "The installation has no product data (ProductData.cab), so the printer at 127.0.0.1 could not be "
         "identified. Choose the printer here."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(kqtest::LinuxPath(u"D:\\Windows Utilities\\Installer64\\ProductData.cab"));
        PrepareSilentMedium(folder, medium, c.productData);
        std::filesystem::remove(kqtest::MachineRoot() + "/records/message-boxes");
        const kqtest::ProgramResult result =
            SilentRun(medium, c.systemName,
                      "answer 1\nwindow Zelor Printer Driver Install\ncapture fallback-search-page\nanswer 6\nclick 1056\n",
                      c.sysObjectId, c.responder);
        EXPECT_EQ(result.status, kExitNothing) << result.standardError;
        const auto boxes = PlatformReadRecords("message-boxes");
        ASSERT_GE(boxes.size(), 2u) << result.standardError;
        EXPECT_EQ(kqtest::N(boxes[0][0].c_str()), "Printer Not Identified");
        EXPECT_EQ(kqtest::N(boxes[0][1].c_str()), c.reason);
        EXPECT_EQ(kqtest::N(boxes[1][0].c_str()), "Cancel Installation");
    }
}

// Damaged product data on the medium is named as damaged, with its file, in
// the search page's box, not taken for a model the medium lacks.
TEST(InstallerProgramTest, DamagedProductDataOfASilentRunIsNamedOnTheSearchPage) {
    KQ_REQUIRE_NET_NAMESPACE();
    KQ_REQUIRE_TOOL("gcab");
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    PrepareSilentMedium(folder, medium);
    const std::u16string cabinet = u"D:\\Windows Utilities\\Installer64\\ProductData.cab";
    const std::string good = kqtest::GetFile(cabinet);
    const std::string forms = kqtest::MachineRoot() + "/damaged";
    std::filesystem::remove_all(forms);
    ASSERT_EQ(kqtest::RunCommand(std::string("'") + KQ_PYTHON + "' '" + KQ_DAMAGED_CABINETS + "' '" +
                                 kqtest::LinuxPath(cabinet) + "' '" + forms + "' > /dev/null"),
              0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(forms)) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 8u);
    for (const std::string& form : names) {
        SCOPED_TRACE(form);
        std::filesystem::copy_file(form, kqtest::LinuxPath(cabinet), std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(kqtest::MachineRoot() + "/records/message-boxes");
        const kqtest::ProgramResult result = SilentRun(
            medium, "lobby", "answer 1\nwindow Zelor Printer Driver Install\nanswer 6\nclick 1056\n");
        EXPECT_EQ(result.status, kExitNothing) << result.standardError;
        const auto boxes = PlatformReadRecords("message-boxes");
        ASSERT_GE(boxes.size(), 1u) << result.standardError;
        EXPECT_EQ(kqtest::N(boxes[0][0].c_str()), "Printer Not Identified");
        EXPECT_EQ(kqtest::N(boxes[0][1].c_str()),
                  "The installation's product data " + kqtest::N(cabinet.c_str()) +
                      " is damaged, so the printer at 127.0.0.1 could not be identified. Choose the printer here.");
    }
    // The whole cabinet again: the printer is identified and installed.
    kqtest::PutFile(cabinet, good);
    EXPECT_EQ(SilentRun(medium, "lobby").status, kExitInstalled);
}

// With a temporary folder that takes no writes nothing can be fetched, and
// the finish page says that the report could not be written, and where.
TEST(InstallerProgramTest, AnUnwritableTemporaryFolderIsSaidOnTheFinishPage) {
    KQ_REQUIRE_NET_NAMESPACE();
    KQ_REQUIRE_MOUNT_NAMESPACE();
    KQ_REQUIRE_TOOL("gcab");
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    PrepareSilentMedium(folder, medium);
    WCHAR temporary[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temporary);
    const std::string linuxTemporary = kqtest::LinuxPath(temporary);
    std::filesystem::create_directories(linuxTemporary);
    const int status = kqtest::RunInMountNamespace([&] {
        EXPECT_TRUE(kqtest::MountReadOnly(linuxTemporary));
        const kqtest::ProgramResult result =
            SilentRun(medium, "lobby", "window Installation Report\ncapture unwritable-report\nclick 1036\n");
        EXPECT_EQ(result.status, kExitNothing) << result.standardError;
        const std::string expected = "The installation report could not be written to " +
                                     kqtest::N(ReportOfTheRun().c_str()) + ".";
        EXPECT_NE(result.standardError.find(expected), std::string::npos) << result.standardError;
        EXPECT_EQ(result.standardError.find("network paths"), std::string::npos) << result.standardError;
        EXPECT_TRUE(PlatformReadRecords("user-script").empty());
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
}

// A machine root that takes no writes (read-only, or its disk full): the
// run names the cause in its box and on standard error, in the product's
// words (no store error number, no host path), and ends as not run.
TEST(InstallerProgramTest, AMachineRootThatTakesNoWritesIsNamed) {
    KQ_REQUIRE_MOUNT_NAMESPACE();
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    folder.Configuration(EverySystem());
    const struct {
        const char* name;
        bool full;
        const char* cause;
    } cases[] = {
        {"read-only", false, "The installation cannot start: this computer's settings store is read-only."},
        {"full", true, "The installation cannot start: the disk of this computer's settings store is full."},
    };
    const std::string records = kqtest::MachineRoot() + "/records";
    std::filesystem::create_directories(records);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kqtest::ProgramRun run = FromMedium(medium);
        const int status = kqtest::RunInMountNamespace([&] {
            EXPECT_TRUE(c.full ? kqtest::MountFull(kqtest::MachineRoot()) : kqtest::MountReadOnly(kqtest::MachineRoot()));
            // The boxes are kept on a small file system of their own.
            EXPECT_EQ(mount("kqboxes", records.c_str(), "tmpfs", 0, "size=1m"), 0);
            const kqtest::ProgramResult result = run.Run();
            EXPECT_EQ(result.status, kExitNotRun) << result.standardError;
            EXPECT_NE(result.standardError.find(std::string("ZDriverInstaller: ") + c.cause), std::string::npos)
                << result.standardError;
            for (const char* internal : {"error 1011", "(error", "registry key"})
                EXPECT_EQ(result.standardError.find(internal), std::string::npos) << internal << "\n" << result.standardError;
            EXPECT_EQ(result.standardError.find(kqtest::MachineRoot()), std::string::npos) << "no host path";
            const auto shown = PlatformReadRecords("message-boxes");
            EXPECT_EQ(shown.size(), 1u);
            if (!shown.empty()) {
                EXPECT_EQ(kqtest::N(shown[0][1].c_str()), c.cause);
                EXPECT_EQ(kqtest::N(shown[0][0].c_str()), "Zelor Print Driver Installer");
            }
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        EXPECT_EQ(status, 0);
    }
}

// The silent run end to end, against one simulated printer: its queue in
// the root's spooler with the medium's driver on the port of the agent's
// address, the report written, exit 0.
TEST(InstallerProgramTest, ASilentRunInstallsTheSimulatedPrinterFromTheMedium) {
    KQ_REQUIRE_NET_NAMESPACE();
    KQ_REQUIRE_TOOL("xmllint");
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    folder.Configuration(SilentConfiguration("127.0.0.1"));
    kqtest::PutFile(u"D:\\Drivers\\Lobby\\lobby.inf", kLobbyInf);
    for (const char16_t* file : {u"unidrv.dll", u"unidrvui.dll", u"zLOB5.gpd"})
        kqtest::PutFile(u"D:\\Drivers\\Lobby\\" + std::u16string(file), "driver file");
    medium.Link(KQ_RECORDER, kInstallerPath + u"Orchelan.exe");
    // The medium's product data, made by gcab, knows the model.
    KQ_REQUIRE_TOOL("gcab");
    const std::string packing = kqtest::MachineRoot() + "/productdata";
    std::filesystem::create_directories(packing + "/V5.0");
    std::ofstream(packing + "/V5.0/models.map", std::ios::binary)
        << "Model:Zelor Lobby 5, 1.3.6.1.4.1.32473.1.5\r\nFAMPATH:LOB5\r\nPRINTERLANG:pscript,pcl5\r\n";
    ASSERT_EQ(kqtest::RunCommand("cd '" + packing + "' && gcab -c -z ProductData.cab V5.0/models.map"), 0);
    folder.Put("ProductData.cab", kqtest::GetFile(kqtest::W((packing + "/ProductData.cab").c_str())));
    const std::u16string report = std::u16string(InstallerTemporaryFolder().c_str()) + u"\\HTML\\status.htm";
    EXPECT_EQ(0, kqtest::RunInNetNamespace([&]() -> int {
        kqtest::TempFolder agentFolder;
        kqtest::SimulatedPrinter lobby;
        lobby.sysName = "lobby";
        kqtest::SnmpAgent agent;
        EXPECT_TRUE(agent.StartPrinter(agentFolder.Path(), "lobby", "127.0.0.1", lobby)) << agent.Error();
        // A second printer of the same model on the network is not the configured one.
        kqtest::SimulatedPrinter hall;
        hall.sysName = "hall";
        kqtest::SnmpAgent second;
        EXPECT_TRUE(second.StartPrinter(agentFolder.Path(), "hall", "127.0.0.2", hall)) << second.Error();
        const kqtest::ProgramResult result =
            FromMedium(medium)
                .Setting("KQ_DEBUG_OUTPUT", "1")
                .Setting("KQ_RECORDER_COPY", kqtest::N(report.c_str()) + "|C:\\kept-report.htm")
                .Run(60000);
        EXPECT_FALSE(result.timedOut) << result.standardError;
        EXPECT_EQ(result.status, kExitInstalled) << result.standardError << "\nwaits: " << [] { std::ifstream in(kqtest::MachineRoot() + "/records/user-waits"); return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()); }() << "\nprograms: " << [] { std::ifstream in(kqtest::MachineRoot() + "/records/programs"); return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()); }();
        EXPECT_EQ(result.standardError.find("the wizard ends before"), std::string::npos) << result.standardError;
        return ::testing::Test::HasFailure() ? 1 : 0;
    }));

    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"lobby PS"), &printer, nullptr)) << kqtest::GetFile(u"C:\\kept-report.htm");
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> bytes(needed);
    ASSERT_TRUE(GetPrinterW(printer, 2, bytes.data(), needed, &needed));
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(bytes.data());
    EXPECT_EQ(std::u16string(info->pDriverName), u"Lobby 5 PS");
    EXPECT_EQ(std::u16string(info->pPortName), u"Z_127_0_0_1");
    ClosePrinter(printer);
    HANDLE other = nullptr;
    EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u"hall PS"), &other, nullptr)) << "only the configured address";

    const std::string kept = kqtest::GetFile(u"C:\\kept-report.htm");
    ASSERT_FALSE(kept.empty()) << "status.htm was written before stage 3";
    EXPECT_NE(kept.find("lobby PS"), std::string::npos);
    EXPECT_EQ(kept.back(), '\0');
    const std::string plain = kqtest::MachineRoot() + "/kept-plain.htm";
    std::ofstream(plain, std::ios::binary) << kept.substr(0, kept.size() - 1);
    std::string said;
    EXPECT_EQ(kqtest::RunCommand("xmllint --html --noout '" + plain + "' 2>&1", &said), 0);
    EXPECT_EQ(said, "");
    EXPECT_FALSE(Exists(InstallerTemporaryFolder())) << "the packages and the report go with the run";
}

// A medium of a Quenta model: its product data (ProductData.cab) and its
// driver package's product cabinet are the family's cabinet the package
// ships (kqOBYCQD.cab, whose mapping knows the model and its system object
// id); the package's files include the library that reads it.
const char kVeloraInf[] =
    "[Version]\nSignature=\"$Windows NT$\"\nClass=Printer\n[Manufacturer]\nZelor = Zelor, NTamd64\n"
    "[Zelor.NTamd64]\n\"Velora 4500 PS\" = V45, USBPRINT\\ZelorVelora4500\n"
    "[V45]\nCopyFiles = Files\nDriverFile = unidrv.dll\nConfigFile = unidrvui.dll\nDataFile = zOBYCxqd.gpd\n"
    "[Files]\nunidrv.dll\nunidrvui.dll\nzOBYCxqd.gpd\nkqOBYCQD.cab\nlibkqutil.so\n";
const char kVeloraObjectId[] = "1.3.6.1.4.1.32473.2.45";

void PrepareQuentaMedium(const InstallerFolder& folder, const kqtest::Medium& medium) {
    std::string configuration = SilentConfiguration("127.0.0.1");
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"Zelor Lobby 5", "Zelor Velora 4500"},
             {"1.3.6.1.4.1.32473.1.5", kVeloraObjectId},
             {"Lobby 5 PS", "Velora 4500 PS"},
             {"lobby.inf", "velora.inf"},
             {"\\Drivers\\Lobby", "\\Drivers\\Velora"}}) {
        for (size_t at = configuration.find(from); at != std::string::npos; at = configuration.find(from, at + to.size()))
            configuration.replace(at, from.size(), to);
    }
    PrepareSilentMedium(folder, medium, false, configuration);
    const std::string cabinet =
        kqtest::GetFile(kqtest::W((std::string(KQ_PRODUCT_CABINETS) + "/kqOBYCQD.cab").c_str()));
    ASSERT_FALSE(cabinet.empty()) << KQ_PRODUCT_CABINETS;
    kqtest::PutFile(u"D:\\Drivers\\Velora\\velora.inf", kVeloraInf);
    for (const char16_t* file : {u"unidrv.dll", u"unidrvui.dll", u"zOBYCxqd.gpd", u"libkqutil.so"})
        kqtest::PutFile(u"D:\\Drivers\\Velora\\" + std::u16string(file), "driver file");
    kqtest::PutFile(u"D:\\Drivers\\Velora\\kqOBYCQD.cab", cabinet);
    folder.Put("ProductData.cab", cabinet);
}

// The product facts of a queue's product data.
class QueueFacts : public ProductStringFacts {
public:
    explicit QueueFacts(const ProductData& product) : m_product(product) {}
    int GetControllerFamily() const override { return m_product.GetControllerFamily(); }
    CZString GetProductUniqueId() const override { return m_product.GetInfo(CZString(u"FAMPATH")); }
    CZString GetModelNumber() const override { return CZString(u"4500"); }
    bool IsProductDataKeyBlank(const CZString& key) const override { return m_product.GetInfo(key).IsBlank(); }
    double GetPlatformVersion() const override { return m_product.GetPlatformVersion(); }

private:
    const ProductData& m_product;
};

// The value keywords the queue's data model supports for a feature path.
std::vector<std::string> Supported(DataModelManager& manager, const std::vector<DataModelIds::tagFeatureEnum>& path) {
    FeatureIdWithContext feature;
    for (DataModelIds::tagFeatureEnum entry : path) feature.PushFeature(FeatureId(entry));
    std::vector<ValueId> values;
    manager.GetCapabilitiesManager().GetSupportedValues(feature, values);
    std::vector<std::string> names;
    for (const ValueId& value : values) names.push_back(kqtest::N(value.GetValueName().c_str()));
    return names;
}

// A queue the installer made from the medium names its model; opened
// afresh (here, after the installer's process ended), its product data is
// the family's and its data model offers what the family's printer offers.
TEST(InstallerProgramTest, AQueueMadeFromTheMediumOffersItsFamilysPrinter) {
    KQ_REQUIRE_NET_NAMESPACE();
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    PrepareQuentaMedium(folder, medium);
    if (::testing::Test::HasFatalFailure()) return;
    const kqtest::ProgramResult result = SilentRun(medium, "Sales", "", std::string(".") + kVeloraObjectId);
    ASSERT_EQ(result.status, kExitInstalled) << result.standardError;
    ASSERT_EQ(QueueDriver(u"Sales PS"), "Velora 4500 PS");

    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Sales PS"), &printer, &access));
    {
        ProductData::ResetMappingsForTesting();
        ProductData product(printer, CZString(), ProductData::ModelTypeQueueModel, CZString());
        ASSERT_TRUE(product.IsValidated()) << "the queue's model is not in its driver's product cabinet";
        EXPECT_EQ(kqtest::N(product.GetModelName().c_str()), "Zelor Velora 4500");
        EXPECT_EQ(kqtest::N(product.GetPrinterProductUniqueId().c_str()), "OBYC");
        EXPECT_EQ(product.GetControllerFamily(), ProductData::kFamilyQuenta);

        QueueFacts facts(product);
        ProductStringLoader strings(facts);
        DeviceInterface device(u"Sales PS", u"127.0.0.1", printer, DeviceInterface::BIDI_NONE, 0, &product, nullptr,
                               u"public", u"");
        DataModelManager manager(DataModelIds::DM_MODE_DOCUMENT, PrintDriver::GetZelorDriverDataFilePath(), strings,
                                 nullptr, false, false);
        std::vector<DataSource*> sources = {&device};
        manager.PopulateFromSourceData(sources, true);
        const struct {
            std::vector<DataModelIds::tagFeatureEnum> path;
            std::vector<std::string> values;
        } offered[] = {
            {{FeatureIds::kMediaCol, FeatureIds::kInputTray},
             {"automatic", "tray-1", "tray-2", "tray-3", "tray-4", "bypass-tray"}},
            {{FeatureIds::kOutputBin}, {"automatic", "top", "center", "right-middle"}},
            {{FeatureIds::kSides}, {"one-sided", "two-sided-long-edge", "two-sided-short-edge"}},
            {{FeatureIds::kZdrvDeviceOptionalFinisher}, {"optional-finisher-not-installed", "optional-finisher-installed"}},
            {{FeatureIds::kZdrvDeviceOptionalTrays},
             {"optional-trays-not-installed", "optional-trays-2-paper-trays", "optional-trays-3-paper-trays"}},
        };
        for (const auto& o : offered) {
            SCOPED_TRACE(o.values.back());
            std::vector<std::string> supported = Supported(manager, o.path);
            for (const std::string& value : o.values)
                EXPECT_NE(std::find(supported.begin(), supported.end(), value), supported.end()) << value;
        }
    }
    ClosePrinter(printer);
    ProductData::ResetMappingsForTesting();
}

// The product cabinet of the medium's driver package is what the model's
// queues read: each damaged form of it is named as damaged, with its file
// on the medium, in the run's report, and nothing is installed (no driver,
// no port, no queue); the whole cabinet again installs.
TEST(InstallerProgramTest, ADamagedProductCabinetOfTheDriverPackageIsNamedAndNothingInstalled) {
    KQ_REQUIRE_NET_NAMESPACE();
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    PrepareQuentaMedium(folder, medium);
    if (::testing::Test::HasFatalFailure()) return;
    const std::u16string cabinet = u"D:\\Drivers\\Velora\\kqOBYCQD.cab";
    const std::string good = kqtest::GetFile(cabinet);
    const std::string forms = kqtest::MachineRoot() + "/damaged";
    std::filesystem::remove_all(forms);
    ASSERT_EQ(kqtest::RunCommand(std::string("'") + KQ_PYTHON + "' '" + KQ_DAMAGED_CABINETS + "' '" +
                                 kqtest::LinuxPath(cabinet) + "' '" + forms + "' > /dev/null"),
              0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(forms)) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 8u);
    const std::string said = "The driver's product data " + kqtest::N(cabinet.c_str()) +
                             " is damaged, so the print driver could not be installed.";
    for (const std::string& form : names) {
        SCOPED_TRACE(form);
        std::filesystem::copy_file(form, kqtest::LinuxPath(cabinet), std::filesystem::copy_options::overwrite_existing);
        const kqtest::ProgramResult result = SilentRun(medium, "Sales", "window Installation Report\ncapture damaged-product-cabinet\nclick 1036\n",
                                                       std::string(".") + kVeloraObjectId);
        EXPECT_EQ(result.status, kExitNothing) << result.standardError;
        const std::string report = kqtest::GetFile(u"C:\\kept-report.htm");
        const size_t at = report.find(said);
        EXPECT_NE(at, std::string::npos) << report;
        EXPECT_EQ(report.find(said, at + 1), std::string::npos) << "one message";
        EXPECT_EQ(report.find("not a model"), std::string::npos) << report;
        EXPECT_EQ(QueueDriver(u"Sales PS"), "(no queue)");
        DWORD needed = 0, count = 0;
        EnumPrinterDriversW(nullptr, nullptr, 1, nullptr, 0, &needed, &count);
        std::vector<BYTE> drivers(needed + 1);
        ASSERT_TRUE(EnumPrinterDriversW(nullptr, nullptr, 1, drivers.data(), needed, &needed, &count));
        for (DWORD i = 0; i < count; ++i)
            EXPECT_NE(std::u16string(reinterpret_cast<const DRIVER_INFO_1W*>(drivers.data())[i].pName),
                      u"Velora 4500 PS");
        DWORD ports = 0;
        EnumPortsW(nullptr, 1, nullptr, 0, &needed, &ports);
        std::vector<BYTE> portInfo(needed + 1);
        ASSERT_TRUE(EnumPortsW(nullptr, 1, portInfo.data(), needed, &needed, &ports));
        for (DWORD i = 0; i < ports; ++i)
            EXPECT_NE(std::u16string(reinterpret_cast<const PORT_INFO_1W*>(portInfo.data())[i].pName), u"Z_127_0_0_1");
    }
    // The whole cabinet again: the queue is made.
    kqtest::PutFile(cabinet, good);
    EXPECT_EQ(SilentRun(medium, "Sales", "", std::string(".") + kVeloraObjectId).status, kExitInstalled);
    EXPECT_EQ(QueueDriver(u"Sales PS"), "Velora 4500 PS");
}

// A family's printer as its product data names it: the table and mapping
// in resources/products, its model, system object id and product id.
struct FamilyModel {
    std::string table;  // the family's table and mapping
    std::string model;
    std::string objectId;
    std::string productId;
    bool pcl6 = false;  // the model's printer language: PCL 6, else PostScript
    bool line = false;  // a product line's model (resources/products/lines), not the family's own
};

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    return parts;
}

// The cells of a tab-separated table's rows after its header, comments left out.
std::vector<std::vector<std::string>> TableRows(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        rows.push_back(Split(line, '\t'));
    }
    return rows;
}

// The rows of a family's table (resources/products/<table>.tsv), or of a
// line's own table (lines/<id>.tsv: what it offers beyond its family),
// that the queue offers as features: the path's keywords and the supported
// values ("-" for the feature alone, "lower..upper" for a range).
std::vector<std::pair<std::vector<std::string>, std::string>> OfferedRows(const FamilyModel& family) {
    const std::vector<std::vector<std::string>> table =
        family.line ? TableRows(std::string(KQ_PRODUCT_TABLES) + "/lines/" + family.productId + ".tsv")
                    : TableRows(std::string(KQ_PRODUCT_TABLES) + "/" + family.table + ".tsv");
    std::vector<std::pair<std::vector<std::string>, std::string>> rows;
    for (const std::vector<std::string>& cells : table) {
        if (cells.size() != 4 || cells[3] != "feature") continue;
        rows.emplace_back(Split(cells[0], '/'), cells[1]);
    }
    return rows;
}

// The model of every product line the package ships (resources/products/
// lines/lines.tsv), its printer language its family mapping's.
std::vector<FamilyModel> ShippedLines() {
    const std::vector<std::string> swept = kqtest::SweptLineIds(KQ_PRODUCT_TABLES);
    std::vector<FamilyModel> lines;
    for (const std::vector<std::string>& cells : TableRows(std::string(KQ_PRODUCT_TABLES) + "/lines/lines.tsv")) {
        if (cells.size() != 5 || std::find(swept.begin(), swept.end(), cells[0]) == swept.end()) continue;
        std::ifstream mapping(std::string(KQ_PRODUCT_TABLES) + "/" + cells[1] + ".map");
        const std::string text((std::istreambuf_iterator<char>(mapping)), std::istreambuf_iterator<char>());
        lines.push_back(FamilyModel{cells[1], cells[2], cells[3], cells[0],
                                    text.find("\r\nPRINTERLANG:pcl6\r\n") != std::string::npos, true});
    }
    return lines;
}

// A medium of the family's model: its driver package carries the family's
// product cabinet the package ships, named after its data file.
void PrepareFamilyMedium(const InstallerFolder& folder, const kqtest::Medium& medium, const FamilyModel& family) {
    const std::string id = family.productId;
    std::string configuration = SilentConfiguration("127.0.0.1");
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"Zelor Lobby 5", family.model},
             {"1.3.6.1.4.1.32473.1.5", family.objectId},
             {"Lobby 5 PS", id + " PS"},
             {"lobby.inf", "family.inf"},
             {"\\Drivers\\Lobby", "\\Drivers\\Family"},
             {"<Name>PostScript</Name>", family.pcl6 ? "<Name>PCL6</Name>" : "<Name>PostScript</Name>"},
             {"<DriverType>PS</DriverType>", family.pcl6 ? "<DriverType>PCL6</DriverType>" : "<DriverType>PS</DriverType>"}}) {
        for (size_t at = configuration.find(from); at != std::string::npos; at = configuration.find(from, at + to.size()))
            configuration.replace(at, from.size(), to);
    }
    PrepareSilentMedium(folder, medium, false, configuration);
    const std::string cabinetName = "kq" + id + "QD.cab";
    const std::string cabinet = kqtest::GetFile(kqtest::W((std::string(KQ_PRODUCT_CABINETS) + "/" + cabinetName).c_str()));
    ASSERT_FALSE(cabinet.empty()) << cabinetName;
    const std::string dataFile = "z" + id + "xqd.gpd";
    const std::string inf = "[Version]\nSignature=\"$Windows NT$\"\nClass=Printer\n[Manufacturer]\nZelor = Zelor, NTamd64\n"
                            "[Zelor.NTamd64]\n\"" + id + " PS\" = M, USBPRINT\\Zelor" + id +
                            "\n[M]\nCopyFiles = Files\nDriverFile = unidrv.dll\nConfigFile = unidrvui.dll\nDataFile = " +
                            dataFile + "\n[Files]\nunidrv.dll\nunidrvui.dll\n" + dataFile + "\n" + cabinetName +
                            "\nlibkqutil.so\n";
    kqtest::PutFile(u"D:\\Drivers\\Family\\family.inf", inf);
    for (const std::string& file : {std::string("unidrv.dll"), std::string("unidrvui.dll"), dataFile,
                                    std::string("libkqutil.so")})
        kqtest::PutFile(u"D:\\Drivers\\Family\\" + W(file.c_str()), "driver file");
    kqtest::PutFile(u"D:\\Drivers\\Family\\" + W(cabinetName.c_str()), cabinet);
    folder.Put("ProductData.cab", cabinet);
}

// Each family's queue made by the installer from a medium of its model,
// opened afresh after the installer's process ended: it carries its model
// and product id, and its data model offers every feature its family's
// table offers, with every value the table gives it, from the shipped
// product data alone. A product line's queue offers what its own table
// offers beyond its family.
class FamilyQueueFromTheMedium : public ::testing::TestWithParam<FamilyModel> {};

TEST_P(FamilyQueueFromTheMedium, OffersWhatItsProductDataSays) {
    KQ_REQUIRE_NET_NAMESPACE();
    const FamilyModel& family = GetParam();
    const std::vector<std::pair<std::vector<std::string>, std::string>> rows = OfferedRows(family);
    if (!family.line) {
        ASSERT_GT(rows.size(), 20u) << "the family's table";
    }
    InstallerFolder folder;
    const kqtest::Medium medium("installer");
    PrepareFamilyMedium(folder, medium, family);
    if (::testing::Test::HasFatalFailure()) return;
    const std::string system = std::string("Room ") + family.productId;
    const kqtest::ProgramResult result = SilentRun(medium, system.c_str(), "", std::string(".") + family.objectId);
    ASSERT_EQ(result.status, kExitInstalled) << result.standardError;
    const std::u16string queue = W((system + (family.pcl6 ? " PCL6" : " PS")).c_str());
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(queue.c_str()), &printer, &access));
    {
        ProductData::ResetMappingsForTesting();
        ProductData product(printer, CZString(), ProductData::ModelTypeQueueModel, CZString());
        ASSERT_TRUE(product.IsValidated()) << "the queue's model is not in its driver's product cabinet";
        EXPECT_EQ(kqtest::N(product.GetPrinterProductUniqueId().c_str()), family.productId);
        EXPECT_EQ(kqtest::N(product.GetModelName().c_str()), family.model);
        QueueFacts facts(product);
        ProductStringLoader strings(facts);
        DeviceInterface device(queue.c_str(), u"127.0.0.1", printer, DeviceInterface::BIDI_NONE, 0, &product, nullptr,
                               u"public", u"");
        DataModelManager manager(DataModelIds::DM_MODE_DOCUMENT, PrintDriver::GetZelorDriverDataFilePath(), strings,
                                 nullptr, false, false);
        std::vector<DataSource*> sources = {&device};
        manager.PopulateFromSourceData(sources, true);
        ICapabilitiesIntegrator& capabilities = manager.GetCapabilitiesManager();
        for (const auto& [path, supported] : rows) {
            std::string joined;
            FeatureIdWithContext feature;
            bool held = true;  // each member among its collection's supported features
            for (const std::string& keyword : path) {
                joined += (joined.empty() ? "" : "/") + keyword;
                const FeatureId member{CZString(W(keyword.c_str()).c_str())};
                held = held && capabilities.GetSupportedFeatures(feature).IsFeatureIdInSet(member);
                feature.PushFeature(member);
            }
            SCOPED_TRACE(joined);
            EXPECT_TRUE(held);
            if (const size_t dots = supported.find(".."); dots != std::string::npos &&
                feature.GetFeatureId().IsValidSyntax(AttributeValue::AVTE_DIMENSION)) {
                // A dimension's range, given in hundredths of a millimetre.
                const std::unique_ptr<const RangeOfDimensionCapability> range =
                    manager.GetFeatureServices().GetDimensionFeature(feature).GetRangeOfDimensionCapabilities();
                EXPECT_TRUE(range != nullptr);
                if (!range) continue;
                Dimension lower, upper;
                range->GetRangeValues(lower, upper);
                EXPECT_EQ(lower.GetValue(Dimension::HUNDREDTHS_OF_MILLIMETERS).GetIntValue(0.5),
                          std::stoi(supported.substr(0, dots)));
                EXPECT_EQ(upper.GetValue(Dimension::HUNDREDTHS_OF_MILLIMETERS).GetIntValue(0.5),
                          std::stoi(supported.substr(dots + 2)));
                continue;
            }
            if (supported.find(',') != std::string::npos &&
                feature.GetFeatureId().IsValidSyntax(AttributeValue::AVTE_INTEGER)) {
                // An integer's list of ranges (a single integer a range of
                // one): those the table gives, in its order.
                const std::unique_ptr<const RangeCapability> ranges =
                    manager.GetFeatureServices().GetIntegerFeature(feature).GetRangeCapabilities();
                EXPECT_TRUE(ranges != nullptr);
                if (!ranges) continue;
                std::vector<std::string> got, wanted;
                for (unsigned i = 0; i < ranges->GetNumberOfValues(); ++i) {
                    const RangeOfInteger range = ranges->GetRangeValueByIndex(i);
                    got.push_back(std::to_string(range.GetLowerBound()) + ".." + std::to_string(range.GetUpperBound()));
                }
                for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
                    end = supported.find(',', start);
                    std::string item = supported.substr(start, end == std::string::npos ? std::string::npos : end - start);
                    if (item.find("..") == std::string::npos) item += ".." + item;
                    wanted.push_back(item);
                }
                EXPECT_EQ(got, wanted);
                continue;
            }
            if (const size_t dots = supported.find(".."); dots != std::string::npos &&
                !feature.GetFeatureId().IsValidSyntax(AttributeValue::AVTE_INTEGER)) {
                // A range feature's: the bounds of the ranges it takes.
                int lower = 0, upper = 0;
                EXPECT_TRUE(capabilities.GetIntRange(feature, lower, upper));
                EXPECT_EQ(lower, std::stoi(supported.substr(0, dots)));
                EXPECT_EQ(upper, std::stoi(supported.substr(dots + 2)));
                continue;
            }
            if (const size_t dots = supported.find(".."); dots != std::string::npos) {
                // An integer range: the one the table gives, its controls' bounds.
                const std::unique_ptr<const RangeCapability> range =
                    manager.GetFeatureServices().GetIntegerFeature(feature).GetRangeCapabilities();
                EXPECT_TRUE(range && range->GetNumberOfValues() == 1);
                if (!range || range->GetNumberOfValues() == 0) continue;
                const RangeOfInteger bounds = range->GetLargestAndSmallestRangeValues();
                EXPECT_EQ(bounds.GetLowerBound(), std::stoi(supported.substr(0, dots)));
                EXPECT_EQ(bounds.GetUpperBound(), std::stoi(supported.substr(dots + 2)));
                continue;
            }
            if (supported == "-") continue;
            // Resolutions are no named values: the option made of them is.
            if (joined == "printer-resolution") continue;
            // The trays are those the installed options give (the rule tables),
            // and so are a line's bins.
            if (joined == "media-col/input-tray" || (family.line && joined == "output-bin")) continue;
            std::vector<ValueId> values;
            manager.GetCapabilitiesManager().GetSupportedValues(feature, values);
            std::vector<std::string> names;
            for (const ValueId& value : values) names.push_back(kqtest::N(value.GetValueName().c_str()));
            for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
                end = supported.find(',', start);
                const std::string value = supported.substr(start, end == std::string::npos ? std::string::npos : end - start);
                EXPECT_EQ(std::count(names.begin(), names.end(), value), 1) << value;
            }
        }
    }
    ClosePrinter(printer);
    ProductData::ResetMappingsForTesting();
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, FamilyQueueFromTheMedium,
                         ::testing::Values(FamilyModel{"quenta", "Zelor Velora 4500", "1.3.6.1.4.1.32473.2.45", "OBYC"},
                                           FamilyModel{"ostrel", "Zelor Ostra 7000", "1.3.6.1.4.1.32473.2.70", "DG48"},
                                           FamilyModel{"fennic", "Zelor Fenna 500", "1.3.6.1.4.1.32473.2.50", "PUKL", true},
                                           FamilyModel{"quillsp", "Zelor 433", "1.3.6.1.4.1.32473.2.43", "XALU"},
                                           FamilyModel{"caldris", "Zelor Caldra 60", "1.3.6.1.4.1.32473.2.60", "VSJG", true}),
                         [](const ::testing::TestParamInfo<FamilyModel>& info) { return info.param.productId; });

// Each swept product line's model (kqtest::SweptLineIds), installed from a
// medium that carries the line's own cabinet, the one the package ships for it.
INSTANTIATE_TEST_SUITE_P(EveryProductLine, FamilyQueueFromTheMedium, ::testing::ValuesIn(ShippedLines()),
                         [](const ::testing::TestParamInfo<FamilyModel>& info) { return "Line" + info.param.productId; });

}  // namespace

}  // namespace installer_program_test

