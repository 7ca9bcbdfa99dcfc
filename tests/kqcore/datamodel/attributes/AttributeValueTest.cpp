/*
 * Pins down how the attribute value types read text, print themselves, compare, announce changes
 * and share the ids they hold. Numeric and boolean texts that make no sense turn into a fallback
 * and still count as specified, while bad hex and date texts are refused with an exception. Each
 * value carries a payload and a separate specified flag, and several tests turn on the two being
 * independent. Date output depends on the process time zone, so the date test sets it before each
 * group of checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/BytesValue.h"
#include "tests/kqcore/datamodel/attributes/CountingTransactor.h"
#include "datamodel/attributes/DateTimeValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/PageSizeValue.h"
#include "datamodel/attributes/RangeOfDimensionValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/attributes/ResolutionValue.h"
#include "tests/kqcore/SmallDictionaries.h"
#include "datamodel/attributes/StringValue.h"
#include "tests/support/TestSupport.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/ValueIds.h"

namespace attribute_value_test {

using namespace DataModelIds;
using kqtest::N;

namespace {

std::string Text(const CZString& s) { return N(s.c_str()); }

// Changes the zone for the whole process and does not restore it, so a test that prints local
// times must set its own zone first. The 1 lets setenv replace an existing setting, and tzset
// makes the C library read it again.
void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

}  // namespace

TEST(AttributeValueTest, TextConversionsOfTheNumericSyntaxes) {
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Outer blanks are ignored, a
    // 0x prefix is read as hexadecimal, and text without a number gives 0 yet leaves the value
    // specified.
    struct IntCase {
        const char16_t* text;
        int value;
    } ints[] = {{u"42", 42}, {u" 7 ", 7}, {u"2.5", 3}, {u"-2.5", -3}, {u"2.4", 2}, {u"abc", 0}, {u"0x1F", 31}};
    for (const IntCase& c : ints) {
        SCOPED_TRACE(N(c.text));
        const IntegerValue v{CZString(c.text)};
        EXPECT_TRUE(v.IsSpecified());
        EXPECT_EQ(c.value, v.GetValue());
    }
    EXPECT_EQ("-17", Text(IntegerValue(-17).GetAsCpssString()));
    // Digits alone are read without the number parser, to the same number.
    for (const char16_t* text : {u"0", u"7", u"007", u"123456789", u"999999999", u"1234567890", u"99999999999",
                                 u"-5", u"+5", u"5 ", u"1.0", u"1,000"}) {
        SCOPED_TRACE(N(text));
        // The expected result comes from the number parser itself, not from a literal, so the two
        // ways of reading cannot drift apart. That includes 99999999999, which is too large for a
        // 32-bit integer, and texts with a sign, blank, point or comma.
        EXPECT_EQ(Number(CZString(text)).GetIntValue(0.499999), IntegerValue(CZString(text)).GetValue());
    }

    // Bounds given the wrong way round are swapped: 10 and 1 become 1 and 10. Each bound is read
    // up to the first character that does not fit, so "12abc" with "-3" becomes -3 to 12. A minus
    // sign stays with its number in the printed form, as in -250x-9.
    struct RangeCase {
        const char16_t* lower;
        const char16_t* upper;
        int lo, hi;
        const char* cpss;
    } ranges[] = {
        {u"1", u"99", 1, 99, "1x99"},
        {u"10", u"1", 1, 10, "1x10"},
        {u"abc", u"7", 0, 7, "0x7"},
        {u"12abc", u"-3", -3, 12, "-3x12"},
        {u"5", u"5", 5, 5, "5x5"},
        {u"0", u"-10", -10, 0, "-10x0"},
        {u"-250", u"-9", -250, -9, "-250x-9"},
    };
    for (const RangeCase& c : ranges) {
        SCOPED_TRACE(c.cpss);
        const RangeOfIntegerValue v{CZString(c.lower), CZString(c.upper)};
        EXPECT_EQ(c.lo, v.GetLowerBound());
        EXPECT_EQ(c.hi, v.GetUpperBound());
        EXPECT_EQ(c.cpss, Text(v.GetAsCpssString()));
    }

    // Text units other than "4" fall back to 3, dots per inch, here both "5" and the empty text.
    // The two outputs order the numbers differently: 600 across and 300 along the feed print as
    // 600x300x3, but the dump puts the feed first, as 300, 600.
    struct ResolutionCase {
        const char16_t* cross;
        const char16_t* feed;
        const char16_t* units;
        int unitsRead;
        const char* cpss;
        const char* dump;
    } resolutions[] = {
        {u"600", u"300", u"5", 3, "600x300x3", "AVTE_RESOLUTION is Specified: (300, 600, UNITS_DPI)"},
        {u"600", u"600", u"4", 4, "600x600x4", "AVTE_RESOLUTION is Specified: (600, 600, UNITS_DPCM)"},
        {u"x", u"1200", u"", 3, "0x1200x3", "AVTE_RESOLUTION is Specified: (1200, 0, UNITS_DPI)"},
    };
    for (const ResolutionCase& c : resolutions) {
        SCOPED_TRACE(c.cpss);
        const ResolutionValue v{CZString(c.cross), CZString(c.feed), CZString(c.units)};
        EXPECT_EQ(c.unitsRead, v.GetUnits());
        EXPECT_EQ(c.cpss, Text(v.GetAsCpssString()));
        EXPECT_EQ(c.dump, Text(v.GetDumpDisplayString(false)));
    }
    // The constructor taking numbers does not apply that fallback: units of 9 have no name, and
    // the dump leaves their place empty.
    EXPECT_EQ("AVTE_RESOLUTION is Specified: (2, 1, )", Text(ResolutionValue(1, 2, 9).GetDumpDisplayString(false)));

    // Lengths are printed in hundredths of a millimetre, so 210 mm gives 21000.
    EXPECT_EQ("21000", Text(DimensionValue(CZString(u"210"), Dimension::MILLIMETERS).GetAsCpssString()));
    // Here too the smaller bound comes first: 25.4 mm prints as 2540, ahead of the 21000 that was
    // passed first.
    EXPECT_EQ("2540x21000", Text(RangeOfDimensionValue(CZString(u"210"), CZString(u"25.4"), Dimension::MILLIMETERS)
                                     .GetAsCpssString()));
    EXPECT_EQ("0x0", Text(PageSizeValue().GetAsCpssString()));
}

TEST(AttributeValueTest, TextConversionsOfBooleansAndStrings) {
    // Matching is exact, so "True" and "true " with a trailing blank both read as false. A text
    // that is not recognised is not an error and leaves the value specified.
    struct Case {
        const char16_t* text;
        bool value;
    } cases[] = {{u"true", true}, {u"TRUE", true}, {u"1", true},  {u"yes", true},
                 {u"True", false}, {u"no", false}, {u"", false},  {u"true ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(N(c.text));
        const BooleanValue v{CZString(c.text)};
        EXPECT_TRUE(v.IsSpecified());
        EXPECT_EQ(c.value, v.GetValue());
        EXPECT_EQ(c.value ? "true" : "false", Text(v.GetAsCpssString()));
    }
    EXPECT_EQ("AVTE_STRING is Specified: 'A4'", Text(StringValue(CZString(u"A4")).GetDumpDisplayString(false)));
    // An unspecified value still prints its payload, here the default 0.
    EXPECT_EQ("AVTE_INTEGER is Unspecified: 0", Text(IntegerValue().GetDumpDisplayString(false)));
}

TEST(AttributeValueTest, HexTextIsReadOrRefused) {
    struct Case {
        const char16_t* text;
        const char* cpss;
    } good[] = {{u"abc", "0ABC"}, {u"0aFf", "0AFF"}, {u"", ""}, {u"7", "07"}};
    // An odd number of digits gets a zero in front, so "abc" is read as 0ABC. The empty text is
    // accepted and gives a specified value without bytes.
    for (const Case& c : good) {
        SCOPED_TRACE(N(c.text));
        const BytesValue v{CZString(c.text)};
        EXPECT_TRUE(v.IsSpecified());
        EXPECT_EQ(c.cpss, Text(v.GetAsCpssString()));
    }
    // Looks at the bytes themselves, because padding at the wrong end would give AB C0 in place of
    // 0A BC.
    const BytesValue abc{CZString(u"abc")};
    ASSERT_EQ(2u, abc.GetValue().size());
    EXPECT_EQ(0x0A, abc.GetValue()[0]);
    EXPECT_EQ(0xBC, abc.GetValue()[1]);
    // A single bad character refuses the whole text; blanks and a 0x prefix count as bad too.
    for (const char16_t* bad : {u"zz", u"12 4", u"0x12", u"abcg"}) {
        SCOPED_TRACE(N(bad));
        EXPECT_THROW(BytesValue{CZString(bad)}, ExceptionAttributeValueTypeMismatch);
    }
}

TEST(AttributeValueTest, Iso8601TextIsReadOrRefused) {
    // The printed form uses the local zone. With the zone set to UTC it ends in Z, so one expected
    // text serves both checks in the loop.
    UseZone("UTC");
    // The offset is subtracted to reach UTC: 14:30 at +02:00 is 12:30, and 00:30 at -01:30 is
    // 02:00.
    struct Case {
        const char16_t* text;
        const char* utc;
    } good[] = {
        {u"2010-05-03T12:30:00Z", "2010-05-03T12:30:00Z"},
        {u"2010-05-03T14:30:00+02:00", "2010-05-03T12:30:00Z"},
        {u"2010-05-03T00:30:00-01:30", "2010-05-03T02:00:00Z"},
        {u"2012-02-29T23:59:59Z", "2012-02-29T23:59:59Z"},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(N(c.text));
        const DateTimeValue v{CZString(c.text)};
        EXPECT_TRUE(v.IsSpecified());
        EXPECT_EQ(c.utc, Text(v.GetValue().GetAsIso8601StringInUTC()));
        EXPECT_EQ(c.utc, Text(v.GetAsCpssString()));
    }
    // Besides plain nonsense these cover month 13, 29 February in a year that is not a leap year,
    // text after a complete date, hour 25 and a date cut short.
    for (const char16_t* bad : {u"", u"yesterday", u"2010-13-03T12:30:00Z", u"2011-02-29T00:00:00Z",
                                u"2010-05-03T12:30:00Zjunk", u"2010-05-03T25:00:00Z", u"2010-05"}) {
        SCOPED_TRACE(N(bad));
        EXPECT_THROW(DateTimeValue{CZString(bad)}, ExceptionAttributeValueTypeMismatch);
    }
    // A refused text leaves the value as it was.
    DateTimeValue kept{CZString(u"2010-05-03T12:30:00Z")};
    // The flag is cleared first, because a failed read that had already set it would otherwise go
    // unnoticed.
    kept.SetIsSpecified(false);
    EXPECT_THROW(kept.SetValue(CZString(u"not a date")), ExceptionAttributeValueTypeMismatch);
    EXPECT_FALSE(kept.IsSpecified());
    EXPECT_EQ("2010-05-03T12:30:00Z", Text(kept.GetValue().GetAsIso8601StringInUTC()));

    UseZone("XYZ-02");  // two hours east of UTC
    EXPECT_EQ("2010-05-03T14:30:00+02:00", Text(kept.GetAsCpssString()));
    // POSIX zone settings count hours west of UTC as positive, the reverse of the printed offset:
    // +03:30 here prints as -03:30, and 12:30 UTC becomes 09:00. The stored time is the same
    // throughout; only its printed form moves.
    UseZone("XYZ+03:30");
    EXPECT_EQ("2010-05-03T09:00:00-03:30", Text(kept.GetAsCpssString()));
}

TEST(AttributeValueTest, EqualityComparesFlagAndPayloadAndOrderCrossesSyntaxesByNumber) {
    // Keeps the payload 5 but drops the flag. Compared with a default integer the flags agree and
    // the payloads differ; compared with a specified 5 it is the other way round, and neither pair
    // is equal.
    IntegerValue unspecifiedFive(5);
    unspecifiedFive.SetIsSpecified(false);
    const IntegerValue zero, five(5);
    const StringValue text(CZString(u"a"));
    const OptionValue option{ValueId(ValueIds::kTrapping_All)};
    const BytesValue shortBytes(CZString(u"0102")), longBytes(CZString(u"010200")), high(CZString(u"FF"));
    // Ranges are ordered by the lower bound and then by the upper, so 1 to 7 comes before 2 to 4
    // although 7 is larger than 4.
    const RangeOfIntegerValue r15(1, 5), r17(1, 7), r24(2, 4);
    const PageSizeValue page;
    struct Case {
        const AttributeValue* a;
        const AttributeValue* b;
        bool equal, less;
    } cases[] = {
        {&zero, &unspecifiedFive, false, true},  // both unspecified, payloads differ
        {&unspecifiedFive, &five, false, false},
        {&five, &five, true, false},
        {&five, &text, false, true},  // integer (3) before string (5)
        {&text, &five, false, false},
        {&option, &zero, false, true},  // option (2) before integer
        {&shortBytes, &longBytes, false, true},  // a proper prefix is less
        {&longBytes, &high, false, true},
        {&r15, &r17, false, true},
        {&r17, &r24, false, true},
        {&page, &five, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.a->GetDumpDisplayString(false)) + " vs " + Text(c.b->GetDumpDisplayString(false)));
        EXPECT_EQ(c.equal, c.a->IsEqual(*c.b));
        EXPECT_EQ(c.less, c.a->LessThan(*c.b));
    }
}

TEST(AttributeValueTest, ChangesReachTheTransactorOncePerOutermostChange) {
    kqtest::CountingTransactor transactor;
    IntegerValue target(1);
    target.ProcessTransactorChange(&transactor);
    // Assigning sets payload and flag together, yet the transactor must see a single begin and a
    // single end.
    EXPECT_TRUE(target.Assign(IntegerValue(9)));
    EXPECT_EQ(1, transactor.begins);
    EXPECT_EQ(1, transactor.ends);
    EXPECT_EQ(9, target.GetValue());

    EXPECT_FALSE(target.Assign(StringValue(CZString(u"9"))));  // other syntax: nothing happens
    EXPECT_EQ(1, transactor.begins);
    EXPECT_EQ(9, target.GetValue());

    target.SetValue(3);
    EXPECT_EQ(2, transactor.begins);
    EXPECT_EQ(2, transactor.ends);
    EXPECT_EQ(0, transactor.GetChangeNestingCount());

    PageSizeValue page;
    page.ProcessTransactorChange(&transactor);
    PageSizeValue source;
    source.SetIsSpecified(true);
    // Starts the count again so that only the page size is measured. Its assignment succeeds and
    // sets the flag but opens no change on the transactor, unlike the integer above.
    transactor.begins = 0;
    EXPECT_TRUE(page.Assign(source));
    EXPECT_TRUE(page.IsSpecified());
    EXPECT_EQ(0, transactor.begins);

    OptionValue none;
    none.ProcessTransactorChange(&transactor);
    none.SetIsSpecified(true);  // the wildcard value can never be specified
    EXPECT_FALSE(none.IsSpecified());
    EXPECT_EQ(0, transactor.begins);

    std::unique_ptr<AttributeValue> copy = target.Clone();
    // The clone equals its source but is not attached to the source's transactor.
    EXPECT_EQ(nullptr, copy->GetTransactor());
    EXPECT_TRUE(copy->IsEqual(target));
}

TEST(AttributeValueTest, OptionsHoldValuesOrFeaturesAndCheckTheKindAskedFor) {
    kqtest::InstallSmallDictionaries();
    const OptionValue wildcard;
    EXPECT_FALSE(wildcard.IsSpecified());
    EXPECT_EQ(VALUE_ANY, wildcard.GetValueIdValue().GetValueEnum());
    EXPECT_EQ("", Text(wildcard.GetAsCpssString()));

    const OptionValue feature{FeatureId(static_cast<tagFeatureEnum>(300))};
    EXPECT_TRUE(feature.IsSpecified());
    // An option can hold either kind of id, so the typed getters check the kind and throw when it
    // is the other one.
    EXPECT_THROW(feature.GetValueIdValue(), ExceptionAttributeValueTypeMismatch);
    EXPECT_THROW(feature.GetValueIdValueIncludeUnspecified(), ExceptionAttributeValueTypeMismatch);
    EXPECT_EQ(300, feature.GetFeatureIdValue().GetFeatureEnum());
    // The static-cast form skips that check and returns the feature id typed as a value id. The
    // test therefore asks it only for its kind, which is still reported as feature.
    EXPECT_EQ(AttributeId::AIDE_FEATURE, feature.GetValueIdValueStaticCast().GetAttributeIdType());
    EXPECT_EQ("media-type", Text(feature.GetAsCpssString()));

    OptionValue plain{ValueId(ValueIds::kTrapping_All)};
    EXPECT_THROW(plain.GetFeatureIdValue(), ExceptionAttributeValueTypeMismatch);
    EXPECT_EQ("plain", Text(plain.GetAsCpssString()));
    EXPECT_EQ("AVTE_OPTION is Specified: 'plain' 6000 (0x1770)", Text(plain.GetDumpDisplayString(true)));
    plain.SetIsSpecified(false);
    // Clearing the flag keeps the id. One getter still returns 6000, while the one that minds the
    // flag returns the wildcard in its place.
    EXPECT_EQ(6000, plain.GetValueIdValue().GetValueEnum());
    EXPECT_EQ(VALUE_ANY, plain.GetValueIdValueIncludeUnspecified().GetValueEnum());

    // Setting an id also decides the flag: a real value makes the option specified and the
    // wildcard makes it unspecified, so no separate call is needed.
    plain.SetValue(std::unique_ptr<AttributeId>(new ValueId(ValueIds::kTrapping_Off)));
    EXPECT_TRUE(plain.IsSpecified());
    plain.SetValue(std::unique_ptr<AttributeId>(new ValueId()));
    EXPECT_FALSE(plain.IsSpecified());

    // Copies hold their own id.
    const OptionValue original{ValueId(ValueIds::kTrapping_All)};
    std::unique_ptr<AttributeValue> copy = original.Clone();
    // Equal content at different addresses: changing the copy's id cannot affect the original.
    EXPECT_NE(&original.GetValue(), &static_cast<OptionValue&>(*copy).GetValue());
    EXPECT_TRUE(copy->IsEqual(original));
}

TEST(AttributeValueTest, OptionsShareTheirIdAsItsKindAndCheckItUnlessToldNotTo) {
    kqtest::InstallSmallDictionaries();
    const OptionValue plain{ValueId(ValueIds::kTrapping_All)};
    // The starting count is measured, not assumed to be 1, so anything the call itself adds
    // cancels out when the counts are compared.
    const int before = plain.GetValueAsSharedPtr().GetReferenceCount();
    {
        SharedPtr<const ValueId, SharedPtrCompare<const ValueId>> value = plain.GetValueIdValueAsSharedPtr();
        EXPECT_EQ(&plain.GetValue(), value.Get()) << "shared, not copied";
        EXPECT_EQ(6000, value->GetValueEnum());
        EXPECT_EQ(before + 1, plain.GetValueAsSharedPtr().GetReferenceCount()) << "its use count goes up";
    }
    // The typed pointer went out of scope with the block, so its use has been given back.
    EXPECT_EQ(before, plain.GetValueAsSharedPtr().GetReferenceCount());
    EXPECT_THROW(plain.GetFeatureIdValueAsSharedPtr(), ExceptionAttributeValueTypeMismatch);

    const OptionValue feature{FeatureId(static_cast<tagFeatureEnum>(300))};
    SharedPtr<const FeatureId, SharedPtrCompare<const FeatureId>> id = feature.GetFeatureIdValueAsSharedPtr();
    EXPECT_EQ(300, id->GetFeatureEnum());
    EXPECT_THROW(feature.GetValueIdValueAsSharedPtr(), ExceptionAttributeValueTypeMismatch);

    // The static-cast forms do not check: the caller knows the kind.
    EXPECT_EQ(6000, plain.GetValueIdValueAsSharedPtr(SHARED_PTR_STATIC_CAST)->GetValueEnum());
    EXPECT_EQ(300, feature.GetFeatureIdValueAsSharedPtr(SHARED_PTR_STATIC_CAST)->GetFeatureEnum());

    // The shared id outlives its option.
    SharedPtr<const ValueId, SharedPtrCompare<const ValueId>> kept;
    {
        const OptionValue gone{ValueId(ValueIds::kTrapping_Off)};
        // The option dies at the end of this block, and the pointer kept outside is then what
        // holds the id, still 6001, alive.
        kept = gone.GetValueIdValueAsSharedPtr();
    }
    EXPECT_EQ(6001, kept->GetValueEnum());
}

TEST(AttributeValueTest, OnlyListsAreSeenAsLists) {
    IntegerValue integer(1);
    EXPECT_THROW(integer.GetListValue(), ExceptionAttributeValueTypeMismatch);
    ListOfValues list;
    AttributeValue& asValue = list;
    // Comparing addresses shows that the list itself is returned, not a copy, so changes made
    // through the result reach the original.
    EXPECT_EQ(static_cast<void*>(&list), static_cast<void*>(&asValue.GetListValue()));
    EXPECT_EQ("UNKNOWN!", Text(AttributeValue::GetDebugDisplayString(static_cast<AttributeValue::AttributeValueEnum>(15))));
}

}  // namespace attribute_value_test
