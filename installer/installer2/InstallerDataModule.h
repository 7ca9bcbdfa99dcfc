#pragma once
// InstallerDataModule: the driver installer's one context object. Built by
// the entry from the command line, it loads the configuration (the command
// line's switches, the marker files beside the program, the path variables
// and temporary folders, the XML configuration) and holds what the wizard's
// steps read and set.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "communications/commdll/ModelsToDiscover.h"
#include "communications/commdll/PrintingDevice.h"
#include "installer/installer2/ElementsToInstall.h"
#include "installer/installer2/FilePackFetcher.h"
#include "installer/installer2/FinishDlg.h"
#include "installer/installer2/InstallerRecords.h"
#include "installer/installer2/PageResources.h"
#include "installer/installer2/PathVariableTable.h"
#include "installer/installer2/ProgressDlg.h"
#include "platform/system/WinTypes.h"
#include "utilities/utilitiesdll/strings/CZString.h"

class ContactLocationDlg;
class MicrosoftXmlParser;
class VantraHDInstallDlg;
class XmlDomNode;

// One configured program (AdminSection LaunchExecutable).
struct LaunchExecutableEntry {
    CZString path;
    CZString params;
    int condition = 0;  // Status: 0 every step that ran installed, 1 printers, 2 scanners, other always
    int stage = 0;      // Time: the wizard stage it runs at
    int waitMode = 0;   // Wait: MiscRoutines::WaitTypeEnum
};

class InstallerDataModule {
public:
    // The single-instance mutex: owned by the instance that runs the wizard,
    // probed while loading.
    static constexpr WCHAR kMutexName[] = u"ZDRIVERINSTALLER_MUTEX";

    // The first element of each name below a section, by name.
    using ElementIndex = std::unordered_map<std::u16string, std::unique_ptr<XmlDomNode>>;

    explicit InstallerDataModule(const CZString& commandLine);
    ~InstallerDataModule();
    InstallerDataModule(const InstallerDataModule&) = delete;
    InstallerDataModule& operator=(const InstallerDataModule&) = delete;

    // False ends the program: the window class or the hidden window could
    // not be made, or the configuration could not be parsed (its box shown).
    bool LoadConfiguration();

    // Printer steps run for the types 1, 3, 4, 6, 7 and 8.
    bool InstallTypeIncludesPrinters() const;
    // Scanner steps run for the types 2, 3, 5 and 6.
    bool InstallTypeIncludesScanners() const;

    // The 26 known UI languages and the identifiers the registration
    // program is given; the installed list empty, no variables yet.
    void BuildLanguageTable();
    // Loads the text library of the user's language from the medium's
    // "!CDROOT!\Windows Utilities\LanguageFiles" ("en-us" when it has
    // none), lists the languages there and sets !LANGISO!. False without a
    // table.
    bool InitializeLanguage(PathVariableTable* table);
    // The identifier of the current UI language; empty (and added so) for a
    // code outside the table.
    CZString GetLanguageIdentifier();

    // The entry sets this once it owns the single-instance mutex and starts
    // the wizard: only then does the destructor delete !INSTALLERTEMPDIR!.
    void SetRanWizardAsOwner() { ranWizardAsOwner = true; }

    // A failure to create the parser, as the system reports when its XML
    // component is missing (ERROR_NO_TOKEN), for tests; reset by the next
    // load.
    static void FailParserCreationForTesting(DWORD lastError);

    // The temporary folder without trailing backslashes; when it is the
    // Windows folder, that folder's "\\TEMP", created when missing.
    static CZString TemporaryFolderFor(const CZString& temporaryPath, const CZString& windowsFolder);

    CZString commandLine;
    CZString configurationFile;
    int installType = 0;
    bool postScriptAllowed = true;
    bool pclAllowed = true;
    int webDownloadMode = 0;
    bool onlyInstance = false;
    bool ranWizardAsOwner = false;
    PathVariableTable pathVariables;
    HWND mainWindow = nullptr;
    HINSTANCE instance = nullptr;

    std::unique_ptr<MicrosoftXmlParser> xmlParser;
    std::unique_ptr<XmlDomNode> xmlRoot;

    // AdminSection and CoreSection values.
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

    // Fills the driver lists, the discovery filter, the model descriptions
    // and the web-install models from the ModelSection below root.
    void ReadModelSection(XmlDomNode& root);
    void ClearModelData();

    // Model data.
    std::vector<DriverEntry> printerDrivers;
    std::vector<DriverEntry> scannerDrivers;
    std::vector<DriverEntry> softwarePackages;
    ModelsToDiscover modelsToDiscover;
    std::vector<ModelDescription> modelInfos;
    std::vector<CZString> webInstallModels;
    ElementsToInstall elementsToInstall;
    // The devices the search page or the silent set-up chose, and how: 0
    // normal, 1 searched by IP address, 2 taken without the options page, 3
    // web-initiated.
    std::vector<PrintingDevice> selectedDevices;
    int searchMode = 0;
    // The default route's scan-utility mark (the scanner step reads the
    // options page's choice instead).
    bool defaultScanUtility = false;

    // Appends at most one element for the device: kind 0 print driver, 1
    // scan driver, 2 software, of that driver type; the install types 7 and
    // 8 take the first fitting print driver entry for any model. True when
    // one was appended.
    bool BuildDriverListForPrinter(const PrintingDevice* device, int kind, int driverType);
    // Every type for every selected device; true when a print or scan
    // element was built, else what the call appended is removed again.
    bool BuildDriverLists(const std::vector<int>& printTypes, const std::vector<int>& scanTypes,
                          const std::vector<int>& softwareTypes);
    // The default types (the available default print types, the first
    // available default scan type, the support utility by InstallSorvane) and
    // the download sources by the WebDownload mode, for selectedDevices.
    bool BuildDefaultDriverLists();
    // "ProductData.cab" of !INSTALLERDIR! unpacked into !INSTALLERTEMPDIR!
    // when it exists; without it (or when unpacking fails) the model data
    // stays as it is. True unless it exists and is damaged.
    bool UnpackMediumProductData() const;
    // The SysObjectID of the first discovery record of that model name that
    // has one; empty for a blank or unknown name.
    CZString FindSysObjectIdOfModel(const CZString& model) const;
    // True when text holds one of the list's "[...]" tokens as whole arcs.
    static bool MatchesAnyBracketedToken(const CZString& text, const CZString& list);
    bool shortcutsEnabled = false;
    std::vector<ShortcutDefinition> shortcuts;

    // Language settings.
    std::vector<CZString> installedLanguages;
    std::map<std::u16string, CZString> languageTable;
    PathVariableTable* languageVariables = nullptr;

    // The pages' shared record; its icon references point at the two slots,
    // its pictures are the banners (null when none loaded).
    PageResources pageResources;
    IPicture* largeBanner = nullptr;
    IPicture* smallBanner = nullptr;
    HICON smallIconSlot = nullptr;  // always empty
    HICON installerIcon = nullptr;

    // What the finish page reads (filled just before it shows), and the
    // data module's pages: the finish page, its contact-and-location page
    // (configured before the finish page) and the web-install page.
    FinishParameters finishParameters;
    CZString contactLocationAddress;
    std::unique_ptr<FinishDlg> finishPage;
    std::unique_ptr<ContactLocationDlg> contactLocationPage;
    std::unique_ptr<VantraHDInstallDlg> webInstallPage;

    // The progress page and its content, one for all runs; the page's last
    // run stays open until the finish page (or this module's end) stops it
    // with finalProgressState (2 success, 3 failure).
    FilePackFetcher fetcher;
    ProgressData progressData;
    std::unique_ptr<ProgressDlg> progressPage;
    int finalProgressState = 0;

    // The options page's scan-utility choice (false while it was not shown),
    // which the scanner step takes; the scanner step's restart request.
    bool optionsScanUtility = false;
    bool installScanUtility = false;
    bool rebootRequired = false;

    // Results of the wizard's steps.
    bool printersInstalled = false;
    bool scannersInstalled = false;
    bool softwareInstalled = false;
    bool cancelled = false;
    int installOutcome = 0;
    // The report's folder as the temporary folders make it ("\\Zelor\\Installer2\\HTML"
    // in the temporary folder), whether or not it could be made.
    CZString InstallerHtmlFolder() const;
    // Why a silent run's printer was not identified, shown on the search
    // page it falls back to; empty otherwise.
    CZString identificationFailure;

private:
    // The connection and addresses of an element for the device.
    void FillConnection(const PrintingDevice& device, ElementToInstall& element) const;
    bool RegisterWindowClassAndCreateWindow();
    void AddProgramVariables();
    void ChooseConfigurationFile();
    void ReadMarkerFiles();
    void AddFolderVariables();
    void PrepareTemporaryFolders();
    CZString TemporaryPath() const;
    bool ParseConfiguration();
    void ReadAdminSection(XmlDomNode& section);
    void ReadCoreSection(XmlDomNode& section);
    // The driver choices of SupportedPrintDrivers or SupportedScanDrivers.
    void ReadDriverList(XmlDomNode& section, bool printers);
    void ApplyWebDownloadMode(int mode);
    // SetPrinterAsDefault 0: offered, unless the system has no default
    // printer (3) or the default queue's driver names a SkipDefault word (6).
    void ChooseDefaultPrinterSetting();
    // The top banners: TopBannerLarge's file, else GIF 20001 (ProductBanner
    // 0) or 20003 (1), none for other brands; TopBannerSmall's, else GIF
    // 20002. Then the pages' icon 10001 at 32 x 32, shared.
    void LoadBannersAndIcons(XmlDomNode* core);
    // The picture of the CoreSection key's file, else of the program's
    // resource (0: none); null when neither loads.
    IPicture* LoadBanner(XmlDomNode* core, const WCHAR* key, WORD resource) const;
    void AddCdRoot();
    void ReadShortcuts(XmlDomNode& section);
    // One PrinterToInstall or ScannerToInstall group.
    // blocks and files: the first element of each name below the ModelSection
    // and the FilesSection (files null without a FilesSection).
    void ReadDeviceGroup(XmlDomNode& group, const ElementIndex& blocks, const ElementIndex* files, bool scanner);
    // The TargetEnv entries of a Driver or Software whose pack exists.
    static void ReadTargets(XmlDomNode& entry, const ElementIndex* files, bool withInf,
                            std::vector<TargetEnvironment>& targets);
    // The box of a loading failure: its caption and text from the language
    // table beside the medium, else the built-in ones.
    void ShowLoadingFailure(UINT textId, const CZString& builtInText) const;

    // The value of a command-line switch: from behind it to the next blank.
    CZString SwitchValue(const WCHAR* name) const;
};
