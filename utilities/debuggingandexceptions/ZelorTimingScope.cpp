#include "utilities/debuggingandexceptions/ZelorTimingScope.h"

#include "utilities/debuggingandexceptions/DebugMessageManager.h"
#include "platform/process/WinThread.h"

ZelorTimingWorker::ZelorTimingWorker(DebugMessageManager& manager, const CZString& pathAndFileName,
                                     unsigned lineNumber, const CZString& methodName,
                                     const DebugMessageCategories& categories,
                                     const DebugMessageCategories& secondCategories, const CZString& message,
                                     bool showStartLine)
    : m_manager(manager),
      m_pathAndFileName(pathAndFileName),
      m_lineNumber(lineNumber),
      m_methodName(methodName),
      m_categories(categories),
      m_secondCategories(secondCategories),
      m_message(message),
      m_startTick(GetTickCount()) {
    m_manager.NotifyTimingScopeStarted(m_startTick, m_categories, m_secondCategories, m_message, m_pathAndFileName,
                                       m_lineNumber, m_methodName, showStartLine);
}

ZelorTimingWorker::~ZelorTimingWorker() {
    if (!m_manager.IsPerformanceMeasurementEnabledByConfiguration()) return;
    try {
        m_manager.NotifyTimingScopeEnded(m_startTick, GetTickCount(), m_categories, m_secondCategories, m_message,
                                         m_pathAndFileName, m_lineNumber, m_methodName);
    } catch (...) {
        // A report must not end the program from a destructor.
    }
}

ZelorTimingScope::ZelorTimingScope() {}

ZelorTimingScope::~ZelorTimingScope() {}

ZelorTimingWorker* ZelorTimingScope::InitiateTiming(DebugMessageManager& manager, const CZString& pathAndFileName,
                                                    unsigned lineNumber, const CZString& methodName,
                                                    const DebugMessageCategories& categories,
                                                    const DebugMessageCategories& secondCategories,
                                                    const CZString& message, bool showStartLine) {
    std::unique_ptr<ZelorTimingWorker> worker(new ZelorTimingWorker(
        manager, pathAndFileName, lineNumber, methodName, categories, secondCategories, message, showStartLine));
    m_worker = std::move(worker);
    return m_worker.get();
}

void ZelorTimingScope::SetMessage(const CZString& message) {
    if (m_worker) m_worker->SetMessage(message);
}
