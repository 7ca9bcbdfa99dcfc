/*
 * Checks the SNMP version 1 codec from both ends: requests it builds are compared with literal
 * bytes, and responses assembled here by hand are given to its two readers. Tlv and Cat nest into
 * Binding and Response, so that a test spells out little more than the field it varies. The
 * expected bytes never come from the codec itself, so an error shared by its writing and reading
 * sides cannot cancel out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>
#include "communications/commdll/CSNMPWrapper.h"

namespace csnmp_wrapper_test {

namespace {

using Bytes = std::vector<BYTE>;

// Hands the builder a zeroed buffer and cuts it to the length returned. A negative length gives an
// empty vector, so a refused build shows up as a plain mismatch with the expected bytes.
Bytes Build(const std::function<int(BYTE*, int)>& build, int size = 1734) {
    Bytes out(static_cast<size_t>(size));
    int length = build(out.data(), size);
    if (length < 0) return Bytes();
    out.resize(static_cast<size_t>(length));
    return out;
}

// Lengths below 128 take one byte; longer bodies take 0x82 and two bytes, high byte first, so 300
// gives 82 01 2C. The two-byte form is used even where one would do, and it holds lengths up to
// 65535.
Bytes Tlv(BYTE tag, const Bytes& body) {
    Bytes out{tag};
    if (body.size() < 0x80) {
        out.push_back(static_cast<BYTE>(body.size()));
    } else {
        out.push_back(0x82);
        out.push_back(static_cast<BYTE>(body.size() >> 8));
        out.push_back(static_cast<BYTE>(body.size()));
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A GetResponse: version, PDU tag, error status and the bindings as given.
Bytes Response(const Bytes& bindings, BYTE version = 0, BYTE pdu = 0xA2, BYTE status = 0, BYTE id = 7) {
    // The id is a single signed content byte, so values from 128 up would read back as negative.
    // The bindings arrive already wrapped one by one; the SEQUENCE around the whole list is added
    // here.
    Bytes body = Cat({Tlv(0x02, {id}), Tlv(0x02, {status}), Tlv(0x02, {0}), Tlv(0x30, bindings)});
    return Tlv(0x30, Cat({Tlv(0x02, {version}), Tlv(0x04, {'p', 'u', 'b'}), Tlv(pdu, body)}));
}

// Content bytes without tag and length, which Binding adds. The first byte joins the first two
// arcs: 1 * 40 + 3 = 43 = 0x2B.
const Bytes kSysDescrOid = {0x2B, 6, 1, 2, 1, 1, 1, 0};

// The OID is raw content, but the value must be a complete element with its own tag and length.
Bytes Binding(const Bytes& oid, const Bytes& value) { return Tlv(0x30, Cat({Tlv(0x06, oid), value})); }

TEST(CSNMPWrapperTest, GetRequestHasTheStandardBytes) {
    CSNMPWrapper codec;
    Bytes message = Build([&](BYTE* out, int size) {
        return codec.BuildGetRequest(out, size, "public", "1.3.6.1.2.1.1.1.0", 1);
    });
    // The nested lengths have to agree: 0x26 = 38 bytes follow the first two, 0x19 = 25 follow the
    // PDU header, and the one binding is 0x0C = 12 bytes, the OID and a NULL value (05 00).
    const Bytes expected = {0x30, 0x26, 0x02, 0x01, 0x00, 0x04, 0x06, 0x70, 0x75, 0x62, 0x6C, 0x69, 0x63, 0xA0,
                            0x19, 0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x0E, 0x30, 0x0C,
                            0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x01, 0x00, 0x05, 0x00};
    EXPECT_EQ(expected, message);
}

TEST(CSNMPWrapperTest, IntegersAndLengthsTakeTheirMinimalForms) {
    CSNMPWrapper codec;
    // The edges of the minimal form: 128 needs a leading 00, since 80 alone would read as -128,
    // and -129 needs FF before 7F, since 7F alone is 127.
    struct Case {
        int32_t id;
        Bytes encoded;
    } cases[] = {{128, {0x02, 0x02, 0x00, 0x80}}, {-1, {0x02, 0x01, 0xFF}}, {-129, {0x02, 0x02, 0xFF, 0x7F}},
                 {0, {0x02, 0x01, 0x00}}, {0x7FFFFFFF, {0x02, 0x04, 0x7F, 0xFF, 0xFF, 0xFF}}};
    for (const Case& c : cases) {
        Bytes message = Build([&](BYTE* out, int size) { return codec.BuildGetRequest(out, size, "p", "1.3", c.id); });
        // The request id follows the PDU tag and its length.
        auto pdu = std::find(message.begin(), message.end(), 0xA0);
        // The first 0xA0 is the PDU tag because no byte before it can have that value: short
        // length, version 0 and the community "p".
        ASSERT_NE(pdu, message.end());
        // Skipping two bytes is right while the PDU is shorter than 128 bytes and its length
        // therefore takes one.
        EXPECT_TRUE(std::equal(c.encoded.begin(), c.encoded.end(), pdu + 2)) << c.id;
    }
    // An OCTET STRING of 200 bytes in a SET: length octets 81 C8.
    std::string value(200, 'x');
    // For an octet string the integer value argument carries the address of the text, so the
    // string has to live until the build returns.
    Bytes set = Build([&](BYTE* out, int size) {
        return codec.BuildSetRequest(out, size, "private", "1.3.6.1", 0x04, reinterpret_cast<intptr_t>(value.c_str()),
                                     200, 5);
    });
    const Bytes prefix = {0x04, 0x81, 0xC8, 'x'};
    EXPECT_NE(std::search(set.begin(), set.end(), prefix.begin(), prefix.end()), set.end());
    // 0xA3 directly after the community is the SetRequest tag, so one search proves both the
    // community and the kind of PDU.
    const Bytes pduAfterCommunity = {0x04, 0x07, 'p', 'r', 'i', 'v', 'a', 't', 'e', 0xA3};
    EXPECT_NE(std::search(set.begin(), set.end(), pduAfterCommunity.begin(), pduAfterCommunity.end()), set.end());
}

TEST(CSNMPWrapperTest, BuildsRefuseWhatTheyCannotWrite) {
    CSNMPWrapper codec;
    const char* oids[] = {"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.5.0", nullptr};
    const BYTE types[] = {0x41, 0x02};
    const intptr_t values[] = {1, 2};
    const int lengths[] = {4, 4};
    Bytes out(1734);
    // Count 1 limits the build to the first entry, whose type 0x41 is refused for a SET.
    EXPECT_EQ(-1, codec.BuildSetRequestMulti(out.data(), 1734, "private", oids, types, values, lengths, 1));
    // In order: no arc, a single arc, a letter, a first arc above 2, a second arc above 39 under
    // 1, an empty arc and an arc beyond 32 bits.
    for (const char* bad : {"", "1", "1.3.x", "3.1", "1.40", "1..3", "1.3.99999999999"}) {
        EXPECT_EQ(-1, codec.BuildGetRequest(out.data(), 1734, "public", bad, 1)) << bad;
    }
    // A message that does not fit: -1, nothing written past the buffer.
    Bytes small(20 + 8, 0xEE);
    EXPECT_EQ(-1, codec.BuildGetRequestMulti(small.data(), 20, "public", oids, 1));
    // The eight bytes after the stated size are a guard. Those before it are not checked, as a
    // refused build may have written some of them.
    for (size_t i = 20; i < small.size(); ++i) EXPECT_EQ(0xEE, small[i]);
    // The length of a build with ample room marks the exact limit: a buffer of that size must do,
    // and one byte less must be refused.
    const int full = codec.BuildGetRequest(out.data(), 1734, "public", "1.3.6.1.2.1.1.1.0", 1);
    Bytes exact(static_cast<size_t>(full) + 8, 0xEE);
    EXPECT_EQ(full, codec.BuildGetRequest(exact.data(), full, "public", "1.3.6.1.2.1.1.1.0", 1));
    EXPECT_EQ(-1, codec.BuildGetRequest(exact.data(), full - 1, "public", "1.3.6.1.2.1.1.1.0", 1));
    for (size_t i = static_cast<size_t>(full); i < exact.size(); ++i) EXPECT_EQ(0xEE, exact[i]);
}

TEST(CSNMPWrapperTest, ReadsTheBindingsOfAResponse) {
    CSNMPWrapper codec;
    // The second OID has a first arc pair of two bytes: 88 37 is 8 * 128 + 55 = 1079, and 1079 -
    // 80 = 999, hence 2.999. It serves as name and as value, so both conversions are covered.
    const Bytes message = Response(Cat({Binding(kSysDescrOid, Tlv(0x04, {'H', 'i'})),
                                        Binding({0x88, 0x37, 0x03}, Tlv(0x06, {0x88, 0x37, 0x03})),
                                        Binding(kSysDescrOid, Tlv(0x41, {0x00, 0xFF, 0xFF, 0xFF, 0xFF})),
                                        Binding(kSysDescrOid, Tlv(0x02, {0xFF, 0x7F}))}));
    int32_t id = 0;
    char oid[512];
    EXPECT_EQ(0x04, codec.ResponseType(message.data(), static_cast<int>(message.size()), 0, &id, oid, sizeof oid));
    EXPECT_EQ(7, id);
    EXPECT_STREQ("1.3.6.1.2.1.1.1.0", oid);
    char text[16];
    EXPECT_EQ(2, codec.ResponseData(message.data(), static_cast<int>(message.size()), 0, text, sizeof text));
    EXPECT_STREQ("Hi", text);
    EXPECT_EQ(0x06, codec.ResponseType(message.data(), static_cast<int>(message.size()), 1, nullptr, oid, sizeof oid));
    EXPECT_STREQ("2.999.3", oid);
    // An OID value is delivered as dotted text, and the return value is the length of that text,
    // not of its three encoded bytes.
    EXPECT_EQ(7, codec.ResponseData(message.data(), static_cast<int>(message.size()), 1, text, sizeof text));
    EXPECT_STREQ("2.999.3", text);
    int32_t number = 0;
    // The return value is left unchecked: numbers are returned as well as stored, and this counter
    // as a signed number is -1, the same as a refusal.
    codec.ResponseData(message.data(), static_cast<int>(message.size()), 2, &number, 4);
    EXPECT_EQ(0xFFFFFFFFu, static_cast<uint32_t>(number));
    EXPECT_EQ(-129, codec.ResponseData(message.data(), static_cast<int>(message.size()), 3, &number, 4));
    // An index past the last binding gives 0, which keeps the end of the list apart from a refused
    // message (-1).
    EXPECT_EQ(0, codec.ResponseType(message.data(), static_cast<int>(message.size()), 4));
    // A text longer than the field is cut to it; an OID text is refused.
    EXPECT_EQ(1, codec.ResponseData(message.data(), static_cast<int>(message.size()), 0, text, 2));
    EXPECT_STREQ("H", text);
    // Four bytes cannot hold "2.999.3" and its end. A shortened OID would still look valid but
    // name another object.
    EXPECT_EQ(-1, codec.ResponseType(message.data(), static_cast<int>(message.size()), 1, nullptr, oid, 4));
}

TEST(CSNMPWrapperTest, RefusesMessagesThatAreNotErrorFreeV1Responses) {
    CSNMPWrapper codec;
    const Bytes binding = Binding(kSysDescrOid, Tlv(0x04, {'a'}));
    const Bytes bad[] = {
        Response(binding, 1),                 // SNMPv2c
        Response(binding, 0, 0xA2, 2),        // noSuchName
        Response(binding, 0, 0xA8),           // a report
        Response(binding, 0, 0xA0),           // a request
    };
    // Both readers start from the raw message, so each has to refuse it by itself.
    for (const Bytes& message : bad) {
        EXPECT_EQ(-1, codec.ResponseType(message.data(), static_cast<int>(message.size()), 0));
        char text[8];
        EXPECT_EQ(-1, codec.ResponseData(message.data(), static_cast<int>(message.size()), 0, text, sizeof text));
    }
}

// Hostile answers: each is refused without reading past its bytes.
TEST(CSNMPWrapperTest, RefusesHostileEncodings) {
    CSNMPWrapper codec;
    // Shorter than 128 bytes, so its outer length is the single byte at index 1; the altered
    // copies below rely on that.
    const Bytes good = Response(Binding(kSysDescrOid, Tlv(0x02, {0x01})));
    std::vector<Bytes> hostile;
    // Cuts after each possible length, starting with the empty message, whose data pointer may be
    // null.
    for (size_t cut = 0; cut < good.size(); ++cut) hostile.emplace_back(good.begin(), good.begin() + cut);
    hostile.push_back(Cat({{0x30, 0x85, 0, 0, 0, 0, static_cast<BYTE>(good.size() - 2)}, Bytes(good.begin() + 2, good.end())}));
    Bytes overLength = good;
    overLength[1] = static_cast<BYTE>(overLength[1] + 1);  // one more byte than there is
    hostile.push_back(overLength);
    hostile.push_back(Response(Binding(kSysDescrOid, Tlv(0x02, {0x01, 0, 0, 0, 0}))));  // 5 octets, no 0x00 first
    hostile.push_back(Response(Binding(kSysDescrOid, Tlv(0x02, {0, 0, 0, 0, 0, 1}))));  // 6 octets
    // The arc is 0x10 * 128^4 = 2^32, one more than 32 bits can hold.
    hostile.push_back(Response(Binding({0x2B, 0x90, 0x80, 0x80, 0x80, 0x00}, Tlv(0x02, {1}))));  // subid > 32 bits
    hostile.push_back(Response(Binding({0x2B, 0x86}, Tlv(0x02, {1}))));  // continuation at the end
    hostile.push_back(Response(Binding({}, Tlv(0x02, {1}))));             // empty OID
    for (const Bytes& message : hostile) {
        std::vector<BYTE> exact(message);  // ASan sees any read past the end
        int32_t number;
        char oid[512];
        // A damaged message may count as refused (-1) or as having no such binding (0), but
        // reading its data must give -1 either way.
        EXPECT_LE(codec.ResponseType(exact.data(), static_cast<int>(exact.size()), 0, nullptr, oid, sizeof oid), 0);
        EXPECT_EQ(-1, codec.ResponseData(exact.data(), static_cast<int>(exact.size()), 0, &number, 4));
    }
    // Five octets with a leading zero are an unsigned 32-bit value.
    const Bytes unsignedFive = Response(Binding(kSysDescrOid, Tlv(0x42, {0x00, 0x80, 0, 0, 1})));
    int32_t number = 0;
    // The value does not fit a signed number; its 32 bits are kept and the caller casts them back.
    codec.ResponseData(unsignedFive.data(), static_cast<int>(unsignedFive.size()), 0, &number, 4);
    EXPECT_EQ(0x80000001u, static_cast<uint32_t>(number));
}

TEST(CSNMPWrapperTest, ParseBase256TakesTheSignFromTheFirstByte) {
    int32_t value = 0;
    // FF 7F is -256 + 127 = -129, while the leading 00 below keeps 0x80 positive.
    const BYTE negative[] = {0xFF, 0x7F};
    EXPECT_EQ(2, CSNMPWrapper::ParseBase256(negative, 2, value));
    EXPECT_EQ(-129, value);
    const BYTE positive[] = {0x00, 0x80};
    CSNMPWrapper::ParseBase256(positive, 2, value);
    EXPECT_EQ(128, value);
}

}  // namespace

}  // namespace csnmp_wrapper_test
