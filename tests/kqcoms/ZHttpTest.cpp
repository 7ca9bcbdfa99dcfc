/*
 * Starts small peer servers in a private network namespace, downloads from them through ZHttp, and
 * checks the returned flag, the bytes in the buffer or file, the requests the peer recorded and
 * the protocol number left in the registry. Settings travel to the client through registry values,
 * so a test writes them before the download they should affect. Tests that expect no remembered
 * protocol depend on starting with none stored. Downloads append to the buffer they are given,
 * which is why tests clear it between calls or count the earlier bytes in.
 */
#include "communications/commdll/ZHttp.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/HttpPeers.h"
#include "tests/support/TestSupport.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"

namespace z_http_test {

namespace {

using Clock = std::chrono::steady_clock;

// Per-user memory of which protocol worked, one DWORD named after the host exactly as the caller
// gave it. The tests read 0 for http and seed 1 for https.
const WCHAR kProtocols[] = u"Software\\Zelor\\PrinterDriver\\V5.0\\HTTP_DOWNLOAD_PROTOCOLS";
const WCHAR kSettings[] = u"Software\\Zelor\\PrinterDriver\\V5.0\\Communications";
const WCHAR kInternet[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// Creates the key when it is missing and overwrites the value. A failed ASSERT leaves just this
// helper, so the calling test runs on, but the failure is recorded and InNamespace still reports
// it.
void SetDword(HKEY root, const WCHAR* path, const WCHAR* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

void SetText(HKEY root, const WCHAR* path, const WCHAR* name, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
}

// The remembered protocol of host; -1 when none is stored.
long Remembered(const WCHAR* host) {
    HKEY key = nullptr;
    // A missing key and a missing value both give -1, which keeps "nothing stored" apart from 0,
    // the number for http.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kProtocols, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
    DWORD value = 0, type = 0, size = sizeof(value);
    LSTATUS status = RegQueryValueExW(key, host, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? static_cast<long>(value) : -1;
}

std::string Text(const ByteBuffer& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Counts lines, not occurrences: a line holding part twice adds one. Callers include the closing
// quote in part, because "http" without it would also match the https requests.
size_t Count(const std::vector<std::string>& lines, const std::string& part) {
    size_t count = 0;
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) ++count;
    return count;
}

// Runs body in a network namespace of its own; its failures fail the test.
void InNamespace(const std::function<void()>& body) {
    // The outcome leaves the namespace as a return code. An ASSERT that fails in body returns from
    // body alone, so the HasFailure check after it still runs and turns the failure into 1.
    int code = kqtest::RunInNetNamespace([&]() -> int {
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(0, code) << "failures in the namespace are reported above";
}

// Certificates of a test authority, and the https peer that uses them.
std::string Certificates() {
    // The folder returned is the link between the helpers: WithHttps takes server.pem and
    // server.key from it, TrustTestAuthority takes ca.pem. The mkdir result is not checked, so a
    // folder that exists already is fine; the check is on making the certificates.
    std::string folder = kqtest::MachineRoot() + "/certs";
    mkdir(folder.c_str(), 0700);
    EXPECT_TRUE(kqtest::MakeTestCertificates(folder));
    return folder;
}

// Extra arguments that make one HttpPeer answer https beside http, so a single request list shows
// which scheme each attempt used.
std::vector<std::string> WithHttps(const std::string& certs) {
    return {"--https", certs + "/server.pem", certs + "/server.key"};
}

// Until this runs, the peer's certificate has an unknown issuer and https downloads fail. Tests
// that need https to reach the peer call it first; CertificatesAreChecked calls it late on
// purpose.
void TrustTestAuthority(const std::string& certs) {
    SetText(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\WinHttp", u"ExtraCAFile",
            kqtest::W((certs + "/ca.pem").c_str()));
}

const WCHAR* const kHost = u"127.0.0.1";

TEST(ZHttpTest, StopEventSetAlreadyEndsEveryFormAtOnce) {
    InNamespace([] {
        kqtest::HttpPeer web("http", {}, 80);
        // Manual-reset and signalled from the start. An auto-reset event would be cleared by the
        // first wait that saw it, and the later downloads would then run.
        HANDLE stop = CreateEventW(nullptr, TRUE, TRUE, nullptr);
        ZHttp http(stop, nullptr);
        ByteBuffer out;
        EXPECT_FALSE(http.DownloadHttpContent(kHost, u"ok", out, true, nullptr, nullptr));
        EXPECT_FALSE(http.DownloadHttpContent(kHost, u"ok", out, true, nullptr, nullptr, ZHttp::HTTP_PROTOCOL));
        std::u16string file = kqtest::W((kqtest::MachineRoot() + "/stopped.bin").c_str());
        EXPECT_FALSE(http.DownloadHttpContentToFile(kHost, u"ok", file.c_str(), true, nullptr, nullptr,
                                                    ZHttp::REMEMBERED_PROTOCOL));
        EXPECT_FALSE(http.DownloadHttpContentToFileUsingFullURL(u"http://127.0.0.1/ok", file.c_str(), true, nullptr,
                                                                nullptr, ZHttp::HTTP_PROTOCOL));
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(web.Requests().empty());
        HKEY key = nullptr;
        // Even the key must be absent: a stopped download has learned nothing about the host, so
        // it may not create the protocol memory.
        EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kProtocols, 0, KEY_READ, &key));
        CloseHandle(stop);
    });
}

TEST(ZHttpTest, HttpOnlyHostIsRememberedAndTriedFirstNextTime) {
    InNamespace([] {
        kqtest::HttpPeer web("http", {}, 80);  // 443 refuses
        ZHttp http;
        ByteBuffer out;
        // With no protocol argument and nothing remembered, https is tried first, is refused, and
        // http follows. The success over http is what stores 0.
        ASSERT_TRUE(http.DownloadHttpContent(kHost, u"ok", out, true, nullptr, nullptr));
        EXPECT_EQ("document over http", Text(out));
        EXPECT_EQ(0, Remembered(kHost));
        out.clear();
        auto start = Clock::now();
        ASSERT_TRUE(http.DownloadHttpContent(kHost, u"ok", out, true, nullptr, nullptr));
        EXPECT_EQ("document over http", Text(out));
        // One request per download. The refused https connection of the first download never
        // reached this peer, so it is not in the list.
        EXPECT_EQ(2u, web.Requests().size());
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    });
}

TEST(ZHttpTest, ResponsesOfOneAttempt) {
    InNamespace([] {
        kqtest::HttpPeer web("http", {}, 80);
        struct Case {
            const WCHAR* path;
            bool ok;
            const char* body;  // after "kept:"
        } cases[] = {
            {u"ok", true, "document over http"},
            {u"/ok", true, "document over http"},
            {u"missing", false, ""},
            {u"empty", true, ""},
            {u"chunked", true, "first,second,third"},
        };
        // A leading slash in the path makes no difference, and a failed download adds nothing to
        // the buffer. "empty" succeeds and adds nothing either, so the returned flag, not the
        // buffer size, tells success from failure.
        for (const Case& c : cases) {
            ZHttp http;
            ByteBuffer out;
            out.appendLpbyte(reinterpret_cast<const unsigned char*>("kept:"), 5);
            EXPECT_EQ(c.ok, http.DownloadHttpContent(kHost, c.path, out, true, nullptr, nullptr, ZHttp::HTTP_PROTOCOL))
                << kqtest::N(c.path);
            EXPECT_EQ(std::string("kept:") + c.body, Text(out)) << kqtest::N(c.path);
        }
        std::vector<std::string> requests = web.Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_NE(std::string::npos, requests[0].find("\"agent\": \"Zelor Download Manager\""));
    });
}

// A window on its own thread, pumping messages, recording the progress values.
class ProgressWindow {
public:
    ProgressWindow() {
        // The thread starts in the constructor body because it uses m_ready and m_window, which
        // are declared after m_thread and would not yet be initialized in its member initializer.
        // The window is created on this thread since messages go to the queue of the creating
        // thread.
        m_thread = std::thread([this] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = &ProgressWindow::Procedure;
            windowClass.lpszClassName = u"KqProgressTest";
            RegisterClassW(&windowClass);
            m_window = CreateWindowExW(0, u"KqProgressTest", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                       nullptr);
            // Must come before m_ready. The constructor returns once m_ready is true, and from
            // then on a progress message may arrive that Procedure records through s_self.
            // Messages sent during creation come earlier, but they go to DefWindowProcW and do not
            // need it.
            s_self = this;
            m_ready = true;
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
            DestroyWindow(m_window);
        });
        while (!m_ready) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~ProgressWindow() {
        // WM_QUIT makes GetMessageW return 0, which ends the loop, and the thread then destroys
        // the window itself, as only the creating thread may. The join keeps the members alive
        // until that is done.
        PostMessageW(m_window, WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND Handle() const { return m_window; }
    std::vector<int> Values() const { return m_values; }

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // The progress message: wParam holds the percentage and lParam is expected to be 1.
        if (message == WM_APP + 201) {
            EXPECT_EQ(1, lParam);
            s_self->m_values.push_back(static_cast<int>(wParam));
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // A window procedure has no this pointer, so it finds the object here. There is one pointer
    // for the class: a second live ProgressWindow would receive the values meant for the first.
    static ProgressWindow* s_self;
    std::thread m_thread;
    std::atomic<bool> m_ready{false};
    HWND m_window = nullptr;
    std::vector<int> m_values;
};
ProgressWindow* ProgressWindow::s_self = nullptr;

TEST(ZHttpTest, ProgressRisesStrictlyOnlyWithALength) {
    InNamespace([] {
        kqtest::HttpPeer web("http", {}, 80);
        {
            // The inner scope ends this window before the next one is made, so s_self and the
            // recorded values belong to one download at a time.
            ProgressWindow window;
            ZHttp http(nullptr, window.Handle());
            ByteBuffer out;
            ASSERT_TRUE(http.DownloadHttpContent(kHost, u"large", out, true, nullptr, nullptr, ZHttp::HTTP_PROTOCOL));
            EXPECT_EQ(200000u, out.size());
            std::vector<int> values = window.Values();
            ASSERT_GE(values.size(), 2u);
            // Strictly rising means a repeated percentage is a failure too: 40, 40 would not pass.
            for (size_t i = 1; i < values.size(); ++i) EXPECT_LT(values[i - 1], values[i]);
            EXPECT_EQ(100, values.back());
        }
        ProgressWindow window;
        ZHttp http(nullptr, window.Handle());
        ByteBuffer out;
        ASSERT_TRUE(http.DownloadHttpContent(kHost, u"chunked", out, true, nullptr, nullptr, ZHttp::HTTP_PROTOCOL));
        // A chunked answer announces no length, so there is no percentage to work out and no
        // message may be sent.
        EXPECT_TRUE(window.Values().empty());
    });
}

TEST(ZHttpTest, EachAttemptHasItsOwnTimeOut) {
    InNamespace([] {
        std::string certs = Certificates();
        // Without trust the https attempt would end at the certificate check, before any request
        // was sent. It would not use up its time-out, and the https count below would be 0.
        TrustTestAuthority(certs);
        kqtest::HttpPeer web("http", WithHttps(certs), 80);
        ZHttp http(nullptr, 2500, nullptr);
        ByteBuffer out;
        auto start = Clock::now();
        EXPECT_FALSE(http.DownloadHttpContent(kHost, u"slow", out, true, nullptr, nullptr));
        auto took = Clock::now() - start;
        // Two attempts of 2500 ms each, https then http, give about 5000 ms; 100 ms are allowed
        // for timer rounding. One time-out shared by both attempts would end near 2500 and fail
        // here.
        EXPECT_GE(took, std::chrono::milliseconds(4900));
        EXPECT_LT(took, std::chrono::milliseconds(8500));
        EXPECT_EQ(1u, Count(web.Requests(), "\"scheme\": \"https\""));
        EXPECT_EQ(1u, Count(web.Requests(), "\"scheme\": \"http\""));
        // Neither protocol delivered the document, so neither is remembered.
        EXPECT_EQ(-1, Remembered(kHost));
    });
}

TEST(ZHttpTest, StopEventEndsARunningDownload) {
    InNamespace([] {
        kqtest::HttpPeer web("http", {}, 80);
        // Not signalled at first, so the download really starts; the stopper thread sets it after
        // 300 ms.
        HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread stopper([stop] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            SetEvent(stop);
        });
        ZHttp http(stop, nullptr);
        ByteBuffer out;
        auto start = Clock::now();
        EXPECT_FALSE(http.DownloadHttpContent(kHost, u"slow", out, true, nullptr, nullptr, ZHttp::HTTP_PROTOCOL));
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
        // The thread uses the handle, so it is joined before CloseHandle. The checks above are
        // EXPECT and not ASSERT, because an early return would destroy a thread that is still
        // joinable and end the process.
        stopper.join();
        CloseHandle(stop);
    });
}

TEST(ZHttpTest, BodyAboveTheMaximumFailsAndLeavesTheBuffer) {
    InNamespace([] {
        SetDword(HKEY_LOCAL_MACHINE, kSettings, u"HttpMaximumBodyBytes", 1024 * 1024);
        kqtest::HttpPeer web("http", {}, 80);
        ZHttp http(nullptr, 20000, nullptr);
        ByteBuffer out;
        out.appendLpbyte(reinterpret_cast<const unsigned char*>("kept"), 4);
        EXPECT_FALSE(http.DownloadHttpContent(kHost, u"endless", out, true, nullptr, nullptr, ZHttp::HTTP_PROTOCOL));
        EXPECT_EQ("kept", Text(out));
        // Below the maximum the same client still downloads.
        EXPECT_TRUE(http.DownloadHttpContent(kHost, u"large", out, true, nullptr, nullptr, ZHttp::HTTP_PROTOCOL));
        // The 4 bytes kept from before plus the 200000 of the document: the failed download left
        // the buffer usable, and the next one appended to it.
        EXPECT_EQ(200004u, out.size());
    });
}

TEST(ZHttpTest, BodyBufferHoldsNoMoreThanTheMaximum) {
    InNamespace([] {
        kqtest::HttpPeer web("http", {}, 80);
        constexpr size_t kKept = 4;
        constexpr size_t kOneRead = 8192;  // the client reads the body 8 KiB at a time
        const struct {
            const WCHAR* path;
            DWORD maximum;
            bool ok;
        } cases[] = {
            {u"endless", 1024 * 1024, false},  // chunked, past the maximum
            {u"large", 200000, true},          // 200000 bytes with their Content-Length
        };
        // In the second case the body is exactly as long as the maximum, which must still succeed:
        // the limit is the largest size allowed, not the first one refused.
        for (const auto& c : cases) {
            SetDword(HKEY_LOCAL_MACHINE, kSettings, u"HttpMaximumBodyBytes", c.maximum);
            ZHttp http(nullptr, 20000, nullptr);
            ByteBuffer out;
            out.appendLpbyte(reinterpret_cast<const unsigned char*>("kept"), kKept);
            EXPECT_EQ(c.ok, http.DownloadHttpContent(kHost, c.path, out, true, nullptr, nullptr,
                                                     ZHttp::HTTP_PROTOCOL));
            // On success 4 + 200000 = 200004 bytes, on failure the 4 kept. The capacity may reach
            // 4 + 200000 + 8192 = 208196 for "large", so a buffer grown by rounding up to a power
            // of two, 262144, would fail.
            EXPECT_EQ(c.ok ? kKept + c.maximum : kKept, out.size());
            // What the buffer holds: the bytes kept, the maximum and at most
            // the read that found the body too long.
            EXPECT_LE(out.capacity(), kKept + c.maximum + kOneRead) << kqtest::N(c.path);
        }
    });
}

TEST(ZHttpTest, CertificatesAreChecked) {
    InNamespace([] {
        std::string certs = Certificates();
        kqtest::HttpPeer web("http", WithHttps(certs), 80);
        ZHttp http;
        ByteBuffer out;
        EXPECT_FALSE(http.DownloadHttpContent(kHost, u"ok", out, true, nullptr, nullptr, ZHttp::HTTPS_PROTOCOL));
        EXPECT_TRUE(out.empty());
        // The client broke off during the handshake, so the peer never saw a request.
        EXPECT_EQ(0u, Count(web.Requests(), "https"));
        // The same ZHttp object is used before and after, so the added authority has to take
        // effect without making a new client.
        TrustTestAuthority(certs);
        EXPECT_TRUE(http.DownloadHttpContent(kHost, u"ok", out, true, nullptr, nullptr, ZHttp::HTTPS_PROTOCOL));
        EXPECT_EQ("document over https", Text(out));
        // The name in the certificate must match the host.
        out.clear();
        EXPECT_FALSE(http.DownloadHttpContent(u"127.0.0.2", u"ok", out, true, nullptr, nullptr, ZHttp::HTTPS_PROTOCOL));
    });
}

TEST(ZHttpTest, CredentialsNeverFallBackToHttp) {
    InNamespace([] {
        kqtest::HttpPeer web("http", {}, 80);  // https refused
        ZHttp http;
        ByteBuffer out;
        // Falling back here would send the password unencrypted to a host not known as http only.
        // The download fails instead, and the empty request list shows that http was not even
        // tried.
        EXPECT_FALSE(http.DownloadHttpContent(kHost, u"basic", out, true, u"alice", u"s3cret"));
        EXPECT_TRUE(web.Requests().empty());
        EXPECT_EQ(-1, Remembered(kHost));
        // Once downloads without credentials remembered the host as http,
        // credentials go there over http.
        ASSERT_TRUE(http.DownloadHttpContent(kHost, u"ok", out, true, nullptr, nullptr));
        EXPECT_EQ(0, Remembered(kHost));
        out.clear();
        EXPECT_TRUE(http.DownloadHttpContent(kHost, u"basic", out, true, u"alice", u"s3cret"));
        EXPECT_EQ("welcome alice", Text(out));
        // A wrong password is a failed download, not a fall-back.
        EXPECT_FALSE(http.DownloadHttpContent(kHost, u"basic", out, true, u"alice", u"wrong"));
        // The failed login leaves the stored 0 as it was.
        EXPECT_EQ(0, Remembered(kHost));
    });
}

TEST(ZHttpTest, CredentialsOverHttpsWriteNoProtocolMemory) {
    InNamespace([] {
        std::string certs = Certificates();
        TrustTestAuthority(certs);
        kqtest::HttpPeer web("http", WithHttps(certs), 80);
        // Seeds the memory with https, as if an earlier download had succeeded that way.
        SetDword(HKEY_CURRENT_USER, kProtocols, kHost, 1);
        ZHttp http;
        ByteBuffer out;
        // Remembered as https, but that host's https fails now: no http.
        EXPECT_FALSE(http.DownloadHttpContent(kHost, u"missing", out, true, u"alice", u"s3cret"));
        EXPECT_EQ(0u, Count(web.Requests(), "\"scheme\": \"http\""));
        EXPECT_TRUE(http.DownloadHttpContent(kHost, u"basic", out, true, u"alice", u"s3cret"));
        EXPECT_EQ("welcome alice", Text(out));
        // Still the seeded 1, after one failed and one successful download with credentials.
        EXPECT_EQ(1, Remembered(kHost));
        EXPECT_EQ(0u, Count(web.Requests(), "\"scheme\": \"http\""));
    });
}

TEST(ZHttpTest, RedirectCarriesNoCredentialsToAnotherHost) {
    InNamespace([] {
        kqtest::HttpPeer web("http", {}, 80);
        ZHttp http;
        ByteBuffer out;
        // Same host: followed with the credentials.
        EXPECT_TRUE(http.DownloadHttpContent(kHost, u"redirect-to/~basic", out, true, u"alice", u"s3cret",
                                             ZHttp::HTTP_PROTOCOL));
        EXPECT_EQ("welcome alice", Text(out));
        // Another host: followed without them.
        out.clear();
        EXPECT_FALSE(http.DownloadHttpContent(kHost, u"redirect-to/http:~~127.0.0.2~basic", out, true, u"alice",
                                              u"s3cret", ZHttp::HTTP_PROTOCOL));
        std::vector<std::string> requests = web.Requests();
        // Each download makes two requests, the redirect and its target, so index 3 is the target
        // of the second one. Its empty authorization field shows that the credentials were
        // dropped, and is why that download fails.
        ASSERT_EQ(4u, requests.size());
        EXPECT_NE(std::string::npos, requests[3].find("\"host\": \"127.0.0.2\""));
        EXPECT_NE(std::string::npos, requests[3].find("\"authorization\": \"\""));
    });
}

TEST(ZHttpTest, NamedProxyIsUsedUnlessDirect) {
    InNamespace([] {
        kqtest::HttpPeer web("http", {}, 80);
        kqtest::HttpPeer proxy("proxy", {}, 3128);
        SetDword(HKEY_CURRENT_USER, kInternet, u"ProxyEnable", 1);
        SetText(HKEY_CURRENT_USER, kInternet, u"ProxyServer", u"127.0.0.1:3128");
        ZHttp http;
        ByteBuffer out;
        // The fourth argument asks for a direct connection; false lets the user's proxy settings
        // apply. The proxy answers with a text of its own naming the full address, so the body
        // tells which route was taken.
        ASSERT_TRUE(http.DownloadHttpContent(kHost, u"ok", out, false, nullptr, nullptr, ZHttp::HTTP_PROTOCOL));
        EXPECT_EQ("proxied http://127.0.0.1/ok", Text(out));
        out.clear();
        ASSERT_TRUE(http.DownloadHttpContent(kHost, u"ok", out, true, nullptr, nullptr, ZHttp::HTTP_PROTOCOL));
        EXPECT_EQ("document over http", Text(out));
        // A proxy script is not evaluated: the connection goes direct.
        SetText(HKEY_CURRENT_USER, kInternet, u"AutoConfigURL", u"http://127.0.0.1/proxy.pac");
        out.clear();
        // ProxyEnable and ProxyServer are still set, yet the script address takes precedence over
        // them and leads to a direct connection.
        ASSERT_TRUE(http.DownloadHttpContent(kHost, u"ok", out, false, nullptr, nullptr, ZHttp::HTTP_PROTOCOL));
        EXPECT_EQ("document over http", Text(out));
        // Three downloads, of which only the first went through the proxy.
        EXPECT_EQ(1u, proxy.Requests().size());
    });
}

TEST(ZHttpTest, Ipv6LiteralIsBracketedAndRememberedAsGiven) {
    InNamespace([] {
        kqtest::HttpPeer web("http", {"--v6"}, 80, true);
        ZHttp http;
        ByteBuffer out;
        ASSERT_TRUE(http.DownloadHttpContent(u"::1", u"ok", out, true, nullptr, nullptr));
        EXPECT_EQ("document over http", Text(out));
        // The memory uses the bare "::1" the caller passed, while the Host header needs brackets.
        // The text searched for next stops at the bracket, so a port after it would match as well.
        EXPECT_EQ(0, Remembered(u"::1"));
        EXPECT_EQ(1u, Count(web.Requests(), "\"host\": \"[::1]"));
    });
}

TEST(ZHttpTest, FullAddressIsSplitWhateverTheSchemeCase) {
    InNamespace([] {
        kqtest::HttpPeer web("http", {}, 80);
        ZHttp http;
        std::u16string file = kqtest::W((kqtest::MachineRoot() + "/drive_c/ok.bin").c_str());
        mkdir((kqtest::MachineRoot() + "/drive_c").c_str(), 0700);
        std::u16string windowsFile = u"C:\\ok.bin";
        ASSERT_TRUE(http.DownloadHttpContentToFileUsingFullURL(u"HTTP://127.0.0.1/ok", windowsFile.c_str(), true,
                                                               nullptr, nullptr, ZHttp::HTTP_PROTOCOL));
        EXPECT_EQ("document over http", kqtest::GetFile(windowsFile));
        // The scheme is recognized in capitals, and the request carries just the path, with scheme
        // and host split off.
        EXPECT_NE(std::string::npos, web.Requests()[0].find("\"path\": \"/ok\""));
        // A failed download writes no file.
        EXPECT_FALSE(http.DownloadHttpContentToFileUsingFullURL(u"http://127.0.0.1/missing", u"C:\\missing.bin", true,
                                                                nullptr, nullptr, ZHttp::HTTP_PROTOCOL));
        struct stat info;
        // stat fails when there is no such file, so a nonzero result is the wanted outcome.
        EXPECT_NE(0, stat((kqtest::MachineRoot() + "/drive_c/missing.bin").c_str(), &info));
        (void)file;
    });
}

}  // namespace

}  // namespace z_http_test
