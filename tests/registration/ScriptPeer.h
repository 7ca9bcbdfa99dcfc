#pragma once
// A Python peer process of the registration tests: its JSON configuration
// and its log of one line per event under the machine root; started by the
// derived peer, stopped (SIGTERM, waited for) by the destructor, killed with
// the test process.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace kqtest {

class ScriptPeer {
public:
    ScriptPeer(const ScriptPeer&) = delete;
    ScriptPeer& operator=(const ScriptPeer&) = delete;

    bool Started() const { return m_started; }
    // The logged lines, one event each.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }
    // How many logged lines hold the text.
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

protected:
    // Writes the configuration beside an empty log, named by the prefix.
    ScriptPeer(const std::string& prefix, const std::string& config) {
        static int count = 0;
        m_base = MachineRoot() + "/" + prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(++count);
        m_log = m_base + ".log";
        std::ofstream(ConfigPath()) << config;
        std::ofstream(m_log).close();
    }
    ~ScriptPeer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }

    std::string ConfigPath() const { return m_base + ".json"; }
    const std::string& LogPath() const { return m_log; }
    // Starts python3 with the arguments; the child dies with the test.
    void Spawn(const std::vector<std::string>& arguments) {
        std::fflush(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            std::vector<char*> argv{const_cast<char*>("python3")};
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execvp("python3", argv.data());
            _exit(127);
        }
    }
    // Whether the process has ended (it is then no longer stopped).
    bool Ended() {
        int status = 0;
        if (m_pid <= 0 || waitpid(m_pid, &status, WNOHANG) != m_pid) return m_pid <= 0;
        m_pid = -1;
        return true;
    }
    void SetStarted() { m_started = true; }

private:
    pid_t m_pid = -1;
    bool m_started = false;
    std::string m_base;
    std::string m_log;
};

}  // namespace kqtest
