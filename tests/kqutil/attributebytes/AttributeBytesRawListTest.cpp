#include <gtest/gtest.h>

#include "utilities/attributebytes/AttributeBytes.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "tests/kqutil/attributebytes/AttributeBytesSamples.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/ground/Exceptions.h"
#include "tests/support/TestSupport.h"

namespace attribute_bytes_raw_list_test {

using abtest::Hex;
using abtest::ToHex;

namespace {

// Feature 172 with the specified integer 300.
const char* kRecord = "02 AC 00 00 00 03 00 2C 01 00 00";

AttributeBytes Record(LONG feature, LONG value) {
    return AttributeBytes(AttributeBytesFeatureId(feature), AttributeBytesIntegerValue(value));
}

std::vector<std::string> Walk(const AttributeBytesList& list) {
    std::vector<std::string> seen;
    std::unique_ptr<AttributeBytesListIterator> iterator = list.GetIterator();
    while (list.IsValid(*iterator)) seen.push_back(ToHex(list.GetNextAttributeBytes(*iterator).GetAttributeBytesState()));
    return seen;
}

}  // namespace

TEST(AttributeBytesRawListTest, RecordStateIsIdentifierThenValue) {
    AttributeBytes record = Record(172, 300);
    EXPECT_EQ(ToHex(record.GetAttributeBytesState()), ToHex(Hex(kRecord)));

    ByteBuffer withTail = Hex(std::string(kRecord) + " 99 99");
    AttributeBytes back(withTail);
    EXPECT_TRUE(back == record);

    // A failed import keeps the parts the record had.
    EXPECT_THROW(back.ImportAttributeBytesState(Hex("02 AC 00 00 00 03 00")), ExceptionNotEnoughBytesForDesiredDataType);
    EXPECT_TRUE(back == record);
    EXPECT_EQ(kqtest::W("ID=ABIDE_FEATURE AttributeBytes Id: 172 (0xac) value=ABVTE_INTEGER value <specified>: "
                        "Value=300 (0x12c)"),
              record.GetDumpDisplayString().c_str());
}

TEST(AttributeBytesRawListTest, StateIsMagicThenRecordsInAddedOrder) {
    AttributeBytesRawList empty;
    EXPECT_EQ(ToHex(empty.GetAttributeBytesRawListState()), ToHex(Hex("x")));
    AttributeBytesRawList read(Hex("x"));
    EXPECT_TRUE(read.IsEmpty());
    EXPECT_FALSE(read.LengthIsExactlyOne());

    AttributeBytesRawList list;
    list.AddAttributeBytes(Record(172, 300));
    EXPECT_TRUE(list.LengthIsExactlyOne());
    list.AddAttributeBytes(AttributeBytesSharedPtr(new AttributeBytes(Record(172, 300))));
    EXPECT_FALSE(list.LengthIsExactlyOne());
    EXPECT_EQ(ToHex(list.GetAttributeBytesRawListState()), ToHex(Hex(std::string("x ") + kRecord + " " + kRecord)));
    // Equal identifiers repeat, in order.
    EXPECT_EQ(Walk(list), (std::vector<std::string>{ToHex(Hex(kRecord)), ToHex(Hex(kRecord))}));
}

TEST(AttributeBytesRawListTest, BadStatesAreRefusedAndKeepTheList) {
    AttributeBytesRawList list;
    list.AddAttributeBytes(Record(1, 1));
    ByteBuffer before = list.GetAttributeBytesRawListState();
    EXPECT_THROW(list.ImportAttributeBytesRawListState(Hex("i")), ExceptionMissingOrBadAttributeBytesFormat);
    EXPECT_THROW(list.ImportAttributeBytesRawListState(Hex("41 42 52")), ExceptionNotEnoughBytesForDesiredDataType);
    EXPECT_THROW(list.ImportAttributeBytesRawListState(ByteBuffer()), ExceptionNotEnoughBytesForDesiredDataType);
    EXPECT_EQ(list.GetAttributeBytesRawListState(), before);
}

TEST(AttributeBytesRawListTest, DamagedRecordsShowWhenIterationReachesThem) {
    struct {
        const char* tail;
        bool unknownCode;
    } cases[] = {
        {"02 AC 00 00 00 03 00", false},
        {"02", false},
        {"0A 00 00 00 00", true},
        {"02 01 00 00 00 0F 00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        AttributeBytesRawList list(Hex(std::string("x ") + kRecord + " " + c.tail));
        AttributeBytesRawListIterator iterator = list.GetRawListIterator();
        list.GetNextAttributeBytesFromRawListIterator(iterator);
        DWORD offset = iterator.GetOffset();
        EXPECT_EQ(offset, 11u);
        EXPECT_TRUE(list.IsValidRawListIterator(iterator));
        if (c.unknownCode)
            EXPECT_THROW(list.GetNextAttributeBytesFromRawListIterator(iterator), ExceptionUnhandledSyntax);
        else
            EXPECT_THROW(list.GetNextAttributeBytesFromRawListIterator(iterator),
                         ExceptionNotEnoughBytesForDesiredDataType);
        EXPECT_EQ(iterator.GetOffset(), offset);
    }
}

TEST(AttributeBytesRawListTest, NestedListIsSteppedOver) {
    AttributeBytesRawList outer;
    outer.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(5), AttributeBytesListValue(0, abtest::TwoRecordList())));
    outer.AddAttributeBytes(Record(6, 60));
    AttributeBytesRawList read(outer.GetAttributeBytesRawListState());

    AttributeBytesRawListIterator iterator = read.GetRawListIterator();
    AttributeBytesSharedPtr first = read.GetNextAttributeBytesFromRawListIterator(iterator);
    AttributeBytesRawList nested;
    first->GetAttributeBytesValue().GetListValue().GetValue(nested);
    EXPECT_TRUE(nested == abtest::TwoRecordList());
    AttributeBytesSharedPtr second = read.GetNextAttributeBytesFromRawListIterator(iterator);
    EXPECT_TRUE(*second == Record(6, 60));
    EXPECT_FALSE(read.IsValidRawListIterator(iterator));
    EXPECT_THROW(read.GetNextAttributeBytesFromRawListIterator(iterator), ExceptionIndexOutOfBounds);
}

TEST(AttributeBytesRawListTest, EqualityIsByteForByte) {
    AttributeBytesRawList ab, ba;
    ab.AddAttributeBytes(Record(1, 1));
    ab.AddAttributeBytes(Record(2, 2));
    ba.AddAttributeBytes(Record(2, 2));
    ba.AddAttributeBytes(Record(1, 1));
    EXPECT_FALSE(ab == ba);
    AttributeBytesRawList copy(ab);
    EXPECT_TRUE(copy == ab);
    copy.DeleteAllAttributeBytes();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_FALSE(ab.IsEmpty());
}

TEST(AttributeBytesRawListTest, CopiesBetweenListKinds) {
    AttributeBytesRawList unordered;
    unordered.AddAttributeBytes(Record(9, 9));
    unordered.AddAttributeBytes(Record(3, 3));

    AttributeBytesIndexedList indexed;
    indexed.ImportFromOtherList(unordered);
    AttributeBytesRawList ordered;
    ordered.AddAttributeBytes(Record(0, 0));
    ordered.ImportFromIndexedList(indexed);
    EXPECT_EQ(Walk(ordered), (std::vector<std::string>{ToHex(Record(3, 3).GetAttributeBytesState()),
                                                       ToHex(Record(9, 9).GetAttributeBytesState())}));

    AttributeBytesRawList viaInterface;
    viaInterface.ImportFromOtherList(unordered);
    EXPECT_TRUE(viaInterface == unordered);
    viaInterface.ImportFromOtherList(viaInterface);
    EXPECT_TRUE(viaInterface == unordered);

    // Two records with one identifier cannot enter an indexed list.
    unordered.AddAttributeBytes(Record(9, 10));
    EXPECT_THROW(indexed.ImportFromOtherList(unordered), ExceptionDuplicateAttributeId);
}

TEST(AttributeBytesRawListTest, ForeignIteratorsAreRefused) {
    AttributeBytesRawList raw;
    raw.AddAttributeBytes(Record(1, 1));
    AttributeBytesIndexedList indexed;
    std::unique_ptr<AttributeBytesListIterator> indexedIterator = indexed.GetIterator();
    EXPECT_THROW(raw.IsValid(*indexedIterator), ExceptionAttributeValueTypeMismatch);
    EXPECT_THROW(raw.GetNextAttributeBytes(*indexedIterator), ExceptionAttributeValueTypeMismatch);
    std::unique_ptr<AttributeBytesListIterator> rawIterator = raw.GetIterator();
    EXPECT_THROW(indexed.IsValid(*rawIterator), ExceptionAttributeValueTypeMismatch);
    EXPECT_THROW(indexed.GetNextAttributeBytes(*rawIterator), ExceptionAttributeValueTypeMismatch);
}

TEST(AttributeBytesRawListTest, MovesTakeTheRecordsAndLeaveAnEmptyList) {
    AttributeBytesRawList source;
    source.AddAttributeBytes(Record(172, 300));
    const AttributeBytesRawList copy = source;
    AttributeBytesRawList moved(std::move(source));
    EXPECT_TRUE(moved == copy);
    EXPECT_TRUE(source.IsEmpty());
    EXPECT_EQ(ToHex(source.GetAttributeBytesRawListState()), ToHex(Hex("x")));
    source.AddAttributeBytes(Record(5, 6));
    EXPECT_EQ(Walk(source).size(), 1u);

    AttributeBytesRawList assigned;
    assigned.AddAttributeBytes(Record(9, 9));
    assigned = std::move(moved);
    EXPECT_TRUE(assigned == copy);
    EXPECT_TRUE(moved.IsEmpty());
}

TEST(AttributeBytesRawListTest, FromAnIndexedListAreItsRecordsInKeyOrder) {
    AttributeBytesIndexedList indexed;
    indexed.SetAttributeBytes(AttributeBytesFeatureId(30), AttributeBytesIntegerValue(3));
    indexed.SetAttributeBytes(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(1));
    indexed.SetAttributeBytes(AttributeBytesFeatureId(20), AttributeBytesIntegerValue(2));
    AttributeBytesRawList expected;
    for (LONG feature : {10, 20, 30}) expected.AddAttributeBytes(Record(feature, feature / 10));
    AttributeBytesRawList raw;
    raw.AddAttributeBytes(Record(99, 99));  // replaced
    raw.ImportFromIndexedList(indexed);
    EXPECT_TRUE(raw == expected);
    EXPECT_EQ(raw.GetAttributeBytesRawListStateSize(), expected.GetAttributeBytesRawListStateSize());
}

}  // namespace attribute_bytes_raw_list_test
