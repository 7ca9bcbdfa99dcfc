#include "lanfax/ldapphonebook/LDAPPhonebook.h"
#include <algorithm>
#include <chrono>
#include <string>
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ZelorException.h"
#include "environment/User.h"
#include "platform/network/WinLdap.h"
#include "platform/process/WinLibrary.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace {

// How many attributes of an entry are read between two looks at the clock.
constexpr size_t kAttributesPerClockLook = 1024;

// The LDAP calls, bound by ordinal from the platform's LDAP library.
struct LdapLibrary {
    decltype(&ldap_initW) init = nullptr;
    decltype(&ldap_set_optionW) setOption = nullptr;
    decltype(&ldap_connect) connect = nullptr;
    decltype(&ldap_bind_sW) bind = nullptr;
    decltype(&ldap_search_ext_sW) search = nullptr;
    decltype(&ldap_count_entries) countEntries = nullptr;
    decltype(&ldap_first_entry) firstEntry = nullptr;
    decltype(&ldap_next_entry) nextEntry = nullptr;
    decltype(&ldap_first_attributeW) firstAttribute = nullptr;
    decltype(&ldap_next_attributeW) nextAttribute = nullptr;
    decltype(&ldap_get_valuesW) getValues = nullptr;
    decltype(&ldap_value_freeW) valueFree = nullptr;
    decltype(&ldap_memfreeW) memFree = nullptr;
    decltype(&ber_free) berFree = nullptr;
    decltype(&ldap_msgfree) msgFree = nullptr;
    decltype(&ldap_unbind) unbind = nullptr;
    bool complete = false;
};

template <class Function>
void Bind(HMODULE module, WORD ordinal, Function& out, bool& complete) {
    out = PlatformProcAs<Function>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
    complete = complete && out != nullptr;
}

const LdapLibrary& Ldap() {
    static const LdapLibrary library = [] {
        LdapLibrary l;
        HMODULE module = LoadLibraryW(u"wldap32.dll");
        if (module == nullptr) return l;
        bool complete = true;
        Bind(module, 301, l.init, complete);
        Bind(module, 303, l.setOption, complete);
        Bind(module, 304, l.connect, complete);
        Bind(module, 305, l.bind, complete);
        Bind(module, 307, l.search, complete);
        Bind(module, 308, l.countEntries, complete);
        Bind(module, 309, l.firstEntry, complete);
        Bind(module, 310, l.nextEntry, complete);
        Bind(module, 311, l.firstAttribute, complete);
        Bind(module, 312, l.nextAttribute, complete);
        Bind(module, 313, l.getValues, complete);
        Bind(module, 315, l.valueFree, complete);
        Bind(module, 316, l.memFree, complete);
        Bind(module, 317, l.berFree, complete);
        Bind(module, 318, l.msgFree, complete);
        Bind(module, 319, l.unbind, complete);
        l.complete = complete;
        return l;
    }();
    return library;
}

constexpr const WCHAR* kUserKey = u"PrinterDriver";

struct ServerType {
    LONG number;
    const WCHAR* keyword;
    UINT text;
};
const ServerType kServerTypes[] = {
    {0, u"active-directory", 10381}, {1, u"netscape", 10378}, {2, u"domino", 10379},
    {3, u"netware", 10382},          {4, u"exchange", 10377},
};
constexpr ServerType kOtherServerType{-1, u"other", 10383};

const ServerType& TypeOf(LONG number) {
    for (const ServerType& type : kServerTypes) {
        if (type.number == number) return type;
    }
    return kOtherServerType;
}

// Cut to width characters with the terminator, never splitting a
// surrogate pair.
void CopyCut(const WCHAR* value, WCHAR* out, size_t width) {
    size_t length = 0;
    while (value[length] != 0) ++length;
    if (length > width - 1) {
        length = width - 1;
        if (value[length - 1] >= 0xD800 && value[length - 1] <= 0xDBFF) --length;
    }
    std::copy(value, value + length, out);
    out[length] = 0;
}

CZString WithPort(const CZString& host, LONG port) {
    if (host.IsEmpty() || port == 0) return host;
    CZString text;
    text.Format(u"%s:%ld", host.c_str(), port);
    return text;
}

}  // namespace

LDAPPhonebook::LDAPPhonebook() = default;

LDAPPhonebook::LDAPPhonebook(const CZString& printerName, const CZString& portName)
    : m_printerName(printerName), m_portName(portName) {
    GetLDAPSettings();
}

LDAPPhonebook::LDAPPhonebook(const LDAPPhonebook& other) { CopySettings(other); }

LDAPPhonebook& LDAPPhonebook::operator=(const LDAPPhonebook& other) {
    if (this != &other) CopySettings(other);
    return *this;
}

LDAPPhonebook::~LDAPPhonebook() {
    if (m_checkThread != nullptr) {
        WaitForSingleObject(m_checkThread, INFINITE);
        CloseHandle(m_checkThread);
    }
    CloseConnection();
}

void LDAPPhonebook::CopySettings(const LDAPPhonebook& o) {
    m_initialized = o.m_initialized;
    m_printerName = o.m_printerName;
    m_portName = o.m_portName;
    m_owner = o.m_owner;
    m_hostName = o.m_hostName;
    m_hostIP = o.m_hostIP;
    m_hostPort = o.m_hostPort;
    m_backupHostName = o.m_backupHostName;
    m_backupIP = o.m_backupIP;
    m_backupPort = o.m_backupPort;
    m_searchRoot = o.m_searchRoot;
    m_serverType = o.m_serverType;
    m_loginNameAttribute = o.m_loginNameAttribute;
    m_nameAttribute = o.m_nameAttribute;
    m_emailAttribute = o.m_emailAttribute;
    m_phoneAttribute = o.m_phoneAttribute;
    m_addressAttribute = o.m_addressAttribute;
    m_officeAttribute = o.m_officeAttribute;
    m_cityAttribute = o.m_cityAttribute;
    m_stateAttribute = o.m_stateAttribute;
    m_zipAttribute = o.m_zipAttribute;
    m_countryAttribute = o.m_countryAttribute;
    m_faxAttribute = o.m_faxAttribute;
    m_faxMemory = o.m_faxMemory;
    m_connectionFailed = o.m_connectionFailed;
}

void LDAPPhonebook::Initialize(HWND owner, const CZString& printerName, const CZString& portName) {
    m_owner = owner;
    m_printerName = printerName;
    m_portName = portName;
    m_initialized = true;
}

bool LDAPPhonebook::GetLDAPSettings() { return GetLDAPSettings(m_printerName, m_portName); }

bool LDAPPhonebook::GetLDAPSettings(const CZString& printerName, const CZString& portName) {
    try {
        User user(kUserKey);
        const CZString key = ZelorUtilities::CombinePrinterNameAndPortIntoRegistryKey(printerName, portName, nullptr);
        auto text = [&](const WCHAR* name, CZString& field) {
            field = user.GetUserDataStringFromRegistry(key, name, CZString(), false);
        };
        auto number = [&](const WCHAR* name, LONG fallback, LONG& field) {
            field = user.GetUserDataLongFromRegistry(key, name, fallback, false);
        };
        text(u"ZLDAPPriHostName", m_hostName);
        text(u"ZLDAPPriIP", m_hostIP);
        number(u"ZLDAPPriPort", 389, m_hostPort);
        text(u"ZLDAPBackHostName", m_backupHostName);
        text(u"ZLDAPBackIP", m_backupIP);
        number(u"ZLDAPBackPort", 389, m_backupPort);
        number(u"ZLDAPServerType", 5, m_serverType);
        text(u"ZLDAPDirRoot", m_searchRoot);
        text(u"ZLDAPAttribLoginName", m_loginNameAttribute);
        text(u"ZLDAPAttribName", m_nameAttribute);
        text(u"ZLDAPAttribEMail", m_emailAttribute);
        text(u"ZLDAPAttribPhone", m_phoneAttribute);
        text(u"ZLDAPAttribAddress", m_addressAttribute);
        text(u"ZLDAPAttribOffice", m_officeAttribute);
        text(u"ZLDAPAttribCity", m_cityAttribute);
        text(u"ZLDAPAttribState", m_stateAttribute);
        text(u"ZLDAPAttribZip", m_zipAttribute);
        text(u"ZLDAPAttribCountry", m_countryAttribute);
        text(u"ZLDAPAttribFax", m_faxAttribute);
        number(u"ZLANFaxMem", 0, m_faxMemory);
    } catch (const ExceptionUserFailure&) {
        return false;
    }
    return true;
}

bool LDAPPhonebook::SetLDAPServerData(const _ZLDAPServerData& d) {
    m_hostName = WithPort(d.primaryHost.IsEmpty() ? d.primaryHostFallback : d.primaryHost, d.primaryPort);
    m_backupHostName = WithPort(d.backupHost.IsEmpty() ? d.backupHostFallback : d.backupHost, d.backupPort);
    if (!m_hostName.IsEmpty() || !m_backupHostName.IsEmpty()) {
        m_searchRoot = d.searchRoot;
        m_serverType = d.serverType;
        m_loginNameAttribute = d.loginNameAttribute;
        m_nameAttribute = d.nameAttribute;
        m_emailAttribute = d.emailAttribute;
        m_phoneAttribute = d.phoneAttribute;
        m_addressAttribute = d.addressAttribute;
        m_officeAttribute = d.officeAttribute;
        m_cityAttribute = d.cityAttribute;
        m_stateAttribute = d.stateAttribute;
        m_zipAttribute = d.zipAttribute;
        m_countryAttribute = d.countryAttribute;
        m_faxAttribute = d.faxAttribute;
    }
    return false;
}

CZString LDAPPhonebook::GetLDAPServerType() const { return TypeOf(m_serverType).keyword; }

CZString LDAPPhonebook::GetLDAPServerTypeDisplay() const {
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    return TextResourceLoader::LoadStringW(TypeOf(m_serverType).text);
}

CZString LDAPPhonebook::GetHost() const { return m_hostName.IsEmpty() ? m_hostIP : m_hostName; }
CZString LDAPPhonebook::GetBackupHost() const { return m_backupHostName.IsEmpty() ? m_backupIP : m_backupHostName; }
CZString LDAPPhonebook::GetHostDisplayName() const { return WithPort(GetHost(), m_hostPort); }
CZString LDAPPhonebook::GetBackupHostDisplayName() const { return WithPort(GetBackupHost(), m_backupPort); }

void LDAPPhonebook::CloseConnection() {
    if (m_connection != nullptr && Ldap().complete) Ldap().unbind(m_connection);
    m_connection = nullptr;
}

bool LDAPPhonebook::EstablishLDAPConnection(const CZString& host, LONG port) {
    const LdapLibrary& ldap = Ldap();
    CloseConnection();
    LDAP* ld = ldap.complete && port >= 0 ? ldap.init(host, static_cast<ULONG>(port)) : nullptr;
    if (ld == nullptr) {
        m_connectionFailed = true;
        return false;
    }
    ULONG version = LDAP_VERSION3;
    ldap.setOption(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    l_timeval connectTimeout{static_cast<LONG>(kConnectTimeoutMilliseconds / 1000), 0};
    bool bound = ldap.connect(ld, &connectTimeout) == LDAP_SUCCESS;
    if (bound) {
        bound = ldap.bind(ld, nullptr, nullptr, LDAP_AUTH_NEGOTIATE) == LDAP_SUCCESS;
        if (!bound) {
            ULONG digest = ldap.bind(ld, nullptr, nullptr, LDAP_AUTH_DIGEST);
            bound = digest == LDAP_SUCCESS ||
                    (digest == LDAP_INVALID_CREDENTIALS && ldap.bind(ld, u"", u"", LDAP_AUTH_SIMPLE) == LDAP_SUCCESS);
        }
    }
    if (!bound) {
        ldap.unbind(ld);
        m_connectionFailed = true;
        return false;
    }
    m_connection = ld;
    m_connectionFailed = false;
    return true;
}

bool LDAPPhonebook::IsLDAPConnectionUp() {
    if (m_connectionFailed || GetHost().IsEmpty()) return false;
    bool connected = EstablishLDAPConnection(GetHost(), m_hostPort);
    if (!connected && !GetBackupHost().IsEmpty()) connected = EstablishLDAPConnection(GetBackupHost(), m_backupPort);
    m_connectionFailed = !connected;
    return connected;
}

CZString LDAPPhonebook::EscapeFilterValue(const CZString& text) {
    CZString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const WCHAR c = text[i];
        switch (c) {
        case u'*': out += u"\\2a"; break;
        case u'(': out += u"\\28"; break;
        case u')': out += u"\\29"; break;
        case u'\\': out += u"\\5c"; break;
        default: out += c; break;
        }
    }
    return out;
}

bool LDAPPhonebook::IsValidAttributeDescription(const CZString& name) {
    auto alpha = [](WCHAR c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    auto digit = [](WCHAR c) { return c >= u'0' && c <= u'9'; };
    const int length = name.GetLength();
    if (length == 0 || length > 256) return false;
    int i = 0;
    if (alpha(name[0])) {
        while (i < length && (alpha(name[i]) || digit(name[i]) || name[i] == u'-')) ++i;
    } else {
        // A numeric object id: numbers without leading zeros, dot-separated.
        while (true) {
            const int start = i;
            while (i < length && digit(name[i])) ++i;
            if (i == start || (name[start] == u'0' && i - start > 1)) return false;
            if (i < length && name[i] == u'.') {
                ++i;
                continue;
            }
            break;
        }
    }
    while (i < length) {
        if (name[i] != u';') return false;
        const int start = ++i;
        while (i < length && (alpha(name[i]) || digit(name[i]) || name[i] == u'-')) ++i;
        if (i == start) return false;
    }
    return true;
}

int LDAPPhonebook::SearchLDAPPhonebook(const CZString& text, FaxRecipientList& results) {
    results.clear();
    if (!IsValidAttributeDescription(m_nameAttribute) || !IsLDAPConnectionUp()) return 0;
    const LdapLibrary& ldap = Ldap();
    CZString filter;
    filter.Format(u"(%s=%s*)", m_nameAttribute.c_str(), EscapeFilterValue(text).c_str());
    // Only valid names are asked for and matched.
    auto valid = [](const CZString& name) { return IsValidAttributeDescription(name) ? name : CZString(); };
    const CZString fax = valid(m_faxAttribute);
    const CZString phone = valid(m_phoneAttribute);
    const CZString email = valid(m_emailAttribute);
    std::vector<CZString> wanted{m_nameAttribute};
    for (const CZString* name : {&email, &phone, &fax}) {
        if (!name->IsEmpty()) wanted.push_back(*name);
    }
    std::vector<PWSTR> attributes;
    for (CZString& name : wanted) attributes.push_back(const_cast<PWSTR>(name.c_str()));
    attributes.push_back(nullptr);
    ULONG limit = kMaxSearchResults;
    ldap.setOption(m_connection, LDAP_OPT_SIZELIMIT, &limit);
    l_timeval timeout{static_cast<LONG>(kSearchTimeoutMilliseconds / 1000), 0};
    // The time limit holds for the whole search, reading the entries included.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSearchTimeoutMilliseconds);
    LDAPMessage* result = nullptr;
    const ULONG code = ldap.search(m_connection, m_searchRoot, LDAP_SCOPE_SUBTREE, filter, attributes.data(), 0,
                                   nullptr, nullptr, &timeout, limit, &result);
    if (code != LDAP_SUCCESS && code != LDAP_SIZELIMIT_EXCEEDED) {
        if (result != nullptr) ldap.msgFree(result);
        return kSearchFailed;
    }
    const bool truncated = code == LDAP_SIZELIMIT_EXCEEDED;
    const ULONG count = ldap.countEntries(m_connection, result);
    if (count == 0 || count == static_cast<ULONG>(-1)) {
        ldap.msgFree(result);
        return 0;
    }
    results.reserve(count);
    LDAPMessage* entry = ldap.firstEntry(m_connection, result);
    for (ULONG i = 0; i < count; ++i, entry = ldap.nextEntry(m_connection, entry)) {
        if (entry == nullptr) {
            results.clear();
            ldap.msgFree(result);
            return kSearchFailed;
        }
        SharedPtr<FAX_RECIPIENT> record(new FAX_RECIPIENT{});
        record->id = static_cast<int32_t>(i + 1);
        record->kind = kFaxRecipientLdapEntry;
        BerElement* cursor = nullptr;
        bool late = false;
        size_t walked = 0;
        for (PWSTR name = ldap.firstAttribute(m_connection, entry, &cursor); name != nullptr;
             name = ldap.nextAttribute(m_connection, entry, cursor)) {
            if (++walked % kAttributesPerClockLook == 0 && std::chrono::steady_clock::now() >= deadline) {
                ldap.memFree(name);
                late = true;
                break;
            }
            PWSTR* values = ldap.getValues(m_connection, entry, name);
            const WCHAR* value = values != nullptr && values[0] != nullptr ? values[0] : u"";
            const CZString attribute(name);
            if (attribute.CompareNoCase(m_nameAttribute) == 0) {
                CopyCut(value, record->name, 32);
            } else if (!fax.IsEmpty() && attribute.CompareNoCase(fax) == 0) {
                CopyCut(value, record->faxNumber, 47);
            } else if (!phone.IsEmpty() && attribute.CompareNoCase(phone) == 0) {
                CopyCut(value, record->voicePhoneNumber, 47);
            } else if (!email.IsEmpty() && attribute.CompareNoCase(email) == 0) {
                CopyCut(value, record->emailAddress, 60);
            }
            if (values != nullptr) ldap.valueFree(values);
            ldap.memFree(name);
        }
        if (cursor != nullptr) ldap.berFree(cursor, 0);
        if (late) {
            results.clear();
            ldap.msgFree(result);
            return kSearchFailed;
        }
        results.push_back(record);
    }
    ldap.msgFree(result);
    const int hits = static_cast<int>(count);
    return hits == kMaxSearchResults && truncated ? kMaxSearchResults + 1 : hits;
}

void LDAPPhonebook::CheckLDAPSettings() {
    if (!m_initialized) return;
    bool expected = false;
    if (!m_checkRunning.compare_exchange_strong(expected, true)) return;
    if (m_checkThread != nullptr) {
        // The earlier check has ended (it cleared the flag): release it.
        WaitForSingleObject(m_checkThread, INFINITE);
        CloseHandle(m_checkThread);
        m_checkThread = nullptr;
    }
    m_checkThread = CreateThread(nullptr, 0, &LDAPPhonebook::CheckLDAPSettingsWorkerThread, this, 0, nullptr);
    if (m_checkThread == nullptr) m_checkRunning = false;
}

void LDAPPhonebook::WaitForCheck() {
    if (m_checkThread != nullptr) WaitForSingleObject(m_checkThread, INFINITE);
}

DWORD LDAPPhonebook::CheckLDAPSettingsWorkerThread(LPVOID parameter) {
    auto* self = static_cast<LDAPPhonebook*>(parameter);
    try {
        self->GetLDAPSettings();
        const bool up = self->IsLDAPConnectionUp();
        PostMessageW(self->m_owner, up ? kMessageDirectoryReachable : kMessageDirectoryNotReachable, 0, 0);
    } catch (const std::exception& e) {
        ZelorException::DisplayExceptionMessage(false, false, &e, CZString(__FILE__), __LINE__,
                                                u"CheckLDAPSettingsWorkerThread", nullptr, self->m_owner, 0,
                                                CZString());
    } catch (...) {
        ZelorException::DisplayExceptionMessage(false, false, nullptr, CZString(__FILE__), __LINE__,
                                                u"CheckLDAPSettingsWorkerThread", nullptr, self->m_owner, 0,
                                                CZString());
    }
    self->m_checkRunning = false;
    return 0;
}
