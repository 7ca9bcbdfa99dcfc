// Per-thread message queues: posting and sending within and across threads,
// retrieval order and filters, WM_COPYDATA, timers, registered messages and
// atoms.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"

namespace message_queue_test {

using kqtest::W;

namespace {

// Exercises the message queue of each thread with real windows whose procedure logs every test
// message together with the thread that ran it. The log is shared between threads under g_lock.
// Worker supplies a second thread with its own window, either pumping messages or held still until
// it is released. Before each test the fixture empties the log and the handler, registers the
// window class and drains the queue of the test thread. A test then posts or sends, lets the
// queues run, and compares results with the log, usually after the worker has been joined.
constexpr UINT kDouble = WM_APP + 1;  // answers wParam * 2
constexpr UINT kNote = WM_APP + 2;    // recorded only

// The thread is the one that ran the window procedure, not the one that sent or posted.
struct Delivery {
    HWND window;
    UINT message;
    WPARAM wParam;
    DWORD thread;
};

std::mutex g_lock;
std::vector<Delivery> g_deliveries;
// QueueProc reads this without the lock. Set it before the send that needs it, and do not change
// it until that send has returned.
std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> g_copyDataHandler;

// Hands out a copy, so a test can go through the entries while other threads still add to the log.
std::vector<Delivery> Deliveries() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_deliveries;
}

LRESULT QueueProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kDouble || message == kNote || message == WM_TIMER || message == WM_COPYDATA) {
        // The lock must be gone before the handler below runs. A handler may send to a window of
        // another thread, whose QueueProc takes the same lock while this thread waits for the
        // answer.
        std::lock_guard<std::mutex> guard(g_lock);
        g_deliveries.push_back({window, message, wParam, GetCurrentThreadId()});
    }
    if (message == kDouble) return static_cast<LRESULT>(wParam * 2);
    if (message == WM_COPYDATA && g_copyDataHandler) return g_copyDataHandler(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

const std::u16string kClass = W("KqQueueTest");

// The window belongs to the thread that calls this, and its messages are handled on that thread.
// HWND_MESSAGE makes it message-only, so it never appears on a screen.
HWND MakeWindow() {
    return CreateWindowExW(0, kClass.c_str(), nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// A thread with a message-only window; pumps with GetMessageW until WM_QUIT
// unless told not to pump, and then waits for release() instead.
class Worker {
public:
    // Returns only once the thread has stored its window and id, so both can be read afterwards
    // without a lock. The wait also keeps the local promise alive while the thread refers to it.
    explicit Worker(bool pump) {
        std::promise<void> ready;
        m_thread = std::thread([this, pump, &ready] {
            m_window = MakeWindow();
            m_threadId = GetCurrentThreadId();
            MSG message;
            // Looking at the queue makes sure the thread has one before the constructor returns.
            // Without it, an early PostThreadMessageW could fail.
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
            ready.set_value();
            if (pump) {
                while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
            } else {
                // While blocked here the thread takes no messages, so whatever is sent to its
                // window stays pending. The function given to Release then runs on this thread,
                // which may therefore destroy the window or pump.
                m_release.get_future().wait();
                if (m_afterRelease) m_afterRelease();
            }
        });
        ready.get_future().wait();
    }
    // Covers a test that leaves early on a failed ASSERT. Destroying a std::thread that is still
    // joinable would end the whole process.
    ~Worker() {
        if (m_thread.joinable()) Finish();
    }
    // Ends the thread (WM_QUIT, or the release) and waits for it.
    void Finish() {
        // The quit message ends a pumping worker and the release ends a waiting one. Both are
        // given, so Finish need not know which kind it has.
        PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        if (!m_released) Release();
        m_thread.join();
    }
    // The function is stored before the promise is set, and that order lets the worker read it
    // without a lock. Call this at most once, since setting a promise twice throws.
    void Release(std::function<void()> afterRelease = nullptr) {
        m_afterRelease = std::move(afterRelease);
        m_released = true;
        m_release.set_value();
    }
    HWND Window() const { return m_window; }
    DWORD ThreadId() const { return m_threadId; }

private:
    std::thread m_thread;
    HWND m_window = nullptr;
    DWORD m_threadId = 0;
    std::promise<void> m_release;
    std::function<void()> m_afterRelease;
    // Stops Finish from setting the promise again. It has no lock, so when another thread calls
    // Release, join that thread before calling Finish.
    bool m_released = false;
};

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            std::lock_guard<std::mutex> guard(g_lock);
            g_deliveries.clear();
        }
        g_copyDataHandler = nullptr;
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = QueueProc;
        windowClass.lpszClassName = kClass.c_str();
        windowClass.style = CS_GLOBALCLASS;
        // Stops the test at once if the class is missing, since MakeWindow could then create
        // nothing.
        ASSERT_NE(RegisterClassW(&windowClass), 0);
        // Leaves nothing of an earlier test in this thread's queue.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    void TearDown() override {
        g_copyDataHandler = nullptr;
        // Windows does not unregister a class that still has windows, so a test destroys its own
        // before it ends. The next SetUp registers the class afresh.
        UnregisterClassW(kClass.c_str(), nullptr);
    }
};

TEST_F(MessageQueueTest, PostFromAWorkerRunsOnTheWindowsThread) {
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    std::thread poster([window] {
        for (WPARAM i = 1; i <= 3; ++i) EXPECT_TRUE(PostMessageW(window, kNote, i, 0));
    });
    // All three messages are queued by now, yet none has run, because this thread has not pumped.
    // That makes the count of 3 below exact.
    poster.join();
    EXPECT_EQ(PlatformPumpMessagesUntilIdle(1000), 3u);
    std::vector<Delivery> seen = Deliveries();
    ASSERT_EQ(seen.size(), 3u);
    for (WPARAM i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].wParam, i + 1);
        EXPECT_EQ(seen[i].thread, GetCurrentThreadId());
    }
    DestroyWindow(window);
}

TEST_F(MessageQueueTest, SendAcrossThreadsReturnsTheTargetsResult) {
    Worker worker(true);
    // The worker's window procedure computes 21 * 2, and the 42 travels back to this thread as the
    // return value.
    EXPECT_EQ(SendMessageW(worker.Window(), kDouble, 21, 0), 42);

    // While it waits, the sender serves what the target sends back to it.
    HWND mine = MakeWindow();
    static HWND s_back;
    s_back = mine;
    // Runs on the worker while this thread waits in SendMessageW. The inner send gets 50 * 2 = 100
    // from the window here, and the handler adds 1, giving 101. If the waiting sender did not
    // serve it, both threads would wait for each other.
    g_copyDataHandler = [](HWND, UINT, WPARAM, LPARAM) { return SendMessageW(s_back, kDouble, 50, 0) + 1; };
    COPYDATASTRUCT nothing{};
    EXPECT_EQ(SendMessageW(worker.Window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&nothing)), 101);
    worker.Finish();

    // WM_COPYDATA comes before the nested kDouble because QueueProc logs a message before it calls
    // the handler.
    std::vector<Delivery> seen = Deliveries();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].thread, worker.ThreadId());
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_COPYDATA));
    EXPECT_EQ(seen[2].window, mine);
    EXPECT_EQ(seen[2].thread, GetCurrentThreadId());
    DestroyWindow(mine);
}

TEST_F(MessageQueueTest, SendReturnsZeroWhenTheTargetGoesAway) {
    // The worker either ends or destroys its window without taking the
    // message; whether the send was queued before or after, it returns 0.
    struct Case {
        const char* name;
        bool destroyWindow;
    };
    for (const Case& c : {Case{"thread ends", false}, Case{"window destroyed", true}}) {
        {
            std::lock_guard<std::mutex> guard(g_lock);
            g_deliveries.clear();
        }
        Worker worker(false);
        HWND target = worker.Window();
        // The release needs a thread of its own, because this one is about to block in the send.
        std::thread releaser([&] {
            worker.Release([&] {
                if (!c.destroyWindow) return;
                DestroyWindow(target);
                // Gives a message wrongly kept for the destroyed window a chance to be delivered,
                // which the empty log below would then disprove.
                PlatformPumpMessagesUntilIdle(100);
            });
        });
        // A delivered message would answer 10, so 0 shows that the procedure did not run.
        EXPECT_EQ(SendMessageW(target, kDouble, 5, 0), 0) << c.name;
        // Must come before Finish, which reads the flag that Release sets on the other thread.
        releaser.join();
        worker.Finish();
        EXPECT_FALSE(IsWindow(target)) << c.name;
        EXPECT_TRUE(Deliveries().empty()) << c.name;
        EXPECT_EQ(SendMessageW(target, kDouble, 5, 0), 0) << c.name;
    }
}

TEST_F(MessageQueueTest, SendTimeoutWithdrawsAMessageNotYetTaken) {
    Worker worker(false);
    // A marker value: finding 77 afterwards shows that a timed-out send leaves the result
    // untouched.
    DWORD_PTR result = 77;
    SetLastError(0);
    EXPECT_EQ(SendMessageTimeoutW(worker.Window(), kDouble, 1, 0, SMTO_NORMAL, 20, &result), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    EXPECT_EQ(result, 77u);
    // The worker starts to pump only now, well after the 20 ms ran out. A message still in its
    // queue would be logged here.
    worker.Release([] { PlatformPumpMessagesUntilIdle(100); });
    worker.Finish();
    EXPECT_TRUE(Deliveries().empty());
}

TEST_F(MessageQueueTest, DestroyingAWindowDropsWhatWasPostedToIt) {
    HWND doomed = MakeWindow();
    HWND kept = MakeWindow();
    // The posts to the two windows alternate, so the removal has to pick out 1 and 3 and keep 2
    // and 4 in order. Message 4 belongs to the thread and to no window.
    PostMessageW(doomed, kNote, 1, 0);
    PostMessageW(kept, kNote, 2, 0);
    PostMessageW(doomed, kNote, 3, 0);
    PostThreadMessageW(GetCurrentThreadId(), kNote, 4, 0);
    ASSERT_TRUE(DestroyWindow(doomed));

    MSG message;
    std::vector<WPARAM> left;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) left.push_back(message.wParam);
    EXPECT_EQ(left, (std::vector<WPARAM>{2, 4}));
    EXPECT_FALSE(PostMessageW(doomed, kNote, 5, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    DestroyWindow(kept);
}

TEST_F(MessageQueueTest, RetrievalHonoursFiltersAndEndsWithQuit) {
    HWND window = MakeWindow();
    HWND other = MakeWindow();
    // The queue now holds 1 for window, 2 for other and 3 for the thread, with the quit behind
    // them. The steps below take them out of that order by filter.
    PostMessageW(window, kNote, 1, 0);
    PostMessageW(other, kDouble, 2, 0);
    PostThreadMessageW(GetCurrentThreadId(), kNote, 3, 0);
    PostQuitMessage(7);

    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.wParam, 1u);  // left in place
    // Takes the second message from behind the first, which does not match the range and stays
    // where it is.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, kDouble, kDouble, PM_REMOVE));
    EXPECT_EQ(message.wParam, 2u);
    ASSERT_TRUE(PeekMessageW(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);  // thread messages only
    // Message 2 was the only one for this window and is gone, so just the quit is left to report.
    // PM_NOREMOVE keeps it for later.
    ASSERT_TRUE(PeekMessageW(&message, other, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));  // whatever the filter
    // Message 1 still comes out ahead of the quit, even though the quit has already been seen.
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);  // quit once the rest is gone
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
    // The quit is handed out once; after GetMessageW took it the queue is empty.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));

    // An invalid window gives -1 and not FALSE, which is why the worker's loop tests for a result
    // above 0.
    EXPECT_EQ(GetMessageW(&message, reinterpret_cast<HWND>(0x4321), 0, 0), -1);
    // WM_SETTEXT carries a pointer that need not outlive the call, so it can be sent but not
    // posted.
    EXPECT_FALSE(PostMessageW(window, WM_SETTEXT, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));
    DestroyWindow(window);
    DestroyWindow(other);
}

TEST_F(MessageQueueTest, PostThreadMessageNeedsAThreadWithAQueue) {
    DWORD bare = 0;
    // This thread never calls a message function, and it has ended by the time its id is used.
    std::thread plain([&] { bare = GetCurrentThreadId(); });
    plain.join();
    EXPECT_FALSE(PostThreadMessageW(bare, kNote, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));

    std::promise<MSG> received;
    std::promise<DWORD> started;
    std::thread listener([&] {
        MSG message;
        // The queue must exist before the id is handed over; otherwise the post below could come
        // too early and fail.
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        started.set_value(GetCurrentThreadId());
        GetMessageW(&message, nullptr, 0, 0);
        received.set_value(message);
    });
    DWORD id = started.get_future().get();
    EXPECT_TRUE(PostThreadMessageW(id, kNote, 9, 10));
    MSG message = received.get_future().get();
    listener.join();
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.message, kNote);
    EXPECT_EQ(message.wParam, 9u);
    EXPECT_EQ(message.lParam, 10);
}

TEST_F(MessageQueueTest, CopyDataReachesAnotherThreadAsACopy) {
    Worker worker(true);
    char payload[] = "trace line";
    const void* senderBytes = payload;
    std::vector<char> got;
    const void* receiverBytes = nullptr;
    ULONG_PTR tag = 0;
    // Runs on the worker but writes to locals of this test. That works because the send waits for
    // the answer, and Finish joins the worker before the values are checked.
    g_copyDataHandler = [&](HWND, UINT, WPARAM, LPARAM lParam) -> LRESULT {
        auto* data = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        tag = data->dwData;
        receiverBytes = data->lpData;
        got.assign(static_cast<char*>(data->lpData), static_cast<char*>(data->lpData) + data->cbData);
        static_cast<char*>(data->lpData)[0] = 'X';  // the receiver's own copy
        return 100;
    };
    // sizeof counts the terminating zero, so 11 bytes travel and the received bytes can be read as
    // a string.
    COPYDATASTRUCT data{0x2A, sizeof(payload), payload};
    EXPECT_EQ(SendMessageW(worker.Window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 100);
    worker.Finish();
    EXPECT_EQ(tag, 0x2Au);
    EXPECT_EQ(std::string(got.data()), "trace line");
    EXPECT_NE(receiverBytes, senderBytes);
    EXPECT_STREQ(payload, "trace line");
    EXPECT_FALSE(PostMessageW(worker.Window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
}

// Needs no lock: the procedure runs inside DispatchMessageW, which only the test thread calls for
// these timers.
std::vector<UINT_PTR> g_timerProcIds;
void RecordTimer(HWND, UINT, UINT_PTR id, DWORD) { g_timerProcIds.push_back(id); }

TEST_F(MessageQueueTest, TimersFireWhenTheQueueIsReadAndStopWhenKilled) {
    g_timerProcIds.clear();
    HWND window = MakeWindow();
    EXPECT_EQ(SetTimer(window, 5, 10, nullptr), 5u);
    MSG message{};
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));  // waits for the period
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(message.wParam, 5u);
    // The timer has no procedure, so the message goes to QueueProc and is logged there.
    DispatchMessageW(&message);
    EXPECT_EQ(Deliveries().size(), 1u);
    EXPECT_TRUE(KillTimer(window, 5));
    EXPECT_FALSE(KillTimer(window, 5));

    // Without a window the id passed in is not used. The returned one identifies the timer and is
    // needed to kill it.
    UINT_PTR threadTimer = SetTimer(nullptr, 0, 10, RecordTimer);
    ASSERT_NE(threadTimer, 0u);
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.wParam, threadTimer);
    DispatchMessageW(&message);
    EXPECT_EQ(g_timerProcIds, (std::vector<UINT_PTR>{threadTimer}));

    // A forged WM_TIMER does not call a procedure that no timer has.
    MSG forged{nullptr, WM_TIMER, 99, reinterpret_cast<LPARAM>(&RecordTimer), 0, {0, 0}};
    DispatchMessageW(&forged);
    EXPECT_EQ(g_timerProcIds.size(), 1u);

    // Has to go before the last check. With a period of 10 ms it would be due after the sleep, and
    // the peek would find its message.
    EXPECT_TRUE(KillTimer(nullptr, threadTimer));
    SetTimer(window, 6, 10, nullptr);
    Sleep(30);  // past the period: the timer is due, then killed
    EXPECT_TRUE(KillTimer(window, 6));
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(window);
}

TEST_F(MessageQueueTest, RegisteredMessagesAreSharedByName) {
    std::u16string name = W("*WM_TRACE_MSG_2_RECEIVER_FREES_ATOM"), other = W("*wm_trace_msg_2_receiver_frees_atom");
    std::u16string different = W("KqOtherMessage"), empty;
    UINT message = RegisterWindowMessageW(name.c_str());
    // Registered messages take numbers from 0xC000 to 0xFFFF, above the WM_APP range that the
    // tests' own messages use.
    EXPECT_GE(message, 0xC000u);
    EXPECT_LE(message, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageW(other.c_str()), message);
    EXPECT_NE(RegisterWindowMessageW(different.c_str()), message);
    EXPECT_EQ(RegisterWindowMessageW(empty.c_str()), 0u);
}

TEST_F(MessageQueueTest, GlobalAtomsAreCountedAndCaseInsensitive) {
    std::u16string name = W("A trace line"), upper = W("A TRACE LINE");
    ATOM atom = GlobalAddAtomW(name.c_str());
    ASSERT_GE(atom, 0xC000);
    // The other spelling finds the same atom and adds a second reference, so it takes two deletes
    // to remove it.
    EXPECT_EQ(GlobalAddAtomW(upper.c_str()), atom);
    WCHAR buffer[64];
    EXPECT_EQ(GlobalGetAtomNameW(atom, buffer, 64), name.size());
    EXPECT_EQ(std::u16string(buffer), name);  // the first spelling
    // A buffer of 3 holds two characters and the terminator, and the count leaves the terminator
    // out.
    EXPECT_EQ(GlobalGetAtomNameW(atom, buffer, 3), 2u);
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtomW(name.c_str()), atom);  // one reference left
    GlobalDeleteAtom(atom);
    EXPECT_EQ(GlobalFindAtomW(name.c_str()), 0);
    // GlobalDeleteAtom returns 0 on success too, so only the last error tells a failure. It is
    // cleared first to rule out an older value.
    SetLastError(0);
    GlobalDeleteAtom(atom);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    struct Case {
        std::u16string name;
        ATOM expected;
    };
    // A "#" with digits names an integer atom, valid from 1 to 49151 (0xBFFF). Both 0 and 49152
    // lie just outside. The 256 characters are one more than a name may have.
    const Case cases[] = {{W("#123"), 123}, {W("#49151"), 0xBFFF}, {W("#0"), 0}, {W("#49152"), 0},
                          {std::u16string(256, u'x'), 0}};
    for (const Case& c : cases) EXPECT_EQ(GlobalAddAtomW(c.name.c_str()), c.expected) << c.name.size();
    EXPECT_EQ(GlobalAddAtomW(MAKEINTATOM(77)), 77);
    // An integer atom has a name made from its number, here "#123" with four characters.
    EXPECT_EQ(GlobalGetAtomNameW(123, buffer, 64), 4u);
    EXPECT_EQ(std::u16string(buffer), W("#123"));
}

}  // namespace

}  // namespace message_queue_test
