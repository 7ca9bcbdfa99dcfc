// The shell's version, the registry's file associations and command lines.
#include <string>
#include <vector>
#include "platform/src/process/ProcessCommandLine.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/shell/WinShell.h"
#include "platform/process/WinThread.h"
#include "platform/files/WinVersion.h"

namespace {

// The default value of HKCR\path, empty when there is none.
std::u16string ClassesDefault(const std::u16string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::u16string();
    WCHAR text[1024] = {};
    DWORD type = 0;
    // One character is held back so that the zeroed buffer stays terminated even if the stored
    // value is not. A value over 2046 bytes makes the query fail and counts as none.
    DWORD bytes = sizeof(text) - sizeof(WCHAR);
    LONG result = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(text), &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::u16string();
    // The byte count usually includes the stored terminator; going through c_str() ends the string
    // at the first zero.
    return std::u16string(text, bytes / sizeof(WCHAR)).c_str();
}

// Looks under the name itself first, then under the class its default value names. For ".txt" and
// "open" that is ".txt\shell\open\command", then, if the default is "txtfile",
// "txtfile\shell\open\command".
std::u16string Command(const std::u16string& assoc, const std::u16string& verb) {
    const std::u16string tail = u"\\shell\\" + verb + u"\\command";
    std::u16string command = ClassesDefault(assoc + tail);
    if (command.empty()) {
        const std::u16string progId = ClassesDefault(assoc);
        if (!progId.empty()) command = ClassesDefault(progId + tail);
    }
    return command;
}

// Takes the program out of a command line. A quoted one ends at the next quote, or at the end of
// the text if there is none: "C:\My App\a.exe" followed by arguments gives C:\My App\a.exe.
std::u16string Executable(const std::u16string& command) {
    if (!command.empty() && command[0] == u'"') {
        const size_t close = command.find(u'"', 1);
        return command.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1);
    }
    // Lowered only to find ".exe" in any case. Each character stays in its place, so the position
    // found also holds in the original.
    std::u16string lower = command;
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    }
    const size_t exe = lower.find(u".exe");
    // This comes before the cut at a space, so an unquoted C:\My App\a.exe /x keeps the space in
    // its path.
    if (exe != std::u16string::npos) return command.substr(0, exe + 4);
    return command.substr(0, command.find(u' '));
}

}  // namespace

HRESULT DllGetVersion(DLLVERSIONINFO* info) {
    // The size must match exactly; the longer form of the structure is refused too.
    if (info == nullptr || info->cbSize != sizeof(DLLVERSIONINFO)) return E_INVALIDARG;
    OSVERSIONINFOW system = {};
    system.dwOSVersionInfoSize = sizeof(system);
    GetVersionExW(&system);
    const bool nt = system.dwPlatformId == VER_PLATFORM_WIN32_NT;
    // Major and minor in one number for comparing: 6.1 becomes 601 and 4.10 becomes 410.
    const DWORD version = system.dwMajorVersion * 100 + system.dwMinorVersion;
    // 4.0 stands for systems that match no case below. NT versions 5.1 up to 6.0 all report shell
    // 6.0, and from 6.2 on the system's own version is given.
    DWORD major = 4, minor = 0;
    if (!nt && version >= 410) {
        minor = 72;
    } else if (nt && version >= 602) {
        major = system.dwMajorVersion;
        minor = system.dwMinorVersion;
    } else if (nt && version == 601) {
        major = 6;
        minor = 1;
    } else if (nt && version >= 501) {
        major = 6;
    } else if (nt && version == 500) {
        major = 5;
    }
    info->dwMajorVersion = major;
    info->dwMinorVersion = minor;
    // Windows 95 and 98 keep the version in the high word of this field, so only the low word is
    // the build.
    info->dwBuildNumber = system.dwBuildNumber & 0xFFFF;
    info->dwPlatformID = nt ? DLLVER_PLATFORM_NT : DLLVER_PLATFORM_WINDOWS;
    return S_OK;
}

HRESULT AssocQueryStringW(ASSOCF, ASSOCSTR str, LPCWSTR assoc, LPCWSTR extra, LPWSTR out, DWORD* size) {
    if (str != ASSOCSTR_EXECUTABLE && str != ASSOCSTR_COMMAND) return E_INVALIDARG;
    if (assoc == nullptr || *assoc == u'\0') return E_INVALIDARG;
    if (size == nullptr) return E_POINTER;
    // The extra text is the verb, and "open" is used when it is missing or empty.
    const std::u16string command = Command(assoc, extra != nullptr && *extra != u'\0' ? extra : u"open");
    const std::u16string text = str == ASSOCSTR_COMMAND ? command : Executable(command);
    if (text.empty()) return HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION);
    // Sizes are in characters and include the terminator, on the way in as well as out.
    const DWORD needed = static_cast<DWORD>(text.size()) + 1;
    if (out == nullptr) {
        *size = needed;
        // A call without a buffer only asks for the size, and S_FALSE marks that answer.
        return S_FALSE;
    }
    // Nothing is copied when the buffer is short; the caller learns the size to come back with.
    if (*size < needed) {
        *size = needed;
        return E_POINTER;
    }
    text.copy(out, text.size());
    out[text.size()] = u'\0';
    *size = needed;
    return S_OK;
}

// Returns the pointers and their strings in one LocalAlloc block, so the caller frees everything
// with a single LocalFree of the result.
LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count) {
    if (count == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::u16string> arguments;
    if (commandLine == nullptr || *commandLine == u'\0') {
        WCHAR program[MAX_PATH + 1] = {};
        // An empty command line yields the program's own path. The call fills the buffer before
        // the string is built from it, and its result is the length.
        arguments.push_back(std::u16string(program, GetModuleFileNameW(nullptr, program, MAX_PATH + 1)));
    } else {
        arguments = kqplatform::SplitCommandLine(commandLine);
    }
    // One pointer more than there are arguments, for the null at the end. With 8-byte pointers,
    // "a" and "bc" take 24 + 4 + 6 = 34 bytes.
    size_t bytes = (arguments.size() + 1) * sizeof(LPWSTR);
    for (const std::u16string& argument : arguments) bytes += (argument.size() + 1) * sizeof(WCHAR);
    // The zeroed block supplies that null and the strings' terminators, which the loop below never
    // writes.
    LPWSTR* block = static_cast<LPWSTR*>(LocalAlloc(LMEM_ZEROINIT, bytes));
    if (block == nullptr) return nullptr;
    WCHAR* text = reinterpret_cast<WCHAR*>(block + arguments.size() + 1);
    for (size_t i = 0; i < arguments.size(); ++i) {
        block[i] = text;
        arguments[i].copy(text, arguments[i].size());
        text += arguments[i].size() + 1;
    }
    *count = static_cast<int>(arguments.size());
    return block;
}

// Returns a pointer into the caller's own string, so it lives only as long as that does. Without
// arguments it points at the terminator, not at null.
LPCWSTR PathGetArgsW(LPCWSTR commandLine) {
    if (commandLine == nullptr) return nullptr;
    bool quoted = false;
    LPCWSTR at = commandLine;
    for (; *at != u'\0'; ++at) {
        if (*at == u'"') {
            // Spaces between quotes do not end the program name; with a quote left open the scan
            // runs to the end and finds no arguments.
            quoted = !quoted;
        } else if (!quoted && (*at == u' ' || *at == u'\t')) {
            break;
        }
    }
    while (*at == u' ' || *at == u'\t') ++at;
    return at;
}
