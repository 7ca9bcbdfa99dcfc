// ZMutex: one object, one hold of a machine-wide named mutex.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/threads/ZMutex.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace z_mutex_test {

namespace {

constexpr unsigned long kBound = 10000;  // ms; only reached when something is broken

DWORD WaitFromOtherThread(const CZString& name) {
    DWORD result = 0;
    std::thread([&] { result = ZMutex(name).Wait(0); }).join();
    return result;
}

TEST(ZMutexTest, DestructorGivesBackTheHold) {
    CZString name(u"Global\\ZMutexHold");
    {
        ZMutex mutex(name);
        ASSERT_EQ(mutex.Wait(0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitFromOtherThread(name), static_cast<DWORD>(WAIT_TIMEOUT));
        {
            ZMutex copy(mutex);  // its own handle, no hold of its own
            ZMutex assigned(name);
            assigned = copy;
        }
        EXPECT_EQ(WaitFromOtherThread(name), static_cast<DWORD>(WAIT_TIMEOUT));
    }
    EXPECT_EQ(WaitFromOtherThread(name), WAIT_OBJECT_0);
}

TEST(ZMutexTest, SerialisesProcessesAndReportsAnAbandonedHold) {
    CZString name(u"Global\\ZMutexProcesses");
    for (bool releaseBeforeExit : {true, false}) {
        SCOPED_TRACE(releaseBeforeExit ? "released" : "abandoned");
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        pid_t child = fork();
        if (child == 0) {
            ZMutex* mutex = new ZMutex(name);
            char status = mutex->Wait(0) == WAIT_OBJECT_0 ? 'y' : 'n';
            (void)!write(ready[1], &status, 1);
            (void)!read(go[0], &status, 1);
            if (releaseBeforeExit) delete mutex;
            _exit(0);
        }
        char status = 0;
        ASSERT_EQ(read(ready[0], &status, 1), 1);
        ASSERT_EQ(status, 'y');
        ZMutex mutex(name);
        EXPECT_EQ(mutex.Wait(0), static_cast<DWORD>(WAIT_TIMEOUT));
        ASSERT_EQ(write(go[1], &status, 1), 1);
        EXPECT_EQ(mutex.Wait(kBound), releaseBeforeExit ? WAIT_OBJECT_0 : WAIT_ABANDONED);
        waitpid(child, nullptr, 0);
        for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
    }
}

TEST(ZMutexTest, WaitWithoutAHandleAnswersInvalidHandle) {
    // A machine root below a plain file cannot hold the mutex folder.
    std::string file = kqtest::MachineRoot() + "/plain-file";
    std::ofstream(file) << "x";
    std::string saved = kqtest::MachineRoot();
    setenv("KQ_MACHINE_ROOT", (file + "/root").c_str(), 1);
    PlatformResetMachineRoot();
    ZMutex mutex(CZString(u"NoRoot"));
    EXPECT_EQ(mutex.Wait(kBound), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    ZMutex copy(mutex);
    EXPECT_EQ(copy.Wait(0), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    setenv("KQ_MACHINE_ROOT", saved.c_str(), 1);
    PlatformResetMachineRoot();
}

}  // namespace

}  // namespace z_mutex_test
