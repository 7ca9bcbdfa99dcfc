#pragma once
// The silent install: the printer at the configured address, identified or
// named by the user on the invalid-printer page, gets the default drivers.
#include "installer/installer2/records/InstallerContext.h"

// What the silent set-up reads and sets.
using SilentInstallRecords = StepRecords<const InstallerEnvironment, InstallerSettings, InstallerModelData,
                                         InstallerChoice>;

// False unless silentInstall is set; false when the address did not answer
// and detection is forced, when the page was refused, or when the default
// lists built no print or scan element.
bool PrepareSilentInstall(SilentInstallRecords records);
