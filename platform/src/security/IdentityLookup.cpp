// The account calls: the effective user's name and the look-ups between
// account names and SIDs.
#include <cstring>
#include "platform/src/security/Identity.h"
#include "platform/src/security/IdentityAccounts.h"
#include "platform/src/security/IdentitySid.h"
#include "platform/src/registry/RegistrySql.h"
#include "platform/system/WinError.h"

namespace {

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

void CopyText(const std::u16string& text, LPWSTR out) { std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(WCHAR)); }

template <class Find>
bool FindAccount(Find find, std::optional<kqplatform::Account>& account) {
    try {
        account = find();
        if (!account) SetLastError(ERROR_NONE_MAPPED);
        return account.has_value();
    } catch (const kqplatform::RegistryError& error) {
        SetLastError(static_cast<DWORD>(error.Code()));
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return false;
}

}  // namespace

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size) {
    if (size == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::shared_ptr<const kqplatform::Identity> who = kqplatform::EffectiveIdentity();
    if (who->refused) return Fail(ERROR_ACCESS_DENIED);
    const std::u16string& name = who->name;
    DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    CopyText(name, buffer);
    *size = needed;
    return TRUE;
}

BOOL LookupAccountSidW(LPCWSTR, PSID sid, LPWSTR name, LPDWORD nameSize, LPWSTR domain, LPDWORD domainSize,
                       PSID_NAME_USE use) {
    if (nameSize == nullptr || domainSize == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::u16string text = kqplatform::SidToText(sid);
    if (text.empty()) return Fail(ERROR_INVALID_SID);
    std::optional<kqplatform::Account> account;
    if (!FindAccount([&] { return kqplatform::FindAccountBySid(text); }, account)) return FALSE;
    DWORD nameNeeded = static_cast<DWORD>(account->name.size() + 1);
    DWORD domainNeeded = static_cast<DWORD>(account->domain.size() + 1);
    if (name == nullptr || domain == nullptr || *nameSize < nameNeeded || *domainSize < domainNeeded) {
        *nameSize = nameNeeded;
        *domainSize = domainNeeded;
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    CopyText(account->name, name);
    CopyText(account->domain, domain);
    *nameSize = nameNeeded - 1;
    *domainSize = domainNeeded - 1;
    if (use != nullptr) *use = account->use;
    return TRUE;
}

BOOL LookupAccountNameW(LPCWSTR, LPCWSTR name, PSID sid, LPDWORD sidSize, LPWSTR domain, LPDWORD domainSize,
                        PSID_NAME_USE use) {
    if (name == nullptr || sidSize == nullptr || domainSize == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::optional<kqplatform::Account> account;
    if (!FindAccount([&] { return kqplatform::FindAccountByName(name); }, account)) return FALSE;
    std::vector<BYTE> bytes = kqplatform::SidFromText(account->sid);
    DWORD sidNeeded = static_cast<DWORD>(bytes.size());
    DWORD domainNeeded = static_cast<DWORD>(account->domain.size() + 1);
    if (sid == nullptr || domain == nullptr || *sidSize < sidNeeded || *domainSize < domainNeeded) {
        *sidSize = sidNeeded;
        *domainSize = domainNeeded;
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(sid, bytes.data(), bytes.size());
    CopyText(account->domain, domain);
    *sidSize = sidNeeded;
    *domainSize = domainNeeded - 1;
    if (use != nullptr) *use = account->use;
    return TRUE;
}
