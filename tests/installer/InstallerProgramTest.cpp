// ZDriverInstaller run as a child process from a medium on drive D:.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/PlatformRecords.h"
#include "platform/WinFile.h"
#include "platform/WinMutex.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestSupport.h"

namespace {

using kqtest::InstallerFolder;
using kqtest::W;

// The program linked into the medium under name; the run from there.
kqtest::ProgramRun FromMedium(const InstallerFolder&, const std::string& name = "ZDriverInstaller.exe",
                              std::vector<std::string> arguments = {}) {
    const std::string linked = kqtest::LinuxPath(kqtest::kInstallerFolder + u"\\" + W(name.c_str()));
    std::error_code ignored;
    std::filesystem::remove(linked, ignored);
    std::filesystem::create_hard_link(KQ_ZDRIVERINSTALLER, linked, ignored);
    if (ignored) std::filesystem::copy_file(KQ_ZDRIVERINSTALLER, linked);
    return kqtest::ProgramRun(linked)
        .Arguments(std::move(arguments))
        .Folder(kqtest::MachineRoot())
        .Setting("KQ_SCREENSHOT_NAME", "ZDriverInstaller");
}

std::string EverySystem() {
    return std::string("<CoreSection><SupportedPrintOSList>") + kqtest::kEverySystem + "</SupportedPrintOSList></CoreSection>";
}

std::vector<std::vector<std::u16string>> Boxes() { return PlatformReadRecords("message-boxes"); }

CZString InstallerTemporaryFolder() {
    WCHAR path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, path);
    CZString folder(path);
    folder.TrimRight(u'\\');
    return folder + u"\\Zelor\\Installer2";
}

TEST(InstallerProgramTest, EndsWithZeroWithoutOrWithABrokenConfiguration) {
    InstallerFolder folder;
    for (const char* content : {static_cast<const char*>(nullptr), "<Installer><Admin"}) {
        SCOPED_TRACE(content != nullptr ? content : "(missing)");
        std::filesystem::remove(kqtest::MachineRoot() + "/records/message-boxes");
        if (content != nullptr) folder.Put("ZDriverInstaller.xml", content);
        const kqtest::ProgramResult result = FromMedium(folder).Run();
        ASSERT_FALSE(result.timedOut) << result.standardError;
        EXPECT_EQ(result.status, 0) << result.standardError;
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0][0], u"Error");
        EXPECT_EQ(boxes[0][1].find(u"The installer could not parse the ZDriverInstaller.xml file."), 0u);
    }
    // With the medium's language table the box takes its texts.
    kqtest::PutFile(u"D:\\Windows Utilities\\LanguageFiles\\en-us\\kqtxt.dll",
                    "11024\tInstaller failure\n40953\tCannot read %s.\n");
    std::filesystem::remove(kqtest::MachineRoot() + "/records/message-boxes");
    EXPECT_EQ(FromMedium(folder).Run().status, 0);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0][0], u"Installer failure");
    EXPECT_EQ(boxes[0][1], u"Cannot read ZDriverInstaller.xml.");
}

TEST(InstallerProgramTest, ShowsTheAdminBoxAndReadsTheXmlOfItsOwnName) {
    InstallerFolder folder;
    folder.Configuration(
        "<AdminSection><AdminDialog>1</AdminDialog><AdminDialogCaption>Admin</AdminDialogCaption>"
        "<AdminDialogMessage>Default file</AdminDialogMessage></AdminSection>" + EverySystem());
    folder.Put("Other.xml",
               "<Installer><AdminSection><AdminDialog>1</AdminDialog><AdminDialogCaption>Other</AdminDialogCaption>"
               "<AdminDialogMessage>Own name</AdminDialogMessage></AdminSection>" + EverySystem() + "</Installer>");
    EXPECT_EQ(FromMedium(folder).Run().status, 0);
    EXPECT_EQ(FromMedium(folder, "Other.exe").Run().status, 0);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0][0], u"Admin");
    EXPECT_EQ(boxes[0][1], u"Default file");
    EXPECT_EQ(boxes[1][0], u"Other");
    EXPECT_EQ(boxes[1][1], u"Own name");
    EXPECT_EQ(GetFileAttributesW(InstallerTemporaryFolder().c_str()), INVALID_FILE_ATTRIBUTES)
        << "the instance that ran the wizard removes its folder";
}

TEST(InstallerProgramTest, ASecondInstanceEndsAtOnceAndLeavesTheFirstsFolders) {
    InstallerFolder folder;
    folder.Configuration(
        "<AdminSection><AdminDialog>1</AdminDialog><AdminDialogCaption>Admin</AdminDialogCaption>"
        "<AdminDialogMessage>Second</AdminDialogMessage></AdminSection>");
    HANDLE first = CreateMutexW(nullptr, TRUE, u"ZDRIVERINSTALLER_MUTEX");
    ASSERT_NE(first, nullptr);
    const CZString package = InstallerTemporaryFolder() + u"\\HTML\\status.htm";
    kqtest::PutFile(package.c_str(), "the first's report");
    const kqtest::ProgramResult result = FromMedium(folder).Run();
    EXPECT_EQ(result.status, 0) << result.standardError;
    EXPECT_EQ(kqtest::GetFile(package.c_str()), "the first's report");
    EXPECT_EQ(Boxes().size(), 1u) << "the configuration is loaded, its box shown";
    ReleaseMutex(first);
    CloseHandle(first);
}

}  // namespace
