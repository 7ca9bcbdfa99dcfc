#pragma once
// AttributeId: the abstract name of one node of the settings tree (a feature,
// a capability, a list item or an option value). Ids are small value objects
// holding numbers; names and properties are read from the calling thread's
// dictionaries on demand.
#include <memory>
#include <vector>
#include "utilities/ground/CZString.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SmallBlockCache.h"

class ListOfValuesItemId;

class KQCORE_API AttributeId {
public:
    enum AttributeIdEnum : int {
        AIDE_FEATURE = 1,
        AIDE_CAPABILITY = 2,
        AIDE_LISTITEM = 3,
        AIDE_VALUE = 4,
    };

    virtual ~AttributeId();
    // Made and freed by the thousand: blocks of the per-thread cache.
    KQ_SMALL_BLOCKS
    virtual bool IsDynamicallyGeneratedAttributeId() const = 0;
    virtual bool IsWildcard() const = 0;
    virtual bool ContainsWildcard() const = 0;
    virtual unsigned int GetValueForChecksum() const = 0;
    virtual CZString GetAsCpssString() const = 0;
    virtual std::unique_ptr<AttributeId> Clone() const = 0;
    virtual bool IsEqual(const AttributeId& other) const = 0;
    virtual bool IsEqualWithWildcards(const AttributeId& other) const = 0;
    virtual bool IsEqualWithWildcardsOnlyOnRight(const AttributeId& other) const = 0;
    virtual bool LessThan(const AttributeId& other) const = 0;
    // The kind's debug name.
    virtual CZString GetDumpDisplayString(bool verbose) const;
    // Writes nothing.
    virtual void Dump(bool verbose) const = 0;

    AttributeIdEnum GetAttributeIdType() const { return m_eType; }
    CZString GetTypeDebugDisplayString() const { return GetDebugDisplayString(m_eType); }
    // "Feature", "Capability", "ItemId", "ValueId"; "UNKNOWN!" otherwise.
    static CZString GetDebugDisplayString(AttributeIdEnum type);

    // A list-item id with item ids left takes the first of them (removed from
    // the vector); any other case gives a clone of this id.
    std::unique_ptr<AttributeId> ResolveToSpecificAttributeId(std::vector<ListOfValuesItemId>& itemIds) const;

protected:
    explicit AttributeId(AttributeIdEnum type) : m_eType(type) {}
    AttributeId(const AttributeId&) = default;
    // The kind is fixed at construction.
    AttributeId& operator=(const AttributeId&) { return *this; }
    bool operator==(const AttributeId& other) const { return m_eType == other.m_eType; }
    bool operator<(const AttributeId& other) const { return m_eType < other.m_eType; }

private:
    AttributeIdEnum m_eType;
};

// SharedPtr policy: ids compare by IsEqual and LessThan.
struct AttributeIdCompare {
    static bool Equal(const AttributeId& a, const AttributeId& b) { return a.IsEqual(b); }
    static bool Less(const AttributeId& a, const AttributeId& b) { return a.LessThan(b); }
};

struct AttributeIdPointerLessThanComparator {
    bool operator()(const AttributeId* a, const AttributeId* b) const { return a->LessThan(*b); }
};
