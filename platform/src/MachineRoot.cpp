#include "platform/MachineRoot.h"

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

// The system programs of ours that every machine has: rundll32.exe in the
// system folder is the stand-in built beside this library.
void AddSystemPrograms(const std::string& root) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&AddSystemPrograms), &info) == 0 || info.dli_fname == nullptr) return;
    std::filesystem::path standIn = std::filesystem::path(info.dli_fname).parent_path() / "kqrundll32";
    std::error_code error;
    if (!std::filesystem::exists(standIn, error)) return;
    std::filesystem::path system = std::filesystem::path(root) / "drive_c" / "Windows" / "System32";
    std::filesystem::path program = system / "rundll32.exe";
    if (std::filesystem::exists(std::filesystem::symlink_status(program, error))) return;
    std::filesystem::create_directories(system, error);
    std::filesystem::create_symlink(std::filesystem::absolute(standIn, error), program, error);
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
