/*
 * Implements what feature and capability ids have in common: shared cloning, assignment that
 * carries the cached dictionary row along, and the test for lists of attribute lists.
 */
#include "datamodel/attributes/SettingId.h"

SettingId::~SettingId() = default;

SharedPtr<AttributeId, AttributeIdCompare> SettingId::CloneShared() const {
    return SharedPtr<AttributeId, AttributeIdCompare>(CloneSettingId().release());
}

SettingId& SettingId::operator=(const SettingId& other) {
    AttributeId::operator=(other);
    // Row and serial travel together, since GetCachedRow returns the row only for a matching
    // serial.
    m_pCachedRow = other.m_pCachedRow;
    m_cachedRowSerial = other.m_cachedRowSerial;
    return *this;
}

CZString SettingId::GetDumpDisplayString(bool verbose) const { return AttributeId::GetDumpDisplayString(verbose); }

bool SettingId::IsListOfValuesOfListOfAttributes() const {
    return GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES &&
           GetSyntax() == AttributeValue::AVTE_LISTOFATTRIBUTES;
}
