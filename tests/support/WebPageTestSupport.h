#pragma once
// What the hosted browser's tests share: their web server
// (tests/support/peers/webpages.py, Python's http.server, on a free loopback
// port, started by the test and stopped with its object; KQ_WEB_PAGES_SCRIPT
// names the script), a host window, a bounded message pump and the
// screenshots of what the browser shows.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPaint.h"
#include "platform/registry/WinRegistry.h"
#include "platform/windows/WinUser.h"
#include "tests/support/TestSupport.h"

namespace kqtest {

class WebPagePeer {
public:
    // Waits up to 10 s for the server to listen; Started() says whether it
    // did. With a certificate and key it serves the pages over TLS too.
    explicit WebPagePeer(const std::string& certificate = "", const std::string& key = "")
        : m_folder(std::make_unique<TempFolder>()) {
        m_pid = fork();
        if (m_pid == 0) {
            if (certificate.empty())
                execlp("python3", "python3", KQ_WEB_PAGES_SCRIPT, m_folder->Path().c_str(), static_cast<char*>(nullptr));
            else
                execlp("python3", "python3", KQ_WEB_PAGES_SCRIPT, m_folder->Path().c_str(), certificate.c_str(),
                       key.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 200 && m_pid > 0 && m_port.empty(); ++i) {
            std::ifstream file(m_folder->Path() + "/port");
            std::getline(file, m_port);
            if (m_port.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::ifstream secure(m_folder->Path() + "/https-port");
        std::getline(secure, m_securePort);
    }
    ~WebPagePeer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }
    WebPagePeer(const WebPagePeer&) = delete;
    WebPagePeer& operator=(const WebPagePeer&) = delete;

    bool Started() const { return !m_port.empty(); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + m_port + path; }
    std::string SecureUrl(const std::string& path) const { return "https://127.0.0.1:" + m_securePort + path; }
    // The logged requests, one JSON text each.
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        std::ifstream file(m_folder->Path() + "/log");
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }
    bool Requested(const std::string& path) const {
        for (const std::string& line : Log()) {
            if (line.find("\"path\": \"" + path + "\"") != std::string::npos) return true;
        }
        return false;
    }

private:
    std::unique_ptr<TempFolder> m_folder;
    pid_t m_pid = -1;
    std::string m_port;
    std::string m_securePort;
};

// A visible top-level window of 640 x 480 to put the browser in.
inline HWND MakeHostWindow(const WCHAR* title) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = u"KqWebHost";
    RegisterClassExW(&windowClass);
    return CreateWindowExW(0, u"KqWebHost", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 640, 480, nullptr,
                           nullptr, nullptr, nullptr);
}

// Dispatches this thread's messages until done() holds or seconds pass;
// answers done().
inline bool PumpUntil(const std::function<bool()>& done, int seconds = 15) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MSG message{};
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return true;
}

// Dispatches what is waiting now (paints included).
inline void PumpPending() {
    MSG message{};
    for (int i = 0; i < 1000 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The window as seen, as pixels; also written as
// $KQ_SCREENSHOTS/<suite>.<test>/<name>.png when that is set.
struct Seen {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    bool Has(COLORREF colour) const { return std::find(pixels.begin(), pixels.end(), colour) != pixels.end(); }
};
inline Seen Screenshot(HWND window, const std::string& name) {
    std::string path = MachineRoot() + "/" + name + ".png";
    if (const char* folder = std::getenv("KQ_SCREENSHOTS")) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string directory = std::string(folder) + "/" + test->test_suite_name() + "." + test->name();
        std::string command = "mkdir -p '" + directory + "'";
        if (std::system(command.c_str()) == 0) path = directory + "/" + name + ".png";
    }
    std::u16string wide(path.begin(), path.end());
    Seen seen;
    EXPECT_TRUE(PlatformCaptureWindow(window, wide.c_str()));
    EXPECT_TRUE(PlatformGdiReadPng(wide.c_str(), &seen.width, &seen.height, &seen.pixels));
    return seen;
}

// Sets a REG_DWORD bound of HKLM\Software\Zelor\Platform\WebBrowser.
inline void SetBrowserBound(const WCHAR* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\WebBrowser", 0,
                                             nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                            sizeof(value)));
    RegCloseKey(key);
}

}  // namespace kqtest
