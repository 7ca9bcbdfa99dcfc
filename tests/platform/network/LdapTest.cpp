// The LDAP calls that need no server: host parsing, options, the binds
// answered locally, and the built-in library's ordinals. The calls against
// a directory are tested with slapd in kqcore_tests (LDAPPhonebookTest).
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <string>
#include "platform/network/WinLdap.h"
#include "platform/process/WinLibrary.h"

namespace ldap_test {

namespace {

// A loopback port with no listener.
ULONG ClosedPort() {
    // The zeroed sin_port asks the kernel to pick a free port, and getsockname then overwrites the
    // address with the number chosen. It has to run before close, since a closed descriptor has no
    // address to report.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

}  // namespace

TEST(LdapTest, HostsAreNamesOrAddressesWithAnOptionalPort) {
    // Digits, dots, hyphens and underscores may all stand in a host, with one colon before the
    // port. No server is contacted here, so a name that resolves nowhere still gets a handle.
    for (const WCHAR* good : {u"127.0.0.1", u"ldap.example.test", u"dir-1_a:636", u"host:1"}) {
        PLDAP ld = ldap_initW(good, 389);
        EXPECT_NE(ld, nullptr);
        ldap_unbind(ld);
    }
    // Each entry breaks the host or port form. Port 0 is refused, and 65536 is one above the
    // largest 16-bit port, 65535.
    for (const WCHAR* bad : {u"", u"host/dn", u"host:", u"host:0", u"host:65536", u"host:12a", u"a b",
                             u"ldap://host", u"host?x"}) {
        EXPECT_EQ(ldap_initW(bad, 389), nullptr);
        EXPECT_EQ(LdapGetLastError(), static_cast<ULONG>(LDAP_PARAM_ERROR));
    }
    EXPECT_EQ(ldap_initW(nullptr, 389), nullptr);
}

TEST(LdapTest, OptionsAndLocalAnswers) {
    // The ":port" in the host wins over the argument: the dead port is tried.
    const std::string port = std::to_string(ClosedPort());
    const std::u16string dead = u"127.0.0.1:" + std::u16string(port.begin(), port.end());
    PLDAP ld = ldap_initW(dead.c_str(), 1);
    ASSERT_NE(ld, nullptr);
    ULONG three = LDAP_VERSION3, two = 2, size = 10;
    EXPECT_EQ(ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &three), static_cast<ULONG>(LDAP_SUCCESS));
    EXPECT_EQ(ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &two), static_cast<ULONG>(LDAP_PARAM_ERROR));
    EXPECT_EQ(ldap_set_optionW(ld, LDAP_OPT_SIZELIMIT, &size), static_cast<ULONG>(LDAP_SUCCESS));
    // The LDAP_OPT_OFF constant itself is passed as the value, whereas the version and size limit
    // are passed as the address of a ULONG.
    EXPECT_EQ(ldap_set_optionW(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF), static_cast<ULONG>(LDAP_SUCCESS));
    EXPECT_EQ(ldap_set_optionW(ld, 0x7777, &size), static_cast<ULONG>(LDAP_PARAM_ERROR));
    // Digest with the current user's (absent) credentials: no exchange.
    EXPECT_EQ(ldap_bind_sW(ld, nullptr, nullptr, LDAP_AUTH_DIGEST), static_cast<ULONG>(LDAP_INVALID_CREDENTIALS));
    // An unknown method is refused before any connection is tried; otherwise the dead port would
    // give LDAP_SERVER_DOWN.
    EXPECT_EQ(ldap_bind_sW(ld, nullptr, nullptr, 0x1234), static_cast<ULONG>(LDAP_AUTH_METHOD_NOT_SUPPORTED));
    l_timeval brief{1, 0};
    EXPECT_EQ(ldap_connect(ld, &brief), static_cast<ULONG>(LDAP_SERVER_DOWN));
    // Starting from a non-null dummy proves that the failed search writes null itself. With a null
    // start, an untouched result would pass too.
    PLDAPMessage result = reinterpret_cast<PLDAPMessage>(1);
    EXPECT_EQ(ldap_search_ext_sW(ld, u"", LDAP_SCOPE_SUBTREE, u"(cn=*)", nullptr, 0, nullptr, nullptr, &brief, 0,
                                 &result),
              static_cast<ULONG>(LDAP_SERVER_DOWN));
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(ldap_unbind(ld), static_cast<ULONG>(LDAP_SUCCESS));
}

TEST(LdapTest, TheBuiltInLibraryAnswersByNameAndOrdinal) {
    HMODULE library = LoadLibraryW(u"wldap32.dll");
    ASSERT_NE(library, nullptr);
    const struct {
        const char* name;
        WORD ordinal;
        const void* address;
    } calls[] = {
        {"ldap_initW", 301, reinterpret_cast<const void*>(&ldap_initW)},
        {"ldap_connect", 304, reinterpret_cast<const void*>(&ldap_connect)},
        {"ldap_search_ext_sW", 307, reinterpret_cast<const void*>(&ldap_search_ext_sW)},
        {"ldap_unbind", 319, reinterpret_cast<const void*>(&ldap_unbind)},
    };
    for (const auto& call : calls) {
        EXPECT_EQ(reinterpret_cast<const void*>(GetProcAddress(library, call.name)), call.address) << call.name;
        // MAKEINTRESOURCEA puts the ordinal where the name pointer would go, so GetProcAddress
        // looks it up by number. Name and ordinal must both lead to the very function linked into
        // the test.
        EXPECT_EQ(reinterpret_cast<const void*>(GetProcAddress(library, MAKEINTRESOURCEA(call.ordinal))), call.address)
            << call.name;
    }
    // An ordinal outside the table, here the one just after ldap_unbind's 319, gives null and not
    // a neighbouring function.
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCEA(320)), nullptr);
    FreeLibrary(library);
}

}  // namespace ldap_test
