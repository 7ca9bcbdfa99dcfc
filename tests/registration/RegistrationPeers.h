#pragma once
// The loopback peers of the internet channels (peers/registration_service.py)
// and the machine they are reached from: the deployment's names in the
// machine root's hosts file, a test authority the platform trusts, and a
// status sink and a control recorder that keep every text.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"
#include "platform/registry/WinRegistry.h"
#include "platform/windows/WinUser.h"
#include "registration/channels/Displayer.h"
#include "tests/registration/ScriptPeer.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"

namespace kqtest {

// The peer process, started with its JSON configuration, stopped by the
// destructor; waits until every listed port accepts.
class RegistrationPeer : public ScriptPeer {
public:
    RegistrationPeer(const std::string& config, const std::vector<int>& ports)
        : ScriptPeer("registration-peer", config) {
        Spawn({KQ_REGISTRATION_PEER, ConfigPath(), LogPath()});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int port : ports) {
            while (!Accepts(port)) {
                if (std::chrono::steady_clock::now() > deadline || Ended()) {
                    ADD_FAILURE() << "the registration peer did not start on port " << port;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        SetStarted();
    }

    // The logged requests, one JSON text each.
    std::vector<std::string> Requests() const { return Lines(); }

private:
    static bool Accepts(int port) {
        return RunCommand("python3 -c 'import socket,sys; socket.create_connection((\"127.0.0.1\", " +
                          std::to_string(port) + "), 1)' 2>/dev/null") == 0;
    }
};

// The deployment's hosts (and the test's own names) at 127.0.0.1 in the
// machine root's hosts file.
inline void WriteHostsFile() {
    WCHAR system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    std::string folder;
    ASSERT_TRUE(PlatformWindowsPathToLinux((std::u16string(system, length) + u"\\drivers\\etc").c_str(), folder));
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/hosts") << "# the test's names\n"
                                        "127.0.0.1 droplocs.zelor.invalid xmlrpc.zelor.invalid  # deployment\n"
                                        "127.0.0.1\tupdates.zelor.invalid other.test.invalid\n";
}

// An authority and a server certificate for 127.0.0.1 and the hosts file's
// names, in the machine root; trusted through the platform's extra
// authorities when trust is set. The key and certificate paths.
inline bool MakeServiceCertificates(bool trust, std::string& certificate, std::string& key) {
    const std::string folder = MachineRoot() + "/tls";
    std::filesystem::create_directories(folder);
    const std::string command =
        "set -e; cd '" + folder +
        "'; openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=kq-reg-ca"
        " -keyout ca.key -out ca.pem"
        "; openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=xmlrpc.zelor.invalid"
        " -keyout server.key -out server.csr"
        "; printf 'subjectAltName=IP:127.0.0.1,DNS:xmlrpc.zelor.invalid,DNS:updates.zelor.invalid,"
        "DNS:droplocs.zelor.invalid\\n' > san.ext"
        "; openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile san.ext"
        " -out server.pem";
    if (RunCommand(command + " >/dev/null 2>&1") != 0) return false;
    certificate = folder + "/server.pem";
    key = folder + "/server.key";
    const std::u16string ca = PlatformLinuxPathToWindows(folder + "/ca.pem");
    HKEY settings = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\WinHttp", 0, nullptr, 0, KEY_WRITE, nullptr,
                        &settings, nullptr) != ERROR_SUCCESS)
        return false;
    RegDeleteValueW(settings, u"ExtraCAFile");
    const LONG written = !trust ? ERROR_SUCCESS
                                : RegSetValueExW(settings, u"ExtraCAFile", 0, REG_SZ,
                                                 reinterpret_cast<const BYTE*>(ca.c_str()),
                                                 static_cast<DWORD>((ca.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(settings);
    return written == ERROR_SUCCESS;
}

// The texts a control of the UI thread is given from when the user's side
// follows it (its procedure replaced, one control at a time); the control
// goes on to show them.
class ControlTexts {
public:
    ControlTexts() { Current() = this; }
    ~ControlTexts() { Current() = nullptr; }
    ControlTexts(const ControlTexts&) = delete;
    ControlTexts& operator=(const ControlTexts&) = delete;
    void Follow(HWND control) {
        m_previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC));
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Record));
    }
    // What was shown, the empty texts left out.
    std::vector<std::u16string> Shown() {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<std::u16string> shown;
        for (const std::u16string& text : m_texts)
            if (!text.empty()) shown.push_back(text);
        return shown;
    }

private:
    static std::atomic<ControlTexts*>& Current() {
        static std::atomic<ControlTexts*> current{nullptr};
        return current;
    }
    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        ControlTexts* self = Current().load();
        if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
        if (message == WM_SETTEXT && lParam != 0) {
            std::lock_guard<std::mutex> guard(self->m_lock);
            self->m_texts.push_back(reinterpret_cast<const WCHAR*>(lParam));
        }
        return CallWindowProcW(self->m_previous.load(), window, message, wParam, lParam);
    }
    std::mutex m_lock;
    std::vector<std::u16string> m_texts;
    std::atomic<WNDPROC> m_previous{nullptr};
};

// A status sink that keeps every text written to it.
class KeptTexts : public Displayer {
public:
    void Clear() override {}
    void WriteRaw(const WCHAR* text, int length) override {
        std::u16string piece(text, static_cast<size_t>(length));
        if (piece == u"\r\n" || piece == u"\n") return;
        texts.push_back(piece);
    }
    bool Holds(const std::u16string& text) const {
        for (const std::u16string& kept : texts)
            if (kept == text) return true;
        return false;
    }
    std::vector<std::u16string> texts;
};

}  // namespace kqtest
