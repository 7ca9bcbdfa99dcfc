#pragma once
// RegistryDataMap and its four typed forms: bind one registry value name to
// a variable of the caller. Writing stores the variable in the form
// RegistryKey fixes for its type; reading takes the entry a multiple-value
// query filled and leaves the variable unchanged when the entry's type is
// not the one of the map (or, for bool and number, when it is empty).
// The map refers to its entry and to the variable; both must outlive it.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/registry/RegistryKey.h"

class RegistryDataMap {
public:
    RegistryDataMap(const CZString& valueName, value_entW& entry);
    RegistryDataMap(const RegistryDataMap&) = delete;
    RegistryDataMap& operator=(const RegistryDataMap&) = delete;
    virtual ~RegistryDataMap();

    virtual void UpdateRegistryFromDataReference(RegistryKey& key) = 0;
    virtual void UpdateDataReferenceFromRegistryValue() = 0;
    virtual void Dump() const {}

    const CZString& GetValueName() const { return m_valueName; }
    value_entW& GetValueEntry() const { return m_entry; }
    bool DoesRegistryValueExist(const RegistryKey& key) const;

    // "name:<name> type:<type name> len:<length> data:<data text>".
    static CZString GetValueEntryDebugString(const value_entW& entry);

protected:
    // The entry's data bytes.
    ByteBuffer EntryBytes() const;

private:
    CZString m_valueName;
    value_entW& m_entry;
};

class RegistryBoolDataMap : public RegistryDataMap {
public:
    RegistryBoolDataMap(const CZString& valueName, value_entW& entry, bool& variable);
    void UpdateRegistryFromDataReference(RegistryKey& key) override;
    void UpdateDataReferenceFromRegistryValue() override;

private:
    bool& m_variable;
};

class RegistryLongDataMap : public RegistryDataMap {
public:
    RegistryLongDataMap(const CZString& valueName, value_entW& entry, LONG& variable);
    void UpdateRegistryFromDataReference(RegistryKey& key) override;
    void UpdateDataReferenceFromRegistryValue() override;

private:
    LONG& m_variable;
};

class RegistryStringDataMap : public RegistryDataMap {
public:
    RegistryStringDataMap(const CZString& valueName, value_entW& entry, CZString& variable);
    void UpdateRegistryFromDataReference(RegistryKey& key) override;
    void UpdateDataReferenceFromRegistryValue() override;

private:
    CZString& m_variable;
};

class RegistryBytesDataMap : public RegistryDataMap {
public:
    RegistryBytesDataMap(const CZString& valueName, value_entW& entry, ByteBuffer& variable);
    void UpdateRegistryFromDataReference(RegistryKey& key) override;
    void UpdateDataReferenceFromRegistryValue() override;

private:
    ByteBuffer& m_variable;
};
