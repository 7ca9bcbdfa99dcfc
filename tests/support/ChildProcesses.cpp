#include "tests/support/ChildProcesses.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace kqtest {

std::vector<int> RunInChildren(int count, const std::function<int(int index)>& body) {
    std::vector<int> codes(static_cast<size_t>(count), -1);
    int gate[2];
    if (pipe(gate) != 0) {
        ADD_FAILURE() << "no pipe for the start gate";
        return codes;
    }
    std::vector<pid_t> children;
    for (int index = 0; index < count; ++index) {
        pid_t child = fork();
        if (child < 0) {
            ADD_FAILURE() << "fork failed for child " << index;
            break;
        }
        if (child == 0) {
            // A child outlives no timed-out test: it would hold the test's
            // output open, so the runner would wait for it.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() == 1) _exit(101);
            close(gate[1]);
            char go = 0;
            if (read(gate[0], &go, 1) != 1) _exit(100);
            int code = 102;
            try {
                code = body(index);
            } catch (...) {
            }
            _exit(code);
        }
        children.push_back(child);
    }
    close(gate[0]);
    // Children forked before a failure see the gate close unopened and stop.
    if (children.size() == codes.size()) {
        const std::vector<char> go(children.size(), 'g');
        EXPECT_EQ(static_cast<ssize_t>(go.size()), write(gate[1], go.data(), go.size()));
    }
    close(gate[1]);
    for (size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        if (waitpid(children[i], &status, 0) != children[i]) continue;
        codes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    return codes;
}

}  // namespace kqtest
