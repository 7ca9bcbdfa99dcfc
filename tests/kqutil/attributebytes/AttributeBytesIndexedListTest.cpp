/*
 * Tests the list that keeps attribute records under their identifiers, from its stored bytes to
 * its typed getters. Bytes or a raw list go in through the import calls, come out in identifier
 * order, and are compared with literal bytes or with a settings set built by a helper. Other tests
 * cover iteration, the sharing of records between copies, nested lists, and a reader that forwards
 * to a held list. The stored form is a four-byte magic for the indexed list, a four-byte magic for
 * the raw list, then the records back to back. In the hex strings, i and x stand for those two
 * magics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesReader.h"
#include "tests/kqutil/attributebytes/AttributeBytesSamples.h"
#include "tests/kqutil/AttributeBytesSettingsSet.h"
#include "utilities/ground/Exceptions.h"
#include "tests/support/TestSupport.h"

namespace attribute_bytes_indexed_list_test {

using abtest::Hex;
using abtest::ToHex;

namespace {

#include "tests/kqutil/attributebytes/AttributeBytesPinnedBytes.inc"

AttributeBytesFeatureId F(LONG feature) { return AttributeBytesFeatureId(feature); }

// The cast is unchecked, so the record must hold an integer value. It returns the stored number
// directly, without the default that the list's typed getter gives for an unspecified value.
LONG IntegerIn(const AttributeBytes& record) {
    return static_cast<const AttributeBytesIntegerValue&>(record.GetAttributeBytesValue()).GetValue();
}

// A list holding one record of each kind the typed getters read.
class AttributeBytesIndexedListGetters : public ::testing::Test {
protected:
    // Runs before each test of this fixture, so a test may change the list freely. Features 2 and
    // 12 hold values marked unspecified, and 99 is left out as a key, so the getters can be tried
    // on present, unspecified and absent records.
    void SetUp() override {
        list.SetAttributeBytes(F(1), AttributeBytesIntegerValue(42));
        list.SetAttributeBytes(F(2), AttributeBytesIntegerValue(7, false));
        list.SetAttributeBytes(F(3), AttributeBytesStringValue(CZString(u"text")));
        list.SetAttributeBytes(F(4), AttributeBytesBooleanValue(true));
        list.SetAttributeBytes(F(5), AttributeBytesRangeValue(-1, 9));
        list.SetAttributeBytes(F(6), AttributeBytesDimensionValue(Dimension(5.0, Dimension::MILLIMETERS)));
        list.SetAttributeBytes(F(7), AttributeBytesDataBlobValue(Hex("01 02")));
        list.SetAttributeBytes(F(8), AttributeBytesDateTimeValue(abtest::TimeAt(86400)));
        // These four options take the different paths of the option getters: a numeric value id, a
        // named value, an unspecified one, and an option that refers to a feature.
        list.SetAttributeBytes(F(10), AttributeBytesOptionValue(AttributeBytesValueId(3)));
        list.SetAttributeBytes(F(11), AttributeBytesOptionValue(AttributeBytesNewValueId(CZString(u"mine"))));
        list.SetAttributeBytes(F(12), AttributeBytesOptionValue(AttributeBytesValueId(4), false));
        list.SetAttributeBytes(F(13), AttributeBytesOptionValue(AttributeBytesFeatureId(99)));
    }
    AttributeBytesIndexedList list;
};

TEST(AttributeBytesIndexedListTest, StateIsMagicThenRawListInKeyOrder) {
    AttributeBytesIndexedList list;
    ByteBuffer state;
    list.GetAttributeBytesIndexedListState(state);
    EXPECT_EQ(ToHex(state), ToHex(Hex("i x")));

    // Added first but written second, since the code for a value (04) sorts after the code for a
    // feature (02). In the expected bytes each record is eight long and ends with its boolean, 00
    // for feature 9 and 01 for value 4.
    list.SetAttributeBytes(AttributeBytesValueId(4), AttributeBytesBooleanValue(true));
    list.SetAttributeBytes(F(9), AttributeBytesBooleanValue(false));
    // The buffer still holds the empty list's state from above; the call replaces it.
    list.GetAttributeBytesIndexedListState(state);
    EXPECT_EQ(ToHex(state), ToHex(Hex("i x 02 09 00 00 00 05 00 00 04 04 00 00 00 05 00 01")));

    AttributeBytesIndexedList read(state);
    EXPECT_EQ(read.GetNumberOfAttributeBytes(), 2u);
    EXPECT_TRUE(read.GetBooleanValue(AttributeBytesFeatureId(9)) == false);
    EXPECT_TRUE(read.GetAttributeBytesRef(AttributeBytesValueId(4)) ==
                AttributeBytes(AttributeBytesValueId(4), AttributeBytesBooleanValue(true)));
}

TEST(AttributeBytesIndexedListTest, BadStatesAreRefused) {
    AttributeBytesIndexedList list;
    list.SetAttributeBytes(F(1), AttributeBytesIntegerValue(1));
    EXPECT_THROW(list.ImportAttributeBytesIndexedListState(Hex("x")), ExceptionMissingOrBadAttributeBytesFormat);
    // The first magic is right here, so it is the second one, expected to be the raw list's, that
    // is refused.
    EXPECT_THROW(list.ImportAttributeBytesIndexedListState(Hex("i i")), ExceptionMissingOrBadAttributeBytesFormat);
    // Three bytes cannot hold a four-byte magic, so this counts as short input and not as a wrong
    // format.
    EXPECT_THROW(list.ImportAttributeBytesIndexedListState(Hex("41 42 49")), ExceptionNotEnoughBytesForDesiredDataType);
    EXPECT_THROW(list.ImportAttributeBytesIndexedListState(Hex("i 41 42")), ExceptionNotEnoughBytesForDesiredDataType);
    EXPECT_EQ(list.GetNumberOfAttributeBytes(), 1u);  // wrong magics leave the list

    // Records are read on import: a cut record or a repeated identifier raise.
    EXPECT_THROW(list.ImportAttributeBytesIndexedListState(Hex("i x 02 01 00 00 00 03 00 01")),
                 ExceptionNotEnoughBytesForDesiredDataType);
    // The records are for features 1, 2 and 1 again, so the third is refused and two stay. Once
    // both magics have passed, a failed import does not bring back the earlier content, so a
    // caller cannot rely on the old records after such an exception.
    EXPECT_THROW(
        list.ImportAttributeBytesIndexedListState(Hex("i x 02 01 00 00 00 05 00 01 02 02 00 00 00 05 00 00 "
                                                      "02 01 00 00 00 05 00 00")),
        ExceptionDuplicateAttributeId);
    // ... keeping the records read before the repeat.
    EXPECT_EQ(list.GetNumberOfAttributeBytes(), 2u);
}

TEST(AttributeBytesIndexedListTest, AddingSettingAndDeleting) {
    AttributeBytesIndexedList list;
    list.AddAttributeBytes(AttributeBytes(F(1), AttributeBytesIntegerValue(1)));
    // Adding refuses an identifier already present and keeps the first record, whereas setting
    // below replaces 20 with 21 and leaves the count at 2.
    EXPECT_THROW(list.AddAttributeBytes(AttributeBytes(F(1), AttributeBytesIntegerValue(2))),
                 ExceptionDuplicateAttributeId);
    EXPECT_EQ(IntegerIn(list.GetAttributeBytesRef(F(1))), 1);

    list.SetAttributeBytes(F(2), AttributeBytesIntegerValue(20));
    list.SetAttributeBytes(F(2), AttributeBytesIntegerValue(21));
    EXPECT_EQ(list.GetNumberOfAttributeBytes(), 2u);
    EXPECT_EQ(list.GetIntegerValue(F(2)), 21);

    list.DeleteAttributesBytes(F(1));
    // Deleting an identifier that is no longer there does nothing.
    list.DeleteAttributesBytes(F(1));
    EXPECT_TRUE(list.LengthIsExactlyOne());
    // For an absent identifier the pointer form answers null and the reference form raises.
    EXPECT_EQ(list.GetAttributeBytesPtr(F(1)), nullptr);
    EXPECT_THROW(list.GetAttributeBytesRef(F(1)), ExceptionFeatureNotFound);
    list.DeleteAllAttributeBytes();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(AttributeBytesIndexedListTest, IteratorsWalkKeyOrderAndStopAtTheEnd) {
    AttributeBytesIndexedList list;
    // Inserted in the reverse of key order, with the integers giving the expected place: feature
    // -5, then feature 5 by signed comparison, then the value identifier by its higher type code.
    list.SetAttributeBytes(AttributeBytesValueId(1), AttributeBytesIntegerValue(3));
    list.SetAttributeBytes(F(5), AttributeBytesIntegerValue(2));
    list.SetAttributeBytes(F(-5), AttributeBytesIntegerValue(1));

    std::vector<LONG> seen;
    std::unique_ptr<AttributeBytesListIterator> iterator = list.GetIterator();
    while (list.IsValid(*iterator)) {
        // Reading through the iterator leaves it in place, while the Next call below returns the
        // same record and then moves on. Before the push, seen holds one entry fewer than the
        // current place, hence the + 1.
        EXPECT_EQ(IntegerIn(list.GetAttributeBytesRef(*iterator)), static_cast<LONG>(seen.size()) + 1);
        seen.push_back(IntegerIn(list.GetNextAttributeBytes(*iterator)));
    }
    EXPECT_EQ(seen, (std::vector<LONG>{1, 2, 3}));
    EXPECT_THROW(list.GetNextAttributeBytes(*iterator), ExceptionIndexOutOfBounds);
    EXPECT_THROW(list.GetAttributeBytesRef(*iterator), ExceptionIndexOutOfBounds);
    // Moving past the end is harmless; only reading there raises.
    list.Increment(*iterator);
    EXPECT_FALSE(list.IsValid(*iterator));

    AttributeBytesIndexedListIterator indexed = list.GetIndexedListIterator();
    EXPECT_EQ(IntegerIn(list.GetNextAttributeBytesFromIndexedListIterator(indexed)), 1);
    list.IncrementIndexedListIterator(indexed);
    list.IncrementIndexedListIterator(indexed);
    // The Next call and two increments already pass the three records; this further step has to
    // stay at the end.
    list.IncrementIndexedListIterator(indexed);
    EXPECT_FALSE(list.IsValidIndexedListIterator(indexed));
    EXPECT_THROW(list.GetAttributeBytesRefFromIndexedListIterator(indexed), ExceptionIndexOutOfBounds);
}

// Copies share records; changing one through a non-const reference must not
// reach the other copy, nor a record the caller still holds.
TEST(AttributeBytesIndexedListTest, ChangesThroughReferencesStayInTheirCopy) {
    AttributeBytesIndexedList original;
    original.SetAttributeBytes(F(1), AttributeBytesIntegerValue(1));
    original.SetAttributeBytes(F(2), AttributeBytesIntegerValue(2));
    AttributeBytesIndexedList copy(original);
    AttributeBytesIndexedList assigned;
    assigned = original;

    // Each non-const way to a record is tried once: by identifier as reference and as pointer,
    // then through both iterator types. Each must give the list its own copy of a shared record
    // before handing it out, or the change would show up in original.
    copy.GetAttributeBytesRef(F(1)).SetAttributeBytesValue(AttributeBytesIntegerValue(100));
    copy.GetAttributeBytesPtr(F(2))->SetAttributeBytesValue(AttributeBytesIntegerValue(200));
    // Taken before the change, so the check further down shows that replacing the shared record
    // with a private copy keeps the iterator usable.
    AttributeBytesIndexedListIterator position = assigned.GetIndexedListIterator();
    assigned.GetAttributeBytesRefFromIndexedListIterator(position)
        .SetAttributeBytesValue(AttributeBytesIntegerValue(-1));
    std::unique_ptr<AttributeBytesListIterator> generic = assigned.GetIterator();
    assigned.Increment(*generic);
    assigned.GetAttributeBytesRef(*generic).SetAttributeBytesValue(AttributeBytesIntegerValue(-2));

    EXPECT_EQ(original.GetIntegerValue(F(1)), 1);
    EXPECT_EQ(original.GetIntegerValue(F(2)), 2);
    EXPECT_EQ(copy.GetIntegerValue(F(1)), 100);
    EXPECT_EQ(copy.GetIntegerValue(F(2)), 200);
    EXPECT_EQ(assigned.GetIntegerValue(F(1)), -1);
    EXPECT_EQ(assigned.GetIntegerValue(F(2)), -2);
    // The iterator still designates the record it did, and lookups still work
    // once the original is gone.
    EXPECT_EQ(IntegerIn(assigned.GetAttributeBytesRefFromIndexedListIterator(position)), -1);
    original.DeleteAllAttributeBytes();
    EXPECT_EQ(copy.GetIntegerValue(F(1)), 100);
    EXPECT_EQ(assigned.GetIntegerValue(F(2)), -2);

    // A record the caller added by shared pointer keeps its value too.
    AttributeBytesSharedPtr held(new AttributeBytes(F(3), AttributeBytesIntegerValue(3)));
    AttributeBytesIndexedList sharing;
    // The list now shares this record with held, so the change below must go to a separate copy:
    // held stays at 3 and the list reads 30.
    sharing.AddAttributeBytes(held);
    sharing.GetAttributeBytesRef(F(3)).SetAttributeBytesValue(AttributeBytesIntegerValue(30));
    EXPECT_EQ(IntegerIn(*held), 3);
    EXPECT_EQ(sharing.GetIntegerValue(F(3)), 30);

    // A record this list alone holds is changed in place.
    AttributeBytes& own = sharing.GetAttributeBytesRef(F(3));
    // Two non-const lookups must give the same address; a needless second copy would leave own
    // pointing at a record the list no longer uses.
    EXPECT_EQ(&own, &sharing.GetAttributeBytesRef(F(3)));
}

TEST_F(AttributeBytesIndexedListGetters, PresentSpecifiedValuesAndDefaults) {
    bool specified = false;
    EXPECT_EQ(list.GetIntegerValue(F(1), &specified), 42);
    EXPECT_TRUE(specified);
    // A stored but unspecified 7 is read as the default 0, just as for the absent feature 99; the
    // flag is false in both cases, so it does not tell them apart.
    EXPECT_EQ(list.GetIntegerValue(F(2), &specified), 0);  // unspecified 7
    EXPECT_FALSE(specified);
    EXPECT_EQ(list.GetIntegerValue(F(99), &specified), 0);
    EXPECT_FALSE(specified);
    EXPECT_EQ(kqtest::W("text"), list.GetStringValue(F(3)).c_str());
    EXPECT_TRUE(list.GetStringValue(F(99)).IsEmpty());
    EXPECT_TRUE(list.GetBooleanValue(F(4)));
    // Starting at 5 shows that the getter writes both ends: -1 and 9 for the record, then 0 and 0
    // for an absent one.
    LONG low = 5, high = 5;
    list.GetRangeOfIntegerValue(F(5), low, high);
    EXPECT_EQ(low, -1);
    EXPECT_EQ(high, 9);
    list.GetRangeOfIntegerValue(F(99), low, high, &specified);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
    // Dimensions compare by length and not by unit: 5 mm equals 5000 thousandths of a millimeter.
    EXPECT_TRUE(list.GetDimensionValue(F(6)) == Dimension(5000.0, Dimension::THOUSANDTHS_OF_MILLIMETERS));
    // Unlike the range getter, the blob getter leaves its output alone when there is no record, so
    // the caller's EE survives until feature 7 overwrites it.
    ByteBuffer blob = Hex("EE");
    list.GetDataBlobValue(F(99), blob);
    EXPECT_EQ(blob, Hex("EE"));
    list.GetDataBlobValue(F(7), blob, &specified);
    EXPECT_EQ(blob, Hex("01 02"));
    EXPECT_EQ(list.GetDateTimeValue(F(8)).GetAsTime64(), 86400);

    // Another kind raises, specified or not.
    EXPECT_THROW(list.GetIntegerValue(F(3)), ExceptionAttributeValueTypeMismatch);
    EXPECT_THROW(list.GetStringValue(F(2)), ExceptionAttributeValueTypeMismatch);
    EXPECT_THROW(list.GetOptionValue(F(1)), ExceptionAttributeValueTypeMismatch);
}

TEST_F(AttributeBytesIndexedListGetters, OptionValues) {
    const LONG none = AttributeBytesIndexedList::kNoValueId;
    const LONG named = AttributeBytesIndexedList::kValueNamedByStringId;
    bool specified = false;
    EXPECT_EQ(list.GetOptionValue(F(10), &specified), 3);
    EXPECT_TRUE(specified);
    // A named value has no number, so the result is the same as for no value at all while the flag
    // is still true. A caller that must tell the two apart needs the flag or the NewId getters.
    EXPECT_EQ(list.GetOptionValue(F(11), &specified), none);
    EXPECT_TRUE(specified);
    EXPECT_EQ(list.GetOptionValue(F(12), &specified), none);
    EXPECT_FALSE(specified);
    // An option that refers to feature 99 is not a value, so its number is not returned as one.
    EXPECT_EQ(list.GetOptionValue(F(13)), none);

    CZString name(u"unchanged");
    // The NewId form returns a marker of its own for a named value and puts the name in the second
    // argument.
    EXPECT_EQ(list.GetOptionValueOrNewId(F(11), name), named);
    EXPECT_EQ(kqtest::W("mine"), name.c_str());
    // Reset because the call above wrote to it; the next two calls, one finding a numeric value
    // and one finding nothing, must both leave it unchanged.
    name = u"unchanged";
    EXPECT_EQ(list.GetOptionValueOrNewId(F(10), name), 3);
    EXPECT_EQ(list.GetOptionValueOrNewIdByAnyId(F(99), name), none);
    EXPECT_EQ(kqtest::W("unchanged"), name.c_str());
    EXPECT_EQ(kqtest::W("mine"), list.GetNewOptionValueId(F(11)).c_str());
    EXPECT_TRUE(list.GetNewOptionValueId(F(10)).IsEmpty());
}

TEST(AttributeBytesIndexedListTest, CollectionsAndListsOfValues) {
    AttributeBytesIndexedList entries;
    entries.SetAttributeBytes(AttributeBytesListOfValuesItemId(0), AttributeBytesOptionValue(AttributeBytesValueId(8)));
    entries.SetAttributeBytes(AttributeBytesListOfValuesItemId(1),
                              AttributeBytesOptionValue(AttributeBytesNewValueId(CZString(u"n"))));
    // Item 3 is added before item 2, yet the results follow the item numbers.
    entries.SetAttributeBytes(AttributeBytesListOfValuesItemId(3), AttributeBytesOptionValue(AttributeBytesFeatureId(77)));
    entries.SetAttributeBytes(AttributeBytesListOfValuesItemId(2),
                              AttributeBytesOptionValue(AttributeBytesFeatureId(66), false));
    // Each item yields a pair, so the four positions match items 0 to 3: the number 8, the named
    // marker with n, and no value for both items that refer to features.
    std::vector<std::pair<LONG, CZString>> values = entries.GetListOfValues();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].first, 8);
    EXPECT_EQ(values[1].first, AttributeBytesIndexedList::kValueNamedByStringId);
    EXPECT_EQ(kqtest::W("n"), values[1].second.c_str());
    EXPECT_EQ(values[2].first, AttributeBytesIndexedList::kNoValueId);
    EXPECT_EQ(values[3].first, AttributeBytesIndexedList::kNoValueId);
    // Only specified options that refer to a feature count: 77 is returned, while 66 is
    // unspecified and left out.
    EXPECT_EQ(entries.GetListOfFeatures(), (std::vector<LONG>{77}));
    EXPECT_EQ(entries.GetOptionValueByIndex(0), 8);

    AttributeBytesRawList nested;
    nested.ImportFromIndexedList(entries);
    AttributeBytesIndexedList holder;
    holder.SetAttributeBytes(F(1), AttributeBytesListValue(0, nested));
    AttributeBytesListValue unspecified(0, nested);
    unspecified.SetIsSpecified(false);
    holder.SetAttributeBytes(F(2), unspecified);
    holder.SetAttributeBytes(AttributeBytesListOfValuesItemId(0), AttributeBytesListValue(0, nested));

    AttributeBytesIndexedList out;
    // A record the nested list does not have. It shows that a false answer leaves the output as it
    // was and a true one replaces the content rather than merging into it, leaving 4 records and
    // not 5.
    out.SetAttributeBytes(F(500), AttributeBytesIntegerValue(1));
    EXPECT_FALSE(holder.GetCollection(F(2), out));
    EXPECT_FALSE(holder.GetCollection(F(3), out));
    EXPECT_EQ(out.GetNumberOfAttributeBytes(), 1u);
    EXPECT_TRUE(holder.GetCollection(F(1), out));
    EXPECT_EQ(out.GetNumberOfAttributeBytes(), 4u);
    EXPECT_EQ(out.GetAttributeBytesPtr(F(500)), nullptr);
    EXPECT_TRUE(holder.GetCollectionByIndex(0, out));
    // The out list may be the list itself.
    EXPECT_TRUE(holder.GetCollection(F(1), holder));
    EXPECT_EQ(holder.GetOptionValueByIndex(0), 8);
}

TEST(AttributeBytesIndexedListTest, PaperSizes) {
    AttributeBytesIndexedList size;
    // Features 172 and 173 inside the nested list are the ones the paper size getter returns, in
    // this order, as first and second.
    size.SetAttributeBytes(F(172), AttributeBytesDimensionValue(Dimension(210.0, Dimension::MILLIMETERS)));
    size.SetAttributeBytes(F(173), AttributeBytesDimensionValue(Dimension(297.0, Dimension::MILLIMETERS)));
    AttributeBytesRawList raw;
    raw.ImportFromIndexedList(size);
    AttributeBytesIndexedList list;
    list.SetAttributeBytes(F(20), AttributeBytesListValue(0, raw));

    Dimension first, second;
    bool specified = false;
    list.GetPaperSizeValues(F(20), first, second, &specified);
    EXPECT_TRUE(specified);
    EXPECT_TRUE(first == Dimension(210.0, Dimension::MILLIMETERS));
    EXPECT_TRUE(second == Dimension(297.0, Dimension::MILLIMETERS));
    Dimension untouched(1.0, Dimension::INCHES);
    // With no record for feature 21 the flag turns false and the first dimension keeps its 1 inch.
    list.GetPaperSizeValues(F(21), untouched, second, &specified);
    EXPECT_FALSE(specified);
    EXPECT_TRUE(untouched == Dimension(1.0, Dimension::INCHES));
}

// The smallest usable reader: both accessors give the same member, and the inherited
// FromAttributeBytes methods work through them.
class ListHolder : public AttributeBytesReader {
public:
    const AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() const override { return m_list; }
    AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() override { return m_list; }
    void Dump() const override {}

private:
    AttributeBytesIndexedList m_list;
};

TEST(AttributeBytesIndexedListTest, ReaderForwardsToTheHeldList) {
    ListHolder holder;
    EXPECT_TRUE(holder.IsAttributeBytesListEmpty());
    EXPECT_EQ(holder.GetValueTypeFromAttributeBytes(F(1)), AttributeBytesValue::ABVTE_UNSPECIFIED);
    // The second argument is the answer when the feature has no record; without one the answer is
    // kNoValueId. Once a value is stored below, 12 wins over 7000.
    EXPECT_EQ(holder.GetOptionValueFromAttributeBytes(F(1), 7000), 7000);
    EXPECT_EQ(holder.GetOptionValueFromAttributeBytes(F(1)), AttributeBytesIndexedList::kNoValueId);

    // A reference into the holder, so records set through it are seen by the holder's own methods.
    AttributeBytesIndexedList& list = holder.GetAttributeBytesIndexedListRef();
    list.SetAttributeBytes(F(1), AttributeBytesOptionValue(AttributeBytesValueId(12)));
    list.SetAttributeBytes(F(2), AttributeBytesIntegerValue(5, false));
    list.SetAttributeBytes(F(3), AttributeBytesDataBlobValue(Hex("0F")));
    EXPECT_FALSE(holder.IsAttributeBytesListEmpty());
    EXPECT_EQ(holder.GetOptionValueFromAttributeBytes(F(1), 7000), 12);
    EXPECT_TRUE(holder.IsSpecifiedInAttributeBytes(F(1)));
    EXPECT_FALSE(holder.IsSpecifiedInAttributeBytes(F(2)));
    // The type is reported even for an unspecified value, while the value itself reads as 0 and
    // not as the stored 5.
    EXPECT_EQ(holder.GetValueTypeFromAttributeBytes(F(2)), AttributeBytesValue::ABVTE_INTEGER);
    EXPECT_EQ(holder.GetIntegerValueFromAttributeBytes(F(2)), 0);
    EXPECT_EQ(holder.GetDataBlobValueFromAttributeBytes(F(3)), Hex("0F"));
    EXPECT_TRUE(holder.GetDataBlobValueFromAttributeBytes(F(4)).empty());
}

// ---- Bytes of a whole settings set -----------------------------------------------------

TEST(AttributeBytesIndexedListTest, SettingsSetIsWrittenAsPinned) {
    const ByteBuffer pinned = Hex(kPinnedSettingsSetHex);
    const AttributeBytesIndexedList settings = abtest::MakeSettingsSet();
    // Old content of a different length shows that writing replaces the buffer.
    ByteBuffer out = Hex("01 02 03");
    settings.GetAttributeBytesIndexedListState(out);
    // The sizes must match before the bytes are compared, because std::mismatch with three
    // iterators reads pinned for as long as out lasts.
    ASSERT_EQ(out.size(), pinned.size());
    EXPECT_TRUE(out == pinned) << "first difference at byte "
                               << (std::mismatch(out.begin(), out.end(), pinned.begin()).first - out.begin());

    // The raw list and the single records write the same bytes.
    AttributeBytesRawList raw;
    raw.ImportFromIndexedList(settings);
    // Skipping four bytes drops the indexed list's magic; the remainder starts with the raw list's
    // own.
    EXPECT_TRUE(raw.GetAttributeBytesRawListState() == ByteBuffer(pinned.begin() + 4, pinned.end()));
    ByteBuffer records = Hex("i x");
    AttributeBytesIndexedListIterator iterator = settings.GetIndexedListIterator();
    while (settings.IsValidIndexedListIterator(iterator)) {
        // settings is const, so this walk reads the records without making private copies of them.
        records.append(settings.GetAttributeBytesRefFromIndexedListIterator(iterator).GetAttributeBytesState());
        settings.IncrementIndexedListIterator(iterator);
    }
    EXPECT_TRUE(records == pinned);
}

TEST(AttributeBytesIndexedListTest, PinnedBytesReadBackAsTheSettingsSet) {
    const AttributeBytesIndexedList settings = abtest::MakeSettingsSet();
    AttributeBytesIndexedList read;
    read.SetAttributeBytes(F(1), AttributeBytesIntegerValue(1));  // replaced by the import
    read.ImportAttributeBytesIndexedListState(Hex(kPinnedSettingsSetHex));
    // Stops the test on a different count, as the loop below would otherwise raise when stepping
    // past the end of the shorter list.
    ASSERT_EQ(read.GetNumberOfAttributeBytes(), static_cast<unsigned long>(abtest::kSettingsSetSize));
    AttributeBytesIndexedListIterator expected = settings.GetIndexedListIterator();
    AttributeBytesIndexedListIterator actual = read.GetIndexedListIterator();
    for (int i = 0; i < abtest::kSettingsSetSize; ++i) {
        // Both iterators move inside the comparison, so they stay in step and compare records of
        // the same place.
        ASSERT_TRUE(settings.GetNextAttributeBytesFromIndexedListIterator(expected) ==
                    read.GetNextAttributeBytesFromIndexedListIterator(actual))
            << "record " << i;
    }
    AttributeBytesIndexedList nested;
    ASSERT_TRUE(read.GetCollection(F(abtest::SettingsFeature(abtest::kNestedList)), nested));
    EXPECT_EQ(nested.GetStringValue(F(2)).Compare(abtest::SettingsKeyword(abtest::kNestedList, 0)), 0);
}

// Stored lists arrive in key order, but any order reads, and a repeated
// identifier is refused wherever it comes, keeping the records before it.
TEST(AttributeBytesIndexedListTest, ImportTakesAnyOrderAndRefusesRepeats) {
    struct Case {
        const char* label;
        std::vector<LONG> features;
        // The number of records read before the repeat: for 1, 5, 9, 5 the fourth is refused and
        // three stay.
        size_t keptOnRefusal;  // 0: no repeat
    };
    const Case cases[] = {
        {"in order", {1, 2, 3, 10}, 0},
        {"reversed", {10, 3, 2, 1}, 0},
        {"interleaved", {5, 1, 7, 3, 6}, 0},
        {"repeat of the last", {1, 2, 2, 3}, 2},
        {"repeat of an earlier one", {1, 5, 9, 5}, 3},
        {"repeat of the first", {4, 2, 4}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AttributeBytesRawList raw;
        // The raw list keeps the order of adding and accepts repeated identifiers, which makes it
        // the way to build these inputs.
        for (LONG feature : c.features) raw.AddAttributeBytes(AttributeBytes(F(feature), AttributeBytesIntegerValue(feature)));
        ByteBuffer state = Hex("i");
        state.append(raw.GetAttributeBytesRawListState());
        // Route 0 imports from bytes and route 1 straight from the raw list; both must agree on
        // order, on refusal and on what is kept.
        for (int route = 0; route < 2; ++route) {
            AttributeBytesIndexedList list;
            if (c.keptOnRefusal != 0) {
                if (route == 0)
                    EXPECT_THROW(list.ImportAttributeBytesIndexedListState(state), ExceptionDuplicateAttributeId);
                else
                    EXPECT_THROW(list.ImportFromRawList(raw), ExceptionDuplicateAttributeId);
                EXPECT_EQ(list.GetNumberOfAttributeBytes(), c.keptOnRefusal);
                continue;
            }
            if (route == 0)
                list.ImportAttributeBytesIndexedListState(state);
            else
                list.ImportFromRawList(raw);
            std::vector<LONG> sorted = c.features;
            std::sort(sorted.begin(), sorted.end());
            std::vector<LONG> walked;
            AttributeBytesIndexedListIterator iterator = list.GetIndexedListIterator();
            while (list.IsValidIndexedListIterator(iterator)) {
                const AttributeBytes& record = list.GetAttributeBytesRefFromIndexedListIterator(iterator);
                walked.push_back(static_cast<const AttributeBytesFeatureId&>(record.GetAttributeBytesId()).GetFeatureId());
                // Each value was made equal to its feature number, so this shows that sorting
                // moved whole records and did not pair an identifier with another's value.
                EXPECT_EQ(IntegerIn(record), walked.back());
                list.IncrementIndexedListIterator(iterator);
            }
            EXPECT_EQ(walked, sorted);
        }
    }
}

// A record that cannot be written (a text too long for its count) leaves
// the output and the lists as they were.
// Records of every kind and of sizes around and beyond the writer's stack
// block (texts of 0 to 300 characters, one of 600) written as one by one.
TEST(AttributeBytesIndexedListTest, RecordsOfAnySizeAreWrittenAsOneByOne) {
    AttributeBytesIndexedList list;
    for (int i = 0; i < 120; ++i) {
        // 37 and 301 share no factor, so the lengths differ for all i below 120: 0, 37, 74 and so
        // on, wrapping at i = 9 to 333 - 301 = 32. Item 77 is the single text of 600.
        const int length = i == 77 ? 600 : (i * 37) % 301;
        // Each round uses four keys of its own, 1 to 4 for i = 0 and 5 to 8 for i = 1, so no
        // record replaces another.
        list.SetAttributeBytes(F(4 * i + 1), AttributeBytesStringValue(CZString(u'k', length)));
        // Two of three integers are unspecified, so such records are written among the others as
        // well.
        list.SetAttributeBytes(F(4 * i + 2), AttributeBytesIntegerValue(i, i % 3 == 0));
        list.SetAttributeBytes(F(4 * i + 3), AttributeBytesOptionValue(AttributeBytesValueId(i)));
        if (i % 5 == 0)
            list.SetAttributeBytes(F(4 * i + 4), AttributeBytesOptionValue(AttributeBytesNewValueId(CZString(u"value"))));
        else if (i % 5 == 1)
            list.SetAttributeBytes(F(4 * i + 4), AttributeBytesDimensionValue(Dimension(1.0 * i, Dimension::MILLIMETERS)));
        else
            list.SetAttributeBytes(F(4 * i + 4), AttributeBytesResolutionValue(i, 2 * i, 3));
    }
    // Identifiers of other kinds sort after the plain features, so the list ends with records
    // whose keys differ in size, too.
    list.SetAttributeBytes(AttributeBytesNewFeatureId(CZString(u"named")), AttributeBytesBooleanValue(true));
    list.SetAttributeBytes(AttributeBytesListOfValuesItemId(7), AttributeBytesRangeValue(1, 2));
    ByteBuffer records;
    AttributeBytesIndexedListIterator iterator = list.GetIndexedListIterator();
    while (list.IsValidIndexedListIterator(iterator)) {
        records.append(list.GetAttributeBytesRefFromIndexedListIterator(iterator).GetAttributeBytesState());
        list.IncrementIndexedListIterator(iterator);
    }
    AttributeBytesRawList raw;
    raw.ImportFromIndexedList(list);
    const ByteBuffer state = raw.GetAttributeBytesRawListState();
    // The raw list adds only its four-byte magic to the separately written records. Equal sizes
    // are also what lets the std::mismatch below run to the end.
    ASSERT_EQ(state.size(), records.size() + 4);
    EXPECT_TRUE(ByteBuffer(state.begin() + 4, state.end()) == records)
        << "first difference at byte "
        << (std::mismatch(records.begin(), records.end(), state.begin() + 4).first - records.begin());
}

TEST(AttributeBytesIndexedListTest, UnwritableRecordChangesNothing) {
    // 40000 would fit an unsigned 16-bit count but is above 32767, the signed limit.
    const CZString tooLong(u'a', 40000);
    AttributeBytesIndexedList list;
    // A writable record that sorts before the one that fails, so the exception comes after a good
    // record and the output must still hold its three old bytes.
    list.SetAttributeBytes(F(1), AttributeBytesIntegerValue(1));
    list.SetAttributeBytes(F(2), AttributeBytesStringValue(tooLong));
    ByteBuffer out = Hex("01 02 03");
    EXPECT_THROW(list.GetAttributeBytesIndexedListState(out), ExceptionInvalidArgument);
    EXPECT_TRUE(out == Hex("01 02 03"));

    AttributeBytesRawList raw;
    raw.AddAttributeBytes(AttributeBytes(F(1), AttributeBytesIntegerValue(1)));
    const ByteBuffer before = raw.GetAttributeBytesRawListState();
    // The raw list turns a record into bytes when it is added, so the exception comes here and not
    // when the state is read. The identifier precedes the text in a record, so nothing of it may
    // remain either.
    EXPECT_THROW(raw.AddAttributeBytes(AttributeBytes(F(2), AttributeBytesStringValue(tooLong))),
                 ExceptionInvalidArgument);
    // The same limit reached through the name in the identifier, with a value that could be
    // written.
    EXPECT_THROW(raw.AddAttributeBytes(AttributeBytes(AttributeBytesNewFeatureId(tooLong), AttributeBytesIntegerValue(2))),
                 ExceptionInvalidArgument);
    EXPECT_TRUE(raw.GetAttributeBytesRawListState() == before);
}

}  // namespace

}  // namespace attribute_bytes_indexed_list_test
