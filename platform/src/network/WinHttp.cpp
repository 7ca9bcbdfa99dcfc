// WinHTTP in asynchronous mode on libcurl. Each request runs one worker
// thread that drives a curl multi handle, follows redirects itself and
// issues every notification of the request, so the callback never runs on
// the caller's thread except for HANDLE_CLOSING of handles without a worker.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>
#include "platform/src/network/HttpAuthorities.h"
#include "platform/system/WinError.h"
#include "platform/network/WinHttp.h"
#include "platform/files/WinPath.h"
#include "platform/gdi/WinPicture.h"
#include "platform/registry/WinRegistry.h"
#include "platform/system/WinString.h"
#include "platform/src/network/CurlLibrary.h"
#include "platform/src/network/AddressHandles.h"

namespace {

using Clock = std::chrono::steady_clock;

// Converts in two passes, first for the size and then for the text. The length -1 makes the count
// include the terminator, so "GET" needs 4 bytes and comes back as 3 characters. Null, empty and
// unconvertible text give an empty string.
std::string Utf8(const WCHAR* text) {
    if (text == nullptr || *text == 0) return std::string();
    int needed = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 1) return std::string();
    std::string out(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], needed, nullptr, nullptr);
    out.resize(static_cast<size_t>(needed - 1));
    return out;
}

// The tag that As compares before it casts an HttpObject to its real type.
enum class Kind { Session, Connection, Request };

// The callback and its mask are copied from parent to child when the child is opened, so a later
// change on a session or connection does not reach children that already exist.
struct HttpObject {
    explicit HttpObject(Kind k) : kind(k) {}
    virtual ~HttpObject() = default;
    Kind kind;
    WINHTTP_STATUS_CALLBACK callback = nullptr;
    DWORD notifications = 0;
};

struct Session : HttpObject {
    Session() : HttpObject(Kind::Session) {}
    std::string userAgent;
    DWORD accessType = WINHTTP_ACCESS_TYPE_DEFAULT_PROXY;
    std::string proxy;
};

// Holds a reference to its session, so the session's settings stay readable after the session
// handle is closed.
struct Connection : HttpObject {
    Connection() : HttpObject(Kind::Connection) {}
    std::shared_ptr<Session> session;
    std::string host;  // as given, brackets added for IPv6 literals
    INTERNET_PORT port = 0;
};

struct Request;

// The live handles; a handle is the object's address.
kqplatform::AddressHandleTable<HINTERNET, HttpObject> g_handles;

HINTERNET Register(const std::shared_ptr<HttpObject>& object) { return g_handles.Add(object); }

std::shared_ptr<HttpObject> Find(HINTERNET handle) { return g_handles.Find(handle); }

// Removes the handle but hands back the object, which lives on while a worker or a child object
// still holds a reference.
std::shared_ptr<HttpObject> Unregister(HINTERNET handle) { return g_handles.Take(handle); }

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Callers must not hold the request's lock: the callback may call back into functions that take
// it, and std::mutex is not recursive.
void Notify(const HttpObject& object, HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID information,
            DWORD length) {
    if (object.callback != nullptr && (object.notifications & status) != 0)
        object.callback(handle, context, status, information, length);
}

// "host:port", "http=host:port;https=host:port" or a list: the entry for the scheme.
std::string ProxyFor(const std::string& list, bool secure) {
    // Holds the first entry without a scheme, which serves as fallback. With "a:80;https=b:81" a
    // secure request gets "b:81" and a plain one "a:80"; with "https=b:81" alone a plain request
    // gets an empty string, meaning no proxy.
    std::string chosen;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find_first_of("; ", start);
        if (end == std::string::npos) end = list.size();
        std::string entry = list.substr(start, end - start);
        // When the last entry ends at the end of the list, this moves start past list.size() and
        // so ends the loop.
        start = end + 1;
        if (entry.empty()) continue;
        size_t equals = entry.find('=');
        if (equals == std::string::npos) {
            if (chosen.empty()) chosen = entry;
            continue;
        }
        std::string scheme = entry.substr(0, equals);
        if (scheme == (secure ? "https" : "http")) return entry.substr(equals + 1);
    }
    return chosen;
}

// Percent-encodes control characters, spaces and non-ASCII bytes, and makes sure of a leading
// slash. "a b" becomes "/a%20b" and an empty path "/". A '%' is left alone, so sequences that are
// already escaped are not escaped twice.
std::string EscapePath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    if (path.empty() || path[0] != '/') out += '/';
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

struct UrlParts {
    std::string scheme, host, port;
};

// Splits a URL with libcurl's own parser, so that comparisons see the same host and port the
// transfer will use. Scheme and host are lower-cased for plain string comparison. Returns false if
// libcurl is not available or one of the three parts cannot be obtained.
bool ParseUrl(const std::string& url, UrlParts& parts) {
    const kqcurl::Entries* curl = kqcurl::Load();
    if (curl == nullptr) return false;
    CURLU* handle = curl->url();
    if (handle == nullptr) return false;
    bool ok = curl->url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    // The first failure clears ok, which turns the remaining calls into no-ops. The text is
    // allocated by libcurl and has to go back through its own free.
    auto part = [&](CURLUPart which, unsigned flags, std::string& out) {
        char* text = nullptr;
        if (ok && curl->url_get(handle, which, &text, flags) == CURLUE_OK) {
            out = text;
            curl->free(text);
        } else {
            ok = false;
        }
    };
    part(CURLUPART_SCHEME, 0, parts.scheme);
    part(CURLUPART_HOST, 0, parts.host);
    part(CURLUPART_PORT, CURLU_DEFAULT_PORT, parts.port);
    curl->url_cleanup(handle);
    for (char& c : parts.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : parts.scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ok;
}

// Translates a certificate verification result into the flag passed with SECURE_FAILURE. Results
// without a case of their own are reported as an untrusted authority.
DWORD SecureFlagsOf(long verifyResult) {
    switch (verifyResult) {
        case X509_V_ERR_HOSTNAME_MISMATCH:
        case X509_V_ERR_IP_ADDRESS_MISMATCH:
            return WINHTTP_CALLBACK_STATUS_FLAG_CERT_CN_INVALID;
        case X509_V_ERR_CERT_HAS_EXPIRED:
        case X509_V_ERR_CERT_NOT_YET_VALID:
            return WINHTTP_CALLBACK_STATUS_FLAG_CERT_DATE_INVALID;
        case X509_V_ERR_CERT_REVOKED:
            return WINHTTP_CALLBACK_STATUS_FLAG_CERT_REVOKED;
        default:
            return WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA;
    }
}

// Meant for failed transfers: CURLE_OK has no case and would come out as a connection error, so
// Transfer calls it after ruling that value out.
DWORD ErrorOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return ERROR_WINHTTP_NAME_NOT_RESOLVED;
        case CURLE_COULDNT_CONNECT:
            return ERROR_WINHTTP_CANNOT_CONNECT;
        case CURLE_OPERATION_TIMEDOUT:
            return ERROR_WINHTTP_TIMEOUT;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
            return ERROR_WINHTTP_SECURE_FAILURE;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_PARTIAL_FILE:  // body short of its length, or a chunk cut
        case CURLE_GOT_NOTHING:
            return ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
        case CURLE_URL_MALFORMAT:
            return ERROR_WINHTTP_INVALID_URL;
        // Produced by OnProgress, or set by Transfer itself, once the handle is being closed.
        case CURLE_ABORTED_BY_CALLBACK:
            return ERROR_WINHTTP_OPERATION_CANCELLED;
        default:
            return ERROR_WINHTTP_CONNECTION_ERROR;
    }
}

// A callback that Due has decided on under the lock and Pump issues after releasing it. The
// pointer is not owned: it refers to the caller's read buffer, a member of the request or the
// result structure in Pump's frame.
struct PendingNotification {
    DWORD status;
    LPVOID information;
    DWORD length;
};

// Unread body bytes at which OnBody pauses the transfer. The test comes before the append, so the
// queue can exceed this by up to one block from libcurl. Due also uses it as the threshold for
// dropping consumed bytes.
constexpr size_t kQueueCap = 256 * 1024;
// Ten redirects are followed; an eleventh is handed to the caller as the response.
constexpr int kMaxRedirects = 10;
// The header block of a transfer, as Windows' default
// WINHTTP_OPTION_MAX_RESPONSE_HEADER_SIZE: a peer cannot make the client
// hold more; past it the response is invalid.
constexpr size_t kMaxHeaderBytes = 64 * 1024;

// State of one GET, shared between the threads that call the API and the worker in Run. API calls
// set flags under lock and wake the worker, which turns flags and transfer progress into
// notifications. Settings such as path, proxy, timeouts and credentials are fixed once started is
// set, which lets the worker read them without the lock.
struct Request : HttpObject, std::enable_shared_from_this<Request> {
    Request() : HttpObject(Kind::Request) {}
    // The other places that free multi also set it to null, so it cannot be freed twice.
    ~Request() override {
        if (multi != nullptr) kqcurl::Curl().multi_cleanup(multi);
    }

    std::shared_ptr<Connection> connection;
    bool secure = false;
    std::string path;
    std::string proxy;  // "" none
    bool proxySet = false;
    // Milliseconds. Transfer measures them as time without activity, not as total duration, and a
    // limit of 0 switches its check off.
    DWORD connectTimeout = 60000, sendTimeout = 30000, receiveTimeout = 30000, receiveResponseTimeout = 90000;
    // Added to the connect timeout, because libcurl counts name resolution as part of connecting.
    DWORD resolveTimeout = 0;
    std::string user, password;
    bool hasCredentials = false;

    std::mutex lock;
    // Wakes the worker once the transfers are over; until then it sleeps in multi_poll and needs
    // multi_wakeup instead.
    std::condition_variable changed;
    DWORD_PTR context = 0;
    // Set by WinHttpSendRequest and taken back if the thread cannot be created. While it is set,
    // options and credentials are refused and a second send fails.
    bool started = false;
    // Set when the handle is closed. It stops further collection of notifications, aborts a
    // running transfer and ends Run.
    bool closing = false;
    // Exists from the send until the worker ends. Other threads use it under lock and just for
    // multi_wakeup, which libcurl allows from a foreign thread.
    CURLM* multi = nullptr;

    // Progress, all under lock.
    bool sent = false, sendNotified = false;
    // The Done flag says what has arrived, the Notified flag what the caller has been told.
    // headersDone stays false for a redirect that is being followed, so its headers are not
    // announced.
    bool receiveRequested = false, headersDone = false, headersNotified = false;
    DWORD statusCode = 0;
    bool hasLength = false;
    DWORD contentLength = 0;
    std::string location;  // of the response being received
    // Body bytes received but not yet read start at queueStart. Consumed bytes stay in front for a
    // while, which saves moving the rest on each read.
    std::string queue;
    size_t queueStart = 0;
    // OnBody has refused a block. libcurl keeps that block and delivers it again after
    // CURLPAUSE_CONT.
    bool paused = false;
    // Set after the last transfer of the redirect chain, on success and on failure. Together with
    // error == 0 it makes an empty queue mean the end of the body.
    bool transferDone = false;
    DWORD error = 0;
    DWORD secureFlags = 0;
    bool errorNotified = false;
    // The caller's memory, written by the worker in Due, so it has to stay valid until
    // READ_COMPLETE or an error arrives.
    BYTE* readBuffer = nullptr;
    DWORD readSize = 0;
    bool readPending = false;
    // A read has completed with 0 bytes; later reads are refused.
    bool endNotified = false;
    bool discardBody = false;  // body of a redirect being followed
    size_t headerBytes = 0;    // of the current transfer
    bool headersTooLarge = false;
    // Start of the current idle period. The start of a transfer, the request going out, header
    // lines, body blocks and the end of a pause all move it forward.
    Clock::time_point lastActivity;

    size_t Queued() const { return queue.size() - queueStart; }

    // The worker may be sleeping in multi_poll or on changed, so both are signalled. Takes the
    // lock itself, so callers must have released it.
    void Wake() {
        std::lock_guard<std::mutex> guard(lock);
        if (multi != nullptr) kqcurl::Curl().multi_wakeup(multi);
        changed.notify_all();
    }

    // Collects the notifications that are due; run under lock. A failure
    // after a complete header block (a body cut short) leaves the headers
    // to be received and fails the read that reaches it.
    void Due(std::vector<PendingNotification>& out, WINHTTP_ASYNC_RESULT& result) {
        // Suppose 40 of 100 announced bytes arrive before the connection drops. The send and the
        // headers are still reported as successful, reads deliver the 40 bytes, and the next read
        // fails with the error.
        const bool headersStand = error == 0 || headersDone;
        if (sent && !sendNotified && headersStand) {
            // The flag changes under the same lock as the decision, so the notification is
            // collected once.
            sendNotified = true;
            out.push_back({WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE, nullptr, 0});
        }
        if (receiveRequested && headersDone && !headersNotified && headersStand) {
            headersNotified = true;
            out.push_back({WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE, nullptr, 0});
        }
        // A read completes as soon as there is something to deliver; it does not wait for a full
        // buffer. With 1000 bytes queued and room for 4096 it reports 1000. On an empty queue it
        // waits for more data or for a transfer that ended without error.
        if (readPending && (Queued() > 0 || (transferDone && error == 0))) {
            DWORD count = static_cast<DWORD>(std::min<size_t>(readSize, Queued()));
            if (count > 0) std::memcpy(readBuffer, queue.data() + queueStart, count);
            queueStart += count;
            // Erasing moves the bytes that remain, so it is put off until more than kQueueCap
            // consumed bytes have gathered at the front.
            if (queueStart > kQueueCap) {
                queue.erase(0, queueStart);
                queueStart = 0;
            }
            // Cleared before the callback runs, so the callback can start the next read itself.
            readPending = false;
            if (count == 0) endNotified = true;
            out.push_back({WINHTTP_CALLBACK_STATUS_READ_COMPLETE, readBuffer, count});
            // The read may have made room in a full queue. The wakeup makes the next multi_poll
            // return at once, so Transfer soon gets to resume a paused transfer.
            if (multi != nullptr) kqcurl::Curl().multi_wakeup(multi);
        }
        // The error is charged to the earliest call still outstanding: send, then receive, then
        // read. If none is waiting, api stays 0 and the error is kept until a later call can
        // report it.
        if (error != 0 && !errorNotified) {
            DWORD_PTR api = 0;
            if (!sendNotified) {
                api = API_SEND_REQUEST;
            } else if (receiveRequested && !headersNotified) {
                api = API_RECEIVE_RESPONSE;
            } else if (readPending && Queued() == 0) {
                api = API_READ_DATA;
                // The failed read is over. While bytes are queued this branch is not taken, so
                // they are delivered before the error.
                readPending = false;
            }
            if (api != 0) {
                // From here on WinHttpReceiveResponse and WinHttpReadData fail at once with the
                // stored error.
                errorNotified = true;
                // Certificate details go out just before the REQUEST_ERROR they explain. The
                // pointer is to a member, which outlives the callback.
                if (secureFlags != 0 && api == API_SEND_REQUEST)
                    out.push_back({WINHTTP_CALLBACK_STATUS_SECURE_FAILURE, &secureFlags, sizeof(DWORD)});
                result.dwResult = api;
                result.dwError = error;
                out.push_back({WINHTTP_CALLBACK_STATUS_REQUEST_ERROR, &result, sizeof(result)});
            }
        }
    }

    // Issues what is due, without the lock held during the callbacks.
    void Pump(HINTERNET handle) {
        // Repeats because a callback may make more work due: a WinHttpReadData called from
        // READ_COMPLETE can be served in the next round without waiting for the network.
        for (;;) {
            std::vector<PendingNotification> due;
            WINHTTP_ASYNC_RESULT result{};
            DWORD_PTR ctx;
            {
                std::lock_guard<std::mutex> guard(lock);
                // Nothing more is collected once the handle is closing; Run sends HANDLE_CLOSING
                // by itself.
                if (closing) return;
                Due(due, result);
                ctx = context;
            }
            if (due.empty()) return;
            for (const PendingNotification& n : due) Notify(*this, handle, ctx, n.status, n.information, n.length);
        }
    }

    // libcurl calls this once per header line. A status line starts a new block, fields are stored
    // as they come, and the blank line decides what the block means. Returning anything but size *
    // count aborts the transfer.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        Request* self = static_cast<Request*>(user);
        std::string line(data, size * count);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        std::lock_guard<std::mutex> guard(self->lock);
        // An answer proves that the request has gone out.
        self->sent = true;
        self->lastActivity = Clock::now();
        // Counts raw bytes over all header blocks of the transfer, interim ones included, since
        // only Transfer resets it.
        self->headerBytes += size * count;
        if (self->headerBytes > kMaxHeaderBytes) {
            self->headersTooLarge = true;
            return 0;  // ends the transfer
        }
        // Clears what an earlier block, such as a 100 response, may have left. In "HTTP/1.1 200
        // OK" the number is parsed after the first space and stops at the next one, giving 200; a
        // line without a space gives 0.
        if (line.compare(0, 5, "HTTP/") == 0) {
            size_t space = line.find(' ');
            self->statusCode = space == std::string::npos ? 0 : static_cast<DWORD>(std::strtoul(line.c_str() + space + 1, nullptr, 10));
            self->hasLength = false;
            self->contentLength = 0;
            self->location.clear();
        } else if (line.empty()) {
            // Interim responses are followed by another header block, so the headers are not
            // complete yet.
            if (self->statusCode >= 100 && self->statusCode < 200) return size * count;
            // A redirect status without a Location cannot be followed and counts as an ordinary
            // response.
            bool redirect = (self->statusCode == 301 || self->statusCode == 302 || self->statusCode == 303 ||
                             self->statusCode == 307 || self->statusCode == 308) &&
                            !self->location.empty();
            if (redirect) {
                // headersDone stays false so that the caller does not see this response. Transfer
                // or Run sets it later if the redirect turns out not to be followed.
                self->discardBody = true;
            } else {
                self->headersDone = true;
            }
        } else {
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                size_t valueStart = line.find_first_not_of(" \t", colon + 1);
                std::string value = valueStart == std::string::npos ? std::string() : line.substr(valueStart);
                if (name == "content-length") {
                    char* end = nullptr;
                    unsigned long long length = std::strtoull(value.c_str(), &end, 10);
                    // The value must start with a number and fit a DWORD. 4294967295 is accepted;
                    // 4294967296 is treated as if no length had been sent.
                    self->hasLength = end != value.c_str() && length <= 0xFFFFFFFFull;
                    self->contentLength = self->hasLength ? static_cast<DWORD>(length) : 0;
                } else if (name == "location") {
                    self->location = value;
                }
            }
        }
        return size * count;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        Request* self = static_cast<Request*>(user);
        std::lock_guard<std::mutex> guard(self->lock);
        // A count that differs from the block's size makes libcurl stop the transfer.
        if (self->closing) return 0;
        self->lastActivity = Clock::now();
        // Claims the bytes of a redirect's body as taken while dropping them, so they do not mix
        // with the body of the final response.
        if (self->discardBody) return size * count;
        // The block is refused as a whole, not split. Unread data therefore stays bounded when the
        // caller reads more slowly than the server sends.
        if (self->Queued() >= kQueueCap) {
            self->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        self->queue.append(data, size * count);
        return size * count;
    }

    // Runs once the connection is ready and before the request is sent. Setting sent here lets
    // SENDREQUEST_COMPLETE go out without waiting for the server's answer, and moves the timeout
    // on to receiveResponseTimeout.
    static int OnPrerequest(void* user, char*, char*, int, int) {
        Request* self = static_cast<Request*>(user);
        std::lock_guard<std::mutex> guard(self->lock);
        self->sent = true;
        self->lastActivity = Clock::now();
        return CURL_PREREQFUNC_OK;
    }

    // Lets a close interrupt libcurl while it is working; a nonzero result ends the transfer with
    // CURLE_ABORTED_BY_CALLBACK.
    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        Request* self = static_cast<Request*>(user);
        std::lock_guard<std::mutex> guard(self->lock);
        return self->closing ? 1 : 0;
    }

    // One transfer of url; false with error set on failure. next receives a
    // redirect to follow.
    bool Transfer(HINTERNET handle, const std::string& url, bool withCredentials, const std::string& caFile,
                  std::string& next) {
        // Must run without the lock: libcurl calls the static callbacks on this thread, and they
        // take it.
        const kqcurl::Entries& curl = kqcurl::Curl();
        CURL* easy = curl.easy_init();
        if (easy == nullptr) {
            std::lock_guard<std::mutex> guard(lock);
            error = ERROR_NOT_ENOUGH_MEMORY;
            return false;
        }
        curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
        // Keeps libcurl from using signals for timeouts, which does not suit a process with
        // several threads.
        curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Run follows redirects itself, because it decides per target about credentials and
        // refuses a step from https to http.
        curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl.easy_setopt(easy, CURLOPT_USERAGENT, connection->session->userAgent.c_str());
        // An empty string tells libcurl to use no proxy at all, including one named in environment
        // variables.
        curl.easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
        // Otherwise the proxy's answer to CONNECT would reach OnHeader and be taken for the
        // server's response.
        curl.easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout + resolveTimeout));
        curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Request::OnHeader);
        curl.easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::OnBody);
        curl.easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl.easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Request::OnPrerequest);
        curl.easy_setopt(easy, CURLOPT_PREREQDATA, this);
        curl.easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Request::OnProgress);
        curl.easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        // libcurl calls the progress function only when this is 0.
        curl.easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 requires the certificate to match the host name.
        curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty()) {
            curl.easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &kqplatform::AddExtraAuthorities);
            // libcurl stores the pointer, so the string must outlive the easy handle; it is a
            // local of Run.
            curl.easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &caFile);
        }
        if (withCredentials) {
            curl.easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
            curl.easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
            curl.easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            // These belong to a single transfer. sent is not reset, so a redirect does not lead to
            // a second SENDREQUEST_COMPLETE.
            discardBody = false;
            headerBytes = 0;
            headersTooLarge = false;
            lastActivity = Clock::now();
        }
        // The multi handle serves the whole redirect chain, so an open connection can be reused
        // for the next hop.
        curl.multi_add_handle(multi, easy);
        CURLcode outcome = CURLE_OK;
        bool finished = false;
        while (!finished) {
            int running = 0;
            curl.multi_perform(multi, &running);
            CURLMsg* message = nullptr;
            int left = 0;
            // One easy handle is attached at a time, so a DONE message concerns this transfer.
            while ((message = curl.multi_info_read(multi, &left)) != nullptr) {
                if (message->msg == CURLMSG_DONE) {
                    outcome = message->data.result;
                    finished = true;
                }
            }
            // Comes before the finished check, so what the last step brought in is passed on
            // before the loop ends.
            Pump(handle);
            if (finished) break;
            bool resume = false;
            {
                std::lock_guard<std::mutex> guard(lock);
                if (closing) {
                    outcome = CURLE_ABORTED_BY_CALLBACK;
                    break;
                }
                if (paused && Queued() < kQueueCap) {
                    paused = false;
                    resume = true;
                    // Time spent paused was the caller's, so the idle period starts afresh.
                    lastActivity = Clock::now();
                }
                // The limit depends on the phase. With the defaults it is 30000 + 60000 + 0 =
                // 90000 ms until the request is sent, 90000 ms until the headers are complete and
                // 30000 ms between pieces of the body.
                DWORD limit = headersDone ? receiveTimeout : (sent ? receiveResponseTimeout : sendTimeout + connectTimeout + resolveTimeout);
                if (!paused && limit != 0 &&
                    Clock::now() - lastActivity > std::chrono::milliseconds(limit)) {
                    outcome = CURLE_OPERATION_TIMEDOUT;
                    break;
                }
            }
            // Called after the lock is released, because libcurl may deliver the held block to
            // OnBody from inside this call.
            if (resume) curl.easy_pause(easy, CURLPAUSE_CONT);
            // Sleeps for at most 100 ms, which bounds how late a timeout is noticed. Network
            // activity and multi_wakeup end the sleep earlier.
            curl.multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        long verify = 0;
        // Has to be read before easy_cleanup destroys the handle.
        if (outcome == CURLE_PEER_FAILED_VERIFICATION) curl.easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verify);
        char* redirect = nullptr;
        bool followed = false;
        {
            std::lock_guard<std::mutex> guard(lock);
            // libcurl resolves a relative Location against the current URL. The string belongs to
            // the easy handle, so it is copied into next before the cleanup below.
            if (outcome == CURLE_OK && discardBody &&
                curl.easy_getinfo(easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect != nullptr) {
                next = redirect;
                followed = true;
            }
        }
        curl.multi_remove_handle(multi, easy);
        curl.easy_cleanup(easy);
        std::lock_guard<std::mutex> guard(lock);
        // A transfer that ended before its header block was complete is no
        // response, whatever libcurl made of it.
        if (headersTooLarge || (outcome == CURLE_OK && !headersDone && !discardBody)) {
            error = ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
            return false;
        }
        if (outcome != CURLE_OK) {
            error = ErrorOf(outcome);
            // Only a failed verification has a result to translate; other TLS failures get the
            // general channel flag.
            if (outcome == CURLE_PEER_FAILED_VERIFICATION) secureFlags = SecureFlagsOf(verify);
            else if (error == ERROR_WINHTTP_SECURE_FAILURE) secureFlags = WINHTTP_CALLBACK_STATUS_FLAG_SECURITY_CHANNEL_ERROR;
            return false;
        }
        // A redirect for which libcurl gave no target becomes the response itself. Its body was
        // dropped on arrival, so the first read reports the end.
        if (discardBody && !followed) headersDone = true;
        return true;
    }

    // Body of the worker thread: runs the transfers of the redirect chain, then stays to serve
    // reads from the queue until the handle is closed. The thread's own reference keeps the object
    // alive throughout.
    void Run(HINTERNET handle) {
        std::string caFile = kqplatform::ExtraCaFile();
        std::string base = std::string(secure ? "https://" : "http://") + connection->host;
        if (connection->port != (secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT))
            base += ":" + std::to_string(connection->port);
        std::string url = base + EscapePath(path);
        UrlParts origin;
        ParseUrl(url, origin);
        for (int redirects = 0;; ++redirects) {
            UrlParts target;
            // Credentials go only to the host and port of the first URL. A redirect to another
            // host is requested without them, and one leading back gets them again, since origin
            // does not change.
            bool sameHost = ParseUrl(url, target) && target.host == origin.host && target.port == origin.port;
            std::string next;
            // On failure Transfer has already stored the error, which Due reports.
            if (!Transfer(handle, url, hasCredentials && sameHost, caFile, next)) break;
            if (next.empty()) break;
            UrlParts nextParts;
            std::lock_guard<std::mutex> guard(lock);
            // Refuses a redirect past the limit, to a URL that does not parse, to a scheme other
            // than http or https, or from https down to http.
            if (redirects + 1 > kMaxRedirects || !ParseUrl(next, nextParts) ||
                (nextParts.scheme != "http" && nextParts.scheme != "https") ||
                (target.scheme == "https" && nextParts.scheme == "http")) {
                // Not followed: the redirect itself is the response.
                headersDone = true;
                break;
            }
            url = next;
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            transferDone = true;
        }
        // Serve the remaining calls until the handle is closed.
        for (;;) {
            Pump(handle);
            std::unique_lock<std::mutex> guard(lock);
            if (closing) break;
            // A wakeup sent between Pump and this wait finds nobody waiting. The limit of 200 ms
            // makes sure the loop looks again, so such a call is delayed but not lost.
            changed.wait_for(guard, std::chrono::milliseconds(200));
            if (closing) break;
        }
        DWORD_PTR ctx;
        {
            std::lock_guard<std::mutex> guard(lock);
            ctx = context;
            // Freed and cleared under one lock, so WinHttpCloseHandle and Wake see either a live
            // handle or null.
            kqcurl::Curl().multi_cleanup(multi);
            multi = nullptr;
        }
        // The TLS library's state of this thread (its error queue) goes
        // before the caller learns that the handle is gone.
        kqcurl::StopThreadTls();
        HINTERNET value = handle;
        // The last callback of the request. It calls Notify directly, as Pump issues nothing once
        // closing is set.
        Notify(*this, handle, ctx, WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING, &value, sizeof(value));
    }
};


// Gives null both for an unknown handle and for one of another kind. The kind check is what makes
// the static cast valid.
template <class T>
std::shared_ptr<T> As(HINTERNET handle, Kind kind) {
    std::shared_ptr<HttpObject> object = Find(handle);
    if (object == nullptr || object->kind != kind) return nullptr;
    return std::static_pointer_cast<T>(object);
}

// The extra element stays zero because GPTR clears the memory, and so terminates the text. The
// block passes to the caller, who frees it with GlobalFree. Empty text and a failed allocation
// both give null.
LPWSTR GlobalCopy(const std::u16string& text) {
    if (text.empty()) return nullptr;
    WCHAR* copy = static_cast<WCHAR*>(GlobalAlloc(GPTR, (text.size() + 1) * sizeof(WCHAR)));
    if (copy != nullptr) std::copy(text.begin(), text.end(), copy);
    return copy;
}

}  // namespace

HINTERNET WinHttpOpen(LPCWSTR userAgent, DWORD accessType, LPCWSTR proxyName, LPCWSTR proxyBypass, DWORD flags) {
    // Every later call needs a session, so libcurl is bound here.
    if (kqcurl::Load() == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Synchronous sessions are refused, since results are delivered through callbacks.
    if ((flags & WINHTTP_FLAG_ASYNC) == 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto session = std::make_shared<Session>();
    session->userAgent = Utf8(userAgent);
    session->accessType = accessType;
    if (accessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY) {
        session->proxy = Utf8(proxyName);
        // A named proxy without a name is an error rather than a silent direct connection.
        if (session->proxy.empty()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    } else if (accessType != WINHTTP_ACCESS_TYPE_DEFAULT_PROXY && accessType != WINHTTP_ACCESS_TYPE_NO_PROXY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return Register(session);
}

// Affects this object and the children opened from it afterwards. Returns the previous callback,
// which may be null; failure has its own value, WINHTTP_INVALID_STATUS_CALLBACK.
WINHTTP_STATUS_CALLBACK WinHttpSetStatusCallback(HINTERNET handle, WINHTTP_STATUS_CALLBACK callback,
                                                 DWORD notificationFlags, DWORD_PTR) {
    std::shared_ptr<HttpObject> object = Find(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WINHTTP_INVALID_STATUS_CALLBACK;
    }
    WINHTTP_STATUS_CALLBACK previous = object->callback;
    object->callback = callback;
    object->notifications = notificationFlags;
    SetLastError(ERROR_SUCCESS);
    return previous;
}

HINTERNET WinHttpConnect(HINTERNET sessionHandle, LPCWSTR serverName, INTERNET_PORT serverPort, DWORD) {
    std::shared_ptr<Session> session = As<Session>(sessionHandle, Kind::Session);
    if (session == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::string host = Utf8(serverName);
    // These characters would end the host part or change its meaning once it is put into a URL:
    // "host/x" would add a path and "user@host" a user name.
    if (host.empty() || host.find_first_of("/?#@ ") != std::string::npos) {
        SetLastError(ERROR_WINHTTP_INVALID_URL);
        return nullptr;
    }
    // Without brackets the colons of an IPv6 literal would be read as the start of a port: "::1"
    // becomes "[::1]", and a literal that has brackets already is kept.
    if (host.find(':') != std::string::npos && host[0] != '[') host = "[" + host + "]";
    auto connection = std::make_shared<Connection>();
    connection->session = session;
    connection->host = host;
    connection->port = serverPort == 0 ? INTERNET_DEFAULT_HTTP_PORT : serverPort;
    connection->callback = session->callback;
    connection->notifications = session->notifications;
    SetLastError(ERROR_SUCCESS);
    return Register(connection);
}

HINTERNET WinHttpOpenRequest(HINTERNET connectionHandle, LPCWSTR verb, LPCWSTR objectName, LPCWSTR, LPCWSTR,
                             LPCWSTR*, DWORD flags) {
    std::shared_ptr<Connection> connection = As<Connection>(connectionHandle, Kind::Connection);
    if (connection == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // GET is the one supported verb; a null verb means GET as well.
    if (verb != nullptr && Utf8(verb) != "GET") {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto request = std::make_shared<Request>();
    request->connection = connection;
    request->secure = (flags & WINHTTP_FLAG_SECURE) != 0;
    request->path = Utf8(objectName);
    request->callback = connection->callback;
    request->notifications = connection->notifications;
    const Session& session = *connection->session;
    // With the other access types proxy stays empty, so the request connects directly unless
    // WINHTTP_OPTION_PROXY sets one.
    if (session.accessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY) {
        std::string chosen = ProxyFor(session.proxy, request->secure);
        if (!chosen.empty()) request->proxy = chosen.find("://") == std::string::npos ? "http://" + chosen : chosen;
    }
    SetLastError(ERROR_SUCCESS);
    return Register(request);
}

BOOL WinHttpSetOption(HINTERNET handle, DWORD option, LPVOID buffer, DWORD bufferLength) {
    std::shared_ptr<Request> request = As<Request>(handle, Kind::Request);
    // As does not tell the two cases apart, so a second lookup separates an unknown handle from a
    // session or connection.
    if (request == nullptr) return Fail(Find(handle) == nullptr ? ERROR_INVALID_HANDLE : ERROR_WINHTTP_INCORRECT_HANDLE_TYPE);
    if (buffer == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> guard(request->lock);
    // The worker reads these settings without the lock, so they must not change once it may be
    // running.
    if (request->started) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    // Handled before the switch because it takes a structure, while the remaining options take one
    // DWORD in milliseconds.
    if (option == WINHTTP_OPTION_PROXY) {
        if (bufferLength < sizeof(WINHTTP_PROXY_INFO)) return Fail(ERROR_INSUFFICIENT_BUFFER);
        const WINHTTP_PROXY_INFO* info = static_cast<const WINHTTP_PROXY_INFO*>(buffer);
        if (info->dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY) {
            std::string chosen = ProxyFor(Utf8(info->lpszProxy), request->secure);
            if (chosen.empty()) return Fail(ERROR_INVALID_PARAMETER);
            request->proxy = chosen.find("://") == std::string::npos ? "http://" + chosen : chosen;
        } else if (info->dwAccessType == WINHTTP_ACCESS_TYPE_NO_PROXY) {
            request->proxy.clear();
        } else {
            return Fail(ERROR_INVALID_PARAMETER);
        }
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    if (bufferLength < sizeof(DWORD)) return Fail(ERROR_INSUFFICIENT_BUFFER);
    DWORD value = *static_cast<const DWORD*>(buffer);
    switch (option) {
        case WINHTTP_OPTION_RESOLVE_TIMEOUT: request->resolveTimeout = value; break;
        case WINHTTP_OPTION_CONNECT_TIMEOUT: request->connectTimeout = value; break;
        case WINHTTP_OPTION_SEND_TIMEOUT: request->sendTimeout = value; break;
        case WINHTTP_OPTION_RECEIVE_TIMEOUT: request->receiveTimeout = value; break;
        case WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT: request->receiveResponseTimeout = value; break;
        default: return Fail(ERROR_WINHTTP_INVALID_OPTION);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL WinHttpSetCredentials(HINTERNET handle, DWORD authTargets, DWORD authScheme, LPCWSTR userName,
                           LPCWSTR password, LPVOID) {
    std::shared_ptr<Request> request = As<Request>(handle, Kind::Request);
    if (request == nullptr) return Fail(ERROR_INVALID_HANDLE);
    // Only Basic authentication towards the server is supported. A null password is accepted and
    // becomes an empty one.
    if (authTargets != WINHTTP_AUTH_TARGET_SERVER || authScheme != WINHTTP_AUTH_SCHEME_BASIC || userName == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> guard(request->lock);
    if (request->started) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    request->user = Utf8(userName);
    request->password = Utf8(password);
    request->hasCredentials = true;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// Starts the worker and returns; the outcome arrives through the callback. Extra headers and a
// request body are refused.
BOOL WinHttpSendRequest(HINTERNET handle, LPCWSTR headers, DWORD, LPVOID optional, DWORD optionalLength, DWORD,
                        DWORD_PTR context) {
    std::shared_ptr<Request> request = As<Request>(handle, Kind::Request);
    if (request == nullptr) return Fail(ERROR_INVALID_HANDLE);
    if ((headers != nullptr && *headers != 0) || (optional != nullptr && optionalLength != 0))
        return Fail(ERROR_NOT_SUPPORTED);
    {
        std::lock_guard<std::mutex> guard(request->lock);
        if (request->started) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        // Created before the thread starts, so the worker has it from its first step and a close
        // in between can already signal it.
        request->multi = kqcurl::Curl().multi_init();
        if (request->multi == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
        request->started = true;
        request->context = context;
    }
    try {
        // The lambda's copy of the shared pointer keeps the request alive after its handle has
        // left the table, which the detached thread relies on.
        std::thread([request, handle] { request->Run(handle); }).detach();
    } catch (const std::system_error&) {
        // Undoes the start, so the request can be sent again and a close does not wait for a
        // worker that does not exist.
        std::lock_guard<std::mutex> guard(request->lock);
        request->started = false;
        kqcurl::Curl().multi_cleanup(request->multi);
        request->multi = nullptr;
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL WinHttpReceiveResponse(HINTERNET handle, LPVOID) {
    std::shared_ptr<Request> request = As<Request>(handle, Kind::Request);
    if (request == nullptr) return Fail(ERROR_INVALID_HANDLE);
    {
        std::lock_guard<std::mutex> guard(request->lock);
        // A request that failed fails every later call at once, with its error.
        if (request->errorNotified) return Fail(request->error);
        if (!request->started || request->receiveRequested) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        // Just records the wish. If the headers are here already, the worker announces them on its
        // next round; otherwise it does so when they arrive.
        request->receiveRequested = true;
    }
    // Outside the block above, since Wake takes the same lock.
    request->Wake();
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL WinHttpQueryHeaders(HINTERNET handle, DWORD infoLevel, LPCWSTR, LPVOID buffer, LPDWORD bufferLength,
                         LPDWORD) {
    std::shared_ptr<Request> request = As<Request>(handle, Kind::Request);
    if (request == nullptr) return Fail(ERROR_INVALID_HANDLE);
    if ((infoLevel & WINHTTP_QUERY_FLAG_NUMBER) == 0) return Fail(ERROR_NOT_SUPPORTED);
    if (bufferLength == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> guard(request->lock);
    // Values can be queried once HEADERS_AVAILABLE has been issued or is about to be, so the
    // status of a followed redirect is not exposed.
    if (!request->headersNotified) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    DWORD value = 0;
    switch (infoLevel & ~static_cast<DWORD>(WINHTTP_QUERY_FLAG_NUMBER)) {
        case WINHTTP_QUERY_STATUS_CODE: value = request->statusCode; break;
        case WINHTTP_QUERY_CONTENT_LENGTH:
            if (!request->hasLength) return Fail(ERROR_WINHTTP_HEADER_NOT_FOUND);
            value = request->contentLength;
            break;
        default: return Fail(ERROR_WINHTTP_HEADER_NOT_FOUND);
    }
    // A null or short buffer gets the required size back, so a caller can ask for the size first.
    if (buffer == nullptr || *bufferLength < sizeof(DWORD)) {
        *bufferLength = sizeof(DWORD);
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    *static_cast<DWORD*>(buffer) = value;
    *bufferLength = sizeof(DWORD);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL WinHttpReadData(HINTERNET handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead) {
    std::shared_ptr<Request> request = As<Request>(handle, Kind::Request);
    if (request == nullptr) return Fail(ERROR_INVALID_HANDLE);
    // The read completes later, so the real count comes as the length of READ_COMPLETE.
    if (bytesRead != nullptr) *bytesRead = 0;
    if (buffer == nullptr && bytesToRead != 0) return Fail(ERROR_INVALID_PARAMETER);
    {
        std::lock_guard<std::mutex> guard(request->lock);
        if (request->errorNotified) return Fail(request->error);
        // One read at a time, after the headers were announced and before the end was reported.
        // The worker has a single buffer pointer to fill.
        if (!request->headersNotified || request->readPending || request->endNotified)
            return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        request->readBuffer = static_cast<BYTE*>(buffer);
        request->readSize = bytesToRead;
        request->readPending = true;
    }
    request->Wake();
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL WinHttpCloseHandle(HINTERNET handle) {
    // Taken out of the table first, so a second close fails and later calls no longer find the
    // handle.
    std::shared_ptr<HttpObject> object = Unregister(handle);
    if (object == nullptr) return Fail(ERROR_INVALID_HANDLE);
    if (object->kind == Kind::Request) {
        auto request = std::static_pointer_cast<Request>(object);
        bool started;
        {
            std::lock_guard<std::mutex> guard(request->lock);
            // Copied under the lock, because it decides which thread sends HANDLE_CLOSING.
            started = request->started;
            request->closing = true;
            if (request->multi != nullptr) kqcurl::Curl().multi_wakeup(request->multi);
            request->changed.notify_all();
        }
        SetLastError(ERROR_SUCCESS);
        if (started) return TRUE;  // the worker sends HANDLE_CLOSING
    }
    HINTERNET value = handle;
    // No worker exists here, so the callback runs on this thread. The context is 0, and the local
    // reference keeps the object alive during the call.
    Notify(*object, handle, 0, WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING, &value, sizeof(value));
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// Reads the current user's proxy settings from the registry. Strings that are missing or empty
// stay null, and a missing key still counts as success with an empty result.
BOOL WinHttpGetIEProxyConfigForCurrentUser(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG* config) {
    if (config == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    *config = WINHTTP_CURRENT_USER_IE_PROXY_CONFIG{};
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                      KEY_READ, &key) != ERROR_SUCCESS) {
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    auto text = [&](const WCHAR* name) {
        DWORD type = 0, size = 0;
        std::u16string value;
        if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
            size >= sizeof(WCHAR)) {
            // One element more than the stored size, filled with zeros, because a registry string
            // need not be terminated: 10 bytes give 6 elements.
            std::vector<WCHAR> data(size / sizeof(WCHAR) + 1, 0);
            if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
                ERROR_SUCCESS)
                value = data.data();
        }
        return value;
    };
    DWORD enabled = 0, type = 0, size = sizeof(enabled);
    if (RegQueryValueExW(key, u"ProxyEnable", nullptr, &type, reinterpret_cast<BYTE*>(&enabled), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        enabled = 0;
    // Read whether or not ProxyEnable is set, since that value governs just the fixed proxy and
    // its exceptions.
    config->lpszAutoConfigUrl = GlobalCopy(text(u"AutoConfigURL"));
    if (enabled != 0) {
        config->lpszProxy = GlobalCopy(text(u"ProxyServer"));
        config->lpszProxyBypass = GlobalCopy(text(u"ProxyOverride"));
    }
    RegCloseKey(key);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// Automatic proxy scripts are not evaluated. Valid arguments get the error for a script that could
// not be downloaded, and proxyInfo is left untouched.
BOOL WinHttpGetProxyForUrl(HINTERNET session, LPCWSTR url, WINHTTP_AUTOPROXY_OPTIONS* options,
                           WINHTTP_PROXY_INFO* proxyInfo) {
    if (Find(session) == nullptr) return Fail(ERROR_INVALID_HANDLE);
    if (url == nullptr || options == nullptr || proxyInfo == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    return Fail(ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT);
}
