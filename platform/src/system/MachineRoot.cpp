#include "platform/system/MachineRoot.h"

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {
std::mutex& RootLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}
std::string& RootValue() {
    static std::string* value = new std::string;
    return *value;
}

// The system files of ours that every machine has, in the system folder:
// rundll32.exe is the stand-in built beside this library; "UxTheme.dll" and
// "comctl32.dll" are this library, which answers for them (WinLibrary.h), so
// code that checks for the files finds them.
void AddSystemPrograms(const std::string& root) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&AddSystemPrograms), &info) == 0 || info.dli_fname == nullptr) return;
    std::error_code error;
    const std::filesystem::path library = std::filesystem::absolute(info.dli_fname, error);
    const std::filesystem::path standIn = library.parent_path() / "kqrundll32";
    const std::filesystem::path system = std::filesystem::path(root) / "drive_c" / "Windows" / "System32";
    auto link = [&](const std::filesystem::path& target, const char* name) {
        const std::filesystem::path file = system / name;
        if (!std::filesystem::exists(target, error)) return;
        if (std::filesystem::exists(std::filesystem::symlink_status(file, error))) return;
        std::filesystem::create_directories(system, error);
        std::filesystem::create_symlink(target, file, error);
    };
    link(standIn, "rundll32.exe");
    link(library, "UxTheme.dll");
    link(library, "comctl32.dll");
}
// The user's own folder: HOME, else the password database's; empty when
// neither names one.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}
}  // namespace

std::string PlatformMachineRoot() {
    std::lock_guard<std::mutex> guard(RootLock());
    std::string& root = RootValue();
    if (root.empty()) {
        const char* configured = std::getenv("KQ_MACHINE_ROOT");
        bool fallback = configured == nullptr || *configured == '\0';
        if (!fallback) {
            root = configured;
        } else if (const std::string home = HomeFolder(); !home.empty()) {
            root = home + "/.local/share/kq-machine";
        }
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        // Said once a process: where the machine's state goes when no one
        // named a place for it.
        static bool toldDefault = false;
        if (fallback && root.empty()) {
            // Never a shared folder another user may own: one of the
            // process's own, which no other process finds.
            char made[] = "/tmp/kq-machine-XXXXXX";
            root = mkdtemp(made) != nullptr ? made : "/nonexistent/kq-machine";
            if (!toldDefault)
                std::fprintf(stderr,
                             "kqplatform: KQ_MACHINE_ROOT and HOME are not set and the user has no home folder; the "
                             "machine root is %s, a new folder of this process alone\n",
                             root.c_str());
            toldDefault = true;
        }
        if (fallback && !toldDefault) {
            toldDefault = true;
            std::fprintf(stderr, "kqplatform: KQ_MACHINE_ROOT is not set; the machine root is %s\n", root.c_str());
        }
        std::error_code error;
        std::filesystem::create_directories(root, error);
        if (!std::filesystem::is_directory(root)) {
            std::string why = std::filesystem::exists(root) ? "it is a file, not a folder"
                                                            : error ? error.message() : "it cannot be made";
            std::fprintf(stderr, "kqplatform: the machine root %s%s cannot be used: %s\n", root.c_str(),
                         fallback ? "" : " (KQ_MACHINE_ROOT)", why.c_str());
        }
        AddSystemPrograms(root);
    }
    return root;
}

void PlatformResetMachineRoot() {
    std::lock_guard<std::mutex> guard(RootLock());
    RootValue().clear();
}
