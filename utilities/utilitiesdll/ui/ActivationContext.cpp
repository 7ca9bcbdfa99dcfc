/*
 * Reads the module's file name and then reports that there is no manifest resource, so a lookup
 * ends in INVALID_HANDLE_VALUE whichever way it goes. The cache handle belongs to the caller and
 * is passed through by reference.
 */
#include "utilities/utilitiesdll/ui/ActivationContext.h"

#include <vector>
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace {
const DWORD kFirstNameBuffer = 260;
const int kNameAttempts = 10;
const UINT kManifestResource = 2;
}  // namespace

HANDLE CreateActivationContextFromResource(HINSTANCE instance, UINT manifestId) {
    std::vector<WCHAR> name;
    DWORD size = kFirstNameBuffer;
    bool haveName = false;
    for (int attempt = 0; attempt < kNameAttempts && !haveName; ++attempt, size *= 2) {
        name.assign(size, 0);
        DWORD length = GetModuleFileNameW(instance, name.data(), size);
        if (length == 0) return INVALID_HANDLE_VALUE;
        // A name that does not fit is cut off and the length comes back equal to the buffer size,
        // so only a smaller length proves it whole. The buffer doubles from 260, reaching 133120
        // on the tenth try.
        haveName = length < size;
    }
    if (!haveName) return INVALID_HANDLE_VALUE;
    // On Windows: CreateActCtxW with the file name, the resource name
    // manifestId and ACTCTX_FLAG_RESOURCE_NAME_VALID. Nothing here carries a
    // manifest.
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
}

bool CreateMyActivationContext(HINSTANCE instance, HANDLE& cache) {
    // The cache has to start as INVALID_HANDLE_VALUE; a null handle would pass for a finished
    // context.
    if (cache != INVALID_HANDLE_VALUE) return true;
    cache = CreateActivationContextFromResource(instance, kManifestResource);
    return cache != INVALID_HANDLE_VALUE;
}

HANDLE GetMyActivationContext(HINSTANCE instance, HANDLE& cache) {
    CreateMyActivationContext(instance, cache);
    return cache;
}
