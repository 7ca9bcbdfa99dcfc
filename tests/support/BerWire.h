#pragma once
// BER pieces for the scripted peers of the tests and fuzz targets (LDAP,
// SNMP): lengths, elements and integers written and read. Header only.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kqtest {
namespace berwire {

inline std::string Length(size_t length) {
    if (length < 0x80) return std::string(1, static_cast<char>(length));
    std::string bytes;
    for (size_t rest = length; rest != 0; rest >>= 8) bytes.insert(bytes.begin(), static_cast<char>(rest & 0xFF));
    return std::string(1, static_cast<char>(0x80 | bytes.size())) + bytes;
}

inline std::string Tlv(uint8_t tag, const std::string& content) {
    return std::string(1, static_cast<char>(tag)) + Length(content.size()) + content;
}

inline std::string Integer(uint8_t tag, int value) {
    std::string bytes;
    unsigned rest = static_cast<unsigned>(value);
    do {
        bytes.insert(bytes.begin(), static_cast<char>(rest & 0xFF));
        rest >>= 8;
    } while (rest != 0);
    if ((static_cast<uint8_t>(bytes[0]) & 0x80) != 0) bytes.insert(bytes.begin(), '\0');
    return Tlv(tag, bytes);
}

// Reads the element at bytes[at]: its tag, where its content starts and its
// length. False when it is incomplete or its length cannot be read.
inline bool Element(const std::string& bytes, size_t at, uint8_t& tag, size_t& content, size_t& length) {
    if (at + 2 > bytes.size()) return false;
    tag = static_cast<uint8_t>(bytes[at]);
    size_t next = at + 1;
    uint8_t first = static_cast<uint8_t>(bytes[next++]);
    if (first < 0x80) {
        length = first;
    } else {
        size_t count = first & 0x7F;
        if (count == 0 || count > 4 || next + count > bytes.size()) return false;
        length = 0;
        for (size_t i = 0; i < count; ++i) length = (length << 8) | static_cast<uint8_t>(bytes[next++]);
    }
    content = next;
    return content + length <= bytes.size();
}

// The unsigned value of an integer's content (at most 4 octets used).
inline unsigned Number(const std::string& bytes, size_t content, size_t length) {
    unsigned value = 0;
    for (size_t i = 0; i < length && i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[content + i]);
    return value;
}

// A dotted OID's encoding (the content of its element).
inline std::string Oid(const std::string& dotted) {
    std::string out;
    unsigned arcs[64];
    size_t count = 0;
    unsigned value = 0;
    for (size_t i = 0; i <= dotted.size() && count < 64; ++i) {
        if (i == dotted.size() || dotted[i] == '.') {
            arcs[count++] = value;
            value = 0;
        } else {
            value = value * 10 + static_cast<unsigned>(dotted[i] - '0');
        }
    }
    if (count < 2) return out;
    out += static_cast<char>(arcs[0] * 40 + arcs[1]);
    for (size_t i = 2; i < count; ++i) {
        std::string chunk(1, static_cast<char>(arcs[i] & 0x7F));
        for (unsigned rest = arcs[i] >> 7; rest != 0; rest >>= 7) chunk.insert(chunk.begin(), static_cast<char>(0x80 | (rest & 0x7F)));
        out += chunk;
    }
    return out;
}

}  // namespace berwire
}  // namespace kqtest
