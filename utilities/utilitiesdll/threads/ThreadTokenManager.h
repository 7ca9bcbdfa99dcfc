#pragma once
// Captures the impersonation token of the thread that creates it, so that
// worker threads started later can act as the same user: each worker calls
// SetThreadToken at its start. The captured handle may be used by several
// threads at once. Nothing raises.
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API ThreadTokenManager {
public:
    ThreadTokenManager();
    ThreadTokenManager(const ThreadTokenManager&) = delete;
    ThreadTokenManager& operator=(const ThreadTokenManager&) = delete;
    virtual ~ThreadTokenManager();

    // Puts the captured token on the calling thread; false when nothing was
    // captured or the call fails.
    bool SetThreadToken();

    // Whether the calling thread carries a token of its own.
    static bool IsThisThreadImpersonating();

private:
    HANDLE m_token;
};
