/*
 * Checks that a message-only window handles its messages on the thread that created it, and that
 * its window class stays registered just as long as a window uses it. A recording subclass logs
 * creation, destruction and application messages with the handling thread, and the tests compare
 * that log with what the window functions report. A posted message waits until the creating thread
 * reads its queue, while one sent on that same thread is answered at once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>
#include "utilities/utilitiesdll/ui/MessageOnlyWindow.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/PlatformTesting.h"
#include "platform/process/WinThread.h"

namespace message_only_window_test {

namespace {

struct Received {
    DWORD threadId;
    UINT message;
    WPARAM wParam;
};

class RecordingWindow : public MessageOnlyWindow {
public:
    // The window goes while this part of the object still exists: once the base destructor runs,
    // virtual calls no longer reach the override and received is gone.
    ~RecordingWindow() override { DestroyMessageWindow(); }

    LRESULT MessageOnlyWinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        // Other messages stay out of the log, so the tests can count entries exactly.
        if (message == WM_NCCREATE || message == WM_NCDESTROY || message >= WM_APP) {
            received.push_back({GetCurrentThreadId(), message, wParam});
        }
        // A doubled wParam tells this reply from the zero of a default handler: 21 comes back as
        // 42.
        if (message >= WM_APP) return static_cast<LRESULT>(wParam) * 2;
        return DefWindowProcW(window, message, wParam, lParam);
    }

    std::vector<Received> received;
};

bool ClassRegistered(const WCHAR* name) {
    WNDCLASSW info{};
    return GetClassInfoW(GetUtilitiesDllModuleHandle(), name, &info) != FALSE;
}

}  // namespace

TEST(MessageOnlyWindowTest, PostFromAWorkerRunsOnTheWindowsThread) {
    RecordingWindow object;
    object.CreateMessageWindow(u"KqTestMessageWindow");
    ASSERT_TRUE(object.IsMessageWindowActive());
    HWND window = object.GetMessageWindow();
    // Message-only windows are found only by a search under HWND_MESSAGE.
    EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, u"KqTestMessageWindow", nullptr), window);
    EXPECT_FALSE(IsWindowVisible(window));

    DWORD workerId = 0;
    std::thread worker([&] {
        workerId = GetCurrentThreadId();
        EXPECT_TRUE(PostMessageW(window, WM_APP + 1, 42, 0));
    });
    // After the join the post has surely happened and workerId can be read without a race.
    worker.join();
    ASSERT_EQ(object.received.size(), 1u);  // WM_NCCREATE only: nothing runs until this thread reads its queue
    PlatformPumpMessagesUntilIdle(1000);

    ASSERT_EQ(object.received.size(), 2u);
    EXPECT_EQ(object.received[0].message, static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(object.received[1].message, static_cast<UINT>(WM_APP + 1));
    EXPECT_EQ(object.received[1].wParam, 42u);
    EXPECT_EQ(object.received[1].threadId, GetCurrentThreadId());
    EXPECT_NE(object.received[1].threadId, workerId);

    object.DestroyMessageWindow();
    EXPECT_FALSE(object.IsMessageWindowActive());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(object.received.back().message, static_cast<UINT>(WM_NCDESTROY));
    EXPECT_FALSE(ClassRegistered(u"KqTestMessageWindow"));
}

TEST(MessageOnlyWindowTest, SecondCreateKeepsTheWindow) {
    RecordingWindow object;
    object.CreateMessageWindow(u"KqTestKeep");
    HWND first = object.GetMessageWindow();
    object.CreateMessageWindow(u"KqTestOther");
    EXPECT_EQ(object.GetMessageWindow(), first);
    // The second name is not even registered, so a repeated create leaves no class behind.
    EXPECT_FALSE(ClassRegistered(u"KqTestOther"));
}

TEST(MessageOnlyWindowTest, ObjectsSharingAClassNameKeepWorkingAlone) {
    RecordingWindow first;
    RecordingWindow second;
    first.CreateMessageWindow(u"KqTestShared");
    second.CreateMessageWindow(u"KqTestShared");
    ASSERT_TRUE(first.IsMessageWindowActive());
    ASSERT_TRUE(second.IsMessageWindowActive());
    EXPECT_NE(first.GetMessageWindow(), second.GetMessageWindow());

    first.DestroyMessageWindow();
    EXPECT_TRUE(ClassRegistered(u"KqTestShared"));  // a window of it is left
    EXPECT_EQ(SendMessageW(second.GetMessageWindow(), WM_APP, 21, 0), 42);
    EXPECT_EQ(second.received.back().message, static_cast<UINT>(WM_APP));
    EXPECT_EQ(first.received.back().message, static_cast<UINT>(WM_NCDESTROY));

    second.DestroyMessageWindow();
    EXPECT_FALSE(ClassRegistered(u"KqTestShared"));
}

}  // namespace message_only_window_test
