#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include "tests/kqutil/DebugConfigRegistry.h"
#include "utilities/debuggingandexceptions/DebugMessageManager.h"
#include "utilities/debuggingandexceptions/DebugMessageConfiguration.h"
#include "tests/support/TestSupport.h"
#include "utilities/debuggingandexceptions/ZelorTimingScope.h"

namespace timing_scope_test {

namespace {
std::string LogLinuxPath() { return kqtest::MachineRoot() + "/drive_c/timing.log"; }

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Reports driven with chosen tick counts, so no test waits for real time.
class TimingScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        debugtest::DeleteConfiguration(u"NextGenDebugConfig");
        std::remove(LogLinuxPath().c_str());
        m_manager.reset(new DebugMessageManager());
        Configuration().SetUseLogFile(true);
        Configuration().SetLogFileName(CZString(u"C:\\timing.log"));
        Configuration().SetPerformanceMeasurementEnabled(true);
    }
    void TearDown() override {
        m_manager.reset();
        debugtest::DeleteConfiguration(u"NextGenDebugConfig");
    }
    DebugMessageConfiguration& Configuration() { return m_manager->GetDebugMessageConfiguration(); }
    void Start(DWORD tick, const WCHAR* method, const WCHAR* message = u"", bool showStart = false) {
        m_manager->NotifyTimingScopeStarted(tick, DebugMessageCategories(DebugCategory::Perf),
                                            DebugMessageCategories(), CZString(message), CZString(u"C:\\src\\t.cpp"),
                                            12, CZString(method), showStart);
    }
    void End(DWORD startTick, DWORD endTick, const WCHAR* method, const WCHAR* message = u"") {
        m_manager->NotifyTimingScopeEnded(startTick, endTick, DebugMessageCategories(DebugCategory::Perf),
                                          DebugMessageCategories(), CZString(message), CZString(u"C:\\src\\t.cpp"), 12,
                                          CZString(method));
    }
    std::string TakeLog() {
        m_manager->CloseDebugMessageOutput();
        std::string bytes = debugtest::ReadFileBytes(LogLinuxPath());
        std::remove(LogLinuxPath().c_str());
        return bytes;
    }

    std::unique_ptr<DebugMessageManager> m_manager;
};

const char kUnmeasuredWarning[] =
    "**** There are 400ms of unmeasured time as measured by scopes embedded within this one, 100ms, and total time "
    "spent in this scope, 500ms. This is larger than the threshhold, 200ms. There's significant unaccounted for "
    "time here.\r\n\r\n";

TEST_F(TimingScopeTest, NestedScopesReportTheirLevels) {
    Start(10, u"Outer", u"outer work", true);
    Start(20, u"Inner", u"", true);
    End(20, 30, u"Inner");
    End(10, 45, u"Outer", u"outer work");
    EXPECT_EQ(TakeLog(),
              "*PERF L0* Starting (10ms since last snapshot) Outer: outer work\r\n"
              "   *PERF L1* Starting (20ms since last snapshot) Inner\r\n"
              "   *PERF L1*    10ms (0.010sec) (20ms since last) (session 30ms, 0.030s) in Inner\r\n"
              "*PERF L0*    35ms (0.035sec) (15ms since last) (session 45ms, 0.045s) in Outer: outer work\r\n");
    EXPECT_EQ(m_manager->GetTimingLevel(), 0);
}

TEST_F(TimingScopeTest, ZeroDurationIsReportedOnlyWhenAskedFor) {
    for (bool showZero : {true, false}) {
        Configuration().SetShowPerformanceDurationsOfZero(showZero);
        Start(10, u"F");
        End(10, 10, u"F");
        EXPECT_EQ(TakeLog(), showZero ? "*PERF L0*               ~0ms (10ms since last) (session 10ms, 0.010s) in F\r\n"
                                      : "")
            << showZero;
    }
}

TEST_F(TimingScopeTest, UnmeasuredTimeInsideAScopeIsWarnedAbout) {
    Configuration().SetPerfGapSinceLastOperationWithoutWarning(0);
    struct Case {
        DWORD innerEnd;
        bool warned;
    } cases[] = {{1110, true}, {1400, false}};
    for (const Case& c : cases) {
        Start(1000, u"Outer");
        Start(1010, u"Inner");
        End(1010, c.innerEnd, u"Inner");
        End(1000, 1500, u"Outer");
        std::string log = TakeLog();
        size_t warning = log.find(kUnmeasuredWarning);
        EXPECT_EQ(warning != std::string::npos, c.warned) << log;
        if (c.warned) {
            EXPECT_EQ(log.compare(warning - 4, 4, "\r\n\r\n"), 0);
            EXPECT_LT(warning, log.find("*PERF L0*   500ms"));
        }
        EXPECT_EQ(Count(log, "*PERF L"), 2u);
    }
}

TEST_F(TimingScopeTest, GapBeforeAScopeIsWarnedAboutOncePerLevel) {
    Start(10, u"First");
    End(10, 1000, u"First");
    ASSERT_EQ(Count(TakeLog(), "****"), 0u);

    Start(1080, u"Second");  // 80 ms after First ended: over the 50 ms threshold
    Start(1085, u"Nested");  // the deepest level is already warned
    End(1085, 1090, u"Nested");
    End(1080, 1100, u"Second");  // the end at level 0 clears the mark
    Start(1200, u"Third");
    End(1200, 1210, u"Third");

    std::string log = TakeLog();
    EXPECT_NE(log.find("**** There are 80ms of unmeasured time between the end of the last snapshot (1000ms) and "
                       "the start of this snapshot (1080ms). This is larger than the threshhold, 50ms. There's "
                       "significant unaccounted for time here.\r\n\r\n"
                       "*PERF L0* Starting (80ms since last snapshot) Second\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(Count(log, "**** There are"), 2u) << log;
    EXPECT_EQ(Count(log, "Starting"), 2u) << log;
    EXPECT_NE(log.find("Starting (100ms since last snapshot) Third"), std::string::npos) << log;
}

TEST_F(TimingScopeTest, ScopesReportEndsOnlyWhileMeasurementIsEnabled) {
    Configuration().SetPerfGapSinceLastOperationWithoutWarning(0);
    {
        ZelorTimingScope scope;
        EXPECT_FALSE(scope.IsTimingInitiated());
        scope.SetMessage(CZString(u"ignored"));
        scope.InitiateTiming(*m_manager, CZString(u"C:\\src\\t.cpp"), 3, CZString(u"A"), DebugMessageCategories(),
                             DebugMessageCategories(), CZString(), false);
        // A new worker starts before the previous one ends.
        scope.InitiateTiming(*m_manager, CZString(u"C:\\src\\t.cpp"), 4, CZString(u"B"), DebugMessageCategories(),
                             DebugMessageCategories(), CZString(u"first"), false);
        EXPECT_TRUE(scope.IsTimingInitiated());
        EXPECT_EQ(m_manager->GetTimingLevel(), 1);
        scope.SetMessage(CZString(u"changed"));
    }
    EXPECT_EQ(m_manager->GetTimingLevel(), 0);
    std::string log = TakeLog();
    EXPECT_EQ(Count(log, "*PERF L"), 2u) << log;
    EXPECT_NE(log.find(" in A\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" in B: changed\r\n"), std::string::npos) << log;

    Configuration().SetPerformanceMeasurementEnabled(false);
    {
        ZelorTimingScope scope;
        scope.InitiateTiming(*m_manager, CZString(u"C:\\src\\t.cpp"), 5, CZString(u"C"), DebugMessageCategories(),
                             DebugMessageCategories(), CZString(), true);
    }
    log = TakeLog();
    EXPECT_EQ(Count(log, "*PERF L"), 1u) << log;  // the start line only
    EXPECT_NE(log.find("Starting"), std::string::npos) << log;
    EXPECT_EQ(m_manager->GetTimingLevel(), 1);  // the unreported end leaves the level raised
}

TEST_F(TimingScopeTest, MessagesEnabledAloneAlsoEnablesEndReports) {
    Configuration().SetPerformanceMeasurementEnabled(false);
    struct Case {
        bool messages;
        bool zmsg;
        bool enabled;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const Case& c : cases) {
        Configuration().SetMessagesEnabled(c.messages);
        Configuration().SetZMsgMessagesEnabled(c.zmsg);
        EXPECT_EQ(m_manager->IsPerformanceMeasurementEnabledByConfiguration(), c.enabled);
    }
}

}  // namespace

}  // namespace timing_scope_test
