#pragma once
// Folders made read-only or full for one test body: the body runs in a
// forked child with a mount namespace of its own, so nothing it mounts is
// seen outside it and every mount goes with the child. Header only.
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace kqtest {

// The child's exit code: body's answer, 127 when no mount namespace could be
// made, 125 when body threw, 128 + signal when it died.
inline int RunInMountNamespace(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return 127;
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(127);
        int code = 125;
        try {
            code = body();
        } catch (...) {
        }
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 126;
}

// Whether mount namespaces can be made here (a child tries).
inline bool MountNamespacesAvailable() {
    static const int available = RunInMountNamespace([] { return 0; }) == 0 ? 1 : 0;
    return available == 1;
}

// Inside the body: the folder (it must exist) read-only from now on.
inline bool MountReadOnly(const std::string& folder) {
    return mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// Inside the body: the folder on a small file system of its own that holds
// its present content and is then filled up.
inline bool MountFull(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path kept = fs::path(folder).parent_path() / (fs::path(folder).filename().string() + ".kept");
    fs::remove_all(kept, error);
    fs::copy(folder, kept, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) return false;
    if (mount("kqfull", folder.c_str(), "tmpfs", 0, "size=64m") != 0) return false;
    fs::copy(kept, folder,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks | fs::copy_options::overwrite_existing,
             error);
    fs::remove_all(kept);
    if (error) return false;
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::vector<char> block(65536, 'x');
    for (int i = 0; i < 1100 && filler.write(block.data(), static_cast<std::streamsize>(block.size())); ++i) {
        filler.flush();
    }
    return true;
}

}  // namespace kqtest

// Skips the test (fails it in CI) when no mount namespace can be made.
#define KQ_REQUIRE_MOUNT_NAMESPACE()                                                        \
    do {                                                                                    \
        if (!kqtest::MountNamespacesAvailable()) {                                          \
            if (kqtest::InCi()) FAIL() << "no mount namespace";                             \
            GTEST_SKIP() << "mount namespaces are not available";                           \
        }                                                                                   \
    } while (0)
