// _beginthreadex and _endthreadex: handles waited on and closed as
// CreateThread's, exit codes from the return and from _endthreadex.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/process/WinCrtThread.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace crt_thread_test {

namespace {

// Threads started with _beginthreadex are run to both kinds of end, a plain return and
// _endthreadex, and their handles go through the ordinary wait, exit-code and close calls. Each
// routine reads its input through a pointer to the test's local variable, so the wait has to
// finish before that variable goes away. The counter is reset before each case and read after the
// wait, which makes it show whether that one thread's stack was unwound.
std::atomic<int> g_unwound{0};

struct Unwound {
    ~Unwound() { ++g_unwound; }
};

unsigned Returns(void* argument) { return *static_cast<unsigned*>(argument) + 1; }

unsigned Ends(void* argument) {
    Unwound guard;
    // Does not return, so guard is destroyed only if ending the thread unwinds its stack.
    _endthreadex(*static_cast<unsigned*>(argument));
}

TEST(CrtThreadTest, ExitCodesFromTheReturnAndFromEndthreadex) {
    struct Case {
        _beginthreadex_proc_type routine;
        unsigned argument;
        DWORD exitCode;
        int unwound;
    };
    // Returns adds one, so 41 gives 42; Ends passes its 7 on unchanged.
    const Case cases[] = {{Returns, 41, 42, 0}, {Ends, 7, 7, 1}};
    for (const Case& c : cases) {
        g_unwound = 0;
        unsigned argument = c.argument;
        unsigned id = 0;
        const uintptr_t started = _beginthreadex(nullptr, 0, c.routine, &argument, 0, &id);
        ASSERT_NE(started, 0u);
        HANDLE thread = reinterpret_cast<HANDLE>(started);
        EXPECT_NE(id, 0u);
        EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeThread(thread, &code));
        EXPECT_EQ(code, c.exitCode);
        EXPECT_EQ(g_unwound.load(), c.unwound) << "the ended thread's stack is unwound";
        EXPECT_TRUE(CloseHandle(thread));
    }
}

TEST(CrtThreadTest, SuspendedUntilResumedAndNoRoutineFails) {
    unsigned argument = 1;
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Returns, &argument, CREATE_SUSPENDED, nullptr));
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    // ResumeThread answers the suspend count before the call: 1 means this call let the thread
    // run.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    SetLastError(0);
    EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, nullptr, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace

}  // namespace crt_thread_test
