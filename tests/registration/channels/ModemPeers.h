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

#include "platform/registry/WinRegistry.h"
#include "tests/registration/ScriptPeer.h"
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

class ModemPeer : public ScriptPeer {
public:
    // Takes over the pty's controlling end; the test keeps the tty name.
    ModemPeer(PtyPair& pty, const std::string& config) : ScriptPeer("modem-peer", config) {
        Spawn({ModemPeerScript(), std::to_string(pty.Master()), ConfigPath(), LogPath()});
        pty.CloseMaster();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Count("\"started\"") == 0) {
            if (std::chrono::steady_clock::now() > deadline || Ended()) {
                ADD_FAILURE() << "the modem peer did not start";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        SetStarted();
    }

    std::vector<std::string> Events() const { return Lines(); }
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
};

}  // namespace kqtest
