// The libldap side of LdapClient. libldap is bound on the first Initialize
// (platform/src/process/LazyLibrary.h).
#include "platform/src/network/LdapClient.h"
#include <ldap.h>
#include <sasl/sasl.h>
#include <signal.h>
#include <sys/time.h>
#include <chrono>
#include <memory>
#include "platform/src/process/LazyLibrary.h"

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
    decltype(&::ldap_get_option) get_option;
    decltype(&::ldap_search_ext) search_ext;
    decltype(&::ldap_result) result;
    decltype(&::ldap_parse_result) parse_result;
    decltype(&::ldap_abandon_ext) abandon_ext;
    decltype(&::ldap_msgfree) msgfree;
    decltype(&::ldap_get_dn_ber) get_dn_ber;
    decltype(&::ldap_get_attribute_ber) get_attribute_ber;
    decltype(&::ldap_unbind_ext_s) unbind_ext_s;
    // Of liblber, which libldap needs.
    decltype(&::ber_free) ber_free;
    decltype(&::ber_memfree) ber_memfree;
    decltype(&::ber_sockbuf_ctrl) ber_sockbuf_ctrl;
};

// libldap sets up its process-wide options on the first call that needs
// them, and two threads making their first handles at once both set up the
// lock that guards them. Asking for an option of the process, once, as the
// library is loaded, does it before any thread makes a handle.
bool InitializeGlobals(const LdapEntries& entries) {
    int version = 0;
    entries.get_option(nullptr, LDAP_OPT_PROTOCOL_VERSION, &version);
    return true;
}

// Loaded once per process; null when libldap or an entry point is missing.
const LdapEntries* LoadLdap() {
    return LoadLazyEntries<LdapEntries>(KQ_LDAP_SONAME, [](void* library, LdapEntries& entries) {
        return BindLazyEntry(library, "ldap_initialize", entries.initialize) &&
               BindLazyEntry(library, "ldap_set_option", entries.set_option) &&
               BindLazyEntry(library, "ldap_connect", entries.connect) &&
               BindLazyEntry(library, "ldap_sasl_bind_s", entries.sasl_bind_s) &&
               BindLazyEntry(library, "ldap_sasl_interactive_bind_s", entries.sasl_interactive_bind_s) &&
               BindLazyEntry(library, "ldap_get_option", entries.get_option) &&
               BindLazyEntry(library, "ldap_search_ext", entries.search_ext) &&
               BindLazyEntry(library, "ldap_result", entries.result) &&
               BindLazyEntry(library, "ldap_parse_result", entries.parse_result) &&
               BindLazyEntry(library, "ldap_abandon_ext", entries.abandon_ext) &&
               BindLazyEntry(library, "ldap_msgfree", entries.msgfree) &&
               BindLazyEntry(library, "ldap_get_dn_ber", entries.get_dn_ber) &&
               BindLazyEntry(library, "ldap_get_attribute_ber", entries.get_attribute_ber) &&
               BindLazyEntry(library, "ldap_unbind_ext_s", entries.unbind_ext_s) &&
               BindLazyEntry(library, "ber_free", entries.ber_free) &&
               BindLazyEntry(library, "ber_memfree", entries.ber_memfree) &&
               BindLazyEntry(library, "ber_sockbuf_ctrl", entries.ber_sockbuf_ctrl) && InitializeGlobals(entries);
    });
}

// Only once a client holds a handle, so after a successful LoadLdap.
const LdapEntries& Ldap() { return *LoadLdap(); }

LDAP* Ld(void* handle) { return static_cast<LDAP*>(handle); }

// libldap allocates what an element's length announces before reading it
// (30 84 ff ff ff ff: 4 GiB); a directory entry with its photo or
// certificates stays well below this.
constexpr ber_len_t kMaxIncomingBytes = 4 * 1024 * 1024;
// What one search keeps when the caller names no size limit, and the bytes
// of its rows whatever the limit: a peer that ignores the size limit or
// sends endless entries cannot fill the memory.
constexpr int kDefaultSizeLimit = 10000;
constexpr size_t kMaxSearchBytes = 32 * 1024 * 1024;

using SteadyClock = std::chrono::steady_clock;

// libldap writes to its socket with write(2): a directory that hung up
// would end the process with SIGPIPE. Held around every call that may write,
// it keeps the signal from this thread and discards one it raised.
class NoSigpipe {
public:
    NoSigpipe() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe, &m_saved);
    }
    ~NoSigpipe() {
        if (!m_wasPending) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            timespec none{0, 0};
            while (sigtimedwait(&pipe, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_saved, nullptr);
    }
    NoSigpipe(const NoSigpipe&) = delete;
    NoSigpipe& operator=(const NoSigpipe&) = delete;

private:
    sigset_t m_saved;
    bool m_wasPending = false;
};

// The library's code of its last failure on ld.
int LdapLastCode(LDAP* ld, int fallback) {
    int code = fallback;
    Ldap().get_option(ld, LDAP_OPT_RESULT_CODE, &code);
    return code == LDAP_SUCCESS ? fallback : code;
}

// How many attributes are read between two looks at the clock.
constexpr size_t kAttributesPerClockLook = 1024;

// The attributes of one entry, read in one pass over its bytes (a look-up
// by name would walk the entry from its start for every attribute); bytes
// grows by their size. LDAP_TIMEOUT once the deadline has passed, so an
// entry of endless attributes cannot hold the search past its limit.
int EntryRow(LDAP* ld, LDAPMessage* entry, SteadyClock::time_point deadline, size_t& bytes, LdapRow& row) {
    BerElement* ber = nullptr;
    berval dn{0, nullptr};
    int code = Ldap().get_dn_ber(ld, entry, &ber, &dn);
    for (size_t count = 0; code == LDAP_SUCCESS; ++count) {
        if (count % kAttributesPerClockLook == kAttributesPerClockLook - 1 && SteadyClock::now() >= deadline) {
            code = LDAP_TIMEOUT;
            break;
        }
        berval name{0, nullptr};
        berval* values = nullptr;
        code = Ldap().get_attribute_ber(ld, entry, ber, &name, &values);
        if (code != LDAP_SUCCESS || name.bv_val == nullptr) break;
        LdapAttribute attribute;
        attribute.name.assign(name.bv_val, name.bv_len);
        bytes += name.bv_len;
        for (size_t i = 0; values != nullptr && values[i].bv_val != nullptr; ++i) {
            attribute.values.emplace_back(values[i].bv_val, values[i].bv_len);
            bytes += values[i].bv_len;
        }
        if (values != nullptr) Ldap().ber_memfree(values);
        row.push_back(std::move(attribute));
    }
    if (ber != nullptr) Ldap().ber_free(ber, 0);
    return code;
}

timeval Interval(int milliseconds) {
    if (milliseconds < 1) milliseconds = 1;
    return timeval{milliseconds / 1000, (milliseconds % 1000) * 1000};
}

// Reads the answers of search id until its result, the deadline or a bound.
int CollectSearchAnswers(LDAP* ld, int id, SteadyClock::time_point deadline, int sizeLimit,
                         std::vector<LdapRow>& rows) {
    size_t bytes = 0;
    auto stop = [&](int reason) {
        Ldap().abandon_ext(ld, id, nullptr, nullptr);
        return reason;
    };
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
        if (left <= 0) return stop(LDAP_TIMEOUT);
        timeval wait = Interval(static_cast<int>(left));
        LDAPMessage* message = nullptr;
        const int type = Ldap().result(ld, id, LDAP_MSG_ONE, &wait, &message);
        std::unique_ptr<LDAPMessage, int (*)(LDAPMessage*)> owned(message, Ldap().msgfree);
        if (type == 0) return stop(LDAP_TIMEOUT);
        // The request stays outstanding (with its bytes) until abandoned.
        if (type < 0) return stop(LdapLastCode(ld, LDAP_SERVER_DOWN));
        if (type == LDAP_RES_SEARCH_ENTRY) {
            if (static_cast<int>(rows.size()) >= sizeLimit) return stop(LDAP_SIZELIMIT_EXCEEDED);
            rows.emplace_back();
            const int read = EntryRow(ld, message, deadline, bytes, rows.back());
            if (read != LDAP_SUCCESS) {
                rows.pop_back();
                return stop(read);
            }
            if (bytes > kMaxSearchBytes) {
                rows.pop_back();
                return stop(LDAP_SIZELIMIT_EXCEEDED);
            }
        } else if (type == LDAP_RES_SEARCH_RESULT) {
            int result = LDAP_OTHER;
            if (Ldap().parse_result(ld, message, &result, nullptr, nullptr, nullptr, nullptr, 0) != LDAP_SUCCESS)
                return stop(LdapLastCode(ld, LDAP_DECODING_ERROR));
            return result;
        } else if (type != LDAP_RES_SEARCH_REFERENCE) {
            return stop(LDAP_DECODING_ERROR);
        }
    }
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
    Sockbuf* socket = nullptr;
    ber_len_t maxIncoming = kMaxIncomingBytes;
    if (Ldap().get_option(ld, LDAP_OPT_SOCKBUF, &socket) != LDAP_OPT_SUCCESS || socket == nullptr ||
        Ldap().ber_sockbuf_ctrl(socket, LBER_SB_OPT_SET_MAX_INCOMING, &maxIncoming) != 1) {
        Close();
        return LDAP_LOCAL_ERROR;
    }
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
    NoSigpipe guard;
    return Ldap().connect(Ld(m_ld));
}

int LdapClient::BindSimple(const std::string& dn, const std::string& password) {
    if (m_ld == nullptr) return LDAP_PARAM_ERROR;
    NoSigpipe guard;
    std::string secret = password;
    berval credentials{static_cast<ber_len_t>(secret.size()), secret.empty() ? nullptr : &secret[0]};
    int code = Ldap().sasl_bind_s(Ld(m_ld), dn.empty() ? nullptr : dn.c_str(), LDAP_SASL_SIMPLE, &credentials,
                                  nullptr, nullptr, nullptr);
    std::fill(secret.begin(), secret.end(), '\0');
    return code;
}

int LdapClient::BindGssapi() {
    if (m_ld == nullptr) return LDAP_PARAM_ERROR;
    NoSigpipe guard;
    return Ldap().sasl_interactive_bind_s(Ld(m_ld), nullptr, "GSSAPI", nullptr, nullptr, LDAP_SASL_QUIET,
                                          NoInteraction, nullptr);
}

int LdapClient::Search(const std::string& base, int scope, const std::string& filter,
                       const std::vector<std::string>& attributes, int timeoutMilliseconds, int sizeLimit,
                       std::vector<LdapRow>& rows) {
    rows.clear();
    if (m_ld == nullptr) return LDAP_PARAM_ERROR;
    NoSigpipe guard;
    LDAP* ld = Ld(m_ld);
    std::vector<char*> names;
    for (const std::string& a : attributes) names.push_back(const_cast<char*>(a.c_str()));
    names.push_back(nullptr);
    if (sizeLimit <= 0) sizeLimit = kDefaultSizeLimit;
    // The server is told the limits; the client holds to them whatever it does.
    timeval limit = Interval(timeoutMilliseconds);
    int id = 0;
    int code = Ldap().search_ext(ld, base.c_str(), scope, filter.c_str(),
                                 attributes.empty() ? nullptr : names.data(), 0, nullptr, nullptr, &limit, sizeLimit,
                                 &id);
    if (code != LDAP_SUCCESS) return code;
    const SteadyClock::time_point deadline =
        SteadyClock::now() + std::chrono::milliseconds(timeoutMilliseconds < 1 ? 1 : timeoutMilliseconds);
    code = CollectSearchAnswers(ld, id, deadline, sizeLimit, rows);
    // Only a complete answer or the size limit's part of one are kept.
    if (code != LDAP_SUCCESS && code != LDAP_SIZELIMIT_EXCEEDED) rows.clear();
    return code;
}

void LdapClient::Close() {
    NoSigpipe guard;
    if (m_ld != nullptr) Ldap().unbind_ext_s(Ld(m_ld), nullptr, nullptr);
    m_ld = nullptr;
}

}  // namespace kqplatform
