/*
 * Runs the Python SMTP peer as a child process and exchanges data with it through two files: one
 * brings the port, the other the received message as flat JSON. The constructor forks and polls
 * the port file until it has content, the child ends or the time is up. Message polls the JSON
 * file and picks out its fields, and the destructor ends the child and removes both files.
 */
#include "tests/support/SmtpPeer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"

namespace kqtest {
namespace {

int g_smtpPeerCount = 0;

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The string value of key in the peer's flat JSON (its escapes undone for
// the characters the peer writes).
std::string JsonString(const std::string& json, const std::string& key) {
    // The match is exact, with one space after the colon. A missing key gives an empty string, the
    // same as an empty value.
    const std::string marker = "\"" + key + "\": \"";
    size_t at = json.find(marker);
    if (at == std::string::npos) return std::string();
    std::string value;
    for (size_t i = at + marker.size(); i < json.size() && json[i] != '"'; ++i) {
        if (json[i] != '\\' || i + 1 >= json.size()) {
            value += json[i];
            continue;
        }
        const char c = json[++i];
        if (c == 'n') value += '\n';
        else if (c == 'r') value += '\r';
        else if (c == 't') value += '\t';
        else if (c == 'u' && i + 4 < json.size()) {
            value += static_cast<char>(std::strtol(json.substr(i + 1, 4).c_str(), nullptr, 16));
            i += 4;
        } else value += c;
    }
    return value;
}

}  // namespace

// The shell command exits with 0 only if the import succeeds. Each call starts an interpreter.
bool SmtpPeerAvailable() { return std::system(KQ_SYSTEM_PYTHON " -c 'import aiosmtpd' >/dev/null 2>&1") == 0; }

SmtpPeer::SmtpPeer(const std::string& user, const std::string& password, const std::string& refusal) {
    // The process id separates test processes running side by side, the counter the peers within
    // one process.
    const std::string base = MachineRoot() + "/smtp-peer-" + std::to_string(getpid()) + "-" +
                             std::to_string(++g_smtpPeerCount);
    m_portFile = base + ".port";
    m_messageFile = base + ".json";
    // A leftover port file would be taken at once for the new peer's port.
    std::remove(m_portFile.c_str());
    std::remove(m_messageFile.c_str());
    std::vector<std::string> argv = {KQ_SYSTEM_PYTHON, KQ_SMTP_PEER_SCRIPT, m_portFile, m_messageFile};
    if (!user.empty()) argv.insert(argv.end(), {"--user", user, "--password", password});
    if (!refusal.empty()) argv.insert(argv.end(), {"--refuse", refusal});
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The signal comes when the thread that forked ends, not just the process, so that thread
        // must outlive the use of the peer.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::vector<char*> raw;
        for (std::string& text : argv) raw.push_back(&text[0]);
        raw.push_back(nullptr);
        execv(KQ_SYSTEM_PYTHON, raw.data());
        // Reached only if execv fails. _exit keeps the child from running the test program's exit
        // handlers.
        _exit(127);
    }
    m_pid = child;
    if (child < 0) {
        ADD_FAILURE() << "cannot fork the SMTP peer";
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string port = ReadWhole(m_portFile);
        // A file not yet there and one still empty both read as empty, so polling goes on.
        if (!port.empty()) {
            m_port = std::atoi(port.c_str());
            return;
        }
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Reached on timeout or early end. m_port is still 0, so Started() is false; after a timeout
    // m_pid is kept and the destructor ends the child.
    ADD_FAILURE() << "the SMTP peer did not start";
}

SmtpPeer::~SmtpPeer() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    std::remove(m_portFile.c_str());
    std::remove(m_messageFile.c_str());
}

// On timeout the result has received false and empty fields. With seconds 0 the file is not looked
// at.
SmtpMessage SmtpPeer::Message(int seconds) const {
    SmtpMessage message;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string json;
    while (json.empty() && std::chrono::steady_clock::now() < deadline) {
        json = ReadWhole(m_messageFile);
        if (json.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (json.empty()) return message;
    message.received = true;
    message.mailFrom = JsonString(json, "mail_from");
    const size_t list = json.find("\"rcpt_tos\": [");
    if (list != std::string::npos) {
        const size_t end = json.find(']', list);
        // 13 is the length of the marker up to and including the bracket. The list ["one", "two"]
        // becomes one,two once quotes and spaces are dropped.
        std::string inner = json.substr(list + 13, end - list - 13);
        for (char c : inner)
            if (c != '"' && c != ' ') message.recipients += c;
    }
    message.data = JsonString(json, "data");
    return message;
}

}  // namespace kqtest
