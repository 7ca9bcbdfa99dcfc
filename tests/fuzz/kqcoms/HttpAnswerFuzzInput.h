#pragma once
// One fuzz input through the HTTP client: a web server on 127.0.0.1:80
// (tests/support/RawTcpPeer.h) sends the input as the whole answer to
// ZHttp::DownloadHttpContent and hangs up; redirects to itself get the same
// answer. The oracle: the download returns within its bound (the settings'
// budget of an attempt plus the closing of its handles); a success holds no
// more body than was sent; a failure leaves the buffer as it was. Needs a
// machine root and a network of its own (port 80).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include "communications/commdll/ZHttp.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "tests/support/RawTcpPeer.h"

namespace httpanswerfuzz {

constexpr DWORD kBudgetMilliseconds = 2000;
constexpr int kSlackMilliseconds = 1500;

struct Server {
    std::mutex lock;
    std::string answer;
    std::unique_ptr<kqtest::RawTcpPeer> peer;
};

inline Server& TheServer() {
    static Server* server = [] {
        auto* made = new Server;
        made->peer = std::make_unique<kqtest::RawTcpPeer>(
            [made](const std::string& received, bool& hangUp) {
                if (received.find("\r\n\r\n") == std::string::npos) return std::string();
                hangUp = true;
                std::lock_guard<std::mutex> guard(made->lock);
                return made->answer;
            },
            80);
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\PrinterDriver\\V5.0\\Communications", 0, nullptr,
                            0, KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
            DWORD budget = kBudgetMilliseconds;
            RegSetValueExW(key, u"HttpTimeoutMilliseconds", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&budget),
                           sizeof(budget));
            RegCloseKey(key);
        }
        return made;
    }();
    return *server;
}

// False when the oracle failed.
inline bool Run(const uint8_t* data, size_t size) {
    Server& server = TheServer();
    if (!server.peer->Ok()) return false;
    {
        std::lock_guard<std::mutex> guard(server.lock);
        server.answer.assign(reinterpret_cast<const char*>(data), size);
    }
    static const unsigned char kKept[] = {'k', 'e', 'p', 't'};
    ByteBuffer out;
    out.appendLpbyte(kKept, sizeof(kKept));
    ZHttp http;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = http.DownloadHttpContent(u"127.0.0.1", u"doc", out, true, nullptr, nullptr, ZHttp::HTTP_PROTOCOL);
    const auto took = std::chrono::steady_clock::now() - start;
    if (took > std::chrono::milliseconds(kBudgetMilliseconds + kSlackMilliseconds)) return false;
    if (out.size() < sizeof(kKept) || std::string(out.begin(), out.begin() + 4) != "kept") return false;
    return ok ? out.size() - sizeof(kKept) <= size : out.size() == sizeof(kKept);
}

}  // namespace httpanswerfuzz
