#include "utilities/utilitiesdll/threads/ThreadTokenManager.h"

#include "platform/security/WinSecurity.h"
#include "platform/process/WinThread.h"

ThreadTokenManager::ThreadTokenManager() : m_token(INVALID_HANDLE_VALUE) {
    HANDLE original = nullptr;
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY | TOKEN_IMPERSONATE | TOKEN_DUPLICATE, TRUE, &original)) {
        return;
    }
    HANDLE duplicate = nullptr;
    if (DuplicateHandle(GetCurrentProcess(), original, GetCurrentProcess(), &duplicate, 0, FALSE,
                        DUPLICATE_SAME_ACCESS)) {
        CloseHandle(original);
        m_token = duplicate;
    } else {
        m_token = original;
    }
}

ThreadTokenManager::~ThreadTokenManager() {
    if (m_token != INVALID_HANDLE_VALUE) CloseHandle(m_token);
}

bool ThreadTokenManager::SetThreadToken() {
    if (m_token == INVALID_HANDLE_VALUE) return false;
    return ::SetThreadToken(nullptr, m_token) != FALSE;
}

bool ThreadTokenManager::IsThisThreadImpersonating() {
    HANDLE token = nullptr;
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token)) return false;
    CloseHandle(token);
    return true;
}
