// The system's rundll32 stand-in: "rundll32 library,entry arguments" loads
// the library and calls entry(window, module, arguments, show) with the
// arguments in the ANSI code page, as the system program does. An entry
// named in its 32-bit stdcall form "_name@n" is this platform's symbol
// "name" when no symbol has the decorated name.
#include <cstdio>
#include <string>
#include "platform/system/WinError.h"
#include "platform/process/WinLibrary.h"
#include "platform/system/WinString.h"
#include "platform/windows/WinUser.h"

namespace {

typedef void (*RundllEntry)(HWND window, HINSTANCE module, LPSTR arguments, int show);

std::u16string Wide(const std::string& text) {
    if (text.empty()) return std::u16string();
    int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(needed > 0 ? needed : 0), u'\0');
    if (needed > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], needed);
    return wide;
}

std::string Ansi(const std::u16string& text) {
    if (text.empty()) return std::string();
    int needed = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                     nullptr);
    std::string ansi(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0)
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &ansi[0], needed, nullptr, nullptr);
    return ansi;
}

// "_name@16" -> "name"; empty when the name is not decorated so.
std::string Undecorated(const std::string& name) {
    size_t at = name.rfind('@');
    if (name.size() < 4 || name[0] != '_' || at == std::string::npos || at < 2 || at + 1 == name.size()) return {};
    for (size_t i = at + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return {};
    return name.substr(1, at - 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: rundll32 library,entry [arguments]\n");
        return 1;
    }
    std::string target = argv[1];
    size_t comma = target.rfind(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == target.size()) {
        std::fprintf(stderr, "rundll32: no entry named in \"%s\"\n", argv[1]);
        return 1;
    }
    std::u16string library = Wide(target.substr(0, comma));
    std::string entryName = target.substr(comma + 1);
    std::string arguments;
    for (int i = 2; i < argc; ++i) {
        if (i > 2) arguments += ' ';
        arguments += argv[i];
    }
    HMODULE module = LoadLibraryW(library.c_str());
    if (module == nullptr) {
        std::fprintf(stderr, "rundll32: cannot load \"%s\" (error %u)\n", target.substr(0, comma).c_str(),
                     static_cast<unsigned>(GetLastError()));
        return 1;
    }
    FARPROC entry = GetProcAddress(module, entryName.c_str());
    std::string plain = Undecorated(entryName);
    if (entry == nullptr && !plain.empty()) entry = GetProcAddress(module, plain.c_str());
    if (entry == nullptr) {
        std::fprintf(stderr, "rundll32: \"%s\" has no entry \"%s\"\n", target.substr(0, comma).c_str(),
                     entryName.c_str());
        return 1;
    }
    std::string ansi = Ansi(Wide(arguments));
    PlatformProcAs<RundllEntry>(entry)(nullptr, module, &ansi[0], SW_SHOWDEFAULT);
    return 0;
}
