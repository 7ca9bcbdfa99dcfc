#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

#include <map>
#include <set>
#include "utilities/utilitiesdll/texts/CabinetExtraction.h"
#include "utilities/ground/CriticalResource.h"
#include "utilities/utilitiesdll/library/PrintQueueAccess.h"
#include "utilities/utilitiesdll/texts/ResourceLoader.h"
#include "utilities/ground/SharedPtr.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinThread.h"

namespace {

typedef SharedPtr<ResourceLoader> LoaderPtr;

const WCHAR kEnglish[] = u"en-us";
const WCHAR kUseSystemLanguage[] = u"zdrv-language-use-system";
const WCHAR kLanguageDataFolder[] = u"Language Data";
const WCHAR kVersionFolder[] = u"V5.0";
const WCHAR kStandardTable[] = u"kqtxt.txt";

struct LanguageName {
    const WCHAR* code;
    UINT textNumber;
};

// Every language folder code with the number of its name's text.
const LanguageName kLanguages[] = {
    {u"bg", 42435},    {u"ca-es", 42436}, {u"cs", 42437},     {u"da", 42438},     {u"de", 42439},
    {u"el", 42440},    {u"en-us", 42441}, {u"es", 42442},     {u"fi", 42443},     {u"fr", 42444},
    {u"he", 42445},    {u"hu", 42446},    {u"it", 42447},     {u"ja", 42448},     {u"ko", 42449},
    {u"nl", 43450},    {u"no", 43460},    {u"pl", 43451},     {u"pt-br", 43452},  {u"ro", 43453},
    {u"ru", 43454},    {u"sv", 43455},    {u"tr", 43456},     {u"uk", 43457},     {u"zh-chs", 43458},
    {u"zh-cht", 43459},
};

const LanguageName* FindLanguage(const CZString& code) {
    for (const LanguageName& language : kLanguages) {
        if (code == language.code) return &language;
    }
    return nullptr;
}

// The queue's own facts: its printer data and its driver's data folder.
// A handle that is not an open queue gives empty facts.
TextResourceLoader::QueueFacts PrinterQueueFacts(HANDLE printer) {
    TextResourceLoader::QueueFacts facts;
    if (!PrintQueueAccess::IsValidHandle(printer)) return facts;
    try {
        PrintQueueAccess& queues = PrintQueueAccess::Get();
        CZString name;
        if (!queues.GetPrinterName(printer, name)) return facts;
        const CZString key(u"PrinterDriverData");
        facts.currentLanguage = queues.GetPrinterDataString(printer, key, CZString(u"CurrentLanguage"));
        facts.resourceLibrary = queues.GetPrinterDataString(printer, key, CZString(u"zResDll"));
        facts.driverDataFolder = queues.GetDriverDataFolder(printer);
    } catch (const ZelorException&) {
        facts = TextResourceLoader::QueueFacts();
    }
    return facts;
}

// The five shared maps and their lock. Never destroyed: threads may still
// ask for texts while the process ends.
struct LoaderState {
    CriticalResource lock{u"TextResourceLoaderResource"};
    std::map<DWORD, LoaderPtr> loadedDlls;
    std::map<DWORD, CZString> loadedLanguages;
    std::map<CZString, LoaderPtr> loadedDllsByPath;
    std::map<CZString, CZString> loadedLanguagesByPath;
    TextResourceLoader::QueueFactsSource queueFacts = &PrinterQueueFacts;
    CZString moduleFolder;
    CZString englishTablePath;  // built from moduleFolder on first use
    std::set<CZString> unreadableEnglishTables;
};

LoaderState& State() {
    static LoaderState* state = new LoaderState();
    return *state;
}

#define ZLR_TEXT_LOCK() ZLR_OWN_RESOURCE(State().lock)

bool ThreadHasLoader(DWORD thread) { return State().loadedDlls.count(thread) != 0; }

bool CurrentThreadHasLoader() {
    ZLR_TEXT_LOCK();
    return ThreadHasLoader(GetCurrentThreadId());
}

// The part before the last of a path with at least three backslash-separated
// parts; empty otherwise.
CZString LanguageFolderOf(const CZString& path) {
    std::vector<CZString> parts;
    int start = 0;
    for (;;) {
        int slash = path.Find(u'\\', start);
        if (slash < 0) {
            parts.push_back(path.Mid(start));
            break;
        }
        parts.push_back(path.Mid(start, slash - start));
        start = slash + 1;
    }
    return parts.size() >= 3 ? parts[parts.size() - 2] : CZString();
}

CZString Join(const CZString& a, const CZString& b, const CZString& c) {
    CZString path;
    path.Format(u"%s\\%s\\%s", a.c_str(), b.c_str(), c.c_str());
    return path;
}

CZString QueueLanguageDataFolder(const TextResourceLoader::QueueFacts& facts) {
    return Join(facts.driverDataFolder, kLanguageDataFolder, kVersionFolder);
}

TextResourceLoader::QueueFacts FactsOf(HANDLE printer) {
    TextResourceLoader::QueueFactsSource source;
    {
        ZLR_TEXT_LOCK();
        source = State().queueFacts;
    }
    return source(printer);
}

// The English table below folder, kqutil's own folder when empty.
CZString EnglishTablePathIn(CZString folder) {
    if (folder.IsEmpty()) folder = ZelorUtilities::getModulePath();
    CZString path;
    path.Format(u"%sZelor\\%s\\%s\\%s\\%s", folder.c_str(), kLanguageDataFolder, kVersionFolder, kEnglish,
                kStandardTable);
    return path;
}

// The English table's path, built once for the module folder and kept with
// the maps; the lock must be held.
const CZString& EnglishTablePathLocked(LoaderState& state) {
    if (state.englishTablePath.IsEmpty()) state.englishTablePath = EnglishTablePathIn(state.moduleFolder);
    return state.englishTablePath;
}

CZString EnglishTablePath() {
    ZLR_TEXT_LOCK();
    return EnglishTablePathLocked(State());
}

// The text of id in the English table of kqutil's folder, which stands in
// for every text a thread's own table lacks. The table is read once and
// shared by path like any other; a table that cannot be read is not tried
// again.
CZString EnglishFallbackText(UINT id) {
    ZLR_TEXT_LOCK();
    LoaderState& state = State();
    const CZString& path = EnglishTablePathLocked(state);
    auto shared = state.loadedDllsByPath.find(path);
    if (shared == state.loadedDllsByPath.end()) {
        if (state.unreadableEnglishTables.count(path) != 0) return CZString();
        LoaderPtr loader(new ResourceLoader());
        if (!loader->LoadDll(path)) {
            state.unreadableEnglishTables.insert(path);
            return CZString();
        }
        shared = state.loadedDllsByPath.emplace(path, loader).first;
        state.loadedLanguagesByPath[path] = kEnglish;
    }
    return shared->second->LoadStringW(id);
}

}  // namespace

void TextResourceLoader::SetQueueFactsSource(QueueFactsSource source) {
    ZLR_TEXT_LOCK();
    State().queueFacts = source != nullptr ? source : &PrinterQueueFacts;
}

bool TextResourceLoader::Initialize(const CZString& path, bool reinitialise) {
    ZLR_TEXT_LOCK();
    LoaderState& state = State();
    const DWORD thread = GetCurrentThreadId();
    if (ThreadHasLoader(thread)) {
        if (!reinitialise) return true;
        state.loadedDlls.erase(thread);
        state.loadedLanguages.erase(thread);
    }
    auto shared = state.loadedDllsByPath.find(path);
    if (shared != state.loadedDllsByPath.end()) {
        state.loadedDlls.emplace(thread, shared->second);
        auto language = state.loadedLanguagesByPath.find(path);
        if (language != state.loadedLanguagesByPath.end()) state.loadedLanguages[thread] = language->second;
        return true;
    }
    LoaderPtr loader(new ResourceLoader());
    if (!loader->LoadDll(path)) return false;
    state.loadedDlls.emplace(thread, loader);
    state.loadedDllsByPath.emplace(path, loader);
    const CZString language = LanguageFolderOf(path);
    if (!language.IsEmpty()) {
        state.loadedLanguages[thread] = language;
        state.loadedLanguagesByPath[path] = language;
    }
    return true;
}

bool TextResourceLoader::Initialize(HANDLE printer, bool reinitialise) {
    if (!reinitialise && CurrentThreadHasLoader()) return true;
    return Initialize(GenerateTextDllFilePath(printer), reinitialise);
}

bool TextResourceLoader::InitializeFromDesignatedStartingPath(const CZString& folder, const CZString& file,
                                                              bool reinitialise) {
    if (!reinitialise && CurrentThreadHasLoader()) return true;
    CZString path = Join(folder, GetCurrentUserUILanguage(), file);
    if (!SimpleFile::DoesFileExist(path)) path = Join(folder, kEnglish, file);
    return Initialize(path, reinitialise);
}

bool TextResourceLoader::InitializeEnglishFromCurrentModulePath() { return Initialize(EnglishTablePath(), false); }

bool TextResourceLoader::InitializeByUsingFirstAvailableThreadData() {
    ZLR_TEXT_LOCK();
    LoaderState& state = State();
    if (state.loadedDlls.empty()) return false;
    const DWORD thread = GetCurrentThreadId();
    const auto first = state.loadedDlls.begin();
    if (first->first == thread) return true;
    const DWORD donor = first->first;
    state.loadedDlls.erase(thread);
    state.loadedDlls.emplace(thread, first->second);
    auto language = state.loadedLanguages.find(donor);
    if (language != state.loadedLanguages.end()) {
        state.loadedLanguages[thread] = language->second;
    } else {
        state.loadedLanguages.erase(thread);
    }
    return true;
}

CZString TextResourceLoader::GenerateTextDllFilePath(HANDLE printer) {
    const QueueFacts facts = FactsOf(printer);
    CZString language = facts.currentLanguage;
    if (language.IsBlank() || language == kUseSystemLanguage) {
        language = GetCurrentUserUILanguage();
    } else if (!IsKnownLanguageCode(language)) {
        // The code goes into a path: anything but a known folder name is refused.
        language = kEnglish;
    }
    const CZString folder = QueueLanguageDataFolder(facts);
    const CZString file = GetCompanySpecificLanguageDllFileName(facts.resourceLibrary);
    CZString path = Join(folder, language, file);
    if (!SimpleFile::DoesFileExist(path)) {
        UnpackLanguagesCabFile(printer);
        if (!SimpleFile::DoesFileExist(path) && language != kEnglish) path = Join(folder, kEnglish, file);
    }
    return path;
}

CZString TextResourceLoader::GetCompanySpecificLanguageDllFileName(HANDLE printer) {
    return GetCompanySpecificLanguageDllFileName(FactsOf(printer).resourceLibrary);
}

CZString TextResourceLoader::GetCompanySpecificLanguageDllFileName(const CZString& resourceLibrary) {
    if (resourceLibrary == u"Z") return CZString(kStandardTable);
    if (resourceLibrary == u"D") return CZString(u"kqdtxt.txt");
    if (resourceLibrary == u"JZ") return CZString(u"kqftxt.txt");
    return CZString();
}

CZString TextResourceLoader::GetCurrentUserUILanguage() { return LanguageCodeFor(GetUserDefaultUILanguage()); }

CZString TextResourceLoader::LanguageCodeFor(LANGID language) {
    switch (PRIMARYLANGID(language)) {
        case 0x02: return CZString(u"bg");
        case 0x03: return CZString(u"ca-es");
        case 0x04:
            return CZString(language == 0x0804 || language == 0x1004 ? u"zh-chs" : u"zh-cht");
        case 0x05: return CZString(u"cs");
        case 0x06: return CZString(u"da");
        case 0x07: return CZString(u"de");
        case 0x08: return CZString(u"el");
        case 0x0a: return CZString(u"es");
        case 0x0b: return CZString(u"fi");
        case 0x0c: return CZString(u"fr");
        case 0x0d: return CZString(u"he");
        case 0x0e: return CZString(u"hu");
        case 0x10: return CZString(u"it");
        case 0x11: return CZString(u"ja");
        case 0x12: return CZString(u"ko");
        case 0x13: return CZString(u"nl");
        case 0x14: return CZString(u"no");
        case 0x15: return CZString(u"pl");
        case 0x16: return CZString(u"pt-br");
        case 0x18: return CZString(u"ro");
        case 0x19: return CZString(u"ru");
        case 0x1d: return CZString(u"sv");
        case 0x1f: return CZString(u"tr");
        case 0x22: return CZString(u"uk");
        default: return CZString(kEnglish);
    }
}

bool TextResourceLoader::IsKnownLanguageCode(const CZString& code) { return FindLanguage(code) != nullptr; }

CZString TextResourceLoader::GetCurrentLanguage() {
    ZLR_TEXT_LOCK();
    const auto& languages = State().loadedLanguages;
    auto found = languages.find(GetCurrentThreadId());
    return found != languages.end() ? found->second : CZString();
}

CZString TextResourceLoader::LoadStringW(UINT id) {
    CZString text;
    {
        ZLR_TEXT_LOCK();
        const auto& loaders = State().loadedDlls;
        auto found = loaders.find(GetCurrentThreadId());
        if (found != loaders.end()) text = found->second->LoadStringW(id);
    }
    return text.IsEmpty() ? EnglishFallbackText(id) : text;
}

HRESULT TextResourceLoader::LoadStringW(UINT id, WCHAR* buffer, DWORD sizeInBytes) {
    {
        ZLR_TEXT_LOCK();
        if (!ThreadHasLoader(GetCurrentThreadId())) return E_FAIL;
    }
    return ResourceLoader::CopyText(LoadStringW(id), buffer, sizeInBytes);
}

CZString TextResourceLoader::LoadStringFromResourceIdString(const CZString& number) {
    if (number.IsEmpty() || number.GetLength() > 10) return CZString();
    unsigned long long id = 0;
    for (int i = 0; i < number.GetLength(); ++i) {
        const WCHAR c = number[i];
        if (c < u'0' || c > u'9') return CZString();
        id = id * 10 + static_cast<unsigned>(c - u'0');
    }
    return id <= 0xFFFFFFFFull ? LoadStringW(static_cast<UINT>(id)) : CZString();
}

HINSTANCE TextResourceLoader::GetInstance() {
    ZLR_TEXT_LOCK();
    const auto& loaders = State().loadedDlls;
    auto found = loaders.find(GetCurrentThreadId());
    return found != loaders.end() ? found->second->GetInstance() : nullptr;
}

CZString TextResourceLoader::GetTranslatedStringForLanguage(const CZString& code) {
    const LanguageName* language = FindLanguage(code);
    return language != nullptr ? LoadStringW(language->textNumber) : CZString();
}

void TextResourceLoader::DetermineInstalledLanguageList(const CZString& folder, const CZString& file,
                                                        std::vector<CZString>& codes) {
    WIN32_FIND_DATAW found;
    const CZString pattern = folder + u"\\*";
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const CZString name(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || name == u"." || name == u"..") continue;
        if (SimpleFile::DoesFileExist(Join(folder, name, file))) codes.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void TextResourceLoader::DetermineInstalledLanguageList(HANDLE printer, std::vector<CZString>& codes) {
    const QueueFacts facts = FactsOf(printer);
    DetermineInstalledLanguageList(QueueLanguageDataFolder(facts),
                                   GetCompanySpecificLanguageDllFileName(facts.resourceLibrary), codes);
}

bool TextResourceLoader::UnpackLanguagesCabFile(HANDLE printer) {
    ZLR_TEXT_LOCK();
    try {
        const CZString cabinet = PrintQueueAccess::Get().GetDriverTextCabinet(printer);
        const CZString dataFolder = FactsOf(printer).driverDataFolder;
        if (!cabinet.IsEmpty() && !dataFolder.IsEmpty()) {
            CZString target;
            target.Format(u"%s\\%s", dataFolder.c_str(), kLanguageDataFolder);
            UnpackLanguagesCabFile(cabinet, target);
        }
    } catch (const ZelorException&) {
        // No cabinet to unpack; the existence checks that follow decide.
    }
    return true;
}

bool TextResourceLoader::UnpackLanguagesCabFile(const CZString& cabinet, const CZString& target) {
    ZLR_TEXT_LOCK();
    ExtractCabinet(cabinet, target);
    return true;
}

void TextResourceLoader::SetModuleFolderForTesting(const CZString& folder) {
    ZLR_TEXT_LOCK();
    State().moduleFolder = folder;
    State().englishTablePath.Empty();
}

void TextResourceLoader::ResetForTesting() {
    ZLR_TEXT_LOCK();
    LoaderState& state = State();
    state.loadedDlls.clear();
    state.loadedLanguages.clear();
    state.loadedDllsByPath.clear();
    state.loadedLanguagesByPath.clear();
    state.unreadableEnglishTables.clear();
}
