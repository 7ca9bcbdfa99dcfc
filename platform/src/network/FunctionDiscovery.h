#pragma once
// The built-in function discovery class.
#include "platform/com/WinCom.h"

namespace kqplatform {

bool IsComInitialized();
// A new discovery object (one reference).
IUnknown* NewFunctionDiscovery();

}  // namespace kqplatform
