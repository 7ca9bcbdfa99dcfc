#pragma once
// CSNMPWrapper: the SNMPv1 message codec (BER, X.690). Writes GetRequest,
// GetNextRequest and SetRequest messages into a caller's buffer and reads
// the variable bindings of a GetResponse one at a time. Every operation
// answers a count, -1 on failure.
//
// Answers are untrusted: every length is checked against the bytes left in
// its element, long-form lengths of more than 4 octets, integers of more
// than 4 octets (5 when the first is 0x00) and subidentifiers above 32 bits
// are refused, and nothing is written past a caller's field.
#include <cstdint>
#include <string>
#include <vector>
#include "communications/commdll/KqComsApi.h"
#include "platform/system/WinTypes.h"

// BER tags the codec knows.
enum : BYTE {
    SNMP_TAG_INTEGER = 0x02,
    SNMP_TAG_OCTET_STRING = 0x04,
    SNMP_TAG_NULL = 0x05,
    SNMP_TAG_OBJECT_IDENTIFIER = 0x06,
    SNMP_TAG_SEQUENCE = 0x30,
    SNMP_TAG_COUNTER32 = 0x41,
    SNMP_TAG_GAUGE32 = 0x42,
    SNMP_TAG_TIMETICKS = 0x43,
    SNMP_PDU_GET = 0xA0,
    SNMP_PDU_GETNEXT = 0xA1,
    SNMP_PDU_RESPONSE = 0xA2,
    SNMP_PDU_SET = 0xA3,
};

// One value of a SET.
class CSNMPAttributes {
public:
    CSNMPAttributes();
    // For an OCTET STRING, value points at length bytes (length -1: a
    // NUL-terminated text), which are copied; for INTEGER it is the number.
    CSNMPAttributes(const char* oid, BYTE type, intptr_t value, int length);
    CSNMPAttributes(const CSNMPAttributes& other);
    CSNMPAttributes& operator=(const CSNMPAttributes& other);
    virtual ~CSNMPAttributes();

    BYTE GetType() const { return m_type; }
    intptr_t GetValue() const;
    int GetLength() const { return m_length; }
    const char* GetOID() const { return m_oid; }

private:
    BYTE m_type = SNMP_TAG_NULL;
    intptr_t m_value = 0;
    std::vector<char> m_bytes;  // an OCTET STRING's copy and a spare byte
    int m_length = 0;
    char m_oid[512] = {};
};

// The values of a multi-variable SET as parallel arrays.
class CSNMPAttributesArray {
public:
    void Add(const char* oid, BYTE type, intptr_t value, int length);
    int GetCount() const { return static_cast<int>(m_types.size()); }
    // Null-terminated array of the OID texts.
    const char* const* GetOIDs();
    const BYTE* GetTypes() const { return m_types.data(); }
    const intptr_t* GetValues() const { return m_values.data(); }
    const int* GetLengths() const { return m_lengths.data(); }

private:
    std::vector<BYTE> m_types;
    std::vector<intptr_t> m_values;
    std::vector<int> m_lengths;
    std::vector<std::string> m_oidTexts;
    std::vector<std::vector<char>> m_bytes;
    std::vector<const char*> m_oids;
};

class CSNMPWrapper {
public:
    enum { kCommunityField = 640 };

    CSNMPWrapper();
    CSNMPWrapper(const char* readCommunity, const char* writeCommunity);
    virtual ~CSNMPWrapper();

    void setPublicCommunityName(const char* name);
    void setPrivateCommunityName(const char* name);
    void setCommunityNames(const char* readName, const char* writeName);
    const char* getPublicCommunityName() const { return m_readCommunity; }
    const char* getPrivateCommunityName() const { return m_writeCommunity; }
    bool hasCommunityNames() const { return m_namesGiven; }

    // Message length, -1 when it cannot be built or does not fit outSize.
    int BuildGetRequest(BYTE* out, int outSize, const char* community, const char* oid, int32_t requestId);
    int BuildGetRequestMulti(BYTE* out, int outSize, const char* community, const char* const* oids,
                             int32_t requestId);
    int BuildGetNextRequest(BYTE* out, int outSize, const char* community, const char* oid, int32_t requestId);
    int BuildGetNextRequestMulti(BYTE* out, int outSize, const char* community, const char* const* oids,
                                 int32_t requestId);
    int BuildSetRequest(BYTE* out, int outSize, const char* community, const char* oid, BYTE type, intptr_t value,
                        int length, int32_t requestId);
    // oids ends with a null pointer; types, values and lengths run parallel.
    int BuildSetRequestMulti(BYTE* out, int outSize, const char* community, const char* const* oids,
                             const BYTE* types, const intptr_t* values, const int* lengths, int32_t requestId);
    int BuildSetRequestMulti(BYTE* out, int outSize, const char* community, CSNMPAttributesArray& values,
                             int32_t requestId);

    // Whether the datagram is an SNMPv1 GetResponse (whatever its error
    // status), and its request id.
    static bool ResponseRequestId(const BYTE* data, int size, int32_t& requestId);
    // The BER tag of binding index's value; 0 when the message has no binding
    // there; -1 when it is not an error-free SNMPv1 GetResponse. requestId
    // and oidText (oidSize bytes with the NUL) are filled when given.
    int ResponseType(const BYTE* data, int size, int index, int32_t* requestId = nullptr, char* oidText = nullptr,
                     int oidSize = 0);
    // The value of binding index: integer types into an int32_t at value
    // (capacity at least 4), answering the value; OCTET STRING bytes (at most
    // capacity - 1) and a NUL, answering the count copied; OBJECT IDENTIFIER
    // as dotted text, answering its length. -1 for other tags or failures.
    int ResponseData(const BYTE* data, int size, int index, void* value, int capacity);
    // Bytes consumed; value is the big-endian two's-complement number.
    static int ParseBase256(const BYTE* bytes, int count, int32_t& value);
    int PrintPacket(const char*, const BYTE*, int) { return 0; }

private:
    int Build(BYTE* out, int outSize, BYTE pdu, const char* community, const char* const* oids, const BYTE* types,
              const intptr_t* values, const int* lengths, int32_t requestId);

    char m_readCommunity[kCommunityField] = {};
    char m_writeCommunity[kCommunityField] = {};
    bool m_namesGiven = false;
};
