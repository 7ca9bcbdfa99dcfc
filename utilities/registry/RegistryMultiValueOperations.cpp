#include "utilities/registry/RegistryMultiValueOperations.h"

#include <algorithm>
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "platform/registry/RegistryBatch.h"

namespace {

// The values of a set reach other processes together, or not at all.
template <class Write>
void WriteAsOneSet(HKEY key, const CZString& keyName, Write write) {
    RegistryBatch batch(key);
    write();
    LONG status = batch.Commit();
    if (status != ERROR_SUCCESS) {
        ZLR_THROW(ExceptionRegistryRequest, u"cannot store the values of %s%s together: %s",
                  keyName.IsEmpty() ? u"a registry key" : u"the registry key ", keyName.c_str(),
                  ZelorExceptionSupport::SystemErrorText(static_cast<DWORD>(status)).c_str());
    }
}

}  // namespace

RegistryMultiValueOperations::RegistryMultiValueOperations() { m_maps.reserve(100); }

RegistryMultiValueOperations::~RegistryMultiValueOperations() = default;

value_entW& RegistryMultiValueOperations::AddValueEntry(const CZString& name) {
    m_valueNames.push_back(name);
    value_entW entry{};
    entry.ve_valuename = const_cast<LPWSTR>(m_valueNames.back().c_str());
    m_valueEntries.push_back(entry);
    return m_valueEntries.back();
}

void RegistryMultiValueOperations::AddBooleanValueToOperateOn(const CZString& name, bool* variable) {
    if (variable == nullptr) return;
    value_entW& entry = AddValueEntry(name);
    m_maps.push_back(std::make_unique<RegistryBoolDataMap>(name, entry, *variable));
}

void RegistryMultiValueOperations::AddLongValueToOperateOn(const CZString& name, LONG* variable) {
    if (variable == nullptr) return;
    value_entW& entry = AddValueEntry(name);
    m_maps.push_back(std::make_unique<RegistryLongDataMap>(name, entry, *variable));
}

void RegistryMultiValueOperations::AddStringValueToOperateOn(const CZString& name, CZString* variable) {
    if (variable == nullptr) return;
    value_entW& entry = AddValueEntry(name);
    m_maps.push_back(std::make_unique<RegistryStringDataMap>(name, entry, *variable));
}

void RegistryMultiValueOperations::AddBytesValueToOperateOn(const CZString& name, ByteBuffer* variable) {
    if (variable == nullptr) return;
    value_entW& entry = AddValueEntry(name);
    m_maps.push_back(std::make_unique<RegistryBytesDataMap>(name, entry, *variable));
}

void RegistryMultiValueOperations::EnsureAllValuesExist(RegistryKey& key) {
    if (m_maps.empty()) return;
    WriteAsOneSet(key.GetHkey(), key.GetKeyName(), [&] {
        for (const std::unique_ptr<RegistryDataMap>& map : m_maps) {
            if (!map->DoesRegistryValueExist(key)) map->UpdateRegistryFromDataReference(key);
        }
    });
}

void RegistryMultiValueOperations::ReadAllFromRegistry(const RegistryKey& key) {
    if (m_maps.empty()) return;
    // The query wants one array; the maps keep referring to the deque's entries.
    std::vector<value_entW> entries(m_valueEntries.begin(), m_valueEntries.end());
    key.QueryMultipleValues(entries, m_queryBuffer);
    std::copy(entries.begin(), entries.end(), m_valueEntries.begin());
    for (const std::unique_ptr<RegistryDataMap>& map : m_maps) map->UpdateDataReferenceFromRegistryValue();
}

void RegistryMultiValueOperations::WriteAllToRegistry(RegistryKey& key) {
    if (m_maps.empty()) return;
    WriteAsOneSet(key.GetHkey(), key.GetKeyName(), [&] {
        for (const std::unique_ptr<RegistryDataMap>& map : m_maps) map->UpdateRegistryFromDataReference(key);
    });
}
