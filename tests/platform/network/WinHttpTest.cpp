// The WinHTTP calls' handle rules and the proxy settings they read; the
// transfers themselves are tested through ZHttp against loopback peers.
#include "platform/network/WinHttp.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/gdi/WinPicture.h"
#include "platform/registry/WinRegistry.h"
#include "platform/network/WinRpc.h"

namespace win_http_test {

namespace {

std::vector<DWORD> g_statuses;
// Handles announced as closing, in the order of the announcements. Nothing empties the list, so
// the exact comparison in HandlesFollowTheirRules needs that test to be the only one that installs
// Record.
std::vector<HINTERNET> g_closed;

// With the closing status, information points at the handle's value, so the value is copied out
// during the call. The length is checked first so that a whole handle is there to be read.
void Record(HINTERNET handle, DWORD_PTR, DWORD status, LPVOID information, DWORD length) {
    g_statuses.push_back(status);
    if (status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING && length == sizeof(HINTERNET))
        g_closed.push_back(*static_cast<HINTERNET*>(information));
}

TEST(WinHttpTest, HandlesFollowTheirRules) {
    // Flags of 0 ask for a synchronous session, which is refused; the same arguments with
    // WINHTTP_FLAG_ASYNC succeed below.
    EXPECT_EQ(nullptr, WinHttpOpen(u"agent", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_SUPPORTED), GetLastError());
    // A named proxy without a name fails even with the asynchronous flag.
    EXPECT_EQ(nullptr, WinHttpOpen(u"agent", WINHTTP_ACCESS_TYPE_NAMED_PROXY, nullptr, nullptr, WINHTTP_FLAG_ASYNC));

    HINTERNET session = WinHttpOpen(u"agent", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, WINHTTP_FLAG_ASYNC);
    ASSERT_NE(nullptr, session);
    // The result is the callback set before, so null means that there was none, not that the call
    // failed. It is set before the connection and the request exist because new handles take over
    // their parent's callback; g_closed expects all three.
    EXPECT_EQ(nullptr, WinHttpSetStatusCallback(session, &Record, WINHTTP_CALLBACK_FLAG_ALL_NOTIFICATIONS, 0));
    HINTERNET connection = WinHttpConnect(session, u"::1", 80, 0);
    ASSERT_NE(nullptr, connection);
    // The server name must be a bare host; a path in it is refused here and not when the request
    // is opened.
    EXPECT_EQ(nullptr, WinHttpConnect(session, u"host/path", 80, 0));
    // A request is opened on a connection, so the session handle is refused although it is valid.
    EXPECT_EQ(nullptr, WinHttpOpenRequest(session, u"GET", u"/", nullptr, nullptr, nullptr, 0));
    // The verb alone makes this fail: the same connection accepts GET on the next line.
    EXPECT_EQ(nullptr, WinHttpOpenRequest(connection, u"POST", u"/", nullptr, nullptr, nullptr, 0));
    HINTERNET request = WinHttpOpenRequest(connection, u"GET", u"/a b", nullptr, nullptr, nullptr, 0);
    ASSERT_NE(nullptr, request);

    DWORD status = 0, size = sizeof(status);
    // Nothing was sent, so there is no status to read. The error names the handle's state, not a
    // missing header.
    EXPECT_FALSE(WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr,
                                     &status, &size, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE), GetLastError());
    BYTE buffer[16];
    EXPECT_FALSE(WinHttpReadData(request, buffer, sizeof(buffer), nullptr));
    EXPECT_FALSE(WinHttpReceiveResponse(request, nullptr));
    DWORD timeout = 1000;
    EXPECT_TRUE(WinHttpSetOption(request, WINHTTP_OPTION_CONNECT_TIMEOUT, &timeout, sizeof(timeout)));
    // The buffer and size are the ones just accepted, so the refusal can only come from the option
    // number.
    EXPECT_FALSE(WinHttpSetOption(request, 9999, &timeout, sizeof(timeout)));
    EXPECT_EQ(static_cast<DWORD>(ERROR_WINHTTP_INVALID_OPTION), GetLastError());
    EXPECT_FALSE(WinHttpSetCredentials(request, WINHTTP_AUTH_TARGET_PROXY, WINHTTP_AUTH_SCHEME_BASIC, u"u", u"p",
                                       nullptr));

    // Handles that never sent anything close at once, each announced once.
    for (HINTERNET handle : {request, connection, session}) EXPECT_TRUE(WinHttpCloseHandle(handle));
    // Comparing the whole vector checks the order and that no handle is announced twice. There is
    // no wait before it, so the announcements must have been made by the time WinHttpCloseHandle
    // returns.
    EXPECT_EQ((std::vector<HINTERNET>{request, connection, session}), g_closed);
    EXPECT_FALSE(WinHttpCloseHandle(session));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST(WinHttpTest, UserProxySettingsAndScripts) {
    // The first query expects both strings null, so it has to run before the registry values below
    // are written.
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
    ASSERT_TRUE(WinHttpGetIEProxyConfigForCurrentUser(&config));
    EXPECT_EQ(nullptr, config.lpszProxy);
    EXPECT_EQ(nullptr, config.lpszAutoConfigUrl);

    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER,
                                             u"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    const std::u16string proxy = u"proxy.example:8080", script = u"http://wpad.example/proxy.pac";
    // The size is in bytes and includes the terminator: 18 characters give (18 + 1) * 2 = 38.
    RegSetValueExW(key, u"ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(proxy.c_str()),
                   static_cast<DWORD>((proxy.size() + 1) * 2));
    RegSetValueExW(key, u"AutoConfigURL", 0, REG_SZ, reinterpret_cast<const BYTE*>(script.c_str()),
                   static_cast<DWORD>((script.size() + 1) * 2));
    // A server without ProxyEnable is not in use.
    ASSERT_TRUE(WinHttpGetIEProxyConfigForCurrentUser(&config));
    EXPECT_EQ(nullptr, config.lpszProxy);
    ASSERT_NE(nullptr, config.lpszAutoConfigUrl);
    EXPECT_EQ(script, std::u16string(config.lpszAutoConfigUrl));
    // The strings belong to the caller, who frees them with GlobalFree; null is its success
    // result. This must happen before the next query overwrites the pointer in config.
    EXPECT_EQ(nullptr, GlobalFree(config.lpszAutoConfigUrl));
    DWORD enabled = 1;
    // The server name stored above stays as it is; this value alone makes the next query report
    // it.
    RegSetValueExW(key, u"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enabled), sizeof(enabled));
    RegCloseKey(key);
    ASSERT_TRUE(WinHttpGetIEProxyConfigForCurrentUser(&config));
    ASSERT_NE(nullptr, config.lpszProxy);
    EXPECT_EQ(proxy, std::u16string(config.lpszProxy));
    GlobalFree(config.lpszProxy);
    GlobalFree(config.lpszAutoConfigUrl);

    HINTERNET session = WinHttpOpen(u"agent", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, nullptr, nullptr, WINHTTP_FLAG_ASYNC);
    WINHTTP_AUTOPROXY_OPTIONS options{};
    // The script's address is given outright, so no detection takes place, and the failure
    // reported is that of fetching the script.
    options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
    options.lpszAutoConfigUrl = script.c_str();
    WINHTTP_PROXY_INFO info{};
    EXPECT_FALSE(WinHttpGetProxyForUrl(session, u"http://host/page", &options, &info));
    EXPECT_EQ(static_cast<DWORD>(ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT), GetLastError());
    WinHttpCloseHandle(session);
}

TEST(WinHttpTest, UuidsAndTheirText) {
    UUID first{}, second{};
    ASSERT_EQ(RPC_S_OK, UuidCreate(&first));
    ASSERT_EQ(RPC_S_OK, UuidCreate(&second));
    EXPECT_NE(0, std::memcmp(&first, &second, sizeof(UUID)));
    // The top four bits of Data3 hold the version: 0x4abc >> 12 is 4.
    EXPECT_EQ(4, first.Data3 >> 12);  // random UUIDs
    // The digits differ from field to field, so a swapped field or byte would show in the text.
    // The first three groups are Data1 to Data3 as numbers, the fourth is the first two bytes of
    // Data4 and the last its other six.
    UUID known{0x12345678, 0x9abc, 0xdef0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}};
    RPC_CSTR text = nullptr;
    ASSERT_EQ(RPC_S_OK, UuidToStringA(&known, &text));
    EXPECT_STREQ("12345678-9abc-def0-0123-456789abcdef", reinterpret_cast<const char*>(text));
    // The text was allocated by UuidToStringA. The release takes the pointer's address so that it
    // can also set it to null, which is checked next.
    EXPECT_EQ(RPC_S_OK, RpcStringFreeA(&text));
    EXPECT_EQ(nullptr, text);
    EXPECT_EQ(RPC_S_INVALID_ARG, UuidCreate(nullptr));
}

}  // namespace

}  // namespace win_http_test
