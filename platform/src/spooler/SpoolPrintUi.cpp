// The print system's user-interface entry point: driver installation from an
// INF file and test pages.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include "platform/src/files/FileErrors.h"
#include "platform/src/setup/InfFile.h"
#include "platform/src/spooler/SpoolDrivers.h"
#include "platform/src/spooler/SpoolJobs.h"
#include "platform/src/spooler/SpoolPrinters.h"
#include "platform/system/WinError.h"
#include "platform/files/WinPath.h"
#include "platform/spooler/WinPrintUi.h"

using namespace kqplatform;
using namespace kqplatform::spool;

namespace {

// Carries out one command line per call, either installing a printer driver from an INF file or
// queueing a test page. PrintUIEntryW has ParseOptions turn the text into an Options value, which
// passes only if it names exactly one of the two commands, and hands it to InstallDriver or
// PrintTestPage. InstallDriver reads the INF, gathers file names, copies the files in stages and
// writes the driver's row last. A path it failed on is kept per thread, so PrintUIFailedPathW has
// to be called on the thread that ran the command.
struct Options {
    bool installDriver = false;  // /ia
    bool testPage = false;       // /k
    std::u16string model;        // /m
    std::u16string inf;          // /f
    std::u16string architecture; // /h
    std::u16string queue;        // /n
};

// Splits a command line at blanks; double quotes group and are dropped.
std::vector<std::u16string> Tokens(const std::u16string& line) {
    std::vector<std::u16string> tokens;
    std::u16string current;
    bool quoted = false;
    // Tells an empty quoted argument from no argument: a pair of quotes with nothing inside yields
    // an empty token, a run of blanks yields none.
    bool any = false;
    for (char16_t c : line) {
        if (c == u'"') {
            // Quotes also work in the middle of a word: a"b c"d becomes the single token ab cd.
            quoted = !quoted;
            any = true;
        } else if ((c == u' ' || c == u'\t') && !quoted) {
            if (any) tokens.push_back(current);
            current.clear();
            any = false;
        } else {
            current.push_back(c);
            any = true;
        }
    }
    // An unclosed quote is no error; the rest of the line, blanks included, becomes the last
    // token.
    if (any) tokens.push_back(current);
    return tokens;
}

DWORD ParseOptions(const std::u16string& line, Options& options) {
    std::vector<std::u16string> tokens = Tokens(line);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::u16string& token = tokens[i];
        // Moves i past the value so that the loop doesn't read it as a switch. The value isn't
        // inspected: in "/m /f" the model becomes "/f".
        auto value = [&](std::u16string& out) {
            if (i + 1 >= tokens.size()) return false;
            out = tokens[++i];
            return true;
        };
        // Takes the value of /v, which is consumed only to keep it from being refused as an
        // unknown switch.
        std::u16string ignored;
        // Switches match by exact case: /k asks for a test page, while /K, like /q, is accepted
        // and changes nothing.
        if (token == u"/ia") {
            options.installDriver = true;
        } else if (token == u"/k") {
            options.testPage = true;
        } else if (token == u"/q" || token == u"/K") {
        } else if (token == u"/m") {
            if (!value(options.model)) return ERROR_INVALID_PARAMETER;
        } else if (token == u"/f") {
            if (!value(options.inf)) return ERROR_INVALID_PARAMETER;
        } else if (token == u"/h") {
            if (!value(options.architecture)) return ERROR_INVALID_PARAMETER;
        } else if (token == u"/n") {
            if (!value(options.queue)) return ERROR_INVALID_PARAMETER;
        } else if (token == u"/v") {
            if (!value(ignored)) return ERROR_INVALID_PARAMETER;
        } else {
            return ERROR_INVALID_PARAMETER;
        }
    }
    // The two flags are equal when neither or both were given, and both cases are refused.
    if (options.installDriver == options.testPage) return ERROR_INVALID_PARAMETER;
    if (options.installDriver && (options.model.empty() || options.inf.empty())) return ERROR_INVALID_PARAMETER;
    if (options.testPage && options.queue.empty()) return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
}

std::u16string EnvironmentOf(const std::u16string& architecture) {
    if (architecture.empty() || SameName(architecture, u"x64") || SameName(architecture, u"Windows x64")) {
        return u"Windows x64";
    }
    if (SameName(architecture, u"Intel") || SameName(architecture, u"x86") ||
        SameName(architecture, u"Windows NT x86")) {
        return u"Windows NT x86";
    }
    // Empty marks an unknown architecture, which InstallDriver reports as
    // ERROR_INVALID_ENVIRONMENT. No architecture at all has already been taken as x64.
    return std::u16string();
}

// The file or folder the calling thread's last /ia command failed on.
thread_local std::u16string t_failedPath;

// Hands the error back so that a failing step can record its path and return in one statement.
DWORD Failed(DWORD error, const std::u16string& path) {
    t_failedPath = path;
    return error;
}

DWORD InstallDriver(const Options& options) {
    // Cleared first, so that a failure without a path, such as a caller who is no administrator,
    // doesn't show the path of an earlier install.
    t_failedPath.clear();
    if (!EffectiveIdentity()->admin) return ERROR_ACCESS_DENIED;
    std::u16string environment = EnvironmentOf(options.architecture);
    if (environment.empty()) return ERROR_INVALID_ENVIRONMENT;
    std::string infPath;
    if (!PlatformWindowsPathToLinux(options.inf.c_str(), infPath)) return Failed(ERROR_PATH_NOT_FOUND, options.inf);
    InfFile inf;
    if (!inf.Load(infPath)) {
        std::error_code error;
        // Load reports only that it failed; this tells a missing INF from one that is there but
        // couldn't be loaded.
        const bool present = std::filesystem::is_regular_file(infPath, error);
        return Failed(present ? ERROR_INVALID_DATA : ERROR_FILE_NOT_FOUND, options.inf);
    }
    const bool amd64 = environment == u"Windows x64";

    // The model among the manufacturers' model sections.
    std::u16string installSection, manufacturer, hardwareId, modelName;
    for (const InfModel& model : inf.Models(amd64)) {
        // The first matching description wins. The INF's own spelling of it becomes the driver's
        // name, not the one typed on the command line.
        if (!SameName(model.description, options.model)) continue;
        modelName = model.description;
        installSection = model.installSection;
        manufacturer = model.manufacturer;
        if (!model.ids.empty()) hardwareId = model.ids[0];
        break;
    }
    if (installSection.empty()) return Failed(ERROR_UNKNOWN_PRINTER_DRIVER, options.inf);
    // An INF can hold platform-specific variants of an install section under decorated names, so
    // the name from the model is resolved before the section is looked for.
    std::u16string install = inf.DecoratedSection(installSection, amd64);
    if (!inf.Has(install)) return Failed(ERROR_UNKNOWN_PRINTER_DRIVER, options.inf);

    // The driver's files: from the install section, or its data section.
    std::u16string dataSection = inf.Value(install, u"DataSection");
    // A value in the install section wins; the section named by DataSection is asked only when
    // that value is missing or empty.
    auto file = [&](const char16_t* key) {
        std::u16string value = inf.Value(install, key);
        return value.empty() && !dataSection.empty() ? inf.Value(dataSection, key) : value;
    };
    std::u16string driverFile = file(u"DriverFile");
    std::u16string dataFile = file(u"DataFile");
    std::u16string configFile = file(u"ConfigFile");
    std::u16string helpFile = file(u"HelpFile");
    if (driverFile.empty()) return Failed(ERROR_INVALID_DATA, options.inf);
    std::vector<std::u16string> copied;
    for (const InfLine& line : inf.Section(install)) {
        if (!SameInfName(line.key, u"CopyFiles")) continue;
        for (const std::u16string& field : line.fields) {
            if (field.empty()) continue;
            // In a CopyFiles line "@name" is a file itself, while a field without the sign names a
            // section that lists files.
            if (field[0] == u'@') {
                copied.push_back(inf.Expand(field.substr(1)));
                continue;
            }
            for (const InfLine& entry : inf.Section(field)) {
                const std::u16string& name = entry.key.empty() ? entry.fields[0] : entry.key;
                if (!name.empty()) copied.push_back(inf.Expand(name));
            }
        }
    }
    // Main files that CopyFiles doesn't mention are added, so they are copied along with the rest.
    for (const std::u16string& main : {driverFile, dataFile, configFile, helpFile}) {
        bool listed = false;
        for (const std::u16string& name : copied) listed = listed || SameName(name, main);
        if (!main.empty() && !listed) copied.push_back(main);
    }

    // Copy every file from the INF's folder into the driver directory.
    size_t slash = options.inf.find_last_of(u'\\');
    // "C:\drv\a.inf" gives "C:\drv"; an INF named without a folder is taken from the current one.
    std::u16string sourceFolder = slash == std::u16string::npos ? std::u16string(u".") : options.inf.substr(0, slash);
    struct Copy {
        std::string source, target;
        std::u16string windowsTarget;
    };
    // All paths are translated and all sources checked before the first copy, so a missing source
    // ends the install with no file written.
    std::vector<Copy> copies;
    for (const std::u16string& name : copied) {
        // Plain file names only: the INF may not lead a copy out of the two folders.
        if (name.find_first_of(u"\\/") != std::u16string::npos) return Failed(ERROR_INVALID_DATA, options.inf);
        const std::u16string sourcePath = sourceFolder + u"\\" + name;
        const std::u16string targetPath = DriverFilePath(environment, 3, name);
        std::string source, target;
        if (!PlatformWindowsPathToLinux(sourcePath.c_str(), source)) return Failed(ERROR_PATH_NOT_FOUND, sourcePath);
        if (!PlatformWindowsPathToLinux(targetPath.c_str(), target)) return Failed(ERROR_PATH_NOT_FOUND, targetPath);
        std::error_code error;
        if (!std::filesystem::is_regular_file(source, error)) return Failed(ERROR_FILE_NOT_FOUND, sourcePath);
        copies.push_back({source, target, targetPath});
    }
    // Each file through a temporary beside its target, all copied before any
    // is moved into place: a failed copy leaves neither half a file nor a good
    // one cut short, and a failed install leaves none of the files it added.
    auto failedOn = [](const std::error_code& error, const std::u16string& path) {
        // A full disk, an exceeded quota and an I/O error keep their own codes; other causes are
        // reported as denied access to the target.
        const int cause = error.value();
        return Failed(cause == ENOSPC || cause == EDQUOT || cause == EIO ? kqplatform::ErrorFromErrno(cause)
                                                                          : ERROR_ACCESS_DENIED,
                      path);
    };
    // Holds only targets that did not exist before the move. A replaced file stays off the list,
    // so undoing the install doesn't delete a file that was there before it.
    std::vector<std::string> added;
    // The argument is how many temporaries, counted from the front, may exist. Removal errors are
    // ignored so that the failure that led here is the one reported.
    auto takeBack = [&](size_t staged) {
        std::error_code ignored;
        for (size_t i = 0; i < staged; ++i) std::filesystem::remove(copies[i].target + ".kqcopy", ignored);
        for (const std::string& path : added) std::filesystem::remove(path, ignored);
    };
    for (size_t i = 0; i < copies.size(); ++i) {
        std::error_code error;
        std::filesystem::copy_file(copies[i].source, copies[i].target + ".kqcopy",
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            // The copy that failed may have left a partial temporary, so it is counted too: a
            // failure at i = 2 removes three.
            takeBack(i + 1);
            return failedOn(error, copies[i].windowsTarget);
        }
    }
    for (size_t i = 0; i < copies.size(); ++i) {
        std::error_code error;
        // Has to be asked before the rename, after which the target exists either way.
        const bool there = std::filesystem::exists(copies[i].target, error);
        std::filesystem::rename(copies[i].target + ".kqcopy", copies[i].target, error);
        if (error) {
            // The full count reaches the temporaries still waiting; those already renamed are
            // simply not found.
            takeBack(copies.size());
            return failedOn(error, copies[i].windowsTarget);
        }
        if (!there) added.push_back(copies[i].target);
    }

    DriverRow driver;
    driver.name = modelName;
    driver.environment = environment;
    driver.version = 3;
    driver.driverPath = DriverFilePath(environment, 3, driverFile);
    driver.dataFile = DriverFilePath(environment, 3, dataFile);
    driver.configFile = DriverFilePath(environment, 3, configFile);
    driver.helpFile = helpFile.empty() ? std::u16string() : DriverFilePath(environment, 3, helpFile);
    for (const std::u16string& name : copied) {
        bool main = SameName(name, driverFile) || SameName(name, dataFile) || SameName(name, configFile) ||
                    SameName(name, helpFile);
        // Whatever was copied beyond the four main files is recorded as a file the driver depends
        // on.
        if (!main) driver.dependentFiles.push_back(DriverFilePath(environment, 3, name));
    }
    driver.monitor = inf.Value(install, u"LanguageMonitor");
    driver.datatype = inf.Value(install, u"DefaultDataType");
    driver.hardwareId = hardwareId;
    driver.manufacturer = manufacturer;
    driver.infPath = options.inf;
    // The row is written once the files are in place, so a failed copy leaves the store as it was.
    // If the save fails, no temporaries remain, hence the 0, and only newly added files are
    // removed.
    try {
        SpoolStore::Current()->Write([&](SqlConnection& db) { SaveDriver(db, driver); });
    } catch (const RegistryError& error) {
        takeBack(0);
        // The print system's store is no file of the machine's drives: its
        // error alone says what failed.
        return Failed(static_cast<DWORD>(error.Code()), std::u16string());
    }
    return ERROR_SUCCESS;
}

DWORD PrintTestPage(const Options& options) {
    std::shared_ptr<const Identity> who = EffectiveIdentity();
    // The id, the position and the row that uses them belong to one Write, so the id found unused
    // is taken in the same step.
    return SpoolStore::Current()->Write([&](SqlConnection& db) -> DWORD {
        std::optional<PrinterRow> printer = FindPrinter(db, options.queue);
        if (!printer) return ERROR_INVALID_PRINTER_NAME;
        JobRow job;
        job.printer = printer->id;
        job.id = NextJobId(db);
        job.position = NextPosition(db, printer->id);
        job.document = u"Test Page";
        job.user = who->name;
        job.machine = LocalServer();
        // The processor comes from the queue, while datatype, priority and status keep JobRow's
        // defaults.
        job.printProcessor = printer->printProcessor;
        job.pages = 1;
        job.submitted = NowMilliseconds();
        SaveJob(db, job);
        return ERROR_SUCCESS;
    });
}

}  // namespace

DWORD PrintUIFailedPathW(LPWSTR buffer, DWORD size) {
    // Sizes count characters. For the 8 characters of "C:\a.inf" a missing or short buffer returns
    // 9, terminator included, and a buffer of 9 returns 8. With no path recorded, the text is
    // empty and the result is 0.
    const DWORD needed = static_cast<DWORD>(t_failedPath.size() + 1);
    if (buffer == nullptr || size < needed) return needed;
    std::memcpy(buffer, t_failedPath.c_str(), needed * sizeof(WCHAR));
    return needed - 1;
}

DWORD PrintUIEntryW(HWND hwnd, HINSTANCE hinst, LPCWSTR pszCmdLine, int nCmdShow) {
    return GuardedStatus([&]() -> DWORD {
        if (pszCmdLine == nullptr) return ERROR_INVALID_PARAMETER;
        Options options;
        DWORD status = ParseOptions(pszCmdLine, options);
        if (status != ERROR_SUCCESS) return status;
        // ParseOptions has made sure exactly one command is set, so "not an install" means a test
        // page.
        return options.installDriver ? InstallDriver(options) : PrintTestPage(options);
    });
}
