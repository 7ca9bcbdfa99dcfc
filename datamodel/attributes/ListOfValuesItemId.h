/*
 * Gives one list entry an id that is exact and changeable: it never acts as a wildcard, and its
 * index can be replaced after construction. The virtual overrides serve callers that hold an
 * AttributeId, while the inline operators compare two item ids directly by index.
 */
#pragma once
// ListOfValuesItemId: the position of one item inside a list-valued setting.
#include <memory>
#include "datamodel/attributes/AttributeId.h"

class KQCORE_API ListOfValuesItemId : public AttributeId {
public:
    ListOfValuesItemId(unsigned int index = 0);
    ListOfValuesItemId(const ListOfValuesItemId& other);
    ListOfValuesItemId& operator=(const ListOfValuesItemId& other);
    ~ListOfValuesItemId() override;

    bool IsDynamicallyGeneratedAttributeId() const override { return false; }
    bool IsWildcard() const override { return false; }
    bool ContainsWildcard() const override { return false; }
    // Index 3 yields 12288. The shift drops the upper twelve bits of a 32-bit index, so 0 and
    // 1048576 both yield 0; equal results do not prove equal indexes.
    unsigned int GetValueForChecksum() const override { return m_uIndex << 12; }
    // "value".
    CZString GetAsCpssString() const override;
    std::unique_ptr<AttributeId> Clone() const override;
    bool IsEqual(const AttributeId& other) const override;
    // With no wildcard on this side, both wildcard comparisons come down to exact equality.
    bool IsEqualWithWildcards(const AttributeId& other) const override { return IsEqual(other); }
    bool IsEqualWithWildcardsOnlyOnRight(const AttributeId& other) const override { return IsEqual(other); }
    bool LessThan(const AttributeId& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool verbose) const override;

    unsigned int GetItemIndex() const { return m_uIndex; }
    void SetItemIndex(unsigned int index) { m_uIndex = index; }
    bool operator==(const ListOfValuesItemId& other) const { return m_uIndex == other.m_uIndex; }
    bool operator!=(const ListOfValuesItemId& other) const { return m_uIndex != other.m_uIndex; }
    bool operator<(const ListOfValuesItemId& other) const { return m_uIndex < other.m_uIndex; }

private:
    unsigned int m_uIndex;
};
