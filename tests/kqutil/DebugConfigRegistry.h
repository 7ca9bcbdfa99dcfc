#pragma once
// Test helpers of the debug-message tests: configuration values written
// straight with the platform registry calls, and the log file's bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"

namespace debugtest {

inline std::u16string ConfigurationPath(const std::u16string& configurationName) {
    return u"SOFTWARE\\Zelor\\" + configurationName;
}

inline void SetValue(const std::u16string& configurationName, const char16_t* name, DWORD type, const void* data,
                     DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ConfigurationPath(configurationName).c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}
inline void SetString(const std::u16string& configurationName, const char16_t* name, const std::u16string& text) {
    SetValue(configurationName, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}
inline void SetDword(const std::u16string& configurationName, const char16_t* name, DWORD value) {
    SetValue(configurationName, name, REG_DWORD, &value, 4);
}
inline void SetBool(const std::u16string& configurationName, const char16_t* name, bool value) {
    BYTE byte = value ? 1 : 0;
    SetValue(configurationName, name, REG_BINARY, &byte, 1);
}

// Forgets the whole configuration, so a test starts from the defaults also
// when several tests share one machine root.
inline void DeleteConfiguration(const std::u16string& configurationName) {
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, ConfigurationPath(configurationName).c_str());
}

// Empty when the file does not exist.
inline std::string ReadFileBytes(const std::string& linuxPath) {
    std::ifstream file(linuxPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace debugtest
