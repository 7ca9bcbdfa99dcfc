#pragma once
// The hosted browser's fetches: http and https as WinHTTP does them
// (certificates checked, at most 10 redirects, never https to http, never
// to another scheme), file: URLs for files under the machine root only.
// Runs on the browser's worker thread; ends early when cancel is set or
// the deadline passes.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace kqplatform::web {

// Machine values of HKLM\Software\Zelor\Platform\WebBrowser (see WinOle.h).
struct FetchLimits {
    size_t pageBytes;
    size_t resourceBytes;
    unsigned resources;
    unsigned timeoutMs;
    static FetchLimits FromMachine();
};

enum class FetchScope { kPage, kHttpResource, kFileResource };

struct Fetched {
    bool ok = false;
    bool cut = false;         // the body was longer than the bound: the rest was not read
    std::string body;
    std::string url;          // after redirects
    std::string failure;      // why nothing came, for the failure line
};

// scope kPage takes http, https and file:; a resource only the page's kind.
Fetched Fetch(const std::string& url, FetchScope scope, size_t maxBytes, const std::atomic<bool>& cancel,
              std::chrono::steady_clock::time_point deadline);

// ref against base (absolute, "//host…", "/path", "?query" or relative);
// empty when base has no scheme.
std::string ResolveUrl(const std::string& base, const std::string& ref);
// The scheme in lower case; empty when there is none.
std::string SchemeOf(const std::string& url);

}  // namespace kqplatform::web
