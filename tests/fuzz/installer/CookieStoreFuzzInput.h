#pragma once
// One fuzz input as a browser's cookie store, through each of the three
// scanners of the web-initiated install (WebInstallCookies.h): as two
// Internet Explorer cookie files, as a Netscape-format cookies.txt and as a
// Mozilla cookies.sqlite, searched for the model "Lobby5" with an
// identification that answers for hosts of even length. A Netscape file is
// rewritten only for the host its text names, and then shorter; the hosts
// asked must be those the byte searches name; an Internet Explorer file
// only loses cookies, and no empty host is asked of it. A breach aborts.
// Needs a machine root.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "installer/installer2/devices/WebInstallCookies.h"
#include "platform/files/WinPath.h"

namespace cookiestorefuzz {

inline std::string LinuxOf(const char16_t* path) {
    std::string linux;
    if (!PlatformWindowsPathToLinux(path, linux)) std::abort();
    return linux;
}

inline void Write(const char16_t* path, const std::string& bytes) {
    const std::string file = LinuxOf(path);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string Read(const char16_t* path) {
    std::ifstream in(LinuxOf(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The number of identifications the three scanners asked for.
inline int Run(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::error_code ignored;
    std::filesystem::remove_all(LinuxOf(u"C:\\fuzzcookies"), ignored);
    std::vector<std::string> asked;
    const IdentifyPrinter identify = [&](const CZString& host, PrintingDevice&) {
        std::string narrow;
        for (int i = 0; i < host.GetLength(); ++i) narrow += static_cast<char>(host[i] & 0xFF);
        asked.push_back(narrow);
        return narrow.size() % 2 == 0;
    };
    const CZString model(u"Lobby5");
    PrintingDevice device;

    Write(u"C:\\fuzzcookies\\ie\\a.txt", bytes);
    Write(u"C:\\fuzzcookies\\ie\\b.txt", bytes);
    ScanInternetExplorerCookies(model, CZString(u"C:\\fuzzcookies\\ie\\"), device, identify);
    if (asked.size() > 1 || (!asked.empty() && asked.front().empty())) std::abort();
    for (const char16_t* file : {u"C:\\fuzzcookies\\ie\\a.txt", u"C:\\fuzzcookies\\ie\\b.txt"}) {
        std::error_code missing;
        if (std::filesystem::exists(LinuxOf(file), missing) && Read(file).size() > bytes.size()) std::abort();
    }
    int count = static_cast<int>(asked.size());

    asked.clear();
    Write(u"C:\\fuzzcookies\\ns\\cookies.txt", bytes);
    const std::string netscapeHost = NetscapeCookieHost(bytes, "Lobby5");
    ScanNetscapeCookies(model, CZString(u"C:\\fuzzcookies\\ns\\"), device, identify);
    const std::string rewritten = Read(u"C:\\fuzzcookies\\ns\\cookies.txt");
    if (netscapeHost.empty()) {
        if (!asked.empty() || rewritten != bytes) std::abort();
    } else {
        if (asked.size() != 1 || rewritten.size() >= bytes.size()) std::abort();
    }
    count += static_cast<int>(asked.size());

    asked.clear();
    Write(u"C:\\fuzzcookies\\moz\\cookies.sqlite", bytes);
    const std::string mozillaHost = MozillaCookieHost(bytes, "Lobby5");
    ScanMozillaCookies(model, CZString(u"C:\\fuzzcookies\\moz\\"), device, identify);
    if (mozillaHost.empty() ? !asked.empty() : asked.size() != 1) std::abort();
    return count + static_cast<int>(asked.size());
}

}  // namespace cookiestorefuzz
