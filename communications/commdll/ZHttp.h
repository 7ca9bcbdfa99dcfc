#pragma once
// ZHttp: the system's one HTTP client. One GET per attempt over WinHTTP in
// asynchronous mode; the calling thread waits on events that the status
// callback sets, so a stop event and an overall time-out end a download at
// any point. A client without a time-out (0xFFFFFFFF) gives each attempt
// the budget of the machine setting "HttpTimeoutMilliseconds". The protocol that last worked for a host (http or https) is
// remembered per user under HTTP_DOWNLOAD_PROTOCOLS.
//
// Credentials (user and password both given) never travel over a fall-back
// to http, and a download with credentials never writes the protocol
// memory: they go over http only to a host that downloads without
// credentials already remembered as http. A failed download leaves the
// buffer as it was on entry; a body above the machine setting
// "HttpMaximumBodyBytes" (Software\Zelor\PrinterDriver\V5.0\Communications)
// fails the download. The buffer grows to at most what it held on entry,
// that maximum and one read of 8 KiB, and to a body's Content-Length at once
// when that is within the maximum.
#include <map>
#include "communications/commdll/KqComsApi.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"
#include "platform/network/WinHttp.h"
#include "platform/system/WinTypes.h"

class KQCOMS_API ZHttp {
public:
    enum HTTP_DOWNLOAD_PROTOCOLS { HTTP_PROTOCOL = 0, HTTPS_PROTOCOL = 1, REMEMBERED_PROTOCOL = 3 };

    ZHttp();
    ZHttp(HANDLE stopEvent, HWND progressWindow);
    ZHttp(HANDLE stopEvent, DWORD timeoutMilliseconds, HWND progressWindow);
    ZHttp(const ZHttp&) = default;
    ZHttp& operator=(const ZHttp&) = default;
    ~ZHttp() = default;

    // The remembered protocol first, then the other.
    bool DownloadHttpContent(const CZString& host, const CZString& path, ByteBuffer& output, bool direct,
                             const WCHAR* user, const WCHAR* password);
    // One attempt over http (0) or https (1).
    bool DownloadHttpContent(const CZString& host, const CZString& path, ByteBuffer& output, bool direct,
                             const WCHAR* user, const WCHAR* password, HTTP_DOWNLOAD_PROTOCOLS protocol);
    // The body as the whole file (SimpleFile::WriteTheFile; its exceptions reach the caller).
    bool DownloadHttpContentToFile(const CZString& host, const CZString& path, const CZString& filePath,
                                   bool direct, const WCHAR* user, const WCHAR* password,
                                   HTTP_DOWNLOAD_PROTOCOLS protocol);
    // "http://host/path" or "https://host/path" (scheme in any case); the
    // protocol argument, not the scheme, decides http or https.
    bool DownloadHttpContentToFileUsingFullURL(const CZString& url, const CZString& filePath, bool direct,
                                               const WCHAR* user, const WCHAR* password,
                                               HTTP_DOWNLOAD_PROTOCOLS protocol);

private:
    struct WINHTTP_REQUEST_CONTEXT {
        DWORD error;
        WCHAR requestPath[260];
        BOOL endOfData;
        DWORD bytesRead;
        HANDLE sendCompleteEvent;
        HANDLE headersAvailableEvent;
        HANDLE readCompleteEvent;
        HANDLE handleClosingEvent;
        HANDLE errorEvent;
    };

    bool Attempt(const CZString& host, const CZString& path, ByteBuffer& output, bool direct, const WCHAR* user,
                 const WCHAR* password, HTTP_DOWNLOAD_PROTOCOLS protocol);
    DWORD CalculateMaximumTimeToBlockOnWaitCall() const;
    bool BlockOnEvent(HANDLE wanted, HANDLE other) const;

    static void Asynch_Http_Callback(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID information,
                                     DWORD informationLength);
    static void AddHandleToMap(HINTERNET handle, WINHTTP_REQUEST_CONTEXT* context);
    static void RemoveHandleFromMap(HINTERNET handle);
    static void CloseInternetHandleSafely(HINTERNET& handle, WINHTTP_REQUEST_CONTEXT* context, DWORD waitMs,
                                          const WCHAR* name);

    static std::map<HINTERNET, WINHTTP_REQUEST_CONTEXT*> m_smapHandleToContextMap;
    static CriticalResource m_scZHttpHandleMapResource;

    HANDLE m_stopEvent;
    DWORD m_timeout;
    HWND m_progressWindow;
    DWORD m_expectedLength;
    DWORD m_startTick;
    int m_highestPercentageSent;
    DWORD m_defaultTimeout;  // the settings' budget, for a client without a time-out
};
