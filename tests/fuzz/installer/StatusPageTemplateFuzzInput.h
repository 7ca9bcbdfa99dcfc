#pragma once
// One fuzz input as the HTML package's template status.htm: the bytes are
// the file WriteStatusPage reads (as 8-bit text) before it writes the report
// over it. The report must be written, end in one NUL and hold the
// installed item (the body's piece); a breach aborts. Needs a machine root.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/steps/StatusPage.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace statuspagefuzz {

inline InstallerDataModule& Module() {
    static InstallerDataModule* module = [] {
        auto* made = new InstallerDataModule(CZString());
        ElementToInstall element;
        element.queueName = u"Lobby PS";
        element.driver.name = u"Lobby 5 PS";
        element.modelInfo.modelName = u"Zelor Lobby 5";
        element.result = 1;
        made->elementsToInstall.Append(element);
        made->installType = 1;
        made->pathVariables.Add(CZString(u"!INSTALLERDIR!"), CZString(u"D:\\Installer"));
        return made;
    }();
    return *module;
}

// True when the template was taken (it held every marker).
inline bool Run(const std::uint8_t* data, std::size_t size) {
    static const bool ready = OperatingSystem::CreateDirectoryW(CZString(u"C:\\fuzzhtml"));
    if (!ready) std::abort();
    const char16_t* path = u"C:\\fuzzhtml\\status.htm";
    std::string file;
    if (!PlatformWindowsPathToLinux(path, file)) std::abort();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    bool complete = true;
    for (const WCHAR* marker : kStatusPageMarkers) {
        std::string narrow;
        for (const WCHAR* c = marker; *c != 0; ++c) narrow += static_cast<char>(*c);
        if (bytes.find(narrow) == std::string::npos) complete = false;
    }
    InstallerDataModule& module = Module();
    if (!WriteStatusPage(1, CZString(path), module.pathVariables, module.installType, module)) std::abort();
    std::ifstream in(file, std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (page.empty() || page.back() != '\0') std::abort();
    if (page.find("Lobby 5 PS") == std::string::npos) std::abort();
    return complete;
}

}  // namespace statuspagefuzz
