#include "platform/system/MachineRoot.h"

#include <dlfcn.h>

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
}  // namespace

std::string PlatformMachineRoot() {
    std::lock_guard<std::mutex> guard(RootLock());
    std::string& root = RootValue();
    if (root.empty()) {
        const char* configured = std::getenv("KQ_MACHINE_ROOT");
        bool fallback = configured == nullptr || *configured == '\0';
        if (!fallback) {
            root = configured;
        } else {
            const char* home = std::getenv("HOME");
            root = std::string(home && *home ? home : "/tmp") + "/.local/share/kq-machine";
        }
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        // Said once a process: where the machine's state goes when no one
        // named a place for it.
        static bool toldDefault = false;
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
