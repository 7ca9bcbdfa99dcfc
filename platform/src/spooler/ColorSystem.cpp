// The colour system's default profiles, from the spooler store's associations.
#include <cstring>
#include <optional>
#include "platform/src/security/Identity.h"
#include "platform/src/spooler/SpoolStore.h"
#include "platform/gdi/WinColorSystem.h"
#include "platform/system/WinError.h"

using namespace kqplatform;
using namespace kqplatform::spool;

namespace {

// Answers which colour profile belongs to a printer, by reading the spooler store. The two
// exported functions check their output pointer and leave the rest to DefaultProfile, one
// reporting the size and the other copying the name. DefaultProfile validates the request, takes
// the caller's identity and runs its lookups inside one Read on the store. Association does a
// single lookup by folded device name and user SID, and gives nothing when no row matches.
std::optional<std::u16string> Association(SqlConnection& db, const std::u16string& device, const std::string& sid) {
    SqlStatement q(db, "SELECT profile FROM color_profiles WHERE printer_fold = ?1 AND user_sid = ?2");
    q.BindBlob(1, Folded(device)).BindText(2, sid);
    if (!q.Step()) return std::nullopt;
    return TextAt(q, 0);
}

DWORD DefaultProfile(WCS_PROFILE_MANAGEMENT_SCOPE scope, LPCWSTR device, COLORPROFILETYPE type,
                     std::u16string& profile) {
    if (device == nullptr || *device == 0) return ERROR_INVALID_PARAMETER;
    if (scope != WCS_PROFILE_MANAGEMENT_SCOPE_SYSTEM_WIDE && scope != WCS_PROFILE_MANAGEMENT_SCOPE_CURRENT_USER) {
        return ERROR_INVALID_PARAMETER;
    }
    // Only ICC profiles are looked up; another type is answered as not found without opening the
    // store.
    if (type != CPT_ICC) return ERROR_FILE_NOT_FOUND;
    std::shared_ptr<const Identity> who = EffectiveIdentity();
    if (who->refused) return ERROR_ACCESS_DENIED;
    std::u16string name = device;
    std::optional<std::u16string> found = SpoolStore::Current()->Read([&](SqlConnection& db) {
        std::optional<std::u16string> answer;
        // The user's own association wins. Without one, the current-user scope falls back to the
        // lookup that the system-wide scope makes directly.
        if (scope == WCS_PROFILE_MANAGEMENT_SCOPE_CURRENT_USER) answer = Association(db, name, ToUtf8(who->sid));
        if (!answer) answer = Association(db, name, std::string());
        return answer;
    });
    // Tells a missing association from a stored one; profile is assigned only in the second case.
    if (!found) return ERROR_FILE_NOT_FOUND;
    profile = *found;
    return ERROR_SUCCESS;
}

}  // namespace

BOOL WcsGetDefaultColorProfileSize(WCS_PROFILE_MANAGEMENT_SCOPE scope, LPCWSTR pDeviceName,
                                   COLORPROFILETYPE cptColorProfileType, COLORPROFILESUBTYPE, DWORD,
                                   PDWORD pcbProfileName) {
    return GuardedBool([&]() -> DWORD {
        if (pcbProfileName == nullptr) return ERROR_INVALID_PARAMETER;
        std::u16string profile;
        DWORD status = DefaultProfile(scope, pDeviceName, cptColorProfileType, profile);
        // Bytes with the terminator, so "a.icm" gives (5 + 1) * 2 = 12. The output is left alone
        // on failure.
        if (status == ERROR_SUCCESS) *pcbProfileName = static_cast<DWORD>((profile.size() + 1) * sizeof(WCHAR));
        return status;
    });
}

BOOL WcsGetDefaultColorProfile(WCS_PROFILE_MANAGEMENT_SCOPE scope, LPCWSTR pDeviceName,
                               COLORPROFILETYPE cptColorProfileType, COLORPROFILESUBTYPE, DWORD, DWORD cbProfileName,
                               LPWSTR pProfileName) {
    return GuardedBool([&]() -> DWORD {
        if (pProfileName == nullptr) return ERROR_INVALID_PARAMETER;
        std::u16string profile;
        DWORD status = DefaultProfile(scope, pDeviceName, cptColorProfileType, profile);
        if (status != ERROR_SUCCESS) return status;
        // The same figure WcsGetDefaultColorProfileSize reports. The association is looked up anew
        // here, so it may have changed since the size was asked.
        const size_t bytes = (profile.size() + 1) * sizeof(WCHAR);
        // A short buffer is left untouched rather than given a cut name.
        if (cbProfileName < bytes) return ERROR_INSUFFICIENT_BUFFER;
        std::memcpy(pProfileName, profile.c_str(), bytes);
        return ERROR_SUCCESS;
    });
}
