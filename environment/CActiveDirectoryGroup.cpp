#include "environment/CActiveDirectoryGroup.h"
#include "environment/CActiveDirectoryServer.h"

#include <cstring>
#include <ctime>
#include <memory>
#include "utilities/ground/ZelorException.h"
#include "utilities/registry/RegistryKey.h"
#include "utilities/utilitiesdll/encoding/DataEncrypter.h"
#include "utilities/utilitiesdll/machine/DriverLoadedContext.h"
#include "platform/system/WinError.h"
#include "platform/security/WinSecurity.h"
#include "platform/network/WinSensApi.h"
#include "platform/process/WinThread.h"

namespace {

// Diagnostic traces of the check go nowhere; credentials are never among them.
void Trace(const WCHAR*, ...) {}

bool InSpooler() { return DriverLoadedContext().IsSpoolerContext(); }

bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

bool ParseNumber(const CZString& text, DWORD& value) {
    if (text.IsEmpty() || text.GetLength() > 10) return false;
    unsigned long long n = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        WCHAR c = text[i];
        if (c < u'0' || c > u'9') return false;
        n = n * 10 + static_cast<unsigned>(c - u'0');
    }
    if (n > 0xFFFFFFFFull) return false;
    value = static_cast<DWORD>(n);
    return true;
}

CZString Hex(const ByteBuffer& bytes) {
    static const WCHAR kDigits[] = u"0123456789abcdef";
    std::u16string text;
    for (unsigned char b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return CZString(text.c_str());
}

bool FromHex(const CZString& text, ByteBuffer& bytes) {
    if (text.IsEmpty() || text.GetLength() % 2 != 0) return false;
    bytes.clear();
    for (int i = 0; i < text.GetLength(); i += 2) {
        int value = 0;
        for (int j = 0; j < 2; ++j) {
            WCHAR c = text[i + j];
            int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

// DNs compare ignoring case.
bool SameDn(const WCHAR* a, const WCHAR* b) { return a != nullptr && b != nullptr && CZString(a).CompareNoCase(b) == 0; }

void SetPreferences(IDirectorySearch* search, ADS_SCOPEENUM scope, DWORD pageSize) {
    ADS_SEARCHPREF_INFO prefs[2];
    prefs[0].dwSearchPref = ADS_SEARCHPREF_SEARCH_SCOPE;
    prefs[0].vValue.dwType = ADSTYPE_INTEGER;
    prefs[0].vValue.Integer = scope;
    prefs[1].dwSearchPref = ADS_SEARCHPREF_PAGESIZE;
    prefs[1].vValue.dwType = ADSTYPE_INTEGER;
    prefs[1].vValue.Integer = pageSize;
    search->SetSearchPreference(prefs, 2);
}

}  // namespace

const WCHAR* const CActiveDirectoryGroup::kCacheKey = u"Software\\Zelor\\Zpd\\AdsColorAuthorization";

ZCA_RESULT IsLoggedInUserAuthorizedToPrintColor(const WCHAR* groups) {
    try {
        CActiveDirectoryServer server;
        CActiveDirectoryGroup group(&server);
        group.SetGroupList(groups);
        const int cached = group.CheckCachedMembershipStatusForLoggedInUser();
        if (cached == ADG_MEMBER) {
            Trace(u"*ADG: Color authorized via cache.");
            return ZCA_COLOR_AUTHORIZED;
        }
        if (cached == ADG_NOT_MEMBER) {
            Trace(u"*ADG: Color denied via cache.");
            return ZCA_COLOR_DENIED;
        }
        if (cached == ADG_SKIPPED_IN_SPOOLER) {
            Trace(u"*ADG: Color authorization skipped-called from spooler process.");
            return ZCA_CHECK_SKIPPED;
        }
        const bool carried = cached == ADG_CACHED_MEMBER_EARLIER_SESSION;
        DWORD flags = 0;
        if (!IsNetworkAlive(&flags)) {
            Trace(u"*ADG: Network is not Alive.");
            return carried ? ZCA_COLOR_AUTHORIZED : ZCA_COLOR_DENIED;
        }
        const int member = group.IsLoggedInUserMember(1);
        if (member == ADG_MEMBER) {
            Trace(u"*ADG: Color authorized via AD query.");
            return ZCA_COLOR_AUTHORIZED;
        }
        if (member == ADG_NOT_MEMBER) {
            Trace(u"*ADG: Color denied via AD query.");
            return ZCA_COLOR_DENIED;
        }
        if (carried) Trace(u"*ADG: Color authorization grandfathered.");
        return carried ? ZCA_COLOR_AUTHORIZED : ZCA_COLOR_DENIED;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return ZCA_COLOR_DENIED;
    }
}

CActiveDirectoryGroup::CActiveDirectoryGroup(CActiveDirectoryServer* server)
    : m_server(server), m_groupsQueried(false), m_lastHresult(S_OK), m_lastQueryTime(0) {
    if (m_server == nullptr) {
        m_lastHresult = E_FAIL;
        LogError(u"CActiveDirectoryGroup constructor failed - bad server object.");
    }
}

CActiveDirectoryGroup::~CActiveDirectoryGroup() = default;

DWORD CActiveDirectoryGroup::HashString(const WCHAR* text) {
    if (text == nullptr) return 1;
    DWORD h = 0;
    for (; *text != 0; ++text) {
        h = (h << 4) + static_cast<DWORD>(*text);
        DWORD g = h & 0xF0000000u;
        if (g != 0) h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

DWORD CActiveDirectoryGroup::HashInt(int value) {
    CZString text;
    text.Format(u"%d", value);
    return HashString(text.c_str());
}

CZString CActiveDirectoryGroup::EscapeFilterValue(const WCHAR* text) {
    std::u16string out;
    for (const WCHAR* c = text; c != nullptr && *c != 0; ++c) {
        switch (*c) {
        case u'*': out += u"\\2a"; break;
        case u'(': out += u"\\28"; break;
        case u')': out += u"\\29"; break;
        case u'\\': out += u"\\5c"; break;
        default: out.push_back(*c); break;
        }
    }
    return CZString(out.c_str());
}

void CActiveDirectoryGroup::LogError(const WCHAR* message) {
    if (message != nullptr) {
        Trace(u"*ADG ERROR: %S", message);
    } else {
        Trace(u"*ADG ERROR: HRESULT: %u", static_cast<DWORD>(m_lastHresult));
    }
}

int CActiveDirectoryGroup::SetGroupList(const WCHAR* list) {
    m_groups.clear();
    m_found.clear();
    m_groupsQueried = false;
    m_listKey.Empty();
    if (list == nullptr) return 0;
    int result = 1;
    DWORD lengths = 0;
    DWORD hashes = 0;
    DWORD count = 0;
    CZString text(list);
    int start = 0;
    while (start <= text.GetLength()) {
        int end = start;
        while (end < text.GetLength() && text[end] != u',' && text[end] != u';') ++end;
        CZString piece = text.Mid(start, end - start);
        start = end + 1;
        int first = 0;
        while (first < piece.GetLength() && IsBlank(piece[first])) ++first;
        piece = piece.Mid(first);
        int slash = piece.ReverseFind(u'\\');
        if (slash >= 0) piece = piece.Mid(slash + 1);
        int last = piece.GetLength();
        while (last > 0 && IsBlank(piece[last - 1])) --last;
        piece = piece.Left(last);
        if (piece.IsEmpty()) continue;
        piece.MakeLower();
        lengths += static_cast<DWORD>(piece.GetLength());
        hashes += HashString(piece.c_str());
        ++count;
        if (static_cast<int>(m_groups.size()) < kMaxGroups) {
            m_groups.push_back(piece);
        } else {
            result = 0;
        }
    }
    if (!m_groups.empty()) m_listKey.Format(u"{%s-%u-%u-%u}", u"A", count, lengths, hashes);

    WCHAR user[257] = {};
    DWORD size = 257;
    if (!GetUserNameW(user, &size)) {
        m_lastHresult = E_FAIL;
        LogError(u"GetUserName() Failed.");
        return 0;
    }
    m_userName = CZString(user);
    return result;
}

CZString CActiveDirectoryGroup::NormalisedList() const {
    CZString list;
    for (size_t i = 0; i < m_groups.size(); ++i) list += (i == 0 ? CZString() : CZString(u",")) + m_groups[i];
    return list;
}

DWORD CActiveDirectoryGroup::LogonSessionNumber() {
    HANDLE token = nullptr;
    DWORD number = 0;
    if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token) ||
        OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        TOKEN_STATISTICS statistics{};
        DWORD length = 0;
        if (GetTokenInformation(token, TokenStatistics, &statistics, sizeof(statistics), &length)) {
            number = statistics.AuthenticationId.LowPart ^ static_cast<DWORD>(statistics.AuthenticationId.HighPart);
        }
        CloseHandle(token);
    }
    if (number == 0) {
        number = GetTickCount() & ~0xFFFFFu;
        Trace(u"*ADG: Get Session ID failed, using fallback: %X", number);
    }
    return number;
}

DWORD CActiveDirectoryGroup::CheckValue(const CacheEntry& entry) const {
    return HashString(entry.group.c_str()) + HashInt(static_cast<int>(entry.hresult)) +
           HashInt(static_cast<int>(entry.time)) + HashInt(static_cast<int>(entry.session)) +
           HashString(m_listKey.c_str()) + HashString(m_userName.c_str());
}

// The value holds, sealed for the user, "Ses:%u; TS:%u; Group:%s; HR:%u;
// Sec:%u; List:%s". A value that does not open or whose check fails is
// deleted; one of another group list is no cache.
bool CActiveDirectoryGroup::ReadCache(CacheEntry& entry) {
    if (m_listKey.IsEmpty()) return false;
    try {
        std::unique_ptr<RegistryKey> key =
            RegistryKey::OpenRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), CZString(kCacheKey), KEY_ALL_ACCESS);
        if (!key || !key->DoesValueExist(m_listKey)) return false;
        CZString stored = key->GetStringValue(m_listKey, CZString());
        CZString text;
        ByteBuffer sealed;
        bool opened = FromHex(stored, sealed);
        if (opened) {
            try {
                text = DataEncrypter::DecryptString(sealed);
            } catch (const ZelorException&) {
                opened = false;
            }
        }
        const int groupAt = text.Find(u"; Group:");
        const int hrAt = text.Find(u"; HR:", groupAt < 0 ? 0 : groupAt);
        const int secAt = text.Find(u"; Sec:", hrAt < 0 ? 0 : hrAt);
        const int listAt = text.Find(u"; List:", secAt < 0 ? 0 : secAt);
        const int tsAt = text.Find(u"; TS:");
        DWORD check = 0;
        opened = opened && text.Left(4) == u"Ses:" && tsAt > 0 && groupAt > tsAt && hrAt > groupAt && secAt > hrAt &&
                 listAt > secAt && ParseNumber(text.Mid(4, tsAt - 4), entry.session) &&
                 ParseNumber(text.Mid(tsAt + 5, groupAt - tsAt - 5), entry.time) &&
                 ParseNumber(text.Mid(hrAt + 5, secAt - hrAt - 5), entry.hresult) &&
                 ParseNumber(text.Mid(secAt + 6, listAt - secAt - 6), check);
        if (opened) entry.group = text.Mid(groupAt + 8, hrAt - groupAt - 8);
        if (!opened || check != CheckValue(entry)) {
            key->DeleteValue(m_listKey);
            return false;
        }
        return text.Mid(listAt + 7) == NormalisedList();
    } catch (const ZelorException&) {
        return false;
    }
}

void CActiveDirectoryGroup::WriteCache(const CacheEntry& entry) {
    try {
        CZString text;
        text.Format(u"Ses:%u; TS:%u; Group:%s; HR:%u; Sec:%u; List:%s", entry.session, entry.time,
                    entry.group.c_str(), entry.hresult, CheckValue(entry), NormalisedList().c_str());
        RegistryKey key =
            RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), CZString(kCacheKey), KEY_ALL_ACCESS,
                                           false);
        key.SetStringValue(m_listKey, Hex(DataEncrypter::EncryptString(text)));
    } catch (const ZelorException&) {
        LogError(u"The cached status could not be written.");
    }
}

int CActiveDirectoryGroup::CheckCachedMembershipStatusForLoggedInUser() {
    if (InSpooler()) return ADG_SKIPPED_IN_SPOOLER;
    if (m_listKey.IsEmpty()) return ADG_NOT_MEMBER;
    CacheEntry entry;
    if (!ReadCache(entry)) return ADG_NO_VALID_CACHE;
    const bool member = !entry.group.IsEmpty();
    if (entry.session == LogonSessionNumber()) return member ? ADG_MEMBER : ADG_NOT_MEMBER;
    return member ? ADG_CACHED_MEMBER_EARLIER_SESSION : ADG_CACHED_NOT_MEMBER_EARLIER_SESSION;
}

int CActiveDirectoryGroup::IsUserMember(const WCHAR* accountName, int checkNested) {
    m_lastQueryTime = 0;
    const DWORD started = GetTickCount();
    const int result = CheckMembership(accountName, checkNested);
    // Only a definite answer about the logged-on user is kept (the cache is
    // that user's); a failed query leaves the cache as it was.
    const bool ownAccount = accountName != nullptr && m_userName.CompareNoCase(accountName) == 0;
    if (ownAccount && (result == ADG_MEMBER || result == ADG_NOT_MEMBER)) {
        CacheEntry entry;
        entry.session = LogonSessionNumber();
        entry.time = static_cast<DWORD>(std::time(nullptr));
        entry.group = result == ADG_MEMBER ? m_matchedGroup : CZString();
        entry.hresult = static_cast<DWORD>(m_lastHresult);
        if (!m_listKey.IsEmpty()) WriteCache(entry);
    }
    m_lastQueryTime = GetTickCount() - started;
    return result;
}

int CActiveDirectoryGroup::IsLoggedInUserMember(int checkNested) { return IsUserMember(m_userName.c_str(), checkNested); }

int CActiveDirectoryGroup::CheckMembership(const WCHAR* accountName, int checkNested) {
    if (InSpooler()) return ADG_SKIPPED_IN_SPOOLER;
    if (m_groups.empty()) return ADG_NOT_MEMBER;
    m_matchedGroup.Empty();
    m_userDn.Empty();
    if (m_server == nullptr || accountName == nullptr) {
        m_lastHresult = E_FAIL;
        LogError(u"Group Object Error: Server Object is NULL.");
        return ADG_QUERY_FAILED;
    }
    m_lastHresult = m_server->Init();
    if (m_server->IsAdsiLoadError()) return ADG_CLIENT_LOAD_FAILED;
    if (m_server->IsServerOpenFailedError()) return ADG_SERVER_OPEN_FAILED;
    IDirectorySearch* search = m_server->GetPtrToDirectorySearchObj();
    if (search == nullptr) return ADG_QUERY_FAILED;

    SetPreferences(search, ADS_SCOPE_SUBTREE, 1);
    CZString filter = CZString(u"(&(objectClass=user)(sAMAccountName=") + EscapeFilterValue(accountName) + u"))";
    std::vector<WCHAR> filterText(filter.c_str(), filter.c_str() + filter.GetLength() + 1);
    WCHAR distinguishedName[] = u"distinguishedName";
    WCHAR memberOf[] = u"memberOf";
    LPWSTR attributes[] = {distinguishedName, memberOf};
    ADS_SEARCH_HANDLE handle = nullptr;
    std::vector<CZString> groupsOfUser;
    m_lastHresult = search->ExecuteSearch(filterText.data(), attributes, 2, &handle);
    if (SUCCEEDED(m_lastHresult)) {
        while ((m_lastHresult = search->GetNextRow(handle)) == S_OK) {
            LPWSTR column = nullptr;
            while ((m_lastHresult = search->GetNextColumnName(handle, &column)) == S_OK) {
                ADS_SEARCH_COLUMN values;
                if (SUCCEEDED(search->GetColumn(handle, column, &values))) {
                    if (values.dwADsType == ADSTYPE_DN_STRING) {
                        for (DWORD i = 0; i < values.dwNumValues; ++i) {
                            if (CZString(column).CompareNoCase(u"distinguishedName") == 0) {
                                m_userDn = CZString(values.pADsValues[i].DNString);
                            } else if (CZString(column).CompareNoCase(u"memberOf") == 0) {
                                groupsOfUser.push_back(CZString(values.pADsValues[i].DNString));
                            }
                        }
                    }
                    search->FreeColumn(&values);
                }
                m_server->CallFreeADsMem(column);
                column = nullptr;
            }
            if (m_lastHresult == S_ADS_NOMORE_COLUMNS) m_lastHresult = S_OK;
            if (FAILED(m_lastHresult)) break;
        }
        if (m_lastHresult == S_ADS_NOMORE_ROWS) m_lastHresult = S_OK;
        search->CloseSearchHandle(handle);
    }
    if (FAILED(m_lastHresult)) {
        LogError(nullptr);
        return ADG_QUERY_FAILED;
    }

    int result = ADG_NOT_MEMBER;
    // Direct groups: memberOf against the listed groups' own DNs.
    if (!groupsOfUser.empty() && QueryGroupSIDs()) {
        for (const CZString& group : groupsOfUser) {
            if (IsGroupNameInList(group.c_str()) == 1) {
                result = ADG_MEMBER;
                break;
            }
        }
    }
    if (FAILED(m_lastHresult)) return ADG_QUERY_FAILED;
    if (result != ADG_MEMBER && checkNested) result = CheckMembershipInNestedGroups();
    if (FAILED(m_lastHresult)) return ADG_QUERY_FAILED;
    return result;
}

int CActiveDirectoryGroup::IsGroupNameInList(const WCHAR* groupDn) {
    if (groupDn == nullptr) return -1;
    for (const FoundGroup& group : m_found) {
        if (!SameDn(group.distinguishedName.c_str(), groupDn)) continue;
        for (const CZString& listed : m_groups) {
            if (listed.CompareNoCase(group.accountName.c_str()) == 0) {
                m_matchedGroup = listed;
                return 1;
            }
        }
    }
    return 0;
}

int CActiveDirectoryGroup::QueryGroupSIDs() {
    if (m_groupsQueried) return m_found.empty() ? 0 : 1;
    IDirectorySearch* search = m_server->GetPtrToDirectorySearchObj();
    if (search == nullptr) return 0;
    m_found.clear();
    CZString filter(u"(&(objectClass=group)(|");
    for (const CZString& name : m_groups) filter += CZString(u"(sAMAccountName=") + EscapeFilterValue(name.c_str()) + u")";
    filter += u"))";
    std::vector<WCHAR> filterText(filter.c_str(), filter.c_str() + filter.GetLength() + 1);
    WCHAR distinguishedName[] = u"distinguishedName";
    WCHAR objectSid[] = u"objectSID";
    WCHAR accountName[] = u"sAMAccountName";
    LPWSTR attributes[] = {distinguishedName, objectSid, accountName};
    SetPreferences(search, ADS_SCOPE_SUBTREE, 256);
    ADS_SEARCH_HANDLE handle = nullptr;
    m_lastHresult = search->ExecuteSearch(filterText.data(), attributes, 3, &handle);
    if (FAILED(m_lastHresult)) {
        LogError(nullptr);
        return 0;
    }
    while (static_cast<int>(m_found.size()) < kMaxGroups && (m_lastHresult = search->GetNextRow(handle)) == S_OK) {
        FoundGroup group;
        ADS_SEARCH_COLUMN column;
        if (SUCCEEDED(search->GetColumn(handle, distinguishedName, &column))) {
            if (column.dwADsType == ADSTYPE_DN_STRING && column.dwNumValues > 0) {
                group.distinguishedName = CZString(column.pADsValues[0].DNString);
            }
            search->FreeColumn(&column);
        }
        if (SUCCEEDED(search->GetColumn(handle, objectSid, &column))) {
            if (column.dwADsType == ADSTYPE_OCTET_STRING && column.dwNumValues > 0) {
                const ADS_OCTET_STRING& sid = column.pADsValues[0].OctetString;
                group.sid.assign(sid.lpValue, sid.lpValue + sid.dwLength);
            }
            search->FreeColumn(&column);
        }
        if (SUCCEEDED(search->GetColumn(handle, accountName, &column))) {
            if (column.dwNumValues > 0) group.accountName = CZString(column.pADsValues[0].CaseIgnoreString);
            search->FreeColumn(&column);
        }
        if (!group.distinguishedName.IsEmpty()) m_found.push_back(group);
    }
    if (m_lastHresult == S_ADS_NOMORE_ROWS || SUCCEEDED(m_lastHresult)) m_lastHresult = S_OK;
    search->CloseSearchHandle(handle);
    m_groupsQueried = true;
    if (m_found.empty()) {
        LogError(u"Warning:  None of the specified group names were found in the Active Directory.  Please check the "
                 u"spelling.");
        return 0;
    }
    if (m_found.size() < m_groups.size()) {
        LogError(u"One or more groups specified could not be found in the Active Directory");
    }
    return 1;
}

int CActiveDirectoryGroup::CheckMembershipInNestedGroups() {
    if (m_userDn.IsEmpty()) {
        LogError(u"Distinguished name not found for specified user.");
        return ADG_QUERY_FAILED;
    }
    if (!QueryGroupSIDs()) return FAILED(m_lastHresult) ? ADG_QUERY_FAILED : ADG_NOT_MEMBER;
    IDirectorySearch* search = m_server->OpenDirectorySearchObjForDN(m_userDn.c_str());
    if (search == nullptr) {
        m_lastHresult = m_server->GetLastHresult();
        if (SUCCEEDED(m_lastHresult)) m_lastHresult = E_FAIL;
        LogError(nullptr);
        return ADG_QUERY_FAILED;
    }
    SetPreferences(search, ADS_SCOPE_BASE, 1);
    CZString filter =
        CZString(u"(&(objectClass=user)(distinguishedName=") + EscapeFilterValue(m_userDn.c_str()) + u"))";
    std::vector<WCHAR> filterText(filter.c_str(), filter.c_str() + filter.GetLength() + 1);
    WCHAR tokenGroups[] = u"tokenGroups";
    LPWSTR attributes[] = {tokenGroups};
    ADS_SEARCH_HANDLE handle = nullptr;
    int result = ADG_NOT_MEMBER;
    m_lastHresult = search->ExecuteSearch(filterText.data(), attributes, 1, &handle);
    if (SUCCEEDED(m_lastHresult)) {
        while ((m_lastHresult = search->GetNextRow(handle)) == S_OK) {
            ADS_SEARCH_COLUMN column;
            if (FAILED(search->GetColumn(handle, tokenGroups, &column))) continue;
            for (DWORD i = 0; column.dwADsType == ADSTYPE_OCTET_STRING && i < column.dwNumValues; ++i) {
                const ADS_OCTET_STRING& sid = column.pADsValues[i].OctetString;
                for (const FoundGroup& group : m_found) {
                    if (!group.sid.empty() && group.sid.size() == sid.dwLength &&
                        std::memcmp(group.sid.data(), sid.lpValue, sid.dwLength) == 0) {
                        m_matchedGroup = group.distinguishedName;
                        result = ADG_MEMBER;
                    }
                }
            }
            search->FreeColumn(&column);
        }
        if (m_lastHresult == S_ADS_NOMORE_ROWS) m_lastHresult = S_OK;
        search->CloseSearchHandle(handle);
    }
    search->Release();
    if (FAILED(m_lastHresult)) {
        LogError(nullptr);
        return ADG_QUERY_FAILED;
    }
    return result;
}
