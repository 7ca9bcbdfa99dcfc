#pragma once
// One fuzz input as the driver installer's start: the first line (up to a
// newline, at most 200 bytes) is the command line, the rest
// "ZDriverInstaller.xml" beside it, loaded by
// InstallerDataModule::LoadConfiguration in the current machine root. A load
// answers true, or false after its error box; the install type is one the
// switches, markers or the file can give.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "installer/installer2/wizard/InstallerDataModule.h"
#include "platform/system/MachineRoot.h"
#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinUser.h"

namespace installerconfigurationfuzz {

inline bool Run(const std::uint8_t* data, std::size_t size) {
    const std::string folder = PlatformMachineRoot() + "/drive_d/Installer64";
    std::filesystem::create_directories(folder);
    SetCurrentDirectoryW(u"D:\\Installer64");
    std::size_t split = 0;
    while (split < size && split < 200 && data[split] != '\n') ++split;
    const std::string commandLine(reinterpret_cast<const char*>(data), split);
    if (commandLine.find('\0') != std::string::npos) return true;  // a command line ends at its NUL
    {
        std::ofstream file(folder + "/ZDriverInstaller.xml", std::ios::binary | std::ios::trunc);
        if (split < size) file.write(reinterpret_cast<const char*>(data) + split + 1, static_cast<std::streamsize>(size - split - 1));
    }
    PlatformResetMessageBoxes();
    bool sound = true;
    {
        InstallerDataModule module{CZString(commandLine.c_str())};
        const bool loaded = module.LoadConfiguration();
        const auto boxes = PlatformMessageBoxRecords();
        if (!loaded) sound = !boxes.empty() && boxes.back().caption == u"Error";
        if (loaded && module.pathVariables.GetValue(CZString(u"!INSTALLERDIR!")).IsEmpty()) sound = false;
        if (module.mainWindow != nullptr) DestroyWindow(module.mainWindow);
    }
    return sound;
}

}  // namespace installerconfigurationfuzz
