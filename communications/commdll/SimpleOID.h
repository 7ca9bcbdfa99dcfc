#pragma once
// SimpleOID: one SNMP object named by its OID text, with its value; and
// CSimpleOIDList, an ordered list of them that owns its records by default.
#include <vector>
#include "communications/commdll/KqComsApi.h"
#include "platform/system/WinTypes.h"

struct KQCOMS_API SimpleOID {
    WCHAR oid[512];    // dotted decimal; after a GET-NEXT, the one returned
    WCHAR value[256];  // OCTET STRING and OBJECT IDENTIFIER values
    INT32 type;        // BER tag; for a SET, the type to send
    INT32 intValue;    // integer types
    INT32 length;      // characters of a text value; the integer again; bytes of a SET string
};

// Record types as the transactions report them.
enum : INT32 { SNMP_TYPE_INTEGER = 2, SNMP_TYPE_OCTET_STRING = 4, SNMP_TYPE_NULL = 5, SNMP_TYPE_OID = 6 };

// The SNMP versions a transaction tries.
enum SNMP_VERSION_SUPPORTED { SNMP_V1 = 0, SNMP_V3_SHA = 1, SNMP_V3_MD5 = 2, SNMP_VERSION_UNKNOWN = 3 };

// An array of records, not owned.
struct KQCOMS_API MultiSimpleObject {
    SimpleOID* records;
    int count;
};

// OIDs with the receivers of their values: an integer when integer is set,
// else at most capacity characters (with the NUL) of text.
struct KQCOMS_API OIDMultiValueEntry {
    int capacity;
    const WCHAR* oid;
    WCHAR* text;
    INT32* integer;
};

struct KQCOMS_API OIDMultiValuePair {
    OIDMultiValueEntry* entries;
    int count;
};

class KQCOMS_API CSimpleOIDList {
public:
    explicit CSimpleOIDList(bool ownsRecords = true);
    CSimpleOIDList(const CSimpleOIDList&) = delete;
    CSimpleOIDList& operator=(const CSimpleOIDList&) = delete;
    virtual ~CSimpleOIDList();

    // A new zeroed record holding oid (at most 511 characters); only for
    // owning lists (null otherwise).
    SimpleOID* AddOID(const WCHAR* oid);
    // Owning lists store a copy, others the caller's pointer.
    void AddItem(SimpleOID* record);
    int InsertItem(SimpleOID* record, int index);
    SimpleOID* GetItem(int index) const;
    SimpleOID* operator[](int index) const { return GetItem(index); }
    int GetSize() const { return static_cast<int>(m_records.size()); }
    // The index, or -1 when out of range.
    int RemoveItem(int index);
    void RemoveAll();
    bool OwnsRecords() const { return m_owns; }

private:
    std::vector<SimpleOID*> m_records;
    bool m_owns;
};
