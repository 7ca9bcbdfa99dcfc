#include "communications/commdll/ZHttp.h"
#include <cstring>
#include <exception>
#include "communications/commdll/CommunicationSettings.h"
#include "communications/commdll/CIPAddress.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/registry/RegistryKey.h"
#include "utilities/registry/UserRegistryStore.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinPicture.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"

std::map<HINTERNET, ZHttp::WINHTTP_REQUEST_CONTEXT*> ZHttp::m_smapHandleToContextMap;
CriticalResource ZHttp::m_scZHttpHandleMapResource(u"ZHttpHandleMap");

namespace {
const DWORD kNoTimeout = 0xFFFFFFFF;
const DWORD kReadSize = 8192;
const DWORD kCloseWaitMs = 12000;
const DWORD kRequestTimeoutMs = 300000;
const UINT kProgressMessage = WM_APP + 201;

// Makes room for needed bytes within bound, the most a download may hold
// (the bytes the caller kept, the maximum body and the read that finds it
// too long): doubling while that stays within half the bound, then the bound
// at once, so that neither the buffer nor a copy made on growth holds more.
void GrowFor(ByteBuffer& buffer, std::size_t needed, std::size_t bound) {
    if (needed <= buffer.capacity()) return;
    std::size_t wanted = buffer.capacity() * 2 > needed ? buffer.capacity() * 2 : needed;
    if (wanted > bound / 2) wanted = needed > bound ? needed : bound;
    buffer.reserve(wanted);
}

CZString ProtocolKeyPath() { return UserRegistryStore::GetUserBasePathFromRegistry(true) + u"HTTP_DOWNLOAD_PROTOCOLS"; }

// The remembered protocol of host, 1 when none; stored tells whether a value was there.
LONG ReadRememberedProtocol(const CZString& host, bool& stored) {
    stored = false;
    try {
        RegistryKey root(HKEY_CURRENT_USER, false);
        RegistryKey key = RegistryKey::CreateRegistryKey(root, ProtocolKeyPath(), KEY_ALL_ACCESS, false);
        stored = key.DoesValueExist(host);
        return key.GetLongValue(host, 1);
    } catch (const std::exception& e) {
        ZelorException::DisplayExceptionMessage(
            false, true, &e, CZString(__FILE__), __LINE__, CZString(__func__), nullptr, nullptr, CZString(),
            CZString(u"Note: Failure to read the last valid protocol for HTTP downloads will at worst affect "
                     u"performance, and is not a critical error."));
        return 1;
    }
}

void WriteRememberedProtocol(const CZString& host, LONG protocol) {
    try {
        RegistryKey root(HKEY_CURRENT_USER, false);
        RegistryKey key = RegistryKey::CreateRegistryKey(root, ProtocolKeyPath(), KEY_ALL_ACCESS, false);
        key.SetLongValue(host, protocol);
    } catch (const std::exception&) {
        // Only the memory is lost.
    }
}

// Frees the strings of a proxy configuration when it goes out of scope.
struct ProxyConfig {
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG value{};
    ~ProxyConfig() { Release(); }
    void Release() {
        if (value.lpszAutoConfigUrl != nullptr) GlobalFree(value.lpszAutoConfigUrl);
        if (value.lpszProxy != nullptr) GlobalFree(value.lpszProxy);
        if (value.lpszProxyBypass != nullptr) GlobalFree(value.lpszProxyBypass);
        value = WINHTTP_CURRENT_USER_IE_PROXY_CONFIG{};
    }
};
}  // namespace

ZHttp::ZHttp() : ZHttp(nullptr, nullptr) {}

ZHttp::ZHttp(HANDLE stopEvent, HWND progressWindow) : ZHttp(stopEvent, kNoTimeout, progressWindow) {}

ZHttp::ZHttp(HANDLE stopEvent, DWORD timeoutMilliseconds, HWND progressWindow)
    : m_stopEvent(stopEvent),
      m_timeout(timeoutMilliseconds),
      m_progressWindow(progressWindow),
      m_expectedLength(0),
      m_startTick(0),
      m_highestPercentageSent(0),
      m_defaultTimeout(0) {}

bool ZHttp::DownloadHttpContent(const CZString& host, const CZString& path, ByteBuffer& output, bool direct,
                                const WCHAR* user, const WCHAR* password) {
    if (m_stopEvent != nullptr && WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0) return false;
    const bool credentials = user != nullptr && password != nullptr;
    bool stored = false;
    LONG remembered = ReadRememberedProtocol(host, stored);
    if (remembered != HTTP_PROTOCOL && remembered != HTTPS_PROTOCOL) remembered = HTTPS_PROTOCOL;
    // With credentials, http only where downloads without them remembered it.
    if (credentials && !(stored && remembered == HTTP_PROTOCOL)) remembered = HTTPS_PROTOCOL;

    bool ok = Attempt(host, path, output, direct, user, password, static_cast<HTTP_DOWNLOAD_PROTOCOLS>(remembered));
    if (!ok) {
        for (int protocol = HTTP_PROTOCOL; protocol <= HTTPS_PROTOCOL && !ok; ++protocol) {
            if (protocol == remembered) continue;
            if (credentials && protocol == HTTP_PROTOCOL) continue;
            ok = Attempt(host, path, output, direct, user, password, static_cast<HTTP_DOWNLOAD_PROTOCOLS>(protocol));
            if (ok && !credentials) WriteRememberedProtocol(host, protocol);
        }
    }
    m_startTick = 0;
    return ok;
}

bool ZHttp::DownloadHttpContent(const CZString& host, const CZString& path, ByteBuffer& output, bool direct,
                                const WCHAR* user, const WCHAR* password, HTTP_DOWNLOAD_PROTOCOLS protocol) {
    bool ok = Attempt(host, path, output, direct, user, password, protocol);
    m_startTick = 0;
    return ok;
}

bool ZHttp::DownloadHttpContentToFile(const CZString& host, const CZString& path, const CZString& filePath,
                                      bool direct, const WCHAR* user, const WCHAR* password,
                                      HTTP_DOWNLOAD_PROTOCOLS protocol) {
    ByteBuffer body;
    bool ok = protocol == REMEMBERED_PROTOCOL
                  ? DownloadHttpContent(host, path, body, direct, user, password)
                  : DownloadHttpContent(host, path, body, direct, user, password, protocol);
    if (!ok) return false;
    SimpleFile file(filePath, SimpleFile::RawBytes);
    file.WriteTheFile(body);
    return true;
}

bool ZHttp::DownloadHttpContentToFileUsingFullURL(const CZString& url, const CZString& filePath, bool direct,
                                                  const WCHAR* user, const WCHAR* password,
                                                  HTTP_DOWNLOAD_PROTOCOLS protocol) {
    CZString lower = url;
    lower.MakeLower();
    CZString rest = url;
    if (lower.Find(u"http://") >= 0) {
        rest = url.Mid(7);
    } else if (lower.Find(u"https://") >= 0) {
        rest = url.Mid(8);
    }
    int slash = rest.Find(u'/');
    CZString host = slash < 0 ? rest : rest.Left(slash);
    CZString path = slash < 0 ? CZString() : rest.Mid(slash + 1);
    return DownloadHttpContentToFile(host, path, filePath, direct, user, password, protocol);
}

DWORD ZHttp::CalculateMaximumTimeToBlockOnWaitCall() const {
    if (m_startTick == 0) return INFINITE;
    // Without a time-out of its own an attempt has the settings' budget.
    const DWORD budget = m_timeout == kNoTimeout ? m_defaultTimeout : m_timeout;
    long long left = static_cast<long long>(m_startTick) + budget - static_cast<long long>(GetTickCount());
    return left < 0 ? 0 : static_cast<DWORD>(left);
}

bool ZHttp::BlockOnEvent(HANDLE wanted, HANDLE other) const {
    HANDLE events[3];
    DWORD count = 0;
    events[count++] = wanted;
    if (other != nullptr) events[count++] = other;
    if (m_stopEvent != nullptr) events[count++] = m_stopEvent;
    DWORD result = WaitForMultipleObjects(count, events, FALSE, CalculateMaximumTimeToBlockOnWaitCall());
    return result == WAIT_OBJECT_0;
}

// Each failed step of an attempt names the server, the path and the
// system's error text (the attempt catches it and answers false).
#define KQ_HTTP_FAIL(step)                                                                           \
    ZLR_THROW(ExceptionHTTP, u"%s for %s%s failed: %s", step, host.c_str(), path.c_str(),           \
              ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str())

bool ZHttp::Attempt(const CZString& host, const CZString& path, ByteBuffer& output, bool direct, const WCHAR* user,
                    const WCHAR* password, HTTP_DOWNLOAD_PROTOCOLS protocol) {
    if (protocol != HTTP_PROTOCOL && protocol != HTTPS_PROTOCOL) return false;
    if (m_stopEvent != nullptr && WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0) return false;

    const ByteBuffer::size_type entrySize = output.size();
    const std::size_t maximumBody = kqcoms::HttpMaximumBodyBytes();
    if (m_timeout == kNoTimeout) m_defaultTimeout = kqcoms::HttpTimeoutMilliseconds();
    m_startTick = GetTickCount();
    if (m_startTick == 0) m_startTick = 1;

    WINHTTP_REQUEST_CONTEXT context{};
    int pathLength = path.GetLength() < 259 ? path.GetLength() : 259;
    for (int i = 0; i < pathLength; ++i) context.requestPath[i] = path[i];
    context.requestPath[pathLength] = 0;
    context.sendCompleteEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    context.headersAvailableEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    context.readCompleteEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    context.handleClosingEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    context.errorEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);

    HINTERNET session = nullptr;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    bool ok = false;
    try {
        if (context.sendCompleteEvent == nullptr || context.headersAvailableEvent == nullptr ||
            context.readCompleteEvent == nullptr || context.handleClosingEvent == nullptr ||
            context.errorEvent == nullptr)
            KQ_HTTP_FAIL(u"creating the request's events");

        DWORD accessType = WINHTTP_ACCESS_TYPE_NO_PROXY;
        CZString proxyServer;
        CZString scriptAddress;
        if (!direct) {
            accessType = WINHTTP_ACCESS_TYPE_DEFAULT_PROXY;
            ProxyConfig config;
            if (WinHttpGetIEProxyConfigForCurrentUser(&config.value)) {
                if (config.value.lpszAutoConfigUrl != nullptr && *config.value.lpszAutoConfigUrl != 0) {
                    scriptAddress = config.value.lpszAutoConfigUrl;
                } else if (config.value.lpszProxy != nullptr && *config.value.lpszProxy != 0) {
                    accessType = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
                    proxyServer = config.value.lpszProxy;
                }
            }
        }
        session = WinHttpOpen(u"Zelor Download Manager", accessType,
                              accessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY ? proxyServer.c_str() : WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
        if (session == nullptr) KQ_HTTP_FAIL(u"opening the session");
        AddHandleToMap(session, &context);
        if (WinHttpSetStatusCallback(session, &ZHttp::Asynch_Http_Callback, WINHTTP_CALLBACK_FLAG_ALL_NOTIFICATIONS,
                                     0) == WINHTTP_INVALID_STATUS_CALLBACK)
            KQ_HTTP_FAIL(u"setting the status callback");

        INTERNET_PORT port = protocol == HTTPS_PROTOCOL ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
        CZString server = host;
        CIPAddress::WrapIPv6URLIfNeeded(server);
        connection = WinHttpConnect(session, server.c_str(), port, 0);
        if (connection == nullptr) KQ_HTTP_FAIL(u"connecting");
        AddHandleToMap(connection, &context);

        DWORD flags = WINHTTP_FLAG_REFRESH | (protocol == HTTPS_PROTOCOL ? WINHTTP_FLAG_SECURE : 0);
        request = WinHttpOpenRequest(connection, u"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                     WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
        if (request == nullptr) KQ_HTTP_FAIL(u"opening the request");
        AddHandleToMap(request, &context);

        const DWORD timeoutOptions[] = {WINHTTP_OPTION_CONNECT_TIMEOUT, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT,
                                        WINHTTP_OPTION_RECEIVE_TIMEOUT, WINHTTP_OPTION_RESOLVE_TIMEOUT,
                                        WINHTTP_OPTION_SEND_TIMEOUT};
        for (DWORD option : timeoutOptions) {
            DWORD value = kRequestTimeoutMs;
            if (!WinHttpSetOption(request, option, &value, sizeof(value))) break;
        }

        if (user != nullptr && password != nullptr &&
            !WinHttpSetCredentials(request, WINHTTP_AUTH_TARGET_SERVER, WINHTTP_AUTH_SCHEME_BASIC, user, password,
                                   nullptr))
            KQ_HTTP_FAIL(u"setting the credentials");

        ResetEvent(context.sendCompleteEvent);
        ResetEvent(context.errorEvent);
        context.error = 0;
        if (!scriptAddress.IsEmpty()) {
            CZString address = protocol == HTTPS_PROTOCOL ? u"https://" : u"http://";
            address += host;
            int length = host.GetLength();
            if (length == 0 || (host[length - 1] != u'/' && host[length - 1] != u'\\')) address += u'/';
            address += path;
            WINHTTP_AUTOPROXY_OPTIONS options{};
            options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
            options.lpszAutoConfigUrl = scriptAddress.c_str();
            options.fAutoLogonIfChallenged = TRUE;
            WINHTTP_PROXY_INFO info{};
            if (WinHttpGetProxyForUrl(session, address.c_str(), &options, &info)) {
                BOOL set = WinHttpSetOption(request, WINHTTP_OPTION_PROXY, &info, sizeof(info));
                if (info.lpszProxy != nullptr) GlobalFree(info.lpszProxy);
                if (info.lpszProxyBypass != nullptr) GlobalFree(info.lpszProxyBypass);
                if (!set) KQ_HTTP_FAIL(u"setting the proxy");
            }
        }

        if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                                reinterpret_cast<DWORD_PTR>(&context)))
            KQ_HTTP_FAIL(u"sending the request");
        if (BlockOnEvent(context.sendCompleteEvent, context.errorEvent) && context.error == 0) {
            ResetEvent(context.headersAvailableEvent);
            ResetEvent(context.errorEvent);
            if (!WinHttpReceiveResponse(request, nullptr)) KQ_HTTP_FAIL(u"receiving the response");
            if (BlockOnEvent(context.headersAvailableEvent, context.errorEvent) && context.error == 0) {
                DWORD status = 0;
                DWORD size = sizeof(status);
                WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                    WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
                if (m_progressWindow != nullptr) {
                    m_expectedLength = 0;
                    size = sizeof(m_expectedLength);
                    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                                             WINHTTP_HEADER_NAME_BY_INDEX, &m_expectedLength, &size,
                                             WINHTTP_NO_HEADER_INDEX))
                        m_expectedLength = 0;
                }
                if (status == 200) {
                    const std::size_t bound = entrySize + maximumBody + kReadSize;
                    // A body that announces its length within the maximum
                    // gets its room at once.
                    DWORD announced = 0;
                    size = sizeof(announced);
                    if (WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                                            WINHTTP_HEADER_NAME_BY_INDEX, &announced, &size,
                                            WINHTTP_NO_HEADER_INDEX) &&
                        announced <= maximumBody)
                        GrowFor(output, entrySize + announced, bound);
                    unsigned char buffer[kReadSize];
                    context.bytesRead = 0;
                    m_highestPercentageSent = 0;
                    bool failed = false;
                    while (!failed && !context.endOfData) {
                        if (m_stopEvent != nullptr && WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0) {
                            failed = true;
                            break;
                        }
                        ResetEvent(context.readCompleteEvent);
                        ResetEvent(context.errorEvent);
                        std::memset(buffer, 0, sizeof(buffer));
                        if (!WinHttpReadData(request, buffer, kReadSize, nullptr)) KQ_HTTP_FAIL(u"reading the body");
                        if (!BlockOnEvent(context.readCompleteEvent, context.errorEvent)) {
                            failed = true;
                            break;
                        }
                        if (context.bytesRead > 0) {
                            GrowFor(output, output.size() + context.bytesRead, bound);
                            output.appendLpbyte(buffer, context.bytesRead);
                            context.bytesRead = 0;
                        }
                        if (output.size() - entrySize > maximumBody) {
                            failed = true;
                            break;
                        }
                        if (m_progressWindow != nullptr && m_expectedLength > 0) {
                            int percentage = static_cast<int>(
                                static_cast<unsigned long long>(output.size() - entrySize) * 100 / m_expectedLength);
                            if (percentage > m_highestPercentageSent) {
                                m_highestPercentageSent = percentage;
                                SendMessageW(m_progressWindow, kProgressMessage, static_cast<WPARAM>(percentage), 1);
                            }
                        }
                        if (context.error != 0) failed = true;
                    }
                    ok = !failed;
                }
            }
        }
    } catch (const std::exception&) {
        ok = false;
    }

    CloseInternetHandleSafely(request, &context, kCloseWaitMs, u"request");
    CloseInternetHandleSafely(connection, &context, kCloseWaitMs, u"connection");
    CloseInternetHandleSafely(session, &context, kCloseWaitMs, u"session");
    HANDLE events[] = {context.sendCompleteEvent, context.headersAvailableEvent, context.readCompleteEvent,
                       context.handleClosingEvent, context.errorEvent};
    for (HANDLE event : events)
        if (event != nullptr) CloseHandle(event);
    if (!ok) output.resize(entrySize);
    return ok;
}
#undef KQ_HTTP_FAIL

void ZHttp::Asynch_Http_Callback(HINTERNET handle, DWORD_PTR contextValue, DWORD status, LPVOID information,
                                 DWORD informationLength) {
    WINHTTP_REQUEST_CONTEXT* context = reinterpret_cast<WINHTTP_REQUEST_CONTEXT*>(contextValue);
    if (status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) {
        if (context == nullptr) {
            OwnedCriticalResource owner(m_scZHttpHandleMapResource, __FILE__, __LINE__);
            auto found = m_smapHandleToContextMap.find(handle);
            if (found == m_smapHandleToContextMap.end()) return;
            context = found->second;
        }
        SetEvent(context->handleClosingEvent);
        return;
    }
    if (context == nullptr) return;
    switch (status) {
        case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
            SetEvent(context->sendCompleteEvent);
            break;
        case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
            SetEvent(context->headersAvailableEvent);
            break;
        case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
            context->bytesRead = informationLength;
            if (informationLength == 0) context->endOfData = TRUE;
            SetEvent(context->readCompleteEvent);
            break;
        case WINHTTP_CALLBACK_STATUS_SECURE_FAILURE:
            context->error = information != nullptr ? *static_cast<DWORD*>(information) : 1;
            if (context->error == 0) context->error = 1;
            SetEvent(context->errorEvent);
            break;
        case WINHTTP_CALLBACK_STATUS_CONNECTION_CLOSED:
            SetEvent(context->errorEvent);
            break;
        case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR: {
            const WINHTTP_ASYNC_RESULT* result = static_cast<const WINHTTP_ASYNC_RESULT*>(information);
            context->error = result != nullptr && result->dwError != 0 ? result->dwError : ERROR_WINHTTP_INTERNAL_ERROR;
            DWORD_PTR api = result != nullptr ? result->dwResult : 0;
            if (api == API_SEND_REQUEST) SetEvent(context->sendCompleteEvent);
            else if (api == API_RECEIVE_RESPONSE) SetEvent(context->headersAvailableEvent);
            else if (api == API_READ_DATA) SetEvent(context->readCompleteEvent);
            else SetEvent(context->errorEvent);
            break;
        }
        default:
            break;
    }
}

void ZHttp::AddHandleToMap(HINTERNET handle, WINHTTP_REQUEST_CONTEXT* context) {
    if (handle == nullptr) return;
    OwnedCriticalResource owner(m_scZHttpHandleMapResource, __FILE__, __LINE__);
    m_smapHandleToContextMap.insert(std::make_pair(handle, context));
}

void ZHttp::RemoveHandleFromMap(HINTERNET handle) {
    if (handle == nullptr) return;
    OwnedCriticalResource owner(m_scZHttpHandleMapResource, __FILE__, __LINE__);
    m_smapHandleToContextMap.erase(handle);
}

void ZHttp::CloseInternetHandleSafely(HINTERNET& handle, WINHTTP_REQUEST_CONTEXT* context, DWORD waitMs,
                                      const WCHAR*) {
    if (handle == nullptr) return;
    ResetEvent(context->handleClosingEvent);
    ResetEvent(context->errorEvent);
    WinHttpCloseHandle(handle);
    WaitForSingleObject(context->handleClosingEvent, waitMs);
    RemoveHandleFromMap(handle);
    handle = nullptr;
}
