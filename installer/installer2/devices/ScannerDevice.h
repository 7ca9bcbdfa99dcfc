#pragma once
// Device installation from an INF: a scanner is a
// root-enumerated device node with the scan driver's hardware id, the INF's
// driver forced onto it and every device of that id restarted. Around it,
// InstallScannerDevice hands the scanner's addresses to the scan driver's
// own setup code through the current user's
// "Software\Zelor\Installer3\ScanInstall" values (there only during the
// call) and switches the scan utility's automatic start on.
#include "platform/setup/WinSetupApi.h"
#include "utilities/ground/CZString.h"

struct ElementToInstall;

struct ScannerInstallRequest {
    CZString infPath;     // at most 259 characters
    CZString hardwareId;  // at most 259 characters
    ElementToInstall* element = nullptr;  // its ipAddress and dnsName are read
    bool installScanUtility = false;
    bool restartNeeded = false;  // set by the installation
    CZString displayName;        // the device's, set by the installation
};

// The result codes of the three installers.
enum ScannerInstallResult {
    kDeviceInstalled = 0,
    kDeviceInstalledRestart = 1,  // the computer must restart
    kDeviceFailed = 2,
    kDeviceNothingGiven = 3,  // INF path or hardware id empty
};

// The whole installation with its registry hand-over; fills the request's
// display name and restart flag. A failure leaves the system's last error.
int InstallScannerDevice(ScannerInstallRequest& request);
// A new device node of the INF's class with the hardware id, its driver,
// its "CreateFileName" = "AUTO", and the devices of the id restarted; the
// INF's folder is the current directory meanwhile.
int InstallRootEnumeratedDevice(const CZString& infPath, const CZString& hardwareId, CZString& displayName);
// The INF's driver forced onto the devices of the id ("newdev.dll").
int UpdateDeviceDriver(const CZString& infPath, const CZString& hardwareId);
// Every present device whose hardware or compatible ids hold the id gets a
// property change: 1 when one was restarted and the system asks for a
// restart, 2 when the devices cannot be listed, else 0.
int RestartMatchingDevices(const CZString& hardwareId);
// The friendly name, else the driver key's "FriendlyName", else the device
// description, else "Scanner".
CZString GetDeviceDisplayName(HDEVINFO set, SP_DEVINFO_DATA& device);
