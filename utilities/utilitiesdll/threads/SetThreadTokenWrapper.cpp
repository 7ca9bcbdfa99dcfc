#include "utilities/utilitiesdll/threads/SetThreadTokenWrapper.h"

#include "utilities/utilitiesdll/threads/ThreadTokenManager.h"
#include "platform/security/WinSecurity.h"

SetThreadTokenWrapper::SetThreadTokenWrapper() : m_clearAtEnd(true) {}

SetThreadTokenWrapper::SetThreadTokenWrapper(HANDLE token) : m_clearAtEnd(false) { ApplyImpersonationToken(token); }

SetThreadTokenWrapper::~SetThreadTokenWrapper() {
    if (m_clearAtEnd) RemoveImpersonationToken();
}

bool SetThreadTokenWrapper::ApplyImpersonationToken(HANDLE token) {
    if (token == nullptr || token == INVALID_HANDLE_VALUE || IsThisThreadImpersonating()) return false;
    if (!SetThreadToken(nullptr, token)) return false;
    m_clearAtEnd = true;
    return true;
}

bool SetThreadTokenWrapper::RemoveImpersonationToken() { return SetThreadToken(nullptr, nullptr) != FALSE; }

bool SetThreadTokenWrapper::IsThisThreadImpersonating() { return ThreadTokenManager::IsThisThreadImpersonating(); }
