// WinINet on libcurl. A send runs one whole transfer (on a worker thread of
// the request for asynchronous handles, inline otherwise) and keeps the
// response; reads hand the body out. HANDLE_CLOSING is reported exactly
// once, after every other notification of the handle: by the worker when a
// transfer is still running at the close, else by the closing call.
#include "platform/network/WinInet.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinUser.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"
#include "platform/registry/WinRegistry.h"
#include "platform/system/WinString.h"
#include "platform/src/network/AddressHandles.h"
#include "platform/src/network/CurlLibrary.h"
#include "platform/src/network/HttpAuthorities.h"
#include "platform/src/windows/TemplateBuilder.h"

namespace {

// Tag that InetAs checks before its static cast, so a type derived from InetObject has to pass its
// own value to the base constructor.
enum class InetKind { Root, Connection, Request };

// Common part of what stands behind a handle. The async flag, the context and the callback are set
// by the call that creates the object; children take the first and the last from their parent.
struct InetObject {
    explicit InetObject(InetKind k) : kind(k) {}
    virtual ~InetObject() = default;
    InetKind kind;
    bool async = false;
    DWORD_PTR context = 0;
    // Atomic because InternetSetStatusCallback may swap it while a worker or the creation thread
    // is reading it in InetNotify.
    std::atomic<INTERNET_STATUS_CALLBACK> callback{nullptr};
    // Must be joined before the object is destroyed, since destroying a joinable std::thread ends
    // the process. InetCloseNow does that join.
    std::thread created;  // reports HANDLE_CREATED of an asynchronous handle
};

struct InetRoot : InetObject {
    InetRoot() : InetObject(InetKind::Root) {}
    std::string agent;
    DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG;
    std::string proxy;
};

// Holds its root by shared pointer, so the agent and proxy settings stay readable for a transfer
// even after the root handle has been closed.
struct InetConnection : InetObject {
    InetConnection() : InetObject(InetKind::Connection) {}
    std::shared_ptr<InetRoot> root;
    std::string host;
    INTERNET_PORT port = 0;
    // Milliseconds; InetTransfer turns them into whole seconds. The requests of a connection share
    // this one value, and setting the option on a request handle writes it here too.
    DWORD receiveTimeout = 0;  // 0: none set
};

// Response headers of one request: its own limit, as Windows'.
constexpr size_t kInetMaxHeaderBytes = 64 * 1024;
// What one response body may hold in memory; past it the read fails.
constexpr size_t kInetMaxBodyBytes = 64 * 1024 * 1024;

// State of one request and of its latest response. A new transfer clears the response fields, so
// what an earlier send left unread is gone after the next one starts.
struct InetRequest : InetObject {
    InetRequest() : InetObject(InetKind::Request) {}
    std::shared_ptr<InetConnection> connection;
    std::shared_ptr<InetConnection> ownConnection;  // of InternetOpenUrlW
    std::string verb, path, accept;
    DWORD flags = 0;
    // Filled in by InternetErrorDlg and used by the next transfer. While the user name is empty no
    // proxy credentials are sent.
    std::string proxyUser, proxyPassword;

    // Guards the transfer state below. The libcurl callbacks take it during a transfer, so it must
    // not be held across easy_perform: std::mutex is not recursive and the thread would block on
    // itself.
    std::mutex lock;
    std::thread worker;
    // True from the moment a send is accepted until its transfer has returned. A second send, a
    // header query and a read are refused during that time.
    bool running = false;
    // Set once by InternetCloseHandle and not reset. It makes the body and progress callbacks stop
    // the transfer and blocks further sends.
    bool closing = false;
    bool received = false;     // a whole header block arrived
    bool bodyCut = false;      // the body ended early or overran the limit
    DWORD bodyError = 0;
    DWORD status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // names lower-case
    std::string body;
    // Offset of the first body byte not yet handed out; it stays at or below body.size().
    size_t readPos = 0;
    // Sum over all header lines of a transfer, including those of interim responses, because a new
    // status line does not reset it.
    size_t headerBytes = 0;
    // True between a status line and the blank line that ends its block. Header lines outside a
    // block, such as chunked trailers, are ignored.
    bool inHeaders = false;
};

kqplatform::AddressHandleTable<HINTERNET, InetObject> g_inetHandles;

HINTERNET InetRegister(const std::shared_ptr<InetObject>& object) { return g_inetHandles.Add(object); }

std::shared_ptr<InetObject> InetFind(HINTERNET handle) { return g_inetHandles.Find(handle); }

template <class T>
std::shared_ptr<T> InetAs(HINTERNET handle, InetKind kind) {
    std::shared_ptr<InetObject> object = InetFind(handle);
    if (object == nullptr || object->kind != kind) return nullptr;
    return std::static_pointer_cast<T>(object);
}

// Lets a BOOL function set the error and return in one statement.
BOOL InetFail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Calls the callback on the current thread. A context of 0 silences an object, as in WinINet. The
// information pointer refers to a local of the caller, so it is valid only until the callback
// returns.
void InetNotify(InetObject& object, HINTERNET handle, DWORD status, LPVOID information, DWORD length) {
    // Read once into a local, so that the pointer tested is also the pointer called when another
    // thread swaps it in between.
    INTERNET_STATUS_CALLBACK callback = object.callback.load();
    if (callback != nullptr && callback != INTERNET_INVALID_STATUS_CALLBACK && object.context != 0)
        callback(handle, object.context, status, information, length);
}

void InetReportCreated(const std::shared_ptr<InetObject>& object, HINTERNET handle) {
    if (!object->async) return;
    // The lambda keeps its own shared pointer, so the object outlives the notification. Since it
    // runs on a separate thread, the callback may arrive before or after the creating call has
    // returned the handle.
    object->created = std::thread([object, handle] {
        INTERNET_ASYNC_RESULT result{reinterpret_cast<DWORD_PTR>(handle), 0};
        InetNotify(*object, handle, INTERNET_STATUS_HANDLE_CREATED, &result, sizeof(result));
    });
}

// Converts UTF-16 to UTF-8. A negative length means the text ends at its null; null or empty input
// and a failed conversion give an empty string.
std::string InetUtf8(const WCHAR* text, int length = -1) {
    if (text == nullptr || length == 0 || (length < 0 && *text == 0)) return std::string();
    int needed = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return std::string();
    std::string out(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], needed, nullptr, nullptr);
    // With a negative length the count includes the terminating null, which must not stay inside
    // the string: "ab" needs 3 bytes and is cut to 2. With an explicit length no null is counted.
    if (length < 0) out.resize(static_cast<size_t>(needed - 1));
    return out;
}

std::string InetLower(std::string text) {
    // The cast to unsigned char is required, since std::tolower is undefined for negative values,
    // which bytes above 0x7F have where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// HKLM\Software\Zelor\Platform\WinInet values.
DWORD InetMachineDword(const WCHAR* name, DWORD fallback) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\WinInet", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return fallback;
    DWORD value = 0, type = 0, size = sizeof(value);
    LONG status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A missing value, one of another type or one too large for a DWORD counts as not set, so a
    // damaged entry acts like the default.
    return status == ERROR_SUCCESS && type == REG_DWORD ? value : fallback;
}

// Creates the key when it does not exist yet. False means that the key could not be opened for
// writing or the value not stored; callers report this as access denied.
bool InetSetMachineDword(const WCHAR* name, DWORD value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\WinInet", 0, nullptr, 0, KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG status = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// Without a stored value the machine counts as connected, and below, the user as not offline.
bool InetConnected() { return InetMachineDword(u"Connected", 1) != 0; }
bool InetOfflineByUser() { return InetMachineDword(u"OfflineByUser", 0) != 0; }

// The user's Internet Settings proxy, "" for none.
std::string InetPreconfiguredProxy() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return std::string();
    DWORD enabled = 0, type = 0, size = sizeof(enabled);
    std::string proxy;
    if (RegQueryValueExW(key, u"ProxyEnable", nullptr, &type, reinterpret_cast<BYTE*>(&enabled), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD && enabled != 0) {
        // First call asks only for the size in bytes, the second fetches the text. The test for at
        // least one WCHAR skips a value with no data.
        size = 0;
        if (RegQueryValueExW(key, u"ProxyServer", nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
            size >= sizeof(WCHAR)) {
            // Registry strings need not be stored with a terminator, so one extra zero element
            // guarantees that InetUtf8 finds an end.
            std::vector<WCHAR> data(size / sizeof(WCHAR) + 1, 0);
            if (RegQueryValueExW(key, u"ProxyServer", nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
                ERROR_SUCCESS)
                proxy = InetUtf8(data.data());
        }
    }
    RegCloseKey(key);
    return proxy;
}

// "host:port", or "http=host:port;https=host:port": the entry for the scheme.
std::string InetProxyFor(const std::string& list, bool secure) {
    std::string chosen;
    std::stringstream entries(list);
    for (std::string entry; std::getline(entries, entry, ';');) {
        // For an entry of blanks alone the search gives npos and the whole entry is erased, which
        // the next line then skips.
        entry.erase(0, entry.find_first_not_of(' '));
        if (entry.empty()) continue;
        size_t equals = entry.find('=');
        if (equals == std::string::npos) {
            if (chosen.empty()) chosen = entry;
        } else if (entry.substr(0, equals) == (secure ? "https" : "http")) {
            return entry.substr(equals + 1);
        }
    }
    return chosen;
}

// The address the machine's hosts file gives the name; empty when none.
std::string InetHostsFileAddress(const std::string& host) {
    WCHAR system[MAX_PATH];
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    // On success the result is the length without the terminator; if the buffer is too small it is
    // the size needed, so a value of MAX_PATH or more means that nothing usable was written.
    if (length == 0 || length >= MAX_PATH) return std::string();
    std::u16string windowsPath = std::u16string(system, length) + u"\\drivers\\etc\\hosts";
    std::string path;
    if (!PlatformWindowsPathToLinux(windowsPath.c_str(), path)) return std::string();
    // If the file cannot be opened the loop below reads no line and the result is empty, which
    // leaves the lookup to libcurl.
    std::ifstream in(path);
    const std::string wanted = InetLower(host);
    for (std::string line; std::getline(in, line);) {
        size_t hash = line.find('#');
        // Cuts the comment off first, so that a name mentioned only in a comment does not match.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string address, name;
        if (!(words >> address)) continue;
        while (words >> name)
            if (InetLower(name) == wanted) return address;
    }
    return std::string();
}

// Percent-encodes spaces, control bytes and everything from 0x7F up, and makes sure the path
// starts with a slash. "a b" becomes "/a%20b". A "%" is passed through, so a path that is already
// escaped is not escaped twice.
std::string InetEscapePath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    if (path.empty() || path[0] != '/') out += '/';
    // The unsigned type matters: with a signed char, UTF-8 bytes would be negative, fail the range
    // test and index hex out of bounds.
    for (unsigned char c : path) {
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Maps the result of a transfer that brought no complete header block. Codes without a case become
// "connection aborted", among them the write error libcurl reports when InetOnHeader refuses a
// header block that is too large.
DWORD InetErrorOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
        case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
        case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
        case CURLE_PEER_FAILED_VERIFICATION: return ERROR_INTERNET_INVALID_CA;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE: return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
        case CURLE_ABORTED_BY_CALLBACK: return ERROR_INTERNET_OPERATION_CANCELLED;
        case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
        case CURLE_RECV_ERROR: return ERROR_INTERNET_CONNECTION_RESET;
        case CURLE_GOT_NOTHING:
        case CURLE_WEIRD_SERVER_REPLY: return ERROR_HTTP_INVALID_SERVER_RESPONSE;
        default: return ERROR_INTERNET_CONNECTION_ABORTED;
    }
}

// libcurl calls this once for each complete header line, including the status line and the blank
// line at the end of a block. Any return value other than the byte count aborts the transfer.
size_t InetOnHeader(char* data, size_t size, size_t count, void* user) {
    InetRequest* self = static_cast<InetRequest*>(user);
    const size_t bytes = size * count;
    std::string line(data, bytes);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    std::lock_guard<std::mutex> guard(self->lock);
    self->headerBytes += bytes;
    if (self->headerBytes > kInetMaxHeaderBytes) return 0;
    if (line.compare(0, 5, "HTTP/") == 0) {
        size_t space = line.find(' ');
        // Takes the number after the first blank: "HTTP/1.1 407 Denied" gives 407. A status line
        // without a blank gives 0, which never counts as received.
        self->status = space == std::string::npos ? 0 : static_cast<DWORD>(std::strtoul(line.c_str() + space + 1, nullptr, 10));
        // One transfer can bring several blocks, for instance a 100 before the real answer.
        // Dropping the earlier headers here leaves those of the last block.
        self->headers.clear();
        self->received = false;
        self->inHeaders = true;
    } else if (line.empty()) {
        // Statuses below 200 are interim, so their blank line does not mark the response as
        // received; the next status line starts over.
        if (self->inHeaders && self->status >= 200) self->received = true;
        self->inHeaders = false;
    } else if (self->inHeaders) {
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            size_t start = line.find_first_not_of(" \t", colon + 1);
            // Names are stored in lower case because InetHeaderValue compares them exactly. A
            // header without a value is kept with an empty one, so it still counts as found.
            self->headers.emplace_back(InetLower(line.substr(0, colon)),
                                       start == std::string::npos ? std::string() : line.substr(start));
        }
    }
    return bytes;
}

// Collects the body in memory. Returning 0 for a non-empty piece makes libcurl stop with a write
// error; InetTransfer then marks the body as cut, or reports the cancellation when the request is
// closing.
size_t InetOnBody(char* data, size_t size, size_t count, void* user) {
    InetRequest* self = static_cast<InetRequest*>(user);
    std::lock_guard<std::mutex> guard(self->lock);
    if (self->closing || self->body.size() + size * count > kInetMaxBodyBytes) return 0;
    self->body.append(data, size * count);
    return size * count;
}

// libcurl calls this regularly even while no data arrives, so a close also ends a transfer that is
// waiting for the server. A result other than 0 aborts it.
int InetOnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    InetRequest* self = static_cast<InetRequest*>(user);
    std::lock_guard<std::mutex> guard(self->lock);
    return self->closing ? 1 : 0;
}

// One transfer; 0, or the error of a transfer that gave no response.
DWORD InetTransfer(InetRequest& request, const std::string& extraHeaders, const std::string& payload) {
    const kqcurl::Entries* curl = kqcurl::Load();
    if (curl == nullptr) return ERROR_INTERNET_INTERNAL_ERROR;
    const InetConnection& connection = *request.connection;
    const bool secure = (request.flags & INTERNET_FLAG_SECURE) != 0;
    std::string host = connection.host;
    const bool literal6 = host.find(':') != std::string::npos;
    const std::string urlHost = literal6 ? "[" + host + "]" : host;
    const std::string url = std::string(secure ? "https://" : "http://") + urlHost + ":" +
                            std::to_string(connection.port) + InetEscapePath(request.path);
    CURL* easy = curl->easy_init();
    if (easy == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
    curl_slist* headerList = nullptr;
    curl_slist* resolve = nullptr;
    std::stringstream lines(extraHeaders);
    // Splits the caller's header text at line feeds. Trailing CR and empty lines are dropped,
    // because libcurl adds the line ends itself.
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (!line.empty()) headerList = curl->slist_append(headerList, line.c_str());
    }
    if (!request.accept.empty()) headerList = curl->slist_append(headerList, ("Accept: " + request.accept).c_str());
    if ((request.flags & INTERNET_FLAG_PRAGMA_NOCACHE) != 0) headerList = curl->slist_append(headerList, "Pragma: no-cache");
    // A header name with nothing after the colon tells libcurl to leave that header out, so a
    // larger POST does not first wait for a "100 Continue".
    headerList = curl->slist_append(headerList, "Expect:");
    const std::string hostsAddress = literal6 ? std::string() : InetHostsFileAddress(host);
    if (!hostsAddress.empty()) {
        // CURLOPT_RESOLVE takes "host:port:address" and applies to that port alone, hence the port
        // of this connection in the entry. The URL keeps the name, so the Host header and the
        // certificate check still use it.
        const std::string entry = host + ":" + std::to_string(connection.port) + ":" + hostsAddress;
        resolve = curl->slist_append(resolve, entry.c_str());
        curl->easy_setopt(easy, CURLOPT_RESOLVE, resolve);
    }
    std::string proxy;
    if (connection.root->accessType == INTERNET_OPEN_TYPE_PRECONFIG) proxy = InetProxyFor(InetPreconfiguredProxy(), secure);
    else if (connection.root->accessType == INTERNET_OPEN_TYPE_PROXY) proxy = InetProxyFor(connection.root->proxy, secure);
    const std::string caFile = kqplatform::ExtraCaFile();
    curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Transfers run on several threads, and libcurl must not use signals for its timeouts there.
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed; a 302 reaches the caller as the status of the response.
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl->easy_setopt(easy, CURLOPT_USERAGENT, connection.root->agent.c_str());
    // Set even when empty: an empty string makes libcurl connect directly, while leaving the
    // option out would let proxy environment variables decide.
    curl->easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
    if (!request.proxyUser.empty()) {
        curl->easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl->easy_setopt(easy, CURLOPT_PROXYUSERNAME, request.proxyUser.c_str());
        curl->easy_setopt(easy, CURLOPT_PROXYPASSWORD, request.proxyPassword.c_str());
    }
    curl->easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    if (request.verb == "POST") {
        curl->easy_setopt(easy, CURLOPT_POST, 1L);
        curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(payload.size()));
        // libcurl does not copy this buffer, so the payload must live until easy_perform returns.
        // The size is set explicitly because the data may contain null bytes.
        curl->easy_setopt(easy, CURLOPT_POSTFIELDS, payload.data());
    } else if (request.verb == "GET" || request.verb.empty()) {
        curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl->easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
    }
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 60000L);
    if (connection.receiveTimeout != 0) {
        curl->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // The receive timeout is applied as a stall limit: the transfer fails after this many
        // seconds below one byte per second. 30000 ms gives 30, and 500 ms is raised from 0 to 1,
        // since 0 would switch the limit off.
        curl->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max<DWORD>(1, connection.receiveTimeout / 1000)));
    }
    curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &InetOnHeader);
    curl->easy_setopt(easy, CURLOPT_HEADERDATA, &request);
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &InetOnBody);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, &request);
    curl->easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &InetOnProgress);
    curl->easy_setopt(easy, CURLOPT_XFERINFODATA, &request);
    // The progress callback is called only when this option is 0; without it a close could not
    // interrupt a silent transfer.
    curl->easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) {
        curl->easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &kqplatform::AddExtraAuthorities);
        // Only the pointer is stored, so caFile has to stay alive until the transfer is over.
        curl->easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &caFile);
    }
    {
        // Clears the previous response just before the transfer. The lock is released again at the
        // end of this block because the callbacks need it.
        std::lock_guard<std::mutex> guard(request.lock);
        request.received = false;
        request.bodyCut = false;
        request.bodyError = 0;
        request.status = 0;
        request.headers.clear();
        request.body.clear();
        request.readPos = 0;
        request.headerBytes = 0;
    }
    const CURLcode outcome = curl->easy_perform(easy);
    // The handle goes first: it still refers to both lists, which libcurl requires to stay valid
    // for as long as the handle may use them.
    curl->easy_cleanup(easy);
    curl->slist_free_all(headerList);
    curl->slist_free_all(resolve);
    std::lock_guard<std::mutex> guard(request.lock);
    // Tested before the outcome, so that a closed request ends as cancelled whatever libcurl
    // reported.
    if (request.closing) return ERROR_INTERNET_OPERATION_CANCELLED;
    // Without a complete header block the send itself fails. A transfer that libcurl calls
    // successful but that brought no such block counts as an invalid server response.
    if (!request.received) return outcome == CURLE_OK ? ERROR_HTTP_INVALID_SERVER_RESPONSE : InetErrorOf(outcome);
    if (outcome != CURLE_OK) {
        // Headers did arrive, so the send succeeds and the caller can query the status. The
        // failure is kept for InternetReadFile, which reports it after the bytes that came
        // through.
        request.bodyCut = true;
        request.bodyError = outcome == CURLE_OPERATION_TIMEDOUT ? ERROR_INTERNET_TIMEOUT : ERROR_INTERNET_CONNECTION_RESET;
    }
    return 0;
}

// Reports HANDLE_CLOSING of a request whose worker has ended or never ran.
void InetCloseNow(const std::shared_ptr<InetObject>& object, HINTERNET handle) {
    // Waits for the creation notice, so that HANDLE_CREATED cannot arrive after HANDLE_CLOSING.
    if (object->created.joinable()) object->created.join();
    HINTERNET value = handle;
    InetNotify(*object, handle, INTERNET_STATUS_HANDLE_CLOSING, &value, sizeof(value));
}

// The name must be given in lower case. If a header occurs more than once the first one is
// returned; the found flag tells an empty value from a missing header.
std::string InetHeaderValue(const InetRequest& request, const std::string& name, bool& found) {
    for (const auto& header : request.headers) {
        if (header.first == name) {
            found = true;
            return header.second;
        }
    }
    found = false;
    return std::string();
}

constexpr WORD kProxyUserEdit = 1001;
constexpr WORD kProxyPasswordEdit = 1002;

struct ProxyLogon {
    std::u16string user, password;
};

INT_PTR CALLBACK ProxyLogonProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Keeps the address of the caller's ProxyLogon with the dialog for the OK branch. The
        // structure lives on the stack of InternetErrorDlg, which stays there until the modal
        // dialog ends.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const WORD id = LOWORD(wParam);
    if (id == IDOK) {
        auto* logon = reinterpret_cast<ProxyLogon*>(GetWindowLongPtrW(dialog, DWLP_USER));
        WCHAR text[256] = {};
        GetDlgItemTextW(dialog, kProxyUserEdit, text, 256);
        logon->user = text;
        GetDlgItemTextW(dialog, kProxyPasswordEdit, text, 256);
        logon->password = text;
        // Wipes the password from the stack; a plain memset just before the buffer goes out of use
        // could be optimised away.
        explicit_bzero(text, sizeof(text));
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

// Asks for proxy credentials after a 407 answer and stores them in the request. It sends nothing
// itself: ERROR_INTERNET_FORCE_RETRY tells the caller to send again. For any other status, or with
// no response yet, it returns ERROR_SUCCESS without showing a dialog.
DWORD InternetErrorDlg(HWND parent, HINTERNET handle, DWORD, DWORD, LPVOID*) {
    auto request = InetAs<InetRequest>(handle, InetKind::Request);
    if (request == nullptr) return ERROR_INVALID_HANDLE;
    {
        // Held for this test only, so that the lock is free while the modal dialog waits for the
        // user.
        std::lock_guard<std::mutex> guard(request->lock);
        if (!request->received || request->status != 407) return ERROR_SUCCESS;
    }
    kqplatform::TemplateBuilder built(DS_MODALFRAME | DS_CENTER | DS_3DLOOK | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                      220, 104, u"Enter Network Password");
    built.Add(SS_LEFT, 8, 8, 204, 18, 0xFFFF, 0x82, u"The proxy server needs a user name and password.");
    built.Add(SS_LEFT, 8, 32, 60, 8, 0xFFFF, 0x82, u"&User name:");
    built.Add(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 72, 30, 140, 12, kProxyUserEdit, 0x81, u"");
    built.Add(SS_LEFT, 8, 50, 60, 8, 0xFFFF, 0x82, u"&Password:");
    built.Add(ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP, 72, 48, 140, 12, kProxyPasswordEdit, 0x81, u"");
    built.Add(BS_DEFPUSHBUTTON | WS_TABSTOP, 106, 80, 50, 14, IDOK, 0x80, u"OK");
    built.Add(BS_PUSHBUTTON | WS_TABSTOP, 162, 80, 50, 14, IDCANCEL, 0x80, u"Cancel");
    ProxyLogon logon;
    const INT_PTR answer =
        DialogBoxIndirectParamW(nullptr, built.Get(), parent, ProxyLogonProc, reinterpret_cast<LPARAM>(&logon));
    // Covers both the Cancel button and a dialog that could not be created; credentials stored
    // earlier stay as they were.
    if (answer != IDOK) return ERROR_CANCELLED;
    std::lock_guard<std::mutex> guard(request->lock);
    request->proxyUser = InetUtf8(logon.user.c_str());
    request->proxyPassword = InetUtf8(logon.password.c_str());
    // Clears the UTF-16 copy of the password. The size is in bytes, two for each character, and
    // the test avoids indexing an empty string.
    if (!logon.password.empty()) explicit_bzero(&logon.password[0], logon.password.size() * sizeof(WCHAR));
    return ERROR_INTERNET_FORCE_RETRY;
}

DWORD InternetAttemptConnect(DWORD) { return InetConnected() ? ERROR_SUCCESS : ERROR_INTERNET_DISCONNECTED; }

// The flags are filled in whatever the result. The result is TRUE only when the machine is
// connected and the user has not chosen to work offline, so a connected machine set offline
// reports both LAN and OFFLINE but returns FALSE.
BOOL InternetGetConnectedState(LPDWORD flags, DWORD) {
    const bool connected = InetConnected();
    const bool offline = InetOfflineByUser();
    DWORD state = INTERNET_CONNECTION_CONFIGURED;
    if (connected) state |= INTERNET_CONNECTION_LAN;
    if (offline) state |= INTERNET_CONNECTION_OFFLINE;
    if (flags != nullptr) *flags = state;
    SetLastError(ERROR_SUCCESS);
    return connected && !offline ? TRUE : FALSE;
}

// Ends offline mode first and then checks the connection. The cleared setting therefore remains
// even when the call fails because the machine is not connected.
BOOL InternetGoOnline(LPCWSTR, HWND, DWORD) {
    if (!InetSetMachineDword(u"OfflineByUser", 0)) return InetFail(ERROR_ACCESS_DENIED);
    return InetConnected() ? TRUE : InetFail(ERROR_INTERNET_DISCONNECTED);
}

HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR, DWORD flags) {
    if (accessType != INTERNET_OPEN_TYPE_PRECONFIG && accessType != INTERNET_OPEN_TYPE_DIRECT &&
        accessType != INTERNET_OPEN_TYPE_PROXY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Loading libcurl here lets a missing library show up when the session is opened and not first
    // at a send.
    if (kqcurl::Load() == nullptr) {
        SetLastError(ERROR_INTERNET_INTERNAL_ERROR);
        return nullptr;
    }
    auto root = std::make_shared<InetRoot>();
    root->agent = InetUtf8(agent);
    root->accessType = accessType;
    root->proxy = InetUtf8(proxy);
    root->async = (flags & INTERNET_FLAG_ASYNC) != 0;
    SetLastError(ERROR_SUCCESS);
    return InetRegister(root);
}

INTERNET_STATUS_CALLBACK InternetSetStatusCallback(HINTERNET handle, INTERNET_STATUS_CALLBACK callback) {
    std::shared_ptr<InetObject> object = InetFind(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INTERNET_INVALID_STATUS_CALLBACK;
    }
    // Swaps in one step and returns the previous callback. Connections and requests that already
    // exist keep the one they copied when they were created.
    return object->callback.exchange(callback);
}

HINTERNET InternetConnectW(HINTERNET rootHandle, LPCWSTR serverName, INTERNET_PORT serverPort, LPCWSTR, LPCWSTR,
                           DWORD service, DWORD, DWORD_PTR context) {
    auto root = InetAs<InetRoot>(rootHandle, InetKind::Root);
    if (root == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (service != INTERNET_SERVICE_HTTP || serverName == nullptr || *serverName == 0) {
        // A service other than HTTP is a bad parameter; for HTTP, what remains is a missing or
        // empty server name.
        SetLastError(service != INTERNET_SERVICE_HTTP ? ERROR_INVALID_PARAMETER : ERROR_INTERNET_INVALID_URL);
        return nullptr;
    }
    auto connection = std::make_shared<InetConnection>();
    connection->root = root;
    connection->host = InetUtf8(serverName);
    // Port 0 stands for the default HTTP port.
    connection->port = serverPort != 0 ? serverPort : INTERNET_DEFAULT_HTTP_PORT;
    connection->async = root->async;
    connection->context = context;
    connection->callback.store(root->callback.load());
    HINTERNET handle = InetRegister(connection);
    // Comes after registration because the notice carries the handle value.
    InetReportCreated(connection, handle);
    SetLastError(ERROR_SUCCESS);
    return handle;
}

HINTERNET HttpOpenRequestW(HINTERNET connectionHandle, LPCWSTR verb, LPCWSTR objectName, LPCWSTR, LPCWSTR,
                           LPCWSTR* acceptTypes, DWORD flags, DWORD_PTR context) {
    auto connection = InetAs<InetConnection>(connectionHandle, InetKind::Connection);
    if (connection == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto request = std::make_shared<InetRequest>();
    request->connection = connection;
    request->verb = verb == nullptr || *verb == 0 ? std::string("GET") : InetUtf8(verb);
    request->path = objectName == nullptr || *objectName == 0 ? std::string("/") : InetUtf8(objectName);
    request->flags = flags;
    if (acceptTypes != nullptr) {
        // The array ends with a null pointer. Its entries are joined into one Accept value:
        // "text/html" and "image/png" become "text/html, image/png".
        for (LPCWSTR* type = acceptTypes; *type != nullptr; ++type) {
            if (!request->accept.empty()) request->accept += ", ";
            request->accept += InetUtf8(*type);
        }
    }
    request->async = connection->async;
    request->context = context;
    request->callback.store(connection->callback.load());
    HINTERNET handle = InetRegister(request);
    InetReportCreated(request, handle);
    SetLastError(ERROR_SUCCESS);
    return handle;
}

// A synchronous send returns the result of the transfer. An asynchronous one that was started
// returns FALSE with ERROR_IO_PENDING, and its result comes with REQUEST_COMPLETE. An HTTP error
// status such as 404 is still a successful send.
BOOL HttpSendRequestW(HINTERNET handle, LPCWSTR headers, DWORD headersLength, LPVOID optional, DWORD optionalLength) {
    auto request = InetAs<InetRequest>(handle, InetKind::Request);
    if (request == nullptr) return InetFail(ERROR_INVALID_HANDLE);
    std::string extra;
    if (headers != nullptr)
        extra = headersLength == static_cast<DWORD>(-1) ? InetUtf8(headers) : InetUtf8(headers, static_cast<int>(headersLength));
    std::string payload;
    // Copied because an asynchronous transfer may still be reading it after the caller's buffer is
    // gone.
    if (optional != nullptr && optionalLength > 0) payload.assign(static_cast<const char*>(optional), optionalLength);
    {
        std::lock_guard<std::mutex> guard(request->lock);
        // Test and set happen under one lock, so of two simultaneous sends only one gets through.
        if (request->running || request->closing) return InetFail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        request->running = true;
    }
    if (!request->async) {
        const DWORD error = InetTransfer(*request, extra, payload);
        std::lock_guard<std::mutex> guard(request->lock);
        request->running = false;
        if (error != 0) return InetFail(error);
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    // Assigning to a joinable std::thread ends the process, so the old thread has to be joined or
    // detached first. The join can wait for the previous completion callback to return, so a
    // caller should not hold a lock which that callback needs. A thread cannot join itself, hence
    // the detach in the other case.
    if (request->worker.joinable() && request->worker.get_id() != std::this_thread::get_id())
        request->worker.join();  // a previous send, finished
    else if (request->worker.joinable())
        request->worker.detach();  // sent again from its own completion
    // The lambda holds the request by shared pointer and the texts by value, so the transfer can
    // go on after the handle has been closed and this call has returned.
    request->worker = std::thread([request, handle, extra, payload] {
        const DWORD error = InetTransfer(*request, extra, payload);
        // Done before the completion is reported, so that its callback may
        // send again; a close from then on joins this thread.
        bool closed;
        {
            std::lock_guard<std::mutex> guard(request->lock);
            request->running = false;
            closed = request->closing;
        }
        // The closing call saw a running transfer and left the report to this thread. The transfer
        // then gets no REQUEST_COMPLETE, only HANDLE_CLOSING.
        if (closed) {
            InetCloseNow(request, handle);
        } else {
            INTERNET_ASYNC_RESULT result{error == 0 ? static_cast<DWORD_PTR>(TRUE) : 0, error};
            InetNotify(*request, handle, INTERNET_STATUS_REQUEST_COMPLETE, &result, sizeof(result));
        }
        kqcurl::StopThreadTls();
    });
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

// Answers for the status code and the content length only; other queries are refused as invalid
// parameters. The value is first built as text and then returned as a number or as a UTF-16
// string, depending on the flag.
BOOL HttpQueryInfoW(HINTERNET handle, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength, LPDWORD) {
    auto request = InetAs<InetRequest>(handle, InetKind::Request);
    if (request == nullptr) return InetFail(ERROR_INVALID_HANDLE);
    if (bufferLength == nullptr) return InetFail(ERROR_INVALID_PARAMETER);
    std::string value;
    {
        std::lock_guard<std::mutex> guard(request->lock);
        if (!request->received || request->running) return InetFail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        // The low 16 bits select the attribute, the high bits carry modifiers such as
        // HTTP_QUERY_FLAG_NUMBER.
        switch (infoLevel & 0xFFFF) {
            case HTTP_QUERY_STATUS_CODE: value = std::to_string(request->status); break;
            case HTTP_QUERY_CONTENT_LENGTH: {
                bool found = false;
                value = InetHeaderValue(*request, "content-length", found);
                if (!found) return InetFail(ERROR_HTTP_HEADER_NOT_FOUND);
                break;
            }
            default: return InetFail(ERROR_INVALID_PARAMETER);
        }
    }
    if ((infoLevel & HTTP_QUERY_FLAG_NUMBER) != 0) {
        char* end = nullptr;
        const unsigned long long number = std::strtoull(value.c_str(), &end, 10);
        // The whole text has to be a number that fits a DWORD. "12a", an empty value and a length
        // of 4294967296 are refused, not cut down.
        if (value.empty() || end == value.c_str() || *end != 0 || number > 0xFFFFFFFFull)
            return InetFail(ERROR_HTTP_INVALID_SERVER_RESPONSE);
        if (*bufferLength < sizeof(DWORD) || buffer == nullptr) {
            *bufferLength = sizeof(DWORD);
            return InetFail(ERROR_INSUFFICIENT_BUFFER);
        }
        *static_cast<DWORD*>(buffer) = static_cast<DWORD>(number);
        *bufferLength = sizeof(DWORD);
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    // The sizes are in bytes. For "200" a buffer of 8 is needed, and that is what a failed call
    // reports; a successful one reports 6, without the terminator.
    const DWORD needed = static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR));
    if (buffer == nullptr || *bufferLength < needed) {
        *bufferLength = needed;
        return InetFail(ERROR_INSUFFICIENT_BUFFER);
    }
    WCHAR* out = static_cast<WCHAR*>(buffer);
    for (size_t i = 0; i < value.size(); ++i) out[i] = static_cast<unsigned char>(value[i]);
    out[value.size()] = 0;
    *bufferLength = needed - sizeof(WCHAR);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// Copies out of the body already in memory, so it does not wait for the network. With 10 bytes and
// readPos at 8, a request for 4 returns 2; the next returns TRUE with 0 bytes, which marks the
// end.
BOOL InternetReadFile(HINTERNET handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead) {
    auto request = InetAs<InetRequest>(handle, InetKind::Request);
    if (request == nullptr) return InetFail(ERROR_INVALID_HANDLE);
    if (bytesRead == nullptr || (buffer == nullptr && bytesToRead > 0)) return InetFail(ERROR_INVALID_PARAMETER);
    *bytesRead = 0;
    std::lock_guard<std::mutex> guard(request->lock);
    if (!request->received || request->running) return InetFail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    const size_t left = request->body.size() - request->readPos;
    const DWORD count = static_cast<DWORD>(std::min<size_t>(left, bytesToRead));
    // The error of a cut body is held back until every byte that arrived has been read. A read of
    // 0 bytes does not trigger it.
    if (count == 0 && left == 0 && request->bodyCut && bytesToRead > 0) {
        // The error is delivered once; a read after that returns TRUE with 0 bytes.
        request->bodyCut = false;
        return InetFail(request->bodyError);
    }
    // The buffer may be null when 0 bytes are requested, and memcpy must not be given a null
    // pointer even for length 0.
    if (count > 0) std::memcpy(buffer, request->body.data() + request->readPos, count);
    request->readPos += count;
    *bytesRead = count;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// Opens, sends and registers in one call. The transfer runs inline even under an asynchronous
// root, because the request's async flag stays false, and the handle exists only if the transfer
// brought a response.
HINTERNET InternetOpenUrlW(HINTERNET rootHandle, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR context) {
    auto root = InetAs<InetRoot>(rootHandle, InetKind::Root);
    if (root == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (url == nullptr) {
        SetLastError(ERROR_INTERNET_INVALID_URL);
        return nullptr;
    }
    const size_t length = std::char_traits<char16_t>::length(url);
    // No part of the URL can be longer than the URL, so with room for the terminator these buffers
    // are large enough for the split below.
    std::vector<WCHAR> host(length + 1), path(length + 1);
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = host.data();
    parts.dwHostNameLength = static_cast<DWORD>(host.size());
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(path.size());
    // The extra info fields stay zero, which makes InternetCrackUrlW leave the query in the path,
    // where the server needs it. On failure the error is already set.
    if (!InternetCrackUrlW(url, 0, 0, &parts)) return nullptr;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
        SetLastError(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
        return nullptr;
    }
    auto connection = std::make_shared<InetConnection>();
    connection->root = root;
    connection->host = InetUtf8(host.data());
    connection->port = parts.nPort;
    auto request = std::make_shared<InetRequest>();
    request->connection = connection;
    request->ownConnection = connection;
    request->verb = "GET";
    request->path = InetUtf8(path.data());
    // The scheme switches TLS on even when the caller did not pass INTERNET_FLAG_SECURE.
    request->flags = flags | (parts.nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0);
    request->context = context;
    request->callback.store(root->callback.load());
    std::string extra;
    if (headers != nullptr)
        extra = headersLength == static_cast<DWORD>(-1) || headersLength == 0 ? InetUtf8(headers)
                                                                               : InetUtf8(headers, static_cast<int>(headersLength));
    const DWORD error = InetTransfer(*request, extra, std::string());
    if (error != 0) {
        SetLastError(error);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return InetRegister(request);
}

// Closes any kind of handle. For a request it first decides, under the lock, which thread reports
// HANDLE_CLOSING; the other kinds have no worker and are reported here.
BOOL InternetCloseHandle(HINTERNET handle) {
    std::shared_ptr<InetObject> object = g_inetHandles.Take(handle);
    if (object == nullptr) return InetFail(ERROR_INVALID_HANDLE);
    if (object->kind == InetKind::Request) {
        auto request = std::static_pointer_cast<InetRequest>(object);
        bool workerReports;
        {
            std::lock_guard<std::mutex> guard(request->lock);
            // Set under the same lock under which the worker clears running. Either the worker
            // still sees the flag and reports, or it has finished and this call reports, so the
            // notice is not sent twice.
            request->closing = true;
            workerReports = request->running && request->async;
        }
        if (workerReports) {
            // The worker ends the transfer at its next progress call and
            // reports the closing itself.
            request->worker.detach();
            SetLastError(ERROR_SUCCESS);
            return TRUE;
        }
        // Reached when no transfer is running. The join waits for a completion callback still in
        // progress, so HANDLE_CLOSING follows it.
        if (request->worker.joinable()) {
            // Closed from its own completion: the thread ends by itself.
            if (request->worker.get_id() == std::this_thread::get_id()) request->worker.detach();
            else request->worker.join();
        }
    }
    InetCloseNow(object, handle);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// With a null handle it changes the machine-wide offline setting; with a connection or request
// handle it sets the receive timeout. Root handles are refused for the timeout.
BOOL InternetSetOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD bufferLength) {
    if (handle == nullptr) {
        if (option != INTERNET_OPTION_CONNECTED_STATE) return InetFail(ERROR_INTERNET_INVALID_OPTION);
        if (buffer == nullptr || bufferLength < sizeof(INTERNET_CONNECTED_INFO)) return InetFail(ERROR_INVALID_PARAMETER);
        const auto* info = static_cast<const INTERNET_CONNECTED_INFO*>(buffer);
        bool ok = true;
        // The connected bit is tested first and wins if both are given. With neither of them the
        // call fails and nothing is stored.
        if ((info->dwConnectedState & INTERNET_STATE_CONNECTED) != 0) ok = InetSetMachineDword(u"OfflineByUser", 0);
        else if ((info->dwConnectedState & INTERNET_STATE_DISCONNECTED_BY_USER) != 0)
            ok = InetSetMachineDword(u"OfflineByUser", 1);
        else return InetFail(ERROR_INVALID_PARAMETER);
        if (!ok) return InetFail(ERROR_ACCESS_DENIED);
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    std::shared_ptr<InetObject> object = InetFind(handle);
    if (object == nullptr) return InetFail(ERROR_INVALID_HANDLE);
    if (option != INTERNET_OPTION_RECEIVE_TIMEOUT) return InetFail(ERROR_INTERNET_INVALID_OPTION);
    if (buffer == nullptr || bufferLength < sizeof(DWORD)) return InetFail(ERROR_INVALID_PARAMETER);
    const DWORD value = *static_cast<const DWORD*>(buffer);
    if (object->kind == InetKind::Connection) {
        std::static_pointer_cast<InetConnection>(object)->receiveTimeout = value;
    } else if (object->kind == InetKind::Request) {
        // Stored on the connection, so it also affects the other requests made from it, from their
        // next transfer on.
        std::static_pointer_cast<InetRequest>(object)->connection->receiveTimeout = value;
    } else {
        return InetFail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// Counterpart of InternetSetOptionW with the same two options. A buffer that is missing or too
// small gives ERROR_INSUFFICIENT_BUFFER together with the size needed, so a caller can ask for the
// size first.
BOOL InternetQueryOptionW(HINTERNET handle, DWORD option, LPVOID buffer, LPDWORD bufferLength) {
    if (bufferLength == nullptr) return InetFail(ERROR_INVALID_PARAMETER);
    if (handle == nullptr) {
        if (option != INTERNET_OPTION_CONNECTED_STATE) return InetFail(ERROR_INTERNET_INVALID_OPTION);
        if (buffer == nullptr || *bufferLength < sizeof(INTERNET_CONNECTED_INFO)) {
            *bufferLength = sizeof(INTERNET_CONNECTED_INFO);
            return InetFail(ERROR_INSUFFICIENT_BUFFER);
        }
        auto* info = static_cast<INTERNET_CONNECTED_INFO*>(buffer);
        // The user's offline choice outranks the connection itself: a connected machine set
        // offline reports DISCONNECTED_BY_USER.
        info->dwConnectedState = InetOfflineByUser() ? INTERNET_STATE_DISCONNECTED_BY_USER
                                                     : (InetConnected() ? INTERNET_STATE_CONNECTED : INTERNET_STATE_DISCONNECTED);
        info->dwFlags = 0;
        *bufferLength = sizeof(INTERNET_CONNECTED_INFO);
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    std::shared_ptr<InetObject> object = InetFind(handle);
    if (object == nullptr) return InetFail(ERROR_INVALID_HANDLE);
    if (option != INTERNET_OPTION_RECEIVE_TIMEOUT) return InetFail(ERROR_INTERNET_INVALID_OPTION);
    if (buffer == nullptr || *bufferLength < sizeof(DWORD)) {
        *bufferLength = sizeof(DWORD);
        return InetFail(ERROR_INSUFFICIENT_BUFFER);
    }
    DWORD value = 0;
    if (object->kind == InetKind::Connection) value = std::static_pointer_cast<InetConnection>(object)->receiveTimeout;
    else if (object->kind == InetKind::Request) value = std::static_pointer_cast<InetRequest>(object)->connection->receiveTimeout;
    else return InetFail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    *static_cast<DWORD*>(buffer) = value;
    *bufferLength = sizeof(DWORD);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// Splits a URL into the parts the caller asks for. Nothing is unescaped. The authority is taken
// apart from the outside in: credentials up to the last "@", then the port, then the brackets of
// an IPv6 literal.
BOOL InternetCrackUrlW(LPCWSTR url, DWORD urlLength, DWORD, URL_COMPONENTSW* parts) {
    if (url == nullptr || parts == nullptr || parts->dwStructSize < sizeof(URL_COMPONENTSW))
        return InetFail(ERROR_INVALID_PARAMETER);
    // A length of 0 means that the text ends at its null.
    const std::u16string text = urlLength == 0 ? std::u16string(url) : std::u16string(url, urlLength);
    const size_t schemeEnd = text.find(u"://");
    // Neither a text without "://" nor one that starts with it has a scheme.
    if (schemeEnd == std::u16string::npos || schemeEnd == 0) return InetFail(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    std::u16string scheme = text.substr(0, schemeEnd);
    std::u16string lowerScheme = scheme;
    for (char16_t& c : lowerScheme) if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    INTERNET_SCHEME kind = INTERNET_SCHEME_UNKNOWN;
    INTERNET_PORT defaultPort = 0;
    if (lowerScheme == u"http") { kind = INTERNET_SCHEME_HTTP; defaultPort = INTERNET_DEFAULT_HTTP_PORT; }
    else if (lowerScheme == u"https") { kind = INTERNET_SCHEME_HTTPS; defaultPort = INTERNET_DEFAULT_HTTPS_PORT; }
    else if (lowerScheme == u"ftp") { kind = INTERNET_SCHEME_FTP; defaultPort = 21; }
    else if (lowerScheme == u"file") kind = INTERNET_SCHEME_FILE;
    const size_t authorityStart = schemeEnd + 3;
    size_t authorityEnd = text.find_first_of(u"/?#", authorityStart);
    if (authorityEnd == std::u16string::npos) authorityEnd = text.size();
    std::u16string authority = text.substr(authorityStart, authorityEnd - authorityStart);
    std::u16string user, password;
    // The last "@" ends the credentials, so a password may contain one. The first colon then
    // splits them: "u:p@q@h" gives user "u", password "p@q" and host "h".
    const size_t at = authority.rfind(u'@');
    if (at != std::u16string::npos) {
        std::u16string credentials = authority.substr(0, at);
        authority = authority.substr(at + 1);
        const size_t colon = credentials.find(u':');
        user = credentials.substr(0, colon);
        if (colon != std::u16string::npos) password = credentials.substr(colon + 1);
    }
    std::u16string host = authority;
    INTERNET_PORT port = defaultPort;
    const size_t bracket = authority.find(u']');
    // In an IPv6 literal only a colon after the "]" introduces a port. For "[::1]:8080" the search
    // starts at position 4 and finds the colon at 5.
    const size_t colon = authority.find(u':', bracket == std::u16string::npos ? 0 : bracket);
    if (colon != std::u16string::npos) {
        host = authority.substr(0, colon);
        unsigned long number = 0;
        for (size_t i = colon + 1; i < authority.size(); ++i) {
            if (authority[i] < u'0' || authority[i] > u'9') return InetFail(ERROR_INTERNET_INVALID_URL);
            number = number * 10 + static_cast<unsigned long>(authority[i] - u'0');
            // Checked after each digit, so the number cannot overflow however many digits follow.
            if (number > 65535) return InetFail(ERROR_INTERNET_INVALID_URL);
        }
        if (colon + 1 < authority.size()) port = static_cast<INTERNET_PORT>(number);
    }
    // Removes the brackets, so callers get "::1"; InetTransfer adds them again when it builds its
    // URL.
    if (host.size() > 2 && host.front() == u'[' && host.back() == u']') host = host.substr(1, host.size() - 2);
    if (host.empty() && kind != INTERNET_SCHEME_FILE) return InetFail(ERROR_INTERNET_INVALID_URL);
    std::u16string path = text.substr(authorityEnd), extra;
    // The query and fragment are split off only if the caller asked for extra info; otherwise they
    // remain part of the path.
    if (parts->dwExtraInfoLength != 0 || parts->lpszExtraInfo != nullptr) {
        const size_t query = path.find_first_of(u"?#");
        if (query != std::u16string::npos) {
            extra = path.substr(query);
            path.resize(query);
        }
    }
    // Each part: copied into the caller's buffer, or pointed at in the url
    // when the caller gave a length but no buffer.
    auto give = [&](LPWSTR& buffer, DWORD& length, const std::u16string& value, size_t offset) -> bool {
        if (buffer != nullptr) {
            // The terminator needs room too: "www" does not fit a length of 3, and the length is
            // then set to 4 for the next attempt.
            if (length <= value.size()) {
                length = static_cast<DWORD>(value.size() + 1);
                return false;
            }
            std::copy(value.begin(), value.end(), buffer);
            buffer[value.size()] = 0;
            length = static_cast<DWORD>(value.size());
        } else if (length != 0) {
            buffer = value.empty() ? nullptr : const_cast<LPWSTR>(url) + offset;
            length = static_cast<DWORD>(value.size());
        }
        return true;
    };
    const size_t hostOffset = text.find(host, authorityStart);
    const size_t userOffset = authorityStart;
    const size_t passwordOffset = user.size() + 1 + authorityStart;
    const size_t pathOffset = authorityEnd;
    bool fits = give(parts->lpszScheme, parts->dwSchemeLength, scheme, 0);
    // The call stands before "&& fits" so that it runs even after an earlier part failed. Each
    // buffer that is too small thus gets its needed length in a single call.
    fits = give(parts->lpszHostName, parts->dwHostNameLength, host, hostOffset == std::u16string::npos ? authorityStart : hostOffset) && fits;
    fits = give(parts->lpszUserName, parts->dwUserNameLength, user, userOffset) && fits;
    fits = give(parts->lpszPassword, parts->dwPasswordLength, password, passwordOffset) && fits;
    fits = give(parts->lpszUrlPath, parts->dwUrlPathLength, path, pathOffset) && fits;
    fits = give(parts->lpszExtraInfo, parts->dwExtraInfoLength, extra, pathOffset + path.size()) && fits;
    // Scheme and port are stored even when a buffer was too small.
    parts->nScheme = kind;
    parts->nPort = port;
    if (!fits) return InetFail(ERROR_INSUFFICIENT_BUFFER);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
