#pragma once
// Installed printer drivers and the driver directory.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "platform/src/spooler/SpoolStore.h"

namespace kqplatform {
namespace spool {

struct DriverRow {
    std::u16string name;
    std::u16string environment = u"Windows x64";
    DWORD version = 3;
    // Full Windows-form paths.
    std::u16string driverPath;
    std::u16string dataFile;
    std::u16string configFile;
    std::u16string helpFile;
    std::vector<std::u16string> dependentFiles;
    std::u16string monitor;
    std::u16string datatype;
    std::u16string printProcessor;
    std::u16string hardwareId;
    std::u16string manufacturer;
    std::u16string infPath;
};

// The canonical spelling of an environment name (null: the local one);
// empty when unknown.
std::u16string CanonicalEnvironment(LPCWSTR environment);
// "C:\WINDOWS\system32\spool\DRIVERS\<folder>" of a canonical environment,
// created with its "3" subfolder.
std::u16string DriverDirectory(const std::u16string& environment);
// A file name as the path of the driver's installed file: names without a
// folder lie in the directory's version folder.
std::u16string DriverFilePath(const std::u16string& environment, DWORD version, const std::u16string& file);
// Adds or replaces the driver of that name and environment.
void SaveDriver(SqlConnection& db, const DriverRow& driver);
std::optional<DriverRow> FindDriver(SqlConnection& db, const std::u16string& name, const std::u16string& environment);

}  // namespace spool
}  // namespace kqplatform
