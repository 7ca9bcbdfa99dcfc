#pragma once
// The machine settings of the look (WinUserDraw.h, KQ_LOOK_SETTINGS_KEY):
// REG_DWORD values of the machine hive, read on every call.
#include "platform/system/WinTypes.h"

namespace kqplatform::look {

// Whether the value is present and not 0.
bool SettingOn(const char16_t* name);
// The value, or fallback when it is absent or not a REG_DWORD.
DWORD SettingValue(const char16_t* name, DWORD fallback);
// The screen's dots per inch: "ScreenDpi" from 48 to 480, else 96.
int ScreenDpi();

}  // namespace kqplatform::look
