// Identity records, the process identity and the threads' impersonation.
#include "platform/src/security/Identity.h"

#include <pwd.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include "platform/src/security/IdentityAccounts.h"
#include "platform/src/security/IdentitySid.h"
#include "platform/src/registry/RegistryStore.h"
#include "platform/src/registry/RegistryTree.h"
#include "platform/system/WinError.h"
#include "platform/system/WinString.h"

namespace kqplatform {
namespace {

constexpr DWORD kGroupOn = SE_GROUP_MANDATORY | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED;

bool SameFolded(const std::u16string& a, const std::u16string& b) {
    return regtree::FoldedBytes(a) == regtree::FoldedBytes(b);
}

bool NamesLocalSystem(const std::u16string& name, const std::u16string& domain) {
    return SameFolded(name, u"SYSTEM") && (domain.empty() || SameFolded(domain, u"NT AUTHORITY"));
}

std::shared_ptr<const Identity> LocalSystemIdentity() {
    auto identity = std::make_shared<Identity>();
    identity->name = u"SYSTEM";
    identity->domain = u"NT AUTHORITY";
    identity->sid = kLocalSystemSid;
    identity->admin = true;
    identity->localSystem = true;
    identity->hive = kDefaultUserHive;
    identity->groups = {{kAdministratorsSid, kGroupOn | SE_GROUP_OWNER},
                        {u"S-1-1-0", kGroupOn},
                        {u"S-1-5-11", kGroupOn}};
    return identity;
}

std::u16string FromUtf8(const char* text) {
    int needed = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (needed <= 0) return {};
    std::u16string out(static_cast<size_t>(needed), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), needed);
    out.resize(static_cast<size_t>(needed - 1));
    return out;
}

// KQ_IDENTITY: "[DOMAIN\]name[,admin]". False for anything else.
bool ParseIdentitySetting(const std::u16string& text, std::u16string& domain, std::u16string& name, bool& admin) {
    std::u16string account = text.substr(0, text.find(u','));
    admin = false;
    for (size_t comma = text.find(u','); comma != std::u16string::npos;) {
        size_t next = text.find(u',', comma + 1);
        std::u16string flag = text.substr(comma + 1, next == std::u16string::npos ? next : next - comma - 1);
        if (!SameFolded(flag, u"admin")) return false;
        admin = true;
        comma = next;
    }
    size_t slash = account.find(u'\\');
    domain = slash == std::u16string::npos ? u"" : account.substr(0, slash);
    name = slash == std::u16string::npos ? account : account.substr(slash + 1);
    if (slash != std::u16string::npos && !IsValidAccountName(domain)) return false;
    return IsValidAccountName(name);
}

std::u16string LinuxUserName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    std::u16string name;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        name = FromUtf8(found->pw_name);
    }
    if (name.empty()) name = Utf16FromAscii("user" + std::to_string(geteuid()));
    // Characters an account name cannot hold become '_'.
    for (WCHAR& c : name) {
        if (!IsValidAccountName(std::u16string(1, c))) c = u'_';
    }
    return name;
}

// An identity that does not depend on the machine store, for when the store
// cannot be used: the process still has a name.
std::shared_ptr<const Identity> DetachedIdentity(const std::u16string& name, bool admin) {
    auto identity = std::make_shared<Identity>();
    identity->name = name;
    identity->domain = LocalDomainName();
    identity->sid = u"S-1-5-21-0-0-0-1000";
    identity->admin = admin;
    identity->hive = AsciiFromUtf16(identity->sid);
    identity->groups = {{u"S-1-1-0", kGroupOn}, {u"S-1-5-32-545", kGroupOn}, {u"S-1-5-11", kGroupOn}};
    if (admin) identity->groups.insert(identity->groups.begin(), {kAdministratorsSid, kGroupOn | SE_GROUP_OWNER});
    return identity;
}

// Stands for a process whose identity setting was refused: nobody, with no
// rights anywhere.
std::shared_ptr<const Identity> RefusedIdentity() {
    auto identity = std::make_shared<Identity>();
    identity->refused = true;
    return identity;
}

std::shared_ptr<const Identity> EnvironmentIdentity() {
    std::u16string domain;
    std::u16string name;
    bool admin = false;
    const char* setting = std::getenv("KQ_IDENTITY");
    if (setting != nullptr && *setting == '\0') {
        // Set but empty: a name meant and lost, never the Linux user.
        std::fprintf(stderr, "kqplatform: KQ_IDENTITY is set but empty; the process has no identity and every call "
                             "that acts as it is refused (ERROR_ACCESS_DENIED)\n");
        return RefusedIdentity();
    }
    if (setting != nullptr) {
        if (!ParseIdentitySetting(FromUtf8(setting), domain, name, admin)) {
            // Never another user in its place: a typo must not run as root.
            std::fprintf(stderr,
                         "kqplatform: KQ_IDENTITY \"%s\" is not [DOMAIN\\]name[,admin]; the process has no "
                         "identity and every call that acts as it is refused (ERROR_ACCESS_DENIED)\n",
                         setting);
            return RefusedIdentity();
        }
    }
    if (name.empty()) {
        domain.clear();
        name = LinuxUserName();
        admin = geteuid() == 0;
    }
    try {
        return UserIdentity(name, domain, admin);
    } catch (const RegistryError& error) {
        // The cause in words where there are some; the process then acts as
        // a user without an account in the store.
        switch (error.Code()) {
        case ERROR_REGISTRY_CORRUPT:
            // Nobody rather than a user without an account: nothing the
            // process does may pass for done.
            std::fprintf(stderr,
                         "kqplatform: the machine store %s is damaged (not a whole database); the process has no "
                         "identity and every call that acts as it is refused (ERROR_ACCESS_DENIED)\n",
                         error.File().empty() ? "file" : error.File().c_str());
            return RefusedIdentity();
        case ERROR_WRITE_PROTECT:
            std::fprintf(stderr, "kqplatform: the machine store is read-only, so it holds no user account for the "
                                 "process\n");
            break;
        case ERROR_DISK_FULL:
            std::fprintf(stderr, "kqplatform: the disk of the machine store is full, so it holds no user account for "
                                 "the process\n");
            break;
        default:
            std::fprintf(stderr, "kqplatform: the machine store has no user account for the process (error %ld)\n",
                         static_cast<long>(error.Code()));
            break;
        }
        return DetachedIdentity(name, admin);
    }
}

struct ProcessState {
    std::mutex lock;
    std::shared_ptr<const Identity> identity;
    std::shared_ptr<Token> token;
};

ProcessState& Process() {
    static ProcessState* state = new ProcessState;
    return *state;
}

struct ThreadTokens {
    std::mutex lock;
    std::unordered_map<DWORD, std::shared_ptr<Token>> byThread;
};

ThreadTokens& Threads() {
    static ThreadTokens* tokens = new ThreadTokens;
    return *tokens;
}

void DropThreadToken(DWORD threadId) {
    ThreadTokens& tokens = Threads();
    std::lock_guard<std::mutex> guard(tokens.lock);
    tokens.byThread.erase(threadId);
}

// Thread ids are reused once a thread has ended, so its token must go with
// it: the detach hook covers threads the layer knows, this sentinel the
// threads that set their own token.
struct ThreadSentinel {
    DWORD threadId = 0;
    ~ThreadSentinel() {
        if (threadId != 0) DropThreadToken(threadId);
    }
};
thread_local ThreadSentinel t_sentinel;

void OnThreadDetach(void*) { DropThreadToken(GetCurrentThreadId()); }

}  // namespace

std::shared_ptr<const Identity> UserIdentity(const std::u16string& name, const std::u16string& domain, bool admin) {
    if (NamesLocalSystem(name, domain)) return LocalSystemIdentity();
    Account user = EnsureUser(name, domain, admin, false, {});
    auto identity = std::make_shared<Identity>();
    identity->name = user.name;
    identity->domain = user.domain;
    identity->sid = user.sid;
    identity->admin = user.admin || admin;
    identity->hive = AsciiFromUtf16(user.sid);
    if (identity->admin) identity->groups.push_back({kAdministratorsSid, kGroupOn | SE_GROUP_OWNER});
    identity->groups.push_back({u"S-1-1-0", kGroupOn});
    identity->groups.push_back({u"S-1-5-32-545", kGroupOn});
    identity->groups.push_back({u"S-1-5-11", kGroupOn});
    for (const Account& group : GroupsOf(user.sid)) identity->groups.push_back({group.sid, kGroupOn});
    return identity;
}

bool IsMemberOf(const Identity& identity, const std::u16string& sid) {
    if (identity.sid == sid) return true;
    for (const IdentityGroup& group : identity.groups) {
        if (group.sid == sid && (group.attributes & SE_GROUP_ENABLED) != 0) return true;
    }
    return false;
}

Token::Token(std::shared_ptr<const Identity> identity, TOKEN_TYPE type, SECURITY_IMPERSONATION_LEVEL level)
    : m_identity(std::move(identity)), m_type(type), m_level(level), m_privileges(DefaultPrivileges(*m_identity)) {}

Token::Token(const Token& source, TOKEN_TYPE type, SECURITY_IMPERSONATION_LEVEL level)
    : m_identity(source.m_identity), m_type(type), m_level(level), m_privileges(source.Privileges()) {}

std::vector<PrivilegeState> Token::Privileges() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_privileges;
}

bool Token::ChangePrivileges(const std::function<bool(std::vector<PrivilegeState>&)>& change) {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<PrivilegeState> privileges = m_privileges;
    if (!change(privileges)) return false;
    m_privileges = std::move(privileges);
    return true;
}

namespace {

// The machine seed names the users and which of them are administrators:
// it is applied before the process identity is read from the accounts, so a
// fresh root gives the same rights as a seeded one. Outside the identity's
// lock, since seeding may ask for the identity.
std::atomic<void (*)()> g_machineSeeding{nullptr};

void SeedMachineFirst() {
    if (void (*seed)() = g_machineSeeding.load()) seed();
}

}  // namespace

void SetMachineSeeding(void (*seed)()) {
    g_machineSeeding.store(seed);
}

std::shared_ptr<const Identity> ProcessIdentity() {
    ProcessState& state = Process();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.identity) return state.identity;
    }
    SeedMachineFirst();
    // Made outside the identity's lock: it writes the account into the
    // machine hive, whose lock a seeding thread holds while it asks for the
    // identity. A thread that lost the race drops its copy.
    std::shared_ptr<const Identity> made = EnvironmentIdentity();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.identity) {
        state.identity = std::move(made);
        state.token = std::make_shared<Token>(state.identity, TokenPrimary, SecurityAnonymous);
    }
    return state.identity;
}

std::shared_ptr<Token> ProcessToken() {
    ProcessIdentity();
    ProcessState& state = Process();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.token;
}

void SetProcessIdentity(std::shared_ptr<const Identity> identity) {
    if (!identity) {
        SeedMachineFirst();
        identity = EnvironmentIdentity();  // outside the lock, as in ProcessIdentity
    }
    ProcessState& state = Process();
    std::lock_guard<std::mutex> guard(state.lock);
    state.identity = std::move(identity);
    state.token = std::make_shared<Token>(state.identity, TokenPrimary, SecurityAnonymous);
}

std::shared_ptr<Token> ThreadToken(DWORD threadId) {
    ThreadTokens& tokens = Threads();
    std::lock_guard<std::mutex> guard(tokens.lock);
    auto found = tokens.byThread.find(threadId);
    return found == tokens.byThread.end() ? nullptr : found->second;
}

void SetThreadTokenOf(DWORD threadId, std::shared_ptr<Token> token) {
    static std::once_flag registered;
    std::call_once(registered, [] { PlatformRegisterThreadDetach(OnThreadDetach, nullptr); });
    DWORD self = GetCurrentThreadId();
    if (threadId == self && token) t_sentinel.threadId = self;
    ThreadTokens& tokens = Threads();
    std::lock_guard<std::mutex> guard(tokens.lock);
    if (token) {
        tokens.byThread[threadId] = std::move(token);
    } else {
        tokens.byThread.erase(threadId);
    }
}

std::shared_ptr<const Identity> EffectiveIdentity() {
    if (std::shared_ptr<Token> token = ThreadToken(GetCurrentThreadId())) return token->Who();
    return ProcessIdentity();
}

}  // namespace kqplatform

using kqplatform::RegistryError;

std::u16string PlatformAddUser(LPCWSTR name, LPCWSTR domain, BOOL admin, const std::vector<std::u16string>& groups) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    try {
        return kqplatform::EnsureUser(name, domain ? domain : u"", admin != FALSE, true, groups).sid;
    } catch (const RegistryError& error) {
        SetLastError(static_cast<DWORD>(error.Code()));
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return {};
}

BOOL PlatformSetProcessIdentity(LPCWSTR name, LPCWSTR domain, BOOL admin) {
    try {
        kqplatform::SetProcessIdentity(name ? kqplatform::UserIdentity(name, domain ? domain : u"", admin != FALSE)
                                            : nullptr);
        return TRUE;
    } catch (const RegistryError& error) {
        SetLastError(static_cast<DWORD>(error.Code()));
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return FALSE;
}

BOOL PlatformLogonUser(LPCWSTR name, LPCWSTR domain, PHANDLE token) {
    if (name == nullptr || token == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    try {
        auto identity = kqplatform::UserIdentity(name, domain ? domain : u"", false);
        auto primary = std::make_shared<kqplatform::Token>(std::move(identity), TokenPrimary, SecurityAnonymous);
        *token = kqplatform::RegisterHandle(std::make_shared<kqplatform::TokenHandle>(primary, TOKEN_ALL_ACCESS));
        return TRUE;
    } catch (const RegistryError& error) {
        SetLastError(static_cast<DWORD>(error.Code()));
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return FALSE;
}
