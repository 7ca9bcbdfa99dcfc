#include "registration/wizard/RegAppSupport.h"

#include "platform/files/WinFile.h"
#include "platform/system/WinFormatMessage.h"
#include "platform/process/WinThread.h"
#include "registration/probes/OsVersion.h"
#include "registration/script/PmStringTable.h"

const WCHAR* const kRegAppRegistryKey = u"Software\\Pelmartech\\Tamrelon";
const WCHAR* const kRegAppUntitledRegistryKey = u"Software\\Pelmartech\\Tamrelon\\Untitled Registration App";
const WCHAR* const kRegAppUntitledName = u"Untitled Registration App";
const WCHAR* const kRegAppUpdatesValue = u"Updates";

namespace {

LangCode& CurrentLanguage() {
    static LangCode language("EN");
    return language;
}

// ERRS entry n when its conversions are expected, else the built-in text.
PmString ErrsFormat(long n, const WCHAR* builtIn, const char16_t* expected) {
    PmString format(builtIn);
    PmString entry;
    GetTableEntry(entry, FieldTag("ERRS"), n);
    if (!entry.IsEmpty() && FormatConversionKinds(entry) == expected) format = entry;
    return format;
}

}  // namespace

std::u16string FormatConversionKinds(const PmString& format) {
    std::u16string kinds;
    const std::u16string text = format.str();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') continue;
        if (++i < text.size() && text[i] == u'%') continue;
        while (i < text.size() && (text[i] == u'-' || text[i] == u'+' || text[i] == u'#' || text[i] == u'0' ||
                                   text[i] == u' ' || (text[i] >= u'1' && text[i] <= u'9') || text[i] == u'.')) {
            ++i;
        }
        if (i < text.size() && (text[i] == u'l' || text[i] == u'h')) ++i;
        if (i >= text.size()) return u"?";
        const char16_t c = text[i];
        if (c == u's') {
            kinds += u's';
        } else if (c == u'd' || c == u'i' || c == u'u' || c == u'x' || c == u'X') {
            kinds += u'd';
        } else {
            return u"?";
        }
    }
    return kinds;
}

const LangCode& GetCurrentLanguage() { return CurrentLanguage(); }

void SetCurrentLanguage(const LangCode& language) { CurrentLanguage() = language; }

PmString FormatSystemMessage(DWORD number) {
    WCHAR* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                                            FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                        nullptr, number, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                        reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    PmString text;
    if (length > 0 && buffer != nullptr) {
        text = PmString(buffer, static_cast<int>(length));
    } else {
        text.Format(ErrsFormat(1, u"Unknown error %08x", u"d").c_str(), number);
    }
    if (buffer != nullptr) LocalFree(buffer);
    PmString result;
    result.Format(ErrsFormat(2, u"%s (error %d).", u"sd").c_str(), text.c_str(), number);
    return result;
}

PmString GetAppDataFolder(const PmString& subPath) {
    LoadOsVersion();
    WCHAR folder[MAX_PATH + 1] = {};
    bool known = false;
    if (IsOsVersionAtLeast(4, 90, 5, 0, 0)) {
        known = SHGetSpecialFolderPathW(nullptr, folder, CSIDL_COMMON_APPDATA, TRUE) != FALSE;
    } else if (GetDllVersion(u"shell32.dll") > 262214) {
        known = SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, TRUE) != FALSE;
    } else {
        known = GetWindowsDirectoryW(folder, MAX_PATH) > 0;
    }
    if (!known || folder[0] == u'\0') return PmString();
    PmString path(folder);
    if (!subPath.IsEmpty()) path += PmString(u"\\") + subPath;
    return path;
}

PmString ModuleFilePath() {
    WCHAR path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    return length > 0 && length <= MAX_PATH ? PmString(path, static_cast<int>(length)) : PmString();
}
