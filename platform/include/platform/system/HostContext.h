#pragma once
// The kind of process the library runs in. Behaviour that depends on it
// (registry hive, whether a message may be shown, ...) reads this one
// setting. The initial value comes from KQ_HOST_CONTEXT: "application",
// "spooler", "printhost" (also "print-host", "print_host") or "service",
// case-insensitive; unset or unknown means application.
#include "platform/PlatformApi.h"

enum class PlatformHostContext { Application, Spooler, PrintHost, Service };

KQPLATFORM_API PlatformHostContext PlatformGetHostContext();
// For tests and for programs that know what they are.
KQPLATFORM_API void PlatformSetHostContext(PlatformHostContext context);
// Makes the next PlatformGetHostContext read KQ_HOST_CONTEXT again.
KQPLATFORM_API void PlatformResetHostContext();
