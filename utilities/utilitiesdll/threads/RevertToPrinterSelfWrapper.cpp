#include "utilities/utilitiesdll/threads/RevertToPrinterSelfWrapper.h"

#include "platform/system/HostContext.h"
#include "platform/security/WinSecurity.h"

RevertToPrinterSelfWrapper::~RevertToPrinterSelfWrapper() { RestoreImpersonationToken(); }

bool RevertToPrinterSelfWrapper::RemoveImpersonationToken() {
    if (m_savedToken != nullptr) return false;
    m_savedToken = RevertToPrinterSelf();
    return m_savedToken != nullptr;
}

bool RevertToPrinterSelfWrapper::RemoveImpersonationTokenOnlyIfInSpooler() {
    if (PlatformGetHostContext() != PlatformHostContext::Spooler) return false;
    return RemoveImpersonationToken();
}

bool RevertToPrinterSelfWrapper::RestoreImpersonationToken() {
    if (m_savedToken == nullptr) return false;
    HANDLE token = m_savedToken;
    // ImpersonatePrinterClient closes the handle whether or not it succeeds.
    m_savedToken = nullptr;
    return ImpersonatePrinterClient(token) != FALSE;
}
