// ZHttp against a web server of the test's own on port 80 that sends a cut,
// oversized or no answer: the download fails within its bound and leaves
// the buffer as it was, whether the client has a time-out or not.
#include <gtest/gtest.h>
#include <chrono>
#include <string>
#include "communications/commdll/ZHttp.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/RawTcpPeer.h"
#include "platform/system/WinError.h"
#include "platform/network/WinHttp.h"
#include "platform/registry/WinRegistry.h"

namespace z_http_answer_test {

namespace {

using Clock = std::chrono::steady_clock;

void InNamespace(const std::function<void()>& body) {
    KQ_REQUIRE_NET_NAMESPACE();
    int code = kqtest::RunInNetNamespace([&]() -> int {
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(0, code) << "failures in the namespace are reported above";
}

void SetBudget(DWORD milliseconds) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\PrinterDriver\\V5.0\\Communications",
                                             0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegSetValueExW(key, u"HttpTimeoutMilliseconds", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&milliseconds),
                   sizeof(milliseconds));
    RegCloseKey(key);
}

std::string PaddedHeaders(size_t bytes) {
    std::string block = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; block.size() < bytes; ++i) block += "X-Pad-" + std::to_string(i) + ": " + std::string(990, 'p') + "\r\n";
    return block;
}

TEST(ZHttpAnswerTest, CutAnswersFailAtOnceAndLeaveTheBuffer) {
    InNamespace([] {
        const struct {
            const char* name;
            std::string answer;
            bool hold;
        } cases[] = {
            {"status line only", "HTTP/1.1 200 OK\r\n", false},
            {"headers cut", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nX-Cu", false},
            {"body short of its length", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nnineteen bytes only", false},
            {"chunk cut", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n20\r\nnot thirty-two", false},
            {"headers past the bound", PaddedHeaders(70 * 1024), true},
        };
        // libcurl and its TLS libraries load with the first session: not part of what is timed.
        HINTERNET first = WinHttpOpen(u"test", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, WINHTTP_FLAG_ASYNC);
        ASSERT_NE(nullptr, first);
        WinHttpCloseHandle(first);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            kqtest::RawTcpPeer web(kqtest::RawTcpPeer::AfterHttpRequest(c.answer, c.hold), 80);
            ASSERT_TRUE(web.Ok());
            // The client without a time-out of its own (as the delay-load
            // wrapper makes it for 0) and one with a long one.
            ZHttp unbounded;
            ZHttp bounded(nullptr, 60000, nullptr);
            for (ZHttp* http : {&unbounded, &bounded}) {
                ByteBuffer out;
                out.appendLpbyte(reinterpret_cast<const unsigned char*>("kept"), 4);
                const auto start = Clock::now();
                EXPECT_FALSE(
                    http->DownloadHttpContent(u"127.0.0.1", u"doc", out, true, nullptr, nullptr, ZHttp::HTTP_PROTOCOL));
                EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
                EXPECT_EQ("kept", std::string(out.begin(), out.end()));
            }
        }
    });
}

TEST(ZHttpAnswerTest, ClientWithoutATimeOutEndsAtTheSettingsBudget) {
    InNamespace([] {
        SetBudget(1500);
        // Accepts and reads the request, never answers.
        kqtest::RawTcpPeer silent([](const std::string&, bool&) { return std::string(); }, 80);
        ASSERT_TRUE(silent.Ok());
        ZHttp http;
        ByteBuffer out;
        const auto start = Clock::now();
        EXPECT_FALSE(http.DownloadHttpContent(u"127.0.0.1", u"doc", out, true, nullptr, nullptr, ZHttp::HTTP_PROTOCOL));
        const auto took = Clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(1400));
        EXPECT_LT(took, std::chrono::seconds(5));
        EXPECT_TRUE(out.empty());
    });
}

}  // namespace

}  // namespace z_http_answer_test
