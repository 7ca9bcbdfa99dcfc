#pragma once
// The installer's folder of a medium on drive D:, made the current folder,
// with its configuration and marker files, for the in-process tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/texts/InstallerResources.h"
#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace kqtest {

inline const std::u16string kInstallerFolder = u"D:\\Windows Utilities\\Installer64";
// An OS list naming every system.
inline constexpr char kEverySystem[] =
    "Win2000 WinXP32 WinXP64 WinServer2003_32 WinServer2003_64 Vista32 Vista64 Win7_32 Win7_64 "
    "WinServer2008_32 WinServer2008_64 Other";

class InstallerFolder {
public:
    InstallerFolder() {
        std::filesystem::create_directories(MachineRoot() + "/drive_d");
        PutFile(kInstallerFolder + u"\\Install.exe", "");
        SetCurrentDirectoryW(kInstallerFolder.c_str());
        PlatformResetMessageBoxes();
        // The program's resources, as its WinMain registers them.
        RegisterInstallerResources(GetModuleHandleW(nullptr));
        RegisterDialogTemplatesInstaller(GetModuleHandleW(nullptr));
    }
    // A file beside the installer (a marker when empty).
    void Put(const std::string& name, const std::string& content = "") const {
        PutFile(kInstallerFolder + u"\\" + W(name.c_str()), content);
    }
    // "ZDriverInstaller.xml" with this root element's content.
    void Configuration(const std::string& content) const {
        Put("ZDriverInstaller.xml", "<?xml version=\"1.0\"?>\n<Installer>" + content + "</Installer>\n");
    }
    std::unique_ptr<InstallerDataModule> Load(const std::string& commandLine = "", bool* loaded = nullptr) const {
        auto module = std::make_unique<InstallerDataModule>(CZString(commandLine.c_str()));
        const bool result = module->LoadConfiguration();
        if (loaded != nullptr) *loaded = result;
        return module;
    }
};

// The texts the pages load, from a table of these lines (number TAB text).
inline void UseInstallerTexts(const std::string& lines) {
    const std::string folder = MachineRoot() + "/drive_c/Lang/ENU";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/kqtxt.txt") << lines;
    ASSERT_TRUE(TextResourceLoader::Initialize(CZString(u"C:\\Lang\\ENU\\kqtxt.txt"), true));
}

// Writes the window as seen to $KQ_SCREENSHOTS/<suite>.<test>/<name>.png
// (under the machine root without it).
inline void PageScreenshot(HWND window, const std::string& name) {
    std::string path = MachineRoot() + "/" + name + ".png";
    if (const char* folder = std::getenv("KQ_SCREENSHOTS")) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path directory =
            std::filesystem::path(folder) / (std::string(test->test_suite_name()) + "." + test->name());
        std::error_code ignored;
        std::filesystem::create_directories(directory, ignored);
        path = (directory / (name + ".png")).string();
    }
    const std::u16string wide(path.begin(), path.end());
    EXPECT_TRUE(PlatformCaptureWindow(window, wide.c_str())) << name;
}

}  // namespace kqtest
