/*
 * Follows debug messages from the category filter through prefixes and indentation to the outputs:
 * log file, debugger output, message box, beep and debug pad. AllowsMessageWithTheseCategories
 * decides separately from AddMessage, which writes what it is given, so most tests call AddMessage
 * directly and compare the bytes of the log. Settings without a setter go into the registry before
 * the manager is built; the others are changed in its configuration afterwards. The debug pad
 * tests run a real window on a second thread as the receiver.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>
#include "tests/kqutil/DebugConfigRegistry.h"
#include "utilities/debuggingandexceptions/DebugMessageManager.h"
#include "utilities/debuggingandexceptions/DebugMessageConfiguration.h"
#include "utilities/debuggingandexceptions/ZelorDebugMessage.h"
#include "tests/support/TestSupport.h"
#include "utilities/debuggingandexceptions/ZDebugPadManager.h"
#include "platform/system/HostContext.h"
#include "platform/system/PlatformDebug.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinComputerName.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"

namespace debug_message_manager_test {

namespace {
// Managers built here read their settings under this name, so values stored under it beforehand
// take effect.
const char16_t kManagerConfig[] = u"NextGenDebugConfig";
const WCHAR kLogFileName[] = u"C:\\debug.log";

// The same file as kLogFileName, seen from the host's side. The two have to change together.
std::string LogLinuxPath() { return kqtest::MachineRoot() + "/drive_c/debug.log"; }

// At most 16 characters of the name, then a blank.
std::string ComputerNamePrefix() {
    WCHAR name[64] = {};
    DWORD size = 64;
    if (!GetComputerNameW(name, &size)) size = 0;
    // If the name cannot be read, one blank takes its place and the usual separator follows, which
    // makes two blanks.
    std::string prefix = size == 0 ? std::string(" ") : kqtest::N(name).substr(0, 16);
    return prefix + " ";
}

std::string Spaces(size_t count) { return std::string(count, ' '); }

ZelorDebugMessage Message(const WCHAR* text, unsigned line = 7) {
    return ZelorDebugMessage(CZString(text), CZString(u"C:\\src\\a.cpp"), line, CZString(u"F"));
}

class DebugMessageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        debugtest::DeleteConfiguration(kManagerConfig);
        // The manager appends to an existing log, so a leftover file would put foreign lines in
        // front of the expected ones.
        std::remove(LogLinuxPath().c_str());
        PlatformResetMessageBoxes();
        PlatformClearDebugOutput();
        // The context prefix depends on the hosting process, so each test starts from the same
        // one.
        PlatformSetHostContext(PlatformHostContext::Application);
    }
    void TearDown() override {
        debugtest::DeleteConfiguration(kManagerConfig);
        PlatformResetMessageBoxes();
        PlatformResetHostContext();
    }
    // A manager whose lines go to the log file only.
    std::unique_ptr<DebugMessageManager> LoggingManager() {
        std::unique_ptr<DebugMessageManager> manager(new DebugMessageManager());
        // These settings are changed in memory and not saved, so a manager built later has to be
        // set up again.
        manager->GetDebugMessageConfiguration().SetUseLogFile(true);
        manager->GetDebugMessageConfiguration().SetLogFileName(CZString(kLogFileName));
        return manager;
    }
    // What the manager wrote since the last call.
    static std::string TakeLog(DebugMessageManager& manager) {
        // The output is closed before the file is read and removed, so that the manager no longer
        // holds it. Removing it is what makes the next call return only newer lines.
        manager.CloseDebugMessageOutput();
        std::string bytes = debugtest::ReadFileBytes(LogLinuxPath());
        std::remove(LogLinuxPath().c_str());
        return bytes;
    }
};

// A message without categories passes. Otherwise one allowed category is enough, unless all are
// required; even then an allowed error passes together with a category that is not allowed. Trace
// messages also need tracing switched on, whatever the list includes.
TEST_F(DebugMessageManagerTest, CategoryFilter) {
    struct Case {
        const char* what;
        const char16_t* included;
        bool beepOnError;
        bool allRequired;
        bool tracing;
        UINT64 categories;
        bool allowed;
    } cases[] = {
        {"nothing included refuses a category", u"", false, false, true, DebugCategory::Observer, false},
        {"nothing included allows no category", u"", false, false, true, 0, true},
        {"beep on error still allows errors", u"errors", true, false, true, DebugCategory::Errors, true},
        {"an error needs errors allowed", u"observer", false, false, true, DebugCategory::Errors, false},
        {"one allowed category is enough", u"observer", false, false, true,
         DebugCategory::Observer | DebugCategory::Registry, true},
        {"unless all are required", u"observer", false, true, true, DebugCategory::Observer | DebugCategory::Registry,
         false},
        {"all allowed passes when all required", u"observer,registry", false, true, true,
         DebugCategory::Observer | DebugCategory::Registry, true},
        {"errors pass when all are required", u"errors", false, true, true,
         DebugCategory::Errors | DebugCategory::Registry, true},
        {"tracing off refuses traces", u"all", false, false, false, DebugCategory::TraceMsg, false},
        {"tracing on lets them through", u"all", false, false, true, DebugCategory::TraceMsg, true},
    };
    for (const Case& c : cases) {
        // The included list has to be stored before the manager is constructed, while the three
        // switches below can be set on its configuration afterwards.
        debugtest::SetString(kManagerConfig, u"IncludedMsgCategories", c.included);
        DebugMessageManager manager;
        DebugMessageConfiguration& configuration = manager.GetDebugMessageConfiguration();
        configuration.SetBeepOnError(c.beepOnError);
        configuration.SetAllCategoriesRequired(c.allRequired);
        configuration.SetTracingEnabled(c.tracing);
        DebugMessageCategories second;
        EXPECT_EQ(manager.AllowsMessageWithTheseCategories(DebugMessageCategories(c.categories), second), c.allowed)
            << c.what;
    }
}

TEST_F(DebugMessageManagerTest, LinePrefixes) {
    struct Case {
        const char* what;
        std::function<void(DebugMessageConfiguration&)> configure;
        UINT64 categories;
        unsigned line;
        std::string expected;
    } cases[] = {
        {"bare text", [](DebugMessageConfiguration&) {}, 0, 7, "text\r\n"},
        {"file, method and line",
         [](DebugMessageConfiguration& c) {
             // The default minimum widths are 24 for the file and 40 for the method, and names are
             // set flush right: 19 blanks and "a.cpp" make 24, 39 blanks and "F" make 40. The line
             // number takes four columns.
             c.SetShowFileName(true);
             c.SetShowMethod(true);
             c.SetShowLineNumber(true);
         },
         0, 7, Spaces(19) + "a.cpp " + Spaces(39) + "F().   7> text\r\n"},
        {"file, method and no line",
         [](DebugMessageConfiguration& c) {
             c.SetShowFileName(true);
             c.SetShowMethod(true);
             c.SetShowLineNumber(true);
         },
         0, 0, Spaces(19) + "a.cpp " + Spaces(39) + "F() " + Spaces(4) + "> text\r\n"},
        {"narrow widths cut the names",
         [](DebugMessageConfiguration& c) {
             c.SetShowFileName(true);
             // The minimum has to come down from its default of 24, or it would exceed the maximum
             // of 3 that cuts "a.cpp" to "a.c".
             c.SetMinFilenameWidth(2);
             c.SetMaxFilenameWidth(3);
         },
         0, 7, "a.c> text\r\n"},
        {"line number alone", [](DebugMessageConfiguration& c) { c.SetShowLineNumber(true); }, 0, 7, "   7> text\r\n"},
        {"highlighted error keeps the text's column",
         [](DebugMessageConfiguration& c) {
             // The prefix "   7> " is six characters wide, so after the highlighted first line six
             // blanks put the text back in its column.
             c.SetShowLineNumber(true);
             c.SetHighLightErrors(true);
         },
         DebugCategory::Errors, 7, "   7> *ERROR*\r\n\r\n" + Spaces(6) + "text\r\n\r\n"},
        {"highlighting is for errors only", [](DebugMessageConfiguration& c) { c.SetHighLightErrors(true); },
         DebugCategory::Observer, 7, "text\r\n"},
        {"categories", [](DebugMessageConfiguration& c) { c.SetShowCategories(true); },
         DebugCategory::Errors | DebugCategory::Observer, 7, "[ errors observer ] text\r\n"},
        {"process name", [](DebugMessageConfiguration& c) { c.SetShowProcessName(true); }, 0, 7,
         "(kqutil_t) text\r\n"},
    };
    for (const Case& c : cases) {
        // Each case gets a new manager, so that switches set by one case do not carry over to the
        // next.
        auto manager = LoggingManager();
        c.configure(manager->GetDebugMessageConfiguration());
        // No category is included in the registry here, yet the lines with categories are written:
        // AddMessage leaves the filtering to its caller.
        manager->AddMessage(false, DebugMessageCategories(c.categories), DebugMessageCategories(),
                            Message(u"text", c.line));
        EXPECT_EQ(TakeLog(*manager), c.expected) << c.what;
    }
}

TEST_F(DebugMessageManagerTest, ComputerNamePrefixIsSwitchedInTheRegistryOnly) {
    // Stored before the manager exists, because the constructor is what reads it.
    debugtest::SetBool(kManagerConfig, u"ShowComputerName", true);
    auto manager = LoggingManager();
    manager->AddMessage(false, DebugMessageCategories(), DebugMessageCategories(), Message(u"text"));
    EXPECT_EQ(TakeLog(*manager), ComputerNamePrefix() + "text\r\n");
}

TEST_F(DebugMessageManagerTest, ContextPrefixNamesTheHostingProcess) {
    debugtest::SetBool(kManagerConfig, u"ShowContext", true);
    auto manager = LoggingManager();
    manager->AddMessage(false, DebugMessageCategories(), DebugMessageCategories(), Message(u"text"));
    // The prefix follows the host context chosen in SetUp.
    EXPECT_EQ(TakeLog(*manager), "APPLICATION text\r\n");
}

TEST_F(DebugMessageManagerTest, ProcessIdAndTimePrefixes) {
    auto manager = LoggingManager();
    DebugMessageConfiguration& configuration = manager->GetDebugMessageConfiguration();
    configuration.SetShowProcessId(true);
    configuration.SetShowDate(true);
    configuration.SetShowTime(true);
    configuration.SetShowTimeWithHuundredthsOfSecond(true);
    manager->AddMessage(false, DebugMessageCategories(), DebugMessageCategories(), Message(u"text"));
    configuration.SetPerformanceMeasurementEnabled(true);  // milliseconds instead of hundredths
    manager->AddMessage(false, DebugMessageCategories(), DebugMessageCategories(), Message(u"text"));
    std::string log = TakeLog(*manager);
    // The first line has two digits after the seconds and the second has three. The ids are at
    // least four hexadecimal digits, and longer ones are not cut.
    std::regex expected(
        "\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d\\d [0-9a-f]{4,}:[0-9a-f]{4,} text\r\n"
        "\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d [0-9a-f]{4,}:[0-9a-f]{4,} text\r\n");
    EXPECT_TRUE(std::regex_match(log, expected)) << log;
    char ids[32];
    std::snprintf(ids, sizeof ids, "%04x:%04x ", GetCurrentProcessId(), GetCurrentThreadId());
    // The pattern above checks only the shape of the ids; this compares them with the real process
    // and thread.
    EXPECT_NE(log.find(ids), std::string::npos) << log;
}

TEST_F(DebugMessageManagerTest, IndentationByLevelAndThread) {
    auto manager = LoggingManager();
    manager->IncrementIndentLevel();
    manager->IncrementIndentLevel();
    manager->IncrementTimingLevel();
    manager->AddMessage(false, DebugMessageCategories(), DebugMessageCategories(), Message(u"ordinary"));
    // Timing messages are indented by their own level. One timing level gives 3 blanks, and the
    // two ordinary levels, which give 8 blanks to the line before, do not count.
    manager->AddMessage(true, DebugMessageCategories(), DebugMessageCategories(), Message(u"timing"));
    manager->GetDebugMessageConfiguration().SetIndentPerfMsgsByLevel(false);
    manager->AddMessage(true, DebugMessageCategories(), DebugMessageCategories(), Message(u"flat"));
    std::thread other([&] {
        manager->IncrementIndentLevel();  // ignored off the main thread
        manager->AddMessage(false, DebugMessageCategories(), DebugMessageCategories(), Message(u"other"));
    });
    other.join();
    manager->DecrementIndentLevel();
    manager->DecrementIndentLevel();
    manager->DecrementIndentLevel();  // stays at 0
    manager->AddMessage(false, DebugMessageCategories(), DebugMessageCategories(), Message(u"back"));
    // The line from the second thread carries a marker in place of the indentation. "back" stands
    // at the margin, so neither the other thread's increment nor the surplus decrement left a
    // trace.
    EXPECT_EQ(TakeLog(*manager), Spaces(8) + "ordinary\r\n" + Spaces(3) + "timing\r\nflat\r\n" +
                                     "[2nd Thrd] other\r\nback\r\n");
}

TEST_F(DebugMessageManagerTest, LogFileKeepsWhatItHadAndLongLinesAreCut) {
    auto first = LoggingManager();
    first->AddMessage(false, DebugMessageCategories(), DebugMessageCategories(), Message(u"one"));
    // The first manager lets go of the file before the second one opens it.
    first->CloseDebugMessageOutput();
    auto second = LoggingManager();
    second->AddMessage(false, DebugMessageCategories(), DebugMessageCategories(), Message(u"two"));
    second->AddMessage(false, DebugMessageCategories(), DebugMessageCategories(),
                       Message(std::u16string(20000, u'x').c_str()));
    std::string log = TakeLog(*second);
    // Two short lines of three letters with their line ends take 5 bytes each. The 20000
    // characters are cut to 16383, and the cut takes the line end as well.
    ASSERT_EQ(log.size(), 5u + 5u + 16383u);
    EXPECT_EQ(log.substr(0, 10), "one\r\ntwo\r\n");
    EXPECT_EQ(log.substr(10), std::string(16383, 'x'));
    // Lines that reach the log file do not appear in the debugger output too.
    EXPECT_TRUE(PlatformRecentDebugOutput().empty());
}

TEST_F(DebugMessageManagerTest, LogFileFailureIsReportedAndRetried) {
    auto manager = LoggingManager();
    DebugMessageConfiguration& configuration = manager->GetDebugMessageConfiguration();
    configuration.SetLogFileName(CZString(u"C:\\missing\\folder\\debug.log"));
    configuration.SetUseOutputDebugString(true);  // ordinary lines still never go there
    manager->AddMessage(false, DebugMessageCategories(), DebugMessageCategories(), Message(u"lost"));
    manager->AddMessage(false, DebugMessageCategories(), DebugMessageCategories(), Message(u"lost again"));

    std::vector<std::u16string> output = PlatformRecentDebugOutput();
    // Two messages give two reports, which shows that a failed open is tried again for the next
    // message instead of switching the log off. Neither "lost" line is among them, although
    // debugger output is enabled.
    ASSERT_EQ(output.size(), 2u);
    const std::u16string start =
        u"CreateFile(C:\\missing\\folder\\debug.log) failed in DebugMessageManager::OutputDebugMessageString(). "
        u"GetLastError() = 3";
    // Error 3 is ERROR_PATH_NOT_FOUND, caused by the missing folder. Only the beginning is
    // compared, as more text may follow the number.
    EXPECT_EQ(output[0].compare(0, start.size(), start), 0) << kqtest::N(output[0].c_str());
    std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, output[0]);
    EXPECT_EQ(boxes[0].caption.compare(0, 27, u"Debug Message Manager Error"), 0);
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(DebugMessageManagerTest, MessageBoxOutputNeverBlocks) {
    for (PlatformHostContext context : {PlatformHostContext::Application, PlatformHostContext::Spooler}) {
        PlatformResetMessageBoxes();
        PlatformSetHostContext(context);
        DebugMessageManager manager;
        manager.GetDebugMessageConfiguration().SetUseMessageBox(true);
        manager.AddMessage(false, DebugMessageCategories(), DebugMessageCategories(), Message(u"boxed"));
        std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, u"boxed\r\n");
        EXPECT_EQ(boxes[0].caption.compare(0, 19, u"Zelor Debug Message"), 0);
        // 0x2010 is MB_TASKMODAL with MB_ICONERROR. The mask leaves out the upper flags, which
        // this test does not fix for either host.
        EXPECT_EQ(boxes[0].type & 0xFFFFu, 0x2010u);
    }
}

// MsgBeep in the first set is only a category of the message. In the second set it asks for the
// sound, and 0xFFFFFFFF is the value MessageBeep takes for the simple beep.
TEST_F(DebugMessageManagerTest, SecondSetAsksForTheBeep) {
    DebugMessageManager manager;
    manager.AddMessage(false, DebugMessageCategories(DebugCategory::MsgBeep), DebugMessageCategories(),
                       Message(u"quiet"));
    EXPECT_TRUE(PlatformMessageBeeps().empty());
    manager.AddMessage(false, DebugMessageCategories(), DebugMessageCategories(DebugCategory::MsgBeep),
                       Message(u"loud"));
    EXPECT_EQ(PlatformMessageBeeps(), std::vector<UINT>{0xFFFFFFFFu});
}

// A debug-pad viewer: a window of class "MvzTraceWindow" on its own thread,
// pumping until told to quit, reading and deleting every atom it is posted.
class Viewer {
public:
    // The list of received lines is static, so it is emptied for each new viewer. For the same
    // reason only one viewer should be alive at a time.
    Viewer() {
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_received.clear();
        }
        std::promise<HWND> created;
        auto window = created.get_future();
        // The promise lives on the constructor's stack and is captured by reference. That holds
        // because the constructor waits for the value before it returns.
        m_thread = std::thread([this, &created] {
            WNDCLASSW windowClass = {};
            windowClass.lpfnWndProc = &Viewer::Procedure;
            windowClass.lpszClassName = u"MvzTraceWindow";
            RegisterClassW(&windowClass);
            // Stored before the promise is fulfilled, so that the constructing thread can rely on
            // it when it calls Stop.
            m_threadId = GetCurrentThreadId();
            // The window has to be created on the thread that pumps, as Windows delivers messages
            // to the thread that created the window.
            created.set_value(CreateWindowExW(0, u"MvzTraceWindow", u"Debug pad", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                              100, nullptr, nullptr, nullptr, nullptr));
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
            // Only the creating thread may destroy a window, so this happens here and not in Stop.
            // The constructor has set m_window by then, since the loop ends on the WM_QUIT that
            // Stop posts.
            DestroyWindow(m_window);
        });
        m_window = window.get();
    }
    ~Viewer() { Stop(); }
    void Stop() {
        // Stop may run twice, once from a test and again from the destructor. The second call
        // finds the thread already joined and returns.
        if (!m_thread.joinable()) return;
        PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND Window() const { return m_window; }
    // Waits (bounded) until count lines have arrived.
    static std::vector<std::u16string> Received(size_t count) {
        // Up to 2000 rounds of at least a millisecond. When they run out, the lines that did
        // arrive are returned, so callers have to check the size themselves. A count of 0 returns
        // at once.
        for (int i = 0; i < 2000; ++i) {
            {
                std::lock_guard<std::mutex> lock(s_mutex);
                if (s_received.size() >= count) return s_received;
            }
            Sleep(1);
        }
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_received;
    }

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Windows gives every caller that registers the same string the same message number, which
        // is how sender and viewer agree without a shared constant.
        if (message != RegisterWindowMessageW(u"*WM_TRACE_MSG_2_RECEIVER_FREES_ATOM")) {
            return DefWindowProcW(window, message, wParam, lParam);
        }
        ATOM atom = static_cast<ATOM>(wParam);
        // A string atom holds at most 255 characters, so 256 with the terminator is enough.
        WCHAR text[256] = {};
        UINT length = GlobalGetAtomNameW(atom, text, 256);
        // Ownership of the atom passes to the receiver with the message. Without this call the
        // global atom would stay behind after the text has been copied.
        GlobalDeleteAtom(atom);
        std::lock_guard<std::mutex> lock(s_mutex);
        s_received.emplace_back(text, length);
        // The sender looks for this answer to tell a living viewer from one that is gone.
        return ZDebugPadManager::kViewerAcknowledged;
    }

    // Static because the window procedure is a plain callback without an object. The mutex guards
    // the list between the viewer's thread and the test's.
    static std::mutex s_mutex;
    static std::vector<std::u16string> s_received;
    std::thread m_thread;
    DWORD m_threadId = 0;
    HWND m_window = nullptr;
};
std::mutex Viewer::s_mutex;
std::vector<std::u16string> Viewer::s_received;

TEST_F(DebugMessageManagerTest, DebugPadGetsLongLinesInPieces) {
    Viewer viewer;
    ASSERT_NE(viewer.Window(), nullptr);
    DebugMessageManager manager;
    manager.GetDebugMessageConfiguration().SetUseZDebugPad(true);
    std::u16string text(598, u'a');
    // The marks sit on the first characters of the second and third pieces, so a piece cut one
    // character too early or too late would show.
    text[255] = u'b';
    text[510] = u'c';
    manager.AddMessage(false, DebugMessageCategories(), DebugMessageCategories(), Message(text.c_str()));
    manager.AddMessage(false, DebugMessageCategories(), DebugMessageCategories(), Message(u"short"));

    // A 600-character line goes as three atoms of 255, 255 and 90 characters.
    auto received = Viewer::Received(4);
    ASSERT_EQ(received.size(), 4u);
    // The 598 characters and the line end make 600, cut at 255 and 510, which leaves 90 for the
    // last piece.
    std::u16string line = text + u"\r\n";
    EXPECT_EQ(received[0], line.substr(0, 255));
    EXPECT_EQ(received[1], line.substr(255, 255));
    EXPECT_EQ(received[2], line.substr(510));
    EXPECT_EQ(received[2].size(), 90u);
    EXPECT_EQ(received[3], u"short\r\n");
}

TEST_F(DebugMessageManagerTest, DebugPadWithoutViewerSendsNothingEver) {
    // The pad looks for a viewer when the first message is sent and keeps that decision. The
    // viewer started afterwards therefore gets nothing, while a new pad object would look again.
    ZDebugPadManager pad;
    EXPECT_EQ(pad.AppendDebugMsg(CZString(u"nobody listens")), 0);
    Viewer late;
    EXPECT_EQ(pad.AppendDebugMsg(CZString(u"decided once")), 0);
    EXPECT_TRUE(Viewer::Received(0).empty());
}

TEST_F(DebugMessageManagerTest, DebugPadGivesUpOnAViewerThatIsGone) {
    Viewer viewer;
    ZDebugPadManager pad;
    EXPECT_NE(pad.AppendDebugMsg(CZString(u"first")), 0);
    // Waiting here makes sure the first line has been taken before the viewer stops, so the count
    // at the end is reliable.
    ASSERT_EQ(Viewer::Received(1).size(), 1u);
    viewer.Stop();  // posting now fails, and the send is not answered
    EXPECT_EQ(pad.AppendDebugMsg(CZString(u"second")), 0);
    EXPECT_EQ(GlobalFindAtomW(u"second"), 0);  // the undelivered atom was deleted
    EXPECT_EQ(pad.AppendDebugMsg(CZString(u"third")), 0);
    // Still the one line from before the stop: neither the failed second message nor the third
    // reached the list.
    EXPECT_EQ(Viewer::Received(1).size(), 1u);
}

}  // namespace

}  // namespace debug_message_manager_test
