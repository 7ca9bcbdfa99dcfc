#pragma once
// SettingsInstanceId: which settings instance a change concerns.
// SETTINGS_ANY is the wildcard and the parent of every other instance.
#include "utilities/ground/CZString.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"

class KQCORE_API SettingsInstanceId {
public:
    SettingsInstanceId() : m_eSettings(DataModelIds::SETTINGS_ANY) {}
    SettingsInstanceId(DataModelIds::SettingsEnum settings) : m_eSettings(settings) {}
    SettingsInstanceId(const SettingsInstanceId& other) = default;
    SettingsInstanceId& operator=(const SettingsInstanceId& other) = default;

    DataModelIds::SettingsEnum GetSettingsEnum() const { return m_eSettings; }
    unsigned GetValueForChecksum() const { return static_cast<unsigned>(m_eSettings); }
    bool operator==(const SettingsInstanceId& other) const { return m_eSettings == other.m_eSettings; }
    bool operator!=(const SettingsInstanceId& other) const { return m_eSettings != other.m_eSettings; }
    bool operator<(const SettingsInstanceId& other) const { return m_eSettings < other.m_eSettings; }

    bool IsWildcard() const { return m_eSettings == DataModelIds::SETTINGS_ANY; }
    bool HasParent() const { return !IsWildcard(); }
    SettingsInstanceId GetParent() const { return SettingsInstanceId(DataModelIds::SETTINGS_ANY); }
    bool IsEqualWithWildcards(const SettingsInstanceId& other) const {
        return m_eSettings == other.m_eSettings || IsWildcard() || other.IsWildcard();
    }
    bool IsEqualWithWildcardsOnlyOnRight(const SettingsInstanceId& pattern) const {
        return m_eSettings == pattern.m_eSettings || pattern.IsWildcard();
    }

    // "SETTINGS_CURRENT" ...; "UNKNOWN!" for any other number.
    static CZString GetDebugDisplayString(DataModelIds::SettingsEnum settings);
    CZString GetEnumDebugDisplayString() const { return GetDebugDisplayString(m_eSettings); }

private:
    DataModelIds::SettingsEnum m_eSettings;
};
