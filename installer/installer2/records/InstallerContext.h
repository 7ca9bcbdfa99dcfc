#pragma once
// The records of the installer's context (the data module is all of them):
// the program's surroundings, what the configuration says, the model data of
// its ModelSection, what the pages and the silent set-up chose, and what the
// steps achieved. A step takes the records it reads (StepRecords).
#include <tuple>
#include <type_traits>
#include <vector>

#include "communications/commdll/ModelsToDiscover.h"
#include "communications/commdll/PrintingDevice.h"
#include "installer/installer2/records/ElementsToInstall.h"
#include "installer/installer2/records/InstallKinds.h"
#include "installer/installer2/records/InstallerRecords.h"
#include "installer/installer2/records/PageResources.h"
#include "installer/installer2/records/PathVariableTable.h"
#include "platform/system/WinTypes.h"
#include "utilities/ground/CZString.h"

// The records a step reads (const) or sets, by reference: taken from a
// context that holds them all, from another step's records that hold them,
// or given one by one.
template <class... Records>
class StepRecords {
public:
    template <class Context, class = std::enable_if_t<(std::is_convertible_v<Context&, Records&> && ...)>>
    StepRecords(Context& context) : records(static_cast<Records&>(context)...) {}
    template <class... Others, class = std::enable_if_t<!std::is_same_v<StepRecords<Others...>, StepRecords>>>
    StepRecords(const StepRecords<Others...>& other) : records(other.template Get<Records>()...) {}

    // The record, const when the step only reads it.
    template <class Record>
    Record& Get() const {
        if constexpr ((std::is_same_v<Record&, Records&> || ...)) return std::get<Record&>(records);
        else return std::get<std::remove_const_t<Record>&>(records);
    }

private:
    std::tuple<Records&...> records;
};

// The program's instance and hidden window, the path variables (names such
// as "!INSTALLERDIR!") and what every page shares.
struct InstallerEnvironment {
    HWND mainWindow = nullptr;
    HINSTANCE instance = nullptr;
    PathVariableTable pathVariables;
    PageResources pageResources;
};

// One configured program (AdminSection LaunchExecutable).
struct LaunchExecutableEntry {
    CZString path;
    CZString params;
    int condition = 0;  // Status: 0 every step that ran installed, 1 printers, 2 scanners, other always
    int stage = 0;      // Time: the wizard stage it runs at
    int waitMode = 0;   // Wait: MiscRoutines::WaitTypeEnum
};

// The command line's, the marker files' and the configuration's values
// (AdminSection and CoreSection); the pages' defaults for the finish page's
// choices live here too, which the wizard may override.
struct InstallerSettings {
    // The printer steps run for the types that include printers, the
    // scanner steps for those that include scanners.
    bool InstallTypeIncludesPrinters() const { return InstallType::IncludesPrinters(installType); }
    bool InstallTypeIncludesScanners() const { return InstallType::IncludesScanners(installType); }

    int installType = InstallType::Undecided;
    bool postScriptAllowed = true;
    bool pclAllowed = true;
    int webDownloadMode = 0;
    int adminDialog = 0;
    CZString adminDialogCaption;
    CZString adminDialogMessage;
    int eulaFormat = 0;
    bool printNetSearch = false;
    bool printUsbSearch = false;
    bool printNetInstall = false;
    bool printUsbInstall = false;
    bool scanNetSearch = false;
    bool scanUsbSearch = false;
    bool scanNetInstall = false;
    bool scanUsbInstall = false;
    bool silentInstall = false;
    CZString silentDeviceAddress;
    bool silentTestPage = false;
    bool silentDefaultPrinter = false;
    bool silentSharePrinter = false;
    bool qorDiscovery = false;
    bool snmpDiscovery = false;
    bool walkupInstall = false;
    CZString walkupHtmlFile;
    bool forcePrinterDetection = false;
    int bidiSetting = 0;
    int productBanner = 0;
    int brand = 0;
    int installScreen = 2;
    int disableOrvisk = 0;
    bool hideExtendedSearch = false;
    bool forceScannerDetection = false;
    CZString portValue;
    CZString gatewayAndSubnet;
    CZString communityName = CZString(u"public");
    int contactLocationBehavior = 0;
    CZString deviceContactOid;
    CZString deviceLocationOid;
    CZString defaultDeviceContact;
    CZString defaultDeviceLocation;
    int supportedContactFields = 0;
    bool twainSupported = false;
    bool wiaSupported = false;
    std::vector<int> availableDriverTypes;
    std::vector<int> defaultPrintDriverTypes;
    std::vector<int> defaultScanDriverTypes;
    bool warnOnPostScriptUncheck = false;
    bool scanDriverSupportsIPv6 = false;
    int setAsDefault = 0;
    std::vector<CZString> skipDefaultManufacturers;
    int printTestPage = 1;
    int sharePrinter = 0;
    int installSorvane = 2;
    bool webInstallEnabled = false;
    bool copyFromDisc = true;
    bool downloadFromWeb = true;
    bool registrationEnabled = false;
    CZString serialSnmpOid;
    CZString registrationFileSrc;
    CZString registrationFileDst;
    int directoryLevel = 0;
    CZString supportedPrintOSList;
    CZString supportedScanOSList;
    std::vector<LaunchExecutableEntry> launchExecutables;
    bool shortcutsEnabled = false;
    std::vector<ShortcutDefinition> shortcuts;
};

// The ModelSection's drivers, discovery filter, model descriptions and
// web-install names.
struct InstallerModelData {
    std::vector<DriverEntry> printerDrivers;
    std::vector<DriverEntry> scannerDrivers;
    std::vector<DriverEntry> softwarePackages;
    ModelsToDiscover modelsToDiscover;
    std::vector<ModelDescription> modelInfos;
    std::vector<CZString> webInstallModels;
};

// What the search page, the options page or the silent set-up chose, and
// the elements built from it.
struct InstallerChoice {
    ElementsToInstall elementsToInstall;
    // The devices the search page or the silent set-up chose, and how
    // (`SearchMode`).
    std::vector<PrintingDevice> selectedDevices;
    int searchMode = SearchMode::Normal;
    // The default route's scan-utility mark (the scanner step reads the
    // options page's choice instead).
    bool defaultScanUtility = false;
    // The options page's scan-utility choice (false while it was not shown),
    // which the scanner step takes.
    bool optionsScanUtility = false;
    bool installScanUtility = false;
    // Why a silent run's printer was not identified, shown on the search
    // page it falls back to; empty otherwise.
    CZString identificationFailure;
    // The address the contact-and-location page writes to.
    CZString contactLocationAddress;
};

// What the wizard's steps achieved.
struct InstallerResults {
    // The scanner step's restart request.
    bool rebootRequired = false;
    bool printersInstalled = false;
    bool scannersInstalled = false;
    bool softwareInstalled = false;
    bool cancelled = false;
    // `InstallOutcome`: nothing tried until a step sets it.
    int installOutcome = InstallOutcome::NothingTried;
};
