#pragma once
// Threads, thread-local slots, critical sections, interlocked counters,
// events, waits, sleeping, tick counts and module facts.
#include <pthread.h>
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

// ---- Handles ----------------------------------------------------------------
KQPLATFORM_API BOOL CloseHandle(HANDLE handle);
// Within this process only. The GetCurrentThread() pseudo handle becomes a
// real handle of the calling thread, signalled when that thread ends.
KQPLATFORM_API BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess,
                                    LPHANDLE target, DWORD access, BOOL inherit, DWORD options);
#define DUPLICATE_SAME_ACCESS 0x00000002

// ---- Thread-local slots -------------------------------------------------------
// 1088 slots, as on Windows. An index out of range fails with
// ERROR_INVALID_PARAMETER.
#define TLS_OUT_OF_INDEXES 0xFFFFFFFFu
// The lowest free index, or TLS_OUT_OF_INDEXES (ERROR_NO_MORE_ITEMS).
KQPLATFORM_API DWORD TlsAlloc();
// Clears the slot in every live thread, so a reused index starts null.
KQPLATFORM_API BOOL TlsFree(DWORD index);
// Sets ERROR_SUCCESS as last error on success, as Windows does.
KQPLATFORM_API LPVOID TlsGetValue(DWORD index);
KQPLATFORM_API BOOL TlsSetValue(DWORD index, LPVOID value);

// ---- Thread detach --------------------------------------------------------------
// Stands for DLL_THREAD_DETACH: a library registers its callback once; it is
// called on every thread that used the platform layer (any Tls* call,
// CreateThread, a window, ...) when that thread ends, before the thread's
// slots are dropped. Callbacks run in registration order, on the ending
// thread; they may use Tls* themselves. The main thread gets no call at
// exit(), as a library's process-detach code runs then instead. The cookie
// identifies the registering module; registering a pair twice has no effect.
typedef void (*PlatformThreadDetachCallback)(void* cookie);
KQPLATFORM_API void PlatformRegisterThreadDetach(PlatformThreadDetachCallback callback, void* cookie);
KQPLATFORM_API void PlatformUnregisterThreadDetach(PlatformThreadDetachCallback callback, void* cookie);

// ---- Critical sections (recursive, with try-enter) ----------------------------
// May be zero-filled before InitializeCriticalSection, as callers do. Leaving
// a section the caller does not own is ignored.
struct CRITICAL_SECTION {
    pthread_mutex_t mutex;
    LONG recursionCount;
    DWORD owningThread;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;
KQPLATFORM_API void InitializeCriticalSection(LPCRITICAL_SECTION cs);
KQPLATFORM_API BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD spin);
KQPLATFORM_API void DeleteCriticalSection(LPCRITICAL_SECTION cs);
KQPLATFORM_API void EnterCriticalSection(LPCRITICAL_SECTION cs);
KQPLATFORM_API BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs);
KQPLATFORM_API void LeaveCriticalSection(LPCRITICAL_SECTION cs);

// ---- Interlocked counters ----------------------------------------------------------
// Full barriers. Increment/Decrement return the new value, the others the
// previous one.
KQPLATFORM_API LONG InterlockedIncrement(volatile LONG* value);
KQPLATFORM_API LONG InterlockedDecrement(volatile LONG* value);
KQPLATFORM_API LONG InterlockedExchange(volatile LONG* target, LONG value);
KQPLATFORM_API LONG InterlockedExchangeAdd(volatile LONG* target, LONG value);
KQPLATFORM_API LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand);
KQPLATFORM_API PVOID InterlockedExchangePointer(PVOID volatile* target, PVOID value);
KQPLATFORM_API PVOID InterlockedCompareExchangePointer(PVOID volatile* target, PVOID exchange,
                                                      PVOID comparand);

// ---- Events and waits -------------------------------------------------------------
struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64
#define STILL_ACTIVE 259

// Events are unnamed or named within the process (names compare exactly):
// creating an existing name returns a new handle to the same event, with
// last error ERROR_ALREADY_EXISTS (otherwise ERROR_SUCCESS). A name lives as
// long as the event.
KQPLATFORM_API HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                                   LPCWSTR name);
KQPLATFORM_API BOOL SetEvent(HANDLE event);
KQPLATFORM_API BOOL ResetEvent(HANDLE event);
// Releases the waits in progress (a manual-reset event: all of them, an
// auto-reset event: one) and leaves the event non-signalled.
KQPLATFORM_API BOOL PulseEvent(HANDLE event);
// WAIT_OBJECT_0 (+ index: the lowest signalled handle when waiting for any),
// WAIT_ABANDONED_0 (+ index), WAIT_TIMEOUT (258), or WAIT_FAILED for a handle
// that cannot be waited on (ERROR_INVALID_HANDLE) or a bad count or the same
// object twice in a wait for all (ERROR_INVALID_PARAMETER). A wait for all
// consumes nothing until every object is signalled at once.
KQPLATFORM_API DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
KQPLATFORM_API DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                            DWORD milliseconds);

// ---- Threads ----------------------------------------------------------------------
// The routine's return value is the thread's exit code. Threads run
// detached: closing the handle does not stop the thread; the handle is
// signalled once the thread has ended (after the detach callbacks). A
// non-zero stackSize only ever enlarges the default stack, as Windows treats
// it as the committed part of a larger reservation.
typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);
#define CREATE_SUSPENDED 0x00000004
KQPLATFORM_API HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                                   LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                   LPDWORD threadId);
// Returns the previous suspend count, (DWORD)-1 on failure.
KQPLATFORM_API DWORD ResumeThread(HANDLE thread);
// STILL_ACTIVE while the thread runs.
KQPLATFORM_API BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
KQPLATFORM_API DWORD GetThreadId(HANDLE thread);
// The Linux thread id: small, unique among live threads of the process, never 0.
KQPLATFORM_API DWORD GetCurrentThreadId();
KQPLATFORM_API DWORD GetCurrentProcessId();
// Pseudo handles, as on Windows: (HANDLE)-2 and (HANDLE)-1. They need no
// closing; DuplicateHandle turns the thread's into a real one.
KQPLATFORM_API HANDLE GetCurrentThread();
KQPLATFORM_API HANDLE GetCurrentProcess();
KQPLATFORM_API void Sleep(DWORD milliseconds);
// No asynchronous calls are queued here, so SleepEx always returns 0.
KQPLATFORM_API DWORD SleepEx(DWORD milliseconds, BOOL alertable);
KQPLATFORM_API BOOL SwitchToThread();

// ---- Time ---------------------------------------------------------------------------
// Milliseconds since an arbitrary start, wrapping at 2^32 (GetTickCount).
KQPLATFORM_API DWORD GetTickCount();
KQPLATFORM_API ULONGLONG GetTickCount64();
// The monotonic clock in 100-ns units, as current Windows counts: the
// frequency is 10,000,000.
KQPLATFORM_API BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
KQPLATFORM_API BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// ---- Processor affinity and priority ---------------------------------------------------
// Bit n stands for processor n (the first 64). The previous mask, or 0 with
// ERROR_INVALID_PARAMETER for a mask naming no processor the process may run
// on, ERROR_INVALID_HANDLE for a handle that is no running thread.
KQPLATFORM_API DWORD_PTR SetThreadAffinityMask(HANDLE thread, DWORD_PTR mask);
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF
// The level is kept per thread (NORMAL until set); the Linux scheduler is
// not asked, as raising a thread needs a privilege processes here lack.
// Another level than the seven: ERROR_INVALID_PARAMETER.
KQPLATFORM_API BOOL SetThreadPriority(HANDLE thread, int priority);
// THREAD_PRIORITY_ERROR_RETURN with ERROR_INVALID_HANDLE for a bad handle.
KQPLATFORM_API int GetThreadPriority(HANDLE thread);

// ---- Modules ----------------------------------------------------------------------------
// A module's handle is its load base address. Null with ERROR_MOD_NOT_FOUND
// when nothing is found.
//
// The handle of the loaded module that contains address (dladdr).
KQPLATFORM_API HMODULE PlatformModuleFromAddress(const void* address);
// A module already loaded in the process, by file name (with or without
// folder, extension and "lib" prefix, compared case-insensitively:
// "kqutil", "kqutil.dll" and "libkqutil.so" all find libkqutil.so); null
// for the program.
KQPLATFORM_API HMODULE GetModuleHandleW(LPCWSTR name);
// The module's full path (null: the program), in the Windows form that the
// file calls translate back. Returns the length copied, or size (with
// ERROR_INSUFFICIENT_BUFFER) when truncated: size-1 characters and a
// terminator are written then.
KQPLATFORM_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// ---- Debugger ---------------------------------------------------------------------------
// A tracer attached to the process (TracerPid).
KQPLATFORM_API BOOL IsDebuggerPresent();
// Raises SIGTRAP.
KQPLATFORM_API void DebugBreak();
// The system debug output: kept in a ring of recent strings that tests read
// (platform/system/PlatformDebug.h) and written to stderr when the environment
// variable KQ_DEBUG_OUTPUT is set. The narrow form is in the ANSI code page.
KQPLATFORM_API void OutputDebugStringW(LPCWSTR text);
KQPLATFORM_API void OutputDebugStringA(LPCSTR text);

// ---- Local heap -----------------------------------------------------------------------------
#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
// Fixed memory only: the handle is the pointer. Null with
// ERROR_NOT_ENOUGH_MEMORY on failure.
KQPLATFORM_API HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Returns null on success.
KQPLATFORM_API HLOCAL LocalFree(HLOCAL memory);
