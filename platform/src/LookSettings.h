#pragma once
// The machine settings of the look (WinUserDraw.h, KQ_LOOK_SETTINGS_KEY):
// REG_DWORD values of the machine hive, read on every call.
namespace kqplatform::look {

// Whether the value is present and not 0.
bool SettingOn(const char16_t* name);

}  // namespace kqplatform::look
