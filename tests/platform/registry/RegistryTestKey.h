#pragma once
// A registry key handle closed at the end of its scope, for the registry tests.
#include "platform/registry/WinRegistry.h"

class RegistryTestKey {
public:
    RegistryTestKey() = default;
    ~RegistryTestKey() {
        if (m_key != nullptr) RegCloseKey(m_key);
    }
    RegistryTestKey(const RegistryTestKey&) = delete;
    RegistryTestKey& operator=(const RegistryTestKey&) = delete;
    HKEY* Out() { return &m_key; }
    operator HKEY() const { return m_key; }

private:
    HKEY m_key = nullptr;
};
