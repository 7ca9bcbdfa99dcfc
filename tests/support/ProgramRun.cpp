#include "tests/support/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace kqtest {

ProgramResult ProgramRun::Run(DWORD boundMilliseconds) const {
    ProgramResult result;
    int errors[2];
    if (pipe2(errors, O_CLOEXEC) != 0) return result;
    const pid_t child = fork();
    if (child < 0) {
        close(errors[0]);
        close(errors[1]);
        return result;
    }
    if (child == 0) {
        dup2(errors[1], 2);
        if (!m_folder.empty() && chdir(m_folder.c_str()) != 0) _exit(126);
        for (const auto& setting : m_settings) setenv(setting.first.c_str(), setting.second.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(m_path.c_str()));
        for (const std::string& argument : m_arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(m_path.c_str(), argv.data());
        _exit(127);
    }
    close(errors[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMilliseconds);
    bool open = true;
    int status = 0;
    for (;;) {
        if (open) {
            pollfd wait = {errors[0], POLLIN, 0};
            if (poll(&wait, 1, 50) > 0) {
                char buffer[4096];
                const ssize_t read = ::read(errors[0], buffer, sizeof buffer);
                if (read > 0) {
                    result.standardError.append(buffer, static_cast<size_t>(read));
                } else {
                    open = false;
                }
            }
        } else {
            usleep(10000);
        }
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child && !open) break;
        if (ended == child) {
            open = false;  // what is left in the pipe is read below
            char buffer[4096];
            ssize_t read;
            fcntl(errors[0], F_SETFL, O_NONBLOCK);
            while ((read = ::read(errors[0], buffer, sizeof buffer)) > 0) result.standardError.append(buffer, read);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            result.timedOut = true;
            break;
        }
    }
    close(errors[0]);
    if (!result.timedOut && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

}  // namespace kqtest
