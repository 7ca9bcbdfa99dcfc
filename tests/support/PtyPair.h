#pragma once
// A pseudo-terminal pair for the serial-port tests: the program opens the
// tty end through a COM port setting, the test (or a peer it starts) holds
// the controlling end.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"

namespace kqtest {

class PtyPair {
public:
    PtyPair() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return;
        const char* name = ptsname(m_master);
        if (name != nullptr) m_tty = name;
        // Held open so the controlling end never reads end-of-file between
        // the program's opens; O_NONBLOCK keeps it out of the way.
        m_keep = open(m_tty.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        // Raw from the start: nothing echoed back, nothing held for a line end.
        termios mode{};
        if (m_keep >= 0 && tcgetattr(m_keep, &mode) == 0) {
            cfmakeraw(&mode);
            tcsetattr(m_keep, TCSANOW, &mode);
        }
    }
    ~PtyPair() {
        if (m_keep >= 0) close(m_keep);
        CloseMaster();
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Ok() const { return m_master >= 0 && !m_tty.empty() && m_keep >= 0; }
    int Master() const { return m_master; }
    const std::string& Tty() const { return m_tty; }
    void CloseMaster() {
        if (m_master >= 0) close(m_master);
        m_master = -1;
    }
    void Write(const std::string& bytes) const {
        if (m_master >= 0 && !bytes.empty()) (void)!write(m_master, bytes.data(), bytes.size());
    }
    // What arrives within milliseconds of quiet.
    std::string Read(int quietMs = 100) const {
        std::string got;
        for (;;) {
            pollfd wait{m_master, POLLIN, 0};
            if (poll(&wait, 1, quietMs) <= 0 || !(wait.revents & POLLIN)) return got;
            char buffer[512];
            const ssize_t n = read(m_master, buffer, sizeof(buffer));
            if (n <= 0) return got;
            got.append(buffer, static_cast<size_t>(n));
        }
    }
    // Names the tty as port name ("COM3") in the machine settings.
    bool NameAsPort(const char16_t* port) const {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\SerialPorts", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return false;
        const std::u16string value(m_tty.begin(), m_tty.end());
        const LONG set = RegSetValueExW(key, port, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
        RegCloseKey(key);
        return set == ERROR_SUCCESS;
    }

private:
    int m_master = -1;
    int m_keep = -1;
    std::string m_tty;
};

}  // namespace kqtest
