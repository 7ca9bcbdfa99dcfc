#include "utilities/utilitiesdll/machine/DriverLoadedContext.h"

#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "platform/process/WinLibrary.h"
#include "platform/spooler/WinSpool.h"

DriverLoadedContext::DriverLoadedContext() {
    if (OperatingSystem::IsOsVersionWin7OrLater()) {
        CZString library = OperatingSystem::GetSystemDirectoryW() + u"\\winspool.drv";
        HMODULE spooler = LoadLibraryW(library.c_str());
        if (spooler != nullptr) {
            typedef BOOL (*ExecutionDataFunction)(PRINT_EXECUTION_DATA*);
            FARPROC entry = GetProcAddress(spooler, "GetPrintExecutionData");
            PRINT_EXECUTION_DATA data = {};
            const bool reported = entry != nullptr && PlatformProcAs<ExecutionDataFunction>(entry)(&data);
            FreeLibrary(spooler);
            if (reported) {
                switch (data.context) {
                case PRINT_EXECUTION_CONTEXT_SPOOLER_SERVICE: m_type = SPOOLER; break;
                case PRINT_EXECUTION_CONTEXT_SPOOLER_ISOLATION_HOST: m_type = PRINTISOLATIONHOST_AS_SPOOLER; break;
                case PRINT_EXECUTION_CONTEXT_FILTER_PIPELINE: m_type = FILTERPIPELINE; break;
                case PRINT_EXECUTION_CONTEXT_WOW64: m_type = SPLWOW64; break;
                default: m_type = APPLICATION; break;
                }
                m_clientProcessId = data.clientAppPID;
                return;
            }
        }
    }
    m_type = FromProcessName();
}

DriverLoadedContext::~DriverLoadedContext() = default;

DriverLoadedContext::ContextType DriverLoadedContext::FromProcessName() {
    const CZString name = OperatingSystem::GetNameOfModule(nullptr, false);
    if (name.IsEmpty()) return UNKNOWN;
    if (name.CompareNoCase(u"spoolsv.exe") == 0) return SPOOLER;
    if (name.CompareNoCase(u"PrintIsolationHost.exe") == 0) return PRINTISOLATIONHOST_AS_SPOOLER;
    if (name.CompareNoCase(u"printfilterpipelinesvc.exe") == 0) return FILTERPIPELINE;
    return APPLICATION;
}

CZString DriverLoadedContext::GetContextNameForDebugSpew() {
    switch (DriverLoadedContext().GetContextType()) {
    case APPLICATION: return CZString(u"APPLICATION");
    case SPOOLER: return CZString(u"SPOOLER");
    case SPLWOW64: return CZString(u"SPLWOW64");
    case FILTERPIPELINE: return CZString(u"FILTERPIPELINE");
    case PRINTISOLATIONHOST_AS_SPOOLER: return CZString(u"PRINTISOLATIONHOST_AS_SPOOLER");
    default: return CZString(u"UNKNOWN");
    }
}
