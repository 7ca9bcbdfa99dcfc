#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include "utilities/utilitiesdll/threads/RevertToPrinterSelfWrapper.h"
#include "utilities/utilitiesdll/threads/SetThreadTokenWrapper.h"
#include "utilities/utilitiesdll/threads/ThreadTokenManager.h"
#include "platform/system/HostContext.h"
#include "platform/security/WinSecurity.h"
#include "platform/process/WinThread.h"

namespace impersonation_test {

namespace {

std::u16string EffectiveUser() {
    WCHAR name[300];
    DWORD size = 300;
    if (!GetUserNameW(name, &size)) return u"<failed>";
    return name;
}

// The process runs as "spooler"; the client "bob" has a logon token.
class ImpersonationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformSetProcessIdentity(u"spooler", nullptr, FALSE));
        ASSERT_TRUE(PlatformLogonUser(u"bob", nullptr, &m_bob));
        ASSERT_TRUE(DuplicateToken(m_bob, SecurityImpersonation, &m_bobImpersonation));
    }
    void TearDown() override {
        RevertToSelf();
        CloseHandle(m_bobImpersonation);
        CloseHandle(m_bob);
        PlatformResetHostContext();
    }

    HANDLE m_bob = nullptr;  // a logon (primary) token
    HANDLE m_bobImpersonation = nullptr;
};

TEST_F(ImpersonationTest, RevertScopeRemovesTheClientAndRestoresItEvenOnException) {
    PlatformSetHostContext(PlatformHostContext::Spooler);
    ASSERT_TRUE(ImpersonateLoggedOnUser(m_bob));
    try {
        RevertToPrinterSelfWrapper revert;
        EXPECT_TRUE(revert.RemoveImpersonationTokenOnlyIfInSpooler());
        EXPECT_EQ(EffectiveUser(), u"spooler");
        EXPECT_FALSE(revert.RemoveImpersonationToken());  // refused while a token is held
        throw std::runtime_error("left early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(EffectiveUser(), u"bob");

    RevertToPrinterSelfWrapper again;
    EXPECT_TRUE(again.RemoveImpersonationToken());
    EXPECT_TRUE(again.RestoreImpersonationToken());
    EXPECT_FALSE(again.RestoreImpersonationToken());
    EXPECT_TRUE(again.RemoveImpersonationToken());  // a second round after the restore
    EXPECT_EQ(EffectiveUser(), u"spooler");
}

TEST_F(ImpersonationTest, RevertScopeChangesNothingOutsideTheSpoolerOrWithoutClient) {
    PlatformSetHostContext(PlatformHostContext::Application);
    ASSERT_TRUE(ImpersonateLoggedOnUser(m_bob));
    {
        RevertToPrinterSelfWrapper revert;
        EXPECT_FALSE(revert.RemoveImpersonationTokenOnlyIfInSpooler());
        EXPECT_EQ(EffectiveUser(), u"bob");
    }
    EXPECT_EQ(EffectiveUser(), u"bob");

    RevertToSelf();
    RevertToPrinterSelfWrapper nobody;
    EXPECT_FALSE(nobody.RemoveImpersonationToken());
    EXPECT_FALSE(nobody.RestoreImpersonationToken());
}

TEST_F(ImpersonationTest, SetThreadTokenScopeAppliesAndClears) {
    EXPECT_FALSE(SetThreadTokenWrapper::IsThisThreadImpersonating());
    {
        SetThreadTokenWrapper scope(m_bobImpersonation);
        EXPECT_TRUE(SetThreadTokenWrapper::IsThisThreadImpersonating());
        EXPECT_EQ(EffectiveUser(), u"bob");
    }
    EXPECT_FALSE(ThreadTokenManager::IsThisThreadImpersonating());
    EXPECT_EQ(EffectiveUser(), u"spooler");

    // Not applied: the scope leaves the thread's own impersonation alone.
    ASSERT_TRUE(ImpersonateLoggedOnUser(m_bob));
    {
        HANDLE carol = nullptr;
        HANDLE carolImpersonation = nullptr;
        ASSERT_TRUE(PlatformLogonUser(u"carol", nullptr, &carol));
        ASSERT_TRUE(DuplicateToken(carol, SecurityImpersonation, &carolImpersonation));
        SetThreadTokenWrapper refused(carolImpersonation);
        EXPECT_FALSE(refused.ApplyImpersonationToken(carolImpersonation));
        EXPECT_EQ(EffectiveUser(), u"bob");
        CloseHandle(carolImpersonation);
        CloseHandle(carol);
    }
    EXPECT_EQ(EffectiveUser(), u"bob");
    RevertToSelf();

    for (HANDLE invalid : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        SetThreadTokenWrapper scope;
        EXPECT_FALSE(scope.ApplyImpersonationToken(invalid));
    }

    // Built without a token, the scope clears whatever the thread has at its
    // end, also when it is left by an exception.
    try {
        SetThreadTokenWrapper clearing;
        ASSERT_TRUE(ImpersonateLoggedOnUser(m_bob));
        throw std::runtime_error("left early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(ThreadTokenManager::IsThisThreadImpersonating());
}

struct WorkerResult {
    ThreadTokenManager* manager = nullptr;
    bool set = false;
    std::u16string user;
};

DWORD Worker(LPVOID parameter) {
    WorkerResult* result = static_cast<WorkerResult*>(parameter);
    result->set = result->manager->SetThreadToken();
    result->user = EffectiveUser();
    return 0;
}

WorkerResult RunWorker(ThreadTokenManager& manager) {
    WorkerResult result;
    result.manager = &manager;
    HANDLE thread = CreateThread(nullptr, 0, &Worker, &result, 0, nullptr);
    EXPECT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
    return result;
}

TEST_F(ImpersonationTest, TokenManagerCarriesTheCreatorsTokenToWorkers) {
    ASSERT_TRUE(ImpersonateLoggedOnUser(m_bob));
    ThreadTokenManager captured;
    RevertToSelf();  // the capture outlives the creator's impersonation
    for (int round = 0; round < 2; ++round) {
        WorkerResult result = RunWorker(captured);
        EXPECT_TRUE(result.set);
        EXPECT_EQ(result.user, u"bob");
    }
    EXPECT_EQ(EffectiveUser(), u"spooler");

    ThreadTokenManager nothing;
    WorkerResult result = RunWorker(nothing);
    EXPECT_FALSE(result.set);
    EXPECT_EQ(result.user, u"spooler");
}

}  // namespace

}  // namespace impersonation_test
