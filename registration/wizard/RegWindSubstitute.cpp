// The wizard's value substitution, the application values, the default
// headers and the manipulate commands the registration server sends.
#include <cstring>
#include <string>

#include "platform/files/WinFile.h"
#include "platform/system/WinGeo.h"
#include "platform/process/WinLibrary.h"
#include "platform/system/WinLocale.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/system/WinString.h"
#include "platform/system/WinTime.h"
#include "registration/wizard/RegAppSupport.h"
#include "registration/wizard/RegScript.h"
#include "registration/channels/InternetLibrary.h"
#include "registration/wizard/RegWind.h"

namespace {

const char* const kManipulateCommands[] = {"SETF", "SETP", "HIDF", "SHWA", "SHOF", "ADED", "ADHP", "ADCT",
                                           "STCP", "NSCR", "PSCR", "ADJF", "GSNM", "GOTO", "TXTL", "TXTC",
                                           "TXTR", "FNTN", "FNTS", "FNTY", "PAGE", "SETB", "TCMD"};
constexpr int kManipulateSetField = 0, kManipulateHide = 2, kManipulateShow = 4, kManipulateNext = 9,
              kManipulateBack = 10, kManipulateScript = 22;
constexpr size_t kManipulateHead = 12;

// The built-in revision text; the number from its sixth character.
const char16_t kRevisionText[] = u"$Rev: 3283 $";

bool LocalNow(SYSTEMTIME* out) {
    FILETIME utc{}, local{};
    GetSystemTimeAsFileTime(&utc);
    return FileTimeToLocalFileTime(&utc, &local) && FileTimeToSystemTime(&local, out);
}

WizardClock& CurrentWizardClock() {
    static WizardClock clock = &LocalNow;
    return clock;
}

// GetUserGeoID and GetGeoInfoW looked up by name; empty without either.
PmString GeoValue(GEOTYPE type, int capacity) {
    HMODULE kernel = LoadLibraryW(u"kernel32.dll");
    if (kernel == nullptr) return PmString();
    using GetUserGeoIdCall = GEOID (*)(GEOCLASS);
    using GetGeoInfoCall = int (*)(GEOID, GEOTYPE, LPWSTR, int, LANGID);
    auto getId = reinterpret_cast<GetUserGeoIdCall>(reinterpret_cast<void*>(GetProcAddress(kernel, "GetUserGeoID")));
    auto getInfo = reinterpret_cast<GetGeoInfoCall>(reinterpret_cast<void*>(GetProcAddress(kernel, "GetGeoInfoW")));
    PmString value;
    if (getId != nullptr && getInfo != nullptr) {
        std::u16string buffer(static_cast<size_t>(capacity) + 1, u'\0');
        if (getInfo(getId(GEOCLASS_NATION), type, buffer.data(), capacity, 0) > 0) value = buffer.c_str();
    }
    FreeLibrary(kernel);
    return value;
}

}  // namespace

void SetWizardClock(WizardClock clock) { CurrentWizardClock() = clock != nullptr ? clock : &LocalNow; }

bool WizardLocalTime(SYSTEMTIME* out) { return CurrentWizardClock()(out); }

int ReplaceAll(PmString& text, const PmString& oldText, const PmString& newText) {
    if (oldText.IsEmpty()) return 0;
    std::u16string whole = text.str();
    const std::u16string from = oldText.str(), to = newText.str();
    int count = 0;
    for (size_t at = whole.find(from); at != std::u16string::npos; at = whole.find(from, at + to.size())) {
        whole.replace(at, from.size(), to);
        ++count;
    }
    if (count > 0) text = PmString(whole);
    return count;
}

PmString UrlEncode(const PmString& text) {
    std::string bytes;
    if (!text.IsEmpty()) {
        const int needed = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), text.GetLength(), nullptr, 0, nullptr, nullptr);
        bytes.assign(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
        if (needed > 0)
            WideCharToMultiByte(CP_UTF8, 0, text.c_str(), text.GetLength(), bytes.data(), needed, nullptr, nullptr);
    }
    static const char16_t kHex[] = u"0123456789ABCDEF";
    PmString encoded;
    for (unsigned char c : bytes) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            encoded += static_cast<WCHAR>(c);
        } else {
            encoded += u'%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
    }
    return encoded;
}

int LookupManipulateCommand(const char* name) {
    for (int i = 0; i < static_cast<int>(sizeof kManipulateCommands / sizeof kManipulateCommands[0]); ++i)
        if (std::memcmp(name, kManipulateCommands[i], 4) == 0) return i;
    return 9999;
}

PmString RegWind::SubstituteText(const PmString& text, bool urlEncode) {
    PmString result = text;
    CollectPage(false);
    int p = 0;
    for (;;) {
        const int b = result.Find(u'<', p);
        const int c = result.Find(u'>', p);
        if (b < 0 || c < 0) return result;
        if (c - b == 5) {
            FieldTag tag;
            tag.AssignWide(result.Mid(b + 1, 4).c_str());
            PmString value = LookupValue(tag);
            if (urlEncode) value = UrlEncode(value);
            ReplaceAll(result, result.Mid(b, 6), value);
            p = b + value.GetLength();
        } else if (c - b >= 7 && result.Mid(b + 1, 4) == u"$APP") {
            PmString name = result.Mid(b + 6, c - b - 6);
            const bool raw = name.GetLength() >= 4 && name.Right(4) == u":raw";
            if (raw) name = name.Left(name.GetLength() - 4);
            PmString value = SubstituteAppValue(name);
            if (urlEncode && !raw) value = UrlEncode(value);
            ReplaceAll(result, result.Mid(b, c - b + 1), value);
            p = b + value.GetLength();
        } else {
            p = c > b ? c + 1 : b;
        }
    }
}

void RegWind::SubstituteInPlace(WCHAR* buffer, bool urlEncode) {
    PmString result(buffer);
    int p = 0, replaced = 0;
    for (;;) {
        const int b = result.Find(u'<', p);
        const int c = result.Find(u'>', p);
        if (b < 0 || c < 0) break;
        if (c - b == 5) {
            FieldTag tag;
            tag.AssignWide(result.Mid(b + 1, 4).c_str());
            PmString value = LookupValue(tag);
            if (urlEncode) value = UrlEncode(value);
            replaced += ReplaceAll(result, result.Mid(b, 6), value);
            p = b + value.GetLength();
        } else {
            p = c > b ? c + 1 : b;
        }
    }
    if (replaced == 0) return;
    const int kept = result.GetLength() < 1023 ? result.GetLength() : 1023;
    std::memcpy(buffer, result.c_str(), static_cast<size_t>(kept) * sizeof(WCHAR));
    buffer[kept] = 0;
}

PmString RegWind::SubstituteAppValue(const PmString& asked) {
    PmString name = asked;
    name.MakeLower();
    WCHAR buffer[MAX_PATH + 1] = {};
    if (name == u"internetavailable") return PmString(InternetAvailableText());
    if (name == u"windowsdirectory") {
        const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
        return length > 0 && length <= MAX_PATH ? PmString(buffer) : PmString();
    }
    if (name == u"workingdirectory") {
        const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
        return length > 0 && length <= MAX_PATH ? PmString(buffer) : PmString();
    }
    if (name == u"exepath") return ModuleFilePath();
    if (name == u"exedirectory") {
        const PmString path = ModuleFilePath();
        return path.Left(path.ReverseFind(u'\\') > 0 ? path.ReverseFind(u'\\') : 0);
    }
    if (name == u"currentday" || name == u"currentmonth" || name == u"currentyear") {
        SYSTEMTIME now{};
        if (!CurrentWizardClock()(&now)) now = SYSTEMTIME{};
        PmString value;
        if (name == u"currentday") value.Format(u"%02d", now.wDay);
        else if (name == u"currentmonth") value.Format(u"%02d", now.wMonth);
        else value.Format(u"%04d", now.wYear);
        return value;
    }
    if (name == u"langcode") {
        WCHAR code[16] = {};
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, code, 16);
        PmString upper(code);
        upper.MakeUpper();
        return upper;
    }
    if (name == u"countrycode") return GeoValue(GEO_ISO3, 10);
    if (name == u"countryname") return GeoValue(GEO_FRIENDLYNAME, 200);
    return PmString();
}

void RegWind::SetDefaultHeaders() {
    m_headers.SetValue(FieldTag("MFGR"), PmString(u"ZELR"));
    m_headers.SetValue(FieldTag("PROD"), PmString(u"PLVQ"));
    m_headers.SetValue(FieldTag("RgVr"), PmString(u"W80215"));
    m_headers.SetValue(FieldTag("VERS"), PmString(u"0113"));
    PmString language;
    const char* code = GetCurrentLanguage().AsString();
    for (int i = 0; i < 2 && code[i] != 0; ++i) language += static_cast<WCHAR>(static_cast<unsigned char>(code[i]));
    PmString versionText;
    versionText.Format(u"%s (%s)", u"0113", language.c_str());
    m_headers.SetValue(FieldTag("VRST"), versionText);
    m_headers.SetValue(FieldTag("BlVr"), PmString(u"W91012"));
    const long revision = wcstol(kRevisionText + 5, nullptr, 10);
    PmString receiver;
    receiver.Format(u"WS%05X", static_cast<unsigned>(revision));
    m_headers.SetValue(FieldTag("RCVR"), receiver);
}

void RegWind::ExecuteManipulate(const BYTE* record, size_t size) {
    if (record == nullptr || size < kManipulateHead) return;
    uint32_t declared = 0;
    std::memcpy(&declared, record + 4, 4);
    // The length counts what follows the command and itself, as the
    // packet's record reader steps over it.
    const size_t declaredEnd = static_cast<size_t>(declared) + 8;
    const size_t end = declaredEnd < size ? declaredEnd : size;
    if (end < kManipulateHead) return;
    FieldTag tag;
    tag.AssignNarrow(reinterpret_cast<const char*>(record + 8));
    // The text ends at its terminator or at the record's end.
    std::u16string text;
    for (size_t at = kManipulateHead; at + 1 < end; at += 2) {
        const char16_t c = static_cast<char16_t>(record[at] | (record[at + 1] << 8));
        if (c == 0) break;
        text += c;
    }
    const int before = m_currentPage;
    switch (LookupManipulateCommand(reinterpret_cast<const char*>(record))) {
    case kManipulateSetField: SetPageFieldValue(tag, text.c_str(), 0); break;
    case kManipulateHide: ShowElement(tag, false); break;
    case kManipulateShow: ShowElement(tag, true); break;
    case kManipulateNext:
    case kManipulateBack:
        SendCommand(LookupManipulateCommand(reinterpret_cast<const char*>(record)) == kManipulateNext ? kCommandNext
                                                                                                     : kCommandBack,
                    0);
        if (m_currentPage != before) m_pageChangedByServer = 1;
        break;
    case kManipulateScript: RunScriptText(PmString(text)); break;
    default: break;
    }
}

void RegWind::RunScriptText(const PmString& text) {
    if (m_parser == nullptr) return;
    m_parser->ParseServerText(text, GetPage(m_currentPage));
    if (PmRegPage* page = GetPage(m_currentPage)) {
        page->Show(true);
        SubstitutePageTexts();
    }
}

void RegWind::SwapPages(int mode, const PmString& firstTag, const PmString& secondTag) {
    if (mode != 1) {
        MessageBoxW(nullptr, u"Bad Manipulate Command", u"Bad Manipulate Command", MB_OK | MB_TOPMOST);
        return;
    }
    const int first = FindPageNamed(firstTag), second = FindPageNamed(secondTag);
    if (first < 0 || second < 0) return;
    PmRegPage* kept = m_pages[first];
    m_pages[first] = m_pages[second];
    m_pages[second] = kept;
}

