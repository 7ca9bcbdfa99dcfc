#pragma once
// The scanner step's request to install a scan device from its INF.
#include "utilities/utilitiesdll/CZString.h"

struct ElementToInstall;

struct ScannerInstallRequest {
    CZString infPath;     // at most 259 characters
    CZString hardwareId;  // at most 259 characters
    ElementToInstall* element = nullptr;
    bool installScanUtility = false;
    bool restartNeeded = false;  // set by the installation
    CZString displayName;        // the device's, set by the installation
};

// 0 or 1 installed (1: restart needed), 2 failed. Device installation from
// an INF is not in this build: every request fails, with a debug line and
// ERROR_NOT_SUPPORTED.
int InstallScannerDevice(ScannerInstallRequest& request);
