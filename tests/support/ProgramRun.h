#pragma once
// A program of the package run as a child process of a test: its path,
// arguments, current folder and environment (the test's own, KQ_MACHINE_ROOT
// and the rest, with the settings given on top), started and waited for
// with a bound; past it the child is killed and the run fails.
#include <string>
#include <utility>
#include <vector>

#include "platform/system/WinTypes.h"

namespace kqtest {

struct ProgramResult {
    int status = -1;          // the exit status; -1 when it did not exit by itself
    bool timedOut = false;    // killed at the bound
    std::string standardError;
};

class ProgramRun {
public:
    explicit ProgramRun(std::string path) : m_path(std::move(path)) {}
    ProgramRun& Arguments(std::vector<std::string> arguments) {
        m_arguments = std::move(arguments);
        return *this;
    }
    ProgramRun& Folder(std::string folder) {
        m_folder = std::move(folder);
        return *this;
    }
    // KQ_IDENTITY, KQ_WINDOWS_VERSION, KQ_USER_SCRIPT, KQ_SCREENSHOT_NAME, ...
    ProgramRun& Setting(std::string name, std::string value) {
        m_settings.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    // Starts the program and waits at most boundMilliseconds.
    ProgramResult Run(DWORD boundMilliseconds = 30000) const;

private:
    std::string m_path;
    std::vector<std::string> m_arguments;
    std::string m_folder;
    std::vector<std::pair<std::string, std::string>> m_settings;
};

}  // namespace kqtest
