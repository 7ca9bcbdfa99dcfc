// The hosted browser's fetches over libcurl and the machine root's files.
#include "platform/src/web/WebFetch.h"
#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include "platform/src/network/CurlLibrary.h"
#include "platform/src/network/HttpAuthorities.h"
#include "platform/src/files/PathText.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/files/WinPath.h"
#include "platform/registry/WinRegistry.h"

namespace kqplatform::web {
namespace {

// Turns an address into a body or a failure text, from the web or from a local file. Fetch
// rewrites a bare drive path as a file: address, then picks the transport by scheme and by the
// scope it was given. FetchHttp runs FetchOnce one hop at a time and judges each redirect target
// before requesting it, while FetchFile maps the drive path to a Linux path and checks where it
// really leads. A refusal or error comes back as text in Fetched::failure with ok left false.
// ResolveUrl builds absolute addresses from a page's links and uses the same SchemeOf as the fetch
// path.
constexpr int kMaxRedirects = 10;
using Clock = std::chrono::steady_clock;

// A missing key, a missing value, a type other than REG_DWORD and a stored 0 all give the
// fallback, so a limit cannot be switched off by setting it to zero.
DWORD MachineNumber(const WCHAR* name, DWORD fallback) {
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD type = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\WebBrowser", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return fallback;
    LONG status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_DWORD && value != 0 ? value : fallback;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Returns false on a "%" without two hex digits after it and on "%00". The result is later passed
// on as a C string, where a zero byte would end the path early, behind the checks made on the
// whole text. "a%20b" gives "a b".
bool PercentDecode(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return false;
        char value = static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
        if (value == '\0') return false;
        out += value;
        i += 2;
    }
    return true;
}

std::string RealPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

// "file:///C:/dir/page.html", "file://C:/dir/page.html" or "file:C:\dir\page.html".
Fetched FetchFile(const std::string& url, size_t maxBytes) {
    Fetched result;
    result.url = url;
    std::string rest = url.substr(5);
    if (rest.compare(0, 2, "//") == 0) {
        rest.erase(0, 2);
        if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
        else if (rest.size() < 2 || rest[1] != ':') {
            result.failure = "network paths are not opened";
            return result;
        }
    } else if (!rest.empty() && rest[0] == '/') {
        rest.erase(0, 1);
    }
    std::string path;
    if (!PercentDecode(rest, path)) {
        result.failure = "the address is not a valid file path";
        return result;
    }
    // Checked after decoding, so an escaped drive colon or slash is seen as what it stands for.
    // Something like "C:page.html" fails here because it depends on a current directory.
    if (path.size() < 3 || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':' ||
        (path[2] != '/' && path[2] != '\\')) {
        result.failure = "a file address needs a drive and a full path";
        return result;
    }
    if (std::toupper(static_cast<unsigned char>(path[0])) == 'Z') {
        result.failure = "the Z: drive is outside the machine root";
        return result;
    }
    // Starts behind "C:/" and compares each whole component, split at either slash, so "a..b"
    // passes while "a/../b" and its "%2e%2e" spelling do not. For "C:/a" the component ends at 4
    // and start becomes 5, past the size, which ends the loop before compare could throw.
    size_t start = 3;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) {
            result.failure = "the path leaves its folder through \"..\"";
            return result;
        }
        start = end + 1;
    }
    std::string linux;
    std::u16string windows = WidePath(path);
    if (!PlatformWindowsPathToLinux(windows.c_str(), linux)) {
        result.failure = "the drive or path does not exist";
        return result;
    }
    // Both sides are resolved through their symbolic links before they are compared; a link below
    // the root that points elsewhere therefore shows its real target.
    std::string resolved = RealPath(linux);
    std::string root = RealPath(PlatformMachineRoot());
    if (resolved.empty()) {
        result.failure = "the file does not exist";
        return result;
    }
    // The added "/" makes the match end at a folder boundary: with a root of "/m/root", the path
    // "/m/root2/x" does not match. An unresolvable root refuses everything.
    if (root.empty() || resolved.compare(0, root.size() + 1, root + "/") != 0) {
        result.failure = "the file is outside the machine root";
        return result;
    }
    // The path was already resolved, so its last component should no longer be a link, and
    // O_NOFOLLOW makes the open fail if it has become one. fstat asks about the opened descriptor,
    // not the name, so the type check holds for what is actually read; a directory is refused.
    int fd = open(resolved.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) close(fd);
        result.failure = "the file cannot be read";
        return result;
    }
    // One byte more than is kept, which is how a longer file is noticed. With maxBytes 10 and a
    // file of 25 bytes the buffer holds 11, got reaches 11, cut is set and the body shrinks to 10.
    // A file of exactly 10 bytes stops at 10 and is not cut.
    result.body.resize(std::min<size_t>(maxBytes, static_cast<size_t>(info.st_size)) + 1);
    size_t got = 0;
    while (got < result.body.size()) {
        ssize_t n = read(fd, &result.body[got], result.body.size() - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    result.cut = got > maxBytes;
    result.body.resize(std::min(got, maxBytes));
    result.ok = true;
    return result;
}

// The state libcurl's callbacks share with FetchOnce for one request. libcurl keeps a plain
// pointer to it, so it must outlive the easy handle.
struct Transfer {
    size_t maxBytes = 0;
    const std::atomic<bool>* cancel = nullptr;
    Clock::time_point deadline;
    std::string body;
    bool cut = false;
    bool timedOut = false;

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        Transfer* self = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        // The body never grows beyond maxBytes, so this subtraction cannot wrap. A block that fits
        // exactly is taken whole and does not count as a cut.
        size_t room = self->maxBytes - self->body.size();
        if (bytes > room) {
            self->body.append(data, room);
            self->cut = true;
            return 0;  // ends the transfer: the rest is never read
        }
        self->body.append(data, bytes);
        return bytes;
    }
    // A nonzero return makes libcurl abort with the same code for a stop and for a timeout;
    // timedOut is what lets FetchOnce tell them apart.
    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        Transfer* self = static_cast<Transfer*>(user);
        if (self->cancel->load()) return 1;
        if (Clock::now() >= self->deadline) {
            self->timedOut = true;
            return 1;
        }
        return 0;
    }
};

// One request, no redirect followed; next gets the redirect's target.
Fetched FetchOnce(const kqcurl::Entries& curl, const std::string& url, size_t maxBytes,
                  const std::atomic<bool>& cancel, Clock::time_point deadline, const std::string& caFile,
                  std::string& next) {
    Fetched result;
    result.url = url;
    Transfer transfer;
    transfer.maxBytes = maxBytes;
    transfer.cancel = &cancel;
    transfer.deadline = deadline;
    CURL* easy = curl.easy_init();
    CURLM* multi = curl.multi_init();
    // Either handle may have been created without the other, so each is released on its own.
    if (easy == nullptr || multi == nullptr) {
        if (easy != nullptr) curl.easy_cleanup(easy);
        if (multi != nullptr) curl.multi_cleanup(multi);
        result.failure = "the transfer cannot be started";
        return result;
    }
    curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for its timeouts, which would not suit a fetch running on a
    // worker thread.
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Redirects stay with FetchHttp, which applies its own rules to every target before any
    // request goes there.
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_PROXY, "");
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl.easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    curl.easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    // libcurl calls the progress function only when this is 0; without it OnProgress would never
    // run.
    curl.easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) {
        curl.easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &AddExtraAuthorities);
        // Passes the address of the caller's string, not a copy, so caFile must stay alive until
        // the easy handle is cleaned up.
        curl.easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &caFile);
    }
    curl.multi_add_handle(multi, easy);
    CURLcode outcome = CURLE_OK;
    // The multi interface is used so the wait stays in this loop: the poll sleeps at most 50 ms,
    // so a stop or the deadline is noticed even while no data arrives. A finished transfer is
    // looked for first.
    for (;;) {
        int running = 0;
        curl.multi_perform(multi, &running);
        int queued = 0;
        if (CURLMsg* message = curl.multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                outcome = message->data.result;
                break;
            }
        }
        if (cancel.load()) {
            outcome = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (Clock::now() >= deadline) {
            transfer.timedOut = true;
            outcome = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        curl.multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    long status = 0;
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // The redirect string belongs to the easy handle, so it is copied into next before the cleanup
    // below. next is left untouched otherwise, which is why the caller must pass it in empty.
    char* redirect = nullptr;
    if (outcome == CURLE_OK && status >= 300 && status < 400 &&
        curl.easy_getinfo(easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect != nullptr)
        next = redirect;
    curl.multi_remove_handle(multi, easy);
    curl.easy_cleanup(easy);
    curl.multi_cleanup(multi);
    // The order decides the message. A stop wins even over a completed transfer, and a timeout
    // comes before the curl code because an abort from OnProgress carries no reason of its own. A
    // write error is a success only when OnBody caused it by reaching the bound.
    if (cancel.load()) {
        result.failure = "the navigation was stopped";
    } else if (transfer.timedOut) {
        result.failure = "the page did not come in time";
    } else if (outcome == CURLE_WRITE_ERROR && transfer.cut) {
        result.ok = true;
    } else if (outcome == CURLE_PEER_FAILED_VERIFICATION || outcome == CURLE_SSL_CONNECT_ERROR) {
        result.failure = "the server's certificate is not trusted";
    } else if (outcome != CURLE_OK) {
        result.failure = curl.easy_strerror(outcome);
    } else if (next.empty() && (status < 200 || status >= 300)) {
        result.failure = "the server answered " + std::to_string(status);
    } else {
        result.ok = true;
    }
    result.cut = transfer.cut;
    result.body = std::move(transfer.body);
    return result;
}

Fetched FetchHttp(const std::string& first, size_t maxBytes, const std::atomic<bool>& cancel,
                  Clock::time_point deadline) {
    const kqcurl::Entries* curl = kqcurl::Load();
    if (curl == nullptr) {
        Fetched unloaded;
        unloaded.url = first;
        unloaded.failure = "the HTTP library (" KQ_CURL_SONAME ") cannot be loaded";
        return unloaded;
    }
    std::string caFile = ExtraCaFile();
    std::string url = first;
    // The deadline is one point in time for the whole chain, so hops do not each get a fresh
    // allowance.
    for (int redirects = 0;; ++redirects) {
        std::string next;
        Fetched result = FetchOnce(*curl, url, maxBytes, cancel, deadline, caFile, next);
        if (!result.ok || next.empty()) return result;
        Fetched refused;
        refused.url = url;
        std::string scheme = SchemeOf(next);
        // redirects counts those already followed: the tenth is accepted at 9, the eleventh
        // refused at 10, so at most 11 requests are made. The message spells out the number itself
        // and has to change with kMaxRedirects.
        if (redirects + 1 > kMaxRedirects) refused.failure = "more than 10 redirects";
        else if (scheme != "http" && scheme != "https")
            refused.failure = "redirected to " + next + ", which is not followed";
        else if (SchemeOf(url) == "https" && scheme == "http")
            refused.failure = "redirected from https to " + next + ", which is not followed";
        if (!refused.failure.empty()) return refused;
        url = next;
    }
}

}  // namespace

FetchLimits FetchLimits::FromMachine() {
    FetchLimits limits;
    // The fallbacks are 4,194,304 bytes for a page and half of that for a resource.
    limits.pageBytes = MachineNumber(u"MaxPageBytes", 4u << 20);
    limits.resourceBytes = MachineNumber(u"MaxResourceBytes", 2u << 20);
    limits.resources = MachineNumber(u"MaxResources", 64);
    limits.timeoutMs = MachineNumber(u"NavigationTimeout", 30000);
    return limits;
}

// Characters before the first colon must all be legal in a scheme, so "page?x=a:b" has none. A
// drive path such as "C:/x" yields "c", and "localhost:80" yields "localhost"; callers must expect
// both.
std::string SchemeOf(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return std::string();
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::string();
    }
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return std::string();
    return Lower(url.substr(0, colon));
}

std::string ResolveUrl(const std::string& base, const std::string& ref) {
    // A one-letter scheme is taken as a drive letter and is not returned as an absolute address.
    if (!SchemeOf(ref).empty() && !(ref.size() > 1 && ref[1] == ':' && SchemeOf(ref).size() == 1)) return ref;
    std::string scheme = SchemeOf(base);
    if (scheme.empty()) return std::string();
    size_t afterScheme = scheme.size() + 1;
    if (ref.compare(0, 2, "//") == 0) return base.substr(0, afterScheme) + ref;
    size_t pathStart = afterScheme;
    if (base.compare(afterScheme, 2, "//") == 0) {
        pathStart = base.find('/', afterScheme + 2);
        if (pathStart == std::string::npos) pathStart = base.size();
        // file:///C:/x keeps the drive with the path
    }
    std::string origin = base.substr(0, pathStart);
    std::string path = base.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    if (ref.empty()) return base;
    if (ref[0] == '?' ) return origin + path + ref;
    if (ref[0] == '/') {
        if (scheme == "file" && path.size() >= 3 && path[2] == ':') return origin + path.substr(0, 3) + ref;
        return origin + ref;
    }
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string("/") : path.substr(0, slash + 1);
    return origin + folder + ref;
}

// A plain drive path ("C:\\dir\\page.htm", as Windows' browser opens one) as
// its file address, so the page's own links resolve beside it.
std::string DrivePathAsUrl(const std::string& address) {
    if (address.size() < 3 || !std::isalpha(static_cast<unsigned char>(address[0])) || address[1] != ':' ||
        (address[2] != '\\' && address[2] != '/'))
        return address;
    std::string url = "file:///";
    for (char c : address) {
        if (c == '\\') url += '/';
        else if (c == '%' || c == ' ' || c == '#' || c == '?') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            url += escaped;
        } else url += c;
    }
    return url;
}

Fetched Fetch(const std::string& given, FetchScope scope, size_t maxBytes, const std::atomic<bool>& cancel,
              Clock::time_point deadline) {
    const std::string url = DrivePathAsUrl(given);
    std::string scheme = SchemeOf(url);
    bool http = scheme == "http" || scheme == "https";
    bool file = scheme == "file";
    // A page may come from either kind of address; a resource must match its scope, so a web page
    // cannot pull in local files and a local page cannot reach the network.
    if ((http && scope != FetchScope::kFileResource) || (file && scope != FetchScope::kHttpResource))
        return http ? FetchHttp(url, maxBytes, cancel, deadline) : FetchFile(url, maxBytes);
    Fetched refused;
    refused.url = url;
    if (http || file) refused.failure = "a page of another kind cannot load it";
    else if (scheme.empty()) refused.failure = "the address is not a URL";
    else refused.failure = "\"" + scheme + ":\" addresses are not opened";
    return refused;
}

}  // namespace kqplatform::web
