#pragma once
// The C run-time's thread calls (process.h): threads started on
// CreateThread, whose handles are waited on and closed as CreateThread's.
#include <cstdint>

#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

typedef unsigned (*_beginthreadex_proc_type)(void* argument);

// The thread's handle as a number, 0 on failure (the last error set).
// initFlag: 0 or CREATE_SUSPENDED; threadId (optional) gets the id.
KQPLATFORM_API uintptr_t _beginthreadex(void* security, unsigned stackSize, _beginthreadex_proc_type start,
                                        void* argument, unsigned initFlag, unsigned* threadId);
// Ends the calling thread with that exit code: its stack is unwound, the
// detach callbacks run and its handle is signalled. Never returns.
[[noreturn]] KQPLATFORM_API void _endthreadex(unsigned exitCode);
