#include "platform/system/WinError.h"

namespace {
// Plain data, so it stays usable while a thread runs its exit hooks.
thread_local DWORD t_lastError = ERROR_SUCCESS;
}  // namespace

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD error) { t_lastError = error; }
