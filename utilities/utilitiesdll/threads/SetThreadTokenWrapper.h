#pragma once
// Scope that puts an impersonation token on the calling thread and clears
// the thread's token when the scope ends (also when it is left by an
// exception). Built without a token, it only clears the token at the end.
// Nothing raises.
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class SetThreadTokenWrapper {
public:
    // The destructor will clear whatever token the thread then has.
    SetThreadTokenWrapper();
    // Applies token; the destructor clears it only when it was applied.
    explicit SetThreadTokenWrapper(HANDLE token);
    SetThreadTokenWrapper(const SetThreadTokenWrapper&) = delete;
    SetThreadTokenWrapper& operator=(const SetThreadTokenWrapper&) = delete;
    virtual ~SetThreadTokenWrapper();

    // False for an invalid handle or a thread that already impersonates.
    // The caller keeps ownership of token.
    bool ApplyImpersonationToken(HANDLE token);
    bool RemoveImpersonationToken();

    // Whether the calling thread carries a token of its own.
    static bool IsThisThreadImpersonating();

private:
    bool m_clearAtEnd;
};
