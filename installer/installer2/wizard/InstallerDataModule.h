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
#include "installer/installer2/steps/DeviceChoice.h"
#include "installer/installer2/devices/DriverLists.h"
#include "installer/installer2/records/ElementsToInstall.h"
#include "installer/installer2/pages/FinishDlg.h"
#include "installer/installer2/steps/InstallSteps.h"
#include "installer/installer2/records/InstallerContext.h"
#include "installer/installer2/records/InstallerRecords.h"
#include "platform/system/WinTypes.h"
#include "utilities/ground/CZString.h"

class ContactLocationDlg;
class MicrosoftXmlParser;
class XmlDomNode;

// The context of the wizard's steps, in the records they read: a step is
// given the records it uses; the module is all of them.
class InstallerDataModule : public InstallerEnvironment,
                            public InstallerSettings,
                            public InstallerModelData,
                            public InstallerChoice,
                            public InstallerResults,
                            public InstallProgress,
                            public WebInstallPageRecord {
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
    bool onlyInstance = false;
    bool ranWizardAsOwner = false;

    std::unique_ptr<MicrosoftXmlParser> xmlParser;
    std::unique_ptr<XmlDomNode> xmlRoot;


    // Fills the driver lists, the discovery filter, the model descriptions
    // and the web-install models from the ModelSection below root.
    void ReadModelSection(XmlDomNode& root);
    void ClearModelData();


    // The driver lists of the selected devices (DriverLists.h).
    bool BuildDriverListForPrinter(const PrintingDevice* device, int kind, int driverType) {
        return ::BuildDriverListForPrinter(*this, device, kind, driverType);
    }
    bool BuildDriverLists(const std::vector<int>& printTypes, const std::vector<int>& scanTypes,
                          const std::vector<int>& softwareTypes) {
        return ::BuildDriverLists(*this, printTypes, scanTypes, softwareTypes);
    }
    bool BuildDefaultDriverLists() { return ::BuildDefaultDriverLists(*this); }
    static bool MatchesAnyBracketedToken(const CZString& text, const CZString& list) {
        return ::MatchesAnyBracketedToken(text, list);
    }

    // Language settings.
    std::vector<CZString> installedLanguages;
    std::map<std::u16string, CZString> languageTable;
    PathVariableTable* languageVariables = nullptr;

    // The banners and icons of the pages' shared record (pageResources): its
    // icon references point at the two slots, its pictures are the banners
    // (null when none loaded).
    IPicture* largeBanner = nullptr;
    IPicture* smallBanner = nullptr;
    HICON smallIconSlot = nullptr;  // always empty
    HICON installerIcon = nullptr;

    // What the finish page reads (filled just before it shows), and the
    // data module's pages: the finish page and its contact-and-location page
    // (configured before the finish page).
    FinishParameters finishParameters;
    std::unique_ptr<FinishDlg> finishPage;
    std::unique_ptr<ContactLocationDlg> contactLocationPage;

    // The report's folder as the temporary folders make it ("\\Zelor\\Installer2\\HTML"
    // in the temporary folder), whether or not it could be made.
    CZString InstallerHtmlFolder() const;

private:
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
