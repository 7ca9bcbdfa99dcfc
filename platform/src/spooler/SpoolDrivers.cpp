// Drivers, the driver directory and print processors.
#include "platform/src/spooler/SpoolDrivers.h"

#include <algorithm>
#include <filesystem>
#include "platform/src/spooler/SpoolBuffer.h"
#include "platform/src/spooler/SpoolPrinters.h"
#include "platform/system/WinError.h"
#include "platform/files/WinPath.h"
#include "platform/spooler/WinSpool.h"

using namespace kqplatform;
using namespace kqplatform::spool;

namespace kqplatform {
namespace spool {
namespace {

// Keeps printer drivers as rows in the spool database and answers the Windows calls that list,
// describe and delete them, along with those for the driver and colour folders and print
// processors. A call checks its arguments, turns the environment into its table spelling and then
// works inside a Read or Write callback on the store. Rows become DriverRow values through
// DriverOf, and PackDrivers lays them out in the caller's buffer. Names and environments are
// matched by their folded form, so a lookup must fold them just as SaveDriver does.
struct Environment {
    const char16_t* name;
    const char16_t* folder;
};
// The first entry is the default for a null or empty environment, so its position matters.
const Environment kEnvironments[] = {
    {u"Windows x64", u"x64"},
    {u"Windows NT x86", u"W32X86"},
    {u"Windows 4.0", u"WIN40"},
};

// DriverOf reads these columns by position, 0 to 13. A change in order or a new column has to be
// made in both places.
const char* const kDriverColumns =
    "name, environment, version, driver_path, data_file, config_file, help_file, dependent, monitor, datatype, "
    "printproc, hardware_id, manufacturer, inf_path";

// Creates a Windows-form folder with its parents, as far as it can.
void CreateFolder(const std::u16string& path) {
    std::string linuxPath;
    if (PlatformWindowsPathToLinux(path.c_str(), linuxPath)) {
        // The error code overload keeps a failed creation from throwing; callers still get their
        // path when the folder could not be made.
        std::error_code ignored;
        std::filesystem::create_directories(linuxPath, ignored);
    }
}

// The statement must stand on a row and have been prepared with kDriverColumns.
DriverRow DriverOf(const SqlStatement& q) {
    DriverRow row;
    row.name = TextAt(q, 0);
    row.environment = TextAt(q, 1);
    row.version = static_cast<DWORD>(q.Int(2));
    row.driverPath = TextAt(q, 3);
    row.dataFile = TextAt(q, 4);
    row.configFile = TextAt(q, 5);
    row.helpFile = TextAt(q, 6);
    std::u16string dependent = TextAt(q, 7);
    size_t start = 0;
    // Splits the newline-joined list that SaveDriver writes. For "a.dll\nb.dll" the first pass
    // takes 0 to 5 and moves start to 6, the second takes the rest up to 11, and start 12 ends the
    // loop. Empty pieces are skipped.
    while (start < dependent.size()) {
        size_t end = dependent.find(u'\n', start);
        if (end == std::u16string::npos) end = dependent.size();
        if (end > start) row.dependentFiles.push_back(dependent.substr(start, end - start));
        start = end + 1;
    }
    row.monitor = TextAt(q, 8);
    row.datatype = TextAt(q, 9);
    row.printProcessor = TextAt(q, 10);
    row.hardwareId = TextAt(q, 11);
    row.manufacturer = TextAt(q, 12);
    row.infPath = TextAt(q, 13);
    return row;
}

}  // namespace

// Returns the spelling from the table whatever form matched. An empty result means the environment
// is unknown, which the API functions here report as ERROR_INVALID_ENVIRONMENT.
std::u16string CanonicalEnvironment(LPCWSTR environment) {
    if (environment == nullptr || *environment == 0) return kEnvironments[0].name;
    for (const Environment& known : kEnvironments) {
        if (SameName(environment, known.name)) return known.name;
    }
    return std::u16string();
}

std::u16string DriverDirectory(const std::u16string& environment) {
    // The folder used when the environment matches no table entry.
    std::u16string folder = u"x64";
    for (const Environment& known : kEnvironments) {
        if (SameName(environment, known.name)) folder = known.folder;
    }
    std::u16string path = u"C:\\WINDOWS\\system32\\spool\\DRIVERS\\" + folder;
    // Asking for the path also creates the folder and its version 3 subfolder. The returned path
    // stops at the environment folder; DriverFilePath adds the version.
    CreateFolder(path + u"\\3");
    return path;
}

std::u16string DriverFilePath(const std::u16string& environment, DWORD version, const std::u16string& file) {
    // A name with a backslash is taken as a path already and kept, and an empty name stays empty
    // so that an absent file remains absent.
    if (file.empty() || file.find(u'\\') != std::u16string::npos) return file;
    // The version folder is one decimal digit. Version 3 of a.dll for Windows x64 gives
    // C:\WINDOWS\system32\spool\DRIVERS\x64\3\a.dll.
    return DriverDirectory(environment) + u"\\" + std::u16string(1, static_cast<char16_t>(u'0' + version % 10)) +
           u"\\" + file;
}

void SaveDriver(SqlConnection& db, const DriverRow& driver) {
    std::u16string dependent;
    for (const std::u16string& file : driver.dependentFiles) {
        // The newline goes between names, so a file name must not contain one or DriverOf would
        // read it back as two.
        if (!dependent.empty()) dependent.push_back(u'\n');
        dependent += file;
    }
    // Deleting first makes this a replace: one row stays for a name and environment, whatever its
    // version. No transaction is opened here, so keeping the two statements together is up to the
    // caller.
    SqlStatement remove(db, "DELETE FROM drivers WHERE fold = ?1 AND env_fold = ?2");
    remove.BindBlob(1, Folded(driver.name)).BindBlob(2, Folded(driver.environment)).Run();
    // Name and environment are stored twice, as given for display and folded for lookup.
    SqlStatement q(db,
                   "INSERT INTO drivers(name, fold, environment, env_fold, version, driver_path, data_file, "
                   "config_file, help_file, dependent, monitor, datatype, printproc, hardware_id, manufacturer, "
                   "inf_path) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
    q.BindBlob(1, Bytes(driver.name)).BindBlob(2, Folded(driver.name)).BindBlob(3, Bytes(driver.environment));
    q.BindBlob(4, Folded(driver.environment)).Bind(5, driver.version).BindBlob(6, Bytes(driver.driverPath));
    q.BindBlob(7, Bytes(driver.dataFile)).BindBlob(8, Bytes(driver.configFile)).BindBlob(9, Bytes(driver.helpFile));
    q.BindBlob(10, Bytes(dependent)).BindBlob(11, Bytes(driver.monitor)).BindBlob(12, Bytes(driver.datatype));
    q.BindBlob(13, Bytes(driver.printProcessor)).BindBlob(14, Bytes(driver.hardwareId));
    q.BindBlob(15, Bytes(driver.manufacturer)).BindBlob(16, Bytes(driver.infPath));
    q.Run();
}

// The version is not part of the key; a caller that cares compares it on the returned row, as
// DeleteDriver does.
std::optional<DriverRow> FindDriver(SqlConnection& db, const std::u16string& name, const std::u16string& environment) {
    std::string sql = std::string("SELECT ") + kDriverColumns + " FROM drivers WHERE fold = ?1 AND env_fold = ?2";
    SqlStatement q(db, sql.c_str());
    q.BindBlob(1, Folded(name)).BindBlob(2, Folded(environment));
    if (!q.Step()) return std::nullopt;
    return DriverOf(q);
}

namespace {

// An empty environment selects the drivers of all environments. The fixed order keeps repeated
// listings of unchanged data alike.
std::vector<DriverRow> AllDrivers(SqlConnection& db, const std::u16string& environment) {
    std::string sql = std::string("SELECT ") + kDriverColumns + " FROM drivers" +
                      (environment.empty() ? "" : " WHERE env_fold = ?1") + " ORDER BY env_fold, fold";
    SqlStatement q(db, sql.c_str());
    // Bound under the same condition that put ?1 into the statement.
    if (!environment.empty()) q.BindBlob(1, Folded(environment));
    std::vector<DriverRow> rows;
    while (q.Step()) rows.push_back(DriverOf(q));
    return rows;
}

// PackRecords runs the fill functions twice, first to measure and then to write. They must ask the
// packer for the same texts in the same order both times, or the measured size would not match
// what is written. While measuring, the pointers they store are null.
template <class Record>
void FillCommon(const DriverRow& d, Record& r, Packer& p) {
    r.cVersion = d.version;
    r.pName = p.Text(d.name);
    r.pEnvironment = p.Text(d.environment);
    r.pDriverPath = p.Text(d.driverPath);
    r.pDataFile = p.Text(d.dataFile);
    r.pConfigFile = p.Text(d.configFile);
}

template <class Record>
void FillLevel3(const DriverRow& d, Record& r, Packer& p) {
    FillCommon(d, r, p);
    r.pHelpFile = p.OptionalText(d.helpFile);
    // No files gives a null pointer instead of an empty list. Two files "a" and "b" become a, 0,
    // b, 0 and the terminator added by Text, 10 bytes in all.
    r.pDependentFiles = d.dependentFiles.empty() ? nullptr : p.Text(MultiString(d.dependentFiles));
    r.pMonitorName = p.OptionalText(d.monitor);
    r.pDefaultDataType = p.OptionalText(d.datatype);
}

// All levels share the rules of PackRecords: the size needed is reported even when the buffer is
// too small, and nothing is written to the buffer in that case.
DWORD PackDrivers(const std::vector<DriverRow>& drivers, DWORD level, LPBYTE buffer, DWORD cbBuf, DWORD* needed) {
    switch (level) {
    case 1:
        return PackRecords<DRIVER_INFO_1W>(
            drivers.size(), [&](size_t i, DRIVER_INFO_1W& r, Packer& p) { r.pName = p.Text(drivers[i].name); }, buffer,
            cbBuf, needed);
    case 2:
        return PackRecords<DRIVER_INFO_2W>(
            drivers.size(), [&](size_t i, DRIVER_INFO_2W& r, Packer& p) { FillCommon(drivers[i], r, p); }, buffer,
            cbBuf, needed);
    case 3:
        return PackRecords<DRIVER_INFO_3W>(
            drivers.size(), [&](size_t i, DRIVER_INFO_3W& r, Packer& p) { FillLevel3(drivers[i], r, p); }, buffer,
            cbBuf, needed);
    case 8:
        return PackRecords<DRIVER_INFO_8W>(
            drivers.size(),
            [&](size_t i, DRIVER_INFO_8W& r, Packer& p) {
                const DriverRow& d = drivers[i];
                FillLevel3(d, r, p);
                r.pszMfgName = p.OptionalText(d.manufacturer);
                r.pszHardwareID = p.OptionalText(d.hardwareId);
                // A driver row holds no separate provider, so the manufacturer fills both members.
                // Members of the record not set here stay zero.
                r.pszProvider = p.OptionalText(d.manufacturer);
                r.pszPrintProcessor = p.OptionalText(d.printProcessor);
                r.pszInfPath = p.OptionalText(d.infPath);
            },
            buffer, cbBuf, needed);
    default:
        // This path leaves *needed untouched.
        return ERROR_INVALID_LEVEL;
    }
}

}  // namespace
}  // namespace spool
}  // namespace kqplatform

BOOL GetPrinterDriverW(HANDLE hPrinter, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                       LPDWORD pcbNeeded) {
    return GuardedBool([&]() -> DWORD {
        SpoolHandle handle;
        DWORD status = PrinterOfHandle(hPrinter, handle);
        if (status != ERROR_SUCCESS) return status;
        if (pcbNeeded == nullptr) return ERROR_INVALID_PARAMETER;
        std::u16string environment = CanonicalEnvironment(pEnvironment);
        if (environment.empty()) return ERROR_INVALID_ENVIRONMENT;
        status = SpoolStore::Current()->Read([&](SqlConnection& db) -> DWORD {
            std::optional<PrinterRow> row = LoadPrinter(db, handle.printer);
            if (!row) return ERROR_INVALID_HANDLE;
            // The driver is looked up for the requested environment, so a printer whose driver is
            // stored just for another one gets ERROR_UNKNOWN_PRINTER_DRIVER.
            std::optional<DriverRow> driver = FindDriver(db, row->driver, environment);
            if (!driver) return ERROR_UNKNOWN_PRINTER_DRIVER;
            return PackDrivers({*driver}, Level, pDriverInfo, cbBuf, pcbNeeded);
        });
        if (status != ERROR_SUCCESS) return status;
        // Taken after the packing has succeeded, so a first call that merely asks for the size
        // does not use up the planned failure. The buffer is already filled when the error is
        // returned.
        DWORD injected = TakeFailure("GetPrinterDriverW");
        return injected != 0 ? injected : ERROR_SUCCESS;
    });
}

BOOL EnumPrinterDriversW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                         LPDWORD pcbNeeded, LPDWORD pcReturned) {
    return GuardedBool([&]() -> DWORD {
        if (pcbNeeded == nullptr || pcReturned == nullptr) return ERROR_INVALID_PARAMETER;
        *pcReturned = 0;
        if (!IsLocalServer(pName)) return ERROR_INVALID_NAME;
        std::u16string environment;
        // With "all" the environment stays empty, which AllDrivers reads as no filter. The empty
        // result for an unknown name must therefore be turned into an error before it gets there.
        if (pEnvironment == nullptr || !SameName(pEnvironment, u"all")) {
            environment = CanonicalEnvironment(pEnvironment);
            if (environment.empty()) return ERROR_INVALID_ENVIRONMENT;
        }
        return SpoolStore::Current()->Read([&](SqlConnection& db) -> DWORD {
            std::vector<DriverRow> drivers = AllDrivers(db, environment);
            DWORD status = PackDrivers(drivers, Level, pDriverInfo, cbBuf, pcbNeeded);
            // Set on success alone, so a call that was told to enlarge its buffer sees a count of
            // 0.
            if (status == ERROR_SUCCESS) *pcReturned = static_cast<DWORD>(drivers.size());
            return status;
        });
    });
}

namespace {

// Every file a driver names.
std::vector<std::u16string> FilesOf(const DriverRow& driver) {
    std::vector<std::u16string> files{driver.driverPath, driver.dataFile, driver.configFile, driver.helpFile};
    files.insert(files.end(), driver.dependentFiles.begin(), driver.dependentFiles.end());
    // Absent files are empty strings in the row and are dropped, so they can't match one another
    // or reach the file removal.
    files.erase(std::remove(files.begin(), files.end(), std::u16string()), files.end());
    return files;
}

// Removes the row inside the Write callback and collects there the files no remaining driver
// names; the files themselves go afterwards. The argument and administrator checks come before the
// store is opened for writing.
DWORD DeleteDriver(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName, DWORD deleteFlag, DWORD version) {
    if (!IsLocalServer(pName)) return ERROR_INVALID_NAME;
    if (pDriverName == nullptr || *pDriverName == 0) return ERROR_INVALID_PARAMETER;
    std::u16string environment = CanonicalEnvironment(pEnvironment);
    if (environment.empty()) return ERROR_INVALID_ENVIRONMENT;
    if (!EffectiveIdentity()->admin) return ERROR_ACCESS_DENIED;
    const std::u16string name = pDriverName;
    std::vector<std::u16string> unused;
    const DWORD status = SpoolStore::Current()->Write([&](SqlConnection& db) -> DWORD {
        const std::optional<DriverRow> driver = FindDriver(db, name, environment);
        if (!driver) return ERROR_UNKNOWN_PRINTER_DRIVER;
        // Without the flag the version is ignored and the stored driver is deleted whichever
        // version it has.
        if ((deleteFlag & DPD_DELETE_SPECIFIC_VERSION) != 0 && driver->version != version)
            return ERROR_UNKNOWN_PRINTER_DRIVER;
        // Printers refer to a driver by name without an environment, so one printer using the name
        // blocks deletion in every environment.
        SqlStatement users(db, "SELECT driver FROM printers");
        while (users.Step()) {
            if (SameName(TextAt(users, 0), name)) return ERROR_PRINTER_DRIVER_IN_USE;
        }
        // Must come before AllDrivers below: with the row still present, the driver's own files
        // would all count as used and none would be removed.
        SqlStatement remove(db, "DELETE FROM drivers WHERE fold = ?1 AND env_fold = ?2");
        remove.BindBlob(1, Folded(name)).BindBlob(2, Folded(environment)).Run();
        if ((deleteFlag & (DPD_DELETE_UNUSED_FILES | DPD_DELETE_ALL_FILES)) == 0) return ERROR_SUCCESS;
        // A file another driver names stays.
        std::vector<std::u16string> used;
        // The empty environment takes in the drivers of all environments, since a file may be
        // shared across them.
        for (const DriverRow& other : AllDrivers(db, std::u16string())) {
            const std::vector<std::u16string> files = FilesOf(other);
            used.insert(used.end(), files.begin(), files.end());
        }
        for (const std::u16string& file : FilesOf(*driver)) {
            // If the deleted driver names a.dll and ui.dll and another still names ui.dll, just
            // a.dll is collected.
            const bool named = std::any_of(used.begin(), used.end(),
                                           [&](const std::u16string& other) { return SameName(other, file); });
            if (!named) unused.push_back(file);
        }
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS) return status;
    // Reached after the Write has succeeded, so a refused or failed deletion leaves the files
    // alone. A file that can't be mapped or removed is passed over, and the call still succeeds.
    for (const std::u16string& file : unused) {
        std::string path;
        std::error_code ignored;
        if (PlatformWindowsPathToLinux(file.c_str(), path)) std::filesystem::remove(path, ignored);
    }
    return ERROR_SUCCESS;
}

}  // namespace

BOOL DeletePrinterDriverW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName) {
    // Flags of 0 mean any version matches and the files stay on disk.
    return GuardedBool([&]() -> DWORD { return DeleteDriver(pName, pEnvironment, pDriverName, 0, 0); });
}

BOOL DeletePrinterDriverExW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName, DWORD dwDeleteFlag,
                            DWORD dwVersionFlag) {
    return GuardedBool(
        [&]() -> DWORD { return DeleteDriver(pName, pEnvironment, pDriverName, dwDeleteFlag, dwVersionFlag); });
}

BOOL GetPrinterDriverDirectoryW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverDirectory,
                                DWORD cbDriverDirectory, LPDWORD pcbNeeded) {
    return GuardedBool([&]() -> DWORD {
        if (pcbNeeded == nullptr) return ERROR_INVALID_PARAMETER;
        if (!IsLocalServer(pName)) return ERROR_INVALID_NAME;
        if (Level != 1) return ERROR_INVALID_LEVEL;
        std::u16string environment = CanonicalEnvironment(pEnvironment);
        if (environment.empty()) return ERROR_INVALID_ENVIRONMENT;
        // The folder is created even when the buffer turns out too small. *pcbNeeded is set either
        // way, 76 bytes for the x64 folder with its terminator.
        return CopyTextOut(DriverDirectory(environment), pDriverDirectory, cbDriverDirectory, pcbNeeded)
                   ? ERROR_SUCCESS
                   : ERROR_INSUFFICIENT_BUFFER;
    });
}

BOOL EnumPrintProcessorsW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo, DWORD cbBuf,
                          LPDWORD pcbNeeded, LPDWORD pcReturned) {
    return GuardedBool([&]() -> DWORD {
        if (pcbNeeded == nullptr || pcReturned == nullptr) return ERROR_INVALID_PARAMETER;
        *pcReturned = 0;
        if (!IsLocalServer(pName)) return ERROR_INVALID_NAME;
        // The environment has to be a known one but does not filter the list; the query returns
        // the same processors for each.
        if (CanonicalEnvironment(pEnvironment).empty()) return ERROR_INVALID_ENVIRONMENT;
        if (Level != 1) return ERROR_INVALID_LEVEL;
        return SpoolStore::Current()->Read([&](SqlConnection& db) -> DWORD {
            std::vector<std::u16string> names;
            SqlStatement q(db, "SELECT name FROM print_processors ORDER BY fold");
            while (q.Step()) names.push_back(TextAt(q, 0));
            DWORD status = PackRecords<PRINTPROCESSOR_INFO_1W>(
                names.size(), [&](size_t i, PRINTPROCESSOR_INFO_1W& r, Packer& p) { r.pName = p.Text(names[i]); },
                pPrintProcessorInfo, cbBuf, pcbNeeded);
            // As with drivers, the count stays 0 unless the records were written.
            if (status == ERROR_SUCCESS) *pcReturned = static_cast<DWORD>(names.size());
            return status;
        });
    });
}

BOOL GetColorDirectoryW(PCWSTR pMachineName, PWSTR pBuffer, PDWORD pdwSize) {
    return GuardedBool([&]() -> DWORD {
        if (pdwSize == nullptr) return ERROR_INVALID_PARAMETER;
        if (!IsLocalServer(pMachineName)) return ERROR_INVALID_NAME;
        std::u16string path = u"C:\\WINDOWS\\system32\\spool\\drivers\\color";
        CreateFolder(path);
        // pdwSize is both input and output: its value is passed on as the buffer size before
        // CopyTextOut overwrites it with the size needed. Both are in bytes, and this path of 39
        // characters needs 80.
        return CopyTextOut(path, pBuffer, *pdwSize, pdwSize) ? ERROR_SUCCESS : ERROR_INSUFFICIENT_BUFFER;
    });
}
