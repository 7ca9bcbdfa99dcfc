// Module facts from the dynamic linker: a module's handle is its load base.
#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/files/WinPath.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"

namespace {

struct Module {
    HMODULE handle;
    std::string path;  // the program's is resolved through /proc/self/exe
};

// The program's load base: the start of its lowest segment, from its own
// program headers.
HMODULE ProgramBase() {
    static const HMODULE base = [] {
        const auto* headers = reinterpret_cast<const ElfW(Phdr)*>(getauxval(AT_PHDR));
        const size_t count = getauxval(AT_PHNUM);
        ElfW(Addr) bias = 0;
        ElfW(Addr) lowest = ~static_cast<ElfW(Addr)>(0);
        for (size_t i = 0; headers != nullptr && i < count; ++i) {
            if (headers[i].p_type == PT_PHDR) bias = reinterpret_cast<ElfW(Addr)>(headers) - headers[i].p_vaddr;
            if (headers[i].p_type == PT_LOAD && headers[i].p_vaddr < lowest) lowest = headers[i].p_vaddr;
        }
        const ElfW(Addr) page = static_cast<ElfW(Addr)>(sysconf(_SC_PAGESIZE));
        return lowest == ~static_cast<ElfW(Addr)>(0) ? nullptr
                                                      : reinterpret_cast<HMODULE>((bias + lowest) & ~(page - 1));
    }();
    return base;
}

// The start of the module's mapping (dladdr's base), found without
// dladdr's search for the nearest symbol. A program whose segments leave a
// hole between them is reported by segment: its base is its lowest one's.
HMODULE BaseOf(const void* address) {
    dl_find_object found;
    if (address == nullptr || _dl_find_object(const_cast<void*>(address), &found) != 0) return nullptr;
    if (found.dlfo_link_map != nullptr && found.dlfo_link_map == _r_debug.r_map && ProgramBase() != nullptr)
        return ProgramBase();
    return static_cast<HMODULE>(found.dlfo_map_start);
}

// The program's headers lie in its first segment.
HMODULE ProgramHandle() { return BaseOf(reinterpret_cast<const void*>(getauxval(AT_PHDR))); }

std::string ProgramPath() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// Every loaded module, the program first.
std::vector<Module> LoadedModules() {
    struct Found {
        const void* inside;
        std::string name;
    };
    std::vector<Found> found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
                static_cast<std::vector<Found>*>(data)->push_back(
                    {reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr),
                     info->dlpi_name != nullptr ? info->dlpi_name : ""});
                break;
            }
            return 0;
        },
        &found);
    // BaseOf gives the same base as PlatformModuleFromAddress; called once the
    // iteration has let go of the linker's lock.
    HMODULE program = ProgramHandle();
    std::vector<Module> modules;
    for (const Found& entry : found) {
        HMODULE handle = BaseOf(entry.inside);
        if (handle == nullptr) continue;
        if (handle == program) {
            modules.insert(modules.begin(), {handle, ProgramPath()});
        } else if (!entry.name.empty()) {
            std::error_code ignored;
            std::filesystem::path path = std::filesystem::absolute(entry.name, ignored).lexically_normal();
            modules.push_back({handle, path.string()});
        }
    }
    return modules;
}

std::string AsciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The file name without folder and extension ("libkqutil.so.1" -> "libkqutil",
// "kqutil.dll" -> "kqutil"), lower case.
std::string NameStem(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = AsciiLower(slash == std::string::npos ? path : path.substr(slash + 1));
    for (size_t so = name.find(".so"); so != std::string::npos && so > 0; so = name.find(".so", so + 1)) {
        if (so + 3 == name.size() || name[so + 3] == '.') return name.substr(0, so);
    }
    size_t dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 ? name.substr(0, dot) : name;
}

bool SameModuleName(const std::string& asked, const std::string& loaded) {
    return asked == loaded || "lib" + asked == loaded || asked == "lib" + loaded;
}

std::string Utf8(LPCWSTR text) {
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) return std::string();
    std::string narrow(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), bytes, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(bytes) - 1);
    return narrow;
}

}  // namespace

HMODULE PlatformModuleFromAddress(const void* address) {
    HMODULE module = BaseOf(address);
    if (module == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
    return module;
}

HMODULE GetModuleHandleW(LPCWSTR name) {
    if (name == nullptr) return ProgramHandle();
    std::string asked = NameStem(Utf8(name));
    // Every process has the system's base library loaded: the platform.
    if (asked == "kernel32") return PlatformModuleFromAddress(reinterpret_cast<const void*>(&GetModuleHandleW));
    if (!asked.empty()) {
        for (const Module& module : LoadedModules()) {
            if (SameModuleName(asked, NameStem(module.path))) return module.handle;
        }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
    if (buffer == nullptr && size != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string linuxPath;
    if (module == nullptr) {
        linuxPath = ProgramPath();
    } else {
        for (const Module& loaded : LoadedModules()) {
            if (loaded.handle == module) {
                linuxPath = loaded.path;
                break;
            }
        }
    }
    if (linuxPath.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::u16string path = PlatformLinuxPathToWindows(linuxPath);
    if (path.size() >= size) {
        if (size > 0) {
            path.copy(buffer, size - 1);
            buffer[size - 1] = u'\0';
        }
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    path.copy(buffer, path.size());
    buffer[path.size()] = u'\0';
    return static_cast<DWORD>(path.size());
}
