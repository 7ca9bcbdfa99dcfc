// The performance reports of the timing scopes.
#include "utilities/debuggingandexceptions/DebugMessageManager.h"
#include "utilities/debuggingandexceptions/DebugMessageConfiguration.h"
#include "utilities/debuggingandexceptions/ZelorDebugMessage.h"

#include "platform/process/WinThread.h"

namespace {
const WCHAR* Separator(const CZString& message) { return message.IsEmpty() ? u"" : u": "; }
}  // namespace

void DebugMessageManager::AddTimingLine(const CZString& text, const DebugMessageCategories& categories,
                                        const DebugMessageCategories& secondCategories,
                                        const CZString& pathAndFileName, unsigned lineNumber,
                                        const CZString& methodName) {
    AddMessage(true, categories, secondCategories, ZelorDebugMessage(text, pathAndFileName, lineNumber, methodName));
}

void DebugMessageManager::NotifyTimingScopeStarted(DWORD startTick, const DebugMessageCategories& categories,
                                                   const DebugMessageCategories& secondCategories,
                                                   const CZString& message, const CZString& pathAndFileName,
                                                   unsigned lineNumber, const CZString& methodName,
                                                   bool showStartLine) {
    DebugMessageConfiguration& configuration = *m_configuration;
    LONG level = m_timingLevel;
    DWORD gap = 0;
    bool warned = false;
    if (configuration.IsMainThread() && !IsDebuggerPresent()) {
        if (configuration.ResetPerformanceSessionDataIfTimedOut(startTick, level))
            configuration.DebugDisplayMsgIfNewPerformanceSession();
        bool deepestAlreadyWarned = false;
        DWORD last = configuration.GetTickCountOfLastOperationAtLevel(deepestAlreadyWarned, -1);
        gap = startTick - last;
        LONG threshold = configuration.GetPerfGapSinceLastOperationWithoutWarning();
        if (threshold != 0 && !deepestAlreadyWarned && gap > static_cast<DWORD>(threshold)) {
            AddTimingLine(CZString(u"\r\n\r\n"), categories, secondCategories, pathAndFileName, lineNumber,
                          methodName);
            CZString warning;
            warning.Format(u"**** There are %ldms of unmeasured time between the end of the last snapshot (%ldms) "
                           u"and the start of this snapshot (%ldms). This is larger than the threshhold, %ldms. "
                           u"There's significant unaccounted for time here.\r\n",
                           static_cast<LONG>(gap), static_cast<LONG>(last), static_cast<LONG>(startTick), threshold);
            AddTimingLine(warning, categories, secondCategories, pathAndFileName, lineNumber, methodName);
            configuration.SetAlreadyWarnedForTickCountOfLastOperationAtLevel(-1);
            warned = true;
        }
    }
    if (showStartLine || warned) {
        CZString text;
        text.Format(u"*PERF L%d* Starting (%ldms since last snapshot) %s%s%s", static_cast<int>(level),
                    static_cast<LONG>(gap), methodName.c_str(), Separator(message), message.c_str());
        AddTimingLine(text, categories, secondCategories, pathAndFileName, lineNumber, methodName);
    }
    IncrementTimingLevel();
}

void DebugMessageManager::NotifyTimingScopeEnded(DWORD startTick, DWORD endTick,
                                                 const DebugMessageCategories& categories,
                                                 const DebugMessageCategories& secondCategories,
                                                 const CZString& message, const CZString& pathAndFileName,
                                                 unsigned lineNumber, const CZString& methodName) {
    DebugMessageConfiguration& configuration = *m_configuration;
    DecrementTimingLevel();
    LONG level = m_timingLevel;

    DWORD duration = endTick - startTick;
    DWORD session = endTick - configuration.GetDriverSessionStartTime();
    bool unused = false;
    DWORD last = configuration.GetTickCountOfLastOperationAtLevel(unused, -1);
    DWORD sinceLast = (last > startTick ? endTick : startTick) - last;

    CZString report;
    bool show;
    if (duration != 0) {
        report.Format(u"*PERF L%d* %5ldms (%.3fsec) (%ldms since last) (session %ldms, %.3fs) in %s%s%s",
                      static_cast<int>(level), static_cast<LONG>(duration), duration / 1000.0,
                      static_cast<LONG>(sinceLast), static_cast<LONG>(session), session / 1000.0,
                      methodName.c_str(), Separator(message), message.c_str());
        show = true;
    } else {
        report.Format(u"*PERF L%d*               ~0ms (%ldms since last) (session %ldms, %.3fs) in %s%s%s",
                      static_cast<int>(level), static_cast<LONG>(sinceLast), static_cast<LONG>(session),
                      session / 1000.0, methodName.c_str(), Separator(message), message.c_str());
        show = configuration.IsShowPerformanceDurationsOfZero();
    }

    if (configuration.IsMainThread() && !IsDebuggerPresent()) {
        DWORD measured = 0;
        LONG threshold = configuration.GetPerfUnaccountedForTimeInSubLevelWithoutWarning();
        if (configuration.GetMeasuredTimeAtLowerLevels(level, measured) && measured > 0 && threshold != 0 &&
            duration - measured > static_cast<DWORD>(threshold)) {
            AddTimingLine(CZString(u"\r\n\r\n"), categories, secondCategories, pathAndFileName, lineNumber,
                          methodName);
            CZString warning;
            warning.Format(u"**** There are %ldms of unmeasured time as measured by scopes embedded within this one, "
                           u"%ldms, and total time spent in this scope, %ldms. This is larger than the threshhold, "
                           u"%ldms. There's significant unaccounted for time here.\r\n",
                           static_cast<LONG>(duration - measured), static_cast<LONG>(measured),
                           static_cast<LONG>(duration), threshold);
            AddTimingLine(warning, categories, secondCategories, pathAndFileName, lineNumber, methodName);
            show = true;
        }
    }

    configuration.SetLastOperationTimeAndAccountedForTime(endTick, duration, level);
    if (show) AddTimingLine(report, categories, secondCategories, pathAndFileName, lineNumber, methodName);
}
