// Files and folders through the Windows calls: dispositions, sharing, I/O,
// attributes and times, search, move, copy and delete.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/TestSupport.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinThread.h"

namespace file_test {

namespace {

using kqtest::N;
using kqtest::W;

// Exercises the Windows file calls against a real folder on the host, looking at each result from
// both sides. The fixture gives a test its own folder and two spellings of a name in it: a Windows
// path for the calls under test and a host path for preparing and inspecting files directly. Tests
// with many combinations run tables of cases in a loop, while the others follow one file through a
// sequence in which later steps rely on what earlier ones left behind. Failures are checked by
// return value and mostly by last error too, which has to be read before another call replaces it.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Members are const apart from SetUp, so a test changes files on disk but never the fixture's own
// two strings.
class FileTest : public ::testing::Test {
protected:
    // A folder of the test's own, so tests may also share one machine root.
    void SetUp() override {
        // The test's name becomes the folder's name, so two tests of this fixture cannot collide.
        name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = PlatformMachineRoot() + "/drive_c/" + name;
        // Files left by an earlier run would make CREATE_NEW fail and add names to the searches,
        // so the folder starts out empty.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    // The Windows path of a name in the test folder.
    std::u16string P(const std::string& file) const { return W(("C:\\" + name + "\\" + file).c_str()); }
    // The host path of the same name, with forward slashes. Here the parameter hides the member of
    // the same name; the test's name is already part of folder.
    std::string L(const std::string& name) const { return folder + "/" + name; }

    // Writes past the calls under test, making parent folders as needed and replacing old content.
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
    // test opens the file.
    void Put(const std::string& name, const std::string& content) const {
        std::filesystem::create_directories(std::filesystem::path(L(name)).parent_path());
        std::ofstream(L(name), std::ios::binary) << content;
    }
    // A missing file reads as an empty string, so a test that must tell missing from empty also
    // asks Exists.
    std::string Get(const std::string& name) const {
        std::ifstream in(L(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(L(name)); }

    // Returns the raw handle, INVALID_HANDLE_VALUE on failure, and leaves the last error for the
    // caller to read. The caller closes the handle; one left open would keep its sharing claim and
    // disturb later opens.
    HANDLE Open(const std::string& name, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING,
                DWORD flags = FILE_ATTRIBUTE_NORMAL) const {
        return CreateFileW(P(name).c_str(), access, share, nullptr, disposition, flags, nullptr);
    }

    // Also needed outside the path helpers: the root listing looks for it, and the expected
    // pending renames are built from it.
    std::string name;
    std::string folder;
};

TEST_F(FileTest, DispositionsAndTheirLastErrors) {
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        // Expected even when the open succeeds: CREATE_ALWAYS and OPEN_ALWAYS report
        // ERROR_ALREADY_EXISTS along with a valid handle if the file was there.
        DWORD error;
        const char* contentAfter;  // null: no file afterwards
    };
    const Case cases[] = {
        {CREATE_NEW, false, true, 0, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, 0, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, 0, "old"},
        {OPEN_ALWAYS, false, true, 0, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.exists ? " existing" : " missing"));
        // Each row starts from a known state, whatever the row before left. Removing a file that
        // is not there is no error.
        std::filesystem::remove(L("f.txt"));
        if (c.exists) Put("f.txt", "old");
        // A marker no row expects. Rows expecting 0 thus prove that a successful open clears the
        // last error instead of leaving it alone.
        SetLastError(12345);
        HANDLE file = Open("f.txt", GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.error);
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(file));
        }
        // A refused CREATE_NEW must leave "old" in place, and a refused open of a missing file
        // must not create one.
        EXPECT_EQ(Exists("f.txt"), c.contentAfter != nullptr);
        if (c.contentAfter != nullptr) {
            EXPECT_EQ(Get("f.txt"), c.contentAfter);
        }
    }
    // A missing folder on the way is told apart from a missing file at the end of the path.
    EXPECT_EQ(Open("no\\f.txt", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // The last row left f.txt in place, so the refusal comes from the access: truncating needs
    // GENERIC_WRITE, and only reading is asked for.
    EXPECT_EQ(Open("f.txt", GENERIC_READ, 0, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(FileTest, OpensThatConflictWithAShareModeAreSharingViolations) {
    const DWORD R = GENERIC_READ;
    const DWORD RW = GENERIC_READ | GENERIC_WRITE;
    const DWORD SR = FILE_SHARE_READ;
    const DWORD SRW = FILE_SHARE_READ | FILE_SHARE_WRITE;
    // Sharing is checked both ways: the second access against the first share mode, and the first
    // access against the second share mode. With RW/SRW then R/SR, the first allows the reader,
    // but the reader does not allow the first's writing, so the open fails.
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    };
    const Case cases[] = {
        {R, SR, R, SR, true},
        {R, SR, RW, SRW, false},                       // the first does not share writing
        {R, SRW, RW, SRW, true},
        {RW, SRW, R, SR, false},                       // the second would deny the first's writing
        {R, 0, R, kShareAll, false},                   // exclusive
        {R, 0, FILE_READ_ATTRIBUTES, 0, true},         // no data access takes no part
        {FILE_READ_ATTRIBUTES, 0, RW, 0, true},
        {R, SR, DELETE, kShareAll, false},             // delete needs FILE_SHARE_DELETE
        {R, SR | FILE_SHARE_DELETE, DELETE, kShareAll, true},
    };
    Put("s.txt", "data");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.firstAccess << "/" << c.firstShare << " then "
                                        << c.secondAccess << "/" << c.secondShare);
        // The first open has no rival, so it must succeed in every row; otherwise the second would
        // prove nothing.
        HANDLE first = Open("s.txt", c.firstAccess, c.firstShare);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = Open("s.txt", c.secondAccess, c.secondShare);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
        if (second == INVALID_HANDLE_VALUE) {
            // A conflict has its own error, distinct from the ERROR_ACCESS_DENIED given for
            // read-only files.
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        } else {
            CloseHandle(second);
        }
        CloseHandle(first);
        // Closing the last handle ends the claim.
        HANDLE again = Open("s.txt", c.secondAccess, c.secondShare);
        // The same request that may have been refused now succeeds, which shows that the first
        // handle was the only obstacle.
        EXPECT_NE(again, INVALID_HANDLE_VALUE);
        CloseHandle(again);
    }

    // Deleting, moving and replacing count as opens for delete.
    HANDLE held = Open("s.txt", GENERIC_READ, FILE_SHARE_READ);
    // This handle shares reading only, so without FILE_SHARE_DELETE it blocks both the deletion
    // and the move below.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileW(P("s.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(MoveFileW(P("s.txt").c_str(), P("moved.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(Exists("s.txt"));
    CloseHandle(held);
    HANDLE shared = Open("s.txt", GENERIC_READ, kShareAll);
    // With FILE_SHARE_DELETE granted the deletion succeeds while the handle is open. The file's
    // absence is checked only after the handle is closed.
    EXPECT_TRUE(DeleteFileW(P("s.txt").c_str()));
    CloseHandle(shared);
    EXPECT_FALSE(Exists("s.txt"));
}

// A child holds the file exclusively while the parent tries to open it. One pipe tells the parent
// that the claim stands, the other tells the child to leave, so the order does not depend on
// timing.
TEST_F(FileTest, SharingHoldsAcrossProcesses) {
    Put("x.txt", "data");
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Share mode 0 denies others any data access. The child reports whether it got the file,
        // and the parent goes on only after a 'y'.
        HANDLE file = Open("x.txt", GENERIC_READ, 0);
        char answer = file != INVALID_HANDLE_VALUE ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(2);
        char ignored;
        // Blocks until the parent writes its byte, which keeps the claim alive during the parent's
        // attempts.
        if (read(release[0], &ignored, 1) < 0) _exit(3);
        // _exit ends the child at once, so it does not go on to run the rest of the test program.
        // The file was not closed, so the process ending has to release the claim.
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    HANDLE file = Open("x.txt", GENERIC_READ, kShareAll);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Asking for attributes only is allowed even against another process's exclusive handle.
    HANDLE query = Open("x.txt", FILE_READ_ATTRIBUTES, kShareAll);
    EXPECT_NE(query, INVALID_HANDLE_VALUE);
    CloseHandle(query);
    char go = 'g';
    ASSERT_EQ(write(release[1], &go, 1), 1);
    int status = 0;
    // Waiting for the child to end comes before the retry; otherwise its claim might still be in
    // force.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    file = Open("x.txt", GENERIC_READ, kShareAll);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST_F(FileTest, ReadsWritesSeeksAndSizes) {
    HANDLE file = Open("io.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &done, nullptr));
    EXPECT_EQ(done, 11u);

    char buffer[16] = {};
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
    ASSERT_TRUE(ReadFile(file, buffer, 5, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "hello");
    // The file has 11 bytes, so five back from the end is 6, the start of "world".
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
    // Asks for 16 bytes with 5 left: a short read succeeds and the count tells how much of the
    // buffer is valid.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "world");
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));  // at the end: success, nothing
    EXPECT_EQ(done, 0u);

    // The position is 11 here, so moving back 100 would land before the start.
    EXPECT_EQ(SetFilePointer(file, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    LONG high = 0;
    // Moving beyond the end is allowed and does not itself lengthen the file. The one byte written
    // at 20 then makes the size 21.
    EXPECT_EQ(SetFilePointer(file, 20, &high, FILE_BEGIN), 20u);
    ASSERT_TRUE(WriteFile(file, "!", 1, &done, nullptr));
    // Starts as a non-zero value so that the check below proves the high half is really written.
    DWORD sizeHigh = 7;
    EXPECT_EQ(GetFileSize(file, &sizeHigh), 21u);
    EXPECT_EQ(sizeHigh, 0u);

    LARGE_INTEGER to;
    to.QuadPart = 3;
    LARGE_INTEGER now;
    ASSERT_TRUE(SetFilePointerEx(file, to, &now, FILE_BEGIN));
    EXPECT_EQ(now.QuadPart, 3);
    // Cuts the file at the current position, which is why the pointer is moved to 3 first. Of
    // "hello world" only "hel" remains.
    ASSERT_TRUE(SetEndOfFile(file));
    LARGE_INTEGER size;
    ASSERT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, 3);
    EXPECT_TRUE(FlushFileBuffers(file));
    CloseHandle(file);
    EXPECT_EQ(Get("io.bin"), "hel");

    HANDLE reader = Open("io.bin", GENERIC_READ, kShareAll);
    // The rights come from how the handle was opened, not from the file: a reader cannot write or
    // cut, and a writer cannot read.
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(SetEndOfFile(reader));
    CloseHandle(reader);
    HANDLE writer = Open("io.bin", GENERIC_WRITE, kShareAll);
    EXPECT_FALSE(ReadFile(writer, buffer, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(writer);
    // The variable keeps its old value after closing, but that value no longer names an open file,
    // so the error changes from denied access to an invalid handle.
    EXPECT_FALSE(ReadFile(writer, buffer, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileTest, TimesAreFileTimesSince1601) {
    Put("t.txt", "x");
    // 2010-05-03 12:30:00 UTC.
    const ULONGLONG ticks = (1272889800ULL + 11644473600ULL) * 10000000ULL;
    // The count of 100-nanosecond ticks since 1601 is split into two 32-bit halves. The sum adds
    // the 11644473600 seconds between 1601 and 1970 to the Unix time, then multiplies by ten
    // million ticks a second.
    FILETIME written{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    HANDLE file = Open("t.txt", GENERIC_WRITE, kShareAll);
    // Only the last write time is given; a null pointer leaves the creation and access times
    // alone.
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    FILETIME read{};
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &read));
    CloseHandle(file);
    EXPECT_EQ(read.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(read.dwHighDateTime, written.dwHighDateTime);
    struct stat st;
    ASSERT_EQ(stat(L("t.txt").c_str(), &st), 0);
    // The host sees the same moment in Unix seconds, so the conversion is proved against an
    // independent reading and not just by a round trip.
    EXPECT_EQ(st.st_mtime, 1272889800);

    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(P("t.txt").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(data.nFileSizeLow, 1u);

    HANDLE reader = Open("t.txt", GENERIC_READ, kShareAll);
    // Changing times needs write access to the attributes, which GENERIC_READ does not include.
    EXPECT_FALSE(SetFileTime(reader, nullptr, nullptr, &written));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(reader);
}

TEST_F(FileTest, AttributesAndTheReadOnlyRule) {
    Put("a.txt", "x");
    EXPECT_EQ(GetFileAttributesW(P("a.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
    // An empty name yields the test folder's path with a trailing backslash, which must still be
    // found as a folder.
    EXPECT_EQ(GetFileAttributesW(P("").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(P("none.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesW(P("none\\a.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    ASSERT_TRUE(SetFileAttributesW(P("a.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    // Asked for in capitals although the file is a.txt: lookups ignore case.
    EXPECT_EQ(GetFileAttributesW(P("A.TXT").c_str()), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    struct stat st;
    ASSERT_EQ(stat(L("a.txt").c_str(), &st), 0);
    // The read-only attribute also shows on the host, where no write bit remains for owner, group
    // or others.
    EXPECT_EQ(st.st_mode & 0222, 0u);
    // Read-only holds against writing, overwriting and deleting, whoever asks.
    EXPECT_EQ(Open("a.txt", GENERIC_WRITE, kShareAll), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Only reading is asked for, but CREATE_ALWAYS would empty the file, so the attribute refuses
    // it as well.
    EXPECT_EQ(Open("a.txt", GENERIC_READ, kShareAll, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileW(P("a.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    HANDLE reader = Open("a.txt", GENERIC_READ, kShareAll);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);

    // Setting FILE_ATTRIBUTE_NORMAL clears both attributes, and the deletion refused above now
    // goes through.
    ASSERT_TRUE(SetFileAttributesW(P("a.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(P("a.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFileW(P("a.txt").c_str()));

    // Attributes given at creation bind later opens. The creating handle keeps the write access it
    // was granted, or a read-only file could never be filled.
    HANDLE created = Open("new.txt", GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    EXPECT_TRUE(WriteFile(created, "ok", 2, &done, nullptr));  // this handle may still write
    CloseHandle(created);
    EXPECT_EQ(GetFileAttributesW(P("new.txt").c_str()), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM);
}

TEST_F(FileTest, FoldersAndDeletion) {
    EXPECT_TRUE(CreateDirectoryW(P("d").c_str(), nullptr));
    // "D" and "d" are the same name, so this collides with the folder just made.
    EXPECT_FALSE(CreateDirectoryW(P("D").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryW(P("none\\d").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    Put("d/f.txt", "x");
    EXPECT_EQ(Open("d", GENERIC_READ, kShareAll), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // A folder opens only with FILE_FLAG_BACKUP_SEMANTICS; the same open without it was denied
    // just above.
    HANDLE folderHandle = Open("d", GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    EXPECT_NE(folderHandle, INVALID_HANDLE_VALUE);
    CloseHandle(folderHandle);
    EXPECT_FALSE(DeleteFileW(P("d").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // A folder that still holds a file stays, so the file has to be deleted before the removal
    // further down can succeed.
    EXPECT_FALSE(RemoveDirectoryW(P("d").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    // Each call keeps to its own kind: a file is no folder to remove, just as DeleteFileW refused
    // a folder above.
    EXPECT_FALSE(RemoveDirectoryW(P("d\\f.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    EXPECT_FALSE(DeleteFileW(P("d\\none.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(DeleteFileW(P("D\\F.TXT").c_str()));
    EXPECT_TRUE(RemoveDirectoryW(P("d").c_str()));
    EXPECT_FALSE(Exists("d"));

    // The file exists as long as its handle is open and disappears when that is closed, with no
    // call to delete it.
    HANDLE temporary = Open("tmp.bin", GENERIC_WRITE, 0, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE);
    ASSERT_NE(temporary, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Exists("tmp.bin"));
    CloseHandle(temporary);
    EXPECT_FALSE(Exists("tmp.bin"));
}

TEST_F(FileTest, FindsWithWindowsWildcards) {
    // Upper and lower case are mixed, and some names have no dot or several, so that both the
    // order and the dot rules show in the results.
    for (const char* name : {"a.txt", "B.TXT", "ab.txt", "readme", "a.b.c", "notes.txt.bak", "x"}) Put(name, "");
    std::filesystem::create_directories(L("Sub"));
    struct Case {
        const char* pattern;
        // The order is part of the expectation and ignores case: B.TXT comes after ab.txt, where a
        // plain byte order would put it first.
        const char* names;  // in the order found, '|' between
    };
    const Case cases[] = {
        {"*", ".|..|a.b.c|a.txt|ab.txt|B.TXT|notes.txt.bak|readme|Sub|x"},
        {"*.*", ".|..|a.b.c|a.txt|ab.txt|B.TXT|notes.txt.bak|readme|Sub|x"},
        {"*.txt", "a.txt|ab.txt|B.TXT"},
        {"?.TXT", "a.txt|B.TXT"},
        {"a??.txt", "a.txt|ab.txt"},
        {"*.", ".|..|readme|Sub|x"},
        {"readme.*", "readme"},
        {"A*", "a.b.c|a.txt|ab.txt"},
        {"*.c", "a.b.c"},
        {"*txt*", "a.txt|ab.txt|B.TXT|notes.txt.bak"},
        {"README", "readme"},
        {"sub", "Sub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(P(c.pattern).c_str(), &data);
        ASSERT_NE(find, INVALID_HANDLE_VALUE);
        // The first match arrives with the search handle itself, so it is taken before the loop
        // asks for the next.
        std::string found = N(data.cFileName);
        while (FindNextFileW(find, &data)) found += "|" + N(data.cFileName);
        // FindNextFileW returns false for a failure as well as at the end; this error shows that
        // the list was complete.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(find));
        EXPECT_EQ(found, c.names);
    }

    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(P("sub").c_str(), &data);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(find);
    // A pattern without matches gives no handle at all, so there is nothing to close.
    EXPECT_EQ(FindFirstFileW(P("*.none").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileW(P("none\\*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // A drive's root has no "." and "..".
    find = FindFirstFileW(W("C:\\*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::vector<std::string> inRoot{N(data.cFileName)};
    while (FindNextFileW(find, &data)) inRoot.push_back(N(data.cFileName));
    FindClose(find);
    // Other tests may have left folders in the same root, so the check counts particular names and
    // does not compare the whole list.
    EXPECT_EQ(std::count(inRoot.begin(), inRoot.end(), name), 1);
    EXPECT_EQ(std::count(inRoot.begin(), inRoot.end(), "."), 0);
    EXPECT_EQ(std::count(inRoot.begin(), inRoot.end(), ".."), 0);
}

TEST_F(FileTest, MovesWithAndWithoutReplacing) {
    Put("a.txt", "A");
    Put("b.txt", "B");
    EXPECT_TRUE(MoveFileW(P("a.txt").c_str(), P("c.txt").c_str()));
    EXPECT_FALSE(Exists("a.txt"));
    EXPECT_EQ(Get("c.txt"), "A");

    // Without the replace flag an existing target stops the move, and both files stay as they
    // were.
    EXPECT_FALSE(MoveFileW(P("c.txt").c_str(), P("b.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(Get("b.txt"), "B");
    // The target is spelled B.TXT but is matched to the existing b.txt, whose spelling on disk
    // survives the replacement.
    EXPECT_TRUE(MoveFileExW(P("c.txt").c_str(), P("B.TXT").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(Exists("c.txt"));
    EXPECT_EQ(Get("b.txt"), "A");

    Put("r.txt", "R");
    ASSERT_TRUE(SetFileAttributesW(P("r.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    // MOVEFILE_REPLACE_EXISTING does not override the read-only attribute of the target.
    EXPECT_FALSE(MoveFileExW(P("b.txt").c_str(), P("r.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Get("r.txt"), "R");

    // A change of case only renames.
    EXPECT_TRUE(MoveFileW(P("b.txt").c_str(), P("Big.txt").c_str()));
    // Source and target name the same existing file, so the target must not count as already
    // existing. The source also differs in case from Big.txt on disk.
    EXPECT_TRUE(MoveFileW(P("big.txt").c_str(), P("BIG.txt").c_str()));
    EXPECT_TRUE(Exists("BIG.txt"));
    EXPECT_FALSE(Exists("Big.txt"));

    Put("dir/in.txt", "I");
    // A folder moves together with what it holds.
    EXPECT_TRUE(MoveFileW(P("dir").c_str(), P("dir2").c_str()));
    EXPECT_EQ(Get("dir2/in.txt"), "I");
    EXPECT_FALSE(MoveFileW(P("none.txt").c_str(), P("x.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // Delayed until restart: recorded, nothing done.
    std::filesystem::remove(PlatformMachineRoot() + "/pending-file-renames");
    // A null target asks for deletion at the restart. The call succeeds although the file stays.
    EXPECT_TRUE(MoveFileExW(P("BIG.txt").c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
    EXPECT_TRUE(MoveFileExW(P("r.txt").c_str(), P("s.txt").c_str(), MOVEFILE_DELAY_UNTIL_REBOOT));
    EXPECT_TRUE(Exists("BIG.txt"));
    std::ifstream pending(PlatformMachineRoot() + "/pending-file-renames");
    std::stringstream lines;
    lines << pending.rdbuf();
    const std::string at = "C:\\" + name + "\\";
    // One line for each request, in the order made: source, a tab, target. A deletion leaves the
    // target empty, so its line ends right after the tab.
    EXPECT_EQ(lines.str(), at + "BIG.txt\t\n" + at + "r.txt\t" + at + "s.txt\n");
    // Without the delay flag a null target has no meaning and is refused.
    EXPECT_FALSE(MoveFileExW(P("BIG.txt").c_str(), nullptr, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(FileTest, CopiesContentAttributesAndTime) {
    Put("src.txt", "content");
    const ULONGLONG ticks = (1272889800ULL + 11644473600ULL) * 10000000ULL;
    FILETIME stamp{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    HANDLE source = Open("src.txt", GENERIC_WRITE, kShareAll);
    ASSERT_TRUE(SetFileTime(source, nullptr, nullptr, &stamp));
    CloseHandle(source);
    // Set after the time stamp, because a read-only file could no longer be opened for writing.
    ASSERT_TRUE(SetFileAttributesW(P("src.txt").c_str(), FILE_ATTRIBUTE_READONLY));

    // TRUE means fail if the target exists. There is no copy.txt yet, so the copy goes ahead.
    ASSERT_TRUE(CopyFileW(P("src.txt").c_str(), P("copy.txt").c_str(), TRUE));
    EXPECT_EQ(Get("copy.txt"), "content");
    EXPECT_EQ(GetFileAttributesW(P("copy.txt").c_str()), FILE_ATTRIBUTE_READONLY);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(P("copy.txt").c_str(), GetFileExInfoStandard, &data));
    // The stamp lies in 2010, so a copy that merely got the current time would not match.
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, stamp.dwLowDateTime);
    EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, stamp.dwHighDateTime);

    Put("other.txt", "old");
    EXPECT_FALSE(CopyFileW(P("src.txt").c_str(), P("other.txt").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(Get("other.txt"), "old");
    EXPECT_TRUE(CopyFileW(P("src.txt").c_str(), P("other.txt").c_str(), FALSE));
    EXPECT_EQ(Get("other.txt"), "content");
    // Overwriting is allowed by FALSE, but copy.txt took over the read-only attribute from its
    // source and so refuses.
    EXPECT_FALSE(CopyFileW(P("src.txt").c_str(), P("copy.txt").c_str(), FALSE));  // read-only target
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    // The attribute is cleared first, since a read-only target would be refused for that reason
    // and hide the error expected next.
    ASSERT_TRUE(SetFileAttributesW(P("src.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_FALSE(CopyFileW(P("src.txt").c_str(), P("SRC.TXT").c_str(), FALSE));  // onto itself
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // The source must survive a copy onto itself; emptying the target first would have lost the
    // content.
    EXPECT_EQ(Get("src.txt"), "content");
    EXPECT_FALSE(CopyFileW(P("none.txt").c_str(), P("x.txt").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace

}  // namespace file_test
