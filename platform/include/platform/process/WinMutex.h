#pragma once
// Mutexes: unnamed (this process) or named, shared by every process on the
// machine. A mutex is owned by a thread and taken recursively; a wait that
// takes a mutex whose owner ended without releasing it (a thread that ended,
// a process that died or closed its last handle while owning) answers
// WAIT_ABANDONED.
//
// Names compare exactly; a leading "Global\" or "Local\" is dropped, as all
// processes share one namespace. Security descriptors are ignored: every
// account may open, wait on and release a named mutex.
#include "platform/PlatformApi.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinTypes.h"

#define MUTEX_MODIFY_STATE 0x0001u
#define MUTEX_ALL_ACCESS 0x001F0001u

// A new handle; for an existing name a handle to that mutex with last error
// ERROR_ALREADY_EXISTS (initialOwner then has no effect), else ERROR_SUCCESS.
// NULL on failure (ERROR_INVALID_NAME, ERROR_PATH_NOT_FOUND, ...).
KQPLATFORM_API HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
// NULL with ERROR_FILE_NOT_FOUND when no process has the mutex open.
KQPLATFORM_API HANDLE OpenMutexW(DWORD access, BOOL inheritHandle, LPCWSTR name);
// FALSE with ERROR_NOT_OWNER when the calling thread does not own it.
KQPLATFORM_API BOOL ReleaseMutex(HANDLE mutex);
