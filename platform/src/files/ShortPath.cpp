// GetShortPathNameW: no short names here, so the long path of an existing file.
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinThread.h"
#include "platform/src/files/PathText.h"

DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD size) {
    if (longPath == nullptr || (shortPath == nullptr && size != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (GetFileAttributesW(longPath) == INVALID_FILE_ATTRIBUTES) return 0;  // its last error stands
    return kqplatform::CopyOutText(std::u16string(longPath), shortPath, size);
}
