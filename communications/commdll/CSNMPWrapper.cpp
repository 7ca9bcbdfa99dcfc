#include "communications/commdll/CSNMPWrapper.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

void CopyName(char* field, const char* name) {
    std::memset(field, 0, CSNMPWrapper::kCommunityField);
    if (name != nullptr) std::strncpy(field, name, CSNMPWrapper::kCommunityField - 1);
}

// Writes a message from its end towards its start; Finish reverses it.
class BackwardWriter {
public:
    BackwardWriter(BYTE* out, int size) : m_out(out), m_size(size < 0 ? 0 : size) {}

    void Byte(BYTE b) {
        if (m_used >= m_size) {
            m_overflow = true;
            return;
        }
        m_out[m_used++] = b;
    }
    int Mark() const { return m_used; }
    bool Overflow() const { return m_overflow; }

    void Length(uint32_t length) {
        if (length < 0x80) {
            Byte(static_cast<BYTE>(length));
            return;
        }
        int count = 0;
        while (length != 0) {
            Byte(static_cast<BYTE>(length & 0xff));
            length >>= 8;
            ++count;
        }
        Byte(static_cast<BYTE>(0x80 | count));
    }
    // Closes an element whose contents were written since mark.
    void Close(int mark, BYTE tag) {
        Length(static_cast<uint32_t>(m_used - mark));
        Byte(tag);
    }
    void Integer(int32_t value) {
        const int mark = m_used;
        uint32_t bits = static_cast<uint32_t>(value);
        // Minimal two's complement: stop once the rest is sign extension.
        for (;;) {
            BYTE low = static_cast<BYTE>(bits & 0xff);
            Byte(low);
            int32_t rest = static_cast<int32_t>(bits) >> 8;
            bits = static_cast<uint32_t>(rest);
            if ((rest == 0 && !(low & 0x80)) || (rest == -1 && (low & 0x80))) break;
        }
        Close(mark, SNMP_TAG_INTEGER);
    }
    void Octets(const BYTE* bytes, int count, BYTE tag) {
        const int mark = m_used;
        for (int i = count - 1; i >= 0; --i) Byte(bytes[i]);
        Close(mark, tag);
    }
    void Base128(uint64_t value) {
        Byte(static_cast<BYTE>(value & 0x7f));
        value >>= 7;
        while (value != 0) {
            Byte(static_cast<BYTE>(0x80 | (value & 0x7f)));
            value >>= 7;
        }
    }
    // Dotted text; false when it is not an object identifier.
    bool Oid(const char* text) {
        std::vector<uint64_t> arcs;
        if (text == nullptr || *text == 0) return false;
        const char* p = text;
        if (*p == '.') ++p;  // a leading dot, as net-snmp writes them
        for (;;) {
            if (*p < '0' || *p > '9') return false;
            uint64_t arc = 0;
            while (*p >= '0' && *p <= '9') {
                arc = arc * 10 + static_cast<uint64_t>(*p - '0');
                if (arc > 0xffffffffull) return false;
                ++p;
            }
            arcs.push_back(arc);
            if (*p == 0) break;
            if (*p != '.') return false;
            ++p;
        }
        if (arcs.size() < 2 || arcs.size() > 128 || arcs[0] > 2 || (arcs[0] < 2 && arcs[1] >= 40)) return false;
        const int mark = m_used;
        for (size_t i = arcs.size() - 1; i >= 2; --i) Base128(arcs[i]);
        Base128(arcs[0] * 40 + arcs[1]);
        Close(mark, SNMP_TAG_OBJECT_IDENTIFIER);
        return true;
    }
    int Finish() {
        if (m_overflow) return -1;
        std::reverse(m_out, m_out + m_used);
        return m_used;
    }

private:
    BYTE* m_out;
    int m_size;
    int m_used = 0;
    bool m_overflow = false;
};

// Reads one element range of a datagram; every read is bounded by m_end.
class Reader {
public:
    Reader(const BYTE* data, int begin, int end) : m_data(data), m_pos(begin), m_end(end) {}

    bool AtEnd() const { return m_pos == m_end; }
    int Pos() const { return m_pos; }

    bool Tag(uint32_t& tag) {
        if (m_pos >= m_end) return false;
        BYTE first = m_data[m_pos++];
        if ((first & 0x1f) != 0x1f) {
            tag = first;
            return true;
        }
        tag = 0;
        for (int count = 0;; ++count) {
            if (m_pos >= m_end || count == 4) return false;
            BYTE b = m_data[m_pos++];
            tag = (tag << 7) | (b & 0x7f);
            if (!(b & 0x80)) return true;
        }
    }
    // A definite length that fits the bytes left.
    bool Length(int& length) {
        if (m_pos >= m_end) return false;
        BYTE first = m_data[m_pos++];
        uint32_t value = first;
        if (first & 0x80) {
            int count = first & 0x7f;
            if (count == 0 || count > 4 || count > m_end - m_pos) return false;
            value = 0;
            for (int i = 0; i < count; ++i) value = (value << 8) | m_data[m_pos++];
        }
        if (value > static_cast<uint32_t>(m_end - m_pos)) return false;
        length = static_cast<int>(value);
        return true;
    }
    // Tag and length of the next element; its contents start at Pos().
    bool Header(uint32_t& tag, int& length) { return Tag(tag) && Length(length); }
    bool Expect(uint32_t wanted, int& length) {
        uint32_t tag;
        return Header(tag, length) && tag == wanted;
    }
    void Skip(int length) { m_pos += length; }
    bool Integer(int32_t& value) {
        int length;
        if (!Expect(SNMP_TAG_INTEGER, length)) return false;
        return Contents(length, value);
    }
    bool Contents(int length, int32_t& value) {
        if (length < 1 || length > 5 || (length == 5 && m_data[m_pos] != 0)) return false;
        CSNMPWrapper::ParseBase256(m_data + m_pos, length, value);
        m_pos += length;
        return true;
    }
    const BYTE* Here() const { return m_data + m_pos; }

private:
    const BYTE* m_data;
    int m_pos;
    int m_end;
};

// Dotted text of OID contents; false when a subidentifier passes 32 bits or
// the text does not fit size (with its NUL).
bool OidText(const BYTE* bytes, int count, char* out, int size, int& textLength) {
    if (count < 1) return false;
    std::string text;
    int i = 0;
    bool first = true;
    while (i < count) {
        uint64_t value = 0;
        int octets = 0;
        for (;;) {
            if (i >= count) return false;  // the last octet had its continuation bit
            BYTE b = bytes[i++];
            value = (value << 7) | (b & 0x7f);
            if (++octets > 5 || value > 0xffffffffull) return false;
            if (!(b & 0x80)) break;
        }
        char part[24];
        if (first) {
            uint64_t arc1 = value < 40 ? 0 : value < 80 ? 1 : 2;
            std::snprintf(part, sizeof part, "%llu.%llu", static_cast<unsigned long long>(arc1),
                          static_cast<unsigned long long>(value - arc1 * 40));
            first = false;
        } else {
            std::snprintf(part, sizeof part, ".%llu", static_cast<unsigned long long>(value));
        }
        text += part;
    }
    if (static_cast<int>(text.size()) + 1 > size) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    textLength = static_cast<int>(text.size());
    return true;
}

struct Binding {
    uint32_t tag = 0;
    int valueBegin = 0;
    int valueLength = 0;
    int oidBegin = 0;
    int oidLength = 0;
};

// Walks to binding index. 1 found, 0 no binding there, -1 not an error-free
// SNMPv1 GetResponse.
// Reads an SNMPv1 GetResponse up to its error index; the reader is left at
// the binding list.
bool ResponseHeader(const BYTE* data, int size, Reader& pdu, int32_t& id, int32_t& status, int32_t& errorIndex) {
    if (data == nullptr || size <= 0) return false;
    Reader message(data, 0, size);
    int length;
    if (!message.Expect(SNMP_TAG_SEQUENCE, length)) return false;
    Reader outer(data, message.Pos(), message.Pos() + length);
    int32_t version;
    if (!outer.Integer(version) || version != 0) return false;
    uint32_t tag;
    if (!outer.Header(tag, length)) return false;  // the community, not compared
    outer.Skip(length);
    if (!outer.Expect(SNMP_PDU_RESPONSE, length)) return false;
    pdu = Reader(data, outer.Pos(), outer.Pos() + length);
    return pdu.Integer(id) && pdu.Integer(status) && pdu.Integer(errorIndex);
}

int FindBinding(const BYTE* data, int size, int index, int32_t* requestId, Binding& binding) {
    if (data == nullptr || size <= 0 || index < 0) return -1;
    Reader pdu(data, 0, 0);
    int32_t id, status, errorIndex;
    if (!ResponseHeader(data, size, pdu, id, status, errorIndex)) return -1;
    if (status != 0 || errorIndex != 0) return -1;
    int length;
    if (requestId != nullptr) *requestId = id;
    if (!pdu.Expect(SNMP_TAG_SEQUENCE, length)) return -1;
    Reader list(data, pdu.Pos(), pdu.Pos() + length);
    for (int i = 0; i < index; ++i) {
        if (!list.Expect(SNMP_TAG_SEQUENCE, length)) return -1;
        Reader item(data, list.Pos(), list.Pos() + length);
        int oidLength;
        if (!item.Expect(SNMP_TAG_OBJECT_IDENTIFIER, oidLength)) return -1;
        list.Skip(length);
    }
    if (list.AtEnd()) return 0;
    if (!list.Expect(SNMP_TAG_SEQUENCE, length)) return -1;
    Reader item(data, list.Pos(), list.Pos() + length);
    if (!item.Expect(SNMP_TAG_OBJECT_IDENTIFIER, binding.oidLength)) return -1;
    binding.oidBegin = item.Pos();
    item.Skip(binding.oidLength);
    if (!item.Header(binding.tag, binding.valueLength)) return -1;
    binding.valueBegin = item.Pos();
    // A malformed name or integer fails the binding for every reader.
    std::vector<char> text(static_cast<size_t>(binding.oidLength) * 11 + 8);
    int textLength;
    if (!OidText(data + binding.oidBegin, binding.oidLength, text.data(), static_cast<int>(text.size()), textLength)) {
        return -1;
    }
    if (binding.tag == SNMP_TAG_INTEGER || binding.tag == SNMP_TAG_COUNTER32 || binding.tag == SNMP_TAG_GAUGE32 ||
        binding.tag == SNMP_TAG_TIMETICKS) {
        const int n = binding.valueLength;
        if (n < 1 || n > 5 || (n == 5 && data[binding.valueBegin] != 0)) return -1;
    }
    return 1;
}

}  // namespace

CSNMPAttributes::CSNMPAttributes() = default;

CSNMPAttributes::CSNMPAttributes(const char* oid, BYTE type, intptr_t value, int length)
    : m_type(type), m_value(value), m_length(length) {
    if (oid != nullptr) std::strncpy(m_oid, oid, sizeof m_oid - 1);
    if (type == SNMP_TAG_OCTET_STRING && value != 0) {
        const char* bytes = reinterpret_cast<const char*>(value);
        size_t count = length < 0 ? std::strlen(bytes) : static_cast<size_t>(length);
        m_bytes.assign(bytes, bytes + count);
        m_bytes.push_back(0);
        m_length = static_cast<int>(count);
    }
}

CSNMPAttributes::CSNMPAttributes(const CSNMPAttributes& other) = default;
CSNMPAttributes& CSNMPAttributes::operator=(const CSNMPAttributes& other) = default;
CSNMPAttributes::~CSNMPAttributes() = default;

intptr_t CSNMPAttributes::GetValue() const {
    return m_type == SNMP_TAG_OCTET_STRING && !m_bytes.empty() ? reinterpret_cast<intptr_t>(m_bytes.data())
                                                               : m_value;
}

void CSNMPAttributesArray::Add(const char* oid, BYTE type, intptr_t value, int length) {
    m_oidTexts.emplace_back(oid != nullptr ? oid : "");
    m_types.push_back(type);
    if (type == SNMP_TAG_OCTET_STRING || type == SNMP_TAG_OBJECT_IDENTIFIER) {
        const char* bytes = value != 0 ? reinterpret_cast<const char*>(value) : "";
        size_t count = length < 0 ? std::strlen(bytes) : static_cast<size_t>(length);
        std::vector<char> copy(bytes, bytes + count);
        copy.push_back(0);
        m_bytes.push_back(std::move(copy));
        m_values.push_back(0);
        m_lengths.push_back(static_cast<int>(count));
    } else {
        m_bytes.emplace_back();
        m_values.push_back(value);
        m_lengths.push_back(length);
    }
}

const char* const* CSNMPAttributesArray::GetOIDs() {
    m_oids.clear();
    for (size_t i = 0; i < m_oidTexts.size(); ++i) {
        m_oids.push_back(m_oidTexts[i].c_str());
        if (!m_bytes[i].empty()) m_values[i] = reinterpret_cast<intptr_t>(m_bytes[i].data());
    }
    m_oids.push_back(nullptr);
    return m_oids.data();
}

CSNMPWrapper::CSNMPWrapper() = default;

CSNMPWrapper::CSNMPWrapper(const char* readCommunity, const char* writeCommunity) : m_namesGiven(true) {
    CopyName(m_readCommunity, readCommunity);
    CopyName(m_writeCommunity, writeCommunity);
}

CSNMPWrapper::~CSNMPWrapper() = default;

void CSNMPWrapper::setPublicCommunityName(const char* name) { CopyName(m_readCommunity, name); }
void CSNMPWrapper::setPrivateCommunityName(const char* name) { CopyName(m_writeCommunity, name); }
void CSNMPWrapper::setCommunityNames(const char* readName, const char* writeName) {
    CopyName(m_readCommunity, readName);
    CopyName(m_writeCommunity, writeName);
}

int CSNMPWrapper::Build(BYTE* out, int outSize, BYTE pdu, const char* community, const char* const* oids,
                        const BYTE* types, const intptr_t* values, const int* lengths, int32_t requestId) {
    if (out == nullptr || outSize <= 0 || community == nullptr || oids == nullptr) return -1;
    int count = 0;
    while (oids[count] != nullptr) ++count;
    BackwardWriter writer(out, outSize);
    const int listMark = writer.Mark();
    for (int i = count - 1; i >= 0; --i) {
        const int bindingMark = writer.Mark();
        const BYTE type = types != nullptr ? types[i] : static_cast<BYTE>(SNMP_TAG_NULL);
        switch (type) {
            case SNMP_TAG_NULL:
                writer.Byte(0);
                writer.Byte(SNMP_TAG_NULL);
                break;
            case SNMP_TAG_INTEGER:
                writer.Integer(static_cast<int32_t>(values[i]));
                break;
            case SNMP_TAG_OCTET_STRING: {
                const BYTE* bytes = reinterpret_cast<const BYTE*>(values[i]);
                int length = lengths[i];
                if (bytes == nullptr) bytes = reinterpret_cast<const BYTE*>("");
                if (length < 0) length = static_cast<int>(std::strlen(reinterpret_cast<const char*>(bytes)));
                writer.Octets(bytes, length, SNMP_TAG_OCTET_STRING);
                break;
            }
            case SNMP_TAG_OBJECT_IDENTIFIER:
                if (!writer.Oid(reinterpret_cast<const char*>(values[i]))) return -1;
                break;
            default:
                return -1;
        }
        if (!writer.Oid(oids[i])) return -1;
        writer.Close(bindingMark, SNMP_TAG_SEQUENCE);
        if (writer.Overflow()) return -1;
    }
    writer.Close(listMark, SNMP_TAG_SEQUENCE);
    writer.Integer(0);  // error-index
    writer.Integer(0);  // error-status
    writer.Integer(requestId);
    writer.Close(listMark, pdu);
    writer.Octets(reinterpret_cast<const BYTE*>(community), static_cast<int>(std::strlen(community)),
                  SNMP_TAG_OCTET_STRING);
    writer.Integer(0);  // version 1
    writer.Close(listMark, SNMP_TAG_SEQUENCE);
    return writer.Finish();
}

int CSNMPWrapper::BuildGetRequest(BYTE* out, int outSize, const char* community, const char* oid,
                                  int32_t requestId) {
    const char* oids[] = {oid, nullptr};
    if (oid == nullptr) return -1;
    return Build(out, outSize, SNMP_PDU_GET, community, oids, nullptr, nullptr, nullptr, requestId);
}

int CSNMPWrapper::BuildGetRequestMulti(BYTE* out, int outSize, const char* community, const char* const* oids,
                                       int32_t requestId) {
    return Build(out, outSize, SNMP_PDU_GET, community, oids, nullptr, nullptr, nullptr, requestId);
}

int CSNMPWrapper::BuildGetNextRequest(BYTE* out, int outSize, const char* community, const char* oid,
                                      int32_t requestId) {
    const char* oids[] = {oid, nullptr};
    if (oid == nullptr) return -1;
    return Build(out, outSize, SNMP_PDU_GETNEXT, community, oids, nullptr, nullptr, nullptr, requestId);
}

int CSNMPWrapper::BuildGetNextRequestMulti(BYTE* out, int outSize, const char* community, const char* const* oids,
                                           int32_t requestId) {
    return Build(out, outSize, SNMP_PDU_GETNEXT, community, oids, nullptr, nullptr, nullptr, requestId);
}

int CSNMPWrapper::BuildSetRequest(BYTE* out, int outSize, const char* community, const char* oid, BYTE type,
                                  intptr_t value, int length, int32_t requestId) {
    const char* oids[] = {oid, nullptr};
    if (oid == nullptr) return -1;
    return Build(out, outSize, SNMP_PDU_SET, community, oids, &type, &value, &length, requestId);
}

int CSNMPWrapper::BuildSetRequestMulti(BYTE* out, int outSize, const char* community, const char* const* oids,
                                       const BYTE* types, const intptr_t* values, const int* lengths,
                                       int32_t requestId) {
    if (types == nullptr || values == nullptr || lengths == nullptr) return -1;
    return Build(out, outSize, SNMP_PDU_SET, community, oids, types, values, lengths, requestId);
}

int CSNMPWrapper::BuildSetRequestMulti(BYTE* out, int outSize, const char* community, CSNMPAttributesArray& values,
                                       int32_t requestId) {
    const char* const* oids = values.GetOIDs();
    return Build(out, outSize, SNMP_PDU_SET, community, oids, values.GetTypes(), values.GetValues(),
                 values.GetLengths(), requestId);
}

bool CSNMPWrapper::ResponseRequestId(const BYTE* data, int size, int32_t& requestId) {
    Reader pdu(data, 0, 0);
    int32_t status, errorIndex;
    return ResponseHeader(data, size, pdu, requestId, status, errorIndex);
}

int CSNMPWrapper::ResponseType(const BYTE* data, int size, int index, int32_t* requestId, char* oidText,
                               int oidSize) {
    Binding binding;
    int found = FindBinding(data, size, index, requestId, binding);
    if (found <= 0) return found;
    if (oidText != nullptr) {
        int textLength;
        if (!OidText(data + binding.oidBegin, binding.oidLength, oidText, oidSize, textLength)) return -1;
    }
    return static_cast<int>(binding.tag);
}

int CSNMPWrapper::ResponseData(const BYTE* data, int size, int index, void* value, int capacity) {
    Binding binding;
    if (FindBinding(data, size, index, nullptr, binding) <= 0 || value == nullptr) return -1;
    const BYTE* contents = data + binding.valueBegin;
    switch (binding.tag) {
        case SNMP_TAG_INTEGER:
        case SNMP_TAG_COUNTER32:
        case SNMP_TAG_GAUGE32:
        case SNMP_TAG_TIMETICKS: {
            if (capacity < 4) return -1;
            const int length = binding.valueLength;
            if (length < 1 || length > 5 || (length == 5 && contents[0] != 0)) return -1;
            int32_t number;
            ParseBase256(contents, length, number);
            std::memcpy(value, &number, 4);
            return number;
        }
        case SNMP_TAG_OCTET_STRING: {
            if (capacity < 1) return -1;
            const int copied = std::min(binding.valueLength, capacity - 1);
            std::memcpy(value, contents, static_cast<size_t>(copied));
            static_cast<char*>(value)[copied] = 0;
            return copied;
        }
        case SNMP_TAG_OBJECT_IDENTIFIER: {
            int textLength;
            if (!OidText(contents, binding.valueLength, static_cast<char*>(value), capacity, textLength)) return -1;
            return textLength;
        }
        default:
            return -1;
    }
}

int CSNMPWrapper::ParseBase256(const BYTE* bytes, int count, int32_t& value) {
    if (bytes == nullptr || count <= 0) {
        value = 0;
        return 0;
    }
    uint32_t bits = (bytes[0] & 0x80) ? 0xffffffffu : 0;
    for (int i = 0; i < count; ++i) bits = (bits << 8) | bytes[i];
    value = static_cast<int32_t>(bits);
    return count;
}
