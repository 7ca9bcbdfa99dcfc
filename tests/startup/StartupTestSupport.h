#pragma once
// The startup menu's folder of a medium on drive D: (tests/media/startup),
// with the English texts loaded, for the in-process tests: its definition
// file written from parts, opened, and read into a record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "startup/DataBin.h"
#include "startup/StartupDefinition.h"
#include "startup/StartupRoutines.h"
#include "tests/support/Medium.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace kqtest {

inline const std::u16string kStartupFolder = u"D:\\Windows Utilities\\Installer64";
inline const std::u16string kStartupFolderBelowRoot = u"Windows Utilities\\Installer64";

// The globals every class reading needs, before the class's own elements.
inline std::string StartupGlobals(int banner = 2, const std::string& background = "") {
    return "<ModelName1>Model One</ModelName1><ModelName2>Model Two</ModelName2><ProductBanner>" +
           std::to_string(banner) +
           "</ProductBanner><IfWindowIsRunningShutDown>0</IfWindowIsRunningShutDown>"
           "<IfWindowIsRunningMinimize>0</IfWindowIsRunningMinimize><BackGroundBitmap>" +
           background + "</BackGroundBitmap>";
}

// One menu entry.
inline std::string StartupEntryXml(const std::string& label, const std::string& action = "Exit Program",
                                   const std::string& command = "none", const std::string& filter = "NA",
                                   const std::string& description = "About it", const std::string& extra = "") {
    return "<LinkMenuObject><LinkText>" + label + "</LinkText><LinkTextRO>" + description +
           "</LinkTextRO><LinkActionOrdr>" + action + "</LinkActionOrdr><LinkCommand_OS>" + filter +
           "</LinkCommand_OS><LinkCommandLine>" + command + "</LinkCommandLine>" + extra + "</LinkMenuObject>";
}

inline std::string StartupClassXml(const std::string& name, const std::string& entries, const std::string& extra = "") {
    return "<LinkMenuClassName>" + name + "</LinkMenuClassName><LinkMenuClass>" + extra + entries + "</LinkMenuClass>";
}

class StartupFolder {
public:
    // texts: the medium's English texts loaded (a test that writes its own
    // loads them itself: a library is read once per path).
    explicit StartupFolder(bool routines = true, bool texts = true) : m_medium("startup") {
        SetCurrentDirectoryW(kStartupFolder.c_str());
        PlatformResetMessageBoxes();
        if (texts) TextResourceLoader::Initialize(CZString(u"D:\\Windows Utilities\\LanguageFiles\\en-us\\kqtxt.dll"), true);
        if (routines) CreateStartupRoutines(GetModuleHandleW(nullptr));
    }
    ~StartupFolder() { DeleteStartupRoutines(); }
    const Medium& medium() const { return m_medium; }
    // "StartupCore.xml" with this document element's content.
    void Definition(const std::string& content, const std::u16string& name = u"StartupCore.xml") const {
        Put(name, "<?xml version=\"1.0\"?>\n<StartupCore>" + content + "</StartupCore>\n");
    }
    void Put(const std::u16string& name, const std::string& content) const {
        PutFile(kStartupFolder + u"\\" + name, content);
    }
    std::unique_ptr<StartupDocument> Open() const {
        return std::make_unique<StartupDocument>(CZString(kStartupFolder.c_str()));
    }
    // The document read into a new record for the class; *complete gets
    // ReadStartupDefinition's answer.
    std::unique_ptr<DataBin> Read(const char* menuClass = "Startup", bool* complete = nullptr) const {
        auto bin = std::make_unique<DataBin>();
        bin->programFolder = kStartupFolder.c_str();
        bin->menuClass = menuClass;
        std::unique_ptr<StartupDocument> document = Open();
        const bool read = ReadStartupDefinition(*bin, *document);
        if (complete != nullptr) *complete = read;
        return bin;
    }

private:
    Medium m_medium;
};

}  // namespace kqtest
