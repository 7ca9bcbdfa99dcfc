#pragma once
// WinINet ("wininet.dll") on libcurl: root handles, HTTP connections and
// requests. A handle opened under INTERNET_FLAG_ASYNC reports
// INTERNET_STATUS_HANDLE_CREATED, INTERNET_STATUS_REQUEST_COMPLETE and
// INTERNET_STATUS_HANDLE_CLOSING to its callback from a worker thread, and
// its HttpSendRequestW answers ERROR_IO_PENDING; other handles work
// synchronously. A send receives the whole response before it completes;
// InternetReadFile then hands it out. Host names resolve first through the
// machine root's Windows\System32\drivers\etc\hosts. Server certificates are
// always verified, against the system's authorities and the platform's extra
// ones (WinHttp.h: "ExtraCAFile"). The proxy of INTERNET_OPEN_TYPE_PRECONFIG
// is the user's Internet Settings (ProxyEnable, ProxyServer).
//
// The connected state is the machine's: under
// HKLM\Software\Zelor\Platform\WinInet the REG_DWORD "Connected" (0: no
// connection; absent or non-zero: a LAN connection) and "OfflineByUser"
// (non-zero: the user chose to work offline; cleared by going online).
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

typedef LPVOID HINTERNET;
typedef WORD INTERNET_PORT;

typedef void (*INTERNET_STATUS_CALLBACK)(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID information,
                                         DWORD informationLength);
#define INTERNET_INVALID_STATUS_CALLBACK (reinterpret_cast<INTERNET_STATUS_CALLBACK>(-1L))

#ifndef INTERNET_DEFAULT_HTTP_PORT
#define INTERNET_DEFAULT_HTTP_PORT 80
#define INTERNET_DEFAULT_HTTPS_PORT 443
#endif
#define INTERNET_INVALID_PORT_NUMBER 0

#define INTERNET_OPEN_TYPE_PRECONFIG 0
#define INTERNET_OPEN_TYPE_DIRECT 1
#define INTERNET_OPEN_TYPE_PROXY 3

#define INTERNET_SERVICE_HTTP 3

#define INTERNET_FLAG_RELOAD 0x80000000
#define INTERNET_FLAG_ASYNC 0x10000000
#define INTERNET_FLAG_NO_CACHE_WRITE 0x04000000
#define INTERNET_FLAG_SECURE 0x00800000
#define INTERNET_FLAG_KEEP_CONNECTION 0x00400000
#define INTERNET_FLAG_PRAGMA_NOCACHE 0x00000100

#define INTERNET_STATUS_HANDLE_CREATED 60
#define INTERNET_STATUS_HANDLE_CLOSING 70
#define INTERNET_STATUS_REQUEST_COMPLETE 100

#define INTERNET_OPTION_RECEIVE_TIMEOUT 6
#define INTERNET_OPTION_CONNECTED_STATE 50

#define INTERNET_STATE_CONNECTED 0x00000001
#define INTERNET_STATE_DISCONNECTED 0x00000002
#define INTERNET_STATE_DISCONNECTED_BY_USER 0x00000010

#define INTERNET_CONNECTION_LAN 0x02
#define INTERNET_CONNECTION_OFFLINE 0x20
#define INTERNET_CONNECTION_CONFIGURED 0x40

#define HTTP_QUERY_CONTENT_LENGTH 5
#define HTTP_QUERY_STATUS_CODE 19
#define HTTP_QUERY_FLAG_NUMBER 0x20000000

#define FLAGS_ERROR_UI_FILTER_FOR_ERRORS 0x01
#define FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS 0x02
#define FLAGS_ERROR_UI_FLAGS_GENERATE_DATA 0x04

#define INTERNET_ERROR_BASE 12000
#define ERROR_INTERNET_OUT_OF_HANDLES 12001
#define ERROR_INTERNET_TIMEOUT 12002
#define ERROR_INTERNET_INTERNAL_ERROR 12004
#define ERROR_INTERNET_INVALID_URL 12005
#define ERROR_INTERNET_UNRECOGNIZED_SCHEME 12006
#define ERROR_INTERNET_NAME_NOT_RESOLVED 12007
#define ERROR_INTERNET_INVALID_OPTION 12009
#define ERROR_INTERNET_OPERATION_CANCELLED 12017
#define ERROR_INTERNET_INCORRECT_HANDLE_TYPE 12018
#define ERROR_INTERNET_INCORRECT_HANDLE_STATE 12019
#define ERROR_INTERNET_CANNOT_CONNECT 12029
#define ERROR_INTERNET_CONNECTION_ABORTED 12030
#define ERROR_INTERNET_CONNECTION_RESET 12031
#define ERROR_INTERNET_FORCE_RETRY 12032
#define ERROR_INTERNET_SEC_CERT_DATE_INVALID 12037
#define ERROR_INTERNET_SEC_CERT_CN_INVALID 12038
#define ERROR_INTERNET_INVALID_CA 12045
#define ERROR_HTTP_HEADER_NOT_FOUND 12150
#define ERROR_HTTP_INVALID_SERVER_RESPONSE 12152
#define ERROR_INTERNET_SECURITY_CHANNEL_ERROR 12157
#define ERROR_INTERNET_DISCONNECTED 12163
#ifndef ERROR_CANCELLED
#define ERROR_CANCELLED 1223L
#endif

typedef struct {
    DWORD_PTR dwResult;
    DWORD dwError;
} INTERNET_ASYNC_RESULT;

typedef struct {
    DWORD dwConnectedState;
    DWORD dwFlags;
} INTERNET_CONNECTED_INFO;

typedef enum {
    INTERNET_SCHEME_PARTIAL = -2,
    INTERNET_SCHEME_UNKNOWN = -1,
    INTERNET_SCHEME_DEFAULT = 0,
    INTERNET_SCHEME_FTP,
    INTERNET_SCHEME_GOPHER,
    INTERNET_SCHEME_HTTP,
    INTERNET_SCHEME_HTTPS,
    INTERNET_SCHEME_FILE,
} INTERNET_SCHEME;

typedef struct {
    DWORD dwStructSize;
    LPWSTR lpszScheme;
    DWORD dwSchemeLength;
    INTERNET_SCHEME nScheme;
    LPWSTR lpszHostName;
    DWORD dwHostNameLength;
    INTERNET_PORT nPort;
    LPWSTR lpszUserName;
    DWORD dwUserNameLength;
    LPWSTR lpszPassword;
    DWORD dwPasswordLength;
    LPWSTR lpszUrlPath;
    DWORD dwUrlPathLength;
    LPWSTR lpszExtraInfo;
    DWORD dwExtraInfoLength;
} URL_COMPONENTSW;

KQPLATFORM_API DWORD InternetAttemptConnect(DWORD reserved);
KQPLATFORM_API BOOL InternetGetConnectedState(LPDWORD flags, DWORD reserved);
KQPLATFORM_API BOOL InternetGoOnline(LPCWSTR url, HWND parent, DWORD flags);
KQPLATFORM_API HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass,
                                       DWORD flags);
KQPLATFORM_API INTERNET_STATUS_CALLBACK InternetSetStatusCallback(HINTERNET handle,
                                                                  INTERNET_STATUS_CALLBACK callback);
KQPLATFORM_API HINTERNET InternetConnectW(HINTERNET root, LPCWSTR serverName, INTERNET_PORT serverPort,
                                          LPCWSTR userName, LPCWSTR password, DWORD service, DWORD flags,
                                          DWORD_PTR context);
KQPLATFORM_API HINTERNET HttpOpenRequestW(HINTERNET connection, LPCWSTR verb, LPCWSTR objectName, LPCWSTR version,
                                          LPCWSTR referrer, LPCWSTR* acceptTypes, DWORD flags, DWORD_PTR context);
// headersLength (DWORD)-1: the headers are terminated.
KQPLATFORM_API BOOL HttpSendRequestW(HINTERNET request, LPCWSTR headers, DWORD headersLength, LPVOID optional,
                                     DWORD optionalLength);
KQPLATFORM_API BOOL HttpQueryInfoW(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength,
                                   LPDWORD index);
KQPLATFORM_API BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead);
// A GET of an http or https address on a root handle, synchronous.
KQPLATFORM_API HINTERNET InternetOpenUrlW(HINTERNET root, LPCWSTR url, LPCWSTR headers, DWORD headersLength,
                                          DWORD flags, DWORD_PTR context);
KQPLATFORM_API BOOL InternetCloseHandle(HINTERNET handle);
// Options with no handle: the connected state (50). On a handle: the
// receive time-out (6), in milliseconds.
KQPLATFORM_API BOOL InternetSetOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD bufferLength);
KQPLATFORM_API BOOL InternetQueryOptionW(HINTERNET handle, DWORD option, LPVOID buffer, LPDWORD bufferLength);
// For a request answered 407: a dialog asking the proxy's user name and
// password; OK keeps them on the request and answers
// ERROR_INTERNET_FORCE_RETRY, Cancel ERROR_CANCELLED. Any other answer of
// the request: ERROR_SUCCESS, no dialog.
KQPLATFORM_API DWORD InternetErrorDlg(HWND parent, HINTERNET request, DWORD error, DWORD flags, LPVOID* data);
KQPLATFORM_API BOOL InternetCrackUrlW(LPCWSTR url, DWORD urlLength, DWORD flags, URL_COMPONENTSW* components);
