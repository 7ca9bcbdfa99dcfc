#pragma once
// The machine's accounts: users and groups kept in the machine store, and
// the built-in accounts every machine has (Everyone, SYSTEM, Authenticated
// Users, BUILTIN\Administrators, Users, Guests).
#include <optional>
#include <string>
#include <vector>
#include "platform/security/WinSecurity.h"

namespace kqplatform {

struct Account {
    std::u16string sid;
    std::u16string name;
    std::u16string domain;
    SID_NAME_USE use = SidTypeUser;
    bool admin = false;  // users only
};

// The accounts tables of the machine database.
extern const char* const kAccountsSchema;

extern const char16_t* const kAdministratorsSid;
extern const char16_t* const kLocalSystemSid;

// The computer's own domain: the host name, upper-cased, up to its first dot
// and at most 15 characters.
const std::u16string& LocalDomainName();

// Names as "name" or "DOMAIN\name", compared ignoring case. A bare name
// finds a built-in account first, then one of the local domain, then any.
std::optional<Account> FindAccountByName(const std::u16string& name);
std::optional<Account> FindAccountBySid(const std::u16string& sid);

// The user domain\name (empty domain: the local one), created with a new SID
// when missing. With setAdmin its administrator flag becomes admin; without,
// the flag stays as stored (a new user is no administrator): a process that
// acts as an administrator for a while leaves no right behind. Joins the groups named, creating unknown ones.
// Throws RegistryError (ERROR_INVALID_PARAMETER for a name that cannot be an
// account, or one that belongs to a group or built-in account).
Account EnsureUser(const std::u16string& name, const std::u16string& domain, bool admin, bool setAdmin,
                   const std::vector<std::u16string>& groups);
// The groups a user was made to join (not the built-in ones every user has).
std::vector<Account> GroupsOf(const std::u16string& userSid);
// The SIDs of all users, in SID text order.
std::vector<std::u16string> UserSids();

// Account names: not empty, at most 256 characters, none of "/\[]:;|=,+*?<>
// nor control characters.
bool IsValidAccountName(const std::u16string& name);

}  // namespace kqplatform
