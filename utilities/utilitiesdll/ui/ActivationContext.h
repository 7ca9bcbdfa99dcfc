#pragma once
// Activation contexts of a module's manifest, which on Windows select the
// common-controls version for the windows and property sheets the library
// makes. The platform has a single set of controls and no activation
// contexts: no context is ever created, and callers run without one.
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

// The activation context of instance's manifest resource manifestId, or
// INVALID_HANDLE_VALUE (always here, with ERROR_RESOURCE_TYPE_NOT_FOUND once
// the module's file name was read).
HANDLE CreateActivationContextFromResource(HINSTANCE instance, UINT manifestId);
// cache: INVALID_HANDLE_VALUE until a context is made. True when the cache
// holds one, made now from manifest resource 2 or earlier.
bool CreateMyActivationContext(HINSTANCE instance, HANDLE& cache);
// The cached context, made when needed.
HANDLE GetMyActivationContext(HINSTANCE instance, HANDLE& cache);
