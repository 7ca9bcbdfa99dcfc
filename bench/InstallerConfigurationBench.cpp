// The installer's configuration of 100 and 300 printer groups (three
// drivers of four targets each, every target with its pack) loaded into the
// data module, against xmllint --noout checking the same file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/RunWithRatio.h"
#include "installer/installer2/wizard/InstallerDataModule.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinUser.h"

namespace {

std::string g_root;

std::string Configuration(int groups) {
    std::string text = "<?xml version=\"1.0\"?>\n<Installer><AdminSection><InstallType>1</InstallType></AdminSection>"
                       "<ModelSection>";
    std::string files = "<FilesSection>";
    for (int g = 0; g < groups; ++g) {
        const std::string n = std::to_string(g);
        text += "<PrinterToInstall><Printer>Zelor M" + n + "</Printer><SysObjectID>1.3.6.1.4.1.9." + n +
                "</SysObjectID><ModelInfo>" + n + "</ModelInfo>";
        for (int d = 0; d < 3; ++d) {
            text += "<Driver><Name>Zelor M" + n + " D" + std::to_string(d) + "</Name><DriverType>PCL6</DriverType>";
            for (int t = 0; t < 4; ++t) {
                const std::string pack = "Pack" + n + "_" + std::to_string(d) + "_" + std::to_string(t);
                text += "<TargetEnv><inf>m.inf</inf><OS>Win7_64</OS><FilePackData>" + pack + "</FilePackData></TargetEnv>";
                files += "<" + pack + "><CD>!CDROOT!\\Drivers\\" + pack + "</CD><Temp>!INSTALLERTEMPDIR!\\" + pack +
                         "</Temp></" + pack + ">";
            }
            text += "</Driver>";
        }
        text += "</PrinterToInstall><ModelInfo" + n + "><FullModel>Zelor M" + n + "</FullModel></ModelInfo" + n + ">";
    }
    return text + "</ModelSection>" + files + "</FilesSection></Installer>\n";
}

std::string Write(int groups) {
    const std::string folder = g_root + "/drive_d/Installer64/" + std::to_string(groups);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/ZDriverInstaller.xml") << Configuration(groups);
    return folder;
}

void LoadOurs(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    Write(groups);
    const std::string number = std::to_string(groups);
    const std::u16string folder = u"D:\\Installer64\\" + std::u16string(number.begin(), number.end());
    SetCurrentDirectoryW(folder.c_str());
    for (auto _ : state) {
        InstallerDataModule module{CZString()};
        if (!module.LoadConfiguration()) state.SkipWithError("the configuration did not load");
        benchmark::DoNotOptimize(module.printerDrivers.size());
        DestroyWindow(module.mainWindow);
    }
}

void LoadPeer(benchmark::State& state) {
    const std::string file = Write(static_cast<int>(state.range(0))) + "/ZDriverInstaller.xml";
    const std::string command = "xmllint --noout '" + file + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("xmllint failed");
    }
}

}  // namespace

BENCHMARK(LoadOurs)->Name("InstallerConfiguration100/ours")->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadPeer)->Name("InstallerConfiguration100/peer")->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadOurs)->Name("InstallerConfiguration300/ours")->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadPeer)->Name("InstallerConfiguration300/peer")->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return kqbench::RunInMachineRoot(argc, argv, [](const std::string& root) {
        g_root = root;
        std::filesystem::create_directories(g_root + "/drive_d");
        return true;
    });
}
