// The LDAP client calls on LdapClient. A handle owns its client and the
// options set on it; a result owns its rows; a cursor is an index.
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include "platform/src/network/LdapClient.h"
#include "platform/src/files/PathText.h"
#include "platform/network/WinLdap.h"

using namespace kqplatform;

struct LDAP {
    std::string url;
    kqplatform::LdapClient client;
    bool initialized = false;
    bool connected = false;
    ULONG sizeLimit = 0;
    ULONG timeLimit = 0;  // seconds, 0: none
    int networkTimeout = 10000;
};

struct LDAPMessage {
    std::vector<kqplatform::LdapRow> rows;
    LDAPMessage* owner = nullptr;  // the result an entry belongs to; null for the result itself
    size_t index = 0;              // the entry's row
    kqplatform::LdapRowIndex<std::u16string> names;  // of an entry: its attributes by folded name
    std::vector<std::unique_ptr<LDAPMessage>> entries;
};

struct BerElement {
    size_t next = 0;
};

namespace {

thread_local ULONG t_lastError = LDAP_SUCCESS;

// libldap's client-side codes are negative; Windows numbers them from 0x51.
ULONG FromClient(int code) {
    if (code >= 0) return static_cast<ULONG>(code);
    switch (code) {
    case -1: return LDAP_SERVER_DOWN;
    case -2: return LDAP_LOCAL_ERROR;
    case -3: return LDAP_ENCODING_ERROR;
    case -4: return LDAP_DECODING_ERROR;
    case -5: return LDAP_TIMEOUT;
    case -6: return LDAP_AUTH_UNKNOWN;
    case -7: return LDAP_FILTER_ERROR;
    case -8: return LDAP_USER_CANCELLED;
    case -9: return LDAP_PARAM_ERROR;
    case -10: return LDAP_NO_MEMORY;
    case -11: return LDAP_CONNECT_ERROR;
    case -12: return LDAP_NOT_SUPPORTED;
    default: return LDAP_OTHER;
    }
}

bool HostCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
           c == u'-' || c == u'_';
}

// "host" or "host:port"; only plain names and addresses reach the URL.
bool ParseHost(std::u16string text, ULONG& port, std::string& host) {
    size_t colon = text.find(u':');
    if (colon != std::u16string::npos) {
        std::u16string digits = text.substr(colon + 1);
        if (digits.empty() || digits.size() > 5) return false;
        ULONG value = 0;
        for (char16_t c : digits) {
            if (c < u'0' || c > u'9') return false;
            value = value * 10 + (c - u'0');
        }
        if (value == 0 || value > 65535) return false;
        port = value;
        text.resize(colon);
    } else if (port == 0) {
        port = LDAP_PORT;
    }
    if (text.empty() || port > 65535) return false;
    for (char16_t c : text) {
        if (!HostCharacter(c)) return false;
    }
    host = NarrowPath(text);
    return true;
}

PWSTR Copy(const std::u16string& text) {
    auto* block = new (std::nothrow) WCHAR[text.size() + 1];
    if (block != nullptr) std::memcpy(block, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    return block;
}

int Milliseconds(const l_timeval* timeout, int fallback) {
    if (timeout == nullptr) return fallback;
    long long ms = static_cast<long long>(timeout->tv_sec) * 1000 + timeout->tv_usec / 1000;
    if (ms < 1) ms = 1;
    if (ms > 3600 * 1000) ms = 3600 * 1000;
    return static_cast<int>(ms);
}

ULONG EnsureConnected(LDAP* ld) {
    if (!ld->initialized) {
        ld->client.SetNetworkTimeout(ld->networkTimeout);
        int code = ld->client.Initialize(ld->url);
        if (code != LdapClient::kSuccess) return FromClient(code);
        ld->initialized = true;
    }
    if (!ld->connected) {
        int code = ld->client.Connect();
        if (code != LdapClient::kSuccess) return code == -1 ? LDAP_SERVER_DOWN : FromClient(code);
        ld->connected = true;
    }
    return LDAP_SUCCESS;
}

const LdapRow* RowOf(const LDAPMessage* entry) {
    if (entry == nullptr || entry->owner == nullptr || entry->index >= entry->owner->rows.size()) return nullptr;
    return &entry->owner->rows[entry->index];
}

}  // namespace

PLDAP ldap_initW(PCWSTR hostName, ULONG portNumber) {
    std::string host;
    ULONG port = portNumber;
    if (hostName == nullptr || !ParseHost(WideFrom(hostName), port, host)) {
        t_lastError = LDAP_PARAM_ERROR;
        return nullptr;
    }
    auto* ld = new (std::nothrow) LDAP;
    if (ld == nullptr) {
        t_lastError = LDAP_NO_MEMORY;
        return nullptr;
    }
    ld->url = "ldap://" + host + ":" + std::to_string(port);
    t_lastError = LDAP_SUCCESS;
    return ld;
}

ULONG LdapGetLastError() { return t_lastError; }

ULONG ldap_set_optionW(PLDAP ld, int option, const void* invalue) {
    if (ld == nullptr) return LDAP_PARAM_ERROR;
    switch (option) {
    case LDAP_OPT_PROTOCOL_VERSION:
        // Version 3 is the only one spoken.
        if (invalue == nullptr || *static_cast<const ULONG*>(invalue) != LDAP_VERSION3) return LDAP_PARAM_ERROR;
        return LDAP_SUCCESS;
    case LDAP_OPT_SIZELIMIT:
        if (invalue == nullptr) return LDAP_PARAM_ERROR;
        ld->sizeLimit = *static_cast<const ULONG*>(invalue);
        return LDAP_SUCCESS;
    case LDAP_OPT_TIMELIMIT:
        if (invalue == nullptr) return LDAP_PARAM_ERROR;
        ld->timeLimit = *static_cast<const ULONG*>(invalue);
        return LDAP_SUCCESS;
    case LDAP_OPT_REFERRALS:
        // Referrals are never chased.
        return invalue == LDAP_OPT_OFF ? LDAP_SUCCESS : LDAP_PARAM_ERROR;
    default:
        return LDAP_PARAM_ERROR;
    }
}

ULONG ldap_connect(PLDAP ld, l_timeval* timeout) {
    if (ld == nullptr) return LDAP_PARAM_ERROR;
    ld->networkTimeout = Milliseconds(timeout, 10000);
    ld->client.SetNetworkTimeout(ld->networkTimeout);
    return EnsureConnected(ld);
}

ULONG ldap_bind_sW(PLDAP ld, PCWSTR dn, PCWSTR credentials, ULONG method) {
    if (ld == nullptr) return LDAP_PARAM_ERROR;
    switch (method) {
    case LDAP_AUTH_SIMPLE: {
        ULONG code = EnsureConnected(ld);
        if (code != LDAP_SUCCESS) return code;
        std::string secret = credentials != nullptr ? NarrowPath(WideFrom(credentials)) : std::string();
        code = FromClient(ld->client.BindSimple(dn != nullptr ? NarrowPath(WideFrom(dn)) : std::string(), secret));
        std::fill(secret.begin(), secret.end(), '\0');
        return code;
    }
    case LDAP_AUTH_NEGOTIATE: {
        if (credentials != nullptr) return LDAP_AUTH_METHOD_NOT_SUPPORTED;
        ULONG code = EnsureConnected(ld);
        if (code != LDAP_SUCCESS) return code;
        return FromClient(ld->client.BindGssapi());
    }
    case LDAP_AUTH_DIGEST:
        // The current user has no stored credentials on this system.
        return credentials == nullptr ? LDAP_INVALID_CREDENTIALS : LDAP_AUTH_METHOD_NOT_SUPPORTED;
    default:
        return LDAP_AUTH_METHOD_NOT_SUPPORTED;
    }
}

ULONG ldap_search_ext_sW(PLDAP ld, PCWSTR base, ULONG scope, PCWSTR filter, PWSTR* attributes,
                         ULONG attributesOnly, void** serverControls, void** clientControls, l_timeval* timeout,
                         ULONG sizeLimit, PLDAPMessage* result) {
    if (result != nullptr) *result = nullptr;
    if (ld == nullptr || filter == nullptr || result == nullptr || scope > LDAP_SCOPE_SUBTREE ||
        attributesOnly != 0 || serverControls != nullptr || clientControls != nullptr) {
        return LDAP_PARAM_ERROR;
    }
    ULONG code = EnsureConnected(ld);
    if (code != LDAP_SUCCESS) return code;
    std::vector<std::string> names;
    for (size_t i = 0; attributes != nullptr && attributes[i] != nullptr; ++i) {
        names.push_back(NarrowPath(WideFrom(attributes[i])));
    }
    const ULONG limit = sizeLimit != 0 ? sizeLimit : ld->sizeLimit;
    const int fallback = ld->timeLimit != 0 ? static_cast<int>(ld->timeLimit) * 1000 : 10000;
    auto message = std::make_unique<LDAPMessage>();
    int client = ld->client.Search(base != nullptr ? NarrowPath(WideFrom(base)) : std::string(),
                                   static_cast<int>(scope), NarrowPath(WideFrom(filter)), names,
                                   Milliseconds(timeout, fallback), static_cast<int>(limit), message->rows);
    code = FromClient(client);
    for (size_t i = 0; i < message->rows.size(); ++i) {
        auto entry = std::make_unique<LDAPMessage>();
        entry->owner = message.get();
        entry->index = i;
        message->entries.push_back(std::move(entry));
    }
    *result = message.release();
    return code;
}

ULONG ldap_search_sW(PLDAP ld, PCWSTR base, ULONG scope, PCWSTR filter, PWSTR* attributes, ULONG attributesOnly,
                     PLDAPMessage* result) {
    return ldap_search_ext_sW(ld, base, scope, filter, attributes, attributesOnly, nullptr, nullptr, nullptr, 0,
                              result);
}

ULONG ldap_count_entries(PLDAP, PLDAPMessage result) {
    if (result == nullptr || result->owner != nullptr) return static_cast<ULONG>(-1);
    return static_cast<ULONG>(result->rows.size());
}

PLDAPMessage ldap_first_entry(PLDAP, PLDAPMessage result) {
    if (result == nullptr || result->owner != nullptr || result->entries.empty()) return nullptr;
    return result->entries.front().get();
}

PLDAPMessage ldap_next_entry(PLDAP, PLDAPMessage entry) {
    if (entry == nullptr || entry->owner == nullptr || entry->index + 1 >= entry->owner->entries.size()) {
        return nullptr;
    }
    return entry->owner->entries[entry->index + 1].get();
}

PWSTR ldap_first_attributeW(PLDAP ld, PLDAPMessage entry, BerElement** cursor) {
    if (cursor == nullptr) return nullptr;
    *cursor = nullptr;
    const LdapRow* row = RowOf(entry);
    if (row == nullptr) return nullptr;
    *cursor = new (std::nothrow) BerElement;
    if (*cursor == nullptr) return nullptr;
    return ldap_next_attributeW(ld, entry, *cursor);
}

PWSTR ldap_next_attributeW(PLDAP, PLDAPMessage entry, BerElement* cursor) {
    const LdapRow* row = RowOf(entry);
    if (row == nullptr || cursor == nullptr || cursor->next >= row->size()) return nullptr;
    return Copy(WidePath((*row)[cursor->next++].name));
}

PWSTR* ldap_get_valuesW(PLDAP, PLDAPMessage entry, PCWSTR attribute) {
    const LdapRow* row = RowOf(entry);
    if (row == nullptr || attribute == nullptr) return nullptr;
    const LdapAttribute* a = entry->names.Find(*row, FoldedCopy(WideFrom(attribute)),
                                               [](const std::string& name) { return FoldedCopy(WidePath(name)); });
    if (a == nullptr) return nullptr;
    auto* values = new (std::nothrow) PWSTR[a->values.size() + 1]();
    if (values == nullptr) return nullptr;
    for (size_t i = 0; i < a->values.size(); ++i) values[i] = Copy(WidePath(a->values[i]));
    return values;
}

ULONG ldap_count_valuesW(PWSTR* values) {
    ULONG count = 0;
    while (values != nullptr && values[count] != nullptr) ++count;
    return count;
}

ULONG ldap_value_freeW(PWSTR* values) {
    for (size_t i = 0; values != nullptr && values[i] != nullptr; ++i) delete[] values[i];
    delete[] values;
    return LDAP_SUCCESS;
}

void ldap_memfreeW(PWSTR block) { delete[] block; }

void ber_free(BerElement* cursor, int) { delete cursor; }

ULONG ldap_msgfree(PLDAPMessage result) {
    if (result != nullptr && result->owner == nullptr) delete result;
    return LDAP_SUCCESS;
}

ULONG ldap_unbind(PLDAP ld) {
    if (ld == nullptr) return LDAP_PARAM_ERROR;
    delete ld;
    return LDAP_SUCCESS;
}
