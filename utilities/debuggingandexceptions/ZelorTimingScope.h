#pragma once
// Timing scopes: a ZelorTimingScope placed in a block owns a
// ZelorTimingWorker whose life is the measured stretch; the start and the
// end are reported to the DebugMessageManager. The end is reported only
// while the manager's IsPerformanceMeasurementEnabledByConfiguration holds,
// so a scope that ends while measurement is off leaves the timing level one
// higher: initiate timing only while that test holds to keep levels balanced.
#include <memory>
#include "utilities/ground/CZString.h"
#include "utilities/ground/DebugMessageCategories.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class DebugMessageManager;

class ZelorTimingWorker {
public:
    // Records the tick count as the start and reports it.
    ZelorTimingWorker(DebugMessageManager& manager, const CZString& pathAndFileName, unsigned lineNumber,
                      const CZString& methodName, const DebugMessageCategories& categories,
                      const DebugMessageCategories& secondCategories, const CZString& message, bool showStartLine);
    // Reports the end, when measurement is enabled.
    ~ZelorTimingWorker();
    ZelorTimingWorker(const ZelorTimingWorker&) = delete;
    ZelorTimingWorker& operator=(const ZelorTimingWorker&) = delete;

    // The message of the end line.
    void SetMessage(const CZString& message) { m_message = message; }
    DWORD GetStartTick() const { return m_startTick; }

private:
    DebugMessageManager& m_manager;
    CZString m_pathAndFileName;
    unsigned m_lineNumber;
    CZString m_methodName;
    DebugMessageCategories m_categories;
    DebugMessageCategories m_secondCategories;
    CZString m_message;
    DWORD m_startTick;
};

class ZelorTimingScope {
public:
    ZelorTimingScope();
    ~ZelorTimingScope();
    ZelorTimingScope(const ZelorTimingScope&) = delete;
    ZelorTimingScope& operator=(const ZelorTimingScope&) = delete;

    // Starts a new worker, then ends the previous one; the scope owns the new one.
    ZelorTimingWorker* InitiateTiming(DebugMessageManager& manager, const CZString& pathAndFileName,
                                      unsigned lineNumber, const CZString& methodName,
                                      const DebugMessageCategories& categories,
                                      const DebugMessageCategories& secondCategories, const CZString& message,
                                      bool showStartLine);
    bool IsTimingInitiated() const { return m_worker != nullptr; }
    // Ignored while no timing was initiated.
    void SetMessage(const CZString& message);

private:
    std::unique_ptr<ZelorTimingWorker> m_worker;
};
