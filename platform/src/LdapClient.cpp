// The libldap side of LdapClient.
#include "platform/src/LdapClient.h"
#include <ldap.h>
#include <sasl/sasl.h>
#include <sys/time.h>
#include <memory>

namespace kqplatform {

namespace {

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
    LDAP* ld = nullptr;
    int code = ldap_initialize(&ld, url.c_str());
    if (code != LDAP_SUCCESS) return code;
    m_ld = ld;
    SetProtocolVersion(LDAP_VERSION3);
    ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    SetNetworkTimeout(m_networkTimeout);
    return LDAP_SUCCESS;
}

void LdapClient::SetNetworkTimeout(int milliseconds) {
    m_networkTimeout = milliseconds;
    if (m_ld == nullptr) return;
    timeval network = Interval(milliseconds);
    ldap_set_option(Ld(m_ld), LDAP_OPT_NETWORK_TIMEOUT, &network);
    timeval answer = Interval(m_answerTimeout > 0 ? m_answerTimeout : milliseconds);
    ldap_set_option(Ld(m_ld), LDAP_OPT_TIMEOUT, &answer);
}

void LdapClient::SetAnswerTimeout(int milliseconds) {
    m_answerTimeout = milliseconds;
    SetNetworkTimeout(m_networkTimeout);
}

int LdapClient::SetProtocolVersion(int version) {
    if (m_ld == nullptr) return LDAP_PARAM_ERROR;
    return ldap_set_option(Ld(m_ld), LDAP_OPT_PROTOCOL_VERSION, &version);
}

int LdapClient::Connect() {
    if (m_ld == nullptr) return LDAP_PARAM_ERROR;
    return ldap_connect(Ld(m_ld));
}

int LdapClient::BindSimple(const std::string& dn, const std::string& password) {
    if (m_ld == nullptr) return LDAP_PARAM_ERROR;
    std::string secret = password;
    berval credentials{static_cast<ber_len_t>(secret.size()), secret.empty() ? nullptr : &secret[0]};
    int code = ldap_sasl_bind_s(Ld(m_ld), dn.empty() ? nullptr : dn.c_str(), LDAP_SASL_SIMPLE, &credentials, nullptr,
                                nullptr, nullptr);
    std::fill(secret.begin(), secret.end(), '\0');
    return code;
}

int LdapClient::BindGssapi() {
    if (m_ld == nullptr) return LDAP_PARAM_ERROR;
    return ldap_sasl_interactive_bind_s(Ld(m_ld), nullptr, "GSSAPI", nullptr, nullptr, LDAP_SASL_QUIET,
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
    int code = ldap_search_ext_s(ld, base.c_str(), scope, filter.c_str(),
                                 attributes.empty() ? nullptr : names.data(), 0, nullptr, nullptr, &limit,
                                 sizeLimit > 0 ? sizeLimit : LDAP_NO_LIMIT, &result);
    std::unique_ptr<LDAPMessage, int (*)(LDAPMessage*)> owned(result, ldap_msgfree);
    if (code != LDAP_SUCCESS && code != LDAP_SIZELIMIT_EXCEEDED) return code;
    for (LDAPMessage* entry = ldap_first_entry(ld, result); entry != nullptr; entry = ldap_next_entry(ld, entry)) {
        LdapRow row;
        BerElement* ber = nullptr;
        for (char* name = ldap_first_attribute(ld, entry, &ber); name != nullptr;
             name = ldap_next_attribute(ld, entry, ber)) {
            LdapAttribute attribute;
            attribute.name = name;
            berval** values = ldap_get_values_len(ld, entry, name);
            for (int i = 0; values != nullptr && values[i] != nullptr; ++i) {
                attribute.values.emplace_back(values[i]->bv_val, values[i]->bv_len);
            }
            ldap_value_free_len(values);
            ldap_memfree(name);
            row.push_back(std::move(attribute));
        }
        if (ber != nullptr) ber_free(ber, 0);
        rows.push_back(std::move(row));
    }
    return code;
}

void LdapClient::Close() {
    if (m_ld != nullptr) ldap_unbind_ext_s(Ld(m_ld), nullptr, nullptr);
    m_ld = nullptr;
}

}  // namespace kqplatform
