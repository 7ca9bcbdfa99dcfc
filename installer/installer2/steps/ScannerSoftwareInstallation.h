#pragma once
// The scanner step (scan-driver elements installed as devices from their
// INF) and the software step (each package fetched, run hidden and judged
// by the success value it writes).
#include "installer/installer2/steps/PrinterInstallation.h"

// True unless installOutcome is 3 at the end; false with cancelled set when
// the user cancelled a page.
bool InstallScannerElements(PrinterStepRecords records);
// True unless installOutcome is 3 at the end.
bool InstallSoftwareElements(ElementRecords records);

// The current user's hand-over with a package: the key of its success value
// "InstallStatus" (below it "SoftwarePackages\<regKey>") and the key of
// "PrinterName", present only while the package runs.
inline constexpr char16_t kSoftwarePackagesKey[] = u"Software\\Zelor\\Installer3\\SoftwarePackages";
inline constexpr char16_t kSorvaneInstallKey[] = u"SOFTWARE\\Zelor\\SorvaneInstall";
