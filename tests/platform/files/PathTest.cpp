// Windows-form paths: translation to Linux paths, the current directory,
// full path names, and the system and special folders.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include "tests/support/TestSupport.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"

namespace path_test {

namespace {

using kqtest::N;
using kqtest::W;

// Every test starts with the same small tree below the machine root: two drives, a share and a map
// that names the share. The setup only adds to what is there, so a test that needs an empty folder
// clears its own first.
class PathTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = PlatformMachineRoot();
        std::filesystem::create_directories(root + "/drive_c/data/Sub");
        std::filesystem::create_directories(root + "/drive_d");
        std::filesystem::create_directories(root + "/shares/one");
        // The mixed case matters: lookups that ask for DATA\sub\FILE.txt must come back with
        // exactly data/Sub/file.TXT, which shows that the spelling on disk wins over the spelling
        // asked for.
        std::ofstream(root + "/drive_c/data/Sub/file.TXT") << "x";
        // Written out, the second line reads \\Server\Share = <root>/shares/one. The line starting
        // with # has to be passed over, and the capitals in the share's name let the tests ask for
        // it in other cases.
        std::ofstream(root + "/unc-map") << "# shares\n\\\\Server\\Share = " << root << "/shares/one\n";
        char folder[4096];
        // The current directory belongs to the whole process, so the one in force before the test
        // is kept for TearDown to put back. Without that, a later test would resolve its relative
        // paths from wherever the previous one ended.
        ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
        savedFolder = folder;
    }
    void TearDown() override { ASSERT_EQ(chdir(savedFolder.c_str()), 0); }

    std::string root;
    std::string savedFolder;
};

// One row of the translation table. A row with an error has no Linux path, so its pointer is null
// and must not be read.
struct Translation {
    const char* windows;
    const char* linux;  // below the root when it starts with '@'
    DWORD error;        // expected failure, 0 for success
};

// Parts that exist take their spelling from the disk and the rest stay as asked:
// C:\Data\SUB\new\Deeper gives data/Sub/new/Deeper. A ".." stops at the top of the drive or share,
// so \\server\share\..\..\x is still shares/one/x. Dots and spaces at the end of a name are
// dropped, and either slash separates names, doubled ones counting once.
TEST_F(PathTest, TranslatesWindowsPaths) {
    const Translation cases[] = {
        {"C:\\", "@/drive_c", 0},
        {"c:\\Windows\\x.txt", "@/drive_c/Windows/x.txt", 0},
        {"C:/data/Sub\\\\file.TXT", "@/drive_c/data/Sub/file.TXT", 0},
        {"C:\\DATA\\sub\\FILE.txt", "@/drive_c/data/Sub/file.TXT", 0},
        {"C:\\Data\\SUB\\new\\Deeper", "@/drive_c/data/Sub/new/Deeper", 0},
        {"C:\\data\\.\\Sub\\..\\Sub\\file.TXT", "@/drive_c/data/Sub/file.TXT", 0},
        {"C:\\data\\file.txt. . ", "@/drive_c/data/file.txt", 0},
        {"C:\\..\\..\\data", "@/drive_c/data", 0},
        {"C:\\data\\..\\..\\..\\x", "@/drive_c/x", 0},
        {"\\\\?\\C:\\data", "@/drive_c/data", 0},
        {"D:\\x", "@/drive_d/x", 0},
        {"Z:\\usr\\bin", "/usr/bin", 0},
        {"z:\\", "/", 0},
        {"Z:\\..\\etc", "/etc", 0},
        {"\\\\server\\share\\a\\b.txt", "@/shares/one/a/b.txt", 0},
        {"//SERVER/SHARE/a", "@/shares/one/a", 0},
        {"\\\\server\\share\\..\\..\\x", "@/shares/one/x", 0},
        {"\\\\?\\UNC\\server\\share\\y", "@/shares/one/y", 0},
        {"\\\\server\\other\\x", nullptr, ERROR_BAD_NETPATH},
        {"\\\\server", nullptr, ERROR_BAD_NETPATH},
        {"Q:\\x", nullptr, ERROR_PATH_NOT_FOUND},
        {"", nullptr, ERROR_PATH_NOT_FOUND},
        {"C:\\bad|name", nullptr, ERROR_INVALID_NAME},
        {"C:\\a*b", nullptr, ERROR_INVALID_NAME},
        {"C:\\file.txt:stream", nullptr, ERROR_INVALID_NAME},
    };
    for (const Translation& c : cases) {
        SCOPED_TRACE(c.windows);
        std::string linux;
        // Cleared for each row, so that an error left by the row before cannot pass for this
        // one's.
        SetLastError(0);
        bool translated = PlatformWindowsPathToLinux(W(c.windows).c_str(), linux);
        // Failing rows end here, before the expected path is read through what would be a null
        // pointer.
        if (c.error != 0) {
            EXPECT_FALSE(translated);
            EXPECT_EQ(GetLastError(), c.error);
            continue;
        }
        ASSERT_TRUE(translated) << GetLastError();
        // "@/drive_d/x" becomes the root followed by "/drive_d/x", the + 1 stepping over the
        // marker. Rows for drive Z: carry no marker, since that drive shows the Linux file system
        // from its top.
        std::string expected = c.linux[0] == '@' ? root + (c.linux + 1) : c.linux;
        EXPECT_EQ(linux, expected);
    }
    // A Linux path is taken as it is.
    std::string linux;
    ASSERT_TRUE(PlatformWindowsPathToLinux(W((root + "/drive_c/data").c_str()).c_str(), linux));
    EXPECT_EQ(linux, root + "/drive_c/data");
}

TEST_F(PathTest, GivesTheWindowsFormOfLinuxPaths) {
    const std::pair<std::string, const char*> cases[] = {
        {root + "/drive_c", "C:\\"},
        {root + "/drive_c/a/b", "C:\\a\\b"},
        {root + "/drive_d/x/", "D:\\x"},
        {"/usr/bin", "Z:\\usr\\bin"},
        {"/", "Z:\\"},
        {"/usr/./lib/../bin", "Z:\\usr\\bin"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(N(PlatformLinuxPathToWindows(c.first).c_str()), c.second) << c.first;
    }
    // drive_cx merely begins with the same letters as drive_c, so it must not be taken for a
    // folder of drive C:. The expected text is built from the root's own Windows form because the
    // root's place is not fixed here.
    EXPECT_EQ(N(PlatformLinuxPathToWindows(root + "/drive_cx").c_str()),
              N(PlatformLinuxPathToWindows(root).c_str()) + "\\drive_cx");
}

TEST_F(PathTest, RelativePathsFollowTheCurrentDirectory) {
    // Asked for as c:\DATA but reported below as C:\data: the drive letter is made a capital and
    // the folder gets its spelling from the disk.
    ASSERT_TRUE(SetCurrentDirectoryW(W("c:\\DATA").c_str()));
    WCHAR current[MAX_PATH];
    // The length leaves out the terminator when the text fits, so C:\data counts 7. When it does
    // not fit, the next call answers 8, with the terminator counted.
    ASSERT_EQ(GetCurrentDirectoryW(MAX_PATH, current), 7u);
    EXPECT_EQ(N(current), "C:\\data");
    EXPECT_EQ(GetCurrentDirectoryW(5, current), 8u);  // size needed, terminator included

    // All of these start from C:\data. A leading backslash keeps only the current drive, C:Sub
    // continues from the current folder of C:, and D:x, on a drive that is not the current one,
    // starts at that drive's top.
    const std::pair<const char*, std::string> cases[] = {
        {"Sub\\file.TXT", root + "/drive_c/data/Sub/file.TXT"},
        {"..\\Windows", root + "/drive_c/Windows"},
        {"\\Windows", root + "/drive_c/Windows"},
        {"C:Sub", root + "/drive_c/data/Sub"},
        {"D:x", root + "/drive_d/x"},
    };
    for (const auto& c : cases) {
        std::string linux;
        ASSERT_TRUE(PlatformWindowsPathToLinux(W(c.first).c_str(), linux)) << c.first;
        EXPECT_EQ(linux, c.second) << c.first;
    }

    // A missing folder and an existing file give different errors. The second check needs no
    // clearing of its own, because the code left by the first differs from the one it expects.
    SetLastError(0);
    EXPECT_FALSE(SetCurrentDirectoryW(W("C:\\nowhere").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(SetCurrentDirectoryW(W("C:\\data\\Sub\\file.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST_F(PathTest, FullPathNamesAreMadeFromTheTextAlone) {
    ASSERT_TRUE(SetCurrentDirectoryW(W("C:\\data").c_str()));
    struct Case {
        const char* input;
        const char* full;
        const char* filePart;  // null: none
    };
    const Case cases[] = {
        {"new.txt", "C:\\data\\new.txt", "new.txt"},
        {"C:\\a\\..\\b\\", "C:\\b\\", nullptr},
        {"C:\\..", "C:\\", nullptr},
        {"c:/x/./y.", "C:\\x\\y", "y"},
        {"\\\\srv\\sh\\x\\..\\y", "\\\\srv\\sh\\y", "y"},
        {"\\Top", "C:\\Top", "Top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        WCHAR buffer[MAX_PATH];
        // Starts out non-null, so a row without a file part passes only if the call itself stores
        // null.
        LPWSTR filePart = buffer;
        DWORD length = GetFullPathNameW(W(c.input).c_str(), MAX_PATH, buffer, &filePart);
        EXPECT_EQ(length, std::string(c.full).size());
        EXPECT_EQ(N(buffer), c.full);
        // A null on either side is turned into "(none)", so the comparison never builds a string
        // from a null pointer.
        EXPECT_EQ(filePart == nullptr ? std::string("(none)") : N(filePart), c.filePart ? c.filePart : "(none)");
    }
    WCHAR small[4];
    // C:\abc has 6 characters, so a buffer of 4 is too small and the answer is the 7 needed with
    // the terminator.
    EXPECT_EQ(GetFullPathNameW(W("C:\\abc").c_str(), 4, small, nullptr), 7u);
}

TEST_F(PathTest, SystemFoldersLiveOnDriveC) {
    WCHAR buffer[MAX_PATH];
    ASSERT_EQ(GetWindowsDirectoryW(buffer, MAX_PATH), 10u);
    EXPECT_EQ(N(buffer), "C:\\Windows");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/drive_c/Windows"));
    // C:\Windows is 10 characters long, so a buffer of 10 has no room for the terminator and the
    // answer is the needed size, 11, not the length.
    EXPECT_EQ(GetWindowsDirectoryW(buffer, 10), 11u);
    ASSERT_EQ(GetSystemDirectoryW(buffer, MAX_PATH), 19u);
    EXPECT_EQ(N(buffer), "C:\\Windows\\System32");

    DWORD length = GetTempPathW(MAX_PATH, buffer);
    ASSERT_GT(length, 0u);
    std::string temp = N(buffer);
    // Callers append a file name directly to this path, so it has to end in a backslash. The
    // user's name in the middle varies, which is why only the start is compared.
    EXPECT_EQ(temp.back(), '\\');
    EXPECT_EQ(temp.rfind("C:\\Users\\", 0), 0u) << temp;
    EXPECT_EQ(GetFileAttributesW(buffer), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(PathTest, SpecialFoldersAreTheUsersAndTheMachines) {
    // The profile is asked for first because its last part depends on who runs the test; the
    // per-user rows below are built on the answer.
    WCHAR profile[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, profile), S_OK);
    std::string user = N(profile);
    ASSERT_EQ(user.rfind("C:\\Users\\", 0), 0u) << user;

    // The APPDATA row carries CSIDL_FLAG_CREATE in the same number as the folder's id, so the flag
    // has to be split off before the id is looked up.
    const std::pair<int, std::string> cases[] = {
        {CSIDL_PERSONAL, user + "\\Documents"},
        {CSIDL_APPDATA | CSIDL_FLAG_CREATE, user + "\\AppData\\Roaming"},
        {CSIDL_LOCAL_APPDATA, user + "\\AppData\\Local"},
        {CSIDL_PROGRAMS, user + "\\Start Menu\\Programs"},
        {CSIDL_FAVORITES, user + "\\Favorites"},
        {CSIDL_COOKIES, user + "\\Cookies"},
        {CSIDL_COMMON_PROGRAMS, "C:\\ProgramData\\Start Menu\\Programs"},
        {CSIDL_COMMON_APPDATA, "C:\\ProgramData"},
        {CSIDL_PROGRAM_FILES, "C:\\Program Files"},
        {CSIDL_PROGRAM_FILES_COMMON, "C:\\Program Files\\Common Files"},
        {CSIDL_WINDOWS, "C:\\Windows"},
        {CSIDL_SYSTEM, "C:\\Windows\\System32"},
    };
    for (const auto& c : cases) {
        WCHAR path[MAX_PATH];
        ASSERT_EQ(SHGetFolderPathW(nullptr, c.first, nullptr, SHGFP_TYPE_CURRENT, path), S_OK) << c.first;
        EXPECT_EQ(N(path), c.second);
        // The folder must exist on disk even for the rows that do not ask for its creation.
        EXPECT_EQ(GetFileAttributesW(path), FILE_ATTRIBUTE_DIRECTORY) << c.second;
    }
    WCHAR path[MAX_PATH];
    EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_PERSONAL, FALSE));
    EXPECT_EQ(N(path), user + "\\Documents");
    // An id that names no folder is refused. The buffer still holds the Documents path from the
    // call above, so an empty string afterwards shows that the failing call cleared it.
    EXPECT_EQ(SHGetFolderPathW(nullptr, 0x7F, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
    EXPECT_EQ(path[0], 0);

    std::u16string folder;
    // The name given becomes one folder below the profiles, so a name that would climb out of
    // there or reach deeper is refused.
    EXPECT_FALSE(PlatformUserProfileFolder(W(".."), folder));
    EXPECT_FALSE(PlatformUserProfileFolder(W("a\\b"), folder));
}

TEST_F(PathTest, TemporaryFileNames) {
    // Leftovers go first: CreateDirectoryW fails when the folder already exists.
    std::filesystem::remove_all(root + "/drive_c/work");
    ASSERT_TRUE(CreateDirectoryW(W("C:\\work").c_str(), nullptr));
    WCHAR name[MAX_PATH];
    // With a number given, the name is put together and nothing is created. Three characters of
    // the prefix are used and the number is written in hex, so NGTMP and 0x1A2B make NGT1A2B.tmp.
    EXPECT_EQ(GetTempFileNameW(W("C:\\work").c_str(), W("NGTMP").c_str(), 0x1A2B, name), 0x1A2Bu);
    EXPECT_EQ(N(name), "C:\\work\\NGT1A2B.tmp");
    EXPECT_EQ(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES);  // only formed

    // With zero, the call picks the number itself and creates the file, which reserves the name.
    // The backslash at the end of the folder must not be doubled in the result.
    UINT first = GetTempFileNameW(W("C:\\work\\").c_str(), W("FCI").c_str(), 0, name);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(GetFileAttributesW(name), FILE_ATTRIBUTE_NORMAL);  // created, empty
    std::string firstName = N(name);
    EXPECT_EQ(firstName.rfind("C:\\work\\FCI", 0), 0u) << firstName;
    // The first file still exists, so the same folder and prefix have to lead to another number.
    UINT second = GetTempFileNameW(W("C:\\work").c_str(), W("FCI").c_str(), 0, name);
    EXPECT_NE(second, first);
    EXPECT_NE(N(name), firstName);

    SetLastError(0);
    EXPECT_EQ(GetTempFileNameW(W("C:\\missing").c_str(), W("x").c_str(), 0, name), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

// Runs CALL on a thread of its own that file permissions bind as they bind
// a user: root's override of them is dropped for that thread alone.
void BoundByPermissions(const std::function<void()>& call) {
    // Linux keeps capabilities per thread, and the raw system call changes only the thread that
    // makes it. Joining before the return keeps the captured reference valid and lets the caller
    // read what the call stored.
    std::thread([&call] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // This version of the interface spreads the capabilities over two 32-bit words, hence two
        // records. The number divided by 32 picks the record and the remainder picks the bit:
        // CAP_DAC_OVERRIDE is 1, so bit 1 of data[0] is cleared.
        __user_cap_data_struct data[2] = {};
        if (syscall(SYS_capget, &header, data) == 0) {
            for (unsigned capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
                data[capability / 32].effective &= ~(1u << (capability % 32));
            syscall(SYS_capset, &header, data);
        }
        call();
    }).join();
}

// A folder that refuses new files refuses every name: the cause is said at
// once, not a walk through every name ending in "the file exists".
TEST_F(PathTest, TemporaryFileNameInAFolderThatRefusesWriting) {
    const std::string folder = root + "/drive_c/locked";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Read and execute without write: the folder can be listed and entered, but no file can be
    // made in it.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Both start at values the checks below reject, so the test cannot pass unless the call really
    // ran.
    UINT answer = 1;
    DWORD error = 0;
    // Win32 keeps the last error per thread, so it is fetched in here, right after the call, and
    // handed out by reference.
    BoundByPermissions([&] {
        WCHAR name[MAX_PATH];
        answer = GetTempFileNameW(W("C:\\locked").c_str(), W("FCI").c_str(), 0, name);
        error = GetLastError();
    });
    // Write permission comes back before the checks, so a failed one does not leave a locked
    // folder behind.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(answer, 0u);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// The case-insensitive lookup keeps the names of the folders it has read;
// each change of a folder, made through the file calls or beside them, is
// seen by the next lookup.
TEST_F(PathTest, CaseInsensitiveLookupSeesEveryChangeOfAFolder) {
    const std::string folder = root + "/drive_c/many";
    std::filesystem::create_directories(folder);
    // CREATE_NEW refuses a name that is already there. A failed assertion leaves only this lambda:
    // the failure is recorded and the test goes on.
    auto make = [](const char* windows) {
        HANDLE file = CreateFileW(W(windows).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << windows;
        CloseHandle(file);
    };
    // The name a Windows path of the folder resolves to.
    auto resolved = [&](const char* windows) {
        // For a path in the folder only the part below it is returned, so
        // <root>/drive_c/many/Made3 gives "Made3". Anything else comes back whole and shows up in
        // the failed comparison.
        std::string linux;
        EXPECT_TRUE(PlatformWindowsPathToLinux(W(windows).c_str(), linux));
        return linux.compare(0, folder.size() + 1, folder + "/") == 0 ? linux.substr(folder.size() + 1) : linux;
    };
    for (int i = 0; i < 5; ++i) make(("C:\\many\\Made" + std::to_string(i)).c_str());

    // Each step works on the folder as the steps before it left it, so their order is part of the
    // test. An empty change asks again about the state just made.
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* asked;
        const char* found;  // the name on disk; the name as asked when none matches
    };
    // The lookup that ends one step can leave names remembered that the next change makes stale.
    // For the twins, TWIN is the smaller because capitals sort before small letters; asking for
    // Twin matches neither exactly, and once TWIN is gone the answer must move on to twin.
    const Step steps[] = {
        {"made through the calls", [] {}, "C:\\many\\MADE3", "Made3"},
        {"made beside the calls", [&] { std::ofstream(folder + "/Outside.txt") << "x"; }, "C:\\many\\OUTSIDE.TXT",
         "Outside.txt"},
        {"removed beside the calls", [&] { std::filesystem::remove(folder + "/Outside.txt"); },
         "C:\\many\\outside.txt", "outside.txt"},
        {"renamed beside the calls", [&] { std::filesystem::rename(folder + "/Made4", folder + "/Other4"); },
         "C:\\many\\OTHER4", "Other4"},
        {"the old name of that", [] {}, "C:\\many\\made4", "made4"},
        {"renamed through the calls", [] { EXPECT_TRUE(MoveFileW(W("C:\\many\\made1").c_str(), W("C:\\many\\Renamed1").c_str())); },
         "C:\\many\\RENAMED1", "Renamed1"},
        {"the old name of that", [] {}, "C:\\many\\MADE1", "MADE1"},
        {"removed through the calls", [] { EXPECT_TRUE(DeleteFileW(W("C:\\many\\MADE2").c_str())); },
         "C:\\many\\made2", "made2"},
        // Names differing in case only: the smallest is taken.
        {"two names differing in case", [&] { make("C:\\many\\twin"); std::ofstream(folder + "/TWIN") << "x"; },
         "C:\\many\\Twin", "TWIN"},
        {"the smaller of them removed", [] { EXPECT_TRUE(DeleteFileW(W("C:\\many\\TWIN").c_str())); },
         "C:\\many\\Twin", "twin"},
        {"a folder made through the calls", [] { EXPECT_TRUE(CreateDirectoryW(W("C:\\many\\Inner").c_str(), nullptr)); },
         "C:\\many\\INNER\\x", "Inner/x"},
        {"and removed", [] { EXPECT_TRUE(RemoveDirectoryW(W("C:\\many\\inner").c_str())); }, "C:\\many\\INNER\\x",
         "INNER/x"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(step.found, resolved(step.asked));
    }
}

}  // namespace

}  // namespace path_test
