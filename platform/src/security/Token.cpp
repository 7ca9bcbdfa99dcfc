// The token calls: opening, duplicating and querying tokens, impersonation.
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include "platform/src/security/Identity.h"
#include "platform/src/security/IdentityAccounts.h"
#include "platform/src/security/IdentitySid.h"
#include "platform/system/WinError.h"
#include "platform/process/WinProcess.h"

namespace kqplatform {
namespace {

ACCESS_MASK MapTokenAccess(ACCESS_MASK desired) {
    ACCESS_MASK mapped = desired & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL | MAXIMUM_ALLOWED);
    if (desired & GENERIC_READ) mapped |= TOKEN_READ;
    if (desired & GENERIC_WRITE) mapped |= TOKEN_WRITE;
    if (desired & GENERIC_EXECUTE) mapped |= TOKEN_EXECUTE;
    if (desired & (GENERIC_ALL | MAXIMUM_ALLOWED)) mapped |= TOKEN_ALL_ACCESS;
    return mapped;
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

HANDLE NewTokenHandle(std::shared_ptr<Token> token, ACCESS_MASK access) {
    return RegisterHandle(std::make_shared<TokenHandle>(std::move(token), access));
}

// The id of the thread a handle names; 0 (with the last error) for none.
DWORD ThreadIdOf(HANDLE thread) {
    if (thread == GetCurrentThread()) return GetCurrentThreadId();
    DWORD id = GetThreadId(thread);
    if (id == 0) SetLastError(ERROR_INVALID_HANDLE);
    return id;
}

// Lays the variable-size answers of GetTokenInformation out in the caller's
// buffer: fixed part first, SIDs after it.
class InformationWriter {
public:
    InformationWriter(BYTE* buffer, size_t fixedSize) : m_buffer(buffer), m_next(fixedSize) {}
    PSID PlaceSid(const std::u16string& text) {
        std::vector<BYTE> sid = SidFromText(text);
        BYTE* place = m_buffer + m_next;
        std::memcpy(place, sid.data(), sid.size());
        m_next += sid.size();
        return place;
    }

private:
    BYTE* m_buffer;
    size_t m_next;
};

size_t SidSize(const std::u16string& text) { return SidFromText(text).size(); }

const std::u16string& OwnerSid(const Identity& identity) {
    static const std::u16string administrators = kAdministratorsSid;
    return identity.admin ? administrators : identity.sid;
}

}  // namespace

std::shared_ptr<Token> TokenFromHandle(HANDLE handle, ACCESS_MASK needed) {
    std::shared_ptr<TokenHandle> object = LookupHandleAs<TokenHandle>(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if ((object->access & needed) != needed) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return object->token;
}

}  // namespace kqplatform

using kqplatform::Fail;
using kqplatform::Identity;
using kqplatform::Token;
using kqplatform::TokenFromHandle;

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token) {
    if (token == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    if (process != GetCurrentProcess()) {
        // Other processes' identities are not known here.
        DWORD processId = GetProcessId(process);
        if (processId == 0) return Fail(ERROR_INVALID_HANDLE);
        if (processId != GetCurrentProcessId()) return Fail(ERROR_ACCESS_DENIED);
    }
    if (kqplatform::ProcessIdentity()->refused) return Fail(ERROR_ACCESS_DENIED);
    *token = kqplatform::NewTokenHandle(kqplatform::ProcessToken(), kqplatform::MapTokenAccess(desiredAccess));
    return TRUE;
}

BOOL OpenThreadToken(HANDLE thread, DWORD desiredAccess, BOOL, PHANDLE token) {
    if (token == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    DWORD threadId = kqplatform::ThreadIdOf(thread);
    if (threadId == 0) return FALSE;
    std::shared_ptr<Token> object = kqplatform::ThreadToken(threadId);
    if (!object) return Fail(ERROR_NO_TOKEN);
    *token = kqplatform::NewTokenHandle(std::move(object), kqplatform::MapTokenAccess(desiredAccess));
    return TRUE;
}

BOOL SetThreadToken(PHANDLE thread, HANDLE token) {
    DWORD threadId = thread == nullptr ? GetCurrentThreadId() : kqplatform::ThreadIdOf(*thread);
    if (threadId == 0) return FALSE;
    if (token == nullptr) {
        kqplatform::SetThreadTokenOf(threadId, nullptr);
        return TRUE;
    }
    std::shared_ptr<Token> object = TokenFromHandle(token, TOKEN_IMPERSONATE);
    if (!object) return FALSE;
    if (object->Type() != TokenImpersonation) return Fail(ERROR_BAD_TOKEN_TYPE);
    kqplatform::SetThreadTokenOf(threadId, std::move(object));
    return TRUE;
}

BOOL ImpersonateLoggedOnUser(HANDLE token) {
    std::shared_ptr<Token> object = TokenFromHandle(token, TOKEN_QUERY);
    if (!object) return FALSE;
    if (object->Type() == TokenPrimary) {
        if (!TokenFromHandle(token, TOKEN_DUPLICATE)) return FALSE;
        object = std::make_shared<Token>(*object, TokenImpersonation, SecurityImpersonation);
    } else if (!TokenFromHandle(token, TOKEN_IMPERSONATE)) {
        return FALSE;
    }
    kqplatform::SetThreadTokenOf(GetCurrentThreadId(), std::move(object));
    return TRUE;
}

BOOL RevertToSelf() {
    kqplatform::SetThreadTokenOf(GetCurrentThreadId(), nullptr);
    return TRUE;
}

BOOL DuplicateTokenEx(HANDLE existing, DWORD desiredAccess, LPSECURITY_ATTRIBUTES, SECURITY_IMPERSONATION_LEVEL level,
                      TOKEN_TYPE type, PHANDLE duplicate) {
    if (duplicate == nullptr || level < SecurityAnonymous || level > SecurityDelegation ||
        (type != TokenPrimary && type != TokenImpersonation)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    std::shared_ptr<kqplatform::TokenHandle> handle = kqplatform::LookupHandleAs<kqplatform::TokenHandle>(existing);
    std::shared_ptr<Token> source = TokenFromHandle(existing, TOKEN_DUPLICATE);
    if (!handle || !source) return FALSE;
    // An impersonation token cannot be raised above its own level.
    if (source->Type() == TokenImpersonation && level > source->Level()) return Fail(ERROR_BAD_IMPERSONATION_LEVEL);
    ACCESS_MASK access = desiredAccess == 0 ? handle->access : kqplatform::MapTokenAccess(desiredAccess);
    auto copy = std::make_shared<Token>(*source, type, type == TokenPrimary ? SecurityAnonymous : level);
    *duplicate = kqplatform::NewTokenHandle(std::move(copy), access);
    return TRUE;
}

BOOL DuplicateToken(HANDLE existing, SECURITY_IMPERSONATION_LEVEL level, PHANDLE duplicate) {
    return DuplicateTokenEx(existing, TOKEN_IMPERSONATE | TOKEN_QUERY, nullptr, level, TokenImpersonation, duplicate);
}

namespace {

std::mutex g_sessionLock;
// Left to the end of the process, as the identities are.
std::map<std::u16string, std::uint64_t>& LogonSessions() {
    static auto* sessions = new std::map<std::u16string, std::uint64_t>();
    return *sessions;
}
std::uint64_t g_nextSession = 0x3E7 + 0x1000;

std::uint64_t NewSession() {
    g_nextSession += 0x10001;
    return g_nextSession;
}

// The logon session of an identity, made on first ask.
std::uint64_t LogonSessionOf(const std::u16string& sid) {
    std::lock_guard<std::mutex> guard(g_sessionLock);
    std::uint64_t& session = LogonSessions()[sid];
    if (session == 0) session = NewSession();
    return session;
}

}  // namespace

void PlatformRenewLogonSession(LPCWSTR sid) {
    std::u16string key = sid != nullptr ? std::u16string(sid) : kqplatform::EffectiveIdentity()->sid;
    std::lock_guard<std::mutex> guard(g_sessionLock);
    LogonSessions()[key] = NewSession();
}

BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, LPVOID information, DWORD length,
                         PDWORD returnLength) {
    if (returnLength == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::shared_ptr<Token> object = TokenFromHandle(token, TOKEN_QUERY);
    if (!object) return FALSE;
    const Identity& who = *object->Who();

    size_t needed = 0;
    switch (informationClass) {
    case TokenUser:
        needed = sizeof(TOKEN_USER) + kqplatform::SidSize(who.sid);
        break;
    case TokenGroups:
        needed = offsetof(TOKEN_GROUPS, Groups) + who.groups.size() * sizeof(SID_AND_ATTRIBUTES);
        for (const kqplatform::IdentityGroup& group : who.groups) needed += kqplatform::SidSize(group.sid);
        if (needed < sizeof(TOKEN_GROUPS)) needed = sizeof(TOKEN_GROUPS);
        break;
    case TokenPrivileges: {
        size_t count = object->Privileges().size();
        needed = offsetof(TOKEN_PRIVILEGES, Privileges) + count * sizeof(LUID_AND_ATTRIBUTES);
        if (needed < sizeof(TOKEN_PRIVILEGES)) needed = sizeof(TOKEN_PRIVILEGES);
        break;
    }
    case TokenOwner:
        needed = sizeof(TOKEN_OWNER) + kqplatform::SidSize(kqplatform::OwnerSid(who));
        break;
    case TokenImpersonationLevel:
        if (object->Type() != TokenImpersonation) return Fail(ERROR_INVALID_PARAMETER);
        needed = sizeof(DWORD);
        break;
    case TokenType:
    case TokenElevationType:
    case TokenElevation:
        needed = sizeof(DWORD);
        break;
    case TokenStatistics:
        needed = sizeof(TOKEN_STATISTICS);
        break;
    default:
        return Fail(ERROR_NOT_SUPPORTED);
    }
    *returnLength = static_cast<DWORD>(needed);
    if (information == nullptr || length < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);

    BYTE* out = static_cast<BYTE*>(information);
    switch (informationClass) {
    case TokenUser: {
        auto* user = reinterpret_cast<TOKEN_USER*>(out);
        kqplatform::InformationWriter writer(out, sizeof(TOKEN_USER));
        user->User.Sid = writer.PlaceSid(who.sid);
        user->User.Attributes = 0;
        break;
    }
    case TokenGroups: {
        auto* groups = reinterpret_cast<TOKEN_GROUPS*>(out);
        size_t fixed = offsetof(TOKEN_GROUPS, Groups) + who.groups.size() * sizeof(SID_AND_ATTRIBUTES);
        kqplatform::InformationWriter writer(out, fixed);
        groups->GroupCount = static_cast<DWORD>(who.groups.size());
        for (size_t i = 0; i < who.groups.size(); ++i) {
            groups->Groups[i].Sid = writer.PlaceSid(who.groups[i].sid);
            groups->Groups[i].Attributes = who.groups[i].attributes;
        }
        break;
    }
    case TokenPrivileges: {
        auto* privileges = reinterpret_cast<TOKEN_PRIVILEGES*>(out);
        std::vector<kqplatform::PrivilegeState> held = object->Privileges();
        // Another thread may have removed some since the size was taken;
        // never write more than was counted.
        size_t room = (needed - offsetof(TOKEN_PRIVILEGES, Privileges)) / sizeof(LUID_AND_ATTRIBUTES);
        if (held.size() > room) held.resize(room);
        privileges->PrivilegeCount = static_cast<DWORD>(held.size());
        for (size_t i = 0; i < held.size(); ++i) {
            privileges->Privileges[i].Luid = {held[i].luid, 0};
            privileges->Privileges[i].Attributes = held[i].attributes;
        }
        break;
    }
    case TokenOwner: {
        auto* owner = reinterpret_cast<TOKEN_OWNER*>(out);
        kqplatform::InformationWriter writer(out, sizeof(TOKEN_OWNER));
        owner->Owner = writer.PlaceSid(kqplatform::OwnerSid(who));
        break;
    }
    case TokenType: {
        DWORD value = static_cast<DWORD>(object->Type());
        std::memcpy(out, &value, sizeof value);
        break;
    }
    case TokenImpersonationLevel: {
        DWORD value = static_cast<DWORD>(object->Level());
        std::memcpy(out, &value, sizeof value);
        break;
    }
    case TokenElevationType: {
        DWORD value = TokenElevationTypeDefault;
        std::memcpy(out, &value, sizeof value);
        break;
    }
    case TokenElevation: {
        TOKEN_ELEVATION value{who.admin ? 1u : 0u};
        std::memcpy(out, &value, sizeof value);
        break;
    }
    case TokenStatistics: {
        TOKEN_STATISTICS value{};
        std::uint64_t tokenId = reinterpret_cast<std::uintptr_t>(object.get());
        value.TokenId = {static_cast<DWORD>(tokenId), static_cast<LONG>(tokenId >> 32)};
        std::uint64_t session = LogonSessionOf(who.sid);
        value.AuthenticationId = {static_cast<DWORD>(session), static_cast<LONG>(session >> 32)};
        value.ExpirationTime.QuadPart = 0x7FFFFFFFFFFFFFFFLL;
        value.TokenType = object->Type();
        value.ImpersonationLevel = object->Type() == TokenImpersonation ? object->Level() : SecurityAnonymous;
        value.GroupCount = static_cast<DWORD>(who.groups.size());
        value.PrivilegeCount = static_cast<DWORD>(object->Privileges().size());
        value.ModifiedId = value.TokenId;
        std::memcpy(out, &value, sizeof value);
        break;
    }
    default:
        break;
    }
    return TRUE;
}

BOOL CheckTokenMembership(HANDLE token, PSID sid, BOOL* isMember) {
    if (isMember == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::u16string wanted = kqplatform::SidToText(sid);
    if (wanted.empty()) return Fail(ERROR_INVALID_SID);
    std::shared_ptr<const Identity> who;
    if (token == nullptr) {
        who = kqplatform::EffectiveIdentity();
        if (who->refused) return Fail(ERROR_ACCESS_DENIED);
    } else {
        std::shared_ptr<Token> object = TokenFromHandle(token, TOKEN_QUERY);
        if (!object) return FALSE;
        if (object->Type() != TokenImpersonation) return Fail(ERROR_NO_IMPERSONATION_TOKEN);
        who = object->Who();
    }
    *isMember = kqplatform::IsMemberOf(*who, wanted) ? TRUE : FALSE;
    return TRUE;
}

HANDLE RevertToPrinterSelf() {
    std::shared_ptr<Token> current = kqplatform::ThreadToken(GetCurrentThreadId());
    if (!current) {
        SetLastError(ERROR_NO_TOKEN);
        return nullptr;
    }
    HANDLE saved = kqplatform::NewTokenHandle(std::move(current), TOKEN_IMPERSONATE | TOKEN_QUERY);
    kqplatform::SetThreadTokenOf(GetCurrentThreadId(), nullptr);
    return saved;
}

BOOL ImpersonatePrinterClient(HANDLE token) {
    BOOL restored = SetThreadToken(nullptr, token);
    DWORD error = GetLastError();
    CloseHandle(token);
    if (!restored) SetLastError(error);
    return restored;
}
