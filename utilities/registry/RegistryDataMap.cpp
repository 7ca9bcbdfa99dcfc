#include "utilities/registry/RegistryDataMap.h"

#include <cstring>
#include <string>

namespace {

const WCHAR* TypeName(DWORD type) {
    switch (type) {
    case REG_NONE: return u"REG_NONE";
    case REG_SZ: return u"REG_SZ";
    case REG_EXPAND_SZ: return u"REG_EXPAND_SZ";
    case REG_BINARY: return u"REG_BINARY";
    case REG_DWORD: return u"REG_DWORD";
    case REG_DWORD_BIG_ENDIAN: return u"REG_DWORD_BIG_ENDIAN";
    case REG_LINK: return u"REG_LINK";
    case REG_MULTI_SZ: return u"REG_MULTI_SZ";
    case REG_QWORD: return u"REG_QWORD";
    default: return u"<Unknown Type!>";
    }
}

// The text of REG_SZ data up to its terminator, never past the data's end.
CZString TextOfEntry(const ByteBuffer& bytes) {
    std::u16string text(bytes.size() / sizeof(WCHAR), u'\0');
    if (!text.empty()) std::memcpy(&text[0], bytes.data(), text.size() * sizeof(WCHAR));
    size_t end = text.find(u'\0');
    if (end != std::u16string::npos) text.resize(end);
    return CZString(text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

RegistryDataMap::RegistryDataMap(const CZString& valueName, value_entW& entry)
    : m_valueName(valueName), m_entry(entry) {}

RegistryDataMap::~RegistryDataMap() = default;

bool RegistryDataMap::DoesRegistryValueExist(const RegistryKey& key) const { return key.DoesValueExist(m_valueName); }

ByteBuffer RegistryDataMap::EntryBytes() const {
    if (m_entry.ve_valuelen == 0 || m_entry.ve_valueptr == 0) return ByteBuffer();
    return ByteBuffer(reinterpret_cast<const unsigned char*>(m_entry.ve_valueptr), m_entry.ve_valuelen);
}

CZString RegistryDataMap::GetValueEntryDebugString(const value_entW& entry) {
    ByteBuffer bytes;
    if (entry.ve_valuelen != 0 && entry.ve_valueptr != 0) {
        bytes.setWithLpbyte(reinterpret_cast<const unsigned char*>(entry.ve_valueptr), entry.ve_valuelen);
    }
    CZString data;
    switch (entry.ve_type) {
    case REG_SZ:
        data = TextOfEntry(bytes);
        break;
    case REG_BINARY:
        data = bytes.empty() ? CZString(u"false") : CZString(bytes.getAsBoolValue() ? u"true" : u"false");
        break;
    case REG_DWORD:
        if (bytes.size() >= 4) data.Format(u"%ld", bytes.getAsLongValue());
        break;
    default:
        data = u"<Interpretation not implemented!>";
        break;
    }
    CZString text;
    text.Format(u"name:%s type:%s len:%ld data:%s", entry.ve_valuename != nullptr ? entry.ve_valuename : u"",
                TypeName(entry.ve_type), static_cast<LONG>(entry.ve_valuelen), data.c_str());
    return text;
}

RegistryBoolDataMap::RegistryBoolDataMap(const CZString& valueName, value_entW& entry, bool& variable)
    : RegistryDataMap(valueName, entry), m_variable(variable) {}

void RegistryBoolDataMap::UpdateRegistryFromDataReference(RegistryKey& key) {
    key.SetBooleanValue(GetValueName(), m_variable);
}

void RegistryBoolDataMap::UpdateDataReferenceFromRegistryValue() {
    if (GetValueEntry().ve_type != REG_BINARY) return;
    ByteBuffer bytes = EntryBytes();
    if (!bytes.empty()) m_variable = bytes.getAsBoolValue();
}

RegistryLongDataMap::RegistryLongDataMap(const CZString& valueName, value_entW& entry, LONG& variable)
    : RegistryDataMap(valueName, entry), m_variable(variable) {}

void RegistryLongDataMap::UpdateRegistryFromDataReference(RegistryKey& key) {
    key.SetLongValue(GetValueName(), m_variable);
}

void RegistryLongDataMap::UpdateDataReferenceFromRegistryValue() {
    if (GetValueEntry().ve_type != REG_DWORD) return;
    ByteBuffer bytes = EntryBytes();
    if (!bytes.empty()) m_variable = bytes.getAsLongValue();
}

RegistryStringDataMap::RegistryStringDataMap(const CZString& valueName, value_entW& entry, CZString& variable)
    : RegistryDataMap(valueName, entry), m_variable(variable) {}

void RegistryStringDataMap::UpdateRegistryFromDataReference(RegistryKey& key) {
    key.SetStringValue(GetValueName(), m_variable);
}

void RegistryStringDataMap::UpdateDataReferenceFromRegistryValue() {
    if (GetValueEntry().ve_type != REG_SZ) return;
    m_variable = TextOfEntry(EntryBytes());
}

RegistryBytesDataMap::RegistryBytesDataMap(const CZString& valueName, value_entW& entry, ByteBuffer& variable)
    : RegistryDataMap(valueName, entry), m_variable(variable) {}

void RegistryBytesDataMap::UpdateRegistryFromDataReference(RegistryKey& key) {
    key.SetBytesValue(GetValueName(), m_variable);
}

void RegistryBytesDataMap::UpdateDataReferenceFromRegistryValue() {
    if (GetValueEntry().ve_type != REG_BINARY) return;
    m_variable = EntryBytes();
}
