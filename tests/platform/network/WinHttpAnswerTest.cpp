// WinHTTP against a loopback peer that sends a cut or oversized answer: the
// request ends with REQUEST_ERROR and ERROR_WINHTTP_INVALID_SERVER_RESPONSE
// at once, never waiting for a time-out.
#include <gtest/gtest.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/network/WinHttp.h"
#include "tests/support/RawTcpPeer.h"

namespace win_http_answer_test {

namespace {

using Clock = std::chrono::steady_clock;

// What the callback saw, for the test thread to wait on.
struct Progress {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<DWORD> statuses;
    DWORD error = 0;
    DWORD_PTR api = 0;
    DWORD lastRead = 0;
    int reads = 0;
};

void Callback(HINTERNET, DWORD_PTR context, DWORD status, LPVOID information, DWORD length) {
    auto* progress = reinterpret_cast<Progress*>(context);
    if (progress == nullptr) return;
    std::lock_guard<std::mutex> guard(progress->lock);
    progress->statuses.push_back(status);
    if (status == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR) {
        const auto* result = static_cast<const WINHTTP_ASYNC_RESULT*>(information);
        progress->error = result->dwError;
        progress->api = result->dwResult;
    } else if (status == WINHTTP_CALLBACK_STATUS_READ_COMPLETE) {
        progress->lastRead = length;
        ++progress->reads;
    }
    progress->changed.notify_all();
}

// Waits up to 5 s for wanted or an error; true for wanted.
bool Await(Progress& progress, DWORD wanted, size_t& seen) {
    std::unique_lock<std::mutex> guard(progress.lock);
    const bool arrived = progress.changed.wait_for(guard, std::chrono::seconds(5), [&] {
        for (size_t i = seen; i < progress.statuses.size(); ++i) {
            if (progress.statuses[i] == wanted || progress.statuses[i] == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR)
                return true;
        }
        return false;
    });
    if (!arrived) return false;
    bool found = false;
    for (; seen < progress.statuses.size(); ++seen) found = found || progress.statuses[seen] == wanted;
    return found && progress.error == 0;
}

// Runs one GET of the peer's answer to its end; the body read, or the
// error with the call it ended.
struct Outcome {
    bool completed = false;
    std::string body;
    DWORD error = 0;
    DWORD_PTR api = 0;
    DWORD laterReadError = 0;  // of a read asked after the failure
};

Outcome Get(int port) {
    Outcome outcome;
    Progress progress;
    HINTERNET session = WinHttpOpen(u"test", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, WINHTTP_FLAG_ASYNC);
    WinHttpSetStatusCallback(session, &Callback, WINHTTP_CALLBACK_FLAG_ALL_NOTIFICATIONS, 0);
    HINTERNET connection = WinHttpConnect(session, u"127.0.0.1", static_cast<INTERNET_PORT>(port), 0);
    HINTERNET request = WinHttpOpenRequest(connection, u"GET", u"/", nullptr, nullptr, nullptr, 0);
    size_t seen = 0;
    char buffer[4096];
    if (WinHttpSendRequest(request, nullptr, 0, nullptr, 0, 0, reinterpret_cast<DWORD_PTR>(&progress)) &&
        Await(progress, WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE, seen) &&
        WinHttpReceiveResponse(request, nullptr) && Await(progress, WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE, seen)) {
        for (;;) {
            if (!WinHttpReadData(request, buffer, sizeof(buffer), nullptr) ||
                !Await(progress, WINHTTP_CALLBACK_STATUS_READ_COMPLETE, seen))
                break;
            std::lock_guard<std::mutex> guard(progress.lock);
            if (progress.lastRead == 0) {
                outcome.completed = true;
                break;
            }
            outcome.body.append(buffer, progress.lastRead);
        }
    }
    {
        std::lock_guard<std::mutex> guard(progress.lock);
        outcome.error = progress.error;
        outcome.api = progress.api;
    }
    if (outcome.error != 0) {
        // The calls after the failure answer at once.
        if (!WinHttpReadData(request, buffer, sizeof(buffer), nullptr)) outcome.laterReadError = GetLastError();
    }
    // The request's worker sends HANDLE_CLOSING; the context must outlive it.
    WinHttpCloseHandle(request);
    {
        std::unique_lock<std::mutex> guard(progress.lock);
        progress.changed.wait_for(guard, std::chrono::seconds(5), [&] {
            return !progress.statuses.empty() && progress.statuses.back() == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING;
        });
    }
    WinHttpCloseHandle(connection);
    WinHttpCloseHandle(session);
    return outcome;
}

std::string Headers(size_t bytes) {
    std::string block = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; block.size() < bytes; ++i) block += "X-Pad-" + std::to_string(i) + ": " + std::string(990, 'p') + "\r\n";
    return block;
}

TEST(WinHttpAnswerTest, CutOrOversizedAnswersFailAtOnce) {
    struct Case {
        const char* name;
        std::string answer;
        bool hold;
        DWORD_PTR api;
        size_t bodyAtMost;
    };
    const Case cases[] = {
        {"status line only", "HTTP/1.1 200 OK\r\n", false, API_RECEIVE_RESPONSE, 0},
        {"headers cut", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nX-Cut: ye", false, API_RECEIVE_RESPONSE, 0},
        {"body short of its length", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly twenty bytes..", false,
         API_READ_DATA, 19},
        {"chunk cut", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n20\r\nnot thirty-two bytes", false,
         API_READ_DATA, 20},
        // Held open: the bound, not the hang-up, ends it.
        {"headers past the bound", Headers(70 * 1024), true, API_RECEIVE_RESPONSE, 0},
    };
    // libcurl and its TLS libraries load with the first session: not part of what is timed.
    HINTERNET first = WinHttpOpen(u"test", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, WINHTTP_FLAG_ASYNC);
    ASSERT_NE(nullptr, first);
    WinHttpCloseHandle(first);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kqtest::RawTcpPeer peer(kqtest::RawTcpPeer::AfterHttpRequest(c.answer, c.hold));
        ASSERT_TRUE(peer.Ok());
        const auto start = Clock::now();
        const Outcome outcome = Get(peer.Port());
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
        EXPECT_FALSE(outcome.completed);
        EXPECT_EQ(static_cast<DWORD>(ERROR_WINHTTP_INVALID_SERVER_RESPONSE), outcome.error);
        EXPECT_EQ(c.api, outcome.api);
        EXPECT_EQ(static_cast<DWORD>(ERROR_WINHTTP_INVALID_SERVER_RESPONSE), outcome.laterReadError);
        EXPECT_LE(outcome.body.size(), c.bodyAtMost);
    }
    // The same answers complete are read whole; headers just below the bound pass.
    const std::pair<std::string, std::string> whole[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nwhole", "whole"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nwhole\r\n0\r\n\r\n", "whole"},
        {Headers(60 * 1024) + "Content-Length: 2\r\n\r\nok", "ok"},
    };
    for (const auto& answer : whole) {
        kqtest::RawTcpPeer peer(kqtest::RawTcpPeer::AfterHttpRequest(answer.first));
        const Outcome outcome = Get(peer.Port());
        EXPECT_TRUE(outcome.completed);
        EXPECT_EQ(0u, outcome.error);
        EXPECT_EQ(answer.second, outcome.body);
    }
}

}  // namespace

}  // namespace win_http_answer_test
