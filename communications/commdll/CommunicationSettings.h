#pragma once
// The machine settings of the communication library, below
// HKLM\Software\Zelor\PrinterDriver\V5.0\Communications; a missing or
// unreadable value gives its default.
#include <cstddef>
#include <string>

namespace kqcoms {
// "HttpMaximumBodyBytes" (DWORD): the largest body a download keeps.
std::size_t HttpMaximumBodyBytes();
// "WsdTimeoutSeconds" (DWORD): connect, send and receive time-out of a
// WS-Print exchange.
int WsdTimeoutSeconds();
// "WsdRestrictionsNamespace" (text): the namespace of the "cpss" prefix.
std::string WsdRestrictionsNamespace();
}  // namespace kqcoms
