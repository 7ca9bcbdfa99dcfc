#pragma once
// The modem tests' far end: a pty whose tty end a COM port setting names,
// and peers/modem_peer.py on its controlling end, playing the Hayes modem
// and the service's end of the packet protocol.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/WinRegistry.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestSupport.h"

namespace kqtest {

inline std::string ModemPeerScript() {
    std::string path = KQ_REGISTRATION_PEER;
    return path.substr(0, path.rfind('/') + 1) + "modem_peer.py";
}

struct ModemSetting {
    const char16_t* key;
    const char16_t* name;
    DWORD media;
};

// The machine's modem list, each on the given tty.
inline void SetModems(const std::vector<ModemSetting>& modems, const std::string& tty) {
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\Modems");
    const std::u16string port(tty.begin(), tty.end());
    for (const ModemSetting& modem : modems) {
        HKEY key = nullptr;
        const std::u16string path = std::u16string(u"Software\\Zelor\\Platform\\Modems\\") + modem.key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const std::u16string name = modem.name;
        RegSetValueExW(key, u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                       static_cast<DWORD>((name.size() + 1) * 2));
        RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                       static_cast<DWORD>((port.size() + 1) * 2));
        const DWORD rate = 38400;
        RegSetValueExW(key, u"MaxRate", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&rate), sizeof(rate));
        RegSetValueExW(key, u"MediaModes", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&modem.media),
                       sizeof(modem.media));
        RegCloseKey(key);
    }
}

class ModemPeer {
public:
    // Takes over the pty's controlling end; the test keeps the tty name.
    ModemPeer(PtyPair& pty, const std::string& config) {
        static int count = 0;
        const std::string base = MachineRoot() + "/modem-peer-" + std::to_string(getpid()) + "-" + std::to_string(++count);
        m_log = base + ".log";
        std::ofstream(base + ".json") << config;
        std::ofstream(m_log).close();
        std::fflush(nullptr);
        const std::string fd = std::to_string(pty.Master());
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execlp("python3", "python3", ModemPeerScript().c_str(), fd.c_str(), (base + ".json").c_str(),
                   m_log.c_str(), nullptr);
            _exit(127);
        }
        pty.CloseMaster();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Count("\"started\"") == 0) {
            int status = 0;
            if (std::chrono::steady_clock::now() > deadline || waitpid(m_pid, &status, WNOHANG) == m_pid) {
                ADD_FAILURE() << "the modem peer did not start";
                m_pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_started = true;
    }
    ~ModemPeer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }
    ModemPeer(const ModemPeer&) = delete;
    ModemPeer& operator=(const ModemPeer&) = delete;

    bool Started() const { return m_started; }
    std::vector<std::string> Events() const {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : Events()) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    // Waits (real time) until times events hold text.
    bool WaitFor(const std::string& text, int milliseconds = 5000, int times = 1) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (Count(text) < times) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    std::string Log() const {
        std::string all;
        for (const std::string& line : Events()) all += line + "\n";
        return all;
    }

private:
    pid_t m_pid = -1;
    bool m_started = false;
    std::string m_log;
};

}  // namespace kqtest
