#pragma once
// What the waits of a sending channel share: the process-wide cancel flag
// the status window's Cancel sets, the message pump that keeps the window
// alive meanwhile, and a pause on the process clock.
#include "platform/system/WinTypes.h"

// 0 while a transfer may go on.
LONG& TransferCancelFlag();
using TransferIdleCallback = void (*)(HWND window);
// The function PumpPendingMessages calls first, with its window; (null,
// null) removes it.
void SetIdleCallback(TransferIdleCallback callback, HWND window);
// The idle callback, then, unless the transfer was cancelled, every waiting
// message and the application's idle work. True (and *cancelled set) when
// the cancel flag is set.
bool PumpPendingMessages(bool* cancelled);
// Waits tenths of a second on the process clock, without handling messages.
void DelayTenths(int tenths);
