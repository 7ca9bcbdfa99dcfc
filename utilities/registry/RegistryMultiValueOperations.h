#pragma once
// RegistryMultiValueOperations: a set of named registry values bound to
// variables of the caller, read in one registry call and written together.
// Fill it once, then read and write any number of times. The variables must
// outlive the object.
//
//   RegistryMultiValueOperations values;
//   values.AddLongValueToOperateOn(u"Level", &level);
//   values.EnsureAllValuesExist(key);   // start values become the defaults
//   values.ReadAllFromRegistry(key);
#include <deque>
#include <memory>
#include <vector>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/registry/RegistryDataMap.h"
#include "utilities/registry/RegistryKey.h"

class RegistryMultiValueOperations {
public:
    RegistryMultiValueOperations();
    RegistryMultiValueOperations(const RegistryMultiValueOperations&) = delete;
    RegistryMultiValueOperations& operator=(const RegistryMultiValueOperations&) = delete;
    virtual ~RegistryMultiValueOperations();

    // A null variable adds nothing.
    void AddBooleanValueToOperateOn(const CZString& name, bool* variable);
    void AddLongValueToOperateOn(const CZString& name, LONG* variable);
    void AddStringValueToOperateOn(const CZString& name, CZString* variable);
    void AddBytesValueToOperateOn(const CZString& name, ByteBuffer* variable);

    // Writes the current variable of every value the key does not have.
    void EnsureAllValuesExist(RegistryKey& key);
    // Raises ExceptionRegistryRequest when any value is missing (nothing is
    // changed then).
    void ReadAllFromRegistry(const RegistryKey& key);
    void WriteAllToRegistry(RegistryKey& key);

    virtual void Dump() const {}

private:
    value_entW& AddValueEntry(const CZString& name);

    ByteBuffer m_queryBuffer;
    // Deques: names and entries stay in place while more are added, as the
    // entries point at the names and the maps at the entries.
    std::deque<CZString> m_valueNames;
    std::deque<value_entW> m_valueEntries;
    std::vector<std::unique_ptr<RegistryDataMap>> m_maps;
};
