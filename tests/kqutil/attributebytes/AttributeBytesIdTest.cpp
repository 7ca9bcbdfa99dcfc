/*
 * Checks identifiers against literal byte strings in both directions, then their ordering, their
 * fixed-buffer form and their display text. A table pairs a maker for each kind with its expected
 * bytes, and one test drives the whole table through writing, reading, cloning and comparing. The
 * expected bytes start with a one-byte type code, followed by little-endian fields. Reading goes
 * through a helper that also reports how many bytes were left over.
 */
#include <gtest/gtest.h>

#include <functional>
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesIdFactory.h"
#include "tests/kqutil/attributebytes/AttributeBytesSamples.h"
#include "utilities/ground/Exceptions.h"
#include "tests/support/TestSupport.h"

namespace attribute_bytes_id_test {

using abtest::Hex;
using abtest::ToHex;

namespace {

// The reading call takes the remaining count by reference and lowers it by what it used, which is
// how left receives the unread byte count. The const_cast is there because the call wants a
// pointer to non-const bytes.
std::unique_ptr<AttributeBytesId> Read(const ByteBuffer& bytes, unsigned int* left = nullptr) {
    unsigned char* cursor = const_cast<unsigned char*>(bytes.data());
    unsigned int remaining = static_cast<unsigned int>(bytes.size());
    std::unique_ptr<AttributeBytesId> id = AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(cursor, remaining);
    if (left != nullptr) *left = remaining;
    return id;
}

// make builds a new object at each call; state is the full expected encoding, type code included.
struct IdCase {
    const char* name;
    std::function<std::unique_ptr<AttributeBytesId>()> make;
    const char* state;
};

// Names are written as a two-byte character count and then two bytes per character, so abc gives
// 03 00 61 00 62 00 63 00. A capability writes its two-byte type before its four-byte feature, the
// reverse of the constructor's order: (172, 3) gives 03 00 AC 00 00 00. Negative numbers are two's
// complement, so -2 becomes FE FF. 23002 is 0x59DA and gives DA 59 00 00.
const IdCase kEveryKind[] = {
    {"feature 172", [] { return std::make_unique<AttributeBytesFeatureId>(172); }, "02 AC 00 00 00"},
    {"new feature, empty name", [] { return std::make_unique<AttributeBytesNewFeatureId>(); }, "03 00 00"},
    {"value -1", [] { return std::make_unique<AttributeBytesValueId>(-1); }, "04 FF FF FF FF"},
    {"new value abc", [] { return std::make_unique<AttributeBytesNewValueId>(CZString(u"abc")); },
     "05 03 00 61 00 62 00 63 00"},
    {"list item 2", [] { return std::make_unique<AttributeBytesListOfValuesItemId>(2); }, "06 02 00 00 00"},
    {"capability 172/3", [] { return std::make_unique<AttributeBytesCapabilityId>(172, 3); }, "07 03 00 AC 00 00 00"},
    {"capability 5/2", [] { return std::make_unique<AttributeBytesCapabilityId>(5, 2); }, "07 02 00 05 00 00 00"},
    {"new capability", [] { return std::make_unique<AttributeBytesNewCapabilityId>(CZString(u"Z"), -2); },
     "08 FE FF 01 00 5A 00"},
    {"namespace 23002", [] { return std::make_unique<AttributeBytesNameSpacesId>(23002); }, "09 DA 59 00 00"},
};

}  // namespace

TEST(AttributeBytesIdTest, EveryKindWritesItsLayoutAndReadsBackEqual) {
    for (const IdCase& c : kEveryKind) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AttributeBytesId> id = c.make();
        EXPECT_EQ(ToHex(id->GetTypeAndIdentifierState()), ToHex(Hex(c.state)));

        ByteBuffer withTail = Hex(c.state);
        // The extra byte shows that reading stops at the identifier's own end; exactly this one
        // byte must be left.
        withTail.push_back(0xEE);
        unsigned int left = 0;
        std::unique_ptr<AttributeBytesId> back = Read(withTail, &left);
        EXPECT_EQ(left, 1u);
        EXPECT_EQ(back->GetAttributeBytesIdType(), id->GetAttributeBytesIdType());
        EXPECT_TRUE(back->IsEqual(*id));
        EXPECT_TRUE(id->Clone()->IsEqual(*id));
        // Equal identifiers must not be less than each other in either direction, or an ordered
        // container would treat them as two keys.
        EXPECT_FALSE(back->LessThan(*id));
        EXPECT_FALSE(id->LessThan(*back));
    }
}

TEST(AttributeBytesIdTest, BadBytesAreRefused) {
    struct {
        const char* bytes;
        // Selects the expected exception. The code byte is judged before the payload, so a lone 00
        // is an unknown code and not a short input, while an empty input has no code to judge and
        // counts as short.
        bool unknownCode;
    } cases[] = {
        {"", false},
        {"00", true},
        {"01", true},  // ABIDE_UNSPECIFIED is never created
        {"0A", true},
        {"FF 00 00 00 00", true},
        {"02 AC 00 00", false},  // three of four payload bytes
        {"05 03 00 61 00 62 00", false},  // name cut short
        {"05 FF FF 61 00", false},  // count beyond the bytes
        {"07 03 00 AC 00", false},
        {"08 03", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        if (c.unknownCode)
            EXPECT_THROW(Read(Hex(c.bytes)), ExceptionUnhandledSyntax);
        else
            EXPECT_THROW(Read(Hex(c.bytes)), ExceptionNotEnoughBytesForDesiredDataType);
    }
    EXPECT_THROW(AttributeBytesIdFactory().CreateAttributeBytesId(AttributeBytesId::ABIDE_UNSPECIFIED),
                 ExceptionUnhandledSyntax);
}

TEST(AttributeBytesIdTest, OrderIsTypeCodeThenFields) {
    // Feature is compared before type, although the type comes first in the bytes: 1/5 sorts
    // before 2/3 even though 5 is greater than 3.
    AttributeBytesCapabilityId f1t5(1, 5), f2t3(2, 3), f2t4(2, 4);
    EXPECT_TRUE(f1t5.LessThan(f2t3));
    EXPECT_FALSE(f2t3.LessThan(f1t5));
    EXPECT_TRUE(f2t3.LessThan(f2t4));
    EXPECT_FALSE(f2t3.IsEqual(f2t4));

    AttributeBytesFeatureId feature7(7);
    AttributeBytesValueId value7(7);
    EXPECT_FALSE(feature7.IsEqual(value7));
    // Both hold 7, so the type codes decide: 02 for a feature, 04 for a value.
    EXPECT_TRUE(feature7.LessThan(value7));
    EXPECT_FALSE(value7.LessThan(feature7));
    // The code decides before any field.
    EXPECT_TRUE(AttributeBytesFeatureId(1000).LessThan(AttributeBytesValueId(-1000)));

    // Fields compare as signed numbers; compared as raw unsigned values, -2 would sort after 1.
    EXPECT_TRUE(AttributeBytesValueId(-2).LessThan(AttributeBytesValueId(1)));
    AttributeBytesNewCapabilityId a1(CZString(u"a"), 1), a2(CZString(u"a"), 2), b0(CZString(u"b"), 0);
    EXPECT_TRUE(a1.LessThan(a2));
    // The name outranks the type: a with 2 still sorts before b with 0.
    EXPECT_TRUE(a2.LessThan(b0));
    // Names compare exactly, case included.
    EXPECT_FALSE(AttributeBytesNewValueId(CZString(u"Abc")).IsEqual(AttributeBytesNewValueId(CZString(u"abc"))));
    // Upper-case A (0x41) has a lower character code than a (0x61).
    EXPECT_TRUE(AttributeBytesNewValueId(CZString(u"Abc")).LessThan(AttributeBytesNewValueId(CZString(u"abc"))));
}

TEST(AttributeBytesIdTest, ByteArrayFormChecksCapacity) {
    AttributeBytesNewValueId id(CZString(u"abc"));
    unsigned char bytes[9] = {};
    // Nine bytes are one for the code, two for the count and six for three characters. The return
    // value is the number written, and a capacity of 8 raises.
    EXPECT_EQ(id.GetTypeAndIdentifierState(bytes, 9), 9u);
    EXPECT_EQ(ToHex(ByteBuffer(bytes, 9)), ToHex(Hex("05 03 00 61 00 62 00 63 00")));
    EXPECT_THROW(id.GetTypeAndIdentifierState(bytes, 8), ExceptionNotEnoughBytesForDesiredDataType);

    ByteBuffer out = Hex("99 99");
    id.GetTypeAndIdentifierState(out);
    // The buffer form replaces what was there; appending to the two old bytes would give 11.
    EXPECT_EQ(out.size(), 9u);
}

TEST(AttributeBytesIdTest, DisplayStrings) {
    EXPECT_EQ(kqtest::W("ABIDE_NAMESPACE"), AttributeBytesId::GetDebugDisplayString(AttributeBytesId::ABIDE_NAMESPACE).c_str());
    EXPECT_EQ(kqtest::W("UNKNOWN!"),
              AttributeBytesId::GetDebugDisplayString(static_cast<AttributeBytesId::AttributeBytesIdEnum>(40)).c_str());
    EXPECT_EQ(kqtest::W("ABIDE_FEATURE AttributeBytes Id: 172 (0xac)"),
              AttributeBytesFeatureId(172).GetDumpDisplayString().c_str());
    EXPECT_EQ(kqtest::W("ABIDE_CAPABILITY AttributeBytes Id: feature 5 (0x5), type 2 (0x2)"),
              AttributeBytesCapabilityId(5, 2).GetDumpDisplayString().c_str());
    EXPECT_EQ(kqtest::W("ABIDE_NEWVALUE AttributeBytes Id: abc"),
              AttributeBytesNewValueId(CZString(u"abc")).GetDumpDisplayString().c_str());
}

}  // namespace attribute_bytes_id_test
