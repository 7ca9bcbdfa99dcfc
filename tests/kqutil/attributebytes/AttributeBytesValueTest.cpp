#include <gtest/gtest.h>

#include "tests/kqutil/attributebytes/AttributeBytesSamples.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/attributebytes/AttributeBytesValueFactory.h"
#include "utilities/ground/Exceptions.h"
#include "tests/support/TestSupport.h"

namespace attribute_bytes_value_test {

using abtest::Hex;
using abtest::ToHex;

namespace {

enum Refusal { kShort, kSyntax, kFormat, kDuplicate };

std::unique_ptr<AttributeBytesValue> Read(const ByteBuffer& bytes, unsigned int* left = nullptr) {
    unsigned char* cursor = const_cast<unsigned char*>(bytes.data());
    unsigned int remaining = static_cast<unsigned int>(bytes.size());
    std::unique_ptr<AttributeBytesValue> value = AttributeBytesValue::WalkBufferToGetTypeAndCreateValue(cursor, remaining);
    if (left != nullptr) *left = remaining;
    return value;
}

}  // namespace

TEST(AttributeBytesValueTest, WrittenLayouts) {
    struct {
        const char* name;
        std::shared_ptr<AttributeBytesValue> value;
        const char* state;
    } cases[] = {
        {"integer 300", std::make_shared<AttributeBytesIntegerValue>(300), "03 00 2C 01 00 00"},
        {"unspecified true", std::make_shared<AttributeBytesBooleanValue>(true, false), "05 01 01"},
        {"option value 5001", std::make_shared<AttributeBytesOptionValue>(AttributeBytesValueId(5001)),
         "02 00 04 89 13 00 00"},
        {"default option", std::make_shared<AttributeBytesOptionValue>(), "02 00 06 00 00 00 00"},
        {"dimension 210 mm", std::make_shared<AttributeBytesDimensionValue>(Dimension(210.0, Dimension::MILLIMETERS)),
         "08 00 50 34 03 00"},
        {"range of dimension", std::make_shared<AttributeBytesRangeOfDimensionValue>(
                                   Dimension(1.0, Dimension::MILLIMETERS), Dimension(1.0, Dimension::INCHES)),
         "07 00 E8 03 00 00 38 63 00 00"},
        {"resolution: feed first", std::make_shared<AttributeBytesResolutionValue>(600, 1200, 3),
         "09 00 B0 04 00 00 58 02 00 00 03 00"},
        {"data blob", std::make_shared<AttributeBytesDataBlobValue>(Hex("AA BB")), "0A 00 02 00 00 00 AA BB"},
        {"empty list of kind 2", std::make_shared<AttributeBytesListValue>(2, AttributeBytesRawList()),
         "0B 00 02 04 00 00 00 x"},
        {"date-time", std::make_shared<AttributeBytesDateTimeValue>(abtest::TimeAt(-1)),
         "0C 00 FF FF FF FF FF FF FF FF"},
        {"string", std::make_shared<AttributeBytesStringValue>(CZString(u"ab"), false), "04 01 02 00 61 00 62 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToHex(c.value->GetTypeAndValueState()), ToHex(Hex(c.state)));
    }
}

// The kinds that write type, flag and payload in one call write what the
// payload alone and the two bytes make, in both flag states.
TEST(AttributeBytesValueTest, TypeAndValueStateIsTypeFlagAndPayload) {
    for (const auto& sample : abtest::OneValueOfEveryKind()) {
        for (bool specified : {true, false}) {
            SCOPED_TRACE(sample.first + (specified ? " specified" : " unspecified"));
            std::unique_ptr<AttributeBytesValue> value = sample.second->Clone();
            value->SetIsSpecified(specified);
            ByteBuffer expected;
            expected.push_back(static_cast<unsigned char>(value->GetAttributeBytesValueType()));
            expected.push_back(specified ? 0 : 1);
            expected.append(value->GetValueState());
            EXPECT_EQ(ToHex(value->GetTypeAndValueState()), ToHex(expected));
        }
    }
}

TEST(AttributeBytesValueTest, EveryKindRoundTripsWithItsFlag) {
    for (const auto& sample : abtest::OneValueOfEveryKind()) {
        SCOPED_TRACE(sample.first);
        const AttributeBytesValue& value = *sample.second;
        ByteBuffer state = value.GetTypeAndValueState();
        state.push_back(0x77);  // a following record must stay unread
        unsigned int left = 0;
        std::unique_ptr<AttributeBytesValue> back = Read(state, &left);
        EXPECT_EQ(left, 1u);
        EXPECT_TRUE(back->IsEqual(value));
        EXPECT_EQ(back->IsSpecified(), value.IsSpecified());
        EXPECT_TRUE(value.Clone()->IsEqual(value));

        std::unique_ptr<AttributeBytesValue> flipped = value.Clone();
        flipped->SetIsSpecified(!value.IsSpecified());
        EXPECT_FALSE(flipped->IsEqual(value));
        // The flag takes no part in the order.
        EXPECT_FALSE(flipped->LessThan(value));
        EXPECT_FALSE(value.LessThan(*flipped));
    }
}

TEST(AttributeBytesValueTest, ReadingTakesAnyNonZeroByteAsSet) {
    std::unique_ptr<AttributeBytesValue> value = Read(Hex("05 02 01"));
    EXPECT_FALSE(value->IsSpecified());
    EXPECT_TRUE(static_cast<AttributeBytesBooleanValue&>(*value).GetValue());
    EXPECT_TRUE(static_cast<AttributeBytesBooleanValue&>(*Read(Hex("05 00 80"))).GetValue());
}

TEST(AttributeBytesValueTest, BadBytesAreRefused) {
    struct {
        const char* bytes;
        Refusal expected;
    } cases[] = {
        {"", kShort},
        {"03", kShort},  // no flag
        {"03 00 2C 01 00", kShort},
        {"01 00", kSyntax},
        {"0D 00", kSyntax},
        {"02 00 0A 00 00 00 00", kSyntax},  // unknown identifier inside an option
        {"02 00 04 89 13", kShort},
        {"0A 00 05 00 00 00 AA BB", kShort},  // blob longer than the bytes
        {"0A 00 FF FF FF FF AA", kShort},
        {"0B 00 00 09 00 00 00 x", kShort},  // nested list longer than the bytes
        {"0B 00 00 FF FF FF FF x", kShort},
        {"0B 00 00 03 00 00 00 41 42 52", kShort},  // nested state too short for its magic
        {"0B 00 00 04 00 00 00 i", kFormat},  // nested state without "ABRL"
        {"09 00 B0 04 00 00 58 02 00 00 03", kShort},
        {"0C 00 01 02 03 04 05 06 07", kShort},
        {"07 00 E8 03 00 00", kShort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        switch (c.expected) {
            case kShort:
                EXPECT_THROW(Read(Hex(c.bytes)), ExceptionNotEnoughBytesForDesiredDataType);
                break;
            case kSyntax: EXPECT_THROW(Read(Hex(c.bytes)), ExceptionUnhandledSyntax); break;
            case kFormat:
                EXPECT_THROW(Read(Hex(c.bytes)), ExceptionMissingOrBadAttributeBytesFormat);
                break;
            default: ADD_FAILURE(); break;
        }
    }
}

TEST(AttributeBytesValueTest, OrderAndEqualityWithinAndAcrossKinds) {
    AttributeBytesDataBlobValue shorter(Hex("01 02")), longer(Hex("01 02 03")), high(Hex("80"));
    EXPECT_TRUE(shorter.LessThan(longer));
    EXPECT_FALSE(longer.LessThan(shorter));
    EXPECT_FALSE(shorter.IsEqual(longer));
    EXPECT_TRUE(longer.LessThan(high));  // unsigned bytes

    AttributeBytesListValue one(0, abtest::TwoRecordList()), other(0, AttributeBytesRawList());
    EXPECT_FALSE(one.LessThan(other));
    EXPECT_FALSE(other.LessThan(one));
    EXPECT_FALSE(one.IsEqual(other));
    EXPECT_FALSE(one.IsEqual(AttributeBytesListValue(1, abtest::TwoRecordList())));

    AttributeBytesIntegerValue integer(1000);
    AttributeBytesStringValue text(CZString(u""));
    EXPECT_TRUE(integer.LessThan(text));
    EXPECT_FALSE(text.LessThan(integer));
    EXPECT_FALSE(integer.IsEqual(text));

    EXPECT_TRUE(AttributeBytesBooleanValue(false).LessThan(AttributeBytesBooleanValue(true)));
    EXPECT_TRUE(AttributeBytesRangeValue(1, 9).LessThan(AttributeBytesRangeValue(2, 0)));
    EXPECT_TRUE(AttributeBytesRangeValue(1, 2).LessThan(AttributeBytesRangeValue(1, 3)));
    // Resolution: feed, then cross-feed; the units never decide.
    EXPECT_TRUE(AttributeBytesResolutionValue(900, 100, 0).LessThan(AttributeBytesResolutionValue(100, 200, 0)));
    EXPECT_FALSE(AttributeBytesResolutionValue(1, 1, 0).LessThan(AttributeBytesResolutionValue(1, 1, 5)));
    EXPECT_FALSE(AttributeBytesResolutionValue(1, 1, 0).IsEqual(AttributeBytesResolutionValue(1, 1, 5)));
    EXPECT_TRUE(AttributeBytesOptionValue(AttributeBytesFeatureId(9))
                    .LessThan(AttributeBytesOptionValue(AttributeBytesValueId(1))));
    // Dimensions compare at thousandths of a millimetre, whatever the unit.
    EXPECT_TRUE(AttributeBytesDimensionValue(Dimension(1.0, Dimension::INCHES))
                    .IsEqual(AttributeBytesDimensionValue(Dimension(25.4, Dimension::MILLIMETERS))));
}

TEST(AttributeBytesValueTest, KindMismatchesRaise) {
    AttributeBytesIntegerValue integer(1);
    EXPECT_THROW(integer.GetListValue(), ExceptionAttributeValueTypeMismatch);
    AttributeBytesListValue list;
    EXPECT_TRUE(list.IsSpecified());
    EXPECT_EQ(&static_cast<AttributeBytesValue&>(list).GetListValue(), &list);

    AttributeBytesOptionValue option(AttributeBytesValueId(4));
    EXPECT_EQ(option.GetValueIdValue().GetValueId(), 4);
    EXPECT_THROW(option.GetFeatureIdValue(), ExceptionAttributeValueTypeMismatch);
    option.SetValue(AttributeBytesFeatureId(6));
    EXPECT_EQ(option.GetFeatureIdValue().GetFeatureId(), 6);
    EXPECT_THROW(option.GetValueIdValue(), ExceptionAttributeValueTypeMismatch);

    // Copies own their identifier.
    AttributeBytesOptionValue copy(option);
    option.SetValue(AttributeBytesFeatureId(7));
    EXPECT_EQ(copy.GetFeatureIdValue().GetFeatureId(), 6);

    EXPECT_THROW(AttributeBytesValueFactory().CreateAttributeBytesValue(AttributeBytesValue::ABVTE_UNSPECIFIED),
                 ExceptionUnhandledSyntax);
}

TEST(AttributeBytesValueTest, ByteArrayFormChecksCapacity) {
    AttributeBytesIntegerValue value(300);
    unsigned char bytes[6] = {};
    EXPECT_EQ(value.GetTypeAndValueState(bytes, 6), 6u);
    EXPECT_THROW(value.GetTypeAndValueState(bytes, 5), ExceptionNotEnoughBytesForDesiredDataType);
}

TEST(AttributeBytesValueTest, DisplayStrings) {
    EXPECT_EQ(kqtest::W("ABVTE_INTEGER value <specified>: Value=300 (0x12c)"),
              AttributeBytesIntegerValue(300).GetDumpDisplayString().c_str());
    EXPECT_EQ(kqtest::W("ABVTE_BOOLEAN value <unspecified>: Value=TRUE"),
              AttributeBytesBooleanValue(true, false).GetDumpDisplayString().c_str());
    EXPECT_EQ(kqtest::W("ABVTE_DATABLOB value <specified>: Value=4 bytes, 'ab'"),
              AttributeBytesDataBlobValue(Hex("61 00 62 00")).GetDumpDisplayString().c_str());
    EXPECT_EQ(kqtest::W("ABVTE_DATABLOB value <specified>: Value=80 bytes"),
              AttributeBytesDataBlobValue(ByteBuffer(80, 0x41)).GetDumpDisplayString().c_str());
    EXPECT_EQ(kqtest::W("ABVTE_LIST value <specified>: Value is a list (of type 17 / 0x11)"),
              AttributeBytesListValue(17, AttributeBytesRawList()).GetDumpDisplayString().c_str());
    EXPECT_EQ(kqtest::W("ABVTE_RESOLUTION value <specified>: Cross-Feed Value=600, Feed Value=1200, Units Value=3"),
              AttributeBytesResolutionValue(600, 1200, 3).GetDumpDisplayString().c_str());
    EXPECT_EQ(kqtest::W("UNKNOWN!"), AttributeBytesValue::GetDebugDisplayString(
                                         static_cast<AttributeBytesValue::AttributeBytesValueEnum>(13))
                                         .c_str());
}

}  // namespace attribute_bytes_value_test
