#pragma once
// The computer's name: the host name, upper-cased, up to its first dot and
// at most MAX_COMPUTERNAME_LENGTH characters (the same name the accounts use
// as the computer's own domain).
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

#define MAX_COMPUTERNAME_LENGTH 15

// *size: the buffer's characters in (terminator included), the characters
// copied without terminator out. A buffer too small fails with
// ERROR_BUFFER_OVERFLOW and the size needed with terminator in *size.
KQPLATFORM_API BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size);
