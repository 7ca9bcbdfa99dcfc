#pragma once
// The machine settings of the communication library, below
// HKLM\Software\Zelor\PrinterDriver\V5.0\Communications; a missing or
// unreadable value gives its default.
#include <cstddef>
#include <string>
#include "platform/system/WinTypes.h"

namespace kqcoms {
// "HttpMaximumBodyBytes" (DWORD): the largest body a download keeps.
std::size_t HttpMaximumBodyBytes();
// "HttpTimeoutMilliseconds" (DWORD): the budget of one download attempt
// whose caller gives none (300000: no longer than one of its steps may take
// alone), so no peer holds a download without end.
DWORD HttpTimeoutMilliseconds();
// "WsdTimeoutSeconds" (DWORD): connect, send and receive time-out of a
// WS-Print exchange.
int WsdTimeoutSeconds();
// "WsdRestrictionsNamespace" (text): the namespace of the "cpss" prefix.
std::string WsdRestrictionsNamespace();
}  // namespace kqcoms
