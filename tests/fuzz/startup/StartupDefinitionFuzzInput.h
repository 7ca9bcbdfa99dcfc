#pragma once
// One fuzz input as the startup menu's "StartupCore.xml" in the installer
// folder of drive D: of the current machine root: opened as at start and,
// when it opens, read for the class "Startup" and for the class its first
// entry's command names. An input that does not open raises only the
// start error; a reading keeps the record within its slots.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/MachineRoot.h"
#include "platform/files/WinFile.h"
#include "startup/DataBin.h"
#include "startup/StartupDefinition.h"

namespace startupdefinitionfuzz {

inline bool Run(const std::uint8_t* data, std::size_t size) {
    const std::string folder = PlatformMachineRoot() + "/drive_d/Windows Utilities/Installer64";
    std::filesystem::create_directories(folder);
    {
        std::ofstream file(folder + "/StartupCore.xml", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        StartupDocument document(CZString(u"D:\\Windows Utilities\\Installer64"));
        DataBin bin;
        bin.programFolder = u"D:\\Windows Utilities\\Installer64";
        bin.menuClass = u"Startup";
        ReadStartupDefinition(bin, document);
        if (bin.lastEntry >= kStartupMostEntries || bin.lastEntry < -1) return false;
        bin.menuClass = bin.entries[0].command.Left(kStartupClassNameLength);
        ReadStartupDefinition(bin, document);
        return bin.lastEntry < kStartupMostEntries && bin.lastEntry >= -1;
    } catch (const StartupStartError& error) {
        return error.kind == StartupStartError::kCannotParse;
    }
}

}  // namespace startupdefinitionfuzz
