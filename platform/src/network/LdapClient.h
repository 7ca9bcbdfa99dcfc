#pragma once
// One connection on OpenLDAP's client library, shared by the directory
// client ("ActiveDS.dll") and the LDAP calls ("wldap32.dll"). Codes are the
// library's own (negative for client-side failures); no libldap header is
// needed to use it.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace kqplatform {

struct LdapAttribute {
    std::string name;
    std::vector<std::string> values;
};
using LdapRow = std::vector<LdapAttribute>;

// The first attribute of each name in one row, by the key that the caller's
// fold makes of a name (its case-insensitive comparison). Made on the first
// look-up, so looking every attribute of an entry up by name stays linear
// in the entry's size.
template <class Key>
class LdapRowIndex {
public:
    template <class Fold>
    const LdapAttribute* Find(const LdapRow& row, const Key& key, Fold fold) {
        if (!m_built) {
            m_first.reserve(row.size());
            for (size_t i = 0; i < row.size(); ++i) m_first.emplace(fold(row[i].name), i);
            m_built = true;
        }
        auto found = m_first.find(key);
        return found == m_first.end() || found->second >= row.size() ? nullptr : &row[found->second];
    }

private:
    std::unordered_map<Key, size_t> m_first;
    bool m_built = false;
};

class LdapClient {
public:
    LdapClient() = default;
    ~LdapClient();
    LdapClient(const LdapClient&) = delete;
    LdapClient& operator=(const LdapClient&) = delete;

    // "ldap://host:port"; protocol version 3, no referrals, the network
    // time-out below. Nothing is sent yet.
    int Initialize(const std::string& url);
    bool IsOpen() const { return m_ld != nullptr; }
    // Bounds each connect; also each wait for an answer unless
    // SetAnswerTimeout gives that its own bound.
    void SetNetworkTimeout(int milliseconds);
    void SetAnswerTimeout(int milliseconds);
    int SetProtocolVersion(int version);
    // Opens the connection now (bounded by the network time-out).
    int Connect();
    int BindSimple(const std::string& dn, const std::string& password);
    // SASL GSSAPI with the process's Kerberos credentials.
    int BindGssapi();
    // scope: 0 base, 1 one level, 2 subtree. Rows are kept for code 0 and
    // for code 4 (size limit exceeded, the partial result). sizeLimit 0 is
    // the client's default bound; the client ends the search (code 4) past
    // the limit or past its bound of bytes even where the server ignores
    // them. timeoutMilliseconds bounds the whole search (code -5 past it).
    // An element announced above the bound of incoming bytes (Initialize)
    // fails the connection at once, before anything is allocated for it.
    int Search(const std::string& base, int scope, const std::string& filter,
               const std::vector<std::string>& attributes, int timeoutMilliseconds, int sizeLimit,
               std::vector<LdapRow>& rows);
    void Close();

    static constexpr int kSuccess = 0;
    static constexpr int kSizeLimitExceeded = 4;

private:
    void* m_ld = nullptr;
    int m_networkTimeout = 10000;
    int m_answerTimeout = 0;  // 0: the network time-out
};

}  // namespace kqplatform
