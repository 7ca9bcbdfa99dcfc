#pragma once
// HTML Help: calls are recorded (PlatformHtmlHelpRecords), no help window is
// made here.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

#define HH_DISPLAY_TOPIC 0x0000
#define HH_HELP_CONTEXT 0x000F
#define HH_CLOSE_ALL 0x0012

// Records HH_DISPLAY_TOPIC, HH_HELP_CONTEXT (data: the context number) and
// HH_CLOSE_ALL, and answers null: there is no help window to answer. Other
// commands are not recorded and fail with ERROR_NOT_SUPPORTED; a topic or
// context without a file fails with ERROR_INVALID_PARAMETER.
KQPLATFORM_API HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data);
