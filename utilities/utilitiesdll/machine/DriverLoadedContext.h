#pragma once
// DriverLoadedContext: the kind of process hosting the driver, decided once
// at construction from the print system's execution data, else from the
// process's program name.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API DriverLoadedContext {
public:
    enum ContextType {
        UNKNOWN = 0,
        APPLICATION = 1,
        SPOOLER = 2,
        SPLWOW64 = 3,
        FILTERPIPELINE = 4,
        PRINTISOLATIONHOST_AS_SPOOLER = 5
    };

    DriverLoadedContext();
    virtual ~DriverLoadedContext();

    ContextType GetContextType() const { return m_type; }
    // The client application's process id reported by the 32-bit print
    // host; 0 otherwise.
    DWORD GetClientApplicationProcessId() const { return m_clientProcessId; }

    bool IsApplicationOrSplWow64Context() const { return m_type == APPLICATION || m_type == SPLWOW64; }
    bool IsSpoolerContext() const { return m_type == SPOOLER || m_type == PRINTISOLATIONHOST_AS_SPOOLER; }
    bool IsPrintIsolationHostContext() const { return m_type == PRINTISOLATIONHOST_AS_SPOOLER; }
    bool IsFilterPipelineExeContext() const { return m_type == FILTERPIPELINE; }
    bool IsSpoolerOrFilterPipelineExeContext() const { return IsSpoolerContext() || m_type == FILTERPIPELINE; }
    bool IsUnknownContext() const { return m_type == UNKNOWN; }
    // False in every context; nothing calls it.
    bool IsSplWow64() const { return false; }

    // The debug name of the current context's type.
    static CZString GetContextNameForDebugSpew();

private:
    static ContextType FromProcessName();

    ContextType m_type = UNKNOWN;
    DWORD m_clientProcessId = 0;
};
