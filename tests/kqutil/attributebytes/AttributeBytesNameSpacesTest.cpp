#include <gtest/gtest.h>

#include "utilities/attributebytes/AttributeBytesNameSpaces.h"
#include "tests/kqutil/attributebytes/AttributeBytesSamples.h"
#include "tests/kqutil/AttributeBytesSettingsSet.h"
#include "utilities/utilitiesdll/library/DriverVersion.h"
#include "utilities/ground/Exceptions.h"

namespace attribute_bytes_name_spaces_test {

using abtest::Hex;
using abtest::ToHex;

namespace {

enum Refusal { kShort, kSyntax, kFormat, kDuplicate };

AttributeBytesNameSpacesId N(LONG number) { return AttributeBytesNameSpacesId(number); }

std::string RunningVersion() { return ToHex(gkoCurrentBuildDriverVersion.GetVersionAsByteBuffer()); }

ByteBuffer State(const AttributeBytesNameSpaces& container) {
    ByteBuffer state;
    container.GetAttributeBytesNameSpacesState(state);
    return state;
}

}  // namespace

TEST(AttributeBytesNameSpacesTest, Layouts) {
    AttributeBytesNameSpaces container;
    EXPECT_TRUE(container.IsEmpty());
    EXPECT_EQ(ToHex(State(container)), ToHex(Hex("n " + RunningVersion() + " i x")));

    container.SetNameSpaceAttributes(N(1), AttributeBytesRawList());
    EXPECT_EQ(ToHex(State(container)),
              ToHex(Hex("n " + RunningVersion() + " i x 09 01 00 00 00 0B 00 00 04 00 00 00 x")));
    EXPECT_EQ(State(container).size(), 36u);
    EXPECT_TRUE(container.Exists(N(1)));
    AttributeBytesRawList out = abtest::TwoRecordList();
    container.GetNameSpaceAttributes(N(1), out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(AttributeBytesNameSpacesTest, NamespacesAreUniqueAndAscending) {
    AttributeBytesNameSpaces container;
    container.SetNameSpaceAttributes(N(23002), abtest::TwoRecordList());
    container.SetNameSpaceAttributes(N(1), AttributeBytesRawList());
    container.SetNameSpaceAttributes(N(2), AttributeBytesRawList());
    container.SetNameSpaceAttributes(N(2), abtest::TwoRecordList());
    EXPECT_EQ(container.GetNumberOfNameSpaces(), 3u);

    ByteBuffer state = State(container);
    EXPECT_EQ(ToHex(ByteBuffer(state.begin() + 20, state.begin() + 25)), "09 01 00 00 00");

    AttributeBytesRawList out;
    container.GetNameSpaceByIndex(1, out);
    EXPECT_TRUE(out == abtest::TwoRecordList());
    container.GetNameSpaceByIndex(2, out);
    EXPECT_TRUE(out == abtest::TwoRecordList());
    EXPECT_THROW(container.GetNameSpaceByIndex(3, out), ExceptionIndexOutOfBounds);

    container.DeleteNameSpaceAttributes(N(2));
    container.DeleteNameSpaceAttributes(N(4));
    EXPECT_FALSE(container.Exists(N(2)));
    EXPECT_THROW(container.GetNameSpaceAttributes(N(2), out), ExceptionFeatureNotFound);
    EXPECT_THROW(AttributeBytesNameSpaces().GetNameSpaceByIndex(0, out), ExceptionIndexOutOfBounds);
}

TEST(AttributeBytesNameSpacesTest, ReadingGivesTheStoredVersion) {
    AttributeBytesNameSpaces container;
    container.SetNameSpaceAttributes(N(3), abtest::TwoRecordList());
    ByteBuffer state = State(container);
    // Another build's stamp: 01 02 03 04 05 06 07 08.
    for (int i = 0; i < 8; ++i) state[4 + i] = static_cast<unsigned char>(i + 1);

    DriverVersion version;
    AttributeBytesNameSpaces read(state, &version);
    EXPECT_TRUE(version == DriverVersion(0x0201, 0x0403, 0x0605, 0x0807));
    AttributeBytesRawList out;
    read.GetNameSpaceAttributes(N(3), out);
    EXPECT_TRUE(out == abtest::TwoRecordList());
    // Writing again stamps the running build.
    ByteBuffer again = State(read);
    EXPECT_EQ(ToHex(ByteBuffer(again.begin() + 4, again.begin() + 12)), RunningVersion());

    AttributeBytesNameSpaces empty(State(AttributeBytesNameSpaces()), &version);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(version == gkoCurrentBuildDriverVersion);
}

TEST(AttributeBytesNameSpacesTest, BadStatesAreRefused) {
    std::string v = RunningVersion();
    struct {
        std::string bytes;
        Refusal expected;
    } cases[] = {
        {"41 42 4E", kShort},
        {"n 01 02 03 04 05 06 07", kShort},
        {"n " + v, kShort},
        {"i " + v + " i x", kFormat},
        {"n " + v + " x x", kFormat},
        {"n " + v + " i i", kFormat},
        {"n " + v + " i x 09 01 00 00 00 0B 00 00 04 00 00 00 i", kFormat},
        {"n " + v + " i x 09 01 00 00 00 0B 00 00 05 00 00 00 x", kShort},
        {"n " + v + " i x 09 01 00 00 00 0B 00 00 04 00 00 00 x 09 01 00 00 00 0B 00 00 04 00 00 00 x", kDuplicate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        AttributeBytesNameSpaces container;
        container.SetNameSpaceAttributes(N(7), AttributeBytesRawList());
        switch (c.expected) {
            case kShort:
                EXPECT_THROW(container.ImportAttributeBytesNameSpacesState(Hex(c.bytes)),
                             ExceptionNotEnoughBytesForDesiredDataType);
                break;
            case kFormat:
                EXPECT_THROW(container.ImportAttributeBytesNameSpacesState(Hex(c.bytes)),
                             ExceptionMissingOrBadAttributeBytesFormat);
                break;
            case kDuplicate:
                EXPECT_THROW(container.ImportAttributeBytesNameSpacesState(Hex(c.bytes)), ExceptionDuplicateAttributeId);
                break;
            default: ADD_FAILURE(); break;
        }
    }

    // A namespace record that holds no list shows when it is asked for.
    AttributeBytesNameSpaces odd(Hex("n " + v + " i x 09 01 00 00 00 03 00 05 00 00 00"), nullptr);
    AttributeBytesRawList out;
    EXPECT_TRUE(odd.Exists(N(1)));
    EXPECT_THROW(odd.GetNameSpaceAttributes(N(1), out), ExceptionAttributeValueTypeMismatch);
}

TEST(AttributeBytesNameSpacesTest, LargeStateIsMarkVersionAndTheNamespacesIndexedList) {
    AttributeBytesRawList settings;
    settings.ImportFromIndexedList(abtest::MakeSettingsSet());
    const AttributeBytesRawList kept = settings;
    AttributeBytesNameSpaces container;
    container.SetNameSpaceAttributes(N(7), settings);
    container.SetNameSpaceAttributes(N(0), abtest::TwoRecordList());
    container.SetNameSpaceAttributes(N(0), settings);
    EXPECT_TRUE(settings == kept);  // the caller's list is copied, not taken

    AttributeBytesIndexedList inner;
    inner.SetAttributeBytes(N(0), AttributeBytesListValue(0, kept));
    inner.SetAttributeBytes(N(7), AttributeBytesListValue(0, kept));
    ByteBuffer expected = ByteBuffer::createFromLongValue(static_cast<LONG>(AttributeBytesNameSpaces::kNameSpacesMagic));
    expected.append(gkoCurrentBuildDriverVersion.GetVersionAsByteBuffer());
    ByteBuffer innerState;
    inner.GetAttributeBytesIndexedListState(innerState);
    expected.append(innerState);
    EXPECT_TRUE(State(container) == expected);

    AttributeBytesNameSpaces back(State(container), nullptr);
    AttributeBytesRawList out;
    back.GetNameSpaceAttributes(N(0), out);
    EXPECT_TRUE(out == kept);
}

}  // namespace attribute_bytes_name_spaces_test
