#include "platform/src/security/IdentityAccounts.h"

#include <unistd.h>
#include <cstdio>
#include <random>
#include <string_view>
#include "platform/src/security/IdentitySid.h"
#include "platform/src/registry/RegistryStore.h"
#include "platform/src/registry/RegistryTree.h"
#include "platform/system/WinError.h"

namespace kqplatform {

const char* const kAccountsSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    sid TEXT PRIMARY KEY,
    name BLOB NOT NULL,
    domain BLOB NOT NULL,
    namefold BLOB NOT NULL,
    domainfold BLOB NOT NULL,
    kind INTEGER NOT NULL,
    admin INTEGER NOT NULL,
    UNIQUE(domainfold, namefold));
CREATE TABLE IF NOT EXISTS members(
    account TEXT NOT NULL REFERENCES accounts(sid) ON DELETE CASCADE,
    grp TEXT NOT NULL,
    PRIMARY KEY(account, grp));
)sql";

const char16_t* const kAdministratorsSid = u"S-1-5-32-544";
const char16_t* const kLocalSystemSid = u"S-1-5-18";

namespace {

// Every user's first RID, as Windows numbers its local accounts.
constexpr std::int64_t kFirstRid = 1000;

struct BuiltIn {
    const char16_t* sid;
    const char16_t* name;
    const char16_t* domain;
    SID_NAME_USE use;
};

const BuiltIn kBuiltIns[] = {
    {u"S-1-1-0", u"Everyone", u"", SidTypeWellKnownGroup},
    {u"S-1-5-11", u"Authenticated Users", u"NT AUTHORITY", SidTypeWellKnownGroup},
    {u"S-1-5-18", u"SYSTEM", u"NT AUTHORITY", SidTypeWellKnownGroup},
    {u"S-1-5-32-544", u"Administrators", u"BUILTIN", SidTypeAlias},
    {u"S-1-5-32-545", u"Users", u"BUILTIN", SidTypeAlias},
    {u"S-1-5-32-546", u"Guests", u"BUILTIN", SidTypeAlias},
};

Account FromBuiltIn(const BuiltIn& entry) {
    Account account;
    account.sid = entry.sid;
    account.name = entry.name;
    account.domain = entry.domain;
    account.use = entry.use;
    return account;
}

bool SameFolded(const std::u16string& a, const std::u16string& b) {
    return regtree::FoldedBytes(a) == regtree::FoldedBytes(b);
}

void SplitQualified(const std::u16string& qualified, std::u16string& domain, std::u16string& name) {
    size_t slash = qualified.find(u'\\');
    if (slash == std::u16string::npos) {
        domain.clear();
        name = qualified;
    } else {
        domain = qualified.substr(0, slash);
        name = qualified.substr(slash + 1);
    }
}

std::optional<Account> FindBuiltIn(const std::u16string& domain, bool anyDomain, const std::u16string& name) {
    for (const BuiltIn& entry : kBuiltIns) {
        if (SameFolded(name, entry.name) && (anyDomain || SameFolded(domain, entry.domain))) {
            return FromBuiltIn(entry);
        }
    }
    return std::nullopt;
}

Account ReadAccount(const SqlStatement& row) {
    Account account;
    account.sid = Utf16FromAscii(row.Text(0));
    account.name = regtree::NameFromBytes(row.Blob(1));
    account.domain = regtree::NameFromBytes(row.Blob(2));
    account.use = static_cast<SID_NAME_USE>(row.Int(3));
    account.admin = row.Int(4) != 0;
    return account;
}

std::optional<Account> QueryByName(SqlConnection& db, const std::u16string& domain, bool anyDomain,
                                   const std::u16string& name) {
    if (std::optional<Account> builtIn = FindBuiltIn(domain, anyDomain, name)) return builtIn;
    SqlStatement query(db,
                       "SELECT sid, name, domain, kind, admin FROM accounts "
                       "WHERE namefold = ?1 AND (?2 OR domainfold = ?3) "
                       "ORDER BY domainfold = ?4 DESC, sid LIMIT 1");
    query.BindBlob(1, regtree::FoldedBytes(name))
        .Bind(2, anyDomain ? 1 : 0)
        .BindBlob(3, regtree::FoldedBytes(domain))
        .BindBlob(4, regtree::FoldedBytes(LocalDomainName()));
    if (!query.Step()) return std::nullopt;
    return ReadAccount(query);
}

std::optional<Account> QueryBySid(SqlConnection& db, const std::u16string& sid) {
    for (const BuiltIn& entry : kBuiltIns) {
        if (sid == entry.sid) return FromBuiltIn(entry);
    }
    SqlStatement query(db, "SELECT sid, name, domain, kind, admin FROM accounts WHERE sid = ?1");
    query.BindText(1, AsciiFromUtf16(sid));
    if (!query.Step()) return std::nullopt;
    return ReadAccount(query);
}

std::uint32_t Fnv1a(const std::string& bytes, std::uint32_t seed) {
    std::uint32_t hash = 2166136261u ^ seed;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// The machine's SID prefix, made once per machine.
std::string MachineSid(SqlConnection& db) {
    SqlStatement query(db, "SELECT value FROM meta WHERE name = 'machine_sid'");
    if (query.Step()) return query.Text(0);
    std::random_device random;
    std::string sid = "S-1-5-21";
    for (int i = 0; i < 3; ++i) sid += "-" + std::to_string(static_cast<std::uint32_t>(random()));
    SqlStatement store(db, "INSERT INTO meta(name, value) VALUES('machine_sid', ?1)");
    store.BindText(1, sid);
    store.Run();
    return sid;
}

// Another domain's SID prefix: derived from the machine's and the domain's
// name, so that it is stable without a table of domains.
std::string DomainSid(SqlConnection& db, const std::u16string& domain) {
    std::string machine = MachineSid(db);
    if (SameFolded(domain, LocalDomainName())) return machine;
    std::string key = machine + '\\' + regtree::FoldedBytes(domain);
    std::string sid = "S-1-5-21";
    for (std::uint32_t seed = 1; seed <= 3; ++seed) sid += "-" + std::to_string(Fnv1a(key, seed));
    return sid;
}

std::int64_t NextRid(SqlConnection& db) {
    SqlStatement bump(db,
                      "INSERT INTO meta(name, value) VALUES('next_rid', ?1) "
                      "ON CONFLICT(name) DO UPDATE SET value = value + 1 RETURNING value");
    bump.Bind(1, kFirstRid);
    bump.Step();
    return bump.Int(0);
}

Account AddAccount(SqlConnection& db, const std::u16string& name, const std::u16string& domain, SID_NAME_USE use,
                   bool admin) {
    Account account;
    account.name = name;
    account.domain = domain;
    account.use = use;
    account.admin = admin;
    account.sid = Utf16FromAscii(DomainSid(db, domain) + "-" + std::to_string(NextRid(db)));
    SqlStatement insert(db,
                        "INSERT INTO accounts(sid, name, domain, namefold, domainfold, kind, admin) "
                        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.BindText(1, AsciiFromUtf16(account.sid))
        .BindBlob(2, regtree::NameBytes(name))
        .BindBlob(3, regtree::NameBytes(domain))
        .BindBlob(4, regtree::FoldedBytes(name))
        .BindBlob(5, regtree::FoldedBytes(domain))
        .Bind(6, static_cast<std::int64_t>(use))
        .Bind(7, admin ? 1 : 0);
    insert.Run();
    return account;
}

bool IsGroup(SID_NAME_USE use) { return use == SidTypeGroup || use == SidTypeAlias || use == SidTypeWellKnownGroup; }

}  // namespace

const std::u16string& LocalDomainName() {
    static const std::u16string* name = [] {
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') std::snprintf(host, sizeof host, "localhost");
        std::u16string out;
        for (const char* p = host; *p != '\0' && *p != '.' && out.size() < 15; ++p) {
            char c = *p;
            out.push_back(static_cast<WCHAR>(c >= 'a' && c <= 'z' ? c - 0x20 : c));
        }
        return new std::u16string(out);
    }();
    return *name;
}

bool IsValidAccountName(const std::u16string& name) {
    if (name.empty() || name.size() > 256) return false;
    for (WCHAR c : name) {
        if (c < 0x20 || std::u16string_view(u"\"/\\[]:;|=,+*?<>").find(c) != std::u16string_view::npos) return false;
    }
    return true;
}

std::optional<Account> FindAccountByName(const std::u16string& qualified) {
    std::u16string domain;
    std::u16string name;
    SplitQualified(qualified, domain, name);
    bool anyDomain = qualified.find(u'\\') == std::u16string::npos;
    return RegistryStore::Current()->Machine()->Read(
        [&](SqlConnection& db) { return QueryByName(db, domain, anyDomain, name); });
}

std::optional<Account> FindAccountBySid(const std::u16string& sid) {
    return RegistryStore::Current()->Machine()->Read([&](SqlConnection& db) { return QueryBySid(db, sid); });
}

Account EnsureUser(const std::u16string& name, const std::u16string& domainGiven, bool admin, bool setAdmin,
                   const std::vector<std::u16string>& groups) {
    std::u16string domain = domainGiven.empty() ? LocalDomainName() : domainGiven;
    if (!IsValidAccountName(name) || !IsValidAccountName(domain)) throw RegistryError(ERROR_INVALID_PARAMETER);
    return RegistryStore::Current()->Machine()->Write([&](SqlConnection& db) {
        std::optional<Account> existing = QueryByName(db, domain, false, name);
        if (!existing) existing = FindBuiltIn(u"", true, name);
        Account user;
        if (existing) {
            if (existing->use != SidTypeUser) throw RegistryError(ERROR_INVALID_PARAMETER);
            user = *existing;
        } else {
            user = AddAccount(db, name, domain, SidTypeUser, setAdmin && admin);
        }
        bool joinsAdministrators = false;
        for (const std::u16string& qualified : groups) {
            std::u16string groupDomain;
            std::u16string groupName;
            SplitQualified(qualified, groupDomain, groupName);
            bool anyDomain = qualified.find(u'\\') == std::u16string::npos;
            std::optional<Account> group = QueryByName(db, groupDomain, anyDomain, groupName);
            if (!group) {
                if (groupDomain.empty()) groupDomain = LocalDomainName();
                if (!IsValidAccountName(groupName) || !IsValidAccountName(groupDomain)) {
                    throw RegistryError(ERROR_INVALID_PARAMETER);
                }
                SID_NAME_USE use = SameFolded(groupDomain, LocalDomainName()) ? SidTypeAlias : SidTypeGroup;
                group = AddAccount(db, groupName, groupDomain, use, false);
            }
            if (!IsGroup(group->use)) throw RegistryError(ERROR_INVALID_PARAMETER);
            if (group->sid == kAdministratorsSid) {
                joinsAdministrators = true;
                continue;
            }
            SqlStatement join(db, "INSERT OR IGNORE INTO members(account, grp) VALUES(?1, ?2)");
            join.BindText(1, AsciiFromUtf16(user.sid)).BindText(2, AsciiFromUtf16(group->sid));
            join.Run();
        }
        bool newAdmin = joinsAdministrators || (setAdmin ? admin : user.admin);
        if (newAdmin != user.admin) {
            SqlStatement update(db, "UPDATE accounts SET admin = ?2 WHERE sid = ?1");
            update.BindText(1, AsciiFromUtf16(user.sid)).Bind(2, newAdmin ? 1 : 0);
            update.Run();
            user.admin = newAdmin;
        }
        return user;
    });
}

std::vector<Account> GroupsOf(const std::u16string& userSid) {
    return RegistryStore::Current()->Machine()->Read([&](SqlConnection& db) {
        std::vector<std::u16string> sids;
        {
            SqlStatement query(db, "SELECT grp FROM members WHERE account = ?1 ORDER BY grp");
            query.BindText(1, AsciiFromUtf16(userSid));
            while (query.Step()) sids.push_back(Utf16FromAscii(query.Text(0)));
        }
        std::vector<Account> groups;
        for (const std::u16string& sid : sids) {
            if (std::optional<Account> group = QueryBySid(db, sid)) groups.push_back(*group);
        }
        return groups;
    });
}

std::vector<std::u16string> UserSids() {
    return RegistryStore::Current()->Machine()->Read([](SqlConnection& db) {
        SqlStatement query(db, "SELECT sid FROM accounts WHERE kind = ?1 ORDER BY sid");
        query.Bind(1, static_cast<std::int64_t>(SidTypeUser));
        std::vector<std::u16string> sids;
        while (query.Step()) sids.push_back(Utf16FromAscii(query.Text(0)));
        return sids;
    });
}

}  // namespace kqplatform
