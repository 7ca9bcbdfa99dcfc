#pragma once
// Network reachability (the system event notification service's call).
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

#define NETWORK_ALIVE_LAN 0x00000001u

// TRUE with NETWORK_ALIVE_LAN when an interface other than loopback is up
// and running, or as a test set it; FALSE with last error 0 otherwise.
KQPLATFORM_API BOOL IsNetworkAlive(LPDWORD lpdwFlags);
// alive 1 or 0 fixes the answer for the process; -1 goes back to the interfaces.
KQPLATFORM_API void PlatformSetNetworkAlive(int alive);
