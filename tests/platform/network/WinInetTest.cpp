// The internet library's calls that need no peer: URL cracking, the
// connected state as machine settings, the handles' checks and the texts
// of its codes. Transfers are tested with real peers in
// tests/registration/channels/InternetTransportTest.cpp.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/WinError.h"
#include "platform/system/WinFormatMessage.h"
#include "platform/network/WinInet.h"
#include "platform/process/WinLibrary.h"
#include "platform/registry/WinRegistry.h"

namespace win_inet_test {

namespace {

// One URL and the parts expected of it. Where ok is false only the refusal is compared, and the
// other fields are mere fillers.
struct CrackCase {
    const char16_t* url;
    bool ok;
    INTERNET_SCHEME scheme;
    const char16_t* host;
    INTERNET_PORT port;
    const char16_t* path;
    const char16_t* user;
};

// The rows cover a default port for each scheme (80 and 443), a scheme in capitals, a user name
// with a password, an IPv6 host that loses its brackets, and a URL without a path, which gives an
// empty one. The refused rows have a port above 65535, no scheme, and an empty host.
TEST(WinInetTest, CrackUrlSplitsWithDefaultPorts) {
    const CrackCase cases[] = {
        {u"http://droplocs.zelor.invalid/droplocs/default.rpc", true, INTERNET_SCHEME_HTTP, u"droplocs.zelor.invalid", 80,
         u"/droplocs/default.rpc", u""},
        {u"HTTPS://H/xmlrpc", true, INTERNET_SCHEME_HTTPS, u"H", 443, u"/xmlrpc", u""},
        {u"http://ann:pw@H:8080/a/b?x=1", true, INTERNET_SCHEME_HTTP, u"H", 8080, u"/a/b?x=1", u"ann"},
        {u"http://[::1]:81/", true, INTERNET_SCHEME_HTTP, u"::1", 81, u"/", u""},
        {u"http://H", true, INTERNET_SCHEME_HTTP, u"H", 80, u"", u""},
        {u"http://H:99999/", false, INTERNET_SCHEME_HTTP, u"", 0, u"", u""},
        {u"no scheme here", false, INTERNET_SCHEME_UNKNOWN, u"", 0, u"", u""},
        {u"http:///path", false, INTERNET_SCHEME_HTTP, u"", 0, u"", u""},
    };
    for (const CrackCase& c : cases) {
        // Narrowing one unit at a time is enough for the trace, as the table's URLs are plain
        // ASCII.
        SCOPED_TRACE(std::string(c.url, c.url + std::char_traits<char16_t>::length(c.url)));
        WCHAR host[64] = {}, path[64] = {}, user[64] = {};
        // The extra-info fields stay zero, so a query string is not split off but remains in the
        // path, as in /a/b?x=1.
        URL_COMPONENTSW parts{};
        parts.dwStructSize = sizeof(parts);
        parts.lpszHostName = host;
        // Lengths are in characters, not bytes. A buffer with its length asks for a copy of that
        // part, ended by a terminator.
        parts.dwHostNameLength = 64;
        parts.lpszUrlPath = path;
        parts.dwUrlPathLength = 64;
        parts.lpszUserName = user;
        parts.dwUserNameLength = 64;
        // The comparison with FALSE turns the BOOL into a bool, so that any nonzero result counts
        // as success.
        ASSERT_EQ(c.ok, InternetCrackUrlW(c.url, 0, 0, &parts) != FALSE);
        if (!c.ok) continue;
        EXPECT_EQ(c.scheme, parts.nScheme);
        // The host keeps the case of the URL: the expected H is not lowered.
        EXPECT_EQ(std::u16string(c.host), host);
        EXPECT_EQ(c.port, parts.nPort);
        EXPECT_EQ(std::u16string(c.path), path);
        EXPECT_EQ(std::u16string(c.user), user);
    }
    // A buffer too small for the host.
    WCHAR tiny[2] = {};
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = tiny;
    parts.dwHostNameLength = 2;
    EXPECT_FALSE(InternetCrackUrlW(u"http://long.host/", 0, 0, &parts));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    // On failure the length becomes the size needed: 9 characters of long.host and the terminator
    // make 10.
    EXPECT_EQ(10u, parts.dwHostNameLength);
}

// Each step starts from the state the one before left: connected, then offline by the user's
// choice, then online again, and at last no connection by the machine's setting. The steps cannot
// be reordered.
TEST(WinInetTest, ConnectedStateIsTheMachines) {
    DWORD flags = 0;
    EXPECT_TRUE(InternetGetConnectedState(&flags, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), InternetAttemptConnect(0));
    INTERNET_CONNECTED_INFO info{};
    DWORD size = sizeof(info);
    // The null handle shows that the state belongs to no single session; the other calls here see
    // the same state without a handle too.
    ASSERT_TRUE(InternetQueryOptionW(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, &size));
    EXPECT_EQ(static_cast<DWORD>(INTERNET_STATE_CONNECTED), info.dwConnectedState);
    // The user goes offline, then online again.
    info = {INTERNET_STATE_DISCONNECTED_BY_USER, 0};
    ASSERT_TRUE(InternetSetOptionW(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, sizeof(info)));
    EXPECT_FALSE(InternetGetConnectedState(&flags, 0));
    // Besides the FALSE result, the flags tell that the cause is offline mode.
    EXPECT_NE(0u, flags & INTERNET_CONNECTION_OFFLINE);
    ASSERT_TRUE(InternetQueryOptionW(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, &size));
    EXPECT_EQ(static_cast<DWORD>(INTERNET_STATE_DISCONNECTED_BY_USER), info.dwConnectedState);
    // This undoes the offline choice made through InternetSetOptionW, so the next query is TRUE
    // without setting the option again.
    EXPECT_TRUE(InternetGoOnline(nullptr, nullptr, 0));
    EXPECT_TRUE(InternetGetConnectedState(&flags, 0));
    // No connection on the machine at all.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\WinInet", 0, nullptr, 0,
                                             KEY_WRITE, nullptr, &key, nullptr));
    const DWORD none = 0;
    // The value is picked up by the very next call; nothing has to be reopened or restarted.
    RegSetValueExW(key, u"Connected", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&none), sizeof(none));
    RegCloseKey(key);
    EXPECT_FALSE(InternetGetConnectedState(&flags, 0));
    // The code is the return value itself, so GetLastError is not asked.
    EXPECT_EQ(static_cast<DWORD>(ERROR_INTERNET_DISCONNECTED), InternetAttemptConnect(0));
}

TEST(WinInetTest, HandlesAreCheckedAndBoundByName) {
    HINTERNET root = InternetOpenW(u"Test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    ASSERT_NE(nullptr, root);
    // Null is the previous callback and means success here; a failure has its own value, as the
    // next line shows.
    EXPECT_EQ(nullptr, InternetSetStatusCallback(root, nullptr));
    // 8 is not a handle that any call here returned, so the lookup must refuse it without using it
    // as a pointer.
    EXPECT_EQ(INTERNET_INVALID_STATUS_CALLBACK, InternetSetStatusCallback(reinterpret_cast<HINTERNET>(8), nullptr));
    HINTERNET connection = InternetConnectW(root, u"127.0.0.1", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    ASSERT_NE(nullptr, connection);
    // A root is no request, a connection no root.
    DWORD read = 0;
    char byte = 0;
    // Only the kind of handle is wrong: the connection is open, and the buffer and the count are
    // valid.
    EXPECT_FALSE(InternetReadFile(connection, &byte, 1, &read));
    EXPECT_EQ(nullptr, HttpOpenRequestW(root, u"GET", u"/", nullptr, nullptr, nullptr, 0, 0));
    HINTERNET request = HttpOpenRequestW(connection, u"GET", u"/", nullptr, nullptr, nullptr, 0, 0);
    ASSERT_NE(nullptr, request);
    DWORD status = 0, length = sizeof(status);
    // The request is open but was never sent, so there is no answer to query and the error
    // concerns the handle's state.
    EXPECT_FALSE(HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_STATE), GetLastError());
    // Children are closed before their parents, so each close is made on a handle that is still
    // open. The second close of the root must then fail.
    EXPECT_TRUE(InternetCloseHandle(request));
    EXPECT_TRUE(InternetCloseHandle(connection));
    EXPECT_TRUE(InternetCloseHandle(root));
    EXPECT_FALSE(InternetCloseHandle(root));
    // The 16 entry points by name.
    HMODULE library = LoadLibraryW(u"WININET");
    ASSERT_NE(nullptr, library);
    // The loop uses EXPECT and prints the name, so one run lists every entry that is missing.
    for (const char* name : {"InternetAttemptConnect", "InternetCloseHandle", "InternetReadFile", "InternetOpenUrlW",
                             "InternetGetConnectedState", "InternetSetOptionW", "InternetQueryOptionW", "InternetOpenW",
                             "InternetSetStatusCallback", "HttpQueryInfoW", "InternetConnectW", "HttpOpenRequestW",
                             "HttpSendRequestW", "InternetGoOnline", "InternetErrorDlg", "InternetCrackUrlW"})
        EXPECT_NE(nullptr, GetProcAddress(library, name)) << name;
    FreeLibrary(library);
}

TEST(WinInetTest, CodesHaveTheSystemsTexts) {
    const struct {
        DWORD code;
        const char16_t* text;
    } cases[] = {
        {ERROR_INTERNET_CANNOT_CONNECT, u"The attempt to connect to the server failed.\r\n"},
        {ERROR_INTERNET_INVALID_CA,
         u"The function is unfamiliar with the Certificate Authority that generated the server's certificate.\r\n"},
        {ERROR_HTTP_HEADER_NOT_FOUND, u"The requested header could not be located.\r\n"},
    };
    for (const auto& c : cases) {
        WCHAR buffer[256] = {};
        // FormatMessageW returns the number of characters written and 0 on failure. The assertion
        // stops there, so an empty buffer is not compared. Inserts are ignored because no
        // arguments are passed.
        ASSERT_GT(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, c.code, 0, buffer,
                                 256, nullptr),
                  0u);
        // The system's texts end with a carriage return and a line feed, which the expected
        // strings include.
        EXPECT_EQ(std::u16string(c.text), buffer);
    }
}

}  // namespace

}  // namespace win_inet_test
