#pragma once
// The driver lists: the elements one device gets for a driver type, and the
// default choice of types that the silent and preselected routes make
// without the options page.
#include <vector>

#include "installer/installer2/records/InstallerContext.h"

// What building the elements reads and sets (a software package's models
// take the device in).
using DriverListRecords = StepRecords<InstallerSettings, InstallerModelData, InstallerChoice>;

// Appends at most one element for the device: kind 0 print driver, 1 scan
// driver, 2 software, of that driver type; the install types 7 and 8 take
// the first fitting print driver entry for any model. True when one was
// appended.
bool BuildDriverListForPrinter(DriverListRecords records, const PrintingDevice* device, int kind, int driverType);
// Every type for every selected device; true when a print or scan element
// was built, else what the call appended is removed again.
bool BuildDriverLists(DriverListRecords records, const std::vector<int>& printTypes,
                      const std::vector<int>& scanTypes, const std::vector<int>& softwareTypes);
// The default types (the available default print types, the first
// available default scan type, the support utility by InstallSorvane) and
// the download sources by the WebDownload mode, for the selected devices.
bool BuildDefaultDriverLists(DriverListRecords records);
// "ProductData.cab" of !INSTALLERDIR! unpacked into !INSTALLERTEMPDIR!
// when it exists; without it (or when unpacking fails) the model data stays
// as it is. True unless it exists and is damaged.
bool UnpackMediumProductData(const PathVariableTable& variables);
// The SysObjectID of the first discovery record of that model name that has
// one; empty for a blank or unknown name.
CZString FindSysObjectIdOfModel(const InstallerModelData& models, const CZString& model);
// True when text holds one of the list's "[...]" tokens as whole arcs.
bool MatchesAnyBracketedToken(const CZString& text, const CZString& list);
