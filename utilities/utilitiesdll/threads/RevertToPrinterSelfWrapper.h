#pragma once
// Scope that takes the spooler client's impersonation off the calling thread
// and puts it back when the scope ends (also when it is left by an
// exception). Removal may be repeated after a restore; it is refused while a
// token is held. Nothing raises.
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API RevertToPrinterSelfWrapper {
public:
    RevertToPrinterSelfWrapper() = default;
    RevertToPrinterSelfWrapper(const RevertToPrinterSelfWrapper&) = delete;
    RevertToPrinterSelfWrapper& operator=(const RevertToPrinterSelfWrapper&) = delete;
    virtual ~RevertToPrinterSelfWrapper();

    // True when the thread impersonated and its token is now held.
    bool RemoveImpersonationToken();
    // The same inside the print spooler; elsewhere false and no change.
    bool RemoveImpersonationTokenOnlyIfInSpooler();
    // Puts the held token back on the thread. The token is released either
    // way; true when the thread impersonates it again.
    bool RestoreImpersonationToken();

private:
    HANDLE m_savedToken = nullptr;
};
