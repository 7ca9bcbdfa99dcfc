#pragma once
// The installer's kinds by name: the install type, the kind and type of a
// driver entry, an element's connection and result, how the devices were
// chosen and what the install steps achieved. The fields stay plain
// integers (the configuration and the marker files give them as numbers, and
// a number no row names behaves as its rows say); code compares them only
// through these names.

namespace InstallType {
enum : int {
    Undecided = 0,
    PrintersOnly = 1,
    ScannersOnly = 2,
    PrintersAndScanners = 3,
    PrintersOnlyFromWebPage = 4,
    ScannersOnlyFromWebPage = 5,
    PrintersAndScannersFromWebPage = 6,
    GlobalDriver = 7,
    GlobalDriverListOnly = 8,
};

inline bool IncludesPrinters(int type) {
    switch (type) {
    case PrintersOnly: case PrintersAndScanners: case PrintersOnlyFromWebPage:
    case PrintersAndScannersFromWebPage: case GlobalDriver: case GlobalDriverListOnly:
        return true;
    default:
        return false;
    }
}

inline bool IncludesScanners(int type) {
    return type == ScannersOnly || type == PrintersAndScanners || type == ScannersOnlyFromWebPage ||
           type == PrintersAndScannersFromWebPage;
}

// Scanners alone, whether or not the device came from the web-install page.
inline bool ScannersAlone(int type) { return type == ScannersOnly || type == ScannersOnlyFromWebPage; }

// The device was taken from the web-install page.
inline bool DeviceFromWebPage(int type) {
    return type == PrintersOnlyFromWebPage || type == ScannersOnlyFromWebPage ||
           type == PrintersAndScannersFromWebPage;
}

// The driver list is built from the one driver for all models.
inline bool BuildsGlobalDriverList(int type) { return type == GlobalDriver || type == GlobalDriverListOnly; }

// The type a web-install page's device turns this one into (unchanged when
// none applies).
inline int WithDeviceFromWebPage(int type, bool scannerStep) {
    if (type == PrintersAndScanners) return PrintersAndScannersFromWebPage;
    if (!scannerStep && type == PrintersOnly) return PrintersOnlyFromWebPage;
    if (scannerStep && type == ScannersOnly) return ScannersOnlyFromWebPage;
    return type;
}
}  // namespace InstallType

// `DriverEntry::kind`.
namespace DriverKind {
enum : int { PrintDriver = 0, ScanDriver = 1, Software = 2 };
}

// `DriverEntry::driverType`, as `DriverTypeFromString` reads the words.
namespace DriverType {
enum : int {
    PostScript = 0,
    Pcl5 = 1,
    Pcl6 = 2,
    Gdi = 3,
    Wia = 4,
    Twain = 5,
    Mobile = 6,
    Zsv = 7,
    Xps = 8,
    CustomSoftware = 9,
};
}

// `ElementToInstall::connection`.
namespace Connection {
enum : int { Other = 0, Usb = 1, Network = 2 };
}

// `ElementToInstall::result`.
namespace ElementResult {
enum : int { NotTried = 0, Installed = 1, Failed = 2 };
}

// `InstallerChoice::searchMode`: how the devices were chosen.
namespace SearchMode {
enum : int {
    Normal = 0,
    ByIpAddress = 1,          // typed on the search page or the silent set-up's address
    WithoutOptionsPage = 2,   // taken from the discovery control, default drivers
    FromWebPage = 3,          // named by a printer's web page through the cookies
};
}

// `InstallerResults::installOutcome`, which the exit status reports.
namespace InstallOutcome {
enum : int { NothingTried = 0, AllInstalled = 1, SomeFailed = 2, NothingInstalled = 3 };
}
