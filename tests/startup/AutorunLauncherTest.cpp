// The autorun launcher: which program a medium's files, its "autorun.inf"
// and the running Windows make it start, and its exit status; in process
// on the launcher's objects and as the real program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "autorun/AutorunLauncher.h"
#include "platform/system/PlatformRecords.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinLibrary.h"
#include "platform/network/WinSock.h"
#include "platform/process/WinThread.h"
#include "platform/files/WinVersion.h"
#include "tests/support/Medium.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestSupport.h"

namespace autorun_launcher_test {

namespace {

using kqtest::W;

// The systems of the table, as KQ_WINDOWS_VERSION names them.
constexpr char kWindows7x64[] = "6.1.7601 x64";
constexpr char kVistaX64[] = "6.0.6002 x64";
constexpr char kXpX86[] = "5.1.2600 x86";
constexpr char kNt4[] = "4.0.1381 x86";
constexpr char kWindows98[] = "4.10.2222 9x";

// The variable is set first and the version reset after it, so that the next version query meets
// the new string. Nothing here puts an old value back: the choice holds until the next call, so a
// test that depends on the system calls this itself.
void UseWindows(const char* version) {
    setenv("KQ_WINDOWS_VERSION", version, 1);
    PlatformResetWindowsVersion();
}

// The programs the recorder copies stood for, by their medium path below D:\.
std::vector<std::u16string> StartedPrograms() {
    // The records are read afresh on each call, so the list can grow while started copies are
    // still writing theirs.
    std::vector<std::u16string> started;
    for (const auto& line : PlatformReadRecords("programs")) {
        // The path is the first field, so a line without fields is passed over before line[0] is
        // read.
        if (line.empty()) continue;
        const std::u16string& path = line[0];
        started.push_back(path.rfind(u"D:\\", 0) == 0 ? path.substr(3) : path);
    }
    return started;
}

// Waits (at most 10 s) for count programs to have recorded their start.
std::vector<std::u16string> WaitForStarted(size_t count) {
    // Polls every 20 ms and stops as soon as count is reached. After the time limit it returns
    // whatever is there, so callers check the size before they index the result.
    for (int waited = 0; waited < 10000 && StartedPrograms().size() < count; waited += 20) Sleep(20);
    return StartedPrograms();
}

struct LaunchCase {
    const char* name;
    const char* windows;
    // False removes "autorun.inf" from the medium before the launch.
    bool autorun;
    std::vector<std::u16string> files;  // recorder copies on the medium
    // In the table 33 goes with a program opened while "autorun.inf" is present, 1 with one
    // started without it, and -1 with nothing found.
    int status;
    std::u16string started;  // empty: nothing
};

// Both prefixes end in a backslash, so a program name can be appended directly.
const std::u16string k64 = u"Windows Utilities\\Installer64\\";
const std::u16string k32 = u"Windows Utilities\\Installer32\\";

TEST(AutorunLauncherTest, StartsWhatTheMediumAndTheSystemAskFor) {
    // Several rows put more than one candidate on the medium, so that the expected name proves the
    // order of choice. With "autorun.inf" Install.exe wins over Orchelan.exe; without it
    // Orchelan.exe is started although Install.exe lies beside it.
    const std::vector<LaunchCase> cases = {
        {"menu before the manager and the relay installer", kWindows7x64, true,
         {k64 + u"Install.exe", k64 + u"Orchelan.exe", k64 + u"ZWRDriverInstaller.exe"}, 33, k64 + u"Install.exe"},
        {"menu for the driver installer", kVistaX64, true,
         {k64 + u"Install.exe", k64 + u"ZDriverInstaller.exe"}, 33, k64 + u"Install.exe"},
        {"the relay installer opened itself", kWindows7x64, true, {k64 + u"ZWRDriverInstaller.exe"}, 33,
         k64 + u"ZWRDriverInstaller.exe"},
        {"the support installer is never opened with autorun.inf", kWindows7x64, true,
         {u"ZSV64\\ZSVInstaller.exe"}, -1, u""},
        {"the support installer started without autorun.inf", kWindows7x64, false, {u"ZSV64\\ZSVInstaller.exe"}, 1,
         u"ZSV64\\ZSVInstaller.exe"},
        {"the manager started before the driver installer", kWindows7x64, false,
         {k64 + u"Install.exe", k64 + u"Orchelan.exe", k64 + u"ZDriverInstaller.exe"}, 1, k64 + u"Orchelan.exe"},
        {"the driver installer started", kVistaX64, false, {k64 + u"ZDriverInstaller.exe", k64 + u"ZWRDriverInstaller.exe"},
         1, k64 + u"ZDriverInstaller.exe"},
        {"64-bit Windows probes only the 64-bit folders", kWindows7x64, false,
         {k32 + u"Orchelan.exe", u"ZSV32\\ZSVInstaller.exe"}, -1, u""},
        {"32-bit Windows probes only the 32-bit folders", kXpX86, true,
         {k64 + u"Orchelan.exe", k64 + u"Install.exe"}, -1, u""},
        {"32-bit Windows opens the 32-bit menu", kXpX86, true, {k32 + u"Orchelan.exe", k32 + u"Install.exe"}, 33,
         k32 + u"Install.exe"},
        {"Windows NT 4", kNt4, false, {k32 + u"ZWRDriverInstaller.exe"}, 1, k32 + u"ZWRDriverInstaller.exe"},
        {"Windows 98", kWindows98, false, {u"ZSV32\\ZSVInstaller.exe"}, 1, u"ZSV32\\ZSVInstaller.exe"},
        {"nothing on the medium", kWindows7x64, true, {}, -1, u""},
    };
    for (const LaunchCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from an empty drive and an empty record. Files left by the case before
        // could be found by the launcher, and its record would break the count of one below.
        // Removing something that does not exist is no error here.
        std::filesystem::remove_all(kqtest::MachineRoot() + "/drive_d");
        std::filesystem::remove(kqtest::MachineRoot() + "/records/programs");
        const kqtest::Medium medium("startup");
        if (!test.autorun) medium.Drop(u"autorun.inf");
        for (const std::u16string& file : test.files) medium.Link(KQ_RECORDER, file);
        UseWindows(test.windows);
        ASSERT_TRUE(SetCurrentDirectoryW(u"D:\\"));
        EXPECT_EQ(LaunchFromCurrentFolder(), test.status);
        if (test.started.empty()) {
            // That nothing starts cannot be waited for; the pause gives a wrongly started copy
            // time to leave its record.
            Sleep(100);
            EXPECT_TRUE(StartedPrograms().empty());
        } else {
            // The copy records its start from its own process, which may happen after the launcher
            // has returned, hence the wait.
            const auto started = WaitForStarted(1);
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0], test.started) << kqtest::N(started[0].c_str());
        }
    }
}

TEST(AutorunLauncherTest, ADirectStartWaitsForTheInstallerAndAFileThatCannotStartGivesZero) {
    const kqtest::Medium medium("startup");
    medium.Drop(u"autorun.inf");
    medium.Link(KQ_RECORDER, u"ZSV64\\ZSVInstaller.exe");
    // The started copy inherits the delay from the environment. A launcher that did not wait would
    // return well before the 300 ms are over.
    setenv("KQ_RECORDER_DELAY_MS", "300", 1);
    UseWindows(kWindows7x64);
    ASSERT_TRUE(SetCurrentDirectoryW(u"D:\\"));
    EXPECT_EQ(LaunchFromCurrentFolder(), 1);
    unsetenv("KQ_RECORDER_DELAY_MS");
    // Read without WaitForStarted on purpose: the record has to be there at the moment the
    // launcher returns.
    EXPECT_EQ(StartedPrograms().size(), 1u) << "the installer had ended before the launcher went on";

    // ZSVInstaller.exe is still on the medium. The launcher picks the broken Orchelan.exe, gives 0
    // and does not fall back to the installer, so the count below is still the one start from
    // before.
    medium.Put(k64 + u"Orchelan.exe", "not a program");
    EXPECT_EQ(LaunchFromCurrentFolder(), 0);
    EXPECT_EQ(StartedPrograms().size(), 1u);
}

TEST(AutorunLauncherTest, ReportsTheNativeArchitecture) {
    for (const char* windows : {kWindows7x64, kVistaX64}) {
        UseWindows(windows);
        EXPECT_TRUE(Is64BitWindows()) << windows;
    }
    for (const char* windows : {kXpX86, kNt4, kWindows98}) {
        UseWindows(windows);
        EXPECT_FALSE(Is64BitWindows()) << windows;
    }
    // Without the native call in "kernel32.dll", GetSystemInfo answers.
    UseWindows(kWindows7x64);
    // The loop above left Windows 98 selected, so the 64-bit system is chosen again first. Hiding
    // the entry affects later calls too, so it is shown again below; EXPECT_TRUE does not leave
    // the function, so that line is reached even after a failure.
    PlatformHideBuiltInEntry("GetNativeSystemInfo", true);
    EXPECT_TRUE(Is64BitWindows());
    PlatformHideBuiltInEntry("GetNativeSystemInfo", false);
}

// The real program, started on the medium's root by its autorun entry or
// from a shortcut elsewhere.
TEST(AutorunLauncherTest, TheProgramEndsWithTheLaunchResult) {
    const kqtest::Medium medium("startup");
    const std::string setup = medium.Link(KQ_SETUP, u"Setup.exe");
    medium.Link(KQ_RECORDER, k64 + u"Install.exe");
    medium.Link(KQ_RECORDER, k64 + u"Orchelan.exe");
    const std::string root = kqtest::LinuxPath(u"D:\\");
    // The child gets its Windows version as a setting of its own run; UseWindows plays no part in
    // this test.
    const kqtest::ProgramResult opened =
        kqtest::ProgramRun(setup).Folder(root).Setting("KQ_WINDOWS_VERSION", kVistaX64).Run();
    EXPECT_EQ(opened.status, 33) << opened.standardError;
    const auto started = WaitForStarted(1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], k64 + u"Install.exe");

    const kqtest::ProgramResult elsewhere =
        kqtest::ProgramRun(setup).Folder(kqtest::MachineRoot()).Setting("KQ_WINDOWS_VERSION", kVistaX64).Run();
    // An exit status keeps only the low 8 bits, so -1 arrives as 255.
    EXPECT_EQ(elsewhere.status, 255) << "-1: nothing found from another working folder";
    EXPECT_NE(elsewhere.standardError.find(
                  "Setup: this folder holds no installer for this computer (\"Windows Utilities\\Installer64\")."),
              std::string::npos)
        << elsewhere.standardError;
    EXPECT_EQ(elsewhere.standardError.find(kqtest::MachineRoot()), std::string::npos) << "no host path";
    // The same root that gave 33 above: only Installer64 is filled, and Windows 98 looks in the
    // 32-bit folders. The count of one at the end covers all three runs, so neither of the last
    // two started a program.
    const kqtest::ProgramResult thirtyTwo =
        kqtest::ProgramRun(setup).Folder(root).Setting("KQ_WINDOWS_VERSION", kWindows98).Run();
    EXPECT_EQ(thirtyTwo.status, 255) << "the 32-bit folders are empty";
    EXPECT_EQ(StartedPrograms().size(), 1u);
}

}  // namespace

}  // namespace autorun_launcher_test
