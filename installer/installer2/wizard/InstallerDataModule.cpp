/*
 * Turns the command line, marker files, system folders and one XML file into the fields the
 * installer runs on. LoadConfiguration drives it: each step leaves path variables or settings that
 * later steps read, so their order matters. Key, CollectElements and IndexElements find elements,
 * and the Read methods copy the texts out of them into settings and into lists of drivers, models
 * and software. The destructor stops the progress page, clears the temporary folder if this
 * instance owned it, and frees the pictures.
 */
#include "installer/installer2/wizard/InstallerDataModule.h"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>

#include "environment/Printer.h"
#include "installer/installer2/pages/ContactLocationDlg.h"
#include "installer/installer2/texts/InstallerResources.h"
#include "installer/installer2/pages/VantraHDInstallDlg.h"
#include "installer/installer2/wizard/InstallerWindow.h"
#include "platform/windows/WinCursor.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinIcon.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/process/WinMutex.h"
#include "platform/spooler/WinSpool.h"
#include "platform/windows/WinUser.h"
#include "platform/gdi/WinUserDraw.h"
#include "uicomponent/ground/UIImageUtility.h"
#include "utilities/utilitiesdll/machine/MiscRoutines.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"

namespace {

const WCHAR kDefaultConfiguration[] = u"ZDriverInstaller.xml";
// A failure that works once: FailParserCreationForTesting sets it, and ParseConfiguration turns it
// into the last error, creates no parser and puts ERROR_SUCCESS back.
DWORD g_parserCreationFailure = ERROR_SUCCESS;

// Lets callers join names with a single backslash: "C:\Temp\" becomes "C:\Temp", and a drive's
// root "C:\" becomes "C:". The parameter is a copy, so the caller's text stays.
CZString WithoutTrailingBackslashes(CZString folder) {
    folder.TrimRight(u'\\');
    return folder;
}

// A file of that name does not count, nor does a path whose attributes cannot be read.
bool FolderExists(const CZString& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The key's element below node, the first of its name in document order.
std::unique_ptr<XmlDomNode> Key(XmlDomNode& node, const WCHAR* name) {
    // Callers test the node with *key, not the pointer. The search is not limited to direct
    // children, so a common name such as Enabled has to be asked of its own element and not of the
    // whole section.
    return node.FindNamedChildElementNodeRecursive(CZString(name), 0);
}

CZString TextKey(XmlDomNode& node, const WCHAR* name, const CZString& fallback = CZString()) {
    std::unique_ptr<XmlDomNode> key = Key(node, name);
    // The fallback stands for a missing element alone; an element that is there gives its own
    // text, even an empty one.
    return *key ? key->GetTextValue() : fallback;
}

// Numbers stop at the first non-digit and read 0 without a leading number,
// so flags given as words read false.
int NumberKey(XmlDomNode& node, const WCHAR* name, int fallback) {
    std::unique_ptr<XmlDomNode> key = Key(node, name);
    // An element without digits gives 0 and not the fallback. That is why some callers replace 0
    // by their default once more, as for InstallScreen.
    return *key ? static_cast<int>(key->GetLongValue()) : fallback;
}

bool FlagKey(XmlDomNode& node, const WCHAR* name) { return NumberKey(node, name, 0) != 0; }

// Every element of that name below node, in document order, in one walk;
// elements inside a match are not searched.
void CollectElements(XmlDomNode& node, const CZString& name, std::vector<std::unique_ptr<XmlDomNode>>& found) {
    std::unique_ptr<XmlDomNode> child = node.getFirstChild();
    while (child && *child) {
        // The sibling is fetched first, because a match moves child into the list.
        std::unique_ptr<XmlDomNode> next = child->getNextSibling();
        if (child->isElementNode()) {
            CZString childName = child->getNodeName();
            // Blanks around a name are dropped, so the comparison sees the bare name.
            childName.TrimLeft();
            childName.TrimRight();
            if (childName.Compare(name) == 0) {
                found.push_back(std::move(child));
            } else {
                CollectElements(*child, name, found);
            }
        }
        child = std::move(next);
    }
}

// The first element of each name below node in document order, found in
// one walk: what Key answers for every name, without a walk per lookup.
using ElementIndex = InstallerDataModule::ElementIndex;

void IndexElements(XmlDomNode& node, ElementIndex& index) {
    std::unique_ptr<XmlDomNode> child = node.getFirstChild();
    while (child && *child) {
        // Fetched before child may move into the map.
        std::unique_ptr<XmlDomNode> next = child->getNextSibling();
        if (child->isElementNode()) {
            CZString name = child->getNodeName();
            name.TrimLeft();
            name.TrimRight();
            // The element before its descendants: document order. References
            // into the map stay valid while it grows.
            auto inserted = index.emplace(std::u16string(name.c_str()), nullptr);
            if (inserted.second) {
                std::unique_ptr<XmlDomNode>& slot = inserted.first->second;
                slot = std::move(child);
                IndexElements(*slot, index);
            } else {
                // The name is taken by an earlier element, which keeps it. The later one is walked
                // all the same, since the names below it can still be new.
                IndexElements(*child, index);
            }
        }
        child = std::move(next);
    }
}

// Null for a name that is not in the index. The node belongs to the index, so the pointer must not
// be used after the index is gone.
XmlDomNode* Indexed(const ElementIndex& index, const CZString& name) {
    const auto found = index.find(std::u16string(name.c_str()));
    return found != index.end() ? found->second.get() : nullptr;
}

}  // namespace

InstallerDataModule::InstallerDataModule(const CZString& line)
    : commandLine(line),
      finishPage(std::make_unique<FinishDlg>(GetModuleHandleW(nullptr))),
      contactLocationPage(std::make_unique<ContactLocationDlg>(GetModuleHandleW(nullptr))) {
    // Filled at once, so GetLanguageIdentifier has its table before InitializeLanguage is called.
    BuildLanguageTable();
}

void InstallerDataModule::BuildLanguageTable() {
    // Maps the loader's language codes to the installer's identifiers. These are not just the code
    // in capitals: ja gives JP, pt-br gives PT, zh-chs gives ZH and zh-cht gives CH.
    static const struct {
        const WCHAR* code;
        const WCHAR* identifier;
    } kLanguages[] = {{u"en-us", u"EN"}, {u"bg", u"BG"},     {u"ca-es", u"CA"},  {u"cs", u"CS"},    {u"da", u"DA"},
                      {u"de", u"DE"},    {u"el", u"EL"},     {u"es", u"ES"},     {u"fi", u"FI"},    {u"fr", u"FR"},
                      {u"he", u"HE"},    {u"hu", u"HU"},     {u"it", u"IT"},     {u"ja", u"JP"},    {u"ko", u"KO"},
                      {u"nl", u"NL"},    {u"no", u"NO"},     {u"pl", u"PL"},     {u"pt-br", u"PT"}, {u"ro", u"RO"},
                      {u"ru", u"RU"},    {u"sv", u"SV"},     {u"tr", u"TR"},     {u"uk", u"UK"},    {u"zh-chs", u"ZH"},
                      {u"zh-cht", u"CH"}};
    installedLanguages.clear();
    languageTable.clear();
    for (const auto& language : kLanguages) languageTable[language.code] = CZString(language.identifier);
    languageVariables = nullptr;
}

bool InstallerDataModule::InitializeLanguage(PathVariableTable* table) {
    if (table == nullptr) return false;
    languageVariables = table;
    CZString folder;
    // The language folder lies below !CDROOT!, so AddCdRoot has to run before this.
    folder.Format(u"%s\\Windows Utilities\\LanguageFiles", table->GetValue(CZString(u"!CDROOT!")).c_str());
    TextResourceLoader::InitializeFromDesignatedStartingPath(folder, CZString(u"kqtxt.dll"), false);
    TextResourceLoader::DetermineInstalledLanguageList(folder, CZString(u"kqtxt.dll"), installedLanguages);
    // Asked for after the loader was set up with the folder, so that the variable names the
    // language then in use.
    table->Set(CZString(u"!LANGISO!"), TextResourceLoader::GetCurrentLanguage());
    return true;
}

CZString InstallerDataModule::GetLanguageIdentifier() {
    // A code that is not in the table gives an empty identifier; the lookup adds an empty entry
    // for it, so the method cannot be const.
    return languageTable[std::u16string(TextResourceLoader::GetCurrentLanguage().c_str())];
}

InstallerDataModule::~InstallerDataModule() {
    // A page left open (no finish page closed it) is stopped before what it
    // draws from goes: its thread reads the content and the banners.
    progressPage.reset();
    // Only the instance that owned the mutex and ran the wizard may remove
    // the folder: a second instance probing before the first took the mutex
    // would otherwise delete the first one's packages and report.
    if (onlyInstance && ranWizardAsOwner && pathVariables.Contains(CZString(u"!INSTALLERTEMPDIR!"))) {
        const CZString folder = pathVariables.GetValue(CZString(u"!INSTALLERTEMPDIR!"));
        OperatingSystem::DeleteDirectory(folder, CZString(u"*.*"));
        // RemoveDirectoryW takes an empty folder only, so the contents are deleted first.
        RemoveDirectoryW(folder.c_str());
    }
    // pageResources holds the same two pointers, so no page may draw its banner after this.
    if (largeBanner != nullptr) largeBanner->Release();
    if (smallBanner != nullptr) smallBanner->Release();
    // The root node goes before the parser whose document it came from.
    xmlRoot.reset();
    xmlParser.reset();
    ClearModelData();
}

void InstallerDataModule::FailParserCreationForTesting(DWORD lastError) { g_parserCreationFailure = lastError; }

// The value runs from the end of the name to the next blank or the end of the line. From
// "/XMLFILE:a.xml /INSTALLTYPE:PRINTER_ONLY" the name "/XMLFILE:" gives "a.xml". A missing switch
// and one without a value both give an empty text.
CZString InstallerDataModule::SwitchValue(const WCHAR* name) const {
    const int at = commandLine.Find(name);
    if (at < 0) return CZString();
    const int start = at + static_cast<int>(std::char_traits<char16_t>::length(name));
    const int blank = commandLine.Find(u' ', start);
    return blank < 0 ? commandLine.Mid(start) : commandLine.Mid(start, blank - start);
}

// False when the window could not be made or the configuration gave no root element; the fields
// are then only partly set. A missing section is no failure: its step is passed over and its
// fields keep what they had.
bool InstallerDataModule::LoadConfiguration() {
    if (!RegisterWindowClassAndCreateWindow()) return false;
    // Comes before the parsing, because a parsing failure looks for its language texts from
    // !INSTALLERDIR!.
    AddProgramVariables();
    ChooseConfigurationFile();
    if (!ParseConfiguration()) return false;
    // The marker files and the switch go before the admin section, which reads its own InstallType
    // only while the type is still undecided.
    ReadMarkerFiles();
    // ReadDriverList obeys these two flags, so they are set before the admin section is read. When
    // both files exist, psonly.txt wins, and one of the two driver families stays allowed.
    if (OperatingSystem::FileExists(CZString(u"psonly.txt"))) {
        pclAllowed = false;
    } else if (OperatingSystem::FileExists(CZString(u"pclonly.txt"))) {
        postScriptAllowed = false;
    }
    if (OperatingSystem::FileExists(CZString(u"download.txt"))) webDownloadMode = 1;
    AddFolderVariables();
    PrepareTemporaryFolders();

    std::unique_ptr<XmlDomNode> admin = Key(*xmlRoot, u"AdminSection");
    // Settles the install type, by which ReadModelSection then picks printer groups, scanner
    // groups or both.
    if (*admin) ReadAdminSection(*admin);
    std::unique_ptr<XmlDomNode> models = Key(*xmlRoot, u"ModelSection");
    if (*models) {
        // Takes the root and not the model section, because the file packs are looked up in
        // FilesSection, outside the models.
        ReadModelSection(*xmlRoot);
        ReadShortcuts(*models);
    }
    std::unique_ptr<XmlDomNode> core = Key(*xmlRoot, u"CoreSection");
    if (*core) ReadCoreSection(*core);
    // Needs the admin section's SetPrinterAsDefault and SkipDefault, so it runs after that has
    // been read.
    ChooseDefaultPrinterSetting();
    LoadBannersAndIcons(*core ? core.get() : nullptr);
    // Uses the core section's DirectoryLevel and gives the !CDROOT! that the next call builds the
    // language folder from.
    AddCdRoot();
    InitializeLanguage(&pathVariables);
    // The banners are copied as pointers and so must be loaded by now. The icons are passed as
    // addresses of fields of this object, which therefore has to outlive the pages that use them.
    pageResources.topBanner = largeBanner;
    pageResources.smallBanner = smallBanner;
    pageResources.smallIcon = &smallIconSlot;
    pageResources.largeIcon = &installerIcon;
    pageResources.brand = brand;
    return true;
}

bool InstallerDataModule::RegisterWindowClassAndCreateWindow() {
    instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = InstallerWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kSmallIconResource), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                        LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kInstallerWindowClass;
    // A class already registered in this process is as good as a new one, so that error does not
    // count as a failure.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    // This object travels as the creation parameter, which Windows hands to the window procedure
    // with the creation messages. The style has no WS_VISIBLE, so the window starts hidden.
    mainWindow = CreateWindowExW(0, kInstallerWindowClass, u"Zelor Print Driver Installer", WS_OVERLAPPEDWINDOW,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                 instance, this);
    return mainWindow != nullptr;
}

void InstallerDataModule::AddProgramVariables() {
    WCHAR path[MAX_PATH + 1] = {};
    CZString folder(path, static_cast<int>(GetModuleFileNameW(nullptr, path, MAX_PATH + 1)));
    const int slash = folder.ReverseFind(u'\\');
    // On failure GetModuleFileNameW returns 0, the path is empty and has no backslash, and the
    // current folder stands in.
    folder = slash >= 0 ? folder.Left(slash) : OperatingSystem::GetCurrentDirectoryW();
    pathVariables.Add(CZString(u"!INSTALLERDIR!"), WithoutTrailingBackslashes(folder));
    pathVariables.Add(CZString(u"!COMMDLLNAME!"), CZString(u"kqcoms.dll"));
    pathVariables.Add(CZString(u"!UTILDLLNAME!"), CZString(u"kqutil.dll"));
    pathVariables.Add(CZString(u"!TEXTRESDLLNAME!"), CZString(u"kqtxt.dll"));
    pathVariables.Add(CZString(u"!OSBITS!"), CZString(OperatingSystem::Is64BitProcess() ? u"64" : u"32"));
}

void InstallerDataModule::ChooseConfigurationFile() {
    // An existing file named by /XMLFILE: wins. Otherwise the program's own name decides, so
    // Setup.exe looks for Setup.xml in the current folder, and the built-in name comes last.
    const CZString given = SwitchValue(u"/XMLFILE:");
    if (!given.IsEmpty() && OperatingSystem::FileExists(given)) {
        configurationFile = given;
        return;
    }
    WCHAR path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    CZString own(path, static_cast<int>(length));
    const int slash = own.ReverseFind(u'\\');
    if (slash >= 0) own = own.Mid(slash + 1);
    const int dot = own.ReverseFind(u'.');
    if (dot >= 0) own = own.Left(dot);
    own += u".xml";
    // The default name is not tested here; if that file is missing as well, ParseConfiguration
    // reports it.
    configurationFile = OperatingSystem::FileExists(own) ? own : CZString(kDefaultConfiguration);
}

void InstallerDataModule::ReadMarkerFiles() {
    static const struct {
        const WCHAR* file;
        int type;
    } kMarkers[] = {{u"global.txt", InstallType::GlobalDriver},
                    {u"printandscaninstall.txt", InstallType::PrintersAndScanners},
                    {u"printonlyinstall.txt", InstallType::PrintersOnly},
                    {u"scanonlyinstall.txt", InstallType::ScannersOnly}};
    // The first file found decides, so global.txt beats the others when several are there.
    for (const auto& marker : kMarkers) {
        if (OperatingSystem::FileExists(CZString(marker.file))) {
            installType = marker.type;
            break;
        }
    }
    static const struct {
        const WCHAR* word;
        int type;
    } kWords[] = {{u"PRINTER_ONLY", InstallType::PrintersOnly},
                  {u"SCANNER_ONLY", InstallType::ScannersOnly},
                  {u"PRINTER_AND_SCANNER", InstallType::PrintersAndScanners},
                  {u"VELORA_DRIVER", InstallType::GlobalDriver}};
    // Read after the marker files, so a known word overrides them. An unknown or missing word
    // matches no row and leaves their choice alone.
    const CZString word = SwitchValue(u"/INSTALLTYPE:");
    for (const auto& known : kWords) {
        if (word.Compare(known.word) == 0) installType = known.type;
    }
}

void InstallerDataModule::AddFolderVariables() {
    // A variable is added for an existing folder only, so its absence means that the system gave
    // no usable folder.
    const auto addFolder = [this](const WCHAR* name, const CZString& folder) {
        if (!folder.IsEmpty() && FolderExists(folder)) pathVariables.Add(CZString(name), WithoutTrailingBackslashes(folder));
    };
    const CZString windows = WithoutTrailingBackslashes(OperatingSystem::GetWindowsDirectoryW());
    addFolder(u"!WINDOWSDIR!", windows);
    addFolder(u"!SYSTEMDIR!", OperatingSystem::GetSystemDirectoryW());
    MiscRoutines routines;
    CZString folder;
    if (routines.GetCSIDLPath(folder, CSIDL_PROGRAM_FILES)) addFolder(u"!PROGRAMDIR!", folder);
    if (routines.GetCSIDLPath(folder, CSIDL_PROGRAM_FILES_COMMON)) addFolder(u"!COMMONDIR!", folder);
    // The start menu of all users is preferred; the current user's own serves when the first is
    // not to be had.
    if (routines.GetCSIDLPath(folder, CSIDL_COMMON_PROGRAMS) || routines.GetCSIDLPath(folder, CSIDL_PROGRAMS)) {
        addFolder(u"!STARTMENUPROGRAMSDIR!", folder);
    }
    if (routines.GetCSIDLPath(folder, CSIDL_FAVORITES)) addFolder(u"!FAVORITESDIR!", folder);
    addFolder(u"!TEMPDIR!", TemporaryPath());
}

// Has to stay the same path as the one PrepareTemporaryFolders adds as !INSTALLERHTMLDIR!. This
// one is given whether or not the folder exists.
CZString InstallerDataModule::InstallerHtmlFolder() const { return TemporaryPath() + u"\\Zelor\\Installer2\\HTML"; }

CZString InstallerDataModule::TemporaryPath() const {
    return TemporaryFolderFor(OperatingSystem::GetTempPathW(), OperatingSystem::GetWindowsDirectoryW());
}

CZString InstallerDataModule::TemporaryFolderFor(const CZString& temporaryPath, const CZString& windowsFolder) {
    const CZString windows = WithoutTrailingBackslashes(windowsFolder);
    CZString temporary = WithoutTrailingBackslashes(temporaryPath);
    // Windows names its own folder as the temporary path when no environment variable gives one.
    // Files are kept out of it: "C:\Windows\" becomes "C:\Windows\TEMP", which is created if
    // missing. Any other path merely loses its trailing backslashes.
    if (temporary.CompareNoCase(windows) == 0) {
        temporary = windows + u"\\TEMP";
        if (!FolderExists(temporary)) OperatingSystem::CreateDirectoryW(temporary);
    }
    return temporary;
}

void InstallerDataModule::PrepareTemporaryFolders() {
    // The mutex is only opened, not created, so the probe claims nothing. Its handle is closed at
    // once, because an open handle would keep the mutex alive after its owner has gone.
    HANDLE probe = OpenMutexW(SYNCHRONIZE, FALSE, kMutexName);
    if (probe == nullptr) {
        onlyInstance = true;
    } else {
        CloseHandle(probe);
    }
    const auto prepare = [this](const WCHAR* name, const CZString& folder) {
        // Leftovers of an earlier run are deleted only when no other instance was found, since a
        // running one may be using the same folder.
        if (onlyInstance && FolderExists(folder)) OperatingSystem::DeleteDirectory(folder, CZString(u"*.*"));
        OperatingSystem::CreateDirectoryW(folder);
        // The variable appears only if the folder is really there after the attempt, which the
        // test below and the destructor rely on.
        if (FolderExists(folder)) pathVariables.Add(CZString(name), folder);
    };
    prepare(u"!INSTALLERTEMPDIR!", TemporaryPath() + u"\\Zelor\\Installer2");
    // The HTML folder lies inside the first one, so it is not tried without it.
    if (pathVariables.Contains(CZString(u"!INSTALLERTEMPDIR!"))) {
        prepare(u"!INSTALLERHTMLDIR!", pathVariables.GetValue(CZString(u"!INSTALLERTEMPDIR!")) + u"\\HTML");
    }
}

bool InstallerDataModule::ParseConfiguration() {
    // The built-in English text, used when no language library can be loaded; it names the file
    // that was chosen.
    const CZString builtInParseText = CZString(u"The installer could not parse the ") + configurationFile +
                                      u" file.\r\nPlease verify that this file exists under the installer32 "
                                      u"and/or installer64 folder.";
    bool created = false;
    if (g_parserCreationFailure != ERROR_SUCCESS) {
        SetLastError(g_parserCreationFailure);
        g_parserCreationFailure = ERROR_SUCCESS;
    } else {
        try {
            xmlParser = std::make_unique<MicrosoftXmlParser>(CZString(u"Don't Know"), false);
            created = true;
        } catch (const std::exception&) {
        }
    }
    if (!created) {
        // Only this error brings up the message about the XML libraries. With another error the
        // method returns false without a box.
        if (GetLastError() == ERROR_NO_TOKEN) {
            ShowLoadingFailure(40951, CZString(u"The Zelor Installer requires MSXML version 3 or later to run "
                                               u"properly.\r\nThese libraries are available from the operating "
                                               u"system maker's web site, and are installed automatically with "
                                               u"Internet Explorer 6.0 or later."));
        }
        return false;
    }
    try {
        if (xmlParser->parse(configurationFile)) {
            std::unique_ptr<XmlDomDocument> document = xmlParser->getDocument();
            if (document) {
                // Each stage can come back empty: no document, no root pointer or a root that
                // tests false. All of them leave xmlRoot unset for the one test below.
                std::unique_ptr<XmlDomElement> root = document->getDocumentElement();
                if (root && *root) xmlRoot = root->getAsDomNode();
            }
        }
    } catch (const std::exception&) {
        // A parser exception is treated like a file without a root, so both end in the same
        // message.
        xmlRoot.reset();
    }
    if (!xmlRoot || !*xmlRoot) {
        ShowLoadingFailure(40953, builtInParseText);
        return false;
    }
    return true;
}

// Runs before the configuration is read, so !CDROOT! is not known yet. The language library is
// looked for beside the program's folder: with the program in "D:\Disc\installer64" that is
// "D:\Disc\LanguageFiles", then the user's language. If it does not load, the English caption and
// text given here are shown.
void InstallerDataModule::ShowLoadingFailure(UINT textId, const CZString& builtInText) const {
    CZString caption(u"Error");
    CZString text = builtInText;
    CZString parent = WithoutTrailingBackslashes(pathVariables.GetValue(CZString(u"!INSTALLERDIR!")));
    const int slash = parent.ReverseFind(u'\\');
    parent = slash >= 0 ? parent.Left(slash) : CZString();
    CZString library;
    library.Format(u"%s\\LanguageFiles\\%s\\%s", parent.c_str(), TextResourceLoader::GetCurrentUserUILanguage().c_str(),
                   u"kqtxt.dll");
    if (TextResourceLoader::Initialize(library, true)) {
        caption = TextResourceLoader::LoadStringW(11024);
        text = TextResourceLoader::LoadStringW(textId);
        // The medium's text is not a format: only its first "%s" takes the
        // file's name, whatever else it holds.
        const int placeholder = textId == 40953 ? text.Find(u"%s") : -1;
        if (placeholder >= 0) text = text.Left(placeholder) + configurationFile + text.Mid(placeholder + 2);
    }
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

void InstallerDataModule::ReadAdminSection(XmlDomNode& section) {
    // A type from a marker file or the switch stays. Otherwise the key decides, and both a missing
    // key and the value Undecided end as printers only, so the type is settled after this block.
    if (installType == InstallType::Undecided) {
        installType = NumberKey(section, u"InstallType", InstallType::PrintersOnly);
        if (installType == InstallType::Undecided) installType = InstallType::PrintersOnly;
    }
    adminDialog = NumberKey(section, u"AdminDialog", 0);
    // The box is shown while the section is being read, and the rest of it waits until the user
    // closes the box.
    if (adminDialog == 1) {
        adminDialogCaption = TextKey(section, u"AdminDialogCaption");
        adminDialogMessage = TextKey(section, u"AdminDialogMessage");
        MessageBoxW(nullptr, adminDialogMessage.c_str(), adminDialogCaption.c_str(),
                    MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    }
    eulaFormat = NumberKey(section, u"EULAFormat", 0);
    printNetSearch = FlagKey(section, u"PrintNETSearch");
    printUsbSearch = FlagKey(section, u"PrintUSBSearch");
    printNetInstall = FlagKey(section, u"PrintNETInstall");
    printUsbInstall = FlagKey(section, u"PrintUSBInstall");
    scanNetSearch = FlagKey(section, u"ScanNETSearch");
    scanUsbSearch = FlagKey(section, u"ScanUSBSearch");
    scanNetInstall = FlagKey(section, u"ScanNETInstall");
    scanUsbInstall = FlagKey(section, u"ScanUSBInstall");
    std::unique_ptr<XmlDomNode> silent = Key(section, u"SilentInstall");
    if (*silent) {
        silentInstall = FlagKey(*silent, u"Enabled");
        if (silentInstall) {
            silentDeviceAddress = TextKey(*silent, u"DeviceIPOrDNS");
            // A silent install has no page on which to ask for the device, so without an address
            // it is switched off.
            if (silentDeviceAddress.IsBlank()) silentInstall = false;
        }
        // Read even when the silent install is off; these flags do not depend on the address.
        silentTestPage = FlagKey(*silent, u"SilentTestPage");
        silentDefaultPrinter = FlagKey(*silent, u"SilentDefaultPrinter");
        silentSharePrinter = FlagKey(*silent, u"SilentSharePrinter");
    }
    qorDiscovery = FlagKey(section, u"QorDLP");
    snmpDiscovery = FlagKey(section, u"SNMP");
    walkupInstall = FlagKey(section, u"WalkupInstall");
    if (walkupInstall) walkupHtmlFile = TextKey(section, u"WalkupHTMLFile");
    forcePrinterDetection = FlagKey(section, u"ForcePrinterDetection");
    bidiSetting = NumberKey(section, u"BidiSetting", 0);
    productBanner = NumberKey(section, u"ProductBanner", 0);
    brand = productBanner;
    installScreen = NumberKey(section, u"InstallScreen", 2);
    // Catches an explicit 0 and a value without digits, which the fallback above does not cover.
    if (installScreen == 0) installScreen = 2;
    disableOrvisk = NumberKey(section, u"DisableOrvisk", 0);
    hideExtendedSearch = FlagKey(section, u"HideExtendedSearch");
    forceScannerDetection = FlagKey(section, u"ForceScannerDetection");
    portValue = TextKey(section, u"PortValue");
    gatewayAndSubnet = TextKey(section, u"Gateway") + u" / " + TextKey(section, u"SubnetMask");
    communityName = TextKey(section, u"CommunityName", CZString(u"public"));
    std::unique_ptr<XmlDomNode> contact = Key(section, u"SetContactLocation");
    if (*contact) {
        contactLocationBehavior = NumberKey(*contact, u"ContactLocationBehavior", 0);
        // Contact and location are only of use with both object identifiers. If either is blank
        // the behaviour goes back to 0, and the defaults and supported fields are not read.
        if (contactLocationBehavior != 0) {
            deviceContactOid = TextKey(*contact, u"DeviceContactSNMPOID");
            deviceLocationOid = TextKey(*contact, u"DeviceLocationSNMPOID");
            if (deviceContactOid.IsBlank() || deviceLocationOid.IsBlank()) {
                contactLocationBehavior = 0;
            } else {
                defaultDeviceContact = TextKey(*contact, u"DefaultDeviceContact");
                defaultDeviceLocation = TextKey(*contact, u"DefaultDeviceLocation");
                supportedContactFields = NumberKey(*contact, u"SupportedFields", 0);
            }
        }
    }
    // An empty or missing OS list is handed on as it is; IsOSSupported decides whether the running
    // system passes.
    if (InstallTypeIncludesScanners()) {
        std::unique_ptr<XmlDomNode> support = Key(section, u"ZSUSupport");
        if (*support) {
            const OperatingSystem::OperatingSystemType running = OperatingSystem::GetCurrentOS();
            twainSupported = OperatingSystem::IsOSSupported(TextKey(*support, u"TWAIN"), true, running);
            wiaSupported = OperatingSystem::IsOSSupported(TextKey(*support, u"WIA"), true, running);
        }
    }
    // Printers go first. Both calls append to the one list of available types, so its order is the
    // print drivers and then the scan drivers.
    if (InstallTypeIncludesPrinters()) ReadDriverList(section, true);
    if (InstallTypeIncludesScanners()) ReadDriverList(section, false);
    warnOnPostScriptUncheck = FlagKey(section, u"WarnOnPostScriptUncheck");
    scanDriverSupportsIPv6 = FlagKey(section, u"ScanDriverSupportsIPv6");
    // 0 is a request to work the value out, which ChooseDefaultPrinterSetting does later; a
    // missing key gives 2 and skips that.
    setAsDefault = NumberKey(section, u"SetPrinterAsDefault", 2);
    std::unique_ptr<XmlDomNode> skip = Key(section, u"SkipDefault");
    if (*skip) {
        std::vector<std::unique_ptr<XmlDomNode>> words;
        CollectElements(*skip, CZString(u"Manufacturer"), words);
        for (const std::unique_ptr<XmlDomNode>& word : words) skipDefaultManufacturers.push_back(word->GetTextValue());
    }
    printTestPage = NumberKey(section, u"PrintTestPage", 2);
    sharePrinter = NumberKey(section, u"SharePrinter", 2);
    // 0 means that the system decides: 1 on a server, 6 elsewhere.
    if (sharePrinter == 0) sharePrinter = OperatingSystem::IsServerOS(false) ? 1 : 6;
    installSorvane = NumberKey(section, u"InstallSorvane", 2);
    // Must be read before the download mode is applied, because modes 3 and 6 switch it off again.
    webInstallEnabled = FlagKey(section, u"SmartVantraHDInstall");
    // download.txt has already set mode 1, and then the WebDownload key is not looked at.
    if (webDownloadMode == 1) {
        ApplyWebDownloadMode(1);
    } else {
        ApplyWebDownloadMode(NumberKey(section, u"WebDownload", 2));
    }
    std::unique_ptr<XmlDomNode> registration = Key(section, u"Registration");
    if (*registration) {
        registrationEnabled = FlagKey(*registration, u"Enabled");
        // The details stay empty unless registration is enabled.
        if (registrationEnabled) {
            serialSnmpOid = TextKey(*registration, u"SerialSNMPOID");
            registrationFileSrc = TextKey(*registration, u"FileSrc");
            registrationFileDst = TextKey(*registration, u"FileDst");
        }
    }
    std::vector<std::unique_ptr<XmlDomNode>> programs;
    CollectElements(section, CZString(u"LaunchExecutable"), programs);
    for (const std::unique_ptr<XmlDomNode>& program : programs) {
        // An entry counts only if it is enabled and has a path; the list keeps the document's
        // order.
        if (NumberKey(*program, u"Enabled", 0) == 0) continue;
        LaunchExecutableEntry entry;
        entry.path = TextKey(*program, u"Path");
        if (entry.path.IsBlank()) continue;
        entry.condition = NumberKey(*program, u"Status", 0);
        entry.stage = NumberKey(*program, u"Time", 0);
        entry.waitMode = NumberKey(*program, u"Wait", 0);
        entry.params = TextKey(*program, u"Params");
        launchExecutables.push_back(entry);
    }
}

// Turns the mode number into three decisions: copy from the disc, download from the web, and
// whether the web install must be off. Mode 2 copies only, mode 4 does both, and mode 3 downloads
// only and switches the web install off.
void InstallerDataModule::ApplyWebDownloadMode(int mode) {
    static const struct {
        int mode;
        bool copyFromDisc;
        bool downloadFromWeb;
        bool webInstallOff;
    } kModes[] = {{1, false, true, false}, {2, true, false, false}, {3, false, true, true},
                  {4, true, true, false},  {5, true, false, false}, {6, false, true, true}};
    // The result for a number outside the table, such as 0 or 9: mode 7 with both sources allowed.
    // A known mode overwrites all three values.
    webDownloadMode = 7;
    copyFromDisc = true;
    downloadFromWeb = true;
    for (const auto& known : kModes) {
        if (known.mode != mode) continue;
        webDownloadMode = mode;
        copyFromDisc = known.copyFromDisc;
        downloadFromWeb = known.downloadFromWeb;
        // Only ever switches off, so a web install that was disabled before is not enabled by any
        // mode.
        if (known.webInstallOff) webInstallEnabled = false;
    }
}

void InstallerDataModule::ReadDriverList(XmlDomNode& section, bool printers) {
    std::unique_ptr<XmlDomNode> list = Key(section, printers ? u"SupportedPrintDrivers" : u"SupportedScanDrivers");
    // A reference, so the work below changes the member list of the kind asked for.
    std::vector<int>& defaults = printers ? defaultPrintDriverTypes : defaultScanDriverTypes;
    if (*list) {
        static const struct {
            const WCHAR* name;
            int type;
            bool printer;
        } kNames[] = {{u"PostScript", DriverType::PostScript, true}, {u"PCL5", DriverType::Pcl5, true},
                      {u"PCL6", DriverType::Pcl6, true},             {u"GDI", DriverType::Gdi, true},
                      {u"XPS", DriverType::Xps, true},               {u"TWAIN", DriverType::Twain, false},
                      {u"WIA", DriverType::Wia, false}};
        const OperatingSystem::OperatingSystemType running = OperatingSystem::GetCurrentOS();
        std::vector<std::unique_ptr<XmlDomNode>> drivers;
        CollectElements(*list, CZString(printers ? u"PrintDriver" : u"ScanDriver"), drivers);
        for (const std::unique_ptr<XmlDomNode>& driver : drivers) {
            // Drivers for other systems are dropped first and so become neither available nor a
            // default.
            if (!OperatingSystem::IsOSSupported(TextKey(*driver, u"OSList"), true, running)) continue;
            const CZString name = TextKey(*driver, u"Name");
            for (const auto& known : kNames) {
                // The printer flag keeps the kinds apart: TWAIN in the print list or PCL6 in the
                // scan list matches nothing and is ignored.
                if (known.printer != printers || name.CompareNoCase(known.name) != 0) continue;
                // Leaving the loop here skips the driver, since psonly.txt or pclonly.txt has
                // ruled out its family.
                if (known.type == DriverType::PostScript && !postScriptAllowed) break;
                if ((known.type == DriverType::Pcl5 || known.type == DriverType::Pcl6) && !pclAllowed) break;
                availableDriverTypes.push_back(known.type);
                if (FlagKey(*driver, u"Default")) defaults.push_back(known.type);
                break;
            }
        }
    }
    // Each default once for every time it is available, in the defaults' order.
    std::vector<int> kept;
    for (int type : defaults) {
        for (int offered : availableDriverTypes) {
            if (offered == type) kept.push_back(type);
        }
    }
    defaults = kept;
    // With no default left, the first available type of the right kind takes over. In the scanner
    // call the list also holds the print types, so the kind has to be tested.
    if (!defaults.empty()) return;
    for (int type : availableDriverTypes) {
        const bool scanType = type == DriverType::Wia || type == DriverType::Twain;
        const bool softwareType = type == DriverType::Zsv || type == DriverType::CustomSoftware;
        if (printers ? !(scanType || softwareType) : scanType) {
            defaults.push_back(type);
            return;
        }
    }
    // Nothing suitable is available, yet the list is not left empty: callers find at least one
    // default after this method.
    defaults.push_back(printers ? DriverType::PostScript : DriverType::Twain);
}

// Resolves only the value 0. The outcome is 3 without a default printer, 6 when the present
// default's driver matches a word to skip, and 1 in all other cases.
void InstallerDataModule::ChooseDefaultPrinterSetting() {
    if (setAsDefault != 0) return;
    setAsDefault = 1;
    WCHAR name[512] = {};
    DWORD size = 512;
    // An empty name counts as having no default printer, just like a failed call.
    if (!GetDefaultPrinterW(name, &size) || name[0] == 0) {
        setAsDefault = 3;
        return;
    }
    Printer printer;
    CZString driver;
    // If the driver's name cannot be had, there is nothing to compare, and the 1 set above stays.
    if (!printer.GetPrintDriverName(CZString(name), driver)) return;
    driver.MakeLower();
    // Each word is copied, so making it lower case leaves the configured list as it was. The word
    // may stand anywhere in the driver's name: "LASER" matches "Office Laser PCL6".
    for (CZString word : skipDefaultManufacturers) {
        word.MakeLower();
        // An empty word counts as no match, so an empty element in the list has no effect.
        if (!word.IsEmpty() && driver.Find(word.c_str()) >= 0) {
            setAsDefault = 6;
            return;
        }
    }
}

void InstallerDataModule::ReadCoreSection(XmlDomNode& section) {
    supportedPrintOSList = TextKey(section, u"SupportedPrintOSList");
    supportedScanOSList = TextKey(section, u"SupportedScanOSList");
    directoryLevel = NumberKey(section, u"DirectoryLevel", 0);
}

// The configured file is tried first and the built-in picture second. The result may be null;
// otherwise the caller owns it, and the destructor releases it.
IPicture* InstallerDataModule::LoadBanner(XmlDomNode* core, const WCHAR* key, WORD resource) const {
    const CZString file = core != nullptr ? TextKey(*core, key) : CZString();
    // A relative name is the program folder's, which the entry made current;
    // variables stay as written.
    if (!file.IsEmpty()) {
        if (IPicture* picture = UIImageUtility::ZLoadPicture(UIImageUtility::ZLoadPictureFromFile(file), TRUE))
            return picture;
    }
    // 0 says that there is no built-in picture to fall back on.
    if (resource == 0) return nullptr;
    return UIImageUtility::ZLoadPicture(
        UIImageUtility::ZLoadPictureFromResInt(instance, 0, MAKEINTRESOURCEW(resource)), TRUE);
}

void InstallerDataModule::LoadBannersAndIcons(XmlDomNode* core) {
    // Products 0 and 1 have a large banner of their own. For other numbers a configured file is
    // the only source, and largeBanner can stay null. The small banner is the same for all of
    // them.
    const WORD topBanner = productBanner == 0   ? kTopBannerResource
                           : productBanner == 1 ? kAffiliatedTopBannerResource
                                                : 0;
    largeBanner = LoadBanner(core, u"TopBannerLarge", topBanner);
    smallBanner = LoadBanner(core, u"TopBannerSmall", kSmallBannerResource);
    // A shared icon belongs to the system and must not be destroyed here.
    installerIcon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(kInstallerIconResource), IMAGE_ICON, 32, 32, LR_SHARED));
}

void InstallerDataModule::AddCdRoot() {
    CZString root = pathVariables.GetValue(CZString(u"!INSTALLERDIR!"));
    // Goes up one folder per level. From "D:\Disc\installer64" level 0 keeps the folder, 1 gives
    // "D:\Disc", 2 gives "D:" and 3 an empty text, at which the loop stops.
    for (int level = 0; level < directoryLevel && !root.IsEmpty(); ++level) {
        const int slash = root.ReverseFind(u'\\');
        root = slash >= 0 ? root.Left(slash) : CZString();
    }
    pathVariables.Add(CZString(u"!CDROOT!"), root);
}

// The comparison is exact, so the words must be spelled as in the table. Any other word gives 0,
// the number that ReadDeviceGroup also starts a print driver with.
int DriverTypeFromString(const CZString& word) {
    static const struct {
        const WCHAR* word;
        int type;
    } kWords[] = {{u"PS", DriverType::PostScript}, {u"PCL5", DriverType::Pcl5},
                  {u"PCL6", DriverType::Pcl6},      {u"GDI", DriverType::Gdi},
                  {u"WIA", DriverType::Wia},        {u"TWAIN", DriverType::Twain},
                  {u"Mobile", DriverType::Mobile},  {u"ZSV", DriverType::Zsv},
                  {u"XPS", DriverType::Xps},        {u"CUSTOMSOFTWARE", DriverType::CustomSoftware}};
    for (const auto& known : kWords) {
        if (word.Compare(known.word) == 0) return known.type;
    }
    return 0;
}

CZString DriverTypeToString(int type) {
    static const WCHAR* const kWords[] = {u"PS",  u"PCL5",   u"PCL6", u"GDI", u"WIA",
                                          u"TWAIN", u"MOBILE", u"ZSV",  u"XPS", u"CUSTOMSOFTWARE"};
    // The type's number is the index, so the words above must follow the order of the numbers. A
    // number outside the range gives an empty text, which ErrorLine takes as a sign to leave the
    // brackets out.
    return type >= DriverType::PostScript && type <= DriverType::CustomSoftware ? CZString(kWords[type]) : CZString();
}

// Empties what the driver and model lists hold, the driver types of the admin section included.
// The other settings stay.
void InstallerDataModule::ClearModelData() {
    selectedDevices.clear();
    printerDrivers.clear();
    scannerDrivers.clear();
    softwarePackages.clear();
    availableDriverTypes.clear();
    defaultPrintDriverTypes.clear();
    defaultScanDriverTypes.clear();
    modelsToDiscover = ModelsToDiscover();
    modelInfos.clear();
    webInstallModels.clear();
    elementsToInstall.Clear();
}

void InstallerDataModule::ReadModelSection(XmlDomNode& root) {
    std::unique_ptr<XmlDomNode> models = Key(root, u"ModelSection");
    if (!*models) return;
    std::unique_ptr<XmlDomNode> files = Key(root, u"FilesSection");
    // Each of the two sections is walked once into an index. The many lookups by name that follow
    // then need no further walk through the document.
    ElementIndex packs;
    if (*files) IndexElements(*files, packs);
    ElementIndex blocks;
    IndexElements(*models, blocks);
    // Null without a FilesSection. ReadTargets then finds no targets, and no driver or software is
    // kept.
    const ElementIndex* filesSection = *files ? &packs : nullptr;
    std::vector<std::unique_ptr<XmlDomNode>> groups;
    if (InstallTypeIncludesPrinters()) {
        CollectElements(*models, CZString(u"PrinterToInstall"), groups);
        for (const std::unique_ptr<XmlDomNode>& group : groups) ReadDeviceGroup(*group, blocks, filesSection, false);
    }
    if (InstallTypeIncludesScanners()) {
        // The list is used again, and CollectElements only appends, so the printer groups have to
        // go first.
        groups.clear();
        CollectElements(*models, CZString(u"ScannerToInstall"), groups);
        for (const std::unique_ptr<XmlDomNode>& group : groups) ReadDeviceGroup(*group, blocks, filesSection, true);
    }
    groups.clear();
    // Software is read for every install type, unlike the printer and scanner groups.
    CollectElements(*models, CZString(u"SoftwareToInstall"), groups);
    for (const std::unique_ptr<XmlDomNode>& group : groups) {
        std::vector<std::unique_ptr<XmlDomNode>> packages;
        CollectElements(*group, CZString(u"Software"), packages);
        for (const std::unique_ptr<XmlDomNode>& package : packages) {
            DriverEntry entry;
            entry.kind = DriverKind::Software;
            entry.driverType = DriverType::Zsv;
            entry.name = TextKey(*package, u"Name");
            entry.regKey = TextKey(*package, u"RegKey");
            // The type set above holds only while the element is missing; if it is there, its word
            // decides.
            if (*Key(*package, u"SoftwareType")) entry.driverType = DriverTypeFromString(TextKey(*package, u"SoftwareType"));
            ReadTargets(*package, filesSection, false, entry.targets);
            // Without a target there are no files to install from, so the package is left out.
            if (!entry.targets.empty()) softwarePackages.push_back(entry);
        }
    }
}

void InstallerDataModule::ReadDeviceGroup(XmlDomNode& group, const ElementIndex& blocks, const ElementIndex* files,
                                          bool scanner) {
    // One entry serves the whole group: its models are filled once, and each driver below changes
    // the other fields and adds a copy to the list.
    DriverEntry entry;
    const CZString vendor = TextKey(group, u"USB_Vendor");
    const CZString product = TextKey(group, u"USB_ProductID");
    const CZString pnpId = TextKey(group, u"USB_PnpID");
    std::vector<std::unique_ptr<XmlDomNode>> found;
    CollectElements(group, CZString(u"SysObjectID"), found);
    std::vector<CZString> sysObjectIds;
    for (const std::unique_ptr<XmlDomNode>& id : found) sysObjectIds.push_back(id->GetTextValue());
    CZString bracketed;
    for (const CZString& id : sysObjectIds) {
        const CZString part = CZString(u"[") + id + u"]";
        if (bracketed.Find(part.c_str()) < 0) bracketed += part;
    }
    // A block is named by the group's suffix; without one, the search would
    // find a group's own ModelInfo element and hand its texts to this group.
    const auto block = [&](const WCHAR* name) {
        const CZString suffix = TextKey(group, name);
        return suffix.IsBlank() ? nullptr : Indexed(blocks, CZString(name) + suffix);
    };
    // With the text "7" in the group's ModelInfo element, this is the block named ModelInfo7. It
    // is null when there is no suffix or no such block.
    XmlDomNode* info = block(u"ModelInfo");
    XmlDomNode* forwarding = block(u"InformationForwardingInfo");

    found.clear();
    CollectElements(group, CZString(scanner ? u"Scanner" : u"Printer"), found);
    for (const std::unique_ptr<XmlDomNode>& model : found) {
        const CZString modelName = model->GetTextValue();
        // Every model is paired with every identifier, so 2 models and 3 identifiers give 6
        // entries. Without identifiers there are none, and then the group's drivers are dropped
        // below.
        for (const CZString& id : sysObjectIds) {
            _ModelToDiscover discover;
            discover.m_Printer = modelName;
            discover.m_PnpID = pnpId;
            discover.m_USBVendor = vendor;
            discover.m_USBProductID = product;
            discover.m_SysObjectID = id;
            entry.models.push_back(discover);
            // The search list is common to all groups, so a device that is named in several of
            // them is added once.
            modelsToDiscover.AddModelIfUnique(discover);
        }
        // Without its block a model can still be discovered and installed, but it gets no
        // description.
        if (!info) continue;
        ModelDescription description;
        description.modelName = modelName;
        description.sysObjectIds = bracketed;
        description.registrationModel = TextKey(*info, u"RegistrationModel");
        description.webInstallCookieModel = TextKey(*info, u"VantraHDCookieModel");
        description.projectModel = TextKey(*info, u"ProjectModel");
        description.fullModel = TextKey(*info, u"FullModel");
        description.fullUrlModel = TextKey(*info, u"FullURLModel");
        description.shortcutsModel = TextKey(*info, u"ShortcutsModel");
        description.fileDownloadModel = TextKey(*info, u"FileDownloadModel");
        description.failedUrl = TextKey(*info, u"FailedURL");
        description.succeededUrl = TextKey(*info, u"SucceededURL");
        // Models often share a block, and the same cookie model would then be listed again and
        // again.
        const bool known = std::any_of(webInstallModels.begin(), webInstallModels.end(), [&](const CZString& text) {
            return text.Compare(description.webInstallCookieModel) == 0;
        });
        if (!known) webInstallModels.push_back(description.webInstallCookieModel);
        if (forwarding && *Key(*forwarding, u"InfoForwardGetOID")) {
            description.infoForwarding.getOid = TextKey(*forwarding, u"InfoForwardGetOID");
            std::vector<std::unique_ptr<XmlDomNode>> sets;
            CollectElements(*forwarding, CZString(u"InfoForwardSet"), sets);
            for (const std::unique_ptr<XmlDomNode>& set : sets) {
                std::vector<std::unique_ptr<XmlDomNode>> data;
                CollectElements(*set, CZString(u"SetData"), data);
                std::vector<SetDataItem> items;
                for (const std::unique_ptr<XmlDomNode>& datum : data) {
                    SetDataItem item;
                    const CZString type = TextKey(*datum, u"ValType");
                    // Only the word OID changes the type here. Type 2 reads Val as a number, any
                    // other type as text.
                    if (type.CompareNoCase(u"OID") == 0) item.valueType = 6;
                    item.oid = TextKey(*datum, u"OID");
                    if (item.valueType == 2) {
                        item.intValue = NumberKey(*datum, u"Val", 0);
                    } else {
                        item.stringValue = TextKey(*datum, u"Val");
                    }
                    item.valueLength = NumberKey(*datum, u"ValLength", 1);
                    // A length of 0 asks for the text's own length with its terminator: "abc"
                    // gives 4. A missing ValLength gives 1 and is not worked out.
                    if (item.valueLength == 0) item.valueLength = item.stringValue.GetLength() + 1;
                    items.push_back(item);
                }
                // A set without items is left out, so each set that is kept holds at least one.
                if (!items.empty()) description.infoForwarding.sets.push_back(items);
            }
        }
        modelInfos.push_back(description);
    }

    found.clear();
    CollectElements(group, CZString(u"Driver"), found);
    for (const std::unique_ptr<XmlDomNode>& driver : found) {
        entry.name = TextKey(*driver, u"Name");
        // Quotes are taken out of the name before it is stored.
        entry.name.Remove(u'"');
        entry.kind = scanner ? DriverKind::ScanDriver : DriverKind::PrintDriver;
        // The type for a missing DriverType element; in the order of DriverTypeToString's words 5
        // is TWAIN and 0 is PS. It is set anew for each driver, as the entry still holds the type
        // of the one before.
        entry.driverType = scanner ? 5 : 0;
        if (*Key(*driver, u"DriverType")) entry.driverType = DriverTypeFromString(TextKey(*driver, u"DriverType"));
        // The targets of the previous driver are still in the shared entry and would otherwise
        // pass to this one.
        entry.targets.clear();
        ReadTargets(*driver, files, true, entry.targets);
        // A driver needs something to install and a device to install it for; one without targets
        // or without models is dropped.
        if (!entry.targets.empty() && !entry.models.empty()) (scanner ? scannerDrivers : printerDrivers).push_back(entry);
    }
}

// A target joins the system and inf file of a TargetEnv element with the paths of the file pack
// that it names. Several targets may name the same pack. The targets are appended, so the caller
// starts with an empty list.
void InstallerDataModule::ReadTargets(XmlDomNode& entry, const ElementIndex* files, bool withInf,
                                      std::vector<TargetEnvironment>& targets) {
    std::vector<std::unique_ptr<XmlDomNode>> environments;
    CollectElements(entry, CZString(u"TargetEnv"), environments);
    for (const std::unique_ptr<XmlDomNode>& environment : environments) {
        TargetEnvironment target;
        if (withInf) target.inf = TextKey(*environment, u"inf");
        target.osList = TextKey(*environment, u"OS");
        CZString packName = TextKey(*environment, u"FilePackData");
        // The index holds names without blanks around them, so the name is trimmed to match.
        packName.TrimLeft();
        packName.TrimRight();
        // A target whose pack is not named or not found is dropped, because it would have no
        // paths.
        if (files == nullptr || packName.IsEmpty()) continue;
        XmlDomNode* pack = Indexed(*files, packName);
        if (pack == nullptr) continue;
        target.cdPath = TextKey(*pack, u"CD");
        target.webPath = TextKey(*pack, u"Web");
        target.webInstallPath = TextKey(*pack, u"VantraHD");
        target.tempPath = TextKey(*pack, u"Temp");
        // A missing element means a folder; only a value that reads as 0 says that it is none.
        target.isFolderOnCD = NumberKey(*pack, u"IsFolderOnCD", 1) != 0;
        target.runAsExe = FlagKey(*pack, u"RunAsExe");
        targets.push_back(target);
    }
}

void InstallerDataModule::ReadShortcuts(XmlDomNode& section) {
    std::unique_ptr<XmlDomNode> list = Key(section, u"Shortcuts");
    if (!*list) return;
    shortcutsEnabled = FlagKey(*list, u"Enabled");
    // A disabled list is not read at all, so shortcuts stays as it was.
    if (!shortcutsEnabled) return;
    std::vector<std::unique_ptr<XmlDomNode>> entries;
    CollectElements(*list, CZString(u"ShortcutEntry"), entries);
    for (const std::unique_ptr<XmlDomNode>& entry : entries) {
        ShortcutDefinition shortcut;
        shortcut.type = NumberKey(*entry, u"Type", 0);
        shortcut.usesIp = FlagKey(*entry, u"UsesIP");
        shortcut.name = TextKey(*entry, u"Name");
        shortcut.path = TextKey(*entry, u"Path");
        shortcut.url = TextKey(*entry, u"URL");
        shortcuts.push_back(shortcut);
    }
}
