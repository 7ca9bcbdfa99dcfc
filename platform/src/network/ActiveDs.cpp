// The directory client on OpenLDAP's client library.
#include <ldap.h>
#include <sys/time.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "platform/src/com/ComObject.h"
#include "platform/src/com/Com.h"
#include "platform/src/network/LdapClient.h"
#include "platform/src/files/PathText.h"
#include "platform/src/spooler/SpoolStore.h"
#include "platform/network/WinActiveDs.h"
#include "platform/system/WinError.h"

const IID IID_IADs = {0xfd8256d0, 0xfd15, 0x11ce, {0xab, 0xc4, 0x02, 0x60, 0x8c, 0x9e, 0x75, 0x53}};
const IID IID_IDirectorySearch = {0x109ba8ec, 0x92f0, 0x11d0, {0xa7, 0x90, 0x00, 0xc0, 0x4f, 0xd8, 0xd5, 0xa8}};

using namespace kqplatform;
using namespace kqplatform::spool;

namespace {

using Connection = LdapClient;

struct Target {
    std::string url;  // ldap://host:port
    std::string dn;   // empty: rootDSE
};

HRESULT FromLdap(int code) {
    switch (code) {
    case LDAP_SUCCESS:
        return S_OK;
    case LDAP_SERVER_DOWN:
    case LDAP_CONNECT_ERROR:
    case LDAP_TIMEOUT:
        return HRESULT_FROM_WIN32(ERROR_DS_SERVER_DOWN);
    case LDAP_NO_SUCH_OBJECT:
        return HRESULT_FROM_WIN32(ERROR_DS_NO_SUCH_OBJECT);
    case LDAP_INVALID_CREDENTIALS:
    case LDAP_INAPPROPRIATE_AUTH:
        return HRESULT_FROM_WIN32(ERROR_LOGON_FAILURE);
    case LDAP_FILTER_ERROR:
    case LDAP_INVALID_DN_SYNTAX:
        return E_ADS_BAD_PARAMETER;
    case LDAP_SIZELIMIT_EXCEEDED:
        return HRESULT_FROM_WIN32(ERROR_DS_SIZELIMIT_EXCEEDED);
    case LDAP_TIMELIMIT_EXCEEDED:
        return HRESULT_FROM_WIN32(ERROR_DS_TIMELIMIT_EXCEEDED);
    default:
        return E_FAIL;
    }
}

std::optional<std::string> SeededDirectory() {
    return SpoolStore::Current()->Read([](SqlConnection& db) -> std::optional<std::string> {
        SqlStatement q(db, "SELECT url FROM directories ORDER BY seq LIMIT 1");
        if (!q.Step()) return std::nullopt;
        return NarrowPath(TextAt(q, 0));
    });
}

HRESULT ParsePath(const std::u16string& path, Target& target) {
    const std::u16string scheme = u"LDAP://";
    if (path.size() < scheme.size() || !SameName(path.substr(0, scheme.size()), scheme)) return E_ADS_BAD_PATHNAME;
    std::u16string rest = path.substr(scheme.size());
    // A '/' inside a DN is written "\/".
    size_t slash = 0;
    while ((slash = rest.find(u'/', slash)) != std::u16string::npos && slash > 0 && rest[slash - 1] == u'\\') ++slash;
    if (slash != std::u16string::npos && rest.substr(0, slash).find(u'=') != std::u16string::npos) {
        slash = std::u16string::npos;
    }
    std::u16string object = rest;
    if (slash != std::u16string::npos) {
        std::u16string host = rest.substr(0, slash);
        object = rest.substr(slash + 1);
        if (host.empty() || host.find_first_of(u" ,=") != std::u16string::npos) return E_ADS_BAD_PATHNAME;
        target.url = "ldap://" + NarrowPath(host);
    } else {
        std::optional<std::string> directory = SeededDirectory();
        if (!directory) return HRESULT_FROM_WIN32(ERROR_NO_SUCH_DOMAIN);
        target.url = *directory;
    }
    if (object.empty()) return E_ADS_BAD_PATHNAME;
    for (size_t at = 0; (at = object.find(u"\\/", at)) != std::u16string::npos; ++at) object.erase(at, 1);
    target.dn = SameName(object, u"rootDSE") ? std::string() : NarrowPath(object);
    return S_OK;
}

HRESULT Connect(const Target& target, const WCHAR* user, const WCHAR* password, Connection& connection) {
    connection.SetNetworkTimeout(2000);
    connection.SetAnswerTimeout(10000);
    if (connection.Initialize(target.url) != LDAP_SUCCESS) return E_ADS_BAD_PATHNAME;
    std::string who = user != nullptr ? NarrowPath(user) : std::string();
    std::string secret = password != nullptr && user != nullptr ? NarrowPath(password) : std::string();
    int code = connection.BindSimple(who, secret);
    std::fill(secret.begin(), secret.end(), '\0');
    return FromLdap(code);
}

LPWSTR AdsText(const std::u16string& text) {
    LPWSTR copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
    if (copy != nullptr) std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
    return copy;
}

ADSTYPE TypeOf(const std::string& attribute) {
    std::u16string name = WidePath(attribute);
    for (const char16_t* dn : {u"distinguishedName", u"memberOf", u"member"}) {
        if (SameName(name, dn)) return ADSTYPE_DN_STRING;
    }
    for (const char16_t* octets : {u"objectSid", u"objectGUID", u"tokenGroups"}) {
        if (SameName(name, octets)) return ADSTYPE_OCTET_STRING;
    }
    return ADSTYPE_CASE_IGNORE_STRING;
}

using Attribute = LdapAttribute;
using Row = LdapRow;

constexpr int kSearchTimeLimitMilliseconds = 10000;

// Runs one search within its time limit; the rows or the failure. An
// answer cut by the size limit is a failure: membership is never judged on
// part of an answer.
HRESULT Search(Connection& connection, const std::string& base, int scope, const std::string& filter,
               const std::vector<std::string>& attributes, std::vector<Row>& rows,
               int timeLimitMilliseconds = kSearchTimeLimitMilliseconds, int sizeLimit = 0) {
    int code = connection.Search(base, scope, filter, attributes, timeLimitMilliseconds, sizeLimit, rows);
    if (code != LDAP_SUCCESS) {
        rows.clear();
        return FromLdap(code);
    }
    return S_OK;
}

struct SearchState {
    std::vector<Row> rows;
    size_t row = 0;     // 1-based position; 0 before the first
    size_t column = 0;  // next column of the row
    kqplatform::LdapRowIndex<std::string> columns;  // of the current row
};

class DirectoryObject : public IADs, public IDirectorySearch {
public:
    DirectoryObject(Target target, std::unique_ptr<Connection> connection)
        : m_target(std::move(target)), m_connection(std::move(connection)) {}

    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (riid == IID_IUnknown || riid == IID_IADs) {
            *out = static_cast<IADs*>(this);
        } else if (riid == IID_IDirectorySearch) {
            *out = static_cast<IDirectorySearch*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

    HRESULT Get(BSTR name, VARIANT* value) override {
        if (name == nullptr || value == nullptr) return E_POINTER;
        VariantInit(value);
        std::string attribute = NarrowPath(name);
        std::vector<Row> rows;
        bool rootDse = m_target.dn.empty();
        std::vector<std::string> wanted{attribute};
        if (rootDse && SameName(name, u"defaultNamingContext")) wanted.push_back("namingContexts");
        HRESULT hr = Search(*m_connection, m_target.dn, LDAP_SCOPE_BASE, "(objectClass=*)", wanted, rows);
        if (FAILED(hr)) return hr;
        std::optional<std::string> found;
        for (const std::string& want : wanted) {
            for (const Row& row : rows) {
                for (const Attribute& a : row) {
                    if (!found && SameName(WidePath(a.name), WidePath(want)) && !a.values.empty()) found = a.values[0];
                }
            }
        }
        if (!found) return E_ADS_PROPERTY_NOT_FOUND;
        value->bstrVal = SysAllocString(WidePath(*found).c_str());
        if (value->bstrVal == nullptr) return E_OUTOFMEMORY;
        value->vt = VT_BSTR;
        return S_OK;
    }

    HRESULT SetSearchPreference(PADS_SEARCHPREF_INFO prefs, DWORD count) override {
        if (prefs == nullptr && count > 0) return E_POINTER;
        HRESULT hr = S_OK;
        for (DWORD i = 0; i < count; ++i) {
            prefs[i].dwStatus = ADS_STATUS_S_OK;
            if (prefs[i].vValue.dwType != ADSTYPE_INTEGER) {
                prefs[i].dwStatus = ADS_STATUS_INVALID_SEARCHPREFVALUE;
                hr = S_FALSE;
            } else if (prefs[i].dwSearchPref == ADS_SEARCHPREF_SEARCH_SCOPE) {
                if (prefs[i].vValue.Integer > ADS_SCOPE_SUBTREE) {
                    prefs[i].dwStatus = ADS_STATUS_INVALID_SEARCHPREFVALUE;
                    hr = S_FALSE;
                } else {
                    m_scope = prefs[i].vValue.Integer == ADS_SCOPE_BASE       ? LDAP_SCOPE_BASE
                              : prefs[i].vValue.Integer == ADS_SCOPE_ONELEVEL ? LDAP_SCOPE_ONELEVEL
                                                                              : LDAP_SCOPE_SUBTREE;
                }
            } else if (prefs[i].dwSearchPref == ADS_SEARCHPREF_TIME_LIMIT) {
                const DWORD seconds = static_cast<DWORD>(prefs[i].vValue.Integer);
                m_timeLimit = seconds == 0 || seconds > 3600 ? kSearchTimeLimitMilliseconds
                                                             : static_cast<int>(seconds) * 1000;
            } else if (prefs[i].dwSearchPref == ADS_SEARCHPREF_SIZE_LIMIT) {
                m_sizeLimit = static_cast<int>(std::min<DWORD>(prefs[i].vValue.Integer, 0x7FFFFFFF));
            } else if (prefs[i].dwSearchPref != ADS_SEARCHPREF_PAGESIZE) {
                prefs[i].dwStatus = ADS_STATUS_INVALID_SEARCHPREF;
                hr = S_FALSE;
            }
        }
        return hr;
    }

    HRESULT ExecuteSearch(LPWSTR filter, LPWSTR* names, DWORD count, PADS_SEARCH_HANDLE handle) override {
        if (filter == nullptr || handle == nullptr || (names == nullptr && count > 0 && count != 0xFFFFFFFFu)) {
            return E_ADS_BAD_PARAMETER;
        }
        *handle = nullptr;
        std::vector<std::string> attributes;
        for (DWORD i = 0; names != nullptr && i < count && count != 0xFFFFFFFFu; ++i) {
            if (names[i] == nullptr) return E_ADS_BAD_PARAMETER;
            attributes.push_back(NarrowPath(names[i]));
        }
        auto state = std::make_unique<SearchState>();
        HRESULT hr = Search(*m_connection, m_target.dn, m_scope, NarrowPath(filter), attributes, state->rows,
                            m_timeLimit, m_sizeLimit);
        if (FAILED(hr)) return hr;
        *handle = state.release();
        return S_OK;
    }

    HRESULT GetNextRow(ADS_SEARCH_HANDLE handle) override {
        SearchState* state = static_cast<SearchState*>(handle);
        if (state == nullptr) return E_ADS_BAD_PARAMETER;
        if (state->row >= state->rows.size()) {
            state->row = state->rows.size() + 1;
            return S_ADS_NOMORE_ROWS;
        }
        ++state->row;
        state->column = 0;
        state->columns = {};
        return S_OK;
    }

    HRESULT GetNextColumnName(ADS_SEARCH_HANDLE handle, LPWSTR* name) override {
        SearchState* state = static_cast<SearchState*>(handle);
        if (state == nullptr || name == nullptr) return E_ADS_BAD_PARAMETER;
        *name = nullptr;
        const Row* row = CurrentRow(*state);
        if (row == nullptr) return E_ADS_BAD_PARAMETER;
        if (state->column >= row->size()) return S_ADS_NOMORE_COLUMNS;
        *name = AdsText(WidePath((*row)[state->column++].name));
        return *name == nullptr ? E_OUTOFMEMORY : S_OK;
    }

    HRESULT GetColumn(ADS_SEARCH_HANDLE handle, LPWSTR columnName, PADS_SEARCH_COLUMN column) override {
        SearchState* state = static_cast<SearchState*>(handle);
        if (state == nullptr || columnName == nullptr || column == nullptr) return E_ADS_BAD_PARAMETER;
        std::memset(column, 0, sizeof(*column));
        const Row* row = CurrentRow(*state);
        if (row == nullptr) return E_ADS_BAD_PARAMETER;
        const Attribute* found =
            state->columns.Find(*row, Folded(columnName), [](const std::string& name) { return Folded(WidePath(name)); });
        if (found != nullptr) {
            const Attribute& a = *found;
            ADSTYPE type = TypeOf(a.name);
            column->pszAttrName = AdsText(columnName);
            column->dwADsType = type;
            column->pADsValues = static_cast<PADSVALUE>(CoTaskMemAlloc(sizeof(ADSVALUE) * (a.values.size() + 1)));
            if (column->pszAttrName == nullptr || column->pADsValues == nullptr) {
                FreeColumn(column);
                return E_OUTOFMEMORY;
            }
            for (const std::string& v : a.values) {
                ADSVALUE& value = column->pADsValues[column->dwNumValues];
                value.dwType = type;
                if (type == ADSTYPE_OCTET_STRING) {
                    value.OctetString.dwLength = static_cast<DWORD>(v.size());
                    value.OctetString.lpValue = static_cast<BYTE*>(CoTaskMemAlloc(v.size()));
                    if (value.OctetString.lpValue != nullptr) std::memcpy(value.OctetString.lpValue, v.data(), v.size());
                    if (value.OctetString.lpValue == nullptr) {
                        FreeColumn(column);
                        return E_OUTOFMEMORY;
                    }
                } else {
                    value.DNString = AdsText(WidePath(v));
                    if (value.DNString == nullptr) {
                        FreeColumn(column);
                        return E_OUTOFMEMORY;
                    }
                }
                ++column->dwNumValues;
            }
            return S_OK;
        }
        return E_ADS_COLUMN_NOT_SET;
    }

    HRESULT FreeColumn(PADS_SEARCH_COLUMN column) override {
        if (column == nullptr) return E_ADS_BAD_PARAMETER;
        for (DWORD i = 0; i < column->dwNumValues; ++i) {
            ADSVALUE& value = column->pADsValues[i];
            CoTaskMemFree(value.dwType == ADSTYPE_OCTET_STRING ? static_cast<void*>(value.OctetString.lpValue)
                                                               : static_cast<void*>(value.DNString));
        }
        CoTaskMemFree(column->pADsValues);
        CoTaskMemFree(column->pszAttrName);
        std::memset(column, 0, sizeof(*column));
        return S_OK;
    }

    HRESULT CloseSearchHandle(ADS_SEARCH_HANDLE handle) override {
        if (handle == nullptr) return E_ADS_BAD_PARAMETER;
        delete static_cast<SearchState*>(handle);
        return S_OK;
    }

private:
    virtual ~DirectoryObject() = default;
    static const Row* CurrentRow(const SearchState& state) {
        if (state.row == 0 || state.row > state.rows.size()) return nullptr;
        return &state.rows[state.row - 1];
    }

    Target m_target;
    std::unique_ptr<Connection> m_connection;
    int m_scope = LDAP_SCOPE_SUBTREE;
    int m_timeLimit = kSearchTimeLimitMilliseconds;
    int m_sizeLimit = 0;  // the client's default bound
    std::atomic<ULONG> m_references{1};
};

}  // namespace

HRESULT ADsOpenObject(LPCWSTR lpszPathName, LPCWSTR lpszUserName, LPCWSTR lpszPassword, DWORD, REFIID riid,
                      void** ppObject) {
    if (ppObject == nullptr) return E_POINTER;
    *ppObject = nullptr;
    if (lpszPathName == nullptr) return E_ADS_BAD_PATHNAME;
    if (!IsComInitialized()) return CO_E_NOTINITIALIZED;
    try {
        Target target;
        HRESULT hr = ParsePath(lpszPathName, target);
        if (FAILED(hr)) return hr;
        auto connection = std::make_unique<Connection>();
        hr = Connect(target, lpszUserName, lpszPassword, *connection);
        if (FAILED(hr)) return hr;
        if (!target.dn.empty()) {
            // The object must exist.
            std::vector<Row> rows;
            hr = Search(*connection, target.dn, LDAP_SCOPE_BASE, "(objectClass=*)", {"1.1"}, rows);
            if (FAILED(hr)) return hr;
            if (rows.empty()) return HRESULT_FROM_WIN32(ERROR_DS_NO_SUCH_OBJECT);
        }
        DirectoryObject* object = new DirectoryObject(std::move(target), std::move(connection));
        hr = static_cast<IADs*>(object)->QueryInterface(riid, ppObject);
        static_cast<IADs*>(object)->Release();
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

BOOL FreeADsMem(LPVOID pMem) {
    CoTaskMemFree(pMem);
    return TRUE;
}
