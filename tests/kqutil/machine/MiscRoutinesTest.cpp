#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "utilities/utilitiesdll/machine/MiscRoutines.h"
#include "tests/support/TestSupport.h"
#include "platform/system/MachineRoot.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"
#include "platform/process/WinProcess.h"
#include "platform/windows/WinUser.h"
#include "platform/gdi/WinUserDraw.h"

namespace misc_routines_test {

namespace {

std::string LinuxPath(const CZString& windowsPath) {
    std::string path;
    EXPECT_TRUE(PlatformWindowsPathToLinux(windowsPath.c_str(), path));
    return path;
}

void PutText(const CZString& name, const std::string& text) {
    std::ofstream(LinuxPath(name), std::ios::binary | std::ios::trunc) << text;
}

std::string GetText(const CZString& name) {
    std::ifstream in(LinuxPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const CZString& name) {
    return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void SetLastWrite(const CZString& name, ULONGLONG time) {
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME stamp = {static_cast<DWORD>(time & 0xFFFFFFFFu), static_cast<DWORD>(time >> 32)};
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &stamp));
    CloseHandle(file);
}

class MiscRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateDirectoryW(m_root.c_str(), nullptr)); }
    CZString In(const char* name) const { return m_root + u"\\" + CZString(name); }
    void MakeFolder(const char* name) { ASSERT_TRUE(CreateDirectoryW(In(name).c_str(), nullptr)); }

    MiscRoutines m_routines;
    CZString m_root{u"C:\\routines"};
};

TEST_F(MiscRoutinesTest, VersionStringsConvertAndCompare) {
    struct Conversion {
        const WCHAR* text;
        bool valid;
        ULONGLONG version;
    };
    const Conversion conversions[] = {
        {u"5.167.12.0", true, (5ull << 48) | (167ull << 32) | (12ull << 16)},
        {u"1.2", true, (1ull << 48) | (2ull << 32)},
        {u"7", true, 7ull << 48},
        {u"1.2.3.4.5", false, 0},
        {u"", false, 0},
        {u"  ", false, 0},
    };
    for (const Conversion& c : conversions) {
        SCOPED_TRACE(kqtest::N(c.text));
        ULONGLONG version = 99;
        EXPECT_EQ(m_routines.GetULLVersionFromStringVersion(c.text, version), c.valid);
        EXPECT_EQ(version, c.version);
    }
    struct Comparison {
        const WCHAR* first;
        const WCHAR* second;
        MiscRoutines::VersionEnum result;
    };
    const Comparison comparisons[] = {
        {u"1.0", u"1.0.0.0", MiscRoutines::VersionEqual},
        {u"2.0.0.1", u"1.0.0.5", MiscRoutines::VersionFirstNewer},
        {u"1.0.0.5", u"1.0.1", MiscRoutines::VersionSecondNewer},
        {u"", u"1.0", MiscRoutines::VersionInvalid},
        {u"1.0", u"1.2.3.4.5", MiscRoutines::VersionInvalid},
    };
    for (const Comparison& c : comparisons) {
        SCOPED_TRACE(kqtest::N(c.first) + " vs " + kqtest::N(c.second));
        EXPECT_EQ(m_routines.CompareFileVersionStrings(c.first, c.second), c.result);
    }
}

TEST_F(MiscRoutinesTest, CopyFollowsTheOverwritePolicyOnLastWriteTimes) {
    const ULONGLONG base = 132000000000000000ull;
    const ULONGLONG second = 10000000ull;
    struct Case {
        const char* what;
        MiscRoutines::OverwriteFilesEnum mode;
        bool targetExists;
        ULONGLONG targetTime;
        bool copied;
    };
    const Case cases[] = {
        {"always, equal", MiscRoutines::OverwriteAlways, true, base, true},
        {"never, existing", MiscRoutines::OverwriteNever, true, base - second, false},
        {"never, missing", MiscRoutines::OverwriteNever, false, 0, true},
        {"if newer, equal", MiscRoutines::OverwriteIfNewer, true, base, false},
        {"if newer, source newer", MiscRoutines::OverwriteIfNewer, true, base - second, true},
        {"if newer, missing", MiscRoutines::OverwriteIfNewer, false, 0, true},
        {"newer or same, equal", MiscRoutines::OverwriteIfNewerOrSame, true, base, true},
        {"newer or same, target newer", MiscRoutines::OverwriteIfNewerOrSame, true, base + second, false},
    };
    const CZString source = In("source.txt");
    const CZString target = In("target.txt");
    PutText(source, "source");
    SetLastWrite(source, base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(target.c_str());
        if (c.targetExists) {
            PutText(target, "target");
            SetLastWrite(target, c.targetTime);
            // A read-only target is replaced all the same.
            SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
        }
        EXPECT_EQ(m_routines.ZCopyFile(source, target, c.mode, false, false), c.copied);
        EXPECT_EQ(GetText(target), c.copied ? "source" : "target");
    }
    EXPECT_FALSE(m_routines.ZCopyFile(In("absent.txt"), target, MiscRoutines::OverwriteAlways, false, false));
    EXPECT_FALSE(m_routines.ZCopyFile(source, u"", MiscRoutines::OverwriteAlways, false, false));
}

TEST_F(MiscRoutinesTest, FolderCopyTakesThePatternAndSubFolders) {
    MakeFolder("src");
    MakeFolder("src\\sub");
    PutText(In("src\\a.txt"), "a");
    PutText(In("src\\b.dat"), "b");
    PutText(In("src\\sub\\c.txt"), "c");

    EXPECT_TRUE(m_routines.ZCopyFileDir(In("src\\"), In("all"), u"*.*", true, false, MiscRoutines::OverwriteAlways,
                                        false));
    EXPECT_EQ(GetText(In("all\\a.txt")), "a");
    EXPECT_EQ(GetText(In("all\\b.dat")), "b");
    EXPECT_EQ(GetText(In("all\\sub\\c.txt")), "c");

    MakeFolder("txt");
    PutText(In("txt\\old.bin"), "old");
    EXPECT_TRUE(m_routines.ZCopyFileDir(In("src"), In("txt"), u"*.txt", false, true, MiscRoutines::OverwriteAlways,
                                        false));
    EXPECT_EQ(GetText(In("txt\\a.txt")), "a");
    EXPECT_FALSE(Exists(In("txt\\b.dat")));
    EXPECT_FALSE(Exists(In("txt\\old.bin")));

    WCHAR before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    EXPECT_FALSE(m_routines.ZCopyFileDir(In("src"), In("none"), u"*.*", false, false,
                                         MiscRoutines::OverwriteAlways, false));
    EXPECT_FALSE(m_routines.ZCopyFileDir(In("absent"), In("all"), u"*.*", true, false,
                                         MiscRoutines::OverwriteAlways, false));
    WCHAR after[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, after);
    EXPECT_EQ(std::u16string(before), std::u16string(after));
}

TEST_F(MiscRoutinesTest, FolderCopyReplacesOrMergesByMode) {
    MakeFolder("src");
    PutText(In("src\\a.txt"), "new");
    struct Case {
        const char* what;
        MiscRoutines::OverwriteFilesEnum mode;
        bool copied;
        bool extraLeft;  // a file only the old target held
    };
    const Case cases[] = {
        {"always: replaced", MiscRoutines::OverwriteAlways, true, false},
        {"never: not copied", MiscRoutines::OverwriteNever, false, true},
        // The folders' times are equal: not newer, so merged onto the old one.
        {"if newer: merged", MiscRoutines::OverwriteIfNewer, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_routines.DeleteDir(In("dst"), true, false, false);
        MakeFolder("dst");
        PutText(In("dst\\a.txt"), "old");
        PutText(In("dst\\extra.txt"), "extra");
        ULONGLONG stamp = 132000000000000000ull;
        for (const char* folder : {"src", "dst"}) {
            HANDLE handle = CreateFileW(In(folder).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            ASSERT_NE(handle, INVALID_HANDLE_VALUE);
            FILETIME time = {static_cast<DWORD>(stamp & 0xFFFFFFFFu), static_cast<DWORD>(stamp >> 32)};
            SetFileTime(handle, nullptr, nullptr, &time);
            CloseHandle(handle);
        }
        EXPECT_EQ(m_routines.ZCopyFile(In("src"), In("dst"), c.mode, false, true), c.copied);
        EXPECT_EQ(GetText(In("dst\\a.txt")), c.copied ? "new" : "old");
        EXPECT_EQ(Exists(In("dst\\extra.txt")), c.extraLeft);
    }
}

TEST_F(MiscRoutinesTest, DeleteDirHonoursRecurseAndKeep) {
    struct Case {
        const char* what;
        bool recurse;
        bool keep;
        bool folderLeft;
        bool subFolderLeft;
    };
    const Case cases[] = {
        {"keep, flat", false, true, true, true},
        {"keep, recursive", true, true, true, false},
        {"remove, recursive", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFolder("del");
        MakeFolder("del\\sub");
        PutText(In("del\\f.txt"), "f");
        PutText(In("del\\sub\\g.txt"), "g");
        SetFileAttributesW(In("del\\f.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        EXPECT_TRUE(m_routines.DeleteDir(In("del\\"), c.recurse, false, c.keep));
        EXPECT_FALSE(Exists(In("del\\f.txt")));
        EXPECT_EQ(Exists(In("del")), c.folderLeft);
        EXPECT_EQ(Exists(In("del\\sub")), c.subFolderLeft);
        m_routines.DeleteDir(In("del"), true, false, false);
    }
    EXPECT_FALSE(m_routines.DeleteDir(In("absent"), true, false, false));
}

TEST_F(MiscRoutinesTest, FileThatCannotBeDeletedIsScheduledForRestart) {
    MakeFolder("busy");
    const CZString busy = In("busy\\held.txt");
    PutText(busy, "held");
    HANDLE holder = CreateFileW(busy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(m_routines.DeleteDir(In("busy"), false, true, true));
    EXPECT_FALSE(m_routines.DeleteDir(In("busy"), false, true, false));
    CloseHandle(holder);
    EXPECT_TRUE(Exists(busy));
    std::ifstream pending(kqtest::MachineRoot() + "/pending-file-renames");
    std::string lines((std::istreambuf_iterator<char>(pending)), std::istreambuf_iterator<char>());
    EXPECT_NE(lines.find("held.txt"), std::string::npos);
}

TEST_F(MiscRoutinesTest, ExistenceTestsTellFilesFromFolders) {
    PutText(In("file.txt"), "x");
    struct Case {
        CZString path;
        bool file;
        bool fileOrFolder;
    };
    const Case cases[] = {{In("file.txt"), true, true}, {m_root, false, true}, {In("absent"), false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kqtest::N(c.path.c_str()));
        EXPECT_EQ(m_routines.DoesThisFileExist(c.path), c.file);
        EXPECT_EQ(m_routines.DoesThisFileOrFolderExist(c.path), c.fileOrFolder);
    }
}

TEST_F(MiscRoutinesTest, ProgramsAreToldFromOtherFiles) {
    std::filesystem::copy_file("/bin/sh", LinuxPath(In("program")));
    PutText(In("script"), "#!/bin/sh\nexit 0\n");
    // A program is told by its content, as on Windows: mode bits neither
    // make one nor are needed.
    PutText(In("plain.txt"), "just text\n");
    PutText(In("download"), "#!/bin/sh\n");
    chmod(LinuxPath(In("program")).c_str(), 0755);
    chmod(LinuxPath(In("script")).c_str(), 0755);
    chmod(LinuxPath(In("plain.txt")).c_str(), 0755);
    chmod(LinuxPath(In("download")).c_str(), 0644);
    PutText(In("data.bin"), "\x7F" "ELF but data");
    chmod(LinuxPath(In("data.bin")).c_str(), 0755);
    struct Case {
        CZString path;
        bool program;
    };
    const Case cases[] = {{In("program"), true},    {In("script"), true},  {In("plain.txt"), false}, {In("download"), true},
                          {In("data.bin"), true},   {m_root, false},       {In("absent"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kqtest::N(c.path.c_str()));
        EXPECT_EQ(m_routines.IsFileValidExe(c.path), c.program);
    }
}

TEST_F(MiscRoutinesTest, RestartIsRequestedOnlyOnYes) {
    PlatformResetMessageBoxes();
    const std::string requests = kqtest::MachineRoot() + "/shutdown-requests";
    PlatformQueueMessageBoxAnswer(IDNO);
    m_routines.ZlrRebootDlg(u"Restart now?", u"Setup");
    EXPECT_FALSE(std::filesystem::exists(requests));

    PlatformQueueMessageBoxAnswer(IDYES);
    m_routines.ZlrRebootDlg(u"Restart now?", u"Setup");
    std::ifstream in(requests);
    std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(lines, "0x2 0x0\n");

    auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].owner, nullptr);
    EXPECT_EQ(boxes[1].text, u"Restart now?");
    EXPECT_EQ(boxes[1].caption, u"Setup");
    EXPECT_EQ(boxes[1].type, static_cast<UINT>(MB_YESNO));
    PlatformResetMessageBoxes();
}

TEST_F(MiscRoutinesTest, SpecialFolderPaths) {
    CZString path;
    EXPECT_TRUE(m_routines.GetCSIDLPath(path, CSIDL_PROGRAM_FILES));
    EXPECT_EQ(std::u16string(path.c_str()), u"C:\\Program Files");
    EXPECT_FALSE(m_routines.GetCSIDLPath(path, 0x7F));
}

TEST_F(MiscRoutinesTest, LaunchWaitsForTheFirstThreadWhenAsked) {
    HANDLE process = nullptr;
    ASSERT_TRUE(m_routines.LaunchBinary(u"", u"/bin/sh -c \"exit 4\"", MiscRoutines::WaitForThreadEnd, &process,
                                        nullptr));
    EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 4u);
    CloseHandle(process);
    EXPECT_FALSE(m_routines.LaunchBinary(In("absent.exe"), u"", MiscRoutines::WaitNone, nullptr, nullptr));
}

// Processes under a program name of this test alone, so that nothing else
// on the machine is found or ended.
class MiscRoutinesProcessTest : public MiscRoutinesTest {
protected:
    void SetUp() override {
        MiscRoutinesTest::SetUp();
        char folder[] = "/tmp/kqkillXXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        chmod(m_folder.c_str(), 0755);
        m_name = "kqsleep" + std::to_string(getpid());
        m_program = m_folder + "/" + m_name;
        std::filesystem::copy_file("/bin/sleep", m_program);
        chmod(m_program.c_str(), 0755);
    }
    void TearDown() override {
        if (m_otherUser > 0) {
            kill(m_otherUser, SIGKILL);
            waitpid(m_otherUser, nullptr, 0);
        }
        std::filesystem::remove_all(m_folder);
    }
    HANDLE StartOwn() {
        HANDLE process = nullptr;
        CZString line((m_program + " 30").c_str());
        EXPECT_TRUE(m_routines.LaunchBinary(u"", line, MiscRoutines::WaitNone, &process, nullptr));
        return process;
    }
    // The same program under another account, as root can start it.
    void StartOtherUser() {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
            execl(m_program.c_str(), m_name.c_str(), "30", static_cast<char*>(nullptr));
            _exit(127);
        }
        m_otherUser = child;
        // Seen once it runs the program (not the forked copy of this test).
        for (int attempt = 0; attempt < 500; ++attempt) {
            std::error_code error;
            if (std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", error).string() == m_program) {
                return;
            }
            usleep(2000);
        }
        FAIL() << "the other user's process did not start";
    }

    std::string m_folder;
    std::string m_name;
    std::string m_program;
    pid_t m_otherUser = 0;
};

TEST_F(MiscRoutinesProcessTest, FindAndKillByName) {
    const CZString name(m_name.c_str());
    DWORD found = 0;
    EXPECT_FALSE(m_routines.ZlrFindProcess(name, found));
    EXPECT_EQ(m_routines.ZlrKillProcess(name, 0, true, true), 0);

    struct Case {
        const char* what;
        bool force;
        DWORD timeout;
    };
    // The program has no windows to close: without force it is ended after the time-out.
    const Case cases[] = {{"forced", true, 0}, {"asked first", false, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HANDLE process = StartOwn();
        ASSERT_NE(process, nullptr);
        CZString upper = name;
        upper.MakeUpper();
        ASSERT_TRUE(m_routines.ZlrFindProcess(upper, found));
        EXPECT_EQ(found, GetProcessId(process));
        EXPECT_EQ(m_routines.ZlrKillProcess(name, c.timeout, c.force, false), 2);
        EXPECT_EQ(WaitForSingleObject(process, 5000), WAIT_OBJECT_0);
        CloseHandle(process);
    }
}

TEST_F(MiscRoutinesProcessTest, KillByNameLeavesOtherUsersProcesses) {
    if (geteuid() != 0) GTEST_SKIP() << "starting a process as another user needs root";
    StartOtherUser();
    const CZString name(m_name.c_str());
    DWORD found = 0;
    EXPECT_TRUE(m_routines.ZlrFindProcess(name, found));
    EXPECT_EQ(m_routines.ZlrKillProcess(name, 0, true, true), 0);

    HANDLE own = StartOwn();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(m_routines.ZlrKillProcess(name, 0, true, true), 2);
    EXPECT_EQ(WaitForSingleObject(own, 5000), WAIT_OBJECT_0);
    CloseHandle(own);
    EXPECT_EQ(kill(m_otherUser, 0), 0);
    EXPECT_EQ(waitpid(m_otherUser, nullptr, WNOHANG), 0);
}

TEST_F(MiscRoutinesTest, TextIsCutToFitItsControlWithTheWholeInTheToolTip) {
    HWND parent = CreateWindowExW(0, u"Static", u"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                                  nullptr);
    HWND control = CreateWindowExW(0, u"Static", u"", WS_CHILD, 10, 10, 60, 16, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    const CZString whole(u"Paper && toner settings of the tray");
    CZString text = whole;
    CZString tip;
    TOOLINFOW info{};
    ASSERT_TRUE(m_routines.FormatStringToFitControlSize(parent, control, text, tip, true, true, info, true));
    EXPECT_EQ(text.Right(3), CZString(u"..."));
    EXPECT_LT(text.GetLength(), whole.GetLength());
    EXPECT_EQ(text.Left(text.GetLength() - 3), whole.Left(text.GetLength() - 3));
    // The shown text (prefixes resolved) fits the control's width.
    HDC dc = GetDC(control);
    RECT extent{0, 0, 1000, 100};
    std::u16string shown(text.c_str());
    DrawTextW(dc, &shown[0], -1, &extent, DT_CALCRECT | DT_SINGLELINE);
    ReleaseDC(control, dc);
    EXPECT_LE(extent.right, 60);
    EXPECT_GT(extent.right, 40);
    WCHAR controlText[64] = {};
    GetWindowTextW(control, controlText, 64);
    EXPECT_EQ(CZString(controlText), text);

    EXPECT_EQ(tip, CZString(u"Paper & toner settings of the tray"));
    EXPECT_EQ(info.cbSize, sizeof(TOOLINFOW));
    EXPECT_EQ(info.uFlags, 19u);
    EXPECT_EQ(info.hwnd, parent);
    EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(control));
    EXPECT_EQ(info.lpszText, tip.c_str());

    // Without stripping the tool tip keeps the text as it was.
    text = whole;
    ASSERT_TRUE(m_routines.FormatStringToFitControlSize(parent, control, text, tip, false, true, info, false));
    EXPECT_EQ(tip, whole);

    CZString shortText(u"OK");
    CZString untouched(u"none");
    TOOLINFOW unused{};
    EXPECT_FALSE(m_routines.FormatStringToFitControlSize(parent, control, shortText, untouched, true, true, unused, true));
    EXPECT_EQ(shortText, CZString(u"OK"));
    EXPECT_EQ(untouched, CZString(u"none"));
    EXPECT_EQ(unused.cbSize, 0u);
    GetWindowTextW(control, controlText, 64);
    EXPECT_EQ(CZString(controlText), CZString(u"OK"));
    DestroyWindow(parent);
}

}  // namespace

}  // namespace misc_routines_test
