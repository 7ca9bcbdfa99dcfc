// Mutexes: ownership, recursion, names shared across processes, abandonment.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/process/WinMutex.h"
#include "platform/process/WinThread.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/TestSupport.h"

namespace named_mutex_test {

namespace {

constexpr DWORD kBound = 10000;  // ms; only reached when something is broken


// Waits without timeout from a new thread; answers the wait result.
DWORD WaitFromOtherThread(HANDLE mutex, bool releaseAfter) {
    struct Args {
        HANDLE mutex;
        bool release;
        DWORD result;
    } args{mutex, releaseAfter, 0};
    auto routine = [](LPVOID p) -> DWORD {
        auto* a = static_cast<Args*>(p);
        a->result = WaitForSingleObject(a->mutex, 0);
        if (a->release && (a->result == WAIT_OBJECT_0 || a->result == WAIT_ABANDONED)) ReleaseMutex(a->mutex);
        return 0;
    };
    HANDLE thread = CreateThread(nullptr, 0, routine, &args, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, kBound), WAIT_OBJECT_0);
    CloseHandle(thread);
    return args.result;
}

TEST(NamedMutexTest, OwnedRecursivelyByOneThreadAndReleasedOnlyByIt) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Recursive");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitFromOtherThread(mutex, false), static_cast<DWORD>(WAIT_TIMEOUT));

    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitFromOtherThread(mutex, false), static_cast<DWORD>(WAIT_TIMEOUT));  // still held once
    EXPECT_TRUE(ReleaseMutex(mutex));
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    EXPECT_EQ(WaitFromOtherThread(mutex, true), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(mutex));
}

TEST(NamedMutexTest, InitialOwnerHoldsTheNewMutex) {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, u"Initial");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitFromOtherThread(mutex, false), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitFromOtherThread(mutex, true), WAIT_OBJECT_0);
    CloseHandle(mutex);
}

TEST(NamedMutexTest, NamesOpenTheSameMutexAndStayInsideTheirFolder) {
    HANDLE first = CreateMutexW(nullptr, FALSE, u"Global\\..\\..\\Escape");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE second = CreateMutexW(nullptr, FALSE, u"..\\..\\Escape");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    HANDLE opened = OpenMutexW(SYNCHRONIZE, FALSE, u"Local\\..\\..\\Escape");
    ASSERT_NE(opened, nullptr);

    ASSERT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitFromOtherThread(opened, false), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(ReleaseMutex(second));  // the same object, owned by this thread

    struct stat info;
    EXPECT_NE(stat((kqtest::MachineRoot() + "/Escape").c_str(), &info), 0);
    EXPECT_NE(stat((kqtest::MachineRoot() + "/../Escape").c_str(), &info), 0);
    for (HANDLE h : {first, second, opened}) CloseHandle(h);

    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"Escape"), nullptr);  // no handle left open
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(NamedMutexTest, ThreadEndingWhileOwningAbandonsIt) {
    for (const char16_t* name : {static_cast<const char16_t*>(nullptr), u"ThreadAbandon"}) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
        ASSERT_NE(mutex, nullptr);
        auto take = [](LPVOID p) -> DWORD { return WaitForSingleObject(static_cast<HANDLE>(p), 0); };
        HANDLE thread = CreateThread(nullptr, 0, take, mutex, 0, nullptr);
        ASSERT_EQ(WaitForSingleObject(thread, kBound), WAIT_OBJECT_0);
        DWORD taken = 1;
        GetExitCodeThread(thread, &taken);
        CloseHandle(thread);
        ASSERT_EQ(taken, WAIT_OBJECT_0);

        EXPECT_EQ(WaitForSingleObject(mutex, kBound), WAIT_ABANDONED) << (name ? "named" : "unnamed");
        EXPECT_TRUE(ReleaseMutex(mutex));
        EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // abandonment is reported once
        EXPECT_TRUE(ReleaseMutex(mutex));

        // A thread the platform did not start is seen ending as well.
        DWORD result = 1;
        std::thread([&] { result = WaitForSingleObject(mutex, 0); }).join();
        ASSERT_EQ(result, WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(mutex, kBound), WAIT_ABANDONED) << (name ? "named" : "unnamed");
        EXPECT_TRUE(ReleaseMutex(mutex));
        CloseHandle(mutex);
    }
}

enum class ChildEnd { ExitsOwning, KilledOwning, ReleasesFirst };

// The child takes the mutex, reports on `ready`, waits for a byte on `go`,
// then ends as told (or waits to be killed).
pid_t StartOwnerChild(const char16_t* name, ChildEnd end, int& ready, int& go) {
    int toParent[2], toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(toParent[0]);
        close(toChild[1]);
        HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
        char status = mutex != nullptr && WaitForSingleObject(mutex, 0) == WAIT_OBJECT_0 ? 'y' : 'n';
        (void)!write(toParent[1], &status, 1);
        char byte;
        (void)!read(toChild[0], &byte, 1);
        if (end == ChildEnd::KilledOwning) pause();
        if (end == ChildEnd::ReleasesFirst) ReleaseMutex(mutex);
        _exit(0);
    }
    close(toParent[1]);
    close(toChild[0]);
    ready = toParent[0];
    go = toChild[1];
    return child;
}

TEST(NamedMutexTest, OwnerProcessEndingReleasesOrAbandons) {
    struct Case {
        ChildEnd end;
        DWORD expected;
        const char* what;
    } cases[] = {
        {ChildEnd::ExitsOwning, WAIT_ABANDONED, "exits owning"},
        {ChildEnd::KilledOwning, WAIT_ABANDONED, "killed owning"},
        {ChildEnd::ReleasesFirst, WAIT_OBJECT_0, "releases first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int ready = -1, go = -1;
        pid_t child = StartOwnerChild(u"Global\\CrossProcess", c.end, ready, go);
        ASSERT_GT(child, 0);
        char status = 0;
        ASSERT_EQ(read(ready, &status, 1), 1);
        ASSERT_EQ(status, 'y');

        HANDLE mutex = CreateMutexW(nullptr, FALSE, u"CrossProcess");
        ASSERT_NE(mutex, nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
        EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_TIMEOUT));

        // The wait starts while the child may still hold the mutex.
        char byte = 'g';
        ASSERT_EQ(write(go, &byte, 1), 1);
        if (c.end == ChildEnd::KilledOwning) kill(child, SIGKILL);
        EXPECT_EQ(WaitForSingleObject(mutex, kBound), c.expected);
        int wstatus = 0;
        waitpid(child, &wstatus, 0);
        close(ready);
        close(go);

        EXPECT_TRUE(ReleaseMutex(mutex));
        EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
        EXPECT_TRUE(ReleaseMutex(mutex));
        CloseHandle(mutex);
    }
}

// Two processes taking one named mutex in turns, each hold a moment: every
// wait that found the mutex held by the other process must be woken when it
// is released, not only by its own time running out. A wake-up lost between
// a wait's check and its sleep leaves that wait asleep until its time ends.
TEST(NamedMutexTest, AWaitBlockedByAnotherProcessWakesWhenItIsReleased) {
    const std::vector<int> answers = kqtest::RunInChildren(2, [](int) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Global\\TakenInTurns");
        if (mutex == nullptr) return 3;
        int late = 0;
        for (int i = 0; i < 500; ++i) {
            // Far longer than any turn of the other process takes.
            const DWORD waited = WaitForSingleObject(mutex, 3000);
            if (waited == WAIT_TIMEOUT) {
                ++late;
                continue;
            }
            if (waited != WAIT_OBJECT_0) return 4;
            usleep(50);  // the other process blocks on it meanwhile
            ReleaseMutex(mutex);
            usleep(50);  // and takes it now
        }
        CloseHandle(mutex);
        return late == 0 ? 0 : 5;
    });
    EXPECT_EQ(answers, std::vector<int>({0, 0})) << "5: a wait slept until its time ran out";
}

TEST(NamedMutexTest, ClosingTheLastHandleWhileOwningAbandonsIt) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"ClosedOwning");
    ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    CloseHandle(mutex);
    mutex = CreateMutexW(nullptr, FALSE, u"ClosedOwning");
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

}  // namespace

}  // namespace named_mutex_test
