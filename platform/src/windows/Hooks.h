#pragma once
// Calling the WH_MSGFILTER hooks from the platform's own modal loops.
#include "platform/windows/WinHook.h"

namespace kqplatform::wm {

// Calls the calling thread's message-filter hooks, newest first, with code
// (MSGF_DIALOGBOX, MSGF_MENU) and the message; true when one swallowed it.
bool CallMessageFilter(MSG* message, int code);

}  // namespace kqplatform::wm
