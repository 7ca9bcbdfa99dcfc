// Hostile inputs for the attribute-bytes readers, run through the same
// driver as the fuzz target: the first byte picks the reader (0 identifiers,
// 1 values, 2 raw list, 3 indexed list, 4 namespaces, 5 stored-state blob).
// Accepted input must round-trip; refused input must raise the exception
// its reader names, never read past the end or allocate from a bad length.
#include <gtest/gtest.h>

#include "tests/fuzz/AttributeBytesFuzzInput.h"
#include "tests/kqutil/AttributeBytesSamples.h"

using abtest::Hex;

namespace {

struct RegressionCase {
    const char* bytes;
    abfuzz::Outcome expected;
};

const RegressionCase kCases[] = {
    // Identifiers
    {"00 02 AC 00 00 00 07 03 00 AC 00 00 00 08 FE FF 00 00", abfuzz::kAccepted},
    {"00 01", abfuzz::kUnhandledSyntax},
    {"00 00", abfuzz::kUnhandledSyntax},
    {"00 02 AC 00 00", abfuzz::kNotEnoughBytes},
    {"00 05 FF FF 61 00", abfuzz::kNotEnoughBytes},          // count with the sign bit set
    {"00 03 FF 7F 61 00", abfuzz::kNotEnoughBytes},          // count far beyond the bytes
    {"00 08 00 00 02 00 61 00", abfuzz::kNotEnoughBytes},
    // Values
    {"01 05 02 01 03 00 2C 01 00 00", abfuzz::kAccepted},
    {"01 0C 00 FF FF FF FF FF FF FF 7F", abfuzz::kAccepted},  // seconds without a calendar date
    {"01 0A 00 FF FF FF 7F", abfuzz::kNotEnoughBytes},       // blob length 2 GiB
    {"01 0A 00 FF FF FF FF 01", abfuzz::kNotEnoughBytes},
    {"01 0B 00 00 FF FF FF FF x", abfuzz::kNotEnoughBytes},  // nested list length 4 GiB
    {"01 0B 00 00 05 00 00 00 x", abfuzz::kNotEnoughBytes},
    {"01 0B 00 00 02 00 00 00 41 42", abfuzz::kNotEnoughBytes},
    {"01 0B 00 00 04 00 00 00 i", abfuzz::kBadAttributeBytesFormat},
    {"01 0B 00 00 06 00 00 00 x 02 01", abfuzz::kNotEnoughBytes},  // damaged record inside
    {"01 02 00 01", abfuzz::kUnhandledSyntax},
    {"01 02 00", abfuzz::kNotEnoughBytes},
    {"01 0D 00", abfuzz::kUnhandledSyntax},
    {"01 09 00 01 00 00 00 02 00 00 00 03", abfuzz::kNotEnoughBytes},
    // Raw lists
    {"02 x", abfuzz::kAccepted},
    {"02 41 42 52", abfuzz::kNotEnoughBytes},
    {"02 i", abfuzz::kBadAttributeBytesFormat},
    {"02 x 02", abfuzz::kNotEnoughBytes},
    {"02 x 02 01 00 00 00 05 00 01 02 01 00 00 00 05 00 00", abfuzz::kDuplicateId},
    {"02 x 02 01 00 00 00 0B 00 00 0C 00 00 00 x 02 07 00 00 00 05 00 01 02 02 00 00 00 05 00 00",
     abfuzz::kAccepted},
    {"02 x 02 01 00 00 00 0B 00 00 0F 00 00 00 x 02 07 00 00 00 05 00 01 02 02 00 00 00 05 00 00",
     abfuzz::kNotEnoughBytes},  // the nested list swallows part of the next record
    // Indexed lists
    {"03 i x 02 01 00 00 00 03 00 01 00 00 00 02 01 00 00 00 03 00 02 00 00 00", abfuzz::kDuplicateId},
    {"03 x x", abfuzz::kBadAttributeBytesFormat},
    {"03 i x 06 00 00 00 00 03 00 01 00 00 00", abfuzz::kTypeMismatch},  // list entry that is no option
    {"03 i x 06 00 00 00 00 02 00 04 89 13 00 00", abfuzz::kAccepted},
    // Namespaces
    {"04 n 01 02 03 04 05 06 07 08 i x", abfuzz::kAccepted},
    {"04 n 01 02", abfuzz::kNotEnoughBytes},
    {"04 n 01 02 03 04 05 06 07 08 i x 09 01 00 00 00 03 00 05 00 00 00", abfuzz::kTypeMismatch},
    {"04 n 01 02 03 04 05 06 07 08 i x 09 01 00 00 00 0B 00 00 04 00 00 00 x 09 01 00 00 00 0B 00 00 04 00 00 00 x",
     abfuzz::kDuplicateId},
    {"04 n 01 02 03 04 05 06 07 08 i x 09 01 00 00 00 0B 00 00 05 00 00 00 x 02", abfuzz::kNotEnoughBytes},
    // Stored-state blobs
    // Bodies without a compressed-buffer footer are refused.
    {"05 10 00 00 00 01 00 07 20 00 00 00 00 00 00 00 00", abfuzz::kOtherRefusal},
    {"05 10 00 00 00 01 00 07 20 00 00 00 00 00 00 00", abfuzz::kBadPersistentFormat},
    {"05 10 00 00 00 01 00 07 21 00 00 00 00 00 00 00 00", abfuzz::kBadPersistentFormat},
    {"05 10 00 00 00 01 00 07 20 00 00 00 00 00 00 00 00 n", abfuzz::kOtherRefusal},
    {"05 10 00 00 00 01 00 07 20 00 00 00 00 00 00 00 00 i 01 02 03 04 05 06 07 08 i x",
     abfuzz::kOtherRefusal},
};

}  // namespace

TEST(AttributeBytesFuzzRegressionTest, HostileInputsAreRefusedWithTheRightException) {
    for (const RegressionCase& c : kCases) {
        SCOPED_TRACE(c.bytes);
        ByteBuffer input = Hex(c.bytes);
        EXPECT_EQ(abfuzz::Run(input.data(), input.size()), c.expected);
    }
}

TEST(AttributeBytesFuzzRegressionTest, DeeplyNestedListsAreWalked) {
    // 64 lists inside one another, each a record of feature 1 in its parent.
    ByteBuffer list = Hex("x");
    for (int depth = 0; depth < 64; ++depth) {
        ByteBuffer outer = Hex("x 02 01 00 00 00 0B 00 00");
        outer.append(ByteBuffer::createFromLongValue(static_cast<LONG>(list.size())));
        outer.append(list);
        list = outer;
    }
    ByteBuffer input = Hex("02");
    input.append(list);
    EXPECT_EQ(abfuzz::Run(input.data(), input.size()), abfuzz::kAccepted);
    input.resize(input.size() - 1);
    EXPECT_EQ(abfuzz::Run(input.data(), input.size()), abfuzz::kNotEnoughBytes);
}
