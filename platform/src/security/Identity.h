#pragma once
// Identity records stand for access tokens: who the process, or a thread
// that impersonates, acts as. The registry, the token calls and the account
// look-ups decide from the calling thread's effective identity.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "platform/src/process/HandleTable.h"
#include "platform/security/WinSecurity.h"

namespace kqplatform {

struct IdentityGroup {
    std::u16string sid;
    DWORD attributes = 0;  // SE_GROUP_*
};

struct Identity {
    std::u16string name;
    std::u16string domain;
    std::u16string sid;
    // The token's groups besides its user, in the order GetTokenInformation
    // reports them.
    std::vector<IdentityGroup> groups;
    bool admin = false;
    bool localSystem = false;
    // The registry hive HKEY_CURRENT_USER stands for: kDefaultUserHive for the
    // local system account, the user's SID text otherwise.
    std::string hive;
    // A process whose KQ_IDENTITY could not be read has no identity: it has
    // no name, SID, groups or rights, and the calls that act as it fail
    // with ERROR_ACCESS_DENIED.
    bool refused = false;
};

// The record of a user of the machine, created in the machine store on first
// use; admin or the stored flag makes it an administrator. The name "SYSTEM"
// (domain empty or "NT AUTHORITY") is the local system account. Throws
// RegistryError.
std::shared_ptr<const Identity> UserIdentity(const std::u16string& name, const std::u16string& domain, bool admin);
// Whether the identity's user or one of its enabled groups is sid.
bool IsMemberOf(const Identity& identity, const std::u16string& sid);

// A privilege held by a token, with its SE_PRIVILEGE_* attributes.
struct PrivilegeState {
    DWORD luid = 0;
    DWORD attributes = 0;
};

// The privileges a token of the identity starts with.
std::vector<PrivilegeState> DefaultPrivileges(const Identity& identity);

// An access token. Handles share the token; duplicates are new tokens. The
// identity is fixed, the privileges' state changes (under the token's lock).
class Token {
public:
    Token(std::shared_ptr<const Identity> identity, TOKEN_TYPE type, SECURITY_IMPERSONATION_LEVEL level);
    // A duplicate: same identity and privilege state, the type and level given.
    Token(const Token& source, TOKEN_TYPE type, SECURITY_IMPERSONATION_LEVEL level);

    const std::shared_ptr<const Identity>& Who() const { return m_identity; }
    TOKEN_TYPE Type() const { return m_type; }
    SECURITY_IMPERSONATION_LEVEL Level() const { return m_level; }

    std::vector<PrivilegeState> Privileges() const;
    // Runs change on the privileges under the token's lock; they are kept
    // only when it answers true.
    bool ChangePrivileges(const std::function<bool(std::vector<PrivilegeState>&)>& change);

private:
    std::shared_ptr<const Identity> m_identity;
    TOKEN_TYPE m_type;
    SECURITY_IMPERSONATION_LEVEL m_level;
    mutable std::mutex m_lock;
    std::vector<PrivilegeState> m_privileges;
};

// What a token HANDLE refers to: the token and the access it was opened with.
class TokenHandle : public KernelObject {
public:
    TokenHandle(std::shared_ptr<Token> token, ACCESS_MASK access) : token(std::move(token)), access(access) {}
    const std::shared_ptr<Token> token;
    const ACCESS_MASK access;
};

// The token behind a handle that allows every right in needed; otherwise
// null, with ERROR_INVALID_HANDLE or ERROR_ACCESS_DENIED as last error.
std::shared_ptr<Token> TokenFromHandle(HANDLE handle, ACCESS_MASK needed);

// The process's identity and its primary token, made on first use from
// KQ_IDENTITY or the Linux user; a refused one when KQ_IDENTITY is set but
// malformed.
std::shared_ptr<const Identity> ProcessIdentity();
std::shared_ptr<Token> ProcessToken();
// Replaces them; null goes back to what the environment gives.
void SetProcessIdentity(std::shared_ptr<const Identity> identity);
// What applies the machine seed, which names the users and which of them are
// administrators, before the process identity is read from the accounts;
// installed by the spooler, whose store holds the seed, when the library
// loads. It reports nothing: the spooler's calls report a store that cannot
// be opened.
void SetMachineSeeding(void (*seed)());

// A thread's impersonation token, or null when it does not impersonate.
std::shared_ptr<Token> ThreadToken(DWORD threadId);
// Puts token on the thread (null: reverts it to the process identity).
void SetThreadTokenOf(DWORD threadId, std::shared_ptr<Token> token);
// The calling thread's impersonated identity, else the process's.
std::shared_ptr<const Identity> EffectiveIdentity();

}  // namespace kqplatform
