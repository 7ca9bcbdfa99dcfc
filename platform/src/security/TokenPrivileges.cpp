// Privileges: the table of names and values, what each kind of account holds,
// and the calls that look them up and switch them.
#include <cstddef>
#include <cstring>
#include "platform/src/security/Identity.h"
#include "platform/src/registry/RegistryTree.h"
#include "platform/system/WinError.h"

namespace kqplatform {
namespace {

// Derives the privileges of an account from one fixed table and lets callers look up and change
// those a token holds. DefaultPrivileges filters the table by the identity's flags and gives the
// starting list. AdjustTokenPrivileges later edits a token's list in place through
// ChangePrivileges and can report the old attributes. The lookup by name reads the same table, so
// the numbers it hands out are the ones the adjusting call searches for.
enum class Holder { Everyone, Administrators, LocalSystem };

// The number is the low half of a LUID; the high half is zero wherever these rows are used.
struct PrivilegeRow {
    DWORD luid;
    const char16_t* name;
    Holder holder;
    bool enabledByDefault;
};

// Row order is the order in which DefaultPrivileges lists what an account holds. A name or number
// must not occur twice, because the lookup stops at the first matching name.
const PrivilegeRow kPrivileges[] = {
    {2, u"SeCreateTokenPrivilege", Holder::LocalSystem, false},
    {3, u"SeAssignPrimaryTokenPrivilege", Holder::LocalSystem, false},
    {4, u"SeLockMemoryPrivilege", Holder::LocalSystem, false},
    {5, u"SeIncreaseQuotaPrivilege", Holder::Administrators, false},
    {7, u"SeTcbPrivilege", Holder::LocalSystem, false},
    {8, u"SeSecurityPrivilege", Holder::Administrators, false},
    {9, u"SeTakeOwnershipPrivilege", Holder::Administrators, false},
    {10, u"SeLoadDriverPrivilege", Holder::Administrators, false},
    {11, u"SeSystemProfilePrivilege", Holder::Administrators, false},
    {12, u"SeSystemtimePrivilege", Holder::Administrators, false},
    {13, u"SeProfileSingleProcessPrivilege", Holder::Administrators, false},
    {14, u"SeIncreaseBasePriorityPrivilege", Holder::Administrators, false},
    {15, u"SeCreatePagefilePrivilege", Holder::Administrators, false},
    {16, u"SeCreatePermanentPrivilege", Holder::LocalSystem, false},
    {17, u"SeBackupPrivilege", Holder::Administrators, false},
    {18, u"SeRestorePrivilege", Holder::Administrators, false},
    {19, u"SeShutdownPrivilege", Holder::Everyone, false},
    {20, u"SeDebugPrivilege", Holder::Administrators, false},
    {21, u"SeAuditPrivilege", Holder::LocalSystem, false},
    {22, u"SeSystemEnvironmentPrivilege", Holder::Administrators, false},
    {23, u"SeChangeNotifyPrivilege", Holder::Everyone, true},
    {24, u"SeRemoteShutdownPrivilege", Holder::Administrators, false},
    {25, u"SeUndockPrivilege", Holder::Everyone, false},
    {28, u"SeManageVolumePrivilege", Holder::Administrators, false},
    {29, u"SeImpersonatePrivilege", Holder::Administrators, true},
    {30, u"SeCreateGlobalPrivilege", Holder::Administrators, true},
    {33, u"SeIncreaseWorkingSetPrivilege", Holder::Everyone, false},
    {34, u"SeTimeZonePrivilege", Holder::Everyone, false},
    {35, u"SeCreateSymbolicLinkPrivilege", Holder::Administrators, false},
};

// The two flags are tested separately: localSystem alone does not bring the Administrators rows,
// so such an identity needs admin set as well to hold them.
bool Holds(const Identity& identity, Holder holder) {
    switch (holder) {
    case Holder::Everyone:
        return true;
    case Holder::Administrators:
        return identity.admin;
    case Holder::LocalSystem:
        return identity.localSystem;
    }
    return false;
}

// The structure already has room for one entry, so the count is added to the offset of the array
// and the result never drops below the whole structure. With 12-byte entries after a 4-byte count,
// 0 entries give 4, raised to 16; 1 gives 16; 3 give 40.
size_t PrivilegesSize(size_t count) {
    size_t size = offsetof(TOKEN_PRIVILEGES, Privileges) + count * sizeof(LUID_AND_ATTRIBUTES);
    return size < sizeof(TOKEN_PRIVILEGES) ? sizeof(TOKEN_PRIVILEGES) : size;
}

}  // namespace

// With neither flag set, the result is the five Everyone rows, of which only number 23 starts
// enabled.
std::vector<PrivilegeState> DefaultPrivileges(const Identity& identity) {
    std::vector<PrivilegeState> held;
    for (const PrivilegeRow& row : kPrivileges) {
        if (!Holds(identity, row.holder)) continue;
        // For LocalSystem each held privilege starts enabled, whatever its row says.
        bool enabled = row.enabledByDefault || identity.localSystem;
        held.push_back({row.luid, enabled ? SE_PRIVILEGE_ENABLED_BY_DEFAULT | SE_PRIVILEGE_ENABLED : 0u});
    }
    return held;
}

}  // namespace kqplatform

// The system name is ignored; the answer comes from the local table. The last error is set only on
// failure.
BOOL LookupPrivilegeValueW(LPCWSTR, LPCWSTR name, PLUID luid) {
    if (name == nullptr || luid == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Both sides go through the same folding, so names match by the registry's comparison rule
    // rather than byte for byte.
    std::string wanted = kqplatform::regtree::FoldedBytes(name);
    for (const kqplatform::PrivilegeRow& row : kqplatform::kPrivileges) {
        if (kqplatform::regtree::FoldedBytes(row.name) == wanted) {
            luid->LowPart = row.luid;
            // AdjustTokenPrivileges matches only a zero high half, so this must stay zero.
            luid->HighPart = 0;
            return TRUE;
        }
    }
    SetLastError(ERROR_NO_SUCH_PRIVILEGE);
    return FALSE;
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES newState, DWORD bufferLength,
                           PTOKEN_PRIVILEGES previousState, PDWORD returnLength) {
    // Reporting the previous state reveals what the token holds, so it needs query access on top
    // of the right to adjust.
    ACCESS_MASK needed = TOKEN_ADJUST_PRIVILEGES | (previousState != nullptr ? TOKEN_QUERY : 0u);
    std::shared_ptr<kqplatform::Token> object = kqplatform::TokenFromHandle(token, needed);
    if (!object) return FALSE;
    // With disableAll set, newState is never read and may be null.
    if (!disableAll && newState == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool allAssigned = true;
    bool stored = object->ChangePrivileges([&](std::vector<kqplatform::PrivilegeState>& privileges) {
        std::vector<LUID_AND_ATTRIBUTES> previous;
        // Only the enabled bit changes; the enabled-by-default bit is kept. Attributes 3 become 1
        // when disabled and 3 again when enabled. An entry already in the wanted state is not
        // recorded as previous.
        auto change = [&](kqplatform::PrivilegeState& held, DWORD enable) {
            DWORD updated = (held.attributes & ~SE_PRIVILEGE_ENABLED) | enable;
            if (updated == held.attributes) return;
            previous.push_back({{held.luid, 0}, held.attributes});
            held.attributes = updated;
        };
        if (disableAll) {
            for (kqplatform::PrivilegeState& held : privileges) change(held, 0);
        } else {
            for (DWORD i = 0; i < newState->PrivilegeCount; ++i) {
                const LUID_AND_ATTRIBUTES& asked = newState->Privileges[i];
                // The search starts afresh for each request, since an erase invalidates iterators
                // into the list.
                auto found = privileges.end();
                for (auto it = privileges.begin(); it != privileges.end(); ++it) {
                    if (asked.Luid.HighPart == 0 && it->luid == asked.Luid.LowPart) found = it;
                }
                // A privilege the token lacks is skipped and the remaining requests are still
                // carried out.
                if (found == privileges.end()) {
                    allAssigned = false;
                } else if ((asked.Attributes & SE_PRIVILEGE_REMOVED) != 0) {
                    // Removal wins over the enabled bit. The attributes are recorded first,
                    // because the erase destroys the entry.
                    previous.push_back({{found->luid, 0}, found->attributes});
                    privileges.erase(found);
                } else {
                    change(*found, asked.Attributes & SE_PRIVILEGE_ENABLED);
                }
            }
        }
        if (previousState == nullptr) return true;
        size_t size = kqplatform::PrivilegesSize(previous.size());
        // The size is reported before the buffer is tested, so a caller whose buffer is too small
        // learns how much to supply.
        if (returnLength != nullptr) *returnLength = static_cast<DWORD>(size);
        if (bufferLength < size) return false;
        // Requests have all been read by this point, so writing here cannot disturb them even if
        // both pointers name one buffer.
        previousState->PrivilegeCount = static_cast<DWORD>(previous.size());
        if (!previous.empty()) {
            std::memcpy(previousState->Privileges, previous.data(), previous.size() * sizeof(LUID_AND_ATTRIBUTES));
        }
        return true;
    });
    if (!stored) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // The call succeeds even when some privileges were not held; only the last error tells the two
    // outcomes apart.
    SetLastError(allAssigned ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
    return TRUE;
}
