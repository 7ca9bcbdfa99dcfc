#pragma once
// DebugMessageManager: turns a debug message into one output line and sends
// it to the outputs the configuration switches on (the debug-pad viewer, a
// non-blocking message box, the log file). Keeps the indentation and timing
// levels, filters by category, and receives the reports of the timing
// scopes. Messages may come from any thread; the counters and the timing
// bookkeeping change only on the configuration's main thread.
#include <memory>
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"
#include "utilities/ground/DebugMessageCategories.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class DebugMessageConfiguration;
class ZDebugPadManager;
class ZelorDebugMessage;

class KQUTIL_API DebugMessageManager {
public:
    // Reads the configuration "NextGenDebugConfig".
    DebugMessageManager();
    ~DebugMessageManager();
    DebugMessageManager(const DebugMessageManager&) = delete;
    DebugMessageManager& operator=(const DebugMessageManager&) = delete;

    bool IsInitialized() const { return m_initialized == 1; }

    DebugMessageConfiguration& GetDebugMessageConfiguration() { return *m_configuration; }
    // The process-wide lock "DbgMsgFacility" of the categories and the debug pad.
    static volatile CriticalResource& GetCriticalResourceRef();

    bool IsMainThread() const;
    bool AreMessagesEnabledByConfiguration() const;
    bool AreZMsgMessagesEnabledByConfiguration() const;
    bool IsPerformanceMeasurementEnabledByConfiguration() const;
    bool IsShowFileName() const;
    bool IsShowMethod() const;

    // Main thread only; a level never goes below 0.
    void IncrementDisableCount();
    void DecrementDisableCount();
    void IncrementIndentLevel();
    void DecrementIndentLevel();
    void IncrementTimingLevel();
    void DecrementTimingLevel();
    LONG GetTimingLevel() const { return m_timingLevel; }

    // Whether a message of these categories may be shown; the second set
    // takes no part.
    bool AllowsMessageWithTheseCategories(const DebugMessageCategories& categories,
                                          DebugMessageCategories& secondCategories) const;
    // Beeps when the second set has "msgbeep", builds the line and sends it
    // to the outputs. Applies no filter: callers ask AllowsMessage... first.
    void AddMessage(bool timing, const DebugMessageCategories& categories,
                    const DebugMessageCategories& secondCategories, const ZelorDebugMessage& message);

    // The reports of a timing scope; ticks are GetTickCount values.
    void NotifyTimingScopeStarted(DWORD startTick, const DebugMessageCategories& categories,
                                  const DebugMessageCategories& secondCategories, const CZString& message,
                                  const CZString& pathAndFileName, unsigned lineNumber, const CZString& methodName,
                                  bool showStartLine);
    void NotifyTimingScopeEnded(DWORD startTick, DWORD endTick, const DebugMessageCategories& categories,
                                const DebugMessageCategories& secondCategories, const CZString& message,
                                const CZString& pathAndFileName, unsigned lineNumber, const CZString& methodName);

    // Closes the log file; the next line opens it again.
    void CloseDebugMessageOutput();

    // Characters of the line buffer (the line is cut one short of it).
    static const size_t kLineBufferSize = 16384;

private:
    void BuildDebugMessageOutputString(bool timing, const DebugMessageCategories& categories,
                                       const ZelorDebugMessage& message, WCHAR* buffer, size_t capacity) const;
    void OutputDebugMessageString(bool timing, const WCHAR* text);
    void WriteToLogFile(const WCHAR* text);
    static void GetProcessInfoString(WCHAR* buffer, size_t capacity, bool processId, bool processName);
    void AddTimingLine(const CZString& text, const DebugMessageCategories& categories,
                       const DebugMessageCategories& secondCategories, const CZString& pathAndFileName,
                       unsigned lineNumber, const CZString& methodName);

    volatile LONG m_initialized;
    volatile LONG m_disableCount;
    volatile LONG m_indentLevel;
    volatile LONG m_timingLevel;
    HANDLE m_logFile;
    std::unique_ptr<ZDebugPadManager> m_debugPad;
    std::unique_ptr<DebugMessageConfiguration> m_configuration;
};
