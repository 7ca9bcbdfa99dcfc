// The libldap side of LdapClient. libldap is bound on the first Initialize
// (platform/src/LazyLibrary.h).
#include "platform/src/LdapClient.h"
#include <ldap.h>
#include <sasl/sasl.h>
#include <sys/time.h>
#include <memory>
#include <mutex>
#include "platform/src/LazyLibrary.h"

#ifndef KQ_LDAP_SONAME
#define KQ_LDAP_SONAME "libldap.so.2"
#endif

namespace kqplatform {

namespace {

struct LdapEntries {
    decltype(&::ldap_initialize) initialize;
    decltype(&::ldap_set_option) set_option;
    decltype(&::ldap_connect) connect;
    decltype(&::ldap_sasl_bind_s) sasl_bind_s;
    decltype(&::ldap_sasl_interactive_bind_s) sasl_interactive_bind_s;
    decltype(&::ldap_search_ext_s) search_ext_s;
    decltype(&::ldap_msgfree) msgfree;
    decltype(&::ldap_first_entry) first_entry;
    decltype(&::ldap_next_entry) next_entry;
    decltype(&::ldap_first_attribute) first_attribute;
    decltype(&::ldap_next_attribute) next_attribute;
    decltype(&::ldap_get_values_len) get_values_len;
    decltype(&::ldap_value_free_len) value_free_len;
    decltype(&::ldap_memfree) memfree;
    decltype(&::ldap_unbind_ext_s) unbind_ext_s;
    decltype(&::ber_free) ber_free;  // of liblber, which libldap needs
};

const LdapEntries* LoadLdapOnce() {
    static LdapEntries entries;
    void* library = OpenLazyLibrary(KQ_LDAP_SONAME);
    if (library == nullptr) return nullptr;
    const bool bound = BindLazyEntry(library, "ldap_initialize", entries.initialize) &&
                       BindLazyEntry(library, "ldap_set_option", entries.set_option) &&
                       BindLazyEntry(library, "ldap_connect", entries.connect) &&
                       BindLazyEntry(library, "ldap_sasl_bind_s", entries.sasl_bind_s) &&
                       BindLazyEntry(library, "ldap_sasl_interactive_bind_s", entries.sasl_interactive_bind_s) &&
                       BindLazyEntry(library, "ldap_search_ext_s", entries.search_ext_s) &&
                       BindLazyEntry(library, "ldap_msgfree", entries.msgfree) &&
                       BindLazyEntry(library, "ldap_first_entry", entries.first_entry) &&
                       BindLazyEntry(library, "ldap_next_entry", entries.next_entry) &&
                       BindLazyEntry(library, "ldap_first_attribute", entries.first_attribute) &&
                       BindLazyEntry(library, "ldap_next_attribute", entries.next_attribute) &&
                       BindLazyEntry(library, "ldap_get_values_len", entries.get_values_len) &&
                       BindLazyEntry(library, "ldap_value_free_len", entries.value_free_len) &&
                       BindLazyEntry(library, "ldap_memfree", entries.memfree) &&
                       BindLazyEntry(library, "ldap_unbind_ext_s", entries.unbind_ext_s) &&
                       BindLazyEntry(library, "ber_free", entries.ber_free);
    if (!bound) {
        dlclose(library);
        return nullptr;
    }
    return &entries;
}

// Loaded once per process; null when libldap or an entry point is missing.
const LdapEntries* LoadLdap() {
    static std::once_flag once;
    static const LdapEntries* loaded = nullptr;
    std::call_once(once, [] { loaded = LoadLdapOnce(); });
    return loaded;
}

// Only once a client holds a handle, so after a successful LoadLdap.
const LdapEntries& Ldap() { return *LoadLdap(); }

LDAP* Ld(void* handle) { return static_cast<LDAP*>(handle); }

timeval Interval(int milliseconds) {
    if (milliseconds < 1) milliseconds = 1;
    return timeval{milliseconds / 1000, (milliseconds % 1000) * 1000};
}

// No prompts: every SASL question takes its default (or nothing).
int NoInteraction(LDAP*, unsigned, void*, void* prompts) {
    for (auto* p = static_cast<sasl_interact_t*>(prompts); p != nullptr && p->id != SASL_CB_LIST_END; ++p) {
        p->result = p->defresult != nullptr ? p->defresult : "";
        p->len = static_cast<unsigned>(std::char_traits<char>::length(static_cast<const char*>(p->result)));
    }
    return LDAP_SUCCESS;
}

}  // namespace

LdapClient::~LdapClient() { Close(); }

int LdapClient::Initialize(const std::string& url) {
    Close();
    if (LoadLdap() == nullptr) return LDAP_NOT_SUPPORTED;
    LDAP* ld = nullptr;
    int code = Ldap().initialize(&ld, url.c_str());
    if (code != LDAP_SUCCESS) return code;
    m_ld = ld;
    SetProtocolVersion(LDAP_VERSION3);
    Ldap().set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    SetNetworkTimeout(m_networkTimeout);
    return LDAP_SUCCESS;
}

void LdapClient::SetNetworkTimeout(int milliseconds) {
    m_networkTimeout = milliseconds;
    if (m_ld == nullptr) return;
    timeval network = Interval(milliseconds);
    Ldap().set_option(Ld(m_ld), LDAP_OPT_NETWORK_TIMEOUT, &network);
    timeval answer = Interval(m_answerTimeout > 0 ? m_answerTimeout : milliseconds);
    Ldap().set_option(Ld(m_ld), LDAP_OPT_TIMEOUT, &answer);
}

void LdapClient::SetAnswerTimeout(int milliseconds) {
    m_answerTimeout = milliseconds;
    SetNetworkTimeout(m_networkTimeout);
}

int LdapClient::SetProtocolVersion(int version) {
    if (m_ld == nullptr) return LDAP_PARAM_ERROR;
    return Ldap().set_option(Ld(m_ld), LDAP_OPT_PROTOCOL_VERSION, &version);
}

int LdapClient::Connect() {
    if (m_ld == nullptr) return LDAP_PARAM_ERROR;
    return Ldap().connect(Ld(m_ld));
}

int LdapClient::BindSimple(const std::string& dn, const std::string& password) {
    if (m_ld == nullptr) return LDAP_PARAM_ERROR;
    std::string secret = password;
    berval credentials{static_cast<ber_len_t>(secret.size()), secret.empty() ? nullptr : &secret[0]};
    int code = Ldap().sasl_bind_s(Ld(m_ld), dn.empty() ? nullptr : dn.c_str(), LDAP_SASL_SIMPLE, &credentials, nullptr,
                                nullptr, nullptr);
    std::fill(secret.begin(), secret.end(), '\0');
    return code;
}

int LdapClient::BindGssapi() {
    if (m_ld == nullptr) return LDAP_PARAM_ERROR;
    return Ldap().sasl_interactive_bind_s(Ld(m_ld), nullptr, "GSSAPI", nullptr, nullptr, LDAP_SASL_QUIET,
                                        NoInteraction, nullptr);
}

int LdapClient::Search(const std::string& base, int scope, const std::string& filter,
                       const std::vector<std::string>& attributes, int timeoutMilliseconds, int sizeLimit,
                       std::vector<LdapRow>& rows) {
    rows.clear();
    if (m_ld == nullptr) return LDAP_PARAM_ERROR;
    LDAP* ld = Ld(m_ld);
    std::vector<char*> names;
    for (const std::string& a : attributes) names.push_back(const_cast<char*>(a.c_str()));
    names.push_back(nullptr);
    LDAPMessage* result = nullptr;
    timeval limit = Interval(timeoutMilliseconds);
    int code = Ldap().search_ext_s(ld, base.c_str(), scope, filter.c_str(),
                                 attributes.empty() ? nullptr : names.data(), 0, nullptr, nullptr, &limit,
                                 sizeLimit > 0 ? sizeLimit : LDAP_NO_LIMIT, &result);
    std::unique_ptr<LDAPMessage, int (*)(LDAPMessage*)> owned(result, Ldap().msgfree);
    if (code != LDAP_SUCCESS && code != LDAP_SIZELIMIT_EXCEEDED) return code;
    for (LDAPMessage* entry = Ldap().first_entry(ld, result); entry != nullptr; entry = Ldap().next_entry(ld, entry)) {
        LdapRow row;
        BerElement* ber = nullptr;
        for (char* name = Ldap().first_attribute(ld, entry, &ber); name != nullptr;
             name = Ldap().next_attribute(ld, entry, ber)) {
            LdapAttribute attribute;
            attribute.name = name;
            berval** values = Ldap().get_values_len(ld, entry, name);
            for (int i = 0; values != nullptr && values[i] != nullptr; ++i) {
                attribute.values.emplace_back(values[i]->bv_val, values[i]->bv_len);
            }
            Ldap().value_free_len(values);
            Ldap().memfree(name);
            row.push_back(std::move(attribute));
        }
        if (ber != nullptr) Ldap().ber_free(ber, 0);
        rows.push_back(std::move(row));
    }
    return code;
}

void LdapClient::Close() {
    if (m_ld != nullptr) Ldap().unbind_ext_s(Ld(m_ld), nullptr, nullptr);
    m_ld = nullptr;
}

}  // namespace kqplatform
