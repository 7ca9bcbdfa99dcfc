#pragma once
// Turns the machine's theme setting on or off for tests of the themed look.
#include <gtest/gtest.h>

#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqtest {

inline void SetThemes(DWORD on) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, KQ_LOOK_SETTINGS_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"Themes", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof(on)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

}  // namespace kqtest
