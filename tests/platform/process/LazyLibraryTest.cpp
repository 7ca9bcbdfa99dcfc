// The HTTP, directory and crypto libraries load with the first call that needs them,
// not with the platform layer (each test runs in a process of its own).
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "platform/security/WinCrypt.h"
#include "platform/network/WinHttp.h"
#include "platform/network/WinLdap.h"
#include "platform/security/WinSecurity.h"

namespace lazy_library_test {

namespace {

typedef std::vector<BYTE> Bytes;

// Whether a file whose name holds part is mapped into the process.
bool IsMapped(const std::string& part) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::string::size_type slash = line.rfind('/');
        if (slash != std::string::npos && line.find(part, slash) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(LazyLibraryTest, HttpAndDirectoryLibrariesLoadWithTheirFirstUse) {
    EXPECT_FALSE(IsMapped("libcurl"));
    EXPECT_FALSE(IsMapped("libssl"));
    EXPECT_FALSE(IsMapped("libldap"));

    // A directory handle alone needs no library; the first exchange does,
    // even one that finds no server. (libcurl needs libldap too, so the
    // directory comes first.)
    PLDAP ld = ldap_initW(u"127.0.0.1:1", 389);
    ASSERT_NE(nullptr, ld);
    EXPECT_FALSE(IsMapped("libldap"));
    l_timeval brief{1, 0};
    EXPECT_EQ(static_cast<ULONG>(LDAP_SERVER_DOWN), ldap_connect(ld, &brief));
    EXPECT_TRUE(IsMapped("libldap"));
    EXPECT_FALSE(IsMapped("libcurl"));
    EXPECT_EQ(static_cast<ULONG>(LDAP_SUCCESS), ldap_unbind(ld));

    HINTERNET session = WinHttpOpen(u"agent", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, WINHTTP_FLAG_ASYNC);
    ASSERT_NE(nullptr, session);
    EXPECT_TRUE(IsMapped("libcurl"));
    EXPECT_TRUE(IsMapped("libssl"));
    EXPECT_TRUE(WinHttpCloseHandle(session));
}

TEST(LazyLibraryTest, CryptoLibraryLoadsWithTheFirstDataProtection) {
    EXPECT_FALSE(IsMapped("libcrypto"));

    // A call refused for its arguments needs no library.
    DATA_BLOB out{};
    EXPECT_FALSE(CryptProtectData(nullptr, nullptr, nullptr, nullptr, nullptr, 0, &out));
    EXPECT_FALSE(IsMapped("libcrypto"));

    ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
    BYTE clear[] = {1, 2, 3};
    DATA_BLOB in{sizeof(clear), clear};
    ASSERT_TRUE(CryptProtectData(&in, u"test", nullptr, nullptr, nullptr, 0, &out));
    EXPECT_TRUE(IsMapped("libcrypto"));
    DATA_BLOB back{};
    ASSERT_TRUE(CryptUnprotectData(&out, nullptr, nullptr, nullptr, nullptr, 0, &back));
    EXPECT_EQ(Bytes(clear, clear + sizeof(clear)), Bytes(back.pbData, back.pbData + back.cbData));
    LocalFree(out.pbData);
    LocalFree(back.pbData);
}

}  // namespace lazy_library_test
