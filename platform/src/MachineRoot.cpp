#include "platform/MachineRoot.h"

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
}  // namespace

std::string PlatformMachineRoot() {
    std::lock_guard<std::mutex> guard(RootLock());
    std::string& root = RootValue();
    if (root.empty()) {
        const char* configured = std::getenv("KQ_MACHINE_ROOT");
        if (configured != nullptr && *configured != '\0') {
            root = configured;
        } else {
            const char* home = std::getenv("HOME");
            root = std::string(home && *home ? home : "/tmp") + "/.local/share/kq-machine";
        }
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        std::error_code ignored;
        std::filesystem::create_directories(root, ignored);
    }
    return root;
}

void PlatformResetMachineRoot() {
    std::lock_guard<std::mutex> guard(RootLock());
    RootValue().clear();
}
