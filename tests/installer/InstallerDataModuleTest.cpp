/*
 * Loads the installer's data module from a prepared folder and checks what its loading settles:
 * install type, markers, chosen configuration file, message boxes, path variables, temporary
 * folders and the hidden main window. Markers, command line and configuration compete for some
 * values, and the tables fix which of them wins. Message boxes are recorded by the platform layer,
 * so the tests read caption, text and type after Load returns. Loading also has effects outside
 * the module, such as creating and wiping folders and looking for a mutex, which is why some tests
 * end one module before starting the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/wizard/InstallerWindow.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/process/WinMutex.h"
#include "platform/windows/WinUser.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/TestSupport.h"

namespace installer_data_module_test {

namespace {

using kqtest::InstallerFolder;
using kqtest::N;
using kqtest::W;

// Names are looked up with their exclamation marks, as in "!TEMPDIR!".
CZString Variable(const InstallerDataModule& module, const WCHAR* name) {
    return module.pathVariables.GetValue(CZString(name));
}

TEST(InstallerDataModuleTest, InstallTypeComesFromMarkersSwitchAndConfiguration) {
    // The rows fix the order of precedence. The command line wins over markers (row two gives 2
    // despite global.txt), global.txt wins over printonlyinstall.txt and a configured 3, and
    // printandscaninstall.txt wins over printonlyinstall.txt. The switch's value is
    // case-sensitive: "scanner_only" is ignored and the configured 3 stands. Without a section the
    // type is 0; with one, a missing or zero key gives 1.
    const struct {
        std::vector<std::string> markers;
        std::string commandLine;
        std::string configuration;
        int installType;
    } cases[] = {
        {{"global.txt", "printonlyinstall.txt"}, "", "<AdminSection><InstallType>3</InstallType></AdminSection>", 7},
        {{"global.txt", "printonlyinstall.txt"}, "/INSTALLTYPE:SCANNER_ONLY", "", 2},
        {{"printandscaninstall.txt", "printonlyinstall.txt"}, "", "", 3},
        {{"scanonlyinstall.txt"}, "/INSTALLTYPE:PRINTER_AND_SCANNER /XMLFILE:x", "", 3},
        {{}, "/INSTALLTYPE:scanner_only", "<AdminSection><InstallType>3</InstallType></AdminSection>", 3},
        {{}, "/INSTALLTYPE:VELORA_DRIVER", "", 7},
        {{}, "", "", 0},                                   // no AdminSection
        {{}, "", "<AdminSection/>", 1},                    // the key missing
        {{}, "", "<AdminSection><InstallType>0</InstallType></AdminSection>", 1},
        {{}, "", "<AdminSection><InstallType>8</InstallType></AdminSection>", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine + " / " + c.configuration);
        InstallerFolder folder;
        // Markers outrank the configuration, so a leftover from another row would decide the
        // result.
        for (const char* marker : {"global.txt", "printandscaninstall.txt", "printonlyinstall.txt", "scanonlyinstall.txt"}) {
            DeleteFileW((kqtest::kInstallerFolder + u"\\" + W(marker)).c_str());
        }
        for (const std::string& marker : c.markers) folder.Put(marker);
        folder.Configuration(c.configuration);
        // Starts false, so a true can only have been written by Load.
        bool loaded = false;
        auto module = folder.Load(c.commandLine, &loaded);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(module->installType, c.installType);
    }
}

TEST(InstallerDataModuleTest, PdlAndDownloadMarkers) {
    // The configuration asks for mode 4 in each row, so the 1 in the last row can come only from
    // download.txt. With both language markers present psonly.txt wins: PCL is refused and
    // PostScript stays, so one language is left.
    const struct {
        std::vector<std::string> markers;
        bool pclAllowed;
        bool postScriptAllowed;
        int webDownloadMode;
    } cases[] = {
        {{}, true, true, 4},
        {{"psonly.txt"}, false, true, 4},
        {{"pclonly.txt"}, true, false, 4},
        {{"psonly.txt", "pclonly.txt"}, false, true, 4},  // only PCL goes
        {{"download.txt"}, true, true, 1},
    };
    for (const auto& c : cases) {
        InstallerFolder folder;
        for (const char* marker : {"psonly.txt", "pclonly.txt", "download.txt"}) {
            DeleteFileW((kqtest::kInstallerFolder + u"\\" + W(marker)).c_str());
        }
        for (const std::string& marker : c.markers) folder.Put(marker);
        folder.Configuration("<AdminSection><WebDownload>4</WebDownload></AdminSection>");
        auto module = folder.Load();
        EXPECT_EQ(module->pclAllowed, c.pclAllowed) << c.markers.size();
        EXPECT_EQ(module->postScriptAllowed, c.postScriptAllowed) << c.markers.size();
        EXPECT_EQ(module->webDownloadMode, c.webDownloadMode) << c.markers.size();
    }
}

TEST(InstallerDataModuleTest, ChoosesTheConfigurationFile) {
    InstallerFolder folder;
    folder.Configuration("");
    // Both extra files exist, so a fallback to the usual name in the table below comes from
    // reading the command line, except where the row names a missing file.
    folder.Put("other.xml", "<Other/>");
    folder.Put("my file.xml", "<Other/>");
    // The first switch wins, and its value ends at a blank: "my file.xml" is read as "my", which
    // is no file in the folder, so the usual configuration is used. An empty value and a switch in
    // lower case fall back the same way.
    const struct {
        std::string commandLine;
        const WCHAR* file;
    } cases[] = {
        {"/XMLFILE:other.xml", u"other.xml"},
        {"/INSTALLTYPE:PRINTER_ONLY /XMLFILE:other.xml /XMLFILE:my", u"other.xml"},
        {"/XMLFILE:my file.xml", u"ZDriverInstaller.xml"},  // cut at the blank
        {"/XMLFILE:missing.xml", u"ZDriverInstaller.xml"},
        {"/XMLFILE:", u"ZDriverInstaller.xml"},
        {"/xmlfile:other.xml", u"ZDriverInstaller.xml"},
    };
    for (const auto& c : cases) {
        auto module = folder.Load(c.commandLine);
        EXPECT_EQ(module->configurationFile.Compare(c.file), 0)
            << c.commandLine << " -> " << N(module->configurationFile.c_str());
    }
}

TEST(InstallerDataModuleTest, ReadsKeysFirstInDocumentOrderAtAnyDepth) {
    InstallerFolder folder;
    // Four LaunchExecutable blocks are written and two survive: the first is switched off and the
    // second has a blank path. Enabled 2 counts as on, and the block inside Nested is found like
    // the others, in document order.
    folder.Configuration(
        "<AdminSection><Group><InstallType> 3</InstallType></Group><InstallType>2</InstallType>"
        "<SilentInstall><Enabled>yes</Enabled><DeviceIPOrDNS>10.0.0.9</DeviceIPOrDNS></SilentInstall>"
        "<LaunchExecutable><Enabled>0</Enabled><Path>C:\\off.exe</Path></LaunchExecutable>"
        "<LaunchExecutable><Enabled>1</Enabled><Path>  </Path></LaunchExecutable>"
        "<LaunchExecutable><Enabled>1</Enabled><Path>!INSTALLERDIR!\\a.exe</Path><Time>4</Time>"
        "<Wait>2</Wait><Status>1</Status><Params>-x</Params></LaunchExecutable>"
        "<Nested><LaunchExecutable><Enabled>2</Enabled><Path>b.exe</Path></LaunchExecutable></Nested>"
        "</AdminSection><CoreSection><SupportedPrintOSList>Win7_64</SupportedPrintOSList></CoreSection>");
    auto module = folder.Load();
    EXPECT_EQ(module->installType, 3) << "the nested key comes first and ' 3' reads 3";
    EXPECT_FALSE(module->silentInstall) << "yes reads false";
    ASSERT_EQ(module->launchExecutables.size(), 2u);
    const LaunchExecutableEntry& first = module->launchExecutables[0];
    // The path variable stays unexpanded in the loaded entry.
    EXPECT_EQ(first.path.Compare(u"!INSTALLERDIR!\\a.exe"), 0);
    EXPECT_EQ(first.params.Compare(u"-x"), 0);
    // Time, Wait and Status become stage, waitMode and condition, so the three distinct numbers 4,
    // 2 and 1 show that none is swapped.
    EXPECT_EQ(first.stage, 4);
    EXPECT_EQ(first.waitMode, 2);
    EXPECT_EQ(first.condition, 1);
    EXPECT_EQ(module->launchExecutables[1].path.Compare(u"b.exe"), 0);
    EXPECT_EQ(module->supportedPrintOSList.Compare(u"Win7_64"), 0);

    // Silent mode needs both a true switch and an address that is not blank; either one alone
    // leaves it off.
    const struct {
        const char* silent;
        bool on;
    } silent[] = {
        {"<Enabled> 1</Enabled><DeviceIPOrDNS>10.0.0.9</DeviceIPOrDNS>", true},
        {"<Enabled>1</Enabled><DeviceIPOrDNS>  </DeviceIPOrDNS>", false},
        {"<Enabled>1</Enabled>", false},
        {"<Enabled>0</Enabled><DeviceIPOrDNS>10.0.0.9</DeviceIPOrDNS>", false},
    };
    for (const auto& c : silent) {
        folder.Configuration(std::string("<AdminSection><SilentInstall>") + c.silent + "</SilentInstall></AdminSection>");
        EXPECT_EQ(folder.Load()->silentInstall, c.on) << c.silent;
    }
}

TEST(InstallerDataModuleTest, ConfigurationFailuresShowTheirBoxes) {
    const std::string parseText =
        "The installer could not parse the ZDriverInstaller.xml file.\r\nPlease verify that this file exists "
        "under the installer32 and/or installer64 folder.";
    // A missing file, an element left open and an empty file end in the same box, because the text
    // speaks of parsing and of the file's existence together.
    const struct {
        const char* content;  // null: no file
        std::string caption;
        std::string text;
    } cases[] = {
        {nullptr, "Error", parseText},
        {"<Installer><AdminSection>", "Error", parseText},
        {"", "Error", parseText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content != nullptr ? c.content : "(missing)");
        InstallerFolder folder;
        DeleteFileW((kqtest::kInstallerFolder + u"\\ZDriverInstaller.xml").c_str());
        // The raw content is put in place directly. Configuration would not do for the empty case:
        // its empty text makes a file that loads elsewhere in these tests.
        if (c.content != nullptr) folder.Put("ZDriverInstaller.xml", c.content);
        // Starts true, so the expected false must have been written by Load.
        bool loaded = true;
        folder.Load("", &loaded);
        EXPECT_FALSE(loaded);
        const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, W(c.caption.c_str()));
        EXPECT_EQ(boxes[0].text, W(c.text.c_str()));
        EXPECT_EQ(boxes[0].owner, nullptr);
        // The mask picks the icon bits, leaving buttons and modality out of the comparison.
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
}

TEST(InstallerDataModuleTest, AMissingXmlComponentShowsItsBoxOtherCreationFailuresNone) {
    InstallerFolder folder;
    folder.Configuration("");
    // Makes the next load fail to create its XML parser with the given error. ERROR_NO_TOKEN is
    // the one treated as a missing component and explained to the user; the out-of-memory case
    // below fails without a box.
    InstallerDataModule::FailParserCreationForTesting(ERROR_NO_TOKEN);
    bool loaded = true;
    folder.Load("", &loaded);
    EXPECT_FALSE(loaded);
    std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Error");
    // Position 0 means that the text begins this way; what follows is not compared.
    EXPECT_EQ(boxes[0].text.find(u"The Zelor Installer requires MSXML version 3 or later to run properly.\r\n"
                                 u"These libraries are available from "),
              0u);

    // Records pile up over loads, so the first box must go before the silent failure can be told
    // apart.
    PlatformResetMessageBoxes();
    InstallerDataModule::FailParserCreationForTesting(ERROR_OUTOFMEMORY);
    folder.Load("", &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
    // The flag is still false from the failed load, so this also shows that Load sets it on
    // success.
    folder.Load("", &loaded);
    EXPECT_TRUE(loaded) << "the injected failure holds for one load";
}

TEST(InstallerDataModuleTest, TheAdminDialogBoxIsShownWhileLoading) {
    InstallerFolder folder;
    folder.Configuration(
        "<AdminSection><AdminDialog>1</AdminDialog><AdminDialogCaption>Admin</AdminDialogCaption>"
        "<AdminDialogMessage>Read this first</AdminDialogMessage></AdminSection>");
    folder.Load();
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Admin");
    EXPECT_EQ(boxes[0].text, u"Read this first");
    // The full type is compared here, so the topmost flag is part of the expectation.
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION | MB_TOPMOST));
}

TEST(InstallerDataModuleTest, DefinesThePathVariablesAndTemporaryFolders) {
    InstallerFolder folder;
    folder.Configuration("<CoreSection><DirectoryLevel>1</DirectoryLevel></CoreSection>");
    auto module = folder.Load();
    const CZString installerDir = Variable(*module, u"!INSTALLERDIR!");
    ASSERT_FALSE(installerDir.IsEmpty());
    // Without a closing backslash, paths can be formed by appending "\\name" to the variable.
    EXPECT_NE(installerDir[installerDir.GetLength() - 1], u'\\');
    EXPECT_EQ(Variable(*module, u"!COMMDLLNAME!").Compare(u"kqcoms.dll"), 0);
    EXPECT_EQ(Variable(*module, u"!UTILDLLNAME!").Compare(u"kqutil.dll"), 0);
    EXPECT_EQ(Variable(*module, u"!TEXTRESDLLNAME!").Compare(u"kqtxt.dll"), 0);
    EXPECT_EQ(Variable(*module, u"!OSBITS!").Compare(u"64"), 0);
    EXPECT_EQ(Variable(*module, u"!WINDOWSDIR!").CompareNoCase(u"C:\\Windows"), 0);
    for (const WCHAR* name : {u"!SYSTEMDIR!", u"!PROGRAMDIR!", u"!TEMPDIR!", u"!INSTALLERTEMPDIR!", u"!INSTALLERHTMLDIR!"}) {
        const CZString value = Variable(*module, name);
        const DWORD attributes = GetFileAttributesW(value.c_str());
        // The check for INVALID_FILE_ATTRIBUTES has to come first: that value has all bits set, so
        // the directory bit alone would accept a path that does not exist.
        EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) << N(name);
    }
    EXPECT_EQ(Variable(*module, u"!INSTALLERTEMPDIR!").Compare(Variable(*module, u"!TEMPDIR!") + u"\\Zelor\\Installer2"), 0);
    EXPECT_EQ(Variable(*module, u"!INSTALLERHTMLDIR!").Compare(Variable(*module, u"!INSTALLERTEMPDIR!") + u"\\HTML"), 0);
    // One level up means the installer's folder without its last part.
    EXPECT_EQ(Variable(*module, u"!CDROOT!").Compare(installerDir.Left(installerDir.ReverseFind(u'\\'))), 0);

    // !CDROOT! by DirectoryLevel: 0, 2 and more than the folders.
    const int folders = [&] {
        // Each backslash allows one step up, so the count gives the deepest level that still
        // leaves a text; the third level tested below goes beyond it.
        int count = 0;
        for (int i = 0; i < installerDir.GetLength(); ++i) count += installerDir[i] == u'\\';
        return count;
    }();
    for (int level : {0, 2, folders + 3}) {
        folder.Configuration("<CoreSection><DirectoryLevel>" + std::to_string(level) + "</DirectoryLevel></CoreSection>");
        CZString expected = installerDir;
        // Follows the same climb by hand. From "C:\\a\\b", level 2 gives "C:"; a third step finds
        // no backslash and empties the text, and the loop stops there.
        for (int i = 0; i < level && !expected.IsEmpty(); ++i) {
            const int slash = expected.ReverseFind(u'\\');
            expected = slash >= 0 ? expected.Left(slash) : CZString();
        }
        auto leveled = folder.Load();
        EXPECT_EQ(Variable(*leveled, u"!CDROOT!").Compare(expected), 0) << level;
        if (level > folders) {
            EXPECT_TRUE(Variable(*leveled, u"!CDROOT!").IsEmpty());
        }
    }
}

TEST(InstallerDataModuleTest, ATemporaryPathEqualToTheWindowsFolderGetsItsTempFolder) {
    // The comparison ignores case and a closing backslash, so "c:\\windows" counts as the Windows
    // folder and gets TEMP below it. Another path just loses its closing backslash.
    const struct {
        const WCHAR* temporary;
        const WCHAR* folder;
    } cases[] = {
        {u"C:\\Windows\\", u"C:\\Windows\\TEMP"},
        {u"c:\\windows", u"C:\\Windows\\TEMP"},
        {u"C:\\Users\\u\\AppData\\Local\\Temp\\", u"C:\\Users\\u\\AppData\\Local\\Temp"},
    };
    for (const auto& c : cases) {
        const CZString folder = InstallerDataModule::TemporaryFolderFor(CZString(c.temporary), CZString(u"C:\\Windows\\"));
        EXPECT_EQ(folder.Compare(c.folder), 0) << N(c.temporary) << " -> " << N(folder.c_str());
    }
    // TemporaryFolderFor has a side effect beyond its result: the TEMP folder it names must exist
    // afterwards.
    const DWORD attributes = GetFileAttributesW(u"C:\\Windows\\TEMP");
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) << "created";
}

TEST(InstallerDataModuleTest, OnlyTheOnlyInstanceWipesTheTemporaryFolders) {
    InstallerFolder folder;
    folder.Configuration("");
    CZString leftover;
    {
        // The module ends with this block, so it does not count as a running instance in the steps
        // that follow.
        auto first = folder.Load();
        EXPECT_TRUE(first->onlyInstance);
        leftover = Variable(*first, u"!INSTALLERHTMLDIR!") + u"\\old.htm";
    }
    kqtest::PutFile(leftover.c_str(), "old");
    {
        // Holding a mutex of this name makes the next load believe that another installer is
        // running.
        HANDLE other = CreateMutexW(nullptr, TRUE, u"ZDRIVERINSTALLER_MUTEX");
        ASSERT_NE(other, nullptr);
        auto second = folder.Load();
        EXPECT_FALSE(second->onlyInstance);
        EXPECT_EQ(kqtest::GetFile(leftover.c_str()), "old") << "another instance's files stay";
        // Ended explicitly, so the next check covers its destruction as well as its start.
        second.reset();
        EXPECT_EQ(kqtest::GetFile(leftover.c_str()), "old");
        ReleaseMutex(other);
        // A named mutex lasts until its last handle is closed. Were this one left open, the third
        // load would not be the only instance and the old file would stay.
        CloseHandle(other);
    }
    auto third = folder.Load();
    EXPECT_TRUE(third->onlyInstance);
    EXPECT_EQ(GetFileAttributesW(leftover.c_str()), INVALID_FILE_ATTRIBUTES) << "wiped at the start";
}

TEST(InstallerDataModuleTest, TheHiddenMainWindowAnswersTheDownloadNotice) {
    InstallerFolder folder;
    folder.Configuration("");
    auto module = folder.Load();
    ASSERT_NE(module->mainWindow, nullptr);
    EXPECT_EQ(FindWindowW(kInstallerWindowClass, nullptr), module->mainWindow);
    EXPECT_FALSE(IsWindowVisible(module->mainWindow));
    // The window answers the first message with 1 and the second with 0.
    EXPECT_EQ(SendMessageW(module->mainWindow, WM_APP + 201, 40, 0), 1);
    EXPECT_EQ(SendMessageW(module->mainWindow, WM_APP + 202, 40, 0), 0);
    // The default procedure would store the title and return TRUE. The 0 here and the empty title
    // below show that the window's own procedure keeps such messages to itself.
    EXPECT_EQ(SendMessageW(module->mainWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"x")), 0)
        << "not passed to the default procedure";
    WCHAR title[8] = {};
    EXPECT_EQ(GetWindowTextW(module->mainWindow, title, 8), 0);
}

}  // namespace

}  // namespace installer_data_module_test
