// Token statistics: the logon session of the token's user.
#include <gtest/gtest.h>

#include "platform/system/WinError.h"
#include "platform/security/WinSecurity.h"
#include "platform/network/WinSensApi.h"
#include "platform/process/WinThread.h"

namespace token_statistics_test {

namespace {

// Reads the logon session id from the process token and compares it while the process identity
// changes. Each SessionOfProcess call opens the token afresh, so it reports the identity set just
// before it. What the tests set stays in force for later steps, so the order of the calls matters.
LUID SessionOfProcess() {
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    TOKEN_STATISTICS statistics{};
    DWORD length = 0;
    // Four bytes cannot hold the structure, so the call has to fail yet still report the full size
    // in length.
    EXPECT_FALSE(GetTokenInformation(token, TokenStatistics, &statistics, 4, &length));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(length, sizeof(TOKEN_STATISTICS));
    EXPECT_TRUE(GetTokenInformation(token, TokenStatistics, &statistics, sizeof(statistics), &length));
    EXPECT_EQ(statistics.TokenType, TokenPrimary);
    CloseHandle(token);
    return statistics.AuthenticationId;
}

TEST(TokenStatisticsTest, LogonSessionIsPerUserAndRenewable) {
    ASSERT_TRUE(PlatformSetProcessIdentity(u"sessionuser", nullptr, FALSE));
    const LUID first = SessionOfProcess();
    EXPECT_TRUE(first.LowPart != 0 || first.HighPart != 0);
    const LUID again = SessionOfProcess();
    EXPECT_EQ(again.LowPart, first.LowPart);
    ASSERT_TRUE(PlatformSetProcessIdentity(u"otheruser", nullptr, FALSE));
    EXPECT_NE(SessionOfProcess().LowPart, first.LowPart);
    // Returning to the first name must bring back its session: the id follows the user, not the
    // number of switches.
    ASSERT_TRUE(PlatformSetProcessIdentity(u"sessionuser", nullptr, FALSE));
    EXPECT_EQ(SessionOfProcess().LowPart, first.LowPart);
    PlatformRenewLogonSession(nullptr);
    EXPECT_NE(SessionOfProcess().LowPart, first.LowPart);
}

TEST(TokenStatisticsTest, NetworkAliveAnswersWhatATestSet) {
    // Starts nonzero so that the check for 0 proves flags is written even when the answer is
    // FALSE.
    DWORD flags = 7;
    PlatformSetNetworkAlive(0);
    EXPECT_FALSE(IsNetworkAlive(&flags));
    EXPECT_EQ(flags, 0u);
    PlatformSetNetworkAlive(1);
    EXPECT_TRUE(IsNetworkAlive(&flags));
    EXPECT_EQ(flags, NETWORK_ALIVE_LAN);
    PlatformSetNetworkAlive(-1);
    IsNetworkAlive(nullptr);
}

}  // namespace

}  // namespace token_statistics_test
