/*
 * Parses the definition file once into a StartupDocument and copies one menu class out of it into
 * the DataBin record each time ReadStartupDefinition is called. Elements are found by name and
 * occurrence number through the small helpers at the top, and a required element that is missing
 * ends the reading with false. The caller sets the menu class and program folder in the record and
 * loads a text language beforehand, because labels, titles and fonts depend on them. Failures
 * while the document is made are thrown as StartupStartError, which ReportStartupError turns into
 * a message box.
 */
#include "startup/StartupDefinition.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/windows/WinDialog.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "platform/files/WinVersion.h"
#include "startup/StartupBackground.h"
#include "startup/StartupFonts.h"
#include "startup/StartupRoutines.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace {

// Borrowed: it is only stored and handed out here, not deleted, so whoever sets it must reset it
// before the document goes.
StartupDocument* g_document = nullptr;

// The first element of name below node, or the index-th.
std::unique_ptr<XmlDomNode> Below(XmlDomNode& node, const WCHAR* name, int index = 0) {
    // The callers test the node inside the pointer and not the pointer itself, so an element that
    // is not found has to come back as a node that tests false.
    return node.FindNamedChildElementNodeRecursive(CZString(name), index);
}

// When the element is missing, text keeps its old value. Callers that go on after false must
// therefore have put a default into it.
bool TextBelow(XmlDomNode& node, const WCHAR* name, CZString& text, int most, int index = 0) {
    std::unique_ptr<XmlDomNode> found = Below(node, name, index);
    if (!*found) return false;
    text = StartupCut(found->GetTextValue(), most);
    return true;
}

// Leaves value alone when the element is missing, which lets a caller preset a default, as the
// document's constructor does with 0 levels.
bool NumberBelow(XmlDomNode& node, const WCHAR* name, LONG& value) {
    std::unique_ptr<XmlDomNode> found = Below(node, name);
    if (!*found) return false;
    value = found->GetLongValue();
    return true;
}

// A label or description: the text of its string id, else its own text.
bool TextOrStringId(XmlDomNode& entry, const WCHAR* idName, const WCHAR* textName, CZString& text, int most) {
    std::unique_ptr<XmlDomNode> id = Below(entry, idName);
    // An id element decides the matter by being there: the entry's own text is not tried
    // afterwards, even if the id yields an empty string.
    if (*id) {
        text = StartupCut(TextResourceLoader::LoadStringFromResourceIdString(id->GetTextValue()), most);
        return true;
    }
    return TextBelow(entry, textName, text, most);
}

void Debug(const CZString& text) { OutputDebugStringW((u"Install: " + text + u"\n").c_str()); }

// A list of window names: its count, then that many names; at most four
// are kept.
bool ReadWindowList(XmlDomNode& root, const WCHAR* countName, const WCHAR* stringName, int& count, CZString* names) {
    LONG wanted = 0;
    count = 0;
    if (!NumberBelow(root, countName, wanted)) return false;
    // The limit keeps the loop below inside the caller's names array, which must hold at least
    // kStartupMostWindowNames strings. A count of 0 or less reads no names and still succeeds.
    if (wanted > kStartupMostWindowNames) {
        CZString line;
        line.Format(u"%s is %ld; the first %d names are kept", countName, static_cast<long>(wanted),
                    kStartupMostWindowNames);
        Debug(line);
        wanted = kStartupMostWindowNames;
    }
    for (int k = 0; k < wanted; ++k) {
        if (!TextBelow(root, stringName, names[k], kStartupWindowNameLength, k)) return false;
        // Raised name by name, so if a name is missing count still tells how many slots were
        // filled: with 3 wanted and the third absent, it stays 2.
        count = k + 1;
    }
    return true;
}

// Which occurrence of a per-system element the running Windows reads; -1
// for none.
int SystemOccurrence() {
    OSVERSIONINFOW version = {};
    // GetVersionExW refuses a structure whose size field is not set.
    version.dwOSVersionInfoSize = sizeof(version);
    if (!GetVersionExW(&version)) return -1;
    // The result is a position among elements of the same name, so their order in the definition
    // file matters: first NT 4, second NT from 5 on, third the other platform below 4, fourth that
    // platform from 4 on. NT 6.1, for example, gives 1.
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        if (version.dwMajorVersion == 4) return 0;
        if (version.dwMajorVersion >= 5) return 1;
        return -1;
    }
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) return version.dwMajorVersion < 4 ? 2 : 3;
    return -1;
}

// The command line of an entry into its command and parameters.
void SplitCommandLine(const CZString& programFolder, XmlDomNode& entry, CZString line, StartupEntry& slot) {
    // Mid(1) keeps the backslash, which the program folder lacks: with the folder D:\Kit,
    // .\setup.exe becomes D:\Kit\setup.exe.
    if (line.GetLength() >= 2 && line[0] == u'.' && line[1] == u'\\') line = programFolder + line.Mid(1);
    // A line with bars at positions 0 and 12 is a reference, not a command: what follows the
    // second bar names an element below the entry that is repeated once per system. The 11
    // characters between the bars are not looked at, and the length test makes position 12
    // readable.
    if (line.GetLength() > 12 && line[0] == u'|' && line[12] == u'|') {
        const CZString element = line.Mid(13);
        const int occurrence = SystemOccurrence();
        // Emptied first because TextBelow leaves line alone when it finds nothing; the reference
        // itself would otherwise be split below as if it were a command.
        line.Empty();
        if (occurrence >= 0 && !element.IsEmpty()) TextBelow(entry, element.c_str(), line, kStartupCommandLength, occurrence);
    }
    // Only the first bar divides: setup.exe|/a|/b gives the command setup.exe and the parameters
    // /a|/b.
    const int bar = line.Find(u'|');
    if (bar < 0) {
        slot.command = StartupCut(line, kStartupCommandLength);
        slot.parameters.Empty();
    } else {
        slot.command = StartupCut(line.Left(bar), kStartupCommandLength);
        slot.parameters = StartupCut(line.Mid(bar + 1), kStartupCommandLength);
    }
}

// The background file of the program's folder: kept when it can be drawn.
void ReadBackground(DataBin& bin, const CZString& name) {
    // Cleared before anything can fail, so each early return below leaves the record without a
    // background and not with the one of an earlier reading.
    bin.background.clear();
    if (name.IsEmpty()) return;
    const CZString path = bin.programFolder + u"\\" + name;
    // The path is made in the ANSI code page, at most 3000 bytes.
    std::vector<char> ansi = path.GetAsMultiByte();
    if (ansi.size() > 3000) return;
    const CZString kept(ansi.data());
    const HANDLE file = CreateFileW(kept.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const DWORD size = GetFileSize(file, nullptr);
    // INVALID_FILE_SIZE is the largest DWORD; it must not reach the vector as a size.
    std::vector<unsigned char> bytes(size != INVALID_FILE_SIZE ? size : 0);
    DWORD read = 0;
    // A short read counts as a failure. An empty file passes here without a ReadFile call and is
    // turned down by the bitmap check instead.
    const bool whole = size != INVALID_FILE_SIZE &&
                       (size == 0 || ReadFile(file, bytes.data(), size, &read, nullptr)) && read == size;
    CloseHandle(file);
    if (!whole) return;
    if (!IsDrawableBackgroundFile(bytes)) {
        Debug(u"the background file " + name + u" is no bitmap that can be drawn; none is shown");
        return;
    }
    bin.background = std::move(bytes);
}

// Writes the folder as the key's default value. Failure is ignored: an account without write
// access to HKEY_LOCAL_MACHINE simply leaves no record, and the menu goes on.
void RecordProgramFolder(const CZString& folder) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Installer3\\InstallerRootPath", 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS) {
        return;
    }
    // The size is in bytes and includes the closing null: D:\Kit has 6 characters, so 14 bytes are
    // stored.
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>((folder.GetLength() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
}

}  // namespace

StartupDocument* StartupDefinitionDocument() { return g_document; }
void SetStartupDefinitionDocument(StartupDocument* document) { g_document = document; }

CZString StartupProgramFolder() {
    WCHAR path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    CZString folder = ZelorUtilities::getPathFromFileName(CZString(path, static_cast<int>(length)));
    // A program in the root of a drive gets "D:" here, so code that needs the root itself has to
    // add the backslash again.
    folder.TrimRight(u'\\');
    return folder;
}

StartupDocument::StartupDocument(const CZString& programFolder) : m_programFolder(programFolder) {
    // The definition file is opened below by its bare name, so its folder must be current first.
    // The backslash matters in a drive's root: "D:" alone means the current directory of that
    // drive.
    SetCurrentDirectoryW((m_programFolder + u"\\").c_str());
    try {
        m_parser = std::make_unique<MicrosoftXmlParser>(CZString(u"Don't Know"), false);
    } catch (const ZelorException&) {
        // The last error is what tells a missing parser from other failures, so it is fetched
        // before any other call can change it.
        const DWORD error = GetLastError();
        throw StartupStartError{error == ERROR_NO_TOKEN ? StartupStartError::kNoXmlParser : StartupStartError::kOther,
                                error};
    }
    try {
        // The second name is tried whenever the first does not parse, whether that file is absent
        // or malformed.
        if (!m_parser->parse(CZString(u"StartupCore.xml")) && !m_parser->parse(CZString(u"ZelorStartupCore.xml"))) {
            // StartupStartError is not derived from ZelorException, so the handler below does not
            // catch it and it leaves the constructor as thrown.
            throw StartupStartError{StartupStartError::kCannotParse, GetLastError()};
        }
        std::unique_ptr<XmlDomDocument> document = m_parser->getDocument();
        std::unique_ptr<XmlDomElement> element = document ? document->getDocumentElement() : nullptr;
        if (element && *element) m_root = element->getAsDomNode();
    } catch (const ZelorException&) {
        throw StartupStartError{StartupStartError::kCannotParse, GetLastError()};
    }
    // Also reached when parsing succeeded but gave no document element; past this point Root() can
    // be dereferenced.
    if (!m_root || !*m_root) throw StartupStartError{StartupStartError::kCannotParse, GetLastError()};
    LONG levels = 0;
    NumberBelow(*m_root, u"DirectoryLevel", levels);
    m_mediaRoot = m_programFolder;
    // From D:\Kit\Setup, one level gives D:\Kit, two give D:, and a third finds no backslash and
    // empties the root. Without a DirectoryLevel element the media root is the program's folder.
    for (LONG level = 0; level < levels; ++level) {
        const int slash = m_mediaRoot.ReverseFind(u'\\');
        if (slash < 0) {
            m_mediaRoot.Empty();
            break;
        }
        m_mediaRoot = m_mediaRoot.Left(slash);
    }
}

// Members are destroyed in reverse order of declaration, so the root node goes before the parser
// it came from.
StartupDocument::~StartupDocument() = default;

bool StartupDocument::GlobalText(const WCHAR* name, CZString& text, int most) {
    return TextBelow(*m_root, name, text, most);
}

namespace {

// Once per class and process: the user learns that the menu lacks entries.
void TellEntriesLeftOff(const DataBin& bin, int count) {
    static std::set<std::u16string> told;
    // The definition is read again at class and language changes; remembering the class name keeps
    // the box from coming back each time.
    if (!told.insert(std::u16string(bin.menuClass.c_str())).second) return;
    CZString format = TextResourceLoader::LoadStringW(49709);
    if (format.IsEmpty()) format = u"This menu has %d items; only the first %d fit in the window and are shown.";
    CZString text;
    // A format from the text table must take the same two integers in the same order: the number
    // of entries, then the limit.
    text.Format(format.c_str(), count, kStartupMostEntries);
    CZString caption = TextResourceLoader::LoadStringW(42500);
    MessageBoxW(bin.mainWindow, text.c_str(), caption.IsEmpty() ? nullptr : caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace

void ReportStartupError(const StartupStartError& error) {
    // The built-in English texts serve a start without a loaded language: the language folder lies
    // below the media root, which is known only once the definition has been parsed.
    const bool languageLoaded = !TextResourceLoader::GetCurrentLanguage().IsEmpty();
    CZString text;
    CZString caption(u"Error");
    switch (error.kind) {
    case StartupStartError::kNoXmlParser:
        if (languageLoaded) {
            text = TextResourceLoader::LoadStringW(40951);
            caption = TextResourceLoader::LoadStringW(11024);
        } else {
            text = u"The Zelor Installer requires MSXML version 3 or later to run properly.\r\n"
                   u"These libraries can be obtained from Microsoft's web site and are installed automatically "
                   u"with Internet Explorer 6.0 or later.";
        }
        break;
    case StartupStartError::kCannotParse:
        if (languageLoaded) {
            // The table's text names the file where it has one %s.
            text = TextResourceLoader::LoadStringW(40952);
            text.Replace(u"%s", u"ZelorStartupCore.xml");
            caption = TextResourceLoader::LoadStringW(11024);
        } else {
            text = u"The startup utility could not parse the ZelorStartupCore.xml file.\r\n"
                   u"Please verify that this file exists under the installer32 and/or installer64 folder.";
        }
        break;
    case StartupStartError::kOther:
        // Uses the code saved when the error was raised, since the thread's last error may have
        // changed by now.
        text = ZelorUtilities::FormatLastErrorDisplayString(error.lastError);
        break;
    }
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

// Can be called any number of times on the same record. Without a main window the button font and
// the window title are skipped and the rest is read as usual.
bool ReadStartupDefinition(DataBin& bin, StartupDocument& document) {
    XmlDomNode& root = document.Root();
    const bool italian = TextResourceLoader::GetCurrentLanguage().Compare(u"it") == 0;
    if (bin.mainWindow != nullptr && StartupUIRoutines() != nullptr) {
        const HFONT font = StartupUIRoutines()->SetControlFont(GetDlgItem(bin.mainWindow, 2000), italian ? -12 : -13,
                                                               FW_NORMAL, 2, 2, 2);
        // Handed over only after the control has its new font, because this call deletes the one
        // from the previous reading.
        KeepStartupButtonFont(2000, font);
    }
    // A class with fewer entries than the one before must not show its leftovers.
    for (StartupEntry& entry : bin.entries) entry = StartupEntry();
    LONG banner = 0;
    if (!TextBelow(root, u"ModelName1", bin.modelName1, kStartupModelNameLength)) return false;
    if (!TextBelow(root, u"ModelName2", bin.modelName2, kStartupModelNameLength)) return false;
    if (!NumberBelow(root, u"ProductBanner", banner)) return false;
    bin.productBanner = static_cast<int>(banner);
    if (!ReadWindowList(root, u"IfWindowIsRunningShutDown", u"IfWindowIsRunningShutDownString", bin.shutDownCount,
                        bin.shutDown) ||
        !ReadWindowList(root, u"IfWindowIsRunningMinimize", u"IfWindowIsRunningMinimizeString", bin.minimizeCount,
                        bin.minimize)) {
        return false;
    }

    int chosen = 0;
    int count = 0;
    // The k-th LinkMenuClassName is taken to belong to the k-th LinkMenuClass, so a class without
    // a name would shift all later pairs. The first missing name ends the search. If no name
    // matches, chosen stays 0 and count 0: the title comes from the first class, but no entries
    // are shown.
    for (int k = 0;; ++k) {
        std::unique_ptr<XmlDomNode> name = Below(root, u"LinkMenuClassName", k);
        if (!*name) break;
        if (name->GetTextValue().Compare(bin.menuClass.c_str()) == 0) {
            chosen = k;
            std::unique_ptr<XmlDomNode> menuClass = Below(root, u"LinkMenuClass", k);
            count = *menuClass ? static_cast<int>(menuClass->GetNumberOfElementNodes(u"LinkMenuObject")) : 0;
        }
    }
    if (count > kStartupMostEntries) {
        CZString line;
        line.Format(u"the menu class %s has %d entries; only the first %d fit above the description and are shown",
                    bin.menuClass.c_str(), count, kStartupMostEntries);
        Debug(line);
        TellEntriesLeftOff(bin, count);
        // Two slots behind the entries are filled below, so entries needs room for this limit plus
        // two. The cut comes last because both messages state the full number.
        count = kStartupMostEntries;
    }
    std::unique_ptr<XmlDomNode> menuClass = Below(root, u"LinkMenuClass", chosen);
    const bool haveClass = static_cast<bool>(*menuClass);

    CZString title = TextResourceLoader::LoadStringW(42500);
    std::unique_ptr<XmlDomNode> classTitle = haveClass ? Below(*menuClass, u"LinkMenuClassTitle") : nullptr;
    if (classTitle && *classTitle) title = TextResourceLoader::LoadStringFromResourceIdString(classTitle->GetTextValue());
    if (bin.mainWindow != nullptr) title.SetWindowText(bin.mainWindow);

    // With 5 entries the last is 4, the hover slot 5 and the resting slot 6; with none they are
    // -1, 0 and 1.
    bin.lastEntry = count - 1;
    bin.hoverIndex = count;
    bin.restingIndex = count + 1;
    bin.previousHover = kStartupNoHover;
    bin.entries[count].description = TextResourceLoader::LoadStringW(40626);
    bin.entries[count + 1].description = TextResourceLoader::LoadStringW(40626);
    std::unique_ptr<XmlDomNode> resting = haveClass ? Below(*menuClass, u"LinkMenuClassROTitle") : nullptr;
    if (resting && *resting) {
        // Only the resting slot takes the class's own text; the hover slot keeps the general one.
        bin.entries[count + 1].description = TextResourceLoader::LoadStringFromResourceIdString(resting->GetTextValue());
    }

    for (int m = 0; m < count; ++m) {
        // The class node is certain to exist here, as count is above 0 only when it was found.
        std::unique_ptr<XmlDomNode> entry = Below(*menuClass, u"LinkMenuObject", m);
        if (!*entry) return false;
        StartupEntry& slot = bin.entries[m];
        if (!TextOrStringId(*entry, u"LinkTextID", u"LinkText", slot.label, kStartupLabelLength)) return false;
        if (!TextOrStringId(*entry, u"LinkTextROID", u"LinkTextRO", slot.description, kStartupDescriptionLength)) {
            return false;
        }
        // The definition file writes a line break as a backslash and an n. The text was cut to its
        // length before, and the replacement can only shorten it.
        slot.description.Replace(u"\\n", u"\n");
        if (!TextBelow(*entry, u"LinkActionOrdr", slot.action, kStartupActionLength)) return false;
        if (!TextBelow(*entry, u"LinkCommand_OS", slot.filter, kStartupFilterLength)) return false;
        CZString line;
        if (!TextBelow(*entry, u"LinkCommandLine", line, kStartupCommandLength)) return false;
        SplitCommandLine(bin.programFolder, *entry, line, slot);
    }

    // Cleared before the element is looked for, so a definition without it does not keep the old
    // picture. The element is required but may be empty, which means no background.
    bin.background.clear();
    CZString background;
    if (!TextBelow(root, u"BackGroundBitmap", background, 0x7fffffff)) return false;
    ReadBackground(bin, background);

    // Rectangles are laid out for every slot, not only the filled ones, each one pitch below the
    // last.
    for (int i = 0; i < kStartupEntrySlots; ++i) {
        const int top = kStartupEntryTop + kStartupEntryPitch * i;
        bin.rectangles[i] = RECT{21, top, 619, top + kStartupEntryHeight};
    }
    // Done after all required elements were read, so a reading that returned false above does not
    // enable its entries.
    for (int m = 0; m < count; ++m) bin.entries[m].enabled = 1;
    bin.rectangles[kStartupDescriptionArea] = RECT{21, kStartupDescriptionTop, 619, kStartupDescriptionBottom};
    CreateStartupFonts(bin, TextResourceLoader::GetCurrentLanguage());
    RecordProgramFolder(bin.programFolder);
    return true;
}
